// What the Smith chart draws over its background: where the locus breaks,
// the readouts, the line move, the mouse readout and the window's aspect.
#include "views/charts/lib/SmithOverlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "views/charts/Sm.h"
#include "views/charts/lib/SmithGrid.h"

namespace {

// The locus segments of a list: (from, to) chart points with their colour.
std::vector<ChartItem> Segments(const std::vector<ChartItem>& items) {
    std::vector<ChartItem> segments;
    for (const ChartItem& item : items)
        if (item.kind == ChartItem::Line && (item.colour == kSmithRed || item.colour == kSmithBlue) &&
            item.width == 2)
            segments.push_back(item);
    return segments;
}

TEST(SmithOverlay, LocusBreaksBetweenSweepHandPointsAndImports) {
    SmithPass pass;
    pass.points.push_back({14.2, 50, 0, 0});
    for (int i = 1; i <= 10; ++i) pass.points.push_back({14.0 + 0.1 * i, 40.0 + i, 5.0 * i, 98});
    pass.nrSteps = 10;
    for (double eff : {-1, -1, -2, -2, -3, -1}) pass.points.push_back({0, 20, -10 + eff, eff});
    pass.cur = 1;
    std::vector<bool> joined;
    for (int i = 0; i < static_cast<int>(pass.points.size()); ++i)
        joined.push_back(JoinsPrevious(pass.points, i, pass.nrSteps));
    const std::vector<bool> expected = {false, false, true,  true, true,  true, true,  true, true,
                                        true,  true,  false, true, false, true, false, false};
    EXPECT_EQ(joined, expected) << "row 0 and row 1 are never joined; a change of series breaks";

    SmithReadout readout;
    const std::vector<ChartItem> segments = Segments(SmithOverlayItems(pass, readout));
    ASSERT_EQ(segments.size(), 9u + 2u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(segments[i].colour, kSmithRed);
    for (int i = 9; i < 11; ++i) EXPECT_EQ(segments[i].colour, kSmithBlue);
}

TEST(SmithOverlay, ReadoutsOfTheSelectedPoint) {
    SmithPass pass;
    pass.points = {{14.2, 50, 0, 0}, {14.05, 50, 0, 100}, {14.1, 25, 0, 100}};
    pass.nrSteps = 2;
    pass.cur = 1;
    SmithReadout readout;
    const auto radii = [](const std::vector<ChartItem>& items) {
        int n = 0;
        for (const ChartItem& item : items) n += item.kind == ChartItem::Line && item.colour == kSmithGreen;
        return n;
    };
    EXPECT_EQ(radii(SmithOverlayItems(pass, readout)), 0) << "a matched point has no direction to point in";
    EXPECT_EQ(readout.fr, "Freq : 14.05 Mhz");
    EXPECT_EQ(readout.r, "S11 : 0") << "a matched point";
    EXPECT_EQ(readout.z1a, "Imp. : 50 + j 0 ohm");
    EXPECT_FALSE(readout.showZ2);

    pass.cur = 2;
    pass.polar = -1;
    EXPECT_EQ(radii(SmithOverlayItems(pass, readout)), 1);
    EXPECT_EQ(readout.r, "S11 : 0.333 @ 180 \u00B0");
    EXPECT_EQ(readout.z1a, "Imp. : 25 ohm @ 0 \u00B0");

    pass.cur = 0;
    pass.freq0 = 14.2;
    SmithOverlayItems(pass, readout);
    EXPECT_EQ(readout.fr, "Freq : 14.2 Mhz") << "row 0 reads the model's frequency";

    // A source that draws no current: an infinite impedance, the open circuit.
    pass.points.push_back({14.15, HUGE_VAL, 0, 100});
    pass.nrSteps = 3;
    pass.cur = 3;
    pass.polar = 0;
    const std::vector<ChartItem> items = SmithOverlayItems(pass, readout);
    EXPECT_EQ(readout.z1a, "Imp. : inf + j 0 ohm");
    EXPECT_EQ(readout.r, "S11 : 1 @ 0 \u00B0");
    const ChartItem& dot = items.back();
    EXPECT_NEAR(dot.x1, 1, 1e-12);
    EXPECT_NEAR(dot.y1, 0, 1e-12);
}

// Regression: on a sweep of 0.05 MHz steps from 300.00000001 MHz, 300.05
// and 300.1 both read "Freq : 300.1 Mhz", in an imported series too. Each
// step's frequency reads apart from the steps the locus joins it to, and
// as itself.
TEST(SmithOverlay, NeighbouringStepsReadApart) {
    SmithPass pass;
    pass.points.push_back({300.00000001, 50, 0, 0});
    for (int i = 1; i <= 7; ++i)
        pass.points.push_back({300.00000001 + 0.05 * (i - 1), 40.0 + i, 5.0 * i, 98});
    pass.nrSteps = 7;
    for (int i = 0; i < 7; ++i) pass.points.push_back({300.00000001 + 0.05 * i, 20, -10.0 + i, -2});
    std::vector<std::string> texts;
    for (pass.cur = 1; pass.cur < static_cast<int>(pass.points.size()); ++pass.cur) {
        SmithReadout readout;
        SmithOverlayItems(pass, readout);
        const std::string number = readout.fr.substr(7, readout.fr.size() - 11);
        EXPECT_NEAR(std::stod(number), pass.points[pass.cur].freq, 0.0025) << readout.fr;
        if (!texts.empty()) {
            EXPECT_NE(readout.fr, texts.back()) << pass.cur;
        }
        texts.push_back(readout.fr);
    }
    EXPECT_EQ(texts[1], "Freq : 300.05 Mhz");
    EXPECT_EQ(texts[7], "Freq : 300 Mhz") << "the first imported point, joined to none before it";
}

// Regression: after an import that cleared the sweep, the last model's
// point (row 0) stayed on the chart as a small black ring. Row 0 is drawn
// only without a sweep, where it is the model's one point.
TEST(SmithOverlay, RowZeroOnlyWithoutASweep) {
    SmithPass pass;
    pass.points = {{144, 73, 42, 0}, {300, 25, 0, -2}, {300.1, 30, 10, -2}};
    const auto ringsAtRowZero = [&pass] {
        double m, a, x, y;
        ZtoRho(73.0 / 50, 42.0 / 50, m, a);
        x = m * std::cos((a - 90) * M_PI / 180);
        y = m * std::sin((a - 90) * M_PI / 180);
        SmithReadout readout;
        int n = 0;
        for (const ChartItem& item : SmithOverlayItems(pass, readout))
            n += item.kind == ChartItem::Circle && std::hypot(item.x1 - x, item.y1 - y) < 1e-9;
        return n;
    };
    pass.nrSteps = 2;  // the import took the place of the sweep
    pass.cur = 1;
    EXPECT_EQ(ringsAtRowZero(), 0);
    pass.nrSteps = 0;  // points added to a model of one frequency
    pass.cur = 0;
    EXPECT_EQ(ringsAtRowZero(), 2) << "its ring and the selected point";
}

TEST(SmithOverlay, LineMoveTurnsTowardTheGenerator) {
    double r, x;
    LineMove(25, 0, 25, 50, r, x);  // 1/8 wavelength
    EXPECT_NEAR(r, 40, 1e-9);
    EXPECT_NEAR(x, 30, 1e-9);
    LineMove(30, -40, 50, 50, r, x);  // a quarter wavelength: Z0^2 / Z
    EXPECT_NEAR(r, 30, 1e-9);
    EXPECT_NEAR(x, 40, 1e-9);
    LineMove(30, -40, 100, 50, r, x);  // half a wavelength: back where it started
    EXPECT_NEAR(r, 30, 1e-9);
    EXPECT_NEAR(x, -40, 1e-9);

    // Two steps: the cyan radius 7.2 degrees clockwise of the green one.
    SmithPass pass;
    pass.points = {{14.2, 25, 0, 0}, {14.2, 25, 25, 100}};
    pass.nrSteps = 1;
    pass.cur = 1;
    pass.moveSteps = 2;
    SmithReadout readout;
    double green = 0, cyan = 0;
    for (const ChartItem& item : SmithOverlayItems(pass, readout)) {
        if (item.kind != ChartItem::Line || item.x1 != 0 || item.y1 != 0) continue;
        if (item.colour == kSmithGreen) green = std::atan2(item.y2, item.x2);
        if (item.colour == kSmithCyan) cyan = std::atan2(item.y2, item.x2);
    }
    EXPECT_NEAR(std::remainder(green - cyan, 2 * M_PI) * 180 / M_PI, 7.2, 1e-9);
    EXPECT_TRUE(readout.showZ2);
    EXPECT_EQ(readout.z2.rfind("Z/Y  : ", 0), 0u);
}

TEST(SmithOverlay, MouseImpedanceAndTheOpenCircuitPoint) {
    double r = 0, x = 0;
    ASSERT_TRUE(MouseImpedance(0, 0, 50, r, x));
    EXPECT_NEAR(r, 50, 1e-12);
    EXPECT_NEAR(x, 0, 1e-12);
    ASSERT_TRUE(MouseImpedance(0, -0.5, 50, r, x));
    EXPECT_NEAR(r, 30, 1e-12);
    EXPECT_NEAR(x, -40, 1e-12);
    EXPECT_FALSE(MouseImpedance(1, 0, 50, r, x));
    EXPECT_NEAR(r, 30, 1e-12) << "left as it was";
}

TEST(SmithWindowSize, AspectFollowsTheChangedSide) {
    const int menu = 300;
    struct Case {
        const char* what;
        int height, width, kept;
        SmithSize result;
    };
    const Case cases[] = {
        {"height dragged: width follows", 8300, 9000, 7300, {8300, 10000, 8300}},
        {"width dragged: height follows", 7300, 10000, 7300, {8300, 10000, 8300}},
        {"a few twips off: kept as it is", 7303, 8754, 7300, {7300, 8750, 7300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SmithSize size = SmithAspect(c.height, c.width, c.kept, menu);
        EXPECT_EQ(size.height, c.result.height);
        EXPECT_EQ(size.width, c.result.width);
        EXPECT_EQ(size.kept, c.result.kept);
    }
}

}  // namespace
