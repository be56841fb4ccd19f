// The source and load grid before and after a run, for the whole model and
// for one wire or segment, on a real grid widget.
#include "shell/SrcGrid.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <utility>

#include "model/CurRange.h"
#include "model/Tables.h"
#include "platform/ui/Grid.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"

namespace {

class SrcGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCells();
        ResetSettings();
        ResetModelTables();
        ResetResults();
        ResetFillExLd();
        PadChr = '\t';
        CurMax = -1000;
    }

    // Wire rows: in deck mode one per wire (tag, segments); in segment mode
    // one per segment of the tag.
    static void Wires(std::initializer_list<std::pair<int, int>> wires, bool segmentMode) {
        WirCnt = 0;
        for (const auto& [tag, segs] : wires) {
            for (int s = 1; s <= (segmentMode ? segs : 1); ++s) {
                ++WirCnt;
                WireTab.Tag[WirCnt] = tag;
                WireTab.Segs[WirCnt] = segmentMode ? 1 : segs;
            }
        }
        OutLoaded = segmentMode ? -1 : 0;
    }
    static void Source(int type, int tag, int seg, double vRe, double vIm, double zRe = 0, double zIm = 0) {
        ++SrcCnt;
        SrcTab.Type[SrcCnt] = type;
        SrcTab.Tag[SrcCnt] = tag;
        SrcTab.Seg[SrcCnt] = seg;
        SrcTab.VRe[SrcCnt] = vRe;
        SrcTab.VIm[SrcCnt] = vIm;
        SrcTab.ZRe[SrcCnt] = zRe;
        SrcTab.ZIm[SrcCnt] = zIm;
    }
    static void Load(int type, int tag, int seg1, int seg2, double v1, double v2 = 0, double v3 = 0) {
        ++LdCnt;
        LoadTab.Type[LdCnt] = type;
        LoadTab.Tag[LdCnt] = tag;
        LoadTab.Seg1[LdCnt] = seg1;
        LoadTab.Seg2[LdCnt] = seg2;
        LoadTab.V1[LdCnt] = v1;
        LoadTab.V2[LdCnt] = v2;
        LoadTab.V3[LdCnt] = v3;
    }

    QStringList Row(int r) const {
        QStringList cells;
        for (int c = 0; c < m_grid.Cols(); ++c) cells << m_grid.TextMatrix(r, c);
        return cells;
    }

    platform::Grid m_grid;
};

TEST_F(SrcGridTest, AModelWithoutSourcesOrLoadsLeavesTheHeader) {
    Wires({{1, 11}}, false);
    FillExLd(m_grid, -1, -1);
    EXPECT_EQ(m_grid.Rows(), 1);
    EXPECT_EQ(m_grid.FixedRows(), 0);
    EXPECT_EQ(Row(0), (QStringList{"Type", "Tag", "Seg", "Value"}));
    EXPECT_EQ(m_grid.ColWidth(3), 4000);
}

TEST_F(SrcGridTest, BeforeARunTheRowsShowWhatTheDeckSays) {
    Wires({{1, 11}, {2, 9}}, false);
    Source(0, 1, 5, 1, 0);
    Source(6, 2, 3, 2, -1);
    Source(5, 1, 4, 1, 0);
    Load(5, 1, 0, 0, 5.8e7);
    Load(0, 2, 3, 7, 10, 1e-6, 0);
    Load(4, 0, 0, 0, 50, -25);
    Load(7, 1, 3, 3, 3.5, 0.002);
    Load(6, 2, 2, 2, 200, 2e-6, 50e-12);
    FillExLd(m_grid, -1, -1);
    ASSERT_EQ(m_grid.Rows(), 9);
    EXPECT_EQ(m_grid.FixedRows(), 1);
    EXPECT_EQ(Row(1), (QStringList{"EX 0: V-src", "1", "5", "U= 1 + j 0 volt"}));
    EXPECT_EQ(Row(2), (QStringList{"EX 6: I-src", "2", "3", "I= 2 - j 1 amp"}));
    EXPECT_EQ(Row(3), (QStringList{"EX 5: V-src", "1", "", ""}));
    EXPECT_EQ(Row(4), (QStringList{"LD 5 Wire ", "1", "0", "Cond=  5.8e+7 S/m"}));
    EXPECT_EQ(Row(5), (QStringList{"LD 0 Ser. ", "2", "3-7", "R= 10, L= 1 uH, C= 0 pF"}));
    EXPECT_EQ(Row(6), (QStringList{"LD 4 Imp. ", "0", "All", "50 - j 25 ohms"}));
    EXPECT_EQ(Row(7), (QStringList{"LD 7 Coat ", "1", "3", "Diel= 3.5, Radius= 2 mm"}));
    EXPECT_EQ(Row(8), (QStringList{"LD 6 Trap ", "2", "2", "Q(L)= 200, L= 2 uH, C= 50 pF"}));

    // One wire (row 2, tag 2): its own rows and the tag-0 load, no Tag column.
    FillExLd(m_grid, 2, -1);
    EXPECT_EQ(Row(0), (QStringList{"Type", "Seg", "Value"}));
    ASSERT_EQ(m_grid.Rows(), 5);
    EXPECT_EQ(Row(1).at(0), QStringLiteral("EX 6: I-src"));
    EXPECT_EQ(Row(2).at(0), QStringLiteral("LD 0 Ser. "));
    EXPECT_EQ(Row(3), (QStringList{"LD 4 Imp. ", "All", "50 - j 25 ohms"}));
    EXPECT_EQ(Row(4).at(0), QStringLiteral("LD 6 Trap "));
}

// Tag 1 on wires 1 and 2 (its segments 1..7 and 8..14), tag 2 on wire 3:
// a wire lists the sources and loads on its own segments.
TEST_F(SrcGridTest, AWireOfARepeatedTagListsWhatLiesOnIt) {
    Wires({{1, 7}, {1, 7}, {2, 7}}, false);
    Source(0, 1, 3, 1, 0);
    Source(0, 1, 9, 2, 0);
    Load(4, 1, 9, 9, 300, 100);
    Load(4, 1, 6, 8, 50, 0);
    Load(5, 1, 0, 0, 5.8e7);
    const auto firstCells = [this] {
        QStringList cells;
        for (int r = 1; r < m_grid.Rows(); ++r) cells << Row(r).at(0) + " " + Row(r).at(1);
        return cells;
    };
    FillExLd(m_grid, 1, -1);
    EXPECT_EQ(firstCells(), (QStringList{"EX 0: V-src 3", "LD 4 Imp.  6-8", "LD 5 Wire  0"}));
    FillExLd(m_grid, 2, -1);
    EXPECT_EQ(firstCells(), (QStringList{"EX 0: V-src 9", "LD 4 Imp.  9", "LD 4 Imp.  6-8", "LD 5 Wire  0"}));
    FillExLd(m_grid, 3, -1);
    EXPECT_EQ(m_grid.Rows(), 1);
}

TEST_F(SrcGridTest, PolarNotationReachesEveryComplexCell) {
    Wires({{1, 11}}, false);
    Source(0, 1, 6, 0, 2);
    PolarNotation = -1;
    FillExLd(m_grid, -1, -1);
    EXPECT_EQ(Row(1).at(3), QStringLiteral("U= 2 volt @ 90 \u00B0"));
}

// After a run: tag 1 with segments 1..3, tag 2 with 4..5; 1 A at 0 degrees
// on every segment.
class SrcGridRunTest : public SrcGridTest {
protected:
    void SetUp() override {
        SrcGridTest::SetUp();
        Wires({{1, 3}, {2, 2}}, true);
        for (int s = 1; s <= WirCnt; ++s) {
            WireTab.CurMag[s] = 1;
            WireTab.CurPha[s] = 0;
        }
        CurMax = 1;
        PowScale = 2;
        Source(0, 1, 2, 50, 0, 50, 0);   // 100 V scaled, 2 A: 200 W, SWR 1
        Source(0, 2, 1, 10, 0, 25, 25);  // on segment 4
        Load(4, 1, 1, 3, 10, 0);         // 10 ohm on three segments
        Load(5, 2, 1, 2, 3.5e7);
    }
};

TEST_F(SrcGridRunTest, TheWholeModelShowsResults) {
    FillExLd(m_grid, -1, -1);
    EXPECT_EQ(Row(0), (QStringList{"Type", "Tag", "Seg", "Impedance", "Voltage", "Pwr", "SWR"}));
    ASSERT_EQ(m_grid.Rows(), 5);
    EXPECT_EQ(Row(1), (QStringList{"EX 0: V-src", "1", "2", "50 + j 0", "100 + j 0", "200", "1"}));
    EXPECT_EQ(Row(2).mid(0, 4), (QStringList{"EX 0: V-src", "2", "1", "25 + j 25"}));
    // 2 A through 10 ohm on each of three segments: 60 V, 120 W.
    EXPECT_EQ(Row(3), (QStringList{"LD 4 Imp. ", "1", "1-3", "10 + j 0", "60 + j 0", "120", ""}));
    EXPECT_EQ(Row(4).mid(0, 4), (QStringList{"LD 5 Wire ", "2", "1-2", " 3.5e+7 S/m"}));
}

TEST_F(SrcGridRunTest, OneSegmentShowsItsSourcesAndTheLoadsOverIt) {
    FillExLd(m_grid, 2, -1);
    EXPECT_EQ(Row(0), (QStringList{"Type", "Impedance", "Voltage", "Pwr", "SWR"}));
    ASSERT_EQ(m_grid.Rows(), 3);
    EXPECT_EQ(Row(1).at(1), QStringLiteral("50 + j 0"));
    // The load's voltage and power come from segment 2 alone.
    EXPECT_EQ(Row(2), (QStringList{"LD 4 Imp. ", "10 + j 0", "20 + j 0", "40", ""}));
}

// After a run of tag 1 on segments 1..2 and 5..6 with tag 2 on 3..4
// between them: a load over tag 1's segments 2..3 lies on segments 2 and 5.
TEST_F(SrcGridRunTest, ALoadOverARepeatedTagTakesItsTagsSegments) {
    Wires({{1, 2}, {2, 2}, {1, 2}}, true);
    SrcCnt = LdCnt = 0;
    Source(0, 1, 4, 50, 0, 50, 0);  // on segment 6
    Load(4, 1, 2, 3, 10, 0);
    FillExLd(m_grid, -1, -1);
    ASSERT_EQ(m_grid.Rows(), 3);
    // 2 A through 10 ohm on two segments: 40 V, 80 W.
    EXPECT_EQ(Row(2), (QStringList{"LD 4 Imp. ", "1", "2-3", "10 + j 0", "40 + j 0", "80", ""}));
    for (const auto& [segment, rows] : {std::pair{3, 0}, {5, 1}, {6, 1}}) {
        FillExLd(m_grid, segment, -1);
        EXPECT_EQ(m_grid.Rows(), rows + 1) << segment;
    }
    EXPECT_EQ(Row(1).at(0), QStringLiteral("EX 0: V-src"));
}

TEST_F(SrcGridRunTest, WithoutCurrentsLoadsShowNothingAndTheSourceSegmentLosesItsCurrent) {
    CurMax = -999;
    FillExLd(m_grid, -1, -1);
    EXPECT_EQ(Row(3).mid(4, 2), (QStringList{"0 + j 0", "0"}));
    EXPECT_EQ(WireTab.CurMag[2], 0);
    EXPECT_EQ(WireTab.CurMag[4], 0);
    EXPECT_EQ(WireTab.CurMag[1], 1);
}

TEST_F(SrcGridRunTest, ARefreshForTheSameSelectionLeavesTheGridAlone) {
    FillExLd(m_grid, 4, -1);
    const int rows = m_grid.Rows();
    m_grid.AddItem(QStringLiteral("marker"));
    FillExLd(m_grid, 4, 0);
    EXPECT_EQ(m_grid.Rows(), rows + 1);
    FillExLd(m_grid, 5, 0);
    EXPECT_EQ(m_grid.Rows(), 2);  // only the load over segment 5
}

}  // namespace
