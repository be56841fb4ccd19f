// The pattern window offscreen on listings of real nec2c runs and on small
// patterns made by hand: the first view through the maximum, the value
// ranges and ring steps, the commands of its loop (cut stepping, ranges,
// plane, scale, columns, normalisation, lobe data, pointer, structure,
// mouse picking), the hand-over of the cut, the optimizer's entry, the
// menus, placement and the square client area, and a window closed while
// its loop runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "PatternSupport.h"
#include "platform/ui/PicBox.h"
#include "shell/M.h"
#include "shell/lib/Units.h"
#include "shell/lib/WinPos.h"

namespace {

using pattest::kDipoleCut;
using pattest::kDipoleSphere;
using pattest::kHalfLine;
using pattest::kMark;
using pattest::kMaxLine;
using pattest::kStructure;

class PTest : public pattest::PatternTest {
protected:
    static inline double StructLength = 0;
    static double Length() {
        for (const ChartItem& i : Win().Curves().items)
            if (i.colour == kStructure) return std::hypot(i.x2 - i.x1, i.y2 - i.y1);
        return 0.0;
    }
    static FarDisplay& S() { return P::State(); }
    static const PolarScale& Scale() { return Win().Scale(); }
    // A pattern of 37 x 72 points (theta 0..180, phi 0..355) whose total
    // gain peaks at top over theta 90, phi 0.
    static void Hand(double top) {
        Synthetic(37, 5, 72, 5, [top](double theta, double phi, int c) {
            if (c > 3) return 0.001;
            return top - std::abs(theta - 90) / 10 - std::min(phi, 360 - phi) / 20 - (3 - c);
        });
    }
};

// The pattern window opens clear of the main window, whose lower edge
// would otherwise cover its title bar: below it where the screen has room,
// else beside it; also when it is loaded at start-up, before the main
// window shows at the place it was given.
TEST_F(PTest, OpensClearOfTheMainWindow) {
    M& main = M::Load();
    const QRect screen = main.screen()->geometry();
    for (bool shown : {true, false}) {
        main.setVisible(shown);
        for (int height : {screen.height() / 3, screen.height() - 100}) {
            SCOPED_TRACE(testing::Message() << "shown " << shown << ", height " << height);
            main.setGeometry(0, 0, 300, height);
            platform::PumpEvents();
            StorePlace(115 - kFirstWinCode, {});  // no stored place: the default one
            P& p = P::Load();
            const QRect mainRect = shown ? main.frameGeometry() : main.geometry();
            EXPECT_FALSE(p.frameGeometry().intersects(mainRect));
            P::Unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    M::Free();
}

TEST_F(PTest, F4ShowsTheCutThroughTheMaximumOfTheEnginesTable) {
    ASSERT_NO_FATAL_FAILURE(Load("sphere", kDipoleSphere));
    if (IsSkipped()) return;
    Shown();
    ActWin = 113;
    DrawOnce();
    EXPECT_EQ(ActWin, 113);  // a drawing of one pass leaves control with the loop that runs
    EXPECT_EQ(PatViewReset, 0);
    EXPECT_EQ(CurPat, 3);
    EXPECT_EQ(Text(Win().txtCol), "Tot-gain [dBi]");
    EXPECT_EQ(Text(Win().txtCut), "Vertical plane");
    EXPECT_EQ(Text(Win().txtMin[0]), "sphere.out");
    // The engine's own table: its first row of the largest total gain.
    const auto rows = patterntest::FarTables(pattest::RunRoot() / "out/sphere.out").at(0);
    const auto best = std::max_element(rows.begin(), rows.end(),
                                       [](const auto& a, const auto& b) { return a.total < b.total; });
    const int p = PatIndex(S().ThetaIdx, S().PhiIdx);
    EXPECT_EQ(FarPat.Ang(p, 1), best->theta);
    EXPECT_EQ(FarPat.Ang(p, 2), best->phi);
    EXPECT_EQ(FarPat.Val(p, 3), best->total);
    EXPECT_EQ(Text(Win().txtAng), "Phi= " + FmtNum(best->phi, 5));
    EXPECT_EQ(Text(Win().txtMxAng), "Max gain The:" + FmtDbl(best->theta, "##0"));
    // The trace runs through all 19 theta values in the main trace colour.
    EXPECT_EQ(Count(Win().Curves(), ChartItem::Line, pattest::kTrace1), 18);
    EXPECT_EQ(Text(Win().txtMax[0]).find(" < dBi < " + FmtNum(best->total, 4)) != std::string::npos, true);
}

TEST_F(PTest, RangesAndRingStepsFollowTheMaximumAndTheScale) {
    struct Case {
        double top, k;
        double hi, lo, step;
    };
    const Case cases[] = {
        {7.3, 0.89, 10, -110, 10}, {7.3, 0.5, 9, -21, 3}, {10.0, 0.89, 15, -105, 10},
        {40.0, 0.89, 35, -85, 10}, {40.0, 0.5, 33, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        Hand(c.top);
        ScaleK = c.k;
        Shown();
        DrawOnce();
        EXPECT_DOUBLE_EQ(Scale().hi, c.hi);
        EXPECT_DOUBLE_EQ(Scale().lo, c.lo);
        EXPECT_DOUBLE_EQ(Scale().step, c.step);
    }
    // Normalised overall: the maximum at 0.
    Hand(7.3);
    ScaleK = 0.89;
    NormMode = 1;
    DrawOnce();
    EXPECT_DOUBLE_EQ(Scale().hi, 0);
    EXPECT_DOUBLE_EQ(Scale().lo, -120);
    EXPECT_EQ(Text(Win().TxtNorm), "Norm-All : 7.3 dBi");
}

TEST_F(PTest, ArrowKeysWrapWhereTheCutIsClosed) {
    Hand(7.3);
    Shown();
    Drive({Post(32),  // horizontal cut
           [] {
               S().PhiIdx = 72;
               KeyQueue[0] = 37;  // Left
           },
           [] {
               EXPECT_EQ(S().PhiIdx, 1);
               KeyQueue[0] = 39;  // Right
           },
           [] {
               EXPECT_EQ(S().PhiIdx, 72);
               S().ThetaIdx = 37;
               KeyQueue[0] = 38;  // Up stays at the last theta
           },
           [] {
               EXPECT_EQ(S().ThetaIdx, 37);
               KeyQueue[0] = 32;  // vertical again
           },
           Post(38),  // Up wraps from the last theta to the first
           [] {
               EXPECT_EQ(S().ThetaIdx, 1);
               S().PhiIdx = 72;
               KeyQueue[0] = 39;  // Right stays at the last phi
           },
           [] {
               EXPECT_EQ(S().PhiIdx, 72);
               S().PhiIdx = 1;
               KeyQueue[0] = 37;  // Left stays at the first
           },
           [] { EXPECT_EQ(S().PhiIdx, 1); }});
}

TEST_F(PTest, RangeKeysShrinkTheScaleStepByStep) {
    Hand(7.3);
    Shown();
    std::vector<double> highs;
    std::vector<std::function<void()>> steps;
    for (int i = 0; i < 40; ++i)
        steps.push_back([&highs] {
            highs.push_back(Scale().hi);
            KeyQueue[0] = 233;  // Shift+PgUp
        });
    steps.push_back([] {
        EXPECT_DOUBLE_EQ(Scale().hi, -108);
        EXPECT_DOUBLE_EQ(Scale().step, 2);
    });
    Drive(steps);
    ASSERT_GE(highs.size(), 12u);
    EXPECT_EQ(std::vector<double>(highs.begin(), highs.begin() + 12),
              (std::vector<double>{10, 0, -10, -20, -25, -30, -35, -40, -45, -50, -55, -60}));
    EXPECT_DOUBLE_EQ(highs[12], -65);  // 45 dB deep: step 2 from here
    EXPECT_DOUBLE_EQ(highs[13], -67);

    // Ctrl+PgUp raises the low value by 5 up to 50 below the top (log),
    // by 3 up to 9 below it (linear).
    std::vector<std::function<void()>> low;
    for (int i = 0; i < 20; ++i) low.push_back(Post(433));
    low.push_back([] { EXPECT_DOUBLE_EQ(Scale().lo, -40); });
    low.push_back(Post(76));  // L: the linear scale
    for (int i = 0; i < 20; ++i) low.push_back(Post(433));
    low.push_back([] {
        EXPECT_DOUBLE_EQ(Scale().hi, 9);
        EXPECT_DOUBLE_EQ(Scale().lo, 0);
    });
    Drive(low);
}

TEST_F(PTest, ScaleAndColumnKeys) {
    Hand(7.3);
    Shown();
    NormMode = 1;
    Drive({Post(76),
           [] {
               EXPECT_EQ(ScaleK, 0.5);
               KeyQueue[0] = 76;
           },
           [] {
               EXPECT_EQ(ScaleK, 0.89);
               KeyQueue[0] = 190;  // '.': 3 -> 4, the linear scale, no normalisation
           },
           [] {
               EXPECT_EQ(CurPat, 4);
               EXPECT_EQ(ScaleK, 0.5);
               EXPECT_EQ(NormMax, 0);
               EXPECT_EQ(Text(Win().txtCol), "E (theta) [mV/m]");
               EXPECT_TRUE(Win().norm[1]->isChecked());
               KeyQueue[0] = 76;  // L on a field strength: 0.2
           },
           [] {
               EXPECT_EQ(ScaleK, 0.2);
               KeyQueue[0] = 188;  // ',': 4 -> 3 and 0.89 again, normalised
           },
           [] {
               EXPECT_EQ(CurPat, 3);
               EXPECT_EQ(ScaleK, 0.89);
               EXPECT_DOUBLE_EQ(NormMax, 7.3);
               KeyQueue[0] = 36;  // Home: overall -> each cut
           },
           [] {
               EXPECT_TRUE(Win().norm[2]->isChecked());
               EXPECT_EQ(Text(Win().TxtNorm).rfind("Norm-slice : ", 0), 0u);
               KeyQueue[0] = 77;  // M: the three gains together
           },
           [] {
               EXPECT_TRUE(Win().multi->isChecked());
               EXPECT_TRUE(Win().txtMin[2]->isVisibleTo(&Win()));
               EXPECT_FALSE(Win().txtMin[3]->isVisibleTo(&Win()));
               EXPECT_EQ(Count(Win().Curves(), ChartItem::Line, 0x0000F1), 36);  // trace 2
               KeyQueue[0] = 490;                                                // Ctrl+Z does nothing here
           }});
    EXPECT_EQ(KeyQueue[0], 27);
}

TEST_F(PTest, PerStepCutsStepThroughTheStepsAndKeepTheirPlane) {
    Hand(7.3);
    PatShape = 2;  // one vertical cut per frequency step
    NrSteps = 3;
    for (int k = 1; k <= 3; ++k) FreqTab.StepFreq[k] = 14 + k / 10.0;
    StepUnit = "Freq";
    Shown();
    Drive({Post(32),
           [this] {
               EXPECT_EQ(dialogs.messages().back(),
                         "Only horizontal- or vertical-pattern available with freq/eval-sweep.");
               EXPECT_EQ(S().VertPlane, -1);
               KeyQueue[0] = 39;
           },
           Post(39), Post(39),
           [] {
               EXPECT_EQ(S().PhiIdx, 3);  // the last step stays
               EXPECT_EQ(Text(Win().TxtFreq), "Freq=14.3");
           }});
}

TEST_F(PTest, FastRedrawKeepsTheGridAndWipesTheCurves) {
    Hand(7.3);
    FastRedraw = -1;
    Shown();
    const auto traces = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == qRgb(0xF0, 0, 0);
        return n;
    };
    Drive({Post(39), [&traces] {
               const platform::PicBox& pic = *Win().Pic;
               EXPECT_EQ(traces(pic.persistentImage()), 0) << "the grid alone is kept";
               EXPECT_GT(traces(pic.image()), 0) << "the trace is drawn over it";
               EXPECT_EQ(S().PhiIdx, 2);
           }});
}

TEST_F(PTest, DipoleHorizontalCutGetsTwoLobesWithBeamWidths) {
    ASSERT_NO_FATAL_FAILURE(Load("cut", kDipoleCut));
    if (IsSkipped()) return;
    Shown();
    Drive({Post(73), [] {
               EXPECT_EQ(S().VertPlane, 0);  // one theta value: the horizontal cut
               EXPECT_TRUE(Win().info->isChecked());
               const PolarChart& c = Win().Curves();
               EXPECT_EQ(Count(c, ChartItem::Line, kMaxLine), 2);
               EXPECT_EQ(Count(c, ChartItem::Circle, kMaxLine), 2);
               EXPECT_EQ(Count(c, ChartItem::Line, kHalfLine), 4);
               int widths = 0;
               for (const std::string& t : Texts(c, kMaxLine)) widths += t.rfind("bw: ", 0) == 0;
               EXPECT_EQ(widths, 2);
               EXPECT_TRUE(HasText(c, "0 dg"));
               EXPECT_TRUE(HasText(c, "180 dg"));
           }});
}

TEST_F(PTest, FrontBackOfAnAsymmetricCut) {
    // One lobe at phi 0 of 5 dB, 20 dB less at phi 180.
    Synthetic(1, 0, 72, 5,
              [](double, double phi, int) { return 5 - 20 * (1 - std::cos(phi * DegToRad)) / 2; });
    for (int j = 1; j <= 72; ++j) FarPat.Ang(PatIndex(1, j), 1) = 90;
    Shown();
    Drive({Post(73), [] {
               const PolarChart& c = Win().Curves();
               EXPECT_EQ(Count(c, ChartItem::Line, kMaxLine), 1);
               EXPECT_TRUE(HasText(c, "fb: 20 dB"));
               EXPECT_TRUE(HasText(c, "5 dB"));
           }});
}

TEST_F(PTest, PointerStructureAndTheCutHandedOver) {
    ASSERT_NO_FATAL_FAILURE(Load("sphere", kDipoleSphere));
    if (IsSkipped()) return;
    // The geometry window shows the far-field overlay: it follows the column.
    G& geometry = G::Load();
    geometry.pattern->setEnabled(true);
    geometry.pattern->setChecked(true);
    GeoViewReset = 0;
    Shown();
    Drive({Post(190),
           [] {
               EXPECT_EQ(CurPat, 4);
               EXPECT_EQ(G::State().PatShown, 4);
               KeyQueue[0] = 188;
           },
           [] {
               EXPECT_EQ(G::State().PatShown, 3);
               // Pointer off: the index along the cut is handed over negated.
               EXPECT_EQ(CurSlice[0], -S().ThetaIdx);
               EXPECT_EQ(CurSlice[1], S().PhiIdx);
               EXPECT_EQ(CurSlice[2], -1);
               KeyQueue[0] = 74;  // J
           },
           [] {
               EXPECT_EQ(CurSlice[0], S().ThetaIdx);
               EXPECT_EQ(Count(Win().Curves(), ChartItem::Line, kMark), 1);
               const double theta = FarPat.Ang(PatIndex(S().ThetaIdx, S().PhiIdx), 1);
               EXPECT_TRUE(HasText(Win().Curves(), FmtDbl(theta) + " dg"));
               KeyQueue[0] = 71;  // G
           },
           [] {
               EXPECT_EQ(Count(Win().Curves(), ChartItem::Line, kStructure), WirCnt);  // one row a segment
               EXPECT_TRUE(Win().decstep->isEnabled());
               StructLength = Length();
               KeyQueue[0] = 33;  // PgUp enlarges it
           },
           [] {
               EXPECT_NEAR(Length(), 1.5 * StructLength, 1e-9);
               KeyQueue[0] = 34;
           },
           Post(32),  // horizontal cut
           [] {
               EXPECT_EQ(CurSlice[2], 0);
               EXPECT_EQ(Text(Win().txtCut), "Horizontal plane");
               EXPECT_TRUE(Win().plane->isChecked());
           }});
}

TEST_F(PTest, ClickPicksTheNearestCurvePoint) {
    Hand(7.3);
    Shown();
    Drive({[] {
               // The point at theta 60 of the cut at phi 0, as drawn.
               const int p = PatIndex(13, S().PhiIdx);
               const double r = ScalePos(Scale().lo, Scale().hi, FarPat.Val(p, 3), ScaleK) * 168;
               MousePt = {r * std::sin(60 * DegToRad), r * std::cos(60 * DegToRad)};
               KeyQueue[0] = 1201;
           },
           [] {
               EXPECT_EQ(S().ThetaIdx, 13);
               EXPECT_TRUE(Win().indi->isChecked());
               EXPECT_EQ(CurSlice[0], 13);
               MousePt = {0, 2};  // nowhere near the curve
               KeyQueue[0] = 1201;
           },
           [] {
               EXPECT_FALSE(Win().indi->isChecked());
               EXPECT_EQ(CurSlice[0], -13);
           }});
}

TEST_F(PTest, OptimizerEntryTakesTheCellAndFallsBackToTheMaximum) {
    Hand(7.3);
    Shown();
    DrawOnce();
    NormMode = 1;
    CurSlice = {-5, 3, -1};  // negated: the pointer was off
    DrawOnce(123);
    EXPECT_EQ(S().ThetaIdx, 5);
    EXPECT_EQ(S().PhiIdx, 3);
    EXPECT_EQ(NormMax, 0);
    EXPECT_EQ(NormMode, 0);
    EXPECT_EQ(Count(Win().Curves(), ChartItem::Line, kMark), 1);
    CurSlice = {-999, -999, -1};  // no cut
    DrawOnce(123);
    EXPECT_EQ(S().ThetaIdx, 19);  // theta 90
    EXPECT_EQ(S().PhiIdx, 1);
}

// Regression: a column's maximum started at -99 dB. A lossy dipole's
// gains (1e13 ohm at the feed: nec2c's -109.64 dB at most) read "-999 <
// dBi < -99"; its horizontal gain, the null of -999.99 dB everywhere,
// normalised cut by cut to the start value -999 drew its nulls as a
// circle near the outer ring. A column's range reads nec2c's values, and a
// column of nulls has no maximum to name or normalise to: its nulls stay
// at the centre.
TEST_F(PTest, GainsBelowMinus99AndAColumnOfNulls) {
    ASSERT_NO_FATAL_FAILURE(
        Load("lossy",
             "CM lossy\r\nCE\r\nGW 1 21 0 0 -.5 0 0 .5 .001\r\nGE 0\r\nLD 0 1 11 11 1E13 0 0\r\n"
             "EX 0 1 11 0 1 0\r\nFR 0 1 0 0 140 0\r\nRP 0 7 4 1000 0 0 30 90\r\nEN\r\n"));
    if (IsSkipped()) return;
    const std::string top = FmtNumNear(-109.64, 4);
    const auto atCentre = [] {
        int lines = 0;
        for (const ChartItem& i : Win().Curves().items)
            if (i.kind == ChartItem::Line && i.colour == pattest::kTrace1) {
                ++lines;
                EXPECT_EQ(std::hypot(i.x1, i.y1) + std::hypot(i.x2, i.y2), 0);
            }
        EXPECT_EQ(lines, 6);
    };
    Shown();
    NormMode = 0;
    Drive({[&top] {
               EXPECT_EQ(CurPat, 1);  // no gain above 0 dBi: the vertical gain
               EXPECT_EQ(Text(Win().txtMax[0]), "-999 < dBi < " + top);
               EXPECT_EQ(Text(Win().txtMxAng), "Max gain The:90");
               EXPECT_EQ(Scale().hi, -45);
               KeyQueue[0] = 190;  // '.': the horizontal gain
           },
           [&atCentre] {
               EXPECT_EQ(CurPat, 2);
               EXPECT_EQ(Text(Win().txtMax[0]), "-999 < dBi < -999");
               EXPECT_EQ(Text(Win().txtMxAng), "");
               atCentre();
               KeyQueue[0] = 36;  // Home: normalised overall
           },
           [&atCentre] {
               EXPECT_EQ(Text(Win().TxtNorm), "Norm-All : none");
               EXPECT_EQ(NormMax, 0);
               atCentre();
               KeyQueue[0] = 36;  // each cut
           },
           [&atCentre] {
               EXPECT_EQ(Text(Win().TxtNorm), "Norm-slice : none");
               EXPECT_EQ(NormMax, 0);
               atCentre();
               KeyQueue[0] = 188;  // ',': the vertical gain, normalised to its cut
           },
           [&top] {
               EXPECT_EQ(Text(Win().TxtNorm), "Norm-slice : " + top + " dBi");
               EXPECT_DOUBLE_EQ(NormMax, -109.64);
               EXPECT_EQ(Text(Win().txtMax[0]), "-999 < dBi < " + top) << "a null reads -999, normalised too";
           }});
}

TEST_F(PTest, NoPointsPrintsTheMessage) {
    patterntest::FreshTables();
    PatKind = 0;
    PatViewReset = -1;
    Shown();
    DrawOnce();
    EXPECT_EQ(Texts(Win().Grid()), std::vector<std::string>{"No Far-field data available."});
    EXPECT_EQ(Drive({Post(39), Post(1201)}), 27);
}

// Regression: a sweep whose pattern request asks one direction left the
// frequency beside "No Far-field data available." cut to a stray "2".
TEST_F(PTest, NoPointsShowsTheFrequencyWhole) {
    ASSERT_NO_FATAL_FAILURE(
        Load("onepoint",
             "CM dipole, one pattern point\r\nCE\r\nGW 1 21 0 -2.7 10 0 2.7 10 .001\r\n"
             "GE 0\r\nEX 0 1 11 0 1 0\r\nFR 0 3 0 0 26.5 0.5\r\nRP 0 1 1 1000 90 0 0 0\r\nEN\r\n"));
    if (IsSkipped()) return;
    Shown();
    DrawOnce();
    ASSERT_EQ(Texts(Win().Grid()), std::vector<std::string>{"No Far-field data available."});
    const QLabel* freq = Win().TxtFreq;
    EXPECT_NE(Text(freq).find(" MHz"), std::string::npos) << Text(freq);
    EXPECT_GE(freq->width(), freq->sizeHint().width()) << Text(freq);
}

TEST_F(PTest, MenusPostTheirCodes) {
    Hand(7.3);
    P& p = Shown();
    struct Item {
        QAction* action;
        const char* caption;
        int code;
    };
    const Item items[] = {
        {p.next, "Next pattern      '>'", 190},
        {p.prev, "Prev pattern      '<'", 188},
        {p.indi, "Indicator            'J'", 74},
        {p.info, "Info                    'I'", 73},
        {p.structure, "Structure           'G'", 71},
        {p.print, "Print                  'Ctrl+P'", 480},
        {p.MnuColr, "Change colors   'Ctrl+Q'", 481},
        {p.plane, "Horizontal plane      'Spacebar'", 32},
        {p.linlog, "ARRL-style scale     'L'", 76},
        {p.multi, "Show Multi pattern  'M'", 77},
        {p.MnuBold, "Show Bold  lines       'B'", 66},
        {p.m_arr[1], "Prev Phi/Az slice     'Left\"", 37},
        {p.incmax, "Incr. max    'Shift+Pg up'", 234},
        {p.decmax, "Decr. max   'Shift+Pg down'", 233},
        {p.incmin, "Incr. min     'Ctrl+Pg up'", 434},
        {p.decmin, "Decr min     'Ctrl+Pg down'", 433},
        {p.cpup, "Incr. log-factor             'Alt+Pg up'", 833},
        {p.add, "Add new pattern  'Ins'", 45},
        {p.rem, "Remove pattern   'Del'", 46},
        {p.MnuPF[1], "Import", 3},
        {p.MnuPF[2], "Export full 3D", 4},
        {p.MnuPF[3], "Export 2D slice", 5},
        {p.plot[1], "2D chart", 1},
        {p.plot[2], "3D plot", 2},
    };
    ActWin = 115;  // the window's loop waits
    for (const Item& item : items) {
        SCOPED_TRACE(item.caption);
        KeyQueue = {0, 0};
        const bool ticked = item.action->isChecked();
        item.action->trigger();
        EXPECT_EQ(item.action->text().toStdString(), item.caption);
        EXPECT_EQ(KeyQueue[0], item.code);
        EXPECT_EQ(item.action->isChecked(), ticked) << "the display ticks it";
    }
    KeyQueue = {0, 0};
    p.norm[2]->trigger();
    EXPECT_EQ(KeyQueue[0], 13);
    EXPECT_TRUE(p.norm[2]->isChecked());
    EXPECT_FALSE(p.norm[0]->isChecked());
    EXPECT_FALSE(p.decstep->isEnabled());
    QStringList titles;
    for (QAction* a : p.MenuBar()->actions()) titles << a->text();
    EXPECT_EQ(titles.join(QLatin1Char('|')).toStdString(),
              "&Show|&Far field|&Near field|&Compare|&OpenPF|&Plot");
    EXPECT_EQ(p.windowTitle().toStdString(), "Pattern   (F4)");
}

TEST_F(PTest, ClientAreaStaysSquareAndThePlaceIsKept) {
    Hand(7.3);
    P& p = Shown();
    EXPECT_EQ(p.ScaleWidth(), p.ScaleHeight());
    const auto settle = [] {
        for (int i = 0; i < 5; ++i) platform::PumpEvents();
    };
    p.Move(p.Left(), p.Top(), p.Width() + 600, p.Height());  // the right edge dragged
    settle();
    EXPECT_EQ(p.ScaleWidth(), p.ScaleHeight());
    const int side = p.ScaleWidth();
    p.Move(p.Left(), p.Top(), p.Width(), p.Height() - 900);  // the bottom edge dragged
    settle();
    EXPECT_EQ(p.ScaleWidth(), p.ScaleHeight());
    EXPECT_LT(p.ScaleWidth(), side);
    p.Move(p.Left(), p.Top(), 900, 900);  // too small
    settle();
    EXPECT_GE(p.Width(), 4500);
    EXPECT_EQ(p.ScaleWidth(), p.ScaleHeight());
    // Regression: made too small a second time, the window stayed so (the
    // least size had been asked of the window system before).
    p.Move(p.Left(), p.Top(), p.Width() + 600, p.Height() + 600);
    settle();
    p.Move(p.Left(), p.Top(), 900, 900);
    settle();
    EXPECT_GE(p.Width(), 4500);
    EXPECT_GE(p.ScaleHeight(), 4500);
    const int height = p.Height();
    P::Unload();
    EXPECT_EQ(WinPos.Height[115 - kFirstWinCode], height);
    EXPECT_EQ(KeyQueue[0] == 115 || KeyQueue[1] == 115, false);
}

TEST_F(PTest, ClosingTheWindowDuringItsLoopIsSafe) {
    Hand(7.3);
    Shown();
    const int left = Drive({[] { Win().close(); }, Post(39), Post(73), Post(1201), Post(190),
                            [] { EXPECT_EQ(P::IfLoaded(), nullptr); }});
    EXPECT_EQ(left, 27);
}

}  // namespace
