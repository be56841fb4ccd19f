// The far-field display of the pattern window: entry, the scale of the
// chart (outer pass), the drawing of one cut (inner pass) and the command
// loop that steps through cuts, columns, planes, scales and ranges, picks
// with the mouse and writes the pattern files.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "export/FrmCap.h"
#include "model/DeckView.h"
#include "model/Tables.h"
#include "model/ui/FrmWir.h"
#include "platform/core/Dialogs.h"
#include "platform/ui/Color.h"
#include "platform/ui/PicBox.h"
#include "run/ChkGen.h"
#include "run/ListingState.h"
#include "run/ReadOut.h"
#include "run/Results.h"
#include "shell/ChartPrims.h"
#include "shell/FrmCol.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/Units.h"
#include "view3d/View3D.h"
#include "views/geometry/G.h"
#include "views/pattern/FarCall.h"
#include "views/pattern/P.h"
#include "views/pattern/lib/ModPF.h"
#include "views/pattern/lib/PlotData.h"

namespace {

constexpr int kCode = 115;
constexpr int kOptimizer = 123;
constexpr int kStepMs = 20;
constexpr double kChartR = 168;
constexpr double kStructShare = 0.18;  // of ChartR per model size
constexpr double kStructStep = 1.5;
constexpr double kLinear = 0.5;
constexpr double kLogScale = 0.89;
constexpr double kFieldLog = 0.2;

enum Code {
    kRedraw = 13,
    kSpace = 32,
    kPageUp = 33,
    kPageDown = 34,
    kHome = 36,
    kLeft = 37,
    kUp = 38,
    kRight = 39,
    kDown = 40,
    kPlot2D = 1,
    kPlot3D = 2,
    kImport = 3,
    kExportAll = 4,
    kInsert = 45,
    kDelete = 46,
    kExportCut = 5,
    kKeyB = 66,
    kKeyG = 71,
    kKeyI = 73,
    kKeyJ = 74,
    kKeyL = 76,
    kKeyM = 77,
    kPrevious = 188,
    kNext = 190,
    kShiftPgUp = 233,
    kShiftPgDn = 234,
    kCtrlPgUp = 433,
    kCtrlPgDn = 434,
    kCtrlP = 480,
    kCtrlQ = 481,
    kMouseDrag = 1100,
    kMouseLeft = 1201,
    kMouseRight = 1202,
};

QString Q(const std::string& text) { return QString::fromStdString(text); }

int Nth() { return GridCnt[0]; }
int Nph() { return GridCnt[1]; }

constexpr const char* kOtherGrid = "Pattern/resolution to add does not match.";
std::string MissingText() { return "No output file available for: " + ModelName + ModelExt; }

// Values are drawn relative to top. A top that is no level (a column or
// cut of nulls, the engine's -999.99 dB) has nothing to normalise to: the
// values stay as they are, and the nulls at the centre.
void NormaliseTo(P& w, double top, const std::string& caption) {
    const bool level = top > kNullGain;
    NormMax = level ? top : 0;
    w.TxtNorm->setText(Q(caption + (level ? FmtNumNear(top, 4) + " dBi" : "none")));
}

// The indices of the cut through the maximum of column c.
void CutThroughMaximum(int c, int& ti, int& pj) {
    ti = Nth();
    for (int i = 1; i < Nth(); ++i) {
        const int p = PatIndex(i, 1);
        if (HasPoint(p) && FarPat.Ang(p, 1) == FarPat.Ext(c, 1)) {
            ti = i;
            break;
        }
    }
    pj = Nph();
    for (int j = 1; j < Nph(); ++j) {
        const int p = PatIndex(ti, j);
        if (HasPoint(p) && FarPat.Ang(p, 2) == FarPat.Ext(c, 2)) {
            pj = j;
            break;
        }
    }
}

}  // namespace

FarDisplay& FarCall::S() const { return P::State(); }

double FarCall::Maximum() const {
    const auto top = [](int c) { return FarPat.Ext(c, 3); };
    if (m_isDb) return S().MultiPat != 0 ? std::max({top(1), top(2), top(3)}) : top(std::clamp(CurPat, 1, 5));
    const double m = S().MultiPat != 0 ? std::max(top(4), top(5)) : top(std::clamp(CurPat, 1, 5));
    return std::max(1e-8, m);
}

bool FarCall::Drawn(int i) const {
    if (i == CurPat || i <= CmpCount) return true;
    return S().MultiPat != 0 && ((CurPat <= 3) == (i <= 3));
}

void FarCall::Reset(P& w) {
    FarDisplay& s = S();
    w.nf->hide();
    CurPat = 3;
    while (CurPat >= 2 && FarPat.Ext(CurPat, 3) <= 0) --CurPat;
    if (ScaleK == kFieldLog) ScaleK = kLogScale;
    if (PatKind == 1) {
        ScaleK = kLinear;
        CurPat = 4;
    }
    s = FarDisplay{};
    s.PatQty = CurPat;
    m_showMark = 0;
    for (int k = 0; k < 3; ++k) w.norm[k]->setChecked(k == std::clamp(NormMode, 0, 2));
    w.MnuBold->setChecked(BoldLines != 0);
    s.VertPlane = (Nth() < 3 || PatKind == 1) ? 0 : -1;
    if (PntCnt > 0) CutThroughMaximum(CurPat, s.ThetaIdx, s.PhiIdx);
    PatViewReset = 0;
}

bool FarCall::Enter() {
    if (m_mode == 0) ActWin = kCode;
    P& w = P::Load();
    if (w.WindowState() == P::Minimized) {
        if (m_mode > 0) return false;
        w.SetWindowState(P::Normal);
    }
    if (PatViewReset != 0) Reset(w);
    FarDisplay& s = S();
    if (PatShape == 1) s.VertPlane = 0;
    if (PatShape == 2) s.VertPlane = -1;
    CurSlice[2] = s.VertPlane;
    if (m_mode == kOptimizer) {
        // The cell holds negated indices while the pointer is off, and -999
        // or 999 for no cut: those fall back to the cut through the maximum.
        s.ThetaIdx = std::abs(CurSlice[0]);
        s.PhiIdx = std::abs(CurSlice[1]);
        if (s.ThetaIdx < 1 || s.ThetaIdx > Nth() || s.PhiIdx < 1 || s.PhiIdx > Nph())
            CutThroughMaximum(std::clamp(CurPat, 1, 5), s.ThetaIdx, s.PhiIdx);
        m_showMark = -1;
    }
    w.plane->setChecked(s.VertPlane == 0);
    w.structure->setChecked(s.ShowStruct != 0);
    w.info->setChecked(s.ShowInfo != 0);
    w.indi->setChecked(m_showMark != 0);
    // The frequency of the table loaded; none without a listing (a deck read
    // over the run leaves the run's steps in the table, not its pattern).
    if (!OutLoaded)
        w.TxtFreq->clear();
    else if (PatShape == 0)
        w.TxtFreq->setText(Q(StepFreqText(std::clamp(PatStep, 0, NrSteps))));
    else if (PatShape == 3)
        w.TxtFreq->setText(Q(StepFreqText(0)));
    w.far->menuAction()->setEnabled(true);
    w.MnuOpf->menuAction()->setEnabled(true);
    w.comp->menuAction()->setEnabled(true);
    w.near->menuAction()->setEnabled(false);
    w.NameOtherField(false);
    w.info->setEnabled(PatKind != 1);
    m_structScale = ModSize > 0 ? kChartR * kStructShare / ModSize : 0;
    return true;
}

void FarCall::Outer() {
    P* w = P::IfLoaded();
    if (!w) return;
    FarDisplay& s = S();
    w->TxtNorm->clear();
    w->multi->setChecked(s.MultiPat != 0);
    if (CmpCount == 0) s.PatQty = CurPat;
    m_isDb = PatKind != 1 && s.PatQty < 4;
    const double m = Maximum();
    m_scale.R = kChartR;
    if (m_isDb) {
        const double step = ScaleK != kLinear ? 5 : 3;
        const double depth = ScaleK != kLinear ? MinLog : MinLin;
        double v = -45;
        while (v <= m && v <= 30) v += step;
        m_scale.hi = v;
        m_scale.lo = v + depth;
    } else {
        double lo = 0, hi = m;
        NiceRange(lo, hi, false);
        m_scale.hi = hi;
        m_scale.lo = 0;
        if (PatKind == 1) w->TxtNorm->setText(Q("Distance: " + FmtNumNear(PatDist / 1000, 5) + " km."));
    }
    s.NormSel = w->norm[2]->isChecked() ? 2 : (w->norm[1]->isChecked() ? 1 : 0);
    if (m_mode == kOptimizer || !m_isDb) s.NormSel = 0;
    if (m_isDb) NormMode = s.NormSel;
    if (s.NormSel != 0) {
        m_scale.lo -= m_scale.hi;
        m_scale.hi = 0;
    }
    if (s.NormSel == 1) {
        NormaliseTo(*w, m, "Norm-All : ");
    } else if (s.NormSel == 0) {
        NormMax = 0;
    }
}

void FarCall::Labels(P& w) {
    const FarDisplay& s = S();
    for (int i = 1; i <= 5; ++i) {
        bool shown = s.MultiPat != 0 ? (CurPat <= 3 ? i <= 3 : i >= 4) : (i == 1 || i <= CmpCount);
        w.txtMin[i - 1]->setVisible(shown);
        w.txtMax[i - 1]->setVisible(shown);
        QPalette palette = w.txtMin[i - 1]->palette();
        palette.setColor(QPalette::WindowText, platform::ToQColor(WinCol[17 + i]));
        w.txtMin[i - 1]->setPalette(palette);
        if (CmpCount == 0) w.txtMin[i - 1]->setText(Q(PatColText[0][i]));
    }
    if (s.MultiPat == 0 && CmpCount == 0) w.txtMin[0]->setText(Q(WithRun(ModelName + ".out")));
}

// Hands the cut to the geometry window and the 3D view: the index running
// along the cut is stored negated while the pointer is off.
void FarCall::HandOver() {
    const FarDisplay& s = S();
    CurSlice = {s.ThetaIdx, s.PhiIdx, s.VertPlane};
    if (m_showMark == 0) {
        if (s.VertPlane != 0)
            CurSlice[0] = -std::abs(CurSlice[0]);
        else
            CurSlice[1] = -std::abs(CurSlice[1]);
    }
    if (G* g = G::IfLoaded()) {
        int code = kCode;
        g->DisGeo(code);
    }
    int code = kCode;
    View3D(code);
}

void FarCall::DrawCurves(P& w, PolarChart& chart) {
    FarDisplay& s = S();
    const bool vertical = s.VertPlane != 0;
    const int drawnPoint = PatIndex(s.ThetaIdx, s.PhiIdx);
    if (s.NormSel == 2) {
        // The cut's own maximum, from its first value on: a cut of nulls, or
        // of no point, has no level.
        bool taken = false;
        double top = kNullGain;
        const int n = vertical ? Nth() : Nph();
        for (int k = 1; k <= n; ++k) {
            const int p = vertical ? PatIndex(k, s.PhiIdx) : PatIndex(s.ThetaIdx, k);
            if (!HasPoint(p)) continue;
            for (int i = 1; i <= 5; ++i)
                if (Drawn(i) && (!taken || FarPat.Val(p, i) > top)) {
                    top = FarPat.Val(p, i);
                    taken = true;
                }
        }
        NormaliseTo(w, top, "Norm-slice : ");
    }
    chart.width = BoldLines != 0 ? 2 : 1;
    for (int i = 1; i <= 5; ++i) {
        if (!Drawn(i)) continue;
        const int colour = (s.MultiPat == 0 && CmpCount == 0) ? 1 : i;
        if (vertical)
            PolScaleEl(chart, s.PhiIdx, i, m_scale, colour, i == CurPat);
        else
            PolScaleAz(chart, s.ThetaIdx, i, m_scale, colour, i == CurPat);
    }
    chart.width = 1;
    if (HasPoint(drawnPoint)) {
        if (vertical) {
            w.txtAng->setText(Q(PhiLabel() + "= " + FmtNumNear(CvtPhi(FarPat.Ang(drawnPoint, 2)), 5)));
        } else if (PatKind == 1) {
            w.txtAng->setText(Q("Z : " + FmtNumNear(FarPat.Ang(drawnPoint, 1), 5) + " m."));
        } else {
            w.txtAng->setText(Q(ThetaLabel() + "= " + FmtNumNear(CvtTheta(FarPat.Ang(drawnPoint, 1)), 5)));
        }
    }
    if (PatShape == 1 || PatShape == 2) {
        const int k = std::clamp(vertical ? s.PhiIdx : s.ThetaIdx, 0, std::max(0, FreqTab.steps()));
        if (FreqTab.steps() >= 0) w.TxtFreq->setText(Q(StepUnit + "=" + FmtNumNear(FreqTab.StepFreq[k], 4)));
    }
    const bool surfaceVertical = vertical && PatKind == 1;
    if (s.ShowInfo != 0 && !surfaceVertical) {
        if (vertical)
            PolPlotEl(chart, s.PhiIdx, m_isDb, CurPat, m_scale);
        else
            PolPlotAz(chart, s.ThetaIdx, m_isDb, CurPat, m_scale);
    }
    if (m_showMark != 0 && !surfaceVertical)
        PatMark(chart, s.ThetaIdx, s.PhiIdx, m_scale, s.VertPlane, CurPat);
    if (s.ShowStruct != 0 && HasPoint(drawnPoint))
        PatStruct(chart, vertical ? FarPat.Ang(drawnPoint, 2) : FarPat.Ang(drawnPoint, 1), m_structScale,
                  s.VertPlane, 0, 0);
}

// Applies what a chart writes into the window's captions.
static void ApplyTexts(P& w, const PolarTexts& t) {
    if (!t.txtCol.empty()) w.txtCol->setText(Q(t.txtCol));
    if (!t.txtCut.empty()) w.txtCut->setText(Q(t.txtCut));
    if (t.txtMxAng) w.txtMxAng->setText(Q(*t.txtMxAng));
    for (int k = 0; k < 5; ++k) {
        if (!t.txtMax[k]) continue;
        w.txtMax[k]->setText(Q(*t.txtMax[k]));
        QPalette palette = w.txtMax[k]->palette();
        palette.setColor(QPalette::WindowText, platform::ToQColor(t.maxColour[k]));
        w.txtMax[k]->setPalette(palette);
    }
}

static void SetChartFont(platform::PicBox& pic) {
    pic.SetFontName(Q(ChartFont.Name.empty() ? std::string("Small Fonts") : ChartFont.Name));
    pic.SetFontSize(ChartFont.Size > 0 ? ChartFont.Size : 6.75);
    pic.SetFontBold(false);
}

// The inner pass; fast: with fast drawing only the curves are drawn again
// over the kept grid.
void FarCall::Inner(bool fast) {
    P* w = P::IfLoaded();
    if (!w) return;
    FarDisplay& s = S();
    const double span = m_scale.hi - m_scale.lo;
    if (m_isDb && ScaleK != kLinear) {
        m_scale.step = std::max(2.0, 5 * std::floor(span / 50));
        m_loStep = 5;
    } else if (m_isDb) {
        m_scale.step = std::max(1.0, 3 * std::nearbyint(span / 30));
        m_loStep = 3;
    } else {
        m_scale.step = NiceStep(span / (ScaleK == kLinear ? 11 : 15));
        m_loStep = m_scale.hi / 10;
    }
    w->linlog->setChecked(ScaleK != kLinear);
    w->SetScale(m_scale);
    platform::PicBox& pic = *w->Pic;
    SetChartFont(pic);
    if (PntCnt < 1) {
        // Beside the message stands the name of the model shown, its
        // listing or, with none loaded, its deck; nothing of the pattern
        // drawn before (its range, cut, angles) stays.
        for (QLabel* l : {w->txtCol, w->TxtNorm, w->txtCut, w->txtMxAng, w->txtAng}) l->clear();
        for (int k = 0; k < 5; ++k) {
            w->txtMin[k]->setVisible(k == 0);
            w->txtMax[k]->hide();
        }
        w->txtMin[0]->setText(Q(ShownModel()));
        PolarChart empty;
        empty.Text(-0.45 * kChartR, 0, "No Far-field data available.", 0);
        pic.SetAutoRedraw(true);
        pic.Cls();
        PaintChart(pic, empty.items);
        w->SetDrawn(empty, PolarChart{});
        w->PlaceLabels();  // the frequency set on entry shows whole beside the message
        return;
    }
    // The captions take their texts and places first: grid texts that they
    // would cover are left out of the grid.
    const bool full = !fast || FastRedraw == 0;
    PolarChart grid;
    if (full) {
        Labels(*w);
        PolGrid(grid, m_scale, s.VertPlane, s.PatQty);
        ApplyTexts(*w, grid.texts);
    }
    if (m_mode == 0) {
        QPointer<P> self(w);
        HandOver();
        if (!self) return;
    }
    PolarChart curves;
    curves.line = std::max(curves.line, pic.TextHeight("0"));
    DrawCurves(*w, curves);
    ApplyTexts(*w, curves.texts);
    w->PlaceLabels();
    // The curves' notes (lobe angles, beam widths, front/back) that a
    // caption would cover are left out (under "14.2 MHz", "-40 dg" read
    // "40 dg"); the grid's labels give way to the captions (with four or
    // five compared slots those stacked in the lower corners reach the
    // polar labels of +-135 degrees) and to the notes left.
    // A note that would run past the right edge (the lobe at 0 degrees)
    // moves in, so that no number of it is cut.
    const double unitsPerPixel = std::abs(pic.ScaleWidth()) / std::max(1, pic.width());
    for (ChartItem& item : curves.items) {
        if (item.kind != ChartItem::Text || item.text.empty()) continue;
        const double over = w->TextPlace(pic, item).right - P::Blank(pic) - pic.width();
        if (over > 0) item.x1 -= over * unitsPerPixel;
    }
    const std::vector<TextBox> captions = w->CaptionBoxes();
    std::vector<TextBox> kept = captions;
    std::erase_if(curves.items, [&](const ChartItem& item) {
        if (item.kind != ChartItem::Text || item.text.empty()) return false;
        const TextBox b = w->TextPlace(pic, item);
        if (std::any_of(captions.begin(), captions.end(), [&](const TextBox& c) { return Covers(b, c); }))
            return true;
        kept.push_back(b);
        return false;
    });
    if (full) {
        w->ClearChartTexts();
        w->DropCovered(pic, grid.items, kept);
        pic.SetAutoRedraw(true);
        pic.Cls();
        {
            platform::PicBox::Batch batch(pic);
            PaintChart(pic, grid.items);
        }
        w->SetDrawn(std::move(grid), PolarChart{});
        if (FastRedraw != 0) pic.SetAutoRedraw(false);
    } else {
        pic.Refresh();
    }
    {
        platform::PicBox::Batch batch(pic);
        PaintChart(pic, curves.items);
    }
    w->SetCurves(std::move(curves));
}

// ---- the command loop ----

void FarCall::Run() {
    for (;;) {
        WaitKey(kStepMs);
        const int code = KeyQueue[0];
        if (IsHandOver(code)) return;
        Handle(code);
    }
}

void FarCall::Handle(int code) {
    // A closed window draws nothing; the loop waits for a hand-over.
    if (!P::IfLoaded()) return;
    const Then then = Command(code);
    if (!P::IfLoaded()) return;
    if (then == Then::Outer) Outer();
    Inner(then == Then::Fast);
}

FarCall::Then FarCall::Command(int code) {
    FarDisplay& s = S();
    P& w = *P::IfLoaded();
    switch (code) {
        case kLeft:
        case kRight:
        case kUp:
        case kDown:
            return Arrow(code);
        case kPageUp:
        case kPageDown:
            if (s.ShowStruct != 0)
                m_structScale = code == kPageUp ? m_structScale * kStructStep : m_structScale / kStructStep;
            return Then::Inner;
        case kShiftPgDn:
            m_scale.hi += m_scale.step;
            return Then::Inner;
        case kShiftPgUp:
            m_scale.hi = std::max(m_scale.hi - m_scale.step, m_scale.lo + m_scale.step);
            return Then::Inner;
        case kCtrlPgDn:
            m_scale.lo -= m_loStep;
            return Then::Inner;
        case kCtrlPgUp: {
            double limit = m_scale.hi - m_loStep;
            if (m_isDb) limit = ScaleK == kLinear ? m_scale.hi - 9 : m_scale.hi - 50;
            m_scale.lo = std::min(m_scale.lo + m_loStep, limit);
            return Then::Inner;
        }
        case kKeyB:
            BoldLines = BoldLines != 0 ? 0 : -1;
            w.MnuBold->setChecked(BoldLines != 0);
            return Then::Inner;
        case kKeyG:
            s.ShowStruct = s.ShowStruct != 0 ? 0 : -1;
            w.structure->setChecked(s.ShowStruct != 0);
            w.decstep->setEnabled(s.ShowStruct != 0);
            w.incstep->setEnabled(s.ShowStruct != 0);
            return Then::Inner;
        case kSpace:
            return Space();
        case kKeyI:
            s.ShowInfo = s.ShowInfo != 0 ? 0 : -1;
            w.info->setChecked(s.ShowInfo != 0);
            return Then::Inner;
        case kKeyJ:
            m_showMark = m_showMark != 0 ? 0 : -1;
            w.indi->setChecked(m_showMark != 0);
            return Then::Inner;
        case kKeyL:
            if (ScaleK != kLinear)
                ScaleK = kLinear;
            else
                ScaleK = m_isDb ? kLogScale : kFieldLog;
            return Then::Outer;
        case kKeyM:
            s.MultiPat = s.MultiPat != 0 ? 0 : -1;
            if (PatKind == 1 || CmpCount > 0) s.MultiPat = 0;
            return Then::Outer;
        case kExportAll:
            SavePF(0, 0);
            return Then::Inner;
        case kExportCut: {
            int ti = s.ThetaIdx, pj = s.PhiIdx;
            SavePF(ti, pj);
            return Then::Inner;
        }
        case kNext:
            return NextColumn(1);
        case kPrevious:
            return NextColumn(-1);
        case kMouseDrag:
        case kMouseLeft:
        case kMouseRight:
            return Pick(code);
        case kHome:
            // Steps on from the normalisation in effect (none for field
            // strengths); one item stays ticked.
            for (int k = 0; k < 3; ++k) w.norm[k]->setChecked(k == (std::clamp(s.NormSel, 0, 2) + 1) % 3);
            return Then::Outer;
        case kRedraw:
            return Then::Outer;
        case kCtrlP:
            FrmCap::Load().ShowNormal();
            return Then::Inner;
        case kCtrlQ:
            FrmCol::Show();
            return Then::Inner;
        case kImport:
        case kInsert:
            return Add(code);
        case kDelete:
            return Remove();
        case kPlot2D:
        case kPlot3D:
            return Plot(code);
        default:
            return Then::Inner;  // every other code, the commands still to come among them, redraws
    }
}

// The arrow keys step through the cuts: in a per-step pattern through the
// steps, otherwise around the circle where the cut is closed.
FarCall::Then FarCall::Arrow(int code) {
    FarDisplay& s = S();
    const bool vertical = s.VertPlane != 0;
    const int nth = std::max(1, Nth()), nph = std::max(1, Nph());
    const int steps = std::max(1, NrSteps);
    switch (code) {
        case kRight:
            if (PatShape == 2)
                s.PhiIdx = std::min(s.PhiIdx + 1, steps);
            else if (PatShape == 1)
                s.ThetaIdx = std::min(s.ThetaIdx + 1, steps);
            else if (!vertical)
                s.PhiIdx = s.PhiIdx - 1 < 1 ? nph : s.PhiIdx - 1;
            else
                s.PhiIdx = std::min(s.PhiIdx + 1, nph);
            break;
        case kLeft:
            if (PatShape == 2)
                s.PhiIdx = std::max(1, s.PhiIdx - 1);
            else if (PatShape == 1)
                s.ThetaIdx = std::max(1, s.ThetaIdx - 1);
            else if (!vertical)
                s.PhiIdx = s.PhiIdx % nph + 1;
            else
                s.PhiIdx = std::max(1, s.PhiIdx - 1);
            break;
        case kUp:
            if (PatShape == 1)
                s.PhiIdx = s.PhiIdx % nph + 1;
            else if (vertical)
                s.ThetaIdx = s.ThetaIdx % nth + 1;
            else
                s.ThetaIdx = std::min(s.ThetaIdx + 1, nth);
            break;
        default:  // down
            if (PatShape == 1)
                s.PhiIdx = s.PhiIdx - 1 < 1 ? nph : s.PhiIdx - 1;
            else if (!vertical)
                s.ThetaIdx = std::max(1, s.ThetaIdx - 1);
            else
                s.ThetaIdx = s.ThetaIdx - 1 < 1 ? nth : s.ThetaIdx - 1;
            break;
    }
    return Then::Fast;
}

FarCall::Then FarCall::Space() {
    FarDisplay& s = S();
    if ((PatShape == 2 && s.VertPlane != 0) || (PatShape == 1 && s.VertPlane == 0)) {
        platform::MsgBox("Only horizontal- or vertical-pattern available with freq/eval-sweep.");
    } else {
        s.VertPlane = s.VertPlane != 0 ? 0 : -1;
        CurSlice[2] = s.VertPlane;
    }
    P::IfLoaded()->plane->setChecked(s.VertPlane == 0);
    return Then::Inner;
}

// '.' and ',': the next or previous column; the scale follows the quantity.
FarCall::Then FarCall::NextColumn(int step) {
    CurPat += step;
    if (CmpCount > 0) {
        if (CurPat > CmpCount) CurPat = 1;
        if (CurPat < 1) CurPat = CmpCount;
        return Then::Outer;
    }
    if (CurPat > 5) CurPat = 1;
    if (CurPat < 1) CurPat = 5;
    if (PatKind != 1) {
        if ((step > 0 && CurPat == 1) || (step < 0 && CurPat == 3)) ScaleK = kLogScale;
        if ((step > 0 && CurPat == 4) || (step < 0 && CurPat == 5)) ScaleK = kLinear;
    }
    return Then::Outer;
}

// A click or a drag: the pointer moves to the curve point nearest the
// mouse, within a tolerance (the whole chart while the pointer follows a
// drag).
FarCall::Then FarCall::Pick(int code) {
    FarDisplay& s = S();
    double tolerance = kChartR;
    if (!(code == kMouseDrag && m_showMark != 0)) {
        tolerance = kChartR * 0.05;
        m_showMark = 0;
    }
    if (PntCnt < 1) return Then::Fast;
    double r = 0, a = 0;
    ToPolar(MousePt.x, MousePt.y, r, a);
    const auto tryColumns = [&](int p) {
        for (int c = 1; c <= 5; ++c) {
            if (c != CurPat && c > CmpCount) continue;
            const double v = FarPat.Val(p, c) - NormMax;
            const double rr = ScalePos(m_scale.lo, m_scale.hi, v, ScaleK) * kChartR;
            if (std::abs(rr - r) < tolerance) {
                CurPat = c;
                return true;
            }
        }
        return false;
    };
    if (s.VertPlane != 0) {
        a = 90 - a;
        if (a > 180) a -= 360;
        for (int i = 1; i <= Nth(); ++i) {
            const int p = PatIndex(i, s.PhiIdx);
            if (!HasPoint(p) || std::abs(FarPat.Ang(p, 1) - a) >= std::abs(PatAng[0]) / 2) continue;
            if (tryColumns(p)) {
                s.ThetaIdx = i;
                m_showMark = -1;
                break;
            }
            m_showMark = 0;
        }
    } else {
        if (a < 0) a += 360;
        const int first = PatIndex(s.ThetaIdx, 1);
        if (HasPoint(first) && FarPat.Ang(first, 1) < 0) a = std::fmod(540 - std::nearbyint(a), 360.0);
        for (int j = 1; j <= Nph(); ++j) {
            const int p = PatIndex(s.ThetaIdx, j);
            if (!HasPoint(p) || std::abs(FarPat.Ang(p, 2) - a) >= std::abs(PatAng[1]) / 2) continue;
            if (tryColumns(p)) {
                s.PhiIdx = j;
                m_showMark = -1;
                break;
            }
        }
    }
    if (P* w = P::IfLoaded()) w->indi->setChecked(m_showMark != 0);
    return Then::Inner;
}

// ---- compared patterns ----

// Ins (45) asks for another run's listing in out/, Import (3) for a pattern
// file in plot/; either adds the quantity shown as a further compared slot.
FarCall::Then FarCall::Add(int code) {
    P& w = *P::IfLoaded();
    FarDisplay& s = S();
    if (!w.comp->menuAction()->isEnabled() || PatShape != 0 || CmpCount > 4) return Then::Inner;
    // The file asked for: a listing in out/ (Ins) or a pattern file in
    // plot/ (Import).
    std::string folder = RootDir + (code == kInsert ? "out/" : "plot/"), name;
    std::string ext = code == kInsert ? ".out" : ".pf";
    const bool chosen = OpenDlg(folder, name, ext);
    if (code == kInsert && !chosen) return Then::Outer;
    if (CmpCount == 0) {
        // Slot 1 is the model's own pattern, the column shown copied into
        // column 1; the model's file name is kept for the deck loader.
        s.MultiPat = 0;
        CmpCount = 1;
        s.PatQty = std::clamp(CurPat, 1, 5);
        for (int p = 1; p <= std::min(PntCnt, FarPat.points()); ++p)
            FarPat.Val(p, 1) = FarPat.Val(p, s.PatQty);
        FarPat.Ext(1, 3) = FarPat.Ext(s.PatQty, 3);
        s.CmpNames = {};
        s.CmpPaths = {};
        s.CmpNames[1] = ModelName + ".out";
        CmpPatFile = s.CmpNames[1];
        w.txtMin[0]->setText(Q(s.CmpNames[1]));
    }
    // The run now loaded, to be put back whole when the new slot is refused.
    const ListingState loaded = ListingState::Take();
    ++CmpCount;
    PntCnt = 0;
    s.MultiPat = 0;
    const auto k = static_cast<std::size_t>(CmpCount);
    if (code == kInsert) {
        ModelName = name;
        s.CmpNames[k] = name + ".out";
        s.CmpPaths[k].clear();
    } else {
        if (!chosen) return Refuse(loaded, "");
        s.CmpNames[k] = name + ext;
        s.CmpPaths[k] = folder + name + ext;
    }
    switch (ReadLastSlot()) {
        case SlotRead::Read:
            return Accept();
        case SlotRead::Missing:
            return Refuse(loaded, MissingText());
        case SlotRead::OtherGrid:
            return Refuse(loaded, kOtherGrid);
        case SlotRead::Refused:
            break;
    }
    return Refuse(loaded, "");
}

// Reads the last slot: a run's listing (ModelName), whose grid must be the
// model's pattern request, or a pattern file (which says itself why it is
// refused).
FarCall::SlotRead FarCall::ReadLastSlot() {
    const FarDisplay& s = S();
    const std::string& path = s.CmpPaths[static_cast<std::size_t>(CmpCount)];
    if (!path.empty()) return ImportPF(path, s.PatQty) ? SlotRead::Read : SlotRead::Refused;
    if (ReadOut(s.PatQty) != -1) return SlotRead::Missing;
    for (int k = 0; k < 2; ++k) {
        const auto r = static_cast<std::size_t>(k);
        const bool same = Val(DeckView.txtStart[r]) == FarPat.Ang(1, k + 1) &&
                          Val(DeckView.txtCount[r]) == GridCnt[r] && Val(DeckView.txtStep[r]) == PatAng[r];
        if (!same) return SlotRead::OtherGrid;
    }
    return SlotRead::Read;
}

// A refused new slot: the run loaded before is put back as it was (slots,
// grid, model name and the main window's texts), then the reason is shown.
FarCall::Then FarCall::Refuse(const ListingState& loaded, const std::string& text) {
    loaded.Restore();
    P& w = *P::IfLoaded();
    w.txtMin[CmpCount - 1]->hide();
    w.txtMax[CmpCount - 1]->hide();
    --CmpCount;
    if (!text.empty()) platform::MsgBox(text);
    return Then::Outer;
}

FarCall::Then FarCall::Accept() {
    const FarDisplay& s = S();
    P& w = *P::IfLoaded();
    const int k = CmpCount;
    w.txtMax[k - 1]->setVisible(true);
    w.txtMin[k - 1]->setVisible(true);
    w.txtMin[k - 1]->setText(Q(s.CmpNames[static_cast<std::size_t>(k)]));
    CurPat = k;
    return Then::Outer;
}

// Del: the last slot goes; the slot before it becomes the last and its run
// is read again, under the name kept for it.
FarCall::Then FarCall::Remove() {
    FarDisplay& s = S();
    if (CmpCount < 2) return Then::Inner;
    P& w = *P::IfLoaded();
    w.txtMin[CmpCount - 1]->hide();
    w.txtMax[CmpCount - 1]->hide();
    --CmpCount;
    const auto k = static_cast<std::size_t>(CmpCount);
    if (s.CmpPaths[k].empty()) {
        const std::string& file = s.CmpNames[k];
        ModelName = file.substr(0, file.rfind(".out"));
    }
    switch (ReadLastSlot()) {
        case SlotRead::Read:
            return Accept();
        case SlotRead::Missing:
            PntCnt = 0;
            if (CmpCount > 1) --CmpCount;
            platform::MsgBox(MissingText());
            return Then::Inner;
        case SlotRead::OtherGrid:
            platform::MsgBox(kOtherGrid);
            break;
        case SlotRead::Refused:
            break;
    }
    return Remove();
}

// ---- gnuplot ----

// 1: the shown cut with its five columns as a 2D chart of the curves the
// window draws; 2: the whole pattern of the shown column as a 3D plot.
FarCall::Then FarCall::Plot(int code) {
    const FarDisplay& s = S();
    P& w = *P::IfLoaded();
    const bool vertical = s.VertPlane != 0;
    if (!WritePlotFile(FarPlotLines(code, vertical, s.ThetaIdx, s.PhiIdx, CurPat, NormMax, MinLin, ValDiv)))
        return Then::Outer;
    const int set = PatKind == 1 ? 1 : 0;
    // Compared slots hold one quantity each: a curve is named by its slot.
    const auto caption = [&](int c) {
        if (c <= CmpCount) return s.CmpNames[static_cast<std::size_t>(c)];
        return PatColText[static_cast<std::size_t>(set)][static_cast<std::size_t>(c)];
    };
    std::string first = PhiLabel(), second = ThetaLabel();
    const std::string file = std::string("'") + kPlotFile + "'";
    GplSurfOpt = 0;
    GplFixX = -1;
    GplFixY = code == kPlot3D ? -1 : 0;
    if (code == kPlot2D) {
        if (vertical) first = PatKind == 1 ? "Z (mtr)" : ThetaLabel();
        std::string items;
        for (int i = 5; i >= 1; --i)
            if (Drawn(i))
                items += file + " u 1:" + std::to_string(i + 1) + " ti '" + GplQuoted(caption(i)) + "', ";
        if (items.size() >= 2) items.resize(items.size() - 2);
        GnuPlot(0, ModelName + " : Far-field (" + w.txtAng->text().toStdString() + ")", items, first, ValUnit,
                "");
    } else {
        if (PatKind == 1) second = "Z (mtr)";
        const int c = std::clamp(CurPat, 1, 5);
        GnuPlot(-1, ModelName + " : " + caption(c), file + " ti '" + GplQuoted(caption(c)) + "'", first,
                second, ValUnit);
    }
    return Then::Inner;
}

void DisFar(int& mode) {
    FarCall call(mode);
    if (!call.Enter()) return;
    call.Outer();
    call.Inner(false);
    if (mode != 0) return;
    call.Run();
}
