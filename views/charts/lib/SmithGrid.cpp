#include "views/charts/lib/SmithGrid.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FileNumbers.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"

namespace {

constexpr std::string_view kTab = "\t";
constexpr int kMaxPairs = 19;
// Minor ticks between two marks at most: a division count from the file is
// a number like any other, and a huge one would only blacken the ruler.
constexpr double kMaxDivisions = 1000;
// The height of a ruler label in chart units (the picture is 2.4 high).
constexpr double kRulerLabelHeight = 0.045;

struct RulerSpec {
    const char* keyword;
    double x;
    char side;
    char half;
    const char* caption1;
    const char* caption2;
};
// Indexed by RulerKind - 1.
constexpr RulerSpec kRulers[] = {
    {"SWR", -1.33, 'R', 'U', " SWR", "volt-ratio  "},
    {"SDB", -1.33, 'L', 'U', "SWR", "[dB]"},
    {"RHO", -1.33, 'R', 'D', " ", " U"},
    {"RHP", -1.33, 'L', 'D', "    Refl-coeff.", "     P"},
    {"RFL", -1.63, 'L', 'D', " Loss in [dB]", "Refl."},
    {"RTL", -1.63, 'R', 'D', "", "Retu."},
    {"ATT", -1.63, 'R', 'U', "ATT.", "[dB]"},
};

const RulerSpec& Spec(RulerKind kind) { return kRulers[static_cast<int>(kind) - 1]; }

// |Γ| for a mark value of a ruler.
double RulerRho(RulerKind kind, double v) {
    switch (kind) {
        case RulerKind::SWR:
            return (v - 1) / (v + 1);
        case RulerKind::SDB: {
            const double s = std::pow(10.0, v / 20);
            return (s - 1) / (s + 1);
        }
        case RulerKind::RHO:
            return v;
        case RulerKind::RHP:
            return std::sqrt(v);
        case RulerKind::RFL:
            return std::sqrt(std::max(0.0, 1 - std::pow(10.0, -v / 10)));
        case RulerKind::RTL:
            return std::pow(10.0, -v / 20);
        case RulerKind::ATT:
            return std::pow(10.0, -v / 10);
    }
    return 0;
}

ChartItem LineItem(double x1, double y1, double x2, double y2, long colour) {
    ChartItem item;
    item.x1 = x1;
    item.y1 = y1;
    item.x2 = x2;
    item.y2 = y2;
    item.colour = colour;
    return item;
}

ChartItem TextItem(double x, double y, std::string text, long colour = 0) {
    ChartItem item;
    item.kind = ChartItem::Text;
    item.x1 = x;
    item.y1 = y;
    item.colour = colour;
    item.text = std::move(text);
    return item;
}

struct Pt {
    double x, y;
};

Pt ChartPt(double r, double x) {
    Pt p;
    CDiv(r - 1, x, r + 1, x, p.x, p.y);
    return p;
}

// Draws the polyline point by point: a gap leaves the next point unjoined.
class Polyline {
public:
    Polyline(std::vector<ChartItem>& items, long colour) : m_items(items), m_colour(colour) {}
    void To(Pt p) {
        if (m_open) m_items.push_back(LineItem(m_last.x, m_last.y, p.x, p.y, m_colour));
        m_last = p;
        m_open = true;
    }
    void Break() { m_open = false; }
    bool Drawn() const { return m_open; }
    Pt Last() const { return m_last; }

private:
    std::vector<ChartItem>& m_items;
    long m_colour;
    Pt m_last{0, 0};
    bool m_open = false;
};

// One decimal at most, and no point left dangling after a whole number.
std::string GridLabel(double v) {
    std::string text = FmtDbl(v, "##0.#");
    if (text.size() > 1 && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

void ZtoRho(double r, double x, double& mag, double& ang) {
    double re = 1, im = 0;  // an infinite impedance: the open circuit
    if (!std::isinf(r) && !std::isinf(x)) CDiv(r - 1, x, r + 1, x, re, im);
    ToPolar(-im, re, mag, ang);
}

double RhoAngle(double ang) {
    const double g = ang + 270;
    return g > 180 ? g - 360 : g;
}

void GamToZ(double mag, double ang, double& r, double& x) {
    double re, im;
    ToRect(mag, ang, re, im);
    if (re == 1 && im == 0) {
        r = kOpenResistance;
        x = 0;
        return;
    }
    CDiv(1 + re, im, 1 - re, -im, r, x);
}

void GetPairs(std::string_view line, RulerPairs& pairs) {
    int i = 1;
    for (; i <= kMaxPairs; ++i) {
        const std::string pair = GetFld(line, -(i + 1), kTab);
        if (pair == "*") break;
        pairs[i].mark = Val(GetFld(pair, 1, ","));
        pairs[i + 1].divs = Val(GetFld(pair, 2, ","));
    }
    pairs[i].mark = -1;
}

void AddGridFileLine(SmithGridData& data, std::string_view line) {
    if (line.size() >= 2 && line[0] == 'Z' && line[1] == '\t') {
        if (data.lines.size() >= kSmithGridRows) return;
        data.lines.push_back(
            {Val(GetFld(line, 2, kTab)), Val(GetFld(line, 3, kTab)), Val(GetFld(line, 4, kTab))});
        return;
    }
    const std::string_view key = line.substr(0, 3);
    for (int k = 1; k <= 7; ++k) {
        if (key != kRulers[k - 1].keyword) continue;
        SmithRulerLine ruler;
        ruler.kind = static_cast<RulerKind>(k);
        GetPairs(line, ruler.pairs);
        data.rulers.push_back(ruler);
        return;
    }
}

std::string SmithGridPath(const std::string& root, bool coarse) {
    return root + (coarse ? "exe/smith1.dat" : "exe/smith.dat");
}

bool ReadSmithGrid(const std::string& path, SmithGridData& data) {
    const int n = platform::FreeFile();
    if (OpenF(n, path, -1) != -1) return false;
    std::string line;
    while (platform::LineInput(n, line)) AddGridFileLine(data, line);
    platform::CloseFile(n);
    return true;
}

void SmithRulerItems(std::vector<ChartItem>& items, double x, char side, char half, RulerKind kind,
                     const RulerPairs& pairs, const ChartTextWidth& width) {
    const double sign = half == 'D' ? -1 : 1;
    const int k = side == 'R' ? 3 : 6;
    const double dx = side == 'R' ? 0.015 : -0.015;
    if (side == 'R') items.push_back(LineItem(x, 0, x, sign, 0));
    const RulerSpec& spec = Spec(kind);
    items.push_back(TextItem(k * dx + x - 0.01, 1.1 * sign + 0.017, spec.caption1));
    items.push_back(TextItem(k * dx + x - 0.01, 1.05 * sign + 0.017, spec.caption2));
    // The ruler is a scale: its labels read in one form (ScaleTexts).
    std::vector<double> marks;
    for (std::size_t i = 1; i < pairs.size() && pairs[i].mark >= 0; ++i) marks.push_back(pairs[i].mark);
    const std::vector<std::string> texts = ScaleTexts(marks, 4);
    double p = -99;
    double labelled = 99;  // the height of the last label written
    for (std::size_t i = 1; i <= marks.size(); ++i) {
        const double v = pairs[i].mark;
        const double y = sign * RulerRho(kind, v);
        items.push_back(LineItem(x, y, x + 2 * dx, y, 0));
        // Marks that crowd together (the large dB values near the centre)
        // keep their ticks; a label is left out where it would cover the
        // one before.
        if (std::abs(y - labelled) >= kRulerLabelHeight) {
            const std::string& label = texts[i - 1];
            double left = k * dx + x;
            if (side == 'L' && width) left = std::min(left, x + 2 * dx - width(" ") - width(label));
            items.push_back(TextItem(left, y + 0.017, label));
            labelled = y;
        }
        const double c = std::min(pairs[i].divs, kMaxDivisions);
        // Equal marks give no step, and so no minor ticks.
        if (p > -99 && c > 0 && v != p) {
            const double step = (v - p) / c;
            for (int n = 0; n <= static_cast<int>(c); ++n) {
                const double t = p + n * step;
                const double yt = sign * RulerRho(kind, t);
                items.push_back(LineItem(x, yt, x + dx, yt, 0));
            }
        }
        p = v;
    }
}

void AngleRingItems(std::vector<ChartItem>& items) {
    Pt last{0, 0};
    for (int t = -180; t <= 180; t += 2) {
        Pt p;
        ToRect(1.135, t, p.x, p.y);
        if (t > -180) {
            items.push_back(LineItem(last.x, last.y, p.x, p.y, kSmithBlue));
            items.push_back(LineItem(p.x, p.y, 1.015 * p.x, 1.015 * p.y, kSmithBlue));
        }
        // -180 and 180 are the same place: it is labelled once, "180".
        if (t % 10 == 0 && t > -180)
            items.push_back(TextItem(1.03 * p.x - 0.022, 1.03 * p.y + 0.02, FmtDbl(t, "##0")));
        last = p;
    }
}

std::vector<ChartItem> SmithGridItems(const SmithGridData& data, int scale, const ChartTextWidth& width) {
    std::vector<ChartItem> items;
    for (const SmithRulerLine& ruler : data.rulers) {
        const RulerSpec& spec = Spec(ruler.kind);
        SmithRulerItems(items, spec.x, spec.side, spec.half, ruler.kind, ruler.pairs, width);
    }
    const std::vector<SmithGridLine>& rows = data.lines;
    if (!rows.empty()) {
        // The signed sample values -v_n .. -v_1, v_0, v_1 .. v_n with the
        // row each stands for.
        const int n = static_cast<int>(rows.size()) - 1;
        std::vector<ChartItem> reactances;
        std::vector<std::pair<double, int>> xs;
        for (int k = n; k >= 1; --k) xs.push_back({-rows[k].v, k});
        for (int k = 0; k <= n; ++k) xs.push_back({rows[k].v, k});

        for (const SmithGridLine& row : rows) {
            Polyline line(items, row.hi >= 0 ? kSmithBlue : kSmithLightBlue);
            for (const auto& [x, d] : xs) {
                const double ax = std::abs(x);
                if (ax < row.lo) line.Break();
                if (ax >= row.lo && ax <= std::abs(row.hi)) line.To(ChartPt(row.v, x));
            }
        }
        for (const auto& [x, d] : xs) {
            const SmithGridLine& row = rows[d];
            Polyline line(items, row.hi >= 0 ? kSmithBlue : kSmithLightBlue);
            bool any = false;
            for (int k = n; k >= 0; --k) {
                const double r = rows[k].v;
                if (r < row.lo) line.Break();
                if (r >= row.lo && r <= std::abs(row.hi)) {
                    line.To(ChartPt(r, x));
                    any = true;
                }
            }
            if (any && row.hi >= 0) {
                const Pt p = line.Last();
                reactances.push_back(TextItem(0.96 * p.x - 0.022, 0.96 * p.y + 0.02, GridLabel(scale * x)));
            }
        }
        // The resistance labels along the axis come first: where a label
        // must give way, a reactance label near the rim does.
        for (const SmithGridLine& row : rows) {
            if (row.hi < 0) continue;
            const Pt p = ChartPt(row.v, 0);
            items.push_back(TextItem(p.x, p.y, GridLabel(scale * row.v)));
        }
        items.insert(items.end(), reactances.begin(), reactances.end());
    }
    items.push_back(TextItem(-0.8, 1.18, "<---- Towards Load <----"));
    items.push_back(TextItem(0.45, 1.18, "--> Towards Generator -->"));
    return items;
}

namespace {

// Where a text prints: the blanks that line the rulers' captions up
// ("    Refl-coeff." beside the lone blank over " U") cover nothing. A
// blank's width after each text keeps neighbours from reading as one
// number ("200250"). Chart units grow upwards: a text reaches down from its
// point.
TextBox PrintedBox(const ChartItem& item, const ChartTextWidth& width, double height) {
    const std::string& text = item.text;
    const double left = item.x1 + width(text.substr(0, text.find_first_not_of(' ')));
    const double right = item.x1 + width(text.substr(0, text.find_last_not_of(' ') + 1)) + width(" ");
    return TextBox{left, item.y1 - height, right, item.y1};
}

}  // namespace

void DropCoveredLabels(std::vector<ChartItem>& items, const ChartTextWidth& width, double height,
                       const std::vector<ChartItem>& under) {
    const auto box = [&](const ChartItem& item) { return PrintedBox(item, width, height); };
    std::vector<TextBox> kept;
    for (const ChartItem& item : under) {
        if (item.kind == ChartItem::Text && Inked(item.text)) kept.push_back(box(item));
        if (item.kind == ChartItem::Box)
            kept.push_back({std::min(item.x1, item.x2), std::min(item.y1, item.y2),
                            std::max(item.x1, item.x2), std::max(item.y1, item.y2)});
    }
    DropCoveredTexts(items, box, kept);
}

void GapLinesAtTexts(std::vector<ChartItem>& items, const ChartTextWidth& width, double height,
                     const std::vector<ChartItem>& under) {
    std::vector<ChartItem> out;
    for (const ChartItem& item : items) {
        if (item.kind != ChartItem::Line || item.y1 != item.y2) {
            out.push_back(item);
            continue;
        }
        // The stretches of the line that no text crosses, left to right.
        std::vector<std::pair<double, double>> free{{std::min(item.x1, item.x2), std::max(item.x1, item.x2)}};
        for (const ChartItem& text : under) {
            if (text.kind != ChartItem::Text || !Inked(text.text)) continue;
            const TextBox b = PrintedBox(text, width, height);
            if (item.y1 <= b.top || item.y1 >= b.bottom) continue;
            std::vector<std::pair<double, double>> left;
            for (const auto& [from, to] : free) {
                if (from < b.left) left.push_back({from, std::min(to, b.left)});
                if (to > b.right) left.push_back({std::max(from, b.right), to});
            }
            free = std::move(left);
        }
        for (const auto& [from, to] : free) {
            ChartItem piece = item;
            piece.x1 = from;
            piece.x2 = to;
            out.push_back(piece);
        }
    }
    items = std::move(out);
}
