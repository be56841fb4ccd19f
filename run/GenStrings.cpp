/*
 * Packs dialog values into comma-separated settings strings and takes them apart again, and checks
 * or mends such strings before use. Each Write function hands its fields in a fixed order to
 * JoinSettingFields, except the frequency writer, which builds its text itself; the matching Read
 * function picks them out by number through a Reader and SettingField. SettingStringProblem and
 * MendedSettingString instead split the whole string and hold it against the table of shapes.
 * Writer, reader and table must therefore agree on the place of every field. Nothing is kept
 * between calls.
 */
#include "run/GenStrings.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Typed.h"

namespace {

// The number of the last field in each string, used by the readers to fetch it; it must match the
// length of that key's entry in kShapes.
constexpr int kGcrpFields = 7;
constexpr int kGcfrFields = 9;
constexpr int kItsFields = 14;
constexpr int kSiteFields = 5;

// A stored number as an integer, rounded halves to even and held to a
// range no setting exceeds, so that a mangled file cannot overflow it.
int StoredInt(const std::string& text) {
    // The clamp works on the double, before the cast, because casting a value outside the range of
    // int is undefined. A stored 2.5 gives 2, 3.5 gives 4 and 1e9 gives 32767.
    return static_cast<int>(std::clamp(std::nearbyint(Val(text)), -32768.0, 32767.0));
}

// The fields of a settings string, read as the string's kind asks.
class Reader {
public:
    Reader(const std::string& text, bool required) : m_text(text), m_required(required) {}
    std::string Text(int n) const { return SettingField(m_text, n, m_required); }
    int Int(int n) const { return StoredInt(Text(n)); }
    double Num(int n) const { return Val(Text(n)); }
    char Letter(int n, char none) const {
        const std::string t = Text(n);
        return t.empty() ? none : t[0];
    }

private:
    // Held by reference, so a Reader must not outlive the string it was made from; here each one
    // lives only within its Read function.
    const std::string& m_text;
    bool m_required;
};

// The shape of a settings string: its fields in order, "n" one that holds
// a number, "t" one that holds a text; required when a non-empty string
// must have every field.
struct StringShape {
    const char* key;
    const char* fields;
    bool required;
};
// The position of a letter is the field's place and the length of the text is the field count.
// ITS, for example, has texts at 1, 10 and 11 and numbers elsewhere, in the order WriteIts writes
// them.
constexpr StringShape kShapes[] = {
    {"GCRP", "nnnnnnn", true},
    {"GCFR", "nnnnnnnnn", true},
    {"GCNEH", "nnnnnnnnn", true},
    {"OPT", "nnnnnnnn", true},
    {"OPGA", "nnnnnnnnnnnnnnn", false},
    {"ITS", "tnnnnnnnnttnnn", false},
    {"ITSFR", "nnnnnnnn", false},
    {"XMT", "ttttn", false},
    {"RCV", "ttttn", false},
};

// The text without the blanks and TABs around it.
std::string Trimmed(const std::string& raw) {
    const std::size_t first = raw.find_first_not_of(" \t");
    return first == std::string::npos ? "" : raw.substr(first, raw.find_last_not_of(" \t") - first + 1);
}

std::string Upper(std::string s) {
    // The unsigned char parameter matters: toupper is undefined for negative values, which a plain
    // char above 127 can be.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

}  // namespace

std::string JoinSettingFields(const std::vector<std::string>& fields) {
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) text += ',';
        // Trimmed as the reader trims, so that blanks alone count as empty.
        const std::string field = Trimmed(fields[i]);
        // The star keeps later fields in place: "a", " ", "c" become "a,*,c", whereas "a,,c" would
        // read back with "c" as field 2.
        text += field.empty() ? "*" : field;
    }
    return text;
}

std::string StoredNumberField(const std::string& text, const std::string& held) {
    const std::string field = Trimmed(text);
    double x = 0;
    // An empty text passes as it is and becomes "*" when the fields are joined; x only receives
    // the parsed value, which is not needed.
    return field.empty() || TypedNumber(field, x) ? field : held;
}

std::string SettingField(const std::string& text, int n, bool required) {
    // A negative number asks for the field without a report when it is missing. An empty string
    // takes that way even for required fields.
    const std::string field = GetFld(text, required && !text.empty() ? n : -n, ",");
    return field == "*" ? std::string() : field;
}

std::string WriteGcrp(const GcrpFields& f) {
    // The "0" fills field 5, which ReadGcrp skips; without it z and gainCol would move up by one
    // and the string would fall short of its seven fields.
    return JoinSettingFields({f.res, f.xnda, Str(f.surfWave), f.dist, "0", f.z, Str(f.gainCol)});
}

GcrpFields ReadGcrp(const std::string& text) {
    const Reader r(text, true);
    GcrpFields f;
    f.res = r.Text(1);
    f.xnda = r.Text(2);
    f.surfWave = r.Int(3) != 0 ? 1 : 0;
    f.dist = r.Text(4);
    f.z = r.Text(6);
    f.gainCol = r.Int(kGcrpFields);
    return f;
}

std::string WriteGcfr(const GcfrFields& f) {
    return JoinSettingFields(
        {f.fr[0], f.fr[1], f.fr[2], f.fwdThe, f.fwdPhi, f.dT[0], f.dP[0], f.dT[1], f.dP[1]});
}

GcfrFields ReadGcfr(const std::string& text) {
    const Reader r(text, true);
    GcfrFields f;
    for (int i = 0; i < 3; ++i) f.fr[i] = r.Text(i + 1);
    f.fwdThe = r.Text(4);
    f.fwdPhi = r.Text(5);
    f.dT = {r.Text(6), r.Text(8)};
    f.dP = {r.Text(7), r.Text(kGcfrFields)};
    return f;
}

std::string WriteGcneh(const std::array<double, 9>& metres) {
    std::vector<std::string> fields;
    for (double m : metres) fields.push_back(FmtNum(m, 5));
    return JoinSettingFields(fields);
}

std::array<double, 9> ReadGcneh(const std::string& text) {
    const Reader r(text, true);
    std::array<double, 9> metres{};
    for (int k = 0; k < 9; ++k) metres[k] = r.Num(k + 1);
    return metres;
}

std::string WriteIts(const ItsFields& f) {
    // A blank par or kind is trimmed away and stored as "*"; ReadIts then gives its default
    // letter, '<' or 'M'.
    return JoinSettingFields({std::string(1, f.par), Str(f.map), Str(f.month), Str(f.ssnYear), Str(f.hour),
                              Str(f.span), f.beam, f.ssn, f.power, f.year, std::string(1, f.kind), Str(f.snr),
                              Str(f.noise), Str(f.fixed)});
}

ItsFields ReadIts(const std::string& text) {
    const Reader r(text, false);
    ItsFields f;
    f.par = r.Letter(1, '<');
    f.map = r.Int(2);
    f.month = r.Int(3);
    f.ssnYear = r.Int(4);
    f.hour = r.Int(5);
    f.span = r.Int(6);
    f.beam = r.Text(7);
    f.ssn = r.Text(8);
    f.power = r.Text(9);
    f.year = r.Text(10);
    f.kind = static_cast<char>(std::toupper(static_cast<unsigned char>(r.Letter(11, 'M'))));
    f.snr = r.Int(12);
    f.noise = r.Int(13);
    f.fixed = r.Int(kItsFields) != 0 ? 1 : 0;
    return f;
}

std::string WriteItsFreqs(const std::array<float, 8>& freqs) {
    std::string text;
    // The trailing "," adds no field, since empty pieces are not counted when the string is split.
    for (float f : freqs) text += StrSng(f) + ",";
    return text;
}

std::array<float, 8> ReadItsFreqs(const std::string& text) {
    const Reader r(text, false);
    std::array<float, 8> freqs{};
    for (int i = 0; i < 8; ++i) freqs[i] = static_cast<float>(r.Num(i + 1));
    return freqs;
}

std::string WriteSite(const SiteFields& f) {
    return JoinSettingFields({f.loc, Upper(f.place), f.antDir, f.antName, f.bearing});
}

SiteFields ReadSite(const std::string& text) {
    const Reader r(text, false);
    // The braces fill SiteFields in declaration order, so reordering its members would silently
    // mix up the texts.
    return {r.Text(1), r.Text(2), r.Text(3), r.Text(4), r.Text(kSiteFields)};
}

namespace {

const StringShape* ShapeOf(const std::string& key) {
    const auto shape = std::find_if(std::begin(kShapes), std::end(kShapes),
                                    [&](const StringShape& sh) { return key == sh.key; });
    return shape == std::end(kShapes) ? nullptr : shape;
}

// The fields as the field reader finds them: a run of "," counts as one,
// blanks and TABs around a field are no part of it; "*" is an empty field.
std::vector<std::string> StringFields(const std::string& text) {
    std::vector<std::string> fields;
    // After the last piece, end is text.size() and at becomes one more, which ends the loop.
    // "1,,*" gives two fields, "1" and "*".
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find(',', at), text.size());
        if (std::string field = Trimmed(text.substr(at, end - at)); !field.empty()) fields.push_back(field);
        at = end + 1;
    }
    return fields;
}

// Whether a field of that kind ('n' a number, 't' a text) holds what it may.
bool FieldHolds(char kind, const std::string& field) {
    double x = 0;
    return kind != 'n' || field == "*" || TypedNumber(field, x);
}

}  // namespace

std::string SettingStringProblem(const std::string& key, const std::string& text) {
    const StringShape* shape = ShapeOf(key);
    if (!shape) return {};
    const std::vector<std::string> fields = StringFields(text);
    const std::string_view kinds = shape->fields;
    // Fields beyond the shape are ignored. Bad numbers are reported before a short count: for
    // GCRP, "5,x,1" names field 2, while "5,*,1" gives "7 fields needed, 3 found".
    for (std::size_t i = 0; i < std::min(fields.size(), kinds.size()); ++i)
        if (!FieldHolds(kinds[i], fields[i]))
            return "field " + std::to_string(i + 1) + " is not a number: " + fields[i];
    if (shape->required && !fields.empty() && fields.size() < kinds.size())
        return std::to_string(kinds.size()) + " fields needed, " + std::to_string(fields.size()) + " found";
    return {};
}

std::string MendedSettingString(const std::string& key, const std::string& text, const std::string& inForce) {
    const StringShape* shape = ShapeOf(key);
    if (!shape) return text;
    std::vector<std::string> fields = StringFields(text);
    const std::vector<std::string> held = StringFields(inForce);
    const std::string_view kinds = shape->fields;
    bool mended = false;
    for (std::size_t i = 0; i < std::min(fields.size(), kinds.size()); ++i) {
        if (FieldHolds(kinds[i], fields[i])) continue;
        // The held field is tested too, so a bad value in force is not carried over. For ITSFR,
        // "7,x,14" with "1,2,3" in force becomes "7,2,14"; with only "1" in force it becomes
        // "7,*,14".
        fields[i] = i < held.size() && FieldHolds(kinds[i], held[i]) ? held[i] : "*";
        mended = true;
    }
    // Only a mended string is joined anew, losing doubled separators and blanks around fields;
    // otherwise the caller gets its text back unchanged.
    return mended ? JoinSettingFields(fields) : text;
}
