// What a box or a grid cell of the deck editors takes for a deck value: one
// number in range (shell/lib/Typed.h; a text the engine reads as a number
// must be one), or another expression of the deck's language that reads as
// one value (PARSER::Readable) and whose names are unit words, predefined
// symbols or symbols the deck defines. A name no symbol defines would read
// as 0 ("abc", or the x10 of "0x10", 0 times x10). Pure functions; the
// editors show the message.
#pragma once
#include <string>
#include <vector>

#include "shell/lib/Typed.h"

// Whether text may stand for a deck value in range; symbols are the names
// the deck's SY cards define (any letter case). unknown receives the name
// that no symbol defines, when that is why it may not.
bool DeckValueTaken(const std::string& text, const TypedRange& range, const std::vector<std::string>& symbols,
                    std::string& unknown);
// The message of a refused text: NotTakenText with ", or an expression of
// numbers and symbols", and a line naming the unknown name when there is one.
std::string DeckValueRefusal(const std::string& text, const TypedRange& range, const std::string& unknown);
// The names the SY lines among lines define.
std::vector<std::string> DeckSymbols(const std::vector<std::string>& lines);
