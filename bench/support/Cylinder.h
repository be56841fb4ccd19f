// The large model the drawing benchmarks share: a wire-grid cylinder of
// 11,000 wires of 3 segments each over a perfect ground, 55 rings of 100
// wires round it and 100 columns of 55 wires up its side, so that every
// wire has its own direction on the screen. Deck mode: the connections are
// not determined.
#pragma once
#include <cmath>

#include "model/Tables.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Vector.h"

namespace benchsupport {

constexpr int kCylinderWires = 11000;

inline void MakeCylinder() {
    ResetModelTables();
    ResetCells();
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
        WireTab.Rad[row] = 0.001;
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

}  // namespace benchsupport
