// Key strokes typed into the window that has the keyboard focus, and the
// Caps Lock state, on the X display. Differs from the original platform:
// keys are XTest events (a character that no key of the keyboard map gives,
// at its first or shifted level, is not typed), and Caps Lock is the XKB
// lock of the Lock modifier. Without an X display nothing is typed or set.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform::x11 {

// The named keys, each its X key symbol.
enum class Key : std::uint32_t {
    None = 0,
    Enter = 0xff0d,
    Tab = 0xff09,
    Escape = 0xff1b,
    Backspace = 0xff08,
    Delete = 0xffff,
    Insert = 0xff63,
    Home = 0xff50,
    End = 0xff57,
    PageUp = 0xff55,
    PageDown = 0xff56,
    Up = 0xff52,
    Down = 0xff54,
    Left = 0xff51,
    Right = 0xff53,
    F1 = 0xffbe,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12
};
enum Modifier { ModShift = 1, ModControl = 2, ModAlt = 4 };

// One stroke: the modifiers held while a named key or a character is
// pressed and released; with neither, the modifiers are pressed and
// released alone (Alt alone moves a window's focus to its menu bar).
struct KeyStroke {
    int modifiers = 0;
    Key key = Key::None;
    char32_t character = 0;
    bool operator==(const KeyStroke&) const = default;
};

// Types the strokes in their order and waits until the server has taken
// them. False when there is no display, or it lacks the XTest extension.
bool Type(const std::vector<KeyStroke>& strokes);

// Whether Caps Lock is on; false without a display.
bool CapsLockOn();
// Switches Caps Lock on or off and waits until the server has done it;
// false when it could not.
bool SetCapsLockOn(bool on);

}  // namespace platform::x11
