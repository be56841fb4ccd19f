/*
 * Does the vector arithmetic and turns wire table rows into points. The wire accessors build on
 * each other: SegPnt scales WirDir, which subtracts the two ends that WirEnd fetches through
 * RowPoint. They read WireTab at each call, so a result does not follow later edits of the table.
 */
#include "shell/lib/Vector.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "model/Tables.h"

namespace Vector {

VecXYZ MakVec(double x, double y, double z) { return {x, y, z}; }

VecXYZ VecAdd(const VecXYZ& a, const VecXYZ& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

VecXYZ VecSub(const VecXYZ& a, const VecXYZ& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

VecXYZ VecScl(double s, const VecXYZ& a) { return {s * a.x, s * a.y, s * a.z}; }

double VecDot(const VecXYZ& a, const VecXYZ& b) { return a.y * b.y + a.x * b.x + a.z * b.z; }

double VecLen(const VecXYZ& a) { return Len3(a.x, a.y, a.z); }

double VecLen2(const VecXYZ& a) { return a.x * a.x + a.y * a.y + a.z * a.z; }

VecXYZ UnitCross(const VecXYZ& a, const VecXYZ& b) {
    const VecXYZ c{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    // Only an exactly zero length is caught; nearly parallel vectors still give a unit normal.
    const double len = VecLen(c);
    // Parallel vectors have no normal; a zero vector keeps NaN out of callers.
    if (len == 0) return {};
    return VecScl(1 / len, c);
}

bool PntEqu(const VecXYZ& a, const VecXYZ& b, double tol) {
    return std::abs(a.x - b.x) < tol && std::abs(a.y - b.y) < tol && std::abs(a.z - b.z) < tol;
}

double Hypot(double a, double b) { return std::hypot(a, b); }

double Len3(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

double ACos(double x) {
    // Rounding can push the cosine of two unit vectors just past 1, where std::acos would return
    // NaN.
    if (x >= 1) return 0;
    if (x <= -1) return std::numbers::pi;
    return std::acos(x);
}

namespace {

// Row of three parallel fields; the zero vector for a row outside them.
VecXYZ RowPoint(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z,
                int row) {
    const auto r = static_cast<size_t>(row);
    if (row < 0 || r >= x.size() || r >= y.size() || r >= z.size()) return {};
    return {x[r], y[r], z[r]};
}

}  // namespace

VecXYZ WirEnd(int row, int end) {
    const WireTable& w = WireTab;
    if (end == 1) return RowPoint(w.X1, w.Y1, w.Z1, row);
    if (end == 2) return RowPoint(w.X2, w.Y2, w.Z2, row);
    return {};
}

// Not normalised: its length is that of the wire.
VecXYZ WirDir(int row) { return VecSub(WirEnd(row, 2), WirEnd(row, 1)); }

VecXYZ SegPnt(int row, double s) {
    // Segs is indexed directly below, so its own size is checked here; RowPoint checks only the
    // coordinate columns.
    if (row < 0 || static_cast<size_t>(row) >= WireTab.Segs.size()) return {};
    const int segs = WireTab.Segs[row];
    if (segs <= 0) return {};
    // On a wire of 10 segments the centre of segment 3 has s = 2.5, a quarter of the way. An s
    // outside 0 to segs gives a point beyond the ends.
    return VecAdd(WirEnd(row, 1), VecScl(s / segs, WirDir(row)));
}

}  // namespace Vector
