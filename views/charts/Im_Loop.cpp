// The line chart's command loop: waits for the next code, lets the display
// state change, and draws again until a hand-over code arrives.
#include "export/FrmCap.h"
#include "model/ui/FrmWir.h"
#include "shell/lib/Mailbox.h"
#include "views/charts/Im.h"

namespace {
constexpr int kStepMs = 20;
constexpr int kCtrlP = 480;
constexpr int kMouseDrag = 1100;
constexpr int kMouseLeft = 1201;
}  // namespace

void Im::RunLoop() {
    ImDisplay& s = ImState();
    for (;;) {
        WaitKey(kStepMs);
        const int code = KeyQueue[0];
        if (IsHandOver(code)) return;
        bool rangeReset = false;
        if (code == kMouseLeft || code == kMouseDrag)
            CursorToMouse(s, MousePt.x);
        else if (code == kCtrlP)
            FrmCap::Load().ShowNormal();
        else
            rangeReset = ImCommand(s, code);
        if (rangeReset) RangeReset(s);
        // A closed window draws nothing; the loop waits for a hand-over.
        Im* window = IfLoaded();
        if (!window) continue;
        if (rangeReset) window->Geometry();
        window->Draw();
    }
}
