// The X display's key repeat switched off while a test types with xdotool.
// xdotool holds each key down for half its delay; on a busy machine xdotool
// or the X server can be held up past the display's repeat delay (660 ms),
// and the server then types the key again as for a key held down: "-2.5"
// came in as "-2..5", a BackSpace took two characters. The setting is the
// display's, so it is put back as it was when the typing test ends.
#pragma once
#include <xcb/xcb.h>

#include <cstdint>

#include "platform/x11/Xcb.h"

namespace testsupport {

class NoKeyRepeat {
public:
    NoKeyRepeat() {
        platform::x11::Connection x;
        if (!x) return;
        m_wasOn = RepeatOn(x);
        Set(x, XCB_AUTO_REPEAT_MODE_OFF);
        m_off = !RepeatOn(x);
    }
    ~NoKeyRepeat() {
        platform::x11::Connection x;
        if (x && m_wasOn) Set(x, XCB_AUTO_REPEAT_MODE_ON);
    }
    NoKeyRepeat(const NoKeyRepeat&) = delete;
    NoKeyRepeat& operator=(const NoKeyRepeat&) = delete;

    // Whether the display repeats no key now; false without a display.
    bool Off() const { return m_off; }

private:
    static bool RepeatOn(platform::x11::Connection& x) {
        const auto reply = platform::x11::Take(
            xcb_get_keyboard_control_reply(x.Get(), xcb_get_keyboard_control(x.Get()), nullptr));
        return reply && reply->global_auto_repeat == XCB_AUTO_REPEAT_MODE_ON;
    }
    static void Set(platform::x11::Connection& x, std::uint32_t mode) {
        xcb_change_keyboard_control(x.Get(), XCB_KB_AUTO_REPEAT_MODE, &mode);
        x.RoundTrip();
    }

    bool m_wasOn = false;
    bool m_off = false;
};

}  // namespace testsupport
