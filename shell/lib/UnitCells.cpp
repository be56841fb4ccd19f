// The tables and cells of the unit routines. They live apart from the
// routines, which read the model tables, so that the settings file can set
// them without drawing in the model.
#include <cmath>
#include <numbers>

#include "shell/lib/Units.h"

namespace {

std::array<double, 22> BuildAwgTab() {
    std::array<double, 22> tab{};
    constexpr double inch = 0.0254;  // metres
    for (int n = 0; n <= 20; ++n) tab[n + 1] = std::pow(92.0, (36.0 - n) / 39.0) / 400.0 * inch;
    return tab;
}

std::array<double, 44> BuildStepTab() {
    std::array<double, 44> tab{};
    const double factor[3] = {1, 2, 5};
    double decade = 1e-9;
    for (int i = 1; i <= 43; ++i) {
        tab[i] = decade * factor[(i - 1) % 3];
        if ((i - 1) % 3 == 2) decade *= 10;
    }
    return tab;
}

}  // namespace

const std::array<double, 22> AwgTab = BuildAwgTab();
const std::array<double, 44> StepTab = BuildStepTab();

int LengthUnit = 0;
int RadiusUnit = 0;
int AngStyle = 0;
int CircPol = 0;
int EngineNo = 1;
double DegToRad = std::numbers::pi / 180;

int SurfWave = 0;
int PatLayout = 0;
