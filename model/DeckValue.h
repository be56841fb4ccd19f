// What a box or a grid cell of the deck editors takes for a deck value: one
// number in range (shell/lib/Typed.h; a text the engine reads as a number
// must be one), or another expression of the deck's language that reads as
// one value (PARSER::Readable), whose names are unit words, predefined
// symbols or symbols the deck defines, and whose value, worked out with the
// deck's symbols, lies in range. A name no symbol defines would read as 0
// ("abc", or the x10 of "0x10", 0 times x10). Pure functions; the editors
// show the message.
#pragma once
#include <string>
#include <vector>

#include "model/Symbols.h"
#include "shell/lib/Typed.h"

// Whether text may stand for a deck value in range; symbols are the
// assignments of the deck's SY cards in deck order (names in any letter
// case). An expression's value is rounded first where the range is whole,
// halves away from zero, as the SY pre-processor writes an integer field.
// unknown receives the name that no symbol defines, when that is why it
// may not.
bool DeckValueTaken(const std::string& text, const TypedRange& range,
                    const std::vector<SyAssignment>& symbols, std::string& unknown);
// Why value may not stand for a deck value in range: "" when it may; else
// NotTakenText for text (value as typed) with ", or an expression of
// numbers and symbols", and a line naming the unknown name, or saying what
// an expression's value is when range does not take it, or that it cannot
// be worked out.
std::string DeckValueRefusal(const std::string& text, const std::string& value, const TypedRange& range,
                             const std::vector<SyAssignment>& symbols);
// The assignments of the SY lines among lines, in order.
std::vector<SyAssignment> DeckSymbols(const std::vector<std::string>& lines);
// The whole number a tag or segment field stands for: a plain whole number
// (an empty text is 0), or an expression of numbers and the deck's symbols
// (DeckValueTaken's) whose value, rounded halves away from zero as the SY
// pre-processor writes a whole field, is at most 1e9 in size. False for
// any other text.
bool DeckWhole(const std::string& text, const std::vector<SyAssignment>& symbols, long long& value);
