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
    EXPECT_EQ(again.TxtW[3]->text().toStdString(), "");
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

// Settings the Evolver cannot run with stop Start before the log is
// opened; a population's variables stay selected.
TEST_F(OpWindowTest, EvolverStartChecksItsSettings) {
    OptGaSet = "10,2,20,100,0,1.25,0,2,1,2,0.5,70,1,2.0,4";
    Op& op = Op::Load();
    op.CmbFnc->setCurrentText("Evolve");
    op.CmbFnc_Click();
    op.LstClick("a=8", "", "");
    op.TxtW[1]->setText("100");
    struct Case {
        QLineEdit* box;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {op.TxtPop, "1", "Population size must be from 2 to 998."},
        {op.TxtKeep, "0", "Save best file for last generations must be 1 or more."},
        {op.TxtSel, "0", "Tour-size must be 1 or more."},
        {op.TxtExp, "0", "'Exponentiality' must be above 0."},
    };
    for (const Case& c : cases) {
        op.CmdDef_Click();
        op.TxtPop->setText("20");
        op.TxtKeep->setText("2");
        if (c.box == op.TxtSel) {
            op.CmbSel->setCurrentIndex(2);
            op.CmbSel_Click();
        }
        if (c.box == op.TxtExp) {
            op.ChkExp->setChecked(true);
            op.ChkExp_Click();
        }
        c.box->setText(c.text);
        m_dialogs.calls.clear();
        op.CmdOpt_Click();
        ASSERT_FALSE(m_dialogs.messages().empty()) << c.message;
        EXPECT_EQ(m_dialogs.messages().back(), c.message);
        EXPECT_FALSE(std::filesystem::exists(ModelDir + "Optimizer.log")) << c.message;
        EXPECT_EQ(op.CmdOpt->text().toStdString(), "Start");
    }

    // Ctrl+A leaves the selection of a population's variables alone.
    op.GenCount = 1;
    m_dialogs.calls.clear();
    QKeyEvent ctrlA(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, "a");
    QCoreApplication::sendEvent(&op, &ctrlA);
    EXPECT_EQ(OptNVar, 1);
    EXPECT_TRUE(m_dialogs.calls.empty());
    op.GenCount = 0;
    m_dialogs.inputAnswers = {"1", "10"};
    QCoreApplication::sendEvent(&op, &ctrlA);
    EXPECT_EQ(OptNVar, 1) << "a deselected, b selected";
    EXPECT_EQ(op.VarName[1], "b");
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
