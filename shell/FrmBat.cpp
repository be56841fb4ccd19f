#include "shell/FrmBat.h"

#include "shell/lib/Mailbox.h"

FrmBat::FrmBat() : SingleWindow(119, QStringLiteral("Batch"), {5220, 1000, 7200, 4800}) {
    AddNote(QStringLiteral("The batch runner is not available in this version."));
}

void FrmBat::Form_Unload() {
    SingleWindow::Form_Unload();
    ActWin = 118;
}
