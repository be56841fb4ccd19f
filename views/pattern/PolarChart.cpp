#include "views/pattern/PolarChart.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "model/Tables.h"
#include "run/Results.h"
#include "shell/lib/Format.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/Units.h"

std::string ValUnit = "dBi";
double ValDiv = 1;
double NormMax = 0;

namespace {

constexpr long kBlack = 0;
constexpr double kRectShare = 0.85;  // half side of the surface-wave grid, of R
constexpr int kMaxRings = 200;       // no scale has more; a guard against a zero step

// Colour entry n of the window colours, counted from 1.
long Col(int n) { return WinCol[static_cast<std::size_t>(n - 1)]; }

double Rad(double degrees) { return degrees * DegToRad; }
double Nearest(double x) { return std::nearbyint(x); }  // halves to even
double Mod360(double x) { return std::fmod(x, 360.0); }

bool LinearScale() { return ScaleK == 0.5; }

double Frac(const PolarScale& s, double v) { return ScalePos(s.lo, s.hi, v, ScaleK); }

// The stored value of point p in column c, normalised.
double Value(int p, int c) { return FarPat.Val(p, c) - NormMax; }

// The unit after lobe and pointer values: " dB" for the dB units.
std::string UnitSuffix() {
    const std::string u = " " + ValUnit;
    return ValUnit.rfind("dB", 0) == 0 ? u.substr(0, 3) : u;
}

std::string Degrees(double a) { return FmtDbl(a, "##0") + " dg"; }

// The ring values from hi downwards until the lowest labelled value L is
// passed; each is handed to visit. Returns the value where it stopped.
double RingSequence(const PolarScale& s, bool db, double low, const std::function<void(double)>& visit) {
    const int kind = db ? 1 : 2;
    double v = s.hi, previous = s.step;
    int i = 1;
    for (int n = 0; n < kMaxRings && s.step > 0; ++n) {
        if (low - 0.1 * previous > v) break;
        if (visit) visit(v);
        const double next = LinearScale() ? s.step : RingTab[kind][i] * s.step / 10;
        if (i < 6) ++i;
        v -= next;
        previous = next;
    }
    return v;
}

}  // namespace

bool HasPoint(int p) { return p >= 1 && p <= PntCnt && p <= FarPat.points(); }

TextPos PTextPos(double x, double y) { return {x - 4, y + 4}; }

void PolarChart::Line(double x1, double y1, double x2, double y2, long colour, int lineWidth) {
    ChartItem item;
    item.kind = ChartItem::Line;
    item.x1 = x1;
    item.y1 = y1;
    item.x2 = x2;
    item.y2 = y2;
    item.colour = colour;
    item.width = lineWidth;
    items.push_back(std::move(item));
}

void PolarChart::Circle(double x, double y, double r, long colour, bool filled) {
    ChartItem item;
    item.kind = ChartItem::Circle;
    item.x1 = x;
    item.y1 = y;
    item.x2 = r;
    item.colour = colour;
    item.filled = filled;
    items.push_back(std::move(item));
}

void PolarChart::Text(double x, double y, const std::string& text, long colour, bool bold, bool opaque) {
    const TextPos at = PTextPos(x, y);
    ChartItem item;
    item.kind = ChartItem::Text;
    item.x1 = at.x;
    item.y1 = at.y;
    item.text = text;
    item.colour = colour;
    item.bold = bold;
    item.opaque = opaque;
    items.push_back(std::move(item));
}

// ---- grid ----

void PolGrid(PolarChart& chart, const PolarScale& s, int vert, int col) {
    const bool db = col <= 3 && PatKind != 1;
    const bool polar = PatKind != 1 || vert == 0;
    const bool logScale = !LinearScale();
    const double R = s.R;
    ValUnit = FldUnit(db ? 1 : 0, s.hi, ValDiv);
    double low = s.lo + s.step;
    if (logScale) low = db ? s.lo + 7.0 / 12.0 * (s.hi - s.lo) : 0;

    // Spokes start inside the labelled rings, a few steps above where they end.
    const double stop = RingSequence(s, db, low, {});
    const int n = !logScale ? 2 : (db ? 3 : 1);
    const double r15 = Frac(s, MinD(s.hi, stop + n * s.step)) * R;
    const double r5 = Frac(s, MinD(s.hi, stop + (n + 1) * s.step)) * R;

    const double w = kRectShare * R;
    if (polar) {
        for (int a = 0; a <= 360; a += 5) {
            const double c = std::cos(Rad(a)), sn = std::sin(Rad(a));
            if (a % 90 == 0)
                chart.Line(0, 0, R * c, R * sn, kBlack);
            else if (a % 15 == 0)
                chart.Line(r15 * c, r15 * sn, R * c, R * sn, Col(17));
            else
                chart.Line(r5 * c, r5 * sn, R * c, R * sn, Col(18));
            if (a % 15 == 0 && a < 360) {
                const double label = vert == 0 ? CvtPhi(a) : CvtTheta(90 - a);
                chart.Text(1.06 * R * c - 4, 1.06 * R * sn, FmtDbl(label, "#0"), kBlack);
            }
        }
    } else {
        chart.Line(-w, -w, w, -w, kBlack);
        for (int j = 1; j <= 10; ++j) {
            const double y = -w + j * w / 5;
            chart.Line(-w, y, w, y, Col(18));
            chart.Text(-w - 25, y, FmtNumNear(j / 10.0 * SwZ, 3) + " m.", kBlack);
        }
        chart.Line(-w, w, -w, -w, kBlack);
        chart.Text(-w - 25, -w, "0.0 m.", kBlack);
    }

    // The rings' labels are a scale: they read in one form (ScaleTexts). A
    // ring a billionth of a step from 0 is the rounding of the steps that
    // reached it (5e-15 for the 0 of 50 .. 0): it reads 0.
    std::vector<double> values;
    const auto shown = [&](double v) { return std::abs(v) <= 1e-9 * s.step ? 0.0 : v / ValDiv; };
    const double last = RingSequence(s, db, low, [&](double v) { values.push_back(shown(v)); });
    if (!logScale && polar) values.push_back(shown(last));
    const std::vector<std::string> labels = ScaleTexts(values, 4);
    std::size_t next = 0;
    const auto ring = [&](double v) {
        const long colour = next == 0 ? (polar ? kBlack : Col(18)) : Col(17);
        const double r = Frac(s, v) * R;
        const std::string& label = labels[next++];
        if (polar) {
            chart.Circle(0, 0, r, colour);
            chart.Text(-16, r, label, kBlack);
        } else {
            const double x = -w + 1.7 * r;
            chart.Line(x, w, x, -w, colour);
            chart.Text(x, -w - 8, label, kBlack);
        }
    };
    RingSequence(s, db, low, ring);
    if (!logScale && polar) ring(last);

    if (vert != 0) {
        chart.Text(10, R + 10, "Z", kBlack, true);
        if (PatKind != 1) {
            chart.texts.txtCut = "Vertical plane";
            chart.Text(R + 7, -10, "XY", kBlack, true);
        } else {
            chart.texts.txtCut = "Surface wave";
            chart.Text(R, 0, "E", kBlack, true);
        }
    } else {
        chart.texts.txtCut = "Horizontal plane";
        chart.Text(8, R + 10, "Y", kBlack, true);
        chart.Text(R + 7, -9, "X", kBlack, true);
    }
    const int set = PatKind == 1 ? 1 : 0;
    chart.texts.txtCol = PatColText[set][std::clamp(col, 1, 5)] + " [" + ValUnit + "]";
}

// ---- traces ----

namespace {

struct Trace {
    double vmin = 0, vmax = 0;  // of the values drawn, once started
    bool started = false;
    double px = 0, py = 0;

    void To(PolarChart& chart, double x, double y, long colour) {
        if (started) chart.Line(px, py, x, y, colour, chart.width);
        started = true;
        px = x;
        py = y;
    }
    // Takes v into the range: the first value drawn starts it, whatever it is.
    void Take(double v) {
        vmin = started ? std::min(vmin, v) : v;
        vmax = started ? std::max(vmax, v) : v;
    }
};

// The value range of a trace into its range label; a null reads -999 (the
// engine's -999.99 dB) at either end, normalised or not. A trace of no
// point has no range.
void RangeLabel(PolarChart& chart, int c, int t, const Trace& trace) {
    const int k = t == 1 ? 0 : std::clamp(c - 1, 0, 4);
    chart.texts.maxColour[k] = Col(19 + k);
    if (!trace.started) {
        chart.texts.txtMax[k] = std::string();
        return;
    }
    const double vmin = std::max(NormMax + trace.vmin, -999.0), vmax = std::max(NormMax + trace.vmax, -999.0);
    chart.texts.txtMax[k] =
        FmtNumNear(vmin / ValDiv, 4) + " < " + ValUnit + " < " + FmtNumNear(vmax / ValDiv, 4);
}

// Whether point value v (normalised) names column c's maximum: a column
// whose maximum is no level (nulls only) has no direction of it.
bool AtMaximum(int c, double v) { return FarPat.HasLevel(c) && v >= FarPat.Ext(c, 3) - NormMax; }

}  // namespace

void PolScaleAz(PolarChart& chart, int ti, int c, const PolarScale& s, int t, bool cur) {
    if (cur) chart.texts.txtMxAng = std::string(13, ' ');
    if (PatShape == 2) return;
    Trace trace;
    const long colour = Col(18 + t);
    for (int j = GridCnt[1]; j >= 1; --j) {
        const int p = PatIndex(ti, j);
        if (!HasPoint(p)) continue;
        const double phi = FarPat.Ang(p, 2), v = Value(p, c);
        if (cur && AtMaximum(c, v))
            chart.texts.txtMxAng = "Max gain " + PhiLabel().substr(0, 3) + ":" + FmtDbl(CvtPhi(phi), "##0");
        trace.Take(v);
        const double r = Frac(s, v) * s.R;
        double x = r * std::cos(Rad(phi));
        const double y = r * std::sin(Rad(phi));
        if (std::sin(Rad(FarPat.Ang(p, 1))) < 0) x = -x;
        trace.To(chart, x, y, colour);
    }
    RangeLabel(chart, c, t, trace);
}

void PolScaleEl(PolarChart& chart, int pj, int c, const PolarScale& s, int t, bool cur) {
    if (cur) chart.texts.txtMxAng = std::string();
    if (PatShape == 1) return;
    Trace trace;
    const long colour = Col(18 + t);
    const double w = kRectShare * s.R;
    for (int i = 1; i <= GridCnt[0]; ++i) {
        const int p = PatIndex(i, pj);
        if (!HasPoint(p)) continue;
        const double theta = FarPat.Ang(p, 1), v = Value(p, c);
        if (cur && AtMaximum(c, v))
            chart.texts.txtMxAng =
                "Max gain " + ThetaLabel().substr(0, 3) + ":" + FmtDbl(CvtTheta(theta), "##0");
        trace.Take(v);
        const double r = Frac(s, v) * s.R;
        double x = r * std::sin(Rad(theta)), y = r * std::cos(Rad(theta));
        if (PatKind == 1) {  // height against field strength
            x = -w + 1.7 * r;
            y = SwZ > 0 ? theta / SwZ * 2 * w - w : (trace.started ? trace.py : 0);
        }
        trace.To(chart, x, y, colour);
    }
    RangeLabel(chart, c, t, trace);
}

// ---- lobe data ----

namespace {

// One cut as the lobe data see it: values and angles 1..n (index 0 unused).
struct Cut {
    std::vector<double> v, angle;
    std::vector<bool> mirrored;  // theta negative: drawn mirrored across the vertical axis
    int n = 0;
};

Cut AzCut(int ti, int c) {
    Cut cut;
    cut.v.push_back(0);
    cut.angle.push_back(0);
    cut.mirrored.push_back(false);
    for (int j = 1; j <= GridCnt[1]; ++j) {
        const int p = PatIndex(ti, j);
        if (!HasPoint(p)) break;
        cut.v.push_back(Value(p, c));
        cut.angle.push_back(FarPat.Ang(p, 2));
        cut.mirrored.push_back(FarPat.Ang(p, 1) < 0);
    }
    cut.n = static_cast<int>(cut.v.size()) - 1;
    return cut;
}

Cut ElCut(int pj, int c) {
    Cut cut;
    cut.v.push_back(0);
    cut.angle.push_back(0);
    cut.mirrored.push_back(false);
    for (int i = 1; i <= GridCnt[0]; ++i) {
        const int p = PatIndex(i, pj);
        if (!HasPoint(p)) break;
        cut.v.push_back(Value(p, c));
        cut.angle.push_back(FarPat.Ang(p, 1));
        cut.mirrored.push_back(false);
    }
    cut.n = static_cast<int>(cut.v.size()) - 1;
    return cut;
}

// Where a chart angle lies on the outer ring: azimuth from the x axis,
// elevation cuts from the vertical axis.
struct Place {
    double x, y;
};
Place OnRing(bool az, double angle, double R) {
    if (az) return {R * std::cos(Rad(angle)), R * std::sin(Rad(angle))};
    return {R * std::sin(Rad(angle)), R * std::cos(Rad(angle))};
}

class LobeData {
public:
    LobeData(PolarChart& chart, const Cut& cut, bool az, bool d, const PolarScale& s)
        : m_chart(chart), m_cut(cut), m_az(az), m_d(d), m_s(s) {}

    // The lobe scan: lobes whose peak is the cut's maximum, above half the
    // radius and at least 3 dB above the valley before them.
    void Scan(int extraPoints, double extraValue) {
        const int n = m_cut.n;
        if (n < 1) return;
        const double thr = ScaleVal(m_s.lo, m_s.hi, 0.5, ScaleK);
        double top = -1e300;
        for (int j = 1; j <= n; ++j) top = std::max(top, m_cut.v[j]);
        double valley = -999, prev = top;
        bool inLobe = false;
        for (int j = 1; j <= n + extraPoints; ++j) {
            const double e = j <= n ? m_cut.v[j] : extraValue;
            if (e >= prev) {
                inLobe = true;
            } else if (inLobe) {
                inLobe = false;
                const int peakAt = j - 1;
                if (prev >= top) {
                    const double peak = m_cut.v[peakAt];
                    if (peak >= thr && peak - 3 >= valley) {
                        valley = peak;
                        Annotate(peakAt, j < n);
                    }
                }
            } else {
                valley = std::min(valley, e);
            }
            prev = e;
        }
    }

private:
    double Angle(int i) const { return m_cut.angle[i]; }

    // The label angle of a chart angle.
    double Shown(double a) const { return m_az ? CvtPhi(a) : CvtTheta(a); }

    // The -3 dB point from the peak in one direction (+1, -1), 0 when none.
    int HalfPower(int at, double peak, int direction) const {
        const int n = m_cut.n;
        const int steps = m_az ? static_cast<int>(Nearest(n / 2.0)) : n;
        const double level = peak - 3;
        int previous = 0;
        for (int m = 1; m <= steps; ++m) {
            int t = at + direction * m;
            if (t > n) t -= n;
            if (t < 1) t += n;
            if (t < 1 || t > n) return 0;
            if (m_cut.v[t] < level) {
                if (m > 1 && std::abs(m_cut.v[t] - level) > std::abs(m_cut.v[previous] - level))
                    return previous;
                return t;
            }
            previous = t;
        }
        return 0;
    }

    // A -3 dB line with its angle; returns the half width.
    double HalfLine(int t, double alpha, int direction) {
        if (t == 0) return 0;
        const long colour = Col(26);
        const double beta = Angle(t);
        Place ring = OnRing(m_az, beta, m_s.R);
        double labelAngle = beta;
        if (m_az && m_cut.mirrored[t]) {
            ring.x = -ring.x;
            labelAngle = Mod360(Nearest(540 - beta));
        }
        const double f = Frac(m_s, m_cut.v[t]);
        m_chart.Line(0, 0, ring.x, ring.y, colour);
        m_chart.Circle(ring.x * f, ring.y * f, 2, colour, true);
        if (std::abs(alpha - beta) > 15)
            m_chart.Text(ring.x - 10, ring.y + 8, Degrees(Shown(labelAngle)), colour, false, true);
        if (!m_az) return std::abs(beta - alpha);
        double width = direction > 0 ? beta - alpha : alpha - beta;
        if (width < 0) width += 360;
        return width;
    }

    void Annotate(int at, bool forward) {
        const double peak = m_cut.v[at];
        double alpha = Angle(at);
        double w1 = 0, w2 = 0;
        if (m_d && forward) w1 = HalfLine(HalfPower(at, peak, 1), alpha, 1);
        if (m_d) w2 = HalfLine(HalfPower(at, peak, -1), alpha, -1);

        Place ring = OnRing(m_az, alpha, m_s.R);
        if (m_az && m_cut.mirrored[at]) {
            ring.x = -ring.x;
            alpha = Mod360(Nearest(540 - alpha));
        }
        const long colour = Col(25);
        const double f = Frac(m_s, peak);
        m_chart.Line(0, 0, ring.x, ring.y, colour);
        m_chart.Circle(ring.x * f, ring.y * f, 2, colour, true);
        const std::string u = UnitSuffix();
        const double step = m_chart.line;
        m_chart.Text(ring.x - 10, ring.y + 8, Degrees(Shown(alpha)), colour, false, true);
        m_chart.Text(ring.x - 10, ring.y + 8 - step, FmtNumNear(peak / ValDiv, 5) + u, colour, false, true);
        if (m_d) {
            const double width = m_az ? Mod360(Nearest(w1 + w2)) : w1 + w2;
            m_chart.Text(ring.x - 10, ring.y + 8 - 2 * step, "bw: " + Degrees(width), colour, false, true);
        }
        const int back = BackPoint(alpha, peak);
        if (back > 0)
            m_chart.Text(ring.x - 10, ring.y + 8 - 3 * step,
                         "fb: " + FmtNumNear((peak - m_cut.v[back]) / ValDiv, 4) + u, colour, false, true);
    }

    // The first point exactly opposite the lobe with a lower value, 0 none.
    int BackPoint(double alpha, double peak) const {
        double back;
        if (m_az) {
            back = Mod360(Nearest(alpha + 180));
        } else if (GndType == -1) {
            back = alpha - 180;
            if (back < -180) back += 360;
        } else {
            back = -alpha;
        }
        for (int m = 1; m <= m_cut.n; ++m) {
            double a = Angle(m);
            if (m_az && m_cut.mirrored[m]) a = Mod360(Nearest(540 - a));
            if (a == back && m_cut.v[m] < peak) return m;
        }
        return 0;
    }

    PolarChart& m_chart;
    const Cut& m_cut;
    bool m_az, m_d;
    const PolarScale& m_s;
};

}  // namespace

void PolPlotAz(PolarChart& chart, int ti, bool d, int c, const PolarScale& s) {
    const Cut cut = AzCut(ti, c);
    LobeData(chart, cut, true, d, s).Scan(0, 0);
}

void PolPlotEl(PolarChart& chart, int pj, bool d, int c, const PolarScale& s) {
    const Cut cut = ElCut(pj, c);
    if (cut.n < 1) return;
    // A closed cut goes on past its end to the second point, so that a lobe
    // peaking at the last point is annotated; an open one ends with a drop.
    const bool closed = Mod360(Nearest(cut.angle[1] + 360)) == Mod360(Nearest(cut.angle[cut.n] + 360));
    const double extra = closed && cut.n >= 2 ? cut.v[2] : -999;
    LobeData(chart, cut, false, d, s).Scan(1, extra);
}

// ---- pointer and structure ----

void PatMark(PolarChart& chart, int ti, int pj, const PolarScale& s, int vert, int c) {
    const int p = PatIndex(ti, pj);
    if (!HasPoint(p)) return;
    const double v = Value(p, c);
    double a, labelAngle;
    Place at;
    if (vert != 0) {
        a = FarPat.Ang(p, 1);
        at = OnRing(false, a, s.R);
        labelAngle = CvtTheta(a);
    } else {
        a = FarPat.Ang(p, 2);
        at = OnRing(true, a, s.R);
        if (FarPat.Ang(p, 1) < 0) {
            a = Mod360(Nearest(540 - a));
            at.x = -at.x;
        }
        labelAngle = CvtPhi(a);
    }
    const long colour = Col(24);
    const double f = Frac(s, v);
    chart.Line(0, 0, at.x, at.y, colour);
    chart.Circle(at.x * f, at.y * f, 2, colour, true);
    chart.Text(at.x / 2 - 10, at.y / 2 + 10, FmtDbl(labelAngle) + " dg", kBlack, false, true);
    chart.Text(at.x / 2 - 10, at.y / 2 + 10 - std::max(13.0, chart.line),
               FmtNumNear(v / ValDiv, 5) + UnitSuffix(), kBlack, false, true);
}

void PatStruct(PolarChart& chart, double a, double k, int vert, double x0, double y0) {
    // The view's polar angle and azimuth: from the horizon across a
    // vertical cut, from above onto a horizontal one.
    const double polar = vert != 0 ? 90 : 0;
    const double azim = vert != 0 ? a - 90 : -90;
    const double sa = std::sin(Rad(polar)), ca = std::cos(Rad(polar));
    const double sb = std::sin(Rad(azim)), cb = std::cos(Rad(azim));
    const auto X = [&](double x, double y) { return k * (-sb * x + cb * y) - x0; };
    const auto Y = [&](double x, double y, double z) {
        return k * (-ca * cb * x - ca * sb * y + sa * z) - y0;
    };
    const long colour = Col(27);
    for (int i = 1; i <= PatCnt && i <= PatchTab.capacity(); ++i) {
        const int corners = PatchTab.Shape[i] == 'T' ? 3 : 4;
        for (int m = 1; m <= corners; ++m) {
            const int e = m == corners ? 1 : m + 1;
            chart.Line(X(PatchTab.X[i][m], PatchTab.Y[i][m]),
                       Y(PatchTab.X[i][m], PatchTab.Y[i][m], PatchTab.Z[i][m]),
                       X(PatchTab.X[i][e], PatchTab.Y[i][e]),
                       Y(PatchTab.X[i][e], PatchTab.Y[i][e], PatchTab.Z[i][e]), colour);
        }
    }
    const int lineWidth = WirCnt <= 256 ? 2 : 1;
    for (int i = 1; i <= WirCnt && i <= WireTab.capacity(); ++i)
        chart.Line(X(WireTab.X1[i], WireTab.Y1[i]), Y(WireTab.X1[i], WireTab.Y1[i], WireTab.Z1[i]),
                   X(WireTab.X2[i], WireTab.Y2[i]), Y(WireTab.X2[i], WireTab.Y2[i], WireTab.Z2[i]), colour,
                   lineWidth);
}
