/*
 * Turns the dialog's texts and the shared request cells into a checked request and then into an RP
 * card. ChkGen runs first, with AngRes and the forward direction already set. It stores sector
 * widths, the backward direction and the sweep in globals, and stops at the first refusal without
 * undoing what it has stored. MakeRP later reads those globals while the deck is rewritten, and
 * leaves the point count in PntCnt for the run. GenRequest copies the cells out and back around
 * code that overwrites them.
 */
#include "run/ChkGen.h"

#include <algorithm>
#include <cmath>

#include "model/ReadInp.h"
#include "model/SyConv.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "run/FwdBack.h"
#include "run/Results.h"
#include "shell/lib/Cards.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Typed.h"
#include "shell/lib/Units.h"

std::array<double, 9> GridXYZ{};
double AngRes = 0;
double PatNorm = 0;
std::array<int, 3> CurSlice{-999, 0, 0};

namespace {

constexpr double kPresets[] = {1.84, 3.61, 7.05, 10.1, 14.05, 21.05, 24.95, 28.05, 50.1, 144.1, 430.1, 1294};

// Nearest integer, halves to even (the current rounding mode).
double Round(double x) { return std::nearbyint(x); }

int Refuse(const std::string& text) {
    platform::MsgBox(text, platform::MbOkOnly);
    return 0;
}

// Step 1: the sector half-widths, which need a resolution to mean anything.
bool TakeSectors(const GenFields& f) {
    if (!f.resEnabled) return true;
    const std::string* texts[] = {&f.dT[0], &f.dP[0], &f.dT[1], &f.dP[1]};
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        // Clamped while still a double, since converting an out-of-range double to int is
        // undefined. SecN[1..4] holds forward theta, forward phi, backward theta, backward phi,
        // the order FwdBack reads.
        SecN[i + 1] = static_cast<int>(std::clamp(Round(Val(*texts[i])), -32768.0, 32767.0));
        any = any || SecN[i + 1] > 0;
    }
    return AngRes != 0 || !any;
}

// Step 5: the sweep of function 3; a box that holds no frequency is named.
int TakeSweep(const GenFields& f) {
    for (int i = 0; i < 3; ++i) {
        if (TypedTakes(f.fr[i], SweepRange(i), GridXYZ[i])) continue;
        return Refuse((i == 2 ? "Freq-step not set.\n" : "") + NotTakenText(f.fr[i], SweepRange(i)));
    }
    // Both end points count: 14 to 14.35 by 0.05 gives 8 steps. The count stays a double, so a
    // huge one is compared with the limit without overflowing an int.
    const double n = Round((GridXYZ[1] - GridXYZ[0]) / GridXYZ[2] + 1);
    // A stop below the start would hand the engine a negative step count.
    if (n < 1) return Refuse("Stop frequency below start frequency.");
    if (n <= MaxFreqSteps) return -1;
    return Refuse("Total of" + Str(n) + " exceeds max. of" + Str(MaxFreqSteps) + " freq-steps.");
}

}  // namespace

TypedRange SweepRange(int i) {
    static const char* const names[] = {"FR Start", "FR Stop", "FR Step"};
    return FreqTyped(names[std::clamp(i, 0, 2)]);
}

int ChkGen(const GenFields& fields, int mode) {
    if (!TakeSectors(fields)) return Refuse("Delta Theta/Elev or Phi/Azim specified but no resolution.");
    if (mode == 3) {
        BackThe = FwdThe;
        BackPhi = FwdPhi;
        // With equal directions and no resolution, MakeRP asks for a single point.
        AngRes = 0;
    } else {
        BackDir(mode != 2, FwdThe, FwdPhi, SecThe, SecPhi);
        BackThe = CvtTheta(Val(fields.backT));
        BackPhi = CvtPhi(Val(fields.backP));
    }
    // The grid is laid through the forward direction, so the backward one falls on a grid point
    // only when both differences are whole multiples of the step.
    if (AngRes > 0 && !(ResMultiple(BackThe - FwdThe, AngRes) && ResMultiple(BackPhi - FwdPhi, AngRes)))
        return Refuse("Difference Front- and Backward-\nangle not a resolution-multiple.");
    if (GenMode != 3) return -1;
    return TakeSweep(fields);
}

std::string MakeRP(int option, int xnda, double distance, double norm, std::string_view sep) {
    int nth, nph;
    double thets, phis, dth, dph;
    if (AngRes == 0) {
        // One card covers both directions by stepping from forward to backward: theta 90 with phi
        // 0 and 180 gives 1 x 2 points, while differing in both angles gives 2 x 2.
        nph = FwdPhi != BackPhi ? 2 : 1;
        nth = FwdThe != BackThe ? 2 : 1;
        thets = FwdThe;
        phis = FwdPhi;
        dth = BackThe - FwdThe;
        dph = BackPhi - FwdPhi;
    } else {
        const double r = AngRes;
        // The phi grid passes through the forward phi and starts in 0..r.
        phis = FwdPhi - std::floor(FwdPhi / r) * r;
        // Phi 47 at resolution 5 starts at 2 and takes 72 points up to 357; phi 0 takes 73, with
        // both 0 and 360.
        nph = static_cast<int>(Round(std::floor((360 - phis) / r) + 1));
        dph = r;
        if (PatKind == 1) {
            // Heights from THETS down to 0; at least two of them, so that the
            // step stays finite for a coarse phi grid.
            thets = FwdThe != 0 ? FwdThe : SwZ;
            nth = std::max(2, static_cast<int>(Round(nph / 10.0)));
            dth = -thets / (nth - 1);
        } else {
            // Theta from -u up to u through the forward theta.
            const double u = GndType == -1 ? 180 : 90;
            const double v = u + FwdThe;
            // Worked from 0 to 2u, then shifted down by u. For u = 90, theta 47 and r = 5, the
            // start is 2, giving 36 rows from -88 to 87, with 47 among them.
            thets = v - std::floor(v / r) * r;
            nth = static_cast<int>(Round(std::floor((2 * u - thets) / r) + 1));
            thets -= u;
            dth = r;
            // Keeps the rows from the negative end up to about the zenith: 37 rows from -90 to 90
            // become 19, ending at 0.
            if (xnda % 10 > 0) nth = static_cast<int>(Round((nth - 1) / 2.0 + 1));
        }
        if (option == 1) {
            nth = 1;
            thets = FwdThe;
        } else if (option == 2) {
            nph = 1;
            phis = FwdPhi;
        }
        CurSlice[2] = nph == 1 ? -1 : 0;
    }
    PntCnt = nth * nph;
    return Card4I("RP", PatKind, nth, nph, xnda, thets, phis, dth, dph, distance, norm, sep);
}

int FillFreqs(std::vector<std::string>& list) {
    const int first = static_cast<int>(list.size());
    int selected = -1;
    for (int i = 0; i < static_cast<int>(std::size(kPresets)); ++i) {
        list.push_back(FmtDbl(kPresets[i]));
        // The index counts entries the list already held before the presets.
        if (kPresets[i] == Freq && selected < 0) selected = first + i;
    }
    if (selected >= 0) return selected;
    list.insert(list.begin(), FmtNum(Freq, 6));
    return 0;
}

void ResetGenRequest() {
    GridXYZ.fill(0);
    AngRes = 0;
    PatNorm = 0;
    CurSlice = {-999, 0, 0};
}

GenRequest GenRequest::Take() {
    // Values are matched by position, so their order must follow the member declarations; swapping
    // two of the same type would still compile.
    return {GenMode, PatOpt, SurfWave, PatKind, Xnda,    OptMode, AngRes, PatDist, SwZ,
            GenFreq, FwdThe, FwdPhi,   BackThe, BackPhi, SecThe,  SecPhi, GridXYZ, SecN};
}

void GenRequest::Restore() const {
    GenMode = genMode;
    PatOpt = patOpt;
    SurfWave = surfWave;
    PatKind = patKind;
    Xnda = xnda;
    OptMode = optMode;
    AngRes = angRes;
    PatDist = patDist;
    SwZ = swZ;
    GenFreq = genFreq;
    FwdThe = fwdThe;
    FwdPhi = fwdPhi;
    BackThe = backThe;
    BackPhi = backPhi;
    SecThe = secThe;
    SecPhi = secPhi;
    GridXYZ = grid;
    SecN = secN;
}
