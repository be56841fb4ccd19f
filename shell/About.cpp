/*
 * Builds a fixed-size window from a table of controls, paints its two pictures with QPainter and
 * fills in the version and system lines. The constructor creates everything that does not depend
 * on the machine, and Load then runs Form_Load for the rest. One window at a time is current, held
 * in g_about, which closing or deleting it clears. Clicks and keys are not handled here but only
 * noted in the shared KeyQueue, for a wait elsewhere to pick up.
 */
#include "shell/About.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVersionNumber>
#include <algorithm>

#include "platform/ui/Fonts.h"
#include "platform/ui/Twips.h"
#include "shell/lib/Format.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/WinSys.h"

namespace {

// The current window, or null. A window that was closed but not yet freed is no longer the current
// one.
About* g_about = nullptr;

constexpr int kWidth = 5025;  // twips, the client area
constexpr int kHeight = 4890;
constexpr int kSplashEnd = 1;  // what a click or key writes into slot 0

using platform::Ctl;
// Each box is left, top, width, height in twips. The constructor fetches the controls by these
// names, so a renamed row needs the same change there. LabVer and LstInfo get their text in
// Form_Load.
const platform::ControlRow kControls[] = {
    {"Label1", Ctl::Label, {420, 60, 1575, 435}, "Zemio"},
    {"Image1", Ctl::Image, {2280, 60, 480, 480}},
    {"LabCredit", Ctl::Label, {2940, 180, 1935, 255}, "NEC workbench"},
    {"Image2", Ctl::Image, {120, 600, 4800, 3000}},
    {"LabVer", Ctl::Label, {120, 3720, 1332, 252}},
    {"Label4", Ctl::Label, {3120, 3720, 1755, 255}, "Questions/Remarks"},
    {"Label7", Ctl::Label, {120, 3960, 1215, 255}, "Jan 2008"},
    {"Label5", Ctl::Label, {3300, 3960, 1455, 255}, "See Help-file (F1)"},
    {"LstInfo", Ctl::List, {120, 4200, 4815, 615}},
};

// A half-wave dipole over its figure-eight pattern, in the window's colours.
QPixmap ProgramIcon(int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // With size 32, c is 16: the circles have radius 6.72 around y 8.8 and 23.2, so they end at
    // 15.52 and 16.48, and the red line drawn last covers the gap.
    const double c = size / 2.0;
    p.setPen(QPen(QColor(0, 0, 160), size / 16.0));
    p.drawEllipse(QPointF(c, c * 0.55), c * 0.42, c * 0.42);
    p.drawEllipse(QPointF(c, c * 1.45), c * 0.42, c * 0.42);
    p.setPen(QPen(QColor(200, 0, 0), size / 10.0));
    p.drawLine(QPointF(size * 0.08, c), QPointF(size * 0.92, c));
    return picture;
}

// A beam antenna on its mast under a sky, with the main lobe of its pattern.
QPixmap SplashPicture(int width, int height) {
    QPixmap picture(width, height);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(40, 80, 170));
    sky.setColorAt(1, QColor(190, 215, 245));
    p.fillRect(0, 0, width, height, sky);
    const double ground = height * 0.82;
    p.fillRect(QRectF(0, ground, width, height - ground), QColor(70, 120, 60));

    const QPointF top(width * 0.28, height * 0.38);
    p.setPen(QPen(QColor(60, 60, 60), 3));
    p.drawLine(QPointF(top.x(), ground), top);
    p.setPen(QPen(QColor(30, 30, 30), 2));
    p.drawLine(QPointF(top.x() - width * 0.12, top.y()), QPointF(top.x() + width * 0.16, top.y()));
    // Offsets from the mast as fractions of the width; they must stay within the boom's -0.12 to
    // 0.16 for the elements to sit on it.
    const double elements[] = {-0.11, -0.04, 0.05, 0.15};  // reflector, driven element, directors
    for (std::size_t i = 0; i < std::size(elements); ++i) {
        const double x = top.x() + width * elements[i];
        const double half = height * (0.16 - 0.015 * static_cast<double>(i));
        p.drawLine(QPointF(x, top.y() - half * 0.35), QPointF(x, top.y() + half * 0.35));
    }

    // Two curves mirrored about the boom's height, out to 95% of the width and back to the mast
    // top, so the outline closes. The fill's alpha of 70 lets the sky show through.
    QPainterPath lobe(top);
    lobe.cubicTo(QPointF(width * 0.55, top.y() - height * 0.34),
                 QPointF(width * 0.98, top.y() - height * 0.12), QPointF(width * 0.95, top.y()));
    lobe.cubicTo(QPointF(width * 0.98, top.y() + height * 0.12),
                 QPointF(width * 0.55, top.y() + height * 0.34), top);
    p.setPen(QPen(QColor(255, 210, 0), 2));
    p.setBrush(QColor(255, 210, 0, 70));
    p.drawPath(lobe);
    return picture;
}

// A one-line centred label, widened about its centre when this platform's
// font needs more room than the label's width gives (but kept inside the window's
// margin of 120 twips).
void Centre(QLabel* label, int windowWidth) {
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignCenter);
    // Measured after word wrap is off, so this is the width of the whole text on one line; font
    // and text must be set before.
    const int needed = label->sizeHint().width();
    if (needed <= label->width()) return;
    const int margin = platform::TwipsToPixels(120);
    const int width = std::min(needed, windowWidth - 2 * margin);
    // At 15 twips per pixel the window is 335 wide and the margin 8. A label at 196, 129 wide,
    // that needs 149 would go to 186, but the clamp moves it to 178 so that it ends at 327. The
    // limit on width above keeps the clamp's lower bound from passing its upper one.
    const int left =
        std::clamp(label->x() + (label->width() - width) / 2, margin, windowWidth - margin - width);
    label->setGeometry(left, label->y(), width, label->height());
}

void MakeWhite(QWidget* widget, QPalette::ColorRole role) {
    QPalette palette = widget->palette();
    palette.setColor(role, Qt::white);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

std::string VersionLine() {
    // Parts absent from the application's version count as 0: "1.2" gives 1, 2 and 0.
    const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    return "Version:" + Str(v.majorVersion()) + "." + std::to_string(v.minorVersion()) + "." +
           std::to_string(v.microVersion());
}

std::array<std::string, 3> AboutInfoLines(const SystemLines& s) {
    // "Allocated" is not measured but is total less available: 16384 and 10240 give 6144.
    const auto mb = [](std::int64_t n) { return FmtInt(static_cast<int>(n), "###0"); };
    return {
        s.cpu + " running on " + s.os,
        "Physical memory : " + mb(s.totalPhys) + " Mb, allocated : " + mb(s.totalPhys - s.availPhys) + " Mb",
        "Virtual memory  : " + mb(s.totalVirt) + " Mb, allocated : " + mb(s.totalVirt - s.availVirt) + " Mb"};
}

About::About() {
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("About Zemio"));
    SetFormFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    MakeWhite(this, QPalette::Window);
    Build(kControls);
    Label1 = Control<QLabel>(QStringLiteral("Label1"));
    QFont title = platform::DesignFont(QStringLiteral("MS Sans Serif"), 18, true);
    title.setItalic(true);
    Label1->setFont(title);
    Image1 = Control<QLabel>(QStringLiteral("Image1"));
    // The pictures are drawn at their labels' pixel size, so Build has to come first.
    Image1->setPixmap(ProgramIcon(Image1->width()));
    Image2 = Control<QLabel>(QStringLiteral("Image2"));
    Image2->setPixmap(SplashPicture(Image2->width(), Image2->height()));
    LabCredit = Control<QLabel>(QStringLiteral("LabCredit"));
    LabVer = Control<QLabel>(QStringLiteral("LabVer"));
    Label4 = Control<QLabel>(QStringLiteral("Label4"));
    Label7 = Control<QLabel>(QStringLiteral("Label7"));
    Label5 = Control<QLabel>(QStringLiteral("Label5"));
    // A resize runs CentrePicture, which uses Image1, Image2 and LabVer, so those are fetched
    // before the size is set.
    setFixedSize(platform::TwipsToPixels(kWidth), platform::TwipsToPixels(kHeight));
    // LabVer is left out because it has no text yet; Form_Load centres it.
    for (QLabel* label : {Label1, LabCredit, Label4, Label7, Label5})
        Centre(label, platform::TwipsToPixels(kWidth));
    LstInfo = Control<QListWidget>(QStringLiteral("LstInfo"));
    MakeWhite(LstInfo, QPalette::Base);
    LstInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LstInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LstInfo->setEnabled(false);
    SetKeyPreview([](QKeyEvent*) {
        KeyQueue[0] = kSplashEnd;
        return true;
    });
}

About::~About() {
    // A closed window may be freed after Load has made a new one; the test keeps the old one from
    // clearing the new one's pointer.
    if (g_about == this) g_about = nullptr;
}

About& About::Load() {
    if (!g_about) {
        g_about = new About;
        g_about->Form_Load();
    }
    return *g_about;
}

About* About::IfLoaded() { return g_about; }

// Does nothing after a close, since g_about is then null and the pending deleteLater frees the
// window. Otherwise the destructor clears the pointer.
void About::Unload() { delete g_about; }

void About::Form_Load() {
    LabVer->setText(QString::fromStdString(VersionLine()));
    Centre(LabVer, platform::TwipsToPixels(kWidth));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        Move((platform::PixelsToTwips(area.width()) - Width()) / 2,
             (platform::PixelsToTwips(area.height()) - Height()) / 2, Width(), Height());
    }
    SystemLines system;
    system.cpu = GetCpu();
    system.os = GetOsName();
    // The four arguments have the same type, so the compiler would not notice a swapped order.
    GetMemStat(system.totalPhys, system.availPhys, system.totalVirt, system.availVirt);
    LstInfo->clear();
    for (const std::string& line : AboutInfoLines(system)) LstInfo->addItem(QString::fromStdString(line));
}

void About::CentrePicture() {
    const platform::TwipsRect icon = platform::RectTwips(Image1);
    platform::TwipsRect picture = platform::RectTwips(Image2);
    picture.left = (ScaleWidth() - picture.width) / 2;
    // Halfway between the icon's bottom and the version line's top: with the table's figures (540
    // + 3720 - 3000) / 2 = 630, instead of the 600 in the table.
    picture.top = (icon.top + icon.height + platform::RectTwips(LabVer).top - picture.height) / 2;
    platform::MoveTwips(Image2, picture);
}

void About::resizeEvent(QResizeEvent* event) {
    platform::Form::resizeEvent(event);
    CentrePicture();
}

// Clicks on the pictures and labels reach the window: they do not take
// mouse presses themselves.
void About::mousePressEvent(QMouseEvent* event) {
    platform::Form::mousePressEvent(event);
    KeyQueue[0] = kSplashEnd;
}

void About::closeEvent(QCloseEvent* event) {
    event->accept();
    // Cleared at once because deleteLater frees the window only later, from the event loop; a Load
    // in between must build a new window, not return this one. Deleting directly would destroy the
    // object while its own event handler still runs.
    if (g_about == this) g_about = nullptr;
    deleteLater();
}
