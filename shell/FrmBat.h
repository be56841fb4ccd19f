// The batch runner (placement slot 119), shown without waiting by the main
// loop; it runs its batch from its own buttons. Its unload makes the
// Generate dialog's code (118) the running window's again. Until the batch
// runner is built, the window shows what it is.
//
// The windows of the calculation runs live with the shell's windows, since
// the run library links no widgets.
#pragma once
#include "shell/CodeWindow.h"

class FrmBat : public SingleWindow<FrmBat> {
protected:
    void Form_Unload() override;

private:
    friend class SingleWindow<FrmBat>;
    FrmBat();
};
