#include "shell/lib/Complex.h"

#include <cmath>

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

void SerPar(double r, double x, double& rp, double& xp) {
    const double s = r * r + x * x;
    rp = std::abs(r) >= 1e-12 ? s / r : 1e99;
    xp = std::abs(x) >= 1e-12 ? s / x : 1e99;
}

std::string CplxStr(double re, double im, const std::string& unit, int width, int form) {
    const std::string unitText = unit.empty() ? "" : " " + unit;
    if (form == 0) {
        return FmtNum(re, width) + (im < 0 ? " -" : " +") + " j " + FmtNum(std::abs(im), width) + unitText;
    }
    if (form == 1) {
        double rp, xp;
        SerPar(re, im, rp, xp);
        return FmtNum(rp, width) + " //" + (im < 0 ? " -" : "") + " j " + FmtNum(std::abs(xp), width) +
               unitText;
    }
    double mag, ang;
    ToPolar(re, im, mag, ang);
    return FmtNum(mag, width) + unitText + " @ " + FmtNum(ang, 4) + " \u00B0";
}
