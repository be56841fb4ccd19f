// What a typed or chosen value in the geometry editor's property frames
// writes into the model tables: wires, sources, loads, lines, frequency
// and ground. Each rule checks its input first; a rule that answers false
// changed nothing, and the frame keeps the focus in the box. Messages go
// through the dialog layer.
#pragma once
#include <string>
#include <vector>

#include "editors/geometry/CadCore.h"
#include "editors/geometry/CadOps.h"
#include "shell/lib/Typed.h"

// The typed number of a box (shell/lib/Typed.h): false, after a message
// naming the box (name) and what it takes, when the text is no number of at
// most kLargestTyped in size.
bool TypedValue(const std::string& text, const std::string& name, double& value);

// The leading number of text rounded to a whole number; false when it lies
// outside -32768..32767.
bool WholeField(const std::string& text, int& value);

// The typed number of a box within range (TypedAccepted), as a whole
// number; false, after a message naming the box and its range, when it is
// not.
bool TypedWhole(const std::string& text, const TypedRange& range, int& value);
// The typed number of a box within range (TypedAccepted), where an empty
// text (also a prompt's Cancel) stands for 0.
bool TypedOrZero(const std::string& text, const TypedRange& range, double& value);
// A typed radius, "#" and an AWG gauge in digits or a number above 0 in
// the radius unit, in metres; false after a message when refused.
bool TypedRadius(const std::string& text, const std::string& name, double& metres);

// ---- wires ----

// Whether a text typed into column col of the wire grid (1 the tag, 2 the
// segments, 3..8 the ends, 9 the radius) is a value in range for it;
// false after a message naming the column by its heading. The tag and the
// segments, integer fields of the deck, are checked as the card and grid
// editors check those (IntFieldTyped), as are the frames' tag and segment
// boxes.
bool GridCellTakes(int col, const std::string& heading, const std::string& text);
// Whether the lines pasted into the wire grid may stand as its rows: each
// line that is not empty holds the nine cells of a row (Tag, Segs, the two
// ends, Rad; GrdPutRow) and each cell is taken as a typed one
// (GridCellTakes, headings[c] naming column c). False, after a message
// naming the line that does not fit or the cell refused, and then nothing
// is to be pasted.
bool PastedRowsTaken(const std::vector<std::string>& lines, const GridRow& headings);
// Gives wire w the typed tag, carrying the sources, loads, line ends and
// network ends (NT, CP) of its old tag; "Duplicate Tag-nr" when another wire
// bears it. A text that is not a whole number in range changes nothing
// (after a message).
bool RetagWire(int w, const std::string& text);
// Segment count of wire w (at least 1): the references on w keep their
// segment numbers on it, those on the other wires of its tag their segment.
bool SetWireSegs(int w, const std::string& text);
bool SetWireRadius(int w, const std::string& text);
// Moves an end of the current wire from the wire frame: box 0..5 a
// coordinate of end 1 or 2 (display unit); 6 the length; 7 theta and phi
// together (texts theta, phi). fixEnd2 is "Fix E-2". False when the wire's
// ends coincide for a length or angle edit, or the move was refused: a
// typed value that is no number, or one that would put the wire's ends on
// one place (a length of 0), after a message naming the box.
bool MoveWireEnd(CadCore& c, int box, const std::string& text, const std::string& phi, bool fixEnd2);

// ---- sources ----

bool SetSrcTag(int i, const std::string& text);
bool SetSrcSeg(int i, const std::string& text);
void SetSrcType(int i, int listIndex);  // 0 "Voltage", 1 "Current"
// The four value boxes (real, imaginary, magnitude, angle) after box left
// was left: the boxes of the other form follow. A typed part is stored as
// typed and the other part stays; a typed magnitude or angle keeps the
// other of the two as the source had it, and the parts become ToRectTyped
// of them. False, with nothing changed, when the typed value was refused.
bool SetSrcValue(int i, int left, std::string boxes[4]);
// "Fixed power-level" switched: the sign of the input power setting; the
// message shown when switched on.
void SetFixedPower(bool on);

// ---- loads ----

// Captions of the three value labels and the unit factors for a load type.
struct LoadUnits {
    const char* label[3];
    double factor[3];
};
const LoadUnits& LoadTypeUnits(int type);
// A load becoming a coating (type 7) takes a dielectric constant from 1.02
// to 20 (2.5 for one above) and at least the largest radius of its wires
// as its outer radius.
void SetLoadType(int i, int type);
bool SetLoadTag(int i, const std::string& text);
bool SetLoadSeg(int i, const std::string& text);
// Value k (1..3) of load i, in the table's unit.
double& LoadValue(int i, int k);
// Value k (1..3) typed in the display unit of the load's type; a text that
// is no number in range (TypedTakes) is not taken. The box takes it while it is typed, so
// no message interrupts the typing; the frame checks the text as left.
void SetLoadValue(int i, int k, const std::string& text);
// 0 spot load, 1 single wire, 2 whole structure: the sign encoding.
void SetLoadExtent(int i, int extent);
// The entry of a material list (1..n) within 1 % of value, searched from
// the end; 0 for none.
int MaterialIndex(const std::vector<double>& list, double value);

// ---- transmission lines ----

bool SetLineTag(int i, int end, const std::string& text);
// The segment of an end, checked against the tag in that end's tag box.
bool SetLineSeg(int i, int end, const std::string& tagText, const std::string& text);
void SetLineShort(int i, int end, bool on);
bool SetLineZ0(int i, const std::string& text, bool crossed);
void SetLineCrossed(int i, bool crossed);
// A text in brackets (the straight distance shown) unsets the length.
// False, with the length unchanged, when the typed value was refused.
bool SetLineLength(int i, const std::string& text);
// The text of the length box: the stored length, or (unset) the straight
// distance between the centres of its two segments in brackets.
std::string LineLengthText(int i);

// ---- frequency and ground ----

// From the frequency box (MHz; 0 gives 299.8) or the wavelength box
// (metres; 0 counts as 1). Returns the other box's text; "" when the value
// was refused (TypedAccepted: a number from 0 up) and the frequency is unchanged.
std::string SetFrequency(const std::string& text);
std::string SetWavelength(const std::string& text);
// The first preset within 5 % of both values; the last index (typed
// values) when none.
int GroundPreset(const std::vector<double>& cond, const std::vector<double>& diel, double sig, double epsr);
// The ground type chosen (-1 free space .. 3 MiniNec). A ground with
// values that had none takes those its frame showed: an average ground.
void SetGroundType(int type);
// Ground g (0 the ground, 1 the second ground): box 0 its conductivity,
// 1 its dielectric constant; the second ground's box 2 its distance, 3 its
// depth (display unit). False, with nothing changed, when refused.
bool SetGroundValue(int g, int box, const std::string& text);
// The ground screen's boxes: the number of radials, their length (display
// unit) and radius. False, with nothing changed, when refused.
bool SetScreenRadials(const std::string& text);
bool SetScreenLength(const std::string& text);
bool SetScreenRadius(const std::string& text);
// "Second/far ground" or "Ground screen" switched.
void SetSecondGround(bool on);
