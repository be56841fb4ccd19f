// The view state the viewer's loop, its window and its builders share: the
// persistent view record, the scene scale derived from it, and the pending
// mouse drags the window's handlers leave for the loop. (View3DReset lives
// with the deck loader's requests in model/DeckView.h, IdentNr with the
// wire information window; the builders see IdentNr through Ctl3D.)
#pragma once
#include <array>

#include "view3d/lib/Mat4.h"

struct ViewRecord {
    int RadSmall = 0;      // -1: the thinnest wire was below the visible minimum (structure builder)
    Mat4 WorldMat{};       // accumulated translation of the scene (centring and pan)
    float ViewTheta = 0;   // degrees, polar angle of the camera seen from the model
    float ViewPhi = 0;     // degrees, azimuth of the camera
    float ViewDist = 0;    // scene units, camera distance from the origin (>= 0.1)
    double ViewSpan = 0;   // metres drawn as 2 scene units (0.002..2000)
    double PatSize = 0;    // scene units: radius of the largest far-field value
    double CurHeight = 0;  // scene units: full-scale distance of the current display
};
extern ViewRecord ViewRec;

// Scene units per metre: 2 / ViewSpan.
double SceneScale();

// Pending drags over the picture, replaced by each mouse move and consumed
// by the loop's next frame: rotation steps (degrees: elevation, azimuth),
// pan (scene units: horizontal, vertical) and zoom (change of ViewDist).
extern std::array<int, 2> DragRot;
extern std::array<float, 2> DragPan;
extern float DragZoom;
