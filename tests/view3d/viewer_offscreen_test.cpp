// Where no OpenGL context can be made (here the offscreen platform, where
// trying would crash), F9 says that the 3D view is not available and hands
// over to the geometry window; nothing ends the program.
#include <gtest/gtest.h>

#include <QComboBox>

#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/WinPos.h"
#include "view3d/Frm3D.h"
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

// Refilling the lists while the viewer is the active window keeps the
// colour column and chooses "Structure".
TEST(ViewerOffscreen, RefillingTheListsKeepsTheColourColumn) {
    platform::ScriptedDialogs dialogs;
    ResetMailbox();
    ResetWinPos();
    ResetModelTables();
    ActWin = 120;
    CurPat = 3;
    PntCnt = 10;
    OutLoaded = -1;
    Frm3D& w = Frm3D::Load();
    w.RefillLists(false);
    EXPECT_EQ(CurPat, 3);
    EXPECT_EQ(w.CmbCol->currentIndex(), 2);
    EXPECT_EQ(w.CmbGeo->count(), 8);
    EXPECT_EQ(w.CmbGeo->currentIndex(), 1);
    EXPECT_EQ(w.CmbPat->currentIndex(), 0);
    Unload3DWindow();
}

}  // namespace
