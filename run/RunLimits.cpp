#include "run/RunLimits.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/CardFields.h"
#include "model/DeckCheck.h"
#include "model/ReadInp.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"

namespace {

constexpr int kMaxFields = 13;  // the SY pre-processor writes no more

bool IsGeometryValueCard(const std::string& name) {
    static const std::array<const char*, 8> names{"GW", "CW", "GA", "GH", "GM", "SP", "SM", "SC"};
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string Refused(const std::string& line, const std::string& why) {
    return "'" + line + "': " + why + ".\nThe engine cannot compute this deck; no engine ran.";
}

// The first frequency step at or below 0 MHz of an FR card.
std::string FrequencyProblem(const std::string& line) {
    const bool multiply = CardInt(line, -2) == 1;
    const int steps = std::max(1, CardInt(line, -3));
    const double first = CardReal(line, -6), delta = CardReal(line, -7);
    double f = first;
    for (int k = 0; k < steps; ++k) {
        if (!(f > 0) || !std::isfinite(f))
            return Refused(line, "frequency" + Str(f) + " MHz at step" + Str(k + 1) +
                                     "; only frequencies above 0 MHz can be computed");
        f = multiply ? f * delta : f + delta;
    }
    return {};
}

// The first value of a geometry card that the scale makes infinite, or the
// length of a straight wire when it overflows.
std::string GeometryProblem(const std::string& name, const std::string& line, double scale) {
    // Names beginning with G or S have two integer fields, so the reals
    // begin with field 4.
    for (int n = 4; n <= kMaxFields; ++n) {
        const std::string text = GetFld(line, -n, "");
        if (text == "*") break;
        if (!std::isfinite(Val(text) * scale))
            return Refused(line, "the value " + text + " is not finite after the scale of" + Str(scale));
    }
    if (name != "GW" && name != "CW") return {};
    const double dx = CardReal(line, -7) - CardReal(line, -4), dy = CardReal(line, -8) - CardReal(line, -5),
                 dz = CardReal(line, -9) - CardReal(line, -6);
    // As the engine computes it: the root of the sum of squares.
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz) * scale;
    if (std::isfinite(length)) return {};
    const double largest = std::max({std::abs(dx), std::abs(dy), std::abs(dz)});
    return Refused(line, "the wire's length is not finite (coordinate difference" + Str(largest) + ")");
}

}  // namespace

std::string EngineCannotCompute(const EachDeckLine& deck) {
    // The GS factors scale the structure; only a growing scale can make a
    // finite value infinite.
    double scale = 1;
    deck([&scale](const std::string& line) {
        const std::string name = CardName(line);
        if (name == "GS") scale *= std::abs(CardReal(line, -4));
        return name != "EN";
    });
    scale = std::max(1.0, scale);
    bool structure = false;
    std::string problem;
    DeckNet net(true);
    deck([&](const std::string& line) {
        const std::string name = CardName(line);
        if (name == "EN") return false;
        if (name == "FR") problem = FrequencyProblem(line);
        if (IsGeometryValueCard(name)) {
            structure = structure || name != "GM";
            problem = GeometryProblem(name, line, scale);
        }
        return problem.empty() && net.Feed(line);
    });
    if (!problem.empty()) return problem;
    if (!net.Finish()) return DeckFaultText("The engine's deck", net.Fault(), "No engine ran.");
    if (!structure) return "The deck holds no wire and no patch: there is nothing to compute; no engine ran.";
    return {};
}

std::string EngineCannotCompute(const std::vector<std::string>& deck) {
    return EngineCannotCompute([&deck](const std::function<bool(const std::string&)>& take) {
        for (const std::string& line : deck)
            if (!take(line)) return;
    });
}

std::string NameNotCarried(const std::string& name, bool tabs, const std::string& what,
                           const std::string& where) {
    const char* character = nullptr;
    std::string shown;
    for (const char c : name) {
        const char* named = c == '\n'           ? "a line feed"
                            : c == '\r'         ? "a carriage return"
                            : c == '\t' && tabs ? "a TAB"
                                                : nullptr;
        if (named && !character) character = named;
        shown += c == '\n' ? "\\n" : c == '\r' ? "\\r" : c == '\t' ? "\\t" : std::string(1, c);
    }
    if (!character) return {};
    return what + " \"" + shown + "\" holds " + character + " character, which " + where + " cannot carry.";
}
