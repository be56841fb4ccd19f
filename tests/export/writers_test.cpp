// Files the program writes beside the user's files under a name the user did
// not give in the save dialog (a print without a printer, a picture saved
// under another extension or numbered, a plot saved under another
// extension, the geometry builder's deck): an existing file of that name is
// replaced only after a question. Cancel leaves it byte for byte; OK
// replaces it. A file the user named in the dialog was asked about there and
// is not asked about again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPrinterInfo>
#include <filesystem>
#include <functional>

#include "GnuplotRecorder.h"
#include "export/FrmCap.h"
#include "export/FrmGpl.h"
#include "platform/core/Dialogs.h"
#include "shell/MenuHandlers.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"
#include "shell/lib/WinPos.h"
#include "support/Poll.h"
#include "support/TestRoot.h"
#include "support/Tools.h"

namespace fs = std::filesystem;
using platform::ScriptedDialogs;

namespace {

const std::string kOwn = "the user's own file\n";

class WritersTest : public ::testing::Test {
protected:
    void SetUp() override {
        RootDir = root.path().string() + "/";
        ModelDir = RootDir + "models/";
        ModelName = "test";
        WinMetrics = {60, 300, 300};
        WinPos = {};
        picture.fill(Qt::red);
        fs::create_directories(ModelDir);
    }
    void TearDown() override {
        FrmCap::Unload();
        if (FrmGpl* w = FrmGpl::IfLoaded()) w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetPlotWindow({});
        ResetGplReq();
        GplDir.clear();
        NotepadExe.clear();
        WinMetrics = {};
    }
    // The capture window holding n pictures.
    FrmCap& Capture(int n) {
        FrmCap& w = FrmCap::Load();
        for (int i = 0; i < n; ++i) w.AddImage(picture, false, "");
        return w;
    }
    // A plotting window with a plot drawn, through a recorder that feeds
    // real gnuplot.
    FrmGpl& Plotting() {
        fs::remove(root / "ended.txt");
        root.write("gpl/bin/gnuplot", gplrecorder::kSvgRecorder);
        fs::permissions(root / "gpl/bin/gnuplot", fs::perms::owner_all);
        root.write("plot/Plot.txt", "# seg\tI\n1\t.5\n2\t.9\n");
        GplDir = RootDir + "gpl/";
        FrmGpl::Install();
        GnuPlot(0, "test", "'plot/Plot.txt' u 1:2 ti 'I'", "Segment", "Amps", "");
        return *FrmGpl::IfLoaded();
    }
    // An executable script below the root.
    void Script(const std::string& rel, const std::string& body) {
        root.write(rel, "#!/bin/sh\n" + body);
        fs::permissions(root / rel, fs::perms::owner_all);
    }

    testsupport::TempRoot root;
    ScriptedDialogs dialogs;
    QImage picture{40, 30, QImage::Format_RGB32};
};

TEST_F(WritersTest, AFileTheUserDidNotNameIsReplacedOnlyAfterAQuestion) {
    struct Writer {
        const char* what;
        std::string file;      // below the root: the file that is there already
        std::string question;  // asked before it is replaced
        // The user's action; answer: the answer to the question.
        std::function<void(int answer)> write;
    };
    const Writer writers[] = {
        {"print without a printer", "models/test.pdf",
         "File '" + ModelDir + "test.pdf' already exists, overwrite ?",
         [&](int answer) {
             FrmCap& w = Capture(1);
             dialogs.msgAnswers = {answer};
             w.CmdCap(7);
         }},
        {"picture saved with another extension typed", "models/pic.bmp",
         "File 'pic.bmp' already exists, overwrite ?",
         [&](int answer) {
             FrmCap& w = Capture(1);
             dialogs.msgAnswers = {platform::AnsNo, answer};  // not all pictures
             dialogs.fileAnswers = {ModelDir + "pic.png"};
             w.CmdCap(8);
         }},
        {"first picture of a save-all under a numbered name", "models/ab00.bmp",
         "File 'ab00.bmp' already exists, overwrite ?",
         [&](int answer) {
             FrmCap& w = Capture(2);
             dialogs.msgAnswers = {platform::AnsYes, answer};
             dialogs.fileAnswers = {ModelDir + "ab.bmp"};
             w.CmdCap(8);
         }},
        {"plot saved with another extension typed", "other/mine.plt",
         "File 'mine.plt' already exists, overwrite ?",
         [&](int answer) {
             FrmGpl& w = Plotting();
             dialogs.msgAnswers = {answer};
             dialogs.fileAnswers = {RootDir + "other/mine.dat"};
             w.SavePlot();
             // gnuplot has written what it was sent once it has ended.
             w.close();
             QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             ASSERT_TRUE(gplrecorder::Ended(root));
         }},
        {"plot's settings saved beside the plot", "other/mine.sav",
         "File 'mine.sav' already exists, overwrite ?",
         [&](int answer) {
             FrmGpl& w = Plotting();
             dialogs.msgAnswers = {answer};
             dialogs.fileAnswers = {RootDir + "other/mine.plt"};
             w.SavePlot();
             w.close();
             QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             ASSERT_TRUE(gplrecorder::Ended(root));
         }},
        {"geometry builder's deck", "models/Build.nec",
         "File '" + ModelDir + "Build.nec' already exists, overwrite ?",
         [&](int answer) {
             Script("exe/build.exe", "echo 'GW 1 1' > \"$1\"\n");
             Script("bin/editor", "");
             NotepadExe = RootDir + "bin/editor";
             dialogs.msgAnswers = {answer};
             RunMenuClick(RunBuild);
         }},
    };
    const bool printer = !QPrinterInfo::availablePrinters().isEmpty();
    for (const Writer& w : writers) {
        if (printer && w.file.ends_with(".pdf")) continue;  // the page goes to the printer
        for (const int answer : {platform::AnsCancel, platform::AnsOk}) {
            SCOPED_TRACE(std::string(w.what) + (answer == platform::AnsOk ? ", OK" : ", Cancel"));
            root.write(w.file, kOwn);
            dialogs.calls.clear();
            w.write(answer);
            const std::vector<std::string> said = dialogs.messages();
            EXPECT_EQ(std::count(said.begin(), said.end(), w.question), 1) << ::testing::PrintToString(said);
            if (answer == platform::AnsCancel)
                EXPECT_EQ(root.read(w.file), kOwn);
            else
                EXPECT_NE(root.read(w.file), kOwn);
            FrmCap::Unload();
        }
    }
}

TEST_F(WritersTest, AFileNamedInTheDialogIsNotAskedAboutAgain) {
    root.write("models/named.bmp", kOwn);
    dialogs.msgAnswers = {platform::AnsNo};  // not all pictures
    dialogs.fileAnswers = {ModelDir + "named.bmp"};
    Capture(1).CmdCap(8);
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"Save all pictures ?"});
    EXPECT_EQ(QImage(QString::fromStdString(ModelDir + "named.bmp")).convertToFormat(QImage::Format_RGB32),
              picture);
}

}  // namespace
