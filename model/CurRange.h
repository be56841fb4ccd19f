// Ranges of the segment currents of the first frequency step
// (WireTab.CurMag, CurPha): the deck loader resets them to 1000, -1000,
// 1000, -1000 and the output reader fills them while it reads the
// currents; CurMax below 0 means that no currents are loaded. Defined with
// the deck loader (model/ReadInp.cpp).
#pragma once

extern double CurMin, CurMax;  // amperes, as listed (before the power scale)
extern double PhaMin, PhaMax;  // degrees
