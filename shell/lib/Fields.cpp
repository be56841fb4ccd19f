#include "shell/lib/Fields.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/core/Dialogs.h"
#include "shell/lib/Format.h"

namespace {

int PlainMessageBox(const std::string& text, int style) { return platform::MsgBox(text, style); }

FieldMessageOutput g_fieldOutput = PlainMessageBox;

// The scan end: the line cut before its comment, with the blanks and control
// characters before the comment dropped (the first character always stays).
// npos when the line begins with the comment.
std::size_t ScanEnd(std::string_view line) {
    std::size_t p = line.find('\'');
    if (p == std::string_view::npos) p = line.find('!');
    if (p == std::string_view::npos) return line.size();
    if (p == 0) return std::string_view::npos;
    std::size_t e = p;
    while (e >= 2 && static_cast<unsigned char>(line[e - 1]) <= ' ') --e;
    return e;
}

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }
bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Reads the digits at i, skipping blanks and TABs between them, into out.
// Returns how many digits were read; end is left after the last one.
int ReadDigits(std::string_view t, std::size_t& i, std::string& out, std::size_t& end) {
    int count = 0;
    for (std::size_t j = i; j < t.size(); ++j) {
        if (IsBlank(t[j])) continue;
        if (!IsDigit(t[j])) break;
        out += t[j];
        ++count;
        i = end = j + 1;
    }
    return count;
}

std::size_t SkipBlanks(std::string_view t, std::size_t i) {
    while (i < t.size() && IsBlank(t[i])) ++i;
    return i;
}

// The exponent after a mantissa ending at i (blanks allowed around its
// letter and sign), or false when no digits follow the letter.
bool ReadExponent(std::string_view t, std::size_t i, long& exponent, std::size_t& end) {
    i = SkipBlanks(t, i);
    if (i >= t.size() || (t[i] != 'E' && t[i] != 'e' && t[i] != 'D' && t[i] != 'd')) return false;
    i = SkipBlanks(t, i + 1);
    const bool negative = i < t.size() && t[i] == '-';
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    std::string digits;
    if (ReadDigits(t, i, digits, end) == 0) return false;
    // Saturated: beyond a few hundred the value is out of the double range.
    exponent = 0;
    for (char ch : digits) exponent = std::min(exponent * 10 + (ch - '0'), 100000L);
    if (negative) exponent = -exponent;
    return true;
}

// The magnitude a number text out of the double range stands for: the
// largest double when its first significant digit stands at a positive
// decimal place, else 0.
double OutOfRange(const std::string& number, long exponent) {
    const std::size_t first = number.find_first_of("123456789");
    if (first == std::string::npos) return 0;
    const std::size_t point = std::min(number.find_first_of(".e"), number.size());
    const long place =
        first < point ? static_cast<long>(point - first) - 1 : -static_cast<long>(first - point);
    return place + exponent > 0 ? DBL_MAX : 0.0;
}

// The common case of a listing column: a number written without blanks
// inside it ([sign] digits [. digits] [E [sign] digits]), with nothing
// after it that the lenient parse would still take (after blanks, no digit,
// point or exponent letter). Read in place; false leaves the text to the
// lenient parse, which gives the same value in this case. Up to 15 digits
// and a power of ten up to 22 are exact in a double, so one multiplication
// or division rounds correctly, as std::from_chars does; other numbers go
// to std::from_chars.
bool PlainNumber(std::string_view t, std::size_t i, double& value, std::size_t& end) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* const text = t.data();
    const char* const stop = text + t.size();
    const char* p = text + i;
    const bool negative = p < stop && *p == '-';
    if (p < stop && (*p == '-' || *p == '+')) ++p;
    // Leading zeros carry no digit; the digits after them are counted and,
    // while they fit, gathered. Past 15 the count sends the text to
    // from_chars, which also covers a mantissa that no longer fits.
    const auto gather = [&](std::uint64_t& m) {
        const char* from = p;
        for (unsigned d; p < stop && (d = static_cast<unsigned>(*p - '0')) <= 9; ++p) m = m * 10 + d;
        return static_cast<int>(p - from);
    };
    const auto skipZeros = [&] {
        while (p < stop && *p == '0') ++p;
    };
    std::uint64_t mantissa = 0;
    const char* const numberStart = p;
    skipZeros();
    int digits = gather(mantissa);
    bool any = p > numberStart;
    int decimals = 0;
    if (p < stop && *p == '.') {
        const char* const fraction = ++p;
        if (digits == 0) skipZeros();
        digits += gather(mantissa);
        decimals = static_cast<int>(p - fraction);
        any = any || decimals > 0;
    }
    if (!any) return false;
    long exponent = 0;
    if (p < stop && (*p == 'E' || *p == 'e')) {
        const char* q = p + 1;
        const bool down = q < stop && *q == '-';
        if (q < stop && (*q == '-' || *q == '+')) ++q;
        const char* const from = q;
        for (; q < stop && IsDigit(*q); ++q) exponent = std::min(exponent * 10 + (*q - '0'), 100000L);
        if (q == from) return false;
        if (down) exponent = -exponent;
        p = q;
    }
    const char* next = p;
    while (next < stop && IsBlank(*next)) ++next;
    if (next < stop) {
        const char c = *next;
        if (IsDigit(c) || c == '.' || c == 'E' || c == 'e' || c == 'D' || c == 'd') return false;
    }
    const long power = exponent - decimals;
    if (digits <= 15 && power >= -22 && power <= 22) {
        const double m = static_cast<double>(mantissa);
        value = power >= 0 ? m * kPowers[power] : m / kPowers[-power];
        if (negative) value = -value;
    } else {
        const char* from = text + i + (text[i] == '+' ? 1 : 0);
        const auto res = std::from_chars(from, p, value);
        if (res.ec != std::errc() || res.ptr != p) return false;
    }
    end = static_cast<std::size_t>(p - text);
    return true;
}

std::string_view Text(std::string_view line, FieldSpan place) { return line.substr(place.at, place.size); }

// Where GetFld's field n stands in line (trimmed as GetFld gives it), none
// when the line lacks it.
std::optional<FieldSpan> Place(std::string_view line, int n, std::string_view sep) {
    long long k = std::abs(static_cast<long long>(n));
    std::size_t end = line.size();
    if (k <= 100) {
        end = ScanEnd(line);
        if (end == std::string_view::npos) return FieldSpan{0, 0};
    } else {
        k -= 100;
    }
    const bool defaultSet = sep.empty();
    const char c = defaultSet ? ',' : sep[0];
    const auto separates = [&](char ch) { return defaultSet ? ch == ',' || IsBlank(ch) : ch == c; };
    long long count = 0;
    bool inside = false;
    std::size_t start = std::string_view::npos;
    std::size_t stop = end;
    for (std::size_t i = 0; i < end; ++i) {
        const char ch = line[i];
        if (!inside) {
            // Before a field a TAB is skipped with the separator set too.
            if (separates(ch) || ch == '\t') continue;
            inside = true;
            if (++count == k) start = i;
        } else if (separates(ch)) {
            if (start != std::string_view::npos) {
                stop = i;
                break;
            }
            inside = false;
        }
    }
    if (start == std::string_view::npos) return std::nullopt;
    if (stop - start <= 1) return FieldSpan{start, stop - start};
    const std::string_view field = line.substr(start, stop - start);
    const std::size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos) return FieldSpan{start, 0};
    return FieldSpan{start + first, field.find_last_not_of(' ') - first + 1};
}

// NumbersApart's pieces as places in the field.
std::vector<FieldSpan> NumberPlaces(std::string_view field) {
    // Only separators: the engine reads them into the run around them.
    if (field.find_first_not_of(" ,\t") == std::string_view::npos) return {};
    const std::vector<FieldSpan> whole{{0, field.size()}};
    std::vector<FieldSpan> numbers;
    for (int k = 1;; ++k) {
        const std::optional<FieldSpan> piece = Place(field, -k, "");
        if (!piece || Text(field, *piece) == "*") break;
        const std::string_view text = Text(field, *piece);
        if (!IsNumeral(text)) return whole;
        numbers.push_back(*piece);
    }
    return numbers.size() < 2 ? whole : numbers;
}

}  // namespace

void SetFieldMessageOutput(FieldMessageOutput output) { g_fieldOutput = output ? output : PlainMessageBox; }

std::string GetFld(std::string_view line, int n, std::string_view sep) {
    const std::optional<FieldSpan> place = Place(line, n, sep);
    if (place) return std::string(Text(line, *place));
    if (n >= 0) {
        const long long k = n > 100 ? n - 100LL : n;
        g_fieldOutput("Field " + Str(static_cast<double>(k)) + " not found in '" + std::string(line) + "' (Sep='" +
                          (sep.empty() ? ',' : sep[0]) + "').",
                      platform::MbOkOnly);
    }
    return "*";
}

std::vector<std::string> NumbersApart(std::string_view field) {
    std::vector<std::string> numbers;
    for (const FieldSpan& piece : NumberPlaces(field)) numbers.emplace_back(Text(field, piece));
    return numbers;
}

bool TabLine(std::string_view line) { return line.size() > 2 && line[2] == '\t'; }

bool NameGlued(std::string_view line) {
    return line.size() > 2 && line[0] != '\'' && (line[2] == '-' || static_cast<unsigned char>(line[2]) >= '0');
}

std::vector<FieldSpan> EngineFieldSpans(std::string_view line, std::size_t count) {
    const bool glued = NameGlued(line), tabs = TabLine(line);
    const std::optional<FieldSpan> name = glued ? FieldSpan{0, 2} : Place(line, -1, "");
    if (ScanEnd(line) == std::string_view::npos || !name || count == 0) return {};
    std::vector<FieldSpan> fields{*name};
    // After a glued name, fields 2.. are fields 1.. of the rest of the line.
    const std::size_t from = glued ? 2 : 0;
    const std::string_view rest = line.substr(from);
    for (int j = glued ? 1 : 2; fields.size() < count; ++j) {
        const std::optional<FieldSpan> field = Place(rest, -j, tabs ? "\t" : "");
        if (!field || Text(rest, *field) == "*") break;
        if (!tabs) {
            fields.push_back({field->at + from, field->size});
            continue;
        }
        for (const FieldSpan& piece : NumberPlaces(Text(rest, *field)))
            fields.push_back({field->at + piece.at, piece.size});
    }
    fields.resize(std::min(fields.size(), count));
    return fields;
}

std::vector<std::string> EngineFields(std::string_view line, std::size_t count) {
    std::vector<std::string> fields;
    const std::vector<FieldSpan> spans = EngineFieldSpans(line, count + 1);
    for (std::size_t i = 1; i < spans.size(); ++i) fields.emplace_back(Text(line, spans[i]));
    return fields;
}

std::string CardShown(std::string_view line) {
    constexpr std::size_t kAll = 64;  // more than any card has
    std::string shown;
    for (const FieldSpan& span : EngineFieldSpans(line, kAll))
        shown += (shown.empty() ? "" : " ") + std::string(Text(line, span));
    return shown;
}

std::string WriteFields(std::string_view line, const std::map<std::size_t, std::string>& changed,
                        std::string_view sep) {
    constexpr std::size_t kAll = 64;  // more than any card has
    const std::vector<FieldSpan> spans = EngineFieldSpans(line, kAll);
    std::string text(line);
    if (changed.empty() || spans.empty()) return text;
    const std::string addSep(!TabLine(line) && spans.size() == 1 && sep == "\t" ? " " : sep);
    std::string added;
    for (std::size_t f = spans.size(); f <= changed.rbegin()->first; ++f) {
        const auto it = changed.find(f);
        added += addSep + (it == changed.end() ? "0" : it->second);
    }
    text.insert(spans.back().at + spans.back().size, added);
    for (auto it = changed.rbegin(); it != changed.rend(); ++it)
        if (it->first < spans.size()) text.replace(spans[it->first].at, spans[it->first].size, it->second);
    return text;
}

int CardClass(std::string_view name) {
    if (name == "CM" || name == "CE" || name == "SY") return 1;
    if ((name.starts_with('G') && name != "GN" && name != "GD") || name.starts_with('S') || name == "CW")
        return -1;
    return 0;
}

bool IsNum(std::string_view text) {
    int digits = 0;  // since the start or since the exponent letter
    int points = 0;
    int exponents = 0;
    for (char ch : TrimBlanks(text)) {
        if (IsDigit(ch)) {
            ++digits;
        } else if (ch == '+' || ch == '-') {
            if (digits != 0) return false;
        } else if (ch == '.') {
            if (++points > 1) return false;
        } else if (ch == 'e' || ch == 'E') {
            if (++exponents > 1 || digits == 0) return false;
            digits = 0;
        } else {
            return false;
        }
    }
    return true;
}

bool IsNumeral(std::string_view text) {
    return IsNum(text) && text.find_first_of("0123456789") != std::string_view::npos;
}

double Val(std::string_view text, std::size_t* used) {
    std::size_t i = SkipBlanks(text, 0);
    double plain = 0;
    std::size_t plainEnd = 0;
    if (PlainNumber(text, i, plain, plainEnd)) {
        if (used) *used = plainEnd;
        return plain;
    }
    std::string number;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-') number += '-';
        ++i;
    }
    std::size_t end = 0;  // just after the last character of the number
    int digits = ReadDigits(text, i, number, end);
    const std::size_t point = SkipBlanks(text, i);
    if (point < text.size() && text[point] == '.') {
        std::size_t j = point + 1;
        std::string decimals;
        std::size_t decimalsEnd = point + 1;
        const int count = ReadDigits(text, j, decimals, decimalsEnd);
        if (digits + count > 0) {
            number += '.' + decimals;
            digits += count;
            end = decimalsEnd;
        }
    }
    if (digits == 0) {
        if (used) *used = 0;
        return 0;
    }
    long exponent = 0;
    if (ReadExponent(text, end, exponent, end)) number += 'e' + std::to_string(exponent);
    if (used) *used = end;

    double value = 0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), value);
    if (res.ec != std::errc::result_out_of_range) return value;
    return number[0] == '-' ? -OutOfRange(number, exponent) : OutOfRange(number, exponent);
}
