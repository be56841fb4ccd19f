// The status window during real engine-like runs: its lines, its place in
// the bottom-right corner, the progress bar moving with an estimate, and
// the Abort button ending the running program; a program that ends by
// itself is waited for.
#include "shell/St.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "platform/core/Process.h"
#include "platform/ui/PicBox.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Messages.h"
#include "shell/lib/WinSys.h"
#include "support/TestRoot.h"
#include "support/WhenReady.h"

namespace fs = std::filesystem;

namespace {

// Pixels of the bar's colour along the middle row of the bar.
int BarPixels() {
    const QImage image = St::Load().Pbar->image();
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, image.height() / 2) == QColor(128, 255, 128)) ++n;
    return n;
}

class StTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedDir = fs::current_path();
        fs::current_path(m_root.path());
        InstallStatusWindow();
    }
    void TearDown() override {
        St::Unload();
        SetStatusWindow(nullptr);
        fs::current_path(m_savedDir);
        ResetCells();
        ResetMailbox();
    }
    bool ChildStarted() const { return !m_root.read("pid.txt").empty(); }
    // The process id a child wrote.
    int ChildPid() const { return std::stoi(m_root.read("pid.txt")); }

    testsupport::TempRoot m_root;
    fs::path m_savedDir;
    QTimer m_when;  // acts during the run once what it waits for holds
};

TEST_F(StTest, LoadsHiddenInTheCornerAndKeepsItsLines) {
    AbortRun = -1;
    StatAdd("Reading input");
    ASSERT_TRUE(St::Loaded());
    St& st = St::Load();
    EXPECT_FALSE(st.isVisible()) << "a status line loads the window hidden";
    EXPECT_EQ(AbortRun, 0) << "loading clears a stale Abort";
    StatAdd("Running Nec2d");
    EXPECT_EQ(st.lstStat->count(), 2);
    EXPECT_EQ(st.lstStat->currentRow(), 1);
    EXPECT_TRUE(st.lstStat->item(1)->isSelected());
    EXPECT_EQ(st.windowTitle(), "Status");

    st.show();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // In the corner, inside the available area with room for a frame the
    // window manager adds after showing it.
    EXPECT_TRUE(area.contains(st.frameGeometry()));
    EXPECT_GT(st.frameGeometry().bottom(), area.bottom() - 60);
    EXPECT_GT(st.frameGeometry().right(), area.right() - 30);

    OptNVar = 4;
    StatAdd("variant 17");
    EXPECT_EQ(st.lstStat->count(), 2) << "silent while the optimizer runs";

    St::Unload();
    EXPECT_FALSE(St::Loaded());
    OptNVar = 0;
    StatAdd("new run");
    EXPECT_EQ(St::Load().lstStat->count(), 1) << "the lines go with the window";
}

TEST_F(StTest, BarMovesWithTheEstimateAndAbortEndsTheProgram) {
    St& st = St::Load();
    st.show();
    RunEst = 100;  // 10 s: the bar is far from full when Abort comes
    int early = -1, late = -1;
    // A first look once the bar shows, a second once the run has redrawn it
    // longer; then the user presses Abort.
    testsupport::WhenReady(
        m_when, [] { return BarPixels() > 0; },
        [&] {
            early = BarPixels();
            testsupport::WhenReady(
                m_when, [&] { return BarPixels() > early && ChildStarted(); },
                [&] {
                    late = BarPixels();
                    St::Load().CmdAbo->click();
                });
        });
    ShellRun({"sh", "-c", "echo $$ > pid.txt; exec sleep 30"}, WinNormal, "", "");
    const int pid = ChildPid();

    EXPECT_GT(early, 0);
    EXPECT_GT(late, early) << "the progress bar did not move";
    EXPECT_TRUE(platform::ProcessEnded(pid)) << "Abort did not end the program";
    EXPECT_EQ(AbortRun, 0);
    EXPECT_EQ(RunEst, 0);
    EXPECT_EQ(BarPixels(), 0) << "the bar is cleared after the run";
    bool isNumber = false;
    const int memory = st.LabMem->text().toInt(&isNumber);
    EXPECT_TRUE(isNumber);
    EXPECT_GE(memory, 0);
    EXPECT_LE(memory, 100);
}

TEST_F(StTest, AbortWithoutAnEstimate) {
    St::Load().show();
    RunEst = 0;
    testsupport::WhenReady(
        m_when, [&] { return ChildStarted(); }, [] { St::Load().CmdAbo->click(); });
    ShellRun({"sh", "-c", "echo $$ > pid.txt; exec sleep 30"}, WinNormal, "", "");
    EXPECT_TRUE(platform::ProcessEnded(ChildPid()));
    EXPECT_EQ(BarPixels(), 0);
}

TEST_F(StTest, AProgramThatEndsByItselfIsWaitedFor) {
    St::Load().show();
    RunEst = 5;  // 0.5 s: the program runs until the bar has reached 100 %
    // 0..100 of the scale -1..101 across the bar's width.
    const double hundred = St::Load().Pbar->width() * 100.0 / 102.0;
    int full = -1;
    testsupport::WhenReady(
        m_when, [&] { return BarPixels() >= hundred - 3; },
        [&] {
            full = BarPixels();
            std::ofstream(m_root / "full");
        });
    ShellRun({"sh", "-c", testsupport::AwaitFileCommand("full") + "; echo done > end.txt"}, WinNormal, "",
             "");
    EXPECT_EQ(m_root.read("end.txt"), "done\n");
    EXPECT_NEAR(full, hundred, 3) << "the bar stops at 100 %";
}

}  // namespace
