// What the viewer's window tests share: a temporary root with the program's
// exe/ files (gnd.bmp among them), a one-wire model typed into the tables,
// the viewer started as F9 starts it, and a scene built and drawn straight
// through the builders and the renderer, so the tests do not depend on the
// viewer's loop.
#pragma once
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <functional>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/gl/GlDevice.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Colours.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/WinPos.h"
#include "support/TestRoot.h"
#include "view3d/Frm3D.h"
#include "view3d/Render3D.h"
#include "view3d/View3D.h"
#include "view3d/lib/Axes.h"
#include "view3d/lib/Ctl3D.h"
#include "view3d/lib/Ends.h"
#include "view3d/lib/Prims.h"
#include "view3d/lib/Scene.h"
#include "view3d/lib/Struct.h"
#include "view3d/lib/ViewState.h"
#include "support/Tools.h"

namespace viewtest {

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMailbox();
        ResetWinPos();
        ResetSettings();
        ResetModelTables();
        RootDir = root.path().string() + "/";
        OutLoaded = 0;
        GndType = -1;
        MatTab[0] = {0, 0, 0.4f, 0, 0, 0, 0};      // dark blue background
        MatTab[2] = {1, 1, 1, 0.5f, 0.7f, 0, 5};   // the ground shows its texture
        MatTab[3] = {1, 0, 0, 0.5f, 0.8f, 0, 10};  // red structure
        for (int k = 0; k <= 127; ++k) ColTab[k] = {2 * k, 255 - 2 * k, 128};
        ColMax = 127;
        Ctl3D = Ctl3DRecord{};
    }
    void TearDown() override {
        Unload3DWindow();
        platform::PumpEvents();
    }
    // A vertical wire of 2 m at the origin, centre at height 0.
    static void OneWire(double radius = 0.05) {
        WirCnt = 1;
        WireTab.X1[1] = 0, WireTab.Y1[1] = 0, WireTab.Z1[1] = -1;
        WireTab.X2[1] = 0, WireTab.Y2[1] = 0, WireTab.Z2[1] = 1;
        WireTab.Rad[1] = radius, WireTab.Tag[1] = 1, WireTab.Segs[1] = 1, WireTab.Orig[1] = 1;
    }
    // F9's start: the window shown, the device started; false when the
    // display gives no OpenGL.
    Frm3D* Start() {
        Show3DWindow();
        platform::PumpEvents();
        StartD3D();
        Frm3D* w = Frm3D::IfLoaded();
        if (!testsupport::HaveTool("OpenGL 2.1 on the X display", D3DReady && w && w->View())) return nullptr;
        w->Pic3D->resize(400, 400);
        platform::PumpEvents();
        return w;
    }
    QImage Grab(Frm3D& w) {
        DevViewMat = MatLookAtLH({0, -5, 0}, {0, 0, 0}, {0, 0, -1});
        DevWorldMat = World();
        int fresh = 1;
        EXPECT_TRUE(RenderFrame(fresh));
        return w.View()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    }
    static Mat4 World() {
        const float d = 3.14159265f / 180;
        return MatMultiply(MatRotationZ((270 - 280) * d), MatRotationX((80 - 90) * d));
    }
    // Where a model point lands in a picture of w x h pixels.
    static QPoint Project(double x, double y, double z, int w, int h) {
        const Mat4 proj = MatPerspectiveFovLH(3.14159265f / 4, float(w) / h, 0.5f, 1000);
        const Mat4 all =
            MatMultiply(MatMultiply(World(), MatLookAtLH({0, -5, 0}, {0, 0, 0}, {0, 0, -1})), proj);
        const Vec3F p = TransformCoord(D3DVec(x, y, z), all);
        return {int(std::lround((p.x + 1) / 2 * w)), int(std::lround((1 - p.y) / 2 * h))};
    }
    static int Differing(const QImage& img, QRgb from) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) != (from & 0xFFFFFF);
        return n;
    }
    // A whole scene: materials, then the builders extra calls, then the commit.
    static void Scene(const std::function<void()>& builders) {
        ClearScene();
        FacetCnt = 8;
        StoreSceneMaterials();
        builders();
        SetMaterial(-1);
    }

    testsupport::TempRoot root{true};
    platform::ScriptedDialogs dialogs;
};

}  // namespace viewtest
