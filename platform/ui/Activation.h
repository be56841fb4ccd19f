// Activations the program asks the window manager for, told apart from the
// user's choice of a window.
#pragma once

class QWidget;

namespace platform {

// Brings the window (shown already) to the front and asks the window
// manager to give it the keys.
void AskActivation(QWidget& window);

// Notes that the window manager is about to give the window the keys on
// the program's behalf (a window the program maps is activated).
void NoteActivationAsked(QWidget& window);

// Whether the window, activated just now, must claim nothing, because the
// activation is stale or the program's echo:
// - the keys have moved on to another of the program's windows already (the
//   window manager carried out a later request in the same breath);
// - the window manager carries out the program's request for this window
//   (or the activation on its map) only now, after a later request for
//   another window, which is then asked for again.
// A window the user chooses (a click, Alt+Tab) claims, also one the program
// asked for earlier once that request was carried out.
bool LateActivation(QWidget& window);

}  // namespace platform
