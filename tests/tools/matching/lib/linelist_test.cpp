// The line list data/Coax.txt: entries, the line choice, and what a broken
// entry or a missing file gives.
#include "tools/matching/lib/LineList.h"

#include <gtest/gtest.h>

#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "support/TestRoot.h"

TEST(LineList, EntriesAndChoices) {
    // The "!" line and the empty line are dropped, while the leading space of " RG8" stays:
    // entries are not trimmed.
    EXPECT_EQ(CoaxEntries({"! comment", "", "RG58 - 50, 0.66", " RG8 - 50, 0.8"}),
              (std::vector<std::string>{"RG58 - 50, 0.66", " RG8 - 50, 0.8"}));
    struct {
        const char* entry;
        const char* z0;
        const char* vf;
        int messages;
    } rows[] = {
        {"RG58 - 50, 0.66", "50", "0.66", 0},
        {"Window line 450 - 450,0.91", "450", "0.91", 0},
        {"RG58 50, 0.66", "*", "*", 2},         // no "-": both fields missing
        {"RG58 - 50 0.66", "50 0.66", "*", 1},  // no comma
    };
    for (const auto& row : rows) {
        // Recreated for each row, so the message count starts from 0.
        platform::ScriptedDialogs dialogs;
        std::string z0, vf;
        LineChoice(row.entry, z0, vf);
        EXPECT_EQ(z0, row.z0) << row.entry;
        EXPECT_EQ(vf, row.vf) << row.entry;
        EXPECT_EQ(static_cast<int>(dialogs.messages().size()), row.messages) << row.entry;
    }
}

TEST(LineList, ShippedFileAndMissingFile) {
    testsupport::TempRoot root(true);
    RootDir = root.path().string() + "/";
    platform::ScriptedDialogs dialogs;
    const std::vector<std::string> entries = LoadCoax();
    // Stops the test on a short list; with an empty one the loop below would check nothing.
    ASSERT_GT(entries.size(), 5u);
    for (const std::string& e : entries) {
        std::string z0, vf;
        LineChoice(e, z0, vf);
        // A field left as "*" makes std::stod throw, which also fails the test.
        EXPECT_GT(std::stod(z0), 0) << e;
        EXPECT_GT(std::stod(vf), 0) << e;
    }
    // Checked before the removal, since the same dialogs object then collects the missing file's
    // message: the count of 1 below belongs to that load alone.
    EXPECT_TRUE(dialogs.messages().empty());
    std::filesystem::remove(root / "data/Coax.txt");
    EXPECT_TRUE(LoadCoax().empty());
    EXPECT_EQ(dialogs.messages().size(), 1u);
}
