// The optimizer's window-free parts: the reference and working decks, the
// score with its ranges, aggregation and good-enough limit, the grid rows,
// the log lines, the plot filter, the "Update NEC-file" merge and the tag
// rule.
#include "tools/optimizer/lib/OptLib.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Process.h"
#include "run/ChkGen.h"
#include "run/MainFields.h"
#include "run/ReadOut.h"
#include "run/adapter/ListingRewriter.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/Units.h"
#include "support/TestRoot.h"
#include "support/Tools.h"

namespace {

using Lines = std::vector<std::string>;

// Each test calls free functions that read and write program-wide tables and settings, so the
// fixture first puts these in one known state: frequency 14.2, reference impedance 50, forward at
// phi 0 and back at phi 180. A test then changes just the globals it depends on, fills result
// steps where it needs them, and checks both what the function returns and the globals it left
// behind.
class OptLibTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The resets run before the assignments, so the values below hold whatever a reset writes.
        ResetModelTables();
        ResetResults();
        ResetGenRequest();
        RefImpedance = 50;
        ResetOptGoals();
        OptMode = 0;
        GenMode = 1;
        SrcSel = 1;
        EngineNo = 1;
        Freq = 14.2;
        GridXYZ[3] = 14.2;
        FwdThe = 90, FwdPhi = 0, BackThe = 90, BackPhi = 180;
    }
    // One step s of the result tables with the given SWR-relevant impedance
    // and forward gain.
    void Step(int s, double r, double x, double gain = 0) {
        // No SWR is stored here. The SWR goal has to come from this impedance and RefImpedance: 60
        // + j0 against 50 gives 1.2.
        FreqTab.ZRe(s, 1) = r;
        FreqTab.ZIm(s, 1) = x;
        FreqTab.Fwd[s] = gain;
    }
    // Collects the boxes shown during a test, so a test can count them as well as check results.
    platform::ScriptedDialogs m_dialogs;
};

// The deck holds things that RefDeck must replace or drop: directions that differ from the
// fixture's, a lower-case pt card ahead of the FR card, and a second FR card after the RP card.
// Had the copy not ended at the pattern, 21 would show up as a second frequency.
const Lines kDipole = {"CM dipole",
                       "CM forw: 10, 20 ; back: 30, 40",
                       "CE",
                       "SY len=10.5, h=2",
                       "GW 1 21 0 0 -len/2 0 0 len/2 .001",
                       "GE 0",
                       "EX 0 1 11 0 1 0",
                       "pt -1",
                       "FR 0 1 0 0 14.02 0",
                       "RP 0 1 1 1000 90 0",
                       "FR 0 1 0 0 21 0",
                       "EN"};

TEST_F(OptLibTest, ReferenceDeckCutsAtFirstPatternAndMarksDirections) {
    struct Case {
        const char* name;
        double chosen;
        int genMode;
        RefPattern pattern;
        Lines tail;  // the lines after GE (EX .. end)
        double freq;
    };
    // The FR card says 14.02. Choosing 14.1 is about 0.6 % off, so the card is kept; 14.3 is about
    // 2 % off, so the card is rewritten. In the sweep, 14 to 14.2 in steps of 0.1 makes three
    // frequencies. In the pattern case, two phi points from 0 in a step of 180 cover exactly the
    // forward and back directions.
    const Case cases[] = {
        {"within 1 % the FR card stays",
         14.1,
         1,
         {},
         {"EX 0 1 11 0 1 0", "FR 0 1 0 0 14.02 0", "PQ -1", "PT -1"},
         14.02},
        {"farther the FR card takes the chosen frequency",
         14.3,
         1,
         {},
         {"EX 0 1 11 0 1 0", "FR 0 1 0 0 14.3 0", "PQ -1", "PT -1"},
         14.3},
        {"a sweep writes its steps",
         14.2,
         3,
         {},
         {"EX 0 1 11 0 1 0", "FR 0 3 0 0 14 0.1", "PQ -1", "PT -1"},
         14.02},
        {"a pattern goal asks for the directions",
         14.02,
         1,
         {true, 0, 1000},
         {"EX 0 1 11 0 1 0", "FR 0 1 0 0 14.02 0", "PQ -1", "PT -1", "RP 0 1 2 1000 90 0 0 180"},
         14.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // RefDeck changes globals such as Freq, so each case starts from the fixture's state again
        // and not from what the case before left.
        SetUp();
        GridXYZ[0] = 14, GridXYZ[1] = 14.2, GridXYZ[2] = 0.1;
        GridXYZ[3] = c.chosen;
        GenMode = c.genMode;
        Freq = 14.02;
        PatKind = 0;
        Lines want = {"CM dipole",        "CM forw: 90, 0 ; back: 90, 180",    "CE",
                      "SY len=10.5, h=2", "GW 1 21 0 0 -len/2 0 0 len/2 .001", "GE 0"};
        want.insert(want.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(RefDeck(kDipole, c.pattern), want);
        // Freq is a side effect of the RefDeck call above: it follows the frequency written when
        // the FR card is replaced (14.02 becomes 14.3), and otherwise stays at the card's own
        // value, in a sweep too.
        EXPECT_DOUBLE_EQ(Freq, c.freq);
    }
}

TEST_F(OptLibTest, ReferenceDeckCopiesTheGroundCard) {
    GndType = 2;
    GenMode = 3;
    const Lines deck = {
        "CE", "GW 1 3 0 0 1 0 0 2 .001", "GE 1", "GN 2 4 0 0 13 .005 5 .001", "FR 0 1 0 0 7 0", "EN"};
    const Lines out = RefDeck(deck, {});
    // The card has to come through letter for letter, ".005" included. It stands at index 3 in the
    // input and at 4 in the result, so the reference deck is not a line-for-line copy.
    EXPECT_EQ(out[4], "GN 2 4 0 0 13 .005 5 .001");
    // The card is also parsed into the ground globals: its second number is the radial count 4,
    // its sixth the conductivity .005 and its seventh the radial length 5.
    EXPECT_DOUBLE_EQ(Sig, 0.005);
    EXPECT_EQ(NRadl, 4);
    EXPECT_DOUBLE_EQ(RadLen, 5);
}

TEST_F(OptLibTest, SyRewriteKeepsOthersUnitsCommentsAndEveryAssignment) {
    // Names and values are paired by index and count from 1; entry 0 is a filler. The count passed
    // to RewriteSY is therefore 2, not the vector's size of 3.
    const std::vector<std::string> names = {"", "len", "b"};
    const std::vector<double> values = {0, 11.25, 0.000012345};
    struct Case {
        const char* line;
        int which;
        const char* want;
    };
    // With which at -1 every listed variable is replaced; with 1 just len is, so b=2 stays in the
    // third case. Names match by exact case, so LEN is left alone. The new number goes in front of
    // the old unit without conversion, and 0.000012345 is written with four significant digits as
    // 1.235e-5. The last line has eleven assignments, with the one to change at the end.
    const Case cases[] = {
        {"SY len=10.5cm, h=2", -1, "SY len=11.25cm, h=2"},
        {"sy a=1,b=2", -1, "SY a=1, b=1.235e-5"},
        {"SY a=1, b=2", 1, "SY a=1, b=2"},
        {"SY LEN=3, len=4\t'note", -1, "SY LEN=3, len=11.25\t'note"},
        {"SY a1=1,a2=2,a3=3,a4=4,a5=5,a6=6,a7=7,a8=8,a9=9,a10=10,len=1mm", -1,
         "SY a1=1, a2=2, a3=3, a4=4, a5=5, a6=6, a7=7, a8=8, a9=9, a10=10, len=11.25mm"},
    };
    for (const Case& c : cases) {
        std::string text;
        EXPECT_EQ(RewriteSY(c.line, names, values, 2, c.which, &text), c.want) << c.line;
    }
    std::string number, unit;
    SplitUnit("len=10.5cm", number, unit);
    // The bar shows where the number stops and makes an empty unit visible. The second call reuses
    // both strings, so it also proves that the cm left from the first call is cleared.
    EXPECT_EQ(number + "|" + unit, "10.5|cm");
    SplitUnit("x=2", number, unit);
    EXPECT_EQ(number + "|" + unit, "2|");
}

TEST_F(OptLibTest, ScoreOfTheStepOptimizer) {
    std::array<double, 8> w{}, ref{}, val{}, shown{};
    w[1] = 1;
    ref[1] = 2.0;
    val[1] = 1.5;
    // The score is the relative gain over the reference, so an SWR falling from 2.0 to 1.5 scores
    // above zero. With its weight at 0 the same change counts for nothing.
    EXPECT_NEAR(ScoreFom(w, ref, val, shown, false), 0.002525, 5e-7);
    w[1] = 0;
    EXPECT_EQ(ScoreFom(w, ref, val, shown, false), 0);
    // A target outside the range widens the range to reach it.
    w[5] = 1;
    OptGoals.FomTarget[5] = 12000;
    ref[5] = 0;
    val[5] = 6000;
    // The distance to the target is scaled so that the whole range of 12000 costs 9999 points out
    // of 10000. The reference at 0 is 12000 away and gets 1; the value 6000 is halfway and gets
    // 5000.5. The step optimizer's score is then (5000.5 - 1) / 1 = 4999.5.
    const double a = 10000 - 12000 * 9999.0 / 12000, b = 10000 - 6000 * 9999.0 / 12000;
    EXPECT_NEAR(ScoreFom(w, ref, val, shown, false), (b - a) / a, 1e-9);
    // The Evolver's score is absolute.
    OptMode = -1;
    // Same inputs, but the reference no longer enters: the result is the 5000.5 itself.
    EXPECT_NEAR(ScoreFom(w, ref, val, shown, false), b, 1e-9);
}

TEST_F(OptLibTest, GoalOverStepsAndGoodEnough) {
    // Entry 0 is unused, as steps count from 1. The lowest and highest gains lie inside the sweep,
    // so taking the first or last step would fail. FomAggr 1 gives the minimum 1, 2 the maximum 5,
    // and 0 the mean 15 / 5 = 3.
    const double gains[] = {0, 3, 1, 5, 2, 4};
    for (int s = 1; s <= 5; ++s) Step(s, 50, 0, gains[s]);
    double shown = 0;
    OptGoals.FomAggr[2] = 1;
    EXPECT_EQ(GetNval(2, 1, 5, shown), 1);
    OptGoals.FomAggr[2] = 2;
    EXPECT_EQ(GetNval(2, 1, 5, shown), 5);
    OptGoals.FomAggr[2] = 0;
    EXPECT_EQ(GetNval(2, 1, 5, shown), 3);

    struct Case {
        const char* name;
        int k;
        double target, enough, r, x, want;
    };
    // A value within the good-enough limit is reported as the limit itself, so improving it
    // further earns nothing. With target 50 and limit 45 the allowed distance is 5: 48 is 2 away
    // and becomes 45, while 100 is 50 away and stays. A reactance of -100 lies below the limit 5
    // as a number, yet must not count as good enough; 3 does.
    const Case cases[] = {
        {"SWR better than good enough counts as it", 1, -9999, 1.5, 60, 0, 1.5},
        {"SWR worse stays", 1, -9999, 1.5, 100, 0, 2},
        {"X-in far below the minimise target stays", 6, -9999, 5, 50, -100, -100},
        {"X-in within the limit", 6, -9999, 5, 50, 3, 5},
        {"R-in far past good enough is not perfect", 5, 50, 45, 100, 0, 100},
        {"R-in between good enough and target", 5, 50, 45, 48, 0, 45},
    };
    for (const Case& c : cases) {
        Step(0, c.r, c.x);
        OptGoals.FomTarget[c.k] = c.target;
        OptGoals.GoodEnough[c.k] = c.enough;
        EXPECT_NEAR(GetNval(c.k, 0, 0, shown), c.want, 1e-9) << c.name;
    }
    EXPECT_EQ(GetAval(8, 0), 0);
    // Goal 8 lies past the last goal, 7: it yields 0 and one box. As the count covers the whole
    // test, it also shows that none of the calls before put up a box.
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
}

TEST_F(OptLibTest, GridKeepsHundredRowsAndReplaces) {
    OptRows rows;
    const std::vector<double> v = {0, 1.5, 2};
    rows.Add(1, -1, 1, v, 2, "");
    EXPECT_EQ(rows.Rows().size(), 2u) << "a replace on the first row appends";
    rows.Add(1, -1, 2, v, 2, "x");
    EXPECT_EQ(rows.Rows().back(), "1-2\t1.5\t2\tx");
    // These 99 further rows push the grid past its limit of 100, so rows must drop off the front.
    for (int n = 3; n <= 101; ++n) rows.Add(1, 0, n, v, 2, "");
    EXPECT_EQ(rows.Rows().size(), 100u);
    EXPECT_EQ(rows.Rows().front().substr(0, 5), "1-2\t1") << "the oldest rows went first";
    rows.Add(12, 1, 7, v, 0, "");
    EXPECT_EQ(rows.Rows().back(), "\t");
    rows.Add(1, 0, 8, v, 4, "x");
    EXPECT_EQ(rows.Rows().back(), "1-8\t1.5\t2\t\t\tx") << "values past the list give empty cells";
    EXPECT_EQ(RowLabel(2, 14, 1), "2-14 (f)");
    // Each cell reads within a twentieth of its value however large.
    const std::vector<double> huge = {0, -1.234e29, -5.43e13, 1.9e300};
    rows.Add(1, 0, 9, huge, 3, "");
    std::istringstream cells(rows.Rows().back());
    std::string cell;
    std::getline(cells, cell, '\t');
    for (int i = 1; i <= 3 && std::getline(cells, cell, '\t'); ++i)
        EXPECT_NEAR(std::stod(cell), huge[i], std::abs(huge[i]) / 20) << cell;
}

TEST_F(OptLibTest, LogLines) {
    std::array<double, 8> goals = {0, 1.2, 2.15, 0, 0, 50.1, -3.25, 100};
    const std::vector<double> vars = {0, 10.246};
    EXPECT_EQ(LogHeader(true, {"", "averylongname"}, 1),
              "Run     SWR     Gain    F/B     F/R     R-a     X-a     Eff.    %Res.   %Stp  averylon");
    // Columns are eight characters wide, and the header cuts longer names to fit. A sweep row has
    // no percentage columns, so the variable follows the seven goals directly.
    EXPECT_EQ(LogRow(1, 1, 0, 3, vars, 1, goals, "")[0],
              "1-3     1.2     2.15    0       0       50.1    -3.25   100     10.246  ");
    // Step 1 of an optimizer run is labelled with the run number alone. PlotFilter relies on this
    // form to pick the row.
    EXPECT_EQ(LogRow(0, 2, 0, 1, vars, 1, goals, "1.2  \t3    ")[0].substr(0, 8), "2       ");
    const auto sens = LogRow(0, 2, 1, 4, vars, 1, goals, "");
    ASSERT_EQ(sens.size(), 2u);
    // The 70 blanks keep the variable under its heading: seven goal columns of 8 make 56, and the
    // two percentage columns add 8 and 6.
    EXPECT_EQ(sens[0], "2-4 (f) " + std::string(70, ' ') + "10.246  ");
    // In Evolver mode the third argument is the rank, printed as a column of its own before the
    // goals; in the optimizer row above it marks the (f) variation.
    EXPECT_EQ(LogRow(-1, 3, 2, 12, vars, 1, goals, "")[0].substr(0, 17), "3-12    2       1");
}

TEST_F(OptLibTest, PlotFilterPicksDataLines) {
    const Lines sweep = {"",         "Run     SWR     Gain", "", "1-1     2       3       4", "1-2     5",
                         "1-12    6"};
    PlotData d = PlotFilter(sweep);
    // The kind follows from the header line: %Res. means an optimizer log (0), Rank an Evolver log
    // (-1), and neither a sweep (1).
    EXPECT_EQ(d.kind, 1);
    EXPECT_EQ(d.lines, (Lines{"1-2     5", "1-12    6"})) << "only the first step is left out";
    const Lines opt = {"Run     SWR     %Res.", "1       2", "1-1     3", "1-2 (f) 4", "10-1    2"};
    d = PlotFilter(opt);
    EXPECT_EQ(d.kind, 0);
    // The blank before (f) is removed because gnuplot splits columns at blanks; left in, it would
    // shift every later column of that row by one.
    EXPECT_EQ(d.lines, (Lines{"1       2", "1-2(f) 4"}));
    const Lines evo = {"Sel: x", "Run     Rank", "1-1     1       2", "-----", "Average :  1", "2-3     1"};
    d = PlotFilter(evo);
    EXPECT_EQ(d.kind, -1);
    EXPECT_EQ(d.lines, (Lines{"1-1     1       2", "2-3     1"}));
    // The column numbers follow the log layout. In a sweep, the label and seven goals put variable
    // 1 in column 9 and goal 1 in column 2. The optimizer's two percentages move variable 2 to
    // column 12, and the Evolver's rank moves variable 1 to 10 and gain to 4. Variable 0 leaves
    // its place before the colon empty.
    EXPECT_EQ(PlotItem(1, 1, 0, 1, "SWR"), "'plot/Plot.txt' using 9:2 ti 'SWR'");
    EXPECT_EQ(PlotItem(0, 0, 2, 6, "X-in"), "'plot/Plot.txt' using :12:7 ti 'X-in'");
    EXPECT_EQ(PlotItem(-1, 1, 2, 2, "Gain"), "'plot/Plot.txt' using 10:11:4 ti 'Gain'");
}

TEST_F(OptLibTest, MergeTakesOnlySyLinesAndLosesNothing) {
    const Lines model = {"CM a",
                         "CM forw: 1, 2 ; back: 3, 4",
                         "CE",
                         "SY len=10.5",
                         "GW 1 21 0 0 0 0 0 len .001",
                         "SY h=2",
                         "GE 0",
                         "EN"};
    // The source is deliberately poor: its comments are in another order, its GW card is cut
    // short, and it lacks both h and EN. Only its SY line may reach the result; the direction
    // comment is dropped, and h=2 stays because nothing replaces it.
    const Lines source = {
        "CM forw: 1, 2 ; back: 3, 4", "CM a", "CE", "SY len=10.246", "GW 1", "GE 0", "PQ -1"};
    EXPECT_EQ(MergeDeck(model, source),
              (Lines{"CM a", "CE", "SY len=10.246", "GW 1 21 0 0 0 0 0 len .001", "SY h=2", "GE 0", "EN"}));
    // The run number is padded to three digits and the step to two, but longer numbers are never
    // cut. The prefix uses the same padding as KeptDeckName, so it matches the start of that run's
    // deck names.
    EXPECT_EQ(KeptDeckPrefix("dip", 1), "dip_001-");
    EXPECT_EQ(KeptDeckPrefix("dip", 1000), "dip_1000-");
    EXPECT_EQ(WorkingDeckName("dip", 7), "dip-07");
    EXPECT_EQ(WorkingDeckName("dip", 100), "dip-100");
    EXPECT_EQ(KeptDeckName("dip", 12, 3), "dip_012-03.nec");
    EXPECT_EQ(KeptDeckName("dip", 1000, 120), "dip_1000-120.nec");
}

TEST_F(OptLibTest, EvolverLogLines) {
    OptMode = -1;
    EXPECT_EQ(EvolverLogHeader({"", "len", "averylongname"}, 2),
              "Run     Rank    SWR     Gain    F/B     F/R     R-a     X-a     Eff.    len     averylon");
    // Three chromosomes; the optimum of SWR (minimised) is the lowest, of
    // gain (maximised) the highest, of R-in (target 50) the nearest, the
    // first of equals.
    std::vector<std::array<double, 8>> goals(4);
    // Entry 0 of the vector stays all zero and must not be counted, or the lowest SWR would come
    // out as 0. The SWR average is (2 + 1.5 + 4) / 3 = 2.5. For R-in, 40 and 60 are both 10 away
    // from the target 50, so the earlier chromosome's 40 is the optimum.
    goals[1] = {0, 2, 1, 0, 0, 80, 5, 90};
    goals[2] = {0, 1.5, 3, 0, 0, 40, -5, 90};
    goals[3] = {0, 4, 2, 0, 0, 60, 0, 90};
    const auto lines = EvolverSummary(goals, 3);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], std::string(69, '-'));
    EXPECT_EQ(lines[1], "Average :       2.5     2       0       0       60      0       90      ");
    EXPECT_EQ(lines[2], "Optimum :       1.5     3       0       0       40      0       90      ");
    EXPECT_EQ(lines[3], " ");
    // Seconds are rounded before they are split into minutes, so 59.6 gives 01:00 and not 00:60.
    // Minutes run on past 99 instead of turning into hours.
    const std::pair<double, const char*> times[] = {
        {0, "00:00"}, {59.6, "01:00"}, {61.4, "01:01"}, {6000, "100:00"}};
    for (const auto& [seconds, text] : times) EXPECT_EQ(ProcessingTime(seconds), text) << seconds;
}

TEST_F(OptLibTest, TagRule) {
    // An entry is the first number followed directly by the second, with * for any second number:
    // 23 hides the pair 2 and 3 but not 2 and 2. Each entry in the list is tried, and a leading
    // blank does not matter. B and -1 hide neither pair tried here.
    EXPECT_TRUE(TagHides("2*,3*", 2, 4));
    EXPECT_FALSE(TagHides("2*,3*", 1, 0));
    EXPECT_TRUE(TagHides("23,24", 2, 3));
    EXPECT_FALSE(TagHides("23,24", 2, 2));
    EXPECT_FALSE(TagHides("B", 0, 0));
    EXPECT_FALSE(TagHides("-1", 1, 1));
    EXPECT_TRUE(TagHides(" 2*,3*", 3, 1));
}

// gnuplot itself reads what "Plot result" writes: the data lines of a
// sweep log of two variables, as a curve against one variable and as a
// surface over both, drawn with the png terminal.
TEST_F(OptLibTest, GnuplotDrawsThePlotItems) {
    REQUIRE_TOOL("gnuplot");
    const QString gnuplot = QString::fromStdString(platform::FindProgram("gnuplot"));
    OptMode = 1;
    Lines log = {"", LogHeader(false, {"", "len", "h"}, 2), ""};
    for (int n = 0; n <= 8; ++n) {
        std::array<double, 8> goals = {0, 1 + 0.1 * n, 2.1, 0, 0, 70 + n, -20 + 5 * n, 100};
        // The second variable cycles through 2, 2.5 and 3 while the first rises steadily, so the
        // points spread over an area and the surface plot has two real axes.
        for (const std::string& line :
             LogRow(1, 1, 0, n, {0, 9.8 + 0.1 * n, 2 + 0.5 * (n % 3)}, 2, goals, ""))
            log.push_back(line);
    }
    const PlotData data = PlotFilter(log);
    ASSERT_EQ(data.kind, 1);
    ASSERT_EQ(data.lines.size(), 8u) << "every step but the first";
    testsupport::TempRoot root;
    std::string text;
    // The data file is written with CR LF line ends, so gnuplot has to cope with these as well.
    for (const std::string& line : data.lines) text += line + "\r\n";
    root.write("plot/Plot.txt", text);
    // The pictures go to the build directory and not the temporary root, so they can be looked at
    // after the test.
    const std::filesystem::path out = std::filesystem::path(ZEMIO_BUILD_DIR) / "test-output";
    std::filesystem::create_directories(out);
    const std::string plots[][2] = {{"plot " + PlotItem(1, 1, 0, 6, "X-in"), "optimizer-2d.png"},
                                    {"splot " + PlotItem(1, 1, 2, 1, "SWR"), "optimizer-3d.png"}};
    for (const auto& [command, file] : plots) {
        // Removes the picture of an earlier run, which could otherwise satisfy the size check
        // below when nothing was drawn.
        std::filesystem::remove(out / file);
        QProcess process;
        // PlotItem names plot/Plot.txt by a relative path, so gnuplot has to run in the root that
        // holds it.
        process.setWorkingDirectory(QString::fromStdString(root.path().string()));
        process.start(gnuplot, {"-e", QString::fromStdString("set terminal png; set output '" +
                                                             (out / file).string() + "'; " + command)});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << command;
        // Gnuplot can print a warning and still exit with 0, so the exit code alone would not
        // reveal skipped or unusable data.
        EXPECT_EQ(process.readAllStandardError().toStdString(), "") << command;
        EXPECT_GT(std::filesystem::file_size(out / file), 1000u) << file;
    }
}

// A lossless Yagi in free space radiates all its input at every step: the
// listing reader keeps nec2c's 100 % of each of three steps, and the
// efficiency goal over the sweep averages 100.
TEST_F(OptLibTest, EfficiencyOfEveryStepOfARealSweep) {
    const std::string nec2c = platform::FindProgram("nec2c");
    ASSERT_FALSE(nec2c.empty()) << "nec2c is needed for this test";
    testsupport::TempRoot root{true};
    // The deck has no ground, load or wire conductivity card, so nothing can absorb power. The FR
    // card asks for three frequencies, 14.0, 14.1 and 14.2, which become the three steps checked
    // below.
    root.write("out/yagi.nec",
               "CM lossless three-element Yagi\nCE\n"
               "GW 1 21 -2.6 -5.35 0 -2.6 5.35 0 0.006\nGW 2 21 0 -5.05 0 0 5.05 0 0.006\n"
               "GW 3 21 2.4 -4.75 0 2.4 4.75 0 0.006\nGE 0\nEX 0 2 11 0 1 0\n"
               "FR 0 3 0 0 14.0 0.1\nRP 0 1 1 1000 90 0 0 0\nEN\n");
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString((root / "out").string()));
    process.start(QString::fromStdString(nec2c), {"-i", "yagi.nec", "-o", "own.out"});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0);
    // The listing as the engine adapter leaves it for the reader.
    root.write("out/yagi.out", adapter::RewriteListing(root.read("out/own.out")));

    // The reader works on globals, so they are cleared again before the model's path and name are
    // set for this root.
    ResetCells();
    ResetSettings();
    ResetModelTables();
    ResetResults();
    ResetMainFields();
    ResetDeckView();
    BuildEngTab();
    // The trailing slash is needed because file names are appended to these paths as plain text.
    RootDir = ModelDir = root.path().string() + "/";
    ModelName = "yagi";
    ModelExt = ".nec";
    OptMode = 0;
    ASSERT_EQ(ReadOut(0), -1);
    ASSERT_EQ(NrSteps, 3);
    // Checked for each step, because a mean of 100 alone could hide errors that cancel out.
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(FreqTab.Eff[s], 100) << "step " << s;
    // FomAggr 0 selects the mean over the steps.
    OptGoals.FomAggr[7] = 0;
    OptGoals.FomTarget[7] = 9999;
    double shown = 0;
    EXPECT_DOUBLE_EQ(GetNval(7, 1, 3, shown), 100);
}

}  // namespace
