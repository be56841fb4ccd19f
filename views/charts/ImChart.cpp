#include "views/charts/ImChart.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/ReadInp.h"
#include "model/Tables.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Format.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/Units.h"
#include "views/charts/Spline.h"
#include "views/charts/lib/Touchstone.h"

namespace {

constexpr long kRed = 255;
constexpr long kYellow = 65535;
constexpr long kScaleGrey = 0x808080;  // a scale whose grid is on
constexpr int kNoDataOffset = -12;     // text steps left of the chart's centre
constexpr int kMarkRadius = 30;        // box units
constexpr int kSingleStep = 100;       // marks above this: the cursor of step marks - 100
constexpr double kLabelGap = 240;      // box units between a readout and its point, and between readouts
constexpr double kLabelShift = 48;
// Curve points are kept within this many chart sizes around the chart area.
constexpr double kClipLow = -1, kClipHigh = 2;
// A value this large has no finite size: the reflection of a perfect match
// (-2e100 dB from the guarded logarithm, or -inf), the impedance of a
// source that draws no current (inf). It takes no part in a range and is
// drawn at the bottom or the top of its pane.
constexpr double kUnbounded = 1e99;
// The least reflection in dB that a pane with a perfect match reaches
// down to.
constexpr double kReflectionFloor = -60;

bool Unbounded(double v) { return !(std::abs(v) < kUnbounded); }

int Sign(double x) { return (x > 0) - (x < 0); }

// The colour of curve number n (1..4): the pattern colours' main trace and traces 2..4.
long CurveColour(int n) { return WinCol[static_cast<std::size_t>(17 + n)]; }

// Clips the segment to the square kClipLow..kClipHigh of chart fractions;
// false when nothing of it is left.
bool ClipSegment(double& u1, double& t1, double& u2, double& t2) {
    double a = 0, b = 1;
    const double du = u2 - u1, dt = t2 - t1;
    const double p[] = {-du, du, -dt, dt};
    const double q[] = {u1 - kClipLow, kClipHigh - u1, t1 - kClipLow, kClipHigh - t1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            a = std::max(a, r);
        else
            b = std::min(b, r);
        if (a > b) return false;
    }
    const double u0 = u1, t0 = t1;
    u1 = u0 + a * du;
    t1 = t0 + a * dt;
    u2 = u0 + b * du;
    t2 = t0 + b * dt;
    return true;
}

// The spline's table is single precision: a series needs strictly
// ascending steps and values within that range (a perfect match's
// reflection of -2e100 dB is not) to be smoothed; others are drawn straight.
bool Smoothable(const std::vector<double>& values) {
    constexpr double kSingleRange = 1e37;
    for (int i = 1; i <= NrSteps; ++i)
        if (!(std::abs(values[i]) < kSingleRange)) return false;
    return Ascending(FreqTab.StepFreq, NrSteps);
}

bool Inside(double u, double t) { return u >= kClipLow && u <= kClipHigh && t >= kClipLow && t <= kClipHigh; }

ChartItem LineItem(double u1, double t1, double u2, double t2, long colour) {
    ChartItem item;
    item.kind = ChartItem::Line;
    item.x1 = DrwScaleX * u1;
    item.y1 = DrwScaleY * t1;
    item.x2 = DrwScaleX * u2;
    item.y2 = DrwScaleY * t2;
    item.colour = colour;
    return item;
}

ChartItem MarkItem(double u, double t, long colour) {
    ChartItem item;
    item.kind = ChartItem::Circle;
    item.x1 = DrwScaleX * u;
    item.y1 = DrwScaleY * t;
    item.x2 = kMarkRadius;
    item.colour = colour;
    item.filled = true;
    return item;
}

// Red text at the given text steps from the chart's centre in the upper
// box (pane 1) or the lower one (2).
void Message(ImPicture& picture, const std::string& text, int pane = 1) {
    ChartItem item;
    item.kind = ChartItem::Text;
    item.x1 = std::nearbyint(DrwScaleX / 2.0) + DrwTextX * kNoDataOffset;
    item.y1 = std::nearbyint(DrwScaleY / 2.0);
    item.colour = kRed;
    item.text = text;
    picture.Box[static_cast<std::size_t>(pane - 1)].push_back(item);
}

// Widens lo and hi to v, unless v has no finite size (false then) or no
// value at all (NaN: left out, and no mark of a perfect match); the first
// value taken starts them, wherever it lies: a step's value may pass any
// start value (a reactance of -37.6 kohm, an SWR of 6e9).
bool Take(double& lo, double& hi, bool& taken, double v) {
    if (std::isnan(v)) return true;
    if (Unbounded(v)) return false;
    Widen(lo, hi, taken, v);
    return true;
}

// The smallest and largest value of ChartSeries; values without finite size
// are left out. True when there was one. Without a finite value lo and hi
// keep what they hold.
bool SeriesRange(double& lo, double& hi) {
    bool unbounded = false, taken = false;
    for (int i = 1; i <= NrSteps; ++i) unbounded = !Take(lo, hi, taken, FreqTab.ChartSeries[i]) || unbounded;
    return unbounded;
}

template <class F>
void FillSeries(F value) {
    for (int i = 1; i <= NrSteps; ++i) FreqTab.ChartSeries[i] = value(i);
}

std::string Z0Text() { return Str(RefImpedance); }

// Draws the panes of one pass: each pane's frequency axis and its curves.
class PaneDrawer {
public:
    PaneDrawer(ImDisplay& s, ImPicture& picture, const TextWidth& width)
        : m_s(s), m_picture(picture), m_width(width), m_unit(OptMode > 0 ? StepUnit : "MHz") {}

    void FreqAxis(int pane, bool grid) {
        Append(pane, XAxisItems(FreqTab.FMin, FreqTab.FMax, m_unit, 0, grid, 0, m_s.LogF));
    }

    // The curve now in ChartSeries. seriesLo/Hi: its data range, taken as
    // the scale of slots 3, 4, 5 and 7 while theirs is automatic.
    void Curve(int pane, int position, int n, const std::string& caption, bool grid, double seriesLo = 0,
               double seriesHi = 0) {
        const auto k = static_cast<std::size_t>(CurveSlot(m_s, pane, position));
        double& lo = m_s.CurveLo[k];
        double& hi = m_s.CurveHi[k];
        double& step = m_s.CurveStep[k];
        if (step == 0 && (k == 3 || k == 4 || k == 5 || k == 7)) {
            lo = seriesLo;
            hi = seriesHi;
        }
        if (step == 0) AxisRange(lo, hi, step, m_s.CurveLog[k]);
        const long colour = CurveColour(n);
        std::vector<ChartItem> axis = YAxisItems(lo, hi, caption, grid ? kScaleGrey : colour,
                                                 position == 1 ? -1 : 0, grid, 0, m_s.CurveLog[k]);
        PlaceValueLabels(axis, position == 1);
        Append(pane, axis);
        std::vector<double> values = FreqTab.ChartSeries;
        // A value without finite size stands at the pane's edge; one without
        // a value (NaN) breaks the curve.
        for (double& v : values)
            if (!std::isnan(v) && Unbounded(v)) v = v > 0 ? hi : lo;
        const std::vector<ChartItem> curve =
            PlotCurve(lo, hi, values, colour, m_s.ChartMarks ? -1 : 0, m_s.LogF, m_s.CurveLog[k]).items;
        Append(pane, curve);
        auto& curves = m_picture.Curves[static_cast<std::size_t>(pane - 1)];
        curves.insert(curves.end(), curve.begin(), curve.end());
        if (m_s.CursorStep > 0) Readout(pane, position, colour, lo, hi, m_s.CurveLog[k], values);
    }

private:
    // Measured, the value labels of a left axis end a blank before it
    // (however wide they widened to read apart), and the picture keeps how
    // far the labels of either axis reach out from it.
    void PlaceValueLabels(std::vector<ChartItem>& axis, bool left) {
        if (!m_width) return;
        const double blank = m_width(" ");
        EachTickLabel(axis, false, [&](const ChartItem& tick, ChartItem& label) {
            const double width = m_width(label.text);
            if (left) {
                label.x1 = tick.x2 - blank - width;
                m_picture.ReachLeft = std::max(m_picture.ReachLeft, tick.x2 - label.x1);
            } else {
                m_picture.ReachRight = std::max(m_picture.ReachRight, label.x1 + width - tick.x2);
            }
        });
    }

    void Append(int pane, const std::vector<ChartItem>& items) {
        auto& box = m_picture.Box[static_cast<std::size_t>(pane - 1)];
        box.insert(box.end(), items.begin(), items.end());
    }

    // The cursor line through the step and the readouts beside its point.
    // values: the curve as drawn; the readout tells the step's own value.
    void Readout(int pane, int position, long colour, double lo, double hi, bool log,
                 const std::vector<double>& values) {
        const int step = m_s.CursorStep;
        const CurveDrawing cursor = PlotCurve(lo, hi, values, kYellow, kSingleStep + step, m_s.LogF, log);
        Append(pane, cursor.items);
        if (!cursor.hasPoint) return;
        const int j = 3 * (pane - 1);
        ImLabel& freq = m_picture.Lab[static_cast<std::size_t>(j)];
        freq = {true, cursor.x - kLabelGap, DrwScaleY + kLabelGap, StepText(step) + " " + m_unit, 0};
        ImLabel& value = m_picture.Lab[static_cast<std::size_t>(j + position)];
        const double v = FreqTab.ChartSeries[step];
        value = {true, cursor.x + kLabelShift, cursor.y + kLabelGap, ValueText(v) + " ", colour};
        value.beside = true;  // beside the curve's point, where it covers no curve
        value.x = cursor.x;
        value.y = cursor.y;
        // The second readout keeps clear of the first.
        const ImLabel& first = m_picture.Lab[static_cast<std::size_t>(j + 1)];
        if (position != 2 || !first.shown) return;
        const double d = std::nearbyint(first.top - value.top);
        if (d > 0 && d < kLabelGap) value.top = first.top - kLabelGap;
        if (d < 0 && d > -kLabelGap) value.top = first.top + kLabelGap;
    }

    // The value by the rule of numbers shown, from width 7; the guarded
    // logarithm's -2e100 dB of a perfect match reads as the -inf it stands
    // for.
    static std::string ValueText(double v) {
        if (v <= -kUnbounded) return "-inf";
        return FmtNumNear(v, 7);
    }

    // The step's frequency, read apart from the steps beside it.
    static std::string StepText(int step) {
        std::vector<double> neighbours;
        if (step > 1) neighbours.push_back(FreqTab.StepFreq[step - 1]);
        if (step < NrSteps) neighbours.push_back(FreqTab.StepFreq[step + 1]);
        return DistinctText(FreqTab.StepFreq[step], neighbours, 5);
    }

    ImDisplay& m_s;
    ImPicture& m_picture;
    const TextWidth& m_width;
    std::string m_unit;
};

void DrawImpedance(ImDisplay& s, PaneDrawer& draw) {
    const int src = SrcSel;
    draw.FreqAxis(1, s.GridR || s.GridX);
    FillSeries([src](int i) { return FreqTab.ZRe(i, src); });
    draw.Curve(1, 1, 1, "R (ohm)" + SourceSuffix(), s.GridR);
    FillSeries([src](int i) { return FreqTab.ZIm(i, src); });
    draw.Curve(1, 2, 2, "X (ohm)", s.GridX);

    draw.FreqAxis(2, s.GridZ || s.GridPhase);
    std::vector<double> phases(FreqTab.ChartSeries.size(), 0.0);
    for (int i = 1; i <= NrSteps; ++i)
        ToPolar(FreqTab.ZRe(i, src), FreqTab.ZIm(i, src), FreqTab.ChartSeries[i], phases[i]);
    double lo = 10000, hi = 0;
    SeriesRange(lo, hi);
    draw.Curve(2, 1, 3, "Z (ohm)", s.GridZ, lo, hi);
    FillSeries([&phases](int i) { return phases[i]; });
    lo = 360;
    hi = -360;
    SeriesRange(lo, hi);
    draw.Curve(2, 2, 4, "Phase", s.GridPhase, lo, hi);
}

void DrawSwr(PaneDrawer& draw) {
    const int src = SrcSel;
    draw.FreqAxis(1, true);
    FillSeries([src](int i) { return CalcSwr(RefImpedance, FreqTab.ZRe(i, src), FreqTab.ZIm(i, src)); });
    double lo = 10000, hi = -10000;
    SeriesRange(lo, hi);
    draw.Curve(1, 1, 1, "SWR (" + Z0Text() + " ohm)" + SourceSuffix(), true, lo, hi);

    draw.FreqAxis(2, true);
    FillSeries([src](int i) { return ReflectionDb(FreqTab.ZRe(i, src), FreqTab.ZIm(i, src)); });
    lo = 1000;
    hi = -1000;
    if (SeriesRange(lo, hi)) {  // a perfect match: the range reaches down to the floor
        lo = MinD(lo, kReflectionFloor);
        hi = MaxD(hi, kReflectionFloor);
    }
    draw.Curve(2, 1, 2, "Refl coef [dB] (" + Z0Text() + " ohm)", true, lo, hi);
}

void DrawGain(ImDisplay& s, PaneDrawer& draw, ImPicture& picture) {
    draw.FreqAxis(1, true);
    SetGainColumn();
    FreqTab.ChartSeries = FreqTab.Fwd;
    draw.Curve(1, 1, 1, GainCaption(), true);

    draw.FreqAxis(2, s.GridFb || (s.FrPresent && s.GridFr));
    // A pattern of one direction has nothing behind it to compare with.
    if (GridCnt[0] * GridCnt[1] < 2) {
        Message(picture, "No F/B ratio: the pattern has one direction.", 2);
        return;
    }
    FreqTab.ChartSeries = FreqTab.FBRatio;
    draw.Curve(2, 1, 2, BackCaption(), s.GridFb);
    if (!s.FrPresent) return;
    FreqTab.ChartSeries = FreqTab.FRRatio;
    draw.Curve(2, 2, 3, "Fr/Rear", s.GridFr);
}

}  // namespace

ImDisplay& ImState() {
    static ImDisplay state;
    return state;
}

int CurveSlot(const ImDisplay& s, int pane, int position) {
    return (s.ChartKind - 1) * 4 + (pane - 1) * 2 + position;
}

void AxisRange(double& lo, double& hi, double& step, bool log) {
    // A series of one value (an F/B ratio of 0 at every step) gets a scale
    // around it, not one of 0 .. 1e-9.
    if (lo == hi) {
        const double spread = lo == 0 ? 1 : std::abs(lo) / 10;
        lo -= spread;
        hi += spread;
    }
    NiceRange(lo, hi, log);
    step = NiceStep((hi - lo) / 10);
}

void ImReset(ImDisplay& s) {
    s.ChartMarks = true;
    s.ActivePane = 3;
    s.PrevKind = 0;
    s.ChartKind = kSwrChart;
    s.CursorStep = 0;
    s.LogF = s.LogS = false;
    s.CurveLog.fill(false);
    // R, |Z| and SWR start logarithmic although the Log Y-scale tick is off.
    s.CurveLog[1] = s.CurveLog[3] = s.CurveLog[5] = true;
    RangeReset(s);
}

void RangeReset(ImDisplay& s) {
    s.CurveLo.fill(10000);
    s.CurveHi.fill(-10000);
    s.CurveStep.fill(0);
    std::array<bool, kCurveSlots + 1> taken{};
    const auto take = [&s, &taken](int slot, double v) {
        const auto k = static_cast<std::size_t>(slot);
        Take(s.CurveLo[k], s.CurveHi[k], taken[k], v);
    };
    for (int i = 1; i <= NrSteps; ++i) {
        take(11, FreqTab.FBRatio[i]);
        take(12, FreqTab.FRRatio[i]);
        take(1, FreqTab.ZRe(i, SrcSel));
        take(2, FreqTab.ZIm(i, SrcSel));
    }
    s.CurveLo[9] = FreqTab.FwdMin;
    s.CurveHi[9] = FreqTab.FwdMax;
    s.FrPresent = std::abs(s.CurveLo[12]) > 0 || std::abs(s.CurveHi[12]) > 0;
    s.GridFb = !s.FrPresent;
    s.GridFr = false;
}

void ZoomScales(ImDisplay& s, int d) {
    if (s.ChartKind < kImpedanceChart || s.ChartKind > kGainChart) return;
    for (int pane = 1; pane <= 2; ++pane) {
        if (s.ActivePane != pane && s.ActivePane != 3) continue;
        for (int position = 1; position <= 2; ++position) {
            const auto k = static_cast<std::size_t>(CurveSlot(s, pane, position));
            if (s.CurveLog[k]) continue;
            const double step = s.CurveStep[k];
            s.CurveLo[k] = MinD(s.CurveLo[k] + d * step, s.CurveHi[k] - step);
            s.CurveHi[k] = MaxD(s.CurveHi[k] - d * step, s.CurveLo[k] + step);
            s.CurveStep[k] = NiceStep((s.CurveHi[k] - s.CurveLo[k]) / 10);
        }
    }
}

void ShiftScales(ImDisplay& s, int d) {
    if (s.ChartKind < kImpedanceChart || s.ChartKind > kGainChart) return;
    for (int pane = 1; pane <= 2; ++pane) {
        if (s.ActivePane != pane && s.ActivePane != 3) continue;
        for (int position = 1; position <= 2; ++position) {
            const auto k = static_cast<std::size_t>(CurveSlot(s, pane, position));
            if (s.CurveLog[k]) continue;
            s.CurveLo[k] -= d * s.CurveStep[k];
            s.CurveHi[k] -= d * s.CurveStep[k];
        }
    }
}

void CursorToMouse(ImDisplay& s, double x) {
    const double fMin = FreqTab.FMin, fMax = FreqTab.FMax;
    const double u = DrwScaleX != 0 ? x / DrwScaleX : 0;
    const double f = s.LogF && fMin > 0 && fMax > 0 ? fMin * std::pow(10.0, u * std::log10(fMax / fMin))
                                                    : fMin + u * (fMax - fMin);
    const double tolerance = NrSteps >= 2 ? (fMax - fMin) / (2.0 * (NrSteps - 1)) : 0;
    // A hair of slack, so that a point exactly halfway counts despite rounding.
    const double slack = 1e-9 * std::abs(tolerance);
    s.CursorStep = 0;
    for (int i = NrSteps; i >= 1; --i) {
        if (std::abs(f - FreqTab.StepFreq[i]) <= tolerance + slack) {
            s.CursorStep = i;
            return;
        }
    }
}

CurveDrawing PlotCurve(double yMin, double yMax, const std::vector<double>& values, long colour, int marks,
                       bool logX, bool logY) {
    CurveDrawing out;
    const double fMin = FreqTab.FMin, fMax = FreqTab.FMax;
    const bool logF = logX && fMin > 0 && fMax > 0;
    const bool logV = logY && Sign(yMin) == Sign(yMax);
    const double fSpan = logF ? std::log10(fMax / fMin) : fMax - fMin;
    const double vSpan = logV ? std::log10(yMax / yMin) : yMax - yMin;
    if (fSpan == 0 || vSpan == 0) return out;
    const bool single = marks > kSingleStep;
    const int only = marks - kSingleStep;
    if (single && (only < 1 || only > NrSteps)) return out;
    const bool smooth = ChartSmooth != 0 && !single && Smoothable(values);
    const int subSteps = smooth ? std::max(1, MaxFreqSteps / std::max(1, NrSteps)) : 1;

    bool havePrev = false;
    double prevU = 0, prevT = 0;
    for (int i = single ? only : 1; i <= (single ? only : NrSteps); ++i) {
        const int k = i < NrSteps ? subSteps : 1;
        const double w = k > 1 ? (FreqTab.StepFreq[i + 1] - FreqTab.StepFreq[i]) / k : 0;
        for (int j = 0; j < k; ++j) {
            const double f = FreqTab.StepFreq[i] + j * w;
            double v = smooth ? SplineVal(f, FreqTab.StepFreq, values, NrSteps, i + j == 1) : values[i];
            double t;
            if (logV) {
                v = yMin >= 0 ? std::max(v, yMin) : std::min(v, yMax);
                t = std::log10(v / yMin) / vSpan;
            } else {
                t = (v - yMin) / vSpan;
            }
            double u = logF ? std::log10(f / fMin) / fSpan : (f - fMin) / fSpan;
            // The cursor at a step without a value (NaN) still stands there;
            // its readout, "undefined", halfway up the pane.
            if (single && std::isnan(t)) t = 0.5;
            if (!std::isfinite(u) || !std::isfinite(t)) {
                havePrev = false;  // no point here: the curve breaks
                continue;
            }
            if (single) {
                out.hasPoint = true;
                out.x = DrwScaleX * std::clamp(u, kClipLow, kClipHigh);
                out.y = DrwScaleY * std::clamp(t, kClipLow, kClipHigh);
                prevU = u;
                prevT = 0;
                havePrev = true;
                t = 1;
            }
            double u1 = prevU, t1 = prevT, u2 = u, t2 = t;
            if (havePrev && ClipSegment(u1, t1, u2, t2))
                out.items.push_back(LineItem(u1, t1, u2, t2, colour));
            if (j == 0 && marks != 0 && !single && Inside(u, t)) out.items.push_back(MarkItem(u, t, colour));
            prevU = u;
            prevT = t;
            havePrev = true;
        }
    }
    return out;
}

void ChartGeometry(int boxWidth, int boxHeight, double left, double right) {
    DrwTextX = 120;
    DrwTextY = 240;
    DrwScaleX = static_cast<int>(std::nearbyint(boxWidth - left - right));
    DrwScaleY = static_cast<int>(std::nearbyint(boxHeight - 2.3 * DrwTextY));
}

ImPicture DrawImp(ImDisplay& s, const TextWidth& width) {
    ImPicture picture;
    s.PrevKind = s.ChartKind;
    // A deck read over the results leaves them in the table: they are no
    // model's now.
    if (SweepSteps() <= 1) {
        Message(picture, "No frequency/evaluation data available");
        return picture;
    }
    // The listing gives frequencies to five digits: steps closer than that
    // (300 MHz in steps of 1e-5) all read as one.
    if (FreqTab.FMin == FreqTab.FMax) {
        Message(picture, "All steps at " + FmtNumNear(FreqTab.FMin, 5) + " " +
                             (OptMode > 0 ? StepUnit : "MHz") + ": no range to draw them over.");
        return picture;
    }
    PaneDrawer draw(s, picture, width);
    switch (s.ChartKind) {
        case kImpedanceChart:
            DrawImpedance(s, draw);
            break;
        case kSwrChart:
            DrawSwr(draw);
            break;
        case kGainChart:
            if (!FreqTab.FwdTaken) {
                Message(picture, "No forward/backward-gain data available.");
                break;
            }
            DrawGain(s, draw, picture);
            break;
        default:
            break;
    }
    return picture;
}

std::string SourceSuffix() { return SrcCnt > 1 ? " [Src " + std::to_string(SrcSel) + "]" : std::string(); }

void SetGainColumn() {
    if (OptMode == 0) CurPat = PatKind == 1 ? 4 : 3;
}

std::string ImDirection(double theta, double phi) {
    const std::string first =
        PatKind == 1 ? "Z=" + Str(theta) + " m. " : ThetaLabel() + "=" + Str(CvtTheta(theta));
    return first + "; " + PhiLabel() + "=" + Str(CvtPhi(phi));
}

std::string GainCaption() {
    return PatColText[0][static_cast<std::size_t>(std::clamp(CurPat, 1, 5))] + "; " +
           ImDirection(FwdThe, FwdPhi);
}

std::string BackCaption() { return "Fr/back; " + ImDirection(BackThe, BackPhi); }

double ReflectionDb(double r, double x) {
    // An impedance without a value (nec2c's "-NAN" at 0 MHz) has no
    // reflection: the curve breaks, it does not read a perfect match.
    if (std::isnan(r) || std::isnan(x)) return std::numeric_limits<double>::quiet_NaN();
    if (std::isinf(r) || std::isinf(x)) return 0;  // an open reflects everything
    const double z0 = RefImpedance;
    return 20 * Log10(std::sqrt(((z0 - r) * (z0 - r) + x * x) / ((z0 + r) * (z0 + r) + x * x)));
}

namespace {

enum Code {
    kTab = 9,
    kPageUp = 33,
    kPageDown = 34,
    kHome = 36,
    kLeft = 37,
    kUp = 38,
    kRight = 39,
    kDown = 40,
    kKeyA = 65,
    kKeyE = 69,
    kKeyF = 70,
    kKeyG = 71,
    kKeyI = 73,
    kKeyL = 76,
    kKeyM = 77,
    kKeyO = 79,
    kKeyP = 80,
    kKeyR = 82,
    kKeyS = 83,
    kKeyX = 88,
    kKeyZ = 90,
    kCtrlLeft = 437,
    kCtrlRight = 439,
};

void Toggle(bool& flag) { flag = !flag; }

}  // namespace

bool ImCommand(ImDisplay& s, int code) {
    switch (code) {
        case kKeyO:
            ChartSmooth = ChartSmooth != 0 ? 0 : -1;
            return false;
        case kKeyF:
            Toggle(s.LogF);
            return false;
        case kKeyL:
            Toggle(s.LogS);
            s.CurveLog.fill(s.LogS);
            return true;
        case kKeyI:
            s.ChartKind = kImpedanceChart;
            return false;
        case kKeyS:
            s.ChartKind = kSwrChart;
            return false;
        case kKeyG:
            s.ChartKind = kGainChart;
            return false;
        case kKeyM:
            Toggle(s.ChartMarks);
            return false;
        case kKeyR:
            Toggle(s.ChartKind == kImpedanceChart ? s.GridR : s.GridFr);
            return false;
        case kKeyX:
            Toggle(s.GridX);
            return false;
        case kKeyZ:
            Toggle(s.GridZ);
            return false;
        case kKeyP:
            Toggle(s.GridPhase);
            return false;
        case kKeyA:
            Toggle(s.GridFb);
            return false;
        case kKeyE:
            Toggle(s.GridFr);
            return false;
        case kTab:
            s.ActivePane = s.ActivePane % 3 + 1;
            return false;
        case kPageUp:
        case kPageDown:
            ZoomScales(s, code == kPageUp ? 1 : -1);
            return false;
        case kLeft:
            if (--s.CursorStep < 0) s.CursorStep = NrSteps;
            return false;
        case kRight:
            if (++s.CursorStep > NrSteps) s.CursorStep = 0;
            return false;
        case kUp:
        case kDown:
            ShiftScales(s, code == kUp ? 1 : -1);
            return false;
        case kCtrlRight:
            if (++SrcSel > SrcCnt) SrcSel = 1;
            return true;
        case kCtrlLeft:
            if (--SrcSel < 1) SrcSel = std::max(1, SrcCnt);
            return true;
        case kHome:
            return true;
        default:
            return false;
    }
}
