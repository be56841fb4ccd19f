// Activations the program asks the window manager for, told apart from the
// user's choice of a window.
#pragma once

#include <functional>
#include <vector>

class QWidget;

namespace platform {

// Brings the window (shown already) to the front and asks the window
// manager to give it the keys.
void AskActivation(QWidget& window);

// Shows the window behind the one with the keys: the window manager is
// told not to give it the keys as it maps it.
void ShowBehind(QWidget& window);

// The window was restored from its minimised state (by the user, or by the
// program, which hands it control), the windows along with it (restored by
// the program as it goes). The window manager gives each the keys as it
// restores it, and may have given them to another window as the window
// went: the keys stay with the window. The restore counts as the user's
// choice of the window, and so does its activation on the restore, unless
// a request or a choice came since; the others' activations are late, and
// the one that gets the keys asks for the window asked for or chosen last.
void RestoredWith(QWidget& window, const std::vector<QWidget*>& along);

// The program restores the window from minimised itself: the window
// manager's showing of it that follows is the program's, not the user's
// choice of the window (a pager's restore).
void RestoringByProgram(QWidget& window);

// The windows the user chose (a pager, a click) as the window went away
// (the window manager minimised it), before the program acted on its
// going: the window manager gives the keys to one window as a window with
// the keys goes, the one given the keys last (or shown right after it),
// and so again as each window the program takes away goes; a window that
// gets them otherwise, and that the program did not ask for, was chosen.
// Asked as the program acts on the going; later is called for a window
// chosen after that, for a while (the user's choice crossed the program's
// minimise of the window).
std::vector<QWidget*> ChosenAsGone(const QWidget& gone, std::function<void(QWidget&)> later);

// Notes that the window manager is about to give the window the keys on
// the program's behalf (a window the program maps is activated).
void NoteActivationAsked(QWidget& window);

// Each activation of a window is judged as it comes, before the window's
// own handlers see it. Whether the window's last activation must claim
// nothing, because it is stale:
// - the keys have moved on to another of the program's windows already (the
//   window manager carried out a later request in the same breath);
// - the window manager carries out the program's request for this window
//   (or the activation on its map) only now, after a later request for
//   another window or after the user chose another window; that window is
//   then asked for again.
// A window the user chooses (a click, Alt+Tab, a pager) claims, also one the
// program asked for earlier once that request was carried out.
bool LateActivation(QWidget& window);

// Whether the user chose the window with its last activation: it was
// activated with no request of the program's to carry out, and not as the
// window manager maps it or as another window goes. A choice counts as a
// request made later than every request before it: the program's echoes
// that come after it are late.
bool ChosenByUser(QWidget& window);

// Whether another window was asked for by the program, or chosen by the
// user, since the window last had control (it was asked for or chosen, or
// activated other than late): keys it gets meanwhile were typed on the way
// to that window (the window manager gives them to it late, or before it
// carries out the later request).
bool OtherAskedSince(QWidget& window);

// The user may choose the window that has the keys already (a click on its
// title bar, as another window is about to come up): nothing activates it
// then, so claim is called, with ChosenByUser holding.
void ClaimWhenChosenWithTheKeys(QWidget& window, std::function<void()> claim);

}  // namespace platform
