// The grid editor's deck reader and writer: every field travels as the text
// the user wrote; only the lengths of a few panel boxes and columns are
// converted between metres and the display units.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "editors/deck/grd/GrdDeck.h"
#include "model/Parser.h"
#include "model/Tables.h"
#include "platform/core/FileNumbers.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/Units.h"

namespace {

constexpr double kLight = 299.8;
constexpr int kMaxFields = 12;

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Field k of a TAB-joined field list; a missing field gives "*", with the
// field reader's message when it is required.
std::string Field(const std::string& fields, int k, bool required) {
    const std::vector<std::string> items = SplitExact(fields, '\t');
    if (!fields.empty() && k <= static_cast<int>(items.size())) return items[k - 1];
    return GetFld(fields, required ? k : -k, "\t");
}

// Field k when present, else empty.
std::string Optional(const std::string& fields, int k) {
    const std::string f = Field(fields, k, false);
    return f == "*" ? std::string() : f;
}

// Fields from the k-th on.
std::string FieldsFrom(const std::string& fields, int k) {
    const std::vector<std::string> items = SplitExact(fields, '\t');
    std::string out;
    for (int i = k - 1; i < static_cast<int>(items.size()); ++i) out += (i > k - 1 ? "\t" : "") + items[i];
    return out;
}

bool IsZero(const std::string& text) { return IsNum(text) && Val(text) == 0; }

// The integer value of a field, held to a range that any int holds.
int IntVal(const std::string& text) { return static_cast<int>(std::clamp(Val(text), -1e6, 1e6)); }

// Fields of a card joined by TAB: an empty field is "0" up to the last of
// the first `needed` fields and up to the last filled one; empty fields
// after both are left out, so the loader finds every field it needs and a
// value written as 0 stays 0. The comment follows as TAB, "'" and its text.
std::string JoinFields(const std::vector<std::string>& fields, std::size_t needed,
                       const std::string& comment) {
    std::size_t count = std::min(needed, fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!Trim(fields[i]).empty()) count = std::max(count, i + 1);
    std::string s;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string f = Trim(fields[i]);
        s += (i ? "\t" : "") + (f.empty() ? std::string("0") : f);
    }
    if (!comment.empty()) s += (s.empty() ? "'" : "\t'") + comment;
    return s;
}

// A card line: its name, TAB and the fields (JoinFields).
std::string CardLine(const std::string& card, const std::vector<std::string>& fields, std::size_t needed,
                     const std::string& comment = "") {
    const std::string rest = JoinFields(fields, needed, comment);
    return rest.empty() ? card : card + "\t" + rest;
}

// The value of a material name (exact match), else the text itself.
std::string MaterialValue(const std::string& text, const std::vector<std::string>& names,
                          const std::vector<std::string>& values) {
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i)
        if (names[i] == text) return values[i];
    return text;
}

// The name of the last entry whose value reads as the same number, else "":
// a name stands for its value exactly, so showing it changes nothing.
std::string MaterialName(const std::string& text, const std::vector<std::string>& names,
                         const std::vector<std::string>& values) {
    if (!IsNum(text) || Trim(text).empty()) return {};
    const double v = Val(text);
    std::string found;
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i)
        if (IsNum(values[i]) && Val(values[i]) == v) found = names[i];
    return found;
}

std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find("\r\n", start);
        lines.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return lines;
        start = at + 2;
    }
}

// The word a line end's conductance and susceptance show: "Short" for a
// conductance of 1e99 or more, "Open" for neither, else "".
std::string EndWord(const std::string& g, const std::string& b) {
    if (IsNum(g) && !Trim(g).empty() && Val(g) >= 1e99) return "Short";
    return IsZero(g) && IsZero(b) ? "Open" : "";
}

bool IsKeptCard(const std::string& card) {
    return card == "NE" || card == "NH" || card == "XQ" || card == "PT" || card == "PQ";
}

// The cards that start a computation: the first of them ends the deck's
// first run.
bool EndsRun(const std::string& card) { return card == "XQ" || card == "RP" || card == "NE" || card == "NH"; }

// The single cards after GE that the writer puts where they were read.
bool IsPlacedCard(const std::string& card) {
    return card == "GN" || card == "GD" || card == "EK" || card == "KH" || card == "CP" || card == "FR" ||
           card == "WG" || card == "RP";
}

// The single cards the panels hold, whose comments are kept.
// The rows of one grid that the user deleted, for the rows typed again as
// they were: a row that stands for no line read and holds the card of a
// deleted row, typed back between the rows read that stood around that
// row, is that row again. It takes the row's identity back, so that it is
// written where the row stood, as a row cut and pasted back is.
class TypedAgain {
public:
    TypedAgain(GrdGrid& grid, const std::map<long long, int>& readAt,
               const std::vector<std::string>& readLines)
        : m_grid(grid) {
        const int rows = grid.Rows() - 1;
        m_at.assign(static_cast<std::size_t>(std::max(rows, 1)), -1);
        m_below.assign(m_at.size() + 1, std::numeric_limits<int>::max());
        std::set<long long> shown;
        for (int r = 1; r < rows; ++r) {
            const long long id = grid.IdOf(r);
            shown.insert(id);
            const auto it = readAt.find(id);
            if (it != readAt.end()) m_at[static_cast<std::size_t>(r)] = it->second;
        }
        for (int r = rows - 1; r >= 1; --r) {
            const int at = m_at[static_cast<std::size_t>(r)];
            m_below[static_cast<std::size_t>(r)] = at >= 0 ? at : m_below[static_cast<std::size_t>(r) + 1];
        }
        for (const auto& [id, at] : readAt)
            if (!shown.count(id) && at >= 0 && static_cast<std::size_t>(at) < readLines.size())
                m_deleted[CardShown(readLines[static_cast<std::size_t>(at)])].insert({at, id});
    }

    // The line read that row r, written as line, stands for again (its
    // identity taken back); -1 for none. The rows are asked in order.
    int Claim(int r, const std::string& line) {
        const auto row = static_cast<std::size_t>(r);
        if (row >= m_at.size()) return -1;
        for (std::size_t k = m_above + 1; k < row; ++k)
            if (m_at[k] >= 0) m_aboveAt = m_at[k];
        m_above = std::max(m_above, row - 1);
        if (m_at[row] >= 0) return m_at[row];
        const auto it = m_deleted.find(CardShown(line));
        if (it == m_deleted.end()) return -1;
        const auto found = it->second.upper_bound({m_aboveAt, std::numeric_limits<long long>::max()});
        if (found == it->second.end() || found->first >= m_below[row + 1]) return -1;
        const auto [at, id] = *found;
        it->second.erase(found);
        m_grid.SetId(r, id);
        m_at[row] = at;
        return at;
    }

private:
    GrdGrid& m_grid;
    std::vector<int> m_at;     // per row the line read it stands for, -1 none
    std::vector<int> m_below;  // per row the first line read at or below it
    std::size_t m_above = 0;   // the rows above the last asked are looked at
    int m_aboveAt = -1;        // the last line read above it
    std::map<std::string, std::set<std::pair<int, long long>>> m_deleted;  // by card: (line read, id)
};

bool IsPanelCard(const std::string& card) {
    static const char* const cards[] = {"GS", "GE", "GN", "GD", "EK", "KH", "CP", "FR", "GF", "WG", "RP"};
    return std::find(std::begin(cards), std::end(cards), card) != std::end(cards);
}

}  // namespace

std::string GrdDeck::DataGet(std::string& line, std::string& card, std::string& comment) {
    const bool tabLine = line.size() > 2 && line[2] == '\t';
    std::string rest;
    if (!line.empty() && line[0] == '\'') {
        card = "CM";
        rest = line.substr(1);
    } else {
        card = Upper(line.substr(0, std::min<std::size_t>(2, line.size())));
        rest = line.size() > 2 ? line.substr(2) : "";
        const unsigned char first = rest.empty() ? '0' : static_cast<unsigned char>(rest[0]);
        if (first < '0' && first != '-') rest.erase(0, 1);
    }
    comment.clear();
    // Comment cards keep their whole text; every other card ends at "'".
    if (card != "CM" && card != "CE") {
        if (const std::size_t at = rest.find('\''); at != std::string::npos) {
            comment = Trim(rest.substr(at + 1));
            rest.erase(at);
        }
    }
    line = rest;
    if (card == "CM" || card == "CE" || card == "SY") return rest;
    std::vector<std::string> fields;
    if (tabLine) {
        // The editor's own lines: fields end at TAB only, so a cell such as
        // "h / 2" stays one field. Otherwise they read as the engine reads
        // them: plain numbers with blanks between them are still those
        // numbers, and an empty field between two TABs is none (the engine
        // reads a run of TABs as one separator), so the later fields keep
        // the places the engine gives them.
        for (const std::string& item : SplitExact(rest, '\t'))
            for (const std::string& field : NumbersApart(Trim(item)))
                if (static_cast<int>(fields.size()) < kMaxFields) fields.push_back(field);
    } else {
        for (int k = 1; k <= kMaxFields; ++k) {
            const std::string f = GetFld(rest, -k, "");
            if (f == "*") break;
            fields.push_back(f);
        }
    }
    std::string joined;
    for (std::size_t i = 0; i < fields.size(); ++i) joined += (i ? "\t" : "") + fields[i];
    return joined;
}

bool GrdDeck::DataReadFile(const std::string& path) {
    std::vector<std::string> lines;
    const bool opened = LoadLines(path, 1, lines);
    if (!opened && FilExist(path)) return false;
    DataRead(lines, opened);
    return true;
}

void GrdDeck::DataRead(const std::vector<std::string>& lines, bool opened) {
    // A deck without EK has no extended kernel: only a new deck keeps the
    // box's default.
    if (opened) Pan.ChkEK = false;
    // The cards read name their segments as the deck's wires are: they
    // follow from the wires read on.
    m_follow = false;
    bool end = false, anyComment = false, runDone = false;
    std::string pending;  // the SP or SM card an SC card completes
    std::string ge;       // the GE card's flag as written
    std::vector<ScaleCard> scales;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        const std::string& original = lines[at];
        int grid = -1;
        std::string keep;  // the new row's fields that no column holds
        std::string line = end ? "CM " + original : original;
        std::string card, comment;
        std::string f = DataGet(line, card, comment);
        // After the first run every card up to EN stays as written.
        if (!end && !card.empty() && card != "EN" && (runDone || card == "NX")) {
            runDone = true;
            Tail.push_back(original);
            m_tailAt.push_back(static_cast<int>(at));
            continue;
        }
        // The coupling panel holds the first CP card; nec2c takes the
        // segments of every one, so the others stay as read.
        if (card == "CP" && Pan.ChkCP) {
            KeptCards.push_back(original);
            m_keptAt.push_back(static_cast<int>(at));
            continue;
        }
        if (IsPanelCard(card) && card != "GS" && !comment.empty()) Pan.CardComment[card] = comment;
        if (card == "CM") {
            if (anyComment) Pan.TxtCM += "\r\n";
            Pan.TxtCM += line;
            anyComment = true;
        } else if (card == "CE") {
            Pan.TxtCE = line;
        } else if (card == "SY") {
            grid = 0;
            f = line;
        } else if (card == "GW" || card == "GH" || card == "GA" || card == "GR" || card == "GX" ||
                   card == "GM") {
            grid = 1;
            f = card + "\t" + f;
        } else if (card == "GC") {
            CheckTaper(true);
            const int r = Grd[1].Rows() - 2;
            // The writer leaves trailing zero fields out, so missing ones are 0.
            const std::string ratio = Optional(f, 3), first = Optional(f, 4), last = Optional(f, 5);
            // Tapering belongs to the wire read last; after any other card
            // the columns hold that card's own fields.
            if (r >= 1 && CardNum(1, r) == "GW") {
                PutCel(1, r, 10, first);
                PutCel(1, r, 11, last);
                PutCel(1, r, 12, ratio);
                // The writer puts a tapered wire's comment on its GC line.
                if (!comment.empty()) PutCel(1, r, Grd[1].Cols - 1, comment);
            } else {
                Dropped.push_back(CardShown(original));
            }
        } else if (card == "SP") {
            grid = 1;
            card = "SP" + Field(f, 2, true);
            f = card + "\t" + FieldsFrom(f, 3);
            // An arbitrary patch (shape 0) takes no further corners.
            pending = card == "SP0" ? "" : card;
        } else if (card == "SM") {
            grid = 1;
            f = "SM\t" + f;
            pending = card;
        } else if (card == "SC") {
            grid = 1;
            const int r = Grd[1].Rows() - 2;
            if (pending.empty() || r < 1) {
                keep = Optional(f, 1) + "\t" + Optional(f, 2);
                f = "SC\t" + FieldsFrom(f, 3);
                card = "SC";
            } else {
                const int shift = pending == "SM" ? 7 : 5;
                for (int k = 3; k <= 8; ++k) {
                    const std::string v = Optional(f, k);
                    if (!v.empty() && k + shift < Grd[1].Cols - 1) PutCel(1, r, k + shift, v);
                }
                Grd[1].KeepOf(r) = Optional(f, 1) + "\t" + Optional(f, 2);
                pending.clear();
                grid = -1;
            }
        } else if (card == "GS") {
            scales.push_back({Grd[1].Rows() - 2, original, Field(f, 3, true), comment});
        } else if (card == "GE") {
            ge = Optional(f, 1);
        } else if (card == "EX" || card == "LD") {
            if (card == "EX")
                Pan.ChkEX = true;
            else
                Pan.ChkLD = true;
            grid = card == "EX" ? 2 : 3;
            f = card + f;
            card = f.substr(0, 3);
        } else if (card == "TL" || card == "NT") {
            Pan.ChkTL = true;
            grid = 4;
            f = card + "\t" + f;
        } else if (card == "FR") {
            const std::string step = Optional(f, 1);
            Pan.FrStep = step.empty() ? "0" : step;
            const std::string n = Field(f, 2, true);
            Pan.TxtFr[0] = Field(f, 5, true);
            if (Val(n) > 1 || !IsNum(n)) {
                Pan.TxtFr[1] = n;
                Pan.TxtFr[2] = Field(f, 6, true);
                CheckSweep(true);
            } else {
                // The count and step of a single frequency stay as written.
                CheckSweep(false);
                Pan.FrCount = {n, "0"};
                Pan.FrSize = {Optional(f, 6), "0"};
            }
        } else if (card == "GN" || card == "GD") {
            ReadGround(card, f, original);
        } else if (card == "GF" || card == "WG") {
            const int which = card == "GF" ? 0 : 1;
            CheckGeoFile(which, true);
            Pan.TxtGF = Field(f, which == 0 ? 2 : 1, true);
        } else if (card == "EK") {
            Pan.ChkEK = true;
        } else if (card == "KH") {
            Pan.ChkKH = true;
            // The engine reads the range from the card's first real field
            // (field 5); a card of one field (as this editor wrote it
            // before, which the engine refuses) has it in field 1, and a
            // card of none is a range of 0.
            const std::string range = Optional(f, 5).empty() ? Optional(f, 1) : Optional(f, 5);
            Pan.TxtKH = range.empty() ? "0" : range;
        } else if (card == "CP") {
            Pan.ChkCP = true;
            for (int k = 1; k <= 4; ++k) Pan.TxtCP[k - 1] = Field(f, k, true);
        } else if (card == "RP") {
            for (int k = 1; k <= 10; ++k) Pan.TxtRP[k] = Trim(Optional(f, k));
            // The card ends the first run, so it must be written back even
            // without fields (the writer leaves out an RP of no mode): an
            // empty mode is the engine's mode 0.
            if (Pan.TxtRP[1].empty()) Pan.TxtRP[1] = "0";
        } else if (card == "EN") {
            end = true;
        } else if (IsKeptCard(card)) {
            KeptCards.push_back(original);
            m_keptAt.push_back(static_cast<int>(at));
        } else if (!card.empty()) {
            Dropped.push_back(CardShown(original));
        }
        if (EndsRun(card)) runDone = true;
        if (IsPlacedCard(card) || card == "GS" || card == "GE" || card == "GF")
            m_cardAt[card] = static_cast<int>(at);
        if (grid < 0) continue;
        const int r = AddRow(grid);
        if (grid >= 0) m_readAt[static_cast<std::size_t>(grid)][Grd[grid].IdOf(r)] = static_cast<int>(at);
        Grd[grid].KeepOf(r) = keep;
        PutRow(grid, r, std::to_string(r) + "\t" + f);
        PutCel(grid, r, Grd[grid].Cols - 1, comment);
        if (grid > 0) PutCel(grid, r, 1, CardStr(grid, r));
        if (grid > 0 && GetCel(grid, r, 1).empty()) {
            Dropped.push_back(CardShown(original));
            m_unknownRows.insert({grid, Grd[grid].IdOf(r)});
        }
        CompleteRow(grid, r, card);
        if (r == 1) {
            CurGrid = grid;
            CurRow = 1;
            UpdHeading();
        }
    }
    PlaceScales(scales);
    Finish(ge);
    m_readLines = lines;
    m_cpFollowed = Pan.TxtCP;
}

// nec2c scales everything read so far at each GS card, so a deck may scale
// parts of its structure apart. The last GS card, when no geometry row
// follows it, scales the whole structure: the scale panel holds it. Every
// other GS card stays as read after the row it follows, so that it scales
// the same rows (a unit switch converts the rows with the panel's factor
// alone, which keeps that true).
void GrdDeck::PlaceScales(const std::vector<ScaleCard>& scales) {
    const int rows = Grd[1].Rows() - 2;
    for (std::size_t i = 0; i < scales.size(); ++i) {
        const ScaleCard& s = scales[i];
        // A factor missing or unreadable is no value the panel could hold:
        // the card stays as read.
        const bool value = s.factor != "*" && PARSER::Readable(Trim(s.factor));
        // A factor of 1, which the panel does not write, stays as read
        // after another card of the same place: left out, it would make
        // that card the last one when the deck saved is read again.
        const bool unwritten = i > 0 && scales[i - 1].row == s.row && ScaleOf(s.factor) == 1.0;
        if (i + 1 < scales.size() || s.row != rows || !value || unwritten) {
            Grd[1].AfterOf(s.row).push_back(s.line);
            continue;
        }
        Pan.TxtGS = s.factor;
        if (!s.comment.empty()) Pan.CardComment["GS"] = s.comment;
    }
}

void GrdDeck::CompleteRow(int grid, int row, const std::string& card) {
    if (grid == 4 && card == "TL") {
        // The ends as written stay beside the words that show them.
        Grd[grid].KeepOf(row) = GetRow(grid, row, 8);
        for (int c : {8, 10}) {
            const std::string word = EndWord(GetCel(grid, row, c), GetCel(grid, row, c + 1));
            if (!word.empty()) {
                PutCel(grid, row, c, word);
                PutCel(grid, row, c + 1, "");
            }
        }
    } else if (grid == 3 && (card == "LD5" || card == "LD7")) {
        const std::string name = card == "LD5" ? MaterialName(GetCel(grid, row, 5), CondNames, CondValues)
                                               : MaterialName(GetCel(grid, row, 5), DielNames, DielValues);
        if (!name.empty()) PutCel(grid, row, 5, name);
    } else if (grid == 1 && card == "GX") {
        std::string code = GetCel(grid, row, 3);
        if (!code.empty() && code.size() < 3) code.insert(0, 3 - code.size(), '0');
        if (code.size() >= 3) {
            PutCel(grid, row, 3, code.substr(0, 1));
            PutCel(grid, row, 4, code.substr(1, 1));
            PutCel(grid, row, 5, code.substr(code.size() - 1));
        }
    } else if (grid == 2 && (card == "EX0" || card == "EX5" || card == "EX6")) {
        // The fields from the third number on move to the columns from 9 on,
        // where the writer takes them; 7 and 8 show magnitude and phase.
        PutCel(grid, row, 10, GetCel(grid, row, 8));
        PutCel(grid, row, 9, GetCel(grid, row, 7));
        const std::string re = GetCel(grid, row, 5), im = GetCel(grid, row, 6);
        std::string magText, angText;
        if (IsNum(re) && IsNum(im)) {
            double mag = 0, ang = 0;
            ToPolar(Val(re), Val(im), mag, ang);
            magText = FmtNum(mag, 5);
            angText = FmtNum(ang, 5);
        }
        PutCel(grid, row, 7, magText);
        PutCel(grid, row, 8, angText);
    }
}

// The preset whose values read as the same numbers, else the entry for
// typed values: a deck's ground is shown by a preset's name only when the
// preset stands for it exactly.
void GrdDeck::MatchPreset(int box, const std::string& diel, const std::string& cond) {
    const int count = PresetCount();
    if (count < 2) return;
    const double d = Val(diel), s = Val(cond);
    int found = count - 1;
    for (int k = 0; k < count - 1; ++k) {
        if (IsNum(diel) && IsNum(cond) && Val(GndDiel[k]) == d && Val(GndCond[k]) == s) {
            found = k;
            break;
        }
    }
    ChoosePreset(box, found);
}

void GrdDeck::ReadGround(const std::string& card, const std::string& f, std::string_view line) {
    int p = card == "GN" ? 0 : 1, h = 0;
    if (p == 0) {
        const int t = IntVal(Field(f, 1, true));
        if (t <= 3) ChooseGround(std::max(0, t + 1));
        if (t > 3 || t < -1) Dropped.push_back(CardShown(line));
        if (t == 1 || t == -1) return;
    }
    // The preset is chosen first; the boxes then hold the deck's own texts.
    auto values = [&] {
        const std::string diel = Field(f, h + 5, true), cond = Field(f, h + 6, true);
        MatchPreset(p, diel, cond);
        Pan.TxtDiel[p] = diel;
        Pan.TxtCond[p] = cond;
    };
    if (p == 1) {
        CheckSecondGround(true);
        values();
        // A missing distance or depth stays empty: a "*" would be written
        // into the deck.
        Pan.TxtGD[0] = Optional(f, 7);
        Pan.TxtGD[1] = Optional(f, 8);
        const std::string b = Optional(f, 1);
        if (b == "1") Pan.OptGD = 2;
        if (b == "2") Pan.OptGD = 3;
        Pan.GdKind = {b, GdKindValue()};
        return;
    }
    values();
    Pan.txtScr[0] = Field(f, 2, true);
    if (Pan.txtScr[0] != "0") {
        CheckScreen(true);
        Pan.txtScr[1] = Optional(f, 7);
        Pan.txtScr[2] = Optional(f, 8);
    } else if (!Optional(f, 7).empty()) {
        // A second medium on the GN card itself.
        p = 1;
        h = 2;
        CheckSecondGround(true);
        values();
        Pan.TxtGD[0] = Optional(f, 9);
        Pan.TxtGD[1] = Optional(f, 10);
    }
}

void GrdDeck::Finish(const std::string& ge) {
    Pan.ChkGE = IntVal(ge) >= 1;
    Pan.Ge = {ge, GeValue()};
    Freq = m_boxFreq = IsNum(Pan.TxtFr[0]) ? Val(Pan.TxtFr[0]) : kLight;
    GsScale = ScaleOf(Pan.TxtGS);
    int option = 4;
    if (GsScale == 1.0)
        option = 0;
    else if (GsScale == 0.3048)
        option = 2;
    else if (GsScale == 0.0254)
        option = 3;
    else if (Freq > 0 && GsScale / 1000 > std::abs(kLight / Freq - GsScale))
        option = 1;
    ShowScale(option);
    ShowRowsInPanelUnit();
    if (LengthUnit != 0) {
        if (CvtScale(2, 0, 0, 0, 0) == -1) CvtScale(2, 0, LengthUnit, 0, 0);
        CvtScale(4, 0, LengthUnit, 0, 0);
    }
    // The deck's metres shown in the length unit, the radial wire's radius
    // in the radius unit.
    ConvertPanels(1.0, LengthScale(LengthUnit), 1.0, RadiusScale(RadiusUnit));
    ShownLenUnit = LengthUnit;
    ShownRadUnit = RadiusUnit;
    LastRow.fill(0);
    LastCol.fill(0);
    CurGrid = 1;
    CurRow = 1;
    SaveAsFlag = 0;
    DeckDirty = 0;
    m_follow = true;
    m_gone.clear();
    m_wires = Wires(m_wiresKnown);
}

std::string GrdDeck::GeValue() const { return Pan.CmbGN == 0 ? "0" : Pan.ChkGE ? "1" : "-1"; }

std::string GrdDeck::GdKindValue() const { return Pan.OptGD == 3 ? "2" : "1"; }

std::vector<std::string> GrdDeck::RowFields(int grid, int row, int first, int last) const {
    std::vector<std::string> fields;
    for (int c = first; c <= last && c < Grd[grid].Cols - 1; ++c) fields.push_back(CellOut(grid, row, c));
    return fields;
}

std::string GrdDeck::DataPut(int grid, int row, int first, int last, bool withComment) const {
    return JoinFields(RowFields(grid, row, first, last),
                      static_cast<std::size_t>(Needed(grid, row, first, last)),
                      withComment ? GetCel(grid, row, Grd[grid].Cols - 1) : "");
}

bool GrdDeck::DataWrite(const DeckLineWriter& writeLine) {
    LeftOut();
    m_written = {{}, {}, UnwrittenRows()};
    KeepRowScales();
    m_places.clear();
    // The lines are formed first, so that the symbol rows can go where they
    // stood (PlaceSymbols). A line stands for the line read at at, or (-1)
    // for none: a row the user added, or (byUser false) a line the editor
    // adds.
    auto put = [&](const std::string& line, int at = -1, std::vector<int> typed = {}, bool byUser = false,
                   std::function<void(int)> place = {}) {
        m_written.lines.push_back({line, at, std::move(typed), byUser && at < 0});
        m_places.push_back(std::move(place));
    };
    // Where a grid row stood as read, and how it learns where it stands.
    auto readAt = [&](int grid, int r) {
        const auto& at = m_readAt[static_cast<std::size_t>(grid)];
        const auto it = at.find(Grd[grid].IdOf(r));
        return it == at.end() ? -1 : it->second;
    };
    // A row of no line read: the line read of the deleted row it was typed
    // back as, if any.
    std::vector<TypedAgain> again;
    for (int g = 0; g <= 4; ++g)
        again.emplace_back(Grd[g], m_readAt[static_cast<std::size_t>(g)], m_readLines);
    auto placedAt = [&](int grid, int r, const std::string& line) {
        return again[static_cast<std::size_t>(grid)].Claim(r, line);
    };
    auto rowPlace = [this](int grid, long long id) {
        return [this, grid, id](int at) { m_readAt[static_cast<std::size_t>(grid)][id] = at; };
    };
    const auto cardAt = [this](const std::string& card) {
        const auto it = m_cardAt.find(card);
        return it == m_cardAt.end() ? -1 : it->second;
    };
    const auto cardPlace = [this](const std::string& card) {
        return [this, card](int at) { m_cardAt[card] = at; };
    };
    auto comment = [&](int grid, int row) { return GetCel(grid, row, Grd[grid].Cols - 1); };
    auto note = [&](const std::string& card) {
        const auto it = Pan.CardComment.find(card);
        return it == Pan.CardComment.end() ? std::string() : it->second;
    };
    // A card of a grid row: fixed fields in front, then the row's columns.
    auto row = [&](const std::string& card, std::vector<std::string> front, int grid, int r, int first,
                   int last, bool withComment = true) {
        const std::size_t needed = front.size() + static_cast<std::size_t>(Needed(grid, r, first, last));
        for (const std::string& f : RowFields(grid, r, first, last)) front.push_back(f);
        return CardLine(card, front, needed, withComment ? comment(grid, r) : "");
    };
    // The fields of a row that no column holds, as read, else the defaults.
    auto kept = [&](int grid, int r, std::vector<std::string> defaults) {
        const std::vector<std::string> read = SplitExact(Grd[grid].KeepOf(r), '\t');
        for (std::size_t i = 0; i < defaults.size() && i < read.size(); ++i)
            if (!read[i].empty()) defaults[i] = read[i];
        return defaults;
    };
    const double lenScale = LengthScale(ShownLenUnit), radScale = RadiusScale(ShownRadUnit);

    for (const std::string& line : SplitCrLf(Pan.TxtCM)) put("CM " + line);
    put(Pan.TxtCE.empty() ? "CE" : "CE " + Pan.TxtCE);
    std::vector<Placed> symbols;
    for (int r = 1; r <= Grd[0].Rows() - 2; ++r) {
        // A row whose cells give no text defines nothing: an empty SY card
        // would not read back as a row.
        const std::string symbol = GetCel(0, r, 1).empty() ? std::string() : DataPut(0, r, 1, 13, true);
        if (symbol.find_first_not_of(" \t") == std::string::npos) continue;
        const int at = placedAt(0, r, "SY " + symbol);
        const long long id = Grd[0].IdOf(r);
        symbols.push_back({at, 0, {"SY " + symbol}, TypedFields(0, id, at, "SY " + symbol), rowPlace(0, id)});
    }
    const std::size_t symbolsAt = m_written.lines.size();
    if (Pan.ChkGF[0])
        put(CardLine("GF", {"0", Pan.TxtGF}, 2, note("GF")), cardAt("GF"), {}, true, cardPlace("GF"));

    const auto putLine = put;
    std::string shape;  // of the last SP row, for SC rows of their own
    for (const std::string& line : Grd[1].AfterOf(0)) put(line);
    for (int r = 1; r <= Grd[1].Rows() - 2; ++r) {
        const std::string card = CardNum(1, r);
        // A geometry row's first line stands for the row's card as read.
        bool first = true;
        const auto put = [&](const std::string& line) {
            if (!first) return putLine(line);
            first = false;
            putLine(line, readAt(1, r), {}, true, rowPlace(1, Grd[1].IdOf(r)));
        };
        if (card == "GW") {
            // Zero or empty tapering columns (what the writer leaves of a GC
            // card of zeros) mean a plain wire.
            const bool taper = Pan.ChkGC && !(IsZero(GetCel(1, r, 11)) && IsZero(GetCel(1, r, 12)));
            if (!taper) {
                put(row("GW", {}, 1, r, 2, 10));
            } else {
                put(CardLine("GW", RowFields(1, r, 2, 9), 8));
                put(CardLine("GC", {"0", "0", CellOut(1, r, 12), CellOut(1, r, 10), CellOut(1, r, 11)}, 5,
                             comment(1, r)));
            }
        } else if (card == "GH" || (card == "GM" && !RowGone(1, Grd[1].IdOf(r)))) {
            put(row(card, {}, 1, r, 2, 10));
        } else if (card == "GA") {
            put(row("GA", {}, 1, r, 2, 7));
        } else if (card == "GR") {
            put(row("GR", {}, 1, r, 2, 3));
        } else if (card == "GX") {
            // No planes read: written as the three digits a read gives back.
            const std::string planes = GetCel(1, r, 3) + GetCel(1, r, 4) + GetCel(1, r, 5);
            put(CardLine("GX", {GetCel(1, r, 2), planes.empty() ? "000" : planes}, 2));
        } else if (card.size() == 3 && card.compare(0, 2, "SP") == 0) {
            shape = card.substr(2);
            put(row("SP", {"0", shape}, 1, r, 2, 7));
            if (shape != "0") put(row("SC", kept(1, r, {"0", "-1"}), 1, r, 8, 13));
        } else if (card == "SM") {
            put(row("SM", {}, 1, r, 2, 9));
            put(row("SC", kept(1, r, {"0", "0"}), 1, r, 10, 12));
        } else if (card == "SC") {
            put(row("SC", kept(1, r, {"0", shape}), 1, r, 2, 7));
        }
        for (const std::string& line : Grd[1].AfterOf(r)) putLine(line);
    }
    if (ScaleOf(Pan.TxtGS) != 1.0)
        put(CardLine("GS", {"0", "0", Pan.TxtGS}, 3, note("GS")), cardAt("GS"), {}, true, cardPlace("GS"));
    put(CardLine("GE", {Pan.Ge.Out(GeValue())}, 1, note("GE")), cardAt("GE"), {}, true, cardPlace("GE"));

    // The cards after GE, each where it stood as read.
    std::vector<Placed> blocks;
    auto placeRow = [&](int grid, int r, const std::string& line) {
        const int at = placedAt(grid, r, line);
        const long long id = Grd[grid].IdOf(r);
        blocks.push_back({at, grid, {line}, TypedFields(grid, id, at, line), rowPlace(grid, id)});
    };
    auto placeCard = [&](const std::string& card, const std::string& line) {
        const int at = cardAt(card);
        // A panel changes by the user's hand only, but for the coupling
        // panel's segments, which follow the wires.
        const bool typed = at >= 0 && (card != "CP" || Pan.TxtCP != m_cpFollowed);
        blocks.push_back(
            {at,
             -1,
             {line},
             typed ? ChangedFields(m_readLines[static_cast<std::size_t>(at)], line) : std::vector<int>{},
             cardPlace(card)});
    };
    for (int r = 1; r <= Grd[3].Rows() - 2; ++r) {
        const std::string card = CardNum(3, r);
        // A row of no known type is not written (an empty line in its place
        // would vanish at the next read, so the deck would not come back),
        // nor one whose segment went with its wire.
        if (card.size() != 3 || RowGone(3, Grd[3].IdOf(r))) continue;
        const int last = card == "LD5" ? 5 : card == "LD7" ? 6 : 13;
        std::vector<std::string> fields{card.substr(2)};
        for (const std::string& f : RowFields(3, r, 2, last)) fields.push_back(f);
        if (card == "LD5" && fields.size() > 4) fields[4] = MaterialValue(fields[4], CondNames, CondValues);
        if (card == "LD7" && fields.size() > 4) fields[4] = MaterialValue(fields[4], DielNames, DielValues);
        placeRow(3, r,
                 CardLine("LD", fields, 1 + static_cast<std::size_t>(Needed(3, r, 2, last)), comment(3, r)));
    }

    const int t = Pan.CmbGN - 1;
    const bool valued = t == 0 || t == 2 || t == 3;
    std::vector<std::string> gn{std::to_string(t)};
    if (valued) {
        // Without radials the fields after the ground values would describe
        // a second medium, so a screen of no radials writes none.
        const bool screen = Pan.ChkScr && !IsZero(Pan.txtScr[0]);
        for (const std::string& f : {screen ? Pan.txtScr[0] : std::string("0"), std::string("0"),
                                     std::string("0"), Pan.TxtDiel[0], Pan.TxtCond[0]})
            gn.push_back(f);
        if (screen) {
            gn.push_back(ExactLength(Pan.txtScr[1], Pan.ScrSource[1], lenScale, 1.0));
            gn.push_back(ExactLength(Pan.txtScr[2], Pan.ScrSource[2], radScale, 1.0));
        }
    }
    placeCard("GN", CardLine("GN", gn, valued ? 6 : 1, note("GN")));
    if (valued && Pan.ChkGD)
        placeCard("GD", CardLine("GD",
                                 {Pan.GdKind.Out(GdKindValue()), "0", "0", "0", Pan.TxtDiel[1],
                                  Pan.TxtCond[1], ExactLength(Pan.TxtGD[0], Pan.GdSource[0], lenScale, 1.0),
                                  ExactLength(Pan.TxtGD[1], Pan.GdSource[1], lenScale, 1.0)},
                                 6, note("GD")));
    if (Pan.ChkEK) placeCard("EK", CardLine("EK", {}, 0, note("EK")));
    if (Pan.ChkKH) placeCard("KH", CardLine("KH", {"0", "0", "0", "0", Pan.TxtKH}, 5, note("KH")));
    if (Pan.ChkCP && !RowGone(5, 0))
        placeCard("CP",
                  CardLine("CP", {Pan.TxtCP[0], Pan.TxtCP[1], Pan.TxtCP[2], Pan.TxtCP[3]}, 4, note("CP")));

    for (int r = 1; r <= Grd[2].Rows() - 2; ++r) {
        const std::string card = CardNum(2, r);
        const std::string digit = card.size() == 3 ? card.substr(2) : "";
        if (RowGone(2, Grd[2].IdOf(r))) continue;
        if (card == "EX0" || card == "EX5" || card == "EX6") {
            // The magnitude and phase columns only show the real and imaginary parts.
            std::vector<std::string> fields{digit};
            for (const std::string& f : RowFields(2, r, 2, 6)) fields.push_back(f);
            for (const std::string& f : RowFields(2, r, 9, 13)) fields.push_back(f);
            placeRow(2, r,
                     CardLine("EX", fields, 1 + static_cast<std::size_t>(Needed(2, r, 2, 6)), comment(2, r)));
        } else if (card == "EX1" || card == "EX2" || card == "EX3" || card == "EX4") {
            placeRow(2, r, row("EX", {digit}, 2, r, 2, 13));
        }
    }

    for (int r = 1; r <= Grd[4].Rows() - 2; ++r) {
        const std::string card = CardNum(4, r);
        if (RowGone(4, Grd[4].IdOf(r))) continue;
        if (card == "TL") {
            std::vector<std::string> fields = RowFields(4, r, 2, 11);
            const std::vector<std::string> read = SplitExact(Grd[4].KeepOf(r), '\t');
            // An end shown as "Open" or "Short" is written as read while the
            // read values show the same word.
            for (std::size_t e = 6; e + 1 < fields.size(); e += 2) {
                const std::string& word = fields[e];
                if (word != "Open" && word != "Short") continue;
                const std::size_t at = e - 6;
                if (at + 1 < read.size() && EndWord(read[at], read[at + 1]) == word) {
                    fields[e] = read[at];
                    fields[e + 1] = read[at + 1];
                } else {
                    fields[e] = fields[e + 1] = word == "Open" ? "0" : "1e+99";
                }
            }
            placeRow(4, r,
                     CardLine("TL", fields, static_cast<std::size_t>(Needed(4, r, 2, 11)), comment(4, r)));
        } else if (card == "NT") {
            placeRow(4, r, row("NT", {}, 4, r, 2, 13));
        }
    }

    const std::string n = Pan.ChkFr ? Pan.TxtFr[1] : Pan.FrCount.Out("0");
    const std::string step = Pan.ChkFr ? Pan.TxtFr[2] : Pan.FrSize.Out("0");
    placeCard("FR", CardLine("FR", {Pan.FrStep, n, "0", "0", Pan.TxtFr[0], step}, 5, note("FR")));
    if (Pan.ChkGF[1]) placeCard("WG", CardLine("WG", {Pan.TxtGF}, 1, note("WG")));
    for (std::size_t i = 0; i < KeptCards.size(); ++i)
        if (!RowGone(6, static_cast<long long>(i)))
            blocks.push_back(
                {i < m_keptAt.size() ? m_keptAt[i] : -1, -1, {KeptCards[i]}, {}, [this, i](int at) {
                     if (i < m_keptAt.size()) m_keptAt[i] = at;
                 }});
    if (!Trim(Pan.TxtRP[1]).empty())
        placeCard("RP", CardLine("RP", std::vector<std::string>(Pan.TxtRP.begin() + 1, Pan.TxtRP.end()), 7,
                                 note("RP")));
    for (const Placed* b : InReadOrder(blocks))
        for (std::size_t i = 0; i < b->lines.size(); ++i)
            put(b->lines[i], i == 0 ? b->at : -1, i == 0 ? b->typed : std::vector<int>{}, true,
                i == 0 ? b->place : nullptr);
    for (std::size_t i = 0; i < Tail.size(); ++i)
        if (!RowGone(7, static_cast<long long>(i)))
            put(Tail[i], i < m_tailAt.size() ? m_tailAt[i] : -1, {}, false, [this, i](int at) {
                if (i < m_tailAt.size()) m_tailAt[i] = at;
            });
    put("EN");
    PlaceSymbols(symbols, symbolsAt);
    m_written.deleted = DeletedRows();
    // A panel card read and not written now: the user took it from the
    // panel, unless the coupling card's segment went with its wire.
    std::set<int> written;
    for (const WrittenLine& w : m_written.lines) written.insert(w.read);
    for (const auto& [card, at] : m_cardAt)
        if (!written.count(at) && !(card == "CP" && RowGone(5, 0))) m_written.deleted.push_back(at);
    m_rowScales.clear();
    bool ok = true;
    for (const WrittenLine& line : m_written.lines) ok = writeLine(line.text) && ok;
    return ok;
}

std::vector<int> GrdDeck::TypedFields(int grid, long long id, int at, const std::string& line) const {
    const auto& rows = m_edited[static_cast<std::size_t>(grid)];
    const auto it = rows.find(id);
    if (at < 0 || static_cast<std::size_t>(at) >= m_readLines.size() || it == rows.end()) return {};
    // The tag and segment columns of sources, loads and lines.
    const int lastPlace = grid == 2 ? 3 : grid == 3 ? 4 : grid == 4 ? 5 : 0;
    const bool place = std::any_of(it->second.begin(), it->second.end(),
                                   [lastPlace](int col) { return col >= 2 && col <= lastPlace; });
    std::vector<int> typed = ChangedFields(m_readLines[static_cast<std::size_t>(at)], line);
    const std::vector<int> places = PlaceFields(line);
    if (!place)
        typed.erase(
            std::remove_if(typed.begin(), typed.end(),
                           [&](int f) { return std::find(places.begin(), places.end(), f) != places.end(); }),
            typed.end());
    return typed;
}

std::vector<std::string> GrdDeck::UnwrittenRows() {
    static const char* const pages[] = {"Symbols page", "Geometry page", "Source/Load page, Source(s)",
                                        "Source/Load page, Load(s)", "Source/Load page, Trans-lines"};
    std::vector<std::string> rows;
    for (int g = 1; g <= 4; ++g)
        for (int r = 1; r <= Grd[g].Rows() - 2; ++r) {
            // A row read stands for its line, which the check judges; one of
            // a card the grids cannot hold is named by LeftOut.
            const long long id = Grd[g].IdOf(r);
            if (IsCard(CardNum(g, r)) || m_readAt[static_cast<std::size_t>(g)].count(id) ||
                m_unknownRows.count({g, id}))
                continue;
            std::string values =
                JoinFields(RowFields(g, r, 2, Grd[g].Cols - 2), 0, GetCel(g, r, Grd[g].Cols - 1));
            if (values.empty()) continue;
            std::replace(values.begin(), values.end(), '\t', ' ');
            rows.push_back(std::string(pages[g]) + ", row " + std::to_string(r) +
                           " (no Type chosen, not written): " + values);
        }
    return rows;
}

std::vector<int> GrdDeck::DeletedRows() {
    std::vector<int> deleted;
    for (int g = 0; g <= 4; ++g) {
        std::set<long long> rows;
        for (int r = 1; r <= Grd[g].Rows() - 2; ++r) rows.insert(Grd[g].IdOf(r));
        for (const auto& [id, at] : m_readAt[static_cast<std::size_t>(g)])
            if (!rows.count(id)) deleted.push_back(at);
    }
    return deleted;
}

void GrdDeck::PlaceSymbols(const std::vector<Placed>& symbols, std::size_t from) {
    int key = -1;
    for (const Placed& s : symbols) {
        key = std::max(key, s.at);
        std::size_t at = from;
        if (key >= 0) {
            // Before EN when no line was read after it.
            at = m_written.lines.size() - 1;
            for (std::size_t i = from; i + 1 < m_written.lines.size(); ++i)
                if (m_written.lines[i].read > key) {
                    at = i;
                    break;
                }
        }
        const auto offset = static_cast<std::ptrdiff_t>(at);
        m_written.lines.insert(m_written.lines.begin() + offset, {s.lines.front(), s.at, s.typed, s.at < 0});
        m_places.insert(m_places.begin() + offset, s.place);
        from = at + 1;
    }
}

std::vector<const GrdDeck::Placed*> GrdDeck::InReadOrder(const std::vector<Placed>& blocks) {
    std::vector<std::pair<int, std::size_t>> order;  // key, block
    std::map<int, int> lastOfGrid;
    int previous = -1;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        int key = blocks[i].at >= 0 ? blocks[i].at : previous;
        if (blocks[i].grid >= 0) {
            // A grid's rows stay in the grid's order.
            const auto last = lastOfGrid.find(blocks[i].grid);
            if (last != lastOfGrid.end()) key = std::max(key, last->second);
            lastOfGrid[blocks[i].grid] = key;
        }
        order.emplace_back(key, i);
        previous = key;
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const Placed*> placed;
    for (const auto& [key, i] : order) placed.push_back(&blocks[i]);
    return placed;
}

void GrdDeck::Rebase() {
    m_readLines.clear();
    for (const WrittenLine& w : m_written.lines) m_readLines.push_back(w.text);
    // Rows and cards not written stand for no line of the deck now.
    for (auto& rows : m_readAt) rows.clear();
    m_cardAt.clear();
    for (std::size_t i = 0; i < m_places.size(); ++i)
        if (m_places[i]) m_places[i](static_cast<int>(i));
    m_cpFollowed = Pan.TxtCP;
    for (auto& edited : m_edited) edited.clear();
}

std::vector<std::string> GrdDeck::Moved(bool leaveAsked) {
    DataWrite([](const std::string&) { return true; });
    // A card the question about cards left out names, and the save leaves
    // out, is asked about there; a card of the kind it writes is judged.
    const std::vector<std::string> left = leaveAsked ? LeftOut() : std::vector<std::string>{};
    std::set<int> written;
    for (const WrittenLine& w : m_written.lines) written.insert(w.read);
    std::vector<std::string> moved;
    for (const MovedLine& line : MovedLines(m_readLines, m_written)) {
        const std::string shown = CardShown(line.text);
        // A card the editor cannot hold is named by its name and type.
        const auto asked = [&shown](const std::string& name) {
            return shown == name || shown.rfind(name + " ", 0) == 0;
        };
        if (line.read < 0 || written.count(line.read) || std::none_of(left.begin(), left.end(), asked))
            moved.push_back(line.text);
    }
    return moved;
}

bool GrdDeck::DataWrite(const std::string& file) {
    // Saved only once the whole deck is on the disk.
    if (!WriteDeckFile(file, [this](const DeckLineWriter& writeLine) { return DataWrite(writeLine); }))
        return false;
    SaveAsFlag = 0;
    DeckDirty = 0;
    return true;
}
