#include "shell/DisMain.h"

#include <cmath>
#include <numbers>

#include "model/SegRef.h"
#include "model/Tables.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Format.h"
#include "shell/lib/Settings.h"

namespace {

// Source 2 sits on a segment joined to source 1's segment s1: the two are
// one feed across a junction. s1 must name a segment row of the table.
bool SplitFeed(int s1) {
    if (SrcCnt != 2 || s1 < 1 || s1 > WirCnt || s1 > WirCap) return false;
    const int s2 = TagToSeg(SrcTab.Tag[2], SrcTab.Seg[2]);
    return WireTab.Con1[s1] == s2 || WireTab.Con2[s1] == s2;
}

}  // namespace

double CompValue(double x, double f, std::string& unit) {
    const double pi = std::numbers::pi;
    // No reactance to cancel in parallel (SerPar's vanishing admittance):
    // no element, not the 1.1e-96 pF of a reactance of 1e99 ohm. A listed
    // reactance of 1e300 ohm is no such mark: it has its 1.1e-297 pF.
    if (std::isinf(x) || x == kNoPart) {
        unit = "pF";
        return 0;
    }
    if (x > 0) {
        unit = "pF";
        return 1e6 / (2 * x * pi * f);
    }
    unit = "uH";
    return -x / (2 * pi * f);
}

bool FeedValues(FeedTexts& t) {
    if (SrcCnt <= 0 || !OutLoaded) return false;
    const int s1 = TagToSeg(SrcTab.Tag[1], SrcTab.Seg[1]);
    double vRe = SrcTab.VRe[1], vIm = SrcTab.VIm[1];
    double r = SrcTab.ZRe[1], x = SrcTab.ZIm[1];
    if (SplitFeed(s1)) {
        vRe += SrcTab.VRe[2];
        vIm += SrcTab.VIm[2];
        r += SrcTab.ZRe[2];
        x += SrcTab.ZIm[2];
    }
    // The current through source 1 (in a split feed the same current flows
    // through both halves). A purely resistive or reactive impedance has a
    // current too; only a zero impedance gives none.
    double iRe = 0, iIm = 0;
    if (SrcTab.ZRe[1] != 0 || SrcTab.ZIm[1] != 0)
        CDiv(SrcTab.VRe[1], SrcTab.VIm[1], SrcTab.ZRe[1], SrcTab.ZIm[1], iRe, iIm);

    // Every number reads as itself: widened where its width would make it
    // another ("-1e3" for -1431), the current in the unit of its size.
    t.TxtVol = CplxStr(PowScale * vRe, PowScale * vIm, "V", 4, PolarNotation);
    t.TxtCur = CurrentStr(PowScale * iRe, PowScale * iIm, PolarNotation);
    t.TxtImp = CplxStr(r, x, "", 4, PolarNotation);
    double rp = 0, xp = 0;
    SerPar(r, x, rp, xp);
    t.TxtPar = CplxStr(r, x, "", 4, 1);
    t.LabSWR = "S.W.R." + Str(RefImpedance);
    t.TxtSWR = FmtNumNear(CalcSwr(RefImpedance, r, x), 4);
    t.TxtScom = FmtNumNear(CompValue(x, Freq, t.LabSUni), 5);
    t.TxtPcom = FmtNumNear(CompValue(xp, Freq, t.LabPuni), 5);
    return true;
}
