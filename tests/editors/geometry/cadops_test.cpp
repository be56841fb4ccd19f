// The editor's window-free operations on small models: segment counts and
// the renumbering of what sits on a re-segmented wire, adding wires and the
// Create shapes, the wire clipboard and wire operations, rotate/move and
// rescale, the segment report, and the wire-data grid's text.
#include "editors/geometry/CadOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "editors/geometry/CadFields.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "shell/lib/Vector.h"

namespace {

using Answers = std::initializer_list<std::optional<std::string>>;

class CadOpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelTables();
        LengthUnit = 0;
        RadiusUnit = 0;
        SegsPerHalfWave = 10;
        Freq = 299.8;  // a wavelength of 1 m
        DeckDirty = 0;
        c.ViewPlane = 3;
        c.ScrSiz = 27;  // +-1 m in 300 picture units
        c.SetupView();
        c.ResizeSel();
    }
    int Wire(VecXYZ a, VecXYZ b, int tag, int segs = 1, double rad = 0.001) {
        const int i = ++WirCnt;
        CadCore::SetEnd(a, i, 1);
        CadCore::SetEnd(b, i, 2);
        WireTab.Tag[i] = tag;
        WireTab.Segs[i] = segs;
        WireTab.Rad[i] = rad;
        c.MaxTag = std::max(c.MaxTag, tag);
        c.ResizeSel();
        return i;
    }
    void Source(int tag, int seg) {
        ++SrcCnt;
        SrcTab.Tag[SrcCnt] = tag;
        SrcTab.Seg[SrcCnt] = seg;
    }
    void Load(int tag, int seg) {
        ++LdCnt;
        LoadTab.Tag[LdCnt] = tag;
        LoadTab.Seg1[LdCnt] = LoadTab.Seg2[LdCnt] = seg;
    }
    void Ask(Answers answers) {
        for (const auto& a : answers) dialogs.inputAnswers.push_back(a);
    }
    static VecXYZ End(int w, int e) { return Vector::WirEnd(w, e); }
    static void Near(const VecXYZ& p, double x, double y, double z) {
        EXPECT_NEAR(p.x, x, 1e-9);
        EXPECT_NEAR(p.y, y, 1e-9);
        EXPECT_NEAR(p.z, z, 1e-9);
    }
    platform::ScriptedDialogs dialogs;
    CadCore c;
};

TEST_F(CadOpsTest, SegmentCountFollowsTheDensity) {
    struct Case {
        int density;
        double length;
        int segs;
    } cases[] = {{10, 0.5, 11}, {10, 0.04, 1}, {10, 0.16, 5}, {25, 0.5, 25}, {100, 0.5, 101}};
    const int w = Wire({0, 0, 0}, {0, 0, 1}, 1);
    for (const Case& k : cases) {
        SegsPerHalfWave = k.density;
        WireTab.Z2[w] = k.length;
        EXPECT_EQ(SetSegs(w), k.segs) << k.density << " " << k.length;
    }
    Freq = 0;
    EXPECT_EQ(SetSegs(w), 1);
}

TEST_F(CadOpsTest, ResegmentingKeepsWhatSitsOnTheWire) {
    struct Case {
        int before;
        double length;
        int after;
        int src, srcAfter;
    } cases[] = {
        {11, 1.2, 33, 6, 17},  // 25 wanted: the next multiple of 11 above it
        {11, 0.2, 5, 6, 3},    // fewer: exactly the wanted count
        {1, 0.5, 11, 1, 6},    // a one-segment reference moves to the middle
    };
    for (const Case& k : cases) {
        ResetModelTables();
        SrcCnt = LdCnt = 0;
        Freq = 299.8;
        const int w = Wire({0, 0, 0}, {0, 0, k.length}, 4, k.before);
        Source(4, k.src);
        Load(4, 1);
        Load(4, k.before);
        Load(4, 0);  // the whole wire
        SegsUpd(c, w);
        EXPECT_EQ(WireTab.Segs[w], k.after);
        EXPECT_EQ(SrcTab.Seg[1], k.srcAfter);
        if (k.before > 1) {  // the first stays first, the last stays last
            EXPECT_EQ(LoadTab.Seg1[1], 1);
            EXPECT_EQ(LoadTab.Seg1[2], k.after);
        }
        EXPECT_EQ(LoadTab.Seg1[3], 0);
    }
    // No auto-segmentation keeps the count; a count past 32767 is not stored.
    c.NoAutoSeg = true;
    WireTab.Z2[1] = 5;
    SegsUpd(c, 1);
    EXPECT_EQ(WireTab.Segs[1], 11);
    c.NoAutoSeg = false;
    SegsPerHalfWave = 500;
    WireTab.Z2[1] = 100;
    SegsUpd(c, 1);
    EXPECT_EQ(WireTab.Segs[1], 11);
}

// Tag 1 on wires 1 and 3 with tag 2 between them, five segments each: a new
// count on one wire of the tag keeps every reference of the tag (and of tag
// 0, over the structure) on its wire; the re-segmented wire's own keep their
// place along it, or from a typed count their number on it.
TEST_F(CadOpsTest, ANewCountKeepsTheReferencesOfARepeatedTagOnTheirWires) {
    struct Case {
        const char* what;
        int wire, segs;
        bool typed;
        int src, absSrc, load, lineEnd;
    };
    // Before: the source on wire 3's segment 2 (tag 1 segment 7, absolute
    // 12), the load on wire 1's segment 3, the line end on wire 3's last.
    const Case cases[] = {
        {"wire 1 stretched", 1, 15, false, 17, 22, 8, 20},
        {"wire 3 stretched", 3, 15, false, 10, 15, 3, 20},
        {"wire 1 count typed", 1, 3, true, 5, 10, 3, 8},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ResetModelTables();
        for (int w = 1; w <= 3; ++w) Wire({w * 0.5, 0, 0}, {w * 0.5, 0, 1}, w == 2 ? 2 : 1, 5);
        Source(1, 7);
        Source(0, 12);
        Load(1, 3);
        Load(1, 0);  // the whole tag
        TlCnt = 1;
        TlTab.Tag1[1] = 1, TlTab.Seg1[1] = 10, TlTab.Tag2[1] = 2, TlTab.Seg2[1] = 1;
        if (k.typed) {
            ASSERT_TRUE(SetWireSegs(k.wire, std::to_string(k.segs)));
        } else {
            ReSegment(k.wire, k.segs, true);
        }
        EXPECT_EQ(WireTab.Segs[k.wire], k.segs);
        EXPECT_EQ(SrcTab.Seg[1], k.src);
        EXPECT_EQ(SrcTab.Seg[2], k.absSrc);
        EXPECT_EQ(LoadTab.Seg1[1], k.load);
        EXPECT_EQ(LoadTab.Seg1[2], 0);
        EXPECT_EQ(TlTab.Seg1[1], k.lineEnd);
        EXPECT_EQ(TlTab.Seg2[1], 1);
    }
}

TEST_F(CadOpsTest, StretchingAWireEndResegmentsIt) {
    const int w = Wire({0, 0, 0}, {0, 0.04, 0}, 1, 1);
    Source(1, 1);
    c.CurWire = w;
    c.SetCon(w, 2);
    c.DragEnd = 2;
    ASSERT_TRUE(c.MoveSel({0, 0.04, 0}, {0, 0.5, 0}, false, true));
    EXPECT_EQ(WireTab.Segs[w], 11);
    EXPECT_EQ(SrcTab.Seg[1], 6);
}

TEST_F(CadOpsTest, TagAndSegmentCheck) {
    Wire({0, 0, 0}, {1, 0, 0}, 5, 3);
    Wire({0, 1, 0}, {1, 1, 0}, 5, 9);  // the same tag: its segments count on, as the engine's do
    EXPECT_TRUE(TstSeg(5, 3));
    EXPECT_TRUE(TstSeg(5, 12));
    EXPECT_TRUE(TstSeg(5, 0));
    EXPECT_TRUE(TstSeg(5, -4));
    EXPECT_FALSE(TstSeg(5, 13));
    EXPECT_FALSE(TstSeg(6, 1));
    EXPECT_EQ(dialogs.messages(),
              (std::vector<std::string>{"Segment-nr not in range.", "Tag-number not found."}));
}

TEST_F(CadOpsTest, RedoSegmentationUsesItsAnswerOnce) {
    const int w = Wire({0, 0, 0}, {0, 0, 0.5}, 1, 1);
    RedoSeg(c);
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"No wire(s) selected"});
    c.SetCon(w, 3);
    c.CurWire = w;
    Ask({"1000"});
    RedoSeg(c);
    EXPECT_EQ(WireTab.Segs[w], 1001);
    EXPECT_EQ(SegsPerHalfWave, 10);
    EXPECT_TRUE(c.Segs);
}

TEST_F(CadOpsTest, AddedWiresTakeTagsRadiusAndCounts) {
    Wire({0, 0, 0}, {0, 0, 0.1}, 7, 1, 0.002);
    ASSERT_TRUE(AddWires(c, {0, 0, 0}, {1, 0, 0}, 2, 0));
    EXPECT_EQ(WirCnt, 3);
    EXPECT_EQ(WireTab.Tag[2], 8);
    EXPECT_EQ(WireTab.Tag[3], 9);
    EXPECT_EQ(WireTab.Segs[2], 11);  // half a wavelength at density 10
    EXPECT_DOUBLE_EQ(WireTab.Rad[3], 0.002);
    Near(End(2, 2), 0.5, 0, 0);
    EXPECT_EQ(c.WireSel[3], 3);
    WirCap = 4;
    EXPECT_FALSE(AddWires(c, {0, 0, 0}, {1, 0, 0}, 3, 0));
    EXPECT_EQ(WirCnt, 4);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_NE(dialogs.messages()[0].find("segments"), std::string::npos);
}

TEST_F(CadOpsTest, FirstRadiusQuestionTakesGauges) {
    Ask({std::nullopt});
    AskRadius(0.001);
    EXPECT_EQ(dialogs.calls[0].text, "Wire radius first element (mm)");
    RadiusUnit = 1;
    Ask({"#12"});
    EXPECT_NEAR(AskRadius(0.001), RadIn("#12"), 1e-12);
    EXPECT_GT(RadIn("#12"), 0.0009);
    EXPECT_EQ(RadText(RadIn("#12")), "#12");
}

TEST_F(CadOpsTest, ShapesMakeTheirWires) {
    // 150 picture units are 0.5 m in this view.
    struct Case {
        int shape;
        Answers answers;
        int wires;
    } cases[] = {
        {1, {"1", "1"}, 4},           // a rectangle of one wire per side
        {2, {"4", "4", "1"}, 40},     // 5 rows and 5 columns of 4
        {3, {"16"}, 16},              // circle
        {4, {"16", "0.4", "3"}, 48},  // helix of 3 turns
        {5, {"16", "1"}, 32},         // radials and one ring
        {5, {"16", "0"}, 16},         // radials only
        {5, {"16", "2"}, 64},         // two pieces per radial, two rings
        {1, {"0"}, 0},                // no sections: nothing
        {3, {std::nullopt}, 0},       // Cancel: nothing
    };
    for (const Case& k : cases) {
        ResetModelTables();
        c.MaxTag = 0;
        Wire({5, 5, 5}, {5, 5, 6}, 1);
        Ask(k.answers);
        EXPECT_EQ(DrawShape(c, k.shape, 0, 0, 150, 150, 0), k.wires) << k.shape;
        EXPECT_EQ(WirCnt, 1 + k.wires);
        EXPECT_EQ(c.SelCount, k.wires);
        EXPECT_EQ(c.CreateShape, 0);
    }
}

TEST_F(CadOpsTest, ShapeGeometry) {
    Wire({5, 5, 5}, {5, 5, 6}, 1, 1, 0.003);
    Ask({"1", "1"});
    DrawShape(c, 1, 0, 0, 150, 150, 0);
    Near(End(2, 1), 0, 0, 0);  // first the side through the press point
    Near(End(2, 2), 0.5, 0, 0);
    EXPECT_NEAR(WireTab.Rad[2], 1.0 / (4 * M_PI), 1e-12);
    // The grid proposes the radius (0.25 + 0.25) / (4 pi) for a 1 m box.
    ResetModelTables();
    Ask({"4", "4", std::nullopt});
    DrawShape(c, 2, -150, -150, 150, 150, 0);
    ASSERT_GE(dialogs.calls.size(), 5u);
    EXPECT_EQ(dialogs.calls.back().text, "Wire radius first element (mm)");
    // Circle: starts straight above the centre and closes.
    ResetModelTables();
    Ask({"16"});
    DrawShape(c, 3, 0, 0, 0, 150, 0.004);
    Near(End(1, 1), 0, 0.5, 0);
    const VecXYZ last = End(16, 2), first = End(1, 1);
    EXPECT_NEAR(Vector::VecLen(Vector::VecSub(last, first)), 0, 1e-9);
    // In an empty model the answered radius serves.
    EXPECT_DOUBLE_EQ(WireTab.Rad[16], 0.004);
    // Helix: climbs L along the fixed axis (Z in "X Y").
    ResetModelTables();
    Ask({"16", "0.4", "3"});
    DrawShape(c, 4, 0, 0, 0, 150, 0.001);
    EXPECT_NEAR(End(48, 2).z, 0.4, 1e-9);
}

TEST_F(CadOpsTest, DegenerateShapesMakeNothing) {
    // A box of zero width, and circles of no radius: nothing is asked or made.
    EXPECT_EQ(DrawShape(c, 1, 0, 0, 2, 150, 0), 0);
    EXPECT_EQ(DrawShape(c, 2, 0, 0, 150, 0, 0), 0);
    for (int shape = 3; shape <= 5; ++shape) EXPECT_EQ(DrawShape(c, shape, 0, 0, 1, 1, 0), 0);
    EXPECT_EQ(WirCnt, 0);
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(CadOpsTest, NewRowsAreRefusedInAFullTable) {
    MaxSources = 1;
    DimFixedTables();
    EXPECT_TRUE(NewSource(1));
    EXPECT_DOUBLE_EQ(SrcTab.VRe[1], 1);
    EXPECT_FALSE(NewSource(2));
    MaxLoads = 1;
    DimArrays(WirCap, 0);
    EXPECT_TRUE(NewLoad(1));
    EXPECT_EQ(LoadTab.Type[1], 1);
    EXPECT_DOUBLE_EQ(LoadTab.V1[1], 10000);
    EXPECT_FALSE(NewLoad(2));
    EXPECT_EQ(dialogs.messages().size(), 2u);
}

TEST_F(CadOpsTest, CutUndoAndPasteWires) {
    for (int i = 1; i <= 5; ++i) Wire({0, double(i), 0}, {1, double(i), 0}, 10 + i);
    for (int i : {2, 4, 5}) c.WireSel[i] = 3;
    c.SelCount = 3;
    c.CurWire = 5;
    ASSERT_TRUE(CutWires(c));
    EXPECT_EQ(WirCnt, 2);
    EXPECT_EQ(WireTab.Tag[1], 11);
    EXPECT_EQ(WireTab.Tag[2], 13);
    EXPECT_EQ(c.ClipCount, 3);
    EXPECT_EQ(WireTab.Tag[WirCap - 2], 12);
    EXPECT_EQ(WireTab.Tag[WirCap], 15);
    EXPECT_EQ(c.CurWire, 0);
    // Undo delete puts each wire back in its row.
    EXPECT_EQ(UndoDelete(c), 3);
    EXPECT_EQ(WirCnt, 5);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(WireTab.Tag[i], 10 + i);
    EXPECT_EQ(End(2, 1).y, 2);
    c.MaxTag = 15;
    c.EditAct = 0;
    EXPECT_EQ(PasteWires(c), 3);
    EXPECT_EQ(WirCnt, 8);
    EXPECT_EQ(WireTab.Tag[6], 16);
    EXPECT_EQ(WireTab.Tag[8], 18);
    // One displacement for the group.
    const VecXYZ d1 = Vector::VecSub(End(6, 1), End(2, 1)), d3 = Vector::VecSub(End(8, 2), End(5, 2));
    EXPECT_NEAR(Vector::VecLen(Vector::VecSub(d1, d3)), 0, 1e-9);
    EXPECT_GT(Vector::VecLen(d1), 0.1);
}

TEST_F(CadOpsTest, ClipboardStaysWithinTheTable) {
    for (int i = 1; i <= 4; ++i) Wire({0, double(i), 0}, {1, double(i), 0}, i);
    WirCap = 7;
    c.CurWire = 1;
    c.WireSel[1] = 3;
    c.SelCount = 5;  // picked more often than rows are marked
    ASSERT_TRUE(CopyWires(c));
    EXPECT_EQ(c.ClipCount, 1);
    // Undo delete into a table with one free row restores one wire.
    c.WireSel[2] = c.WireSel[3] = 3;
    ASSERT_TRUE(CopyWires(c));
    EXPECT_EQ(c.ClipCount, 3);
    WirCnt = 6;
    EXPECT_EQ(UndoDelete(c), 1);
    EXPECT_EQ(WirCnt, 7);
    EXPECT_EQ(WireTab.Tag[7], 1);
    // Copy with too little room changes nothing and cut removes nothing.
    WirCnt = 4;
    c.ResizeSel();
    for (int i = 1; i <= 4; ++i) c.WireSel[i] = 3;
    EXPECT_FALSE(CutWires(c));
    EXPECT_EQ(WirCnt, 4);
}

TEST_F(CadOpsTest, ReverseSplitAndResequence) {
    Wire({0, 0, 0}, {3, 0, 0}, 3, 5);
    Wire({0, 1, 0}, {1, 1, 0}, 1, 21);
    Wire({0, 2, 0}, {1, 2, 0}, 7, 9);
    Source(7, 2);
    c.CurWire = 1;
    ReverseWire(c);
    Near(End(1, 1), 3, 0, 0);
    EXPECT_EQ(SrcTab.Seg[1], 2);
    c.MaxTag = 7;
    Ask({"3"});
    SplitWire(c);
    EXPECT_EQ(WirCnt, 5);
    for (int t = 1; t <= 3; ++t) EXPECT_EQ(WireTab.Segs[t], 3);
    Near(End(1, 2), 2, 0, 0);
    Near(End(3, 1), 1, 0, 0);
    Near(End(3, 2), 0, 0, 0);
    EXPECT_EQ(WireTab.Tag[2], 8);
    EXPECT_EQ(WireTab.Tag[3], 9);
    EXPECT_EQ(WireTab.Tag[4], 1);  // the following wires moved up by two rows
    EXPECT_EQ(dialogs.messages().back(), "Please check your source,load or Tr-line positions");
    // The last wire of the table: nothing moves; 21 segments give 12 each.
    c.CurWire = 4;
    Ask({""});
    SplitWire(c);  // Cancel-like empty answer: nothing
    EXPECT_EQ(WirCnt, 5);
    c.CurWire = 5;
    Ask({"2"});
    SplitWire(c);
    EXPECT_EQ(WirCnt, 6);
    EXPECT_EQ(WireTab.Segs[5], 6);  // 9 / 2 + 1 = 5.5, to even
    // Resequence from 10 carries the source.
    ResetModelTables();
    SrcCnt = 0;
    Wire({0, 0, 0}, {1, 0, 0}, 3);
    Wire({0, 1, 0}, {1, 1, 0}, 1);
    Wire({0, 2, 0}, {1, 2, 0}, 7);
    Source(7, 1);
    Load(-1, -2);  // whole structure: keeps its encoding
    Load(1, 1);
    Ask({"10"});
    ResequenceTags();
    EXPECT_EQ(WireTab.Tag[1], 10);
    EXPECT_EQ(WireTab.Tag[3], 12);
    EXPECT_EQ(SrcTab.Tag[1], 12);
    EXPECT_EQ(LoadTab.Tag[1], -1);
    EXPECT_EQ(LoadTab.Tag[2], 11);
}

TEST_F(CadOpsTest, RotationsAndMoves) {
    struct Case {
        VecXYZ a, b;
        RotMove m;
        VecXYZ ea, eb;
    } cases[] = {
        {{1, 0, 0}, {2, 0, 0}, {0, 0, 90}, {0, 1, 0}, {0, 2, 0}},
        {{1, 0, 0}, {2, 0, 0}, {0, 90, 0}, {0, 0, -1}, {0, 0, -2}},
        {{0, 1, 0}, {0, 2, 0}, {90, 0, 0}, {0, 0, 1}, {0, 0, 2}},
        {{0, 1, 0}, {0, 2, 0}, {90, 0, 90}, {0, 0, 1}, {0, 0, 2}},  // X first: Z leaves it
        {{1, 0, 0}, {2, 0, 0}, {0, 0, 0, 0, 0, 1.5}, {1, 0, 1.5}, {2, 0, 1.5}},
    };
    for (const Case& k : cases) {
        ResetModelTables();
        Wire(k.a, k.b, 1);
        c.WireSel[1] = 3;
        RotMoveWires(c, k.m);
        Near(End(1, 1), k.ea.x, k.ea.y, k.ea.z);
        Near(End(1, 2), k.eb.x, k.eb.y, k.eb.z);
    }
    // Create 3 moved copies: tags above the highest, the source stays.
    ResetModelTables();
    Wire({0, 0, 0}, {0, 0, 1}, 4);
    Wire({5, 0, 0}, {5, 0, 1}, 9);
    c.SetCon(0, 0);
    c.WireSel[1] = 3;
    RotMove m;
    m.dx = 1;
    m.count = 3;
    EXPECT_EQ(RotMoveWires(c, m), 3);
    EXPECT_EQ(WirCnt, 5);
    Near(End(1, 1), 0, 0, 0);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_NEAR(WireTab.X1[2 + k], k, 1e-12);
        EXPECT_EQ(WireTab.Tag[2 + k], 9 + k);
    }
    // Grid rows 3..5 whatever the selection holds.
    c.SetCon(0, 0);
    c.WireSel[1] = 3;
    RotMove up;
    up.dz = 2;
    EXPECT_EQ(RotMoveWires(c, up, 3, 5), 3);
    EXPECT_NEAR(WireTab.Z1[1], 0, 1e-12);
    EXPECT_NEAR(WireTab.Z1[4], 2, 1e-12);
}

TEST_F(CadOpsTest, RescaleScalesEndsAndRadius) {
    Wire({1, 2, 3}, {2, 2, 3}, 1, 5, 0.001);
    Wire({1, 1, 1}, {2, 2, 2}, 2);
    c.WireSel[1] = 3;
    RescaleWires(c, 2);
    Near(End(1, 1), 2, 4, 6);
    EXPECT_DOUBLE_EQ(WireTab.Rad[1], 0.002);
    EXPECT_EQ(WireTab.Segs[1], 5);
    Near(End(2, 1), 1, 1, 1);
}

TEST_F(CadOpsTest, SegmentReportText) {
    Wire({0, 0, 0}, {0, 0, 0.5}, 1, 11, 0.001);
    Wire({0, 0, 0.5}, {0, 0, 1}, 2, 5, 0.002);
    Tol = 1e-4;
    EXPECT_EQ(SegmInfo(c, false), "Tot-nr of wires :  2\r\nTot-nr of seg's :  16\r\n");
    c.CurWire = 1;
    c.KeepConOn = true;
    EXPECT_EQ(SegmInfo(c, false),
              "Tot-nr of wires :  2\r\nTot-nr of seg's :  16\r\n"
              "\r\nWire   1             Allowed        Wire\r\n"
              "                  min      max      actual\r\n"
              "Segm-length       0.02     0.2      0.0455  mtr\r\n"
              "Wire-radius       0.2      20       1       mm\r\n"
              "\r\n"
              "Wires connected   End-1 :    0      End-2 :    1");
    EXPECT_EQ(c.WireSel[1], 3);
}

TEST_F(CadOpsTest, GridTextRoundTrip) {
    RadiusUnit = 1;
    Wire({0, 0, 0}, {1.5, 0, 0}, 4, 9, RadIn("#12"));
    const GridRow row = GrdRowOf(1);
    EXPECT_EQ(row[0], "1");
    EXPECT_EQ(row[3], "0");
    EXPECT_EQ(row[6], "1.5");
    EXPECT_EQ(row[9], "#12");
    // Pasted text: comma, blank and TAB fields; a final CR LF gives an empty line.
    const auto lines = PasteLines("1,3,0,0,0,1,0,0,#12\r\n2 5 0 1 0 1 1 0 0.04\r\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "");
    std::vector<GridRow> rows(4);
    GrdPutRow(rows[0], lines[0]);
    GrdPutRow(rows[1], lines[2]);  // the empty row
    GrdPutRow(rows[2], lines[1]);
    rows[3][1] = "7";  // a row typed with a tag only
    EXPECT_EQ(GrdWrite(rows), 3);
    EXPECT_EQ(WirCnt, 3);
    EXPECT_EQ(WireTab.Tag[2], 2);
    EXPECT_EQ(WireTab.Segs[3], 1);  // an empty Segs cell gives 1
    EXPECT_NEAR(WireTab.Rad[1], RadIn("#12"), 1e-15);
    EXPECT_NEAR(WireTab.Rad[2], 0.04 * 0.0254, 1e-12);
    // Never past the table's capacity.
    WirCap = 2;
    EXPECT_EQ(GrdWrite(rows), 2);
}

}  // namespace
