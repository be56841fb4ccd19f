// The frame sizes of the window system, which decide whether a stored window
// place still fits the screen. Differs from the original platform: the
// window manager draws the frames and tells their size only once a window is
// shown, so the sizes are the style's own estimates of a frame border, a
// title bar and a menu bar.
#pragma once

// Frame border width, caption height and menu height in twips (15 per
// pixel). The main window's load handler stores them in WinMetrics.
void GetFrameSizes(int& frameWidth, int& captionHeight, int& menuHeight);
