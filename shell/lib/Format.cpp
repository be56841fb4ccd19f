#include "shell/lib/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// A finite non-negative value as its decimal text: digits d0 d1 d2 ...
// standing for d0.d1d2... x 10^exp (all "0" and exp 0 for zero).
struct Decimal {
    std::string digits;
    int exp = 0;
};

// The value's decimal text rounded (correctly, from the binary value) to
// the given number of significant digits. Every later rounding works on
// these digits, so halves are decided on the text a reader sees.
Decimal ToDecimal(double magnitude, int significant) {
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, significant - 1);
    const std::string_view text(buf, res.ptr - buf);
    const auto ePos = text.find('e');
    Decimal d;
    for (char ch : text.substr(0, ePos))
        if (ch != '.') d.digits += ch;
    std::from_chars(text.data() + ePos + (text[ePos + 1] == '+' ? 2 : 1), text.data() + text.size(), d.exp);
    return d;
}

// Adds one unit in the last place of a digit string; true when the carry
// ran out of the front (the string then is "1" followed by zeros, one longer).
bool Increment(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

// The first keep digits of d, rounded half away from zero on the next digit
// (zeros appended when keep exceeds the digits held).
std::string RoundDigits(const Decimal& d, int keep, bool& carried) {
    std::string s = d.digits.substr(0, std::min<std::size_t>(keep, d.digits.size()));
    s.resize(keep, '0');
    carried = keep < static_cast<int>(d.digits.size()) && d.digits[keep] >= '5' && Increment(s);
    return s;
}

// A number mask split into its parts (see Format.h for the language).
struct Mask {
    std::string prefix;
    int intZeros = 0;  // integer digits always written
    bool point = false;
    int fracPlaces = 0;  // decimals the value is rounded to
    int fracMin = 0;     // decimals always written
    bool exponent = false;
    char expLetter = 'e';
    bool expPlus = false;  // "+": a sign also for a non-negative exponent
    int expZeros = 0;      // least exponent digits
    std::string suffix;
};

bool IsPlace(char ch) { return ch == '0' || ch == '#'; }

Mask ParseMask(std::string_view text) {
    Mask m;
    std::size_t i = 0;
    while (i < text.size() && !IsPlace(text[i]) && text[i] != '.') m.prefix += text[i++];
    for (; i < text.size() && IsPlace(text[i]); ++i) m.intZeros += text[i] == '0';
    if (i < text.size() && text[i] == '.') {
        m.point = true;
        for (++i; i < text.size() && IsPlace(text[i]); ++i) {
            ++m.fracPlaces;
            if (text[i] == '0') m.fracMin = m.fracPlaces;
        }
    }
    if (i + 1 < text.size() && (text[i] == 'e' || text[i] == 'E') &&
        (text[i + 1] == '-' || text[i + 1] == '+')) {
        m.exponent = true;
        m.expLetter = text[i];
        m.expPlus = text[i + 1] == '+';
        for (i += 2; i < text.size() && IsPlace(text[i]); ++i) m.expZeros += text[i] == '0';
    }
    m.suffix = text.substr(i);
    return m;
}

// Integer digits without leading zeros, then padded to the mask's "0" places.
std::string IntegerPart(std::string digits, int zeros) {
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    if (static_cast<int>(digits.size()) < zeros) digits.insert(0, zeros - digits.size(), '0');
    return digits;
}

// The point and the decimals, trailing zeros dropped down to the "0" places.
std::string FractionPart(const Mask& m, std::string decimals) {
    if (!m.point) return {};
    while (static_cast<int>(decimals.size()) > m.fracMin && decimals.back() == '0') decimals.pop_back();
    return "." + decimals;
}

// Fixed form: round(|x| x 10^places) as digits, split at the point.
std::string FixedBody(const Decimal& d, const Mask& m, bool& isZero) {
    const int keep = d.exp + m.fracPlaces + 1;
    std::string scaled;
    if (keep <= 0) {
        scaled = keep == 0 && d.digits[0] >= '5' ? "1" : "0";
    } else {
        bool carried = false;
        scaled = RoundDigits(d, keep, carried);
    }
    isZero = scaled.find_first_not_of('0') == std::string::npos;
    if (static_cast<int>(scaled.size()) <= m.fracPlaces)
        scaled.insert(0, m.fracPlaces + 1 - scaled.size(), '0');
    const std::size_t split = scaled.size() - m.fracPlaces;
    return IntegerPart(scaled.substr(0, split), m.intZeros) + FractionPart(m, scaled.substr(split));
}

// Exponent form: one digit before the point.
std::string ExponentBody(const Decimal& d, const Mask& m, bool& isZero) {
    isZero = d.digits[0] == '0';
    int exp = isZero ? 0 : d.exp;
    bool carried = false;
    std::string sig = RoundDigits(d, 1 + m.fracPlaces, carried);
    if (carried) {
        sig.pop_back();
        ++exp;
    }
    std::string out = sig.substr(0, 1) + FractionPart(m, sig.substr(1)) + m.expLetter;
    if (exp < 0)
        out += '-';
    else if (m.expPlus)
        out += '+';
    return out + IntegerPart(std::to_string(std::abs(exp)), std::max(m.expZeros, 1));
}

std::string NonFinite(double x) { return std::isnan(x) ? "NaN" : x < 0 ? "-Inf" : "Inf"; }

std::string Masked(double x, std::string_view maskText) {
    if (!std::isfinite(x)) return NonFinite(x);
    const Mask m = ParseMask(maskText);
    const Decimal d = ToDecimal(std::fabs(x), 15);
    bool isZero = true;
    const std::string body = m.exponent ? ExponentBody(d, m, isZero) : FixedBody(d, m, isZero);
    // A value that rounds to zero carries no sign.
    return m.prefix + (x < 0 && !isZero ? "-" : "") + body + m.suffix;
}

// The general number form with the given significant digits: fixed for
// decimal exponents -4 .. significant - 1, else d.dddE+xx.
std::string General(double x, int significant, bool leadingZero) {
    if (!std::isfinite(x)) return NonFinite(x);
    if (x == 0) return "0";
    Decimal d = ToDecimal(std::fabs(x), significant);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    const std::string sign = x < 0 ? "-" : "";
    const int n = static_cast<int>(d.digits.size());
    if (d.exp < -4 || d.exp >= significant) {
        const std::string frac = n > 1 ? "." + d.digits.substr(1) : "";
        const std::string exp = IntegerPart(std::to_string(std::abs(d.exp)), 2);
        return sign + d.digits.substr(0, 1) + frac + "E" + (d.exp < 0 ? "-" : "+") + exp;
    }
    if (d.exp < 0) return sign + (leadingZero ? "0." : ".") + std::string(-d.exp - 1, '0') + d.digits;
    std::string text = d.digits.substr(0, std::min(n, d.exp + 1));
    text.resize(d.exp + 1, '0');
    return sign + text + (n > d.exp + 1 ? "." + d.digits.substr(d.exp + 1) : "");
}

// FmtNum's templates: "#########0.##########" from some position, and the
// first characters of the mantissa template "0.##########". Integer places
// beyond the template's ten only occur with widths of 11 and more; they are
// written in full (more "#" places change nothing, every digit is written).
std::string FixedMask(int intPlaces, int width) {
    std::string mask = std::string(intPlaces - 1, '#') + "0";
    if (width > intPlaces) mask += "." + std::string(std::min(10, width - intPlaces - 1), '#');
    return mask;
}

std::string Mantissa(int chars) { return std::string("0.##########").substr(0, std::clamp(chars, 0, 12)); }

// What FmtNum writes for one case of its tables: a mask to format with, or
// (masked false) the finished text.
struct NumMask {
    bool masked;
    std::string text;
};

NumMask Use(std::string mask) { return {true, std::move(mask)}; }
NumMask Done(std::string text) { return {false, std::move(text)}; }

// The case table for a non-negative x of decimal exponent e in width w.
NumMask PositiveMask(int e, int w) {
    if (e < 0) {
        if (w == 1) return Done("0");
        if (w < 4 || e >= -2) return Use(FixedMask(1, w));
        if (e >= -9) return Use(Mantissa(w - 3) + "e-0");
        if (w == 4) return Use("0.##");
        return Use(Mantissa(w - 4) + "e-00");
    }
    if (e < w) return Use(FixedMask(e + 1, w));
    if (w < 3 || (w == 3 && e >= 10)) return Done(std::string("***").substr(0, w));
    if (w == 3) return Use("0e-0");
    if (e <= 9) return Use(Mantissa(w - 2) + "e-0");
    return Use(Mantissa(w - 3) + "e-00");
}

// The table for a negative x: the mask after the literal "-" that FmtNum
// puts in front of |x|. The sign takes one of the width's characters.
NumMask NegativeMask(int e, int w) {
    if (e < 0) {
        if (w == 1) return Done("0");
        if (w == 2) return Done("-0");
        if (w < 5 || e >= -2) return Use(FixedMask(1, w - 1));
        if (e >= -9) return Use(Mantissa(w - 4) + "e-0");
        if (w == 5) return Use("0.##");
        return Use(Mantissa(w - 5) + "e-00");
    }
    if (e < w - 1) return Use(FixedMask(e + 2, w));
    if (w < 4 || (w == 4 && e >= 10)) return Done(std::string("****").substr(0, w));
    if (w == 4) return Use("0e-0");
    if (e <= 9) return Use(Mantissa(w - 3) + "e-0");
    return Use(Mantissa(w - 4) + "e-00");
}

std::string PadLeft(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

}  // namespace

std::string FmtNum(double x, int width) {
    if (width < 1) return {};
    if (!std::isfinite(x)) return std::string(std::signbit(x) ? "****" : "***").substr(0, width);
    // The guard makes exact powers of ten land on their own exponent.
    const int e = x == 0 ? 0 : static_cast<int>(std::floor(std::log(std::fabs(x)) / std::log(10.0) + 1e-15));
    const NumMask m = x >= 0 ? PositiveMask(e, width) : NegativeMask(e, width);
    if (!m.masked) return m.text;
    std::string text = x >= 0 ? FmtDbl(x, m.text) : FmtDbl(-x, "-" + m.text);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

int NumWidth(double x, int width, double near) {
    constexpr int kWidest = 12;
    if (!std::isfinite(x)) return width;
    for (;; ++width) {
        const std::string text = FmtNum(x, width);
        double value = 0;
        const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
        if (width >= kWidest || (read.ec == std::errc() && std::abs(value - x) <= near)) return width;
    }
}

int NearWidth(double x, int width) {
    constexpr double kNear = 20;  // a twentieth of the value
    return NumWidth(x, width, std::abs(x) / kNear);
}

std::string FmtNumNear(double x, int width) {
    if (std::isnan(x)) return kUndefinedText;
    if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
    // The sign goes in front of the digits of |x|: -84.255 reads "-84.3"
    // beside 84.3, and -2e-5 "-2.e-5" beside 4.e-5, not in fewer digits or
    // another form because the sign took a character.
    if (x < 0) {
        const std::string digits = FmtNum(-x, NearWidth(-x, width));
        return digits == "0" ? digits : "-" + digits;
    }
    return FmtNum(x, NearWidth(x, width));
}

std::string CoordText(double x, double step, int width, double place) {
    return FmtNum(x, NumWidth(x, width, step > 0 ? step / 20 : place));
}

std::string FmtNumR(double x, int width) {
    std::string text = FmtNum(x, width);
    if (static_cast<int>(text.size()) < width) text.append(width - text.size(), ' ');
    return text;
}

std::string FmtInt(int n, std::string_view mask) { return PadLeft(FmtDbl(n, mask), mask.size()); }

std::string FmtFix(double x, std::string_view mask) {
    return PadLeft(FmtDbl(x, mask), mask.size()).substr(0, mask.size());
}

std::string FmtShortest(double x) {
    if (!std::isfinite(x)) return FmtDbl(x);
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, x == 0 ? 0.0 : x);
    return std::string(buf, res.ptr);
}

double SngDecimal(float x) {
    if (!std::isfinite(x)) return x;
    char buf[40];
    const auto end = std::to_chars(buf, buf + sizeof buf, x).ptr;
    double value = x;
    std::from_chars(buf, end, value);
    return value;
}

std::string FmtDbl(double x, std::string_view mask) {
    return mask.empty() ? General(x, 15, true) : Masked(x, mask);
}

std::string Str(double x) { return (std::signbit(x) && x != 0 ? "" : " ") + General(x, 15, false); }

std::string StrSng(float x) { return (std::signbit(x) && x != 0 ? "" : " ") + General(x, 7, false); }
