// The 3D view with the 1-degree full-sphere pattern of a dipole (181 x 361
// = 65,341 points, the pattern of bench/pattern_bench.cpp at one frequency)
// in "Multi-color": one scene rebuild (structure, axes and the mesh into
// the scene buffers, the vertex budget MXVBUF raised to hold it), and one
// frame of that scene drawn by the OpenGL view. The frame needs an X
// display with OpenGL (run it under xvfb-run with Mesa's software
// renderer); without one it is skipped. docs/BENCHMARKS.md records the
// figures.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>

#include "BenchSupport.h"
#include "model/Tables.h"
#include "platform/core/EventPump.h"
#include "platform/gl/GlDevice.h"
#include "run/ReadOut.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "view3d/Frm3D.h"
#include "view3d/Render3D.h"
#include "view3d/View3D.h"
#include "view3d/lib/BuildScene.h"
#include "view3d/lib/Ctl3D.h"
#include "view3d/lib/Ends.h"
#include "view3d/lib/Scene.h"
#include "view3d/lib/ViewCmd.h"

namespace {

const char* kDeck =
    "CM Dipole with a 1-degree full-sphere pattern\r\n"
    "CE\r\n"
    "GW 1 21 0 -5.2 0 0 5.2 0 .001\r\n"
    "GE 0\r\n"
    "FR 0 1 0 0 14.2 0\r\n"
    "EX 0 1 11 0 1 0\r\n"
    "RP 0 181 361 1000 0 0 1 1\r\n"
    "EN\r\n";

constexpr int kPoints = 181 * 361;
// MXVBUF: the mesh with its seam rows, the structure and the axes; its
// indices (3 x MXVBUF) bound it: six a mesh cell.
constexpr long kBudget = 140000;

// The listing read once, materials and colours as shipped.
bool Loaded() {
    static const bool loaded = [] {
        static const benchsupport::ListingRoot root({{"sphere", kDeck}});
        root.Open("sphere");
        PntCap = kPoints;
        if (ReadOut(0) != -1 || PntCnt != kPoints) return false;
        MatTab[7] = {0.2f, 0.5f, 1, 0.4f, 0.8f, 0.3f, 20};
        MatTab[3] = {0.8f, 0.8f, 0.85f, 0.4f, 0.8f, 0.6f, 40};
        MatTab[1] = {0.6f, 0.6f, 0.6f, 0.4f, 0.8f, 0.2f, 10};
        return true;
    }();
    return loaded;
}

void MultiColour() {
    Ctl3D.CmbGeo.Index = 1;
    Ctl3D.CmbPat.Index = 2;
    Ctl3D.CmbFil.Index = 0;
    ViewReset();
}

void BM_RebuildFullSphere(benchmark::State& state) {
    if (!Loaded()) return state.SkipWithError("the listing was not read");
    InitSceneBuffers(kBudget, false);
    MultiColour();
    WireEnds(EndClass);
    for (auto _ : state) BuildScene(SceneScale(), ViewRec.PatSize, ViewRec.CurHeight, EndClass);
    state.counters["vertices"] = static_cast<double>(VtxOff);
    state.counters["batches"] = static_cast<double>(BatchCnt - 1);
    if (VtxOff < kPoints) state.SkipWithError("the mesh did not fit the budget");
}

// One frame: the scene drawn again (not rebuilt) by the view at once.
// Argument: the pattern look, 2 "Multi-color", or 0 (no pattern) for the
// cost of a frame without it.
void BM_FrameFullSphere(benchmark::State& state) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !platform::gl::ProbeGl().ok)
        return state.SkipWithError("needs an X display with OpenGL");
    if (!Loaded()) return state.SkipWithError("the listing was not read");
    IniCaps.Vertices = kBudget;
    Frm3D& w = Frm3D::Load();
    w.ShowNormal();
    platform::PumpEvents();
    StartD3D();
    if (!D3DReady) return state.SkipWithError("the view did not start");
    int mode = -1;
    View3D(mode);  // fills the lists for the model
    w.CmbPat->setCurrentIndex(static_cast<int>(state.range(0)));
    View3D(mode);  // builds the scene and uploads it with its first frame
    int fresh = 0;
    for (auto _ : state) {
        RenderFrame(fresh);
        w.View()->DrawNow();
    }
    state.counters["triangles"] = static_cast<double>(SceneTriangles());
    Frm3D::Unload();
}

}  // namespace

BENCHMARK(BM_RebuildFullSphere)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameFullSphere)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);
