// The viewer's camera: the view and world transforms of a frame and the
// translation of a pan, on the scene's matrices (view3d/lib/Mat4.h).
//
// The scene stores model points (x, y, z) as (x, y, -z) times the scene
// scale. With the view of ViewMatrix and the world of WorldMatrix the
// camera looks from the direction (theta, phi) of the model (polar angle
// from +z, azimuth from +x towards +y) at the centre, and the model's +z
// points up on the screen.
#pragma once
#include "view3d/lib/Mat4.h"

// The eye at distance dist on the scene's -y axis, looking at the origin,
// with the scene's -z (the model's +z) up.
Mat4 ViewMatrix(float dist);
// The accumulated translation worldMat, then the rotation that turns the
// direction (theta, phi) (degrees) towards the eye.
Mat4 WorldMatrix(const Mat4& worldMat, double theta, double phi);
// The translation that moves a pending centre (scene units, in model axes:
// z not reversed) to the origin and pans the picture by panH to the right
// and panV upwards (scene units), for the camera at (theta, phi).
Vec3F PanTranslation(double theta, double phi, double panH, double panV, const Vec3F& centre);
