#include "povexport/lib/PovScene.h"

#include <algorithm>
#include <cmath>

#include "model/Tables.h"
#include "shell/lib/Cells.h"
#include "shell/lib/ChartMath.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"

namespace {

constexpr std::string_view kFixMask = "####0.0#";
constexpr std::string_view kAngleMask = "0.0#";
constexpr double kMinRadius = 0.5;  // scene units: thinner wires would vanish in the picture
// Two rows go on in one direction while the angle between them stays below
// this (radians). Listed segment angles carry 0.01 degree, so the segments
// of one straight wire always pass, and the finest arc the engine takes
// (11000 segments a turn) never does.
constexpr double kSameDirection = 5e-4;
// Two rows join when the gap is below this share of the shorter one: the
// engine's own junction tolerance.
constexpr double kJoinShare = 1e-3;

struct Point {
    double x = 0, y = 0, z = 0;
};

Point Minus(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point Cross(const Point& a, const Point& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(const Point& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

Point End1(int row) { return {WireTab.X1[row], WireTab.Y1[row], WireTab.Z1[row]}; }
Point End2(int row) { return {WireTab.X2[row], WireTab.Y2[row], WireTab.Z2[row]}; }

// A point in the scene's fixed-width form: x, z, y, eight characters each.
std::string Fixed(const Point& p) {
    return FmtFix(p.x, kFixMask) + "," + FmtFix(p.z, kFixMask) + "," + FmtFix(p.y, kFixMask);
}

// Whether row `next` carries on the straight run that row `last` ends.
bool Continues(int last, int next) {
    if (WireTab.Tag[next] != WireTab.Tag[last]) return false;
    const Point d1 = Minus(End2(last), End1(last)), d2 = Minus(End2(next), End1(next));
    const double l1 = Length(d1), l2 = Length(d2);
    if (l1 == 0 || l2 == 0) return false;
    if (Length(Minus(End1(next), End2(last))) > kJoinShare * std::min(l1, l2)) return false;
    const double dot = d1.x * d2.x + d1.y * d2.y + d1.z * d2.z;
    return dot > 0 && Length(Cross(d1, d2)) / (l1 * l2) < kSameDirection;
}

Point Scaled(const Point& p, double k) { return {p.x * k, p.y * k, p.z * k}; }

}  // namespace

std::vector<std::string> PovViewLines(const PovView& view) {
    const std::string x = FmtDbl(-view.OffX, kFixMask);
    const std::string zc = FmtDbl(-view.OffZ, kFixMask);
    const std::string yc = FmtDbl(-view.OffY, kFixMask);
    const std::string t = FmtDbl(view.GeoTheta * DegToRad, kAngleMask);
    const std::string p = FmtDbl(view.GeoPhi * DegToRad, kAngleMask);
    std::vector<std::string> lines;
    if (GndType == 1)
        lines.push_back("plane { y, 0 texture { PerfGnd } }");
    else if (GndType >= 0)
        lines.push_back("plane { y, 0 texture { FiniGnd } }");
    lines.push_back(" ");
    lines.push_back("camera { location < " + x + "+cdist*sin(" + t + ")*cos(" + p + ")," + zc +
                    "+cdist*cos(" + t + ")," + yc + "+cdist*sin(" + t + ")*sin(" + p + ") > look_at < " + x +
                    "," + zc + (GndType >= 0 ? "+height," : ",") + yc + " > angle cang }");
    lines.push_back(" ");
    // The light stands dTHE and dPHI off the camera's direction.
    const std::string tl = t + (view.GeoTheta < 0 ? "+" : "-") + "dTHE";
    lines.push_back("light_source { < " + x + "+ldist*sin(" + tl + ")*cos(" + p + "-dPHI)," + zc +
                    "+ldist*cos(" + tl + ")," + yc + "+ldist*sin(" + tl + ")*sin(" + p +
                    "-dPHI) > color lcolor }");
    lines.push_back(" ");
    return lines;
}

std::vector<std::string> PovStructure(double multFact) {
    std::vector<std::string> objects;
    for (int first = 1; first <= WirCnt;) {
        // An arc or helix of a deck not yet run has no end points (the
        // geometry window does not draw it either): it is left out.
        if (WireTab.Orig[first] < 0) {
            ++first;
            continue;
        }
        int last = first;
        while (last < WirCnt && Continues(last, last + 1)) ++last;
        const std::string start = Fixed(Scaled(End1(first), multFact));
        const std::string end = Fixed(Scaled(End2(last), multFact));
        const std::string radius = FmtFix(std::max(kMinRadius, WireTab.Rad[last] * multFact), kFixMask);
        const std::string tag = " }   // " + Str(WireTab.Tag[last]);
        // The scene reader refuses a cylinder whose ends read the same.
        if (start != end) objects.push_back("cylinder { < " + start + " > < " + end + " > " + radius + tag);
        if (WireTab.Con2[last] != 0) objects.push_back("sphere { < " + end + " > " + radius + tag);
        first = last + 1;
    }
    if (objects.empty()) return {};
    std::vector<std::string> lines;
    lines.reserve(objects.size() + 2);
    lines.push_back((objects.size() == 1 ? "object {    // mult-fact=" : "union {    // mult-fact=") +
                    Str(multFact));
    for (std::string& object : objects) lines.push_back(std::move(object));
    lines.push_back("texture { Geometry } }");
    return lines;
}

int PovPhiColumns() {
    const int nP = GridCnt[1];
    return PatCoveredTwice() ? static_cast<int>(std::nearbyint((nP + 1) / 2.0)) : nP;
}

namespace {

// The mesh's vertices of one grid: the text as written and the point the
// scene reader makes of that text.
class PatternGrid {
public:
    PatternGrid(const PovView& view, int rows, int cols)
        : m_cols(cols), m_text(rows * cols), m_read(rows * cols) {
        const int c = std::clamp(CurPat, 1, 5);
        const double top = FarPat.Ext(c, 3);
        const double scale = view.PatRad * 100;
        for (int i = 1; i <= rows; ++i)
            for (int j = 1; j <= cols; ++j) {
                const int p = PatIndex(i, j);
                const double theta = FarPat.Ang(p, 1) * DegToRad, phi = FarPat.Ang(p, 2) * DegToRad;
                const double r = ScalePos(view.PatMin, top, FarPat.Val(p, c), ScaleK) * scale;
                const std::size_t k = Index(i, j);
                m_text[k] = Fixed({r * std::sin(theta) * std::cos(phi), r * std::sin(theta) * std::sin(phi),
                                   r * std::cos(theta)});
                m_read[k] = {Val(std::string_view(m_text[k]).substr(0, 8)),
                             Val(std::string_view(m_text[k]).substr(18, 8)),
                             Val(std::string_view(m_text[k]).substr(9, 8))};
            }
    }
    const std::string& Text(int i, int j) const { return m_text[Index(i, j)]; }
    // Whether the scene reader keeps the triangle (it drops flat ones).
    bool Spans(int i1, int j1, int i2, int j2, int i3, int j3) const {
        const Point& a = m_read[Index(i1, j1)];
        const Point area = Cross(Minus(m_read[Index(i2, j2)], a), Minus(m_read[Index(i3, j3)], a));
        // Coordinates carry two decimals, so a real cross product is at
        // least 1e-4.
        return Length(area) > 1e-8;
    }

private:
    std::size_t Index(int i, int j) const { return static_cast<std::size_t>(i - 1) * m_cols + (j - 1); }
    int m_cols;
    std::vector<std::string> m_text;
    std::vector<Point> m_read;
};

}  // namespace

std::vector<std::string> PovPattern(const PovView& view) {
    const int nT = GridCnt[0], m = PovPhiColumns();
    // A near field (PatKind below 0) is not in FarPat; a single cut has no
    // cells; a grid larger than the points read would run past them.
    if (PatKind < 0 || PntCnt < 1 || nT < 2 || m < 2) return {};
    if (static_cast<long long>(nT) * GridCnt[1] > std::min(PntCnt, FarPat.points())) return {};
    const PatternGrid grid(view, nT, m);
    std::vector<std::string> lines;
    lines.reserve(2 * static_cast<std::size_t>(nT - 1) * (m - 1) + 2);
    lines.push_back("mesh {");
    bool spans = false;
    for (int i = 1; i < nT; ++i)
        for (int j = 2; j <= m; ++j) {
            const std::string& a = grid.Text(i, j - 1);
            const std::string& d = grid.Text(i + 1, j);
            lines.push_back("triangle { < " + a + " > < " + grid.Text(i + 1, j - 1) + " > < " + d + " > }");
            lines.push_back("triangle { < " + a + " > < " + grid.Text(i, j) + " > < " + d +
                            " > }// T,P:" + Str(i) + Str(j));
            spans =
                spans || grid.Spans(i, j - 1, i + 1, j - 1, i + 1, j) || grid.Spans(i, j - 1, i, j, i + 1, j);
        }
    // The scene reader stops on a mesh without a triangle it keeps.
    if (!spans) return {};
    lines.push_back("texture { Pattern } }");
    return lines;
}
