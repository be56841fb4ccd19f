/*
 * Lists sources, then loads, as grid rows, in a deck form while OutLoaded is 0 and a result form
 * otherwise. FillExLd skips a needless refresh, clears the old rows and passes the grid to
 * DeckRows or ResultRows, which join the cells in a RowText. The cells have to follow the order
 * Columns gives for the same selection and OutLoaded. When OutLoaded changes, the headings fit
 * again only after a call with a non-zero setup.
 */
#include "shell/SrcGrid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "model/CurRange.h"
#include "model/SegRef.h"
#include "model/Tables.h"
#include "platform/ui/Grid.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Format.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"

namespace {

// Load kinds by LD type, five characters each; source kinds by type / 11.
constexpr std::array<const char*, 8> kLoadKind{"Ser. ", "Par. ", "ser/m", "par/m",
                                               "Imp. ", "Wire ", "Trap ", "Coat "};
constexpr std::array<const char*, 2> kSrcKind{"V-src", "I-src"};
constexpr const char* kCondMask = " 0.0###e+0";

// The selection the grid was last filled for; none at start.
bool g_filled = false;
int g_lastSelection = 0;

struct Column {
    int width;  // twips
    const char* header;
};

// The segment is left out of one segment's results, as the selection already names it. Selection 5
// gives Type, Seg, Value before a run and Type, Impedance, Voltage, Pwr, SWR after it; selection
// -1 after a run gives seven columns.
std::vector<Column> Columns(int selection) {
    std::vector<Column> cols{{1000, "Type"}};
    if (selection < 0) cols.push_back({400, "Tag"});
    if (selection < 0 || !OutLoaded) cols.push_back({400, "Seg"});
    if (OutLoaded) {
        cols.push_back({1050, "Impedance"});
        cols.push_back({1050, "Voltage"});
        cols.push_back({450, "Pwr"});
        cols.push_back({1200, "SWR"});
    } else {
        cols.push_back({4000, "Value"});
    }
    return cols;
}

void SetUp(platform::Grid& grid, int selection) {
    // Ten is more than the seven columns Columns can return, so the current column can move right
    // through the headings; the count is cut to the real one afterwards.
    grid.SetCols(10);
    grid.SetRow(0);
    grid.SetCol(0);
    const std::vector<Column> cols = Columns(selection);
    for (std::size_t c = 0; c < cols.size(); ++c) {
        if (c > 0) grid.SetCol(grid.Col() + 1);
        grid.SetColWidth(grid.Col(), cols[c].width);
        grid.SetText(cols[c].header);
    }
    grid.SetCols(static_cast<int>(cols.size()));
    for (int c = 1; c < grid.Cols(); ++c) grid.SetColAlignment(c, platform::Grid::LeftTop);
}

// Each number reads as itself, widened where width 4 would make it another.
std::string Cplx(double re, double im, const std::string& unit = "") {
    return CplxStr(re, im, unit, 4, PolarNotation);
}

// A row's cells joined by the pad character, which the grid splits at.
class RowText {
public:
    RowText& operator<<(const std::string& cell) {
        // Cells are counted because an empty first cell must still be followed by a pad character,
        // or the next cell would slip into its column.
        if (m_cells > 0) m_text += PadChr;
        m_text += cell;
        ++m_cells;
        return *this;
    }
    const std::string& str() const { return m_text; }

private:
    std::string m_text;
    int m_cells = 0;
};

std::string SrcKind(int type) {
    // Types 0..5 are voltage sources, 6..16 current sources; others have no
    // kind text.
    const long k = std::lround(type / 11.0);
    // The test keeps k inside the table: type 6 gives 0.55 and k 1, type 17 gives 1.55 and k 2,
    // which adds no text.
    return "EX" + Str(type) + ": " + (k >= 0 && k < 2 ? kSrcKind[k] : "");
}

std::string LoadKind(int type) {
    return "LD" + Str(type) + " " + (type >= 0 && type < 8 ? kLoadKind[type] : "");
}

std::string LoadSegs(int i) {
    if (LoadTab.Tag[i] == 0) return "All";
    std::string text = std::to_string(LoadTab.Seg1[i]);
    if (LoadTab.Seg2[i] != LoadTab.Seg1[i]) text += "-" + std::to_string(LoadTab.Seg2[i]);
    return text;
}

// What V1, V2 and V3 hold depends on the load type. L, C and the radius are stored in base units
// and scaled for display, so a V2 of 2.5e-6 reads as 2.5 uH and a radius of 0.001 as 1 mm. A type
// outside 0..7 gives an empty cell.
std::string LoadValue(int i) {
    const double v1 = LoadTab.V1[i], v2 = LoadTab.V2[i], v3 = LoadTab.V3[i];
    switch (LoadTab.Type[i]) {
        case 4:
            return Cplx(v1, v2, "ohms");
        case 5:
            return "Cond= " + FmtDbl(v1, kCondMask) + " S/m";
        case 6:
            return "Q(L)= " + FmtNumNear(v1, 3) + ", L= " + FmtNumNear(v2 * 1e6, 6) +
                   " uH, C= " + FmtNumNear(v3 * 1e12, 6) + " pF";
        case 7:
            return "Diel= " + FmtNumNear(v1, 4) + ", Radius= " + FmtNumNear(v2 * 1000, 4) + " mm";
        case 0:
        case 1:
        case 2:
        case 3:
            return "R= " + FmtNumNear(v1, 6) + ", L= " + FmtNumNear(v2 * 1e6, 6) +
                   " uH, C= " + FmtNumNear(v3 * 1e12, 6) + " pF";
    }
    return "";
}

bool IsRow(int s) { return s >= 1 && s <= WirCnt; }

// Whether load i lies on the wire row (deck mode): a load of tag 0 on every
// row, one of the whole tag on each row of it, one over segments on the
// rows from its first segment's to its last's.
bool LoadOnRow(int i, int row) {
    const int tag = LoadTab.Tag[i], s1 = LoadTab.Seg1[i];
    if (tag == 0) return true;
    if (!IsRow(row) || WireTab.Tag[row] != tag) return false;
    if (s1 < 1) return true;
    // Seg2 below Seg1 counts as a single segment: Seg1 4 with Seg2 0 ends at segment 4.
    return SegOfTag(tag, s1).row <= row && row <= SegOfTag(tag, std::max(s1, LoadTab.Seg2[i])).row;
}

void DeckRows(platform::Grid& grid, int selection) {
    const bool all = selection < 0;
    for (int i = 1; i <= SrcCnt; ++i) {
        if (!all && SegOfTag(SrcTab.Tag[i], SrcTab.Seg[i]).row != selection) continue;
        RowText row;
        row << SrcKind(SrcTab.Type[i]);
        if (all) row << std::to_string(SrcTab.Tag[i]);
        if (SrcTab.Type[i] == 0)
            row << std::to_string(SrcTab.Seg[i]) << "U= " + Cplx(SrcTab.VRe[i], SrcTab.VIm[i], "volt");
        else if (SrcTab.Type[i] == 6)
            row << std::to_string(SrcTab.Seg[i]) << "I= " + Cplx(SrcTab.VRe[i], SrcTab.VIm[i], "amp");
        grid.AddItem(row.str());
    }
    for (int i = 1; i <= LdCnt; ++i) {
        if (!all && !LoadOnRow(i, selection)) continue;
        RowText row;
        row << LoadKind(LoadTab.Type[i]);
        if (all) row << std::to_string(LoadTab.Tag[i]);
        row << LoadSegs(i) << LoadValue(i);
        grid.AddItem(row.str());
    }
}

// The segment rows (a row per segment after a run) of load i's segments
// Seg1..Seg2, counted over its tag's rows (over the structure for tag 0).
std::vector<int> LoadRows(int i) {
    std::vector<int> rows;
    const int tag = LoadTab.Tag[i];
    SegPlace p = SegOfTag(tag, LoadTab.Seg1[i]);
    if (p.row == 0) return rows;
    // The row of a segment is its place's row plus its number there less one: row 12, segment 3
    // gives 14.
    for (long long s = LoadTab.Seg1[i]; s <= LoadTab.Seg2[i]; ++s, p = NextSeg(tag, p))
        rows.push_back(p.row + p.seg - 1);
    return rows;
}

double AngleOf(double re, double im) {
    double mag = 0, ang = 0;
    ToPolar(re, im, mag, ang);
    return ang;
}

void ResultRows(platform::Grid& grid, int selection) {
    const bool all = selection < 0;
    for (int i = 1; i <= SrcCnt; ++i) {
        const int s = TagToSeg(SrcTab.Tag[i], SrcTab.Seg[i]);
        if (!all && selection != s) continue;
        if (CurMax < 0 && IsRow(s)) WireTab.CurMag[s] = 0;
        // The power setting scales the voltage only; the impedance stays, and so the current from
        // V / Z scales along with it.
        const double vRe = PowScale * SrcTab.VRe[i], vIm = PowScale * SrcTab.VIm[i];
        const double zRe = SrcTab.ZRe[i], zIm = SrcTab.ZIm[i];
        double iRe = 0, iIm = 0, vMag = 0, vAng = 0, iMag = 0, iAng = 0;
        CDiv(vRe, vIm, zRe, zIm, iRe, iIm);
        ToPolar(vRe, vIm, vMag, vAng);
        ToPolar(iRe, iIm, iMag, iAng);
        // Real power from the magnitudes and the phase difference: 100 V across 50 + j0 ohms gives
        // 2 A in phase, so p is 200.
        const double p = vMag * iMag * std::cos(std::abs(vAng - iAng) * DegToRad);
        RowText row;
        row << SrcKind(SrcTab.Type[i]);
        if (all) row << std::to_string(SrcTab.Tag[i]) << std::to_string(SrcTab.Seg[i]);
        row << Cplx(zRe, zIm) << Cplx(vRe, vIm) << FmtNumNear(p, 4)
            << FmtNumNear(CalcSwr(RefImpedance, zRe, zIm), 4);
        grid.AddItem(row.str());
    }
    for (int i = 1; i <= LdCnt; ++i) {
        const std::vector<int> rows = LoadRows(i);
        const bool onSelection = std::find(rows.begin(), rows.end(), selection) != rows.end();
        // A load of tag 0 is listed for every selection, even one its rows do not hold.
        if (LoadTab.Tag[i] != 0 && !all && !onSelection) continue;
        const double v1 = LoadTab.V1[i], v2 = LoadTab.V2[i];
        double sumRe = 0, sumIm = 0, p = 0;
        if (CurMax > 0) {
            for (const int k : rows) {
                // For one segment only its own share is summed; for the whole model the load's
                // segments are added up.
                if (!IsRow(k) || (!all && k != selection)) continue;
                const double mag = PowScale * WireTab.CurMag[k];
                double iRe = 0, iIm = 0, vRe = 0, vIm = 0;
                ToRect(mag, WireTab.CurPha[k], iRe, iIm);
                CMul(v1, v2, iRe, iIm, vRe, vIm);
                sumRe += vRe;
                sumIm += vIm;
                // Power is added per segment, since the voltages of segments may differ in phase
                // and partly cancel in their sum. With 30 + j40 ohms and 1 A, the voltage is 50 at
                // 53.13 degrees and the share is 50 * 0.6 = 30.
                p += mag * std::hypot(vRe, vIm) *
                     std::cos(std::abs(WireTab.CurPha[k] - AngleOf(vRe, vIm)) * DegToRad);
            }
        }
        RowText row;
        row << LoadKind(LoadTab.Type[i]);
        if (all) row << std::to_string(LoadTab.Tag[i]) << LoadSegs(i);
        // Type 5 holds a conductivity in V1, not an impedance, so the voltage and power summed
        // above are not shown for it.
        if (LoadTab.Type[i] == 5)
            row << FmtDbl(v1, kCondMask) + " S/m";
        else
            row << Cplx(v1, v2) << Cplx(sumRe, sumIm) << FmtNumNear(p, 4);
        grid.AddItem(row.str());
    }
}

}  // namespace

void FillExLd(platform::Grid& grid, int selection, int setup) {
    if (setup != 0)
        SetUp(grid, selection);
    else if (g_filled && selection == g_lastSelection)
        return;
    g_filled = true;
    g_lastSelection = selection;
    grid.SetFixedRows(0);
    // Removing from the bottom keeps the remaining indexes valid; row 0, the headings, stays. The
    // fixed row is set again only once a row stands below it.
    for (int r = grid.Rows() - 1; r >= 1; --r) grid.RemoveItem(r);
    if (OutLoaded)
        ResultRows(grid, selection);
    else
        DeckRows(grid, selection);
    if (grid.Rows() > 1) grid.SetFixedRows(1);
    // Columns widen to their text: no impedance or voltage is cut.
    grid.FitColWidths();
}

void ResetFillExLd() {
    g_filled = false;
    g_lastSelection = 0;
}
