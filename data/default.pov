// Scene template of the POV-Ray export: every exported scene begins with
// these lines, then adds the ground plane, the camera, the light and the
// structure or the pattern. Scene units: the geometry window's axis length
// is 100 units. Render from the pov folder, for example
//   povray +I"model.pov" +Omodel.png +W800 +H600 +A
#version 3.7;

global_settings { assumed_gamma 1.0 }

#include "colors.inc"
#include "finish.inc"

// Camera: distance from the view centre and view angle (degrees): the
// picture spans about 210 units across, a little more than the geometry
// window (the pattern's radius is 84 units at its default size).
#declare cdist = 400;
#declare cang = 30;
// Aim point above the view centre when there is a ground.
#declare height = 10;

// Light: distance from the view centre, offsets from the camera's
// direction (radians) and colour.
#declare ldist = 1500;
#declare dTHE = radians(20);
#declare dPHI = radians(30);
#declare lcolor = White;

background { color rgb <0.55, 0.70, 0.95> }

// Grounds: perfect (a mirror-like metal plate) and real (soil).
#declare PerfGnd = texture {
  pigment { color rgb <0.62, 0.62, 0.64> }
  finish { ambient 0.2 diffuse 0.6 reflection 0.25 }
}
#declare FiniGnd = texture {
  pigment { checker color rgb <0.48, 0.44, 0.38> color rgb <0.42, 0.38, 0.33> scale 50 }
  finish { ambient 0.25 diffuse 0.7 }
}

// The wires and the pattern surface, in colours distinct from each other,
// the sky and the grounds.
#declare Geometry = texture {
  pigment { color rgb <0.85, 0.08, 0.08> }
  finish { Shiny ambient 0.3 diffuse 0.7 }
}
#declare Pattern = texture {
  pigment { color rgb <0.10, 0.75, 0.20> }
  finish { ambient 0.3 diffuse 0.7 }
}

