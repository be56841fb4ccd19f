// Ctrl+P inside the geometry window's display loop: the capture window opens
// with the geometry window's pixels, drawn once again by the loop's own
// draw-once call while the loop waits further down the stack.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Dialogs.h"
#include "shell/LoopScript.h"
#include "shell/MainLoop.h"
#include "support/TestRoot.h"

namespace fs = std::filesystem;
using namespace looptest;

namespace {

const char* const kDipole =
    "CM Half-wave dipole\r\nCE\r\nGW 1 21 0 -5.2 0 0 5.2 0 0.001\r\nGE 0\r\nEX 0 1 11 0 1 0\r\n"
    "FR 0 1 0 0 14.2 0\r\nEN\r\n";

TEST(CaptureLoop, CtrlPInTheGeometryWindowCapturesItOnce) {
    const fs::path oldDir = fs::current_path();
    testsupport::TempRoot root{true};
    platform::ScriptedDialogs dialogs;
    FreshStart(root.path().string() + "/");
    root.write("models/dipole.nec", kDipole);
    QImage captured, drawn;
    int afterActivation = -1;
    {
        Script script({
            // Ctrl+P as the window's key handler writes it: ActWin stays
            // the geometry window's, which the capture goes by.
            {"Ctrl+P in the geometry window", [] { return WaitsIn(114) && Shown(G::IfLoaded()); },
             [] { KeyQueue[0] = 480; }},
            {"captured",
             [] { return WaitsIn(114) && FrmCap::IfLoaded() && FrmCap::IfLoaded()->ImgCount() > 0; },
             [&] {
                 captured = FrmCap::IfLoaded()->Image(0);
                 drawn = G::IfLoaded()->Client()->grab().toImage();
                 G::IfLoaded()->activateWindow();
                 FrmCap::IfLoaded()->activateWindow();
             }},
            {"activated again", [] { return WaitsIn(114); },
             [&] {
                 afterActivation = FrmCap::IfLoaded()->ImgCount();
                 dialogs.msgAnswers.push_back(platform::AnsYes);
                 Send(27);
             }},
        });
        MainLoop((root / "models/dipole.nec").string());
        EXPECT_EQ(script.Pending(), "");
    }
    UnloadAllWindows();
    fs::current_path(oldDir);
    ASSERT_FALSE(captured.isNull());
    EXPECT_EQ(captured.size(), drawn.size());
    EXPECT_EQ(captured.convertToFormat(QImage::Format_RGB32), drawn.convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(afterActivation, 1) << "only the first activation captures";
}

}  // namespace
