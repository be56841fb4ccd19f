// The propagation run: the current model's antenna file, the package's
// input deck, the package's programs started on them, their plots driven
// and the area maps collected, and a report of what was made. Called at
// the end of a Generate run of function 13 or 14 (step -1, label " ") and
// by the optimizer after each evaluation (its number and caption).
#pragma once
#include <string>

// -1 when the run reached its end (also after a time-out of a plot
// window); 0 when it stopped early: no package folder, the antenna file,
// template or deck not written, or a program of the package missing.
int RunIts(int step, const std::string& label);
