/*
 * Builds small wire models in the global tables and checks the vertex batches the scene builder
 * makes from them: wire tubes, ground radials, patches, source, load and line markers, and the
 * current display. A test fills tables and control values first, then calls Build or the single
 * build steps, and finally reads the batches of one material back from the shared vertex buffer.
 * Tables count from 1, so slot 0 of a column stays unused. Positions are compared in drawing axes,
 * with D3DVec converting the model's metres. The Markers tests reuse the dipole and wire of the
 * structure tests, while the current tests lay out their own rows.
 */
#include <cmath>

#include "ModelFixture.h"
#include "shell/lib/Colours.h"

namespace {

class Structure : public ModelTest {
protected:
    void SetUp() override {
        // The base set-up runs first, so that the rows and the slider value set below are not
        // overwritten by it.
        ModelTest::SetUp();
        // A dipole of three segments and an angled wire, thick enough that
        // the radius stays true.
        SetRows({{0, -1, 5, 0, 1, 5, 0.02, 1, 3, 0, 0}, {2, 0, 0, 2, 0, 2, 0.02, 2, 4, 0, 0}});
        // The thin-wire test starts from this value and expects the next Build to have set the
        // slider's Max, SmallChange and Enabled.
        Ctl3D.ScrRad.Min = -1;
    }
    // End colours of the first tube of row 1 (the first structure batch).
    std::pair<std::uint32_t, std::uint32_t> FirstTubeColors() const {
        // Tube vertices alternate between the two ends: FirstVtx lies on the ring at end 1,
        // FirstVtx + 1 on the ring at end 2. Two neighbours are therefore enough to read both end
        // colours.
        const BatchRec b = Batches(3).at(0);
        return {g_Vbuf[b.FirstVtx].color, g_Vbuf[b.FirstVtx + 1].color};
    }
};

const std::uint32_t kDarkRed = 0x00990000, kGreen = 0x0000B300;

TEST_F(Structure, ColoursFollowTheViewAndTheIdentifiedRow) {
    const std::uint32_t plain = ColRGBA(MatArr[3].Diffuse);
    WireTab.Flags[1] = 1;  // a segment-check error
    WireTab.Con2[1] = -2;  // a junction at end 2
    struct Case {
        int geo, ident;
        std::uint32_t c1, c2;
        int colVtx;
    };
    // Columns are view, identified row, the colours at ends 1 and 2, and ColVtx. Row 1 carries
    // both an error flag and a junction, so view 4 gives dark red at end 1 and green at end 2.
    // Identifying row 2 in view 3 leaves row 1 plain, yet ColVtx stays -1: it follows the view,
    // not whether a colour differs from the material's.
    const Case cases[] = {
        {1, 0, plain, plain, 0},     {3, 0, kDarkRed, kDarkRed, -1}, {4, 0, kDarkRed, kGreen, -1},
        {6, 0, kDarkRed, plain, -1}, {7, 0, plain, kGreen, -1},      {3, 1, kGreen, kDarkRed, -1},
        {3, 2, plain, plain, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("view " + std::to_string(c.geo) + " ident " + std::to_string(c.ident));
        Ctl3D.CmbGeo.Index = c.geo;
        Ctl3D.IdentNr = c.ident;
        Build();
        const auto [c1, c2] = FirstTubeColors();
        EXPECT_EQ(c1, c.c1);
        EXPECT_EQ(c2, c.c2);
        EXPECT_EQ(Batches(3).at(0).ColVtx, c.colVtx);
        EXPECT_EQ(Batches(3).at(0).NoCull, -1);
    }
}

TEST_F(Structure, QualityDecidesFacetsCapsAndBalls) {
    struct Case {
        int quality;
        long vertices;  // of the structure batch: two wires
    };
    // Level 2: tubes with caps at both free ends; 1: plain tubes; 0: strips.
    for (const Case c :
         {Case{2, 2 * TubeVtx(8, 2)}, Case{1, 2 * TubeVtx(8, 0)}, Case{0, 2 * TubeVtx(2, 0)}}) {
        SCOPED_TRACE(c.quality);
        ClearScene();
        // The build steps are called one by one here. WireEnds comes before BuildStruct, which is
        // handed the same EndClass, and SetMaterial(-1) comes before the batches are read.
        WireEnds(EndClass);
        Ctl3D.ScrQA.Value = c.quality;
        BuildStruct(1.0, 0.2, EndClass);
        SetMaterial(-1);
        EXPECT_EQ(Batches(3).at(0).NumVtx, c.vertices);
        if (c.quality == 0) EXPECT_EQ(g_Vbuf[0].color, 0x00FFFFFFu);
        // FacetCnt stays 8 even at quality 0, where the wires themselves are counted as tubes of
        // two facets.
        EXPECT_EQ(FacetCnt, 8);
    }
}

TEST_F(Structure, ThinWiresAreDrawnAtTheVisibleMinimumUntilTrueRadiusIsTicked) {
    WireTab.Rad[1] = WireTab.Rad[2] = 0.0001;
    Build();
    EXPECT_FALSE(Ctl3D.ChkRad);
    EXPECT_FALSE(Ctl3D.ScrRad.Enabled);
    EXPECT_EQ(Ctl3D.ScrRad.Max, 200);  // 2 x 0.01 / 0.0001
    EXPECT_EQ(Ctl3D.ScrRad.SmallChange, 10);
    // Measures the drawn radius as the distance from the first ring vertex to end 1 of row 1, the
    // axis point (0, -1, 5).
    auto ringRadius = [this] {
        const BatchRec b = Batches(3).at(0);
        const Vec3F axisPoint = D3DVec(0, -1, 5);
        return Vec3Length(Vec3Sub(Pos(g_Vbuf[b.FirstVtx]), axisPoint));
    };
    // The table radius is 0.0001, but the tube is drawn a hundred times thicker.
    EXPECT_NEAR(ringRadius(), 0.01f, 1e-5f);
    Ctl3D.ChkRad = true;
    // With the box ticked the slider value multiplies the table radius: 50 x 0.0001 = 0.005.
    Ctl3D.ScrRad.Value = 50;
    Build();
    EXPECT_NEAR(ringRadius(), 0.005f, 1e-5f);
}

TEST_F(Structure, RadialsRunAlongTheirAnglesJustBelowGround) {
    // With no wires left, the material 3 batch holds the radials alone and its vertex count gives
    // their number.
    SetRows({});
    RadLen = 10;
    struct Case {
        int n;
        std::vector<Vec3F> tips;  // model axes
    };
    // Radial k, counted from 1, points at k x 360 / n degrees, measured from the y axis towards x.
    // For n = 4 the first is at 90 degrees, tip (10, 0), and the last at 360 degrees, tip (0, 10).
    const std::vector<Case> cases = {
        {4, {{10, 0, 0}, {0, -10, 0}, {-10, 0, 0}, {0, 10, 0}}},
        {3,
         {{10 * std::sin(2.0944f), 10 * std::cos(2.0944f), 0},
          {10 * std::sin(4.18879f), 10 * std::cos(4.18879f), 0},
          {0, 10, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        NRadl = c.n;
        Build();
        const BatchRec b = Batches(3).at(0);
        ASSERT_EQ(b.NumVtx, c.n * TubeVtx(8, 0));
        for (int k = 0; k < c.n; ++k) {
            Vec3F tip;  // the mean of the ring at end 2
            // Each tube takes 16 vertices, 8 facets with one at each end, and the odd ones belong
            // to end 2. Their mean is the tip on the axis, whatever the tube's radius.
            for (int i = 0; i < 8; ++i) tip = Vec3Add(tip, Pos(g_Vbuf[b.FirstVtx + k * 16 + 2 * i + 1]));
            const Vec3F want = D3DVec(c.tips[k].x, c.tips[k].y, -0.01);
            ExpectNear(Vec3Scale(tip, 1.0f / 8), want, 1e-3f);
        }
    }
}

TEST_F(Structure, PatchesAreQuadsOrTriangles) {
    PatCnt = 2;
    for (int j = 1; j <= 2; ++j) {
        // Both patches get the same four corners in slots 1 to 4; for 'T' only a single triangle
        // is expected from them.
        PatchTab.Shape[j] = j == 1 ? 'R' : 'T';
        PatchTab.X[j] = {0, 0, 1, 1, 0};
        PatchTab.Y[j] = {0, 0, 0, 1, 1};
        PatchTab.Z[j] = {0, 3, 3, 3, 3};
    }
    Ctl3D.ScrQA.Value = 1;
    ClearScene();
    WireEnds(EndClass);
    Ctl3D.ScrQA.Value = 1;
    BuildStruct(1.0, 0.2, EndClass);
    SetMaterial(-1);
    // Two uncapped wire tubes, then 6 indices for the quad (two triangles) and 3 for the triangle,
    // all in one batch.
    EXPECT_EQ(Batches(3).at(0).NumIdx, 2 * TubeIdx(8, 0) + 6 + 3);
}

class Markers : public Structure {
protected:
    void SetUp() override {
        Structure::SetUp();
        StoreMat(4, {}, {0.2f, 0.2f, 1, 1}, {}, 0);
    }
};

TEST_F(Markers, SourcesSitOnTheMiddleOrTheStartOfTheirSegment) {
    struct Case {
        int type;
        Vec3F at;  // model axes: segment 2 of the 3-segment dipole
    };
    // The dipole runs from y -1 to 1, so each segment is 2/3 long and segment 2 spans -1/3 to 1/3.
    // Types 0 and 6 sit at its middle, y 0, and type 5 at its start, y -1/3.
    for (const Case c : {Case{0, {0, 0, 5}}, Case{6, {0, 0, 5}}, Case{5, {0, -1.0f / 3, 5}}}) {
        SCOPED_TRACE(c.type);
        SrcCnt = 1;
        SrcTab.Type[1] = c.type, SrcTab.Tag[1] = 1, SrcTab.Seg[1] = 2;
        Build();
        const auto src = Batches(4);
        ASSERT_EQ(src.size(), 1u);
        EXPECT_EQ(src[0].NumVtx, TubeVtx(8, 2));
        EXPECT_EQ(src[0].NoCull, 0);
        ExpectNear(Centroid(src[0]), D3DVec(c.at.x, c.at.y, c.at.z), 1e-3f);
    }
}

TEST_F(Markers, SourcesInSegmentModeUseTheFedSegmentsRow) {
    OutLoaded = -1;
    // With the output loaded a row is one segment. Segment 2 of tag 1 is then row 2, from y 0 to
    // 1, with its middle at 0.5.
    SetRows({{0, -1, 5, 0, 0, 5, 0.02, 1, 1, 0, 2, 1}, {0, 0, 5, 0, 1, 5, 0.02, 1, 1, 1, 0, 1}});
    SrcCnt = 1;
    SrcTab.Type[1] = 0, SrcTab.Tag[1] = 1, SrcTab.Seg[1] = 2;
    Build();
    ExpectNear(Centroid(Batches(4).at(0)), D3DVec(0, 0.5, 5), 1e-3f);
}

TEST_F(Markers, ACrossedLineJoinsEndToStart) {
    TlCnt = 1;
    TlTab.Tag1[1] = 1, TlTab.Seg1[1] = 1, TlTab.Tag2[1] = 2, TlTab.Seg2[1] = 1;
    // The sign of Z0 selects the join: positive is normal, negative is crossed.
    for (int z0 : {50, -50}) {
        SCOPED_TRACE(z0);
        TlTab.Z0[1] = z0;
        Build();
        const BatchRec b = Batches(5).at(0);
        ASSERT_EQ(b.NumVtx, 2 * TubeVtx(8, 0));
        // First conductor: end of segment 1 of tag 1 to the end (normal) or
        // the start (crossed) of segment 1 of tag 2.
        Vec3F a, e;
        for (int i = 0; i < 8; ++i) {
            a = Vec3Add(a, Pos(g_Vbuf[b.FirstVtx + 2 * i]));
            e = Vec3Add(e, Pos(g_Vbuf[b.FirstVtx + 2 * i + 1]));
        }
        ExpectNear(Vec3Scale(a, 0.125f), D3DVec(0, -1.0 / 3, 5), 1e-3f);
        // Tag 2 rises from z 0 to 2 in four segments, so its segment 1 ends at z 0.5 and starts at
        // z 0.
        ExpectNear(Vec3Scale(e, 0.125f), z0 > 0 ? D3DVec(2, 0, 0.5) : D3DVec(2, 0, 0), 1e-3f);
    }
}

// Tag 1 on rows 1 and 3: its segments count on from row 1 to row 3, before
// a run (rows of three segments) and after it (a row per segment), where a
// line's ends sit on their segment rows.
TEST_F(Markers, ARepeatedTagsSegmentsCountOnOverItsRows) {
    SetRows({{0, -1, 5, 0, 1, 5, 0.02, 1, 3}, {2, 0, 0, 2, 0, 2, 0.02, 2, 4}, {4, -1, 5, 4, 1, 5, 0.02, 1, 3}});
    SrcCnt = LdCnt = 1;
    // Row 1 uses up segments 1 to 3, so segment 5 is the middle one of row 3, at y 0. The load on
    // segment 4 takes that row's first segment, y -1 to -1/3, centred at -2/3.
    SrcTab.Type[1] = 0, SrcTab.Tag[1] = 1, SrcTab.Seg[1] = 5;
    LoadTab.Type[1] = 0, LoadTab.Tag[1] = 1, LoadTab.Seg1[1] = 4, LoadTab.Seg2[1] = 4;
    Build();
    ExpectNear(Centroid(Batches(4).at(0)), D3DVec(4, 0, 5), 1e-3f);
    ExpectNear(Centroid(Batches(6).at(0)), D3DVec(4, -2.0 / 3, 5), 1e-3f);

    OutLoaded = -1;
    SetRows({{0, -1, 5, 0, 0, 5, 0.02, 1, 1}, {0, 0, 5, 0, 1, 5, 0.02, 1, 1}, {2, 0, 0, 2, 0, 2, 0.02, 2, 1},
             {4, -1, 5, 4, 0, 5, 0.02, 1, 1}, {4, 0, 5, 4, 1, 5, 0.02, 1, 1}});
    SrcCnt = LdCnt = 0;
    TlCnt = 1;
    // Tag 1 now owns rows 1, 2, 4 and 5, so its segment 3 is row 4; row 3 belongs to tag 2 and is
    // skipped in the count.
    TlTab.Tag1[1] = 1, TlTab.Seg1[1] = 3, TlTab.Tag2[1] = 2, TlTab.Seg2[1] = 1, TlTab.Z0[1] = 50;
    Build();
    const BatchRec b = Batches(5).at(0);
    ASSERT_EQ(b.NumVtx, 2 * TubeVtx(8, 0));
    // The conductors join the ends of row 4 to the ends of row 3.
    for (int k = 0; k < 2; ++k) {
        Vec3F a, e;
        for (int i = 0; i < 8; ++i) {
            a = Vec3Add(a, Pos(g_Vbuf[b.FirstVtx + k * 16 + 2 * i]));
            e = Vec3Add(e, Pos(g_Vbuf[b.FirstVtx + k * 16 + 2 * i + 1]));
        }
        ExpectNear(Vec3Scale(a, 0.125f), k == 0 ? D3DVec(4, 0, 5) : D3DVec(4, -1, 5), 1e-3f);
        ExpectNear(Vec3Scale(e, 0.125f), k == 0 ? D3DVec(2, 0, 2) : D3DVec(2, 0, 0), 1e-3f);
    }
}

TEST_F(Markers, LoadsShowByKindAndView) {
    LdCnt = 2;
    LoadTab.Type[1] = 0, LoadTab.Tag[1] = 1, LoadTab.Seg1[1] = 2, LoadTab.Seg2[1] = 2;
    // Segment range 0 to 0 stands for the whole tag, hence four sleeves for the four segments of
    // tag 2.
    LoadTab.Type[2] = 5, LoadTab.Tag[2] = 2, LoadTab.Seg1[2] = 0, LoadTab.Seg2[2] = 0;
    struct Case {
        int geo, cur;
        size_t boxes, sleeves;
    };
    // The sleeves cover all four segments of tag 2, only in "Wire-LD5"; no
    // markers at all in the current-colour views.
    for (const Case c :
         {Case{1, 0, 1, 0}, Case{2, 0, 1, 4}, Case{5, 0, 1, 0}, Case{5, 3, 0, 0}, Case{5, 4, 0, 0}}) {
        SCOPED_TRACE("view " + std::to_string(c.geo) + " cur " + std::to_string(c.cur));
        CurMin = 0.1, CurMax = 1, PhaMin = -90, PhaMax = 90;
        Ctl3D.CmbGeo.Index = c.geo;
        Ctl3D.CmbCur.Index = c.cur;
        Build();
        const auto boxes = Batches(6), sleeves = Batches(8);
        // A box is counted as a four-sided tube with two caps, a sleeve as an eight-sided tube
        // without caps.
        EXPECT_EQ(boxes.empty() ? 0 : boxes[0].NumVtx / TubeVtx(4, 2), static_cast<long>(c.boxes));
        EXPECT_EQ(sleeves.empty() ? 0 : sleeves[0].NumVtx / TubeVtx(8, 0), static_cast<long>(c.sleeves));
        EXPECT_TRUE(Batches(4).empty() && Batches(5).empty());
        if (!boxes.empty()) ExpectNear(Centroid(boxes[0]), D3DVec(0, 0, 5), 1e-3f);
    }
    EXPECT_FLOAT_EQ(MatArr[8].Ambient.g, 0.4f);
}

class Currents : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        OutLoaded = -1;
        Ctl3D.CmbGeo.Index = 5;
        Ctl3D.ScrQA.Value = 1;
        CurMin = 0, CurMax = 2, PhaMin = 0, PhaMax = 90;
    }
    // The structure's batch comes first and the current display last, so fewer than two batches
    // means no currents were drawn. Dividing by TubeVtx(8, 0) relies on quality 1, set above,
    // where tubes have no caps.
    long CurrentTubes() const {
        const auto b = Batches(3);
        return b.size() < 2 ? 0 : b.back().NumVtx / TubeVtx(8, 0);
    }
};

TEST_F(Currents, LinesAndSpokesPerSegment) {
    struct Case {
        int mode;
        int segs;
        long tubes;
    };
    // n segments of one wire: n - 1 joins plus a half step at each end;
    // spokes one per segment.
    const Case cases[] = {{0, 1, 2}, {0, 4, 5}, {1, 4, 4}, {2, 4, 9}, {2, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " segs " + std::to_string(c.segs));
        std::vector<Row> rows;
        for (int k = 0; k < c.segs; ++k)
            rows.push_back({double(k), 0, 1, double(k + 1), 0, 1, 0.001, 1, 1, 0, 0, 1});
        SetRows(rows);
        for (int k = 1; k <= c.segs; ++k) WireTab.CurMag[k] = 2, WireTab.CurPha[k] = 0;
        Ctl3D.CmbCur.Index = c.mode;
        Build(true);
        EXPECT_EQ(CurrentTubes(), c.tubes);
        EXPECT_EQ(Batches(3).back().ColVtx, -1);
    }
}

TEST_F(Currents, AHorizontalWiresMagnitudeLineRunsAboveItAtFullHeight) {
    SetRows({{0, 0, 1, 1, 0, 1, 0.001}});
    // Equal to CurMax, so the line reaches the full height of 0.2.
    WireTab.CurMag[1] = 2;
    Ctl3D.CmbCur.Index = 0;
    // Keeps the wire at its table radius of 0.001, which the height d below counts on, instead of
    // a thicker visible minimum.
    Ctl3D.ChkRad = true;
    Build(true);
    const BatchRec b = Batches(3).back();
    // Two half steps from the point above the middle: the whole line lies at
    // height b + 0.2 above the wire, from x 0 to 1.
    const float d = 0.001f + 0.2f;
    // Drawing z is the negative of model z. This tolerance is wider than the centroid's because
    // single vertices lie on the tube's surface, off its axis.
    for (long i = 0; i < b.NumVtx; ++i) EXPECT_NEAR(-g_Vbuf[b.FirstVtx + i].z, 1 + d, 0.006f);
    ExpectNear(Centroid(b), D3DVec(0.5, 0, 1 + d), 1e-3f);
}

TEST_F(Currents, TheColourLegendsUnitFollowsThePeakCurrent) {
    SetRows({{0, 0, 1, 1, 0, 1, 0.001}});
    WireTab.CurMag[1] = 1;
    ColMax = 127;
    struct Case {
        double peak;
        const char* unit;
    };
    // The unit changes exactly at the limits: 0.001 is already mA and 1 already Amp.
    for (const Case c : {Case{0.0005, "uA"}, Case{0.001, "mA"}, Case{0.5, "mA"}, Case{1, "Amp"}}) {
        SCOPED_TRACE(c.peak);
        CurMin = 0, CurMax = c.peak;
        Ctl3D.CmbCur.Index = 3;
        Build();
        EXPECT_EQ(UnitText, c.unit);
        EXPECT_EQ(LegShown, -1);
    }
    // The phase view shows degrees, although the peak current of 1 from the last case is still
    // set.
    Ctl3D.CmbCur.Index = 4;
    Build();
    EXPECT_EQ(UnitText, "degr.");
}

}  // namespace
