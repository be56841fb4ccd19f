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

// A recorder that keeps the lines in record.txt and gives gnuplot an svg
// terminal in place of the interactive one, one plot-<n>.svg per plot.
inline const std::string kSvgRecorder = std::string(R"(#!/usr/bin/python3
import subprocess, sys, os
rec = open('record.txt', 'w')
err = open('stderr.txt', 'w')
gp = subprocess.Popen(['/usr/bin/gnuplot'], stdin=subprocess.PIPE, stderr=err, text=True)
n = 0
for line in sys.stdin:
    rec.write(line); rec.flush()
    if line.startswith('set term qt') or line.startswith('raise'):
        continue
    if line.startswith('plot ') or line.startswith('splot '):
        n += 1
        gp.stdin.write("set term svg\nset output 'plot-%d.svg'\n" % n)
    gp.stdin.write(line); gp.stdin.flush()
)") + kEnd;

// Waits (generously) until the recorder in root has seen gnuplot end.
inline bool Ended(const testsupport::TempRoot& root) {
    return testsupport::PollUntil([&] { return std::filesystem::exists(root / "ended.txt"); }, 120000);
}

}  // namespace gplrecorder
