#include "tools/matching/lib/StubMath.h"

#include <cmath>
#include <numbers>

#include "shell/lib/Format.h"
#include "shell/lib/Units.h"

namespace {

constexpr double kDeg = 180 / std::numbers::pi;

// An angle in radians as degrees in 0..180.
double HalfTurn(double theta) {
    const double d = theta * kDeg;
    return d < 0 ? d + 180 : d;
}

}  // namespace

void GetZin(double rLoad, double xLoad, double z0, double theta, double& ri, double& xi) {
    if (rLoad == 0) rLoad = 1e-8;
    const double t = std::tan(theta), r = rLoad / z0, x = xLoad / z0;
    const double d = (r * t) * (r * t) + (1 - t * x) * (1 - t * x);
    ri = r * (1 + t * t) * z0 / d;
    xi = (t * (1 - r * r - x * x) + x * (1 - t * t)) * z0 / d;
}

void StubLen(double x, double zStub, double& shortDeg, double& openDeg) {
    const double a = x == 0 ? 1e-8 : x;
    shortDeg = std::abs(std::atan(a / zStub)) * kDeg;
    if (a < 0) shortDeg = 180 - shortDeg;
    openDeg = std::abs(std::atan(zStub / a)) * kDeg;
    if (a > 0) openDeg = 180 - openDeg;
}

StubAngles getstub(const StubIn& in) {
    StubAngles out;
    const double ra = MaxD(1, std::abs(in.ra)), xa = in.xa;
    const double z1 = MaxD(1, std::abs(in.z1)), z2 = MaxD(1, std::abs(in.z2));
    const double zs = MaxD(1, std::abs(in.zsrc));
    const double g = ((ra - z1) * (ra - z1) + xa * xa) / ((ra + z1) * (ra + z1) + xa * xa);
    // The resistance at the stub: for a parallel stub where the input
    // conductance on the circle of constant g is 1 / zs; a series stub
    // sees zs itself and cancels the reactance there.
    double r = zs;
    if (in.kind != kSeriesStub) {
        const double den = 2 * z1 * (g + 1) + zs * (g - 1);
        if (den == 0) return out;
        r = z1 * z1 * (1 - g) / den;
    }
    double c = ra * ra / (z1 * z1) + xa * xa / (z1 * z1) - ra / r;
    if (c == 0) c = 1e-8;
    const double b = 2 * xa / z1, a = 1 - ra / r;
    double d = b * b - 4 * c * a;
    // A matched load leaves d a rounding error below 0.
    if (d < 0 && d > -1e-12) d = 0;
    if (d < 0) return out;
    // Solution A is (b + sqrt d) / 2c, B (b - sqrt d) / 2c. The root whose
    // numerator cancels is taken from the product of the roots, a / c, so
    // that a c near 0 costs no precision.
    const double q = (b + (b < 0 ? -std::sqrt(d) : std::sqrt(d))) / 2;
    const double far = q / c, near = q == 0 ? 0 : a / q;
    const double t[2] = {b < 0 ? near : far, b < 0 ? far : near};
    for (int i = 0; i < 2; ++i) {
        const double theta = std::atan(t[i]);
        double ri, xi;
        GetZin(ra, xa, z1, theta, ri, xi);
        out.l1[i] = HalfTurn(theta);
        if (in.kind != kSeriesStub) {
            if (xi == 0) xi = 1e-8;
            xi = (ri * ri + xi * xi) / xi;
        }
        StubLen(-xi, z2, out.l2Short[i], out.l2Open[i]);
    }
    out.none = false;
    return out;
}

StubAngles GetSect(const StubIn& in) {
    StubAngles out;
    const double zf = MaxD(1, std::nearbyint(in.z1)), zm = MaxD(1, std::nearbyint(in.z2));
    const double n = zm / zf, r = MaxD(1, std::abs(in.ra)) / zf, x = in.xa / zf;
    const double num = (r - 1) * (r - 1) + x * x;
    const double den = r * (n - 1 / n) * (n - 1 / n) - num;
    if (den == 0) return out;
    const double tt = num / den;
    if (tt <= 0) return out;
    const double sect[2] = {std::atan(std::sqrt(tt)), std::atan(-std::sqrt(tt))};
    for (int i = 0; i < 2; ++i) {
        const double tn = std::tan(sect[i]);
        const double feedDen = r + n * x * tn - 1;
        if (feedDen == 0) return StubAngles{};
        out.l1[i] = HalfTurn(std::atan(((n - r / n) * tn + x) / feedDen));
        out.l2Open[i] = HalfTurn(sect[i]);
    }
    out.none = false;
    return out;
}

double LineMetres(double deg, double vf, double freq) {
    return deg / 360 * vf * 299.8 / MaxD(0.1, std::abs(freq));
}

StubTexts StubResults(const StubIn& in) {
    StubTexts t;
    const bool section = in.kind == kSection;
    const StubAngles a = section ? GetSect(in) : getstub(in);
    if (a.none) {
        t.l1a = t.l1b = "None";
        return t;
    }
    const int w = section ? 5 : 7;
    auto len = [&](double deg, double vf) { return FmtNumNear(FromMtr(LineMetres(deg, vf, in.freq)), w); };
    t.l1a = len(a.l1[0], in.vf1);
    t.l1b = len(a.l1[1], in.vf1);
    t.l2ao = len(a.l2Open[0], in.vf2);
    t.l2bo = len(a.l2Open[1], in.vf2);
    if (!section) {
        t.l2as = len(a.l2Short[0], in.vf2);
        t.l2bs = len(a.l2Short[1], in.vf2);
    }
    return t;
}
