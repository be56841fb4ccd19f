// Every kind of file the program writes for the user, on a really full
// disk and marked read-only: the writer returns a failure after one box
// that names the file and the cause, and the old file stays byte for byte.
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

struct Writer {
    const char* kind;
    std::string path;
    std::function<bool()> write;
};

// Every kind of file the program writes for the user, in folder (ending
// in "/"), each beside its old contents.
std::vector<Writer> Writers(const std::string& folder) {
    return {
        {"deck (geometry and grid editors)", folder + "deck.nec",
         [=] { return WritNec(folder + "deck.nec", "a"); }},
        {"deck lines (card editor, Update NEC-file)", folder + "card.nec",
         [=] {
             return SaveLines(folder + "card.nec", {"CM", "EN"});
         }},
        {"Batch.log", folder + "Batch.log",
         [=] {
             BatchList list;
             list.rows.push_back(BatchRow{{"1", "models/", "a.nec", "", ""}});
             return list.Write(folder + "Batch.log");
         }},
        {"Touchstone file", RootDir + SmithExportName(0, "model"), [] { return !ExportSmith(0).empty(); }},
        {"GAM file", folder + "model.gam", [] { return !ExportSmith(kSmithGamForm).empty(); }},
        {"plot file", kPlotFile,
         [] {
             return WritePlotFile({"1 2", "3 4"});
         }},
        {"capture picture", folder + "shot.bmp",
         [=] { return SaveBytes(folder + "shot.bmp", "BM picture bytes"); }},
        {"log appended to", folder + "Optimizer.log",
         [=] {
             if (OpenF(9, folder + "Optimizer.log", 3) == 0) return false;
             platform::PrintLine(9, std::string(8192, '2'));  // more than the page the log ends in
             return CloseF(9);
         }},
    };
}

class SaveFiles : public ::testing::Test {
protected:
    void SetUp() override {
        RootDir = root.path().string() + "/";
        fs::current_path(root.path());
        ResetModelTables();
        ModelName = "model";
        writers = Writers(RootDir + "plot/");
    }
    void WriteOldFiles() {
        for (const Writer& w : writers) std::ofstream(w.path, std::ios::binary) << "old contents\r\n";
    }

    // Each writer fails after one box naming the file and the cause, and
    // leaves the old file; the number it wrote through is closed.
    void ExpectEveryWriterRefused(const std::string& cause) {
        for (const Writer& w : writers) {
            SCOPED_TRACE(w.kind);
            dialogs.calls.clear();
            EXPECT_FALSE(w.write());
            ASSERT_EQ(dialogs.messages().size(), 1u);
            EXPECT_TRUE(dialogs.messages()[0].starts_with("Write failed - " + cause))
                << dialogs.messages()[0];
            EXPECT_NE(dialogs.messages()[0].find("File  =" + w.path), std::string::npos)
                << dialogs.messages()[0];
            EXPECT_EQ(testsupport::ReadFile(w.path), "old contents\r\n");
            EXPECT_FALSE(platform::IsOpen(9));
        }
    }

    testsupport::TempRoot root{true};
    platform::ScriptedDialogs dialogs;
    std::vector<Writer> writers;
};

TEST_F(SaveFiles, OnAFullDiskEveryWriterKeepsTheOldFileAndSaysWhyOnce) {
    testsupport::FullDisk disk(root / "plot");
    WriteOldFiles();
    disk.Fill();
    ExpectEveryWriterRefused("");
    // No temporary file is left behind.
    const std::string names = disk.Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), ' ') + 1, static_cast<long>(writers.size())) << names;
}

// Root could write them: the owner's read-only mark alone refuses.
TEST_F(SaveFiles, EveryWriterRefusesAFileMarkedReadOnly) {
    WriteOldFiles();
    for (const Writer& w : writers) fs::permissions(w.path, fs::perms::owner_read | fs::perms::group_read);
    ExpectEveryWriterRefused("The file is marked read-only\nThe file keeps its former contents.");
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "plot"), fs::directory_iterator()),
              static_cast<long>(writers.size()));
}

}  // namespace
