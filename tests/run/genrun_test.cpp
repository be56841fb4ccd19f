// The Generate pipeline: the control cards of the working deck rewritten
// for each generator function (against decks as a run writes them and the
// function table), and whole runs of examples/dipole.nec through the built
// engine adapter and nec2c, read back by the output reader.
#include "run/GenRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "RunRootSupport.h"
#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/SyConv.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Process.h"
#include "run/ChkGen.h"
#include "run/MainFields.h"
#include "run/ReadOut.h"
#include "run/Results.h"
#include "run/StartNec.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/Units.h"
#include "support/ProcessState.h"
#include "support/TestRoot.h"
#include "support/Tools.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

Lines DataLines(const std::string& name) {
    Lines lines;
    EXPECT_TRUE(LoadLines(testsupport::DataPath("genrun/" + name).string(), -1, lines)) << name;
    return lines;
}

// A run deck as the engine adapter receives it carries the EN card that
// the adapter appends; the pipeline itself never writes one.
Lines WithoutEn(Lines lines) {
    if (!lines.empty() && lines.back() == "EN") lines.pop_back();
    return lines;
}

// Cards with every number field in the general form, so that ".2" and
// "0.2" compare equal; comment cards stay as they are.
Lines Normalised(const Lines& lines) {
    Lines out;
    for (const std::string& line : lines) {
        if (line.rfind("CM", 0) == 0) {
            out.push_back(line);
            continue;
        }
        std::istringstream fields(line);
        std::string field, card;
        fields >> card;
        while (fields >> field) card += " " + FmtDbl(Val(field));
        out.push_back(card);
    }
    return out;
}

std::string Joined(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The pattern request of the Generate dialog, as a far-field run with a
// full 10-degree pattern stores it.
void FarFieldRequest() {
    GenMode = 2;
    PatOpt = 3;
    Xnda = 1000;
    AngRes = 10;
    FwdThe = 90;
    FwdPhi = 0;
    BackThe = 90;
    BackPhi = 180;
}

// A sweep of 8 steps from 14 MHz with a vertical cut per step.
void SweepRequest() {
    GenMode = 3;
    PatOpt = 2;
    GridXYZ = {14, 14.35, 0.05};
}

class CardRewriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCells();
        ResetModelTables();
        ResetResults();
        ResetGenRequest();
        ResetDeckView();
        AngStyle = 0;
        SurfWave = 0;
        EngineNo = 1;
        GenFreq = 0;
        ItsXmt.clear();
        PatKind = 0;
        FarFieldRequest();
    }
};

TEST_F(CardRewriteTest, FarFieldAndSweepDecksAsARunWritesThem) {
    FarFieldRequest();
    Xnda = 1001;
    EXPECT_EQ(Joined(Normalised(GenCards(DataLines("far-field.inp")))),
              Joined(Normalised(WithoutEn(DataLines("far-field.nec")))));
    EXPECT_EQ(NrSteps, 1);
    EXPECT_EQ(PntCnt, 19 * 37);

    SetUp();
    GenMode = 3;
    PatOpt = 0;
    GndType = 1;  // the ground of the last full read: theta over the upper half
    GridXYZ = {13.8, 14.6, 0.2};
    EXPECT_EQ(Joined(Normalised(GenCards(DataLines("sweep.inp")))),
              Joined(Normalised(WithoutEn(DataLines("sweep.nec")))));
    EXPECT_EQ(NrSteps, 5);
    EXPECT_EQ(PntCnt, 19 * 37);
}

TEST_F(CardRewriteTest, EachFunctionRewritesTheControlCards) {
    const Lines usual = {"CE",
                         "GW 1 21 0 -5.2 0 0 5.2 0 .001",
                         "FR 0 1 0 0 14.2 0",
                         "EX 0 1 11 0 1 0",
                         "RP 0 37 73 1000 0 0 5 5",
                         "EN"};
    const std::string forw = "CM forw: 90, 0 ; back: 90, 180";
    struct Case {
        const char* name;
        std::function<void()> request;
        Lines deck;
        Lines want;
        int steps, points;
    };
    const Case cases[] = {
        {"1 keeps the deck",
         [] { GenMode = 1; },
         {"CE", "GW 1 21 0 -5.2 0 0 5.2 0 .001", "FR 0 3 0 0 14 .1", "RP 0 37 73 1000 0 0 5 5", "EN"},
         {forw, "CE", "GW 1 21 0 -5.2 0 0 5.2 0 .001", "FR 0 3 0 0 14 .1", "RP 0 37 73 1000 0 0 5 5"},
         3,
         0},
        {"2 at the dialog's frequency",
         [] { GenFreq = 7.1; },
         usual,
         {forw, "CE", "GW 1 21 0 -5.2 0 0 5.2 0 .001", "FR 0 1 0 0 7.1 0", "EX 0 1 11 0 1 0",
          "RP 0 37 37 1000 -180 0 10 10"},
         1,
         37 * 37},
        {"2 vertical cut with distance",
         [] {
             PatOpt = 2;
             PatDist = 1000;
             GndType = 0;
         },
         usual,
         {forw, "CE", "GW 1 21 0 -5.2 0 0 5.2 0 .001", "FR 0 1 0 0 14.2 0", "EX 0 1 11 0 1 0",
          "RP 0 19 1 1000 -90 0 10 10 1000"},
         1,
         19},
        {"3 gain only keeps the pattern card",
         [] {
             GenMode = 3;
             PatOpt = 3;
             AngRes = 0;
             BackThe = 90;
             BackPhi = 0;
             GridXYZ = {14, 14.35, 0.05};
         },
         usual,
         {"CM forw: 90, 0 ; back: 90, 0", "CE", "GW 1 21 0 -5.2 0 0 5.2 0 .001", "FR 0 1 0 0 14.2 0",
          "EX 0 1 11 0 1 0", "RP 0 37 73 1000 0 0 5 5", "PQ -1", "PT -1", "FR 0 8 0 0 14 0.05",
          "RP 0 1 1 1000 90 0"},
         8,
         1},
        {"4 magnetic near field",
         [] {
             GenMode = 4;
             PatOpt = 1;
             GridXYZ = {-1, 1, 1, 0, 0, 0, 5, 6, 0.5};
         },
         usual,
         {forw, "CE", "GW 1 21 0 -5.2 0 0 5.2 0 .001", "FR 0 1 0 0 14.2 0", "EX 0 1 11 0 1 0",
          "NH 0 3 1 3 -1 0 5 1 0 0.5"},
         1,
         9},
        {"4 at the FR card the deck computes at, not one it replaces",
         [] {
             GenMode = 4;
             PatOpt = 1;
             GridXYZ = {-1, 1, 1, 0, 0, 0, 5, 6, 0.5};
         },
         {"CE", "GW 1 21 0 -5.2 0 0 5.2 0 .001", "FR 0 1 0 0 7 0", "FR 0 1 0 0 14.2 0", "EX 0 1 11 0 1 0",
          "RP 0 37 73 1000 0 0 5 5", "EN"},
         {forw, "CE", "GW 1 21 0 -5.2 0 0 5.2 0 .001", "FR 0 1 0 0 14.2 0", "EX 0 1 11 0 1 0",
          "NH 0 3 1 3 -1 0 5 1 0 0.5"},
         1,
         9},
        {"13 every azimuth from the beam",
         [] {
             GenMode = 13;
             GenFreq = 7.1;
             GridXYZ = {0, 0, 1};
         },
         usual,
         {forw, "CE", "GW 1 21 0 -5.2 0 0 5.2 0 .001", "PQ -1", "PT -1", "FR 0 1 0 0 7.1 0",
          "EX 0 1 11 0 1 0", "RP 0 91 360 1000 90 360 -1 -1"},
         1,
         32760},
        {"14 thirty frequencies toward the receiver",
         [] {
             GenMode = 14;
             GenFreq = 7.1;  // only function 2 and 13 take it
             GridXYZ = {0, 100, 1};
             ItsXmt = "Home,LOC,ant,ANT,45";
         },
         usual,
         {forw, "CE", "GW 1 21 0 -5.2 0 0 5.2 0 .001", "PQ -1", "PT -1", "FR 0 1 0 0 14.2 0",
          "EX 0 1 11 0 1 0", "XQ", "PQ -1", "PT -1", "FR 0 30 0 0 1 1", "RP 0 91 1 1000 90 55 -1"},
         30,
         91},
        {"no FR card: 2 keeps the engine's frequency",
         [] {},
         {"CE", "EX 0 1 11 0 1 0", "RP 0 37 73 1000 0 0 5 5"},
         {forw, "CE", "EX 0 1 11 0 1 0", "RP 0 37 37 1000 -180 0 10 10"},
         1,
         37 * 37},
        {"no FR card: 3 drops the pattern card and appends the sweep",
         SweepRequest,
         {"CE", "EX 0 1 11 0 1 0", "RP 0 37 73 1000 0 0 5 5"},
         {forw, "CE", "EX 0 1 11 0 1 0", "PQ -1", "PT -1", "FR 0 8 0 0 14 0.05",
          "RP 0 37 1 1000 -180 0 10 10"},
         8,
         37},
        // The deck computes at the second FR card, which replaces the first.
        {"two FR cards: 3 sweeps in place of the second",
         SweepRequest,
         {"CE", "FR 0 1 0 0 14.2 0", "FR 0 1 0 0 21 0", "RP 0 37 73 1000 0 0 5 5"},
         {forw, "CE", "FR 0 1 0 0 21 0", "PQ -1", "PT -1", "FR 0 8 0 0 14 0.05", "XQ",
          "RP 0 37 1 1000 -180 0 10 10"},
         8,
         37},
        {"two FR cards: 2 drops the second but counts its steps",
         [] {},
         {"CE", "FR 0 1 0 0 14.2 0", "FR 0 4 0 0 21 1", "RP 0 37 73 1000 0 0 5 5"},
         {forw, "CE", "FR 0 1 0 0 21 0", "PQ -1", "PT -1", "RP 0 37 37 1000 -180 0 10 10"},
         4,
         37 * 37},
        {"two pattern cards: 3 stops after the second, then sweeps",
         SweepRequest,
         {"CE", "FR 0 1 0 0 14.2 0", "RP 0 37 73 1000 0 0 5 5", "RP 0 1 1 1000 0 0 0 0", "EX 0 1 11 0 1 0"},
         {forw, "CE", "FR 0 1 0 0 14.2 0", "XQ", "RP 0 37 1 1000 -180 0 10 10", "PQ -1", "PT -1",
          "FR 0 8 0 0 14 0.05"},
         8,
         37},
        {"no directions: no direction line, the old one removed",
         [] {
             FwdThe = FwdPhi = BackThe = BackPhi = 0;
             AngRes = 0;
         },
         {"CM forw: 90, 0 ; back: 90, 180", "CE", "FR 0 1 0 0 14.2 0", "RP 0 37 73 1000 0 0 5 5"},
         {"CE", "FR 0 1 0 0 14.2 0", "RP 0 1 1 1000 0 0"},
         1,
         1},
        {"Sommerfeld ground in a sweep is copied",
         SweepRequest,
         {"CE", "GN 2 0 0 0 13 .005", "FR 0 1 0 0 14.2 0", "RP 0 37 73 1000 0 0 5 5"},
         {forw, "CE", "GN 2 0 0 0 13 .005", "FR 0 1 0 0 14.2 0", "XQ", "PQ -1", "PT -1", "FR 0 8 0 0 14 0.05",
          "RP 0 19 1 1000 -90 0 10 10"},
         8,
         19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.request();
        EXPECT_EQ(Joined(GenCards(c.deck)), Joined(c.want));
        EXPECT_EQ(NrSteps, c.steps);
        EXPECT_EQ(PntCnt, c.points);
    }
}

TEST_F(CardRewriteTest, RunCellsTakenFromTheCards) {
    SweepRequest();
    GndType = -1;
    GenCards({"CE", "GN 2 4 0 0 13 .005 3.5 .001", "FR 0 1 0 0 21.1 0", "RP 0 37 73 1000 0 0 5 5"});
    EXPECT_EQ(GndType, 2);
    EXPECT_EQ(NRadl, 4);
    EXPECT_DOUBLE_EQ(Epsr, 13);
    EXPECT_DOUBLE_EQ(Sig, 0.005);  // not negated: the engine computes the ground per frequency
    EXPECT_DOUBLE_EQ(RadLen, 3.5);
    EXPECT_DOUBLE_EQ(RadRad, 0.001);
    EXPECT_DOUBLE_EQ(Freq, 21.1);

    // A surface wave needs a distance: at least 1 m.
    SetUp();
    SurfWave = -1;
    PatDist = 0.2;
    GenCards({"CE", "RP 1 10 37 1000 5 0 -1 10"});
    EXPECT_DOUBLE_EQ(PatDist, 1.0);
    EXPECT_EQ(PatKind, 1);
}

// Whole runs in a root folder laid out like the program's, with the built
// engine adapter and nec2c.
class GenRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtest::PrepareRunRoot(m_root);
        OptMode = 0;
        AngStyle = 0;
        SurfWave = 0;
        fs::create_directories(m_root / "models");
        fs::copy_file(fs::path(ZEMIO_SOURCE_DIR) / "examples/dipole.nec", m_root / "models/dipole.nec");
        ModelDir = RootDir + "models/";
        ModelName = "dipole";
        ModelExt = ".nec";
    }
    void TearDown() override { SetGenRunLink({}); }

    // The load step after a run.
    void LoadListing() {
        WirCap = 11001;
        ASSERT_TRUE(DimArrays(WirCap, 0));
        ASSERT_EQ(ReadOut(0), -1);
    }

    // The impedance line of nec2c's own listing of deck (EN appended), as
    // "real imaginary" per source row.
    std::vector<std::pair<double, double>> OwnImpedances(const Lines& deck) {
        std::vector<std::pair<double, double>> z;
        for (const runtest::InputRow& row : runtest::Nec2cInputs(m_root / "own", Joined(deck) + "EN\n"))
            z.emplace_back(row.zRe, row.zIm);
        return z;
    }

    testsupport::TempRoot m_root{true};
    platform::ScriptedDialogs m_dialogs;
    testsupport::WorkingFolder m_workingFolder;  // each test moves into the root
};

TEST_F(GenRunTest, ListingModelIsNotRun) {
    int shown = 0;
    SetGenRunLink({[&] { ++shown; }, {}, {}, {}});
    ModelExt = ".OUT";
    EXPECT_EQ(GenRun(), 0);
    EXPECT_EQ(shown, 0);
}

TEST_F(GenRunTest, FailedLoadAsksForReload) {
    int shown = 0, unloaded = 0;
    SetGenRunLink({[&] { ++shown; }, [&] { ++unloaded; }, {}, {}});
    ModelName = "missing";
    GenMode = 2;
    EXPECT_EQ(GenRun(), 0);
    EXPECT_EQ(Reload, 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(unloaded, 1);
}

TEST_F(GenRunTest, InBatchModeAGeometryErrorGoesToTheGridAndTheRunGoesOn) {
    REQUIRE_TOOL("nec2c");
    // Two wires that cross without a junction.
    m_root.write("models/cross.nec",
                 "CM crossing wires\r\nCE\r\nGW 1 11 -5 0 10 5 0 10 .001\r\nGW 2 11 0 -5 10 0 5 10 .001\r\n"
                 "GE 0\r\nEX 0 1 6 0 1 0\r\nFR 0 1 0 0 14.2 0\r\nRP 0 1 1 1000 90 0 0 0\r\nEN\r\n");
    ModelName = "cross";
    ASSERT_TRUE(ReadInp(0));
    FarFieldRequest();
    Xnda = 0;  // the hint is not asked in batch mode
    AutoGeo = -1;
    BatchMode = -1;
    std::vector<std::string> grid;
    SetBatchMessageSink([&](const std::string& text) { grid.push_back(text); });
    int redrawn = 0;
    SetGenRunLink({{}, {}, [&] { ++redrawn; }, {}});
    EXPECT_EQ(GenRun(), -1);
    SetBatchMessageSink({});
    EXPECT_EQ(redrawn, 1);
    ASSERT_FALSE(grid.empty());
    EXPECT_EQ(grid.front(), "Geometry-error");
    EXPECT_TRUE(m_dialogs.messages().empty());
    EXPECT_TRUE(fs::exists(m_root / "out/cross.out"));
}

TEST_F(GenRunTest, FarFieldRunLoadsTheEngineResults) {
    REQUIRE_TOOL("nec2c");
    ASSERT_TRUE(ReadInp(0));  // the model as opened
    FarFieldRequest();
    ASSERT_EQ(GenRun(), -1) << (m_dialogs.messages().empty() ? "" : m_dialogs.messages().back());
    EXPECT_TRUE(m_dialogs.messages().empty());
    ASSERT_TRUE(fs::exists(m_root / "out/dipole.out"));
    EXPECT_EQ(DeckView.TxtNrFreq, "1");
    EXPECT_EQ(DeckView.TxtNrlins, std::to_string(19 * 37));
    Lines deck;
    ASSERT_TRUE(LoadLines((m_root / "out/dipole.inp").string(), -1, deck));
    const std::string text = Joined(deck);
    EXPECT_NE(text.find("CM forw: 90, 0 ; back: 90, 180\nCE\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nFR 0 1 0 0 14.2 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nRP 0 19 37 1000 -90 0 10 10\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("EN"), std::string::npos) << text;

    const auto own = OwnImpedances(deck);
    LoadListing();
    EXPECT_EQ(OutLoaded, -1);
    ASSERT_EQ(SrcCnt, 1);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_NEAR(SrcTab.ZRe[1], own[0].first, 1e-4 * std::abs(own[0].first));
    EXPECT_NEAR(SrcTab.ZIm[1], own[0].second, 1e-4 * std::abs(own[0].first));
    EXPECT_DOUBLE_EQ(FreqTab.StepFreq[0], 14.2);
    EXPECT_EQ(PntCnt, 19 * 37);
}

// A run that the launch refuses (a deck of 0 MHz run as it is) leaves the
// model tables as they were: the next run of the model, at a frequency the
// engine can compute, reads and runs it, rather than stopping at a
// capacity of 0 segments.
TEST_F(GenRunTest, ARunAfterARefusedOneRuns) {
    REQUIRE_TOOL("nec2c");
    std::string deck = m_root.read("models/dipole.nec");
    deck.replace(deck.find("FR 0 1 0 0 14.2"), 15, "FR 0 1 0 0 0");
    m_root.write("models/zero.nec", deck);
    ModelName = "zero";
    ASSERT_TRUE(ReadInp(0));
    FarFieldRequest();
    GenMode = 1;
    EXPECT_EQ(GenRun(), 0);
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_NE(m_dialogs.messages()[0].find("frequency 0 MHz"), std::string::npos) << m_dialogs.messages()[0];
    EXPECT_EQ(WirCap, WireTab.capacity());

    m_dialogs.calls.clear();
    FarFieldRequest();
    GenFreq = 14.2;
    ASSERT_EQ(GenRun(), -1) << (m_dialogs.messages().empty() ? "" : m_dialogs.messages().back());
    EXPECT_TRUE(m_dialogs.messages().empty());
    LoadListing();
    ASSERT_EQ(SrcCnt, 1);
    EXPECT_DOUBLE_EQ(FreqTab.StepFreq[0], 14.2);
}

TEST_F(GenRunTest, SweepRunFillsTheFrequencyTable) {
    REQUIRE_TOOL("nec2c");
    ASSERT_TRUE(ReadInp(0));
    FarFieldRequest();
    GenMode = 3;
    PatOpt = 2;
    GridXYZ = {13.8, 14.6, 0.2};
    ModelName = "dipole sweep model";  // a long name: the listing still lands under it
    fs::copy_file(m_root / "models/dipole.nec", m_root / "models/dipole sweep model.nec");
    ASSERT_EQ(GenRun(), -1) << (m_dialogs.messages().empty() ? "" : m_dialogs.messages().back());
    EXPECT_TRUE(fs::exists(m_root / "out/dipole sweep model.out"));
    EXPECT_TRUE(fs::exists(m_root / "out/dipole_s.inp"));
    EXPECT_EQ(DeckView.TxtNrFreq, "5");
    Lines deck;
    ASSERT_TRUE(LoadLines((m_root / "out/dipole_s.inp").string(), -1, deck));
    const auto own = OwnImpedances(deck);

    LoadListing();
    ASSERT_EQ(NrSteps, 5);
    ASSERT_EQ(own.size(), 6u);  // the deck's own frequency, then the sweep
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE(step);
        EXPECT_NEAR(FreqTab.StepFreq[step], 13.8 + 0.2 * (step - 1), 1e-9);
        EXPECT_NEAR(FreqTab.ZRe(step, 1), own[step].first, 1e-4 * std::abs(own[step].first));
        EXPECT_NEAR(FreqTab.ZIm(step, 1), own[step].second, 1e-4 * std::abs(own[step].first));
    }
}

}  // namespace

// Runs the engine could not compute, that would compute another model than
// the one shown, or that the user stopped at a question start no engine and
// leave no file in out/, also through the load that shows the model again
// after them: the adapter's engine is a stand-in that leaves a mark when it
// is started. A deck the SY pre-processing refuses writes nothing in out/
// (an earlier run's working deck goes as after every refusal) and the
// model shown stays, with no reload that would write its working deck;
// GenRunRefusedUnread says so, for that refusal alone.
TEST_F(GenRunTest, RefusedRunsStartNoEngine) {
    m_root.write("engine.sh", "#!/bin/sh\ntouch \"$0.ran\"\nexit 1\n");
    fs::permissions(m_root / "engine.sh", fs::perms::owner_all);
    testsupport::EnvVar engine("ZEMIO_NEC2C", (m_root / "engine.sh").c_str());
    const std::string capacity =
        "Max-number of 11001 segments exceeded,\n\nIncrease setting: 'Max-nr segments'.";
    std::string many = "CM 20,000 wires\r\nCE\r\n";
    for (int i = 1; i <= 20000; ++i)
        many += "GW " + std::to_string(i) + " 1 0 0 " + std::to_string(i) + " 0 0 " + std::to_string(i) +
                ".5 .001\r\n";
    many += "GE 0\r\nEX 0 1 1 0 1 0\r\nFR 0 1 0 0 14 0\r\nEN\r\n";
    const std::string tail = "GE 0\r\nEX 0 1 3 0 1 0\r\nRP 0 1 1 1000 90 0 0 0\r\nEN\r\n";
    const std::string dipole = m_root.read("models/dipole.nec");
    const std::string screen =
        "CE\r\nGW 1 11 0 0 1 0 0 6 .001\r\nGE 1\r\nGN 2 8 0 0 13 .005 5 .001\r\n"
        "EX 0 1 1 0 1 0\r\nFR 0 1 0 0 14 0\r\nRP 4 1 1 1000 90 0 0 0\r\nEN\r\n";
    struct Case {
        const char* name;
        std::string deck;
        std::vector<std::string> messages;  // on Generate
        int xnda = 1000;                    // the Generate dialog's gain option
        bool untouched = false;             // refused before anything in out/ is written or removed
    };
    const Case cases[] = {
        {"cut at the wire capacity", many, {capacity}},
        {"negative frequency",
         "CE\r\nGW 1 5 0 0 0 0 0 1 .001\r\nFR 0 5 0 0 -14 -1\r\n" + tail,
         {"'FR 0 1 0 0 -14 0': frequency-14 MHz at step 1; only frequencies above 0 MHz can be computed.\n"
          "The engine cannot compute this deck; no engine ran."}},
        {"0 MHz",
         "CE\r\nGW 1 5 0 0 0 0 0 1 .001\r\nFR 0 1 0 0 0 0\r\n" + tail,
         {"'FR 0 1 0 0 0 0': frequency 0 MHz at step 1; only frequencies above 0 MHz can be computed.\n"
          "The engine cannot compute this deck; no engine ran."}},
        {"a coordinate of 1e308",
         "CE\r\nGW 1 5 0 0 0 0 0 1e308 .001\r\nFR 0 1 0 0 14 0\r\n" + tail,
         {"'GW 1 5 0 0 0 0 0 1e308 .001': the wire's length is not finite (coordinate difference 1E+308).\n"
          "The engine cannot compute this deck; no engine ran."}},
        {"beyond the largest engine size",
         "CE\r\nGW 1 20000 0 0 0 0 0 100 .001\r\nFR 0 1 0 0 14 0\r\n" + tail,
         {"The model has 20000 segments, more than the largest engine size of 11000 segments.\nNo engine "
          "ran."}},
        {"comments only",
         "CM nothing but words\r\nCE\r\nEN\r\n",
         {"The deck holds no wire and no patch: there is nothing to compute; no engine ran."}},
        // Cancel on a question before the run.
        {"a screen over a Sommerfeld ground", screen, {"Gnd-screen not allowed with 'Real/SomNec' ground."}},
        {"the gain option hint", dipole, {"Ver/Hor/Tot-gain option (XNDA=1xxx) recommended."}, 0},
    };
    // A line nec2c would read otherwise than it stands, named by its line
    // of the model's deck: a symbol that cannot be worked out, a
    // conductivity of 0 (which nec2c divides by).
    const std::string model = RootDir + "models/refused.nec\n\n";
    const std::string stopped = "The run is stopped; nothing was handed to the engine.";
    const auto named = [&](const std::string& line, const std::string& why) {
        return std::vector<std::string>{model + line + "\n" + why + "\n" + stopped};
    };
    const std::string load = "CE\r\nGW 1 5 0 0 0 0 0 1 .001\r\nFR 0 1 0 0 14 0\r\n";
    const std::string rule =
        "It takes a number of at most 1E+30 in size, or an expression of numbers and symbols.";
    const Case deckCases[] = {
        {"a symbol of nan", "SY q=nan\r\n" + load + "LD 5 1 0 0 q\r\n" + tail,
         named("line 1: SY q=nan", "Not taken for SY q: nan\n" + rule), 1000, true},
        {"a symbol beyond the double range", "SY q=1e999\r\n" + load + "LD 5 1 0 0 q\r\n" + tail,
         named("line 1: SY q=1e999", "Not taken for SY q: 1e999\n" + rule), 1000, true},
        {"a symbol of an unknown name", "SY q=zz*2\r\n" + load + "LD 5 1 0 0 q\r\n" + tail,
         named("line 1: SY q=zz*2", "Not taken for SY q: zz*2\n" + rule + "\n'zz' is no symbol of the deck."),
         1000, true},
        {"a symbol after good ones, of a symbol defined later",
         "SY a=2\r\nSY q=a*b, b=3\r\n" + load + "LD 5 1 0 0 q\r\n" + tail,
         named("line 2: SY q=a*b, b=3",
               "Not taken for SY q: a*b\n" + rule + "\n'b' is no symbol of the deck."),
         1000, true},
        {"a segment of 5.5", load + "EX 0 1 5.5 0 1 0\r\n" + tail,
         named("line 4: EX 0 1 5.5 0 1 0",
               "Not taken for EX I3 (segment): 5.5\nIt takes a whole number from -2147483648 to 2147483647 "
               "in digits, or an expression of numbers and symbols."),
         1000, true},
        {"a conductivity of 0", load + "LD 5 1 0 0 0\r\n" + tail,
         named("line 4: LD 5 1 0 0 0",
               "Not taken for LD F1 (conductivity): 0\nIt takes a number above 0, up to 1E+30, or an "
               "expression of "
               "numbers and symbols."),
         1000, true},
    };
    const auto before = testsupport::FolderNames(m_root / "out");
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.insert(all.end(), std::begin(deckCases), std::end(deckCases));
    for (const Case& c : all) {
        SCOPED_TRACE(c.name);
        m_root.write("models/refused.nec", c.deck);
        ModelName = "refused";
        ReadInp(0);
        m_dialogs.calls.clear();
        m_dialogs.msgAnswers = {platform::AnsCancel};
        FarFieldRequest();
        Xnda = c.xnda;
        m_root.write("out/refused.out.part", "what a killed adapter left");
        if (c.untouched) m_root.write("out/refused.inp", "CM an earlier run's working deck\r\n");
        const int wires = WirCnt;
        Reload = 0;
        EXPECT_EQ(GenRun(), 0);
        EXPECT_EQ(m_dialogs.messages(), c.messages);
        EXPECT_EQ(GenRunRefusedUnread(), c.untouched);
        if (c.untouched) {
            EXPECT_EQ(Reload, 0) << "a reload writes the working deck";
            EXPECT_EQ(WirCnt, wires) << "the model shown was dropped";
        } else {
            // The load that shows the model again reads the deck through
            // the working deck, and leaves it no more than the run.
            const UnranDeck unran;
            ReadInp(0);
        }
        EXPECT_EQ(testsupport::FolderNames(m_root / "out"), before) << "the refused run left a file";
        EXPECT_FALSE(fs::exists(m_root / "engine.sh.ran")) << "the engine was started";
        EXPECT_FALSE(fs::exists(m_root / "exe/nec2d.tmp")) << "the launch was prepared";
        EXPECT_FALSE(fs::exists(m_root / "out/refused.out"));
    }
}

// The hand-over exe/nec2d.tmp gives each file name a line: a model name
// with a line break in it would give the adapter other names (and a stray
// deck) and no run. Such a run is refused with a message naming the
// character, before any file is written, and the working deck of the
// model's load goes too; the optimizer's launch is refused as well.
TEST_F(GenRunTest, NamesTheHandOverCannotCarryStartNoEngine) {
    m_root.write("engine.sh", "#!/bin/sh\ntouch \"$0.ran\"\nexit 1\n");
    fs::permissions(m_root / "engine.sh", fs::perms::owner_all);
    testsupport::EnvVar engine("ZEMIO_NEC2C", (m_root / "engine.sh").c_str());
    struct Case {
        std::string name, shown;
        const char* character;
    };
    const Case cases[] = {
        {"two\nlines", "two\\nlines", "a line feed"},
        {"a long model name\nbroken late", "a long model name\\nbroken late", "a line feed"},
        {"carriage\rreturn", "carriage\\rreturn", "a carriage return"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        fs::copy_file(m_root / "models/dipole.nec", m_root / ("models/" + c.name + ".nec"));
        ModelName = c.name;
        const auto out = testsupport::FolderNames(m_root / "out");
        const auto exe = testsupport::FolderNames(m_root / "exe");
        ReadInp(0);
        FarFieldRequest();
        m_dialogs.calls.clear();
        EXPECT_EQ(GenRun(), 0);
        EXPECT_EQ(m_dialogs.messages(),
                  std::vector<std::string>{"The file name \"" + c.shown + ".nec\" holds " + c.character +
                                           " character, which the engine hand-over (exe/nec2d.tmp) cannot "
                                           "carry.\nRename the model file; no engine ran."});
        EXPECT_FALSE(fs::exists(m_root / "engine.sh.ran")) << "the engine was started";
        EXPECT_EQ(testsupport::FolderNames(m_root / "out"), out);
        {
            // Nor the load that shows the model again.
            const UnranDeck unran;
            ReadInp(0);
        }
        EXPECT_EQ(testsupport::FolderNames(m_root / "out"), out);
        EXPECT_EQ(testsupport::FolderNames(m_root / "exe"), exe);
    }
    m_dialogs.calls.clear();
    EXPECT_EQ(StartNec("two\nl.inp", "two\nl.out"), 0);
    EXPECT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_FALSE(fs::exists(m_root / "exe/nec2d.tmp"));
    EXPECT_FALSE(fs::exists(m_root / "engine.sh.ran"));
}

// A card the loader reports as skipped is left out of the run deck, so
// nec2c computes the model shown instead of stopping on the card.
TEST_F(GenRunTest, UnknownCardsAreLeftOutOfTheRunDeck) {
    REQUIRE_TOOL("nec2c");
    m_root.write("models/odd.nec",
                 "CM odd cards\r\nCE\r\nGW 1 11 0 0 -5 0 0 5 .001\r\nXX 1 2 3\r\nGE 0\r\nEX 0 1 6 0 1 0\r\n"
                 "QQ 4\r\nFR 0 1 0 0 14.2 0\r\nRP 0 1 1 1000 90 0 0 0\r\nZZ\r\nEN\r\n");
    ModelName = "odd";
    ASSERT_TRUE(ReadInp(0));
    EXPECT_EQ(m_dialogs.messages(), Lines{"Unknown card skipped: 'XX 1 2 3' (and 2 more cards)"});
    FarFieldRequest();
    EXPECT_EQ(GenRun(), -1) << m_dialogs.messages().back();
    Lines deck;
    ASSERT_TRUE(LoadLines((m_root / "out/odd.inp").string(), -1, deck));
    for (const std::string& line : deck)
        EXPECT_TRUE(line.rfind("XX", 0) && line.rfind("QQ", 0) && line.rfind("ZZ", 0)) << line;
    LoadListing();
    EXPECT_EQ(SrcCnt, 1);
    EXPECT_GT(SrcTab.ZRe[1], 0);
}
