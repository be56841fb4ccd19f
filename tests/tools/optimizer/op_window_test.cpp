// The optimizer window offscreen: its settings strings loaded and stored
// (a missing OPT field, the compass conversion of the forward direction),
// the bounds proposed for a selected variable, the weight toggle, and the
// tag rule per function.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <functional>

#include "model/ReadInp.h"
#include "model/Symbols.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "run/ChkGen.h"
#include "run/GenStrings.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "shell/lib/WinPos.h"
#include "support/TestRoot.h"
#include "support/TypedBoxWalk.h"
#include "shell/Gen.h"
#include "tools/optimizer/Op.h"

namespace {

class OpWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCells();
        RootDir = m_root.path().string() + "/";
        ResetSettings();
        ResetWinPos();
        ResetModelTables();
        ResetResults();
        ResetGenRequest();
        ResetSymTab();
        AddSym("a", "8");
        AddSym("b", "-2");
        AddSym("c", "a*2");
        ModelDir = RootDir;
        ModelName = "m";
        Freq = 14.2;
        AngStyle = 0;
    }
    void TearDown() override { Op::Unload(); }

    testsupport::TempRoot m_root;
    platform::ScriptedDialogs m_dialogs;
};

TEST_F(OpWindowTest, SettingsStringsRoundTrip) {
    OptFomSet = "100,0,0,0,0,0,0,5";
    AngStyle = 1;  // compass: azimuth 0 is phi 90
    GCFR = "14,14.5,.1,90,90,10,20,30,40";
    Op& op = Op::Load();
    EXPECT_EQ(op.TxtW[1]->text().toStdString(), "100");
    EXPECT_EQ(op.TxtRes->text().toStdString(), "5");
    EXPECT_EQ(op.TxtP[0]->text().toStdString(), "0");
    EXPECT_EQ(op.TxtT[0]->text().toStdString(), "0");
    op.TxtW[3]->setText("25");
    op.GenCount = 1;  // as after a run
    Op::Unload();
    EXPECT_EQ(OptFomSet, "100,0,25,0,0,0,0,5");
    EXPECT_EQ(ReadGcfr(GCFR).fwdPhi, "90");
    EXPECT_EQ(ReadGcfr(GCFR).fwdThe, "90");

    // Missing fields are reported; a window closed without a run keeps OPT.
    OptFomSet = "1,2";
    Op& again = Op::Load();
    EXPECT_EQ(m_dialogs.messages().size(), 6u);
    EXPECT_EQ(again.TxtW[3]->text().toStdString(), "0") << "read as 0, and shown so";
    Op::Unload();
    EXPECT_EQ(OptFomSet, "1,2");
    EXPECT_EQ(Reload, -1);
    EXPECT_EQ(GainCol, 0);
    EXPECT_EQ(OptNVar, 0);
}

// A surface-wave tick from the stored far-field settings acts only while
// the goals ask for a pattern (its box enabled): greyed, goal 2 stays
// "Gain", no run asks for a surface wave, and the settings keep it off.
TEST_F(OpWindowTest, AGreyedSurfaceWaveTickAsksNothing) {
    GCRP = "5,1000,1,10,0,0,3";
    OptFomSet = "100,0,0,0,0,0,0,5";
    Op& op = Op::Load();
    EXPECT_TRUE(op.ChkSurf->isChecked());
    EXPECT_FALSE(op.ChkSurf->isEnabled());
    EXPECT_FALSE(op.SurfOn());
    EXPECT_EQ(op.LabW[2]->text().toStdString(), "Gain");
    op.TxtW[2]->setText("100");
    op.UpdFlds();
    EXPECT_TRUE(op.ChkSurf->isEnabled());
    EXPECT_TRUE(op.SurfOn());
    EXPECT_EQ(op.LabW[2]->text().toStdString(), "E-fld");
    op.TxtW[2]->setText("0");
    op.UpdFlds();
    EXPECT_EQ(op.LabW[2]->text().toStdString(), "Gain");
    op.GenCount = 1;  // as after a run
    Op::Unload();
    EXPECT_EQ(ReadGcrp(GCRP).surfWave, 0);
}

TEST_F(OpWindowTest, VariablesBoundsAndWeights) {
    Op& op = Op::Load();
    ASSERT_EQ(op.LstVar->count(), 2) << "an expression is no variable";
    op.LstClick("a=8", "", "");
    op.LstClick("b", "", "");
    EXPECT_EQ(OptNVar, 2);
    EXPECT_EQ(op.LstM[0]->item(0)->text().toStdString() + "," + op.LstM[1]->item(0)->text().toStdString(),
              "4,16");
    EXPECT_EQ(op.LstM[0]->item(1)->text().toStdString() + "," + op.LstM[1]->item(1)->text().toStdString(),
              "-1,-4");
    op.LstClick("a", "", "");
    EXPECT_EQ(OptNVar, 1);
    EXPECT_EQ(op.VarName[1], "b");
    op.LstClick("b", "", "");
    EXPECT_EQ(op.LstM[0]->currentRow(), -1);

    const char* const weights[][2] = {{"50", "50"}, {"100", "0"}, {"0", "100"}};
    for (const auto& [before, after] : weights) {
        op.TxtW[1]->setText(before);
        op.WeightToggle(1);
        EXPECT_EQ(op.TxtW[1]->text().toStdString(), after) << before;
    }
}

// The right button on a weight box opens the goal menu and nothing after it:
// the context-menu request that follows the press finds no menu of the box.
TEST_F(OpWindowTest, ARightClickOnAWeightOpensOnlyTheGoalMenu) {
    Op& op = Op::Load();
    op.show();
    std::vector<std::string> menus;
    const auto closeMenus = [&] {
        while (QWidget* popup = QApplication::activePopupWidget()) {
            menus.push_back(popup->metaObject()->className());
            popup->close();
        }
    };
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, closeMenus);
    timer.start(50);
    const QPoint at(4, 4);
    QMouseEvent press(QEvent::MouseButtonPress, at, op.TxtW[3]->mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(op.TxtW[3], &press);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, op.TxtW[3]->mapToGlobal(at));
    QCoreApplication::sendEvent(op.TxtW[3], &request);
    platform::PumpEvents();
    timer.stop();
    EXPECT_EQ(menus.size(), 1u) << "the goal menu only";
}

TEST_F(OpWindowTest, TagsPerFunction) {
    Op& op = Op::Load();
    op.show();
    struct Case {
        const char* function;
        bool weights, count, variables, sensitivity;
    };
    const Case cases[] = {{"Optimize", true, false, true, true},
                          {"Sweep", false, true, true, false},
                          {"Conv-test", false, true, false, false}};
    for (const Case& c : cases) {
        op.CmbFnc->setCurrentText(c.function);
        op.CmbFnc_Click();
        EXPECT_EQ(op.TxtW[1]->isVisible(), c.weights) << c.function;
        EXPECT_EQ(op.TxtCnt->isVisible(), c.count) << c.function;
        EXPECT_EQ(op.LstVar->isVisible(), c.variables) << c.function;
        EXPECT_EQ(op.GrdS->isVisible(), c.sensitivity) << c.function;
    }
    EXPECT_EQ(op.TxtCnt->text().toStdString(), "0") << "no wire: nothing to make denser";
}

// The GA frame: each operator shows the parameter box it reads, with its
// proposed value when chosen; settings restored from OPGA keep theirs.
TEST_F(OpWindowTest, GaFrameShowsTheOperatorsParameters) {
    OptGaSet = "10,2,20,100,0,1.5,2,3,1,6,0.7,70,3,0.9,4";
    Op& op = Op::Load();
    op.show();
    op.CmbFnc->setCurrentText("Evolve");
    op.CmbFnc_Click();
    ASSERT_TRUE(op.FraGA->isVisible());
    auto shown = [](const QLabel* label, const QLineEdit* box) {
        return label->text().toStdString() + "=" +
               (box->isVisible() ? box->text().toStdString() : "(hidden)");
    };
    EXPECT_EQ(shown(op.LabSel, op.TxtSel), "Tour-size=3");
    EXPECT_EQ(shown(op.LabXov, op.TxtXov), "Ratio=0.7");
    EXPECT_EQ(shown(op.LabMut, op.TxtMut), "Depend.=0.9");
    EXPECT_FALSE(op.TxtExp->isVisible()) << "no exponential ranking";

    struct Case {
        QComboBox* list;
        void (Op::*click)(bool);
        QLabel* label;
        QLineEdit* box;
        int index;
        const char* expected;
    };
    const Case cases[] = {
        {op.CmbSel, &Op::CmbSel_Click, op.LabSel, op.TxtSel, 0, "=(hidden)"},
        {op.CmbSel, &Op::CmbSel_Click, op.LabSel, op.TxtSel, 3, "Percent.=10"},
        {op.CmbSel, &Op::CmbSel_Click, op.LabSel, op.TxtSel, 4, "=(hidden)"},
        {op.CmbXov, &Op::CmbXov_Click, op.LabXov, op.TxtXov, 0, "Alpha=0.33"},
        {op.CmbXov, &Op::CmbXov_Click, op.LabXov, op.TxtXov, 1, "=(hidden)"},
        {op.CmbXov, &Op::CmbXov_Click, op.LabXov, op.TxtXov, 3, "Spread=2.0"},
        {op.CmbXov, &Op::CmbXov_Click, op.LabXov, op.TxtXov, 5, "=(hidden)"},
        {op.CmbMut, &Op::CmbMut_Click, op.LabMut, op.TxtMut, 2, "Sigma=2.0"},
        {op.CmbMut, &Op::CmbMut_Click, op.LabMut, op.TxtMut, 0, "=(hidden)"},
    };
    for (const Case& c : cases) {
        c.list->setCurrentIndex(c.index);
        (op.*c.click)(true);
        EXPECT_EQ(shown(c.label, c.box), c.expected) << c.list->currentText().toStdString();
    }

    op.ChkExp->setChecked(true);
    op.ChkExp_Click();
    EXPECT_EQ(shown(op.LabExp, op.TxtExp), "'Exponentiality'=1.25");
    op.CmdDef_Click();
    EXPECT_FALSE(op.ChkExp->isChecked());
    EXPECT_FALSE(op.TxtExp->isVisible());
    EXPECT_EQ(op.CmbSel->currentText().toStdString() + " " + shown(op.LabSel, op.TxtSel),
              "Roul-wheel =(hidden)");
    EXPECT_EQ(op.CmbXov->currentText().toStdString() + " " + shown(op.LabXov, op.TxtXov),
              "Blend-X Alpha=0.5");
    EXPECT_EQ(op.CmbMut->currentText().toStdString() + " " + shown(op.LabMut, op.TxtMut),
              "Uniform =(hidden)");
    EXPECT_EQ(op.TxtRepl->text() + "," + op.TxtXop->text() + "," + op.TxtMuP->text(), "1,70,4");
    EXPECT_EQ(op.TxtMaxG->text() + "," + op.TxtPop->text(), "10,20") << "left alone";

    op.CmdGA->click();
    EXPECT_FALSE(op.FraGA->isVisible());
    op.CmdGA->click();
    EXPECT_TRUE(op.FraGA->isVisible());
}

// Every number box, typed into and left with TAB: what no box takes and
// the values beyond each box's range are refused with a message naming the
// box, which keeps what it held; then a good value is taken.
TEST_F(OpWindowTest, NumberBoxesTakeOnlyNumbersInTheirRange) {
    OptGaSet = "10,2,20,100,0,1.25,0,2,1,2,0.5,70,1,2.0,4";
    Op& op = Op::Load();
    testsupport::ShowActive(op);
    // Optimize with the pattern goals and the backward direction weighted
    // and a resolution: every direction and sector box is open.
    const auto optimize = [](Op& o) {
        o.CmbFnc->setCurrentText("Optimize");
        o.CmbFnc_Click();
        for (int k = 1; k <= 7; ++k) o.TxtW[k]->setText(k <= 4 ? "100" : "0");
        o.TxtRes->setText("5");
        o.ChkSurf->setChecked(false);
        o.ChkFr->setChecked(false);
        o.UpdFlds();
    };
    const auto sweepFreqs = [&](Op& o) {
        optimize(o);
        o.ChkFr->setChecked(true);
        o.UpdFlds();
    };
    const auto surface = [&](Op& o) {
        optimize(o);
        o.ChkSurf->setChecked(true);
        o.UpdFlds();
    };
    const auto evolve = [](Op& o) {
        o.CmbFnc->setCurrentText("Evolve");
        o.CmbFnc_Click();
        if (OptNVar == 0) o.LstClick("a=8", "", "");
    };
    const auto operators = [&](int sel, int xov, int mut) {
        return [&, sel, xov, mut](Op& o) {
            evolve(o);
            o.CmbSel->setCurrentIndex(sel);
            o.CmbSel_Click();
            o.CmbXov->setCurrentIndex(xov);
            o.CmbXov_Click();
            o.CmbMut->setCurrentIndex(mut);
            o.CmbMut_Click();
            o.ChkExp->setChecked(true);
            o.ChkExp_Click();
        };
    };
    const auto sweep = [](Op& o) {
        o.CmbFnc->setCurrentText("Sweep");
        o.CmbFnc_Click();
        if (OptNVar == 0) o.LstClick("a=8", "", "");
    };
    // (N steps take N + 1 rows of the step table.)
    const std::string pastSteps = std::to_string(MaxFreqSteps);
    struct Box {
        std::function<void(Op&)> prepare;
        QWidget* box;
        const char* name;
        std::vector<std::string> outside;
        const char* good;
    };
    const Box boxes[] = {
        {optimize, op.TxtW[1], "SWR", {}, "50"},
        {optimize, op.TxtW[2], "Gain", {}, "100"},
        {optimize, op.TxtW[3], "F/B", {}, "30"},
        {optimize, op.TxtW[4], "F/R", {}, "30"},
        {optimize, op.TxtW[5], "R-in", {}, "10"},
        {optimize, op.TxtW[6], "X-in", {}, "10"},
        {optimize, op.TxtW[7], "Rad.", {}, "5"},
        {optimize, op.TxtT[0], "Theta", {}, "30"},
        {optimize, op.TxtT[1], "Theta", {}, "150"},
        {optimize, op.TxtP[0], "Phi", {}, "90"},
        {optimize, op.TxtP[1], "Phi", {}, "270"},
        {optimize, op.TxtRes, "Resolution", {"-1", "181"}, "10"},
        {optimize, op.TxtdT[0], "d-Thet", {"-1", "91"}, "20"},
        {optimize, op.TxtdT[1], "d-Thet", {"-1", "91"}, "20"},
        {optimize, op.TxtdP[0], "d-Phi", {"-1", "91"}, "30"},
        {optimize, op.TxtdP[1], "d-Phi", {"-1", "91"}, "30"},
        {optimize, op.CmbFr, "Frequency", {"0", "-14"}, "21.05"},
        {sweepFreqs, op.TxtFr[0], "Start", {"0", "-14"}, "14"},
        {sweepFreqs, op.TxtFr[1], "Stop", {"0", "-14"}, "14.35"},
        {sweepFreqs, op.TxtFr[2], "Step", {"0", "-0.05"}, "0.05"},
        {surface, op.TxtDist, "Surf-wave at distance", {"-1", "1e28"}, "10"},
        {evolve, op.TxtM[0], "Min.", {}, "3"},
        {evolve, op.TxtM[1], "Max.", {}, "20"},
        {evolve, op.TxtMaxG, "Max-generation", {"0", "32768"}, "12"},
        {evolve, op.TxtKeep, "Save best file for last generations", {"0", "32768"}, "3"},
        {evolve, op.TxtPop, "Population size", {"1", "999"}, "24"},
        {evolve, op.TxtSame, "Halt if % same Fitness", {"-1", "101"}, "90"},
        {evolve, op.TxtRepl, "Chro's to re-use", {"-1", "32768"}, "2"},
        {evolve, op.TxtXop, "Crossover Prob.", {"-1", "101"}, "60"},
        {evolve, op.TxtMuP, "Mutation Prob.", {"-1", "101"}, "5"},
        {operators(2, 0, 2), op.TxtSel, "Tour-size", {"0", "32768"}, "3"},
        {operators(3, 3, 3), op.TxtSel, "Percent.", {"0", "101"}, "20"},
        {operators(2, 0, 2), op.TxtXov, "Alpha", {}, "0.4"},
        {operators(2, 3, 2), op.TxtXov, "Spread", {}, "3"},
        {operators(2, 0, 2), op.TxtMut, "Sigma", {}, "1.5"},
        {operators(2, 0, 3), op.TxtMut, "Depend.", {}, "0.7"},
        {operators(2, 0, 2), op.TxtExp, "'Exponentiality'", {"0", "-1"}, "1.5"},
        {sweep, op.TxtCnt, "Nr. of steps", {"-1", pastSteps}, "12"},
    };
    for (const Box& b : boxes) {
        b.prepare(op);
        ASSERT_TRUE(b.box->isVisible() && b.box->isEnabled()) << b.name;
        testsupport::WalkBox(m_dialogs, b.box, b.name, b.outside, b.good);
    }
    // A bound follows its box into the list, and back when refused.
    evolve(op);
    const std::string bound = op.LstM[1]->item(0)->text().toStdString();
    testsupport::TypeOver(op.TxtM[1], "1e999");
    EXPECT_EQ(op.LstM[1]->item(0)->text().toStdString(), "1e999");
    testsupport::TabOut();
    EXPECT_EQ(op.LstM[1]->item(0)->text().toStdString(), bound);
    // Out of its range, a direction is taken as the angle it is.
    optimize(op);
    testsupport::TypeOver(op.TxtP[0], "-90");
    testsupport::TabOut();
    EXPECT_EQ(op.TxtP[0]->text().toStdString(), "270");
}

// The bound boxes of a sweep over two variables: a value left with TAB is
// the row's; a text typed after Up or Down moved the box to another row and
// then refused gives back that row's own bound, not the one of the row the
// box was entered on; a text refused at Up, Down or Ctrl+A keeps the row.
TEST_F(OpWindowTest, ABoundBoxGivesEachRowItsOwnValue) {
    Op& op = Op::Load();
    testsupport::ShowActive(op);
    op.CmbFnc->setCurrentText("Sweep");
    op.CmbFnc_Click();
    op.LstClick("a=8", "", "");
    op.LstClick("b=-2", "", "");
    const auto rows = [&] {
        std::string text;
        for (int r = 0; r < 2; ++r)
            text += op.LstM[0]->item(r)->text().toStdString() + ".." +
                    op.LstM[1]->item(r)->text().toStdString() + (r == 0 ? "," : "");
        return text;
    };
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(QApplication::focusWidget(), &event);
        QCoreApplication::processEvents();
    };
    struct Step {
        int box, row;  // the box typed into and the row it is entered on
        const char* typed;
        Qt::Key move;         // a key pressed after typing (none: left with TAB only)
        const char* refused;  // typed on the row moved to, then left with TAB
        const char* rows;
        int rowAfter;
        bool said;  // a refusal was said
    };
    const Step steps[] = {
        {0, 0, "3", Qt::Key_unknown, nullptr, "3..16,-1..-4", 0, false},
        {1, 1, "-5", Qt::Key_unknown, nullptr, "3..16,-1..-5", 1, false},
        {0, 0, "2", Qt::Key_Down, "abc", "2..16,-1..-5", 1, true},
        {1, 1, "-6", Qt::Key_Up, "1e999", "2..16,-1..-6", 0, true},
        {0, 1, "x", Qt::Key_Up, nullptr, "2..16,-1..-6", 1, true},
        {1, 0, "y", Qt::Key_Down, nullptr, "2..16,-1..-6", 0, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.typed) + (s.refused ? std::string(" then ") + s.refused : ""));
        op.LstM[s.box]->setCurrentRow(s.row);
        testsupport::TypeOver(op.TxtM[s.box], s.typed);
        const std::size_t said = m_dialogs.messages().size();
        if (s.move != Qt::Key_unknown) press(s.move);
        if (s.refused) testsupport::TypeOver(op.TxtM[s.box], s.refused);
        if (s.move == Qt::Key_unknown || s.refused) testsupport::TabOut();
        EXPECT_EQ(rows(), s.rows);
        EXPECT_EQ(op.LstM[s.box]->currentRow(), s.rowAfter);
        EXPECT_EQ(op.TxtM[s.box]->text(), op.LstM[s.box]->item(s.rowAfter)->text());
        EXPECT_EQ(m_dialogs.messages().size() > said, s.said);
    }
    // Ctrl+A with a refused bound in its box: nothing is selected or dropped.
    op.LstM[0]->setCurrentRow(0);
    testsupport::TypeOver(op.TxtM[0], "abc");
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(OptNVar, 2);
    EXPECT_EQ(rows(), "2..16,-1..-6");
}

// Start, F12 and the keys that hand over to another window check the box
// being typed into first: a refused text starts nothing and posts nothing.
// Texts the settings brought in are checked where the run reads them.
TEST_F(OpWindowTest, StartAndWindowKeysCheckTheBoxBeingTypedInto) {
    OptGaSet = "10,2,abc,100,0,1.25,0,2,1,2,0.5,70,1,2.0,4";
    Op& op = Op::Load();
    testsupport::ShowActive(op);
    op.CmbFnc->setCurrentText("Optimize");
    op.CmbFnc_Click();
    op.LstClick("a=8", "", "");
    op.TxtW[1]->setText("100");
    op.UpdFlds();
    op.CmbFr->setEditText("14.2");
    const auto press = [&](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(QApplication::focusWidget(), &event);
    };
    struct Case {
        QWidget* box;
        const char* typed;
        Qt::Key key;
        const char* message;
    };
    const Case cases[] = {
        {op.CmbFr, "1e999", Qt::Key_F12, "Not taken for Frequency: 1e999"},
        {op.TxtW[1], "1,5", Qt::Key_Return, "Not taken for SWR: 1,5"},
        {op.TxtW[1], "nan", Qt::Key_F7, "Not taken for SWR: nan"},
        {op.CmbFr, "-14", Qt::Key_F3, "Not taken for Frequency: -14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString before = testsupport::EditOf(c.box)->text();
        testsupport::TypeOver(c.box, c.typed);
        KeyQueue[0] = 0;
        press(c.key);
        ASSERT_FALSE(m_dialogs.messages().empty());
        EXPECT_EQ(m_dialogs.messages().back().rfind(std::string(c.message) + "\n", 0), 0u);
        EXPECT_EQ(testsupport::EditOf(c.box)->text(), before);
        EXPECT_EQ(KeyQueue[0], 0) << "no window change";
        EXPECT_FALSE(std::filesystem::exists(ModelDir + "Optimizer.log"));
        EXPECT_EQ(op.CmdOpt->text().toStdString(), "Start");
    }
    // The population size the settings held is no number: the Evolver's
    // Start names it and shows its frame.
    op.CmbFnc->setCurrentText("Evolve");
    op.CmbFnc_Click();
    op.FraGA->hide();
    op.CmdOpt_Click();
    EXPECT_EQ(m_dialogs.messages().back().rfind("Not taken for Population size: abc\n", 0), 0u);
    EXPECT_TRUE(op.FraGA->isVisible());
    EXPECT_FALSE(std::filesystem::exists(ModelDir + "Optimizer.log"));
    // With every box a number, the settings that cannot run together are
    // named: a top share of no chromosome.
    op.TxtPop->setText("20");
    op.CmbSel->setCurrentIndex(3);
    op.CmbSel_Click();
    op.TxtSel->setText("4");
    op.CmdOpt_Click();
    EXPECT_EQ(m_dialogs.messages().back().rfind("Percent. must be 5 or more", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(ModelDir + "Optimizer.log"));
    // A bound that is no number is named with its variable.
    op.TxtSel->setText("10");
    op.LstM[0]->item(0)->setText("abc");
    op.CmdOpt_Click();
    EXPECT_EQ(m_dialogs.messages().back().rfind("Not taken for Min. of a: abc\n", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(ModelDir + "Optimizer.log"));
    // Closed while a box is typed into: the settings keep what it held.
    op.FraGA->show();
    testsupport::TypeOver(op.TxtMaxG, "1e999");
    Op::Unload();
    EXPECT_EQ(m_dialogs.messages().back().rfind("Not taken for Max-generation: 1e999\n", 0), 0u);
    EXPECT_EQ(SettingField(OptGaSet, 1, false), "10");
}

// The input boxes of the window: Ctrl+A's bounds, the goal menu's target
// and the generation to update from. An answer that is no number in range
// is refused and asked again; an empty one keeps the Part's meaning.
TEST_F(OpWindowTest, InputBoxesAskAgainUntilANumberInRange) {
    Op& op = Op::Load();
    testsupport::ShowActive(op);
    op.CmbFnc->setCurrentText("Evolve");
    op.CmbFnc_Click();
    // Ctrl+A: min refused twice, then 2; max emptied: the proposal.
    m_dialogs.inputAnswers = {"abc", "1e999", "2", ""};
    QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, "a");
    QCoreApplication::sendEvent(&op, &ctrlA);
    EXPECT_EQ(OptNVar, 2);
    EXPECT_EQ(op.LstM[0]->item(0)->text().toStdString() + "," + op.LstM[1]->item(0)->text().toStdString(),
              "2,16");
    testsupport::ExpectRefusals(m_dialogs.messages(), "Enter 'min' value", {"abc", "1e999"});
    // A population's variables stay selected.
    op.GenCount = 1;
    m_dialogs.calls.clear();
    QCoreApplication::sendEvent(&op, &ctrlA);
    EXPECT_EQ(OptNVar, 2);
    EXPECT_TRUE(m_dialogs.calls.empty());
    op.GenCount = 0;

    // The goal menu of R-in, a set target: beyond +-9999 a target would read
    // as maximize, so 20000 is refused.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [] {
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    timer.start(20);
    m_dialogs.calls.clear();
    m_dialogs.inputAnswers = {"20000", "nan", "75"};
    op.GoalMenu(5);
    EXPECT_EQ(OptGoals.FomTarget[5], 75);
    ASSERT_EQ(m_dialogs.messages().size(), 2u);
    EXPECT_EQ(m_dialogs.messages()[0], "Not taken for R-in: 20000\nIt takes a number from -9999 to 9999.");
    m_dialogs.inputAnswers = {""};
    op.GoalMenu(5);
    EXPECT_EQ(OptGoals.FomTarget[5], 75) << "an empty answer changes nothing";
    timer.stop();

    // "Update NEC-file" after an Evolver run asks for a generation.
    OptMode = -1;
    op.GenCount = 3;
    m_dialogs.calls.clear();
    m_dialogs.inputAnswers = {"0", "1,5", ""};
    op.CmdFile_Click();
    ASSERT_EQ(m_dialogs.messages().size(), 2u);
    EXPECT_EQ(m_dialogs.messages()[0],
              "Not taken for Generation: 0\nIt takes a whole number from 1 to 32767.");
    EXPECT_TRUE(m_dialogs.fileRequests.empty()) << "nothing chosen, nothing saved";
}

// However many rows the grid's height holds, the newest result row stays in
// view as rows are added.
TEST_F(OpWindowTest, NewestGridRowStaysInView) {
    Op& op = Op::Load();
    op.show();
    OptRows rows;
    for (int n = 1; n <= 30; ++n) {
        op.GridAdd(op.GrdR, rows, 0, n, {0.0, 1.0 * n}, 1, "");
        op.GrdR->SetRow(op.GrdR->Rows() - 1);
        const int bottom = op.GrdR->CellTop() + op.GrdR->CellHeight();
        ASSERT_GE(op.GrdR->CellTop(), 0) << "row " << n;
        EXPECT_LE(bottom, platform::PixelsToTwips(op.GrdR->height())) << "row " << n;
    }
}

// The propagation sweep types tell which of the last Generate settings they
// run on, read from the Generate dialog loaded unseen and unloaded again.
TEST_F(OpWindowTest, PropagationSweepTellsTheLastGenerateSettings) {
    ItsSet = "S,4,8,3,13,2,120,100,500,2008,M,3,2,0";
    ItsXmt = " 52.37N     4.90E,AMSTERDAM,*,<Current>,45";
    ItsRcv = " 40.71N    74.01W,NEW YORK,receive/,swwhip.voa,290";
    Op& op = Op::Load();
    op.CmbFnc->setCurrentText("Sweep");
    op.CmbFnc_Click();
    OptMode = 1;
    op.CmbOpt->setCurrentIndex(3);
    op.CmbOpt_Click();
    ASSERT_FALSE(m_dialogs.messages().empty());
    const std::string said = m_dialogs.messages().back();
    EXPECT_EQ(said.rfind("ItsHF setting of last 'Generate' will be used :\n\nMap-plot (", 0), 0u) << said;
    EXPECT_NE(said.find(" from \namsterdam ("), std::string::npos) << said;
    EXPECT_NE(said.find(") to new york (swwhip.voa)"), std::string::npos) << said;
    EXPECT_EQ(GenMode, 13);
    EXPECT_EQ(OptMode, 1);
    EXPECT_EQ(KeyQueue[0], 0);
    EXPECT_FALSE(Gen::IfLoaded());
}

}  // namespace
