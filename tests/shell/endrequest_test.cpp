// An end request (SIGTERM, as a logout or a shutdown sends it) while a
// question of a save waits, in the real program's loop with Qt's own
// boxes: the question is answered as its way out does (nothing is written
// over), the save ends, and only then does the program end as closing the
// main window does (the settings rewritten, the editors unloaded), never
// from inside the save. Each row opens a save's question, sends SIGTERM
// and checks that the program ends by itself and leaves the files as that
// answer leaves them.
#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "LoopScript.h"
#include "platform/core/FileStamp.h"
#include "platform/ui/QtDialogs.h"
#include "shell/EndRequest.h"
#include "shell/MainLoop.h"
#include "support/TestRoot.h"

namespace fs = std::filesystem;
using namespace looptest;

namespace {

const char* const kDeck =
    "CM Half-wave dipole\r\nCE\r\nGW 1 21 0 -5.2 0 0 5.2 0 0.001\r\nGE 0\r\n"
    "EX 0 1 11 0 1 0\r\nFR 0 1 0 0 14.2 0\r\nEN\r\n";
const char* const kTheirs =
    "CM theirs\r\nCE\r\nGW 1 21 0 -5.2 0 0 5.2 0 0.001\r\nGE 0\r\n"
    "EX 0 1 11 0 1 0\r\nFR 0 1 0 0 14.2 0\r\nEN\r\n";

// Qt's boxes, each text recorded as it comes up.
class Boxes : public platform::QtDialogs {
public:
    Boxes() { platform::SetDialogLayer(this); }
    ~Boxes() override { platform::SetDialogLayer(nullptr); }
    int MsgBox(const std::string& text, int buttons, const std::string& title) override {
        shown.push_back(text);
        return QtDialogs::MsgBox(text, buttons, title);
    }
    std::vector<std::string> shown;
};

// The box waiting now whose text holds words, or none.
QMessageBox* BoxSaying(const std::string& words) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && box->isVisible() && box->text().toStdString().find(words) != std::string::npos ? box : nullptr;
}

// Runs work from a timer of its own: a question it asks runs its event
// loop there, in which the script's timer keeps acting.
std::function<void()> Later(std::function<void()> work) {
    return [work = std::move(work)] { QTimer::singleShot(0, qApp, work); };
}

void EndRequest() { raise(SIGTERM); }

// A deck editor as the rows use it: its choice and its Save.
struct Editor {
    const char* name;
    int choice;
    std::function<bool()> waits;
    std::function<void()> save;
};

const Editor kEditors[] = {
    {"card editor", CardEditor, [] { return Shown(Ed::IfLoaded()) && KeyQueue[0] == 0; },
     [] { Ed::Load().Save_Click(); }},
    {"grid editor", GridEditor, [] { return Shown(FrmGrd::IfLoaded()) && KeyQueue[0] == 0; },
     [] { FrmGrd::Load().SaveDeck(); }},
    {"geometry editor", GeometryEditor, [] { return Shown(Cad::IfLoaded()) && KeyQueue[0] == 0; },
     [] { Cad::Load().SavNec(); }},
};

class EndRequestTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CatchEndRequests();
        WatchEndRequests();
    }
    void SetUp() override {
        m_oldDir = fs::current_path();
        FreshStart(root.path().string() + "/");
        root.write("models/deck.nec", kDeck);
    }
    void TearDown() override {
        UnloadAllWindows();
        fs::current_path(m_oldDir);
    }
    std::string P(const std::string& rel) const { return (root / rel).string(); }

    // Runs the program on the model through the steps; true when it ended
    // by itself once they were done.
    bool Ends(const std::string& model, std::vector<Step> steps) {
        Script script(std::move(steps));
        MainLoop(model);
        EXPECT_EQ(script.Pending(), "");
        return !script.Stuck() && script.Pending().empty();
    }
    // The boxes shown since the one whose text holds words (itself left out).
    std::vector<std::string> ShownAfter(const std::string& words) const {
        for (auto it = boxes.shown.begin(); it != boxes.shown.end(); ++it)
            if (it->find(words) != std::string::npos) return {it + 1, boxes.shown.end()};
        return {"(never shown: " + words + ")"};
    }

    testsupport::TempRoot root{true};
    Boxes boxes;
    fs::path m_oldDir;
};

// The question about another program's change, in each editor's Save:
// No keeps their text, and the program ends (the crash: the settings
// rewrite ran inside the save still waiting in its question). An editor
// with unsaved changes then asks about them, as every end request does;
// its No ends the program with their text in the file.
TEST_F(EndRequestTest, AnotherProgramsChangeAskedInEachEditorsSave) {
    for (const Editor& editor : kEditors) {
        for (const bool edited : {false, true}) {
            SCOPED_TRACE(std::string(editor.name) + (edited ? ", edited" : ""));
            root.write("models/deck.nec", kDeck);
            boxes.shown.clear();
            const bool ended = Ends(
                P("models/deck.nec"),
                {{"editor", [] { return WaitsIn(114); },
                  [&editor] {
                      EditorChoice = editor.choice;
                      Send(117);
                  }},
                 {"another program saves; Ctrl+S", editor.waits,
                  Later([&] {
                      root.write("models/deck.nec", kTheirs);
                      if (edited) DeckDirty = -1;
                      editor.save();
                  })},
                 {"SIGTERM at the question", [] { return BoxSaying("was changed by another program"); },
                  EndRequest},
                 {"the unsaved changes asked about: No",
                  [edited] { return !edited || BoxSaying("has changed, save changes"); },
                  [edited] {
                      if (edited) BoxSaying("has changed, save changes")->button(QMessageBox::No)->click();
                  }}});
            EXPECT_TRUE(ended);
            EXPECT_EQ(root.read("models/deck.nec"), kTheirs);
            const std::vector<std::string> after = ShownAfter("was changed by another program");
            EXPECT_EQ(after.size(), edited ? 1u : 0u) << ::testing::PrintToString(after);
            UnloadAllWindows();
            FreshStart(root.path().string() + "/");
        }
    }
}

// A closing session sends SIGHUP right after SIGTERM (a terminal that goes
// sends SIGHUP alone): the hangup is an end request too, not an abrupt end
// that skips the settings rewrite.
TEST_F(EndRequestTest, AHangupAtTheQuestionIsAnEndRequestToo) {
    for (const bool withTerm : {true, false}) {
        SCOPED_TRACE(withTerm ? "SIGTERM and SIGHUP" : "SIGHUP alone");
        root.write("models/deck.nec", kDeck);
        const platform::FileStamp settings = platform::StampOf(P("exe/Zemio.ini"));
        EXPECT_TRUE(Ends(P("models/deck.nec"),
                         {{"card editor", [] { return WaitsIn(114); },
                           [] {
                               EditorChoice = CardEditor;
                               Send(117);
                           }},
                          {"another program saves; Ctrl+S", kEditors[0].waits,
                           Later([this] {
                               root.write("models/deck.nec", kTheirs);
                               kEditors[0].save();
                           })},
                          {"the session closes at the question",
                           [] { return BoxSaying("was changed by another program"); },
                           [withTerm] {
                               if (withTerm) raise(SIGTERM);
                               raise(SIGHUP);
                           }}}));
        EXPECT_EQ(root.read("models/deck.nec"), kTheirs);
        EXPECT_NE(platform::StampOf(P("exe/Zemio.ini")), settings) << "the settings rewritten";
        UnloadAllWindows();
        FreshStart(root.path().string() + "/");
    }
}

// A killed save's text found as an editor's save opens the file ("Save
// ended"): its way out, Cancel, leaves the text kept as it is, and the save
// the user asked for goes on and writes the file.
TEST_F(EndRequestTest, AKilledSavesTextFoundByAnEditorsSave) {
    const platform::FileStamp before = platform::StampOf(P("models/deck.nec"));
    EXPECT_TRUE(Ends(P("models/deck.nec"),
                     {{"grid editor", [] { return WaitsIn(114); },
                       [] {
                           EditorChoice = GridEditor;
                           Send(117);
                       }},
                      {"a killed save's text beside the deck; Ctrl+S", kEditors[1].waits,
                       Later([this] {
                           root.write("models/.deck.nec.zemio-new-Ab12Cd", kTheirs);
                           FrmGrd::Load().SaveDeck();
                       })},
                      {"SIGTERM at the question", [] { return BoxSaying("was ended before it was done"); },
                       EndRequest}}));
    EXPECT_NE(platform::StampOf(P("models/deck.nec")), before) << "the save went on";
    EXPECT_EQ(root.read("models/.deck.nec.zemio-new-Ab12Cd"), kTheirs) << "the text kept stays";
}

// The questions of the opening: a killed save's texts offered ("Save
// ended", its way out Cancel leaves all), the LF-only conversion (No: the
// file stays), and the conversion's question about a change made behind
// it (No keeps the other text). Each ends the program, and nothing is
// written.
TEST_F(EndRequestTest, QuestionsAskedAsTheModelOpens) {
    struct Row {
        const char* name;
        std::string deck;
        std::vector<std::pair<std::string, std::string>> beside;  // files laid out beside the deck
        std::function<void()> beforeTheLast;                      // acted on at the first question
        const char* question;                                     // the one SIGTERM comes at
        std::string leaves;
    };
    const std::string lf = "CM lf only\nCE\nGW 1 21 0 -5.2 0 0 5.2 0 0.001\nGE 0\nFR 0 1 0 0 14.2 0\nEN\n";
    const std::vector<Row> rows = {
        {"a killed save's texts",
         "CM cut\r\nCE\r\nGW 1 21 0 -5.2 0 0 5.2 0 0.001\r\nGE 0\r\nFR 0 1 0 0 14.2 0\r\nEN\r\n",
         {{".deck.nec.zemio-new-Ab12Cd", kDeck}},
         {},
         "was ended before it was done",
         "CM cut\r\nCE\r\nGW 1 21 0 -5.2 0 0 5.2 0 0.001\r\nGE 0\r\nFR 0 1 0 0 14.2 0\r\nEN\r\n"},
        {"the LF-only conversion", lf, {}, {}, "Unix/Linux format", lf},
        {"a change behind the conversion's question",
         lf,
         {},
         [this, lf] {
             root.write("models/deck.nec", lf + "CM theirs\n");
             BoxSaying("Unix/Linux format")->button(QMessageBox::Yes)->click();
         },
         "was changed by another program",
         lf + "CM theirs\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        root.write("models/deck.nec", row.deck);
        for (const auto& [name, text] : row.beside) root.write("models/" + name, text);
        boxes.shown.clear();
        std::vector<Step> steps;
        if (row.beforeTheLast)
            steps.push_back({"the first question answered", [] { return BoxSaying("Unix/Linux format"); },
                             row.beforeTheLast});
        steps.push_back({"SIGTERM at the question", [&row] { return BoxSaying(row.question); }, EndRequest});
        EXPECT_TRUE(Ends(P("models/deck.nec"), steps));
        EXPECT_EQ(root.read("models/deck.nec"), row.leaves);
        for (const auto& [name, text] : row.beside) EXPECT_EQ(root.read("models/" + name), text) << name;
        UnloadAllWindows();
        FreshStart(root.path().string() + "/");
        for (const auto& [name, text] : row.beside) fs::remove(root / ("models/" + name));
    }
}

// The settings rewrite's own question (another program changed the
// settings file while the program ran), asked by the ending itself: a
// second request counts as its No, and the program ends with the other
// program's settings.
TEST_F(EndRequestTest, TheSettingsRewritesQuestionAtTheEnd) {
    const std::string theirs = "' written by another program\r\n";
    std::string settings;
    EXPECT_TRUE(Ends(P("models/deck.nec"),
                     {{"the settings changed; SIGTERM", [] { return WaitsIn(114); },
                       [&] {
                           settings = root.read("exe/Zemio.ini") + theirs;
                           root.write("exe/Zemio.ini", settings);
                           EndRequest();
                       }},
                      {"SIGTERM again at the question", [] { return BoxSaying("was changed by another program"); },
                       EndRequest}}));
    EXPECT_EQ(root.read("exe/Zemio.ini"), settings);
}

}  // namespace
