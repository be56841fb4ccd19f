// Engine choice and run-time estimate. The engines come in size classes,
// one executable exe/<family><suffix>.exe per largest segment count (the
// engine table EngTab of shell/lib/StartTables.h, built at start from what
// exe/ holds); GetExe picks the class for a model and sizes the wire table
// to it. EstTime estimates an engine run's time from the model's size and
// learns its three coefficients (settings FILL, FACT, SOLV) from the times
// of every run of 3 seconds or more.
#pragma once

// Chooses, for the engine of the setting ENGINE, the executable of the
// smallest present size class that holds count segments (at least MNSEGS
// of them, or exactly |MNSEGS| when that is negative) and sets EngineExe
// (without ".exe") and WirCap to it. Nec32, and Nec4D with a manual size,
// need no class: WirCap becomes the count plus 1. False when no class fits,
// after a message box; EngineExe then names the largest present class (or
// the bare family name) and WirCap is unchanged.
bool GetExe(int count);

// With a negative fill time: writes the estimated run time in seconds to
// the main window's "Calculation time" (MainFields.TxtTime) from the step,
// pattern-line and segment counts the main window shows. Otherwise learns
// from the listing's total matrix fill and factor times (seconds, summed
// over the steps) and the measured run time in MainFields.TxtTime; runs
// shorter than 3 seconds teach nothing, and a coefficient whose share comes
// out not positive keeps its value.
void EstTime(double fill, double factor);
