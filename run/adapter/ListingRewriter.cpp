#include "run/adapter/ListingRewriter.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>
#include <vector>

#include "run/adapter/ListingFields.h"

namespace adapter {

namespace {

using Tokens = std::vector<Token>;

std::string Blanks(int n) { return std::string(n, ' '); }

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The word at a 1-based column, as the reader compares it.
bool At(std::string_view line, size_t column, std::string_view word) {
    return line.size() >= column - 1 + word.size() && line.substr(column - 1, word.size()) == word;
}

std::string RightAligned(std::string_view text, int width) {
    std::string field(static_cast<size_t>(std::max(0, width - static_cast<int>(text.size()))), ' ');
    return field.append(text);
}

// A number as nec2c printed it, right-aligned in the field of the standard
// layout, so that no digit is added or lost; only a number too wide for the
// field is written anew by format, fixed (F), in the E form (E) or as an
// integer (I).
template <typename Value, typename Format>
std::string Field(std::string_view token, int width, Format format) {
    if (!token.empty() && token[0] == '+') token.remove_prefix(1);
    if (static_cast<int>(token.size()) <= width) return RightAligned(token, width);
    Value v{};
    bool number;
    if constexpr (std::is_same_v<Value, long>)
        number = ToInteger(token, v);
    else
        number = ToNumber(token, v);
    if (!number) return RightAligned(token, width);
    return format(v);
}
std::string F(std::string_view token, int width, int decimals) {
    return Field<double>(token, width, [&](double v) { return FixedField(v, width, decimals); });
}
std::string E(std::string_view token, int width, int decimals) {
    return Field<double>(token, width, [&](double v) { return ExpField(v, width, decimals); });
}
std::string I(std::string_view token, int width) {
    return Field<long>(token, width, [&](long v) { return IntField(v, width); });
}
std::string I(long value, int width) { return IntField(value, width); }

// Reads count tokens from index first as numbers into values.
bool Numbers(const Tokens& tokens, size_t first, size_t count, std::vector<double>& values) {
    if (tokens.size() < first + count) return false;
    values.resize(count);
    for (size_t i = 0; i < count; ++i)
        if (!ToNumber(tokens[first + i].text, values[i])) return false;
    return true;
}

bool Integers(const Tokens& tokens, size_t first, size_t count, std::vector<long>& values) {
    if (tokens.size() < first + count) return false;
    values.resize(count);
    for (size_t i = 0; i < count; ++i)
        if (!ToInteger(tokens[first + i].text, values[i])) return false;
    return true;
}

// The tokens of a row of exactly count numbers, the first intCount of them
// integers; false for any other line. With nonFinite the others may also be
// an infinity or a NaN as printf writes them (kept as they are in their
// fields).
bool NumberRow(std::string_view line, size_t count, size_t intCount, Tokens& tokens, bool nonFinite = false) {
    tokens = SplitBlanks(line);
    std::vector<long> ints;
    double value = 0;
    return tokens.size() == count && Integers(tokens, 0, intCount, ints) &&
           std::all_of(
               tokens.begin() + static_cast<std::ptrdiff_t>(intCount), tokens.end(),
               [&](const Token& t) { return ToNumber(t.text, value) || (nonFinite && IsNonFinite(t.text)); });
}

// The title of a nec2c section header such as "------ POWER BUDGET ------",
// or an empty view for any other line.
std::string_view SectionTitle(std::string_view line) {
    std::string_view t = Trim(line);
    if (t.size() < 8 || !StartsWith(t, "---") || t.substr(t.size() - 3) != "---") return {};
    size_t b = t.find_first_not_of('-');
    size_t e = t.find_last_not_of('-');
    if (b == std::string_view::npos) return {};
    std::string_view title = Trim(t.substr(b, e - b + 1));
    if (title.empty() || title.find("--") != std::string_view::npos) return {};
    return title;
}

// Standard header texts that the reader skips by count or finds by column.
constexpr std::string_view kWireHead1 =
    "  WIRE                                                                     "
    "          NO. OF    FIRST  LAST     TAG";
constexpr std::string_view kWireHead2 =
    "  NO.        X1         Y1         Z1          X2         Y2         Z2    "
    "  RADIUS   SEG.     SEG.   SEG.     NO.";
constexpr std::string_view kSegHead1 =
    "  SEG.   COORDINATES OF SEG. CENTER     SEG.     ORIENTATION ANGLES    WIRE    CONNECTION DATA   TAG";
constexpr std::string_view kSegHead2 =
    "  NO.       X         Y         Z       LENGTH     ALPHA     BETA      RADIUS    I-   I    I+    NO.";
constexpr std::string_view kPatchHead1 =
    " PATCH     COORD. OF PATCH CENTER       UNIT NORMAL VECTOR      PATCH     "
    "       COMPONENTS OF UNIT TANGENT VECTORS";
constexpr std::string_view kPatchHead2 =  // "AREA" at column 66
    "  NO.      X         Y         Z         X       Y       Z       AREA       "
    "X1      Y1      Z1       X2      Y2      Z2";
constexpr std::string_view kCurHead1 =
    "  SEG.  TAG    COORD. OF SEG. CENTER     SEG.            - - - CURRENT (AMPS) - - -";
constexpr std::string_view kCurHead2 =
    "  NO.   NO.     X        Y        Z      LENGTH     REAL        IMAG.       MAG.        PHASE";
constexpr std::string_view kPatternTrigger =
    " DEGREES  DEGREES       DB      DB      DB        RATIO     DEG.              VOLTS/M    DEGREES      "
    "VOLTS/M    DEGREES";
constexpr std::string_view kSurfaceTrigger =
    "     METERS   DEGREES    METERS        VOLTS/M   DEGREES      VOLTS/M   DEGREES      VOLTS/M   DEGREES";
constexpr std::string_view kJunctionHead = " JUNCTION    SEGMENTS  (- FOR END 1, + FOR END 2)";

// Where the rewriter stands in the listing; each state knows the nec2c lines
// that may come next.
enum class State {
    Top,
    Comments,
    WireHeader,
    Structure,
    PatchSecond,
    MoveData,
    Junctions,
    SegHeader,
    SegRows,
    PatchHeader,
    PatchRows,
    Environment,
    NetHeader,
    NetRows,
    InputHeader,
    InputRows,
    CurHeader,
    CurRows,
    Budget,
    PatHeader,
    PatRows,
    SurfHeader,
    SurfRows,
    NearHeader,
    NearRows,
};

// The nec2c sections whose standard header the reader finds by column or
// counts lines after.
struct Section {
    std::string_view title;  // nec2c's title between the dashes
    int indent;
    std::string_view text;  // the standard header line after the indent
    int emptyAfter;         // empty lines written after it
    bool swallowEmpty;      // nec2c's own empty line after it is dropped
    State next;
};

constexpr std::array<Section, 16> kSections{{
    {"COMMENTS", 37, "- - - - COMMENTS - - - -", 2, false, State::Comments},
    {"STRUCTURE SPECIFICATION", 33, "- - - STRUCTURE SPECIFICATION - - -", 1, false, State::Top},
    {"MULTIPLE WIRE JUNCTIONS", 9, "- MULTIPLE WIRE JUNCTIONS -", 0, false, State::Top},
    {"SEGMENTATION DATA", 33, "- - - - SEGMENTATION DATA - - - -", 0, false, State::SegHeader},
    {"SURFACE PATCH DATA", 44, "- - - SURFACE PATCH DATA - - -", 0, false, State::PatchHeader},
    {"FREQUENCY", 33, "- - - - - - FREQUENCY - - - - - -", 1, true, State::Top},
    {"ANTENNA ENVIRONMENT", 34, "- - - ANTENNA ENVIRONMENT - - -", 1, true, State::Environment},
    {"MATRIX TIMING", 32, "- - - MATRIX TIMING - - -", 1, true, State::Top},
    {"NETWORK DATA", 44, "- - - NETWORK DATA - - -", 1, true, State::NetHeader},
    {"ANTENNA INPUT PARAMETERS", 42, "- - - ANTENNA INPUT PARAMETERS - - -", 1, true, State::InputHeader},
    {"CURRENTS AND LOCATION", 29, "- - - CURRENTS AND LOCATION - - -", 1, false, State::CurHeader},
    {"POWER BUDGET", 40, "- - - POWER BUDGET - - -", 1, true, State::Budget},
    {"RADIATION PATTERNS", 48, "- - - RADIATION PATTERNS - - -", 1, true, State::PatHeader},
    {"RADIATED FIELDS NEAR GROUND", 29, "- - - RADIATED FIELDS NEAR GROUND - - -", 1, true,
     State::SurfHeader},
    {"NEAR ELECTRIC FIELDS", 35, "- - - NEAR ELECTRIC FIELDS - - -", 1, true, State::NearHeader},
    {"NEAR MAGNETIC FIELDS", 35, "- - - NEAR MAGNETIC FIELDS - - -", 1, true, State::NearHeader},
}};

// Descriptive text of a wire line (arc, helix) fitted into width columns.
std::string FitText(std::string_view text, size_t width) {
    std::string out = " " + std::string(Trim(text));
    if (out.size() > width) {
        std::string packed;
        for (char c : out)
            if (c != ' ' || packed.empty() || packed.back() != ' ') packed += c;
        out = packed.substr(0, width);
    }
    out.resize(width, ' ');
    return out;
}

class Rewriter {
public:
    // Room for the rewrite of one piece of nec2c's output (up to 16 KiB as
    // the adapter reads it), taken away after each piece (TakeOutput); a
    // whole listing rewritten at once grows it.
    explicit Rewriter(const std::vector<SegmentData>& segments) : m_segments(segments) {
        m_out.reserve(size_t{24} << 10);
    }
    void Feed(std::string_view line);
    std::string Finish();
    // The text written so far and not yet finished or taken away.
    std::string& Output() { return m_out; }

private:
    // One output line from its pieces, appended without temporaries: the
    // big tables have many thousand rows.
    template <typename... Parts>
    void Emit(const Parts&... parts) {
        (m_out.append(std::string_view(parts)), ...);
        m_out += "\r\n";
    }
    void EmitEmpty() { m_out += "\r\n"; }
    void PassThrough(std::string_view line);
    void EndRows(std::string_view line);

    void Top(std::string_view line);
    bool SectionHeader(std::string_view line);
    bool CardEcho(std::string_view line);
    bool Frequency(std::string_view trimmed);
    bool Timing(std::string_view trimmed);
    bool RunTime(std::string_view trimmed);
    bool AverageGain(std::string_view trimmed);

    void Comment(std::string_view line);
    void Structure(std::string_view line);
    bool WireLine(std::string_view line);
    bool PatchLine(std::string_view line);
    static std::string SixFields(std::string_view line);
    bool Rotation(std::string_view trimmed);
    bool MoveData(std::string_view line);
    void Junctions(std::string_view line);
    void EmitJunctionEntries(std::string head, const std::vector<long>& entries);

    void Header(std::string_view line, State rows, bool (Rewriter::*row)(std::string_view));
    bool SegmentRow(std::string_view line);
    bool DeckValues(const Tokens& tokens, std::array<double, 7>& values) const;
    bool PatchRow(std::string_view line);
    bool NetworkRow(std::string_view line);
    bool InputRow(std::string_view line);
    void CurrentHeader(std::string_view line);
    bool CurrentRow(std::string_view line);
    void Budget(std::string_view line);
    bool PatternRow(std::string_view line);
    bool SurfaceRow(std::string_view line);
    bool NearRow(std::string_view line);
    void Rows(std::string_view line, bool (Rewriter::*row)(std::string_view));

    State m_state = State::Top;
    bool m_swallowEmpty = false;
    bool m_magnetic = false;  // the near-field table holds H (amperes per metre)
    const std::vector<SegmentData>& m_segments;
    std::string m_out;
};

void Rewriter::Feed(std::string_view line) {
    if (m_swallowEmpty) {
        m_swallowEmpty = false;
        if (line.empty()) return;
    }
    switch (m_state) {
        case State::Top:
            return Top(line);
        case State::Comments:
            return Comment(line);
        case State::WireHeader:
            Emit(kWireHead2);
            m_state = State::Structure;
            if (!StartsWith(Trim(line), "No:")) Structure(line);
            return;
        case State::Structure:
            return Structure(line);
        case State::PatchSecond: {
            m_state = State::Structure;
            std::string corners = SixFields(line);
            if (corners.empty()) return Structure(line);
            return Emit(Blanks(7) + corners);
        }
        case State::MoveData:
            m_state = State::Structure;
            if (!MoveData(line)) Structure(line);
            return;
        case State::Junctions:
            return Junctions(line);
        case State::SegHeader:
            return Header(line, State::SegRows, &Rewriter::SegmentRow);
        case State::SegRows:
            return Rows(line, &Rewriter::SegmentRow);
        case State::PatchHeader:
            return Header(line, State::PatchRows, &Rewriter::PatchRow);
        case State::PatchRows:
            return Rows(line, &Rewriter::PatchRow);
        case State::Environment:
            if (line.empty() || !SectionTitle(line).empty()) return EndRows(line);
            return PassThrough(line);
        case State::NetHeader:
            return Header(line, State::NetRows, &Rewriter::NetworkRow);
        case State::NetRows:
            return Rows(line, &Rewriter::NetworkRow);
        case State::InputHeader:
            return Header(line, State::InputRows, &Rewriter::InputRow);
        case State::InputRows:
            return Rows(line, &Rewriter::InputRow);
        case State::CurHeader:
            return CurrentHeader(line);
        case State::CurRows:
            return Rows(line, &Rewriter::CurrentRow);
        case State::Budget:
            return Budget(line);
        case State::PatHeader:
            return Header(line, State::PatRows, &Rewriter::PatternRow);
        case State::PatRows:
            return Rows(line, &Rewriter::PatternRow);
        case State::SurfHeader:
            return Header(line, State::SurfRows, &Rewriter::SurfaceRow);
        case State::SurfRows:
            return Rows(line, &Rewriter::SurfaceRow);
        case State::NearHeader:
            return Header(line, State::NearRows, &Rewriter::NearRow);
        case State::NearRows:
            return Rows(line, &Rewriter::NearRow);
    }
}

std::string Rewriter::Finish() {
    switch (m_state) {
        case State::SegRows:
        case State::PatchRows:
        case State::NetRows:
        case State::InputRows:
        case State::CurRows:
        case State::PatRows:
        case State::SurfRows:
        case State::NearRows:
            EmitEmpty();
            break;
        case State::Junctions:
            EmitEmpty();
            EmitEmpty();
            break;
        default:
            break;
    }
    return std::move(m_out);
}

// Lines that reach the reader as they are, shifted right while the reader
// would take them for something else. Engine messages holding "ERROR" stay
// where they are: the reader shows them wherever the word stands.
void Rewriter::PassThrough(std::string_view line) {
    if (line.find("ERROR") != std::string_view::npos) return Emit(line);
    std::string out(line);
    for (int shift = 0; shift < 16 && HitsKeyword(out); ++shift) out.insert(0, 1, ' ');
    Emit(out);
}

// The end of a table: the reader ends its tables at an empty line.
void Rewriter::EndRows(std::string_view line) {
    m_state = State::Top;
    if (!line.empty()) EmitEmpty();
    Top(line);
}

void Rewriter::Rows(std::string_view line, bool (Rewriter::*row)(std::string_view)) {
    if (!(this->*row)(line)) EndRows(line);
}

// nec2c's own header lines of a table: the standard ones were written with
// the section title; the table's rows start after nec2c's "No:" line.
void Rewriter::Header(std::string_view line, State rows, bool (Rewriter::*row)(std::string_view)) {
    std::string_view t = Trim(line);
    if (!SectionTitle(line).empty()) {
        m_state = State::Top;
        return Top(line);
    }
    if ((this->*row)(line)) {
        m_state = rows;
        return;
    }
    switch (m_state) {
        case State::SegHeader:
        case State::PatchHeader:
            // Replaced by the standard headers written with the title.
            if (StartsWith(t, "No:")) m_state = rows;
            return;
        case State::PatHeader:
            if (!StartsWith(t, "DEGREES")) return PassThrough(line);
            Emit(kPatternTrigger);
            m_state = rows;
            return;
        case State::SurfHeader:
            if (!StartsWith(t, "METERS")) return PassThrough(line);
            Emit(kSurfaceTrigger);
            EmitEmpty();
            m_state = rows;
            return;
        case State::NearHeader: {
            if (!StartsWith(t, "METERS")) return PassThrough(line);
            std::string unit = m_magnetic ? "  AMPS/M" : "VOLTS/M ";
            Emit("      METERS     METERS     METERS       " + unit + "  DEGREES     " + unit +
                 "  DEGREES     " + unit + "  DEGREES");
            m_state = rows;
            return;
        }
        default:
            PassThrough(line);
            if (StartsWith(t, "No:")) m_state = rows;
            return;
    }
}

void Rewriter::Top(std::string_view line) {
    std::string_view t = Trim(line);
    if (SectionHeader(line)) return;
    if (At(line, 3, "WIRE") && Trim(line.substr(0, 2)).empty()) {
        Emit(kWireHead1);
        m_state = State::WireHeader;
        return;
    }
    if (StartsWith(t, "DATA CARD No:") && CardEcho(t)) return;
    if (Frequency(t) || Timing(t) || RunTime(t) || AverageGain(t)) return;
    if (StartsWith(t, "GROUND PLANE SPECIFIED") || StartsWith(t, "WHERE WIRE ENDS"))
        return Emit("   " + std::string(t));
    if (StartsWith(t, "NO SEGMENT HAS AN ITAG")) return Emit(Blanks(10) + std::string(t));
    if (StartsWith(t, "JUNCTION") && t.find("SEGMENTS") != std::string_view::npos) {
        Emit(kJunctionHead);
        m_state = State::Junctions;
        return;
    }
    PassThrough(line);
}

bool Rewriter::SectionHeader(std::string_view line) {
    std::string_view title = SectionTitle(line);
    if (title.empty()) return false;
    for (const Section& s : kSections) {
        if (s.title != title) continue;
        Emit(Blanks(s.indent) + std::string(s.text));
        for (int i = 0; i < s.emptyAfter; ++i) EmitEmpty();
        m_swallowEmpty = s.swallowEmpty;
        m_state = s.next;
        m_magnetic = title == "NEAR MAGNETIC FIELDS";
        if (title == "SEGMENTATION DATA") {
            EmitEmpty();
            Emit(Blanks(40) + "COORDINATES IN METERS");
            EmitEmpty();
            Emit(Blanks(25) + "I+ AND I- INDICATE THE SEGMENTS BEFORE AND AFTER I");
            EmitEmpty();
            EmitEmpty();
            Emit(kSegHead1);
            Emit(kSegHead2);
        } else if (title == "SURFACE PATCH DATA") {
            EmitEmpty();
            Emit(Blanks(49) + "COORDINATES IN METERS");
            EmitEmpty();
            Emit(kPatchHead1);
            Emit(kPatchHead2);
        }
        return true;
    }
    // Other sections keep nec2c's indent in the standard "- - -" form.
    std::string out = Blanks(line.find_first_not_of(' ')) + "- - - " + std::string(title) + " - - -";
    PassThrough(out);
    return true;
}

// " ***** DATA CARD NO.  1   FR   0     1 ..." with the card name at column 27
// and the fields at the reader's card-echo columns.
bool Rewriter::CardEcho(std::string_view trimmed) {
    Tokens tokens = SplitBlanks(trimmed.substr(std::string_view("DATA CARD No:").size()));
    std::vector<long> ints;
    std::vector<double> reals;
    if (tokens.size() != 12 || tokens[1].text.size() > 2 || !Integers(tokens, 0, 1, ints) ||
        !Integers(tokens, 2, 4, ints) || !Numbers(tokens, 6, 6, reals))
        return false;
    auto i = [&](size_t k, int width) { return I(tokens[k].text, width); };
    auto e = [&](size_t k) { return E(tokens[k].text, 12, 5); };
    Emit(" ***** DATA CARD NO." + i(0, 3) + "   " + RightAligned(tokens[1].text, 2) + i(2, 4) + " " +
         i(3, 5) + " " + i(4, 5) + " " + i(5, 5) + " " + e(6) + " " + e(7) + " " + e(8) + " " + e(9) + "  " +
         e(10) + e(11));
    return true;
}

bool Rewriter::Frequency(std::string_view t) {
    Tokens tokens = SplitBlanks(t);
    double v;
    if (StartsWith(t, "FREQUENCY :") && tokens.size() >= 3 && ToNumber(tokens[2].text, v)) {
        Emit(Blanks(36) + "FREQUENCY=" + E(tokens[2].text, 11, 4) + " MHZ");
        return true;
    }
    if (StartsWith(t, "WAVELENGTH:") && tokens.size() >= 2 && ToNumber(tokens[1].text, v)) {
        Emit(Blanks(36) + "WAVELENGTH=" + E(tokens[1].text, 11, 4) + " METERS");
        return true;
    }
    return false;
}

// nec2c prints the matrix times in milliseconds; the standard layout in seconds.
bool Rewriter::Timing(std::string_view t) {
    Tokens tokens = SplitBlanks(t);
    double fill, factor;
    if (!StartsWith(t, "FILL:") || tokens.size() < 5 || tokens[3].text != "FACTOR:" ||
        !ToNumber(tokens[1].text, fill) || !ToNumber(tokens[4].text, factor))
        return false;
    Emit(Blanks(24) + "FILL=" + FixedField(fill / 1000, 9, 3) +
         " SEC.,  FACTOR=" + FixedField(factor / 1000, 9, 3) + " SEC.");
    return true;
}

bool Rewriter::RunTime(std::string_view t) {
    Tokens tokens = SplitBlanks(t);
    double ms;
    if (!StartsWith(t, "TOTAL RUN TIME:") || tokens.size() < 4 || !ToNumber(tokens[3].text, ms)) return false;
    EmitEmpty();
    Emit(" RUN TIME =" + FixedField(ms / 1000, 10, 3));
    return true;
}

bool Rewriter::AverageGain(std::string_view t) {
    if (!StartsWith(t, "AVERAGE POWER GAIN:")) return false;
    Tokens tokens = SplitBlanks(t);
    size_t open = t.find('('), close = t.find(')');
    double gain, angle;
    if (tokens.size() < 4 || open == std::string_view::npos || close < open ||
        !ToNumber(tokens[3].text, gain) || !ToNumber(Trim(t.substr(open + 1, close - open - 1)), angle))
        return false;
    Emit("   AVERAGE POWER GAIN=" + E(tokens[3].text, 12, 5) + "       SOLID ANGLE USED IN AVERAGING=(" +
         F(Trim(t.substr(open + 1, close - open - 1)), 7, 4) + ")*PI STERADIANS.");
    return true;
}

// Comment lines: the text from column 31 of nec2c's line lands at column 26,
// so that a direction card "forw:" stands at column 27.
void Rewriter::Comment(std::string_view line) {
    if (!SectionTitle(line).empty()) {
        m_state = State::Top;
        return Top(line);
    }
    if (line.empty()) return EmitEmpty();
    bool indented = line.size() >= 30 && Trim(line.substr(0, 30)).empty();
    std::string out = Blanks(25) + (indented ? std::string(line.substr(30)) : " " + std::string(Trim(line)));
    // "STRU" at column 40 would end the reader's comment block early.
    while (At(out, 40, "STRU")) out.insert(0, 1, ' ');
    Emit(out);
}

void Rewriter::Structure(std::string_view line) {
    if (line.empty()) {
        m_state = State::Top;
        return EmitEmpty();
    }
    std::string_view t = Trim(line);
    if (Rotation(t) || PatchLine(line) || WireLine(line)) return;
    if (StartsWith(t, "THE STRUCTURE HAS BEEN MOVED")) {
        Emit(Blanks(6) + "THE STRUCTURE HAS BEEN MOVED, MOVE DATA CARD IS -");
        m_state = State::MoveData;
        return;
    }
    if (StartsWith(t, "STRUCTURE SCALED BY FACTOR")) {
        Tokens tokens = SplitBlanks(t);
        double factor;
        if (ToNumber(tokens.back().text, factor))
            return Emit(Blanks(6) + "STRUCTURE SCALED BY FACTOR" + F(tokens.back().text, 10, 5));
    }
    // The reflection line ("REFLEC" at 17, the axes at 42, 44, 46).
    if (StartsWith(t, "STRUCTURE REFLECTED")) return Emit(Blanks(6) + std::string(t));
    PassThrough(line);
}

bool Rewriter::Rotation(std::string_view t) {
    if (!StartsWith(t, "STRUCTURE ROTATED ABOUT")) return false;
    Tokens tokens = SplitBlanks(t);
    long copies = 0, increment = 0;
    if (tokens.size() < 11 || !ToInteger(tokens[4].text, copies) || !ToInteger(tokens.back().text, increment))
        return false;
    Emit(Blanks(6) + "STRUCTURE ROTATED ABOUT Z-AXIS" + I(copies, 3) + " TIMES.  LABELS INCREMENTED BY" +
         I(increment, 5));
    return true;
}

// A wire line: number, the wire's ends and radius (or the text of an arc or
// helix), then segment count, first and last segment and tag.
bool Rewriter::WireLine(std::string_view line) {
    Tokens tokens = SplitBlanks(line);
    std::vector<long> head, tail;
    size_t n = tokens.size();
    if (n < 6 || !Integers(tokens, 0, 1, head) || head[0] <= 0 || !Integers(tokens, n - 4, 4, tail))
        return false;
    std::vector<double> v;
    std::string middle;
    if (n == 12 && Numbers(tokens, 1, 7, v)) {
        auto t = [&](size_t i) { return F(tokens[i].text, 11, 5); };
        middle = t(1) + t(2) + t(3) + " " + t(4) + t(5) + t(6) + t(7);
    } else {
        size_t from = tokens[1].column, to = tokens[n - 4].column;
        middle = FitText(line.substr(from, to - from), 78);
    }
    Emit(I(tokens[0].text, 6) + middle + I(tokens[n - 4].text, 7) + I(tokens[n - 3].text, 9) +
         I(tokens[n - 2].text, 6) + I(tokens[n - 1].text, 8));
    return true;
}

// A patch line: number and shape letter, then two corners (or for an
// arbitrary patch its centre, normal angles and area) and, for a surface of
// patches, their counts. Shapes other than "P" have a second line.
bool Rewriter::PatchLine(std::string_view line) {
    Tokens tokens = SplitBlanks(line);
    if (tokens.size() < 7) return false;
    std::string_view first = tokens[0].text;
    char shape = first.back();
    long number;
    if (std::string_view("PRTQ").find(shape) == std::string_view::npos || first.size() < 2 ||
        !ToInteger(first.substr(0, first.size() - 1), number))
        return false;
    std::string corners = SixFields(line.substr(tokens[1].column));
    if (corners.empty()) return false;
    long nx, ny;
    if (tokens.size() >= 12 && tokens[7].text == "SURFACE" && ToInteger(tokens[9].text, nx) &&
        ToInteger(tokens[11].text, ny))
        corners += "     SURFACE - " + I(tokens[9].text, 3) + " BY" + I(tokens[11].text, 3) + " PATCHES";
    Emit(I(first.substr(0, first.size() - 1), 6) + shape + corners);
    if (shape != 'P') m_state = State::PatchSecond;
    return true;
}

// Six coordinates of a patch line in the standard columns (8, 19, 30, 42, 53,
// 64 when they follow the 7 columns of number and shape), or an empty
// string when the line does not start with six numbers.
std::string Rewriter::SixFields(std::string_view line) {
    Tokens tokens = SplitBlanks(line);
    std::vector<double> v;
    if (!Numbers(tokens, 0, 6, v)) return {};
    auto t = [&](size_t i) { return F(tokens[i].text, 10, 5); };
    return t(0) + " " + t(1) + " " + t(2) + "  " + t(3) + " " + t(4) + " " + t(5);
}

bool Rewriter::MoveData(std::string_view line) {
    Tokens t;
    if (!NumberRow(line, 9, 2, t)) return false;
    std::string out = "    " + I(t[0].text, 5) + I(t[1].text, 5);
    for (size_t i = 2; i < 9; ++i) out += F(t[i].text, 10, 5);
    Emit(out);
    return true;
}

// Junction rows hold the junction number and up to 20 segment ends from
// column 12; nec2c continues longer junctions on lines without a number.
void Rewriter::Junctions(std::string_view line) {
    Tokens tokens = SplitBlanks(line);
    std::vector<long> values;
    if (tokens.empty() || !Integers(tokens, 0, tokens.size(), values)) {
        EmitEmpty();
        EmitEmpty();
        m_state = State::Top;
        return Top(line);
    }
    if (tokens[0].column >= 10) return EmitJunctionEntries(Blanks(11), values);
    EmitJunctionEntries(I(tokens[0].text, 6) + Blanks(5),
                        std::vector<long>(values.begin() + 1, values.end()));
}

void Rewriter::EmitJunctionEntries(std::string head, const std::vector<long>& entries) {
    std::string out = std::move(head);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0 && i % 20 == 0) {
            Emit(out);
            out = Blanks(11);
        }
        out += I(entries[i], 5);
    }
    Emit(out);
}

// nec2c writes a connection to patch p as 100000 + p, the standard layout as
// 10000 + p (the reader takes connections above 10000 as patches).
long PatchLink(long link) {
    if (link > 100000) return link - 90000;
    if (link < -100000) return link + 90000;
    return link;
}

// The deck's centre, length, angles and radius for a segmentation row
// (number, those seven, connections, tag) that nec2c's agree with.
bool Rewriter::DeckValues(const Tokens& tokens, std::array<double, 7>& values) const {
    long number = 0, tag = 0;
    if (!ToInteger(tokens[0].text, number) || number < 1 || static_cast<size_t>(number) > m_segments.size() ||
        !ToInteger(tokens[11].text, tag))
        return false;
    const SegmentData& s = m_segments[static_cast<size_t>(number) - 1];
    std::array<std::string_view, 7> printed;
    for (size_t i = 0; i < printed.size(); ++i) printed[i] = tokens[i + 1].text;
    return tag == s.tag && AgreesWithPrinted(s, printed, values);
}

bool Rewriter::SegmentRow(std::string_view line) {
    Tokens tokens = SplitBlanks(line);
    std::vector<double> v;
    std::vector<long> ints;
    if (tokens.size() != 12 || !Numbers(tokens, 0, 12, v) || !Integers(tokens, 8, 4, ints)) return false;
    std::array<std::string, 8> f;
    std::array<double, 7> values;
    if (DeckValues(tokens, values)) {
        for (size_t i = 0; i < values.size(); ++i) f[i + 1] = ExactField(values[i], 10);
    } else {
        for (size_t i = 1; i < f.size(); ++i) f[i] = F(tokens[i].text, 10, 5);
    }
    Emit(I(tokens[0].text, 6), f[1], f[2], f[3], f[4], " ", f[5], f[6], f[7], I(PatchLink(ints[0]), 6),
         I(tokens[9].text, 5), I(PatchLink(ints[2]), 5), I(tokens[11].text, 7));
    return true;
}

bool Rewriter::PatchRow(std::string_view line) {
    Tokens t;
    if (!NumberRow(line, 14, 1, t)) return false;
    auto f = [&](size_t i, int width, int decimals) { return F(t[i].text, width, decimals); };
    Emit(I(t[0].text, 5), f(1, 10, 5), f(2, 10, 5), f(3, 10, 5), f(4, 9, 4), f(5, 8, 4), f(6, 8, 4),
         f(7, 10, 5), f(8, 9, 4), f(9, 8, 4), f(10, 8, 4), f(11, 9, 4), f(12, 8, 4), f(13, 8, 4));
    return true;
}

// Network rows: the two ends (tag, absolute segment) at columns 5, 11, 17
// and 23, then six values and, for a transmission line, its type.
bool Rewriter::NetworkRow(std::string_view line) {
    Tokens tokens = SplitBlanks(line);
    std::vector<long> ends;
    std::vector<double> v;
    if (tokens.size() < 10 || !Integers(tokens, 0, 4, ends) || !Numbers(tokens, 4, 6, v)) return false;
    std::string out = "    " + I(tokens[0].text, 5) + " " + I(tokens[1].text, 5) + " " +
                      I(tokens[2].text, 5) + " " + I(tokens[3].text, 5);
    for (size_t i = 4; i < 10; ++i) out += "   " + E(tokens[i].text, 11, 4);
    if (tokens.size() > 10) out += "   " + std::string(Trim(line.substr(tokens[10].column)));
    Emit(out);
    return true;
}

// A source that draws no current has an infinite impedance ("INF"), or
// none at all ("-NAN") where its voltage is 0 too.
bool Rewriter::InputRow(std::string_view line) {
    Tokens t;
    if (!NumberRow(line, 11, 2, t, true)) return false;
    std::string out = I(t[0].text, 5) + " " + I(t[1].text, 5);
    for (size_t i = 2; i < 11; ++i) out += " " + E(t[i].text, 11, 4);
    Emit(out);
    return true;
}

// The reader skips six lines after the title: an empty line, the distance
// unit, two empty lines and two headers.
void Rewriter::CurrentHeader(std::string_view line) {
    std::string_view t = Trim(line);
    if (t == "DISTANCES IN WAVELENGTHS") {
        Emit(Blanks(33) + std::string(t));
        EmitEmpty();
        EmitEmpty();
    } else if (line.empty()) {
        // nec2c's empty line; the standard ones are written above.
    } else if (StartsWith(t, "SEG")) {
        Emit(kCurHead1);
    } else if (StartsWith(t, "No:")) {
        Emit(kCurHead2);
        m_state = State::CurRows;
    } else if (CurrentRow(line)) {
        m_state = State::CurRows;
    } else {
        m_state = State::Top;
        Top(line);
    }
}

bool Rewriter::CurrentRow(std::string_view line) {
    Tokens t;
    if (!NumberRow(line, 10, 2, t)) return false;
    Emit(I(t[0].text, 6), I(t[1].text, 5), F(t[2].text, 9, 4), F(t[3].text, 9, 4), F(t[4].text, 9, 4),
         F(t[5].text, 9, 5), E(t[6].text, 13, 4), E(t[7].text, 12, 4), E(t[8].text, 12, 4),
         F(t[9].text, 9, 3));
    return true;
}

// "INPUT POWER   =  6.1070E-03 Watts" and the four lines after it: the
// 15-character label from column 44, the value at column 59. A budget of
// no input power ("-NAN Watts", "-nan Percent") keeps its words.
void Rewriter::Budget(std::string_view line) {
    std::string_view t = Trim(line);
    size_t eq = t.find('=');
    Tokens tokens = SplitBlanks(eq == std::string_view::npos ? std::string_view() : t.substr(eq + 1));
    double value;
    if (eq == std::string_view::npos || eq > 15 || tokens.empty() ||
        !(ToNumber(tokens[0].text, value) || IsNonFinite(tokens[0].text))) {
        m_state = State::Top;
        return Top(line);
    }
    std::string label = LeftField(t.substr(0, eq + 1), 15);
    if (StartsWith(t, "EFFICIENCY")) {
        // An efficiency too wide for the percent field (nec2c prints a huge
        // one in all its digits) takes the E form in the width of the
        // watts: "-2.36e+268", not the "-2e+268" that seven places hold.
        std::string_view value = tokens[0].text;
        if (value.starts_with('+')) value.remove_prefix(1);
        Emit(Blanks(43) + label + (value.size() <= 7 ? F(value, 7, 2) : E(value, 11, 4)) + " PERCENT");
        m_state = State::Top;
        return;
    }
    Emit(Blanks(43) + label + E(tokens[0].text, 11, 4) + " WATTS");
}

bool Rewriter::PatternRow(std::string_view line) {
    Tokens tokens = SplitBlanks(line);
    std::string_view sense;
    size_t after = 7;
    if (tokens.size() == 12) {
        sense = tokens[7].text;
        after = 8;
    } else if (tokens.size() != 11) {
        return false;
    }
    const auto numbers = [&](size_t first, size_t count) {
        return std::all_of(tokens.begin() + first, tokens.begin() + first + count,
                           [](const Token& t) { return IsNumber(t.text); });
    };
    if (!numbers(0, 7) || !numbers(after, 4) || IsNumber(sense)) return false;
    auto f = [&](size_t i, int width) { return F(tokens[i].text, width, 2); };
    Emit(" ", f(0, 7), f(1, 9), "   ", f(2, 8), f(3, 8), f(4, 8), F(tokens[5].text, 11, 5), f(6, 9), "  ",
         LeftField(sense, 6), E(tokens[after].text, 15, 5), f(after + 1, 9), E(tokens[after + 2].text, 15, 5),
         f(after + 3, 9));
    return true;
}

bool Rewriter::SurfaceRow(std::string_view line) {
    Tokens t;
    if (!NumberRow(line, 9, 0, t)) return false;
    auto f = [&](size_t i, int width) { return F(t[i].text, width, 2); };
    auto e = [&](size_t i) { return E(t[i].text, 12, 4); };
    Emit("  ", f(0, 10), "  ", f(1, 7), "    ", f(2, 7), "   ", e(3), "  ", f(4, 7), "  ", e(5), "  ",
         f(6, 7), "  ", e(7), "  ", f(8, 7));
    return true;
}

bool Rewriter::NearRow(std::string_view line) {
    Tokens t;
    if (!NumberRow(line, 9, 0, t)) return false;
    auto f = [&](size_t i) { return F(t[i].text, 10, 4); };
    auto e = [&](size_t i) { return E(t[i].text, 11, 4); };
    auto p = [&](size_t i) { return F(t[i].text, 8, 2); };
    Emit("   ", f(0), " ", f(1), " ", f(2), "    ", e(3), p(4), "    ", e(5), p(6), "    ", e(7), p(8));
    return true;
}

// The reader's keywords at their columns (group A and B of the main loop, the
// structure block's tests, the comment block's end), and the table ends.
struct Keyword {
    size_t column;
    std::string_view word;
};
constexpr std::array<Keyword, 32> kKeywords{{
    {2, "Enha"},   {69, "NEC-4"}, {46, "COMM"},      {4, "GROUND"},  {4, "WHERE"}, {9, "NUMER"},
    {3, "WIRE"},   {66, "AREA"},  {2, "JUNC"},       {8, "INPU"},    {8, "DATA"},  {49, "ENVI"},
    {36, "CURR"},  {4, "AVER"},   {42, "SEGMENTAT"}, {37, "FREQ"},   {51, "NETW"}, {57, "IN"},
    {47, "POWER"}, {6, "METERS"}, {7, "METERS"},     {25, "FILL"},   {2, "RUN"},   {17, "SCALED"},
    {25, "ABOUT"}, {30, "MOVED"}, {17, "REFLEC"},    {34, "COMPUT"}, {40, "STRU"}, {1, " **"},
    {1, " STEP"},  {6, "**"},
}};

}  // namespace

bool HitsKeyword(std::string_view line) {
    for (const Keyword& k : kKeywords)
        if (At(line, k.column, k.word)) return true;
    if (line.substr(0, 9).find("DEGREES") != std::string_view::npos) return true;
    return line.size() >= 7 && std::string_view("PRTQ").find(line[6]) != std::string_view::npos;
}

namespace {

constexpr std::string_view kBanner = "NUMERICAL ELECTROMAGNETICS CODE (nec2c)";
constexpr size_t kBannerZone = 4096;  // the banner stands within the first bytes

}  // namespace

bool IsNec2cListing(std::string_view text) {
    const std::string_view head = text.substr(0, kBannerZone);
    if (head.find("DATA CARD No:") != std::string_view::npos) return true;
    if (head.find(kBanner) == std::string_view::npos) return false;
    // The rewrite keeps the banner but writes every section title anew.
    for (size_t pos = 0; pos < head.size();) {
        const size_t end = std::min(head.find('\n', pos), head.size());
        std::string_view line = head.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // a listing with CR LF line ends
        if (!SectionTitle(line).empty()) return true;
        pos = end + 1;
    }
    return false;
}

struct ListingStream::Lines {
    explicit Lines(const std::vector<SegmentData>& segments) : rewriter(segments) {}
    Rewriter rewriter;
};

ListingStream::ListingStream(std::string_view deck) : ListingStream(DeckSegments(deck)) {}
ListingStream::ListingStream(DeckRows deck) : m_deck(std::move(deck)) {}
ListingStream::~ListingStream() = default;

// Once the head holds the banner, is whole, or the text has ended: nec2c's
// text goes to the rewriter, any other is passed on. False while undecided.
bool ListingStream::Decide(bool atEnd) {
    const bool banner = m_pending.find(kBanner) != std::string::npos;
    if (!banner && m_pending.size() < kBannerZone && !atEnd) return false;
    m_undecided = false;
    std::string head = std::move(m_pending);
    m_pending.clear();
    if (banner || IsNec2cListing(head)) {
        m_lines = std::make_unique<Lines>(m_deck.segments);
        AddLines(head);
    } else {
        m_passed = std::move(head);
    }
    return true;
}

// One whole line (without its LF); of a long line only the first kLongLine
// bytes are rewritten, the rest follows as it stands.
void ListingStream::FeedLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() <= kLongLine) return m_lines->rewriter.Feed(line);
    ++m_longLines;
    m_lines->rewriter.Feed(line.substr(0, kLongLine));
    m_lines->rewriter.Output().append(line.substr(kLongLine)).append("\r\n");
}

// Feeds the complete lines of text (and with last the rest too) to the
// rewriter; returns how much of text was fed.
size_t ListingStream::FeedLines(std::string_view text, bool last) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            if (!last) break;
            end = text.size();
        }
        FeedLine(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return std::min(pos, text.size());
}

// A line that has grown past kLongLine without its end: its first kLongLine
// bytes are rewritten now, what follows is passed on up to the line end.
void ListingStream::StartLongLine() {
    ++m_longLines;
    m_inLongLine = true;
    const std::string line = std::move(m_pending);
    m_pending.clear();
    m_lines->rewriter.Feed(std::string_view(line).substr(0, kLongLine));
    LongLineRest(std::string_view(line).substr(kLongLine));
}

// Passes on the piece up to the long line's end, a CR before the LF
// dropped (a CR at the piece's end waits for the next piece); returns what
// follows the line end.
std::string_view ListingStream::LongLineRest(std::string_view piece) {
    std::string& out = m_lines->rewriter.Output();
    if (!m_pending.empty() && !piece.empty()) {
        if (piece[0] != '\n') out += '\r';
        m_pending.clear();
    }
    const size_t nl = piece.find('\n');
    std::string_view text = piece.substr(0, nl);
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
        if (nl == std::string_view::npos) m_pending = "\r";
    }
    out.append(text);
    if (nl == std::string_view::npos) return {};
    out += "\r\n";
    m_inLongLine = false;
    return piece.substr(nl + 1);
}

// nec2c's text: a piece's complete lines are rewritten where they stand;
// only a line cut at the piece's end waits in the pending text (at most
// kLongLine + 2 bytes of it), so that the adapter touches little memory
// however large the pieces.
void ListingStream::AddLines(std::string_view piece) {
    while (!piece.empty()) {
        if (m_inLongLine) {
            piece = LongLineRest(piece);
            continue;
        }
        if (m_pending.empty()) piece.remove_prefix(FeedLines(piece, false));
        const size_t nl = piece.find('\n');
        if (nl != std::string_view::npos) {
            m_pending.append(piece.substr(0, nl));
            FeedLine(m_pending);
            m_pending.clear();
            piece.remove_prefix(nl + 1);
            continue;
        }
        const size_t take = std::min(piece.size(), kLongLine + 2 - m_pending.size());
        m_pending.append(piece.substr(0, take));
        piece.remove_prefix(take);
        if (m_pending.size() == kLongLine + 2) StartLongLine();
    }
}

void ListingStream::Add(std::string_view piece) {
    if (m_undecided) {
        const size_t take = std::min(piece.size(), kBannerZone - std::min(kBannerZone, m_pending.size()));
        m_pending.append(piece.substr(0, take));
        piece.remove_prefix(take);
        if (!Decide(false)) return;
    }
    if (m_lines)
        AddLines(piece);
    else
        m_passed.append(piece);
}

void ListingStream::TakeOutput(const std::function<void(std::string_view)>& write) {
    std::string& out = m_lines ? m_lines->rewriter.Output() : m_passed;
    if (!out.empty()) write(out);
    out.clear();  // keeps its room for the next lines
}

std::string ListingStream::Finish() {
    if (m_undecided) Decide(true);
    if (!m_lines) return std::move(m_passed);
    if (m_inLongLine)
        m_lines->rewriter.Output() += "\r\n";
    else
        FeedLines(m_pending, true);
    m_pending.clear();
    m_inLongLine = false;
    return m_lines->rewriter.Finish();
}

std::string RewriteListing(std::string_view text, std::string_view deck) {
    ListingStream stream(deck);
    stream.Add(text);
    return stream.Finish();
}

}  // namespace adapter
