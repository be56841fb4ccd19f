/*
 * Builds the wires and transmission lines of a stub or section behind the model's own rows, or
 * flags a network, and then posts Generate. UseStub makes all its checks first, drops an earlier
 * block, and then fills both tables from the top row downward through AddStubWire, InsWire and
 * CreTL. Each helper steps the shared row index down before it writes, so the next wire can hang
 * on the one just made. The feed wire comes last and therefore has the lowest row, which
 * ReservedTagInUse relies on to recognise a block.
 */
#include "tools/matching/lib/HandOver.h"

#include <cmath>

#include "model/GeoCards.h"
#include "model/SegRef.h"
#include "model/Tables.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Services.h"
#include "shell/lib/Units.h"

using namespace Vector;

namespace {

constexpr int kGenerate = 118;

bool IsStubTag(int tag) { return tag == kFeedTag || (tag >= kSeriesEndTag && tag <= kLine1Tag); }

double LowerEnd(int row) { return MinD(WireTab.Z1[row], WireTab.Z2[row]); }

// Clears connections, flags and currents as well, because the row may still hold values of an
// earlier element or run.
void SetRow(int row, const VecXYZ& a, const VecXYZ& b, int tag, double rad) {
    WireTab.X1[row] = a.x;
    WireTab.Y1[row] = a.y;
    WireTab.Z1[row] = a.z;
    WireTab.X2[row] = b.x;
    WireTab.Y2[row] = b.y;
    WireTab.Z2[row] = b.z;
    WireTab.Tag[row] = tag;
    WireTab.Segs[row] = 1;
    WireTab.Rad[row] = rad;
    WireTab.Orig[row] = row;
    WireTab.Con1[row] = WireTab.Con2[row] = 0;
    WireTab.Flags[row] = 0;
    WireTab.CurMag[row] = WireTab.CurPha[row] = 0;
}

// A horizontal direction perpendicular to u, on the side of dir when one
// is given.
VecXYZ Sideways(const VecXYZ& u, const VecXYZ& dir) {
    VecXYZ side = UnitCross(u, MakVec(0, 0, 1));
    // A vertical wire has no cross product with the z axis; any horizontal direction is
    // perpendicular to it, so x is taken.
    if (VecLen(side) == 0) side = MakVec(1, 0, 0);
    return VecDot(side, dir) < 0 ? VecScl(-1, side) : side;
}

bool Refuse(const std::string& text, int icon = platform::MbExclamation) {
    MsgOut(text, icon);
    return false;
}

// The checks every hand-over of an element makes on the model first.
bool SourceAndTagsFit() {
    // Without a source there is no feed segment to put the element on.
    if (SrcCnt < 1 || SrcTab.Type[1] != 0) return Refuse("First source must be V-src (EX-type 0)");
    if (SrcCnt > 1) return Refuse("Only one V-source allowed when matching");
    if (const int tag = ReservedTagInUse()) {
        return Refuse("Tag " + std::to_string(tag) +
                      " is reserved for matching elements; give that wire of the model another tag first.");
    }
    return true;
}

}  // namespace

// Copies one segment, not the whole wire: on a 10 m wire of 5 segments, segment 3 starts 4 m from
// end 1 and the new wire is 2 m long.
VecXYZ AddStubWire(int& index, int tag, int seg, int newTag, double offset, VecXYZ dir) {
    const SegPlace at = ShownSeg(tag, seg);
    const int w = at.row;
    const VecXYZ v = WirDir(w);
    const int segs = std::max(1, WireTab.Segs[w]);
    const VecXYZ s = VecAdd(WirEnd(w, 1), VecScl(static_cast<double>(at.seg - 1) / segs, v));
    const double len = VecLen(v);
    // Leaves index as it was, which is how InsWire notices that nothing was written.
    if (len == 0) return {};
    const VecXYZ u = VecScl(1 / len, v);
    const bool given = VecLen(dir) != 0;
    VecXYZ h = dir;
    if (!given) {
        h = MakVec(0, 0, 1);
        // Close to vertical, the cross product with z would vanish or be ill-defined, so the x
        // axis serves as reference.
        if (u.z != 0 && std::abs(u.x / u.z) < 0.1 && std::abs(u.y / u.z) < 0.1) h = MakVec(-1, 0, 0);
        h = UnitCross(u, h);
    }
    // For a wire along +x, h is (0, -1, 0) and e becomes (0, 0, -1): straight down.
    VecXYZ e = UnitCross(u, h);
    VecXYZ o = VecScl(offset, e);
    if (given) o.z = -std::abs(o.z);
    const VecXYZ step = VecScl(1.0 / segs, v);
    // Over a ground a wire below z = 0 would be refused by the engine; the
    // line cards carry the electrical lengths, so sideways serves as well.
    if (GndType >= 0 && MinD(s.z + o.z, s.z + o.z + step.z) < 0) {
        e = Sideways(u, dir);
        o = VecScl(offset, e);
    }
    --index;
    const VecXYZ a = VecAdd(s, o);
    SetRow(index, a, VecAdd(a, step), newTag, WireTab.Rad[w]);
    return e;
}

// The wire tagged tag must be the row at index, since its ends are read from the row just above
// the copy.
void InsWire(int& index, int tag, int seg, int newTag, double offset) {
    const int before = index;
    AddStubWire(index, tag, seg, newTag, offset);
    if (index == before) return;
    const int r = index;
    SetRow(r - 1, WirEnd(r, 1), WirEnd(r + 1, 1), newTag - 1, WireTab.Rad[r]);
    SetRow(r - 2, WirEnd(r, 2), WirEnd(r + 1, 2), newTag - 2, WireTab.Rad[r - 1]);
    index = r - 2;
}

// len is the electrical length, so the caller has already divided by the velocity factor. The
// short is a huge shunt value at end 2.
void CreTL(int& index, int tag1, int seg1, int tag2, double len, int z0, bool isShort) {
    --index;
    TlTab.Tag1[index] = tag1;
    TlTab.Seg1[index] = seg1;
    TlTab.Tag2[index] = tag2;
    TlTab.Seg2[index] = 1;
    TlTab.Z0[index] = z0;
    TlTab.Len[index] = len;
    TlTab.Shunt[index][1] = 0;
    TlTab.Shunt[index][2] = isShort ? 1e99 : 0;
}

int ReservedTagInUse() {
    // An element handed over before (or run before) sits at the end of the
    // table: a network's source wire last, a stub block from its 989 row on.
    int last = WirCnt;
    if (last >= 1 && WireTab.Tag[last] == kNetFeedTag) --last;
    int first = 1;
    while (first <= last && WireTab.Tag[first] != kFeedTag) ++first;
    bool block = first <= last;
    // One foreign tag after the 989 row means this is no block, and then the model's rows are
    // checked to the end. With 989 in row 10 of 12 and only stub tags after it, rows 1 to 9 are
    // checked.
    for (int row = first; block && row <= last; ++row) block = IsStubTag(WireTab.Tag[row]);
    if (block) last = first - 1;
    for (int row = 1; row <= last; ++row) {
        const int tag = WireTab.Tag[row];
        if (IsStubTag(tag) || tag == kNetFeedTag) return tag;
    }
    return 0;
}

bool UseNetwork(int kind) {
    // Kind 0 posts Generate without touching MatchPend.
    if (kind > 0) {
        if (!SourceAndTagsFit()) return false;
        MatchPend = 2;
    }
    PostCmd(kGenerate);
    return true;
}

bool UseStub(const StubChoice& c) {
    if (c.ab <= 0) {
        PostCmd(kGenerate);
        return true;
    }
    const int nW = c.kind == kSeriesStub ? 6 : 3;
    if (GetFld(c.texts.l1a, -101, " ") == "None") return Refuse("No solution possible");
    if (!SourceAndTagsFit()) return false;
    // The line table takes whole ohms; 0.4 ohm rounds to 0 and is refused below.
    const int zl = static_cast<int>(std::nearbyint(c.z0Line));
    const int zt = static_cast<int>(std::nearbyint(c.z0Match));
    const int zs = static_cast<int>(std::nearbyint(c.zsrc));
    if (zl <= 0 || zt <= 0 || zs <= 0) return Refuse("Line impedances must be above 0 ohm");
    // Written as a negation so that NaN is refused too.
    if (!(c.vfLine > 0) || !(c.vfMatch > 0)) return Refuse("Velocity factors must be above 0");
    if (TlCnt > MaxTrLines - 3) {
        MaxExceeded(MaxTrLines, "Trans-lines", "TL cards");
        return false;
    }
    if (WirCnt > WirCap - nW) {
        MaxExceeded(WirCap, "segments", "segments");
        return false;
    }
    if (c.kind == kSection && std::abs(c.z0Line - c.zsrc) > 1)
        return Refuse("Z0 feedline does not match specified Z0 (rig/feed)", 0);
    // Choice 4 is B and short, so it reads l1b and l2bs; choice 1 reads l1a and l2ao.
    const bool isB = c.ab % 2 == 0, isShort = c.ab > 2;
    const double l1 = ToMtr(Val(isB ? c.texts.l1b : c.texts.l1a));
    const double l2 =
        ToMtr(Val(isShort ? (isB ? c.texts.l2bs : c.texts.l2as) : (isB ? c.texts.l2bo : c.texts.l2ao)));
    // A line of no length joins two wires in one place: the engine computes
    // no number for it.
    if (!(l1 > 0 && l2 > 0 && std::isfinite(l1) && std::isfinite(l2)))
        return Refuse(std::string("Line and stub lengths must be above 0") +
                      (l1 == 0 || l2 == 0 ? ": a line of length 0 joins its two wires in one place, which the "
                                            "engine cannot compute."
                                          : ""));
    // The last way out: no table has been changed up to here, so Cancel leaves the model as it
    // was.
    if (c.kind == kSeriesStub &&
        MsgOut(
            "Althoug dimensions are correct,\nSeries stub modeling does not\n(yet) produce usable results.",
            platform::MbOkCancel + platform::MbExclamation + platform::MbDefaultButton2) != platform::AnsOk)
        return false;

    // One block at a time: drop the earlier one and put the source back on
    // the feed segment its first line started from.
    const int old = TagIndex(kFeedTag);
    if (old < WirCnt) {
        WirCnt = old - 1;
        SrcTab.Tag[1] = TlTab.Tag1[MaxTrLines];
        SrcTab.Seg[1] = TlTab.Seg1[MaxTrLines];
    }
    // Old tags are cleared before the rows count as wires, or the lookups by tag below could find
    // a leftover instead of the new wire.
    for (int row = WirCnt + 1; row <= WirCnt + nW; ++row) WireTab.Tag[row] = 0;
    WirCnt += nW;
    // One past the last row, because the helpers step down before writing.
    int wireRow = WirCnt + 1, tlRow = MaxTrLines + 1;
    // 6.6 m of cable at velocity factor 0.66 is 10 m electrically.
    const double l1e = l1 / c.vfLine, l2e = l2 / c.vfMatch;

    const int srcTag = SrcTab.Tag[1], srcSeg = SrcTab.Seg[1];
    // Only the drawn distance is limited, to stay 2.5 m above z = 0; the card keeps the full
    // length. With the feed at 10 m and l1 = 12 m, d1 is 7.5 m; with the feed at 2 m it would be
    // negative, so l1 is used.
    double d1 = MinD(LowerEnd(ShownSeg(srcTag, srcSeg).row) - 2.5, l1);
    if (d1 <= 0) d1 = l1;
    const VecXYZ e1 = AddStubWire(wireRow, srcTag, srcSeg, kLine1Tag, d1);
    CreTL(tlRow, srcTag, srcSeg, kLine1Tag, l1e, zl, false);
    int next = kStubTag;
    if (c.kind == kSection) {
        double d2 = MinD(LowerEnd(TagIndex(kLine1Tag)) - 1.5, l2);
        if (d2 < 0) d2 = l2;
        AddStubWire(wireRow, kLine1Tag, 1, kStubTag, d2);
        CreTL(tlRow, kLine1Tag, 1, kStubTag, l2e, zt, false);
        TlTab.Shunt[MaxTrLines][2] = 1e-99;
        TlTab.Shunt[MaxTrLines - 1][1] = TlTab.Shunt[MaxTrLines - 1][2] = 1e-99;
    } else if (c.kind == kParallelStub) {
        AddStubWire(wireRow, kLine1Tag, 1, kStubTag, l2, e1);
        CreTL(tlRow, kLine1Tag, 1, kStubTag, l2e, zt, isShort);
        next = kLine1Tag;
    } else {
        // An offset equal to the wire's own length makes the loop a square; the stub then hangs on
        // its side 996.
        InsWire(wireRow, kLine1Tag, 1, kStubTag, WirLen(TagIndex(kLine1Tag)));
        AddStubWire(wireRow, kCross2Tag, 1, kSeriesEndTag, l2);
        CreTL(tlRow, kCross2Tag, 1, kSeriesEndTag, l2e, zt, isShort);
    }
    // This line has the source's impedance, so its length does not upset the match and the drawn
    // distance can serve as its length. From a wire at 4 m it is 3.5 m.
    double d3 = LowerEnd(TagIndex(next)) - 0.5;
    if (d3 < 0) d3 = MaxD(l1, l2) / 4;
    AddStubWire(wireRow, next, 1, kFeedTag, d3);
    CreTL(tlRow, next, 1, kFeedTag, d3, zs, false);
    if (c.kind == kSection) TlTab.Shunt[tlRow][1] = 1e-99;
    // Set only once every row is in place.
    MatchPend = 1;
    PostCmd(kGenerate);
    return true;
}
