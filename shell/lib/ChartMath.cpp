#include "shell/lib/ChartMath.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "shell/lib/Colours.h"
#include "shell/lib/Format.h"
#include "shell/lib/Units.h"

int ChartScaleX = 0;
int ChartScaleY = 0;
int ChartTextX = 120;
int ChartTextY = 240;
int& DrwScaleX = ChartScaleX;
int& DrwScaleY = ChartScaleY;
int& DrwTextX = ChartTextX;
int& DrwTextY = ChartTextY;

namespace {

constexpr int kSolid = 0, kDashed = 1, kDotted = 2;
// No axis gets more ticks than this: an absurd range must not hang the window.
constexpr int kMaxTicks = 1000;

// Tick values are computed as base + n × step; this much slack (relative to
// the step) keeps a tick that lands on the range's end despite rounding.
constexpr double kSlack = 1e-9;
// The least room between two texts on a line, in text steps.
constexpr double kTextGap = 0.5;
// Number texts widen to tell values apart up to this many characters.
constexpr int kWidestText = 10;
// A linear tick this close to a whole multiple of its step (relative to the
// step) lies on it: limits read from single-precision tables put the zero
// tick of -0.2 .. 0.2 at -3e-9.
constexpr double kSnap = 1e-3;

double Snapped(double v, double step) {
    const double n = std::nearbyint(v / step);
    return std::abs(v - n * step) <= kSnap * std::abs(step) ? n * step : v;
}

double Decade(double x) { return std::floor(std::log10(x) + 1e-12); }

// Whether a number text has an exponent ("5.e-3").
bool ExponentForm(const std::string& text) { return text.find('e') != std::string::npos; }

// The exponent of the compressed scale, recomputed only for another k.
double Exponent(double k, double& lastK, double& lastQ) {
    if (k != lastK) {
        lastK = k;
        lastQ = std::log(2.0) / std::log(1.0 / k);
    }
    return lastQ;
}

bool Linear(double k) { return k == 0.5 || !(k > 0 && k < 1); }

// Builds a drawing list the way the primitives draw: lines move the
// current position to their end; texts stand at an offset (in text steps)
// from the current position taken in whole units.
class ListPen {
public:
    explicit ListPen(std::vector<ChartItem>& items) : m_items(items) {}
    void Line(double x1, double y1, double x2, double y2, long colour, int style) {
        ChartItem item;
        item.kind = ChartItem::Line;
        item.x1 = ChartScaleX * x1;
        item.y1 = ChartScaleY * y1;
        item.x2 = m_x = ChartScaleX * x2;
        item.y2 = m_y = ChartScaleY * y2;
        item.colour = colour;
        item.style = style;
        m_items.push_back(item);
    }
    void Text(double dx, double dy, const std::string& text, long colour, bool bold) {
        ChartItem item;
        item.kind = ChartItem::Text;
        item.x1 = std::nearbyint(m_x) + ChartTextX * dx;
        item.y1 = std::nearbyint(m_y) + ChartTextY * dy;
        item.colour = colour;
        item.bold = bold;
        item.text = text;
        m_items.push_back(item);
    }

private:
    std::vector<ChartItem>& m_items;
    double m_x = 0, m_y = 0;
};

// Which ticks of a logarithmic x axis get a label, by the span e in decades
// and the tick's count k.
bool XLabelled(double e, int k) {
    if (e < 0.501) return true;
    const bool odd = k % 2 == 1;
    if (e < 0.801) return odd || k <= 8;
    if (e < 1.201) return (odd && k <= 16) || k <= 4;
    return (odd && k <= 8) || k % 4 == 3;
}

// Which ticks of the y axis get a line and which a label: i is the tick's
// multiple of its decade on a logarithmic axis (1 on a linear one), d the
// number of decades.
void YMarks(bool log, int d, int i, bool& line, bool& label) {
    if (!log || d == 1) {
        line = true;
        label = i <= 6 || i == 8;
    } else if (i == 1) {
        line = label = true;
    } else if (d <= 4) {
        line = i % 2 == 0;
        label =
            (d == 2 && (i == 2 || i == 4 || i == 6)) || (d == 3 && (i == 2 || i == 4)) || (d == 4 && i == 4);
    } else {
        line = i == 5;
        label = line && d == 5;
    }
}

bool Finite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

namespace {

// Past the table's largest value (1e5) the 1-2-5 series goes on, up to
// values without finite size (a perfect match's -2e100 dB), which stop at
// the table's end.
constexpr double kUnbounded = 1e99;
bool PastTable(double v) { return v > StepTab[43] && v < kUnbounded; }

// The least value of the series at or above v (v past the table).
double SeriesAtOrAbove(double v) {
    const double d = std::pow(10.0, Decade(v));
    for (const double m : {1.0, 2.0, 5.0})
        if (m * d >= v) return m * d;
    return 10 * d;
}

// The largest value of the series below v, or at or below it (v past the table).
double SeriesBelow(double v, bool orAt) {
    const double d = std::pow(10.0, Decade(v));
    for (const double m : {5.0, 2.0, 1.0})
        if (m * d < v || (orAt && m * d == v)) return m * d;
    return d / 2;
}

}  // namespace

void NiceRange(double& lo, double& hi, bool log) {
    if (log && lo > 0 && hi > 0) {
        lo = std::pow(10.0, Decade(lo));
        hi = std::pow(10.0, Decade(hi) + 1);
        return;
    }
    if (log && lo < 0 && hi < 0) {
        lo = -std::pow(10.0, Decade(-lo) + 1);
        hi = -std::pow(10.0, Decade(-hi));
        return;
    }
    if (PastTable(lo)) {
        lo = SeriesBelow(lo, false);
    } else if (PastTable(-lo)) {
        lo = -SeriesAtOrAbove(-lo);
    } else if (lo > 0) {
        int i = 43;
        while (i >= 2 && !(StepTab[i] < lo)) --i;
        lo = i >= 2 ? StepTab[i] : 0;
    } else {
        int i = 1;
        while (i <= 42 && !(StepTab[i] >= -lo)) ++i;
        lo = i == 1 ? 0 : (i <= 42 ? -StepTab[i] : -StepTab[43]);
    }
    if (PastTable(hi)) {
        hi = SeriesAtOrAbove(hi);
    } else if (PastTable(-hi)) {
        hi = -SeriesBelow(-hi, true);
    } else if (hi >= 0) {
        int i = 1;
        while (i <= 42 && !(StepTab[i] >= hi)) ++i;
        hi = i <= 42 ? StepTab[i] : StepTab[43];
    } else {
        int i = 43;
        while (i >= 2 && !(StepTab[i] <= -hi)) --i;
        hi = i >= 2 ? -StepTab[i] : -StepTab[1];
    }
}

double NiceStep(double step) {
    double lo = 0;
    NiceRange(lo, step, false);
    return step;
}

int ColIdx(double f) {
    if (!(f > 0)) return 0;  // NaN too
    return static_cast<int>(std::min<double>(ColMax, std::floor(std::min(f, 2.0) * (ColMax + 1))));
}

double ScalePos(double lo, double hi, double v, double k) {
    static double lastK = 0.5, lastQ = 1;
    if (v < lo || hi - lo < 1e-99) return 0;
    const double f = (v - lo) / (hi - lo);
    return Linear(k) ? f : std::pow(f, Exponent(k, lastK, lastQ));
}

double ScaleVal(double lo, double hi, double t, double k) {
    static double lastK = 0.5, lastQ = 1;
    if (hi - lo < 1e-99) return 0;
    return Linear(k) ? lo + (hi - lo) * t : lo + (hi - lo) * std::pow(t, 1 / Exponent(k, lastK, lastQ));
}

namespace {

// A tick of the x axis and its label ("" for none).
struct XTick {
    double x;
    std::string label;
};

// The ticks of a logarithmic x axis: the step grows tenfold after every 18
// ticks, from xmin / 2 that is 1, 1.5, 2 .. 9.5 times each decade; labels
// where XLabelled says so, the scale's texts from width 5 (ScaleTexts).
std::vector<XTick> LogTicks(double xmin, double xmax, double e, double step) {
    std::vector<XTick> ticks;
    std::vector<double> labelled;
    double base = xmin;
    for (int n = 0, k = 0; step > 0 && static_cast<int>(ticks.size()) < kMaxTicks; ++n) {
        const double x = base + n * step;
        if (!(x <= xmax + kSlack * step)) break;
        ++k;
        ticks.push_back({x, {}});
        if (XLabelled(e, k)) labelled.push_back(x);
        if (k == 18) {
            base += (n + 1) * step;
            n = -1;
            k = 0;
            step *= 10;
        }
    }
    const std::vector<std::string> texts = ScaleTexts(labelled, 5);
    std::size_t next = 0;
    for (XTick& tick : ticks)
        if (next < labelled.size() && tick.x == labelled[next]) tick.label = texts[next++];
    return ticks;
}

// Whole multiples of the step from xmin to xmax: they read as round values
// wherever the axis starts, and the zero tick is exactly 0.
std::vector<double> Multiples(double xmin, double xmax, double step) {
    std::vector<double> values;
    const double base = std::ceil(xmin / step - kSlack);
    for (int n = 0; step > 0 && n < kMaxTicks; ++n) {
        const double x = (base + n) * step;
        if (!(x <= xmax + kSlack * step)) break;
        values.push_back(x);
    }
    return values;
}

// The widest label as measured, in the surface's units.
double Widest(const std::vector<std::string>& labels,
              const std::function<double(const std::string&)>& width) {
    double widest = 0;
    for (const std::string& label : labels) widest = std::max(widest, width(label));
    return widest;
}

// Whether the labels fit between ticks a step apart on an x axis of the
// span: a character taken as one text step, or as measured where that is
// wider (the steps stay round: "-5.e-3" labels would fit between ticks
// that narrow labels leave further apart).
bool FitBetween(const std::vector<std::string>& labels, double step, double span, const LabelRoom& room) {
    const auto width = [&room](const std::string& label) {
        const double characters = static_cast<double>(label.size()) * ChartTextX;
        return room.width ? std::max(characters, room.width(label)) : characters;
    };
    return Widest(labels, width) + kTextGap * ChartTextX <= ChartScaleX * step / span;
}

// The ticks of a linear x axis, labelled as a scale from width 5
// (ScaleTexts): where two neighbours would read the same ("300.1 300.1" at
// 0.05 MHz steps) the labels widen; the step grows along the 1-2-5
// series until the labels fit between their ticks.
std::vector<XTick> LinearTicks(double xmin, double xmax, double step, const LabelRoom& room) {
    std::vector<double> values = Multiples(xmin, xmax, step);
    std::vector<std::string> labels = ScaleTexts(values, 5, step);
    for (int tries = 0;
         tries < kMaxTicks && values.size() > 2 && !FitBetween(labels, step, xmax - xmin, room); ++tries) {
        step = NiceStep(step * 1.5);
        values = Multiples(xmin, xmax, step);
        labels = ScaleTexts(values, 5, step);
    }
    std::vector<XTick> ticks;
    for (std::size_t i = 0; i < values.size(); ++i) ticks.push_back({values[i], labels[i]});
    return ticks;
}

// A tick of a y axis: its value and, on a logarithmic axis, its multiple
// 1..9 of the decade (1 on a linear one).
struct YTick {
    double v;
    int i;
};

// The ticks of a linear y axis: the whole multiples of the step within
// ymin..ymax (a range that starts off them, -0.041 .. 0.039, is ticked at
// -0.04, not -0.041), from the top downwards or from the bottom upwards.
std::vector<YTick> LinearYTicks(double ymin, double ymax, double step, bool downwards) {
    std::vector<double> values = Multiples(ymin, ymax, step);
    if (downwards) std::reverse(values.begin(), values.end());
    std::vector<YTick> ticks;
    for (double v : values) ticks.push_back({v, 1});
    return ticks;
}

// The labels of a linear y axis: its ticks (snapped to the step) as a scale
// from width 4 (ScaleTexts), each within a twentieth of near, or of itself
// for near 0: a linear axis' ticks -1e-8, -1.2e-8 and -1.4e-8 read so, not
// "-1e-8" three times, -0.02 not "-0"; the compressed scale's ticks lie
// closer together near its lower end.
std::vector<std::string> LinearYLabels(const std::vector<YTick>& ticks, double step, double near) {
    std::vector<double> values;
    for (const YTick& tick : ticks) values.push_back(Snapped(tick.v, step));
    return ScaleTexts(values, 4, near);
}

// Whether the labels of a left y axis fit left of it, with ticks a step apart
// on an axis of the span a line apart at least, and read in the fixed form
// (a step whose labels all need an exponent gives way to a wider one).
bool FitLeft(const std::vector<std::string>& labels, double step, double span, const LabelRoom& room) {
    const bool fixed = std::none_of(labels.begin(), labels.end(), ExponentForm);
    return fixed && Widest(labels, room.width) <= room.left &&
           ChartScaleY * step / std::abs(span) >= room.lineHeight;
}

// The ticks of a logarithmic y axis: 1 .. 9 times each decade from first.
std::vector<YTick> LogYTicks(double ymin, double ymax, double first) {
    std::vector<YTick> ticks;
    double base = first, v = first, step = first;
    for (int n = 0, i = 1; static_cast<int>(ticks.size()) < kMaxTicks;) {
        const double slack = kSlack * std::abs(step);
        if (!(v >= ymin - slack && v <= ymax + slack)) break;
        ticks.push_back({v, i});
        v = base + ++n * step;
        if (++i > 9) {  // the next decade, 1 .. 9 times its power of ten
            base = v;
            n = 0;
            i = 1;
            step *= 10;
        }
    }
    return ticks;
}

// The labels of a logarithmic y axis, "" for a tick without one (d: the
// number of decades): the labelled ticks as a scale from width 4
// (ScaleTexts), each within a twentieth of its tick, so that the
// reflection's -1e-9 .. -1e-8 dB never read "-0" three times.
std::vector<std::string> LogYLabels(const std::vector<YTick>& ticks, int d) {
    std::vector<double> values;
    for (const YTick& tick : ticks) {
        bool line = false, label = false;
        YMarks(true, d, tick.i, line, label);
        if (line && label) values.push_back(tick.v);
    }
    const std::vector<std::string> texts = ScaleTexts(values, 4);
    std::vector<std::string> labels;
    std::size_t next = 0;
    for (const YTick& tick : ticks)
        labels.push_back(next < values.size() && tick.v == values[next] ? texts[next++] : std::string());
    return labels;
}

// The ticks of the compressed scale: linear steps, finer near the lower end
// where a strongly compressed scale spreads small values out.
std::vector<YTick> CompressedYTicks(double ymin, double ymax, double step, double k) {
    std::vector<YTick> ticks;
    for (double v = ymin; static_cast<int>(ticks.size()) < kMaxTicks;) {
        const double slack = kSlack * std::abs(step);
        if (!(v >= ymin - slack && v <= ymax + slack)) break;
        ticks.push_back({v, 1});
        double next = step;
        if (k < 0.11 && v < ymin + 0.1 * step)
            next = step / 20;
        else if (k < 0.21 && v < ymin + step)
            next = step / 5;
        v += next;
    }
    return ticks;
}

}  // namespace

std::vector<ChartItem> XAxisItems(double xmin, double xmax, const std::string& unit, long colour, bool grid,
                                  double m, bool log, const LabelRoom& room) {
    std::vector<ChartItem> items;
    if (!Finite({xmin, xmax, m})) return items;
    const bool isLog = log && xmin > 0 && xmax > 0;
    double e = 0, step = 0;
    if (isLog) {
        e = std::log10(xmax / xmin);
        step = e >= 0.9001 ? xmin / 2 : NiceStep((xmax - xmin) / 15);
    } else {
        e = xmax - xmin;
        step = NiceStep(m != 0 ? e / 10 : e / 15);
    }
    if (e == 0) return items;
    ListPen pen(items);
    pen.Line(-m, -m, 1 + m, -m, colour, kSolid);
    pen.Text(1.1 - 28 * m, -0.15 - m, unit, colour, m != 0);
    const double top = grid ? 1 + m : 0.02 - m;
    const double unitStart = ChartScaleX * (1 + m) + ChartTextX * (1.1 - 28 * m);
    for (const XTick& tick : isLog ? LogTicks(xmin, xmax, e, step) : LinearTicks(xmin, xmax, step, room)) {
        const double u = isLog ? std::log10(tick.x / xmin) / e : (tick.x - xmin) / e;
        pen.Line(u, top, u, -m, grid ? kGridGrey : colour, grid ? kDotted : kSolid);
        // Without a measured room, a label that would run into the unit
        // text at the axis end is left out (a character is about one text
        // step wide).
        const double labelEnd = ChartScaleX * u + ChartTextX * (static_cast<double>(tick.label.size()) - 1.5);
        const bool intoUnit = !room.width && !unit.empty() && labelEnd >= unitStart - kTextGap * ChartTextX;
        if (!tick.label.empty() && !intoUnit) pen.Text(-1.5, -0.15 - m, tick.label, colour, false);
    }
    return items;
}

std::vector<ChartItem> YAxisItems(double ymin, double ymax, const std::string& title, long colour, int side,
                                  bool grid, double m, bool log, double k, const LabelRoom& room) {
    std::vector<ChartItem> items;
    if (!Finite({ymin, ymax, m})) return items;
    const bool isLog = log && ymin * ymax > 0;
    const bool compressed = !isLog && side == 1;
    const bool left = side != 0;
    const double e = isLog ? std::log10(ymax / ymin) : ymax - ymin;
    if (e == 0) return items;
    std::vector<YTick> ticks;
    std::vector<std::string> labels;
    double step = NiceStep(e / 10);
    if (isLog) {
        ticks = LogYTicks(ymin, ymax, ymin < 0 ? ymax : ymin);
        labels = LogYLabels(ticks, static_cast<int>(std::nearbyint(std::abs(e))));
    } else if (compressed) {
        ticks = CompressedYTicks(ymin, ymax, step, k);
        labels = LinearYLabels(ticks, step, 0);
    } else {
        const bool downwards = std::abs(ymin) < std::abs(ymax);
        const bool fit = left && room.width;
        ticks = LinearYTicks(ymin, ymax, step, downwards);
        labels = LinearYLabels(ticks, step, std::abs(step));
        for (int tries = 0; fit && tries < kMaxTicks && !FitLeft(labels, step, e, room); ++tries) {
            // Two ticks at least stay.
            const double wider = NiceStep(step * 1.5);
            std::vector<YTick> fewer = LinearYTicks(ymin, ymax, wider, downwards);
            if (fewer.size() < 2) break;
            step = wider;
            ticks = std::move(fewer);
            labels = LinearYLabels(ticks, step, std::abs(step));
        }
    }
    ListPen pen(items);
    const double axisX = left ? -m : 1 + m;
    pen.Line(axisX, -m, axisX, 1 + m, colour, kSolid);
    if (left)
        pen.Text(15 * m - 3, 1.25 - 15 * m, title, colour, m != 0);
    else
        pen.Text(m - 2, 1.25, title, colour, m != 0);
    const double start = left ? (grid ? 1 + m : 0.005 - m) : (grid ? -m : 0.995 + m);
    const int d = static_cast<int>(std::nearbyint(std::abs(e)));
    for (std::size_t n = 0; n < ticks.size(); ++n) {
        const double v = ticks[n].v;
        const double t = isLog        ? std::log10(v / ymin) / e
                         : compressed ? ScalePos(ymin, ymax, v, k)
                                      : (v - ymin) / e;
        bool line = false, label = false;
        YMarks(isLog, d, ticks[n].i, line, label);
        if (!line) continue;
        const bool grey = grid && t >= 1e-6;
        const bool solid = !grid || t < 0.001 || (isLog && ticks[n].i == 1);
        pen.Line(start, t, axisX, t, grey ? kGridGrey : 0, solid ? kSolid : kDotted);
        if (label) pen.Text(left ? -3.2 - m : 0.5 + m, 0.5, labels[n], colour, false);
    }
    if (ymin * ymax < 0 && -ymin / e > 0.001) pen.Line(0, -ymin / e, 1, -ymin / e, 0, kDashed);
    return items;
}

namespace {

// Values closer than this (relative) are one value, which ten digits could
// not tell apart anyway: the totals of a uniform field, a rounding apart,
// must not widen to ten digits of noise.
constexpr double kSame = 1e-9;
// A scale's labels are all in the fixed form where each fits in this many
// characters ("100000", "0.0001"), else all in the exponent form.
constexpr int kWidestFixed = 7;

// Whether two neighbours of different value read the same.
bool Repeats(const std::vector<double>& values, const std::vector<std::string>& texts) {
    for (std::size_t i = 1; i < values.size(); ++i)
        if (texts[i] == texts[i - 1] && std::abs(values[i] - values[i - 1]) >
                                            kSame * std::max(std::abs(values[i]), std::abs(values[i - 1])))
            return true;
    return false;
}

// Whether a text reads back within near of the value.
bool Within(const std::string& text, double v, double near) {
    double read = 0;
    const auto end = std::from_chars(text.data(), text.data() + text.size(), read);
    return end.ec == std::errc() && end.ptr == text.data() + text.size() && std::abs(read - v) <= near;
}

// The shortest fixed text of v ("0.0001", "100000") that reads within near.
std::string FixedText(double v, double near) {
    std::string text;
    for (int places = 0; places <= kWidestText; ++places) {
        text = FmtDbl(v, places == 0 ? "0" : "0." + std::string(places, '#'));
        if (text.back() == '.') text.pop_back();
        if (Within(text, v, near)) break;
    }
    return text;
}

// The exponent text of v with at least places decimals ("1.e5", "2.5e5",
// as FmtNum writes it) that reads within near; 0 reads "0".
std::string ExponentText(double v, double near, int places) {
    if (v == 0) return "0";
    std::string text;
    for (; places <= kWidestText; ++places) {
        text = FmtDbl(v, "0." + std::string(places, '#') + "e-0");
        if (Within(text, v, near)) break;
    }
    return text;
}

// The labels of a scale in one form: where some read in the exponent form
// and others in the fixed one ("1.e5 4.e4 4000"), all in the fixed form
// where each fits in kWidestFixed characters, else all in the exponent
// form, with as many decimals as they need to differ. 0 and the texts of
// non-finite values fit either form.
std::vector<std::string> OneForm(const std::vector<double>& values, std::vector<std::string> texts,
                                 const std::function<double(double)>& near) {
    const auto plain = [&](std::size_t i) { return values[i] != 0 && std::isfinite(values[i]); };
    bool exponent = false, fixed = false;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!plain(i)) continue;
        (ExponentForm(texts[i]) ? exponent : fixed) = true;
    }
    if (!exponent || !fixed) return texts;
    std::vector<std::string> fixedTexts = texts;
    bool fits = true;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!plain(i)) continue;
        if (ExponentForm(texts[i])) fixedTexts[i] = FixedText(values[i], near(values[i]));
        fits = fits && static_cast<int>(fixedTexts[i].size()) <= kWidestFixed;
    }
    if (fits && !Repeats(values, fixedTexts)) return fixedTexts;
    for (int places = 0;; ++places) {
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (plain(i)) texts[i] = ExponentText(values[i], near(values[i]), places);
        if (!Repeats(values, texts) || places >= kWidestText) return texts;
    }
}

}  // namespace

std::vector<std::string> ScaleTexts(const std::vector<double>& values, int width, double step) {
    const auto near = [step](double v) { return step > 0 ? step / 20 : std::abs(v) / 20; };
    std::vector<std::string> texts;
    for (;; ++width) {
        texts.clear();
        // A negative label takes one more character for its sign: -1000
        // reads "-1000", not "-1e3".
        for (double v : values)
            texts.push_back(std::isfinite(v) ? FmtNum(v, NumWidth(v, width + (v < 0), near(v)))
                                             : FmtNumNear(v, width));
        if (!Repeats(values, texts) || width >= kWidestText) break;
    }
    return OneForm(values, std::move(texts), near);
}

std::string DistinctText(double v, const std::vector<double>& neighbours, int width) {
    if (!std::isfinite(v)) return FmtNumNear(v, width);
    for (width = NearWidth(v, width);; ++width) {
        std::string text = FmtNum(v, width);
        const bool repeats = std::any_of(neighbours.begin(), neighbours.end(),
                                         [&](double n) { return FmtNum(n, width) == text; });
        if (!repeats || width >= kWidestText) return text;
    }
}

namespace {

// The labels of a graded legend at every every-th of its values.
std::vector<std::string> LegendTexts(const std::vector<double>& values, int every) {
    std::vector<double> shown;
    for (std::size_t n = 0; n < values.size(); n += static_cast<std::size_t>(every))
        shown.push_back(values[n]);
    return ScaleTexts(shown, 4);
}

// Which borders of a graded legend (every 1st, 2nd, 4th ... of its values)
// are labelled: without a measured room every one; with it those that leave
// the most labels whole beside the bar, a line apart (a field of 70.02 ..
// 70.03 needs eight characters at every border, five at the ends). Returns
// every, and the labels in texts.
int LegendLabels(const std::vector<double>& values, double height, const LabelRoom& room,
                 std::vector<std::string>& texts) {
    constexpr int kBands = 16;
    texts = LegendTexts(values, 1);
    if (!room.width) return 1;
    int best = 1;
    long most = -1;
    for (int every = 1; every <= kBands; every *= 2) {
        std::vector<std::string> labels = LegendTexts(values, every);
        const long whole = std::count_if(labels.begin(), labels.end(),
                                         [&](const std::string& t) { return room.width(t) <= room.left; });
        const long shown = height * every / kBands >= room.lineHeight ? whole : 0;
        if (shown > most) {
            most = shown;
            best = every;
            texts = std::move(labels);
        }
    }
    return best;
}

}  // namespace

std::vector<ChartItem> LegendItems(double x1, double y1, double x2, double y2, double vmin, double vmax,
                                   double unit, double k, double scaleWidth, double scaleHeight,
                                   const LabelRoom& room) {
    std::vector<ChartItem> items;
    if (!(vmax > vmin)) return items;
    std::vector<double> values{vmin, vmax};
    std::vector<std::string> texts;
    int every = 1;
    if (unit != 0) {
        values.clear();
        for (int n = 0; n <= 16; ++n) values.push_back(ScaleVal(vmin / unit, vmax / unit, n / 16.0, k));
        every = LegendLabels(values, std::abs(y2 - y1), room, texts);
    } else {
        texts = ScaleTexts(values, 4);
    }
    auto label = [&](double y, std::size_t i) {
        ChartItem item;
        item.kind = ChartItem::Label;
        item.x1 = x2 + 0.005 * scaleWidth;
        item.y1 = y - 0.012 * scaleHeight;
        item.text = texts[i];
        items.push_back(item);
    };
    auto band = [&](double from, double to, long colour) {
        ChartItem item;
        item.kind = ChartItem::Box;
        item.x1 = x1;
        item.y1 = from;
        item.x2 = x2;
        item.y2 = to;
        item.colour = colour;
        items.push_back(item);
    };
    auto level = [&](double f) { return y1 + (y2 - y1) * f; };
    if (unit == 0) {
        band(y1, level(0.33), 0x00FF00);
        band(level(0.33), level(0.66), 0x00FFFF);
        band(level(0.66), y2, 0x0000FF);
        label(level(0.33), 0);
        label(level(0.66), 1);
        return items;
    }
    for (int n = 0; n <= 16; ++n) {
        const double f = n / 16.0;
        if (n % every == 0) label(level(f), static_cast<std::size_t>(n / every));
        if (n > 0)
            band(level((n - 1) / 16.0), level(f),
                 static_cast<long>(ColRgb[ColIdx((n - 1) / 16.0 + 1.0 / 32)]));
    }
    return items;
}

bool Covers(const TextBox& a, const TextBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inked(const std::string& text) { return text.find_first_not_of(' ') != std::string::npos; }

void DropCoveredTexts(std::vector<ChartItem>& items, const std::function<TextBox(const ChartItem&)>& box,
                      std::vector<TextBox>& kept) {
    std::vector<ChartItem> shown;
    for (ChartItem& item : items) {
        if ((item.kind == ChartItem::Text || item.kind == ChartItem::Label) && Inked(item.text)) {
            const TextBox b = box(item);
            if (std::any_of(kept.begin(), kept.end(), [&](const TextBox& k) { return Covers(b, k); }))
                continue;
            kept.push_back(b);
        }
        shown.push_back(std::move(item));
    }
    items = std::move(shown);
}
