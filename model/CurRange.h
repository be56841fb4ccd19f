// Ranges of the segment currents of the first frequency step, which the
// deck loader resets and the output reader fills while it reads the
// currents (WireTab.CurMag, CurPha). CurMax below 0 means that no currents
// are loaded.
#pragma once

extern double CurMin, CurMax;  // amperes, as listed (before the power scale)
extern double PhaMin, PhaMax;  // degrees

// The values after a deck read: 1000, -1000, 1000, -1000.
void ResetCurRange();
