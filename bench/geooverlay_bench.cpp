// Redraws of the geometry window with what a run adds: an 11,000-segment
// model in segment mode with its currents shown as bars (magnitude and
// phase) and colours, under a 6,000-point far-field mesh of both families
// in gain colours; the structure under 6,000 near-field dots; and the
// re-marking of the pattern window's slice on the kept picture.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>

#include "model/CurRange.h"
#include "model/DeckView.h"
#include "model/Tables.h"
#include "platform/ui/PicBox.h"
#include "run/ChkGen.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Colours.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "views/geometry/GeoDraw.h"
#include "views/geometry/GeoField.h"
#include "views/geometry/GeoOverlay.h"

namespace {

constexpr int kSegments = 11000;
constexpr int kPicture = 700;  // pixels: about the default client area
constexpr double kPi = 3.14159265358979323846;

// 100 parallel wires of 110 segments each (a curtain 20 m wide and 11 m
// long), one row per segment, with a current that swells along each wire.
void MakeSegments() {
    ResetModelTables();
    ResetCells();
    ResetResults();
    OutLoaded = -1;
    WinCol = {};
    WinCol[0] = 0xFFFFFF;
    WinCol[2] = 0x800000;
    WinCol[10] = 0x0000FF;
    WinCol[11] = 0xFF0000;
    WinCol[14] = 0x008000;
    for (int i = 0; i < 128; ++i) ColRgb[i] = i * 0x020100;
    ColMax = 127;
    constexpr int kWires = 100, kPerWire = 110;
    int row = 0;
    for (int w = 0; w < kWires; ++w)
        for (int s = 0; s < kPerWire; ++s) {
            ++row;
            WireTab.X1[row] = 0.1 * s, WireTab.X2[row] = 0.1 * (s + 1);
            WireTab.Y1[row] = WireTab.Y2[row] = 0.2 * w;
            WireTab.Z1[row] = WireTab.Z2[row] = 10;
            WireTab.Tag[row] = WireTab.Orig[row] = w + 1;
            WireTab.Segs[row] = 1;
            WireTab.CurMag[row] = 0.01 + std::sin(kPi * (s + 0.5) / kPerWire);
            WireTab.CurPha[row] = 3.0 * s - 90;
        }
    WirCnt = row;
    CurMin = 0.01;
    CurMax = 1.01;
    PhaMin = -90;
    PhaMax = 240;
    GndType = 1;
    ModSize = 11;
    ZMin = 0;
    ZMax = 10;
}

// Theta 0..177 by 3 (60 values) and phi 0..356.4 by 3.6 (100 values).
void MakeFarField() {
    PatKind = 0;
    PatShape = 0;
    GridCnt = {60, 100, 0};
    PntCnt = 6000;
    FarPat.assign(PntCnt);
    for (int j = 1; j <= 100; ++j)
        for (int i = 1; i <= 60; ++i) {
            const int p = PatIndex(i, j);
            const double theta = 3.0 * (i - 1), phi = 3.6 * (j - 1);
            FarPat.Ang(p, 1) = theta, FarPat.Ang(p, 2) = phi;
            FarPat.Val(p, 3) = 10 * std::sin(theta * kPi / 180) * std::abs(std::cos(phi * kPi / 180)) - 5;
        }
    DeckView.txtStart = {"0", "0", ""};
    DeckView.txtStop = {"177", "356.4", ""};
    CurPat = 3;
    ScaleK = 0.89;
}

// A box of 20 x 15 x 20 points round the curtain.
void MakeNearField() {
    PatKind = -1;
    GridCnt = {20, 15, 20};
    PntCnt = 6000;
    NearFld.assign(PntCnt);
    for (int k = 1; k <= 20; ++k)
        for (int j = 1; j <= 15; ++j)
            for (int i = 1; i <= 20; ++i) {
                const int p = NfIndex(i, j, k);
                NearFld.Pos(p, 1) = -2 + 0.8f * i, NearFld.Pos(p, 2) = -2 + 1.6f * j,
                               NearFld.Pos(p, 3) = 0.8f * k;
                NearFld.Val(p, 4) = float(p % 97);
            }
    NearFld.Ext(4, 3) = 0;
    NearFld.Ext(4, 4) = 96;
    CurPat = 4;
}

struct Scene {
    GeoView view;
    platform::PicBox pic;
    GeoShow show;
    int lineStep = 1;
    Scene() {
        view.Reset();
        pic.resize(kPicture, kPicture);
        pic.SetAutoRedraw(true);
        show.MarkUnit = 2;
        show.CurScale = 1;
    }
    // Everything the window draws on a full redraw, in its order.
    void Redraw(bool far) {
        GeoList list(view);
        Build(list, far);
        PaintGeo(pic, view, list.Items(), GeoBackColour(show));
    }
    void Build(GeoList& list, bool far) {
        view.RotateMouse(1, 2);
        view.UpdateTerms();
        AddFrame(list, ChooseLegend(show));
        AddAxes(list);
        AddGround(list);
        if (far) {
            GeoFarPat(list, FarArgs(true), lineStep);
        } else {
            NearDotArgs args;
            args.ViewThe = view.ViewThe, args.ViewPhi = view.ViewPhi;
            args.Scale = view.PixPerMtr;
            benchmark::DoNotOptimize(GeoNearPnt(list, args));
        }
        AddFeeds(list, show);
        AddStructure(list, show);
    }
    // The segments with bars (magnitude and phase) and magnitude colours
    // under the far-field mesh in gain colours.
    void CurrentsAndMesh() {
        MakeSegments();
        MakeFarField();
        show.CurMode = 3;
        show.MagColour = true;
        show.Pattern = true;
        show.FarColour = 1;
        view.Reset();
    }
    FarMeshArgs FarArgs(bool full) const {
        FarMeshArgs args;
        args.Low = -25, args.High = 5, args.Radius = 117.6;
        args.ViewThe = view.ViewThe, args.ViewPhi = view.ViewPhi;
        args.Scale = view.PixPerMtr;
        args.GridMode = 3;
        args.FullDraw = full;
        args.FarColour = 1;
        return args;
    }
};

void BM_GeoCurrentsAndMesh(benchmark::State& state) {
    Scene scene;
    scene.CurrentsAndMesh();
    for (auto _ : state) {
        scene.Redraw(true);
        benchmark::DoNotOptimize(scene.pic.image().constBits());
    }
    state.counters["segments"] = kSegments;
}

// The same drawing list alone, without painting.
void BM_GeoCurrentsAndMeshList(benchmark::State& state) {
    Scene scene;
    scene.CurrentsAndMesh();
    for (auto _ : state) {
        GeoList list(scene.view);
        scene.Build(list, true);
        benchmark::DoNotOptimize(list.Items().data());
        state.counters["items"] = double(list.Items().size());
    }
}

void BM_GeoNearDots(benchmark::State& state) {
    MakeSegments();
    MakeNearField();
    Scene scene;
    scene.show.Pattern = true;
    for (auto _ : state) {
        scene.Redraw(false);
        benchmark::DoNotOptimize(scene.pic.image().constBits());
    }
}

// The pattern window moves the slice: the old ring and meridian turn grey,
// the new ones are marked, painted over the picture as it stands.
void BM_GeoSliceRemark(benchmark::State& state) {
    MakeSegments();
    MakeFarField();
    Scene scene;
    scene.show.Pattern = true;
    CurSlice = {-10, 20, -1};
    scene.Redraw(true);
    int n = 0;
    for (auto _ : state) {
        CurSlice = {-(10 + n % 40), 20 + n % 50, -1};
        ++n;
        GeoList marks(scene.view);
        GeoFarPat(marks, scene.FarArgs(false), scene.lineStep);
        PaintItems(scene.pic, marks.Items());
        benchmark::DoNotOptimize(scene.pic.image().constBits());
    }
}

BENCHMARK(BM_GeoCurrentsAndMesh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeoCurrentsAndMeshList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeoNearDots)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeoSliceRemark)->Unit(benchmark::kMillisecond);

}  // namespace
