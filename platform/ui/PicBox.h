// A picture box: drawing in the box's own coordinates (pixels, twips or a
// user scale with either y direction) with lines, boxes, circles, points and
// text at a current position. Differs from the original platform: all
// drawing goes into backing images that the widget repaints from and a test
// can read (image()); nothing is antialiased; TextHeight is never negative;
// the draw modes are copy pen, invert and XOR pen only (others draw as copy
// pen); the drawing that AutoRedraw off leaves "on the screen" survives
// repaints until Refresh or Cls.
#pragma once
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Mouse.h"
#include "platform/ui/TextArg.h"

namespace platform {

class PicBox : public QWidget {
    Q_OBJECT
public:
    enum ScaleModes { ScaleUser = 0, ScaleTwips = 1, ScalePixels = 3 };
    enum DrawStyles {
        Solid = 0,
        Dash = 1,
        Dot = 2,
        DashDot = 3,
        DashDotDot = 4,
        NoLine = 5,
        InsideSolid = 6
    };
    // 2..7 are hatches: horizontal, vertical, upward and downward diagonal, cross, diagonal cross.
    enum FillStyles { FillSolid = 0, FillTransparent = 1 };
    enum DrawModes { DrawInvert = 6, DrawXorPen = 7, DrawCopyPen = 13 };
    // Line: a segment, a box outlined in the colour and filled as FillStyle
    // says (B), or a box filled with the colour (BF).
    enum LineShape { Plain, B, BF };
    // After Print: the next line at the left edge, or right after the text.
    enum PrintEnd { NewLine, SameLine };

    explicit PicBox(QWidget* parent = nullptr);

    // User scale: (x1, y1) is the top-left corner, (x2, y2) the bottom-right.
    void Scale(double x1, double y1, double x2, double y2);
    // Back to twips.
    void Scale();
    int ScaleMode() const { return m_scaleMode; }
    void SetScaleMode(int mode);
    double ScaleLeft() const;
    double ScaleTop() const;
    double ScaleWidth() const;
    double ScaleHeight() const;
    // Each of these switches to the user scale, keeping the other three.
    void SetScaleLeft(double value);
    void SetScaleTop(double value);
    void SetScaleWidth(double value);  // 0 is refused
    void SetScaleHeight(double value);
    // Between the box's units and pixels of the widget (unrounded).
    QPointF ToPixels(double x, double y) const;
    QPointF FromPixels(QPointF pixel) const;

    double CurrentX() const { return m_x; }
    double CurrentY() const { return m_y; }
    void SetCurrentX(double x) { m_x = x; }
    void SetCurrentY(double y) { m_y = y; }

    long ForeColor() const { return m_fore; }
    void SetForeColor(long colour) { m_fore = colour; }
    long BackColor() const { return m_back; }
    // Clears the whole picture, the persistent drawing too.
    void SetBackColor(long colour);
    long FillColor() const { return m_fillColor; }
    void SetFillColor(long colour) { m_fillColor = colour; }
    int FillStyle() const { return m_fillStyle; }
    void SetFillStyle(int style) { m_fillStyle = style; }
    int DrawWidth() const { return m_drawWidth; }  // pixels, at least 1
    void SetDrawWidth(int width);
    int DrawStyle() const { return m_drawStyle; }  // styles other than solid apply at DrawWidth 1 only
    void SetDrawStyle(int style) { m_drawStyle = style; }
    int DrawMode() const { return m_drawMode; }
    void SetDrawMode(int mode) { m_drawMode = mode; }

    QString FontName() const { return m_fontName; }
    void SetFontName(const QString& name);
    double FontSize() const { return m_fontSize; }  // points
    void SetFontSize(double points);
    bool FontBold() const { return m_fontBold; }
    void SetFontBold(bool bold);
    // Opaque text is printed on a box of BackColor.
    bool FontTransparent() const { return m_fontTransparent; }
    void SetFontTransparent(bool transparent) { m_fontTransparent = transparent; }

    // On: drawing is persistent. Off: drawing goes over the persistent
    // picture and is wiped by Refresh and Cls.
    bool AutoRedraw() const { return m_autoRedraw; }
    void SetAutoRedraw(bool on);

    // Without a colour the ForeColor draws. The current position becomes
    // (x2, y2).
    void Line(double x1, double y1, double x2, double y2, std::optional<long> colour = {},
              LineShape shape = Plain);
    // From the current position.
    void LineTo(double x2, double y2, std::optional<long> colour = {}, LineShape shape = Plain);
    // The radius counts in units of the x axis; the circle stays round on the
    // screen at aspect 1 (height / width; above 1 the radius is the height).
    // start and end (radians, counter-clockwise from three o'clock) draw an
    // arc; a negative one also draws the radius to it, both negative a pie.
    // Filled as FillStyle and FillColor say. The current position becomes
    // the centre.
    void Circle(double x, double y, double radius, std::optional<long> colour = {},
                std::optional<double> start = {}, std::optional<double> end = {}, double aspect = 1.0);
    // A point DrawWidth pixels wide; the current position becomes (x, y).
    void PSet(double x, double y, std::optional<long> colour = {});
    // The colour shown at (x, y), -1 outside the box.
    long Point(double x, double y) const;
    // Text with its top-left corner at the current position, in ForeColor.
    void Print(const TextArg& text, PrintEnd end = NewLine);
    double TextWidth(const TextArg& text) const;
    double TextHeight(const TextArg& text) const;

    // Clears the drawing (see AutoRedraw) and sets the current position to 0, 0.
    void Cls();
    // Repaints; with AutoRedraw off, what was drawn over the persistent picture goes.
    void Refresh();

    // What the box shows, and its persistent picture, at the widget's size.
    QImage image() const;
    QImage persistentImage() const;

    // Mouse events in the box's units.
    std::function<void(const MouseInfo&)> onMouse;

    // While a Batch lives, the drawing calls share one painter and the box
    // repaints once at its end: a picture of tens of thousands of lines and
    // texts then costs milliseconds instead of one painter set-up per call.
    class Batch {
    public:
        explicit Batch(PicBox& box);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PicBox& m_box;
    };

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    class Painter;

    QImage& Target();
    QPainter& BatchPainter();
    void DropBatchPainter();
    const QImage& Shown() const;
    void EnsureSize();
    void UpdateFont();
    // A line of text laid out once per font: redraws of many labels (the
    // geometry window's wire numbers) then skip the shaping.
    // The pixels a small drawing sets, relative to where it is drawn, and
    // the area they lie in.
    struct Pixels {
        std::vector<QPoint> set;
        QRect area;
    };
    struct ShapedText {
        QStaticText text;
        int width = 0;       // pixels
        Pixels pixels;       // those it sets, from its top left
        bool exact = false;  // every one fully set: it can be stamped
    };
    const ShapedText& Shaped(const QString& line);
    // A circle of the given radii at the origin as the pixels its fill and
    // its outline (pen width 1, solid) set.
    struct CircleStamp {
        Pixels fill, pen;
        bool exact = false;
    };
    const CircleStamp& Stamp(int rx, int ry);
    // Small marks drawn many times (the geometry window's segment marks and
    // wire numbers) are written straight into the layer inside a Batch, with
    // the pixels their first drawing set: the same pixels, without
    // rasterising them again. Only with the copy pen and a layer no one else
    // holds.
    QImage* StampTarget();  // the layer, or nullptr when marks cannot be stamped
    static void PutPixels(QImage& target, const Pixels& pixels, QPoint at, long colour);
    void Report(QMouseEvent* event, MouseKind kind);
    double UnitsPerPixelX() const;
    double UnitsPerPixelY() const;

    QImage m_persist;  // what AutoRedraw keeps
    QImage m_screen;   // the persistent picture with later drawing over it (AutoRedraw off)
    int m_scaleMode = ScaleTwips;
    double m_left = 0, m_top = 0, m_width = 1, m_height = 1;  // the user scale
    double m_x = 0, m_y = 0;
    long m_fore = 0;
    long m_back = ColButtonFace;
    long m_fillColor = 0;
    int m_fillStyle = FillTransparent;
    int m_drawWidth = 1;
    int m_drawStyle = Solid;
    int m_drawMode = DrawCopyPen;
    QString m_fontName = QStringLiteral("MS Sans Serif");
    double m_fontSize = 8.25;
    bool m_fontBold = false;
    bool m_fontTransparent = true;
    bool m_autoRedraw = false;
    QFont m_font;
    std::unordered_map<QString, QHash<QString, ShapedText>> m_shaped;  // by font key, then text
    QHash<QString, ShapedText>* m_shapedNow = nullptr;                 // those of m_font
    int m_lineHeight = 0;                                               // of m_font, pixels
    std::map<std::pair<int, int>, CircleStamp> m_circles;
    std::pair<int, int> m_lastCircle{-1, -1};  // the stamp the last circle used
    const CircleStamp* m_lastStamp = nullptr;
    int m_batchDepth = 0;
    std::unique_ptr<QPainter> m_batchPainter;  // on Target() while a Batch lives
};

}  // namespace platform
