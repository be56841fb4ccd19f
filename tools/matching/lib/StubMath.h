// The arithmetic of the stub and line-section calculator: where along the
// line from the antenna a parallel or series stub, or a matching section,
// turns the antenna impedance into the feed impedance, and how long the
// lines are. All lines are lossless. No widgets.
#pragma once
#include <string>

// Match kinds, the list index of the calculator's kind list.
enum StubKind { kSection = 0, kParallelStub = 1, kSeriesStub = 2 };

struct StubIn {
    int kind = kParallelStub;
    double zsrc = 50;            // the impedance to match to (rig or feed line), ohm
    double ra = 50, xa = 0;      // antenna impedance, ohm
    double z1 = 50, vf1 = 0.66;  // line 1: antenna to stub, or the feed line of a section
    double z2 = 75, vf2 = 0.66;  // line 2: the stub, or the matching section
    double freq = 14;            // MHz
};

// Electrical lengths in degrees (0..180) of solutions A and B: L1 of line 1,
// the open and the short stub, or the section length in l2Open. none: no
// real solution (also where a denominator is exactly 0).
struct StubAngles {
    bool none = true;
    double l1[2]{};
    double l2Open[2]{}, l2Short[2]{};
};

// Input impedance ri + j xi of a lossless line of z0 ohm and electrical
// length theta (radians) ending in rLoad + j xLoad; a load resistance of
// exactly 0 counts as 1e-8.
void GetZin(double rLoad, double xLoad, double z0, double theta, double& ri, double& xi);

// Lengths in degrees of a short and an open stub of zStub ohm that present
// the reactance x.
void StubLen(double x, double zStub, double& shortDeg, double& openDeg);

// The parallel and series stub solutions (inputs floored as the window
// does: resistances and impedances at 1 ohm, absolute values).
StubAngles getstub(const StubIn& in);
// The section solutions; the feed impedance takes no part.
StubAngles GetSect(const StubIn& in);

// The six result boxes as the window shows them: L1 of A and B ("None" when
// there is no solution), the open stub or section length of A and B, the
// short stub of A and B (empty for a section); lengths in the user's length
// unit, 7 characters for stubs and 5 for sections.
struct StubTexts {
    std::string l1a, l1b, l2ao, l2bo, l2as, l2bs;
};
StubTexts StubResults(const StubIn& in);

// Metres of deg electrical degrees on a line of velocity factor vf at freq
// MHz (at least 0.1 MHz, absolute value).
double LineMetres(double deg, double vf, double freq);
