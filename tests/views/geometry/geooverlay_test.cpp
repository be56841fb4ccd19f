// The current display and the sources, lines and loads in the geometry
// window's drawing list: bar directions and lengths in every mode, the
// envelope through the tips (also across a zero-length row), source places,
// parallel and crossed rungs, network ports, and when loads show.
#include "views/geometry/GeoOverlay.h"

#include "GeoTableSupport.h"

namespace {

using geotab::Current;
using geotab::Row;
using geotab::SetRows;

constexpr int kCurrents = 10;

// With CurMax at 1 and CurScale at 2, a linear bar is twice as many metres long as its current, so
// 0.5 stands 1 m high. The expected tips in the tests below rest on these numbers.
class CurrentTest : public geotab::TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        CurMin = 0.1;
        CurMax = 1;
        PhaMin = -90;
        PhaMax = 90;
        show.CurScale = 2;  // the largest current stands 2 m high
    }
    // Hands the rows in table order to one CurrentBars, because an envelope line joins the tips of
    // successive rows. The items are read while bars still exists, so the closing half step must
    // already have been added by the last Row call.
    std::vector<GeoItem> Bars() {
        GeoList list(view);
        CurrentBars bars(list, show);
        for (int i = 1; i <= WirCnt; ++i) bars.Row(i);
        return Of(list.Items(), GeoItem::Line, Slot(kCurrents));
    }
};

VecXYZ Add(VecXYZ a, VecXYZ b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
VecXYZ Scale(double s, VecXYZ a) { return {s * a.x, s * a.y, s * a.z}; }

TEST_F(CurrentTest, BarDirectionsAndLengths) {
    // The tilted wire is the unit vector (s10, 0, c10). Its expected bar is at right angles to it,
    // since -c10 * s10 + s10 * c10 = 0, and leans towards -x, whereas the exactly vertical wire's
    // bar points to +x.
    const double s10 = std::sin(10 * DegToRad), c10 = std::cos(10 * DegToRad);
    struct Case {
        const char* what;
        VecXYZ a, b;
        int mode;
        // The phase is in degrees. k is the fraction of the largest current that is drawn at half
        // height, so 0.5 gives the linear scale.
        double mag, pha, k;
        bool orient;
        VecXYZ bar;  // tip minus the row's middle
    };
    // In the phase-only case the length 1.8 is 2 * (1 - 0.1), the scale times the span from CurMin
    // to CurMax; the row's own magnitude of 0.2 does not count. The two turned bars also fix the
    // sense of rotation for a wire along +x: 90 degrees takes the bar from +z to +y, and -90
    // degrees takes it to -y.
    const Case cases[] = {
        {"horizontal along x points up", {-1, 0, 0}, {1, 0, 0}, 1, 1, 0, 0.5, false, {0, 0, 2}},
        {"vertical points along +x", {0, 0, 0}, {0, 0, 2}, 1, 1, 0, 0.5, false, {2, 0, 0}},
        {"vertical, changed orientation, along +y", {0, 0, 0}, {0, 0, 2}, 1, 1, 0, 0.5, true, {0, 2, 0}},
        {"10 degrees off vertical keeps the downward reference",
         {0, 0, 0},
         {s10, 0, c10},
         1,
         1,
         0,
         0.5,
         false,
         Scale(2, {-c10, 0, s10})},
        {"half the largest current, linear: half height",
         {-1, 0, 0},
         {1, 0, 0},
         1,
         0.5,
         0,
         0.5,
         false,
         {0, 0, 1}},
        {"k 0.3: a current of 0.3 x largest at half height",
         {-1, 0, 0},
         {1, 0, 0},
         1,
         0.3,
         0,
         0.3,
         false,
         {0, 0, 1}},
        {"real part at 180 degrees: opposite side", {-1, 0, 0}, {1, 0, 0}, 4, 1, 180, 0.5, false, {0, 0, -2}},
        {"real part at 90 degrees: no length", {-1, 0, 0}, {1, 0, 0}, 4, 1, 90, 0.5, false, {0, 0, 0}},
        {"imaginary part at 90 degrees: full", {-1, 0, 0}, {1, 0, 0}, 5, 1, 90, 0.5, false, {0, 0, 2}},
        {"phase only: the range's length turned by the phase",
         {-1, 0, 0},
         {1, 0, 0},
         2,
         0.2,
         90,
         0.5,
         false,
         {0, 1.8, 0}},
        {"magnitude and phase: turned by the phase",
         {-1, 0, 0},
         {1, 0, 0},
         3,
         1,
         -90,
         0.5,
         false,
         {0, -2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetRows({Current(c.a, c.b, 1, 1, c.mag, c.pha)});
        show.CurMode = c.mode;
        show.CurLogK = c.k;
        show.Orient = c.orient;
        show.Traditional = true;  // the spoke alone
        const std::vector<GeoItem> bars = Bars();
        // A bar without length still counts as one line: for the real part at 90 degrees both ends
        // fall on the row's middle.
        ASSERT_EQ(bars.size(), 1u);
        const VecXYZ mid = Scale(0.5, Add(c.a, c.b));
        // List items hold projected picture coordinates, so the expected points in space go
        // through the same view before they are compared.
        const UserPt tip = view.Proj3D(Add(mid, c.bar)), base = view.Proj3D(mid);
        EXPECT_NEAR(bars[0].x1, base.x, 1e-9);
        EXPECT_NEAR(bars[0].y1, base.y, 1e-9);
        EXPECT_NEAR(bars[0].x2, tip.x, 1e-9);
        EXPECT_NEAR(bars[0].y2, tip.y, 1e-9);
    }
}

TEST_F(CurrentTest, EnvelopesRunThroughTheTipsAndOvershootByHalfAStep) {
    show.CurMode = 1;
    const VecXYZ up{0, 0, 2};
    // A wire of three segments: the polyline through the tips, half a step
    // before the first and after the last.
    SetRows({Current({0, 0, 0}, {1, 0, 0}, 1, 1, 0.5), Current({1, 0, 0}, {2, 0, 0}, 1, 1, 1),
             Current({2, 0, 0}, {3, 0, 0}, 1, 1, 0.5)});
    // The tips stand over the middles of the segments, at twice the currents 0.5, 1 and 0.5.
    const VecXYZ t1{0.5, 0, 1}, t2{1.5, 0, 2}, t3{2.5, 0, 1};
    std::vector<GeoItem> lines = Bars();
    // Three tips give two joins and two half steps. The leading half step comes second in the list
    // because its slope needs the second tip: t1 - (t2 - t1) / 2 = (0, 0, 0.5). The closing one is
    // t3 + (t3 - t2) / 2 = (3, 0, 0.5).
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(Joins(lines[0], t1, t2));
    EXPECT_TRUE(Joins(lines[1], {0, 0, 0.5}, t1));
    EXPECT_TRUE(Joins(lines[2], t2, t3));
    EXPECT_TRUE(Joins(lines[3], t3, {3, 0, 0.5}));

    // One segment: a line of its own length and direction through its tip.
    SetRows({Current({0, 0, 0}, {2, 0, 0}, 1, 1, 1)});
    lines = Bars();
    // A lone tip has no neighbour to give a slope, so the line runs parallel to the segment in two
    // halves that meet at the tip (1, 0, 2).
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(Joins(lines[0], {0, 0, 2}, Add({1, 0, 0}, up)));
    EXPECT_TRUE(Joins(lines[1], Add({1, 0, 0}, up), {2, 0, 2}));

    // Mode 3 draws spokes and the envelope; mode 2 spokes only.
    SetRows({Current({0, 0, 0}, {2, 0, 0}, 1, 1, 1)});
    show.CurMode = 3;
    // One spoke plus the two halves of the lone segment's envelope.
    EXPECT_EQ(Bars().size(), 3u);
    show.CurMode = 2;
    EXPECT_EQ(Bars().size(), 1u);
}

TEST_F(CurrentTest, AZeroLengthRowHasNoBarAndTheEnvelopeCarriesOn) {
    show.CurMode = 1;
    // The middle row starts and ends at (1, 0, 0). It has no direction, and dividing by its length
    // would put NaN into the coordinates, which the finite check below would catch.
    SetRows({Current({0, 0, 0}, {1, 0, 0}, 1, 1, 1), Current({1, 0, 0}, {1, 0, 0}, 1, 1, 1),
             Current({1, 0, 0}, {2, 0, 0}, 1, 1, 1)});
    const std::vector<GeoItem> lines = Bars();
    // One join and a half step at either end, as if the wire had only two rows.
    ASSERT_EQ(lines.size(), 3u);
    for (const GeoItem& l : lines)
        for (double v : {l.x1, l.y1, l.x2, l.y2}) EXPECT_TRUE(std::isfinite(v));
    EXPECT_TRUE(Joins(lines[0], {0.5, 0, 2}, {1.5, 0, 2}));  // first tip straight to the third
    show.Traditional = true;
    EXPECT_EQ(Bars().size(), 2u);
}

// Goes through AddStructure and not Bars(), which passes on every row without looking at its tag.
// Of the two rows only the one with tag 1 gives a spoke; the one with tag 9900 is left out. Mode 0
// then draws no currents at all.
TEST_F(CurrentTest, HiddenRowsTakeNoPartThroughTheStructurePass) {
    SetRows({Current({0, 0, 0}, {1, 0, 0}, 1, 1, 1), Current({0, 1, 0}, {1, 1, 0}, 9900, 2, 1)});
    show.CurMode = 1;
    show.Traditional = true;
    GeoList list(view);
    AddStructure(list, show);
    EXPECT_EQ(Of(list.Items(), GeoItem::Line, Slot(kCurrents)).size(), 1u);
    show.CurMode = 0;
    GeoList none(view);
    AddStructure(none, show);
    EXPECT_TRUE(Of(none.Items(), GeoItem::Line, Slot(kCurrents)).empty());
}

// ---- sources, lines, loads ----

constexpr int kExcitation = 3, kTrLines = 4, kSpotLoads = 5, kWireLoad = 6;

class FeedTest : public geotab::TableTest {
protected:
    // Two parallel 5-segment wires: tag 1 on y = 0, tag 2 on y = 1, x 0..5.
    void SetUp() override {
        TableTest::SetUp();
        SetRows({{{0, 0, 0}, {5, 0, 0}, 1, 1, 5}, {{0, 1, 0}, {5, 1, 0}, 2, 2, 5}});
    }
    // Builds a new list from the tables as they stand, so a test can change an entry and call
    // again without old items left over. It returns the items of all slots; callers filter them by
    // kind and slot.
    std::vector<GeoItem> Feeds() {
        GeoList list(view);
        AddFeeds(list, show);
        return list.Items();
    }
};

TEST_F(FeedTest, SourcesSitAtTheMiddleOrTheStartOfTheirSegment) {
    struct Case {
        int type, tag;
        VecXYZ at;
    };
    // Segment 3 of a 5 m wire with five segments runs from x = 2 to x = 3. Types 0 and 6 sit at
    // its middle, 2.5, and types 5 and 1 at its start, 2.
    const Case cases[] = {{0, 1, {2.5, 0, 0}}, {6, 1, {2.5, 0, 0}}, {5, 1, {2, 0, 0}}, {1, 2, {2, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SrcCnt = 1;
        SrcTab.Type[1] = c.type;
        SrcTab.Tag[1] = c.tag;
        SrcTab.Seg[1] = 3;
        const std::vector<GeoItem> circles = Of(Feeds(), GeoItem::Circle, Slot(kExcitation));
        ASSERT_EQ(circles.size(), 1u);
        EXPECT_TRUE(At(circles[0], c.at));
        EXPECT_FALSE(circles[0].filled);
        EXPECT_DOUBLE_EQ(circles[0].r, 2 * show.MarkUnit);
    }
    // A source on a hidden port wire is still drawn.
    WireTab.Tag[2] = 9901;
    SrcTab.Tag[1] = 9901;
    EXPECT_EQ(Of(Feeds(), GeoItem::Circle, Slot(kExcitation)).size(), 1u);
}

TEST_F(FeedTest, SourcesInSegmentModeSitOnTheSegmentsOwnRow) {
    OutLoaded = -1;
    std::vector<Row> rows;
    // Here each segment is a row of its own with a segment count of 1, so the segment number
    // selects among the rows of the tag. Segment 3 is the row from 2 to 3, and segment 4 starts at
    // x = 3.
    for (int s = 0; s < 5; ++s) rows.push_back({{double(s), 0, 0}, {s + 1.0, 0, 0}, 1, 1, 1});
    SetRows(rows);
    SrcCnt = 2;
    SrcTab.Type[1] = 0, SrcTab.Tag[1] = 1, SrcTab.Seg[1] = 3;
    SrcTab.Type[2] = 5, SrcTab.Tag[2] = 1, SrcTab.Seg[2] = 4;
    const std::vector<GeoItem> circles = Of(Feeds(), GeoItem::Circle, Slot(kExcitation));
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_TRUE(At(circles[0], {2.5, 0, 0}));
    EXPECT_TRUE(At(circles[1], {3, 0, 0}));
}

TEST_F(FeedTest, LinesShowParallelOrCrossedRungsAndNotOnPorts) {
    TlCnt = 1;
    // Both ends are on segment 3, from x = 2 to x = 3, so a rung is drawn at each end of that
    // segment. The sign of Z0 decides whether the rungs run straight across or swap ends on the
    // second wire.
    TlTab.Tag1[1] = 1, TlTab.Seg1[1] = 3, TlTab.Tag2[1] = 2, TlTab.Seg2[1] = 3;
    TlTab.Z0[1] = 50;
    std::vector<GeoItem> rungs = Of(Feeds(), GeoItem::Line, Slot(kTrLines));
    ASSERT_EQ(rungs.size(), 2u);
    EXPECT_TRUE(Joins(rungs[0], {3, 0, 0}, {3, 1, 0}));
    EXPECT_TRUE(Joins(rungs[1], {2, 0, 0}, {2, 1, 0}));
    TlTab.Z0[1] = -50;
    rungs = Of(Feeds(), GeoItem::Line, Slot(kTrLines));
    ASSERT_EQ(rungs.size(), 2u);
    EXPECT_TRUE(Joins(rungs[0], {3, 0, 0}, {2, 1, 0}));
    EXPECT_TRUE(Joins(rungs[1], {2, 0, 0}, {3, 1, 0}));
    // Tag 9900 at either end, or tag 0, suppresses both rungs. Only the first pair spells out its
    // type; the bare braces take theirs from it.
    for (const auto& [tag1, tag2] : {std::pair{1, 9900}, {9900, 1}, {0, 2}}) {
        TlTab.Tag1[1] = tag1, TlTab.Tag2[1] = tag2;
        EXPECT_TRUE(Of(Feeds(), GeoItem::Line, Slot(kTrLines)).empty()) << tag1 << " " << tag2;
    }
}

TEST_F(FeedTest, LoadsShowOnTheirSegmentsAndStructureLoadsOnlyWhenAsked) {
    struct Case {
        const char* what;
        int type, tag, seg1, seg2;
        bool loads;
        std::size_t squares, lines;
    };
    // Segments 0, 0 mean the whole wire and tag 0 means both wires, hence 5 and 10 squares. Type 5
    // gives lines in another slot instead of squares, and it needs show.Loads even when it names a
    // single wire.
    const Case cases[] = {
        {"series RLC on a whole wire", 0, 2, 0, 0, false, 5, 0},
        {"series RLC on segments 2..3", 0, 2, 2, 3, false, 2, 0},
        {"on the whole structure, loads off", 0, 0, 0, 0, false, 0, 0},
        {"on the whole structure, loads on", 0, 0, 0, 0, true, 10, 0},
        {"wire conductivity, loads off", 5, 1, 0, 0, false, 0, 0},
        {"wire conductivity, loads on", 5, 1, 0, 0, true, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LdCnt = 1;
        LoadTab.Type[1] = c.type, LoadTab.Tag[1] = c.tag, LoadTab.Seg1[1] = c.seg1, LoadTab.Seg2[1] = c.seg2;
        show.Loads = c.loads;
        const std::vector<GeoItem> items = Feeds();
        const std::vector<GeoItem> squares = Of(items, GeoItem::Box, Slot(kSpotLoads));
        const std::vector<GeoItem> lines = Of(items, GeoItem::Line, Slot(kWireLoad));
        EXPECT_EQ(squares.size(), c.squares);
        EXPECT_EQ(lines.size(), c.lines);
        for (const GeoItem& s : squares) {
            EXPECT_TRUE(s.filled);
            EXPECT_DOUBLE_EQ(s.x2 - s.x1, 3 * show.MarkUnit);
        }
        for (const GeoItem& l : lines) EXPECT_EQ(l.width, 2);
    }
    // The squares of a whole-wire load sit at the segments' middles.
    LoadTab.Type[1] = 0, LoadTab.Tag[1] = 2, LoadTab.Seg1[1] = 0, LoadTab.Seg2[1] = 0;
    const std::vector<GeoItem> squares = Of(Feeds(), GeoItem::Box, Slot(kSpotLoads));
    ASSERT_EQ(squares.size(), 5u);
    // s counts from 0, so segment s + 1 has its middle at s + 0.5; y = 1 is the wire with tag 2.
    for (int s = 0; s < 5; ++s) EXPECT_TRUE(At(squares[s], {s + 0.5, 1, 0})) << s;
    // A conductivity load runs over each segment of its wire.
    LoadTab.Type[1] = 5, LoadTab.Tag[1] = 1;
    show.Loads = true;
    const std::vector<GeoItem> lines = Of(Feeds(), GeoItem::Line, Slot(kWireLoad));
    ASSERT_EQ(lines.size(), 5u);
    // Seg1 and Seg2 are still 0 from the squares above, so the load covers the whole wire and the
    // last line is segment 5.
    EXPECT_TRUE(Joins(lines[4], {4, 0, 0}, {5, 0, 0}));
}

}  // namespace
