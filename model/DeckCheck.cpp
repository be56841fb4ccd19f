#include "model/DeckCheck.h"

#include <algorithm>
#include <array>

#include "model/DeckValue.h"
#include "model/ReadInp.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Messages.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/Typed.h"
#include "shell/lib/Units.h"

namespace {

// Fields 2..11 are read by the engine: two or four integers, then reals.
constexpr std::size_t kEngineFields = 10;
// The characters of a comment piece after "CM ".
constexpr std::size_t kCommentPiece = kEngineLineMax - 3;

// The cards whose fields the engine reads as numbers (EN and NX too: the
// engine reads their integer fields before it ends or begins a structure).
bool NumberCard(const std::string& name) {
    static const std::array<const char*, 31> names{"GW", "CW", "GC", "GA", "GH", "GM", "GR", "GX",
                                                   "SP", "SM", "SC", "GS", "GE", "EK", "EX", "LD",
                                                   "TL", "NT", "GN", "GD", "FR", "RP", "NE", "NH",
                                                   "XQ", "KH", "PT", "PQ", "CP", "NX", "EN"};
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The segment fields of sources, loads, lines and networks, which may give
// a position along the wire in percent.
bool SegmentField(const std::string& name, std::size_t j) {
    if (name == "EX") return j == 4;
    if (name == "LD") return j == 4 || j == 5;
    if (name == "TL" || name == "NT") return j == 3 || j == 5;
    return false;
}

// The field's label: I1.. for the integers, F1.. for the reals.
std::string Label(const std::string& name, std::size_t j) {
    const std::size_t ints = CardClass(name) == -1 ? 2 : 4;
    return j - 1 <= ints ? "I" + std::to_string(j - 1) : "F" + std::to_string(j - 1 - ints);
}

// What field j (2..) of a card takes. type: the card's first integer
// (LD's load type); tapered: a GC card follows.
TypedRange FieldRange(const std::string& name, std::size_t j, long long type, bool tapered) {
    const std::string label = name + " " + Label(name, j) + (SegmentField(name, j) ? " (segment)" : "");
    const auto above0 = [&label](const char* what) {
        return TypedRange{label + " (" + what + ")", 0, kLargestTyped, true};
    };
    if (((name == "GW" || name == "GH") && j == 10) || (name == "GA" && j == 7))
        return tapered && name == "GW" ? AnyTyped(label) : above0("radius");
    if (name == "GS" && j == 4) return above0("scale");
    if (name == "LD" && type == 5 && j == 6) return above0("conductivity");
    // The engine reads an integer field into an int, of digits alone
    // ("5.5", "6e0" and "2.0" stop it); a segment field is no exemption.
    if (Label(name, j)[0] == 'I') return {label, -2147483648.0, 2147483647.0, false, true, false, true};
    return AnyTyped(label);
}

// Whether text is a plain number that a real field's range takes, of any
// finite size and either sign: the engine computes with coordinates and
// loads far beyond what a box takes (-1e300 as well as 1e300); only a range
// bounded below (a radius above 0) keeps its lower end.
bool PlainReal(const std::string& text, const TypedRange& range) {
    double v = 0;
    if (range.whole || !TypedNumber(text, v)) return false;
    if (range.lo <= -kLargestTyped) return true;
    return range.above ? v > range.lo : v >= range.lo;
}

// Whether a missing field reads as a value the range takes (0).
bool ZeroTaken(const TypedRange& range) { return InTypedRange(0, range); }

// The assignments of an SY line as SyAssignments reads them, without its
// message for a missing value: that reads as an empty text here.
std::vector<SyAssignment> Assignments(const std::string& line) {
    constexpr int kMaxAssignments = 10;
    const auto field = [](const std::string& text, int n, const char* sep) {
        const std::string f = GetFld(text, -n, sep);
        return f == "*" ? std::string() : f;
    };
    std::vector<SyAssignment> out;
    for (int k = 1; k <= kMaxAssignments; ++k) {
        const std::string assignment = GetFld(line.substr(2), -k, ",");
        if (assignment == "*") break;
        std::string name = field(assignment, 1, "=");
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        out.push_back({name, field(assignment, 2, "=")});
    }
    return out;
}

// A line as a message shows it: its start, every byte in sight, a TAB as
// a blank.
std::string Shown(const std::string& line) {
    constexpr std::size_t kShown = 70;
    // Every byte shows as one character at least: the start of a line of
    // megabytes is enough.
    std::string start = line.substr(0, kShown + 1);
    std::replace(start.begin(), start.end(), '\t', ' ');
    return VisibleText(start, kShown);
}

// Why an SY line's assignments cannot be worked out, naming the symbol;
// each assignment is added to symbols as it is judged, so that the ones
// after it on the line see it. "" when all can.
std::string AddSyLine(const std::string& line, SymbolValues& symbols) {
    for (const SyAssignment& a : Assignments(line)) {
        const std::string why = DeckValueRefusal(a.text, a.text, AnyTyped("SY " + VisibleText(a.name)), symbols);
        if (!why.empty()) return why;
        symbols.Add(a);
    }
    return {};
}

// Where a comment piece that begins at from ends: at most kCommentPiece
// bytes on and at end, and never inside a character of several bytes
// whose start lies in the piece; always past from, whatever the bytes are
// (a run of bytes that continue no character is cut at the length).
std::size_t PieceEnd(const std::string& line, std::size_t from, std::size_t end) {
    const std::size_t most = from + kCommentPiece;
    if (most >= end) return end;
    // A character of UTF-8 has at most three bytes after its first.
    constexpr std::size_t kLongestTail = 3;
    const auto continuation = [&line](std::size_t i) { return (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80; };
    for (std::size_t to = most; to > from && most - to <= kLongestTail; --to)
        if (!continuation(to)) return to;
    return most;
}

}  // namespace

bool DeckNet::Fail(std::size_t line, const std::string& text, const std::string& why) {
    m_fault = {line, text, why};
    return false;
}

bool DeckNet::Judge(const std::string& line, std::size_t number, const std::string& next) {
    const std::string name = CardName(line);
    const std::vector<std::string> fields = EngineFields(line, kEngineFields);
    long long type = 0;
    if (!fields.empty()) DeckWhole(fields[0], m_symbols, type);
    std::size_t filled = fields.size();
    while (filled > 0 && fields[filled - 1].find_first_not_of(" \t") == std::string::npos) --filled;
    const std::size_t last = std::abs(EngineNo) == 3 && name == "GN" ? 7 : 1 + kEngineFields;
    for (std::size_t j = 2; j <= last; ++j) {
        const TypedRange range = FieldRange(name, j, type, next == "GC");
        const std::string text = j - 2 < filled ? fields[j - 2] : std::string();
        if (text.find_first_not_of(" \t") == std::string::npos) {
            if (j - 2 < filled)
                return Fail(number, line, range.name + " is blank between filled fields: write a number.");
            if (!ZeroTaken(range))
                return Fail(number, line,
                            range.name + " is missing, which reads as 0; it takes " + TypedRule(range) + ".");
            continue;
        }
        // A position in percent is worked out before the engine reads the
        // card: its number is judged as the field's. The engine itself
        // reads no percent sign.
        const bool percent = !m_engine && SegmentField(name, j) && text.back() == '%';
        const std::string value = percent ? text.substr(0, text.size() - 1) : text;
        if (PlainReal(value, range)) continue;
        const std::string why = DeckValueRefusal(text, value, range, m_symbols);
        if (!why.empty()) return Fail(number, line, why);
    }
    return true;
}

bool DeckNet::Feed(const std::string& line) {
    ++m_count;
    if (m_ended || m_fault.line != 0) return m_fault.line == 0;
    if (line.find_first_of("\r\n") != std::string::npos)
        return Fail(m_count, line, "The line holds a line break: what follows it would be read as a card.");
    if (m_engine && line.size() > kEngineLineMax)
        return Fail(m_count, line,
                    "The line is longer than the " + std::to_string(kEngineLineMax) +
                        " characters the engine reads.");
    const std::string name = CardName(line);
    if (name == "SY") {
        if (const std::string why = AddSyLine(line, m_symbols); !why.empty()) return Fail(m_count, line, why);
        return true;
    }
    if (!NumberCard(name)) return true;
    if (!JudgeHeld(name)) return false;
    m_ended = name == "EN";
    // A wire waits for the card after it.
    if (name == "GW") {
        m_held = line;
        m_heldNo = m_count;
        return true;
    }
    return Judge(line, m_count, "");
}

bool DeckNet::JudgeHeld(const std::string& next) {
    if (m_held.empty()) return true;
    const std::string held = std::move(m_held);
    m_held.clear();
    return Judge(held, m_heldNo, next);
}

bool DeckNet::Finish() { return m_fault.line == 0 && JudgeHeld(""); }

std::string SyLineRefusal(const std::string& line, const std::vector<SyAssignment>& symbols) {
    SymbolValues known(symbols);
    return AddSyLine(line, known);
}

DeckFault FirstDeckFault(const std::vector<std::string>& lines, bool engineForm) {
    DeckNet net(engineForm);
    for (const std::string& line : lines)
        if (!net.Feed(line)) return net.Fault();
    net.Finish();
    return net.Fault();
}

std::string DeckFaultText(const std::string& file, const DeckFault& fault, const std::string& done) {
    return file + "\n\nline " + std::to_string(fault.line) + ": " + Shown(fault.text) + "\n" + fault.why +
           "\n" + done;
}

std::vector<std::string> EngineComment(const std::string& line) {
    const std::string name = CardName(line);
    if ((name != "CM" && name != "CE") ||
        (line.size() <= kEngineLineMax && line.find_first_of("\r\n") == std::string::npos))
        return {line};
    std::vector<std::string> out;
    std::size_t start = 2;
    while (start < line.size()) {
        const std::size_t end = std::min(line.find_first_of("\r\n", start), line.size());
        for (std::size_t from = line.find_first_not_of(' ', start); from < end;) {
            const std::size_t to = PieceEnd(line, from, end);
            out.push_back("CM " + line.substr(from, to - from));
            from = to;
        }
        start = end + 1;
    }
    if (out.empty()) return {name};
    out.back().replace(0, 2, name);
    return out;
}

std::string EditorDeckPath() { return RootDir + "out/temp.nec"; }

bool DeckRefused(const std::string& path, const std::vector<std::string>& lines) {
    const DeckFault fault = FirstDeckFault(lines);
    if (fault.line == 0) return false;
    // The editors' file is one the user never named: the message says whose
    // copy it is.
    const bool editors = path == EditorDeckPath();
    const std::string shown =
        editors ? path + "\n(the editor's working copy of " + ModelDir + ModelName + ModelExt + ")" : path;
    MsgOut(DeckFaultText(shown, fault,
                         editors ? "Nothing was handed on; the editor stays open with its changes."
                                 : "Nothing was saved; the file stays as it was."),
           platform::MbExclamation);
    return true;
}

bool SaveDeck(const std::string& path, const std::vector<std::string>& lines) {
    return !DeckRefused(path, lines) && SaveLines(path, lines);
}
