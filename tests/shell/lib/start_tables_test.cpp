/*
 * Checks that program start fills the shared tables and settings from a temporary root folder, and
 * that the clean-up of the out folder stops once few enough files are left. The fixture empties
 * the cells, points RootDir at the temporary root and holds scripted dialogs. A test then installs
 * hooks or changes files under that root, calls IniFile, BuildEngTab or CleanOutFolder, and reads
 * the globals, files and recorded dialogs afterwards. Hooks must be set before IniFile runs, and
 * as they outlive a test, TearDown clears them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Colours.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/Units.h"
#include "support/ProcessState.h"
#include "support/TestRoot.h"

namespace fs = std::filesystem;

namespace {

class StartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCells();
        // The closing slash is needed because paths are made by plain joining, as in RootDir +
        // "data/symbols.txt".
        RootDir = m_root.path().string() + "/";
    }
    void TearDown() override { SetIniHooks({}); }
    void MakeOutFiles(const std::string& ext, int count) {
        for (int i = 0; i < count; ++i) m_root.write("out/f" + std::to_string(i) + ext, "x");
    }
    int OutCount() {
        return static_cast<int>(
            std::distance(fs::directory_iterator(m_root / "out"), fs::directory_iterator()));
    }

    testsupport::TempRoot m_root{true};
    platform::ScriptedDialogs m_dialogs;
    // Members are destroyed in reverse order, so this one goes while the folder of m_root still
    // exists.
    testsupport::WorkingFolder m_workingFolder;  // IniFile moves into the root
};

TEST_F(StartTest, ShippedRootStartsWithoutAMessage) {
    std::string symbols;
    int sized = 0;
    IniHooks hooks;
    hooks.loadSymbols = [&symbols](const std::string& path) {
        symbols = path;
        return 0;
    };
    hooks.sizeTables = [&sized] { ++sized; };
    SetIniHooks(hooks);
    fs::remove(m_root / "out");
    ASSERT_TRUE(IniFile(-1));
    EXPECT_TRUE(m_dialogs.messages().empty());
    EXPECT_EQ(fs::current_path().string() + "/", RootDir);
    EXPECT_TRUE(fs::is_directory(m_root / "out"));
    EXPECT_EQ(IniVersion, 550);
    EXPECT_TRUE(TempDir.ends_with('/'));
    EXPECT_NEAR(DegToRad * 180, 3.14159265358979, 1e-14);
    // Every NEC-2 class is present (they all run nec2c); the NEC-4 engine is not.
    for (int k = 1; k <= 10; ++k) EXPECT_GT(EngTab[1][k].MaxSegs, 0) << k;
    // The sign of MaxSegs carries the state: above 0 the class can run, 0 means no class in this
    // slot, below 0 its program is absent and the size is kept, as in -7500.
    for (int k = 1; k <= 6; ++k) EXPECT_GT(EngTab[2][k].MaxSegs, 0) << k;
    for (int k = 7; k <= 10; ++k) EXPECT_EQ(EngTab[2][k].MaxSegs, 0) << k;
    for (int k = 1; k <= 5; ++k) EXPECT_LT(EngTab[3][k].MaxSegs, 0) << k;
    EXPECT_EQ(EngTab[1][4].Suffix, "1k4");
    EXPECT_EQ(EngTab[1][10].MaxSegs, 11000);
    EXPECT_EQ(EngTab[3][5].MaxSegs, -7500);
    EXPECT_EQ(RingTab[1][6], 10);
    EXPECT_EQ(RingTab[2][3], 20);
    EXPECT_EQ(PatColText[1][3], "E (radial)");
    EXPECT_EQ(NfCompText[4], " tot");
    EXPECT_EQ(ChartFont.Name, "Small Fonts");
    // Wire gauges and the 1-2-5 series come with the program.
    EXPECT_NEAR(AwgTab[13], 0.0010262627, 1e-10);  // gauge 12
    EXPECT_DOUBLE_EQ(StepTab[43], 1e5);
    // Colour scheme 0 starts blue and ends red.
    EXPECT_EQ(ColMax, 63);
    // Red sits in the low byte and blue in the third one, so 255 * 65536 is pure blue and 255 pure
    // red.
    EXPECT_EQ(ColRgb[0], 255 * 65536);
    EXPECT_EQ(ColRgb[63], 255);
    EXPECT_EQ(symbols, RootDir + "data/symbols.txt");
    EXPECT_EQ(sized, 1);
}

// BuildEngTab looks for the programs under RootDir, so no IniFile call is needed first. Class 9
// keeps its 8100, which shows that a missing program changes its own entry and not its
// neighbour's.
TEST_F(StartTest, MissingExecutableNegatesItsClass) {
    fs::remove(m_root / "exe/Nec2d11k.exe");
    fs::remove(m_root / "exe/Quorvex500.exe");
    BuildEngTab();
    EXPECT_EQ(EngTab[1][10].MaxSegs, -11000);
    EXPECT_EQ(EngTab[2][1].MaxSegs, -500);
    EXPECT_EQ(EngTab[1][9].MaxSegs, 8100);
}

TEST_F(StartTest, ChartFontFallsBackToTheAboutWindowsFont) {
    IniHooks hooks;
    hooks.fontExists = [](const std::string& name) { return name != "Small Fonts"; };
    hooks.aboutFont = [] { return FontSpec{"MS Sans Serif", 8.25}; };
    SetIniHooks(hooks);
    ASSERT_TRUE(IniFile(-1));
    EXPECT_EQ(ChartFont.Name, "MS Sans Serif");
    EXPECT_EQ(ChartFont.Size, 8.25);
}

TEST_F(StartTest, SteppedRadiusNeedsTheNecWinplusFolder) {
    struct Case {
        std::string folder;
        int want;
    };
    // SRAD=-1 asks for the option both times; a blank folder still turns it off. The test never
    // creates /opt/nwp/, so naming a folder is enough.
    for (const Case& c : {Case{"  ", 0}, Case{"/opt/nwp/", -1}}) {
        m_root.write("exe/Zemio.ini", "CURVER=550\r\nSRAD=-1\r\nNWPDIR=" + c.folder + "\r\n");
        ASSERT_TRUE(IniFile(-1));
        EXPECT_EQ(SteppedRadius, c.want) << c.folder;
    }
}

TEST_F(StartTest, CleanUpOfferAbove500Files) {
    struct Case {
        int inp, gnd, out, other;
        int answer;  // 0: no question expected
        int left;
        bool gndGone, outGone;
    };
    const Case cases[] = {
        {300, 0, 100, 100, 0, 500, false, false},  // 500: no question
        {300, 0, 100, 101, platform::AnsCancel, 501, false, false},
        {300, 0, 100, 101, platform::AnsOk, 201, false, false},  // the .inp files go, enough
        {50, 100, 450, 0, platform::AnsOk, 450, true, false},    // then the .gnd files
        {10, 10, 500, 5, platform::AnsOk, 5, true, true},        // then the .out files
    };
    // The total is compared with 500 again after each group. In the last case 525 files drop to
    // 515, then 505, then 5, so all three groups go; the .nec files stay.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        fs::remove_all(m_root / "out");
        fs::create_directories(m_root / "out/keep.inp");  // a folder is no file
        MakeOutFiles(".inp", c.inp);
        MakeOutFiles(".gnd", c.gnd);
        MakeOutFiles(".out", c.out);
        MakeOutFiles(".nec", c.other);
        m_dialogs.calls.clear();
        // Queued only where a question is expected, or the unused answer would be taken by a later
        // case.
        if (c.answer) m_dialogs.msgAnswers.push_back(c.answer);
        EXPECT_EQ(CleanOutFolder(), c.left);
        // One more than the files left, as the folder keep.inp is an entry too and must survive
        // although its name matches.
        EXPECT_EQ(OutCount(), c.left + 1);
        ASSERT_EQ(m_dialogs.calls.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(m_dialogs.calls[0].text,
                      "More than 500 (temporary) files found in \nyour Zemio/out folder, perform Clean-up ?");
            EXPECT_EQ(m_dialogs.calls[0].buttons,
                      platform::MbOkCancel + platform::MbQuestion + platform::MbDefaultButton2);
        }
        EXPECT_EQ(fs::exists(m_root / "out/f0.gnd"), c.gnd > 0 && !c.gndGone);
        EXPECT_EQ(fs::exists(m_root / "out/f0.out"), c.out > 0 && !c.outGone);
        EXPECT_EQ(fs::exists(m_root / "out/f0.nec"), c.other > 0);
    }
}

}  // namespace
