#include "view3d/lib/Camera3D.h"

#include <cmath>

#include "shell/lib/Units.h"

namespace {

Vec3f Sub(const Vec3f& a, const Vec3f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Vec3f Cross(const Vec3f& a, const Vec3f& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Dot(const Vec3f& a, const Vec3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3f Unit(const Vec3f& a) {
    const double len = std::sqrt(Dot(a, a));
    return len > 0 ? Vec3f{a.x / len, a.y / len, a.z / len} : a;
}

}  // namespace

Mat4 MatIdentity() {
    Mat4 r;
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
    return r;
}

Mat4 MatTranslation(double x, double y, double z) {
    Mat4 r = MatIdentity();
    r.m[3] = {x, y, z, 1};
    return r;
}

Mat4 MatRotationX(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    Mat4 r = MatIdentity();
    r.m[1] = {0, c, s, 0};
    r.m[2] = {0, -s, c, 0};
    return r;
}

Mat4 MatRotationZ(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    Mat4 r = MatIdentity();
    r.m[0] = {c, s, 0, 0};
    r.m[1] = {-s, c, 0, 0};
    return r;
}

Mat4 MatMul(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

Mat4 MatLookAtLH(const Vec3f& eye, const Vec3f& target, const Vec3f& up) {
    const Vec3f zAxis = Unit(Sub(target, eye));
    const Vec3f xAxis = Unit(Cross(up, zAxis));
    const Vec3f yAxis = Cross(zAxis, xAxis);
    Mat4 r;
    r.m[0] = {xAxis.x, yAxis.x, zAxis.x, 0};
    r.m[1] = {xAxis.y, yAxis.y, zAxis.y, 0};
    r.m[2] = {xAxis.z, yAxis.z, zAxis.z, 0};
    r.m[3] = {-Dot(xAxis, eye), -Dot(yAxis, eye), -Dot(zAxis, eye), 1};
    return r;
}

Vec3f MatApply(const Mat4& m, const Vec3f& p) {
    const double v[4] = {p.x, p.y, p.z, 1};
    double out[4] = {0, 0, 0, 0};
    for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 4; ++k) out[j] += v[k] * m.m[k][j];
    const double w = out[3] != 0 ? out[3] : 1;
    return {out[0] / w, out[1] / w, out[2] / w};
}

Mat4 ViewMatrix(double dist) { return MatLookAtLH({0, -dist, 0}, {0, 0, 0}, {0, 0, -1}); }

Mat4 WorldMatrix(const Mat4& worldMat, double theta, double phi) {
    return MatMul(MatMul(worldMat, MatRotationZ((270 - phi) * DegToRad)),
                  MatRotationX((theta - 90) * DegToRad));
}

Vec3f PanTranslation(double theta, double phi, double panH, double panV, const Vec3f& centre) {
    const double st = std::sin(theta * DegToRad), ct = std::cos(theta * DegToRad);
    const double sp = std::sin(phi * DegToRad), cp = std::cos(phi * DegToRad);
    return {-centre.x - panH * sp - panV * cp * ct, -centre.y + panH * cp - panV * sp * ct,
            centre.z - panV * st};
}
