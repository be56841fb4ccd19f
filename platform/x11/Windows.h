// Other programs' top-level windows, found, activated and closed on the X
// display. Differs from the original platform: the windows are those the
// window manager lists (EWMH client list, in its order), a window's owner is
// the window it is transient for, its program the process it names
// (_NET_WM_PID); activating asks the window manager (_NET_ACTIVE_WINDOW) and
// closing asks the program (WM_DELETE_WINDOW). Without an X display or a
// window manager there are no windows.
#pragma once
#include <cstdint>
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

// The windows the window manager lists, in its order (the oldest first).
// Withdrawn (hidden) windows are not among them.
std::vector<TopWindow> TopWindows();

// The window the window manager names as the active one; 0 when none.
std::uint32_t ActiveWindow();

// Restores the window when it is minimised, raises it and gives it the
// keyboard focus; waits up to waitMs milliseconds until it is the active
// window. True when it is.
bool Activate(std::uint32_t id, int waitMs);

// Asks the window's program to close it; false when the window does not
// take that request (or is gone).
bool Close(std::uint32_t id);

}  // namespace platform::x11
