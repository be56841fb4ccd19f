/*
 * Computes the viewer's view and world matrices and the translation of a pan.
 */
#include "view3d/lib/Camera3D.h"

#include <cmath>

#include "shell/lib/Units.h"

Mat4 ViewMatrix(float dist) { return MatLookAtLH({0, -dist, 0}, {0, 0, 0}, {0, 0, -1}); }

// The turn about z brings azimuth phi to 270 degrees, the eye's side; the turn about x then levels
// it. At theta 90, phi 270 both angles are 0.
Mat4 WorldMatrix(const Mat4& worldMat, double theta, double phi) {
    const Mat4 turn = MatMultiply(MatRotationZ(static_cast<float>((270 - phi) * DegToRad)),
                                  MatRotationX(static_cast<float>((theta - 90) * DegToRad)));
    return MatMultiply(worldMat, turn);
}

// At theta 90, phi 0, panH 1 gives (0, 1, 0) and panV 1 gives (0, 0, -1), which is up in the
// scene.
Vec3F PanTranslation(double theta, double phi, double panH, double panV, const Vec3F& centre) {
    const double st = std::sin(theta * DegToRad), ct = std::cos(theta * DegToRad);
    const double sp = std::sin(phi * DegToRad), cp = std::cos(phi * DegToRad);
    return {static_cast<float>(-centre.x - panH * sp - panV * cp * ct),
            static_cast<float>(-centre.y + panH * cp - panV * sp * ct),
            static_cast<float>(centre.z - panV * st)};
}
