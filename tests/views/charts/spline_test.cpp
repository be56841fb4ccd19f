// The chart's spline against an independent natural cubic spline: scipy's
// CubicSpline with natural ends, run by Debian's own python3 (the one the
// scipy package is installed for). Also the series that no spline can pass
// through (an optimizer sweep may repeat or fall back): straight pieces,
// finite everywhere.
#include "views/charts/Spline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Process.h"
#include "support/TestRoot.h"
#include "support/Tools.h"

namespace {

constexpr const char* kPython = "/usr/bin/python3";

// Reads "n x1..xn y1..yn m p1..pm" from the input file and writes the
// natural spline's value at each p, one a line.
constexpr const char* kOracle = R"(
import sys
from scipy.interpolate import CubicSpline
words = open(sys.argv[1]).read().split()
n = int(words[0]); xs = [float(w) for w in words[1:1 + n]]; ys = [float(w) for w in words[1 + n:1 + 2 * n]]
m = int(words[1 + 2 * n]); ps = [float(w) for w in words[2 + 2 * n:2 + 2 * n + m]]
spline = CubicSpline(xs, ys, bc_type='natural', extrapolate=True)
open(sys.argv[2], 'w').write('\n'.join(repr(float(spline(p))) for p in ps) + '\n')
)";

struct KnotSet {
    std::string name;
    std::vector<double> xs, ys;  // 1-based, index 0 unused
};

KnotSet Make(const std::string& name, const std::vector<double>& x, double (*f)(double)) {
    KnotSet set{name, {0}, {0}};
    for (double v : x) {
        set.xs.push_back(v);
        set.ys.push_back(f(v));
    }
    return set;
}

// Points across the knots and up to half the end steps beyond both ends.
std::vector<double> Probes(const KnotSet& set) {
    const int n = static_cast<int>(set.xs.size()) - 1;
    const double below = set.xs[1] - 0.5 * (set.xs[2] - set.xs[1]);
    const double above = set.xs[n] + 0.5 * (set.xs[n] - set.xs[n - 1]);
    std::vector<double> p;
    for (int i = 0; i <= 200; ++i) p.push_back(below + (above - below) * i / 200);
    for (int i = 1; i <= n; ++i) p.push_back(set.xs[i]);
    return p;
}

std::vector<double> Oracle(const testsupport::TempRoot& root, const KnotSet& set,
                           const std::vector<double>& probes) {
    std::ostringstream text;
    text.precision(17);
    const int n = static_cast<int>(set.xs.size()) - 1;
    text << n;
    for (int i = 1; i <= n; ++i) text << ' ' << set.xs[i];
    for (int i = 1; i <= n; ++i) text << ' ' << set.ys[i];
    text << ' ' << probes.size();
    for (double p : probes) text << ' ' << p;
    root.write("knots.txt", text.str());
    root.write("oracle.py", kOracle);
    std::string error;
    const int pid = platform::StartProcess({{kPython, (root / "oracle.py").string(),
                                             (root / "knots.txt").string(), (root / "values.txt").string()},
                                            "",
                                            ""},
                                           error);
    EXPECT_NE(pid, 0) << error;
    EXPECT_TRUE(platform::WaitProcessFor(pid, 60000));
    EXPECT_EQ(platform::ExitCode(pid), 0);
    std::vector<double> values;
    std::ifstream in(root / "values.txt");
    for (double v; in >> v;) values.push_back(v);
    return values;
}

TEST(SplineVal, MatchesTheNaturalSplineOfScipy) {
    REQUIRE_TOOL(kPython);
    std::vector<double> forty;
    for (int i = 0; i < 40; ++i) forty.push_back(14.0 + 0.025 * i);
    const KnotSet sets[] = {
        Make("two knots", {14.0, 14.35}, [](double x) { return 50 + 30 * (x - 14); }),
        Make("uneven steps", {1, 1.5, 3.5, 3.7, 6, 10}, [](double x) { return std::sin(x) * 20 + x * x; }),
        Make("forty knots", forty, [](double x) { return 1 + 3 * std::pow(std::cos(4 * (x - 14)), 2); }),
        Make("a sharp dip", {7.0, 7.05, 7.1, 7.15, 7.2}, [](double x) { return x == 7.1 ? -35.0 : -3.0; }),
    };
    testsupport::TempRoot root;
    for (const KnotSet& set : sets) {
        SCOPED_TRACE(set.name);
        const int n = static_cast<int>(set.xs.size()) - 1;
        const std::vector<double> probes = Probes(set);
        const std::vector<double> expected = Oracle(root, set, probes);
        ASSERT_EQ(expected.size(), probes.size());
        const auto [low, high] = std::minmax_element(set.ys.begin() + 1, set.ys.end());
        const double tolerance = 1e-5 * (*high - *low);
        for (std::size_t i = 0; i < probes.size(); ++i)
            EXPECT_NEAR(SplineVal(probes[i], set.xs, set.ys, n, i == 0), expected[i], tolerance)
                << "at " << probes[i];
    }
}

TEST(SplineVal, LaterCallsUseTheTableOfTheLastBuild) {
    const std::vector<double> xs{0, 0, 1, 2}, curved{0, 0, 1, 0}, flat{0, 5, 5, 5};
    const double built = SplineVal(0.5, xs, curved, 3, true);
    // Without a build the curvature stays that of the curved knots.
    EXPECT_DOUBLE_EQ(SplineVal(0.5, xs, curved, 3, false), built);
    EXPECT_NE(SplineVal(0.5, xs, flat, 3, false), 5.0);
    EXPECT_DOUBLE_EQ(SplineVal(0.5, xs, flat, 3, true), 5.0);
}

TEST(SplineVal, SeriesThatDoNotAscendGiveStraightPieces) {
    struct Case {
        std::vector<double> xs, ys;
        double x, expected;
    };
    const Case cases[] = {
        {{0, 1, 2, 2, 3}, {0, 10, 20, 40, 30}, 1.5, 15},  // a repeated step: straight, and finite at it
        {{0, 1, 2, 2, 3}, {0, 10, 20, 40, 30}, 2, 40},    // at the repeated step: the later value
        {{0, 1, 3, 2, 4}, {0, 10, 30, 20, 40}, 0.5, 5},   // falling back
        {{0, 5, 5, 5}, {0, 1, 2, 3}, 5, 2},               // all at one frequency
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.xs.size()) - 1;
        EXPECT_FALSE(Ascending(c.xs, n));
        const double v = SplineVal(c.x, c.xs, c.ys, n, true);
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_DOUBLE_EQ(v, c.expected) << "at " << c.x;
    }
}

}  // namespace
