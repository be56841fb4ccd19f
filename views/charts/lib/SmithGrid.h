// The background of the Smith chart: the grid file that lists the lines of
// constant resistance and reactance and the scales of the rulers, the
// chart point of an impedance and its inverse, and the drawing list of the
// whole background (grid, labels, rulers, angle ring) in chart units.
//
// Chart units: the picture is scaled to (-1.76, 1.2) top left and
// (1.24, -1.2) bottom right, so the unit circle of the reflection
// coefficient lies about (0, 0) and the strip x < -1 holds the rulers.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/lib/ChartMath.h"

// Chart colours (red + 256 green + 65536 blue).
constexpr long kSmithBlue = 16711680;
constexpr long kSmithLightBlue = 16761024;

// The frame of the chart picture.
constexpr double kSmithLeft = -1.76, kSmithTop = 1.2, kSmithRight = 1.24, kSmithBottom = -1.2;

// |Γ| of the normalised impedance r + jx, and the angle of jΓ in degrees
// (arg Γ + 90, in -180..180; 180 for Γ = 0); an infinite part is the open
// circuit, Γ = 1.
void ZtoRho(double r, double x, double& mag, double& ang);
// The angle of Γ from the angle ZtoRho gives.
double RhoAngle(double ang);
// The normalised resistance an exact open is kept as: large enough that Γ
// worked out from it again is exactly 1, small enough for every sum.
constexpr double kOpenResistance = 1e20;
// The normalised impedance (1 + Γ)/(1 - Γ) of Γ = mag at ang degrees;
// kOpenResistance + j0 at the open-circuit point, where the quotient has no
// value.
void GamToZ(double mag, double ang, double& r, double& x);

// One line of the grid: value v (a resistance and, with both signs, a
// reactance), drawn where lo <= |other part| <= |hi|; hi >= 0 a labelled
// main line, hi < 0 a fine line.
struct SmithGridLine {
    double v = 0, lo = 0, hi = 0;
};

// A ruler's marks: rows 1..20 of (mark, minor divisions from the previous
// mark to this one); a negative mark ends the list. Row 0 is unused.
struct RulerPair {
    double mark = -1;
    double divs = 0;
};
using RulerPairs = std::array<RulerPair, 21>;

// The seven rulers, in the order of their kinds 1..7.
enum class RulerKind { SWR = 1, SDB, RHO, RHP, RFL, RTL, ATT };

struct SmithRulerLine {
    RulerKind kind = RulerKind::SWR;
    RulerPairs pairs;
};

// What a grid file holds, in file order. At most 101 grid lines are kept;
// later ones are ignored.
struct SmithGridData {
    std::vector<SmithGridLine> lines;
    std::vector<SmithRulerLine> rulers;
};
constexpr std::size_t kSmithGridRows = 101;

// Takes one line of a grid file: "Z<TAB>v<TAB>lo<TAB>hi", a ruler line
// ("SWR", "SDB", "RHO", "RHP", "RFL", "RTL" or "ATT" and TAB-separated
// pairs "mark,divisions" up to a "*"), anything else is skipped. A missing
// field is reported through the field message output and reads 0.
void AddGridFileLine(SmithGridData& data, std::string_view line);
// The ruler pairs of one ruler line: marks of at most 19 pairs.
void GetPairs(std::string_view line, RulerPairs& pairs);

// Reads a grid file (reporting a file that cannot be opened); false then.
bool ReadSmithGrid(const std::string& path, SmithGridData& data);
// exe/smith1.dat when the coarse grid is chosen, else exe/smith.dat.
std::string SmithGridPath(const std::string& root, bool coarse);

// A text's width in chart units, as the window measures it.
using ChartTextWidth = std::function<double(const std::string&)>;

// The grid lines with their labels (multiplied by scale), the rulers and
// the two direction captions; width as for SmithRulerItems.
std::vector<ChartItem> SmithGridItems(const SmithGridData& data, int scale, const ChartTextWidth& width = {});
// One ruler at x, its marks on side "L" or "R" of its axis, in the upper
// (half 'U') or lower half. Measured by width, a label on side "L" that
// would run into its tick ends a blank before it ("0.01" had the tick
// through its "1").
void SmithRulerItems(std::vector<ChartItem>& items, double x, char side, char half, RulerKind kind,
                     const RulerPairs& pairs, const ChartTextWidth& width = {});
// The angle ring around the chart, labelled every 10 degrees.
void AngleRingItems(std::vector<ChartItem>& items);

// Where labels crowd (the large values near the open-circuit end, or a
// small window) a label that would print over or against another is left
// out (a blank's width apart at least): the
// texts of items are kept in list order, each only where it covers no text
// kept before it and none of the texts and boxes of under (what already
// shows on the picture). width gives a text's width and height a line's height, in
// chart units; a text prints below and right of its point.
void DropCoveredLabels(std::vector<ChartItem>& items, const ChartTextWidth& width, double height,
                       const std::vector<ChartItem>& under = {});
// The horizontal lines of items leave a gap where they would cross a text
// of under (measured as DropCoveredLabels measures it), so that the text
// reads: the SWR marks across the rulers crossed their numbers.
void GapLinesAtTexts(std::vector<ChartItem>& items, const ChartTextWidth& width, double height,
                     const std::vector<ChartItem>& under);
