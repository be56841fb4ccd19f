// Engine size-class choice over the exe/ folder as it ships, and the
// run-time estimate with its learning.
#include "run/GetExe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "run/MainFields.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/Units.h"
#include "support/TestRoot.h"

namespace fs = std::filesystem;

namespace {

// Every case starts from reset cells, settings, tables and window fields, because GetExe and
// EstTime take their input from globals and leave their results there. The tests therefore set
// those globals, call one function and read the globals back.
class GetExeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCells();
        // The trailing slash matters: the message test appends "exe" straight to RootDir.
        RootDir = m_root.path().string() + "/";
        ResetSettings();
        ResetModelTables();
        ResetDeckView();
        ResetMainFields();
        PatOpt = 0;
    }

    testsupport::TempRoot m_root{true};  // exe/ holds the shipped size-class entries
    platform::ScriptedDialogs m_dialogs;
};

// Each case is a full pass: take classes away, build the table, choose, compare, put the classes
// back.
TEST_F(GetExeTest, ChoosesTheSmallestPresentClassThatHoldsTheModel) {
    struct Case {
        const char* name;
        int engine, minSegs, count;
        std::vector<std::string> missing;  // exe/ entries removed before the table is built
        bool result;
        std::string exe;  // EngineExe afterwards
        int wirCap;       // WirCap afterwards (it starts at 7)
    };
    const std::vector<std::string> allNec2d = {"Nec2d",    "Nec2d512", "Nec2d960", "Nec2d1k4", "Nec2d1k9",
                                               "Nec2d2k8", "Nec2d4k",  "Nec2d5k7", "Nec2d8k1", "Nec2d11k"};
    // A positive minSegs is a floor: 130 segments with 512 need the 512 class. A negative one
    // gives the size by hand: -1000 passes over 960 and lands on 1400. Engine 4, and engine 3
    // sized by hand, take no class and get one more than the size: 700 gives 701, -800 gives 801.
    // A refusal still changes EngineExe, but leaves WirCap at 7.
    const Case cases[] = {
        {"MNSEGS raises a small model", 1, 512, 130, {}, true, "Nec2d512", 512},
        {"a missing class is skipped", 1, 512, 130, {"Nec2d512"}, true, "Nec2d960", 960},
        {"a larger model", 1, 512, 3000, {}, true, "Nec2d4k", 4000},
        {"a manual size", 1, -1000, 130, {}, true, "Nec2d1k4", 1400},
        {"the largest Quorvex class", 2, 512, 11000, {}, true, "Quorvex11k", 11000},
        {"Quorvex from 512 segments", 2, 512, 130, {}, true, "Quorvex1k5", 1500},
        {"Nec4D sized by hand", 3, -800, 130, {}, true, "before", 801},
        {"Nec32 takes any size", 4, 512, 700, {}, true, "Nec32", 701},
        {"a negative ENGINE is the same engine", -4, 512, 700, {}, true, "Nec32", 701},
        {"no Nec2d executable at all", 1, 512, 130, allNec2d, false, "Nec2d", 7},
        {"too large for the present classes", 1, 512, 9000, {"Nec2d11k"}, false, "Nec2d8k1", 7},
        {"no Nec4D class ships", 3, 512, 130, {}, false, "Nec4D", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& name : c.missing) fs::remove(m_root / ("exe/" + name + ".exe"));
        // The table has to be built after the removals, or it would still offer the classes just
        // deleted.
        BuildEngTab();
        EngineNo = c.engine;
        MinSegs = c.minSegs;
        // Marker values: "before" shows that a hand-sized Nec4D leaves the name alone, and 7
        // matches no class, so an untouched capacity is visible.
        EngineExe = "before";
        WirCap = 7;
        // The dialogs live as long as the fixture, so calls of an earlier case would be counted
        // here.
        m_dialogs.calls.clear();
        EXPECT_EQ(GetExe(c.count), c.result);
        EXPECT_EQ(EngineExe, c.exe);
        EXPECT_EQ(WirCap, c.wirCap);
        // A refusal shows exactly one dialog, a success none.
        EXPECT_EQ(m_dialogs.calls.size(), c.result ? 0u : 1u);
        // Puts the entries back for the next case, which expects the full folder.
        for (const std::string& name : c.missing) m_root.write("exe/" + name + ".exe", "class present");
    }
}

// The count passed is 130, yet the message names 512: it reports the raised size, not the model's
// own.
TEST_F(GetExeTest, NoClassFitsMessage) {
    EngineNo = 3;
    BuildEngTab();
    EXPECT_FALSE(GetExe(130));
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_EQ(m_dialogs.messages()[0], "No Nec4D.exe to use for 512 segments\navailable in " + RootDir +
                                           "exe\nSee _ReadMeFirst.txt for further info.");
    EXPECT_EQ(m_dialogs.calls[0].buttons, platform::MbOkOnly);
}

// Sets the main window's counts as the Generate pipeline leaves them.
void Counts(const char* steps, const char* lines, const char* segs) {
    DeckView.TxtNrFreq = steps;
    DeckView.TxtNrlins = lines;
    DeckView.TxtNrsegs = segs;
}

// The estimate per frequency is h * g * FILL + segs^3 * FACT + l * SOLV, with g the segments
// squared, and d multiplies the sum. h is 1 in free space, 2 for ground 0 and 4 for Sommerfeld
// ground.
TEST_F(GetExeTest, EstimateFromTheLearnedCoefficients) {
    struct Case {
        const char* name;
        int ground, patOpt;
        const char *steps, *lines, *segs;
        double seconds;
    };
    // FILL 1e-6, FACT 1e-8, SOLV 1e-7 s per unit.
    const Case cases[] = {
        // d 1, g 1e4, l 1e4: 0.01 + 0.01 + 0.001.
        {"free space, one frequency", -1, 0, "1", "0", "100", 0.021},
        // h 4: 0.01 + 0.04 + 0.001.
        {"Sommerfeld ground", 2, 0, "1", "0", "100", 0.051},
        // d 5 (four steps and the first frequency), 50 lines spread over
        // them: c 10, l = 1e4 + 4 * 2 * 10 * 100.
        {"a sweep with spread lines", 0, 1, "4", "50", "100", 5 * (0.01 + 0.02 + 1e-7 * 18000)},
        {"no segments", 0, 0, "1", "10", "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FILL = 1e-6;
        FACT = 1e-8;
        SOLV = 1e-7;
        GndType = c.ground;
        PatOpt = c.patOpt;
        Counts(c.steps, c.lines, c.segs);
        // With -1 as the fill time this call only estimates, and writes the result to TxtTime as
        // text.
        EstTime(-1, 0);
        // Four characters: "0.02" for 0.021.
        EXPECT_NEAR(Val(MainFields.TxtTime.Text), c.seconds, 0.005) << MainFields.TxtTime.Text;
    }
}

// Learning divides each measured share by its unit count: fill by h * g = 1600, factoring by 20^3
// = 8000, and the rest of the run, 3.0 - 0.5 - 0.2 = 2.3, by l = 3600. In the last case the rest
// is 3 - 3.5 = -0.5, so SOLV stays 3.
TEST_F(GetExeTest, LearnsFromRunsOfThreeSecondsOrMore) {
    struct Case {
        const char* name;
        const char* measured;
        double fill, factor;
        double wantFill, wantFact, wantSolv;
    };
    // Sommerfeld ground, one frequency, 20 segments, 10 lines: h 4, g 400,
    // l 400 + 3200.
    const Case cases[] = {
        {"every share positive", "3.0", 0.5, 0.2, 0.5 / 1600, 0.2 / 8000, 2.3 / 3600},
        {"a run under 3 s teaches nothing", "2.99", 0.5, 0.2, 1, 2, 3},
        {"shares not positive keep their values", "3", 0, 3.5, 1, 3.5 / 8000, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting values far from anything learned, so a kept coefficient can't pass for a new
        // one.
        FILL = 1;
        FACT = 2;
        SOLV = 3;
        GndType = 2;
        Counts("1", "10", "20");
        // Here TxtTime is input: it holds the measured total and must be set before EstTime reads
        // it.
        MainFields.TxtTime.Text = c.measured;
        EstTime(c.fill, c.factor);
        EXPECT_DOUBLE_EQ(FILL, c.wantFill);
        EXPECT_DOUBLE_EQ(FACT, c.wantFact);
        EXPECT_DOUBLE_EQ(SOLV, c.wantSolv);
    }
}

}  // namespace
