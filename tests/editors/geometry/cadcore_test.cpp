// The editor's window-free work on small models: the zoom start, the
// projection and its inverse in the plane views, the grid and wire snaps,
// the hit tests, moving the selection with "Keep connected" and the undo
// store, Alt+C and Alt+D, and the drawing list in each object mode.
#include "editors/geometry/CadCore.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <tuple>
#include <vector>

#include "model/SegRef.h"
#include "model/Tables.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"

namespace {

constexpr long kWire = 0x800000, kExc = 0x008000, kTl = 0x000080, kLoad = 0x808000, kWload = 0x008080,
               kSegs = 0x800080;

class CadCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelTables();
        LengthUnit = 0;
        WinCol = {};
        WinCol[2] = kWire;
        WinCol[3] = kExc;
        WinCol[4] = kTl;
        WinCol[5] = kLoad;
        WinCol[6] = kWload;
        WinCol[7] = kSegs;
        WinCol[1] = 0x102030;
        WinCol[14] = 0x404040;
        GndType = -1;
        DeckDirty = 0;
        c.ViewPlane = 1;
    }
    void Wire(VecXYZ a, VecXYZ b, int tag, int segs = 1) {
        if (WireTab.capacity() < WirCnt + 1) WireTab.resize(WirCnt + 8);
        WirCap = WireTab.capacity();
        const int i = ++WirCnt;
        CadCore::SetEnd(a, i, 1);
        CadCore::SetEnd(b, i, 2);
        WireTab.Tag[i] = tag;
        WireTab.Segs[i] = segs;
        Tol = 1e-4;
    }
    // A view of +-1 m in 300 picture units (grid 0.025 m by default).
    void View(int plane) {
        c.ViewPlane = plane;
        c.ScrSiz = 27;  // StepTab 0.5: ViewSize 1 m
        c.SetupView();
        c.ResizeSel();
    }
    void PointerAt(const VecXYZ& p) { c.Project(p, c.MouseX, c.MouseY); }
    int Count(long colour, GeoItem::Kind kind = GeoItem::Line) const {
        int n = 0;
        for (const GeoItem& item : list) n += item.kind == kind && item.colour == colour;
        return n;
    }
    CadCore c;
    CadList list;
};

TEST_F(CadCoreTest, ZoomStartFollowsTheModelSize) {
    struct Case {
        double size;
        int value;
    } cases[] = {{0.001, 20}, {3.0, 29}, {14.0, 31}, {1e4, 38}, {1e7, 38}};
    for (const Case& k : cases) {
        ModSize = k.size;
        c.InitView();
        EXPECT_EQ(c.ScrSiz, k.value) << k.size;
        EXPECT_EQ(c.ScrGrd, 29);
    }
    // The default grid is 40 steps per half picture; the bar's ends 200 and 2.
    c.ScrSiz = 28;
    for (auto [grd, steps] : {std::pair{29, 40.0}, {31, 200.0}, {25, 2.0}}) {
        c.ScrGrd = grd;
        c.SetupView();
        EXPECT_NEAR(c.ViewSize / c.GridStep, steps, 1e-9);
    }
}

TEST_F(CadCoreTest, PlaneViewsMapBothWays) {
    c.PanX = 0.3;
    c.PanY = -0.2;
    c.PanZ = 0.1;
    const VecXYZ p{0.25, -0.4, 0.7};
    for (int plane = 1; plane <= 3; ++plane) {
        View(plane);
        double sx = 0, sy = 0;
        c.Project(p, sx, sy);
        const VecXYZ back = c.ScrToMod(sx, sy);
        // The fixed axis is the working plane (0 in Select mode), the others return.
        const double want[] = {0, plane == 1 ? 0 : p.x, plane == 2 ? 0 : p.y, plane == 3 ? 0 : p.z};
        EXPECT_NEAR(back.x, want[1], 1e-12) << plane;
        EXPECT_NEAR(back.y, want[2], 1e-12) << plane;
        EXPECT_NEAR(back.z, want[3], 1e-12) << plane;
    }
    View(1);
    double sx = 0, sy = 0;
    c.Project(p, sx, sy);
    EXPECT_NEAR(sx, 300 * (p.y + c.PanY), 1e-9);
    EXPECT_NEAR(sy, 300 * (p.z + c.PanZ), 1e-9);
    // In Add mode the working plane holds the fixed coordinate.
    c.EditAct = 1;
    c.TxtPtr[1] = "0.5";
    EXPECT_DOUBLE_EQ(c.ScrToMod(sx, sy).x, 0.5);
}

TEST_F(CadCoreTest, GridSnapRoundsHalvesToEvenAndKeepsTheFixedAxis) {
    c.ScrGrd = 25;  // 0.5 m
    View(3);
    VecXYZ p{2.5 * c.GridStep, 3.5 * c.GridStep, 0.123};
    c.SnapGrid(p);
    EXPECT_DOUBLE_EQ(p.x, 2 * c.GridStep);
    EXPECT_DOUBLE_EQ(p.y, 4 * c.GridStep);
    EXPECT_DOUBLE_EQ(p.z, 0.123);
    c.SnapGridOn = false;
    VecXYZ q{0.011, 0, 0};
    c.SnapGrid(q);
    EXPECT_DOUBLE_EQ(q.x, 0.011);
}

TEST_F(CadCoreTest, WireSnapTakesTheNearestEndLowerWireFirst) {
    Wire({0, 0, 0}, {0, 0.1, 0}, 1);
    Wire({0, 0.2, 0}, {0, 0.3, 0}, 2);   // end 1 as far from the point as wire 1's end 2
    Wire({0, 0.9, 0}, {0, 0.95, 0}, 3);  // the moving wire
    c.ScrGrd = 25;                       // half a grid step: 75 picture units
    View(1);
    VecXYZ p{0, 0.15, 0};
    EXPECT_TRUE(c.SnapWire(3, p));
    EXPECT_DOUBLE_EQ(p.y, 0.1);
    // Beyond half a grid step in a plane view: no snap; forced: always.
    VecXYZ far{0, 0.6, 0};
    EXPECT_FALSE(c.SnapWire(3, far));
    EXPECT_TRUE(c.SnapWire(-3, far));
    EXPECT_DOUBLE_EQ(far.y, 0.3);
    c.SnapWireOn = false;
    VecXYZ q{0, 0.11, 0};
    EXPECT_FALSE(c.SnapWire(3, q));
}

TEST_F(CadCoreTest, HitTests) {
    Wire({0, -0.5, 0}, {0, 0.5, 0}, 1, 5);
    View(1);
    // Ends are tested before the body, within 4 units per axis (strict).
    PointerAt({0, -0.5, 0});
    int s = 0;
    EXPECT_EQ(c.PickWire(1, s, 4, true), 1);
    c.MouseY += 4;
    EXPECT_EQ(c.PickWire(1, s, 4, true), 0);
    PointerAt({0, 0.2, 0});
    s = 0;
    EXPECT_EQ(c.PickWire(1, s, 4, false), 3);
    // Segments outside wire mode: a given segment elsewhere gives nothing.
    c.ObjType = 2;
    s = 3;
    PointerAt({0, -0.2, 0});
    EXPECT_EQ(c.PickWire(1, s, 4, false), 0);
    s = 0;
    EXPECT_EQ(c.PickWire(1, s, 4, false), 3);
    EXPECT_EQ(s, 2);
    // The nearest segment centre, strictly within the tolerance.
    int w = 0, seg = 0;
    EXPECT_TRUE(c.SnapSeg(300 * 0.45, 0, w, seg));
    EXPECT_EQ(seg, 5);
    EXPECT_FALSE(c.SnapSeg(300 * 0.45 + 300 * 0.1, 0, w, seg));
    EXPECT_EQ(seg, 5);
}

TEST_F(CadCoreTest, SnapSegWithoutSegmentsFindsNothing) {
    View(1);
    int w = -7, s = -7;
    EXPECT_FALSE(c.SnapSeg(0, 0, w, s));
    EXPECT_EQ(w, -7);
}

TEST_F(CadCoreTest, KeepConnectedFollowsOneLevel) {
    Wire({0, 0, 0}, {0, 0.2, 0}, 1);
    Wire({0, 0.2, 0}, {0, 0.4, 0}, 2);  // joined to end 2 of wire 1
    Wire({0, 0.4, 0}, {0, 0.6, 0}, 3);  // joined to wire 2 only
    View(1);
    c.CurWire = 1;
    c.SetCon(1, 2);
    EXPECT_EQ(c.WireSel[1], 2);
    EXPECT_EQ(c.WireSel[2], 1);
    EXPECT_EQ(c.WireSel[3], 0);
    c.DragEnd = 2;
    ASSERT_TRUE(c.MoveSel({0, 0.2, 0}, {0, 0.3, 0}, false, true));
    EXPECT_DOUBLE_EQ(WireTab.Y2[1], 0.3);
    EXPECT_DOUBLE_EQ(WireTab.Y1[2], 0.3);
    EXPECT_DOUBLE_EQ(WireTab.Y2[2], 0.4);
    EXPECT_DOUBLE_EQ(WireTab.Y1[3], 0.4);
    EXPECT_EQ(DeckDirty, -1);
    // Unticked, a wire with one end selected that is not current stays.
    c.KeepConOn = false;
    ASSERT_TRUE(c.MoveSel({0, 0, 0}, {0, 0.05, 0}, false, true));
    EXPECT_DOUBLE_EQ(WireTab.Y2[1], 0.35);
    EXPECT_DOUBLE_EQ(WireTab.Y1[2], 0.3);
}

TEST_F(CadCoreTest, MovesAreRefusedOntoTheOtherEndAndTakenBackTwice) {
    Wire({0, 0, 0}, {0, 0.5, 0}, 1);
    View(1);
    c.CurWire = 1;
    c.SetCon(1, 2);
    c.DragEnd = 2;
    EXPECT_FALSE(c.MoveSel({0, 0.5, 0}, {0, 0.001, 0}, false, true));
    EXPECT_DOUBLE_EQ(WireTab.Y2[1], 0.5);
    EXPECT_EQ(c.UndoDepth, 0);
    // Three moves: only the last two come back; a third undo does nothing.
    for (double to : {0.6, 0.7, 0.9}) {
        const double from = WireTab.Y2[1];
        ASSERT_TRUE(c.MoveSel({0, from, 0}, {0, to, 0}, false, true));
    }
    EXPECT_EQ(c.UndoDepth, 2);
    EXPECT_TRUE(c.UndoMove());
    EXPECT_NEAR(WireTab.Y2[1], 0.7, 1e-12);
    EXPECT_TRUE(c.UndoEnabled);
    EXPECT_TRUE(c.UndoMove());
    EXPECT_NEAR(WireTab.Y2[1], 0.6, 1e-12);
    EXPECT_FALSE(c.UndoEnabled);
    EXPECT_FALSE(c.UndoMove());
    EXPECT_NEAR(WireTab.Y2[1], 0.6, 1e-12);
    EXPECT_EQ(c.WireSel[1], 2);
    EXPECT_DOUBLE_EQ(WireTab.Y1[1], 0);
    // The whole wire is never refused.
    c.SetCon(1, 3);
    EXPECT_TRUE(c.MoveSel({0, 0.6, 0}, {0, 0, 0}, false, true));
}

TEST_F(CadCoreTest, ConnectAndDisconnectAnEnd) {
    Wire({0, 0, 0}, {0, 0.5, 0}, 1);
    Wire({0, 0.52, 0.3}, {0, 0.9, 0}, 2);
    View(1);
    c.CurWire = 1;
    EXPECT_FALSE(c.ConnectEnd(3));
    EXPECT_TRUE(c.ConnectEnd(2));
    EXPECT_DOUBLE_EQ(WireTab.Z2[1], 0.3);
    EXPECT_DOUBLE_EQ(WireTab.Y2[1], 0.52);
    EXPECT_TRUE(c.DisconnectEnd(2));
    EXPECT_DOUBLE_EQ(WireTab.Y2[1], 0.52 + 2 * Tol);
    EXPECT_DOUBLE_EQ(WireTab.X1[1], 0);
    c.CurWire = 0;
    EXPECT_FALSE(c.DisconnectEnd(1));
}

TEST_F(CadCoreTest, DrawingListByMode) {
    Wire({0, -0.5, 0}, {0, 0.5, 0}, 1, 5);
    Wire({0, 0.6, 0}, {0, 0.9, 0}, 9800, 3);  // a matching port: never drawn
    SrcCnt = 1;
    SrcTab.Tag[1] = 1;
    SrcTab.Seg[1] = 9;  // beyond the wire: drawn on its last segment, kept in the table
    c.CurSrc = 1;
    View(1);
    c.Ends = false;
    c.ObjType = 1;
    c.Redraw(list);
    EXPECT_EQ(Count(kWire), 1 + 1);  // the wire once, the source's segment
    EXPECT_EQ(SrcTab.Seg[1], 9);
    EXPECT_EQ(Count(kExc, GeoItem::Circle), 1);
    c.ObjType = 2;
    c.Redraw(list);
    EXPECT_EQ(Count(kWire), 5 + 1 + 4);  // segment by segment, the current wire again with its segment red
    c.Segs = true;
    c.Redraw(list);
    EXPECT_EQ(Count(kSegs), 2 + 2);

    // A load over every segment of the wire stays one of segments 1 to 5.
    c.Segs = false;
    LdCnt = 1;
    LoadTab.Type[1] = 5;
    LoadTab.Tag[1] = 1;
    LoadTab.Seg1[1] = 1;
    LoadTab.Seg2[1] = 5;
    c.ObjType = 1;
    c.Redraw(list);
    EXPECT_EQ(LoadTab.Seg1[1], 1);
    EXPECT_EQ(LoadTab.Seg2[1], 5);
    EXPECT_EQ(Count(kWload), 5);
    // A whole-wire load shown with LD5 hides the wire's own line.
    LoadTab.Seg1[1] = LoadTab.Seg2[1] = 0;
    c.Redraw(list);
    EXPECT_EQ(Count(kWload), 0);
    EXPECT_EQ(Count(kWire), 2);
    c.Ld5 = true;
    c.Redraw(list);
    EXPECT_EQ(Count(kWload), 5);
    EXPECT_EQ(Count(kWire), 1);  // only the source's segment
    // Segments of tag 0 count over the structure: drawing leaves them.
    LoadTab.Type[1] = 0;
    LoadTab.Tag[1] = 0;
    LoadTab.Seg1[1] = 1;
    LoadTab.Seg2[1] = 40;
    c.Redraw(list);
    EXPECT_EQ(LoadTab.Seg1[1], 1);
    EXPECT_EQ(LoadTab.Seg2[1], 40);

    // A crossed line joins the start of one segment with the end of the other.
    LdCnt = 0;
    TlCnt = 1;
    TlTab.Tag1[1] = TlTab.Tag2[1] = 1;
    TlTab.Seg1[1] = 1;
    TlTab.Seg2[1] = 5;
    TlTab.Z0[1] = -50;
    TlTab.Shunt[1] = {0, 1, 1};
    c.Redraw(list);
    ASSERT_EQ(Count(kTl), 2);
    std::vector<GeoItem> lines;
    for (const GeoItem& item : list)
        if (item.colour == kTl) lines.push_back(item);
    EXPECT_NEAR(lines[0].x1, 300 * -0.5, 1e-9);  // start of segment 1
    EXPECT_NEAR(lines[0].x2, 300 * 0.5, 1e-9);   // end of segment 5
    EXPECT_NEAR(lines[1].x1, 300 * -0.3, 1e-9);
    EXPECT_NEAR(lines[1].x2, 300 * 0.3, 1e-9);
}

// Segments of a tag that several wires bear count on from wire to wire,
// as the engine counts them (model/SegRef, tested there): a source, a load
// and a line end past the first wire's segments are drawn on the next wire
// of the tag; a number past the tag's last, or a tag no wire bears, on the
// last segment there is.
TEST_F(CadCoreTest, MarksOnARepeatedTagAreDrawnOnTheWireTheyCountTo) {
    Wire({0, -0.5, 0}, {0, 0.5, 0}, 1, 5);
    Wire({0, -0.5, 0.5}, {0, 0.5, 0.5}, 2, 5);
    Wire({0, -0.5, 1}, {0, 0.5, 1}, 1, 5);
    View(1);
    int w = 0, s = 0;
    for (const auto& [tag, seg, row, on] : {std::array{1, 99, 3, 5}, {7, 2, 3, 5}}) {
        CadCore::SegOfTag(tag, seg, w, s);
        EXPECT_EQ(std::pair(w, s), std::pair(row, on)) << tag << " " << seg;
    }
    const auto at = [this](int row, double seg) {
        double x = 0, y = 0;
        c.Project(Vector::SegPnt(row, seg), x, y);
        return std::pair(x, y);
    };
    SrcCnt = LdCnt = TlCnt = 1;
    SrcTab.Tag[1] = 1;
    SrcTab.Seg[1] = 7;
    LoadTab.Tag[1] = 1;
    LoadTab.Seg1[1] = 4;
    LoadTab.Seg2[1] = 7;
    TlTab.Tag1[1] = TlTab.Tag2[1] = 1;
    TlTab.Seg1[1] = 2;
    TlTab.Seg2[1] = 9;
    TlTab.Z0[1] = 50;
    TlTab.Shunt[1] = {0, 1, 1};
    c.CurSrc = 1;
    c.ObjType = 2;
    c.Redraw(list);
    std::vector<std::pair<double, double>> circles, boxes, lineEnds;
    for (const GeoItem& item : list) {
        if (item.kind == GeoItem::Circle && item.colour == kExc) circles.push_back({item.x1, item.y1});
        if (item.kind == GeoItem::Box && item.colour == kLoad)
            boxes.push_back({(item.x1 + item.x2) / 2, (item.y1 + item.y2) / 2});
        if (item.kind == GeoItem::Line && item.colour == kTl) lineEnds.push_back({item.x2, item.y2});
    }
    const auto near = [](std::pair<double, double> a, std::pair<double, double> b) {
        return std::hypot(a.first - b.first, a.second - b.second) < 1e-9;
    };
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_TRUE(near(circles[0], at(3, 1.5)));
    // Segments 4 and 5 of wire 1, 1 and 2 of wire 3.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_TRUE(near(boxes[0], at(1, 3.5)));
    EXPECT_TRUE(near(boxes[1], at(1, 4.5)));
    EXPECT_TRUE(near(boxes[2], at(3, 0.5)));
    EXPECT_TRUE(near(boxes[3], at(3, 1.5)));
    // From segment 2 of wire 1 to segment 4 of wire 3.
    ASSERT_EQ(lineEnds.size(), 2u);
    EXPECT_TRUE(near(lineEnds[0], at(3, 3)));
    EXPECT_TRUE(near(lineEnds[1], at(3, 4)));
    EXPECT_EQ(c.CurWire, 3);
    EXPECT_EQ(c.CurSeg, 2);
    EXPECT_EQ(std::tuple(SrcTab.Seg[1], LoadTab.Seg1[1], LoadTab.Seg2[1], TlTab.Seg2[1]),
              std::tuple(7, 4, 7, 9));
}

TEST_F(CadCoreTest, RadialsAndTheYZAxisPoint) {
    NRadl = 3;
    RadLen = 0.5;
    GndType = 1;
    View(1);
    c.Redraw(list);
    std::vector<GeoItem> radials;
    for (const GeoItem& item : list)
        if (item.colour == WinCol[14] && item.kind == GeoItem::Line) radials.push_back(item);
    ASSERT_EQ(radials.size(), 3u);
    // The last one along +Y.
    EXPECT_NEAR(radials[2].x2, 300 * 0.5, 1e-9);
    bool xLabel = false;
    for (const GeoItem& item : list) xLabel |= item.kind == GeoItem::Text && item.text == "X";
    EXPECT_TRUE(xLabel);
}

}  // namespace
