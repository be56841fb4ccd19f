// The card editor's line logic: classification by the card descriptions,
// the frame a line shows, the field split, the line the boxes make, the
// picker lookups; and the two card description files the program ships.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "editors/deck/ed/EdLine.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Settings.h"
#include "support/TestRoot.h"

namespace {

// A small description file: an EX run with types 0, 1 and 5, an RP run
// whose last line is the " " fallback, untyped GW, CM and commented lines.
const std::vector<std::string> kDescs = {
    "CM:*:Comment,Text",
    "GW:*:Wire,Tag,Segs,X1,Y1,Z1,X2,Y2,Z2,Radius",
    "GH:*:Helix,Tag,Segs,S,HL,A1,B1,A2,B2,RAD,X,Y,Z",  // F10 labelled: the wide frame
    "GM:*:Move,Tag+,Copies,RX,RY,RZ,MX,MY,MZ,F9",      // last labelled box F9: narrow
    "EX:0:Voltage,Type,Tag,Seg,Opt.,Re,Im",
    "EX:1:Plane wave,Type,NT,NP,Opt.,Theta",
    "EX:5:Slope,Type,Tag,Seg,Opt.,Re,Im",
    "RP:0:Far field,Mode,NT,NP,Opt.,T0,P0,DT,DP,*,G,F7,X8",
    "RP: :Other,Mode,NT,NP,Opt.",
    "GN:2:Sommerfeld,Type,Radls,*,*,Diel.,Cond.",
    "' :*:Commented out",
};

LineClass Split(const std::string& line) { return SplitLine(kDescs, line); }

TEST(EdLineTest, SplitLinePicksTheDescriptionOfTheType) {
    struct Row {
        const char* line;
        int descIdx;  // 1-based
        int frame;
        int boxCnt;
    };
    const Row rows[] = {
        {"EX 5 1 1 0 1 0", 7, kControlFrame, 12},   // its own type
        {"EX5 1 1 0 1 0", 7, kControlFrame, 12},    // its type after a glued name
        {"EX 9 1 1 0 1 0", 7, kControlFrame, 12},   // no line names 9: the run's last
        {"EX", 5, kControlFrame, 12},               // no type: the first
        {"ex 1 3 3 0 90", 6, kControlFrame, 12},    // names are upper-cased
        {"RP 0 37 73 1000", 8, kControlFrame, 12},  // typed line
        {"RP 3 37 73 1000", 9, kControlFrame, 12},  // " " only as the fallback
        {"GW 1 21 0 0 0 0 0 1 .001", 2, kGeometryFrame, 13},
        {"CM text", 1, kCommentFrame, 2},
        {"'GW 1 21", 11, kControlFrame, 12},
        {"XQ", 0, kNoFrame, 1},
    };
    for (const Row& r : rows) {
        const LineClass c = Split(r.line);
        EXPECT_EQ(c.DescIdx, r.descIdx) << r.line;
        EXPECT_EQ(c.FrameCls, r.frame) << r.line;
        EXPECT_EQ(c.BoxCnt, r.boxCnt) << r.line;
    }
    EXPECT_EQ(Split("'GW 1").CardName, "' ");
    EXPECT_EQ(Split("EX").CardType, "*");
}

TEST(EdLineTest, ShowFrameLabelsHidesAndWidens) {
    const FrameView gw = ShowFrame(kDescs, Split("GW 1 1"));
    EXPECT_EQ(gw.Caption, "Wire");
    EXPECT_EQ(gw.Last, 10);
    EXPECT_EQ(gw.Labels[1], "Card");
    EXPECT_EQ(gw.Labels[10], "Radius");
    EXPECT_FALSE(gw.Wide);
    EXPECT_TRUE(ShowFrame(kDescs, Split("GH 1")).Wide);   // F10 labelled
    EXPECT_FALSE(ShowFrame(kDescs, Split("GM 1")).Wide);  // F9 last
    const FrameView rp = ShowFrame(kDescs, Split("RP 0"));
    EXPECT_EQ(rp.Last, 12);  // a "*" in the middle hides box 10 only; X8 has no box
    EXPECT_EQ(rp.Labels[10], "");
    EXPECT_TRUE(rp.Wide);
    const FrameView gn = ShowFrame(kDescs, Split("GN 2 0 0 0 13 .005"));
    EXPECT_EQ(gn.Labels[4], "");
    EXPECT_EQ(gn.Labels[7], "Cond.");
}

TEST(EdLineTest, FillFieldsSplitsAtTabOnlyWhenTheThirdCharacterIsTab) {
    PadChr = '\t';
    const std::string tabbed = "GW\t3\t5\t0\t-h / 4\t12";
    const LineFields t = FillFields(Split(tabbed), 7, tabbed);
    EXPECT_EQ(t.Fields[2], "3");
    EXPECT_EQ(t.Fields[5], "-h / 4");
    EXPECT_EQ(t.Fields[7], "");  // missing
    // Blanks between TABs are no field, numbers apart by blanks are several.
    const std::string runs = "GW\t3\t5 0\t \t-h / 4\t\t12";
    const LineFields r = FillFields(Split(runs), 7, runs);
    EXPECT_EQ(std::vector<std::string>(r.Fields.begin() + 2, r.Fields.end()),
              (std::vector<std::string>{"3", "5", "0", "-h / 4", "12", ""}));
    const std::string blanks = "GW 3 5 0 -h / 4 12";
    EXPECT_EQ(FillFields(Split(blanks), 7, blanks).Fields[5], "-h");
    // A comment with its pads, and a CM line with or without a blank.
    const std::string commented = "GW 1 21\t\t'feed wire";
    const LineFields c = FillFields(Split(commented), 3, commented);
    EXPECT_EQ(c.Comment, "feed wire");
    EXPECT_EQ(c.PadCnt, 2);
    EXPECT_EQ(c.Fields[3], "21");
    EXPECT_EQ(FillFields(Split("CM dipole"), 2, "CM dipole").Fields[2], "dipole");
    EXPECT_EQ(FillFields(Split("CMdipole"), 2, "CMdipole").Fields[2], "dipole");
    const LineFields out = FillFields(Split("'GW 1 21"), 1, "'GW 1 21");
    EXPECT_EQ(out.Comment, "GW 1 21");
}

TEST(EdLineTest, StoreTextRules) {
    struct Row {
        int frame;
        std::vector<std::string> boxes;  // from box 1
        std::string comment;
        int pad;
        const char* want;
    };
    const Row rows[] = {
        // Trailing blank boxes are dropped, a blank between filled ones is "0".
        {kGeometryFrame, {"GW", "1", "", "0", "", " "}, "", -1, "GW\t1\t0\t0"},
        // Large numbers are stored as typed, in every integer box.
        {kGeometryFrame, {"GW", "40000", "40000"}, "", -1, "GW\t40000\t40000"},
        {kControlFrame, {"LD", "5", "1", "40000", "40000"}, "", -1, "LD\t5\t1\t40000\t40000"},
        // The comment frame joins by a blank and keeps its text.
        {kCommentFrame, {"CM", "40000 elements"}, "", -1, "CM 40000 elements"},
        {kCommentFrame, {"CM", ""}, "", -1, "CM"},
        // The comment comes back with its pads, or one pad when it is new.
        {kControlFrame, {"EX", "0", "1"}, "feed", 2, "EX\t0\t1\t\t'feed"},
        {kControlFrame, {"EX", "0", "1"}, "new", -1, "EX\t0\t1\t'new"},
        {kControlFrame, {"EX", "0"}, " ", -1, "EX\t0"},
        // A commented-out line is "'" and the comment box.
        {kControlFrame, {"' ", "x"}, "GW 1 21", -1, "'GW 1 21"},
    };
    PadChr = '\t';
    for (const Row& r : rows) {
        std::vector<std::string> boxes{""};
        boxes.insert(boxes.end(), r.boxes.begin(), r.boxes.end());
        EXPECT_EQ(StoreText(r.frame, boxes, r.comment, r.pad, "\t"), r.want) << r.want;
    }
    // The chosen separator joins the fields unless a box holds an
    // expression with blanks or commas, which only a TAB line keeps whole.
    const std::tuple<std::vector<std::string>, const char*, const char*> joined[] = {
        {{"GW", "1", "21"}, ", ", "GW, 1, 21"},
        {{"GW", "1", "21", "-h / 4", ""}, ", ", "GW\t1\t21\t-h / 4"},
        {{"GW", "1", "21", "0", "0.5 mm"}, " ", "GW\t1\t21\t0\t0.5 mm"},
        {{"GW", "1", "21", "h,2"}, " ", "GW\t1\t21\th,2"},
        {{"GW", "1", "21", " -h/4 ", "3 4"}, " ", "GW 1 21  -h/4  3 4"},  // outer blanks, numbers apart
        {{"SY", "a=1, b=a / 2"}, ", ", "SY a=1, b=a / 2"},
    };
    for (const auto& [fields, sep, want] : joined) {
        std::vector<std::string> boxes{""};
        boxes.insert(boxes.end(), fields.begin(), fields.end());
        EXPECT_EQ(StoreText(fields[0] == "SY" ? kCommentFrame : kGeometryFrame, boxes, "", -1, sep), want);
    }
}

// An edit of a line as read: the fields edited are written in their
// places, the rest of the line stays (separators, a glued name, what stands
// after the fields); the comment box changes only the text after the "'".
TEST(EdLineTest, EditTextKeepsTheLineButWhatWasEdited) {
    struct Row {
        std::string line;
        std::vector<std::pair<int, std::string>> edits;  // box, text typed
        const char* comment;                             // nullptr: as the line has it
        const char* sep;                                 // the chosen separator
        const char* want;
    };
    const Row rows[] = {
        {"EX 0 1 6 0 1 0 ' trailing comment", {{6, "2"}}, nullptr, "\t", "EX 0 1 6 0 2 0 ' trailing comment"},
        {"EX 0 1 6 0 1 0   ! other", {{6, "2"}}, nullptr, "\t", "EX 0 1 6 0 2 0   ! other"},
        {"ex,0,1,6,0,1,0", {{4, "7"}}, nullptr, "\t", "ex,0,1,7,0,1,0"},
        {"GW3 11 0 0 0 0 0 1 .001", {{2, "4"}}, nullptr, "\t", "GW4 11 0 0 0 0 0 1 .001"},
        {"GW\t3\t11  0 0 0\t0 0 1\t.001\t'w", {{4, "0.1"}, {9, "2"}}, nullptr, " ",
         "GW\t3\t11  0.1 0 0\t0 0 2\t.001\t'w"},
        // Fields added with the line's separator, or the chosen one after a
        // lone name (a blank for a TAB, which would make a TAB line).
        {"EX 0 1 6 0 1 ' c", {{7, "0.5"}}, nullptr, "\t", "EX 0 1 6 0 1 0.5 ' c"},
        {"EX0 1", {{3, "2"}, {5, "1"}}, nullptr, "\t", "EX0 2 0 1"},
        {"EX", {{2, "0"}, {3, "1"}}, nullptr, "\t", "EX 0 1"},
        {"EX", {{2, "0"}, {3, "1"}}, nullptr, ", ", "EX, 0, 1"},
        // Blank boxes: "0" between filled ones, no field at the end.
        {"GW 1 5 0.1 0 0 0 0 1 .001 ' w", {{4, ""}, {8, ""}, {9, ""}, {10, ""}}, nullptr, "\t",
         "GW 1 5 0 0 0 0 ' w"},
        // An expression with blanks makes a TAB line; the comment stays.
        {"GW 1 5 0 0 0 0 0 1 .001 ' w", {{6, "h / 4"}}, nullptr, " ", "GW\t1\t5\t0\t0\th / 4\t0\t0\t1\t.001 ' w"},
        // The comment box.
        {"EX 0 1 6 0 1 0\t\t'old", {}, "new", "\t", "EX 0 1 6 0 1 0\t\t'new"},
        {"EX 0 1 6 0 1 0 \t 'old", {}, "", "\t", "EX 0 1 6 0 1 0"},
        {"EX 0 1 6 0 1 0 '", {{6, "2"}}, nullptr, "\t", "EX 0 1 6 0 2 0 '"},
        {"EX 0 1 6 0 1 0", {}, "new", "\t", "EX 0 1 6 0 1 0\t'new"},
        {"EX 0 1 6 0 1 0 ! x", {{6, "2"}}, "c", "\t", "EX 0 1 6 0 2 0\t'c ! x"},
        // The comment frame: the text box, then what stood after it.
        {"CM hello ' c", {{2, "bye"}}, nullptr, "\t", "CM bye ' c"},
        {"CM", {{2, "text"}}, nullptr, "\t", "CM text"},
        {"CM text", {{2, ""}}, nullptr, "\t", "CM"},
        // A commented-out line is "'" and the comment box.
        {"'GW 1 5", {}, "GW 1 7", "\t", "'GW 1 7"},
    };
    PadChr = '\t';
    for (const Row& r : rows) {
        LineClass cls = Split(r.line);
        cls.BoxCnt = ShowFrame(kDescs, cls).Last;
        const LineFields shown = FillFields(cls, cls.BoxCnt, r.line);
        std::vector<std::string> boxes = shown.Fields;
        for (const auto& [n, text] : r.edits) boxes[static_cast<std::size_t>(n)] = text;
        EXPECT_EQ(EditText(cls, r.line, boxes, r.comment ? r.comment : shown.Comment, r.sep), r.want) << r.line;
        // Nothing edited: the line as it was.
        EXPECT_EQ(EditText(cls, r.line, shown.Fields, shown.Comment, r.sep), r.line);
    }
    // A comment frame whose description labels no text box keeps the text.
    LineClass bare = Split("CM hello");
    bare.BoxCnt = 1;
    EXPECT_EQ(EditText(bare, "CM hello", {"", "CM"}, "x", "\t"), "CM hello\t'x");
}

// GM's "From tag" takes what the deck loader and the engine read there: a
// number in any form ("2.00000E+00", as real decks write it) or the
// "first.last" range; the card's integer fields stay digits only.
TEST(EdLineTest, FromTagTakesATagSelectionInAnyNumberForm) {
    const std::vector<SyAssignment> symbols{{"t", "3"}};
    for (const char* text : {"2", "2.00000E+00", "1.00000E+01", "3.5", "-1", "t", "t + 1"})
        EXPECT_EQ(BoxRefusal(kGeometryFrame, 10, "From tag", text, "2", symbols), "") << text;
    for (const char* text : {"nan", "inf", "1e", "0x10", "1,5", "40000", "1e5", "abc"})
        EXPECT_TRUE(BoxRefusal(kGeometryFrame, 10, "From tag", text, "2", symbols)
                        .starts_with(std::string("Not taken for From tag: ") + text + "\n"))
            << text;
    EXPECT_NE(BoxRefusal(kGeometryFrame, 2, "Tag+", "2.00000E+00", "2", symbols), "");
    EXPECT_NE(BoxRefusal(kGeometryFrame, 2, "Tag+", "3.5", "2", symbols), "");
}

TEST(EdLineTest, DeckBlankSeparatesANameWrittenAgainstItsField) {
    const std::pair<const char*, const char*> rows[] = {
        {"EN", "EN"},          {"GW2,11,1.5", "GW 2,11,1.5"},
        {"GN-1", "GN -1"},     {"'GW1 2", "'GW1 2"},
        {"GW 1 2", "GW 1 2"},  {"GW\t1", "GW\t1"},
        {"CMtext", "CM text"}, {"", ""},
    };
    for (const auto& [in, want] : rows) EXPECT_EQ(DeckBlank(in), want) << in;
}

TEST(EdLineTest, PickerLookups) {
    const std::vector<std::string> cards = CardPickItems(kDescs);
    EXPECT_EQ(cards.front(), "CM : Comment");
    EXPECT_EQ(FindItem(cards, "EX", false), 4);
    EXPECT_EQ(FindItem(cards, "' ", false), static_cast<int>(cards.size()) - 1);
    EXPECT_EQ(FindItem(cards, "NE", false), -1);
    // Two runs of one card give two items.
    EXPECT_EQ(CardPickItems({"GW:*:a", "GE:*:b", "GW:*:c"}).size(), 3u);

    const std::vector<std::string> types = FillTypes(kDescs, "EX");
    EXPECT_EQ(types, (std::vector<std::string>{" 0:Voltage", " 1:Plane wave", " 5:Slope"}));
    EXPECT_EQ(FindItem(types, "5", true), 2);
    EXPECT_EQ(FindItem(types, "9", true), -1);
    EXPECT_EQ(FillTypes(kDescs, "RP").size(), 1u);  // the " " line is skipped
    EXPECT_TRUE(FillTypes(kDescs, "GW").empty());   // a "*" run has no types

    EXPECT_EQ(XndaDigits("RP", "0"), 4);
    EXPECT_EQ(XndaDigits("EX", "0"), 2);
    EXPECT_EQ(XndaDigits("EX", "5"), 2);
    EXPECT_EQ(XndaDigits("EX", "1"), 1);
    EXPECT_EQ(FillXnda("RP")[1].size(), 6u);
    EXPECT_TRUE(FillXnda("EX")[2].empty());
    EXPECT_TRUE(FillXnda("GW")[0].empty());
    EXPECT_EQ(PadOptions("1", 4), "0001");
    EXPECT_EQ(PadOptions("", 2), "00");
    EXPECT_EQ(PadOptions("opt", 4), "opt");  // a symbol stays
    EXPECT_EQ(PadOptions("10", 2), "10");
    EXPECT_EQ(PadOptions("1.5", 4), "1.5");  // no other number than the line held
    EXPECT_EQ(PadOptions("-1", 4), "-1");
    EXPECT_EQ(SetOptionDigit("0001", 1, "2: major axis norm."), "0201");
    EXPECT_EQ(SetOptionDigit("", 1, "1: Tabulate impedances."), "01");

    // Ground presets within 5 %, the later of two matches; materials within 1 %.
    const std::vector<double> diel{0, 13, 13.2, 5}, cond{0, 0.005, 0.0051, 0.001};
    EXPECT_EQ(GndPreset(diel, cond, 13.5, 0.0051), 2);
    EXPECT_EQ(GndPreset({0, 13}, {0, 0.005}, 13.5, 0.0051), 1);
    EXPECT_EQ(GndPreset({0, 13}, {0, 0.005}, 14, 0.005), 0);
    const std::vector<double> metals{0, 5.8e7, 3.5e7};
    EXPECT_EQ(MatPreset(metals, 5.8e7 * 1.005), 1);
    EXPECT_EQ(MatPreset(metals, 5.8e7 * 1.01), 0);
    EXPECT_EQ(MatPreset(metals, 1), 0);
}

// A whole line (pasted, uncommented) is checked field by field as its boxes
// check them: the first refused field is named by its box's label, or by the
// frame's plain label where the description hides the box; comments, SY
// lines, unknown cards and commented-out lines are text.
TEST(EdLineTest, LineRefusalNamesTheFirstFieldItsBoxRefuses) {
    const std::vector<SyAssignment> symbols = {{"n", "5"}};
    const struct {
        const char* line;
        int box;
        const char* start;  // of the message
    } rows[] = {
        {"GW 1 5 0 0 0 0 0 1 .001", 0, ""},
        {"GW 1 n 0 0 0 0 0 1 .001", 0, ""},
        {"GW\t1\t+11\t0\t0\t0\t0\t0\t1\t.001", 0, ""},
        {"GW 1 011 0 0 0 0 0 1 .001", 0, ""},
        {"GW 1 1e1 0 0 0 0 0 1 .001", 3, "Not taken for Segs: 1e1\n"},
        {"GW 1.5 5 0 0 0 0 0 1 .001", 2, "Not taken for Tag: 1.5\n"},
        {"GW 1 5 0 1e 0 0 0 1 .001", 5, "Not taken for Y1: 1e\n"},
        {"GW 1 5 0 0 0 0 0 1 nan", 10, "Not taken for Radius: nan\n"},
        {"GW 1 5 0 0 0 0 0 1 abc", 10, "Not taken for Radius: abc\n"},
        {"GW 1 5 0 0 0 0 0 1 1e999", 10, "Not taken for Radius: 1e999\n"},
        {"GW\t1\t5\t0\t0\t0\t0\t0\t1\t.001\t2*1e", 11, "Not taken for F8: 2*1e\n"},
        {"EX 0 1 1e+ 0 1 0", 4, "Not taken for Seg: 1e+\n"},
        {"RP 0 1 1 0x10 0 0 0 0", 5, "Not taken for Opt.: 0x10\n"},
        {"'GW 1 1e1", 0, ""},
        {"CM 1e1", 0, ""},
        {"XX 1e", 0, ""},
    };
    for (const auto& row : rows) {
        const LineRefusalAt refusal = LineRefusal(kDescs, row.line, symbols);
        EXPECT_EQ(refusal.Box, row.box) << row.line;
        EXPECT_EQ(refusal.Message.rfind(row.start, 0), 0u) << row.line << "\n" << refusal.Message;
    }
}

TEST(EdLineTest, PasteSplitsAtEveryLineEnd) {
    const std::vector<std::string> two{"GW 1", "GW 2"};
    for (const char* text :
         {"GW 1\r\nGW 2\r\n", "GW 1\nGW 2", "GW 1\rGW 2\r", "GW 1\r\n\r\nGW 2", "\nGW 1\n\nGW 2\n"})
        EXPECT_EQ(SplitPaste(text), two) << text;
    EXPECT_TRUE(SplitPaste("").empty());
}

TEST(EdLineTest, InsertTextCopiesTheTypeOfTypedCards) {
    EXPECT_EQ(InsertText(kDescs, "EX", "5"), "EX\t5");
    EXPECT_EQ(InsertText(kDescs, "GW", "1"), "GW");
    EXPECT_EQ(InsertText(kDescs, "CM", "*"), "CM");
    EXPECT_EQ(InsertText(kDescs, "' ", "*"), "'");
}

TEST(EdLineTest, KeepsAtMost95DescriptionLines) {
    std::vector<std::string> file{"! comment", ""};
    for (int i = 0; i < 100; ++i) file.push_back("GW:*:x" + std::to_string(i));
    const std::vector<std::string> kept = KeepCardDescs(file);
    ASSERT_EQ(kept.size(), 95u);
    EXPECT_EQ(kept.front(), "GW:*:x0");
}

// The shipped description files: one run per card, every NEC card of the
// engine described, a "' " line, the fields the pickers need labelled.
class EdDescFileTest : public ::testing::TestWithParam<const char*> {};

TEST_P(EdDescFileTest, DescribesEveryCardForThePickers) {
    const std::string text = testsupport::ReadFile(std::string(ZEMIO_SOURCE_DIR) + "/data/" + GetParam());
    ASSERT_FALSE(text.empty());
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
    const std::vector<std::string> descs = KeepCardDescs(lines);
    int kept = 0;
    for (const std::string& line : lines) kept += !line.empty() && line[0] != '!';
    EXPECT_LE(kept, kMaxCardDesc);

    std::set<std::string> runs;
    std::string previous;
    for (const std::string& d : descs) {
        const std::string name = d.substr(0, 2);
        if (name != previous) EXPECT_TRUE(runs.insert(name).second) << "second run of " << name;
        previous = name;
        // Untyped lines say so in the fourth character, which Insert reads.
        const std::string key = DescTypeKey(d);
        if (key == "*") EXPECT_EQ(d[3], '*') << d;
        EXPECT_EQ(d.find(" ,"), std::string::npos) << d;
    }
    for (const char* card : {"CM", "CE", "SY", "GW", "GA", "GH", "GC", "GM", "GR", "GX", "GS", "GE",
                             "GF", "GN", "GD", "SP", "SM", "SC", "EX", "LD", "TL", "NT", "EK", "KH",
                             "CP", "FR", "RP", "NE", "NH", "XQ", "PT", "PQ", "WG", "EN", "' "})
        EXPECT_TRUE(runs.count(card)) << card;

    // The number of fields each card has: every one is labelled.
    const std::map<std::string, int> lastBox = {{"GW", 10}, {"GA", 7},  {"GH", 10}, {"GM", 10}, {"SP", 9},
                                                {"TL", 11}, {"NT", 11}, {"RP", 11}, {"NE", 11}, {"CP", 5}};
    for (const auto& [card, last] : lastBox)
        EXPECT_EQ(ShowFrame(descs, SplitLine(descs, card + " 0")).Last, last) << card;
    const auto label = [&](const std::string& line, int box) {
        const FrameView v = ShowFrame(descs, SplitLine(descs, line));
        return box < static_cast<int>(v.Labels.size()) ? v.Labels[box] : std::string();
    };
    for (const char* line : {"GN 0", "GN 2", "GD 0"}) {
        EXPECT_NE(label(line, 6), "") << line;  // dielectric constant
        EXPECT_NE(label(line, 7), "") << line;  // conductivity
    }
    for (const char* line : {"LD 5", "LD 7", "EX 0", "EX 1", "RP 0", "RP 4"})
        EXPECT_NE(label(line, 5), "") << line;
    EXPECT_NE(label("LD 5", 6), "");
    EXPECT_NE(label("LD 7", 6), "");
    EXPECT_FALSE(FillTypes(descs, "EX").empty());
    EXPECT_TRUE(FillTypes(descs, "SP").empty());
    EXPECT_EQ(SplitLine(descs, "SP 0 1").DescIdx, SplitLine(descs, "SP 0 2").DescIdx);
}

INSTANTIATE_TEST_SUITE_P(Files, EdDescFileTest, ::testing::Values("Edit2.txt", "Edit4.txt"));

}  // namespace
