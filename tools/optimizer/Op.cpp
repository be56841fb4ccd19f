#include "tools/optimizer/Op.h"

Op::Op() : SingleWindow(123, QStringLiteral("Optimizer  (F12)"), {5220, 1000, 6600, 5400}) {
    AddNote(QStringLiteral("The optimizer is not available in this version."));
}
