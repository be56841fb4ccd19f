// The colour dialog in its three modes: which objects and sliders the
// running window gives, how a stored colour or material becomes slider
// positions, what a slider move stores and posts, and that an open dialog
// keeps its mode. Screenshots of the geometry and material modes go to the
// build folder (test-output/frmcol_*.png) for a person to look at.
#include "shell/FrmCol.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <filesystem>

#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/ui/Color.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "support/TestRoot.h"

namespace {

// The dialog is a single shared window, and ActWin, WinCol, MatTab and the mailbox are globals, so
// SetUp and TearDown keep one test's colours, keys or open window from reaching the next.
class FrmColTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMailbox();
        WinCol.fill(0);
        for (auto& m : MatTab) m.fill(0);
    }
    // The unload makes the next test's Show choose its mode afresh, since an open dialog keeps the
    // one it has.
    void TearDown() override {
        FrmCol::Unload();
        ResetMailbox();
    }
    // ActWin must be set before Show, which takes the mode from it. With the dialog already open
    // the mode stays, so a test that wants another one unloads first.
    static FrmCol& OpenFrom(int actWin) {
        ActWin = actWin;
        return FrmCol::Show();
    }
    // A hidden frame counts as 0, so the sum over the three option frames is the number of objects
    // offered.
    static int VisibleOptions(const QGroupBox* frame) {
        int n = 0;
        for (const QRadioButton* b : frame->findChildren<QRadioButton*>()) n += b->isVisible();
        return frame->isVisible() ? n : 0;
    }
    // A failed ASSERT returns from this helper only; the calling test is marked failed but runs
    // on.
    static void SaveShot(FrmCol& f, const char* name) {
        platform::PumpEvents();
        const QString folder = QStringLiteral(ZEMIO_BUILD_DIR "/test-output");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/frmcol_%1.png").arg(name);
        ASSERT_TRUE(f.grab().save(file)) << file.toStdString();
    }
};

TEST_F(FrmColTest, TheRunningWindowChoosesObjectsAndSliders) {
    const struct {
        int actWin;
        FrmCol::Mode mode;
        int objects;
        int sliders;
        int colourTop;
    } cases[] = {
        {114, FrmCol::GeometryMode, 15, 3, 16}, {117, FrmCol::GeometryMode, 15, 3, 16},
        {115, FrmCol::PatternMode, 11, 3, 16},  {120, FrmCol::MaterialMode, 8, 7, 20},
        {113, FrmCol::MaterialMode, 8, 7, 20},
    };
    // Colours in the first objects, so the screenshots show set sliders.
    WinCol[0] = platform::RGB(255, 160, 64);
    // On the scale of 20 the first part stands at 0.2 x 20 = 4 and the fifth at 0.8 x 20 = 16; the
    // last part has its own scale up to 100.
    MatTab[0] = {0.2f, 0.4f, 0.6f, 0.5f, 0.8f, 0.3f, 20.0f};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.actWin);
        FrmCol& f = OpenFrom(c.actWin);
        EXPECT_EQ(f.windowTitle(), "Color properties");
        EXPECT_EQ(f.CurrentMode(), c.mode);
        EXPECT_EQ(VisibleOptions(f.FraGeo) + VisibleOptions(f.FraPat) + VisibleOptions(f.FraMat), c.objects);
        int sliders = 0;
        // The sliders count from 1, so index 0 is left out.
        for (int k = 1; k <= 7; ++k) sliders += f.ScrCol[k]->isVisible();
        EXPECT_EQ(sliders, c.sliders);
        EXPECT_EQ(f.ScrCol[1]->maximum(), c.colourTop);
        EXPECT_EQ(f.ScrCol[7]->maximum(), 100);
        // Only the objects frame and the colour frames are in the window.
        EXPECT_EQ(f.width(), f.FraCol->geometry().right() + 1 + platform::TwipsToPixels(160));
        EXPECT_EQ(f.FraGeo->pos(), f.FraMat->pos());
        EXPECT_EQ(f.FraPat->pos(), f.FraMat->pos());
        if (c.actWin == 114) SaveShot(f, "geometry");
        if (c.actWin == 120) SaveShot(f, "material");
        // Without this the row for 115 would get the open dialog back, still in geometry mode.
        FrmCol::Unload();
    }
}

TEST_F(FrmColTest, ColourPartsBecomeSliderPositionsPerMode) {
    // Red 200: 200 / 16 = 12.5 rounds to even 12; 200 / 255 x 16 = 12.55 gives 13.
    WinCol[0] = platform::RGB(200, 255, 8);   // geometry "Background"
    // The pattern objects start at index 16 of the same table, and Slot() counts from 1, hence 17
    // below.
    WinCol[16] = platform::RGB(200, 255, 8);  // pattern "Major grid"
    FrmCol& g = OpenFrom(114);
    EXPECT_EQ(g.Slot(), 1);
    EXPECT_EQ(g.ScrCol[1]->value(), 12);
    EXPECT_EQ(g.ScrCol[2]->value(), 16);
    EXPECT_EQ(g.ScrCol[3]->value(), 0) << "8 / 16 = 0.5 rounds to even 0";
    // The label shows the position's value, 12 x 16 = 192, not the stored 200.
    EXPECT_EQ(g.LabCol[1]->text(), "192");
    FrmCol::Unload();
    FrmCol& p = OpenFrom(115);
    EXPECT_EQ(p.Slot(), 17);
    EXPECT_EQ(p.ScrCol[1]->value(), 13);
    EXPECT_EQ(p.ScrCol[2]->value(), 16);
    // 8 / 255 x 16 = 0.502 rounds to 1, where geometry mode gave 0 for the same blue.
    EXPECT_EQ(p.ScrCol[3]->value(), 1);
    EXPECT_EQ(WinCol[0], platform::RGB(200, 255, 8)) << "loading stores nothing";
    EXPECT_EQ(WinCol[16], platform::RGB(200, 255, 8));
    EXPECT_EQ(KeyQueue[0], 0);
}

TEST_F(FrmColTest, ASliderMoveStoresTheColourAndAsksForARedraw) {
    WinCol[10] = platform::RGB(0, 64, 128);  // "Currents", option 10
    FrmCol& f = OpenFrom(114);
    f.OptG[10]->click();
    EXPECT_EQ(f.Slot(), 11);
    // Green 64 and blue 128 are multiples of 16, so positions 4 and 8 stand for exactly the stored
    // colour.
    EXPECT_EQ(WinCol[10], platform::RGB(0, 64, 128)) << "positions equal to the previous ones store nothing";
    // Position 16 stands for 16 x 16 = 256, one more than a colour byte holds: the store is capped
    // at 255 while the label shows 256.
    f.ScrCol[1]->setValue(16);
    EXPECT_EQ(WinCol[10], platform::RGB(255, 64, 128)) << "the top position stores red 255";
    EXPECT_EQ(f.LabCol[1]->text(), "256");
    EXPECT_EQ(KeyQueue[0], 13);
    EXPECT_EQ(WinCol[0], 0) << "the other slots stay";
}

TEST_F(FrmColTest, SelectingAMaterialStoresBackTheSlidersThatMoved) {
    // Material 0 is the one shown on opening, so its positions (10, 10, 10 for the first three, 20
    // for the last) decide which sliders move when material 4 is picked.
    MatTab[0] = {0.5f, 0.5f, 0.5f, 0.2f, 0.8f, 0.3f, 20.0f};
    MatTab[4] = {0.33f, 0.51f, 1.0f, 0.2f, 0.8f, 0.3f, 37.4f};
    FrmCol& f = OpenFrom(120);
    EXPECT_EQ(EditMaterial, 0);
    f.Opt[4]->click();
    EXPECT_EQ(EditMaterial, 4);
    EXPECT_FLOAT_EQ(MatTab[4][0], 0.35f) << "0.33 x 20 = 6.6 moved the slider to 7";
    EXPECT_FLOAT_EQ(MatTab[4][1], 0.51f) << "0.51 x 20 rounds to 10, the position it had: not stored";
    // This slider does move, from 10 to 20, but 20 / 20 gives back the same 1.0.
    EXPECT_FLOAT_EQ(MatTab[4][2], 1.0f);
    EXPECT_FLOAT_EQ(MatTab[4][6], 37.0f);
    EXPECT_EQ(f.LabCol[1]->text(), "0.35");
    EXPECT_EQ(f.LabCol[7]->text(), "37");
    f.ScrCol[5]->setValue(3);
    // Slider 5 belongs to index 4, and 3 / 20 = 0.15. Material 0 keeps its 0.8 because only the
    // selected material is written.
    EXPECT_FLOAT_EQ(MatTab[4][4], 0.15f);
    EXPECT_FLOAT_EQ(MatTab[0][4], 0.8f);
    EXPECT_EQ(KeyQueue[0], 13);
}

TEST_F(FrmColTest, AnOpenDialogKeepsItsModeUntilClosed) {
    FrmCol& first = OpenFrom(114);
    FrmCol& again = OpenFrom(115);
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(again.CurrentMode(), FrmCol::GeometryMode);
    again.close();
    // Pending events are handled first, so that the close is complete when IfLoaded is asked.
    platform::PumpEvents();
    EXPECT_EQ(FrmCol::IfLoaded(), nullptr);
    EXPECT_EQ(OpenFrom(115).CurrentMode(), FrmCol::PatternMode);
}

TEST_F(FrmColTest, ChangesAreSavedWithTheSettings) {
    platform::ScriptedDialogs dialogs;
    testsupport::TempRoot root(true);
    // The working directory is put back at the end, before the temporary root goes out of scope.
    const std::filesystem::path oldDir = std::filesystem::current_path();
    RootDir = root.path().string() + "/";
    ASSERT_TRUE(IniFile(-1));
    OpenFrom(114).OptG[2]->click();  // "Wires"
    // Show returns the dialog that is still open, with "Wires" selected; position 4 stores blue 4
    // x 16 = 64.
    FrmCol::Show().ScrCol[3]->setValue(4);
    // Red and green come from the settings just read, so the whole colour is kept for comparison
    // instead of a fixed number.
    const std::int32_t wires = WinCol[2];
    FrmCol::Unload();
    OpenFrom(120).Opt[3]->click();  // "Structure"
    FrmCol::Show().ScrCol[7]->setValue(64);
    FrmCol::Unload();
    ASSERT_TRUE(IniFile(0));
    // The tables are reset between writing and reading, so the values checked below must come from
    // the file.
    ResetSettings();
    ASSERT_TRUE(IniFile(-1));
    EXPECT_EQ(platform::BlueOf(WinCol[2]), 64);
    EXPECT_EQ(WinCol[2], wires);
    EXPECT_FLOAT_EQ(MatTab[3][6], 64.0f);
    std::filesystem::current_path(oldDir);
    ResetCells();
}

}  // namespace
