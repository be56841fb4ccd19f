// What one run computes, and listings of several engine runs: a run that
// computes its near field at the frequency in force and then, after an FR
// card, everything at another frequency has a step for each computation,
// each with its own frequency; a run that prints a pattern and a near field
// shows either on its own grid; two listings appended to one file show
// each run with its own listing's structure. Every value as nec2c's own
// listing of the deck gives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunRootSupport.h"
#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "run/ReadOut.h"
#include "run/Results.h"
#include "shell/lib/Units.h"
#include "support/Nec2c.h"
#include "support/Tools.h"

namespace {

namespace fs = std::filesystem;

class RunStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TOOL("nec2c");
        runtest::PrepareRunRoot(m_root);
        OptMode = 0;
    }

    // The program's run of the deck (tests/data/runs/<name>.nec, or the text
    // given) and nec2c's own listing of it: its input rows and field tables.
    void Compute(const std::string& name, std::string deck = {}) {
        m_name = name;
        if (deck.empty()) deck = testsupport::ReadFile(testsupport::DataPath("runs/" + name + ".nec"));
        ASSERT_TRUE(runtest::RunDeck(m_root, name, deck));
        m_inputs = runtest::Nec2cInputs(m_root / "own" / name, deck);
        m_own = testsupport::Nec2cFieldTables(testsupport::ReadFile(m_root / "own" / name / "own.out"));
    }

    void Read(int run, FieldKind field = FieldKind::Far) {
        ASSERT_EQ(runtest::ReadRunOf(m_root, m_name, run, field), -1);
    }

    static void ExpectImpedance(double re, double im, const runtest::InputRow& own) {
        EXPECT_NEAR(re, own.zRe, 1e-4 * std::abs(own.zRe));
        EXPECT_NEAR(im, own.zIm, 1e-4 * std::abs(own.zIm));
    }

    // The tables hold nec2c's pattern table: every point's angles and gains.
    static void ExpectPattern(const testsupport::Nec2cTable& own) {
        ASSERT_EQ(PatKind, 0);
        runtest::ExpectPatternPoints(own, {1, 2, 3});
    }

    // The tables hold nec2c's near-field table, scaled to the input power.
    static void ExpectNearField(const testsupport::Nec2cTable& own, int kind) {
        ASSERT_EQ(PatKind, kind);
        runtest::ExpectNearFieldPoints(own);
    }

    testsupport::TempRoot m_root{true};
    platform::ScriptedDialogs m_dialogs;
    std::string m_name;
    std::vector<runtest::InputRow> m_inputs;
    std::vector<testsupport::Nec2cTable> m_own;
};

TEST_F(RunStepsTest, ANearFieldAtTheFrequencyInForceAndAnotherFrequencyAreTwoSteps) {
    Compute("near-then-150");
    // Run 1 and 2 at 140 MHz, run 3 at 140 (the near fields) and 150 MHz.
    ASSERT_EQ(m_inputs.size(), 4u);
    ASSERT_EQ(m_own.size(), 3u);  // run 1's pattern, run 3's electric and magnetic near field

    Read(3);
    EXPECT_EQ(RunCount, 3);
    EXPECT_DOUBLE_EQ(Freq, 140);
    EXPECT_EQ(DeckView.TxtFreq, "140");  // also the near-field map's caption
    ASSERT_EQ(NrSteps, 2);
    EXPECT_EQ(DeckView.TxtNrFreq, "2");
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        EXPECT_DOUBLE_EQ(FreqTab.StepFreq[k], 130 + 10 * k);
        ExpectImpedance(FreqTab.ZRe(k, 1), FreqTab.ZIm(k, 1), m_inputs[static_cast<std::size_t>(k + 1)]);
    }
    ExpectImpedance(SrcTab.ZRe[1], SrcTab.ZIm[1], m_inputs[2]);
    EXPECT_EQ(FreqTab.FMin, 140);
    EXPECT_EQ(FreqTab.FMax, 150);
    EXPECT_FALSE(RunHasFar);
    EXPECT_TRUE(RunHasNear);
    ExpectNearField(m_own[1], -1);

    // Runs of one computation keep it as step 0 alone.
    Read(2);
    EXPECT_EQ(NrSteps, 0);
    EXPECT_DOUBLE_EQ(Freq, 140);
    ExpectImpedance(SrcTab.ZRe[1], SrcTab.ZIm[1], m_inputs[1]);
    EXPECT_TRUE(m_dialogs.messages().empty()) << m_dialogs.messages().front();
}

TEST_F(RunStepsTest, APatternIsNamedByTheFrequencyOfTheStepThatComputedIt) {
    const std::string head =
        "CM one source, two frequencies\r\nCE\r\nGW 1 11 0 -0.5 0 0 0.5 0 0.003\r\nGE 0\r\n"
        "FR 0 1 0 0 140 0\r\nEX 0 1 6 0 1 0\r\n";
    const std::string pattern = "RP 0 19 1 1000 0 0 10 0\r\n";
    const struct {
        const char* name;
        std::string cards;
        int patternStep;
    } cases[] = {
        {"pattern-first", pattern + "FR 0 1 0 0 150 0\r\nXQ\r\n", 1},
        {"pattern-last", "XQ\r\nFR 0 1 0 0 150 0\r\n" + pattern, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Compute(c.name, head + c.cards + "EN\r\n");
        ASSERT_EQ(m_inputs.size(), 2u);
        Read(1);
        EXPECT_EQ(RunCount, 1);
        ASSERT_EQ(NrSteps, 2);
        ExpectImpedance(FreqTab.ZRe(1, 1), FreqTab.ZIm(1, 1), m_inputs[0]);
        ExpectImpedance(FreqTab.ZRe(2, 1), FreqTab.ZIm(2, 1), m_inputs[1]);
        EXPECT_EQ(PatStep, c.patternStep);
        EXPECT_DOUBLE_EQ(FreqTab.StepFreq[PatStep], 130 + 10 * c.patternStep);
        ASSERT_EQ(m_own.size(), 1u);
        ExpectPattern(m_own[0]);
        // The step's forward gain is its pattern's, at its maximum.
        EXPECT_NEAR(FreqTab.Fwd[PatStep], FarPat.Ext(3, 3), 0.005);
    }
}

// A pattern card before the FR card of a sweep computes once at the
// frequency then in force (299.8 MHz), which the main window shows, then
// the sweep's steps: the count reads "1 + 5" and the sweep charts name the
// computation they do not hold. A first computation within the sweep (a
// Generate sweep's centre frequency) is no step apart.
TEST_F(RunStepsTest, AFirstComputationApartFromTheSweepIsNamed) {
    const std::string head = "CM one source\r\nCE\r\nGW 1 11 0 0 -5 0 0 5 .001\r\nGE 0\r\nEX 0 1 6 0 1 0\r\n";
    const std::string pattern = "RP 0 10 1 1000 0 0 10 0\r\n";
    const std::string sweep = "FR 0 5 0 0 14 0.25\r\nXQ\r\n";
    const struct {
        const char* name;
        std::string cards;
        const char* count;
        double apart;
    } cases[] = {
        {"pattern-before-sweep", pattern + sweep, "1 + 5", 299.8},
        {"centre-then-sweep", "FR 0 1 0 0 14.5 0\r\n" + pattern + sweep, "5", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Compute(c.name, head + c.cards + "EN\r\n");
        ASSERT_EQ(m_inputs.size(), 6u);  // the first computation and the five steps
        Read(1);
        EXPECT_EQ(DeckView.TxtNrFreq, c.count);
        ASSERT_EQ(NrSteps, 5);
        ExpectImpedance(SrcTab.ZRe[1], SrcTab.ZIm[1], m_inputs[0]);
        for (int k = 1; k <= 5; ++k) {
            EXPECT_DOUBLE_EQ(FreqTab.StepFreq[k], 13.75 + 0.25 * k);
            ExpectImpedance(FreqTab.ZRe(k, 1), FreqTab.ZIm(k, 1), m_inputs[static_cast<std::size_t>(k)]);
        }
        EXPECT_NEAR(StepApart(), c.apart, 1e-9);
        EXPECT_EQ(StepApartText(), c.apart > 0 ? "299.8 MHz (main window) not in this sweep" : "");
    }
}

TEST_F(RunStepsTest, StepsPastTheTableAreDroppedAndEachKeptStepIsNec2cs) {
    // 136 steps from 3 to 30 MHz against a table of 100: steps 101 .. 136
    // once wrote over step 100 (22.8 MHz showed the values of 30 MHz).
    Compute("past-the-table",
            "CM 136 steps\r\nCE\r\nGW 1 11 0 0 -5 0 0 5 0.001\r\nGE 0\r\nEX 0 1 6 0 1 0\r\n"
            "FR 0 136 0 0 3 0.2\r\nRP 0 5 4 1000 0 0 45 90\r\nEN\r\n");
    ASSERT_EQ(MaxFreqSteps, 100);
    ASSERT_EQ(m_inputs.size(), 136u);
    ASSERT_EQ(m_own.size(), 136u);
    Read(1);
    ASSERT_EQ(NrSteps, 100);
    for (int k = 1; k <= NrSteps; ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        EXPECT_NEAR(FreqTab.StepFreq[k], 3 + 0.2 * (k - 1), 1e-9);
        ExpectImpedance(FreqTab.ZRe(k, 1), FreqTab.ZIm(k, 1), m_inputs[static_cast<std::size_t>(k - 1)]);
    }
    EXPECT_NEAR(FreqTab.FMax, 22.8, 1e-9);
    // The pattern shown is step 100's, named by its frequency.
    EXPECT_EQ(PatStep, 100);
    ExpectPattern(m_own[99]);
    EXPECT_NEAR(FreqTab.Fwd[100], FarPat.Ext(3, 3), 0.005);
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_NE(m_dialogs.messages()[0].find("Max-number of 100 Freq-steps exceeded,"), std::string::npos);
}

TEST_F(RunStepsTest, ARunsPatternAndNearFieldAreEachShownOnTheirOwnGrid) {
    Compute("far-and-near");
    ASSERT_EQ(m_own.size(), 3u);  // run 1's pattern, run 2's pattern and near field
    Read(2);
    EXPECT_EQ(RunCount, 2);
    EXPECT_TRUE(RunHasFar);
    EXPECT_TRUE(RunHasNear);
    ExpectPattern(m_own[1]);
    EXPECT_EQ(GridCnt[0], 19);
    EXPECT_EQ(GridCnt[1], 1);
    EXPECT_EQ(DeckView.txtStop[0], "90");

    Read(2, FieldKind::Near);
    ExpectNearField(m_own[2], -1);
    EXPECT_EQ((std::array<int, 3>{GridCnt[0], GridCnt[1], GridCnt[2]}), (std::array<int, 3>{1, 5, 5}));
    EXPECT_EQ(DeckView.txtStop[2], "1");

    // Run 1 has no near field: asked for one, it shows its pattern.
    Read(1, FieldKind::Near);
    EXPECT_FALSE(RunHasNear);
    ExpectPattern(m_own[0]);
    EXPECT_TRUE(m_dialogs.messages().empty()) << m_dialogs.messages().front();
}

TEST_F(RunStepsTest, TwoListingsAppendedShowEachRunWithItsOwnListing) {
    Compute("near-then-150");
    const std::vector<runtest::InputRow> first = m_inputs;
    const std::string firstText = testsupport::ReadFile(m_root / "own/near-then-150/own.out");
    Compute("far-and-near");
    const std::vector<runtest::InputRow> second = m_inputs;
    // nec2c's own listings of both decks appended, opened as a model.
    m_root.write("models/appended.out",
                 firstText + testsupport::ReadFile(m_root / "own/far-and-near/own.out"));
    const struct {
        int segments;
        double freq;
        runtest::InputRow input;
    } runs[] = {{22, 140, first[0]},
                {22, 140, first[1]},
                {22, 140, first[2]},
                {11, 145, second[0]},
                {11, 145, second[1]}};
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE("run " + std::to_string(k));
        ResetModelTables();
        ResetDeckView();
        ModelDir = (m_root / "models").string() + "/";
        ModelName = "appended";
        ModelExt = ".out";
        ASSERT_EQ(ReadOut(0, k), -1);
        EXPECT_EQ(RunCount, 5);
        const int shown = k <= 5 ? k : 1;  // a run the listing does not hold: its first
        EXPECT_EQ(RunShown, shown);
        const auto& run = runs[shown - 1];
        EXPECT_EQ(WirCnt, run.segments);
        EXPECT_DOUBLE_EQ(Freq, run.freq);
        ASSERT_GE(SrcCnt, 1);
        ExpectImpedance(SrcTab.ZRe[1], SrcTab.ZIm[1], run.input);
        EXPECT_EQ(GndType, shown == 5 ? 1 : -1);
        EXPECT_FALSE(MainFields.TxtTime.Text.empty());
    }
    EXPECT_TRUE(m_dialogs.messages().empty()) << m_dialogs.messages().front();
}

TEST_F(RunStepsTest, ACapacityMessageIsGivenOncePerListing) {
    // Run 1's pattern of 91 x 73 points is reduced, run 2's of 19 is not.
    const std::string deck =
        "CM two runs, a large pattern first\r\nCE\r\nGW 1 11 0 0 -0.5 0 0 0.5 0.003\r\nGE 0\r\n"
        "FR 0 1 0 0 145 0\r\nEX 0 1 6 0 1 0\r\nRP 0 91 73 1000 0 0 2 5\r\nEX 0 1 5 0 1 0\r\n"
        "RP 0 19 1 1000 0 0 5 0\r\nEN\r\n";
    Compute("large-pattern", deck);
    const std::vector<std::string> once{
        "Total of  6643 exceeds max. of  6000\n points, pattern will be reduced."};
    for (int run : {1, 2, 1}) Read(run);
    EXPECT_EQ(m_dialogs.messages(), once);
    // A new run of the deck writes another listing: its message is given.
    ASSERT_TRUE(runtest::RunDeck(m_root, m_name, deck));
    m_dialogs.calls.clear();
    Read(1);
    EXPECT_EQ(m_dialogs.messages(), once);
}

// What a read leaves in the tables and the main window's texts.
std::vector<std::string> Snapshot() {
    std::vector<std::string> v;
    const auto add = [&v](double x) { v.push_back(std::to_string(x)); };
    for (double x :
         {double(RunShown), double(WirCnt), double(SrcCnt), double(LdCnt), double(TlCnt), double(NrSteps),
          double(PntCnt), Freq, PowScale, double(GndType), double(PatKind), double(GridCnt[0]),
          double(GridCnt[1]), double(PatStep), CurMax, double(RunHasFar), double(RunHasNear)})
        add(x);
    for (int s = 1; s <= WirCnt; ++s)
        for (double x : {double(WireTab.Tag[s]), double(WireTab.Con1[s]), WireTab.X1[s], WireTab.CurMag[s]})
            add(x);
    for (int i = 1; i <= SrcCnt; ++i)
        for (double x : {double(SrcTab.Seg[i]), SrcTab.ZRe[i], SrcTab.VRe[i]}) add(x);
    for (int k = 0; k <= NrSteps; ++k)
        for (double x : {FreqTab.StepFreq[k], FreqTab.ZRe(k, 1), FreqTab.Fwd[k], FreqTab.Eff[k]}) add(x);
    for (int p = 1; p <= PntCnt; ++p) {
        if (PatKind >= 0)
            for (int c = 1; c <= 5; ++c) add(FarPat.Val(p, c));
        else
            for (int c = 1; c <= 4; ++c) add(NearFld.Val(p, c));
    }
    for (const std::string& text : DeckView.LstComm)
        if (text.rfind("*.Out loading-time", 0) != 0) v.push_back(text);
    v.insert(v.end(), DeckView.LstEnvi.begin(), DeckView.LstEnvi.end());
    for (const auto* row : {&DeckView.txtStart, &DeckView.txtStop, &DeckView.txtCount})
        v.insert(v.end(), row->begin(), row->end());
    for (const MainField* f :
         {&MainFields.TxtTime, &MainFields.TxtPoinp, &MainFields.TxtPorad, &MainFields.TxtPoeffi})
        v.push_back(f->Text);
    v.push_back(DeckView.TxtFreq);
    return v;
}

TEST_F(RunStepsTest, EveryRunReadsAfterOtherRunsAsItReadsAlone) {
    // The reader passes over the rows of the tables it does not take, where
    // a read before found them: run after run (both ways, as R and the
    // field switch read them) gives what a first read of that run gives.
    for (const char* name : {"three-runs", "example6", "two-sweeps", "near-then-150", "far-and-near"})
        Compute(name);
    Compute("near-then-150");
    const std::string first = testsupport::ReadFile(m_root / "own/near-then-150/own.out");
    m_root.write("out/appended.out", first + testsupport::ReadFile(m_root / "own/far-and-near/own.out"));
    for (const char* name :
         {"three-runs", "example6", "two-sweeps", "near-then-150", "far-and-near", "appended"}) {
        SCOPED_TRACE(name);
        m_name = name;
        Read(1);
        const int runs = RunCount;
        std::vector<std::vector<std::string>> alone;
        for (int k = 1; k <= runs; ++k)
            for (FieldKind field : {FieldKind::Far, FieldKind::Near}) {
                ForgetListing();
                Read(k, field);
                alone.push_back(Snapshot());
            }
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < runs; ++i) {
                const int k = pass == 0 ? i + 1 : runs - i;
                for (FieldKind field : {FieldKind::Far, FieldKind::Near}) {
                    SCOPED_TRACE("run " + std::to_string(k) +
                                 (field == FieldKind::Near ? ", near field" : ""));
                    Read(k, field);
                    EXPECT_EQ(Snapshot(),
                              alone[static_cast<std::size_t>(2 * (k - 1) + (field == FieldKind::Near))]);
                }
            }
    }
}

}  // namespace
