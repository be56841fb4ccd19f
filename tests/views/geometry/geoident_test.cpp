// Wire identification without the window: typed numbers held in range,
// stepping through the rows, picking a projected row with the mouse, and
// the card editor's deck line of a selected wire.
#include "views/geometry/GeoIdent.h"

#include <climits>

#include "GeoTableSupport.h"

namespace {

using geotab::SetRows;

TEST(HeldNumber, ReadsRoundsAndHoldsTheAnswerWithinRange) {
    struct Case {
        const char* answer;
        int lo, hi, expected;
    };
    const Case cases[] = {
        {"3", 0, 5, 3},
        {"2.5", 0, 5, 2},
        {"3.5", 0, 5, 4},
        {"", 0, 5, 0},
        {"abc", 0, 5, 0},
        {"-4", 0, 5, 0},
        {"9", 0, 5, 5},
        {"1e20", 0, 5, 5},
        {"-1e20", 0, 5, 0},
        {"1e20", INT_MIN, INT_MAX, INT_MAX},
        {"-7", INT_MIN, INT_MAX, -7},
    };
    for (const Case& c : cases) EXPECT_EQ(HeldNumber(c.answer, c.lo, c.hi), c.expected) << c.answer;
}

TEST(NextAndPrevious, PassThroughNoSelectionBetweenTheLastAndTheFirstRow) {
    EXPECT_EQ(NextRow(0, 3), 1);
    EXPECT_EQ(NextRow(3, 3), 0);
    EXPECT_EQ(PrevRow(0, 3), 3);
    EXPECT_EQ(PrevRow(1, 3), 0);
}

class PickTest : public geotab::TableTest {};

TEST_F(PickTest, AClickWithinTwoUnitsOfAProjectedRowHitsTheFirstSuchRow) {
    // A vertical wire seen end-on from above, then two wires along x.
    SetRows({{{0, 0, 0}, {0, 0, 1}}, {{-2, 0, 0}, {2, 0, 0}}, {{-2, 0, 0}, {2, 0, 0}}});
    view.ViewThe = 0;
    view.ViewPhi = 270;  // x to the right, y up
    view.UpdateTerms();
    const UserPt a = view.Proj3D({-2, 0, 0}), b = view.Proj3D({2, 0, 0});
    const UserPt mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    EXPECT_EQ(PickRow(view, mid), 2);                   // the end-on wire cannot be hit
    EXPECT_EQ(PickRow(view, {mid.x, mid.y + 1.9}), 2);  // within 2 units
    EXPECT_EQ(PickRow(view, {mid.x, mid.y + 2.5}), 0);  // beside it
    EXPECT_EQ(PickRow(view, {b.x + 1, b.y}), 0);        // beyond the far end
    EXPECT_EQ(PickRow(view, {a.x + 0.5, a.y}), 2);      // near end 1
}

TEST(SelEdLine, CountsWiresOfGwCardsAndCopiesOfGmAndGrCards) {
    const std::vector<std::string> deck{"CM a deck",
                                        "GW 1 5 0 0 0 1 0 0 .001",
                                        "gw 2 5 0 0 0 0 1 0 .001",
                                        "GM 0 2 0 0 0 0 0 1",
                                        "GW 9 5 0 0 0 0 0 1 .001",
                                        "GE 0",
                                        "EN"};
    struct Case {
        int wire, item;
    };
    // Two wires copied twice make six; a copy other than the last has no line.
    const Case cases[] = {{1, 1}, {2, 2}, {6, 3}, {7, 4}, {4, -1}, {8, -1}};
    for (const Case& c : cases) EXPECT_EQ(SelEdLine(deck, c.wire), c.item) << c.wire;
}

TEST(SelEdWire, SelectsOnlyWithTheCardEditorOpenAndNoOutput) {
    int selected = -1;
    SetCardEditorSelect([&](int item) { selected = item; });
    SetCardEditorDeck([] {
        return std::vector<std::string>{"GW 1 5 0 0 0 1 0 0 .001", "GW 2 5 0 0 0 2 0 0 .001"};
    });
    EditorOpen = 1;
    OutLoaded = 0;
    EXPECT_TRUE(SelEdWire(2));
    EXPECT_EQ(selected, 1);
    selected = -1;
    EXPECT_FALSE(SelEdWire(0));
    EXPECT_FALSE(SelEdWire(3));
    OutLoaded = -1;
    EXPECT_FALSE(SelEdWire(1));
    OutLoaded = 0;
    EditorOpen = 2;
    EXPECT_FALSE(SelEdWire(1));
    EXPECT_EQ(selected, -1);
    EditorOpen = 0;
    SetCardEditorSelect({});
    SetCardEditorDeck({});
}

}  // namespace
