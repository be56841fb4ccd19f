// Where no OpenGL context can be made (here the offscreen platform, where
// trying would crash), F9 says that the 3D view is not available and hands
// over to the geometry window; nothing ends the program.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <string>

#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/WinPos.h"
#include "view3d/Frm3D.h"
#include "platform/ui/Twips.h"
#include "tests/support/LayoutCheck.h"
#include "view3d/View3D.h"

namespace {

TEST(ViewerOffscreen, F9SaysTheViewIsNotAvailableAndHandsOverToTheGeometryWindow) {
    platform::ScriptedDialogs dialogs;
    ResetMailbox();
    ResetWinPos();
    Show3DWindow();
    StartD3D();
    EXPECT_FALSE(D3DReady);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0],
              "Sorry, real-time 3D view not available:\nOpenGL 2.1 is needed, found none.");
    EXPECT_EQ(KeyQueue[0], 114);
    ASSERT_NE(Frm3D::IfLoaded(), nullptr);
    EXPECT_FALSE(Frm3D::IfLoaded()->isVisible());
    int mode = 0;
    View3D(mode);  // hidden: returns at once
    Unload3DWindow();
}

// The viewer, active, loaded after a far-field run, its lists refilled.
Frm3D& FarFieldViewer() {
    ResetMailbox();
    ResetWinPos();
    WinMetrics = {60, 330, 300};  // frame sizes: no stored place of zero size fits
    ResetModelTables();
    ActWin = 120;
    CurPat = 3;
    PntCnt = 10;
    PatKind = 0;
    OutLoaded = -1;
    Frm3D& w = Frm3D::Load();
    w.RefillLists(false);
    return w;
}

// Refilling the lists while the viewer is the active window keeps the
// colour column and chooses "Structure".
TEST(ViewerOffscreen, RefillingTheListsKeepsTheColourColumn) {
    platform::ScriptedDialogs dialogs;
    Frm3D& w = FarFieldViewer();
    EXPECT_EQ(CurPat, 3);
    EXPECT_EQ(w.CmbCol->currentIndex(), 2);
    EXPECT_EQ(w.CmbGeo->count(), 8);
    EXPECT_EQ(w.CmbGeo->currentIndex(), 1);
    EXPECT_EQ(w.CmbPat->currentIndex(), 0);
    Unload3DWindow();
}

// The column beside the picture shows every caption whole and nothing over
// anything else, with the far-field and current frames shown together, at
// the default size and at the least size (where the column runs out of
// the window rather than into itself). The pictures are saved in the
// build folder for a look.
TEST(ViewerOffscreen, TheColumnShowsEveryCaptionWholeAndNothingOverAnother) {
    platform::ScriptedDialogs dialogs;
    Frm3D& w = FarFieldViewer();
    w.show();
    const QSize fullSize = w.size();
    for (const int twips : {0, 2000}) {
        if (twips > 0) w.Move(w.Left(), w.Top(), twips, twips);
        for (const int pattern : {0, 2}) {
            SCOPED_TRACE("size " + std::to_string(w.width()) + ", pattern " + std::to_string(pattern));
            w.CmbGeo->setCurrentIndex(5);  // "Currents"
            w.CmbPat->setCurrentIndex(pattern);
            // As the viewer's build shows them.
            w.FraCur->setVisible(true);
            w.FraFar->setVisible(pattern > 0);
            w.PlaceColumn();
            const std::vector<std::string> faults = testsupport::Overlaps(&w);
            EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
            const std::vector<std::string> cut = testsupport::CutCaptions(&w);
            EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
            w.grab().save(QString::fromStdString(std::string(ZEMIO_BUILD_DIR) + "/viewer-" +
                                                 std::to_string(w.width()) + "-" + std::to_string(pattern) + ".png"));
        }
    }
    EXPECT_GT(fullSize.width(), w.width());
    Unload3DWindow();
}

}  // namespace
