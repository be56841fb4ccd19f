// What the two matching windows share: their keys and their unload. Both
// write slot 0 of the mailbox themselves for the keys they pass on and
// ignore the others, so typing into their boxes never reaches the loop.
#pragma once
#include <functional>

class CodeWindow;
class QKeyEvent;

// Enter recomputes, Esc asks and unloads, Ctrl+P shows the capture window,
// Ctrl+O, Ctrl+S and F1..F12 go into slot 0. True when the key was taken.
// Before Enter and the codes for slot 0, boxLeft (when given) checks the
// box being typed into; a refusal takes the key.
bool MatchKey(QKeyEvent* event, CodeWindow& window, const std::function<void()>& recompute,
              const std::function<bool()>& boxLeft = {});

// A matching window unloads: no tool is loaded and the geometry window
// takes over unless the caller writes another code afterwards.
void MatchUnloaded();

// Closes the window and shows the other matching tool, which the main
// loop then waits on (code 121). After a run with a matching element the
// last run's impedance is the element's input, not the antenna's: the
// other tool then takes the antenna impedance of the closing one.
void SwitchTool(CodeWindow& from, const std::function<CodeWindow&()>& showOther);
