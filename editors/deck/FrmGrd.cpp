#include "editors/deck/FrmGrd.h"

namespace {
constexpr int kStepMs = 20;
constexpr int kExitCode = 27;
constexpr int kGeometryCode = 114;

bool HandsBack(int code) { return code >= 112 && code <= 123 && code != kEditorCode; }
}  // namespace

FrmGrd::FrmGrd() : EditorWindow(GridEditor, QStringLiteral("Grid editor  (F6)")) {
    AddNote(QStringLiteral("The grid editor is not available in this version."));
}

void FrmGrd::Scan() {
    // The window may be closed during a wait, which frees it: it is looked
    // up afresh each time.
    for (;;) {
        const FrmGrd* window = IfLoaded();
        if (!window || !window->isVisible()) return;
        WaitKey(kStepMs);
        const int code = KeyQueue[0];
        if (code == kExitCode) {
            Unload();
            KeyQueue[0] = kGeometryCode;
            return;
        }
        if (HandsBack(code)) return;
    }
}
