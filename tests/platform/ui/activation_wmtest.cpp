// Window activation under openbox: a window becomes the active one when the
// X server gives it the keys, not when a request to activate it is seen on
// the display.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QThread>
#include <QWidget>
#include <csignal>
#include <cstring>
#include <string>
#include <utility>

#include "platform/core/EventPump.h"
#include "platform/ui/Activation.h"
#include "platform/x11/Keyboard.h"
#include "platform/x11/Windows.h"
#include "platform/x11/Xcb.h"
#include "support/XSession.h"

namespace {

using platform::x11::Connection;

xcb_window_t Id(QWidget& window) { return static_cast<xcb_window_t>(window.winId()); }

xcb_window_t XFocus() {
    Connection x;
    const auto focus =
        platform::x11::Take(xcb_get_input_focus_reply(x.Get(), xcb_get_input_focus(x.Get()), nullptr));
    return focus ? focus->focus : xcb_window_t{XCB_WINDOW_NONE};
}

// Pumps events until the condition holds, or for the time given.
bool PumpUntil(const std::function<bool()>& holds, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!holds() && clock.elapsed() < ms) platform::SleepPumping(20);
    return holds();
}

// Asks the window manager to activate the window, as an application does
// (source 1) or as a pager does (source 2).
void RequestActive(xcb_window_t window, std::uint32_t source = 1) {
    Connection x;
    xcb_client_message_event_t request;
    std::memset(&request, 0, sizeof request);
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = platform::x11::Atom(x.Get(), "_NET_ACTIVE_WINDOW");
    request.data.data32[0] = source;
    request.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(x.Get(), 0, x.Root(),
                   XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    x.RoundTrip();
}

// The program takes the window for active, and the X server gives it the keys.
bool HasTheKeys(QWidget& window) { return window.isActiveWindow() && XFocus() == Id(window); }

// The window gets the keys within a while.
bool GetsTheKeys(QWidget& window) {
    return PumpUntil([&] { return HasTheKeys(window); }, 10000);
}

// Shows the windows in a row, left to right.
void ShowInARow(std::initializer_list<QWidget*> windows) {
    int x = 50;
    for (QWidget* window : windows) {
        window->setGeometry(x, 100, 250, 200);
        window->show();
        x += 300;
    }
}

// Gives the window the keys, then waits until the windows shown (and those
// of the tests before, gone) count as the window manager's activations no
// more.
bool ActiveAndSettled(QWidget& window) {
    platform::AskActivation(window);
    if (!GetsTheKeys(window)) return false;
    PumpUntil([] { return false; }, 1600);
    return true;
}

// The window gets the keys, and still has them a second later.
bool GetsAndKeepsTheKeys(QWidget& window) {
    if (!GetsTheKeys(window)) return false;
    PumpUntil([] { return false; }, 1000);
    return HasTheKeys(window);
}

// Shows two windows side by side, the first with the keys.
bool ShowSideBySide(QWidget& first, QWidget& second) {
    first.setGeometry(50, 100, 250, 200);
    second.setGeometry(350, 100, 250, 200);
    second.show();
    first.show();
    platform::AskActivation(first);
    return GetsTheKeys(first);
}

// Requests the window manager does not carry out (the window takes no keys)
// leave the program's active window where the X server gives the keys; one
// it carries out activates the window asked for.
TEST(ActivationTest, OnlyTheKeysGivenActivateAWindow) {
    QWidget first;
    QWidget second;
    QWidget keyless;
    keyless.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    ShowInARow({&keyless, &second, &first});
    platform::AskActivation(first);
    ASSERT_TRUE(GetsTheKeys(first));

    for (int request = 0; request < 3; ++request) RequestActive(Id(keyless));
    PumpUntil([&] { return keyless.isActiveWindow(); }, 1000);
    EXPECT_EQ(XFocus(), Id(first));
    EXPECT_TRUE(first.isActiveWindow())
        << "the program takes the keys to be where the X server does not give them";

    RequestActive(Id(second));
    EXPECT_TRUE(GetsTheKeys(second));
}

// The program's request for a window that the window manager carries out
// only after the user chose another window (a pager's activation of it,
// in the same breath) is late: the window chosen is asked for again and
// keeps the keys.
TEST(ActivationTest, AnEchoAfterTheUsersChoiceLeavesTheChosenWindowTheKeys) {
    QWidget asked, chosen, third;
    ShowInARow({&asked, &chosen, &third});
    ASSERT_TRUE(ActiveAndSettled(third));

    // The program asks for one window; the user then chooses another, and
    // the program's request is carried out only after that choice.
    platform::NoteActivationAsked(asked);
    RequestActive(Id(chosen), 2);
    RequestActive(Id(asked));
    EXPECT_TRUE(PumpUntil([&] { return platform::LateActivation(asked); }, 10000))
        << "the program's echo was not taken for late";
    EXPECT_TRUE(GetsTheKeys(chosen)) << "the window the user chose lost the keys";
}

// A window asked for again before the window manager carried out the first
// request, both requests carried out only after a later request for another
// window (the keys passed to that window between them): both activations
// are late, and the window asked for last ends with the keys.
TEST(ActivationTest, ARequestMadeAgainIsLateLikeTheFirst) {
    QWidget asked, last, start;
    ShowInARow({&asked, &last, &start});
    ASSERT_TRUE(ActiveAndSettled(start));

    platform::NoteActivationAsked(asked);
    platform::NoteActivationAsked(asked);
    platform::NoteActivationAsked(last);
    for (QWidget* window : {&asked, &last, &asked}) {
        RequestActive(Id(*window));
        PumpUntil([] { return false; }, 200);
    }
    EXPECT_TRUE(GetsAndKeepsTheKeys(last)) << "the window asked for twice took the keys back";
}

// A request the window manager carries out while the window has the keys
// already (asked for twice in a row) brings no activation: the user's
// choice of that window right after the program asked for another is not
// taken for the program's echo, and the window keeps the keys.
TEST(ActivationTest, ARequestCarriedOutWithTheKeysThereAlreadyBringsNoActivation) {
    QWidget twice, other, start;
    ShowInARow({&twice, &other, &start});
    ASSERT_TRUE(ActiveAndSettled(start));

    platform::NoteActivationAsked(twice);
    platform::NoteActivationAsked(twice);
    RequestActive(Id(twice));
    RequestActive(Id(twice));
    ASSERT_TRUE(GetsTheKeys(twice));
    platform::AskActivation(other);
    ASSERT_TRUE(GetsTheKeys(other));
    RequestActive(Id(twice), 2);
    EXPECT_TRUE(GetsAndKeepsTheKeys(twice)) << "the window the user chose lost the keys";
}

// A window restored from minimised by a pager, as the program asks for the
// window that has the keys (its request sent before it learnt of the
// restore, and carried out after it): the window restored keeps the keys.
TEST(ActivationTest, AWindowAPagerRestoresKeepsTheKeysOverTheProgramsRequestMadeMeanwhile) {
    QWidget active, restored;
    ASSERT_TRUE(ShowSideBySide(active, restored));
    PumpUntil([] { return false; }, 1600);
    restored.showMinimized();
    ASSERT_TRUE(PumpUntil([&] { return !restored.testAttribute(Qt::WA_Mapped); }, 10000));

    RequestActive(Id(restored), 2);
    QElapsedTimer clock;
    clock.start();
    while (XFocus() != Id(restored) && clock.elapsed() < 10000) QThread::msleep(5);
    ASSERT_EQ(XFocus(), Id(restored));
    platform::AskActivation(active);  // (the program still takes it for active)
    EXPECT_TRUE(PumpUntil([&] { return platform::LateActivation(active); }, 10000))
        << "the program's request carried out after the restore was not taken for late";
    EXPECT_TRUE(GetsTheKeys(restored)) << "the window restored lost the keys";
}

// A window shown behind is not given the keys as the window manager maps
// it, also when it was made and shown before to take them: the window with
// the keys keeps them.
TEST(ActivationTest, AWindowShownBehindLeavesTheKeysWhereTheyAre) {
    QWidget front, behind;
    ASSERT_TRUE(ShowSideBySide(front, behind));
    for (int showing = 0; showing < 2; ++showing) {
        behind.hide();
        ASSERT_TRUE(PumpUntil([&] { return !behind.testAttribute(Qt::WA_Mapped); }, 10000));
        platform::ShowBehind(behind);
        ASSERT_TRUE(PumpUntil([&] { return behind.testAttribute(Qt::WA_Mapped); }, 10000));
        PumpUntil([&] { return behind.isActiveWindow(); }, 1500);
        EXPECT_EQ(XFocus(), Id(front)) << "showing " << showing;
        EXPECT_TRUE(front.isActiveWindow()) << "showing " << showing;
    }
}

// A window that notes the text of the keys it gets and whether it was
// closed.
class Noting : public QWidget {
public:
    std::string keys;
    bool closed = false;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys += event->text().toStdString(); }
    void closeEvent(QCloseEvent* event) override {
        closed = true;
        QWidget::closeEvent(event);
    }
};

// What a pager's choice meets as the window manager carries it out late:
// the window manager held (stopped) while a pager asks for the window
// chosen and keys are typed, so that the X server hands them to the window
// that has the keys; then it carries the choice out (or not, released
// once the test has seen what it is after).
class LateChoice {
public:
    LateChoice(Noting& had, Noting& chosen) {
        if (!ShowSideBySide(had, chosen) || !testsupport::XSession::Current()) return;
        PumpUntil([] { return false; }, 1600);
        testsupport::XSession::Current()->SignalWindowManager(SIGSTOP);
        RequestActive(Id(chosen), 2);
        m_ready = true;
    }
    ~LateChoice() { Release(); }
    explicit operator bool() const { return m_ready; }
    // The window manager goes on.
    void Release() {
        if (std::exchange(m_ready, false)) testsupport::XSession::Current()->SignalWindowManager(SIGCONT);
    }

private:
    bool m_ready = false;
};

// Keys typed as a pager chooses a window, which the X server hands the
// window that had the keys before the window manager carried the choice
// out, are the chosen window's, in the order typed, and so is the window
// manager's Alt+F4 typed then (should it close the window it gave the keys
// last, the chosen one closes).
TEST(ActivationTest, KeysTypedAsAPagerChoosesAWindowAreThatWindows) {
    using platform::x11::Key;
    Noting had, chosen;
    LateChoice choice(had, chosen);
    ASSERT_TRUE(choice);
    ASSERT_TRUE(
        platform::x11::Type({{0, Key::None, U'a'}, {0, Key::None, U'b'}, {platform::x11::ModAlt, Key::F4}}));
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(had.keys, "");
    choice.Release();
    EXPECT_TRUE(PumpUntil([&] { return chosen.keys == "ab" && chosen.closed; }, 10000))
        << "the chosen window got '" << chosen.keys << "', closed " << chosen.closed;
    EXPECT_EQ(had.keys, "");
    EXPECT_FALSE(had.closed);
}

// Keys held for a window the window manager does not give the keys to
// within a while go to the window the X server handed them, in turn; a
// close with no key typed since the choice, or once the keys typed were
// let go (a click on the window's close button), is the window's own.
TEST(ActivationTest, KeysHeldForAWindowThatDoesNotGetThemGoWhereTheyWereTyped) {
    using platform::x11::Key;
    Noting had, chosen;
    LateChoice choice(had, chosen);
    ASSERT_TRUE(choice);
    ASSERT_TRUE(platform::x11::Type({{0, Key::None, U'a'}}));
    EXPECT_TRUE(PumpUntil([&] { return had.keys == "a"; }, 10000)) << "got '" << had.keys << "'";
    EXPECT_EQ(chosen.keys, "");
    choice.Release();

    Noting third, fourth;
    LateChoice untyped(third, fourth);
    ASSERT_TRUE(untyped);
    platform::x11::Close(Id(third));
    EXPECT_TRUE(PumpUntil([&] { return third.closed; }, 10000));
    EXPECT_FALSE(fourth.closed);
    untyped.Release();

    Noting fifth, sixth;
    LateChoice letGo(fifth, sixth);
    ASSERT_TRUE(letGo);
    ASSERT_TRUE(platform::x11::Type({{0, Key::None, U'c'}}));
    letGo.Release();
    ASSERT_TRUE(PumpUntil([&] { return sixth.keys == "c"; }, 10000)) << "got '" << sixth.keys << "'";
    platform::x11::Close(Id(fifth));
    EXPECT_TRUE(PumpUntil([&] { return fifth.closed; }, 10000));
    EXPECT_FALSE(sixth.closed);
}

}  // namespace
