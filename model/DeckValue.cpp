/*
 * Judges whether a text can stand for a number in a deck, given the deck's SY symbols. Judge
 * decides: a plain number goes straight to the range test, other text must be readable, use known
 * names, have a value and then fit the range. DeckValueTaken and DeckValueRefusal both report its
 * Verdict, so the two agree on the same value. SymbolValues holds the symbols and must be fed in
 * deck order, because each value is fixed when it is added. The overloads taking a vector work out
 * all symbols again on every call; for many values, keep one SymbolValues.
 */
#include "model/DeckValue.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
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

// Storing and looking up must both go through this, or " Len" and "len" would become two symbols.
std::string Key(const std::string& name) {
    std::string key = Trim(name);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// Slots above SymPre do not count: a symbol there is not one the judged deck defines.
bool Predefined(const std::string& name) {
    const int slot = SymFind(name);
    return slot > 0 && slot <= SymPre;
}

// The value of an expression with the names' values that names gives (false
// for a name it cannot give one), as the pre-processor works it out: a
// plain number by its text, anything else by the parser.
bool Worked(const std::string& text, const std::function<bool(const std::string&, double&)>& names,
            double& value) {
    // Text that looks like a number but is refused by TypedNumber ends here; the parser gets no
    // second try.
    if (NumberLike(text)) return TypedNumber(text, value);
    bool failed = false;
    const std::function<double(const std::string&)> lookup = [&](const std::string& name) {
        double v = 0;
        // The callback can return only a number, so failure travels in this flag. Once set it
        // stays set, even if later names resolve.
        failed = !names(name, v) || failed;
        return v;
    };
    // EvalApart must run before failed is tested, since the lookups set it during evaluation.
    return PARSER::EvalApart(text, lookup, value) && !failed && std::isfinite(value);
}

// The judgement of a text: taken, or why not (the name no symbol defines,
// or a line on an expression's value; both empty when the rule says all).
struct Verdict {
    bool taken = false;
    std::string unknown, note;
};

Verdict Judge(const std::string& text, const TypedRange& range, const SymbolValues& symbols) {
    double v = 0;
    if (NumberLike(text)) return {TypedTakes(text, range, v), {}, {}};
    if (Trim(text).empty() || !PARSER::Readable(text)) return {};
    const std::string unknown =
        PARSER::UnknownName(text, [&symbols](const std::string& name) { return symbols.Known(name); });
    if (!unknown.empty()) return {false, unknown, "'" + unknown + "' is no symbol of the deck."};
    // Reached by a symbol that is known but has no value, so the note does not call it undefined.
    if (!symbols.Value(text, v)) return {false, "", "The expression cannot be worked out."};
    // Rounding comes before the range test: with a whole range from 1, an expression giving 0.5
    // becomes 1 and passes, while 0.4 becomes 0 and fails.
    if (range.whole) v = std::round(v);
    if (InTypedRange(v, range)) return {true, {}, {}};
    return {false, "", "The expression gives " + FmtDbl(v) + "."};
}

}  // namespace

SymbolValues::SymbolValues(const std::vector<SyAssignment>& assignments) {
    for (const SyAssignment& a : assignments) Add(a);
}

bool SymbolValues::Add(const SyAssignment& assignment) {
    double v = 0;
    // Worked out before the name is stored, so with A at 2, "A=A+1" reads the old value and stores
    // 3.
    const bool worked = Value(assignment.text, v);
    m_values[Key(assignment.name)] = worked ? std::optional<double>(v) : std::nullopt;
    return worked;
}

bool SymbolValues::Known(const std::string& name) const {
    return m_values.count(Key(name)) != 0 || Predefined(name);
}

bool SymbolValues::Value(const std::string& text, double& value) const {
    return Worked(
        text,
        [this](const std::string& name, double& v) {
            // A deck symbol without a value fails here and does not fall back to a predefined one
            // of the same name.
            if (const auto it = m_values.find(Key(name)); it != m_values.end()) {
                v = it->second.value_or(0.0);
                return it->second.has_value();
            }
            if (!Predefined(name)) return false;
            v = SymTab.Val[SymFind(name)];
            return true;
        },
        value);
}

bool DeckValueTaken(const std::string& text, const TypedRange& range,
                    const std::vector<SyAssignment>& symbols, std::string& unknown) {
    return DeckValueTaken(text, range, SymbolValues(symbols), unknown);
}

bool DeckValueTaken(const std::string& text, const TypedRange& range, const SymbolValues& symbols,
                    std::string& unknown) {
    const Verdict verdict = Judge(text, range, symbols);
    unknown = verdict.unknown;
    return verdict.taken;
}

std::string DeckValueRefusal(const std::string& text, const std::string& value, const TypedRange& range,
                             const std::vector<SyAssignment>& symbols) {
    return DeckValueRefusal(text, value, range, SymbolValues(symbols));
}

std::string DeckValueRefusal(const std::string& text, const std::string& value, const TypedRange& range,
                             const SymbolValues& symbols) {
    // The value is judged but the text is quoted: for "50%" a caller can pass 50 as value and
    // still have the message show the percent sign.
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
    return DeckWhole(text, SymbolValues(symbols), value);
}

bool DeckWhole(const std::string& text, const SymbolValues& symbols, long long& value) {
    constexpr double kLargest = 1e9;
    double v = 0;
    // A plain 2.5 is refused, but the expression 5/2 is rounded to 3 below.
    if (IsNum(text)) {
        v = Val(text);
        if (v != std::floor(v)) return false;
    } else {
        const TypedRange any = AnyTyped("");
        if (!Judge(text, any, symbols).taken || !symbols.Value(text, v)) return false;
        v = std::round(v);
    }
    // Tested before the cast, which is undefined for a double beyond the integer's range. On
    // false, value keeps what the caller put there.
    if (std::abs(v) > kLargest) return false;
    value = static_cast<long long>(v);
    return true;
}
