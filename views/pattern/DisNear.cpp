// The near-field display of the pattern window: one plane of the near-field
// grid as a colour map (or the four components along one row as curves),
// with legend, axes, the plane's range and maximum, and the commands that
// step planes, positions and rows, set the scale and the ceiling, read the
// field under the mouse and hand the row or plane to gnuplot.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <algorithm>
#include <cmath>
#include <utility>

#include "export/FrmCap.h"
#include "model/DeckView.h"
#include "model/Tables.h"
#include "model/ui/FrmWir.h"
#include "platform/core/Dialogs.h"
#include "platform/ui/Color.h"
#include "platform/ui/PicBox.h"
#include "run/Results.h"
#include "shell/ChartPrims.h"
#include "shell/CodeWindow.h"
#include "shell/FrmCol.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Colours.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/TypedAsk.h"
#include "shell/lib/Units.h"
#include "views/pattern/NearCall.h"
#include "views/pattern/NearLimits.h"
#include "views/pattern/P.h"
#include "views/pattern/PolarChart.h"
#include "views/pattern/lib/PlotData.h"

namespace {

constexpr int kCode = 115;
constexpr int kRefused = 114;
constexpr double kNoCap = 1e6;  // NfMaxCap not set
constexpr int kStepMs = 20;
constexpr double kChartHalf = 188;  // the form picture's units from the centre to each edge
constexpr long kBlack = 0, kWhite = 0xFFFFFF;
constexpr long kGreen = 0x00FF00, kYellow = 0x00FFFF, kRed = 0x0000FF;  // packed red + 256 green + 65536 blue

QString Q(const std::string& text) { return QString::fromStdString(text); }

std::string AxisLetter(int axis0) { return std::string(1, static_cast<char>('X' + axis0)); }

// A point of the form picture at the fractions fx from the left and fy from
// the top of the client area.
double FormX(double fx) { return -kChartHalf + 2 * kChartHalf * fx; }
double FormY(double fy) { return kChartHalf - 2 * kChartHalf * fy; }

ChartItem Box(double x1, double y1, double x2, double y2, long colour) {
    ChartItem b;
    b.kind = ChartItem::Box;
    b.x1 = x1;
    b.y1 = y1;
    b.x2 = x2;
    b.y2 = y2;
    b.colour = colour;
    return b;
}

ChartItem Segment(double x1, double y1, double x2, double y2, long colour) {
    ChartItem l = Box(x1, y1, x2, y2, colour);
    l.kind = ChartItem::Line;
    return l;
}

// The near-field picture, where it hides the form's picture: a text of the
// form keeps off it (its trailing blank may reach into it).
TextBox MapPlace(const P& w) {
    TextBox place = w.Place(*w.nf);
    place.left += P::Blank(*w.Pic);
    return place;
}

// What the chart area of the map's box gives up (twips) where the axes'
// labels need the room: side at its left and as much of its height (so
// that the map stays square), bottom of that below it, the rest above it.
struct Given {
    double side = 0, bottom = 0;
};

// The chart area of the map's box (bw x bh twips) less what it gives up:
// the scale of the chart primitives and the box's units, twips from the
// chart's origin. It takes 82 % of the box, 12 % from its left and 10 % from
// its bottom when it gives up nothing.
void ChartArea(platform::PicBox& nf, double bw, double bh, const Given& given) {
    DrwScaleX = static_cast<int>(std::lround(bw * 0.82 - given.side));
    DrwScaleY = static_cast<int>(std::lround(bh * 0.82 - given.side));
    nf.Scale(-0.12 * bw - given.side, 0.9 * bh - given.bottom, 0.88 * bw - given.side,
             -0.1 * bh - given.bottom);
}

// The bottom of the captions over the upper half of the map's box and the
// top of those over its lower half, in the box's units (its top and its
// bottom where there are none).
std::pair<double, double> CaptionsAround(const P& w) {
    const TextBox box = w.Place(*w.nf);
    const double middle = (box.top + box.bottom) / 2;
    double upper = box.top, lower = box.bottom;
    for (const TextBox& c : w.CaptionBoxes()) {
        if (c.right <= box.left || c.left >= box.right) continue;
        if (c.bottom > box.top && c.bottom < middle) upper = std::max(upper, c.bottom);
        if (c.top > middle && c.top < box.bottom) lower = std::min(lower, c.top);
    }
    const platform::PicBox& nf = *w.nf;
    return {nf.FromPixels(QPointF(0, upper - box.top)).y(), nf.FromPixels(QPointF(0, lower - box.top)).y()};
}

void SetColour(QLabel* label, long colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, platform::ToQColor(colour));
    label->setPalette(palette);
}

}  // namespace

NearDisplay& NearState() {
    static NearDisplay state;
    return state;
}

void NearCall::Enter() {
    if (m_mode == 0) ActWin = kCode;
    P& w = P::Load();
    if (w.WindowState() == P::Minimized) w.SetWindowState(P::Normal);
    NearDisplay& s = NearState();
    if (PatViewReset != 0) {
        PatViewReset = 0;
        s = NearDisplay{};
        CurPat = 4;
        s.NfNormal = NfNormalAxis({static_cast<int>(Val(DeckView.txtCount[0])),
                                   static_cast<int>(Val(DeckView.txtCount[1])),
                                   static_cast<int>(Val(DeckView.txtCount[2]))});
        w.TxtFreq->clear();
        w.Mpe->setChecked(false);
        w.structure->setChecked(false);
        w.TxtNorm->setText(Q(StepFreqText(std::clamp(PatStep, 0, NrSteps))));
        w.txtAng->setText(Q(ShownModel()));
        NfLogK = 0.5;
        NfMaxCap = kNoCap;
    }
    CurPat = std::clamp(CurPat, 1, 4);
    // The map lies on the form's picture, beside the captions, which stay
    // above it.
    if (w.nf->parentWidget() != w.Pic) w.nf->setParent(w.Pic);
    w.nf->show();
    w.nf->raise();
    for (QLabel* l : {w.txtCol, w.TxtNorm, w.TxtFreq, w.txtCut, w.txtMxAng, w.txtAng}) l->raise();
    for (int k = 0; k < 5; ++k) {
        w.txtMin[k]->raise();
        w.txtMax[k]->raise();
    }
    for (QAction* a : {w.info, w.indi}) a->setEnabled(false);
    for (QMenu* m : {w.comp, w.far, w.MnuOpf}) m->menuAction()->setEnabled(false);
    w.near->menuAction()->setEnabled(true);
    w.NameOtherField(true);
    ChartSmooth = 0;
}

void NearCall::Refuse(const std::string& text) {
    // The captions set so far (frequency, file name) show whole behind the
    // message, as after a drawn map.
    if (P* w = P::IfLoaded()) w->PlaceLabels();
    platform::MsgBox(text, platform::MbOkOnly, "");
    KeyQueue[0] = kRefused;
    m_refused = true;
}

bool NearCall::Layout() {
    P* pw = P::IfLoaded();
    if (!pw) return false;
    P& w = *pw;
    const NearDisplay& s = NearState();
    DrwTextX = 120;
    DrwTextY = 240;
    const double W = w.ScaleWidth(), H = w.ScaleHeight();
    w.smo->setEnabled(false);
    w.smo->setChecked(false);
    platform::PicBox& nf = *w.nf;
    nf.setGeometry(platform::TwipsToPixels(0.11 * W), platform::TwipsToPixels(0.05 * H),
                   platform::TwipsToPixels(0.88 * W), platform::TwipsToPixels(0.88 * H));
    const double bw = 0.88 * W, bh = 0.88 * H;
    ChartArea(nf, bw, bh, {});
    platform::PicBox& pic = *w.Pic;
    for (platform::PicBox* b : {&pic, &nf}) {
        b->SetAutoRedraw(true);
        b->Cls();
    }
    for (QLabel* l : {w.txtCol, w.txtCut, w.txtMxAng, w.txtMin[0], w.txtMax[0]}) l->clear();
    m_legend.clear();
    m_xAxis.clear();
    m_yAxis.clear();
    for (int k = 1; k < 5; ++k) {
        w.txtMin[k]->hide();
        w.txtMax[k]->hide();
    }
    SetColour(w.txtMin[0], kBlack);
    SetColour(w.txtMax[0], kBlack);

    if (PntCnt <= 0 || PatKind == -3) {
        Refuse(PatKind == -3 ? "Spherical display not (yet) supported."
                             : "No near-field data found in output-file");
        return false;
    }
    m_plane = PlaneOf(s.NfNormal);
    if (m_plane.span == 0) {
        Refuse("Unable to display pattern, Start and Stop are equal.");
        return false;
    }
    const NearPlane& n = m_plane;

    // The colour range starts from the first component's own extremes.
    const bool map = s.NfView != 0;
    bool first = true;
    for (int c = 1; c <= 4; ++c) {
        if (map && c != CurPat) continue;
        const double lo = NearFld.Ext(c, 3), hi = NearFld.Ext(c, 4);
        m_lo = first ? lo : MinD(m_lo, lo);
        if (first || hi > m_hi) m_hi = MinD(NfMaxCap, hi);
        first = false;
    }
    std::string unit = FldUnit(0, m_hi, m_div);
    if (PatKind == -2 && unit.size() > 1) unit[1] = 'A';
    m_unit = "[" + unit + "]";
    m_letter = PatKind == -2 ? "H" : "E";
    if (w.Mpe->isChecked()) MpeLimits(m_occ, m_pub);

    // The captions take their texts and places first: the map's texts that
    // a caption would cover, or that would run into a text painted before
    // them, are left out. The axes come before the legend: they give the
    // places, and the legend's dense labels can spare one.
    w.txtCol->setText(Q(map ? m_letter + NfCompText[static_cast<std::size_t>(CurPat)] + " in " + m_unit
                            : "Near Field in " + m_unit));
    if (map) PlaneRange();
    SetCaptions(w);
    const double margin = 0.06;
    FitChartArea(w, bw, bh, margin);
    m_sx = DrwScaleX / n.span;
    m_sy = DrwScaleY / n.span;
    m_hw = n.cols > 1 ? m_sx * 0.5 * (n.max1 - n.min1) / (n.cols - 1) : 0;
    m_hh = n.rows > 1 ? m_sy * 0.5 * (n.max2 - n.min2) / (n.rows - 1) : 0;
    if (m_hw == 0) m_hw = m_hh;
    if (m_hh == 0) m_hh = m_hw;
    w.ClearChartTexts();
    std::vector<TextBox> kept = w.CaptionBoxes();
    const auto leave = [&](platform::PicBox& surface) {
        return [&w, &surface, &kept](std::vector<ChartItem>& items) { w.DropCovered(surface, items, kept); };
    };
    if (map) {
        m_yAxis = PlotYAxis(nf, n.y0, n.y0 + n.span, AxisLetter(n.a2), kBlack, -1, false, margin, false, 0.5,
                            leave(nf));
        m_xAxis =
            PlotXAxis(nf, n.x0, n.x0 + n.span, AxisLetter(n.a1), kBlack, false, margin, false, leave(nf));
        const TextBox place = MapPlace(w);
        kept.push_back(place);
        const bool mpe = w.Mpe->isChecked();
        // The labels end before the map's picture (their trailing blank
        // may reach into it).
        const double right = pic.FromPixels(QPointF(place.left - P::Blank(pic), 0)).x();
        m_legend = ColLegend(pic, FormX(0.01), FormY(0.9), FormX(0.02), FormY(0.1), mpe ? m_pub : m_lo,
                             mpe ? m_occ : m_hi, mpe ? 0 : m_div, NfLogK, right, leave(pic));
    } else {
        m_yAxis = PlotYAxis(nf, m_lo / m_div, m_hi / m_div, m_letter, kBlack, 1, true, margin, false, NfLogK,
                            leave(nf));
        m_xAxis =
            PlotXAxis(nf, n.x0, n.x0 + n.span, AxisLetter(n.a1), kBlack, true, margin, false, leave(nf));
        // The names one above the other, a line apart at least.
        const double step = std::max(FormY(0) - FormY(0.04), 1.1 * pic.TextHeight("E"));
        std::vector<ChartItem> legend;
        for (int i = 1; i <= 4; ++i) {
            ChartItem t;
            t.kind = ChartItem::Text;
            t.x1 = FormX(0.01);
            t.y1 = FormY(0.78) + (i - 1) * step;
            t.colour = WinCol[static_cast<std::size_t>(17 + i)];
            t.text = m_letter + NfCompText[static_cast<std::size_t>(i)];
            legend.push_back(t);
        }
        kept.push_back(MapPlace(w));
        leave(pic)(legend);
        PaintChart(pic, legend);
        nf.setToolTip({});
    }
    if (FastRedraw != 0) {
        pic.SetAutoRedraw(false);
        nf.SetAutoRedraw(false);
    }
    return true;
}

// Where the axes' labels find no room (a small window), the chart area
// gives up what they need: at its left for the vertical axis' labels
// between the box's edge and the axis, at its bottom for the horizontal
// axis' labels above the captions at the form's bottom, at its top for
// the highest label below the captions at the form's top.
void NearCall::FitChartArea(P& w, double bw, double bh, double margin) const {
    constexpr double kMostGiven = 0.3;  // of the box's side
    platform::PicBox& nf = *w.nf;
    const NearPlane& n = m_plane;
    const bool map = NearState().NfView != 0;
    const double lo = map ? n.y0 : m_lo / m_div, hi = map ? n.y0 + n.span : m_hi / m_div;
    const double most = kMostGiven * std::min(bw, bh);
    Given given;
    double top = 0;
    for (int pass = 0; pass < 4; ++pass) {
        const AxisLabelReach reach =
            AxisLabelsReach(nf, n.x0, n.x0 + n.span, lo, hi, map ? -1 : 1, margin, map ? 0.5 : NfLogK);
        const auto [upper, lower] = CaptionsAround(w);
        const double left = reach.overhang, below = lower - reach.bottom, above = reach.top - upper;
        if (!(left > 0 || below > 0 || above > 0)) return;
        given.bottom += std::max(0.0, std::ceil(below));
        top += std::max(0.0, std::ceil(above));
        given.side =
            std::min(most, std::max({given.side + std::max(0.0, std::ceil(left)), given.bottom + top}));
        given.bottom = std::min(given.bottom, given.side);
        ChartArea(nf, bw, bh, given);
    }
}

long NearCall::CellColour(double v) const {
    if (P* w = P::IfLoaded(); w && w->Mpe->isChecked())
        return v < m_pub ? kGreen : v < m_occ ? kYellow : kRed;
    const int k = ColIdx(ScalePos(m_lo, m_hi, MinD(v, NfMaxCap), NfLogK));
    return static_cast<long>(ColRgb[static_cast<std::size_t>(std::clamp(k, 0, 127))]);
}

// The cell around a point of the map. Along an axis with more than one
// point, the outer cells end at the outer points, so that the map stays
// inside the axes and leaves their labels free.
ChartItem NearCall::Cell(double px, double py, long colour) const {
    const NearPlane& n = m_plane;
    const auto side = [](double c, double half, double a, double b, double scale, int count) {
        if (count < 2) return std::pair{c - half, c + half};
        const double lo = std::min(a, b) * scale, hi = std::max(a, b) * scale;
        return std::pair{std::max(lo, c - half), std::min(hi, c + half)};
    };
    const auto [x1, x2] = side(px, m_hw, n.min1 - n.x0, n.max1 - n.x0, m_sx, n.cols);
    const auto [y1, y2] = side(py, m_hh, n.min2 - n.y0, n.max2 - n.y0, m_sy, n.rows);
    return Box(x1, y1, x2, y2, colour);
}

// The extremes of the plane shown and the place of its maximum.
void NearCall::PlaneRange() {
    const NearDisplay& s = NearState();
    const NearPlane& n = m_plane;
    bool first = true;
    for (int j = n.rows; j >= 1; --j)
        for (int i = n.cols; i >= 1; --i) {
            const int p = PlanePoint(n, s.NfPos, i, j);
            if (p == 0) continue;
            const double v = NearFld.Val(p, CurPat);
            if (first || v < m_planeMin) m_planeMin = v;
            if (first || v > m_planeMax) {
                m_planeMax = v;
                for (int a = 0; a < 3; ++a) m_maxPos[static_cast<std::size_t>(a)] = NfCoord(p, a);
            }
            first = false;
        }
}

// The rows of the plane (the map) or the row of the graph.
void NearCall::PaintCells() {
    const NearDisplay& s = NearState();
    const NearPlane& n = m_plane;
    const int row = s.NfPos[static_cast<std::size_t>(n.a2)];
    m_cells.clear();
    if (s.NfView != 0) {
        for (int j = n.rows; j >= 1; --j) {
            double py = 0;
            bool any = false;
            for (int i = n.cols; i >= 1; --i) {
                const int p = PlanePoint(n, s.NfPos, i, j);
                if (p == 0) continue;
                const double v = NearFld.Val(p, CurPat);
                const double px = (NfCoord(p, n.a1) - n.x0) * m_sx;
                py = (NfCoord(p, n.a2) - n.y0) * m_sy;
                any = true;
                m_cells.push_back(Cell(px, py, CellColour(v)));
            }
            if (j != row || !any) continue;
            const double x = DrwScaleX;
            if (m_marker != -9999)
                for (double a : {-0.05, 1.045})
                    m_cells.push_back(Box(a * x, m_marker - m_hh, (a + 0.005) * x, m_marker + m_hh, kWhite));
            for (double a : {-0.05, 1.045})
                m_cells.push_back(Box(a * x, py - m_hh, (a + 0.005) * x, py + m_hh, kBlack));
            m_marker = py;
        }
        return;
    }
    for (int l = 1; l <= 4; ++l) {
        bool have = false;
        double lx = 0, ly = 0;
        for (int i = n.cols; i >= 1; --i) {
            const int p = PlanePoint(n, s.NfPos, i, row);
            if (p == 0) continue;
            const double px = (NfCoord(p, n.a1) - n.x0) * m_sx;
            const double py = ScalePos(m_lo, m_hi, MinD(NearFld.Val(p, l), NfMaxCap), NfLogK) * DrwScaleY;
            if (have) m_cells.push_back(Segment(lx, ly, px, py, WinCol[static_cast<std::size_t>(17 + l)]));
            have = true;
            lx = px;
            ly = py;
        }
    }
}

std::string NearCall::PosCaption() const {
    const NearDisplay& s = NearState();
    const NearPlane& n = m_plane;
    const int mailbox = KeyQueue[0];
    const int width = (s.NfView != 0 || mailbox == 2) ? 5 : 4;
    std::array<int, 3> at = s.NfPos;
    for (int a : {n.a1, n.a2}) at[static_cast<std::size_t>(a)] = 1;
    const int normal = n.normal - 1;
    const int p = std::clamp(NfIndex(at[0], at[1], at[2]), 1, std::max(1, PntCnt));
    std::string text = AxisLetter(normal) + "=" + NfCoordText(NfCoord(p, normal), NfStep(normal), width);
    if (s.NfView == 0 || mailbox == 1) {
        const int q = PlanePoint(n, s.NfPos, 1, s.NfPos[static_cast<std::size_t>(n.a2)]);
        text +=
            ", " + AxisLetter(n.a2) + "=" + NfCoordText(q > 0 ? NfCoord(q, n.a2) : 0, NfStep(n.a2), width);
    }
    return text + " " + LengthUnitText();
}

void NearCall::Data(bool full) {
    P* pw = P::IfLoaded();
    if (!pw || m_refused) return;
    P& w = *pw;
    platform::PicBox& nf = *w.nf;
    if (full) {
        if (FastRedraw != 0) nf.Refresh();
        m_marker = -9999;
    }
    if (full && NearState().NfView != 0) PlaneRange();
    PaintCells();
    {
        platform::PicBox::Batch batch(nf);
        PaintChart(nf, m_cells);
    }
    const NearDisplay& s = NearState();
    const NearPlane& n = m_plane;
    if (w.structure->isChecked()) {
        PolarChart chart;
        PatStruct(chart, s.NfNormal == 1 ? 90 : 0, FromMtr(m_sx), s.NfNormal == 3 ? 0 : -1, n.x0 * m_sx,
                  n.y0 * m_sy);
        PaintChart(nf, chart.items);
    }
    SetCaptions(w);
}

// The place of the plane (and row), and in the map the plane's range and
// maximum; the captions placed for them.
void NearCall::SetCaptions(P& w) const {
    const NearPlane& n = m_plane;
    w.txtCut->setText(Q(PosCaption()));
    if (NearState().NfView != 0) {
        // Widened until they differ and read as themselves: 70.02 .. 70.03
        // does not read "70 < [mV/m] < 70", 21295 not "2.e4".
        const std::vector<std::string> range = ScaleTexts({m_planeMin / m_div, m_planeMax / m_div}, 4);
        w.txtMax[0]->setText(Q(range[0] + " < " + m_unit + " < " + range[1]));
        const auto at = [this](int a) {
            return AxisLetter(a) + "=" + NfCoordText(m_maxPos[static_cast<std::size_t>(a)], NfStep(a), 3);
        };
        w.txtMxAng->setText(Q("Max: " + at(n.a1) + "; " + at(n.a2)));
    } else {
        w.txtMax[0]->clear();
        w.txtMxAng->clear();
    }
    w.txtMin[0]->setText(w.txtCut->text());
    w.PlaceLabels();
}

void NearCall::Readout() {
    const NearDisplay& s = NearState();
    const NearPlane& n = m_plane;
    MousePt.x = MousePt.x / m_sx + n.x0;
    MousePt.y = MousePt.y / m_sy + n.y0;
    for (int j = n.rows; j >= 1; --j)
        for (int i = n.cols; i >= 1; --i) {
            const int p = PlanePoint(n, s.NfPos, i, j);
            if (p == 0) continue;
            if (std::abs(MousePt.x - NfCoord(p, n.a1)) >= m_hw / m_sx ||
                std::abs(MousePt.y - NfCoord(p, n.a2)) >= m_hh / m_sy)
                continue;
            P& w = *P::IfLoaded();
            const double v = NearFld.Val(p, CurPat) / m_div;
            const std::string u = m_unit.substr(1, 4);
            const auto at = [p](int a) { return NfCoordText(NfCoord(p, a), NfStep(a), 4); };
            w.txtCut->setText(
                Q(FmtNumNear(v, 5) + " " + u + " for X=" + at(0) + ", Y=" + at(1) + ", Z=" + at(2)));
            w.PlaceReadout();
            m_mouseRow = j;
            return;
        }
}

void NearCall::Ceiling() {
    if (NfMaxCap == kNoCap) NfMaxCap = m_hi;
    // An empty answer, Cancel or 0 gives the top of the colour range.
    const char* const prompt = "Maximize field-strength to: ";
    NfMaxCap =
        AskTyped(prompt, "", FmtNumNear(NfMaxCap, 5), {PromptName(prompt), 0, kLargestTyped}).value_or(0);
    if (NfMaxCap == 0) NfMaxCap = m_hi;
    if (NfMaxCap < m_hi) NfLogK = 0.5;
}

bool NearCall::Export(int code) {
    const NearDisplay& s = NearState();
    if (!WritePlotFile(NearPlotLines(code, m_plane, s.NfPos, CurPat, NfMaxCap, m_div))) return false;
    P& w = *P::IfLoaded();
    w.txtCut->setText(Q(PosCaption()));
    GplSurfOpt = 0;
    GplFixX = -1;
    GplFixY = code == 2 ? -1 : 0;
    const std::string file = std::string("'") + kPlotFile + "'";
    const std::string caption = w.txtCut->text().toStdString();
    const std::string l1 = AxisLetter(m_plane.a1), l2 = AxisLetter(m_plane.a2);
    if (code == 1) {
        std::string items;
        for (int j = 1; j <= 4; ++j) {
            if (s.NfView != 0 && j != CurPat) continue;
            items += file + " u 1:" + std::to_string(j + 2) + " ti '" + m_letter +
                     NfCompText[static_cast<std::size_t>(j)] + "', ";
        }
        items.resize(items.size() - 2);
        GnuPlot(0, "Near-field [" + caption + "]", items, l1, m_unit, "");
    } else {
        const std::string name = m_letter + NfCompText[static_cast<std::size_t>(CurPat)];
        GnuPlot(-1, name + " [" + caption + "]", file + " ti '" + name + "'", l1, l2, m_unit);
    }
    return true;
}

NearCall::Then NearCall::Command(int code) {
    NearDisplay& s = NearState();
    P& w = *P::IfLoaded();
    const NearPlane& n = m_plane;
    auto& normalPos = s.NfPos[static_cast<std::size_t>(s.NfNormal - 1)];
    auto& rowPos = s.NfPos[static_cast<std::size_t>(n.a2)];
    const int normalCount = std::max(1, GridCnt[static_cast<std::size_t>(s.NfNormal - 1)]);
    const Then moved = FastRedraw != 0 ? Then::DataPass : Then::Full;
    switch (code) {
        case 39:
            normalPos = normalPos + 1 > normalCount ? 1 : normalPos + 1;
            return moved;
        case 37:
            normalPos = normalPos - 1 < 1 ? normalCount : normalPos - 1;
            return moved;
        case 38:
        case 40:
            rowPos += code == 38 ? 1 : -1;
            if (rowPos > n.rows) rowPos = 1;
            if (rowPos < 1) rowPos = n.rows;
            return s.NfView != 0 ? Then::PlanePass : moved;
        case 833:
            NfLogK = MaxD(NfLogK - 0.1, 0.1);
            return Then::Full;
        case 834:
            NfLogK = MinD(NfLogK + 0.1, 0.5);
            return Then::Full;
        case 34:
            s.NfView = -1;
            return Then::Full;
        case 33:
            s.NfView = 0;
            return Then::Full;
        case 71:
            w.structure->setChecked(!w.structure->isChecked());
            return moved;
        case 72:
            w.Mpe->setChecked(!w.Mpe->isChecked());
            return Then::Full;
        case 32:
            s.NfNormal = s.NfNormal % 3 + 1;
            return Then::Full;
        case 46:
            Ceiling();
            return Then::Full;
        case 190:
            CurPat = CurPat % 4 + 1;
            return Then::Full;
        case 188:
            CurPat = CurPat - 1 < 1 ? 4 : CurPat - 1;
            return Then::Full;
        case 1100:
            if (s.NfView == 0) return Then::Full;
            Readout();
            return Then::Wait;
        case 1201:
            if (s.NfView != 0 && m_mouseRow >= 1 && m_mouseRow <= n.rows) rowPos = m_mouseRow;
            return Then::Full;
        case 1:
        case 2:
            return Export(code) ? Then::Full : Then::Wait;
        case 480:
            FrmCap::Load().ShowNormal();
            return Then::Full;
        case 481:
            FrmCol::Show();
            return Then::Full;
        default:
            if (code >= 848 && code <= 857) {
                ReadColors(code);
                return Then::Full;
            }
            return Then::Full;
    }
}

void NearCall::Handle(int code) {
    if (!P::IfLoaded()) return;
    const Then then = Command(code);
    if (!P::IfLoaded() || then == Then::Wait) return;
    if (then == Then::PlanePass) {
        Data(false);
        return;
    }
    if (then == Then::Full) {
        m_refused = false;
        if (!Layout()) return;
    }
    Data(true);
}

void NearCall::Run() {
    m_mouseRow = 0;
    for (;;) {
        WaitKey(kStepMs);
        const int code = KeyQueue[0];
        if (IsHandOver(code)) return;
        Handle(code);
        if (m_refused) return;
    }
}

void DisNear(int& mode) {
    NearCall call(mode);
    call.Enter();
    if (!call.Layout()) return;
    call.Data(true);
    if (mode != 0) return;
    call.Run();
}
