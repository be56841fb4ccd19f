// A deck of three runs (a source in free space with a far field, a plane
// wave over perfect ground, a second source at two frequencies with the
// near fields), run with F7 as a user does it: the main window names the
// run it shows, R steps to the next, and each run's feed values, source
// grid and near-field map read as nec2c's own listing of the deck. And a
// model whose run fills less than the one before leaves nothing of that
// one in the main and pattern windows.
#include <gtest/gtest.h>

#include <QListWidget>
#include <algorithm>
#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "EngineLoop.h"
#include "platform/ui/Grid.h"
#include "platform/ui/PicBox.h"
#include "shell/lib/Settings.h"
#include "support/Nec2c.h"
#include "support/ProcessState.h"
#include "support/Tools.h"

using namespace looptest;

namespace {

// What nec2c's own listing gives: the first input-parameter row of each
// block, and where the first near-field table has its largest total field.
struct OwnRuns {
    std::vector<std::complex<double>> z;
    double maxX = 0, maxZ = 0;
};

OwnRuns ReadOwnRuns(const std::string& listing) {
    OwnRuns own;
    std::istringstream in(listing);
    std::string line;
    bool nearRead = false;
    while (std::getline(in, line)) {
        if (line.find("ANTENNA INPUT PARAMETERS") != std::string::npos) {
            ReadInputRow(in, own.z);
        } else if (line.find("NEAR ELECTRIC FIELDS") != std::string::npos && !nearRead) {
            nearRead = true;
            for (int header = 0; header < 3; ++header) std::getline(in, line);
            double largest = -1;
            while (std::getline(in, line)) {
                std::istringstream row(line);
                double x, y, z, ex, px, ey, py, ez;
                if (!(row >> x >> y >> z >> ex >> px >> ey >> py >> ez)) break;
                const double total = std::sqrt(ex * ex + ey * ey + ez * ez);
                if (total > largest) {
                    largest = total;
                    own.maxX = x;
                    own.maxZ = z;
                }
            }
        }
    }
    return own;
}

// What the main window shows of one run, with its source grid.
struct RunView {
    std::string caption, gridCaption, impedance, swr, voltage, freq, steps, points;
    std::vector<std::string> rangeCaptions, counts;
    bool rangesShown = false;
    std::vector<std::vector<std::string>> grid;  // the rows under the heading
    std::vector<std::string> environment;
};

void ReadMain(RunView& v) {
    const M& m = *M::IfLoaded();
    v.caption = m.LabEnvi->text().toStdString();
    v.impedance = Text(m.TxtImp);
    v.swr = Text(m.TxtSWR);
    v.voltage = Text(m.TxtVol);
    v.freq = Text(m.TxtFreq);
    v.steps = Text(m.TxtNrFreq);
    v.points = Text(m.TxtNrlins);
    for (int i = 0; i < 3; ++i) {
        v.rangeCaptions.push_back(Text(m.lab[i]));
        v.counts.push_back(Text(m.txtCount[i]));
    }
    v.rangesShown = !m.txtStart[0]->isHidden();
    for (int i = 0; i < m.LstEnvi->count(); ++i)
        v.environment.push_back(m.LstEnvi->item(i)->text().toStdString());
}

void ReadGrid(RunView& v) {
    const M& m = *M::IfLoaded();
    v.gridCaption = m.LabEnvi->text().toStdString();
    for (int r = 1; r < m.GrdDat->Rows(); ++r) {
        auto& row = v.grid.emplace_back();
        for (int c = 0; c < m.GrdDat->Cols(); ++c) row.push_back(m.GrdDat->TextMatrix(r, c).toStdString());
    }
}

class RunsLoopTest : public EngineLoopTest {
protected:
    void SetUp() override {
        EngineLoopTest::SetUp();
        REQUIRE_TOOL("nec2c");
        model = ModelFrom(fs::path(ZEMIO_SOURCE_DIR) / "tests/data/runs/three-runs.nec");
    }
    std::string model;
};

// The grid row of a source: tag, segment, and the impedance and SWR that
// read as the listing's.
void ExpectSourceRow(const std::vector<std::string>& row, const char* tag, const char* seg,
                     std::complex<double> z) {
    ASSERT_EQ(row.size(), 7u);
    EXPECT_EQ(row[1], tag);
    EXPECT_EQ(row[2], seg);
    ExpectImpedance(row[3], z);
    ExpectShows(row[6], Swr(z, 50));
}

TEST_F(RunsLoopTest, EachRunShowsWhatTheListingGivesForIt) {
    RunView runs[4];
    std::string workDeck, nearName, nearMax;
    bool nearShown = false;
    std::vector<Step> steps{
        {"the deck", [] { return WaitsIn(114) && OutLoaded == 0; }, Post(118)},
        {"Generate", [] { return Shown(Gen::IfLoaded()); }, [] { ClickGenerate(kOriginalFile); }},
        {"the results", [] { return WaitsIn(114) && OutLoaded == -1; },
         [&] {
             workDeck = root.read("out/three-ru.inp");  // the working deck has the short name
             Send(113);
         }},
    };
    const auto dat = [] { return M::IfLoaded()->dat->isChecked(); };
    for (int k = 1; k <= 3; ++k) {
        steps.push_back({"run " + std::to_string(k),
                         [k, dat] { return WaitsIn(113) && RunShown == k && !dat(); },
                         [&runs, k] {
                             ReadMain(runs[k]);
                             KeyQueue[0] = 73;  // I, which the main window's loop handles itself
                         }});
        steps.push_back({"the grid of run " + std::to_string(k),
                         [k, dat] { return WaitsIn(113) && RunShown == k && dat(); },
                         [&runs, k] {
                             ReadGrid(runs[k]);
                             Send(k < 3 ? M::kNextRun : 115);
                         }});
    }
    steps.push_back({"the near field", [] { return WaitsIn(115); },
                     [&] {
                         const P& p = *P::IfLoaded();
                         nearShown = p.nf->isVisible();
                         nearName = Text(p.txtAng);
                         nearMax = Text(p.txtMxAng);
                         Send(113);
                     }});
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run(model, std::move(steps));
    // Nothing refused: the near field of run 3 has its extent in X and Z.
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"Do you want to exit Zemio ?"});

    const OwnRuns own = ReadOwnRuns(OwnListing(workDeck));
    ASSERT_EQ(own.z.size(), 3u);  // run 1 at 144 MHz, run 3 at 140 and 150 MHz

    const std::string note[] = {"", "   (run 1 of 3, 'R': next run)", "   (run 2 of 3, 'R': next run)",
                                "   (run 3 of 3, 'R': next run)"};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE("run " + std::to_string(k));
        EXPECT_EQ(runs[k].caption, "Environment" + note[k]);
        EXPECT_EQ(runs[k].gridCaption, "Excitat/Loading data" + note[k]);
    }

    ExpectImpedance(runs[1].impedance, own.z[0]);
    ExpectShows(runs[1].swr, Swr(own.z[0], 50));
    EXPECT_EQ(runs[1].freq, "144");
    EXPECT_EQ(runs[1].steps, "1");
    EXPECT_EQ(runs[1].rangeCaptions, (std::vector<std::string>{"Theta", "Phi", ""}));
    ASSERT_EQ(runs[1].grid.size(), 1u);
    ExpectSourceRow(runs[1].grid[0], "1", "6", own.z[0]);

    // The plane wave: no source values, no pattern; the ground of its own.
    for (const std::string& box : {runs[2].impedance, runs[2].swr, runs[2].voltage}) EXPECT_EQ(box, "");
    EXPECT_TRUE(runs[2].grid.empty());
    EXPECT_EQ(runs[2].points, "0");
    EXPECT_FALSE(runs[2].rangesShown);
    EXPECT_EQ(runs[2].environment, std::vector<std::string>{"PERFECT GROUND"});
    EXPECT_EQ(runs[2].freq, "144");

    // The second source, at its two frequencies, with the near field.
    ExpectImpedance(runs[3].impedance, own.z[1]);
    EXPECT_EQ(runs[3].freq, "140");
    EXPECT_EQ(runs[3].steps, "2");
    ASSERT_EQ(runs[3].grid.size(), 1u);
    ExpectSourceRow(runs[3].grid[0], "1", "4", own.z[1]);
    EXPECT_EQ(runs[3].rangeCaptions, (std::vector<std::string>{"   X", "   Y", "   Z"}));
    EXPECT_EQ(runs[3].counts, (std::vector<std::string>{"3", "1", "4"}));
    EXPECT_EQ(runs[3].points, "12");

    EXPECT_TRUE(nearShown);
    EXPECT_EQ(nearName, "three-runs.out, run 3 of 3");
    std::ostringstream max;
    max << "Max: X=" << own.maxX << "; Z=" << own.maxZ;
    EXPECT_EQ(nearMax, max.str());
}

// The absolute segments on which the geometry window draws a source mark
// (an open circle of the sources' colour and size): each mark's nearest
// segment centre in the window's projection.
std::vector<int> MarkedSources() {
    const G& g = *G::IfLoaded();
    const GeoView& view = G::State().View;
    std::vector<int> segments;
    for (const GeoItem& item : g.Drawn()) {
        if (item.kind != GeoItem::Circle || item.filled || item.colour != WinCol[3] ||
            std::abs(item.r - 2 * g.MarkUnit()) > 1e-9 * item.r)
            continue;
        int nearest = 0;
        double best = 1e300;
        for (int s = 1; s <= WirCnt; ++s) {
            const WireTable& w = WireTab;
            const UserPt p =
                view.Proj3D({(w.X1[s] + w.X2[s]) / 2, (w.Y1[s] + w.Y2[s]) / 2, (w.Z1[s] + w.Z2[s]) / 2});
            const double d = std::hypot(p.x - item.x1, p.y - item.y1);
            if (d < best) nearest = s, best = d;
        }
        segments.push_back(nearest);
    }
    std::sort(segments.begin(), segments.end());
    return segments;
}

// A deck whose runs keep sources, loads and lines from the runs before
// (tests/data/runs/kept-cards.nec), run with F7 and stepped through with
// R: each run's feed values, source grid, source marks and lines are those
// nec2c holds in force for it, with nec2c's values.
TEST_F(RunsLoopTest, EachRunShowsTheSourcesLoadsAndLinesInForceForIt) {
    constexpr int kRuns = 5;
    model = ModelFrom(fs::path(ZEMIO_SOURCE_DIR) / "tests/data/runs/kept-cards.nec");
    RunView runs[kRuns + 1];
    std::vector<int> marks[kRuns + 1];
    std::string workDeck;
    std::vector<Step> steps{
        {"the deck", [] { return WaitsIn(114) && OutLoaded == 0; }, Post(118)},
        {"Generate", [] { return Shown(Gen::IfLoaded()); }, [] { ClickGenerate(kOriginalFile); }},
        {"the results", [] { return WaitsIn(114) && OutLoaded == -1; },
         [&] {
             workDeck = root.read("out/kept-car.inp");
             Send(113);
         }},
    };
    const auto dat = [] { return M::IfLoaded()->dat->isChecked(); };
    for (int k = 1; k <= kRuns; ++k) {
        const std::string run = " of run " + std::to_string(k);
        steps.push_back({"the main window" + run, [k] { return WaitsIn(113) && RunShown == k; },
                         [&runs, k, dat] {
                             ReadMain(runs[k]);
                             if (!dat()) KeyQueue[0] = 73;  // I: the source grid
                         }});
        steps.push_back({"the grid" + run, [k, dat] { return WaitsIn(113) && RunShown == k && dat(); },
                         [&runs, k] {
                             ReadGrid(runs[k]);
                             Send(114);
                         }});
        steps.push_back({"the geometry" + run, [] { return WaitsIn(114); },
                         [&marks, k] {
                             marks[k] = MarkedSources();
                             Send(113);
                         }});
        if (k < kRuns) steps.push_back({"R" + run, [] { return WaitsIn(113); }, Post(M::kNextRun)});
    }
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run(model, std::move(steps));
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"Do you want to exit Zemio ?"});

    const auto own = testsupport::Nec2cInputBlocks(OwnListing(workDeck));
    ASSERT_EQ(own.size(), 7u);  // run 2 sweeps three frequencies
    // Per run: nec2c's first block of it, the loads' tag and segments, and
    // the line's list line (Tr-line 1 between tag 1 segment 3 and tag 2
    // segment 3, 1 m long at 28 MHz).
    struct Expected {
        std::size_t block;
        std::vector<std::vector<std::string>> loads;
        std::string line, freq, steps;
    };
    const Expected expected[kRuns + 1] = {
        {},
        {0, {}, "", "28", "1"},
        {1, {{"1", "6"}}, "", "26", "3"},
        {4, {{"1", "6"}}, "", "28", "1"},
        {5, {{"2", "3"}}, "Tr-line  1: 50 ohms, length=33.62 \u00B0", "28", "1"},
        {6, {}, "Tr-line  1: 75 ohms, length=33.62 \u00B0", "28", "1"},
    };
    for (int k = 1; k <= kRuns; ++k) {
        SCOPED_TRACE("run " + std::to_string(k));
        const RunView& v = runs[k];
        const Expected& e = expected[k];
        const std::vector<testsupport::Nec2cInput>& sources = own[e.block];
        ExpectImpedance(v.impedance, sources[0].z);
        ExpectShows(v.swr, Swr(sources[0].z, 50));
        EXPECT_NE(v.voltage, "");
        EXPECT_EQ(v.freq, e.freq);
        EXPECT_EQ(v.steps, e.steps);
        ASSERT_EQ(v.grid.size(), sources.size() + e.loads.size());
        std::vector<int> segments;
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const testsupport::Nec2cInput& s = sources[i];
            const std::string tag = std::to_string(s.tag), seg = std::to_string((s.seg - 1) % 11 + 1);
            ExpectSourceRow(v.grid[i], tag.c_str(), seg.c_str(), s.z);
            segments.push_back(s.seg);
        }
        for (std::size_t l = 0; l < e.loads.size(); ++l) {
            const std::vector<std::string>& row = v.grid[sources.size() + l];
            ASSERT_GE(row.size(), 3u);
            EXPECT_EQ((std::vector<std::string>{row[1], row[2]}), e.loads[l]);
        }
        std::sort(segments.begin(), segments.end());
        EXPECT_EQ(marks[k], segments);
        const bool listed =
            std::find(v.environment.begin(), v.environment.end(), e.line) != v.environment.end();
        EXPECT_EQ(listed, !e.line.empty()) << e.line;
    }
}

// What the pattern window's captions hold.
struct Captions {
    std::vector<std::string> texts;  // txtCol, TxtNorm, txtCut, txtMxAng, txtAng
    std::string name;                // txtMin(0)
    int shown = 0;                   // the legend captions txtMin and txtMax that show
};

Captions ReadCaptions() {
    const P& p = *P::IfLoaded();
    Captions c;
    for (const QLabel* l : {p.txtCol, p.TxtNorm, p.txtCut, p.txtMxAng, p.txtAng}) c.texts.push_back(Text(l));
    c.name = Text(p.txtMin[0]);
    for (int k = 0; k < 5; ++k) c.shown += !p.txtMin[k]->isHidden() + !p.txtMax[k]->isHidden();
    return c;
}

TEST_F(RunsLoopTest, AModelChangeClearsWhatTheNewRunDoesNotFill) {
    const std::string dipole = ModelFrom(fs::path(ZEMIO_SOURCE_DIR) / "examples/dipole.nec");
    Captions farField, empty;
    RunView before, after;
    std::vector<std::string> feed, budget;
    std::vector<Step> steps{
        {"the dipole", [] { return WaitsIn(114) && OutLoaded == 0; }, Post(118)},
        {"Generate", [] { return Shown(Gen::IfLoaded()); },
         [] {
             ClickGenerate(kFarField, [](Gen& dialog) {
                 dialog.TxtRes->setText("5");
                 dialog.xnda[3]->setCurrentIndex(0);
             });
         }},
        {"its results", [] { return WaitsIn(114) && OutLoaded == -1; }, Post(113)},
        {"its main window", [] { return WaitsIn(113); },
         [&] {
             ReadMain(before);
             Send(115);
         }},
        {"its pattern", [] { return WaitsIn(115); },
         [&] {
             farField = ReadCaptions();
             dialogs.fileAnswers.push_back(model);
             Send(479);
         }},
        {"the plane-wave deck", [] { return WaitsIn(114) && OutLoaded == 0 && ModelName == "plane-wave"; },
         Post(118)},
        {"Generate", [] { return Shown(Gen::IfLoaded()); }, [] { ClickGenerate(kOriginalFile); }},
        {"its results", [] { return WaitsIn(114) && OutLoaded == -1 && ModelName == "plane-wave"; },
         Post(113)},
        {"its main window", [] { return WaitsIn(113); },
         [&] {
             ReadMain(after);
             const M& m = *M::IfLoaded();
             for (const QLabel* l : {m.TxtVol, m.TxtCur, m.TxtImp, m.TxtPar, m.TxtSWR, m.TxtScom, m.LabSUni,
                                     m.TxtPcom, m.LabPuni})
                 feed.push_back(Text(l));
             for (const QLabel* l : {m.TxtPoinp, m.TxtPorad, m.TxtPostlo, m.TxtPonelo, m.TxtPoeffi})
                 budget.push_back(Text(l));
             Send(115);  // F4: the pattern window, which has nothing to draw
         }},
        {"its pattern", [] { return WaitsIn(115); },
         [&] {
             empty = ReadCaptions();
             Send(113);
         }},
        ExitWithYes([] { return WaitsIn(113); }),
    };
    model = ModelFrom(fs::path(ZEMIO_SOURCE_DIR) / "tests/data/runs/plane-wave.nec");
    Run(dipole, std::move(steps));
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"Do you want to exit Zemio ?"});

    // The dipole's run filled them all.
    EXPECT_NE(before.impedance, "");
    EXPECT_TRUE(before.rangesShown);
    for (const std::string& text : {farField.texts[0], farField.texts[2], farField.texts[4]})
        EXPECT_NE(text, "");
    EXPECT_EQ(farField.name, "dipole.out");

    // The plane wave's run fills none of them: they show nothing.
    EXPECT_EQ(feed, std::vector<std::string>(feed.size()));
    EXPECT_EQ(budget, std::vector<std::string>(budget.size()));
    EXPECT_EQ(after.points, "0");
    EXPECT_FALSE(after.rangesShown);
    EXPECT_EQ(after.rangeCaptions, std::vector<std::string>(3));
    EXPECT_EQ(after.freq, "144");
    EXPECT_EQ(after.caption, "Environment");
    EXPECT_EQ(empty.texts, std::vector<std::string>(5));
    EXPECT_EQ(empty.name, "plane-wave.out");
    EXPECT_EQ(empty.shown, 1);
}

// A run whose engine cannot start (ZEMIO_NEC2C naming no program) says so
// once and leaves the last run's listing byte for byte: the model opened
// again shows the last results, and the message does not come back.
TEST_F(RunsLoopTest, ARunThatStartsNoEngineKeepsTheLastResults) {
    const std::string dipole = ModelFrom(fs::path(ZEMIO_SOURCE_DIR) / "examples/dipole.nec");
    testsupport::EnvVar engine("ZEMIO_NEC2C", nullptr);
    std::string listing, impedance, reopened;
    const auto noEngine = [this] {
        const std::vector<std::string> said = dialogs.messages();
        return std::count_if(said.begin(), said.end(),
                             [](const std::string& text) { return text.starts_with("No engine ran:"); });
    };
    std::vector<Step> steps{
        {"the dipole", [] { return WaitsIn(114) && OutLoaded == 0; }, Post(118)},
        {"Generate", [] { return Shown(Gen::IfLoaded()); }, [] { ClickGenerate(kOriginalFile); }},
        {"its results", [] { return WaitsIn(114) && OutLoaded == -1; },
         [&] {
             listing = root.read("out/dipole.out");
             impedance = Text(M::IfLoaded()->TxtImp);
             setenv("ZEMIO_NEC2C", "/nonexistent/nec2c", 1);
             Send(118);
         }},
        {"Generate without an engine", [] { return Shown(Gen::IfLoaded()); },
         [] { ClickGenerate(kOriginalFile); }},
        {"the message, then the model opened again",
         [&] { return noEngine() == 1 && !Shown(Gen::IfLoaded()) && KeyQueue[0] == 0 && KeyQueue[1] == 0; },
         [&] {
             unsetenv("ZEMIO_NEC2C");
             dialogs.fileAnswers.push_back(dipole);
             Send(479);
         }},
        {"its last results", [] { return WaitsIn(114) && OutLoaded == -1; },
         [&] {
             reopened = Text(M::IfLoaded()->TxtImp);
             Send(113);
         }},
        ExitWithYes([] { return WaitsIn(113); }),
    };
    Run(dipole, std::move(steps));
    EXPECT_EQ(noEngine(), 1) << ::testing::PrintToString(dialogs.messages());
    EXPECT_EQ(dialogs.messages().size(), 2u) << ::testing::PrintToString(dialogs.messages());
    EXPECT_NE(listing, "");
    EXPECT_EQ(root.read("out/dipole.out"), listing);
    EXPECT_NE(impedance, "");
    EXPECT_EQ(reopened, impedance);
}

}  // namespace
