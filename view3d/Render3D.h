// The frame renderer of the 3D viewer: the device state the viewer relies
// on, one frame of the scene (ground, material batches, colour legend with
// its labels) into the window's picture, and the start and release of the
// 3D view. (StartD3D, StopD3D and D3DReady are declared in View3D.h.)
#pragma once
#include <string>

#include "view3d/lib/Mat4.h"

// The view and world transforms of the next frame, set by the viewer's loop.
extern Mat4 DevViewMat;
extern Mat4 DevWorldMat;

// Puts the device into the viewer's fixed state (render states, lights,
// projection); runs inside every frame and after 2D painting.
void RestoreD3D();
// Draws one frame of the last built scene; flag set: the scene is new and
// is uploaded first (flag is cleared). False when nothing could be drawn.
bool RenderFrame(int& flag);
// Shows the finished frame (the toolkit composes it at the next event pump).
void Present();
// The one error box of the 3D view: the routine's name and the OpenGL
// error. With stop the view is given up (D3DReady 0) and the geometry
// window takes over; the program goes on.
void DXError(const std::string& routine, bool stop);
// Frees the device objects and the scene buffers and clears D3DReady (the
// window closing).
void ReleaseD3D();
// The view cannot start here: says so (naming the OpenGL version found),
// hides the window and hands over to the geometry window.
void ViewNotAvailable(const std::string& version);
