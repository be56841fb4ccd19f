// The program without the 3D view, driven through its real main loop: F9
// answers with its notice and hands over to the geometry window, the
// geometry window's Shift+G writes the scene and, after a run, Shift+R the
// pattern's whether the window's far-field overlay shows or not, the other
// callers of the 3D view draw nothing, and the 3D view's stored place is
// left alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <filesystem>

#include "PovRender.h"
#include "platform/core/Dialogs.h"
#include "shell/LoopScript.h"
#include "shell/MainLoop.h"
#include "support/TestRoot.h"
#include "support/Tools.h"

namespace fs = std::filesystem;
using namespace looptest;

namespace {

const char* const kNo3D = "Sorry, real-time 3D view not available,\nPlease, use ZemioX extended version.";
const char* const kExitQuestion = "Do you want to exit Zemio ?";
const char* const kPlace120 = "FK09=1200,1500,4500,4995";

class ZemioLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldDir = fs::current_path();
        FreshStart(root.path().string() + "/");
        fs::create_directories(root / "pov");
        fs::copy_file(fs::path(ZEMIO_SOURCE_DIR) / "examples/yagi.nec", root / "yagi.nec");
        std::string ini = root.read("exe/Zemio.ini");
        ini.replace(ini.find("FK09=0,0,0,0"), 12, kPlace120);
        root.write("exe/Zemio.ini", ini);
    }
    void TearDown() override {
        UnloadAllWindows();
        fs::current_path(m_oldDir);
    }

    // Visible top-level windows titled as the 3D placeholder is.
    static int PlaceholdersShown() {
        int n = 0;
        for (const QWidget* w : QApplication::topLevelWidgets())
            n += w->isVisible() && w->windowTitle() == QStringLiteral("Form1");
        return n;
    }
    bool Said(int times, const std::string& text) const {
        const auto said = dialogs.messages();
        return std::count(said.begin(), said.end(), text) == times;
    }

    testsupport::TempRoot root{true};
    platform::ScriptedDialogs dialogs;
    fs::path m_oldDir;
};

TEST_F(ZemioLoopTest, F9TwiceShiftGAndExit) {
    const std::string generated = "Povray export file : 'pov/yagi.pov' generated.";
    Script run({
        {"geometry", [] { return WaitsIn(114) && Shown(G::IfLoaded()); }, Post(120)},
        {"notice, then geometry", [&] { return WaitsIn(114) && Said(1, kNo3D); }, Post(120)},
        // Shift+G typed in the geometry window: its key handler writes slot 0.
        {"notice again, then geometry", [&] { return WaitsIn(114) && Said(2, kNo3D); },
         [] { KeyQueue[0] = 271; }},
        {"Shift+G, then exit", [&] { return WaitsIn(114) && Said(1, generated); },
         [&] {
             // The other callers of the 3D view draw nothing.
             for (int mode : {-1, 115, 123}) View3D(mode);
             EXPECT_EQ(PlaceholdersShown(), 0);
             // It keeps its own size, not the stored place of slot 120.
             for (const QWidget* w : QApplication::topLevelWidgets())
                 if (w->windowTitle() == QStringLiteral("Form1")) {
                     EXPECT_EQ(w->width(), 1560 / 15);
                     EXPECT_EQ(w->height(), 1485 / 15);
                 }
             dialogs.msgAnswers.push_back(platform::AnsYes);
             Send(27);
         }},
    });
    MainLoop((root / "yagi.nec").string());
    EXPECT_EQ(run.Pending(), "");
    EXPECT_FALSE(run.Stuck());
    EXPECT_EQ(dialogs.messages(), (std::vector<std::string>{kNo3D, kNo3D, generated, kExitQuestion}));
    // The camera aims at the view's centre, the yagi's mid-height (6 m),
    // in the structure's scale (10 units a metre at the 10 m axis length).
    EXPECT_NE(root.read("pov/yagi.pov").find("look_at < 0.0,60.0+height,0.0 >"), std::string::npos);
    EXPECT_NE(root.read("exe/Zemio.ini").find(kPlace120), std::string::npos) << "the 3D view's place changed";
}

// The overlay's colour range is the pattern's, not only the drawn
// overlay's: Shift+R writes the same mesh with the overlay off and on.
TEST_F(ZemioLoopTest, ShiftRWritesThePatternWithTheOverlayOffAndOn) {
    REQUIRE_TOOL("nec2c", "povray");
    // The built engine adapter beside its script, so that F7 runs nec2c.
    fs::copy_file(fs::path(ZEMIO_ROOT_DIR) / "exe/ZemioNec", root / "exe/ZemioNec");
    const std::string generated = "Povray export file : 'pov/yagi.pov' generated.";
    const auto overlay = [] { return G::IfLoaded()->pattern->isChecked(); };
    std::vector<std::string> scenes;  // written with the overlay off, then on
    const auto keep = [&] {
        const povtest::Render r = povtest::PovRay(root / "pov", "yagi");
        EXPECT_TRUE(povtest::ReadClean(r)) << r.log;
        scenes.push_back(root.read("pov/yagi.pov"));
        fs::remove(root / "pov/yagi.pov");
    };
    Script run({
        {"geometry, F7", [] { return WaitsIn(114) && Shown(G::IfLoaded()); }, Post(118)},
        {"Generate", [] { return Shown(Gen::IfLoaded()); },
         [] {
             ActWin = kLoopWaits;
             Gen::Load().CmdGen->click();
         }},
        // Keys typed in the geometry window: its key handler writes slot 0.
        {"the run's pattern, the overlay off: Shift+R",
         [&] { return WaitsIn(114) && OutLoaded != 0 && PntCnt > 0 && !overlay(); },
         [] { KeyQueue[0] = 282; }},
        {"R: the overlay on", [&] { return WaitsIn(114) && Said(1, generated); },
         [&] {
             keep();
             KeyQueue[0] = 82;
         }},
        {"Shift+R", [&] { return WaitsIn(114) && overlay(); }, [] { KeyQueue[0] = 282; }},
        {"exit", [&] { return WaitsIn(114) && Said(2, generated); },
         [&] {
             keep();
             dialogs.msgAnswers.push_back(platform::AnsYes);
             Send(27);
         }},
    });
    MainLoop((root / "yagi.nec").string());
    EXPECT_EQ(run.Pending(), "");
    EXPECT_FALSE(run.Stuck());
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_NE(scenes[0].find("mesh {"), std::string::npos);
    EXPECT_EQ(scenes[0], scenes[1]) << "the overlay changes nothing in the scene";
}

}  // namespace
