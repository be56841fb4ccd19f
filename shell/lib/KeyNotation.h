// Key strings as the window scripts write them, turned into key strokes.
//
// The notation: "+" Shift, "^" Ctrl and "%" Alt hold for the next key, or
// for every key of a group in parentheses ("%(V)" is Alt+V); a modifier
// with nothing after it is pressed and released alone ("%" moves a window's
// focus to its menu bar). Names in braces are named keys, in any case
// ("{Tab}", "{up}", "{down}", "{Enter}", "{Esc}", "{F1}" ...), a number
// after the name repeats the key ("{down 4}"), and a single character in
// braces is typed as itself ("{%}", "{+}", "{(}"). "~" is Enter. Any other
// character, UTF-8, is typed as itself; an unknown name is skipped.
#pragma once
#include <string>
#include <vector>

#include "platform/x11/Keyboard.h"

using KeyStrokes = std::vector<platform::x11::KeyStroke>;

// The strokes of a key string in the notation above.
KeyStrokes StrokesOfKeys(const std::string& keys);

// The strokes that type text as it stands: every character itself, a line
// end (CR, LF or CR LF) one Enter.
KeyStrokes StrokesOfText(const std::string& text);
