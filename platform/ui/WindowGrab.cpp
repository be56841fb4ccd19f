#include "platform/ui/WindowGrab.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/Dialogs.h"

namespace platform {
namespace {

// Replies of xcb are malloc'ed and freed by the caller.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T>
Reply<T> Take(T* reply) {
    return Reply<T>(reply, &std::free);
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const auto reply = Take(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Up to count 32-bit values of a window property; fewer when it is shorter
// or missing.
std::vector<std::uint32_t> Property(xcb_connection_t* connection, xcb_window_t window, const char* name,
                                    xcb_atom_t type, std::uint32_t count) {
    const xcb_atom_t atom = Atom(connection, name);
    if (atom == XCB_ATOM_NONE) return {};
    const auto reply = Take(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom, type, 0, count), nullptr));
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<std::uint32_t>(values, values + length);
}

}  // namespace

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
    const auto place = Take(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr));
    if (!geometry || !place) return {};
    // left, right, top, bottom: the frame the window manager draws around it.
    std::vector<std::uint32_t> frame =
        Property(connection, window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, 4);
    frame.resize(4, 0);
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
