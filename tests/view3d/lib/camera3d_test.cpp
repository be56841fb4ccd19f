#include "view3d/lib/Camera3D.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shell/lib/Units.h"

namespace {

// A model point as the scene stores it: z reversed.
Vec3F Scene(double x, double y, double z) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(-z)};
}

Vec3F ToView(const Mat4& world, double dist, const Vec3F& scenePt) {
    return TransformCoord(scenePt, MatMultiply(world, ViewMatrix(static_cast<float>(dist))));
}

struct Angles {
    double theta, phi;
};

class CameraTable : public testing::TestWithParam<Angles> {};

TEST_P(CameraTable, CentreFacesTheCameraDirectionWithZUp) {
    const auto [theta, phi] = GetParam();
    const double t = theta * DegToRad, p = phi * DegToRad;
    const Mat4 world = WorldMatrix(MatIdentity(), theta, phi);
    const double dist = 5;

    const Vec3F centre = ToView(world, dist, Scene(0, 0, 0));
    EXPECT_NEAR(centre.x, 0, 1e-5);
    EXPECT_NEAR(centre.y, 0, 1e-5);
    EXPECT_NEAR(centre.z, dist, 1e-5);

    // The unit point towards (theta, phi) is the nearest of all unit points:
    // it lies on the line of sight, one unit closer than the centre.
    const Vec3F dir = Scene(std::sin(t) * std::cos(p), std::sin(t) * std::sin(p), std::cos(t));
    const Vec3F toward = ToView(world, dist, dir);
    EXPECT_NEAR(toward.x, 0, 1e-5);
    EXPECT_NEAR(toward.y, 0, 1e-5);
    EXPECT_NEAR(toward.z, dist - 1, 1e-5);

    // The model's +z points up on the screen (not to a side).
    const Vec3F up = ToView(world, dist, Scene(0, 0, 1));
    EXPECT_NEAR(up.x, 0, 1e-5);
    EXPECT_NEAR(up.y, std::sin(t), 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Directions, CameraTable,
                         testing::Values(Angles{80, 280}, Angles{90, 0}, Angles{90, 90}, Angles{45, 135},
                                         Angles{30, -60}, Angles{170, 10}, Angles{120, 400}));

TEST(Camera, PanMovesTheCentreRightAndUpOnTheScreen) {
    for (const Angles a : {Angles{80, 280}, Angles{30, 45}, Angles{135, 200}}) {
        const Vec3F t = PanTranslation(a.theta, a.phi, 0.2, -0.3, {0, 0, 0});
        const Mat4 world = WorldMatrix(MatTranslation(t.x, t.y, t.z), a.theta, a.phi);
        const Vec3F centre = ToView(world, 5, Scene(0, 0, 0));
        EXPECT_NEAR(centre.x, 0.2, 1e-5) << a.theta << " " << a.phi;
        EXPECT_NEAR(centre.y, -0.3, 1e-5) << a.theta << " " << a.phi;
    }
}

TEST(Camera, PendingCentreComesToThePictureCentre) {
    // A centre given in model axes (z not reversed) lands at the picture's
    // centre whatever the camera direction.
    const Vec3F c{0.4f, -0.2f, 0.7f};
    const Vec3F t = PanTranslation(60, 30, 0, 0, c);
    const Mat4 world = WorldMatrix(MatTranslation(t.x, t.y, t.z), 60, 30);
    const Vec3F p = ToView(world, 5, Scene(c.x, c.y, c.z));
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, 0, 1e-5);
}

}  // namespace
