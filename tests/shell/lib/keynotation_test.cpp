// Key strings of the window scripts and typed answers, turned into strokes.
#include "shell/lib/KeyNotation.h"

#include <gtest/gtest.h>

namespace {

using platform::x11::Key;
using platform::x11::KeyStroke;
constexpr int kShift = platform::x11::ModShift;
constexpr int kCtrl = platform::x11::ModControl;
constexpr int kAlt = platform::x11::ModAlt;

// The modifiers come first in the aggregate, then the key, then the character. A capital expects
// no Shift bit: "T" is Ch('T') with modifiers 0.
KeyStroke Ch(char32_t ch, int modifiers = 0) { return {modifiers, Key::None, ch}; }
KeyStroke Named(Key key, int modifiers = 0) { return {modifiers, key}; }

// A prefix covers the next key or a whole parenthesised group, so "%(AB)c" gives Alt+A, Alt+B and
// a plain c. With nothing to cover, as in "%" or "%()", it leaves one stroke holding just the
// modifier. An unknown name in braces yields no stroke, while an unclosed brace is typed as text.
TEST(KeyNotation, KeyStrings) {
    const struct {
        const char* keys;
        KeyStrokes strokes;
    } cases[] = {
        {"%(V)", {Ch('V', kAlt)}},
        {"%t", {Ch('t', kAlt)}},
        {"%", {KeyStroke{kAlt}}},
        {"T", {Ch('T')}},
        {"{Tab}", {Named(Key::Tab)}},
        {"{up}", {Named(Key::Up)}},
        {"{DOWN 3}", {Named(Key::Down), Named(Key::Down), Named(Key::Down)}},
        {"^+{F5}", {Named(Key::F5, kCtrl | kShift)}},
        {"%(AB)c", {Ch('A', kAlt), Ch('B', kAlt), Ch('c')}},
        {"%()", {KeyStroke{kAlt}}},
        {"a~", {Ch('a'), Named(Key::Enter)}},
        {"{%}{+}{(}{}}{~}", {Ch('%'), Ch('+'), Ch('('), Ch('}'), Ch('~')}},
        {"{nosuchkey}x", {Ch('x')}},
        {"{unclosed", {Ch('{'), Ch('u'), Ch('n'), Ch('c'), Ch('l'), Ch('o'), Ch('s'), Ch('e'), Ch('d')}},
        {"\xc3\xa9\xe2\x82\xac", {Ch(U'\u00e9'), Ch(U'\u20ac')}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(StrokesOfKeys(c.keys), c.strokes) << c.keys;
}

// Answers are typed as they stand: notation characters are plain, and
// each line end is one Enter.
TEST(KeyNotation, TextAsItStands) {
    // A CR LF pair counts once, so these four line-end bytes give three Enters.
    EXPECT_EQ(StrokesOfText("%a+\r\nb\rc\n"),
              (KeyStrokes{Ch('%'), Ch('a'), Ch('+'), Named(Key::Enter), Ch('b'), Named(Key::Enter), Ch('c'),
                          Named(Key::Enter)}));
    // The byte 0xFF never occurs in UTF-8; it becomes one replacement character, not nothing.
    EXPECT_EQ(StrokesOfText("\xff"), KeyStrokes{Ch(U'\uFFFD')}) << "bytes that are no UTF-8";
}

}  // namespace
