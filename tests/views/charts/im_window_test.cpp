// The line-chart window offscreen on real nec2c sweeps: the first drawing
// after a load, the points of the SWR, reflection and impedance curves
// against nec2c's own impedances, the codes of its loop (kinds, grids, log
// scales, markers, Tab, zoom and shift, the cursor by keys and mouse,
// sources, Home), the messages, the optimizer's unit, the Tab key, and the
// window's placement and resizing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <cmath>

#include "ImTestSupport.h"
#include "model/ui/FrmWir.h"
#include "platform/ui/PicBox.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Format.h"

namespace {

using namespace imtest;

// Adds read-back helpers to ImTest. The chart keeps its drawing as items in scaled coordinates, so
// a test turns marker heights back into values through the bounds of the curve's slot and compares
// these with impedances taken from nec2c's own output. An error in either the drawn point or the
// scale then shows as a wrong value.
class ImWindowTest : public ImTest {
protected:
    // The value at a marker of the curve in slot k, read back through the
    // slot's scale.
    static double ValueAt(const ChartItem& mark, int k) {
        // The height of a marker is taken as a fraction t of the chart height. A logarithmic slot
        // is read as such only where both bounds are nonzero and of one sign, since the ratio hi /
        // lo must be positive. With bounds 1 and 100, t = 0.5 gives 1 * 100^0.5 = 10 on a
        // logarithmic scale and 50.5 on a linear one; bounds -100 and -1 give -10.
        const ImDisplay& s = ImState();
        const double lo = s.CurveLo[k], hi = s.CurveHi[k];
        const double t = mark.y1 / DrwScaleY;
        const bool log = s.CurveLog[k] && (lo > 0) == (hi > 0) && lo != 0 && hi != 0;
        return log ? lo * std::pow(hi / lo, t) : lo + t * (hi - lo);
    }
    // The markers of a curve read back, one per step, left to right.
    static std::vector<double> Curve(int box, long colour, int slot) {
        std::vector<double> values;
        for (const ChartItem& mark : Marks(box, colour)) values.push_back(ValueAt(mark, slot));
        return values;
    }
    // The tolerance is relative above 1 and absolute below it, so values near zero don't demand an
    // impossible match: with rel 1e-3 a value of 200 may be off by 0.2, one of 0.01 by 0.001. The
    // size check comes first because the loop indexes both lists by the length of own; its failure
    // leaves this helper but not the calling test.
    static void ExpectSame(const std::vector<double>& drawn, const std::vector<double>& own, double rel) {
        ASSERT_EQ(drawn.size(), own.size());
        for (std::size_t i = 0; i < own.size(); ++i)
            EXPECT_NEAR(drawn[i], own[i], rel * std::max(1.0, std::abs(own[i]))) << "step " << i + 1;
    }
    static std::string Text(const QLabel* label) { return label->text().toStdString(); }
    // Needs the window loaded, as the pointer from IfLoaded is used unchecked. Boxes are numbered
    // from 1.
    static long Back(int b) { return Im::IfLoaded()->P[static_cast<std::size_t>(b)]->BackColor(); }
};

TEST_F(ImWindowTest, FirstDrawingAfterALoadShowsSwrAndReflectionOfTheEnginesImpedances) {
    if (!Load(Sweep::Yagi)) return;
    ASSERT_EQ(NrSteps, 5);
    // Loading leaves the flag at -1 and the first drawing puts it back to 0, which the check after
    // DrawOnce confirms.
    EXPECT_EQ(ChartReset, -1);
    Im& im = Shown();
    ActWin = 113;
    DrawOnce();
    EXPECT_EQ(ActWin, 113);  // a drawing of one pass leaves control with the loop that runs
    EXPECT_EQ(ChartReset, 0);
    const ImDisplay& s = ImState();
    EXPECT_EQ(s.ChartKind, kSwrChart);
    EXPECT_TRUE(s.ChartMarks);
    EXPECT_EQ(s.ActivePane, 3);
    EXPECT_EQ(s.CursorStep, 0);
    // The slots that start logarithmic are those read below as R (1), impedance magnitude (3) and
    // SWR (5). X (2), phase (4) and reflection in dB (7) can be negative or cross zero, and start
    // linear.
    for (int k = 1; k <= kCurveSlots; ++k) EXPECT_EQ(s.CurveLog[k], k == 1 || k == 3 || k == 5) << k;
    EXPECT_TRUE(im.swr->isChecked());
    EXPECT_FALSE(im.imp->isChecked());
    EXPECT_FALSE(im.logs->isChecked());
    EXPECT_FALSE(im.logf->isChecked());
    EXPECT_TRUE(im.mark->isChecked());
    EXPECT_FALSE(im.grid->menuAction()->isEnabled());
    EXPECT_FALSE(im.mnuE->menuAction()->isEnabled());  // one source
    EXPECT_TRUE(HasText(1, "SWR ( 50 ohm)"));
    EXPECT_TRUE(HasText(2, "Refl coef [dB] ( 50 ohm)"));
    EXPECT_TRUE(HasText(1, "MHz"));
    EXPECT_TRUE(im.TxtFile[1]->isVisible());
    EXPECT_EQ(Text(im.TxtFile[1]), " sweep.nec");
    // With the cursor at step 0 no step is chosen, so the readout labels have nothing to show.
    for (QLabel* label : im.Lab) EXPECT_FALSE(label->isVisible());

    std::vector<double> swr, refl;
    // Steps count from 1. As a worked case, z = 100 ohm against 50 ohm gives rho = 50 / 150 = 1/3,
    // so an SWR of 2 and a reflection of about -9.54 dB.
    for (int i = 1; i <= NrSteps; ++i) {
        const std::complex<double> z = OwnZ(i);
        swr.push_back(CalcSwr(50, z.real(), z.imag()));
        const double rho = std::abs((z - 50.0) / (z + 50.0));
        refl.push_back(20 * std::log10(rho));
    }
    ExpectSame(Curve(1, kCurve1, 5), swr, 1e-3);
    ExpectSame(Curve(2, kCurve2, 7), refl, 1e-3);
    // The reflection curve is the last one drawn: it stays in ChartSeries.
    EXPECT_NEAR(FreqTab.ChartSeries[3], refl[2], 1e-3 * std::abs(refl[2]));
    // Markers sit at the step frequencies across the chart area.
    const std::vector<ChartItem> marks = Marks(1, kCurve1);
    // Five evenly spaced steps leave four gaps, hence the division by 4: step 1 stands at 0, step
    // 3 at half the width and step 5 at the full DrwScaleX.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(marks[static_cast<std::size_t>(i)].x1, DrwScaleX * i / 4.0, 1e-6);
}

TEST_F(ImWindowTest, ImpedanceChartDrawsRXMagnitudeAndPhaseOfTheEnginesImpedances) {
    if (!Load(Sweep::Yagi)) return;
    Shown();
    // The list runs in order, a posted code being followed by the checks of what it did. Code 73
    // brings up the impedance chart; 37 then sets the cursor on a step, without which the readouts
    // compared further down would be hidden.
    EXPECT_EQ(Drive({Post(73),
                     [this] {
                         Im& im = *Im::IfLoaded();
                         EXPECT_TRUE(im.imp->isChecked());
                         EXPECT_TRUE(im.grid->menuAction()->isEnabled());
                         EXPECT_TRUE(im.grd[3]->isVisible());
                         EXPECT_EQ(im.grd[1]->text().toStdString(), "Resistance   'R'");
                         std::vector<double> r, x, mag, phase;
                         for (int i = 1; i <= NrSteps; ++i) {
                             const std::complex<double> z = OwnZ(i);
                             r.push_back(z.real());
                             x.push_back(z.imag());
                             double m = 0, a = 0;
                             ToPolar(z.real(), z.imag(), m, a);
                             mag.push_back(m);
                             phase.push_back(a);
                         }
                         // Two curves share a pane here, so the colour tells their markers apart
                         // and the slot supplies the scale to read them with. Reading X through
                         // the slot of R would give wrong values even if the drawing were right.
                         ExpectSame(Curve(1, kCurve1, 1), r, 1e-3);
                         ExpectSame(Curve(1, kCurve2, 2), x, 1e-3);
                         ExpectSame(Curve(2, kCurve3, 3), mag, 1e-3);
                         ExpectSame(Curve(2, kCurve4, 4), phase, 1e-3);
                         EXPECT_TRUE(HasText(1, "R (ohm)"));
                         EXPECT_TRUE(HasText(1, "X (ohm)"));
                         EXPECT_TRUE(HasText(2, "Z (ohm)"));
                         EXPECT_TRUE(HasText(2, "Phase"));
                     },
                     Post(37),
                     [] {
                         // The two readouts of a pane keep 240 twips apart.
                         for (std::size_t j : {0u, 3u}) {
                             // For j = 0 this pairs labels 1 and 2, for j = 3 labels 4 and 5;
                             // labels 0 and 3 carry the frequency of their pane. The assertion
                             // below comes before the distance is taken, as the place of a hidden
                             // readout says nothing.
                             const ImLabel& first = Drawn().Lab[j + 1];
                             const ImLabel& second = Drawn().Lab[j + 2];
                             ASSERT_TRUE(first.shown && second.shown);
                             const double d = std::abs(first.top - second.top);
                             EXPECT_TRUE(d >= 240 || d < 0.5) << d;
                             EXPECT_EQ(second.colour, j == 0 ? kCurve2 : kCurve4);
                         }
                         EXPECT_TRUE(Im::IfLoaded()->Lab[5]->isVisible());
                     }}),
              27);
}

// The window starts with pane 3 active, which stands for both boxes, so the first Tab wraps to 1.
// An active box is white and an inactive one grey; after three presses the state is the starting
// one again.
TEST_F(ImWindowTest, TabCyclesTheActivePanesWithTheirBackgrounds) {
    if (!Load(Sweep::Yagi)) return;
    Shown();
    const long white = 0xFFFFFF, grey = 0xE0E0E0;
    EXPECT_EQ(Drive({Post(9),
                     [&] {
                         EXPECT_EQ(ImState().ActivePane, 1);
                         EXPECT_EQ(Back(1), white);
                         EXPECT_EQ(Back(2), grey);
                     },
                     Post(9),
                     [&] {
                         EXPECT_EQ(ImState().ActivePane, 2);
                         EXPECT_EQ(Back(1), grey);
                         EXPECT_EQ(Back(2), white);
                     },
                     Post(9),
                     [&] {
                         EXPECT_EQ(ImState().ActivePane, 3);
                         EXPECT_EQ(Back(1), white);
                         EXPECT_EQ(Back(2), white);
                     }}),
              27);
}

TEST_F(ImWindowTest, ZoomShiftAndLogScalesThenHomeTakesTheDataRangeAgain) {
    if (!Load(Sweep::Yagi)) return;
    Shown();
    double lo = 0, hi = 0, step = 0;
    EXPECT_EQ(Drive({[&] {
                         // The reflection scale (slot 7) is linear, the SWR scale logarithmic.
                         lo = ImState().CurveLo[7];
                         hi = ImState().CurveHi[7];
                         step = ImState().CurveStep[7];
                         KeyQueue[0] = 33;
                     },
                     [&] {
                         // Code 33 raises the lower bound by one step but keeps at least one step
                         // of range. With bounds -20 and 0 and a step of 5 the lower bound becomes
                         // -15; with -5 and 0 it would stay at -5, as min(0, -5) shows.
                         EXPECT_DOUBLE_EQ(ImState().CurveLo[7], std::min(lo + step, hi - step));
                         EXPECT_EQ(ImState().CurveLo[5], 1);  // logarithmic: untouched
                         KeyQueue[0] = 40;
                     },
                     Post(73),  // a change of kind keeps the scales
                     Post(83),
                     [&] {
                         // Code 40 moved the lower bound up by a step on top of the zoom. The two
                         // changes of kind in between went to the impedance chart and back, so
                         // this also shows that a redraw does not recompute a changed scale from
                         // the data.
                         EXPECT_DOUBLE_EQ(ImState().CurveLo[7],
                                          std::min(lo + step, hi - step) + ImState().CurveStep[7]);
                         KeyQueue[0] = 36;
                     },
                     [&] {
                         // Home, code 36, drops both the zoom and the shift: the bounds are again
                         // those noted before the first key.
                         EXPECT_DOUBLE_EQ(ImState().CurveLo[7], lo);
                         EXPECT_DOUBLE_EQ(ImState().CurveHi[7], hi);
                         KeyQueue[0] = 76;
                     },
                     [&] {
                         // The slots start mixed, some logarithmic and some linear. The first
                         // press of code 76 makes them all logarithmic and the second all linear,
                         // so the starting mix does not come back by pressing it twice.
                         for (int k = 1; k <= kCurveSlots; ++k) EXPECT_TRUE(ImState().CurveLog[k]);
                         EXPECT_TRUE(Im::IfLoaded()->logs->isChecked());
                         KeyQueue[0] = 76;
                     },
                     [&] {
                         for (int k = 1; k <= kCurveSlots; ++k) EXPECT_FALSE(ImState().CurveLog[k]);
                         EXPECT_FALSE(Im::IfLoaded()->logs->isChecked());
                         // The SWR scale now from the data, linear.
                         double lo = 10000, hi = -10000, step = 0;
                         for (int i = 1; i <= NrSteps; ++i) {
                             lo = std::min(lo, CalcSwr(50, FreqTab.ZRe(i, 1), FreqTab.ZIm(i, 1)));
                             hi = std::max(hi, CalcSwr(50, FreqTab.ZRe(i, 1), FreqTab.ZIm(i, 1)));
                         }
                         // AxisRange turns the raw extremes in lo and hi into axis bounds in place
                         // and sets step, so the comparisons below are against the rounded bounds,
                         // not the extremes. These three locals hide the outer ones of the same
                         // names, which hold the reflection scale.
                         AxisRange(lo, hi, step, false);
                         EXPECT_DOUBLE_EQ(ImState().CurveLo[5], lo);
                         EXPECT_DOUBLE_EQ(ImState().CurveHi[5], hi);
                         EXPECT_DOUBLE_EQ(ImState().CurveStep[5], step);
                     }}),
              27);
}

TEST_F(ImWindowTest, CursorByKeysAndMouseWithItsReadouts) {
    if (!Load(Sweep::Yagi)) return;
    Shown();
    EXPECT_EQ(Drive({Post(37),
                     [] {
                         Im& im = *Im::IfLoaded();
                         // The cursor moves round a ring of the steps and step 0, which means off.
                         // Left from off therefore lands on the last step, 5, and Right from there
                         // turns it off again.
                         EXPECT_EQ(ImState().CursorStep, 5);
                         EXPECT_FALSE(im.TxtFile[1]->isVisible());
                         EXPECT_EQ(Text(im.Lab[0]), "15 MHz");
                         EXPECT_EQ(Text(im.Lab[1]),
                                   FmtNum(CalcSwr(50, FreqTab.ZRe(5, 1), FreqTab.ZIm(5, 1)), 7) + " ");
                         // Labels 0 to 2 belong to the upper pane and 3 to 5 to the lower. Both
                         // panes follow the one CursorStep, so they name the same frequency.
                         EXPECT_EQ(Text(im.Lab[3]), "15 MHz");
                         EXPECT_TRUE(im.Lab[4]->isVisible());
                         EXPECT_FALSE(im.Lab[2]->isVisible());  // one curve per pane
                         // The yellow cursor line through the last step in both boxes.
                         for (int b = 1; b <= 2; ++b) {
                             bool found = false;
                             for (const ChartItem& item : Box(b))
                                 found = found || (item.kind == ChartItem::Line && item.colour == kCursor &&
                                                   item.x1 == DrwScaleX && item.x2 == DrwScaleX);
                             EXPECT_TRUE(found) << b;
                         }
                     },
                     Post(39),
                     [] {
                         EXPECT_EQ(ImState().CursorStep, 0);
                         EXPECT_FALSE(Im::IfLoaded()->Lab[0]->isVisible());
                         // A click halfway between steps 2 and 3 takes step 3.
                         MousePt.x = DrwScaleX * 3 / 8.0;
                         // The five steps stand at 0, 1/4, 1/2, 3/4 and 1 of the width. The
                         // position 3/8 is 1.5 gaps from the left, right between steps 2 and 3,
                         // and the tie goes to the higher one.
                         KeyQueue[0] = 1201;
                     },
                     [] {
                         EXPECT_EQ(ImState().CursorStep, 3);
                         EXPECT_EQ(Text(Im::IfLoaded()->Lab[0]), "14.5 MHz");
                         MousePt.x = DrwScaleX * 1.3;  // beyond the chart: off
                         KeyQueue[0] = 1100;
                     },
                     [] { EXPECT_EQ(ImState().CursorStep, 0); }}),
              27);
}

TEST_F(ImWindowTest, AClickOnTheChartMovesTheCursorThere) {
    if (!Load(Sweep::Yagi)) return;
    Shown();
    EXPECT_EQ(Drive({[] {
                         platform::PicBox* box = Im::IfLoaded()->P[2];
                         // Unlike the test above, which writes MousePt and the code itself, this
                         // sends a real press through the box. A quarter of the width is one gap
                         // from the left, step 2. The result is checked in the next action, after
                         // the loop has had its turn with the click.
                         const QPointF pixel = box->ToPixels(DrwScaleX * 0.25, DrwScaleY * 0.5);
                         QMouseEvent press(QEvent::MouseButtonPress, pixel, box->mapToGlobal(pixel),
                                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                         QCoreApplication::sendEvent(box, &press);
                     },
                     [] { EXPECT_EQ(ImState().CursorStep, 2); }}),
              27);
}

TEST_F(ImWindowTest, MouseWhileAnotherWindowRuns) {
    if (!Load(Sweep::Yagi)) return;
    Im& im = Shown();
    DrawOnce();
    ActWin = 114;
    // The mailbox is emptied before the events are sent, so that a code found in it afterwards can
    // come only from them.
    KeyQueue = {0, 0};
    platform::PicBox* box = im.P[1];
    const QPointF pixel(40, 40);
    // A drag over the chart while the geometry window's loop runs posts nothing.
    QMouseEvent move(QEvent::MouseMove, pixel, box->mapToGlobal(pixel), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    // The event has the left button held but none newly pressed, which is how Qt reports a drag.
    QCoreApplication::sendEvent(box, &move);
    EXPECT_EQ(KeyQueue[0], 0);
    // A click asks for the chart to run.
    QMouseEvent press(QEvent::MouseButtonPress, pixel, box->mapToGlobal(pixel), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &press);
    // 116 is this window's own code, the one its stored place is also looked up by. The click does
    // not set the cursor here, since the other window's loop is the one reading the mailbox.
    EXPECT_EQ(KeyQueue[0], 116);
}

TEST_F(ImWindowTest, SourcesStepRoundAndTheirSuffix) {
    if (!Load(Sweep::TwoSources)) return;
    ASSERT_EQ(SrcCnt, 2);
    Shown();
    EXPECT_EQ(Drive({[] {
                         EXPECT_TRUE(Im::IfLoaded()->mnuE->menuAction()->isEnabled());
                         EXPECT_TRUE(HasText(1, "SWR ( 50 ohm) [Src 1]"));
                         KeyQueue[0] = 439;
                     },
                     [this] {
                         EXPECT_EQ(SrcSel, 2);
                         EXPECT_TRUE(HasText(1, "SWR ( 50 ohm) [Src 2]"));
                         EXPECT_TRUE(HasText(2, "Refl coef [dB] ( 50 ohm)"));
                         std::vector<double> swr;
                         for (int i = 1; i <= NrSteps; ++i)
                             swr.push_back(CalcSwr(50, OwnZ(i, 2).real(), OwnZ(i, 2).imag()));
                         // The caption alone could change while the curve stayed on source 1, so
                         // the drawn values are also compared with nec2c's impedances for source
                         // 2.
                         ExpectSame(Curve(1, kCurve1, 5), swr, 1e-3);
                         KeyQueue[0] = 73;
                     },
                     [] {
                         EXPECT_TRUE(HasText(1, "R (ohm) [Src 2]"));
                         EXPECT_TRUE(HasText(1, "X (ohm)"));
                         KeyQueue[0] = 439;  // from the last source back to the first
                     },
                     [] {
                         EXPECT_EQ(SrcSel, 1);
                         // The menu entry is triggered inside the loop, and its effect is checked
                         // in the next action. Stepping back from source 1 wraps to 2, the mirror
                         // of the step from 2 to 1 just before.
                         Im::IfLoaded()->MnuEX[0]->trigger();  // "Previous": back to source 2
                     },
                     [] { EXPECT_EQ(SrcSel, 2); }}),
              27);
}

TEST_F(ImWindowTest, GainChartCaptionsAndThePatternColumn) {
    if (!Load(Sweep::Yagi)) return;
    Shown();
    // Set to a different column first, so that the 3 found after the gain chart opens must have
    // been set by the chart.
    CurPat = 1;
    EXPECT_EQ(Drive({Post(71),
                     [] {
                         Im& im = *Im::IfLoaded();
                         EXPECT_EQ(CurPat, 3);
                         EXPECT_TRUE(HasText(1, "Tot-gain; Theta= 80; Phi= 0"));
                         // The ratio's direction is the one opposite the gain's: the same Theta,
                         // with Phi turned by 180 degrees from 0.
                         EXPECT_TRUE(HasText(2, "Fr/back; Theta= 80; Phi= 180"));
                         EXPECT_EQ(im.grd[1]->text().toStdString(), "Front/Back   'A'");
                         EXPECT_FALSE(im.grd[3]->isVisible());
                         const ImDisplay& s = ImState();
                         // Whether front-to-rear data exists depends on the sweep, so these three
                         // checks hold either way. With it, its menu entry is enabled and its
                         // caption is drawn; without it, the entry is disabled and the grid goes
                         // to F/B.
                         EXPECT_EQ(im.gai[3]->isEnabled(), s.FrPresent);
                         EXPECT_EQ(s.GridFb, !s.FrPresent);
                         EXPECT_EQ(HasText(2, "Fr/Rear"), s.FrPresent);
                         // Steps count from 1 in the table, so entry 0 is skipped and the next
                         // NrSteps entries are taken. The chart draws from this same table, which
                         // allows a far tighter tolerance than the comparisons with nec2c's
                         // printed impedances.
                         std::vector<double> gain(FreqTab.Fwd.begin() + 1, FreqTab.Fwd.begin() + 1 + NrSteps);
                         ExpectSame(Curve(1, kCurve1, 9), gain, 1e-9);
                         KeyQueue[0] = 65;  // A: the F/B grid
                     },
                     [] { EXPECT_EQ(Im::IfLoaded()->grd[1]->isChecked(), ImState().GridFb); }}),
              27);
}

// Regression: the scales of R and X started from 10000 and -10000, of SWR
// from 10000, values a sweep passes. A dipole far below its resonance
// (nec2c's reactance near -37.6 kohm, SWR past 1e9) had its X scale reach
// up to -10000 and its SWR scale down to 1e4, the curves squeezed to an
// edge. Each scale is its steps' own.
TEST_F(ImWindowTest, ScalesAreTheStepsOwnBeyondTheStartValues) {
    if (!Load(Sweep::Mismatch)) return;
    // Starting from the infinities lets the first step replace them whatever its size; a finite
    // start value could survive as a false extreme.
    double xMax = -HUGE_VAL, swrMin = HUGE_VAL;
    for (int i = 1; i <= NrSteps; ++i) {
        const std::complex<double> z = OwnZ(i);
        xMax = std::max(xMax, z.imag());
        swrMin = std::min(swrMin, CalcSwr(RefImpedance, z.real(), z.imag()));
    }
    // These two guard the test itself: if the sweep did not pass the old start values, the checks
    // below would hold without proving anything.
    ASSERT_LT(xMax, -10000);
    ASSERT_GT(swrMin, 1e5);
    // A display state of its own is reset and drawn without running the window's loop. The same
    // state then serves both kinds of chart, slot 2 holding the scale of X and slot 5 that of SWR.
    ImDisplay s;
    ImReset(s);
    s.ChartKind = kImpedanceChart;
    DrawImp(s);
    EXPECT_GE(s.CurveHi[2], xMax);
    EXPECT_LT(s.CurveHi[2], -10000)
        << "X up to the nice value above its largest step, not to the start value";
    s.ChartKind = kSwrChart;
    DrawImp(s);
    EXPECT_LE(s.CurveLo[5], swrMin);
    // A smallest SWR of 3e9 would give a lower bound of 1e9, which is above 3e8; a bound more than
    // a decade too low fails.
    EXPECT_GT(s.CurveLo[5], swrMin / 10) << "on its logarithmic scale, down to the decade below";
}

TEST_F(ImWindowTest, MessagesWithoutStepsOrWithoutGainData) {
    if (!Load(Sweep::NoGain)) return;
    ASSERT_EQ(NrSteps, 5);
    EXPECT_FALSE(FreqTab.FwdTaken);  // what the reader leaves without gain data
    Shown();
    EXPECT_EQ(Drive({Post(71),
                     [] {
                         EXPECT_TRUE(HasText(1, "No forward/backward-gain data available."));
                         EXPECT_TRUE(Box(2).empty());
                         // A single step is too few for a curve, so the count is lowered under the
                         // running window and code 83 asks for the SWR chart, which must then
                         // print its message alone.
                         NrSteps = 1;
                         KeyQueue[0] = 83;
                     },
                     [] {
                         ASSERT_EQ(Box(1).size(), 1u);
                         const ChartItem& text = Box(1)[0];
                         EXPECT_EQ(text.text, "No frequency/evaluation data available");
                         EXPECT_EQ(text.colour, 255);
                         // The text starts 1440 twips, one inch, left of the middle. The middle is
                         // rounded before the subtraction, halves going to the even number: a
                         // width of 4001 gives 2000.5, then 2000, then 560.
                         EXPECT_DOUBLE_EQ(text.x1, std::nearbyint(DrwScaleX / 2.0) - 1440);
                         KeyQueue[0] = 33;  // commands still act
                     },
                     [] { EXPECT_EQ(ImState().ChartKind, kSwrChart); }}),
              27);
}

// Regression: steps 10 Hz apart at 300 MHz, which nec2c lists all as
// "3.0000E+02", left an empty grid without a word. The chart says why it
// draws nothing.
TEST_F(ImWindowTest, StepsListedAtOneFrequencySayWhyNothingIsDrawn) {
    if (!Load(Sweep::OneFrequency)) return;
    ASSERT_EQ(NrSteps, 7);
    // Seven steps are present, so this is not the case of too few steps. With both ends of the
    // frequency range equal there is no width to spread them over, which is the case the message
    // names.
    ASSERT_EQ(FreqTab.FMin, FreqTab.FMax);
    Shown();
    DrawOnce();
    ASSERT_EQ(Box(1).size(), 1u);
    EXPECT_EQ(Box(1)[0].text, "All steps at 300 MHz: no range to draw them over.");
    EXPECT_EQ(Box(1)[0].colour, 255);
    EXPECT_TRUE(Box(2).empty());
}

// Regression: with one pattern direction per step the lower gain pane
// read "Fr/back; Theta= 0; Phi= 0" on a scale from 0 to 1e-9. No F/B
// exists there, and the pane says so.
TEST_F(ImWindowTest, OneDirectionPerStepHasNoFrontBackRatio) {
    if (!Load(Sweep::OnePoint)) return;
    ASSERT_EQ(NrSteps, 3);
    // Confirms that the pattern grid is one by one, the condition under which no opposite
    // direction exists to form a ratio with.
    ASSERT_EQ(GridCnt[0] * GridCnt[1], 1);
    Shown();
    EXPECT_EQ(Drive({Post(71),
                     [] {
                         EXPECT_TRUE(HasText(1, GainCaption()));
                         EXPECT_TRUE(HasText(2, "No F/B ratio: the pattern has one direction."));
                         // The message must replace the old caption, not stand beside it, so the
                         // whole lower box is searched.
                         for (const ChartItem& item : Box(2))
                             EXPECT_EQ(item.text.find("Fr/back"), std::string::npos) << item.text;
                     }}),
              27);
}

// Without a load there are no steps and no data, yet the window must open on the SWR chart, say
// so, and take zoom and shift codes without leaving its loop early; the 27 returned at the end
// shows that it ran through.
TEST_F(ImWindowTest, ShownBeforeAnyLoad) {
    Shown();
    EXPECT_EQ(Drive({[] {
                         EXPECT_EQ(ImState().ChartKind, kSwrChart);
                         EXPECT_TRUE(HasText(1, "No frequency/evaluation data available"));
                         KeyQueue[0] = 33;
                     },
                     Post(38)}),
              27);
}

TEST_F(ImWindowTest, OptimizerSweepsShowTheSweptVariable) {
    if (!Load(Sweep::Yagi)) return;
    // The sweep stays the loaded one and just its labelling changes: Right from off selects step
    // 1, whose 14 now reads in the optimizer's unit instead of MHz.
    OptMode = 1;
    StepUnit = "len";
    Shown();
    EXPECT_EQ(Drive({Post(39),
                     [] {
                         EXPECT_TRUE(HasText(1, "len"));
                         EXPECT_FALSE(HasText(1, "MHz"));
                         EXPECT_EQ(Text(Im::IfLoaded()->Lab[0]), "14 len");
                     }}),
              27);
}

TEST_F(ImWindowTest, APerfectMatchDrawsWithinTheBox) {
    if (!Load(Sweep::Yagi)) return;
    // The table is changed after the load, putting extreme values among ordinary ones in a single
    // sweep. With a real part of 0 the reflection is 1 in magnitude whatever the reactance, so the
    // SWR has no finite value and is held at 999.
    FreqTab.ZRe(2, 1) = 50;
    FreqTab.ZIm(2, 1) = 0;         // reflection 0: -2e100 dB
    FreqTab.ZRe(4, 1) = 0;         // total reflection: SWR 999
    FreqTab.ZRe(5, 1) = HUGE_VAL;  // a source that draws no current
    ChartSmooth = -1;
    Shown();
    // Checks every coordinate of both boxes. The limit of four chart widths leaves room for texts
    // outside the chart area but catches a point thrown far off by an infinite or huge value.
    const auto within = [] {
        for (int b = 1; b <= 2; ++b)
            for (const ChartItem& item : Box(b))
                for (double c : {item.x1, item.y1, item.x2, item.y2}) {
                    EXPECT_TRUE(std::isfinite(c));
                    EXPECT_LT(std::abs(c), 4.0 * DrwScaleX);
                }
    };
    // Left from off selects step 5, the one with the infinite resistance, so the readouts below
    // are those of that step. The cursor stays there when code 73 changes the chart, which is why
    // the resistance then reads "inf".
    EXPECT_EQ(Drive({Post(37),
                     [&] {
                         EXPECT_DOUBLE_EQ(ImState().CurveLo[7], -100) << "the floor, not -1e5";
                         within();
                         EXPECT_EQ(Text(Im::IfLoaded()->Lab[1]), "999 ");
                         EXPECT_EQ(Text(Im::IfLoaded()->Lab[4]), "0 ") << "an open reflects everything";
                     },
                     Post(73),
                     [&] {
                         within();
                         EXPECT_EQ(Text(Im::IfLoaded()->Lab[1]), "inf ");
                         // One infinite step must not stretch the scale of R, or the curve of the
                         // other steps would be flattened against the edge.
                         EXPECT_LT(ImState().CurveHi[1], 1e5) << "the scale of the finite values";
                     }}),
              27);
}

TEST_F(ImWindowTest, TabReachesTheLoopAndKeepsTheFocus) {
    if (!Load(Sweep::Yagi)) return;
    Im& im = Shown();
    // Focus changes arrive as events, so they are pumped before the key is sent, and the mailbox
    // is cleared after that to drop whatever they posted.
    im.activateWindow();
    im.P[1]->setFocus();
    platform::PumpEvents();
    KeyQueue = {0, 0};
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(im.P[1], &press);
    EXPECT_EQ(KeyQueue[0], 9);
    // Qt normally uses Tab to move the focus to the next widget, which would keep it from the
    // loop. No focus at all is accepted too, since an offscreen window may never become active;
    // the focus moving to the second box is not.
    EXPECT_TRUE(im.P[1]->hasFocus() || QApplication::focusWidget() == nullptr);
    EXPECT_NE(QApplication::focusWidget(), im.P[2]);
}

TEST_F(ImWindowTest, PlacementSizeLimitAndRedrawAfterAResize) {
    if (!Load(Sweep::Yagi)) return;
    Im& im = Shown();
    DrawOnce();
    const int before = DrwScaleX;
    KeyQueue = {0, 0};
    // The width asked for is below the window's least width, so the resize also tests that limit.
    // The boxes are laid out when the resize event is handled, hence the pump before the checks.
    im.Move(600, 450, 1500, 6000);
    platform::PumpEvents();
    EXPECT_EQ(im.width(), im.minimumSize().width());  // its least width (texts standing apart)
    EXPECT_EQ(KeyQueue[0], 116);                      // the running chart leaves and is drawn anew
    DrawOnce();
    EXPECT_LT(DrwScaleX, before);
    // The chart area is the box's width in twips less 960.
    EXPECT_EQ(DrwScaleX, platform::PixelsToTwips(im.P[1]->width()) - 960);
    // The two boxes share the client area.
    EXPECT_EQ(im.P[1]->height(), im.P[2]->height());
    EXPECT_GT(im.P[2]->y(), im.P[1]->y() + im.P[1]->height());
    im.Move(900, 600, 7000, 6000);
    platform::PumpEvents();
    Im::Unload();
    const WinPlace place = StoredPlace(116 - kFirstWinCode);
    // Windows are sized in whole pixels. At 15 twips to the pixel, 7000 twips are 466.67 pixels,
    // rounded to 467, which is 7005 twips; the left edge of 900 is exactly 60 pixels and comes
    // back unchanged. The place is read after Unload, once the window has gone.
    EXPECT_EQ(place.width, 7005);
    EXPECT_EQ(place.left, 900);
}

}  // namespace
