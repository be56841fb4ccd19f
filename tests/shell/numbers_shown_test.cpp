// The one rule of numbers shown, over every window's readouts and labels: a
// table of windows (the main window, the Smith chart's series line,
// parallel form and mouse readout, the line chart's cursor readout, the
// segment readout, the matching windows) times values (parallel forms of
// 1e4 .. 1e7 ohm, NaN, an open, a finite 1e300 ohm), each number read back
// and held against the value worked out apart from the program; and a
// table of scales (the line chart's axes over mixed decades and of a
// series all 0, the Smith chart's rulers, the pattern window's rings), each
// in one form. A window routed around the rule on purpose is caught.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "model/CurRange.h"
#include "model/Tables.h"
#include "platform/ui/Grid.h"
#include "run/Results.h"
#include "shell/DisMain.h"
#include "shell/SrcGrid.h"
#include "shell/lib/Cells.h"
#include "shell/lib/ChartMath.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Format.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/WinPos.h"
#include "tools/matching/FrmNet.h"
#include "tools/matching/FrmStb.h"
#include "views/charts/ImChart.h"
#include "views/charts/lib/SmithGrid.h"
#include "views/charts/lib/SmithOverlay.h"
#include "views/pattern/PolarChart.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The numbers of a readout in order: "( 14223 // - j 499 ohm )" gives
// 14223 and -499, "undefined" NaN, "inf" infinity; words and brackets are
// skipped, a lone "-" makes the next number negative.
std::vector<double> NumbersIn(const std::string& text) {
    std::istringstream in(text);
    std::vector<double> numbers;
    double sign = 1;
    for (std::string word; in >> word;) {
        if (word == "-") {
            sign = -1;
            continue;
        }
        double v = 0;
        const auto read = std::from_chars(word.data(), word.data() + word.size(), v);
        if (word == kUndefinedText) {
            v = kNaN;
        } else if (read.ec != std::errc() || read.ptr != word.data() + word.size()) {
            continue;
        }
        numbers.push_back(sign * v);
        sign = 1;
    }
    return numbers;
}

// A number shown against the value it shows: NaN as undefined, an infinity
// as one of its sign, a finite value within a twentieth of itself.
bool ReadsAs(double shown, double value) {
    if (std::isnan(value) || std::isnan(shown)) return std::isnan(value) && std::isnan(shown);
    if (std::isinf(value) || std::isinf(shown)) return shown == value;
    return std::abs(shown - value) <= std::abs(value) / 20;
}

testing::AssertionResult Reads(const std::string& text, const std::vector<double>& want) {
    const std::vector<double> shown = NumbersIn(text);
    bool same = shown.size() == want.size();
    for (std::size_t i = 0; same && i < want.size(); ++i) same = ReadsAs(shown[i], want[i]);
    if (same) return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << "\"" << text << "\" does not read";
    for (double v : want) failure << " " << v;
    return failure;
}

struct Impedance {
    const char* what;
    double r, x;
};

// The cases: nec2c's 17.489 - j498.44 ohm and parallel resistances up to
// 1e7 ohm, NaN (a listing's "-NAN"), opens and a finite 1e300 ohm.
const Impedance kImpedances[] = {
    {"nec2c 17.489 - j498.44: Rp 14223", 17.489, -498.44},
    {"Rp 15922", 10, -398.9},
    {"Rp 2.83e6", 1, 1682},
    {"Rp 1e7", 0.25, 1581.1},
    {"NaN", kNaN, kNaN},
    {"an open", HUGE_VAL, 0},
    {"a negative open", -HUGE_VAL, 0},
    {"a finite 1e300 ohm", 1e300, 0},
};

std::vector<double> Series(const Impedance& z) { return {z.r, z.x}; }

// The parallel form worked out in long double: an open, or a vanishing
// part, has an infinite parallel part; the text writes the sign of the
// reactance before its "j".
std::vector<double> Parallel(const Impedance& z) {
    if (std::isnan(z.r) || std::isnan(z.x)) return {kNaN, kNaN};
    const double xSign = z.x < 0 ? -1 : 1;
    if (std::isinf(z.r) || std::isinf(z.x)) return {HUGE_VAL, xSign * HUGE_VAL};
    const long double r = z.r, x = z.x, s = r * r + x * x;
    return {z.r == 0 ? HUGE_VAL : static_cast<double>(s / r),
            z.x == 0 ? HUGE_VAL : static_cast<double>(s / x)};
}

// A window's readout of an impedance, and which form of it it shows.
struct Window {
    const char* name;
    std::function<std::string(const Impedance&)> text;
    std::function<std::vector<double>(const Impedance&)> parts;
};

class NumbersShown : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCells();
        ResetSettings();
        ResetWinPos();
        MaxFreqSteps = 100;
        ResetModelTables();
        ResetResults();
        ResetFillExLd();
        PadChr = '\t';
        RootDir = ZEMIO_ROOT_DIR "/";  // the matching windows' pictures and cable table, read only
        PolarNotation = 0;
        RefImpedance = 50;
        Freq = 14.2;
        SrcSel = 1;
    }
    void TearDown() override {
        ResetModelTables();
        ResetResults();
    }

    // Every case through the window, each a failure of its own.
    static void Check(const Window& window) {
        for (const Impedance& z : kImpedances) {
            const std::string text = window.text(z);
            EXPECT_TRUE(Reads(text, window.parts(z))) << window.name << ", " << z.what;
        }
    }

    // One source of impedance z on a wire of one segment, as the output
    // reader leaves it; FreqTab's row 0 is the deck's own frequency.
    static void Feed(const Impedance& z) {
        ResetModelTables();
        OutLoaded = -1;
        WirCnt = 1;
        WireTab.Tag[1] = 1;
        WireTab.Segs[1] = 1;
        SrcCnt = 1;
        SrcTab.Tag[1] = 1;
        SrcTab.Seg[1] = 1;
        SrcTab.VRe[1] = 1;
        SrcTab.ZRe[1] = z.r;
        SrcTab.ZIm[1] = z.x;
        FreqTab.ZRe(0, 1) = z.r;
        FreqTab.ZIm(0, 1) = z.x;
    }

    static FeedTexts MainWindow(const Impedance& z) {
        Feed(z);
        FeedTexts t;
        EXPECT_TRUE(FeedValues(t));
        return t;
    }

    static SmithReadout Smith(const Impedance& z) {
        SmithPass pass;
        pass.points = {{14.2, z.r, z.x, 90}};
        SmithReadout readout;
        SmithOverlayItems(pass, readout);
        return readout;
    }

    // The segment readout after a run (a row per segment): the impedance
    // of an LD 4 load of z ohm on the segment.
    static std::string SegmentLoad(const Impedance& z) {
        ResetModelTables();
        ResetFillExLd();
        OutLoaded = -1;
        CurMax = -1000;  // no currents listed
        WirCnt = 1;
        WireTab.Tag[1] = 1;
        WireTab.Segs[1] = 1;
        LdCnt = 1;
        LoadTab.Type[1] = 4;
        LoadTab.Tag[1] = 1;
        LoadTab.Seg1[1] = LoadTab.Seg2[1] = 1;
        LoadTab.V1[1] = z.r;
        LoadTab.V2[1] = z.x;
        platform::Grid grid;
        FillExLd(grid, 1, -1);
        EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Impedance"));
        return grid.TextMatrix(1, 1).toStdString();
    }

    // The Z-load boxes of a matching window, as "R X".
    template <class W>
    static std::string MatchingLoad(const Impedance& z) {
        Feed(z);
        W& window = W::Load();
        const std::string text = window.template Control<QLineEdit>("TxtZant(1)")->text().toStdString() +
                                 " " + window.template Control<QLineEdit>("TxtZant(2)")->text().toStdString();
        W::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return text;
    }

    // The line chart's cursor readouts of R and X at the middle step of a
    // three-step sweep whose other steps read 50 - j 20 ohm.
    static std::string CursorReadout(const Impedance& z) {
        ResetResults();
        OutLoaded = -1;
        NrSteps = 3;
        SrcCnt = 1;
        FreqTab.FMin = 14;
        FreqTab.FMax = 15;
        for (int i = 1; i <= 3; ++i) {
            FreqTab.StepFreq[i] = 13.5 + 0.5 * i;
            FreqTab.ZRe(i, 1) = i == 2 ? z.r : 50;
            FreqTab.ZIm(i, 1) = i == 2 ? z.x : -20;
        }
        ChartGeometry(8000, 3000);
        ImDisplay s;
        ImReset(s);
        s.ChartKind = kImpedanceChart;
        s.CursorStep = 2;
        const ImPicture picture = DrawImp(s);
        EXPECT_TRUE(picture.Lab[1].shown && picture.Lab[2].shown) << z.what;
        return picture.Lab[1].text + " " + picture.Lab[2].text;
    }

    // Every window's readout of an impedance, and its form.
    static std::vector<Window> Windows() {
        return {
            {"main window impedance", [](const Impedance& z) { return MainWindow(z).TxtImp; }, Series},
            {"main window parallel form", [](const Impedance& z) { return MainWindow(z).TxtPar; }, Parallel},
            {"Smith chart series line", [](const Impedance& z) { return Smith(z).z1a; }, Series},
            {"Smith chart parallel form", [](const Impedance& z) { return Smith(z).z1b; }, Parallel},
            {"Smith chart mouse readout",
             [](const Impedance& z) {
                 SmithReadout readout;
                 MouseReadout(z.r, z.x, 50, 0, readout);
                 return readout.z1a;
             },
             Series},
            {"Smith chart mouse parallel form",
             [](const Impedance& z) {
                 SmithReadout readout;
                 MouseReadout(z.r, z.x, 50, 0, readout);
                 return readout.z1b;
             },
             Parallel},
            {"line chart cursor readout", CursorReadout, Series},
            {"segment readout", SegmentLoad, Series},
            {"network matching Z-load", MatchingLoad<FrmNet>, Series},
            {"stub matching Z-load", MatchingLoad<FrmStb>, Series},
        };
    }
};

TEST_F(NumbersShown, EveryWindowsReadoutsReadAsTheirNumbers) {
    for (const Window& window : Windows()) Check(window);
}

// Regression: the matching windows' Z-load read "-84" for nec2c's -84.255
// (the main window "84.3" after its "- j") and "-38" for -38.343: the sign
// took one of the digits. Every readout reads at least as close as the
// main window's, whatever the signs.
TEST_F(NumbersShown, EveryReadoutReadsWithinTheMainWindowsPrecision) {
    const Impedance cases[] = {
        {"nec2c 52.718 - j84.255", 52.718, -84.255},
        {"a negative resistance -38.343 + j12.25", -38.343, 12.25},
        {"both negative", -38.343, -84.255},
    };
    for (const Window& window : Windows()) {
        for (const Impedance& z : cases) {
            const bool series = window.parts(z) == Series(z);
            const std::string own = window.text(z);
            const FeedTexts main = MainWindow(z);
            const std::vector<double> shown = NumbersIn(own),
                                      mains = NumbersIn(series ? main.TxtImp : main.TxtPar),
                                      values = window.parts(z);
            ASSERT_EQ(shown.size(), values.size()) << window.name << ": " << own;
            ASSERT_EQ(mains.size(), values.size());
            for (std::size_t i = 0; i < values.size(); ++i)
                EXPECT_LE(std::abs(shown[i] - values[i]), std::abs(mains[i] - values[i]))
                    << window.name << ", " << z.what << ": \"" << own << "\" beside the main window's \""
                    << (series ? main.TxtImp : main.TxtPar) << "\"";
        }
    }
}

// One form and the same digits for both signs, in every width: the
// geometry window's segment box read "-0.473" beside "0.4727", the
// optimizer's Res. % "-2e-5" beside "4.e-5".
TEST_F(NumbersShown, ANegativeNumberReadsAsItsMagnitude) {
    const struct {
        double x;
        int width;
        const char* text;
    } cases[] = {
        {0.4727, 6, "0.4727"}, {84.255, 4, "84.3"}, {38.343, 4, "38.3"}, {2e-5, 5, "2.e-5"},
        {4e-5, 5, "4.e-5"},    {1431, 4, "1431"},   {0.012, 4, "0.012"}, {1e300, 4, "1e300"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FmtNumNear(c.x, c.width), c.text) << c.x;
        EXPECT_EQ(FmtNumNear(-c.x, c.width), std::string("-") + c.text) << -c.x;
    }
    EXPECT_EQ(FmtNumNear(-HUGE_VAL, 4), "-inf");
}

// The main window's other values by the same rule: an SWR of 999 at an
// open, none for an impedance without a value, the polar form's magnitude
// and angle, a current of its own unit.
TEST_F(NumbersShown, TheMainWindowsOtherValuesFollowTheRule) {
    EXPECT_EQ(MainWindow({"open", HUGE_VAL, 0}).TxtSWR, "999");
    const FeedTexts undefined = MainWindow({"NaN", kNaN, kNaN});
    EXPECT_EQ(undefined.TxtSWR, kUndefinedText);
    EXPECT_EQ(undefined.TxtImp, std::string(kUndefinedText) + " + j " + kUndefinedText);
    PolarNotation = -1;
    EXPECT_TRUE(Reads(MainWindow({"polar", 17.489, -498.44}).TxtImp, {498.75, -88}));
    EXPECT_EQ(MainWindow({"polar NaN", kNaN, kNaN}).TxtImp, kUndefinedText);
    EXPECT_EQ(FmtNumNear(kNaN, 5), kUndefinedText) << "the efficiency box of a budget of no input power";
}

// A window that writes its numbers around the rule (the Smith chart's
// parallel form in the fixed width of four characters, "( 1.e4 // - j 499
// ohm )") is caught by the table.
TEST_F(NumbersShown, AWindowRoutedAroundTheRuleIsCaught) {
    const Window fixedWidth{"Smith chart parallel form in width 4",
                            [](const Impedance& z) {
                                double rp = 0, xp = 0;
                                SerPar(z.r, z.x, rp, xp);
                                return " ( " + FmtNum(rp, 4) + " //" + (z.x < 0 ? " -" : "") + " j " +
                                       FmtNum(std::abs(xp), 4) + " ohm )";
                            },
                            Parallel};
    testing::TestPartResultArray failures;
    {
        const testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        Check(fixedWidth);
    }
    std::string caught;
    for (int i = 0; i < failures.size(); ++i) caught += failures.GetTestPartResult(i).message();
    // Every case but Rp 1e7, whose one digit happens to read within a twentieth.
    EXPECT_EQ(failures.size(), static_cast<int>(std::size(kImpedances)) - 1) << caught;
    for (const char* text : {"( 1.e4 // - j 499 ohm )", "( 2.e4 // - j 399 ohm )", "( 3.e6 // j 1682 ohm )",
                             "( *** // j *** ohm )", "( 1e99 // j 1e99 ohm )", "( 1e300 // j 1e99 ohm )"})
        EXPECT_NE(caught.find(text), std::string::npos) << text;
    // The old readout of a finite 1e300 ohm load, and of a NaN as 0.
    EXPECT_FALSE(Reads("inf + j 0 ohms", {1e300, 0}));
    EXPECT_FALSE(Reads("0", {kNaN}));
}

// ---- scales ----

bool Exponent(const std::string& label) { return label.find('e') != std::string::npos; }

// A scale's labels: each a whole number text (or "inf"), all of one form,
// 0 fitting either.
testing::AssertionResult OneForm(const std::vector<std::string>& labels) {
    bool exponent = false, fixed = false;
    for (const std::string& label : labels) {
        double v = 0;
        const auto read = std::from_chars(label.data(), label.data() + label.size(), v);
        if (read.ec != std::errc() || read.ptr != label.data() + label.size())
            return testing::AssertionFailure() << "\"" << label << "\" is no number";
        if (v != 0) (Exponent(label) ? exponent : fixed) = true;
    }
    if (!(exponent && fixed)) return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure() << "mixed forms:";
    for (const std::string& label : labels) failure << " " << label;
    return failure;
}

// The tick labels of an axis list.
std::vector<std::string> TickLabels(std::vector<ChartItem> items, bool xAxis) {
    std::vector<std::string> labels;
    EachTickLabel(items, xAxis, [&](const ChartItem&, ChartItem& label) {
        if (!label.text.empty()) labels.push_back(label.text);
    });
    return labels;
}

class ScalesShown : public NumbersShown {
protected:
    void SetUp() override {
        NumbersShown::SetUp();
        ChartScaleX = 8000;
        ChartScaleY = 2000;
    }
};

TEST_F(ScalesShown, EveryScaleReadsInOneForm) {
    const struct {
        const char* what;
        std::vector<std::string> labels;
    } scales[] = {
        // The line chart's value axes over mixed decades, logarithmic
        // ("1.e5 4.e4" beside "4000") and linear, and its frequency axes.
        {"log y 0.01 .. 1e5", TickLabels(YAxisItems(0.01, 1e5, "", 0, -1, false, 0, true), false)},
        {"log y -1e5 .. -0.01", TickLabels(YAxisItems(-1e5, -0.01, "", 0, -1, false, 0, true), false)},
        {"log y 1 .. 1e9", TickLabels(YAxisItems(1, 1e9, "", 0, -1, false, 0, true), false)},
        {"linear y 0 .. 1e5", TickLabels(YAxisItems(0, 1e5, "", 0, 0, false, 0, false), false)},
        {"linear y -0.01 .. 0.04", TickLabels(YAxisItems(-0.01, 0.04, "", 0, -1, false, 0, false), false)},
        {"log x 1 .. 1e5", TickLabels(XAxisItems(1, 1e5, "MHz", 0, false, 0, true), true)},
        {"linear x 0 .. 1e5", TickLabels(XAxisItems(0, 1e5, "MHz", 0, false, 0, false), true)},
        {"linear x 1e4 .. 1e6", TickLabels(XAxisItems(1e4, 1e6, "MHz", 0, false, 0, false), true)},
    };
    for (const auto& scale : scales) {
        EXPECT_GE(scale.labels.size(), 2u) << scale.what;
        EXPECT_TRUE(OneForm(scale.labels)) << scale.what;
    }
    // Each logarithmic label reads as its decade's tick, in the fixed form
    // while that fits seven characters.
    const std::vector<std::string> wide = scales[0].labels;
    EXPECT_NE(std::find(wide.begin(), wide.end(), "100000"), wide.end());
    EXPECT_NE(std::find(wide.begin(), wide.end(), "0.01"), wide.end());
}

// Regression: an F/B ratio of 0 at every step got a scale of 0 .. 1e-9,
// labelled "1e-9". A series of one value gets a scale around it.
TEST_F(ScalesShown, TheLineChartsSeriesOfZerosReadsAroundZero) {
    OutLoaded = -1;
    NrSteps = 3;
    FreqTab.FMin = 14;
    FreqTab.FMax = 15;
    for (int i = 1; i <= 3; ++i) {
        FreqTab.StepFreq[i] = 13.5 + 0.5 * i;
        FreqTab.Fwd[i] = 2 + i;
        FreqTab.FBRatio[i] = FreqTab.FRRatio[i] = 0;
    }
    FreqTab.TakeFwd(3);
    FreqTab.TakeFwd(5);
    FwdThe = 90;
    GridCnt[0] = 19;  // a pattern of many directions, whose F/B is 0 in every step
    GridCnt[1] = 37;
    ChartGeometry(8000, 3000);
    ImDisplay s;
    ImReset(s);
    s.ChartKind = kGainChart;
    const ImPicture picture = DrawImp(s);
    EXPECT_DOUBLE_EQ(s.CurveLo[11], -1);
    EXPECT_DOUBLE_EQ(s.CurveHi[11], 1);
    // The F/B scale as the lower pane draws it, grid on (no F/R).
    const std::vector<std::string> labels =
        TickLabels(YAxisItems(s.CurveLo[11], s.CurveHi[11], "", 0, -1, true, 0, false), false);
    ASSERT_GE(labels.size(), 3u);
    EXPECT_TRUE(OneForm(labels));
    for (const std::string& label : labels) {
        EXPECT_LE(std::abs(std::stod(label)), 1) << label;
        EXPECT_FALSE(Exponent(label)) << label;
    }
    bool drawn = false;
    for (const ChartItem& item : picture.Box[1])
        drawn = drawn || (item.kind == ChartItem::Text && item.text == labels[0]);
    EXPECT_TRUE(drawn) << "the pane shows the scale";
}

TEST_F(ScalesShown, TheSmithRulersAndThePatternRingsReadInOneForm) {
    // Rulers whose marks run over decades, "4.e4" beside "1.2" in width 4.
    const struct {
        const char* pairs;
        RulerKind kind;
    } rulers[] = {
        {"SWR\t1,4\t1.2,3\t1.5,5\t2,5\t3,2\t5,5\t10,2\t20,2\t100,2\t40000,0\t*", RulerKind::SWR},
        {"RHP\t0,2\t0.001,4\t0.05,5\t0.1,5\t1,0\t*", RulerKind::RHP},
    };
    for (const auto& ruler : rulers) {
        RulerPairs pairs;
        GetPairs(ruler.pairs, pairs);
        std::vector<ChartItem> items;
        SmithRulerItems(items, 1.2, 'R', 'U', ruler.kind, pairs, {});
        std::vector<std::string> labels;
        for (const ChartItem& item : items)
            if (item.kind == ChartItem::Text) labels.push_back(item.text);
        ASSERT_GE(labels.size(), 2u + 3u) << ruler.pairs;
        labels.erase(labels.begin(), labels.begin() + 2);  // the ruler's two caption lines
        EXPECT_TRUE(OneForm(labels)) << ruler.pairs;
    }
    PatKind = 0;
    for (double k : {0.5, 0.89}) {
        ScaleK = k;
        PolarChart chart;
        PolGrid(chart, {168, 0, 50000, 5000}, -1, 4);
        std::vector<std::string> rings;
        for (const ChartItem& item : chart.items)
            if (item.kind == ChartItem::Text && item.x1 == -20) rings.push_back(item.text);
        EXPECT_GE(rings.size(), 3u) << k;
        EXPECT_TRUE(OneForm(rings)) << k;
    }
}

// A scale written around the rule (each label in four characters on its
// own: "1.e5 4.e4 4000 0.01") is caught.
TEST_F(ScalesShown, AScaleRoutedAroundTheRuleIsCaught) {
    std::vector<std::string> labels;
    for (double v : {1e5, 4e4, 4000.0, 0.01}) labels.push_back(FmtNum(v, 4));
    EXPECT_FALSE(OneForm(labels));
    EXPECT_TRUE(OneForm(ScaleTexts({1e5, 4e4, 4000, 0.01}, 4)));
}

}  // namespace
