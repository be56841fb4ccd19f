#include "export/FrmCap.h"

FrmCap::FrmCap() : SingleWindow(112, QStringLiteral("Capture and Save/Print"), {5220, 1000, 6000, 3600}) {
    AddNote(QStringLiteral("Capture, save and print are not available in this version."));
}
