#include "model/CvtAO.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "model/CardFields.h"
#include "model/DeckCheck.h"
#include "model/DeckValue.h"
#include "model/Parser.h"
#include "model/Symbols.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/Units.h"
#include "shell/lib/Vector.h"
#include "shell/lib/WinSys.h"

namespace {

constexpr double kLightMHz = 299.8;  // wavelength in metres times frequency in MHz

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The nearest integer (halves to even) in the 16-bit range; an expression
// that gives no number counts as 0.
int Nearest(double x) { return std::isnan(x) ? 0 : Int16Of(x); }

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::string Sep() { return FieldSep.empty() ? std::string("\t") : FieldSep; }

// Ends in a unit suffix that follows a number (blanks between allowed).
bool EndsInUnit(const std::string& value) {
    if (value.size() < 3) return false;
    const std::string suffix = Lower(value.substr(value.size() - 2));
    if (suffix != "in" && suffix != "ft" && suffix != "cm" && suffix != "mm") return false;
    const std::size_t before = value.find_last_not_of(' ', value.size() - 3);
    return before != std::string::npos &&
           (std::isdigit(static_cast<unsigned char>(value[before])) || value[before] == '.');
}

bool NameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '\'' || c == '"';
}

// The whole number of 1 or 2 digits at value[at] that a gauge names, with
// nothing of a name or number right after it; -1 when there is none or it
// lies beyond the gauge table (0..20).
int GaugeNumber(const std::string& value, std::size_t at, std::size_t& end) {
    end = at;
    while (end < value.size() && end - at < 3 && std::isdigit(static_cast<unsigned char>(value[end]))) ++end;
    if (end == at || end - at > 2 || (end < value.size() && (NameChar(value[end]) || value[end] == '.')))
        return -1;
    const int n = std::stoi(value.substr(at, end - at));
    return n <= 20 ? n : -1;
}

// Writes every wire gauge of the value as its diameter in millimetres: "#12",
// and "AWG12" (in any case) where the file defines no symbol of that name;
// after an "=" only, where the value is a symbol line. True when one was.
bool GaugeDiameters(std::string& value) {
    bool any = false;
    const std::size_t eq = value.find('=');
    for (std::size_t i = eq == std::string::npos ? 0 : eq + 1; i < value.size(); ++i) {
        const bool hash = value[i] == '#';
        const bool awg = !hash && Lower(value.substr(i, 3)) == "awg" && (i == 0 || !NameChar(value[i - 1]));
        if (!hash && !awg) continue;
        std::size_t end = 0;
        const int n = GaugeNumber(value, i + (hash ? 1 : 3), end);
        if (n < 0 || (awg && SymFind(value.substr(i, end - i)) > SymPre)) continue;
        const std::string diameter = FmtDbl(2 * AwgTab[n + 1] / 0.001) + "mm";
        value.replace(i, end - i, diameter);
        i += diameter.size() - 1;
        any = true;
    }
    return any;
}

// The first wire gauge of the value that the gauge table does not hold, as
// written: "#" and what stands right after it ("#40", "#1.5", "#"), or
// "AWG" and a number beyond the table that no symbol names ("AWG40"); ""
// when every gauge is known. After an "=" only, where the value is a
// symbol line.
std::string UnknownGauge(const std::string& value) {
    const std::size_t eq = value.find('=');
    for (std::size_t i = eq == std::string::npos ? 0 : eq + 1; i < value.size(); ++i) {
        const bool hash = value[i] == '#';
        const bool awg = !hash && Lower(value.substr(i, 3)) == "awg" && (i == 0 || !NameChar(value[i - 1])) &&
                         i + 3 < value.size() && std::isdigit(static_cast<unsigned char>(value[i + 3]));
        if (!hash && !awg) continue;
        std::size_t end = 0;
        if (GaugeNumber(value, i + (hash ? 1 : 3), end) >= 0) continue;
        end = i + (hash ? 1 : 3);
        while (end < value.size() && (std::isalnum(static_cast<unsigned char>(value[end])) ||
                                      value[end] == '_' || value[end] == '.'))
            ++end;
        const std::string gauge = value.substr(i, end - i);
        if (awg && SymFind(gauge) > 0) continue;
        return gauge;
    }
    return {};
}

// A shift (slots 0..2, X Y Z) or rotation (slots 3..5) waiting for its GM
// card. tag: 0 nothing pending, -1 armed (no wire since the value came),
// above 0 pending for the wires from that tag on.
struct Slot {
    std::string value = "0";
    int tag = 0;
};

// The unit word of a wire header line: the last of the words found wins.
std::string UnitWord(const std::string& header) {
    std::string unit;
    for (const auto& [word, name] : {std::pair{"FEET", "ft"},
                                     {"INCH", "in"},
                                     {"CENT", "cm"},
                                     {"MILL", "mm"},
                                     {"CM", "cm"},
                                     {"MM", "mm"}})
        if (Has(header, word)) unit = name;
    return unit;
}

// The unit of the file, which its wire header gives: the symbol lines come
// before the header, and their unit marks must be scaled like the wires'.
std::string FileUnit(const std::vector<std::string>& lines) {
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::string line = Upper(lines[i].substr(0, lines[i].find(';')));
        if (Has(line, "=") && !Has(line, "Q=")) continue;
        if (Has(line, "WIRE")) return UnitWord(line);
    }
    return "";
}

// A whole number in digits of any size, as a wire number of a source or
// load line reaches the deck's integer field.
TypedRange WireNumberTyped() { return {"wire", -kLargestTyped, kLargestTyped, false, true, false, true}; }

// The number of a frequency line's first field, a unit glued to it aside.
std::string FreqNumber(const std::string& key) {
    std::string number = Upper(key);
    for (const char* unit : {"MHZ", "GHZ"})
        if (number.size() > 3 && number.ends_with(unit)) number.erase(number.size() - 3);
    return number;
}

class AoConverter {
public:
    // file: the AO file's name, as the messages name it.
    explicit AoConverter(std::string file) : m_file(std::move(file)) {}
    // The deck's lines for the lines of the AO file.
    std::vector<std::string> Convert(const std::vector<std::string>& lines);
    // Why the conversion stopped, naming the value and its line: the first
    // gauge the table does not hold (UnknownGauge), or the first value the
    // deck would not read as the number it stands for. "" when none.
    const std::string& Refusal() const { return m_refusal; }

private:
    void Line(const std::string& raw);
    // Whether every gauge of the value is known; notes the first that is not.
    bool GaugesKnown(const std::string& value);
    // Whether value, field of the current line as converted, stands for a
    // number in range (DeckValueRefusal, with the file's symbols so far);
    // notes the refusal, naming what the field is and the line, when not.
    bool Taken(const std::string& what, const std::string& field, const std::string& value, TypedRange range);
    bool FreqLine(const std::string& key, double scale);
    // The text of the current line as the file writes it (letter case) for
    // its upper-case reading; text itself when the line has it otherwise.
    std::string AsWritten(const std::string& text) const;
    std::string Place() const { return "line " + std::to_string(m_lineNo) + " of " + m_file; }
    void Out(const std::string& card) { m_deck.push_back(card); }
    void TransformLine(const std::string& line);
    void WireLine(const std::string& line);
    int SegmentOf(const std::string& line);
    void SourceLine(const std::string& line);
    void LoadLine(const std::string& line);
    void CloseGeometry();
    void EndModel(const std::string& line);
    void Emit(int slot, int tag);
    void Close(int first, int last);

    int m_lineNo = 0;
    int m_wire = 0;       // tag of the last wire written
    double m_freq = 0;    // MHz; 0 none yet
    int m_wiresLeft = 0;  // wire lines still to come
    int m_srcLeft = -1;   // -1 until the source header
    int m_loadLeft = -1;  // -1 until the load header
    std::string m_unit;   // "", "ft", "in", "cm" or "mm"
    int m_ge = 1;         // GE value: 0 in free space
    bool m_symmetric = false;
    bool m_current = false;    // current sources
    bool m_ended = false;      // the model has ended; the rest are comments
    bool m_geoClosed = false;  // GS and GE are written
    std::vector<std::string> m_deck;
    std::string m_comment;  // of the current line: sep + "' " + text, or empty
    std::array<Slot, 6> m_slots;
    std::string m_raw;  // the current line as the file has it
    std::string m_file;
    std::string m_refusal;
    std::vector<SyAssignment> m_symbols;  // of the symbol lines so far
};

std::string AoConverter::AsWritten(const std::string& text) const {
    const std::size_t at = Upper(m_raw).find(text);
    return at == std::string::npos ? text : m_raw.substr(at, text.size());
}

bool AoConverter::GaugesKnown(const std::string& value) {
    if (!m_refusal.empty()) return false;
    const std::string gauge = UnknownGauge(value);
    if (gauge.empty()) return true;
    m_refusal = "Wire gauge '" + AsWritten(gauge) + "' (" + Place() +
                ") is not in the gauge table: #0 to #20 or AWG0 to AWG20.";
    return false;
}

bool AoConverter::Taken(const std::string& what, const std::string& field, const std::string& value,
                        TypedRange range) {
    if (!m_refusal.empty()) return false;
    range.name = what + ", " + Place();
    m_refusal = DeckValueRefusal(AsWritten(field), value, range, m_symbols);
    return m_refusal.empty();
}

// The design frequency, key in MHz times scale. Its text reaches no
// evaluator: it is one plain number or the line is refused.
bool AoConverter::FreqLine(const std::string& key, double scale) {
    const TypedRange range = AnyTyped("frequency, " + Place());
    double freq = 0;
    if (!TypedTakes(FreqNumber(key), range, freq)) {
        m_refusal = NotTakenText(AsWritten(FreqNumber(key)), range);
        return false;
    }
    m_freq = freq * scale;
    return true;
}

std::vector<std::string> AoConverter::Convert(const std::vector<std::string>& lines) {
    m_unit = FileUnit(lines);
    for (const std::string& raw : lines) {
        Line(raw);
        if (!m_refusal.empty()) return {};
    }
    if (!m_ended) {
        m_comment.clear();
        EndModel("");
    }
    return m_deck;
}

void AoConverter::Line(const std::string& raw) {
    m_raw = raw;
    const std::string key = Upper(GetFld(raw, -1, ""));
    ++m_lineNo;
    std::string line = raw;
    m_comment.clear();
    if (const auto p = line.find(';'); p != std::string::npos) {
        m_comment = Sep() + "' " + line.substr(p + 1);
        line.erase(p);
        line.erase(line.find_last_not_of(' ') + 1);
    }
    if (m_lineNo == 1) return Out("CE " + line);
    if (m_lineNo == 2) {
        m_ge = key == "FREE" ? 0 : 1;
        m_symmetric = Has(Upper(line), "SYM");
        return;
    }
    if (m_ended) return Out("'" + line);
    const auto first = line.find_first_not_of(' ');
    line = first == std::string::npos ? "" : Upper(line.substr(first));
    if (line.empty()) {
        if (!m_comment.empty()) Out("'" + m_comment);
    } else if (m_freq == 0 && Has(line, "MHZ")) {
        FreqLine(key, 1);
    } else if (m_freq == 0 && Has(line, "GHZ")) {
        FreqLine(key, 1000);
    } else if (Has(line, "=") && !Has(line, "Q=")) {
        if (!GaugesKnown(line)) return;
        const std::string written = GetFld(line, 2, "=");
        AoUnit(m_unit, line);
        const SyAssignment symbol{GetFld(line, 1, "="), GetFld(line, 2, "=")};
        if (!Taken("symbol " + AsWritten(symbol.name), written, symbol.text, AnyTyped(""))) return;
        m_symbols.push_back(symbol);
        Out("SY " + line + m_comment);
        AddSym(symbol.name, symbol.text);
    } else if (Has(line, "WIRE") && !m_geoClosed) {
        m_wiresLeft = Int16Of(Val(key));
        m_unit = UnitWord(line);
    } else if (m_wiresLeft > 0) {
        if (Has(line, "SHIFT") || Has(line, "ROTATE"))
            TransformLine(line);
        else
            WireLine(line);
    } else if (Has(line, "SOURCE") && m_srcLeft < 0) {
        CloseGeometry();
        m_srcLeft = Int16Of(Val(key));
        m_current = Has(line, "CURRENT");
    } else if (Has(line, "LOAD") && m_loadLeft < 0) {
        CloseGeometry();
        m_loadLeft = Int16Of(Val(key));
    } else if (m_srcLeft > 0 || m_loadLeft > 0) {
        if (line.rfind("WIRE", 0) != 0) return;
        if (m_srcLeft > 0)
            SourceLine(line);
        else
            LoadLine(line);
    } else if (m_srcLeft == 0 || m_loadLeft == 0) {
        EndModel(line);
    }
}

// One GM card with the slot's value for the wires from |tag| on (none for
// tag 0); the slot's value goes back to "0".
void AoConverter::Emit(int slot, int tag) {
    Slot& s = m_slots[slot];
    if (tag != 0) {
        std::array<std::string, 6> v{"0", "0", "0", "0", "0", "0"};
        // Rotations take fields 4..6 of the card, shifts 7..9.
        v[slot < 3 ? slot + 3 : slot - 3] = s.value;
        std::string card = "GM";
        for (const std::string& f : {std::string("0"), std::string("0"), v[0], v[1], v[2], v[3], v[4], v[5]})
            card += PadChr + f;
        Out(card + PadChr + std::to_string(std::abs(tag)) + m_comment);
    }
    s.value = "0";
}

// Writes the pending cards of slots first..last. A slot still armed has no
// wire after its value: there is nothing for it to move.
void AoConverter::Close(int first, int last) {
    for (int k = first; k <= last; ++k) {
        Emit(k, m_slots[k].tag > 0 ? m_slots[k].tag : 0);
        m_slots[k].tag = 0;
    }
}

void AoConverter::TransformLine(const std::string& line) {
    const bool shift = Has(line, "SHIFT");
    std::string rest = line.size() > 6 ? line.substr(6) : "";
    if (Has(rest, "END")) {
        if (shift) Close(0, 2);
        if (Has(line, "ROTATE")) Close(3, 5);
        return;
    }
    std::replace(rest.begin(), rest.end(), '\t', ',');
    for (int k = 1; k <= 3; ++k) {
        // Whole-line fields: a foot mark is no comment here.
        const std::string item = GetFld(rest, -(100 + k), ",");
        if (item == "*") break;
        const std::string axis = GetFld(item, -101, "");
        std::string value = GetFld(item, -102, "");
        if (value == "*" || axis.size() != 1 || axis[0] < 'X' || axis[0] > 'Z') continue;
        if (!GaugesKnown(value)) return;
        const std::string written = value;
        AoUnit(m_unit, value);
        if (!Taken(std::string(shift ? "shift " : "rotate ") + axis, written, value, AnyTyped(""))) return;
        const int slot = (axis[0] - 'X') + (shift ? 0 : 3);
        Slot& s = m_slots[slot];
        if (s.tag == -1) {
            // A second value before any wire: both apply to the wires to come.
            s.value = "(" + s.value + ")+(" + value + ")";
            continue;
        }
        Emit(slot, s.tag);
        s.tag = -1;
        s.value = value;
    }
}

void AoConverter::WireLine(const std::string& line) {
    // Checked before any field is worked out: an unknown gauge is named
    // once, by the converter, not also as a constant the evaluator lacks.
    for (int k = 1; k <= 8; ++k)
        if (!GaugesKnown(GetFld(line, -(100 + k), ""))) return;
    static const char* const names[] = {"segments", "X1", "Y1", "Z1", "X2", "Y2", "Z2", "diameter"};
    for (int k = 1; k <= 8; ++k) {
        const std::string field = GetFld(line, -(100 + k), "");
        std::string value = field;
        if (k > 1) AoUnit(m_unit, value);
        if (!Taken(names[k - 1], field, value, k == 1 ? WholeTyped("") : AnyTyped(""))) return;
    }
    --m_wiresLeft;
    const int cap = std::min(WirCap, WireTab.capacity());
    if (m_wire < cap) ++m_wire;
    int segments = Nearest(PARSER::Calc(GetFld(line, 101, "")));
    // 1 asks for an automatic count; a negative count is exact.
    const bool automatic = segments == 1;
    std::array<double, 6> c{};
    std::string text;
    for (int k = 2; k <= 8; ++k) {
        std::string field = GetFld(line, 100 + k, "");
        AoUnit(m_unit, field);
        if (automatic && k <= 7) c[k - 2] = PARSER::Calc(field);
        text += Sep() + (k < 8 ? field : "(" + field + ")/2");
    }
    segments = std::abs(segments);
    if (automatic) {
        const double length =
            Vector::Len3(c[0] - c[3], c[1] - c[4], c[2] - c[5]) * (m_unit.empty() ? 1.0 : UnitFactor(m_unit));
        // SEGS per half wavelength, 0 when never set: its bounds apply.
        const int perHalfWave = std::clamp(SegsPerHalfWave, 5, 500);
        if (m_freq > 0) segments = Nearest(length * perHalfWave / (kLightMHz / m_freq));
        segments = 2 * segments + 1;
    }
    if (m_wire >= 1) {
        WireTab.Tag[m_wire] = m_wire;
        WireTab.Segs[m_wire] = segments;
    }
    Out("GW" + Sep() + std::to_string(m_wire) + Sep() + std::to_string(segments) + text + m_comment);
    for (Slot& s : m_slots)
        if (s.tag == -1) s.tag = m_wire;
}

// The segment that a source or load line names on its wire; 1 for a wire
// number the file has not given.
int AoConverter::SegmentOf(const std::string& line) {
    const int w = Int16Of(Val(GetFld(line, 2, "")));
    if (w < 1 || w > m_wire) return 1;
    const std::string position = GetFld(line, -3, "");
    if (position == "END2") return WireTab.Segs[w];
    if (position.rfind("CENT", 0) == 0) return WireTab.Segs[w] / 2 + 1;
    return 1;
}

void AoConverter::SourceLine(const std::string& line) {
    const std::string wire = GetFld(line, 2, "");
    if (!Taken("wire", wire, wire, WireNumberTyped())) return;
    for (const auto& [k, what] : {std::pair{4, "magnitude"}, {5, "phase"}})
        if (const std::string value = GetFld(line, -k, "");
            value != "*" && !Taken(what, value, value, AnyTyped("")))
            return;
    --m_srcLeft;
    const int segment = SegmentOf(line);
    double re = 1, im = 0;
    if (const std::string mag = GetFld(line, -4, ""); mag != "*") {
        const std::string phase = GetFld(line, -5, "");
        ToRect(PARSER::Calc(mag), phase == "*" ? 0.0 : PARSER::Calc(phase), re, im);
    }
    const std::string s = Sep();
    Out("EX" + s + (m_current ? "6" : "0") + s + GetFld(line, 2, "") + s + std::to_string(segment) + s +
        "00" + s + FmtNum(re, 4) + s + FmtNum(im, 4) + m_comment);
}

void AoConverter::LoadLine(const std::string& line) {
    const std::string wire = GetFld(line, 2, "");
    if (!Taken("wire", wire, wire, WireNumberTyped())) return;
    --m_loadLeft;
    const int segment = SegmentOf(line);
    std::string r = "0", l = "0", c = "0";
    for (int k = 4; k <= 8; k += 2) {
        const std::string value = GetFld(line, -k, "");
        if (value == "*") break;
        const std::string unit = GetFld(line, -(k + 1), "").substr(0, 2);
        const char* what = unit == "OH" ? "R" : unit == "UH" ? "L" : unit == "PF" ? "C" : nullptr;
        if (what != nullptr && !Taken(what, value, value, AnyTyped(""))) return;
        if (unit == "OH") r = value;
        if (unit == "UH") l = value + " uh";
        if (unit == "PF") c = value + " pf";
    }
    const std::string s = Sep();
    Out("LD" + s + "1" + s + GetFld(line, 2, "") + s + std::to_string(segment) + s + "0" + s + r + s + l + s +
        c + m_comment);
}

// The end of the geometry: pending moves, the symmetry hint, the unit
// scale and GE. Once, at the first of the source header, the load header
// and the end of the model.
void AoConverter::CloseGeometry() {
    if (m_geoClosed) return;
    m_geoClosed = true;
    // The comment of the line that closes the geometry goes with GE.
    const std::string comment = m_comment;
    m_comment.clear();
    Close(0, 5);
    const std::string s = Sep();
    if (m_symmetric) Out("'GX" + s + std::to_string(m_wire) + s + "010" + s + "' Add when needed.");
    if (!m_unit.empty()) Out("GS" + s + "0" + s + "0" + s + m_unit);
    Out("GE" + s + std::to_string(m_ge) + comment);
    m_comment = comment;
}

void AoConverter::EndModel(const std::string& line) {
    m_ended = true;
    CloseGeometry();
    const std::string s = Sep();
    if (m_ge == 0)
        Out("GN" + s + "-1");
    else
        Out("GN" + s + "0" + s + "0" + s + "0" + s + "0" + s + "13" + s + ".005");
    if (m_freq > 0) Out("FR" + s + "0" + s + "1" + s + "0" + s + "0" + s + FmtDbl(m_freq));
    Out("EN");
    Out("'" + Lower(line));
}

}  // namespace

void AoUnit(const std::string& unit, std::string& value) {
    if (const auto p = value.find('"'); p != std::string::npos) value = value.substr(0, p) + "in";
    if (const auto p = value.find('\'');
        p != std::string::npos && p > 0 && std::isdigit(static_cast<unsigned char>(value[p - 1])))
        value = value.substr(0, p) + "ft";
    const bool gauge = GaugeDiameters(value);
    if (unit.empty()) return;
    if (gauge || Has(value, "#") || EndsInUnit(value)) value += "/" + unit;
}

double CvtAO(int ask) {
    if (Lower(ModelExt) != ".ant") return -1;
    const std::string deck = ModelDir + ModelName + ".nec";
    if (FilExist(deck)) {
        if (ask == 0) {
            MsgOut("Existing " + ModelName + ".nec used, " + ModelName + ModelExt + " not converted again.");
            ModelExt = ".nec";
            return -1;
        }
        if (AskYesNo("", "AO file already converted, use existing ?", platform::MbExclamation)) {
            ModelExt = ".nec";
            return -1;
        }
    }
    WirCnt = 0;
    SymCnt = SymPre;
    PARSER::ParseMsgCnt = 0;
    std::vector<std::string> lines;
    const std::string ant = ModelDir + ModelName + ModelExt;
    if (!TextFileOrSay(ant) || !LoadLines(ant, 1, lines)) return 0;
    // The deck is kept in memory until its name is settled, and then written
    // through the safe write: no other file beside the user's is touched.
    AoConverter converter(ModelName + ModelExt);
    const std::vector<std::string> cards = converter.Convert(lines);
    WirCnt = 0;
    if (!converter.Refusal().empty()) {
        // A radius the tables do not give, or a value such as "1e" or "nan"
        // that the deck would read as another number or as 0, would reach
        // the engine: nothing is written until the file is mended.
        MsgOut(converter.Refusal() + "\nNothing converted; mend the file and open it again.");
        return 0;
    }
    // Without a wire (no "<n> wires" line with its wire lines) the file
    // holds no model: a deck of comments would open as an empty one.
    if (std::none_of(cards.begin(), cards.end(), [](const std::string& c) { return c.starts_with("GW"); })) {
        MsgOut(ant + "\n\nholds no antenna model: no wires; it is not converted.", platform::MbExclamation,
               "");
        return 0;
    }
    ModelExt = ".nec";
    std::string folder = ModelDir, name = ModelName, ext = ModelExt;
    if (ask != 0 && FilExist(deck) && !SaveDlg(folder, name, ext)) return 0;
    if (!ConvertedDeckMayBeWritten(folder + name + ext)) return 0;
    // A failed write has said so, naming the deck; the old deck stays.
    if (!SaveDeck(folder + name + ext, cards)) return 0;
    ModelDir = folder;
    ModelName = name;
    ModelExt = ext;
    return -1;
}
