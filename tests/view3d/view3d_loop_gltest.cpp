// The 3D viewer's loop on a real OpenGL window: the command table driven
// through the loop (codes posted as the window's keys post them, a leaving
// code at the end), counting the scene builds, so that no camera command
// rebuilds; the one-shot calls of the other windows; the close box while
// the loop runs; and coarse pixel checks of the looks, with pictures in
// <build>/test-output/view3d_*.png for a person to look at.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <cmath>
#include <functional>

#include "../run/PatternListing.h"
#include "export/FrmCap.h"
#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/ui/FrmWir.h"
#include "platform/core/EventPump.h"
#include "platform/gl/GlDevice.h"
#include "run/ChkGen.h"
#include "shell/IniHooks.h"
#include "shell/M.h"
#include "shell/ProgramWindows.h"
#include "shell/lib/Colours.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/StartTables.h"
#include "support/DisplayDriver.h"
#include "support/Poll.h"
#include "support/Tools.h"
#include "view3d/Frm3D.h"
#include "view3d/Render3D.h"
#include "view3d/View3D.h"
#include "view3d/lib/BuildScene.h"
#include "view3d/lib/ViewCmd.h"
#include "view3d/lib/ViewState.h"

namespace {

using namespace patterntest;

constexpr int kCode = 120;

class View3DLoop : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TOOL("an X display (xvfb-run)", QGuiApplication::platformName() == QLatin1String("xcb"));
        REQUIRE_TOOL("OpenGL 2.1 on the X display", platform::gl::ProbeGl().ok);
        ResetMailbox();
    }
    void TearDown() override {
        Frm3D::Unload();
        FrmWir::Unload();
        platform::PumpEvents();
        FreshTables();
        ViewClockShift = 0;
        ResetMailbox();
    }

    // Loads a listing and shows the viewer on it, started as F9 starts it.
    Frm3D& Open(const std::string& listing) {
        EXPECT_EQ(LoadListing(m_root, listing), -1);
        // The materials of the settings file as shipped, and colour scheme 0.
        MatTab = {{{0, 0, 0.2f, 0, 0, 0, 0},
                   {0.6f, 0.6f, 0.6f, 0.4f, 0.8f, 0.2f, 10},
                   {0.35f, 0.5f, 0.25f, 0.5f, 0.7f, 0.1f, 5},
                   {0.8f, 0.8f, 0.85f, 0.4f, 0.8f, 0.6f, 40},
                   {1, 0, 0, 0.5f, 0.8f, 0.4f, 20},
                   {1, 0, 1, 0.5f, 0.8f, 0.4f, 20},
                   {0, 0.6f, 0, 0.5f, 0.8f, 0.4f, 20},
                   {0.2f, 0.5f, 1, 0.4f, 0.8f, 0.3f, 20},
                   {0.9f, 0.7f, 0.2f, 0.5f, 0.8f, 0.4f, 20}}};
        ReadColors(848);
        Frm3D& w = Frm3D::Load();
        w.ShowNormal();
        platform::PumpEvents();
        StartD3D();
        EXPECT_TRUE(D3DReady);
        return w;
    }

    // The picture as drawn last.
    static QImage Picture() {
        platform::PumpEvents();
        return Frm3D::IfLoaded()->View()->grabFramebuffer();
    }
    static void Save(const QImage& image, const std::string& name) {
        const QString folder = QStringLiteral(ZEMIO_BUILD_DIR "/test-output");
        QDir().mkpath(folder);
        EXPECT_TRUE(image.save(folder + "/view3d_" + QString::fromStdString(name) + ".png"));
    }

    testsupport::TempRoot m_root{true};
    platform::ScriptedDialogs m_dialogs;
};

// One command of the table: its code, how the state must look afterwards,
// and whether it rebuilt the scene.
struct Cmd {
    int code;
    std::function<void()> before;
    std::function<bool()> after;
    bool rebuilds;
};

// Actions that only let the loop run: the driver runs at most two actions a
// frame (one per event pump), so n of them span at least n / 2 frames.
void Wait(std::vector<std::function<void()>>& actions, int n) {
    for (int k = 0; k < n; ++k) actions.push_back([] {});
}

TEST_F(View3DLoop, CommandTableThroughTheLoop) {
    Frm3D& w = Open("dipole-fs");
    const float theta0 = 80, phi0 = 280;
    auto none = [] {};
    const std::vector<Cmd> table = {
        {37, none, [&] { return ViewRec.ViewPhi == phi0 - 5; }, false},
        {39, none, [&] { return ViewRec.ViewPhi == phi0; }, false},
        {38, [] { ViewRec.ViewTheta = 180; }, [] { return ViewRec.ViewTheta == -175; }, false},
        {40, [] { ViewRec.ViewTheta = -180; }, [] { return ViewRec.ViewTheta == 175; }, false},
        {433, [] { ViewRec.ViewDist = 5; }, [] { return std::abs(ViewRec.ViewDist - 4.8f) < 1e-5; }, false},
        {434, none, [] { return std::abs(ViewRec.ViewDist - 5) < 1e-5; }, false},
        {439, none, [] { return ViewRec.WorldMat[12] != 0 || ViewRec.WorldMat[13] != 0; }, false},
        {36, none,
         [&] { return ViewRec.ViewTheta == theta0 && ViewRec.ViewPhi == phi0 && ViewRec.ViewDist == 5; },
         true},
        {82, none, [&] { return w.CmbPat->currentIndex() == 1; }, true},  // R: "Pattern"
        {77, none, [&] { return w.CmbPat->currentIndex() == 2; }, true},  // M: "Multi-color"
        {283, none, [&] { return w.CmbFil->currentIndex() == 3; }, true},
        {36, none, [&] { return w.CmbPat->currentIndex() == 2; }, true},  // Home keeps the lists
        {33, none, [] { return std::abs(ViewRec.PatSize - 1.68) < 1e-9; }, true},
        {32, [] { CurSlice[2] = -1; }, [] { return CurSlice[2] == 0; }, true},
        {65, none, [&] { return !w.ChkAxis->isChecked(); }, true},
        {73, [] { OutLoaded = 0; }, [] { return Reload == 0; }, true},   // I in deck mode
        {79, [] { OutLoaded = -1; }, [] { return Reload == 0; }, true},  // O with the listing
        {837, [] { WirCnt = 3; }, [] { return IdentNr == 3; }, true},
        {839, none, [] { return IdentNr == 0; }, true},
        {1201, none, [] { return true; }, true},
        {90, none, [] { return true; }, true},  // Z (its rotation: IdleRotationAndDrags)
    };
    std::size_t i = 0;
    long builds = 0;
    std::vector<std::function<void()>> actions;
    auto check = [&](std::size_t k) {
        SCOPED_TRACE(table[k].code);
        EXPECT_TRUE(table[k].after());
        EXPECT_EQ(SceneBuilds > builds, table[k].rebuilds);
    };
    for (i = 0; i < table.size(); ++i)
        actions.push_back([&, i] {
            if (i > 0) check(i - 1);
            table[i].before();
            builds = SceneBuilds;
            KeyQueue[0] = table[i].code;
        });
    actions.push_back([&] { check(table.size() - 1); });
    const int left = testsupport::DriveDisplay(
        kCode,
        [] {
            int mode = 0;
            View3D(mode);
        },
        actions);
    EXPECT_EQ(left, 27);
    bool number = false;
    w.TxtFPS->text().toInt(&number);
    EXPECT_TRUE(number) << w.TxtFPS->text().toStdString();
    EXPECT_GT(w.TxtTri->text().trimmed().toInt(), 0);
}

// Z and, after 300 idle seconds (the clock moved on, not waited for), the
// idle time turn the view by 0.2 degrees a frame without a rebuild; any
// command stops it.
TEST_F(View3DLoop, IdleRotation) {
    Open("dipole-fs");
    float phi = 0;
    long builds = 0;
    std::vector<std::function<void()>> actions;
    auto mark = [&] {
        phi = ViewRec.ViewPhi;
        builds = SceneBuilds;
    };
    auto turned = [&] {
        EXPECT_GT(ViewRec.ViewPhi, phi + 0.3f);  // two frames or more
        EXPECT_NEAR(std::fmod(ViewRec.ViewPhi - phi + 1e-3, 0.2f), 0, 2e-3);
        EXPECT_EQ(SceneBuilds, builds);
        KeyQueue[0] = 36;  // any command stops it
    };
    actions.push_back([&] { KeyQueue[0] = 90; });
    actions.push_back(mark);
    Wait(actions, 8);
    actions.push_back(turned);
    actions.push_back([&] {
        mark();
        ViewClockShift += 301;
    });
    Wait(actions, 8);
    actions.push_back(turned);
    actions.push_back(mark);
    Wait(actions, 6);
    actions.push_back([&] { EXPECT_EQ(ViewRec.ViewPhi, phi); });
    const int left = testsupport::DriveDisplay(
        kCode,
        [] {
            int mode = 0;
            View3D(mode);
        },
        actions);
    EXPECT_EQ(left, 27);
}

// A left drag over the picture turns the view by half the pixels moved,
// without a rebuild; the picture's move reaches the window's filters twice,
// and the second pass must not cancel the first.
TEST_F(View3DLoop, LeftDragTurnsTheView) {
    Frm3D& w = Open("dipole-fs");
    float theta = 0, phi = 0;
    long builds = 0;
    std::vector<std::function<void()>> actions;
    Wait(actions, 2);
    actions.push_back([&] {
        theta = ViewRec.ViewTheta;
        phi = ViewRec.ViewPhi;
        builds = SceneBuilds;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 100), QPointF(100, 100), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.Pic3D, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(120, 90), QPointF(120, 90), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(w.Pic3D, &move);
    });
    Wait(actions, 3);
    actions.push_back([&] {
        EXPECT_NEAR(ViewRec.ViewPhi, phi + 10, 1e-3);
        EXPECT_NEAR(ViewRec.ViewTheta, theta + 5, 1e-3);
        EXPECT_EQ(SceneBuilds, builds);
        KeyQueue[0] = 27;
    });
    const int left = testsupport::DriveDisplay(
        kCode,
        [] {
            int mode = 0;
            View3D(mode);
        },
        actions);
    EXPECT_EQ(left, 27);
}

// The other windows' one-shot calls: the pattern window's redraw only for
// the looks that show the slice; the optimizer's step keeps the camera and
// picks the colour look of its sweep.
TEST_F(View3DLoop, OneShotCalls) {
    Frm3D& w = Open("dipole-fs");
    int mode = -1;
    View3D(mode);
    EXPECT_EQ(View3DReset, 0);
    w.CmbPat->setCurrentIndex(1);
    long builds = SceneBuilds;
    mode = 115;
    View3D(mode);
    EXPECT_EQ(SceneBuilds, builds);
    w.CmbPat->setCurrentIndex(3);
    View3D(mode);
    EXPECT_EQ(SceneBuilds, builds + 1);

    ViewRec.ViewTheta = 33;
    OptMode = 1;  // a sweeper run of cuts
    mode = 123;
    View3D(mode);
    EXPECT_EQ(w.CmbPat->currentIndex(), 5);
    EXPECT_EQ(ViewRec.ViewTheta, 33);
    OptMode = 0;
    View3D(mode);
    EXPECT_EQ(w.CmbPat->currentIndex(), 2);
    EXPECT_EQ(ViewRec.ViewTheta, 33);
    EXPECT_EQ(KeyQueue[0], 0);
}

// Closing the window by its close box while the loop runs ends the loop at
// its next turn with the geometry window's code, and nothing draws after.
TEST_F(View3DLoop, CloseBoxEndsTheLoop) {
    Open("dipole-fs");
    bool closed = false;
    const int left = testsupport::DriveDisplay(kCode,
                                               [] {
                                                   int mode = 0;
                                                   View3D(mode);
                                               },
                                               {[&] {
                                                   Frm3D::IfLoaded()->close();
                                                   closed = true;
                                               }});
    EXPECT_TRUE(closed);
    EXPECT_EQ(left, 114);
    EXPECT_FALSE(D3DReady);
    EXPECT_EQ(Frm3D::IfLoaded(), nullptr);
}

// Coarse pixels: the mesh covers the picture's centre in material 7's
// colour; "Transparent" lets the structure behind show through; only the
// colour looks draw a legend at the left edge.
TEST_F(View3DLoop, LooksOnThePicture) {
    Frm3D& w = Open("dipole-fs");
    w.ChkAxis->setChecked(false);
    w.CmbGeo->setCurrentIndex(0);  // no structure: the centre shows the mesh alone
    auto draw = [&](int look) {
        w.CmbPat->setCurrentIndex(look);
        int mode = -1;
        View3D(mode);
        return Picture();
    };
    const QImage pattern = draw(1);
    Save(pattern, "dipole_pattern");
    const QColor centre = pattern.pixelColor(pattern.width() / 2, pattern.height() / 2);
    const auto& m7 = MatTab[7];
    // Lit material 7: its hue dominates (the brightest channel is the
    // material's brightest).
    const int want = m7[2] >= m7[0] && m7[2] >= m7[1] ? 2 : (m7[1] >= m7[0] ? 1 : 0);
    const int got[3] = {centre.red(), centre.green(), centre.blue()};
    EXPECT_EQ(std::max_element(got, got + 3) - got, want);
    const QColor background = pattern.pixelColor(9, pattern.height() / 2);

    const QImage colours = draw(2);
    Save(colours, "dipole_multicolor");
    EXPECT_NE(colours.pixelColor(9, colours.height() / 2), background);  // the legend bar
    EXPECT_EQ(pattern.pixelColor(9, pattern.height() / 2), background);

    // The structure inside the mesh: hidden by the solid mesh, seen through
    // the transparent one.
    w.CmbGeo->setCurrentIndex(1);
    const QImage solid = draw(1);
    const QImage seeThrough = draw(3);
    Save(seeThrough, "dipole_transparent");
    long differ = 0;
    for (int y = 0; y < solid.height(); y += 2)
        for (int x = 0; x < solid.width(); x += 2)
            if (solid.pixel(x, y) != seeThrough.pixel(x, y)) ++differ;
    EXPECT_GT(differ, 100);
}

TEST_F(View3DLoop, NearFieldPlanePicture) {
    Frm3D& w = Open("nf-ne");
    int mode = -1;
    View3D(mode);
    w.CmbPat->setCurrentIndex(2);
    View3D(mode);
    const QImage image = Picture();
    Save(image, "nearfield_plane");
    EXPECT_FALSE(w.TxtPos->text().isEmpty());
    EXPECT_NE(image.pixelColor(9, image.height() / 2), image.pixelColor(image.width() - 5, 5));
}

// Ctrl+P in the viewer: the capture window takes the view's picture, and
// Save writes it as a bitmap file with the scene's pixels in it.
TEST_F(View3DLoop, CtrlPCapturesTheViewAndSavesItAsBitmap) {
    Frm3D& w = Open("dipole-fs");
    int once = -1;
    View3D(once);
    w.CmbPat->setCurrentIndex(1);  // the pattern's mesh around the structure
    InstallWindowLinks();
    const std::string saved = (m_root / "shot.bmp").string();
    QImage captured, view;
    testsupport::DriveDisplay(kCode,
                              [] {
                                  int mode = 0;
                                  View3D(mode);
                              },
                              {[] { KeyQueue[0] = 480; },
                               [&] {
                                   FrmCap* capture = FrmCap::IfLoaded();
                                   ASSERT_NE(capture, nullptr);
                                   // The first activation captures; without a window manager
                                   // it is asked for.
                                   capture->activateWindow();
                                   testsupport::PollUntil([&] { return capture->ImgCount() != 0; });
                                   ASSERT_EQ(capture->ImgCount(), 1);
                                   captured = capture->Image(0);
                                   view = w.View()->Picture();
                                   m_dialogs.msgAnswers.push_back(platform::AnsNo);  // not all pictures
                                   m_dialogs.fileAnswers.push_back(saved);
                                   capture->CmdCap(8);
                               }});
    FrmCap::Unload();
    FrmCap::SetFormSource({});
    SetMainWinHooks({});
    SetIniHooks({});
    ASSERT_FALSE(captured.isNull());
    EXPECT_EQ(captured.size(), view.size()) << "the view alone, without the controls beside it";
    QImage file(QString::fromStdString(saved), "BMP");
    ASSERT_FALSE(file.isNull()) << saved;
    EXPECT_EQ(file.convertToFormat(QImage::Format_RGB32), captured.convertToFormat(QImage::Format_RGB32));
    // The scene: the background and, over it, the pattern's mesh.
    const QRgb background = file.pixel(2, 2);
    long scene = 0;
    for (int y = 0; y < file.height(); ++y)
        for (int x = 0; x < file.width(); ++x) scene += file.pixel(x, y) != background;
    EXPECT_GT(scene, file.width() * file.height() / 20);
    Save(file, "capture");
}

}  // namespace
