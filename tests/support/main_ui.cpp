// Test main for window tests: a widget application on the platform chosen by
// QT_QPA_PLATFORM (offscreen, or xcb under xvfb-run for OpenGL), C locale.
// Built with ZEMIO_TEST_WINDOW_MANAGER (the *_wmtest.cpp programs) it first
// starts an X display of its own with openbox (support/XSession.h), for
// tests of the program's windows as a window manager handles them.
// Qt's xcb platform aborts a program that finds no display: the display is
// connected to first and reported as a missing tool instead (the program
// fails naming it, or is skipped where ZEMIO_ALLOW_MISSING_TOOLS=1 allows).
#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "support/Tools.h"
#ifdef ZEMIO_TEST_WINDOW_MANAGER
#include "support/XSession.h"
#endif

namespace {

bool NeedsDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform == nullptr || *platform == '\0' || std::string(platform).starts_with("xcb");
}

using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

// A connection to the display DISPLAY names, held while the program runs.
// An X server started without -noreset (as xvfb-run starts it) resets when
// its last client leaves and refuses the clients that connect meanwhile: on
// a busy machine, with the suite's window tests coming and going on one
// display, Qt's connection then fails and the test aborts. This connection
// is retried through such a reset, and once it stands the server has a
// client and cannot reset before Qt connects.
Connection HoldDisplay() {
    constexpr int kTries = 100;  // 10 s
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return {nullptr, &xcb_disconnect};
    for (int tried = 1;; ++tried) {
        Connection held(xcb_connect(nullptr, nullptr), &xcb_disconnect);
        if (xcb_connection_has_error(held.get()) == 0) return held;
        if (tried == kTries) return {nullptr, &xcb_disconnect};
        usleep(100 * 1000);
    }
}

std::string DisplayLacking() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return "X display (DISPLAY is not set; run under xvfb-run)";
    return "X display (DISPLAY=" + std::string(display) + " cannot be reached)";
}

}  // namespace

int main(int argc, char** argv) {
#ifdef ZEMIO_TEST_WINDOW_MANAGER
    // The program's own windows go to a display of its own with a window
    // manager, started before Qt connects to the display DISPLAY names.
    static testsupport::XSession session;
    if (const std::string lacking = session.Lacking(); !lacking.empty()) {
        std::fprintf(stderr, "%s\n", testsupport::MissingToolText(lacking).c_str());
        return testsupport::MissingToolsAllowed() ? testsupport::kSkippedExit : EXIT_FAILURE;
    }
#endif
    static Connection held{nullptr, &xcb_disconnect};
    if (NeedsDisplay() && !(held = HoldDisplay())) {
        std::fprintf(stderr, "%s\n", testsupport::MissingToolText(DisplayLacking()).c_str());
        return testsupport::MissingToolsAllowed() ? testsupport::kSkippedExit : EXIT_FAILURE;
    }
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    std::setlocale(LC_ALL, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
