// A deck changed behind an editor's back: another program (a second copy
// of this one, a text editor outside, a script) saves the deck after the
// card or grid editor read it. The editor's Save says so and asks, naming
// the deck; the default No keeps the other program's text and the
// editor's changes stay unsaved; Yes writes the editor's text over it.
#include <filesystem>
#include <fstream>

#include "EdTestSupport.h"
#include "GrdWindowSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDeck =
    "CM read deck\r\nCE\r\nGW 1 11 0 0 0 0 0 5 0.001\r\nEX 0 1 6 0 1 0\r\nFR 0 1 0 0 14.2 0\r\nEN\r\n";
constexpr const char* kTheirs =
    "CM read deck\r\nCM a line the other program added\r\nCE\r\nGW 1 11 0 0 0 0 0 5 0.001\r\n"
    "EX 0 1 6 0 1 0\r\nFR 0 1 0 0 14.2 0\r\nEN\r\n";

// Another program saves the deck as editors do: a new file renamed over it.
void SaveBehind(const fs::path& deck, const std::string& text) {
    const fs::path temp = deck.string() + ".other";
    std::ofstream(temp, std::ios::binary) << text;
    fs::rename(temp, deck);
}

// The question of the save, when one was put.
std::string ChangedQuestion(const std::vector<std::string>& messages) {
    for (const std::string& message : messages)
        if (message.find("was changed by another program") != std::string::npos) return message;
    return "";
}

class EdChangedBehind : public edtest::EdTest {};

TEST_F(EdChangedBehind, SaveAsksAndItsDefaultKeepsTheOtherProgramsText) {
    Ed& ed = Open(kDeck, "shared");
    const fs::path deck = root / "models/shared.nec";
    SaveBehind(deck, kTheirs);
    ed.Lst->item(0)->setData(Qt::UserRole, QByteArray("CM the card editor's deck"));
    DeckDirty = -1;
    EXPECT_FALSE(ed.SaveDeck());
    const std::string asked = ChangedQuestion(dialogs.messages());
    EXPECT_NE(asked.find(deck.string()), std::string::npos) << asked;
    EXPECT_EQ(testsupport::ReadFile(deck), kTheirs);
    EXPECT_EQ(DeckDirty, -1) << "the editor's changes stay unsaved";
    dialogs.calls.clear();
    dialogs.msgAnswers = {platform::AnsYes};
    EXPECT_TRUE(ed.SaveDeck());
    EXPECT_TRUE(testsupport::ReadFile(deck).starts_with("CM the card editor's deck\r\n"));
    // Saved: the file is the editor's own again, the next save asks nothing.
    dialogs.calls.clear();
    EXPECT_TRUE(ed.SaveDeck());
    EXPECT_EQ(ChangedQuestion(dialogs.messages()), "");
}

class GrdChangedBehind : public grdtest::GrdWindow {};

TEST_F(GrdChangedBehind, SaveAsksAndItsDefaultKeepsTheOtherProgramsText) {
    FrmGrd& w = Open("", kDeck);
    const fs::path deck = root / "models/model.nec";
    SaveBehind(deck, kTheirs);
    DeckDirty = -1;
    EXPECT_FALSE(w.SaveDeck());
    EXPECT_NE(ChangedQuestion(dialogs.messages()).find(deck.string()), std::string::npos);
    EXPECT_EQ(testsupport::ReadFile(deck), kTheirs);
    EXPECT_EQ(DeckDirty, -1);
    // Touched or written again with the same bytes: no question.
    std::ofstream(deck, std::ios::binary) << kTheirs;
    dialogs.calls.clear();
    dialogs.msgAnswers = {platform::AnsYes};
    EXPECT_TRUE(w.SaveDeck());
    const std::string ours = testsupport::ReadFile(deck);
    SaveBehind(deck, ours);
    dialogs.calls.clear();
    DeckDirty = -1;
    EXPECT_TRUE(w.SaveDeck());
    EXPECT_EQ(ChangedQuestion(dialogs.messages()), "");
}

}  // namespace
