// The gnuplot link and the plot commands, checked against real gnuplot: a
// recorder standing in gnuplot's folder keeps every line it is sent and
// feeds them to gnuplot with an svg terminal, one svg per plot command.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "export/CGnuPlot.h"
#include "export/GplCompose.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Process.h"
#include "shell/lib/Services.h"
#include "support/TestRoot.h"

namespace fs = std::filesystem;
using platform::ScriptedDialogs;

namespace {

// Records the lines in record.txt, swaps the interactive terminal for svg
// (plot-<n>.svg per plot) and keeps gnuplot's error output in stderr.txt.
const char* const kRecorder = R"(#!/usr/bin/python3
import subprocess, sys, os
here = os.getcwd()
rec = open('record.txt', 'w')
err = open('stderr.txt', 'w')
gp = subprocess.Popen(['/usr/bin/gnuplot'], stdin=subprocess.PIPE, stderr=err, text=True)
n = 0
for line in sys.stdin:
    rec.write(line); rec.flush()
    if line.startswith('set term qt'):
        line = 'set term svg\n'
    if line.startswith('plot ') or line.startswith('splot '):
        n += 1
        gp.stdin.write("set output 'plot-%d.svg'\n" % n)
    gp.stdin.write(line); gp.stdin.flush()
gp.stdin.close()
gp.wait()
)";

class GnuplotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (platform::FindProgram("gnuplot").empty()) GTEST_SKIP() << "gnuplot is not installed";
        root.write("gpl/bin/gnuplot", kRecorder);
        fs::permissions(root / "gpl/bin/gnuplot", fs::perms::owner_all);
        root.write("plot/Plot.txt", "# f\tswr\tz\n1\t2\t3\n2\t1.5\t4\n3\t1.2\t6\n4\t1.9\t5\n");
        root.write("plot/Grid.txt", "1\t1\t1\n1\t2\t2\n\n2\t1\t3\n2\t2\t5\n\n3\t1\t2\n3\t2\t1\n");
        root.write("data/xdefc.ini", GplPaletteFile());
        gnuplot.GnuPlotFileName = (root / "gpl/bin/gnuplot").string();
        gnuplot.WorkDir = root.path().string();
        GplErr = 0;
    }
    void TearDown() override { GplErr = 0; }

    // Sends one composition; returns the lines sent.
    std::vector<std::string> Plot(const GplRequest& request) {
        std::vector<std::string> lines = ComposeGplot(request, options, state);
        for (const std::string& line : lines) GplSend(gnuplot, line);
        return lines;
    }
    // Ends gnuplot and returns its error output.
    std::string Finish() {
        gnuplot.StopGnuPlot();
        return root.read("stderr.txt");
    }
    std::string Svg(int n) const { return root.read("plot-" + std::to_string(n) + ".svg"); }

    testsupport::TempRoot root;
    ScriptedDialogs dialogs;
    CGnuPlot gnuplot;
    GplOptions options;
    GplPlotState state;
};

GplRequest Request2D(const std::string& items) {
    GplRequest r;
    r.isNew = true;
    r.title = "T";
    r.xLabel = "Freq [MHz]";
    r.items = items;
    r.fixX = true;
    return r;
}

TEST_F(GnuplotTest, NewTwoDimensionalRequestSendsTheLinesInOrder) {
    const std::vector<std::string> lines = Plot(Request2D("'plot/Plot.txt' u 1:2 ti 'SWR'"));
    const std::vector<std::string> expected = {
        "",
        "unset label",
        "set xlabel 'Freq [MHz]",
        "set mxtics 5; set mytics 5; set my2tics 5; set mouse nozoomcoordinates",
        "set ytics mirror; unset y2tics; unset y2label",
        "set grid xtics ytics noy2tics nomy2tics nomytics ztics nomxtics",
        "set key samplen 1 width -1 at screen .90,.96",
        "set aut xfix",
        "set aut y",
        "set title 'T'",
        "set tics scale 2,1",
        "unset logscale x",
        "unset logscale yy2",
        "set xlabel offset 0,0; set ylabel offset 0,0.5",
        "set yrange [*:*] norev",
        "set border 11; set xtics nomirror",
        "set mouse mouseformat ' Freq [MHz]=%0.2f, =%0.2f'",
        "plot 'plot/Plot.txt' u 1:2 ti 'SWR' ax x1y1 w lines lw 2 lt 1",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(Finish(), "");
    const std::string record = root.read("record.txt");
    EXPECT_EQ(record.substr(0, record.find("\nset term")),
              "# DO NOT CLOSE THIS WINDOW\n# IT'S BEING USED BY ANOTHER PROGRAM")
        << "the failed empty line started gnuplot, which was greeted";
    EXPECT_NE(Svg(1).find(">T<"), std::string::npos);
}

}  // namespace
