#include "editors/geometry/Cad.h"

#include "shell/FrmCol.h"

namespace {
constexpr int kStepMs = 20;
constexpr int kExitCode = 27;
constexpr int kGeometryCode = 114;
constexpr int kColoursCode = 481;  // Ctrl+Q
}  // namespace

Cad::Cad() : EditorWindow(GeometryEditor, QStringLiteral("Geometry editor  (F6)")) {
    AddNote(QStringLiteral("The geometry editor is not available in this version."));
}

void Cad::DisWed(int& mode) {
    if (mode != 0) return;
    ActWin = kEditorCode;
    for (;;) {
        WaitKey(kStepMs);
        const int code = KeyQueue[0];
        if (code == kExitCode) {
            Unload();  // when the user closed it, it is gone already
            KeyQueue[0] = kGeometryCode;
            return;
        }
        if (code >= 112 && code <= 123) return;
        if (code == kColoursCode) FrmCol::Show();
    }
}
