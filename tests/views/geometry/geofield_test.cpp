// The field overlays in the geometry window's drawing list: the far-field
// mesh (half the phi values of a doubly covered sphere, the lowered line
// step, the slice marking with its one radius line, the re-marking), the
// forward direction's slice, and the near-field dots per grid mode with
// their size, caption and exposure colours.
#include "views/geometry/GeoField.h"

#include <algorithm>

#include "GeoTableSupport.h"
#include "model/DeckView.h"
#include "run/ChkGen.h"
#include "views/pattern/NearLimits.h"

namespace {

constexpr int kPattern = 11, kIndicator = 23;
constexpr long kGrey = 13684944;

class MeshTest : public geotab::TableTest {
protected:
    // Theta -180..180 and phi 0..355 in 5 degree steps (73 x 72 points);
    // total gain 10 dB everywhere but a lobe.
    void SetUp() override {
        TableTest::SetUp();
        PatKind = 0;
        PatShape = 0;
        GridCnt = {73, 72, 0};
        PntCnt = 73 * 72;
        FarPat.assign(PntCnt);
        for (int j = 1; j <= 72; ++j)
            for (int i = 1; i <= 73; ++i) {
                const int p = PatIndex(i, j);
                FarPat.Ang(p, 1) = -180 + 5.0 * (i - 1);
                FarPat.Ang(p, 2) = 5.0 * (j - 1);
                FarPat.Val(p, 3) = 10;
            }
        CurPat = 3;
        ScaleK = 0.5;
        DeckView.txtStart = {"-180", "0", ""};
        DeckView.txtStop = {"180", "355", ""};
        CurSlice = {-999, -999, 0};
        args.Low = -20;
        args.High = 10;
        args.Radius = 100;
        args.ViewThe = 80;
        args.ViewPhi = 280;
        args.Scale = 10;
        args.GridMode = 1;
        args.Background = 0xFFFFFF;
    }
    void TearDown() override {
        DeckView = DeckViewRecord{};
        OptNVar = 0;
        PrevSliceThe = PrevSlicePhi = 999;
        TableTest::TearDown();
    }
    std::vector<GeoItem> Mesh(int& step) {
        GeoList list(view);
        GeoFarPat(list, args, step);
        return list.Items();
    }
    std::vector<GeoItem> Mesh() {
        int step = 1;
        return Mesh(step);
    }

    FarMeshArgs args;
};

TEST_F(MeshTest, ADoublyCoveredSphereDrawsHalfItsPhiValuesUnlessTheOptimizerRuns) {
    EXPECT_EQ(Mesh().size(), 73u * 35u);  // 36 phi values: 35 lines per ring
    OptNVar = 2;
    EXPECT_EQ(Mesh().size(), 73u * 71u);
    OptNVar = 0;
    DeckView.txtStart[0] = "0";  // theta 0..180: covered once
    EXPECT_EQ(Mesh().size(), 73u * 71u);
    for (const GeoItem& item : Mesh())
        EXPECT_EQ(item.colour, Slot(kPattern));  // no slice: the "Pattern" colour
}

TEST_F(MeshTest, ALineStepBeyondTheGridDrawsOneRingAndIsLowered) {
    int step = 500;
    EXPECT_EQ(Mesh(step).size(), 35u);
    EXPECT_EQ(step, 73);
    args.GridMode = 2;  // meridians: 36 phi values, step lowered to 36
    step = 500;
    EXPECT_EQ(Mesh(step).size(), 72u);
    EXPECT_EQ(step, 36);
}

TEST_F(MeshTest, TheSliceIsMarkedWithExactlyOneRadiusLine) {
    struct Case {
        int grid;
        std::array<int, 3> slice;
        int radiusLines;
    };
    const Case cases[] = {
        {3, {-10, 5, -1}, 1},  // vertical cut: the radius line on the ring
        {3, {10, -5, 0}, 1},   // horizontal cut: on the meridian
        {2, {-10, 5, -1}, 0},  // meridians only and a vertical cut
        {1, {10, -5, 0}, 0},   // rings only and a horizontal cut
    };
    const UserPt tip = [&] {
        // Direction theta index 10, phi index 5 at the full radius.
        const double t = -135 * DegToRad, p = 20 * DegToRad;
        const double sT = std::sin(80 * DegToRad), cT = std::cos(80 * DegToRad);
        const double sP = std::sin(280 * DegToRad), cP = std::cos(280 * DegToRad);
        const double x = 100 * std::sin(t) * std::cos(p), y = 100 * std::sin(t) * std::sin(p),
                     z = 100 * std::cos(t);
        return UserPt{-x * sP + y * cP, -x * cT * cP - y * cT * sP + z * sT};
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        args.GridMode = c.grid;
        CurSlice = c.slice;
        const std::vector<GeoItem> items = Mesh();
        const std::vector<GeoItem> radius = Of(items, GeoItem::Line, Slot(kIndicator));
        ASSERT_EQ(static_cast<int>(radius.size()), c.radiusLines);
        if (!radius.empty()) {
            EXPECT_NEAR(radius[0].x1, 0, 1e-9);
            EXPECT_NEAR(radius[0].y1, 0, 1e-9);
            EXPECT_NEAR(radius[0].x2, tip.x, 1e-9);
            EXPECT_NEAR(radius[0].y2, tip.y, 1e-9);
        }
        // The mesh greys out; the slice stands in the "Pattern" colour.
        EXPECT_FALSE(Of(items, GeoItem::Line, kGrey).empty());
        EXPECT_FALSE(Of(items, GeoItem::Line, Slot(kPattern)).empty());
        EXPECT_EQ(PrevSliceThe, c.slice[0]);
        EXPECT_EQ(PrevSlicePhi, c.slice[1]);
    }
}

TEST_F(MeshTest, ARemarkGreysTheOldSliceAndWipesItsRadiusLine) {
    args.GridMode = 1;
    CurSlice = {-10, 5, -1};
    Mesh();
    CurSlice = {-20, 7, -1};
    args.FullDraw = false;
    const std::vector<GeoItem> items = Mesh();
    // The old ring in grey with its radius line in the background colour,
    // the new ring with its radius line: nothing else.
    EXPECT_EQ(Of(items, GeoItem::Line, kGrey).size(), 71u);
    EXPECT_EQ(Of(items, GeoItem::Line, Slot(kPattern)).size(), 71u);
    EXPECT_EQ(Of(items, GeoItem::Line, 0xFFFFFF).size(), 1u);
    EXPECT_EQ(Of(items, GeoItem::Line, Slot(kIndicator)).size(), 1u);
    EXPECT_EQ(items.size(), 144u);
}

TEST_F(MeshTest, ValuesAtTheBottomMeetAtTheOriginAndGainColoursFollowTheScale) {
    ColMax = 3;
    ColRgb = {};
    for (int i = 0; i <= 3; ++i) ColRgb[i] = 100 + i;
    for (int p = 1; p <= PntCnt; ++p) FarPat.Val(p, 3) = -30;  // below the scale
    for (const GeoItem& item : Mesh()) {
        EXPECT_NEAR(item.x1, 0, 1e-9);
        EXPECT_NEAR(item.y2, 0, 1e-9);
    }
    args.FarColour = 1;
    FarPat.Val(PatIndex(1, 2), 3) = 10;  // the top of the scale: the last colour
    const std::vector<GeoItem> items = Mesh();
    EXPECT_EQ(items[0].colour, 100);  // first half in the bottom point's colour
    EXPECT_EQ(items[1].colour, 103);  // second half in the top point's colour
}

TEST_F(MeshTest, TheForwardDirectionsSlice) {
    int theta = 3, phi = 4;
    AngRes = 0;
    PatIdx(theta, phi);
    EXPECT_EQ(theta, 3);
    EXPECT_EQ(phi, 4);
    AngRes = 5;
    FwdThe = -170;
    FwdPhi = 10;
    PatIdx(theta, phi);
    EXPECT_EQ(theta, 3);
    EXPECT_EQ(phi, 3);
    FwdPhi = 12.5;  // on no grid point: the last phi index
    PatIdx(theta, phi);
    EXPECT_EQ(phi, 72);
    AngRes = 0;
}

// ---- near field ----

class NearTest : public geotab::TableTest {
protected:
    // X 0, 1, 2; Y 0, 0.5; Z 10, 9 (stepped downward); values 1..12.
    void SetUp() override {
        TableTest::SetUp();
        PatKind = -1;
        SetGrid({0, 1, 2}, {0, 0.5}, {10, 9});
        CurPat = 4;
        ColMax = 3;
        ColRgb = {};
        for (int i = 0; i <= 3; ++i) ColRgb[i] = 100 + i;
        args.Scale = 10;
        args.DotFactor = 0.5;
        NfMaxCap = 1e6;
        NfLogK = 0.5;
    }
    static void SetGrid(const std::vector<float>& xs, const std::vector<float>& ys,
                        const std::vector<float>& zs) {
        GridCnt = {int(xs.size()), int(ys.size()), int(zs.size())};
        PntCnt = GridCnt[0] * GridCnt[1] * GridCnt[2];
        NearFld.assign(PntCnt);
        for (int k = 1; k <= GridCnt[2]; ++k)
            for (int j = 1; j <= GridCnt[1]; ++j)
                for (int i = 1; i <= GridCnt[0]; ++i) {
                    const int p = NfIndex(i, j, k);
                    NearFld.Pos(p, 1) = xs[i - 1], NearFld.Pos(p, 2) = ys[j - 1],
                                   NearFld.Pos(p, 3) = zs[k - 1];
                    NearFld.Val(p, 4) = float(p);
                }
        NearFld.Ext(4, 3) = 1;
        NearFld.Ext(4, 4) = PntCnt;
    }
    std::vector<GeoItem> Dots(std::optional<std::string>* caption = nullptr) {
        GeoList list(view);
        const auto text = GeoNearPnt(list, args);
        if (caption) *caption = text;
        return list.Items();
    }
    NearDotArgs args;
};

TEST_F(NearTest, DotsPerGridModeWithThePlanesCaption) {
    struct Case {
        int mode, plane;
        std::size_t dots;
        std::optional<std::string> caption;
    };
    const Case cases[] = {
        {0, 1, 12, ""},           {1, 2, 4, "X =  1 mtr."}, {2, 2, 6, "Y =  .5 mtr."},
        {3, 2, 6, "Z =  9 mtr."}, {3, 3, 0, std::nullopt},  // beyond the grid: nothing, the caption stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.plane);
        args.GridMode = c.mode;
        args.Plane = c.plane;
        std::optional<std::string> caption;
        const std::vector<GeoItem> dots = Dots(&caption);
        EXPECT_EQ(dots.size(), c.dots);
        EXPECT_EQ(caption, c.caption);
        for (const GeoItem& d : dots) {
            EXPECT_TRUE(d.filled);
            EXPECT_EQ(d.fill, d.colour);
            // The smallest spacing is 0.5 m, also with Z stepped downward.
            EXPECT_DOUBLE_EQ(d.r, 0.5 * 0.5 * 10);
        }
    }
    // The dot of point 2 (x 1, y 0, z 10) in the window's projection; i
    // varies slowest, so it is the fifth visited.
    args.GridMode = 0;
    args.ViewThe = view.ViewThe;
    args.ViewPhi = view.ViewPhi;
    args.Scale = view.PixPerMtr;
    const std::vector<GeoItem> dots = Dots();
    const UserPt at = view.Proj3D({1, 0, 10});
    EXPECT_NEAR(dots[4].x1, at.x, 1e-9);
    EXPECT_NEAR(dots[4].y1, at.y, 1e-9);
}

TEST_F(NearTest, DotSizesOfPlanesAndOfASinglePoint) {
    SetGrid({3}, {0, 2}, {0, 4});  // one X value: the Y spacing
    EXPECT_DOUBLE_EQ(Dots()[0].r, 2 * 0.5 * 10);
    SetGrid({3}, {1}, {2});
    EXPECT_DOUBLE_EQ(Dots()[0].r, 9999 * 0.5 * 10);
}

TEST_F(NearTest, ExposureColoursAtTheLimitsAndTheCap) {
    Freq = 100;  // 1 and 0.2 mW/cm^2
    double occupational = 0, general = 0;
    MpeLimits(occupational, general);
    EXPECT_NEAR(occupational, std::sqrt(3770.0), 1e-9);
    EXPECT_NEAR(general, std::sqrt(0.2 * 3770), 1e-9);
    PatKind = -2;
    MpeLimits(occupational, general);
    EXPECT_NEAR(occupational, std::sqrt(1 / 37.7), 1e-12);
    PatKind = -1;
    NearFld.Val(1, 4) = float(general) - 0.01f;
    NearFld.Val(2, 4) = float(general);
    NearFld.Val(3, 4) = float(occupational);
    args.Mpe = true;
    MpeLimits(occupational, general);
    const double lg = general, lo = occupational;
    std::vector<GeoItem> dots = Dots();
    // Visiting order: i outermost, so points 1, 2, 3 are the 1st, 5th, 9th.
    const auto expected = [&](float v) { return v < lg ? 65280 : v < lo ? 65535 : 255; };
    EXPECT_EQ(dots[0].colour, expected(NearFld.Val(1, 4)));
    EXPECT_EQ(dots[0].colour, 65280);
    EXPECT_EQ(dots[4].colour, expected(NearFld.Val(2, 4)));
    EXPECT_EQ(dots[8].colour, expected(NearFld.Val(3, 4)));

    args.Mpe = false;
    SetGrid({0, 1, 2}, {0, 0.5}, {10, 9});
    NfMaxCap = 6;  // at or above the cap: the top colour
    dots = Dots();
    for (const GeoItem& d : dots) EXPECT_GE(d.colour, 100);
    EXPECT_EQ(dots[0].colour, 100);  // point 1, the minimum
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 2; ++j)
            for (int k = 1; k <= 2; ++k) {
                const std::size_t visited = ((i - 1) * 2 + (j - 1)) * 2 + (k - 1);
                if (NfIndex(i, j, k) >= 6) EXPECT_EQ(dots[visited].colour, 103) << NfIndex(i, j, k);
            }
    NfMaxCap = 1e6;
}

}  // namespace
