// The batch runner as a user meets it, in the real main loop with real
// nec2c runs: F7, "Far Field pattern", "&Batch", a folder of mixed model
// files added and run, each row's status and colour, every "Done." row's
// impedance against a single Generate run of the same deck, the list back
// after the window was closed; halting and continuing; Start on an empty
// list. Saves a picture of the window after the mixed run in the build
// folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "EngineLoop.h"
#include "model/ReadInp.h"
#include "platform/ui/Grid.h"
#include "run/ChkGen.h"
#include "run/GenRun.h"
#include "run/ReadOut.h"
#include "shell/lib/Settings.h"
#include "support/KillDuringRun.h"
#include "support/Tools.h"

using namespace looptest;

namespace {

// Two wires that cross without a junction: a geometry error.
constexpr const char* kCrossing =
    "CM crossing wires\r\nCE\r\nGW 1 11 -5 0 10 5 0 10 .001\r\nGW 2 11 0 -5 10 0 5 10 .001\r\n"
    "GE 0\r\nEX 0 1 6 0 1 0\r\nFR 0 1 0 0 14.2 0\r\nRP 0 1 1 1000 90 0 0 0\r\nEN\r\n";
// A source on a segment the wire does not have: nec2c stops.
constexpr const char* kRefused =
    "CM source beyond the wire\r\nCE\r\nGW 1 21 0 -5.2 0 0 5.2 0 0.001\r\nGE 0\r\nFR 0 1 0 0 14.2 0\r\n"
    "EX 0 1 30 0 1 0\r\nRP 0 1 37 1000 90 0 0 10\r\nEN\r\n";
// The dipole with LF line ends only.
constexpr const char* kLfOnly =
    "CM dipole, LF line ends\nCE\nGW 1 21 0 -5.2 0 0 5.2 0 0.001\nGE 0\nEX 0 1 11 0 1 0\nFR 0 1 0 0 14.2 "
    "0\nEN\n";

struct RowSeen {
    std::string number, file, freq, status;
    BatchMark mark;
};

std::vector<RowSeen> Rows(const FrmBat& window) {
    std::vector<RowSeen> rows;
    const BatchList& list = window.List();
    for (int r = 1; r <= list.Count(); ++r) {
        const BatchRow& row = list.Row(r);
        rows.push_back({row[kBatNumber], row[kBatFile], row[kBatFreq], row[kBatStatus], row.mark});
        // The grid shows the list.
        for (int c = 0; c < kBatColumns; ++c)
            EXPECT_EQ(window.GrdBat->TextMatrix(r, c).toStdString(), row[c]) << r << "," << c;
    }
    return rows;
}

// The colour of the status cell of the row as painted.
long StatusColour(FrmBat& window, int row) {
    platform::Grid& grid = *window.GrdBat;
    const int keepRow = grid.Row(), keepCol = grid.Col();
    grid.SetRow(row);
    grid.SetCol(kBatStatus);
    const long colour = grid.CellBackColor();
    grid.SetRow(keepRow);
    grid.SetCol(keepCol);
    return colour;
}

// Clicks the button once the current event has been handled, as a user's
// click comes from the event loop.
void ClickLater(QPushButton* button) {
    QTimer::singleShot(0, button, [button] { button->click(); });
}

class BatchLoopTest : public EngineLoopTest {
protected:
    void SetUp() override {
        EngineLoopTest::SetUp();
        REQUIRE_TOOL("nec2c");
        model = ModelFrom(fs::path(ZEMIO_SOURCE_DIR) / "examples/dipole.nec");
        folder = (root / "batch").string() + "/";
    }

    // F7 on the shown deck, then "&Batch" with the far field at 5 degrees.
    std::vector<Step> OpenBatch() {
        return {{"the deck", [] { return WaitsIn(114) && OutLoaded == 0; }, Post(118)},
                {"Batch", [] { return Shown(Gen::IfLoaded()); },
                 [] {
                     Gen& dialog = *Gen::IfLoaded();
                     dialog.OptFnc[kFarField]->setChecked(true);
                     dialog.TxtRes->setText("5");
                     dialog.xnda[3]->setCurrentIndex(0);
                     ActWin = kLoopWaits;
                     dialog.CmdBatch->click();
                 }}};
    }
    static bool BatchShown() { return ActWin == 119 && Shown(FrmBat::IfLoaded()); }
    static bool ButtonReads(const char* caption) {
        const FrmBat* window = FrmBat::IfLoaded();
        return window && window->CmdOK->text() == caption && BatchMode == 0 && RowLoading == 0;
    }
    // Leaves the loop once the last step has set finished: the code after
    // Batch is dropped, the geometry window takes the next, and Esc there
    // asks to exit. (Steps that run the engine pump the events, which may
    // check the next step's condition before they are done.)
    void Leave(std::vector<Step>& steps) {
        steps.push_back(ExitWithYes([this] { return finished && WaitsIn(114); }));
    }

    std::string model, folder;
    bool finished = false;
};

TEST_F(BatchLoopTest, AMixedFolderRunsRowByRowWithAStatusEach) {
    root.write("batch/dipole.nec", testsupport::ReadFile(fs::path(ZEMIO_SOURCE_DIR) / "examples/dipole.nec"));
    root.write("batch/yagi.nec", testsupport::ReadFile(fs::path(ZEMIO_SOURCE_DIR) / "examples/yagi.nec"));
    root.write("batch/cross.nec", kCrossing);
    root.write("batch/refused.nec", kRefused);
    root.write("batch/lfonly.nec", kLfOnly);
    root.write("batch/aomodel.ant", testsupport::ReadFile(testsupport::DataPath("convert/golden.ant")));
    root.write("batch/ezmodel.ez", testsupport::ReadFile(testsupport::DataPath("convert/golden.ez")));
    root.write("batch/binary.nec", std::string("\0\1\2\3\0\0\xff\xfe", 8) + std::string(200, '\0'));
    root.write("batch/gone.nec", "CM removed before the run\r\nFR 0 1 0 0 7 0\r\n");
    root.write("batch/listing.out", "");

    std::vector<RowSeen> run, reopened;
    std::vector<long> colours;
    std::string title, logFile;
    std::vector<std::string> questions;
    GenRequest settings{};
    struct Impedance {
        std::string file;
        double batchRe, batchIm, singleRe, singleIm;
    };
    std::vector<Impedance> impedances;

    std::vector<Step> steps = OpenBatch();
    steps.push_back({"add the folder and start", BatchShown, [&] {
                         FrmBat& window = *FrmBat::IfLoaded();
                         title = window.windowTitle().toStdString();
                         AutoGeo = -1;
                         dialogs.msgAnswers = {platform::AnsYes, platform::AnsYes};  // AO, EZnec
                         dialogs.fileAnswers.push_back(folder + "dipole.nec");
                         window.MnuDir_Click();
                         questions = dialogs.messages();
                         fs::remove(root / "batch/gone.nec");
                         settings = GenRequest::Take();
                         ClickLater(window.CmdOK);
                     }});
    steps.push_back({"the run", [] { return ButtonReads("Redo"); },
                     [&] {
                         FrmBat& window = *FrmBat::IfLoaded();
                         run = Rows(window);
                         for (int r = 1; r <= window.List().Count(); ++r)
                             colours.push_back(StatusColour(window, r));
                         window.grab().save(QString::fromUtf8(ZEMIO_BUILD_DIR "/batch-window.png"));
                         // Each "Done." row's model loaded as a double click does, then
                         // the same deck through a single Generate run.
                         for (int r = 1; r <= window.List().Count(); ++r) {
                             if (window.List().Row(r)[kBatStatus] != "Done.") continue;
                             window.GrdBat->SetRow(r);
                             window.GrdBat_DblClick();
                             Impedance z{window.List().Row(r)[kBatFile], SrcTab.ZRe[1], SrcTab.ZIm[1], 0, 0};
                             dialogs.calls.clear();
                             ASSERT_TRUE(ReadInp(0));
                             settings.Restore();
                             ASSERT_EQ(GenRun(), -1) << z.file;
                             ASSERT_EQ(ReadOut(0), -1) << z.file;
                             z.singleRe = SrcTab.ZRe[1];
                             z.singleIm = SrcTab.ZIm[1];
                             impedances.push_back(z);
                         }
                         FrmBat::Unload();
                         logFile = root.read("exe/Batch.log");
                         reopened = Rows(FrmBat::Load());
                         FrmBat::Unload();
                         finished = true;
                         Send(114);
                     }});
    Leave(steps);
    Run(model, std::move(steps));

    EXPECT_EQ(title, "Batch (Far Field pattern)");
    EXPECT_EQ(questions, (std::vector<std::string>{
                             "Selection contains AO files,\ninclude them for automatic conversion ?",
                             "Selection contains EZnec files,\ninclude them for automatic conversion ?"}));
    struct Expected {
        const char* file;
        const char* freq;
        std::string status;
    };
    const Expected expected[] = {
        // The converted model breaks the segmentation rules.
        {"aomodel.ant", "  299.8", "Segmentation error"},
        {"binary.nec", "  299.8",
         folder + "binary.nec is not a text file (it holds binary data, not the lines of a model); it is not "
                  "read."},
        {"cross.nec", "   14.2", "Geometry-error"},
        {"dipole.nec", "   14.2", "Done."},
        {"ezmodel.ez", "  299.8", "Done."},
        // Removed after it was added: the loader finds no deck and says nothing.
        {"gone.nec", "    7.0", "Model not loaded."},
        {"lfonly.nec", "   14.2", "Done."},
        // nec2c's refusal is read from its listing, which has no segments.
        {"refused.nec", "   14.2", "Segmentation error"},
        {"yagi.nec", "   14.2", "Done."},
    };
    ASSERT_EQ(run.size(), std::size(expected));
    for (std::size_t i = 0; i < run.size(); ++i) {
        SCOPED_TRACE(run[i].file + ": " + run[i].status);
        EXPECT_EQ(run[i].number, std::to_string(i + 1));
        EXPECT_EQ(run[i].file, expected[i].file);
        EXPECT_EQ(run[i].freq, expected[i].freq);
        EXPECT_EQ(run[i].status, expected[i].status);
        const bool done = expected[i].status == "Done.";
        EXPECT_EQ(run[i].mark, done ? BatchMark::Plain : BatchMark::Failed);
        EXPECT_EQ(colours[i], done ? platform::ColWindowBackground : 65535);
    }
    ASSERT_EQ(impedances.size(), 4u);
    for (const Impedance& z : impedances) {
        SCOPED_TRACE(z.file);
        EXPECT_GT(z.batchRe, 0);
        EXPECT_EQ(z.batchRe, z.singleRe);
        EXPECT_EQ(z.batchIm, z.singleIm);
    }
    // The list comes back with its numbers, frequencies and statuses.
    ASSERT_EQ(reopened.size(), run.size());
    for (std::size_t i = 0; i < run.size(); ++i) {
        EXPECT_EQ(reopened[i].number, run[i].number);
        EXPECT_EQ(reopened[i].freq, run[i].freq);
        EXPECT_EQ(reopened[i].status, run[i].status);
        EXPECT_EQ(reopened[i].mark, run[i].mark);
    }
    EXPECT_EQ(logFile.substr(0, logFile.find("\r\n") + 2),
              "1\t" + folder + "\taomodel.ant\t  299.8\tSegmentation error\r\n");
}

TEST_F(BatchLoopTest, AHaltedRunContinuesAfterItsLastStatusAlsoAfterReopening) {
    for (const char* name : {"a.nec", "b.nec", "c.nec"})
        root.write(std::string("batch/") + name,
                   testsupport::ReadFile(fs::path(ZEMIO_SOURCE_DIR) / "examples/dipole.nec"));
    std::vector<RowSeen> halted, continued;
    std::string caption;
    std::vector<Step> steps = OpenBatch();
    steps.push_back({"add three files and start", BatchShown, [&] {
                         FrmBat& window = *FrmBat::IfLoaded();
                         for (const char* name : {"a.nec", "b.nec", "c.nec"}) window.AddFile(folder, name);
                         ClickLater(window.CmdOK);
                     }});
    steps.push_back({"Halt while the first row runs",
                     [] {
                         const FrmBat* window = FrmBat::IfLoaded();
                         return window && window->List().Count() == 3 &&
                                window->List().Row(1).mark == BatchMark::Running;
                     },
                     [] { FrmBat::IfLoaded()->CmdOK->click(); }});
    steps.push_back({"halted", [] { return ButtonReads("Cont."); },
                     [&] {
                         halted = Rows(*FrmBat::IfLoaded());
                         FrmBat::Unload();
                         FrmBat& reopened = FrmBat::Load();
                         reopened.show();
                         caption = reopened.CmdOK->text().toStdString();
                         QTimer::singleShot(0, &reopened, [&reopened] { reopened.MnuLast->trigger(); });
                     }});
    steps.push_back({"continued", [] { return ButtonReads("Redo"); },
                     [&] {
                         continued = Rows(*FrmBat::IfLoaded());
                         FrmBat::Unload();
                         finished = true;
                         Send(114);
                     }});
    Leave(steps);
    Run(model, std::move(steps));

    ASSERT_EQ(halted.size(), 3u);
    EXPECT_EQ(halted[0].status, "Done.");
    EXPECT_EQ(halted[1].status, "");
    EXPECT_EQ(halted[2].status, "");
    EXPECT_EQ(caption, "Start");
    ASSERT_EQ(continued.size(), 3u);
    for (const RowSeen& row : continued) EXPECT_EQ(row.status, "Done.") << row.file;
}

// Rows whose deck nec2c would read otherwise than written (a segment of
// 5.5, a segment count worked out past int) are named by line and field and
// not run, the rows between them run, and the refused rows leave nothing in
// out/: also the last, whose model the window shows after the batch.
TEST_F(BatchLoopTest, RefusedRowsAreNamedAndLeaveNothingInOut) {
    const std::string dipole = testsupport::ReadFile(fs::path(ZEMIO_SOURCE_DIR) / "examples/dipole.nec");
    const std::string wire = "CE\r\nGW 1 n 0 -5.2 0 0 5.2 0 0.001\r\nGE 0\r\nFR 0 1 0 0 14.2 0\r\n";
    root.write("batch/a.nec", "SY n=21\r\n" + wire + "EX 0 1 5.5 0 1 0\r\nEN\r\n");
    root.write("batch/b.nec", dipole);
    root.write("batch/c.nec", "SY n=1e10\r\n" + wire + "EX 0 1 11 0 1 0\r\nEN\r\n");
    std::vector<RowSeen> run;
    std::vector<std::string> out;
    std::vector<Step> steps = OpenBatch();
    steps.push_back({"add three files and start", BatchShown, [&] {
                         FrmBat& window = *FrmBat::IfLoaded();
                         for (const char* name : {"a.nec", "b.nec", "c.nec"}) window.AddFile(folder, name);
                         ClickLater(window.CmdOK);
                     }});
    steps.push_back({"the run", [] { return ButtonReads("Redo"); },
                     [&] {
                         run = Rows(*FrmBat::IfLoaded());
                         out = testsupport::FolderNames(root / "out");
                         FrmBat::Unload();
                         finished = true;
                         Send(114);
                     }});
    Leave(steps);
    Run(model, std::move(steps));

    ASSERT_EQ(run.size(), 3u);
    EXPECT_NE(run[0].status.find(folder + "a.nec line 6: EX 0 1 5.5 0 1 0 Not taken for EX I3 (segment): 5.5"),
              std::string::npos)
        << run[0].status;
    EXPECT_EQ(run[1].status, "Done.");
    EXPECT_NE(run[2].status.find(folder + "c.nec line 3: GW 1 n 0 -5.2 0 0 5.2 0 0.001 Not taken for GW I2: n"),
              std::string::npos)
        << run[2].status;
    const auto holds = [&out](const char* name) { return std::count(out.begin(), out.end(), name) != 0; };
    for (const char* left : {"a.inp", "a.out", "c.inp", "c.out"}) EXPECT_FALSE(holds(left)) << left;
    EXPECT_TRUE(holds("b.out"));
}

// Esc while a row runs halts the batch; the window stays until that row has
// ended, then closes and keeps the list with the row's status.
TEST_F(BatchLoopTest, EscDuringARunClosesOnceTheRowInProgressHasEnded) {
    for (const char* name : {"a.nec", "b.nec"})
        root.write(std::string("batch/") + name,
                   testsupport::ReadFile(fs::path(ZEMIO_SOURCE_DIR) / "examples/dipole.nec"));
    bool stayed = false;
    std::vector<Step> steps = OpenBatch();
    steps.push_back({"add two files and start", BatchShown, [&] {
                         FrmBat& window = *FrmBat::IfLoaded();
                         for (const char* name : {"a.nec", "b.nec"}) window.AddFile(folder, name);
                         ClickLater(window.CmdOK);
                     }});
    steps.push_back({"Esc while the first row runs",
                     [] {
                         const FrmBat* window = FrmBat::IfLoaded();
                         return window && window->List().Count() == 2 &&
                                window->List().Row(1).mark == BatchMark::Running;
                     },
                     [&] {
                         FrmBat& window = *FrmBat::IfLoaded();
                         QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                         QApplication::sendEvent(window.GrdBat->Table(), &esc);
                         stayed = FrmBat::IfLoaded() == &window && window.isVisible();
                     }});
    steps.push_back({"closed", [] { return !FrmBat::Loaded() && BatchMode == 0 && RowLoading == 0; },
                     [&] {
                         finished = true;
                         Send(114);
                     }});
    Leave(steps);
    Run(model, std::move(steps));

    EXPECT_TRUE(stayed);
    EXPECT_EQ(root.read("exe/Batch.log"),
              "1\t" + folder + "\ta.nec\t   14.2\tDone.\r\n2\t" + folder + "\tb.nec\t   14.2\t\r\n");
}

TEST_F(BatchLoopTest, StartOnAnEmptyListLeavesRedo) {
    FrmBat& window = FrmBat::Load();
    window.RunBatch(-1);
    EXPECT_EQ(window.CmdOK->text(), "Redo");
    EXPECT_EQ(window.List().Count(), 0);
    EXPECT_EQ(window.GrdBat->Rows(), 2);  // the header and the empty last row
    EXPECT_EQ(BatchMode, 0);
    FrmBat::Unload();
    EXPECT_EQ(root.read("exe/Batch.log"), "");
}

// Killed during a batch row by the test below; never run by itself.
TEST_F(BatchLoopTest, DISABLED_VictimBusyRow) {
    root.write("batch/busy.nec", testsupport::kBusyDeck);
    std::vector<Step> steps = OpenBatch();
    steps.push_back({"add the busy model and start", BatchShown, [&] {
                         FrmBat& window = *FrmBat::IfLoaded();
                         dialogs.fileAnswers.push_back(folder + "busy.nec");
                         window.MnuDir_Click();
                         ClickLater(window.CmdOK);
                     }});
    steps.push_back({"killed meanwhile", [] { return false; }, [] {}});
    Run(model, std::move(steps));
}

TEST(BatchOrphans, KillingTheProgramDuringARowEndsTheEngineToo) {
    testsupport::KillDuringEngineRun("BatchLoopTest.DISABLED_VictimBusyRow");
}

}  // namespace
