// The outside tools a test needs (nec2c, gnuplot, povray, xdotool,
// scikit-rf, an X display, OpenGL). Under the suite's own command a missing
// tool fails the test that needs it, naming the tool, so that a machine
// where an install step failed never passes silently. A developer's
// partial run may set ZEMIO_ALLOW_MISSING_TOOLS=1 to skip such tests
// instead; scripts/test.sh never sets it.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/Process.h"

namespace testsupport {

inline bool MissingToolsAllowed() {
    const char* allow = std::getenv("ZEMIO_ALLOW_MISSING_TOOLS");
    return allow != nullptr && std::string(allow) == "1";
}

// What a test lacking the tool reports: skipped where allowed, else failed.
inline std::string MissingToolText(const std::string& tool) {
    return "missing tool: " + tool +
           (MissingToolsAllowed() ? " (skipped: ZEMIO_ALLOW_MISSING_TOOLS=1)"
                                  : " (install it, or set ZEMIO_ALLOW_MISSING_TOOLS=1 for a partial run)");
}

// Records the running test as failed (or skipped, where allowed) for want
// of the tool.
inline void ReportMissingTool(const std::string& tool) {
    if (MissingToolsAllowed()) GTEST_SKIP() << MissingToolText(tool);
    FAIL() << MissingToolText(tool);
}

// The exit status by which a whole test program reports itself skipped
// (the tests' SKIP_RETURN_CODE).
inline constexpr int kSkippedExit = 77;


// Whether the tool is there; when it is not, the test is reported as above
// and the caller returns.
inline bool HaveTool(const std::string& tool, bool present) {
    if (!present) ReportMissingTool(tool);
    return present;
}

// Whether the program is on PATH, reported as above.
inline bool HaveTool(const std::string& program) { return HaveTool(program, !platform::FindProgram(program).empty()); }

}  // namespace testsupport

// Leaves the test (or the void helper) when the tool is missing; takes the
// arguments of testsupport::HaveTool.
#define REQUIRE_TOOL(...)                                  \
    do {                                                   \
        if (!testsupport::HaveTool(__VA_ARGS__)) return;   \
    } while (0)
