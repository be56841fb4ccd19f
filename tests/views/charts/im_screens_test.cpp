// Pictures of the line chart on a real nec2c sweep of the example Yagi: the
// three kinds, and the impedance chart with the cursor and smoothing; and
// the frequency axis of a narrow band. They
// go to <build>/test-output/imchart_<name>.png for a person to look at; the
// test itself checks that each picture shows its curves' colours.
#include <gtest/gtest.h>

#include <QDir>

#include "ImTestSupport.h"
#include "platform/ui/Color.h"
#include "shell/lib/Fields.h"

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

// Regression: a sweep from 300.00000001 to 300.3 MHz labelled its
// frequency axis "300 300.1 300.1 300.2 300.2 300.3". Neighbouring labels
// differ and each reads as its tick's frequency.
TEST_F(ImScreens, NarrowBandFrequencyLabelsDiffer) {
    if (!Load(Sweep::NarrowBand)) return;
    ASSERT_EQ(NrSteps, 31);
    Shown();
    DrawOnce();
    for (int b : {1, 2}) {
        std::vector<std::string> labels;
        const std::vector<ChartItem>& items = Box(b);
        const double span = FreqTab.FMax - FreqTab.FMin;
        for (std::size_t i = 1; i < items.size(); ++i) {
            const ChartItem &tick = items[i - 1], &label = items[i];
            // The frequency axis' labels hang below the ticks that stand on it.
            if (label.kind != ChartItem::Text || tick.kind != ChartItem::Line || tick.x1 != tick.x2 ||
                label.y1 >= 0)
                continue;
            labels.push_back(label.text);
            EXPECT_NEAR(Val(label.text), FreqTab.FMin + tick.x2 / DrwScaleX * span, 1e-9) << label.text;
        }
        EXPECT_GE(labels.size(), 3u) << "box " << b;
        for (std::size_t i = 1; i < labels.size(); ++i) EXPECT_NE(labels[i], labels[i - 1]) << "box " << b;
    }
    Save("narrow_band", {kCurve1});
}

}  // namespace
