// Decks of our own for what the corpus lacks (arcs, helices, scaling and
// reflection, every patch shape, a junction of more than 20 ends, a radial
// ground screen with a normalised-gain table and a magnetic near field,
// numbers too wide for their fields), run through real nec2c once: the
// rewritten listings must give the output reader what the decks describe.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ReaderView.h"
#include "run/adapter/ListingFields.h"
#include "run/adapter/ListingRewriter.h"
#include "support/TestRoot.h"

namespace {

using readerview::Number;
using readerview::Record;

// The listing is rewritten without its deck, so the numbers checked below come from nec2c's
// printed digits alone. EXPECT is used because gtest's ASSERT needs a function returning void. An
// empty listing is therefore reported by deck name and reading goes on.
std::vector<Record> ReadOwn(const std::string& deck) {
    const std::string listing = testsupport::ReadFile(testsupport::DataPath("adapter/own/" + deck + ".out"));
    EXPECT_FALSE(listing.empty()) << deck;
    return readerview::Read(adapter::RewriteListing(listing));
}

// Keeps the listing's order, so index n is the nth record of its kind. The result may be empty,
// which is why the tests assert the size before they index.
std::vector<Record> OfKind(const std::vector<Record>& records, const std::string& kind) {
    std::vector<Record> out;
    std::copy_if(records.begin(), records.end(), std::back_inserter(out),
                 [&](auto& r) { return r.kind == kind; });
    return out;
}

// Positions are kept: element i is field i of the record. Text fields are converted too, so a
// caller must skip them, as the patch test does with the shape letter.
std::vector<double> Numbers(const Record& r) {
    std::vector<double> v;
    for (const std::string& f : r.fields) v.push_back(Number(f));
    return v;
}

TEST(RewriteOwnDecks, ArcHelixMoveScaleAndReflection) {
    std::vector<Record> records = ReadOwn("geom-ga-gh-gs-gx");
    std::vector<Record> wires = OfKind(records, "WIRE");
    ASSERT_EQ(wires.size(), 3u);
    // wire number, first and last segment, tag: the straight wire, the arc, the helix
    EXPECT_EQ(Numbers(wires[0]), (std::vector<double>{1, 1, 5, 1}));
    EXPECT_EQ(Numbers(wires[1]), (std::vector<double>{2, 6, 13, 2}));
    EXPECT_EQ(Numbers(wires[2]), (std::vector<double>{3, 14, 25, 3}));
    std::vector<Record> moves = OfKind(records, "GM");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(Numbers(moves[0]), (std::vector<double>{0, 0, 0, 0, 0, 1, 0, 0, 2}));
    std::vector<Record> scales = OfKind(records, "GS");
    ASSERT_EQ(scales.size(), 1u);
    EXPECT_DOUBLE_EQ(Number(scales[0].fields[0]), 1.5);
    std::vector<Record> reflections = OfKind(records, "GX");
    ASSERT_EQ(reflections.size(), 1u);
    EXPECT_EQ(reflections[0].fields, (std::vector<std::string>{"X", "*", "*"}));
    // The wires above hold 5 + 8 + 12 = 25 segments. The move adds none and the reflection in one
    // plane doubles them to 50, each with its current.
    EXPECT_EQ(OfKind(records, "SEG").size(), 50u);
    EXPECT_EQ(OfKind(records, "CUR").size(), 50u);
    EXPECT_EQ(OfKind(records, "RUN").size(), 1u);
}

TEST(RewriteOwnDecks, EveryPatchShape) {
    std::vector<Record> records = ReadOwn("patch-shapes");
    std::vector<Record> patches = OfKind(records, "PATCH");
    ASSERT_EQ(patches.size(), 4u);
    struct Expect {
        const char* shape;
        // P gives a centre, two angles and an area, the other shapes four corners of x, y and z.
        // R's fourth corner follows from the first three: (1,1) + (2,2) - (2,1) = (1,2). A
        // triangle has no fourth corner, so T ends in zeros.
        std::vector<double> corners;
    } expect[] = {
        {"P", {0, 0, 2, 0, 0, 0.25}},
        {"R", {1, 1, 2, 2, 1, 2, 2, 2, 2, 1, 2, 2}},
        {"T", {3, 3, 2, 4, 3, 2, 3.5, 4, 2, 0, 0, 0}},
        {"Q", {5, 5, 2, 6, 5, 2, 6, 6, 2, 5, 6, 2}},
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(expect[i].shape);
        EXPECT_EQ(patches[i].fields[0], expect[i].shape);
        std::vector<double> v = Numbers(patches[i]);
        // The first three fields, the shape letter among them, are left out. Comparing whole
        // vectors also checks the field count: 9 for P, 15 for the others.
        EXPECT_EQ(std::vector<double>(v.begin() + 3, v.end()), expect[i].corners);
    }
    EXPECT_EQ(OfKind(records, "AREA").size(), 8u);
    // Index 2 is the triangle: base 1 from (3,3) to (4,3) and height 1 up to (3.5,4) give 0.5.
    EXPECT_DOUBLE_EQ(Number(OfKind(records, "AREA")[2].fields[0]), 0.5);
    ASSERT_EQ(OfKind(records, "WIRE").size(), 1u);
    EXPECT_EQ(Numbers(OfKind(records, "WIRE")[0]), (std::vector<double>{1, 1, 8, 1}));
    EXPECT_EQ(OfKind(records, "SEG").size(), 8u);
}

// The 25 ends are segments 1, 4, 7 and so on, three apart, with a minus sign. A record takes 20 of
// them, the last being 1 + 19 * 3 = 58. The other five, 61 to 73, must arrive in a record of their
// own instead of being lost or joined to the first.
TEST(RewriteOwnDecks, JunctionOfMoreThanTwentyEnds) {
    std::vector<Record> junctions = OfKind(ReadOwn("junction-25"), "JUNC");
    ASSERT_EQ(junctions.size(), 2u);
    ASSERT_EQ(junctions[0].fields.size(), 20u);
    EXPECT_EQ(Number(junctions[0].fields[0]), -1);
    EXPECT_EQ(Number(junctions[0].fields[19]), -58);
    EXPECT_EQ(Numbers(junctions[1]), (std::vector<double>{-61, -64, -67, -70, -73}));
}

TEST(RewriteOwnDecks, GroundScreenNormalisedGainAndMagneticNearField) {
    std::vector<Record> records = ReadOwn("screen-nh-normgain");
    // The normalised-gain table's header must not start a second pattern.
    std::vector<Record> pattern = OfKind(records, "PAT");
    ASSERT_EQ(pattern.size(), 6u);
    // Field 4 is the last of the three gain columns, so a row cut at the wrong columns would show
    // here.
    EXPECT_DOUBLE_EQ(Number(pattern[2].fields[4]), -0.32);
    std::vector<Record> near = OfKind(records, "NEAR");
    ASSERT_EQ(near.size(), 2u);
    EXPECT_DOUBLE_EQ(Number(near[0].fields[0]), 1.0);
    EXPECT_DOUBLE_EQ(Number(near[0].fields[4]), 2.1645e-5);
    std::vector<Record> environment = OfKind(records, "ENVI");
    ASSERT_EQ(environment.size(), 1u);
    EXPECT_EQ(environment[0].fields[0], "9");
    std::vector<Record> inputs = OfKind(records, "IN");
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_DOUBLE_EQ(Number(inputs[0].fields[5]), 43.448);
    EXPECT_DOUBLE_EQ(Number(inputs[1].fields[6]), -2.0678e6);
    EXPECT_EQ(OfKind(records, "CUR").size(), 22u);
    EXPECT_EQ(OfKind(records, "RUN").size(), 1u);
}

// With five decimals 123456 needs twelve characters, but its field has ten. The E form 1.235E+05
// fits and reads back as 123500, which is 44 off, hence the tolerance of 100. 60000 loses nothing
// in that form and is compared exactly.
TEST(RewriteOwnDecks, NumbersTooWideForTheirFields) {
    std::vector<Record> records = ReadOwn("overflow");
    std::vector<Record> segments = OfKind(records, "SEG");
    ASSERT_EQ(segments.size(), 5u);
    std::vector<double> v = Numbers(segments[2]);
    EXPECT_NEAR(v[0], 123456, 100);
    EXPECT_NEAR(v[2], 150000, 100);
    EXPECT_DOUBLE_EQ(v[3], 60000);
    EXPECT_EQ(v[9], 1);  // the tag still in its columns
    ASSERT_EQ(OfKind(records, "WIRE").size(), 1u);
    EXPECT_EQ(Numbers(OfKind(records, "WIRE")[0]), (std::vector<double>{1, 1, 5, 1}));
    EXPECT_EQ(OfKind(records, "PAT").size(), 2u);
}

}  // namespace
