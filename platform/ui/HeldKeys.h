// Keys typed for a window of the program before the X server gives it the
// keys: the presses the server hands another window meanwhile are set
// aside before Qt sees them (Qt would act on them in that window, or drop
// them there when it is blocked by the window on its way, a box) and sent
// again to the window once it has the keys, in the order typed; a key
// typed into it meanwhile waits behind them.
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
    // window's (asked as each comes, until the window has the keys).
    HeldKeys(QWidget& window, std::function<bool()> hold);

    // Looks at an X event of the program's connection before Qt does (a
    // native event filter passes each on): whether it is taken, a press
    // set aside or sent again.
    bool Filter(const xcb_generic_event_t& event);
    // Whether the window has had the keys.
    bool Reached() const { return m_reached; }
    // The window does not get the keys: the presses set aside go to the
    // windows the server handed them, in turn, and no more are held.
    void GiveBack();

private:
    bool Held(const xcb_key_press_event_t& press, xcb_window_t window);
    void SendAgain(xcb_key_press_event_t press, xcb_window_t to);

    QPointer<QWidget> m_window;
    std::function<bool()> m_hold;
    bool m_reached = false;  // the window has had the keys (or they were given back)
    bool m_givenBack = false;
    std::vector<xcb_key_press_event_t> m_held;  // presses set aside until then
    int m_sent = 0;                             // presses sent again, still to come back
};

}  // namespace platform
