#include "view3d/lib/Struct.h"

std::string UnitText;
int RadSmall = 0;

void BuildStruct(double, double, const EndClassTab&) {}

void BuildCurrents(double, double) {}
