#include "shell/lib/Complex.h"

#include <cmath>
#include <limits>

#include "shell/lib/Format.h"
#include "shell/lib/Units.h"
#include "shell/lib/Vector.h"

void ToPolar(double re, double im, double& mag, double& ang) {
    mag = Vector::Hypot(re, im);
    if (re != 0) {
        // atan of the ratio (not atan2) keeps 180, not -180, for a negative
        // real number whatever the sign of its zero imaginary part.
        ang = std::atan(im / re) / DegToRad;
        if (re < 0) ang += 180;
        if (ang > 180) ang -= 360;
    } else if (im > 0) {
        ang = 90;
    } else if (im < 0) {
        ang = -90;
    } else {
        ang = 180;
    }
}

void ToRect(double mag, double ang, double& re, double& im) {
    re = mag * std::cos(ang * DegToRad);
    im = mag * std::sin(ang * DegToRad);
}

void ToRectTyped(double mag, double ang, double& re, double& im) {
    ToRect(mag, ang, re, im);
    if (mag == 0 || !std::isfinite(mag)) return;
    // A power of ten up to 1E+22 is exact, so the division rounds once.
    const double places = 14 - std::floor(std::log10(std::abs(mag)));
    if (places > 22 || places < -22) return;
    const double scale = std::pow(10.0, std::abs(places));
    const auto round = [&](double x) {
        return places >= 0 ? std::nearbyint(x * scale) / scale : std::nearbyint(x / scale) * scale;
    };
    re = round(re);
    im = round(im);
}

void CMul(double re1, double im1, double re2, double im2, double& re, double& im) {
    double m1, a1, m2, a2;
    ToPolar(re1, im1, m1, a1);
    ToPolar(re2, im2, m2, a2);
    ToRect(m1 * m2, a1 + a2, re, im);
}

void CDiv(double re1, double im1, double re2, double im2, double& re, double& im) {
    double m1, a1, m2, a2;
    ToPolar(re1, im1, m1, a1);
    ToPolar(re2, im2, m2, a2);
    if (m2 == 0) {
        re = im = 0;
        return;
    }
    ToRect(m1 / m2, a1 - a2, re, im);
}

double CalcSwr(int z0, double r, double x) {
    if (std::isinf(r) || std::isinf(x)) return 999;  // an open reflects everything
    // |R + jX - z0| / |R + jX + z0| through Hypot, which cannot overflow for
    // large finite R or X (the squares of the plain formula can).
    const double num = Vector::Hypot(r - z0, x);
    const double den = Vector::Hypot(r + z0, x);
    // Both vanish only for z0 = 0 and a zero load, which equals the reference.
    if (num == 0 && den == 0) return 1;
    // At R = -z0, X = 0 (den 0) the reflection is unbounded and the SWR
    // (1 + rho) / (1 - rho) tends to -1.
    const double rho = num / den;
    if (std::isinf(rho)) return -1;
    if (rho == 1.0) return 999;
    return (1 + rho) / (1 - rho);
}

namespace {

// A part of an impedance below this vanishes for the parallel form.
constexpr double kVanishing = 1e-12;

}  // namespace

void SerPar(double r, double x, double& rp, double& xp) {
    // An impedance without a value has no parallel form either.
    if (std::isnan(r) || std::isnan(x)) {
        rp = xp = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    // An infinite impedance (an open) has no admittance at all.
    if (!std::isfinite(r) || !std::isfinite(x)) {
        rp = xp = kNoPart;
        return;
    }
    // (r² + x²) / r without the squares, which overflow for a large finite
    // impedance.
    rp = std::abs(r) >= kVanishing ? r + x * (x / r) : kNoPart;
    xp = std::abs(x) >= kVanishing ? x + r * (r / x) : kNoPart;
}

namespace {

// The parallel form's vanishing admittance is an infinite part.
double Open(double v) { return v == kNoPart ? HUGE_VAL : v; }

}  // namespace

std::string CplxStr(double re, double im, const std::string& unit, int width, int form) {
    // A part this small beside the other is rounding left from a turn
    // through the polar form (cos 90 degrees is not 0) and shows as 0. An
    // infinite part leaves nothing to compare with: both parts show as
    // they are ("inf + j 5", not "0 + j 0").
    constexpr double kNoise = 1e-12;
    const double size = Vector::Hypot(re, im);
    const auto kept = [size](double v) {
        return std::isfinite(size) && std::abs(v) <= kNoise * size ? 0.0 : v;
    };
    re = kept(re);
    im = kept(im);
    const std::string unitText = unit.empty() ? "" : " " + unit;
    const auto part = [width](double v) { return FmtNumNear(v, width); };
    if (form == 0) return part(re) + (im < 0 ? " -" : " +") + " j " + part(std::abs(im)) + unitText;
    if (form == 1) {
        // A short: both parallel parts are zero, where SerPar finds both
        // parts vanishing.
        if (std::abs(re) < kVanishing && std::abs(im) < kVanishing) return "0 // j 0" + unitText;
        double rp, xp;
        SerPar(re, im, rp, xp);
        return part(Open(rp)) + " //" + (im < 0 ? " -" : "") + " j " + part(std::abs(Open(xp))) + unitText;
    }
    double mag, ang;
    ToPolar(re, im, mag, ang);
    // A zero has no angle: the 180 of ToPolar would read as a phase; nor
    // has a value that is undefined.
    if (mag == 0) return "0" + unitText;
    if (std::isnan(mag)) return kUndefinedText + unitText;
    return part(mag) + unitText + " @ " + FmtNumNear(ang, 4) + " \u00B0";
}

std::string CurrentStr(double re, double im, int form, int unitWidth) {
    const double magnitude = Vector::Hypot(re, im);
    double scale = 1;
    std::string unit = magnitude > 0 ? SiPrefix(magnitude, scale) + "A" : "A";
    if (static_cast<int>(unit.size()) < unitWidth) unit.append(unitWidth - unit.size(), ' ');
    return CplxStr(re / scale, im / scale, unit, 4, form);
}
