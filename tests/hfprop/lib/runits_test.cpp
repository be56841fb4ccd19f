// The propagation run against the stand-in package (tests/hfprop/standin.sh
// as its programs): what each level starts, with which arguments and in
// which folder, what it writes and what it reports; the refusals, the
// colour and plot-settings files, and an optimizer step.
#include "hfprop/lib/RunIts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "hfprop/lib/ItsFixture.h"
#include "hfprop/lib/ItsLinks.h"
#include "shell/lib/Mailbox.h"

namespace {

namespace fs = std::filesystem;
using itstest::Listing;

// The plot program's windows come and go at once, so the point-to-point
// script waits for the program to end.
struct ReadyDesktop : ItsDesktop {
    // Every query is answered with a fixed value, so the scripts never wait on a real display;
    // RunIts reaches this object through SetDesktop.
    bool Activate(int, const std::string&, int) override { return true; }
    // True for either mode: a wait for a window to appear and a wait for one to go are both met at
    // once.
    bool WaitWin(int, int, const std::string&, int) override { return true; }
    // No window is ever found, so a loop that asks whether a plot window is still open ends on its
    // first look.
    bool FindWin(int, const std::string&) override { return false; }
};

// Builds a small ItsHF package in the temporary root, so that a test only has to set the level,
// the plot kind and whatever differs from a normal run.
class RunItsTest : public itstest::ItsTest {
protected:
    void SetUp() override {
        ItsTest::SetUp();
        for (const char* sub : {"areadata", "saved", "run", "database", "bin_win"})
            fs::create_directories(m_root / "ItsHF" / sub);
        // One script stands in for all four programs; the name it was started under is the first
        // field of each log line, which is how Calls() tells them apart.
        for (const char* program : {"voacapW", "icepacW", "rec533W", "pointwin.exe"})
            fs::copy_file(fs::path(ZEMIO_SOURCE_DIR) / "tests/hfprop/standin.sh",
                          m_root / "ItsHF/bin_win" / program);
        // The text "theirs" marks the package's own colour files, so a test can tell an original
        // from a backup or a replacement by content.
        m_root.write("ItsHF/database/colors.con", "theirs\r\n");
        m_root.write("ItsHF/database/colors.gph", "theirs\r\n");
        m_root.write("ItsHF/antennas/Zemio/dipole.n13", "antenna\r\n");
        GenMode = 13;
        GridXYZ[2] = 0;  // the antenna file above stands
        ItsSet = "S,4,8,3,13,1,120,100,500,2008,M,3,2,0";
        ItsXmt = " 52.37N     4.90E,AMSTERDAM,*,<Current>,45";
        ItsRcv = " 40.71N    74.01W,NEW YORK,receive/,swwhip.voa,290";
        // The calls log records each program's working folder, and the tests expect "~" there, so
        // the run has to start from the root.
        fs::current_path(m_root.path());
    }
    // The working folder belongs to the whole process; it is moved out of the temporary root while
    // the fixture's members still exist, so the next test does not inherit it.
    void TearDown() override { fs::current_path(fs::temp_directory_path()); }
    // The stand-in's calls: "name|arguments|folder" with the root as "~".
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        std::istringstream in(Read("ItsHF/calls.log"));
        for (std::string line; std::getline(in, line);) {
            // Replaces every occurrence, as the root can stand in both the arguments and the
            // folder: with root /tmp/r, "voacapW|/tmp/r/ItsHF area|/tmp/r" becomes
            // "voacapW|~/ItsHF area|~". The loop ends because "~" does not contain the root.
            for (std::size_t at; (at = line.find(m_root.path().string())) != std::string::npos;)
                line.replace(at, m_root.path().string().size(), "~");
            calls.push_back(line);
        }
        return calls;
    }
    bool Exists(const std::string& rel) const { return fs::exists(m_root / rel); }
};

// Table-driven: each case sets one level and one settings string, then compares the programs
// started and the messages exactly and in order. The files are only checked for being there. All
// cases share one root, so files made by one case are still present in the next.
TEST_F(RunItsTest, EachLevelOfEachKindStartsWhatItShouldAndReportsWhatItMade) {
    struct Case {
        const char* name;
        int patOpt, level;
        const char* its;
        std::vector<std::string> calls;
        std::vector<std::string> messages;
        std::vector<std::string> files;
    };
    const std::string area = "ItsHF area-coverage ", point = "ItsHF point-to-point ";
    const Case cases[] = {
        {"area 0",
         0,
         0,
         "S,4,8,3,13,1,120,100,500,2008,M",
         {},
         {area + "antenna file '" + RootDir + "ItsHF/antennas/Zemio/dipole.n13' generated."},
         {}},
        {"area 1",
         0,
         1,
         "S,4,8,3,13,1,120,100,500,2008,M",
         {},
         {area + "input file '" + RootDir + "ItsHF/areadata/Zemio/dipole.voa' created."},
         {"ItsHF/areadata/Zemio/dipole.voa", "ItsHF/areadata/default/Zemio.voa"}},
        {"area 2",
         0,
         2,
         "S,4,8,3,13,1,120,100,500,2008,M",
         {"voacapW|~/ItsHF area calculate Zemio/dipole.voa|~"},
         {area + "plot file '" + RootDir + "ItsHF/areadata/Zemio/dipole.vg1' created."},
         {"ItsHF/areadata/Zemio/dipole.vg1"}},
        {"area 3, one map",
         0,
         3,
         "S,4,8,3,13,1,120,100,500,2008,M",
         {"voacapW|~/ItsHF area screen Zemio/dipole.voa|~"},
         {},
         {}},
        {"point 1",
         1,
         1,
         "S,0,8,3,13,1,120,100,500,2008,T",
         {},
         {point + "input file '" + RootDir + "ItsHF/saved/Zemio/dipole.voa' created."},
         {"ItsHF/saved/Zemio/dipole.voa", "ItsHF/run/voacapT.dat"}},
        {"point 2",
         1,
         2,
         "S,0,8,3,13,1,120,100,500,2008,T",
         {"voacapW|~/ItsHF voacapT.dat voacapT.out|~"},
         {"Use 'New Plot' on plot-window to select frequency/time",
          point + "data file '" + RootDir + "ItsHF/run/voacapT.dat' created."},
         {"ItsHF/run/voacapT.out", "ItsHF/run/voacapT.idx"}},
        {"point 3",
         2,
         3,
         "S,0,8,3,13,1,120,100,500,2008,D",
         {"voacapW|~/ItsHF voacapD.dat voacapD.out|~", "pointwin.exe|voacap|~/ItsHF/run"},
         {"Use 'New Plot' on plot-window to select frequency/time"},
         {"ItsHF/run/voacapD.out"}},
        {"graph 3",
         3,
         3,
         "S,0,8,3,13,1,120,100,500,2008,G",
         {"voacapW|~/ItsHF voacapG.dat voacapG.out|~", "pointwin.exe|voacap|~/ItsHF/run"},
         {"Use 'Parameter' on plot-window to select parameter"},
         {"ItsHF/run/voacapG.idx"}},
    };
    ReadyDesktop desktop;
    SetDesktop(&desktop);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must see only its own calls. Removing a log that does not exist is no error,
        // which matters for levels that start no program.
        fs::remove(m_root / "ItsHF/calls.log");
        // The graph case lists this file, so it passes only if the run leaves it in place.
        m_root.write("ItsHF/run/voacapG.idx", "kept: a graph has no index\r\n");
        // Plot kind 0 takes its level from ItsArea, the others from ItsPtop. The level not set
        // keeps its earlier value: in "point 3" ItsArea is still 3 from "area 3", and must have no
        // effect.
        PatOpt = c.patOpt;
        (c.patOpt == 0 ? ItsArea : ItsPtop) = c.level;
        ItsSet = c.its;
        m_dialogs.calls.clear();
        // Step -1 with a blank caption is a run outside the optimizer; the result is -1 when the
        // run went through and 0 when it was refused.
        EXPECT_EQ(RunIts(-1, " "), -1);
        EXPECT_EQ(Calls(), c.calls);
        EXPECT_EQ(m_dialogs.messages(), c.messages);
        for (const std::string& file : c.files) EXPECT_TRUE(Exists(file)) << file;
        // The plot program is started in ItsHF/run, yet the caller's own working folder must come
        // out unchanged.
        EXPECT_EQ(fs::current_path(), m_root.path());
    }
    // The desktop is a local object, so the pointer is cleared before it goes out of scope. The
    // checks above are EXPECTs, so a failed case still gets here.
    SetDesktop(nullptr);
}

TEST_F(RunItsTest, MissingPackageFolderOrProgramStopsWithOneBox) {
    ItsArea = 2;
    PatOpt = 0;
    const std::string dir = ItsDir;
    ItsDir = RootDir + "nowhere/";
    EXPECT_EQ(RunIts(-1, " "), 0);
    // An ASSERT, because the lines below index the first call.
    ASSERT_EQ(m_dialogs.calls.size(), 1u);
    EXPECT_EQ(m_dialogs.calls[0].text, "ItsHF main folder '" + ItsDir +
                                           "' not found: install the ItsHF package there, or choose its "
                                           "folder under Settings > Folders > ItsHF folder.");
    EXPECT_EQ(m_dialogs.calls[0].buttons, platform::MbCritical);

    ItsDir = dir;
    // Only the programs go; the main folder stays, so the run passes the folder check and fails
    // later, at starting voacapW.
    fs::remove_all(m_root / "ItsHF/bin_win");
    // A plot left from before must not be reported as created when the program could not start.
    m_root.write("ItsHF/areadata/Zemio/dipole.vg1", "an older plot");
    m_dialogs.calls.clear();
    EXPECT_EQ(RunIts(-1, " "), 0);
    EXPECT_EQ(m_dialogs.messages(),
              std::vector<std::string>{"ItsHF program voacapW not available: program '" + ItsDir +
                                       "bin_win/voacapW' not found."});
    EXPECT_TRUE(Exists("ItsHF/areadata/Zemio/dipole.voa"));  // the deck is written first
}

TEST_F(RunItsTest, AreaCalculationRemovesTheOldPlotAndReportsOnlyAFileThatIsThere) {
    ItsArea = 2;
    PatOpt = 0;
    m_root.write("ItsHF/areadata/Zemio/dipole.vg1", "an older plot");
    m_root.write("ItsHF/bin_win/voacapW", "#!/bin/sh\nexit 0\n");  // writes nothing
    // Sets the execute permission explicitly, since the replacement script has to be startable.
    fs::permissions(m_root / "ItsHF/bin_win/voacapW", fs::perms::owner_all);
    // Still -1: the result does not tell whether a plot was made, only the message does.
    EXPECT_EQ(RunIts(-1, " "), -1);
    // The replacement program touches no files, so the old plot can only have been removed by
    // RunIts itself.
    EXPECT_FALSE(Exists("ItsHF/areadata/Zemio/dipole.vg1"));
    EXPECT_EQ(
        m_dialogs.messages(),
        std::vector<std::string>{"ItsHF area-coverage calculation ended without writing its plot file."});
}

TEST_F(RunItsTest, PackageFilesAreFilledOnceAndTheFixedPlotSettingsPutBack) {
    fs::create_directories(m_root / "ItsHF/antennas/receive");  // present, though empty: left alone
    ItsPtop = 3;
    PatOpt = 1;
    // The last field is 1 here, where the settings string of SetUp ends in 0.
    ItsSet = "S,0,8,3,13,1,120,100,500,2008,T,3,2,1";  // "Fixed"
    m_root.write("ItsHF/database/voaDist.gph", "theirs\r\n");
    ReadyDesktop desktop;
    SetDesktop(&desktop);
    EXPECT_EQ(RunIts(-1, " "), -1);
    EXPECT_TRUE(fs::is_empty(m_root / "ItsHF/antennas/receive"));
    EXPECT_TRUE(Exists("ItsHF/antennas/transmit/isotrope.voa"));
    // The package's file is saved under the _sav name before the program's own copy from Its/
    // takes its place.
    EXPECT_EQ(Read("ItsHF/database/colors_sav.con"), "theirs\r\n");
    EXPECT_EQ(Read("ItsHF/database/colors.con"), Read("Its/colors.con"));
    EXPECT_EQ(Read("ItsHF/database/colors_sav.gph"), "theirs\r\n");
    // The plot program saw the backup; afterwards the package's own file is back.
    EXPECT_NE(Read("ItsHF/pointwin.seen").find("voaDist_bak.gph"), std::string::npos);
    EXPECT_EQ(Read("ItsHF/database/voaDist.gph"), "theirs\r\n");
    EXPECT_FALSE(Exists("ItsHF/database/voaDist_bak.gph"));
    // A second run leaves the colours the user changed since.
    m_root.write("ItsHF/database/colors.con", "changed\r\n");
    EXPECT_EQ(RunIts(-1, " "), -1);
    EXPECT_EQ(Read("ItsHF/database/colors.con"), "changed\r\n");
    // The backup must still hold the original; saving again on the second run would have
    // overwritten it with "changed".
    EXPECT_EQ(Read("ItsHF/database/colors_sav.con"), "theirs\r\n");
    SetDesktop(nullptr);
}

TEST_F(RunItsTest, OptimizerStepRunsUnderItsStepNameWithoutBoxes) {
    ModelName = "yagi for 20m";
    m_root.write("out/yagi for 20m.out", Listing({14.2}, 32760, [](double, int) { return 1.0; }));
    OptNVar = 1;
    ItsArea = 2;
    ItsPtop = 3;
    // Plot kind 2 and ItsPtop 3 would lead to a point-to-point run; the letter M in the settings
    // has to turn this into an area run, hence the expected PatOpt of 0.
    PatOpt = 2;  // taken from the plot letter
    ItsSet = "S,4,8,3,13,1,120,100,500,2008,M";
    EXPECT_EQ(RunIts(7, "len=5 m"), -1);
    EXPECT_EQ(PatOpt, 0);
    // The message is only evaluated when the check fails, that is when there is at least one box
    // to show.
    EXPECT_TRUE(m_dialogs.calls.empty()) << m_dialogs.messages()[0];
    // Step 7 of model "yagi for 20m" gives the name yagi_f07, with the step padded to two digits;
    // the antenna file and the deck passed to voacapW share it.
    EXPECT_TRUE(Exists("ItsHF/antennas/Zemio/yagi_f07.n13"));
    EXPECT_EQ(Calls(), std::vector<std::string>{"voacapW|~/ItsHF area calculate Zemio/yagi_f07.voa|~"});
    EXPECT_EQ(GridXYZ[3], 1);  // one map while the optimizer runs
}

}  // namespace
