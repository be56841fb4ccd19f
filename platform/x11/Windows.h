// Other programs' top-level windows, found, activated and closed on the X
// display. Differs from the original platform: the windows are those the
// window manager lists (EWMH, top of its stacking order first), a window's
// owner is the window it is transient for, its program the process it names
// (_NET_WM_PID); activating asks the window manager (_NET_ACTIVE_WINDOW) and
// closing asks the program (WM_DELETE_WINDOW). Without an X display or a
// window manager there are no windows; a window manager that has ended
// leaves its lists behind, but activates nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::x11 {

struct TopWindow {
    std::uint32_t id = 0;
    std::string title;     // UTF-8; empty when it has none
    int pid = 0;           // its process; 0 when the window does not say
    std::string instance;  // its class, as the program names it (WM_CLASS)
    std::string className;
    bool owned = false;  // transient for another window (a dialog)
    bool minimised = false;
};

// The windows the window manager lists, the top of its stacking order
// first (_NET_CLIENT_LIST_STACKING; the newest first by its client list
// where it keeps no stacking list). Withdrawn (hidden) windows are not
// among them.
std::vector<TopWindow> TopWindows();

// The window the window manager names as the active one; 0 when none.
std::uint32_t ActiveWindow();

// Whether a window manager runs and can answer: the window it announces on
// the root window (_NET_SUPPORTING_WM_CHECK) is there and names itself, and
// its process, where it runs on this machine, is not stopped.
bool WindowManagerAnswers();

// Asks the window manager to restore the window when it is minimised, raise
// it and give it the keyboard focus, and waits up to waitMs milliseconds
// until it names the window active, calling serve (when given) at least
// every 20 ms meanwhile, so that the caller's own windows are served. True
// when the window is active; false at once when no window manager runs, its
// process (on this machine) is stopped, or the window is gone.
bool Activate(std::uint32_t id, int waitMs, const std::function<void()>& serve = {});

// Asks the window's program to close it; false when the window does not
// take that request (or is gone).
bool Close(std::uint32_t id);

}  // namespace platform::x11
