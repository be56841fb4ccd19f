// Chart arithmetic and the drawing lists of the axes and the legend.
#include "shell/lib/ChartMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "shell/lib/Colours.h"

namespace {

// A plot area of 1000 x 500 units with the windows' text steps.
class ChartCells : public ::testing::Test {
protected:
    void SetUp() override {
        ChartScaleX = 1000;
        ChartScaleY = 500;
        ChartTextX = 120;
        ChartTextY = 240;
    }
    static std::vector<ChartItem> Only(const std::vector<ChartItem>& items, ChartItem::Kind kind) {
        std::vector<ChartItem> out;
        for (const ChartItem& item : items)
            if (item.kind == kind) out.push_back(item);
        return out;
    }
    static std::vector<std::string> Texts(const std::vector<ChartItem>& items) {
        std::vector<std::string> out;
        for (const ChartItem& item : items)
            if (item.kind == ChartItem::Text || item.kind == ChartItem::Label) out.push_back(item.text);
        return out;
    }
};

}  // namespace

TEST(NiceRange, WidensToSeriesValuesOrDecades) {
    struct Case {
        double lo, hi;
        bool log;
        double niceLo, niceHi;
    };
    const Case cases[] = {
        {0, 7.3, false, 0, 10},
        {1.5, 7.3, false, 1, 10},
        {1, 10, false, 0.5, 10},
        {-3, 7, false, -5, 10},
        {0, 3e5, false, 0, 5e5},
        {-7, -3, false, -10, -2},
        {2e-9, 1, false, 0, 1},
        {-3e5, 0, false, -5e5, 1e-9},
        {3, 70, true, 1, 100},
        {1, 100, true, 1, 1000},
        {-70, -3, true, -100, -1},
        {-3, 7, true, -5, 10},
        {0.02, 0.5, true, 0.01, 1},
        // Past the table's 1e5 the series goes on (an SWR of 1.67e7 .. 2.1e8);
        // a value without finite size stops at the table's end.
        {1.666e7, 2.1e8, false, 1e7, 5e8},
        {-3e8, -2e8, false, -5e8, -2e8},
        {-2e100, -3, false, -1e5, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi << (c.log ? " log" : ""));
        double lo = c.lo, hi = c.hi;
        NiceRange(lo, hi, c.log);
        EXPECT_DOUBLE_EQ(lo, c.niceLo);
        EXPECT_DOUBLE_EQ(hi, c.niceHi);
    }
    EXPECT_DOUBLE_EQ(NiceStep(3.5), 5);
    EXPECT_DOUBLE_EQ(NiceStep(0.2), 0.2);
    EXPECT_DOUBLE_EQ(NiceStep(4.9e7), 5e7);
}

TEST(ColIdx, SpreadsFractionsOverTheScheme) {
    const int saved = ColMax;
    ColMax = 127;
    const std::pair<double, int> cases[] = {{0, 0}, {0.5, 64}, {1, 127}, {-0.2, 0}, {7, 127}, {NAN, 0}};
    for (const auto& [f, index] : cases) EXPECT_EQ(ColIdx(f), index) << f;
    ColMax = saved;
}

TEST(ScalePos, CompressesAndScaleValInverts) {
    const double v = 10 + 0.89 * (30 - 10);  // at the fraction 0.89 of 10..30
    EXPECT_NEAR(ScalePos(10, 30, v, 0.89), 0.5, 1e-12);
    EXPECT_NEAR(ScalePos(10, 30, v, 0.5), 0.89, 1e-12);
    for (double k : {0.1, 0.3, 0.5, 0.89})
        for (double t : {0.0, 0.25, 0.5, 1.0})
            EXPECT_NEAR(ScalePos(10, 30, ScaleVal(10, 30, t, k), k), t, 1e-12);
    EXPECT_EQ(ScalePos(10, 30, 9, 0.3), 0);   // below the range
    EXPECT_EQ(ScalePos(10, 10, 10, 0.3), 0);  // no range
    EXPECT_EQ(ScaleVal(10, 10, 0.5, 0.3), 0);
    EXPECT_NEAR(ScalePos(10, 30, v, 0), 0.89, 1e-12);  // a k outside 0..1 is linear, not NaN
}

TEST_F(ChartCells, LogarithmicXAxisTicksAndLabelsEachDecade) {
    const auto items = XAxisItems(1, 100, "MHz", 255, false, 0, true);
    const auto lines = Only(items, ChartItem::Line);
    ASSERT_EQ(lines.size(), 1u + 18 + 18 + 1);  // the axis, 1 .. 9.5, 10 .. 95, 100
    std::vector<double> ticks;
    for (std::size_t i = 1; i < lines.size(); ++i) ticks.push_back(std::pow(10, 2 * lines[i].x1 / 1000));
    EXPECT_NEAR(ticks[0], 1, 1e-9);
    EXPECT_NEAR(ticks[1], 1.5, 1e-9);
    EXPECT_NEAR(ticks[17], 9.5, 1e-9);
    EXPECT_NEAR(ticks[18], 10, 1e-9);
    EXPECT_NEAR(ticks[19], 15, 1e-9);
    EXPECT_NEAR(ticks[36], 100, 1e-9);
    // The tick at the axis end keeps its line; its label would run into "MHz".
    EXPECT_EQ(Texts(items), (std::vector<std::string>{"MHz", "1", "2", "3", "4", "6", "8", "10", "20", "30",
                                                      "40", "60", "80"}));
    // Short ticks from 0.02 up to the axis; labels 1.5 steps left, 0.15 below the tick's foot.
    EXPECT_DOUBLE_EQ(lines[1].y1, 0.02 * 500);
    EXPECT_DOUBLE_EQ(lines[1].y2, 0);
    const ChartItem firstLabel = Only(items, ChartItem::Text)[1];
    EXPECT_DOUBLE_EQ(firstLabel.x1, -1.5 * 120);
    EXPECT_DOUBLE_EQ(firstLabel.y1, -0.15 * 240);
}

TEST_F(ChartCells, LinearXAxisWithMarginAndGrid) {
    ChartScaleX = 7000;
    const auto items = XAxisItems(0, 10, "MHz", 255, true, 0.05, false);
    const auto lines = Only(items, ChartItem::Line);
    ASSERT_EQ(lines.size(), 1u + 11);  // step 10 / 10 = 1
    EXPECT_DOUBLE_EQ(lines[0].x1, -0.05 * 7000);
    EXPECT_DOUBLE_EQ(lines[0].x2, 1.05 * 7000);
    EXPECT_EQ(lines[5].colour, kGridGrey);
    EXPECT_EQ(lines[5].style, 2);
    EXPECT_DOUBLE_EQ(lines[5].y1, 1.05 * 500);
    const ChartItem unit = Only(items, ChartItem::Text)[0];
    EXPECT_TRUE(unit.bold);
    EXPECT_DOUBLE_EQ(unit.x1, std::nearbyint(1.05 * 7000) + (1.1 - 28 * 0.05) * 120);
    EXPECT_EQ(Texts(items).back(), "10");
    // Without a unit every tick is labelled; ticks lie on whole steps
    // wherever the axis starts, and zero is exactly "0".
    const double feet = 0.3048;
    EXPECT_EQ(Texts(XAxisItems(-15.2 / feet, 15.2 / feet, "", 0, false, 0, false)),
              (std::vector<std::string>{"", "-40", "-30", "-20", "-10", "0", "10", "20", "30", "40"}));
    EXPECT_EQ(Texts(XAxisItems(-15.24, 14.76, "", 0, false, 0.05, false)),
              (std::vector<std::string>{"", "-15", "-10", "-5", "0", "5", "10"}));
    EXPECT_TRUE(XAxisItems(5, 5, "MHz", 0, false, 0, false).empty());
}

// Regression: in a narrow chart the frequency labels ran into each other
// ("300300.1"). The step grows until the labels fit between their ticks: a
// character taken as one text step, or as measured where that is wider.
// With a measured room no label is left out for the unit text, which the
// window places.
TEST_F(ChartCells, XTicksThinOutUntilTheirLabelsFit) {
    EXPECT_EQ(Texts(XAxisItems(0, 10, "MHz", 0, false, 0, false)),
              (std::vector<std::string>{"MHz", "0", "5", "10"}));
    EXPECT_EQ(Texts(XAxisItems(0, 10, "MHz", 0, false, 0.06, false)),
              (std::vector<std::string>{"MHz", "0", "5"}))
        << "the label at the axis end would run into the unit";
    ChartScaleX = 7000;
    LabelRoom room;
    room.width = [](const std::string& text) { return 250.0 * static_cast<double>(text.size()); };
    EXPECT_EQ(Texts(XAxisItems(0, 0.08, "X", 0, false, 0.06, false, room)),
              (std::vector<std::string>{"X", "0", "0.02", "0.04", "0.06", "0.08"}));
}

// Regression: 300 .. 300.3 MHz read "300 300.1 300.1 300.2 300.2 300.3".
// Where neighbours would repeat, the labels widen and the step grows until
// they fit; other axes keep their step and labels.
TEST_F(ChartCells, NarrowBandXLabelsDifferFromTheirNeighbours) {
    ChartScaleX = 7000;
    const struct {
        double lo, hi;
        std::vector<std::string> want;
    } cases[] = {
        {300, 300.3, {"MHz", "300", "300.05", "300.1", "300.15", "300.2", "300.25"}},
        {300.00000001, 300.3, {"MHz", "300.05", "300.1", "300.15", "300.2", "300.25"}},
        {300.00000001, 300.003, {"MHz", "300.0005", "300.001", "300.0015", "300.002", "300.0025"}},
        {14, 14.35, {"MHz", "14", "14.05", "14.1", "14.15", "14.2", "14.25", "14.3"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Texts(XAxisItems(c.lo, c.hi, "MHz", 0, false, 0, false)), c.want) << c.lo;
}

TEST_F(ChartCells, YAxisSpanningZeroRunsDownFromTheTopAndDrawsTheZeroLine) {
    const auto items = YAxisItems(-5, 30, "SWR", 255, -1, false, 0, false);
    EXPECT_EQ(Texts(items), (std::vector<std::string>{"SWR", "30", "25", "20", "15", "10", "5", "0", "-5"}));
    const auto lines = Only(items, ChartItem::Line);
    ASSERT_EQ(lines.size(), 1u + 8 + 1);
    EXPECT_DOUBLE_EQ(lines[1].y1, 500);  // the first tick at the top
    EXPECT_DOUBLE_EQ(lines[1].x1, 0.005 * 1000);
    EXPECT_DOUBLE_EQ(lines[1].x2, 0);
    const ChartItem zero = lines.back();
    EXPECT_EQ(zero.style, 1);
    EXPECT_DOUBLE_EQ(zero.y1, 5.0 / 35 * 500);
    EXPECT_DOUBLE_EQ(zero.x1, 0);
    EXPECT_DOUBLE_EQ(zero.x2, 1000);
}

// Small negative ticks keep their digits: one more character for the sign.
TEST_F(ChartCells, SmallNegativeTicksDoNotReadMinusZero) {
    const auto texts = Texts(YAxisItems(-0.1, 0, "dB", 0, -1, false, 0, false));
    EXPECT_EQ(texts, (std::vector<std::string>{"dB", "-0.1", "-0.09", "-0.08", "-0.07", "-0.06", "-0.05",
                                               "-0.04", "-0.03", "-0.02", "-0.01", "0"}));
}

// Regression: limits read from single-precision tables put the zero tick
// of -0.2 .. 0.2 at -3e-9, labelled so. Ticks that close to a whole step
// read as the step.
TEST_F(ChartCells, TicksOfSingleLimitsReadAsWholeSteps) {
    EXPECT_EQ(
        Texts(YAxisItems(-0.2f, 0.2f, "Z", 0, -1, false, 0.06, false)),
        (std::vector<std::string>{"Z", "-0.2", "-0.15", "-0.1", "-0.05", "0", "0.05", "0.1", "0.15", "0.2"}));
}

// Regression: a near-field map's y axis read "0.12 0.12 0.11 0.11" on a line
// at z = 0.1, and left its negative ticks unlabelled where "-0.15" did not
// fit beside the axis. Measured, a left axis' labels widen until they
// differ, and its ticks thin out until each label fits left of the axis and
// the labels stand a line apart.
TEST_F(ChartCells, LeftYTicksThinOutUntilTheirLabelsFit) {
    LabelRoom room;
    room.width = [](const std::string& text) { return 60.0 * static_cast<double>(text.size()); };
    room.lineHeight = 40;
    const struct {
        double lo, hi, left, line;
        std::vector<std::string> want;
    } cases[] = {
        {0.08,
         0.12,
         300,
         40,
         {"Z", "0.12", "0.115", "0.11", "0.105", "0.1", "0.095", "0.09", "0.085", "0.08"}},
        {0.08, 0.12, 250, 40, {"Z", "0.12", "0.11", "0.1", "0.09", "0.08"}},
        {-0.2f, 0.2f, 250, 40, {"Z", "-0.2", "-0.1", "0", "0.1", "0.2"}},
        {-0.2f, 0.2f, 300, 40, {"Z", "-0.2", "-0.15", "-0.1", "-0.05", "0", "0.05", "0.1", "0.15", "0.2"}},
        {-0.2f, 0.2f, 300, 100, {"Z", "-0.2", "-0.1", "0", "0.1", "0.2"}},  // a line apart
        {-0.2f, 0.2f, 100, 40, {"Z", "-0.2", "0", "0.2"}},  // no room: two ticks stay at least
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi << " in " << c.left << ", lines " << c.line);
        room.left = c.left;
        room.lineHeight = c.line;
        EXPECT_EQ(Texts(YAxisItems(c.lo, c.hi, "Z", 0, -1, false, 0.06, false, 0.5, room)), c.want);
    }
    // Unmeasured, and on a right axis, the step and the labels stay.
    EXPECT_EQ(Texts(YAxisItems(0.08, 0.12, "Z", 0, 0, false, 0.06, false, 0.5, room)).size(), 10u);
}

TEST_F(ChartCells, LogarithmicYAxisThinsItsTicksByDecades) {
    // Three decades: lines at 1 and the even multiples, labels at 1, 2 and 4.
    const auto items = YAxisItems(1, 1000, "Z", 0, 0, true, 0, true);
    EXPECT_EQ(Texts(items),
              (std::vector<std::string>{"Z", "1", "2", "4", "10", "20", "40", "100", "200", "400", "1000"}));
    const auto lines = Only(items, ChartItem::Line);
    ASSERT_EQ(lines.size(), 1u + 3 * 5 + 1);
    EXPECT_EQ(lines[1].style, 0);  // the decade line at 1 solid
    EXPECT_EQ(lines[2].style, 2);  // 2: dotted grid
    EXPECT_EQ(lines[2].colour, kGridGrey);
    EXPECT_DOUBLE_EQ(lines[1].x1, 0);  // right axis: the grid starts at the left
    EXPECT_DOUBLE_EQ(lines[1].x2, 1000);
}

// Regression: on a logarithmic scale the reflection of a dipole far below
// its resonance read "-0" three times at the top of its axis (-1e-10,
// -2e-10 and -3e-10 dB in five characters). The labels of
// a logarithmic axis differ from their neighbours and each reads within a
// twentieth of its tick, of either sign and over one decade or several.
TEST_F(ChartCells, LogarithmicYLabelsDifferAndReadTheirTicks) {
    const std::pair<double, double> ranges[] = {{-1e-9, -1e-10}, {-1e-8, -1e-11}, {-1e-10, -1e-12},
                                                {1e-12, 1e-10},  {-10, -1e-6},    {1e7, 1e9}};
    for (const auto& [lo, hi] : ranges) {
        SCOPED_TRACE(testing::Message() << lo << ".." << hi);
        std::vector<ChartItem> items = YAxisItems(lo, hi, "dB", 0, -1, true, 0, true);
        std::vector<std::string> labels;
        EachTickLabel(items, false, [&](const ChartItem& tick, const ChartItem& label) {
            const double v = lo * std::pow(hi / lo, tick.y1 / ChartScaleY);
            EXPECT_NEAR(std::stod(label.text), v, std::abs(v) / 20) << label.text;
            if (!labels.empty()) EXPECT_NE(label.text, labels.back());
            labels.push_back(label.text);
        });
        EXPECT_GE(labels.size(), 2u);
    }
}

TEST_F(ChartCells, CompressedYAxisStepsFinerNearTheBottom) {
    const auto fine = YAxisItems(0, 10, "E", 0, 1, false, 0, false, 0.1);
    const auto plain = YAxisItems(0, 10, "E", 0, 1, false, 0, false, 0.5);
    EXPECT_EQ(Texts(plain).size(), 1u + 11);
    EXPECT_GT(Texts(fine).size(), Texts(plain).size());
    EXPECT_EQ(Texts(fine)[2], "0.05");
    // Ticks sit on the compressed scale.
    const auto lines = Only(fine, ChartItem::Line);
    EXPECT_NEAR(lines[2].y1, ScalePos(0, 10, 0.05, 0.1) * 500, 1e-9);
}

// Regression: labels of close values read the same ("7.e4 7.e4 6.e4"), a
// scale mixed forms ("1.e5 4.e4 4000 0.01") and read one digit ("2.e4" for
// 16821). The texts widen until neighbours differ and each reads as its
// value, all in one form.
TEST(ChartMath, ScaleTextsDifferReadAsTheirValuesInOneForm) {
    struct Case {
        std::vector<double> values;
        double step;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {{0, 8, 16}, 8, {"0", "8", "16"}},                        // already distinct: width 4 stays
        {{72000, 70000, 64000}, 0, {"72000", "70000", "64000"}},  // "7.e4 7.e4 6.e4" at width 4
        {{6.5, 6.5, 7}, 0, {"6.5", "6.5", "7"}},                  // equal values stay equal
        {{1.001, 1.002}, 0, {"1.001", "1.002"}},
        {{3642, 16821, 30000}, 0, {"3642", "16821", "30000"}},
        // A logarithmic axis over decades: fixed while each fits seven
        // characters, else every label with an exponent.
        {{1e5, 4e4, 4000, 0.01}, 0, {"100000", "40000", "4000", "0.01"}},
        {{-0.01, -0.1, -1e5}, 0, {"-0.01", "-0.1", "-100000"}},
        {{-1000, -5000, -9000}, 1000, {"-1000", "-5000", "-9000"}},  // not "-1e3"
        {{1e9, 4e8, 4e6, 1}, 0, {"1.e9", "4.e8", "4.e6", "1.e0"}},
        {{2.83e6, 1e7}, 0, {"2.8e6", "1.e7"}},
        {{1e-9, 2e-9}, 0, {"1e-9", "2e-9"}},
        // A linear axis of 0 .. 1e5: one form already ("0" fits either).
        {{0, 2e4, 4e4, 1e5}, 2e4, {"0", "2.e4", "4.e4", "1.e5"}},
        {{0, 0.005, 0.01, 0.015}, 0.005, {"0", "0.005", "0.01", "0.015"}},
        {{HUGE_VAL, NAN, 1}, 0, {"inf", "undefined", "1"}},
    };
    for (const Case& c : cases) {
        std::ostringstream trace;
        for (double v : c.values) trace << v << " ";
        SCOPED_TRACE(trace.str());
        EXPECT_EQ(ScaleTexts(c.values, 4, c.step), c.want);
    }
}

TEST_F(ChartCells, LegendBandsFollowTheSchemeAndLabelTheirEdges) {
    const int savedMax = ColMax;
    const auto savedRgb = ColRgb;
    ColMax = 15;
    for (int i = 0; i <= 15; ++i) ColRgb[i] = 1000 + i;
    const auto items = LegendItems(10, 100, 20, 900, 0, 160, 10, 0.5, 1000, -1000);
    const auto boxes = Only(items, ChartItem::Box);
    ASSERT_EQ(boxes.size(), 16u);
    for (int n = 0; n < 16; ++n) EXPECT_EQ(boxes[n].colour, 1000 + n) << n;
    EXPECT_DOUBLE_EQ(boxes[0].y1, 100);
    EXPECT_DOUBLE_EQ(boxes[15].y2, 900);
    const auto labels = Only(items, ChartItem::Label);
    ASSERT_EQ(labels.size(), 17u);
    EXPECT_EQ(labels[0].text, "0");
    EXPECT_EQ(labels[8].text, "8");
    EXPECT_EQ(labels[16].text, "16");
    EXPECT_DOUBLE_EQ(labels[0].x1, 20 + 5);
    EXPECT_DOUBLE_EQ(labels[0].y1, 100 + 12);

    const auto limits = LegendItems(10, 100, 20, 900, 3, 7, 0, 0.5, 1000, -1000);
    const auto thirds = Only(limits, ChartItem::Box);
    ASSERT_EQ(thirds.size(), 3u);
    EXPECT_EQ(thirds[0].colour, 0x00FF00);
    EXPECT_EQ(thirds[1].colour, 0x00FFFF);
    EXPECT_EQ(thirds[2].colour, 0x0000FF);
    EXPECT_EQ(Texts(limits), (std::vector<std::string>{"3", "7"}));
    EXPECT_TRUE(LegendItems(10, 100, 20, 900, 7, 7, 1, 0.5, 1000, -1000).empty());
    ColMax = savedMax;
    ColRgb = savedRgb;
}
