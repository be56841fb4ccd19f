// The gnuplot link and the plot commands, checked against real gnuplot: a
// recorder standing in gnuplot's folder keeps every line it is sent and
// feeds them to gnuplot with an svg terminal, one svg per plot command.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "GnuplotRecorder.h"
#include "export/CGnuPlot.h"
#include "export/GplCompose.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Process.h"
#include "shell/lib/Services.h"
#include "support/Poll.h"
#include "support/TestRoot.h"
#include "support/Tools.h"

namespace fs = std::filesystem;
using platform::ScriptedDialogs;

namespace {

// Records the lines in record.txt, swaps the interactive terminal for svg
// (plot-<n>.svg per plot) and keeps gnuplot's error output in stderr.txt.
const std::string kRecorder = std::string(R"(#!/usr/bin/python3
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
)") + gplrecorder::kEnd;

// Drives the link without the options window. Plot composes a request into command lines and sends
// them through the recorder to gnuplot; options and state live on between calls, so one plot
// builds on the one before. Finish has to come before a test reads an svg, the error output or a
// saved plot, because gnuplot writes them in its own time.
class GnuplotTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TOOL("gnuplot");
        root.write("gpl/bin/gnuplot", kRecorder);
        fs::permissions(root / "gpl/bin/gnuplot", fs::perms::owner_all);
        root.write("plot/Plot.txt", "# f\tswr\tz\n1\t2\t3\n2\t1.5\t4\n3\t1.2\t6\n4\t1.9\t5\n");
        // Three x values with two points each. The blank lines part the scans, which is how
        // gnuplot recognises a grid it can draw as a surface; without them it would see one run of
        // six points.
        root.write("plot/Grid.txt", "1\t1\t1\n1\t2\t2\n\n2\t1\t3\n2\t2\t5\n\n3\t1\t2\n3\t2\t1\n");
        root.write("data/xdefc.ini", GplPaletteFile());
        gnuplot.GnuPlotFileName = (root / "gpl/bin/gnuplot").string();
        // The recorder opens its files by relative name and gnuplot inherits its folder, so both
        // the output and data names such as plot/Plot.txt resolve below the root.
        gnuplot.WorkDir = root.path().string();
        // GplErr is a global that a failed start leaves at -1, so it is cleared before and after
        // each test.
        GplErr = 0;
    }
    void TearDown() override { GplErr = 0; }

    // Sends one composition; returns the lines sent.
    std::vector<std::string> Plot(const GplRequest& request) {
        // Composing can change options and state as well as read them: a request with isNew set
        // resets the options.
        std::vector<std::string> lines = ComposeGplot(request, options, state);
        // No test has to start gnuplot before calling this. A composition begins with an empty
        // line, and when that cannot be sent, GplSend starts gnuplot.
        for (const std::string& line : lines) GplSend(gnuplot, line);
        return lines;
    }
    // Ends gnuplot and returns its error output, once gnuplot has written
    // every file and ended (the link waits for it only a short while).
    std::string Finish() {
        gnuplot.StopGnuPlot();
        EXPECT_TRUE(gplrecorder::Ended(root)) << "gnuplot did not end";
        return root.read("stderr.txt");
    }
    // Numbers start at 1, since the recorder counts up before it names the output. Both plot and
    // splot commands count, and every other line leaves the number alone.
    std::string Svg(int n) const { return root.read("plot-" + std::to_string(n) + ".svg"); }

    testsupport::TempRoot root;
    ScriptedDialogs dialogs;
    // Declared after root and dialogs, so it is destroyed before them, while the folder its
    // process works in and the scripted answers still exist.
    CGnuPlot gnuplot;
    GplOptions options;
    GplPlotState state;
};

// A new flat plot with the x range fixed to the data, which becomes "set aut xfix". Tests that
// want a surface set mode to -1 afterwards, and those that plot again clear isNew so that their
// options are kept.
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
    // The whole list is compared, so a line that is missing, extra or out of order fails. The last
    // line shows the composer's part: the item is passed in up to ti 'SWR', and axes, style, width
    // and line type are appended.
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(Finish(), "");
    const std::string record = root.read("record.txt");
    // Everything recorded ahead of the first terminal command is the greeting. Its lines start
    // with #, which gnuplot skips as comments.
    EXPECT_EQ(record.substr(0, record.find("\nset term")),
              "# DO NOT CLOSE THIS WINDOW\n# IT'S BEING USED BY ANOTHER PROGRAM")
        << "the failed empty line started gnuplot, which was greeted";
    EXPECT_NE(Svg(1).find(">T<"), std::string::npos);
}

// Every variant draws in gnuplot without an error, titled as asked.
TEST_F(GnuplotTest, EveryOptionVariantDraws) {
    GplRequest two = Request2D("'plot/Plot.txt' u 1:2 ti 'SWR'");
    GplRequest three =
        Request2D("'plot/Plot.txt' u 1:2 ti 'a', 'plot/Plot.txt' u 1:3 ti 'b', 'plot/Plot.txt' u 1:3 ti 'c'");
    GplRequest surface = Request2D("'plot/Grid.txt' ti 'Gain'");
    surface.mode = -1;
    surface.y2Label = "dBi";
    GplRequest scattered = surface;
    scattered.surfOpt = true;
    // The request is held by pointer, so the loop below can tell by address whether a case
    // continues the previous one. An empty change means the case is drawn as it stands.
    struct Case {
        const char* name;
        GplRequest* request;
        std::function<void(GplOptions&, GplPlotState&)> change;
    };
    // The order matters, because neighbouring cases with the same request share options and state.
    // "double y grid" still has the plot that "double y" added, and "no grid" takes it away again;
    // "map stays" redraws with the map already on. Moving a case or putting another request
    // between two of them changes what they test.
    std::vector<Case> cases = {
        {"2D one item", &two, {}},
        {"2D three items", &three, {}},
        {"log axes", &two, [](GplOptions& o, GplPlotState&) { o.logX = o.logY = true; }},
        // "Double Y-axis" is offered once a plot was added, which goes to the second axis.
        {"double y", &two,
         [&two](GplOptions& o, GplPlotState& st) {
             AddGplItem(two, o, st, "'plot/Plot.txt' u 1:3 ti 'Z'");
             o.y2 = true;
         }},
        {"double y grid", &two, [](GplOptions& o, GplPlotState&) { o.y2Grid = true; }},
        {"no grid", &two, [](GplOptions& o, GplPlotState& st) { RemGplItem(o, st), o.grid = false; }},
        {"surface", &surface, {}},
        {"scattered", &scattered, {}},
        {"make surface", &scattered, [](GplOptions& o, GplPlotState&) { o.makeSurface = o.pm3d = true; }},
        {"map on", &surface, [](GplOptions& o, GplPlotState&) { o.map = true; }},
        {"map stays", &surface, [](GplOptions& o, GplPlotState&) { o.map = true; }},
        {"map off", &surface, [](GplOptions& o, GplPlotState&) { o.map = false; }},
        {"map on again", &surface, [](GplOptions& o, GplPlotState&) { o.map = o.contour = true; }},
        {"map off again", &surface, [](GplOptions& o, GplPlotState&) { o.map = false; }},
        {"surf colors", &surface,
         [](GplOptions& o, GplPlotState&) { o.surfColors = o.logZ = o.fixZ = true; }},
    };
    // The style is captured by value because the change runs after this loop has ended.
    for (int style = 0; style < 7; ++style)
        cases.push_back(
            {GplStyles[style], &three, [style](GplOptions& o, GplPlotState&) { o.style = style; }});
    // The two requests alternate here, so each of these four cases starts from fresh options.
    for (int smooth = 1; smooth < 3; ++smooth) {
        cases.push_back({"smooth 2D", &two, [smooth](GplOptions& o, GplPlotState&) { o.smooth = smooth; }});
        cases.push_back({"smooth contour", &surface,
                         [smooth](GplOptions& o, GplPlotState&) { o.contour = true, o.smooth = smooth; }});
    }
    // These cases follow a surface case, so they go on from the options that the last smooth
    // contour left, and the palettes after them go on from six contours.
    for (int n = 2; n <= 6; ++n)
        cases.push_back(
            {"contours", &surface, [n](GplOptions& o, GplPlotState&) { o.contour = true, o.contours = n; }});
    for (int pal = 0; pal < 10; ++pal)
        cases.push_back(
            {GplColorstyles[pal].text, &surface, [pal](GplOptions& o, GplPlotState&) { o.palette = pal; }});
    int n = 0;
    const GplRequest* last = nullptr;
    for (Case& c : cases) {
        // A change of request starts a new plot with default options; the same request as in the
        // previous case carries on. With two, three, two, the third case is new again, though its
        // request was used before.
        c.request->isNew = c.request != last;
        if (c.request->isNew) options = GplOptions{}, state = GplPlotState{};
        // Drawn once before the change, since a new request would reset an option set earlier.
        // With isNew cleared, the second drawing then keeps the change.
        Plot(*c.request);  // the new request resets the options
        c.request->isNew = false;
        // Calling an empty std::function throws, so cases without a change are passed over.
        if (c.change) c.change(options, state);
        Plot(*c.request);
        last = c.request;
        // Two drawings per case keep n equal to the recorder's count: the first case gives plot-1
        // and plot-2, and all 41 cases give 82 files.
        n += 2;
    }
    EXPECT_EQ(Finish(), "");
    for (int i = 1; i <= n; ++i) EXPECT_NE(Svg(i).find(i <= 2 ? ">T<" : "T"), std::string::npos) << i;
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(GnuplotTest, AddRemoveOpenAndSavePlots) {
    GplRequest r = Request2D("'plot/Plot.txt' u 1:2 ti 'yagimax'");
    Plot(r);
    r.isNew = false;
    EXPECT_EQ(options.color, 1);
    for (int i = 0; i < 2; ++i) {
        // Adding only records the item; the Plot call that follows draws it. One original and two
        // added items make the count 3.
        AddGplItem(r, options, state, "'plot/Plot.txt' u 1:3 ti 'added'");
        Plot(r);
    }
    EXPECT_EQ(state.itemCnt, 3);
    const std::string plot = Plot(r).back();
    // The comma at the end of the searched text shows that another item follows the first added
    // one. Line types run on from item to item: 1, 2, then 3.
    EXPECT_NE(plot.find("lt 1, 'plot/Plot.txt' u 1:3 ti 'added' ax x1y1 w lines lw 2 lt 2, "),
              std::string::npos)
        << plot;
    EXPECT_NE(plot.find("lt 3"), std::string::npos) << plot;
    // These are only commands, and gnuplot itself writes the files when it reaches them. That is
    // why the saved files are not looked at until Finish has returned. The plot is saved here
    // while it still has all three items.
    for (const std::string& line : SavePlotLines(0, "plot/saved")) GplSend(gnuplot, line);
    RemGplItem(options, state);
    RemGplItem(options, state);
    RemGplItem(options, state);  // nothing added is left: no change
    EXPECT_EQ(state.itemCnt, 1);
    EXPECT_EQ(options.color, 1);
    // With the added items gone, the command is the same as for the single plot, line type
    // included.
    EXPECT_EQ(Plot(r).back(), "plot 'plot/Plot.txt' u 1:2 ti 'yagimax' ax x1y1 w lines lw 2 lt 1");

    GplRequest s = Request2D("'plot/Grid.txt' ti 'G'");
    s.mode = -1;
    Plot(s);
    s.isNew = false;
    AddGplItem(s, options, state, "'plot/Grid.txt' ti 'H'");
    AddGplItem(s, options, state, "'plot/Grid.txt' ti 'I'");
    RemGplItem(options, state);
    const std::string splot = Plot(s).back();
    // The last " w " in the command must come directly after the 22 characters of the H item. So H
    // is the final item, and I, which was added after it, is the one that was removed.
    EXPECT_EQ(splot.find("'plot/Grid.txt' ti 'H' w"),
              splot.rfind(" w ") - std::string("'plot/Grid.txt' ti 'H'").size())
        << splot;
    for (const std::string& line : SavePlotLines(-1, "plot/surf")) GplSend(gnuplot, line);
    EXPECT_EQ(Finish(), "");

    // The second argument is the opposite of the mode that was saved, here and for the surface
    // below, so the expected result can only come from the file's text.
    const GplSaved flat = ReadGplSav(root.read("plot/saved.sav"), -1);
    EXPECT_EQ(flat.mode, 0);
    EXPECT_EQ(flat.title, "T") << "the empty font line that follows is no title";
    EXPECT_EQ(flat.xLabel, "Freq [MHz]");
    EXPECT_EQ(ReadGplSav(root.read("plot/surf.sav"), 0).mode, -1);
    EXPECT_TRUE(fs::exists(root / "plot/saved.plt"));
    EXPECT_TRUE(fs::exists(root / "plot/surf.plt"));
}

// Wraps into 1 to 15 rather than 0 to 14: 0 becomes 15, 16 becomes 1, and 15 stays as it is.
TEST(GplCompose, MduWraps) {
    EXPECT_EQ(mdu(0, 15), 15);
    EXPECT_EQ(mdu(16, 15), 1);
    EXPECT_EQ(mdu(15, 15), 15);
    EXPECT_EQ(mdu(-1, 15), 14);
}

// The comma between items is dropped but the space after it stays, hence the leading space of the
// second item. Commas inside single or double quotes do not split.
TEST(GplCompose, ItemsSplitOnlyOutsideQuotes) {
    EXPECT_EQ(SplitGplItems("'a,b' ti 'x, y', 'c' ti \"d,e\""),
              (std::vector<std::string>{"'a,b' ti 'x, y'", " 'c' ti \"d,e\""}));
}

// Titles that would end the quoted text early, or run a command, are shown
// as they are, in the title, the axis label and the legend. Regression: a
// model name "80m_zepp" showed as "80m" and a subscript "z".
TEST_F(GnuplotTest, NamesReachGnuplotExactly) {
    // Exists only if gnuplot ran the touch command inside one of the names instead of showing it
    // as text.
    const std::string touched = (root / "touched").string();
    const std::vector<std::string> names = {"it's",
                                            "a, b",
                                            "50%",
                                            "x; y",
                                            "back\\slash",
                                            "two\nlines",
                                            "a'; print system('touch " + touched + "'); x='",
                                            "80m_zepp",
                                            "x^2 {/Symbol a} @b_{1} ~c"};
    int n = 0;
    for (const std::string& name : names) {
        // Items are gnuplot syntax already, so the caller quotes a name placed in them. Title and
        // x label are passed raw, and quoting those is left to the composer.
        GplRequest r = Request2D("'plot/Plot.txt' ti '" + GplQuoted(name) + "'");
        r.title = name;
        r.xLabel = name;
        Plot(r);
        ++n;
    }
    EXPECT_EQ(Finish(), "");
    EXPECT_FALSE(fs::exists(touched));
    for (int i = 0; i < n; ++i) {
        // A command is a single line, so a line break in a name is shown as a space: "two\nlines"
        // appears as "two lines".
        std::string shown = names[i];
        std::replace(shown.begin(), shown.end(), '\n', ' ');
        std::string svg = Svg(i + 1);
        // The svg writes an apostrophe as a five-character entity, which is turned back before
        // comparing. The search can restart from the beginning, as the replacement never matches
        // again.
        for (std::size_t at = svg.find("&#39;"); at != std::string::npos; at = svg.find("&#39;"))
            svg.replace(at, 5, "'");
        // The name has to fill a text element from > to <. A name broken up by a subscript or
        // another font would not be found this way.
        int found = 0;
        for (std::size_t at = svg.find(">" + shown + "<"); at != std::string::npos;
             at = svg.find(">" + shown + "<", at + 1))
            ++found;
        EXPECT_EQ(found, 3) << shown << ": title, x label and legend";
    }
}

TEST_F(GnuplotTest, LinkEdges) {
    EXPECT_FALSE(gnuplot.Send("x")) << "before any start";
    EXPECT_EQ(GplErr, 0);
    EXPECT_TRUE(dialogs.calls.empty());
    ASSERT_TRUE(gnuplot.StartGnuPlot());
    // Refused without a message: the dialogs are still empty when they are checked after the stop.
    EXPECT_FALSE(gnuplot.StartGnuPlot()) << "a second gnuplot is never started";
    // An empty line succeeds while gnuplot runs and fails when it does not, so it serves as a test
    // of the link.
    EXPECT_TRUE(gnuplot.Send(""));
    gnuplot.StopGnuPlot();
    // Stopping a link that has already stopped does nothing.
    gnuplot.StopGnuPlot();
    EXPECT_FALSE(gnuplot.IsRunning());
    EXPECT_TRUE(dialogs.calls.empty());

    root.write("gpl/bin/ends", "#!/bin/sh\nexit 0\n");
    fs::permissions(root / "gpl/bin/ends", fs::perms::owner_all);
    gnuplot.GnuPlotFileName = (root / "gpl/bin/ends").string();
    // The script may be gone before the start returns, so the result is not checked; what counts
    // is that the link notices the end.
    gnuplot.StartGnuPlot();
    EXPECT_TRUE(testsupport::PollUntil([&] { return !gnuplot.IsRunning(); }, 60000));
    // Longer than the 65536 bytes a Linux pipe holds by default, so the line could not simply
    // disappear into the buffer.
    EXPECT_FALSE(gnuplot.Send(std::string(100000, '#'))) << "closed pipe: no SIGPIPE, silently false";
    EXPECT_TRUE(dialogs.calls.empty());

    gnuplot.GnuPlotFileName = (root / "gpl/bin/missing").string();
    // Of the failures in this test, only a missing executable is reported to the user: one message
    // naming the file, and GplErr set to -1.
    EXPECT_FALSE(gnuplot.StartGnuPlot());
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text, "PLOT: gnuplot executable not found\nFile=" + gnuplot.GnuPlotFileName);
    EXPECT_EQ(dialogs.calls[0].title, "Error");
    EXPECT_EQ(GplErr, -1);
}

}  // namespace
