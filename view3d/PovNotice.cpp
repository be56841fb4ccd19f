#include "platform/core/Dialogs.h"
#include "view3d/View3D.h"

// The program with the real-time 3D view has no scene export: the geometry
// window's Shift+G and Shift+R say so and point to the other program.
void PovGen(double, int, int, double, double, double, double, double) {
    platform::MsgBox("Sorry, PovRay generator not available,\nPlease, use Zemio standard version.");
}
