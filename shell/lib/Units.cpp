/*
 * Converts model values to and from the user's units and finds steps, grid indexes and unit texts.
 * The settings and model cells are read at each call, so a changed setting acts on the next
 * conversion and a value must be converted back under the setting it was converted with. CvtPhi
 * and CvtTheta pass what leaves their range to Norm360 and Norm180, and the span steps run StepUp
 * and StepDown between FromMtr and ToMtr.
 */
#include "shell/lib/Units.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "shell/lib/Fields.h"

namespace {

constexpr double kFoot = 0.3048;     // metres
constexpr double kInch = 0.0254;     // metres
constexpr double kMilli = 0.001;     // metres
constexpr double kLightMHz = 299.8;  // wavelength in metres times frequency in MHz

// A wavelength in metres; without a frequency the deck loader's own default
// (299.8 MHz, one metre) stands in, so no length becomes infinite.
double Wavelength() { return Freq > 0 ? kLightMHz / Freq : 1.0; }

double Sign(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }

// Point numbers are held to the 32-bit range instead of wrapping.
int Clamp32(double v) { return static_cast<int>(std::clamp(v, double(INT_MIN), double(INT_MAX))); }

}  // namespace

double ToMtr(double x) {
    switch (LengthUnit) {
        case 1:
            return x * Wavelength();
        case 2:
            return x * kFoot;
        case 3:
            return x * kInch;
        default:
            return x;
    }
}

double FromMtr(double x) {
    switch (LengthUnit) {
        case 1:
            return x / Wavelength();
        case 2:
            return x / kFoot;
        case 3:
            return x / kInch;
        default:
            return x;
    }
}

double RadIn(const std::string& text) {
    if (!text.empty() && text[0] == '#') {
        // Gauge n sits at index n + 1; halves round to even, gauges beyond
        // the table take its first or last entry.
        const double index = std::clamp(std::nearbyint(Val(std::string_view(text).substr(1)) + 1), 1.0, 21.0);
        return AwgTab[static_cast<size_t>(index)];
    }
    // The floor applies before the unit, so a zero or negative entry becomes 1e-6 mm or inch and
    // the radius stays above zero.
    const double value = std::max(Val(text), 1e-6);
    return value * (RadiusUnit == 1 ? kInch : kMilli);
}

double RadOut(double r, int& gauge) {
    gauge = 0;
    if (RadiusUnit != 1) return r / kMilli;
    // Neighbouring gauges differ by about 12 %, so at most one lies within 1.5 % and the search
    // direction does not affect the result.
    for (int i = 21; i >= 1; --i) {
        if (0.985 * AwgTab[i] < r && r < 1.015 * AwgTab[i]) {
            gauge = i;
            break;
        }
    }
    return r / kInch;
}

double Norm360(double a) {
    if (a > 0 && a <= 360) return a;  // most angles of a listing already are
    // Takes off whole turns: -90 gives 270 and 720 gives 0, though 360 itself was returned above.
    double b = a - std::floor(a / 360) * 360;
    if (b < 0) b += 360;
    return b;
}

double Norm180(double a) {
    if (SurfWave != 0) return std::abs(a);
    // Relies on Norm360 keeping 360: 180 becomes 360 and returns as 180, while -180 becomes 0 and
    // returns as -180. 190 gives -170.
    return Norm360(a + 180) - 180;
}

double CvtPhi(double a) {
    // With compass angles on, 100 gives -10 and so 350; 350 gives -260 and so 100 again.
    const double b = AngStyle != 0 ? 90 - a : a;
    return (b >= 0 && b <= 360) ? b : Norm360(b);
}

double CvtTheta(double a) {
    if (SurfWave != 0) return a;
    const double b = AngStyle != 0 ? 90 - a : a;
    return (b >= -180 && b <= 180) ? b : Norm180(b);
}

void BackDir(int form, double theta, double phi, double& backTheta, double& backPhi) {
    const bool freeSpace = GndType == -1;
    if (form != 0) {
        backPhi = phi + 180;
        backTheta = freeSpace ? 180 - theta : theta;
    } else {
        backPhi = phi;
        // Phi stays, so theta alone carries the turn: in free space 60 becomes -120, the exact
        // opposite; over ground it becomes -60, at the same elevation.
        backTheta = freeSpace ? theta - 180 : -theta;
    }
    // A surface wave's theta is a height, so the mirroring above is undone.
    if (PatKind == 1) backTheta = theta;
    backTheta = Norm180(backTheta);
    backPhi = Norm360(backPhi);
}

double Log10(double x) { return x > 0 ? std::log10(x) : -1e99; }

double MinD(double a, double b) { return b >= a ? a : b; }
double MaxD(double a, double b) { return b > a ? b : a; }
int MinI(int a, int b) { return b >= a ? a : b; }
int MaxI(int a, int b) { return b > a ? b : a; }

void Widen(double& lo, double& hi, bool& taken, double v) {
    lo = taken ? std::min(lo, v) : v;
    hi = taken ? std::max(hi, v) : v;
    taken = true;
}

double StepDown(double x) {
    const double ax = std::abs(x);
    double step = StepTab[1];
    // Searching from the top finds the largest value below |x|: 3 gives 2 and -3 gives -2. At or
    // under the smallest entry the step stays 1e-9.
    for (int i = 43; i >= 2; --i) {
        if (StepTab[i] < ax) {
            step = StepTab[i];
            break;
        }
    }
    return step * Sign(x);
}

double StepUp(double x) {
    // 1.001 makes an exact series value step on to the next one.
    const double limit = 1.001 * std::abs(x);
    // The last entry, 1e5, is the ceiling when nothing larger is found.
    double step = StepTab[43];
    for (int i = 1; i <= 42; ++i) {
        if (StepTab[i] > limit) {
            step = StepTab[i];
            break;
        }
    }
    return step * Sign(x);
}

// In metres a span of 4 has the half 2, which steps to 5 and gives 10.
double SpanStepUp(double span) { return ToMtr(2 * StepUp(FromMtr(span / 2))); }

double SpanStepDown(double span) { return ToMtr(2 * StepDown(FromMtr(span / 2))); }

int NfIndex(int ix, int iy, int iz) {
    // Counts are taken as doubles so that the product cannot overflow before Clamp32. Indexes
    // start at 1: in a grid of 10 by 5, point (3, 2, 4) is 3 + 10 * (1 + 5 * 3) = 163.
    const double nx = GridCnt[0];
    const double ny = GridCnt[1];
    return Clamp32(ix + nx * ((iy - 1.0) + ny * (iz - 1.0)));
}

int PatIndex(int i, int j) {
    const double n1 = GridCnt[0];
    const double n2 = GridCnt[1];
    return Clamp32(PatLayout == 1 ? (i - 1.0) * n2 + j : n1 * (j - 1.0) + i);
}

bool PatCoveredTwice() {
    if (PatKind == 1) return false;
    const double theta1 = Val(DeckView.txtStart[0]), theta2 = Val(DeckView.txtStop[0]);
    const double phi1 = Val(DeckView.txtStart[1]), phi2 = Val(DeckView.txtStop[1]);
    if (std::abs(phi2 - phi1) <= 180) return false;
    // A range that starts or ends at 0 lies on one side only: theta -90 to 90 counts as both
    // sides, 0 to 90 does not.
    const bool bothSides = theta1 != 0 && theta2 != 0 && (theta1 < 0) != (theta2 < 0);
    return bothSides || std::abs(theta2 - theta1) > 180;
}

double GetPatTyp(int mode) {
    if (mode == 4) return -1;
    if (SurfWave != 0) return 1;
    if (std::abs(EngineNo) != 3 && GndType == 3) return 3;
    const int k = PatKind;
    const bool radials = NRadl > 0;
    // From here on NRadl decides between paired modes, whichever of the pair PatKind holds: 2 and
    // 5 both give 5 with radials and 2 without.
    if (k <= 1 || k == 4) return radials ? 4 : 0;
    if (k == 2 || k == 3) return radials ? k + 3 : k;
    if (k == 5 || k == 6) return radials ? k : k - 3;
    return k;
}

std::string FldUnit(int far, double v, double& scale) {
    if (far != 0) {
        scale = 1;
        return CircPol != 0 ? "dBic" : "dBi";
    }
    const std::string prefix = SiPrefix(v, scale);
    // A blank replaces the empty prefix, so the unit text keeps its width.
    return (prefix.empty() ? " " : prefix) + "V/m";
}

std::string SiPrefix(double v, double& scale) {
    // The size is compared with its sign, so zero and negative values take "n"; 0.005 takes "m"
    // and reads as 5.
    if (v < 1e-6) {
        scale = 1e-9;
        return "n";
    }
    if (v < 0.001) {
        scale = 1e-6;
        return "u";
    }
    if (v < 1) {
        scale = 0.001;
        return "m";
    }
    scale = 1;
    return "";
}

std::string LengthUnitText() {
    static const char* const texts[] = {"mtr", "WL", "ft", "in"};
    return texts[std::clamp(LengthUnit, 0, 3)];
}

std::string RadiusUnitText() { return RadiusUnit == 1 ? "in" : "mm"; }

std::string ThetaLabel() { return AngStyle != 0 ? "Elev." : "Theta"; }

std::string PhiLabel() { return AngStyle != 0 ? "Azi." : "Phi"; }
