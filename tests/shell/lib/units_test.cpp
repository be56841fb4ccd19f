/*
 * Checks the unit, angle, step and index helpers, most of which take their mode from global
 * settings and not from arguments. A typical test walks a table of cases: it writes the globals of
 * one case, calls the helper and compares the result, with a trace that names the case on failure.
 * Results also rest on two shared tables, the wire gauges in AwgTab and the 1-2-5 series in
 * StepTab, both counted from 1. The fixture sets the globals back around each test, so cases may
 * leave them changed.
 */
#include "shell/lib/Units.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "model/Tables.h"

namespace {

// Every test starts from the values a fresh start has.
class Units : public testing::Test {
protected:
    // A global that a new test changes has to be added here, or its value leaks into the tests
    // that follow.
    void SetUp() override {
        LengthUnit = RadiusUnit = AngStyle = CircPol = 0;
        EngineNo = 1;
        Freq = 299.8;
        GndType = -1;
        NRadl = 0;
        PatKind = -9;
        GridCnt = {0, 0, 0};
        SurfWave = PatLayout = 0;
    }
    void TearDown() override { SetUp(); }
};

TEST_F(Units, Tables) {
    // Standard gauge radii: gauge 0 is 4.126 mm, gauge 12 1.026 mm, gauge 20 0.406 mm.
    EXPECT_NEAR(AwgTab[1], 4.1257e-3, 1e-7);
    // The index is the gauge number plus 1, as gauge 0 takes entry 1.
    EXPECT_NEAR(AwgTab[13], 1.0263e-3, 1e-7);
    EXPECT_NEAR(AwgTab[21], 4.0591e-4, 1e-8);
    for (int i = 2; i <= 21; ++i) EXPECT_LT(AwgTab[i], AwgTab[i - 1]) << i;

    EXPECT_EQ(StepTab[1], 1e-9);
    EXPECT_EQ(StepTab[2], 2e-9);
    EXPECT_EQ(StepTab[3], 5e-9);
    // Three entries make a decade, so 1 is nine decades past 1e-9: entry 1 + 9 x 3 = 28.
    EXPECT_DOUBLE_EQ(StepTab[28], 1);
    EXPECT_DOUBLE_EQ(StepTab[43], 1e5);
    // The repeated products lie just below the decimal values here.
    EXPECT_LT(StepTab[12], 5e-6);
    // Code that compares a typed decimal with an entry must allow for this: 2e-4 counts as greater
    // than its own entry 17.
    EXPECT_LT(StepTab[17], 2e-4);
}

TEST_F(Units, LengthsInEveryUnit) {
    // clang-format off
    const struct {
        int unit;
        double freq, user, metres;
    } cases[] = {
        {0, 14, 3.5, 3.5},
        {1, 14.99, 0.5, 10},  // half a wavelength at 14.99 MHz
        {1, 299.8, 2, 2},     // one metre per wavelength
        {1, 0, 2, 2},         // no frequency: the default 299.8 MHz, never infinite
        {2, 14, 10, 3.048},
        {3, 14, 100, 2.54},
        {7, 14, 4, 4},        // unknown unit: metres
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << c.unit << " freq " << c.freq << " value " << c.user);
        LengthUnit = c.unit;
        Freq = c.freq;
        EXPECT_NEAR(ToMtr(c.user), c.metres, 1e-12);
        // The way back must use the same fallbacks as the way there, so a frequency of 0 or an
        // unknown unit also returns the typed value.
        EXPECT_NEAR(FromMtr(c.metres), c.user, 1e-12);
    }
}

// The half is rounded on the table index, not on the gauge: #11.5 gives index 12.5, held to the
// even 12, which is gauge 11, while #12.5 gives 13.5 and so 14, gauge 13. For plain numbers the
// lower limit of 1e-6 applies in the user's unit before scaling, so it is 1e-9 m in millimetres
// but 2.54e-8 m in inches. Text after the number, as in 1.5mm, is ignored.
TEST_F(Units, RadIn) {
    const struct {
        const char* text;
        int unit;
        double metres;
    } cases[] = {
        // Gauges in any unit, held to 0..20, halves to even.
        {"#12", 1, AwgTab[13]},
        {"#12", 0, AwgTab[13]},
        {"#0", 1, AwgTab[1]},
        {"#25", 1, AwgTab[21]},
        {"#-3", 1, AwgTab[1]},
        {"#11.5", 1, AwgTab[12]},
        {"#12.5", 1, AwgTab[14]},
        {"#x", 1, AwgTab[1]},
        {"#1e300", 1, AwgTab[21]},
        // Numbers in mm or inches, at least 1e-6.
        {"2", 0, 0.002},
        {"1.5mm", 0, 0.0015},
        {"0.5", 1, 0.0127},
        {"0", 0, 1e-9},
        {"", 1, 0.0254e-6},
        {"-3", 0, 1e-9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "' unit " << c.unit);
        RadiusUnit = c.unit;
        EXPECT_DOUBLE_EQ(RadIn(c.text), c.metres);
    }
}

TEST_F(Units, RadOut) {
    const struct {
        int unit;
        double metres, shown;
        // The index into AwgTab, not the gauge number: 13 means gauge 12 and 1 means gauge 0,
        // which leaves 0 free to say that no gauge fits.
        int gauge;
    } cases[] = {
        {0, 0.001, 1, 0},
        {0, AwgTab[13], AwgTab[13] / 0.001, 0},  // millimetres never name a gauge
        {1, 0.001, 0.03937007874, 0},            // no gauge within 1.5 %
        {1, AwgTab[13], AwgTab[13] / 0.0254, 13},
        {1, AwgTab[1] * 1.014, AwgTab[1] * 1.014 / 0.0254, 1},
        {1, AwgTab[1] * 1.016, AwgTab[1] * 1.016 / 0.0254, 0},
        {1, AwgTab[21] * 0.986, AwgTab[21] * 0.986 / 0.0254, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << c.unit << " radius " << c.metres);
        RadiusUnit = c.unit;
        // A start value no case expects, so a call that fails to set the gauge shows up even where
        // 0 is wanted.
        int gauge = -5;
        EXPECT_NEAR(RadOut(c.metres, gauge), c.shown, 1e-9);
        EXPECT_EQ(gauge, c.gauge);
    }
}

// Values already on a limit are kept, while others are folded in: 360 stays 360 but 720 gives 0,
// and 180 stays 180 but 540 gives -180. One direction can thus come back as two different numbers.
TEST_F(Units, Norm360AndNorm180) {
    const struct {
        double a, n360, n180;
    } cases[] = {
        {360, 360, 0},   {-360, 0, 0},      {359.9, 359.9, -0.1}, {720, 0, 0},      {-90, 270, -90},
        {180, 180, 180}, {-180, 180, -180}, {540, 180, -180},     {-190, 170, 170}, {190, 190, -170},
        {0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_NEAR(Norm360(c.a), c.n360, 1e-9);
        EXPECT_NEAR(Norm180(c.a), c.n180, 1e-9);
    }
    // With a surface wave nothing is folded into the half circle; -190 only loses its sign.
    SurfWave = -1;
    EXPECT_EQ(Norm180(-190), 190);
    EXPECT_EQ(Norm180(30), 30);
}

TEST_F(Units, CvtPhiAndCvtTheta) {
    const struct {
        int style, surf;
        double a, phi, theta;
    } cases[] = {
        {-1, 0, 0, 90, 90},
        {-1, 0, 90, 0, 0},
        {-1, 0, 180, 270, -90},
        {-1, 0, -90, 180, 180},
        {-1, 0, 270, 180, -180},
        {0, 0, 400, 40, 40},
        {0, 0, -10, 350, -10},
        {0, 0, 360, 360, 0},
        {0, 0, 200, 200, -160},
        // With a surface wave theta is a height and stays unchanged.
        {-1, -1, 0, 90, 0},
        {-1, -1, 250, 200, 250},
    };
    // Style -1 turns an angle into 90 - a, then each function folds it into its own range: for 180
    // that is -90, which phi shows as 270 and theta as -90. Style 0 only folds, so 400 becomes 40.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " surf " << c.surf << " a " << c.a);
        AngStyle = c.style;
        SurfWave = c.surf;
        EXPECT_NEAR(CvtPhi(c.a), c.phi, 1e-12);
        EXPECT_NEAR(CvtTheta(c.a), c.theta, 1e-12);
    }
    // Each conversion is its own inverse.
    AngStyle = -1;
    // For 170 the first call gives -80, folded to 280, and the second -190, folded back to 170.
    for (double a : {0.0, 33.0, 170.0, 359.0}) EXPECT_NEAR(CvtPhi(CvtPhi(a)), a, 1e-12) << a;
    for (double a : {-90.0, 0.0, 45.0, 135.0}) EXPECT_NEAR(CvtTheta(CvtTheta(a)), a, 1e-12) << a;
}

// Form 1 turns phi by half a circle, so 270 becomes 90, and form 0 keeps phi and moves theta to
// the other side instead. GndType -1 also reverses the vertical part: 45 becomes 135 in form 1 and
// -135 in form 0, where ground 0 gives 45 and -45.
TEST_F(Units, BackDir) {
    // clang-format off
    const struct {
        int form, gnd, kind;
        double theta, phi, backTheta, backPhi;
    } cases[] = {
        {1, 0, 0, 45, 30, 45, 210},
        {1, -1, 0, 45, 30, 135, 210},
        {0, 0, 0, 45, 30, -45, 30},
        {0, -1, 0, 45, 30, -135, 30},
        {1, 0, 0, 80, 270, 80, 90},
        {0, -1, 0, -60, 10, 120, 10},
        {1, -1, 1, 45, 30, 45, 210},  // surface-wave mode keeps theta
        {0, 0, 1, 45, 30, 45, 30},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "form " << c.form << " gnd " << c.gnd << " kind " << c.kind << " ("
                                        << c.theta << "," << c.phi << ")");
        GndType = c.gnd;
        PatKind = c.kind;
        double bt = 0, bp = 0;
        BackDir(c.form, c.theta, c.phi, bt, bp);
        EXPECT_NEAR(bt, c.backTheta, 1e-12);
        EXPECT_NEAR(bp, c.backPhi, 1e-12);
    }
}

TEST_F(Units, ScalarHelpers) {
    EXPECT_EQ(Log10(0), -1e99);
    EXPECT_EQ(Log10(-5), -1e99);  // no logarithm: the same floor, never NaN
    // Compared exactly: dividing natural logarithms would give 2.9999999999999996 and fail here.
    EXPECT_EQ(Log10(1000), 3);
    EXPECT_NEAR(Log10(2), 0.30103, 1e-5);
    EXPECT_EQ(MinD(2, -3), -3);
    EXPECT_EQ(MaxD(2, -3), 2);
    EXPECT_EQ(MinI(-7, 4), -7);
    EXPECT_EQ(MaxI(-7, 4), 4);
}

// Up and down go by size with the sign kept, so -3 steps up to -5. Zero has no neighbour and stays
// 0. Outside the series both directions give the nearest end: 2e5 gives 1e5 twice, and 1e-12 gives
// 1e-9 twice.
TEST_F(Units, StepUpAndStepDown) {
    const struct {
        double x, up, down;
    } cases[] = {
        {0.3, 0.5, 0.2},
        {0.5, 1, 0.2},
        {0.2, 0.5, 0.1},
        {-3, -5, -2},
        {2, 5, 1},
        {5, 10, 2},
        {0, 0, 0},
        {2e5, 1e5, 1e5},
        {1e5, 1e5, 5e4},
        {1e-9, 2e-9, 1e-9},
        {3e-9, 5e-9, 2e-9},
        {1e-12, 1e-9, 1e-9},
        {-1e-12, -1e-9, -1e-9},
        // The series entry for 1e-5 lies just below 1e-5, so it is "below" 1e-5.
        {1e-5, 2e-5, StepTab[13]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_DOUBLE_EQ(StepUp(c.x), c.up);
        EXPECT_DOUBLE_EQ(StepDown(c.x), c.down);
    }
}

TEST_F(Units, GridIndexes) {
    GridCnt = {4, 3, 2};
    EXPECT_EQ(NfIndex(1, 1, 1), 1);
    EXPECT_EQ(NfIndex(4, 1, 1), 4);
    EXPECT_EQ(NfIndex(1, 2, 1), 5);
    // Point numbers start at 1 and the first index runs fastest: 1 + 3 + 2 x 4 + 1 x 4 x 3 = 24.
    EXPECT_EQ(NfIndex(4, 3, 2), 24);
    EXPECT_EQ(PatIndex(2, 3), 10);  // theta fastest: 4 x (3 - 1) + 2
    PatLayout = 1;
    EXPECT_EQ(PatIndex(2, 3), 6);  // phi fastest: (2 - 1) x 3 + 3

    // Beyond the 32-bit range the point number is held, not wrapped.
    GridCnt = {30000, 30000, 30000};
    EXPECT_EQ(NfIndex(30000, 30000, 30000), INT_MAX);
    GridCnt = {-30000, 30000, 30000};
    EXPECT_EQ(NfIndex(1, 30000, 30000), INT_MIN);
    PatLayout = 0;
    GridCnt = {70000, 70000, 0};
    // The number would be 69999 x 70000 + 70000 = 4.9e9, past the int limit of about 2.1e9, so the
    // arithmetic needs a wider type before the result is held.
    EXPECT_EQ(PatIndex(70000, 70000), INT_MAX);
}

// The first row meets several conditions at once and the next ones drop the winner in turn, which
// pins their order. The sign of EngineNo plays no part: -2 acts like 2 and -3 like 3. Radials
// matter by being there, not by their number: kind 2 with 8 and kind 5 with 4 both give 5, and
// without radials both give 2.
TEST_F(Units, GetPatTyp) {
    // clang-format off
    const struct {
        int mode, surf, engine, gnd, kind, radials;
        double want;
    } cases[] = {
        {4, -1, 1, 3, 2, 8, -1},  // near field first
        {2, -1, 1, 3, 2, 8, 1},   // then the surface wave
        {2, 0, 1, 3, 2, 8, 3},    // then the MiniNec ground,
        {2, 0, -2, 3, 2, 8, 3},
        {2, 0, 3, 3, 2, 8, 5},    // which Nec4D does not use
        {2, 0, -3, 3, 0, 0, 0},
        // Then the pattern kind with and without radials.
        {2, 0, 1, 0, 2, 8, 5},  {2, 0, 1, 0, 2, 0, 2},  {2, 0, 1, 0, 3, 4, 6},
        {2, 0, 1, 0, 6, 0, 3},  {2, 0, 1, 0, 5, 4, 5},  {2, 0, 1, 0, 5, 0, 2},
        {2, 0, 1, 0, 0, 4, 4},  {2, 0, 1, 0, -9, 0, 0}, {2, 0, 1, 0, 4, 0, 0},
        {2, 0, 1, 0, 1, 4, 4},  {2, 0, 1, 0, 7, 4, 7},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << " surf " << c.surf << " engine " << c.engine << " gnd " << c.gnd
                     << " kind " << c.kind << " radials " << c.radials);
        SurfWave = c.surf;
        EngineNo = c.engine;
        GndType = c.gnd;
        PatKind = c.kind;
        NRadl = c.radials;
        EXPECT_EQ(GetPatTyp(c.mode), c.want);
    }
}

// A far field has a fixed unit and scale 1 whatever the value, and CircPol matters only there.
// Otherwise the unit changes at 1e-6, 1e-3 and 1, each limit belonging to the larger unit; 5e-4
// with scale 1e-6 reads as 500 uV/m.
TEST_F(Units, FldUnit) {
    const struct {
        int far, circ;
        double v;
        const char* name;
        double scale;
    } cases[] = {
        {-1, 0, 5e-7, "dBi", 1},    {1, -1, 12, "dBic", 1},     {0, 0, 5e-7, "nV/m", 1e-9},
        {0, 0, 1e-6, "uV/m", 1e-6}, {0, 0, 5e-4, "uV/m", 1e-6}, {0, 0, 0.001, "mV/m", 0.001},
        {0, 0, 1, " V/m", 1},       {0, -1, 250, " V/m", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "far " << c.far << " circ " << c.circ << " v " << c.v);
        CircPol = c.circ;
        double scale = -1;
        EXPECT_EQ(FldUnit(c.far, c.v, scale), c.name);
        EXPECT_EQ(scale, c.scale);
    }
}

}  // namespace
