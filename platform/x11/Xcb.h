// The X11 connection of the window helpers (xcb), and the property reads
// they share with the window grab (which reads through Qt's connection).
// Differs from the original platform: every call opens a connection of its
// own to the display $DISPLAY names and closes it again, so the helpers
// work whatever platform Qt runs on (also offscreen) and keep no handle.
#pragma once
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::x11 {

// Replies of xcb are malloc'ed and freed by the caller.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T>
Reply<T> Take(T* reply) {
    return Reply<T>(reply, &std::free);
}

// The atom of that name; XCB_ATOM_NONE when the server has none yet.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name);

// Up to count 32-bit values of a window property; fewer when it is shorter
// or missing.
std::vector<std::uint32_t> Property(xcb_connection_t* connection, xcb_window_t window, const char* name,
                                    xcb_atom_t type, std::uint32_t count);

// A connection to the display $DISPLAY names, with the window manager's
// (EWMH) atoms, closed at its end; false when there is no display.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    explicit operator bool() const { return m_ewmhReady; }
    xcb_connection_t* Get() const { return m_connection; }
    xcb_ewmh_connection_t* Ewmh() { return &m_ewmh; }
    xcb_window_t Root() const { return m_root; }
    int Screen() const { return m_screen; }

    // Waits until the server has taken every request sent so far.
    void RoundTrip();
    // Waits until ready() holds, testing it again whenever a property of
    // the root window changes (the window manager's lists and its active
    // window live there), at most ms milliseconds. serve, when given, is
    // called at least every kServeMs meanwhile. Returns ready().
    bool WaitOnRoot(const std::function<bool()>& ready, int ms, const std::function<void()>& serve = {});
    static constexpr int kServeMs = 20;

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_ewmh_connection_t m_ewmh{};
    bool m_ewmhReady = false;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    int m_screen = 0;
};

}  // namespace platform::x11
