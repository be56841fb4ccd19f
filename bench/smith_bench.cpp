// The two passes of the Smith chart, painted into an offscreen picture box
// of about the window's default client size: the background (grid file read,
// grid, rulers and angle ring), drawn when the window opens, is resized or
// changes its labels; and the overlay of 100 points (locus, readouts,
// wavelength ring, SWR circle, line move), drawn again after every key.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>

#include "platform/ui/PicBox.h"
#include "shell/ChartPrims.h"
#include "views/charts/lib/SmithGrid.h"
#include "views/charts/lib/SmithOverlay.h"

namespace {

constexpr int kWidth = 1250, kHeight = 1000;  // pixels: the client area of 1.25 aspect

void Frame(platform::PicBox& pic) {
    pic.resize(kWidth, kHeight);
    pic.SetBackColor(0xFFFFFF);
    pic.Scale(kSmithLeft, kSmithTop, kSmithRight, kSmithBottom);
}

void BM_SmithBackground(benchmark::State& state) {
    platform::PicBox pic;
    Frame(pic);
    for (auto _ : state) {
        pic.SetAutoRedraw(true);
        pic.Cls();
        SmithGridData data;
        if (!ReadSmithGrid(SmithGridPath(ZEMIO_SOURCE_DIR "/apps/", false), data))
            state.SkipWithError("grid file");
        std::vector<ChartItem> items = SmithGridItems(data, 50);
        AngleRingItems(items);
        {
            platform::PicBox::Batch batch(pic);
            PaintChart(pic, items);
        }
        pic.SetAutoRedraw(false);
        benchmark::DoNotOptimize(pic.image().constBits());
        state.counters["items"] = static_cast<double>(items.size());
    }
}

void BM_SmithOverlay(benchmark::State& state) {
    platform::PicBox pic;
    Frame(pic);
    SmithPass pass;
    pass.points.push_back({14.2, 50, 0, 0});
    for (int i = 1; i <= 100; ++i)
        pass.points.push_back({13 + 0.025 * i, 40 + 30 * std::sin(i * 0.06), -60 + 1.2 * i, 100});
    pass.nrSteps = 100;
    pass.swr = 2;
    pass.moveSteps = 12;
    int key = 0;
    for (auto _ : state) {
        pass.cur = 1 + key++ % 100;  // Right, as the key does
        SmithReadout readout;
        const std::vector<ChartItem> items = SmithOverlayItems(pass, readout);
        pic.Refresh();
        {
            platform::PicBox::Batch batch(pic);
            PaintChart(pic, items);
        }
        benchmark::DoNotOptimize(pic.image().constBits());
    }
}

BENCHMARK(BM_SmithBackground)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmithOverlay)->Unit(benchmark::kMillisecond);

}  // namespace
