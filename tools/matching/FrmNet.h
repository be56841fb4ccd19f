// The L/Pi/T network calculator (window code 121, shared with the stub
// calculator). The main loop shows it without waiting; choosing a model
// unloads it. Until the calculator is built, the window shows what it is.
#pragma once
#include "shell/CodeWindow.h"

class FrmNet : public SingleWindow<FrmNet> {
private:
    friend class SingleWindow<FrmNet>;
    FrmNet();
};
