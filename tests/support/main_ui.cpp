// Test main for window tests: a widget application on the platform chosen by
// QT_QPA_PLATFORM (offscreen, or xcb under xvfb-run for OpenGL), C locale.
// Built with ZEMIO_TEST_WINDOW_MANAGER (the *_wmtest.cpp programs) it first
// starts an X display of its own with openbox (support/XSession.h), for
// tests of the program's windows as a window manager handles them.
// Qt's xcb platform aborts a program that finds no display: the display is
// checked first and reported as a missing tool instead (the program fails
// naming it, or is skipped where ZEMIO_ALLOW_MISSING_TOOLS=1 allows).
#include <gtest/gtest.h>

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>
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
    if (NeedsDisplay()) {
        if (const std::string problem = testsupport::DisplayProblem(); !problem.empty()) {
            std::fprintf(stderr, "%s\n", testsupport::MissingToolText(problem).c_str());
            return testsupport::MissingToolsAllowed() ? testsupport::kSkippedExit : EXIT_FAILURE;
        }
    }
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    std::setlocale(LC_ALL, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
