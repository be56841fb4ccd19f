/*
 * Opens a short-lived connection to the X display, reads 32-bit window properties over it and
 * waits for changes on the root window. A Connection tests true only once the display, the
 * screen's root window and the EWMH atoms have all been obtained, so test it before using any of
 * them.
 */
#include "platform/x11/Xcb.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace platform::x11 {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    // The 1 asks for existing atoms only: an unknown name is not created on the server and yields
    // XCB_ATOM_NONE.
    const auto reply = Take(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::vector<std::uint32_t> Property(xcb_connection_t* connection, xcb_window_t window, const char* name,
                                    xcb_atom_t type, std::uint32_t count) {
    const xcb_atom_t atom = Atom(connection, name);
    if (atom == XCB_ATOM_NONE) return {};
    const auto reply = Take(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom, type, 0, count), nullptr));
    // A missing property is reported with format 0 and ends here too.
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<std::uint32_t>(values, values + length);
}

Connection::Connection() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return;
    m_connection = xcb_connect(display, &m_screen);
    // xcb_connect returns an object even when it fails, which the destructor still has to
    // disconnect.
    if (xcb_connection_has_error(m_connection)) return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < m_screen && screens.rem > 0; ++i) xcb_screen_next(&screens);
    if (screens.rem == 0) return;
    m_root = screens.data->root;
    m_ewmhReady =
        xcb_ewmh_init_atoms_replies(&m_ewmh, xcb_ewmh_init_atoms(m_connection, &m_ewmh), nullptr) != 0;
}

Connection::~Connection() {
    if (m_ewmhReady) xcb_ewmh_connection_wipe(&m_ewmh);
    if (m_connection) xcb_disconnect(m_connection);
}

void Connection::RoundTrip() {
    // The server handles requests in order, so the reply to this cheap one shows that the earlier
    // ones were processed.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

bool Connection::WaitOnRoot(const std::function<bool()>& ready, int ms, const std::function<void()>& serve) {
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Selected before the first ready() test, so that a change coming just after a test still
    // raises an event.
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!ready()) {
        // Events the test above read in are in the queue already: a change
        // among them is tested for at once.
        bool queued = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            queued = true;
            std::free(event);
        }
        if (queued) continue;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                .count();
        if (left <= 0 || xcb_connection_has_error(m_connection)) return ready();
        pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        // With serve and 50 ms left, this sleeps at most 20 ms, then serves and tests again.
        poll(&fd, 1, static_cast<int>(serve ? std::min<long long>(left, kServeMs) : left));
        if (serve) serve();
    }
    return true;
}

}  // namespace platform::x11
