/*
 * Takes the text typed into the geometry editor's boxes and grid cells, checks it and writes it to
 * the model tables and the frequency and ground values. A setter parses its text first, through
 * the Typed checks at the top, and writes nothing when that check refuses it. Lengths are
 * converted to metres on the way in and back to the user's unit for display. Setters that write a
 * table cell or a ground value then set DeckDirty, and those that place a source, load or line on
 * a tag or segment also call MarkPlaced, so that a save counts the card as the user's edit.
 */
#include "editors/geometry/CadFields.h"

#include <cmath>
#include <cstdlib>

#include "editors/geometry/CadDeck.h"
#include "editors/geometry/CadOps.h"
#include "model/DeckView.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Settings.h"
#include "shell/lib/TypedAsk.h"
#include "shell/lib/Units.h"
#include "shell/lib/Vector.h"

using namespace Vector;

namespace {

// The shunt value SetLineShort stores to short a line's end; it stores 0 to take the short away.
constexpr double kShort = 1e12;
// Tags and segments are integer fields of the deck's cards: checked as the
// card and grid editors check them (digits alone; "1.5" and "1e1" are no
// whole number there for the engine).
const TypedRange kTag = IntFieldTyped("Tag"), kSeg = IntFieldTyped("Seg");

// Strips spaces and tabs only. The early return is needed: for a blank text substr would start at
// npos and throw.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

bool TypedValue(const std::string& text, const std::string& name, double& value) {
    return TypedAccepted(text, AnyTyped(name), value);
}

// The cast drops any fraction and is undefined beyond int, so the range passed in must itself
// admit nothing but whole numbers that fit. A refused text leaves value untouched.
bool TypedWhole(const std::string& text, const TypedRange& range, int& value) {
    double v = 0;
    if (!TypedAccepted(text, range, v)) return false;
    value = static_cast<int>(v);
    return true;
}

// A blank box counts as 0 even where the range would refuse a typed 0.
bool TypedOrZero(const std::string& text, const TypedRange& range, double& value) {
    if (!Trim(text).empty()) return TypedAccepted(text, range, value);
    value = 0;
    return true;
}

// The leading # decides which range the text is checked against; v serves that check alone. The
// metres come from RadIn, which gets the whole trimmed text, # included. On refusal metres keeps
// its value.
bool TypedRadius(const std::string& text, const std::string& name, double& metres) {
    const std::string t = Trim(text);
    const TypedRange size{name, 0, kLargestTyped, true, false};
    // Gauges 0..20 stand at indexes 1..21 of the table; a gauge is written
    // in digits ("#1.5" names none, rather than the gauge it rounds to).
    TypedRange gauge = IntFieldTyped(name, 0);
    // The size less 2, because index 0 holds no gauge and gauge g stands at g + 1: 22 entries give
    // a highest gauge of 20.
    gauge.hi = double(AwgTab.size()) - 2;
    double v = 0;
    if (!t.empty() && t[0] == '#' ? TypedTakes(t.substr(1), gauge, v) : TypedTakes(t, size, v)) {
        metres = RadIn(t);
        return true;
    }
    platform::MsgBox(NotTakenText(t, size, ", or # and a wire gauge from 0 to " + FmtDbl(gauge.hi)),
                     platform::MbExclamation, "Zemio");
    return false;
}

// Rounds instead of refusing a fraction and shows no message, unlike TypedWhole: 7.6 becomes 8.
// Values outside the 16-bit range return false and leave value alone.
bool WholeField(const std::string& text, int& value) {
    const double v = std::nearbyint(Val(text));
    if (v < -32768 || v > 32767) return false;
    value = static_cast<int>(v);
    return true;
}

// ---- wires ----

bool GridCellTakes(int col, const std::string& heading, const std::string& text) {
    // Checks a cell without storing it. Columns 1, 2 and 9 are Tag, Segs (at least 1) and Rad; the
    // remaining ones are coordinates and take any number TypedValue accepts.
    double v = 0;
    if (col == 1) return TypedAccepted(text, IntFieldTyped(heading), v);
    if (col == 2) return TypedAccepted(text, IntFieldTyped(heading, 1), v);
    if (col == 9) return TypedRadius(text, heading, v);
    return TypedValue(text, heading, v);
}

// Only checks: the first bad line or cell ends it with false and no table is touched, so a caller
// that asks before writing never pastes half a block.
bool PastedRowsTaken(const std::vector<std::string>& lines, const GridRow& headings) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (Trim(lines[i]).empty()) continue;  // an empty row, which holds no wire
        // Counted one past a row's cells at most.
        int fields = 0;
        while (fields < kGridCols && GetFld(lines[i], -(fields + 1), "") != "*") ++fields;
        // Column 0 holds no wire field, hence the 1 taken off. Counting one field further than a
        // row needs is what tells a row that is too long from one that fits.
        if (fields != kGridCols - 1) {
            const std::string held = fields < kGridCols ? std::to_string(fields) : "more than 9";
            platform::MsgBox("Not pasted: line " + std::to_string(i + 1) + " holds " + held +
                                 " fields; a row of the wire grid takes 9 (Tag, Segs, the two ends' X, Y, Z "
                                 "and Rad).",
                             platform::MbExclamation, "Zemio");
            return false;
        }
        // The cells are split only after the count is known to be right, then put through the same
        // check as a cell typed by hand.
        GridRow cells{};
        GrdPutRow(cells, lines[i]);
        for (int c = 1; c < kGridCols; ++c)
            if (!GridCellTakes(c, headings[c], cells[c])) return false;
    }
    return true;
}

bool RetagWire(int w, const std::string& text) {
    int tag = 0;
    if (!TypedWhole(text, kTag, tag)) return false;
    // The wire's own row is skipped, so typing the tag it already has is no duplicate. The search
    // must come before Retag, since tags are what sources, loads and lines refer to wires by.
    for (int i = 1; i <= WirCnt; ++i)
        if (i != w && WireTab.Tag[i] == tag) {
            platform::MsgBox("Duplicate Tag-nr");
            return false;
        }
    Retag(w, tag);
    DeckDirty = -1;
    return true;
}

bool SetWireSegs(int w, const std::string& text) {
    int n = 0;
    if (!TypedWhole(text, IntFieldTyped("Seg", 1), n)) return false;
    ReSegment(w, n, false);
    // The count is now the user's own, so the mark left by auto-segmentation is cleared; otherwise
    // the save could ask about a count the user typed.
    MarkAutoSegs(w, 0);
    DeckDirty = -1;
    return true;
}

bool SetWireRadius(int w, const std::string& text) {
    double r = 0;
    // The row is tested first, so with no wire selected the text is not even parsed.
    if (w < 1 || !TypedRadius(text, "Rad", r)) return false;
    WireTab.Rad[w] = r;
    DeckDirty = -1;
    return true;
}

// Boxes 0 to 5 are the coordinates of ends 1 and 2, 6 is the length, 7 the two angles together. A
// coordinate moves its own end; length and angles move end 2, or end 1 when fixEnd2 is set. The
// new place q is worked out first and then handed to MoveSel, which may refuse it.
bool MoveWireEnd(CadCore& c, int box, const std::string& text, const std::string& phi, bool fixEnd2) {
    const int w = std::abs(c.CurWire);
    if (w < 1 || w > WirCnt) return false;
    // m is the end that moves, and 3 - m the other: p is the present place of the first, f the
    // place of the one that stays.
    const int m = box < 6 ? (box < 3 ? 1 : 2) : (fixEnd2 ? 1 : 2);
    const VecXYZ p = WirEnd(w, m), f = WirEnd(w, 3 - m);
    VecXYZ q = p;
    double typed = 0, typedPhi = 0;
    static const char* const names[] = {"X1", "Y1", "Z1", "X2", "Y2", "Z2", "Length"};
    const std::string name = box < 7 ? names[box] : ThetaLabel();
    if (!TypedValue(text, name, typed) || (box == 7 && !TypedValue(phi, PhiLabel(), typedPhi))) return false;
    if (box < 6) {
        const double v = ToMtr(typed);
        (box % 3 == 0 ? q.x : box % 3 == 1 ? q.y : q.z) = v;
    } else {
        const VecXYZ d = VecSub(p, f);
        const double len = VecLen(d);
        // Ends that coincide have no direction to keep or turn.
        if (len == 0) return false;
        if (box == 6) {
            // Scales the vector from the fixed end: a wire 2 m long given a length of 3 m gets 1.5
            // times d. A length of 0 puts q on f, which MoveSel then refuses.
            q = VecAdd(f, VecScl(ToMtr(typed) / len, d));
        } else {
            // Two polar steps take d apart: x and y give the horizontal part h, then z and h give
            // the length l. The old angles a and t are dropped, and l is laid out again along the
            // typed angles, so turning a wire keeps its length.
            double h = 0, a = 0, l = 0, t = 0;
            ToPolar(d.x, d.y, h, a);
            ToPolar(d.z, h, l, t);
            double dz = 0, dh = 0, dx = 0, dy = 0;
            ToRect(l, CvtTheta(typed), dz, dh);
            ToRect(dh, CvtPhi(typedPhi), dx, dy);
            q = VecAdd(f, MakVec(dx, dy, dz));
        }
    }
    // MoveSel is passed no wire or end; it finds them in c, so these must be set before the call.
    // CurWire may have been negative and becomes positive here.
    c.SetCon(w, m);
    c.CurWire = w;
    c.DragEnd = m;
    if (c.MoveSel(p, q, false, true, nullptr, true)) return true;
    // The one move MoveSel refuses: the wire's ends onto one place.
    platform::MsgBox("Not taken for " + name + ": " + Trim(text) +
                         "\nThe wire's ends would coincide: a wire of length 0 is no wire.",
                     platform::MbExclamation);
    return false;
}

// ---- sources ----

bool SetSrcTag(int i, const std::string& text) {
    int tag = 0;
    // The new tag is tested with segment 0, not with the segment now in the row; SetSrcSeg tests
    // tag and segment as a pair.
    if (!TypedWhole(text, kTag, tag) || !TstSeg(tag, 0)) return false;
    SrcTab.Tag[i] = tag;
    MarkPlaced(CadDeck::kSources, i);
    DeckDirty = -1;
    return true;
}

bool SetSrcSeg(int i, const std::string& text) {
    int seg = 0;
    if (!TypedWhole(text, kSeg, seg) || !TstSeg(SrcTab.Tag[i], seg)) return false;
    SrcTab.Seg[i] = seg;
    MarkPlaced(CadDeck::kSources, i);
    DeckDirty = -1;
    return true;
}

void SetSrcType(int i, int listIndex) {
    SrcTab.Type[i] = listIndex == 1 ? 6 : 0;
    DeckDirty = -1;
}

// left is the box just left: 0 and 1 are the real and imaginary parts, 2 and 3 magnitude and
// phase. Only the other pair of boxes is rewritten from the result.
bool SetSrcValue(int i, int left, std::string boxes[4]) {
    static const char* const names[] = {"Real part", "Imaginary part", "Magnitude", "Phase"};
    double typed = 0;
    if (!TypedValue(boxes[left], names[left], typed)) return false;
    double& re = SrcTab.VRe[i];
    double& im = SrcTab.VIm[i];
    double polar[2] = {0, 0};
    // Taken from the stored value before anything changes, so the polar part not typed keeps its
    // full precision. For 3 + j4, typing a magnitude of 10 keeps the phase and gives 6 + j8.
    ToPolar(re, im, polar[0], polar[1]);
    if (left >= 2) {
        polar[left - 2] = typed;
        ToRectTyped(polar[0], polar[1], re, im);
        boxes[0] = FmtNum(re, 5);
        boxes[1] = FmtNum(im, 5);
    } else {
        // Only the part typed changes; the other keeps its exact value,
        // not the rounding its box shows.
        (left == 0 ? re : im) = typed;
        ToPolar(re, im, polar[0], polar[1]);
        boxes[2] = FmtNum(polar[0], 5);
        boxes[3] = FmtNum(polar[1], 5);
    }
    DeckDirty = -1;
    return true;
}

// The sign of InputPowerW is the switch and its size the power, so switching off remembers the
// watts: 100 becomes -100 and later 100 again. A stored 0 could not show that it is on, so it
// becomes 1 W.
void SetFixedPower(bool on) {
    if (!on) {
        InputPowerW = -std::abs(InputPowerW);
        return;
    }
    InputPowerW = std::abs(InputPowerW);
    if (InputPowerW == 0) InputPowerW = 1;
    platform::MsgBox("Input-power=" + Str(InputPowerW) + " W");
}

// ---- loads ----

const LoadUnits& LoadTypeUnits(int type) {
    // Indexed by load type. Each factor turns the number in the box into the stored value, such as
    // uH into H or mm into m; an empty label belongs to a value the type does not use.
    static const LoadUnits units[] = {
        {{"R (Ohm)", "L (uH)", "C (pF)"}, {1, 1e-6, 1e-12}},
        {{"R (Ohm)", "L (uH)", "C (pF)"}, {1, 1e-6, 1e-12}},
        {{"R Ohm/m", "L uH/m", "C pF/m"}, {1, 1e-6, 1e-12}},
        {{"R Ohm/m", "L uH/m", "C pF/m"}, {1, 1e-6, 1e-12}},
        {{"R (ohm)", "X (ohm)", ""}, {1, 1, 1}},
        {{"", "", ""}, {1, 1, 1}},
        {{"Q(L)", "L (uh)", "C (pf)"}, {1, 1e-6, 1e-12}},
        {{"", "Rad. (mm)", ""}, {1, 0.001, 1}},
    };
    return units[type < 0 || type > 7 ? 0 : type];
}

void SetLoadType(int i, int type) {
    LoadTab.Type[i] = type;
    if (type == 7) {
        double& v = LoadTab.V1[i];
        // V1 may still hold another type's number. Anything below 1.02 is raised to it, while
        // anything above 20 is replaced by 2.5: a leftover 50 becomes 2.5, not 20.
        v = std::max(1.02, v);
        if (v > 20) v = 2.5;
        const int tag = std::abs(LoadTab.Tag[i]);
        // Raises V2 to the largest radius among the wires the load covers, all of them when its
        // tag is 0 or negative. V2 is never lowered, so a larger leftover stays.
        for (int w = 1; w <= WirCnt; ++w)
            if (LoadTab.Tag[i] <= 0 || WireTab.Tag[w] == tag)
                LoadTab.V2[i] = std::max(LoadTab.V2[i], WireTab.Rad[w]);
    }
    // A trap is always a spot load.
    if (type == 6) SetLoadExtent(i, 0);
    DeckDirty = -1;
}

bool SetLoadTag(int i, const std::string& text) {
    int tag = 0;
    if (!TypedWhole(text, kTag, tag)) return false;
    LoadTab.Tag[i] = tag;
    MarkPlaced(CadDeck::kLoads, i);
    DeckDirty = -1;
    return true;
}

bool SetLoadSeg(int i, const std::string& text) {
    int seg = 0;
    if (!TypedWhole(text, kSeg, seg)) return false;
    // Both ends of the range are set, so a load that spanned several segments shrinks to the one
    // typed.
    LoadTab.Seg1[i] = LoadTab.Seg2[i] = seg;
    MarkPlaced(CadDeck::kLoads, i);
    DeckDirty = -1;
    return true;
}

double& LoadValue(int i, int k) { return (k == 1 ? LoadTab.V1 : k == 2 ? LoadTab.V2 : LoadTab.V3)[i]; }

void SetLoadValue(int i, int k, const std::string& text) {
    double v = 0;
    if (!TypedTakes(text, AnyTyped(""), v)) return;
    // The factor is that of the row's present type, so the type must be set first; SetLoadType
    // does not rescale values already stored. For type 0, 2.5 in the L box is stored as 2.5e-6.
    LoadValue(i, k) = v * LoadTypeUnits(LoadTab.Type[i]).factor[k - 1];
    DeckDirty = -1;
}

// The extent is kept in the signs, so the numbers survive a change: tag 3, segment 5 becomes 3, -5
// for extent 1 and -3, -5 for extent 2, and returns to 3, 5 for extent 0. Zero cannot carry a
// sign, so it becomes 1 where a positive number is needed.
void SetLoadExtent(int i, int extent) {
    int tag = std::abs(LoadTab.Tag[i]), seg = std::abs(LoadTab.Seg1[i]);
    if (extent == 2) tag = -tag;
    if (extent >= 1) seg = -seg;
    if (tag == 0 && extent < 2) tag = 1;
    if (seg == 0 && extent == 0) seg = 1;
    LoadTab.Tag[i] = tag;
    LoadTab.Seg1[i] = LoadTab.Seg2[i] = seg;
    DeckDirty = -1;
}

// Matches within 1 percent, so an entry of 100 takes values between 99 and 101. Entry 0 is never
// compared: its index is the answer when nothing fits. Where two entries fit, the later one wins.
int MaterialIndex(const std::vector<double>& list, double value) {
    for (int k = static_cast<int>(list.size()) - 1; k >= 1; --k)
        if (list[k] * 1.01 > value && list[k] * 0.99 < value) return k;
    return 0;
}

// ---- transmission lines ----

bool SetLineTag(int i, int end, const std::string& text) {
    int tag = 0;
    // Tested with segment 0, as for a source; SetLineSeg checks the segment.
    if (!TypedWhole(text, kTag, tag) || !TstSeg(tag, 0)) return false;
    (end == 1 ? TlTab.Tag1 : TlTab.Tag2)[i] = tag;
    MarkPlaced(CadDeck::kLines, i);
    DeckDirty = -1;
    return true;
}

// The segment is tested against the tag as it stands in the box, not the one in the table, and
// that tag is not stored here.
bool SetLineSeg(int i, int end, const std::string& tagText, const std::string& text) {
    int tag = 0, seg = 0;
    if (!WholeField(tagText, tag) || !TypedWhole(text, kSeg, seg) || !TstSeg(tag, seg)) return false;
    (end == 1 ? TlTab.Seg1 : TlTab.Seg2)[i] = seg;
    MarkPlaced(CadDeck::kLines, i);
    DeckDirty = -1;
    return true;
}

void SetLineShort(int i, int end, bool on) {
    TlTab.Shunt[i][end] = on ? kShort : 0;
    // Shorting one end clears the other end's shunt, so at most one end is shorted. Taking a short
    // away leaves the other end alone.
    if (on) TlTab.Shunt[i][3 - end] = 0;
    DeckDirty = -1;
}

bool SetLineZ0(int i, const std::string& text, bool crossed) {
    int z0 = 0;
    if (!TypedWhole(text, WholeTyped("Char-Imp.", 1), z0)) return false;
    // The sign carries the crossing: 300 ohms crossed is stored as -300. SetLineCrossed changes
    // only that sign.
    TlTab.Z0[i] = crossed ? -std::abs(z0) : z0;
    DeckDirty = -1;
    return true;
}

void SetLineCrossed(int i, bool crossed) {
    TlTab.Z0[i] = crossed ? -std::abs(TlTab.Z0[i]) : std::abs(TlTab.Z0[i]);
    DeckDirty = -1;
}

bool SetLineLength(int i, const std::string& text) {
    const std::string t = Trim(text);
    double typed = 0;
    // Brackets are how LineLengthText shows a length it measured. Such a text stores 0, so leaving
    // the box as shown keeps the length following the wires instead of freezing it.
    if (t.size() >= 2 && t.front() == '(' && t.back() == ')')
        typed = 0;
    else if (!TypedValue(t, "Length", typed))
        return false;
    TlTab.Len[i] = ToMtr(typed);
    DeckDirty = -1;
    return true;
}

std::string LineLengthText(int i) {
    if (TlTab.Len[i] > 0) return FmtNum(FromMtr(TlTab.Len[i]), 5);
    int w1 = 0, s1 = 0, w2 = 0, s2 = 0;
    CadCore::LineEndSeg(i, 1, w1, s1);
    CadCore::LineEndSeg(i, 2, w2, s2);
    // The distance runs between the middles of the two segments, hence the half taken off: segment
    // 3 is measured at 2.5 segments along its wire.
    const double d = VecLen(VecSub(SegPnt(w2, s2 - 0.5), SegPnt(w1, s1 - 0.5)));
    return "(" + FmtNum(FromMtr(d), 5) + ")";
}

// ---- frequency and ground ----

namespace {

// A model without structure takes its view size from the wavelength.
void FrequencyChanged() {
    if (WirCnt + PatCnt == 0) {
        CadViewReset = -1;
        // A quarter wavelength in metres, for example 5 at 14.99 MHz. It divides by Freq, so both
        // callers replace a typed 0 before coming here.
        ModSize = 299.8 / (4 * Freq);
    }
    DeckDirty = -1;
}

}  // namespace

// Returns the text for the wavelength box, or an empty text when refused. A typed 0 stands for
// 299.8 MHz, a wavelength of 1 m; SetWavelength mirrors this.
std::string SetFrequency(const std::string& text) {
    double f = 0;
    if (!TypedAccepted(text, {"Frequency", 0}, f)) return "";
    Freq = f == 0 ? 299.8 : f;
    FrequencyChanged();
    return FmtNum(299.8 / Freq, 6);
}

std::string SetWavelength(const std::string& text) {
    double l = 0;
    if (!TypedAccepted(text, {"Wavelength", 0}, l)) return "";
    if (l == 0) l = 1;
    Freq = 299.8 / l;
    FrequencyChanged();
    return FmtNum(Freq, 6);
}

// Both values must lie within 5 percent of the same entry, and the first such entry wins. The last
// entry of cond is not compared; its index is the answer for values that fit no preset.
int GroundPreset(const std::vector<double>& cond, const std::vector<double>& diel, double sig, double epsr) {
    const int n = static_cast<int>(cond.size()) - 1;
    for (int i = 0; i < n && i < static_cast<int>(diel.size()); ++i)
        if (cond[i] * 1.05 >= sig && cond[i] * 0.95 < sig && diel[i] * 1.05 >= epsr && diel[i] * 0.95 < epsr)
            return i;
    return std::max(0, n);
}

void SetGroundType(int type) {
    GndType = type;
    // These types need a conductivity above 0. When there is none, both values are replaced, a
    // dielectric constant already set included.
    if (Sig <= 0 && (type == 0 || type == 2 || type == 3)) {
        Sig = 0.005;
        Epsr = 13;
    }
    DeckDirty = -1;
}

bool SetGroundValue(int g, int box, const std::string& text) {
    static const TypedRange ranges[] = {{"Conduct.", 0, kLargestTyped, true, false},
                                        {"Diel-const.", 1, kLargestTyped, false, false},
                                        {"Distance", 0, kLargestTyped, false, false},
                                        {"Depth", 0, kLargestTyped, false, false}};
    double v = 0;
    if (box < 0 || box > 3 || !TypedAccepted(text, ranges[box], v)) return false;
    // The first ground has no distance or depth, so its null cells make those boxes return false.
    // Distance and depth are lengths and are converted to metres; the other two are stored as
    // typed.
    double* cells[2][4] = {{&Sig, &Epsr, nullptr, nullptr}, {&Sig2, &Epsr2, &Clt, &Cht}};
    double* cell = cells[g == 0 ? 0 : 1][box];
    if (!cell) return false;
    *cell = box >= 2 ? ToMtr(v) : v;
    DeckDirty = -1;
    return true;
}

bool SetScreenRadials(const std::string& text) {
    double v = 0;
    if (!TypedAccepted(text, WholeTyped("Nr radials", 0), v)) return false;
    NRadl = static_cast<int>(v);
    DeckDirty = -1;
    return true;
}

bool SetScreenLength(const std::string& text) {
    double v = 0;
    if (!TypedAccepted(text, {"Wire length", 0, kLargestTyped, true, false}, v)) return false;
    RadLen = ToMtr(v);
    DeckDirty = -1;
    return true;
}

bool SetScreenRadius(const std::string& text) {
    double r = 0;
    if (!TypedRadius(text, "Wire radius", r)) return false;
    RadRad = r;
    DeckDirty = -1;
    return true;
}

// With GndType 0 this switches the radial screen, with another type the second medium; the two
// exclude each other, so the latter clears the radials.
void SetSecondGround(bool on) {
    if (on && GndType != 0) {
        NRadl = 0;
        if (PatKind != 2) PatKind = 3;
    } else if (on) {
        if (NRadl <= 0) {
            // Switching off sets the count to 0, so switching on again brings these defaults, a
            // quarter wavelength long, and not the earlier length and radius. A screen that still
            // has radials is kept.
            NRadl = 16;
            RadRad = 0.001;
            RadLen = 299.8 / (4 * Freq);
        }
        PatKind = 4;
    } else {
        NRadl = 0;
        if (GndType > 0) PatKind = 0;
    }
    DeckDirty = -1;
}
