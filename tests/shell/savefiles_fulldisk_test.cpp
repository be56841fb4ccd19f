// Every kind of file the program writes for the user, on a really full
// disk: the writer returns a failure after one box that names the file and
// the cause, and the old file stays byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "model/Tables.h"
#include "model/WritNec.h"
#include "platform/core/Dialogs.h"
#include "platform/core/FileNumbers.h"
#include "run/BatchList.h"
#include "shell/lib/Cells.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/TextLines.h"
#include "support/FullDisk.h"
#include "support/TestRoot.h"
#include "views/charts/lib/Touchstone.h"
#include "views/pattern/lib/PlotData.h"

namespace {

namespace fs = std::filesystem;

TEST(SaveFilesFullDisk, EveryWriterKeepsTheOldFileAndSaysWhyOnce) {
    testsupport::TempRoot root(true);
    platform::ScriptedDialogs dialogs;
    RootDir = root.path().string() + "/";
    fs::current_path(root.path());
    ResetModelTables();
    ModelName = "model";
    const std::string plot = RootDir + "plot/";
    struct Case {
        const char* kind;
        std::string path;
        std::function<bool()> write;
    };
    const std::vector<Case> cases = {
        {"deck (geometry and grid editors)", plot + "deck.nec", [&] { return WritNec(plot + "deck.nec", "a"); }},
        {"deck lines (card editor, Update NEC-file)", plot + "card.nec",
         [&] { return SaveLines(plot + "card.nec", {"CM", "EN"}); }},
        {"Batch.log", plot + "Batch.log",
         [&] {
             BatchList list;
             list.rows.push_back(BatchRow{{"1", "models/", "a.nec", "", ""}});
             return list.Write(plot + "Batch.log");
         }},
        {"Touchstone file", RootDir + SmithExportName(0, "model"), [] { return !ExportSmith(0).empty(); }},
        {"GAM file", plot + "model.gam", [] { return !ExportSmith(kSmithGamForm).empty(); }},
        {"plot file", kPlotFile, [] { return WritePlotFile({"1 2", "3 4"}); }},
        {"capture picture", plot + "shot.bmp", [&] { return SaveBytes(plot + "shot.bmp", "BM picture bytes"); }},
        {"log appended to", plot + "Optimizer.log",
         [&] {
             if (OpenF(9, plot + "Optimizer.log", 3) == 0) return false;
             platform::PrintLine(9, std::string(8192, '2'));  // more than the page the log ends in
             return CloseF(9);
         }},
    };
    testsupport::FullDisk disk(root / "plot");
    for (const Case& c : cases) std::ofstream(c.path, std::ios::binary) << "old contents\r\n";
    disk.Fill();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        dialogs.calls.clear();
        EXPECT_FALSE(c.write());
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_TRUE(dialogs.messages()[0].starts_with("Write failed - ")) << dialogs.messages()[0];
        EXPECT_NE(dialogs.messages()[0].find("File  =" + c.path), std::string::npos) << dialogs.messages()[0];
        EXPECT_EQ(testsupport::ReadFile(c.path), "old contents\r\n");
        EXPECT_FALSE(platform::IsOpen(9));
    }
    // No temporary file is left behind.
    const std::string names = disk.Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), ' ') + 1, static_cast<long>(cases.size())) << names;
}

}  // namespace
