// The stub and section calculator checked against an independent model: the
// lengths turned back into electrical lengths and cascaded as lossless
// lines, the stub in parallel or in series; the input must be the feed
// impedance. Where the calculator finds no solution, a scan of L1 must
// find none either.
#include "tools/matching/lib/StubMath.h"

#include <gtest/gtest.h>

#include <complex>
#include <random>

#include "model/Tables.h"
#include "shell/lib/Units.h"

namespace {

using cd = std::complex<double>;
constexpr double kRad = M_PI / 180;

// Input impedance of a lossless line of z0 ohm and deg electrical degrees.
cd Line(cd load, double z0, double deg) {
    const cd jt(0, std::tan(deg * kRad));
    return z0 * (load + z0 * jt) / (z0 + load * jt);
}
cd ShortStub(double z0, double deg) { return cd(0, z0 * std::tan(deg * kRad)); }
cd OpenStub(double z0, double deg) { return cd(0, -z0 / std::tan(deg * kRad)); }

// Whether some L1 in 0..180 degrees reaches the wanted input resistance
// (series stub) or conductance (parallel stub).
bool ScanFinds(const StubIn& in) {
    double lo = 1e300, hi = -1e300;
    for (int i = 0; i <= 36000; ++i) {
        const cd z = Line(cd(in.ra, in.xa), in.z1, i * 0.005);
        const double v = in.kind == kSeriesStub ? z.real() : (1.0 / z).real();
        lo = std::min(lo, v), hi = std::max(hi, v);
    }
    const double want = in.kind == kSeriesStub ? in.zsrc : 1 / in.zsrc;
    return want >= lo && want <= hi;
}

std::vector<StubIn> Cases(int kind) {
    std::vector<StubIn> cases;
    auto add = [&](double zs, double ra, double xa, double z1, double z2) {
        StubIn in;
        in.kind = kind, in.zsrc = zs, in.ra = ra, in.xa = xa, in.z1 = z1, in.z2 = z2;
        cases.push_back(in);
    };
    for (double z2 : {50.0, 75.0}) {
        add(50, 53, -153, 50, z2);
        add(50, 60, -90, 50, z2);
        add(50, 77, 33, 50, z2);
    }
    add(52.3, 52.3, 0, 52.3, 50);
    add(50, 50, 40, 50, 75);
    add(50, 1, 0, 50, 75);
    add(50, 2000, 800, 75, 300);
    add(50, 10, 5, 300, 50);  // low on a high line: infeasible for a series stub
    std::mt19937 gen(2028);
    std::uniform_real_distribution<double> r(1, 800), x(-800, 800), z(25, 450);
    for (int i = 0; i < 60; ++i) add(z(gen), r(gen), x(gen), z(gen), z(gen));
    return cases;
}

std::string Name(const StubIn& in) {
    return std::to_string(in.ra) + "," + std::to_string(in.xa) + " on " + std::to_string(in.z1) + " to " +
           std::to_string(in.zsrc);
}

}  // namespace

TEST(StubMath, ParallelAndSeriesStubsGiveTheFeedImpedance) {
    for (int kind : {kParallelStub, kSeriesStub}) {
        int solved = 0;
        for (const StubIn& in : Cases(kind)) {
            const StubAngles a = getstub(in);
            EXPECT_EQ(a.none, !ScanFinds(in)) << Name(in);
            if (a.none) continue;
            ++solved;
            for (int s = 0; s < 2; ++s) {
                EXPECT_GE(a.l1[s], 0);
                EXPECT_LE(a.l1[s], 180);
                const cd zl = Line(cd(in.ra, in.xa), in.z1, a.l1[s]);
                for (const cd stub : {ShortStub(in.z2, a.l2Short[s]), OpenStub(in.z2, a.l2Open[s])}) {
                    const cd zin = kind == kSeriesStub ? zl + stub : 1.0 / (1.0 / zl + 1.0 / stub);
                    EXPECT_LE(std::abs(zin - in.zsrc), 1e-6 * in.zsrc)
                        << Name(in) << " solution " << s << ": " << zin;
                }
            }
        }
        EXPECT_GT(solved, 30);
    }
}

TEST(StubMath, SectionsGiveTheFeedLineImpedance) {
    int solved = 0, none = 0;
    for (StubIn in : Cases(kSection)) {
        in.z1 = std::nearbyint(in.z1), in.z2 = std::nearbyint(in.z2);
        const StubAngles a = GetSect(in);
        if (a.none) {
            ++none;
            continue;
        }
        ++solved;
        for (int s = 0; s < 2; ++s) {
            const cd zin = Line(Line(cd(in.ra, in.xa), in.z1, a.l1[s]), in.z2, a.l2Open[s]);
            EXPECT_LE(std::abs(zin - in.z1), 1e-6 * in.z1) << Name(in) << " solution " << s << ": " << zin;
        }
    }
    EXPECT_GT(solved, 10);
    EXPECT_GT(none, 3);
}

TEST(StubMath, EdgeCases) {
    // Matched already: c becomes 1e-8 and L1 is 0 for both solutions.
    StubIn in;
    in.ra = in.z1 = in.zsrc = 50;
    const StubAngles a = getstub(in);
    ASSERT_FALSE(a.none);
    EXPECT_NEAR(a.l1[0], 0, 1e-6);
    EXPECT_NEAR(a.l1[1], 0, 1e-6);
    // Nothing to cancel: a short stub of 0, an open stub of 90 degrees.
    double sh, op;
    StubLen(0, 75, sh, op);
    EXPECT_NEAR(sh, 0, 1e-6);
    EXPECT_NEAR(op, 90, 1e-6);
    // A section with the antenna at the feed impedance has nothing to do.
    in.kind = kSection, in.z2 = 75;
    EXPECT_TRUE(GetSect(in).none);
    EXPECT_EQ(StubResults(in).l1a, "None");
    EXPECT_EQ(StubResults(in).l2ao, "");
    // A zero denominator gives None, never an infinite length.
    in.kind = kParallelStub, in.ra = 150, in.z1 = 50, in.xa = 0;  // g = 0.25
    in.zsrc = 2 * 50 * 1.25 / 0.75;
    EXPECT_TRUE(getstub(in).none);
}

TEST(StubMath, LengthsInTheUsersUnit) {
    ResetModelTables();
    Freq = 14;
    LengthUnit = 0;
    EXPECT_DOUBLE_EQ(LineMetres(90, 0.66, 14), 299.8 / 14 / 4 * 0.66);
    EXPECT_DOUBLE_EQ(LineMetres(90, 1, 0), 299.8 / 0.1 / 4);  // frequency floored at 0.1 MHz
    StubIn in;
    in.ra = 60, in.xa = -90, in.freq = 14;
    const StubTexts m = StubResults(in);
    LengthUnit = 1;  // wavelengths, at the model frequency
    const StubTexts wl = StubResults(in);
    EXPECT_NEAR(std::stod(wl.l1a), std::stod(m.l1a) / (299.8 / 14), 1e-4);
    LengthUnit = 0;
}
