// The command mailbox: codes posted while a wait pumps events arrive through
// WaitKey in order, key presses become the program's command codes, and the
// exit paths (negative slot 0, closed main window, termination request)
// make a wait return 27.
#include "shell/lib/Mailbox.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <csignal>
#include <functional>
#include <initializer_list>
#include <vector>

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

// A regression: two keys of a display window that came in within one pump
// (F9, then F11 0.1 s later, while the main window's wait slept) left only
// the second; F9 was lost. Keys never replace a code waiting to be acted
// on: they fill the slots, then line up, and the waits give them in turn.
TEST_F(MailboxTest, DisplayWindowKeysLineUpBehindCodesNotYetActedOn) {
    struct KeysCase {
        const char* name;
        Slots before;
        std::vector<int> keys;   // shift × 200 + key code
        std::vector<int> taken;  // the codes the waits then give, in order
    } const cases[] = {
        {"an empty mailbox", {0, 0}, {120}, {120}},
        {"behind a key not yet taken", {120, 0}, {122}, {120, 122}},
        {"behind a code being acted on", {82, 0}, {82}, {82, 82}},
        {"behind a pending code, in line", {82, 82}, {82, 82, 122}, {82, 82, 82, 82, 122}},
        // (A run clears slot 0 and leaves the R typed after the Generate
        // dialog's Enter in slot 1: F3 and F4 come after it.)
        {"behind a pending code, slot 0 cleared", {0, 82}, {114, 115}, {0, 82, 114, 115}},
        {"a modifier alone posts nothing", {120, 0}, {2 * 200 + 17}, {120}},
    };
    for (const KeysCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetMailbox();
        KeyQueue = c.before;
        for (const int code : c.keys) PostKey(code % 200, code / 200);
        std::vector<int> taken{KeyQueue[0]};
        for (TakeNext(); KeyQueue[0] != 0; TakeNext()) taken.push_back(KeyQueue[0]);
        EXPECT_EQ(taken, c.taken);
    }
    // A key given while the loop acted on the code before, after it cleared
    // slot 0, is given by the next wait, not cleared by it.
    ResetMailbox();
    PostKey(27, 0);
    PostLater({114});  // (what a wait that dropped the key would give)
    WaitKey(1);
    EXPECT_EQ(KeyQueue[0], 27);
    WaitKey(1);
    EXPECT_EQ(KeyQueue[0], 114);
    // A key held down repeats only into an empty mailbox.
    ResetMailbox();
    PostKey(37, 0, true);
    PostKey(37, 0, true);
    EXPECT_EQ(KeyQueue, (Slots{37, 0}));
    // Given within one pump of a wait, each comes out of a wait of its own.
    KeyQueue = {0, 0};
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            for (const int key : {120, 122, 115}) PostKey(key, 0);
        },
        Qt::QueuedConnection);
    for (const int key : {120, 122, 115}) {
        WaitKey(1);
        EXPECT_EQ(KeyQueue[0], key);
    }
}

// A window the user chooses claims control over another window's claim that
// no wait has given yet (the window the window manager gave the keys to as
// the one restored went), never over a key given; behind such a claim the
// loop acts on, it lines up (and the main loop, not yet acting on the
// claim, may take the choice in its place), behind a key, not.
TEST_F(MailboxTest, AChoiceClaimsOverAClaimNotYetGiven) {
    struct ClaimCase {
        const char* name;
        std::function<void()> before;  // during the wait, before the claim
        bool chosen;
        int given;  // what the wait gives
    } const cases[] = {
        {"an empty mailbox", [] {}, false, 113},
        {"a claim not yet given, chosen", [] { ClaimControl(120, false); }, true, 113},
        {"a claim not yet given, not chosen", [] { ClaimControl(120, false); }, false, 120},
        {"a key given", [] { PostKey(114, 0); }, true, 114},
    };
    for (const ClaimCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetMailbox();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&c] {
                c.before();
                ClaimControl(113, c.chosen);
            },
            Qt::QueuedConnection);
        WaitKey(1);
        EXPECT_EQ(KeyQueue[0], c.given);
    }
    // A claim the wait gave already is acted on; the choice is given after
    // it, once.
    ResetMailbox();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { ClaimControl(120, false); }, Qt::QueuedConnection);
    WaitKey(1);
    ClaimControl(113, true);
    ClaimControl(113, true);
    ClaimControl(114, false);
    EXPECT_EQ(KeyQueue, (Slots{120, 113}));
    EXPECT_TRUE(ClaimPassedByChoice());
    WaitKey(1);
    EXPECT_EQ(KeyQueue, (Slots{113, 0}));
    EXPECT_FALSE(ClaimPassedByChoice());
    // Taken in the claim's place, the choice counts as the user's.
    ResetMailbox();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { ClaimControl(120, false); }, Qt::QueuedConnection);
    WaitKey(1);
    ClaimControl(113, true);
    PostKey(78, 0);
    ASSERT_TRUE(ClaimPassedByChoice());
    TakeNext();
    EXPECT_EQ(KeyQueue, (Slots{113, 0}));
    EXPECT_TRUE(GivenByUser());
    EXPECT_TRUE(KeyWaiting());
    // A key the wait gave is acted on alone: the choice came before it.
    ResetMailbox();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { PostKey(114, 0); }, Qt::QueuedConnection);
    WaitKey(1);
    ClaimControl(113, true);
    EXPECT_EQ(KeyQueue, (Slots{114, 0}));
    EXPECT_FALSE(ClaimPassedByChoice());
}

// A window that closes withdraws its claim that no wait has given yet (over
// an empty slot, over the busy mark, lined up behind a claim the loop acts
// on); its code given by the user, or another window's claim, stays.
TEST_F(MailboxTest, AClosedWindowsClaimIsWithdrawn) {
    ClaimControl(115, true);
    WithdrawClaim(115);
    EXPECT_EQ(KeyQueue, (Slots{0, 0}));

    ClaimControl(114, false);
    WithdrawClaim(115);
    EXPECT_EQ(KeyQueue, (Slots{114, 0}));

    ResetMailbox();
    PostKey(115, 0);
    WithdrawClaim(115);
    EXPECT_EQ(KeyQueue, (Slots{115, 0}));

    ResetMailbox();
    MarkBusy();
    ClaimControl(115, true);
    WithdrawClaim(115);
    EXPECT_EQ(KeyQueue, (Slots{kBusyMark, 0}));
    EXPECT_EQ(EndBusy(0), 0);

    ResetMailbox();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { ClaimControl(120, false); }, Qt::QueuedConnection);
    WaitKey(1);
    ClaimControl(115, true);
    ASSERT_EQ(KeyQueue, (Slots{120, 115}));
    WithdrawClaim(115);
    EXPECT_EQ(KeyQueue, (Slots{120, 0}));
    EXPECT_FALSE(ClaimPassedByChoice());

    // A claim the wait gave (or a polling loop took, as the 3D view's frames
    // do), its window closed before the loop acted on it (the window's
    // unload clears its code): the loop goes back instead.
    for (const bool polled : {false, true})
        for (const bool cleared : {false, true}) {
            ResetMailbox();
            if (polled) {
                ClaimControl(115, true);
                TakePolled();
            } else {
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [] { ClaimControl(115, true); }, Qt::QueuedConnection);
                WaitKey(1);
            }
            EXPECT_TRUE(ChoiceGiven());
            EXPECT_EQ(ClosedClaim(), 0);
            WithdrawClaim(115);
            if (cleared) KeyQueue[0] = 0;
            ASSERT_EQ(ClosedClaim(), 115) << polled << cleared;
            DropClosedClaim(113);
            EXPECT_EQ(KeyQueue, (Slots{113, 0}));
            EXPECT_EQ(ClosedClaim(), 0);
            EXPECT_FALSE(ChoiceGiven());
        }
    // Once the loop has acted on it and waits again, a close is no claim's.
    ResetMailbox();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { ClaimControl(115, true); }, Qt::QueuedConnection);
    WaitKey(1);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { PostKey(74, 0); }, Qt::QueuedConnection);
    WaitKey(1);
    WithdrawClaim(115);
    EXPECT_EQ(ClosedClaim(), 0);
}

// A chosen window's claim that waited behind slot 0 (lined up behind a
// claim the loop acted on, handed out at the end of a busy time, put in
// line as the loop went busy) is a claim still as a wait gives it: its
// window closed while it waits, no wait gives it; closed after a wait gave
// it, before the loop acted on it, the loop goes back instead. The user's
// own key for the window stays a key.
TEST_F(MailboxTest, AClaimThatWaitedBehindIsStillAClaimWhenItsWindowCloses) {
    const auto later = [](std::function<void()> f) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(f), Qt::QueuedConnection);
    };
    struct Road {
        const char* name;
        std::function<void()> behind;  // leaves the claim of 122 waiting behind slot 0
    } const roads[] = {
        {"lined up behind a claim acted on",
         [later] {
             later([] { ClaimControl(113, true); });
             WaitKey(1);
             ClaimControl(122, true);
             ASSERT_EQ(KeyQueue, (Slots{113, 122}));
         }},
        {"over the busy mark, handed out",
         [] {
             MarkBusy();
             ClaimControl(122, true);
             KeyQueue = {113, EndBusy(113)};
             ASSERT_EQ(KeyQueue, (Slots{113, 122}));
         }},
        {"lined up, then the loop went busy",
         [later] {
             later([] { ClaimControl(113, true); });
             WaitKey(1);
             ClaimControl(122, true);
             MarkBusy();
             KeyQueue = {113, EndBusy(113)};
             ASSERT_EQ(KeyQueue, (Slots{113, 122}));
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        for (const bool cleared : {false, true}) {
            ResetMailbox();
            road.behind();
            WaitKey(1);
            ASSERT_EQ(KeyQueue[0], 122);
            EXPECT_TRUE(ChoiceGiven());
            WithdrawClaim(122);
            if (cleared) KeyQueue[0] = 0;  // (the Smith chart's unload clears its code)
            EXPECT_EQ(ClosedClaim(), 122) << cleared;
        }
        ResetMailbox();
        road.behind();
        WithdrawClaim(122);
        EXPECT_EQ(KeyQueue, (Slots{113, 0}));
        EXPECT_FALSE(KeyWaiting());
    }
    // Closed while it waits in line during a busy time: not handed out.
    ResetMailbox();
    later([] { ClaimControl(113, true); });
    WaitKey(1);
    ClaimControl(122, true);
    MarkBusy();
    WithdrawClaim(122);
    EXPECT_EQ(EndBusy(113), 0);
    // A loop that moves slot 1 into slot 0 itself (the 3D view's rebuild)
    // and polls it: closed before the poll, the claim goes; after, the loop
    // goes back.
    for (const bool polled : {false, true}) {
        ResetMailbox();
        roads[0].behind();
        KeyQueue = {KeyQueue[1], 0};
        if (polled) TakePolled();
        WithdrawClaim(122);
        EXPECT_EQ(KeyQueue[0], polled ? 122 : 0);
        EXPECT_EQ(ClosedClaim(), polled ? 122 : 0);
    }
    // F11 typed: the user's key for the window is acted on whatever closes.
    ResetMailbox();
    later([] { ClaimControl(113, true); });
    WaitKey(1);
    PostKey(122, 0);
    WithdrawClaim(122);
    WaitKey(1);
    WithdrawClaim(122);
    EXPECT_EQ(KeyQueue[0], 122);
    EXPECT_EQ(ClosedClaim(), 0);
}

// A key typed while the loop opens a window is taken out of line for that
// window only when it is the next one the user gave; the rest stay in turn.
TEST_F(MailboxTest, TakeWaitingTakesOnlyTheNextKeyTheUserGave) {
    struct TakeCase {
        const char* name;
        std::function<void()> post;  // with 118 being acted on in slot 0
        bool taken;
        std::vector<int> after;  // what the waits then give, in order
    } const cases[] = {
        {"the key in slot 1", [] { PostKey(27, 0); }, true, {118}},
        {"a window's own code in slot 1", [] { PostCmd(27); }, false, {118, 27}},
        {"behind another key",
         [] {
             PostKey(114, 0);
             PostKey(27, 0);
         },
         false,
         {118, 114, 27}},
        {"the first key in line (the loop busy)",
         [] {
             MarkBusy();
             KeyQueue[0] = 118;
             PostKey(27, 0);
             PostKey(114, 0);
         },
         true,
         {118, 114}},
    };
    for (const TakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetMailbox();
        KeyQueue = {118, 0};
        c.post();
        EXPECT_EQ(TakeWaiting(27), c.taken);
        std::vector<int> after{KeyQueue[0]};
        for (TakeNext(); KeyQueue[0] != 0; TakeNext()) after.push_back(KeyQueue[0]);
        EXPECT_EQ(after, c.after);
    }
}

// The keys typed on after the key that opened a box (83, acted on in slot
// 0 after a wait) are taken for the box in turn, up to the first one it
// does not take (a window's key); a window's own code and keys given while
// the loop is busy or away are not the box's.
TEST_F(MailboxTest, KeysTypedOnAfterTheKeyThatOpenedABoxAreTakenForIt) {
    const auto notWindowKey = [](int code) { return code < 112 || code > 123; };
    struct BoxCase {
        const char* name;
        std::function<void()> post;
        std::vector<int> taken;
        std::vector<int> after;  // what the waits then give, in order
    } const cases[] = {
        {"keys in slot 1 and in line",
         [] {
             PostKey(53, 0);
             PostKey(13, 0);
             PostKey(114, 0);
             PostKey(78, 0);
         },
         {53, 13},
         {114, 78}},
        {"a window's own code", [] { PostCmd(53); }, {}, {53}},
        {"the code a loop that polls slot 0 acts on",
         [] {
             KeyQueue[0] = 0;
             PostKey(191, 0);
         },
         {},
         {}},
        {"keys given while busy",
         [] {
             MarkBusy();
             PostKey(53, 0);
         },
         {},
         {53}},
        {"keys given during a run",
         [] {
             MarkAway();
             PostKey(53, 0);
         },
         {},
         {53}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetMailbox();
        PostKey(83, 0);
        WaitKey(0);
        c.post();
        std::vector<int> taken;
        for (int code; (code = TakeNextGivenIf(+notWindowKey)) != 0;) taken.push_back(code);
        EXPECT_EQ(taken, c.taken);
        std::vector<int> after;
        if (KeyQueue[0] == kBusyMark) after.push_back(EndBusy(0));
        for (TakeNext(); KeyQueue[0] != 0; TakeNext()) after.push_back(KeyQueue[0]);
        EXPECT_EQ(after, c.after);
    }
}

// While the loop is busy bringing windows up, slot 0 holds the mark: the
// windows' own posts go, the keys (and a code pending before) come after.
TEST_F(MailboxTest, KeysGivenWhileTheLoopIsBusyComeAfterInTurn) {
    KeyQueue = {120, 122};  // F9 dispatched, F11 given in the same pump
    MarkBusy();
    EXPECT_EQ(KeyQueue, (Slots{kBusyMark, 0}));
    PostCmd(114);  // a window shown posts its own code
    PostKey(116, 0);
    PostKey(82, 0);
    EXPECT_EQ(KeyQueue[0], kBusyMark);
    EXPECT_EQ(EndBusy(113), 122);
    EXPECT_EQ(KeyQueue, (Slots{0, 0}));
    for (const int key : {116, 82}) {
        WaitKey(1);
        EXPECT_EQ(KeyQueue[0], key);
    }
    // A code naming the window about to run is dropped; a handler's code
    // written over the mark comes after the keys.
    MarkBusy();
    PostKey(113, 0);
    KeyQueue[0] = 479;
    EXPECT_EQ(EndBusy(113), 479);
    MarkBusy();
    EXPECT_EQ(EndBusy(113), 0);
    // F1 written over the mark (the card editor writes its window keys) is
    // the help's key, not the mark.
    MarkBusy();
    KeyQueue[0] = 112;
    EXPECT_EQ(EndBusy(113), 112);
    // A drawing call that empties slot 0 meanwhile takes no key: keys line
    // up all the busy time, a held key's repeats go.
    MarkBusy();
    KeyQueue = {0, 0};
    PostKey(82, 0);
    PostKey(37, 0, true);
    EXPECT_EQ(KeyQueue, (Slots{0, 0}));
    KeyQueue = {kBusyMark, 0};
    EXPECT_EQ(EndBusy(113), 82);
    EXPECT_EQ(EndBusy(113), 0);
    // A busy time left unended (a load given up) ends at the next wait:
    // keys fill the slots again.
    MarkBusy();
    PostLater({115});
    WaitKey(1);
    EXPECT_EQ(KeyQueue[0], 115);
    PostKey(116, 0);
    EXPECT_EQ(KeyQueue, (Slots{115, 116}));
}

// A regression: a menu shortcut (F3 in the main window) wrote slot 0 over
// the key typed 0.1 s before it; a key given during a run, after the loop
// cleared slot 0, was dropped by the load step's mark; a menu command given
// while the loop was busy (Show > Next run) went with the busy time. A
// command given by a menu, its shortcut or a button lines up as keys do.
TEST_F(MailboxTest, MenuCommandsLineUpWithTheKeys) {
    PostKey(114, 0);  // F3, a key
    PostGiven(115);   // F4, the pattern entry's shortcut
    PostGiven(514);   // Ctrl+F3
    PostKey(114, 0);
    for (const int code : {114, 115, 514, 114}) {
        WaitKey(1);
        EXPECT_EQ(KeyQueue[0], code);
    }
    // During a run: slot 0 cleared, a key comes into it; the load step
    // starts after the run.
    KeyQueue = {0, 0};
    PostKey(114, 0);
    PostKey(115, 0);
    MarkBusy();
    PostGiven(82);  // a menu command while the windows are drawn
    EXPECT_EQ(EndBusy(113), 114);
    for (const int code : {115, 82}) {
        WaitKey(1);
        EXPECT_EQ(KeyQueue[0], code);
    }
    // The code being acted on is no key given meanwhile.
    KeyQueue = {118, 0};
    MarkBusy();
    EXPECT_EQ(EndBusy(113), 0);
    // A loop starting afresh drops a window's own post, never a key.
    KeyQueue = {117, 0};
    PostCmd(114);
    DropPosted();
    EXPECT_EQ(KeyQueue, (Slots{117, 0}));
    PostKey(115, 0);
    DropPosted();
    EXPECT_EQ(KeyQueue, (Slots{117, 115}));
    MarkBusy();
    PostKey(116, 0);
    KeyQueue = {117, EndBusy(117)};
    DropPosted();
    EXPECT_EQ(KeyQueue, (Slots{117, 115}));
}

// A display window's menu entry (N, wire numbers, in the geometry window
// 114) is acted on in that window: its code alone when that window's loop
// takes it next; else the window's code comes first. Chosen while the loop
// is busy, both line up and stay: the end of the busy time passes over the
// window's code when that window runs next anyway.
TEST_F(MailboxTest, AWindowsMenuEntryIsActedOnInThatWindow) {
    struct EntryCase {
        const char* name;
        std::function<void()> before;  // the loop's state as the entry is chosen
        int own;                       // when busy: the window the busy time hands control to
        std::vector<int> given;        // the codes the waits then give, in turn
    } const cases[] = {
        {"its loop waits", [] { ActWin = 114; }, 0, {78}},
        {"another window's loop waits", [] { ActWin = 113; }, 0, {114, 78}},
        {"the window claimed control as it was clicked",
         [] {
             ActWin = 113;
             KeyQueue[0] = 114;
         },
         0,
         {114, 78}},
        {"its loop acts on a code (a right click's menu)",
         [] {
             ActWin = 114;
             PostKey(93, 0);
             WaitKey(1);
         },
         0,
         {93, 78}},
        {"a key typed before it",
         [] {
             ActWin = 114;
             PostKey(113, 0);
         },
         0,
         {113, 114, 78}},
        {"busy, handing control to the window",
         [] {
             ActWin = 114;
             MarkBusy();
         },
         114,
         {78}},
        {"a run, its loop having had control",
         [] {
             ActWin = 114;
             MarkAway();
         },
         0,
         {114, 78}},
        {"busy, handing control to another window",
         [] {
             ActWin = 114;
             MarkBusy();
             PostKey(82, 0);
         },
         113,
         {82, 114, 78}},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetMailbox();
        c.before();
        PostGivenIn(114, 78);
        if (c.own != 0) KeyQueue = {c.own, EndBusy(c.own)};
        // (After a busy time slot 0 holds the window being run.)
        std::vector<int> given;
        if (c.own == 0 && KeyQueue[0] != 0) given.push_back(KeyQueue[0]);
        for (TakeNext(); KeyQueue[0] != 0; TakeNext()) given.push_back(KeyQueue[0]);
        EXPECT_EQ(given, c.given);
    }
}

// A key typed into a display window while the engine runs is given in
// that window (the run's load hands control to the main window here):
// G and X typed into the Smith chart went to the window that got control
// after the load. Other keys follow the codes given before them.
TEST_F(MailboxTest, AKeyTypedIntoAWindowDuringARunIsActedOnThere) {
    struct KeyCase {
        const char* name;
        bool run;  // typed during a run, whose load follows
        std::function<void()> typed;
        std::vector<int> given;  // the codes the waits then give, in turn
    } const cases[] = {
        {"its loop had control",
         true,
         [] {
             ActWin = 122;
             PostKeyIn(122, 71, 0);
             PostKeyIn(122, 88, 0);
         },
         {113, 122, 71, 88}},
        {"the window claimed control as it was clicked",
         true,
         [] {
             KeyQueue[0] = 122;
             PostKeyIn(122, 71, 0);
         },
         {113, 122, 71}},
        {"after F3",
         true,
         [] {
             PostKey(114, 0);
             PostKeyIn(113, 78, 0);
         },
         {113, 114, 78}},
        {"a held key", true, [] { PostKeyIn(122, 71, 0, true); }, {113}},
        {"no run, its loop waits",
         false,
         [] {
             ActWin = 122;
             PostKeyIn(122, 71, 0);
             PostKeyIn(122, 88, 0);
         },
         {71, 88}},
        {"no run, after F3",
         false,
         [] {
             ActWin = 113;
             PostKey(114, 0);
             PostKeyIn(113, 78, 0);
         },
         {114, 78}},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetMailbox();
        ActWin = 113;
        if (c.run) MarkAway();
        c.typed();
        if (c.run) {
            MarkBusy();
            KeyQueue = {113, EndBusy(113)};
        }
        std::vector<int> given;
        if (KeyQueue[0] != 0) given.push_back(KeyQueue[0]);
        for (TakeNext(); KeyQueue[0] != 0; TakeNext()) given.push_back(KeyQueue[0]);
        EXPECT_EQ(given, c.given);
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
    // Keys still waiting are not acted on.
    KeyQueue = {114, 0};
    for (const int key : {115, 116, 82}) PostKey(key, 0);
    ActWin = -1;
    WaitKey(1);
    EXPECT_EQ(KeyQueue, (Slots{27, 0}));
    ActWin = 0;
    KeyQueue = {114, 0};
    PostLater({118});
    WaitKey(1);
    EXPECT_EQ(KeyQueue[0], 118);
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
