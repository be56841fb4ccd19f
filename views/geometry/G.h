// The geometry window (window code 114): the projected view of the
// structure. Until the view itself is built, the window shows what it is
// and takes part in the hand-over of control like every display window.
#pragma once
#include "shell/CodeWindow.h"

class G : public SingleWindow<G> {
public:
    // -1 draws once for the current model and returns; 0 draws and runs the
    // window's loop until slot 0 holds a hand-over code, which it leaves
    // there; 115 is the pattern window's redraw request after a slice
    // change. Sets ActWin to 114, except for 115.
    void DisGeo(int& mode);

private:
    friend class SingleWindow<G>;
    G();
};
