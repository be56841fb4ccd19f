/*
 * Paints the toolbar pictures with QPainter on a transparent pixmap. ToolIcon sets up the pixmap
 * and painter, and Draw picks a routine by button number. The routines count pixels from the top
 * left corner and paint later shapes over earlier ones, so their order matters. The pen and brush
 * last set stay in force until changed, also after the shared Page and Lines helpers return.
 */
#include "shell/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// The coordinates below are written for this size and do not scale with it.
constexpr int kSize = 16;  // pixels; the buttons are 21 pixels square

const QColor kInk(40, 40, 40);
const QColor kBlue(30, 80, 200);
const QColor kRed(200, 40, 40);
const QColor kGreen(30, 140, 60);
const QColor kPaper(250, 250, 235);
const QColor kFolder(230, 190, 80);

void Page(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawRect(3, 1, 10, 14);
}

// Both ends are included: 4 to 10 draws lines at 4, 6, 8 and 10.
void Lines(QPainter& p, int from, int to) {
    p.setPen(kBlue);
    for (int y = from; y <= to; y += 2) p.drawLine(5, y, 11, y);
}

void Open(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(kFolder);
    p.drawRect(1, 4, 13, 9);
    p.drawRect(1, 3, 5, 2);
    p.setBrush(kFolder.lighter(120));
    p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 13), QPoint(1, 13)}));
}

void Save(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(kBlue);
    p.drawRect(1, 1, 13, 13);
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 5);
    p.setBrush(Qt::lightGray);
    p.drawRect(4, 9, 7, 5);
}

void MainWindow(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(2, 3, 12, 2, kBlue);
    p.setPen(kInk);
    for (int y = 7; y <= 12; y += 2) {
        p.drawLine(3, y, 6, y);
        p.drawLine(8, y, 12, y);
    }
}

void Geometry(QPainter& p) {
    // A dipole with its feed and a reflector behind it, in perspective.
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(2, 13, 10, 2);
    p.setPen(QPen(kBlue, 1.5));
    p.drawLine(6, 14, 14, 3);
    p.fillRect(9, 7, 3, 3, kRed);
}

// The three faces meet at (10, 5) and share other corners in pairs, so a moved corner has to move
// in each face that uses it.
void Viewer3D(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(QColor(120, 170, 240));
    p.drawPolygon(QPolygon({QPoint(2, 5), QPoint(10, 5), QPoint(10, 14), QPoint(2, 14)}));
    p.setBrush(QColor(80, 130, 210));
    p.drawPolygon(QPolygon({QPoint(10, 5), QPoint(14, 1), QPoint(14, 10), QPoint(10, 14)}));
    p.setBrush(QColor(170, 210, 250));
    p.drawPolygon(QPolygon({QPoint(2, 5), QPoint(6, 1), QPoint(14, 1), QPoint(10, 5)}));
}

void Edit(QPainter& p) {
    Page(p);
    Lines(p, 4, 10);
    p.setPen(QPen(kRed, 2));
    p.drawLine(8, 14, 14, 8);
}

void Pattern(QPainter& p) {
    p.setPen(Qt::gray);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(1, 1, 14, 14);
    p.drawEllipse(4, 4, 8, 8);
    QPainterPath lobe;
    lobe.moveTo(8, 8);
    // Both curves start and end at (8, 8), so the large lobe and the small one opposite close by
    // themselves.
    lobe.cubicTo(10, 0, 17, 3, 8, 8);
    lobe.cubicTo(5, 12, 4, 11, 8, 8);
    p.setPen(kRed);
    p.setBrush(QColor(240, 120, 120));
    p.drawPath(lobe);
}

void Chart(QPainter& p) {
    p.setPen(kInk);
    p.drawLine(2, 1, 2, 14);
    p.drawLine(2, 14, 15, 14);
    QPainterPath swr;
    swr.moveTo(3, 3);
    // The control point lies far below the picture because the curve only goes halfway to it: its
    // middle is at y 0.25 * 3 + 0.5 * 22 + 0.25 * 3 = 12.5, just above the axis at 14.
    swr.quadTo(8, 22, 14, 3);
    p.setPen(QPen(kBlue, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(swr);
}

void Smith(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(Qt::white);
    p.drawEllipse(1, 1, 14, 14);
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::gray);
    p.drawEllipse(8, 4, 7, 8);
    p.drawLine(1, 8, 15, 8);
    p.setPen(QPen(kRed, 1.5));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: this arc
    // runs from 30 to 230 degrees.
    p.drawArc(3, 3, 10, 10, 30 * 16, 200 * 16);
}

void Listing(QPainter& p) {
    Page(p);
    p.setPen(kInk);
    // Multiples of 4 get the short line, so the lengths alternate down the page.
    for (int y = 4; y <= 12; y += 2) p.drawLine(5, y, y % 4 ? 11 : 9, y);
}

void Run(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(kGreen);
    p.drawPolygon(QPolygon({QPoint(4, 1), QPoint(14, 8), QPoint(4, 15)}));
}

void Optimizer(QPainter& p) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kRed, 1.5));
    p.drawEllipse(2, 2, 12, 12);
    p.drawEllipse(5, 5, 6, 6);
    p.fillRect(7, 7, 2, 2, kRed);
}

void Matching(QPainter& p) {
    // An L network: a series coil and a shunt capacitor.
    p.setPen(kInk);
    p.drawLine(1, 4, 3, 4);
    p.setBrush(Qt::NoBrush);
    // Three upper half turns at x 3, 6 and 9; their boxes are centred on y 4, so they end level
    // with the leads.
    for (int x = 3; x < 11; x += 3) p.drawArc(x, 2, 3, 4, 0, 180 * 16);
    p.drawLine(11, 4, 15, 4);
    p.drawLine(12, 4, 12, 9);
    p.drawLine(9, 9, 15, 9);
    p.drawLine(9, 11, 15, 11);
    p.drawLine(12, 11, 12, 14);
}

void Manual(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(QColor(60, 110, 60));
    p.drawRect(2, 1, 11, 14);
    p.fillRect(4, 3, 7, 3, kPaper);
}

void Help(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(QColor(255, 230, 120));
    p.drawEllipse(1, 1, 14, 14);
    QFont font = p.font();
    font.setBold(true);
    // A size in pixels keeps the mark fitting the circle whatever the screen's resolution.
    font.setPixelSize(11);
    p.setFont(font);
    p.drawText(QRect(1, 1, 14, 14), Qt::AlignCenter, QStringLiteral("?"));
}

void Draw(QPainter& p, int n) {
    switch (n) {
        case 1:
            return Help(p);
        case 2:
            return MainWindow(p);
        case 3:
            return Geometry(p);
        case 4:
            return Pattern(p);
        case 5:
            return Chart(p);
        case 6:
            return Edit(p);
        case 7:
            return Run(p);
        case 8:
            return Listing(p);
        case 9:
            return Viewer3D(p);
        case 10:
            return Matching(p);
        case 11:
            return Smith(p);
        case 12:
            return Optimizer(p);
        case 13:
            return Open(p);
        case 14:
            return Save(p);
        case 15:
            return Manual(p);
    }
}

}  // namespace

QIcon ToolIcon(int n) {
    QPixmap pixmap(kSize, kSize);
    // A new pixmap's contents are undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    Draw(painter, n);
    // The painter has to let go of the pixmap before the icon takes it.
    painter.end();
    return QIcon(pixmap);
}
