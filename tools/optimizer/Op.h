// The optimizer window (window code 123): Optimizer, Evolver, Sweeper and
// convergence test over the deck's SY variables. The main loop shows it
// without waiting; every model load unloads it. Until the optimizer is
// built, the window shows what it is.
#pragma once
#include "shell/CodeWindow.h"

class Op : public SingleWindow<Op> {
private:
    friend class SingleWindow<Op>;
    Op();
};
