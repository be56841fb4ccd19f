// F7 end to end, as a user does it: examples/dipole.nec is opened by the
// real main loop, F7 and the Generate dialog's button run the engine
// through exe/Zemio.sh, the engine adapter and nec2c, and the main window
// then shows what nec2c computed. The expected values come from nec2c's own
// listing of the same working deck, read here line by line, independently
// of the program's listing reader.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>
#include <cmath>
#include <complex>
#include <csignal>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "EngineLoop.h"
#include "platform/ui/PicBox.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Typed.h"
#include "support/Tools.h"

using namespace looptest;

namespace {

// What nec2c's own listing says.
struct OwnResults {
    struct Point {
        double theta, phi, gain;  // degrees, degrees, total gain dB
    };
    std::vector<std::complex<double>> z;  // source 1's impedance, one per frequency
    double input = 0, radiated = 0, structureLoss = 0, networkLoss = 0, efficiency = 0;  // first budget
    std::vector<Point> pattern;  // every row of every pattern table
};

// The number after the "=" of a power-budget line.
double BudgetValue(const std::string& line) {
    return std::strtod(line.c_str() + line.find('=') + 1, nullptr);
}

OwnResults ReadOwnListing(const std::string& listing) {
    OwnResults own;
    std::istringstream in(listing);
    std::string line;
    bool budget = false;
    while (std::getline(in, line)) {
        if (line.find("ANTENNA INPUT PARAMETERS") != std::string::npos) {
            ReadInputRow(in, own.z);
        } else if (line.find("POWER BUDGET") != std::string::npos && !budget) {
            budget = true;
            for (double* value :
                 {&own.input, &own.radiated, &own.structureLoss, &own.networkLoss, &own.efficiency}) {
                std::getline(in, line);
                *value = BudgetValue(line);
            }
        } else if (line.find("RADIATION PATTERNS") != std::string::npos) {
            for (int header = 0; header < 4; ++header) std::getline(in, line);
            while (std::getline(in, line)) {
                std::istringstream row(line);
                OwnResults::Point p;
                double vertical, horizontal;
                if (!(row >> p.theta >> p.phi >> vertical >> horizontal >> p.gain)) break;
                own.pattern.push_back(p);
            }
        }
    }
    return own;
}

// What the main window shows of a run.
struct MainView {
    std::string impedance, labSwr, swr, input, radiated, structureLoss, networkLoss, efficiency;
    std::string points, steps, segments;
    std::vector<std::string> captions, start, stop, count, step;
    bool thirdRowShown = true;
};

MainView ReadMainWindow() {
    const M& m = *M::IfLoaded();
    MainView v{Text(m.TxtImp),
               Text(m.LabSWR),
               Text(m.TxtSWR),
               Text(m.TxtPoinp),
               Text(m.TxtPorad),
               Text(m.TxtPostlo),
               Text(m.TxtPonelo),
               Text(m.TxtPoeffi),
               Text(m.TxtNrlins),
               Text(m.TxtNrFreq),
               Text(m.TxtNrsegs),
               {},
               {},
               {},
               {},
               {}};
    for (int i = 0; i < 3; ++i) {
        v.captions.push_back(Text(m.lab[i]));
        v.start.push_back(Text(m.txtStart[i]));
        v.stop.push_back(Text(m.txtStop[i]));
        v.count.push_back(Text(m.txtCount[i]));
        v.step.push_back(Text(m.txtStep[i]));
    }
    v.thirdRowShown = !m.txtStart[2]->isHidden();
    return v;
}

class GenerateLoopTest : public EngineLoopTest {
protected:
    void SetUp() override {
        EngineLoopTest::SetUp();
        REQUIRE_TOOL("nec2c");
        model = ModelFrom(fs::path(ZEMIO_SOURCE_DIR) / "examples/dipole.nec");
    }

    // F7 once the deck is shown, then Generate with the function; fill sets
    // the dialog's fields. The default resolution, 1 degree, would give
    // more points than the default point capacity holds: 5 degrees here.
    std::vector<Step> Generate(GenFunction function, std::function<void(Gen&)> fill = {}) {
        return {{"the deck", [] { return WaitsIn(114) && OutLoaded == 0; }, Post(118)},
                {"Generate", [] { return Shown(Gen::IfLoaded()); },
                 [function, fill] {
                     ClickGenerate(function, [&fill](Gen& dialog) {
                         dialog.TxtRes->setText("5");
                         // No averaging (the expert setting), so that the
                         // reader keeps the table as the engine wrote it.
                         dialog.xnda[3]->setCurrentIndex(0);
                         if (fill) fill(dialog);
                     });
                 }}};
    }
    static bool ResultsShown() { return WaitsIn(114) && OutLoaded == -1; }

    std::string model;
};

TEST_F(GenerateLoopTest, FarFieldShowsTheEngineValuesAndReopensWithoutARun) {
    MainView run, reopened, deck;
    std::string listing, workDeck;
    int points = 0;
    double maxGain = 0, maxTheta = 0, maxPhi = 0;
    fs::file_time_type written, reread;
    std::vector<Step> steps = Generate(kFarField);
    steps.push_back({"the results", ResultsShown, [&] {
                         run = ReadMainWindow();
                         points = PntCnt;
                         maxGain = FarPat.Ext(3, 3);
                         maxTheta = FarPat.Ext(3, 1);
                         maxPhi = FarPat.Ext(3, 2);
                         listing = root.read("out/dipole.out");
                         workDeck = root.read("out/dipole.inp");
                         written = fs::last_write_time(root / "out/dipole.out");
                         // Nothing can run from here on.
                         fs::remove(root / "exe/ZemioNec");
                         dialogs.fileAnswers.push_back(model);
                         Send(479);
                     }});
    steps.push_back({"reopened", [&] { return ResultsShown() && dialogs.fileRequests.size() == 1; },
                     [&] {
                         reopened = ReadMainWindow();
                         reread = fs::last_write_time(root / "out/dipole.out");
                         dialogs.fileAnswers.push_back((root / "out/kept.out").string());
                         Send(483);
                     }});
    steps.push_back({"the deck again", [&] { return WaitsIn(114) && OutLoaded == 0; },
                     [&] {
                         deck = ReadMainWindow();
                         Send(114);
                     }});
    steps.push_back(ExitWithYes([] { return WaitsIn(114); }));
    Run(model, std::move(steps));
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"Do you want to exit Zemio ?"});

    const OwnResults own = ReadOwnListing(OwnListing(workDeck));
    ASSERT_EQ(own.z.size(), 1u);
    ExpectImpedance(run.impedance, own.z[0]);
    EXPECT_EQ(run.labSwr, "S.W.R. 50");
    ExpectShows(run.swr, Swr(own.z[0], 50));
    // The powers are scaled to the input-power setting, 100 W.
    const double scale = 100 / own.input;
    ExpectShows(run.input, 100);
    ExpectShows(run.radiated, scale * own.radiated);
    ExpectShows(run.structureLoss, scale * own.structureLoss);
    ExpectShows(run.networkLoss, scale * own.networkLoss);
    ExpectShows(run.efficiency, own.efficiency);

    // The pattern: every point, its maximum, and the ranges of the grid.
    ASSERT_FALSE(own.pattern.empty());
    EXPECT_EQ(points, static_cast<int>(own.pattern.size()));
    EXPECT_EQ(run.points, std::to_string(own.pattern.size()));
    EXPECT_EQ(run.steps, "1");
    double ownMax = -999;
    std::set<double> thetas, phis;
    for (const auto& p : own.pattern) {
        ownMax = std::max(ownMax, p.gain);
        thetas.insert(p.theta);
        phis.insert(p.phi);
    }
    EXPECT_NEAR(maxGain, ownMax, 0.005);
    // The direction shown is one where the listing has that gain.
    bool atMaximum = false;
    for (const auto& p : own.pattern)
        atMaximum |= std::abs(p.theta - maxTheta) < 0.01 && std::abs(p.phi - maxPhi) < 0.01 &&
                     std::abs(p.gain - ownMax) < 0.005;
    EXPECT_TRUE(atMaximum) << maxTheta << ", " << maxPhi;
    EXPECT_EQ(run.captions, (std::vector<std::string>{"Theta", "Phi", ""}));
    EXPECT_FALSE(run.thirdRowShown);
    const std::set<double>* axes[] = {&thetas, &phis};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(run.captions[k]);
        ExpectShows(run.start[k], *axes[k]->begin());
        ExpectShows(run.stop[k], *axes[k]->rbegin());
        EXPECT_EQ(run.count[k], std::to_string(axes[k]->size()));
        EXPECT_EQ(run.step[k], "5");
    }

    // Reopened: the same results, from the same listing, with nothing run.
    EXPECT_EQ(reopened.impedance, run.impedance);
    EXPECT_EQ(reopened.radiated, run.radiated);
    EXPECT_EQ(reopened.points, run.points);
    EXPECT_EQ(reread, written);

    // Ctrl+S moved the listing away; the deck shows again, without results.
    EXPECT_FALSE(fs::exists(root / "out/dipole.out"));
    EXPECT_EQ(root.read("out/kept.out"), listing);
    EXPECT_EQ(dialogs.fileRequests.back().folder, RootDir + "out/");
    EXPECT_EQ(deck.impedance, "");
    EXPECT_EQ(deck.radiated, "");
    EXPECT_EQ(deck.segments, "21");
}

TEST_F(GenerateLoopTest, SweepLoadsEveryStep) {
    int steps = 0;
    std::vector<double> freq;
    std::vector<std::complex<double>> z;
    MainView view;
    std::string workDeck;
    bool chartShown = false;
    std::vector<Step> script = Generate(kSweep, [](Gen& dialog) {
        dialog.TxtFr[0]->setText("13.8");
        dialog.TxtFr[1]->setText("14.6");
        dialog.TxtFr[2]->setText("0.2");
    });
    script.push_back({"the results", ResultsShown, [&] {
                          steps = NrSteps;
                          for (int s = 1; s <= NrSteps; ++s) {
                              freq.push_back(FreqTab.StepFreq[s]);
                              z.emplace_back(FreqTab.ZRe(s, 1), FreqTab.ZIm(s, 1));
                          }
                          view = ReadMainWindow();
                          chartShown = Shown(Im::IfLoaded());
                          workDeck = root.read("out/dipole.inp");
                          Send(114);
                      }});
    script.push_back(ExitWithYes([] { return WaitsIn(114); }));
    Run(model, std::move(script));
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"Do you want to exit Zemio ?"});

    // nec2c lists the deck's own frequency first, then the sweep.
    const OwnResults own = ReadOwnListing(OwnListing(workDeck));
    ASSERT_EQ(steps, 5);
    ASSERT_EQ(own.z.size(), 6u);
    for (int s = 0; s < steps; ++s) {
        SCOPED_TRACE("step " + std::to_string(s + 1));
        EXPECT_NEAR(freq[s], 13.8 + 0.2 * s, 1e-9);
        EXPECT_NEAR(z[s].real(), own.z[s + 1].real(), 1e-4 * std::abs(own.z[s + 1]));
        EXPECT_NEAR(z[s].imag(), own.z[s + 1].imag(), 1e-4 * std::abs(own.z[s + 1]));
    }
    EXPECT_TRUE(chartShown);
    EXPECT_EQ(view.steps, "5");
    // One vertical cut per step: 37 theta values through the forward
    // direction, at one phi.
    EXPECT_EQ(view.captions, (std::vector<std::string>{"Theta", "Phi", ""}));
    EXPECT_EQ(view.count[0], "37");
    EXPECT_EQ(view.step[0], "5");
    EXPECT_EQ(view.count[1], "1");
    EXPECT_EQ(view.points, std::to_string(37 * 5));
}

// The sweep typed as a user might first: a start beyond what any box
// holds, left, and a stop of "nan" with Generate pressed while it is typed
// into, are refused with a message naming the box; nothing runs and the
// dialog stays. The good values typed then are the run deck's FR card,
// exactly, and nec2c computes the steps shown.
TEST_F(GenerateLoopTest, ASweepTypedAfterRefusalsRunsAsTyped) {
    std::vector<std::string> refusals;
    std::string workDeck;
    std::vector<double> freq;
    const auto type = [](QLineEdit* box, const char* text) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
        box->setText(QString::fromLatin1(text));
    };
    std::vector<Step> script{
        {"the deck", [] { return WaitsIn(114) && OutLoaded == 0; }, Post(118)},
        {"the refusals", [] { return Shown(Gen::IfLoaded()); },
         [&] {
             Gen& g = *Gen::IfLoaded();
             g.OptFnc[kSweep]->setChecked(true);
             g.TxtRes->setText("5");
             g.xnda[3]->setCurrentIndex(0);
             type(g.TxtFr[0], "1e999");
             QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
             QApplication::sendEvent(g.TxtFr[0], &out);
             type(g.TxtFr[1], "nan");
             g.CmdGen->click();
             refusals = dialogs.messages();
             EXPECT_TRUE(Shown(Gen::IfLoaded()));
             type(g.TxtFr[0], "13.8");
             type(g.TxtFr[1], "14.6");
             type(g.TxtFr[2], "0.2");
             ActWin = kLoopWaits;
             g.CmdGen->click();
         }},
        {"the results", ResultsShown,
         [&] {
             for (int s = 1; s <= NrSteps; ++s) freq.push_back(FreqTab.StepFreq[s]);
             workDeck = root.read("out/dipole.inp");
             Send(114);
         }},
    };
    script.push_back(ExitWithYes([] { return WaitsIn(114); }));
    Run(model, std::move(script));
    EXPECT_EQ(refusals, (std::vector<std::string>{NotTakenText("1e999", FreqTyped("FR Start")),
                                                  NotTakenText("nan", FreqTyped("FR Stop"))}));
    const std::vector<std::string> lines = testsupport::TextLines(workDeck);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "FR 0 5 0 0 13.8 0.2"), lines.end()) << workDeck;
    const OwnResults own = ReadOwnListing(OwnListing(workDeck));
    ASSERT_EQ(own.z.size(), 6u);  // the deck's own frequency, then the sweep
    ASSERT_EQ(freq.size(), 5u);
    for (int s = 0; s < 5; ++s) EXPECT_NEAR(freq[s], 13.8 + 0.2 * s, 1e-9);
}

// Manual example 2, a wire of 0.01 mm radius: nec2c prints the radius as
// 0.0000, and the segments read back with radius 0 made the segment check
// after the run report an error for a valid deck.
TEST_F(GenerateLoopTest, AThinWireKeepsItsRadiusThroughARun) {
    std::string deck = testsupport::ReadFile(testsupport::DataPath("grd/manual/example2.nec"));
    for (size_t at = deck.find('\n'); at != std::string::npos; at = deck.find('\n', at + 2))
        deck.insert(at, "\r");
    root.write("models/example2.nec", deck);
    std::vector<double> radii, centres;
    std::vector<Step> script = Generate(kFarField);
    script.push_back({"the results", ResultsShown, [&] {
                          for (int s = 1; s <= WirCnt; ++s) {
                              radii.push_back(WireTab.Rad[s]);
                              centres.push_back((WireTab.Z1[s] + WireTab.Z2[s]) / 2);
                          }
                          Send(114);
                      }});
    script.push_back(ExitWithYes([] { return WaitsIn(114); }));
    Run((root / "models/example2.nec").string(), std::move(script));
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"Do you want to exit Zemio ?"});
    ASSERT_EQ(radii.size(), 8u);
    for (size_t s = 0; s < radii.size(); ++s) {
        EXPECT_EQ(radii[s], 1e-5);
        EXPECT_NEAR(centres[s], -0.21875 + 0.0625 * static_cast<double>(s), 1e-15);
    }
}

// A dipole with a near-field grid of 21 x 21 points in the plane z = 1 m.
const char* const kNearDeck =
    "CM dipole, near field\r\nCE\r\nGW 1 21 0 -5.2 0 0 5.2 0 .001\r\nGE 0\r\nFR 0 1 0 0 14.2 0\r\n"
    "EX 0 1 11 0 1 0\r\nNE 0 21 21 1 -10 -10 1 1 1 0\r\nEN\r\n";

// What the near field looks like after a load: the points, the strongest
// total field, whether the map is shown.
struct NearView {
    int points = 0;
    float strongest = 0;
    bool mapShown = false;
};

NearView ReadNear() {
    NearView v{PntCnt, 0, Shown(P::IfLoaded()) && P::IfLoaded()->nf->isVisible()};
    for (int p = 1; p <= std::min(PntCnt, NearFld.points()); ++p)
        v.strongest = std::max(v.strongest, NearFld.Val(p, 4));
    return v;
}

// Opened with its listing there, the near-field map shown, then run again
// from the Generate dialog as it is ("Use original file", Enter): the near
// field is loaded after every run and F4 shows its map.
TEST_F(GenerateLoopTest, NearFieldSurvivesEveryRun) {
    root.write("models/near.nec", kNearDeck);
    const std::string near = (root / "models/near.nec").string();
    NearView opened, rerun, again;
    int runs = 0;
    bool reloaded = false;
    const auto generateAsIs = [&runs] {
        ++runs;
        ClickGenerate(kOriginalFile);
    };
    const auto mapWaits = [] { return WaitsIn(115) && OutLoaded == -1; };
    std::vector<Step> steps{
        {"the deck", [] { return WaitsIn(114) && OutLoaded == 0; }, Post(118)},
        {"Generate once", [] { return Shown(Gen::IfLoaded()); }, generateAsIs},
        {"open again", ResultsShown,
         [&] {
             dialogs.fileAnswers.push_back(near);
             Send(479);
         }},
        {"F4", [&] { return ResultsShown() && dialogs.fileRequests.size() == 1; }, Post(115)},
        {"the map", mapWaits,
         [&] {
             opened = ReadNear();
             Send(118);
         }},
        {"Generate again", [] { return Shown(Gen::IfLoaded()); }, generateAsIs},
        {"the map after the run",
         [&] {
             // The load after the run empties the results before it reads them.
             reloaded |= runs == 2 && OutLoaded == 0;
             return reloaded && OutLoaded == -1 && (WaitsIn(115) || WaitsIn(114));
         },
         [&] {
             rerun = ReadNear();
             Send(115);
         }},
        {"F4 after the run", [] { return WaitsIn(115) || WaitsIn(114); },
         [&] {
             again = ReadNear();
             Send(114);
         }},
    };
    steps.push_back(ExitWithYes([] { return WaitsIn(114); }));
    Run(near, std::move(steps));
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"Do you want to exit Zemio ?"});

    // nec2c's own listing of the deck has a row for every grid point.
    std::istringstream own(OwnListing(root.read("out/near.inp")));
    int rows = 0;
    for (std::string line; std::getline(own, line);) {
        if (line.find("NEAR ELECTRIC FIELDS") == std::string::npos) continue;
        for (int header = 0; header < 3; ++header) std::getline(own, line);
        double x, y, z;
        while (std::getline(own, line) && std::istringstream(line) >> x >> y >> z) ++rows;
    }
    ASSERT_EQ(rows, 441);
    EXPECT_EQ(opened.points, 441);
    EXPECT_TRUE(opened.mapShown);
    EXPECT_GT(opened.strongest, 0);
    for (const NearView* view : {&rerun, &again}) {
        SCOPED_TRACE(view == &rerun ? "after the run" : "F4 after the run");
        EXPECT_EQ(view->points, opened.points);
        EXPECT_FLOAT_EQ(view->strongest, opened.strongest);
    }
    // The run's deck read closes the pattern window, as after a far-field
    // run; F4 shows the map again.
    EXPECT_TRUE(again.mapShown);
}

// Enter or Esc typed right after F7, while the main window still has the
// keys, is the dialog's: Enter runs the engine, Esc leaves the dialog, and
// neither reaches the main loop afterwards (Esc there asks whether to exit).
TEST_F(GenerateLoopTest, EnterOrEscTypedAsTheDialogOpensIsTheDialogs) {
    // (Esc first: the run Enter starts leaves a listing the next start loads.)
    for (const int key : {27, 13}) {
        SCOPED_TRACE(key == 13 ? "Enter" : "Esc");
        dialogs.calls.clear();
        std::vector<Step> steps{{"the deck, F7 and the key", [] { return WaitsIn(114) && OutLoaded == 0; },
                                 [key] {
                                     Press(118);
                                     Press(key);
                                 }}};
        steps.push_back(ExitWithYes([key] { return WaitsIn(114) && OutLoaded == (key == 13 ? -1 : 0); }));
        Run(model, std::move(steps));
        EXPECT_FALSE(Gen::IfLoaded());
        EXPECT_EQ(std::count_if(dialogs.calls.begin(), dialogs.calls.end(),
                                [](const auto& call) { return call.text.find("exit") != std::string::npos; }),
                  1);
        UnloadAllWindows();
        FreshStart(root.path().string() + "/");
    }
}

// The Enter typed for "Please, Generate NEC-data first." (F10 without a
// listing) does not run the engine in the Generate dialog that follows it.
TEST_F(GenerateLoopTest, AnEnterTypedForTheMessageBoxLeavesTheDialogWaiting) {
    std::vector<Step> steps{{"the deck, F10 and Enter", [] { return WaitsIn(114) && OutLoaded == 0; },
                             [] {
                                 Press(121);
                                 Press(13);
                             }},
                            {"Generate, Exit", [] { return Shown(Gen::IfLoaded()); },
                             [] {
                                 ActWin = kLoopWaits;
                                 Gen::IfLoaded()->CmdCan->click();
                             }}};
    steps.push_back(ExitWithYes([] { return WaitsIn(114) && !Gen::IfLoaded(); }));
    Run(model, std::move(steps));
    EXPECT_EQ(OutLoaded, 0) << "the engine ran";
}

TEST_F(GenerateLoopTest, ATerminationRequestEndsTheProgramWhileTheDialogShows) {
    std::vector<Step> steps{{"the deck", [] { return WaitsIn(114) && OutLoaded == 0; }, Post(118)},
                            {"Generate", [] { return Shown(Gen::IfLoaded()); }, [] { std::raise(SIGTERM); }}};
    dialogs.msgAnswers.push_back(platform::AnsYes);
    platform::CatchTermination();
    Run(model, std::move(steps));
    std::signal(SIGTERM, SIG_DFL);
    EXPECT_FALSE(Gen::IfLoaded());
}

// A run that does not reach the engine leaves nothing in out/ that it did
// not hold before, also through the load that shows the model again after
// it (which reads the deck through the same working deck): F7, Generate,
// the one box, and out/ holds what it held as the deck was shown, but the
// working deck; the windows show the deck, and no engine ran.
class RunNotRunTest : public GenerateLoopTest {
protected:
    void ExpectNothingLeft(const std::string& from, const std::string& to, const std::string& said) {
        std::string deck = testsupport::ReadFile(model);
        deck.replace(deck.find(from), from.size(), to);
        root.write("models/dipole.nec", deck);
        std::vector<std::string> shown, after, boxes;
        std::vector<Step> steps = Generate(kOriginalFile);
        steps.front().act = [&shown, act = steps.front().act] {
            shown = testsupport::FolderNames(fs::path(RootDir) / "out");
            act();
        };
        const auto deckShown = [this] { return WaitsIn(114) && OutLoaded == 0 && !dialogs.messages().empty(); };
        steps.push_back(ExitWithYes([&] {
            if (!deckShown()) return false;
            after = testsupport::FolderNames(fs::path(RootDir) / "out");
            boxes = dialogs.messages();
            return true;
        }));
        Run(model, std::move(steps));
        EXPECT_EQ(boxes, std::vector<std::string>{said});
        std::erase(shown, "dipole.inp");
        EXPECT_EQ(after, shown);
        EXPECT_FALSE(fs::exists(root / "out/dipole.out"));
    }
};

// A ground screen over a Sommerfeld ground: the stop box's default, Cancel
// (the user's Return), stops the run after the deck was read for it.
TEST_F(RunNotRunTest, AGroundScreenStoppedLeavesNothing) {
    ExpectNothingLeft("GN 2 0 0 0 13 0.005\r\n", "GN 2 8 0 0 13 0.005 5 .001\r\n",
                      "Gnd-screen not allowed with 'Real/SomNec' ground.");
}

// A source on segment "5.5", which nec2c reads as no number: refused before
// the deck is read, by its line and field.
TEST_F(RunNotRunTest, ASegmentOfNoWholeNumberIsRefusedByLineAndField) {
    ExpectNothingLeft("EX 0 1 11 0 1 0", "EX 0 1 5.5 0 1 0",
                      model +
                          "\n\nline 7: EX 0 1 5.5 0 1 0\nNot taken for EX I3 (segment): 5.5\nIt takes a whole "
                          "number from -2147483648 to 2147483647 in digits, or an expression of numbers and "
                          "symbols.\nThe run is stopped; nothing was handed to the engine.");
}

// A run the SY pre-processing refuses, started from the card editor over an
// earlier run's results: the editor's deck uses a symbol before the line
// that defines it. The one box names the line; out/ keeps the earlier
// listing, and the windows keep showing the deck being edited, without
// results, also when the user goes back to the editor (no box about the
// deck again).
TEST_F(GenerateLoopTest, ARunRefusedFromTheCardEditorChangesNothingShown) {
    std::string deck = testsupport::ReadFile(model);
    deck.insert(deck.find("GW"), "SY lenx=5.025\r\n");
    root.write("models/dipole.nec", deck);
    std::string listing;
    MainView editing, refused;
    double editedLength = -1, refusedLength = -1;
    std::size_t before = 0;
    std::vector<std::string> afterRun;
    const auto editorWaits = [] { return (WaitsIn(kLoopWaits) || WaitsIn(117)) && Shown(Ed::IfLoaded()); };
    std::vector<Step> steps = Generate(kOriginalFile);
    steps.push_back({"the results, Ctrl+F2", ResultsShown, [&] {
                         listing = root.read("out/dipole.out");
                         Send(513);
                     }});
    steps.push_back({"len=lenx*2 in the SY line, Run", [&] { return editorWaits() && OutLoaded == 0; },
                     [&] {
                         Ed& ed = *Ed::IfLoaded();
                         ed.Lst->setCurrentRow(2);
                         ed.SelLine();
                         ed.Txt[2]->setText(QStringLiteral("len=lenx*2, h=10"));
                         ed.DoKey(13, 0);
                         editing = ReadMainWindow();
                         editedLength = WireTab.Y2[1] - WireTab.Y1[1];
                         before = dialogs.messages().size();
                         ActWin = kLoopWaits;
                         ed.CmdCalc->click();
                     }});
    steps.push_back(
        {"Generate", [] { return Shown(Gen::IfLoaded()); }, [] { ClickGenerate(kOriginalFile); }});
    steps.push_back({"the refusal, then the editor",
                     [&] { return WaitsIn(114) && dialogs.messages().size() > before; },
                     [&] {
                         refused = ReadMainWindow();
                         refusedLength = WireTab.Y2[1] - WireTab.Y1[1];
                         afterRun = dialogs.messages();
                         EXPECT_EQ(OutLoaded, 0);
                         EXPECT_FALSE(Shown(P::IfLoaded()));
                         Send(117);
                     }});
    steps.push_back({"the editor, Esc, No", [&] { return editorWaits(); },
                     [&] {
                         EXPECT_EQ(dialogs.messages(), afterRun);
                         EXPECT_EQ(Ed::IfLoaded()->Lines()[2], "SY len=lenx*2, h=10");
                         EXPECT_EQ(OutLoaded, 0);
                         dialogs.msgAnswers.push_back(platform::AnsNo);
                         Ed::IfLoaded()->DoKey(27, 0);
                     }});
    steps.push_back(ExitWithYes([] { return WaitsIn(114) && !Ed::IfLoaded(); }));
    Run(model, std::move(steps));

    ASSERT_EQ(afterRun.size(), before + 1);
    EXPECT_EQ(afterRun.back().rfind(model + "\n\nline 3: SY len=lenx*2, h=10\n", 0), 0u) << afterRun.back();
    EXPECT_EQ(root.read("out/dipole.out"), listing);
    EXPECT_EQ(refused.impedance, "");
    EXPECT_EQ(refused.impedance, editing.impedance);
    EXPECT_EQ(refused.segments, editing.segments);
    EXPECT_EQ(refused.points, editing.points);
    EXPECT_EQ(refusedLength, editedLength);
}

}  // namespace
