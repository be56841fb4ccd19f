// Pictures of windows that may belong to other programs.
#pragma once
#include <QImage>
#include <QRect>

namespace platform {

// The screen rectangle (pixels) of the window the window manager names as
// the active one, its frame included; empty when the display is no X11
// display, no window manager names one, or the window is gone.
QRect ActiveFrameRect();

// The active window as the screen shows it, frame included: on X11 the
// window the window manager names, whatever program owns it; elsewhere the
// program's own active window. A null image when there is none.
QImage GrabActiveWindow();

}  // namespace platform
