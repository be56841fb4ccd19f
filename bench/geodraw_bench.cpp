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
#include "support/Cylinder.h"
#include "views/geometry/GeoDraw.h"

namespace {

constexpr int kWires = benchsupport::kCylinderWires;
constexpr int kPicture = 700;  // pixels: about the default client area

// The shared cylinder (support/Cylinder.h) with the window's colours.
void MakeModel() {
    benchsupport::MakeCylinder();
    WinCol = {};
    WinCol[0] = 0xFFFFFF;
    WinCol[2] = 0x800000;
    WinCol[14] = 0x008000;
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
