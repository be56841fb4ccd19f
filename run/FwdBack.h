// Forward, back and rear gain of a freshly read pattern table: the means of
// the chosen FarPat column over sectors around the forward and backward
// directions, and its largest value over the half-space opposite the
// forward direction. The output reader turns them into the forward gain,
// F/B and F/R of the frequency step.
#pragma once

// Evaluates FarPat points first + 1 .. last (the table just read) and
// writes FwdGain, BackGain and RearGain (run/Results.h). Inputs: FwdThe,
// FwdPhi, BackThe, BackPhi, SecThe, SecPhi, SecN, the ground (GndType), the
// pattern kind (PatKind 1 surface wave) and, while the optimizer runs
// (OptNVar non-zero), its gain column OptGainCol.
void FwdBack(int first, int last);

// Whether the angle difference diff (degrees) is a whole multiple of the
// pattern resolution res (above 0), within a tolerance far below any
// printed angle: 0.3 is a multiple of 0.1 although 0.3 / 0.1 is not a
// whole number in floating point.
bool ResMultiple(double diff, double res);
