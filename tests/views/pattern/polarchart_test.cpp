// The polar chart's drawing lists computed directly: the ring sequences and
// spoke starts of the grid on the linear, log and field-strength scales,
// the mirrored azimuth trace of a negative theta, and the lobe data of a
// cut whose peak is its last point.
#include "views/pattern/PolarChart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PatternSupport.h"
#include "shell/lib/StartTables.h"

namespace {

using pattest::kMajor;
using pattest::kMinor;

std::vector<std::string> RingTexts(const PolarChart& chart) {
    std::vector<std::string> labels;
    for (const ChartItem& item : chart.items)
        if (item.kind == ChartItem::Text && item.x1 == -20) labels.push_back(item.text);
    return labels;
}

std::vector<double> Radii(const PolarChart& chart) {
    std::vector<double> radii;
    for (const ChartItem& item : chart.items)
        if (item.kind == ChartItem::Circle) radii.push_back(item.x2);
    return radii;
}

// The start radius of the first spoke line in the colour.
double SpokeStart(const PolarChart& chart, long colour) {
    for (const ChartItem& item : chart.items)
        if (item.kind == ChartItem::Line && item.colour == colour) return std::hypot(item.x1, item.y1);
    return -1;
}

class PolarChartTest : public pattest::PatternTest {};

TEST_F(PolarChartTest, RingSequencesOfTheThreeScales) {
    struct Case {
        const char* what;
        double k;
        int col;
        double lo, hi, step;
        std::vector<std::string> rings;
        std::string unit;
        double from15, from5;  // values where the 15- and 5-degree spokes start
    };
    const Case cases[] = {
        {"linear dB", 0.5, 3, -30, 10, 10, {"10", "0", "-10", "-20", "-30"}, "dBi", -10, 0},
        {"log dB",
         0.89,
         3,
         -120,
         10,
         10,
         {"10", "7", "4", "0", "-5", "-10", "-20", "-30", "-40"},
         "dBi",
         -20,
         -10},
        {"log field",
         0.89,
         4,
         0,
         0.05,
         0.005,
         {"50", "37.5", "25", "15", "10", "5", "2.5", "0"},
         "mV/m",
         0.0025,
         0.0075},
    };
    PatKind = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScaleK = c.k;
        PolarChart chart;
        const PolarScale s{168, c.lo, c.hi, c.step};
        PolGrid(chart, s, -1, c.col);
        EXPECT_EQ(RingTexts(chart), c.rings);
        EXPECT_EQ(ValUnit, c.unit);
        EXPECT_NEAR(SpokeStart(chart, kMajor), ScalePos(c.lo, c.hi, c.from15, c.k) * 168, 1e-9);
        EXPECT_NEAR(SpokeStart(chart, kMinor), ScalePos(c.lo, c.hi, c.from5, c.k) * 168, 1e-9);
        // The outer ring is black, the others the major grid colour.
        const auto circles = Radii(chart);
        ASSERT_FALSE(circles.empty());
        EXPECT_DOUBLE_EQ(circles.front(), 168);
    }
    // The linear scale's last ring lies at the centre, labelled -30 there.
    ScaleK = 0.5;
    PolarChart linear;
    PolGrid(linear, {168, -30, 10, 10}, -1, 3);
    EXPECT_DOUBLE_EQ(Radii(linear).back(), 0);
    EXPECT_EQ(linear.texts.txtCol, "Tot-gain [dBi]");
    EXPECT_EQ(linear.texts.txtCut, "Vertical plane");
}

TEST_F(PolarChartTest, AngleLabelsAndAxisLettersFollowThePlaneAndAngleStyle) {
    ScaleK = 0.89;
    PolarChart vertical, horizontal, compass;
    PolGrid(vertical, {168, -120, 10, 10}, -1, 3);
    PolGrid(horizontal, {168, -120, 10, 10}, 0, 3);
    AngStyle = -1;
    PolGrid(compass, {168, -120, 10, 10}, 0, 3);
    AngStyle = 0;
    // The first label stands at chart angle 0: theta 90 in the vertical
    // plane, phi 0 in the horizontal plane, compass east (90) with AZIM.
    const auto firstLabel = [](const PolarChart& chart) {
        for (const ChartItem& item : chart.items)
            if (item.kind == ChartItem::Text) return item.text;
        return std::string();
    };
    EXPECT_EQ(firstLabel(vertical), "90");
    EXPECT_EQ(firstLabel(horizontal), "0");
    EXPECT_EQ(firstLabel(compass), "90");
    EXPECT_TRUE(HasText(vertical, "XY"));
    EXPECT_TRUE(HasText(horizontal, "X"));
    EXPECT_EQ(horizontal.texts.txtCut, "Horizontal plane");
}

TEST_F(PolarChartTest, AnAzimuthPointWithNegativeThetaIsMirrored) {
    Synthetic(1, 0, 4, 90, [](double, double phi, int) { return phi == 0 ? 0.0 : -10.0; });
    for (int j = 1; j <= 4; ++j) FarPat.Ang(PatIndex(1, j), 1) = -30;
    ScaleK = 0.5;
    PolarChart chart;
    PolScaleAz(chart, 1, 3, {168, -20, 0, 5}, 1, true);
    // Points run from phi 270 down to 0; the last line ends at phi 0, whose
    // x is mirrored to the left.
    ASSERT_EQ(chart.items.size(), 3u);
    EXPECT_DOUBLE_EQ(chart.items.back().x2, -168);
    EXPECT_NEAR(chart.items.back().y2, 0, 1e-9);
    EXPECT_EQ(chart.texts.txtMxAng, "Max gain Phi:0");
    EXPECT_EQ(chart.texts.txtMax[0], "-10 < dBi < 0");
}

TEST_F(PolarChartTest, LobeAtTheLastPointIsAnnotatedOnlyInAnOpenElevationCut) {
    // Theta 0..90: the value grows to its peak at the last point.
    Synthetic(19, 5, 1, 0, [](double theta, double, int) { return theta / 10; });
    ScaleK = 0.5;
    PolarChart el, az;
    PolPlotEl(el, 1, true, 3, {168, -10, 10, 3});
    EXPECT_EQ(Count(el, ChartItem::Line, pattest::kMaxLine), 1);
    EXPECT_TRUE(HasText(el, "90 dg"));
    // The same values along phi (an open azimuth cut) leave it out.
    Synthetic(1, 0, 19, 5, [](double, double phi, int) { return phi / 10; });
    PolPlotAz(az, 1, true, 3, {168, -10, 10, 3});
    EXPECT_EQ(Count(az, ChartItem::Line, pattest::kMaxLine), 0);
}

}  // namespace
