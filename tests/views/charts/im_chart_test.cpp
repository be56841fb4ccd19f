// The line chart's arithmetic without a window: nice scale ranges, zoom and
// shift, the cursor pick, the curve's drawing list (straight, smoothed,
// logarithmic, clipped, single-step) and the commands that only change the
// display state.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/ReadInp.h"
#include "model/Tables.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/Units.h"
#include "views/charts/ImChart.h"

namespace {

// A uniform sweep of n steps from f0 in steps of df, values from value(i).
template <class F>
std::vector<double> Sweep(int n, double f0, double df, F value) {
    ResetResults();
    NrSteps = n;
    FreqTab.FMin = f0;
    FreqTab.FMax = f0 + (n - 1) * df;
    std::vector<double> values(FreqTab.StepFreq.size(), 0.0);
    for (int i = 1; i <= n; ++i) {
        FreqTab.StepFreq[i] = f0 + (i - 1) * df;
        values[i] = value(i);
    }
    return values;
}

class ImChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetResults();
        ResetCells();
        MaxFreqSteps = 100;
        DrwScaleX = 8000;
        DrwScaleY = 2000;
    }
    void TearDown() override {
        ResetResults();
        ResetCells();
        NrSteps = 0;
    }
    static int Lines(const CurveDrawing& d) {
        int n = 0;
        for (const ChartItem& item : d.items) n += item.kind == ChartItem::Line;
        return n;
    }
    static int Circles(const CurveDrawing& d) {
        int n = 0;
        for (const ChartItem& item : d.items) n += item.kind == ChartItem::Circle;
        return n;
    }
};

TEST_F(ImChartTest, AxisRangeWidensToNiceLimits) {
    struct Case {
        double lo, hi;
        bool log;
        double wantLo, wantHi, wantStep;
    };
    const Case cases[] = {
        {37, 184, false, 20, 200, 20},
        {1.05, 3.2, false, 1, 5, 0.5},       // SWR, linear
        {1.05, 3.2, true, 1, 10, 1},         // SWR, logarithmic
        {-35, -3, false, -50, -2, 5},        // reflection in dB
        {-2e100, -3, false, -1e5, -2, 1e4},  // a perfect match: the table's end
        {-40, 60, true, -50, 100, 20},       // ends of two signs: linear despite the flag
        // A series of one value: a scale around it (an F/B of 0 at every
        // step got 0 .. 1e-9).
        {0, 0, false, -1, 1, 0.2},
        {20, 20, false, 10, 50, 5},
    };
    for (const Case& c : cases) {
        double lo = c.lo, hi = c.hi, step = 0;
        AxisRange(lo, hi, step, c.log);
        EXPECT_DOUBLE_EQ(lo, c.wantLo) << c.lo << ".." << c.hi;
        EXPECT_DOUBLE_EQ(hi, c.wantHi) << c.lo << ".." << c.hi;
        EXPECT_DOUBLE_EQ(step, c.wantStep) << c.lo << ".." << c.hi;
    }
}

TEST_F(ImChartTest, ZoomAndShiftActOnTheLinearScalesOfTheActivePanes) {
    struct Case {
        int code;
        double lo, hi, step;
        double wantLo, wantHi, wantStep;
    };
    const Case cases[] = {
        {33, 0, 100, 10, 10, 90, 10},    // PgUp: one step in at each end
        {33, 40, 60, 10, 50, 60, 1},     // never narrower than one old step
        {34, 0, 100, 10, -10, 110, 20},  // PgDn: one step out at each end
        {38, 0, 100, 10, -10, 90, 10},   // Up: the scale down, the curve up
        {40, 0, 100, 10, 10, 110, 10},   // Down
    };
    for (const Case& c : cases) {
        ImDisplay s;
        s.ChartKind = kImpedanceChart;
        s.ActivePane = 2;
        for (int k = 1; k <= 4; ++k) {
            s.CurveLo[k] = c.lo;
            s.CurveHi[k] = c.hi;
            s.CurveStep[k] = c.step;
        }
        s.CurveLog[4] = true;  // the phase scale logarithmic: left alone
        EXPECT_FALSE(ImCommand(s, c.code));
        EXPECT_DOUBLE_EQ(s.CurveLo[3], c.wantLo) << c.code;
        EXPECT_DOUBLE_EQ(s.CurveHi[3], c.wantHi) << c.code;
        EXPECT_DOUBLE_EQ(s.CurveStep[3], c.wantStep) << c.code;
        for (int k : {1, 2, 4}) {  // the upper pane is not active
            EXPECT_EQ(s.CurveLo[k], c.lo) << k;
            EXPECT_EQ(s.CurveHi[k], c.hi) << k;
        }
    }
}

TEST_F(ImChartTest, ZoomAndShiftWithoutAKindChangeNothing) {
    ImDisplay s;  // as at program start, before any reset
    for (int code : {33, 34, 38, 40}) ImCommand(s, code);
    const ImDisplay fresh;
    EXPECT_EQ(s.CurveLo, fresh.CurveLo);
    EXPECT_EQ(s.CurveStep, fresh.CurveStep);
}

TEST_F(ImChartTest, CursorPicksTheStepUnderTheMouseOrSwitchesOff) {
    Sweep(5, 14, 0.25, [](int) { return 0.0; });
    ImDisplay s;
    struct Case {
        double u;
        int step;
    };
    // Halfway between two steps the higher one wins; beyond half a step
    // outside the sweep nothing is picked.
    const Case cases[] = {{0, 1}, {0.1, 1}, {0.125, 2}, {0.5, 3}, {0.9, 5}, {1.125, 5}, {1.2, 0}, {-0.2, 0}};
    for (const Case& c : cases) {
        s.CursorStep = 3;
        CursorToMouse(s, c.u * DrwScaleX);
        EXPECT_EQ(s.CursorStep, c.step) << c.u;
    }
    // On a logarithmic axis the mouse maps back through the same scale.
    s.LogF = true;
    CursorToMouse(s, std::log10(14.75 / 14) / std::log10(15.0 / 14) * DrwScaleX);
    EXPECT_EQ(s.CursorStep, 4);
}

TEST_F(ImChartTest, ArrowKeysRunTheCursorRoundThroughOff) {
    Sweep(5, 14, 0.25, [](int) { return 0.0; });
    ImDisplay s;
    ImCommand(s, 37);  // Left without a cursor: the last step
    EXPECT_EQ(s.CursorStep, 5);
    ImCommand(s, 39);  // Right on the last step: off
    EXPECT_EQ(s.CursorStep, 0);
    ImCommand(s, 39);
    EXPECT_EQ(s.CursorStep, 1);
}

TEST_F(ImChartTest, CommandsThatToggleAndReset) {
    ImDisplay s;
    s.ChartKind = kImpedanceChart;
    ImCommand(s, 82);  // R in the impedance chart: the R grid
    EXPECT_TRUE(s.GridR);
    EXPECT_FALSE(s.GridFr);
    s.ChartKind = kSwrChart;
    ImCommand(s, 82);  // elsewhere: the F/R grid, as E
    EXPECT_TRUE(s.GridFr);
    ImCommand(s, 69);
    EXPECT_FALSE(s.GridFr);
    // L in any chart (the help says so): all logarithmic, then a range reset.
    for (const int chart : {kSwrChart, kGainChart, kImpedanceChart}) {
        s.ChartKind = chart;
        EXPECT_TRUE(ImCommand(s, 76));
        for (int k = 1; k <= kCurveSlots; ++k) EXPECT_TRUE(s.CurveLog[k]) << chart << " " << k;
        EXPECT_TRUE(ImCommand(s, 76));
        for (int k = 1; k <= kCurveSlots; ++k) EXPECT_FALSE(s.CurveLog[k]) << chart << " " << k;
    }
    s.ChartKind = kSwrChart;
    EXPECT_FALSE(s.LogS);
    ImCommand(s, 79);  // O
    EXPECT_EQ(ChartSmooth, -1);
    for (int code : {279, 490, 481, 1000}) {  // Shift+O, Ctrl+Z, Ctrl+Q and others: nothing
        const ImDisplay before = s;
        EXPECT_FALSE(ImCommand(s, code));
        EXPECT_EQ(s.CurveLog, before.CurveLog);
        EXPECT_EQ(ChartSmooth, -1);
    }
    EXPECT_TRUE(ImCommand(s, 36));  // Home: the range reset
}

TEST_F(ImChartTest, TwoStepsSmoothedAreAStraightLineInManySegments) {
    const std::vector<double> v = Sweep(2, 14, 1, [](int i) { return i == 1 ? 10.0 : 30.0; });
    ChartSmooth = -1;
    const CurveDrawing d = PlotCurve(0, 40, v, 255, -1, false, false);
    EXPECT_EQ(Lines(d), 50);  // Int(100 / 2) segments, the last point closing the first step's run
    EXPECT_EQ(Circles(d), 2);
    for (const ChartItem& item : d.items)
        if (item.kind == ChartItem::Line) {
            // On the straight line from (0, 10) to (1, 30) in chart fractions.
            EXPECT_NEAR(item.y2 / DrwScaleY, (10 + 20 * item.x2 / DrwScaleX) / 40, 1e-6);
        }
}

TEST_F(ImChartTest, ManyStepsSmoothedDrawLikeStraightOnes) {
    const std::vector<double> v = Sweep(60, 1, 0.1, [](int i) { return std::sin(i * 0.3); });
    ChartSmooth = -1;
    const CurveDrawing smooth = PlotCurve(-1, 1, v, 255, 0, false, false);
    ChartSmooth = 0;
    const CurveDrawing straight = PlotCurve(-1, 1, v, 255, 0, false, false);
    ASSERT_EQ(Lines(smooth), 59);
    ASSERT_EQ(Lines(straight), 59);
    for (std::size_t i = 0; i < smooth.items.size(); ++i)
        EXPECT_NEAR(smooth.items[i].y2, straight.items[i].y2, 1e-3) << i;
}

TEST_F(ImChartTest, SmoothingKeepsStraightPiecesWhereTheStepsFallBack) {
    std::vector<double> v = Sweep(4, 1, 1, [](int i) { return i * 10.0; });
    FreqTab.StepFreq[3] = FreqTab.StepFreq[2];  // an optimizer sweep may repeat a value
    ChartSmooth = -1;
    const CurveDrawing d = PlotCurve(0, 50, v, 255, 0, false, false);
    EXPECT_EQ(Lines(d), 3);
    for (const ChartItem& item : d.items)
        for (double c : {item.x1, item.y1, item.x2, item.y2}) EXPECT_TRUE(std::isfinite(c));
}

TEST_F(ImChartTest, LogarithmicValueAxisAndItsClipping) {
    std::vector<double> v = Sweep(3, 1, 1, [](int i) { return i == 2 ? -5.0 : 100.0; });
    // yMin 0 has no sign of its own: the axis is linear.
    CurveDrawing d = PlotCurve(0, 200, v, 255, 0, false, true);
    EXPECT_NEAR(d.items[0].y1, DrwScaleY * 0.5, 1e-9);
    // yMin above 0: a value at or below 0 lies on the lower edge.
    d = PlotCurve(1, 1000, v, 255, 0, false, true);
    EXPECT_NEAR(d.items[0].y1, DrwScaleY * 2.0 / 3, 1e-9);
    EXPECT_NEAR(d.items[0].y2, 0, 1e-9);
    // Both ends negative: values above yMax are drawn at yMax.
    v = Sweep(2, 1, 1, [](int i) { return i == 1 ? -100.0 : 5.0; });
    d = PlotCurve(-1000, -10, v, 255, 0, false, true);
    EXPECT_NEAR(d.items[0].y1, DrwScaleY * 0.5, 1e-9);
    EXPECT_NEAR(d.items[0].y2, DrwScaleY, 1e-9);
}

TEST_F(ImChartTest, SingleStepModeDrawsTheCursorLineAndGivesItsPoint) {
    const std::vector<double> v = Sweep(6, 10, 2, [](int i) { return 10.0 * i; });
    const CurveDrawing d = PlotCurve(0, 100, v, 65535, 105, false, false);
    ASSERT_EQ(d.items.size(), 1u);
    const ChartItem& line = d.items[0];
    EXPECT_EQ(line.colour, 65535);
    EXPECT_DOUBLE_EQ(line.x1, DrwScaleX * 0.8);
    EXPECT_DOUBLE_EQ(line.x2, DrwScaleX * 0.8);
    EXPECT_DOUBLE_EQ(line.y1, 0);
    EXPECT_DOUBLE_EQ(line.y2, DrwScaleY);
    ASSERT_TRUE(d.hasPoint);
    EXPECT_DOUBLE_EQ(d.x, DrwScaleX * 0.8);
    EXPECT_DOUBLE_EQ(d.y, DrwScaleY * 0.5);
    // marks 100 is still a marker at every step.
    EXPECT_EQ(Circles(PlotCurve(0, 100, v, 255, 100, false, false)), 6);
}

TEST_F(ImChartTest, EmptySpansDrawNothing) {
    const std::vector<double> v = Sweep(3, 10, 1, [](int) { return 5.0; });
    EXPECT_TRUE(PlotCurve(5, 5, v, 255, -1, false, false).items.empty());
    FreqTab.FMax = FreqTab.FMin;
    EXPECT_TRUE(PlotCurve(0, 10, v, 255, -1, false, false).items.empty());
}

TEST_F(ImChartTest, WildValuesAreClippedNearTheChart) {
    // A perfect match in the middle: reflection -2e100 dB, on the scale
    // AxisRange gives it, and an SWR of 999 on a small linear scale.
    const std::vector<double> refl = Sweep(3, 10, 1, [](int i) { return i == 2 ? -2e100 : -10.0; });
    std::vector<double> swr(refl.size(), 1.5);
    swr[2] = 999;
    for (bool smooth : {false, true}) {
        ChartSmooth = smooth ? -1 : 0;
        for (const CurveDrawing& d :
             {PlotCurve(-1e5, -2, refl, 255, -1, false, false), PlotCurve(1, 2, swr, 255, -1, false, false),
              PlotCurve(1, 2, swr, 255, 102, false, true)}) {
            EXPECT_FALSE(d.items.empty());
            for (const ChartItem& item : d.items)
                for (double c : {item.x1, item.y1, item.x2, item.y2}) {
                    EXPECT_TRUE(std::isfinite(c));
                    EXPECT_LE(std::abs(c), 3.0 * DrwScaleX);
                }
            if (d.hasPoint) {
                EXPECT_LE(std::abs(d.y), 2.0 * DrwScaleY);
            }
        }
    }
}

TEST_F(ImChartTest, GainCaptionsFollowThePatternKindAndTheAngleStyle) {
    PatColText[0] = {"", "Ver-gain", "Hor-gain", "Tot-gain", "E (theta)", "E (phi)"};
    struct Case {
        int patKind, optMode, angStyle;
        double fwdThe, fwdPhi;
        int curPat;
        std::string caption;
    };
    const Case cases[] = {
        {0, 0, 0, 45, 0, 3, "Tot-gain; Theta= 45; Phi= 0"},
        {1, 0, 0, 2, 0, 4, "E (theta); Z= 2 m. ; Phi= 0"},  // surface wave: a height
        {0, 0, -1, 80, 0, 3, "Tot-gain; Elev.= 10; Azi.= 90"},
        {0, 1, 0, 45, 0, 2, "Hor-gain; Theta= 45; Phi= 0"},  // the optimizer keeps its column
    };
    for (const Case& c : cases) {
        PatKind = c.patKind;
        OptMode = c.optMode;
        AngStyle = c.angStyle;
        FwdThe = c.fwdThe;
        FwdPhi = c.fwdPhi;
        CurPat = 2;
        SetGainColumn();
        EXPECT_EQ(CurPat, c.curPat);
        EXPECT_EQ(GainCaption(), c.caption);
    }
    PatKind = -9;
    OptMode = 0;
    AngStyle = 0;
}

}  // namespace
