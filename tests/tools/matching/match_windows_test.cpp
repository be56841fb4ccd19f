// The matching windows at their least size. Regression: the network window
// (F10) could be made 100 x 100 pixels with every value hidden. Each keeps
// the size where all its controls stand whole, told to the window system,
// and at that size no control lies over another, none reaches past the
// window and no text is cut. Pictures in <build>/test-output/.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "run/Results.h"
#include "shell/FrameSizes.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/WinPos.h"
#include "support/LayoutCheck.h"
#include "support/TestRoot.h"
#include "tools/matching/FrmNet.h"
#include "tools/matching/FrmStb.h"

namespace {

class MatchWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMailbox();
        ResetWinPos();
        ResetResults();
        GetFrameSizes(WinMetrics.BorderWidth, WinMetrics.CaptionHeight, WinMetrics.MenuHeight);
        RootDir = root.path().string() + "/";
        RefImpedance = 50;
        SrcSel = 1;
        Freq = 14.2;
        FreqTab.ZRe(0, 1) = 73.12;
        FreqTab.ZIm(0, 1) = -41.7;
    }
    void TearDown() override {
        FrmNet::Unload();
        FrmStb::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetMailbox();
        ResetWinPos();
        ResetResults();
    }

    // Asked twice for a size far below its least, the window keeps its
    // least; the faults of its layout there.
    static std::vector<std::string> AtLeast(platform::Form& w, const char* picture) {
        w.show();
        platform::PumpEvents();
        const QSize least = w.minimumSize();
        EXPECT_GT(least.width(), 100);
        EXPECT_GT(least.height(), 100);
        for (int time = 0; time < 2; ++time) {
            w.resize(100, 100);
            platform::PumpEvents();
            EXPECT_EQ(w.size(), least) << picture << " asked " << time + 1 << " times";
        }
        const QString folder = QStringLiteral(ZEMIO_BUILD_DIR "/test-output");
        QDir().mkpath(folder);
        EXPECT_TRUE(w.grab().save(folder + "/" + QLatin1String(picture)));
        return testsupport::LayoutFaults(&w, w.Client());
    }

    testsupport::TempRoot root{true};
    platform::ScriptedDialogs dialogs;
};

TEST_F(MatchWindowsTest, NetworkWindowKeepsItsValuesInView) {
    EXPECT_EQ(AtLeast(FrmNet::Load(), "matching_network_least.png"), std::vector<std::string>{});
}

TEST_F(MatchWindowsTest, StubWindowKeepsItsValuesInView) {
    EXPECT_EQ(AtLeast(FrmStb::Load(), "matching_stub_least.png"), std::vector<std::string>{});
}

}  // namespace
