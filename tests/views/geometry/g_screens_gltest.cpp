// Pictures of the geometry window on a real display (the X server of the
// test run): the example Yagi and the vertical over a radial ground screen,
// each in the first view and turned with the arrow keys, with the wire
// numbers shown. They go to <build>/test-output/geowin_<model>_<view>.png
// for a person to look at; the test itself checks that the window shows the
// structure, the ground and its captions.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>

#include "GeoWindowSupport.h"
#include "support/Poll.h"
#include "support/Tools.h"

namespace {

class GeoScreens : public geowin::GeoWindowTest {
protected:
    void SetUp() override {
        REQUIRE_TOOL("an X display (xvfb-run)", QGuiApplication::platformName() == QLatin1String("xcb"));
        GeoWindowTest::SetUp();
    }

    void LoadExample(const std::string& name) {
        Load(decktest::ReadFile(std::string(ZEMIO_SOURCE_DIR "/examples/") + name + ".nec"));
        // The window's caption names the model as the main window does.
        DeckView.TxtFile = " " + name + ".nec";
        G& g = Shown();
        g.resize(640, 660);
        // The X server (and a window manager) apply the size in their own time.
        ASSERT_TRUE(testsupport::PollUntil([&] { return g.size() == QSize(640, 660); }));
        KeyQueue = {0, 0};
    }

    // Saves the window as it is on the screen and returns the picture.
    static QImage Save(const std::string& file) {
        G& g = *G::IfLoaded();
        platform::PumpEvents();
        const QImage shot = g.grab().toImage();
        const QString folder = QStringLiteral(ZEMIO_BUILD_DIR "/test-output");
        QDir().mkpath(folder);
        EXPECT_TRUE(shot.save(folder + "/geowin_" + QString::fromStdString(file) + ".png"));
        return shot;
    }

    static int Pixels(const QImage& image, long colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += platform::FromQColor(image.pixelColor(x, y)) == colour;
        return n;
    }

    // The first view, then a turn of 50 degrees down and 30 to the left.
    void Shoot(const std::string& name) {
        LoadExample(name);
        G& g = *G::IfLoaded();
        Drive({Post('N'), [&] {
                   const QImage first = Save(name + "_default");
                   EXPECT_GT(Pixels(first, geowin::kWire), 100);
                   EXPECT_GT(Pixels(first, geowin::kGround), 100);
                   EXPECT_EQ(g.txtThe->text(), QStringLiteral("Theta : 80"));
                   EXPECT_TRUE(g.txtAxis->isVisible());
               }});
        std::vector<std::function<void()>> turn;
        for (int i = 0; i < 10; ++i) turn.push_back(Post(40));
        for (int i = 0; i < 6; ++i) turn.push_back(Post(37));
        turn.push_back([&] {
            const QImage turned = Save(name + "_turned");
            EXPECT_GT(Pixels(turned, geowin::kWire), 100);
            EXPECT_EQ(g.txtThe->text(), QStringLiteral("Theta : 30"));
            EXPECT_EQ(g.txtPhi->text(), QStringLiteral("Phi : 250"));
        });
        Drive(turn);
    }
};

TEST_F(GeoScreens, Yagi) {
    Shoot("yagi");
    EXPECT_EQ(WirCnt, 3);
}

TEST_F(GeoScreens, VerticalOverRadials) {
    Shoot("vertical-radials");
    EXPECT_EQ(NRadl, 16);
}

}  // namespace
