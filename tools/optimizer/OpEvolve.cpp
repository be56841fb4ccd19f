// The Evolver: a genetic search over the selected SY variables. Every
// chromosome of a generation is written as a working deck, computed by the
// engine and scored against the weighted goals; the generation is then
// ranked, logged, bred into the next one, and its best deck is kept.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <deque>

#include "model/ReadInp.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/core/FileNumbers.h"
#include "run/ChkGen.h"
#include "run/ReadOut.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "tools/optimizer/Op.h"

namespace {

// Run also puts this value into StopReq itself when an evaluation fails, so a halt by the user and
// a failure leave the search by the same path.
constexpr int kStop = 27;
constexpr int kLog = 9;

double Num(const QLineEdit* box) { return Val(box->text().toStdString()); }
// Clamped before the cast, since converting a double beyond the int range is undefined. Halves go
// to the even neighbour in the default rounding mode, so 2.5 gives 2 and 3.5 gives 4.
int Rounded(const QLineEdit* box) {
    return static_cast<int>(std::clamp(std::nearbyint(Num(box)), -2147483647.0, 2147483647.0));
}
// Falls back to 0 at midnight, so a difference of two readings can come out negative; Run corrects
// that.
double SecondsOfDay() { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; }

}  // namespace

// One run of the search. Start reads the settings and writes the reference deck; Run then takes
// each generation through Evaluate, SetRank, Report, Breed and KeepBest in that order. The
// population and the generation count belong to the window, not to this object, so a later run
// with fitting settings carries on from them. Tables count chromosomes and genes from 1, leaving
// slot 0 spare.
class OpEvolve {
public:
    explicit OpEvolve(Op& op) : m_op(op), ga(op.Ga) {}
    void Run();

private:
    // NotRun: no listing of its own to score (its deck refused, or the
    // engine run failed).
    enum class Eval { Done, Failed, NotRun, Gone };
    bool Start();
    void NewPopulation();
    Eval Evaluate(int t);
    void Report();
    void Breed(int gen);
    void KeepBest();
    // Selected variables that are genes (none once the window is gone).
    int Vars() const { return std::clamp(OptNVar, 0, ga.GeneCnt); }
    // Widens the fixed goal row to the vector GridAdd takes, slot 0 included, so the goals keep
    // their numbers 1 to 7.
    std::vector<double> Goals(int u) const { return {FomRes[u].begin(), FomRes[u].end()}; }

    Op& m_op;
    Genetic& ga;
    // Settings of this run.
    int MaxG = 0, Repl = 0, Keep = 0, Selection = 0, SelParam = 0, Crossover = 0, Mutation = 0;
    double XovParam = 0, MutParam = 0, Exponent = 0, SameShare = 0;
    bool Exponential = false;
    std::string SameText;
    // Tables of this run.
    GaTable NewPop;
    std::vector<int> MatePool;
    std::vector<double> Fitness, Chromo;
    std::vector<std::int32_t> Rank;
    std::vector<std::array<double, 8>> FomRes;
    std::deque<int> KeepHist;   // newest first, at most Keep
    std::vector<bool> Written;  // the chromosome's working deck was written in this run
    std::array<double, 8> FomWeight{}, FomVal{}, FomDisp{};
    // BestIdx is the chromosome Report found at the top rank, which KeepBest then copies; Same
    // counts those that share the best fitness.
    int BestIdx = 0, Same = 0;
    double StartTime = 0;
};

void Op::Evolve() { OpEvolve(*this).Run(); }

// Takes the settings into members once, so typing into the boxes while events are pumped does not
// change the breeding of a run under way. False means the reference deck could not be written, and
// nothing has been evaluated.
bool OpEvolve::Start() {
    ga.GeneCnt = std::min(999, OptNVar);
    ga.PopSize = GaPopSize(Num(m_op.TxtPop));
    // The box holds percent: 60 becomes a probability of 0.6.
    ga.XovProb = Num(m_op.TxtXop) / 100;
    ga.MutProb = Num(m_op.TxtMuP) / 100;
    MaxG = Rounded(m_op.TxtMaxG);
    Repl = Rounded(m_op.TxtRepl);
    Keep = Rounded(m_op.TxtKeep);
    // Kept twice: the text as typed for the closing message, the number for the comparison.
    SameText = m_op.TxtSame->text().toStdString();
    SameShare = Num(m_op.TxtSame);
    Exponential = m_op.ChkExp->isChecked();
    Exponent = Num(m_op.TxtExp);
    Selection = m_op.CmbSel->currentIndex();
    SelParam = Rounded(m_op.TxtSel);
    Crossover = m_op.CmbXov->currentIndex();
    XovParam = Num(m_op.TxtXov);
    Mutation = m_op.CmbMut->currentIndex();
    MutParam = Num(m_op.TxtMut);

    const int n = ga.PopSize, genes = ga.GeneCnt;
    NewPop = MakeGaTable(n, genes);
    MatePool.assign(n + 1, 0);
    Fitness.assign(n + 1, 0);
    Rank.assign(n + 1, 0);
    Chromo.assign(genes + 1, 0);
    FomRes.assign(n + 1, {});
    Written.assign(n + 1, false);
    // Only decks kept by this run can later be deleted by KeepBest, as the history starts empty.
    KeepHist.clear();
    StartTime = SecondsOfDay();

    PatDist = 0;
    SurfWave = m_op.SurfOn() ? -1 : 0;
    // The field times 1000, but at least 1, so a surface-wave run has a distance above zero even
    // when the field is empty or 0.
    if (SurfWave != 0) PatDist = std::max(1.0, Num(m_op.TxtDist) * 1000);
    PatKind = static_cast<int>(std::nearbyint(GetPatTyp(GenMode)));
    // The sign is dropped and percent becomes a fraction: -50 counts as 0.5.
    for (int k = 1; k <= 7; ++k) FomWeight[k] = std::fabs(Num(m_op.TxtW[k])) / 100;
    ga.VarMin.assign(genes + 1, 0);
    ga.VarMax.assign(genes + 1, 0);
    // The bound lists count rows from 0, the variables from 1. The window's bounds are filled for
    // every variable, the genetic ones just for those that are genes.
    for (int i = 1; i <= OptNVar; ++i) {
        m_op.VarMin[i] = Val(m_op.LstM[0]->item(i - 1)->text().toStdString());
        m_op.VarMax[i] = Val(m_op.LstM[1]->item(i - 1)->text().toStdString());
        if (i <= genes) ga.VarMin[i] = m_op.VarMin[i], ga.VarMax[i] = m_op.VarMax[i];
    }
    // A population of another shape than the settings' is none.
    const bool fits = m_op.PopTab.size() == static_cast<std::size_t>(n) + 1 &&
                      m_op.PopTab[0].size() == static_cast<std::size_t>(genes) + 1;
    // With a fitting population and a count above 0 the search continues where the last run left
    // it.
    if (m_op.GenCount == 0 || !fits) NewPopulation();

    platform::PrintLine(kLog, "Sel: " + m_op.CmbSel->currentText().toStdString() +
                                  "\tXov: " + m_op.CmbXov->currentText().toStdString() +
                                  " prob:" + m_op.TxtXop->text().toStdString() +
                                  "\tMut: " + m_op.CmbMut->currentText().toStdString() +
                                  " prob:" + m_op.TxtMuP->text().toStdString());
    platform::PrintLine(kLog, "");
    platform::PrintLine(kLog, EvolverLogHeader(m_op.VarName, OptNVar));
    platform::PrintLine(kLog, "");

    // Pattern data is asked for when goal 2, 3 or 4 has a weight.
    RefPattern pattern;
    pattern.want = FomWeight[2] > 0 || FomWeight[3] > 0 || FomWeight[4] > 0;
    pattern.xnda = m_op.GoalCaption(7) == "Rad." ? 1003 : 1000;
    const std::string ref = m_op.OptDir + ModelName + ".ref";
    // Evaluate makes each chromosome's working deck from this reference, so it must be written
    // before the first evaluation.
    if (!ModiRP(ModelDir + ModelName + ModelExt, ref, pattern)) {
        platform::MsgBox("Cannot write the reference deck " + ref, platform::MbCritical);
        return false;
    }
    return true;
}

// Starts the count again at 0 with a random population of the size and gene count Start has just
// set.
void OpEvolve::NewPopulation() {
    m_op.GenCount = 0;
    m_op.PopTab = MakeGaTable(ga.PopSize, ga.GeneCnt);
    ga.Rnd->Reseed();
    ga.Populate(m_op.PopTab);
    // Chromosome 1 takes the variables' present values in place of its random ones. The tick is
    // cleared so that it seeds one population and not the next.
    if (m_op.ChkSeed->isChecked()) {
        for (int g = 1; g <= ga.GeneCnt; ++g) m_op.PopTab[1][g] = m_op.VarVal[g];
        m_op.ChkSeed->setChecked(false);
    }
    // The size now belongs to an existing population; another size would no longer fit it and
    // would make Start throw it away.
    m_op.TxtPop->setEnabled(false);
    m_op.ChkSeed->setEnabled(false);
}

// gen counts the generations of this run up to MaxG, while GenCount runs on over several runs and
// names the kept decks.
void OpEvolve::Run() {
    if (!Start()) return;
    std::string end = "Max-nr of generations reached,";
    for (int gen = 1; gen <= MaxG; ++gen) {
        ++m_op.GenCount;
        // Cleared before the generation's first pump; the request is tested again after the last
        // one, so a halt during ranking or breeding is noticed too.
        m_op.StopReq = 0;
        for (int t = 1; t <= ga.PopSize; ++t) {
            const Eval result = Evaluate(t);
            if (result == Eval::Gone) return;
            // A generation of which nothing was scored is none: nothing is
            // ranked, logged or bred, and the population waits as it was.
            if (result == Eval::NotRun && t == 1) {
                --m_op.GenCount;
                return;
            }
            // A failure further on ends the evaluations, but the generation is still ranked,
            // logged and bred before the run returns.
            if (result != Eval::Done) m_op.StopReq = kStop;
            if (m_op.StopReq == kStop) break;
        }
        // Report finds the best chromosome through Rank and logs the genes in PopTab, which Breed
        // overwrites, so the order of these steps matters.
        ga.SetRank(Fitness, Rank);
        Report();
        Breed(gen);
        KeepBest();
        platform::PumpEvents();
        if (m_op.StopReq == kStop) {
            m_op.setWindowTitle(QStringLiteral("Evolver: Halted."));
            return;
        }
        const double share = 100.0 * Same / ga.PopSize;
        // Must be exceeded, not just reached: with 20 chromosomes and 15 alike the share is 75,
        // which goes on at a limit of 75 and ends at 74.
        if (SameShare < share) {
            end = "More than " + SameText + " % same Fitness,";
            break;
        }
    }
    // Started at 86390 and ended at 10, the difference is -86380, and adding a day gives 20
    // seconds.
    double elapsed = SecondsOfDay() - StartTime;
    if (elapsed < 0) elapsed += 86400;  // past midnight
    platform::MsgBox(end + "\nprocessing time: " + ProcessingTime(elapsed));
}

// Writes the working deck of chromosome t, runs the engine on it, scores the listing and adds a
// row to both grids.
OpEvolve::Eval OpEvolve::Evaluate(int t) {
    for (int g = 1; g <= ga.GeneCnt; ++g) Chromo[g] = m_op.PopTab[t][g];
    const std::string dir = m_op.OptDir, name = WorkingDeckName(ModelName, t);
    const bool written =
        ModiSY(dir + ModelName + ".ref", dir + name + ".nec", m_op.VarName, Chromo, Vars(), -1);
    platform::PumpEvents();
    // Tested right after the pump, in which the window may have been unloaded; Run then returns at
    // once without touching the tables.
    if (GainCol == 0 || OptNVar == 0) return Eval::Gone;
    Written[t] = written;
    // A chromosome whose deck or engine run failed has no listing of its
    // own: it is not scored from an earlier one.
    if (!written || !m_op.RunNec(dir, name, ".nec")) return Eval::NotRun;
    platform::PumpEvents();
    const bool read = ReadOut(0) == -1;
    platform::PumpEvents();
    m_op.UpdateForms();
    platform::PumpEvents();
    // FomVal is passed as reference and as value alike, whereas the step optimizer compares with
    // the values of its base deck.
    Fitness[t] = ScoreFom(FomWeight, FomVal, FomVal, FomDisp, true);
    const int flag = t > 1 ? -1 : 0;
    m_op.GridAdd(m_op.GrdR, m_op.m_rowsR, flag, t, {FomDisp.begin(), FomDisp.end()}, 7, "");
    m_op.GridAdd(m_op.GrdO, m_op.m_rowsO, flag, t, Chromo, Vars(), "");
    FomRes[t] = FomDisp;
    return read ? Eval::Done : Eval::Failed;
}

void OpEvolve::Report() {
    const int n = ga.PopSize;
    // Starts at 0, so when all scores are negative best stays 0 and Same comes out as 0. Fitness
    // values 5, 7 and 7 give a Same of 2.
    double best = 0;
    for (int u = 1; u <= n; ++u) best = std::max(best, Fitness[u]);
    Same = static_cast<int>(std::count(Fitness.begin() + 1, Fitness.end(), best));
    for (int u = 1; u <= n; ++u) {
        for (int g = 1; g <= ga.GeneCnt; ++g) Chromo[g] = m_op.PopTab[u][g];
        OpLogRow(m_op, Rank[u], u, Chromo, FomRes[u], "");
        // Rank n, the population size, marks the best one; its row is added to the grids again
        // with the share of equal scores.
        if (Rank[u] != n) continue;
        m_op.GridAdd(m_op.GrdR, m_op.m_rowsR, -1, u, Goals(u), 7, "\t" + FmtNum(100.0 * Same / n, 5));
        m_op.GridAdd(m_op.GrdO, m_op.m_rowsO, -1, u, Chromo, Vars(), "");
        BestIdx = u;
    }
    for (const std::string& line : EvolverSummary(FomRes, n)) platform::PrintLine(kLog, line);
}

// Builds the next generation in NewPop from the ranks and the mating pool, and copies it over
// PopTab at the end, so the parents stay intact until then.
void OpEvolve::Breed(int gen) {
    // Comes before the selection, which works on Rank, and after Report, which looks for the plain
    // top rank.
    if (Exponential) ga.ExpRank(Exponent, Rank);
    switch (Selection) {
        case 0:
            ga.SelRWH(Rank, MatePool);
            break;
        case 1:
            ga.SelSUS(Rank, MatePool);
            break;
        case 2:
            ga.SelTour(SelParam, Rank, MatePool);
            break;
        case 3:
            ga.SelTop(SelParam, Rank, MatePool);
            break;
        // The tournament again, with a fixed parameter of 1 in place of the box.
        case 4:
            ga.SelTour(1, Rank, MatePool);
            break;
        default:
            break;
    }
    if (Crossover >= 0 && Crossover <= 3)
        ga.XovFunc(Crossover, XovParam, Rank, m_op.PopTab, MatePool, NewPop);
    else if (Crossover <= 6)
        ga.XovNpnt(Crossover == 4 ? 1 : Crossover == 5 ? 2 : 0, m_op.PopTab, MatePool, NewPop);
    // Mutation works on the offspring, so it follows the crossover. It gets the generation within
    // this run, which is what MaxG is counted in.
    if (Mutation >= 0 && Mutation <= 2)
        ga.MutRand(Mutation, MutParam, gen, NewPop);
    else if (Mutation == 3)
        ga.MutNonU(MutParam, gen, MaxG, NewPop);
    // The best chromosomes go on unchanged, the highest rank first.
    std::vector<bool> reused(ga.PopSize + 1, false);
    // Copied after mutation, or the kept ones could be altered. Each goes back into its own slot:
    // with ranks 2, 4, 1, 3 and Repl 2, chromosomes 2 and 4 stay and slots 1 and 3 hold offspring.
    // Equal ranks favour the lower number, and a Repl beyond the population ends at the break.
    for (int pass = 1; pass <= Repl; ++pass) {
        int pick = 0;
        for (int i = 1; i <= ga.PopSize; ++i)
            if (!reused[i] && Rank[i] > (pick != 0 ? Rank[pick] : 0)) pick = i;
        if (pick == 0) break;
        NewPop[pick] = m_op.PopTab[pick];
        reused[pick] = true;
    }
    for (int i = 1; i <= ga.PopSize; ++i) m_op.PopTab[i] = NewPop[i];
}

void OpEvolve::KeepBest() {
    // A generation cut short before the best one's deck was ever written
    // (the run refused at its first chromosome) has no deck to keep.
    if (!Written[BestIdx]) return;
    const std::string dir = m_op.OptDir;
    // Drops the oldest deck before adding one. With Keep 3 at generation 7 the history holds
    // generations 6, 5 and 4, and the deck of 7 - 3 = 4 goes.
    if (static_cast<int>(KeepHist.size()) >= Keep) {
        KillFile(dir + KeptDeckName(ModelName, m_op.GenCount - Keep, KeepHist.back()));
        KeepHist.pop_back();
    }
    KeepHist.push_front(BestIdx);
    // Copied now because the next generation writes its working decks under the same names.
    Cop_File(dir + WorkingDeckName(ModelName, BestIdx) + ".nec",
             dir + KeptDeckName(ModelName, m_op.GenCount, BestIdx));
}
