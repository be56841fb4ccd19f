// The 3D viewer's command table, without widgets: the rotation centre, the
// centre still to be brought to the picture's middle, the clock of the
// idle rotation, and what each command code changes in the view state
// (view3d/lib/ViewState.h) and the controls record. The viewer loop (view3d/View3D.cpp) runs the frames and
// hands every code to ViewCommand; the window's side of a command (choosing a list entry, ticking a box, the
// information window) goes through a ViewHost, whose plain form works on the control record Ctl3D alone.
#pragma once
#include <array>
#include <string>

#include "view3d/lib/Ctl3D.h"
#include "view3d/lib/Mat4.h"
#include "view3d/lib/ViewState.h"

// The WireTab row whose midpoint is the centre of rotation; 0 none.
extern int RotCenter;
// The centre still to be moved to the picture's centre (scene units, model
// axes), zero when none.
extern Vec3F PendingCentre;

// Seconds of the monotonic clock of the viewer (frame rate and idle time),
// plus ViewClockShift, which tests set to skip time.
double ViewNow();
extern double ViewClockShift;
// When the idle time started (ViewNow seconds); the auto-rotation starts
// 300 seconds after it.
extern double IdleStart;

enum class CmdThen {
    Frame,    // the camera moved (or nothing): draw the next frame
    Rebuild,  // the scene changes: BuildScene, then frames
    Reset,    // the view is reset (Home), then rebuilt
    Leave,    // the code stays in slot 0 for the main loop
};

// The window's side of the commands.
class ViewHost {
public:
    enum class Ctl { CmbGeo, CmbCur, CmbPat, CmbCol, CmbFil, CmbPlane, ChkAxis, ChkLog, ScrLogi };
    virtual ~ViewHost() = default;
    // Sets a list's index, a check box (0/1) or a bar's value as a user's
    // choice would (in the window its handler runs); then Ctl3D shows it.
    virtual void Set(Ctl ctl, int value);
    // Fills and shows the wire information window for IdentNr (above 0).
    virtual void ShowWire() {}
    virtual void ShowCapture() {}              // Ctrl+P
    virtual void ShowColours() {}              // Ctrl+Q
    virtual void LoadColours(int /*code*/) {}  // Alt+0..9
};

// Switches an enabled list between entries a and b (to b when it shows a,
// else to a), when the new index is within the list.
void SetCmb(ViewHost& host, ViewHost::Ctl list, int a, int b);

// The view reset: camera, pattern size, current height, identification,
// rotation centre, current scale, and the span from the model size (one
// 1-2-5 step up of half the size, doubled) with the pending centre at the
// model's middle height. Sets View3DReset to 0.
void ViewReset();

// Whether a code hands control to another window (it stays in slot 0).
bool LeavingCode(int code);

// One command of the viewer's loop: its state change and what follows.
// Codes I and O that reload set Reload and leave with 120 in *slot0.
CmdThen ViewCommand(int code, ViewHost& host, int* slot0);
