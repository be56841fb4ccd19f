/*
 * Turns a font name from a window's design into one of two DejaVu families, chosen by
 * IsFixedPitch, and narrows label fonts to fit.
 */
#include "platform/ui/Fonts.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>
#include <cmath>

namespace platform {

bool IsFixedPitch(const QString& designName) {
    const QString name = designName.trimmed().toLower();
    // Matches any part of the name, so "courier" covers "Courier New".
    for (const char* fixed : {"courier", "fixedsys", "terminal", "lucida console", "consolas", "mono"})
        if (name.contains(QLatin1String(fixed))) return true;
    return false;
}

QFont DesignFont(const QString& designName, double points, bool bold) {
    QFont font(IsFixedPitch(designName) ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans"));
    font.setStyleHint(IsFixedPitch(designName) ? QFont::TypeWriter : QFont::SansSerif);
    // 8.25 points give 11 pixels; the floor of 1 keeps the size valid.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 4.0 / 3.0))));
    font.setBold(bold);
    return font;
}

void FitCaption(QLabel* label) {
    QFont font = label->font();
    for (const int stretch : {QFont::Unstretched, QFont::SemiCondensed, QFont::Condensed}) {
        font.setStretch(stretch);
        // Where even condensed is too wide, the loop ends with condensed set.
        if (QFontMetrics(font).horizontalAdvance(label->text()) <= label->width()) break;
    }
    label->setFont(font);
}

}  // namespace platform
