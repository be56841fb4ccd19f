// Text fields of cards and text lines, card classes, and the one lenient
// number parse that every reader of decks, settings and listings uses.
// Pure functions, locale-free; only GetFld has a side effect (its message
// when a required field is missing).
#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Field |n| of a line. n > 0: required, a missing field is reported through
// the field message output and gives "*"; n < 0: optional, "*" silently.
// |n| > 100: field |n| - 100 of the whole line; otherwise the line is first
// cut before its first "'" (or, without one, its first "!"), and a line that
// begins with the comment gives "" at once. sep: empty for the default set
// (comma, blank, TAB), else only its first character counts (that character
// ends a field; it and TAB are skipped before one). Runs of separators count
// as one; a field longer than one character is trimmed of blanks (not TABs).
std::string GetFld(std::string_view line, int n, std::string_view sep);

// A field of a card line split at TABs only (where a TAB follows the card
// name, so that an expression such as "h / 2" may hold blanks), read as the
// engine reads it: several plain numbers with blanks or commas between them
// ("3 21  2.5") are those numbers; a field of nothing but blanks and commas
// (or none: two TABs in a row) is no field, since the engine reads a run of
// blanks, commas and TABs as one separator; any other text is the one field.
std::vector<std::string> NumbersApart(std::string_view field);

// Whether the line's card name a TAB follows: the engine then splits the
// line at TABs only.
bool TabLine(std::string_view line);

// Whether a sign, digit or letter follows the card name right away, as in
// "GW1,5" or "GN-1": the engine reads it as the first field after the name.
// Not so on a line that begins with "'".
bool NameGlued(std::string_view line);

// Fields 2.. of a card line (at most count of them), as the engine reads
// the card: blanks, commas and TABs separate fields, a run counting as one;
// a TabLine is split at TABs only, each TAB field then read by
// NumbersApart; a glued name is followed by field 2. The line is cut before
// its comment (GetFld); one that begins with the comment has no fields.
std::vector<std::string> EngineFields(std::string_view line, std::size_t count);

// Where a field stands in its line: size characters from at.
struct FieldSpan {
    std::size_t at = 0, size = 0;
};

// Where fields 1.. of a card line stand (at most count of them): the card
// name (its first two characters when glued), then the fields EngineFields
// gives, so that one can be written anew in its place and the rest kept.
std::vector<FieldSpan> EngineFieldSpans(std::string_view line, std::size_t count);

// A card line as a question names it: its name and fields as
// EngineFieldSpans finds them, apart by one blank (no comment).
std::string CardShown(std::string_view line);

// The line with some of its fields written anew, numbered as
// EngineFieldSpans numbers them from 0 (the card name): each text of
// changed replaces its field in place, and a field the line lacks is added
// after its last one, sep before it (a lacking field between that changed
// holds no text for is written "0"). Everything else stays as it was: the
// separators, the other fields and the text after the fields (a comment).
// Fields added right after the name of a line that is no TabLine are
// blank-separated where sep is a TAB: a TAB there would make it a TabLine,
// and the text after the name part of its last field.
std::string WriteFields(std::string_view line, const std::map<std::size_t, std::string>& changed,
                        std::string_view sep);

// How many leading integer fields a NEC card has: 1 for the text cards CM,
// CE and SY; -1 (two integers) for names beginning with "G" other than GN and
// GD, names beginning with "S", and CW; 0 (four integers) for all others.
int CardClass(std::string_view name);

// Whether text, without outer blanks, is a plain number: digits, at most one
// ".", signs only before the first digit of the mantissa or the exponent, at
// most one "e"/"E" and only after a digit. The empty text counts as a number.
bool IsNum(std::string_view text);
// IsNum with at least one digit: "0.450.5", "." and "" are none.
bool IsNumeral(std::string_view text);

// The leading number of text, 0 when it has none: leading blanks and TABs
// skipped, blanks and TABs inside the number ignored, an optional sign,
// digits with one ".", then an exponent introduced by E or D (upper or lower
// case), taken only when digits follow it. "14.2MHZ" gives 14.2, "1 2" 12,
// "2.5D-3" 0.0025. Magnitudes beyond the double range give the largest
// finite double with the sign; below it, 0. When used is given it receives
// the number of characters of text that the number took (0 when none).
double Val(std::string_view text, std::size_t* used = nullptr);

// Where GetFld's missing-field message goes: a routine that shows text with
// the message-box style given and returns the button pressed. The program
// installs its message output (MsgOut, which writes into the batch grid in
// batch mode); until then, and after installing nullptr, a plain message box
// of the dialog layer is shown.
using FieldMessageOutput = int (*)(const std::string& text, int style);
void SetFieldMessageOutput(FieldMessageOutput output);
