// Conversions at the boundary between the model (metres, degrees in the NEC
// convention, MHz) and what the user chose to see (length and radius units,
// wire gauges, compass and elevation angles); angle normalising, the 1-2-5
// series, pattern and near-field grid indexes and a few scalar helpers.
// Pure functions of their arguments and of the cells below.
#pragma once
#include <array>
#include <string>

// Radius in metres of wire gauge n = 0..20 at index n + 1 (index 0 unused):
// half of 0.005 in x 92 ^ ((36 - n) / 39).
extern const std::array<double, 22> AwgTab;

// The 1-2-5 series 1e-9, 2e-9, 5e-9, 1e-8 .. 1e5 at indexes 1..43 (index 0
// unused), built by repeated multiplication by 10 so that comparisons see
// the same binary values the series steps produce.
extern const std::array<double, 44> StepTab;

// Settings cells read here, defined in Units.cpp with their start values;
// the settings file (keys in the comments) and the menus set them.
extern int LengthUnit;   // ULEN: 0 metres, 1 wavelengths, 2 feet, 3 inches
extern int RadiusUnit;   // URAD: 0 millimetres, 1 inches with wire gauges
extern int AngStyle;     // AZIM: non-zero shows compass azimuth and elevation
extern int CircPol;      // RHCP: non-zero shows circular-polarisation gain
extern int EngineNo;     // ENGINE: |value| 1 Nec2d, 2 Quorvex, 3 Nec4D, 4 Nec32
extern double DegToRad;  // pi / 180

// The unit and angle texts that the windows, logs and messages show beside
// lengths, radii and pattern angles, following ULEN, URAD and AZIM.
std::string LengthUnitText();  // "mtr", "WL", "ft", "in"
std::string RadiusUnitText();  // "mm", "in"
std::string ThetaLabel();      // "Theta", or "Elev." with AZIM
std::string PhiLabel();        // "Phi", or "Azi." with AZIM

// The model cells read here (Freq, GndType, NRadl, PatKind, GridCnt) are
// those of the model tables. The two below belong to the Generate dialog and
// the output reader; defined in Units.cpp until those own them.
extern int SurfWave;   // the dialog's surface-wave option (-1 set): theta is then a height
extern int PatLayout;  // set while the output reader reads a pattern: 1 when phi runs fastest

// Lengths between the user's length unit and metres.
double ToMtr(double x);
double FromMtr(double x);

// A radius as typed ("#12" is wire gauge 12, anything else a number in mm or
// inches) to metres.
double RadIn(const std::string& text);
// A radius in metres to mm or inches; gauge becomes the wire-table index
// (gauge number + 1) of a gauge within 1.5 %, or 0.
double RadOut(double r, int& gauge);

// Phi to compass azimuth and back (its own inverse), in 0..360.
double CvtPhi(double a);
// Theta to elevation and back, in -180..180; unchanged for a surface wave.
double CvtTheta(double a);
// 0..360, with 360 itself kept.
double Norm360(double a);
// -180..180 (both ends kept); the absolute value for a surface wave.
double Norm180(double a);
// The direction opposite (theta, phi) for front-to-back ratios: form non-zero
// turns phi by 180, form 0 mirrors theta.
void BackDir(int form, double theta, double phi, double& backTheta, double& backPhi);

// Base-10 logarithm; -1e99 for 0 (and for a negative x, which has none).
double Log10(double x);
double MinD(double a, double b);
double MaxD(double a, double b);
// Widens lo..hi to v; the first value (taken false) starts the range,
// wherever it lies, and sets taken.
void Widen(double& lo, double& hi, bool& taken, double v);
int MinI(int a, int b);
int MaxI(int a, int b);

// The 1-2-5 value just below / above |x|, with the sign of x (0 for 0).
double StepDown(double x);
double StepUp(double x);
// A view's span (metres) whose half is moved one 1-2-5 step in the user's
// length unit: ToMtr(2 * step(FromMtr(span / 2))). The geometry window's
// axis length and the 3D view's span zoom by it.
double SpanStepUp(double span);
double SpanStepDown(double span);

// Point numbers of a near-field grid (x fastest) and of a far-field pattern
// (layout from PatLayout); held to the 32-bit range.
int NfIndex(int ix, int iy, int iz);
int PatIndex(int i, int j);
// True when the far-field pattern's ranges, as the main window's pattern box
// shows them (DeckView), cover the sphere twice: phi spans more than 180
// degrees, and theta spans more than 180 or runs from one side of the
// zenith to the other. The first half of the phi columns then holds the
// whole surface. Never for surface waves (PatKind 1), whose theta is a height.
bool PatCoveredTwice();

// The RP mode number a generated deck uses for the generator mode.
double GetPatTyp(int mode);

// Unit name of displayed pattern values; scale is what values are divided by.
std::string FldUnit(int far, double v, double& scale);
// The prefix of the unit a size v reads in: "n" below 1e-6, "u" below
// 0.001, "m" below 1, "" from 1 on; scale is what values are divided by.
std::string SiPrefix(double v, double& scale);
