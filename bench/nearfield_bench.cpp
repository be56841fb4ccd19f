// The near-field map's redraws on a 6,000-point plane (80 x 75 x 1 points)
// in the pattern window at its default size, offscreen: the full redraw of
// the colour map (frame, legend, axes, every cell, the row marker and the
// captions) and the redraw of the graph view that each mouse move over the
// picture causes (code 1100 in the graph view).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "platform/core/EventPump.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Colours.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/Units.h"
#include "views/pattern/NearCall.h"
#include "views/pattern/P.h"

namespace {

constexpr int kNx = 80, kNy = 75;

// A field falling off from a source at the grid's centre.
void MakePlane() {
    ResetModelTables();
    ResetCells();
    ResetResults();
    ResetSettings();
    NfCompText = {"", " x", " y", " z", " tot"};
    for (int k = 0; k < 64; ++k) ColRgb[static_cast<std::size_t>(k)] = k * 4 + 65536.0 * (255 - k * 4);
    ColMax = 63;
    PatKind = -1;
    GridCnt = {kNx, kNy, 1};
    PatAng = {0.1, 0.1, 0};
    PntCnt = kNx * kNy;
    NearFld.assign(PntCnt);
    for (int c = 1; c <= 4; ++c) NearFld.Ext(c, 3) = 1e9, NearFld.Ext(c, 4) = -1e9;
    for (int j = 1; j <= kNy; ++j)
        for (int i = 1; i <= kNx; ++i) {
            const int p = NfIndex(i, j, 1);
            const float x = static_cast<float>((i - 1) * 0.1), y = static_cast<float>((j - 1) * 0.1);
            NearFld.Pos(p, 1) = x;
            NearFld.Pos(p, 2) = y;
            NearFld.Pos(p, 3) = 2;
            const double r = std::hypot(x - 4.0, y - 3.7) + 0.2;
            for (int c = 1; c <= 4; ++c) {
                NearFld.Val(p, c) = static_cast<float>(c * 10 / (r * r));
                NearFld.Ext(c, 3) = std::min<double>(NearFld.Ext(c, 3), NearFld.Val(p, c));
                NearFld.Ext(c, 4) = std::max<double>(NearFld.Ext(c, 4), NearFld.Val(p, c));
            }
        }
    DeckView.txtCount = {std::to_string(kNx), std::to_string(kNy), "1"};
    ModelName = "bench";
    PatViewReset = -1;
}

P& Window() {
    P& p = P::Load();
    p.show();
    platform::PumpEvents();
    KeyQueue = {0, 0};
    return p;
}

void BM_NearMapFullRedraw(benchmark::State& state) {
    MakePlane();
    Window();
    NearCall call(-1);
    call.Enter();
    for (auto _ : state) {
        call.Layout();
        call.Data(true);
    }
    state.counters["cells"] = static_cast<double>(call.Cells().size());
    P::Unload();
}

void BM_NearGraphMouseMove(benchmark::State& state) {
    MakePlane();
    Window();
    NearCall call(0);
    call.Enter();
    call.Layout();
    call.Data(true);
    call.Handle(33);  // PgUp: the graph view
    for (auto _ : state) call.Handle(1100);
    P::Unload();
}

BENCHMARK(BM_NearMapFullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearGraphMouseMove)->Unit(benchmark::kMillisecond);

}  // namespace
