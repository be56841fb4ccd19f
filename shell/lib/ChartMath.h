// The arithmetic of the charts and the drawing lists of their axes and
// colour legends. A chart is first computed here as a list of lines, boxes
// and texts in the drawing surface's units, then painted by walking the
// list (shell/ChartPrims.h), so the screen, a capture and the tests share
// one list. Charts work in normalised plot coordinates: x and y run from 0
// to 1 across the plot area, scaled by the cells below.
#pragma once
#include <functional>
#include <string>
#include <vector>

// Set by a chart window before it draws: the plot area's width and height
// in the surface's units, and the horizontal and vertical text step (the
// windows set 120 and 240).
extern int ChartScaleX;
extern int ChartScaleY;
extern int ChartTextX;
extern int ChartTextY;
// The same four cells under the names the chart windows' code uses.
extern int& DrwScaleX;
extern int& DrwScaleY;
extern int& DrwTextX;
extern int& DrwTextY;

// Widens lo and hi to nice limits: decades on a logarithmic scale (when log
// is set and both have the same sign), else values of the 1-2-5 series
// (the table's 1e-9 .. 1e5, and past it the series goes on: 3e5 becomes
// 5e5; a limit of 1e99 or more, which has no finite size, becomes ±1e5).
void NiceRange(double& lo, double& hi, bool log);
// A step rounded up to the next 1-2-5 value.
double NiceStep(double step);

// The colour of the scheme (ColRgb index 0..ColMax) for a fraction 0..1.
int ColIdx(double f);

// The compressed value scale: the value at the fraction k of the range lo..hi
// lies at the fraction 0.5 (k = 0.5 is linear; k outside 0..1 counts as 0.5).
// ScalePos gives the fraction of a value (0 below lo), ScaleVal the value
// at a fraction.
double ScalePos(double lo, double hi, double v, double k);
double ScaleVal(double lo, double hi, double t, double k);

// One thing to paint, in the surface's units.
struct ChartItem {
    enum Kind {
        Line,    // (x1, y1)-(x2, y2) in the colour and draw style; ends at (x2, y2)
        Box,     // the box (x1, y1)-(x2, y2) filled with the colour
        Text,    // text at (x1, y1), in the colour, bold if set; the current
                 // position stays where it was (rounded to whole units)
        Label,   // text printed at (x1, y1) in the surface's colour, moving on to the next line
        Circle,  // circle around (x1, y1) with radius x2 in x-axis units; filled
                 // with the colour when filled is set; arc from y2 radians when
                 // arc is set (counter-clockwise to arcEnd)
        Dot,     // a point at (x1, y1), width pixels wide
    };
    Kind kind = Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    long colour = 0;  // packed RGB
    int style = 0;    // draw style of a line: 0 solid, 1 dashed, 2 dotted
    int width = 1;    // draw width of lines, circles and dots in pixels
    bool bold = false;
    bool filled = false;  // Circle: filled with its colour
    bool opaque = false;  // Text: printed on a box of the surface's BackColor
    bool arc = false;     // Circle: only the arc y2 .. arcEnd (radians)
    double arcEnd = 0;
    std::string text;
};

constexpr long kGridGrey = 0xC0C0C0;  // the grids' light grey (192, 192, 192)

// What the labels of an axis have on the surface they print on, in its
// units, as a window measures them. Given to the linear axes below, their
// ticks thin out (the step grows along the 1-2-5 series) until every label
// has its room: between its neighbours on an x axis, left of a left y axis
// and a line apart on it. Without a width the axes take a character as one
// text step and keep their steps.
struct LabelRoom {
    std::function<double(const std::string&)> width;  // a text's width
    double lineHeight = 0;                            // a line's height
    double left = 0;                                  // left y axis: the width a label may take left of it
};

// The x axis below the plot area (offset by the margin m), with ticks or a
// dotted grid and labels ScaleTexts from width 5; logarithmic only when log is set and
// both limits are above 0. Nothing for an empty span. Without a measured
// room a label that would run into the unit text at the axis end is left
// out; with one every label stays and the caller places the unit text.
std::vector<ChartItem> XAxisItems(double xmin, double xmax, const std::string& unit, long colour, bool grid,
                                  double m, bool log, const LabelRoom& room = {});
// A y axis at the left (side not 0) or right (side 0) of the plot area, with
// labels ScaleTexts from width 4 and a dashed zero line when the range spans 0;
// logarithmic only when log is set and both limits have the same sign.
// Side exactly 1 places the ticks on the compressed scale of k (the
// near-field graph), with finer steps near the lower end for small k. A
// linear axis widens its labels together until none equals its neighbour
// and each reads as its tick ("0.115", not "0.12" twice); with a measured
// room the ticks of a left one thin out until they fit.
std::vector<ChartItem> YAxisItems(double ymin, double ymax, const std::string& title, long colour, int side,
                                  bool grid, double m, bool log, double k = 0.5, const LabelRoom& room = {});
// Each tick label of an axis list (a text right after a tick line, which
// runs across the axis: vertical on the x axis, horizontal on a y axis) with
// its tick.
template <class F>
void EachTickLabel(std::vector<ChartItem>& items, bool xAxis, F f) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        const ChartItem& tick = items[i - 1];
        ChartItem& label = items[i];
        if (label.kind != ChartItem::Text || tick.kind != ChartItem::Line) continue;
        if (xAxis ? tick.x1 == tick.x2 : tick.y1 == tick.y2) f(tick, label);
    }
}

// The labels of one scale (an axis, a ruler, a colour legend) by the rule
// of numbers shown: each value FmtNum'd from width on (a negative one
// from one more, for its sign), widened until it
// reads within a twentieth of the step between ticks (or of itself for a
// step of 0: logarithmic scales, rulers, legends), all widened together
// until no text equals its neighbour's (values within a billionth of each
// other count as one); then in one form: where some would read in the
// exponent form and others not ("1.e5 4.e4 4000"), those with an exponent
// fixed where each fits in seven characters ("100000 40000 4000"), else
// all with an exponent ("1.e9 4.e8 4.e6"). 0 fits either form; an
// infinite value reads "inf", a NaN kUndefinedText.
std::vector<std::string> ScaleTexts(const std::vector<double>& values, int width, double step = 0);
// FmtNumNear(v, width) widened (up to 10 characters) until no neighbour
// reads the same in that width: a step's readout reads apart from the steps
// beside it (300.05 MHz between 300 and 300.1 is "300.05", not "300.1").
std::string DistinctText(double v, const std::vector<double>& neighbours, int width);
// A vertical colour legend bar from y1 (vmin) to y2 (vmax) between x1 and
// x2 with labels right of it (ScaleTexts of width 4); unit not 0: 16
// bands of the colour scheme labelled with ScaleVal(vmin / unit, vmax /
// unit, f, k) at their borders; unit 0: green, yellow and red thirds with
// vmin and vmax at their borders. Nothing unless vmax > vmin. The
// surface's scale width and height place the labels. With a measured room
// (left: the width the labels may take right of the bar) the graded bar
// labels every 2nd, 4th ... border where all would not fit or stand a line
// apart, so that the fewer labels need fewer digits to differ.
std::vector<ChartItem> LegendItems(double x1, double y1, double x2, double y2, double vmin, double vmax,
                                   double unit, double k, double scaleWidth, double scaleHeight,
                                   const LabelRoom& room = {});

// A text's extent (or a box that texts keep off) in whatever units the
// caller measures in: left < right and top < bottom.
struct TextBox {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// Whether two boxes share more than an edge.
bool Covers(const TextBox& a, const TextBox& b);

// Whether a text prints anything: texts print without a background, so
// blanks cover nothing.
bool Inked(const std::string& text);

// Leaves out the texts (Text and Label items) that would print over what
// shows already: items are kept in list order, each text only where its
// box covers none of kept; each text kept joins kept, so that texts of
// later lists (another surface of the same window) keep off it too. box
// gives a text's extent in kept's units; the other items stay, blank texts
// too, which neither cover nor are covered.
void DropCoveredTexts(std::vector<ChartItem>& items, const std::function<TextBox(const ChartItem&)>& box,
                      std::vector<TextBox>& kept);
