// The Smith chart window (window code 122). Until the chart itself is
// built, the window shows what it is and takes part in the hand-over of
// control like every display window.
#pragma once
#include "shell/CodeWindow.h"

class Sm : public SingleWindow<Sm> {
private:
    friend class SingleWindow<Sm>;
    Sm();
};

// Sets ActWin to 122; -1 draws once, 0 restores a minimised window, draws
// and runs the window's loop until slot 0 holds a hand-over code, which it
// leaves there.
void DisSmith(int& mode);
