// The command mailbox: codes posted while a wait pumps events arrive through
// WaitKey in order, key presses become the program's command codes, and the
// exit paths (negative slot 0, closed main window, termination request)
// make a wait return 27.
#include "shell/lib/Mailbox.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <csignal>
#include <initializer_list>

#include "platform/core/EventPump.h"
#include "platform/core/Keys.h"

namespace {

using Slots = std::array<int, 2>;

class MailboxTest : public ::testing::Test {
protected:
    void SetUp() override { ResetMailbox(); }
    void TearDown() override { ResetMailbox(); }

    // Posts the codes from a handler that runs only when a wait pumps.
    static void PostLater(std::initializer_list<int> codes) {
        for (int code : codes)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [code] { PostCmd(code); }, Qt::QueuedConnection);
    }
};

TEST_F(MailboxTest, PostFillsSlotZeroThenOverwritesSlotOne) {
    PostCmd(114);
    EXPECT_EQ(KeyQueue, (Slots{114, 0}));
    PostCmd(115);
    PostCmd(116);
    EXPECT_EQ(KeyQueue, (Slots{114, 116}));

    // A pending code is taken at once, without pumping.
    WaitKey(1000);
    EXPECT_EQ(KeyQueue, (Slots{116, 0}));
}

TEST_F(MailboxTest, CodesPostedDuringAWaitArriveInOrder) {
    PostLater({113, 118});
    WaitKey(1);
    EXPECT_EQ(KeyQueue, (Slots{113, 118}));
    WaitKey(1);
    EXPECT_EQ(KeyQueue, (Slots{118, 0}));

    // The code the caller already read is cleared before waiting again.
    PostLater({114});
    WaitKey(1);
    EXPECT_EQ(KeyQueue, (Slots{114, 0}));
}

TEST_F(MailboxTest, KeyPressesBecomeCommandCodes) {
    struct KeyCase {
        const char* name;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        int code;
    } const cases[] = {
        {"S", Qt::Key_S, Qt::NoModifier, 83},
        {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, 483},
        {"Shift+Ctrl+S", Qt::Key_S, Qt::ShiftModifier | Qt::ControlModifier, 683},
        {"Ctrl alone", Qt::Key_Control, Qt::ControlModifier, 0},
        {"Shift alone", Qt::Key_Shift, Qt::ShiftModifier, 0},
        {"Alt alone", Qt::Key_Alt, Qt::AltModifier, 0},
        {"Ctrl+F1", Qt::Key_F1, Qt::ControlModifier, 512},
        {"Alt+9", Qt::Key_9, Qt::AltModifier, 857},
        {"Shift+?", Qt::Key_Question, Qt::ShiftModifier, 391},
        {"Shift+PgUp", Qt::Key_PageUp, Qt::ShiftModifier, 233},
        {"Esc", Qt::Key_Escape, Qt::NoModifier, 27},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        KeyQueue = {114, 116};
        const platform::KeyDown key = platform::TranslateKey(c.qtKey, c.modifiers);
        KeyCmd(key.keyCode, key.shift);
        // Slot 0 is overwritten, the pending code stays.
        EXPECT_EQ(KeyQueue, (Slots{c.code, 116}));
    }
}

TEST_F(MailboxTest, ModifierCodeWithoutShiftStateIsKept) {
    // Only a modifier reported with a shift state counts as "alone".
    KeyCmd(17, 0);
    EXPECT_EQ(KeyQueue[0], 17);
}

TEST_F(MailboxTest, NegativeSlotZeroGivesExitAtOnce) {
    KeyQueue = {-5, 118};
    WaitKey(1000);
    EXPECT_EQ(KeyQueue, (Slots{27, 0}));
}

TEST_F(MailboxTest, ClosedMainWindowMakesTheWaitReturnExit) {
    ActWin = -1;
    WaitKey(1);
    EXPECT_EQ(KeyQueue, (Slots{27, 0}));
}

TEST_F(MailboxTest, MainWindowClosedDuringTheWaitEndsIt) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { ActWin = -1; }, Qt::QueuedConnection);
    WaitKey(1);
    EXPECT_EQ(KeyQueue[0], 27);
}

TEST_F(MailboxTest, TerminationRequestArrivesAsExitCode) {
    platform::CatchTermination();
    std::raise(SIGTERM);
    WaitKey(1);
    EXPECT_EQ(KeyQueue[0], 27);
    // The request is consumed: the next wait waits for a real code.
    EXPECT_FALSE(platform::TerminationRequested());
    PostLater({114});
    WaitKey(1);
    EXPECT_EQ(KeyQueue[0], 114);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

}  // namespace
