#include "export/FrmCap.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <chrono>
#include <filesystem>

#include "export/CapMath.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "shell/lib/Cells.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Services.h"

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
};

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

}  // namespace

void FrmCap::SetFormSource(std::function<QImage(int)> source) { g_formSource = std::move(source); }

FrmCap::FrmCap() : SingleWindow(112, QStringLiteral("Capture and Save/Print"), {5220, 1000, 5430, 4100}) {
    Build(kControls);
    m_view = Control<QLabel>("Img");
    m_view->setScaledContents(true);
    m_view->setToolTip(QStringLiteral("Use arrow-keys or '1'-'9' to scroll/switch image"));
    m_scroll = Control<QScrollBar>("ScrImg");
    m_scroll->setRange(0, 0);
    for (const auto& tip : kTips) Control(Cmd(tip.index))->setToolTip(QString::fromUtf8(tip.tip));
    for (int index : {1, 2, 4, 5, 6, 7, 8, 9, 10})
        connect(Control<QPushButton>(Cmd(index)), &QPushButton::clicked, this,
                [this, index] { CmdCap(index); });
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) {
        m_current = value;
        ShowCurrent();
    });
    Control(Cmd(6))->setEnabled(false);  // the cut-out selection is not offered yet
    Enable();
}

void FrmCap::Form_Load() {
    SingleWindow::Form_Load();
    m_saveDir = ModelDir;
}

void FrmCap::changeEvent(QEvent* event) {
    SingleWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_captured) FormCapture();
}

void FrmCap::AddImage(const QImage& picture, bool clearFirst, const std::string& caption) {
    if (clearFirst) CmdCap(5);
    m_images.push_back(picture);
    m_captions.push_back(caption);
    m_scroll->setMaximum(ImgCount() - 1);
    m_scroll->setValue(ImgCount() - 1);
    m_current = ImgCount() - 1;
    ShowCurrent();
    m_captured = true;
    Enable();
}

void FrmCap::ShowCurrent() {
    if (m_current >= ImgCount()) {
        m_view->clear();
        return;
    }
    m_view->setPixmap(QPixmap::fromImage(m_images[m_current]));
    if (ImgCount() > 1) {
        std::string caption = "Image " + std::to_string(m_current + 1);
        if (!m_captions[m_current].empty()) caption += " (" + m_captions[m_current] + ")";
        setWindowTitle(QString::fromStdString(caption));
    }
}

void FrmCap::Enable() {
    const bool any = ImgCount() > 0;
    for (int index : {7, 8, 9}) Control(Cmd(index))->setEnabled(any);
    Control("ChkFit")->setEnabled(any);
    Control("FraCap")->setVisible(ImgCount() < 2);
    Control("FraScr")->setVisible(ImgCount() > 1);
}

void FrmCap::FormCapture() {
    m_captured = true;  // the first activation captures once, even when nothing is there
    if (!g_formSource) return;
    const QImage picture = g_formSource(ActWin);
    if (!picture.isNull()) AddImage(picture, false, "");
}

void FrmCap::CmdCap(int index) {
    switch (index) {
        case 1: {
            const QPoint place = pos();
            move(QGuiApplication::primaryScreen()->geometry().bottomRight());
            platform::PumpEvents();
            AddImage(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), false, "");
            move(place);
            platform::PumpEvents();
            break;
        }
        case 2: {
            platform::MsgBox("Please select Window to capture\rwithin 2 sec's after closing this dialog.");
            // A steady clock: the wait ends even across midnight.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (std::chrono::steady_clock::now() < until) platform::PumpEvents();
            if (QWidget* active = QApplication::activeWindow()) AddImage(active->grab().toImage(), false, "");
            activateWindow();
            break;
        }
        case 4:
            FormCapture();
            break;
        case 5:
            m_images.clear();
            m_captions.clear();
            m_current = 0;
            ShowCurrent();
            break;
        case 7:
            Print();
            break;
        case 8:
            Save();
            return;
        case 9:
            if (m_current < ImgCount()) QGuiApplication::clipboard()->setImage(m_images[m_current]);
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
    Enable();
}

void FrmCap::Save() {
    if (m_current >= ImgCount()) return;
    std::string name = ModelName;
    int n = 0;
    if (AskYesNo("", "Save all pictures ?", platform::MbQuestion + platform::MbDefaultButton2)) {
        n = ImgCount();
        name += "01";
    }
    std::string folder = m_saveDir, ext = ".bmp";
    if (!SaveDlg(folder, name, ext)) return;
    m_saveDir = folder;
    if (n == 0) {
        m_images[m_current].save(QString::fromStdString(folder + name + ".bmp"), "BMP");
        return;
    }
    for (int i = 0; i < n; ++i) {
        const std::string file = SaveAllName(name, i) + ".bmp";
        if (i > 0 && std::filesystem::exists(folder + file) &&
            platform::MsgBox("File '" + file + "' already exists, overwrite ?", platform::MbOkCancel) !=
                platform::AnsOk)
            return;
        m_images[i].save(QString::fromStdString(folder + file), "BMP");
    }
}

void FrmCap::Print() {
    if (m_current >= ImgCount()) return;
    const QImage& picture = m_images[m_current];
    QPrinter printer(QPrinter::HighResolution);
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(m_saveDir + ModelName + ".pdf"));
    }
    const bool fit = Control<QCheckBox>("ChkFit")->isChecked();
    const bool landscape = FitPage(picture.width(), picture.height(), 1, 1, false).landscape;
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter painter(&printer);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const PrintFit place = FitPage(picture.width(), picture.height(), page.width(), page.height(), fit);
    painter.drawImage(QRectF(0, 0, place.width, place.height), picture);
    painter.end();
    platform::MsgBox("Ready.");
}
