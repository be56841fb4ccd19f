// What the Smith chart draws over its background on every pass: the
// impedance locus with its series, the selected point with its radius,
// reflection circle and wavelength ring, the SWR circle, the line move, and
// the readout texts. Pure: the window paints the items and shows the texts.
#pragma once
#include <string>
#include <vector>

#include "shell/lib/ChartMath.h"

// One point of the chart: a FreqTab row of the selected source.
struct SmithPoint {
    double freq = 0;  // MHz; 0 for a point added by hand
    double r = 0;     // ohm
    double x = 0;     // ohm
    double eff = 0;   // efficiency of a sweep row, or the negative series id of an added row
};

struct SmithPass {
    std::vector<SmithPoint> points;  // rows 0..SmithCnt
    int nrSteps = 0;                 // rows 1..nrSteps are the sweep
    int cur = 0;                     // selected row, 0 none
    double freq0 = 0;                // MHz: the model's frequency, shown without a selected row
    double swr = 0;                  // SWR of the reference circle, 0 none
    int moveSteps = 0;               // line moved toward the generator, 0.005 wavelength a step (0..99)
    int z0 = 50;                     // reference impedance, ohm
    int polar = 0;                   // readouts as magnitude and angle (non-zero) or R + jX (0)
};

// The readout labels: frequency, impedance (given and parallel form),
// reflection coefficient, and the impedance after the line move (shown
// only when moveSteps > 0).
struct SmithReadout {
    std::string fr, z1a, z1b, r, z2;
    bool showZ2 = false;
};

// Colours of the overlay.
constexpr long kSmithRed = 255, kSmithGreen = 65280, kSmithMagenta = 16711935, kSmithCyan = 16776960;

// Whether the locus joins row i to row i - 1: never to row 0, never from
// the sweep to the first added row (whatever the last step's efficiency),
// and never across a change of series among the added rows.
bool JoinsPrevious(const std::vector<SmithPoint>& points, int i, int nrSteps);

std::vector<ChartItem> SmithOverlayItems(const SmithPass& pass, SmithReadout& readout);

// The impedance (ohm) seen after the line move of k steps (0.005
// wavelength each) toward the generator from the impedance r + jx: the
// reflection coefficient turns clockwise by 3.6 k degrees.
void LineMove(double r, double x, int k, int z0, double& rMoved, double& xMoved);

// The impedance (ohm) under the chart point (gx, gy), a reflection
// coefficient; false at the open-circuit point (1, 0).
bool MouseImpedance(double gx, double gy, int z0, double& r, double& x);
// The impedance readouts for the impedance under the mouse: z1a "Mouse "
// and its form (PolarNotation), z1b its parallel form in brackets. As in
// the selected point's readouts, a part a millionth of a millionth of the
// reference impedance z0 reads 0.
void MouseReadout(double r, double x, int z0, int polar, SmithReadout& readout);
