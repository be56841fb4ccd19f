#include "platform/x11/Windows.h"

#include <sys/uio.h>
#include <xcb/xcb_icccm.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/x11/Xcb.h"

namespace platform::x11 {
namespace {

// The requests for one window's facts, sent together before any reply is
// read, so that listing the windows costs one round trip.
struct Asked {
    xcb_get_property_cookie_t netName, name, pid, wmClass, transient, state;
};

Asked Ask(Connection& x, xcb_window_t w) {
    xcb_connection_t* c = x.Get();
    return {xcb_ewmh_get_wm_name(x.Ewmh(), w),    xcb_icccm_get_wm_name(c, w),
            xcb_ewmh_get_wm_pid(x.Ewmh(), w),     xcb_icccm_get_wm_class(c, w),
            xcb_icccm_get_wm_transient_for(c, w), xcb_ewmh_get_wm_state(x.Ewmh(), w)};
}

std::string Latin1ToUtf8(const char* text, std::uint32_t length) {
    std::string utf8;
    for (std::uint32_t i = 0; i < length; ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        if (ch < 0x80) {
            utf8 += static_cast<char>(ch);
        } else {
            utf8 += static_cast<char>(0xC0 | (ch >> 6));
            utf8 += static_cast<char>(0x80 | (ch & 0x3F));
        }
    }
    return utf8;
}

// The window's title: its UTF-8 name, else its ICCCM name (Latin-1 when
// the window says so).
std::string Title(Connection& x, const Asked& asked) {
    xcb_ewmh_get_utf8_strings_reply_t utf8{};
    xcb_icccm_get_text_property_reply_t text{};
    std::string title;
    const bool haveUtf8 = xcb_ewmh_get_wm_name_reply(x.Ewmh(), asked.netName, &utf8, nullptr) != 0;
    const bool haveText = xcb_icccm_get_wm_name_reply(x.Get(), asked.name, &text, nullptr) != 0;
    if (haveUtf8)
        title.assign(utf8.strings, utf8.strings_len);
    else if (haveText && text.format == 8)
        title = text.encoding == XCB_ATOM_STRING ? Latin1ToUtf8(text.name, text.name_len)
                                                 : std::string(text.name, text.name_len);
    if (haveUtf8) xcb_ewmh_get_utf8_strings_reply_wipe(&utf8);
    if (haveText) xcb_icccm_get_text_property_reply_wipe(&text);
    return title;
}

TopWindow Collect(Connection& x, xcb_window_t id, const Asked& asked) {
    TopWindow w;
    w.id = id;
    w.title = Title(x, asked);
    std::uint32_t pid = 0;
    if (xcb_ewmh_get_wm_pid_reply(x.Ewmh(), asked.pid, &pid, nullptr)) w.pid = static_cast<int>(pid);
    xcb_icccm_get_wm_class_reply_t wmClass{};
    if (xcb_icccm_get_wm_class_reply(x.Get(), asked.wmClass, &wmClass, nullptr)) {
        w.instance = wmClass.instance_name ? wmClass.instance_name : "";
        w.className = wmClass.class_name ? wmClass.class_name : "";
        xcb_icccm_get_wm_class_reply_wipe(&wmClass);
    }
    xcb_window_t owner = XCB_WINDOW_NONE;
    w.owned = xcb_icccm_get_wm_transient_for_reply(x.Get(), asked.transient, &owner, nullptr) &&
              owner != XCB_WINDOW_NONE;
    xcb_ewmh_get_atoms_reply_t state{};
    if (xcb_ewmh_get_wm_state_reply(x.Ewmh(), asked.state, &state, nullptr)) {
        xcb_atom_t* end = state.atoms + state.atoms_len;
        w.minimised = std::find(state.atoms, end, x.Ewmh()->_NET_WM_STATE_HIDDEN) != end;
        xcb_ewmh_get_atoms_reply_wipe(&state);
    }
    return w;
}

std::uint32_t ActiveOf(Connection& x) {
    xcb_window_t active = XCB_WINDOW_NONE;
    if (!xcb_ewmh_get_active_window_reply(x.Ewmh(), xcb_ewmh_get_active_window(x.Ewmh(), x.Screen()), &active,
                                          nullptr))
        return 0;
    return active;
}

bool Exists(Connection& x, xcb_window_t id) {
    return Take(xcb_get_window_attributes_reply(x.Get(), xcb_get_window_attributes(x.Get(), id), nullptr)) !=
           nullptr;
}

// The listed windows, the top of the stacking order first: the stacking
// list and the client list both run from the bottom (the oldest) upwards.
std::vector<xcb_window_t> TopFirst(Connection& x) {
    xcb_ewmh_get_windows_reply_t list{};
    if (!xcb_ewmh_get_client_list_stacking_reply(
            x.Ewmh(), xcb_ewmh_get_client_list_stacking(x.Ewmh(), x.Screen()), &list, nullptr) &&
        !xcb_ewmh_get_client_list_reply(x.Ewmh(), xcb_ewmh_get_client_list(x.Ewmh(), x.Screen()), &list,
                                        nullptr))
        return {};
    std::vector<xcb_window_t> ids(list.windows, list.windows + list.windows_len);
    xcb_ewmh_get_windows_reply_wipe(&list);
    std::reverse(ids.begin(), ids.end());
    return ids;
}

// The window the window manager announces itself with; 0 when none runs
// (the window is gone, or does not name itself).
xcb_window_t ManagerWindow(Connection& x) {
    const auto check = Property(x.Get(), x.Root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, 1);
    if (check.empty()) return 0;
    const auto self = Property(x.Get(), check[0], "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, 1);
    return !self.empty() && self[0] == check[0] ? check[0] : 0;
}

// The process of the local program that made the window, as the server
// knows it (X-Resource QueryClientIds); 0 when unknown (a remote program,
// or a server without the extension).
int ClientProcess(Connection& x, xcb_window_t window) {
    static xcb_extension_t resource{"X-Resource", 0};
    constexpr std::uint8_t kQueryClientIds = 4;
    constexpr std::uint32_t kLocalClientPid = 2;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(x.Get(), &resource);
    if (!extension || !extension->present) return 0;
    struct {
        std::uint8_t major, minor;
        std::uint16_t length;
        std::uint32_t count, client, mask;
    } request{0, kQueryClientIds, 0, 1, window, kLocalClientPid};
    iovec parts[4] = {{}, {}, {&request, sizeof request}, {}};
    const xcb_protocol_request_t protocol{2, &resource, kQueryClientIds, 0};
    const unsigned int sequence = xcb_send_request(x.Get(), XCB_REQUEST_CHECKED, parts + 2, &protocol);
    const auto reply = Take(static_cast<std::uint32_t*>(xcb_wait_for_reply(x.Get(), sequence, nullptr)));
    // The reply: 32 bytes (its further length in words at word 1, the
    // number of ids at word 2), then each id: client, mask, the value's
    // length in bytes and the value (here the process id).
    const std::uint32_t* words = reply.get();
    if (!words || words[1] < 4 || words[2] < 1 || words[9] != kLocalClientPid || words[10] != 4) return 0;
    return static_cast<int>(words[11]);
}

// Whether the process is stopped (SIGSTOP, or held by a debugger): it
// answers nothing until it is continued.
bool ProcessStopped(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string text{std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>()};
    const std::size_t name = text.rfind(')');  // the state follows the program's name
    if (name == std::string::npos || name + 2 >= text.size()) return false;
    const char state = text[name + 2];
    return state == 'T' || state == 't';
}

// Whether a window manager runs and can answer: it has announced itself
// and its process (when local) is not stopped.
bool ManagerAnswers(Connection& x) {
    const xcb_window_t manager = ManagerWindow(x);
    if (manager == 0) return false;
    const int pid = ClientProcess(x, manager);
    return pid == 0 || !ProcessStopped(pid);
}

}  // namespace

std::vector<TopWindow> TopWindows() {
    Connection x;
    if (!x) return {};
    const std::vector<xcb_window_t> ids = TopFirst(x);
    std::vector<Asked> asked;
    for (xcb_window_t id : ids) asked.push_back(Ask(x, id));
    std::vector<TopWindow> windows;
    for (std::size_t i = 0; i < ids.size(); ++i) windows.push_back(Collect(x, ids[i], asked[i]));
    return windows;
}

std::uint32_t ActiveWindow() {
    Connection x;
    return x ? ActiveOf(x) : 0;
}

bool WindowManagerAnswers() {
    Connection x;
    return x && ManagerAnswers(x);
}

bool Activate(std::uint32_t id, int waitMs, const std::function<void()>& serve) {
    Connection x;
    if (!x || !Exists(x, id) || !ManagerAnswers(x)) return false;
    // As a pager asks: the window manager then restores and raises the
    // window and moves the focus there, without judging whether the user
    // meant to leave the window in front.
    xcb_ewmh_request_change_active_window(x.Ewmh(), x.Screen(), id, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER,
                                          XCB_CURRENT_TIME, XCB_WINDOW_NONE);
    xcb_flush(x.Get());
    return x.WaitOnRoot([&] { return ActiveOf(x) == id; }, waitMs, serve);
}

bool Close(std::uint32_t id) {
    Connection x;
    if (!x) return false;
    const xcb_atom_t protocols = x.Ewmh()->WM_PROTOCOLS;
    const xcb_atom_t deleteWindow = Atom(x.Get(), "WM_DELETE_WINDOW");
    xcb_icccm_get_wm_protocols_reply_t reply{};
    if (!xcb_icccm_get_wm_protocols_reply(x.Get(), xcb_icccm_get_wm_protocols(x.Get(), id, protocols), &reply,
                                          nullptr))
        return false;
    const bool takes =
        std::find(reply.atoms, reply.atoms + reply.atoms_len, deleteWindow) != reply.atoms + reply.atoms_len;
    xcb_icccm_get_wm_protocols_reply_wipe(&reply);
    if (!takes || deleteWindow == XCB_ATOM_NONE) return false;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = protocols;
    event.data.data32[0] = deleteWindow;
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(x.Get(), 0, id, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    x.RoundTrip();
    return true;
}

}  // namespace platform::x11
