// The line-chart window (window code 116): impedance, SWR, reflection, gain,
// F/B and F/R against frequency. Until the chart itself is built, the window
// shows what it is and takes part in the hand-over of control like every
// display window.
#pragma once
#include "shell/CodeWindow.h"

class Im : public SingleWindow<Im> {
private:
    friend class SingleWindow<Im>;
    Im();
};

// Sets ActWin to 116; -1 draws once, 0 draws and runs the window's loop
// until slot 0 holds a hand-over code, which it leaves there.
void DisImp(int& mode);
