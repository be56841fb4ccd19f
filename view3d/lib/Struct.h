// The structure part of the scene: wires or segments as tubes, radials,
// patches, the colour views with their legend, the source, line and load
// markers, and the current lines and spokes of the "Currents" view.
#pragma once
#include <string>

#include "view3d/lib/Ends.h"

// The legend's title, written by the colour builders ("uA", "mA", "Amp",
// "degr.", ...).
extern std::string UnitText;

void BuildStruct(double scale, double height, const EndClassTab& ends);
void BuildCurrents(double scale, double height);
