#include "run/adapter/ListingFields.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace adapter {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// std::to_chars output in the given format with "E" as the exponent marker
// (to_chars, like printf, writes at least two exponent digits).
std::string Chars(double value, std::chars_format format, int decimals) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, format, decimals);
    std::string text(buf, res.ptr);
    size_t e = text.find('e');
    if (e != std::string::npos) text[e] = 'E';
    return text;
}

std::string RightAligned(const std::string& text, int width) {
    if (static_cast<int>(text.size()) >= width) return text;
    return std::string(width - text.size(), ' ') + text;
}

// The E form with the most digits (at most maxDecimals) that fits in width,
// keeping one leading blank where the width allows, so that the field does
// not run into the one before it.
std::string ExpFit(double value, int width, int maxDecimals) {
    for (int room : {width - 1, width}) {
        for (int d = maxDecimals; d >= 0; --d) {
            std::string text = Chars(value, std::chars_format::scientific, d);
            if (static_cast<int>(text.size()) <= room) return RightAligned(text, width);
        }
    }
    return std::string(width, '*');
}

}  // namespace

std::vector<Token> SplitBlanks(std::string_view line) {
    std::vector<Token> tokens;
    tokens.reserve(16);
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        if (i > start) tokens.push_back({line.substr(start, i - start), start});
    }
    return tokens;
}

std::string_view Trim(std::string_view line) {
    size_t b = 0, e = line.size();
    while (b < e && IsBlank(line[b])) ++b;
    while (e > b && IsBlank(line[e - 1])) --e;
    return line.substr(b, e - b);
}

bool ToNumber(std::string_view token, double& value) {
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    if (token.empty()) return false;
    // A FORTRAN double exponent (D) is read as E, in a copy; other tokens
    // are read in place.
    std::string copy;
    if (std::any_of(token.begin(), token.end(), [](char c) { return c == 'D' || c == 'd'; })) {
        copy = token;
        for (char& c : copy)
            if (c == 'D' || c == 'd') c = 'E';
        token = copy;
    }
    auto res = std::from_chars(token.data(), token.data() + token.size(), value);
    return res.ec == std::errc() && res.ptr == token.data() + token.size() && std::isfinite(value);
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits from i on; returns how many.
size_t SkipDigits(std::string_view text, size_t& i) {
    const size_t start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return i - start;
}

// A sign (as ToNumber takes it), digits with at most one point, and an
// exponent of one or two digits: always a finite number.
bool IsPlainDecimal(std::string_view t) {
    constexpr size_t kLongest = 32;
    if (t.size() > kLongest) return false;
    size_t i = 0;
    if (i < t.size() && t[i] == '+') ++i;
    if (i < t.size() && t[i] == '-') ++i;
    size_t digits = SkipDigits(t, i);
    if (i < t.size() && t[i] == '.') digits += SkipDigits(t, ++i);
    if (digits == 0) return false;
    if (i == t.size()) return true;
    if (std::string_view("EeDd").find(t[i]) == std::string_view::npos) return false;
    if (++i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const size_t exponent = SkipDigits(t, i);
    return i == t.size() && exponent >= 1 && exponent <= 2;
}

}  // namespace

bool IsNumber(std::string_view token) {
    double value;
    return IsPlainDecimal(token) || ToNumber(token, value);
}

bool IsNonFinite(std::string_view token) {
    if (!token.empty() && (token.front() == '-' || token.front() == '+')) token.remove_prefix(1);
    std::string word(token);
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::toupper(c); });
    return word == "INF" || word == "NAN";
}

bool ToInteger(std::string_view token, long& value) {
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    auto res = std::from_chars(token.data(), token.data() + token.size(), value);
    return !token.empty() && res.ec == std::errc() && res.ptr == token.data() + token.size();
}

std::string FixedField(double value, int width, int decimals) {
    std::string text = Chars(value, std::chars_format::fixed, decimals);
    if (static_cast<int>(text.size()) <= width) return RightAligned(text, width);
    return ExpFit(value, width, width);
}

std::string ExpField(double value, int width, int decimals) { return ExpFit(value, width, decimals); }

std::string ExactField(double value, int width) {
    // A value holds when it reads back within this of itself: the decimal
    // text of a computed value (0.1 + 0.2) need not carry its last bits.
    const double holds = 1e-12 * std::max(1.0, std::abs(value));
    const int room = width - 1;  // one blank before the number
    const auto error = [&](const std::string& text) {
        double back = 0;
        return static_cast<int>(text.size()) <= room && ToNumber(text, back) ? std::abs(back - value)
                                                                             : HUGE_VAL;
    };
    // The most digits of a form that fit the room (rounding may add one).
    const auto widest = [&](std::chars_format format, int decimals) {
        std::string text = Chars(value, format, decimals);
        for (int d = std::max(0, decimals + room - static_cast<int>(text.size())); d >= 0; --d) {
            text = Chars(value, format, d);
            if (static_cast<int>(text.size()) <= room) break;
        }
        return text;
    };
    constexpr int kStandard = 5;
    std::string best = Chars(value, std::chars_format::fixed, kStandard);
    if (error(best) > holds) {
        best = widest(std::chars_format::fixed, kStandard);
        const std::string e = widest(std::chars_format::scientific, 0);
        if (error(best) > holds && error(e) < error(best)) best = e;
    }
    if (error(best) == HUGE_VAL) return ExpFit(value, width, width);
    double back = 0;
    if (ToNumber(best, back) && back == 0 && best[0] == '-') best.erase(0, 1);  // no sign on a zero
    return RightAligned(best, width);
}

bool Agrees(std::string_view token, double value) {
    double printed = 0;
    if (!ToNumber(token, printed)) return false;
    const size_t e = token.find_first_of("EeDd");
    const std::string_view mantissa = token.substr(0, e);
    const size_t point = mantissa.find('.');
    const int decimals = point == std::string_view::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    long exponent = 0;
    if (e != std::string_view::npos && !ToInteger(token.substr(e + 1), exponent)) return false;
    const double unit = std::pow(10.0, static_cast<double>(exponent - decimals));
    // The slack covers the engine's own arithmetic: its pi has ten digits.
    return std::abs(value - printed) <= 0.5 * unit + 1e-8 * std::max(1.0, std::abs(value));
}

std::string IntField(long value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) <= width) return RightAligned(text, width);
    return ExpFit(static_cast<double>(value), width, width);
}

std::string LeftField(std::string_view text, int width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

}  // namespace adapter
