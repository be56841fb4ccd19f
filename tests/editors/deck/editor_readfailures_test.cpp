// The three deck editors opened on a model and saved, as the program opens
// them (the model loaded first): each read of the deck and of the working
// files fails in turn (a disk error, EIO), and every time no editor saves a
// part of the deck over it. The deck stays byte for byte, no temporary file
// is left, and a box names the file that could not be read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <filesystem>
#include <functional>
#include <string>

#include "editors/deck/Ed.h"
#include "editors/deck/FrmGrd.h"
#include "editors/geometry/Cad.h"
#include "model/DeckView.h"
#include "model/Parser.h"
#include "model/ReadInp.h"
#include "model/Symbols.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "shell/FrameSizes.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/WinPos.h"
#include "support/FailingReads.h"
#include "support/ProcessState.h"
#include "support/TestRoot.h"
#include "views/geometry/G.h"

namespace fs = std::filesystem;

namespace {

// Queued closes and the frees after them.
void Settle() {
    platform::PumpEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class EditorReadFailures : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCells();
        ResetModelTables();
        ResetDeckView();
        ResetMailbox();
        ResetWinPos();
        GetFrameSizes(WinMetrics.BorderWidth, WinMetrics.CaptionHeight, WinMetrics.MenuHeight);
        RootDir = root.path().string() + "/";
        fs::current_path(root.path());
        PARSER::Init();
        ReadSymbols((root / "data/symbols.txt").string());
        fs::create_directories(root / "models");
        FieldSep = "\t";
        PadChr = '\t';
    }
    void TearDown() override { CloseEditors(); }

    // No editor open, nothing unsaved, the model named.
    void CloseEditors() {
        DeckDirty = 0;
        dialogs.msgAnswers.assign({platform::AnsNo});
        Ed::Unload();
        FrmGrd::Unload();
        Cad::Unload();
        G::Unload();
        Settle();
        EditorOpen = 0;
        ModelDir = RootDir + "models/";
        ModelName = "deck";
        ModelExt = ".nec";
    }

    // The model loaded as the program's load step does it, then the editor
    // opened by open (false when it did not stay open) and its save (true
    // when the deck was saved).
    bool OpenAndSave(const std::function<bool()>& open, const std::function<bool()>& save) {
        if (!ReadInp(0) || !open()) return false;
        DeckDirty = -1;
        dialogs.msgAnswers.assign({platform::AnsYes});
        return save();
    }

    testsupport::WorkingFolder folder;
    testsupport::TempRoot root{true};
    platform::ScriptedDialogs dialogs;
};

TEST_F(EditorReadFailures, NoEditorSavesAPartOfTheDeck) {
    struct Editor {
        const char* name;
        std::function<bool()> open, save;
    };
    const Editor editors[] = {
        {"card editor",
         [] {
             Ed::Load().show();
             Settle();
             return Ed::IfLoaded() != nullptr;
         },
         [] {
             Ed::IfLoaded()->Lst->item(0)->setText(QStringLiteral("CM saved by the card editor"));
             return Ed::IfLoaded()->SaveDeck();
         }},
        {"grid editor",
         [] {
             FrmGrd::Load().show();
             Settle();
             return FrmGrd::IfLoaded() != nullptr;
         },
         [] { return FrmGrd::IfLoaded()->SaveDeck(); }},
        {"geometry editor",
         [] {
             Cad::Load().show();
             Settle();
             return Cad::IfLoaded() != nullptr;
         },
         [] { return Cad::IfLoaded()->SavNec() == -1; }},
    };
    for (const Editor& editor : editors)
        testsupport::EachReadFails(
            {editor.name, root / "models/deck.nec", testsupport::DeckOfSeveralReads("\r\n"),
             [&] { return OpenAndSave(editor.open, editor.save); }},
            {root / "models", root / "out"}, root.path(), dialogs, [this] { CloseEditors(); });
}

}  // namespace
