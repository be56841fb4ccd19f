// The Plot menu of the line chart on a real nec2c sweep: each of the nine
// quantities written to plot/Plot.txt and handed over as a gnuplot
// request, which real gnuplot then plots (dumb terminal) and reads back
// with its stats command: every step a record, the series' own minimum
// and maximum, nothing on its error output.
#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>
#include <sstream>

#include "ImTestSupport.h"
#include "shell/lib/Format.h"
#include "shell/lib/Services.h"
#include "shell/lib/TextLines.h"
#include "support/Tools.h"

namespace {

using namespace imtest;

// One gnuplot request as the program left it in its Gpl globals. The callback set in SetUp fills
// it, the tests compare it and Plot feeds it to gnuplot. The count tells a fresh request from one
// left over from an earlier export.
struct Request {
    std::string title, items, xLabel, yLabel;
    int count = 0;
};

// A text in gnuplot's single quotes.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    // An apostrophe is doubled, which is how gnuplot escapes it between single quotes: it's
    // becomes 'it''s'.
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

class ImPlotTest : public ImTest {
protected:
    void SetUp() override {
        ImTest::SetUp();
        SetPlotWindow({[] {},
                       [this] {
                           // The right side is built before the assignment, so the count is read
                           // from the old request and carried on, one higher.
                           m_request = {GplTitle, GplItems, GplXLabel, GplYLabel, m_request.count + 1};
                           EXPECT_EQ(GplMode, 0);
                           EXPECT_EQ(GplNew, -1);
                       }});
    }
    void TearDown() override {
        // The callback captures this fixture, so it is replaced before the fixture goes away.
        SetPlotWindow({});
        ResetGplReq();
        ImTest::TearDown();
    }

    // gnuplot plots the request in the root folder; its stats of the data
    // file come back as "records min max". Fails on an exit status other
    // than 0 or any error output.
    std::string Plot() const {
        // The title and labels are quoted here, but the items go in as they are, since they
        // already hold a quoted file name and series title. The numbers are printed to a file of
        // their own because the dumb terminal draws the plot on standard output.
        const std::string commands = "set terminal dumb\nset title " + Quoted(m_request.title) +
                                     "\nset xlabel " + Quoted(m_request.xLabel) + "\nset ylabel " +
                                     Quoted(m_request.yLabel) + "\nplot " + m_request.items +
                                     "\nstats 'plot/Plot.txt' using 1:2 nooutput\n"
                                     "set print 'stats.txt'\nprint STATS_records, STATS_min_y, STATS_max_y\n";
        QProcess gnuplot;
        // Both plot/Plot.txt and stats.txt are relative names, so they resolve against this
        // folder.
        gnuplot.setWorkingDirectory(QString::fromStdString(root.path().string()));
        gnuplot.start(QStringLiteral("gnuplot"), {});
        EXPECT_TRUE(gnuplot.waitForStarted());
        gnuplot.write(commands.c_str());
        // The end of input makes gnuplot exit; with the channel open it would wait for more
        // commands until the timeout below.
        gnuplot.closeWriteChannel();
        EXPECT_TRUE(gnuplot.waitForFinished(60000));
        EXPECT_EQ(gnuplot.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(gnuplot.exitCode(), 0);
        EXPECT_EQ(gnuplot.readAllStandardError().toStdString(), "");
        EXPECT_FALSE(gnuplot.readAllStandardOutput().isEmpty());  // the plot
        return root.read("stats.txt");
    }

    Request m_request;
};

TEST_F(ImPlotTest, NineQuantitiesGoToGnuplot) {
    if (!Load(Sweep::Yagi)) return;
    REQUIRE_TOOL("gnuplot", !GnuplotProgram().empty());
    // Starts away from 3, so the first case shows the export moving it; cases 2 and 3 then find it
    // at 3 already.
    CurPat = 1;
    struct Case {
        int index;
        std::string title, name, unit;
    };
    const Case cases[] = {
        {1, "Forw-gain; Theta= 80; Phi= 0", "Tot-gain", "dBi"},
        {2, "F/B ratio; Theta= 80; Phi= 0", "Tot-gain", "dBi"},
        {3, "F/R ratio; Theta= 80; Phi= 0", "Tot-gain", "dBi"},
        {4, "S W R (Z0 = 50 ohm)", "S W R", "swr"},
        {5, "Refl-coef(Z0 = 50 ohm)", "Refl-coef", "dB"},
        {6, "R-in (real)", "R-in (real)", "ohm"},
        {7, "X-in (imag)", "X-in (imag)", "ohm"},
        {8, "Z-in (magn)", "Z-in (magn)", "ohm"},
        {9, "Z-in (phase)", "Z-in (phase)", "degrees"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const int before = m_request.count;
        ImPlotExport(c.index);
        ASSERT_EQ(m_request.count, before + 1);
        EXPECT_EQ(m_request.title, "sweep: " + c.title);
        EXPECT_EQ(m_request.items, "'plot/Plot.txt' ti '" + c.name + "'");
        EXPECT_EQ(m_request.xLabel, "Freq [MHz]");
        EXPECT_EQ(m_request.yLabel, c.unit);
        EXPECT_EQ(GplSurfOpt, 0);
        EXPECT_EQ(GplFixX, -1);
        EXPECT_EQ(GplFixY, 0);
        if (c.index <= 3) {
            EXPECT_EQ(CurPat, 3);
        }

        const std::string text = root.read("plot/Plot.txt");
        // Equal counts are what CR LF line ends give; a bare LF would raise only the first.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'));
        std::vector<std::string> lines;
        ASSERT_TRUE(LoadLines(RootDir + "plot/Plot.txt", -1, lines));
        // Two heading lines, then one row per step.
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(NrSteps) + 2);
        EXPECT_EQ(lines[0], "#sweep: " + c.title);
        EXPECT_EQ(lines[1], "#Freq [MHz]\t" + c.name + " [" + c.unit + "]");
        EXPECT_EQ(lines[2], FmtDbl(FreqTab.StepFreq[1]) + "\t" + FmtDbl(FreqTab.ChartSeries[1]));

        // Element 0 is skipped: with 5 steps the range covers elements 1 to 5.
        const auto [lo, hi] =
            std::minmax_element(FreqTab.ChartSeries.begin() + 1, FreqTab.ChartSeries.begin() + 1 + NrSteps);
        std::istringstream stats(Plot());
        double records = 0, min = 0, max = 0;
        ASSERT_TRUE(static_cast<bool>(stats >> records >> min >> max));
        // The headings start with #, a comment to gnuplot, so only the step rows count as records.
        EXPECT_EQ(records, NrSteps);
        // The tolerance is relative above a magnitude of 1 and absolute below it: 2.5e-7 for -250,
        // 1e-9 for 0.3.
        EXPECT_NEAR(min, *lo, 1e-9 * std::max(1.0, std::abs(*lo)));
        EXPECT_NEAR(max, *hi, 1e-9 * std::max(1.0, std::abs(*hi)));
    }
}

TEST_F(ImPlotTest, TheOptimizersVariableLabelsTheSweep) {
    if (!Load(Sweep::Yagi)) return;
    REQUIRE_TOOL("gnuplot", !GnuplotProgram().empty());
    // In this mode the step unit takes the place of "Freq [MHz]", both on the axis and in the
    // file's heading.
    OptMode = 1;
    StepUnit = "len";
    CurPat = 1;
    // The same quantity as case 2 above, but with CurPat kept at 1 the column is named Ver-gain,
    // not Tot-gain.
    ImPlotExport(2);
    EXPECT_EQ(CurPat, 1);  // the optimizer's column stays
    EXPECT_EQ(m_request.xLabel, "len");
    std::vector<std::string> lines;
    ASSERT_TRUE(LoadLines(RootDir + "plot/Plot.txt", -1, lines));
    EXPECT_EQ(lines.at(1), "#len\tVer-gain [dBi]");
}

}  // namespace
