// Defined here until the run preparation, which reads it, defines it.
#include "tools/optimizer/lib/OptLib.h"

double DensFac = 0;
