/*
 * Maps the loaded near-field grid onto flat planes and back. PlaneOf builds a plane's frame from
 * the shared counts in GridCnt and the positions in NearFld, and PlanePoint turns a column and row
 * of that frame into a point number. A NearPlane is a snapshot, so it must be built again once
 * another grid is loaded.
 */
#include "views/pattern/lib/NearField.h"

#include <algorithm>
#include <cmath>

#include "model/Tables.h"
#include "shell/lib/Format.h"
#include "shell/lib/Units.h"

int NfNormalAxis(const std::array<int, 3>& counts) {
    int axis = 1;
    int least = 999999;
    // The strict comparison keeps the first axis on a tie: counts 21, 1, 1 give 2.
    for (int k = 0; k < 3; ++k)
        if (counts[k] < least) {
            least = counts[k];
            axis = k + 1;
        }
    return axis;
}

namespace {

int GridPoints() {
    // Widened before multiplying, because the product of the counts can exceed int before the cap
    // applies.
    const long long n = static_cast<long long>(GridCnt[0]) * GridCnt[1] * GridCnt[2];
    return static_cast<int>(std::min<long long>(n, NearFld.points()));
}

}  // namespace

double NfCoord(int p, int axis) { return FromMtr(SngDecimal(NearFld.Pos(p, axis + 1))); }

double NfStep(int axis) {
    if (axis < 0 || axis > 2 || GridCnt[axis] < 2) return 0;
    std::array<int, 3> second{1, 1, 1};
    second[static_cast<std::size_t>(axis)] = 2;
    const int p = NfIndex(second[0], second[1], second[2]);
    // Without a second point among those read there is no distance to measure, so the step counts
    // as 0.
    if (p > std::min(PntCnt, NearFld.points())) return 0;
    return std::abs(NfCoord(p, axis) - NfCoord(1, axis));
}

std::string NfCoordText(double x, double step, int width) {
    return CoordText(x, step, width, FromMtr(kCoordHalfPlace));
}

NearPlane PlaneOf(int normal) {
    static const int axes[3][2] = {{1, 2}, {0, 2}, {0, 1}};
    NearPlane n;
    n.normal = std::clamp(normal, 1, 3);
    n.a1 = axes[n.normal - 1][0];
    n.a2 = axes[n.normal - 1][1];
    n.cols = std::max(1, GridCnt[n.a1]);
    n.rows = std::max(1, GridCnt[n.a2]);
    const int last = std::max(1, GridPoints());
    n.min1 = NfCoord(1, n.a1);
    n.max1 = NfCoord(last, n.a1);
    n.min2 = NfCoord(1, n.a2);
    n.max2 = NfCoord(last, n.a2);
    n.span = std::max(n.max1 - n.min1, n.max2 - n.min2);
    if (n.span == 0) {
        // A line along the normal axis: the frame takes its range for both
        // in-plane axes; the cells stay those of the grid.
        const int a = n.normal - 1;
        n.min1 = n.min2 = NfCoord(1, a);
        n.max1 = n.max2 = NfCoord(last, a);
        n.span = n.max1 - n.min1;
    }
    // Centres the shorter side in the square: ranges 0 to 4 and 0 to 2 give span 4, x0 0 and y0
    // -1.
    n.x0 = (n.min1 + n.max1 - n.span) / 2;
    n.y0 = (n.min2 + n.max2 - n.span) / 2;
    return n;
}

int PlanePoint(const NearPlane& plane, const std::array<int, 3>& pos, int i, int j) {
    std::array<int, 3> at = pos;
    at[static_cast<std::size_t>(plane.a1)] = i;
    at[static_cast<std::size_t>(plane.a2)] = j;
    const int p = NfIndex(at[0], at[1], at[2]);
    return p >= 1 && p <= PntCnt && p <= NearFld.points() ? p : 0;
}
