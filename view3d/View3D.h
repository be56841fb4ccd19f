// The 3D window (window code 120) as the main loop sees it. Both programs
// define these entry points: ZemioX with its 3D viewer (view3d/), Zemio
// with the stand-ins of the build without it (povexport/), so the main loop
// is the same in both.
#pragma once
#include <QImage>

// Set while the 3D view is started (ZemioX only).
extern bool D3DReady;

// Starts the 3D view on the 3D window and sets D3DReady; Zemio only pumps
// the events.
void StartD3D();
// Releases what StartD3D made; Zemio only pumps the events.
void StopD3D();

// Nothing while the 3D window is hidden. A non-zero mode redraws the view
// once (not while minimised); 0 restores a minimised window, sets ActWin to
// 120 and runs the view's loop until slot 0 holds a hand-over code, which
// it leaves there. Zemio only pumps the events.
void View3D(int& mode);

// The 3D view's picture for the capture window, drawn once first; null
// while the view is not shown (always in Zemio, which has no 3D view).
QImage Picture3D();

// Loads and shows the 3D window, in front and with the keys: the loop
// hands it control (keys typed on in the window left would reach the 3D
// view's loop as its own). In Zemio the window then hides itself,
// says that the real-time 3D view is not available and hands over to the
// geometry window (114) at the next event pump.
void Show3DWindow();
// Unloads the 3D window (its place is stored), when loaded.
void Unload3DWindow();

// The POV-Ray scene export of the geometry window (Shift+G the structure,
// Shift+R the pattern, told apart by slot 0 of the mailbox): the pattern's
// low value, the view angles (degrees), the rotation offsets in window
// units, 1 / axis length and the pattern size factor. ZemioX has no export
// and says so; Zemio writes the scene.
void PovGen(double patLow, int viewThe, int viewPhi, double offX, double offY, double offZ, double invAxis,
            double patSize);
