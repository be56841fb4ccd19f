#include <gtest/gtest.h>

#include <filesystem>

#include "model/Symbols.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "shell/IniHooks.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Colours.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "support/TestRoot.h"

namespace fs = std::filesystem;

namespace {

TEST(IniHooks, ShippedRootReadsEveryTableWithoutAMessage) {
    const fs::path oldDir = fs::current_path();
    testsupport::TempRoot root(true);
    platform::ScriptedDialogs dialogs;
    ResetCells();
    RootDir = root.path().string() + "/";
    root.write("exe/Zemio.ini", root.read("exe/Zemio.ini") + "MXEX= 40\r\nMXSY= 20\r\n");
    InstallIniHooks();
    ASSERT_TRUE(IniFile(-1));
    SetIniHooks({});
    fs::current_path(oldDir);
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

}  // namespace
