// The Smith chart's background: the chart point of an impedance and back,
// the grid file's lines and ruler pairs, and the drawing list built from
// them, including the two grid files that ship with the program.
#include "views/charts/lib/SmithGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Dialogs.h"
#include "support/TestRoot.h"

namespace {

// Pins the conversions and drawing of the Smith chart background. Impedances go to a chart point
// and back; grid file text goes through the line and pair parsers into SmithGridData, and from
// there into a list of ChartItem lines and texts. Small helpers filter those lists so that the
// tests can compare plain numbers and strings. The last test runs the same path on the shipped
// files, with scripted dialogs recording what would be shown to the user.
struct RhoCase {
    const char* what;
    double r, x;      // normalised impedance
    double mag, ang;  // |Γ| and the angle of jΓ, degrees
};

TEST(SmithPoint, ZtoRhoAndGamToZAreInverse) {
    const RhoCase cases[] = {
        {"matched reads 180 (Γ = 0), shown as 90", 1, 0, 0, 180},
        {"open", 1e12, 0, 1, 90},
        {"short", 0, 0, 1, -90},
        {"pure reactance +j1", 0, 1, 1, 180},
        {"25 ohm on 50", 0.5, 0, 1.0 / 3, -90},
        {"0.8 + j0.6", 0.8, 0.6, 1.0 / 3, 180},
    };
    for (const RhoCase& c : cases) {
        SCOPED_TRACE(c.what);
        double mag, ang;
        ZtoRho(c.r, c.x, mag, ang);
        EXPECT_NEAR(mag, c.mag, 1e-9);
        // The matched case is compared exactly: Γ = 0 has no direction, so its 180 is a fixed
        // convention and not a computed angle.
        if (c.mag > 0)
            EXPECT_NEAR(ang, c.ang, 1e-6);
        else
            EXPECT_EQ(ang, 180);
        // These two cannot make the round trip: a matched point has no direction, and near |Γ| = 1
        // rounding loses far more of 1e12 than the 1e-9 allowed.
        if (c.r > 1e6 || c.mag == 0) continue;
        double r, x;
        // GamToZ takes the angle of Γ itself, so RhoAngle first removes the quarter turn of jΓ:
        // 180 becomes 90.
        GamToZ(mag, RhoAngle(ang), r, x);
        EXPECT_NEAR(r, c.r, 1e-9);
        EXPECT_NEAR(x, c.x, 1e-9);
    }
    double m, a;
    ZtoRho(1, 0, m, a);
    EXPECT_EQ(RhoAngle(a), 90) << "a matched point reads S11 0 @ 90";
    double r, x;
    GamToZ(1, 0, r, x);
    EXPECT_EQ(r, kOpenResistance) << "the open-circuit point is kept as a very large resistance";
    EXPECT_EQ(x, 0);
    ZtoRho(r, x, m, a);
    EXPECT_EQ(m, 1) << "and lies on the open-circuit point again";
    EXPECT_EQ(RhoAngle(a), 0);
}

// Pairs count from index 1, and a negative mark ends the list; the size check covers a list
// without one.
std::vector<double> Marks(const RulerPairs& pairs) {
    std::vector<double> marks;
    for (std::size_t i = 1; i < pairs.size() && pairs[i].mark >= 0; ++i) marks.push_back(pairs[i].mark);
    return marks;
}

TEST(SmithGridFile, GetPairsReadsMarksAndDivisionsUpToTheStar) {
    RulerPairs pairs;
    // Divisions land one slot after their own mark: the 5 of "1,5" is stored beside mark 2, and
    // the 2 of "2,2" beside the closing -1.
    GetPairs("SWR\t1,5\t2,2\t*\t3,1", pairs);
    EXPECT_EQ(Marks(pairs), (std::vector<double>{1, 2}));
    EXPECT_EQ(pairs[2].divs, 5) << "the divisions of a pair lead to the next mark";
    EXPECT_EQ(pairs[3].divs, 2);
    EXPECT_EQ(pairs[3].mark, -1);

    std::string line = "RHO";
    for (int i = 1; i <= 25; ++i) line += "\t" + std::to_string(i) + ",0";
    GetPairs(line, pairs);
    EXPECT_EQ(Marks(pairs).size(), 19u) << "at most 19 pairs of a line count";
}

TEST(SmithGridFile, LinesRulersCommentsAndTheRowLimit) {
    platform::ScriptedDialogs dialogs;
    SmithGridData data;
    // Two Z lines and the rulers SWR and ATTX survive. The comment, the lower-case keywords and ZZ
    // are dropped without a message.
    for (const char* line : {"' a comment", "Z\t0\t0\t10", "Z\t0.5\t0\t-5\t' fine", "z\t1\t0\t1", "ZZ\t1",
                             "SWR\t1,2\t2,0\t*", "swr\t1,1\t*", "ATTX\t1,0\t*"})
        AddGridFileLine(data, line);
    ASSERT_EQ(data.lines.size(), 2u);
    EXPECT_EQ(data.lines[1].v, 0.5);
    EXPECT_EQ(data.lines[1].hi, -5);
    ASSERT_EQ(data.rulers.size(), 2u) << "keywords are matched on their first three characters, case and all";
    EXPECT_EQ(data.rulers[1].kind, RulerKind::ATT);

    // The fourth field is absent: the line is still added, and one message names the field's
    // number.
    AddGridFileLine(data, "Z\t2\t0");
    EXPECT_EQ(data.lines.back().hi, 0) << "a missing field reads 0";
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_NE(dialogs.messages()[0].find("4 not found in"), std::string::npos) << dialogs.messages()[0];

    // Three lines are already in, so 98 of these 150 fill the table to 101. Values restart at 0,
    // so adding a line does not demand ascending order.
    for (int i = 0; i < 150; ++i) AddGridFileLine(data, "Z\t" + std::to_string(i) + "\t0\t1");
    EXPECT_EQ(data.lines.size(), kSmithGridRows) << "lines beyond the table's 101 rows are ignored";
}

std::vector<std::string> Texts(const std::vector<ChartItem>& items) {
    std::vector<std::string> texts;
    for (const ChartItem& item : items)
        if (item.kind == ChartItem::Text) texts.push_back(item.text);
    return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(SmithGridDrawing, MainLinesAreBlueAndLabelledInTheScaleFineLinesLightAndBare) {
    SmithGridData data;
    // The negative last field of the 0.5 line marks it as fine; its size is still the line's
    // limit.
    for (const char* line : {"Z\t0\t0\t10", "Z\t0.5\t0\t-5", "Z\t1\t0\t5", "Z\t2\t0\t5"})
        AddGridFileLine(data, line);
    // Labels are the grid value times the scale: 2 at 50 reads 100, and the fine 0.5 would have
    // read 25.
    const std::vector<ChartItem> ohm = SmithGridItems(data, 50);
    const std::vector<std::string> texts = Texts(ohm);
    EXPECT_TRUE(Has(texts, "50")) << "the circle of 1 in ohm";
    EXPECT_TRUE(Has(texts, "100"));
    EXPECT_TRUE(Has(texts, "-50")) << "the arc of -j1";
    EXPECT_FALSE(Has(texts, "25")) << "fine lines are not labelled";
    EXPECT_TRUE(Has(texts, "<---- Towards Load <----"));
    EXPECT_TRUE(Has(texts, "--> Towards Generator -->"));
    EXPECT_TRUE(Has(Texts(SmithGridItems(data, 1)), "1"));

    int blue = 0, light = 0;
    for (const ChartItem& item : ohm) {
        if (item.kind != ChartItem::Line) continue;
        blue += item.colour == kSmithBlue;
        light += item.colour == kSmithLightBlue;
        EXPECT_LE(std::hypot(item.x2, item.y2), 1 + 1e-9) << "grid lines stay inside the unit circle";
    }
    EXPECT_GT(blue, 0);
    EXPECT_GT(light, 0);
}

// The y of every tick of the ruler list (axis excluded).
std::vector<double> TickYs(const std::vector<ChartItem>& items, double length) {
    // A tick is a horizontal line running left to right by exactly the given length, which
    // separates main ticks (0.03) from minor ones (0.015).
    std::vector<double> ys;
    for (const ChartItem& item : items)
        if (item.kind == ChartItem::Line && item.y1 == item.y2 && std::abs(item.x2 - item.x1 - length) < 1e-9)
            ys.push_back(item.y1);
    return ys;
}

TEST(SmithGridDrawing, RulerTicksFollowTheDivisionsOfThePreviousMark) {
    RulerPairs pairs;
    GetPairs("SWR\t1,5\t2,2\t*", pairs);
    std::vector<ChartItem> items;
    SmithRulerItems(items, -1.33, 'R', 'U', RulerKind::SWR, pairs);
    const std::vector<double> main = TickYs(items, 0.03);
    ASSERT_EQ(main.size(), 2u);
    EXPECT_NEAR(main[0], 0, 1e-12);
    EXPECT_NEAR(main[1], 1.0 / 3, 1e-12) << "SWR 2 is |Γ| 1/3";
    const std::vector<double> minor = TickYs(items, 0.015);
    // Steps of 0.2 from 1 to 2 include both ends, hence six ticks; the second, at 1.2, lies at 0.2
    // / 2.2, about 0.091.
    ASSERT_EQ(minor.size(), 6u) << "five divisions from 1 to 2; the 2 given with the last mark draws nothing";
    EXPECT_NEAR(minor[1], (1.2 - 1) / (1.2 + 1), 1e-12);

    // Emptied so that the SWR ticks cannot enter the counts below.
    items.clear();
    GetPairs("RTL\t3,4\t3,4\t6,0\t*", pairs);
    SmithRulerItems(items, -1.63, 'R', 'D', RulerKind::RTL, pairs);
    // Only the stretch from 3 to 6 counts: four divisions of 0.75 give ticks at 3, 3.75, 4.5, 5.25
    // and 6.
    EXPECT_EQ(TickYs(items, 0.015).size(), 5u) << "equal marks give no step and no ticks";
    EXPECT_NEAR(TickYs(items, 0.03)[0], -std::pow(10.0, -3.0 / 20), 1e-12) << "the lower half is negative";
}

TEST(SmithGridDrawing, ShippedGridFilesHaveAscendingValuesAndEveryRuler) {
    platform::ScriptedDialogs dialogs;
    SmithGridData fine, coarse;
    const std::string root = ZEMIO_SOURCE_DIR "/apps/";
    ASSERT_TRUE(ReadSmithGrid(SmithGridPath(root, false), fine));
    ASSERT_TRUE(ReadSmithGrid(SmithGridPath(root, true), coarse));
    // The message is indexed only when the check fails, so an empty list is never read.
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0];
    for (const SmithGridData* data : {&fine, &coarse}) {
        ASSERT_FALSE(data->lines.empty());
        EXPECT_EQ(data->lines[0].v, 0);
        EXPECT_TRUE(std::is_sorted(data->lines.begin(), data->lines.end(),
                                   [](const SmithGridLine& a, const SmithGridLine& b) { return a.v < b.v; }));
        std::vector<int> kinds;
        for (const SmithRulerLine& ruler : data->rulers) kinds.push_back(static_cast<int>(ruler.kind));
        std::sort(kinds.begin(), kinds.end());
        // Comparing the sorted kinds catches a missing ruler as well as a repeated one, while
        // leaving their order in the file free.
        EXPECT_EQ(kinds, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    }
    EXPECT_LT(SmithGridItems(coarse, 1).size(), SmithGridItems(fine, 1).size());

    SmithGridData none;
    EXPECT_FALSE(ReadSmithGrid(ZEMIO_SOURCE_DIR "/apps/exe/missing.dat", none));
    EXPECT_EQ(dialogs.calls.back().title, "ERROR") << "a missing grid file is reported";
}

}  // namespace
