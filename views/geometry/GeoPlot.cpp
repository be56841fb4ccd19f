/*
 * Builds the text of a gnuplot data file and the plot items that index its blocks. MakeCurrentPlot
 * splits the answer into tags, scans the wire table once per tag and opens a new block whenever
 * the tag of the written rows changes, so Data and Items grow in step.
 */
#include "views/geometry/GeoPlot.h"

#include <climits>
#include <cmath>
#include <vector>

#include "model/CurRange.h"
#include "model/Tables.h"
#include "run/Results.h"
#include "shell/lib/Format.h"
#include "shell/lib/Settings.h"
#include "views/geometry/GeoDraw.h"
#include "views/geometry/GeoIdent.h"

namespace {

constexpr int kMaxCurves = 17;
constexpr const char* kCaptions[] = {"", "Magnitude", "Phase", "Reel-part", "Imag-part"};

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(sep, start);
        out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

}  // namespace

std::string CurrentPlotTitle(const std::string& modelName, int kind) {
    return modelName + " : Current-" + kCaptions[kind];
}

CurrentPlot MakeCurrentPlot(const std::string& answer, int kind) {
    CurrentPlot plot;
    double scale = 1;
    // One unit is chosen from CurMax, so the curves share an axis and can be compared.
    const std::string unit = CurUnit(CurMax * PowScale, scale);
    plot.YLabel = kind == 2 ? "degrees" : unit;
    // One + anywhere makes it the only separator: 1+2,3 splits into 1 and 2,3.
    const bool append = answer.find('+') != std::string::npos;
    int n = 0, prev = -1, c = 0;
    for (const std::string& item : Split(answer, append ? '+' : ',')) {
        const bool every = item == "*";
        const int tag = every ? 0 : HeldNumber(item, INT_MIN, INT_MAX);
        for (int i = 1; i <= WirCnt; ++i) {
            if (!every && WireTab.Tag[i] != tag) continue;
            if (WireTab.Tag[i] != prev) {
                if (!plot.Items.empty()) {
                    // c is the zero-based block index; reaching 17 means an eighteenth curve, and
                    // the seventeen already built are returned.
                    if (++c == kMaxCurves) return plot;
                    plot.Data += "\r\n\r\n";  // an empty line of its own and its line end: two
                    plot.Items += ", ";
                }
                plot.Items += "'plot/Plot.txt' index " + std::to_string(c) +
                              " ti 'tag:" + std::to_string(WireTab.Tag[i]) + "'";
                plot.Curves = c + 1;
                // Overlaid curves each restart at x = 1; appended tags of 5 and 3 rows run 1 to 5,
                // then 6 to 8.
                if (!append) n = 0;
                prev = WireTab.Tag[i];
            }
            const double m = PowScale * WireTab.CurMag[i] / scale;
            const double phi = WireTab.CurPha[i] * DegToRad;
            const double value = kind == 2   ? WireTab.CurPha[i]
                                 : kind == 3 ? m * std::cos(phi)
                                 : kind == 4 ? m * std::sin(phi)
                                             : m;
            plot.Data += std::to_string(++n) + "\t" + FmtDbl(value) + "\r\n";
        }
    }
    return plot;
}
