// The plotting-options window behind GnuPlot: a window's export draws in
// gnuplot (a recorder in gnuplot's folder feeds real gnuplot an svg
// terminal), and every option change redraws the plot.
#include "export/FrmGpl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <filesystem>

#include "GnuplotRecorder.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Process.h"
#include "platform/ui/Twips.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"
#include "support/TestRoot.h"
#include "support/Tools.h"

namespace fs = std::filesystem;
using platform::ScriptedDialogs;

namespace {

// Runs the window against a private root folder, so the paths, GplDir and ModelName are globals
// set anew for each test. The recorder script takes gnuplot's place below GplDir and must be
// executable before the first plot starts it.
class FrmGplTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TOOL("gnuplot");
        root.write("gpl/bin/gnuplot", gplrecorder::kSvgRecorder);
        fs::permissions(root / "gpl/bin/gnuplot", fs::perms::owner_all);
        root.write("plot/Plot.txt", "# seg\tI\n1\t.5\n2\t.9\n3\t1\n4\t.8\n");
        RootDir = root.path().string() + "/";
        GplDir = RootDir + "gpl/";
        ModelName = "yagi";
        ResetGplReq();
        FrmGpl::Install();
    }
    void TearDown() override {
        if (FrmGpl* w = FrmGpl::IfLoaded()) w->close();
        // A deferred delete waits for an event loop, which the test does not run, so it is
        // dispatched by hand. The window is then gone before the plot state is reset and the root
        // folder goes.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetPlotWindow({});
        ResetGplReq();
        GplDir.clear();
    }
    int Plots() const {
        // Counts upwards from plot-1.svg and stops at the first number without a file: with plot-1
        // to plot-6 there, plot-7 is missing and the result is 6.
        int n = 0;
        while (fs::exists(root / ("plot-" + std::to_string(n + 1) + ".svg"))) ++n;
        return n;
    }

    testsupport::TempRoot root;
    ScriptedDialogs dialogs;
};

TEST_F(FrmGplTest, CurrentPlotDrawsAndEveryOptionRedraws) {
    // As the geometry window's current plot hands its plot over.
    GplFixX = -1;
    GnuPlot(0, "yagi: current", "'plot/Plot.txt' u 1:2 ti '" + GplQuoted("seg's") + "'", "Segment", "Amps",
            "");
    FrmGpl& w = FrmGpl::Load();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle().toStdString(), "Plotting-options");
    EXPECT_EQ(GplNew, 0);
    w.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(w.height(), platform::TwipsToPixels(2640 + 1500 + 460)) << "the window ends below the 2D frame";
    // Qt signals a change only when the value differs from the current one. These three settings
    // each cause one redraw, plot-2 to plot-4.
    w.Control<QCheckBox>("ChkLogY")->setChecked(true);
    w.Control<QScrollBar>("ScrWidth")->setValue(4);
    w.Control<QComboBox>("CmbStyle")->setCurrentIndex(4);
    EXPECT_TRUE(w.Control<QScrollBar>("ScrPnt")->isEnabled()) << "linespoints have points";
    EXPECT_TRUE(w.Options().logY);
    EXPECT_FALSE(w.Control<QPushButton>("CmdDelPlt")->isEnabled());

    // Save plot, then Add plot of what was saved: Rem plot becomes possible.
    dialogs.fileAnswers = {RootDir + "plot/saved.plt", RootDir + "plot/saved.plt"};
    // Saving must come first, as AddPlot opens the file written here. It draws nothing, so the
    // added plot is plot-5 and its removal plot-6.
    w.SavePlot();
    w.AddPlot();
    EXPECT_EQ(w.State().itemCnt, 2);
    EXPECT_TRUE(w.Control<QPushButton>("CmdDelPlt")->isEnabled());
    EXPECT_TRUE(w.Control<QCheckBox>("ChkY2")->isEnabled());
    w.RemPlot();
    EXPECT_FALSE(w.Control<QPushButton>("CmdDelPlt")->isEnabled());

    // The svg files and the error output are complete only once gnuplot has ended, so the window
    // is destroyed before they are read.
    w.close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(gplrecorder::Ended(root)) << "gnuplot did not end";
    EXPECT_EQ(root.read("stderr.txt"), "");
    // One first drawing, three option changes, one added plot and one removed: 1 + 3 + 1 + 1 = 6.
    EXPECT_EQ(Plots(), 6) << root.read("record.txt");
    EXPECT_NE(root.read("plot-1.svg").find("yagi: current"), std::string::npos);
    EXPECT_NE(root.read("plot-1.svg").find(">seg's<"), std::string::npos);
    EXPECT_NE(root.read("plot-5.svg").find(">yagi<"), std::string::npos) << "the added plot's title";
    EXPECT_TRUE(fs::exists(root / "plot/saved.sav"));
    // SetUp does not write this file, so finding it shows that plotting through the window created
    // it.
    EXPECT_TRUE(fs::exists(root / "data/xdefc.ini"));
    EXPECT_EQ(dialogs.calls.size(), 2u) << "the two file dialogs, no message";
    EXPECT_EQ(dialogs.fileRequests.size(), 2u);
}

}  // namespace
