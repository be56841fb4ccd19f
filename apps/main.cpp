// The program's start: hands over to the shell. ZEMIO_VIEW3D, set per
// program by the build, tells the shell whether this is the build with the
// 3D view (ZemioX) or the one with the POV-Ray export in its place (Zemio).
#include "shell/Main.h"

int main(int argc, char** argv) { return Main(argc, argv, ZEMIO_VIEW3D != 0); }
