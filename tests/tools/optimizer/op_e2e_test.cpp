// The optimizer window end to end on real nec2c: a free-space dipole is
// opened by the real main loop, F12 brings up the window, and Optimize,
// Sweep and Conv-test run every variant through the engine adapter and
// nec2c. The resonant length the optimizer must find comes from nec2c run
// directly on decks written here, bisecting the reactance to zero.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "platform/ui/Grid.h"
#include "run/GenStrings.h"
#include "run/Results.h"
#include "shell/EngineLoop.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Settings.h"
#include "support/KillDuringRun.h"
#include "support/Tools.h"
#include "support/TypedBoxWalk.h"

using namespace looptest;

namespace {

// The dipole as nec2c reads it, without symbols.
std::string PlainDipole(double length) {
    std::ostringstream deck;
    deck.precision(10);
    deck << "CM dipole\nCE\nGW 1 21 0 0 " << -length / 2 << " 0 0 " << length / 2
         << " .001\nGE 0\nEX 0 1 11 0 1 0\nFR 0 1 0 0 14.2 0\nXQ\n";
    return deck.str();
}

std::string Dipole(double length) {
    std::ostringstream deck;
    deck << "CM free-space dipole\r\nCE\r\nSY len=" << length
         << "\r\nGW 1 21 0 0 -len/2 0 0 len/2 .001\r\nGE 0\r\nEX 0 1 11 0 1 0\r\nFR 0 1 0 0 14.2 0\r\nEN\r\n";
    return deck.str();
}

class OptimizerLoopTest : public EngineLoopTest {
protected:
    void SetUp() override {
        EngineLoopTest::SetUp();
        REQUIRE_TOOL("nec2c");
        root.write("models/dip.nec", Dipole(10.5));
        model = (root / "models/dip.nec").string();
        original = root.read("models/dip.nec");
    }

    // The reactance nec2c computes for a dipole of that length.
    double Reactance(double length) const {
        const std::string listing = OwnListing(PlainDipole(length));
        const auto at = listing.find("ANTENNA INPUT PARAMETERS");
        std::istringstream in(listing.substr(at));
        std::string line;
        for (int i = 0; i < 4; ++i) std::getline(in, line);
        std::istringstream row(line);
        double tag, seg, vr, vi, ir, ii, zr, zi;
        row >> tag >> seg >> vr >> vi >> ir >> ii >> zr >> zi;
        return zi;
    }

    // The resonant length by bisection on nec2c's own reactance.
    double ResonantLength() const {
        double lo = 9.8, hi = 10.6;
        EXPECT_LT(Reactance(lo), 0);
        EXPECT_GT(Reactance(hi), 0);
        while (hi - lo > 0.002) {
            const double mid = (lo + hi) / 2;
            (Reactance(mid) < 0 ? lo : hi) = mid;
        }
        return (lo + hi) / 2;
    }

    // F12 once the deck is shown, then act on the window once it waits.
    std::vector<Step> Optimizer(std::function<void(Op&)> act) {
        return {{"the deck", [] { return WaitsIn(114) && OutLoaded == 0; }, Post(123)},
                {"the window", Waiting, [act] { act(Op::Load()); }}};
    }
    static bool Waiting() { return Shown(Op::IfLoaded()) && KeyQueue[0] == 0 && !Op::IfLoaded()->Running(); }
    static bool Idle() { return Op::IfLoaded() && !Op::IfLoaded()->Running(); }

    static void Select(Op& op, const std::string& function) {
        op.CmbFnc->setCurrentText(QString::fromStdString(function));
        op.CmbFnc_Click();
        op.LstClick("len=10.5", "", "");
    }

    // Evolve len within 9.5..11 against the SWR alone, with the GA's
    // defaults and the program's generator on a fixed seed.
    static void Evolve(Op& op, const char* population, const char* generations, const char* keep) {
        Select(op, "Evolve");
        op.LstM[0]->item(0)->setText("9.5");
        op.LstM[1]->item(0)->setText("11");
        for (int k = 1; k <= 7; ++k) op.TxtW[k]->setText(k == 1 ? "100" : "0");
        op.UpdFlds();
        op.CmbFr->setEditText("14.2");
        op.CmdDef_Click();
        op.TxtPop->setText(population);
        op.TxtMaxG->setText(generations);
        op.TxtKeep->setText(keep);
        op.TxtSame->setText("100");
        op.ChkSeed->setChecked(false);
        op.Ga.Rnd = std::make_unique<StdRandom>(2024);
        op.CmdOpt->click();
    }

    // What an Evolver log holds: header blocks, chromosome lines per
    // generation, summary blocks, and the length of the lowest SWR logged.
    struct EvolverLog {
        int headers = 0, summaries = 0;
        std::map<int, int> chromosomes;
        std::vector<double> swr;
        double bestSwr = 1e9, bestLen = 0;
    };
    EvolverLog ReadLog() const {
        EvolverLog log;
        std::istringstream in(root.read("models/Optimizer.log"));
        std::string line, rule;
        for (std::string previous; std::getline(in, line); previous = line) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.rfind("Sel: ", 0) == 0) ++log.headers;
            if (line.rfind("Optimum :", 0) == 0 && previous.rfind("Average :", 0) == 0) ++log.summaries;
            if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
            // Label, rank, seven goals, the length.
            std::istringstream row(line);
            std::vector<std::string> fields;
            for (std::string field; row >> field;) fields.push_back(field);
            if (fields.size() != 10) continue;
            ++log.chromosomes[static_cast<int>(Val(fields[0]))];
            const double swr = Val(fields[2]);
            log.swr.push_back(swr);
            if (swr > 0 && swr < log.bestSwr) log.bestSwr = swr, log.bestLen = Val(fields[9]);
        }
        return log;
    }
    // The kept decks in models/opt, sorted.
    std::vector<std::string> Kept() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(root / "models/opt"))
            if (entry.path().filename().string().rfind("dip_", 0) == 0)
                found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    int Boxes(const std::string& start) const {
        int n = 0;
        for (const std::string& m : dialogs.messages()) n += m.rfind(start, 0) == 0;
        return n;
    }

    std::string model, original;
};

TEST_F(OptimizerLoopTest, OptimizeFindsTheResonantLengthAndLeavesTheDeck) {
    const double resonant = ResonantLength();

    std::vector<Step> steps = Optimizer([](Op& op) {
        Select(op, "Optimize");
        for (int k = 1; k <= 7; ++k) op.TxtW[k]->setText(k == 1 ? "100" : "0");
        op.UpdFlds();
        op.CmbFr->setEditText("14.2");
        op.CmdOpt->click();
    });
    steps.push_back({"ready", Idle, [&] {
                         Op& op = Op::Load();
                         EXPECT_EQ(op.windowTitle().toStdString(), "Optimizer: Ready...");
                         EXPECT_EQ(op.CmdOpt->text().toStdString(), "Resume");
                         EXPECT_TRUE(fs::exists(root / "models/opt/dip.ref"));
                         EXPECT_TRUE(fs::exists(root / "models/opt/dip.opt"));
                         // Update NEC-file to a copy: only the SY line differs.
                         dialogs.fileAnswers.push_back((root / "models/copy.nec").string());
                         op.CmdFile->click();
                         std::istringstream copy(root.read("models/copy.nec")), deck(original);
                         std::string a, b;
                         int lines = 0;
                         while (std::getline(deck, a)) {
                             ASSERT_TRUE(std::getline(copy, b));
                             ++lines;
                             if (a.rfind("SY", 0) == 0)
                                 EXPECT_NE(a, b);
                             else
                                 EXPECT_EQ(a, b);
                         }
                         EXPECT_EQ(lines, 8);
                         op.close();
                     }});
    steps.push_back(ExitWithYes([] { return !Op::IfLoaded(); }));
    Run(model, std::move(steps));

    bool optimized = false;
    for (const std::string& m : dialogs.messages()) optimized = optimized || m.rfind("Optimized in ", 0) == 0;
    EXPECT_TRUE(optimized);
    // The best logged length (lowest SWR) lies within 0.5 % of resonance.
    std::istringstream log(root.read("models/Optimizer.log"));
    std::string line;
    double bestSwr = 1e9, bestLen = 0;
    while (std::getline(log, line)) {
        // Data lines: label, seven goals, two percentages, the length.
        std::istringstream row(line);
        std::vector<std::string> fields;
        for (std::string field; row >> field;) fields.push_back(field);
        if (fields.size() != 11 || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
        const double swr = Val(fields[1]), len = Val(fields[10]);
        if (swr < bestSwr) bestSwr = swr, bestLen = len;
    }
    EXPECT_NEAR(bestLen, resonant, resonant * 0.005) << "resonant " << resonant;
    EXPECT_EQ(root.read("models/dip.nec"), original);
    EXPECT_FALSE(fs::exists(root / "models/opt/dip.ref"));
    EXPECT_FALSE(fs::exists(root / "models/opt/dip.opt"));
}

TEST_F(OptimizerLoopTest, SweepAndConvTestFillTheSweepTables) {
    std::vector<double> linear, reactance, geometric, segments;
    auto sweep = [](Op& op, const char* min, const char* max, const char* count) {
        op.LstM[0]->item(0)->setText(min);
        op.LstM[1]->item(0)->setText(max);
        op.TxtCnt->setText(count);
    };
    std::vector<Step> steps = Optimizer([&](Op& op) {
        Select(op, "Sweep");
        EXPECT_TRUE(op.ChkAbs->isChecked());
        sweep(op, "9.8", "10.6", "8");
        op.CmdOpt->click();
        for (int s = 1; s <= NrSteps; ++s) {
            linear.push_back(FreqTab.StepFreq[s]);
            reactance.push_back(FreqTab.ZIm(s, 1));
        }
        EXPECT_EQ(StepUnit, "len");
        op.close();
    });
    steps.push_back({"again", [] { return !Op::IfLoaded(); }, Post(123)});
    steps.push_back({"geometric", Waiting, [&] {
                         Op& op = Op::Load();
                         Select(op, "Sweep");
                         op.ChkAbs->setChecked(false);
                         sweep(op, "2", "8", "2");
                         op.CmdOpt->click();
                         for (int s = 1; s <= NrSteps; ++s) geometric.push_back(FreqTab.StepFreq[s]);
                         op.close();
                     }});
    steps.push_back({"conv", [] { return !Op::IfLoaded(); }, Post(123)});
    steps.push_back({"conv-test", Waiting, [&] {
                         Op& op = Op::Load();
                         op.CmbFnc->setCurrentText("Conv-test");
                         op.CmbFnc_Click();
                         // The model holds the last variant, 8 m long: 21 segments
                         // of 0.38 m reach a thousandth of a wavelength in 10 steps.
                         EXPECT_EQ(op.TxtCnt->text().toStdString(), "10");
                         op.TxtCnt->setText("2");
                         op.CmdOpt->click();
                         EXPECT_NEAR(DensFac, 1.33 * 1.33 * 1.33, 1e-9);
                         for (int s = 1; s <= NrSteps; ++s) segments.push_back(FreqTab.StepFreq[s]);
                         EXPECT_EQ(StepUnit, "Segs");
                         op.close();
                     }});
    steps.push_back(ExitWithYes([] { return !Op::IfLoaded(); }));
    Run(model, std::move(steps));

    ASSERT_EQ(linear.size(), 9u);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(linear[i], 9.8 + 0.1 * i, 1e-9);
    EXPECT_LT(reactance[4], 0) << "10.2 m is short of resonance";
    EXPECT_GT(reactance[5], 0) << "10.3 m is past it";
    ASSERT_EQ(geometric.size(), 3u);
    EXPECT_NEAR(geometric[0], 2, 1e-9);
    EXPECT_NEAR(geometric[1], 4, 1e-9);
    EXPECT_NEAR(geometric[2], 8, 1e-9);
    ASSERT_EQ(segments.size(), 3u);
    // The run preparation makes the segments 1.33 times denser per step.
    EXPECT_EQ(segments[0], 21);
    EXPECT_GT(segments[1], segments[0]);
    EXPECT_GT(segments[2], segments[1]);
}

// Values typed into the boxes reach the run exactly, after the refused
// texts before them changed nothing: the sweep of the bounds in the steps
// typed, at the frequency typed, which the reference deck's FR card holds
// and nec2c computes.
TEST_F(OptimizerLoopTest, TypedValuesReachTheRunExactly) {
    std::string ref;
    std::vector<double> lengths;
    double freq = 0;
    std::vector<Step> steps = Optimizer([&](Op& op) {
        testsupport::ShowActive(op);
        Select(op, "Sweep");
        testsupport::WalkBox(dialogs, op.TxtM[0], "Min.", {}, "10.2");
        testsupport::WalkBox(dialogs, op.TxtM[1], "Max.", {}, "10.3");
        testsupport::WalkBox(dialogs, op.TxtCnt, "Nr. of steps", {"-1", "101"}, "1");
        testsupport::WalkBox(dialogs, op.CmbFr, "Frequency", {"0", "-14"}, "21.07");
        op.CmdOpt->click();
        ref = root.read("models/opt/dip.ref");
        for (int s = 1; s <= NrSteps; ++s) lengths.push_back(FreqTab.StepFreq[s]);
        freq = Freq;
        op.close();
    });
    steps.push_back(ExitWithYes([] { return !Op::IfLoaded(); }));
    Run(model, std::move(steps));
    EXPECT_NE(ref.find("FR 0 1 0 0 21.07 0"), std::string::npos) << ref;
    EXPECT_NEAR(freq, 21.07, 1e-9) << "the listing's frequency";
    ASSERT_EQ(lengths.size(), 2u);
    EXPECT_NEAR(lengths[0], 10.2, 1e-9);
    EXPECT_NEAR(lengths[1], 10.3, 1e-9);
}

// A surface-wave tick that the chosen function did not show (ticked under
// "Far Field", then "Use original file" run) reaches neither the stored
// far-field settings nor the optimizer: on the free-space deck its box comes
// unticked, goal 2 reads "Gain", and a pattern sweep runs without the
// engine start's ground warning.
TEST_F(OptimizerLoopTest, AHiddenSurfaceWaveTickStaysOutOfTheOptimizer) {
    bool ticked = true;
    std::string goal;
    std::vector<Step> steps = {
        {"the deck", [] { return WaitsIn(114) && OutLoaded == 0; }, Post(118)},
        {"Generate", [] { return Shown(Gen::IfLoaded()); },
         [] {
             Gen& dialog = *Gen::IfLoaded();
             dialog.OptFnc[kFarField]->click();
             dialog.ChkSWav->setChecked(true);
             ClickGenerate(kOriginalFile);
         }},
        {"the listing", [] { return WaitsIn(114) && OutLoaded == -1; }, Post(123)},
        {"the window", Waiting, [&] {
             Op& op = Op::Load();
             ticked = op.ChkSurf->isChecked();
             goal = op.LabW[2]->text().toStdString();
             Select(op, "Sweep");
             op.CmbOpt->setCurrentIndex(0);  // "Ver-patt."
             op.CmbOpt_Click();
             op.LstM[0]->item(0)->setText("10");
             op.LstM[1]->item(0)->setText("10.5");
             op.TxtCnt->setText("1");
             op.CmdOpt->click();
             op.close();
         }},
        ExitWithYes([] { return !Op::IfLoaded(); }),
    };
    Run(model, std::move(steps));
    EXPECT_FALSE(ticked);
    EXPECT_EQ(goal, "Gain");
    EXPECT_EQ(SettingField(GCRP, 3, false), "0");
    for (const std::string& m : dialogs.messages()) EXPECT_EQ(m.find("No ground specified"), std::string::npos) << m;
}

// A sweep of vertical cuts at 1 degree (361 points each) of a two-element
// beam, the driven element's length swept. Cuts that fit the pattern table
// (6000 points) stack, a cut per evaluation. A sweep of 21 evaluations
// passes the table after 16: each evaluation still is a step of its own,
// with its length, its impedance, its gains and its own grid row; the box
// that the pattern is reduced comes once, and the pattern window gets the
// last evaluation's cut as a whole grid.
TEST_F(OptimizerLoopTest, ASweepOfCutsPastThePatternTableKeepsEveryStepItsOwn) {
    root.write(
        "models/dip.nec",
        "CM two-element beam\r\nCE\r\nSY len=10.5\r\nGW 1 21 0 0 -len/2 0 0 len/2 .001\r\n"
        "GW 2 21 -2.5 0 -5.5 -2.5 0 5.5 .001\r\nGE 0\r\nEX 0 1 11 0 1 0\r\nFR 0 1 0 0 14.2 0\r\nEN\r\n");
    struct Sweep {
        int steps, boxes, shape, cuts, points;
        std::vector<std::string> rows;
        std::vector<double> length, reactance, gain, frontToRear;
    };
    const auto sweep = [this](Op& op, int steps) {
        op.LstM[0]->item(0)->setText("9.8");
        op.LstM[1]->item(0)->setText("10.6");
        op.TxtCnt->setText(QString::number(steps));
        op.TxtRes->setText("1");
        op.TxtT[0]->setText(AngStyle != 0 ? "0" : "90");  // forward along the horizon, toward +x
        op.TxtP[0]->setText("0");
        op.UpdFlds();
        op.CmbFr->setEditText("14.2");
        const int before = Boxes("Total of ");
        op.CmdOpt->click();
        Sweep s{steps, Boxes("Total of ") - before, PatShape, GridCnt[1], PntCnt, {}, {}, {}, {}, {}};
        // The sweep's rows are the grid's last (below those of a sweep before).
        for (int r = std::max(2, op.GrdR->Rows() - steps - 1); r < op.GrdR->Rows(); ++r) {
            std::string row;
            for (int c = 1; c <= 7; ++c) row += op.GrdR->TextMatrix(r, c).toStdString() + " ";
            s.rows.push_back(row);
        }
        for (int k = 1; k <= NrSteps; ++k) {
            s.length.push_back(FreqTab.StepFreq[k]);
            s.reactance.push_back(FreqTab.ZIm(k, 1));
            s.gain.push_back(FreqTab.Fwd[k]);
            s.frontToRear.push_back(FreqTab.FRRatio[k]);
        }
        return s;
    };
    std::vector<Sweep> sweeps;
    std::vector<Step> steps = Optimizer([&](Op& op) {
        Select(op, "Sweep");
        op.CmbOpt->setCurrentIndex(0);  // "Ver-patt."
        op.CmbOpt_Click();
        sweeps.push_back(sweep(op, 3));
        sweeps.push_back(sweep(op, 20));
        op.close();
    });
    steps.push_back(ExitWithYes([] { return !Op::IfLoaded(); }));
    Run(model, std::move(steps));

    ASSERT_EQ(sweeps.size(), 2u);
    // Four cuts fit: they stay stacked, the evaluations along the cuts.
    EXPECT_EQ(sweeps[0].boxes, 0);
    EXPECT_EQ(sweeps[0].shape, 2);
    EXPECT_EQ(sweeps[0].cuts, 4);
    EXPECT_EQ(sweeps[0].points, 4 * 361);
    // 21 do not: the table holds the last evaluation's cut.
    EXPECT_EQ(sweeps[1].boxes, 1);
    EXPECT_EQ(sweeps[1].shape, 0);
    EXPECT_EQ(sweeps[1].cuts, 1);
    EXPECT_EQ(sweeps[1].points, 361);
    for (const Sweep& s : sweeps) {
        SCOPED_TRACE(s.steps);
        const auto n = static_cast<std::size_t>(s.steps) + 1;
        ASSERT_EQ(s.length.size(), n);
        ASSERT_EQ(s.rows.size(), n);
        for (std::size_t k = 0; k < n; ++k) {
            SCOPED_TRACE(k);
            EXPECT_NEAR(s.length[k], 9.8 + 0.8 * static_cast<double>(k) / s.steps, 1e-9);
            EXPECT_GT(s.gain[k], 4) << "the beam's forward gain";
            EXPECT_GT(s.frontToRear[k], 3) << "the rear lies behind the beam in the cut";
            if (k == 0) continue;
            EXPECT_GT(s.reactance[k], s.reactance[k - 1]) << "a longer element";
            EXPECT_NE(s.rows[k], s.rows[k - 1]) << "each row shows its own step";
        }
    }
}

// Closing the window in the middle of a run stops the run at its next
// check; the window goes only once the Start handler has returned.
TEST_F(OptimizerLoopTest, ClosingDuringARunEndsItSafely) {
    int evaluations = 0;
    std::vector<Step> steps = Optimizer([&](Op& op) {
        Select(op, "Sweep");
        op.LstM[0]->item(0)->setText("9.8");
        op.LstM[1]->item(0)->setText("10.6");
        op.TxtCnt->setText("50");
        QPointer<Op> alive(&op);
        // The script's own timer does not fire while this step runs: a
        // second one closes the window during the run.
        QTimer closer;
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (alive && alive->Running() && NrSteps >= 2 && alive->isVisible()) alive->close();
        });
        closer.start();
        op.CmdOpt->click();
        evaluations = NrSteps;
        EXPECT_TRUE(alive) << "the window is still there when the handler returns";
    });
    steps.push_back(ExitWithYes([] { return !Op::IfLoaded(); }));
    Run(model, std::move(steps));
    EXPECT_GE(evaluations, 2);
    EXPECT_LT(evaluations, 51);
    EXPECT_EQ(GainCol, 0);
    EXPECT_EQ(OptNVar, 0);
    EXPECT_FALSE(fs::exists(root / "models/opt/dip.opt"));
}

// The Evolver on nec2c: twelve generations of twenty find the resonant
// length, keep the decks of the last two generations, and a second run on
// the same seed writes the same log.
TEST_F(OptimizerLoopTest, EvolverBreedsTheResonantLengthRepeatably) {
    const double resonant = ResonantLength();
    std::string firstLog;
    std::vector<Step> steps = Optimizer([&](Op& op) {
        Evolve(op, "20", "12", "2");
        EXPECT_EQ(op.GenCount, 12);
        EXPECT_EQ(op.CmdOpt->text().toStdString(), "Resume");
        EXPECT_FALSE(op.TxtPop->isEnabled());
        EXPECT_FALSE(op.LstVar->isEnabled());
        // A row per generation below the first empty one: its best
        // chromosome with the share of equal scores.
        ASSERT_EQ(op.GrdR->Rows(), 14);
        EXPECT_EQ(op.GrdR->TextMatrix(13, 0).toStdString().rfind("12-", 0), 0u);
        EXPECT_FALSE(op.GrdR->TextMatrix(13, 9).isEmpty());
        const std::vector<std::string> kept = Kept();
        ASSERT_EQ(kept.size(), 2u);
        EXPECT_EQ(kept[0].rfind("dip_011-", 0), 0u);
        EXPECT_EQ(kept[1].rfind("dip_012-", 0), 0u);
        // Update NEC-file: generation 12's values go into a copy.
        dialogs.inputAnswers.push_back("12");
        dialogs.fileAnswers.push_back((root / "models/copy.nec").string());
        op.CmdFile->click();
        auto syLine = [](const std::string& text) {
            std::istringstream in(text);
            for (std::string line; std::getline(in, line);)
                if (line.rfind("SY", 0) == 0) return line;
            return std::string();
        };
        EXPECT_EQ(syLine(root.read("models/copy.nec")), syLine(root.read("models/opt/" + kept[1])));
        EXPECT_NE(syLine(root.read("models/copy.nec")), syLine(original));
        firstLog = root.read("models/Optimizer.log");
        op.close();
    });
    steps.push_back({"again", [] { return !Op::IfLoaded(); }, Post(123)});
    steps.push_back({"second run", Waiting, [&] {
                         Op& op = Op::Load();
                         Evolve(op, "20", "12", "2");
                         EXPECT_EQ(root.read("models/Optimizer.log"), firstLog) << "the seed repeats the run";
                         op.close();
                     }});
    steps.push_back(ExitWithYes([] { return !Op::IfLoaded(); }));
    Run(model, std::move(steps));

    EXPECT_EQ(Boxes("Max-nr of generations reached,\nprocessing time: "), 2);
    const EvolverLog log = ReadLog();
    EXPECT_EQ(log.headers, 1);
    EXPECT_EQ(log.summaries, 12);
    ASSERT_EQ(log.chromosomes.size(), 12u);
    for (const auto& [generation, count] : log.chromosomes) EXPECT_EQ(count, 20) << generation;
    EXPECT_NEAR(log.bestLen, resonant, resonant * 0.01) << "resonant " << resonant;
    EXPECT_EQ(root.read("models/dip.nec"), original);
}

// Clicks Stop once the run under way in op has come where ready says.
std::unique_ptr<QTimer> StopWhen(Op& op, std::function<bool(const Op&)> ready) {
    auto stopper = std::make_unique<QTimer>();
    stopper->setInterval(0);
    QObject::connect(stopper.get(), &QTimer::timeout, [alive = QPointer<Op>(&op), ready = std::move(ready)] {
        if (alive && alive->CmdOpt->text() == "Stop" && ready(*alive)) alive->CmdOpt->click();
    });
    stopper->start();
    return stopper;
}

// A sweep stopped halfway says that the Sweeper halted (it said the
// Optimizer did).
TEST_F(OptimizerLoopTest, ASweepStoppedSaysTheSweeperHalted) {
    std::vector<Step> steps = Optimizer([&](Op& op) {
        Select(op, "Sweep");
        op.LstM[0]->item(0)->setText("9.8");
        op.LstM[1]->item(0)->setText("10.6");
        op.TxtCnt->setText("8");
        {
            const auto stopper = StopWhen(op, [](const Op& run) { return run.GrdR->Rows() > 2; });
            op.CmdOpt->click();
        }
        EXPECT_EQ(op.windowTitle().toStdString(), "Sweeper: Halted.");
        EXPECT_LT(NrSteps, 9) << "the sweep went on";
        op.close();
    });
    steps.push_back(ExitWithYes([] { return !Op::IfLoaded(); }));
    Run(model, std::move(steps));
}

// Stop finishes the generation under way without a box; Resume goes on
// with the next generation, keeps the earlier run's deck and appends to
// the log.
TEST_F(OptimizerLoopTest, EvolverStopFinishesTheGenerationAndResumeGoesOn) {
    std::vector<Step> steps = Optimizer([&](Op& op) {
        {
            const auto stopper = StopWhen(op, [](const Op& run) {
                return run.GenCount == 2 && run.GrdR->TextMatrix(run.GrdR->Rows() - 1, 0) == "2-3";
            });
            Evolve(op, "6", "5", "1");
        }
        EXPECT_EQ(op.windowTitle().toStdString(), "Evolver: Halted.");
        EXPECT_EQ(op.GenCount, 2);
        EXPECT_EQ(Boxes("Max-nr"), 0);
        EXPECT_EQ(Kept().size(), 1u);
        EXPECT_EQ(ReadLog().chromosomes[2], 6) << "the stopped generation is logged whole";
        op.TxtMaxG->setText("1");
        op.CmdOpt->click();
        EXPECT_EQ(op.GenCount, 3);
        const std::vector<std::string> kept = Kept();
        ASSERT_EQ(kept.size(), 2u);
        EXPECT_EQ(kept[0].rfind("dip_002-", 0), 0u);
        EXPECT_EQ(kept[1].rfind("dip_003-", 0), 0u);
        op.close();
    });
    steps.push_back(ExitWithYes([] { return !Op::IfLoaded(); }));
    Run(model, std::move(steps));
    EXPECT_EQ(Boxes("Max-nr of generations reached,"), 1);
    const EvolverLog log = ReadLog();
    EXPECT_EQ(log.headers, 2);
    EXPECT_EQ(log.summaries, 3);
    EXPECT_EQ(log.chromosomes, (std::map<int, int>{{1, 6}, {2, 6}, {3, 6}}));
}

// A chromosome whose engine run was refused is not scored from the
// listing an earlier run left: the run halts, and a generation of which
// nothing was scored is none (not counted, nothing logged).
TEST_F(OptimizerLoopTest, EvolverNeverScoresAChromosomeFromAnotherListing) {
    std::string deck = Dipole(10.5);
    deck.replace(deck.find("GE 0"), 4, "GE 1");
    root.write("models/dip.nec", deck);
    std::vector<std::string> shown;
    std::vector<Step> steps = Optimizer([&](Op& op) {
        root.write("out/dip.out", OwnListing(PlainDipole(10.25)));
        // Cancel to the warning about the ground in the GE card.
        dialogs.msgAnswers.push_back(platform::AnsCancel);
        Evolve(op, "4", "3", "1");
        EXPECT_EQ(op.windowTitle().toStdString(), "Evolver: Halted.");
        EXPECT_EQ(op.GenCount, 0);
        op.close();
    });
    steps.push_back(ExitWithYes([] { return !Op::IfLoaded(); }));
    Run(model, std::move(steps));
    EXPECT_EQ(Boxes("No ground specified but set in GE card."), 1);
    EXPECT_EQ(Boxes("Max-nr"), 0);
    const EvolverLog log = ReadLog();
    EXPECT_TRUE(log.chromosomes.empty() && log.swr.empty()) << "no chromosome was scored";
}

// A new run starts the log afresh without taking it: a log the user may
// not write (here marked read-only, which holds for root too) is refused
// with the box a save gives, and keeps its text and its mode.
TEST_F(OptimizerLoopTest, ANewRunKeepsALogTheUserMayNotWrite) {
    root.write("models/Optimizer.log", "a log of before\r\n");
    fs::permissions(root / "models/Optimizer.log", fs::perms::owner_read | fs::perms::group_read);
    std::vector<std::string> boxes;
    std::vector<Step> steps = Optimizer([&](Op& op) {
        Select(op, "Optimize");
        for (int k = 1; k <= 7; ++k) op.TxtW[k]->setText(k == 1 ? "100" : "0");
        op.UpdFlds();
        op.CmbFr->setEditText("14.2");
        const std::size_t before = dialogs.messages().size();
        op.CmdOpt->click();
        boxes = dialogs.messages();
        boxes.erase(boxes.begin(), boxes.begin() + static_cast<std::ptrdiff_t>(before));
        op.close();
    });
    steps.push_back(ExitWithYes([] { return !Op::IfLoaded(); }));
    Run(model, std::move(steps));
    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    EXPECT_NE(boxes[0].find("The file is marked read-only"), std::string::npos) << boxes[0];
    EXPECT_EQ(root.read("models/Optimizer.log"), "a log of before\r\n");
    EXPECT_EQ(fs::status(root / "models/Optimizer.log").permissions(), fs::perms::owner_read | fs::perms::group_read);
}

// A start on a deck whose SY lines cannot be worked out (a symbol no line
// defines), by each function: one box names the working copy that is run
// and the model's deck it was made from; the run state ends as a halted
// run's does, and the main window keeps the model it showed.
TEST_F(OptimizerLoopTest, ARefusedStartEndsTheRunAndLeavesTheMainWindow) {
    root.write("models/dip.nec",
               "CM free-space dipole\r\nCE\r\nSY len=10.5\r\nSY half=lenx/2\r\n"
               "GW 1 21 0 0 -len/2 0 0 len/2 .001\r\nGE 0\r\nEX 0 1 11 0 1 0\r\nFR 0 1 0 0 14.2 0\r\nEN\r\n");
    const std::pair<const char*, std::function<void(Op&)>> starts[] = {
        {"Optimizer",
         [](Op& op) {
             Select(op, "Optimize");
             for (int k = 1; k <= 7; ++k) op.TxtW[k]->setText(k == 1 ? "100" : "0");
             op.UpdFlds();
             op.CmbFr->setEditText("14.2");
             op.CmdOpt->click();
         }},
        {"Sweeper",
         [](Op& op) {
             Select(op, "Sweep");
             op.LstM[0]->item(0)->setText("10");
             op.LstM[1]->item(0)->setText("11");
             op.TxtCnt->setText("2");
             op.TxtRes->setText("5");
             op.CmbFr->setEditText("14.2");
             op.CmdOpt->click();
         }},
        {"Evolver", [](Op& op) { Evolve(op, "4", "2", "1"); }},
    };
    for (const auto& [name, start] : starts) {
        SCOPED_TRACE(name);
        FreshStart(root.path().string() + "/");
        dialogs.calls.clear();
        std::string title, button, freq, segs, freqAfter, segsAfter;
        bool updateOffered = true;
        std::vector<std::string> boxes;
        std::vector<Step> steps = Optimizer([&, start = start](Op& op) {
            const M& main = *M::IfLoaded();
            freq = Text(main.TxtFreq);
            segs = Text(main.TxtNrsegs);
            const std::size_t before = dialogs.messages().size();
            start(op);
            boxes = dialogs.messages();
            boxes.erase(boxes.begin(), boxes.begin() + static_cast<std::ptrdiff_t>(before));
            title = op.windowTitle().toStdString();
            button = op.CmdOpt->text().toStdString();
            updateOffered = op.CmdFile->isEnabled();
            M::IfLoaded()->DisMain(-1);
            freqAfter = Text(main.TxtFreq);
            segsAfter = Text(main.TxtNrsegs);
            op.close();
        });
        steps.push_back(ExitWithYes([] { return !Op::IfLoaded(); }));
        Run(model, std::move(steps));
        EXPECT_EQ(title, std::string(name) + ": Halted.");
        EXPECT_EQ(button, "Resume");
        EXPECT_FALSE(updateOffered) << "Update NEC-file offered with nothing to take";
        // Nothing computed, nothing logged or ranked (the Evolver logged a
        // generation of zeros).
        const EvolverLog log = ReadLog();
        EXPECT_TRUE(log.chromosomes.empty() && log.summaries == 0) << root.read("models/Optimizer.log");
        ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
        EXPECT_EQ(boxes[0].rfind(RootDir + "models/opt/dip", 0), 0u) << boxes[0];
        EXPECT_NE(
            boxes[0].find("\n(the optimizer's working copy of " + model + ")\n\nline 5: SY half=lenx/2\n"),
            std::string::npos)
            << boxes[0];
        EXPECT_EQ(freq, "14.2");
        EXPECT_EQ(freqAfter, freq);
        EXPECT_EQ(segsAfter, segs);
    }
}

// Killed during an optimizer run by the test below; never run by itself.
TEST_F(OptimizerLoopTest, DISABLED_VictimBusyRun) {
    // The busy deck with its length as the variable.
    root.write("models/busy.nec",
               "CM busy\r\nCE\r\nSY len=500\r\nGW 1 2500 0 0 -len/2 0 0 len/2 .001\r\nGE 0\r\n"
               "EX 0 1 1250 0 1 0\r\nFR 0 1 0 0 14 0\r\nEN\r\n");
    std::vector<Step> steps = Optimizer([](Op& op) {
        op.CmbFnc->setCurrentText("Optimize");
        op.CmbFnc_Click();
        op.LstClick("len=500", "", "");
        for (int k = 1; k <= 7; ++k) op.TxtW[k]->setText(k == 1 ? "100" : "0");
        op.UpdFlds();
        op.CmbFr->setEditText("14");
        op.CmdOpt->click();
    });
    steps.push_back({"killed meanwhile", [] { return false; }, [] {}});
    Run((root / "models/busy.nec").string(), std::move(steps));
}

TEST(OptimizerOrphans, KillingTheProgramDuringARunEndsTheEngineToo) {
    testsupport::KillDuringEngineRun("OptimizerLoopTest.DISABLED_VictimBusyRun");
}

// The Conv-test switches auto-segmentation on for as long as the optimizer
// is open. However the program ends meanwhile, the settings file keeps the
// user's own setting (the program's SIGTERM handler closes the main window,
// the second case).
class OptimizerExitTest : public EngineLoopTest {};

TEST_F(OptimizerExitTest, ConvTestLeavesAutoSegmentationAsItWas) {
    root.write("models/dip.nec", Dipole(10.5));
    const std::string model = (root / "models/dip.nec").string();
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Exit with the optimizer open",
         [this] {
             dialogs.msgAnswers.push_back(platform::AnsYes);
             Send(27);
         }},
        {"main window closed", [] { M::IfLoaded()->close(); }},
        {"optimizer closed, then Exit",
         [this] {
             Op::IfLoaded()->close();
             EXPECT_EQ(AutoSeg, 0);
             dialogs.msgAnswers.push_back(platform::AnsYes);
             Send(27);
         }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        FreshStart(root.path().string() + "/");
        Run(model, {{"the deck", [] { return WaitsIn(114) && OutLoaded == 0; }, Post(123)},
                    {"Conv-test", [] { return Shown(Op::IfLoaded()) && KeyQueue[0] == 0; },
                     [] {
                         Op& op = *Op::IfLoaded();
                         op.CmbFnc->setCurrentText("Conv-test");
                         op.CmbFnc_Click();
                     }},
                    {"leave", [] { return AutoSeg == -1 && Shown(Op::IfLoaded()) && KeyQueue[0] == 0; }, leave}});
        const std::string settings = root.read("exe/Zemio.ini");
        EXPECT_NE(settings.find("\nASEG= 0\t"), std::string::npos) << settings.substr(0, 800);
    }
}

}  // namespace
