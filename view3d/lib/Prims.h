// The solids of the scene: tubes (prisms of FacetCnt sides between two
// points, with a radius and colour per end and optional flat caps) and
// balls (latitude-longitude spheres), and the converters between model
// points, scene vectors and device colours. The primitives write straight
// into the pending arrays (Scene.h) and close the batch themselves when a
// solid would not fit.
#pragma once
#include <cstdint>

#include "shell/lib/Vector.h"
#include "view3d/lib/Mat4.h"
#include "view3d/lib/Scene.h"

// Sides of tubes and longitudes of balls: 8 normally, 2 at quality 0 (flat
// strips), 4 for load boxes.
extern int FacetCnt;

// Model point (x, y, z) to scene vector (x, y, -z).
Vec3F D3DVec(double x, double y, double z);
Vec3F D3DVec2(const VecXYZ& v);
Vec3F D3DVecF(float x, float y, float z);
Vec3F MakVecF(float x, float y, float z);
ColorF ColVal(float r, float g, float b);
// ARGB device colour of components 0..1 (each rounded, clamped).
std::uint32_t ColRGBA(const ColorF& c);
// ARGB device colour of integer components 0..255.
std::uint32_t ColRGBAInt(int r, int g, int b, int a);

// A unit vector perpendicular to v, for every non-zero v; the zero vector
// for the zero vector.
Vec3F PerpVec(const Vec3F& v);
// The unit normal of the triangle of three records, written into all three.
void FaceNormal(SceneVertex& v1, SceneVertex& v2, SceneVertex& v3);

// start and end are scene vectors in metres, r1 and r2 radii in metres;
// everything is multiplied by scale (scene units per metre).
void BuildTube(const Vec3F& start, const Vec3F& end, float r1, float r2, int cap1, int cap2,
               std::uint32_t color1, std::uint32_t color2, double scale);
void BuildBall(const Vec3F& centre, float r, std::uint32_t color, double scale);
// A tube of length size and radius size centred on centre along direction.
void TubeDir(const Vec3F& centre, const Vec3F& direction, float size, int caps, std::uint32_t color,
             double scale);

// Room a solid takes with n facets.
long TubeVtx(int n, int caps);
long TubeIdx(int n, int caps);
long BallVtx(int n);
long BallIdx(int n);
