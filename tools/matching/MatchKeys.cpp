/*
 * Routes the keys of the two matching windows and handles their unloading and the change from one
 * to the other. Control passes on through slot 0 of the mailbox, which holds one code, so the last
 * write decides which window the loop serves next.
 */
#include "tools/matching/MatchKeys.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "export/FrmCap.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/core/Keys.h"
#include "shell/CodeWindow.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Services.h"
#include "tools/matching/lib/HandOver.h"

namespace {
constexpr int kEnter = 13, kEsc = 27, kOpen = 479, kSaveOut = 483, kCapture = 480;
constexpr int kGeometry = 114, kMatching = 121;
}  // namespace

bool MatchKey(QKeyEvent* event, CodeWindow& window, const std::function<void()>& recompute,
              const std::function<bool()>& boxLeft) {
    const platform::KeyDown key = platform::TranslateKey(event->key(), event->modifiers());
    const bool modifierAlone = key.keyCode >= 16 && key.keyCode <= 18;
    // Each modifier adds a multiple of 200, so Ctrl+O is 79 + 400 = 479; a modifier pressed alone
    // gives 0 and falls through to false.
    const int code = modifierAlone ? 0 : key.keyCode + 200 * key.shift;
    const bool leaves = code == kEnter || code == kOpen || code == kSaveOut || (code >= 112 && code <= 123);
    // A refused box swallows the key, so neither a recompute nor a posted code works on a bad
    // number.
    if (leaves && boxLeft && !boxLeft()) return true;
    if (code == kEnter) {
        recompute();
    } else if (code == kEsc) {
        if (AskYesNo("Matching", "Exit window ?", platform::MbQuestion)) window.close();
    } else if (code == kCapture) {
        FrmCap::Load().ShowNormal();
    } else if (code == kOpen || code == kSaveOut || (code >= 112 && code <= 123)) {
        PostGiven(code);
    } else {
        return false;
    }
    return true;
}

void MatchUnloaded() {
    MatchTool = 0;
    KeyQueue[0] = kGeometry;
}

void SwitchTool(CodeWindow& from, const std::function<CodeWindow&()>& showOther) {
    const char* const antenna[] = {"TxtZant(1)", "TxtZant(2)"};
    QString kept[2];
    // Read before the close, while the boxes still hold their texts.
    for (int i = 0; i < 2; ++i) kept[i] = from.Control<QLineEdit>(antenna[i])->text();
    from.close();
    CodeWindow& to = showOther();
    bool elementRun = false;
    for (int row = 1; row <= WirCnt; ++row)
        elementRun |= WireTab.Tag[row] == kNetFeedTag || WireTab.Tag[row] == kFeedTag;
    if (elementRun)
        for (int i = 0; i < 2; ++i) to.Control<QLineEdit>(antenna[i])->setText(kept[i]);
    // Must follow the close, whose unload puts the geometry code in the same slot.
    KeyQueue[0] = kMatching;
    platform::PumpEvents();
}
