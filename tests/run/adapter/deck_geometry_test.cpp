// The deck's segments against nec2c's own: every row that real nec2c prints
// for a deck must agree, to its printed digits, with the row DeckSegments
// computes from the same deck, over decks that use every geometry card the
// computation follows. The rewrite then writes the deck's digits, so that a
// thin wire keeps its radius and small segments their centres.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <string>
#include <vector>

#include "ReaderView.h"
#include "run/adapter/DeckGeometry.h"
#include "run/adapter/ListingFields.h"
#include "run/adapter/ListingRewriter.h"
#include "support/TestRoot.h"
#include "support/Tools.h"

namespace {

using readerview::Number;

// nec2c's listing of the deck, from a live run.
std::string RunNec2c(const std::string& deck) {
    testsupport::TempRoot root;
    root.write("deck.nec", deck);
    QProcess run;
    run.start(QStandardPaths::findExecutable("nec2c"),
              QStringList{"-i", QString::fromStdString((root / "deck.nec").string()), "-o",
                          QString::fromStdString((root / "deck.out").string())});
    EXPECT_TRUE(run.waitForFinished(120000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    return root.read("deck.out");
}

// The tokens of nec2c's segmentation rows.
std::vector<std::vector<adapter::Token>> ListedRows(const std::string& listing) {
    std::vector<std::vector<adapter::Token>> rows;
    size_t pos = listing.find("SEGMENTATION DATA");
    if (pos == std::string::npos) return rows;
    pos = listing.find("No:", pos);
    while ((pos = listing.find('\n', pos)) != std::string::npos) {
        const size_t start = pos + 1;
        pos = listing.find('\n', start);
        std::string_view line = std::string_view(listing).substr(start, pos - start);
        std::vector<adapter::Token> tokens = adapter::SplitBlanks(line);
        if (tokens.size() != 12) break;
        rows.push_back(std::move(tokens));
    }
    return rows;
}

class DeckGeometryTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DeckGeometryTest, EveryRowAgreesWithWhatNec2cPrints) {
    REQUIRE_TOOL("nec2c");
    const std::string deck = testsupport::ReadFile(testsupport::DataPath(std::string(GetParam()) + ".nec"));
    const std::vector<adapter::SegmentData> segments = adapter::DeckSegments(deck).segments;
    const std::string listing = RunNec2c(deck);  // the rows view into it
    const auto listed = ListedRows(listing);
    ASSERT_FALSE(listed.empty());
    ASSERT_EQ(segments.size(), listed.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        SCOPED_TRACE("segment " + std::to_string(i + 1));
        const adapter::SegmentData& s = segments[i];
        std::array<std::string_view, 7> printed;
        for (size_t k = 0; k < 7; ++k) printed[k] = listed[i][k + 1].text;
        std::array<double, 7> values;
        EXPECT_TRUE(adapter::AgreesWithPrinted(s, printed, values))
            << "nec2c: " << listed[i][1].text << " " << listed[i][2].text << " " << listed[i][3].text << " "
            << listed[i][4].text << " " << listed[i][5].text << " " << listed[i][6].text << " "
            << listed[i][7].text << "; deck: " << s.x << " " << s.y << " " << s.z << " " << s.length << " "
            << s.alpha << " " << s.beta << " " << s.radius;
        EXPECT_EQ(listed[i][11].text, std::to_string(s.tag));
    }
}

INSTANTIATE_TEST_SUITE_P(Decks, DeckGeometryTest,
                         ::testing::Values("grd/manual/example1", "grd/manual/example2",
                                           "grd/manual/example3", "grd/manual/example4",
                                           "grd/manual/example5", "grd/manual/example6",
                                           "adapter/monopole-gn1", "adapter/yagi-ld-tl", "adapter/geom-gm-gr",
                                           "adapter/patch-sm", "adapter/ex6-port", "adapter/nt-match",
                                           "adapter/own/geom-ga-gh-gs-gx", "adapter/own/junction-25",
                                           "adapter/own/screen-nh-normgain", "model/engine/gx-planes",
                                           "model/engine/gm-rotate", "model/engine/arcs-helix-gs",
                                           "model/engine/patches", "adapter/geometry/taper-ground-thin",
                                           "adapter/geometry/helix-left-spiral", "adapter/time-grid-1012"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// The segmentation rows as the output reader reads them from the rewrite.
std::vector<readerview::Record> SegmentRecords(const std::string& listing, const std::string& deck) {
    std::vector<readerview::Record> out;
    for (const readerview::Record& r : readerview::Read(adapter::RewriteListing(listing, deck)))
        if (r.kind == "SEG") out.push_back(r);
    return out;
}

// Manual example 2 has a 0.01 mm wire: nec2c prints its radius as 0.0000,
// which the reader took for 0 (and the segment check then for an error).
TEST(DeckGeometry, AThinWireKeepsItsRadiusAndItsCentresTheirDigits) {
    REQUIRE_TOOL("nec2c");
    const std::string deck = testsupport::ReadFile(testsupport::DataPath("grd/manual/example2.nec"));
    const std::string listing = RunNec2c(deck);
    const auto rows = SegmentRecords(listing, deck);
    ASSERT_EQ(rows.size(), 8u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(Number(rows[i].fields[2]), -0.21875 + 0.0625 * static_cast<double>(i));
        EXPECT_EQ(Number(rows[i].fields[3]), 0.0625);
        EXPECT_EQ(Number(rows[i].fields[6]), 1e-5);
        EXPECT_EQ(rows[i].fields[6], "   0.00001");
    }
    // Without the deck (or with another deck) the rows keep nec2c's digits.
    for (const std::string& other :
         {std::string(), std::string("CE\r\nGW 0 8 0 0 -.26 0 0 .26 .00001\r\nGE\r\n")}) {
        const auto plain = SegmentRecords(listing, other);
        ASSERT_EQ(plain.size(), 8u);
        EXPECT_EQ(Number(plain[0].fields[2]), -0.2188);
        EXPECT_EQ(Number(plain[0].fields[6]), 0);
    }
}

// Radii far below a tenth of a millimetre and coordinates with more digits
// than the field's five decimals read back as the deck gives them.
TEST(DeckGeometry, RadiiBelowTheFixedDigitsReadBackInTheirFields) {
    REQUIRE_TOOL("nec2c");
    const std::string deck =
        testsupport::ReadFile(testsupport::DataPath("adapter/geometry/taper-ground-thin.nec"));
    const auto rows = SegmentRecords(RunNec2c(deck), deck);
    ASSERT_EQ(rows.size(), 36u);
    EXPECT_EQ(Number(rows[7].fields[6]), 0.0000025);              // wire 2
    EXPECT_EQ(Number(rows[16].fields[6]), 0.0000123);             // wire 3
    EXPECT_EQ(Number(rows[21].fields[6]), 0.00031);               // wire 4
    EXPECT_NEAR(Number(rows[7].fields[2]), 0.4375 / 18, 0.5e-7);  // seven decimals fit
    EXPECT_EQ(Number(rows[0].fields[6]), 0.0005);                 // the tapered wire's first radius
    for (const auto& r : rows)
        for (size_t k = 0; k < 7; ++k) EXPECT_EQ(r.fields[k].size(), 10u) << r.fields[k];
}

// Decks asking for more segments than the largest engine size give no rows,
// counted card by card before the segments are made; at the size they are
// computed.
TEST(DeckGeometry, NoRowsBeyondTheLargestEngineSize) {
    using adapter::DeckGeometry;
    struct Case {
        const char* name;
        std::string geometry;
        DeckGeometry expected;
        size_t segments;
    };
    const Case cases[] = {
        {"a wire of 11000", "GW 1 11000 0 0 0 0 0 1 .001\n", DeckGeometry::Followed, 11000},
        {"a wire of 11001", "GW 1 11001 0 0 0 0 0 1 .001\n", DeckGeometry::Beyond, 0},
        {"a wire of a billion", "GW 1 1000000000 0 0 0 0 0 1 .001\n", DeckGeometry::Beyond, 0},
        {"an arc past it", "GW 1 10000 0 0 0 0 0 1 .001\nGA 2 1001 1 0 90 .001\n", DeckGeometry::Beyond, 0},
        {"a helix past it", "GH 1 11001 .1 1 .1 .1 .1 .1 .001\n", DeckGeometry::Beyond, 0},
        {"rotated into 11000", "GW 1 1000 1 0 0 2 0 0 .001\nGR 1 11\n", DeckGeometry::Followed, 11000},
        {"rotated past it", "GW 1 1000 1 0 0 2 0 0 .001\nGR 1 12\n", DeckGeometry::Beyond, 0},
        {"rotated a billion times", "GW 1 1 1 0 0 2 0 0 .001\nGR 1 1000000000\n", DeckGeometry::Beyond, 0},
        {"reflected into 11000", "GW 1 1375 1 1 1 2 2 2 .001\nGX 1 111\n", DeckGeometry::Followed, 11000},
        {"reflected past it", "GW 1 1376 1 1 1 2 2 2 .001\nGX 1 111\n", DeckGeometry::Beyond, 0},
        {"copies of a tag into 11000",
         "GW 1 10000 0 0 0 0 0 1 .001\nGW 2 1 1 0 0 1 0 1 .001\nGM 1 999 0 0 0 1 0 0 2\n",
         DeckGeometry::Followed, 11000},
        {"copies past it", "GW 1 1 0 0 0 0 0 1 .001\nGM 1 11000 0 0 0 1 0 0 0\n", DeckGeometry::Beyond, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const adapter::DeckRows rows = adapter::DeckSegments("CE\n" + c.geometry + "GE 0\nEN\n");
        EXPECT_EQ(rows.geometry, c.expected);
        EXPECT_EQ(rows.segments.size(), c.segments);
    }
}

}  // namespace
