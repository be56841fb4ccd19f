// Pictures of the line chart on a real nec2c sweep of the example Yagi: the
// three kinds, and the impedance chart with the cursor and smoothing. They
// go to <build>/test-output/imchart_<name>.png for a person to look at; the
// test itself checks that each picture shows its curves' colours.
#include <gtest/gtest.h>

#include <QDir>

#include "ImTestSupport.h"
#include "platform/ui/Color.h"

namespace {

using namespace imtest;

class ImScreens : public ImTest {
protected:
    // Saves the window as it is and counts the pixels of each colour.
    static void Save(const std::string& name, const std::vector<long>& colours) {
        Im& im = *Im::IfLoaded();
        platform::PumpEvents();
        const QImage shot = im.grab().toImage();
        const QString folder = QStringLiteral(ZEMIO_BUILD_DIR "/test-output");
        QDir().mkpath(folder);
        EXPECT_TRUE(shot.save(folder + "/imchart_" + QString::fromStdString(name) + ".png"));
        for (long colour : colours) {
            int n = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    n += platform::FromQColor(shot.pixelColor(x, y)) == colour;
            EXPECT_GT(n, 50) << name << " colour " << colour;
        }
    }
};

TEST_F(ImScreens, TheThreeKindsAndTheCursorWithSmoothing) {
    if (!Load(Sweep::Yagi)) return;
    Shown();
    EXPECT_EQ(Drive({[] {
                         Save("swr", {kCurve1, kCurve2});
                     },
                     Post(73),
                     [] {
                         Save("impedance", {kCurve1, kCurve2, kCurve3, kCurve4});
                     },
                     Post(71),
                     [] {
                         Save("gain", {kCurve1, kCurve2});
                     },
                     Post(73), Post(79), Post(37), Post(37),
                     [] {
                         Save("impedance_cursor_smooth", {kCurve1, kCurve2, kCurve3, kCurve4, kCursor});
                     }}),
              27);
}

}  // namespace
