// The geometry editor's window-free operations on the model tables:
// segment counts that follow the density, adding wires and the Create
// shapes, the wire clipboard and wire operations, rotate/move and rescale,
// the segment report, and the text of the wire-data grid (rows out of
// WireTab, pasted text into rows, rows back into WireTab). Questions and
// messages go through the dialog layer, so tests answer them.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editors/geometry/CadCore.h"
#include "model/SegFollow.h"

// ---- segmentation ----

// The segment count wire w should have at the density SegsPerHalfWave:
// 2 n + 1 with n the half-wavelengths' share rounded; 1 without frequency.
int SetSegs(int w);
// Re-segments wire w after its length changed (nothing when c.NoAutoSeg):
// a wire that must grow takes the next multiple of its count, and the
// sources, loads, line and network ends on it keep their relative place.
// The count is marked as the editor's own (MarkAutoSegs) for the save.
void SegsUpd(const CadCore& c, int w);
// Gives wire w segs segments. The sources, loads, line and network ends
// (NT, CP) on the other wires of its tag (or counted over the structure,
// tag 0) keep their segment, renumbered as the engine counts; those on w
// keep their place along it (keepPlace) or their segment number on it
// (their place where that number is past the new count).
void ReSegment(int w, int segs, bool keepPlace);
// Gives wire w the tag: the sources, loads, line and network ends follow
// their wires as FollowWires has them (those on the wire to the new tag,
// those on other wires of the old tag staying there, renumbered).
void Retag(int w, int tag);
// Numbers the sources, loads, line and network ends anew for the wires as
// they are now (after), each kept on its wire as the wires were before
// (model/SegFollow.h); those on a wire that went keep their number, which
// the save names, but a load's range keeps what is left of it on the
// wires that stayed.
// own, when given, places a reference first: true when it gave the
// reference (tag, segment or position code) its place after.
using OwnPlace = std::function<bool(int& tag, int& seg)>;
void FollowWires(const WireRun& before, const WireRun& after, bool keepPlace, const OwnPlace& own = {});
// The wires' segment counts and auto-segmentation marks, and the tags and
// segments of the sources, loads, line and network ends.
CadCore::SegState TakeSegState();
// Gives back what a move changed from before to after: a wire whose count
// the move changed and that still has the count it left gets the count
// before (the cards following as ReSegment has them) and its mark back; a
// card's tag or segment still as the move left it gets its value before.
// Nothing where wires or cards were added or removed since.
void GiveSegStateBack(const CadCore::SegState& before, const CadCore::SegState& after);
// Whether a wire bears tag and the tag has segment seg, counted over all
// the wires that bear it (0 or less always passes); shows "Tag-number not found." or "Segment-nr not in
// range." otherwise.
bool TstSeg(int tag, int seg);
// Re-segments the wholly selected wires at a density asked for; the
// density setting itself stays. "No wire(s) selected" without a selection.
void RedoSeg(CadCore& c);
// The segment report: totals, and for the current wire the allowed and
// actual segment length and radius and the ends' connection counts.
// Changes the selection: the current wire ends up selected whole.
std::string SegmInfo(CadCore& c, bool extendedKernel);

// ---- adding ----

// Adds n wires dividing p..q (radius 0: the last wire's radius), each
// selected whole, tagged above MaxTag; false (after the capacity message)
// when the table became full.
bool AddWires(CadCore& c, const VecXYZ& p, const VecXYZ& q, int n, double radius);
// "Wire radius first element (mm)" with def as default; the answered radius,
// the smallest one after Cancel or an empty answer. An answer that is no
// radius is refused with a message and the question asked again.
double AskRadius(double def);
// Draws Create shape 1..5 from the press point (xs, ys) to the release
// point (xe, ye), picture units on the working plane, asking its counts
// (Cancel or an empty answer is 0; other text that is no count is refused
// and asked again);
// answered is the first-element radius asked at this release (0 when not
// asked). Returns the number of wires added, all selected whole.
int DrawShape(CadCore& c, int shape, double xs, double ys, double xe, double ye, double answered);
// Prepares the row after the last of a table with its defaults; false
// after the capacity message when the table is full. The count grows only
// when the object is placed.
bool NewSource(int row);
bool NewLoad(int row);
bool NewLine(int row, int tag, int seg, double z0);

// ---- wire clipboard and wire operations ----

// Tag, Segs, both ends and Rad of row from to row to.
void WirCop(int from, int to);
// Copies the wholly selected wires into the top rows of WireTab;
// c.ClipCount becomes the number of rows written. False when nothing was
// copied (no current wire, nothing marked, or no room).
bool CopyWires(CadCore& c);
// Copy, then removes exactly the copied rows.
bool CutWires(CadCore& c);
// Brings the clipboard wires back with their old tags; returns how many
// came back. Wires a cut took go back to the rows they stood in, the
// sources, loads, line and network ends following their wires; copied
// ones are appended (as many as fit).
int UndoDelete(CadCore& c);
// Appends the clipboard wires with new tags, selected, and moves them so
// that the first one's end 1 lies up left in the picture.
int PasteWires(CadCore& c);
void ReverseWire(CadCore& c);
// Splits the current wire into n pieces (asked; the last answer is the
// next default).
void SplitWire(CadCore& c);
// Renumbers all tags from a start asked for, carrying sources, loads, line
// and network ends along.
void ResequenceTags();

// ---- rotate, move and rescale ----

struct RotMove {
    double ax = 0, ay = 0, az = 0;  // degrees about X, Y, Z, in that order
    double dx = 0, dy = 0, dz = 0;  // metres
    int count = 0;                  // 0 transform in place, else copies to create
};
// Transforms or copies the wires selected whole, or rows first..last when
// first > 0; returns the number of wires handled.
int RotMoveWires(CadCore& c, const RotMove& m, int first = 0, int last = 0);
// Scales the ends and radius of the wires selected whole by f (0 gives 1).
void RescaleWires(const CadCore& c, double f);

// ---- wire-data grid text ----

constexpr int kGridCols = 10;  // 0 the wire number, 1 Tag, 2 Segs, 3..8 ends, 9 Rad
using GridRow = std::array<std::string, kGridCols>;
// The grid row of wire d, in the user's units.
GridRow GrdRowOf(int d);
// The radius text of the grid and the radius question: mm or inches, or
// "#" and the gauge when the radius is an AWG gauge's.
std::string RadText(double r);
// Fills cells 1..9 of row from the fields of a text line (TAB, comma or
// blank separated); the first missing field ends the filling.
void GrdPutRow(GridRow& row, const std::string& line);
// The lines a pasted text inserts (at most 100).
std::vector<std::string> PasteLines(const std::string& text);
// The model's own values behind cells 3..9 of a row whose text the user
// left as shown (metres); empty where the text was typed or pasted.
using GridKept = std::array<std::optional<double>, kGridCols>;
// Writes the rows back into WireTab: rows with an empty Tag cell are
// skipped, at most WirCap rows are written, WirCnt becomes the number
// written (returned). A cell with a kept value gets that value, not its
// rounded text. wires: per row the wire it was loaded from (0 a row typed
// or pasted); given, the sources, loads, lines and networks follow their
// wires as a new tag or segment count in the Wires frame has them.
int GrdWrite(const std::vector<GridRow>& rows, const std::vector<GridKept>& kept = {},
             const std::vector<int>& wires = {});
