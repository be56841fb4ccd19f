// The optimizer window offscreen: its settings strings loaded and stored
// (a missing OPT field, the compass conversion of the forward direction),
// the bounds proposed for a selected variable, the weight toggle, and the
// tag rule per function.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

#include "model/ReadInp.h"
#include "model/Symbols.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/ui/Grid.h"
#include "run/ChkGen.h"
#include "run/GenStrings.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "shell/lib/WinPos.h"
#include "support/TestRoot.h"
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

}  // namespace
