// The geometry editor (window code 117, EditorOpen 2): wires, sources,
// loads, lines and ground edited in place in the model tables. Until the
// editor is built, the window shows what it is, holds the deck as it is on
// disk and takes part in the hand-over of control.
#pragma once
#include "shell/EditorWindow.h"

class Cad : public EditorWindow<Cad> {
public:
    // Mode 0 sets ActWin to 117 and runs the editor's loop until Esc (the
    // editor is unloaded and 114 left in slot 0) or a window code 112..123
    // (returned with the code in place); Ctrl+O, Ctrl+S and Ctrl+P are
    // consumed. Other modes return at once.
    void DisWed(int& mode);

private:
    friend class SingleWindow<Cad>;
    Cad();
};
