// The command mailbox through which the windows hand work to each other, and
// the wait that the running loop takes its commands with. Handlers only put
// codes in; whichever loop runs takes them out. One thread: handlers run
// only while a wait pumps events, so no locking is needed.
#pragma once
#include <array>

// Slot 0 the current code, slot 1 one pending code; 0 means none. A code is
// a key code plus 200 × the shift mask (Shift 1, Ctrl 2, Alt 4), or a code
// that a handler posts directly (window codes 112..123, 27 exit, ...).
extern std::array<int, 2> KeyQueue;

// Window code of the display routine entered last; -1 once the main window
// has been unloaded, which makes every wait return 27.
extern int ActWin;

// Into slot 0 when it is empty, else into slot 1 (replacing a pending code).
void PostCmd(int code);

// Key handlers: slot 0 := shift × 200 + keyCode, overwriting it; a modifier
// key (16, 17, 18) pressed alone posts 0. For windows that read the code
// back at once (the Generate dialog, the batch and capture windows).
void KeyCmd(int keyCode, int shift);

// The keys of the display windows (main, geometry, pattern, charts, 3D
// view) never replace or pass a code that waits to be acted on: a key goes
// into an empty slot 0 when nothing waits behind it, else into an empty
// slot 1 when nothing is in line, else it lines up (while the loop is busy
// it always lines up), so that keys given faster
// than the loop takes them (two in one pump, R R R while the runs load) are
// each acted on once, in turn. A key held down repeats only into an empty
// slot 0 and never lines up; a modifier key (16, 17, 18) pressed alone
// posts nothing.
void PostKey(int keyCode, int shift, bool repeat = false);
// A key typed into a display window that its own loop acts on (not one
// that hands control on): as PostKey, but typed while the loop is away (a
// run) with no code given before it waiting, it is given in that window,
// as PostGivenIn gives it (the window's loop acts on it after the load).
void PostKeyIn(int window, int keyCode, int shift, bool repeat = false);
// A command the user gives as code: a key's (shift × 200 + key code), a
// menu entry's, a menu shortcut's or a button's. It lines up as PostKey's
// keys do, so that a menu shortcut and the key typed after it are both
// acted on, in turn, also while the loop is busy.
void PostGiven(int code, bool repeat = false);
// A command given in the window of code window (a menu entry of its own, a
// key typed into it): it is for that window's loop. The window's code
// lines up before it unless that loop takes it next (the code given last
// waits and is for that window; the window's code waits, claimed as the
// window was clicked; or nothing waits and that loop waits for codes), so
// that the command is acted on in its window, in turn, also when given
// while another window runs, the loop is busy or away (a run). A held key
// (repeat) that would need the window's code is dropped.
void PostGivenIn(int window, int code, bool repeat = false);

// The loop acts on a code away from every window's loop (it runs the
// engine): until the next wait or busy time, a command given in a window
// lines up behind that window's code, whichever window's loop ran before.
void MarkAway();

// While the running loop brings windows up (a model load, the 3D view's
// start), slot 0 holds this mark: the windows shown meanwhile post nothing
// for themselves (their activation handlers take only an empty slot 0).
// A value that no key, window or handler posts (F1 opens the help): a code
// written over it is always one to act on.
constexpr int kBusyMark = 30000;

// Marks the loop busy: slot 0 := kBusyMark, slot 1 := 0; a key in slot 0
// that no wait has given yet, a code pending in slot 1 and every key given
// meanwhile line up. keepSlot0: the code in slot 0 is one the loop did not
// act on (a window handed it over as a reload was asked for): it is the
// first in line.
void MarkBusy(bool keepSlot0 = false);
// Ends the busy time and returns the first code given before or during it
// (a key in line, or a code a handler wrote over the mark), passing over
// codes equal to own (the window about to run anyway); 0 for none. The
// other keys stay in line for the next waits; what the windows shown
// posted for themselves goes.
int EndBusy(int own);

// A window activated claims control with its code: into an empty slot 0.
// One the user chose (platform::ChosenByUser) claims also over the busy
// mark, so that it gets control once the loop has brought its windows up,
// after the keys given before, and over another window's claim that no
// wait has given yet (the window the window manager gave the keys to as the
// one the user then restored went); behind such a claim that the loop acts
// on already, nothing given after it, its code lines up.
void ClaimControl(int code, bool chosen);

// A window that closes withdraws its claim of control (ClaimControl) that
// no wait has given yet, so that its code does not open it again (chosen
// by a pager and closed at once with Alt+F4, it stays closed).
void WithdrawClaim(int code);

// The code of the claim of control the last wait gave (in slot 0, or
// cleared from it as the window unloaded) when its window has closed since
// (WithdrawClaim) and the loop has not acted on it yet; 0 otherwise. Acted
// on, the claim would open the closed window anew (a window chosen by a
// pager and closed at once with Alt+F4).
int ClosedClaim();
// Drops that claim: slot 0 := back, the code the loop acts on in its place.
void DropClosedClaim(int back);

// Whether slot 0 holds the claim of a window the user chose
// (ClaimControl, chosen) as the last wait gave it.
bool ChoiceGiven();

// Whether the user chose a window (its code lined up behind, ClaimControl)
// after the loop's wait gave it another window's claim that the loop has
// not acted on yet: the main loop then takes the choice in its place.
bool ClaimPassedByChoice();

// The user chose the window with the code while it had the keys already (a
// click on its title bar, platform::ClaimWhenChosenWithTheKeys): it claims
// control as one chosen; while a code given before the choice waits (the
// key that opens another window), the window's code is given after it.
void ClaimChosenWithTheKeys(int code);

// Drops a code pending in slot 1 that a window posted for itself (PostCmd),
// keeping one the user gave (PostGiven's, or the one EndBusy handed out),
// for a loop that starts afresh.
void DropPosted();

// The code in slot 0 has been acted on: the next one moves in, slot 1's or
// else the first key in line (0 when none waits). For a loop that polls
// slot 0 instead of waiting.
void TakeNext();

// The code in slot 0 is acted on without a wait (the choice of a menu that
// the loop opened and handles at once): no wait gives it again.
void TakenAtOnce();

// Takes code out of line when it is the next code the user gave that waits
// behind slot 0 (a key typed into the window that still had the keys while
// the loop opened another); otherwise leaves everything in place.
bool TakeWaiting(int code);

// The next code the user gave that waits behind the one the loop acts on
// in slot 0 (in slot 1, first in line), taken out of line when mine(code)
// holds (a key typed on after the one that opened a box, which is the
// box's); 0 when none waits, it is not taken, or the loop is busy or away
// (keys given then are for the windows afterwards).
int TakeNextGivenIf(bool (*mine)(int code));

// Whether a code the user gave (a key, a menu command) waits for a wait to
// give it: in slot 0 not given yet, in slot 1, or in line.
bool KeyWaiting();

// Whether slot 0 holds the code the last wait gave and the user gave it (a
// key, a menu command: PostKey, PostGiven), not one a handler wrote or
// posted.
bool GivenByUser();

// The code in slot 0 has been acted on: waits in steps of stepMs
// milliseconds until the next code arrives; the caller reads slot 0
// afterwards. A code waiting (a key that came into an empty slot 0 since
// the last wait, slot 1, a key in line) is taken at once. A negative slot 0
// or a negative ActWin gives 27 and drops the keys in line. A wait ends a
// busy time that was not ended.
void WaitKey(int stepMs);

// A loop that polls slot 0 instead of waiting (the 3D view's frames) takes
// the code it finds there as a wait gives it: a window's claim of control
// there is then the claim the loop acts on, as after WaitKey (ChoiceGiven,
// ClaimPassedByChoice, ClosedClaim), and no longer one a close withdraws.
void TakePolled();

// Whether the loop is in a busy time (MarkBusy: a model load or the 3D
// view's start brings its windows up), which a window closed under it
// would cut short.
bool LoopBusy();

// Pumps the events once, then sleeps up to ms milliseconds. A termination
// request from the desktop (SIGTERM, SIGINT) arrives here as the exit code
// 27 in slot 0.
void Delay(int ms);

// Empty mailbox, no key in line and ActWin 0, as at start.
void ResetMailbox();
