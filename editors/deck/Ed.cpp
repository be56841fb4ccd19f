#include "editors/deck/Ed.h"

Ed::Ed() : EditorWindow(CardEditor, QStringLiteral("Card editor  (F6)")) {
    AddNote(QStringLiteral("The card editor is not available in this version."));
}
