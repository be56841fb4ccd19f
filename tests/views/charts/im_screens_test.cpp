// Pictures of the line chart on a real nec2c sweep of the example Yagi: the
// three kinds, and the impedance chart with the cursor and smoothing; and
// the frequency axis of a narrow band. They
// go to <build>/test-output/imchart_<name>.png for a person to look at; the
// test itself checks that each picture shows its curves' colours.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <cmath>

#include "ImTestSupport.h"
#include "platform/ui/Color.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/PicBox.h"
#include "shell/lib/Complex.h"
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
            // A blank after its text (a value readout ends in one), or after
            // the part shown of a text cut.
            const QString text = label->text().endsWith(' ') ? label->text() : label->text() + " ";
            const QFontMetrics& metrics = label->fontMetrics();
            const int width =
                std::min(label->width() + metrics.horizontalAdvance(' '), metrics.horizontalAdvance(text));
            texts.push_back({testsupport::Upright(at.x(), at.y(), at.x() + width, at.y() + label->height()),
                             "label \"" + label->text().toStdString() + "\""});
        }
        return texts;
    }
    // The value labels of both axes of box b on a linear scale: each reads
    // as its tick's value (through the slot's scale) within a twentieth of
    // the tick step, and none as its neighbour.
    static void ExpectValueLabelsReadTheirTicks(int b) {
        const ImDisplay& s = ImState();
        std::vector<ChartItem> items = Box(b);
        for (int position : {1, 2}) {
            const auto k = static_cast<std::size_t>(CurveSlot(s, b, position));
            const double lo = s.CurveLo[k], hi = s.CurveHi[k];
            if (s.CurveLog[k] && lo * hi > 0) continue;  // decades
            const double axis = position == 1 ? 0 : DrwScaleX;
            std::vector<std::pair<double, std::string>> labels;
            // (The unit text hangs below the frequency axis.)
            EachTickLabel(items, false, [&](const ChartItem& tick, const ChartItem& label) {
                if (tick.x2 == axis && label.y1 > tick.y1)
                    labels.emplace_back(lo + tick.y1 / DrwScaleY * (hi - lo), label.text);
            });
            for (std::size_t i = 1; i < labels.size(); ++i) {
                const double step = std::abs(labels[i].first - labels[i - 1].first);
                EXPECT_NE(labels[i].second, labels[i - 1].second) << "box " << b << " slot " << k;
                for (const auto& [v, text] : {labels[i - 1], labels[i]})
                    EXPECT_NEAR(Val(text), v, step / 20) << "box " << b << " slot " << k << ": " << text;
            }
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
// "Refl coef [dB] ( 50 oh"; the reflection of a dipole far below its
// resonance read "-5e-9" at -5e-9 and -4.5e-9, its reactance "-4.e4" at
// -40000 and -38000. At the default size and at the least size, told to
// the window system, no text of any kind of chart prints over another or
// runs past its box, each box keeps labels on both its axes, and each
// value label reads as its tick.
TEST_F(ImScreens, TextsStandApartAtTheDefaultAndTheLeastSize) {
    for (const Sweep sweep : {Sweep::NarrowBand, Sweep::Yagi, Sweep::Mismatch}) {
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
                        ExpectValueLabelsReadTheirTicks(b);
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
                    Save(std::string("texts_") + kind + (sweep == Sweep::Mismatch ? "_mismatch" : "") +
                             (least ? "_least" : ""),
                         {});
                };
            };
            EXPECT_EQ(Drive({check("swr"), Post(73), check("impedance"), Post(71), check("gain"), Post(83)}),
                      27);
        }
        Im::Unload();
    }
}

class ImScreensPast : public ImScreens, public ::testing::WithParamInterface<Sweep> {};

// Regression: on two decks whose SWR reaches 1.67e7 and 2.1e8 the linear
// SWR pane was scaled 1e4 .. 1e5 and showed no curve, and the cursor's
// value readout printed over the frequency readout; on logarithmic scales
// the reflection pane read "-0" three times. A dipole far below its
// resonance (SWR past 1e9), and the same dipole swept up to its resonance
// (SWR 6e9 down to 2): on linear scales the SWR scale grows to hold every
// step, each step's marker stands in the chart area, the curve shows in
// the picture and the labels read their ticks; on logarithmic scales the
// labels of both panes differ and each reads within a twentieth of its
// tick; at every step of the cursor no text prints over another.
TEST_P(ImScreensPast, ValuesPastTheLargestStepAreDrawnAndLabelledTruly) {
    const Sweep sweep = GetParam();
    const std::string name = sweep == Sweep::Mismatch ? "_mismatch" : "_wide_band";
    if (!Load(sweep)) return;
    Shown();
    const auto overlaps = [] {
        std::vector<std::string> faults;
        const auto over = testsupport::TextOverlaps(ShownTexts(faults));
        faults.insert(faults.end(), over.begin(), over.end());
        EXPECT_EQ(faults, std::vector<std::string>{}) << "step " << ImState().CursorStep;
    };
    const auto drawn = [&name] {
        const ImDisplay& s = ImState();
        ASSERT_FALSE(s.CurveLog[5]);
        double most = 0;
        for (int i = 1; i <= NrSteps; ++i)
            most = std::max(most, CalcSwr(RefImpedance, FreqTab.ZRe(i, 1), FreqTab.ZIm(i, 1)));
        EXPECT_GT(most, 1e5);
        EXPECT_GE(s.CurveHi[5], most);
        const std::vector<ChartItem> marks = Marks(1, kCurve1);
        EXPECT_EQ(static_cast<int>(marks.size()), NrSteps);
        for (const ChartItem& mark : marks) EXPECT_TRUE(mark.y1 >= 0 && mark.y1 <= DrwScaleY) << mark.y1;
        for (int b : {1, 2}) ExpectValueLabelsReadTheirTicks(b);
        Save("past_largest_step_linear" + name, {kCurve1, kCurve2});
    };
    const auto logLabels = [&name] {
        const ImDisplay& s = ImState();
        for (int b : {1, 2}) {
            const auto k = static_cast<std::size_t>(CurveSlot(s, b, 1));
            const double lo = s.CurveLo[k], hi = s.CurveHi[k];
            ASSERT_TRUE(s.CurveLog[k] && lo * hi > 0) << "slot " << k;
            std::vector<ChartItem> items = Box(b);
            std::vector<std::string> texts;
            EachTickLabel(items, false, [&](const ChartItem& tick, const ChartItem& label) {
                if (tick.x2 != 0 || label.y1 < tick.y1) return;
                const double v = lo * std::pow(hi / lo, tick.y1 / DrwScaleY);
                EXPECT_NEAR(Val(label.text), v, std::abs(v) / 20) << "box " << b << ": " << label.text;
                if (!texts.empty()) EXPECT_NE(label.text, texts.back()) << "box " << b;
                texts.push_back(label.text);
            });
            EXPECT_GE(texts.size(), 2u) << "box " << b;
        }
        Save("past_largest_step_log" + name, {kCurve1, kCurve2});
    };
    // L twice: every scale linear; then, after the cursor's round, L once:
    // every scale logarithmic; last, the linear scales zoomed in (PgUp)
    // until steps lie past the chart's edges, whose readouts stand in the
    // box clear of its texts.
    std::vector<std::function<void()>> actions{Post(76), Post(76), drawn};
    for (int round = 0; round < 3; ++round) {
        for (int step = 1; step <= NrSteps; ++step) {
            actions.push_back(Post(39));
            actions.push_back(overlaps);
        }
        actions.push_back(Post(39));  // the cursor off again
        if (round == 0) actions.insert(actions.end(), {Post(76), logLabels});
        if (round == 1) actions.insert(actions.end(), {Post(76), Post(33), Post(33), Post(33), Post(33)});
    }
    EXPECT_EQ(Drive(actions), 27);
}

INSTANTIATE_TEST_SUITE_P(Sweeps, ImScreensPast, ::testing::Values(Sweep::Mismatch, Sweep::WideBand));

// Regression: the cursor's value readout stood right of and above its
// point whatever the curve did there, and printed over its own curve
// ("-6.e-10" in blue on the blue markers); at the least size the last
// step's frequency read on into the right axis' title ("3.01 MHzX (ohm)").
// At every step of the impedance and the SWR chart, at the default and the
// least size, each readout stands clear of every curve of its box and no
// text prints over another.
TEST_F(ImScreens, CursorReadoutsKeepOffTheCurves) {
    for (const Sweep sweep : {Sweep::Yagi, Sweep::Mismatch}) {
        if (!Load(sweep)) return;
        Im& im = Shown();
        for (const bool least : {false, true}) {
            SCOPED_TRACE(least ? "least size" : "default size");
            if (least) {
                im.resize(1, 1);
                platform::PumpEvents();
            }
            int checked = 0;
            const auto check = [&checked] {
                Im& im = *Im::IfLoaded();
                std::vector<std::string> faults;
                const auto over = testsupport::TextOverlaps(ShownTexts(faults));
                faults.insert(faults.end(), over.begin(), over.end());
                EXPECT_EQ(faults, std::vector<std::string>{}) << "step " << ImState().CursorStep;
                for (std::size_t i : {1, 2, 4, 5}) {
                    const QLabel* label = im.Lab[i];
                    if (!label->isVisible()) continue;
                    const std::size_t b = i < 3 ? 1 : 2;
                    const platform::PicBox& box = *im.P[b];
                    const QRectF shown(label->geometry());
                    for (const ChartItem& item : Drawn().Curves[b - 1]) {
                        const QPointF from = box.ToPixels(item.x1, item.y1);
                        const QPointF to =
                            item.kind == ChartItem::Line ? box.ToPixels(item.x2, item.y2) : from;
                        bool over = false;
                        for (double f = 0; f <= 1; f += 1.0 / 64)
                            over = over || shown.contains(from + f * (to - from));
                        EXPECT_FALSE(over) << label->text().toStdString() << " over its box's curve at step "
                                           << ImState().CursorStep;
                    }
                    ++checked;
                }
            };
            std::vector<std::function<void()>> actions;
            for (int kind : {73, 83}) {
                actions.push_back(Post(kind));
                for (int step = 1; step <= NrSteps; ++step) {
                    actions.push_back(Post(39));
                    actions.push_back(check);
                }
                actions.push_back(Post(39));  // the cursor off again
            }
            EXPECT_EQ(Drive(actions), 27);
            EXPECT_GE(checked, 6 * NrSteps) << "the readouts were shown";
            if (least) Save(sweep == Sweep::Mismatch ? "cursor_mismatch_least" : "cursor_yagi_least", {});
        }
        Im::Unload();
    }
}

}  // namespace
