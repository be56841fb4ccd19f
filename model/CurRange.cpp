/*
 * Keeps the current and phase ranges, empty while minimum exceeds maximum.
 */
#include "model/CurRange.h"

double CurMin = 1000, CurMax = -1000;
double PhaMin = 1000, PhaMax = -1000;

void ResetCurRange() {
    CurMin = PhaMin = 1000;
    CurMax = PhaMax = -1000;
}
