// The 3D viewer on the 11,000-wire cylinder with a vertex budget of 400,000
// (so the wire ends pick quality 1): the scene build (ground, axes,
// structure, as a rebuild command does it) and one frame of that scene at
// 640 x 700 pixels. The frame needs OpenGL: run it under Xvfb with
// QT_QPA_PLATFORM=xcb (Mesa's software renderer draws it); elsewhere the
// frame benchmark is skipped.
#include <benchmark/benchmark.h>

#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/gl/GlDevice.h"
#include "shell/lib/Settings.h"
#include "support/Cylinder.h"
#include "view3d/Frm3D.h"
#include "view3d/Render3D.h"
#include "view3d/View3D.h"
#include "view3d/lib/Axes.h"
#include "view3d/lib/Ctl3D.h"
#include "view3d/lib/Ends.h"
#include "view3d/lib/Prims.h"
#include "view3d/lib/Scene.h"
#include "view3d/lib/Struct.h"

namespace {

constexpr long kBudget = 400000;

void Prepare() {
    benchsupport::MakeCylinder();
    MatTab[0] = {0, 0, 0.2f, 0, 0, 0, 0};
    for (int m = 1; m <= 7; ++m) MatTab[m] = {0.8f, 0.8f, 0.85f, 0.4f, 0.8f, 0.6f, 40};
    Ctl3D = Ctl3DRecord{};
    Ctl3D.ScrRad.Min = -1;
    WireEnds(EndClass);
}

// One rebuild: materials, ground, axes and structure, then the final commit.
void BuildScene() {
    const double scale = 2.0 / 20;
    ClearScene();
    FacetCnt = 8;
    StoreSceneMaterials();
    BuildGround(30);
    BuildAxis(1.0f, 0.008f);
    BuildStruct(scale, 0.2, EndClass);
    SetMaterial(-1);
}

void BM_View3DBuild(benchmark::State& state) {
    platform::ScriptedDialogs quiet;
    InitSceneBuffers(kBudget, true);
    Prepare();
    if (Ctl3D.ScrQA.Value != 1) state.SkipWithError("quality level is not 1");
    for (auto _ : state) {
        BuildScene();
        benchmark::DoNotOptimize(g_Vbuf.data());
    }
    state.counters["triangles"] = SceneTriangles();
    state.counters["batches"] = BatchCnt - 1;
}

void BM_View3DFrame(benchmark::State& state) {
    platform::ScriptedDialogs quiet;
    IniCaps.Vertices = kBudget;
    Show3DWindow();
    platform::PumpEvents();
    StartD3D();
    Frm3D* w = Frm3D::IfLoaded();
    if (!D3DReady || !w || !w->View()) {
        state.SkipWithError("no OpenGL on this display");
        Unload3DWindow();
        return;
    }
    w->Pic3D->resize(640, 700);
    platform::PumpEvents();
    Prepare();
    BuildScene();
    DevViewMat = MatLookAtLH({0, -5, 0}, {0, 0, 0}, {0, 0, -1});
    DevWorldMat = MatMultiply(MatRotationZ(-10 * 3.14159265f / 180), MatRotationX(-10 * 3.14159265f / 180));
    platform::gl::GlView& view = *w->View();
    int fresh = 1;
    RenderFrame(fresh);
    // The first frame uploads the scene; the timed ones only draw it.
    view.DrawNow();
    for (auto _ : state) view.DrawNow();
    state.counters["triangles"] = SceneTriangles();
    Unload3DWindow();
}

BENCHMARK(BM_View3DBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_View3DFrame)->Unit(benchmark::kMillisecond);

}  // namespace
