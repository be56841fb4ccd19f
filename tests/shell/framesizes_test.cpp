// The frame sizes used to judge stored window places: whole pixels in
// twips, and a caption and a menu bar of a usable height.
#include "shell/FrameSizes.h"

#include <gtest/gtest.h>

TEST(FrameSizes, WholePixelsOfUsableSize) {
    int frame = -1, caption = -1, menu = -1;
    GetFrameSizes(frame, caption, menu);
    for (int twips : {frame, caption, menu}) {
        SCOPED_TRACE(twips);
        EXPECT_GE(twips, 0);
        EXPECT_EQ(twips % 15, 0);
    }
    EXPECT_GE(caption, 10 * 15);
    EXPECT_GE(menu, 10 * 15);
}
