#include "views/pattern/P.h"

namespace {
constexpr int kCode = 115;
}  // namespace

P::P() : SingleWindow(kCode, QStringLiteral("Pattern  (F4)"), {5220, 1000, 6000, 6000}) {
    AddNote(QStringLiteral("The pattern view is not available in this version."));
}

void DisFar(int& mode) { StandInDisplay(kCode, mode); }

void DisNear(int& mode) { StandInDisplay(kCode, mode); }
