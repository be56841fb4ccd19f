// The arithmetic of the L, Pi and T network calculator: the six networks
// between a source and a load impedance, the loss of each element from the
// unloaded Q of coils and capacitors, the two-port admittance parameters of
// the chosen network, and the component values as text. No widgets: the
// window only moves values between its boxes and these functions.
//
// Reactances are ohm, positive inductive, negative capacitive; 1e12 stands
// for an absent (open) element, and a capacitor typed as 0 holds -1e12.
#pragma once
#include <array>
#include <string>

constexpr double kOpenX = 1e12;
// Below this impedance (ohm) an element is a short: its admittance is taken
// as 1e12 siemens.
constexpr double kShortZ = 1e-6;

// Network kinds, the list index of the calculator's network list.
enum NetKind { kNetNone = 0, kLLow, kLHigh, kPiLow, kPiHigh, kTLow, kTHigh };

// The series element sits on the low-resistance side and also cancels its
// series reactance; the shunt element sits across the high side and also
// cancels its parallel reactance.
struct LMatch {
    double q = 0;
    double xsLo = 0, xpLo = 0;  // low pass: series coil, shunt capacitor
    double xsHi = 0, xpHi = 0;  // high pass: series capacitor, shunt coil
};
LMatch MatchL(double rLow, double xLow, double rHigh, double xHigh);

// The three element reactances of each kind 1..6 (index 0 unused):
// position 1 on the source side, 2 in the middle, 3 on the antenna side.
struct NetPositions {
    std::array<double, 7> XPos1{}, XPos2{}, XPos3{};
};

// Pi and T networks for the network Q q (in), raised to 1.01 times the
// least Q the two resistances allow (the Q used is written back). Fill
// kinds 3, 4 and 5, 6 of pos.
void MatchP(double rSrc, double xSrc, double rAnt, double xAnt, double& q, NetPositions& pos);
void MatchT(double rSrc, double xSrc, double rAnt, double xAnt, double& q, NetPositions& pos);

// All six networks at once, as the calculator shows them.
struct NetDesign {
    double rSrc = 50, xSrc = 0;  // in: source; resistances are raised to 0.001 ohm
    double rAnt = 50, xAnt = 0;  // in: antenna (load)
    double qNet = 0;             // in: wanted Q of the Pi and T networks
    std::string orient;          // "HL" when the source resistance is the higher, else "LH"
    double qL = 0, qP = 0, qT = 0;
    NetPositions pos;
};
void DesignNets(NetDesign& d);

// Whether network kind (1..6) is finite: every element a finite reactance,
// and no element in the path from source to antenna (the series ones) at
// or beyond kOpenX, where the admittances take it as absent and the network
// would pass nothing; nor one whose loss resistance, from the unloaded Q of
// coils and capacitors (GetLoss; 0 lossless), is: a Q of 1e-30 leaves a
// series coil of 100 ohm 1e32 ohm of loss. A load far beyond the source
// (1e30 ohm against 50) gives such series elements too. No shunt element
// (across the source or the antenna side) is a short: its impedance, loss
// included, is at least kShortZ.
bool NetFinite(const NetDesign& d, int kind, double qCoil = 0, double qCap = 0);
// The same for all six networks.
bool NetsFinite(const NetDesign& d, double qCoil = 0, double qCap = 0);
// What a box that refuses a value for that reason adds to its rule.
extern const char* const kNotFiniteRule;
// The message of a component box (name) whose typed text, reactance x in
// place index (network kind * 10 + position 1..3), gives a network that is
// not finite: a coil of 0 in a shunt place is named as the short it is, a
// capacitor of 0 in a series place as the open it is; any other value gets
// the rule of the component boxes and kNotFiniteRule.
std::string NotFiniteText(const std::string& text, const std::string& name, int index, double x);

// Loss resistance of one element from the unloaded Q of coils and
// capacitors (a Q of 0 makes that kind lossless).
double GetLoss(double x, double qCoil, double qCap);

// Conductance and susceptance of one element R + jX.
void xImpAdm(double r, double x, double& g, double& b);

// Y11, Y12 and Y22 (real, imaginary; siemens) of the network with the
// element reactances xa, xb, xc (positions 1..3), port 1 at the source.
struct NetY {
    double y11[2]{}, y12[2]{}, y22[2]{};
};
NetY NetAdmittances(bool isT, double xa, double xb, double xc, double qCoil, double qCap);

// Stores the admittances of the chosen network in NetTab and withdraws a
// matching element handed over but not yet used (MatchPend 0).
NetY GetYxx(bool isT, double xa, double xb, double xc, double qCoil, double qCap);

// A reactance as a component value at freq MHz: " nH", " uH", " pF" or
// " nF" behind at most four characters; display caps at 99999 uH and
// 99999 pF.
std::string PutLC(double x, double freq);

// A typed component value ("12 pF", "3.3 uH"; number and unit apart by
// blanks, any letter case) as a reactance at freq MHz. A capacitor of 0 is
// open (-1e12), a coil of 0 a short. Returns why the text is refused, ""
// when it is taken (x is untouched otherwise): a unit other than pF, nF,
// nH or uH (or none), or a number that is none from 0 up that a box takes
// (shell/lib/Typed.h; the message names the box by name), or a value whose
// reactance is no finite number.
std::string LcRefusal(const std::string& text, double freq, const std::string& name, double& x);
// The same as true when the text is refused.
bool GetLC(const std::string& text, double freq, double& x);
