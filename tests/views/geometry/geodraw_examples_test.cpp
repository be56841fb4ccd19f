// The example models read by the deck loader and drawn as the geometry
// window draws them, in the default view and turned; the pictures go to
// <build>/test-output/geodraw_<model>_<view>.png for a person to look at.
#include <gtest/gtest.h>

#include <QDir>

#include "model/DeckTestSupport.h"
#include "model/ReadInp.h"
#include "platform/ui/PicBox.h"
#include "views/geometry/GeoDraw.h"

namespace {

class GeoDrawExamples : public decktest::DeckTest {
protected:
    void SetUp() override {
        DeckTest::SetUp();
        WinCol = {};
        WinCol[0] = 0xFFFFFF;
        WinCol[1] = 0x000000;
        WinCol[2] = 0x800000;
        WinCol[14] = 0x008000;
    }
    void TearDown() override {
        WinCol = {};
        DeckTest::TearDown();
    }
    void Load(const std::string& name) {
        WorkDeck(decktest::ReadFile(std::string(ZEMIO_SOURCE_DIR "/examples/") + name + ".nec"));
        ASSERT_TRUE(ReadInp(0));
    }
    // Draws the model (with wire numbers) and saves the picture; returns
    // the drawing list.
    std::vector<GeoItem> Draw(const GeoView& view, const std::string& file) {
        GeoShow show;
        show.WireNumbers = true;
        show.MarkUnit = 1;
        GeoList list(view);
        AddFrame(list, ChooseLegend(show));
        AddAxes(list);
        AddGround(list);
        AddStructure(list, show);
        platform::PicBox pic;
        pic.resize(480, 480);
        pic.SetAutoRedraw(true);
        PaintGeo(pic, view, list.Items(), GeoBackColour(show));
        const QString dir = QStringLiteral(ZEMIO_BUILD_DIR "/test-output");
        QDir().mkpath(dir);
        EXPECT_TRUE(pic.image().save(dir + "/geodraw_" + QString::fromStdString(file) + ".png"));
        return list.Items();
    }
    static std::size_t Count(const std::vector<GeoItem>& items, GeoItem::Kind kind, long colour) {
        std::size_t n = 0;
        for (const GeoItem& i : items) n += i.kind == kind && i.colour == colour;
        return n;
    }
};

TEST_F(GeoDrawExamples, YagiAndVerticalWithRadials) {
    struct Case {
        const char* model;
        std::size_t wires, groundLines;
    };
    const Case cases[] = {{"yagi", 3, 6}, {"vertical-radials", 1, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        Load(c.model);
        ASSERT_EQ(static_cast<std::size_t>(WirCnt), c.wires);
        GeoView view;
        view.Reset();
        for (const char* turn : {"default", "turned"}) {
            const std::vector<GeoItem> items = Draw(view, std::string(c.model) + "_" + turn);
            EXPECT_EQ(Count(items, GeoItem::Line, 0x800000), c.wires);
            EXPECT_EQ(Count(items, GeoItem::Line, 0x008000), c.groundLines);
            EXPECT_EQ(Count(items, GeoItem::Text, 0x000000), 3 + c.wires);  // X, Y, Z and the numbers
            view.RotateKey(-30, 45);
            view.UpdateTerms();
        }
    }
}

}  // namespace
