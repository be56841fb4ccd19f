// The pattern window's redraws on a 6,000-point far-field pattern (60 theta
// x 100 phi values) with everything on: the labels, the grid, five traces
// (five compared patterns), the lobe data of the shown one, the pointer and
// a 200-wire structure; the geometry window is not open. One benchmark is
// the full redraw of a call (the scale, then the drawing); the other the
// redraw that a mouse move causes with the pointer on (the pick, then the
// drawing), handled as the window's loop handles code 1100. Both paint into
// the window's picture at its default size, offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>

#include "model/Tables.h"
#include "model/ui/FrmWir.h"
#include "platform/core/EventPump.h"
#include "run/ChkGen.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "views/pattern/FarCall.h"
#include "views/pattern/P.h"

namespace {

constexpr int kTheta = 60, kPhi = 100, kWires = 200;
constexpr double kThetaStep = 3, kPhiStep = 3.6;

// Five patterns of a beam at theta 60, phi 0, each a little weaker, and a
// zig-zag structure 10 m wide.
void MakePattern() {
    ResetModelTables();
    ResetCells();
    ResetResults();
    ResetSettings();
    const int rings[6][2] = {{3, 25}, {3, 25}, {4, 20}, {5, 10}, {5, 10}, {10, 5}};
    for (int k = 1; k <= 6; ++k) RingTab[1][k] = rings[k - 1][0], RingTab[2][k] = rings[k - 1][1];
    PatColText[0] = {"", "Ver-gain", "Hor-gain", "Tot-gain", "E (theta)", "E (phi)"};
    GridCnt = {kTheta, kPhi, 0};
    PatAng = {kThetaStep, kPhiStep, 0};
    PatKind = 0;
    PntCnt = kTheta * kPhi;
    FarPat.assign(PntCap);
    const double rad = 3.14159265358979323846 / 180;
    for (int j = 1; j <= kPhi; ++j)
        for (int i = 1; i <= kTheta; ++i) {
            const int p = PatIndex(i, j);
            const double theta = (i - 1) * kThetaStep, phi = (j - 1) * kPhiStep;
            FarPat.Ang(p, 1) = theta;
            FarPat.Ang(p, 2) = phi;
            const double beam = std::cos((theta - 60) * rad) * (1 + std::cos(phi * rad)) / 2;
            for (int c = 1; c <= 5; ++c)
                FarPat.Val(p, c) = 10 * std::log10(std::max(1e-6, beam * beam)) + 8 - c;
        }
    for (int c = 1; c <= 5; ++c) FarPat.Ext(c, 1) = 60, FarPat.Ext(c, 2) = 0, FarPat.Ext(c, 3) = 8 - 1;
    WirCnt = kWires;
    for (int w = 1; w <= kWires; ++w) {
        WireTab.X1[w] = -5 + (w - 1) * 0.05, WireTab.Y1[w] = (w % 2) * 0.5, WireTab.Z1[w] = 10;
        WireTab.X2[w] = -5 + w * 0.05, WireTab.Y2[w] = ((w + 1) % 2) * 0.5, WireTab.Z2[w] = 10;
    }
    ModSize = 10;
    ModelName = "bench";
    CmpCount = 5;  // five traces
    CurPat = 1;
    PatViewReset = -1;
}

P& Window() {
    P& p = P::Load();
    p.show();
    platform::PumpEvents();
    KeyQueue = {0, 0};
    return p;
}

void BM_PatternFullRedraw(benchmark::State& state) {
    MakePattern();
    Window();
    int once = -1;
    DisFar(once);  // the reset for the new pattern
    P::State().ShowInfo = -1;
    P::State().ShowStruct = -1;
    CurSlice = {20, 1, -1};
    for (auto _ : state) {
        // The optimizer's entry: a call with the pointer on.
        FarCall call(123);
        call.Enter();
        call.Outer();
        call.Inner(false);
    }
    state.counters["items"] =
        static_cast<double>(P::IfLoaded()->Grid().items.size() + P::IfLoaded()->Curves().items.size());
    P::Unload();
}

void BM_PatternMouseMove(benchmark::State& state) {
    MakePattern();
    Window();
    P::State().ShowInfo = -1;
    P::State().ShowStruct = -1;
    FarCall call(0);
    call.Enter();
    call.Outer();
    call.Inner(false);
    call.Handle(74);  // J: the pointer on
    int k = 0;
    for (auto _ : state) {
        // Round the chart at two thirds of its radius, as a drag does.
        const double a = (k++ % 360) * 3.14159265358979323846 / 180;
        MousePt = {112 * std::cos(a), 112 * std::sin(a)};
        call.Handle(1100);
    }
    P::Unload();
}

BENCHMARK(BM_PatternFullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatternMouseMove)->Unit(benchmark::kMillisecond);

}  // namespace
