#include "views/charts/Im.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineF>
#include <QMenu>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "model/ui/FrmWir.h"
#include "platform/core/EventPump.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/PicBox.h"
#include "run/Results.h"
#include "shell/ChartPrims.h"
#include "shell/WinPlace.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/WinPos.h"

namespace {

constexpr int kCode = 116;
constexpr int kMouseLeft = 1201;
constexpr int kMouseDrag = 1100;
constexpr int kMinSide = 2000;  // twips: the window springs back to at least this size

// Default placement: the height follows the screen width up to this (twips).
constexpr double kDefaultHeightShare = 0.55;
constexpr double kDefaultHeightMax = 7500;

// Box layout, twips: the gap below each box and the lower box's start
// below the middle of the client area.
constexpr int kBoxGap = 90;
constexpr int kLowerStart = 30;

// The boxes' user scale around the chart area (see ChartGeometry); the
// margins left and right widen for value labels that need more.
constexpr double kLeftMargin = kChartMargin, kRightMargin = kChartMargin, kTopMargin = 312,
                 kBottomMargin = 240;

constexpr long kWhite = 0xFFFFFF;
constexpr long kInactiveGrey = 0xE0E0E0;

QString Q(const std::string& text) { return QString::fromStdString(text); }

void SetTextColour(QLabel* label, long colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, platform::ToQColor(colour));
    label->setPalette(palette);
}

}  // namespace

// ---- the form ----

Im::Im() : SingleWindow(kCode, QStringLiteral("Imp. / SWR / Gain   (F5)"), {}) {
    using platform::Ctl;
    SetFormFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    Build({
        {"P(1)", Ctl::Picture, {0, 0, 6000, 3000}},
        {"P(2)", Ctl::Picture, {0, 3000, 6000, 3000}},
        {"Lab(0)", Ctl::Label, {0, 0, 1000, 195}, "", "P(1)"},
        {"Lab(1)", Ctl::Label, {0, 0, 1000, 195}, "", "P(1)"},
        {"Lab(2)", Ctl::Label, {0, 0, 1000, 195}, "", "P(1)"},
        {"Lab(3)", Ctl::Label, {0, 0, 1000, 195}, "", "P(2)"},
        {"Lab(4)", Ctl::Label, {0, 0, 1000, 195}, "", "P(2)"},
        {"Lab(5)", Ctl::Label, {0, 0, 1000, 195}, "", "P(2)"},
        {"TxtFile(1)", Ctl::Label, {0, 0, 1200, 195}, "", "P(1)"},
        {"TxtFile(2)", Ctl::Label, {0, 0, 1200, 195}, "", "P(2)"},
    });
    for (int b = 1; b <= 2; ++b) {
        platform::PicBox* box = Control<platform::PicBox>(QStringLiteral("P(%1)").arg(b));
        P[static_cast<std::size_t>(b)] = box;
        box->SetBackColor(kWhite);
        box->SetAutoRedraw(true);
        box->onMouse = [this, b](const platform::MouseInfo& mouse) { OnMouse(b, mouse); };
        TxtFile[static_cast<std::size_t>(b)] = Control<QLabel>(QStringLiteral("TxtFile(%1)").arg(b));
    }
    for (int i = 0; i < 6; ++i)
        Lab[static_cast<std::size_t>(i)] = Control<QLabel>(QStringLiteral("Lab(%1)").arg(i));
    for (QLabel* label : {Lab[0], Lab[1], Lab[2], Lab[3], Lab[4], Lab[5], TxtFile[1], TxtFile[2]}) {
        label->setWordWrap(false);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);  // clicks belong to the chart
        SetTextColour(label, 0);
        label->hide();
    }
    BuildMenus();
}

void Im::Form_Load() {
    // The bottom right corner of the screen, about square.
    const QRect screenRect = screen()->geometry();
    const int screenWidth = platform::PixelsToTwips(screenRect.width());
    const int screenHeight = platform::PixelsToTwips(screenRect.height());
    const int height =
        static_cast<int>(std::nearbyint(std::min(kDefaultHeightShare * screenWidth, kDefaultHeightMax)));
    const int width = height - (WinMetrics.CaptionHeight + WinMetrics.MenuHeight);
    // The places are the window's inner size: the frame comes off the
    // outer size the defaults give.
    const int frameWidth = 2 * WinMetrics.BorderWidth;
    const int frameHeight = WinMetrics.CaptionHeight + 2 * WinMetrics.BorderWidth;
    GetPos(kCode, this, height - frameHeight, width - frameWidth, screenHeight - height, screenWidth - width);
    KeepLeastSize();
}

// Told to the window system, from the chart's font: each box's chart holds
// eleven value labels a line apart, and its title row the widest title of
// the left axis, the file name of twelve characters centred between the
// titles and the right axis' title (below that the titles, the file name
// and the numbers ran into each other: "narrow.out" over "SWR ( 50 ohm)",
// "300300.1").
void Im::KeepLeastSize() {
    constexpr int kValueLines = 10;  // between the eleven labels of an axis
    const QFontMetrics metrics(platform::DesignFont(P[1]->FontName(), P[1]->FontSize(), P[1]->FontBold()));
    const auto twips = [&metrics](const char* text) {
        return platform::PixelsToTwips(metrics.horizontalAdvance(QString::fromUtf8(text)));
    };
    int title = 0;
    for (const char* widest :
         {"Refl coef [dB] ( 50 ohm)", "Tot-gain; Theta= 90; Phi= 180", "Fr/back; Theta= 90; Phi= 180"})
        title = std::max(title, twips(widest));
    const int blank = twips(" "), file = twips("example1.out");
    // Titles stand at 3 text steps left of the left axis and 2 left of
    // the right one (ChartGeometry's steps).
    const int chartWidth = std::max(2 * (title - 3 * 120 + blank) + file, file + 2 * (2 * 120 + blank));
    const int chartHeight = kValueLines * platform::PixelsToTwips(metrics.height());
    const int b = WinMetrics.BorderWidth;
    const int boxWidth = chartWidth + static_cast<int>(kLeftMargin + kRightMargin);
    const int boxHeight = chartHeight + static_cast<int>(kTopMargin + kBottomMargin);
    Client()->setMinimumSize(platform::TwipsToPixels(boxWidth + 2 * b),
                             platform::TwipsToPixels(2 * (boxHeight + kBoxGap)));
}

// Besides storing the place: a redraw request the window posted for itself
// (a resize just before it closed) must not open it again.
void Im::Form_Unload() {
    CodeWindow::Form_Unload();
    for (int& slot : KeyQueue)
        if (slot == kCode) slot = 0;
}

void Im::resizeEvent(QResizeEvent* event) {
    CodeWindow::resizeEvent(event);
    Form_Resize();
}

void Im::Form_Resize() {
    if (WindowState() == Minimized) return;
    // Whole pixels: the smallest that is not below the limit.
    const int least =
        platform::PixelsToTwips((kMinSide + platform::kTwipsPerPixel - 1) / platform::kTwipsPerPixel);
    if (Height() < kMinSide || Width() < kMinSide)
        Move(Left(), Top(), std::max(least, Width()), std::max(least, Height()));
    ImLayout(0);
    if (isVisible()) PostCmd(kCode);
}

// The client area is what lies inside the frame and below the menu.
void Im::ImLayout(int /*pane*/) {
    const int b = WinMetrics.BorderWidth;
    const int clientWidth = ScaleWidth(), clientHeight = ScaleHeight();
    const int boxWidth = std::max(0, clientWidth - 2 * b);
    const int boxHeight = std::max(0, clientHeight / 2 - kBoxGap);
    platform::MoveTwips(P[1], {b, b, boxWidth, boxHeight});
    platform::MoveTwips(P[2], {b, clientHeight / 2 + kLowerStart, boxWidth, boxHeight});
    P[1]->show();
    P[2]->show();
    TxtFile[2]->hide();
}

// GotFocus: a window brought forward while nothing waits in the mailbox
// asks to become the running window. While its own loop runs it already
// is: the window system activates it again after every dialog it shows.
void Im::changeEvent(QEvent* event) {
    CodeWindow::changeEvent(event);
    ClaimOnActivation(*event, kCode);
}

bool Im::focusNextPrevChild(bool /*next*/) { return false; }

// Box coordinates: x from the chart area's left end. The upper box reports
// its y negated, as the chart always did; only x is used.
void Im::OnMouse(int box, const platform::MouseInfo& mouse) {
    const PickPoint at{mouse.x, box == 1 ? -mouse.y : mouse.y};
    if (mouse.kind == platform::MouseDown) {
        MousePt = at;
        if (ActWin != kCode) {
            if (WindowState() != Minimized && KeyQueue[0] == 0) KeyQueue[0] = kCode;
            platform::PumpEvents();
        } else if (mouse.button == platform::LeftButton) {
            KeyQueue[0] = kMouseLeft;
        }
        return;
    }
    if (mouse.kind != platform::MouseMove || (mouse.button & platform::LeftButton) == 0 || ActWin != kCode)
        return;
    MousePt = at;
    if (KeyQueue[0] != kCode) KeyQueue[0] = kMouseDrag;
}

// ---- DisImp ----

void DisImp(int& mode) {
    // A draw of one pass leaves control with the loop that runs.
    if (mode == 0) ActWin = kCode;
    Im& window = Im::Load();
    if (window.WindowState() == Im::Minimized) window.SetWindowState(Im::Normal);
    ImDisplay& s = ImState();
    // The state starts empty: a chart shown before any load resets it too.
    if (ChartReset != 0 || s.ChartKind == 0) {
        ChartReset = 0;
        ImReset(s);
    }
    window.Geometry();
    window.Draw();
    if (mode != 0) return;
    Im::RunLoop();
}

// The chart area follows the upper box's size; both boxes get the user
// scale around it, and the file name stands above the chart.
void Im::Geometry() {
    FitChartArea(kLeftMargin, kRightMargin);
    // The run whose steps show, and a computation of the run the sweep
    // does not hold.
    const std::string apart = StepApartText();
    const std::string caption = WithRun(DeckView.TxtFile) + (apart.empty() ? "" : ";  " + apart);
    for (int b = 1; b <= 2; ++b) TxtFile[static_cast<std::size_t>(b)]->setText(Q(caption));
    gai[3]->setEnabled(ImState().FrPresent);
}

// The chart area within the boxes' margins left and right of it.
void Im::FitChartArea(double left, double right) {
    m_left = left;
    m_right = right;
    ChartGeometry(platform::PixelsToTwips(P[1]->width()), platform::PixelsToTwips(P[1]->height()), left,
                  right);
    for (int b = 1; b <= 2; ++b)
        P[static_cast<std::size_t>(b)]->Scale(-left, DrwScaleY + kTopMargin, DrwScaleX + right,
                                              -kBottomMargin);
}

void Im::SyncMenus() {
    const ImDisplay& st = ImState();
    imp->setChecked(st.ChartKind == kImpedanceChart);
    swr->setChecked(st.ChartKind == kSwrChart);
    gain->setChecked(st.ChartKind == kGainChart);
    grid->menuAction()->setEnabled(st.ChartKind != kSwrChart);
    grd[3]->setVisible(st.ChartKind == kImpedanceChart);
    grd[4]->setVisible(st.ChartKind == kImpedanceChart);
    if (st.ChartKind == kImpedanceChart) {
        static const char* const captions[] = {"", "Resistance   'R'", "Reactance   'X'", "Impedance   'Z'",
                                               "Phase          'P'"};
        const bool checks[] = {false, st.GridR, st.GridX, st.GridZ, st.GridPhase};
        for (int i = 1; i <= 4; ++i) {
            grd[static_cast<std::size_t>(i)]->setText(QString::fromUtf8(captions[i]));
            grd[static_cast<std::size_t>(i)]->setChecked(checks[i]);
        }
    } else if (st.ChartKind == kGainChart) {
        grd[1]->setText(QStringLiteral("Front/Back   'A'"));
        grd[1]->setChecked(st.GridFb);
        grd[2]->setText(QStringLiteral("Front/Rear   'E'"));
        grd[2]->setChecked(st.GridFr);
    }
    // The source menu only with a choice of sources (they change only with a load).
    mnuE->menuAction()->setEnabled(SrcCnt > 1);
    smo->setChecked(ChartSmooth != 0);
    mark->setChecked(st.ChartMarks);
    logf->setChecked(st.LogF);
    logs->setChecked(st.LogS);
}

// Value labels widened to read apart may need more room than the margins
// give: the chart area then gives it up and is drawn again (the labels
// stay as they were, the frequency axis follows the narrower area).
void Im::Draw() {
    ImDisplay& st = ImState();
    SyncMenus();
    const platform::PicBox& box = *P[1];
    const TextWidth width = [&box](const std::string& text) { return box.TextWidth(text); };
    FitChartArea(kLeftMargin, kRightMargin);
    m_picture = DrawImp(st, width);
    const double left = std::ceil(m_picture.ReachLeft), right = std::ceil(m_picture.ReachRight);
    if (left > m_left || right > m_right) {
        FitChartArea(std::max(left, m_left), std::max(right, m_right));
        m_picture = DrawImp(st, width);
    }
    DropCovered();
    // The panes that zoom and shift leave alone are grey.
    const long backs[] = {st.ActivePane == 2 ? kInactiveGrey : kWhite,
                          st.ActivePane == 1 ? kInactiveGrey : kWhite};
    for (int b = 1; b <= 2; ++b) {
        platform::PicBox& box = *P[static_cast<std::size_t>(b)];
        if (box.BackColor() != backs[b - 1]) box.SetBackColor(backs[b - 1]);
        box.Cls();
        box.SetForeColor(0);
        platform::PicBox::Batch batch(box);
        PaintChart(box, m_picture.Box[static_cast<std::size_t>(b - 1)]);
    }
    PlaceFileName();
    PlaceLabels();
    TxtFile[1]->setVisible(st.CursorStep == 0);
}

// Measured in the box's font, a chart text that would run past the box's
// right edge (the unit text at the axis end) moves in, and one that would
// print over one before it (a right axis' lowest number over the unit
// text) is left out. A text prints from its capitals' top down (the line's
// room above them is blank), with a blank after it, so that neighbours do
// not read as one.
void Im::DropCovered() {
    for (int b = 1; b <= 2; ++b) {
        const platform::PicBox& box = *P[static_cast<std::size_t>(b)];
        const QFontMetrics metrics(platform::DesignFont(box.FontName(), box.FontSize(), box.FontBold()));
        const double line = box.TextHeight("0");
        const double above = line * (metrics.ascent() - metrics.capHeight()) / metrics.height();
        const double blank = box.TextWidth(" ");
        std::vector<ChartItem>& items = m_picture.Box[static_cast<std::size_t>(b - 1)];
        for (ChartItem& item : items)
            if (item.kind == ChartItem::Text)
                item.x1 = std::min(item.x1, DrwScaleX + m_right - box.TextWidth(item.text));
        const auto place = [&](const ChartItem& item) {
            const double width = box.TextWidth(item.text) + blank;
            return TextBox{item.x1, item.y1 - line, item.x1 + width, item.y1 - above};  // y grows upwards
        };
        std::vector<TextBox> kept;
        DropCoveredTexts(items, place, kept);
    }
}

// The file name above the chart, centred between the titles of the axes,
// cut with a mark where that leaves it too little room.
void Im::PlaceFileName() {
    const platform::PicBox& box = *P[1];
    const double blank = box.TextWidth(" ");
    double left = -m_left, right = DrwScaleX + m_right;
    for (const ChartItem& item : m_picture.Box[0]) {
        if (item.kind != ChartItem::Text || item.y1 <= DrwScaleY + DrwTextY || !Inked(item.text)) continue;
        if (item.x1 < DrwScaleX / 2.0)
            left = std::max(left, item.x1 + box.TextWidth(item.text) + blank);
        else
            right = std::min(right, item.x1 - blank);
    }
    for (int b = 1; b <= 2; ++b) {
        QLabel* label = TxtFile[static_cast<std::size_t>(b)];
        label->adjustSize();
        const double width =
            std::min<double>(platform::PixelsToTwips(label->width()), std::max(0.0, right - left));
        const double at = std::clamp((DrwScaleX - width) / 2.0, left, std::max(left, right - width));
        const platform::PicBox* in = P[static_cast<std::size_t>(b)];
        label->move(in->ToPixels(at, DrwScaleY + kTopMargin).toPoint());
        label->resize(platform::TwipsToPixels(static_cast<int>(width)), label->height());
    }
}

// The pixels each inked chart text of box b takes, with a blank after it.
std::vector<QRectF> Im::TextRects(int b) const {
    const platform::PicBox& box = *P[static_cast<std::size_t>(b)];
    const double line = box.TextHeight("0"), blank = box.TextWidth(" ");
    std::vector<QRectF> rects;
    for (const ChartItem& item : m_picture.Box[static_cast<std::size_t>(b - 1)])
        if (item.kind == ChartItem::Text && Inked(item.text))
            rects.push_back(QRectF(box.ToPixels(item.x1, item.y1),
                                   box.ToPixels(item.x1 + box.TextWidth(item.text) + blank, item.y1 - line))
                                .normalized());
    return rects;
}

namespace {

// The left edge nearest to at's own at which at, with a blank after it,
// covers none of the texts and stays within 0 .. width; at's own where
// none is.
int ClearLeft(const QRect& at, const std::vector<QRectF>& texts, int width, int blank) {
    const auto clear = [&](int left) {
        // A blank after it too, so that it does not read on into a text
        // ("3.01 MHzX (ohm)").
        const QRectF moved = QRectF(at.translated(left - at.left(), 0)).adjusted(0, 0, blank, 0);
        return left >= 0 && left + at.width() <= width &&
               std::none_of(texts.begin(), texts.end(), [&](const QRectF& t) { return t.intersects(moved); });
    };
    if (clear(at.left())) return at.left();
    int best = at.left();
    int distance = -1;
    for (const QRectF& t : texts)
        for (const int left :
             {static_cast<int>(std::ceil(t.right())), static_cast<int>(t.left()) - at.width() - blank})
            if (clear(left) && (distance < 0 || std::abs(left - at.left()) < distance)) {
                best = left;
                distance = std::abs(left - at.left());
            }
    return best;
}

// The top nearest to at's own, kept within 0 .. height, at which at covers
// none of the readouts placed before and none of the box's texts: its own,
// else right below or above one of them (a value past the chart's edge
// would otherwise stand on the frequency readout or an axis' numbers
// there). Where none is, the nearest clear of the readouts; at the box's
// edge where none is either.
int ClearTop(const QRect& at, const std::vector<QRectF>& placed, const std::vector<QRectF>& texts,
             int height) {
    const int most = std::max(0, height - at.height());
    const int own = std::clamp(at.top(), 0, most);
    std::vector<int> tops{own};
    for (const auto* list : {&placed, &texts})
        for (const QRectF& r : *list) {
            tops.push_back(static_cast<int>(std::ceil(r.bottom())));
            tops.push_back(static_cast<int>(std::floor(r.top())) - at.height());
        }
    const auto covers = [](const std::vector<QRectF>& list, const QRectF& r) {
        return std::any_of(list.begin(), list.end(), [&r](const QRectF& o) { return o.intersects(r); });
    };
    for (const bool withTexts : {true, false}) {
        int best = -1;
        for (const int top : tops) {
            const QRectF moved(at.translated(0, top - at.top()));
            if (top < 0 || top > most || covers(placed, moved) || (withTexts && covers(texts, moved)))
                continue;
            if (best < 0 || std::abs(top - own) < std::abs(best - own)) best = top;
        }
        if (best >= 0) return best;
    }
    return own;
}

// The curves of a box in its pixels: their segments, and their markers'
// squares.
struct CurvePixels {
    std::vector<QLineF> lines;
    std::vector<QRectF> marks;
};

CurvePixels CurvesIn(const platform::PicBox& box, const std::vector<ChartItem>& items) {
    CurvePixels curves;
    for (const ChartItem& item : items) {
        if (item.kind == ChartItem::Line) {
            curves.lines.emplace_back(box.ToPixels(item.x1, item.y1), box.ToPixels(item.x2, item.y2));
        } else if (item.kind == ChartItem::Circle) {
            curves.marks.push_back(QRectF(box.ToPixels(item.x1 - item.x2, item.y1 + item.x2),
                                          box.ToPixels(item.x1 + item.x2, item.y1 - item.x2))
                                       .normalized());
        }
    }
    return curves;
}

// Whether the line runs through the rectangle.
bool Crosses(const QLineF& line, const QRectF& rect) {
    if (rect.contains(line.p1()) || rect.contains(line.p2())) return true;
    const QLineF edges[] = {{rect.topLeft(), rect.topRight()},
                            {rect.topRight(), rect.bottomRight()},
                            {rect.bottomRight(), rect.bottomLeft()},
                            {rect.bottomLeft(), rect.topLeft()}};
    return std::any_of(std::begin(edges), std::end(edges), [&line](const QLineF& edge) {
        return line.intersects(edge, nullptr) == QLineF::BoundedIntersection;
    });
}

// A place beside the readout's point where the readout (at: its own place,
// right of the point) stands whole in the box and covers none of the
// curves and none of the texts: right or left of the point, above or below
// it, nearest first; a line further off at most twice, and sideways by
// half its width at most twice. False where none is.
bool BesidePoint(const ImLabel& readout, const platform::PicBox& box, const CurvePixels& curves,
                 const std::vector<QRectF>& texts, QRect& at) {
    constexpr int kLinesOff = 3, kShifts = 3;
    const QPointF point = box.ToPixels(readout.x, readout.y);
    const double gap = std::max(1.0, at.left() - point.x());  // from the point, either way
    const auto clear = [&](const QRectF& r) {
        return r.left() >= 0 && r.top() >= 0 && r.right() <= box.width() && r.bottom() <= box.height() &&
               std::none_of(texts.begin(), texts.end(), [&r](const QRectF& t) { return t.intersects(r); }) &&
               std::none_of(curves.marks.begin(), curves.marks.end(),
                            [&r](const QRectF& m) { return m.intersects(r); }) &&
               std::none_of(curves.lines.begin(), curves.lines.end(),
                            [&r](const QLineF& l) { return Crosses(l, r); });
    };
    for (int off = 0; off < kLinesOff; ++off)
        for (int shift = 0; shift < kShifts; ++shift)
            for (const bool right : {true, false})
                for (const bool above : {true, false}) {
                    const double aside = gap + shift * at.width() / 2.0;
                    const double left = right ? point.x() + aside : point.x() - aside - at.width();
                    const double top = above ? point.y() - gap - at.height() * (off + 1)
                                             : point.y() + gap + at.height() * off;
                    const QRect r(static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                                  at.width(), at.height());
                    if (!clear(QRectF(r))) continue;
                    at = r;
                    return true;
                }
    return false;
}

}  // namespace

// Each readout at its place in its box. A value readout stands beside its
// curve's point where it covers no curve, no chart text and no readout
// placed before it. Where no such place is (and for the frequency), it is
// kept whole inside the box (near the right edge it turns to the left of
// its place), beside the chart's texts on its line where it would print
// over one (the frequency over an axis' title), and clear of the readouts
// placed before it there (it then moves below them).
void Im::PlaceLabels() {
    std::array<QRect, 6> placed{};
    const std::array<std::vector<QRectF>, 2> texts{TextRects(1), TextRects(2)};
    const std::array<CurvePixels, 2> curves{CurvesIn(*P[1], m_picture.Curves[0]),
                                            CurvesIn(*P[2], m_picture.Curves[1])};
    for (std::size_t i = 0; i < Lab.size(); ++i) {
        const ImLabel& readout = m_picture.Lab[i];
        QLabel* label = Lab[i];
        if (!readout.shown) {
            label->hide();
            continue;
        }
        label->setText(Q(readout.text));
        SetTextColour(label, readout.colour);
        label->adjustSize();
        const std::size_t b = i < 3 ? 0 : 1;
        const platform::PicBox* box = P[b + 1];
        QRect at(box->ToPixels(readout.left, readout.top).toPoint(), label->size());
        std::vector<QRectF> taken = texts[b];
        for (std::size_t j = 3 * b; j < i; ++j)
            if (!placed[j].isNull()) taken.push_back(QRectF(placed[j]));
        if (!readout.beside || !BesidePoint(readout, *box, curves[b], taken, at)) {
            at.moveLeft(std::clamp(at.left(), 0, std::max(0, box->width() - at.width())));
            at.moveLeft(ClearLeft(at, texts[b], box->width(), label->fontMetrics().horizontalAdvance(' ')));
            std::vector<QRectF> before;
            for (std::size_t j = 3 * b; j < i; ++j)
                if (!placed[j].isNull()) before.push_back(QRectF(placed[j]));
            at.moveTop(ClearTop(at, before, texts[b], box->height()));
        }
        label->move(at.topLeft());
        placed[i] = at;
        label->show();
    }
}
