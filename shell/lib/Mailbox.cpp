#include "shell/lib/Mailbox.h"

#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"

namespace {
constexpr int kExitCode = 27;
constexpr int kShiftKey = 16;
constexpr int kAltKey = 18;
}  // namespace

std::array<int, 2> KeyQueue{};
int ActWin = 0;

void PostCmd(int code) {
    if (KeyQueue[0] == 0)
        KeyQueue[0] = code;
    else
        KeyQueue[1] = code;
}

void KeyCmd(int keyCode, int shift) {
    KeyQueue[0] = shift * 200 + keyCode;
    if (keyCode >= kShiftKey && keyCode <= kAltKey && shift > 0) KeyQueue[0] = 0;
}

void WaitKey(int stepMs) {
    if (KeyQueue[0] < 0) {
        KeyQueue = {kExitCode, 0};
        return;
    }
    if (KeyQueue[1] != 0) {
        KeyQueue = {KeyQueue[1], 0};
        return;
    }
    KeyQueue[0] = 0;
    for (;;) {
        Delay(stepMs);
        if (ActWin < 0) {
            KeyQueue[0] = kExitCode;
            return;
        }
        if (KeyQueue[0] != 0) return;
    }
}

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
    ActWin = 0;
}
