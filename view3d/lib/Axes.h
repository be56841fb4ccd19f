// Axes with arrowheads and letters, the textured ground quad and the
// colour legend drawn at the left edge of the picture.
#pragma once
#include <array>
#include <string>

#include "view3d/lib/Scene.h"

extern std::array<LegendVertex, 256> LegVtx;  // 34 used: pairs at x 5 and 13
extern std::array<double, 128> LegVal;        // 17 used: the value of each colour stop
extern int LegShown;                          // -1 when a legend was built for the scene

void BuildAxis(float length, float radius);
void BuildGround(float halfSize);
// Legend for values low..high shown divided by unit on the scale of
// compression k; nothing when high is not above low.
void BuildLegend(double low, double high, double unit, double k);
// The text beside colour stop 0..16 of the legend: its value in the number
// form of every readout, so that it reads within a twentieth of itself.
std::string LegendText(int stop);
