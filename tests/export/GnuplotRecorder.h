// What the gnuplot tests' recorders share: a recorder stands in gnuplot's
// folder, keeps the lines it is sent and feeds them to real gnuplot with an
// svg terminal. The program's link waits for gnuplot's end only a short
// while, so a test waits for the recorder's own mark that gnuplot has
// written every file and ended.
#pragma once
#include <filesystem>
#include <string>

#include "support/Poll.h"
#include "support/TestRoot.h"

namespace gplrecorder {

// The recorder's end (after its loop over the lines, with gnuplot started
// as gp and its error output in err): gnuplot ended, then ended.txt.
inline constexpr const char* kEnd = R"(gp.stdin.close()
gp.wait()
err.close()
open('ended.part', 'w').close()
os.rename('ended.part', 'ended.txt')
)";

// Waits (generously) until the recorder in root has seen gnuplot end.
inline bool Ended(const testsupport::TempRoot& root) {
    return testsupport::PollUntil([&] { return std::filesystem::exists(root / "ended.txt"); }, 120000);
}

}  // namespace gplrecorder
