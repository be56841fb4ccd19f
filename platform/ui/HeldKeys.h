// Keys typed for a window of the program before the X server gives it the
// keys: the presses the server hands another window meanwhile are set
// aside before Qt sees them (Qt would act on them in that window, or drop
// them there when it is blocked by the window on its way, a box) and sent
// again to the window once it has the keys, in the order typed; a key
// typed into it meanwhile waits behind them. So may the window manager's
// close of another window that such keys (Alt+F4) asked for.
#pragma once
#include <xcb/xcb.h>

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace platform {

class HeldKeys {
public:
    // hold: whether a press the server hands another window now is the
    // window's (asked as each comes, until the window has the keys);
    // reached: the window has them already.
    HeldKeys(QWidget& window, std::function<bool()> hold, bool reached = false);

    // Looks at an X event of the program's connection before Qt does (a
    // native event filter passes each on): whether it is taken, a press
    // set aside or sent again.
    bool Filter(const xcb_generic_event_t& event);
    // The window manager's close (WM_DELETE_WINDOW) of another window done
    // for keys typed for the window (Alt+F4, a key of which was down as the
    // window manager closed the window it gave the keys last): whether it
    // is taken, to close the window in turn with the keys, once it has
    // them. A close done once the keys were let go (a click on the other
    // window's close button) is that window's.
    bool TakeClose(const xcb_client_message_event_t& close);
    // Whether the window has had the keys.
    bool Reached() const { return m_reached; }
    // The window does not get the keys: what was set aside goes to the
    // windows it was meant for, in turn, and nothing more is held.
    void GiveBack();

private:
    // A press, or a close, set aside.
    struct Held {
        bool close = false;
        xcb_key_press_event_t press{};
        xcb_client_message_event_t message{};
    };
    // A key typed since: when it went down and, once seen, up (the
    // server's times).
    struct Stroke {
        xcb_keycode_t key = 0;
        xcb_timestamp_t down = 0;
        xcb_timestamp_t up = 0;
        bool released = false;
    };
    bool Holds(const xcb_key_press_event_t& press, xcb_window_t window);
    void Released(const xcb_key_release_event_t& release);
    bool KeyDownAt(xcb_timestamp_t time) const;
    void SendAgain(Held held, xcb_window_t to);
    xcb_window_t Window() const;

    QPointer<QWidget> m_window;
    std::function<bool()> m_hold;
    bool m_reached = false;  // the window has had the keys (or they were given back)
    bool m_givenBack = false;
    std::vector<Stroke> m_typed;  // the keys typed meanwhile
    std::vector<Held> m_held;     // set aside until then
    int m_sent = 0;               // presses sent again, still to come back
};

}  // namespace platform
