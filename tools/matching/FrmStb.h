// The stub and line-section calculator (window code 121, shared with the
// network calculator). The main loop shows it without waiting. Until the
// calculator is built, the window shows what it is.
#pragma once
#include "shell/CodeWindow.h"

class FrmStb : public SingleWindow<FrmStb> {
private:
    friend class SingleWindow<FrmStb>;
    FrmStb();
};
