// The field overlays of the geometry window: the far-field pattern as a
// wire mesh around the model's origin, with the pattern window's slice
// marked on it, and the near-field grid points as coloured dots. Both are
// drawn in the window's user coordinates with the window's projection,
// straight into the drawing list (no coordinate limiting).
#pragma once
#include <optional>
#include <string>

#include "views/geometry/GeoDraw.h"

// The slice last marked on the mesh (theta and phi index, signed as in
// CurSlice); 999 none. A full mesh draw clears them.
extern int PrevSliceThe;
extern int PrevSlicePhi;

// What the far-field mesh is drawn with.
struct FarMeshArgs {
    double Low = 0, High = 0;  // the value scale
    double Radius = 0;         // user units of a value at the top of the scale
    int ViewThe = 0, ViewPhi = 0;
    double OffX = 0, OffY = 0, OffZ = 0;  // the rotation offsets in user units
    int GridMode = 1;                     // 1 rings, 2 meridians, 3 both
    double Scale = 1;                     // user units per metre
    bool FullDraw = true;                 // false: only the slice marking is drawn again
    int FarColour = 0;                    // checked Frgb item (1 gain .. 4 sense), 0 none
    long Background = 0xFFFFFF;           // wipes an old radius line
};

// The mesh: rings of constant theta (family 1) and meridians of constant
// phi (family 2), every lineStep-th line; a step beyond the grid is lowered
// to the grid's size (and kept). A sphere covered twice draws only the
// first half of its phi values. Then the CurSlice marking: the slice's ring
// and meridian over the previous one's grey, with one radius line to the
// chosen direction.
void GeoFarPat(GeoList& list, const FarMeshArgs& args, int& lineStep);

// The grid indices of the forward direction (FwdThe, FwdPhi) into the theta
// and phi index; nothing changes without angular resolution (AngRes 0).
void PatIdx(int& theta, int& phi);

struct NearDotArgs {
    int ViewThe = 0, ViewPhi = 0;
    double OffX = 0, OffY = 0, OffZ = 0;  // the rotation offsets, metres
    int GridMode = 0;                     // 0 every point, 1 an X, 2 a Y, 3 a Z plane
    int Plane = 1;                        // the plane's index along its axis
    double Scale = 1;                     // user units per metre
    double DotFactor = 0.33333;           // dot radius per smallest grid spacing
    bool Mpe = false;                     // exposure colours instead of the scale
};

// The near-field points as filled dots coloured by component CurPat (or by
// the exposure limits). Returns the caption for txtCur: empty with every
// point, "Z = " and the plane's position for a plane; nothing when no point
// was drawn (the caption stays as it was).
std::optional<std::string> GeoNearPnt(GeoList& list, const NearDotArgs& args);
