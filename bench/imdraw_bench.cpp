// One drawing pass of the line chart, as a cursor drag redraws it on every
// mouse move: the impedance chart (R, X, |Z| and phase, four curves with
// markers and spline smoothing, the cursor with its readouts) of a 100-step
// sweep, computed and painted into the window's two chart boxes offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"
#include "views/charts/Im.h"

namespace {

constexpr int kSteps = 100;

// A series resonance around 14.2 MHz swept from 13 to 15.475 MHz.
void MakeSweep() {
    ResetResults();
    ResetCells();
    MaxFreqSteps = kSteps;
    NrSteps = kSteps;
    SrcCnt = 1;
    for (int i = 1; i <= kSteps; ++i) {
        const double f = 13 + 0.025 * (i - 1);
        FreqTab.StepFreq[i] = f;
        FreqTab.ZRe(i, 1) = 60 + 5 * (f - 14.2);
        FreqTab.ZIm(i, 1) = 400 * (f / 14.2 - 14.2 / f);
    }
    FreqTab.FMin = FreqTab.StepFreq[1];
    FreqTab.FMax = FreqTab.StepFreq[kSteps];
    WinCol[18] = 0x0000FF;
    WinCol[19] = 0xFF0000;
    WinCol[20] = 0x00A000;
    WinCol[21] = 0xFF00FF;
    DeckView.TxtFile = " sweep.nec";
}

// The impedance chart with markers, smoothing and the cursor at the
// middle; the scales fixed by a first pass, as they are while dragging.
void Prepare() {
    MakeSweep();
    ChartReset = -1;
    Im& window = Im::Load();
    window.Move(0, 0, 7000, 7500);
    window.show();
    QApplication::processEvents();
    int once = -1;
    DisImp(once);
    ImState().ChartKind = kImpedanceChart;
    ImState().CursorStep = kSteps / 2;
    ChartSmooth = -1;
    DisImp(once);
}

// The whole pass of the window: chart geometry, drawing lists, painting,
// labels.
void BM_ImDrawPass(benchmark::State& state) {
    Prepare();
    int step = 0;
    for (auto _ : state) {
        ImState().CursorStep = 1 + (step++ % kSteps);  // the cursor moves, as under the mouse
        int once = -1;
        DisImp(once);
    }
    state.counters["steps"] = NrSteps;
}

// The drawing lists alone, without painting.
void BM_ImDrawList(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        const ImPicture picture = DrawImp(ImState());
        benchmark::DoNotOptimize(picture.Box[0].data());
    }
}

BENCHMARK(BM_ImDrawPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImDrawList)->Unit(benchmark::kMillisecond);

}  // namespace

// The window needs an application; offscreen unless the caller chose a
// platform.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Im::Unload();
    return 0;
}
