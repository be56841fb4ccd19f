// The optimizer window (window code 123): the Evolver (a genetic search),
// the step optimizer, the sweeper and the convergence test over the deck's
// SY variables. The main loop shows it without
// waiting; the runs start from its Start button and pump the event queue
// between evaluations, so the window stays live during a run.
//
// The window-free parts (decks, score, rows, log lines, plot filter,
// merge) are tools/optimizer/lib/OptLib.h, the genetic operators
// tools/optimizer/lib/Genetic.h.
#pragma once
#include <QHash>
#include <array>
#include <string>
#include <vector>

#include "shell/CodeWindow.h"
#include "tools/optimizer/lib/Genetic.h"
#include "tools/optimizer/lib/OptLib.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPushButton;
class OpProgress;
class TypedBoxes;
namespace platform {
class Grid;
class PicBox;
}  // namespace platform

class Op : public SingleWindow<Op> {
    Q_OBJECT
public:
    // Unloads the window; during a run the unload steps run now (the run
    // then ends at its next check) and the window goes once the run has
    // returned.
    static void Unload();

    // Controls (named as the handlers and tags name them).
    QGroupBox *Fra = nullptr, *FraFom = nullptr, *FraGA = nullptr;
    QComboBox *CmbFnc = nullptr, *CmbOpt = nullptr, *CmbG = nullptr, *CmbFr = nullptr;
    QComboBox *CmbSel = nullptr, *CmbXov = nullptr, *CmbMut = nullptr;
    QPushButton *CmdGA = nullptr, *CmdOpt = nullptr, *CmdFile = nullptr, *CmdCancel = nullptr;
    QPushButton *CmdShow = nullptr, *CmdPlot = nullptr, *CmdDef = nullptr;
    QListWidget *LstVar = nullptr, *LstOp = nullptr;
    std::array<QListWidget*, 2> LstM{};
    std::array<QLineEdit*, 2> TxtM{}, TxtT{}, TxtP{}, TxtdT{}, TxtdP{};
    std::array<QLineEdit*, 3> TxtFr{};
    std::array<QLabel*, 3> LabFr{};
    std::array<QLabel*, 8> LabW{};
    std::array<QLineEdit*, 8> TxtW{};
    QLineEdit *TxtDist = nullptr, *TxtRes = nullptr, *TxtCnt = nullptr;
    QLabel *LabT = nullptr, *LabP = nullptr, *LabdT = nullptr, *LabdP = nullptr;
    QCheckBox *ChkSurf = nullptr, *ChkFr = nullptr, *ChkAbs = nullptr, *ChkExp = nullptr, *ChkSeed = nullptr;
    QLineEdit *TxtMaxG = nullptr, *TxtKeep = nullptr, *TxtPop = nullptr, *TxtSame = nullptr,
              *TxtExp = nullptr;
    QLineEdit *TxtSel = nullptr, *TxtRepl = nullptr, *TxtXov = nullptr, *TxtXop = nullptr, *TxtMut = nullptr;
    QLineEdit* TxtMuP = nullptr;
    QLabel *LabSel = nullptr, *LabXov = nullptr, *LabMut = nullptr, *LabExp = nullptr;
    platform::Grid *GrdR = nullptr, *GrdS = nullptr, *GrdO = nullptr;
    platform::PicBox* Pbar = nullptr;
    QMenu* target = nullptr;
    std::array<QAction*, 4> tar{};
    std::array<QAction*, 3> aver{};
    QMenu* fr_ = nullptr;

    // Form-level state.
    std::vector<std::string> VarName;
    std::vector<double> VarVal, VarMin, VarMax;
    int GenCount = 0;
    int StopReq = 0;
    int FirstRun = -1;
    std::string OptDir;
    // The Evolver's population (chromosomes 1..PopSize by genes
    // 1..GeneCnt) and its operators with their random source, which tests
    // may replace.
    GaTable PopTab;
    Genetic Ga;

    // Handlers that tests and keys reach as a user would.
    void CmbFnc_Click();
    void CmbOpt_Click();
    std::string ItsSweepNotice();
    void CmdOpt_Click();
    void LstClick(const std::string& item, const std::string& min, const std::string& max);
    void UpdFlds();
    void WeightToggle(int k);
    // The goal menu of goal k (right button on its caption or weight box).
    void GoalMenu(int k);
    void CmdShow_Click();
    void CmdPlot_Click();
    void CmdFile_Click();
    // The GA frame: the operator lists show the parameter box of the chosen
    // operator (defaults sets its proposed value too), the exponential
    // ranking box, "Default".
    void CmbSel_Click(bool defaults = true);
    void CmbXov_Click(bool defaults = true);
    void CmbMut_Click(bool defaults = true);
    void ChkExp_Click();
    void CmdDef_Click();
    // The genetic search; Optimizer.log open as file 9.
    void Evolve();
    bool Running() const { return m_running; }
    // The caption of goal k as the window shows it.
    std::string GoalCaption(int k) const;
    // Whether the goals ask for a pattern (the pattern fields are enabled).
    bool PatternGoals() const;
    // The surface-wave tick counts only while the pattern fields are
    // enabled: a greyed tick (one the settings brought along) asks nothing.
    bool SurfOn() const;

    // One evaluation's engine run, the redraw of the other windows and a
    // row of a result grid (public for the benchmark). False when the deck
    // is refused or a step failed (a box said why); a deck whose SY lines
    // cannot be worked out is refused unread, the tables left as they were.
    bool RunNec(const std::string& folder, const std::string& name, const std::string& ext);
    void UpdateForms();
    void GridAdd(platform::Grid* grid, OptRows& rows, int flag, int n, const std::vector<double>& values,
                 int count, const std::string& text);

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class SingleWindow<Op>;
    friend class OpRun;
    friend class OpEvolve;
    Op();
    ~Op() override;

    void BuildControls();
    void ConnectHandlers();
    void LoadSettings();
    void StoreSettings();
    void ApplyTags();
    bool KeyDown(int code, int shift);
    void AddBoxes();
    void LeftDirection(QLineEdit* box);
    bool BoxesHold();
    bool BoundsHold();
    std::vector<QWidget*> GaBoxesRead() const;
    void StartRun();
    void EndRun();
    void SetVarColumns();
    void FillGrid(platform::Grid* grid, const OptRows& rows);
    bool FixedSteps() const;
    int Fn() const;

    QHash<QWidget*, QString> m_tags;
    // Every number box; a box being typed into is checked before a run,
    // a window change or the close.
    TypedBoxes* m_boxes = nullptr;
    OptRows m_rowsR, m_rowsS, m_rowsO;
    OpProgress* m_progress = nullptr;
    std::string m_varText;  // the current variable as name=value (caption of an ItsHF run)
    bool m_running = false;
    bool m_computed = false;  // a run since the last fresh start computed a deck
    bool m_closed = false;  // the unload steps ran during a run
    int m_goalMenuGoal = 0;
    friend void OpRunOpt(Op& op);
    friend void OpLogRow(Op& op, int p, int n, const std::vector<double>& vars,
                         const std::array<double, 8>& goals, const std::string& text);
};

// The run of the step optimizer, the sweeper or the convergence test;
// Optimizer.log open as file 9.
void OpRunOpt(Op& op);
