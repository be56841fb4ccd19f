// Result tables of an engine run, rebuilt by the output reader from the
// listing: the per-step results (FreqTab), the power scale, and the cells
// of the forward/back evaluation and of the pattern request that only the
// listing readers write. The segment currents are WireTab.CurMag/CurPha with
// their ranges CurMin..PhaMax (model/ReadInp.h); the input impedances of the first step
// are SrcTab.ZRe/ZIm; the largest patch area is MaxArea (model/Tables.h).
#pragma once
#include <array>
#include <string>
#include <vector>

#include "model/CurRange.h"
#include "model/DeckView.h"
#include "model/Tables.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Units.h"

// Results per frequency step 0..MaxFreqSteps. Step 0 is the listing's first
// frequency; steps 1..NrSteps exist only in a sweep, one per FREQUENCY block.
struct FreqTable {
    std::vector<double> StepFreq;     // MHz (or the sweeper's variable)
    std::vector<double> Fwd;          // forward gain, dB
    std::vector<double> FBRatio;      // forward minus back gain, dB
    std::vector<double> FRRatio;      // forward minus rear gain, dB
    std::vector<double> Eff;          // radiation efficiency, %
    std::vector<double> ChartSeries;  // the line chart's curve being drawn, one value per step
    Table2<double> ZRe, ZIm;          // (step 0..MaxFreqSteps, source 1..MaxSources), ohm
    // The ranges of the steps' frequencies (MHz, or the sweeper's variable)
    // and forward gains (dB), each started by the first value taken. A flag,
    // not a start value, says whether one was: a step may stand at any
    // frequency or value, a forward gain in a null at -999.99 dB.
    double FMin = 0, FMax = 0;
    double FwdMin = 0, FwdMax = 0;
    bool FTaken = false, FwdTaken = false;

    // Steps 0..steps and sources 1..sources, every value 0.
    void assign(int steps, int sources);
    void TakeFreq(double f);
    void TakeFwd(double gain);
    // Both ranges empty.
    void ClearRanges();
    int steps() const { return static_cast<int>(StepFreq.size()) - 1; }
};
extern FreqTable FreqTab;

// Whether the listing read last gave an input impedance (its first
// input-parameter block): false from the start of a read until then, and
// after it when the engine stopped before solving, as on a geometry error.
// A flag, not a value of the table: a listing may give any impedance, a
// negative resistance too.
extern bool FeedRead;
inline bool HaveImpedance() { return FeedRead; }
// Whether the listing loaded holds results of a computation: a feed
// impedance, a field table, a sweep step or currents. A run the engine
// refused (a geometry error) has none.
inline bool ListingComputed() {
    return OutLoaded != 0 && (HaveImpedance() || PntCnt > 0 || NrSteps > 0 || CurMax >= 0);
}
// Row 0 as a deck without results has it: every value 0 (a deck read over
// the results, and the output reader at the start of a read).
void ClearFeedRow();

// Sizes FreqTab for MaxFreqSteps and MaxSources when its size differs
// (contents then cleared). False, after a message, when memory is short.
bool DimResults();

// The factor by which the listing's currents and field strengths are
// multiplied to show them for the input-power setting (POWER):
// sqrt(POWER / input power / 2) of the first power budget; 1 at the start
// of a read.
extern double PowScale;

// Name of the swept variable the sweep charts show: "Freq" after a listing
// read, the optimizer's variable during a sweeper run.
extern std::string StepUnit;

// Whether the far-field gain columns 1 and 2 are the gains along the
// polarisation's major and minor axes, as a pattern request whose XNDA
// starts with 0 asks for (otherwise the vertical and horizontal gains).
inline bool AxisGains() { return Xnda >= 0 && Xnda < 1000; }

// Kind of the far-field pattern from the RP card echo in a sweep: 0 both
// angles (each step replaces the pattern), 1 one theta and more than two phi,
// 2 one phi and more than two theta, 3 a single direction; with 1..3 the
// cuts of all steps form one grid of steps x angles. The same cell as
// PatLayout, which PatIndex reads.
inline int& PatShape = PatLayout;

// Forward/back evaluation (pattern request). Degrees. Without a forward
// direction given (FwdGiven false), the reader takes the first table's
// maximum's: a flag, not a value, since any theta may be typed or read.
extern double FwdThe, FwdPhi;               // forward direction
extern bool FwdGiven;                       // FwdThe, FwdPhi hold the forward direction
extern double BackThe, BackPhi;             // backward direction
extern double SecThe, SecPhi;               // the direction opposite the forward one
extern double FwdGain, BackGain, RearGain;  // dB, of the table just read
// Sector half-widths, degrees: 1 forward theta, 2 forward phi, 3 back
// theta, 4 back phi (index 0 unused).
extern std::array<int, 5> SecN;

// Pattern request values read from the listing's pattern tables.
extern double PatDist;  // RP card distance RFLD, metres (surface wave: from the table)
extern double SwZ;      // highest surface-wave height, metres
// The Generate dialog's pattern option; above 0 the run-time estimate
// counts the pattern lines of one step.
extern int PatOpt;

// Patterns compared in the pattern window, non-zero while one is being
// added: the deck loader's cell CmpPatCnt under the name the readers use.
inline int& CmpCount = CmpPatCnt;

// The FarPat column of the optimizer's gain goals (1..5), kept here until
// the optimizer owns it. The optimizer's method OptMode (model/ReadInp.h)
// decides how much a read takes: 0 or below everything, 1 the first
// evaluation of a sweeper run (afterwards 2), 2 one more step each.
extern int OptGainCol;

// The runs of the listing read last (a deck may ask for results several
// times with other sources): how many it holds, and which one the tables
// show (1..RunCount).
extern int RunCount, RunShown;
// The field tables a run may print: a far field (a radiation pattern or a
// surface-wave table) and a near field (NE, NH). The tables hold one of
// them at a time; the reader takes the one asked for (ReadOut), the other
// when the run shown holds only that one, and tells which the run holds.
enum class FieldKind { Far, Near };
extern bool RunHasFar, RunHasNear;

// The step (0..NrSteps) whose field table is loaded: a near field's, or a
// far field's where each step's table replaces the one before (PatShape
// 0); the table's frequency.
extern int PatStep;
// The frequency of step k (held to the steps there are) as the pattern
// windows caption it: "145 MHz" (in a sweep of the optimizer "len=10.6").
std::string StepFreqText(int k);

// A step's value (number) as shown: a frequency in MHz, or in a sweep of
// the optimizer, whose steps hold the swept variable's values, that
// variable's name and value.
std::string StepValueText(const std::string& number);

// "run k of n" while a listing of several runs is loaded, else empty: how
// the windows say which run they show.
std::string RunText();
// A window's caption of the model or its listing, with the run shown of a
// listing of several: "name.out" becomes "name.out, run 2 of 3".
std::string WithRun(const std::string& caption);
// The frequency (MHz) of the listing's first computation while it stands
// apart from the sweep the charts hold: a pattern card before the FR card
// of a sweep computes once at the frequency then in force (299.8 MHz when
// none came before), which the main window shows, and the sweep's steps
// follow. 0 when the first computation lies within the sweep (a Generate
// sweep's centre frequency) or there is no sweep.
double StepApart();
// What the sweep charts say of such a step, "299.8 MHz (main window) not in
// this sweep"; empty without one.
std::string StepApartText();
// The main window's count of frequency steps: the sweep's steps, "1 + 21"
// with a first computation apart from them, 1 for a single computation.
std::string StepCountText();
// The model a result window shows beside its "no data" note or its field:
// the listing with the run shown, or the deck (name and extension) while no
// listing is loaded.
std::string ShownModel();

// Start values of every cell above, FreqTab sized afresh, and nothing kept
// of a listing read before (ForgetListing); for tests.
void ResetResults();
