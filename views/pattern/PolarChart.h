// The far-field polar chart of the pattern window as a drawing list: the
// grid with its rings, spokes and scale (PolGrid), the traces of one cut
// (PolScaleAz, PolScaleEl), the lobe data (PolPlotAz, PolPlotEl), the
// pointer (PatMark) and the structure seen in the cut's plane (PatStruct).
// Everything is computed in chart units (-188..188 both ways, y up, the
// centre at 0, 0) and painted later, so a test reads what a redraw paints.
// Texts that go into the window's labels rather than the picture are
// collected beside the items.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "shell/lib/ChartMath.h"

// The unit text and divisor of the displayed values ("dBi" and 1, or
// " V/m", "mV/m", "uV/m", "nV/m" with 1 .. 1e-9), chosen by PolGrid.
extern std::string ValUnit;
extern double ValDiv;
// The dB value subtracted from every value before it is drawn (0 none).
extern double NormMax;

// The chart's value scale: the value lo at the centre, hi at the outer
// ring of radius R, step between rings; k is ScaleK when the chart is made.
struct PolarScale {
    double R = 168;
    double lo = 0;
    double hi = 0;
    double step = 1;
};

// What a chart writes into the window's labels; unset entries leave the
// label as it is.
struct PolarTexts {
    std::string txtCol;  // quantity and unit
    std::string txtCut;  // plane
    std::optional<std::string> txtMxAng;
    std::array<std::optional<std::string>, 5> txtMax;
    std::array<long, 5> maxColour{};
};

class PolarChart {
public:
    std::vector<ChartItem> items;
    PolarTexts texts;
    int width = 1;  // draw width of the traces
    // Chart units between the lines of a note stacked at a curve point
    // (angle, value, beam width, front/back): the window sets its font's
    // line height where that is more, so that no line covers another.
    double line = 10;

    void Line(double x1, double y1, double x2, double y2, long colour, int lineWidth = 1);
    // A circle of radius r around (x, y); filled with its colour when set.
    void Circle(double x, double y, double r, long colour, bool filled = false);
    // Text placed as the charts place it: just right of and centred on (x, y).
    void Text(double x, double y, const std::string& text, long colour, bool bold = false,
              bool opaque = false);
};

// The text corner for a point: (x - 4, y + 4).
struct TextPos {
    double x, y;
};
TextPos PTextPos(double x, double y);

// The grid of a cut: rings with value labels, spokes with angle labels,
// axis letters, the plane and quantity captions; sets ValUnit and ValDiv.
// vert -1 vertical plane, 0 horizontal; col the FarPat column that sets the
// quantity. A surface wave's vertical plane gets a height/field grid.
void PolGrid(PolarChart& chart, const PolarScale& s, int vert, int col);

// The trace of column c along the cut (phi at theta index ti, or theta at
// phi index pj) in the colour of trace t (1..5); cur marks the column
// shown, whose maximum names txtMxAng.
void PolScaleAz(PolarChart& chart, int ti, int c, const PolarScale& s, int t, bool cur);
void PolScaleEl(PolarChart& chart, int pj, int c, const PolarScale& s, int t, bool cur);

// The lobe data of column c along the cut: max-gain lines with angle and
// value, for dB columns (d) the -3 dB lines and beam width, and front/back.
void PolPlotAz(PolarChart& chart, int ti, bool d, int c, const PolarScale& s);
void PolPlotEl(PolarChart& chart, int pj, bool d, int c, const PolarScale& s);

// The pointer at point (ti, pj) of column c with its angle and value.
void PatMark(PolarChart& chart, int ti, int pj, const PolarScale& s, int vert, int c);

// The wires and patches projected into the plane of a cut at angle a (phi
// of a vertical cut, theta of a horizontal one; the horizontal plane is
// seen from above), scale k chart units per metre, offsets x0, y0.
void PatStruct(PolarChart& chart, double a, double k, int vert, double x0, double y0);

// Whether point p lies among the loaded far-field points.
bool HasPoint(int p);
