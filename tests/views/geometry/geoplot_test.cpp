// Current plots: plot/Plot.txt byte for byte with its item list for the
// answer forms, and real gnuplot drawing one curve per item from the file.
#include "views/geometry/GeoPlot.h"

#include <QProcess>

#include "GeoTableSupport.h"
#include "support/TestRoot.h"
#include "support/Tools.h"

namespace {

using geotab::Current;
using geotab::Row;
using geotab::SetRows;

// The rows are segments with currents in amperes, which the magnitude plots show in mA. Their end
// points all stay at the origin, as the expected data holds only segment numbers and current
// values.
class PlotTest : public geotab::TableTest {
protected:
    // Segment rows: tag 1 three (1, 2, 3 mA), tag 2 two (0.5, 250 mA), tag 3
    // two (phases 45 and -90 degrees).
    void SetUp() override {
        TableTest::SetUp();
        OutLoaded = -1;
        PowScale = 1;
        CurMax = 0.5;
        SetRows({Current({}, {}, 1, 1, 0.001, 0), Current({}, {}, 1, 1, 0.002, 0),
                 Current({}, {}, 1, 1, 0.003, 0), Current({}, {}, 2, 2, 0.0005, 10),
                 Current({}, {}, 2, 2, 0.25, 20), Current({}, {}, 3, 3, 0.002, 45),
                 Current({}, {}, 3, 3, 0.004, -90)});
    }
};

// One clause of gnuplot's plot command. The index counts data blocks from 0, so it must match the
// order of the blocks in the file.
std::string Item(int index, int tag) {
    return "'plot/Plot.txt' index " + std::to_string(index) + " ti 'tag:" + std::to_string(tag) + "'";
}

TEST_F(PlotTest, DataAndItemsForEachFormOfAnswer) {
    struct Case {
        const char* answer;
        int kind;
        std::string data, items, yLabel;
    };
    // After a line's own CR LF, sep leaves two blank lines, which is what gnuplot needs to start a
    // new index.
    const std::string tag1 = "1\t1\r\n2\t2\r\n3\t3\r\n", sep = "\r\n\r\n";
    // A comma starts the segment numbers again at 1, while a plus carries them on, so tag 2 begins
    // at 4 after the three segments of tag 1. The same tag twice stays one curve with running
    // numbers, a trailing plus adds nothing, and an absent tag gives neither data nor items.
    const Case cases[] = {
        {"1,2", 1, tag1 + sep + "1\t0.5\r\n2\t250\r\n", Item(0, 1) + ", " + Item(1, 2), "mA"},
        {"1+2", 1, tag1 + sep + "4\t0.5\r\n5\t250\r\n", Item(0, 1) + ", " + Item(1, 2), "mA"},
        {"3,3", 2, "1\t45\r\n2\t-90\r\n3\t45\r\n4\t-90\r\n", Item(0, 3), "degrees"},
        {"2+", 1, "1\t0.5\r\n2\t250\r\n", Item(0, 2), "mA"},
        {"9", 1, "", "", "mA"},
        {"3", 3, "", Item(0, 3), "mA"},  // data below
        {"3", 4, "", Item(0, 3), "mA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const CurrentPlot plot = MakeCurrentPlot(c.answer, c.kind);
        EXPECT_EQ(plot.Items, c.items);
        EXPECT_EQ(plot.YLabel, c.yLabel);
        if (c.kind < 3) EXPECT_EQ(plot.Data, c.data);
    }
    // The real and imaginary parts, to the last digits the general format gives.
    const CurrentPlot real = MakeCurrentPlot("3", 3), imag = MakeCurrentPlot("3", 4);
    // 2 mA at 45 degrees has a real part of about 1.414. At -90 degrees the cosine is not exactly
    // 0 in floating point, so only the start of the second line is checked; the imaginary part
    // there is a plain -4.
    EXPECT_EQ(real.Data.substr(0, 4), "1\t1.");
    EXPECT_NE(real.Data.find("\r\n2\t"), std::string::npos);
    EXPECT_NE(imag.Data.find("2\t-4\r\n"), std::string::npos);
    EXPECT_EQ(CurrentPlotTitle("dipole", 1), "dipole : Current-Magnitude");
    EXPECT_EQ(CurrentPlotTitle("dipole", 3), "dipole : Current-Reel-part");
}

TEST_F(PlotTest, EveryTagGivesOneCurvePerRunAndAtMost17) {
    std::vector<Row> rows;
    for (int r = 0; r < 20; ++r)
        rows.push_back(Current({}, {}, 1 + r % 2, 1, 0.001, 0));  // 20 runs of tags 1, 2
    SetRows(rows);
    const CurrentPlot plot = MakeCurrentPlot("*", 1);
    EXPECT_EQ(plot.Curves, 17);
    // Runs alternate between tags 1 and 2, so index 16, the last one kept, has tag 1, and index 17
    // would have had tag 2.
    EXPECT_EQ(plot.Items.find(Item(17, 2)), std::string::npos);
    EXPECT_NE(plot.Items.find(Item(16, 1)), std::string::npos);
    // 17 blocks of one line each, separated by empty lines.
    std::size_t lines = 0;
    for (std::size_t at = plot.Data.find("1\t1\r\n"); at != std::string::npos;
         at = plot.Data.find("1\t1\r\n", at + 1))
        ++lines;
    EXPECT_EQ(lines, 17u);
}

TEST_F(PlotTest, RealGnuplotDrawsOneCurvePerItem) {
    REQUIRE_TOOL("gnuplot");
    const testsupport::TempRoot root;
    const CurrentPlot plot = MakeCurrentPlot("1,2,3", 1);
    root.write("plot/Plot.txt", plot.Data);
    QProcess gnuplot;
    // The items name the data file by a relative path, so gnuplot must run in the directory that
    // holds plot/.
    gnuplot.setWorkingDirectory(QString::fromStdString(root.path().string()));
    gnuplot.start(QStringLiteral("gnuplot"), {});
    ASSERT_TRUE(gnuplot.waitForStarted());
    const std::string script = "set terminal svg\nset output 'plot/plot.svg'\nset title '" +
                               CurrentPlotTitle("dip", 1) + "'\nset xlabel 'Segment'\nset ylabel '" +
                               plot.YLabel + "'\nplot " + plot.Items + "\nexit\n";
    gnuplot.write(script.c_str());
    gnuplot.closeWriteChannel();
    ASSERT_TRUE(gnuplot.waitForFinished(120000));
    EXPECT_EQ(gnuplot.exitCode(), 0);
    // gnuplot writes its warnings and errors to standard error, so an empty stream shows it
    // accepted the data and each clause.
    EXPECT_EQ(gnuplot.readAllStandardError().toStdString(), "");
    const std::string svg = root.read("plot/plot.svg");
    // The SVG terminal numbers its curves from 1 in these ids, so three tags must give 1 to 3 and
    // no 4.
    for (int curve = 1; curve <= 3; ++curve)
        EXPECT_NE(svg.find("id=\"gnuplot_plot_" + std::to_string(curve) + "\""), std::string::npos) << curve;
    EXPECT_EQ(svg.find("id=\"gnuplot_plot_4\""), std::string::npos);
}

}  // namespace
