// Restoring and storing the places of the windows that have a window code,
// in twips. A place is what Form keeps: the frame's top-left corner and the
// window's inner size, so a stored place comes back exactly whether or not
// the window system has drawn a frame yet.
#pragma once

namespace platform {
class Form;
}

// Load handlers: moves the window to the place stored for its code when that
// still fits the screen, else to the given defaults (twips), then wholly
// onto the screen. Nothing happens for a code outside 112..123 or a
// minimised window.
void GetPos(int code, platform::Form* window, int height, int width, int top, int left);

// Moves the window, in the normal state, so that all of it lies on its
// screen with the frame WinMetrics gives (shrunk only where it is larger
// than the screen). GetPos ends with it; a window that grows itself after
// GetPos calls it again.
void KeepOnScreen(platform::Form* window);

// Unload handlers: stores the window's place under its code (112.0..123.0),
// but only in the normal state; a minimised or maximised window keeps the
// place stored before.
void PutPos(double code, platform::Form* window);
