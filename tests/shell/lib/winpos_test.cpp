// Window places: the settings text of a slot and the rule that refuses a
// stored place that no longer fits the screen.
#include "shell/lib/WinPos.h"

#include <gtest/gtest.h>

namespace {

// Compares all four numbers, so a case fails if even one of them lands in the wrong field.
bool operator==(const WinPlace& a, const WinPlace& b) {
    return a.height == b.height && a.width == b.width && a.top == b.top && a.left == b.left;
}

// The text lists top, left, height, width, while the braces of a WinPlace list height, width, top,
// left. So "100,200" fills only top and left, and the expected place is {0, 0, 100, 200}.
TEST(WinPos, SettingsTextReadsTopLeftHeightWidth) {
    struct TextCase {
        const char* text;
        WinPlace place;  // height, width, top, left
    } const cases[] = {
        {"100,200,3000,4000", {3000, 4000, 100, 200}},
        {"-300,15,6000,7500", {6000, 7500, -300, 15}},
        // Missing numbers read as 0, silently.
        {"100,200", {0, 0, 100, 200}},
        {"", {0, 0, 0, 0}},
        {"x,200,y,4000", {0, 4000, 0, 200}},
        {" 100 , 200 , 3000 , 4000", {3000, 4000, 100, 200}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared for each case, so that numbers read into slot 4 by the case before can't pass
        // for this one's.
        ResetWinPos();
        ReadPlaceText(4, c.text);
        EXPECT_TRUE(StoredPlace(4) == c.place);
        // The slot's number also indexes the WinPos arrays directly, and both ways of reading must
        // agree.
        EXPECT_EQ(WinPos.Height[4], c.place.height);
        EXPECT_EQ(WinPos.Left[4], c.place.left);
    }
}

TEST(WinPos, SettingsTextIsWrittenWithoutBlanks) {
    ResetWinPos();
    StorePlace(11, {3000, 4000, -300, 200});
    EXPECT_EQ(PlaceText(11), "-300,200,3000,4000");
    // Read back into another slot, so the match with slot 11 has to come through the text.
    ReadPlaceText(0, PlaceText(11));
    EXPECT_TRUE(StoredPlace(0) == StoredPlace(11));
}

// The edge cases follow from the caption of 300: the top may go down to 9000 - 300 = 8700 and up
// to -300, and at left -3700 a window 4000 wide still shows 300.
TEST(WinPos, PlaceMustStillFitTheScreen) {
    // Screen 12000 x 9000 twips, caption 300, menu 300.
    const int sh = 9000, sw = 12000;
    const FrameMetrics m{60, 300, 300};
    struct FitCase {
        const char* name;
        WinPlace place;  // height, width, top, left
        bool fits;
    } const cases[] = {
        {"inside", {3000, 4000, 100, 200}, true},
        {"never stored", {0, 0, 0, 0}, false},
        {"screen size", {9000, 12000, 0, 0}, true},
        {"higher than the screen", {9001, 4000, 0, 0}, false},
        {"wider than the screen", {3000, 12001, 0, 0}, false},
        {"smallest size", {600, 600, 0, 0}, true},
        {"below the smallest height", {599, 4000, 0, 0}, false},
        {"below the smallest width", {3000, 599, 0, 0}, false},
        {"caption still on screen at the right", {3000, 4000, 0, 11700}, true},
        {"beyond the right edge", {3000, 4000, 0, 12200}, false},
        {"caption still on screen at the bottom", {3000, 4000, 8700, 0}, true},
        {"below the bottom edge", {3000, 4000, 8701, 0}, false},
        {"caption above the screen", {3000, 4000, -300, 0}, true},
        {"one twip higher", {3000, 4000, -301, 0}, false},
        {"caption's width left on screen", {3000, 4000, 0, -3700}, true},
        {"beyond the left edge", {3000, 4000, 0, -3701}, false},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The height goes before the width; both are int, so swapped arguments would still
        // compile.
        EXPECT_EQ(PlaceFits(c.place, sh, sw, m), c.fits);
    }
}

// The largest top is 9000 - 420 - 3000 = 5580 and the largest left 12000 - 120 - 4000 = 7880. A
// place too large for the area is cut to 9000 - 420 = 8580 high or 12000 - 120 = 11880 wide and
// starts at the area's edge.
TEST(WinPos, APlaceIsMovedWhollyOntoTheArea) {
    // Area 12000 x 9000 twips; a frame of 60 at each side and a caption of
    // 300: 120 wide and 420 high around the place.
    const FrameMetrics m{60, 300, 300};
    const WinPlace screen{9000, 12000, 0, 0};
    struct WithinCase {
        const char* name;
        WinPlace area, place, within;  // height, width, top, left
    } const cases[] = {
        {"inside stays", screen, {3000, 4000, 100, 200}, {3000, 4000, 100, 200}},
        {"touching the corner stays", screen, {3000, 4000, 5580, 7880}, {3000, 4000, 5580, 7880}},
        {"lower part below the screen", screen, {3000, 4000, 8000, 200}, {3000, 4000, 5580, 200}},
        {"beyond the right edge", screen, {3000, 4000, 100, 11000}, {3000, 4000, 100, 7880}},
        {"caption above the screen", screen, {3000, 4000, -300, 200}, {3000, 4000, 0, 200}},
        {"left of the screen", screen, {3000, 4000, 100, -3700}, {3000, 4000, 100, 0}},
        {"higher than the screen", screen, {9500, 4000, 100, 200}, {8580, 4000, 0, 200}},
        {"wider than the screen", screen, {3000, 13000, 100, 200}, {3000, 11880, 100, 0}},
        {"below a panel at the top", {8550, 12000, 450, 0}, {3000, 4000, 0, 0}, {3000, 4000, 450, 0}},
    };
    for (const WithinCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The place comes first here, but the area comes first in the case; both have the same
        // type.
        const WinPlace p = PlaceWithin(c.place, c.area, m);
        // EXPECT_TRUE alone would report just false, so the four numbers are printed in the order
        // of the table.
        EXPECT_TRUE(p == c.within) << p.height << "," << p.width << "," << p.top << "," << p.left;
    }
}

}  // namespace
