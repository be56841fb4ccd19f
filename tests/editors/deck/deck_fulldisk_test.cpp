// The card and grid editors on a really full disk and over a deck marked
// read-only: a save says once which file and why, leaves the deck on disk
// byte for byte, and the editor stays unsaved, so that its save question
// still guards the changes.
#include "EdTestSupport.h"
#include "GrdWindowSupport.h"
#include "support/FullDisk.h"

namespace {

constexpr const char* kDeck =
    "CM old deck\r\nCE\r\nGW 1 11 0 0 0 0 0 5 0.001\r\nEX 0 1 6 0 1 0\r\nFR 0 1 0 0 14.2 0\r\nEN\r\n";

constexpr const char* kReadOnly = "Write failed - The file is marked read-only";

// One box, the full disk's cause (or the one given) and the file in it.
void ExpectOneWriteFailure(const std::vector<std::string>& messages, const std::string& file,
                           const std::string& cause = "") {
    ASSERT_EQ(messages.size(), 1u);
    if (cause.empty())
        EXPECT_TRUE(messages[0].starts_with("Write failed - No space left on device") ||
                    messages[0].starts_with("Write failed - File too large"))
            << messages[0];
    else
        EXPECT_TRUE(messages[0].starts_with(cause)) << messages[0];
    EXPECT_NE(messages[0].find(file), std::string::npos) << messages[0];
}

void MarkReadOnly(const std::filesystem::path& path) {
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
}

class EdFullDisk : public edtest::EdTest {};

TEST_F(EdFullDisk, ASaveOnAFullDiskKeepsTheDeckAndTheChanges) {
    testsupport::FullDisk disk(root / "models");
    Ed& ed = Open(kDeck, "full");
    ed.Lst->item(0)->setText(QStringLiteral("CM new deck"));
    DeckDirty = -1;
    disk.Fill();
    EXPECT_FALSE(ed.SaveDeck());
    ExpectOneWriteFailure(dialogs.messages(), "models/full.nec");
    EXPECT_EQ(ModelFile("full.nec"), kDeck);
    EXPECT_EQ(DeckDirty, -1);
    // Yes at the question then fails the same way and counts as Cancel.
    dialogs.msgAnswers.push_back(platform::AnsYes);
    EXPECT_FALSE(Ed::Unload());
    EXPECT_TRUE(Ed::IfLoaded());
    EXPECT_EQ(ModelFile("full.nec"), kDeck);
    EXPECT_EQ(disk.Names(), "full.nec");
}

TEST_F(EdFullDisk, ASaveOverADeckMarkedReadOnlyKeepsTheDeckAndTheChanges) {
    Ed& ed = Open(kDeck, "locked");
    MarkReadOnly(root / "models/locked.nec");
    ed.Lst->item(0)->setText(QStringLiteral("CM new deck"));
    DeckDirty = -1;
    EXPECT_FALSE(ed.SaveDeck());
    ExpectOneWriteFailure(dialogs.messages(), "models/locked.nec", kReadOnly);
    EXPECT_EQ(ModelFile("locked.nec"), kDeck);
    EXPECT_EQ(DeckDirty, -1);
}

class GrdFullDisk : public grdtest::GrdWindow {};

TEST_F(GrdFullDisk, SaveAndSaveAsOnAFullDiskKeepTheDeckTheNameAndTheChanges) {
    testsupport::FullDisk disk(root / "models");
    FrmGrd& w = Open("", kDeck);
    DeckDirty = -1;
    disk.Fill();
    EXPECT_FALSE(w.SaveDeck());
    ExpectOneWriteFailure(dialogs.messages(), "models/model.nec");
    EXPECT_EQ(root.read("models/model.nec"), kDeck);
    EXPECT_EQ(DeckDirty, -1);
    dialogs.calls.clear();
    dialogs.fileAnswers = {RootDir + "models/other.nec"};
    w.MnuSas();
    ExpectOneWriteFailure(dialogs.messages(), "models/other.nec");
    EXPECT_EQ(ModelName, "model");
    EXPECT_EQ(DeckDirty, -1);
    EXPECT_EQ(disk.Names(), "model.nec");
}

TEST_F(GrdFullDisk, ASaveOverADeckMarkedReadOnlyKeepsTheDeckAndTheChanges) {
    FrmGrd& w = Open("", kDeck);
    MarkReadOnly(root / "models/model.nec");
    DeckDirty = -1;
    EXPECT_FALSE(w.SaveDeck());
    ExpectOneWriteFailure(dialogs.messages(), "models/model.nec", kReadOnly);
    EXPECT_EQ(root.read("models/model.nec"), kDeck);
    EXPECT_EQ(DeckDirty, -1);
}

}  // namespace
