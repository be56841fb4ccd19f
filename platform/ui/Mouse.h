// Mouse events as the windows' handlers take them. Differs from the
// original platform: a double click also reports its position and buttons.
#pragma once
#include <QMouseEvent>

namespace platform {

enum MouseKind { MouseDown, MouseUp, MouseMove, MouseDoubleClick };
// Button bits: the button pressed or released, or those held during a move.
enum MouseButtonBits { LeftButton = 1, RightButton = 2, MiddleButton = 4 };

struct MouseInfo {
    MouseKind kind = MouseMove;
    int button = 0;  // MouseButtonBits
    int shift = 0;   // Shift 1, Ctrl 2, Alt 4
    double x = 0;    // in the control's own units
    double y = 0;
};

int ButtonBits(Qt::MouseButtons buttons);
int ShiftBits(Qt::KeyboardModifiers modifiers);
// The kind and buttons of a Qt event, with the position given by the caller.
MouseInfo MouseInfoOf(const QMouseEvent& event, MouseKind kind, double x, double y);

}  // namespace platform
