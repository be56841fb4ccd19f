// The three deck editors share the window code 117 and the cell EditorOpen,
// which tells the rest of the program which of them is open. While one is
// open, the deck loader reads the deck the editor holds: the card editor's
// lines, or out/temp.nec, which the geometry and grid editors write.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "model/DeckCheck.h"
#include "model/DeckView.h"
#include "model/SaveCheck.h"
#include "platform/core/Dialogs.h"
#include "shell/CodeWindow.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/WinSys.h"

// Values of EditorOpen while an editor is open.
enum EditorKind { CardEditor = 1, GeometryEditor = 2, GridEditor = 3 };

constexpr int kEditorCode = 117;
constexpr int kGeometryWindowCode = 114;

// The question before an editor's unsaved changes are left (its window
// closed, its New or Open, another model opened): Yes saves them (save:
// true when the deck reached its file), No lets them go. A Yes whose save
// did not happen (a box refused it, No at the check) counts as Cancel:
// false, and the changes stay.
inline bool ChangesSettled(const std::string& question, const std::string& title,
                           const std::function<bool()>& save) {
    const int answer = platform::MsgBox(
        question, platform::MbYesNoCancel + platform::MbExclamation + platform::MbDefaultButton3, title);
    if (answer == platform::AnsCancel || (answer == platform::AnsYes && !save())) return false;
    DeckDirty = 0;
    return true;
}

template <class T>
class EditorWindow : public SingleWindow<T> {
protected:
    EditorWindow(EditorKind kind, const QString& caption,
                 const platform::TwipsRect& place = {5220, 1000, 7200, 6000})
        : SingleWindow<T>(kEditorCode, caption, place), m_kind(kind) {}

    // Takes the current model's deck as it is on disk.
    void Form_Load() override {
        SingleWindow<T>::Form_Load();
        EditorOpen = m_kind;
        LoadLines(ModelDir + ModelName + ModelExt, 1, m_deck);
        if (m_kind == CardEditor)
            SetCardEditorDeck([this] { return m_deck; });
        else
            SaveLines(EditorDeckPath(), m_deck);
    }
    // Whether this editor may take the file at path, by its own Open or
    // Save As, as by the main window's keys and menus: not while another
    // editor holds it, under whatever name (EditorMayOpen, whose box then
    // says so).
    bool MayTake(const std::string& path) const { return EditorMayOpen(path, m_kind); }
    // The check before the deck is handed on (to a run, or to the window
    // the user went to). No at its question keeps the editor: it comes to
    // the front with the keys before the loop waits again, so that the
    // window the question stood over, given the keys back as the box
    // closes, hands nothing on (its claim would ask again at once).
    bool HandOverAccepted(HandOverCheck& check, const std::vector<std::string>& deck,
                          const std::function<std::vector<std::string>()>& moved, const std::string& title) {
        if (check.Accepted(deck, moved, title)) return true;
        BringToFrontWithTheKeys(*this);
        return false;
    }
    // The geometry and grid editors hand control to the geometry window, as
    // their own loop does on Esc: that loop, when running, ends, and another
    // window's loop (the editor closed after the user chose another window)
    // leaves for the geometry window and the deck's reload rather than
    // taking an Esc of its own (which would end the program from the main
    // window). A claim of the closed editor, not yet acted on, goes with it.
    void Form_Unload() override {
        SingleWindow<T>::Form_Unload();
        if (EditorOpen == m_kind) EditorOpen = 0;
        if (m_kind == CardEditor)
            SetCardEditorDeck({});
        else if (KeyQueue[0] == 0 || KeyQueue[0] == kEditorCode)
            KeyQueue[0] = kGeometryWindowCode;
    }

private:
    EditorKind m_kind;
    std::vector<std::string> m_deck;  // the deck lines the editor holds
};
