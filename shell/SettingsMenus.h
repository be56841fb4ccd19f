// The main window's "&Settings" menu: each entry changes one or two
// settings in memory (written back with the settings file at exit) and the
// entry's check marks, which live in the main window's menu actions. The
// table capacities count from the next start, which the entry offers at
// once by starting the exit.
//
// An empty answer to an input box keeps the old value; an answer that is
// no number in the setting's range is refused with a message naming the
// prompt and what was typed, and the question is asked again.
#pragma once
#include <string>

#include "shell/lib/Units.h"

// The entries themselves: SettingsMenuClick (shell/MenuHandlers.h).

// The input routine for whole-number settings: an input box with the
// prompt and the current value (a blank before a non-negative one). Empty
// or blank answers return current; the answer must be a number that
// rounds (halves to even) to lo .. hi, and is asked again until it is or
// the answer is empty. With restart set, the
// user confirms ("Are you sure ?"); Yes says "Please restart Zemio" and
// writes 27 into slot 0 of KeyQueue, which starts the exit; No returns
// current.
int AskNum(const std::string& prompt, int current, int lo, bool restart, int hi);

// The unit and angle texts (LengthUnitText, ThetaLabel ...) are in
// shell/lib/Units.h.
