// Picking a row of the wire table in the geometry window: by number, by
// tag, by stepping, with the mouse; and finding the card editor's deck line
// that made the selected wire.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "views/geometry/GeoView.h"

// A typed answer as a whole number within lo..hi: read leniently (no number
// counts as 0), held within the range, then rounded (halves to even). An
// answer beyond the range gives its end.
int HeldNumber(const std::string& answer, int lo, int hi);

// The next and previous row: the sequence runs 0 (none), 1 .. wirCnt, 0 ...
int NextRow(int selWire, int wirCnt);
int PrevRow(int selWire, int wirCnt);

// The first row 1..WirCnt whose projected line passes within 2 user units
// of the point, between its ends; 0 when none does. A row seen end-on
// cannot be hit.
int PickRow(const GeoView& view, UserPt at);

// The item (0-based) of the deck lines that made wire number selWire:
// counting GW cards as one wire and GM or GR cards as multiplying the wires
// so far by (1 + their copy count, field 3), the item at which the count
// equals selWire; -1 when the count never meets it.
int SelEdLine(const std::vector<std::string>& lines, int selWire);

// The card editor shows a deck line as selected; the card editor installs
// it while it is open (an empty function removes it).
void SetCardEditorSelect(std::function<void(int item)> select);

// Selects in the card editor the deck line of the selected wire: only with
// a wire selected, the card editor open and no engine output loaded.
// True when a line was selected.
bool SelEdWire(int selWire);
