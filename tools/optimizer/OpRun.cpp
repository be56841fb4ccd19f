// The runs of the optimizer window: the step optimizer, the sweeper and the
// convergence test, each evaluating one variant per pass through nec2c.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "hfprop/lib/ItsLinks.h"
#include "hfprop/lib/RunIts.h"
#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/SyConv.h"
#include "model/Symbols.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/core/FileNumbers.h"
#include "platform/ui/Grid.h"
#include "run/ChkGen.h"
#include "run/MainFields.h"
#include "run/ReadOut.h"
#include "run/Results.h"
#include "run/StartNec.h"
#include "shell/M.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "tools/optimizer/Op.h"
#include "view3d/View3D.h"
#include "views/geometry/G.h"
#include "views/pattern/P.h"

namespace {

// Compared with StopReq in EndChecks, at the end of a pass.
constexpr int kStop = 27;
constexpr int kLog = 9;

double Num(const QString& text) { return Val(text.toStdString()); }

int Sign(double x) { return (x > 0) - (x < 0); }

}  // namespace

// Shared with the Evolver, which passes a chromosome's rank as p where the runs here pass DirMode.
// File 9 must be open.
void OpLogRow(Op& op, int p, int n, const std::vector<double>& vars, const std::array<double, 8>& goals,
              const std::string& text) {
    for (const std::string& line : LogRow(OptMode, op.GenCount, p, n, vars, OptNVar, goals, text))
        platform::PrintLine(kLog, line);
}

// The row goes into the stored rows first, and the grid is then filled anew from them.
void Op::GridAdd(platform::Grid* grid, OptRows& rows, int flag, int n, const std::vector<double>& values,
                 int count, const std::string& text) {
    rows.Add(GenCount, flag, n, values, count, text);
    FillGrid(grid, rows);
}

void Op::FillGrid(platform::Grid* grid, const OptRows& rows) {
    const auto& list = rows.Rows();
    // One row more than the data, for the heading in row 0. Cells beyond the text of a row are
    // blanked, so nothing of an earlier filling remains.
    grid->SetRows(static_cast<int>(list.size()) + 1);
    for (std::size_t r = 0; r < list.size(); ++r) {
        const QStringList cells = QString::fromStdString(list[r]).split('\t');
        for (int c = 0; c < grid->Cols(); ++c)
            grid->SetTextMatrix(static_cast<int>(r) + 1, c, c < cells.size() ? cells[c] : QString());
    }
    grid->FitColWidths();
    // The newest row stays in view: the grid stops scrolling where its last
    // row shows, however many rows its height and font hold.
    grid->SetTopRow(grid->Rows() - 1);
}

bool Op::RunNec(const std::string& folder, const std::string& name, const std::string& ext) {
    // A working deck whose SY lines cannot be worked out is refused before
    // it is read: the tables, and so the windows, keep the model shown.
    // The box names the copy, the file run (its line numbers may differ
    // from the deck's: the copy has the direction line added), and the
    // model's deck it was made from.
    const std::string deck = ModelDir + ModelName + ModelExt;
    if (!RunDeckTaken(folder, name + ext,
                      folder + name + ext + "\n(the optimizer's working copy of " + deck + ")"))
        return false;
    // Taken while ModelName still names the model: the engine's files are named after the model,
    // not after the working copy.
    const std::string shortName = ShortName(ModelName);
    const std::string dir = ModelDir, model = ModelName, modelExt = ModelExt;
    // ReadInp reads the deck these globals name, so they point at the working copy for the call.
    // They are put back before the result is looked at, so a failed load leaves the model's names
    // in place as well.
    ModelDir = folder;
    ModelName = name;
    ModelExt = ext;
    const bool loaded = ReadInp(GenMode);
    platform::PumpEvents();
    ModelDir = dir;
    ModelName = model;
    ModelExt = modelExt;
    // A deck that did not load is not evaluated.
    if (!loaded) return false;
    // Done once, at the first deck that loads while FirstRun is still nonzero.
    if (FirstRun != 0) {
        WirCap = 0;
        FirstRun = 0;
    }
    // Anything but -1 counts as a failed run.
    if (StartNec(shortName + ".inp", shortName + ".out") != -1) return false;
    platform::PumpEvents();
    const std::string listing = RunListing(shortName + ".out");
    // Compared without its last four characters, the extension. As ModelName is the model's again,
    // all variants share one listing name, and the caller must read the listing before the next
    // evaluation.
    if (ModelName != listing.substr(0, listing.size() - 4))
        Ren_File(RootDir + "out/" + listing, RootDir + "out/" + ModelName + ".out");
    m_computed = true;
    return true;
}

// Redraws the windows that are open, pumping events between them. Each window is looked up only
// when its turn comes, since a pump may have closed it.
void Op::UpdateForms() {
    CurPat = GainCol;
    if (M* main = M::IfLoaded()) main->DisMain(-1);
    platform::PumpEvents();
    GeoViewReset = 0;
    if (G* geometry = G::IfLoaded()) {
        int mode = 123;
        geometry->DisGeo(mode);
    }
    platform::PumpEvents();
    View3DReset = 0;
    int mode3d = 123;
    View3D(mode3d);
    platform::PumpEvents();
    // With pattern data the pattern window is loaded and, if minimized, restored, after which this
    // window is activated again. Without it an open pattern window is minimized.
    if (AngRes > 0) {
        P& pattern = P::Load();
        if (pattern.WindowState() == Minimized) {
            pattern.SetWindowState(Normal);
            pattern.show();
            platform::PumpEvents();
            activateWindow();
        }
        PatViewReset = 0;
        int mode = 123;
        DisFar(mode);
        platform::PumpEvents();
    } else if (P* pattern = P::IfLoaded(); pattern && pattern->WindowState() == Normal) {
        pattern->SetWindowState(Minimized);
    }
    // Done last, so that the optimizer, window code 123, is the active window again after the
    // others were redrawn.
    KeyQueue[0] = 0;
    ActWin = 123;
}

// ---- The run ----

class OpRun {
public:
    explicit OpRun(Op& op) : m_op(op) {}
    // The optimizer alternates between two phases. A probe cycle changes one variable per pass to
    // learn how the score reacts; then steps move the variables together until the score stops
    // improving, which starts a new cycle. A sweep has no probes: its passes follow growth factors
    // fixed in Start.
    void Run();

private:
    enum class Next { Go, End };
    bool Start();
    Next Pass();
    Next AfterProbe();
    Next AfterStep();
    void NewProbeCycle();
    Next Ready();
    Next SweepEnd();
    Next EndChecks();
    void SetStep(double relative);
    // Each in the form of every number shown, at least five characters.
    std::string Percent(double a, double b) const {
        const auto cell = [](double v) {
            std::string text = FmtNumNear(v * 100, 5);
            text.resize(std::max<std::size_t>(text.size(), 5), ' ');
            return text;
        };
        return cell(a) + PadChr + cell(b);
    }
    int Count() const { return std::max(1, std::abs(OptNVar)); }
    void Rows(const std::string& text);

    Op& m_op;
    std::array<double, 8> FomWeight{}, FomRef{}, FomVal{}, FomDisp{};
    // Sens holds the scaled reaction of each variable in the optimizer, but its growth per step in
    // a sweep. AbsStep is used with fixed steps alone.
    std::vector<double> BaseVal, Sens, PrevSens, AbsStep;
    double ProbeStep = 0, StepFac = 0, SensSum = 0, Score = 0, PrevScore = 0, PrevStepFac = 0;
    // RunNo starts at -1 so that the untouched deck becomes run 0. Cycles 0 marks that deck as not
    // yet handled. DirMode 1 means a direction forced by the CmbOpt list, 2 that it has been given
    // up. A nonzero KeepBase holds the base for the next pass.
    int Cycles = 0, RunNo = -1, TotalSteps = 0, ProbeIdx = 1, DirMode = 0, KeepBase = 0;
    bool Probing = false;
    std::chrono::steady_clock::time_point StartTime;
};

void OpRunOpt(Op& op) { OpRun(op).Run(); }

void OpRun::SetStep(double relative) {
    if (!m_op.FixedSteps()) return;
    for (int i = 1; i <= OptNVar; ++i) AbsStep[i] = m_op.VarVal[i] * relative;
}

bool OpRun::Start() {
    // -1 is the count a convergence test sets further down; a run does not start from it.
    if (OptNVar < 0) return false;
    // At least two slots, so that index 1 exists without a variable too.
    const std::size_t size = static_cast<std::size_t>(std::max(OptNVar, 1)) + 1;
    BaseVal.assign(size, 0);
    Sens.assign(size, 0);
    PrevSens.assign(size, 0);
    AbsStep.assign(size, 0);
    StartTime = std::chrono::steady_clock::now();
    FwdGain = BackGain = RearGain = -999;
    PatDist = 0;
    SurfWave = m_op.SurfOn() ? -1 : 0;
    if (SurfWave != 0) PatDist = std::max(1.0, Num(m_op.TxtDist->text()) * 1000);
    PatKind = static_cast<int>(std::nearbyint(GetPatTyp(GenMode)));
    if (OptMode != 0) {
        FomWeight.fill(1);
        // At least 1, as the growth per step is divided by it.
        TotalSteps = std::max(1, static_cast<int>(std::nearbyint(Num(m_op.TxtCnt->text()))));
        // Sens is chosen so that the last step lands on the upper bound. With fixed steps from 10
        // to 20 in 5 steps it is 0.2, which times the absolute step of 10 adds 2 per pass.
        // Otherwise it is a ratio: 1 to 16 in 4 steps gives 1, so the value doubles through 2, 4
        // and 8 to 16.
        for (int i = 1; i <= OptNVar; ++i) {
            double& lo = m_op.VarMin[i];
            double& hi = m_op.VarMax[i];
            lo = Num(m_op.LstM[0]->item(i - 1)->text());
            hi = Num(m_op.LstM[1]->item(i - 1)->text());
            // Both formulas divide by the lower bound, so a 0 is replaced by a thousandth of the
            // upper one.
            if (lo == 0) lo = hi / 1000;
            // A ratio cannot cross zero: from -5 to 20 the sweep starts at 0.02 instead. Fixed
            // steps may cross it.
            if (!m_op.FixedSteps() && Sign(lo) * Sign(hi) < 0) lo = hi / 1000;
            // Bounds of 0 and 0 leave the variable where it is.
            if (lo == 0)
                Sens[i] = 0;
            else if (m_op.FixedSteps())
                Sens[i] = (hi - lo) / (TotalSteps * lo);
            else
                Sens[i] = std::pow(hi / lo, 1.0 / TotalSteps) - 1;
            m_op.VarVal[i] = lo;
        }
        // Without a variable the run becomes the convergence test. The count of -1 makes the loops
        // up to OptNVar skip, while its absolute value of 1 still gives the grid and the log one
        // column.
        if (OptNVar == 0) {
            OptNVar = -1;
            m_op.VarName[1] = "Segs";
            m_op.GrdO->SetCols(2);
            m_op.GrdO->SetTextMatrix(0, 1, "Segs");
            m_op.VarVal[1] = 1;
        }
        if (OptMode > 1) OptMode = 1;
        StepUnit = m_op.VarName[1];
    } else {
        for (int k = 1; k <= 7; ++k) FomWeight[k] = std::fabs(Num(m_op.TxtW[k]->text())) / 100;
    }
    const std::string ref = m_op.OptDir + ModelName + ".ref";
    // A continued run starts from the last deck written, not from the model's, and an empty row in
    // each grid separates it from the rows before.
    if (m_op.GenCount != 0) {
        Cop_File(m_op.OptDir + ModelName + ".opt", ref);
        m_op.GridAdd(m_op.GrdR, m_op.m_rowsR, 0, 0, {}, 0, "");
        m_op.GridAdd(m_op.GrdO, m_op.m_rowsO, 0, 0, {}, 0, "");
    } else {
        RefPattern pattern;
        pattern.want = FomWeight[2] > 0 || FomWeight[3] > 0 || FomWeight[4] > 0;
        // A sweep passes 2, 1 or 0 for list entries 0, 1 and 2; the step optimizer passes 0.
        pattern.option = OptMode >= 1 ? 2 - m_op.CmbOpt->currentIndex() : 0;
        pattern.xnda = m_op.GoalCaption(7) == "Rad." ? 1003 : 1000;
        if (!ModiRP(ModelDir + ModelName + ModelExt, ref, pattern)) {
            platform::MsgBox("Cannot write the reference deck " + ref, platform::MbCritical);
            return false;
        }
    }
    ++m_op.GenCount;
    Cycles = 0;
    Probing = false;
    StepFac = 0;
    // Zero steps make the first pass evaluate the starting values unchanged.
    SetStep(0);
    RunNo = -1;
    ProbeIdx = 1;
    platform::PrintLine(kLog, "");
    platform::PrintLine(kLog, LogHeader(OptMode == 0, m_op.VarName, std::abs(OptNVar)));
    platform::PrintLine(kLog, "");
    return true;
}

// The variable list is brought up to date after the loop however the run ended, even when Start
// refused.
void OpRun::Run() {
    if (Start())
        while (Pass() == Next::Go) {
        }
    // The list shows the values of the last evaluated deck.
    for (int row = 0; row < m_op.LstVar->count(); ++row) {
        QListWidgetItem* item = m_op.LstVar->item(row);
        // Text without an equals sign is taken whole, as the -1 converts to the largest length.
        const std::string name = item->text().toStdString().substr(0, item->text().indexOf('='));
        for (int j = 1; j <= OptNVar; ++j) {
            if (m_op.VarName[j] != name) continue;
            for (int s = SymPre + 1; s <= SymCnt; ++s)
                if (SymTab.Name[s] == name)
                    item->setText(QString::fromStdString(name + "=" + FmtNumNear(SymTab.Lit[s], 6)));
        }
    }
}

// Sets the variables for a probe or a step, writes and evaluates the deck, and lets AfterProbe or
// AfterStep choose what follows. A deck that cannot be written, run or read ends the run.
OpRun::Next OpRun::Pass() {
    m_op.StopReq = 0;
    // The deck just evaluated becomes the base for the next score, unless KeepBase is set. After a
    // probe or a rejected step the older base stays, so the trial change is dropped.
    if (KeepBase == 0) {
        FomRef = FomVal;
        for (int i = 1; i <= OptNVar; ++i) BaseVal[i] = m_op.VarVal[i];
    }
    KeepBase = 0;
    const bool fixed = m_op.FixedSteps();
    // From a base of 10 with Sens 1.5 and a step of 0.01 a pass gives 10.15 either way. The next
    // one gives 10.3 with fixed steps, but 10.30225 as a ratio, since that compounds. In a probe
    // just the variable at ProbeIdx moves and the others return to the base.
    for (int i = 1; i <= OptNVar; ++i) {
        double& v = m_op.VarVal[i];
        if (!Probing)
            v = fixed ? BaseVal[i] + Sens[i] * AbsStep[i] : BaseVal[i] * (1 + StepFac * Sens[i]);
        else if (i == ProbeIdx)
            v = fixed ? BaseVal[i] + AbsStep[i] : BaseVal[i] * (1 + ProbeStep);
        else
            v = BaseVal[i];
    }
    platform::PumpEvents();
    // Emptied first, as ModiSY fills it with the current variable's text, which RunIts gets below.
    m_op.m_varText.clear();
    const std::string dir = m_op.OptDir;
    if (!ModiSY(dir + ModelName + ".ref", dir + ModelName + ".opt", m_op.VarName, m_op.VarVal, OptNVar, -1,
                &m_op.m_varText))
        return Next::End;
    if (!m_op.RunNec(dir, ModelName, ".opt")) return Next::End;
    if (ReadOut(0) != -1 || GainCol == 0) return Next::End;
    Score = ScoreFom(FomWeight, FomRef, FomVal, FomDisp, true);
    if (OptMode != 0) {
        // In these modes goals 2 to 4 are overwritten with fixed values after scoring.
        if (GenMode >= 13) FomVal[2] = -999, FomVal[3] = 0, FomVal[4] = 0;
        // The column shows the segments and patches of the deck just computed, then the density
        // grows by a third for the next one. 2.352637 is 1.33 cubed, so the time shown grows with
        // the cube of the density.
        if (OptNVar < 0) {
            m_op.VarVal[1] = WirCnt + PatCnt;
            DensFac *= 1.33;
            if (M* main = M::IfLoaded(); main && Num(main->TxtTime->text()) > 0)
                main->TxtTime->setText(
                    QString::fromStdString(FmtNum(Num(main->TxtTime->text()) * 2.352637, 4)));
        }
        // The variable's value goes where a frequency step would, matching StepUnit, which Start
        // set to its name. It is entered before the windows are redrawn.
        if (GenMode <= 13) {
            FreqTab.StepFreq[NrSteps] = m_op.VarVal[1];
            FreqTab.TakeFreq(m_op.VarVal[1]);
        }
    }
    m_op.UpdateForms();
    platform::PumpEvents();
    if (GenMode >= 13 && m_op.StopReq == 0) {
        // RunNo goes up later, in AfterStep, so the number of the coming row is passed.
        if (RunIts(RunNo + 1, m_op.m_varText) == 0) return Next::End;
        GridXYZ[3] = Val(m_op.CmbFr->currentText().toStdString());
        platform::PumpEvents();
    }
    const Next next = Probing ? AfterProbe() : AfterStep();
    return next == Next::End ? next : EndChecks();
}

// Puts one evaluation into both grids and the log; the text goes with the goals, not with the
// variables.
void OpRun::Rows(const std::string& text) {
    m_op.GridAdd(m_op.GrdR, m_op.m_rowsR, DirMode, RunNo, std::vector<double>(FomDisp.begin(), FomDisp.end()),
                 7, text);
    m_op.GridAdd(m_op.GrdO, m_op.m_rowsO, DirMode, RunNo, m_op.VarVal, std::abs(OptNVar), "");
    OpLogRow(m_op, DirMode, RunNo, m_op.VarVal, FomDisp, text);
}

// Records how the score reacted to one variable and, after the last one, works out direction and
// size of the next step.
OpRun::Next OpRun::AfterProbe() {
    KeepBase = -1;
    Sens[ProbeIdx] = Score;
    SensSum += std::fabs(Score);
    Rows(Percent(Score, ProbeStep));
    if (ProbeIdx < OptNVar) {
        ++ProbeIdx;
        return Next::Go;
    }
    if (OptNVar == 0) return Next::End;
    // Scaled to a mean magnitude of 1: scores of 3 and -1 have a mean of 2 and become 1.5 and
    // -0.5. StepFac is then the average relative change, and a variable that matters more moves
    // further.
    const double mean = SensSum / OptNVar;
    for (int i = 1; i <= OptNVar; ++i) Sens[i] = SensSum != 0 ? Sens[i] / mean : 0;
    ++Cycles;
    m_op.GridAdd(m_op.GrdS, m_op.m_rowsS, DirMode, RunNo, Sens, OptNVar, "");
    OpLogRow(m_op, DirMode, RunNo, Sens, FomDisp, "");
    Probing = false;
    ProbeIdx = 0;
    if (SensSum >= 1e-7) {
        const int option = m_op.CmbOpt->currentIndex();
        // A single variable can be sent one way: entry 1 makes Sens positive, entry 2 negative. It
        // applies once per run, since DirMode does not return to 0.
        if (OptNVar == 1 && DirMode == 0 && ((option == 1 && Sens[1] < 0) || (option == 2 && Sens[1] > 0))) {
            Sens[1] = -Sens[1];
            DirMode = 1;
            StepFac = 0;
        }
        if (StepFac == 0) {
            // The weaker the reaction, the larger the first step: a sum of 0.002 gives 0.05,
            // limited by OptMaxStep.
            StepFac = std::min(OptMaxStep, 0.0001 / SensSum);
        } else {
            // When no variable keeps its sign the last steps overshot, so the step is quartered,
            // say from 0.04 to 0.01.
            bool same = false;
            for (int i = 1; i <= OptNVar; ++i) same = same || Sign(PrevSens[i]) == Sign(Sens[i]);
            if (!same) StepFac /= 4;
        }
        for (int i = 1; i <= OptNVar; ++i)
            if (Sens[i] != 0) PrevSens[i] = Sens[i];
        // Keeps AfterStep from comparing the first step of this cycle with one from the cycle
        // before.
        PrevStepFac = 0;
        SetStep(StepFac);
        return Next::Go;
    }
    if (ProbeStep >= 0.1) {
        platform::MsgBox("Variable(s) do not effect selected parameter.", platform::MbInformation);
        return Next::End;
    }
    if (StepFac > 0 && ProbeStep >= StepFac) return Ready();
    // No reaction yet, so the probe widens fourfold, 0.001 to 0.004 to 0.016, up to OptMaxStep. At
    // 0.1 or more the run gives up above.
    ProbeStep = std::min(OptMaxStep, 4 * ProbeStep);
    NewProbeCycle();
    return Next::Go;
}

// Handles the starting deck, the sweep steps and the optimizer steps. For the optimizer it accepts
// the step, cuts it, or ends the run.
OpRun::Next OpRun::AfterStep() {
    ++RunNo;
    // The starting deck has no base to compare with, so its score is set to 0.
    if (Cycles == 0) Score = 0;
    Rows(OptMode != 0 ? std::string() : Percent(Score, StepFac));
    if (Cycles == 0) {
        if (OptMode == 0) {
            // Offsets the increment in NewProbeCycle, so the starting deck and the first probe
            // cycle share one number.
            --m_op.GenCount;
            ProbeStep = 0.001;
            NewProbeCycle();
            return Next::Go;
        }
        // A full step, so each pass applies the growth from Start once. The start is run 0, so a
        // sweep of 5 steps evaluates 6 decks.
        StepFac = 1;
        Cycles = 2;
        SetStep(1);
        m_op.GridAdd(m_op.GrdS, m_op.m_rowsS, DirMode, RunNo, Sens, OptNVar, "");
    }
    if (OptMode != 0) return RunNo >= TotalSteps ? SweepEnd() : Next::Go;
    if (StepFac < OptMinStep) return Ready();
    // A forced direction is followed while the score keeps falling.
    const bool nothing = DirMode == 1 ? Score > -1e-7 : Score < 1e-7;
    if (!nothing) {
        // In the first cycle, a gain per step size close to the one before suggests that a longer
        // step will pay. Scores of 0.02 and then 0.03 at a step of 0.01 give a ratio of 1.5, and
        // the step becomes 0.02.
        if (std::fabs(PrevScore) > 0 && Cycles <= 1 && PrevStepFac > 0) {
            const double ratio = (std::fabs(Score) / StepFac) / (std::fabs(PrevScore) / PrevStepFac);
            if (ratio > 0.5 && ratio < 2) {
                StepFac = std::min(OptMaxStep, 2 * StepFac);
                if (StepFac > PrevStepFac) SetStep(StepFac);
            }
        }
        PrevScore = Score;
        PrevStepFac = StepFac;
        return Next::Go;
    }
    // Run 2 is the first step after a probe cycle, as NewProbeCycle sets RunNo to 1. If it gains
    // nothing the step was too long: the old base is kept and the step cut to a fifth, unless it
    // is already near the minimum.
    if (RunNo == 2) {
        if (StepFac < 10 * OptMinStep) return Ready();
        if (DirMode != 1) {
            KeepBase = 1;
            StepFac /= 5;
        }
    } else if (RunNo > 2 && DirMode != 1 && PrevScore != 0) {
        // Compares the loss with the last gain. A gain of 0.02 followed by a loss of 0.06 gives 3,
        // so the step is undone and divided by 5. After a smaller loss the new values stay as the
        // base.
        const double n = std::nearbyint(-Score / PrevScore);
        if (n > 2) {
            KeepBase = 1;
            StepFac /= std::min(2 * n, 5.0);
        }
    }
    // Probing wider than the coming step would measure too coarsely.
    ProbeStep = std::min(StepFac, ProbeStep);
    NewProbeCycle();
    return Next::Go;
}

// Prepares a round of probes from variable 1. A forced direction is given up here, with the list
// set back to entry 0, so later cycles follow the score.
void OpRun::NewProbeCycle() {
    if (DirMode == 1) {
        m_op.CmbOpt->setCurrentIndex(0);
        DirMode = 2;
    }
    SetStep(ProbeStep);
    ++m_op.GenCount;
    Probing = true;
    ProbeIdx = 1;
    SensSum = 0;
    // The ended cycle's runs are added up for the closing message before RunNo starts again.
    TotalSteps += RunNo;
    RunNo = 1;
}

OpRun::Next OpRun::Ready() {
    m_op.setWindowTitle(QStringLiteral("Optimizer: Ready..."));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - StartTime).count();
    platform::MsgBox("Optimized in " + std::to_string(TotalSteps + Cycles) + " steps, " +
                     FmtDbl(seconds, "#0.0#") + " sec.");
    return Next::End;
}

OpRun::Next OpRun::SweepEnd() {
    m_op.setWindowTitle(QStringLiteral("Sweeper: Ready..."));
    platform::MsgBox("End of sweep.");
    // The propagation run of each step added its area maps to the capture
    // window: the sweep ends showing them.
    if (GenMode >= 13)
        if (const auto& show = GetItsLinks().showCapture) show();
    return Next::End;
}

// Called when the pass would otherwise go on. An efficiency outside 0 to 100 means the model gives
// no usable result, so the run stops there.
OpRun::Next OpRun::EndChecks() {
    const double eff = Val(MainFields.TxtPoeffi.Text);
    if (eff < 0 || eff > 100) {
        platform::MsgBox("Efficiency not in range, validate structure...", platform::MbExclamation);
        return Next::End;
    }
    // A halt waiting in the queue is let in before the test, as Pass clears the request when it
    // starts.
    platform::PumpEvents();
    // (The end of the run names the function that halted.)
    if (m_op.StopReq == kStop) return Next::End;
    return Next::Go;
}
