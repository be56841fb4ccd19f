/*
 * Checks the vector arithmetic and the functions that read wire ends and points from the global
 * WireTab. The first tests work on their arguments alone; those on WireAccessors first fill three
 * rows of WireTab and empty it afterwards. Degenerate input is covered throughout: parallel
 * vectors, arguments out of range and rows that do not exist must give defined results.
 */
#include "shell/lib/Vector.h"

#include <gtest/gtest.h>

#include <numbers>

#include "model/Tables.h"

namespace {

using namespace Vector;

// A NaN fails these checks as well, since no comparison with it holds, so the cases that expect
// zero also rule out NaN.
void ExpectVec(const VecXYZ& got, const VecXYZ& want) {
    EXPECT_NEAR(got.x, want.x, 1e-12);
    EXPECT_NEAR(got.y, want.y, 1e-12);
    EXPECT_NEAR(got.z, want.z, 1e-12);
}

TEST(Vector, ArithmeticKeepsComponentsApart) {
    const VecXYZ a = MakVec(1, 2, 3);
    const VecXYZ b = MakVec(-4, 5, 0.5);
    ExpectVec(VecAdd(a, b), {-3, 7, 3.5});
    ExpectVec(VecSub(a, b), {5, -3, 2.5});
    ExpectVec(VecScl(-2, a), {-2, -4, -6});
    EXPECT_DOUBLE_EQ(VecDot(a, b), -4 + 10 + 1.5);
    EXPECT_DOUBLE_EQ(VecLen2(a), 14);
    EXPECT_DOUBLE_EQ(VecLen(MakVec(2, 3, 6)), 7);
    EXPECT_DOUBLE_EQ(Len3(-2, 3, -6), 7);
    EXPECT_DOUBLE_EQ(Hypot(3, -4), 5);
}

// The length of the inputs drops out but their order counts: (0,2,0) x (3,0,0) has z = 0 x 0 - 2 x
// 3 = -6, scaled to -1.
TEST(Vector, UnitCross) {
    struct Case {
        VecXYZ a, b, want;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 2, 0}, {3, 0, 0}, {0, 0, -1}},
        {{0, 0, 5}, {1, 0, 0}, {0, 1, 0}},
        // Parallel and zero vectors have no normal: zero, never NaN.
        {{1, 2, 3}, {2, 4, 6}, {0, 0, 0}},
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.a.x << "," << c.a.y << "," << c.a.z << ") x (" << c.b.x
                                        << "," << c.b.y << "," << c.b.z << ")");
        ExpectVec(UnitCross(c.a, c.b), c.want);
    }
}

// The third row's differences add up to the tolerance and still count as equal, so they are not
// summed. With tolerance 0 even identical points differ.
TEST(Vector, PntEquCountsADifferenceEqualToTheToleranceAsDifferent) {
    struct Case {
        VecXYZ b;
        double tol;
        bool want;
    };
    const Case cases[] = {
        {{0.001, 0, 0}, 0.001, false},  {{0.001, 0, 0}, 0.0011, true}, {{0, -0.0005, 0.0005}, 0.001, true},
        {{0, 0, -0.002}, 0.001, false}, {{0, 0, 0}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "b=(" << c.b.x << "," << c.b.y << "," << c.b.z << ") tol=" << c.tol);
        EXPECT_EQ(PntEqu({0, 0, 0}, c.b, c.tol), c.want);
    }
}

// Rounding can push a cosine just past 1, where std::acos returns NaN; holding it to -1..1 gives 0
// or pi instead.
TEST(Vector, ACosHoldsArgumentsToTheRange) {
    const struct {
        double x, want;
    } cases[] = {
        {1.5, 0},
        {1, 0},
        {-1, std::numbers::pi},
        {-7, std::numbers::pi},
        {0, std::numbers::pi / 2},
        {0.5, std::numbers::pi / 3},
        {-0.5, 2 * std::numbers::pi / 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(ACos(c.x), c.want, 1e-14);
    }
}

class WireAccessors : public testing::Test {
protected:
    // Row 1: a 10-segment wire up the z axis; row 2: a slanted wire; row 3: no segments.
    void SetUp() override {
        WireTab = WireTable{};
        // Rows count from 1, so entry 0 is padding and four entries make three rows.
        WireTab.X1 = {0, 0, 1, 4};
        WireTab.Y1 = {0, 0, 2, 4};
        WireTab.Z1 = {0, 0, 3, 4};
        WireTab.X2 = {0, 0, 5, 8};
        WireTab.Y2 = {0, 0, 2, 8};
        WireTab.Z2 = {0, 10, 0, 8};
        // Row 3 has real end points but no segments, so a zero vector for it can only come from
        // the check of the count.
        WireTab.Segs = {0, 10, 4, 0};
    }
    void TearDown() override { WireTab = WireTable{}; }
};

TEST_F(WireAccessors, EndsAndDirection) {
    ExpectVec(WirEnd(2, 1), {1, 2, 3});
    ExpectVec(WirEnd(2, 2), {5, 2, 0});
    ExpectVec(WirEnd(2, 3), {0, 0, 0});
    ExpectVec(WirEnd(2, 0), {0, 0, 0});
    // End 2 minus end 1, not scaled to unit length: this one is 5 long.
    ExpectVec(WirDir(2), {4, 0, -3});
}

// The position s counts segments from end 1, fractions included. For row 2, s = 0.5 of 4 segments
// is 0.125 of the wire: x = 1 + 0.125 x 4 = 1.5 and z = 3 - 0.125 x 3 = 2.625.
TEST_F(WireAccessors, SegPnt) {
    const struct {
        int row;
        double s;
        VecXYZ want;
    } cases[] = {
        {1, 2.5, {0, 0, 2.5}},
        {1, 0, {0, 0, 0}},
        {1, 10, {0, 0, 10}},
        {2, 0.5, {1.5, 2, 2.625}},
        {2, 4, {5, 2, 0}},
        // A row without segments.
        {3, 1, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " s " << c.s);
        ExpectVec(SegPnt(c.row, c.s), c.want);
    }
}

// A row number outside the table must not read past it.
TEST_F(WireAccessors, RowOutsideTheTableGivesTheZeroVector) {
    // Below the table, the first row past its end, and far beyond it.
    for (int row : {-1, 4, 11001}) {
        SCOPED_TRACE(row);
        ExpectVec(WirEnd(row, 1), {0, 0, 0});
        ExpectVec(WirEnd(row, 2), {0, 0, 0});
        ExpectVec(SegPnt(row, 1), {0, 0, 0});
    }
}

}  // namespace
