// The near-field reader on the reference listings (rectangular grid,
// spherical grid, the first of two tables of a sweep), checked against an
// independent reading of the same tables; the capacity; the table's end;
// the NEC-4 columns; and a near-field listing read by the output reader.
#include "run/ReadNf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "PatternListing.h"
#include "model/DeckView.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "run/ReadOut.h"
#include "run/Results.h"
#include "shell/lib/Format.h"

namespace {

using namespace patterntest;

// One near-field row in the standard columns, shifted right by the NEC-4
// layout's extra columns when nec4 is set.
std::string NearLine(double x, double y, double z, double ex, double ey, double ez, bool nec4 = false) {
    const char* format = nec4 ? "%14.4f%12.4f%12.4f%15.4E%9.2f%14.4E%9.2f%14.4E%9.2f"
                              : "%13.4f%11.4f%11.4f%15.4E%9.2f%14.4E%9.2f%14.4E%9.2f";
    char buf[160];
    std::snprintf(buf, sizeof buf, format, x, y, z, ex, 0.0, ey, 0.0, ez, 0.0);
    return buf;
}

class ReadNfTest : public ReaderFixture {
protected:
    // Every point against the listing's rows, and the extremes of the four
    // values (ties keep the first position).
    static void ExpectRows(const std::vector<NearRow>& rows) {
        ASSERT_EQ(PntCnt, static_cast<int>(rows.size()));
        double lo[5] = {0, 99, 99, 99, 99}, hi[5] = {0, -99, -99, -99, -99};
        const NearRow* at[5] = {};
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const NearRow& w = rows[r];
            const int p = static_cast<int>(r) + 1;
            SCOPED_TRACE("point " + std::to_string(p));
            const double values[] = {0, w.ex, w.ey, w.ez, std::sqrt(w.ex * w.ex + w.ey * w.ey + w.ez * w.ez)};
            EXPECT_FLOAT_EQ(NearFld.Pos(p, 1), static_cast<float>(w.x));
            EXPECT_FLOAT_EQ(NearFld.Pos(p, 2), static_cast<float>(w.y));
            EXPECT_FLOAT_EQ(NearFld.Pos(p, 3), static_cast<float>(w.z));
            for (int u = 1; u <= 4; ++u) {
                const float v = static_cast<float>(values[u] * PowScale);
                EXPECT_FLOAT_EQ(NearFld.Val(p, u), v);
                lo[u] = r == 0 ? v : std::min(lo[u], static_cast<double>(v));
                if (r == 0 || v > static_cast<float>(hi[u])) {
                    hi[u] = v;
                    at[u] = &w;
                }
            }
        }
        for (int u = 1; u <= 4; ++u) {
            SCOPED_TRACE("component " + std::to_string(u));
            EXPECT_FLOAT_EQ(static_cast<float>(NearFld.Ext(u, 3)), static_cast<float>(lo[u]));
            EXPECT_FLOAT_EQ(static_cast<float>(NearFld.Ext(u, 4)), static_cast<float>(hi[u]));
            ASSERT_NE(at[u], nullptr);
            EXPECT_EQ(NearFld.Ext(u, 0), at[u]->x);
            EXPECT_EQ(NearFld.Ext(u, 1), at[u]->y);
            EXPECT_EQ(NearFld.Ext(u, 2), at[u]->z);
        }
    }
};

struct NearCase {
    const char* name;
    int table;
    int kind, nx, ny, nz;
    double dx, dy, dz;
};

TEST_F(ReadNfTest, ReferenceGridsFillNearFld) {
    const NearCase cases[] = {
        {"nf-ne", 0, -1, 5, 5, 3, 1, 1, 1},
        {"nh-dipole", 0, -2, 3, 3, 2, 1, 1, 1},
        // A spherical request read as a grid of its counts; the rows give
        // the points in X, Y, Z.
        {"nf-ne-sph", 0, -1, 2, 3, 2, 1, 45, 90},
        {"nf-ne-sweep", 0, -1, 2, 2, 2, 1, 1, 1},
        {"nf-ne-sweep", 1, -1, 2, 2, 2, 1, 1, 1},
    };
    for (const NearCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " table " + std::to_string(c.table));
        PrepareNearField(c.kind, c.nx, c.ny, c.nz, c.dx, c.dy, c.dz);
        PowScale = 2;
        OpenAtTable(Listing(c.name), NearHeader, c.table);
        ReadNf(0);
        const auto rows = NearTables(Listing(c.name))[static_cast<std::size_t>(c.table)];
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.nx * c.ny * c.nz));
        ExpectRows(rows);
        EXPECT_EQ(DeckView.Lab[0], "   X");
        EXPECT_EQ(DeckView.RangeRows, 3);
        const NearRow& first = rows.front();
        const NearRow& last = rows.back();
        const double starts[] = {first.x, first.y, first.z}, stops[] = {last.x, last.y, last.z};
        const double steps[] = {c.dx, c.dy, c.dz};
        for (std::size_t e = 0; e < 3; ++e) {
            EXPECT_EQ(DeckView.txtStart[e], FmtNum(static_cast<float>(starts[e]), 5)) << e;
            EXPECT_EQ(DeckView.txtStop[e], FmtNum(static_cast<float>(stops[e]), 5)) << e;
            EXPECT_EQ(DeckView.txtCount[e], std::to_string(GridCnt[e])) << e;
            EXPECT_EQ(DeckView.txtStep[e], FmtNum(steps[e], 5)) << e;
        }
        EXPECT_TRUE(m_dialogs.calls.empty());
    }
}

TEST_F(ReadNfTest, GridLargerThanTheCapacityIsRefused) {
    PrepareNearField(-1, 10, 10, 61, 1, 1, 1);
    OpenText(m_root, {NearLine(0, 0, 0, 1, 1, 1)});
    ReadNf(0);
    ASSERT_EQ(m_dialogs.calls.size(), 1u);
    EXPECT_EQ(m_dialogs.calls[0].text, "Total of  6100 exceeds max. of\n 6000 points, pattern not loaded.");
    EXPECT_EQ(m_dialogs.calls[0].buttons, platform::MbExclamation);
    EXPECT_EQ(PntCnt, 0);
    std::string next;
    LineIn(kOutFile, next);
    EXPECT_EQ(next, NearLine(0, 0, 0, 1, 1, 1)) << "nothing was read";

    PrepareNearField(-1, 10, 10, 60, 1, 1, 1);
    std::vector<std::string> lines;
    for (int p = 0; p < 6000; ++p) lines.push_back(NearLine(p % 10, p / 10 % 10, p / 100, 1, 2, 2));
    OpenText(m_root, lines);
    m_dialogs.calls.clear();
    ReadNf(0);
    EXPECT_TRUE(m_dialogs.calls.empty());
    EXPECT_EQ(PntCnt, 6000);
    EXPECT_FLOAT_EQ(NearFld.Val(6000, 4), 3);
    EXPECT_EQ(DeckView.txtStop[2], "59");
}

// A " STEP" line inside the table is passed over; a line of blanks ends
// the table like an empty line instead of adding a point of zero field at
// the origin, which would also become the minimum.
TEST_F(ReadNfTest, LineOfBlanksEndsTheTableNotARowOfZeros) {
    PrepareNearField(-2, 3, 1, 1, 1, 1, 1);
    OpenText(m_root, {NearLine(1, 0, 0, 0.5, 0, 0), " STEP  2", NearLine(2, 0, 0, 0.7, 0, 0),
                      "                                   ", NearLine(3, 0, 0, 0.9, 0, 0)});
    ReadNf(0);
    EXPECT_EQ(PntCnt, 2);
    EXPECT_FLOAT_EQ(static_cast<float>(NearFld.Ext(1, 3)), 0.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(NearFld.Ext(1, 4)), 0.7f);
    EXPECT_EQ(NearFld.Ext(1, 0), 2);
}

TEST_F(ReadNfTest, Nec4LayoutReadsItsOwnColumnsAndTiesKeepTheFirstPosition) {
    PrepareNearField(-1, 2, 1, 1, 1, 1, 1);
    OpenText(m_root, {NearLine(-1.5, 2.5, 3.5, 0, 3, 4, true), NearLine(7, 8, 9, 0, 4, 3, true)});
    ReadNf(-1);
    ASSERT_EQ(PntCnt, 2);
    EXPECT_FLOAT_EQ(NearFld.Pos(1, 1), -1.5f);
    EXPECT_FLOAT_EQ(NearFld.Pos(1, 3), 3.5f);
    EXPECT_FLOAT_EQ(NearFld.Val(1, 3), 4);
    EXPECT_FLOAT_EQ(NearFld.Val(1, 4), 5);
    EXPECT_EQ(NearFld.Ext(4, 4), 5);
    EXPECT_EQ(NearFld.Ext(4, 0), -1.5) << "the equal total of the second point keeps the first position";
}

// The extremes start from the first point: fields that all lie above 99
// report their own minimum, a component that is 0 everywhere its maximum 0
// at the first point.
TEST_F(ReadNfTest, ExtremesStartFromTheFirstPoint) {
    PrepareNearField(-1, 2, 1, 1, 1, 1, 1);
    OpenText(m_root, {NearLine(0, 0, 0, 1500, 300, 0), NearLine(1, 0, 0, 1200, 400, 0)});
    ReadNf(0);
    ASSERT_EQ(PntCnt, 2);
    EXPECT_EQ(NearFld.Ext(1, 3), 1200);
    EXPECT_EQ(NearFld.Ext(1, 4), 1500);
    EXPECT_EQ(NearFld.Ext(2, 3), 300);
    EXPECT_EQ(NearFld.Ext(3, 3), 0);
    EXPECT_EQ(NearFld.Ext(3, 4), 0);
    EXPECT_EQ(NearFld.Ext(3, 0), 0) << "the first of equal maxima keeps its position";
}

// A table longer than its grid stores no point past the capacity.
TEST_F(ReadNfTest, RowsBeyondTheCapacityAreDropped) {
    PrepareNearField(-1, 2, 2, 1, 1, 1, 1, 5);
    std::vector<std::string> lines;
    for (int p = 0; p < 9; ++p) lines.push_back(NearLine(p, 0, 0, 1, 1, 1));
    OpenText(m_root, lines);
    ReadNf(0);
    EXPECT_EQ(PntCnt, 5);
    EXPECT_EQ(NearFld.points(), 5);
    EXPECT_TRUE(LineEof(kOutFile));
}

// A near-field listing read end to end: the output reader hands the table
// to the reader, with the fields scaled to the input-power setting.
TEST_F(ReadNfTest, NearFieldListingLoadsThroughTheOutputReader) {
    ASSERT_EQ(LoadListing(m_root, "nf-ne"), -1);
    EXPECT_TRUE(m_dialogs.calls.empty());
    EXPECT_EQ(PatKind, -1);
    EXPECT_GT(PowScale, 1);
    ExpectRows(NearTables(Listing("nf-ne"))[0]);
    EXPECT_EQ(DeckView.TxtNrlins, "75");
}

}  // namespace
