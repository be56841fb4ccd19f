// The geometry transformation cards on the wire and patch tables.
#include "model/GeoCards.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Units.h"

namespace {

using Ends = std::array<double, 6>;

// These tests skip the deck loader: they write rows straight into the global wire and patch
// tables, hand the card functions raw card text and read the tables back. Rows and patch corners
// count from 1, so the row a helper returns is the table index to check.
class GeoCardsTest : public ::testing::Test {
protected:
    // The tables and mode variables are globals that outlive a test.
    // SegmentModeOnlyNumbersTheCopies leaves OutLoaded at -1 and GmRangeSelection leaves EngineNo
    // at 3, so both are put back here before the next test runs.
    void SetUp() override {
        ResetModelTables();
        OutLoaded = 0;
        EngineNo = 1;
    }
    void TearDown() override { OutLoaded = 0; }

    // Appends a straight wire and raises WirCnt but not WirLines; a test that checks WirLines has
    // to set it first. Orig holds the row's own number here, and a test makes the row an arc by
    // negating it.
    static int Wire(int tag, const Ends& e, int segs = 5) {
        const int row = ++WirCnt;
        WireTab.Tag[row] = tag;
        WireTab.Segs[row] = segs;
        WireTab.Orig[row] = row;
        WireTab.Rad[row] = 0.001;
        WireTab.Con1[row] = WireTab.Con2[row] = -11001;
        SetEnds(row, e);
        return row;
    }
    static void SetEnds(int row, const Ends& e) {
        WireTab.X1[row] = e[0], WireTab.Y1[row] = e[1], WireTab.Z1[row] = e[2];
        WireTab.X2[row] = e[3], WireTab.Y2[row] = e[4], WireTab.Z2[row] = e[5];
    }
    static Ends EndsOf(int row) {
        return {WireTab.X1[row], WireTab.Y1[row], WireTab.Z1[row],
                WireTab.X2[row], WireTab.Y2[row], WireTab.Z2[row]};
    }
    static void ExpectWire(int row, int tag, const Ends& e) {
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_EQ(WireTab.Tag[row], tag);
        const Ends got = EndsOf(row);
        // Rotated coordinates come from sines and cosines, so an expected 0 may arrive as a tiny
        // remainder; hence a tolerance and not equality.
        for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], e[i], 1e-12) << "coordinate " << i;
    }
    // A patch row with four corners given as (x, y, z) triples.
    static int Patch(char shape, const std::array<std::array<double, 3>, 4>& c) {
        const int p = ++PatCnt;
        PatchTab.Shape[p] = shape;
        PatchTab.Nx[p] = PatchTab.Ny[p] = 1;
        // The array counts corners from 0 and the table from 1, so c[0] becomes corner 1.
        for (int k = 1; k <= 4; ++k) {
            PatchTab.X[p][k] = c[k - 1][0];
            PatchTab.Y[p][k] = c[k - 1][1];
            PatchTab.Z[p][k] = c[k - 1][2];
        }
        return p;
    }
    static std::array<double, 3> Corner(int p, int k) {
        return {PatchTab.X[p][k], PatchTab.Y[p][k], PatchTab.Z[p][k]};
    }
    // The normal of a patch by the right-hand rule over its corners.
    static std::array<double, 3> Normal(int p) {
        // Cross product of the edges 1-2 and 2-3, left unnormalised. Corner 4 plays no part, so a
        // triangle that repeats corner 3 there works too.
        const auto a = Corner(p, 1), b = Corner(p, 2), c = Corner(p, 3);
        const double ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
        const double vx = c[0] - b[0], vy = c[1] - b[1], vz = c[2] - b[2];
        return {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
    }
    // A member, so gtest's new fixture object for each test starts with an empty message list.
    platform::ScriptedDialogs dialogs;
};

TEST_F(GeoCardsTest, GxReflectsZThenYThenX) {
    Wire(1, {1, 2, 3, 4, 5, 6});
    Wire(0, {1, 1, 1, 2, 2, 2});
    WirLines = 2;
    // Flags 110 ask for Y and X. The Y pass copies rows 1-2 to 3-4 with tags raised by 100; the X
    // pass then copies all four rows with the increment doubled to 200, so tag 1 gives 201 and tag
    // 101 gives 301. Tag 0 stays 0 in the copies.
    ASSERT_EQ(CardGX("GX 100 110"), kCardDone);
    ASSERT_EQ(WirCnt, 8);
    ExpectWire(3, 101, {1, -2, 3, 4, -5, 6});
    ExpectWire(4, 0, {1, -1, 1, 2, -2, 2});
    ExpectWire(5, 201, {-1, 2, 3, -4, 5, 6});
    ExpectWire(7, 301, {-1, -2, 3, -4, -5, 6});
    ExpectWire(8, 0, {-1, -1, 1, -2, -2, 2});
    EXPECT_EQ(WireTab.Orig[7], 7);
    EXPECT_EQ(WireTab.Segs[7], 5);
    EXPECT_EQ(WireTab.Rad[7], 0.001);
    EXPECT_EQ(WirLines, 8);
}

// The plane flags are the digits of a number, as the engine reads them: a
// field written 1 is 001 and reflects in Z (the engine listing confirms it).
TEST_F(GeoCardsTest, GxFlagsAreDigitsOfANumber) {
    struct Case {
        const char* flags;
        Ends copy;
    };
    for (const Case& c : {Case{"1", {1, 2, -3, 4, 5, -6}}, Case{"001", {1, 2, -3, 4, 5, -6}},
                          Case{"100", {-1, 2, 3, -4, 5, 6}}, Case{"10", {1, -2, 3, 4, -5, 6}}}) {
        SCOPED_TRACE(c.flags);
        // Without the reset the rows of the previous case would be reflected again and the copy
        // would not be row 2.
        ResetModelTables();
        Wire(1, {1, 2, 3, 4, 5, 6});
        ASSERT_EQ(CardGX(std::string("GX 10 ") + c.flags), kCardDone);
        ASSERT_EQ(WirCnt, 2);
        ExpectWire(2, 11, c.copy);
    }
}

// A copy of an arc or helix row used to be marked as a straight wire of
// zero length; it now keeps the arc marking.
TEST_F(GeoCardsTest, CopiesOfArcsStayArcs) {
    const int arc = Wire(2, {0, 0, 0, 0, 0, 0}, 8);
    // A negative Orig marks an arc or helix row. A copy must carry its own row number with the
    // sign of its source, as in -3 for row 3.
    WireTab.Orig[arc] = -arc;
    Wire(3, {1, 0, 1, 2, 0, 1});
    ASSERT_EQ(CardGX("GX 10 010"), kCardDone);
    EXPECT_EQ(WireTab.Orig[3], -3);
    EXPECT_EQ(WireTab.Orig[4], 4);
    ASSERT_EQ(CardGR("GR 100 2"), kCardDone);
    EXPECT_EQ(WireTab.Orig[5], -5);
    ASSERT_EQ(CardGM("GM 1000 1 0 0 0 0 0 1"), kCardDone);
    EXPECT_EQ(WireTab.Orig[9], -9);
    EXPECT_EQ(WireTab.Orig[10], 10);
    // The end points of an arc row are all zero, yet the move shifts them like those of a wire, so
    // z becomes 1 at both ends.
    ExpectWire(9, 1002, {0, 0, 1, 0, 0, 1});
}

TEST_F(GeoCardsTest, GxReversesPatchCorners) {
    // The patch slopes in Z so that its normal, (-0.5, 0, 1), has an X component. On a level patch
    // the sign check below would compare zeros and prove nothing.
    Patch('Q', {{{1, 0, 1}, {2, 0, 1.5}, {2, 1, 1.5}, {1, 1, 1}}});
    Patch('T', {{{0, 1, 2}, {1, 1, 2}, {0, 2, 2}, {0, 2, 2}}});
    ASSERT_EQ(CardGX("GX 0 100"), kCardDone);
    ASSERT_EQ(PatCnt, 4);
    const std::array<double, 3> c1 = Corner(3, 1), c4 = Corner(3, 4);
    EXPECT_EQ(c1, (std::array<double, 3>{-1, 1, 1}));
    EXPECT_EQ(c4, (std::array<double, 3>{-1, 0, 1}));
    EXPECT_EQ(PatchTab.Shape[3], 'Q');
    // Mirrored normal: X component flips, the others stay.
    const auto n = Normal(1), m = Normal(3);
    EXPECT_NEAR(m[0], -n[0], 1e-12);
    EXPECT_NEAR(m[1], n[1], 1e-12);
    EXPECT_NEAR(m[2], n[2], 1e-12);
    // Mirroring turns the corner order round, so the copy stores it reversed. For a triangle the
    // first three corners are swapped and corner 4 again repeats corner 3; reversing all four
    // would put the doubled corner first.
    EXPECT_EQ(Corner(4, 1), (std::array<double, 3>{0, 2, 2}));
    EXPECT_EQ(Corner(4, 3), (std::array<double, 3>{0, 1, 2}));
    EXPECT_EQ(Corner(4, 4), Corner(4, 3));
}

// Copy k used to be the source turned k times as far and then shifted k
// times as far; the engine applies the move to copy k - 1 instead, which
// differs as soon as a rotation meets a shift (the listing of this deck
// puts copy 2 at (0, 1, 0)-(-1, 1, 0)).
TEST_F(GeoCardsTest, GmCopyKIsTheMoveAppliedToCopyKMinus1) {
    Wire(5, {1, 0, 0, 2, 0, 0});
    // The rotation comes before the shift: (1, 0) turns to (0, 1) and moves to (1, 1). Copy 2
    // starts from there: (1, 1) turns to (-1, 1) and moves to (0, 1).
    ASSERT_EQ(CardGM("GM 1 2 0 0 90 1 0 0"), kCardDone);
    ASSERT_EQ(WirCnt, 3);
    ExpectWire(2, 6, {1, 1, 0, 1, 2, 0});
    ExpectWire(3, 7, {0, 1, 0, -1, 1, 0});
    EXPECT_EQ(WireTab.Orig[3], 3);
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(GeoCardsTest, GmMovesInPlaceFromTheSelectedTag) {
    Wire(1, {0, 0, 0, 1, 0, 0});
    Wire(3, {0, 1, 0, 1, 1, 0});
    Wire(0, {0, 2, 0, 1, 2, 0});
    Wire(2, {0, 3, 0, 1, 3, 0});
    Patch('R', {{{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}}});
    // A copy count of 0 moves the rows themselves. Selection runs by row order from the first row
    // with tag 3 to the end, not by tag value, so the later rows with tags 0 and 2 move as well.
    // Their tags rise by 4, except that 0 stays 0. The patch moves although it has no tag.
    ASSERT_EQ(CardGM("GM 4 0 0 0 0 0 0 1 3"), kCardDone);
    ASSERT_EQ(WirCnt, 4);
    ExpectWire(1, 1, {0, 0, 0, 1, 0, 0});
    ExpectWire(2, 7, {0, 1, 1, 1, 1, 1});
    ExpectWire(3, 0, {0, 2, 1, 1, 2, 1});
    ExpectWire(4, 6, {0, 3, 1, 1, 3, 1});
    EXPECT_EQ(PatchTab.Z[1][3], 6);
}

TEST_F(GeoCardsTest, GmRangeSelection) {
    for (int tag = 1; tag <= 7; ++tag) Wire(tag, {0, 0, double(tag), 1, 0, double(tag)});
    // 3.5 means tags 3 to 5, so three rows are copied and become rows 8 to 10 with tags 13 to 15.
    ASSERT_EQ(CardGM("GM 10 1 0 0 0 0 0 0 3.5"), kCardDone);
    ASSERT_EQ(WirCnt, 10);
    EXPECT_EQ(WireTab.Tag[8], 13);
    EXPECT_EQ(WireTab.Tag[10], 15);
    // Nec2-class engines take no range: warned, applied all the same.
    EXPECT_EQ(
        dialogs.messages(),
        std::vector<std::string>{"Dubious range format (x.y) in GM card\nSee Nec-2 user manual for usage"});
    EXPECT_EQ(dialogs.calls[0].buttons, platform::MbExclamation);
    EngineNo = 3;
    ASSERT_EQ(CardGM("GM 0 0 0 0 0 0 0 1 2.3"), kCardDone);
    // The list is not cleared in between, so a count still at 1 shows that engine 3 gave no second
    // warning.
    EXPECT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(WireTab.Z1[1], 1);
    // Range 2.3 takes in tags 2 and 3: row 2 rises from 2 to 3, while rows 1 and 4 keep their
    // heights.
    EXPECT_EQ(WireTab.Z1[2], 3);
    EXPECT_EQ(WireTab.Z1[4], 4);
}

// A tag written with an exponent, as decks of other programs write the
// field, is that tag (the engine reads a number there), no range.
TEST_F(GeoCardsTest, GmTagWithAnExponentIsTheTag) {
    for (int tag = 1; tag <= 12; ++tag) Wire(tag, {0, 0, double(tag), 1, 0, double(tag)});
    // The field is worth 10, so rows 10 to 12 are copied and 12 rows become 15. A decimal point
    // alone must not make it a range.
    ASSERT_EQ(CardGM("GM 100 1 0 0 0 0 0 0 1.00000E+01"), kCardDone);
    ASSERT_EQ(WirCnt, 15);
    EXPECT_EQ(WireTab.Tag[13], 110);
    EXPECT_EQ(WireTab.Tag[15], 112);
    EXPECT_TRUE(dialogs.messages().empty());
    const TagSelection two("2.00000E+00");
    EXPECT_FALSE(two.range);
    EXPECT_EQ(two.first, 2);
    EXPECT_TRUE(TagSelection("3.5").range);
}

TEST_F(GeoCardsTest, FullTablesAnswerWithRowsMadeSoFar) {
    ASSERT_TRUE(DimArrays(3, 0));
    Wire(1, {0, 0, 0, 1, 0, 0});
    Wire(2, {0, 1, 0, 1, 1, 0});
    Wire(3, {0, 2, 0, 1, 2, 0});
    EXPECT_EQ(CardGM("GM 1 1 0 0 0 0 0 0 9"), kWiresFull);  // nothing selected, still full
    ASSERT_TRUE(DimArrays(5, 0));
    // Three rows turned once need six, and five fit. The copies made before the table filled are
    // kept: rows 4 and 5, with tags 11 and 12.
    EXPECT_EQ(CardGR("GR 10 2"), kWiresFull);
    EXPECT_EQ(WirCnt, 5);
    EXPECT_EQ(WireTab.Tag[5], 12);
    // Lowering the count drops the two copies, so GX starts again from three wires with room for
    // two.
    WirCnt = 3;
    EXPECT_EQ(CardGX("GX 0 100"), kWiresFull);
    EXPECT_EQ(WirCnt, 5);

    ResetModelTables();
    // The limit is set before DimArrays runs. Two patches reflected once would need four rows, so
    // the first copy fits and the second does not.
    MaxPatches = 3;
    ASSERT_TRUE(DimArrays(WirCap, 0));
    Patch('R', {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}});
    Patch('R', {{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}});
    EXPECT_EQ(CardGX("GX 0 001"), kPatchesFull);
    EXPECT_EQ(PatCnt, 3);
    EXPECT_EQ(CardGM("GM 0 1 0 0 0 0 0 1"), kPatchesFull);
    EXPECT_EQ(CardGR("GR 0 4"), kPatchesFull);
}

TEST_F(GeoCardsTest, GrCopiesAroundZ) {
    Wire(1, {1, 0, 0, 2, 0, 0});
    Wire(0, {1, 0, 1, 2, 0, 1});
    Patch('R', {{{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}});
    WirLines = 2;
    // The count of 4 includes the original, which makes three copies at steps of 90 degrees. Copy
    // k gets k times the increment: 11, 21, 31.
    ASSERT_EQ(CardGR("GR 10 4"), kCardDone);
    ASSERT_EQ(WirCnt, 8);
    ExpectWire(3, 11, {0, 1, 0, 0, 2, 0});
    ExpectWire(4, 0, {0, 1, 1, 0, 2, 1});
    ExpectWire(5, 21, {-1, 0, 0, -2, 0, 0});
    ExpectWire(7, 31, {0, -1, 0, 0, -2, 0});
    EXPECT_EQ(WirLines, 8);
    ASSERT_EQ(PatCnt, 4);
    EXPECT_NEAR(PatchTab.X[3][3], -2, 1e-12);
    EXPECT_NEAR(PatchTab.Y[3][3], -1, 1e-12);
    // With the original included, counts of 0 and 1 both leave nothing to copy and still answer
    // kCardDone.
    EXPECT_EQ(CardGR("GR 10 0"), kCardDone);
    EXPECT_EQ(CardGR("GR 10 1"), kCardDone);
    EXPECT_EQ(WirCnt, 8);
}

TEST_F(GeoCardsTest, SegmentModeOnlyNumbersTheCopies) {
    // In this mode a row is one segment and Orig is the number of the structure wire it belongs
    // to; WirCnt counts rows and WirLines structure wires.
    OutLoaded = -1;
    // Two structure wires of 2 and 1 segments, one row a segment.
    for (const int orig : {1, 1, 2}) {
        const int row = Wire(1, {0, 0, 0, 1, 0, 0}, 1);
        WireTab.Orig[row] = orig;
    }
    WirLines = 2;
    ASSERT_EQ(CardGM("GM 0 1 0 0 0 0 0 1"), kCardDone);
    ASSERT_EQ(WirCnt, 6);
    // Copies are numbered on by the WirLines before the card: Orig 1, 1, 2 plus 2 gives 3, 3, 4.
    // The doublings that follow add 4 and then 8, which ends at 16.
    EXPECT_EQ(WireTab.Orig[4], 3);
    EXPECT_EQ(WireTab.Orig[5], 3);
    EXPECT_EQ(WireTab.Orig[6], 4);
    EXPECT_EQ(WirLines, 4);
    ASSERT_EQ(CardGR("GR 0 2"), kCardDone);
    EXPECT_EQ(WireTab.Orig[12], 8);
    EXPECT_EQ(WirLines, 8);
    ASSERT_EQ(CardGX("GX 0 001"), kCardDone);
    EXPECT_EQ(WirCnt, 24);
    EXPECT_EQ(WireTab.Orig[24], 16);
    EXPECT_EQ(WirLines, 16);
    // In place: nothing moves in segment mode.
    ASSERT_EQ(CardGM("GM 0 0 0 0 0 0 0 5"), kCardDone);
    EXPECT_EQ(WireTab.Z1[1], 0);
}

TEST_F(GeoCardsTest, SetPatchMakesASquareAroundTheCentre) {
    struct Case {
        double el, az;
        std::array<std::array<double, 3>, 4> corners;
    };
    const Case cases[] = {
        {0, 180, {{{0, 1, -1}, {0, -1, -1}, {0, -1, 1}, {0, 1, 1}}}},
        {90, 0, {{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}}},
        {0, 0, {{{0, -1, -1}, {0, 1, -1}, {0, 1, 1}, {0, -1, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("elevation " + std::to_string(c.el) + " azimuth " + std::to_string(c.az));
        ResetModelTables();
        // Before SetPatch, corner 1 holds the centre and corner 2 holds elevation, azimuth and
        // area. SetPatch overwrites them with real corners: area 4 gives a side of 2, so the
        // corners lie 1 from the centre along both sides.
        const int p = Patch('P', {{{0, 0, 0}, {c.el, c.az, 4}, {0, 0, 0}, {0, 0, 0}}});
        SetPatch(p);
        for (int k = 1; k <= 4; ++k)
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(Corner(p, k)[i], c.corners[k - 1][i], 1e-12) << k << "," << i;
    }
}

TEST_F(GeoCardsTest, TagIndex) {
    EXPECT_EQ(TagIndex(5), 1);
    Wire(1, {});
    EXPECT_EQ(TagIndex(5), 1);
    Wire(2, {});
    Wire(2, {});
    Wire(3, {});
    EXPECT_EQ(TagIndex(2), 2);
    EXPECT_EQ(TagIndex(3), 4);
    // A tag that no row has answers with the last row, and an empty table with 1, so the result
    // alone does not prove that the tag exists. Of several rows with the same tag the first is
    // returned.
    EXPECT_EQ(TagIndex(9), 4);
}

}  // namespace
