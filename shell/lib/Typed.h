// The one check of a value the user types into a box or a grid cell of the
// editors: the whole text must be one plain number in the range the box
// takes. No leading number of a longer text ("1,5" is not 1), no name the
// engine would read as a number ("nan", "inf"), nothing beyond the double
// range or beyond kLargestTyped, no empty box. Pure functions; the windows
// show the message.
#pragma once
#include <string>
#include <string_view>
#include <utility>

// The largest size of a typed value: beyond it lengths and frequencies mean
// nothing to the engine, and products of them overflow.
constexpr double kLargestTyped = 1e30;

// What a box takes: lo to hi (lo itself refused when above, hi when below),
// the number rounded to a whole one first when whole (exact: a whole
// number as typed, a fraction refused, for a setting that holds whole
// numbers only); digits: a sign and digits alone, as an integer field of a
// deck is read by the engine (which refuses "1e1" there and reads "1.5" as
// no number); name is the box's caption (or a grid column's heading) in the
// message of a refusal.
struct TypedRange {
    std::string name;
    double lo = -kLargestTyped, hi = kLargestTyped;
    bool above = false, whole = false, below = false, digits = false, exact = false;
};
// Any number of at most kLargestTyped in size.
inline TypedRange AnyTyped(std::string name) { return {std::move(name)}; }
// A whole number of 16 bits, as tags, segments and counts are.
inline TypedRange WholeTyped(std::string name, double lo = -32768) {
    return {std::move(name), lo, 32767, false, true};
}
// An integer field of a deck card: a whole number of 16 bits written in
// digits.
inline TypedRange IntFieldTyped(std::string name, double lo = -32768) {
    return {std::move(name), lo, 32767, false, true, false, true};
}
// The tag selection of a GM card: a number of 16 bits in any form, as the
// engine reads it (a tag, "2.00000E+00") or as "first.last" tags ("3.5").
inline TypedRange TagSelTyped(std::string name) { return {std::move(name), -32768, 32767}; }
// A frequency in MHz: above 0 (the engine never ends on one at or below
// 0), up to kLargestTyped.
inline TypedRange FreqTyped(std::string name) { return {std::move(name), 0, kLargestTyped, true}; }

// The number the whole text (blanks and TABs around it aside) is: a sign,
// digits with at most one point, an exponent with digits; false for any
// other text, or a number beyond the double range.
bool TypedNumber(std::string_view text, double& value);
// Whether the whole text reads as one number to the engine, in range or
// not: a number's form, or a name its reader takes for a number ("nan",
// "-inf", "Infinity"). Where an expression may stand instead of a number,
// such a text must still be a number in range.
bool NumberLike(std::string_view text);
// Whether text is a number that range takes; value receives it (rounded to
// a whole number when the range is whole), and is left alone otherwise.
bool TypedTakes(std::string_view text, const TypedRange& range, double& value);
// Whether a value worked out otherwise (an expression's) lies in range:
// finite, at most kLargestTyped in size, between the range's ends. A whole
// range's caller rounds it first.
bool InTypedRange(double value, const TypedRange& range);
// What the range takes, as the message says it: "a whole number from 1 to
// 32767" (of digits: "... in digits"), "a number above 0, up to 1E+30", "a
// number above 0, below 20", ...
std::string TypedRule(const TypedRange& range);
// The text with every byte in sight, so that a message shows what a file
// holds: characters (of well-formed UTF-8) as they are; a TAB, line feed
// and carriage return as \t, \n and \r; any other byte (a NUL, which would
// end a box's text there, another control character, a byte of no
// well-formed character, as other systems write a degree sign) as \x and
// its two hex digits. Of a longer text the first most bytes of that form
// are kept, never part of a character or an escape, and "..." follows.
std::string VisibleText(std::string_view text, std::size_t most = std::string_view::npos);
// The message of a refusal: "Not taken for <name>: <text>" and, on a line
// of its own, "It takes <rule>" followed by more and ".". The text is shown
// as VisibleText shows it; a long one by its start.
std::string NotTakenText(std::string_view text, const TypedRange& range, const std::string& more = "");
