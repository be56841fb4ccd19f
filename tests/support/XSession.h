// An X display of the test's own with a window manager on it, for the tests
// of the window helpers: Xvfb on a free display (it names the display once
// it takes connections) and openbox, waited for until it has announced
// itself on the root window (_NET_SUPPORTING_WM_CHECK). Each test program
// has its own display, so tests running side by side never share a window
// manager, the keyboard focus or the windows. DISPLAY names the display
// while the session lasts; the end stops openbox and Xvfb.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/spawn/Spawn.h"
#include "platform/x11/Xcb.h"
#include "support/ProcessState.h"
#include "support/Tools.h"

namespace testsupport {

class XSession {
public:
    static constexpr int kStartMs = 60000;  // for the server and the window manager each

    XSession() {
        if (platform::FindProgram("Xvfb").empty() || platform::FindProgram("openbox").empty()) return;
        if (!StartServer()) return;
        m_displayVar = std::make_unique<EnvVar>("DISPLAY", m_display.c_str());
        m_wm = Spawn({"openbox", "--sm-disable"}, -1);
        platform::x11::Connection x;
        m_ready = m_wm > 0 && x && x.WaitOnRoot([&] { return WmAnnounced(x); }, kStartMs) && WmManages(x);
        if (m_ready) Current() = this;
    }
    ~XSession() {
        if (Current() == this) Current() = nullptr;
        Stop(m_wm);
        Stop(m_server);
    }
    // The session that runs (the one the test main started for the program's
    // windows), or null.
    static XSession*& Current() {
        static XSession* current = nullptr;
        return current;
    }
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Sends the window manager a signal: SIGKILL ends it as a crash would
    // (its announcement and lists stay on the root window, its own windows
    // go), SIGTERM as a user's logout does, SIGSTOP holds it until SIGCONT.
    // Returns once an ending signal has ended it.
    void SignalWindowManager(int signal) {
        if (m_wm <= 0) return;
        kill(m_wm, signal);
        // A signal takes effect when the process is next scheduled: wait
        // until it has stopped or ended, as a busy machine may take a while.
        if (signal == SIGSTOP) {
            waitpid(m_wm, nullptr, WUNTRACED);
            return;
        }
        if (signal != SIGKILL && signal != SIGTERM) return;
        waitpid(m_wm, nullptr, 0);
        m_wm = 0;
    }

    // Whether the display and its window manager run; when not, the test is
    // reported for the tool it lacks.
    bool Ready() const {
        if (m_ready) return true;
        ReportMissingTool(Lacking());
        return false;
    }
    // The tool the session lacks; empty when it runs.
    std::string Lacking() const {
        if (m_ready) return {};
        return platform::FindProgram("Xvfb").empty()      ? "Xvfb"
               : platform::FindProgram("openbox").empty() ? "openbox"
                                                          : "an X display with openbox (did not start)";
    }

private:
    static pid_t Spawn(const std::vector<std::string>& args, int output) {
        const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
        platform::ChildSetup setup;
        setup.output = output >= 0 ? output : quiet;
        setup.error = quiet;
        setup.ownGroup = true;
        setup.parentDeathSignal = SIGTERM;  // a test that dies takes its display along
        int error = 0;
        const pid_t pid = platform::SpawnChild(args, setup, error);
        close(quiet);
        return pid;
    }

    // Starts Xvfb on a display it chooses, and reads that display's number
    // once the server takes connections.
    bool StartServer() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        // The screen's size in pixels: 1280x1024, or what ZEMIO_TEST_SCREEN names
        // ("1024x768").
        const char* size = std::getenv("ZEMIO_TEST_SCREEN");
        const std::string screen = std::string(size && *size ? size : "1280x1024") + "x24";
        // No key repeat: xdotool held up on a busy machine holds a key down
        // past the repeat delay, and the server would type it again.
        m_server =
            Spawn({"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-r"}, fds[1]);
        close(fds[1]);
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char ch = 0;
        while (m_server > 0 && poll(&ready, 1, kStartMs) == 1 && read(fds[0], &ch, 1) == 1 && ch != '\n')
            number += ch;
        close(fds[0]);
        m_display = ":" + number;
        return !number.empty();
    }

    static bool WmAnnounced(platform::x11::Connection& x) {
        return !platform::x11::Property(x.Get(), x.Root(), "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, 1)
                    .empty();
    }

    // Whether the window manager takes a window of ours into its list. A
    // window shown while it still starts may be lost to it, so the probe
    // asks again each second until it is listed.
    static bool WmManages(platform::x11::Connection& x) {
        xcb_connection_t* c = x.Get();
        const xcb_window_t probe = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, x.Root(), 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        const auto listed = [&] {
            const auto list = platform::x11::Property(c, x.Root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW, 1024);
            return std::find(list.begin(), list.end(), probe) != list.end();
        };
        bool managed = false;
        for (int second = 0; second < kStartMs / 1000 && !managed; ++second) {
            xcb_map_window(c, probe);
            xcb_flush(c);
            managed = x.WaitOnRoot(listed, 1000);
        }
        xcb_destroy_window(c, probe);
        x.RoundTrip();
        return managed;
    }

    static void Stop(pid_t pid) {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        kill(pid, SIGCONT);  // a stopped program takes the request once it goes on
        waitpid(pid, nullptr, 0);
    }

    std::string m_display;
    std::unique_ptr<EnvVar> m_displayVar;
    pid_t m_server = 0, m_wm = 0;
    bool m_ready = false;
};

// A window shown on the display, with its title and the process it names
// (0: none).
struct ShownWindow {
    xcb_window_t id = 0;
    std::string title;
    int pid = 0;
};

// The titled windows shown on the display, found down the window tree (a
// window manager's frames are passed through): also with no window manager,
// whose lists then name none or stale windows.
inline std::vector<ShownWindow> ShownWindows() {
    platform::x11::Connection x;
    std::vector<ShownWindow> shown;
    if (!x) return shown;
    xcb_connection_t* c = x.Get();
    std::vector<xcb_window_t> pending{x.Root()};
    while (!pending.empty()) {
        const xcb_window_t parent = pending.back();
        pending.pop_back();
        const auto tree = platform::x11::Take(xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr));
        if (!tree) continue;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            const auto attributes = platform::x11::Take(
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr));
            if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
            xcb_ewmh_get_utf8_strings_reply_t name{};
            if (!xcb_ewmh_get_wm_name_reply(x.Ewmh(), xcb_ewmh_get_wm_name(x.Ewmh(), children[i]), &name,
                                            nullptr)) {
                pending.push_back(children[i]);
                continue;
            }
            ShownWindow window{children[i], std::string(name.strings, name.strings_len), 0};
            xcb_ewmh_get_utf8_strings_reply_wipe(&name);
            std::uint32_t pid = 0;
            if (xcb_ewmh_get_wm_pid_reply(x.Ewmh(), xcb_ewmh_get_wm_pid(x.Ewmh(), children[i]), &pid,
                                          nullptr))
                window.pid = static_cast<int>(pid);
            shown.push_back(window);
        }
    }
    return shown;
}

// The shown windows titled so.
inline std::vector<ShownWindow> ShownWindowsTitled(const std::string& title) {
    std::vector<ShownWindow> windows = ShownWindows();
    std::erase_if(windows, [&](const ShownWindow& w) { return w.title != title; });
    return windows;
}

// Asks the window manager to close the window, as its title bar's close
// button does: the window manager passes the request on to the window's
// program (WM_DELETE_WINDOW).
inline void CloseByWindowManager(xcb_window_t id) {
    platform::x11::Connection x;
    if (!x) return;
    xcb_ewmh_request_close_window(x.Ewmh(), x.Screen(), id, XCB_CURRENT_TIME,
                                  XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
    x.RoundTrip();
}

// Clicks the left mouse button at the point of the screen (pixels), as a
// user does: the pointer moves there, the button goes down and up (XTest).
inline void ClickAt(int x, int y) {
    platform::x11::Connection display;
    if (!display) return;
    xcb_connection_t* c = display.Get();
    xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, display.Root(),
                        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
    for (const std::uint8_t type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE})
        xcb_test_fake_input(c, type, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
    display.RoundTrip();
}

// Asks the window manager to make the window the active one, as a click on
// it does; returns without waiting for the answer.
inline void RequestActive(xcb_window_t id) {
    platform::x11::Connection x;
    if (!x) return;
    xcb_ewmh_request_change_active_window(x.Ewmh(), x.Screen(), id, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER,
                                          XCB_CURRENT_TIME, XCB_WINDOW_NONE);
    x.RoundTrip();
}

// Gives the window the keyboard focus directly, as no window manager does.
inline void FocusWindow(xcb_window_t id) {
    platform::x11::Connection x;
    if (!x) return;
    xcb_set_input_focus(x.Get(), XCB_INPUT_FOCUS_POINTER_ROOT, id, XCB_CURRENT_TIME);
    x.RoundTrip();
}

}  // namespace testsupport
