// Complex numbers as pairs of Doubles (real, imaginary): conversion to and
// from the polar form (angle in degrees), product and quotient, the standing
// wave ratio, the series-to-parallel form and the text of an impedance.
// None of them divides by zero or yields NaN for finite input.
#pragma once
#include <string>

// Magnitude and angle in -180..180; a negative real number and zero itself
// have the angle 180.
void ToPolar(double re, double im, double& mag, double& ang);
void ToRect(double mag, double ang, double& re, double& im);
// ToRect of a typed magnitude and angle, each part rounded to 15 significant
// digits of the magnitude: the parts as a deck writes them hold what was
// typed, and a quarter turn gives 0, not 6E-17.
void ToRectTyped(double mag, double ang, double& re, double& im);

// Product and quotient (1 over 2) through the polar form; dividing by zero
// gives 0 + j0.
void CMul(double re1, double im1, double re2, double im2, double& re, double& im);
void CDiv(double re1, double im1, double re2, double im2, double& re, double& im);

// Standing-wave ratio of R + jX against z0 ohms: 999 at total reflection
// (an infinite part too), negative when |reflection| exceeds 1 (a negative
// resistance).
double CalcSwr(int z0, double r, double x);

// What SerPar gives for a part of the admittance that vanishes.
constexpr double kNoPart = 1e99;

// Series R + jX to the parallel Rp // jXp; a vanishing part gives kNoPart,
// and so do both parts of an infinite impedance; a NaN part gives NaN for
// both. A large finite impedance keeps its size (1e300 + j 0 gives Rp
// 1e300, not an overflow).
void SerPar(double r, double x, double& rp, double& xp);

// An impedance (or any complex value) as text, each number by the one rule
// of numbers shown (FmtNumNear from width on: within a twentieth of
// itself, "14223 // - j 499", not "1.e4 // - j 499"): form 0 series
// ("50 - j 25 ohm"), form 1 parallel ("62.5 // - j 125 ohm"), any other form
// polar ("55.9 ohm @ -27 °", the angle from width 4). The unit may be empty.
// An infinite part, or the parallel form's vanishing admittance (kNoPart),
// reads "inf" ("50 // j inf ohm"; a finite 1e300 reads "1e300"), a NaN part
// kUndefinedText; a short reads "0 // j 0" in the parallel form and has no
// angle in the polar form ("0 ohm"). A part below a millionth of a
// millionth of the other is rounding from the polar form and shows as 0.
std::string CplxStr(double re, double im, const std::string& unit, int width, int form);
// A current in amperes as CplxStr writes it in width 4, in the unit of its
// magnitude (nA, uA, mA or A; A for none), so that its larger part reads
// at least 0.7 ("-7.6 - j 3.4 mA", not "-0 + j 3e-3 A"). The unit is padded
// with blanks to unitWidth characters.
std::string CurrentStr(double re, double im, int form, int unitWidth = 0);
