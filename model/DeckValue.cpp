#include "model/DeckValue.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>

#include "model/Parser.h"
#include "model/ReadInp.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"

namespace {

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Key(const std::string& name) {
    std::string key = Trim(name);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

bool Predefined(const std::string& name) {
    const int slot = SymFind(name);
    return slot > 0 && slot <= SymPre;
}

// The value of an expression with the deck's symbols worked out in deck
// order, each from those before it, as the SY pre-processor does; a deck's
// symbol comes before a predefined one of the same name. False when it
// cannot be worked out: also when it uses a name no symbol defines (the
// pre-processor would read 0 for it) or a symbol that cannot be worked out
// itself (a number beyond the double range, "nan", an unknown name).
bool ExpressionValue(const std::string& text, const std::vector<SyAssignment>& symbols, double& value) {
    std::map<std::string, std::optional<double>> defined;
    bool failed = false;
    const std::function<double(const std::string&)> names = [&](const std::string& name) {
        if (const auto it = defined.find(Key(name)); it != defined.end()) {
            failed = failed || !it->second;
            return it->second.value_or(0.0);
        }
        if (Predefined(name)) return SymTab.Val[SymFind(name)];
        failed = true;
        return 0.0;
    };
    const auto worked = [&](const std::string& expression, double& v) {
        failed = false;
        if (NumberLike(expression)) return TypedNumber(expression, v);
        return PARSER::EvalApart(expression, names, v) && !failed && std::isfinite(v);
    };
    for (const SyAssignment& a : symbols) {
        double v = 0;
        defined[Key(a.name)] = worked(a.text, v) ? std::optional<double>(v) : std::nullopt;
    }
    return worked(text, value);
}

// The judgement of a text: taken, or why not (the name no symbol defines,
// or a line on an expression's value; both empty when the rule says all).
struct Verdict {
    bool taken = false;
    std::string unknown, note;
};

Verdict Judge(const std::string& text, const TypedRange& range, const std::vector<SyAssignment>& symbols) {
    double v = 0;
    if (NumberLike(text)) return {TypedTakes(text, range, v), {}, {}};
    if (Trim(text).empty() || !PARSER::Readable(text)) return {};
    const std::string unknown = PARSER::UnknownName(text, [&symbols](const std::string& name) {
        return Predefined(name) ||
               std::any_of(symbols.begin(), symbols.end(),
                           [&name](const SyAssignment& a) { return Key(a.name) == Key(name); });
    });
    if (!unknown.empty()) return {false, unknown, "'" + unknown + "' is no symbol of the deck."};
    if (!ExpressionValue(text, symbols, v)) return {false, "", "The expression cannot be worked out."};
    if (range.whole) v = std::round(v);
    if (InTypedRange(v, range)) return {true, {}, {}};
    return {false, "", "The expression gives " + FmtDbl(v) + "."};
}

}  // namespace

bool DeckValueTaken(const std::string& text, const TypedRange& range,
                    const std::vector<SyAssignment>& symbols, std::string& unknown) {
    const Verdict verdict = Judge(text, range, symbols);
    unknown = verdict.unknown;
    return verdict.taken;
}

std::string DeckValueRefusal(const std::string& text, const std::string& value, const TypedRange& range,
                             const std::vector<SyAssignment>& symbols) {
    const Verdict verdict = Judge(value, range, symbols);
    if (verdict.taken) return {};
    const std::string message = NotTakenText(text, range, ", or an expression of numbers and symbols");
    return verdict.note.empty() ? message : message + "\n" + verdict.note;
}

std::vector<SyAssignment> DeckSymbols(const std::vector<std::string>& lines) {
    std::vector<SyAssignment> symbols;
    for (const std::string& line : lines)
        if (CardName(line) == "SY")
            for (const SyAssignment& a : SyAssignments(line.substr(2))) symbols.push_back(a);
    return symbols;
}

bool DeckWhole(const std::string& text, const std::vector<SyAssignment>& symbols, long long& value) {
    constexpr double kLargest = 1e9;
    double v = 0;
    if (IsNum(text)) {
        v = Val(text);
        if (v != std::floor(v)) return false;
    } else {
        const TypedRange any = AnyTyped("");
        if (!Judge(text, any, symbols).taken || !ExpressionValue(text, symbols, v)) return false;
        v = std::round(v);
    }
    if (std::abs(v) > kLargest) return false;
    value = static_cast<long long>(v);
    return true;
}
