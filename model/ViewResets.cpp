/*
 * Defines the five view flags, which start out as raised requests.
 */
#include "model/ViewResets.h"

int GeoViewReset = -1;
int PatViewReset = -1;
int ImpViewReset = -1;
int CadViewReset = -1;
int View3DReset = -1;

void RequestViewResets() { GeoViewReset = PatViewReset = ImpViewReset = CadViewReset = View3DReset = -1; }
