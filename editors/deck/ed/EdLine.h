// The card editor's line logic, without widgets: how a deck line is
// classified by the card description file, which frame, labels and boxes
// it shows, how its fields reach the boxes and how the boxes are written
// back into a line, and the lookups of the value pickers. The window
// (Ed.cpp) only moves texts between these routines and its controls.
//
// Texts are bytes as read from the files (deck lines may carry Latin-1
// bytes); nothing here decodes them.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/Symbols.h"
#include "shell/lib/Typed.h"

// The most description lines the editor keeps.
constexpr int kMaxCardDesc = 95;
// Boxes of the largest frame (the geometry frame).
constexpr int kMaxBoxes = 13;

// The frames of a card: unknown card (no description), comment frame
// (CM, CE, SY), geometry frame (two integer fields), program control frame
// (four integer fields; also commented-out lines).
enum FrameKind { kNoFrame = -1, kCommentFrame = 1, kGeometryFrame = 2, kControlFrame = 3 };

// The kept lines of a card description file: "!" lines and empty lines
// skipped, at most kMaxCardDesc lines in file order.
std::vector<std::string> KeepCardDescs(const std::vector<std::string>& fileLines);

// The card picker's items: for each run of one card (a line whose first two
// characters differ from the kept line before), "XX : caption".
std::vector<std::string> CardPickItems(const std::vector<std::string>& descs);

// The type key of a description line: its second ":"-part of the first
// comma field, read with any comment removed; "*" when it has none.
std::string DescTypeKey(std::string_view desc);

// The classification of a deck line (SplitLine).
struct LineClass {
    std::string CardName;  // first two characters upper-cased; "' " for a commented-out line
    std::string CardType;  // second field (default separators), "*" when missing
    int DescIdx = 0;       // 1-based index into the descriptions, 0 none
    int FrameCls = 0;      // FrameKind
    int BoxOfs = 0;        // offset of the frame's boxes in Txt and lbl
    int BoxCnt = 1;        // boxes of the frame (ShowFrame narrows it)
};
LineClass SplitLine(const std::vector<std::string>& descs, std::string_view line);

// What the frame of a classified line shows (ShowFrame).
struct FrameView {
    std::string Caption;              // the frame's caption
    std::vector<std::string> Labels;  // 1..BoxCnt (index 0 unused); "" hides label and box
    int Last = 1;                     // the last labelled box: the new BoxCnt
    bool Wide = false;                // the frame takes the wide width
};
FrameView ShowFrame(const std::vector<std::string>& descs, const LineClass& cls);

// A line's texts for the boxes (FillFields): fields 2.. where the engine
// reads them (EngineFields), the comment frame's text whole.
struct LineFields {
    std::string Comment;              // the text after the first "'"
    int PadCnt = -1;                  // TABs before the "'"; -1 when there is no comment
    std::vector<std::string> Fields;  // 1..boxCnt (index 0 unused); field 1 is the card name
};
LineFields FillFields(const LineClass& cls, int boxCnt, std::string_view line);

// The line the boxes make anew (StoreLine on a line just inserted): boxes
// 1..BoxCnt (index 0 unused),
// the comment box's text and the pad count the line had. Trailing empty
// boxes are dropped, an empty box between filled ones is written "0",
// every other box as typed; fields are joined by a blank in the comment
// frame and by sep in the others, or by TAB when a box holds an expression
// with blanks or commas inside (only a TAB line keeps it one field). A card
// box starting with "'" gives "'" and the comment box (a commented-out line
// is edited as a whole).
std::string StoreText(int frameCls, const std::vector<std::string>& boxes, const std::string& comment,
                      int padCnt, const std::string& sep);

// What box n of a geometry or program control line (frameCls) takes, named
// by its label: the card's integer fields (boxes 2 and 3 of the geometry
// frame, boxes 2 to 5 of the program control frame) a whole number of 16
// bits in digits, a segment count ("Segs") from 1; GM's "From tag" a tag
// selection (TagSelTyped); a
// start frequency ("Start MHz") a number above 0; any other box a number
// of at most 1E+30 in size; each also an expression of numbers and
// symbols whose value it takes (model/DeckValue.h).
// The line the boxes make of the line they were filled from (StoreLine on
// any other line): a box that still shows its field leaves the field as it
// stands, a changed one is written in its field's place (a blank one
// between filled ones as "0"), boxes past the line's last field add fields
// with the line's own separator, and trailing blank boxes drop their
// fields. A box holding an expression with blanks or commas makes a line
// that is no TAB line a TAB line (StoreText). What stood after the fields
// stays as it was, separators, "!" comment and other text included; only
// the text after the "'" follows the comment box (a new comment gets one
// pad and "'", an emptied one goes with the blanks before it). A
// commented-out line is "'" and the comment box, as in StoreText.
std::string EditText(const LineClass& cls, const std::string& line, const std::vector<std::string>& boxes,
                     const std::string& comment, const std::string& sep);

TypedRange BoxRange(int frameCls, int n, const std::string& label);
// Why a field's text may not stand in box n of its line: "" when it may (an
// empty field, which the line holds as 0 or not at all, or a deck value in
// BoxRange); else the message naming the box and what it takes. symbols:
// the deck's SY assignments.
std::string FieldRefusal(int frameCls, int n, const std::string& label, const std::string& text,
                         const std::vector<SyAssignment>& symbols);
// FieldRefusal followed by what the box keeps (kept).
std::string BoxRefusal(int frameCls, int n, const std::string& label, const std::string& text,
                       const std::string& kept, const std::vector<SyAssignment>& symbols);
// The first field of a whole line that its box would refuse (FieldRefusal),
// however the line came to be (pasted, uncommented): its box number and
// the message; box 0 when every field is taken, or the line is no card of
// a geometry or program control frame (a comment, an unknown card, a
// commented-out line). An SY line is refused in its text box (2) when a
// symbol's value cannot be worked out (SyLineRefusal, model/DeckCheck.h). A field whose box the card's
// description hides is named by the frame's plain label ("I3", "F2").
struct LineRefusalAt {
    int Box = 0;
    std::string Message;
};
LineRefusalAt LineRefusal(const std::vector<std::string>& descs, std::string_view line,
                          const std::vector<SyAssignment>& symbols);

// A deck line as SplitLine reads its type: a card name written against its
// first field (third character "0" and above, or "-") gets a blank after
// the name; commented-out lines and short lines stay as they are. The
// editor lists and saves its lines as read.
std::string DeckBlank(std::string line);

// The index of the first item whose text before ":" matches key, -1 when
// none. numeric: the numbers are equal; otherwise the text before ":"
// without its last character equals key (a card picker item "GW : ...").
int FindItem(const std::vector<std::string>& items, std::string_view key, bool numeric);

// The type picker's items for the first run of descriptions of the card:
// "key:caption" (a one-character key with a blank in front), " " keys
// skipped; empty when the run has a "*" key or no typed line.
std::vector<std::string> FillTypes(const std::vector<std::string>& descs, std::string_view cardName);

// The option-digit pickers of RP and EX (field I4), four lists; all empty
// for any other card. XndaDigits: how many digits the field has (4 for RP;
// 2 for EX of type 0 or 5; 1 for other EX types; 0 otherwise).
std::array<std::vector<std::string>, 4> FillXnda(std::string_view cardName);
int XndaDigits(std::string_view cardName, std::string_view cardType);
// Box 5 as the option pickers show it: digits alone, fewer than n, padded
// to n digits with leading zeros; any other text unchanged (a "1.5" is not
// made another number the line never held).
std::string PadOptions(const std::string& box, int n);
// Box 5 with digit i (0-based) replaced by the picker item's digit; a box
// too short for it is padded with zeros first.
std::string SetOptionDigit(std::string box, int i, std::string_view item);

// The preset a ground picker opens on: the last k (1-based) with
// diel(k) x 0.95 < b <= diel(k) x 1.05 and cond(k) x 0.95 < c <= cond(k) x 1.05;
// 0 when none. Index 0 of the tables is unused.
int GndPreset(const std::vector<double>& diel, const std::vector<double>& cond, double b, double c);
// The preset a material picker opens on: the last k with
// v(k) x 0.99 < b < v(k) x 1.01; 0 when none.
int MatPreset(const std::vector<double>& values, double b);

// The pieces of a pasted text: cut at CR LF, CR or LF, empty pieces dropped.
std::vector<std::string> SplitPaste(std::string_view text);

// The text of a line inserted for cardName (the card of the line it
// follows, with cardType): the name, and a TAB and the type when the
// card's first description line is typed. A commented-out card gives "'".
std::string InsertText(const std::vector<std::string>& descs, const std::string& cardName,
                       const std::string& cardType);

// The wire (WireTab row) that deck line idx (0-based) stands for: for GW
// its tag's first row, or for a GW with tag 0 its place among the GW lines
// (GM and GR lines multiply the count so far by 1 + their field 3); for EX
// and LD their tag's first row; 0 otherwise or when not found.
int LineWire(const std::vector<std::string>& lines, int idx);
