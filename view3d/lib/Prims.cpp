/*
 * Turns tubes and balls into vertices and triangles in the pending arrays and converts coordinates
 * and colours on the way. A solid first computes its exact size and asks MakeRoom for it, then
 * writes vertices by position and indices relative to the first pending vertex. The size formulas
 * must therefore agree with what the builders write. FacetCnt is shared state that callers change
 * around a call and put back.
 */
#include "view3d/lib/Prims.h"

#include <algorithm>
#include <cmath>
#include <numbers>

int FacetCnt = 8;

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Pending indices stay below kVtxRoom (20000), so they fit into 16 signed bits.
std::int16_t Idx(long i) { return static_cast<std::int16_t>(i); }

void PutVertex(long at, const Vec3F& pos, const Vec3F& normal, std::uint32_t color) {
    VtxArr[at] = {pos.x, pos.y, pos.z, normal.x, normal.y, normal.z, color};
}

void PutTriangle(long a, long b, long c) {
    IdxArr[IdxCnt++] = Idx(a);
    IdxArr[IdxCnt++] = Idx(b);
    IdxArr[IdxCnt++] = Idx(c);
}

}  // namespace

Vec3F D3DVec(double x, double y, double z) {
    // Negating z mirrors the model into the left-handed scene; a point must pass through this
    // once, not twice.
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(-z)};
}
Vec3F D3DVec2(const VecXYZ& v) { return D3DVec(v.x, v.y, v.z); }
Vec3F D3DVecF(float x, float y, float z) { return {x, y, -z}; }
Vec3F MakVecF(float x, float y, float z) { return {x, y, z}; }
ColorF ColVal(float r, float g, float b) { return {r, g, b, 1.0f}; }

std::uint32_t ColRGBAInt(int r, int g, int b, int a) {
    auto byte = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

std::uint32_t ColRGBA(const ColorF& c) {
    // Rounds to the nearest step, so 0.6 becomes 153.
    auto comp = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return ColRGBAInt(comp(c.r), comp(c.g), comp(c.b), comp(c.a));
}

Vec3F PerpVec(const Vec3F& v) {
    // The dot product of p with v cancels term by term, so p is perpendicular without choosing a
    // helper axis: v = (0, 0, 1) gives (1, -1, 0).
    const Vec3F p{v.z - v.y, v.x - v.z, v.y - v.x};
    const float len = Vec3Length(v);
    // Along a scene diagonal the difference vector vanishes (or is mostly
    // rounding noise); the cross product with the x axis is then a true
    // perpendicular, as the diagonal is far from x.
    if (len > 0 && Vec3Length(p) < 1e-3f * len) return Vec3Normalize(Vec3Cross(v, Vec3F{1, 0, 0}));
    return Vec3Normalize(p);
}

void FaceNormal(SceneVertex& v1, SceneVertex& v2, SceneVertex& v3) {
    const Vec3F p1{v1.x, v1.y, v1.z}, p2{v2.x, v2.y, v2.z}, p3{v3.x, v3.y, v3.z};
    const Vec3F n = Vec3Normalize(Vec3Cross(Vec3Sub(p2, p1), Vec3Sub(p3, p1)));
    for (SceneVertex* v : {&v1, &v2, &v3}) {
        v->nx = n.x;
        v->ny = n.y;
        v->nz = n.z;
    }
}

// Two side vertices per facet, plus a centre and n rim vertices for each cap: 8 facets with 2 caps
// take 34 vertices and 96 indices.
long TubeVtx(int n, int caps) { return 2L * n + caps * (n + 1L); }
long TubeIdx(int n, int caps) { return 6L * n + caps * 3L * n; }
// Two poles and n / 2 - 1 rings of n vertices: 8 facets give 26 vertices and 144 indices. The
// count holds for even n.
long BallVtx(int n) { return std::lround(n * (n / 2.0 - 1) + 2); }
long BallIdx(int n) { return std::lround((n / 2.0 - 2) * n * 6 + 6.0 * n); }

void BuildTube(const Vec3F& start, const Vec3F& end, float r1, float r2, int cap1, int cap2,
               std::uint32_t color1, std::uint32_t color2, double scale) {
    const int n = FacetCnt;
    const int caps = (cap1 ? 1 : 0) + (cap2 ? 1 : 0);
    // MakeRoom may commit and reset VtxCnt, so base may be read only after it.
    if (n < 1 || !MakeRoom(TubeVtx(n, caps), TubeIdx(n, caps))) return;
    const float s = static_cast<float>(scale);
    const Vec3F S = Vec3Scale(start, s), E = Vec3Scale(end, s);
    const float R1 = r1 * s, R2 = r2 * s;
    const Vec3F axis = Vec3Sub(E, S);
    const Vec3F unit = Vec3Normalize(axis);
    const Vec3F p = PerpVec(axis);
    const long base = VtxCnt;
    // The side vertices come first, start and end alternating, then the block of each cap that is
    // wanted; without cap 1 the block of cap 2 moves up into its place.
    const long c1 = base + 2L * n;
    const long c2 = cap1 ? base + 3L * n + 1 : base + 2L * n;
    const Vec3F n1 = Vec3Scale(unit, -1), n2 = unit;
    if (cap1) PutVertex(c1, S, n1, color1);
    if (cap2) PutVertex(c2, E, n2, color2);
    // Wraps round, so facet n closes on the vertices of facet 1.
    auto a = [&](int i) { return base + 2L * ((i - 1) % n); };
    for (int i = 1; i <= n; ++i) {
        const Vec3F dir = TransformCoord(p, MatRotationAxis(axis, kTwoPi * i / n));
        PutVertex(a(i), Vec3Add(S, Vec3Scale(dir, R1)), dir, color1);
        PutVertex(a(i) + 1, Vec3Add(E, Vec3Scale(dir, R2)), dir, color2);
        PutTriangle(a(i + 1), a(i) + 1, a(i));
        PutTriangle(a(i) + 1, a(i + 1), a(i + 1) + 1);
        const long rim = i % n + 1;  // the rim vertex after i
        if (cap1) {
            // The rim is stored again for the cap because its normal runs along the axis, not
            // outward; sharing the side vertices would shade the flat end as round.
            PutVertex(c1 + i, Vec3Add(S, Vec3Scale(dir, R1)), n1, color1);
            PutTriangle(c1 + i, c1, c1 + rim);
        }
        if (cap2) {
            PutVertex(c2 + i, Vec3Add(E, Vec3Scale(dir, R2)), n2, color2);
            PutTriangle(c2 + rim, c2, c2 + i);
        }
    }
    // PutVertex does not count, so the whole block is added at once.
    VtxCnt = base + TubeVtx(n, caps);
}

void BuildBall(const Vec3F& centre, float r, std::uint32_t color, double scale) {
    const int n = FacetCnt;
    if (n < 2 || !MakeRoom(BallVtx(n), BallIdx(n))) return;
    const float s = static_cast<float>(scale);
    const Vec3F C = Vec3Scale(centre, s);
    const Vec3F pole{0, 0, r * s};
    const int rings = n / 2 + 1;
    const long first = VtxCnt;
    auto put = [&](int d, int i) {
        // Tilts the pole by ring d, then turns it about z to longitude i. With 8 facets the rings
        // lie 45 degrees apart and ring 5 is the south pole.
        const Mat4 rot = MatMultiply(MatRotationY(kTwoPi * (d - 1) / n), MatRotationZ(kTwoPi * (i - 1) / n));
        const Vec3F q = TransformCoord(pole, rot);
        PutVertex(VtxCnt++, Vec3Add(C, q), Vec3Normalize(q), color);
    };
    put(1, 1);
    for (int d = 2; d < rings; ++d)
        for (int i = 1; i <= n; ++i) put(d, i);
    put(rings, 1);
    if (rings < 3) return;  // two facets: only the poles, no faces
    const long north = first, south = VtxCnt - 1;
    // Vertex i (1..n, wrapping) of ring d (2..rings - 1).
    auto R = [&](int d, int i) { return first + 1 + static_cast<long>(d - 2) * n + (i - 1) % n; };
    for (int i = 1; i <= n; ++i) PutTriangle(north, R(2, i), R(2, i + 1));
    // Joins neighbouring rings with two triangles per facet; the fans at the two poles are made
    // separately before and after.
    for (int d = 2; d < n / 2; ++d)
        for (int i = 1; i <= n; ++i) {
            PutTriangle(R(d + 1, i), R(d, i + 1), R(d, i));
            PutTriangle(R(d, i + 1), R(d + 1, i), R(d + 1, i + 1));
        }
    for (int i = 1; i <= n; ++i) PutTriangle(south, R(n / 2, i + 1), R(n / 2, i));
}

void TubeDir(const Vec3F& centre, const Vec3F& direction, float size, int caps, std::uint32_t color,
             double scale) {
    const Vec3F half = Vec3Scale(Vec3Normalize(direction), size / 2);
    BuildTube(Vec3Sub(centre, half), Vec3Add(centre, half), size, size, caps, caps, color, color, scale);
}
