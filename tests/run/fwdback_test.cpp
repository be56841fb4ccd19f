// Forward, back and rear gain: the sector windows (wrapping phi and free-
// space theta, the ground's theta limits, a sector without points), the
// horizon over a lossy ground, the resolution-multiple test, and the F/B
// and F/R of the sweep listings per step against values worked out here
// from the listings' own pattern values.
#include "run/FwdBack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PatternListing.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "run/ReadOut.h"
#include "run/ReadPat.h"
#include "run/Results.h"
#include "shell/lib/Units.h"
#include "support/Nec2c.h"

namespace {

using namespace patterntest;

class FwdBackTest : public ReaderFixture {};

struct Point {
    double theta, phi, value;
};

// FarPat holding the points (value in the total-gain column).
void Fill(const std::vector<Point>& points) {
    PrepareFarField(0, 1000, 1, 1, 10, 10);
    for (std::size_t k = 0; k < points.size(); ++k) {
        const int i = static_cast<int>(k) + 1;
        FarPat.Ang(i, 1) = points[k].theta;
        FarPat.Ang(i, 2) = points[k].phi;
        FarPat.Val(i, 3) = points[k].value;
        FarPat.Val(i, 4) = 100 + points[k].value;
    }
    PntCnt = static_cast<int>(points.size());
}

void Directions(double fwdThe, double fwdPhi, double backThe, double backPhi, int form = -1) {
    FwdThe = fwdThe;
    FwdPhi = fwdPhi;
    BackThe = backThe;
    BackPhi = backPhi;
    BackDir(form, FwdThe, FwdPhi, SecThe, SecPhi);
}

struct WindowCase {
    const char* what;
    int ground;
    std::vector<Point> points;
    double fwd[2], back[2];
    std::array<int, 5> sectors;
    double fwdGain, backGain, rearGain;
};

TEST_F(FwdBackTest, SectorMeansAndTheRearMaximum) {
    const std::vector<Point> ring{{90, 340, 1}, {90, 350, 2},  {90, 0, 3},   {90, 10, 4},
                                  {90, 20, 5},  {90, 180, -7}, {90, 200, -9}};
    const WindowCase cases[] = {
        {"phi window through 360", -1, ring, {90, 0}, {90, 180}, {0, 0, 10, 0, 10}, 3, -7, -7},
        {"free-space theta window through 180",
         -1,
         {{160, 0, 1}, {170, 0, 2}, {180, 0, 3}, {-160, 0, 4}, {-150, 0, 5}, {-140, 0, 6}, {0, 0, -5}},
         {-170, 0},
         {0, 0},
         {0, 20, 0, 0, 0},
         3.5,
         -5,
         3.5},  // the rear half (phi 90..270) holds no point
        {"perfect ground holds the horizon",
         1,
         {{80, 0, 1}, {90, 0, 2}, {90, 180, -3}},
         {90, 0},
         {90, 180},
         {0, 0, 0, 0, 0},
         2,
         -3,
         -3},
        {"back direction off the grid", -1, ring, {90, 0}, {90, 185}, {0, 0, 0, 0, 0}, 3, 3, -7},
        {"one lobe in the rear half",
         -1,
         {{90, 0, 0}, {90, 170, -20}, {90, 180, 3}, {90, 190, -20}},
         {90, 0},
         {90, 180},
         {0, 0, 0, 0, 0},
         0,
         3,
         3},
        {"no forward point", -1, {{90, 180, -2}}, {90, 0}, {90, 180}, {0, 0, 0, 0, 0}, 0, -2, -2},
        // Regression: the rear maximum started at -999, so a rear half of
        // the engine's nulls (-999.99 dB) read -999 and F/R -0.99 dB.
        {"a rear half of nulls",
         -1,
         {{90, 0, -999.99}, {90, 180, -999.99}},
         {90, 0},
         {90, 180},
         {0, 0, 0, 0, 0},
         -999.99,
         -999.99,
         -999.99},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(c.points);
        GndType = c.ground;
        SecN = c.sectors;
        Directions(c.fwd[0], c.fwd[1], c.back[0], c.back[1]);
        FwdBack(0, PntCnt);
        EXPECT_DOUBLE_EQ(FwdGain, c.fwdGain);
        EXPECT_DOUBLE_EQ(BackGain, c.backGain);
        EXPECT_DOUBLE_EQ(RearGain, c.rearGain);
    }
}

TEST_F(FwdBackTest, ColumnRangeAndEmptyTable) {
    Fill({{90, 0, 3}, {90, 180, -7}});
    GndType = -1;
    SecN = {};
    Directions(90, 0, 90, 180);
    FwdBack(1, 2);  // only the second point
    EXPECT_EQ(FwdGain, 0);
    EXPECT_EQ(BackGain, -7);
    OptNVar = 2;
    OptGainCol = 4;
    FwdBack(0, 2);
    EXPECT_EQ(FwdGain, 103) << "the optimizer's gain column";
    OptNVar = 0;
    PatKind = 1;
    FwdBack(0, 2);
    EXPECT_EQ(FwdGain, 103) << "a surface-wave table is judged on E-theta";
    PatKind = 0;
    FwdBack(2, 2);
    EXPECT_EQ(FwdGain, 0);
    EXPECT_EQ(BackGain, 0);
    EXPECT_EQ(RearGain, 0);
}

// The gain columns of the listing's first table, by direction.
double Gain(const std::vector<FarRow>& rows, double theta, double phi) {
    for (const FarRow& w : rows)
        if (w.theta == theta && w.phi == phi) return w.total;
    ADD_FAILURE() << "no row at " << theta << ", " << phi;
    return 0;
}

// Over a finite ground the listing has no field at the horizon (-999.99
// dB). A forward direction at the horizon with no sector width takes the
// last row above it; the back window of such a direction stays a window
// and never wraps round the whole cut, whose -999.99 values would make F/B
// meaningless.
TEST_F(FwdBackTest, HorizonOverLossyGroundTakesTheLastRowAboveIt) {
    PrepareFarField(0, 1000, 19, 37, 10, 10);
    GndType = 0;
    OpenAtTable(Listing("dipole-gn0"), FarHeader);
    ReadPat(0);
    platform::CloseFile(kOutFile);
    const auto rows = FarTables(Listing("dipole-gn0"))[0];
    SecN = {};
    struct Case {
        const char* what;
        int form;
        double fwd[2], back[2];
        double fwdGain, backGain;
    };
    const Case cases[] = {
        {"horizontal, back by phi + 180", -1, {90, 0}, {90, 180}, Gain(rows, 80, 0), Gain(rows, 80, 180)},
        {"vertical, back by -theta", 0, {90, 10}, {-90, 10}, Gain(rows, 80, 10), Gain(rows, -80, 10)},
        {"forward at the other horizon", 0, {-90, 30}, {90, 30}, Gain(rows, -80, 30), Gain(rows, 80, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Directions(c.fwd[0], c.fwd[1], c.back[0], c.back[1], c.form);
        FwdBack(0, PntCnt);
        EXPECT_DOUBLE_EQ(FwdGain, c.fwdGain);
        EXPECT_DOUBLE_EQ(BackGain, c.backGain);
        EXPECT_GT(RearGain, -100);
    }
    // A sector that holds rows below the horizon keeps them and still
    // leaves the horizon out.
    SecN = {0, 20, 0, 20, 0};
    Directions(90, 0, 90, 180);
    FwdBack(0, PntCnt);
    EXPECT_DOUBLE_EQ(FwdGain, (Gain(rows, 70, 0) + Gain(rows, 80, 0)) / 2);
    EXPECT_DOUBLE_EQ(BackGain, (Gain(rows, 70, 180) + Gain(rows, 80, 180)) / 2);
}

// The backward direction must lie on the forward one's resolution grid; a
// difference that is a whole multiple in decimal is one also when its
// binary quotient is not a whole number.
TEST_F(FwdBackTest, ResolutionMultipleComparesWithATolerance) {
    struct Case {
        double fwd, back, res;
        bool multiple;
    };
    const Case cases[] = {
        {10, 10.3, 0.1, true}, {0, 0.7, 0.1, true},     {90, -90, 5, true},      {0, 180, 2.5, true},
        {0, 7, 5, false},      {10, 10.35, 0.1, false}, {0, 0.3001, 0.1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.back) + " from " + std::to_string(c.fwd) + " by " +
                     std::to_string(c.res));
        EXPECT_EQ(ResMultiple(c.back - c.fwd, c.res), c.multiple);
    }
}

// The sweep listings read by the output reader: per step, F/B and F/R equal
// what the step's pattern values give over the sectors: the forward and
// backward directions (from the "CM forw:" card, else the direction of the
// first step's maximum and its opposite) and the rear half around the
// opposite of the forward direction.

struct SweepCase {
    const char* name;
    int steps;
    double fwd[2], back[2];  // theta, phi
    double rearTheta[2];     // the rear half's theta limits
    double rowTheta;         // the row the forward and back values come from: at the horizon of a
                             // lossy ground, the last row above it
};

TEST_F(FwdBackTest, FrontToBackAndFrontToRearOfEveryStep) {
    const SweepCase cases[] = {
        {"dipole-sweep-gen3", 5, {90, 0}, {90, 180}, {0, 180}, 90},
        {"dipole-sweep-fb", 5, {90, 0}, {90, 180}, {0, 180}, 90},
        {"dipole-sweep", 11, {90, 0}, {90, 180}, {0, 180}, 90},  // forward: the maximum of step 1
        {"yagi-gn0-sweep", 3, {90, 0}, {90, 180}, {0, 89.5}, 80},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(LoadListing(m_root, c.name), -1);
        EXPECT_TRUE(m_dialogs.calls.empty());
        ASSERT_EQ(NrSteps, c.steps);
        const auto tables = FarTables(Listing(c.name));
        ASSERT_EQ(tables.size(), static_cast<std::size_t>(c.steps));
        for (int s = 1; s <= c.steps; ++s) {
            SCOPED_TRACE("step " + std::to_string(s));
            const auto& rows = tables[static_cast<std::size_t>(s - 1)];
            const double fwd = Gain(rows, c.rowTheta, c.fwd[1]);
            const double back = Gain(rows, c.rowTheta, c.back[1]);
            double rear = -999;
            for (const FarRow& w : rows)
                if (w.theta >= c.rearTheta[0] && w.theta <= c.rearTheta[1] && w.phi >= 90 && w.phi <= 270)
                    rear = std::max(rear, w.total);
            EXPECT_NEAR(FreqTab.Fwd[static_cast<std::size_t>(s)], fwd, 1e-9);
            EXPECT_NEAR(FreqTab.FBRatio[static_cast<std::size_t>(s)], fwd - back, 1e-9);
            EXPECT_NEAR(FreqTab.FRRatio[static_cast<std::size_t>(s)], fwd - rear, 1e-9);
        }
    }
}

// Regression: a forward theta of -999 marked "no direction given", so a
// direction card of that theta (the Generate dialog writes one as typed)
// had every step's forward gain taken at the first pattern's maximum
// (theta 90, along the dipole's broadside) instead of at the direction the
// sectors make of it, 81.
TEST_F(FwdBackTest, ADirectionCardsThetaIsADirectionWhateverItsValue) {
    m_root.write("dir.nec",
                 "CM dir\r\nCM forw: -999,90 ; back: 99,270\r\nCE\r\nGW 1 21 0 -.5 0 0 .5 0 .001\r\nGE 0\r\n"
                 "EX 0 1 11 0 1 0\r\nFR 0 2 0 0 140 2\r\nRP 0 21 1 1000 0 90 9 0\r\nEN\r\n");
    if (testsupport::Nec2cListing(m_root / "dir.nec", m_root / "dir.out").empty()) return;
    FreshProgram(m_root);
    ModelDir = m_root.path().string() + "/";
    ModelName = "dir";
    ModelExt = ".out";
    ASSERT_EQ(ReadOut(0), -1);
    ASSERT_EQ(NrSteps, 2);
    EXPECT_EQ(FwdThe, 81);
    const auto tables = FarTables(m_root / "dir.out");
    for (int s = 1; s <= 2; ++s)
        EXPECT_DOUBLE_EQ(FreqTab.Fwd[static_cast<std::size_t>(s)], Gain(tables.at(s - 1), 81, 90)) << s;
}

// The optimizer's forward direction is given as typed, unnormalised (a
// surface wave's theta is a height): a theta of -999 stays its direction
// for every evaluation's tables, not replaced by the first table's maximum.
TEST_F(FwdBackTest, TheOptimizersForwardDirectionStaysWhateverItsTheta) {
    FreshProgram(m_root);
    ModelDir = testsupport::DataPath("patterns").string() + "/";
    ModelName = "dipole-sweep";
    ModelExt = ".out";
    OptNVar = 1;
    FwdThe = -999;
    FwdPhi = 30;
    FwdGiven = true;
    ReadOut(0);
    OptNVar = 0;
    EXPECT_EQ(FwdThe, -999);
    EXPECT_EQ(FwdPhi, 30);
}

}  // namespace
