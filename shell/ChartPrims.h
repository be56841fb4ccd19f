// The chart primitives on a picture box: lines, circles and texts in
// normalised plot coordinates (scaled by ChartScaleX/Y and ChartTextX/Y),
// the two axis painters and the colour legend. The axes and the legend are
// computed as drawing lists first (shell/lib/ChartMath.h) and painted by
// PaintChart.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "shell/lib/ChartMath.h"

namespace platform {
class PicBox;
}

// A line from (ChartScaleX·x1, ChartScaleY·y1) to (ChartScaleX·x2,
// ChartScaleY·y2) in the ForeColor; the current position becomes its end.
void DrwLine(platform::PicBox& pic, double x1, double y1, double x2, double y2);
// A circle around (ChartScaleX·x, ChartScaleY·y), radius r in the surface's
// own units, in the ForeColor, filled as the surface's fill style says.
void DrwCircle(platform::PicBox& pic, double x, double y, double r);
// Prints text in the colour at the current position (taken in whole units)
// moved by (ChartTextX·dx, ChartTextY·dy), then puts the ForeColor and that
// whole-unit current position back.
void DrwText(platform::PicBox& pic, double dx, double dy, const std::string& text, long colour);

// What a window leaves out of a drawing list before it is painted (texts
// its captions would cover, for one).
using ChartFilter = std::function<void(std::vector<ChartItem>&)>;

// The axes and the legend of shell/lib/ChartMath.h, painted after leave
// (when given) has left items out; each returns the items it painted. The
// axes centre their x labels on the ticks and keep y labels off the axis
// in the surface's font, and leave the draw style solid and the ForeColor
// black.
std::vector<ChartItem> PlotXAxis(platform::PicBox& pic, double xmin, double xmax, const std::string& unit,
                                 long colour, bool grid, double m, bool log, const ChartFilter& leave = {});
std::vector<ChartItem> PlotYAxis(platform::PicBox& pic, double ymin, double ymax, const std::string& title,
                                 long colour, int side, bool grid, double m, bool log, double k = 0.5,
                                 const ChartFilter& leave = {});
// Where the tick labels of a left y axis (side not 0, linear, as
// PlotYAxis paints it) and of an x axis (linear, as PlotXAxis) reach on the
// surface, for a window that makes room for them: how much wider the
// widest y label is than the room left of the axis (0 or less where all
// fit), the top of the highest y label and the lowest point of the x
// labels, in the surface's units (y upwards).
struct AxisLabelReach {
    double overhang = 0, top = 0, bottom = 0;
};
AxisLabelReach AxisLabelsReach(platform::PicBox& pic, double xmin, double xmax, double ymin, double ymax,
                               int side, double m, double k = 0.5);
// The legend's labels end before right (the surface's units): they thin
// out where they would not fit (LegendItems).
std::vector<ChartItem> ColLegend(platform::PicBox& pic, double x1, double y1, double x2, double y2,
                                 double vmin, double vmax, double unit, double k, double right,
                                 const ChartFilter& leave = {});

// Paints a drawing list in order, as the primitives above draw.
void PaintChart(platform::PicBox& pic, const std::vector<ChartItem>& items);
