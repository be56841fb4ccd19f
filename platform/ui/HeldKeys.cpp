#include "platform/ui/HeldKeys.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdint>
#include <utility>

namespace platform {

namespace {
// The window (or a control of it) got the keys.
bool FocusCame(const xcb_focus_in_event_t& focus, xcb_window_t window) {
    return focus.event == window && focus.mode != XCB_NOTIFY_MODE_GRAB &&
           focus.detail != XCB_NOTIFY_DETAIL_POINTER;
}

// The server's time a is not after b (the times wrap around).
bool NotAfter(xcb_timestamp_t a, xcb_timestamp_t b) { return static_cast<std::int32_t>(a - b) <= 0; }
bool Before(xcb_timestamp_t a, xcb_timestamp_t b) { return static_cast<std::int32_t>(a - b) < 0; }
}  // namespace

HeldKeys::HeldKeys(QWidget& window, std::function<bool()> hold, bool reached)
    : m_window(&window), m_hold(std::move(hold)), m_reached(reached) {}

xcb_window_t HeldKeys::Window() const {
    return m_window ? static_cast<xcb_window_t>(m_window->internalWinId()) : xcb_window_t{0};
}

bool HeldKeys::Filter(const xcb_generic_event_t& event) {
    const xcb_window_t window = Window();
    switch (event.response_type & 0x7f) {
        case XCB_FOCUS_IN:
            if (!m_reached && window != 0 &&
                FocusCame(reinterpret_cast<const xcb_focus_in_event_t&>(event), window)) {
                m_reached = true;
                for (const Held& held : std::exchange(m_held, {})) SendAgain(held, window);
            }
            return false;
        case XCB_KEY_PRESS:
            return Holds(reinterpret_cast<const xcb_key_press_event_t&>(event), window);
        case XCB_KEY_RELEASE:
            Released(reinterpret_cast<const xcb_key_release_event_t&>(event));
            return false;
        default:
            return false;
    }
}

bool HeldKeys::TakeClose(const xcb_client_message_event_t& close) {
    const xcb_window_t window = Window();
    if (m_givenBack || window == 0 || close.window == window || !KeyDownAt(close.data.data32[1]) || !m_hold())
        return false;
    Held held;
    held.close = true;
    held.message = close;
    if (m_reached)
        SendAgain(held, window);
    else
        m_held.push_back(held);
    return true;
}

void HeldKeys::GiveBack() {
    m_reached = m_givenBack = true;
    for (const Held& held : std::exchange(m_held, {}))
        SendAgain(held, held.close ? held.message.window : held.press.event);
}

// Whether the press is set aside (or sent again) to reach the window in turn.
bool HeldKeys::Holds(const xcb_key_press_event_t& press, xcb_window_t window) {
    if ((press.response_type & 0x80) != 0 && m_sent > 0) {  // one sent again comes back
        --m_sent;
        return false;
    }
    m_typed.push_back({press.detail, press.time});
    Held held;
    held.press = press;
    if (!m_reached) {
        if (window == 0 || press.event == window || !m_hold()) return false;
        m_held.push_back(held);
        return true;
    }
    if (m_sent == 0) return false;
    SendAgain(held, m_givenBack ? press.event : window);
    return true;
}

void HeldKeys::Released(const xcb_key_release_event_t& release) {
    for (Stroke& stroke : m_typed) {
        if (stroke.key != release.detail || stroke.released) continue;
        stroke.up = release.time;
        stroke.released = true;
    }
}

// Whether a key typed since was down at the time (a close's time; the
// current time, 0, is now). A key let go within the same millisecond
// counts as down: the close comes for a key typed with it.
bool HeldKeys::KeyDownAt(xcb_timestamp_t time) const {
    return std::any_of(m_typed.begin(), m_typed.end(), [time](const Stroke& stroke) {
        if (time == XCB_CURRENT_TIME) return !stroke.released;
        return NotAfter(stroke.down, time) && !(stroke.released && Before(stroke.up, time));
    });
}

void HeldKeys::SendAgain(Held held, xcb_window_t to) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection() || to == 0) return;
    const char* event = nullptr;
    if (held.close) {
        held.message.window = to;
        event = reinterpret_cast<const char*>(&held.message);
    } else {
        held.press.event = to;
        held.press.child = XCB_NONE;
        event = reinterpret_cast<const char*>(&held.press);
        ++m_sent;
    }
    xcb_send_event(x11->connection(), 0, to, XCB_EVENT_MASK_NO_EVENT, event);
    xcb_flush(x11->connection());
}

}  // namespace platform
