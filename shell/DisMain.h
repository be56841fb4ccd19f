// The feed-point values that the main window's display routine (M::DisMain)
// shows, computed from the model tables without the window: source 1's
// voltage, current and input impedance (or the sums of a split feed across
// a junction), the parallel form, the SWR against the reference impedance
// and the series and parallel elements that would compensate the reactance.
#pragma once
#include <string>

struct FeedTexts {
    std::string TxtVol, TxtCur, TxtImp, TxtPar;
    std::string LabSWR, TxtSWR;
    std::string LabSUni, TxtScom;  // "pF" or "uH" and the value
    std::string LabPuni, TxtPcom;
};

// The texts for the current tables, with complex values in the form of
// PolarNotation. False (texts untouched) when there is nothing to show: no
// source, or no engine output loaded.
bool FeedValues(FeedTexts& texts);

// The element that cancels the reactance x (ohm) at f MHz: a capacitance in
// pF for x > 0, otherwise an inductance in uH (positive); none (0 pF) for an
// infinite reactance and for the parallel form's vanishing admittance
// (kNoPart from SerPar). A finite reactance however large has its element.
// unit gets its name.
double CompValue(double x, double f, std::string& unit);
