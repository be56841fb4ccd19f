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
// key (16, 17, 18) pressed alone posts 0.
void KeyCmd(int keyCode, int shift);

// Waits in steps of stepMs milliseconds until a code arrives; the caller
// reads slot 0 afterwards. A negative slot 0 or a negative ActWin gives 27;
// a pending code in slot 1 is taken at once.
void WaitKey(int stepMs);

// Pumps the events once, then sleeps up to ms milliseconds. A termination
// request from the desktop (SIGTERM, SIGINT) arrives here as the exit code
// 27 in slot 0.
void Delay(int ms);

// Empty mailbox and ActWin 0, as at start.
void ResetMailbox();
