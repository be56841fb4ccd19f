#include "views/pattern/P.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "model/ui/FrmWir.h"
#include "platform/ui/Color.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/PicBox.h"
#include "run/Results.h"
#include "shell/M.h"
#include "shell/MenuItems.h"
#include "shell/WinPlace.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/WinPos.h"

namespace {

constexpr int kCode = 115;
constexpr long kWhite = 0xFFFFFF;
constexpr int kMouseLeft = 1201;
constexpr int kMouseRight = 1202;
constexpr int kMouseDrag = 1100;
constexpr double kDragDeadZone = 0.01;  // chart units: smaller moves are ignored

// Twips: the window springs back to at least this size. The captions keep
// their places at the edges whatever the size, so the least side is where
// they still fit: the two captions of a row side by side (a slot's file
// name or a field's place at the left, a range such as "-999 < dBi < 8.03"
// or "Max: X=2.5; Y=-0.5" at the right, about 250 pixels together), and
// the stack of five compared slots at the bottom (kRow * 6 = 1440) below
// the three rows at the top (735).
constexpr int kMinSide = 4500;
constexpr double kDefaultHeightShare = 0.55;
constexpr double kDefaultHeightMax = 7500;
constexpr double kChartHalf = 188;  // chart units from the centre to each edge

// Caption places in twips of the client area.
constexpr int kLeftMargin = 60;
constexpr int kLabelLeft = 80;
constexpr int kRightMargin = 80;
constexpr int kRow = 240;

int Px(double twips) { return platform::TwipsToPixels(twips); }

}  // namespace

FarDisplay& P::State() {
    static FarDisplay state;
    return state;
}

void P::SetDrawn(PolarChart grid, PolarChart curves) {
    m_grid = std::move(grid);
    m_curves = std::move(curves);
}

void P::SetCurves(PolarChart curves) { m_curves = std::move(curves); }

P::P() : SingleWindow(kCode, QStringLiteral("Pattern   (F4)"), {}) {
    using platform::Ctl;
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    Build({
        {"Pic", Ctl::Picture, {0, 0, 7095, 7095}},
        {"nf", Ctl::Picture, {0, 0, 7095, 7095}},
        {"txtCol", Ctl::Label, {kLeftMargin, kLeftMargin, 2000, 195}, "", "Pic"},
        {"TxtNorm", Ctl::Label, {kLeftMargin, 300, 2000, 195}, "", "Pic"},
        {"TxtFreq", Ctl::Label, {kLeftMargin, 540, 2000, 195}, "", "Pic"},
        {"txtCut", Ctl::Label, {5000, kLeftMargin, 2000, 195}, "", "Pic"},
        {"txtMxAng", Ctl::Label, {5000, 6800, 2000, 195}, "", "Pic"},
        {"txtAng", Ctl::Label, {kLabelLeft, 6800, 2000, 195}, "", "Pic"},
        {"txtMin(0)", Ctl::Label, {kLabelLeft, 6560, 2000, 195}, "", "Pic"},
        {"txtMin(1)", Ctl::Label, {kLabelLeft, 6320, 2000, 195}, "", "Pic"},
        {"txtMin(2)", Ctl::Label, {kLabelLeft, 6080, 2000, 195}, "", "Pic"},
        {"txtMin(3)", Ctl::Label, {kLabelLeft, 5840, 2000, 195}, "", "Pic"},
        {"txtMin(4)", Ctl::Label, {kLabelLeft, 5600, 2000, 195}, "", "Pic"},
        {"txtMax(0)", Ctl::Label, {5000, 6560, 2000, 195}, "", "Pic"},
        {"txtMax(1)", Ctl::Label, {5000, 6320, 2000, 195}, "", "Pic"},
        {"txtMax(2)", Ctl::Label, {5000, 6080, 2000, 195}, "", "Pic"},
        {"txtMax(3)", Ctl::Label, {5000, 5840, 2000, 195}, "", "Pic"},
        {"txtMax(4)", Ctl::Label, {5000, 5600, 2000, 195}, "", "Pic"},
    });
    Pic = Control<platform::PicBox>(QStringLiteral("Pic"));
    nf = Control<platform::PicBox>(QStringLiteral("nf"));
    auto* layout = new QVBoxLayout(Client());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Pic);
    nf->hide();
    for (platform::PicBox* box : {Pic, nf}) {
        box->SetBackColor(kWhite);
        box->SetForeColor(0);
        box->Scale(-kChartHalf, kChartHalf, kChartHalf, -kChartHalf);
        box->setFocusPolicy(Qt::NoFocus);
    }
    Pic->onMouse = [this](const platform::MouseInfo& mouse) { OnMouse(mouse, false); };
    nf->onMouse = [this](const platform::MouseInfo& mouse) { OnMouse(mouse, true); };

    const QFont plain = platform::DesignFont(QStringLiteral("MS Sans Serif"), 8.25);
    const QFont bold = platform::DesignFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    const auto label = [&](const QString& name, bool isBold) {
        auto* l = Control<QLabel>(name);
        l->setWordWrap(false);
        l->setFont(isBold ? bold : plain);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);  // clicks belong to the picture
        // Black on the white picture, whatever the desktop's theme. A
        // caption clears its own extent (it is sized to its text): grid
        // lines and rings that run through it would hide a character, such
        // as the minus sign of "-999 < dBi".
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        palette.setColor(QPalette::Window, platform::ToQColor(kWhite));
        l->setPalette(palette);
        l->setAutoFillBackground(true);
        return l;
    };
    txtCol = label(QStringLiteral("txtCol"), true);
    TxtNorm = label(QStringLiteral("TxtNorm"), false);
    TxtFreq = label(QStringLiteral("TxtFreq"), false);
    txtCut = label(QStringLiteral("txtCut"), true);
    txtMxAng = label(QStringLiteral("txtMxAng"), true);
    txtAng = label(QStringLiteral("txtAng"), true);
    for (int k = 0; k < 5; ++k) {
        txtMin[k] = label(QStringLiteral("txtMin(%1)").arg(k), false);
        txtMax[k] = label(QStringLiteral("txtMax(%1)").arg(k), false);
        if (k > 0) txtMin[k]->hide();
    }
    BuildMenus();
}

void P::Form_Load() {
    const QRect screenRect = screen()->geometry();
    const int screenWidth = platform::PixelsToTwips(screenRect.width());
    const int screenHeight = platform::PixelsToTwips(screenRect.height());
    const int height =
        static_cast<int>(std::nearbyint(std::min(kDefaultHeightShare * screenWidth, kDefaultHeightMax)));
    // The places are the window's inner size (menu bar included): square
    // below the menu bar.
    const int inner = height - WinMetrics.CaptionHeight - 2 * WinMetrics.BorderWidth;
    const QPoint place =
        ClearOfMain({20, screenHeight - height - 30}, height - WinMetrics.MenuHeight, height, screenHeight);
    GetPos(kCode, this, inner, inner - WinMetrics.MenuHeight, place.y(), place.x());
    // A place stored on another screen need not be square: it becomes square
    // at its smaller side now, still on the screen, rather than grow past
    // the screen's edge when it is first shown and squares itself.
    const int menu = Height() - ScaleHeight();
    const int side = std::min(Width(), Height() - menu);
    if (side != Width() || side != Height() - menu) {
        Move(Left(), Top(), side, side + menu);
        KeepOnScreen(this);
    }
    m_lastHeight = Height();
}

// The default place (twips, outer size) moved clear of the main window, so
// that neither covers the other's title bar: below it where the screen has
// room, else beside it. The pattern window is loaded at start-up, before the
// main window shows: a main window not shown yet counts with the place it
// was given and its frame added to its inner size.
QPoint P::ClearOfMain(QPoint place, int width, int height, int screenHeight) {
    const M* main = M::IfLoaded();
    if (!main) return place;
    QRect twips;
    if (main->isVisible()) {
        const QRect frame = main->frameGeometry();
        twips = QRect(platform::PixelsToTwips(frame.x()), platform::PixelsToTwips(frame.y()),
                      platform::PixelsToTwips(frame.width()), platform::PixelsToTwips(frame.height()));
    } else {
        const int border = 2 * WinMetrics.BorderWidth;
        twips = QRect(main->Left(), main->Top(), main->Width() + border,
                      main->Height() + WinMetrics.CaptionHeight + WinMetrics.MenuHeight + border);
    }
    if (!twips.intersects(QRect(place, QSize(width, height)))) return place;
    if (twips.y() + twips.height() + height <= screenHeight) return {place.x(), twips.y() + twips.height()};
    return {twips.x() + twips.width(), place.y()};
}

// Besides storing the place: a redraw request the window posted for itself
// (a resize just before it closed) must not open it again.
void P::Form_Unload() {
    CodeWindow::Form_Unload();
    for (int& slot : KeyQueue)
        if (slot == kCode) slot = 0;
}

void P::resizeEvent(QResizeEvent* event) {
    CodeWindow::resizeEvent(event);
    Form_Resize();
}

// The client area stays square and at least kMinSide wide: a changed height
// sets the width, a changed width the height. The size asked of the window
// system is asked once: when it answers with another size, that answer is
// taken as it is instead of asking again, so the two cannot start a loop.
void P::Form_Resize() {
    if (WindowState() == Normal) {
        const int least =
            platform::PixelsToTwips((kMinSide + platform::kTwipsPerPixel - 1) / platform::kTwipsPerPixel);
        const int menu = Height() - ScaleHeight();
        const int height = std::max(least, Height()), width = std::max(least, Width());
        if (height != m_lastHeight)
            m_lastHeight = height;
        else if (width != m_lastHeight - menu)
            m_lastHeight = width + menu;
        m_lastHeight = std::max(m_lastHeight, least + menu);
        // The window system is told the least size too: a size asked below
        // it a second time (the same answer as before) would not be asked
        // back, and the captions would lie over each other.
        setMinimumSize(Px(least), Px(least + menu));
        const int wantHeight = m_lastHeight, wantWidth = m_lastHeight - menu;
        if ((wantHeight != Height() || wantWidth != Width()) &&
            (wantHeight != m_askedHeight || wantWidth != m_askedWidth)) {
            m_askedHeight = wantHeight;
            m_askedWidth = wantWidth;
            Move(Left(), Top(), wantWidth, wantHeight);
        }
    }
    if (WindowState() == Minimized) return;
    PlaceLabels();
    if (isVisible()) PostCmd(kCode);
}

// Each caption sized to its text. One without a text takes no room: it
// would fill its box with the background all the same, over what the
// chart draws there (the top of the legend's highest label, read "38.7"
// for 58.7).
void P::ClearCaptions() {
    for (QLabel* caption : {txtCol, TxtNorm, TxtFreq, txtCut, txtMxAng, txtAng}) caption->clear();
    for (std::size_t k = 0; k < txtMin.size(); ++k) {
        txtMin[k]->clear();
        txtMax[k]->clear();
    }
}

bool P::PatternCaptions() const {
    for (const QLabel* caption : {txtCol, TxtNorm, TxtFreq, txtCut, txtMxAng, txtAng})
        if (!caption->text().isEmpty()) return true;
    return false;
}

void P::PlaceLabels() {
    const int width = ScaleWidth(), height = ScaleHeight();
    const auto fit = [](QLabel* l) {
        if (l->text().isEmpty())
            l->resize(0, 0);
        else
            l->adjustSize();
    };
    for (QLabel* l : {txtCol, TxtNorm, TxtFreq, txtCut, txtMxAng, txtAng}) fit(l);
    for (int k = 0; k < 5; ++k) {
        fit(txtMin[k]);
        fit(txtMax[k]);
    }
    txtCol->move(Px(kLeftMargin), Px(kLeftMargin));
    TxtNorm->move(txtCol->x(), txtCol->y() + Px(kRow));
    TxtFreq->move(txtCol->x(), TxtNorm->y() + Px(kRow));
    txtCut->move(Px(width - kRightMargin) - txtCut->width(), txtCol->y());
    txtAng->move(Px(kLabelLeft), Px(height - kRow));
    txtMxAng->move(Px(width - kRightMargin) - txtMxAng->width(), txtAng->y());
    for (int k = 0; k < 5; ++k) {
        txtMin[k]->move(Px(kLabelLeft), txtAng->y() - Px(kRow * (k + 1)));
        txtMax[k]->move(Px(width - kRightMargin) - txtMax[k]->width(), txtMxAng->y() - Px(kRow * (k + 1)));
    }
}

void P::PlaceReadout() {
    txtCut->adjustSize();
    const int x = Px(ScaleWidth() - kRightMargin) - txtCut->width();
    const int gap = txtCut->fontMetrics().horizontalAdvance(QLatin1Char(' '));
    QLabel* row = TxtFreq;
    for (QLabel* left : {txtCol, TxtNorm, TxtFreq})
        if (left->text().isEmpty() || left->x() + left->width() + gap <= x) {
            row = left;
            break;
        }
    txtCut->move(x, row->y());
}

// A blank's width after each text and caption keeps neighbours from
// reading as one ("20.22" for the legend's "20.2" beside the axis' "2").
std::vector<TextBox> P::CaptionBoxes() const {
    std::vector<TextBox> boxes;
    for (const QLabel* label : findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty()) continue;
        const QRect r(Pic->mapFromGlobal(label->mapToGlobal(QPoint(0, 0))), label->size());
        const int gap = label->fontMetrics().horizontalAdvance(QLatin1Char(' '));
        boxes.push_back({static_cast<double>(r.left()), static_cast<double>(r.top()),
                         static_cast<double>(r.left() + r.width() + gap),
                         static_cast<double>(r.top() + r.height())});
    }
    return boxes;
}

double P::Blank(const platform::PicBox& surface) {
    return surface.TextWidth(" ") / std::abs(surface.ScaleWidth()) * surface.width();
}

TextBox P::Place(const QWidget& widget) const {
    const QPoint at = Pic->mapFromGlobal(widget.mapToGlobal(QPoint(0, 0)));
    return {static_cast<double>(at.x()), static_cast<double>(at.y()),
            static_cast<double>(at.x() + widget.width()), static_cast<double>(at.y() + widget.height())};
}

TextBox P::TextPlace(platform::PicBox& surface, const ChartItem& item) const {
    const bool wasBold = surface.FontBold();
    surface.SetFontBold(item.kind == ChartItem::Text ? item.bold : wasBold);
    const double width = surface.TextWidth(item.text + " "), height = surface.TextHeight(item.text);
    surface.SetFontBold(wasBold);
    // A text prints right of and below its point, whichever way the
    // surface's units run.
    const QPointF at = surface.ToPixels(item.x1, item.y1);
    const QPointF end = surface.ToPixels(item.x1 + width, item.y1 + height);
    const QPointF a = Pic->mapFromGlobal(surface.mapToGlobal(at));
    return TextBox{a.x(), a.y(), a.x() + std::abs(end.x() - at.x()), a.y() + std::abs(end.y() - at.y())};
}

// A text that would run past its surface's left or right edge is left out
// too: cut, "-2" reads as "2". Half a blank may be cut on the left (a
// text's first columns are its side bearing), the line's room below the
// digits at the lower edge.
void P::DropCovered(platform::PicBox& surface, std::vector<ChartItem>& items, std::vector<TextBox>& kept) {
    const TextBox inside = Place(surface);
    const double blank = Blank(surface);
    const auto box = [&](const ChartItem& item) { return TextPlace(surface, item); };
    std::erase_if(items, [&](const ChartItem& item) {
        if (item.kind != ChartItem::Text && item.kind != ChartItem::Label) return false;
        const TextBox b = box(item);
        return b.left + blank / 2 < inside.left || b.right - blank > inside.right;
    });
    const std::size_t before = kept.size();
    DropCoveredTexts(items, box, kept);
    m_chartTexts.insert(m_chartTexts.end(), kept.begin() + static_cast<std::ptrdiff_t>(before), kept.end());
}

// GotFocus: a window brought forward while nothing waits in the mailbox
// asks to become the running window. While its own loop runs it already is:
// the window system activates it again after every message box it shows,
// and a new entry would drop the pointer and ranges of the running call.
void P::changeEvent(QEvent* event) {
    CodeWindow::changeEvent(event);
    ClaimOnActivation(*event, kCode);
}

void P::OnMouse(const platform::MouseInfo& mouse, bool nearPicture) {
    if (mouse.kind == platform::MouseDown) {
        MousePt = {mouse.x, mouse.y};
        if (ActWin == kCode) {
            if (mouse.button == platform::LeftButton) KeyQueue[0] = kMouseLeft;
            if (mouse.button == platform::RightButton) KeyQueue[0] = kMouseRight;
        } else if (WindowState() != Minimized && KeyQueue[0] == 0) {
            KeyQueue[0] = kCode;  // a click into the window activates it
        }
        return;
    }
    if (mouse.kind != platform::MouseMove) return;
    if (nearPicture) {
        MousePt = {mouse.x, mouse.y};
        if (ActWin == kCode && KeyQueue[0] == 0) KeyQueue[0] = kMouseDrag;
        return;
    }
    if (mouse.button != platform::LeftButton) return;
    if (std::abs(mouse.x - MousePt.x) < kDragDeadZone && std::abs(mouse.y - MousePt.y) < kDragDeadZone)
        return;
    MousePt = {mouse.x, mouse.y};
    if (KeyQueue[0] != kCode) KeyQueue[0] = kMouseDrag;
}

void P::norm_Click(int i) {
    for (int k = 0; k < 3; ++k) norm[k]->setChecked(k == i);
    PostGivenIn(kCode, 13);
}

// ---- menus ----

// An item under its control name that posts code; the display ticks it.
QAction* P::Item(QMenu* menu, const char* name, const char* caption, int code, bool checkable) {
    return CodeItem(menu, name, caption, Code(), code, checkable);
}

void P::BuildMenus() {
    QMenuBar* bar = MenuBar();
    bar->setFont(font());
    const bool tick = true;

    showMenu = TopMenu(bar, "show", "&Show");
    next = Item(showMenu, "next", "Next pattern      '>'", 190);
    prev = Item(showMenu, "prev", "Prev pattern      '<'", 188);
    showMenu->addSeparator();
    indi = Item(showMenu, "indi", "Indicator            'J'", 74, tick);
    info = Item(showMenu, "info", "Info                    'I'", 73, tick);
    structure = Item(showMenu, "struct", "Structure           'G'", 71, tick);
    decstep = Item(showMenu, "decstep", "Inc. struct-size   'Pg up'", 33);
    incstep = Item(showMenu, "incstep", "Dec. struct-size  'Pg down'", 34);
    decstep->setEnabled(false);
    incstep->setEnabled(false);
    showMenu->addSeparator();
    print = Item(showMenu, "print", "Print                  'Ctrl+P'", 480);
    MnuColr = Item(showMenu, "MnuColr", "Change colors   'Ctrl+Q'", 481);

    far = TopMenu(bar, "far", "&Far field");
    plane = Item(far, "plane", "Horizontal plane      'Spacebar'", 32, tick);
    linlog = Item(far, "linlog", "ARRL-style scale     'L'", 76, tick);
    multi = Item(far, "multi", "Show Multi pattern  'M'", 77, tick);
    MnuBold = Item(far, "MnuBold", "Show Bold  lines       'B'", 66, tick);
    far->addSeparator();
    static const char* const arrows[] = {"Next Phi/Az slice     'Right'", "Prev Phi/Az slice     'Left\"",
                                         "Next The/El slice     'Up'", "Prev The/El slice     'Down'"};
    static const int arrowCodes[] = {39, 37, 38, 40};
    for (int i = 0; i < 4; ++i)
        m_arr[i] =
            Item(far, QStringLiteral("m_arr(%1)").arg(i).toUtf8().constData(), arrows[i], arrowCodes[i]);
    far->addSeparator();
    static const char* const norms[] = {"No normalization     'Home'", "Normalize overall", "Normalize each"};
    for (int i = 0; i < 3; ++i) {
        norm[i] = far->addAction(QString::fromUtf8(norms[i]));
        norm[i]->setObjectName(QStringLiteral("norm(%1)").arg(i));
        norm[i]->setCheckable(true);
        connect(norm[i], &QAction::triggered, this, [this, i] { norm_Click(i); });
    }
    far->addSeparator();
    ranges = far->addMenu(QStringLiteral("High/low ranges"));
    ranges->menuAction()->setObjectName(QStringLiteral("ranges"));
    incmax = Item(ranges, "incmax", "Incr. max    'Shift+Pg up'", 234);
    decmax = Item(ranges, "decmax", "Decr. max   'Shift+Pg down'", 233);
    incmin = Item(ranges, "incmin", "Incr. min     'Ctrl+Pg up'", 434);
    decmin = Item(ranges, "decmin", "Decr min     'Ctrl+Pg down'", 433);

    near = TopMenu(bar, "near", "&Near field");
    delk = Item(near, "delk", "Maximize high-val's      'Delete'", 46);
    cpup = Item(near, "cpup", "Incr. log-factor             'Alt+Pg up'", 833);
    cpdn = Item(near, "cpdn", "Decr. log-factor            'Alt+Pg down'", 834);
    near->addSeparator();
    nplane = Item(near, "nplane", "XY, XZ or YZ plane      'spacebar'", 32);
    smo = Item(near, "smo", "Smooth graph             'O'", 79, tick);
    Mpe = Item(near, "Mpe", "Show MPE colors         'H'", 72, tick);
    near->addSeparator();
    ninc = Item(near, "ninc", "Next Z, Y or X pos.       'Right'", 39);
    ndec = Item(near, "ndec", "Prev Z, Y or X pos.       'Left'", 37);
    nup = Item(near, "nup", "Inc graph Y or Z pos.    'Up'", 38);
    ndn = Item(near, "ndn", "Decr graph Y or Z pos.  'Down'", 40);
    npup = Item(near, "npup", "Change to Graph view   'Pg up'", 33);
    npdn = Item(near, "npdn", "Change to 2D view       ' Pg down'", 34);

    comp = TopMenu(bar, "comp", "&Compare");
    add = Item(comp, "add", "Add new pattern  'Ins'", 45);
    rem = Item(comp, "rem", "Remove pattern   'Del'", 46);

    MnuOpf = TopMenu(bar, "MnuOpf", "&OpenPF");
    static const char* const files[] = {"Import", "Export full 3D", "Export 2D slice"};
    for (int i = 1; i <= 3; ++i)
        MnuPF[i] = Item(MnuOpf, QStringLiteral("MnuPF(%1)").arg(i).toUtf8().constData(), files[i - 1], i + 2);

    gpl = TopMenu(bar, "plot", "&Plot");
    static const char* const plots[] = {"2D chart", "3D plot"};
    for (int i = 1; i <= 2; ++i)
        plot[i] = Item(gpl, QStringLiteral("plot(%1)").arg(i).toUtf8().constData(), plots[i - 1], i);
}

void P::NameOtherField(bool nearShown) {
    QString title = QStringLiteral("Pattern   (F4)");
    if (OutLoaded && RunHasFar && RunHasNear && CmpCount == 0)
        title = nearShown ? QStringLiteral("Pattern   (F4: far field)")
                          : QStringLiteral("Pattern   (F4: near field)");
    setWindowTitle(title);
}
