// The stand-in window program of the window helpers' tests
// (support/KeyRecorder.cpp): a window with the title given that records the
// keys it receives, one line each.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/x11/Windows.h"
#include "shell/lib/WinSys.h"
#include "support/Poll.h"
#include "support/TestRoot.h"

namespace testsupport {

// The command that shows a stand-in window; options as the program takes
// them ("--owned", "Notice: x", "--enters", "2").
inline std::vector<std::string> StandIn(const std::string& title, const std::filesystem::path& record,
                                        const std::vector<std::string>& options = {}) {
    std::vector<std::string> command{ZEMIO_KEY_RECORDER, title, record.string()};
    command.insert(command.end(), options.begin(), options.end());
    return command;
}

// The lines recorded, once there are count of them (or after 30 s).
inline std::vector<std::string> RecordedLines(const std::filesystem::path& record, std::size_t count) {
    PollUntil([&] { return TextLines(ReadFile(record)).size() >= count; }, 30000);
    return TextLines(ReadFile(record));
}

// Whether the window manager has given the focus to the window whose title
// begins with title, within a minute. openbox focuses a new window a moment
// after listing it; an activation of another window before that moment
// would be undone by it.
inline bool FocusSettledOn(const std::string& title) {
    return PollUntil([&] {
        const auto id = static_cast<std::uint32_t>(FindWinTitle(title));
        return id != 0 && platform::x11::ActiveWindow() == id;
    });
}

}  // namespace testsupport
