#include "model/DeckValue.h"

#include <algorithm>
#include <cctype>

#include "model/Parser.h"
#include "model/ReadInp.h"
#include "model/Symbols.h"

namespace {

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

bool DeckValueTaken(const std::string& text, const TypedRange& range, const std::vector<std::string>& symbols,
                    std::string& unknown) {
    unknown.clear();
    double v = 0;
    if (NumberLike(text)) return TypedTakes(text, range, v);
    if (Trim(text).empty() || !PARSER::Readable(text)) return false;
    unknown = PARSER::UnknownName(text, [&symbols](const std::string& name) {
        const int slot = SymFind(name);
        if (slot > 0 && slot <= SymPre) return true;
        return std::any_of(symbols.begin(), symbols.end(),
                           [&name](const std::string& s) { return SameName(Trim(s), name); });
    });
    return unknown.empty();
}

std::string DeckValueRefusal(const std::string& text, const TypedRange& range, const std::string& unknown) {
    std::string message = NotTakenText(text, range, ", or an expression of numbers and symbols");
    if (!unknown.empty()) message += "\n'" + unknown + "' is no symbol of the deck.";
    return message;
}

std::vector<std::string> DeckSymbols(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    for (const std::string& line : lines)
        if (CardName(line) == "SY")
            for (const SyAssignment& a : SyAssignments(line.substr(2))) names.push_back(Trim(a.name));
    return names;
}
