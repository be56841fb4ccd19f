#include "platform/core/Keys.h"

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

struct KeyPair {
    int qtKey;
    int vk;
};

// Keys whose Qt code differs from their virtual-key number. Shifted symbols
// give the number of the key that carries them on a US keyboard, so that
// Shift+"/" arrives as Shift + 191 ("?"), as the key handlers expect.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VkBack},
    {Qt::Key_Tab, VkTab},
    {Qt::Key_Backtab, VkTab},  // Qt's name for Shift+Tab
    {Qt::Key_Clear, VkClear},
    {Qt::Key_Return, VkReturn},
    {Qt::Key_Enter, VkReturn},
    {Qt::Key_Shift, VkShift},
    {Qt::Key_Control, VkControl},
    {Qt::Key_Alt, VkMenu},
    {Qt::Key_AltGr, VkMenu},
    {Qt::Key_Pause, VkPause},
    {Qt::Key_CapsLock, VkCapital},
    {Qt::Key_Escape, VkEscape},
    {Qt::Key_Space, VkSpace},
    {Qt::Key_PageUp, VkPrior},
    {Qt::Key_PageDown, VkNext},
    {Qt::Key_End, VkEnd},
    {Qt::Key_Home, VkHome},
    {Qt::Key_Left, VkLeft},
    {Qt::Key_Up, VkUp},
    {Qt::Key_Right, VkRight},
    {Qt::Key_Down, VkDown},
    {Qt::Key_Print, VkSnapshot},
    {Qt::Key_Insert, VkInsert},
    {Qt::Key_Delete, VkDelete},
    {Qt::Key_Meta, VkLeftWin},
    {Qt::Key_Super_L, VkLeftWin},
    {Qt::Key_Super_R, VkLeftWin + 1},
    {Qt::Key_Menu, VkApps},
    {Qt::Key_NumLock, VkNumLock},
    {Qt::Key_ScrollLock, VkScroll},
    // Shifted digits of a US keyboard.
    {Qt::Key_ParenRight, Vk0},
    {Qt::Key_Exclam, Vk0 + 1},
    {Qt::Key_At, Vk0 + 2},
    {Qt::Key_NumberSign, Vk0 + 3},
    {Qt::Key_Dollar, Vk0 + 4},
    {Qt::Key_Percent, Vk0 + 5},
    {Qt::Key_AsciiCircum, Vk0 + 6},
    {Qt::Key_Ampersand, Vk0 + 7},
    {Qt::Key_Asterisk, Vk0 + 8},
    {Qt::Key_ParenLeft, Vk0 + 9},
    // Punctuation keys, plain and shifted.
    {Qt::Key_Semicolon, VkOem1},
    {Qt::Key_Colon, VkOem1},
    {Qt::Key_Equal, VkOemPlus},
    {Qt::Key_Plus, VkOemPlus},
    {Qt::Key_Comma, VkOemComma},
    {Qt::Key_Less, VkOemComma},
    {Qt::Key_Minus, VkOemMinus},
    {Qt::Key_Underscore, VkOemMinus},
    {Qt::Key_Period, VkOemPeriod},
    {Qt::Key_Greater, VkOemPeriod},
    {Qt::Key_Slash, VkOem2},
    {Qt::Key_Question, VkOem2},
    {Qt::Key_QuoteLeft, VkOem3},
    {Qt::Key_AsciiTilde, VkOem3},
    {Qt::Key_BracketLeft, VkOem4},
    {Qt::Key_BraceLeft, VkOem4},
    {Qt::Key_Backslash, VkOem5},
    {Qt::Key_Bar, VkOem5},
    {Qt::Key_BracketRight, VkOem6},
    {Qt::Key_BraceRight, VkOem6},
    {Qt::Key_Apostrophe, VkOem7},
    {Qt::Key_QuoteDbl, VkOem7},
};

// Keys of the numeric keypad that have numbers of their own. The keypad's
// navigation keys (Num Lock off) and Enter take the numbers of the main keys.
constexpr KeyPair kKeypad[] = {
    {Qt::Key_Asterisk, VkMultiply}, {Qt::Key_Plus, VkAdd},      {Qt::Key_Minus, VkSubtract},
    {Qt::Key_Period, VkDecimal},    {Qt::Key_Comma, VkDecimal}, {Qt::Key_Slash, VkDivide},
};

int Lookup(const KeyPair* first, const KeyPair* last, int qtKey) {
    const KeyPair* hit = std::find_if(first, last, [qtKey](const KeyPair& p) { return p.qtKey == qtKey; });
    return hit == last ? 0 : hit->vk;
}

int VirtualKeyOf(int qtKey, bool keypad) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return VkA + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return (keypad ? VkNumpad0 : Vk0) + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VkF1 + (qtKey - Qt::Key_F1);
    if (keypad) {
        if (const int vk = Lookup(std::begin(kKeypad), std::end(kKeypad), qtKey)) return vk;
    }
    return Lookup(std::begin(kKeys), std::end(kKeys), qtKey);
}

int ShiftOf(int vk, Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier || vk == VkShift) shift |= ShiftBit;
    if (modifiers & Qt::ControlModifier || vk == VkControl) shift |= CtrlBit;
    if (modifiers & Qt::AltModifier || vk == VkMenu) shift |= AltBit;
    return shift;
}

// The first key of the table with the number: the plain one of a pair
// (";" before ":"), the shifted one when shifted.
int QtKeyOfVk(const KeyPair* first, const KeyPair* last, int vk, bool shifted) {
    const KeyPair* hit = std::find_if(first, last, [vk](const KeyPair& p) { return p.vk == vk; });
    if (hit == last) return 0;
    const KeyPair* next = hit + 1;
    return shifted && next != last && next->vk == vk ? next->qtKey : hit->qtKey;
}

int QtKeyOfCode(int vk, bool shifted) {
    if (vk >= VkA && vk < VkA + 26) return Qt::Key_A + (vk - VkA);
    if (vk >= Vk0 && vk <= Vk0 + 9 && !shifted) return Qt::Key_0 + (vk - Vk0);
    if (vk >= VkNumpad0 && vk <= VkNumpad0 + 9) return Qt::Key_0 + (vk - VkNumpad0);
    if (vk >= VkF1 && vk <= VkF1 + 23) return Qt::Key_F1 + (vk - VkF1);
    if (const int key = QtKeyOfVk(std::begin(kKeypad), std::end(kKeypad), vk, false)) return key;
    // (A shifted digit is the table's only key of that number.)
    return QtKeyOfVk(std::begin(kKeys), std::end(kKeys), vk, shifted);
}

}  // namespace

QtKeyPress QtKeyOf(int keyCode, int shift) {
    QtKeyPress press;
    const bool shifted = (shift & ShiftBit) != 0;
    press.qtKey = QtKeyOfCode(keyCode, shifted);
    if (shifted) press.modifiers |= Qt::ShiftModifier;
    if (shift & CtrlBit) press.modifiers |= Qt::ControlModifier;
    if (shift & AltBit) press.modifiers |= Qt::AltModifier;
    if (keyCode >= VkNumpad0 && keyCode <= VkDivide) press.modifiers |= Qt::KeypadModifier;
    // Printable keys are their character's code in Qt; letters are typed in
    // lower case unless shifted.
    const bool printable = press.qtKey >= Qt::Key_Space && press.qtKey <= Qt::Key_AsciiTilde;
    if (printable && (shift & (CtrlBit | AltBit)) == 0) {
        press.text = static_cast<char>(press.qtKey);
        if (press.qtKey >= Qt::Key_A && press.qtKey <= Qt::Key_Z && !shifted) press.text += 'a' - 'A';
    }
    return press;
}

KeyDown TranslateKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    KeyDown key;
    key.keyCode = VirtualKeyOf(qtKey, modifiers.testFlag(Qt::KeypadModifier));
    key.shift = ShiftOf(key.keyCode, modifiers);
    return key;
}

}  // namespace platform
