// What the card editor's window tests share: a temporary root with the
// program's data files as the working folder, fresh cells, scripted
// dialogs, and the editor loaded on a model file written there.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "editors/deck/Ed.h"
#include "export/FrmCap.h"
#include "model/DeckTestSupport.h"
#include "platform/core/EventPump.h"
#include "shell/FrameSizes.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/WinPos.h"
#include "views/geometry/G.h"

namespace edtest {

namespace fs = std::filesystem;

class EdTest : public decktest::DeckTest {
protected:
    void SetUp() override {
        DeckTest::SetUp();
        fs::create_directories(root / "data");
        for (const char* file : {"Edit2.txt", "Edit4.txt", "ground.txt", "conduc.txt", "dielec.txt"})
            fs::copy_file(fs::path(ZEMIO_SOURCE_DIR) / "data" / file, root / "data" / file);
        ResetMailbox();
        ResetWinPos();
        // As the main window measures them when it loads: with none, an
        // empty stored place would count as fitting the screen.
        GetFrameSizes(WinMetrics.BorderWidth, WinMetrics.CaptionHeight, WinMetrics.MenuHeight);
        FieldSep = "\t";
        PadChr = '\t';
        EditorChoice = 1;
        EdWireNr = 0;
        ActWin = 0;
    }
    void TearDown() override {
        Close();
        G::Unload();
        FrmCap::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetMailbox();
        DeckTest::TearDown();
    }

    // The editor on the model file models/<name><ext> holding text, shown
    // and active, its first line selected.
    Ed& Open(const std::string& text, const std::string& name = "test", const std::string& ext = ".nec") {
        Model(text, name, ext);
        Ed& ed = Ed::Load();
        ed.show();
        ed.activateWindow();
        platform::PumpEvents();
        KeyQueue = {0, 0};
        return ed;
    }

    // Unloads the editor, answering No when it asks about changes.
    void Close() {
        dialogs.msgAnswers.push_front(platform::AnsNo);
        Ed::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialogs.msgAnswers.clear();
        DeckDirty = 0;
    }

    // Makes row the caret line, as a click in the list does.
    static void Select(Ed& ed, int row) {
        ed.Lst->clearSelection();
        ed.Lst->setCurrentRow(row);
        ed.SelLine();
    }
    // Box n of the frame shown.
    static QLineEdit* Box(Ed& ed, int n) { return ed.Txt[static_cast<std::size_t>(ed.Cur.BoxOfs + n)]; }
    // Types text into box n, replacing what it shows, and presses Enter.
    static void Enter(Ed& ed, int n, const std::string& text) {
        Box(ed, n)->setText(QString::fromStdString(text));
        ed.DoKey(13, 0);
    }
    static std::vector<std::string> Items(const Ed& ed) { return ed.Lines(); }

    std::string ModelFile(const std::string& name = "test.nec") const { return root.read("models/" + name); }
};

}  // namespace edtest
