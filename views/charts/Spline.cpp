#include "views/charts/Spline.h"

namespace {

// Second derivatives at the knots 1..n and the work column of the
// tridiagonal elimination (1..n-1), both in single precision.
std::vector<float> SplineD2;
std::vector<float> SplineWork;

void BuildTable(const std::vector<double>& xs, const std::vector<double>& ys, int n) {
    SplineWork.assign(static_cast<std::size_t>(n), 0.0f);
    SplineD2.assign(static_cast<std::size_t>(n) + 1, 0.0f);
    if (!Ascending(xs, n)) return;  // straight pieces: no curvature anywhere
    for (int i = 2; i <= n - 1; ++i) {
        const double sig = (xs[i] - xs[i - 1]) / (xs[i + 1] - xs[i - 1]);
        const double p = sig * SplineD2[i - 1] + 2;
        SplineD2[i] = static_cast<float>((sig - 1) / p);
        const double d =
            (ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i]) - (ys[i] - ys[i - 1]) / (xs[i] - xs[i - 1]);
        SplineWork[i] = static_cast<float>((6 * d / (xs[i + 1] - xs[i - 1]) - sig * SplineWork[i - 1]) / p);
    }
    SplineD2[n] = 0;
    for (int k = n - 1; k >= 1; --k) SplineD2[k] = SplineD2[k] * SplineD2[k + 1] + SplineWork[k];
}

}  // namespace

bool Ascending(const std::vector<double>& xs, int n) {
    for (int i = 2; i <= n; ++i)
        if (!(xs[i] > xs[i - 1])) return false;
    return true;
}

double SplineVal(double x, const std::vector<double>& xs, const std::vector<double>& ys, int n, bool first) {
    if (first || static_cast<int>(SplineD2.size()) < n + 1) BuildTable(xs, ys, n);
    // The interval: scanning down from the last knot, the first whose left
    // end is at or below x (the first interval for anything below xs(2)).
    int hi = n;
    while (hi > 2 && xs[hi - 1] > x) --hi;
    const int lo = hi - 1;
    const double h = xs[hi] - xs[lo];
    if (!(h > 0)) return ys[lo];
    const double a = static_cast<float>((xs[hi] - x) / h);
    const double b = (x - xs[lo]) / h;
    return a * ys[lo] + b * ys[hi] +
           ((a * a * a - a) * SplineD2[lo] + (b * b * b - b) * SplineD2[hi]) * h * h / 6;
}
