// 4 x 4 matrices in the row-vector, left-handed convention of the viewer's
// scene: a point p is transformed as p x M, so M1 x M2 applies M1 first.
// Stored row by row; loaded into OpenGL unchanged, where the column-major
// reading gives exactly the column-vector form of the same transform.
#pragma once
#include <array>

struct Vec3F {
    float x = 0, y = 0, z = 0;
};

using Mat4 = std::array<float, 16>;  // row r, column c at 4 r + c

Mat4 MatIdentity();
// a x b: a's transform first.
Mat4 MatMultiply(const Mat4& a, const Mat4& b);
Mat4 MatTranslation(float x, float y, float z);
// Rotations by angle radians, clockwise looking along the axis toward the
// origin (left-handed).
Mat4 MatRotationX(float angle);
Mat4 MatRotationY(float angle);
Mat4 MatRotationZ(float angle);
Mat4 MatRotationAxis(const Vec3F& axis, float angle);
// The camera at eye looking at target, up giving the screen's up.
Mat4 MatLookAtLH(const Vec3F& eye, const Vec3F& target, const Vec3F& up);
// Perspective with the vertical field of view fovY (radians), aspect =
// width / height, depth 0 at zn and 1 at zf.
Mat4 MatPerspectiveFovLH(float fovY, float aspect, float zn, float zf);
// Maps the depth range 0..1 of the projection to OpenGL's -1..1.
Mat4 MatDepthToGl();

// p x M as a point (w = 1, divided by the resulting w).
Vec3F TransformCoord(const Vec3F& p, const Mat4& m);
// p x M with w = 1, all four results (x, y, z, w).
std::array<float, 4> TransformPoint(const Vec3F& p, const Mat4& m);

Vec3F Vec3Add(const Vec3F& a, const Vec3F& b);
Vec3F Vec3Sub(const Vec3F& a, const Vec3F& b);
Vec3F Vec3Scale(const Vec3F& a, float s);
float Vec3Dot(const Vec3F& a, const Vec3F& b);
Vec3F Vec3Cross(const Vec3F& a, const Vec3F& b);
float Vec3Length(const Vec3F& a);
// The unit vector of a; the zero vector stays zero.
Vec3F Vec3Normalize(const Vec3F& a);
