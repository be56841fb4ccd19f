#include "platform/x11/PagerRequests.h"

#include <cstdlib>

namespace platform::x11 {

namespace {
// A request's source: 1 an application (the program's own), 2 a pager.
constexpr std::uint32_t kPagerSource = 2;
}  // namespace

PagerRequests::PagerRequests() {
    if (!m_x) return;
    m_request = Atom(m_x.Get(), "_NET_ACTIVE_WINDOW");
    // The requests are sent to the root window for its substructure.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_x.Get(), m_x.Root(), XCB_CW_EVENT_MASK, &mask);
    m_x.RoundTrip();
    m_watching = m_request != XCB_ATOM_NONE;
}

int PagerRequests::FileDescriptor() const { return m_watching ? xcb_get_file_descriptor(m_x.Get()) : -1; }

std::vector<xcb_window_t> PagerRequests::Take() {
    std::vector<xcb_window_t> asked;
    if (!m_watching) return asked;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_x.Get())) {
        const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && client->type == m_request &&
            client->format == 32 && client->data.data32[0] == kPagerSource)
            asked.push_back(client->window);
        std::free(event);
    }
    return asked;
}

}  // namespace platform::x11
