#include "tools/matching/lib/NetMath.h"

#include <cmath>
#include <numbers>

#include "model/Tables.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Typed.h"
#include "shell/lib/Units.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// What the rule of a component box adds: its units.
constexpr const char* kUnitRule = ", followed by pF, nF, nH or uH";

// The square root of rp / rLow - 1, the Q of matching rLow to rp; rounding
// can leave the ratio a hair below 1 for equal resistances, which counts as
// Q 0 rather than NaN.
double RatioQ(double rp, double rLow) { return std::sqrt(std::max(0.0, rp / rLow - 1)); }

// The Q of a Pi or T network: at least 1.01 times the least Q the sides
// allow. The high side is the source when its resistance is not below the
// antenna's; rp is its parallel resistance, rLow the other resistance.
double PiTQ(double rSrc, double xSrc, double rAnt, double xAnt, double q, double& rp, double& rLow) {
    const bool srcHigh = rSrc >= rAnt;
    rLow = srcHigh ? rAnt : rSrc;
    double xp;
    SerPar(srcHigh ? rSrc : rAnt, srcHigh ? xSrc : xAnt, rp, xp);
    return MaxD(1.01 * RatioQ(rp, rLow), q);
}

// Two shunt reactances in parallel; open when they cancel.
double Parallel(double a, double b) { return std::abs(a + b) < 1e-12 ? kOpenX : a * b / (a + b); }

}  // namespace

LMatch MatchL(double rLow, double xLow, double rHigh, double xHigh) {
    LMatch m;
    double rp, xp;
    SerPar(rHigh, xHigh, rp, xp);
    m.q = std::abs(rp - rLow) < 1e-12 ? 1e-7 : RatioQ(rp, rLow);
    m.xsLo = m.q * rLow - xLow;
    double a = -rp / m.q, b = -xp;
    m.xpLo = a + b == 0 ? -kOpenX : a * b / (a + b);
    m.xsHi = -m.q * rLow - xLow;
    a = rp / m.q;
    m.xpHi = a + b == 0 ? kOpenX : a * b / (a + b);
    return m;
}

void MatchP(double rSrc, double xSrc, double rAnt, double xAnt, double& q, NetPositions& pos) {
    double rp, rLow;
    q = PiTQ(rSrc, xSrc, rAnt, xAnt, q, rp, rLow);
    const double rv = rp / (q * q + 1);
    const LMatch src = MatchL(rv, 0, rSrc, xSrc);
    const LMatch ant = MatchL(rv, 0, rAnt, xAnt);
    pos.XPos1[kPiLow] = src.xpLo;
    pos.XPos1[kPiHigh] = src.xpHi;
    pos.XPos3[kPiLow] = ant.xpLo;
    pos.XPos3[kPiHigh] = ant.xpHi;
    pos.XPos2[kPiLow] = src.xsLo + ant.xsLo;
    pos.XPos2[kPiHigh] = src.xsHi + ant.xsHi;
}

void MatchT(double rSrc, double xSrc, double rAnt, double xAnt, double& q, NetPositions& pos) {
    double rp, rLow;
    q = PiTQ(rSrc, xSrc, rAnt, xAnt, q, rp, rLow);
    const double rv = (q * q + 1) * rLow;
    const LMatch src = MatchL(rSrc, xSrc, rv, 0);
    const LMatch ant = MatchL(rAnt, xAnt, rv, 0);
    pos.XPos1[kTLow] = src.xsLo;
    pos.XPos1[kTHigh] = src.xsHi;
    pos.XPos3[kTLow] = ant.xsLo;
    pos.XPos3[kTHigh] = ant.xsHi;
    pos.XPos2[kTLow] = Parallel(src.xpLo, ant.xpLo);
    pos.XPos2[kTHigh] = Parallel(src.xpHi, ant.xpHi);
}

void DesignNets(NetDesign& d) {
    d.rSrc = MaxD(0.001, d.rSrc);
    d.rAnt = MaxD(0.001, d.rAnt);
    const bool srcHigh = d.rSrc > d.rAnt;
    d.orient = srcHigh ? "HL" : "LH";
    const LMatch l =
        srcHigh ? MatchL(d.rAnt, d.xAnt, d.rSrc, d.xSrc) : MatchL(d.rSrc, d.xSrc, d.rAnt, d.xAnt);
    auto& p = d.pos;
    p.XPos2[kLLow] = l.xsLo;
    p.XPos2[kLHigh] = l.xsHi;
    // The shunt element of an L sits across the high side.
    auto& shunt = srcHigh ? p.XPos1 : p.XPos3;
    auto& open = srcHigh ? p.XPos3 : p.XPos1;
    shunt[kLLow] = l.xpLo;
    shunt[kLHigh] = l.xpHi;
    open[kLLow] = open[kLHigh] = kOpenX;
    d.qL = l.q;
    d.qP = std::abs(d.qNet);
    MatchP(d.rSrc, d.xSrc, d.rAnt, d.xAnt, d.qP, p);
    d.qT = std::abs(d.qNet);
    MatchT(d.rSrc, d.xSrc, d.rAnt, d.xAnt, d.qT, p);
}

const char* const kNotFiniteRule =
    ", with which every network is finite (no series element of 1E+12 ohm or more, its loss "
    "included, which would pass nothing, and no shunt element of 0 ohm, which would short it)";

namespace {
// A refusal's first line, naming the box and the text typed, followed by why.
std::string RefusedFor(const std::string& text, const std::string& name, const std::string& why) {
    const std::string named = NotTakenText(text, TypedRange{name, 0}, "");
    return named.substr(0, named.find('\n') + 1) + why;
}
}  // namespace

std::string NotFiniteText(const std::string& text, const std::string& name, int index, double x) {
    // The shunt places: the ends of an L or Pi network, the middle of a T.
    const bool shunt = (index / 10 >= kTLow) == (index % 10 == 2);
    if (shunt && x == 0)
        return RefusedFor(text, name,
                          "A coil of 0 in a shunt place is a short: nothing would reach the antenna.");
    // (A capacitor of 0 pF reads as -kOpenX.)
    if (!shunt && x == -kOpenX)
        return RefusedFor(text, name,
                          "A capacitor of 0 in a series place is an open: nothing would reach the antenna.");
    return NotTakenText(text, TypedRange{name, 0}, std::string(kUnitRule) + kNotFiniteRule);
}

bool NetFinite(const NetDesign& d, int kind, double qCoil, double qCap) {
    const auto& p = d.pos;
    const double x[3] = {p.XPos1[kind], p.XPos2[kind], p.XPos3[kind]};
    for (double e : x)
        if (!std::isfinite(e)) return false;
    // Written so that a loss that is no number passes nothing too.
    const auto passes = [&](double e) { return std::abs(e) < kOpenX && GetLoss(e, qCoil, qCap) < kOpenX; };
    // A shunt element of no impedance (a coil of 0 nH) shorts its port, as
    // the admittances take it: nothing reaches the antenna either.
    const auto holds = [&](double e) { return std::hypot(GetLoss(e, qCoil, qCap), e) >= kShortZ; };
    return kind >= kTLow ? passes(x[0]) && passes(x[2]) && holds(x[1])
                         : passes(x[1]) && holds(x[0]) && holds(x[2]);
}

bool NetsFinite(const NetDesign& d, double qCoil, double qCap) {
    for (int k = kLLow; k <= kTHigh; ++k)
        if (!NetFinite(d, k, qCoil, qCap)) return false;
    return true;
}

double GetLoss(double x, double qCoil, double qCap) {
    double r = 0;
    if (x >= kOpenX) return 0;
    if (x >= 0) {
        r = qCoil > 0 ? x / qCoil : 0;
    } else {
        r = qCap > 0 ? -x / qCap : 0;
    }
    return r < 1e-6 ? 0 : r;
}

void xImpAdm(double r, double x, double& g, double& b) {
    const double d = r * r + x * x;
    // A short (a coil of 0 in a series place) stands in as a conductance of
    // 1/kShortZ alone: the other elements' susceptances then stay whole in
    // the network card's imaginary fields, and the engine's solution stays
    // well conditioned (a susceptance of 1e12 too swallowed a shunt element).
    if (d < kShortZ * kShortZ) {
        g = 1 / kShortZ;
        b = 0;
        return;
    }
    g = r >= 1e12 ? 0 : r / d;
    b = std::abs(x) >= 1e12 ? 0 : -x / d;
}

NetY NetAdmittances(bool isT, double xa, double xb, double xc, double qCoil, double qCap) {
    double ya[2], yb[2], yc[2];
    xImpAdm(GetLoss(xa, qCoil, qCap), xa, ya[0], ya[1]);
    xImpAdm(GetLoss(xb, qCoil, qCap), xb, yb[0], yb[1]);
    xImpAdm(GetLoss(xc, qCoil, qCap), xc, yc[0], yc[1]);
    double shunt1[2] = {ya[0], ya[1]}, series[2] = {yb[0], yb[1]}, shunt2[2] = {yc[0], yc[1]};
    if (isT) {
        // A T of admittances a (source), b (shunt), c (antenna) is the Pi of
        // shunt a b / S, series a c / S and shunt c b / S, S = a + b + c.
        const double s[2] = {ya[0] + yb[0] + yc[0], ya[1] + yb[1] + yc[1]};
        auto prodOverS = [&](const double* u, const double* v, double* out) {
            double re, im;
            CMul(u[0], u[1], v[0], v[1], re, im);
            CDiv(re, im, s[0], s[1], out[0], out[1]);
        };
        prodOverS(ya, yb, shunt1);
        prodOverS(ya, yc, series);
        prodOverS(yc, yb, shunt2);
    }
    NetY y;
    for (int i = 0; i < 2; ++i) {
        y.y11[i] = shunt1[i] + series[i];
        y.y12[i] = -series[i];
        y.y22[i] = shunt2[i] + series[i];
    }
    return y;
}

NetY GetYxx(bool isT, double xa, double xb, double xc, double qCoil, double qCap) {
    MatchPend = 0;
    const NetY y = NetAdmittances(isT, xa, xb, xc, qCoil, qCap);
    for (int i = 1; i <= 2; ++i) {
        NetTab.Y11[1][i] = y.y11[i - 1];
        NetTab.Y12[1][i] = y.y12[i - 1];
        NetTab.Y22[1][i] = y.y22[i - 1];
    }
    return y;
}

std::string PutLC(double x, double freq) {
    if (x >= 0) {
        double uh = x / (kTwoPi * freq);
        if (uh < 0.001) uh = 0;
        if (uh > 99999) uh = 99999;
        return uh < 1 ? FmtNumNear(uh * 1000, 4) + " nH" : FmtNumNear(uh, 4) + " uH";
    }
    double pf = 1e6 / (-x * kTwoPi * freq);
    if (pf < 0.1) pf = 0;
    if (pf > 99999) pf = 99999;
    return pf > 9999 ? FmtNumNear(pf / 1000, 4) + " nF" : FmtNumNear(pf, 4) + " pF";
}

std::string LcRefusal(const std::string& text, double freq, const std::string& name, double& x) {
    std::string unit = GetFld(text, -2, " ");
    for (char& c : unit) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const double scale = unit == "pf"   ? -1e6
                         : unit == "nf" ? -1e3
                         : unit == "nh" ? 0.001
                         : unit == "uh" ? 1
                                        : 0;
    if (scale == 0) {
        const std::string rule = "Entered value must end with ' pF, nF, nH or uH'";
        // (Named after the box it was typed into, as every other refusal.)
        return name.empty() ? rule : RefusedFor(text, name, rule);
    }
    const std::string number = GetFld(text, -1, " ");
    const TypedRange range{name, 0};
    double n = 0;
    const bool taken = TypedTakes(number, range, n);
    // Coils: 2 pi f L; capacitors: -1 / (2 pi f C), open at 0.
    const double w = kTwoPi * freq;
    const double v = scale > 0 ? w * n * scale : n == 0 ? -kOpenX : scale / (n * w);
    if (!taken || !std::isfinite(v)) return NotTakenText(number, range, kUnitRule);
    x = v;
    return {};
}

bool GetLC(const std::string& text, double freq, double& x) { return !LcRefusal(text, freq, "", x).empty(); }
