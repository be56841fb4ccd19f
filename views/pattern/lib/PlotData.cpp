/*
 * Turns the loaded near-field and far-field tables into tab-separated text lines for gnuplot and
 * saves them. NearPlotLines and FarPlotLines only build the lines, taking the grid size from the
 * shared GridCnt; WritePlotFile then stores the list it is given. Grid positions without a point
 * that was read are left out rather than written as zero, so a list can be shorter than the counts
 * suggest.
 */
#include "views/pattern/lib/PlotData.h"

#include <algorithm>
#include <cmath>

#include "model/Tables.h"
#include "platform/core/FileNumbers.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/Units.h"

std::vector<std::string> NearPlotLines(int code, const NearPlane& plane, const std::array<int, 3>& pos,
                                       int comp, double ceiling, double div) {
    std::vector<std::string> lines;
    const int row = pos[static_cast<std::size_t>(plane.a2)];
    for (int j = 1; j <= plane.rows; ++j) {
        // Only the row entry of pos selects here; its column entry has no effect, since PlanePoint
        // overwrites it with i.
        if (code == 1 && j != row) continue;
        for (int i = 1; i <= plane.cols; ++i) {
            const int p = PlanePoint(plane, pos, i, j);
            if (p == 0) continue;
            std::string line = NfCoordText(NfCoord(p, plane.a1), NfStep(plane.a1), 5) + "\t" +
                               NfCoordText(NfCoord(p, plane.a2), NfStep(plane.a2), 5);
            for (int k = 1; k <= 4; ++k)
                if (code == 1 || k == comp)
                    line += "\t" + FmtDbl(std::min(ceiling, static_cast<double>(NearFld.Val(p, k))) / div);
            lines.push_back(std::move(line));
        }
        // gnuplot takes an empty line as the end of one scan of a surface, which keeps
        // neighbouring rows apart.
        if (code == 2) lines.emplace_back();
    }
    return lines;
}

bool WritePlotFile(const std::vector<std::string>& lines) { return SaveLines(kPlotFile, lines, kExportMode); }

namespace {

// The phi indices in the order of the export: 1..nph, or with compass
// angles starting after the index of the smallest azimuth.
std::vector<int> PhiOrder(int nph) {
    std::vector<int> order;
    int k0 = 0;
    if (AngStyle != 0) {
        double least = 360;
        for (int j = 1; j <= nph; ++j) {
            const int p = PatIndex(1, j);
            if (p < 1 || p > PntCnt) continue;
            const double a = CvtPhi(FarPat.Ang(p, 2));
            if (a < least) {
                least = a;
                k0 = j;
            }
        }
    }
    // Rotates the indices so that k0 comes last: nph 4 and k0 2 give 3, 4, 1, 2. With k0 still 0
    // the order is unchanged.
    for (int j = 1; j <= nph; ++j) order.push_back((j + k0 - 1) % nph + 1);
    return order;
}

}  // namespace

std::vector<std::string> FarPlotLines(int code, bool vertical, int ti, int pj, int col, double norm,
                                      double floor, double div) {
    std::vector<std::string> lines;
    const int nth = GridCnt[0], nph = GridCnt[1];
    // The floor is shifted by norm like the value itself: v -45, norm 10, floor -30 and div 1 give
    // -40, not -55.
    const auto value = [&](int p, int c) {
        return div == 0 ? std::string()
                        : "\t" + FmtDbl(std::max(FarPat.Val(p, c) - norm, floor - norm) / div);
    };
    const auto have = [](int p) { return p >= 1 && p <= PntCnt && p <= FarPat.points(); };
    const std::vector<int> phis = PhiOrder(nph);
    if (code == 1) {
        const int n = vertical ? nth : nph;
        double previous = 0;
        for (int k = 1; k <= n; ++k) {
            // Only a horizontal cut follows the phi order; a vertical one runs through theta by
            // index.
            const int p = vertical ? PatIndex(k, pj) : PatIndex(ti, phis[static_cast<std::size_t>(k - 1)]);
            if (!have(p)) continue;
            const double angle = vertical ? CvtTheta(FarPat.Ang(p, 1)) : CvtPhi(FarPat.Ang(p, 2));
            // Angles are stored folded to one turn: where the cut runs over
            // the fold (180 to -175, 355 to 0) an empty line ends gnuplot's
            // line, so that no line is drawn back across the chart.
            if (!lines.empty() && std::abs(angle - previous) > 180) lines.emplace_back();
            // Set only for points that are written, so the fold test compares neighbouring lines
            // even when points between them were skipped.
            previous = angle;
            std::string line = FmtDbl(angle);
            for (int c = 1; c <= 5; ++c) line += value(p, c);
            lines.push_back(std::move(line));
        }
        return lines;
    }
    for (int i = 1; i <= nth; ++i) {
        // Each theta block uses the same phi order, so that points line up from one scan to the
        // next.
        for (int j : phis) {
            const int p = PatIndex(i, j);
            if (!have(p)) continue;
            lines.push_back(FmtDbl(CvtPhi(FarPat.Ang(p, 2))) + "\t" + FmtDbl(CvtTheta(FarPat.Ang(p, 1))) +
                            value(p, col));
        }
        lines.emplace_back();
    }
    return lines;
}
