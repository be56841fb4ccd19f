#include "views/pattern/NearLimits.h"

#include <cmath>

#include "model/Tables.h"

double NfLogK = 0.5;
double NfMaxCap = 1e6;

namespace {

// Power density to field strength: E = sqrt(S x 3770) V/m, H = sqrt(S / 37.7)
// A/m for S in mW/cm^2 (free-space impedance 377 ohm).
double FieldOf(double density) {
    return PatKind == -1 ? std::sqrt(density * 3770) : std::sqrt(density / 37.7);
}

}  // namespace

void MpeLimits(double& occupational, double& general) {
    if (PatKind >= 0) return;
    const double f = Freq;
    double occ = 0, gen = 0;  // mW/cm^2
    if (f < 1.34) {
        occ = 100, gen = 100;
    } else if (f < 3) {
        occ = 100, gen = 180 / (f * f);
    } else if (f < 30) {
        occ = 900 / (f * f), gen = 180 / (f * f);
    } else if (f < 300) {
        occ = 1, gen = 0.2;
    } else if (f < 1500) {
        occ = f / 300, gen = f / 1500;
    } else {
        occ = 5, gen = 1;
    }
    occupational = FieldOf(occ);
    general = FieldOf(gen);
}
