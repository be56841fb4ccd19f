/*
 * Turns key strings in the script notation, or plain text, into lists of key strokes. For the
 * notation a parser walks the string once from left to right: it gathers the modifiers in front of
 * a key, then reads a plain character, a braced name or a group, and a group calls the same step
 * again with its modifiers passed down. These steps share one read position and one result list,
 * and each pass moves the position on by at least a byte, so malformed input ends too. Plain text
 * skips the parser and shares only the UTF-8 decoding.
 */
#include "shell/lib/KeyNotation.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

namespace {

using platform::x11::Key;
using platform::x11::KeyStroke;

// The character that starts at text[at], which moves past it; U+FFFD for
// bytes that are no UTF-8.
char32_t NextChar(const std::string& text, std::size_t& at) {
    // Needs at < text.size(); both callers' loops and the non-empty brace text ensure it.
    const auto lead = static_cast<unsigned char>(text[at++]);
    const int more = lead < 0x80             ? 0
                     : (lead & 0xE0) == 0xC0 ? 1
                     : (lead & 0xF0) == 0xE0 ? 2
                     : (lead & 0xF8) == 0xF0 ? 3
                                             : -1;
    if (more < 0) return U'\uFFFD';
    // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three bytes
    // to follow. C3 A9 gives 3, then 3 << 6 | 0x29 = U+00E9.
    char32_t ch = more == 0 ? lead : lead & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        // The byte that breaks the sequence is not consumed, so C3 41 gives U+FFFD and then "A".
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return U'\uFFFD';
        ch = (ch << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return ch;
}

// 0 doubles as "no modifier", which ends the gathering loop in Unit.
int ModifierOf(char ch) {
    switch (ch) {
        case '+':
            return platform::x11::ModShift;
        case '^':
            return platform::x11::ModControl;
        case '%':
            return platform::x11::ModAlt;
        default:
            return 0;
    }
}

// The named key, Key::None when the name is unknown.
Key NamedKey(std::string name) {
    // clang-format off
    static const std::map<std::string, Key> kNames = {
        {"ENTER", Key::Enter}, {"TAB", Key::Tab}, {"ESC", Key::Escape}, {"ESCAPE", Key::Escape},
        {"BS", Key::Backspace}, {"BKSP", Key::Backspace}, {"BACKSPACE", Key::Backspace},
        {"DEL", Key::Delete}, {"DELETE", Key::Delete}, {"INS", Key::Insert}, {"INSERT", Key::Insert},
        {"HOME", Key::Home}, {"END", Key::End}, {"PGUP", Key::PageUp}, {"PGDN", Key::PageDown},
        {"UP", Key::Up}, {"DOWN", Key::Down}, {"LEFT", Key::Left}, {"RIGHT", Key::Right},
        {"F1", Key::F1}, {"F2", Key::F2}, {"F3", Key::F3}, {"F4", Key::F4}, {"F5", Key::F5},
        {"F6", Key::F6}, {"F7", Key::F7}, {"F8", Key::F8}, {"F9", Key::F9}, {"F10", Key::F10},
        {"F11", Key::F11}, {"F12", Key::F12}};
    // clang-format on
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    const auto it = kNames.find(name);
    return it == kNames.end() ? Key::None : it->second;
}

class KeyParser {
public:
    explicit KeyParser(const std::string& keys) : m_keys(keys) {}
    KeyStrokes Strokes() {
        while (m_at < m_keys.size()) Unit(0);
        return m_strokes;
    }

private:
    // One key, or one group in parentheses, with the modifiers written in
    // front of it held as well as those given.
    void Unit(int modifiers) {
        while (m_at < m_keys.size() && ModifierOf(m_keys[m_at])) modifiers |= ModifierOf(m_keys[m_at++]);
        if (m_at == m_keys.size()) {
            if (modifiers != 0) m_strokes.push_back({modifiers});
            return;
        }
        switch (m_keys[m_at]) {
            case '(':
                Group(modifiers);
                return;
            case '~':
                ++m_at;
                m_strokes.push_back({modifiers, Key::Enter});
                return;
            case '{':
                if (Braces(modifiers)) return;
                break;
            default:
                break;
        }
        // An unclosed "{" arrives here too: Braces left m_at on it, so it is typed with its
        // modifiers.
        m_strokes.push_back({modifiers, Key::None, NextChar(m_keys, m_at)});
    }

    // Modifiers add up through nesting: in "+(a^(b))" a gets Shift, b Shift and Ctrl. A missing
    // ")" ends the group at the end of the string.
    void Group(int modifiers) {
        ++m_at;
        const std::size_t before = m_strokes.size();
        while (m_at < m_keys.size() && m_keys[m_at] != ')') Unit(modifiers);
        if (m_at < m_keys.size()) ++m_at;
        // A group that gave no stroke, as in "%()", still presses its modifiers alone.
        if (m_strokes.size() == before && modifiers != 0) m_strokes.push_back({modifiers});
    }

    // A name or a character in braces, with an optional count; false when
    // the brace opens nothing (no closing brace), so it is typed itself.
    bool Braces(int modifiers) {
        // The search starts one character past the brace's first, so that "{}}" types "}".
        const std::size_t close = m_keys.find('}', m_at + 2);
        if (close == std::string::npos) return false;
        std::string inner = m_keys.substr(m_at + 1, close - m_at - 1);
        m_at = close + 1;
        int count = 1;
        // A blank in first place is the key itself: "{ }" types a space, "{  3}" three.
        if (const std::size_t blank = inner.rfind(' '); blank != std::string::npos && blank > 0) {
            // Text that is no number leaves count at 1; zero or a negative number gives no stroke.
            std::from_chars(inner.data() + blank + 1, inner.data() + inner.size(), count);
            inner.resize(blank);
        }
        std::size_t at = 0;
        const char32_t ch = NextChar(inner, at);
        // Decoding decides between character and name: when one character uses up inner, even one
        // of several bytes, it is typed.
        const KeyStroke stroke =
            at == inner.size() ? KeyStroke{modifiers, Key::None, ch} : KeyStroke{modifiers, NamedKey(inner)};
        if (stroke.character != 0 || stroke.key != Key::None)
            for (int i = 0; i < count; ++i) m_strokes.push_back(stroke);
        return true;
    }

    // A reference, so the string must outlive the parser.
    const std::string& m_keys;
    std::size_t m_at = 0;
    KeyStrokes m_strokes;
};

}  // namespace

KeyStrokes StrokesOfKeys(const std::string& keys) { return KeyParser(keys).Strokes(); }

KeyStrokes StrokesOfText(const std::string& text) {
    KeyStrokes strokes;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '\r' || text[at] == '\n') {
            // Only CR before LF pairs up; LF CR gives two Enters.
            const bool pair = text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
            at += pair ? 2 : 1;
            strokes.push_back({0, Key::Enter});
        } else {
            strokes.push_back({0, Key::None, NextChar(text, at)});
        }
    }
    return strokes;
}
