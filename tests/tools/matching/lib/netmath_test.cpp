// The network calculator checked against an independent model: each
// network rebuilt from its element reactances (and loss resistances) as a
// cascade of series and shunt two-ports, in std::complex.
#include "tools/matching/lib/NetMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <sstream>

#include "model/Tables.h"
#include "shell/lib/Cards.h"
#include "shell/lib/Cells.h"

namespace {

using cd = std::complex<double>;

struct Abcd {
    cd a{1}, b{0}, c{0}, d{1};
    Abcd operator*(const Abcd& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d};
    }
};

// The element's impedance with its loss resistance; nullopt when absent.
cd Element(double x, double qCoil, double qCap) {
    double r = 0;
    if (x > 0 && qCoil > 0) r = x / qCoil;
    if (x < 0 && qCap > 0) r = -x / qCap;
    return {r, x};
}

Abcd Series(cd z) { return {1, z, 0, 1}; }
Abcd Shunt(cd z) { return {1, 0, 1.0 / z, 1}; }

// The network of kind k, port 1 at the source.
Abcd Cascade(const NetPositions& p, int k, double qCoil, double qCap) {
    const bool isT = k >= kTLow;
    Abcd m;
    const double xs[3] = {p.XPos1[k], p.XPos2[k], p.XPos3[k]};
    for (int i = 0; i < 3; ++i) {
        if (std::abs(xs[i]) >= kOpenX) continue;  // an open shunt element
        const cd z = Element(xs[i], qCoil, qCap);
        const bool series = isT ? i != 1 : i == 1;
        m = m * (series ? Series(z) : Shunt(z));
    }
    return m;
}

cd InputImpedance(const Abcd& m, cd load) { return (m.a * load + m.b) / (m.c * load + m.d); }

void ExpectNear(cd got, cd want, double rel, const std::string& what) {
    EXPECT_LE(std::abs(got - want), rel * std::max(1.0, std::abs(want)))
        << what << ": " << got << " vs " << want;
}

struct Case {
    double rs, xs, ra, xa, q;
};

std::vector<Case> Cases() {
    std::vector<Case> cases = {
        {50, 0, 53, -153, 0},  {50, 0, 60, -90, 0},  {50, 0, 77, 33, 0},   {52.3, 0, 52.3, 0, 0},
        {50, 0, 50, 30, 0},    {50, 20, 50, -10, 0}, {50, 0, 0.001, 5, 0}, {300, -40, 12, 80, 5},
        {12, 0, 600, -300, 0}, {50, 0, 1000, 0, 20}, {75, 25, 20, -40, 3}, {0.001, 0, 50, 0, 0},
    };
    std::mt19937 gen(28);
    std::uniform_real_distribution<double> r(1, 500), x(-500, 500), q(0, 10);
    for (int i = 0; i < 40; ++i)
        cases.push_back({r(gen), i % 2 ? x(gen) : 0, r(gen), x(gen), i % 3 ? 0 : q(gen)});
    return cases;
}

}  // namespace

TEST(NetMath, EveryNetworkShowsTheSourceItsConjugate) {
    for (const Case& c : Cases()) {
        NetDesign d;
        d.rSrc = c.rs, d.xSrc = c.xs, d.rAnt = c.ra, d.xAnt = c.xa, d.qNet = c.q;
        DesignNets(d);
        const std::string name = std::to_string(c.rs) + "," + std::to_string(c.xs) + " / " +
                                 std::to_string(c.ra) + "," + std::to_string(c.xa);
        ASSERT_TRUE(std::isfinite(d.qL) && std::isfinite(d.qP) && std::isfinite(d.qT)) << name;
        for (int k = kLLow; k <= kTHigh; ++k) {
            const cd zin = InputImpedance(Cascade(d.pos, k, 0, 0), cd(d.rAnt, d.xAnt));
            ExpectNear(zin, std::conj(cd(d.rSrc, d.xSrc)), 1e-6, name + " kind " + std::to_string(k));
        }
    }
}

TEST(NetMath, PiAndTTakeAtLeastTheirLeastQ) {
    NetDesign d;
    d.rSrc = 50, d.rAnt = 200;
    DesignNets(d);
    EXPECT_NEAR(d.qP, 1.01 * std::sqrt(200.0 / 50 - 1), 1e-12);
    EXPECT_NEAR(d.qT, d.qP, 1e-12);
    d.qNet = 5;
    DesignNets(d);
    EXPECT_EQ(d.qP, 5);
    EXPECT_EQ(d.qT, 5);
    // Equal resistances: the L needs no Q, the shunt sits on the antenna side.
    d.rAnt = 50;
    DesignNets(d);
    EXPECT_EQ(d.qL, 1e-7);
    EXPECT_EQ(d.orient, "LH");
    EXPECT_EQ(d.pos.XPos1[kLLow], kOpenX);
    // Equal resistances one rounding apart still give a finite Q.
    d.rSrc = d.rAnt = 52.3;
    d.qNet = 0;
    DesignNets(d);
    EXPECT_TRUE(std::isfinite(d.qP) && std::isfinite(d.qT));
}

TEST(NetMath, NetTabHoldsTheCascadesAdmittancesWithLosses) {
    ResetModelTables();
    for (const Case& c : Cases()) {
        NetDesign d;
        d.rSrc = c.rs, d.xSrc = c.xs, d.rAnt = c.ra, d.xAnt = c.xa, d.qNet = c.q;
        DesignNets(d);
        for (int k = kLLow; k <= kTHigh; ++k) {
            const auto& p = d.pos;
            // An element near a short drops its loss below 1e-6 ohm (and a
            // series short has no Y form): such designs are left out.
            if (std::min({std::abs(p.XPos1[k]), std::abs(p.XPos2[k]), std::abs(p.XPos3[k])}) < 1e-2) continue;
            MatchPend = 2;
            GetYxx(k >= kTLow, p.XPos1[k], p.XPos2[k], p.XPos3[k], 250, 1000);
            EXPECT_EQ(MatchPend, 0);
            const Abcd m = Cascade(p, k, 250, 1000);
            const cd y11 = m.d / m.b, y12 = -(m.a * m.d - m.b * m.c) / m.b, y22 = m.a / m.b;
            const std::string what = "kind " + std::to_string(k);
            ExpectNear(cd(NetTab.Y11[1][1], NetTab.Y11[1][2]), y11, 1e-6, what + " Y11");
            ExpectNear(cd(NetTab.Y12[1][1], NetTab.Y12[1][2]), y12, 1e-6, what + " Y12");
            ExpectNear(cd(NetTab.Y22[1][1], NetTab.Y22[1][2]), y22, 1e-6, what + " Y22");
        }
    }
}

TEST(NetMath, ElementLossesAndAdmittances) {
    EXPECT_EQ(GetLoss(kOpenX, 250, 1000), 0);
    EXPECT_DOUBLE_EQ(GetLoss(250, 250, 1000), 1);
    EXPECT_DOUBLE_EQ(GetLoss(-1000, 250, 1000), 1);
    EXPECT_EQ(GetLoss(100, 0, 1000), 0);  // Q 0: lossless
    EXPECT_EQ(GetLoss(1e-5, 250, 1000), 0);
    double g, b;
    xImpAdm(0, 0, g, b);
    EXPECT_EQ(g, 1 / kShortZ);
    EXPECT_EQ(b, 0);
    xImpAdm(0, kOpenX, g, b);
    EXPECT_EQ(b, 0);
    xImpAdm(3, 4, g, b);
    EXPECT_DOUBLE_EQ(g, 3.0 / 25);
    EXPECT_DOUBLE_EQ(b, -4.0 / 25);
}

// A series element of 0 (a coil of 0 nH: a wire) leaves the shunt element
// beside it whole in the network card the engine reads: the input
// impedance from the card's fields is the antenna's with the shunt across
// it (a 168 pF shunt on 77.6 + j36.6 ohm at 14.2 MHz: 49.83 - j47.36 ohm,
// as nec2c gives for that card; the stand-in for the short swallowed it).
TEST(NetMath, AShortedSeriesPlaceKeepsTheShuntInTheCard) {
    const double freq = 14.2, shuntX = -1e6 / (2 * std::numbers::pi * freq * 168);
    const std::complex<double> antenna(77.609, 36.572);
    struct Case {
        bool isT;
        double xa, xb, xc;
    };
    // An L (its series place in the middle, the shunt on the antenna side)
    // and a T (both series places at the ends wires, the shunt between).
    for (const Case& c : {Case{false, kOpenX, 0, shuntX}, Case{true, 0, shuntX, 0}}) {
        SCOPED_TRACE(c.isT ? "T" : "L");
        const NetY y = NetAdmittances(c.isT, c.xa, c.xb, c.xc, 0, 0);
        std::istringstream card(
            Card4I("NT", 9999, 1, 1, 11, y.y11[0], y.y11[1], y.y12[0], y.y12[1], y.y22[0], y.y22[1], "\t"));
        std::string name;
        int tags[4];
        double f[6];
        card >> name >> tags[0] >> tags[1] >> tags[2] >> tags[3];
        for (double& v : f) card >> v;
        ASSERT_TRUE(card) << card.str();
        const std::complex<double> y11(f[0], f[1]), y12(f[2], f[3]), y22(f[4], f[5]);
        const std::complex<double> in = 1.0 / (y11 - y12 * y12 / (y22 + 1.0 / antenna));
        const std::complex<double> expected = 1.0 / (1.0 / antenna + 1.0 / std::complex<double>(0, shuntX));
        EXPECT_NEAR(in.real(), expected.real(), 0.05) << card.str();
        EXPECT_NEAR(in.imag(), expected.imag(), 0.05) << card.str();
    }
}

// A network passes nothing where a series element's loss from the unloaded
// Q reaches the open value as its reactance would: a Q of 1e-30 does; a
// high Q is lossless and 0 too. The shunt elements' loss never shuts the
// path. The networks' own cascade agrees: what is taken passes power.
TEST(NetMath, ALossThatPassesNothingIsNoFiniteNetwork) {
    NetDesign d;
    d.rAnt = 73.12, d.xAnt = -41.7;
    DesignNets(d);
    struct Case {
        double qCoil, qCap;
        bool finite;
    };
    const Case cases[] = {{250, 1000, true},    {0, 0, true},         {1e30, 1e30, true},
                          {0.01, 0.01, true},   {1e-30, 1000, false}, {250, 1e-30, false},
                          {1e-12, 1000, false}, {1e-310, 1000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.qCoil) + " " + std::to_string(c.qCap));
        EXPECT_EQ(NetsFinite(d, c.qCoil, c.qCap), c.finite);
        if (!c.finite) continue;
        for (int k = kLLow; k <= kTHigh; ++k) {
            const auto& p = d.pos;
            const NetY y = NetAdmittances(k >= kTLow, p.XPos1[k], p.XPos2[k], p.XPos3[k], c.qCoil, c.qCap);
            EXPECT_GT(std::hypot(y.y12[0], y.y12[1]), 1e-6) << k;
        }
    }
    // Only the series elements count: a Pi's shunt capacitor at 0 pF is
    // open, its series element so is not.
    NetDesign pi = d;
    pi.pos.XPos1[kPiLow] = -kOpenX;
    EXPECT_TRUE(NetFinite(pi, kPiLow));
    pi.pos.XPos2[kPiLow] = -kOpenX;
    EXPECT_FALSE(NetFinite(pi, kPiLow));
    EXPECT_TRUE(NetFinite(pi, kTLow));
    // A shunt element of no impedance (a coil of 0 nH) shorts its port:
    // the admittance of 1e12 S it gives passes nothing either.
    for (const auto& [kind, pos] : {std::pair{kLHigh, 1}, std::pair{kLHigh, 3}, std::pair{kPiHigh, 3},
                                    std::pair{kTLow, 2}, std::pair{kTHigh, 2}}) {
        NetDesign shorted = d;
        auto& at = pos == 1 ? shorted.pos.XPos1 : pos == 2 ? shorted.pos.XPos2 : shorted.pos.XPos3;
        if (std::abs(at[kind]) >= kOpenX) continue;  // the L's unused place
        at[kind] = 0;
        EXPECT_FALSE(NetFinite(shorted, kind)) << kind << " " << pos;
        EXPECT_FALSE(NetFinite(shorted, kind, 250, 1000)) << kind << " " << pos;
    }
}

TEST(NetMath, ComponentValuesAsText) {
    const double w = 2 * M_PI * 14;  // ohm per uH, and 1e6 / (ohm * pF) at 14 MHz
    struct {
        const char* text;
        bool rejected;
        double x;
    } rows[] = {
        {" 12 pF", false, -1e6 / (12 * w)},
        {"3.3 UH", false, 3.3 * w},
        {"470   nh", false, 0.47 * w},
        {"2.2 nF", false, -1e3 / (2.2 * w)},
        {"0 pF", false, -kOpenX},
        {"0 nH", false, 0},
        {"12pF", true, 7},
        {"12,pF", true, 7},
        {"12", true, 7},
        {"12 pH", true, 7},
        // The number must be one a box takes, from 0 up.
        {"nan pF", true, 7},
        {"1e999 uH", true, 7},
        {"-5 pF", true, 7},
        {"1,5 nF", true, 7},
        {"0x10 nH", true, 7},
        {"abc uH", true, 7},
        {"1e-310 pF", true, 7},  // a capacitance whose reactance overflows
    };
    for (const auto& row : rows) {
        double x = 7;
        EXPECT_EQ(GetLC(row.text, 14, x), row.rejected) << row.text;
        EXPECT_NEAR(x, row.x, 1e-9 * std::abs(row.x)) << row.text;
    }
    double x = 7;
    EXPECT_EQ(
        LcRefusal("nan pF", 14, "Pi - low pass Xs", x),
        "Not taken for Pi - low pass Xs: nan\nIt takes a number from 0 to 1E+30, followed by pF, nF, nH or "
        "uH.");
    EXPECT_EQ(LcRefusal("12", 14, "Xs", x),
              "Not taken for Xs: 12\nEntered value must end with ' pF, nF, nH or uH'");
    EXPECT_EQ(LcRefusal(" ", 14, "Xs", x),
              "Not taken for Xs: (empty)\nEntered value must end with ' pF, nF, nH or uH'");
    EXPECT_EQ(PutLC(3.3 * w, 14), "3.3 uH");
    EXPECT_EQ(PutLC(0.47 * w, 14), "470 nH");
    EXPECT_EQ(PutLC(-1e6 / (12 * w), 14), "12 pF");
    EXPECT_EQ(PutLC(-1e6 / (22000 * w), 14), "22 nF");
    EXPECT_EQ(PutLC(-1e-9, 14), "100 nF");             // capacitances cap at 99999 pF
    EXPECT_EQ(PutLC(1e12, 14), PutLC(99999 * w, 14));  // and inductances at 99999 uH
    EXPECT_EQ(PutLC(1e-4, 14), "0 nH");
}
