// The grid editor (window code 117, EditorOpen 3): the deck in tabbed
// grids. Until the editor is built, the window shows what it is, holds the
// deck as it is on disk and takes part in the hand-over of control.
#pragma once
#include "shell/EditorWindow.h"

class FrmGrd : public EditorWindow<FrmGrd> {
public:
    // The editor's wait while it is visible (WaitKey, 20 ms): Esc unloads
    // the editor and leaves 114 in slot 0; 112..116 and 118..123 hand the
    // grids back to the model and return with the code in place; other
    // codes are the editor's own. Returns at once when the editor is hidden.
    static void Scan();

private:
    friend class SingleWindow<FrmGrd>;
    FrmGrd();
};
