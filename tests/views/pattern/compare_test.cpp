// Compared patterns and the far-field gnuplot exports of the pattern window
// on real nec2c listings: Ins adds another run's total gain as a further
// slot, Del removes the last, a grid that differs or a missing listing is
// refused with its message; the model's name survives compare mode. The
// exports go to real gnuplot, whose stats read the data file back.
#include <gtest/gtest.h>

#include <QDir>
#include <array>
#include <cmath>
#include <sstream>

#include "PatternSupport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/PicBox.h"
#include "shell/FrmBat.h"
#include "shell/lib/Units.h"
#include "support/Tools.h"
#include "views/geometry/GeoDraw.h"
#include "views/pattern/PolarChart.h"
#include "views/pattern/lib/ModPF.h"
#include "views/pattern/lib/PlotData.h"

namespace {

using namespace pattest;

// Dipoles over ground on the same grid as kDipoleSphere (a longer one),
// and on a coarser grid.
const char* const kLonger =
    "CM longer dipole\r\nCE\r\nGW 1 21 0 -6 10 0 6 10 .001\r\nGE 1\r\nGN 1\r\n"
    "FR 0 1 0 0 14.2 0\r\nEX 0 1 11 0 1 0\r\nRP 0 19 73 1000 0 0 5 5\r\nEN\r\n";
const char* const kCoarse =
    "CM coarse grid\r\nCE\r\nGW 1 21 0 -5.2 10 0 5.2 10 .001\r\nGE 1\r\nGN 1\r\n"
    "FR 0 1 0 0 14.2 0\r\nEX 0 1 11 0 1 0\r\nRP 0 10 37 1000 0 0 10 10\r\nEN\r\n";

// The dipole's vertical cut through a whole turn of theta, 0..360, in its
// own plane (phi 90).
const char* const kFullTurn =
    "CM dipole, theta 0 to 360\r\nCE\r\nGW 1 21 0 -5.2 0 0 5.2 0 .001\r\nGE 0\r\n"
    "FR 0 1 0 0 14.2 0\r\nEX 0 1 11 0 1 0\r\nRP 0 73 1 1000 0 90 5 5\r\nEN\r\n";

// What a refused add must leave as it was: the slots' values, the grid and
// its angles, the model name and what the main window shows of the run.
struct Loaded {
    int points = 0, compared = 0, shown = 0;
    std::array<int, 3> grid{};
    std::array<double, 3> steps{};
    std::vector<double> angles, values;
    std::string model, file, lines;
    std::array<std::string, 3> counts;
    std::vector<std::string> labels;
    bool operator==(const Loaded&) const = default;
};

Loaded Now() {
    Loaded l{PntCnt,
             CmpCount,
             CurPat,
             GridCnt,
             PatAng,
             {},
             {},
             ModelName,
             DeckView.TxtFile,
             DeckView.TxtNrlins,
             DeckView.txtCount,
             {}};
    for (int p = 1; p <= PntCnt; ++p) {
        l.angles.insert(l.angles.end(), {FarPat.Ang(p, 1), FarPat.Ang(p, 2)});
        for (int c = 1; c <= CmpCount; ++c) l.values.push_back(FarPat.Val(p, c));
    }
    for (int k = 0; k < 5; ++k)
        if (P::IfLoaded()->txtMin[k]->isVisible())
            l.labels.push_back(P::IfLoaded()->txtMin[k]->text().toStdString());
    return l;
}

class CompareTest : public PatternTest {
protected:
    void SetUp() override {
        PatternTest::SetUp();
        SetPlotWindow({[] {}, [this] { ++m_plots; }});
        m_oldDir = fs::current_path();
        fs::current_path(RunRoot().path());
        fs::create_directories(RunRoot() / "plot");
        AngStyle = 0;
    }
    void TearDown() override {
        fs::current_path(m_oldDir);
        SetPlotWindow({});
        ResetGplReq();
        AngStyle = 0;
        PatternTest::TearDown();
    }
    // The model "dip" loaded with the other listings made.
    bool Ready() {
        if (!testsupport::HaveTool("nec2c")) return false;
        EXPECT_TRUE(RunDeck("longer", kLonger));
        EXPECT_TRUE(RunDeck("coarse", kCoarse));
        Load("dip", kDipoleSphere);
        return !HasFatalFailure();
    }
    std::string Out(const std::string& name) const { return (RunRoot() / ("out/" + name + ".out")).string(); }
    int m_plots = 0;
    fs::path m_oldDir;
};

TEST_F(CompareTest, AddRemoveAndRefusals) {
    if (!Ready()) return;  // reported by Ready
    Shown();
    const auto longer = patterntest::FarTables(Out("longer"))[0];
    dialogs.fileAnswers = {Out("longer"), Out("missing"), Out("coarse"), std::nullopt};
    Drive({Post(45),
           [&] {
               EXPECT_EQ(CmpCount, 2);
               EXPECT_EQ(CurPat, 2);
               EXPECT_EQ(Text(Win().txtMin[0]), "dip.out");
               EXPECT_EQ(Text(Win().txtMin[1]), "longer.out");
               EXPECT_TRUE(Win().txtMin[1]->isVisible());
               EXPECT_EQ(ModelName, "longer");
               EXPECT_EQ(CmpPatFile, "dip.out");
               ASSERT_EQ(PntCnt, 19 * 73);
               for (int p = 1; p <= PntCnt; ++p) ASSERT_EQ(FarPat.Val(p, 2), longer[p - 1].total) << p;
               EXPECT_EQ(FarPat.Ext(2, 3), FarPat.Ext(1, 3)) << "one maximum for all slots";
               KeyQueue[0] = 190;
           },
           [] {
               EXPECT_EQ(CurPat, 1) << "'.' steps through the slots";
               KeyQueue[0] = 188;
           },
           [] {
               EXPECT_EQ(CurPat, 2);
               KeyQueue[0] = 45;
           },
           [&] {
               EXPECT_EQ(dialogs.messages().back(), "No output file available for: missing.nec");
               EXPECT_EQ(CmpCount, 2);
               EXPECT_EQ(PntCnt, 19 * 73);
               KeyQueue[0] = 45;
           },
           [&] {
               EXPECT_EQ(dialogs.messages().back(), "Pattern/resolution to add does not match.");
               EXPECT_EQ(CmpCount, 2);
               EXPECT_EQ(ModelName, "longer") << "the slot before is read again";
               KeyQueue[0] = 45;  // cancelled
           },
           [] {
               EXPECT_EQ(CmpCount, 2);
               KeyQueue[0] = 46;
           },
           [] {
               EXPECT_EQ(CmpCount, 1);
               EXPECT_EQ(ModelName, "dip");
               EXPECT_FALSE(Win().txtMin[1]->isVisible());
               KeyQueue[0] = 46;
           },
           [] {
               EXPECT_EQ(CmpCount, 1) << "Del with one slot does nothing";
               EXPECT_EQ(ModelName, "dip");
           }});
}

// With the gain columns shown together the first label used to carry a
// column caption, which removal then took as the model's name.
TEST_F(CompareTest, MultiPatternThenRemoveKeepsTheModelName) {
    if (!Ready()) return;  // reported by Ready
    Shown();
    dialogs.fileAnswers = {Out("longer"), Out("longer"), Out("longer"), Out("longer"), Out("longer")};
    std::vector<std::function<void()>> steps{Post(77), Post(45), Post(46), [] {
                                                 EXPECT_EQ(CmpCount, 1);
                                                 EXPECT_EQ(ModelName, "dip");
                                                 EXPECT_EQ(CmpPatFile, "dip.out");
                                             }};
    for (int k = 0; k < 4; ++k) steps.push_back(Post(45));
    steps.push_back([&] {
        EXPECT_EQ(CmpCount, 5);
        EXPECT_TRUE(dialogs.fileAnswers.empty());
        KeyQueue[0] = 45;  // a sixth: ignored, no dialog
    });
    steps.push_back([&] {
        EXPECT_EQ(CmpCount, 5);
        EXPECT_EQ(dialogs.fileRequests.size(), 5u);
    });
    Drive(steps);
}

TEST_F(CompareTest, FarFieldExportsGoToGnuplot) {
    if (!Ready()) return;  // reported by Ready
    REQUIRE_TOOL("gnuplot", !GnuplotProgram().empty());
    Shown();
    Drive({[] {
               P::State().PhiIdx = 3;
               KeyQueue[0] = 1;
           },
           [&] {
               EXPECT_EQ(GplMode, 0);
               EXPECT_EQ(GplItems, "'plot/Plot.txt' u 1:4 ti 'Tot-gain'");
               EXPECT_EQ(GplXLabel, "Theta");
               ASSERT_NO_FATAL_FAILURE(
                   Gnuplot("stats 'plot/Plot.txt' nooutput\nset print 'stats.txt'\n"
                           "print STATS_records, STATS_columns\n"));
               EXPECT_EQ(patterntest::Words(RunRoot().read("stats.txt")),
                         (std::vector<std::string>{"19", "6"}));
               AngStyle = -1;
               KeyQueue[0] = 32;  // horizontal cut in compass angles
           },
           Post(1),
           [&] {
               EXPECT_EQ(GplXLabel, PhiLabel());
               ASSERT_NO_FATAL_FAILURE(
                   Gnuplot("set print 'stats.txt'\nstats 'plot/Plot.txt' u 1 nooutput\n"
                           "print STATS_records\nprint real(system(\"head -1 plot/Plot.txt | "
                           "cut -f1\")), real(system(\"tail -1 plot/Plot.txt | cut -f1\"))\n"));
               EXPECT_EQ(patterntest::Words(RunRoot().read("stats.txt")),
                         (std::vector<std::string>{"73", "355.0", "0.0"}));
               AngStyle = 0;
               KeyQueue[0] = 2;
           },
           [&] {
               EXPECT_EQ(GplMode, -1);
               EXPECT_EQ(GplItems, "'plot/Plot.txt' ti 'Tot-gain'");
               EXPECT_EQ(GplTitle, "dip : Tot-gain");
               EXPECT_EQ(GplFixY, -1);
               ASSERT_NO_FATAL_FAILURE(
                   Gnuplot("stats 'plot/Plot.txt' u (column(-1)) nooutput\nset print 'stats.txt'\n"
                           "print STATS_records, int(STATS_max) + 1\n"));
               EXPECT_EQ(patterntest::Words(RunRoot().read("stats.txt")),
                         (std::vector<std::string>{"1387", "19"}));
           }});
    EXPECT_EQ(m_plots, 3);
}

// Regression: the 2D chart of compared patterns named the slots' total
// gains "Hor-gain" and "Ver-gain" (and the one slot left after Del
// "Ver-gain"). Each curve is named by its slot.
TEST_F(CompareTest, ComparedCurvesAreNamedByTheirSlots) {
    if (!Ready()) return;  // reported by Ready
    Shown();
    const std::string pf3 = (RunRoot() / "plot/dip.pf3").string();
    dialogs.fileAnswers = {pf3, Out("longer"), Out("longer")};
    const std::string file = "'plot/Plot.txt'";
    // A fourth slot's captions stack up to the polar labels of +-135
    // degrees: no grid text may lie under a shown caption, and no caption
    // over another, at the default and at the least size.
    const auto clearOfCaptions = [](const char* picture) {
        P& w = Win();
        EXPECT_EQ(CaptionOverlaps(), std::vector<std::string>{}) << picture;
        EXPECT_EQ(TextOverlaps(), std::vector<std::string>{}) << picture;
        for (const QLabel* label : w.findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty()) continue;
            const QRect caption(w.Pic->mapFromGlobal(label->mapToGlobal(QPoint(0, 0))), label->size());
            for (const ChartItem& item : w.Grid().items) {
                if (item.kind != ChartItem::Text) continue;
                const QPoint at = w.Pic->ToPixels(item.x1, item.y1).toPoint();
                EXPECT_FALSE(caption.contains(at)) << item.text << " under " << label->text().toStdString();
            }
        }
        SavePicture(QLatin1String(picture));
    };
    Drive({Post(4), Post(3), Post(1),
           [&] {
               EXPECT_EQ(GplItems, file + " u 1:3 ti 'dip.pf3', " + file + " u 1:2 ti 'dip.out'");
               KeyQueue[0] = 2;
           },
           [&] {
               EXPECT_EQ(GplItems, file + " ti 'dip.pf3'");
               KeyQueue[0] = 45;
           },
           Post(1),
           [&] {
               EXPECT_EQ(GplItems, file + " u 1:4 ti 'longer.out', " + file + " u 1:3 ti 'dip.pf3', " + file +
                                       " u 1:2 ti 'dip.out'");
               KeyQueue[0] = 45;
           },
           [&] {
               ASSERT_EQ(CmpCount, 4);
               clearOfCaptions("pattern_compare_four.png");
               ToLeast();
               KeyQueue[0] = 13;
           },
           [&] {
               clearOfCaptions("pattern_compare_four_least.png");
               KeyQueue[0] = 46;
           },
           Post(46), Post(46), Post(1),
           [&] {
               EXPECT_EQ(CmpCount, 1);
               EXPECT_EQ(GplItems, file + " u 1:2 ti 'dip.out'");
           }});
}

// A .pf3 exported before comes back through Import as a third slot, stays
// when a later slot is removed, and the window shows the three patterns.
TEST_F(CompareTest, ImportedPatternAndThreeSlots) {
    if (!Ready()) return;  // reported by Ready
    ProgramColours();
    Shown();
    std::vector<double> own;
    for (int p = 1; p <= PntCnt; ++p) own.push_back(FarPat.Val(p, 3));
    const std::string pf3 = (RunRoot() / "plot/dip.pf3").string();
    dialogs.fileAnswers = {Out("longer"), pf3, Out("longer")};
    const auto sameAsOwn = [&](int column) {
        for (int p = 1; p <= PntCnt; ++p)
            ASSERT_NEAR(FarPat.Val(p, column), own[static_cast<std::size_t>(p - 1)], 1e-4) << p;
    };
    Drive({Post(4), Post(45), Post(3),
           [&] {
               EXPECT_EQ(CmpCount, 3);
               EXPECT_EQ(CurPat, 3);
               EXPECT_EQ(Text(Win().txtMin[2]), "dip.pf3");
               sameAsOwn(3);
               const QString folder = QStringLiteral(ZEMIO_BUILD_DIR "/test-output");
               QDir().mkpath(folder);
               EXPECT_TRUE(Win().grab().save(folder + QStringLiteral("/pattern_compare_three.png")));
               KeyQueue[0] = 45;
           },
           Post(46),
           [&] {
               EXPECT_EQ(CmpCount, 3);
               EXPECT_EQ(Text(Win().txtMin[2]), "dip.pf3");
               sameAsOwn(3);  // the imported slot read again from its file
           }});
}

// Regression: with a model's pattern and two compared listings (one then
// removed), "Export 2D slice" wrote a file named after a compared listing
// whose gain records held the slots' totals. While patterns are compared
// no pattern file is written, and the window says why.
TEST_F(CompareTest, NoPatternFileIsWrittenWhilePatternsAreCompared) {
    if (!Ready()) return;  // reported by Ready
    for (const char* name : {"dip", "longer"})
        for (const char* ext : {".pf", ".pf3"}) fs::remove(RunRoot() / "plot" / (std::string(name) + ext));
    Shown();
    dialogs.fileAnswers = {Out("longer"), Out("longer")};
    Drive({Post(45), Post(45), Post(46), Post(5), Post(4)});
    EXPECT_EQ(CmpCount, 2);
    const std::string refusal =
        "No pattern file is written while patterns are compared: the file holds the model's own gains.\r"
        "Open or run the model again to export its pattern.";
    EXPECT_EQ(dialogs.messages(), (std::vector<std::string>{refusal, refusal}));
    for (const char* name : {"dip", "longer"})
        for (const char* ext : {".pf", ".pf3"})
            EXPECT_FALSE(fs::exists(RunRoot() / "plot" / (std::string(name) + ext))) << name << ext;
}

// A pattern request whose XNDA starts with 0 gives the gains along the
// polarisation's major and minor axes: the window, its gnuplot chart and
// the geometry window name them so, and a pattern file, whose records are
// vertical, horizontal and total gain, takes only the total.
TEST_F(CompareTest, MajorAndMinorAxisGainsAreNamedAsTheListingNamesThem) {
    if (!Ready()) return;  // reported by Ready
    REQUIRE_TOOL("gnuplot", !GnuplotProgram().empty());
    EXPECT_EQ(PatColText[0][1], "Ver-gain");
    std::string axes = kDipoleSphere;
    axes.replace(axes.find(" 1000 "), 6, " 0 ");
    Load("axes", axes);
    EXPECT_EQ((std::vector<std::string>(PatColText[0].begin() + 1, PatColText[0].end())),
              (std::vector<std::string>{"Maj-gain", "Min-gain", "Tot-gain", "E (theta)", "E (phi)"}));
    const auto listed = patterntest::FarTables(Out("axes"))[0];
    Shown();
    Drive({Post(188), Post(188),  // ',' twice: the total gain's column 3 to 1
           [] {
               EXPECT_EQ(Text(Win().txtCol), "Maj-gain [dBi]");
               EXPECT_EQ(PatCaption(true, "", ""), "Maj-gain");  // the geometry window's
               KeyQueue[0] = 77;                                 // M: the three gains together
           },
           Post(1),
           [] {
               for (int i = 0; i < 3; ++i)
                   EXPECT_EQ(Text(Win().txtMin[i]), PatColText[0][static_cast<std::size_t>(i + 1)]);
               EXPECT_EQ(GplItems,
                         "'plot/Plot.txt' u 1:4 ti 'Tot-gain', 'plot/Plot.txt' u 1:3 ti 'Min-gain', "
                         "'plot/Plot.txt' u 1:2 ti 'Maj-gain'");
           }});
    for (int p = 1; p <= PntCnt; ++p) ASSERT_EQ(FarPat.Val(p, 1), listed[p - 1].vert) << p;

    ASSERT_TRUE(SavePF(0, 0));
    const std::string pf3 = (RunRoot() / "plot/axes.pf3").string();
    const std::string bytes = testsupport::ReadFile(pf3);
    const int header = static_cast<unsigned char>(bytes[1]) | static_cast<unsigned char>(bytes[2]) << 8;
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(header + 73 * (27 + 4 * 19)));
    for (int cut = 0; cut < 73; ++cut) ASSERT_EQ(bytes[header + cut * (27 + 4 * 19)], 1) << "total gain";
    dialogs.calls.clear();
    CmpCount = 5;
    EXPECT_FALSE(ImportPF(pf3, 1));
    EXPECT_EQ(dialogs.messages(),
              std::vector<std::string>{"OpenPF file does not contain requested Maj-gain-data"});
    EXPECT_TRUE(ImportPF(pf3, 3));
}

// Values are held to the floor below the normalisation: -60 dBi with the
// scale floor -30 and the maximum 8.2 is written as -38.2, 5.1 as -3.1.
TEST_F(CompareTest, ExportFloorBelowTheNormalisation) {
    REQUIRE_TOOL("gnuplot", !GnuplotProgram().empty());
    Synthetic(3, 10, 1, 0, [](double theta, double, int) { return theta == 0 ? 5.1 : -60; });
    ASSERT_TRUE(WritePlotFile(FarPlotLines(1, true, 1, 1, 3, 8.2, -30, 1)));
    GplMode = 0;
    GplItems = "'plot/Plot.txt' u 1:4";
    ASSERT_NO_FATAL_FAILURE(
        Gnuplot("stats 'plot/Plot.txt' u 4 nooutput\nset print 'stats.txt'\n"
                "print STATS_min, STATS_max\n"));
    EXPECT_EQ(patterntest::Words(RunRoot().read("stats.txt")), (std::vector<std::string>{"-38.2", "-3.1"}));
}

// After a .pf3 import, a listing of another grid is refused and leaves
// every slot, the grid and the main window's texts as they were; a 2-D
// export then still writes the model's cut.
TEST_F(CompareTest, RefusedAddAfterAnImportChangesNothing) {
    if (!Ready()) return;  // reported by Ready
    Shown();
    const auto own = patterntest::FarTables(Out("dip"))[0];
    const std::string pf3 = (RunRoot() / "plot/dip.pf3").string();
    dialogs.fileAnswers = {pf3, Out("coarse")};
    Loaded before;
    Drive({Post(4), Post(3),
           [&] {
               ASSERT_EQ(CmpCount, 2);
               before = Now();
               KeyQueue[0] = 45;
           },
           [&] {
               EXPECT_EQ(dialogs.messages().back(), "Pattern/resolution to add does not match.");
               EXPECT_TRUE(Now() == before) << "the refused listing changed what was loaded";
               EXPECT_EQ(ModelName, "dip");
               EXPECT_EQ(DeckView.TxtNrlins, std::to_string(19 * 73));
               for (int p = 1; p <= PntCnt; ++p) {
                   ASSERT_EQ(FarPat.Ang(p, 1), own[p - 1].theta) << p;
                   ASSERT_NEAR(FarPat.Val(p, 1), own[p - 1].total, 1e-9) << p;
                   ASSERT_NEAR(FarPat.Val(p, 2), own[p - 1].total, 1e-4) << p;
               }
               P::State().PhiIdx = 1;
               KeyQueue[0] = 1;
           },
           [&] {
               // The cut at phi 0: theta 0..90, the model's gain in the
               // first two columns.
               const auto lines = testsupport::TextLines(RunRoot().read("plot/Plot.txt"));
               ASSERT_EQ(lines.size(), 19u);
               for (std::size_t i = 0; i < lines.size(); ++i) {
                   const auto w = patterntest::Words(lines[i]);
                   ASSERT_EQ(w.size(), 6u);
                   EXPECT_EQ(std::stod(w[0]), own[i].theta);
               }
           }});
}

// A cut through a whole turn of theta is stored folded to -180..180; its
// 2-D export breaks the line where the angles wrap, so that gnuplot draws
// no line back across the chart, and gnuplot reads every point.
TEST_F(CompareTest, ExportOfAWholeTurnHasNoWrapLine) {
    REQUIRE_TOOL("gnuplot", !GnuplotProgram().empty());
    ASSERT_NO_FATAL_FAILURE(Load("turn", kFullTurn));
    if (IsSkipped()) return;
    ASSERT_EQ(PntCnt, 73);
    Shown();
    Drive({Post(1), [&] {
               EXPECT_EQ(GplXLabel, "Theta");
               const auto lines = testsupport::TextLines(RunRoot().read("plot/Plot.txt"));
               int breaks = 0;
               double previous = 0;
               bool first = true;
               for (const std::string& line : lines) {
                   if (line.empty()) {
                       ++breaks;
                       first = true;
                       continue;
                   }
                   const double angle = std::stod(patterntest::Words(line)[0]);
                   if (!first) {
                       EXPECT_LE(std::abs(angle - previous), 5.0 + 1e-9) << line;
                   }
                   previous = angle;
                   first = false;
               }
               EXPECT_EQ(breaks, 1);
               ASSERT_NO_FATAL_FAILURE(
                   Gnuplot("stats 'plot/Plot.txt' u 1:4 nooutput\nset print 'stats.txt'\n"
                           "print STATS_records, STATS_blank, STATS_min_x, STATS_max_x\n"));
               EXPECT_EQ(patterntest::Words(RunRoot().read("stats.txt")),
                         (std::vector<std::string>{"73", "1", "-175.0", "180.0"}));
           }});
}

// Regression: after Ins a double click on a batch row read the row's
// listing as a pattern to compare: "Pattern lines 0" and no pattern
// window; a batch started then ran the compared model in the first row's
// place. A row load and a batch leave the compare, as any other load does.
TEST_F(CompareTest, BatchRowsAfterACompareAreTheirOwnModels) {
    if (!Ready()) return;  // reported by Ready
    RunRoot().write("row.nec", kDipoleSphere);
    RunRoot().write("exe/Batch.log", "1\t" + RootDir + "\tdip.nec\t   14.2\tDone.\r\n" + "2\t" + RootDir +
                                         "\trow.nec\t   14.2\t\r\n");
    fs::remove(RunRoot() / "out/row.out");
    Shown();
    dialogs.fileAnswers = {Out("longer"), Out("longer")};
    const auto rowLoaded = [](const std::string& name) {
        EXPECT_EQ(CmpCount, 0);
        EXPECT_EQ(ModelName, name);
        EXPECT_EQ(PntCnt, 19 * 73);
        EXPECT_EQ(DeckView.TxtNrlins, "1387");
        ASSERT_NE(P::IfLoaded(), nullptr);
        EXPECT_TRUE(Win().isVisible());
        EXPECT_EQ(Text(Win().txtMin[0]), name + ".out");
    };
    const auto compared = [] { ASSERT_EQ(CmpCount, 2); };
    Drive({Post(45), compared});
    FrmBat& batch = FrmBat::Load();
    batch.show();
    batch.GrdBat->SetRow(1);
    batch.GrdBat_DblClick();
    rowLoaded("dip");

    Drive({Post(45), compared});
    batch.RunBatch(0);  // from the row after the last with a status
    EXPECT_EQ(batch.List().Row(2)[kBatStatus], "Done.");
    EXPECT_TRUE(fs::exists(RunRoot() / "out/row.out")) << "the row's own model ran";
    rowLoaded("row");
    FrmBat::Unload();
}

}  // namespace
