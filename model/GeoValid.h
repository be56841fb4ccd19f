// The geometry validation: the wires of the deck (deck mode, one WireTab
// row per wire) checked for faults the engines do not report themselves:
// wires too close to the ground for its model, wires that cross or come
// within the tolerance without a common junction, wires folded back onto
// each other, junctions too sharp for their segments, intersecting wire
// volumes, and close parallel wires whose segments do not line up.
//
// Findings go into <model folder><model name>.log (deleted again when there
// was nothing to say) and mark WireTab.Flags: bit 2 (4) the errors and the
// Sommerfeld-ground height warning, bit 3 (8) the other warnings and the
// note; the mask 243 keeps the other bits. Progress goes to the status
// window every 500 wire pairs, where its Abort button ends the check early.
#pragma once
#include "shell/lib/Vector.h"

// True when no finding was written; false after a finding, or when the log
// cannot be opened (after the file helper's message).
bool GeoValid();

// The closest approach of the axes of two wire rows: s on wire a and t on
// wire b (0 at end 1, 1 at end 2). False, with s and t untouched, when
// either wire is shorter than the tolerance in every coordinate or the axes
// are parallel (the determinant not above the tolerance).
bool LinLinDist(int a, int b, double& s, double& t);

// Where the projection of point p falls on the axis of the wire row: 0 at
// end 1, 1 at end 2; -999 for a wire whose squared length is below the
// tolerance.
double PntLinPar(const VecXYZ& p, int row);
