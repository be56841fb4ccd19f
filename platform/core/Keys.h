// Key events as the windows' key handlers expect them: a Windows-style
// virtual-key number and a shift mask (Shift 1, Ctrl 2, Alt 4).
// Differs from the original platform: the number comes from Qt's key code
// (layout-dependent symbols are taken as on a US keyboard), not from the
// physical key; a key with no counterpart gives 0.
#pragma once
#include <QtCore/qnamespace.h>

namespace platform {

// The virtual-key numbers the windows test for.
enum VirtualKey {
    VkBack = 8,
    VkTab = 9,
    VkClear = 12,  // keypad 5 without Num Lock
    VkReturn = 13,
    VkShift = 16,
    VkControl = 17,
    VkMenu = 18,  // Alt
    VkPause = 19,
    VkCapital = 20,
    VkEscape = 27,
    VkSpace = 32,
    VkPrior = 33,  // PgUp
    VkNext = 34,   // PgDn
    VkEnd = 35,
    VkHome = 36,
    VkLeft = 37,
    VkUp = 38,
    VkRight = 39,
    VkDown = 40,
    VkSnapshot = 44,  // Print Screen
    VkInsert = 45,
    VkDelete = 46,
    Vk0 = 48,  // digits 48..57 and letters 65..90 are their upper-case characters
    VkA = 65,
    VkLeftWin = 91,
    VkApps = 93,
    VkNumpad0 = 96,  // keypad digits 96..105
    VkMultiply = 106,
    VkAdd = 107,
    VkSubtract = 109,
    VkDecimal = 110,
    VkDivide = 111,
    VkF1 = 112,  // F1..F24 are 112..135
    VkNumLock = 144,
    VkScroll = 145,
    VkOem1 = 186,       // ; :
    VkOemPlus = 187,    // = +
    VkOemComma = 188,   // , <
    VkOemMinus = 189,   // - _
    VkOemPeriod = 190,  // . >
    VkOem2 = 191,       // / ?
    VkOem3 = 192,       // ` ~
    VkOem4 = 219,       // [ {
    VkOem5 = 220,       // \ |
    VkOem6 = 221,       // ] }
    VkOem7 = 222,       // ' "
};

// Bits of the shift mask a key handler receives.
enum ShiftMask { ShiftBit = 1, CtrlBit = 2, AltBit = 4 };

struct KeyDown {
    int keyCode = 0;  // virtual-key number, 0 for a key without one
    int shift = 0;    // ShiftMask bits
};

// Translates a Qt key press (QKeyEvent::key() and modifiers()). A modifier
// key pressed alone carries its own bit, as the key handlers expect,
// whatever state the window system reported with it.
KeyDown TranslateKey(int qtKey, Qt::KeyboardModifiers modifiers);

// A key press as Qt gives it: the key, its modifiers and the character it
// types (0 for none).
struct QtKeyPress {
    int qtKey = 0;  // 0 for a virtual-key number without a key
    Qt::KeyboardModifiers modifiers;
    char text = 0;
};

// The press that TranslateKey turns into keyCode and shift, as typed on a
// US keyboard ("?" for Shift + 191, "a" for 65).
QtKeyPress QtKeyOf(int keyCode, int shift);

}  // namespace platform
