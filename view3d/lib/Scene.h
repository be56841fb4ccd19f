// The viewer's scene as plain arrays: the builders append triangles to the
// pending arrays VtxArr and IdxArr and call SetMaterial whenever they change
// material or the arrays fill up; SetMaterial copies the pending triangles
// into the scene buffers g_Vbuf and g_Ibuf and records them as one draw
// batch in BatchTab. The device layer uploads the scene buffers after a
// build and draws the batches in order. Nothing here touches OpenGL or
// widgets, so scenes can be built and counted without a display.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "view3d/lib/Mat4.h"

// Scene vertex: position and normal in scene units (model axes with z
// negated, times the scene scale) and an ARGB device colour (28 bytes).
struct SceneVertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;
    std::uint32_t color = 0;
};
// Ground vertex: position, normal and one texture coordinate pair (32 bytes).
struct GroundVertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;
    float tu = 0, tv = 0;
};
// Legend vertex in screen space: x, y in pixels from the top left, z, rhw
// and an ARGB colour (20 bytes).
struct LegendVertex {
    float x = 0, y = 0, z = 0, rhw = 1;
    std::uint32_t color = 0;
};

// Room of the pending arrays; a solid never straddles two batches.
constexpr long kVtxRoom = 20000;
constexpr long kIdxRoom = 30000;
// Records of the batch table (1..64); at most 63 batches hold geometry.
constexpr int kBatchRoom = 64;

// Pending geometry; indices count from the first pending vertex.
extern std::vector<SceneVertex> VtxArr;   // kVtxRoom records
extern std::vector<std::int16_t> IdxArr;  // kIdxRoom indices
extern long VtxCnt, IdxCnt;               // pending counts

// The scene buffers (what the device draws), sized MaxVtx and MaxIdx.
extern std::vector<SceneVertex> g_Vbuf;
extern std::vector<std::int16_t> g_Ibuf;
extern long VtxOff, IdxOff;  // committed vertices and indices of the scene
extern long MaxVtx, MaxIdx;  // scene budget: MXVBUF (IniCaps.Vertices), 3 x MaxVtx

struct BatchRec {
    int Mat = 0;        // material 1..8 of MatArr; 0 or less: the one in force stays
    long FirstVtx = 0;  // first vertex in g_Vbuf (added to every index)
    long NumVtx = 0;
    long FirstIdx = 0;  // first index in g_Ibuf
    long NumIdx = 0;    // three per triangle
    int ColVtx = 0;     // -1: vertex colours replace ambient and diffuse
    int NoCull = 0;     // -1: both faces drawn; else counter-clockwise faces culled
    int Blend = 0;      // -1: alpha blending (source alpha, inverse source alpha)
};
extern std::array<BatchRec, kBatchRoom + 1> BatchTab;  // records 1..64
// Records in use; the last is the open batch, so batches 1..BatchCnt-1 are drawn.
extern int BatchCnt;

struct ColorF {
    float r = 0, g = 0, b = 0, a = 0;
};
struct MaterialRec {
    ColorF Diffuse, Ambient, Specular, Emissive;
    float Power = 0;
};
// Materials 0..8: 1 axes, 2 ground, 3 structure and currents, 4 sources,
// 5 lines, 6 load boxes, 7 far field and near field, 8 wire-load sleeves and
// the near-field reference plane.
extern std::array<MaterialRec, 9> MatArr;
extern std::uint32_t ClearCol;  // background, ARGB

// The ground quad (built by BuildGround, drawn by the renderer).
extern std::array<GroundVertex, 4> GndVtx;
extern std::array<std::int16_t, 6> GndIdx;
extern long GndBase, GndStart;
extern long GndVtxCnt;  // -1 no ground texture, 0 no quad built, 4 built
extern long GndIdxCnt;  // 0 or 6

// Sizes the scene buffers from the vertex budget (MaxIdx = 3 x maxVtx) and
// empties the scene. gndTexture: whether the ground texture is at hand
// (GndVtxCnt 0), else GndVtxCnt -1 for the whole run.
void InitSceneBuffers(long maxVtx, bool gndTexture);
// Empties the scene buffers and counts (at the release of the device).
void FreeSceneBuffers();

// Start of a scene build: Mat of every record 0; batch, committed, pending
// and ground counts 0 (GndVtxCnt stays -1 when the texture is missing);
// the capacity messages may show again once.
void ClearScene();
// Materials 1..7 and ClearCol from the settings table MatTab.
void StoreSceneMaterials();

// Appends one triangle (p1, p2, p3) or, when quad is non-zero, one quad
// (p1, p2, p3, p4), positions times scale, one colour and the face normal.
// Commits first when fewer than 6 (quad) or 3 vertex slots, or 3 index
// slots, are free; adds nothing when that commit leaves no room.
void AddFace(const Vec3F& p1, const Vec3F& p2, const Vec3F& p3, const Vec3F& p4, double quad,
             std::uint32_t color, double scale);
// Commits the pending geometry and prepares the next batch: m > 0 a batch
// of material m with all flags off, m = 0 a continuation with the material
// and flags of the batch just closed, m < 0 only commits. Returns true
// when done, false when refused (batch table full, budget exceeded, or
// vertices without indices). Each of these messages shows at most once per
// scene build.
bool SetMaterial(int m);
void StoreMat(int i, const ColorF& ambient, const ColorF& diffuse, const ColorF& specular, float power);

// Set once the batch table is full in this scene build: the builders add
// nothing more.
extern bool SceneFull;
// True when a solid of nv vertices and ni indices fits into the pending
// arrays, committing (SetMaterial 0) first when needed; false when no room
// could be made (the solid is then left out).
bool MakeRoom(long nv, long ni);

// The open batch (record BatchCnt), whose flags a builder may set after
// its SetMaterial.
BatchRec& OpenBatch();

// Triangles of the scene: committed, ground and pending indices / 3.
long SceneTriangles();
