/*
 * Holds the result cells of an engine run, sizes and clears them, and builds captions from them.
 * The step table starts empty, so DimResults has to give it rows before a reader stores steps;
 * until then its step count is -1, which several functions here test before touching row 0. The
 * caption functions derive their text from the shared cells at each call and keep no copy, so they
 * follow the loaded listing and shown run.
 */
#include "run/Results.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "model/ReadInp.h"
#include "run/ReadOut.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Format.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Units.h"

FreqTable FreqTab;
bool FeedRead = false;
double PowScale = 1.0;
std::string StepUnit = "Freq";

double FwdThe = 0, FwdPhi = 0;
bool FwdGiven = false;
double BackThe = 0, BackPhi = 0;
double SecThe = 0, SecPhi = 0;
double FwdGain = 0, BackGain = 0, RearGain = 0;
std::array<int, 5> SecN{};

double PatDist = 0;
double SwZ = 0;
int PatOpt = 0;

int OptGainCol = 3;

int RunCount = 1, RunShown = 1;
bool RunHasFar = false, RunHasNear = false;
int PatStep = 0;

// Compares row 0 with the range FMin..FMax. For a sweep of 100 to 200 MHz the slack is 0.0002 MHz,
// so a first step at 200.0001 gives 0 and one at 299.8 gives 299.8. A first value of 0 or less
// also gives 0, which callers read as no separate step.
double StepApart() {
    if (!OutLoaded || NrSteps < 1 || OptMode > 0 || StepUnit != "Freq" || FreqTab.steps() < 0) return 0;
    const double first = FreqTab.StepFreq[0];
    // Within a millionth of the sweep's ends counts as within.
    const double slack = 1e-6 * std::max(std::abs(FreqTab.FMin), std::abs(FreqTab.FMax));
    const bool within = first >= FreqTab.FMin - slack && first <= FreqTab.FMax + slack;
    return within || first <= 0 ? 0 : first;
}

std::string StepApartText() {
    const double f = StepApart();
    return f > 0 ? FmtNumNear(f, 5) + " MHz (main window) not in this sweep" : std::string();
}

std::string StepCountText() {
    const std::string steps = std::to_string(std::max(1, NrSteps));
    return StepApart() > 0 ? "1 + " + steps : steps;
}

std::string StepValueText(const std::string& number) {
    return StepUnit == "Freq" ? number + " MHz" : StepUnit + "=" + number;
}

std::string StepFreqText(int k) {
    // An empty table has a step count of -1, which would give std::clamp an upper bound below its
    // lower one.
    if (FreqTab.steps() < 0) return {};
    return StepValueText(FmtNumNear(FreqTab.StepFreq[std::clamp(k, 0, FreqTab.steps())], 5));
}

std::string RunText() {
    if (!OutLoaded || RunCount < 2) return {};
    return "run " + std::to_string(RunShown) + " of " + std::to_string(RunCount);
}

std::string WithRun(const std::string& caption) {
    const std::string run = RunText();
    return run.empty() ? caption : caption + ", " + run;
}

void FreqTable::assign(int steps, int sources) {
    const auto n = static_cast<std::size_t>(steps) + 1;
    for (auto* column : {&StepFreq, &Fwd, &FBRatio, &FRRatio, &Eff, &ChartSeries}) column->assign(n, 0.0);
    ZRe.assign(steps, sources);
    ZIm.assign(steps, sources);
}

void FreqTable::TakeFreq(double f) { Widen(FMin, FMax, FTaken, f); }

void FreqTable::TakeFwd(double gain) { Widen(FwdMin, FwdMax, FwdTaken, gain); }

void FreqTable::ClearRanges() {
    FMin = FMax = FwdMin = FwdMax = 0;
    FTaken = FwdTaken = false;
}

// Leaves the later steps, the ranges and FeedRead as they are.
void ClearFeedRow() {
    if (FreqTab.steps() < 0) return;
    for (int i = 1; i <= FreqTab.ZRe.cols(); ++i) FreqTab.ZRe(0, i) = FreqTab.ZIm(0, i) = 0;
    FreqTab.StepFreq[0] = FreqTab.Fwd[0] = FreqTab.FBRatio[0] = FreqTab.FRRatio[0] = FreqTab.Eff[0] = 0;
}

std::string ShownModel() { return OutLoaded ? WithRun(ModelName + ".out") : ModelName + ModelExt; }

// Fills a separate table first, so that a failed allocation leaves FreqTab unchanged. The ranges
// are carried over because assign does not touch them.
bool DimResults() {
    if (FreqTab.steps() == MaxFreqSteps && FreqTab.ZRe.cols() == MaxSources) return true;
    FreqTable table;
    try {
        table.assign(MaxFreqSteps, MaxSources);
    } catch (const std::bad_alloc&) {
        MsgOut("Not enough memory for " + std::to_string(MaxFreqSteps) + " frequency steps.", 48, "");
        return false;
    }
    table.FMin = FreqTab.FMin;
    table.FMax = FreqTab.FMax;
    table.FwdMin = FreqTab.FwdMin;
    table.FwdMax = FreqTab.FwdMax;
    table.FTaken = FreqTab.FTaken;
    table.FwdTaken = FreqTab.FwdTaken;
    FreqTab = std::move(table);
    return true;
}

void ResetResults() {
    // Emptied first, since DimResults returns early on a table of the right size and would keep
    // the old values.
    FreqTab = FreqTable{};
    DimResults();
    FeedRead = false;
    PowScale = 1.0;
    StepUnit = "Freq";
    PatShape = 0;
    FwdGiven = false;
    FwdThe = FwdPhi = BackThe = BackPhi = SecThe = SecPhi = 0;
    FwdGain = BackGain = RearGain = 0;
    SecN = {};
    PatDist = SwZ = 0;
    PatOpt = 0;
    OptGainCol = 3;
    RunCount = RunShown = 1;
    RunHasFar = RunHasNear = false;
    PatStep = 0;
    ForgetListing();
}
