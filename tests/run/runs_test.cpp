// Listings of several runs: a deck that asks for results, then changes its
// sources or ground and asks again. Each run is read on its own, its
// sources, steps and near field as nec2c printed them; the runs before it
// leave the ground and frequency in force, and the reader tells how many
// runs the listing holds and which one the tables show.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RunRootSupport.h"
#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/SegRef.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "run/ReadOut.h"
#include "run/Results.h"
#include "run/StartNec.h"
#include "support/Tools.h"

namespace {

namespace fs = std::filesystem;

// A row of nec2c's first near-field table: position and the magnitudes of
// the three components.
struct NearRow {
    double x, y, z, ex, ey, ez;
};

std::vector<NearRow> Nec2cNearField(const fs::path& listing) {
    std::ifstream in(listing);
    std::vector<NearRow> rows;
    std::string line;
    while (std::getline(in, line) && line.find("NEAR ELECTRIC FIELDS") == std::string::npos) {
    }
    for (int k = 0; k < 3; ++k) std::getline(in, line);
    while (std::getline(in, line) && line.find_first_not_of(" \r") != std::string::npos) {
        std::istringstream fields(line);
        NearRow r{};
        double phase = 0;
        fields >> r.x >> r.y >> r.z >> r.ex >> phase >> r.ey >> phase >> r.ez;
        rows.push_back(r);
    }
    return rows;
}

class RunsTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TOOL("nec2c");
        runtest::PrepareRunRoot(m_root);
        OptMode = 0;
    }

    // The program's engine run of tests/data/runs/<name>.nec, and nec2c's
    // own input parameters of the same deck (the first row of each block).
    void Compute(const std::string& name) {
        m_name = name;
        const std::string deck = testsupport::ReadFile(testsupport::DataPath("runs/" + name + ".nec"));
        ASSERT_TRUE(runtest::RunDeck(m_root, name, deck));
        m_inputs = runtest::Nec2cInputs(m_root / "own", deck);
    }

    // Run k of the listing, after the reset the main loop does.
    void Read(int run) { ASSERT_EQ(runtest::ReadRunOf(m_root, m_name, run), -1); }

    // The source's impedance against nec2c's input-parameter row.
    static void ExpectSource(int i, int tag, int seg, const runtest::InputRow& own) {
        SCOPED_TRACE("source " + std::to_string(i));
        EXPECT_EQ(SrcTab.Tag[i], tag);
        EXPECT_EQ(SrcTab.Seg[i], seg);
        EXPECT_NEAR(SrcTab.ZRe[i], own.zRe, 1e-4 * std::abs(own.zRe));
        EXPECT_NEAR(SrcTab.ZIm[i], own.zIm, 1e-4 * std::abs(own.zIm));
    }

    testsupport::TempRoot m_root{true};
    platform::ScriptedDialogs m_dialogs;
    std::string m_name;
    std::vector<runtest::InputRow> m_inputs;
};

TEST_F(RunsTest, EachRunOfTheThreeRunDeckShowsItsOwnSourcesAndFields) {
    Compute("three-runs");
    // Run 1 at 144 MHz, run 3 at 140 and 150 MHz; the plane wave has none.
    ASSERT_EQ(m_inputs.size(), 3u);

    Read(1);
    EXPECT_EQ(RunCount, 3);
    EXPECT_EQ(RunShown, 1);
    EXPECT_EQ(RunText(), "run 1 of 3");
    ASSERT_EQ(SrcCnt, 1);
    ExpectSource(1, 1, 6, m_inputs[0]);
    EXPECT_DOUBLE_EQ(Freq, 144);
    EXPECT_EQ(DeckView.TxtNrFreq, "1");
    EXPECT_EQ(GndType, -1);
    EXPECT_EQ(PatKind, 0);
    EXPECT_EQ(PntCnt, 37);
    EXPECT_EQ(DeckView.Lab[0], "Theta");

    Read(2);
    EXPECT_EQ(RunShown, 2);
    EXPECT_EQ(SrcCnt, 0);
    EXPECT_FALSE(HaveImpedance());
    EXPECT_DOUBLE_EQ(Freq, 144);  // the frequency of run 1 stays in force
    EXPECT_EQ(DeckView.TxtFreq, "144");
    EXPECT_EQ(GndType, 1);
    EXPECT_GT(CurMax, 0);  // the currents the plane wave induces
    EXPECT_EQ(PntCnt, 0);
    EXPECT_EQ(DeckView.RangeRows, 0);
    EXPECT_NE(std::find(DeckView.LstEnvi.begin(), DeckView.LstEnvi.end(), "PERFECT GROUND"),
              DeckView.LstEnvi.end());

    Read(3);
    EXPECT_EQ(RunText(), "run 3 of 3");
    ASSERT_EQ(SrcCnt, 1);
    ExpectSource(1, 1, 4, m_inputs[1]);
    EXPECT_EQ(GndType, -1);
    EXPECT_DOUBLE_EQ(Freq, 140);
    ASSERT_EQ(NrSteps, 2);
    EXPECT_EQ(DeckView.TxtNrFreq, "2");
    for (int k = 1; k <= 2; ++k) {
        EXPECT_DOUBLE_EQ(FreqTab.StepFreq[k], 130 + 10 * k);
        EXPECT_NEAR(FreqTab.ZRe(k, 1), m_inputs[k].zRe, 1e-4 * std::abs(m_inputs[k].zRe));
        EXPECT_NEAR(FreqTab.ZIm(k, 1), m_inputs[k].zIm, 1e-4 * std::abs(m_inputs[k].zIm));
    }
    // The electric near field of the first step, 3 x 1 x 4 points in X and Z.
    EXPECT_EQ(PatKind, -1);
    const std::vector<NearRow> own = Nec2cNearField(m_root / "own/own.out");
    ASSERT_EQ(own.size(), 12u);
    ASSERT_EQ(PntCnt, 12);
    for (int p = 1; p <= PntCnt; ++p) {
        const NearRow& w = own[static_cast<std::size_t>(p - 1)];
        SCOPED_TRACE("point " + std::to_string(p));
        EXPECT_FLOAT_EQ(NearFld.Pos(p, 1), static_cast<float>(w.x));
        EXPECT_FLOAT_EQ(NearFld.Pos(p, 2), static_cast<float>(w.y));
        EXPECT_FLOAT_EQ(NearFld.Pos(p, 3), static_cast<float>(w.z));
        EXPECT_NEAR(NearFld.Val(p, 1), PowScale * w.ex, 1e-4 * PowScale * w.ex + 1e-9);
        EXPECT_NEAR(NearFld.Val(p, 3), PowScale * w.ez, 1e-4 * PowScale * w.ez + 1e-9);
    }
    EXPECT_EQ(DeckView.Lab[0], "   X");
    EXPECT_EQ((std::array<std::string, 3>{DeckView.txtCount[0], DeckView.txtCount[1], DeckView.txtCount[2]}),
              (std::array<std::string, 3>{"3", "1", "4"}));
    EXPECT_EQ(DeckView.txtStart[2], "1");
    EXPECT_EQ(DeckView.txtStop[2], "1.6");

    // A run the listing does not hold reads as its first.
    Read(4);
    EXPECT_EQ(RunShown, 1);
    EXPECT_EQ(SrcTab.Seg[1], 6);
    EXPECT_TRUE(m_dialogs.messages().empty()) << m_dialogs.messages().front();
}

TEST_F(RunsTest, ManualExampleSixShowsTheSecondRunsSource) {
    Compute("example6");
    ASSERT_EQ(m_inputs.size(), 2u);
    Read(1);
    EXPECT_EQ(RunCount, 2);
    ASSERT_EQ(SrcCnt, 1);
    ExpectSource(1, 1, 1, m_inputs[0]);
    EXPECT_EQ(PntCnt, 73);
    Read(2);
    ASSERT_EQ(SrcCnt, 1);
    ExpectSource(1, 2, 1, m_inputs[1]);
    EXPECT_NEAR(SrcTab.ZRe[1], 54.925, 0.001);
    EXPECT_NEAR(SrcTab.ZIm[1], 25.27, 0.01);
    EXPECT_EQ(PntCnt, 73);
    EXPECT_DOUBLE_EQ(Freq, 465.84);
    // Solved on run 1's matrix: its environment stays in force.
    EXPECT_EQ(DeckView.LstEnvi, std::vector<std::string>{"FREE SPACE"});
    EXPECT_TRUE(m_dialogs.messages().empty()) << m_dialogs.messages().front();
}

// What a run holds in force as nec2c computes it: the input-parameter
// blocks of nec2c's own listing that belong to it (one per frequency), its
// loads by tag and first segment, its lines by impedance, and its ground.
struct InForce {
    const char* deck;
    int run;
    std::vector<int> blocks;
    std::vector<std::pair<int, int>> loads;
    std::vector<int> lines;
    int ground;
};

// nec2c keeps sources, loads and networks from run to run until cards of
// their kind follow other cards (LD -1 leaves no load); each run shows
// those in force with nec2c's values for them, at every step.
TEST_F(RunsTest, SourcesLoadsAndLinesStayInForceAsNec2cKeepsThem) {
    const InForce cases[] = {
        {"kept-source", 1, {0}, {}, {}, -1},
        {"kept-source", 2, {1}, {}, {}, 1},
        {"kept-source", 3, {2}, {}, {}, 2},
        {"kept-cards", 1, {0}, {}, {}, -1},
        {"kept-cards", 2, {1, 2, 3}, {{1, 6}}, {}, -1},  // only a load and a sweep
        {"kept-cards", 3, {4}, {{1, 6}}, {}, 1},
        {"kept-cards", 4, {5}, {{2, 3}}, {50}, 1},
        {"kept-cards", 5, {6}, {}, {75}, 1},
    };
    std::vector<std::vector<testsupport::Nec2cInput>> own;
    for (const InForce& c : cases) {
        SCOPED_TRACE(std::string(c.deck) + ", run " + std::to_string(c.run));
        if (m_name != c.deck) {
            Compute(c.deck);
            own = testsupport::Nec2cInputBlocks(testsupport::ReadFile(m_root / "own/own.out"));
        }
        Read(c.run);
        EXPECT_EQ(RunShown, c.run);
        const bool sweep = c.blocks.size() > 1;
        EXPECT_EQ(NrSteps, sweep ? static_cast<int>(c.blocks.size()) : 0);
        for (std::size_t k = 0; k < c.blocks.size(); ++k) {
            const std::vector<testsupport::Nec2cInput>& rows = own.at(static_cast<std::size_t>(c.blocks[k]));
            ASSERT_EQ(SrcCnt, static_cast<int>(rows.size()));
            const int step = sweep ? static_cast<int>(k) + 1 : 0;
            for (int i = 1; i <= SrcCnt; ++i) {
                SCOPED_TRACE("step " + std::to_string(step) + ", source " + std::to_string(i));
                const testsupport::Nec2cInput& r = rows[static_cast<std::size_t>(i - 1)];
                EXPECT_EQ(SrcTab.Tag[i], r.tag);
                EXPECT_EQ(TagToSeg(SrcTab.Tag[i], SrcTab.Seg[i]), r.seg);
                EXPECT_NEAR(FreqTab.ZRe(step, i), r.z.real(), 1e-4 * std::abs(r.z));
                EXPECT_NEAR(FreqTab.ZIm(step, i), r.z.imag(), 1e-4 * std::abs(r.z));
                if (k > 0) continue;
                EXPECT_NEAR(SrcTab.ZRe[i], r.z.real(), 1e-4 * std::abs(r.z));
                EXPECT_NEAR(SrcTab.ZIm[i], r.z.imag(), 1e-4 * std::abs(r.z));
                EXPECT_NEAR(SrcTab.VRe[i], r.v.real(), 1e-6);
            }
        }
        std::vector<std::pair<int, int>> loads;
        for (int l = 1; l <= LdCnt; ++l) loads.emplace_back(LoadTab.Tag[l], LoadTab.Seg1[l]);
        EXPECT_EQ(loads, c.loads);
        std::vector<int> lines;
        for (int t = 1; t <= TlCnt; ++t) lines.push_back(TlTab.Z0[t]);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(GndType, c.ground);
    }
    EXPECT_TRUE(m_dialogs.messages().empty()) << m_dialogs.messages().front();
}

const char* const kLaterSweeps =
    "The run holds more than one frequency sweep (FR cards of several steps): only the first is loaded.\n\n"
    "The steps of the sweeps after it are not shown.";

TEST_F(RunsTest, ASecondSweepOfTheSameSourceIsLeftOutAndTheReadGoesOn) {
    Compute("two-sweeps");
    ASSERT_EQ(m_inputs.size(), 5u);
    Read(1);
    EXPECT_EQ(RunCount, 1);
    ASSERT_EQ(NrSteps, 3);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_DOUBLE_EQ(FreqTab.StepFreq[k], 135 + 5 * k);
        EXPECT_NEAR(FreqTab.ZRe(k, 1), m_inputs[k - 1].zRe, 1e-4 * std::abs(m_inputs[k - 1].zRe));
    }
    // The run time at the listing's end is read: no "NEC error"; the sweep
    // left out is named.
    EXPECT_FALSE(MainFields.TxtTime.Text.empty());
    EXPECT_EQ(m_dialogs.messages(), std::vector<std::string>{kLaterSweeps});
}

// Sweeps after the first, each computed by its XQ: one message for all of
// them, and none when the same listing is read again (the next load).
TEST_F(RunsTest, SweepsAfterTheFirstAreNamedOnce) {
    Compute("three-sweeps");
    ASSERT_EQ(m_inputs.size(), 9u);
    Read(1);
    ASSERT_EQ(NrSteps, 3);
    for (int k = 1; k <= 3; ++k) EXPECT_DOUBLE_EQ(FreqTab.StepFreq[k], 135 + 5 * k);
    Read(1);
    EXPECT_EQ(NrSteps, 3);
    EXPECT_EQ(m_dialogs.messages(), std::vector<std::string>{kLaterSweeps});
}

}  // namespace
