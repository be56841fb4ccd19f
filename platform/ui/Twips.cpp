/*
 * Converts widget places between twips and whole pixels; a left of 100 twips is set as pixel 7 and
 * reads back as 105.
 */
#include "platform/ui/Twips.h"

#include <QWidget>
#include <algorithm>

namespace platform {

void MoveTwips(QWidget* widget, const TwipsRect& rect) {
    widget->setGeometry(TwipsToPixels(rect.left), TwipsToPixels(rect.top),
                        std::max(0, TwipsToPixels(rect.width)), std::max(0, TwipsToPixels(rect.height)));
}

TwipsRect RectTwips(const QWidget* widget) {
    const QRect r = widget->geometry();
    return {PixelsToTwips(r.x()), PixelsToTwips(r.y()), PixelsToTwips(r.width()), PixelsToTwips(r.height())};
}

}  // namespace platform
