// The geometry editor's picture for the 11,000-wire cylinder of the
// geometry window's benchmark: a full redraw (drawing list and painting
// into an offscreen 700 x 700 picture box) in wire mode and in source mode
// (every segment a line), and one drag movement over the stored picture
// (the persistent image restored and the moved wire drawn over it).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>

#include "editors/geometry/CadCore.h"
#include "model/Tables.h"
#include "platform/ui/PicBox.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"
#include "views/geometry/GeoDraw.h"

namespace {

constexpr int kPicture = 700;

// 55 rings of 100 wires and 100 columns of 55 wires, 3 segments each, over
// a perfect ground, as the geometry window's benchmark builds it.
void MakeCylinder() {
    ResetModelTables();
    ResetCells();
    WinCol = {};
    WinCol[2] = 0x800000;
    WinCol[14] = 0x008000;
    constexpr int kAround = 100, kHigh = 55;
    constexpr double kRadius = 5, kStep = 0.2, kPi = 3.14159265358979323846;
    const auto at = [&](int k, int h) {
        return VecXYZ{kRadius * std::cos(2 * kPi * k / kAround), kRadius * std::sin(2 * kPi * k / kAround),
                      1 + h * kStep};
    };
    int row = 0;
    const auto put = [&](const VecXYZ& a, const VecXYZ& b) {
        ++row;
        CadCore::SetEnd(a, row, 1);
        CadCore::SetEnd(b, row, 2);
        WireTab.Tag[row] = 1 + row % 5000;  // below the reserved tags from 9800 on, so every wire is drawn
        WireTab.Segs[row] = 3;
    };
    for (int h = 0; h < kHigh; ++h)
        for (int k = 0; k < kAround; ++k) put(at(k, h), at(k + 1, h));
    for (int k = 0; k < kAround; ++k)
        for (int h = 0; h < kHigh; ++h) put(at(k, h), at(k, h + 1));
    WirCnt = row;
    GndType = 1;
    ModSize = kRadius + kHigh * kStep;
    ZMin = 0;
    ZMax = 1 + kHigh * kStep;
    Tol = 1e-4;
}

struct Editor {
    CadCore core;
    platform::PicBox pic;
    CadList list;
    Editor(int objType) {
        MakeCylinder();
        core.ObjType = objType;
        core.Ends = false;  // as the editor starts with more than 500 wires
        core.ViewPlane = 0;
        core.InitView();
        core.ResizeSel();
        pic.resize(kPicture, kPicture);
        pic.Scale(-core.PicHalf, core.PicHalf, core.PicHalf, -core.PicHalf);
    }
    void Redraw() {
        core.Redraw(list);
        pic.SetAutoRedraw(true);
        pic.Cls();
        PaintItems(pic, list);
        benchmark::DoNotOptimize(pic.image().constBits());
    }
};

void FullRedraw(benchmark::State& state, int objType) {
    Editor e(objType);
    for (auto _ : state) {
        e.core.ViewPhi += 1;  // as a rotation with the mouse
        e.Redraw();
    }
    state.counters["items"] = static_cast<double>(e.list.size());
}

void BM_CadRedrawWires(benchmark::State& state) { FullRedraw(state, 1); }
void BM_CadRedrawSources(benchmark::State& state) { FullRedraw(state, 2); }

// One movement of a wire drag: the stored picture comes back and the moved
// wire is drawn over it.
void BM_CadDragMovement(benchmark::State& state) {
    Editor e(1);
    e.core.CurWire = 1;
    e.core.SetCon(1, 3);
    e.core.DragState = 2;
    e.Redraw();
    e.pic.SetAutoRedraw(false);
    const VecXYZ e1 = Vector::WirEnd(1, 1), e2 = Vector::WirEnd(1, 2);
    double step = 0;
    CadList preview;
    for (auto _ : state) {
        step += 0.01;
        CadCore::SetEnd(e1, 1, 1);
        CadCore::SetEnd(e2, 1, 2);
        preview.clear();
        e.core.MoveSel(VecXYZ{}, VecXYZ{0, step, 0}, false, false, &preview);
        e.pic.Refresh();
        PaintItems(e.pic, preview);
        benchmark::DoNotOptimize(e.pic.image().constBits());
    }
}

BENCHMARK(BM_CadRedrawWires)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CadRedrawSources)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CadDragMovement)->Unit(benchmark::kMillisecond);

}  // namespace
