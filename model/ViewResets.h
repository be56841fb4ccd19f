// Requests to the windows to start their views afresh at their next entry.
// The deck loader and the output reader set them to -1 on every load; each
// window clears its own flag when it next runs.
#pragma once

extern int GeoViewReset;  // geometry window
extern int PatViewReset;  // pattern window (the output reader sets it only when no pattern is being compared)
extern int ImpViewReset;  // line chart
extern int CadViewReset;  // geometry editor
extern int View3DReset;   // 3D viewer

// Sets all five (a fresh model).
void RequestViewResets();
