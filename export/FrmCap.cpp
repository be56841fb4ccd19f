#include "export/FrmCap.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <chrono>
#include <filesystem>

#include "export/CapMath.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/core/FileNumbers.h"
#include "platform/core/Keys.h"
#include "platform/ui/WindowGrab.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/WinPos.h"

using platform::Ctl;

namespace {

std::function<QImage(int)> g_formSource;

const platform::ControlRow kControls[] = {
    {"Img", Ctl::Image, {60, 60, 3672, 3552}},
    {"FraCap", Ctl::Frame, {3840, 60, 1452, 1395}, "Capture"},
    {"CmdCap(4)", Ctl::Button, {360, 300, 732, 252}, "Form", "FraCap"},
    {"CmdCap(2)", Ctl::Button, {360, 660, 732, 252}, "&Window", "FraCap"},
    {"CmdCap(1)", Ctl::Button, {360, 1020, 732, 252}, "&Screen", "FraCap"},
    {"FraScr", Ctl::Frame, {3840, 60, 1452, 1392}, "Scroll"},
    {"ScrImg", Ctl::HScroll, {120, 480, 1212, 312}, "", "FraScr"},
    {"Label1(0)", Ctl::Label, {120, 840, 600, 240}, "Prev.", "FraScr"},
    {"Label1(1)", Ctl::Label, {900, 840, 600, 240}, "Next", "FraScr"},
    {"FraPri", Ctl::Frame, {3840, 1440, 1452, 2172}},
    {"CmdCap(5)", Ctl::Button, {120, 300, 552, 252}, "Clear", "FraPri"},
    {"CmdCap(6)", Ctl::Button, {780, 300, 552, 252}, "Sel.", "FraPri"},
    {"CmdCap(9)", Ctl::Button, {120, 660, 552, 252}, "Copy", "FraPri"},
    {"CmdCap(10)", Ctl::Button, {780, 660, 552, 252}, "Past", "FraPri"},
    {"CmdCap(8)", Ctl::Button, {300, 1080, 852, 252}, "&Save (as)", "FraPri"},
    {"ChkFit", Ctl::Check, {300, 1440, 915, 192}, "Fit page", "FraPri"},
    {"CmdCap(7)", Ctl::Button, {300, 1740, 852, 252}, "&Print", "FraPri"},
    {"FraColr", Ctl::Frame, {720, 1320, 1455, 1995}},
};

// The window's default client area, twips.
constexpr int kDesignWidth = 5310;
constexpr int kDesignHeight = 3660;
// A press and release closer than this (pixels) on the selection view cuts
// nothing.
constexpr int kMinSelection = 10;
constexpr int kPrintDpi = 1200;  // a printer's high resolution, also of the PDF without one
// The legend's default colours (LegendPal indices), bottom up.
constexpr std::array<int, 7> kDesignLegend{1, 2, 3, 4, 5, 6, 7};

// The selection hint is shown once per program run.
bool g_selHintShown = false;

const struct {
    int index;
    const char* tip;
} kTips[] = {{4, "Select Zemio window/form then click button"},
             {2, "Click to print/save none Zemio window"},
             {1, "Click to print/save whole screen"},
             {6, "Select partial image"},
             {9, "Copy image to clipboard"},
             {10, "Paste image from clipboard"}};

QString Cmd(int index) { return QStringLiteral("CmdCap(%1)").arg(index); }

// The window's default place: default size, a quarter of the free room
// left and above.
platform::TwipsRect DefaultPlace() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize(1024, 768);
    return {(platform::PixelsToTwips(size.width()) - kDesignWidth) / 4,
            (platform::PixelsToTwips(size.height()) - kDesignHeight) / 4, kDesignWidth, kDesignHeight};
}

void SetSwatch(QLabel* swatch, int index) {
    const Rgb& c = LegendPal[index];
    swatch->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3)").arg(c.r).arg(c.g).arg(c.b));
}

// Writes the picture as a BMP file through the safe file writer: a failed
// write says so and leaves a former file of that name as it was.
bool SavePicture(const QImage& picture, const std::string& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return SaveBytes(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// Prints the picture on the device's page, turned to the picture's
// orientation, fitted to the page or at its own size (a screen pixel is
// 1/96 inch). False when the device did not take the page.
bool PrintPage(QPagedPaintDevice& device, int dpi, const QImage& picture, bool fit) {
    const bool landscape = FitPage(picture.width(), picture.height(), 1, 1, false).landscape;
    device.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QRect page = device.pageLayout().paintRectPixels(dpi);
    const double scale = dpi / 96.0;
    const PrintFit place =
        FitPage(picture.width() * scale, picture.height() * scale, page.width(), page.height(), fit);
    painter.drawImage(QRectF(0, 0, place.width, place.height), picture);
    return painter.end();
}

}  // namespace

// The selection view: a picture at its own size that takes the left mouse
// button and draws the box being dragged.
class CapPic : public QWidget {
public:
    CapPic(FrmCap* owner, QWidget* parent) : QWidget(parent), m_owner(owner) {}
    const QImage& Picture() const { return m_picture; }
    void SetPicture(const QImage& picture) {
        m_picture = picture;
        m_band = QRect();
        resize(picture.size().expandedTo(QSize(1, 1)));
        update();
    }
    void SetBand(const QRect& band) {
        m_band = band;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, m_picture);
        if (m_band.isNull()) return;
        painter.setPen(palette().windowText().color());
        painter.drawRect(m_band);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            m_owner->PicMouseDown(event->position().x(), event->position().y());
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons() == Qt::LeftButton)
            m_owner->PicMouseMove(event->position().x(), event->position().y());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            m_owner->PicMouseUp(event->position().x(), event->position().y());
    }

private:
    FrmCap* m_owner;
    QImage m_picture;
    QRect m_band;
};

void FrmCap::SetFormSource(std::function<QImage(int)> source) { g_formSource = std::move(source); }

FrmCap::FrmCap() : SingleWindow(112, QStringLiteral("Capture and Save/Print"), DefaultPlace()) {
    Build(kControls);
    m_view = Control<QLabel>("Img");
    m_view->setToolTip(QStringLiteral("Use arrow-keys or '1'-'9' to scroll/switch image"));
    m_pic = new CapPic(this, Client());
    platform::MoveTwips(m_pic, {60, 60, 2052, 2052});
    m_pic->hide();
    m_scroll = Control<QScrollBar>("ScrImg");
    m_scroll->setRange(0, 0);
    m_scroll->setPageStep(1);
    for (const auto& tip : kTips) Control(Cmd(tip.index))->setToolTip(QString::fromUtf8(tip.tip));
    for (int index : {1, 2, 4, 5, 6, 7, 8, 9, 10})
        connect(Control<QPushButton>(Cmd(index)), &QPushButton::clicked, this,
                [this, index] { CmdCap(index); });
    connect(m_scroll, &QScrollBar::valueChanged, this, &FrmCap::ScrollTo);
    SetKeyPreview([this](QKeyEvent* event) {
        const platform::KeyDown key = platform::TranslateKey(event->key(), event->modifiers());
        KeyCmd(key.keyCode, key.shift);
        return KeyDown(key.keyCode, key.shift);
    });
    BuildLegend();
    Enable();
}

void FrmCap::BuildLegend() {
    QWidget* frame = Control("FraColr");
    for (int i = 0; i < 7; ++i) {
        const int top = 1680 - 240 * i;  // index 0, the lowest level, at the bottom
        m_swatches[i] = new QLabel(frame);
        m_swatches[i]->setObjectName(QStringLiteral("Shape(%1)").arg(i));
        platform::MoveTwips(m_swatches[i], {240, top, 315, 195});
        SetSwatch(m_swatches[i], kDesignLegend[i]);
        m_legendLabels[i] = new QLabel(QString::fromStdString(LegendLabels("S")[i]), frame);
        m_legendLabels[i]->setObjectName(QStringLiteral("LabS(%1)").arg(i));
        platform::MoveTwips(m_legendLabels[i], {660, top, 675, 255});
    }
    frame->hide();
}

void FrmCap::Form_Load() {
    SetWidth(kDesignWidth);
    SetHeight(kDesignHeight);
    const platform::TwipsRect box = platform::RectTwips(m_view);
    m_marginW = Width() - (box.left + box.width);
    m_marginH = Height() - (box.top + box.height);
    SingleWindow::Form_Load();
    m_listW = Width();
    m_listH = Height();
    m_saveDir = ModelDir;
    m_loaded = true;
    if (GenMode >= 13 && PatOpt <= 0) LoadLegendColours();
    PlaceFrames();
}

// The swatches take the colours that the first line of the ItsHF package's
// colors.con names; a file that does not open leaves the default colours.
void FrmCap::LoadLegendColours() {
    const int n = platform::FreeFile();
    if (!OpenF(n, ItsDir + "database/colors.con", -1)) return;
    std::string line;
    if (platform::LineInput(n, line)) {
        const std::array<int, 7> indices = LegendIndices(line);
        for (int i = 0; i < 7; ++i) SetSwatch(m_swatches[i], indices[i]);
    }
    platform::CloseFile(n);
}

void FrmCap::Form_Unload() {
    // Only a list of captures stores the place; an empty list or a list of
    // maps (sized to the maps) keeps the place stored before.
    if (!m_images.empty() && m_captions[0].empty()) SingleWindow::Form_Unload();
}

void FrmCap::changeEvent(QEvent* event) {
    SingleWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    // The first capture draws another window and serves events meanwhile,
    // where this window may be closed and freed: it runs once the toolkit
    // has ended the activation, never inside it.
    QTimer::singleShot(0, this, [this] {
        const QPointer<FrmCap> self(this);
        if (!m_captured) CmdCap(4);
        if (self) ShowLegend();
    });
}

// The legend of an ItsHF area map with fixed contours, for the signal or
// the signal/noise parameter; once shown it stays while the window lives.
void FrmCap::ShowLegend() {
    if (Val(GetFld(ItsSet, -14, ",")) == 0 || m_captions.empty() || m_captions[0].empty() || GenMode <= 12 ||
        PatOpt != 0)
        return;
    const std::array<std::string, 7> labels = LegendLabels(GetFld(ItsSet, -1, ","));
    if (labels[0].empty()) return;
    for (int i = 0; i < 7; ++i) m_legendLabels[i]->setText(QString::fromStdString(labels[i]));
    Control("FraColr")->show();
}

bool FrmCap::LegendShown() const { return !Control("FraColr")->isHidden(); }

void FrmCap::resizeEvent(QResizeEvent* event) {
    SingleWindow::resizeEvent(event);
    if (!m_loaded) return;
    if (!m_selecting) {
        platform::TwipsRect box = platform::RectTwips(m_view);
        box.width = std::max(100, Width() - box.left - m_marginW);
        box.height = std::max(100, Height() - box.top - m_marginH);
        platform::MoveTwips(m_view, box);
        m_listW = Width();
        m_listH = Height();
    }
    PlaceFrames();
}

// The frames stand right of the picture, one below the other.
void FrmCap::PlaceFrames() {
    const platform::TwipsRect box = platform::RectTwips(m_selecting ? static_cast<QWidget*>(m_pic) : m_view);
    platform::TwipsRect place = platform::RectTwips(Control("FraCap"));
    place.left = box.left + box.width + 90;
    place.top = box.top - 60;
    platform::MoveTwips(Control("FraCap"), place);
    platform::TwipsRect scroll = platform::RectTwips(Control("FraScr"));
    platform::MoveTwips(Control("FraScr"), {place.left, place.top, scroll.width, scroll.height});
    int top = place.top + place.height;
    for (const char* name : {"FraPri", "FraColr"}) {
        platform::TwipsRect frame = platform::RectTwips(Control(name));
        platform::MoveTwips(Control(name), {place.left, top, frame.width, frame.height});
        top += frame.height;
    }
}

void FrmCap::AddImage(const QImage& picture, bool clearFirst, const std::string& caption) {
    if (clearFirst) Clear();
    QSize size = m_view->size();
    if (m_images.empty()) {
        SetPic(picture);
        if (!caption.empty()) size = m_pic->size();  // maps keep their own size
    }
    m_images.push_back(picture);
    m_captions.push_back(caption);
    m_scroll->setMaximum(ImgCount() - 1);
    m_scroll->setValue(ImgCount() - 1);
    m_current = ImgCount() - 1;
    m_view->resize(size);
    ShowCurrent();
    m_captured = true;
    Enable();
}

void FrmCap::FullSize() {
    if (WindowState() != Normal) return;
    const platform::TwipsRect pic = platform::RectTwips(m_pic);
    const int width = pic.left + pic.width + m_marginW;
    const int height = pic.top + pic.height + m_marginH;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    Move((platform::PixelsToTwips(screen.width()) - width) / 2,
         (platform::PixelsToTwips(screen.height()) - height) / 2, width, height);
    Enable();
}

void FrmCap::SetPic(const QImage& picture) {
    m_pic->SetPicture(picture);
    if (m_pic->isHidden() || WindowState() != Normal) return;
    // The window follows the selection view, but stays tall enough for the
    // buttons.
    const platform::TwipsRect pic = platform::RectTwips(m_pic);
    const platform::TwipsRect buttons = platform::RectTwips(Control("FraPri"));
    SizeTo(pic.left + pic.width + m_marginW,
           std::max(pic.top + pic.height + m_marginH,
                    buttons.top + buttons.height + WinMetrics.MenuHeight + 160));
    PlaceFrames();
}

// One request for both sides: on X11 a second request made before the
// window system confirmed the first would be undone by that confirmation.
void FrmCap::SizeTo(int width, int height) {
    resize(platform::TwipsToPixels(width), platform::TwipsToPixels(height));
}

const QImage& FrmCap::PicImage() const { return m_pic->Picture(); }

// What Print, Save and Copy take: the selection view's picture while it is
// shown, else the current picture; null when the list is empty.
const QImage* FrmCap::Shown() const {
    if (m_selecting) return &m_pic->Picture();
    return m_current < ImgCount() ? &m_images[m_current] : nullptr;
}

void FrmCap::ScrollTo(int value) {
    if (m_selecting) EndSelection();
    m_current = value;
    ShowCurrent();
    if (value >= ImgCount()) return;
    std::string caption = "Image " + std::to_string(value + 1);
    if (!m_captions[value].empty()) caption += " (" + m_captions[value] + ")";
    setWindowTitle(QString::fromStdString(caption));
}

void FrmCap::ShowCurrent() {
    if (m_current >= ImgCount())
        m_view->clear();
    else
        m_view->setPixmap(QPixmap::fromImage(m_images[m_current]));
}

void FrmCap::Enable() {
    const bool any = ImgCount() > 0;
    for (int index : {7, 8, 9}) Control(Cmd(index))->setEnabled(any);
    Control("ChkFit")->setEnabled(any);
    Control("FraCap")->setVisible(ImgCount() < 2);
    Control("FraScr")->setVisible(ImgCount() > 1);
}

bool FrmCap::KeyDown(int keyCode, int shift) {
    bool consumed = false;
    if (keyCode >= '1' && keyCode <= '9') {
        m_scroll->setValue(std::max(0, std::min(ImgCount() - 1, keyCode - '1')));
    } else if (keyCode == platform::VkDelete) {
        CmdCap(5);
    } else if (keyCode == platform::VkPrior || keyCode == platform::VkNext) {
        CmdCap(6);
    } else if (shift * 200 + keyCode == 467) {  // Ctrl+C
        CmdCap(9);
    } else if (shift * 200 + keyCode == 486) {  // Ctrl+V
        CmdCap(10);
    } else if (keyCode == platform::VkLeft) {
        m_scroll->setValue(std::max(0, m_scroll->value() - 1));
        consumed = true;
    } else if (keyCode == platform::VkRight) {
        m_scroll->setValue(std::min(ImgCount() - 1, m_scroll->value() + 1));
        consumed = true;
    } else {
        return false;  // left in slot 0 for the display loop behind the window
    }
    KeyQueue[0] = 0;
    return consumed;
}

// Captures, Clear and Past first return to the list view at its list size;
// the selection view loses its picture.
void FrmCap::ResetView() {
    EndSelection();
    m_pic->SetPicture(QImage());
}

void FrmCap::Clear() {
    m_images.clear();
    m_captions.clear();
    m_pic->SetPicture(QImage());
    m_current = 0;
    // The scroll bar keeps its range; the first picture added again shows
    // without a change of value, so the caption stays.
    const QSignalBlocker quiet(m_scroll);
    m_scroll->setValue(0);
    ShowCurrent();
}

void FrmCap::Selection() {
    if (m_selecting) {
        EndSelection();
        return;
    }
    m_selecting = true;
    auto* button = Control<QPushButton>(Cmd(6));
    button->setText(QStringLiteral("Res."));
    button->setToolTip(QStringLiteral("Reset to original image."));
    if (!g_selHintShown) {
        platform::MsgBox("Use left mouse-button to select partial image to print/save");
        g_selHintShown = true;
    }
    m_pic->show();
    platform::PumpEvents();
    m_view->hide();
    platform::PumpEvents();
    SetPic(m_current < ImgCount() ? m_images[m_current] : QImage());
    platform::PumpEvents();
}

void FrmCap::EndSelection() {
    m_selecting = false;
    Control<QPushButton>(Cmd(6))->setText(QStringLiteral("Sel."));
    m_pic->hide();
    m_view->show();
    if (WindowState() == Normal) {
        SizeTo(m_listW, m_listH);
    }
    PlaceFrames();
}

void FrmCap::PicMouseDown(int x, int y) {
    m_selX0 = x;
    m_selY0 = y;
}

void FrmCap::PicMouseMove(int x, int y) {
    const PixelRect band = NormalisedSelection(m_selX0, m_selY0, x, y);
    m_pic->SetBand(QRect(band.left, band.top, band.width, band.height));
}

void FrmCap::PicMouseUp(int x, int y) {
    m_pic->SetBand(QRect());
    if (std::abs(m_selX0 - x) < kMinSelection && std::abs(m_selY0 - y) < kMinSelection) return;
    // The part inside the box outline, whichever way it was dragged.
    const PixelRect band = NormalisedSelection(m_selX0, m_selY0, x, y);
    SetPic(m_pic->Picture().copy(band.left + 1, band.top + 1, band.width - 1, band.height - 1));
}

void FrmCap::FormCapture() {
    m_captured = true;  // the first activation captures once, even when nothing is there
    if (!g_formSource) return;
    const QPointer<FrmCap> self(this);
    const QImage picture = g_formSource(ActWin);
    if (!self) return;
    if (!picture.isNull()) AddImage(picture, false, "");
    activateWindow();
}

void FrmCap::CmdCap(int index) {
    if (index == 1 || index == 2 || index == 4 || index == 5 || index == 10) ResetView();
    // The captures wait or draw another window while events are served: this
    // window may be closed meanwhile (its close box) and is then touched no
    // more.
    const QPointer<FrmCap> self(this);
    switch (index) {
        case 1: {
            // Out of sight while the screen is copied.
            const QPoint place = pos();
            move(QGuiApplication::primaryScreen()->geometry().bottomRight());
            platform::SleepPumping(100);
            if (!self) return;
            AddImage(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), false, "");
            move(place);
            platform::PumpEvents();
            break;
        }
        case 2: {
            platform::MsgBox("Please select Window to capture\rwithin 2 sec's after closing this dialog.");
            // A steady clock: the wait ends even across midnight.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (std::chrono::steady_clock::now() < until) platform::SleepPumping(20);
            if (!self) return;
            const QImage picture = platform::GrabActiveWindow();
            if (!picture.isNull()) AddImage(picture, false, "");
            activateWindow();
            break;
        }
        case 4:
            FormCapture();
            break;
        case 5:
            Clear();
            break;
        case 6:
            Selection();
            break;
        case 7:
            Print();
            break;
        case 8:
            Save();
            return;
        case 9:
            if (const QImage* picture = Shown()) QGuiApplication::clipboard()->setImage(*picture);
            break;
        case 10: {
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            if (data && data->hasImage())
                AddImage(qvariant_cast<QImage>(data->imageData()), false, "");
            else
                platform::MsgBox("Clipboard contains no BitMap data.");
            break;
        }
        default:
            break;
    }
    if (self) Enable();
}

void FrmCap::Save() {
    const QImage* shown = Shown();
    if (!shown) return;
    std::string name = ModelName;
    int n = 0;
    if (!(ImgCount() < 2 && m_selecting) &&
        AskYesNo("", "Save all pictures ?", platform::MbQuestion + platform::MbDefaultButton2)) {
        n = ImgCount();
        name += "01";
    }
    std::string folder = m_saveDir, ext = ".bmp";
    if (!SaveDlg(folder, name, ext)) return;
    m_saveDir = folder;
    // The dialog asked about the file it named; a file written under
    // another name (".bmp" for another extension, a number added) is asked
    // about here.
    const std::string named = folder + name + ext;
    if (n == 0) {
        const std::string file = name + ".bmp";
        if (folder + file != named && !MayOverwrite(folder + file, file)) return;
        SavePicture(*shown, folder + file);
        Enable();
        return;
    }
    for (int i = 0; i < n; ++i) {
        const std::string file = SaveAllName(name, i) + ".bmp";
        if (folder + file != named && !MayOverwrite(folder + file, file)) return;
        if (!SavePicture(m_images[i], folder + file)) return;
    }
}

// With a printer the page is printed there. Without one it goes to
// <model>.pdf in the save folder, a file the user did not name: an existing
// one is replaced only on an OK, and the box says where the page went.
void FrmCap::Print() {
    const QImage* shown = Shown();
    if (!shown) return;
    const bool fit = Control<QCheckBox>("ChkFit")->isChecked();
    if (!QPrinterInfo::availablePrinters().isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        if (!PrintPage(printer, printer.resolution(), *shown, fit)) {
            ErrorBox("Print failed: the printer '" + printer.printerName().toStdString() +
                     "' did not take the page.");
            return;
        }
        platform::MsgBox("Ready.");
        return;
    }
    const std::string path = m_saveDir + ModelName + ".pdf";
    if (!MayOverwrite(path, path)) return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(kPrintDpi);
    if (!PrintPage(pdf, kPrintDpi, *shown, fit) ||
        !SaveBytes(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        return;
    platform::MsgBox("Ready.\nNo printer found: the page was written to '" + path + "'.");
}
