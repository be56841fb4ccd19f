// The matching windows at their least size. Regression: the network window
// (F10) could be made 100 x 100 pixels with every value hidden. Each keeps
// the size where all its controls stand whole, told to the window system,
// and at that size no control lies over another, none reaches past the
// window and no text is cut. Pictures in <build>/test-output/. And the stub
// window's number boxes, which take only numbers in their ranges.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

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
#include "support/TypedBoxWalk.h"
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

// Every box of the stub window, typed into and left with TAB: what no box
// takes and the values beyond its range are refused with a message naming
// the box, which keeps what it held, and the solutions stay those of the
// numbers before; then a good value is taken.
TEST_F(MatchWindowsTest, StubBoxesTakeOnlyNumbersInTheirRange) {
    MatchPend = 0;
    FrmStb& w = FrmStb::Load();
    testsupport::ShowActive(w);
    const auto box = [&w](const char* name) { return w.Control<QLineEdit>(QString::fromLatin1(name)); };
    const struct {
        const char* box;
        const char* name;
        std::vector<std::string> outside;
        const char* good;
    } boxes[] = {
        {"TxtFr", "Frequency (MHz)", {"0", "-14"}, "14.1"},
        {"TxtZsrc", "Z0 (rig/feed)", {"0", "32768"}, "75"},
        {"TxtZant(1)", "Z-load (antenna)", {}, "60"},
        {"TxtZant(2)", "Z-load (antenna) +j", {}, "-20"},
        {"TxtZ0(1)", "Line (antenna to stub) Z0", {"0", "-50", "32768"}, "60"},
        {"TxtVF(1)", "Line (antenna to stub) VF", {"0", "0.004", "1.01"}, "0.8"},
        {"TxtZ0(2)", "Stub (L2) Z0", {"0", "32768"}, "100"},
        {"TxtVF(2)", "Stub (L2) VF", {"0", "-0.66", "1.5"}, "0.7"},
        {"TxtL1a", "L1 A (mtr)", {"-1"}, "3.3"},
        {"TxtL2ao", "L2 A open (mtr)", {"-0.5"}, "2"},
        {"TxtL2as", "L2 A short (mtr)", {"-0.5"}, "1"},
        {"TxtL1b", "L1 B (mtr)", {"-1"}, "4"},
        {"TxtL2bo", "L2 B open (mtr)", {"-1"}, "2"},
        {"TxtL2bs", "L2 B short (mtr)", {"-1"}, "1"},
    };
    for (const auto& b : boxes) {
        QString results;
        for (const char* r : {"TxtL1a", "TxtL1b", "TxtL2ao", "TxtL2bo"}) results += box(r)->text() + " ";
        const bool input = std::string(b.box).rfind("TxtL", 0) != 0;
        testsupport::WalkBox(dialogs, box(b.box), b.name, b.outside, b.good);
        if (!input) continue;
        // Nothing refused was computed; the good value was.
        QString now;
        for (const char* r : {"TxtL1a", "TxtL1b", "TxtL2ao", "TxtL2bo"}) now += box(r)->text() + " ";
        EXPECT_NE(now, results) << b.name;
    }
    EXPECT_EQ(box("TxtVF(1)")->text().toStdString(), "0.80") << "shown with two decimals";

    // The hand-over (its button pressed with the box still focused, or
    // clicked, which leaves the box) and the keys that leave the window
    // check the box being typed into first: nothing is handed over, nothing
    // posted, and the box keeps the focus.
    QPushButton* handOver = w.Control<QPushButton>("CmdGen");
    for (Qt::Key key : {Qt::Key_unknown, Qt::Key_Launch0, Qt::Key_F7, Qt::Key_Return}) {
        const QString before = box("TxtFr")->text();
        testsupport::TypeOver(box("TxtFr"), "1e999");
        KeyQueue[0] = 0;
        dialogs.calls.clear();
        if (key == Qt::Key_unknown) {
            handOver->click();
        } else if (key == Qt::Key_Launch0) {
            QTest::mouseClick(handOver, Qt::LeftButton);
        } else {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(QApplication::focusWidget(), &press);
        }
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0].rfind("Not taken for Frequency (MHz): 1e999\n", 0), 0u);
        EXPECT_EQ(box("TxtFr")->text(), before);
        EXPECT_EQ(MatchPend, 0);
        EXPECT_EQ(KeyQueue[0], 0);
        EXPECT_TRUE(testsupport::PollUntil([&] { return box("TxtFr")->hasFocus(); }));
    }
}

}  // namespace
