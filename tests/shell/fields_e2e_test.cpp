// Runs that compute more than one thing, run with F7 as a user does it and
// looked at through the windows: a deck with its near-field cards before
// the pattern card shows the pattern on its own grid (main window, F4,
// Plot > 2D chart and 3D plot), and F4 in the pattern window turns to the
// near field and back; a run's pattern and near field after R; a run that
// computes at a second frequency shows both steps in the line chart (F5)
// and the Smith chart (F11) and its near field captioned with its own
// frequency; two nec2c listings appended to one file show run after run
// with R. Every number against nec2c's own listing of the deck.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <sstream>
#include <string>
#include <vector>

#include "EngineLoop.h"
#include "platform/ui/Grid.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"
#include "support/Nec2c.h"
#include "support/Tools.h"
#include "views/charts/ImChart.h"
#include "views/pattern/PolarChart.h"

using namespace looptest;

namespace {

// A key of a window's own loop, which keeps ActWin while it runs.
std::function<void()> Key(int code) {
    return [code] { KeyQueue[0] = code; };
}

// What the main window's range rows show.
struct Ranges {
    std::vector<std::string> captions, stops, counts;
};

Ranges ReadRanges() {
    const M& m = *M::IfLoaded();
    Ranges r;
    for (int i = 0; i < 3; ++i) {
        r.captions.push_back(Text(m.lab[i]));
        r.stops.push_back(Text(m.txtStop[i]));
        r.counts.push_back(Text(m.txtCount[i]));
    }
    return r;
}

// The rows of plot/Plot.txt, split at TABs, blocks apart at empty lines.
std::vector<std::vector<std::vector<double>>> PlotBlocks(const std::string& text) {
    std::vector<std::vector<std::vector<double>>> blocks(1);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) {
            if (!blocks.back().empty()) blocks.emplace_back();
            continue;
        }
        std::istringstream fields(line);
        auto& row = blocks.back().emplace_back();
        for (double x; fields >> x;) row.push_back(x);
    }
    if (blocks.back().empty()) blocks.pop_back();
    return blocks;
}

// nec2c's first field table of the kind with rows.
const testsupport::Nec2cTable& OwnTable(const std::vector<testsupport::Nec2cTable>& tables, bool far,
                                        int skip = 0) {
    for (const auto& t : tables)
        if ((t.kind == testsupport::Nec2cTable::Far) == far && !t.rows.empty() && skip-- == 0) return t;
    static const testsupport::Nec2cTable none;
    ADD_FAILURE() << "no such table in nec2c's listing";
    return none;
}

// The 3D plot file holds the pattern of nec2c's table: a block per theta,
// a line per phi with the total gain (at the scale's floor at the least).
void ExpectPlot3D(const std::string& plot, const testsupport::Nec2cTable& own, int thetas, int phis) {
    const auto blocks = PlotBlocks(plot);
    ASSERT_EQ(blocks.size(), static_cast<std::size_t>(thetas));
    for (int i = 0; i < thetas; ++i) {
        ASSERT_EQ(blocks[static_cast<std::size_t>(i)].size(), static_cast<std::size_t>(phis))
            << "block " << i;
        for (int j = 0; j < phis; ++j) {
            const auto& row = blocks[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            const std::size_t listed = static_cast<std::size_t>(j * thetas + i);  // nec2c lists phi cuts
            SCOPED_TRACE("theta " + std::to_string(i) + ", phi " + std::to_string(j));
            ASSERT_EQ(row.size(), 3u);
            EXPECT_NEAR(row[0], own.Number(listed, 1), 1e-9);
            EXPECT_NEAR(row[1], own.Number(listed, 0), 1e-9);
            EXPECT_NEAR(row[2], std::max(own.Number(listed, 4), double(MinLin)), 0.005);
        }
    }
}

class FieldsLoopTest : public EngineLoopTest {
protected:
    void SetUp() override {
        EngineLoopTest::SetUp();
        REQUIRE_TOOL("nec2c");
    }
    std::string Model(const char* name) const {
        return ModelFrom(fs::path(ZEMIO_SOURCE_DIR) / "tests/data/runs" / (std::string(name) + ".nec"));
    }
    // The deck's run with F7 and Generate (the deck as it is), then F2.
    std::vector<Step> Generated() {
        return {{"the deck", [] { return WaitsIn(114) && OutLoaded == 0; }, Post(118)},
                {"Generate", [] { return Shown(Gen::IfLoaded()); }, [] { ClickGenerate(kOriginalFile); }},
                {"the results", [] { return WaitsIn(114) && OutLoaded == -1; },
                 [this] {
                     m_workDeck = root.read("out/" + ModelName.substr(0, 8) + ".inp");
                     Send(113);
                 }}};
    }
    // Plot > 3D plot in the pattern window, with gnuplot's window standing in
    // for a counter; act reads what it wrote.
    Step Plot3D(std::function<void()> act) {
        return {"3D plot", [] { return WaitsIn(115) && PatKind >= 0; },
                [this, act] {
                    SetPlotWindow({[] {}, [this] { ++m_plots; }});
                    m_plotsBefore = m_plots;
                    KeyQueue[0] = 2;
                    m_after = act;
                }};
    }
    Step Plotted() {
        return {"plotted", [this] { return WaitsIn(115) && m_plots > m_plotsBefore; }, [this] { m_after(); }};
    }
    std::vector<testsupport::Nec2cTable> OwnTables() const {
        return testsupport::Nec2cFieldTables(OwnListing(m_workDeck));
    }

    std::string m_workDeck;
    int m_plots = 0, m_plotsBefore = 0;
    std::function<void()> m_after;
};

TEST_F(FieldsLoopTest, NearFieldCardsBeforeThePatternCardLeaveThePatternItsOwnGrid) {
    Ranges far, near;
    std::string farTitle, nearTitle, backTitle, plot2d, plot3d;
    int farKind = -9;
    std::vector<Step> steps = Generated();
    steps.push_back({"the main window", [] { return WaitsIn(113); },
                     [&] {
                         far = ReadRanges();
                         Send(115);
                     }});
    steps.push_back({"F4", [] { return WaitsIn(115); },
                     [&] {
                         farTitle = P::IfLoaded()->windowTitle().toStdString();
                         farKind = PatKind;
                         SetPlotWindow({[] {}, [this] { ++m_plots; }});
                         m_plotsBefore = m_plots;
                         KeyQueue[0] = 1;  // Plot > 2D chart
                     }});
    steps.push_back({"2D chart", [this] { return WaitsIn(115) && m_plots > m_plotsBefore; },
                     [&] { plot2d = root.read("plot/Plot.txt"); }});
    steps.push_back(Plot3D([&] { plot3d = root.read("plot/Plot.txt"); }));
    steps.push_back(Plotted());
    steps.back().act = [&] {
        m_after();
        Send(115);  // F4 in the pattern window: the near field
    };
    steps.push_back({"the near field", [] { return WaitsIn(115) && PatKind == -1; },
                     [&] {
                         nearTitle = P::IfLoaded()->windowTitle().toStdString();
                         near = ReadRanges();
                         Send(115);
                     }});
    steps.push_back({"the pattern again", [] { return WaitsIn(115) && PatKind == 0; },
                     [&] {
                         backTitle = P::IfLoaded()->windowTitle().toStdString();
                         Send(113);
                     }});
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run(Model("near-before-pattern"), std::move(steps));
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"Do you want to exit Zemio ?"});

    EXPECT_EQ(far.captions, (std::vector<std::string>{"Theta", "Phi", ""}));
    EXPECT_EQ(far.stops[0], "180");
    EXPECT_EQ(far.stops[1], "360");
    EXPECT_EQ(far.counts[0], "37");
    EXPECT_EQ(far.counts[1], "73");
    EXPECT_EQ(farKind, 0);
    EXPECT_EQ(farTitle, "Pattern   (F4: near field)");
    EXPECT_EQ(near.captions, (std::vector<std::string>{"   X", "   Y", "   Z"}));
    EXPECT_EQ(near.counts, (std::vector<std::string>{"20", "15", "1"}));
    EXPECT_EQ(nearTitle, "Pattern   (F4: far field)");
    EXPECT_EQ(backTitle, farTitle);

    const auto own = OwnTables();
    const testsupport::Nec2cTable& pattern = OwnTable(own, true);
    ASSERT_EQ(pattern.rows.size(), 37u * 73u);
    ExpectPlot3D(plot3d, pattern, 37, 73);
    // The 2D chart: the cut through the maximum, a line per theta, 0 to 180.
    const auto cut = PlotBlocks(plot2d);
    ASSERT_FALSE(cut.empty());
    std::size_t lines = 0;
    for (const auto& block : cut) lines += block.size();
    EXPECT_EQ(lines, 37u);
}

TEST_F(FieldsLoopTest, ARunsPatternAndNearFieldAfterR) {
    std::string plot3d, nearCaption, geometryNear;
    bool nearMenu = false;
    int nearPoints = 0;
    std::vector<Step> steps = Generated();
    steps.push_back({"run 1", [] { return WaitsIn(113) && RunShown == 1; }, Post(M::kNextRun)});
    steps.push_back({"run 2", [] { return WaitsIn(113) && RunShown == 2; }, Post(115)});
    steps.push_back(Plot3D([&] { plot3d = root.read("plot/Plot.txt"); }));
    steps.push_back(Plotted());
    steps.back().act = [&] {
        m_after();
        Send(115);
    };
    steps.push_back({"the near field", [] { return WaitsIn(115) && PatKind == -1; },
                     [&] {
                         nearPoints = PntCnt;
                         nearCaption = Text(P::IfLoaded()->TxtNorm);
                         Send(114);
                     }});
    steps.push_back({"F3", [] { return WaitsIn(114); }, Key(82)});  // R: the field over the structure
    steps.push_back({"its near field", [] { return WaitsIn(114) && G::IfLoaded()->pattern->isChecked(); },
                     [&] {
                         const G& g = *G::IfLoaded();
                         nearMenu = g.Near->menuAction()->isEnabled();
                         geometryNear = Text(g.TxtFreq);
                         Send(113);
                     }});
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run(Model("far-and-near"), std::move(steps));
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"Do you want to exit Zemio ?"});

    const auto own = OwnTables();
    ExpectPlot3D(plot3d, OwnTable(own, true, 1), 19, 1);
    EXPECT_EQ(static_cast<std::size_t>(nearPoints), OwnTable(own, false).rows.size());
    EXPECT_EQ(nearCaption, "145 MHz");
    EXPECT_TRUE(nearMenu);
    EXPECT_NE(geometryNear.find("145"), std::string::npos);
}

TEST_F(FieldsLoopTest, ARunAtASecondFrequencyShowsBothSteps) {
    std::string freq, impedance, steps2, nearCaption;
    std::vector<std::string> source;
    int sourceRows = 0;
    std::vector<std::string> smithFreq, smithZ;
    int chartSteps = 0;
    std::vector<Step> steps = Generated();
    steps.push_back({"run 1", [] { return WaitsIn(113) && RunShown == 1; }, Post(M::kNextRun)});
    steps.push_back({"run 2", [] { return WaitsIn(113) && RunShown == 2; }, Post(M::kNextRun)});
    steps.push_back({"run 3", [] { return WaitsIn(113) && RunShown == 3; },
                     [&] {
                         const M& m = *M::IfLoaded();
                         freq = Text(m.TxtFreq);
                         impedance = Text(m.TxtImp);
                         steps2 = Text(m.TxtNrFreq);
                         KeyQueue[0] = 73;  // I: the source grid
                     }});
    steps.push_back({"its source grid", [] { return WaitsIn(113) && M::IfLoaded()->dat->isChecked(); },
                     [&] {
                         const M& m = *M::IfLoaded();
                         for (int c = 0; c < m.GrdDat->Cols(); ++c)
                             source.push_back(m.GrdDat->TextMatrix(1, c).toStdString());
                         sourceRows = m.GrdDat->Rows() - 1;
                         Send(116);
                     }});
    steps.push_back({"F5", [] { return WaitsIn(116); },
                     [&] {
                         for (const ChartItem& item : Im::IfLoaded()->Drawn().Box[0])
                             chartSteps += item.kind == ChartItem::Circle && item.filled;
                         Send(122);
                     }});
    // Right steps through the frequencies, round: both steps are read.
    steps.push_back({"F11", [] { return WaitsIn(122); }, Key(39)});
    for (int k = 1; k <= 2; ++k)
        steps.push_back({"a step", [] { return WaitsIn(122); },
                         [&, k] {
                             const Sm& sm = *Sm::IfLoaded();
                             smithFreq.push_back(Text(sm.TxtFr));
                             smithZ.push_back(Text(sm.TxtZ1a));
                             if (k == 1)
                                 KeyQueue[0] = 39;
                             else
                                 Send(115);
                         }});
    steps.push_back({"F4", [] { return WaitsIn(115); },
                     [&] {
                         nearCaption = Text(P::IfLoaded()->TxtNorm);
                         Send(113);
                     }});
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run(Model("near-then-150"), std::move(steps));
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"Do you want to exit Zemio ?"});

    std::vector<std::complex<double>> z;
    std::istringstream in(OwnListing(m_workDeck));
    for (std::string line; std::getline(in, line);)
        if (line.find("ANTENNA INPUT PARAMETERS") != std::string::npos) ReadInputRow(in, z);
    ASSERT_EQ(z.size(), 4u);  // run 1 and 2 at 140 MHz, run 3 at 140 and 150 MHz
    EXPECT_EQ(freq, "140");
    ExpectImpedance(impedance, z[2]);
    EXPECT_EQ(steps2, "2");
    ASSERT_EQ(sourceRows, 1);
    ASSERT_EQ(source.size(), 7u);
    EXPECT_EQ(source[1], "2");
    EXPECT_EQ(source[2], "8");
    ExpectImpedance(source[3], z[2]);
    EXPECT_EQ(chartSteps, 2);
    // The Smith chart's readouts of both steps, in the order of frequency.
    ASSERT_EQ(smithFreq.size(), 2u);
    if (smithFreq[0] > smithFreq[1]) {
        std::swap(smithFreq[0], smithFreq[1]);
        std::swap(smithZ[0], smithZ[1]);
    }
    EXPECT_EQ(smithFreq, (std::vector<std::string>{"Freq : 140 Mhz", "Freq : 150 Mhz"}));
    for (int k = 0; k < 2; ++k) {
        const std::string& shown = smithZ[static_cast<std::size_t>(k)];
        ASSERT_EQ(shown.rfind("Imp. : ", 0), 0u) << shown;
        ASSERT_GE(shown.size(), 11u);
        ExpectImpedance(shown.substr(7, shown.size() - 11), z[static_cast<std::size_t>(k + 2)]);
    }
    EXPECT_EQ(nearCaption, "140 MHz");
}

TEST_F(FieldsLoopTest, TwoListingsAppendedShowRunAfterRunWithR) {
    // nec2c's own listings of two decks appended, opened as a model.
    std::string appended;
    std::vector<std::complex<double>> z;
    for (const char* name : {"near-then-150", "far-and-near"}) {
        root.write(std::string("own/") + name + ".nec",
                   testsupport::ReadFile(fs::path(ZEMIO_SOURCE_DIR) / "tests/data/runs" /
                                         (std::string(name) + ".nec")));
        const std::string own = testsupport::Nec2cListing(root / "own" / (std::string(name) + ".nec"),
                                                          root / "own" / (std::string(name) + ".out"));
        std::istringstream in(own);
        std::vector<std::complex<double>> rows;
        for (std::string line; std::getline(in, line);)
            if (line.find("ANTENNA INPUT PARAMETERS") != std::string::npos) ReadInputRow(in, rows);
        // The first computation of each run: run 3 of the first deck has two.
        for (std::size_t k = 0; k < rows.size(); ++k)
            if (std::string(name) != "near-then-150" || k != 3) z.push_back(rows[k]);
        appended += own;
    }
    ASSERT_EQ(z.size(), 5u);
    root.write("models/appended.out", appended);
    struct Shown {
        std::string caption, impedance, segments;
    };
    std::vector<Shown> shown;
    std::vector<Step> steps{{"the listing", [] { return WaitsIn(114) && OutLoaded == -1; }, Post(113)}};
    for (int k = 1; k <= 6; ++k)
        steps.push_back(
            {"run " + std::to_string(k), [k] { return WaitsIn(113) && RunShown == (k - 1) % 5 + 1; },
             [&shown] {
                 const M& m = *M::IfLoaded();
                 shown.push_back({m.LabEnvi->text().toStdString(), Text(m.TxtImp), Text(m.TxtNrsegs)});
                 Send(M::kNextRun);
             }});
    steps.back().act = [&shown] {
        const M& m = *M::IfLoaded();
        shown.push_back({m.LabEnvi->text().toStdString(), Text(m.TxtImp), Text(m.TxtNrsegs)});
        Send(113);
    };
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    dialogs.msgAnswers.push_back(platform::AnsNo);  // no conversion of the LF line ends
    Run((root / "models/appended.out").string(), std::move(steps));

    ASSERT_EQ(shown.size(), 6u);
    for (int k = 1; k <= 6; ++k) {
        const int run = (k - 1) % 5 + 1;
        SCOPED_TRACE("run " + std::to_string(run));
        const Shown& s = shown[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(s.caption, "Environment   (run " + std::to_string(run) + " of 5, 'R': next run)");
        ExpectImpedance(s.impedance, z[static_cast<std::size_t>(run - 1)]);
        EXPECT_EQ(s.segments, run <= 3 ? "22" : "11");
    }
}

}  // namespace
