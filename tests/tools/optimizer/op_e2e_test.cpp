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
#include <cmath>
#include <sstream>

#include "platform/ui/Grid.h"
#include "run/Results.h"
#include "shell/EngineLoop.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Settings.h"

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
        if (!HaveNec2c()) GTEST_SKIP() << "nec2c is not installed";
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

    std::string model, original;
};

TEST_F(OptimizerLoopTest, OptimizeFindsTheResonantLengthAndLeavesTheDeck) {
    // The resonant length by bisection on nec2c's own reactance.
    double lo = 9.8, hi = 10.6;
    ASSERT_LT(Reactance(lo), 0);
    ASSERT_GT(Reactance(hi), 0);
    while (hi - lo > 0.002) {
        const double mid = (lo + hi) / 2;
        (Reactance(mid) < 0 ? lo : hi) = mid;
    }
    const double resonant = (lo + hi) / 2;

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

}  // namespace
