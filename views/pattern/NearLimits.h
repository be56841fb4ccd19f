// What the pattern window's near-field view shares with the geometry
// window: the compression and the cap of the near-field colour scale, and
// the exposure limits of the loaded near field. Pure arithmetic.
#pragma once

// Compression factor of the near-field colour scale (0.5 linear); the
// near-field view lowers it to 0.1 at the least.
extern double NfLogK;
// Cap of the shown near-field strength ("Maximize field-strength to: ");
// 1e6 means no cap.
extern double NfMaxCap;

// The maximum permissible exposure at the frequency Freq (MHz), occupational
// and general public, as field strengths of the loaded kind: V/m for an
// electric near field (PatKind -1), A/m otherwise. Only while a near field
// is loaded (PatKind < 0); otherwise both stay as they are.
void MpeLimits(double& occupational, double& general);
