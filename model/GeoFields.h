// What the model checks show in the geometry window, held without widgets:
// the check menu's marks, the caption of the check shown and the busy
// pointer. The geometry window copies this record into its controls when it
// draws (and tests read it directly). The segment check and the geometry
// validation write it; the note label txtPat is DeckView.txtPat
// (model/DeckView.h).
#pragma once
#include <array>
#include <string>

struct GeoFieldSet {
    // Menu "V&alidate", items Ch(0)..Ch(7): the segment check shown.
    std::array<bool, 8> Ch{};
    // Caption of the label TxtFile: the name of the check shown. Empty: the
    // label shows the text of the main window's file box.
    std::string TxtFile;
    bool RgeoEnabled = true;  // "Run geometry check   'Q'"
    // "Show geo-check         'V'": shows the geometry validation's marks.
    bool SgeoEnabled = false;
    bool SgeoChecked = false;
    // The geometry validation is working: the window shows the wait cursor.
    bool WaitCursor = false;
};

extern GeoFieldSet GeoFields;

// The record as the window starts.
void ResetGeoFields();
