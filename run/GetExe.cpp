#include "run/GetExe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "run/MainFields.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/Units.h"

namespace {

constexpr double kLearnMinSeconds = 3;  // shorter runs are mostly start-up time

// The number a main-window text shows, rounded to the nearest integer
// (halves to even).
double Count(const std::string& text) { return std::nearbyint(Val(text)); }

// Matrix-fill weight of the ground: a Sommerfeld ground costs four times,
// free space half of what the other grounds cost.
double GroundWeight() {
    if (GndType == 2) return 4;
    if (GndType == -1) return 1;
    return 2;
}

void ReportNoClass(const std::string& family, int segs) {
    platform::MsgBox("No " + family + ".exe to use for" + Str(segs) + " segments\navailable in " + RootDir +
                     "exe\nSee _ReadMeFirst.txt for further info.");
}

}  // namespace

bool GetExe(int count) {
    const bool manual = MinSegs < 0;
    const int segs = manual ? -MinSegs : std::max(count, MinSegs);
    const int engine = std::abs(EngineNo);
    // Nec32 takes any size; so does Nec4D sized by hand. Engines outside
    // 1..4 start nothing, and the tables just fit the model.
    if (engine == 4) EngineExe = "Nec32";
    if (engine < 1 || engine >= 4 || (engine == 3 && manual)) {
        WirCap = segs + 1;
        return true;
    }
    const std::string family = EngName[engine];
    EngineExe = family;
    bool taken = false;
    for (int k = 1; k <= 10; ++k) {
        const EngClass& c = EngTab[engine][k];
        if (c.MaxSegs > 0 && !taken) EngineExe = family + c.Suffix;
        if (c.MaxSegs < segs) continue;
        if (!taken) WirCap = std::abs(c.MaxSegs);
        if (manual || c.MaxSegs > 0) return true;
        taken = true;
    }
    ReportNoClass(family, segs);
    return false;
}

void EstTime(double fill, double factor) {
    const double h = GroundWeight();
    const double steps = std::max(1.0, Count(DeckView.TxtNrFreq));
    const double d = steps > 1 ? steps + 1 : 1;  // the sweep's steps plus its first frequency
    double lines = Count(DeckView.TxtNrlins);
    if (PatOpt > 0) lines = std::nearbyint(lines / d);  // the lines are spread over the steps
    const double e = Count(DeckView.TxtNrsegs);
    const double g = e * e;
    const double l = g + 4 * h * lines * e;
    if (fill < 0) {
        MainFields.TxtTime.Text = FmtNumNear(d * (FACT * e * g + FILL * h * g + SOLV * l), 4);
        return;
    }
    if (e == 0) return;
    const double t = Val(MainFields.TxtTime.Text);
    if (t < kLearnMinSeconds) return;
    const double m = fill / d, o = factor / d, r = t / d - m - o;
    if (m > 0) FILL = m / (h * g);
    if (o > 0) FACT = o / (e * g);
    if (r > 0) SOLV = r / l;
}
