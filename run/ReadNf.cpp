#include "run/ReadNf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "run/ReadOut.h"
#include "run/ReadPat.h"
#include "run/Results.h"
#include "shell/lib/Format.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Vector.h"

namespace {

// Start columns of X, Y, Z (10 characters) and of the x, y, z magnitudes
// (11 characters) in the standard and the NEC-4 layout; the phases between
// the magnitudes are not read.
constexpr std::array<int, 6> kStandardColumns{4, 15, 26, 40, 63, 86};
constexpr std::array<int, 6> kNec4Columns{5, 17, 29, 43, 66, 89};

void StoreRow(int p, std::string_view line, const std::array<int, 6>& cols) {
    double pos[3], mag[3];
    for (int e = 0; e < 3; ++e) {
        pos[e] = NumAt(line, cols[e], 10);
        mag[e] = NumAt(line, cols[e + 3], 11);
    }
    NearFldTable& nf = NearFld;
    for (int e = 0; e < 3; ++e) {
        nf.Pos(p, e + 1) = static_cast<float>(pos[e]);
        nf.Val(p, e + 1) = static_cast<float>(PowScale * mag[e]);
    }
    nf.Val(p, 4) = static_cast<float>(Vector::Len3(mag[0], mag[1], mag[2]) * PowScale);
    // Extremes in single precision as stored; the position of a maximum as
    // read. Ties keep the earlier point.
    // The first point starts both extremes, so that fields of any size give
    // their true minimum and maximum.
    for (int u = 1; u <= 4; ++u) {
        const float v = nf.Val(p, u);
        if (p == 1 || static_cast<float>(nf.Ext(u, 3)) > v) nf.Ext(u, 3) = v;
        if (p == 1 || static_cast<float>(nf.Ext(u, 4)) < v) {
            nf.Ext(u, 4) = v;
            for (int e = 0; e < 3; ++e) nf.Ext(u, e) = pos[e];
        }
    }
}

// Start, stop, count and step of the X, Y and Z ranges; the stop is the
// position stored at the grid's last point. The positions read as the
// listing wrote them (a plane at Y = 1234.5 read "1235").
void WriteRanges(long long n) {
    const int last = static_cast<int>(std::min<long long>(n, NearFld.points()));
    for (int e = 1; e <= 3; ++e) {
        const auto r = static_cast<std::size_t>(e - 1);
        const double step = GridCnt[r] > 1 ? std::abs(PatAng[r]) : 0;
        const auto coord = [step](float x) { return CoordText(SngDecimal(x), step, 5, kCoordHalfPlace); };
        DeckView.txtStart[r] = coord(NearFld.Pos(1, e));
        DeckView.txtStop[r] = coord(last >= 1 ? NearFld.Pos(last, e) : 0.0f);
        DeckView.txtCount[r] = std::to_string(GridCnt[r]);
        DeckView.txtStep[r] = FmtNumNear(PatAng[r], 5);
    }
}

}  // namespace

void ReadNf(int nec4Layout) {
    const long long n = static_cast<long long>(GridCnt[0]) * GridCnt[1] * GridCnt[2];
    if (n > PntCap) {
        const std::string text = "Total of " + Str(static_cast<double>(n)) + " exceeds max. of\n" + Str(PntCap) +
                                 " points, pattern not loaded.";
        if (NotToldYet(text)) MsgOut(text, platform::MbExclamation);
        return;
    }
    for (int u = 1; u <= 4; ++u) {
        NearFld.Ext(u, 3) = 99;
        NearFld.Ext(u, 4) = -99;
    }
    const auto& cols = nec4Layout != 0 ? kNec4Columns : kStandardColumns;
    // Rows beyond the table's capacity (a table longer than its grid) are
    // read and dropped.
    const int cap = std::min(PntCap, NearFld.points());
    int p = 0;
    std::string line;
    while (!LineEof(kOutFile)) {
        LineIn(kOutFile, line);
        if (PatTableEnd(line)) break;
        if (line.compare(0, 5, " STEP") == 0 || p >= cap) continue;
        StoreRow(++p, line, cols);
    }
    PntCnt = p;
    RangeLabs();
    WriteRanges(n);
}
