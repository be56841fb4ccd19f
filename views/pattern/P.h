// The pattern window (window code 115): far-field polar patterns and
// near-field maps. Until the displays themselves are built, the window shows
// what it is and takes part in the hand-over of control like every display
// window.
#pragma once
#include "shell/CodeWindow.h"

class P : public SingleWindow<P> {
private:
    friend class SingleWindow<P>;
    P();
};

// The far-field and near-field displays of the pattern window. Both set
// ActWin to 115; -1 draws once, 0 draws and runs the window's loop until
// slot 0 holds a hand-over code, which they leave there.
void DisFar(int& mode);
void DisNear(int& mode);
