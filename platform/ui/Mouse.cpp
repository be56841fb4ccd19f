#include "platform/ui/Mouse.h"

namespace platform {

int ButtonBits(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? LeftButton : 0) | (buttons & Qt::RightButton ? RightButton : 0) |
           (buttons & Qt::MiddleButton ? MiddleButton : 0);
}

int ShiftBits(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

MouseInfo MouseInfoOf(const QMouseEvent& event, MouseKind kind, double x, double y) {
    // A move reports the buttons held; a press or release the one that changed.
    const int buttons = ButtonBits(kind == MouseMove ? event.buttons() : Qt::MouseButtons(event.button()));
    return {kind, buttons, ShiftBits(event.modifiers()), x, y};
}

}  // namespace platform
