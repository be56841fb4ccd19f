#include "views/geometry/G.h"

namespace {
constexpr int kCode = 114;
constexpr int kPatternRedraw = 115;
}  // namespace

G::G() : SingleWindow(kCode, QStringLiteral("Geometry  (F3)"), {5220, 1000, 6000, 6000}) {
    AddNote(QStringLiteral("The geometry view is not available in this version."));
}

void G::DisGeo(int& mode) {
    if (mode != kPatternRedraw) StandInDisplay(kCode, mode);
}
