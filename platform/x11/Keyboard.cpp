/*
 * Types key strokes and reads or sets Caps Lock by talking to the X server, each public call over
 * a connection it opens for itself. Type reads the keyboard map once, turns each stroke into a key
 * symbol, looks up the key and Shift level that give it, and sends presses and releases through
 * XTest. The Caps Lock calls use XKB, which must be enabled on the connection before the state is
 * read or changed.
 */
#include "platform/x11/Keyboard.h"

#include <xcb/xtest.h>

#include <cstdint>

#include "platform/x11/Xcb.h"

// The XKB header names a structure member "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace platform::x11 {
namespace {

constexpr xcb_keysym_t kShiftL = 0xffe1;
constexpr xcb_keysym_t kControlL = 0xffe3;
constexpr xcb_keysym_t kAltL = 0xffe9;

// Latin-1 characters are their own key symbols, all others are 0x01000000
// above their code point.
xcb_keysym_t CharSym(char32_t ch) {
    if ((ch >= 0x20 && ch <= 0x7e) || (ch >= 0xa0 && ch <= 0xff)) return ch;
    return 0x01000000 | ch;
}

// The keyboard map: which key gives which symbol, at its first level and
// with Shift.
class KeyMap {
public:
    explicit KeyMap(xcb_connection_t* c) {
        const xcb_setup_t* setup = xcb_get_setup(c);
        m_min = setup->min_keycode;
        const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
        const auto reply =
            Take(xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, m_min, count), nullptr));
        if (!reply) return;
        m_perCode = reply->keysyms_per_keycode;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
        m_syms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(reply.get()));
    }
    // The key that gives sym, and whether it needs Shift; false when none does.
    bool Find(xcb_keysym_t sym, xcb_keycode_t& code, bool& shift) const {
        // Searches all keys at the first level before any at the shifted one, so Shift is used
        // only when needed. After a failed map request m_perCode is 0 and the loop never starts.
        for (int level = 0; level < 2 && level < m_perCode; ++level)
            for (std::size_t at = level; at < m_syms.size(); at += m_perCode)
                if (m_syms[at] == sym) {
                    // With m_min 8 and 7 symbols per key, index 211 is level 1 of key 8 + 30 = 38.
                    code = static_cast<xcb_keycode_t>(m_min + at / m_perCode);
                    shift = level == 1;
                    return true;
                }
        return false;
    }

private:
    xcb_keycode_t m_min = 0;
    int m_perCode = 0;
    std::vector<xcb_keysym_t> m_syms;
};

void Fake(xcb_connection_t* c, std::uint8_t type, xcb_keycode_t code) {
    xcb_test_fake_input(c, type, code, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
}

// Presses the modifiers and the key, and releases them in reverse.
void Stroke(xcb_connection_t* c, const KeyMap& map, const KeyStroke& stroke) {
    const xcb_keysym_t sym = stroke.key != Key::None ? static_cast<xcb_keysym_t>(stroke.key)
                             : stroke.character != 0 ? CharSym(stroke.character)
                                                     : 0;
    xcb_keycode_t code = 0;
    bool shift = false;
    // Leaves before any modifier is pressed, so a symbol without a key sends nothing at all.
    if (sym != 0 && !map.Find(sym, code, shift)) return;
    std::vector<xcb_keycode_t> held;
    const auto hold = [&](bool wanted, xcb_keysym_t modifier) {
        xcb_keycode_t key = 0;
        bool unused = false;
        if (wanted && map.Find(modifier, key, unused)) held.push_back(key);
    };
    hold(stroke.modifiers & ModControl, kControlL);
    hold(stroke.modifiers & ModAlt, kAltL);
    // A shifted symbol adds Shift by itself: Control with a shifted 'A' presses Control, Shift and
    // the key, then releases the key, Shift and Control.
    hold(shift || (stroke.modifiers & ModShift), kShiftL);
    for (xcb_keycode_t key : held) Fake(c, XCB_KEY_PRESS, key);
    if (code != 0) {
        Fake(c, XCB_KEY_PRESS, code);
        Fake(c, XCB_KEY_RELEASE, code);
    }
    for (auto key = held.rbegin(); key != held.rend(); ++key) Fake(c, XCB_KEY_RELEASE, *key);
}

bool HasExtension(xcb_connection_t* c, xcb_extension_t* extension) {
    const xcb_query_extension_reply_t* data = xcb_get_extension_data(c, extension);
    return data != nullptr && data->present;
}

// Makes the XKB requests usable on this connection.
bool UseXkb(xcb_connection_t* c) {
    // XCB shuts the connection down when a request of an absent extension is sent, so presence is
    // checked first.
    if (!HasExtension(c, &xcb_xkb_id)) return false;
    const auto reply = Take(xcb_xkb_use_extension_reply(
        c, xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
    return reply && reply->supported;
}

bool CapsLocked(xcb_connection_t* c) {
    const auto state =
        Take(xcb_xkb_get_state_reply(c, xcb_xkb_get_state(c, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    return state && (state->lockedMods & XCB_MOD_MASK_LOCK) != 0;
}

}  // namespace

bool Type(const std::vector<KeyStroke>& strokes) {
    Connection x;
    if (!x || !HasExtension(x.Get(), &xcb_test_id)) return false;
    const KeyMap map(x.Get());
    for (const KeyStroke& stroke : strokes) Stroke(x.Get(), map, stroke);
    // Fake only queues its events; the round trip gets them to the server before x is destroyed.
    x.RoundTrip();
    return true;
}

bool CapsLockOn() {
    Connection x;
    return x && UseXkb(x.Get()) && CapsLocked(x.Get());
}

bool SetCapsLockOn(bool on) {
    Connection x;
    if (!x || !UseXkb(x.Get())) return false;
    // The mask limits the change to the Lock modifier, so other locks such as Num Lock stay as
    // they are.
    xcb_xkb_latch_lock_state(x.Get(), XCB_XKB_ID_USE_CORE_KBD, XCB_MOD_MASK_LOCK, on ? XCB_MOD_MASK_LOCK : 0,
                             0, 0, 0, 0, 0);
    // The server handles a connection's requests in order, so this reading already shows the
    // change.
    return CapsLocked(x.Get()) == on;
}

}  // namespace platform::x11
