/*
 * Turns a colour number into a QColor, reading system colours from the palette at each call, so a
 * theme change shows only in colours converted afterwards.
 */
#include "platform/ui/Color.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform {

namespace {

QColor SystemColor(long colour) {
    const QPalette palette = QGuiApplication::palette();
    // Only the low byte counts: 0x10F selects 15, the button colour, and an unlisted index gives
    // black.
    switch (colour & 0xFF) {
        case 5:
            return palette.color(QPalette::Base);
        case 8:
            return palette.color(QPalette::Text);
        case 13:
            return palette.color(QPalette::Highlight);
        case 14:
            return palette.color(QPalette::HighlightedText);
        case 15:
            return palette.color(QPalette::Button);
        case 18:
            return palette.color(QPalette::ButtonText);
        default:
            return Qt::black;
    }
}

}  // namespace

QColor ToQColor(long colour) {
    if (IsSystemColor(colour)) return SystemColor(colour);
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

}  // namespace platform
