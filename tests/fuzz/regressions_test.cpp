// Inputs with which the fuzz targets found undefined behaviour, replayed on
// the sources concerned compiled with the undefined-behaviour sanitizer
// (tests/CMakeLists.txt): any report ends this test program with a failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <climits>

#include "model/GeoCards.h"
#include "model/Tables.h"
#include "run/ReadOut.h"
#include "shell/lib/Cells.h"
#include "tools/optimizer/lib/OptLib.h"

namespace {

// optimizer_fuzz, the 5-byte log "-9E9E": the run number after the dash
// reads 9E9, beyond int.
TEST(FuzzRegressions, PlotFilterTakesRunNumbersBeyondInt) {
    EXPECT_TRUE(PlotFilter({"-9E9E"}).lines.empty());
    // In an Evolver log a positive run number is a data line, however large.
    EXPECT_EQ(PlotFilter({"Sel: x", "-9E9E", "1-9E99", "1--9E9"}).lines,
              (std::vector<std::string>{"-9E9E", "1-9E99"}));
}

// reader_fuzz: a column past the end of a short listing line is an empty
// field without any bytes; the field cache took a copy of none of them.
TEST(FuzzRegressions, ListingColumnsPastTheLineEnd) {
    EXPECT_EQ(NumAt("", 1, 8), 0);
    EXPECT_EQ(NumAt(" 12.5", 9, 4), 0);
    EXPECT_EQ(NumAt(" 12.5", 1, 0), 0);
    EXPECT_EQ(IntAt(" 1E30", 1, 5), 2147483647);
    EXPECT_EQ(NumAt(" 12.5", 1, 5), 12.5);  // and the cache still serves
}

// reader_fuzz: a listing's structure whose wire numbers and reflections
// count past the range of int; the copies' numbers and tags stop at its end.
TEST(FuzzRegressions, CopiesOfAListingsWiresNumberedBeyondInt) {
    ResetModelTables();
    OutLoaded = -1;  // segment mode: the structure of a listing
    WirCnt = 1;
    WireTab.Orig[1] = 2000000000;
    WirLines = 2000000000;
    EXPECT_EQ(CardGX("GX 0 111"), 0);
    EXPECT_EQ(WirCnt, 8);
    EXPECT_EQ(WireTab.Orig[2], INT_MAX);
    EXPECT_EQ(WirLines, INT_MAX);
    EXPECT_EQ(CardGR("GR 0 3"), 0);
    EXPECT_EQ(WirLines, INT_MAX);
    OutLoaded = 0;  // deck mode: tags
    ResetModelTables();
    WirCnt = 1;
    WireTab.Tag[1] = 2147480000;
    EXPECT_EQ(CardGR("GR 30000 3"), 0);
    EXPECT_EQ(WireTab.Tag[3], INT_MAX);
}

}  // namespace
