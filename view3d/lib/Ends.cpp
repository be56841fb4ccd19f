/*
 * Decides from the wire table's connections how the tube ends are closed, then estimates the
 * solids' vertices and indices to choose the quality level. WireEnds asks WirParal whether two
 * joined rows run on in line.
 */
#include "view3d/lib/Ends.h"

#include <algorithm>
#include <cmath>

#include "model/Tables.h"
#include "view3d/lib/Ctl3D.h"
#include "view3d/lib/Prims.h"
#include "view3d/lib/Scene.h"

EndClassTab EndClass;

namespace {

constexpr int kReservedTag = 9800;

// Room of one solid with 8 facets, as the budget rule counts it.
constexpr double kTubeVtx = 16, kTubeIdx = 48, kCapVtx = 9, kCapIdx = 24, kBallVtx = 26, kBallIdx = 144;

Vec3F RowDir(int row) {
    return Vec3Sub(D3DVec(WireTab.X2[row], WireTab.Y2[row], WireTab.Z2[row]),
                   D3DVec(WireTab.X1[row], WireTab.Y1[row], WireTab.Z1[row]));
}

}  // namespace

bool WirParal(int i, int c) {
    // Must come first: such a c would index past the table below.
    if (c > WirCap) return true;
    if (WireTab.Orig[i] == WireTab.Orig[c]) return true;
    const Vec3F d1 = RowDir(i), d2 = RowDir(c);
    // The dot product equals the product of the lengths, up to sign, just when the rows are
    // parallel, whichever way each one runs.
    return std::fabs(std::fabs(Vec3Dot(d1, d2)) - Vec3Length(d1) * Vec3Length(d2)) < 1e-6f;
}

void WireEnds(EndClassTab& ends) {
    ends.assign(std::max(1, WirCnt) + 1, 0);
    long caps = 0, balls = 0;
    for (int i = 1; i <= WirCnt; ++i) {
        if (WireTab.Tag[i] >= kReservedTag) continue;
        int cls = 0;
        for (int end = 1; end <= 2; ++end) {
            const int c = end == 1 ? WireTab.Con1[i] : WireTab.Con2[i];
            bool cap = c == 0, ball = c < 0;
            if (c > 0 && c < WirCap) {
                // In line, only the thicker row needs a cap, to close the step in radius; at a
                // bend a ball fills the gap.
                if (WirParal(i, c))
                    cap = WireTab.Rad[i] > WireTab.Rad[c];
                else
                    ball = true;
            }
            if (cap) {
                // The flags add up: a cap at end 1 and a ball at end 2 give 1 + 8 = 9.
                cls += end == 1 ? 1 : 4;
                ++caps;
            } else if (ball) {
                cls += end == 1 ? 2 : 8;
                ++balls;
            }
        }
        ends[i] = cls;
    }
    const double w = WirCnt, hv = MaxVtx / 2.0, hi = MaxIdx / 2.0;
    int level = 2;
    // With 100 rows the bare tubes need 1600 vertices and 4800 indices; if either exceeds its half
    // budget the level is 0.
    if (hv < kTubeVtx * w || hi < kTubeIdx * w)
        level = 0;
    else if (hv < kTubeVtx * w + kCapVtx * caps + kBallVtx * balls ||
             hi < kTubeIdx * w + kCapIdx * caps + kBallIdx * balls)
        level = 1;
    Ctl3D.ScrQA.Value = level;
}
