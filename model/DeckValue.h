// What a box or a grid cell of the deck editors takes for a deck value: one
// number in range (shell/lib/Typed.h; a text the engine reads as a number
// must be one), or another expression of the deck's language that reads as
// one value (PARSER::Readable), whose names are unit words, predefined
// symbols or symbols the deck defines, and whose value, worked out with the
// deck's symbols, lies in range. A name no symbol defines would read as 0
// ("abc", or the x10 of "0x10", 0 times x10). Pure functions; the editors
// show the message.
#pragma once
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/Symbols.h"
#include "shell/lib/Typed.h"

// The deck's SY symbols worked out: each assignment once, as it comes in
// deck order, from the symbols before it, as the SY pre-processor does (a
// deck's symbol comes before a predefined one of the same name), and looked
// up by name in any letter case, so that a deck of any number of symbols
// is judged in time linear in its length. A symbol whose value cannot be
// worked out (a number beyond the double range, "nan", a name no symbol
// defines, a symbol used before its line) is known, without a value: every
// value built on it cannot be worked out either.
class SymbolValues {
public:
    SymbolValues() = default;
    explicit SymbolValues(const std::vector<SyAssignment>& assignments);
    // Works the assignment out and adds it, in place of an earlier one of
    // its name; false when its value cannot be worked out.
    bool Add(const SyAssignment& assignment);
    // Whether name (as a deck writes it) is one of these symbols or a
    // predefined one.
    bool Known(const std::string& name) const;
    // The value of an expression with these symbols: false when it cannot
    // be worked out (also when it uses a name no symbol defines, which the
    // pre-processor would read as 0, or one without a value).
    bool Value(const std::string& text, double& value) const;

private:
    std::unordered_map<std::string, std::optional<double>> m_values;
};

// Whether text may stand for a deck value in range; symbols are the
// assignments of the deck's SY cards in deck order (names in any letter
// case). An expression's value is rounded first where the range is whole,
// halves away from zero, as the SY pre-processor writes an integer field.
// unknown receives the name that no symbol defines, when that is why it
// may not.
bool DeckValueTaken(const std::string& text, const TypedRange& range,
                    const std::vector<SyAssignment>& symbols, std::string& unknown);
bool DeckValueTaken(const std::string& text, const TypedRange& range, const SymbolValues& symbols,
                    std::string& unknown);
// Why value may not stand for a deck value in range: "" when it may; else
// NotTakenText for text (value as typed) with ", or an expression of
// numbers and symbols", and a line naming the unknown name, or saying what
// an expression's value is when range does not take it, or that it cannot
// be worked out.
std::string DeckValueRefusal(const std::string& text, const std::string& value, const TypedRange& range,
                             const std::vector<SyAssignment>& symbols);
std::string DeckValueRefusal(const std::string& text, const std::string& value, const TypedRange& range,
                             const SymbolValues& symbols);
// The assignments of the SY lines among lines, in order.
std::vector<SyAssignment> DeckSymbols(const std::vector<std::string>& lines);
// The whole number a tag or segment field stands for: a plain whole number
// (an empty text is 0), or an expression of numbers and the deck's symbols
// (DeckValueTaken's) whose value, rounded halves away from zero as the SY
// pre-processor writes a whole field, is at most 1e9 in size. False for
// any other text.
bool DeckWhole(const std::string& text, const std::vector<SyAssignment>& symbols, long long& value);
bool DeckWhole(const std::string& text, const SymbolValues& symbols, long long& value);
