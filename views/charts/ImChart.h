// The line chart's display state and its drawing, without widgets: the
// scales of every curve, the commands that zoom, shift and move the
// frequency cursor, and one drawing pass computed as two drawing lists (the
// upper and the lower box) plus the cursor readouts. The window (Im.h)
// paints the lists and places the readout labels.
//
// A curve slot numbers one curve of one chart kind:
// slot = (kind - 1) x 4 + (pane - 1) x 2 + position, pane 1 upper, 2 lower,
// position 1 the pane's first curve (scale on the left), 2 its second
// (scale on the right). Slots 6, 8 and 10 are never drawn.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "shell/lib/ChartMath.h"

constexpr int kCurveSlots = 12;

enum ChartKinds { kImpedanceChart = 1, kSwrChart = 2, kGainChart = 3 };

// The display state, one for the whole run (see ImState()). Starts at zero
// values; the first drawing after a load resets it (ChartReset).
struct ImDisplay {
    int ChartKind = 0;        // 1 impedance, 2 SWR, 3 gain
    int PrevKind = 0;         // kind of the previous drawing pass
    bool ChartMarks = false;  // a marker at every step of every curve
    int ActivePane = 0;       // panes that zoom and shift act on: 1 upper, 2 lower, 3 both
    int CursorStep = 0;       // frequency cursor, step 1..NrSteps; 0 none
    bool FrPresent = false;   // the steps carry front/rear ratios
    bool GridR = false, GridX = false, GridZ = false, GridPhase = false, GridFb = false, GridFr = false;
    bool LogF = false;  // logarithmic frequency axis (the tick of "Log X-scale")
    bool LogS = false;  // the tick of "Log Y-scale"
    // Per slot 1..12 (index 0 unused): the value scale's ends, its tick
    // step (0: not fixed yet, taken from the data at the next drawing) and
    // whether it is logarithmic.
    std::array<double, kCurveSlots + 1> CurveLo{}, CurveHi{}, CurveStep{};
    std::array<bool, kCurveSlots + 1> CurveLog{};
};
ImDisplay& ImState();

// The slot of a pane's curve in the current kind.
int CurveSlot(const ImDisplay& s, int pane, int position);

// Widens lo..hi to nice limits (1-2-5 values, or whole decades on a
// logarithmic scale whose ends have one sign) and sets the tick step to a
// tenth of the range, raised to the next 1-2-5 value.
void AxisRange(double& lo, double& hi, double& step, bool log);

// The reset after new sweep data: SWR chart, markers on, both panes active,
// no cursor, both log ticks off, R, |Z| and SWR on logarithmic scales; then
// the range reset.
void ImReset(ImDisplay& s);
// Every scale back to automatic, the fixed data ranges (R, X, gain, F/B,
// F/R) taken from the steps, FrPresent decided and the F/B and F/R grids
// set to their defaults.
void RangeReset(ImDisplay& s);

// PgUp (d = +1) narrows, PgDn (d = -1) widens the linear scales of the
// active panes by one step at each end; Up (+1) and Down (-1) shift them
// by one step. Logarithmic scales stay as they are.
void ZoomScales(ImDisplay& s, int d);
void ShiftScales(ImDisplay& s, int d);
// The cursor to the step nearest to x (the chart area's units from its
// left end), when one lies within half the mean step spacing; else off.
void CursorToMouse(ImDisplay& s, double x);

// One curve against the step frequencies, in the box's units: straight
// segments from step to step, or the natural spline through the steps
// with ChartSmooth on, with a filled circle at every step when marks is
// 1..100 (any value not 0). marks above 100 draws only the cursor: the
// vertical line through step marks - 100, and gives that step's point.
// Points far outside the chart area are clipped away, so the painter never
// sees wild coordinates; a point that is no number breaks the curve.
struct CurveDrawing {
    std::vector<ChartItem> items;
    bool hasPoint = false;  // single-step mode: the step's point (x, y)
    double x = 0, y = 0;
};
CurveDrawing PlotCurve(double yMin, double yMax, const std::vector<double>& values, long colour, int marks,
                       bool logX, bool logY);

// A readout label of the window, placed in the box's units (its top-left
// corner); hidden unless shown. A value readout has the curve's point it
// tells, which it stands beside.
struct ImLabel {
    bool shown = false;
    double left = 0, top = 0;
    std::string text;
    long colour = 0;
    bool beside = false;  // a value readout: (x, y) is its point
    double x = 0, y = 0;
};

// What one drawing pass shows: the drawing lists of P(1) and P(2) and the
// labels Lab(0..5) (0..2 in the upper box, 3..5 in the lower); the curves
// of each box (their lines and markers, in its list too), which the
// readouts keep off; and, measured, how far the value labels reach out
// from the left and the right axis (the boxes' units).
struct ImPicture {
    std::array<std::vector<ChartItem>, 2> Box;
    std::array<ImLabel, 6> Lab;
    std::array<std::vector<ChartItem>, 2> Curves;
    double ReachLeft = 0, ReachRight = 0;
};

// The room the boxes leave left and right of the chart area, in twips (the
// value labels of the axes stand there).
constexpr double kChartMargin = 480;

// The chart area's size in the box's units for a box of the given size in
// twips; sets DrwScaleX/Y and DrwTextX/Y. The box's user scale runs from
// -left to DrwScaleX + right across and from DrwScaleY + 312 (top) down to
// -240 (bottom).
void ChartGeometry(int boxWidth, int boxHeight, double left = kChartMargin, double right = kChartMargin);

// A text's width in the boxes' units, as the window measures it.
using TextWidth = std::function<double(const std::string&)>;

// The drawing pass over the loaded sweep (FreqTab, NrSteps, SrcSel) for
// the state's kind. Fills ChartSeries with each curve in turn (the last
// one stays), fixes automatic scales at their first drawing, and with the
// optimizer idle sets CurPat in the gain chart. Measured by width, the
// value labels of a left axis end a blank before it, and the picture tells
// how far the labels reach.
ImPicture DrawImp(ImDisplay& s, const TextWidth& width = {});

// The commands of the window's loop that change the display state alone
// (keys and menu codes; the mouse and Ctrl+P are the window's). Returns
// true when a range reset follows, false for a plain redraw; codes that
// are no command here change nothing.
bool ImCommand(ImDisplay& s, int code);

// The texts and values that the chart and the gnuplot export share.
std::string SourceSuffix();  // " [Src n]" with more than one source, else empty
// A gain direction: "Z= 2 m. " for the surface-wave pattern's height, else
// "Theta= 45" (or elevation); then "; Phi= 0" (or azimuth).
std::string ImDirection(double theta, double phi);
std::string GainCaption();  // forward gain: quantity, forward direction
std::string BackCaption();  // "Fr/back; " and the backward direction
// 20 log10 of the reflection coefficient of R + jX against RefImpedance.
double ReflectionDb(double r, double x);
// The pattern column of the gain data with the optimizer idle: 4 (the
// surface-wave field) or 3 (total gain); the current column otherwise.
void SetGainColumn();
