// Segment codes, percent positions and the conversions between tag-relative
// and absolute segment numbers.
#include "model/SegRef.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Settings.h"

namespace {

class SegRefTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelTables();
        AutoSeg = 0;
    }
    void TearDown() override { AutoSeg = 0; }
    // Appends a straight wire row of the tag along X, one metre a segment.
    int Wire(int tag, int segs) {
        const int row = ++WirCnt;
        WireTab.Tag[row] = tag;
        WireTab.Segs[row] = segs;
        WireTab.Orig[row] = row;
        WireTab.X2[row] = segs;
        return row;
    }
    platform::ScriptedDialogs dialogs;
};

TEST_F(SegRefTest, GetSegNr) {
    Wire(3, 9);
    struct Case {
        int tag;
        const char* text;
        int autoSeg;
        int code;
    };
    const Case cases[] = {
        {3, "50%", 0, -5001},     {3, "33.33%", 0, -3334}, {3, "0%", 0, -1},  {3, "100%", 0, -10001},
        {3, "12.345%", 0, -1235}, {3, "150%", 0, -10001},  {3, "-5%", 0, -1}, {3, "3", 0, 3},
        {3, "0", 0, 0},           {3, "0", -1, 0},         {3, "2.5", 0, 2},  {3, "3", -1, -2779},
        {3, "1", -1, -1},         {3, "9", -1, -10001},    {0, "17", 0, 17},  {3, "1e9", 0, 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " on tag " + std::to_string(c.tag));
        AutoSeg = c.autoSeg;
        EXPECT_EQ(GetSegNr(c.tag, c.text), c.code);
    }
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(SegRefTest, TagZeroCannotHoldAPosition) {
    Wire(0, 9);
    EXPECT_EQ(GetSegNr(0, "50%"), 0);
    AutoSeg = -1;
    EXPECT_EQ(GetSegNr(0, "4"), 0);
    EXPECT_EQ(dialogs.messages(),
              (std::vector<std::string>{"Percentual segment-nrs not supported for Tag-nrs equal 0 (zero).",
                                        "Auto-segmentation not supported for Tag-nrs equal 0 (zero)."}));
}

TEST_F(SegRefTest, SegCodeAndPctSeg) {
    Wire(1, 9);
    Wire(2, 1);
    Wire(3, 10);
    struct Case {
        int tag;
        int seg;
        int code;
    };
    // Centre positions kept to a hundredth of a percent: segment 3 of 9 lies
    // at 27.78 %.
    const Case codes[] = {{1, 1, -1},    {1, 9, -10001}, {1, 12, -10001}, {1, 5, -5001}, {1, 3, -2779},
                          {2, 1, -5001}, {2, 4, -5001},  {1, 0, 0},       {0, 3, 0}};
    for (const Case& c : codes) {
        SCOPED_TRACE("SegCode tag " + std::to_string(c.tag) + " seg " + std::to_string(c.seg));
        EXPECT_EQ(SegCode(c.tag, c.seg), c.code);
    }
    const Case segs[] = {{1, 5, -5001},  {3, 6, -5001},   {2, 1, -5001}, {1, 1, -1},
                         {1, 9, -10001}, {3, 10, -10001}, {1, 0, 3},     {0, 0, -5001}};
    for (const Case& c : segs) {
        SCOPED_TRACE("PctSeg tag " + std::to_string(c.tag) + " code " + std::to_string(c.code));
        EXPECT_EQ(PctSeg(c.tag, c.code), c.seg);
    }
    EXPECT_TRUE(dialogs.messages().empty());
}

// Whole-percent rounding used to move elements on long wires (segment 3 of
// 100 came back as 2). Every segment of every wire up to 9999 segments now
// comes back as itself.
TEST_F(SegRefTest, PercentCodesRoundTripEverySegment) {
    const int row = Wire(7, 1);
    int worst = 0;
    for (int ns = 1; ns <= 9999; ++ns) {
        WireTab.Segs[row] = ns;
        for (int s = 1; s <= ns; ++s) {
            const int code = SegCode(7, s);
            ASSERT_LE(code, -1);
            ASSERT_GE(code, -10001);
            if (PctSeg(7, code) != s) {
                worst = ns;
                ADD_FAILURE() << "segment " << s << " of " << ns << " comes back as " << PctSeg(7, code);
                break;
            }
        }
        if (worst) break;
    }
    // The stored form has 10001 positions: on longer wires (up to the 11000
    // segments a model may have) neighbours may share a code, but a segment
    // never moves by more than one.
    for (const int ns : {10000, 11000}) {
        WireTab.Segs[row] = ns;
        for (int s = 1; s <= ns; ++s)
            ASSERT_LE(std::abs(PctSeg(7, SegCode(7, s)) - s), 1) << s << " of " << ns;
    }
}

TEST_F(SegRefTest, PositionsSurviveResegmentation) {
    const int row = Wire(4, 21);
    const int code = SegCode(4, 11);
    EXPECT_EQ(code, -5001);
    WireTab.Segs[row] = 41;
    EXPECT_EQ(PctSeg(4, code), 21);
    WireTab.Segs[row] = 7;
    EXPECT_EQ(PctSeg(4, code), 4);
}

TEST_F(SegRefTest, SegToTagAndTagToSeg) {
    Wire(1, 5);
    Wire(2, 10);
    struct Case {
        int n;
        int tag;
        int seg;
    };
    for (const Case& c : {Case{12, 2, 7}, Case{5, 1, 5}, Case{1, 1, 1}, Case{6, 2, 1}, Case{20, 2, 15}}) {
        SCOPED_TRACE(c.n);
        int tag = 0, s = 0;
        SegToTag(c.n, tag, s);
        EXPECT_EQ(tag, c.tag);
        EXPECT_EQ(s, c.seg);
        if (c.seg <= 10) {
            EXPECT_EQ(TagToSeg(c.tag, c.seg), c.n);
        }
    }
    // Two rows of one tag count on from one to the other.
    ResetModelTables();
    Wire(1, 5);
    Wire(1, 5);
    Wire(2, 5);
    int tag = 0, s = 0;
    SegToTag(8, tag, s);
    EXPECT_EQ(tag, 1);
    EXPECT_EQ(s, 8);
    SegToTag(11, tag = 0, s);
    EXPECT_EQ(tag, 2);
    EXPECT_EQ(s, 1);
    // Tag 0 on a card already counts over the whole structure.
    EXPECT_EQ(TagToSeg(0, 13), 13);
}

// Rows of one tag with another tag between them: the tag's segments count
// on over its rows in row order, tag 0 over the whole structure, as the
// engine counts them.
TEST_F(SegRefTest, ARepeatedTagCountsOnOverAllItsRows) {
    Wire(1, 5);
    Wire(2, 5);
    Wire(1, 5);
    struct Case {
        int tag, seg, row, on;
    };
    for (const Case& c : {Case{1, 5, 1, 5}, {1, 7, 3, 2}, {1, 11, 3, 6}, {1, 0, 1, 0}, {2, 3, 2, 3},
                          {0, 12, 3, 2}, {9, 2, 0, 2}}) {
        SCOPED_TRACE(std::to_string(c.tag) + " " + std::to_string(c.seg));
        const SegPlace p = SegOfTag(c.tag, c.seg);
        EXPECT_EQ(p.row, c.row);
        EXPECT_EQ(p.seg, c.on);
        if (c.row > 0 && c.seg >= 1) {
            EXPECT_EQ(TagSegOf(p.row, p.seg, c.tag), c.seg);
        }
    }
    EXPECT_EQ(ShownSeg(9, 2).row, 3);  // drawn on the last row, as before
    EXPECT_EQ(TagSegOf(3, 2), 7);
    EXPECT_EQ(TagSegs(1), 10);
    EXPECT_EQ(TagSegs(0), 15);
    const SegPlace next = NextSeg(1, {1, 5}), any = NextSeg(0, {1, 5}), past = NextSeg(1, {3, 5});
    EXPECT_EQ(std::pair(next.row, next.seg), std::pair(3, 1));
    EXPECT_EQ(std::pair(any.row, any.seg), std::pair(2, 1));
    EXPECT_EQ(std::pair(past.row, past.seg), std::pair(3, 6));
    // Absolute numbers there and back.
    EXPECT_EQ(TagToSeg(1, 7), 12);
    EXPECT_EQ(TagToSeg(0, 12), 12);
    int tag = 0, s = 0;
    SegToTag(12, tag, s);
    EXPECT_EQ(std::pair(tag, s), std::pair(1, 7));
    // A row of tag 0 keeps the absolute number: tag 0 counts over all rows.
    Wire(0, 5);
    SegToTag(17, tag, s);
    EXPECT_EQ(std::pair(tag, s), std::pair(0, 17));
    EXPECT_EQ(TagToSeg(0, 17), 17);
    // A wire's segment at its place on another count.
    EXPECT_EQ(KeepPlace(1, 7, 28), 1);
    EXPECT_EQ(KeepPlace(7, 7, 28), 28);
    EXPECT_EQ(KeepPlace(1, 1, 11), 6);
    EXPECT_EQ(KeepPlace(2, 5, 15), 5);
}

// A tag that no wire carries used to resolve silently to the last wire; it
// is now reported, naming the card, and resolves to nothing.
TEST_F(SegRefTest, UnknownTagIsReportedNotPlacedOnTheLastWire) {
    Wire(1, 5);
    Wire(2, 10);
    EXPECT_EQ(TagRow(2), 2);
    EXPECT_EQ(TagRow(9), 0);
    EXPECT_EQ(SegCode(9, 3, "EX"), 0);
    EXPECT_EQ(PctSeg(9, -5001, "LD"), 0);
    EXPECT_EQ(TagToSeg(-4, 2, "TL"), 0);
    AutoSeg = -1;
    EXPECT_EQ(GetSegNr(9, "3", "NT"), 0);
    EXPECT_EQ(dialogs.messages(),
              (std::vector<std::string>{
                  "Tag-nr 9 not found. (used in EX card)", "Tag-nr 9 not found. (used in LD card)",
                  "Tag-nr-4 not found. (used in TL card)", "Tag-nr 9 not found. (used in NT card)"}));
    EXPECT_EQ(dialogs.calls[0].buttons, platform::MbCritical);
    // Without a card (the editors' renumbering) nothing is shown.
    EXPECT_EQ(SegCode(9, 3), 0);
    EXPECT_EQ(dialogs.messages().size(), 4u);
}

TEST_F(SegRefTest, DupTag) {
    Wire(1, 5);
    Wire(2, 3);
    EXPECT_FALSE(DupTag("EX", 1));
    EXPECT_FALSE(DupTag("EX", 5));
    Wire(1, 4);
    Wire(1, 4);
    EXPECT_TRUE(DupTag("LD", 1));
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"Duplicate tag-nr 1 found. (used in LD card)"});
    EXPECT_EQ(dialogs.calls[0].buttons, platform::MbCritical);
}

TEST_F(SegRefTest, WirLen) {
    const int row = Wire(1, 5);
    WireTab.X1[row] = 1, WireTab.Y1[row] = 2, WireTab.Z1[row] = 3;
    WireTab.X2[row] = 4, WireTab.Y2[row] = 6, WireTab.Z2[row] = 15;
    EXPECT_DOUBLE_EQ(WirLen(row), 13);
}

}  // namespace
