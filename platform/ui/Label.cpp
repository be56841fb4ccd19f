#include "platform/ui/Label.h"

#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <algorithm>

namespace platform {

bool Label::OneLine() const {
    if (wordWrap() || text().isEmpty() || !pixmap().isNull()) return false;
    return textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text()));
}

// As the label lays out its text: inside the contents rectangle and the
// margin, indented on the side it is aligned to (a framed label's default
// indent is half an "x").
QRect Label::TextRect() const {
    QRect rect = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int shift = indent();
    if (shift < 0 && frameWidth() > 0) shift = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    shift = std::max(0, shift);
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    if (align & Qt::AlignLeft) rect.setLeft(rect.left() + shift);
    if (align & Qt::AlignRight) rect.setRight(rect.right() - shift);
    return rect;
}

QString Label::Shown() const {
    const int room = TextRect().width();
    const auto fits = [&](const QString& text) { return fontMetrics().horizontalAdvance(text) <= room; };
    if (!OneLine() || fits(text())) return text();
    // Blanks at the ends show nothing: without them the text may fit whole
    // (the listing's run time "    0.000").
    const QString trimmed = text().trimmed();
    if (fits(trimmed)) return trimmed;
    const QString cut = fontMetrics().elidedText(trimmed, Qt::ElideRight, room);
    return cut.isEmpty() ? QString(QChar(0x2026)) : cut;  // too narrow even for the mark: the mark alone
}

void Label::paintEvent(QPaintEvent* event) {
    const QString shown = Shown();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    // A cut text fills the width: it starts at the left whatever the
    // alignment, so that its first characters show.
    const bool cut = shown != text().trimmed();
    const Qt::Alignment horizontal = cut ? Qt::AlignLeft : alignment() & Qt::AlignHorizontal_Mask;
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
    style()->drawItemText(&painter, TextRect(), static_cast<int>(horizontal | vertical), palette(),
                          isEnabled(), shown, foregroundRole());
}

}  // namespace platform
