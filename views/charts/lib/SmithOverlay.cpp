#include "views/charts/lib/SmithOverlay.h"

#include <algorithm>
#include <cmath>

#include "shell/lib/Complex.h"
#include "shell/lib/Format.h"
#include "views/charts/lib/SmithGrid.h"

namespace {

constexpr double kLocusDot = 0.005;
constexpr double kSelectedDot = 0.01;
constexpr double kRadiusLength = 1.15;
constexpr double kRingRadius = 1.07;
constexpr int kRingSteps = 50;  // ticks of 7.2 degrees: 0.01 wavelength
constexpr double kStepDegrees = 3.6;
// The widest ratio of two reference impedances (1 .. 32767 ohm): that of an
// imported file and the chart's.
constexpr double kRefSpread = 32767;

ChartItem Line(double x1, double y1, double x2, double y2, long colour, int width) {
    ChartItem item;
    item.x1 = x1;
    item.y1 = y1;
    item.x2 = x2;
    item.y2 = y2;
    item.colour = colour;
    item.width = width;
    return item;
}

ChartItem Circle(double x, double y, double radius, long colour, int width, bool filled = false) {
    ChartItem item;
    item.kind = ChartItem::Circle;
    item.x1 = x;
    item.y1 = y;
    item.x2 = radius;
    item.colour = colour;
    item.width = width;
    item.filled = filled;
    return item;
}

ChartItem Text(double x, double y, std::string text) {
    ChartItem item;
    item.kind = ChartItem::Text;
    item.x1 = x;
    item.y1 = y;
    item.text = std::move(text);
    return item;
}

double Z0Of(int z0) { return z0 > 0 ? z0 : 1; }

// A part a millionth of a millionth of the reference impedance is rounding
// from the reflection it was worked out from (a short's 3e-15 ohm): it
// reads 0, as the chart's point shows it.
double Kept(double v, int z0) {
    constexpr double kNoise = 1e-12;
    return std::abs(v) <= kNoise * Z0Of(z0) ? 0.0 : v;
}

void Point(double r, double x, int z0, double& px, double& py) {
    double m, a;
    ZtoRho(r / Z0Of(z0), x / Z0Of(z0), m, a);
    ToRect(m, a - 90, px, py);
}

// Row 0, the deck's own frequency, only without a sweep: with one it is
// the sweep's first step, or after an import that cleared the sweep the
// last model's point, which no key selects.
// A point without a value (a NaN impedance) has no place: the locus breaks
// there.
void Locus(const SmithPass& pass, std::vector<ChartItem>& items) {
    double lastX = 0, lastY = 0;
    bool placed = false;
    for (int i = pass.nrSteps > 0 ? 1 : 0; i < static_cast<int>(pass.points.size()); ++i) {
        const SmithPoint& p = pass.points[i];
        double px, py;
        Point(p.r, p.x, pass.z0, px, py);
        const bool place = std::isfinite(px) && std::isfinite(py);
        if (place && placed && JoinsPrevious(pass.points, i, pass.nrSteps))
            items.push_back(Line(lastX, lastY, px, py, i <= pass.nrSteps ? kSmithRed : kSmithBlue, 2));
        placed = place;
        if (!place) continue;
        items.push_back(Circle(px, py, kLocusDot, 0, 2));
        lastX = px;
        lastY = py;
    }
}

// Ticks and labels every 0.01 wavelength from the selected point's
// direction a (degrees): outside toward the load, inside toward the generator.
void WavelengthRing(double a, std::vector<ChartItem>& items) {
    double lastX = 0, lastY = 0;
    for (int i = 0; i <= kRingSteps; ++i) {
        const double t = i * 360.0 / kRingSteps;
        double px, py;
        ToRect(kRingRadius, a + t, px, py);
        if (i > 0) items.push_back(Line(lastX, lastY, px, py, kSmithBlue, 1));
        if (i < kRingSteps) {
            items.push_back(Line(0.99 * px, 0.99 * py, 1.015 * px, 1.015 * py, kSmithBlue, 1));
            items.push_back(Text(0.96 * px - 0.022, 0.96 * py + 0.02, FmtDbl(0.5 - t / 720, "#.0##")));
            items.push_back(Text(1.03 * px - 0.022, 1.03 * py + 0.02, FmtDbl(t / 720, "#.0##")));
        }
        lastX = px;
        lastY = py;
    }
}

// The frequencies of the points the locus joins to point s: a step's
// frequency reads apart from those of the steps beside it.
std::vector<double> JoinedFreqs(const SmithPass& pass, int s) {
    std::vector<double> freqs;
    const int last = static_cast<int>(pass.points.size()) - 1;
    if (JoinsPrevious(pass.points, s, pass.nrSteps)) freqs.push_back(pass.points[s - 1].freq);
    if (s < last && JoinsPrevious(pass.points, s + 1, pass.nrSteps)) freqs.push_back(pass.points[s + 1].freq);
    return freqs;
}

}  // namespace

bool JoinsPrevious(const std::vector<SmithPoint>& points, int i, int nrSteps) {
    if (i < 2) return false;
    return i <= nrSteps || (i > nrSteps + 1 && points[i].eff == points[i - 1].eff);
}

void LineMove(double r, double x, int k, int z0, double& rMoved, double& xMoved) {
    double m, a;
    ZtoRho(r / Z0Of(z0), x / Z0Of(z0), m, a);
    double zr, zx;
    GamToZ(m, RhoAngle(a) - kStepDegrees * k, zr, zx);
    rMoved = std::max(0.0, zr) * Z0Of(z0);
    xMoved = zx * Z0Of(z0);
}

bool MouseImpedance(double gx, double gy, int z0, double& r, double& x) {
    const double d = (1 - gx) * (1 - gx) + gy * gy;
    if (d == 0) return false;
    r = (1 - gx * gx - gy * gy) * Z0Of(z0) / d;
    x = 2 * Z0Of(z0) * gy / d;
    return true;
}

void MouseReadout(double r, double x, int z0, int polar, SmithReadout& readout) {
    readout.z1a = "Mouse " + CplxStr(Kept(r, z0), Kept(x, z0), "ohm", 4, polar);
    readout.z1b = " ( " + CplxStr(Kept(r, z0), Kept(x, z0), "ohm", 4, 1) + " )";
}

std::vector<ChartItem> SmithOverlayItems(const SmithPass& pass, SmithReadout& readout) {
    std::vector<ChartItem> items;
    Locus(pass, items);

    const int s = std::clamp(pass.cur, 0, std::max(0, static_cast<int>(pass.points.size()) - 1));
    const SmithPoint sel = pass.points.empty() ? SmithPoint{} : pass.points[s];
    const double f = s == 0 ? pass.freq0 : sel.freq;
    double m, a;
    ZtoRho(sel.r / Z0Of(pass.z0), sel.x / Z0Of(pass.z0), m, a);
    readout.fr = "Freq : " + (s == 0 ? FmtNumNear(f, 5) : DistinctText(f, JoinedFreqs(pass, s), 5)) + " Mhz";
    // An imported open is kept as kOpenResistance times its file's
    // reference impedance; it reads as the infinity it is. A finite
    // resistance beyond that (1e300 ohm) reads as the number it is.
    const double normal = sel.r / Z0Of(pass.z0);
    const bool open = normal >= kOpenResistance / kRefSpread && normal <= kOpenResistance * kRefSpread;
    const double shownR = open ? HUGE_VAL : Kept(sel.r, pass.z0), shownX = Kept(sel.x, pass.z0);
    readout.z1a = "Imp. : " + CplxStr(shownR, shownX, "ohm", 4, pass.polar);
    readout.z1b = " ( " + CplxStr(shownR, shownX, "ohm", 4, 1) + " )";
    // A zero reflection has no angle, nor has one without a value (a NaN
    // impedance), which has no place on the chart either.
    const bool angled = m != 0 && !std::isnan(m);
    readout.r = "S11 : " + FmtNumNear(m, 5) + (angled ? " @ " + FmtNumNear(RhoAngle(a), 4) + " \u00B0" : "");
    readout.showZ2 = false;
    if (std::isnan(m)) return items;

    const double dir = a - 90;  // the angle of Γ
    WavelengthRing(dir, items);
    double ex, ey;
    ToRect(kRadiusLength, dir, ex, ey);
    // A zero reflection has no direction to point in.
    const bool pointed = m > 0;
    if (pointed) items.push_back(Line(0, 0, ex, ey, kSmithGreen, 2));
    items.push_back(Circle(0, 0, m, kSmithMagenta, 2));
    items.push_back(Line(-1.68, m, -1.28, m, kSmithMagenta, 2));
    items.push_back(Line(-1.68, -m, -1.28, -m, kSmithMagenta, 2));
    if (pass.swr > 0) {
        double sm, sa;
        ZtoRho(pass.swr, 0, sm, sa);
        items.push_back(Circle(0, 0, sm, 0, 2));
    }
    readout.showZ2 = pass.moveSteps >= 1;
    if (readout.showZ2) {
        ToRect(kRadiusLength, dir - kStepDegrees * pass.moveSteps, ex, ey);
        if (pointed) items.push_back(Line(0, 0, ex, ey, kSmithCyan, 2));
        double r, x;
        LineMove(sel.r, sel.x, pass.moveSteps, pass.z0, r, x);
        readout.z2 = "Z/Y  : " + CplxStr(Kept(r, pass.z0), Kept(x, pass.z0), " ", 4, pass.polar);
    }
    double px, py;
    Point(sel.r, sel.x, pass.z0, px, py);
    items.push_back(Circle(px, py, kSelectedDot, 0, 1, true));
    return items;
}
