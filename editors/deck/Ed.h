// The card editor (window code 117, EditorOpen 1): the deck card by card.
// It has no loop of its own: the main loop shows it and waits, and its
// handlers post codes. Until the editor is built, the window shows what it
// is and holds the deck as it is on disk.
#pragma once
#include "shell/EditorWindow.h"

class Ed : public EditorWindow<Ed> {
private:
    friend class SingleWindow<Ed>;
    Ed();
};
