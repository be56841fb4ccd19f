/*
 * Reads card fields as numbers: CardReal takes the value, and CardInt and CardCount round it and
 * limit it to their range.
 */
#include "model/CardFields.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "shell/lib/Fields.h"

int Int16Of(double x) {
    const double r = std::nearbyint(x);
    if (r > 32767) return 32767;
    if (r < -32768) return -32768;
    return static_cast<int>(r);
}

int Int32Of(double x) {
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // NaN would pass through the clamp, and casting it to int is undefined, so it is caught first.
    if (std::isnan(x)) return 0;
    return static_cast<int>(std::clamp(std::nearbyint(x), lo, hi));
}

double CardReal(const std::string& line, int n) { return Val(GetFld(line, n, "")); }

int CardInt(const std::string& line, int n) { return Int16Of(CardReal(line, n)); }

int CardCount(const std::string& line, int n) { return Int32Of(CardReal(line, n)); }
