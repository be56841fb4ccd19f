// The natural cubic spline through a series of knots, for the line chart's
// smoothed curves. One table of second derivatives serves the whole
// program: a building call makes it from the knots, and every later call
// evaluates with it until the next build. The table is kept in single
// precision, which is plenty for a curve on the screen.
#pragma once
#include <vector>

// The spline's value at x. xs and ys hold the knots at indexes 1..n (index 0
// unused), xs ascending, n at least 2. first set: build the table from
// these knots first; otherwise the table of the last build is used,
// whatever xs and ys say. Outside xs(1)..xs(n) the end pieces go on.
// Knots whose xs do not strictly ascend build a table of zero curvature,
// so the result is the straight line between neighbouring knots (and the
// left knot's value on an interval of zero width), never a NaN.
double SplineVal(double x, const std::vector<double>& xs, const std::vector<double>& ys, int n, bool first);

// Whether xs(1..n) strictly ascend, so that a spline can pass through them.
bool Ascending(const std::vector<double>& xs, int n);
