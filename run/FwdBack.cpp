#include "run/FwdBack.h"

#include <algorithm>
#include <cmath>

#include "model/Tables.h"
#include "run/ReadOut.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Units.h"

namespace {

// Window edges are widened by this much, so that a grid point on an edge
// computed in floating point (a fractional resolution) still counts.
constexpr double kEdgeTol = 1e-6;

// An inclusive window of angles; lo > hi wraps through the end of the scale.
struct Window {
    double lo, hi;
    bool Holds(double x) const { return InRange(x, lo - kEdgeTol, hi + kEdgeTol); }
};

// Theta limits of the table: free space, perfect ground (the horizon
// included) and any other ground, where the listing has no field at the
// horizon itself (-999.99 dB).
struct ThetaLimits {
    double top, bottom;
    bool lossyGround;  // top excludes the horizon
};

ThetaLimits Limits() {
    ThetaLimits t{};
    t.top = GndType == -1 ? 180 : GndType == 1 ? 90 : 89.5;
    t.bottom = PatKind == 1 ? 0 : -t.top;  // a surface-wave table's first angle is a height
    t.lossyGround = GndType != -1 && GndType != 1 && PatKind != 1;
    return t;
}

// The theta window of a sector around theta with half-width half. It is
// held inside the limits, so that a direction beyond them (at the horizon
// over a lossy ground) never turns it into a window that wraps round the
// whole cut. Over a lossy ground a window reaching the horizon reaches at
// least one grid step below the limit, so that it holds the last row of
// points above the horizon instead of none.
Window SectorTheta(double theta, double half, const ThetaLimits& t) {
    Window w{MaxD(t.bottom, Norm180(theta - half)), MinD(t.top, Norm180(theta + half))};
    if (w.lo > t.top) w.lo = t.top;
    if (w.hi < t.bottom) w.hi = t.bottom;
    const double step = std::abs(PatAng[0]);
    if (t.lossyGround && step > 0) {
        if (w.hi >= t.top) w.lo = MinD(w.lo, t.top - step);
        if (w.lo <= t.bottom) w.hi = MaxD(w.hi, t.bottom + step);
    }
    return w;
}

Window SectorPhi(double phi, double half) { return {Norm360(phi - half), Norm360(phi + half)}; }

// The FarPat column the figures are taken from.
int ValueColumn() {
    if (OptNVar != 0 && OptGainCol >= 1 && OptGainCol <= 5) return OptGainCol;
    return PatKind == 1 ? 4 : 3;
}

}  // namespace

void FwdBack(int first, int last) {
    FwdGain = BackGain = 0;
    RearGain = 0;
    last = std::min(last, FarPat.points());
    if (last <= first) return;

    const int column = ValueColumn();
    const ThetaLimits t = Limits();
    const Window fwdTheta = SectorTheta(FwdThe, SecN[1], t);
    const Window fwdPhi = SectorPhi(FwdPhi, SecN[2]);
    const Window backTheta = SectorTheta(BackThe, SecN[3], t);
    const Window backPhi = SectorPhi(BackPhi, SecN[4]);
    const Window rearTheta{MaxD(t.bottom, Norm180(SecThe - 90)), MinD(t.top, Norm180(SecThe + 90))};
    const Window rearPhi = SectorPhi(SecPhi, 90);

    double fwdSum = 0, backSum = 0, rear = 0;  // rear: the largest, from the first rear point on
    long fwdCount = 0, backCount = 0;
    bool rearFound = false;
    for (int i = std::max(first, 0) + 1; i <= last; ++i) {
        const double theta = FarPat.Ang(i, 1);
        const double phi = FarPat.Ang(i, 2);
        const double v = FarPat.Val(i, column);
        if (fwdTheta.Holds(theta) && fwdPhi.Holds(phi)) {
            fwdSum += v;
            ++fwdCount;
        }
        if (backTheta.Holds(theta) && backPhi.Holds(phi)) {
            backSum += v;
            ++backCount;
        }
        if (rearTheta.Holds(theta) && rearPhi.Holds(phi)) {
            rear = rearFound ? MaxD(rear, v) : v;  // a rear of nulls reads -999.99, as listed
            rearFound = true;
        }
    }
    FwdGain = fwdCount > 0 ? fwdSum / static_cast<double>(fwdCount) : 0;
    BackGain = backCount > 0 ? backSum / static_cast<double>(backCount) : FwdGain;
    RearGain = rearFound ? rear : FwdGain;
}

bool ResMultiple(double diff, double res) {
    constexpr double kTol = 1e-6;  // degrees
    if (res <= 0) return std::abs(diff) <= kTol;
    const double k = std::nearbyint(diff / res);
    return std::abs(diff - k * res) <= kTol;
}
