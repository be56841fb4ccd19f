#include "views/geometry/GeoOverlay.h"

#include <algorithm>
#include <cmath>

#include "model/CurRange.h"
#include "model/SegRef.h"
#include "model/Tables.h"
#include "shell/lib/Cells.h"
#include "shell/lib/ChartMath.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"

using Vector::SegPnt;
using Vector::VecAdd;
using Vector::VecScl;
using Vector::VecSub;
using Vector::WirEnd;

namespace {

enum Slot { kExcitation = 3, kTrLines = 4, kSpotLoads = 5, kWireLoad = 6, kCurrents = 10 };

constexpr int kHiddenTag = 9800;         // the program's own wires
constexpr double kNearlyVertical = 0.1;  // |dx/dz| and |dy/dz| below it
constexpr double kSourceMark = 2;        // circle radius, MarkUnit
constexpr double kLoadMark = 1.5;        // half-size of a load square, MarkUnit
constexpr int kConductivity = 5;         // LD type of a wire-conductivity load

bool SegMode() { return OutLoaded != 0; }

bool ValidRow(int row) { return row >= 1 && row <= WireTab.capacity(); }

// P1 + t (P2 - P1) of a row.
VecXYZ OnRow(int row, double t) {
    const VecXYZ p1 = WirEnd(row, 1);
    return VecAdd(p1, VecScl(t, VecSub(WirEnd(row, 2), p1)));
}

}  // namespace

// ---- current display ----

void CurrentFrame(const VecXYZ& d, bool orient, VecXYZ& e1, VecXYZ& e2) {
    VecXYZ r{0, 0, -1};
    if (d.z != 0 && std::abs(d.x / d.z) < kNearlyVertical && std::abs(d.y / d.z) < kNearlyVertical)
        r = orient ? VecXYZ{0, -1, 0} : VecXYZ{-1, 0, 0};
    e1 = Vector::UnitCross(d, r);
    e2 = Vector::UnitCross(d, e1);
}

void CurrentBars::Row(int i) {
    const int mode = m_show.CurMode;
    const VecXYZ p1 = WirEnd(i, 1), p2 = WirEnd(i, 2);
    const VecXYZ dir = VecSub(p2, p1);
    const double len = Vector::VecLen(dir);
    if (len == 0) return;
    VecXYZ e1, e2;
    CurrentFrame(VecScl(1 / len, dir), m_show.Orient, e1, e2);

    const double phi = WireTab.CurPha[i] * DegToRad;
    double bar = mode == 2 ? (CurMax - CurMin) * m_show.CurScale
                           : ScalePos(0, CurMax, std::abs(WireTab.CurMag[i]), m_show.CurLogK) * CurMax *
                                 m_show.CurScale;
    if (mode == 4) bar *= std::cos(phi);
    if (mode == 5) bar *= std::sin(phi);
    // Phase modes turn the bar about the row by the current's phase.
    const double psi = mode == 2 || mode == 3 ? phi : 0;
    const VecXYZ b = VecAdd(VecScl(std::sin(psi), e1), VecScl(std::cos(psi), e2));
    const VecXYZ mid = VecScl(0.5, VecAdd(p1, p2));
    const VecXYZ tip = VecAdd(mid, VecScl(bar, b));
    const long colour = WinCol[kCurrents];

    if (m_show.Traditional || mode == 2 || mode == 3) m_list.DrawLin(mid, tip, colour);
    if (mode == 2 || m_show.Traditional) return;

    const bool same = i > 1 && WireTab.Orig[i - 1] == WireTab.Orig[i];
    const bool starts = !same;
    const bool ends = i == WirCnt || WireTab.Orig[i + 1] != WireTab.Orig[i];
    const bool second = m_prevStarted && same;
    const bool single = starts && ends;
    if (single) {
        m_step = dir;
        m_prevTip = tip;
    } else if (same) {
        m_step = VecSub(tip, m_prevTip);
        m_list.DrawLin(m_prevTip, tip, colour);
    }
    const VecXYZ half = VecScl(0.5, m_step);
    if (single || second) m_list.DrawLin(VecSub(m_prevTip, half), m_prevTip, colour);
    if (single || ends) m_list.DrawLin(tip, VecAdd(tip, half), colour);
    m_prevTip = tip;
    m_prevStarted = starts;
}

// ---- sources, lines and loads ----

namespace {

// The row a segment is drawn on in segment mode (a row per segment): the
// place's own, or past the tag's last the rows after it.
int SegRowOf(const SegPlace& p) { return std::min(p.row + p.seg - 1, WirCnt); }

void AddSources(GeoList& list, const GeoShow& show) {
    for (int i = 1; i <= SrcCnt; ++i) {
        const SegPlace p = ShownSeg(SrcTab.Tag[i], SrcTab.Seg[i]);
        int row = p.row;
        // Voltage sources of types 0 and 6 sit at the segment's middle,
        // the others at its start.
        const bool middle = SrcTab.Type[i] == 0 || SrcTab.Type[i] == 6;
        double s = middle ? p.seg - 0.5 : p.seg - 1;
        if (SegMode()) {
            row = MinI(WirCap, p.row + p.seg - 1);
            s = middle ? 0.5 : 0;
        }
        if (!ValidRow(row) || WireTab.Segs[row] == 0) continue;
        list.DrawCirc(SegPnt(row, s), kSourceMark * show.MarkUnit, WinCol[kExcitation], false);
    }
}

// End k (0 the segment's far end, 1 its near end) of segment seg of tag.
VecXYZ LineEnd(int tag, int seg, int k) {
    const SegPlace p = ShownSeg(tag, seg);
    if (!SegMode()) return SegPnt(p.row, p.seg - k);
    return WirEnd(SegRowOf(p), k == 0 ? 2 : 1);
}

void AddLines(GeoList& list) {
    for (int i = 1; i <= TlCnt; ++i) {
        const int tag1 = TlTab.Tag1[i], tag2 = TlTab.Tag2[i];
        if (tag1 <= 0 || tag1 >= kHiddenTag || tag2 >= kHiddenTag) continue;
        for (int k = 0; k <= 1; ++k) {
            const int j = TlTab.Z0[i] < 0 ? 1 - k : k;  // a crossed line's rungs cross
            list.DrawLin(LineEnd(tag1, TlTab.Seg1[i], k), LineEnd(tag2, TlTab.Seg2[i], j), WinCol[kTrLines]);
        }
    }
}

// Load i's mark on segment p.seg of row p.row.
void AddLoadSeg(GeoList& list, const GeoShow& show, int i, const SegPlace& p) {
    const int row = SegMode() ? SegRowOf(p) : p.row;
    if (!ValidRow(row)) return;
    const double n = std::max(WireTab.Segs[row], 1);
    // In segment mode a row is one segment.
    const double t0 = SegMode() ? 0 : (p.seg - 1) / n, t1 = SegMode() ? 1 : p.seg / n;
    if (LoadTab.Type[i] == kConductivity)
        list.DrawLin(OnRow(row, t0), OnRow(row, t1), WinCol[kWireLoad], 2);
    else
        list.DrawBox(OnRow(row, (t0 + t1) / 2), kLoadMark * show.MarkUnit, WinCol[kSpotLoads], true);
}

void AddLoads(GeoList& list, const GeoShow& show) {
    for (int i = 1; i <= LdCnt; ++i) {
        if (!(show.Loads || (LoadTab.Type[i] != kConductivity && LoadTab.Tag[i] > 0))) continue;
        EachLoadSeg(i, [&](const SegPlace& p) {
            AddLoadSeg(list, show, i, p);
            return true;
        });
    }
}

}  // namespace

void AddFeeds(GeoList& list, const GeoShow& show) {
    AddSources(list, show);
    AddLines(list);
    AddLoads(list, show);
}
