// The Plot menu of the line chart: one sweep quantity written to
// plot/Plot.txt (a header of two "#" lines, then frequency TAB value per
// step) and handed to gnuplot as a 2D plot.
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "model/ReadInp.h"
#include "model/Tables.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Complex.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/Units.h"
#include "views/charts/Im.h"
#include "views/charts/lib/Touchstone.h"

namespace {

// The Plot menu's captions by index, which name the quantity in the plot.
constexpr std::array<const char*, 10> kCaptions{
    "",          "Forw-gain",   "F/B ratio",   "F/R ratio",   "S W R",
    "Refl-coef", "R-in (real)", "X-in (imag)", "Z-in (magn)", "Z-in (phase)"};

struct PlotSeries {
    std::string title, name, unit;
};

// Fills ChartSeries with quantity index and tells its title, curve name
// and unit.
PlotSeries FillSeries(int index) {
    const std::string caption = kCaptions[static_cast<std::size_t>(index)];
    std::vector<double>& series = FreqTab.ChartSeries;
    const int src = SrcSel;
    PlotSeries plot{caption, caption, "ohm"};
    const std::string z0 = " (Z0 =" + Str(RefImpedance) + " ohm)";
    for (int i = 1; i <= NrSteps; ++i) {
        const double r = FreqTab.ZRe(i, src), x = FreqTab.ZIm(i, src);
        double magnitude = 0, angle = 0;
        ToPolar(r, x, magnitude, angle);
        switch (index) {
            case 1:
                series[i] = FreqTab.Fwd[i];
                break;
            case 2:
                series[i] = FreqTab.FBRatio[i];
                break;
            case 3:
                series[i] = FreqTab.FRRatio[i];
                break;
            case 4:
                series[i] = CalcSwr(RefImpedance, r, x);
                break;
            case 5:
                series[i] = ReflectionDb(r, x);
                break;
            case 6:
                series[i] = r;
                break;
            case 7:
                series[i] = x;
                break;
            case 8:
                series[i] = magnitude;
                break;
            default:
                series[i] = angle;
                break;
        }
    }
    switch (index) {
        case 1:
        case 2:
        case 3: {
            SetGainColumn();
            const std::size_t column = static_cast<std::size_t>(std::clamp(CurPat, 1, 5));
            plot.title = caption + "; " + ImDirection(FwdThe, FwdPhi);
            plot.name = PatColText[PatKind == 1 ? 1 : 0][column];
            double largest = -std::numeric_limits<double>::infinity();  // (any gain in dB may be below -999)
            for (int i = 1; i <= NrSteps; ++i) largest = MaxD(largest, series[i]);
            double scale = 1;
            plot.unit = FldUnit(CurPat <= 3 && PatKind != 1 ? -1 : 0, largest, scale);
            break;
        }
        case 4:
            plot.title = caption + z0;
            plot.unit = "swr";
            break;
        case 5:
            // No blank before the bracket here.
            plot.title = caption + z0.substr(1);
            plot.unit = "dB";
            break;
        case 9:
            plot.unit = "degrees";
            break;
        default:
            break;
    }
    return plot;
}

}  // namespace

void ImPlotExport(int index) {
    if (index < 1 || index > 9 || SweepSteps() < 1) return;  // no sweep of the model loaded
    const std::string xLabel = OptMode > 0 ? StepUnit : "Freq [MHz]";
    const PlotSeries plot = FillSeries(index);
    std::vector<std::string> lines{"#" + ModelName + ": " + plot.title,
                                   "#" + xLabel + "\t" + plot.name + " [" + plot.unit + "]"};
    for (int i = 1; i <= NrSteps; ++i)
        lines.push_back(FmtDbl(FreqTab.StepFreq[i]) + "\t" + FmtDbl(FreqTab.ChartSeries[i]));
    if (!SaveLines(RootDir + "plot/Plot.txt", lines, kExportMode)) return;
    GplSurfOpt = 0;
    GplFixX = -1;
    GplFixY = 0;
    GnuPlot(0, ModelName + ": " + plot.title, "'plot/Plot.txt' ti '" + plot.name + "'", xLabel, plot.unit,
            "");
}
