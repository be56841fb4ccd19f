// The capture window "Capture and Save/Print" (placement slot 112): the
// user chooses there what to capture and how to save or print it. Shown
// without waiting. Until the capture is built, the window shows what it is.
#pragma once
#include "shell/CodeWindow.h"

class FrmCap : public SingleWindow<FrmCap> {
private:
    friend class SingleWindow<FrmCap>;
    FrmCap();
};
