#include "shell/lib/Mailbox.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "shell/lib/WinPos.h"

namespace {
constexpr int kExitCode = 27;
constexpr int kShiftKey = 16;
constexpr int kAltKey = 18;
// Keys given faster than the loop takes them wait in line behind the two
// slots (a bound for keys typed on while the loop was busy).
constexpr std::size_t kMaxKeysInLine = 32;
std::deque<int> g_keys;
bool g_busy = false;  // between MarkBusy and EndBusy
// A key posted into an empty slot 0 that no wait has given yet (while the
// loop acted on the code before and cleared the slot): the next wait gives
// it rather than clearing it.
int g_fresh = 0;
// The code the user gave that waits in slot 1 (0: none, or a window's own).
int g_givenPending = 0;
int g_waitGiven = 0;  // the code the last wait gave, when the user gave it
int g_acting = 0;     // the code the last wait gave (the loop acts on it in slot 0)
// A window's claim of control in slot 0 that no wait has given yet; whether
// the code the last wait gave was such a claim.
int g_claimed = 0;
bool g_claimedChosen = false;  // that claim is the user's choice of the window
bool g_actingClaim = false;
bool g_actingChoice = false;       // the claim the last wait gave was the user's choice
bool g_choiceBehindClaim = false;  // the user's choice lined up behind that claim
bool g_claimClosed = false;        // the window of that claim has closed since
// The code of a window's claim that waits behind slot 0 (in slot 1 or in
// line: lined up behind a claim the loop acted on, or written over the busy
// mark and handed out as the busy time ended); 0 for none. Taken into
// slot 0 (by a wait, or by a loop that moves slot 1 itself) it is a claim
// again; its window closed meanwhile, it goes.
int g_claimBehind = 0;
bool g_away = false;  // between MarkAway and the next wait or busy time
// The code the user gave last, and the window it is for: its own window
// code, the window it was given in (PostGivenIn), or 0 for whichever
// window's loop takes it.
int g_lastGiven = 0;
int g_lastIn = 0;
}  // namespace

std::array<int, 2> KeyQueue{};
int ActWin = 0;

void PostCmd(int code) {
    if (KeyQueue[0] == 0) {
        KeyQueue[0] = code;
        g_claimed = 0;
    } else {
        KeyQueue[1] = code;
        g_givenPending = 0;
    }
}

void KeyCmd(int keyCode, int shift) {
    KeyQueue[0] = shift * 200 + keyCode;
    if (keyCode >= kShiftKey && keyCode <= kAltKey && shift > 0) KeyQueue[0] = 0;
}

namespace {
bool ModifierAlone(int keyCode, int shift) { return keyCode >= kShiftKey && keyCode <= kAltKey && shift > 0; }
}  // namespace

void PostKey(int keyCode, int shift, bool repeat) {
    if (!ModifierAlone(keyCode, shift)) PostGiven(shift * 200 + keyCode, repeat);
}

void PostGiven(int code, bool repeat) {
    // While the loop is busy every key lines up: slot 0 holds the mark, and
    // what the windows shown write into the slots meanwhile goes at its end.
    // A key never passes one that waits: an empty slot 0 takes it only when
    // nothing waits behind it (a run clears slot 0 and leaves a key typed
    // after the Generate dialog's Enter in slot 1).
    const bool nextInLine = !g_busy && KeyQueue[1] == 0 && g_keys.empty();
    if (nextInLine && KeyQueue[0] == 0) {
        KeyQueue[0] = g_fresh = code;
    } else if (repeat) {
        return;
    } else if (nextInLine) {
        KeyQueue[1] = g_givenPending = code;
    } else if (g_keys.size() < kMaxKeysInLine) {
        g_keys.push_back(code);
    } else {
        return;
    }
    g_lastGiven = code;
    g_lastIn = code >= kFirstWinCode && code <= kLastWinCode ? code : 0;
}

namespace {
// The code that waits last: the last key in line, else slot 1's, else
// slot 0's when no wait gave it yet (0 for none or the busy mark).
int LastWaiting() {
    if (!g_keys.empty()) return g_keys.back();
    if (KeyQueue[1] != 0) return KeyQueue[1];
    return KeyQueue[0] == kBusyMark || KeyQueue[0] == g_acting ? 0 : KeyQueue[0];
}

// The window whose loop takes a code given now: the window the code given
// last is for while it waits; else the window that claimed control in
// slot 0, or, nothing waiting, the one whose loop waits (ActWin). 0 when
// no window's loop waits (the loop is busy or away), or it cannot be told
// (a code waits that may hand control away).
int WindowNext() {
    const int last = LastWaiting();
    if (last != 0 && last == g_lastGiven) return g_lastIn;
    if (g_busy || g_away) return 0;  // (what the windows wrote for themselves goes with the load)
    if (last == 0) return ActWin;
    return last >= kFirstWinCode && last <= kLastWinCode ? last : 0;
}
}  // namespace

void PostGivenIn(int window, int code, bool repeat) {
    if (WindowNext() != window) {
        if (repeat) return;
        PostGiven(window);
    }
    PostGiven(code, repeat);
    if (g_lastGiven == code) g_lastIn = window;
}

void PostKeyIn(int window, int keyCode, int shift, bool repeat) {
    if (ModifierAlone(keyCode, shift)) return;
    // Typed during a run with no code given before it waiting, the key is
    // the window's; else it follows the codes given before it (F3 n: the n
    // is the geometry window's; keys typed as an editor opens are its).
    const int last = LastWaiting();
    if (g_away && (last == 0 || last != g_lastGiven))
        PostGivenIn(window, shift * 200 + keyCode, repeat);
    else
        PostGiven(shift * 200 + keyCode, repeat);
}

void MarkAway() { g_away = true; }

void MarkBusy(bool keepSlot0) {
    if (KeyQueue[1] != 0) g_keys.push_front(KeyQueue[1]);
    // A key that came into the empty slot 0 after the code acted on was
    // cleared (a run's wait) is the first given.
    const bool fresh = g_fresh != 0 && KeyQueue[0] == g_fresh;
    if ((fresh || keepSlot0) && KeyQueue[0] != 0 && KeyQueue[0] != kBusyMark) g_keys.push_front(KeyQueue[0]);
    g_fresh = g_claimed = 0;
    KeyQueue = {kBusyMark, 0};
    g_busy = true;
    g_away = false;
}

namespace {
bool InLine(int code) { return std::find(g_keys.begin(), g_keys.end(), code) != g_keys.end(); }
}  // namespace

int EndBusy(int own) {
    g_busy = false;
    // A handler's code over the mark (a menu item, a button) comes after
    // the keys given before it.
    if (KeyQueue[0] != kBusyMark && KeyQueue[0] != 0) {
        g_keys.push_back(KeyQueue[0]);
        if (KeyQueue[0] == g_claimed) g_claimBehind = KeyQueue[0];  // a window chosen meanwhile
    }
    KeyQueue = {0, 0};
    g_claimed = 0;
    TakeNext();
    while (KeyQueue[0] != 0 && KeyQueue[0] == own) TakeNext();
    const int code = KeyQueue[0];
    KeyQueue[0] = 0;
    g_givenPending = code;  // the caller puts it in slot 1
    // (A claim handed out waits behind slot 0 still; one passed over as the
    // window about to run anyway goes.)
    if (g_claimBehind != code && !InLine(g_claimBehind)) g_claimBehind = 0;
    return code;
}

void ClaimControl(int code, bool chosen) {
    const bool claimed = KeyQueue[0] != 0 && KeyQueue[0] == g_claimed && KeyQueue[0] != g_fresh;
    if (KeyQueue[0] == 0 || (chosen && ((g_busy && KeyQueue[0] == kBusyMark) || claimed))) {
        KeyQueue[0] = g_claimed = code;
        g_claimedChosen = chosen;
        return;
    }
    // Behind another window's claim that the loop acts on, nothing given
    // after it, the chosen window's code lines up.
    if (chosen && g_actingClaim && KeyQueue[0] == g_acting && KeyQueue[0] != code && LastWaiting() == 0) {
        PostGiven(code);
        g_choiceBehindClaim = KeyQueue[1] == code;
        if (g_choiceBehindClaim) g_claimBehind = code;
    }
}

namespace {

// Takes the claim of code that waited behind slot 0 out: of slot 1, of the
// line, or of slot 0 where a loop moved it that takes slot 1 itself (no
// wait gave it).
void WithdrawBehind(int code) {
    g_claimBehind = 0;
    if (KeyQueue[1] == code && g_givenPending == code) {
        KeyQueue[1] = g_givenPending = 0;
        g_choiceBehindClaim = false;
    } else if (InLine(code)) {
        g_keys.erase(std::find(g_keys.begin(), g_keys.end(), code));
    } else if (KeyQueue[0] == code) {
        KeyQueue[0] = g_busy ? kBusyMark : 0;
    }
}

// Whether the code slot 0 holds now is the claim that waited behind it;
// the mark goes once the claim no longer waits behind.
bool ClaimCameIn() {
    if (g_claimBehind == 0 || KeyQueue[1] == g_claimBehind || InLine(g_claimBehind)) return false;
    return KeyQueue[0] == std::exchange(g_claimBehind, 0);
}
}  // namespace

void WithdrawClaim(int code) {
    if (g_actingClaim && g_acting == code && KeyQueue[0] == code) g_claimClosed = true;
    if (KeyQueue[0] == code && g_claimed == code) {
        KeyQueue[0] = g_busy ? kBusyMark : 0;
        g_claimed = 0;
    }
    if (g_claimBehind == code) WithdrawBehind(code);
}

int ClosedClaim() { return g_claimClosed && (KeyQueue[0] == g_acting || KeyQueue[0] == 0) ? g_acting : 0; }

void DropClosedClaim(int back) {
    if (ClosedClaim() == 0) return;
    KeyQueue[0] = g_acting = back;
    g_actingClaim = g_actingChoice = g_claimClosed = false;
}

bool ChoiceGiven() { return g_actingChoice && KeyQueue[0] == g_acting; }

bool ClaimPassedByChoice() {
    return g_actingClaim && g_choiceBehindClaim && KeyQueue[0] == g_acting && KeyQueue[1] != 0 &&
           KeyQueue[1] == g_givenPending;
}

void ClaimChosenWithTheKeys(int code) {
    const int last = LastWaiting();
    if (KeyQueue[0] == 0 || KeyQueue[0] == kBusyMark)
        ClaimControl(code, true);
    else if ((last != 0 ? last : KeyQueue[0]) != code)
        PostGiven(code);  // after the code given last, waiting or acted on
}

void DropPosted() {
    if (KeyQueue[1] != g_givenPending) KeyQueue[1] = 0;
}

void TakeNext() {
    g_fresh = g_claimed = 0;
    g_actingClaim = g_actingChoice = g_choiceBehindClaim = g_claimClosed = false;
    g_waitGiven = KeyQueue[1] == g_givenPending ? KeyQueue[1] : 0;
    g_givenPending = 0;
    KeyQueue[0] = KeyQueue[1];
    KeyQueue[1] = 0;
    if (KeyQueue[0] == 0 && !g_keys.empty()) {
        KeyQueue[0] = g_keys.front();
        g_keys.pop_front();
        g_waitGiven = KeyQueue[0];
    }
    g_acting = KeyQueue[0];
}

void TakenAtOnce() {
    g_fresh = g_claimed = 0;
    g_actingClaim = g_actingChoice = g_choiceBehindClaim = g_claimClosed = false;
    g_acting = KeyQueue[0];
}

bool TakeWaiting(int code) {
    if (KeyQueue[1] != 0) {
        if (KeyQueue[1] != code || KeyQueue[1] != g_givenPending) return false;
        KeyQueue[1] = g_givenPending = 0;
        return true;
    }
    if (g_keys.empty() || g_keys.front() != code) return false;
    g_keys.pop_front();
    return true;
}

int TakeNextGivenIf(bool (*mine)(int code)) {
    if (g_busy || g_away) return 0;
    const int code = KeyQueue[1] != 0  ? (KeyQueue[1] == g_givenPending ? KeyQueue[1] : 0)
                     : !g_keys.empty() ? g_keys.front()
                                       : 0;
    if (code == 0 || !mine(code)) return 0;
    if (KeyQueue[1] != 0)
        KeyQueue[1] = g_givenPending = 0;
    else
        g_keys.pop_front();
    return code;
}

bool KeyWaiting() {
    return (KeyQueue[0] != 0 && KeyQueue[0] == g_fresh) ||
           (KeyQueue[1] != 0 && KeyQueue[1] == g_givenPending) || !g_keys.empty();
}

bool GivenByUser() { return KeyQueue[0] != 0 && KeyQueue[0] == g_waitGiven; }

void WaitKey(int stepMs) {
    // A wait ends a busy time that was not ended (a load step given up).
    g_busy = g_away = false;
    if (KeyQueue[0] < 0 || ActWin < 0) {
        KeyQueue = {kExitCode, 0};
        g_keys.clear();
        g_claimBehind = 0;
        return;
    }
    bool claimBehind = false;  // the code taken is a claim that waited behind slot 0
    if (KeyQueue[0] == 0 || KeyQueue[0] != g_fresh) {
        TakeNext();
        claimBehind = ClaimCameIn();
    } else {
        g_waitGiven = KeyQueue[0];
    }
    g_fresh = 0;
    while (KeyQueue[0] == 0) {
        Delay(stepMs);
        if (ActWin < 0) KeyQueue[0] = kExitCode;
        g_waitGiven = KeyQueue[0] == g_fresh ? g_fresh : 0;
    }
    TakePolled();
    if (claimBehind) g_actingClaim = g_actingChoice = true;
}

void TakePolled() {
    const bool cameIn = ClaimCameIn();
    g_actingClaim = (KeyQueue[0] != 0 && KeyQueue[0] == g_claimed) || cameIn;
    g_actingChoice = g_actingClaim && (g_claimedChosen || cameIn);
    g_choiceBehindClaim = g_claimClosed = false;
    g_fresh = g_claimed = 0;
    g_acting = KeyQueue[0];
}

bool LoopBusy() { return g_busy; }

void Delay(int ms) {
    if (!platform::SleepPumping(ms)) platform::MsgBox("Error in wait");
    if (platform::TerminationRequested()) {
        // Ends the program the way the main window's Exit item does.
        platform::ClearTerminationRequest();
        KeyQueue[0] = kExitCode;
    }
}

void ResetMailbox() {
    KeyQueue = {0, 0};
    g_keys.clear();
    g_busy = false;
    g_fresh = 0;
    g_givenPending = 0;
    g_waitGiven = 0;
    g_acting = 0;
    g_claimed = g_claimBehind = 0;
    g_actingClaim = g_actingChoice = g_choiceBehindClaim = g_claimClosed = false;
    g_away = false;
    g_lastGiven = g_lastIn = 0;
    ActWin = 0;
}
