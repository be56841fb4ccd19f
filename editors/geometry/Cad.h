// The geometry editor (window code 117, EditorOpen 2): the model drawn in 3D
// or in one of the three coordinate planes, its wires, sources, loads and
// line ends picked and dragged with the mouse, and handed to Generate as
// out/temp.nec. The form mirrors its controls into CadCore, where the view,
// the hit tests, the moves and the drawing list live; DisWed runs the
// window's command loop over the mailbox.
#pragma once
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "editors/geometry/CadCore.h"
#include "editors/geometry/CadDeck.h"
#include "editors/geometry/CadOps.h"
#include "shell/EditorWindow.h"
#include "shell/lib/FileHelpers.h"

class CadFrames;
class QAction;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace platform {
class Grid;
class PicBox;
struct MouseInfo;
}  // namespace platform

class Cad : public EditorWindow<Cad> {
public:
    // Mode 0 runs the editor's loop until Esc (the window is unloaded and
    // 114 left in slot 0) or a window code 112..123 (out/temp.nec is written
    // and the code left in slot 0); any other mode initialises, draws once
    // and returns.
    void DisWed(int& mode);

    // The picture's mouse handler: writes the mouse codes into slot 0.
    void OnMouse(const platform::MouseInfo& mouse);

    CadCore& Core() { return m_core; }
    // What the last full redraw drew, and the last drag preview.
    const CadList& Drawn() const { return m_drawn; }
    const CadList& Preview() const { return m_preview; }
    int HitPart() const { return m_hitPart; }
    // The loop waits for its next command (handlers running now run between
    // two commands, not inside one).
    bool Waiting() const { return m_waiting; }

    // Handlers of the buttons and menu items, also run by the keys.
    void CmdPla_Click(int i);
    void CmdAct_Click(int i);
    void CmdTyp_Click(int i);
    void und_Click();
    void selw_Click();
    void squar_Click();
    // File menu: the deck saved (-1, or nothing to save) or not (0, also
    // when a box being typed into refused its text), the save question
    // (false when cancelled), a new and an opened model.
    int SavNec();
    bool CutModelMayGo(const std::string& path) const;
    bool AskSav();
    void New_Click();
    void Open_Click();
    void SaveAs_Click();
    // Wire menu and the popup's commands.
    void rotw_Click();
    void scaw_Click();
    void info_Click();
    void crea_Click(int i);
    void segs_Click(int i);
    // Hands the on-screen model on (to a run, or the windows that read the
    // model while the editor is open): out/temp.nec is written once the
    // deck passed the check a save passes. False, writing nothing, when a
    // box being typed into refused its text, the user kept the editor at
    // the check's question, or the file could not be written.
    bool HandsOn();
    // The comment box's text, written with the deck. A changed text marks
    // the deck changed.
    void SetComment(const std::string& text);
    const std::string& Comment() const { return m_comment; }
    // The property frames of sources, loads, lines, ground and comment.
    CadFrames& Frames() { return *m_frames; }
    // The deck text as shown by "Show Nec" (the comment box's text included).
    std::string NecText() const;

    platform::PicBox* Pic = nullptr;
    std::array<QPushButton*, 4> CmdPla{};
    std::array<QPushButton*, 2> CmdAct{};
    std::array<QPushButton*, 7> CmdTyp{};
    QPushButton *CmdDel = nullptr, *CmdGen = nullptr, *CmdRes = nullptr;
    QScrollBar *ScrSiz = nullptr, *ScrGrd = nullptr;
    QLabel *LabAxi = nullptr, *TxtAxi = nullptr, *LabAmtr = nullptr, *Labe1 = nullptr, *Labe2 = nullptr;
    std::array<QLabel*, 4> LabPtr{};
    std::array<QLineEdit*, 4> TxtPtr{};
    std::array<QLineEdit*, 6> Txt{};
    QLineEdit* TxtLen = nullptr;
    std::array<QLineEdit*, 3> TxtAng{};
    std::array<QRadioButton*, 3> OptFix{};
    std::array<QLineEdit*, 2> TxtFR{};
    QCheckBox* ChkEK = nullptr;
    QCheckBox *ChkEnd = nullptr, *ChkSegs = nullptr, *ChkSnaG = nullptr, *ChkSnaW = nullptr,
              *ChkCon = nullptr;
    std::array<QCheckBox*, 2> ChkNum{};
    QAction *selw = nullptr, *und = nullptr, *con = nullptr, *dis = nullptr, *Del = nullptr;
    QAction *cen = nullptr, *hid = nullptr, *LD5 = nullptr, *udel = nullptr;
    QAction *copw = nullptr, *Delw = nullptr, *pasw = nullptr, *Rev = nullptr, *MnuSplit = nullptr;
    QAction *rotw = nullptr, *scaw = nullptr, *stops = nullptr, *SYmb = nullptr, *dXYZ = nullptr;
    std::array<QAction*, 3> segs{};
    std::array<QAction*, 4> MnuS{};
    QMenu* cre = nullptr;
    class QPlainTextEdit* TxtNec = nullptr;
    std::array<QMenu*, 3> edi{};

    // The wire-data grid of the Comment/Wire-data frame: a copy of WireTab
    // filled by GrdLoad and written back by GrdUnload.
    void GrdLoad();
    void GrdUnload();
    std::string GrdGetCel(int row, int col) const;
    void GrdPutCel(int row, int col, const std::string& text);
    std::string GrdGetRow(int row) const;
    void GrdPutRow(int row, const std::string& text);
    // False (with the capacity message) when the grid holds WirCap wires.
    bool GrdInsRow(int row, const std::string& text);
    void GrdDelRow(int row);
    // A typed character opens the in-cell box.
    void GrdEdit(int key);
    // The grid's keys (key code and shift mask); true when the key acted.
    bool GrdKey(int keyCode, int shift);
    // Make (0), add (1) or multiply (2) the same value over the selection.
    void GrdSame(int index);
    // The wire rows from the grid's current row to the selection's other
    // end, upper first (the empty last row left out).
    std::pair<int, int> GrdSelRows() const;
    platform::Grid* GrdE = nullptr;
    QLineEdit* TxtE = nullptr;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool QueryUnload() override;
    bool KeyIsCommand(const QWidget* focus, const QKeyEvent& key) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class SingleWindow<Cad>;
    Cad();

    enum class Then { Wait, Redraw, Leave };

    void BuildMenus();
    void WidenPanel();
    void Layout();
    double PictureHalf() const;
    void Initialise();
    void Redraw();
    void PaintPreview();
    void LoopTop(int lastCode);
    int Repair(int code);
    Then Command(int code);
    Then Press();
    Then Pick();
    void Grab();
    Then Drag();
    Then Release();
    static std::vector<CadDeck::Rows> EditedRows();
    Then HandOver(int code);
    // A value typed into a box of the frames and not yet taken is taken
    // first, as leaving the box takes it: false when the box refused it
    // (after its message; the box keeps the focus).
    bool TypedTaken();
    void SyncControls();
    void ShowCursor();
    void ToggleNumbers(int i);
    void BuildFileMenus();
    Then AddPress();
    void AddPreview();
    Then AddRelease();
    VecXYZ SnappedPicture(double& x, double& y) const;
    void ShowNec();
    bool KeepDroppedCards(bool over) const;
    // What the question before a hand-over names: the cards the check
    // judges moved, and those the save's own question names.
    std::vector<std::string> HandOverNamed() const;
    static bool NoDeckMayGo(const std::string& path, const std::vector<std::string>& lines);
    // Writes the model: the deck as read with the editor's changes when one
    // is held (m_deck), else the model's cards alone.
    bool WriteLines(const DeckLineWriter& out) const;
    // Writes the model into file; lines (when given) receives what was written.
    bool WriteDeck(const std::string& file, std::vector<std::string>* lines = nullptr) const;
    // Holds the model file's lines beside the tables as they are now. False
    // when the file is there but could not be read whole (a box has said
    // why); nothing is held then.
    bool KeepDeck();
    void DeleteItem();
    void GrdBuild();
    void GrdMenu(QMenu* menu);
    void GrdShow(bool show);
    void GrdSync();
    void GrdRefresh();
    void GrdCommit();
    void GrdFocus();
    void GrdRenumber(int from);
    bool GrdKeyEvent(QKeyEvent* event);
    bool GrdRangeSelected() const;
    std::pair<int, int> GrdRangeRows() const;
    int GrdDeleteRange();
    void GrdCopy(bool cut);
    bool GrdPaste();

    CadCore m_core;
    CadList m_drawn, m_preview;
    int m_hitPart = 0;
    bool m_leftHeld = false, m_rightHeld = false;
    int m_dragRotT = 0, m_dragRotP = 0;
    double m_dragPanX = 0, m_dragPanY = 0;
    double m_anchorX = 0, m_anchorY = 0;
    VecXYZ m_copy1, m_copy2;      // ends of CurWire at the press
    VecXYZ m_linePt1, m_linePt2;  // segment of a grabbed line end
    std::string m_comment;        // the comment box text written with the deck
    CadDeck m_deck;               // the deck the model was read from
    bool m_syncing = false;
    bool m_saveAsNext = false;
    int m_deckSymCount = 0;
    // The deck file as the tables were read from it, or as saved last: a
    // save asks before it writes over another program's changes.
    HeldFile m_held;
    HandOverCheck m_handOver;
    // The capacity message when the model read from the deck stopped short
    // of it: such a model is never written over its deck.
    std::string m_cut;
    double m_pressX = 0, m_pressY = 0;  // Add mode: the press point, picture units
    bool m_shapeDrag = false;
    bool m_waiting = false;
    std::string m_cellClip, m_rowClip;  // the cell Del cleared, the rows last copied
    // The rows last cut: their text, the wire each stood for and the
    // model's values behind their cells. Pasted back as they were (a row
    // moved), they stand for those wires again, so the cards on them follow.
    std::string m_cutText;
    std::vector<int> m_cutWires;
    std::vector<GridKept> m_cutKept;
    int m_editRow = 0, m_editCol = 0;  // the cell TxtE is open over
    CadFrames* m_frames = nullptr;     // a child of the window
};
