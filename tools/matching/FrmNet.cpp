#include "tools/matching/FrmNet.h"

FrmNet::FrmNet() : SingleWindow(121, QStringLiteral("L/Pi/T Matching  (F10)"), {5220, 1000, 6000, 4800}) {
    AddNote(QStringLiteral("The network calculator is not available in this version."));
}
