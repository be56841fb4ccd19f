/*
 * Collects the scene: pending triangles are copied into the scene buffers batch by batch, and
 * BatchTab records where each batch lies. A build starts with ClearScene, and SetMaterial must be
 * called before the first geometry so that record 1 is open to receive its counts. The builders
 * then call MakeRoom or AddFace, which commit by themselves when the pending arrays are full. A
 * last SetMaterial is needed to close the open batch.
 */
#include "view3d/lib/Scene.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Dialogs.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"
#include "view3d/lib/Axes.h"
#include "view3d/lib/Ctl3D.h"

std::vector<SceneVertex> VtxArr(kVtxRoom);
std::vector<std::int16_t> IdxArr(kIdxRoom);
long VtxCnt = 0, IdxCnt = 0;
std::vector<SceneVertex> g_Vbuf;
std::vector<std::int16_t> g_Ibuf;
long VtxOff = 0, IdxOff = 0;
long MaxVtx = 0, MaxIdx = 0;
std::array<BatchRec, kBatchRoom + 1> BatchTab;
int BatchCnt = 0;
std::array<MaterialRec, 9> MatArr;
std::uint32_t ClearCol = 0;
std::array<GroundVertex, 4> GndVtx;
std::array<std::int16_t, 6> GndIdx{};
long GndBase = 0, GndStart = 0, GndVtxCnt = -1, GndIdxCnt = 0;
bool SceneFull = false;
Ctl3DRecord Ctl3D;

namespace {

// Which capacity messages this scene build has shown already.
struct ShownMessages {
    bool batches = false;
    bool budget = false;
    bool mismatch = false;
};
ShownMessages s_shown;

void ShowOnce(bool& shown, const std::string& text) {
    if (shown) return;
    shown = true;
    platform::MsgBox(text);
}

}  // namespace

void InitSceneBuffers(long maxVtx, bool gndTexture) {
    // At least one vertex is kept, so a budget of zero or less still gives non-empty buffers.
    MaxVtx = std::max(1L, maxVtx);
    MaxIdx = 3 * MaxVtx;
    g_Vbuf.assign(MaxVtx, SceneVertex{});
    g_Ibuf.assign(MaxIdx, 0);
    VtxOff = IdxOff = VtxCnt = IdxCnt = 0;
    GndBase = GndStart = GndIdxCnt = 0;
    GndVtxCnt = gndTexture ? 0 : -1;
    BatchCnt = 0;
}

void FreeSceneBuffers() {
    // MaxVtx and MaxIdx keep their values, so InitSceneBuffers has to size the buffers again
    // before geometry is committed.
    g_Vbuf.clear();
    g_Ibuf.clear();
    VtxOff = IdxOff = IdxCnt = VtxCnt = 0;
    BatchCnt = 0;
}

void ClearScene() {
    for (int i = 1; i <= BatchCnt && i <= kBatchRoom; ++i) BatchTab[i].Mat = 0;
    BatchCnt = 0;
    VtxOff = IdxOff = VtxCnt = IdxCnt = 0;
    GndBase = GndStart = GndIdxCnt = 0;
    if (GndVtxCnt >= 0) GndVtxCnt = 0;
    LegShown = 0;
    SceneFull = false;
    s_shown = {};
}

void StoreSceneMaterials() {
    const auto& bg = MatTab[0];
    auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::clamp(static_cast<int>(v * 255.0f), 0, 255));
    };
    ClearCol = (byte(bg[0]) << 16) | (byte(bg[1]) << 8) | byte(bg[2]);
    // In a row of MatTab, entries 0 to 2 are the colour, 3 and 4 its ambient and diffuse factors,
    // 5 the grey specular level and 6 the power. Material 8 is left to the builder that uses it.
    for (int i = 1; i <= 7; ++i) {
        const auto& m = MatTab[i];
        const ColorF ambient{m[0] * m[3], m[1] * m[3], m[2] * m[3], 1.0f};
        const ColorF diffuse{m[0] * m[4], m[1] * m[4], m[2] * m[4], 1.0f};
        const ColorF specular{m[5], m[5], m[5], 1.0f};
        StoreMat(i, ambient, diffuse, specular, m[6]);
    }
}

void StoreMat(int i, const ColorF& ambient, const ColorF& diffuse, const ColorF& specular, float power) {
    if (i < 0 || i > 8) return;
    MatArr[i].Ambient = ambient;
    MatArr[i].Diffuse = diffuse;
    MatArr[i].Specular = specular;
    MatArr[i].Power = power;
}

bool SetMaterial(int m) {
    // The last record can be opened but not closed, which is why 63 batches at most hold geometry.
    if (BatchCnt >= kBatchRoom) {
        SceneFull = true;
        ShowOnce(s_shown.batches, "SetMaterial: MatIdx full");
        return false;
    }
    const bool overIdx = IdxOff + IdxCnt > MaxIdx;
    // Tested before copying, as the copy itself has no bounds check. The pending geometry is
    // dropped but SceneFull stays false, so smaller pieces may still fit later.
    if (overIdx || VtxOff + VtxCnt > MaxVtx) {
        if (!s_shown.budget) {
            s_shown.budget = true;
            MaxExceeded(MaxVtx, overIdx ? "Indices" : "Vertices", "3D-points");
        }
        VtxCnt = IdxCnt = 0;
        return false;
    }
    if ((IdxCnt > 0) != (VtxCnt > 0)) {
        // Never made by the builders; the stray geometry is dropped so the
        // next commit does not copy it again.
        ShowOnce(s_shown.mismatch, "SetMaterial: Idx/Vtx = 0 and Vtx/Idx > 0");
        VtxCnt = IdxCnt = 0;
        return false;
    }
    if (IdxCnt > 0) std::copy_n(IdxArr.begin(), IdxCnt, g_Ibuf.begin() + IdxOff);
    if (VtxCnt > 0) std::copy_n(VtxArr.begin(), VtxCnt, g_Vbuf.begin() + VtxOff);
    IdxOff += IdxCnt;
    VtxOff += VtxCnt;
    // With nothing committed yet, record 1 is opened, however often this is repeated. Later the
    // count rises only when geometry was copied, so a change of material without geometry reuses
    // the open record.
    if (IdxOff == 0 && VtxOff == 0)
        BatchCnt = 1;
    else if (IdxCnt > 0 && VtxCnt > 0)
        ++BatchCnt;
    if (m >= 0) {
        BatchRec& rec = BatchTab[BatchCnt];
        if (m > 0) {
            rec.Mat = m;
            rec.ColVtx = rec.NoCull = rec.Blend = 0;
        } else if (BatchCnt > 1) {
            const BatchRec& prev = BatchTab[BatchCnt - 1];
            rec.Mat = prev.Mat;
            rec.ColVtx = prev.ColVtx;
            rec.NoCull = prev.NoCull;
            rec.Blend = prev.Blend;
        }
        rec.FirstIdx = IdxOff;
        rec.FirstVtx = VtxOff;
        rec.NumIdx = rec.NumVtx = 0;
    }
    if (VtxCnt == 0 || IdxCnt == 0 || BatchCnt < 2) return true;
    // The counts belong to the batch just closed, one before the open record.
    BatchTab[BatchCnt - 1].NumIdx = IdxCnt;
    BatchTab[BatchCnt - 1].NumVtx = VtxCnt;
    VtxCnt = IdxCnt = 0;
    return true;
}

bool MakeRoom(long nv, long ni) {
    if (SceneFull) return false;
    if (VtxCnt + nv <= kVtxRoom && IdxCnt + ni <= kIdxRoom) return true;
    // For example, 19990 pending vertices and a tube of 34 exceed 20000, so the batch is committed
    // and continued. Afterwards VtxCnt is 0, and callers must not keep a value read earlier.
    SetMaterial(0);
    return !SceneFull && VtxCnt + nv <= kVtxRoom && IdxCnt + ni <= kIdxRoom;
}

BatchRec& OpenBatch() { return BatchTab[std::clamp(BatchCnt, 0, kBatchRoom)]; }

void AddFace(const Vec3F& p1, const Vec3F& p2, const Vec3F& p3, const Vec3F& p4, double quad,
             std::uint32_t color, double scale) {
    const bool isQuad = quad != 0;
    // A quad needs six index slots too, so the index test counts them.
    if (!MakeRoom(isQuad ? 6 : 3, isQuad ? 6 : 3)) return;
    const float s = static_cast<float>(scale);
    const Vec3F q1 = Vec3Scale(p1, s), q2 = Vec3Scale(p2, s), q3 = Vec3Scale(p3, s);
    // Taken from the first three corners, so a quad should be flat. The direction is opposite to
    // the one FaceNormal gives for the same corner order.
    const Vec3F n = Vec3Normalize(Vec3Cross(Vec3Sub(q2, q3), Vec3Sub(q1, q3)));
    auto put = [&](long at, const Vec3F& q) { VtxArr[at] = {q.x, q.y, q.z, n.x, n.y, n.z, color}; };
    const long v = VtxCnt;
    put(v, q1);
    put(v + 1, q2);
    put(v + 2, q3);
    IdxArr[IdxCnt] = static_cast<std::int16_t>(v);
    IdxArr[IdxCnt + 1] = static_cast<std::int16_t>(v + 1);
    IdxArr[IdxCnt + 2] = static_cast<std::int16_t>(v + 2);
    if (isQuad) {
        put(v + 3, Vec3Scale(p4, s));
        // The second triangle reuses corners 1 and 3, so a quad is split along that diagonal and
        // needs four vertices for six indices.
        IdxArr[IdxCnt + 3] = static_cast<std::int16_t>(v);
        IdxArr[IdxCnt + 4] = static_cast<std::int16_t>(v + 2);
        IdxArr[IdxCnt + 5] = static_cast<std::int16_t>(v + 3);
        VtxCnt += 4;
        IdxCnt += 6;
    } else {
        VtxCnt += 3;
        IdxCnt += 3;
    }
}

long SceneTriangles() { return (IdxOff + GndStart + IdxCnt + GndIdxCnt) / 3; }
