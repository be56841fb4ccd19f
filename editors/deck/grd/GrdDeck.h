// The grid editor's deck without widgets: five grids of cell texts (one
// card a row) and the option panels that hold the deck's single cards, with
// the rules that tie them together. The window (editors/deck/FrmGrd) shows
// this model on its grids and controls and sends every user action here;
// the deck reader fills it from a file and the deck writer writes it back,
// keeping numbers, symbols and expressions exactly as typed.
//
// Grids: 0 symbols (SY), 1 geometry, 2 sources (EX), 3 loads (LD), 4
// lines and networks (TL, NT). Row 0 holds the headings, column 0 the row
// numbers, column 1 (grids 1..4) the type name, the last column the
// comment; the last row is always an empty input row.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "model/SaveCheck.h"
#include "model/SegFollow.h"
#include "model/Symbols.h"
#include "model/WritNec.h"
#include "shell/lib/Typed.h"

// A length converted for showing: the text it came from and the metres per
// unit of that text. The shown text is rounded; the source keeps the exact
// value, so a length the user leaves alone is written back as it was read
// and unit switches come back to the same text. scale 0: no source.
struct LengthSource {
    std::string text;
    double scale = 0;
};

// One grid's texts, row by row (index = Cols x row + col), with the source
// of every length cell that a unit switch converted and, per row, the
// fields of the row's card that no column holds (kept as read).
struct GrdGrid {
    int Cols = 1;
    std::vector<std::string> Text{""};
    std::vector<int> Width{400};  // twips per column
    std::vector<int> Align{4};    // alignment code per column (1 left, 4 centre, 7 right)
    std::vector<LengthSource> Source;
    std::vector<std::string> RowKeep;
    // Per row, card lines kept as read that stand after the row's card (a
    // GS card, which scales every row before it); row 0's stand before the
    // first row. A removed row's lines go to the row before it, so that
    // they still stand after the same rows.
    std::vector<std::vector<std::string>> RowAfter;
    // Per row, a number no other row of the grid had: the row's identity
    // through inserts, deletes and moves of other rows.
    std::vector<long long> RowId;
    long long NextId = 1;

    int Rows() const { return static_cast<int>(Text.size()) / Cols; }
    const std::string& Cell(int row, int col) const { return Text[Cols * row + col]; }
    std::string& Cell(int row, int col) { return Text[Cols * row + col]; }
    // The source of a cell (sized with the texts on first use).
    LengthSource& SourceOf(int row, int col);
    const LengthSource& SourceOf(int row, int col) const;
    std::string& KeepOf(int row);
    const std::string& KeepOf(int row) const;
    std::vector<std::string>& AfterOf(int row);
    const std::vector<std::string>& AfterOf(int row) const;
    // Ids for rows that have none yet (RowId sized to the rows), then the
    // row's; SetId gives a row the id of a row it stands for again.
    void SyncIds();
    long long IdOf(int row);
    void SetId(int row, long long id);
    void SetRows(int rows);
    void InsertRow(int row);
    void RemoveRow(int row);
};

// The column description of one grid: alignments, the columns with a pick
// editor (slot 1 the type column; slots 2..4 follow the current row's
// card) and their lists, and the card codes of the type names.
struct GridDescRec {
    std::string ColAlign;
    std::array<int, 5> PickCol{};           // slots 1..4 (0 unused)
    std::array<std::string, 5> PickList{};  // "~" combo, "!" button, "?" check box, else list
    std::string CardCodes;
};

// A card field that a panel control stands for only in part (GE's flag,
// GD's boundary, FR's count and step without a sweep): the text read and
// what the panels made of it then. While the panels still make the same,
// the text read is written back.
struct KeptField {
    std::string text, made;
    std::string Out(const std::string& now) const { return !text.empty() && now == made ? text : now; }
};

// The panel controls' values and enabled states. Names follow the controls.
struct GrdPanels {
    // Scaling (GS)
    std::string TxtGS = "1.0";
    bool TxtGSEnabled = false;
    // Frequency (FR); FrStep is the deck's stepping kind (FR field 1)
    std::array<std::string, 3> TxtFr{"299.8", "", ""};
    bool ChkFr = false;
    std::string FrStep = "0";
    // Ground (GN, GD, GE)
    int CmbGN = 0;  // 0 free space, 1 fast, 2 perfect, 3 real, 4 MiniNec ground
    bool ChkGE = false, ChkGEEnabled = false;
    std::array<int, 2> CmbGnd{-1, -1};  // preset index, -1 none
    std::array<std::string, 2> TxtCond, TxtDiel;
    std::array<bool, 2> ValuesEnabled{};  // the preset for typed values is chosen
    bool FraGN = false, FraGD = false, FraScr = false;
    bool ChkScr = false, ChkScrEnabled = false, ChkGD = false, ChkGDEnabled = false;
    std::array<std::string, 3> txtScr{"", "", ""};  // radials, length, wire radius
    std::array<std::string, 2> TxtGD{"", ""};       // distance, depth
    int OptGD = 3;                                  // 3 circular boundary, 2 perpendicular to Y
    // Others
    bool ChkCP = false;
    std::array<std::string, 4> TxtCP;
    bool ChkKH = false;
    std::string TxtKH;
    std::array<bool, 2> ChkGF{};  // read (GF), write (WG)
    std::string TxtGF;
    bool ChkEK = true;
    std::array<std::string, 11> TxtRP;  // 1..10
    std::string TxtCM;                  // lines joined by CR LF
    std::string TxtCE;                  // the text of the CE card, kept as read
    // Sources of the lengths shown in units: txtScr(1), txtScr(2), TxtGD(0), TxtGD(1).
    std::array<LengthSource, 3> ScrSource;
    std::array<LengthSource, 2> GdSource;
    KeptField Ge, GdKind, FrCount, FrSize;
    // The comments of the single cards (GS, GE, GN, GD, EK, KH, CP, FR, GF, WG, RP).
    std::map<std::string, std::string> CardComment;
    // Page switches
    bool ChkGC = false, ChkEX = false, ChkLD = false, ChkTL = false;
};

class GrdDeck {
public:
    GrdDeck();

    // Reads the pick lists data/conduc.txt, dielec.txt, ground.txt and
    // tooltip2.txt (a missing file leaves its lists empty).
    void LoadLists();
    // Sets a grid's columns from a width setting (comma list of twips up to
    // its first negative value, at most 20 columns).
    void SetWidths(int grid, const std::string& widths);
    // The width setting of a grid: columns 1.. as "w," and then "-1".
    std::string WidthSetting(int grid) const;

    std::array<GrdGrid, 5> Grd;
    std::array<GridDescRec, 5> GridDesc;
    GrdPanels Pan;
    std::vector<std::string> CondNames, CondValues, DielNames, DielValues;
    std::vector<std::string> GndNames, GndCond, GndDiel, TipKeys, TipTexts;
    // NE, NH, XQ, PT and PQ lines of the deck's first run, and its CP
    // cards after the first (which the coupling panel holds), kept as read.
    std::vector<std::string> KeptCards;
    // The lines after the first run (after its first XQ, RP, NE or NH card,
    // or from an NX card on) up to EN, kept as read: further runs.
    std::vector<std::string> Tail;
    // Cards of the deck that the editor cannot hold (an unknown card or
    // type, a GC card after no wire), as the deck holds them (CardShown):
    // named for the question before a save would drop them.
    std::vector<std::string> Dropped;

    int CurGrid = 1, CurRow = 1;
    int GsOption = 0;  // unit of the geometry grid: 0 m, 1 wavelengths, 2 ft, 3 in, 4 custom
    int ShownLenUnit = 0, ShownRadUnit = 0;
    int SaveAsFlag = 0;
    std::array<int, 5> LastRow{}, LastCol{};
    // Every change of the deck marks it changed here (DeckDirty), and then
    // runs OnChanged, through which the window shows the changed state.
    void Changed();
    std::function<void()> OnChanged;

    // Cells and rows. GetCel trims blanks; PutRow reads commas as TABs when
    // the text holds no TAB, leaves cells of empty fields unchanged and
    // drops fields beyond the last column.
    std::string GetCel(int grid, int row, int col) const;
    void PutCel(int grid, int row, int col, const std::string& text);
    std::string GetRow(int grid, int row, int startCol) const;
    // What a value cell takes where it holds a number: named by its
    // column's heading, a whole number of 16 bits in digits in a card's
    // integer field, else any number of at most kLargestTyped in size.
    TypedRange CellRange(int grid, int row, int col) const;
    // Why a typed text may not stand in a cell: "" when it may, else the
    // message of its refusal, which names the cell, what it takes and the
    // text it keeps. The type and the comment columns take any text; a
    // symbol cell its definitions (SymbolRefusal); every other cell its own
    // text, a name its pick list offers (picks: the list's items), a number
    // in its range (CellRange; a segment column also a percent), or another
    // expression that the deck reader can read, whose names are symbols
    // (model/DeckValue.h: the symbol grid's, or predefined) and whose value
    // lies in the range; an empty text only where the cell was empty or its
    // column is no field of the card (no heading). A text the engine reads
    // as a number ("1e999", "nan") is a number. A source's magnitude and
    // phase take plain numbers only.
    std::string CellRefusal(int grid, int row, int col, const std::string& text,
                            const std::vector<std::string>& picks) const;
    // A symbol cell's text: definitions name=value apart by commas, each
    // name one name and each value a deck value of at most kLargestTyped
    // in size, worked out with the symbol grid's definitions; emptied only
    // where it was empty (the cells that use a symbol would read 0).
    std::string SymbolRefusal(int row, int col, const std::string& text) const;
    // The same for a panel box of a deck value that held before when it
    // got the focus.
    std::string ValueRefusal(const std::string& text, const TypedRange& range,
                             const std::string& before) const;
    // The assignments of the symbol grid's rows, in order.
    std::vector<SyAssignment> Symbols() const;
    void PutRow(int grid, int row, const std::string& text);
    // Inserts an empty row at row (filled from text when given) and
    // renumbers the rows below; the input row's number stays empty.
    void InsRow(int grid, int row, const std::string& text);
    // Removes a data row and returns its cells from column 1 joined by TAB;
    // nothing and "" for the input row.
    std::string DelRow(int grid, int row);
    // Appends a data row before the input row; returns its index.
    int AddRow(int grid);

    // Card codes and type names ("GW" <-> "Wire", "EX0" <-> "Voltage-src").
    std::string CardNum(int grid, int row) const;
    std::string CardStr(int grid, int row) const;
    // The headings and pick slots 2..4 of grid CurGrid for row CurRow.
    void UpdHeading();

    // Converts the length cells of a grid between units (0 m, 1 wavelengths,
    // 2 ft, 3 in, 4 the custom factor GsScale); grid 0 stands for the ground
    // panel (radius units 0 mm, 1 in). With old == new it only checks that
    // every length cell is a plain number. -1 when all were, else 0.
    int CvtScale(int grid, int oldUnit, int newUnit, int oldRad, int newRad);
    // The same between two scales in metres per unit; convert false only checks.
    int ConvertLengths(int grid, double from, double to, bool convert);

    // Panel handlers: what a user's choice in the control does.
    void ChooseScale(int option);  // OptGS(option)
    // The option a read deck's GS factor stands for, shown without a change
    // of the factor as written (a factor within 0.1 % of a wavelength stays
    // as it is, so that a save leaves it alone).
    void ShowScale(int option);
    bool LeaveScaleBox();  // TxtGS: true when the structure is resized
    // TxtFr(0): true when the structure is resized. With the geometry in
    // wavelengths a new frequency makes the GS factor the wavelength at it
    // (the grid's numbers stay, so the structure keeps its size in
    // wavelengths); a box left unchanged changes nothing.
    bool LeaveFreqBox();
    void ChooseGround(int index);           // CmbGN
    void ChoosePreset(int box, int k);      // CmbGnd(box): k -1 keeps the selection
    void CheckSecondGround(bool on);        // ChkGD
    void CheckScreen(bool on);              // ChkScr
    void CheckSweep(bool on);               // ChkFr
    void CheckGeoFile(int which, bool on);  // ChkGF(which)
    void CheckTaper(bool on);               // ChkGC: headings only, the deck stays unchanged
    bool WavelengthAllowed() const;         // the frequency box holds a number above 0

    // The state of a new, empty deck.
    void ClearData();

    // Splits a deck line into card, comment and fields (TAB-joined; the
    // rest of the line for CM, CE and SY).
    static std::string DataGet(std::string& line, std::string& card, std::string& comment);
    // Reads a deck (after ClearData). opened: whether the file was there.
    void DataRead(const std::vector<std::string>& lines, bool opened = true);
    // Reads the deck file at path (a missing file reads as an empty deck).
    // False when the file is there but could not be read whole (a box has
    // said why): nothing is read then.
    bool DataReadFile(const std::string& path);
    // One row's cells first..last as card fields: the cells as written
    // (a length with a source: its exact value), an empty cell "0" up to
    // the last field the card needs (its heading names a value that is not
    // in parentheses) or the last filled one, trailing empty cells left
    // out; withComment: the row's comment follows as TAB, "'" and its text.
    std::string DataPut(int grid, int row, int first, int last, bool withComment) const;
    // The text of a cell as the writer puts it on the card.
    std::string CellOut(int grid, int row, int col) const;
    // The number of fields of the row's card among columns first..last
    // that its heading names (not in parentheses): the deck loader needs them.
    int Needed(int grid, int row, int first, int last) const;
    // Writes the deck line by line; false when a line failed.
    bool DataWrite(const DeckLineWriter& writeLine);
    // Writes the deck into file (CR LF lines); false when it failed (the
    // old file is then left as it was). Clears DeckDirty and SaveAsFlag
    // once the whole deck is on the disk.
    bool DataWrite(const std::string& file);

    // Rows as text: rows first..first+n-1 from column 1, joined by CR LF.
    // The text is remembered with the metres per unit of each geometry
    // row's lengths, so that a paste of it keeps the wires' size.
    std::string CopyRows(int grid, int first, int n);
    // Removes a data row as DelRow does, its text remembered as CopyRows
    // remembers it.
    std::string CutRow(int grid, int row);
    // Why a paste of rows would not fit grid: "" when it fits, else the
    // message naming the first row of the paste that does not and what in
    // it. The lines of text (split at CR LF, CR or LF; at most 100) hold
    // cells from column 1 apart by TABs, or by commas where a line holds no
    // TAB; a line of empty cells is an empty row. A line must hold no more
    // cells than the grid has columns, a type of the page (the save drops
    // a row without one) and values only in its card's columns; no blank
    // cell where the engine divides by its card's field (a wire's radius,
    // a load's conductivity); each cell must hold what its column would
    // take typed into a new row
    // (CardCellRefusal; on the symbol page definitions, which may use the
    // symbols that rows before define).
    std::string PasteRefusal(int grid, const std::string& text) const;
    // The names the pick list of a column of a card's row offers, which
    // its cell takes as they are (CellRefusal's picks).
    std::vector<std::string> CellPicks(int grid, const std::string& card, int col) const;
    // Inserts the lines of text (as PasteRefusal splits them) before row;
    // returns the number inserted: none when PasteRefusal refuses them. Geometry rows of the text
    // last copied or cut that land under other GS cards than they stood
    // under keep their size: their lengths are written for their new place
    // (a number shown to 6 characters and written exactly, an expression
    // multiplied by the ratio).
    int PasteRows(int grid, int row, const std::string& text);
    // Metres per unit of the lengths of geometry row `row`: the factor of
    // the scale panel times those of the GS cards standing after the row
    // (each scales the rows before it); 0 when one of them is no plain
    // number above 0.
    double RowScale(int row) const;
    // RowScale of every row at once, kept while a deck is written (the
    // grid does not change meanwhile); cleared, RowScale works it out.
    void KeepRowScales();
    std::vector<double> m_rowScales;
    // The selection operations: 0 make, 1 add, 2 multiply the cells of the
    // block between (r0, c0) and (r1, c1) by input. Columns 2..Cols-2 only.
    // A new text a cell would not take (CellRefusal; a sum or product may
    // leave the range), or an operand that is no number in range nor an
    // expression, changes nothing: the message of its refusal is returned,
    // "" when the cells changed.
    std::string SameValue(int grid, int r0, int c0, int r1, int c1, int kind, const std::string& input);

    // The cards the editor cannot keep (Dropped) and those whose segment
    // went with a wire the user deleted (a reference of a source, load,
    // line, network, coupling or print card on it, a load's range only when
    // nothing of it is left) or can no longer be told (a tag or segment
    // that is no number nor expression of the deck's symbols, after the
    // wires changed), and the GM cards whose tag selection took wires
    // before a change of the geometry and takes none after it: named, by
    // their card lines, in the question before a save, which leaves them
    // out. Each name once.
    std::vector<std::string> LeftOut();
    // After a save: the rows and cards that it left out go.
    void ForgetLeftOut();
    // The cards of the deck as read that a save would move to another wire,
    // place or group though the user did not edit them (MovedCards of
    // model/SaveCheck.h), by their lines as read. leaveAsked: but those
    // LeftOut names, which the question about them asks about.
    std::vector<std::string> Moved(bool leaveAsked = true);
    // After a save to the model's file: the deck the last DataWrite wrote
    // is the deck as read for the next save's check.
    void Rebase();
    // Counts the changes of the geometry that numbered references anew (the
    // window shows the grids and panels again).
    int Renumbered = 0;

    // The tip for a card, its type character and a field number; "" none.
    std::string TipFor(const std::string& card, const std::string& typeChar, const std::string& field,
                       bool geometry) const;

    // The caption of a scaling option.
    static std::string ScaleCaption(int option);

private:
    // A GS card as read: the geometry rows before it, its line, its factor
    // and its comment.
    struct ScaleCard {
        int row;
        std::string line, factor, comment;
    };
    void PlaceScales(const std::vector<ScaleCard>& scales);
    void ApplyGround();
    // line: the card as read, which names it where the editor cannot hold it.
    void ReadGround(const std::string& card, const std::string& f, std::string_view line);
    void MatchPreset(int box, const std::string& diel, const std::string& cond);
    void CompleteRow(int grid, int row, const std::string& card);
    void Finish(const std::string& ge);
    std::string GeValue() const;
    std::string GdKindValue() const;
    std::vector<std::string> RowFields(int grid, int row, int first, int last) const;
    void ConvertPanels(double fromLen, double toLen, double fromRad, double toRad);
    int PresetCount() const { return static_cast<int>(GndNames.size()); }
    // Why value (text as typed, with a segment's "%" cut) may not stand for
    // a deck value: "" when it may (empty only where emptyTaken), else the
    // message naming text, what range takes and closing.
    std::string Refusal(const std::string& text, const std::string& value, const TypedRange& range,
                        bool emptyTaken, const std::string& closing) const;
    // CellRefusal for column col of a row of card (its code), which held
    // before there; closing ends a refusal's message.
    std::string CardCellRefusal(int grid, const std::string& card, int col, const std::string& text,
                                const std::string& before, const std::vector<std::string>& picks,
                                const std::string& closing) const;
    TypedRange CardRange(int grid, const std::string& card, int col) const;
    // A type cell's text: a type name of the grid's cards.
    std::string TypeRefusal(int grid, const std::string& text, const std::string& closing) const;
    // A symbol cell's definitions, worked out with symbols.
    std::string DefinitionsRefusal(const std::string& text, std::vector<SyAssignment> symbols,
                                   const std::string& closing) const;
    // The card code of a type name ("Wire" -> "GW"); "-1" for none, " "
    // for a separator of the type list.
    std::string CardOf(int grid, const std::string& type) const;
    static bool IsCard(const std::string& code);
    // The pick editors of a card's row beyond the type column: (column,
    // list) for pick slots 2..4 (UpdHeading).
    std::vector<std::pair<int, std::string>> PickSlots(int grid, const std::string& card) const;

    // The rows CopyRows or CutRow last gave as text, with RowScale of each
    // geometry row then.
    struct CopiedRows {
        int grid = -1;
        std::string text;
        std::vector<double> scale;
        std::vector<std::vector<LengthSource>> sources;  // per row, per column
        std::vector<long long> ids;                      // the rows' identities
    };
    void Remember(int grid, int first, int n, const std::string& text);
    void KeepCopiedSize(int first, int n);
    void ShowRowsInPanelUnit();

    double m_boxFreq = 0;  // MHz: the frequency box's value when last read or left
    CopiedRows m_copied;

    // The cards that name segments keep them through every change of the
    // geometry rows: after each, their tags and numbers follow the wires
    // (model/SegFollow.h), a wire keyed by its row's identity, a copy by
    // its copy card's. A reference whose wire went keeps its text and where
    // it stood, and follows again when that wire comes back (a cut row
    // pasted back) while the user left its cells alone.
    struct RefCells {
        int where;      // 2..4 a grid, 5 the coupling panel, 6 a kept card, 7 a card of a later run
        long long row;  // the grid row's identity, the kept line's index
        int col;        // the segment's column (box, field)
        std::string tag, seg;
    };
    struct GoneRef {
        RefCells at;
        std::vector<long long> key;  // the wire it stood on
        long long seg;               // its segment on that wire
        bool overall;                // numbered over the structure (tag 0)
    };
    // The wires of the geometry grid in the engine's order; known false
    // where a tag, a count or a copy card's field is no plain number.
    WireRun Wires(bool& known);
    void FollowWires();
    // Gives a GM card whose tag selection is one tag the tag the wires
    // above it that bore it took (all the same, none bearing it now), one
    // whose selection is a range the range moved as its wires moved (all
    // by the same shift); true when a selection changed.
    bool FollowSelections(const WireRun& before, const WireRun& after);
    // Notes the GM rows whose tag selection took wires before a change and
    // takes none after it (their copies went: the rows are named and left
    // out like a gone reference), and forgets those that take wires again.
    void MarkLostCopies(const WireRun& before, const WireRun& after);
    void Renumber(const WireRun& before, const WireRun& after);
    // Calls f with the tag and segment texts of every segment reference
    // (with the second end of a range: a load's or print card's last
    // segment on the same tag), then writes back what f left in them.
    void EachRef(const std::function<void(RefCells&, RefCells*)>& f);
    // The card line of a reference's row, panel or kept card, its fields
    // apart by blanks, as the question before a save names it.
    std::string RefLine(int where, long long row) const;
    const GoneRef* GoneAt(const RefCells& r) const;
    bool RowGone(int where, long long row) const;
    // Where the cards after GE stood in the deck as read (its line
    // numbers): the rows of grids 2..4 by identity, the single cards by
    // name, the kept cards by index. The writer writes them in that order
    // (a new or moved row after the row before it), so the groups nec2c
    // forms stay as read: a later group of LD, EX or NT/TL cards replaces
    // the one before it.
    std::array<std::map<long long, int>, 5> m_readAt;
    std::map<std::string, int> m_cardAt;
    std::vector<int> m_keptAt, m_tailAt;
    // The rows of cards read that the grids cannot hold (no type shown);
    // named by LeftOut, and gone from the grids once a save left them out.
    std::set<std::pair<int, long long>> m_unknownRows;
    // The deck as read (after a save: as written), for the check before
    // the next save (model/SaveCheck.h).
    std::vector<std::string> m_readLines;
    // The cells the user typed a new value into: by grid (symbols and
    // grids 2..4), the row's identity and its columns; and the coupling
    // panel's texts as read or last followed.
    std::array<std::map<long long, std::set<int>>, 5> m_edited;
    std::array<std::string, 4> m_cpFollowed;
    // What the last DataWrite wrote: each line with the line read it stands
    // for and the fields the user typed, the lines read the user deleted,
    // and how each line's owner learns where it stands now.
    SaveEdits m_written;
    std::vector<std::function<void(int)>> m_places;
    // A block of lines to write after GE, and where it stood as read (-1:
    // not read).
    struct Placed {
        int at = -1;
        int grid = -1;  // 2..4 a row of that grid
        std::vector<std::string> lines;
        std::vector<int> typed;
        std::function<void(int)> place;
    };
    // The blocks in the order they stood in the deck as read; a block not
    // read, or a row moved before rows read after it, after the block
    // before it in the given order.
    static std::vector<const Placed*> InReadOrder(const std::vector<Placed>& blocks);
    // Puts the symbol rows into the lines written from line from on, each
    // where it stood as read: before the first line read after it (the run
    // works the definitions out in the deck's order, so a name defined
    // again holds its earlier value for the cards before); a new row after
    // the row above it, the first at from.
    void PlaceSymbols(const std::vector<Placed>& symbols, std::size_t from);
    // The fields of a row's card line the user typed: of those that differ
    // from its line as read, the segment fields only where a tag or segment
    // cell was typed.
    std::vector<int> TypedFields(int grid, long long id, int at, const std::string& line) const;
    // The lines read whose rows the user deleted from the grids.
    std::vector<int> DeletedRows();
    // The rows the user added to the geometry, source, load and line grids
    // that hold text but no card type, so that no line is written for them:
    // each named by its page, grid and row with its fields, for the check
    // before a save.
    std::vector<std::string> UnwrittenRows();
    WireRun m_wires;
    bool m_wiresKnown = true;
    bool m_follow = true;  // off while a deck is read
    std::vector<GoneRef> m_gone;
    std::vector<long long> m_lostCopies;  // GM rows' identities (MarkLostCopies)
};

// Splits text at every sep (an empty item between two separators counts).
std::vector<std::string> SplitExact(const std::string& text, char sep);
// The 1-based position of item in the sep list, without regard to case; 0
// when absent.
int FldIdx(const std::string& list, const std::string& item, char sep);
// Metres per unit of a length unit (0 m, 1 wavelengths at Freq, 2 ft, 3 in,
// 4 GsScale) and of a radius unit (0 mm, 1 in).
double LengthScale(int unit);
double RadiusScale(int unit);
// The scale panel's factor as the grid's units take it: a plain number's
// value, 0 for an expression (which the pre-processor evaluates).
double ScaleOf(const std::string& factor);
// A plain number shown in unit `from` (metres per unit) converted for
// showing in unit `to`: rounded to 6 characters, or the source's own text
// in the source's unit. The source follows: it is kept while the text is
// what it shows, else the text becomes the source. Other text stays.
void ShowLength(std::string& text, LengthSource& source, double from, double to);
// The text to write for a length shown in unit `from`, in unit `to`: the
// source's exact value while the text is what it shows, else the text's
// value converted in full; other text unchanged.
std::string ExactLength(const std::string& text, const LengthSource& source, double from, double to);
