// The program's start routine, shared by both programs.
#pragma once

// Runs the whole program and returns its exit status. has3DView is true in
// the build with the 3D view.
int Main(int argc, char** argv, bool has3DView);
