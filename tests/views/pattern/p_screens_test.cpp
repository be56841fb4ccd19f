// Pictures of the pattern window for a person to look at: the example Yagi
// (examples/yagi.nec, its pattern over the upper half space) run on nec2c,
// in the vertical and the horizontal cut through its maximum, with the lobe
// data, the pointer and the structure on. They go to
// <build>/test-output/pattern_yagi_<plane>.png, the horizontal cut and its
// gain components also at the window's least size, where no caption may lie
// over another. The test itself checks
// what a user reads off the horizontal cut: one forward lobe with its beam
// width and a front/back ratio.
#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>
#include <fstream>
#include <regex>
#include <sstream>

#include "PatternSupport.h"

namespace {

// The example deck with its pattern request over the upper half space: over
// ground the engine lists no direction below the horizon.
std::string YagiDeck() {
    std::ifstream in(std::string(ZEMIO_SOURCE_DIR) + "/examples/yagi.nec");
    std::stringstream text;
    text << in.rdbuf();
    return std::regex_replace(text.str(), std::regex("RP 0 37 73"), "RP 0 19 73");
}

class PScreens : public pattest::PatternTest {
protected:
    static void Save(const char* plane) {
        const QString folder = QStringLiteral(ZEMIO_BUILD_DIR "/test-output");
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/pattern_yagi_%1.png").arg(QLatin1String(plane));
        EXPECT_TRUE(Win().grab().save(file));
    }
};

TEST_F(PScreens, YagiInBothPlanes) {
    ASSERT_NO_FATAL_FAILURE(Load("yagi", YagiDeck()));
    if (IsSkipped()) return;
    ProgramColours();
    Shown();
    Drive({Post(73), Post(74), Post(71), [] { Save("vertical"); }, Post(32),
           [] {
               Save("horizontal");
               EXPECT_EQ(TextOverlaps(), std::vector<std::string>{});
               const PolarChart& c = Win().Curves();
               EXPECT_EQ(Count(c, ChartItem::Line, 0x800000), 1);  // one max-gain line
               EXPECT_TRUE(HasText(c, "bw: "));
               EXPECT_TRUE(HasText(c, "fb: "));
               EXPECT_EQ(Text(Win().txtCut), "Horizontal plane");
               ToLeast();  // the window redraws itself at its new size
           },
           [] {
               Save("horizontal_least");
               EXPECT_EQ(CaptionOverlaps(), std::vector<std::string>{});
               EXPECT_EQ(TextOverlaps(), std::vector<std::string>{});
               KeyQueue[0] = 77;  // all gain components
           },
           [] {
               Save("multi_least");
               EXPECT_EQ(CaptionOverlaps(), std::vector<std::string>{});
               EXPECT_EQ(TextOverlaps(), std::vector<std::string>{});
           }});
}

}  // namespace

namespace {

// Regression: at the least size a ring ran through "-999 < dBi < 8.03" and
// hid its minus sign. Every caption clears its own extent: with the rings
// in pure green, no green pixel shows inside a caption, though the rings
// show around them.
TEST_F(PScreens, RingsStayOutOfTheCaptions) {
    ASSERT_NO_FATAL_FAILURE(Load("yagi", YagiDeck()));
    if (IsSkipped()) return;
    ProgramColours();
    constexpr long kGreen = 0x00FF00;
    WinCol[16] = WinCol[17] = kGreen;
    Shown();
    ToLeast();
    DrawOnce();
    const QImage image = Win().grab().toImage();
    const QPoint origin = Win().Pic->mapTo(&Win(), QPoint(0, 0));
    const auto green = [&](const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += image.pixel(x, y) == QColor(0, 255, 0).rgb();
        return n;
    };
    EXPECT_GT(green(QRect(origin, Win().Pic->size())), 0);
    int captions = 0;
    for (const QLabel* label : Win().findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty()) continue;
        ++captions;
        EXPECT_EQ(green(QRect(label->mapTo(&Win(), QPoint(0, 0)), label->size())), 0) << Text(label);
    }
    EXPECT_GE(captions, 5);
}

}  // namespace
