#include "tools/matching/FrmStb.h"

FrmStb::FrmStb() : SingleWindow(121, QStringLiteral("Stub matching  (F10)"), {5220, 1000, 6000, 4800}) {
    AddNote(QStringLiteral("The stub calculator is not available in this version."));
}
