#include "views/charts/Sm.h"

namespace {
constexpr int kCode = 122;
}  // namespace

Sm::Sm() : SingleWindow(kCode, QStringLiteral("Smith chart  (F11)"), {5220, 1000, 6000, 6000}) {
    AddNote(QStringLiteral("The Smith chart is not available in this version."));
}

void DisSmith(int& mode) {
    if (Sm* window = Sm::IfLoaded(); mode == 0 && window && window->WindowState() == Sm::Minimized)
        window->ShowNormal();
    StandInDisplay(kCode, mode);
}
