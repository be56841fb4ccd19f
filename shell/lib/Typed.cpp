/*
 * Turns typed text into a checked number and words the message for a refusal. TypedTakes is the
 * full path: blanks are trimmed, the form is checked by hand, std::from_chars converts, and the
 * result is rounded and compared with the range. NotTakenText builds the refusal from the same
 * TypedRange, so the rule shown and the rule applied share their limits. No state is kept between
 * calls, and output values are written only on success.
 */
#include "shell/lib/Typed.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "shell/lib/Format.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    // A character other than a blank or TAB exists here, so the second search cannot fail: "  12 "
    // gives first 2, last 3 and a length of 2.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Whether text has the form of one number: a sign, digits with at most one
// point (a digit at least), then an exponent letter, a sign and digits.
bool NumberForm(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    int digits = 0;
    bool point = false;
    // A second point or any foreign character ends the loop, and the exponent test below then
    // refuses it: "1.2.3" stops at the second point, "1,5" at the comma.
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i]))
            ++digits;
        else if (text[i] == '.' && !point)
            point = true;
        else
            break;
    }
    // Refuses "", "+" and "."; callers may therefore read the first character of an accepted text.
    if (digits == 0) return false;
    if (i == text.size()) return true;
    if (text[i] != 'e' && text[i] != 'E') return false;
    if (++i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // An exponent without digits, as in "1e" or "1e+", is refused.
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (!IsDigit(text[i])) return false;
    return true;
}

// The bytes of the well-formed, printable UTF-8 character at i, 0 when
// there is none there (a control character, a byte of no character).
std::size_t CharacterSize(std::string_view text, std::size_t i) {
    const auto byte = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return lead >= 0x20 && lead != 0x7F ? 1 : 0;
    // The continuation bytes a lead byte takes, and the range of the first
    // of them (which rules out overlong forms, surrogates and values past
    // U+10FFFF).
    std::size_t size = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // Lone continuation bytes (0x80..0xBF) and the leads 0xC0, 0xC1 and 0xF5 upwards end here.
        return 0;
    }
    // The length is tested first, so a character cut off by the end of the text is never read past
    // it.
    if (i + size > text.size() || byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < size; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    // The C1 control characters U+0080..U+009F show nothing either.
    return lead == 0xC2 && byte(i + 1) < 0xA0 ? 0 : size;
}

// A byte out of sight as an escape.
std::string Escaped(char c) {
    if (c == '\t') return "\\t";
    if (c == '\n') return "\\n";
    if (c == '\r') return "\\r";
    static const char kHex[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(c);
    return std::string("\\x") + kHex[byte >> 4] + kHex[byte & 0xF];
}

// Whether text (trimmed) is a sign and digits alone.
bool DigitsForm(std::string_view text) {
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

}  // namespace

bool TypedNumber(std::string_view text, double& value) {
    std::string_view t = Trimmed(text);
    if (!NumberForm(t)) return false;
    // std::from_chars accepts a leading minus but no plus, so the plus is taken off first.
    if (t[0] == '+') t.remove_prefix(1);
    double v = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), v);
    // "1e999" has a valid form but fails here as out of range, leaving value untouched.
    if (error != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

bool NumberLike(std::string_view text) {
    std::string_view t = Trimmed(text);
    if (NumberForm(t)) return true;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
    std::string word(t);
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF.
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word == "nan" || word == "inf" || word == "infinity";
}

bool TypedTakes(std::string_view text, const TypedRange& range, double& value) {
    double v = 0;
    if (!TypedNumber(text, v) || (range.digits && !DigitsForm(Trimmed(text)))) return false;
    // Must come before the rounding, which would hide the fraction.
    if (range.whole && range.exact && v != std::trunc(v)) return false;
    // The range is tested on the rounded number: with lo 1, 0.6 becomes 1 and passes. In the
    // default rounding mode halves go to the even neighbour, so 2.5 gives 2.
    if (range.whole) v = std::nearbyint(v);
    if (!InTypedRange(v, range)) return false;
    value = v;
    return true;
}

bool InTypedRange(double value, const TypedRange& range) {
    // The kLargestTyped limit holds even where a range names wider ends.
    return std::isfinite(value) && std::abs(value) <= kLargestTyped &&
           (range.above ? value > range.lo : value >= range.lo) &&
           (range.below ? value < range.hi : value <= range.hi);
}

std::string TypedRule(const TypedRange& range) {
    const std::string from = FmtDbl(range.lo), to = FmtDbl(range.hi);
    if (range.whole) return "a whole number from " + from + " to " + to + (range.digits ? " in digits" : "");
    if (range.below)
        return std::string(range.above ? "a number above " : "a number from ") + from + ", below " + to;
    if (range.above) return "a number above " + from + ", up to " + to;
    if (range.lo > -kLargestTyped) return "a number from " + from + " to " + to;
    return "a number of at most " + to + " in size";
}

std::string VisibleText(std::string_view text, std::size_t most) {
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t size = CharacterSize(text, i);
        const std::string piece = size > 0 ? std::string(text.substr(i, size)) : Escaped(text[i]);
        // Pieces are added whole or not at all: with most 40 and 39 bytes shown, a two-byte
        // character ends the text at 39. The "..." comes on top of most.
        if (shown.size() + piece.size() > most) return shown + "...";
        shown += piece;
        // An escaped byte has size 0 but must still advance the loop by one.
        i += std::max<std::size_t>(size, 1);
    }
    return shown;
}

std::string NotTakenText(std::string_view text, const TypedRange& range, const std::string& more) {
    constexpr std::size_t kShown = 40;
    std::string shown = VisibleText(Trimmed(text), kShown);
    if (shown.empty()) shown = "(empty)";
    return "Not taken for " + range.name + ": " + shown + "\nIt takes " + TypedRule(range) + more + ".";
}
