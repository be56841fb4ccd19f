// Sizing of the model tables: rows survive a resize, the pattern tables
// follow the active request, and a resize that cannot get its memory
// changes nothing.
#include "model/Tables.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>

#include "platform/core/Dialogs.h"
#include "support/Sanitizer.h"

namespace {

class TablesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetModelTables(); }
    // Marks row r of the wire, patch and load tables with values of its own.
    static void Mark(int r) {
        WireTab.X1[r] = r + 0.5;
        WireTab.Tag[r] = r;
        WireTab.Flags[r] = static_cast<std::uint8_t>(r % 200);
        if (r <= PatchTab.capacity()) {
            PatchTab.Shape[r] = 'Q';
            PatchTab.Z[r][4] = -r;
        }
        if (r <= LoadTab.capacity()) LoadTab.V3[r] = 2.0 * r;
    }
    static bool Marked(int r) {
        return WireTab.X1[r] == r + 0.5 && WireTab.Tag[r] == r && WireTab.Flags[r] == r % 200;
    }
};

TEST_F(TablesTest, StartSizes) {
    EXPECT_EQ(WirCap, 11001);
    EXPECT_EQ(WireTab.capacity(), 11001);
    EXPECT_EQ(PatchTab.capacity(), 128);
    EXPECT_EQ(LoadTab.capacity(), 30);
    EXPECT_EQ(SrcTab.Tag.size(), 31u);
    EXPECT_EQ(TlTab.Shunt.size(), 31u);
    EXPECT_EQ(NetTab.Y11.size(), 2u);
    EXPECT_EQ(FarPat.points(), 1);
    EXPECT_EQ(NearFld.points(), 1);
    EXPECT_EQ(GndType, -1);
    EXPECT_EQ(PatKind, -9);
    EXPECT_EQ(Freq, 299.8);
    EXPECT_EQ(GsScale, 1.0);
}

TEST_F(TablesTest, UnchangedCapacitiesKeepEveryRowAndTheStorage) {
    for (int r = 1; r <= 50; ++r) Mark(r);
    WirCnt = 10;
    const double* wires = WireTab.X1.data();
    const char* patches = PatchTab.Shape.data();
    ASSERT_TRUE(DimArrays(11001, 0));
    EXPECT_EQ(WireTab.X1.data(), wires);
    EXPECT_EQ(PatchTab.Shape.data(), patches);
    // Rows above the count (the geometry editor's store) survive too.
    for (int r = 1; r <= 50; ++r) EXPECT_TRUE(Marked(r)) << r;
    EXPECT_EQ(WirCnt, 10);
}

TEST_F(TablesTest, GrowingKeepsRowsShrinkingDropsThoseAbove) {
    for (int r = 1; r <= 3000; ++r) Mark(r);
    WirCnt = 2500;
    MaxPatches = 200;
    MaxLoads = 10;
    ASSERT_TRUE(DimArrays(20000, 0));
    EXPECT_EQ(WireTab.capacity(), 20000);
    EXPECT_EQ(PatchTab.capacity(), 200);
    EXPECT_EQ(LoadTab.capacity(), 10);
    for (int r = 1; r <= 3000; ++r) ASSERT_TRUE(Marked(r)) << r;
    EXPECT_EQ(WireTab.Tag[19999], 0);
    EXPECT_EQ(PatchTab.Shape[128], 'Q');
    EXPECT_EQ(PatchTab.Z[128][4], -128);
    EXPECT_EQ(PatchTab.Shape[129], 0);
    EXPECT_EQ(LoadTab.V3[10], 20);

    ASSERT_TRUE(DimArrays(2000, 0));
    EXPECT_EQ(WirCap, 2000);
    EXPECT_EQ(WireTab.capacity(), 2000);
    EXPECT_EQ(WirCnt, 2000);
    for (int r = 1; r <= 2000; ++r) ASSERT_TRUE(Marked(r)) << r;
}

TEST_F(TablesTest, PatternTablesFollowTheActiveRequest) {
    PntCap = 500;
    PatKind = -1;
    ASSERT_TRUE(DimArrays(WirCap, PntCap));
    EXPECT_EQ(NearFld.points(), 500);
    EXPECT_EQ(NearFld.Val.cols(), 5);
    EXPECT_EQ(FarPat.points(), 1);
    NearFld.Pos(500, 3) = 7.5f;
    PntCnt = 400;

    // Same size again: contents stay.
    ASSERT_TRUE(DimArrays(WirCap, PntCap));
    EXPECT_EQ(NearFld.Pos(500, 3), 7.5f);
    EXPECT_EQ(PntCnt, 400);

    // A far-field request rebuilds both and loses the near-field points.
    PatKind = 0;
    ASSERT_TRUE(DimArrays(WirCap, PntCap));
    EXPECT_EQ(FarPat.points(), 500);
    EXPECT_EQ(FarPat.Val.cols(), 5);
    EXPECT_EQ(FarPat.Sense.size(), 501u);
    EXPECT_EQ(NearFld.points(), 1);

    // A lowered capacity lowers the count; flag 0 clears it without rebuilding.
    PntCnt = 500;
    PntCap = 300;
    ASSERT_TRUE(DimArrays(WirCap, PntCap));
    EXPECT_EQ(PntCnt, 300);
    FarPat.Val(300, 5) = 1;
    PntCap = 1;
    PntCnt = 1;
    ASSERT_TRUE(DimArrays(WirCap, 0));
    EXPECT_EQ(PntCnt, 0);
    EXPECT_EQ(FarPat.points(), 1);
}

// A resize whose memory cannot be had must leave every table as it was and
// the capacity matching the table, not crash. Runs in a child process with
// a small address-space limit so the refusal is certain.
TEST_F(TablesTest, RefusesCleanlyWhenMemoryCannotBeHad) {
    if (testsupport::kAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer cannot map its own memory under a 2 GB address-space limit, and it "
                        "ends the program on a failed allocation instead of throwing std::bad_alloc";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ResetModelTables();
            for (int r = 1; r <= 100; ++r) Mark(r);
            WirCnt = 100;
            PntCap = 1000;
            DimArrays(11001, PntCap);
            FarPat.Val(1000, 3) = 42;
            platform::ScriptedDialogs dialogs;
            rlimit limit{};
            getrlimit(RLIMIT_AS, &limit);
            limit.rlim_cur = 2048ull << 20;
            setrlimit(RLIMIT_AS, &limit);
            PntCap = 400000000;  // 3.2 GB of angles alone
            const bool done = DimArrays(30000, PntCap);
            bool kept = !done && WirCap == 11001 && WireTab.capacity() == 11001 && WirCnt == 100 &&
                        FarPat.points() == 1000 && FarPat.Val(1000, 3) == 42 &&
                        dialogs.messages().size() == 1;
            for (int r = 1; r <= 100; ++r) kept = kept && Marked(r);
            std::exit(kept ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(TablesTest, FixedTablesFollowTheirCapacities) {
    SrcTab.VRe[30] = 5;
    MaxSources = 40;
    MaxTrLines = 2;
    TlCnt = 5;
    ASSERT_TRUE(DimFixedTables());
    EXPECT_EQ(SrcTab.VRe.size(), 41u);
    EXPECT_EQ(SrcTab.VRe[30], 5);
    EXPECT_EQ(TlTab.Len.size(), 3u);
    EXPECT_EQ(TlCnt, 2);
}

}  // namespace
