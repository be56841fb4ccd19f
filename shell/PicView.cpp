/*
 * Finds picture files in three fixed folders below a root, lists them and draws the chosen one
 * scaled to fit. Load only creates the window; Refresh has to follow to fill the list and show it.
 * A change of row, a resize and Refresh all end in ShowPicture, which reads the file again.
 * Closing the window deletes it, and the destructor clears the shared pointer, so the next Load
 * builds a new one.
 */
#include "shell/PicView.h"

#include <QDir>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>

#include "shell/lib/Cells.h"

namespace {

PicView* g_view = nullptr;

const char* const kFolders[] = {"plot/", "pov/", "out/"};
constexpr int kListWidthPx = 220;
constexpr int kWidthPx = 900;
constexpr int kHeightPx = 600;

QStringList PictureFilters() {
    QStringList filters;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        filters << QStringLiteral("*.") + QString::fromLatin1(format);
    return filters;
}

}  // namespace

std::vector<std::string> PicView::Pictures(const std::string& root) {
    static const QStringList filters = PictureFilters();
    std::vector<std::string> pictures;
    for (const char* folder : kFolders) {
        // The root is joined without a separator, so it must end in "/"; a missing folder simply
        // adds no names.
        const QDir dir(QString::fromStdString(root + folder));
        for (const QString& name : dir.entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase))
            pictures.push_back(folder + name.toStdString());
    }
    return pictures;
}

PicView::PicView() {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("View"));
    LstPic = new QListWidget(this);
    LstPic->setFixedWidth(kListWidthPx);
    ImgPic = new QLabel(this);
    ImgPic->setAlignment(Qt::AlignCenter);
    // Without this the label's minimum would follow its pixmap, and the window could not be made
    // smaller than the picture shown.
    ImgPic->setMinimumSize(1, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(LstPic);
    layout->addWidget(ImgPic, 1);
    resize(kWidthPx, kHeightPx);
    connect(LstPic, &QListWidget::currentRowChanged, this, [this] { ShowPicture(); });
}

PicView::~PicView() {
    if (g_view == this) g_view = nullptr;
}

PicView& PicView::Load() {
    if (!g_view) g_view = new PicView;
    return *g_view;
}

PicView* PicView::IfLoaded() { return g_view; }

void PicView::Unload() { delete g_view; }

void PicView::Refresh() {
    // Copied before clear() deletes the items, so that the same picture can be chosen again if it
    // is still there.
    const QString shown = LstPic->currentItem() ? LstPic->currentItem()->text() : QString();
    LstPic->clear();
    for (const std::string& picture : Pictures(RootDir)) LstPic->addItem(QString::fromStdString(picture));
    const auto same = LstPic->findItems(shown, Qt::MatchExactly);
    LstPic->setCurrentRow(same.isEmpty() ? 0 : LstPic->row(same.first()));
    // In an empty list the row stays -1 and no change is signalled, so the message needs this
    // direct call.
    ShowPicture();
    show();
    raise();
    activateWindow();
}

void PicView::ShowPicture() {
    const QListWidgetItem* item = LstPic->currentItem();
    if (!item) {
        ImgPic->setText(QStringLiteral("No pictures in plot/, pov/ or out/."));
        return;
    }
    const QPixmap picture(QString::fromStdString(RootDir) + item->text());
    if (picture.isNull()) {
        ImgPic->setText(QStringLiteral("Cannot read ") + item->text() + QStringLiteral("."));
        return;
    }
    // An 800 x 400 picture in a 600 x 600 label becomes 600 x 300.
    ImgPic->setPixmap(picture.scaled(ImgPic->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void PicView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ShowPicture();
}
