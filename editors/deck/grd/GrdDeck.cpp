// The grid editor's data model: column layout, headings per card, cells and
// rows, unit conversion and the option panels' rules.
#include "editors/deck/grd/GrdDeck.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "model/DeckValue.h"
#include "model/GeoCards.h"
#include "model/Parser.h"
#include "model/Symbols.h"
#include "model/Tables.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Colours.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Units.h"

namespace {

// At 299.8 MHz one wavelength is 1 m, at 149.9 MHz it is 2 m. ClearData starts a new deck at this
// frequency, so that wavelengths and metres agree there.
constexpr double kLight = 299.8;  // metres x MHz per wavelength

// Strips blanks alone, no TABs or line ends. The early return matters: for a text of nothing but
// blanks, substr would be given npos as its start and throw.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char above 127 can have.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Join(const std::vector<std::string>& items, const std::string& sep) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? sep : "") + items[i];
    return out;
}

// SplitExact turns an empty text into one empty item, so the empty text is caught here: a pick
// list that holds nothing must give no entries rather than one blank one.
std::vector<std::string> SplitBar(const std::string& text) {
    return text.empty() ? std::vector<std::string>{} : SplitExact(text, '|');
}

// Default widths and alignments of the five grids.
const char* const kDefaultWidths[5] = {
    "4500,4300,-1",
    "800,800,800,800,800,800,800,800,800,800,800,800,800,1500,-1",
    "1000,800,800,800,1000,1000,1000,900,900,800,2500,-1",
    "1000,800,800,800,800,800,800,800,800,800,2500,-1",
    "1000,800,800,800,800,800,800,800,800,800,800,2500,-1",
};

const char* const kTypeNames[5] = {
    "",
    ("Wire,Helix,Arc,---------------------,Copy/move,Rotate,Mirror,---------------------,"
     "P-arbitr,P-rectan,P-triang,P-quadri,P-contin,P-multip"),
    "Voltage-src,Current-src,I-wave (lin),I-wave (rgh),I-wave (lft),Elem-curr,Disc-volt",
    "Wire-conduc,Wire-coat,LC-trap,Impedance,Series-RLC,Parall-RLC,Distr-series,Distr-parall",
    "Trans-line,Network",
};
const char* const kCardCodes[5] = {
    "",
    "GW,GH,GA, ,GM,GR,GX, ,SP0,SP1,SP2,SP3,SC,SM",
    "EX0,EX6,EX1,EX2,EX3,EX4,EX5",
    "LD5,LD7,LD6,LD4,LD0,LD1,LD2,LD3",
    "TL,NT",
};
const char* const kAlign[5] = {
    "1,1",
    "1,7,7,7,7,7,7,7,7,7,7,7,7,1",
    "1,7,7,7,7,7,7,7,7,7,1",
    "1,7,7,7,7,7,7,7,7,7,1",
    "1,7,7,7,7,7,7,7,7,7,7,1",
};

// A column the engine divides by: a wire's radius, a load's conductivity.
bool Divisor(int grid, const std::string& card, int col) {
    // The column numbers are positions in HeadingFor's lists: 10 is the radius of GW and GH, 7
    // that of GA, 5 the conductivity of LD5. A change to those headings must be repeated here, in
    // LengthColumns, in IntegerColumn and in PickSlots.
    if (grid == 3) return card == "LD5" && col == 5;
    return grid == 1 && (((card == "GW" || card == "GH") && col == 10) || (card == "GA" && col == 7));
}

// Headings by grid and card; "" leaves the headings as they are.
std::string HeadingFor(int grid, const std::string& card, bool taper) {
    // An item's position is its column number. The first item is empty for column 0, so PutRow
    // leaves "Nr" alone there. Unused columns hold a blank and not an empty text: PutRow skips
    // empty fields, so an empty one would leave the previous card's heading standing. A heading
    // that trims to nothing means the card has no such field, and one that starts with "(" is
    // optional, which Needed relies on.
    const std::string xyz = ",Type,X1,Y1,Z1,X2,Y2,Z2,X3,Y3,Z3";
    if (grid == 0) return ",Symbols and equations";
    if (grid == 1) {
        if (card == "GW")
            return ",Type,Tag,Segs,X1,Y1,Z1,X2,Y2,Z2" +
                   std::string(taper ? ",Rad-1,(Rad-2),(L-ratio), " : ",Radius, , , ");
        if (card == "GH") return ",Type,Tag,Segs,Spacing,Length,Rad-X1,Rad-Y1,Rad-X2,Rad-Y2,Wire-rad, , , ";
        if (card == "GA") return ",Type,Tag,Segs,Arc-rad,Angl-1,Angl-2,Wire-rad, , , , , , ";
        if (card == "GM") return ",Type,T-inc,New-Str,Rot-X,Rot-Y,Rot-Z,Mov-X,Mov-Y,Mov-Z,From-tag, , , ";
        if (card == "GR") return ",Type,T-inc,New-Str, , , , , , , , , , ";
        if (card == "GX") return ",Type,T-inc,Mir-X,Mir-Y,Mir-Z, , , , , , , , ";
        if (card == "SP0") return ",Type,Xc,Yc,Zc,Elev,Azim,Area, , , , , , ";
        if (card == "SP1" || card == "SP2") return xyz + ", , , ";
        if (card == "SP3") return xyz + ",X4,Y4,Z4";
        if (card == "SC") return ",Type,X3,Y3,Z3,(X4),(Y4),(Z4), , , , , , ";
        if (card == "SM") return ",Type,Nr-X,Nr-Y,X1,Y1,Z1,X2,Y2,Z2,X3,Y3,Z3, ";
    }
    if (grid == 2) {
        if (card == "EX0" || card == "EX6" || card == "EX5")
            return ",Type,Tag,Seg,(opt),Real,Imag,Magn,Phase,(norm), ";
        if (card == "EX1" || card == "EX2" || card == "EX3")
            return ",Type,Theta,Phi,(opt),Theta,Phi,Eta,Ph-inc,Th-inc,Ratio";
        if (card == "EX4") return ",Type,0,0,(opt),X-pos,Y-pos,Z-pos,Alpha,Beta,Moment";
    }
    if (grid == 3) {
        if (card == "LD0" || card == "LD1") return ",Type,Tag,First,Last,R (ohm),L (Henry),C (Farad), , , ";
        if (card == "LD2" || card == "LD3") return ",Type,Tag,First,Last,R (ohm/m),L (H/m),C (F/m), , , ";
        if (card == "LD4") return ",Type,Tag,First,Last,R (ohm),X (ohm), , , , ";
        if (card == "LD5") return ",Type,Tag-nr,First-seg,Last-seg,Cond (S), , , , , ";
        if (card == "LD6") return ",Type,Tag-nr,First,Last,Q,L (Henry),C (Farad), , , ";
        if (card == "LD7") return ",Type,Tag,First,Last,Diel-C,Radius, , , , ";
    }
    if (grid == 4) {
        if (card == "TL") return ",Type,Tag-1,Seg-1,Tag-2,Seg-2,Z0,Len,End-1(G),(B),End-2(G),(B)";
        if (card == "NT") return ",Type,Tag-1,Seg-1,Tag-2,Seg-2,Y11-R,Y11-I,Y12-R,Y12-I,Y22-R,Y22-I";
    }
    return {};
}

// The length columns of a row's card, in conversion order.
std::vector<int> LengthColumns(const std::string& card) {
    // Both ends are included: range(4, 11) gives the eight columns 4 to 11. Angles, counts and
    // tags have to stay out, which is why GA lists 4 and 7 singly: its columns 5 and 6 are angles.
    auto range = [](int a, int b) {
        std::vector<int> cols;
        for (int c = a; c <= b; ++c) cols.push_back(c);
        return cols;
    };
    // The tapered wire's last radius (column 11) is a length like the first.
    if (card == "GW") return range(4, 11);
    if (card == "GH") return range(4, 10);
    if (card == "GA") return {4, 7};
    if (card == "GM") return range(7, 9);
    if (card == "SP0") return range(2, 4);
    if (card == "SP1" || card == "SP2") return range(2, 10);
    if (card == "SP3") return range(2, 13);
    if (card == "SC") return range(2, 7);
    if (card == "SM") return range(4, 12);
    if (card == "TL") return {7};
    if (card == "EX4") return range(5, 7);
    return {};
}

}  // namespace

// Empty items are kept, so n separators give n + 1 items and positions stay true: "a,,b" gives
// "a", "" and "b", and an empty text gives one empty item. A separator at the very end leaves
// start equal to the size, for which substr yields a last empty item.
std::vector<std::string> SplitExact(const std::string& text, char sep) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(sep, start);
        items.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return items;
        start = at + 1;
    }
}

// The result counts from 1 and 0 means not found, so callers subtract 1 before they index. Case is
// ignored and the first of equal items wins: "helix" in "Wire,Helix,Arc" gives 2.
int FldIdx(const std::string& list, const std::string& item, char sep) {
    const std::vector<std::string> items = SplitExact(Lower(list), sep);
    const std::string wanted = Lower(item);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == wanted) return static_cast<int>(i) + 1;
    return 0;
}

// Gives the metres in one unit of the chosen kind. The result is used as a divisor, so a missing
// frequency or a custom factor of 0 falls back to 1. For unit 1 at 149.9 MHz it gives 299.8 /
// 149.9 = 2.
double LengthScale(int unit) {
    switch (unit) {
        case 1:
            return Freq > 0 ? kLight / Freq : 1.0;
        case 2:
            return 0.3048;
        case 3:
            return 0.0254;
        case 4:
            return GsScale != 0 ? GsScale : 1.0;
        default:
            return 1.0;
    }
}

double RadiusScale(int unit) { return unit == 1 ? 0.0254 : 0.001; }

// Returns 0 for a blank or non-numeric factor, which LengthScale(4) then reads as 1. GsScale can
// therefore be 0 while the scale used in calculations is not.
double ScaleOf(const std::string& factor) { return IsNum(factor) && !Trim(factor).empty() ? Val(factor) : 0; }

namespace {

bool PlainNumber(const std::string& text) { return IsNum(text) && !Trim(text).empty(); }

// The text a source shows in a unit of `scale` metres.
std::string Shown(const LengthSource& source, double scale) {
    // In the source's own unit the text comes back letter for letter, without a trip through a
    // double and a format. In another unit the value is converted: a source "1" of scale 1 shows
    // about 3.28084 when the unit is 0.3048.
    return scale == source.scale ? source.text : FmtNum(Val(source.text) * source.scale / scale, 6);
}

// Tells whether the cell still holds what the source would show, that is, whether nobody typed
// over it since. A source of scale 0 stands for no source and never matches.
bool Shows(const LengthSource& source, const std::string& text, double scale) {
    return source.scale != 0 && Shown(source, scale) == Trim(text);
}

}  // namespace

// Switching units back and forth must not pile up rounding, so each conversion starts from the
// remembered source and not from the number shown. "10" in metres becomes about 32.8084 in feet,
// and on the way back the source matches and gives "10" again. If the shown text was typed anew,
// it no longer matches and becomes the new source in the unit it was typed in. Expressions and
// blank cells are left alone.
void ShowLength(std::string& text, LengthSource& source, double from, double to) {
    if (!PlainNumber(text)) return;
    if (!Shows(source, text, from)) source = {Trim(text), from};
    text = Shown(source, to);
}

// The counterpart of ShowLength for writing: it changes neither text nor source. A text that still
// shows its source is computed from that source, so the shortened number on the screen does not
// reach the output. Any other number is converted from the unit shown, and a text that is no plain
// number passes through as it is.
std::string ExactLength(const std::string& text, const LengthSource& source, double from, double to) {
    if (!PlainNumber(text)) return text;
    if (Shows(source, text, from))
        return to == source.scale ? source.text : FmtShortest(Val(source.text) * source.scale / to);
    return to == from ? Trim(text) : FmtShortest(Val(text) * from / to);
}

// Sources are made on first use. A size that differs from Text means the layout changed, so all of
// them are dropped at once instead of being matched to the wrong cells. The reference holds until
// Source is next resized.
LengthSource& GrdGrid::SourceOf(int row, int col) {
    if (Source.size() != Text.size()) Source.assign(Text.size(), {});
    return Source[static_cast<std::size_t>(Cols * row + col)];
}

// The const form cannot build the list, so it answers with a shared empty source when Source is
// out of step with Text.
const LengthSource& GrdGrid::SourceOf(int row, int col) const {
    static const LengthSource none;
    const std::size_t at = static_cast<std::size_t>(Cols * row + col);
    return Source.size() == Text.size() ? Source[at] : none;
}

// Grown on first need. A size equal to Rows() is the sign that the list is in step with the rows:
// SetRows, InsertRow and RemoveRow move it along just in that case, and the const form returns an
// empty text otherwise. AfterOf follows the same rule.
std::string& GrdGrid::KeepOf(int row) {
    if (static_cast<int>(RowKeep.size()) != Rows()) RowKeep.resize(static_cast<std::size_t>(Rows()));
    return RowKeep[static_cast<std::size_t>(row)];
}

const std::string& GrdGrid::KeepOf(int row) const {
    static const std::string none;
    return static_cast<int>(RowKeep.size()) == Rows() ? RowKeep[static_cast<std::size_t>(row)] : none;
}

std::vector<std::string>& GrdGrid::AfterOf(int row) {
    if (static_cast<int>(RowAfter.size()) != Rows()) RowAfter.resize(static_cast<std::size_t>(Rows()));
    return RowAfter[static_cast<std::size_t>(row)];
}

const std::vector<std::string>& GrdGrid::AfterOf(int row) const {
    static const std::vector<std::string> none;
    return static_cast<int>(RowAfter.size()) == Rows() ? RowAfter[static_cast<std::size_t>(row)] : none;
}

// Brings the identities to one per row: new rows at the end get fresh numbers, surplus ones are
// cut off. Identities are what m_edited, m_copied and the wire keys refer to, since a row's
// position shifts with each insertion above it.
void GrdGrid::SyncIds() {
    while (static_cast<int>(RowId.size()) < Rows()) RowId.push_back(NextId++);
    RowId.resize(static_cast<std::size_t>(Rows()));
}

long long GrdGrid::IdOf(int row) {
    SyncIds();
    return RowId[static_cast<std::size_t>(row)];
}

// Gives a row an identity it had before. The caller must make sure that no other row bears it, as
// PasteRows does, because lookups by identity would otherwise find two rows.
void GrdGrid::SetId(int row, long long id) {
    SyncIds();
    RowId[static_cast<std::size_t>(row)] = id;
}

// The sources and kept fields move with their rows; they are dropped when
// they no longer match the texts (new column layout).
void GrdGrid::SetRows(int rows) {
    // The three tests must run before Text is resized, since afterwards the sizes would differ
    // even for lists that were in step. SyncIds runs twice: first so that the present rows have
    // their identities, then to add or cut for the new count.
    const bool sources = Source.size() == Text.size(), keeps = static_cast<int>(RowKeep.size()) == Rows(),
               after = static_cast<int>(RowAfter.size()) == Rows();
    SyncIds();
    Text.resize(static_cast<std::size_t>(Cols) * rows);
    if (sources) Source.resize(Text.size());
    if (keeps) RowKeep.resize(static_cast<std::size_t>(rows));
    if (after) RowAfter.resize(static_cast<std::size_t>(rows));
    SyncIds();
}

// Needs row between 0 and Rows(). The identities are completed first, so that the insertion at
// this position lines up with the texts, and the rows below keep theirs while the new row gets a
// fresh one.
void GrdGrid::InsertRow(int row) {
    const bool sources = Source.size() == Text.size(), keeps = static_cast<int>(RowKeep.size()) == Rows(),
               after = static_cast<int>(RowAfter.size()) == Rows();
    SyncIds();
    Text.insert(Text.begin() + Cols * row, Cols, std::string());
    if (sources) Source.insert(Source.begin() + Cols * row, Cols, LengthSource());
    if (keeps) RowKeep.insert(RowKeep.begin() + row, std::string());
    if (after) RowAfter.insert(RowAfter.begin() + row, std::vector<std::string>());
    RowId.insert(RowId.begin() + row, NextId++);
}

// Takes the row out of each parallel list that is in step. The flags are read before Text shrinks,
// for the same reason as in SetRows.
void GrdGrid::RemoveRow(int row) {
    const bool sources = Source.size() == Text.size(), keeps = static_cast<int>(RowKeep.size()) == Rows(),
               after = static_cast<int>(RowAfter.size()) == Rows();
    SyncIds();
    RowId.erase(RowId.begin() + row);
    Text.erase(Text.begin() + Cols * row, Text.begin() + Cols * (row + 1));
    if (sources) Source.erase(Source.begin() + Cols * row, Source.begin() + Cols * (row + 1));
    if (keeps) RowKeep.erase(RowKeep.begin() + row);
    // The cards that stood after the removed row, such as GS cards, pass to the row before it and
    // follow that row's own, so that they survive and keep their order. They must be copied before
    // the erase, which would destroy them. DelRow calls this with row 1 or more, so there is a row
    // before.
    if (after && row > 0) {
        std::vector<std::string>& before = RowAfter[static_cast<std::size_t>(row - 1)];
        before.insert(before.end(), RowAfter[static_cast<std::size_t>(row)].begin(),
                      RowAfter[static_cast<std::size_t>(row)].end());
        RowAfter.erase(RowAfter.begin() + row);
    }
}

// -1 marks the deck as changed, 0 as unchanged. The callback comes last, so callers should finish
// their own changes before they call this.
void GrdDeck::Changed() {
    DeckDirty = -1;
    if (OnChanged) OnChanged();
}

// ColAlign has to be set before SetWidths, which reads it. PickCol[1] is the column that offers
// the type list: column 1 on the card grids and 0, meaning none, on the symbols grid.
GrdDeck::GrdDeck() {
    for (int g = 0; g < 5; ++g) {
        GridDesc[g].ColAlign = kAlign[g];
        GridDesc[g].CardCodes = kCardCodes[g];
        GridDesc[g].PickList[1] = kTypeNames[g];
        GridDesc[g].PickCol[1] = g > 0 ? 1 : 0;
        SetWidths(g, kDefaultWidths[g]);
    }
}

// Each ground value is a pair, conductivity first and dielectric constant second: "0.005,13" gives
// GndCond "0.005" and GndDiel "13". Both lists run parallel to GndNames, and ChoosePreset indexes
// them with the chosen entry. They are cleared first because they are filled by appending, so a
// second load would double them.
void GrdDeck::LoadLists() {
    const PickList cond = ReadPick("conduc.txt");
    CondNames = SplitBar(cond.Names);
    CondValues = SplitBar(cond.Values);
    const PickList diel = ReadPick("dielec.txt");
    DielNames = SplitBar(diel.Names);
    DielValues = SplitBar(diel.Values);
    const PickList ground = ReadPick("ground.txt");
    GndNames = SplitBar(ground.Names);
    GndCond.clear();
    GndDiel.clear();
    for (const std::string& value : SplitBar(ground.Values)) {
        GndCond.push_back(GetFld(value, -1, ","));
        GndDiel.push_back(GetFld(value, -2, ","));
    }
    const PickList tips = ReadPick("tooltip2.txt");
    TipKeys = SplitBar(tips.Names);
    TipTexts = SplitBar(tips.Values);
}

// Rebuilds a grid's columns from a width list and carries over the texts. Column 0, the row
// number, is added in front with a fixed width, and the list ends at the first negative width:
// "4500,4300,-1" gives three columns. At least two rows result, the heading and the blank last
// row. When the number of columns changes, Source no longer fits Text and is dropped on its next
// use.
void GrdDeck::SetWidths(int grid, const std::string& widths) {
    GrdGrid& g = Grd[grid];
    const int rows = std::max(2, g.Rows());
    std::vector<std::string> old = g.Text;
    const int oldCols = g.Cols;
    std::vector<int> width{400}, align{4};
    const std::vector<std::string> aligns = SplitExact(GridDesc[grid].ColAlign, ',');
    for (int c = 1; c <= 20; ++c) {
        const std::string w = GetFld(widths, -c, ",");
        // "*" gives a width of 0. The value is clamped before rounding because lround's result is
        // not defined for a number that does not fit, and any negative width becomes at least -1,
        // which still ends the list.
        const int twips = w == "*" ? 0 : static_cast<int>(std::lround(std::clamp(Val(w), -1.0, 1e6)));
        if (twips < 0) break;
        width.push_back(twips);
        align.push_back(c - 1 < static_cast<int>(aligns.size())
                            ? static_cast<int>(std::clamp(Val(aligns[c - 1]), 0.0, 9.0))
                            : 0);
    }
    g.Cols = static_cast<int>(width.size());
    g.Width = width;
    g.Align = align;
    g.Text.assign(static_cast<std::size_t>(g.Cols) * rows, "");
    const int oldRows = static_cast<int>(old.size()) / oldCols;
    // The saved texts are still laid out by the old column count, so they are indexed with oldCols
    // while Cell uses the new one. Cells beyond either layout are lost or stay blank.
    for (int r = 0; r < std::min(rows, oldRows); ++r)
        for (int c = 0; c < std::min(oldCols, g.Cols); ++c) g.Cell(r, c) = old[oldCols * r + c];
    g.Cell(0, 0) = "Nr";
}

// The closing -1 is the mark at which SetWidths stops reading, so the text can be fed straight
// back to it. Column 0 is left out, since SetWidths adds it itself.
std::string GrdDeck::WidthSetting(int grid) const {
    std::string s;
    for (int c = 1; c < Grd[grid].Cols && c <= 14; ++c) s += std::to_string(Grd[grid].Width[c]) + ",";
    return s + "-1";
}

// A cell outside the grid reads as empty, so callers may ask for any row and column without a
// check. The result is trimmed, so tests for an empty text also catch cells of blanks.
std::string GrdDeck::GetCel(int grid, int row, int col) const {
    const GrdGrid& g = Grd[grid];
    if (row < 0 || col < 0 || row >= g.Rows() || col >= g.Cols) return {};
    return Trim(g.Cell(row, col));
}

namespace {

// Whether a column of a card's row holds one of the card's integer fields.
bool IntegerColumn(int grid, const std::string& card, int col) {
    // Columns 2 and 3 are mostly the tag and the segment count, or the increment and the number of
    // copies. GX has one integer only, because its columns 3 to 5 are the check boxes for the
    // mirror planes. Columns 2 to 5 of lines hold two pairs of tag and segment.
    switch (grid) {
        case 1:
            if (card == "GX") return col == 2;
            return (col == 2 || col == 3) && (card == "GW" || card == "GH" || card == "GA" || card == "GM" ||
                                              card == "GR" || card == "SM");
        case 2:
        case 3:
            return col >= 2 && col <= 4;
        case 4:
            return col >= 2 && col <= 5;
        default:
            return false;
    }
}

// The heading of a card's column, trimmed.
std::string ColumnHeading(int grid, const std::string& card, bool taper, int col) {
    const std::vector<std::string> heads = SplitExact(HeadingFor(grid, card, taper), ',');
    return col >= 0 && col < static_cast<int>(heads.size()) ? Trim(heads[static_cast<std::size_t>(col)]) : "";
}

std::string Keeps(const std::string& holder, const std::string& kept) {
    return "The " + holder + (kept.empty() ? " stays empty." : " keeps '" + kept + "'.");
}

// Whether text is SY definitions: pieces apart by commas, each a text, "="
// and a text (blank pieces aside).
bool Definitions(const std::string& text) {
    // "h=1,w=2" passes. "h=1,5" fails because the second piece has no "=", and "a=b=c" fails
    // because of the second one. A text of blank pieces passes, so DefinitionsRefusal also tests
    // for an empty list of assignments.
    for (const std::string& piece : SplitExact(text, ',')) {
        if (Trim(piece).empty()) continue;
        const std::size_t at = piece.find('=');
        if (at == std::string::npos || piece.find('=', at + 1) != std::string::npos ||
            Trim(piece.substr(0, at)).empty() || Trim(piece.substr(at + 1)).empty())
            return false;
    }
    return true;
}

// Whether text is one name of the deck's language (no unit word, function,
// keyword or number).
bool OneName(const std::string& text) {
    // The callback says that no symbol is known, so the parser reports a name in the text as
    // unknown. The text counts as a single name just when that reported name is the whole of it,
    // which an expression such as "a+b" cannot meet. Both sides are compared in lower case.
    const std::string name = Trim(text);
    return !name.empty() &&
           PARSER::UnknownName(name, [](const std::string&) { return false; }) == Lower(name);
}

// The magnitude and phase of a source, which the grid works out from the
// real and imaginary parts and back: plain numbers only.
bool PolarColumn(int grid, const std::string& card, int col) {
    return grid == 2 && (col == 7 || col == 8) && (card == "EX0" || card == "EX5" || card == "EX6");
}

}  // namespace

// The last row is the blank one for new entries and is passed over. Definitions come out in row
// order, and the checks of values use this list to work out expressions.
std::vector<SyAssignment> GrdDeck::Symbols() const {
    std::vector<SyAssignment> symbols;
    for (int r = 1; r <= Grd[0].Rows() - 2; ++r)
        for (int c = 1; c < Grd[0].Cols; ++c)
            for (const SyAssignment& a : SyAssignments(GetCel(0, r, c))) symbols.push_back(a);
    return symbols;
}

// An empty result means the value is taken, as in all the refusal methods here; anything else is
// the message to show. The message quotes text, what the user typed, while value is what is
// tested: CardCellRefusal passes "50%" as the first and "50" as the second.
std::string GrdDeck::Refusal(const std::string& text, const std::string& value, const TypedRange& range,
                             bool emptyTaken, const std::string& closing) const {
    if (Trim(value).empty() && emptyTaken) return {};
    const std::string refusal = DeckValueRefusal(text, value, range, Symbols());
    return refusal.empty() ? refusal : refusal + "\n" + closing;
}

TypedRange GrdDeck::CellRange(int grid, int row, int col) const {
    return CardRange(grid, CardNum(grid, row), col);
}

TypedRange GrdDeck::CardRange(int grid, const std::string& card, int col) const {
    std::string name = ColumnHeading(grid, card, Pan.ChkGC, col);
    if (name.empty()) name = "column " + std::to_string(col);
    // A wire, an arc or a helix has one segment at the least.
    const bool segments = grid == 1 && col == 3 && (card == "GW" || card == "GA" || card == "GH");
    if (grid == 1 && card == "GM" && col == 10) return TagSelTyped(name);
    return IntegerColumn(grid, card, col) ? IntFieldTyped(name, segments ? 1 : -32768) : AnyTyped(name);
}

// An unchanged cell passes before any check, so the user can enter and leave a cell whose content
// would be refused if typed today.
std::string GrdDeck::SymbolRefusal(int row, int col, const std::string& text) const {
    const std::string before = GetCel(0, row, col);
    if (Trim(text) == before || (Trim(text).empty() && before.empty())) return {};
    return DefinitionsRefusal(text, Symbols(), Keeps("cell", before));
}

// Takes symbols by value because it adds the cell's own definitions to its copy.
std::string GrdDeck::DefinitionsRefusal(const std::string& text, std::vector<SyAssignment> symbols,
                                        const std::string& closing) const {
    const std::vector<SyAssignment> cell =
        Definitions(text) ? SyAssignments(text) : std::vector<SyAssignment>{};
    if (cell.empty() ||
        !std::all_of(cell.begin(), cell.end(), [](const SyAssignment& a) { return OneName(a.name); })) {
        // The first line of the standard message is kept, and what follows is replaced by the hint
        // on name=value, which fits a symbols cell better.
        const std::string head = NotTakenText(text, AnyTyped(ColumnHeading(0, "", false, 1)));
        return head.substr(0, head.find('\n')) + "\nIt takes definitions name=value, apart by commas.\n" +
               closing;
    }
    // All definitions of the cell are added before the first is checked, so one may use another:
    // in "h=1,w=h*2" the check of w finds h.
    symbols.insert(symbols.end(), cell.begin(), cell.end());
    for (const SyAssignment& a : cell) {
        const std::string refusal = DeckValueRefusal(text, a.text, AnyTyped(Trim(a.name)), symbols);
        if (!refusal.empty()) return refusal + "\n" + closing;
    }
    return {};
}

// Sends the check to the rule that fits the column. A type that is emptied or unchanged falls
// through to CardCellRefusal, which has no objection to column 1, so a row's type may be cleared.
std::string GrdDeck::CellRefusal(int grid, int row, int col, const std::string& text,
                                 const std::vector<std::string>& picks) const {
    if (grid == 0 && col >= 1 && col < Grd[0].Cols - 1) return SymbolRefusal(row, col, text);
    const std::string before = GetCel(grid, row, col);
    if (grid >= 1 && grid <= 4 && col == 1 && Trim(text) != before && !Trim(text).empty())
        return TypeRefusal(grid, text, Keeps("cell", before));
    return CardCellRefusal(grid, CardNum(grid, row), col, text, before, picks, Keeps("cell", before));
}

// The type list also holds separator lines of dashes. Their card code is a blank, so IsCard turns
// them down: they can neither be typed nor appear among the types offered in the message.
std::string GrdDeck::TypeRefusal(int grid, const std::string& text, const std::string& closing) const {
    if (IsCard(CardOf(grid, Trim(text)))) return {};
    std::vector<std::string> types;
    for (const std::string& name : SplitExact(GridDesc[grid].PickList[1], ','))
        if (IsCard(CardOf(grid, name))) types.push_back(name);
    const std::string head = NotTakenText(text, AnyTyped("Type"));
    return head.substr(0, head.find('\n')) + "\nIt takes a type of this page: " + Join(types, ", ") + ".\n" +
           closing;
}

// The type and the comment column are not checked here. A text that equals one of the picks, such
// as "Open" for the end of a line, is accepted before the number check, which would refuse a word.
std::string GrdDeck::CardCellRefusal(int grid, const std::string& card, int col, const std::string& text,
                                     const std::string& before, const std::vector<std::string>& picks,
                                     const std::string& closing) const {
    if (grid < 1 || grid > 4 || col < 2 || col >= Grd[grid].Cols - 1) return {};
    std::string value = Trim(text);
    if (value == before || std::find(picks.begin(), picks.end(), value) != picks.end()) return {};
    // The segment fields of sources, loads and lines may give a position
    // along the wire in percent.
    const bool segment = (grid == 2 && col == 3) || (grid == 3 && (col == 3 || col == 4)) ||
                         (grid == 4 && (col == 3 || col == 5));
    // The percent sign is taken off for the check alone: "50%" is tested as 50 against the field's
    // range, while the message still shows the text as typed.
    if (segment && !value.empty() && value.back() == '%') value.pop_back();
    // Emptied, a value would be written as 0 (or left out, which the
    // engine reads as 0): only a column that is no field of the card may be.
    const bool field = !ColumnHeading(grid, card, Pan.ChkGC, col).empty();
    const TypedRange range = CardRange(grid, card, col);
    // Magnitude and phase are computed from the real and imaginary parts and back, which needs
    // numbers, so a symbol is refused here even if it is defined.
    if (PolarColumn(grid, card, col) && !value.empty() && !NumberLike(value))
        return NotTakenText(text, range) + "\nSymbols not allowed, use Real,Imag fields\n" + closing;
    return Refusal(text, value, range, before.empty() || !field, closing);
}

std::string GrdDeck::ValueRefusal(const std::string& text, const TypedRange& range,
                                  const std::string& before) const {
    if (Trim(text) == Trim(before)) return {};
    return Refusal(text, text, range, Trim(before).empty(), Keeps("box", before));
}

// Stores a cell's text and keeps the rest in step. Outside the geometry grid the changed column is
// noted under the row's identity, which still fits after rows are inserted above. A change in the
// geometry grid can alter tags or segment counts, so the references to them are followed at once.
// Positions outside the grid are ignored.
void GrdDeck::PutCel(int grid, int row, int col, const std::string& text) {
    GrdGrid& g = Grd[grid];
    if (row < 0 || col < 0 || row >= g.Rows() || col >= g.Cols) return;
    // A cell left as it was is no edit.
    if (grid != 1 && m_follow && g.Cell(row, col) != text)
        m_edited[static_cast<std::size_t>(grid)][g.IdOf(row)].insert(col);
    g.Cell(row, col) = text;
    if (grid == 1) FollowWires();
}

std::string GrdDeck::GetRow(int grid, int row, int startCol) const {
    std::string s;
    for (int c = startCol; c < Grd[grid].Cols; ++c) s += (c > startCol ? "\t" : "") + GetCel(grid, row, c);
    return s;
}

// TABs win over commas: a line with a TAB is split at TABs alone, so its cells may contain commas.
// An empty field leaves the cell as it was, so "1", "Wire", "" and "9" set columns 0, 1 and 3 and
// keep column 2. Clearing a cell takes PutCel or a field of one blank. Fields beyond the last
// column are dropped.
void GrdDeck::PutRow(int grid, int row, const std::string& text) {
    const bool commas = text.find('\t') == std::string::npos && text.find(',') != std::string::npos;
    const std::vector<std::string> fields = SplitExact(text, commas ? ',' : '\t');
    GrdGrid& g = Grd[grid];
    if (row < 0 || row >= g.Rows()) return;
    for (int c = 0; c < static_cast<int>(fields.size()) && c < g.Cols; ++c)
        if (!fields[c].empty()) g.Cell(row, c) = fields[c];
    if (grid == 1) FollowWires();
}

// The clamp keeps the heading in row 0 and the blank row at the end: in a grid of two rows any
// request inserts at row 1, and the blank row moves to 2. The numbers in column 0 are rewritten
// from the new row down. Without a text nothing follows the wires here, which PasteRows makes use
// of.
void GrdDeck::InsRow(int grid, int row, const std::string& text) {
    GrdGrid& g = Grd[grid];
    row = std::clamp(row, 1, g.Rows() - 1);
    g.InsertRow(row);
    if (!text.empty()) PutRow(grid, row, text);
    for (int r = row; r <= g.Rows() - 2; ++r) g.Cell(r, 0) = std::to_string(r);
    g.Cell(g.Rows() - 1, 0).clear();
}

// The heading and the blank last row cannot be deleted; asking for them gives an empty text and
// changes nothing. The row's text is taken before the removal and returned without its number.
std::string GrdDeck::DelRow(int grid, int row) {
    GrdGrid& g = Grd[grid];
    if (row < 1 || row >= g.Rows() - 1) return {};
    const std::string text = GetRow(grid, row, 1);
    g.RemoveRow(row);
    for (int r = row; r <= g.Rows() - 2; ++r) g.Cell(r, 0) = std::to_string(r);
    g.Cell(g.Rows() - 1, 0).clear();
    if (grid == 1) FollowWires();
    return text;
}

// The new row goes to the very end and becomes the blank one, so the former blank row is the one
// to fill: with 5 rows before, the grid has 6 and the result is 4.
int GrdDeck::AddRow(int grid) {
    GrdGrid& g = Grd[grid];
    g.SetRows(g.Rows() + 1);
    return g.Rows() - 2;
}

// "-1" stands for a row without a known type. It is two characters long, so tests for codes of
// three characters pass it over too.
std::string GrdDeck::CardNum(int grid, int row) const {
    if (grid == 0) return "SY";
    if (grid < 1 || grid > 4) return "-1";
    return CardOf(grid, GetCel(grid, row, 1));
}

bool GrdDeck::IsCard(const std::string& code) { return code != "-1" && !Trim(code).empty(); }

// The type names and the card codes run parallel, so a name's position finds its code: "Helix" is
// item 2 and gives "GH". Adding a type means adding an item at the same place in both lists,
// separators included, or the index would point to the wrong code.
std::string GrdDeck::CardOf(int grid, const std::string& type) const {
    const int k = type.empty() ? 0 : FldIdx(GridDesc[grid].PickList[1], type, ',');
    if (k == 0) return "-1";
    return SplitExact(GridDesc[grid].CardCodes, ',')[k - 1];
}

// The way back from CardOf: here the type cell holds a card code, as in "GW", and the result is
// the name, "Wire". The blank codes of the separators cannot match, since GetCel trims.
std::string GrdDeck::CardStr(int grid, int row) const {
    if (grid < 1 || grid > 4) return {};
    const std::string code = GetCel(grid, row, 1);
    const int k = code.empty() ? 0 : FldIdx(GridDesc[grid].CardCodes, code, ',');
    if (k == 0) return {};
    const std::vector<std::string> names = SplitExact(GridDesc[grid].PickList[1], ',');
    return k <= static_cast<int>(names.size()) ? names[k - 1] : std::string();
}

// Gives the columns with an input aid and what it offers. The first character tells the kind: "?"
// a check box, "!" a button, anything else a list. At most three columns may be given for a card,
// because UpdHeading has room for slots 2 to 4.
std::vector<std::pair<int, std::string>> GrdDeck::PickSlots(int grid, const std::string& card) const {
    if (grid == 1 && card == "GX") return {{3, "? X"}, {4, "? Y"}, {5, "? Z"}};
    if (grid == 2 && (card == "EX0" || card == "EX6" || card == "EX5")) return {{4, "00,01,10,11"}};
    if (grid == 3 && card == "LD5") return {{5, "~," + Join(CondNames, ",")}, {6, "!All wires"}};
    if (grid == 3 && card == "LD7") return {{5, "~," + Join(DielNames, ",")}, {7, "!All wires"}};
    if (grid == 4 && card == "TL") return {{8, "~,Open,Short"}, {10, "~,Open,Short"}};
    return {};
}

// A leading "~" is a mark and no choice: "~,Open,Short" leaves an empty item, which is skipped,
// and then "Open" and "Short".
std::vector<std::string> GrdDeck::CellPicks(int grid, const std::string& card, int col) const {
    std::vector<std::string> picks;
    for (const auto& [at, list] : PickSlots(grid, card)) {
        // A check box's or a button's cell holds a number, which is checked.
        if (at != col || list.empty() || list[0] == '?' || list[0] == '!') continue;
        for (const std::string& item : SplitExact(list[0] == '~' ? list.substr(1) : list, ','))
            if (!Trim(item).empty()) picks.push_back(Trim(item));
    }
    return picks;
}

// Slots 2 to 4 are emptied first, or the lists of the previously selected card would stay on its
// columns; slot 1, the type list, is not touched. The headings go through PutRow into row 0. A row
// without a known type on the card grids gives no headings, so the last ones remain.
void GrdDeck::UpdHeading() {
    if (CurGrid < 0 || CurGrid > 4) return;
    GridDescRec& desc = GridDesc[CurGrid];
    const std::string card = CardNum(CurGrid, CurRow);
    for (int k = 2; k <= 4; ++k) desc.PickCol[k] = 0;
    const std::vector<std::pair<int, std::string>> slots = PickSlots(CurGrid, card);
    for (std::size_t i = 0; i < slots.size() && i < 3; ++i) {
        desc.PickCol[i + 2] = slots[i].first;
        desc.PickList[i + 2] = slots[i].second;
    }
    const std::string h = HeadingFor(CurGrid, card, Pan.ChkGC);
    if (!h.empty()) PutRow(CurGrid, 0, h + ",comment");
}

// The second text of the screen panel is a radius and has a unit of its own, so it takes the
// radius scales; the other three are lengths.
void GrdDeck::ConvertPanels(double fromLen, double toLen, double fromRad, double toRad) {
    ShowLength(Pan.txtScr[1], Pan.ScrSource[1], fromLen, toLen);
    ShowLength(Pan.TxtGD[0], Pan.GdSource[0], fromLen, toLen);
    ShowLength(Pan.TxtGD[1], Pan.GdSource[1], fromLen, toLen);
    ShowLength(Pan.txtScr[2], Pan.ScrSource[2], fromRad, toRad);
}

// Returns -1 when the whole grid passed the number check and 0 otherwise. Grid 0 stands for the
// panels and gives 0. The radius units matter for the panels alone. Called with equal units other
// than 4, it checks the cells without changing them, and ChooseScale uses it that way.
int GrdDeck::CvtScale(int grid, int oldUnit, int newUnit, int oldRad, int newRad) {
    if (grid == 0) {
        ConvertPanels(LengthScale(oldUnit), LengthScale(newUnit), RadiusScale(oldRad), RadiusScale(newRad));
        return 0;
    }
    // A conversion from or into wavelengths needs a frequency.
    if ((oldUnit == 1 || newUnit == 1) && Freq <= 0) return 0;
    return ConvertLengths(grid, LengthScale(oldUnit), LengthScale(newUnit),
                          newUnit != oldUnit || newUnit == 4);
}

// Stops with 0 at the first length that is no number, and the cells handled up to there stay
// converted. A caller that needs all or nothing must run it with convert false first.
int GrdDeck::ConvertLengths(int grid, double from, double to, bool convert) {
    GrdGrid& g = Grd[grid];
    for (int r = 1; r < g.Rows(); ++r) {
        for (int c : LengthColumns(CardNum(grid, r))) {
            // The last column holds the comment. A layout with fewer columns than the card has
            // fields would otherwise have its comment taken for a length.
            if (c >= g.Cols - 1) continue;
            std::string& text = g.Cell(r, c);
            if (!IsNum(text)) return 0;
            if (convert) ShowLength(text, g.SourceOf(r, c), from, to);
        }
    }
    return -1;
}

std::string GrdDeck::CellOut(int grid, int row, int col) const {
    const std::string text = GetCel(grid, row, col);
    const std::vector<int> lengths = LengthColumns(CardNum(grid, row));
    if (std::find(lengths.begin(), lengths.end(), col) == lengths.end()) return text;
    // The geometry grid shows its rows in the unit of the scale panel and
    // writes each in the scale of the GS cards after it (the panel's and
    // those standing after the row); the lengths of the other grids in
    // metres.
    const double shown = LengthScale(grid == 1 ? 4 : ShownLenUnit), own = grid == 1 ? RowScale(row) : 1.0;
    // A RowScale of 0 means the scale cannot be told, and the length is then written in the unit
    // shown. On the other grids a line's length of 10 shown in feet goes out as 10 * 0.3048 / 1 =
    // 3.048.
    return ExactLength(text, Grd[grid].SourceOf(row, col), shown, own != 0 ? own : shown);
}

// Counts the fields that must be written, up to the last one that is not optional; an optional
// field before it still counts, because fields are told apart by position. For a tapered GW with
// first 2, "Rad-1" in column 10 is the last needed one and gives 9, while "(Rad-2)" and
// "(L-ratio)" after it do not count.
int GrdDeck::Needed(int grid, int row, int first, int last) const {
    const std::vector<std::string> heads = SplitExact(HeadingFor(grid, CardNum(grid, row), Pan.ChkGC), ',');
    int needed = 0;
    for (int c = first; c <= last && c < static_cast<int>(heads.size()); ++c) {
        const std::string head = Trim(heads[static_cast<std::size_t>(c)]);
        if (!head.empty() && head[0] != '(') needed = c - first + 1;
    }
    return needed;
}

std::string GrdDeck::ScaleCaption(int option) {
    static const char* const captions[] = {"Meters", "Wave- lenght", "Feet", "Inch", "Custom"};
    return option >= 0 && option <= 4 ? captions[option] : "";
}

bool GrdDeck::WavelengthAllowed() const { return IsNum(Pan.TxtFr[0]) && Val(Pan.TxtFr[0]) > 0; }

// Changes the unit of the geometry grid: sets the factor, converts the lengths and marks the deck
// changed. Wavelengths without a positive frequency are refused with nothing altered. The custom
// option leaves the factor as it is and opens its box for typing.
void GrdDeck::ChooseScale(int option) {
    if (option == 1 && !WavelengthAllowed()) return;
    // The geometry grid holds lengths in units of the factor in force.
    const double inForce = LengthScale(4);
    Pan.TxtGSEnabled = false;
    switch (option) {
        case 0:
            Pan.TxtGS = "1.0";
            break;
        case 1:
            // The box may have been typed in without being left yet, so its value is taken now.
            // m_boxFreq is set along with it, so a later LeaveFreqBox sees no change and does not
            // resize again. At 149.9 MHz the factor becomes 299.8 / 149.9 = 2.
            Freq = m_boxFreq = Val(Pan.TxtFr[0]);
            Pan.TxtGS = FmtNum(kLight / Freq, 6);
            break;
        case 2:
            Pan.TxtGS = "0.3048";
            break;
        case 3:
            Pan.TxtGS = "0.0254";
            break;
        default:
            Pan.TxtGSEnabled = true;
            break;
    }
    // Converted from the factor in force to the one written on the GS card,
    // so that the structure keeps its size exactly.
    GsScale = ScaleOf(Pan.TxtGS);
    // Two passes: the first, with equal units, only tests that all lengths are numbers, and the
    // second converts. If a length is an expression, no cell is converted, not even those before
    // it.
    if (option != GsOption && CvtScale(1, 0, 0, 0, 0) == -1) ConvertLengths(1, inForce, LengthScale(4), true);
    GsOption = option;
    Changed();
}

// Takes over a factor for a grid whose numbers already stand in it: nothing is converted and the
// deck is not marked as changed.
void GrdDeck::ShowScale(int option) {
    GsScale = ScaleOf(Pan.TxtGS);
    GsOption = option;
    Pan.TxtGSEnabled = option == 4;
}

// A typed factor leaves the numbers as they are, so the structure changes size. The result tells
// the caller whether that happened; Changed is left to it.
bool GrdDeck::LeaveScaleBox() {
    if (ScaleOf(Pan.TxtGS) == GsScale) return false;
    GsScale = ScaleOf(Pan.TxtGS);
    return true;
}

// Passes the frequency box on to Freq, with 299.8 where it holds no number. Resizing happens just
// when the scale is in wavelengths and the frequency differs from the one last taken from the box,
// so merely leaving the box has no effect on the deck.
bool GrdDeck::LeaveFreqBox() {
    Freq = IsNum(Pan.TxtFr[0]) ? Val(Pan.TxtFr[0]) : kLight;
    const bool resized = GsOption == 1 && WavelengthAllowed() && Freq != m_boxFreq;
    m_boxFreq = Freq;
    if (!resized) return false;
    // The old factor is needed for the ratio below and must be read before GsScale is replaced.
    // LengthScale never gives 0 for it, so the division is defined.
    const double before = LengthScale(4);
    Pan.TxtGS = FmtNum(kLight / Freq, 6);
    GsScale = ScaleOf(Pan.TxtGS);
    // A length a unit switch converted keeps its source: the source now
    // stands for the resized structure, so it still shows the same
    // wavelengths and the writer writes them exactly.
    for (LengthSource& source : Grd[1].Source) source.scale *= GsScale / before;
    Changed();
    return true;
}

// Sets which ground options are open for the chosen kind. The kinds with ground values are 1, 3
// and 4; the screen is ruled out for 3 and 4, the second ground for 4. Boxes that are ruled out
// are unticked as well as disabled. ApplyGround must come after the flags, because it derives the
// panels from them.
void GrdDeck::ChooseGround(int index) {
    Pan.CmbGN = index;
    Pan.FraGN = index == 1 || index == 3 || index == 4;
    Pan.ChkGE = Pan.ChkGEEnabled = index >= 1;
    if (index == 3 || index == 4) Pan.ChkScr = false;
    if (index == 4) Pan.ChkGD = false;
    Pan.ChkScrEnabled = Pan.FraGN && index != 3 && index != 4;
    Pan.ChkGDEnabled = Pan.FraGN && index != 4;
    ApplyGround();
    if (Pan.FraGN) ChoosePreset(0, -1);
    Changed();
}

// A tick alone does not show a panel: the ground chosen must have values too. The ticks are left
// as they are, so this can be called again after any change to them.
void GrdDeck::ApplyGround() {
    Pan.FraGD = Pan.ChkGD && Pan.CmbGN != 4 && Pan.FraGN;
    Pan.FraScr = Pan.ChkScr && Pan.FraGN;
}

// Chooses an entry of the ground list for box 0 or 1; k of -1 keeps the present choice and just
// applies it again. With nothing chosen yet, the second entry is taken, or the first if it is the
// only one.
void GrdDeck::ChoosePreset(int box, int k) {
    const int count = PresetCount();
    if (k >= 0) Pan.CmbGnd[box] = k;
    if (count > 0 && Pan.CmbGnd[box] < 0) Pan.CmbGnd[box] = std::min(1, count - 1);
    const int sel = Pan.CmbGnd[box];
    // The last entry opens the boxes for the user's own values; the others fill them in. Of 5
    // entries, 0 to 3 bring values and 4 opens the boxes. With an empty list and no choice, -1
    // equals 0 - 1, so the boxes are open then as well.
    Pan.ValuesEnabled[box] = sel == count - 1;
    if (sel < 0 || sel >= count || Pan.ValuesEnabled[box]) return;
    Pan.TxtDiel[box] = GndDiel[sel];
    Pan.TxtCond[box] = GndCond[sel];
    Changed();
}

void GrdDeck::CheckSecondGround(bool on) {
    Pan.ChkGD = on;
    ApplyGround();
    // FraGD can still be false after ticking, when the ground has no values or is kind 4. The
    // preset is then left alone.
    if (Pan.FraGD) {
        ChoosePreset(1, -1);
        Pan.OptGD = 3;
    }
    Changed();
}

void GrdDeck::CheckScreen(bool on) {
    Pan.ChkScr = on;
    ApplyGround();
    Changed();
}

// The defaults go into blank boxes only, so a count or step typed earlier survives switching the
// sweep off and on.
void GrdDeck::CheckSweep(bool on) {
    Pan.ChkFr = on;
    if (on && Trim(Pan.TxtFr[1]).empty()) Pan.TxtFr[1] = "10";
    if (on && Trim(Pan.TxtFr[2]).empty()) Pan.TxtFr[2] = "0.1";
    Changed();
}

// At most one of the two can be on. Switching one off does not switch the other on.
void GrdDeck::CheckGeoFile(int which, bool on) {
    Pan.ChkGF[which] = on;
    if (on) Pan.ChkGF[1 - which] = false;
    Changed();
}

// The taper changes the headings of GW cards from "Radius" to "Rad-1" and two optional fields.
// UpdHeading works on the current grid, so the geometry grid is made current for the call and the
// old one put back.
void GrdDeck::CheckTaper(bool on) {
    Pan.ChkGC = on;
    const int grid = CurGrid;
    CurGrid = 1;
    UpdHeading();
    CurGrid = grid;
}

// Puts the model in the state of a new, empty deck. The order in the second half matters, because
// some of the calls below set values that later lines correct.
void GrdDeck::ClearData() {
    Pan.ChkGC = false;
    Pan.TxtGS = "1.0";
    GsScale = 1.0;
    GsOption = 0;
    Pan.TxtGSEnabled = false;
    Pan.TxtFr[0] = "299.8";
    Freq = m_boxFreq = kLight;
    Pan.FrStep = "0";
    Pan.TxtCM.clear();
    Pan.TxtCE.clear();
    Pan.ScrSource = {};
    Pan.GdSource = {};
    Pan.Ge = Pan.GdKind = Pan.FrCount = Pan.FrSize = {};
    Pan.CardComment.clear();
    Tail.clear();
    Dropped.clear();
    m_unknownRows.clear();
    m_lostCopies.clear();
    Pan.ChkEK = true;
    Pan.ChkGD = Pan.ChkScr = Pan.ChkFr = Pan.ChkCP = Pan.ChkKH = false;
    Pan.ChkGF = {false, false};
    Pan.TxtRP[1].clear();
    Pan.ChkEX = Pan.ChkLD = Pan.ChkTL = false;
    KeptCards.clear();
    m_keptAt.clear();
    m_tailAt.clear();
    m_readLines.clear();
    for (auto& edited : m_edited) edited.clear();
    m_cardAt.clear();
    for (auto& rows : m_readAt) rows.clear();
    // A new deck has no ground of its own: free space, as the deck reader
    // chooses it, so no ground of an earlier deck stays behind.
    ChooseGround(0);
    // Has to follow ChooseGround, which unticks this box for kind 0.
    Pan.ChkGE = true;
    for (int g = 0; g < 5; ++g) {
        GrdGrid& grid = Grd[g];
        // Each grid goes back to two rows, heading and blank row. The lists of sources and kept
        // texts are emptied after that, since SetRows would have carried the old entries of the
        // first rows along.
        grid.SetRows(2);
        grid.Source.clear();
        grid.RowKeep.clear();
        grid.RowAfter.clear();
        for (int c = 1; c < grid.Cols; ++c) grid.Cell(1, c).clear();
        grid.Cell(1, 0).clear();
        LastRow[g] = LastCol[g] = 0;
    }
    CurGrid = 1;
    CurRow = 1;
    // ChooseGround above called Changed, which marked the deck as changed, so the mark is taken
    // back here at the end.
    DeckDirty = 0;
    SaveAsFlag = 0;
    // An empty list marked as known is the true state of an empty geometry grid. The first wire
    // entered is thus compared with no wires, instead of just setting a new starting point.
    m_wires.clear();
    m_wiresKnown = m_follow = true;
    m_gone.clear();
}

// Fills (kind 0), adds to (kind 1) or multiplies the filled value cells of a block. Blank cells,
// the type and the comment stay out of it. An empty result means done, otherwise it is the refusal
// and nothing was changed.
std::string GrdDeck::SameValue(int grid, int r0, int c0, int r1, int c1, int kind, const std::string& input) {
    const GrdGrid& g = Grd[grid];
    // The block may have been drawn from any corner, so each direction has its own sign. The loops
    // end by equality with the far corner, because a comparison such as r <= r1 would fail when
    // counting down.
    const int rs = r1 >= r0 ? 1 : -1, cs = c1 >= c0 ? 1 : -1;
    // Runs act on each filled value cell of the block until it answers false.
    const auto each = [&](const std::function<bool(int, int, const std::string&)>& act) {
        for (int r = r0;; r += rs) {
            for (int c = c0; r >= 1 && r <= g.Rows() - 2; c += cs) {
                const std::string cell = GetCel(grid, r, c);
                if (!cell.empty() && c >= 2 && c <= g.Cols - 2 && !act(r, c, cell)) return;
                if (c == c1) break;
            }
            if (r == r1) break;
        }
    };
    const TypedRange operand = AnyTyped(kind == 1 ? "Value to add" : "Factor");
    if (kind != 0) {
        const std::string refusal = Refusal(input, input, operand, false, "The cells are left as they were.");
        if (!refusal.empty()) return refusal;
    }
    std::string add = input;
    // For an expression the sign is joined on as text, so "+3" is cut to "3" first: "h" then
    // becomes "h+3" and not "h++3". A leading "-" is kept and takes the place of the plus sign,
    // giving "h-2".
    if (!add.empty() && add[0] == '+') add.erase(0, 1);
    const auto result = [&](const std::string& cell) {
        if (kind == 0) return input;
        if (IsNum(add) && IsNum(cell))
            return FmtNum(kind == 1 ? Val(cell) + Val(add) : Val(add) * Val(cell), 6);
        if (kind == 1) return cell + (!add.empty() && add[0] == '-' ? "" : "+") + add;
        return cell + "*" + add;
    };
    // Every new text is checked first as the cell checks a typed one (a sum
    // or product can leave the range): a refused one changes no cell.
    std::string refusal;
    each([&](int r, int c, const std::string& cell) {
        refusal = CellRefusal(grid, r, c, result(cell), {});
        return refusal.empty();
    });
    if (!refusal.empty()) return refusal;
    each([&](int r, int c, const std::string& cell) {
        PutCel(grid, r, c, result(cell));
        return true;
    });
    Changed();
    return {};
}

// Rows are parted by CR LF and cells by TABs, without the row number, which is the form PasteRows
// reads. Remember keeps what the text cannot carry.
std::string GrdDeck::CopyRows(int grid, int first, int n) {
    std::string text;
    for (int r = first; r < first + n; ++r) text += (r > first ? "\r\n" : "") + GetRow(grid, r, 1);
    Remember(grid, first, n, text);
    return text;
}

// Remember must come before DelRow, while the row still has its identity, its sources and its
// scale. For the heading or the blank last row, none of which can be cut, an empty copy is
// remembered.
std::string GrdDeck::CutRow(int grid, int row) {
    const bool data = row >= 1 && row < Grd[grid].Rows() - 1;
    Remember(grid, row, data ? 1 : 0, data ? GetRow(grid, row, 1) : "");
    return DelRow(grid, row);
}

// Keeps the last copied text along with the rows' identities and, for the geometry grid, their
// scales and length sources. PasteRows compares the pasted text with this one and uses the extras
// when both are equal; a text from elsewhere gets none of them.
void GrdDeck::Remember(int grid, int first, int n, const std::string& text) {
    m_copied = {grid, text, {}, {}, {}};
    for (int r = first; r < first + n; ++r) m_copied.ids.push_back(Grd[grid].IdOf(r));
    if (grid != 1) return;
    for (int r = first; r < first + n; ++r) {
        m_copied.scale.push_back(RowScale(r));
        std::vector<LengthSource>& sources = m_copied.sources.emplace_back();
        for (int c = 0; c < Grd[1].Cols; ++c) sources.push_back(Grd[1].SourceOf(r, c));
    }
}

// The scale panel's factor times the factors of the GS cards standing after the row. With a panel
// factor of 0.3048 and a GS card of factor 2 after row 3, rows 1 to 3 have 0.6096 and the later
// ones 0.3048. A factor that is no positive number gives 0, "cannot be told". The stored list is
// used whenever its size equals the number of rows, so it must be emptied before factors or rows
// change.
double GrdDeck::RowScale(int row) const {
    if (static_cast<int>(m_rowScales.size()) == Grd[1].Rows())
        return m_rowScales[static_cast<std::size_t>(std::max(row, 0))];
    double scale = LengthScale(4);
    const GrdGrid& g = Grd[1];
    for (int r = std::max(row, 1); r < g.Rows(); ++r)
        for (const std::string& line : g.AfterOf(r)) {
            const std::vector<std::string> fields = EngineFields(line, 3);
            const std::string factor = fields.size() == 3 ? fields[2] : "";
            if (!PlainNumber(factor) || !(Val(factor) > 0)) return 0;
            scale *= Val(factor);
        }
    return scale;
}

// Works out RowScale for all rows in one pass, where asking row by row would go through the cards
// below each time. The results must agree with RowScale's.
void GrdDeck::KeepRowScales() {
    m_rowScales.clear();
    const int rows = Grd[1].Rows();
    std::vector<double> scales(static_cast<std::size_t>(std::max(rows, 1)), 0.0);
    // The factors of the GS cards after each row, from the last row up.
    double scale = LengthScale(4);
    // Once a factor cannot be read, the scale of that row and of all rows above it is unknown. The
    // loop may stop there, because the list was filled with 0 at the start.
    for (int r = rows - 1; r >= 1 && scale != 0; --r) {
        // as_const picks the const AfterOf, which does not resize RowAfter when that is out of
        // step.
        for (const std::string& line : std::as_const(Grd[1]).AfterOf(r)) {
            const std::vector<std::string> fields = EngineFields(line, 3);
            const std::string factor = fields.size() == 3 ? fields[2] : "";
            scale = PlainNumber(factor) && Val(factor) > 0 ? scale * Val(factor) : 0;
        }
        scales[static_cast<std::size_t>(r)] = scale;
    }
    // Row 0 gets the value of row 1, as RowScale starts its count at row 1 for it.
    scales[0] = rows > 1 ? scales[1] : LengthScale(4);
    m_rowScales = std::move(scales);
}

namespace {

// The lines of a paste of rows, at most 100: ended by CR LF, CR or LF, each
// kept whole (comments and leading TABs of empty cells included).
std::vector<std::string> PastedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size() && lines.size() < 100; ++i) {
        const char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            lines.push_back(line);
            line.clear();
            // CR LF is one line end. Without this step the LF would add an empty row after each
            // line.
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += ch;
        }
    }
    // The last line counts even if no line end follows it; a closing line end adds no empty row.
    if (!line.empty() && lines.size() < 100) lines.push_back(line);
    return lines;
}

// A pasted line's cells from column 1: apart by TABs, or by commas in a
// line without a TAB. A symbols row's cell is itself a comma list of
// definitions, so on that page only TABs part the cells: "h=1,5" is one
// cell (and refused), not "h=1" with a comment "5".
std::vector<std::string> PastedCells(int grid, const std::string& line) {
    const bool commas =
        grid != 0 && line.find('\t') == std::string::npos && line.find(',') != std::string::npos;
    return SplitExact(line, commas ? ',' : '\t');
}

}  // namespace

// Checks the whole paste and changes nothing, so that PasteRows either inserts all rows or none.
// It stops at the first objection and names its row in the message.
std::string GrdDeck::PasteRefusal(int grid, const std::string& text) const {
    if (grid < 0 || grid > 4) return {};
    const std::vector<std::string> lines = PastedLines(text);
    const int cols = Grd[grid].Cols;
    std::vector<SyAssignment> symbols = Symbols();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> cells = PastedCells(grid, lines[i]);
        const std::string where = "row " + std::to_string(i + 1) + " of the paste";
        const std::string closing = "In " + where + ": nothing is pasted.";
        const auto filled = [](const std::string& cell) { return !Trim(cell).empty(); };
        if (std::none_of(cells.begin(), cells.end(), filled)) continue;  // an empty row
        // Pasted cells start at column 1, so a row has room for one less than the number of
        // columns: 14 in the default geometry grid of 15.
        if (static_cast<int>(cells.size()) > cols - 1)
            return "Not pasted: " + where + " holds " + std::to_string(cells.size()) +
                   " cells, the rows of this page " + std::to_string(cols - 1) +
                   " (the last the comment).\nNothing is pasted.";
        const std::string card = grid == 0 ? "SY" : CardOf(grid, Trim(cells[0]));
        if (grid > 0 && !IsCard(card)) return TypeRefusal(grid, cells[0], closing);
        // Column c stands in cells[c - 1]. Column 1 of a card row is left out, since its type was
        // checked above, and so is the comment column.
        for (int c = grid == 0 ? 1 : 2; c < cols - 1; ++c) {
            const bool given = c - 1 < static_cast<int>(cells.size());
            const std::string cell = given ? cells[static_cast<std::size_t>(c - 1)] : std::string();
            if (!filled(cell)) {
                // A blank cell of a field that cannot be 0 (a radius) would
                // be written as 0, which the engine cannot compute.
                const std::string heading = grid > 0 ? ColumnHeading(grid, card, Pan.ChkGC, c) : "";
                // A blank cell is objected to when the line reaches this column and the field is a
                // divisor, such as a wire's radius. Other blank cells pass.
                if (!given || heading.empty() || !Divisor(grid, card, c)) continue;
                return "Not pasted: " + where + " holds a blank cell in column " + std::to_string(c) + " (" +
                       heading +
                       "), which would be written as 0; the engine divides by it.\nNothing is pasted.";
            }
            // A value under a heading that is blank for this card would have no field to go to, so
            // it is refused with a message of its own rather than checked as a number.
            if (grid > 0 && ColumnHeading(grid, card, Pan.ChkGC, c).empty())
                return "Not pasted: " + where + " holds '" + Trim(cell) + "' in column " + std::to_string(c) +
                       ", which is no field of its type " + Trim(cells[0]) + ".\nNothing is pasted.";
            const std::string refusal =
                grid == 0 ? DefinitionsRefusal(cell, symbols, closing)
                          : CardCellRefusal(grid, card, c, cell, "", CellPicks(grid, card, c), closing);
            if (!refusal.empty()) return refusal;
            // Later rows may use the symbols that earlier ones define.
            if (grid == 0)
                for (const SyAssignment& a : SyAssignments(cell)) symbols.push_back(a);
        }
    }
    return {};
}

// Inserts the lines at row and returns how many there were, 0 if the paste is refused.
int GrdDeck::PasteRows(int grid, int row, const std::string& text) {
    if (!PasteRefusal(grid, text).empty()) return 0;
    const std::vector<std::string> lines = PastedLines(text);
    const int n = static_cast<int>(lines.size());
    const int first = std::clamp(row, 1, Grd[grid].Rows() - 1);
    // Rows cut and pasted back are the rows they were: the cards that named
    // their segments follow them again.
    GrdGrid& g = Grd[grid];
    std::vector<long long> ids;
    if (grid == m_copied.grid && text == m_copied.text) ids = m_copied.ids;
    // The old identities are used just when none of them is in the grid any more, that is, after a
    // cut and for its first paste. After a copy, or on a second paste, the rows are new ones and
    // need identities of their own.
    for (int r = 1; r < g.Rows(); ++r)
        if (std::find(ids.begin(), ids.end(), g.IdOf(r)) != ids.end()) ids.clear();
    for (int i = 0; i < n; ++i) {
        const int r = std::clamp(row + i, 1, g.Rows() - 1);
        // Inserted empty on purpose: PutRow makes the references follow the wires, so the row must
        // have its old identity before its text arrives.
        InsRow(grid, r, "");
        if (i < static_cast<int>(ids.size())) g.SetId(r, ids[static_cast<std::size_t>(i)]);
        // The row number fills column 0 and the cells are joined by TABs, whatever parted them
        // before. The TAB also keeps PutRow from splitting at commas, so "h=1,w=2" stays one cell.
        PutRow(grid, r,
               std::to_string(r) + "\t" + Join(PastedCells(grid, lines[static_cast<std::size_t>(i)]), "\t"));
    }
    // Has to wait until all rows are in, since a row's scale is read from the finished grid.
    if (grid == 1 && m_copied.grid == 1 && text == m_copied.text) KeepCopiedSize(first, n);
    if (n > 0) Changed();
    return n;
}

// The nec2c engine scales at each GS card what stands before it. The rows
// show their lengths in the scale panel's unit wherever they stand, so a
// pasted number is the same length: it takes back the source it was shown
// from. An expression stands in the row's own scale: under other GS cards
// it is multiplied by the ratio of the scales.
void GrdDeck::KeepCopiedSize(int first, int n) {
    // Goes through the pasted rows and the scales remembered for them, in the same order.
    GrdGrid& g = Grd[1];
    const double unit = LengthScale(4);
    for (int i = 0; i < n && i < static_cast<int>(m_copied.scale.size()); ++i) {
        const int r = first + i;
        const double from = m_copied.scale[static_cast<std::size_t>(i)], to = RowScale(r);
        const std::vector<LengthSource>& sources = m_copied.sources[static_cast<std::size_t>(i)];
        for (int c : LengthColumns(CardNum(1, r))) {
            if (c >= g.Cols - 1) continue;
            std::string& text = g.Cell(r, c);
            if (Trim(text).empty()) continue;
            if (PlainNumber(text)) {
                // The source is taken back only if it really shows this text in the panel's unit,
                // which fails when the unit has changed since the copy. The number then simply
                // stands as typed.
                if (c < static_cast<int>(sources.size()) &&
                    Shows(sources[static_cast<std::size_t>(c)], text, unit))
                    g.SourceOf(r, c) = sources[static_cast<std::size_t>(c)];
            } else if (from != 0 && to != 0 && from != to) {
                // An expression of h copied from a row of scale 0.6096 to one of 0.3048 becomes
                // "(h)*2", the same length in the smaller unit. The brackets make the factor apply
                // to the whole expression.
                text = "(" + Trim(text) + ")*" + FmtShortest(from / to);
            }
        }
    }
}

// Rows under GS cards of their own (standing after them, besides the scale
// panel's) show their lengths in the panel's unit too: each plain number
// becomes the source of the number shown.
void GrdDeck::ShowRowsInPanelUnit() {
    // For a row of scale 0.6096 and a panel unit of 0.3048, "5" becomes the source and "10" is
    // shown. Rows whose scale cannot be told, or is the panel's, are left alone, and so are
    // expressions.
    GrdGrid& g = Grd[1];
    const double unit = LengthScale(4);
    for (int r = 1; r <= g.Rows() - 2; ++r) {
        const double own = RowScale(r);
        if (own == 0 || own == unit) continue;
        for (int c : LengthColumns(CardNum(1, r)))
            if (c < g.Cols - 1) ShowLength(g.Cell(r, c), g.SourceOf(r, c), own, unit);
    }
}

// A key is the card's two letters, then the type digits it holds for, then a comma and the field:
// a key "EX05,4" would serve field 4 of types 0 and 5. Without digits it serves all types. The
// first match wins, so a general key placed before a special one hides it.
std::string GrdDeck::TipFor(const std::string& card, const std::string& typeChar, const std::string& field,
                            bool geometry) const {
    for (std::size_t i = 0; i < TipKeys.size() && i < TipTexts.size(); ++i) {
        const std::string& key = TipKeys[i];
        const std::size_t comma = key.find(',');
        if (comma == std::string::npos || key.size() < 2 || card.size() < 2) continue;
        if (key.compare(0, 2, card, 0, 2) != 0 || key.substr(comma + 1) != field) continue;
        const std::string digits = key.substr(2, comma - 2);
        if (!digits.empty() && (typeChar.empty() || digits.find(typeChar) == std::string::npos)) continue;
        std::string text = TipTexts[i];
        const std::string unit = geometry ? ScaleCaption(GsOption) : LengthUnitText();
        // "@m" stands for the length unit. Geometry tips name the unit of the scale panel, the
        // others the unit chosen for lengths.
        for (std::size_t at; (at = text.find("@m")) != std::string::npos;) text.replace(at, 2, unit);
        return text;
    }
    return {};
}

// ---- segment references follow the wires ----

namespace {

// The fields (1 the card's name) of a card line that name segments: a tag
// and one or two segments of it.
struct SegFields {
    // Field numbers count from 1, so seg2 of 0 can mean that there is no second segment.
    std::size_t tag, seg, seg2;
};
// A card line's name as the reader takes it: its first two characters.
std::string NameOf(const std::string& line) {
    std::string name = line.substr(0, 2);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

bool PrintCard(const std::string& card) { return card == "PT" || card == "PQ"; }

// Gives the places of the references in a raw card line. An EX card names a segment for types 0, 5
// and 6 alone; for the other types the same fields hold something else and must not be renumbered.
// TL, NT and CP give two separate pairs, LD and the print cards a first and a last segment of one
// tag.
std::vector<SegFields> SegFieldsOf(const std::string& line) {
    const std::string card = NameOf(line);
    const std::vector<std::string> f = EngineFields(line, 1);
    const double type = f.empty() ? 0 : Val(f[0]);
    if (card == "EX" && (type == 0 || type == 5 || type == 6)) return {{3, 4, 0}};
    if (card == "LD" || card == "PT" || card == "PQ") return {{3, 4, 5}};
    if (card == "TL" || card == "NT" || card == "CP") return {{2, 3, 0}, {4, 5, 0}};
    return {};
}

// The new text of a GM card's selection of one tag or of a range, given
// the tags (before, after) of the wires above it; none where it cannot be
// followed.
std::optional<std::string> TagFollowed(const TagSelection& taken,
                                       const std::vector<std::pair<int, int>>& moves) {
    // The tag the wires that bore the selected tag took, when they all took
    // one and no wire bears the selected tag now.
    std::optional<int> to;
    // For a selected tag 1, the moves (1,3), (1,3) and (2,2) give "3". It gives up if the wires of
    // tag 1 went to different tags or if any wire bears tag 1 now, which includes the case that
    // nothing moved.
    for (const auto& [was, now] : moves) {
        if (now == taken.first || (was == taken.first && to && *to != now)) return std::nullopt;
        if (was == taken.first) to = now;
    }
    if (!to) return std::nullopt;
    return std::to_string(*to);
}

std::optional<std::string> RangeFollowed(const TagSelection& taken,
                                         const std::vector<std::pair<int, int>>& moves) {
    // The range moved by the shift every wire of the range took, when no
    // wire bears a tag of the range now and no other wire one of the new.
    const auto in = [&](int tag, int shift) {
        return taken.first + shift <= tag && tag <= taken.last + shift;
    };
    std::optional<int> shift;
    // For the range 2 to 4, the moves (2,12), (3,13), (4,14) and (7,7) give a shift of 10 and
    // "12.14". A wire that went from 2 to 13 while another took the shift 10 would end the
    // following.
    for (const auto& [was, now] : moves) {
        if (in(now, 0) || (in(was, 0) && shift && *shift != now - was)) return std::nullopt;
        if (in(was, 0)) shift = now - was;
    }
    if (!shift || taken.first + *shift < 1) return std::nullopt;
    // A wire from outside the range that now bears a tag of the new range would be copied too,
    // though it was not before, so the range is then left as it is.
    for (const auto& [was, now] : moves)
        if (!in(was, 0) && in(now, *shift)) return std::nullopt;
    return std::to_string(taken.first + *shift) + "." + std::to_string(taken.last + *shift);
}

// More copies than any deck holds: the structure is not followed.
constexpr std::size_t kCopyRoom = 1000000;

}  // namespace

// Lists the wires the geometry rows produce, copies included, in the engine's order of rows. Each
// has a key that starts with the identity of the row that made it, which tells the same wire
// before and after a change. If a count, tag or selection cannot be worked out, the list comes
// back empty with known false, and callers must not compare it.
WireRun GrdDeck::Wires(bool& known) {
    known = false;
    WireRun wires;
    GrdGrid& g = Grd[1];
    const std::vector<SyAssignment> symbols = Symbols();
    const auto whole = [&](int r, int c, long long& v) { return DeckWhole(GetCel(1, r, c), symbols, v); };
    for (int r = 1; r <= g.Rows() - 2; ++r) {
        const std::string card = CardNum(1, r);
        long long first = 0, second = 0;
        const bool numbers = whole(r, 2, first) && whole(r, 3, second);
        if (card == "GW" || card == "GA" || card == "GH") {
            if (!numbers) return {};
            wires.push_back(
                {static_cast<int>(first), static_cast<int>(std::clamp(second, 0LL, 1000000LL)), {g.IdOf(r)}});
        } else if (card == "GM" || card == "GR" || card == "GX") {
            const std::string planes = GetCel(1, r, 3) + GetCel(1, r, 4) + GetCel(1, r, 5);
            const std::string select = GetCel(1, r, 10);
            if (!whole(r, 2, first) || (card == "GX" ? !IsNum(planes) : !numbers) ||
                (card == "GM" && !IsNum(select)))
                return {};
            // The copy fields as numbers (symbols worked out), the tag
            // selection as written.
            std::string line = card + "\t" + std::to_string(first) + "\t";
            // Only tags and numbers of copies matter here, so the turns and shifts of a GM card
            // are written as 0, whatever the cells hold. They still have to be there, to keep the
            // selection in its place after them.
            line += card == "GX" ? planes : std::to_string(second) + "\t0\t0\t0\t0\t0\t0";
            if (card == "GM" && !Trim(select).empty()) line += "\t" + select;
            if (!AddCopies(card, line, g.IdOf(r), wires, kCopyRoom)) return {};
        }
    }
    known = true;
    return wires;
}

// Rewrites the tag selections of GM cards whose wires took new tags, and tells whether any
// changed, in which case the caller must work out the wires again. It writes to the cells
// directly: PutCel would start FollowWires a second time from within.
bool GrdDeck::FollowSelections(const WireRun& before, const WireRun& after) {
    std::map<std::vector<long long>, int> tagNow;
    for (const FollowWire& w : after) tagNow.emplace(w.key, w.tag);
    bool changed = false;
    std::vector<long long> above;  // the identities of the rows above
    // A GM card copies what stands above it, so the identities are gathered as the loop goes down.
    // The step stands in the loop's head so that a continue cannot skip it.
    for (int r = 1; r <= Grd[1].Rows() - 2; above.push_back(Grd[1].IdOf(r++))) {
        const std::string select = GetCel(1, r, 10);
        if (CardNum(1, r) != "GM" || Trim(select).empty() || !IsNum(select)) continue;
        const TagSelection taken(select);
        if (!taken.range && taken.first == 0) continue;
        // The tags (before, after) of the wires the rows above make, copies
        // included, that are there before and after the change.
        std::vector<std::pair<int, int>> moves;
        for (const FollowWire& w : before) {
            const auto now = tagNow.find(w.key);
            if (now != tagNow.end() && std::find(above.begin(), above.end(), w.key[0]) != above.end())
                moves.emplace_back(w.tag, now->second);
        }
        const std::optional<std::string> to =
            taken.range ? RangeFollowed(taken, moves) : TagFollowed(taken, moves);
        if (!to) continue;
        Grd[1].Cell(r, 10) = *to;
        changed = true;
    }
    return changed;
}

// Marks a GM row that made copies before the change and makes none after it. A row that never
// copied anything is not marked, and the mark goes away when the row copies again or is no longer
// a GM.
void GrdDeck::MarkLostCopies(const WireRun& before, const WireRun& after) {
    const auto copies = [](const WireRun& wires, long long id) {
        return std::any_of(wires.begin(), wires.end(),
                           [&](const FollowWire& w) { return w.key.size() > 1 && w.key[0] == id; });
    };
    for (int r = 1; r <= Grd[1].Rows() - 2; ++r) {
        const long long id = Grd[1].IdOf(r);
        const auto at = std::find(m_lostCopies.begin(), m_lostCopies.end(), id);
        if (CardNum(1, r) != "GM" || copies(after, id)) {
            if (at != m_lostCopies.end()) m_lostCopies.erase(at);
        } else if (copies(before, id) && at == m_lostCopies.end()) {
            m_lostCopies.push_back(id);
        }
    }
}

// Called after each change to the geometry grid: it compares the present wires with those of the
// last call and carries the difference to selections and references. While m_follow is false it
// does nothing, not even update the stored wires.
void GrdDeck::FollowWires() {
    if (!m_follow) return;
    bool known = false;
    WireRun now = Wires(known);
    // A GM card that copies the wires of a tag or a range follows them to
    // new tags; one that copies none any more is left out.
    if (known && m_wiresKnown && FollowSelections(m_wires, now)) now = Wires(known);
    if (known && m_wiresKnown) MarkLostCopies(m_wires, now);
    const auto same = [](const WireRun& a, const WireRun& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const FollowWire& x, const FollowWire& y) {
                              return x.tag == y.tag && x.segs == y.segs && x.key == y.key;
                          });
    };
    if (known && m_wiresKnown && !same(now, m_wires)) Renumber(m_wires, now);
    // If the wires cannot be worked out, say because a cell is half filled, nothing is renumbered
    // and the list becomes empty and unknown. The next known list is then taken as a new starting
    // point, without comparison.
    m_wires = std::move(now);
    m_wiresKnown = known;
}

// A reference counts as gone only while its tag and segment read as they did when it was recorded,
// so retyping either ends the match. The pointer leads into m_gone and holds until that list is
// replaced.
const GrdDeck::GoneRef* GrdDeck::GoneAt(const RefCells& r) const {
    for (const GoneRef& g : m_gone)
        if (g.at.where == r.where && g.at.row == r.row && g.at.col == r.col && g.at.tag == r.tag &&
            g.at.seg == r.seg)
            return &g;
    return nullptr;
}

// Takes each segment reference from the old wires to the new. Those whose wire is no more keep
// their text and go into a new list of gone references, with the wire's key, so that they can be
// restored if the wire returns.
void GrdDeck::Renumber(const WireRun& before, const WireRun& after) {
    const std::vector<SyAssignment> symbols = Symbols();
    const auto whole = [&](const std::string& text, long long& v) { return DeckWhole(text, symbols, v); };
    const auto wireOf = [&](const std::vector<long long>& key) {
        return std::find_if(after.begin(), after.end(), [&](const FollowWire& w) { return w.key == key; });
    };
    const auto bears = [](const WireRun& wires, long long tag) {
        return std::any_of(wires.begin(), wires.end(), [&](const FollowWire& w) { return w.tag == tag; });
    };
    std::vector<GoneRef> gone;
    // A reference that stands for a whole wire (no segment, a position
    // along it): it goes with the first wire of its tag, or takes its tag.
    const auto wholeWire = [&](RefCells& r, long long tag, bool always) {
        // With always false, a reference without a segment stays as long as any wire bears its
        // tag. With always true, a position in percent follows the first wire that bore the tag,
        // even if others still do. Tag 0 names no single wire and is left alone.
        if (tag == 0 || !bears(before, tag) || (!always && bears(after, tag))) return;
        const auto& key =
            before[static_cast<std::size_t>(PlaceAmong(before, static_cast<int>(tag), 1).row)].key;
        const auto it = wireOf(key);
        if (it == after.end())
            gone.push_back({r, key, 0, false});
        else if (it->tag != tag)
            r.tag = std::to_string(it->tag);
    };
    const auto one = [&](RefCells& r) {
        if (const GoneRef* g = GoneAt(r)) {
            // Back with its wire (a cut row pasted back), else still gone.
            const auto it = wireOf(g->key);
            if (it == after.end()) {
                gone.push_back(*g);
                return;
            }
            // A reference that counted segments over the whole structure gets tag 0 back, any
            // other the tag its wire has now. The stored place within the wire is turned into a
            // number again, because wires before it may have changed in the meantime.
            const int tag = g->overall ? 0 : it->tag;
            r.tag = std::to_string(tag);
            if (g->seg >= 1)
                r.seg = std::to_string(NumberAmong(after, static_cast<int>(it - after.begin()), g->seg, tag));
            return;
        }
        long long tag = 0, seg = 0;
        const bool position = !r.seg.empty() && r.seg.back() == '%';
        if (!whole(r.tag, tag) || (!position && !whole(r.seg, seg)) || tag < 0) {
            // Where it stands cannot be told: named, not kept unchanged.
            gone.push_back({r, {}, 0, false});
            return;
        }
        // A position or a missing segment number cannot be counted along the wires, so just the
        // tag is followed.
        if (position || seg < 1) {
            wholeWire(r, tag, position);
            return;
        }
        const Followed f = Follow(before, after, static_cast<int>(tag), seg, false);
        if (f.gone) {
            // The place is looked up in the old wires, the last state in which this one existed.
            // Its number within the wire is stored, which stays meaningful when other wires
            // change.
            const SegPlace p = PlaceAmong(before, static_cast<int>(tag), seg);
            gone.push_back({r, before[static_cast<std::size_t>(p.row)].key, p.seg, tag == 0});
            return;
        }
        if (f.tag != tag) r.tag = std::to_string(f.tag);
        if (f.seg != seg) r.seg = std::to_string(f.seg);
    };
    // A range of segments (a load's, a print card's) keeps what is left of
    // it where the wire of an end went.
    const auto range = [&](RefCells& a, RefCells& b) {
        // Returns false when the two ends cannot be treated as one range; EachRef's callback then
        // follows each end by itself, and that path also records what is gone.
        long long tag = 0, first = 0, last = 0;
        if (GoneAt(a) || GoneAt(b) || !whole(a.tag, tag) || !whole(a.seg, first) || !whole(b.seg, last) ||
            tag < 0 || first < 1 || last < 1)
            return false;
        // A print card's range names a stretch of its wires, which it keeps
        // on a re-segmented wire.
        const bool print =
            a.where >= 6 &&
            PrintCard(NameOf((a.where == 6 ? KeptCards : Tail)[static_cast<std::size_t>(a.row)]));
        const FollowedRange f = FollowRange(before, after, static_cast<int>(tag), first, last, print);
        if (f.gone) return false;
        if (f.tag != tag) a.tag = b.tag = std::to_string(f.tag);
        if (f.first != first) a.seg = std::to_string(f.first);
        if (f.last != last) b.seg = std::to_string(f.last);
        return true;
    };
    EachRef([&](RefCells& a, RefCells* b) {
        if (b && range(a, *b)) return;
        one(a);
        if (b) one(*b);
    });
    // Replaced only now, because GoneAt reads the old list throughout the pass.
    m_gone = std::move(gone);
    ++Renumbered;
}

// The one place that knows where references stand; Renumber and LeftOut both use it. The first
// argument of each reference tells the place: 2 to 4 the grids, 5 the CP boxes, 6 KeptCards, 7
// Tail. The row is an identity in the grids and an index in the last two. The callback may change
// the tag and segment it is given. Changes go straight into the cells, so m_edited does not count
// them as the user's.
void GrdDeck::EachRef(const std::function<void(RefCells&, RefCells*)>& f) {
    // One tag and one or two segments: each segment is followed from the
    // tag as it was (a load's or print card's first and last segment), and
    // the tag takes what the first gives.
    const auto refs = [&](int where, long long row, std::string& tag, std::string& seg, int col,
                          std::string* seg2 = nullptr, int col2 = 0) {
        RefCells a{where, row, col, Trim(tag), Trim(seg)};
        const std::string tagWas = a.tag;
        std::optional<RefCells> b;
        if (seg2) b = RefCells{where, row, col2, tagWas, Trim(*seg2)};
        f(a, b ? &*b : nullptr);
        std::string newTag = a.tag;
        if (b) {
            if (b->seg != Trim(*seg2)) *seg2 = b->seg;
            // If the first segment left the tag unchanged, the second may still have changed it,
            // and its tag is taken then.
            if (newTag == tagWas) newTag = b->tag;
        }
        if (newTag != tagWas) tag = newTag;
        if (a.seg != Trim(seg)) seg = a.seg;
    };
    for (int g = 2; g <= 4; ++g) {
        GrdGrid& grid = Grd[g];
        for (int r = 1; r <= grid.Rows() - 2; ++r) {
            const std::string card = CardNum(g, r);
            const long long id = grid.IdOf(r);
            if (g == 2 && (card == "EX0" || card == "EX5" || card == "EX6"))
                refs(g, id, grid.Cell(r, 2), grid.Cell(r, 3), 3);
            // Load codes have three characters, such as "LD5", while a row without a type gives
            // "-1" and is passed over.
            if (g == 3 && card.size() == 3)
                refs(g, id, grid.Cell(r, 2), grid.Cell(r, 3), 3, &grid.Cell(r, 4), 4);
            if (g == 4 && (card == "TL" || card == "NT")) {
                refs(g, id, grid.Cell(r, 2), grid.Cell(r, 3), 3);
                refs(g, id, grid.Cell(r, 4), grid.Cell(r, 5), 5);
            }
        }
    }
    if (Pan.ChkCP) {
        refs(5, 0, Pan.TxtCP[0], Pan.TxtCP[1], 1);
        refs(5, 0, Pan.TxtCP[2], Pan.TxtCP[3], 3);
    }
    // Cards kept as read (print cards of the first run, every card of the
    // later runs up to an NX card, which starts a structure of its own that
    // the grids do not hold): their fields in place.
    const auto lines = [&](int where, std::vector<std::string>& kept) {
        for (std::size_t i = 0; i < kept.size() && NameOf(kept[i]) != "NX"; ++i) {
            std::string& line = kept[i];
            const std::vector<SegFields> fields = SegFieldsOf(line);
            const std::vector<FieldSpan> spans = EngineFieldSpans(line, 5);
            std::map<std::size_t, std::string> texts;
            for (const SegFields& f : fields)
                for (std::size_t n : {f.tag, f.seg, f.seg2})
                    if (n > 0)
                        texts[n] = n <= spans.size() ? line.substr(spans[n - 1].at, spans[n - 1].size) : "0";
            const std::map<std::size_t, std::string> was = texts;
            for (const SegFields& f : fields) {
                if (f.tag > spans.size() || f.seg > spans.size()) continue;
                refs(where, static_cast<long long>(i), texts[f.tag], texts[f.seg], static_cast<int>(f.seg),
                     f.seg2 > 0 && f.seg2 <= spans.size() ? &texts[f.seg2] : nullptr,
                     static_cast<int>(f.seg2));
            }
            // From the last field to the first: a new text may be longer or shorter than the old,
            // which would shift the spans of all fields after it. Only changed fields are
            // replaced, so the rest of the line keeps its spacing.
            for (auto it = texts.rbegin(); it != texts.rend(); ++it)
                if (it->second != was.at(it->first) && it->first <= spans.size())
                    line.replace(spans[it->first - 1].at, spans[it->first - 1].size, it->second);
        }
    };
    lines(6, KeptCards);
    lines(7, Tail);
}

// Place 1, the geometry grid, has no references but GM rows that lost their copies, so it is
// looked up in a list of its own.
bool GrdDeck::RowGone(int where, long long row) const {
    if (where == 1) return std::find(m_lostCopies.begin(), m_lostCopies.end(), row) != m_lostCopies.end();
    return std::any_of(m_gone.begin(), m_gone.end(),
                       [&](const GoneRef& g) { return g.at.where == where && g.at.row == row; });
}

// Gives the card as the user should see it named. For places 1 to 4, row is a row's identity; for
// 6 and 7 it is an index, which must be within the list.
std::string GrdDeck::RefLine(int where, long long row) const {
    // A card read is named as the file holds it, whatever the following
    // made of it since.
    int at = -1;
    if (where >= 1 && where <= 4) {
        const auto& readAt = m_readAt[static_cast<std::size_t>(where)];
        const auto it = readAt.find(row);
        if (it != readAt.end()) at = it->second;
    } else if (where == 5 && m_cardAt.count("CP")) {
        at = m_cardAt.at("CP");
    } else if (where >= 6) {
        const std::vector<int>& lines = where == 6 ? m_keptAt : m_tailAt;
        if (static_cast<std::size_t>(row) < lines.size()) at = lines[static_cast<std::size_t>(row)];
    }
    if (at >= 0 && static_cast<std::size_t>(at) < m_readLines.size())
        return CardShown(m_readLines[static_cast<std::size_t>(at)]);
    if (where >= 6) return CardShown((where == 6 ? KeptCards : Tail)[static_cast<std::size_t>(row)]);
    if (where == 5)
        return CardShown("CP " + Pan.TxtCP[0] + " " + Pan.TxtCP[1] + " " + Pan.TxtCP[2] + " " + Pan.TxtCP[3]);
    const GrdGrid& g = Grd[where];
    for (int r = 1; r <= g.Rows() - 2; ++r) {
        // This const method cannot complete the identities, so a row that has none yet is passed
        // over.
        if (g.RowId.size() <= static_cast<std::size_t>(r) || g.RowId[static_cast<std::size_t>(r)] != row)
            continue;
        // The columns that hold the card's own fields: a source's up to its
        // imaginary part, a line's up to its length (the ends' shunts show
        // words), every other card's all.
        const std::string card = CardNum(where, r);
        // For "EX0" the line is built from "EX", "0" and columns 2 to 6; columns 7 and 8 repeat
        // the source as magnitude and phase and are no fields of the card.
        const bool source =
            where == 2 && card.size() == 3 && std::string("056").find(card[2]) != std::string::npos;
        const int last = source ? 6 : card == "TL" ? 7 : g.Cols - 2;
        const std::string type = card.size() == 3 ? "\t" + card.substr(2) : "";
        return CardShown(card.substr(0, 2) + type + "\t" + DataPut(where, r, 2, last, false));
    }
    return "";
}

// Names the cards that will not be written: those already dropped, the GM rows without copies and
// the cards with a gone reference, the last kind once per line. It also trims m_gone to the
// references that still stand as recorded, which is why it is not const.
std::vector<std::string> GrdDeck::LeftOut() {
    // A reference the user typed anew since its wire went counts no more.
    std::vector<GoneRef> gone;
    std::vector<std::string> names = Dropped;
    for (int r = 1; r <= Grd[1].Rows() - 2; ++r)
        if (RowGone(1, Grd[1].IdOf(r))) names.push_back(RefLine(1, Grd[1].IdOf(r)));
    const auto name = [&](RefCells& r) {
        const GoneRef* g = GoneAt(r);
        if (!g) return;
        gone.push_back(*g);
        const std::string line = RefLine(r.where, r.row);
        if (std::find(names.begin(), names.end(), line) == names.end()) names.push_back(line);
    };
    EachRef([&](RefCells& a, RefCells* b) {
        name(a);
        if (b) name(*b);
    });
    m_gone = std::move(gone);
    return names;
}

// Removes for good what LeftOut names, together with the rows in m_unknownRows. LeftOut runs first
// for its trimming: a card whose reference was typed anew must not be deleted.
void GrdDeck::ForgetLeftOut() {
    LeftOut();
    // Rows are taken from the bottom up, since each deletion moves the rows below it. The geometry
    // grid comes first: deleting there makes the references follow, which can add gone ones before
    // the other grids are gone through.
    for (int g = 1; g <= 4; ++g)
        for (int r = Grd[g].Rows() - 2; r >= 1; --r)
            if (RowGone(g, Grd[g].IdOf(r)) || m_unknownRows.count({g, Grd[g].IdOf(r)})) DelRow(g, r);
    m_unknownRows.clear();
    if (RowGone(5, 0)) Pan.ChkCP = false;
    // Gone references in these lists are known by index, so erasing from the end keeps the indices
    // of the cards still to be tested valid. m_keptAt and m_tailAt hold each card's line as read
    // and must shrink in step, or RefLine would name the wrong card.
    for (std::size_t i = KeptCards.size(); i-- > 0;)
        if (RowGone(6, static_cast<long long>(i))) {
            KeptCards.erase(KeptCards.begin() + static_cast<std::ptrdiff_t>(i));
            if (i < m_keptAt.size()) m_keptAt.erase(m_keptAt.begin() + static_cast<std::ptrdiff_t>(i));
        }
    for (std::size_t i = Tail.size(); i-- > 0;)
        if (RowGone(7, static_cast<long long>(i))) {
            Tail.erase(Tail.begin() + static_cast<std::ptrdiff_t>(i));
            if (i < m_tailAt.size()) m_tailAt.erase(m_tailAt.begin() + static_cast<std::ptrdiff_t>(i));
        }
    // Cleared last, because RowGone needs these lists in all the loops above.
    m_gone.clear();
    m_lostCopies.clear();
    Dropped.clear();
}
