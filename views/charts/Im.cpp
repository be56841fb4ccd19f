#include "views/charts/Im.h"

namespace {
constexpr int kCode = 116;
}  // namespace

Im::Im() : SingleWindow(kCode, QStringLiteral("Line chart  (F5)"), {5220, 1000, 6000, 6000}) {
    AddNote(QStringLiteral("The line chart is not available in this version."));
}

void DisImp(int& mode) { StandInDisplay(kCode, mode); }
