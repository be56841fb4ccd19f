/*
 * Finds the active window through Qt's own X connection and takes its picture from the screen.
 * ActiveFrameRect asks for the window's id, size and place, then widens the result by the frame's
 * borders. GrabActiveWindow cuts that rectangle out of the screen, or draws the program's own
 * window when it is empty.
 */
#include "platform/ui/WindowGrab.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "platform/core/Dialogs.h"
#include "platform/x11/Xcb.h"

namespace platform {

using x11::Property;
using x11::Take;

QRect ActiveFrameRect() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::vector<std::uint32_t> active =
        Property(connection, root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, 1);
    if (active.empty() || active[0] == XCB_WINDOW_NONE) return {};
    const xcb_window_t window = active[0];
    const auto geometry =
        Take(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    // The geometry's position is relative to the parent, often the window manager's frame, so the
    // window's origin is translated to the root.
    const auto place = Take(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr));
    if (!geometry || !place) return {};
    // left, right, top, bottom: the frame the window manager draws around it.
    std::vector<std::uint32_t> frame =
        Property(connection, window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, 4);
    frame.resize(4, 0);
    // A window of 800 × 600 at (100, 130) with extents 4, 4, 26, 4 gives 808 × 630 at (96, 104).
    return QRect(place->dst_x - static_cast<int>(frame[0]), place->dst_y - static_cast<int>(frame[2]),
                 geometry->width + static_cast<int>(frame[0] + frame[1]),
                 geometry->height + static_cast<int>(frame[2] + frame[3]));
}

QImage GrabActiveWindow() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (const QRect frame = ActiveFrameRect(); screen && frame.isValid())
        return screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
    QWidget* own = QWidget::find(static_cast<WId>(ActiveWindowId()));
    return own ? own->window()->grab().toImage() : QImage();
}

}  // namespace platform
