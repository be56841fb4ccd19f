// Block readers of the run results: the frequency of each step, the input
// parameters of the sources, the segment currents of the first step, the
// average gain, the power budget with the power scale, and the hand-over of
// the radiation-pattern and near-field tables to their readers with the
// forward, back and rear gain of each step.
#include <algorithm>
#include <cmath>

#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/SegRef.h"
#include "model/Tables.h"
#include "run/FwdBack.h"
#include "run/GetExe.h"
#include "run/OutBlocks.h"
#include "run/ReadNf.h"
#include "run/ReadOut.h"
#include "run/ReadPat.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"

namespace {

// Whether the two sources feed adjacent segments: +1 in the same direction
// (their impedances add up to the feed's), -1 head to head, 0 otherwise.
int AdjacentSources() {
    const int s1 = TagToSeg(SrcTab.Tag[1], SrcTab.Seg[1]);
    const int s2 = TagToSeg(SrcTab.Tag[2], SrcTab.Seg[2]);
    if (s1 < 1 || s2 < 1 || s1 > RowCap() || s2 > RowCap()) return 0;
    const WireTable& w = WireTab;
    if ((w.Con1[s2] == s1 && w.Con2[s1] == s2) || (w.Con1[s1] == s2 && w.Con2[s2] == s1)) return 1;
    if ((w.Con1[s2] == s1 && w.Con1[s1] == s2) || (w.Con2[s2] == s1 && w.Con2[s1] == s2)) return -1;
    return 0;
}

// Impedance of source i at the step and the sweep step.
void StoreImpedance(const OutRead& r, bool firstBlock, int i, double re, double im) {
    if (firstBlock) {
        FreqTab.ZRe(0, i) = re;
        FreqTab.ZIm(0, i) = im;
    }
    if (r.sweep) {
        FreqTab.ZRe(NrSteps, i) = re;
        FreqTab.ZIm(NrSteps, i) = im;
    }
}

// Sizes the wire tables for the engine class of the model and the table of
// the pattern request (far or near field) to its capacity, before the
// first table of its kind.
void SizePatternTables(int points) {
    if (points != 1 || CmpCount != 0) return;
    if (GetExe(WirCnt + PatCnt)) DimArrays(WirCap, PntCap);
}

// Whether the table holds vertical cuts, whose back and rear directions lie
// in their own plane (theta mirrored): the stacked cuts of a sweep, or the
// one cut that each sweeper evaluation reads on its own once the stack of
// its cuts has filled the table.
bool VerticalCuts() {
    return PatShape == 2 || (PatShape == 0 && OptMode > 0 && GridCnt[1] == 1 && GridCnt[0] > 2);
}

// The forward, back and rear gain of the table just read (points first + 1
// .. last), when the run is a sweep or the optimizer's.
void ForwardBack(const OutRead& r, int first) {
    if (!r.sweep && OptNVar == 0) return;
    const int opposite = VerticalCuts() ? 0 : -1;
    if (!FwdGiven) {
        FwdThe = FarPat.Ext(3, 1);
        FwdPhi = FarPat.Ext(3, 2);
        FwdGiven = true;
        BackDir(opposite, FwdThe, FwdPhi, BackThe, BackPhi);
    }
    BackDir(opposite, FwdThe, FwdPhi, SecThe, SecPhi);
    FwdBack(first, PntCnt);
}

bool NearKind(int kind) { return kind <= -1 && kind >= -3; }

// The request of the table about to be read becomes the pattern request
// the table is read with and the windows draw it with.
void TakeRequest(const FieldRequest& q) {
    if (!q.set) return;  // a sweeper's later evaluation: the first one's stays
    PatKind = q.kind;
    const int axes = NearKind(q.kind) ? 3 : 2;
    for (int k = 0; k < axes; ++k) {
        GridCnt[k] = q.counts[k];
        PatAng[k] = q.steps[k];
    }
    if (axes == 3) return;
    Xnda = q.xnda;
    PatDist = q.dist;
}

// Whether the field table of the shown run met now is read into the
// tables. They hold one kind at a time: the first table of the kind asked
// for, else the first of the other kind until one of the kind asked for
// comes (which then replaces it); of the near fields only the first.
bool TakesTable(OutRead& r, FieldKind kind) {
    if (CmpCount != 0) return kind == FieldKind::Far;  // a compared pattern
    const bool nearLoaded = NearKind(PatKind);
    if (!r.far.set && !r.near.set) return nearLoaded == (kind == FieldKind::Near);  // no echo read
    if (PntCnt == 0) return true;
    if (nearLoaded == (kind == FieldKind::Near)) return kind == FieldKind::Far;  // appended far tables
    if (r.field != kind) return false;
    PntCnt = 0;  // the other kind gives way to the one asked for
    return true;
}

// Step NrSteps + 1 at frequency f (MHz), while the table has room; false
// for a step past it, which is dropped (the first one dropped says so), so
// that the last step kept keeps its own results.
bool AddStep(double f) {
    if (NrSteps >= MaxFreqSteps) {
        MaxExceededOnce(MaxFreqSteps, "Freq-steps", "Freq/eval steps");
        return false;
    }
    ++NrSteps;
    // Nothing of an earlier read stays in the step: a step without an
    // input-parameter block or a budget shows none.
    FreqTab.StepFreq[NrSteps] = f;
    FreqTab.Fwd[NrSteps] = FreqTab.FBRatio[NrSteps] = FreqTab.FRRatio[NrSteps] = FreqTab.Eff[NrSteps] = 0;
    for (int i = 1; i <= FreqTab.ZRe.cols(); ++i) FreqTab.ZRe(NrSteps, i) = FreqTab.ZIm(NrSteps, i) = 0;
    if (OptMode <= 0) FreqTab.TakeFreq(f);
    return true;
}

// The forward, back and rear gain of the far-field table just read (points
// first + 1 .. PntCnt) as the results of step NrSteps.
void StepGains(const OutRead& r, int first) {
    ForwardBack(r, first);
    const int s = NrSteps;
    FreqTab.Fwd[s] = FwdGain;
    FreqTab.TakeFwd(FwdGain);
    FreqTab.FBRatio[s] = FwdGain - BackGain;
    FreqTab.FRRatio[s] = FwdGain - RearGain;
}

// The run's first computation, read as a single one (step 0), becomes
// step 1 of a run that turns out to compute at several frequencies.
void FirstAsStep(const OutRead& r) {
    AddStep(FreqTab.StepFreq[0]);
    if (HaveImpedance())
        for (int i = 1; i <= std::min(SrcCnt, MaxSources); ++i) {
            FreqTab.ZRe(1, i) = FreqTab.ZRe(0, i);
            FreqTab.ZIm(1, i) = FreqTab.ZIm(0, i);
        }
    FreqTab.Eff[1] = FreqTab.Eff[0];
    if (PntCnt == 0) return;
    PatStep = 1;  // the table loaded is the first computation's
    if (PatKind >= 0 && PatShape == 0) StepGains(r, 0);
}

}  // namespace

void TakeFrequency(OutRead& r, double f) {
    r.freqTaken = true;
    Freq = f;
    FreqTab.StepFreq[0] = f;
    r.wavelength = f > 0 ? 299.8 / f : 0;
    DeckView.TxtFreq = FmtNumNear(Freq, 5);
    // At 0 MHz the wave is infinitely long ("INF" in nec2c's listing), not 0 m.
    DeckView.TxtWavl = FmtNumNear(f != 0 ? 299.8 / f : HUGE_VAL, 5);
}

void ReadFrequency(OutRead& r, const std::string& line) {
    const double f = NumAt(line, 48, 10);
    // A run before the shown one leaves its last frequency in force.
    if (r.run < r.shown) TakeFrequency(r, f);
    if (!Taking(r)) return;
    // Every frequency of a sweep is a step; another frequency block begins
    // one only when results follow (a matrix fill alone, as for a Green's
    // function file, computes nothing).
    if (r.sweep)
        BeginStep(r, f);
    else
        r.pendingFreq = f;
}

void BeginStep(OutRead& r, double f) {
    ++r.steps;
    if (!r.freqTaken) TakeFrequency(r, f);
    if (!r.sweep) {
        if (r.steps == 1) return;  // one computation: step 0 alone
        // A later one at a frequency of its own: each is a step, the first
        // too. (Before a sweep, as the Generate sweep computes its centre
        // frequency, it stays step 0 alone.)
        r.sweep = true;
        if (NrSteps == 0) FirstAsStep(r);
    }
    r.dropped = !AddStep(f);
}

void ReadInputs(OutRead& r, std::string& line) {
    if (!SkipLines(3, line)) return;
    const bool firstBlock = !FeedRead;
    int i = 0;
    double sumR = 0, sumX = 0;
    const int sense = SrcCnt == 2 ? AdjacentSources() : 0;
    while (NextLine(line) && !line.empty()) {
        const int tag = IntAt(line, 2, 5);
        if (i < MaxSources) ++i;
        double re = 0, im = 0;
        if (tag < 9900 || tag == 9999) {
            re = ValueAt(line, 61, 12);
            im = ValueAt(line, 73, 12);
            if (firstBlock) {
                SrcTab.VRe[i] = NumAt(line, 13, 12);
                SrcTab.VIm[i] = NumAt(line, 25, 12);
            }
        } else {
            // The port wire of a current source: joined to its segment by a
            // unit inverter (transfer admittance j1 S), so the port's
            // admittance in siemens is the segment's impedance in ohms and
            // the segment's voltage is -j times the port current.
            re = ValueAt(line, 85, 12);
            im = ValueAt(line, 97, 12);
            if (firstBlock)
                CMul(0, -1, NumAt(line, 37, 12), NumAt(line, 49, 12), SrcTab.VRe[i], SrcTab.VIm[i]);
        }
        // The engine divides a voltage by no current: an infinite
        // resistance beside a reactance of "-NAN". That is an open, inf + j 0.
        if (std::isinf(re) && std::isnan(im)) im = 0;
        if (firstBlock) {
            SrcTab.ZRe[i] = re;
            SrcTab.ZIm[i] = im;
        }
        StoreImpedance(r, firstBlock, i, re, im);
        if (i <= 2) {
            sumR += sense * re;
            sumX += sense * im;
        }
    }
    if (firstBlock && i > 0) FeedRead = true;
    // A feed split over two adjacent segments in the same direction shows
    // its total impedance, whatever its sign.
    if (sense > 0 && i >= 2)
        for (int s = 1; s <= 2; ++s) StoreImpedance(r, firstBlock, s, sumR, sumX);
}

// Every row up to the table's end: a PT card may print some segments only,
// or none.
void ReadCurrents(OutRead& r, std::string& line) {
    const bool taken = Executed(r) && !r.currentsTaken;  // the first step's alone
    if (!SkipLines(r.nec4 ? 5 : 6, line)) return;
    if (!taken) return SkipTable(r, line);
    r.currentsTaken = true;
    const std::int64_t rows = ListingOffset();
    // The first row starts the ranges: a current may be any size, above
    // the reset's 999 A too.
    bool first = true;
    while (NextLine(line) && !PatTableEnd(line)) {
        const int s = IntAt(line, 1, 6);
        if (s < 1 || s > RowCap()) continue;
        const double mag = NumAt(line, 74, 11), pha = NumAt(line, 86, 8);
        WireTab.CurMag[s] = mag;
        WireTab.CurPha[s] = pha;
        CurMax = first ? mag : std::max(CurMax, mag);
        CurMin = first ? mag : std::min(CurMin, mag);
        PhaMax = first ? pha : std::max(PhaMax, pha);
        PhaMin = first ? pha : std::min(PhaMin, pha);
        first = false;
    }
    TableRead(r, line, rows);
}

void ReadAverageGain(OutRead& r, const std::string& line) {
    const int angle =
        static_cast<int>(std::nearbyint(NumAt(line, 73, 7) * 180));  // solid angle, degrees of pi
    double g = NumAt(line, 23, 12);
    r.averageTaken = true;
    MainField& aver = MainFields.TxtAver;
    aver.Fore = kBlack;
    if (angle < 1) {
        aver.Width = FieldWidth::AsTxtImp;
        aver.Text = "Angle too small";
        return;
    }
    if (g <= 0) return;
    if (GndType != -1) g /= 2;  // over a ground only the upper half space radiates
    const double d = 10 * Log10(g);
    if (Xnda % 10 < 2) {
        // The average-gain test: a sound model averages 1 (0 dB).
        MainFields.LabAver.Text = "AGT results";
        aver.Width = FieldWidth::AsTxtImp;
        if (GndType == 0 || GndType == 2)
            aver.Fore = kGrey;  // a lossy ground absorbs power: no test
        else if (g < 0.8 || g > 1.2)
            aver.Fore = kRed;
        aver.Text = FmtDbl(g, "0.0#") + "  (" + FmtNumNear(d, 4) + " dB)";
        return;
    }
    aver.Width = FieldWidth::AsTxtRDF;
    aver.Fore = kBlue;
    aver.Text = FmtNumNear(std::min(g * 100, 100.0), 5);
    MainFields.LabRDF.Visible = MainFields.TxtRDF.Visible = true;
    const int column = std::clamp(CurPat, 1, 5);
    MainFields.TxtRDF.Text = FmtNumNear(FarPat.Ext(column, 3) - d, 4);
    FreqTab.Eff[NrSteps] = Val(aver.Text);
}

void ReadBudget(OutRead& r, std::string& line) {
    if (!SkipLines(2, line)) return;
    // A budget of no input power lists "-NAN" watts and "-nan" percent:
    // they read as undefined, not as 0.
    const double input = ValueAt(line, 59, 11);
    // A budget without input power keeps the scale of the one before.
    if (input > 0 && InputPowerW > 0) r.rawScale = InputPowerW / input;
    const auto value = [&line]() { return NextLine(line) ? ValueAt(line, 59, 11) : 0.0; };
    const double radiated = value();
    const double structureLoss = value();
    const double networkLoss = r.nec4 ? 0.0 : value();
    const double efficiency = value();
    // Every step keeps its own efficiency; the main window shows the first.
    FreqTab.Eff[NrSteps] = efficiency;
    if (!r.budgetTaken) {
        r.budgetTaken = true;
        r.savedScale = r.rawScale;
        const double scale = r.rawScale;
        // Each widened until it reads within a twentieth of itself: a
        // structure loss of 3.72e-3 W is "3.7e-3", not "4.e-3".
        MainFields.TxtPoinp.Text = FmtNumNear(scale * input, 5);
        MainFields.TxtPorad.Text = FmtNumNear(scale * radiated, 5);
        MainFields.TxtPostlo.Text = FmtNumNear(scale * structureLoss, 5);
        MainFields.TxtPonelo.Text = FmtNumNear(scale * networkLoss, 5);
        MainFields.TxtPoeffi.Text = FmtNumNear(efficiency, 5);
        MainFields.TxtPorad.Back = radiated > 0 ? kWhite : kRed;
    }
    PowScale = std::sqrt(r.rawScale / 2);
}

void ReadPatternTable(OutRead& r, std::string& line) {
    if (KeyAt(line, 6, "METERS")) NextLine(line);  // the surface-wave table's second header line
    if (!Executed(r)) return SkipTable(r, line);
    if (r.far.points > 0 || !r.far.set) r.farHeld = true;
    if (!TakesTable(r, FieldKind::Far)) return SkipTable(r, line);
    if ((PatShape == 0 && r.sweep) || (OptNVar != 0 && OptMode < 1)) PntCnt = 0;
    if (PntCnt == 0) TakeRequest(r.far);
    SizePatternTables(FarPat.points());
    if (FarPat.points() <= 1) return SkipTable(r, line);
    const int steps = NrSteps;
    const std::int64_t rows = ListingOffset();
    const int first = ReadPat(r.column);
    TableRead(r, line, rows);
    // A step dropped for want of room has no gains: the step kept before
    // it keeps its own.
    if (NrSteps < steps) return;
    if (PatShape == 0) PatStep = NrSteps;
    StepGains(r, first);
}

void ReadNearTable(OutRead& r, std::string& line) {
    // A request of no points prints a table without rows; one in spherical
    // coordinates gives no grid the windows draw.
    if (!Executed(r) || (r.near.set && (r.near.points == 0 || r.near.kind == -3))) return SkipTable(r, line);
    r.nearHeld = true;
    if (!TakesTable(r, FieldKind::Near)) return SkipTable(r, line);
    TakeRequest(r.near);
    SizePatternTables(NearFld.points());
    if (NearFld.points() <= 1) return SkipTable(r, line);
    const std::int64_t rows = ListingOffset();
    ReadNf(r.nec4 ? -1 : 0);
    TableRead(r, line, rows);
    PatStep = NrSteps;  // the step whose frequency the near field is of
}
