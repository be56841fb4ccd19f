/*
 * Builds a card line in up to two passes: the whole line with reals of width 10 and, if that is
 * too long, once more with width 9. The second line is returned whatever its length.
 */
#include "shell/lib/Cards.h"

#include <initializer_list>

#include "shell/lib/Format.h"

namespace {

// The card name and its integer fields, each preceded by sep.
std::string Head(std::string_view name, std::initializer_list<int> ints, std::string_view sep) {
    std::string line(name);
    for (int i : ints) {
        line += sep;
        line += std::to_string(i);
    }
    return line;
}

void AddReal(std::string& line, double value, int width, std::string_view sep) {
    line += sep;
    line += FmtNum(value, width);
}

}  // namespace

std::string Card2I(std::string_view name, int i1, int i2, double f1, double f2, double f3, double f4,
                   double f5, double f6, double f7, std::string_view sep) {
    std::string line;
    for (int width : {10, 9}) {
        line = Head(name, {i1, i2}, sep);
        for (double f : {f1, f2, f3, f4, f5}) AddReal(line, f, width, sep);
        // Fields count by position, so a zero f6 is still written when f7 follows: f6 = 0, f7 = 2
        // gives both.
        if (f6 != 0 || f7 != 0) AddReal(line, f6, width, sep);
        if (f7 != 0) AddReal(line, f7, width, sep);
        if (line.size() < 76) break;
    }
    return line;
}

std::string Card4I(std::string_view name, int i1, int i2, int i3, int i4, double f1, double f2, double f3,
                   double f4, double f5, double f6, std::string_view sep) {
    const double reals[] = {f1, f2, f3, f4, f5, f6};
    // Two reals always, then up to the last non-zero one.
    int count = 6;
    while (count > 2 && reals[count - 1] == 0) --count;
    std::string line;
    for (int width : {10, 9}) {
        line = Head(name, {i1, i2, i3, i4}, sep);
        // Zeros before the last non-zero real stay: with f4 = 5 and f5 = f6 = 0 count is 4, and a
        // zero f3 holds its place.
        for (int k = 0; k < count; ++k) AddReal(line, reals[k], width, sep);
        if (line.size() <= 80) break;
    }
    return line;
}
