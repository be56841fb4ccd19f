#include "model/CardFields.h"

#include <cmath>

#include "shell/lib/Fields.h"

int Int16Of(double x) {
    const double r = std::nearbyint(x);
    if (r > 32767) return 32767;
    if (r < -32768) return -32768;
    return static_cast<int>(r);
}

double CardReal(const std::string& line, int n) { return Val(GetFld(line, n, "")); }

int CardInt(const std::string& line, int n) { return Int16Of(CardReal(line, n)); }
