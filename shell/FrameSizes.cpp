/*
 * Asks the application's style for its frame and title bar metrics and measures a temporary menu
 * bar with one entry, so the application object must exist first.
 */
#include "shell/FrameSizes.h"

#include <QApplication>
#include <QMenuBar>
#include <QStyle>

#include "platform/ui/Twips.h"

void GetFrameSizes(int& frameWidth, int& captionHeight, int& menuHeight) {
    const QStyle* style = QApplication::style();
    frameWidth = platform::PixelsToTwips(style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth));
    captionHeight = platform::PixelsToTwips(style->pixelMetric(QStyle::PM_TitleBarHeight));
    QMenuBar bar;
    bar.addMenu(QStringLiteral("&File"));
    menuHeight = platform::PixelsToTwips(bar.sizeHint().height());
}
