// What pagers and task bars ask the window manager: to give a window the
// keys (_NET_ACTIVE_WINDOW with a pager as its source), seen on the root
// window through a connection of its own, as the requests come (the
// toolkit's connection does not watch for them).
#pragma once
#include <xcb/xcb.h>

#include <vector>

#include "platform/x11/Xcb.h"

namespace platform::x11 {

class PagerRequests {
public:
    PagerRequests();
    // False without an X display.
    explicit operator bool() const { return m_watching; }
    // Readable when requests (or other events of the root window) came.
    int FileDescriptor() const;
    // The windows pagers asked for since the last call, in the order asked.
    std::vector<xcb_window_t> Take();

private:
    Connection m_x;
    xcb_atom_t m_request = XCB_ATOM_NONE;
    bool m_watching = false;
};

}  // namespace platform::x11
