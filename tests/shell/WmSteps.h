// What the tests of the real main loop under a window manager share
// (*_wmtest.cpp, on a display of their own with openbox): whether the
// program waits, whether a window is mapped and in front, and xdotool runs
// whose keys are counted as they come in.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Process.h"
#include "platform/x11/Windows.h"
#include "platform/x11/Xcb.h"
#include "shell/lib/Mailbox.h"
#include "support/KeysIn.h"
#include "support/TestRoot.h"
#include "support/XSession.h"

namespace wmtest {

// The program waits for a code in one of its loops.
inline bool Idle() { return KeyQueue[0] == 0 && KeyQueue[1] == 0 && !QApplication::activeModalWidget(); }

inline xcb_window_t Id(QWidget* window) { return static_cast<xcb_window_t>(window->winId()); }

// The window is mapped on the display (the window manager has shown it).
inline bool Viewable(xcb_connection_t* c, QWidget& window) {
    const auto attributes = platform::x11::Take(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, Id(&window)), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

inline bool Viewable(QWidget& window) {
    platform::x11::Connection x;
    return Viewable(x.Get(), window);
}

// Every window the program shows is on the display: none waits for the
// window manager to map it (a window a key opened may come up late).
inline bool NoneToMap() {
    platform::x11::Connection x;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (!window->isVisible() || window->isMinimized() || type == Qt::Popup || type == Qt::ToolTip ||
            type == Qt::Desktop)
            continue;
        if (!Viewable(x.Get(), *window)) return false;
    }
    return true;
}

// Shown and placed: mapped, with the window manager's frame around it.
inline bool Framed(QWidget* window) {
    return window && window->isVisible() && !window->isMinimized() &&
           window->frameGeometry() != window->geometry() && Viewable(*window);
}

// The window has the focus, for the program and for the display.
inline bool Active(QWidget* window) {
    return window && QApplication::activeWindow() == window && platform::x11::ActiveWindow() == Id(window);
}

// A window brought to the front: by the program, or else the window
// manager asked to bring it there as a user's click does, after a while and
// again after a while (while a window the loop brings forward takes the
// focus back). Such a request may be carried out late, on a busy machine,
// after the window is in front already: the program takes it for the
// user's choice of the window (a key typed next, that opens an editor, is
// followed by the window's claim). So the window is in front for good once
// no request may still come.
class FrontRequests {
public:
    bool InFront(QWidget& window, bool active) {
        constexpr qint64 kAskAfterMs = 1000;
        constexpr qint64 kLateMs = 2500;
        if (!m_since.isValid()) m_since.start();
        if (active) return !m_asked.isValid() || m_asked.elapsed() > kLateMs;
        if ((m_asked.isValid() ? m_asked : m_since).elapsed() > kAskAfterMs) {
            m_asked.start();
            testsupport::RequestActive(Id(&window));
        }
        return false;
    }

private:
    QElapsedTimer m_since;  // first asked whether the window is in front
    QElapsedTimer m_asked;  // the last request
};

// Whether the program waits with the window in front, the window manager
// asked to bring it there (FrontRequests).
inline std::function<bool()> Fronted(std::function<QWidget*()> window) {
    return [window, requests = FrontRequests()]() mutable {
        QWidget* w = window();
        return w && Idle() && requests.InFront(*w, Active(w));
    };
}

// A click within 1.5 s of a window's showing or closing is not told apart
// from the window manager giving the keys to the window shown, or on as the
// window went.
constexpr qint64 kToldApartAfterMs = 1600;

// When a window of the program was last hidden (kToldApartAfterMs).
class HiddenWindows : public QObject {
public:
    HiddenWindows() {
        m_since.start();
        qApp->installEventFilter(this);
    }
    ~HiddenWindows() override { qApp->removeEventFilter(this); }
    bool AWhileAgo() const { return m_since.elapsed() > kToldApartAfterMs; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Hide || !watched->isWidgetType()) return false;
        const auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow() && window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip)
            m_since.start();
        return false;
    }

private:
    QElapsedTimer m_since;
};

// The sweep deck of the listing tests/data/reader/dipole-sweep.out, with
// its half length as a symbol for the optimizer to offer, laid out in
// models/sweep.nec; with the listing, as the deck's results in out/ or as
// the model models/sweep.out.
enum SweepModel { kDeckOnly, kDeckAndListing, kListingOnly };
inline void LaySweepModel(const testsupport::TempRoot& root, SweepModel model) {
    root.write("models/sweep.nec",
               "CM Half-wave dipole, 11-step sweep 13.2..15.2 MHz, horizontal cut RP per step\r\n"
               "CE\r\n"
               "SY len=5.2\r\n"
               "GW 1 21 0 -len 0 0 len 0 0.001\r\n"
               "GE 0\r\n"
               "FR 0 11 0 0 13.2 0.2\r\n"
               "EX 0 1 11 0 1 0\r\n"
               "RP 0 1 37 1000 90 0 0 10\r\n"
               "EN\r\n");
    if (model == kDeckOnly) return;
    // With CR LF line ends, as the program writes its listings: opened as
    // the model, an LF-only file would be offered a conversion.
    std::string listing = testsupport::ReadFile(testsupport::DataPath("reader/dipole-sweep.out"));
    if (listing.find('\r') == std::string::npos)
        for (std::size_t at = 0; (at = listing.find('\n', at)) != std::string::npos; at += 2)
            listing.insert(at, "\r");
    root.write(model == kDeckAndListing ? "out/sweep.out" : "models/sweep.out", listing);
}

// xdotool runs (their own processes, so that their pauses do not depend on
// the program's), and the keys they sent as they come in.
class Typist {
public:
    // Starts xdotool with the arguments ("key F9 sleep 0.1 key F11").
    void Start(const std::vector<std::string>& args) {
        m_sent = Sent(args);
        m_releasedBefore = m_released.Count();
        std::vector<std::string> argv{platform::FindProgram("xdotool")};
        argv.insert(argv.end(), args.begin(), args.end());
        std::string error;
        m_pid = platform::StartProcess({argv, "", ""}, error);
        EXPECT_NE(m_pid, 0) << error;
    }
    // The run has ended and each key it sent has come in. (Counted for the
    // last run alone: a key that the window manager took in an earlier run,
    // the Tab of Alt+Tab, never comes in.)
    bool Done() const { return Ended() && m_released.Count() - m_releasedBefore >= m_sent; }
    // Every run has ended (keys the window manager takes never come in).
    bool Ended() const { return m_pid == 0 || platform::ProcessEnded(m_pid); }

private:
    // The keys of the run's "key" and "type" commands (one command after
    // another, as xdotool chains them).
    static int Sent(const std::vector<std::string>& args) {
        int n = 0;
        std::vector<std::string> command;
        for (const std::string& arg : args) {
            if ((arg == "key" || arg == "type" || arg == "sleep") && !command.empty()) {
                n += testsupport::KeysSent(command);
                command.clear();
            }
            command.push_back(arg);
        }
        return n + testsupport::KeysSent(command);
    }

    testsupport::KeyReleases m_released;
    int m_sent = 0;  // keys of the last run
    int m_releasedBefore = 0;
    int m_pid = 0;
};

}  // namespace wmtest
