// The chart primitives painted on a picture box: the axis line, ticks,
// grid and zero line, the legend bands and DrwText at the pixels the
// drawing lists give, and a snapshot of a whole chart for a person to
// look at (build folder, test-output/chart_primitives.png).
#include "shell/ChartPrims.h"

#include <gtest/gtest.h>

#include <QDir>

#include "platform/ui/PicBox.h"
#include "shell/lib/Colours.h"

using platform::FromQColor;
using platform::PicBox;
using platform::RGB;

namespace {

constexpr long kWhite = RGB(255, 255, 255);
constexpr long kBlack = 0;
constexpr long kRed = RGB(255, 0, 0);
constexpr long kBlue = RGB(0, 0, 255);

// A white box laid out as the line chart lays out its boxes: text steps 120
// and 240, the plot area from (0, 0) to (ChartScaleX, ChartScaleY) with the
// y axis up, 480 units free at the left, 240 below, 312 above, and room for
// a legend at the right. 15 units to the pixel.
class ChartBox : public ::testing::Test {
protected:
    void SetUp() override {
        pic.resize(600, 360);
        pic.SetBackColor(kWhite);
        pic.SetAutoRedraw(true);
        pic.SetFontName("Small Fonts");
        pic.SetFontSize(6.75);
        ChartTextX = 120;
        ChartTextY = 240;
        ChartScaleX = 600 * 15 - 480 - 2400;
        ChartScaleY = 360 * 15 - 552;
        pic.Scale(-480, ChartScaleY + 312, ChartScaleX + 2400, -240);
    }
    // The colour at plot coordinates (u, t).
    long At(double u, double t) const {
        const QPoint p = pic.ToPixels(ChartScaleX * u, ChartScaleY * t).toPoint();
        return FromQColor(QColor(pic.image().pixel(p)));
    }
    // How many pixels of a colour a rectangle of plot coordinates holds.
    int Count(double u1, double t1, double u2, double t2, long colour) const {
        const QImage image = pic.image();
        const QRect r = QRect(pic.ToPixels(ChartScaleX * u1, ChartScaleY * t1).toPoint(),
                              pic.ToPixels(ChartScaleX * u2, ChartScaleY * t2).toPoint())
                            .normalized()
                            .intersected(image.rect());
        int n = 0;
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y) n += FromQColor(QColor(image.pixel(x, y))) == colour;
        return n;
    }
    PicBox pic;
};

}  // namespace

TEST_F(ChartBox, XAxisLineTicksAndLabels) {
    PlotXAxis(pic, 1, 100, "MHz", kBlack, false, 0, true);
    EXPECT_EQ(At(0.04, 0), kBlack);                         // the axis line between the ticks 1 and 1.5
    EXPECT_EQ(At(0.5, 0.01), kBlack);                       // the tick at 10 (half-way on two decades)
    EXPECT_EQ(At(0.54, 0.01), kWhite);                      // no tick between 10 and 15
    EXPECT_EQ(At(0.5, 0.05), kWhite);                       // ticks are short without the grid
    EXPECT_GT(Count(0.47, -0.01, 0.53, -0.06, kBlack), 5);  // the label "10" below
    EXPECT_EQ(pic.ForeColor(), 0);
    EXPECT_EQ(pic.DrawStyle(), PicBox::Solid);
    EXPECT_DOUBLE_EQ(pic.CurrentX(), ChartScaleX);  // the last tick's foot
    EXPECT_DOUBLE_EQ(pic.CurrentY(), 0);
}

TEST_F(ChartBox, YAxisGridAndZeroLine) {
    PlotYAxis(pic, -5, 30, "SWR", kRed, -1, true, 0, false);
    EXPECT_EQ(At(0, 0.5), kRed);  // the axis line between the ticks 10 and 15
    // The grid line at 15 runs dotted light grey across the plot area.
    const double t15 = 20.0 / 35;
    const int grey = Count(0.1, t15, 0.9, t15, kGridGrey);
    EXPECT_GT(grey, 50);
    EXPECT_GT(Count(0.1, t15, 0.9, t15, kWhite), 50);
    // The zero level carries the dashed black line.
    const double t0 = 5.0 / 35;
    EXPECT_GT(Count(0.1, t0, 0.9, t0, kBlack), 100);
    EXPECT_GT(Count(-0.2, 0.95, -0.02, 1.05, kRed), 5);  // the label "30" left of the top
}

TEST_F(ChartBox, LegendBandsHaveTheSchemesColours) {
    const int savedMax = ColMax;
    const auto savedRgb = ColRgb;
    ColMax = 15;
    for (int i = 0; i <= 15; ++i) ColRgb[i] = RGB(16 * i, 255 - 16 * i, 128);
    const double x1 = ChartScaleX + 1200, x2 = ChartScaleX + 1500;
    ColLegend(pic, x1, 0, x2, ChartScaleY, 0, 1, 1, 0.5, pic.ScaleLeft() + pic.ScaleWidth());
    for (int n = 0; n < 16; ++n) {
        const QPoint p = pic.ToPixels((x1 + x2) / 2, ChartScaleY * (n + 0.5) / 16).toPoint();
        EXPECT_EQ(FromQColor(QColor(pic.image().pixel(p))), static_cast<long>(ColRgb[n])) << n;
    }
    // Each level's label comes before its band: the last band's corner is the position.
    EXPECT_DOUBLE_EQ(pic.CurrentX(), x2);
    EXPECT_DOUBLE_EQ(pic.CurrentY(), ChartScaleY);
    ColMax = savedMax;
    ColRgb = savedRgb;
}

TEST_F(ChartBox, DrwTextLeavesTheCurrentPositionInWholeUnits) {
    pic.SetForeColor(kBlue);
    pic.SetCurrentX(3000.4);
    pic.SetCurrentY(2000.6);
    DrwText(pic, -2, 1, "Text", kRed);
    EXPECT_DOUBLE_EQ(pic.CurrentX(), 3000);
    EXPECT_DOUBLE_EQ(pic.CurrentY(), 2001);
    EXPECT_EQ(pic.ForeColor(), kBlue);
    // The text hangs from (3000 - 240, 2001 + 240).
    const QPoint corner = pic.ToPixels(2760, 2241).toPoint();
    const QImage image = pic.image();
    int red = 0;
    for (int x = corner.x(); x < corner.x() + 30; ++x)
        for (int y = corner.y(); y < corner.y() + 12; ++y)
            red += FromQColor(QColor(image.pixel(x, y))) == kRed;
    EXPECT_GT(red, 5);

    DrwLine(pic, 0.1, 0.2, 0.3, 0.4);
    EXPECT_DOUBLE_EQ(pic.CurrentX(), 0.3 * ChartScaleX);
    EXPECT_DOUBLE_EQ(pic.CurrentY(), 0.4 * ChartScaleY);
}

TEST_F(ChartBox, SnapshotOfAWholeChart) {
    const int savedMax = ColMax;
    const auto savedRgb = ColRgb;
    ColMax = 127;
    for (int i = 0; i <= 127; ++i) ColRgb[i] = RGB(2 * i, 0, 255 - 2 * i);
    PlotXAxis(pic, 1, 100, "MHz", kBlack, true, 0, true);
    PlotYAxis(pic, -5, 30, "SWR", kRed, -1, true, 0, false);
    PlotYAxis(pic, 1, 1000, "Ohm", kBlue, 0, false, 0, true);
    pic.SetForeColor(kRed);
    pic.SetCurrentX(0);
    pic.SetCurrentY(ChartScaleY * 0.9);
    for (int i = 1; i <= 20; ++i)
        DrwLine(pic, (i - 1) / 20.0, 0.9 - 0.04 * (i - 1), i / 20.0, 0.9 - 0.04 * i);
    DrwCircle(pic, 0.5, 0.5, 90);
    pic.SetForeColor(0);
    ColLegend(pic, ChartScaleX + 1200, 0, ChartScaleX + 1500, ChartScaleY, 0.001, 1, 0.001, 0.3,
              pic.ScaleLeft() + pic.ScaleWidth());
    ColMax = savedMax;
    ColRgb = savedRgb;

    const QString folder = QStringLiteral(ZEMIO_BUILD_DIR "/test-output");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/chart_primitives.png");
    ASSERT_TRUE(pic.image().save(file)) << file.toStdString();
    EXPECT_EQ(At(0.04, 0), kBlack);
}

// Filled circles, dots, widths and opaque texts of a drawing list, and the
// surface's own fill, width and transparency settings left as they were.
TEST_F(ChartBox, ListCirclesDotsWidthsAndOpaqueText) {
    const auto item = [](ChartItem::Kind kind, double x1, double y1, double x2, double y2, long colour) {
        ChartItem it;
        it.kind = kind;
        it.x1 = x1, it.y1 = y1, it.x2 = x2, it.y2 = y2;
        it.colour = colour;
        return it;
    };
    const double w = ChartScaleX, h = ChartScaleY;
    std::vector<ChartItem> items{item(ChartItem::Circle, 0.2 * w, 0.5 * h, 150, 0, kRed),
                                 item(ChartItem::Dot, 0.6 * w, 0.5 * h, 0, 0, kBlue),
                                 item(ChartItem::Line, 0, 0.8 * h, w, 0.8 * h, kBlack),
                                 item(ChartItem::Text, 0.4 * w, 0.3 * h, 0, 0, kBlack)};
    items[0].filled = true;
    items[1].width = 5;
    items[2].width = 3;
    items[3].text = "WWW";
    items[3].opaque = true;
    pic.SetBackColor(RGB(0, 255, 0));
    pic.Line(0, 0, ChartScaleX, ChartScaleY, RGB(255, 255, 255), PicBox::BF);
    PaintChart(pic, items);
    EXPECT_EQ(At(0.2, 0.5), kRed);  // the middle of the filled circle
    EXPECT_EQ(At(0.6, 0.5), kBlue);
    EXPECT_GT(Count(0.5, 0.79, 0.5, 0.81, kBlack), 1);  // three pixels thick
    EXPECT_GT(Count(0.4, 0.3, 0.45, 0.25, RGB(0, 255, 0)), 3);  // the text's opaque box
    EXPECT_EQ(pic.DrawWidth(), 1);
    EXPECT_EQ(pic.FillStyle(), PicBox::FillTransparent);
    EXPECT_TRUE(pic.FontTransparent());
}
