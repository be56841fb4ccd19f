/*
 * Turns the model tables into deck text, one line at a time, through a callback the caller
 * supplies. WritNecLines wraps that callback in a Writer, sends the comments and CE, and leaves
 * the rest to Cards, which keeps the card order. For a file, WriteDeckFile first gathers the lines
 * in memory, has them checked and only then prints them. In symbol mode the card helpers share the
 * symbol table through SyTstAdd, so Cards sets SymCnt back to SymPre before the first wire.
 */
#include "model/WritNec.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>

#include "model/CardFields.h"
#include "model/DeckCheck.h"
#include "model/SegRef.h"
#include "model/Symbols.h"
#include "model/Tables.h"
#include "platform/core/FileNumbers.h"
#include "shell/lib/Cards.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"

namespace {

constexpr int kDeckFile = 8;

std::string Sep() { return DeckSep(); }

// A LengthUnit outside 0 to 3 is named as metres.
std::string UnitText() {
    static const std::array<const char*, 4> texts{"mtr", "WL", "ft", "in"};
    return LengthUnit >= 0 && LengthUnit <= 3 ? texts[LengthUnit] : texts[0];
}

// The kind letter of a symbol name or template: its first character from
// (0-based) position start on that is not a digit; "" when there is none.
std::string KindLetter(const std::string& text, std::size_t start) {
    for (std::size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return text.substr(i, 1);
    return "";
}

bool IsAxis(const std::string& kind) { return kind == "x" || kind == "y" || kind == "z"; }

// Unless DistinctXyz is set, one symbol may serve several axes, so equal x and y values share a
// name.
bool SameKind(const std::string& a, const std::string& b) {
    return a == b || (DistinctXyz == 0 && IsAxis(a) && IsAxis(b));
}

// Writes lines and remembers whether every one went through.
class Writer {
public:
    explicit Writer(const DeckLineWriter& out) : m_out(out) {}
    // A failure is only recorded here: later lines still go to the callback unless the caller
    // stops. Callers may therefore ignore the result, since Complete() reports it at the end.
    bool Line(const std::string& line) {
        const bool ok = m_out(line);
        if (!ok) m_complete = false;
        return ok;
    }
    bool Complete() const { return m_complete; }

private:
    // Held by reference, so the callback must outlive the Writer; a temporary passed to the
    // constructor would leave this dangling.
    const DeckLineWriter& m_out;
    bool m_complete = true;
};

void CommentCards(Writer& w, const std::string& text) {
    for (const std::string& line : CommentLines(text)) w.Line(line);
}

// One wire row; false when its line failed. A symbol-mode wire gets its SY
// line first, with the values not seen before.
bool WireCard(Writer& w, int d, bool symbols) {
    const auto& t = WireTab;
    if (!symbols)
        return w.Line(Card2I("GW", t.Tag[d], t.Segs[d], FromMtr(t.X1[d]), FromMtr(t.Y1[d]), FromMtr(t.Z1[d]),
                             FromMtr(t.X2[d]), FromMtr(t.Y2[d]), FromMtr(t.Z2[d]), FromMtr(t.Rad[d]), Sep()));
    // The order is that of the GW fields, and all lengths, the radius included, go through FromMtr
    // because the GS card scales them back together.
    const std::array<std::pair<const char*, double>, 8> values{{{"w#seg", double(t.Segs[d])},
                                                                {"w#x1", FromMtr(t.X1[d])},
                                                                {"w#y1", FromMtr(t.Y1[d])},
                                                                {"w#z1", FromMtr(t.Z1[d])},
                                                                {"w#x2", FromMtr(t.X2[d])},
                                                                {"w#y2", FromMtr(t.Y2[d])},
                                                                {"w#z2", FromMtr(t.Z2[d])},
                                                                {"w#rad", FromMtr(t.Rad[d])}}};
    // The tag stays a plain number, while the symbol names are numbered by the table row d, which
    // can differ from it.
    std::string assignments, card = "GW" + Sep() + std::to_string(t.Tag[d]);
    for (const auto& [templ, value] : values) {
        std::string name;
        // For row 1 running from x = -5 to x = 5, the first end adds w1x1=5 and puts -w1x1 on the
        // card; the second end finds the same value text and reuses w1x1.
        SyTstAdd(d, templ, value, name, assignments);
        card += Sep() + name;
    }
    // The SY line has to precede the card that uses its names. Its result is not tested, but a
    // failure still makes Complete() false.
    if (!assignments.empty()) w.Line("SY " + assignments);
    return w.Line(card);
}

// The symbol templates of V1..V3 by load type ("" none).
std::array<const char*, 3> LoadTemplates(int type) {
    switch (type) {
        case 0:
        case 1:
        case 2:
        case 3:
            return {"R#", "L#", "C#"};
        case 4:
            return {"R#", "X#", ""};
        case 5:
            return {"G#", "", ""};
        case 6:
            return {"Q#", "L#", "C#"};
        case 7:
            return {"Die#", "Rad#", ""};
        default:
            return {"", "", ""};
    }
}

bool LoadCard(Writer& w, int i, bool symbols) {
    const auto& t = LoadTab;
    // Negative tags and segment numbers are written as 0.
    const int tag = MaxI(t.Tag[i], 0), s1 = MaxI(t.Seg1[i], 0), s2 = MaxI(t.Seg2[i], 0);
    if (!symbols)
        return w.Line(Card4I("LD", t.Type[i], tag, s1, s2, t.V1[i], t.V2[i], t.V3[i], 0, 0, 0, Sep()));
    const auto templates = LoadTemplates(t.Type[i]);
    const std::array<double, 3> values{t.V1[i], t.V2[i], t.V3[i]};
    std::string assignments, card = "LD";
    for (const int n : {t.Type[i], tag, s1, s2}) card += Sep() + std::to_string(n);
    for (std::size_t k = 0; k < 3; ++k) {
        std::string name;
        // Without a template the name stays empty, but its separator is still added, so the field
        // count is the same for every load type. A type 5 load thus carries V1 only.
        if (*templates[k]) SyTstAdd(i, templates[k], values[k], name, assignments);
        card += Sep() + name;
    }
    if (!assignments.empty()) w.Line("SY " + assignments);
    return w.Line(card);
}

void GroundCards(Writer& w) {
    for (const std::string& line : GroundCardLines()) w.Line(line);
}

void FrequencyCard(Writer& w, bool symbols) {
    if (!symbols) {
        w.Line(Card4I("FR", 0, 1, 0, 0, Freq, 0, 0, 0, 0, 0, Sep()));
        return;
    }
    std::string name, assignments;
    SyTstAdd(0, "Freq", Freq, name, assignments);
    if (!assignments.empty()) w.Line("SY " + assignments);
    w.Line("FR" + Sep() + "0" + Sep() + "1" + Sep() + "0" + Sep() + "0" + Sep() + "Freq");
}

bool Dangling(int tag) { return TagGone(tag); }

// Everything from the wires on; false when a wire, line, load or source
// card failed, which ends the deck there.
bool Cards(Writer& w, bool commentGiven) {
    const bool symbols = WriteSymbols != 0;
    // The wavelength factor refers to the symbol freq, which the deck must
    // define before the GS card reads it.
    const bool freqSymbol = LengthUnit == 1 && (commentGiven || symbols);
    if (freqSymbol) w.Line("SY freq=" + FmtNum(Freq, 6) + PadChr + "' Design frequency.");
    // SyTstAdd searches from SymPre + 1 to SymCnt. If older symbols stayed in that range, a value
    // could reuse a name for which this deck writes no SY line.
    SymCnt = SymPre;
    bool touchesGround = false;
    for (int d = 1; d <= WirCnt; ++d) {
        // The port wires the deck loader adds for current sources and
        // matching networks are made anew at every load.
        if (WireTab.Tag[d] >= kFirstReservedTag) continue;
        if (!WireCard(w, d, symbols)) return false;
        // An end below the ground plane counts as touching too, as the test has no lower limit.
        if (WireTab.Z1[d] < Tol || WireTab.Z2[d] < Tol) touchesGround = true;
        // Both sides are in metres: a radius of 0.01 sets the flag for a wire shorter than 0.08.
        if (WireTab.Rad[d] * 8 > WirLen(d)) EkFlag = -1;
    }
    // Unit 0 is metres, which needs no scaling and gets no GS card.
    if (LengthUnit > 0) {
        // The wavelength's factor keeps all its digits: rounded, every save
        // and reload would shift the structure a little further.
        const std::string factor = freqSymbol        ? "299.8/freq"
                                   : LengthUnit == 1 ? FmtDbl(ToMtr(1.0))
                                                     : FmtNum(ToMtr(1.0), 6);
        w.Line("GS" + Sep() + "0" + Sep() + "0" + Sep() + factor + PadChr + PadChr + "' All in " +
               UnitText() + ".");
    }
    // The flag needs both a wire end at the ground and a ground to meet; with a negative GndType
    // it stays 0.
    GeFlag = touchesGround && GndType >= 0 ? 1 : 0;
    w.Line("GE" + Sep() + std::to_string(GeFlag));
    if (std::abs(EngineNo) != 3 && EkFlag != 0) w.Line("EK");
    for (int i = 1; i <= TlCnt; ++i) {
        const auto& t = TlTab;
        if (Dangling(t.Tag1[i]) || Dangling(t.Tag2[i])) continue;
        // The line's length goes out as stored, without FromMtr, unlike the wire coordinates; a
        // negative one becomes 0.
        if (!w.Line(Card4I("TL", t.Tag1[i], t.Seg1[i], t.Tag2[i], t.Seg2[i], t.Z0[i], MaxD(t.Len[i], 0),
                           t.Shunt[i][1], 0, t.Shunt[i][2], 0, Sep())))
            return false;
    }
    for (int i = 1; i <= LdCnt; ++i)
        if (!Dangling(LoadTab.Tag[i]) && !LoadCard(w, i, symbols)) return false;
    for (int i = 1; i <= SrcCnt; ++i) {
        const auto& t = SrcTab;
        if (Dangling(t.Tag[i])) continue;
        if (!w.Line(Card4I("EX", t.Type[i], t.Tag[i], t.Seg[i], 0, t.VRe[i], t.VIm[i], 0, 0, 0, 0, Sep())))
            return false;
    }
    GroundCards(w);
    FrequencyCard(w, symbols);
    if (!PatLine.empty()) w.Line(PatLine);
    // Failures of the scale, ground, frequency or pattern lines don't show in this result; the
    // caller has to ask Complete() as well.
    return true;
}

}  // namespace

std::vector<std::string> CommentLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The bound includes text.size(), so text ending in a line break gets one last empty pass,
    // which adds nothing. "a", a blank line and "b" give "CM a" and "CM b".
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lines.push_back("CM " + text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return lines;
}

std::string DeckSep() { return FieldSep.empty() ? std::string("\t") : FieldSep; }

// Tag 0 or below names no particular wire and so never counts as gone.
bool TagGone(int tag) { return tag > 0 && TagRow(tag) == 0; }

std::vector<std::string> GroundCardLines() {
    const std::string sep = DeckSep();
    std::vector<std::string> lines;
    // Only type 0 carries the radial wire data, and type 1 needs no constants. Any other value
    // outside 0 to 3 is written as type -1.
    switch (GndType) {
        case 1:
            lines.push_back("GN" + sep + "1");
            break;
        case 0:
            lines.push_back(Card4I("GN", 0, NRadl, 0, 0, Epsr, Sig, RadLen, RadRad, 0, 0, sep));
            break;
        case 2:
        case 3:
            lines.push_back(Card4I("GN", GndType, 0, 0, 0, Epsr, Sig, 0, 0, 0, 0, sep));
            break;
        default:
            lines.push_back("GN" + sep + "-1");
    }
    // PatKind is one above the number on the card, so 1 writes GD 0, and 0 means no second medium.
    if (GndType == 2 && PatKind > 0)
        lines.push_back(Card4I("GD", PatKind - 1, 0, 0, 0, Epsr2, Sig2, Clt, Cht, 0, 0, sep));
    return lines;
}

bool WritNecLines(const DeckLineWriter& writeLine, const std::string& comment,
                  const std::string& boxComment) {
    Writer w(writeLine);
    CommentCards(w, comment.empty() ? boxComment : comment);
    w.Line("CE");
    // Cards must run before Complete() is asked, or failures among its lines would be missed.
    return Cards(w, !comment.empty()) && w.Complete();
}

bool WriteDeckFile(const std::string& file, const std::function<bool(const DeckLineWriter&)>& write) {
    if (OpenF(kDeckFile, file, 2) == 0) return false;
    // The deck is made whole first: a line the engine would read otherwise
    // than it stands keeps the old file, and the message names the line.
    std::vector<std::string> lines;
    // Gathering a line cannot fail, so a false result here comes from write itself.
    const bool complete = write([&lines](const std::string& line) {
        lines.push_back(line);
        return true;
    });
    if (!complete || DeckRefused(file, lines)) {
        platform::DiscardFile(kDeckFile);
        return false;
    }
    bool printed = true;
    // PrintLine stands before the && so that each line is still attempted after an earlier one has
    // failed.
    for (const std::string& line : lines) printed = platform::PrintLine(kDeckFile, line) && printed;
    // CloseF keeps the old file after a failed line and says why.
    return CloseF(kDeckFile) && printed;
}

// Once the file is open, the lines are generated before the check, so SymCnt, GeFlag and EkFlag
// may change even when the deck is then refused.
bool WritNec(const std::string& file, const std::string& comment, const std::string& boxComment) {
    return WriteDeckFile(
        file, [&](const DeckLineWriter& writeLine) { return WritNecLines(writeLine, comment, boxComment); });
}

std::vector<std::string> DroppedCards(const std::vector<std::string>& deck) {
    // GA, GH, GM and the like count as kept although the writer emits only GW: their wires are in
    // the table by then.
    static const std::set<std::string> kept{"CM", "CE", "SY", "GW", "GA", "GH", "GM", "GR", "GX", "GC",
                                            "GS", "GE", "EK", "EX", "LD", "TL", "GN", "GD", "FR"};
    std::vector<std::string> dropped;
    const auto drop = [&dropped](const std::string& name) {
        if (std::find(dropped.begin(), dropped.end(), name) == dropped.end()) dropped.push_back(name);
    };
    bool pattern = false, frequency = false;
    // Starting at -1 means a GD card that comes before any GN card is reported.
    int ground = -1;  // the type of the last GN card
    for (const std::string& line : deck) {
        const std::size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line.size() < at + 2 ||
            !std::isalpha(static_cast<unsigned char>(line[at])))
            continue;
        std::string name = line.substr(at, 2);
        for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        if (name == "EN") break;
        if (name == "RP" || name == "NE" || name == "NH") {
            // The three requests share one flag: with RP followed by NE, RP passes and NE is
            // reported.
            if (pattern) drop(name);
            pattern = true;
        } else if (name == "FR") {
            // One frequency is written: a sweep or a further run is lost.
            if (frequency || CardInt(line.substr(at), 3) > 1) drop(name);
            frequency = true;
        } else if (name == "GN") {
            // Field 1 is the card name, so the ground type is field 2. A later GN overrides this
            // for the GD cards after it.
            ground = CardInt(line.substr(at), 2);
        } else if (name == "GD") {
            // A second medium is written for a real ground only.
            if (ground != 2) drop(name);
        } else if (name == "NT") {
            // The ports of current sources are made anew at every load.
            const int tag = CardInt(line.substr(at), 2);
            // Tags 9900 to 9998 pass; 9999 and those below 9900 are reported.
            if (tag < kFirstReservedTag || tag >= kSourceWireTag) drop(name);
        } else if (!kept.count(name)) {
            drop(name);
        }
    }
    return dropped;
}

std::string CommentBoxText(const std::vector<std::string>& comments) {
    std::string text;
    for (const auto& entry : comments)
        if (entry.compare(0, 2, "*.") != 0) text += entry + "\r\n";
    if (text.size() > 2) text.resize(text.size() - 2);
    return text;
}

int SyTstAdd(int index, const std::string& templ, double value, std::string& name, std::string& assignments) {
    // p: the 1-based place of "#", 0 without one.
    const std::size_t hash = templ.find('#');
    const std::size_t p = hash == std::string::npos ? 0 : hash + 1;
    const std::string head = p > 1 ? templ.substr(0, p - 1) : "";
    // For "w#x1", p is 2, the head "w" and the kind "x". For "R#" nothing follows the "#", so the
    // kind is empty.
    const std::string kind = p == 0 ? templ.substr(0, 1) : (p < templ.size() ? templ.substr(p, 1) : "");
    // The sign is left out of the text, which lets 5 and -5 share a symbol; the minus is put back
    // at the end.
    const std::string text = FmtNum(std::abs(value), 8);
    name.clear();
    for (int s = SymPre + 1; s <= SymCnt && name.empty(); ++s) {
        const std::string& candidate = SymTab.Name[s];
        if (FmtNum(std::abs(SymTab.Val[s]), 8) != text) continue;
        if (!head.empty() &&
            (candidate.size() <= head.size() || candidate.compare(0, head.size(), head) != 0))
            continue;
        // Starting at p skips the head and the first index digit, and KindLetter passes over the
        // others, so w12x1 gives "x". Rad1 gives "d" and is not taken for an "R#" symbol, whose
        // kind is empty.
        if (SameKind(KindLetter(candidate, p), kind)) name = candidate;
    }
    if (name.empty()) {
        const std::string fresh = p <= 1 ? templ : head + std::to_string(index) + templ.substr(p);
        if (AddSym(fresh, text)) {
            // Only new symbols are listed; a reused one already has its assignment from earlier in
            // this write.
            assignments += (assignments.empty() ? "" : ", ") + fresh + "=" + text;
            name = fresh;
        } else {
            name = text;
        }
    }
    if (value < 0) name = "-" + name;
    return -1;
}
