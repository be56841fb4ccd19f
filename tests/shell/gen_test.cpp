// The Generate dialog's run choices: the far-field and sweep functions with
// the stored defaults, the refusals that keep it open, and the codes it
// leaves in the mailbox.
#include "shell/Gen.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "run/ChkGen.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"

namespace {

class GenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        ResetModelTables();
        ResetResults();
        ResetGenRequest();
        ResetMailbox();
        AngStyle = 0;
        SurfWave = 0;
        GndType = 1;
        Xnda = 1000;
    }
    void TearDown() override {
        Gen::Unload();
        ResetMailbox();
    }
    platform::ScriptedDialogs m_dialogs;
};

TEST_F(GenTest, FarFieldWithTheStoredDefaults) {
    GCRP.clear();
    Gen& gen = Gen::Load();
    EXPECT_EQ(gen.TxtRes->text(), "1");  // no stored resolution: 1 degree
    gen.OptFnc[1]->click();
    gen.CmdGen->click();
    EXPECT_FALSE(Gen::Loaded());
    EXPECT_EQ(KeyQueue[0], 13);
    EXPECT_EQ(GenMode, 2);
    EXPECT_EQ(PatOpt, 3);
    EXPECT_EQ(AngRes, 1);
    EXPECT_EQ(Xnda, 1000);
    EXPECT_EQ(FwdThe, 0);
    EXPECT_EQ(GCRP, "1,0,0,0,0,0,0");
    EXPECT_TRUE(m_dialogs.messages().empty());
}

TEST_F(GenTest, SweepTakesTheStoredSweepAndDirection) {
    GCRP = "10,1000,0,0,0,0,3";
    GCFR = "13.8,14.6,.2,90,-90,0,0,0,0";
    Gen& gen = Gen::Load();
    EXPECT_EQ(gen.TxtFwd[1]->text(), "270");
    gen.OptFnc[2]->click();
    gen.CmdGen->click();
    EXPECT_FALSE(Gen::Loaded());
    EXPECT_EQ(KeyQueue[0], 13);
    EXPECT_EQ(GenMode, 3);
    EXPECT_EQ(PatOpt, 2);
    EXPECT_EQ(AngRes, 10);
    EXPECT_EQ(FwdThe, 90);
    EXPECT_EQ(FwdPhi, 270);
    EXPECT_DOUBLE_EQ(GridXYZ[0], 13.8);
    EXPECT_DOUBLE_EQ(GridXYZ[1], 14.6);
    EXPECT_DOUBLE_EQ(GridXYZ[2], 0.2);
    EXPECT_EQ(GCFR, "13.8,14.6,.2,90,-90,0,0,0,0");
}

TEST_F(GenTest, RefusalsKeepTheDialogOpen) {
    struct Case {
        int function;
        const char* res;
        const char* step;
        const char* message;
    };
    const Case cases[] = {{1, "0", "1", "Resolution equal zero only allowed for Freq-loop"},
                          {2, "10", "", "Freq-step not set"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        SetUp();
        platform::ScriptedDialogs dialogs;
        Gen& gen = Gen::Load();
        gen.OptFnc[c.function]->click();
        gen.TxtRes->setText(c.res);
        gen.TxtFr[2]->setText(c.step);
        gen.CmdGen->click();
        EXPECT_TRUE(Gen::Loaded());
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0], c.message);
        gen.CmdExi->click();
        EXPECT_FALSE(Gen::Loaded());
        EXPECT_EQ(KeyQueue[0], 27);
    }
}

}  // namespace
