// The key table: Qt key presses become the virtual-key numbers and shift
// masks that the windows' key handlers test for.
#include "platform/core/Keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::TranslateKey;

struct KeyCase {
    const char* name;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    int keyCode;
    int shift;
};

const Qt::KeyboardModifiers kNone = Qt::NoModifier;
const Qt::KeyboardModifiers kPad = Qt::KeypadModifier;

TEST(Keys, TableGivesTheVirtualKeyNumbers) {
    const KeyCase cases[] = {
        {"letter", Qt::Key_S, kNone, 83, 0},
        {"first letter", Qt::Key_A, kNone, 65, 0},
        {"last letter", Qt::Key_Z, kNone, 90, 0},
        {"digit", Qt::Key_7, kNone, 55, 0},
        {"F1", Qt::Key_F1, kNone, 112, 0},
        {"F12", Qt::Key_F12, kNone, 123, 0},
        {"Backspace", Qt::Key_Backspace, kNone, 8, 0},
        {"Tab", Qt::Key_Tab, kNone, 9, 0},
        {"Enter", Qt::Key_Return, kNone, 13, 0},
        {"keypad Enter", Qt::Key_Enter, kPad, 13, 0},
        {"Esc", Qt::Key_Escape, kNone, 27, 0},
        {"Space", Qt::Key_Space, kNone, 32, 0},
        {"PgUp", Qt::Key_PageUp, kNone, 33, 0},
        {"PgDn", Qt::Key_PageDown, kNone, 34, 0},
        {"End", Qt::Key_End, kNone, 35, 0},
        {"Home", Qt::Key_Home, kNone, 36, 0},
        {"Left", Qt::Key_Left, kNone, 37, 0},
        {"Up", Qt::Key_Up, kNone, 38, 0},
        {"Right", Qt::Key_Right, kNone, 39, 0},
        {"Down", Qt::Key_Down, kNone, 40, 0},
        {"Insert", Qt::Key_Insert, kNone, 45, 0},
        {"Delete", Qt::Key_Delete, kNone, 46, 0},
        {"comma", Qt::Key_Comma, kNone, 188, 0},
        {"full stop", Qt::Key_Period, kNone, 190, 0},
        {"slash", Qt::Key_Slash, kNone, 191, 0},
        {"minus", Qt::Key_Minus, kNone, 189, 0},
        {"equals", Qt::Key_Equal, kNone, 187, 0},
        {"unknown key", Qt::Key_Adiaeresis, kNone, 0, 0},
        // Shifted symbols keep the number of the key that carries them.
        {"Shift+slash", Qt::Key_Question, Qt::ShiftModifier, 191, 1},
        {"Shift+comma", Qt::Key_Less, Qt::ShiftModifier, 188, 1},
        {"Shift+full stop", Qt::Key_Greater, Qt::ShiftModifier, 190, 1},
        {"Shift+1", Qt::Key_Exclam, Qt::ShiftModifier, 49, 1},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, 9, 1},
        {"plus on the main keys", Qt::Key_Plus, Qt::ShiftModifier, 187, 1},
        // Keypad: digits and operators have their own numbers, the
        // navigation keys (Num Lock off) those of the main keys.
        {"keypad digit", Qt::Key_4, kPad, 100, 0},
        {"keypad 0", Qt::Key_0, kPad, 96, 0},
        {"keypad plus", Qt::Key_Plus, kPad, 107, 0},
        {"keypad minus", Qt::Key_Minus, kPad, 109, 0},
        {"keypad star", Qt::Key_Asterisk, kPad, 106, 0},
        {"keypad slash", Qt::Key_Slash, kPad, 111, 0},
        {"keypad point", Qt::Key_Period, kPad, 110, 0},
        {"keypad Home", Qt::Key_Home, kPad, 36, 0},
        {"keypad Left", Qt::Key_Left, kPad, 37, 0},
        // Shift masks add up.
        {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, 83, 2},
        {"Shift+Ctrl+S", Qt::Key_S, Qt::ShiftModifier | Qt::ControlModifier, 83, 3},
        {"Alt+0", Qt::Key_0, Qt::AltModifier, 48, 4},
        {"Ctrl+F1", Qt::Key_F1, Qt::ControlModifier, 112, 2},
        {"keypad flag is no shift", Qt::Key_5, kPad | Qt::ShiftModifier, 101, 1},
        // A modifier pressed alone carries its own bit, whether or not the
        // window system reported it.
        {"Ctrl alone", Qt::Key_Control, kNone, 17, 2},
        {"Ctrl alone, reported", Qt::Key_Control, Qt::ControlModifier, 17, 2},
        {"Shift alone", Qt::Key_Shift, Qt::ShiftModifier, 16, 1},
        {"Alt alone", Qt::Key_Alt, kNone, 18, 4},
        {"AltGr alone", Qt::Key_AltGr, kNone, 18, 4},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::KeyDown key = TranslateKey(c.qtKey, c.modifiers);
        EXPECT_EQ(key.keyCode, c.keyCode);
        EXPECT_EQ(key.shift, c.shift);
    }
}

}  // namespace

// The other way: a key number and shift mask give the press that types
// them, on a US keyboard, which the table turns back into the same number
// and mask.
TEST(Keys, NumbersGiveThePressThatTypesThem) {
    const struct {
        int keyCode;
        int shift;
        int qtKey;
        char text;
    } cases[] = {
        {83, 0, Qt::Key_S, 's'},      {83, 1, Qt::Key_S, 'S'},         {57, 0, Qt::Key_9, '9'},
        {49, 1, Qt::Key_Exclam, '!'}, {191, 1, Qt::Key_Question, '?'}, {190, 0, Qt::Key_Period, '.'},
        {189, 0, Qt::Key_Minus, '-'}, {100, 0, Qt::Key_4, '4'},        {110, 0, Qt::Key_Period, '.'},
        {32, 0, Qt::Key_Space, ' '},  {13, 0, Qt::Key_Return, 0},      {8, 0, Qt::Key_Backspace, 0},
        {9, 1, Qt::Key_Backtab, 0},   {83, 2, Qt::Key_S, 0},           {114, 0, Qt::Key_F3, 0},
        {113, 2, Qt::Key_F2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.keyCode) + " shift " + std::to_string(c.shift));
        const platform::QtKeyPress press = platform::QtKeyOf(c.keyCode, c.shift);
        EXPECT_EQ(press.qtKey, c.qtKey);
        EXPECT_EQ(press.text, c.text);
        const platform::KeyDown back = TranslateKey(press.qtKey, press.modifiers);
        EXPECT_EQ(back.keyCode, c.keyCode);
        EXPECT_EQ(back.shift, c.shift);
    }
    EXPECT_EQ(platform::QtKeyOf(0, 0).qtKey, 0);
}
