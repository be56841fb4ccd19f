// The geometry transformation cards of a deck (GX reflection, GM move and
// copy, GR rotated copies about the Z axis) applied to the wire and patch
// tables, the point operations they share with the geometry editor, the
// corners of an SP patch and the row of a tag.
//
// Deck mode (OutLoaded 0): copies are full rows. Segment mode (OutLoaded -1,
// the output reader rebuilding the structure): the actions only extend the
// row count and the structure-wire numbering (Orig, WirLines); the reader
// fills the rows from the listing.
//
// As the engine does, a wire tagged 0 keeps tag 0 in every copy, and the
// GX plane flags are the digits of a number (100 X, 10 Y, 1 Z).
#pragma once
#include <array>
#include <string>

// The GX plane flags: the field's digits as the engine reads them, hundreds
// X, tens Y, units Z; any digit but 0 sets its plane.
std::array<bool, 3> PlaneFlags(const std::string& field);

// GM tag selection (field 10): none ("*") takes every wire from the first
// on ("sticky" from tag first: that wire and all after it); "x.y" with y
// above 0 takes tags x to y, each wire judged alone. A number with an
// exponent ("1.00000E+01") is no range: the tag it is, rounded down.
struct TagSelection {
    int first = 0;
    int last = 9999;
    bool range = false;
    bool taken = false;  // sticky: an earlier wire of this pass was taken

    explicit TagSelection(const std::string& field);
    void NewPass() { taken = false; }
    bool Takes(int tag);
};

// Results of the card actions.
constexpr int kCardDone = 0;
constexpr int kWiresFull = -1;    // WireTab had no row left
constexpr int kPatchesFull = -2;  // PatchTab had no row left

// Each applies one card line (fields as GetFld gives them, field 1 the card
// name). On a full table the rows made so far stay; the caller reports the
// capacity and stops reading.
int CardGX(const std::string& line);
int CardGM(const std::string& line);
int CardGR(const std::string& line);

// Writes into row dst the wire (isWire) or patch row src turned about the X,
// then the Y, then the Z axis by the angles in degrees (right-handed; dst may
// be src). A wire target also gets the source's tag plus tagIncrement, its
// segment count, radius and connections, and Orig = dst with the sign of the
// source's Orig; a patch target its shape and subdivisions.
void RotWire(bool isWire, int src, int dst, double angleX, double angleY, double angleZ, int tagIncrement);

// Shifts both ends of a wire row, or the four corners of a patch row, metres.
void SetPoint(bool isWire, int row, double dx, double dy, double dz);

// Turns an SP patch given by its centre (corner 1) and the elevation and
// azimuth of its outward normal and its area (corner 2: X, Y in degrees, Z in
// square metres) into the four corners of a square of that area, normal to
// that direction, running counter-clockwise seen from the side it points to.
void SetPatch(int row);

// The first row among 1..WirCnt - 1 that carries the tag, otherwise WirCnt
// (the last row, not compared); 1 when WirCnt is 1 or less. Callers that must
// tell a missing tag from the last row use TagRow (model/SegRef.h).
int TagIndex(int tag);
