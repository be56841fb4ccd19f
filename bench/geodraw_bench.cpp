// A full redraw of the geometry window's picture for a model of 11,000
// wires: the drawing list (legend, axes, ground, structure) computed from
// the view and painted into an offscreen picture box of the window's
// default client size, as every rotation with the mouse does it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cmath>

#include "model/Tables.h"
#include "platform/ui/PicBox.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"
#include "views/geometry/GeoDraw.h"

namespace {

constexpr int kWires = 11000;
constexpr int kPicture = 700;  // pixels: about the default client area

// A wire-grid cylinder of 11,000 wires of 3 segments each over a perfect
// ground: 55 rings of 100 wires round it and 100 columns of 55 wires up its
// side, so that every wire has its own direction on the screen.
void MakeModel() {
    ResetModelTables();
    ResetCells();
    WinCol = {};
    WinCol[0] = 0xFFFFFF;
    WinCol[2] = 0x800000;
    WinCol[14] = 0x008000;
    constexpr int kAround = 100, kHigh = 55;
    constexpr double kRadius = 5, kStep = 0.2, kPi = 3.14159265358979323846;
    auto at = [&](int k, int h) {
        return VecXYZ{kRadius * std::cos(2 * kPi * k / kAround), kRadius * std::sin(2 * kPi * k / kAround),
                      1 + h * kStep};
    };
    auto put = [](int row, const VecXYZ& a, const VecXYZ& b) {
        WireTab.X1[row] = a.x, WireTab.Y1[row] = a.y, WireTab.Z1[row] = a.z;
        WireTab.X2[row] = b.x, WireTab.Y2[row] = b.y, WireTab.Z2[row] = b.z;
        WireTab.Tag[row] = WireTab.Orig[row] = row;
        WireTab.Segs[row] = 3;
        WireTab.Con1[row] = WireTab.Con2[row] = -11001;
    };
    int row = 0;
    for (int h = 0; h < kHigh; ++h)
        for (int k = 0; k < kAround; ++k) put(++row, at(k, h), at(k + 1, h));
    for (int k = 0; k < kAround; ++k)
        for (int h = 0; h < kHigh; ++h) put(++row, at(k, h), at(k, h + 1));
    WirCnt = row;
    GndType = 1;
    ModSize = kRadius + kHigh * kStep;
    ZMin = 0;
    ZMax = 1 + kHigh * kStep;
}

void Redraw(benchmark::State& state, const GeoShow& show) {
    MakeModel();
    if (WirCnt != kWires) state.SkipWithError("model size");
    GeoView view;
    view.Reset();
    platform::PicBox pic;
    pic.resize(kPicture, kPicture);
    pic.SetAutoRedraw(true);
    // Each pass turns the view a little, as a mouse drag does, and builds
    // its list in the memory of the last one, as the window does.
    std::vector<GeoItem> kept;
    const auto redraw = [&] {
        view.RotateMouse(1, 2);
        view.UpdateTerms();
        kept.clear();
        GeoList list(view, std::move(kept));
        AddFrame(list, ChooseLegend(show));
        AddAxes(list);
        AddGround(list);
        AddStructure(list, show);
        PaintGeo(pic, view, list.Items(), GeoBackColour(show));
        benchmark::DoNotOptimize(pic.image().constBits());
        kept = std::move(list).Take();
    };
    // The first redraw lays out every label and mark once (the picture box
    // keeps them); the ones a rotation does come after it.
    const auto start = std::chrono::steady_clock::now();
    redraw();
    state.counters["first_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (auto _ : state) redraw();
    state.counters["wires"] = WirCnt;
}

// The plain structure, as the window shows it after a load.
void BM_GeoRedraw(benchmark::State& state) { Redraw(state, GeoShow{}); }

// With wire numbers and segment marks: a text and four circles per wire.
void BM_GeoRedrawMarked(benchmark::State& state) {
    GeoShow show;
    show.WireNumbers = true;
    show.Segments = true;
    Redraw(state, show);
}

// The two kinds of marks apart: wire numbers only, segment marks only.
void BM_GeoRedrawNumbers(benchmark::State& state) {
    GeoShow show;
    show.WireNumbers = true;
    Redraw(state, show);
}
void BM_GeoRedrawSegmentMarks(benchmark::State& state) {
    GeoShow show;
    show.Segments = true;
    Redraw(state, show);
}

// The drawing list alone, without painting.
void BM_GeoDrawList(benchmark::State& state) {
    MakeModel();
    GeoView view;
    view.Reset();
    const GeoShow show;
    for (auto _ : state) {
        view.RotateMouse(1, 2);
        view.UpdateTerms();
        GeoList list(view);
        AddStructure(list, show);
        benchmark::DoNotOptimize(list.Items().data());
    }
}

BENCHMARK(BM_GeoRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeoRedrawMarked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeoRedrawNumbers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeoRedrawSegmentMarks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeoDrawList)->Unit(benchmark::kMillisecond);

}  // namespace
