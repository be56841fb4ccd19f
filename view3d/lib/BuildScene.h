// The whole 3D scene, rebuilt from scratch: the batches emptied, the
// background and materials 1..7 taken from the colour settings, then the
// builders in a fixed order (ground, axes, structure, currents, slice,
// pattern body), each only when the controls record Ctl3D asks for it.
#pragma once
#include "view3d/lib/Ends.h"

// sceneScale: scene units per metre; patSize: scene units of the largest
// far-field value (and the near-field lift); curHeight: scene units of the
// full current display; ends: the wire-end table. Always true.
bool BuildScene(double sceneScale, double patSize, double curHeight, const EndClassTab& ends);

// Scene builds since the start (the viewer's tests and benchmark count the
// rebuilds by it).
extern long SceneBuilds;
