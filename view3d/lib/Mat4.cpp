/*
 * Builds the viewer's 4 x 4 transforms and applies them to points, working on plain values with no
 * shared state. The vector helpers at the end carry the camera and axis-rotation matrices.
 * MatMultiply chains results with the first transform on the left; MatDepthToGl belongs after the
 * perspective matrix, and TransformCoord makes the divide by w that the perspective matrix
 * prepares.
 */
#include "view3d/lib/Mat4.h"

#include <cmath>

Mat4 MatIdentity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

Mat4 MatMultiply(const Mat4& a, const Mat4& b) {
    Mat4 m{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a[4 * r + k] * b[4 * k + c];
            m[4 * r + c] = s;
        }
    return m;
}

Mat4 MatTranslation(float x, float y, float z) {
    Mat4 m = MatIdentity();
    // The offsets fill the last row because a point is a row vector: its w of 1 picks that row up
    // unchanged.
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

Mat4 MatRotationX(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
}

Mat4 MatRotationY(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
}

Mat4 MatRotationZ(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// The axis is normalised here, so its length has no influence on the rotation.
Mat4 MatRotationAxis(const Vec3F& axis, float angle) {
    const Vec3F v = Vec3Normalize(axis);
    const float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    return {t * v.x * v.x + c,
            t * v.x * v.y + s * v.z,
            t * v.x * v.z - s * v.y,
            0,
            t * v.x * v.y - s * v.z,
            t * v.y * v.y + c,
            t * v.y * v.z + s * v.x,
            0,
            t * v.x * v.z + s * v.y,
            t * v.y * v.z - s * v.x,
            t * v.z * v.z + c,
            0,
            0,
            0,
            0,
            1};
}

Mat4 MatLookAtLH(const Vec3F& eye, const Vec3F& target, const Vec3F& up) {
    // z points forward, x right and y up; y needs no normalising, being the product of two
    // perpendicular unit vectors. The up vector must not be parallel to the viewing direction,
    // else x and y become zero and the picture collapses.
    const Vec3F z = Vec3Normalize(Vec3Sub(target, eye));
    const Vec3F x = Vec3Normalize(Vec3Cross(up, z));
    const Vec3F y = Vec3Cross(z, x);
    return {x.x,
            y.x,
            z.x,
            0,
            x.y,
            y.y,
            z.y,
            0,
            x.z,
            y.z,
            z.z,
            0,
            -Vec3Dot(x, eye),
            -Vec3Dot(y, eye),
            -Vec3Dot(z, eye),
            1};
}

Mat4 MatPerspectiveFovLH(float fovY, float aspect, float zn, float zf) {
    const float h = 1.0f / std::tan(fovY / 2);
    const float w = h / aspect;
    // The result's w is the point's z, which gives the foreshortening. With zn = 1 and zf = 11, q
    // is 1.1: z = 1 gives depth 0 / 1 = 0, z = 11 gives 11 / 11 = 1.
    const float q = zf / (zf - zn);
    return {w, 0, 0, 0, 0, h, 0, 0, 0, 0, q, 1, 0, 0, -zn * q, 0};
}

// Computes z' = 2 z - w and keeps w, so the depth after the divide is 2 d - 1.
Mat4 MatDepthToGl() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1}; }

std::array<float, 4> TransformPoint(const Vec3F& p, const Mat4& m) {
    std::array<float, 4> r{};
    for (int c = 0; c < 4; ++c) r[c] = p.x * m[c] + p.y * m[4 + c] + p.z * m[8 + c] + m[12 + c];
    return r;
}

Vec3F TransformCoord(const Vec3F& p, const Mat4& m) {
    const auto r = TransformPoint(p, m);
    // A w of 0 is replaced by 1, which returns the undivided coordinates instead of infinities.
    const float w = r[3] != 0 ? r[3] : 1.0f;
    return {r[0] / w, r[1] / w, r[2] / w};
}

Vec3F Vec3Add(const Vec3F& a, const Vec3F& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3F Vec3Sub(const Vec3F& a, const Vec3F& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3F Vec3Scale(const Vec3F& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Vec3Dot(const Vec3F& a, const Vec3F& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3F Vec3Cross(const Vec3F& a, const Vec3F& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Vec3Length(const Vec3F& a) { return std::sqrt(Vec3Dot(a, a)); }
Vec3F Vec3Normalize(const Vec3F& a) {
    const float len = Vec3Length(a);
    return len > 0 ? Vec3Scale(a, 1.0f / len) : Vec3F{};
}
