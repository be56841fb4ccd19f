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

#include <algorithm>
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
    }
    ~XSession() {
        Stop(m_wm);
        Stop(m_server);
    }
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Kills the window manager as a crash would: its announcement and lists
    // stay on the root window, its own windows go.
    void KillWindowManager() {
        if (m_wm <= 0) return;
        kill(m_wm, SIGKILL);
        waitpid(m_wm, nullptr, 0);
        m_wm = 0;
    }

    // Whether the display and its window manager run; when not, the test is
    // reported for the tool it lacks.
    bool Ready() const {
        if (m_ready) return true;
        ReportMissingTool(platform::FindProgram("Xvfb").empty() ? "Xvfb"
                          : platform::FindProgram("openbox").empty()
                              ? "openbox"
                              : "an X display with openbox (did not start)");
        return false;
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
        m_server =
            Spawn({"Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, fds[1]);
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
        waitpid(pid, nullptr, 0);
    }

    std::string m_display;
    std::unique_ptr<EnvVar> m_displayVar;
    pid_t m_server = 0, m_wm = 0;
    bool m_ready = false;
};

}  // namespace testsupport
