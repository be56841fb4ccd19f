/*
 * Draws lines, circles, points and text into two pixel images, m_persist and m_screen, and paints
 * the one m_autoRedraw selects onto the widget. A drawing call turns the caller's units into
 * pixels with ToPixels and Round, then draws through Painter, which opens a QPainter on Target()
 * or borrows the one a Batch keeps open. Small circles and one-line texts in a batch skip the
 * painter where they can: PutPixels copies their pixels from cached stamps. Drawing calls also
 * move the current point (m_x, m_y), where LineTo and Print start.
 */
#include "platform/ui/PicBox.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "platform/ui/Fonts.h"
#include "platform/ui/Twips.h"

namespace platform {

namespace {

// Pixel coordinates are kept within this range: geometry code may pass
// points far outside the box, which must neither overflow nor slow the
// rasteriser down.
constexpr double kPixelLimit = 1e6;

// Both raster modes undo themselves when the same pixels are drawn twice: inverting twice gives
// back what was there, and so does XOR with the same colour (0x12 xor 0x0F is 0x1D, and 0x1D xor
// 0x0F is 0x12 again).
QPainter::CompositionMode ModeOf(int drawMode) {
    switch (drawMode) {
        case PicBox::DrawInvert:
            return QPainter::RasterOp_NotDestination;
        case PicBox::DrawXorPen:
            return QPainter::RasterOp_SourceXorDestination;
        default:
            return QPainter::CompositionMode_SourceOver;
    }
}

QPoint Round(QPointF p) {
    // The clamp has to come before the conversion: a double outside the range of int has no
    // defined int value. Halves round away from zero, 2.5 to 3 and -2.5 to -3.
    return {static_cast<int>(std::lround(std::clamp(p.x(), -kPixelLimit, kPixelLimit))),
            static_cast<int>(std::lround(std::clamp(p.y(), -kPixelLimit, kPixelLimit)))};
}

// Cuts the segment a-b to the square of kPixelLimit (Liang-Barsky); false
// when nothing of it lies inside.
bool ClipSegment(QPointF& a, QPointF& b) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0, t1 = 1;
    // A point a + t(b - a) is inside an edge while p[i] * t <= q[i]; the four entries are the
    // left, right, top and bottom edges. From (-2e6, 0) to (2e6, 0), the left edge gives t0 = 0.25
    // and the right one t1 = 0.75, so the ends become (-1e6, 0) and (1e6, 0).
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() + kPixelLimit, kPixelLimit - a.x(), a.y() + kPixelLimit, kPixelLimit - a.y()};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge: it is either wholly beyond it or not bounded by
        // it, and there is nothing to divide by.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // Both ends are measured from the old a, which the next line overwrites.
    const QPointF start = a;
    a = start + QPointF(dx, dy) * t0;
    b = start + QPointF(dx, dy) * t1;
    return true;
}

// The dash patterns of the window system's one-pixel pens.
QVector<qreal> DashesOf(int drawStyle) {
    // Lengths alternate between drawn and blank, in pen widths, which are pixels here because
    // UsePen applies them at width 1 only. DashDot thus repeats every 9 + 6 + 3 + 6 = 24 pixels.
    // An empty list stands for an unbroken line.
    switch (drawStyle) {
        case PicBox::Dash:
            return {18, 6};
        case PicBox::Dot:
            return {3, 3};
        case PicBox::DashDot:
            return {9, 6, 3, 6};
        case PicBox::DashDotDot:
            return {9, 3, 3, 3, 3, 3};
        default:
            return {};
    }
}

QBrush FillBrush(int fillStyle, long colour) {
    static const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                            Qt::VerPattern,   Qt::BDiagPattern,    Qt::FDiagPattern,
                                            Qt::CrossPattern, Qt::DiagCrossPattern};
    // Keeps the index inside the table; an unknown style fills nothing.
    if (fillStyle < 0 || fillStyle > 7) return Qt::NoBrush;
    return QBrush(ToQColor(colour), styles[fillStyle]);
}

// The pixels that draw sets on an empty picture of the given size, drawn
// with its origin at origin, relative to that origin; exact is false when
// any of them is only partly set (smoothing), so it cannot be stamped.
template <class Pixels>
Pixels PixelsSet(QSize size, QPoint origin, bool& exact, const std::function<void(QPainter&)>& draw) {
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished before the pixels are read.
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.translate(origin);
        draw(p);
    }
    // The area is the whole picture, not just the pixels set, so PutPixels can test one rectangle
    // instead of each pixel.
    Pixels pixels{{}, QRect(-origin, size)};
    exact = true;
    const int width = picture.width(), height = picture.height();
    for (int y = 0; y < height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const int alpha = qAlpha(row[x]);
            if (alpha == 0) continue;
            if (alpha != 255) exact = false;
            pixels.set.emplace_back(x - origin.x(), y - origin.y());
        }
    }
    return pixels;
}

}  // namespace

// A painter on the layer being drawn, in the box's draw mode, unsmoothed;
// the widget repaints when it is done.
// Inside a Batch it borrows the batch's painter and leaves the repaint to
// the batch's end.
class PicBox::Painter {
public:
    explicit Painter(PicBox& box) : m_box(box) {
        if (box.m_batchDepth > 0) {
            m_p = &box.BatchPainter();
        } else {
            m_own.emplace(&box.Target());
            m_p = &*m_own;
            Unsmoothed(*m_p);
        }
        // Set on each use, because a batch's painter still has the mode of the call before. The
        // same goes for its pen, brush and font: a drawing method must set those it depends on.
        m_p->setCompositionMode(ModeOf(box.m_drawMode));
    }
    ~Painter() {
        if (!m_own) return;
        m_own->end();
        m_box.update();
    }
    QPainter* operator->() { return m_p; }

    static void Unsmoothed(QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
    }

    // The pen of lines and outlines: styles other than solid only at width 1.
    void UsePen(long colour) {
        if (m_box.m_drawStyle == NoLine) {
            m_p->setPen(Qt::NoPen);
            return;
        }
        QPen pen(ToQColor(colour));
        pen.setWidth(m_box.m_drawWidth);
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(m_box.m_drawWidth > 1 ? Qt::RoundCap : Qt::SquareCap);
        const QVector<qreal> dashes = DashesOf(m_box.m_drawStyle);
        // Flat caps keep the dashes at their length; square ones would reach half a pen width into
        // the blanks at both ends.
        if (m_box.m_drawWidth == 1 && !dashes.isEmpty()) {
            pen.setCapStyle(Qt::FlatCap);
            pen.setDashPattern(dashes);
        }
        m_p->setPen(pen);
    }

private:
    PicBox& m_box;
    std::optional<QPainter> m_own;
    QPainter* m_p = nullptr;
};

PicBox::Batch::Batch(PicBox& box) : m_box(box) { ++m_box.m_batchDepth; }

PicBox::Batch::~Batch() {
    // Batches nest by counting: when an inner one ends, the depth goes from 2 to 1 and the painter
    // stays open; only the outermost one ends it and asks for the repaint.
    if (--m_box.m_batchDepth > 0) return;
    m_box.DropBatchPainter();
    m_box.update();
}

QPainter& PicBox::BatchPainter() {
    // Target() comes first since it may enlarge the layers and drop the shared painter. The device
    // test then catches a painter that belongs to the other layer.
    QImage& target = Target();
    if (!m_batchPainter || m_batchPainter->device() != &target) {
        m_batchPainter = std::make_unique<QPainter>(&target);
        Painter::Unsmoothed(*m_batchPainter);
    }
    return *m_batchPainter;
}

// Anything that replaces or refills a layer ends the shared painter first;
// the next drawing call opens a new one on the current layer.
void PicBox::DropBatchPainter() { m_batchPainter.reset(); }

PicBox::PicBox(QWidget* parent) : QWidget(parent) {
    // paintEvent covers the whole widget with a layer at least as large, so Qt need not erase the
    // background first. Mouse tracking lets moves be reported with no button held.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    UpdateFont();
}

// --- coordinates ---

void PicBox::Scale(double x1, double y1, double x2, double y2) {
    if (x1 == x2 || y1 == y2) return;  // an empty scale would map everything to one point
    m_scaleMode = ScaleUser;
    m_left = x1;
    m_top = y1;
    // Width and height may be negative, which turns an axis round. Scale(0, 100, 100, 0) on a box
    // 200 pixels high gives -0.5 units per pixel: y = 100 lies at pixel 0 and y = 0 at pixel 200.
    m_width = x2 - x1;
    m_height = y2 - y1;
}

void PicBox::Scale() { SetScaleMode(ScaleTwips); }

void PicBox::SetScaleMode(int mode) {
    if (mode == ScaleUser) {
        // Takes over the scale in force as the user scale, so coordinates keep their places when
        // the mode changes.
        Scale(ScaleLeft(), ScaleTop(), ScaleLeft() + ScaleWidth(), ScaleTop() + ScaleHeight());
    } else if (mode == ScaleTwips || mode == ScalePixels) {
        m_scaleMode = mode;
    }
}

double PicBox::ScaleLeft() const { return m_scaleMode == ScaleUser ? m_left : 0; }
double PicBox::ScaleTop() const { return m_scaleMode == ScaleUser ? m_top : 0; }

double PicBox::ScaleWidth() const {
    if (m_scaleMode == ScaleUser) return m_width;
    return m_scaleMode == ScaleTwips ? PixelsToTwips(width()) : width();
}

double PicBox::ScaleHeight() const {
    if (m_scaleMode == ScaleUser) return m_height;
    return m_scaleMode == ScaleTwips ? PixelsToTwips(height()) : height();
}

void PicBox::SetScaleLeft(double value) {
    // The mode is switched first: the switch stores the present origin and size, and would
    // overwrite a value set before it. Only the origin then changes, the extent stays.
    SetScaleMode(ScaleUser);
    m_left = value;
}

void PicBox::SetScaleTop(double value) {
    SetScaleMode(ScaleUser);
    m_top = value;
}

void PicBox::SetScaleWidth(double value) {
    // A width of 0 would leave ToPixels dividing by zero units per pixel.
    if (value == 0) return;
    SetScaleMode(ScaleUser);
    m_width = value;
}

void PicBox::SetScaleHeight(double value) {
    if (value == 0) return;
    SetScaleMode(ScaleUser);
    m_height = value;
}

// Negative on a reversed axis. Under a user scale the value changes with the widget's size, as the
// same extent is spread over more or fewer pixels.
double PicBox::UnitsPerPixelX() const { return ScaleWidth() / std::max(1, width()); }
double PicBox::UnitsPerPixelY() const { return ScaleHeight() / std::max(1, height()); }

QPointF PicBox::ToPixels(double x, double y) const {
    return {(x - ScaleLeft()) / UnitsPerPixelX(), (y - ScaleTop()) / UnitsPerPixelY()};
}

QPointF PicBox::FromPixels(QPointF pixel) const {
    return {ScaleLeft() + pixel.x() * UnitsPerPixelX(), ScaleTop() + pixel.y() * UnitsPerPixelY()};
}

// --- pens, colours and fonts ---

void PicBox::SetBackColor(long colour) {
    DropBatchPainter();
    m_back = colour;
    // Both layers are discarded together with their drawing; the next EnsureSize makes them anew,
    // filled with the new colour.
    m_persist = QImage();
    m_screen = QImage();
    update();
}

void PicBox::SetDrawWidth(int width) { m_drawWidth = std::max(1, width); }

void PicBox::SetFontName(const QString& name) {
    m_fontName = name;
    UpdateFont();
}

void PicBox::SetFontSize(double points) {
    m_fontSize = points;
    UpdateFont();
}

void PicBox::SetFontBold(bool bold) {
    m_fontBold = bold;
    UpdateFont();
}

void PicBox::UpdateFont() {
    m_font = DesignFont(m_fontName, m_fontSize, m_fontBold);
    // Without smoothing a glyph's pixels tend to be wholly set or not at all, which a text stamp
    // needs. The cache pointer and the line height below must follow each change of m_font, or
    // Shaped would hand out texts laid out in the former font.
    m_font.setStyleStrategy(QFont::NoAntialias);
    m_shapedNow = &m_shaped[m_font.key()];
    m_lineHeight = QFontMetrics(m_font).height();
}

const PicBox::ShapedText& PicBox::Shaped(const QString& line) {
    // Enough for every label of a big model; beyond, the cache starts afresh.
    constexpr qsizetype kMaxTexts = 65536;
    // Texts are cached per font. The reference returned is good only until the next call, which
    // may add to the cache or clear it.
    if (!m_shapedNow) m_shapedNow = &m_shaped[m_font.key()];
    auto& texts = *m_shapedNow;
    if (const auto found = texts.constFind(line); found != texts.constEnd()) return *found;
    if (texts.size() >= kMaxTexts) texts.clear();
    ShapedText shaped;
    shaped.text = QStaticText(line);
    // Otherwise a text that looks like markup, such as "<b>", would be read as rich text.
    shaped.text.setTextFormat(Qt::PlainText);
    shaped.text.setPerformanceHint(QStaticText::AggressiveCaching);
    shaped.text.prepare(QTransform(), m_font);
    const QFontMetrics metrics(m_font);
    shaped.width = metrics.horizontalAdvance(line);
    // With a font 16 pixels high the pad is 10, so a text 40 pixels wide gets a picture of 60 by
    // 36, its origin at (10, 10).
    const int pad = metrics.height() / 2 + 2;  // room for glyphs reaching out of their cell
    shaped.pixels = PixelsSet<Pixels>(QSize(shaped.width + 2 * pad, metrics.height() + 2 * pad),
                                      QPoint(pad, pad), shaped.exact, [&](QPainter& p) {
                                          p.setFont(m_font);
                                          p.setPen(Qt::black);
                                          p.drawStaticText(QPoint(0, 0), shaped.text);
                                      });
    return *texts.insert(line, std::move(shaped));
}

const PicBox::CircleStamp& PicBox::Stamp(int rx, int ry) {
    const auto key = std::make_pair(rx, ry);
    // Runs of circles of one size skip even the map lookup. The key holds the radii only: a stamp
    // records which pixels are set, and PutPixels brings the colour.
    if (m_lastStamp && key == m_lastCircle) return *m_lastStamp;
    m_lastCircle = key;
    if (const auto found = m_circles.find(key); found != m_circles.end())
        return *(m_lastStamp = &found->second);
    CircleStamp stamp;
    // Leaves room around the ellipse for its outline: radii of 3 give a picture of 14 by 14 with
    // the centre at (7, 7).
    const QSize size(2 * rx + 8, 2 * ry + 8);
    const QPoint origin(rx + 4, ry + 4);
    bool fillExact = false, penExact = false;
    stamp.fill = PixelsSet<Pixels>(size, origin, fillExact, [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QPoint(0, 0), rx, ry);
    });
    // Fill and outline are kept apart since they take different colours. This pen has to match the
    // one UsePen makes for a solid line of width 1, as the stamp stands in for that drawing.
    stamp.pen = PixelsSet<Pixels>(size, origin, penExact, [&](QPainter& p) {
        QPen pen(Qt::black);
        pen.setWidth(1);
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::SquareCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPoint(0, 0), rx, ry);
    });
    stamp.exact = fillExact && penExact;
    return *(m_lastStamp = &m_circles.emplace(key, std::move(stamp)).first->second);
}

QImage* PicBox::StampTarget() {
    // Stamps need an open batch, whose end asks for the repaint PutPixels does not, and the plain
    // copy mode, as writing pixels directly can neither invert nor XOR. On nullptr the callers
    // draw with a Painter.
    if (m_batchDepth == 0 || m_drawMode != DrawCopyPen) return nullptr;
    QImage& target = Target();
    // A shared layer would be copied by the write, away from the painter.
    return target.format() == QImage::Format_RGB32 && target.isDetached() ? &target : nullptr;
}

void PicBox::PutPixels(QImage& target, const Pixels& pixels, QPoint at, long colour) {
    const QRgb rgb = ToQColor(colour).rgb();
    const qsizetype stride = target.bytesPerLine();
    uchar* bits = target.bits();
    const auto put = [&](const QPoint& p) { reinterpret_cast<QRgb*>(bits + p.y() * stride)[p.x()] = rgb; };
    // With the whole area inside the image no pixel needs a test. A 14 by 14 stamp centred at (3,
    // 3) starts at (-4, -4), so its pixels are tested one by one and those outside are dropped.
    if (target.rect().contains(pixels.area.translated(at))) {
        for (const QPoint& p : pixels.set) put(at + p);
        return;
    }
    for (const QPoint& p : pixels.set)
        if (target.rect().contains(at + p)) put(at + p);
}

// --- the two layers ---

// The layers grow with the widget and never shrink, so a box made smaller
// and then larger again still shows what was drawn.
void PicBox::EnsureSize() {
    // At least one pixel each way, since a QImage of size 0 is null. Testing m_persist alone is
    // enough, as both layers have the same size.
    const QSize want(std::max(1, width()), std::max(1, height()));
    if (!m_persist.isNull() && m_persist.width() >= want.width() && m_persist.height() >= want.height())
        return;
    DropBatchPainter();
    // Each side grows by itself: a layer of 300 by 200 in a box of 250 by 260 becomes 300 by 260.
    // The old picture keeps its place at the top left and the new strip gets the back colour.
    const QSize size = m_persist.isNull() ? want : m_persist.size().expandedTo(want);
    for (QImage* layer : {&m_persist, &m_screen}) {
        QImage grown(size, QImage::Format_RGB32);
        grown.fill(ToQColor(m_back));
        if (!layer->isNull()) QPainter(&grown).drawImage(0, 0, *layer);
        *layer = grown;
    }
}

QImage& PicBox::Target() {
    EnsureSize();
    return m_autoRedraw ? m_persist : m_screen;
}

const QImage& PicBox::Shown() const {
    // Layers are made on demand, for const callers such as Point and image() too, hence the cast.
    const_cast<PicBox*>(this)->EnsureSize();
    return m_autoRedraw ? m_persist : m_screen;
}

void PicBox::SetAutoRedraw(bool on) {
    if (on == m_autoRedraw) return;
    DropBatchPainter();
    EnsureSize();
    // Temporary drawing starts from a copy of the lasting picture. Switching back on copies
    // nothing: what was drawn on m_screen meanwhile stops showing.
    if (!on) m_screen = m_persist;
    m_autoRedraw = on;
    update();
}

void PicBox::Cls() {
    DropBatchPainter();
    EnsureSize();
    // While m_autoRedraw is off only the temporary drawing goes, and the lasting picture shows
    // again.
    if (m_autoRedraw)
        m_persist.fill(ToQColor(m_back));
    else
        m_screen = m_persist;
    m_x = m_y = 0;
    update();
}

void PicBox::Refresh() {
    // With m_autoRedraw off this discards whatever was drawn on m_screen; with it on nothing is
    // lost and the widget is just repainted.
    if (!m_autoRedraw) {
        DropBatchPainter();
        EnsureSize();
        m_screen = m_persist;
    }
    update();
}

// Cut to the widget's size, as the layers may be larger.
QImage PicBox::image() const { return Shown().copy(0, 0, std::max(1, width()), std::max(1, height())); }

QImage PicBox::persistentImage() const {
    // Called only to have the layers made and large enough before m_persist is copied.
    Shown();
    return m_persist.copy(0, 0, std::max(1, width()), std::max(1, height()));
}

// --- drawing ---

void PicBox::Line(double x1, double y1, double x2, double y2, std::optional<long> colour, LineShape shape) {
    const long c = colour.value_or(m_fore);
    QPointF a = ToPixels(x1, y1), b = ToPixels(x2, y2);
    // Moved before the clipping may return, so that LineTo goes on from the right point even when
    // this line is not visible.
    m_x = x2;
    m_y = y2;
    Painter p(*this);
    if (shape == Plain) {
        // Clipping keeps the slope, which clamping each coordinate in Round would not: from (0, 0)
        // to (4e6, 2e6) the cut end is (1e6, 5e5), while clamping would give (1e6, 1e6). Boxes
        // need no clipping, their sides being parallel to the axes.
        if (!ClipSegment(a, b)) return;
        p.UsePen(c);
        p->drawLine(Round(a), Round(b));
        return;
    }
    const QPoint pa = Round(a), pb = Round(b);
    // A QRect made from two corners includes both: (2, 2) to (5, 4) is 4 wide and 3 high.
    const QRect box(QPoint(std::min(pa.x(), pb.x()), std::min(pa.y(), pb.y())),
                    QPoint(std::max(pa.x(), pb.x()), std::max(pa.y(), pb.y())));
    if (shape == BF) {
        p->fillRect(box, ToQColor(c));
        return;
    }
    const QBrush fill = FillBrush(m_fillStyle, m_fillColor);
    if (fill.style() != Qt::NoBrush) p->fillRect(box, fill);
    p.UsePen(c);
    // A brush left in the batch's painter by Circle would otherwise fill the box.
    p->setBrush(Qt::NoBrush);
    // An outline reaches one pixel beyond the width and height given, so one less of each makes it
    // end on the corner pixels.
    p->drawRect(box.x(), box.y(), box.width() - 1, box.height() - 1);
}

void PicBox::LineTo(double x2, double y2, std::optional<long> colour, LineShape shape) {
    Line(m_x, m_y, x2, y2, colour, shape);
}

void PicBox::Circle(double x, double y, double radius, std::optional<long> colour,
                    std::optional<double> start, std::optional<double> end, double aspect) {
    const QPoint centre = Round(ToPixels(x, y));
    m_x = x;
    m_y = y;
    // The radius is measured in horizontal units; the absolute value allows for a reversed axis.
    const double r = std::min(std::abs(radius / UnitsPerPixelX()), kPixelLimit);
    // The larger radius is always r: 100 pixels with aspect 0.5 give 100 across and 50 down, with
    // aspect 2 they give 50 across and 100 down.
    const int rx = static_cast<int>(std::lround(aspect < 1 ? r : r / aspect));
    const int ry = static_cast<int>(std::lround(std::abs(aspect < 1 ? r * aspect : r)));
    constexpr int kLargestStamp = 16;  // pixels of radius
    if (!start && !end && rx <= kLargestStamp && ry <= kLargestStamp && m_drawStyle == Solid &&
        m_drawWidth == 1 && (m_fillStyle == FillSolid || m_fillStyle == FillTransparent)) {
        QImage* target = StampTarget();
        const CircleStamp* stamp = target ? &Stamp(rx, ry) : nullptr;
        if (stamp && stamp->exact) {
            // The fill goes first so that the outline stays on top. A stamp that is not exact
            // falls through to the painter below.
            if (m_fillStyle == FillSolid) PutPixels(*target, stamp->fill, centre, m_fillColor);
            PutPixels(*target, stamp->pen, centre, colour.value_or(m_fore));
            return;
        }
    }
    Painter p(*this);
    p.UsePen(colour.value_or(m_fore));
    p->setBrush(FillBrush(m_fillStyle, m_fillColor));
    if (!start && !end) {
        p->drawEllipse(centre, rx, ry);
        return;
    }
    constexpr double kTurn = 2 * std::numbers::pi;
    // Angles are in radians, and a minus sign is only a mark: the size gives the angle, the sign
    // asks for a line from the centre to that end. A start of 0 cannot carry the mark, as -0 is
    // not below 0.
    const double from = start.value_or(0), to = end.value_or(kTurn);
    const double a = std::abs(from), b = std::abs(to);
    // Arcs run counterclockwise from start to end: from 3π/2 to π/2 the difference is -π, and one
    // turn added makes π, passing through angle 0. Equal angles give a full turn.
    double span = std::fmod(b - a, kTurn);
    if (span <= 0) span += kTurn;
    const QRect box(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry);
    // Qt takes sixteenths of a degree: π/2 becomes 90 × 16 = 1440.
    const int a16 = static_cast<int>(std::lround(a * 180 / std::numbers::pi * 16));
    const int span16 = static_cast<int>(std::lround(span * 180 / std::numbers::pi * 16));
    // Only a sector closed by both radii is filled; an arc, even with one radius, is left open and
    // unfilled.
    if (from < 0 && to < 0) {
        p->drawPie(box, a16, span16);
        return;
    }
    p->drawArc(box, a16, span16);
    auto rim = [&](double angle) {
        // The sine is negated because pixel rows count downwards while the angles turn
        // counterclockwise.
        return centre + QPoint(static_cast<int>(std::lround(rx * std::cos(angle))),
                               static_cast<int>(std::lround(-ry * std::sin(angle))));
    };
    if (from < 0) p->drawLine(centre, rim(a));
    if (to < 0) p->drawLine(centre, rim(b));
}

void PicBox::PSet(double x, double y, std::optional<long> colour) {
    const QPoint at = Round(ToPixels(x, y));
    m_x = x;
    m_y = y;
    Painter p(*this);
    // The pen is made here and not by UsePen, so a point shows even when the draw style is NoLine
    // or dashed.
    QPen pen(ToQColor(colour.value_or(m_fore)));
    pen.setWidth(m_drawWidth);
    pen.setCapStyle(m_drawWidth > 1 ? Qt::RoundCap : Qt::SquareCap);
    p->setPen(pen);
    p->drawPoint(at);
}

long PicBox::Point(double x, double y) const {
    const QPoint at = Round(ToPixels(x, y));
    // Tested against the widget and not the layer, which may be larger and hold pixels that are
    // out of view.
    if (at.x() < 0 || at.y() < 0 || at.x() >= width() || at.y() >= height()) return -1;
    return FromQColor(QColor(Shown().pixel(at)));
}

void PicBox::Print(const TextArg& text, PrintEnd end) {
    const QString& all = text.str();
    const bool oneLine = !all.contains(QLatin1Char('\n')) && !all.contains(QLatin1Char('\r'));
    // A stamp holds the glyphs' pixels alone, so a text that also needs its background filled goes
    // through the painter.
    QImage* target = oneLine && m_fontTransparent ? StampTarget() : nullptr;
    const ShapedText* stamp = target ? &Shaped(all) : nullptr;
    const QPointF start = ToPixels(m_x, m_y);
    int lastWidth = 0;
    qsizetype lineCount = 1;
    if (stamp && stamp->exact) {
        // Thousands of wire numbers per redraw take this way: no painter,
        // no font metrics, no splitting.
        lastWidth = stamp->width;
        PutPixels(*target, stamp->pixels, Round(start), m_fore);
    } else {
        // Dropping the carriage returns lets "\r\n" and "\n" both break a line once; a lone "\r"
        // breaks none.
        const QStringList lines =
            oneLine ? QStringList{all} : QString(all).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
        lineCount = lines.size();
        Painter p(*this);
        p->setFont(m_font);
        p->setPen(ToQColor(m_fore));
        for (int i = 0; i < lines.size(); ++i) {
            // The current point is the top left corner of the text, and every line starts at the
            // same x.
            const QPoint at = Round(start + QPointF(0, i * m_lineHeight));
            const ShapedText& line = Shaped(lines[i]);
            lastWidth = line.width;
            if (!m_fontTransparent)
                p->fillRect(QRect(at, QSize(lastWidth, m_lineHeight)), ToQColor(m_back));
            p->drawStaticText(at, line.text);
        }
    }
    // Keeps its sign, so that on a reversed axis the current point still moves down the screen.
    const double lineStep = m_lineHeight * UnitsPerPixelY();
    // Three lines of 16 pixels at 15 units per pixel move y by 720 and x to the left edge. Without
    // the new line y moves by 480, to the top of the last line, and x goes on from that line's
    // end.
    if (end == NewLine) {
        m_x = ScaleLeft();
        m_y += lineCount * lineStep;
    } else {
        m_x += lastWidth * UnitsPerPixelX();
        m_y += (lineCount - 1) * lineStep;
    }
}

double PicBox::TextWidth(const TextArg& text) const {
    const QFontMetrics metrics(m_font);
    int widest = 0;
    for (const QString& line : QString(text.str()).remove(QLatin1Char('\r')).split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // A size and not a step, so it stays positive on a reversed axis, unlike the moves Print
    // makes.
    return widest * std::abs(UnitsPerPixelX());
}

double PicBox::TextHeight(const TextArg& text) const {
    // Counts as Print splits: an empty text is one line high, and a trailing line break adds a
    // line.
    const qsizetype lines = text.str().count(QLatin1Char('\n')) + 1;
    return lines * m_lineHeight * std::abs(UnitsPerPixelY());
}

// --- events ---

void PicBox::paintEvent(QPaintEvent*) {
    const QImage& shown = Shown();
    QPainter(this).drawImage(0, 0, shown);
}

void PicBox::Report(QMouseEvent* event, MouseKind kind) {
    if (!onMouse) return;
    // Handlers get the position in the box's present scale, the units the drawing methods take.
    const QPointF at = FromPixels(event->position());
    onMouse(MouseInfoOf(*event, kind, at.x(), at.y()));
}

void PicBox::mousePressEvent(QMouseEvent* event) { Report(event, MouseDown); }
void PicBox::mouseReleaseEvent(QMouseEvent* event) { Report(event, MouseUp); }
void PicBox::mouseMoveEvent(QMouseEvent* event) { Report(event, MouseMove); }
// Qt sends this in place of the second press, so a handler sees MouseDown, MouseUp,
// MouseDoubleClick, MouseUp.
void PicBox::mouseDoubleClickEvent(QMouseEvent* event) { Report(event, MouseDoubleClick); }

}  // namespace platform
