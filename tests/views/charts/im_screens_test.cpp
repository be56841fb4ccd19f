// Pictures of the line chart on a real nec2c sweep of the example Yagi: the
// three kinds, and the impedance chart with the cursor and smoothing; and
// the frequency axis of a narrow band. They
// go to <build>/test-output/imchart_<name>.png for a person to look at; the
// test itself checks that each picture shows its curves' colours.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>

#include "ImTestSupport.h"
#include "platform/ui/Color.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/PicBox.h"
#include "shell/lib/Fields.h"
#include "support/TextOverlaps.h"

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
    // The texts the window shows, in its pixels: the chart texts of both boxes
    // from their capitals' top down, and the labels over them (the file name,
    // the cursor readouts), each with a blank after it, so that neighbours do
    // not read as one; and the faults of texts that run past their box.
    static std::vector<testsupport::ShownText> ShownTexts(std::vector<std::string>& cut) {
        Im& im = *Im::IfLoaded();
        std::vector<testsupport::ShownText> texts;
        for (int b : {1, 2}) {
            const platform::PicBox& box = *im.P[static_cast<std::size_t>(b)];
            const double blank = box.TextWidth(" ");
            const QFontMetrics metrics(platform::DesignFont(box.FontName(), box.FontSize(), box.FontBold()));
            const double capitals = metrics.ascent() - metrics.capHeight();  // pixels
            for (const ChartItem& item : Box(b)) {
                if (item.kind != ChartItem::Text || !Inked(item.text)) continue;
                const QPointF from = box.ToPixels(item.x1, item.y1) + QPointF(0, capitals);
                const QPointF to =
                    box.ToPixels(item.x1 + box.TextWidth(item.text), item.y1 - box.TextHeight(item.text));
                if (from.x() < 0 || to.x() > box.width())
                    cut.push_back("\"" + item.text + "\" runs past its box");
                const QPointF at = box.mapTo(&im, QPoint(0, 0));
                const QPointF end = box.ToPixels(item.x1 + box.TextWidth(item.text) + blank, item.y1);
                texts.push_back({testsupport::Upright(at.x() + from.x(), at.y() + from.y(), at.x() + end.x(),
                                                      at.y() + to.y()),
                                 "\"" + item.text + "\""});
            }
        }
        for (QLabel* label : im.findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty()) continue;
            const QPoint at = label->mapTo(&im, QPoint(0, 0));
            const int width =
                std::min(label->width(), label->fontMetrics().horizontalAdvance(label->text() + " "));
            texts.push_back({testsupport::Upright(at.x(), at.y(), at.x() + width, at.y() + label->height()),
                             "label \"" + label->text().toStdString() + "\""});
        }
        return texts;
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

// Regression: on a sweep of 0.05 MHz steps from 300.00000001 MHz the
// cursor read 300.05 and 300.1 both as "300.1 MHz", and its label printed
// over the lower box's title "Refl coef [dB] ( 50 ohm)". Stepped with the
// arrow keys, each step's frequency reads as itself and apart from its
// neighbours', in both boxes, and no text prints over another.
TEST_F(ImScreens, CursorFrequenciesOfNeighbouringStepsDiffer) {
    if (!Load(Sweep::FineSteps)) return;
    ASSERT_EQ(NrSteps, 7);
    Shown();
    std::vector<std::string> read;
    const auto check = [&read] {
        const int step = ImState().CursorStep;
        SCOPED_TRACE("step " + std::to_string(step));
        Im& im = *Im::IfLoaded();
        const std::string upper = im.Lab[0]->text().toStdString(), lower = im.Lab[3]->text().toStdString();
        EXPECT_EQ(upper, lower);
        ASSERT_EQ(upper.substr(upper.size() - 4), " MHz");
        EXPECT_NEAR(Val(upper), FreqTab.StepFreq[step], 0.0025) << upper;
        if (!read.empty()) {
            EXPECT_NE(upper, read.back());
        }
        read.push_back(upper);
        std::vector<std::string> faults;
        const auto over = testsupport::TextOverlaps(ShownTexts(faults));
        faults.insert(faults.end(), over.begin(), over.end());
        EXPECT_EQ(faults, std::vector<std::string>{});
    };
    std::vector<std::function<void()>> actions;
    for (int step = 1; step <= NrSteps; ++step) {
        actions.push_back(Post(39));
        actions.push_back(check);
    }
    actions.push_back([] { Save("cursor_fine_steps", {kCursor}); });
    EXPECT_EQ(Drive(actions), 27);
    ASSERT_EQ(read.size(), 7u);
    EXPECT_EQ(read[1], "300.05 MHz");
}

// Regression: the chart could be made 134 x 134 pixels, with "narrow.out"
// over "SWR ( 50 ohm)", the value labels piled up, "300300.1" and a cut
// "Refl coef [dB] ( 50 oh". At the default size and at the least size, told
// to the window system, no text of any kind of chart prints over another
// or runs past its box, and each box keeps labels on both its axes.
TEST_F(ImScreens, TextsStandApartAtTheDefaultAndTheLeastSize) {
    for (const Sweep sweep : {Sweep::NarrowBand, Sweep::Yagi}) {
        if (!Load(sweep)) return;
        Im& im = Shown();
        for (const bool least : {false, true}) {
            if (least) {
                for (int time = 0; time < 2; ++time) {  // asked a second time, the window keeps it too
                    im.resize(1, 1);
                    platform::PumpEvents();
                    EXPECT_EQ(im.size(), im.minimumSize());
                }
                EXPECT_GT(im.minimumSize().width(), 300);
            }
            const auto check = [&](const char* kind) {
                return [&, kind] {
                    SCOPED_TRACE(std::string(kind) + (least ? " at the least size" : " at the default size"));
                    std::vector<std::string> faults;
                    const auto texts = ShownTexts(faults);
                    const auto over = testsupport::TextOverlaps(texts);
                    faults.insert(faults.end(), over.begin(), over.end());
                    EXPECT_EQ(faults, std::vector<std::string>{});
                    for (int b : {1, 2}) {
                        int below = 0, beside = 0;
                        for (const ChartItem& item : Box(b)) {
                            if (item.kind != ChartItem::Text) continue;
                            below += item.y1 < 0;
                            beside += item.x1 < 0 && item.y1 >= 0 && item.y1 <= DrwScaleY + DrwTextY;
                        }
                        if (std::string(kind) == "gain" && sweep != Sweep::Yagi) continue;  // no gain data
                        EXPECT_GE(below, 3) << "box " << b;
                        EXPECT_GE(beside, 3) << "box " << b;
                    }
                    Save(std::string("texts_") + kind + (least ? "_least" : ""), {});
                };
            };
            EXPECT_EQ(Drive({check("swr"), Post(73), check("impedance"), Post(71), check("gain"), Post(83)}),
                      27);
        }
        Im::Unload();
    }
}

}  // namespace
