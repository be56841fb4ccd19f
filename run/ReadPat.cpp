#include "run/ReadPat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/Tables.h"
#include "run/ReadOut.h"
#include "run/Results.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Format.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Units.h"

namespace {

// Angles of the listing are printed with two decimals; phi values that
// differ by less than this are the same cut.
constexpr double kAngleTol = 1e-6;

// One row of the table, the columns that the table's layout holds.
struct PatRow {
    double angle1 = 0;    // theta in degrees, or the height in metres (surface wave)
    double phi = 0;       // degrees, 0..360
    double gain[4] = {};  // [1..3] vertical, horizontal, total gain, dB (far field)
    double axial = 0, tilt = 0;
    int sense = 0;                       // 1 left, 2 linear, 3 right; 0 leaves the cell as it is
    double eTheta = 0, eThetaPhase = 0;  // magnitude (times PowScale), degrees
    double ePhi = 0, ePhiPhase = 0;
    double eRadial = 0, eRadialPhase = 0;  // surface wave only
};

// Angles of a row; a surface-wave row also updates PatDist and SwZ, which
// every row does, kept or skipped.
void ReadAngles(std::string_view line, bool surface, PatRow& row) {
    if (surface) {
        if (PatDist == 0) PatDist = NumAt(line, 3, 10);
        row.phi = Norm360(NumAt(line, 15, 7));
        row.angle1 = NumAt(line, 26, 7);
        SwZ = MaxD(SwZ, row.angle1);
    } else {
        row.angle1 = Norm180(NumAt(line, 2, 6));
        row.phi = Norm360(NumAt(line, 11, 6));
    }
}

int SenseCode(std::string_view field) {
    if (field == "LE") return 1;
    if (field == "LI" || field == "  ") return 2;
    if (field == "RI") return 3;
    return 0;
}

void ReadValues(std::string_view line, bool surface, PatRow& row) {
    if (surface) {
        row.eTheta = NumAt(line, 36, 12) * PowScale;
        row.eThetaPhase = NumAt(line, 50, 7);
        row.ePhi = NumAt(line, 59, 12) * PowScale;
        row.ePhiPhase = NumAt(line, 73, 7);
        row.eRadial = NumAt(line, 82, 12) * PowScale;
        row.eRadialPhase = NumAt(line, 96, 7);
        return;
    }
    row.gain[1] = NumAt(line, 21, 8);
    row.gain[2] = NumAt(line, 29, 8);
    row.gain[3] = NumAt(line, 37, 8);
    row.axial = NumAt(line, 49, 7);
    row.tilt = NumAt(line, 58, 7);
    row.sense = SenseCode(FieldAt(line, 67, 2));
    row.eTheta = NumAt(line, 76, 12) * PowScale;
    row.eThetaPhase = NumAt(line, 90, 7);
    row.ePhi = NumAt(line, 100, 12) * PowScale;
    row.ePhiPhase = NumAt(line, 114, 7);
}

// The two circular components of a far-field row: the gains P1, P2 in dB
// (their powers add up to the total gain) and the field magnitudes E1, E2.
struct Circular {
    double gain1, gain2, e1, e2;
};

Circular CircularSplit(const PatRow& row) {
    double tRe, tIm, pRe, pIm;
    ToRect(row.eTheta, row.eThetaPhase, tRe, tIm);
    ToRect(row.ePhi, row.ePhiPhase, pRe, pIm);
    // E1 = |Et + j Ep| / 2, E2 = |Et - j Ep| / 2.
    const double e1 = std::hypot((tRe - pIm) / 2, (tIm + pRe) / 2);
    const double e2 = std::hypot((tRe + pIm) / 2, (tIm - pRe) / 2);
    const double total = std::exp(row.gain[3] * 2.3025851 / 10);
    double ratio = 0;
    if (e1 != 0) ratio = e2 == 0 ? 1e99 : (e1 / e2) * (e1 / e2);
    const double p1 = ratio * total / (ratio + 1);
    return {10 * Log10(p1), 10 * Log10(total - p1), e1, e2};
}

// A negative phase is folded by half a turn (the display shows 0..180).
double FoldPhase(double phase) { return phase < 0 ? phase + 180 : phase; }

void StoreRow(int i, bool surface, const PatRow& row) {
    FarPatTable& f = FarPat;
    if (surface) {
        f.Val(i, 1) = f.Val(i, 2) = 0;
        f.Val(i, 3) = row.eRadial;
        f.Val(i, 4) = row.eTheta;
        f.Val(i, 5) = row.ePhi;
        f.Val2(i, 3) = static_cast<float>(FoldPhase(row.eRadialPhase));
    } else {
        for (int c = 1; c <= 3; ++c) f.Val(i, c) = row.gain[c];
        f.Val(i, 4) = row.eTheta;
        f.Val(i, 5) = row.ePhi;
        if (CircPol != 0) {
            const Circular c = CircularSplit(row);
            f.Val(i, 1) = c.gain1;
            f.Val(i, 2) = c.gain2;
            f.Val(i, 4) = c.e1;
            f.Val(i, 5) = c.e2;
        }
        f.Val2(i, 2) = static_cast<float>(row.axial);
        f.Val2(i, 3) = static_cast<float>(row.tilt);
        if (row.sense != 0) f.Sense[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(row.sense);
    }
    f.Val2(i, 4) = static_cast<float>(FoldPhase(row.eThetaPhase));
    f.Val2(i, 5) = static_cast<float>(FoldPhase(row.ePhiPhase));
}

// Point i's value v as the maximum of column c.
void TakeMaximum(int c, int i, double v) {
    FarPatTable& f = FarPat;
    f.Ext(c, 1) = f.Ang(i, 1);
    f.Ext(c, 2) = f.Ang(i, 2);
    f.Ext(c, 3) = v;
    f.ExtRead[static_cast<std::size_t>(c)] = true;
}

// Maxima of the five columns (the first point read starts each, whatever
// its value: a column of nulls has its maximum where it lies; ties go to
// the earlier point, unless the new one lies at a non-negative first angle
// and the recorded one does not) and the ranges of the second value set.
void UpdateExtremes(int i) {
    FarPatTable& f = FarPat;
    const double a1 = f.Ang(i, 1);
    for (int c = 1; c <= 5; ++c) {
        const double v = f.Val(i, c);
        if (!f.ExtRead[static_cast<std::size_t>(c)] || v > f.Ext(c, 3) ||
            (v == f.Ext(c, 3) && a1 >= 0 && f.Ext(c, 1) < 0))
            TakeMaximum(c, i, v);
    }
    for (int c = 2; c <= 5; ++c) {
        const double v = f.Val2(i, c);
        f.Ext2(c, 1) = MinD(f.Ext2(c, 1), v);
        f.Ext2(c, 2) = MaxD(f.Ext2(c, 2), v);
    }
}

// The value of the table's column col for a compared pattern.
double CompareValue(const PatRow& row, bool surface, int col) {
    if (surface) {
        if (col == 3) return row.eRadial;
        if (col == 4) return row.eTheta;
        return row.ePhi;
    }
    if (CircPol != 0 && col != 3) {
        const Circular c = CircularSplit(row);
        const double values[] = {0, c.gain1, c.gain2, 0, c.e1, c.e2};
        return values[col];
    }
    return col <= 3 ? row.gain[col] : col == 4 ? row.eTheta : row.ePhi;
}

// A compared pattern goes into column k; all compared patterns share one
// maximum, kept in column 1.
void StoreCompared(int i, int k, bool surface, int col, const PatRow& row) {
    FarPatTable& f = FarPat;
    if (col < 1 || col > 5 || (surface && col < 3)) return;  // no such column in this table
    f.Val(i, k) = CompareValue(row, surface, col);
    for (int j = 1; j <= k; ++j)
        if (!f.ExtRead[1] || f.Val(i, j) > f.Ext(1, 3)) TakeMaximum(1, i, f.Val(i, j));
    for (int j = 2; j <= k; ++j) {
        f.Ext(j, 3) = f.Ext(1, 3);
        f.ExtRead[static_cast<std::size_t>(j)] = true;
    }
}

// Copies point from onto point to: every value, or with a compared pattern
// only its column.
void MovePoint(int from, int to) {
    FarPatTable& f = FarPat;
    f.Ang(to, 1) = f.Ang(from, 1);
    f.Ang(to, 2) = f.Ang(from, 2);
    if (CmpCount > 0) {
        f.Val(to, CmpCount) = f.Val(from, CmpCount);
        return;
    }
    for (int c = 1; c <= 5; ++c) f.Val(to, c) = f.Val(from, c);
    for (int c = 2; c <= 5; ++c) f.Val2(to, c) = f.Val2(from, c);
    f.Sense[static_cast<std::size_t>(to)] = f.Sense[static_cast<std::size_t>(from)];
}

// The first cut (1-based, in a grid of n thetas by m cuts) whose phi is
// phi, 0 when there is none.
int FindCut(double phi, int n, int m) {
    for (int j = 1; j <= m; ++j)
        if (std::abs(FarPat.Ang((j - 1) * n + 1, 2) - phi) < kAngleTol) return j;
    return 0;
}

// Completes a hemisphere table (theta -90..0 or -180..0 per cut, phi 0..360)
// into full theta cuts: the direction (-theta, phi) is the listed (theta,
// phi + 180). Only a table that holds exactly its grid, whose every cut has
// its partner at phi + 180 and whose completed grid fits the table, is
// completed; count is the number of points and grows by the points filled.
void MirrorHemisphere(int& count, int cap) {
    const int n = GridCnt[0];
    const int m = GridCnt[1];
    const int full = 2 * n - 1;
    if (n < 2 || m < 1 || Xnda < 0 || Xnda % 10 < 1) return;
    if (count != static_cast<long long>(n) * m || static_cast<long long>(full) * m > cap) return;
    const FarPatTable& f = FarPat;
    if ((f.Ang(1, 1) != -90 && f.Ang(1, 1) != -180) || f.Ang(n, 1) != 0) return;
    if (f.Ang(1, 2) != 0 || f.Ang(n * m, 2) != 360) return;
    std::vector<int> partner(static_cast<std::size_t>(m) + 1);
    for (int j = 1; j <= m; ++j) {
        partner[static_cast<std::size_t>(j)] = FindCut(Norm360(f.Ang((j - 1) * n + 1, 2) + 180), n, m);
        if (partner[static_cast<std::size_t>(j)] == 0) return;
    }
    // Backwards, so that no point is overwritten before it has moved.
    for (int j = m; j >= 1; --j)
        for (int k = n; k >= 1; --k) MovePoint((j - 1) * n + k, (j - 1) * full + k);
    for (int j = 1; j <= m; ++j) {
        const int base = (j - 1) * full;
        const double phi = FarPat.Ang(base + 1, 2);
        const int mBase = (partner[static_cast<std::size_t>(j)] - 1) * full;
        for (int k = 1; k <= n - 1; ++k) {
            const int to = base + full - k + 1;
            MovePoint(mBase + k, to);
            FarPat.Ang(to, 1) = -FarPat.Ang(mBase + k, 1);
            FarPat.Ang(to, 2) = phi;
            ++count;
        }
    }
    GridCnt[0] = full;
}

// The engine lists no theta below the horizon over a ground, so a table can
// hold fewer thetas per cut than its request asked for. The theta count is
// taken from the rows read (the points of the first cut) when the table
// holds whole cuts of that length, so that GridCnt describes the stored
// grid and every index into it meets the point it means.
void FitThetaCount(int entry, int count) {
    if (entry != 0 || PatShape != 0 || count < 1) return;
    int n = 1;
    while (n < count && std::abs(FarPat.Ang(n + 1, 2) - FarPat.Ang(1, 2)) < kAngleTol) ++n;
    if (n < GridCnt[0] && count == static_cast<long long>(n) * GridCnt[1]) GridCnt[0] = n;
}

// Start, stop, count and step of the theta (or height) and phi ranges.
void WriteRanges() {
    for (int k = 1; k <= 2; ++k) {
        const auto r = static_cast<std::size_t>(k - 1);
        const double start = FarPat.Ang(1, k);
        DeckView.txtStart[r] = FmtNumNear(start, 5);
        DeckView.txtStop[r] = FmtNumNear((GridCnt[r] - 1) * PatAng[r] + start, 5);
        DeckView.txtCount[r] = std::to_string(GridCnt[r]);
        DeckView.txtStep[r] = FmtNumNear(PatAng[r], 5);
    }
}

// The number of points the table will bring: a stacked run counts the cuts
// of all its steps; an average-gain request may double a hemisphere.
long long ExpectedPoints() {
    if (PatShape == 2) return static_cast<long long>(GridCnt[0]) * NrSteps;
    if (PatShape == 1) return static_cast<long long>(GridCnt[1]) * NrSteps;
    const long long n = static_cast<long long>(GridCnt[0]) * GridCnt[1];
    return Xnda % 10 > 0 ? 2 * n : n;
}

// The table of stacked cuts becomes one of a single cut, which replaces the
// one before at each step: the stacked axis holds one cut again.
void Unstack() {
    if (PatShape == 1) GridCnt[0] = 1;
    if (PatShape == 2) GridCnt[1] = 1;
    PatShape = 0;
    PntCnt = 0;
}

}  // namespace

bool PatTableEnd(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos || line.substr(0, 3) == " **";
}

int ReadPat(int col) {
    const bool surface = PatKind == 1;
    const int cap = std::min(PntCap, FarPat.points());
    const int k = CmpCount;
    if (k > 5) return PntCnt;  // FarPat has no column for a sixth pattern

    // Capacity: a stacked run drops the step, any other table keeps one phi
    // cut in f + 1. A sweeper evaluation (OptMode above 0; a compared
    // pattern is none) is a run of its own, its listing one step of the
    // sweep: its step stays, and its cut takes the place of the stack, read
    // on its own as the first evaluation's was; so are the cuts of the
    // evaluations after it.
    const bool evaluation = OptMode > 0 && k == 0;
    long long n = ExpectedPoints();
    if (n > PntCap) {
        const std::string text = "Total of " + Str(static_cast<double>(n)) + " exceeds max. of " +
                                 Str(PntCap) + "\n points, pattern will be reduced.";
        if (NotToldYet(text)) MsgOut(text, platform::MbInformation);
        if (PatShape != 0 && !evaluation) {
            --NrSteps;
            return PntCnt;
        }
        if (PatShape != 0) {
            Unstack();
            n = ExpectedPoints();
        }
    }
    long long thin = 0;
    if (n > PntCap) {
        thin = n / std::max(PntCap, 1) + 1;
        // The cuts kept: the first, then every (thin + 1)-th.
        GridCnt[1] = static_cast<int>((GridCnt[1] - 1) / (thin + 1) + 1);
        PatAng[1] *= static_cast<double>(thin + 1);
    }

    const int entry = PntCnt;
    int i = entry;
    long long skip = 1;
    double lastPhi = 999;
    std::string line;
    PatRow row;
    while (!LineEof(kOutFile)) {
        LineIn(kOutFile, line);
        if (PatTableEnd(line)) break;
        ReadAngles(line, surface, row);
        const bool newCut = row.phi != lastPhi;
        lastPhi = row.phi;
        if (thin > 0 && newCut) skip = skip > 0 ? skip - 1 : thin;
        if ((thin > 0 && skip > 0) || i >= cap) continue;
        ++i;
        FarPat.Ang(i, 1) = row.angle1;
        FarPat.Ang(i, 2) = row.phi;
        ReadValues(line, surface, row);
        if (k > 0) {
            StoreCompared(i, k, surface, col, row);
        } else {
            StoreRow(i, surface, row);
            UpdateExtremes(i);
        }
    }

    FitThetaCount(entry, i);
    MirrorHemisphere(i, cap);
    if (entry == 0 && k == 0) WriteRanges();
    RangeLabs();
    PntCnt = i;
    return entry;
}
