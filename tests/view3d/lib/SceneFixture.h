// A fresh scene for builder tests: buffers for a given budget, one open
// batch of material 3, and the dialogs answered by a script.
#pragma once
#include <gtest/gtest.h>

#include "platform/core/Dialogs.h"
#include "view3d/lib/Ctl3D.h"
#include "view3d/lib/Prims.h"
#include "view3d/lib/Scene.h"

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitSceneBuffers(400000, true);
        ClearScene();
        FacetCnt = 8;
        Ctl3D = Ctl3DRecord{};
    }
    // The pending triangles as vertex triples.
    std::vector<std::array<SceneVertex, 3>> Triangles(long firstIdx = 0) const {
        std::vector<std::array<SceneVertex, 3>> out;
        for (long i = firstIdx; i + 2 < IdxCnt; i += 3)
            out.push_back({VtxArr[IdxArr[i]], VtxArr[IdxArr[i + 1]], VtxArr[IdxArr[i + 2]]});
        return out;
    }
    platform::ScriptedDialogs dialogs;
};

inline Vec3F Pos(const SceneVertex& v) { return {v.x, v.y, v.z}; }

// Front-facing seen from outside a solid around centre: with front faces
// clockwise in the left-handed scene, (v1 - v0) x (v2 - v0) points to the
// viewer, so outward.
inline bool FacesOutward(const std::array<SceneVertex, 3>& t, const Vec3F& centre) {
    const Vec3F a = Pos(t[0]), b = Pos(t[1]), c = Pos(t[2]);
    const Vec3F n = Vec3Cross(Vec3Sub(b, a), Vec3Sub(c, a));
    const Vec3F mid = Vec3Scale(Vec3Add(Vec3Add(a, b), c), 1.0f / 3);
    return Vec3Dot(n, Vec3Sub(mid, centre)) > 0;
}
