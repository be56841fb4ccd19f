/*
 * Edits the antenna model held in global tables: wires and the sources, loads, lines and networks
 * that refer to them by tag and segment number. Rows count from 1 up to counters such as WirCnt.
 * An edit that would upset references takes the wires as a WireRun, changes the table, and passes
 * the old and new runs to FollowWires, which renumbers the references. Drawn shapes go from
 * DrawShape through a shape helper to AddWires, which appends the rows. The wire clipboard has no
 * table of its own: it sits in the top rows of WireTab, so room checks must allow for it.
 */
#include "editors/geometry/CadOps.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "editors/geometry/CadDeck.h"
#include "editors/geometry/CadFields.h"
#include "model/GeoCards.h"
#include "model/SegFollow.h"
#include "model/SegRef.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "shell/lib/Vector.h"

using namespace Vector;

namespace {

// Largest signed 16-bit number. Segment counts above it are not stored, and renumbered segment
// references are clamped to it.
constexpr int kMaxShort = 32767;
constexpr double kPi = 3.14159265358979323846;
// Pasted text past this many lines is dropped by PasteLines.
constexpr int kMaxClipLines = 100;

// A number rounded halves to even and held to the 16-bit range.
int Whole(double x) {
    // The limits are applied before the cast, since converting a double outside the int range is
    // undefined. 2.5 gives 2, 3.5 gives 4, 40000.2 gives 32767.
    const double r = std::nearbyint(x);
    return static_cast<int>(std::max(-32768.0, std::min(32767.0, r)));
}

// The answer to a prompt for a number: 0 after Cancel or an empty answer.
// A text that is no number the prompt takes is refused with a message
// naming the prompt and what it takes, and the prompt is asked again.
double AskNumber(const std::string& prompt, const std::string& def, const TypedRange& range) {
    double value = 0;
    // The body is empty because the condition does the work: it prompts, stores the number in
    // value, and turns false once the text is accepted.
    while (!TypedOrZero(platform::InputBox(prompt, "", def), range, value)) {
    }
    return value;
}

// A count of 0 or more typed into a prompt, rounded; name (the prompt when
// empty) names it in a refusal.
int AskCount(const std::string& prompt, const std::string& def, const std::string& name = "") {
    return static_cast<int>(AskNumber(prompt, def, WholeTyped(name.empty() ? prompt : name, 0)));
}

// Wavelength in metres for a frequency in MHz, so 14.99 gives 20. Without a frequency it is 0,
// which a caller must not divide by; SetSegs returns before it would.
double Lambda() { return Freq > 0 ? 299.8 / Freq : 0; }

// GetFld's answer "*" is taken as the end of the fields, so a cell holding just that character
// ends the reading too.
bool Missing(const std::string& field) { return field == "*"; }

// The wire rows as a structure, each wire keyed by its row.
WireRun TableRun() {
    WireRun run;
    // Runs count from 0 while table rows count from 1, so row d stands at index d - 1. The key is
    // what pairs a wire in one run with itself in another.
    for (int d = 1; d <= WirCnt; ++d) run.push_back({WireTab.Tag[d], WireTab.Segs[d], {d}});
    return run;
}

}  // namespace

// ---- segmentation ----

int SetSegs(int w) {
    if (Freq <= 0) return 1;
    // The rounded number is doubled and 1 added, so the count is odd and the wire has a middle
    // segment. With a wavelength of 20 m and SegsPerHalfWave 10, a 10 m wire gives n = 5 and 11
    // segments.
    const double n = std::nearbyint(WirLen(w) * SegsPerHalfWave / Lambda());
    // The size is tested before the cast. Too large a number gives 65535, above kMaxShort, which
    // tells SegsUpd and AddWires that the count cannot be stored.
    return n > kMaxShort ? 2 * kMaxShort + 1 : 2 * static_cast<int>(n) + 1;
}

// Fits the segment count of wire w to its present length and the frequency, moves the references
// along with it, and marks the count as automatic. It does nothing while NoAutoSeg is set or when
// w is not a row in use.
void SegsUpd(const CadCore& c, int w) {
    if (c.NoAutoSeg || w < 1 || w > WirCnt) return;
    const int a = WireTab.Segs[w];
    long b = SetSegs(w);
    // A count that must grow goes to the next multiple of the present one above b, so the old
    // segments split into equal parts: from 3 with b = 11 it becomes 3 * (11 / 3 + 1) = 12. A
    // count of 1, or one that shrinks, takes b itself.
    if (a > 1 && b > a) b = static_cast<long>(a) * (b / a + 1);
    // A count the table cannot hold is not stored.
    if (b == a || b > kMaxShort) return;
    ReSegment(w, static_cast<int>(b), true);
    MarkAutoSegs(w, static_cast<int>(b));
}

// Sets the segment count of wire w. The run must be taken before the count is written, or
// FollowWires would see no difference between the two.
void ReSegment(int w, int segs, bool keepPlace) {
    const WireRun before = TableRun();
    WireTab.Segs[w] = segs;
    // Each keeps its wire and its segment there (on wire w its place along
    // it when asked), numbered anew over the tag's wires.
    FollowWires(before, TableRun(), keepPlace);
}

// Gives wire w another tag by the same before-and-after steps as ReSegment. Numbers on both the
// old and the new tag can shift, since a shared tag counts its segments over its wires.
void Retag(int w, int tag) {
    const WireRun before = TableRun();
    WireTab.Tag[w] = tag;
    FollowWires(before, TableRun(), false);
}

// Moves the references from the numbering of before to that of after, pairing wires by key. A wire
// whose key is absent from after counts as gone. The callback own, when given, sees a reference
// first and returns true once it has placed it itself.
void FollowWires(const WireRun& before, const WireRun& after, bool keepPlace, const OwnPlace& own) {
    AutoSegsFollow(before, after);
    // A reference to a whole tag, or to a place on its first wire, follows
    // its wires where every one of them took the same new tag.
    const auto wholeTag = [&](int& tag) {
        // Holds the new tag found so far. If two wires of tag 3 both become 7, the reference
        // becomes 7; if one becomes 7 and the other 8, it stays 3. It also stays when no wire of
        // the tag is left, or when the tag is 0 or negative.
        std::optional<int> to;
        for (const FollowWire& w : before) {
            if (tag <= 0 || w.tag != tag) continue;
            const auto it =
                std::find_if(after.begin(), after.end(), [&](const FollowWire& a) { return a.key == w.key; });
            if (it == after.end()) continue;
            if (to && *to != it->tag) return;
            to = it->tag;
        }
        if (to) tag = *to;
    };
    const auto follow = [&](int& tag, int& seg) {
        if (own && own(tag, seg)) return;
        // 0 (no segment, a whole wire) and position codes keep no number.
        if (seg < 1) {
            wholeTag(tag);
            return;
        }
        const Followed f = Follow(before, after, tag, seg, keepPlace);
        // With its wire gone the reference keeps its old numbers instead of being moved to another
        // wire.
        if (f.gone) return;
        tag = f.tag;
        // The followed number is a long long, so it is brought into range before it is narrowed to
        // int.
        seg = static_cast<int>(std::clamp<long long>(f.seg, 1, kMaxShort));
    };
    // Both segments of a load stand on its one tag; a range whose end's
    // wire went keeps what is left of it.
    const auto followLoad = [&](int i) {
        if (own) {
            // A range placed by own: both ends on one wire after, else it
            // stays as it was (the check before the save judges it).
            int tag1 = LoadTab.Tag[i], tag2 = LoadTab.Tag[i], seg1 = LoadTab.Seg1[i], seg2 = LoadTab.Seg2[i];
            // Both ends are offered to own, even when it refuses the first. It works on copies, so
            // a range with just one end placed leaves the table untouched.
            const bool first = own(tag1, seg1), last = own(tag2, seg2);
            if (first && last && tag1 == tag2) {
                LoadTab.Tag[i] = tag1;
                LoadTab.Seg1[i] = seg1;
                LoadTab.Seg2[i] = seg2;
            }
            if (first || last) return;
        }
        // Two real segments are followed as one range, so the two ends come out on one tag.
        if (LoadTab.Seg1[i] >= 1 && LoadTab.Seg2[i] >= 1) {
            const FollowedRange f =
                FollowRange(before, after, LoadTab.Tag[i], LoadTab.Seg1[i], LoadTab.Seg2[i], keepPlace);
            if (f.gone) return;
            LoadTab.Tag[i] = f.tag;
            LoadTab.Seg1[i] = static_cast<int>(std::clamp<long long>(f.first, 1, kMaxShort));
            LoadTab.Seg2[i] = static_cast<int>(std::clamp<long long>(f.last, 1, kMaxShort));
            return;
        }
        // Here at least one end is 0 or a position code. The tag is copied for each end because
        // following the first would change it before the second is looked up.
        int tag1 = LoadTab.Tag[i], tag2 = LoadTab.Tag[i];
        follow(tag1, LoadTab.Seg1[i]);
        follow(tag2, LoadTab.Seg2[i]);
        // A load has room for one tag: the first end's if that end is a real segment, else the
        // second's.
        LoadTab.Tag[i] = LoadTab.Seg1[i] >= 1 ? tag1 : tag2;
    };
    for (int i = 1; i <= SrcCnt; ++i) follow(SrcTab.Tag[i], SrcTab.Seg[i]);
    for (int i = 1; i <= LdCnt; ++i) followLoad(i);
    for (int i = 1; i <= TlCnt; ++i) {
        follow(TlTab.Tag1[i], TlTab.Seg1[i]);
        follow(TlTab.Tag2[i], TlTab.Seg2[i]);
    }
    for (int i = 1; i <= NtCpCnt; ++i) {
        follow(NtCpTab.Tag1[i], NtCpTab.Seg1[i]);
        follow(NtCpTab.Tag2[i], NtCpTab.Seg2[i]);
    }
}

namespace {

// Each tag and segment field of the sources, loads, line and network ends.
void EachRef(const std::function<void(int&)>& field) {
    // The order of the visits is part of the contract: TakeSegState lists the values in this order
    // and GiveSegStateBack walks them again by index. The fields go by reference, so the callback
    // may write to them.
    for (int i = 1; i <= SrcCnt; ++i) {
        field(SrcTab.Tag[i]);
        field(SrcTab.Seg[i]);
    }
    for (int i = 1; i <= LdCnt; ++i) {
        field(LoadTab.Tag[i]);
        field(LoadTab.Seg1[i]);
        field(LoadTab.Seg2[i]);
    }
    for (int i = 1; i <= TlCnt; ++i) {
        field(TlTab.Tag1[i]);
        field(TlTab.Seg1[i]);
        field(TlTab.Tag2[i]);
        field(TlTab.Seg2[i]);
    }
    for (int i = 1; i <= NtCpCnt; ++i) {
        field(NtCpTab.Tag1[i]);
        field(NtCpTab.Seg1[i]);
        field(NtCpTab.Tag2[i]);
        field(NtCpTab.Seg2[i]);
    }
}

}  // namespace

// Records segment counts, their automatic marks and the references, so that GiveSegStateBack can
// later undo a change of segmentation.
CadCore::SegState TakeSegState() {
    CadCore::SegState s;
    for (int w = 1; w <= WirCnt; ++w) {
        s.segs.push_back(WireTab.Segs[w]);
        s.marks.push_back(AutoSegsOf(w));
    }
    // The four counters come first and the fields after them, so the fields start at index 4.
    s.refs = {SrcCnt, LdCnt, TlCnt, NtCpCnt};
    EachRef([&s](int& v) { s.refs.push_back(v); });
    return s;
}

// Goes back from after to before, but just where the present value is still the one in after; what
// was edited since then stays. With 5 before and 11 after, a wire now at 11 returns to 5, while
// one now at 20 is left alone.
void GiveSegStateBack(const CadCore::SegState& before, const CadCore::SegState& after) {
    const CadCore::SegState now = TakeSegState();
    // Rows are matched by index, so a different number of wires rules out restoring.
    if (before.segs.size() != now.segs.size() || after.segs.size() != now.segs.size()) return;
    for (std::size_t r = 0; r < now.segs.size(); ++r) {
        if (before.segs[r] == after.segs[r] || now.segs[r] != after.segs[r]) continue;
        const int w = static_cast<int>(r) + 1;
        // This also moves the references on the wire. The loop over the references below then puts
        // back the exact old numbers, which following alone may not hit after rounding.
        ReSegment(w, before.segs[r], true);
        MarkAutoSegs(w, before.marks[r]);
    }
    // The references are matched by index too, so the four counters must agree with those before
    // the change.
    if (before.refs.size() != now.refs.size() || after.refs.size() != now.refs.size() ||
        !std::equal(now.refs.begin(), now.refs.begin() + 4, before.refs.begin()))
        return;
    std::size_t k = 4;
    EachRef([&](int& v) {
        // The comparison uses now, taken before the wires were set back. A reference edited since
        // then keeps the number that ReSegment gave it.
        if (now.refs[k] == after.refs[k]) v = before.refs[k];
        ++k;
    });
}

// Tells with a message whether a tag and segment exist. Segment 0 and negative position codes pass
// once the tag is found, as they are no segment number to compare.
bool TstSeg(int tag, int seg) {
    if (TagRow(tag) == 0) {
        platform::MsgBox("Tag-number not found.");
        return false;
    }
    // The segments of a tag that several wires bear count on over all of them.
    if (seg != 0 && seg > TagSegs(tag)) {
        platform::MsgBox("Segment-nr not in range.");
        return false;
    }
    return true;
}

// Recounts the segments of the selected wires for a density asked from the user. SetSegs reads the
// density from the global SegsPerHalfWave, so the answer is put there for the loop and the former
// value is restored at the end.
void RedoSeg(CadCore& c) {
    c.Segs = true;
    if (c.SelCount == 0 && c.CurWire == 0) {
        platform::MsgBox("No wire(s) selected");
        return;
    }
    const int kept = SegsPerHalfWave;
    SegsPerHalfWave = AskCount("Segments per half-wave (10 < segs < 500) :", std::to_string(kept),
                               "Segments per half-wave");
    // Cancel or an empty answer gives 0 and leaves the wires unchanged.
    if (SegsPerHalfWave > 0) {
        c.ResizeSel();
        for (int i = 1; i <= WirCnt; ++i)
            if (c.WireSel[i] == 3) {
                SegsUpd(c, i);
                MarkAutoSegs(i, 0);  // asked for
            }
        DeckDirty = -1;
    }
    SegsPerHalfWave = kept;
}

// Builds the text with the totals and, when there is a current wire, its segment length and radius
// beside the allowed limits. It uses the selection marks as working space, so the earlier
// selection is lost.
std::string SegmInfo(CadCore& c, bool extendedKernel) {
    long total = 0;
    for (int i = 1; i <= WirCnt; ++i) total += WireTab.Segs[i];
    std::string text =
        "Tot-nr of wires : " + Str(WirCnt) + "\r\n" + "Tot-nr of seg's : " + Str(total) + "\r\n";
    const int w = c.CurWire;
    if (w < 1 || w > WirCnt) return text;
    const double lambda = Lambda();
    // A wavelength of 20 m allows segments from 0.02 m to 4 m. The radius is limited by the
    // wavelength and by the wire's own segment length, with four times more allowed under the
    // extended kernel.
    double segMin = lambda / 1000, segMax = lambda / 5, radMin = 0;
    const double seg = WirLen(w) / WireTab.Segs[w];
    double radMax = std::min(lambda / 30, extendedKernel ? 2 * seg : seg / 2);
    const double rad = WireTab.Rad[w];
    c.ResizeSel();
    // Marks 1 and 2 stand for the two ends of the wire, and KeepCon gives the number shown as
    // connected there. The marks are cleared between the two counts so that the first does not
    // leak into the second.
    c.SetCon(0, 0);
    c.WireSel[w] = 1;
    const int e1 = c.KeepCon();
    c.SetCon(0, 0);
    c.WireSel[w] = 2;
    const int e2 = c.KeepCon();
    // This must come last, since the loop below takes the wires it leaves marked as the
    // neighbours.
    c.SetCon(w, 3);
    double rLo = 9999, rHi = 0, sLo = 9999, sHi = 0;
    bool neighbours = false;
    for (int i = 1; i <= WirCnt; ++i) {
        if (i == w || c.WireSel[i] == 0) continue;
        neighbours = true;
        rLo = std::min(rLo, WireTab.Rad[i]);
        rHi = std::max(rHi, WireTab.Rad[i]);
        const double s = WirLen(i) / WireTab.Segs[i];
        sLo = std::min(sLo, s);
        sHi = std::max(sHi, s);
    }
    if (neighbours) {
        // Neighbours narrow the limits to a factor of 5 in segment length and 10 in radius.
        // Neighbours with 0.5 m segments allow 0.1 m to 2.5 m; several of them count with their
        // longest for the minimum and their shortest for the maximum.
        segMin = std::max(segMin, sHi / 5);
        segMax = std::min(segMax, sLo * 5);
        radMin = std::max(0.0, rHi / 10);
        radMax = std::min(radMax, rLo * 10);
    }
    int g = 0;
    const auto len = [](double v) { return FmtNumR(FromMtr(v), 6); };
    const auto radius = [&g](double v) { return FmtNumR(RadOut(v, g), 6); };
    text += "\r\nWire " + FmtInt(w, "##0") + "             Allowed        Wire\r\n" +
            "                  min      max      actual\r\n" + "Segm-length       " + len(segMin) + "   " +
            len(segMax) + "   " + len(seg) + "  " + LengthUnitText() + "\r\n" + "Wire-radius       " +
            radius(radMin) + "   " + radius(radMax) + "   " + radius(rad) + "  " + RadiusUnitText() +
            "\r\n\r\n" + "Wires connected   End-1 :  " + FmtInt(e1, "##0") +
            "      End-2 :  " + FmtInt(e2, "##0");
    return text;
}

// ---- adding ----

bool AddWires(CadCore& c, const VecXYZ& p, const VecXYZ& q, int n, double radius) {
    // A radius of 0 means that of the last wire. The index is held to at least 1, so an empty
    // model reads row 1; DrawShape passes a radius of its own in that case.
    if (radius == 0) radius = WireTab.Rad[std::max(1, WirCnt)];
    c.ResizeSel();
    VecXYZ prev = p;
    for (int i = 1; i <= n; ++i) {
        // The wires added before the table filled up stay, so callers work out their number from
        // WirCnt.
        if (WirCnt >= WirCap) {
            MaxExceeded(WirCap, "segments", "segments");
            return false;
        }
        // Points are measured from p and not from the point before, so rounding does not add up:
        // 12 m in 4 parts gives 3, 6, 9 and 12. Using pt as the next start makes the ends meet
        // exactly.
        const VecXYZ pt = VecAdd(p, VecScl(static_cast<double>(i) / n, VecSub(q, p)));
        const int w = ++WirCnt;
        WireTab.Tag[w] = ++c.MaxTag;
        WireTab.Orig[w] = w;
        WireTab.Rad[w] = radius;
        CadCore::SetEnd(prev, w, 1);
        CadCore::SetEnd(pt, w, 2);
        // The ends must be set first, as the count comes from the wire's length. A count too large
        // for the table becomes 1.
        const int segs = SetSegs(w);
        WireTab.Segs[w] = segs <= kMaxShort ? segs : 1;
        c.WireSel[w] = 3;
        prev = pt;
    }
    DeckDirty = -1;
    return true;
}

std::string RadText(double r) {
    int g = 0;
    const double v = RadOut(r, g);
    // A positive g is one more than the number shown, so 1 gives "#0" and 13 gives "#12". With g
    // at 0 the radius is shown as a number.
    return g > 0 ? "#" + std::to_string(g - 1) : FmtNum(v, 6);
}

// Asks for a radius, offering def, and asks again until TypedRadius accepts the text. A blank
// answer leaves the loop as well.
double AskRadius(double def) {
    const std::string prompt = "Wire radius first element (" + RadiusUnitText() + ")";
    for (;;) {
        const std::string answer = platform::InputBox(prompt, "", RadText(def));
        // Cancel or an empty answer gives the smallest radius.
        if (answer.find_first_not_of(" \t") == std::string::npos) return RadIn(answer);
        double radius = 0;
        if (TypedRadius(answer, prompt, radius)) return radius;
    }
}

namespace {

// The model point of picture point (x, y) lifted by h along the view's
// fixed axis.
VecXYZ PlanePoint(const CadCore& c, double x, double y, double h = 0) {
    // The view fixes one axis: x for plane 1, y for plane 2, z otherwise. The picture gives the
    // other two coordinates, so h can be added to the fixed one without moving the point in the
    // picture.
    VecXYZ p = c.ScrToMod(x, y);
    switch (c.ViewPlane) {
        case 1:
            p.x += h;
            break;
        case 2:
            p.y += h;
            break;
        default:
            p.z += h;
            break;
    }
    return p;
}

// Draws a rectangle, or a grid with inner wires too, and returns the number of wires added. With 4
// vertical and 8 horizontal sections, a grid has 5 rows of 8 and 9 columns of 4, 76 wires; a
// rectangle has 2 of each, 24 wires.
int RectShape(CadCore& c, bool grid, double xs, double ys, double xe, double ye) {
    const int nv = AskCount("Nr of vertical sections", grid ? "4" : "1");
    if (nv < 1) return 0;
    // The sides are measured between model points, so the sections offered and the radius are in
    // model size and not picture units.
    const double h = VecLen(VecSub(PlanePoint(c, xe, ye), PlanePoint(c, xe, ys)));
    const double w = VecLen(VecSub(PlanePoint(c, xe, ye), PlanePoint(c, xs, ye)));
    const double d = h / nv;
    // The number offered makes the sections about square: 4 high in 4 sections and 8 wide gives d
    // = 1 and offers 8.
    const int nh = AskCount("Nr of horizontal sections", std::to_string(std::max(1, Whole(w / d))));
    if (nh < 1) return 0;
    // Makes the wire's circumference the mean of the two section lengths: sections of 1 by 1 give
    // 2 / (4 * pi), about 0.159. A grid offers this for change, a rectangle takes it as it is.
    double radius = (h / nv + w / nh) / (4 * kPi);
    if (grid) radius = AskRadius(radius);
    const int first = WirCnt;
    const int rows = grid ? nv : 1, cols = grid ? nh : 1;
    for (int k = 0; k <= rows; ++k) {
        const double y = ys + static_cast<double>(k) / rows * (ye - ys);
        // Rows are cut into nh pieces and columns into nv, so in a grid the wires cross at their
        // ends, where they can connect.
        if (!AddWires(c, PlanePoint(c, xs, y), PlanePoint(c, xe, y), nh, radius)) return WirCnt - first;
    }
    for (int k = 0; k <= cols; ++k) {
        const double x = xs + static_cast<double>(k) / cols * (xe - xs);
        if (!AddWires(c, PlanePoint(c, x, ys), PlanePoint(c, x, ye), nv, radius)) break;
    }
    return WirCnt - first;
}

// Draws a circle or a helix as straight wires and returns the number added. A circle is handled as
// a helix of one turn and length 0. Fewer than 3 sections enclose nothing and are refused.
int CircleShape(CadCore& c, bool helix, double xs, double ys, double r, double radius) {
    const int n = AskCount("Sections (per turn)", "16");
    if (n < 3) return 0;
    int turns = 1;
    double len = 0;
    if (helix) {
        len = AskNumber("Overall length", FmtDbl(4 * r / c.ViewScale), AnyTyped("Overall length"));
        // Dividing by ViewScale turns the picture radius into a model length. A helix shorter than
        // a tenth of its radius is not drawn, which also covers Cancel.
        if (r / c.ViewScale / 10 > len) return 0;
        turns =
            AskCount("Nr of turns", std::to_string(static_cast<long>(std::floor(2 * len * c.ViewScale / r))));
        if (turns < 1) return 0;
    }
    const int first = WirCnt;
    VecXYZ prev;
    // The first turn starts at k = 0 just to set prev. Later turns start at 1, because their point
    // 0 is the last point of the turn before and would give a wire of no length.
    for (int t = 1; t <= turns; ++t)
        for (int k = t > 1 ? 1 : 0; k <= n; ++k) {
            const double a = 2 * kPi * k / n;
            // The rise is even over all sections. With 2 turns of 16 and a length of 8, section 8
            // of turn 2 lies at 8 * 24 / 32 = 6.
            const double lift = len * ((t - 1.0) * n + k) / (static_cast<double>(turns) * n);
            const VecXYZ pt = PlanePoint(c, xs + r * std::sin(a), ys + r * std::cos(a), lift);
            if (k > 0 && !AddWires(c, prev, pt, 1, radius)) return WirCnt - first;
            prev = pt;
        }
    return WirCnt - first;
}

// Draws spokes from the centre and np rings around it, and returns the number of wires added. 16
// radials with 2 rings give 32 spoke wires and 32 ring wires.
int RadialShape(CadCore& c, double xs, double ys, double r, double radius) {
    const int nr = AskCount("Number of radials", "16");
    if (nr < 2) return 0;
    const int np = AskCount("Number of perimeter wires", "1");
    if (np < 0) return 0;
    const int first = WirCnt;
    const auto at = [&](double rho, double a) {
        return PlanePoint(c, xs + rho * std::sin(a), ys + rho * std::cos(a));
    };
    for (int i = 1; i <= nr; ++i) {
        const double a = 2 * kPi * i / nr;
        VecXYZ prev = PlanePoint(c, xs, ys);
        // A spoke is cut where a ring crosses it, so that both have wire ends there. Without rings
        // it is one wire of full length, and the test for np == 0 avoids dividing by it.
        for (int k = 1; k <= std::max(1, np); ++k) {
            const VecXYZ pt = at(np == 0 ? r : r * k / np, a);
            if (!AddWires(c, prev, pt, 1, radius)) return WirCnt - first;
            prev = pt;
        }
    }
    for (int k = 1; k <= np; ++k) {
        const double rho = r * k / np;
        // Angle 0 lies along picture y, so this is the ring's starting point. The rings step
        // through the same angles as the spokes.
        VecXYZ prev = PlanePoint(c, xs, ys + rho);
        for (int j = 1; j <= nr; ++j) {
            const VecXYZ pt = at(rho, 2 * kPi * j / nr);
            if (!AddWires(c, prev, pt, 1, radius)) return WirCnt - first;
            prev = pt;
        }
    }
    return WirCnt - first;
}

}  // namespace

// Draws the shape dragged from (xs, ys) to (xe, ye) and returns the number of wires added. 1 is a
// rectangle, 2 a grid, 3 a circle, 4 a helix and 5 radials; boxes use the two points as corners,
// round shapes as centre and rim.
int DrawShape(CadCore& c, int shape, double xs, double ys, double xe, double ye, double answered) {
    // Must be read before wires are added, since it decides where the radius comes from.
    const bool emptyModel = WirCnt == 0;
    c.CreateShape = 0;
    if (WirCnt >= WirCap) return 0;
    c.SetCon(0, 0);
    // The first new wire will get this row. If nothing is added, the current wire is set to 0
    // further down.
    c.CurWire = WirCnt + 1;
    const double r = Hypot(xe - xs, ye - ys);
    // A shape drawn smaller than a pick tolerance has no size to divide.
    const bool box = shape <= 2;
    // A box is tested on both sides, because a long flat drag would still leave one side with
    // almost no length.
    const bool tooSmall = box ? std::abs(xe - xs) < 3 || std::abs(ye - ys) < 3 : r < 3;
    // Round shapes take the last wire's radius; in an empty model there is
    // none, so the radius answered for the first element serves.
    const double radius = emptyModel ? answered : 0;
    int added = 0;
    if (!tooSmall) {
        switch (shape) {
            case 1:
            case 2:
                added = RectShape(c, shape == 2, xs, ys, xe, ye);
                break;
            case 3:
            case 4:
                added = CircleShape(c, shape == 4, xs, ys, r, radius);
                break;
            case 5:
                added = RadialShape(c, xs, ys, r, radius);
                break;
            default:
                break;
        }
    }
    if (added == 0) c.CurWire = 0;
    c.SelCount = added;
    return added;
}

// Fills a source row with starting values, or returns false with a message when the row is beyond
// the limit or the table. SrcCnt is not changed here. Rows count from 1, so a row equal to the
// vector's size is already outside.
bool NewSource(int row) {
    if (row > MaxSources || row >= static_cast<int>(SrcTab.Tag.size())) {
        MaxExceeded(MaxSources, "EX-sources", "EX cards");
        return false;
    }
    SrcTab.Type[row] = 0;
    SrcTab.Tag[row] = 0;
    SrcTab.Seg[row] = 0;
    SrcTab.VRe[row] = 1;
    SrcTab.VIm[row] = 0;
    return true;
}

// Fills a load row that starts on segment 1 of tag 1; LdCnt is not changed. Here the capacity
// itself is still a valid row, unlike the vector sizes tested in NewSource and NewLine.
bool NewLoad(int row) {
    if (row > MaxLoads || row > LoadTab.capacity()) {
        MaxExceeded(MaxLoads, "loading cards", "LD cards");
        return false;
    }
    LoadTab.Type[row] = 1;
    LoadTab.Tag[row] = 1;
    LoadTab.Seg1[row] = LoadTab.Seg2[row] = 1;
    LoadTab.V1[row] = 10000;
    LoadTab.V2[row] = LoadTab.V3[row] = 0;
    return true;
}

// Fills a line row with both ends on the same tag and segment, so the far end is still to be
// placed. TlCnt is not changed, and z0 is rounded to a 16-bit whole number.
bool NewLine(int row, int tag, int seg, double z0) {
    if (row > MaxTrLines || row >= static_cast<int>(TlTab.Tag1.size())) {
        MaxExceeded(MaxTrLines, "Trans-lines", "TL cards");
        return false;
    }
    TlTab.Z0[row] = Whole(z0);
    TlTab.Tag1[row] = TlTab.Tag2[row] = tag;
    TlTab.Seg1[row] = TlTab.Seg2[row] = seg;
    TlTab.Len[row] = 0;
    TlTab.Shunt[row] = {0, 0, 0};
    return true;
}

// ---- wire clipboard and wire operations ----

namespace {

// Copies a wire's data but not Orig, which callers set themselves where a row is new.
void CopyRow(const WireTable& a, int from, WireTable& b, int to) {
    b.Tag[to] = a.Tag[from];
    b.Segs[to] = a.Segs[from];
    b.X1[to] = a.X1[from];
    b.Y1[to] = a.Y1[from];
    b.Z1[to] = a.Z1[from];
    b.X2[to] = a.X2[from];
    b.Y2[to] = a.Y2[from];
    b.Z2[to] = a.Z2[from];
    b.Rad[to] = a.Rad[from];
}

}  // namespace

void WirCop(int from, int to) { CopyRow(WireTab, from, WireTab, to); }

// Copies the selected wires to the clipboard and returns false, leaving the clipboard as it was,
// when nothing is selected or there is no room.
bool CopyWires(CadCore& c) {
    if (c.CurWire == 0) return false;
    c.ResizeSel();
    int marked = 0;
    for (int i = 1; i <= WirCnt; ++i) marked += c.WireSel[i] == 3;
    if (marked == 0) return false;
    // Live wires and clipboard share the table, so together they must fit or the copies would
    // overwrite wires in use.
    if (marked + WirCnt > WirCap) {
        MaxExceeded(WirCap, "segments", "Segments");
        return false;
    }
    c.ClipCount = marked;
    // A plain copy has no rows to go back to, so UndoDelete will append these wires instead.
    c.CutRows.clear();
    int k = 0;
    // The copies fill the table's last rows in order: with WirCap 1000 and 3 wires marked, they go
    // to rows 998, 999 and 1000.
    for (int i = 1; i <= WirCnt; ++i)
        if (c.WireSel[i] == 3) WirCop(i, WirCap - marked + ++k);
    return true;
}

// Moves the selected wires to the clipboard and closes the gaps. CutRows gets their row numbers in
// rising order, which UndoDelete relies on when it merges them back.
bool CutWires(CadCore& c) {
    // Only what the clipboard holds is removed, so Undo delete brings back
    // every wire that went.
    if (!CopyWires(c)) return false;
    for (int i = 1; i <= WirCnt; ++i)
        if (c.WireSel[i] == 3) c.CutRows.push_back(i);
    const WireRun before = TableRun();
    WireRun after;
    int kept = 0;
    for (int i = 1; i <= WirCnt; ++i) {
        if (c.WireSel[i] == 3) continue;
        // The entry keeps its old row as key although the wire moves down, which is how
        // FollowWires recognises it.
        after.push_back(before[static_cast<std::size_t>(i - 1)]);
        ++kept;
        // Rows move down in rising order and kept is never above i, so no row is overwritten
        // before it has been read.
        if (kept != i) {
            WirCop(i, kept);
            c.WireSel[kept] = c.WireSel[i];
        }
    }
    WirCnt = kept;
    // The references on the wires that stay keep their segment there,
    // numbered anew over the tag's wires (the structure's for tag 0); those
    // on the wires that went keep their number, which the save names.
    FollowWires(before, after, false);
    // After a single wire is cut, the one before it becomes current; after several, none does.
    c.CurWire = c.ClipCount > 1 ? 0 : std::max(0, c.CurWire - 1);
    c.SetCon(0, 0);
    if (c.CurWire > 0) c.WireSel[c.CurWire] = 3;
    DeckDirty = -1;
    return true;
}

namespace {

// Appends the clipboard wires with their tags (as many as fit).
int AppendClip(CadCore& c) {
    if (c.ClipCount == 0) return 0;
    // The rows appended may reach the clipboard rows: take them first.
    const int first = WirCap - c.ClipCount + 1;
    // Where the whole clipboard does not fit, its first wires are taken and the rest left out.
    const int room = std::min(c.ClipCount, WirCap - WirCnt);
    WireTable saved;
    saved.resize(room);
    for (int j = 1; j <= room; ++j) CopyRow(WireTab, first + j - 1, saved, j);
    for (int j = 1; j <= room; ++j) {
        CopyRow(saved, j, WireTab, ++WirCnt);
        WireTab.Orig[WirCnt] = WirCnt;
    }
    c.SetCon(0, 0);
    if (c.ClipCount == 1) c.CurWire = WirCnt;
    return room;
}

}  // namespace

// Puts cut wires back in their old rows. That needs CutRows to match the clipboard, the last of
// those rows to lie within the new total, and the restored table to end below the clipboard rows.
// Otherwise the wires are appended at the end.
int UndoDelete(CadCore& c) {
    const int n = c.ClipCount, total = WirCnt + n;
    if (n == 0 || c.CutRows.size() != static_cast<std::size_t>(n) || total > WirCap - n ||
        c.CutRows.back() > total)
        return AppendClip(c);
    // The wires cut go back to their rows, the others close up around
    // them; every card follows its wire, so the antenna is as it was.
    const WireRun before = TableRun();
    WireRun after;
    WireTable rows;
    rows.resize(total);
    // Merges two ordered lists. After rows 2 and 4 of 5 were cut, rows 1 to 5 come from kept 1,
    // clipboard 1, kept 2, clipboard 2 and kept 3.
    for (int r = 1, kept = 1, j = 0; r <= total; ++r) {
        const bool back = j < n && c.CutRows[static_cast<std::size_t>(j)] == r;
        const int from = back ? WirCap - n + 1 + j++ : kept++;
        CopyRow(WireTab, from, rows, r);
        // A kept wire has its present row as key and so matches before. A restored one gets -1, -2
        // and so on, which match no row there; j has already been raised at this point.
        after.push_back({rows.Tag[r], rows.Segs[r], {back ? -j : from}});
    }
    // The merge was built in a separate table because wires move to higher rows, and writing in
    // place would overwrite some not yet read.
    for (int r = 1; r <= total; ++r) {
        CopyRow(rows, r, WireTab, r);
        WireTab.Orig[r] = r;
    }
    WirCnt = total;
    FollowWires(before, after, false);
    c.ResizeSel();
    c.SetCon(0, 0);
    if (n == 1) c.CurWire = c.CutRows.front();
    // With the rows forgotten, a second undo appends the clipboard wires instead of inserting them
    // again.
    c.CutRows.clear();
    DeckDirty = -1;
    return n;
}

// Appends the clipboard wires, gives each a fresh tag so that it shares none with its source,
// selects them and moves them into view. The result is the number that fitted.
int PasteWires(CadCore& c) {
    if (c.ClipCount == 0) return 0;
    const int a = WirCnt;
    const int n = AppendClip(c);
    if (n == 0) return 0;
    for (int i = a + 1; i <= WirCnt; ++i) {
        WireTab.Tag[i] = ++c.MaxTag;
        ++c.SelCount;
        c.WireSel[i] = 3;
    }
    c.CurWire = a + 1;
    double sx = 0, sy = 0;
    // The first pasted wire's end 1 is projected and turned back into a model point, so both
    // points of the move come from ScrToMod and the shift stays within the view plane.
    c.Project(WirEnd(c.CurWire, 1), sx, sy);
    const VecXYZ from = c.ScrToMod(sx, sy), to = c.ScrToMod(-0.73 * c.PicHalf, 0.73 * c.PicHalf);
    c.MoveSel(from, to, false, true);
    DeckDirty = -1;
    return n;
}

void ReverseWire(CadCore& c) {
    const int w = c.CurWire;
    if (w < 1 || w > WirCnt) return;
    // Kept aside because the next line overwrites end 1.
    const VecXYZ e1 = WirEnd(w, 1);
    CadCore::SetEnd(WirEnd(w, 2), w, 1);
    CadCore::SetEnd(e1, w, 2);
    DeckDirty = -1;
}

namespace {

// Numbers the references anew after wire w, of segs segments and the first
// of its tag or not (first), was cut into n pieces (rows w..w+n-1): a
// segment or position on w goes to the piece and place there where it lay
// along w, every other reference follows its wire.
void FollowSplit(const WireRun& before, int w, int segs, bool first, int n) {
    // Rows below w keep their number as key, rows above the pieces get the number they had, and
    // the pieces get negative keys that match no old wire. With w = 3 and n = 2, rows 1 to 5 get
    // 1, 2, -1, -2 and 4.
    WireRun after = TableRun();
    for (int d = 1; d <= WirCnt; ++d)
        after[static_cast<std::size_t>(d - 1)].key = {d < w ? d : d >= w + n ? d - n + 1 : -(d - w + 1)};
    const int tagWas = before[static_cast<std::size_t>(w - 1)].tag;
    // The piece a place along w (0..1) lies on, and the place along it.
    const auto piece = [&](double along, double& on) {
        // With 3 pieces, a place at 0.5 gives 1.5: piece 1, counted from 0, and halfway along it.
        // The clamp keeps the far end, 1.0, on the last piece.
        const int k = std::clamp(static_cast<int>(std::floor(along * n)), 0, n - 1);
        on = std::clamp(along * n - k, 0.0, 1.0);
        return k;
    };
    FollowWires(before, after, false, [&](int& tag, int& seg) {
        double on = 0;
        if (seg >= 1) {
            const SegPlace p = PlaceAmong(before, tag, seg);
            // Returning false hands a reference that is not on the cut wire back to FollowWires
            // for the usual treatment.
            if (p.row != w - 1 || p.seg > segs) return false;
            // The segment's middle decides. On a 10-segment wire cut into 2 pieces of 6, segment 7
            // lies at 0.65, which is 0.3 along the second piece and becomes its segment 2.
            const int k = piece((p.seg - 0.5) / segs, on);
            const int pieceSegs = WireTab.Segs[w + k];
            // A reference with tag 0 counts over the whole structure, so it keeps that tag and
            // gets its number over all wires.
            tag = tag == 0 ? 0 : WireTab.Tag[w + k];
            const int j = std::clamp(static_cast<int>(on * pieceSegs) + 1, 1, pieceSegs);
            seg = static_cast<int>(std::min<long long>(NumberAmong(after, w - 1 + k, j, tag), kMaxShort));
            return true;
        }
        // A position names a place on the first wire of its tag.
        if (seg == 0 || tag != tagWas || !first) return false;
        // Codes from -1 to -10001 stand for places from 0 to 1. -7501 is 0.75; cut in 2, that is
        // the middle of the second piece, stored as -5001.
        const int k = piece((-seg - 1) / 10000.0, on);
        tag = WireTab.Tag[w + k];
        seg = -static_cast<int>(std::lround(on * 10000)) - 1;
        return true;
    });
}

}  // namespace

// Cuts the current wire into n equal pieces in neighbouring rows. The first keeps the row and tag,
// and the others get new tags.
void SplitWire(CadCore& c) {
    const int w = c.CurWire;
    if (w < 1 || w > WirCnt) return;
    const int n = AskCount("Number of new wires", std::to_string(std::max(2, c.SplitLast)));
    c.SplitLast = n;
    if (n < 2) return;
    if (WirCap < n + WirCnt) {
        MaxExceeded(WirCap, "segments", "segments");
        return;
    }
    // The run, the segment count and whether w is first of its tag describe the uncut wire, so
    // they are read before rows are shifted or overwritten.
    const WireRun before = TableRun();
    const int segs = WireTab.Segs[w];
    const bool first = TagRow(WireTab.Tag[w]) == w;
    c.ResizeSel();
    // Runs from the top down, so a row is moved away before another is written over it.
    for (int i = WirCnt; i >= w + 1; --i) {
        WirCop(i, i + n - 1);
        c.WireSel[i + n - 1] = c.WireSel[i];
    }
    WirCnt += n - 1;
    const VecXYZ p1 = WirEnd(w, 1), p2 = WirEnd(w, 2), d = VecSub(p2, p1);
    // The share of the old segments plus one, rounded: 10 segments in 3 pieces give 4.33 and so 4
    // each.
    const int m = Whole(static_cast<double>(WireTab.Segs[w]) / n + 1);
    for (int k = 1; k <= n; ++k) {
        const int t = w + k - 1;
        const VecXYZ q = VecAdd(p1, VecScl(static_cast<double>(k) / n, d));
        if (k == n) {
            // The last piece gets the stored end point itself rather than a computed one, so it
            // still meets the wires connected there.
            CadCore::SetEnd(p2, t, 2);
        } else {
            CadCore::SetEnd(q, t, 2);
            CadCore::SetEnd(q, t + 1, 1);
        }
        WireTab.Segs[t] = m;
        if (k > 1) {
            WireTab.Tag[t] = c.MaxTag + k - 1;
            WireTab.Rad[t] = WireTab.Rad[w];
            WireTab.Orig[t] = t;
            c.WireSel[t] = 0;
        }
    }
    // Must follow the loop, since it reads the new tags and segment counts of the pieces.
    FollowSplit(before, w, segs, first, n);
    if (SrcCnt + LdCnt + TlCnt > 0) platform::MsgBox("Please check your source,load or Tr-line positions");
    DeckDirty = -1;
}

// Numbers the wire tags consecutively from a start asked from the user and takes the references
// along. Where several wires shared a tag, a reference goes with the first of them.
void ResequenceTags() {
    // The last wire's tag must stay a 16-bit number.
    const TypedRange start{"Start with tag?", 1, kMaxShort + 1.0 - WirCnt, false, true};
    const int a = std::max(1, static_cast<int>(AskNumber("Start with tag?", "1", start)));
    // Entries already renumbered are remembered apart, so an old tag equal
    // to an earlier wire's new tag is not taken twice. A load on the whole
    // structure keeps its negated tag, as in retagging a single wire.
    std::vector<char> src(SrcCnt + 1), load(LdCnt + 1), end1(TlCnt + 1), end2(TlCnt + 1);
    std::vector<char> net1(NtCpCnt + 1), net2(NtCpCnt + 1);
    const auto carry = [](std::vector<int>& tags, std::vector<char>& done, int count, int from, int to) {
        // With tags 2 and 1 renumbered from 1, a reference to 2 becomes 1 at the first wire;
        // without the mark, the second wire would turn it into 2.
        for (int k = 1; k <= count; ++k)
            if (!done[k] && tags[k] == from) {
                tags[k] = to;
                done[k] = 1;
            }
    };
    for (int i = 1; i <= WirCnt; ++i) {
        const int b = WireTab.Tag[i], t = a + i - 1;
        carry(SrcTab.Tag, src, SrcCnt, b, t);
        carry(LoadTab.Tag, load, LdCnt, b, t);
        carry(TlTab.Tag1, end1, TlCnt, b, t);
        carry(TlTab.Tag2, end2, TlCnt, b, t);
        carry(NtCpTab.Tag1, net1, NtCpCnt, b, t);
        carry(NtCpTab.Tag2, net2, NtCpCnt, b, t);
        WireTab.Tag[i] = t;
    }
    DeckDirty = -1;
}

// ---- rotate, move and rescale ----

int RotMoveWires(CadCore& c, const RotMove& m, int first, int last) {
    c.ResizeSel();
    // Fixed at the start, so that copies made along the way are not copied themselves.
    const int w0 = WirCnt;
    int top = 0;
    for (int i = 1; i <= WirCnt; ++i) top = std::max(top, WireTab.Tag[i]);
    int handled = 0;
    // A count of 0 gives one pass that changes the wires in place. Otherwise pass k makes a copy
    // turned and moved k times as far: a dx of 1 with count 3 puts copies at 1, 2 and 3.
    for (int k = 1; k <= std::max(1, m.count); ++k)
        for (int i = 1; i <= w0; ++i) {
            // A first row above 0 selects the rows first to last; otherwise the marked wires are
            // taken.
            const bool selected = first > 0 ? first <= i && i <= last : c.WireSel[i] == 3;
            if (!selected) continue;
            if (m.count > 0 && WirCnt >= WirCap) return handled;
            int t = i, increment = 0;
            if (m.count > 0) {
                t = WirCnt + 1;
                // Starting above the highest tag in use, this is the difference between the copy's
                // new tag and the tag of the wire it comes from.
                increment = ++top - WireTab.Tag[i];
            }
            RotWire(true, i, t, k * m.ax, k * m.ay, k * m.az, increment);
            // Works on row t, which RotWire has filled, so the turn comes before the move.
            SetPoint(true, t, k * m.dx, k * m.dy, k * m.dz);
            if (m.count > 0) {
                ++WirCnt;
                // The marks must grow with WirCnt before the copy's mark is written. The copies
                // stay unselected.
                c.ResizeSel();
                c.WireSel[t] = 0;
            }
            ++handled;
        }
    DeckDirty = -1;
    return handled;
}

// Multiplies the ends and radius of the selected wires by f, so they grow or shrink about the
// origin. A factor of 0 would collapse them and is taken as 1.
void RescaleWires(const CadCore& c, double f) {
    if (f == 0) f = 1;
    WireTable& w = WireTab;
    // The core is const here, so its marks cannot be resized first; rows beyond them are passed
    // over.
    for (int i = 1; i <= WirCnt && i < static_cast<int>(c.WireSel.size()); ++i) {
        if (c.WireSel[i] != 3) continue;
        for (auto* v : {&w.X1, &w.Y1, &w.Z1, &w.X2, &w.Y2, &w.Z2, &w.Rad}) (*v)[i] *= f;
    }
    DeckDirty = -1;
}

// ---- wire-data grid text ----

GridRow GrdRowOf(int d) {
    // Columns are the row number, tag, segments, six coordinates in the user's length unit and the
    // radius; GrdWrite reads them back from the same places.
    const WireTable& w = WireTab;
    GridRow row;
    row[0] = std::to_string(d);
    row[1] = std::to_string(w.Tag[d]);
    row[2] = std::to_string(w.Segs[d]);
    const double v[] = {w.X1[d], w.Y1[d], w.Z1[d], w.X2[d], w.Y2[d], w.Z2[d]};
    for (int i = 0; i < 6; ++i) row[3 + i] = FmtNum(FromMtr(v[i]), 6);
    row[9] = RadText(w.Rad[d]);
    return row;
}

// Column 0, the row number, is left alone. A line with fewer fields leaves the remaining cells as
// they were.
void GrdPutRow(GridRow& row, const std::string& line) {
    for (int col = 1; col < kGridCols; ++col) {
        const std::string field = GetFld(line, -col, "");
        if (Missing(field)) return;
        row[col] = field;
    }
}

std::vector<std::string> PasteLines(const std::string& text) {
    std::vector<std::string> lines;
    for (int i = 1; i <= kMaxClipLines; ++i) {
        std::string line = GetFld(text, -i, "\r");
        if (Missing(line)) break;
        // Splitting at the carriage return leaves the line feed at the front of the next piece, so
        // it is dropped from the second piece on: "a\r\nb" gives "a" and "b".
        if (i > 1 && !line.empty()) line.erase(0, 1);
        lines.push_back(line);
    }
    return lines;
}

int GrdWrite(const std::vector<GridRow>& rows, const std::vector<GridKept>& kept,
             const std::vector<int>& wires) {
    WireTable& w = WireTab;
    // Taken first, because the rows below are written over the same table.
    const WireRun before = TableRun();
    WireRun after;
    int n = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const GridRow& row = rows[k];
        const auto cell = [&](int col, double typed) {
            // A kept value wins over the cell's text, which has been through formatting and a unit
            // change and might not give the same number back.
            return k < kept.size() && kept[k][col] ? *kept[k][col] : typed;
        };
        // A row never typed in (or the empty line a pasted text ends with)
        // is passed over; the wires below it still count.
        if (row[1].empty()) continue;
        if (n >= WirCap) break;
        const int r = ++n;
        // Written to the next free row, so skipped grid rows leave no gaps in the table.
        w.Tag[r] = Whole(Val(row[1]));
        w.Segs[r] = std::max(1, Whole(Val(row[2])));
        double* ends[] = {&w.X1[r], &w.Y1[r], &w.Z1[r], &w.X2[r], &w.Y2[r], &w.Z2[r]};
        for (int i = 0; i < 6; ++i) *ends[i] = cell(3 + i, ToMtr(Val(row[3 + i])));
        w.Rad[r] = cell(9, RadIn(row[9]));
        if (r > WirCnt) w.Orig[r] = r;
        const int wire = k < wires.size() ? wires[k] : 0;
        // The key is the old row this grid row came from. A row without one gets a negative key of
        // its own, -1 for the first grid row, so it is taken as a new wire.
        after.push_back({w.Tag[r], w.Segs[r], {wire > 0 ? wire : -1 - static_cast<long long>(k)}});
    }
    WirCnt = n;
    // Without a list of old rows there is nothing to pair the wires by, so the references keep
    // their numbers.
    if (!wires.empty()) FollowWires(before, after, false);
    return n;
}
