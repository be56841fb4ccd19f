// The engine launch in a temporary root folder: the deck checks with
// scripted answers, the command lines and the Sommerfeld ground cache with a
// recording stand-in for the engine script, and whole runs of the built
// engine adapter on real nec2c (skipped where nec2c is not installed), and
// an engine that prompts in its window on an X display of the test's own.
#include "run/StartNec.h"

#include <gtest/gtest.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/core/Process.h"
#include "platform/x11/Keyboard.h"
#include "run/MainFields.h"
#include "shell/lib/Cells.h"
#include "shell/lib/EngineSize.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/Units.h"
#include "shell/lib/WinSys.h"
#include "support/ProcessState.h"
#include "support/StandInWindow.h"
#include "support/TestRoot.h"
#include "support/Tools.h"
#include "support/XSession.h"

namespace fs = std::filesystem;

namespace {

using testsupport::EnvVar;

// A stand-in for an engine script: records its arguments, one a line, in
// exe/args.txt and ends with the given status.
std::string RecordingScript(int status) {
    return "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"${0%/*}/args.txt\"\nexit " + std::to_string(status) + "\n";
}

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(fs::path(ZEMIO_ROOT_DIR) / "exe/ZemioNec", m_root / "exe/ZemioNec");
        Fresh();
    }
    // The program's state as a Generate run of a one-wire model leaves it
    // for the launch.
    void Fresh() {
        ResetCells();
        RootDir = m_root.path().string() + "/";
        fs::current_path(RootDir);
        ResetSettings();
        ResetModelTables();
        ResetDeckView();
        ResetMainFields();
        BuildEngTab();
        OptMode = 0;
        EngineNo = 1;
        ModelName = "dipole";
        // One wire well above ground; WirCap 0 as the Generate pipeline
        // leaves it, so that the engine choice runs.
        WirCnt = 1;
        WireTab.Segs[1] = 11;
        WireTab.Z1[1] = WireTab.Z2[1] = 5;
        WirCap = 0;
    }
    void TearDown() override {
        SetBatchMessageSink({});
        SetStatusWindow(nullptr);
    }

    // Puts a deck of tests/data/launch/ where the launch expects it.
    void Deck(const std::string& data, const std::string& inName) {
        fs::copy_file(testsupport::DataPath("launch/" + data), m_root / ("out/" + inName),
                      fs::copy_options::overwrite_existing);
    }
    void StandIn(const std::string& script, int status = 0) {
        m_root.write("exe/" + script, RecordingScript(status));
        fs::permissions(m_root / ("exe/" + script), fs::perms::owner_all);
    }
    std::string Args() { return m_root.read("exe/args.txt"); }
    bool Exists(const std::string& rel) { return fs::exists(m_root / rel); }
    std::string LastMessage() { return m_dialogs.messages().empty() ? "" : m_dialogs.messages().back(); }

    testsupport::TempRoot m_root{true};
    platform::ScriptedDialogs m_dialogs;
    testsupport::WorkingFolder m_workingFolder;  // each run moves into the root
};

TEST_F(LaunchTest, RunEstimateOnlyBetweenOneAndThreeThousandSeconds) {
    const std::pair<const char*, int> cases[] = {{"0.8", 0},  {"1", 0},          {"2.46", 25},
                                                 {"3000", 0}, {"2999.9", 29999}, {"", 0}};
    for (const auto& [text, want] : cases) EXPECT_EQ(RunEstimate(text), want) << text;
}

TEST_F(LaunchTest, CommandLinesAndTheGroundCache) {
    struct Case {
        const char* name;
        int engine;
        int batch, optVars;
        int ground;         // GndType
        double sig;         // S/m
        const char* cache;  // an out/ file present before the run, or ""
        std::string args;   // what the engine script got
        bool gridLine;      // exe/som2d.tmp written
    };
    const Case cases[] = {
        {"interactive", 1, 0, 0, -1, 0, "", "gen\nNec2d512\nNOW\n", false},
        {"wait in a terminal", -1, 0, 0, -1, 0, "", "gen\nNec2d512\n", false},
        {"batch runs never wait", -1, -1, 0, -1, 0, "", "gen\nNec2d512\nNOW\n", false},
        {"optimizer runs never wait", -1, 0, 2, -1, 0, "", "gen\nNec2d512\nNOW\n", false},
        {"Quorvex classes", 2, 0, 0, -1, 0, "", "gen\nQuorvex1k5\nNOW\n", false},
        {"Sommerfeld ground computed", 1, 0, 0, 2, 0.005, "", "som\nNec2d512\nNOW\n", true},
        {"Sommerfeld ground from the cache", 1, 0, 0, 2, 0.005, "out/1353600.gnd", "gen\nNec2d512\nNOW\n",
         false},
        {"negative conductivity", 1, 0, 0, 2, -0.005, "out/13-53600.gnd", "gen\nNec2d512\nNOW\n", false},
        {"Quorvex never uses the cache", 2, 0, 0, 2, 0.005, "", "gen\nQuorvex1k5\nNOW\n", false},
    };
    StandIn("ZemioNec");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* f : {"exe/args.txt", "exe/som2d.tmp", "exe/som2d.nec", "out/1353600.gnd"})
            fs::remove(m_root / f);
        EngineNo = c.engine;
        BatchMode = c.batch;
        OptNVar = c.optVars;
        GndType = c.ground;
        Epsr = 13;
        Sig = c.sig;
        Freq = 3.6;
        WirCap = 0;
        if (*c.cache) m_root.write(c.cache, "grid");
        EXPECT_EQ(StartNec("dipole.inp", "dipole.out"), -1);
        EXPECT_EQ(Args(), c.args);
        EXPECT_EQ(m_root.read("exe/nec2d.tmp"), "../out/dipole.inp\r\n../out/dipole.out\r\n");
        EXPECT_EQ(Exists("exe/som2d.tmp"), c.gridLine);
        if (c.gridLine) {
            EXPECT_EQ(m_root.read("exe/som2d.tmp"), "13,0.005,3.6,0\r\n");
        }
        if (*c.cache) {
            EXPECT_EQ(m_root.read("exe/som2d.nec"), "grid");
        }
        EXPECT_FALSE(Exists("out/1353600.gnd") && !*c.cache) << "a run that left no grid is not cached";
        EXPECT_TRUE(m_dialogs.messages().empty());
        if (*c.cache) fs::remove(m_root / c.cache);
    }
}

// The checks of the deck against ground, pattern request, frequency and
// engine, each answered with Cancel where it offers one.
TEST_F(LaunchTest, DeckChecksStopTheRunOnCancel) {
    constexpr int kWarning = platform::MbOkCancel + platform::MbExclamation;
    constexpr int kStop = platform::MbOkCancel + platform::MbCritical + platform::MbDefaultButton2;
    constexpr int kInfo = platform::MbOkOnly + platform::MbInformation;
    struct Case {
        const char* name;
        void (*setup)();
        const char* text;  // "" when no check applies
        int buttons;
    };
    const Case cases[] = {
        {"propagation above 30 MHz",
         [] {
             GenMode = 13;
             Freq = 35;
         },
         "Design frequency above 30 MHz,\nfor predictions <= 30 Mhz", kWarning},
        {"propagation without ground",
         [] {
             GenMode = 14;
             Freq = 10;
         },
         "Ground(screen) required for\npropagation predictions", kWarning},
        {"TL end-1 tag above 999",
         [] {
             TlCnt = 1;
             TlTab.Tag1[1] = 1200;
         },
         "Tag-nr > 999 not feasible for end-1 of TL card", kWarning},
        {"Nec4D takes TL tags above 999",
         [] {
             TlCnt = 1;
             TlTab.Tag1[1] = 1200;
             EngineNo = 3;
         },
         "", 0},
        {"wire end 1 at 0.1 mm without GE",
         [] {
             GndType = 0;
             WireTab.Z1[1] = 0.0001;
         },
         "Ground specified, but not set in GE card.", kWarning},
        {"only end 2 at 0.1 mm is not low",
         [] {
             GndType = 0;
             WireTab.Z2[1] = 0.0001;
         },
         "", 0},
        {"wire on the ground with GE -1",
         [] {
             GndType = 0;
             WireTab.Z2[1] = 0;
             GeFlag = -1;
         },
         "Wire at zero height not 'connected' to Ground(plane), use 'GE 1'", kInfo},
        {"screen in RP only",
         [] {
             GndType = 0;
             PatKind = 4;
         },
         "Gnd-screen set in RP, but not in GN/GD card.", kWarning},
        {"screen in GN only",
         [] {
             GndType = 0;
             NRadl = 8;
             PatKind = 0;
         },
         "Gnd-screen specified, but not set in RP card.", kWarning},
        {"screen over a Sommerfeld ground",
         [] {
             GndType = 2;
             NRadl = 8;
             PatKind = 4;
         },
         "Gnd-screen not allowed with 'Real/SomNec' ground.", kStop},
        {"free space, ground in RP", [] { PatKind = 1; }, "No ground specified but set in RP card.",
         kWarning},
        {"free space, ground in GE", [] { GeFlag = 1; }, "No ground specified but set in GE card.", kWarning},
        {"free space with an NGF file", [] { NgfUse = -1; },
         "Note: NGF file set, far-field pattern depends on GE card.", kWarning},
        // nec2c computes a Sommerfeld ground at every frequency: no
        // negative conductivity is asked for in a sweep.
        {"Sommerfeld sweep with positive conductivity",
         [] {
             GndType = 2;
             Sig = 0.005;
             Epsr = 13;
             GenMode = 3;
         },
         "", 0},
    };
    StandIn("ZemioNec");
    std::vector<std::string> checkTexts;
    for (const Case& c : cases)
        if (*c.text) checkTexts.push_back(c.text);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Deck("dipole.nec", "dipole.inp");
        c.setup();
        const bool cancel = c.buttons & platform::MbOkCancel;
        if (cancel) m_dialogs.msgAnswers = {platform::AnsCancel};
        const int result = StartNec("dipole.inp", "dipole.out");
        const std::vector<std::string> shown = m_dialogs.messages();
        if (*c.text) {
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown[0], c.text);
            EXPECT_EQ(m_dialogs.calls[0].buttons, c.buttons);
        } else {
            for (const std::string& text : shown)
                EXPECT_EQ(std::find(checkTexts.begin(), checkTexts.end(), text), checkTexts.end()) << text;
        }
        if (cancel) {
            EXPECT_EQ(result, 0);
            EXPECT_FALSE(Exists("exe/nec2d.tmp")) << "nothing is written";
            EXPECT_FALSE(Exists("exe/args.txt")) << "no engine starts";
            EXPECT_TRUE(testsupport::FolderNames(m_root / "out").empty()) << "the working deck stays";
        } else if (std::abs(EngineNo) <= 2) {
            EXPECT_EQ(result, -1);
            EXPECT_TRUE(Exists("exe/args.txt"));
        }
        m_dialogs.calls.clear();
        fs::remove(m_root / "exe/args.txt");
        fs::remove(m_root / "exe/nec2d.tmp");
    }
}

TEST_F(LaunchTest, InBatchModeTheChecksGoToTheBatchGrid) {
    std::vector<std::string> grid;
    SetBatchMessageSink([&grid](const std::string& text) { grid.push_back(text); });
    BatchMode = -1;
    StandIn("ZemioNec");
    GndType = 0;
    WireTab.Z1[1] = 0;  // a ground without GE
    GenMode = 13;
    Freq = 35;  // propagation above 30 MHz: always a box
    EXPECT_EQ(StartNec("dipole.inp", "dipole.out"), -1);
    EXPECT_EQ(grid, std::vector<std::string>{"Ground specified, but not set in GE card."});
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_EQ(m_dialogs.messages()[0], "Design frequency above 30 MHz,\nfor predictions <= 30 Mhz");
    EXPECT_EQ(Args(), "gen\nNec2d512\nNOW\n");
}

TEST_F(LaunchTest, EnginesThatAreNotInstalledRunNothing) {
    struct Case {
        const char* name;
        int engine;
        std::string says;
    };
    const Case cases[] = {
        {"Nec4D", 3, "The Nec4D engine is not installed (exe/Nec4D.exe is missing); no engine ran."},
        {"Nec4D through its script", -3,
         "No engine ran:\nthe Nec4D engine is not installed or could not be started."},
        {"Nec32", 4, "The Nec32 engine is not installed (no NecWinplus folder is set); no engine ran."},
        {"no valid engine", 7, "No engine is selected (setting ENGINE= 7); no engine ran."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_root.write("out/dipole.out", "an old listing");
        EngineNo = c.engine;
        WirCap = 0;
        EXPECT_EQ(StartNec("dipole.inp", "dipole.out"), 0);
        EXPECT_EQ(LastMessage(), c.says);
        EXPECT_EQ(m_root.read("out/dipole.out"), "an old listing") << "no engine ran that could replace it";
    }
}

TEST_F(LaunchTest, Nec32ListingIsCopiedFromItsOwnFile) {
    Nec32Dir = RootDir + "nwp/";
    // A stand-in for Nec32: started in exe/ on the deck, writes out/<model>.nou.
    m_root.write("nwp/bin/nec32.exe",
                 "#!/bin/sh\nprintf '%s\\n' \"$@\" > args.txt\nprintf 'listing\\r\\n' > ../out/dipole.nou\n");
    fs::permissions(m_root / "nwp/bin/nec32.exe", fs::perms::owner_all);
    m_root.write("nwp/bin/nec2d.par", "par");
    EngineNo = 4;
    EXPECT_EQ(StartNec("dipole.inp", "dipole.out"), -1);
    EXPECT_EQ(Args(), "../out/dipole.inp\n-autodma\n");
    EXPECT_EQ(m_root.read("out/dipole.out"), "listing\r\n");
    EXPECT_EQ(m_root.read("exe/nec2d.par"), "par");
}

// Whole runs through the built adapter and nec2c.
class EngineRunTest : public LaunchTest {
protected:
    void SetUp() override {
        LaunchTest::SetUp();
        REQUIRE_TOOL("nec2c");
    }
};

TEST_F(EngineRunTest, DeckRunsOnNec2c) {
    Deck("dipole.nec", "dipole.inp");
    m_root.write("out/dipole.out", "an old listing");
    m_root.write("out/dipole.out.part", "half a listing a killed adapter left");
    EXPECT_EQ(StartNec("dipole.inp", "dipole.out"), -1);
    EXPECT_TRUE(m_dialogs.messages().empty());
    EXPECT_FALSE(Exists("out/dipole.out.part"));
    EXPECT_EQ(EngineExe, "Nec2d512");
    EXPECT_EQ(WirCap, 512);
    const std::string listing = m_root.read("out/dipole.out");
    EXPECT_NE(listing.find("\r\n" + std::string(36, ' ') + "FREQUENCY= 1.4600E+02 MHZ\r\n"),
              std::string::npos);
    EXPECT_NE(listing.find("- - - ANTENNA INPUT PARAMETERS - - -"), std::string::npos);
    EXPECT_NE(listing.find(" RUN TIME ="), std::string::npos);
    EXPECT_TRUE(listing.ends_with("\r\n"));
}

TEST_F(EngineRunTest, ShellCharactersInTheModelNameAndAnotherModelsListing) {
    // The short working name of this model is another model's name.
    ModelName = "it's a \"$HOME\"; & `x`";
    const std::string shortName = ShortName(ModelName);
    ASSERT_EQ(shortName, "it's_a_\"");
    Deck("dipole.nec", shortName + ".inp");
    m_root.write("out/" + shortName + ".out", "the listing of model " + shortName);
    EXPECT_EQ(StartNec(shortName + ".inp", shortName + ".out"), -1);
    EXPECT_TRUE(m_dialogs.messages().empty());
    EXPECT_EQ(m_root.read("out/" + shortName + ".out"), "the listing of model " + shortName);
    EXPECT_NE(m_root.read("out/" + ModelName + ".out").find("FREQUENCY="), std::string::npos);
    EXPECT_EQ(m_root.read("exe/nec2d.tmp"),
              "../out/" + shortName + ".inp\r\n../out/" + ModelName + ".out\r\n");
}

TEST_F(EngineRunTest, SommerfeldGroundIsComputedOnceThenTakenFromTheCache) {
    Deck("gn2.nec", "dipole.inp");
    GndType = 2;
    Epsr = 13;
    Sig = 0.005;
    Freq = 3.6;
    ASSERT_EQ(StartNec("dipole.inp", "dipole.out"), -1);
    EXPECT_EQ(m_root.read("exe/som2d.tmp"), "13,0.005,3.6,0\r\n");
    ASSERT_TRUE(Exists("out/1353600.gnd"));
    const std::string grid = m_root.read("out/1353600.gnd");
    EXPECT_EQ(grid, m_root.read("exe/som2d.nec"));
    // The second run takes the grid from the cache and computes none.
    fs::remove(m_root / "exe/som2d.tmp");
    m_root.write("exe/som2d.nec", "a grid of another ground");
    WirCap = 0;
    ASSERT_EQ(StartNec("dipole.inp", "dipole.out"), -1);
    EXPECT_FALSE(Exists("exe/som2d.tmp"));
    EXPECT_EQ(m_root.read("exe/som2d.nec"), grid);
    EXPECT_NE(m_root.read("out/dipole.out").find("FREQUENCY="), std::string::npos);
}

// nec2c missing, the deck gone, the run refused before anything starts,
// or an engine that ends at once printing nothing: the message says why
// once, and the listing of the last run stays byte for byte, so that the
// reason never comes back from it; the adapter's word for it is not left
// behind.
TEST_F(EngineRunTest, ARunThatRanNoEngineKeepsTheLastListing) {
    const std::string silent = (m_root / "silent-nec2c").string();
    m_root.write("silent-nec2c", "#!/bin/sh\nexit 1\n");
    fs::permissions(silent, fs::perms::owner_all);
    const std::string printedNothing =
        "No listing was made:\n" + silent +
        " printed no listing; it stopped with exit status 1.\nThe listing of the "
        "last run stays as it was: " +
        (m_root / "out/dipole.out").string();
    struct Case {
        const char* name;
        bool noPath;        // nec2c is not on PATH
        const char* nec2c;  // ZEMIO_NEC2C, or unset
        bool deck;
        const char* says;
        int segs = 11;  // of the model's wire
    };
    const Case cases[] = {
        {"nec2c missing from PATH", true, nullptr, true,
         "No engine ran:\nthe engine program nec2c could not be started (No such file or directory); "
         "install the Debian package nec2c, or set ZEMIO_NEC2C to its path"},
        {"ZEMIO_NEC2C names no program", false, "/nonexistent/nec2c", true,
         "No engine ran:\nthe engine program /nonexistent/nec2c could not be started (No such file or "
         "directory); install the Debian package nec2c, or set ZEMIO_NEC2C to its path"},
        {"the deck gone", false, nullptr, false, "No engine ran:\ncannot read the deck "},
        {"refused before it starts", false, nullptr, true, "The model has 30000 segments", 30000},
        {"an engine that prints nothing", false, silent.c_str(), true, printedNothing.c_str()},
    };
    fs::create_directories(m_root / "empty");
    const std::string old = "an old listing\r\n ERROR: an old engine's message\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnvVar path("PATH", c.noPath ? (m_root / "empty").c_str() : std::getenv("PATH"));
        EnvVar nec2c("ZEMIO_NEC2C", c.nec2c);
        m_dialogs.calls.clear();
        fs::remove(m_root / "out/dipole.inp");
        if (c.deck) Deck("dipole.nec", "dipole.inp");
        m_root.write("out/dipole.out", old);
        const bool starts = c.segs <= kLargestEngineSize;
        if (starts) m_root.write("exe/nec2d.err", "an earlier run's word");
        WirCap = 0;
        WireTab.Segs[1] = c.segs;
        EXPECT_EQ(StartNec("dipole.inp", "dipole.out"), 0);
        ASSERT_EQ(m_dialogs.messages().size(), 1u) << LastMessage();
        EXPECT_TRUE(LastMessage().starts_with(c.says)) << LastMessage();
        if (c.nec2c == silent.c_str()) {
            EXPECT_EQ(LastMessage(), c.says) << "said whole, once";
        }
        EXPECT_EQ(m_root.read("out/dipole.out"), old);
        EXPECT_FALSE(Exists("out/dipole.out.part"));
        EXPECT_FALSE(Exists("exe/nec2d.err"));
    }
}

// A status window that acts once the engine runs: by default its Abort is
// pressed.
class AbortingStatus : public StatusView {
public:
    explicit AbortingStatus(
        fs::path engineUp, std::function<void()> act = [] { AbortRun = -1; })
        : m_engineUp(std::move(engineUp)), m_act(std::move(act)) {}
    void ClearBar() override {}
    void DrawBar(double) override {
        ++draws;
        if (fs::exists(m_engineUp)) m_act();
    }
    void AddLine(const std::string&) override {}
    void SetMemory(const std::string&) override {}
    int draws = 0;

private:
    fs::path m_engineUp;
    std::function<void()> m_act;
};

// The process is gone or a zombie that nobody waits for.
bool Gone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const auto close = line.rfind(')');
    return close != std::string::npos && line.compare(close + 2, 1, "Z") == 0;
}

// nec2c ended from outside in the middle of a sweep (here by the memory
// killer's SIGKILL once five of its twelve steps are in): nothing is read,
// the message says so once, naming both files, and the listing of the last
// complete run stays byte for byte, with what nec2c printed beside it.
TEST_F(EngineRunTest, ARunEndedFromOutsideKeepsTheLastCompleteListing) {
    m_root.write("nec2c-pid", "#!/bin/sh\necho $$ > \"" + RootDir + "engine.pid\"\nexec nec2c \"$@\"\n");
    fs::permissions(m_root / "nec2c-pid", fs::perms::owner_all);
    EnvVar nec2c("ZEMIO_NEC2C", (m_root / "nec2c-pid").c_str());
    const auto fiveSteps = [this] {
        const std::string part = testsupport::ReadFile((m_root / "out/dipole.out.part").string());
        size_t steps = 0;
        for (size_t at = part.find("FREQUENCY="); at != std::string::npos;
             at = part.find("FREQUENCY=", at + 1))
            ++steps;
        return steps >= 5;
    };
    bool killed = false;
    AbortingStatus status(m_root / "engine.pid", [&] {
        if (killed || !fiveSteps()) return;
        kill(std::stoi(m_root.read("engine.pid")), SIGKILL);
        killed = true;
    });
    SetStatusWindow(&status);
    m_root.write("out/dipole.inp",
                 "CM twelve steps\r\nCE\r\nGW 1 600 0 0 -5 0 0 5 .001\r\nGE 0\r\nEX 0 1 300 0 1 0\r\n"
                 "FR 0 12 0 0 14 0.5\r\nRP 0 1 1 1000 90 0 0 0\r\n");
    WireTab.Segs[1] = 600;
    MainFields.TxtTime.Text = "10";
    const std::string old = "the listing of the last complete run\r\n";
    m_root.write("out/dipole.out", old);
    EXPECT_EQ(StartNec("dipole.inp", "dipole.out"), 0);
    EXPECT_TRUE(killed);
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_EQ(LastMessage(),
              "The engine run was cut off:\n" + (m_root / "nec2c-pid").string() +
                  " was ended by signal 9 (Killed) before it finished.\nThe listing of the last "
                  "complete run stays: " +
                  (m_root / "out/dipole.out").string() + "\nWhat it printed is in " +
                  (m_root / "out/dipole.partial.out").string());
    EXPECT_EQ(m_root.read("out/dipole.out"), old);
    EXPECT_NE(m_root.read("out/dipole.partial.out").find("FREQUENCY="), std::string::npos);
    EXPECT_FALSE(Exists("exe/nec2d.err"));
    EXPECT_FALSE(Exists("out/dipole.out.part"));
}

// Nec4D prompts for its file names in its window: the answers are typed
// there (and given as its input) with Caps Lock off, whatever the user had,
// and the user's Caps Lock comes back however the run ends. The stand-in
// engine reads its input, then shows a window that records its keys.
TEST_F(LaunchTest, PromptingEngineGetsItsAnswersWithCapsLockOff) {
    testsupport::XSession x;
    if (!x.Ready()) return;
    struct Case {
        const char* name;
        const char* options;  // of the stand-in window
        bool runnable;
        bool aborted;  // by the status window's Abort once the engine is up
        int result;    // of StartNec
    };
    const Case cases[] = {
        {"answered", "--enters 2", true, false, -1},
        {"aborted", "", true, true, 0},
        {"not started", "", false, false, 0},
    };
    const fs::path record = m_root / "keys.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(record);
        fs::remove(m_root / "exe/stdin.txt");
        m_dialogs.calls.clear();
        m_root.write("exe/Nec4D600.exe",
                     std::string("#!/bin/sh\nread -r a; read -r b; echo \"$a|$b\" > stdin.txt\n") +
                         "exec '" ZEMIO_KEY_RECORDER "' 'Nec4D engine' '" + record.string() + "' " +
                         c.options + "\n");
        fs::permissions(m_root / "exe/Nec4D600.exe",
                        c.runnable ? fs::perms::owner_all : fs::perms::owner_read);
        BuildEngTab();
        AbortingStatus status(record);
        SetStatusWindow(c.aborted ? &status : nullptr);
        MainFields.TxtTime.Text = "10";
        EngineNo = 3;
        WirCap = 0;
        ASSERT_EQ(SetCapsLock(-1), 0);
        EXPECT_EQ(StartNec("dipole.inp", "dipole.out"), c.result);
        EXPECT_TRUE(platform::x11::CapsLockOn()) << "the user's Caps Lock is on again";
        EXPECT_EQ(SetCapsLock(0), -1);
        if (c.runnable) {
            EXPECT_EQ(m_root.read("exe/stdin.txt"), "../out/dipole.inp|../out/dipole.out\n");
        }
        if (c.result == -1) {
            std::vector<std::string> keys;
            for (const char* answer : {"../out/dipole.inp", "../out/dipole.out"}) {
                for (const char* ch = answer; *ch; ++ch) keys.push_back(std::string(1, *ch));
                keys.push_back("Return");
            }
            EXPECT_EQ(testsupport::RecordedLines(record, keys.size()), keys);
            EXPECT_TRUE(m_dialogs.messages().empty()) << LastMessage();
        }
    }
}

TEST_F(EngineRunTest, AbortEndsTheWholeEngineAndIsReported) {
    // nec2c that takes its time and says who it is.
    m_root.write("slow-nec2c", "#!/bin/sh\necho $$ > \"" + RootDir + "engine.pid\"\nexec sleep 60\n");
    fs::permissions(m_root / "slow-nec2c", fs::perms::owner_all);
    EnvVar nec2c("ZEMIO_NEC2C", (m_root / "slow-nec2c").c_str());
    AbortingStatus status(m_root / "engine.pid");
    SetStatusWindow(&status);
    Deck("dipole.nec", "dipole.inp");
    MainFields.TxtTime.Text = "10";
    m_root.write("out/dipole.out", "an old listing");
    EXPECT_EQ(StartNec("dipole.inp", "dipole.out"), 0);
    EXPECT_GT(status.draws, 0);
    EXPECT_EQ(LastMessage(), "The engine run was aborted; no results are read.");
    EXPECT_EQ(m_root.read("out/dipole.out"), "an old listing") << "aborted before its first line";
    EXPECT_EQ(RunEst, 0);
    const pid_t engine = std::stoi(m_root.read("engine.pid"));
    for (int i = 0; i < 3000 && !Gone(engine); ++i) Delay(20);
    EXPECT_TRUE(Gone(engine)) << "nec2c outlived the abort";
}

// The program asked to end during a run (SIGTERM, or its main window
// closed) ends nec2c, busy with a large deck, and asks nothing more; no
// listing is left.
TEST_F(EngineRunTest, EndingTheProgramEndsTheRun) {
    platform::CatchTermination();
    m_root.write("nec2c-pid", "#!/bin/sh\necho $$ > \"" + RootDir + "engine.pid\"\nexec nec2c \"$@\"\n");
    fs::permissions(m_root / "nec2c-pid", fs::perms::owner_all);
    EnvVar nec2c("ZEMIO_NEC2C", (m_root / "nec2c-pid").c_str());
    m_root.write(
        "out/busy.inp",
        "CE\r\nGW 1 3000 0 0 0 0 0 500 .001\r\nGE 0\r\nEX 0 1 1500 0 1 0\r\nFR 0 1 0 0 14 0\r\nXQ\r\n");
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"termination request", [] { raise(SIGTERM); }},
        {"main window closed", [] { ActWin = -1; }},
    };
    for (const auto& [name, act] : cases) {
        SCOPED_TRACE(name);
        fs::remove(m_root / "engine.pid");
        AbortingStatus status(m_root / "engine.pid", act);
        SetStatusWindow(&status);
        MainFields.TxtTime.Text = "100";
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(StartNec("busy.inp", "busy.out"), 0);
        // nec2c alone would take minutes.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        EXPECT_TRUE(m_dialogs.messages().empty()) << LastMessage();
        EXPECT_FALSE(Exists("out/busy.out"));
        const pid_t engine = std::stoi(m_root.read("engine.pid"));
        for (int i = 0; i < 3000 && !Gone(engine); ++i) Delay(20);
        EXPECT_TRUE(Gone(engine)) << "nec2c outlived the program's end";
        platform::ClearTerminationRequest();
        ActWin = 0;
    }
}

// A model beyond the largest engine size is refused before anything
// starts, with its whole segment count; nec2c never sees it. Nec4D sized by
// hand takes any size.
TEST_F(EngineRunTest, ModelsBeyondTheLargestEngineSizeAreRefused) {
    m_root.write("nec2c-pid", "#!/bin/sh\necho $$ > \"" + RootDir + "engine.pid\"\nexec nec2c \"$@\"\n");
    fs::permissions(m_root / "nec2c-pid", fs::perms::owner_all);
    EnvVar nec2c("ZEMIO_NEC2C", (m_root / "nec2c-pid").c_str());
    struct Case {
        const char* name;
        int engine, minSegs;
        std::vector<int> wires;  // segments of each wire
        int patchSide;           // one SM patch of side x side cells, or none
        const char* refused;     // the count the refusal names, or nullptr
    };
    const Case cases[] = {
        {"one wire of 30000", 1, 512, {30000}, 0, "30000"},
        {"Quorvex", 2, 512, {30000}, 0, "30000"},
        {"Nec4D with size classes", 3, 512, {30000}, 0, "30000"},
        {"beyond 16 bits, never clamped", 1, 512, {99999999, 99999999}, 0, "199999998"},
        {"two wires and a patch", 1, 512, {5000, 5000}, 40, "11600"},
        {"Nec4D sized by hand takes any size", 3, -800, {30000}, 0, nullptr},
        {"exactly the largest size", 1, 512, {10999, 1}, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        m_dialogs.calls.clear();
        fs::remove(m_root / "engine.pid");
        EngineNo = c.engine;
        MinSegs = c.minSegs;
        WirCnt = static_cast<int>(c.wires.size());
        for (int r = 1; r <= WirCnt; ++r) WireTab.Segs[r] = c.wires[r - 1];
        PatCnt = c.patchSide > 0 ? 1 : 0;
        PatchTab.Nx[1] = PatchTab.Ny[1] = c.patchSide;
        Deck("dipole.nec", "dipole.inp");
        // A stand-in engine script sees whether anything would start.
        StandIn("ZemioNec");
        const int ran = StartNec("dipole.inp", "dipole.out");
        if (c.refused) {
            EXPECT_EQ(ran, 0);
            EXPECT_EQ(LastMessage(), "The model has " + std::string(c.refused) +
                                         " segments, more than the largest engine size of 11000 "
                                         "segments.\nNo engine ran.");
            EXPECT_FALSE(Exists("exe/args.txt")) << "the engine script was started";
        } else {
            EXPECT_EQ(LastMessage().find("largest engine size"), std::string::npos) << LastMessage();
        }
        fs::remove(m_root / "exe/args.txt");
    }
    EXPECT_FALSE(Exists("engine.pid"));
}

TEST_F(EngineRunTest, EverySizeClassEntryRunsTheAdapter) {
    Deck("dipole.nec", "dipole.inp");
    m_root.write("exe/nec2d.tmp", "../out/dipole.inp\r\n../out/dipole.out\r\n");
    for (const char* entry : {"exe/Nec2d960.exe", "exe/Quorvex3k0.exe"}) {
        SCOPED_TRACE(entry);
        fs::remove(m_root / "out/dipole.out");
        std::string error;
        const int pid = platform::StartProcess({{(m_root / entry).string()}, "", ""}, error);
        ASSERT_NE(pid, 0) << error;
        while (!platform::WaitProcessFor(pid, 1000)) {
        }
        EXPECT_EQ(platform::ExitCode(pid), 0);
        EXPECT_NE(m_root.read("out/dipole.out").find("FREQUENCY="), std::string::npos);
    }
}

}  // namespace
