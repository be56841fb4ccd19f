// The picture box: user coordinates with the y axis up, the drawing
// primitives at their pixels, the current position, draw modes and the
// persistent picture.
#include "platform/ui/PicBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <numbers>
#include <string>

using namespace platform;

namespace {

constexpr long kWhite = RGB(255, 255, 255);
constexpr long kRed = RGB(255, 0, 0);
constexpr long kBlue = RGB(0, 0, 255);
constexpr long kGreen = RGB(0, 255, 0);

// A white box of 200 x 100 pixels scaled from (0, 50) at the top-left to
// (100, 0) at the bottom-right: 2 pixels per unit, the y axis up.
class YUpBox : public ::testing::Test {
protected:
    void SetUp() override {
        pic.resize(200, 100);
        pic.SetBackColor(kWhite);
        pic.SetAutoRedraw(true);
        pic.Scale(0, 50, 100, 0);
    }
    long At(int x, int y) const { return FromQColor(QColor(pic.image().pixel(x, y))); }
    // Rasterisers may place a curve one pixel off; look around the point.
    bool Near(int x, int y, long colour) const {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (At(x + dx, y + dy) == colour) return true;
        return false;
    }
    int CountIn(const QRect& r, long colour) const {
        int n = 0;
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y) n += At(x, y) == colour;
        return n;
    }
    PicBox pic;
};

}  // namespace

TEST_F(YUpBox, UserCoordinatesPutTheOriginBottomLeft) {
    EXPECT_EQ(pic.ToPixels(0, 0), QPointF(0, 100));
    EXPECT_EQ(pic.ToPixels(100, 50), QPointF(200, 0));
    EXPECT_EQ(pic.ToPixels(25, 10), QPointF(50, 80));
    EXPECT_EQ(pic.FromPixels(QPointF(50, 80)), QPointF(25, 10));
    EXPECT_DOUBLE_EQ(pic.ScaleHeight(), -50);
    EXPECT_EQ(pic.ScaleMode(), PicBox::ScaleUser);
}

TEST_F(YUpBox, LineLiesOnItsPixelsAndEndsAtTheCurrentPosition) {
    pic.Line(10, 10, 90, 10, kRed);
    for (int x : {20, 100, 180}) EXPECT_EQ(At(x, 80), kRed) << x;
    EXPECT_EQ(At(100, 79), kWhite);
    EXPECT_EQ(At(100, 81), kWhite);
    EXPECT_EQ(pic.CurrentX(), 90);
    EXPECT_EQ(pic.CurrentY(), 10);

    pic.SetForeColor(kBlue);  // no colour given: the ForeColor draws
    pic.LineTo(90, 40);
    EXPECT_EQ(At(180, 40), kBlue);
    EXPECT_EQ(pic.CurrentY(), 40);
}

TEST_F(YUpBox, BoxesAreOutlinedOrFilled) {
    pic.Line(10, 10, 30, 40, kBlue, PicBox::BF);  // pixels 20..60 across, 20..80 down
    EXPECT_EQ(At(40, 50), kBlue);
    EXPECT_EQ(At(20, 20), kBlue);
    EXPECT_EQ(At(60, 80), kBlue);
    EXPECT_EQ(At(19, 50), kWhite);
    EXPECT_EQ(At(61, 50), kWhite);

    pic.Line(50, 10, 70, 40, kRed, PicBox::B);  // transparent fill: the inside stays
    EXPECT_EQ(At(120, 50), kWhite);
    EXPECT_EQ(At(100, 50), kRed);
    EXPECT_EQ(At(140, 50), kRed);
    EXPECT_EQ(At(120, 20), kRed);

    pic.SetFillStyle(PicBox::FillSolid);
    pic.SetFillColor(kGreen);
    pic.Line(75, 10, 95, 40, kRed, PicBox::B);
    EXPECT_EQ(At(170, 50), kGreen);
    EXPECT_EQ(At(150, 50), kRed);
}

TEST_F(YUpBox, CircleIsRoundOnTheScreenAndFilledAsFillStyleSays) {
    pic.Circle(50, 25, 10, kRed);  // centre pixel (100, 50), radius 20 pixels
    for (QPoint p : {QPoint(120, 50), QPoint(80, 50), QPoint(100, 30), QPoint(100, 70)})
        EXPECT_TRUE(Near(p.x(), p.y(), kRed)) << p.x() << "," << p.y();
    EXPECT_EQ(At(100, 50), kWhite);
    EXPECT_EQ(pic.CurrentX(), 50);
    EXPECT_EQ(pic.CurrentY(), 25);

    pic.SetFillStyle(PicBox::FillSolid);
    pic.SetFillColor(kGreen);
    pic.Circle(50, 25, 5, kRed);
    EXPECT_EQ(At(100, 50), kGreen);

    // A quarter arc from three o'clock counter-clockwise: the top, not the bottom.
    pic.Cls();
    pic.SetFillStyle(PicBox::FillTransparent);
    pic.Circle(50, 25, 10, kBlue, 0.0, std::numbers::pi / 2);
    EXPECT_TRUE(Near(114, 36, kBlue));
    EXPECT_FALSE(Near(114, 64, kBlue));
}

TEST_F(YUpBox, PointsAreSetAndRead) {
    pic.PSet(30, 20, kRed);
    EXPECT_EQ(At(60, 60), kRed);
    EXPECT_EQ(pic.Point(30, 20), kRed);
    EXPECT_EQ(pic.Point(31, 20), kWhite);
    EXPECT_EQ(pic.Point(200, 20), -1);
}

TEST_F(YUpBox, PrintWritesAtTheCurrentPositionAndMovesIt) {
    pic.SetForeColor(kBlue);
    pic.SetCurrentX(10);
    pic.SetCurrentY(40);
    const double w = pic.TextWidth("Hello"), h = pic.TextHeight("Hello");
    ASSERT_GT(w, 5);
    ASSERT_GT(h, 3);
    pic.Print("Hello", PicBox::SameLine);
    EXPECT_DOUBLE_EQ(pic.CurrentX(), 10 + w);
    EXPECT_DOUBLE_EQ(pic.CurrentY(), 40);
    // The text hangs below its top-left corner at pixel (20, 20).
    const QRect text(20, 20, static_cast<int>(2 * w), static_cast<int>(2 * h));
    EXPECT_GT(CountIn(text, kBlue), 10);
    EXPECT_EQ(CountIn(QRect(0, 0, 200, 20), kBlue), 0);
    EXPECT_EQ(CountIn(QRect(0, 20, 20, 80), kBlue), 0);

    pic.Print(std::string("next"));  // then the next line, at the left edge
    EXPECT_DOUBLE_EQ(pic.CurrentX(), pic.ScaleLeft());
    EXPECT_DOUBLE_EQ(pic.CurrentY(), 40 - h);
}

TEST_F(YUpBox, XorDrawsTwiceToNothingAndInvertFlipsThePixels) {
    pic.SetDrawMode(PicBox::DrawXorPen);
    pic.Line(10, 10, 90, 10, kRed);
    EXPECT_EQ(At(100, 80), RGB(0, 255, 255));
    pic.Line(10, 10, 90, 10, kRed);
    EXPECT_EQ(At(100, 80), kWhite);

    pic.SetDrawMode(PicBox::DrawInvert);
    pic.Line(10, 20, 90, 20);
    EXPECT_EQ(At(100, 60), RGB(0, 0, 0));
}

TEST_F(YUpBox, DottedAndDashedLinesLeaveGaps) {
    for (int style : {PicBox::Dot, PicBox::Dash}) {
        SCOPED_TRACE(style);
        pic.Cls();
        pic.SetDrawStyle(style);
        pic.Line(0, 10, 99, 10, kRed);
        const int drawn = CountIn(QRect(0, 80, 198, 1), kRed);
        EXPECT_GT(drawn, 40);
        EXPECT_LT(drawn, 190);
    }
}

TEST(PicBox, ScaleModesFollowTheWidgetSize) {
    PicBox pic;
    pic.resize(200, 100);
    EXPECT_EQ(pic.ScaleMode(), PicBox::ScaleTwips);
    EXPECT_DOUBLE_EQ(pic.ScaleWidth(), 3000);
    EXPECT_EQ(pic.ToPixels(1500, 750), QPointF(100, 50));
    pic.SetScaleMode(PicBox::ScalePixels);
    EXPECT_DOUBLE_EQ(pic.ScaleHeight(), 100);
    pic.SetScaleWidth(10);  // switching to a user scale keeps the other three
    EXPECT_EQ(pic.ScaleMode(), PicBox::ScaleUser);
    EXPECT_DOUBLE_EQ(pic.ScaleHeight(), 100);
    EXPECT_EQ(pic.ToPixels(5, 50), QPointF(100, 50));
}

TEST(PicBox, AutoRedrawOffDrawsOverThePersistentPictureUntilRefresh) {
    PicBox pic;
    pic.resize(100, 100);
    pic.SetBackColor(kWhite);
    pic.SetScaleMode(PicBox::ScalePixels);
    pic.SetAutoRedraw(true);
    pic.Line(0, 10, 99, 10, kRed);
    pic.SetAutoRedraw(false);
    pic.Line(0, 20, 99, 20, kBlue);
    EXPECT_EQ(FromQColor(QColor(pic.image().pixel(50, 10))), kRed);
    EXPECT_EQ(FromQColor(QColor(pic.image().pixel(50, 20))), kBlue);
    EXPECT_EQ(FromQColor(QColor(pic.persistentImage().pixel(50, 20))), kWhite);
    pic.Refresh();
    EXPECT_EQ(FromQColor(QColor(pic.image().pixel(50, 20))), kWhite);
    EXPECT_EQ(FromQColor(QColor(pic.image().pixel(50, 10))), kRed);

    pic.SetAutoRedraw(true);
    pic.SetCurrentX(7);
    pic.Cls();
    EXPECT_EQ(FromQColor(QColor(pic.image().pixel(50, 10))), kWhite);
    EXPECT_EQ(pic.CurrentX(), 0);
}

TEST(PicBox, ResizingKeepsTheDrawing) {
    PicBox pic;
    pic.resize(50, 50);
    pic.SetBackColor(kWhite);
    pic.SetAutoRedraw(true);
    pic.SetScaleMode(PicBox::ScalePixels);
    pic.PSet(40, 40, kRed);
    pic.resize(20, 20);
    pic.resize(120, 80);
    const QImage shown = pic.image();
    EXPECT_EQ(shown.size(), QSize(120, 80));
    EXPECT_EQ(FromQColor(QColor(shown.pixel(40, 40))), kRed);
    EXPECT_EQ(FromQColor(QColor(shown.pixel(100, 70))), kWhite);
}

TEST(PicBox, MouseEventsArriveInUserUnits) {
    PicBox pic;
    pic.resize(200, 100);
    pic.Scale(0, 50, 100, 0);
    std::vector<MouseInfo> seen;
    pic.onMouse = [&](const MouseInfo& info) { seen.push_back(info); };
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 80), QPointF(50, 80), Qt::RightButton,
                      Qt::RightButton, Qt::ShiftModifier);
    QApplication::sendEvent(&pic, &press);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, MouseDown);
    EXPECT_EQ(seen[0].button, RightButton);
    EXPECT_EQ(seen[0].shift, 1);
    EXPECT_DOUBLE_EQ(seen[0].x, 25);
    EXPECT_DOUBLE_EQ(seen[0].y, 10);
}

namespace {

// One picture drawn with every primitive, clearing once on the way.
void DrawScene(PicBox& pic) {
    pic.SetForeColor(RGB(0, 0, 0));
    pic.Line(0, 0, 100, 50, kRed);
    pic.Cls();
    pic.Line(10, 10, 90, 40, kRed);
    pic.Line(20, 5, 40, 15, kBlue, PicBox::BF);
    pic.SetFillStyle(PicBox::FillSolid);
    pic.SetFillColor(kGreen);
    pic.Circle(70, 25, 10, kBlue);
    pic.SetFillStyle(PicBox::FillTransparent);
    pic.PSet(5, 45, kRed);
    pic.SetCurrentX(50);
    pic.SetCurrentY(45);
    pic.Print("Batch");
    // Small marks and labels, also cut by the border, as the geometry
    // window draws thousands of them: inside a batch they are stamped.
    for (int r = 1; r <= 6; ++r) {
        pic.SetFillStyle(r % 2 ? PicBox::FillSolid : PicBox::FillTransparent);
        pic.Circle(8 * r, 10, r * 0.5, kRed);
        pic.Circle(99, 3 * r, r, kBlue);
        pic.SetForeColor(r % 2 ? kRed : kBlue);
        pic.SetCurrentX(12 * r);
        pic.SetCurrentY(r % 3 ? 30 : 1);
        pic.Print(std::to_string(r * 1013), PicBox::SameLine);
    }
    pic.SetFillStyle(PicBox::FillTransparent);
}

}  // namespace

// A batch shares one painter: it must give the same picture as single calls,
// also across a Cls that refills the layer in the middle of the batch.
TEST_F(YUpBox, BatchDrawsTheSamePictureAsSingleCalls) {
    DrawScene(pic);
    const QImage single = pic.image();
    pic.Cls();
    {
        const PicBox::Batch batch(pic);
        DrawScene(pic);
    }
    EXPECT_EQ(pic.image(), single);
}
