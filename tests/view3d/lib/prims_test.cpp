/*
 * Checks the geometry that the tube, ball and box builders append to the open batch: counts,
 * facing, ring radius and overflow into a new batch. The builders depend on FacetCnt and add at
 * VtxCnt and IdxCnt, so tests set those globals first and then read the pending arrays without
 * committing them.
 */
#include <cmath>

#include "SceneFixture.h"

namespace {

class Prims : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        SetMaterial(3);
    }
};

TEST_F(Prims, SolidsTakeTheRoomOfTheTable) {
    struct Case {
        const char* solid;
        int facets;
        int caps;
        long vertices, indices;
    };
    // A plain tube has two rings of N vertices and 6N indices; each cap adds N + 1 vertices and 3N
    // indices, so 16 + 2 * 9 = 34. A ball has N / 2 - 1 rings of N plus two poles: 3 * 8 + 2 = 26,
    // and at N = 2 just the poles.
    const Case cases[] = {
        {"tube", 8, 0, 16, 48}, {"tube", 8, 2, 34, 96}, {"tube", 8, 1, 25, 72}, {"ball", 8, 0, 26, 144},
        {"ball", 4, 0, 6, 24},  {"ball", 2, 0, 2, 0},   {"tube", 2, 0, 4, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.solid) + " N=" + std::to_string(c.facets));
        VtxCnt = IdxCnt = 0;
        FacetCnt = c.facets;
        if (std::string(c.solid) == "tube")
            BuildTube({0, 0, 0}, {1, 0, 0}, 0.1f, 0.1f, c.caps >= 1, c.caps == 2, 0, 0, 1.0);
        else
            BuildBall({0, 0, 0}, 0.5f, 0, 1.0);
        EXPECT_EQ(VtxCnt, c.vertices);
        EXPECT_EQ(IdxCnt, c.indices);
        for (long i = 0; i < IdxCnt; ++i) EXPECT_LT(IdxArr[i], VtxCnt);
    }
}

TEST_F(Prims, ClosedSolidsFaceOutward) {
    // A capped tube along a scene diagonal, a ball and a load box.
    const Vec3F a{0, 0, -10}, b{5, 5, -5};
    BuildTube(a, b, 0.5f, 0.5f, -1, -1, 0, 0, 1.0);
    const Vec3F tubeMid = Vec3Scale(Vec3Add(a, b), 0.5f);
    for (const auto& t : Triangles()) EXPECT_TRUE(FacesOutward(t, tubeMid));

    VtxCnt = IdxCnt = 0;
    BuildBall({1, 2, 3}, 0.7f, 0, 2.0);
    // The factor 2.0 scales the centre too, so (1, 2, 3) becomes (2, 4, 6).
    for (const auto& t : Triangles()) EXPECT_TRUE(FacesOutward(t, {2, 4, 6}));

    VtxCnt = IdxCnt = 0;
    FacetCnt = 4;
    TubeDir({0, 0, 0}, {0, 0, 1}, 1.0f, -1, 0, 1.0);
    EXPECT_EQ(VtxCnt, TubeVtx(4, 2));
    for (const auto& t : Triangles()) EXPECT_TRUE(FacesOutward(t, {0, 0, 0}));
}

TEST_F(Prims, PerpVecIsAUnitPerpendicularForEveryNonZeroVector) {
    const Vec3F cases[] = {{1, 0, 0}, {0, 0, 3}, {1, 1, 1}, {-2, -2, -2}, {1, 1, 1.0000001f}, {3, -4, 12}};
    for (const Vec3F& v : cases) {
        const Vec3F p = PerpVec(v);
        EXPECT_NEAR(Vec3Length(p), 1.0f, 1e-5f) << v.x << "," << v.y << "," << v.z;
        EXPECT_NEAR(Vec3Dot(p, v) / Vec3Length(v), 0.0f, 1e-5f);
    }
    EXPECT_EQ(Vec3Length(PerpVec({0, 0, 0})), 0.0f);
}

TEST_F(Prims, ATubeAlongTheSceneDiagonalKeepsItsRing) {
    // The wire from (0, 0, 10) to (5, 5, 5) runs along (1, 1, 1) in the scene.
    BuildTube(D3DVec(0, 0, 10), D3DVec(5, 5, 5), 0.2f, 0.2f, 0, 0, 0, 0, 1.0);
    const Vec3F s = D3DVec(0, 0, 10);
    // Even vertices form the ring at the start point, hence the step of two.
    for (long i = 0; i < VtxCnt; i += 2) {
        const Vec3F off = Vec3Sub(Pos(VtxArr[i]), s);
        EXPECT_NEAR(Vec3Length(off), 0.2f, 1e-4f);
    }
}

TEST_F(Prims, ATubeThatDoesNotFitOpensANewBatch) {
    VtxCnt = 19990;
    IdxCnt = 30;
    // The tube's 16 vertices no longer fit, so the 19990 pending ones are committed and its
    // indices count from 0 in a batch of the same material.
    BuildTube({0, 0, 0}, {1, 0, 0}, 0.1f, 0.1f, 0, 0, 0, 0, 1.0);
    EXPECT_EQ(BatchCnt, 2);
    EXPECT_EQ(BatchTab[1].NumVtx, 19990);
    EXPECT_EQ(BatchTab[2].Mat, 3);
    EXPECT_EQ(VtxCnt, 16);
    EXPECT_EQ(IdxArr[0] >= 0 && IdxArr[0] < 16, true);
}

TEST_F(Prims, ConvertersAndColours) {
    const Vec3F v = D3DVec(1, 2, 3), f = MakVecF(1, 2, 3);
    EXPECT_EQ(v.z, -3.0f);
    EXPECT_EQ(f.z, 3.0f);
    const ColorF c = ColVal(0.6f, 0.4f, 0);
    EXPECT_EQ(c.a, 1.0f);
    // 0.6 and 0.4 times 255 are 99 and 66 in hex, with alpha in the top byte.
    EXPECT_EQ(ColRGBA(c), 0xFF996600u);
    EXPECT_EQ(ColRGBA({0.6f, 0, 0, 0}), 0x00990000u);
}

TEST_F(Prims, DegenerateTubesDoNotStopTheBuild) {
    // Start and end coincide, so the tube has no direction; it must still add its full vertex
    // count without NaN.
    BuildTube({1, 1, 1}, {1, 1, 1}, 0.1f, 0.1f, -1, -1, 0, 0, 1.0);
    BuildTube({0, 0, 0}, {1, 0, 0}, 0.3f, 0.0f, -1, 0, 0, 0, 1.0);  // a cone
    EXPECT_EQ(VtxCnt, TubeVtx(8, 2) + TubeVtx(8, 1));
    for (long i = 0; i < VtxCnt; ++i) EXPECT_FALSE(std::isnan(VtxArr[i].x));
}

}  // namespace
