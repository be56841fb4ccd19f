// The viewer's camera arithmetic, without any graphics device: 4 x 4
// matrices in the row-vector convention (a point is transformed as p * M,
// so in a product A * B the transform A acts first), the left-handed
// look-at and rotations of the device library this design was built for,
// and the view and world transforms of the 3D viewer's frame.
//
// The scene stores model points (x, y, z) as (x, y, -z) times the scene
// scale. With the view of ViewMatrix and the world of WorldMatrix the
// camera looks from the direction (theta, phi) of the model (polar angle
// from +z, azimuth from +x towards +y) at the centre, and the model's +z
// points up on the screen.
#pragma once
#include <array>

struct Vec3f {
    double x = 0, y = 0, z = 0;
};

struct Mat4 {
    std::array<std::array<double, 4>, 4> m{};  // m[row][column]
};

Mat4 MatIdentity();
Mat4 MatTranslation(double x, double y, double z);
// Rotations by an angle in radians, left-handed (clockwise looking along
// the axis towards the origin).
Mat4 MatRotationX(double angle);
Mat4 MatRotationZ(double angle);
// a * b: a applied first.
Mat4 MatMul(const Mat4& a, const Mat4& b);
// Left-handed look-at: view space has +z from the eye to the target, +y up.
Mat4 MatLookAtLH(const Vec3f& eye, const Vec3f& target, const Vec3f& up);
// p * m with w = 1, the result divided by its w.
Vec3f MatApply(const Mat4& m, const Vec3f& p);

// The view transform: the eye at distance dist on the scene's -y axis,
// looking at the origin, with the scene's -z (the model's +z) up.
Mat4 ViewMatrix(double dist);
// The world transform: the accumulated translation worldMat, then the
// rotation that brings the direction (theta, phi) (degrees) towards the eye.
Mat4 WorldMatrix(const Mat4& worldMat, double theta, double phi);
// The translation that moves a pending centre (x0, y0, z0) (scene units, z
// as the model has it) to the origin and pans the picture by panH to the
// right and panV upwards (scene units), for the camera at (theta, phi).
Vec3f PanTranslation(double theta, double phi, double panH, double panV, const Vec3f& centre);
