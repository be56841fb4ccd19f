// What the windows show of the model that the last deck read left, kept
// without widgets: the deck loader composes the texts here and tells the
// windows through one hook when to reset and when to show them. The main
// window and the geometry window copy the texts into their controls.
//
// Also here: the request flags and hand-over cells that the loader shares
// with windows of other subsystems (view resets, compared patterns, the
// card editor's deck lists).
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

// Texts of the main window (M) and the geometry window (G) that a deck read
// writes. Control names are those of the windows.
struct DeckViewRecord {
    std::vector<std::string> LstComm;  // M.LstComm: the deck's comment lines (CM, CE)
    std::vector<std::string> LstEnvi;  // M.LstEnvi: ground, radials, Green's file, lines
    std::string TxtFile;               // M.TxtFile: " " + model name + extension
    std::string TxtFreq;               // M.TxtFreq: frequency, MHz
    std::string TxtWavl;               // M.TxtWavl: wavelength, metres
    std::string TxtNrFreq;             // M.TxtNrFreq: frequency steps
    std::string TxtNrlins;             // M.TxtNrlins: pattern or near-field points
    std::string TxtNrsegs;             // M.TxtNrsegs: total segments (wires and patches)
    bool NrsegsRed = false;            // TxtNrsegs in red: more than kLargestEngineSize segments
    // The pattern grid: captions M.Lab(0..2) and the rows M.txtStart,
    // M.txtStop, M.txtCount, M.txtStep (0..2); rows 0..RangeRows-1 are
    // shown, the others hidden.
    std::array<std::string, 3> Lab, txtStart, txtStop, txtCount, txtStep;
    int RangeRows = 0;
    std::string txtPat;  // G.txtPat: the geometry window's note
};
extern DeckViewRecord DeckView;

// Events of a deck read for the windows.
enum class DeckEvent {
    // A full read begins. The windows: hide the pattern window (not while
    // BatchMode is set), the wire-information and line-chart windows; empty
    // the main window's result labels TxtPoinp, TxtPorad, TxtPoeffi,
    // TxtPonelo, TxtPostlo, TxtSWR, TxtVol, TxtCur, TxtImp, TxtPar, TxtScom,
    // LabSUni, TxtPcom, LabPuni and TxtAver, set LabAver to "Radiat-eff."
    // and hide LabRDF and TxtRDF; show a busy pointer until Shown. (The
    // geometry window's check menu is in GeoFields, model/GeoFields.h.)
    Reset,
    // The read is done (also after a failed one): show DeckView's texts
    // and restore the pointer.
    Shown,
};

// The windows' hook (one; the main window installs it and tells the
// others). An empty function removes it.
void SetDeckViewHook(std::function<void(DeckEvent)> hook);
void NotifyDeckView(DeckEvent event);

// View-reset requests (-1 pending): a full deck read and the output reader
// set them; the pattern window, the geometry window, the sweep charts, the
// 3D view and the geometry editor start from their default view at their
// next entry and clear their own flag. ChartReset is also set when the
// reference impedance changes.
extern int PatViewReset, GeoViewReset, ChartReset, View3DReset, CadViewReset;

// A full read of the model begins: the deck loader's, or the listing
// reader's of the model's own listing (not a compared pattern's). The one
// step every load of a model goes through: every view reset above is asked
// for, and every window's choice for the model loaded (its source, step,
// cut, captions) starts afresh (shell/lib/ModelChoices.h). While the
// optimizer runs, its reads of the model's variants keep the choices.
void ModelReadBegins();

// Compared patterns loaded in the pattern window; while above 0,
// CmpPatFile holds the caption of its first file label P.txtMin(0) (the
// model's own pattern file, name and extension), from which the deck
// loader takes the model name back.
extern int CmpPatCnt;
extern std::string CmpPatFile;

// The card editor's hidden list Ed.LstTmp: while the card editor holds the
// deck (EditorOpen 1) a full read converts the deck into it and reads it
// back from it, one deck line per item.
extern std::vector<std::string> EdLstTmp;
// The card editor's deck (the items of Ed.Lst), installed by the card
// editor while it is open; an empty function removes it.
void SetCardEditorDeck(std::function<std::vector<std::string>()> deck);
std::vector<std::string> CardEditorDeck();

// The segments of the wire rows and the patches (Nx x Ny each), in full.
long long SegTotal();

// Shows SegTotal in DeckView.TxtNrsegs (red above kLargestEngineSize of
// shell/lib/StartTables.h) and returns it, at most kLargestEngineSize.
int CntSegs();

// The pattern grid's captions and visible rows for PatKind: NE/NH (-1..-3)
// "   X", "   Y", "   Z" and three rows; RP (0 and above) "Theta" ("Hgh"
// for PatKind 1) and "Phi" and two rows; none otherwise.
void RangeLabs();
// Empties the range captions and boxes and hides their rows (no request).
void ClearRanges();

// Everything empty, no hook, flags 0: a fresh start, for tests.
void ResetDeckView();
