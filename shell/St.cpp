#include "shell/St.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "platform/core/EventPump.h"
#include "platform/core/Keys.h"
#include "platform/ui/Color.h"
#include "platform/ui/PicBox.h"
#include "platform/ui/Twips.h"
#include "shell/FrameSizes.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Messages.h"

namespace {

St* g_st = nullptr;

constexpr int kWidth = 6930;  // twips
constexpr int kHeight = 1635;
constexpr long kBarColour = platform::RGB(128, 255, 128);
constexpr int kEnterKey = 13;
constexpr int kSpaceKey = 32;

using platform::Ctl;
const platform::ControlRow kControls[] = {
    {"Label2", Ctl::Label, {60, 60, 612, 432}, "Memory usage:"},
    {"LabMem", Ctl::Label, {60, 540, 432, 252}},
    {"Label1", Ctl::Label, {540, 540, 255, 252}, "%"},
    {"CmdAbo", Ctl::Button, {60, 960, 672, 252}, "Abort"},
    {"lstStat", Ctl::List, {840, 60, 6015, 1230}},
    {"Pbar", Ctl::Picture, {60, 1380, 6792, 195}},
};

void PaintWhite(QWidget* widget, QPalette::ColorRole role) {
    QPalette palette = widget->palette();
    palette.setColor(role, Qt::white);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The services' view of the status window: every call loads it when needed.
class StatusWindowView : public StatusView {
public:
    void AddLine(const std::string& text) override { St::Load().AddLine(QString::fromStdString(text)); }
    void SetMemory(const std::string& text) override {
        St::Load().LabMem->setText(QString::fromStdString(text));
    }
    void ClearBar() override { St::Load().Pbar->Cls(); }
    void DrawBar(double percent) override {
        St::Load().Pbar->Line(0, 0, percent, 100, {}, platform::PicBox::BF);
    }
};

}  // namespace

St::St() {
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Status"));
    Build(kControls);
    Label2 = Control<QLabel>(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    LabMem = Control<QLabel>(QStringLiteral("LabMem"));
    LabMem->setAlignment(Qt::AlignCenter);
    LabMem->setFrameStyle(QFrame::Box | QFrame::Plain);
    PaintWhite(LabMem, QPalette::Window);
    Label1 = Control<QLabel>(QStringLiteral("Label1"));
    CmdAbo = Control<QPushButton>(QStringLiteral("CmdAbo"));
    connect(CmdAbo, &QPushButton::clicked, this, [] { AbortRun = -1; });
    lstStat = Control<QListWidget>(QStringLiteral("lstStat"));
    lstStat->setSelectionMode(QAbstractItemView::ExtendedSelection);
    PaintWhite(lstStat, QPalette::Base);
    Pbar = Control<platform::PicBox>(QStringLiteral("Pbar"));
    Pbar->SetAutoRedraw(true);
    Pbar->SetForeColor(kBarColour);
    setFixedSize(platform::TwipsToPixels(kWidth), platform::TwipsToPixels(kHeight));
    // The window may have the focus while a run goes on: the keys typed
    // meanwhile line up for the loop, as in the window they were meant for
    // (Enter and Space stay with the Abort button).
    SetKeyPreview([](QKeyEvent* event) {
        const platform::KeyDown key = platform::TranslateKey(event->key(), event->modifiers());
        if (key.keyCode != kEnterKey && key.keyCode != kSpaceKey)
            PostKey(key.keyCode, key.shift, event->isAutoRepeat());
        return false;
    });
}

St::~St() {
    if (g_st == this) g_st = nullptr;
}

St& St::Load() {
    if (g_st) return *g_st;
    g_st = new St;
    g_st->Place();
    AbortRun = 0;
    g_st->Pbar->Scale(-1, -20, 101, 125);
    platform::PumpEvents();
    return *g_st;
}

bool St::Loaded() { return g_st != nullptr; }

void St::Unload() { delete g_st; }

// In the bottom right-hand corner of the screen's available area, frame
// included. The window manager tells the frame only some time after the
// window is shown: until then the style's frame sizes stand for it, and the
// window is placed once more when the real frame is known.
void St::Place() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    int border = 0, caption = 0, menu = 0;
    GetFrameSizes(border, caption, menu);
    const QSize estimated =
        size() + QSize(platform::TwipsToPixels(2 * border), platform::TwipsToPixels(caption + 2 * border));
    const QSize outer = frameGeometry().size().expandedTo(estimated);
    move(std::max(area.left(), area.right() + 1 - outer.width()),
         std::max(area.top(), area.bottom() + 1 - outer.height()));
}

void St::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Place();
}

void St::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (m_framed || !isVisible() || frameGeometry().size() == size()) return;
    m_framed = true;
    Place();
}

void St::AddLine(const QString& text) {
    lstStat->addItem(text);
    lstStat->setCurrentRow(lstStat->count() - 1);
    lstStat->scrollToItem(lstStat->currentItem());
}

void St::closeEvent(QCloseEvent* event) {
    // Closing unloads, as the other windows do; the run that showed the
    // window goes on.
    event->accept();
    if (g_st == this) g_st = nullptr;
    deleteLater();
}

void InstallStatusWindow() {
    static StatusWindowView view;
    SetStatusWindow(&view);
}
