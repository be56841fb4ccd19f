#include <gtest/gtest.h>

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
    EXPECT_EQ(ItsFreqs, "");
    EXPECT_EQ(OptFomSet, "");
    EXPECT_EQ(ScaleK, 0.89);
    EXPECT_EQ(ReadGcrp(GCRP).res, "");
    EXPECT_EQ(dialogs.messages().size(), 1u);
}

}  // namespace
