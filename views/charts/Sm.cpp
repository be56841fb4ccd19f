#include "views/charts/Sm.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "model/ui/FrmWir.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Keys.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/PicBox.h"
#include "run/Results.h"
#include "shell/ChartPrims.h"
#include "shell/MenuItems.h"
#include "shell/WinPlace.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Complex.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/WinPos.h"
#include "views/charts/lib/SmithGrid.h"
#include "views/charts/lib/SmithOverlay.h"
#include "views/charts/lib/Touchstone.h"

int SmithGridOk = 0;

namespace {

constexpr int kCode = 122;
constexpr int kEsc = 27;
constexpr int kAspectSlack = 5;      // twips
constexpr double kAspect = 1.25;     // client width / client height
constexpr int kScreenMargin = 1000;  // twips of the screen height the default leaves free

QString Q(const std::string& text) { return QString::fromStdString(text); }

int Rounded(double twips) { return static_cast<int>(std::nearbyint(twips)); }

// The readouts' places in the chart frame, the right-hand column first, and
// the widest text each shows (numbers of four characters; the impedance
// row also shows the mouse's impedance).
struct ReadoutPlace {
    QLabel* Sm::*label;
    double x, y;
    const char* widest;
};
const ReadoutPlace kReadouts[] = {{&Sm::TxtFr, 0.78, -0.93, "Freq : 12345 Mhz"},
                                  {&Sm::TxtR, 0.78, -0.99, "S11 : 0.999 @ -180 \u00B0"},
                                  {&Sm::TxtZ1a, 0.7, -1.06, "Mouse 1234 ohm @ -180 \u00B0"},
                                  {&Sm::TxtZ1b, 0.7, -1.12, " ( -1234 // - j 1234 ohm )"},
                                  {&Sm::txtZ2, -1, -1.06, ""}};
constexpr int kRightRows = 4;

}  // namespace

SmithSize SmithAspect(int height, int width, int kept, int menu) {
    if (std::abs(height - kept) > kAspectSlack)
        kept = height;
    else if (std::abs(width - (kept - menu) * kAspect) > kAspectSlack)
        kept = Rounded(width / kAspect + menu);
    return {kept, Rounded((kept - menu) * kAspect), kept};
}

void Sm::GamToZ(double mag, double ang, double& r, double& x) { ::GamToZ(mag, ang, r, x); }

Sm::Sm() : SingleWindow(kCode, QStringLiteral("Smith-chart   (F11)"), {}) {
    using platform::Ctl;
    Build({
        {"Pic", Ctl::Picture, {0, 0, 7500, 6000}},
        {"TxtFr", Ctl::Label, {0, 0, 2400, 195}, "", "Pic"},
        {"TxtR", Ctl::Label, {0, 0, 2400, 195}, "", "Pic"},
        {"TxtZ1a", Ctl::Label, {0, 0, 2400, 195}, "", "Pic"},
        {"TxtZ1b", Ctl::Label, {0, 0, 2400, 195}, "", "Pic"},
        {"txtZ2", Ctl::Label, {0, 0, 2400, 195}, "", "Pic"},
    });
    Pic = Control<platform::PicBox>(QStringLiteral("Pic"));
    auto* layout = new QVBoxLayout(Client());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Pic);
    Pic->SetBackColor(0xFFFFFF);
    Pic->SetForeColor(0);
    Pic->setMouseTracking(true);
    Pic->onMouse = [this](const platform::MouseInfo& mouse) { OnMouse(mouse); };
    TxtFr = Control<QLabel>(QStringLiteral("TxtFr"));
    TxtR = Control<QLabel>(QStringLiteral("TxtR"));
    TxtZ1a = Control<QLabel>(QStringLiteral("TxtZ1a"));
    TxtZ1b = Control<QLabel>(QStringLiteral("TxtZ1b"));
    txtZ2 = Control<QLabel>(QStringLiteral("txtZ2"));
    for (QLabel* label : {TxtFr, TxtR, TxtZ1a, TxtZ1b, txtZ2}) {
        label->setWordWrap(false);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
    }
    // Esc closes the window and posts nothing; every other key takes the
    // impedance under the mouse along for Ins and Shift+Ins.
    SetKeyPreview([this](QKeyEvent* event) {
        const platform::KeyDown key = platform::TranslateKey(event->key(), event->modifiers());
        if (key.keyCode == kEsc && key.shift == 0) {
            close();
            return true;
        }
        MousePt = {MouseZ[0], MouseZ[1]};
        GiveKeyIn(kCode, key.keyCode, key.shift, event->isAutoRepeat());
        return false;
    });
    BuildMenus();
}

void Sm::Form_Load() {
    m_resizeGuard = 0;
    const QRect screenRect = screen()->geometry();
    const int screenWidth = platform::PixelsToTwips(screenRect.width());
    const int screenHeight = platform::PixelsToTwips(screenRect.height());
    const int outerHeight = Rounded(screenHeight - kScreenMargin);
    const int outerWidth =
        Rounded((outerHeight - (WinMetrics.CaptionHeight + WinMetrics.MenuHeight)) * kAspect);
    const int left = Rounded((screenWidth - outerWidth) / 2.0);
    const int top = Rounded((screenHeight - outerHeight) / 2.0);
    // The places are the window's inner size: the frame comes off the
    // outer size.
    const int frameWidth = 2 * WinMetrics.BorderWidth;
    const int frameHeight = WinMetrics.CaptionHeight + 2 * WinMetrics.BorderWidth;
    GetPos(kCode, this, outerHeight - frameHeight, outerWidth - frameWidth, top, left);
    for (QLabel* label : {TxtFr, TxtR, TxtZ1a, TxtZ1b, txtZ2}) label->hide();
    SmithCnt = SweepSteps();  // none of the results read before a deck
    // The chart font as the start-up chose it; before that (tests) its default.
    const FontSpec chartFont = ChartFont.Size > 0 ? ChartFont : FontSpec{"Small Fonts", 6.75};
    const QFont font = platform::DesignFont(Q(chartFont.Name), chartFont.Size);
    Pic->SetFontName(Q(chartFont.Name));
    Pic->SetFontSize(chartFont.Size);
    for (QLabel* label : {TxtFr, TxtR, TxtZ1a, TxtZ1b, txtZ2}) label->setFont(font);
    KeepLeastSize();
    m_keptHeight = Height();
}

// Besides storing the place: a redraw request the window wrote for itself
// (a resize just before it closed) must not open it again.
void Sm::Form_Unload() {
    SmithGridOk = 0;
    CodeWindow::Form_Unload();
    for (int& slot : KeyQueue)
        if (slot == kCode) slot = 0;
}

void Sm::resizeEvent(QResizeEvent* event) {
    CodeWindow::resizeEvent(event);
    Form_Resize();
}

// The chart font sets it: each readout's widest text stands whole from its
// place to the picture's right edge, and the readout rows stand a line
// apart (below that, ruler captions and readouts ran into each other and
// "Freq" was cut).
int Sm::LeastChartHeight() const {
    const QFontMetrics metrics = TxtFr->fontMetrics();
    const double frameWidth = kSmithRight - kSmithLeft, frameHeight = kSmithTop - kSmithBottom;
    double gap = frameHeight;
    for (int i = 1; i < kRightRows; ++i) gap = std::min(gap, kReadouts[i - 1].y - kReadouts[i].y);
    double width = 0;
    for (const ReadoutPlace& place : kReadouts) {
        const QString widest = QString::fromUtf8(place.widest);
        if (widest.isEmpty()) continue;
        const int text = metrics.horizontalAdvance(widest + QLatin1Char(' '));
        width = std::max(width, text * frameWidth / (kSmithRight - place.x));
    }
    const double pixels = std::max(metrics.height() * frameHeight / gap, width / kAspect);
    return platform::PixelsToTwips(static_cast<int>(std::ceil(pixels)));
}

// Told to the window system too, as the pattern window's is: a size asked
// below it a second time would not be asked back.
void Sm::KeepLeastSize() {
    const int menu = std::max(0, Height() - ScaleHeight());
    const int height = LeastChartHeight(), width = Rounded(height * kAspect);
    setMinimumSize(platform::TwipsToPixels(width), platform::TwipsToPixels(height + menu));
    if (WindowState() == Normal && (Height() < height + menu || Width() < width))
        Move(Left(), Top(), std::max(width, Width()), std::max(height + menu, Height()));
}

void Sm::Form_Resize() {
    // The resize that comes with showing the loaded window changes nothing.
    if (m_resizeGuard != -1) {
        m_resizeGuard = -1;
        return;
    }
    if (WindowState() == Minimized) return;
    if (WindowState() == Normal) {
        KeepLeastSize();
        const SmithSize size = SmithAspect(Height(), Width(), m_keptHeight, Height() - ScaleHeight());
        m_keptHeight = size.kept;
        // Ask only for a size not asked before: a window system that keeps
        // its own idea of the size must not start a resize loop.
        const bool differs = std::abs(size.height - Height()) >= platform::kTwipsPerPixel ||
                             std::abs(size.width - Width()) >= platform::kTwipsPerPixel;
        if (differs && (size.height != m_requested[0] || size.width != m_requested[1])) {
            m_requested[0] = size.height;
            m_requested[1] = size.width;
            Move(Left(), Top(), size.width, size.height);
        }
    }
    // The running display leaves and is called again with a fresh
    // background. A code that waits already (a key given as the window
    // was mapped, the mark of a busy loop) stays: the background is drawn
    // anew by the chart's next pass.
    if (KeyQueue[0] == 0) KeyQueue[0] = kCode;
    SmithGridOk = 0;
}

// Got focus: the window asks to become the running one when nothing waits
// (a key given before it came forward is acted on, not replaced). While its
// own loop runs it already is: the window system activates it again after
// every input box it shows, and a new entry would drop the line move and
// the label scale of the running call.
void Sm::changeEvent(QEvent* event) {
    CodeWindow::changeEvent(event);
    ClaimOnActivation(*event, kCode);
}

void Sm::OnMouse(const platform::MouseInfo& mouse) {
    if (mouse.kind == platform::MouseDown) {
        if (mouse.button == platform::RightButton) {
            MousePt = {MouseZ[0], MouseZ[1]};
            MnuPup->popup(QCursor::pos());
        } else {
            KeyQueue[0] = kCode;
        }
        return;
    }
    if (mouse.kind != platform::MouseMove) return;
    double r, x;
    // At the open-circuit point the impedance has no value: the readout
    // keeps its last text.
    if (!MouseImpedance(mouse.x, mouse.y, RefImpedance, r, x)) return;
    if (r == MouseZ[0] && x == MouseZ[1]) return;
    MouseZ[0] = r;
    MouseZ[1] = x;
    SmithReadout readout;
    MouseReadout(r, x, RefImpedance, PolarNotation, readout);
    TxtZ1a->setText(Q(readout.z1a));
    TxtZ1b->setText(Q(readout.z1b));
    TxtZ1a->adjustSize();
    TxtZ1b->adjustSize();
}

void Sm::PlaceLabels() {
    for (const ReadoutPlace& place : kReadouts) {
        QLabel* label = this->*place.label;
        label->adjustSize();
        label->move(Pic->ToPixels(place.x, place.y).toPoint());
    }
    // In a small window the rows run into each other: a row with no room
    // below the one before it stays hidden.
    int free = 0;
    for (QLabel* label : {TxtFr, TxtR, TxtZ1a, TxtZ1b}) {
        const bool room = label->y() >= free;
        label->setVisible(room);
        if (room) free = label->y() + label->fontMetrics().height();
    }
}

// The corners the shown readouts take, as boxes of the chart, from each
// row's left end to the picture's right edge (their texts change as the
// mouse moves); the line-move readout's row from its left end.
std::vector<ChartItem> Sm::ReadoutBoxes() const {
    std::vector<ChartItem> boxes;
    for (QLabel* label : {TxtFr, TxtR, TxtZ1a, TxtZ1b, txtZ2}) {
        if (label->isHidden()) continue;
        const QPointF top = Pic->FromPixels(label->pos());
        const QPointF bottom =
            Pic->FromPixels(QPointF(label->x(), label->y() + label->fontMetrics().height()));
        ChartItem box;
        box.kind = ChartItem::Box;
        box.x1 = top.x();
        box.y1 = top.y();
        box.x2 = label == txtZ2 ? top.x() + 0.9 : kSmithRight;
        box.y2 = bottom.y();
        boxes.push_back(box);
    }
    return boxes;
}

void Sm::DrawBackground(int scale) {
    Pic->SetAutoRedraw(true);
    Pic->Scale(kSmithLeft, kSmithTop, kSmithRight, kSmithBottom);
    Pic->Cls();
    SmithGridData data;
    m_background.clear();
    if (ReadSmithGrid(SmithGridPath(RootDir, SmithCoarse != 0), data)) {
        m_background = SmithGridItems(data, scale, ChartWidth());
        PlaceLabels();
    }
    AngleRingItems(m_background);
    DropCovered(m_background, ReadoutBoxes());
    {
        platform::PicBox::Batch batch(*Pic);
        PaintChart(*Pic, m_background);
    }
    Pic->SetAutoRedraw(false);
}

void Sm::DrawOverlay(const std::vector<ChartItem>& items) {
    Pic->Refresh();
    Pic->Scale(kSmithLeft, kSmithTop, kSmithRight, kSmithBottom);
    m_overlay = items;
    GapLinesAtTexts(m_overlay, ChartWidth(), Pic->TextHeight("0"), m_background);
    std::vector<ChartItem> under = ReadoutBoxes();
    under.insert(under.end(), m_background.begin(), m_background.end());
    DropCovered(m_overlay, under);
    platform::PicBox::Batch batch(*Pic);
    PaintChart(*Pic, m_overlay);
}

// Texts measured in the chart's font and scale.
ChartTextWidth Sm::ChartWidth() const {
    return [this](const std::string& text) { return Pic->TextWidth(text); };
}

void Sm::DropCovered(std::vector<ChartItem>& items, const std::vector<ChartItem>& under) const {
    DropCoveredLabels(items, ChartWidth(), Pic->TextHeight("0"), under);
}

void Sm::inse_Click() {
    platform::MsgBox("Set mousepointer and use <Insert> or right button.", platform::MbOkOnly);
}

void Sm::MnuSWRm_Click() {
    MousePt.x = CalcSwr(RefImpedance, MouseZ[0], MouseZ[1]);
    PostGivenIn(kCode, 283);
}

void Sm::MnuExp_Click(int index) {
    const std::string name = ExportSmith(index);
    if (name.empty()) return;
    const std::string note = NoValueNote(SmithRows());
    platform::MsgBox("Data exported to :\n" + RootDir + name + (note.empty() ? "" : "\n\n" + note),
                     platform::MbOkOnly);
    PostGivenIn(kCode, 13);
}

void Sm::MnuImp_Click(int index) {
    const bool gam = index == 1;
    std::string folder = RootDir + "plot/", name, ext = gam ? ".gam" : ".txt";
    if (!OpenDlg(folder, name, ext)) return;
    // The file is read and checked whole first: a file that cannot be
    // imported is named and the question is not asked.
    const SmithFileRead read = ReadSmithFile(folder + name + ext, gam);
    const bool clear = read.error.empty() && !read.said &&
                       platform::MsgBox("Clear existing values ?",
                                        platform::MbYesNo | platform::MbDefaultButton2) == platform::AnsYes;
    if (!ImportSmith(read, clear)) return;
    RedrawSmith();
    PostGivenIn(kCode, 36);
}

// An entry of a code is given in the chart (CodeItem): its tick changes as
// the chart's loop acts on it, not at the click.
QAction* Sm::Item(QMenu* menu, const char* name, const char* caption, int code) {
    if (code != 0) return CodeItem(menu, name, caption, kCode, code);
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromUtf8(name));
    return action;
}

void Sm::BuildMenus() {
    QMenuBar* bar = MenuBar();
    const auto top = [bar](const char* name, const char* caption) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(caption));
        menu->menuAction()->setObjectName(QString::fromUtf8(name));
        return menu;
    };
    show_ = top("show", "&Show");
    norm = Item(show_, "norm", "Normalized        'Home'", 36);
    grid = Item(show_, "grid", "Coarse grid       'G'", 71);
    cart = Item(show_, "cart", "Cartesian not.   'X'", 88);
    MnuSWR = Item(show_, "MnuSWR", "SWR circle        'S'", 83);
    inse = Item(show_, "inse", "Insert Z/Y         'Ins'", 0);
    connect(inse, &QAction::triggered, this, [this] { inse_Click(); });
    dele = Item(show_, "dele", "Delete Z/Y        'Del'", 46);
    pri = Item(show_, "pri", "Print                 'Ctrl+P'", 480);
    for (QAction* tick : {norm, grid, cart}) tick->setCheckable(true);

    view = top("view", "&View");
    nfr = Item(view, "nfr", "Next frequency  'Right'", 39);
    pfr = Item(view, "pfr", "Prev.frequency  'Left'", 37);
    mgen = Item(view, "mgen", "Move to gen.     'shift+Left'", 237);
    mld = Item(view, "mld", "Move to load     'shift+Right'", 239);

    MnuV = top("MnuV", "&V/I Source");
    MnuEx[0] = Item(MnuV, "MnuEx(0)", "Previous   'Ctrl+Right'", 437);
    MnuEx[1] = Item(MnuV, "MnuEx(1)", "Next          'Ctrl+Left'", 439);

    MnuE = top("MnuE", "Export");
    MnuET = MnuE->addMenu(QStringLiteral("Touchstone"));
    MnuET->menuAction()->setObjectName(QStringLiteral("MnuET"));
    const char* const forms[] = {"Z-par (R+jX)", "Z-par (magn)", "S-par (Magn)", "S-par (dB)"};
    for (int i = 0; i < 4; ++i) {
        MnuExp[i] = Item(MnuET, QStringLiteral("MnuExp(%1)").arg(i).toUtf8().constData(), forms[i], 0);
        connect(MnuExp[i], &QAction::triggered, this, [this, i] { MnuExp_Click(i); });
    }
    MnuEG = Item(MnuE, "MnuEG(4)", "GAM", 0);
    connect(MnuEG, &QAction::triggered, this, [this] { MnuExp_Click(kSmithGamForm); });

    MnuI = top("MnuI", "Import");
    const char* const imports[] = {"Touchstone", "GAM"};
    for (int i = 0; i < 2; ++i) {
        MnuImp[i] = Item(MnuI, QStringLiteral("MnuImp(%1)").arg(i).toUtf8().constData(), imports[i], 0);
        connect(MnuImp[i], &QAction::triggered, this, [this, i] { MnuImp_Click(i); });
    }

    MnuPup = new QMenu(this);
    MnuPup->setObjectName(QStringLiteral("MnuPup"));
    MnuAdd = Item(MnuPup, "MnuAdd", "Add new Point", 245);
    MnuDel = Item(MnuPup, "MnuDel", "Remove last Point", 246);
    MnuSWRm = Item(MnuPup, "MnuSWRm", "Set SWR circle", 0);
    connect(MnuSWRm, &QAction::triggered, this, [this] { MnuSWRm_Click(); });
}
