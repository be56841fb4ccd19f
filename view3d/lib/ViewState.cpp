/*
 * Defines the shared view state; without a positive span the scale is 1.
 */
#include "view3d/lib/ViewState.h"

ViewRecord ViewRec;
std::array<int, 2> DragRot{};
std::array<float, 2> DragPan{};
float DragZoom = 0;

double SceneScale() { return ViewRec.ViewSpan > 0 ? 2 / ViewRec.ViewSpan : 1; }
