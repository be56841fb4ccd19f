#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "model/Symbols.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "run/GenStrings.h"
#include "shell/IniHooks.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Colours.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "support/TestRoot.h"

namespace fs = std::filesystem;

namespace {

// Starts the program's settings on the shipped root with the lines added.
void StartWith(const testsupport::TempRoot& root, const std::vector<std::string>& lines) {
    const fs::path oldDir = fs::current_path();
    ResetCells();
    RootDir = root.path().string() + "/";
    std::string text = root.read("exe/Zemio.ini");
    for (const std::string& line : lines) text += line + "\r\n";
    root.write("exe/Zemio.ini", text);
    InstallIniHooks();
    EXPECT_TRUE(IniFile(-1));
    SetIniHooks({});
    fs::current_path(oldDir);
}

TEST(IniHooks, ShippedRootReadsEveryTableWithoutAMessage) {
    testsupport::TempRoot root(true);
    platform::ScriptedDialogs dialogs;
    StartWith(root, {"MXEX= 40", "MXSY= 20"});
    EXPECT_TRUE(dialogs.messages().empty());
    // The model takes the capacities of the settings.
    EXPECT_EQ(MaxSources, 40);
    EXPECT_EQ(static_cast<int>(SrcTab.Tag.size()), 41);
    EXPECT_EQ(MaxSymbols, 20);
    // The predefined symbols, comments cut, none of them a literal.
    EXPECT_EQ(SymPre, 11);
    EXPECT_EQ(SymCnt, SymPre);
    EXPECT_DOUBLE_EQ(SymTab.Val[SymFind("c0")], 299.792458);
    EXPECT_NEAR(SymTab.Val[SymFind("AWG12")], 1.0263e-3, 1e-12);
    for (int i = 1; i <= SymPre; ++i) EXPECT_EQ(SymTab.IsLit[i], 0) << SymTab.Name[i];
    EXPECT_EQ(ColMax, 63);
    EXPECT_GT(EngTab[1][1].MaxSegs, 0);
    // "Small Fonts" is drawn in an installed font, so the charts keep it.
    EXPECT_EQ(ChartFont.Name, "Small Fonts");
    EXPECT_EQ(ChartFont.Size, 6.75);
}

// Nonsense in the settings file is said once, at start, in one message
// that names every line; each key keeps its value, and the windows that
// read the lists later find nothing to report.
TEST(IniHooks, NonsenseLinesAreNamedInTheOneStartMessage) {
    testsupport::TempRoot root(true);
    platform::ScriptedDialogs dialogs;
    const std::vector<std::string> bad = {"POWER=1,5\t\t'comment", "GCRP=nan,inf", "ITSFR=7.1,nan,",
                                          "OPT=1,2,3", "LINLOG=0,5"};
    StartWith(root, bad);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const std::string said = dialogs.messages()[0];
    for (const std::string& line : bad) EXPECT_NE(said.find(": " + line + "  ("), std::string::npos) << line;
    EXPECT_EQ(InputPowerW, 100);
    EXPECT_EQ(GCRP, "");
    EXPECT_EQ(ItsFreqs, "7.1,*");  // the field that is a number kept, the other in force (empty)
    EXPECT_EQ(OptFomSet, "");
    EXPECT_EQ(ScaleK, 0.89);
    EXPECT_EQ(ReadGcrp(GCRP).res, "");
    EXPECT_EQ(dialogs.messages().size(), 1u);
}

// A refused line of a list keeps the value in force in the fields it
// refuses (the shipped default, not a 0 or an empty field), and its other
// fields: named at start, written back at exit as the values in force,
// every other line of the file as it was; the next start reads the file
// without a message and with the same values. An integer setting refuses a
// fraction and keeps its value.
TEST(IniHooks, ARefusedListLineKeepsItsGoodFieldsAndTheValuesInForce) {
    testsupport::TempRoot root(true);
    platform::ScriptedDialogs dialogs;
    const std::string shipped = root.read("exe/Zemio.ini");
    struct Line {
        std::string shipped, bad, rewritten;
    };
    const std::string opga = "OPGA=10,2,20,100,0,1.25,0,2,1,2,0.5,70,1,2.0,";
    const Line lines[] = {
        {"MAT1=0.6,0.6,0.6,0.4,0.8,0.2,10.0", "MAT1=0.6,0.6,x,0.4,0.8,0.2,10.0",
         "MAT1=0.6,0.6,0.6,0.4,0.8,0.2,10.0"},
        {opga + "4", opga + "nan", opga + "4"},
        {"POWER= 100", "POWER=1.5", "POWER= 100"},
        {"COL2= 16711680, 8421376,", "COL2= 16711680, 1e999,", "COL2= 16711680, 8421376,"},
    };
    std::string text = shipped;
    for (const Line& l : lines) {
        const std::size_t at = text.find(l.shipped + (l.shipped.starts_with("COL") ? " " : "\t"));
        ASSERT_NE(at, std::string::npos) << l.shipped;
        text.replace(at, l.shipped.size(), l.bad);
    }
    root.write("exe/Zemio.ini", text);
    const fs::path oldDir = fs::current_path();
    ResetCells();
    RootDir = root.path().string() + "/";
    InstallIniHooks();
    ASSERT_TRUE(IniFile(-1));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    for (const Line& l : lines) EXPECT_NE(dialogs.messages()[0].find(l.bad), std::string::npos) << l.bad;
    EXPECT_NE(dialogs.messages()[0].find("(not a whole number)"), std::string::npos);
    EXPECT_EQ(MatTab[1], (std::array<float, 7>{0.6f, 0.6f, 0.6f, 0.4f, 0.8f, 0.2f, 10}));
    EXPECT_EQ(OptGaSet, "10,2,20,100,0,1.25,0,2,1,2,0.5,70,1,2.0,4");
    EXPECT_EQ(InputPowerW, 100);
    EXPECT_EQ(WinCol[8], 16711680);
    EXPECT_EQ(WinCol[9], 8421376);
    EXPECT_EQ(WinCol[10], 16639);
    ASSERT_TRUE(IniFile(0));

    // The file as shipped, the refused lines written as the values in force.
    std::string want = shipped;
    for (const Line& l : lines) want.replace(want.find(l.shipped), l.shipped.size(), l.rewritten);
    want.insert(want.find("NECDIR=") + 7, RootDir);
    EXPECT_EQ(root.read("exe/Zemio.ini"), want);
    dialogs.calls.clear();
    const auto material = MatTab;
    ResetCells();
    RootDir = root.path().string() + "/";
    ASSERT_TRUE(IniFile(-1));
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{});
    EXPECT_EQ(MatTab, material);
    EXPECT_EQ(OptGaSet, "10,2,20,100,0,1.25,0,2,1,2,0.5,70,1,2.0,4");
    SetIniHooks({});
    fs::current_path(oldDir);
}

}  // namespace

namespace {

// The rewrite at exit with the program's own list check: a folder that the
// file cannot keep and a sweep field that is no number, handed to the
// writer past the menus and the dialog, are named in one box; the folder's
// line stays as it was, the list keeps its good fields and takes the
// refused one from the line as it was. The next start reads it all without
// a word.
TEST(IniHooks, TheRewriteKeepsOutWhatWouldNotReadBack) {
    testsupport::TempRoot root(true);
    platform::ScriptedDialogs dialogs;
    const fs::path oldDir = fs::current_path();
    std::string text = root.read("exe/Zemio.ini");
    const std::string gcfr = "GCFR=14,14.4,.1,90,0,0,0,0,0";
    text.replace(text.find("GCFR="), 5, gcfr);
    text.replace(text.find("GPLDIR="), 7, "GPLDIR=/usr/gp/");
    root.write("exe/Zemio.ini", text);
    ResetCells();
    RootDir = root.path().string() + "/";
    InstallIniHooks();
    ASSERT_TRUE(IniFile(-1));
    ASSERT_TRUE(dialogs.messages().empty());
    GplDir = "~/it's gp/";
    GCFR = "14,15,NAN,90,0,0,0,0,0";
    ASSERT_TRUE(IniFile(0));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const std::string said = dialogs.messages()[0];
    EXPECT_NE(said.find("GPLDIR=~/it's gp/  (' starts a comment in the settings file"), std::string::npos)
        << said;
    EXPECT_NE(said.find("GCFR=14,15,NAN,90,0,0,0,0,0  (field 3 is not a number"), std::string::npos) << said;
    const std::string written = root.read("exe/Zemio.ini");
    EXPECT_NE(written.find("\r\nGPLDIR=/usr/gp/\t"), std::string::npos);
    EXPECT_NE(written.find("\r\nGCFR=14,15,.1,90,0,0,0,0,0\t"), std::string::npos);

    dialogs.calls.clear();
    ResetCells();
    RootDir = root.path().string() + "/";
    ASSERT_TRUE(IniFile(-1));
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(GplDir, "/usr/gp/");
    EXPECT_EQ(GCFR, "14,15,.1,90,0,0,0,0,0");
    SetIniHooks({});
    fs::current_path(oldDir);
}

}  // namespace
