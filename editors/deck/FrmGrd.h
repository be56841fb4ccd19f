// The grid editor (window code 117, EditorOpen 3): the deck in five grids
// and option panels on six pages. The deck itself lives in GrdDeck
// (editors/deck/grd), which holds every text and rule; this window shows
// it on platform grids and controls, lays an editor over the current cell,
// and hands the deck to the model through out/temp.nec whenever another
// window takes over.
#pragma once
#include <array>
#include <optional>
#include <string>

#include "editors/deck/grd/GrdDeck.h"
#include "model/SaveCheck.h"
#include "shell/EditorWindow.h"
#include "shell/lib/FileHelpers.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace platform {
class Grid;
}

class FrmGrd : public EditorWindow<FrmGrd> {
public:
    // The editor's wait while it is visible (WaitKey, 20 ms): Esc unloads
    // the editor and leaves 114 in slot 0; 112..116 and 118..123 hand the
    // grids to the model (UpdGeo) and return with the code in place; other
    // codes are the editor's own. Returns at once when the editor is hidden.
    static void Scan();

    // Writes the grids and panels to out/temp.nec and re-reads the model
    // from it; DeckDirty keeps its value. False, with the model left as it
    // was, when the deck check refuses the grids.
    bool UpdGeo();
    // Hands the grids on (to a run, or the windows that read the model
    // while the editor is open) through UpdGeo once the deck passed the
    // check a save passes; false, handing nothing on, when the user keeps
    // the editor at its question.
    bool HandsOn();
    // "Nec-file has changed, save changes ?": false on Cancel, or a Yes
    // whose save did not happen.
    bool AskSave();
    // Save (and Save As when SaveAsFlag is set): true when the deck was written.
    // A file another program changed since it was read is asked about first
    // (HeldFile).
    bool SaveDeck();
    // Reads the model's deck into the grids, its version taken first.
    bool ReadModelDeck();
    // Before a save that would leave out cards the editor cannot hold: the
    // question naming them; true for OK.
    bool DropQuestion();
    void MnuNew();
    void MnuOpe();
    void MnuSas();

    GrdDeck& Deck() { return m_deck; }
    platform::Grid* GridCtl(int g) const { return Grd[g]; }
    QTabWidget* Tabs() const { return SSTab; }
    // Shows the deck's grids and panels afresh.
    void ShowDeck();
    // Key handling of the grids and cell editors (code and shift mask).
    void KeyDown(int& keyCode, int shift);
    // Writes an open cell editor back into its cell and hides it: false
    // when the cell refused the editor's text (after the message; the cell
    // keeps its text).
    bool CloseEdit(int grid);
    // Opens the cell editor of the current cell (key: the character typed, 0 a click).
    void OpenEdit(int grid, int key);
    int EditKind() const { return m_editKind; }
    // The cell editors, for tests and the key handling.
    QLineEdit* TxtE = nullptr;
    QComboBox* LstE = nullptr;
    QComboBox* CmbE = nullptr;
    QCheckBox* ChkE = nullptr;
    QPushButton* CmdE = nullptr;
    QLabel* LabTip = nullptr;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class SingleWindow<FrmGrd>;
    FrmGrd();
    void BuildControls();
    void BuildPanels();
    void ArrangePanels();
    void SetLeastSize();
    void BuildMenus();
    void WireGrid(int g);
    void WirePanels();
    void Layout();
    void Activate();

    // Grids
    void SetupGrid(int g);
    void ShowGrid(int g);
    void ShowCell(int g, int row, int col);
    void ShowHeadings(int g);
    void EnterCell(int g);
    void ChooseEditor(int g, int col);
    void PaintRow(int g, int row, long colour);
    void MoveHighlight(int g, int oldRow);
    bool CelChange(int g, int row, int col, const std::string& left);
    bool TakesText(int g, int row, int col, const std::string& text);
    void RowChange(int g);
    void GridKeyPress(int g, int key);
    void TabStep(int g);
    void FocusGrid();
    // Shows the source, load and line grids and the panels again where a
    // change of the geometry numbered their segments anew.
    void ShowRenumbered();
    void RowOpOn(int code);
    void ShowTip(bool fromGrid, const QString& tag = {});
    void RowOp(int code);
    void SameValue(int kind);
    bool MultiSelection() const;
    bool EditorFocused() const;

    // Panels
    void ShowPanels();
    void PageChange();
    // A panel text box; range: it holds a deck value, checked when left,
    // which as a number takes range.
    void PanelText(QLineEdit* box, std::string& cell, std::optional<TypedRange> range);
    void LeaveBox(QLineEdit* box, std::string& cell, const TypedRange& range);
    // The box being typed into checked as if left, and an open cell editor
    // closed: false when either refused its text (after the message).
    bool LeaveFocusedBox();
    void LeaveScale();
    void LeaveFreq();

    GrdDeck m_deck;
    bool m_boxRefused = false;  // the last box left refused its text
    QTabWidget* SSTab = nullptr;
    std::array<platform::Grid*, 5> Grd{};
    std::array<QLabel*, 5> GrdLabel{};
    QCheckBox* ChkUpd = nullptr;
    QPushButton *CmdIns = nullptr, *CmdDel = nullptr, *CmdSave = nullptr, *CmdCalc = nullptr;
    QAction* MnuResize = nullptr;
    // Panel controls, named as the deck fields they hold.
    std::array<QRadioButton*, 5> OptGS{};
    QLineEdit* TxtGS = nullptr;
    QGroupBox* FraGS = nullptr;
    QCheckBox *ChkGC = nullptr, *ChkEX = nullptr, *ChkLD = nullptr, *ChkTL = nullptr;
    QLabel* LabSC = nullptr;
    std::array<QLineEdit*, 3> TxtFr{};
    std::array<QLabel*, 3> LabFr{};
    QCheckBox* ChkFr = nullptr;
    QComboBox* CmbGN = nullptr;
    QCheckBox *ChkGE = nullptr, *ChkScr = nullptr, *ChkGD = nullptr, *ChkCP = nullptr, *ChkKH = nullptr,
              *ChkEK = nullptr;
    std::array<QComboBox*, 2> CmbGnd{};
    std::array<QLineEdit*, 2> TxtCond{}, TxtDiel{}, TxtGD{};
    std::array<QLineEdit*, 3> txtScr{};
    std::array<QLabel*, 2> LabMtr{};
    QLabel *LabRadl = nullptr, *LabRadr = nullptr;
    QGroupBox *FraFr = nullptr, *FraEnv = nullptr, *FraGN = nullptr, *FraScr = nullptr, *FraGD = nullptr,
              *FraCP = nullptr, *FraKH = nullptr, *FraGF = nullptr, *FraEK = nullptr, *FraRP = nullptr;
    std::array<QRadioButton*, 4> OptGD{};
    std::array<QLineEdit*, 4> TxtCP{};
    QLineEdit *TxtKH = nullptr, *TxtGF = nullptr;
    std::array<QCheckBox*, 2> ChkGF{};
    std::array<QLineEdit*, 11> TxtRP{};
    QPlainTextEdit* TxtCM = nullptr;

    // Cell editing state.
    int m_editKind = 1;  // 1 text, 2 list, 3 combo, 4 check box, 5 button
    int m_editSlot = 0;
    int m_curCol = 1;
    bool m_gridReady = false;
    HeldFile m_held;            // the deck file as it was read or saved last
    HandOverCheck m_handOver;
    int m_shownRenumbered = 0;  // the deck's Renumbered when the grids were last shown
    bool m_keepTip = false;
    bool m_syncing = false;   // panels being shown: their handlers stay quiet
    std::string m_boxBefore;  // a panel value box's text when it got the focus
    std::string m_enterRowText, m_enterCellText;
};
