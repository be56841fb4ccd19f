#include "platform/ui/TextLine.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace platform {

namespace {

// The line edit's own space between its contents rectangle and its line.
constexpr int kTextMargin = 2;

}  // namespace

// As the line edit lays out its line: inside the contents rectangle and the
// text margins, two pixels in from each side, centred vertically.
QRect TextLine::LineRect() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    const int height = std::max(fontMetrics().boundingRect(displayText()).height(), fontMetrics().height());
    return {contents.x() + kTextMargin, contents.y() + (contents.height() - height + 1) / 2,
            contents.width() - 2 * kTextMargin, height};
}

QString TextLine::Shown() const {
    const QString text = displayText();
    const int room = LineRect().width();
    if (fontMetrics().horizontalAdvance(text) <= room) return text;
    const QString cut = fontMetrics().elidedText(text, Qt::ElideRight, room);
    return cut.isEmpty() ? QString(QChar(0x2026)) : cut;  // too narrow even for the mark: the mark alone
}

void TextLine::paintEvent(QPaintEvent* event) {
    const QString shown = Shown();
    if (hasFocus() || shown == displayText()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    painter.setPen(option.palette.color(QPalette::Text));
    painter.drawText(LineRect(), Qt::AlignLeft | Qt::AlignTop, shown);
}

}  // namespace platform
