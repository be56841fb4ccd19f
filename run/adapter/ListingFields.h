// Text fields of engine listings: the blank-separated tokens of nec2c's rows
// and the fixed-width number fields of the standard listing layout. Every
// conversion here is locale-free, so a decimal comma can never slip in.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace adapter {

// A token and its 0-based start column in the line.
struct Token {
    std::string_view text;
    size_t column = 0;
};

// The blank-separated tokens of a line (blanks and tabs separate).
std::vector<Token> SplitBlanks(std::string_view line);

// The line without leading and trailing blanks and tabs.
std::string_view Trim(std::string_view line);

// A whole token read as a number ("+" and "-" signs, E or D exponent);
// false when the token is not entirely a number.
bool ToNumber(std::string_view token, double& value);

// Whether ToNumber takes the token, without converting it when it is a
// plain decimal as nec2c prints them (the big tables have many thousand).
bool IsNumber(std::string_view token);

// Whether the token is printf's text of an infinity or a NaN ("INF",
// "-NAN"), as nec2c prints a quotient by zero: the impedance of a source
// that draws no current.
bool IsNonFinite(std::string_view token);

// A whole token read as an integer; false otherwise.
bool ToInteger(std::string_view token, long& value);

// value right-aligned in exactly width characters with decimals digits after
// the point (printf "%W.Df"); a value that would not fit falls back to the E
// form of the same width, with as many digits as fit.
std::string FixedField(double value, int width, int decimals);

// value in the E form (printf "%W.DE", at least two exponent digits), right-
// aligned in width characters; fewer digits when it would not fit.
std::string ExpField(double value, int width, int decimals);

// value in the form that keeps the most of it within width - 1 characters,
// right-aligned in width with at least one blank before it: fixed with 5
// decimals (the standard layout's) when that holds the value, otherwise
// fixed with other decimals or the E form, whichever reads back closest.
std::string ExactField(double value, int width);

// Whether value rounds to the number printed as token: within half a unit of
// its last digit, and a hundred-millionth of the value more.
bool Agrees(std::string_view token, double value);

// An integer right-aligned in width characters (printf "%Wd"), or the E form
// of the same width when it has too many digits.
std::string IntField(long value, int width);

// text left-aligned in exactly width characters (printf "%-Ws", cut when longer).
std::string LeftField(std::string_view text, int width);

}  // namespace adapter
