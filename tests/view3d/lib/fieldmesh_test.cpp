// The field builders on real listings: far-field meshes of the reference
// listings and of fresh nec2c runs, the slice fan, and near-field planes of
// an NE and an NH grid. Scenes are built into the plain scene buffers and
// read back batch by batch.
#include "view3d/lib/FieldMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <set>

#include "../../run/PatternListing.h"
#include "model/DeckView.h"
#include "platform/core/Process.h"
#include "run/ChkGen.h"
#include "shell/lib/ChartMath.h"
#include "shell/lib/Colours.h"
#include "view3d/lib/Axes.h"
#include "view3d/lib/Ctl3D.h"
#include "view3d/lib/Prims.h"
#include "view3d/lib/Scene.h"
#include "view3d/lib/Struct.h"
#include "support/Tools.h"

namespace {

using namespace patterntest;

struct Batch {
    BatchRec rec;
    std::vector<SceneVertex> vtx;
    std::vector<int> idx;  // absolute vertex numbers within vtx
};

// Starts a scene with room for maxVtx vertices.
void NewScene(long maxVtx = 200000) {
    InitSceneBuffers(maxVtx, false);
    ClearScene();
    Ctl3D = Ctl3DRecord{};
}

// Commits the scene and returns its drawn batches.
std::vector<Batch> Finish() {
    SetMaterial(-1);
    std::vector<Batch> out;
    for (int b = 1; b < BatchCnt; ++b) {
        Batch batch{BatchTab[b], {}, {}};
        const BatchRec& r = BatchTab[b];
        batch.vtx.assign(g_Vbuf.begin() + r.FirstVtx, g_Vbuf.begin() + r.FirstVtx + r.NumVtx);
        for (long i = 0; i < r.NumIdx; ++i)
            batch.idx.push_back(static_cast<std::uint16_t>(g_Ibuf[r.FirstIdx + i]));
        out.push_back(std::move(batch));
    }
    return out;
}

double Length(const SceneVertex& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The unit vector of (theta, phi) as the scene stores it (z reversed).
Vec3F Direction(double theta, double phi) {
    const double t = theta * DegToRad, p = phi * DegToRad;
    return {static_cast<float>(std::sin(t) * std::cos(p)), static_cast<float>(std::sin(t) * std::sin(p)),
            static_cast<float>(-std::cos(t))};
}

class FieldMeshTest : public ::testing::Test {
protected:
    void TearDown() override {
        FreshTables();
        FreeSceneBuffers();
        Ctl3D = Ctl3DRecord{};
    }
    void Load(const std::string& name) {
        ASSERT_EQ(LoadListing(m_root, name), -1) << name;
        ASSERT_GT(PntCnt, 0);
    }

    testsupport::TempRoot m_root{true};
    platform::ScriptedDialogs m_dialogs;
};

// The farthest vertex lies at the pattern radius in the direction of the
// listing's maximum gain; every vertex lies on its point's direction.
TEST_F(FieldMeshTest, FarthestVertexIsTheMaximumGainAtPatSize) {
    for (const char* name : {"dipole-fs", "dipole-gn0", "dipole-gn2", "yagi-gn0-sweep"}) {
        SCOPED_TRACE(name);
        Load(name);
        ScaleK = 0.5;
        NewScene();
        Ctl3D.CmbPat.Index = 1;
        BuildFarPat(1.0, 1.4);
        const auto batches = Finish();
        ASSERT_EQ(batches.size(), 1u);
        const auto& vtx = batches[0].vtx;
        const int nc = FarColumns(GridCnt[0]);
        ASSERT_EQ(static_cast<long>(vtx.size()), static_cast<long>(nc) * GridCnt[1]);
        // Nothing reaches beyond the pattern radius, and the direction of
        // the listing's maximum (or, on a half mesh, the same direction
        // given the other way round) is drawn at it.
        for (const auto& v : vtx) ASSERT_LE(Length(v), 1.4 + 1e-5);
        const Vec3F dir = Vec3Scale(Direction(FarPat.Ext(3, 1), FarPat.Ext(3, 2)), 1.4f);
        double nearest = 1e9;
        for (const auto& v : vtx)
            nearest = std::min(nearest, double(Vec3Length(Vec3Sub({v.x, v.y, v.z}, dir))));
        EXPECT_LT(nearest, 1e-4);
        // A gain 30 dB or more down (MNLIN -30, linear scale) sits at the origin.
        const double vmax = FarValueRange(3).vmax;
        int down = 0;
        for (int j = 0; j < GridCnt[1]; ++j)
            for (int i = 0; i < nc; ++i) {
                const int n = PatIndex(i + 1, j + 1);
                if (FarPat.Val(n, 3) <= vmax - 30) {
                    ++down;
                    EXPECT_LT(Length(vtx[j * nc + i]), 1e-6);
                }
            }
        EXPECT_GT(down, 0);
    }
}

TEST_F(FieldMeshTest, HalfTheThetaColumnsWhenTheSphereIsCoveredTwice) {
    struct Case {
        const char *t0, *t1, *p0, *p1;
        int count, columns;
    };
    const Case cases[] = {
        {"-180", "180", "0", "360", 37, 19}, {"-180", "180", "0", "360", 38, 20},
        {"-90", "90", "0", "355", 37, 19},   {"0", "180", "0", "360", 37, 37},
        {"0", "90", "0", "360", 19, 19},     {"-180", "180", "0", "180", 37, 37},
    };
    for (const Case& c : cases) {
        DeckView.txtStart = {c.t0, c.p0, ""};
        DeckView.txtStop = {c.t1, c.p1, ""};
        EXPECT_EQ(FarColumns(c.count), c.columns) << c.t0 << ".." << c.t1 << " " << c.p0 << ".." << c.p1;
    }
}

// A fresh nec2c run over the whole sphere twice (theta -180..180, phi
// 0..350): the mesh uses the first half of the theta columns and still
// reaches every listed direction.
TEST_F(FieldMeshTest, FullSphereFromNec2cDrawsEveryDirectionOnce) {
    const std::string deck =
        "CM vertical dipole\nCE\nGW 1 11 0 0 -0.25 0 0 0.25 0.001\nGE 0\nEX 0 1 6 0 1 0\nFR 0 1 0 0 299.8 0\n"
        "RP 0 37 36 1000 -180 0 10 10\nEN\n";
    REQUIRE_TOOL("nec2c");
    // The engine adapter runs nec2c and leaves the listing in the standard layout.
    m_root.write("exe/sphere.nec", deck);
    m_root.write("exe/nec2d.tmp", "sphere.nec\nsphere.out\n");
    std::string error;
    const int pid = platform::StartProcess(
        {{std::string(ZEMIO_ROOT_DIR) + "/exe/ZemioNec", "--exe", (m_root / "exe").string(), "gen"}, "", ""},
        error);
    ASSERT_NE(pid, 0) << error;
    ASSERT_TRUE(platform::WaitProcessFor(pid, 120000));
    ASSERT_EQ(platform::ExitCode(pid), 0);
    fs::rename(m_root / "exe/sphere.out", m_root / "sphere.out");
    FreshProgram(m_root);
    ModelDir = m_root.path().string() + "/";
    ModelName = "sphere";
    ModelExt = ".out";
    ASSERT_EQ(ReadOut(0), -1);
    ASSERT_EQ(GridCnt[0], 37);
    ASSERT_EQ(GridCnt[1], 36);
    NewScene();
    Ctl3D.CmbPat.Index = 1;
    BuildFarPat(1.0, 1.0);
    const auto batches = Finish();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].vtx.size(), 19u * 36u);
    // Each listed direction (away from the poles) is among the mesh's.
    std::set<std::pair<long, long>> used;
    auto key = [](const Vec3F& d) {
        return std::pair{std::lround(d.x * 1000), std::lround(d.y * 1000) * 10000 + std::lround(d.z * 1000)};
    };
    for (int j = 1; j <= 36; ++j)
        for (int i = 1; i <= 19; ++i) {
            const int n = PatIndex(i, j);
            used.insert(key(Direction(FarPat.Ang(n, 1), FarPat.Ang(n, 2))));
        }
    for (int n = 1; n <= PntCnt; ++n)
        if (std::abs(std::sin(FarPat.Ang(n, 1) * DegToRad)) > 1e-3) {
            EXPECT_TRUE(used.count(key(Direction(FarPat.Ang(n, 1), FarPat.Ang(n, 2))))) << n;
        }
}

// A pattern of 181 x 361 points needs four batches; each continues with the
// previous batch's last row, so the surface has no gap.
TEST_F(FieldMeshTest, LargeMeshRepeatsTheSeamRow) {
    PrepareFarField(0, 1000, 181, 361, 1, 1, 181 * 361);
    PntCnt = 181 * 361;
    for (int j = 1; j <= 361; ++j)
        for (int i = 1; i <= 181; ++i) {
            const int n = PatIndex(i, j);
            FarPat.Ang(n, 1) = i - 1;
            FarPat.Ang(n, 2) = j - 1;
            FarPat.Val(n, 3) = 2 * std::sin((i - 1) * DegToRad);
        }
    FarPat.Ext(3, 3) = 2;
    NewScene();
    Ctl3D.CmbPat.Index = 1;
    BuildFarPat(1.0, 1.0);
    const auto batches = Finish();
    ASSERT_GT(batches.size(), 2u);
    long rows = 0;
    for (std::size_t b = 0; b < batches.size(); ++b) {
        const auto& vtx = batches[b].vtx;
        ASSERT_EQ(vtx.size() % 181, 0u);
        EXPECT_LE(vtx.size(), static_cast<std::size_t>(kVtxRoom));
        EXPECT_LE(batches[b].idx.size(), static_cast<std::size_t>(kIdxRoom));
        rows += static_cast<long>(vtx.size() / 181);
        if (b + 1 < batches.size()) {
            const auto& next = batches[b + 1].vtx;
            for (int k = 0; k < 181; ++k) {
                const SceneVertex &a = vtx[vtx.size() - 181 + k], &c = next[k];
                EXPECT_EQ(a.x, c.x);
                EXPECT_EQ(a.z, c.z);
            }
        }
    }
    EXPECT_EQ(rows, 361 + static_cast<long>(batches.size()) - 1);
}

TEST_F(FieldMeshTest, LooksSetTheBatchFlagsAndTheLegend) {
    Load("dipole-fs");
    struct Case {
        int pat, colVtx, noCull, blend, legend;
    };
    for (const Case c : {Case{1, 0, -1, 0, 0}, Case{2, -1, -1, 0, -1}, Case{3, 0, 0, -1, 0}}) {
        NewScene();
        Ctl3D.CmbPat.Index = c.pat;
        BuildFarPat(1.0, 1.4);
        const auto batches = Finish();
        ASSERT_EQ(batches.size(), 1u);
        EXPECT_EQ(batches[0].rec.Mat, 7);
        EXPECT_EQ(batches[0].rec.ColVtx, c.colVtx) << c.pat;
        EXPECT_EQ(batches[0].rec.NoCull, c.noCull) << c.pat;
        EXPECT_EQ(batches[0].rec.Blend, c.blend) << c.pat;
        EXPECT_EQ(LegShown, c.legend) << c.pat;
        EXPECT_FLOAT_EQ(MatArr[7].Diffuse.a, 0.6f);
    }
}

// Every point of the dipole is linear: "Sense" colours it all at the
// middle of the scale, with a legend from -1 to 1.
TEST_F(FieldMeshTest, SenseOfLinearPointsIsTheMiddleColour) {
    Load("dipole-fs");
    NewScene();
    Ctl3D.CmbPat.Index = 2;
    Ctl3D.CmbFil.Index = 3;
    BuildFarPat(1.0, 1.4);
    const auto batches = Finish();
    ASSERT_EQ(batches.size(), 1u);
    const auto& c = ColTab[static_cast<std::size_t>(ColIdx(0.5))];
    const double x = MatTab[7][4];
    const std::uint32_t want =
        ColRGBAInt(static_cast<int>(std::nearbyint(c[0] * x)), static_cast<int>(std::nearbyint(c[1] * x)),
                   static_cast<int>(std::nearbyint(c[2] * x)), 0);
    for (const auto& v : batches[0].vtx) ASSERT_EQ(v.color, want);
    EXPECT_EQ(UnitText, "Sense");
    EXPECT_EQ(LegShown, -1);
    EXPECT_DOUBLE_EQ(LegVal[0], -1);
    EXPECT_DOUBLE_EQ(LegVal[16], 1);
}

// Every legend text reads within a twentieth of its stop's value, however
// large or small (14223 mA, not "1e4"; 0.00123, not "1e-3").
TEST_F(FieldMeshTest, LegendTextsReadAsTheirValues) {
    const std::pair<double, double> ranges[] = {{0, 14223}, {0, 0.00123}, {-5e-5, 4e-5}, {-1.2e300, 1.3e300}};
    for (const auto& [low, high] : ranges) {
        BuildLegend(low, high, 1, 0.5);
        for (int stop = 0; stop <= 16; ++stop) {
            const std::string text = LegendText(stop);
            const double value = LegVal[static_cast<std::size_t>(stop)];
            EXPECT_NEAR(std::stod(text), value, std::abs(value) / 20)
                << high << " stop " << stop << ": " << text;
        }
    }
}

TEST_F(FieldMeshTest, FieldStrengthStartsAtRadiusZeroUnlessCompared) {
    Load("dipole-fs");
    ScaleK = 0.5;
    EXPECT_EQ(FarValueRange(4).vmin, 0);
    EXPECT_EQ(FarValueRange(5).vmin, 0);
    EXPECT_EQ(FarValueRange(3).vmin, FarValueRange(3).vmax - 30);
    ScaleK = 0.3;
    EXPECT_EQ(FarValueRange(3).vmin, FarValueRange(3).vmax - 120);
    ScaleK = 0.5;
    CmpCount = 2;
    EXPECT_EQ(FarValueRange(4).vmin, FarValueRange(4).vmax - 30);
}

// Without a chosen slice the vertical fan runs along the first phi cut and
// the horizontal one along the middle theta cut; both faces of the fan
// (two passes) lie in the cut's plane.
TEST_F(FieldMeshTest, SliceWithoutChoiceShowsTheFirstPhiOrMiddleThetaCut) {
    Load("dipole-fs");
    CurSlice = {-999, -999, -1};
    EXPECT_EQ(SlicePhiIndex(), 1);
    EXPECT_EQ(SliceThetaIndex(), 18);  // 37 / 2 = 18.5, halves to even
    for (const int vertical : {-1, 0}) {
        CurSlice[2] = vertical;
        NewScene();
        Ctl3D.CmbPat.Index = 5;
        BuildSlice(1.0, 1.4);
        const auto batches = Finish();
        ASSERT_EQ(batches.size(), 1u);
        const int count = vertical ? GridCnt[0] : GridCnt[1];
        EXPECT_EQ(batches[0].vtx.size(), 4u * count);
        EXPECT_EQ(batches[0].idx.size(), 6u * (count - 1));
        EXPECT_EQ(batches[0].rec.ColVtx, -1);
        EXPECT_EQ(batches[0].rec.NoCull, -1);
        // The first pass lies exactly on the cut: the x-z plane of phi 0, or
        // the cone of theta 85 degrees.
        for (std::size_t k = 0; k < batches[0].vtx.size() / 2; ++k) {
            const auto& v = batches[0].vtx[k];
            if (Length(v) < 1e-6) continue;
            if (vertical)
                EXPECT_NEAR(v.y, 0, 1e-6);
            else
                EXPECT_NEAR(std::acos(-v.z / Length(v)) / DegToRad, 85, 1e-3);
        }
    }
}

TEST_F(FieldMeshTest, ATooLongSliceIsRefusedWithoutWriting) {
    PrepareFarField(0, 1000, 2, 6000, 1, 0.06, 12000);
    PntCnt = 12000;
    FarPat.Ext(3, 3) = 1;
    CurSlice = {1, 1, 0};
    NewScene();
    Ctl3D.CmbPat.Index = 4;
    BuildSlice(1.0, 1.0);
    EXPECT_EQ(VtxCnt, 0);
    EXPECT_EQ(IdxCnt, 0);
    ASSERT_EQ(m_dialogs.calls.size(), 1u);
    EXPECT_NE(m_dialogs.calls[0].text.find("Idx/Vtx"), std::string::npos);
}

// Each plane of the 5 x 5 x 3 NE grid: the position bar ranges over the
// grid along the plane's normal, the position text shows the plane's
// coordinate, and the coloured surface lies over a reference plane.
TEST_F(FieldMeshTest, NearPlanesRangeThePositionAndShowTheCoordinate) {
    Load("nf-ne");
    struct Case {
        int plane, pos, vertices, posMax;
        const char* text;
    };
    for (const Case c :
         {Case{0, 0, 25, 2, "-1"}, Case{0, 2, 25, 2, "1"}, Case{1, 4, 15, 4, "2"}, Case{2, 1, 15, 4, "-1"}}) {
        SCOPED_TRACE(c.plane);
        NewScene();
        Ctl3D.CmbPat.Index = 2;
        Ctl3D.CmbPlane.Index = c.plane;
        Ctl3D.ScrPos.Value = c.pos;
        BuildNear(1.0, 1.4);
        const auto batches = Finish();
        EXPECT_EQ(Ctl3D.ScrPos.Max, c.posMax);
        EXPECT_EQ(Ctl3D.TxtPos, c.text);
        ASSERT_EQ(batches.size(), 2u);
        EXPECT_EQ(batches[0].rec.Mat, 7);
        EXPECT_EQ(batches[0].rec.ColVtx, -1);
        EXPECT_EQ(static_cast<int>(batches[0].vtx.size()), c.vertices);
        EXPECT_EQ(batches[1].rec.Mat, 8);
        EXPECT_EQ(batches[1].rec.Blend, -1);
        EXPECT_EQ(batches[1].vtx.size(), 4u);
        EXPECT_EQ(LegShown, -1);
        EXPECT_EQ(UnitText.substr(1), "V/m");
    }
}

// "Pattern" lifts the largest value by the full height above the XY plane;
// "Flat-view" leaves every point on the plane and draws no reference plane.
TEST_F(FieldMeshTest, FlatViewHasNoLiftAndNoReferencePlane) {
    Load("nf-ne");
    const double z0 = -1;  // the lowest plane of the grid
    double highest = 0;
    NewScene();
    Ctl3D.CmbPat.Index = 1;
    Ctl3D.ScrPos.Value = 0;
    BuildNear(1.0, 1.4);
    auto batches = Finish();
    ASSERT_EQ(batches.size(), 2u);
    for (const auto& v : batches[0].vtx) highest = std::max(highest, -v.z - z0);
    EXPECT_NEAR(highest, 1.4, 1e-5);
    for (const auto& v : batches[1].vtx) EXPECT_NEAR(-v.z, z0 - 0.01, 1e-6);
    EXPECT_EQ(LegShown, 0);

    NewScene();
    Ctl3D.CmbPat.Index = 4;
    Ctl3D.ScrPos.Value = 0;
    BuildNear(1.0, 1.4);
    batches = Finish();
    ASSERT_EQ(batches.size(), 1u);
    for (const auto& v : batches[0].vtx) EXPECT_NEAR(-v.z, z0, 1e-6);
    EXPECT_EQ(LegShown, -1);
}

TEST_F(FieldMeshTest, MagneticFieldUnitsReadAmperes) {
    Load("nh-dipole");
    ASSERT_EQ(PatKind, -2);
    NewScene();
    Ctl3D.CmbPat.Index = 2;
    BuildNear(1.0, 1.4);
    Finish();
    ASSERT_EQ(UnitText.size(), 4u);
    EXPECT_EQ(UnitText.substr(1), "A/m");
    EXPECT_EQ(UnitText, FldUnit(0, NearFld.Ext(CurPat, 4), *std::make_unique<double>()).replace(1, 1, "A"));
}

// A grid with one Z value shows its one XY plane; the XZ and YZ planes have
// a single column and show nothing.
TEST_F(FieldMeshTest, OneZGridShowsOnlyItsXYPlane) {
    PrepareNearField(-1, 3, 4, 1, 0.5, 0.5, 0);
    PntCnt = 12;
    for (int n = 1; n <= 12; ++n) {
        NearFld.Pos(n, 1) = static_cast<float>(((n - 1) % 3) * 0.5);
        NearFld.Pos(n, 2) = static_cast<float>(((n - 1) / 3) * 0.5);
        NearFld.Pos(n, 3) = 0.25f;
        NearFld.Val(n, 4) = static_cast<float>(n);
    }
    NearFld.Ext(4, 3) = 1;
    NearFld.Ext(4, 4) = 12;
    CurPat = 4;
    for (const int plane : {0, 1, 2}) {
        NewScene();
        Ctl3D.CmbPat.Index = 2;
        Ctl3D.CmbPlane.Index = plane;
        BuildNear(1.0, 1.0);
        const auto batches = Finish();
        EXPECT_EQ(batches.size(), plane == 0 ? 2u : 0u) << plane;
        if (plane == 0) {
            EXPECT_EQ(batches[0].vtx.size(), 12u);
        }
    }
}

// Values at the end of the number range (a damaged listing) draw their
// points at the origin rather than as vertices that are not numbers.
TEST_F(FieldMeshTest, ValuesAtTheEndOfTheRangeStayFinite) {
    PrepareFarField(0, 1000, 3, 3, 90, 90, 9);
    PntCnt = 9;
    for (int n = 1; n <= 9; ++n) {
        FarPat.Ang(n, 1) = ((n - 1) % 3) * 90;
        FarPat.Ang(n, 2) = ((n - 1) / 3) * 90;
        FarPat.Val(n, 3) = n == 5 ? 1.7e308 : -1.7e308;
    }
    FarPat.Ext(3, 3) = 1.7e308;
    auto finite = [](const std::vector<Batch>& batches) {
        for (const auto& b : batches)
            for (const auto& v : b.vtx)
                if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
        return true;
    };
    for (const int look : {1, 2, 3, 5}) {
        NewScene();
        Ctl3D.CmbPat.Index = look;
        if (look >= 3) BuildSlice(1.0, 1.4);
        if (look <= 3) BuildFarPat(1.0, 1.4);
        EXPECT_TRUE(finite(Finish())) << look;
    }
    PrepareNearField(-1, 3, 3, 1, 1, 1, 9);
    PntCnt = 9;
    for (int n = 1; n <= 9; ++n) {
        NearFld.Pos(n, 1) = static_cast<float>((n - 1) % 3);
        NearFld.Pos(n, 2) = static_cast<float>((n - 1) / 3);
        NearFld.Val(n, 4) = n == 5 ? std::numeric_limits<float>::infinity() : 1.0f;
    }
    NearFld.Ext(4, 3) = 1;
    NearFld.Ext(4, 4) = std::numeric_limits<double>::infinity();
    CurPat = 4;
    NewScene();
    Ctl3D.CmbPat.Index = 1;
    BuildNear(1.0, 1.4);
    EXPECT_TRUE(finite(Finish()));
}

}  // namespace
