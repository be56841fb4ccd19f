// One editor per file, by every road and under every name. A text editor
// (a stand-in that saves a line into the deck in place and runs until told
// to end) is started on models/a.nec through the program's own road; then
// each deck editor, open on another deck, takes a.nec by its own File >
// Open and by Save As, under each name of the file: the same path, a
// symbolic link, "..", a hard link and its folder reached by another path.
// While the text editor runs (also stopped by SIGSTOP) each is refused
// with the one box, the editor stays on its own deck, and a.nec keeps what
// the text editor saved, with its two links; once the text editor has
// ended, Open reads the file as the text editor left it, and Save As
// writes it keeping its links. A conversion's deck is written under the
// same one check.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>

#include "LoopScript.h"
#include "editors/deck/Ed.h"
#include "editors/deck/FrmGrd.h"
#include "editors/geometry/Cad.h"
#include "model/ConvEz.h"
#include "model/CvtAO.h"
#include "model/Parser.h"
#include "model/Symbols.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Process.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/WinSys.h"
#include "support/Poll.h"
#include "support/TestRoot.h"
#include "support/WhenReady.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kDeckA =
    "CM deck a\r\nCE\r\nGW 1 21 0 -5.2 0 0 5.2 0 0.001\r\nGE 0\r\n"
    "EX 0 1 11 0 1 0\r\nFR 0 1 0 0 14.2 0\r\nEN\r\n";
constexpr const char* kDeckB =
    "CM deck b\r\nCE\r\nGW 1 11 0 -2.6 0 0 2.6 0 0.001\r\nGE 0\r\n"
    "EX 0 1 6 0 1 0\r\nFR 0 1 0 0 28.4 0\r\nEN\r\n";
constexpr const char* kHeld =
    "\nis open in a text editor.\nClose it there before opening the file in another editor.";

enum class TextEditor { Runs, Stopped, Ended };

struct State {
    const char* name;
    TextEditor editor;
};

// A deck editor, as the test drives it.
struct DeckEditor {
    const char* name;
    std::function<void()> load;    // on the model deck
    std::function<void()> open;    // File > Open (the dialog answered before)
    std::function<void()> saveAs;  // File > Save As (likewise)
    std::function<void()> unload;
};

class HeldFileTest : public ::testing::TestWithParam<State> {
protected:
    void SetUp() override {
        looptest::FreshStart(root.path().string() + "/");
        fs::current_path(root.path());
        PARSER::Init();
        ReadSymbols(RootDir + "data/symbols.txt");
        root.write("models/a.nec", kDeckA);
        fs::create_hard_link(root / "models/a.nec", root / "models/ahard.nec");
        fs::create_symlink(root / "models/a.nec", root / "models/alink.nec");
        fs::create_directories(root / "models/sub");
        fs::create_directory_symlink(root / "models", root / "other");
        root.write("bin/text-editor",
                   "#!/bin/sh\n{ printf 'CM TEXTLINE-Z\\r\\n'; cat \"$1\"; } > \"$0.new\"\n"
                   "cat \"$0.new\" > \"$1\"\n"
                   "echo $$ > \"$0.pid\"\nwhile [ ! -e \"$0.quit\" ]; do sleep 0.05; done\n");
        fs::permissions(root / "bin/text-editor", fs::perms::owner_all);
        NotepadExe = (root / "bin/text-editor").string();
    }
    void TearDown() override {
        root.write("bin/text-editor.quit", "");
        if (m_editor != 0) {
            kill(-m_editor, SIGCONT);
            platform::EndProcessGroup(m_editor, 100);
            // Its whole group gone: the next test's file may get the inode.
            testsupport::PollUntil([this] { return !platform::ProgramRuns(m_editor); });
        }
        looptest::UnloadAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetCells();
        fs::current_path(m_oldDir);
    }
    // The text editor on a.nec, started by the program; the user comes
    // back once it has saved its line.
    void StartTextEditor() {
        QTimer when;
        testsupport::WhenReady(
            when, [this] { return !root.read("bin/text-editor.pid").empty(); }, [] { PostCmd(114); });
        ASSERT_TRUE(Notepad(P("models/a.nec")));
        m_editor = std::stoi(root.read("bin/text-editor.pid"));
        switch (GetParam().editor) {
            case TextEditor::Runs:
                break;
            case TextEditor::Stopped:
                kill(-m_editor, SIGSTOP);
                break;
            case TextEditor::Ended:
                root.write("bin/text-editor.quit", "");
                testsupport::PollUntil([this] { return !platform::ProgramRuns(m_editor); });
                break;
        }
    }
    std::string P(const std::string& rel) const { return (root / rel).string(); }
    void OnB() {
        root.write("models/b.nec", kDeckB);
        ModelDir = P("models/");
        ModelName = "b";
        ModelExt = ".nec";
    }
    std::string ModelFile() const { return ModelDir + ModelName + ModelExt; }
    int Held() const {
        int boxes = 0;
        for (const std::string& text : dialogs.messages()) boxes += text.find(kHeld) != std::string::npos;
        return boxes;
    }

    testsupport::TempRoot root{true};
    platform::ScriptedDialogs dialogs;
    fs::path m_oldDir = fs::current_path();
    int m_editor = 0;
};

TEST_P(HeldFileTest, EachEditorsOpenAndSaveAsUnderEveryName) {
    StartTextEditor();
    const std::string saved = root.read("models/a.nec");
    ASSERT_TRUE(saved.starts_with("CM TEXTLINE-Z\r\nCM deck a")) << saved;
    const bool held = GetParam().editor != TextEditor::Ended;
    const std::pair<const char*, std::string> names[] = {
        {"same path", P("models/a.nec")},
        {"symbolic link", P("models/alink.nec")},
        {"..", P("models/sub/../a.nec")},
        {"hard link", P("models/ahard.nec")},
        {"folder by another path", P("other/a.nec")},
    };
    const auto answerNo = [this] { dialogs.msgAnswers.assign({platform::AnsNo}); };
    const DeckEditor editors[] = {
        {"card editor", [] { Ed::Load().show(); }, [] { Ed::Load().Open_Click(); },
         [] { Ed::Load().SaveAs_Click(); },
         [&] {
             answerNo();
             Ed::Unload();
         }},
        {"grid editor", [] { FrmGrd::Load().show(); }, [] { FrmGrd::Load().MnuOpe(); },
         [] { FrmGrd::Load().MnuSas(); },
         [&] {
             answerNo();
             FrmGrd::Unload();
         }},
        {"geometry editor",
         [this] {
             dialogs.fileAnswers.push_back(P("models/b.nec"));
             Cad::Load().Open_Click();
         },
         [] { Cad::Load().Open_Click(); }, [] { Cad::Load().SaveAs_Click(); },
         [&] {
             answerNo();
             Cad::Unload();
         }},
    };
    for (const DeckEditor& editor : editors) {
        for (const auto& [how, name] : names) {
            for (const bool saveAs : {false, true}) {
                SCOPED_TRACE(std::string(editor.name) + (saveAs ? ", Save As, " : ", Open, ") + how);
                root.write("models/a.nec", saved);  // in place: the links stay
                OnB();
                editor.load();
                QCoreApplication::sendPostedEvents();
                ASSERT_EQ(ModelName, "b");
                dialogs.calls.clear();
                dialogs.msgAnswers.clear();  // a leftover No from the last unload would answer the link question
                dialogs.fileAnswers = {name};
                (saveAs ? editor.saveAs : editor.open)();
                EXPECT_EQ(Held(), held ? 1 : 0) << ::testing::PrintToString(dialogs.messages());
                EXPECT_EQ(fs::hard_link_count(root / "models/a.nec"), 2u);
                if (held) {
                    EXPECT_EQ(ModelFile(), P("models/b.nec")) << "the editor left its own deck";
                    EXPECT_EQ(root.read("models/a.nec"), saved) << "a road wrote over the text editor's save";
                } else if (saveAs) {
                    EXPECT_EQ(root.read("models/ahard.nec"), root.read("models/a.nec"));
                    EXPECT_EQ(root.read("models/a.nec").find("TEXTLINE-Z"), std::string::npos);
                } else {
                    EXPECT_EQ(fs::path(ModelFile()).filename(), fs::path(name).filename());
                    if (Ed* ed = Ed::IfLoaded()) {
                        EXPECT_EQ(ed->Lines().at(0), "CM TEXTLINE-Z")
                            << "not the file as the text editor left it";
                    }
                }
                editor.unload();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
    }
}

// A model of another format is edited as the deck it converts to beside it:
// the card editor's Open of a.ez takes a.nec ("use existing"), so it is
// refused while the text editor holds a.nec.
TEST_P(HeldFileTest, OpenOfAnotherFormatTakesTheDeckBesideIt) {
    StartTextEditor();
    const std::string saved = root.read("models/a.nec");
    fs::copy_file(testsupport::DataPath("convert/golden.ez"), root / "models/a.ez");
    const bool held = GetParam().editor != TextEditor::Ended;
    OnB();
    Ed::Load().show();
    QCoreApplication::sendPostedEvents();
    dialogs.calls.clear();
    dialogs.fileAnswers = {P("models/a.ez")};
    dialogs.msgAnswers.assign({platform::AnsYes});  // EZnec file already converted, use existing
    Ed::Load().Open_Click();
    EXPECT_EQ(Held(), held ? 1 : 0) << ::testing::PrintToString(dialogs.messages());
    EXPECT_EQ(ModelFile(), P(held ? "models/b.nec" : "models/a.nec"));
    EXPECT_EQ(root.read("models/a.nec"), saved);
    dialogs.msgAnswers.assign({platform::AnsNo});
    Ed::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A conversion writes its deck under the name the user settles on in the
// save dialog (after No to "use existing"): the model's own deck or another
// one, when the main window opens the model and when the card editor's Open
// does. While the text editor holds that file, the box names it, nothing is
// written and the conversion fails; once it has ended, the deck is written.
TEST_P(HeldFileTest, ConversionDoesNotWriteOverAHeldDeck) {
    StartTextEditor();
    const std::string saved = root.read("models/a.nec");
    const bool held = GetParam().editor != TextEditor::Ended;
    struct Converter {
        const char* ext;
        const char* fixture;
        std::function<bool()> convert;
    };
    const Converter converters[] = {
        {".ez", "convert/golden.ez", [] { return ConvEz(-1); }},
        {".ant", "convert/golden.ant", [] { return CvtAO(-1) == -1; }},
    };
    for (const Converter& converter : converters) {
        for (const char* model : {"a", "c"}) {  // the target: its own deck, another model's
            for (const bool inEditor : {false, true}) {
                SCOPED_TRACE(std::string(model) + converter.ext + (inEditor ? " in the card editor" : ""));
                root.write("models/a.nec", saved);  // in place: the links stay
                root.write("models/c.nec", kDeckB);
                const std::string file = P(std::string("models/") + model + converter.ext);
                fs::copy_file(testsupport::DataPath(converter.fixture), file,
                              fs::copy_options::overwrite_existing);
                dialogs.calls.clear();
                dialogs.msgAnswers.assign({platform::AnsNo});  // already converted, use existing ?
                dialogs.fileAnswers = {P("models/a.nec")};
                if (inEditor) {
                    OnB();
                    Ed::Load().show();
                    QCoreApplication::sendPostedEvents();
                    dialogs.fileAnswers.insert(dialogs.fileAnswers.begin(), file);
                    // The .ant file has LF line ends: "Unix/Linux format, convert it ?" first.
                    if (converter.ext == std::string(".ant")) dialogs.msgAnswers.push_front(platform::AnsYes);
                    Ed::Load().Open_Click();
                } else {
                    ModelDir = P("models/");
                    ModelName = model;
                    ModelExt = converter.ext;
                    EXPECT_EQ(converter.convert(), !held);
                }
                EXPECT_EQ(Held(), held ? 1 : 0) << ::testing::PrintToString(dialogs.messages());
                if (held) {
                    EXPECT_EQ(root.read("models/a.nec"), saved)
                        << "the conversion wrote over the text editor's save";
                } else {
                    EXPECT_EQ(ModelFile(), P("models/a.nec"));
                    EXPECT_NE(root.read("models/a.nec").find("GW"), std::string::npos);
                    EXPECT_EQ(root.read("models/a.nec").find("TEXTLINE-Z"), std::string::npos);
                }
                EXPECT_EQ(root.read("models/c.nec"), kDeckB);
                if (inEditor) {
                    dialogs.msgAnswers.assign({platform::AnsNo});
                    Ed::Unload();
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TextEditor, HeldFileTest,
                         ::testing::Values(State{"Runs", TextEditor::Runs},
                                           State{"Stopped", TextEditor::Stopped},
                                           State{"Ended", TextEditor::Ended}),
                         [](const ::testing::TestParamInfo<State>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
