// The main window's "&Settings" menu: each entry changes one or two
// settings in memory (written back with the settings file at exit) and the
// entry's check marks, which live in the main window's menu actions. The
// table capacities count from the next start, which the entry offers at
// once by starting the exit.
//
// Input boxes never report bad input: an empty answer keeps the old value,
// one below the lower bound keeps it too, one above the upper bound is cut
// to it, and a text without a number counts as 0.
#pragma once
#include <string>

#include "shell/lib/Units.h"

// The entries themselves: SettingsMenuClick (shell/MenuHandlers.h).

// The input routine for whole-number settings: an input box with the
// prompt and the current value (a blank before a non-negative one). Empty
// or blank answers and answers below lo return current; the answer's
// number is rounded (halves to even) and cut to hi. With restart set, the
// user confirms ("Are you sure ?"); Yes says "Please restart Zemio" and
// writes 27 into slot 0 of KeyQueue, which starts the exit; No returns
// current.
int AskNum(const std::string& prompt, int current, int lo, bool restart, int hi);

// The unit and angle texts (LengthUnitText, ThetaLabel ...) are in
// shell/lib/Units.h.
