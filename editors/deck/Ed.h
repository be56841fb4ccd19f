// The card editor "Edit NEC input-file" (window code 117, EditorOpen 1):
// the deck one card a line in the list Lst; the line under the caret is
// shown split into the labelled field boxes of its card's frame, with its
// comment in TxtC. The frames, labels and captions come from the card
// description file data/Edit2.txt (data/Edit4.txt for the NEC-4 engine).
//
// The editor has no loop of its own: the main loop shows it and waits, its
// handlers act at once and hand control back only through slot 0 (117 on
// activation, 118 from CmdCalc, F1..F12) or by unloading. While it is open
// the deck loader reads the deck from Lst (model/DeckView.h), so the model,
// the geometry window and Run use the deck as shown, saved or not.
//
// Each item of Lst keeps the line's bytes as read beside the text shown;
// only StoreLine rebuilds a line, so lines not edited are written back
// byte for byte.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "editors/deck/ed/EdLine.h"
#include "model/SaveCheck.h"
#include "shell/CodeWindow.h"
#include "shell/lib/FileHelpers.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class Ed : public SingleWindow<Ed> {
    Q_OBJECT
public:
    // Makes the caret line the edited line, storing the line shown before.
    void SelLine();
    // Writes the boxes back into the pending line when they changed;
    // false, with nothing written, when a box refused its text
    // (BoxesTaken).
    bool StoreLine();
    // The command handler: key code and state (1 Shift, 2 Ctrl, 4 Alt;
    // negative when the key was pressed in a box); buttons and menu items
    // pass a combined code with state 0. True when the key was consumed.
    bool DoKey(int k, int s);
    // Clears the selection of every line.
    void RemSel();

    // Reads a deck file into Lst; nothing changes when it cannot be opened.
    // False when the file is there but could not be read whole (a box has
    // said why): the editor then holds no deck it could save.
    bool LoadDeck(const std::string& folder, const std::string& name, const std::string& ext);
    // Writes Lst (but the end line); true when the whole file was written.
    // A file another program changed since it was read is asked about first
    // (HeldFile).
    bool WriteDeck(const std::string& folder, const std::string& name, const std::string& ext);
    // Saves, asking for a name when needed; true only when the deck reached
    // its file.
    bool SaveDeck();
    // The question about unsaved changes; false when the user cancels.
    bool AskSave();

    // The deck lines (bytes, the end line left out).
    std::vector<std::string> Lines() const;
    // Before the deck in the list goes to a run: the line shown is stored
    // and the deck passes the check a save passes; false when a box
    // refused its text or the user keeps the editor at the question.
    bool HandsOn();

    // Menu handlers of the File and Options menus.
    void New_Click();
    void Open_Click();
    // Stores the line shown and saves: false when a box refused its text.
    bool Save_Click();
    void SaveAs_Click();
    void MnuS_Click(int i);

    // Controls, under the names the handlers use; control arrays keep their
    // item numbers as indexes (index 0 unused where numbering starts at 1).
    std::array<QGroupBox*, 4> Fra{};
    std::array<QLineEdit*, 28> Txt{};
    std::array<QLabel*, 28> lbl{};
    QLineEdit* TxtC = nullptr;
    QPushButton *CmdCmnt = nullptr, *Insert = nullptr, *Delete = nullptr, *CmdSave = nullptr,
                *CmdCalc = nullptr;
    QListWidget* Lst = nullptr;
    QComboBox *CmbCard = nullptr, *CmbTyp = nullptr, *CmbGnd = nullptr, *CmbLD5 = nullptr, *CmbLD7 = nullptr;
    std::array<QComboBox*, 4> CmbXnda{};
    QAction *cmnt = nullptr, *new_ = nullptr, *open = nullptr, *save = nullptr, *saveas = nullptr;
    QAction *MnuPrt = nullptr, *exit = nullptr;
    std::array<QAction*, 4> MnuS{};

    // The classification of the line shown, and the line bookkeeping.
    LineClass Cur;
    int CurLine = 1, PendLine = 0, Anchor = 0, FocusBox = 1;
    char EditState = 'U';
    int NeedRead = 0, AskName = 0;
    std::string InsCard, InsType;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool QueryUnload() override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class SingleWindow<Ed>;
    Ed();
    ~Ed() override;

    void BuildForm();
    void BuildMenus();
    bool ReadCardDescs();
    void ReadPickers();

    // The list: bytes per item, caret and end line.
    std::string LineAt(int row) const;
    void SetLine(int row, const std::string& bytes);
    void InsertLine(int row, const std::string& bytes);
    int Caret() const;
    void SetCaret(int row);
    int EndRow() const;
    std::array<QComboBox*, 9> Pickers() const;
    void LinesInserted(int row, int count);
    void LinesRemoved(const std::vector<int>& rows);

    // Showing a line: the frame, labels and boxes, then the fields.
    void ShowLine();
    void ApplyFrame();
    void FitLabels();
    void KeepLeastSize();
    void FillBoxes(const std::string& line);
    QLineEdit* Box(int n) const { return Txt[static_cast<std::size_t>(Cur.BoxOfs + n)]; }
    QLabel* Label(int n) const { return lbl[static_cast<std::size_t>(Cur.BoxOfs + n)]; }
    bool BoxShown(int n) const;
    void FocusBoxN(int n);
    std::string BoxBytes(int n) const;
    // The boxes changed since the line was shown hold what the line may
    // take (a TAB typed counts as a blank); the first that does not gets
    // back what it showed, after a message naming it, and takes the focus.
    bool BoxesTaken();
    // The comment box and a comment frame's text hold no line break (what
    // follows it would be read as a card of its own), and an SY line's text
    // symbols that can be worked out (LineRefusal); a text that does not
    // gets back what it showed, after a message.
    bool TextsTaken();
    // The boxes and the comment box show what they showed when the line was
    // shown or last stored: storing them changes nothing.
    bool BoxesShowLine() const;
    // The fields the pending line holds in the list, box by box: what a box
    // is checked against, and what a refused box gets back. A line just
    // inserted holds its card alone, whatever the boxes copied from the
    // line above show.
    std::vector<std::string> HeldFields() const;
    // Whole lines that reach the list without going through the boxes
    // (pasted, uncommented) hold in every field what its box would take
    // (LineRefusal); the first that does not is named in a message ending
    // with closing, and nothing changes.
    bool LinesTaken(const std::vector<std::string>& lines, const std::string& closing);
    std::string CommentBytes() const;

    // Commands of DoKey.
    void CutCopy(int code);
    void Paste();
    void InsertNew();
    void ToggleComment();
    void Redraw();
    void UpdateCaption();

    // Keys and focus of the controls.
    bool OnKey(QKeyEvent* event);
    bool ListKey(int k, int s);
    bool BoxKey(int i, int k, int s);
    bool CommKey(int k, int s);
    bool PickKey(QComboBox* picker, int k, int s);
    void BoxFocusIn(int i);
    void OnFocusOut(QComboBox* picker);
    void ClosePicker(QComboBox* picker);
    void ListPressed();

    // The value pickers.
    void HideBoxes(int p, const QString& caption);
    void ShowBoxes();
    void PlacePicker(QComboBox* picker, int box, int dx);
    void OpenCardPicker();
    void CardClick();
    void CloseCardPicker();
    void OpenTypePicker();
    void TypeClick();
    void CloseTypePicker();
    void OpenMaterial(QComboBox* picker);
    void ApplyMaterial(QComboBox* picker);
    // A text the open ground or material picker writes into box n.
    struct PickedText {
        int n;
        std::string text;
    };
    // What the picker's choice writes: a preset's values, or the text
    // typed (the ground picker's split at its comma, "*" for a missing
    // one); nothing when the picker is left as it opened.
    std::vector<PickedText> PickedTexts(QComboBox* picker) const;
    // The texts go through the check of the boxes they fill (BoxRefusal),
    // as typed, before they are written in the general format: false,
    // after a message naming the box, for the first that one refuses.
    bool PickedTaken(const std::vector<PickedText>& texts);
    void WritePicked(QComboBox* picker, const std::vector<PickedText>& texts);
    void OpenXnda();
    void XndaClick(int i);
    void CloseXnda();
    int XndaShown() const;
    int XndaType() const;

    std::vector<std::string> m_descs;  // CardDesc
    std::array<std::string, kMaxBoxes + 1> m_fldOld{};
    int m_padCnt = -1;
    std::string m_commTxt;
    int m_narrowW = 9195, m_wideW = 11475, m_commW = 8472;
    std::array<int, 28> m_labelW{};                                  // the labels' widths as laid out, pixels
    std::vector<double> m_gndCond, m_gndDiel, m_ld5Cond, m_ld7Diel;  // 1-based, index 0 unused
    int m_pickBox = 0, m_pickW = 0;
    QComboBox* m_openPicker = nullptr;  // the ground or material picker open
    int m_openIndex = -1;               // its entry and text when it opened
    QString m_openText;
    // The filter of the controls' focus and mouse events; it goes first
    // when the window goes, before the controls whose focus-out it would
    // take for this editor's.
    QObject* m_watch = nullptr;
    bool m_openChosen = false;  // an entry was chosen since
    bool m_loaded = false;      // the set-up ran to its end
    HeldFile m_held;            // the deck file as it was read or saved last
    std::string m_clipBytes;    // the lines put on the clipboard, as bytes
    QString m_clipText;         // and as the clipboard got them
    // The deck as read or saved last; each item of Lst keeps the index of
    // the line it was then (none: a line added since), for the check before
    // a save (model/SaveCheck.h).
    std::vector<std::string> m_readLines;
    void TakeAsRead();
    // The lines a save would move without an edit of theirs (MovedCards).
    std::vector<std::string> Moved() const;
    HandOverCheck m_handOver;
};
