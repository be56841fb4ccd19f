// The field builders of the 3D scene: the far-field pattern as a closed
// surface around the origin (BuildFarPat), the pattern window's slice as a
// flat fan (BuildSlice) and one plane of a near-field grid as a coloured or
// lifted surface over a translucent reference plane (BuildNear). They
// append to the pending arrays of the scene (view3d/lib/Scene.h) in
// material 7 (8 for the reference plane) and build the colour legend.
// Every point is read through its grid index and checked against the
// loaded points, so grid counts that do not match the tables draw less,
// never outside them.
#pragma once
#include <string>

#include "view3d/lib/Mat4.h"

// The value range of the far-field scale for column col (CurPat): the
// largest value vmax and the value drawn at the origin vmin.
struct FarRange {
    double vmin = 0, vmax = 0;
};
FarRange FarValueRange(int col);

// The theta columns of the mesh: all of them, or the first half (count + 1)
// / 2, halves to even, when the main window's ranges cover every direction
// twice (phi over more than 180 degrees and theta either over more than 180
// or from one side of 0 to the other).
int FarColumns(int thetaCount);

// The slice's grid indices: the phi index of a vertical cut and the theta
// index of a horizontal one (CurSlice's absolute values; 999 for none
// chooses the first phi and the middle theta).
int SlicePhiIndex();
int SliceThetaIndex();

// A far-field point in model axes (before z is reversed) at radius r
// (scene units); surface-wave points (PatKind 1) stand at their height.
Vec3F FarPoint(int point, double r, double scale);

// The looks come from the controls record Ctl3D: CmbPat (1 "Pattern",
// 2 "Multi-color", 3 "Transparent"; far field 4 "2D-slice", 5 "2D
// Mult-col"; near field 4 "Flat-view"), CmbFil for the far-field colours,
// CmbPlane and ScrPos for the near-field plane, NfMax and NfScaleK.
// scale is SceneScale, radius (height) the viewer's PatSize.
void BuildFarPat(double scale, double radius);
void BuildSlice(double scale, double radius);
// Also sets ScrPos's maximum to the grid count along the plane's normal
// minus 1 and TxtPos to the plane's coordinate.
void BuildNear(double scale, double height);
