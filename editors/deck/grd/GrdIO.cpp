// The grid editor's deck reader and writer: every field travels as the text
// the user wrote; only the lengths of a few panel boxes and columns are
// converted between metres and the display units.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "editors/deck/grd/GrdDeck.h"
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

// Cells as card fields: an empty cell is "0"; with the comment, trailing
// fields of value 0 are written empty (their TABs stay) and the comment
// follows as TAB, "'" and its text.
std::string PutFields(const std::vector<std::string>& cells, const std::string& comment, bool withComment) {
    std::vector<std::string> out;
    std::size_t significant = 0;
    for (const std::string& cell : cells) {
        out.push_back(cell.empty() ? "0" : cell);
        if (!IsNum(out.back()) || Val(out.back()) != 0) significant = out.size();
    }
    if (withComment)
        for (std::size_t i = significant; i < out.size(); ++i) out[i].clear();
    std::string s;
    for (std::size_t i = 0; i < out.size(); ++i) s += (i ? "\t" : "") + out[i];
    if (withComment && !comment.empty()) s += "\t'" + comment;
    return Trim(s);
}

// The value of a material name (exact match), else the text itself.
std::string MaterialValue(const std::string& text, const std::vector<std::string>& names,
                          const std::vector<std::string>& values) {
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i)
        if (names[i] == text) return values[i];
    return text;
}

// The last entry within 2 % of the value, else "".
std::string MaterialName(const std::string& text, const std::vector<std::string>& names,
                         const std::vector<std::string>& values) {
    const double v = Val(text);
    std::string found;
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
        const double x = Val(values[i]);
        if (std::abs(x - v) < x / 50) found = names[i];
    }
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

bool IsKeptCard(const std::string& card) {
    return card == "NE" || card == "NH" || card == "XQ" || card == "PT" || card == "PQ";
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
    // A comment card keeps its whole text; every other card ends at "'".
    if (card != "CM") {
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
        // "h / 2" stays one field and empty fields keep their places.
        for (const std::string& item : SplitExact(rest, '\t')) {
            if (static_cast<int>(fields.size()) == kMaxFields) break;
            fields.push_back(Trim(item));
        }
        while (!fields.empty() && fields.back().empty()) fields.pop_back();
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

void GrdDeck::DataReadFile(const std::string& path) {
    std::vector<std::string> lines;
    const bool opened = LoadLines(path, 1, lines);
    DataRead(lines, opened);
}

void GrdDeck::DataRead(const std::vector<std::string>& lines, bool opened) {
    // A deck without EK has no extended kernel: only a new deck keeps the
    // box's default.
    if (opened) Pan.ChkEK = false;
    bool end = false, anyComment = false;
    std::string pending;  // the SP or SM card an SC card completes
    int ge = 0;
    for (const std::string& original : lines) {
        int grid = -1;
        std::string line = end ? "CM " + original : original;
        std::string card, comment;
        std::string f = DataGet(line, card, comment);
        if (card == "CM") {
            if (anyComment) Pan.TxtCM += "\r\n";
            Pan.TxtCM += line;
            anyComment = true;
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
            // The writer leaves trailing zero fields empty, so missing ones are 0.
            const std::string ratio = Optional(f, 3), first = Optional(f, 4), last = Optional(f, 5);
            // Tapering belongs to the wire read last; after any other card
            // the columns hold that card's own fields.
            if (r >= 1 && CardNum(1, r) == "GW") {
                PutCel(1, r, 10, first);
                PutCel(1, r, 11, last);
                PutCel(1, r, 12, ratio);
                // The writer puts a tapered wire's comment on its GC line.
                if (!comment.empty()) PutCel(1, r, Grd[1].Cols - 1, comment);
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
                f = "SC\t" + FieldsFrom(f, 3);
                card = "SC";
            } else {
                const int shift = pending == "SM" ? 7 : 5;
                for (int k = 3; k <= 8; ++k) {
                    const std::string v = Optional(f, k);
                    if (!v.empty() && k + shift < Grd[1].Cols - 1) PutCel(1, r, k + shift, v);
                }
                pending.clear();
                grid = -1;
            }
        } else if (card == "GS") {
            Pan.TxtGS = Field(f, 3, true);
        } else if (card == "GE") {
            ge = IntVal(Optional(f, 1));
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
            }
        } else if (card == "GN" || card == "GD") {
            ReadGround(card, f);
        } else if (card == "GF" || card == "WG") {
            const int which = card == "GF" ? 0 : 1;
            CheckGeoFile(which, true);
            Pan.TxtGF = Field(f, which == 0 ? 2 : 1, true);
        } else if (card == "EK") {
            Pan.ChkEK = true;
        } else if (card == "KH") {
            Pan.ChkKH = true;
            Pan.TxtKH = Field(f, 1, true);
        } else if (card == "CP") {
            Pan.ChkCP = true;
            for (int k = 1; k <= 4; ++k) Pan.TxtCP[k - 1] = Field(f, k, true);
        } else if (card == "RP") {
            for (int k = 1; k <= 10; ++k) Pan.TxtRP[k] = Trim(Optional(f, k));
        } else if (card == "EN") {
            end = true;
        } else if (IsKeptCard(card)) {
            KeptCards.push_back(original);
        }
        if (grid < 0) continue;
        const int r = AddRow(grid);
        PutRow(grid, r, std::to_string(r) + "\t" + f);
        PutCel(grid, r, Grd[grid].Cols - 1, comment);
        if (grid > 0) PutCel(grid, r, 1, CardStr(grid, r));
        CompleteRow(grid, r, card);
        if (r == 1) {
            CurGrid = grid;
            CurRow = 1;
            UpdHeading();
        }
    }
    Finish(ge);
}

void GrdDeck::CompleteRow(int grid, int row, const std::string& card) {
    if (grid == 4 && card == "TL") {
        for (int c : {8, 10}) {
            const std::string g = GetCel(grid, row, c), b = GetCel(grid, row, c + 1);
            const bool isShort = IsNum(g) && !g.empty() && Val(g) >= 1e99;
            // An open end has neither conductance nor susceptance.
            const bool isOpen = IsZero(g) && IsZero(b);
            if (isShort || isOpen) {
                PutCel(grid, row, c, isShort ? "Short" : "Open");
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

void GrdDeck::MatchPreset(int box, const std::string& diel, const std::string& cond) {
    const int count = PresetCount();
    if (count < 2) return;
    const double d = Val(diel), s = Val(cond);
    int found = count - 1;
    for (int k = 0; k < count - 1; ++k) {
        const double pd = Val(GndDiel[k]), ps = Val(GndCond[k]);
        if (std::abs(pd - d) < pd / 50 && std::abs(ps - s) < ps / 50) {
            found = k;
            break;
        }
    }
    ChoosePreset(box, found);
}

void GrdDeck::ReadGround(const std::string& card, const std::string& f) {
    int p = card == "GN" ? 0 : 1, h = 0;
    if (p == 0) {
        const int t = IntVal(Field(f, 1, true));
        if (t <= 3) ChooseGround(std::max(0, t + 1));
        if (t == 1 || t == -1) return;
    }
    auto values = [&] {
        Pan.TxtDiel[p] = Field(f, h + 5, true);
        Pan.TxtCond[p] = Field(f, h + 6, true);
        MatchPreset(p, Pan.TxtDiel[p], Pan.TxtCond[p]);
    };
    values();
    if (p == 1) {
        CheckSecondGround(true);
        // A missing distance or depth stays empty: a "*" would be written
        // into the deck.
        Pan.TxtGD[0] = Optional(f, 7);
        Pan.TxtGD[1] = Optional(f, 8);
        const std::string b = Optional(f, 1);
        if (b == "1") Pan.OptGD = 2;
        if (b == "2") Pan.OptGD = 3;
        return;
    }
    Pan.txtScr[0] = Field(f, 2, true);
    if (Pan.txtScr[0] != "0") {
        CheckScreen(true);
        Pan.txtScr[1] = Optional(f, 7);
        Pan.txtScr[2] = Optional(f, 8);
    } else if (!Optional(f, 7).empty()) {
        // A second medium on the GN card itself.
        p = 1;
        h = 2;
        values();
        CheckSecondGround(true);
        Pan.TxtGD[0] = Optional(f, 9);
        Pan.TxtGD[1] = Optional(f, 10);
    }
}

void GrdDeck::Finish(int ge) {
    Pan.ChkGE = ge >= 1;
    Freq = IsNum(Pan.TxtFr[0]) ? Val(Pan.TxtFr[0]) : kLight;
    GsScale = Val(Pan.TxtGS);
    int option = 4;
    if (GsScale == 1.0)
        option = 0;
    else if (GsScale == 0.3048)
        option = 2;
    else if (GsScale == 0.0254)
        option = 3;
    else if (Freq > 0 && GsScale / 1000 > std::abs(kLight / Freq - GsScale))
        option = 1;
    GsOption = option;
    ChooseScale(option);
    if (LengthUnit != 0) {
        if (CvtScale(2, 0, 0, 0, 0) == -1) CvtScale(2, 0, LengthUnit, 0, 0);
        CvtScale(4, 0, LengthUnit, 0, 0);
    }
    if (!Trim(Pan.txtScr[2]).empty() && IsNum(Pan.txtScr[2]))
        Pan.txtScr[2] = FmtNum(Val(Pan.txtScr[2]) * 1000, 6);
    if (LengthUnit != 0 || RadiusUnit != 0) CvtScale(0, 0, LengthUnit, 0, RadiusUnit);
    ShownLenUnit = LengthUnit;
    ShownRadUnit = RadiusUnit;
    LastRow.fill(0);
    LastCol.fill(0);
    CurGrid = 1;
    CurRow = 1;
    SaveAsFlag = 0;
    DeckDirty = 0;
}

std::string GrdDeck::DataPut(int grid, int row, int first, int last, bool withComment) const {
    std::vector<std::string> cells;
    for (int c = first; c <= last && c < Grd[grid].Cols - 1; ++c) cells.push_back(GetCel(grid, row, c));
    return PutFields(cells, GetCel(grid, row, Grd[grid].Cols - 1), withComment);
}

bool GrdDeck::DataWrite(const DeckLineWriter& writeLine) {
    bool ok = true;
    auto put = [&](const std::string& line) { ok = writeLine(line) && ok; };
    auto cells = [&](int grid, int row, std::initializer_list<int> cols) {
        std::vector<std::string> out;
        for (int c : cols) out.push_back(GetCel(grid, row, c));
        return out;
    };
    auto comment = [&](int grid, int row) { return GetCel(grid, row, Grd[grid].Cols - 1); };

    for (const std::string& line : SplitCrLf(Pan.TxtCM)) put("CM " + line);
    put("CE");
    for (int r = 1; r <= Grd[0].Rows() - 2; ++r)
        if (!GetCel(0, r, 1).empty()) put("SY " + DataPut(0, r, 1, 13, true));
    if (Pan.ChkGF[0]) put("GF\t0\t" + Pan.TxtGF);

    std::string shape;  // of the last SP row, for SC rows of their own
    for (int r = 1; r <= Grd[1].Rows() - 2; ++r) {
        const std::string card = CardNum(1, r);
        if (card == "GW") {
            // Zero or empty tapering columns (what the writer leaves of a GC
            // card of zeros) mean a plain wire.
            const bool taper = Pan.ChkGC && !(IsZero(GetCel(1, r, 11)) && IsZero(GetCel(1, r, 12)));
            if (!taper) {
                put("GW\t" + DataPut(1, r, 2, 10, true));
            } else {
                put("GW\t" + DataPut(1, r, 2, 9, false));
                put("GC\t0\t0\t" + PutFields(cells(1, r, {12, 10, 11}), comment(1, r), true));
            }
        } else if (card == "GH" || card == "GM") {
            put(card + "\t" + DataPut(1, r, 2, 10, true));
        } else if (card == "GA") {
            put("GA\t" + DataPut(1, r, 2, 7, true));
        } else if (card == "GR") {
            put("GR\t" + DataPut(1, r, 2, 3, true));
        } else if (card == "GX") {
            put("GX\t" + GetCel(1, r, 2) + "\t" + GetCel(1, r, 3) + GetCel(1, r, 4) + GetCel(1, r, 5));
        } else if (card.size() == 3 && card.compare(0, 2, "SP") == 0) {
            shape = card.substr(2);
            put("SP\t0\t" + shape + "\t" + DataPut(1, r, 2, 7, true));
            if (shape != "0") put("SC\t0\t-1\t" + DataPut(1, r, 8, 13, true));
        } else if (card == "SM") {
            put("SM\t" + DataPut(1, r, 2, 9, true));
            put("SC\t0\t0\t" + DataPut(1, r, 10, 12, true));
        } else if (card == "SC") {
            put("SC\t0\t" + shape + "\t" + DataPut(1, r, 2, 7, true));
        }
    }
    if (GsScale != 1.0) put("GS\t0\t0\t" + Pan.TxtGS);
    put(std::string("GE\t") + (Pan.CmbGN == 0 ? "0" : Pan.ChkGE ? "1" : "-1"));

    for (int r = 1; r <= Grd[3].Rows() - 2; ++r) {
        const std::string card = CardNum(3, r);
        // A row of no known type is not written (an empty line in its place
        // would vanish at the next read, so the deck would not come back).
        if (card.size() != 3) continue;
        const int last = card == "LD5" ? 5 : card == "LD7" ? 6 : 13;
        std::vector<std::string> values;
        for (int c = 2; c <= last && c < Grd[3].Cols - 1; ++c) values.push_back(GetCel(3, r, c));
        if (card == "LD5" && values.size() > 3) values[3] = MaterialValue(values[3], CondNames, CondValues);
        if (card == "LD7" && values.size() > 3) values[3] = MaterialValue(values[3], DielNames, DielValues);
        put("LD\t" + card.substr(2) + "\t" + PutFields(values, comment(3, r), true));
    }

    const int t = Pan.CmbGN - 1;
    const bool valued = t == 0 || t == 2 || t == 3;
    std::string gn = "GN\t" + std::to_string(t);
    if (valued) {
        // Without radials the fields after the ground values would describe
        // a second medium, so a screen of no radials writes none.
        const bool screen = Pan.ChkScr && !IsZero(Pan.txtScr[0]);
        gn += "\t" + (screen ? Pan.txtScr[0] : std::string("0")) + "\t0\t0\t" + Pan.TxtDiel[0] + "\t" +
              Pan.TxtCond[0];
        if (screen) gn += "\t" + MtrInS(Pan.txtScr[1]) + "\t" + xAwgInS(Pan.txtScr[2]);
    }
    put(gn);
    if (valued && Pan.ChkGD)
        put(std::string("GD\t") + (Pan.OptGD == 3 ? "2" : "1") + "\t0\t0\t0\t" + Pan.TxtDiel[1] + "\t" +
            Pan.TxtCond[1] + "\t" + MtrInS(Pan.TxtGD[0]) + "\t" + MtrInS(Pan.TxtGD[1]));
    if (Pan.ChkEK) put("EK");
    if (Pan.ChkKH) put("KH\t" + Pan.TxtKH);
    if (Pan.ChkCP)
        put("CP\t" + Pan.TxtCP[0] + "\t" + Pan.TxtCP[1] + "\t" + Pan.TxtCP[2] + "\t" + Pan.TxtCP[3]);

    for (int r = 1; r <= Grd[2].Rows() - 2; ++r) {
        const std::string card = CardNum(2, r);
        const std::string digit = card.size() == 3 ? card.substr(2) : "";
        if (card == "EX0" || card == "EX5" || card == "EX6")
            put("EX\t" + digit + "\t" + DataPut(2, r, 2, 6, false) + "\t" + DataPut(2, r, 9, 13, true));
        else if (card == "EX1" || card == "EX2" || card == "EX3")
            put("EX\t" + digit + "\t" + DataPut(2, r, 2, 13, true));
        else if (card == "EX4")
            put("EX\t4\t" + DataPut(2, r, 2, 4, false) + "\t" + MtrInS(GetCel(2, r, 5)) + "\t" +
                MtrInS(GetCel(2, r, 6)) + "\t" + MtrInS(GetCel(2, r, 7)) + "\t" + DataPut(2, r, 8, 13, true));
    }

    for (int r = 1; r <= Grd[4].Rows() - 2; ++r) {
        const std::string card = CardNum(4, r);
        if (card == "TL") {
            std::vector<std::string> ends;
            for (int c = 8; c <= 11 && c < Grd[4].Cols - 1; ++c) ends.push_back(GetCel(4, r, c));
            for (std::size_t e = 0; e + 1 < ends.size(); e += 2) {
                if (ends[e] == "Open") ends[e] = ends[e + 1] = "0";
                if (ends[e] == "Short") ends[e] = ends[e + 1] = "1e+99";
            }
            put("TL\t" + DataPut(4, r, 2, 6, false) + "\t" + MtrInS(GetCel(4, r, 7)) + "\t" +
                PutFields(ends, comment(4, r), true));
        } else if (card == "NT") {
            put("NT\t" + DataPut(4, r, 2, 13, true));
        }
    }

    const std::string n = Pan.ChkFr ? Pan.TxtFr[1] : "0", s = Pan.ChkFr ? Pan.TxtFr[2] : "0";
    put("FR\t" + Pan.FrStep + "\t" + n + "\t0\t0\t" + Pan.TxtFr[0] + "\t" + s);
    if (Pan.ChkGF[1]) put("WG\t" + Pan.TxtGF);
    for (const std::string& line : KeptCards) put(line);
    if (!Trim(Pan.TxtRP[1]).empty()) {
        std::string rp = "RP";
        for (int k = 1; k <= 10; ++k) rp += "\t" + Pan.TxtRP[k];
        put(rp);
    }
    put("EN");
    return ok;
}

bool GrdDeck::DataWrite(const std::string& file) {
    // Saved only once the whole deck is on the disk.
    if (!WriteDeckFile(file, [this](const DeckLineWriter& writeLine) { return DataWrite(writeLine); }))
        return false;
    SaveAsFlag = 0;
    DeckDirty = 0;
    return true;
}
