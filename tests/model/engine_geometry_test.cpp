// The engine is the judge: the wires that the deck loader builds in the
// tables from the geometry cards must be the wires the NEC engine builds
// from the same deck. Each segment of the engine's listing (centre, length,
// radius, tag) is compared with the segment the table rows give, to the
// listing's printed precision. Arc and helix rows carry no end points; for
// them tag, radius and segment count are compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "DeckTestSupport.h"
#include "model/ReadInp.h"
#include "model/Tables.h"

namespace {

using decktest::ListedSegment;

struct ListedPatch {
    double x, y, z, nx, ny, nz, area;
};

// Half a unit of the listing's last printed digit (4 decimals), plus slack
// for the binary value behind the printed one.
constexpr double kPrinted = 0.5e-4 + 1e-9;

// The lines of a listing after the line holding caption and the number of
// lines given (the column captions).
std::istringstream TableAfter(const std::string& listing, const std::string& caption, int skip) {
    std::istringstream in(listing);
    std::string line;
    while (std::getline(in, line) && line.find(caption) == std::string::npos) {
    }
    for (int i = 0; i < skip; ++i) std::getline(in, line);
    return in;
}

// The patch table of an engine listing ("SURFACE PATCH DATA").
std::vector<ListedPatch> ListedPatches(const std::string& listing) {
    std::vector<ListedPatch> patches;
    std::istringstream in = TableAfter(listing, "SURFACE PATCH DATA", 4);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        int number;
        ListedPatch p;
        if (!(row >> number >> p.x >> p.y >> p.z >> p.nx >> p.ny >> p.nz >> p.area)) break;
        patches.push_back(p);
    }
    return patches;
}

// Rectangular and square patches: centre, unit normal by the right-hand rule
// over the corners, and area.
void ComparePatches(const std::vector<ListedPatch>& listed) {
    ASSERT_EQ(static_cast<int>(listed.size()), PatCnt);
    for (int p = 1; p <= PatCnt; ++p) {
        SCOPED_TRACE("patch " + std::to_string(p));
        const auto& X = PatchTab.X[p];
        const auto& Y = PatchTab.Y[p];
        const auto& Z = PatchTab.Z[p];
        const double ux = X[2] - X[1], uy = Y[2] - Y[1], uz = Z[2] - Z[1];
        const double vx = X[3] - X[2], vy = Y[3] - Y[2], vz = Z[3] - Z[2];
        const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const double area = std::sqrt(nx * nx + ny * ny + nz * nz);
        const ListedPatch& l = listed[p - 1];
        EXPECT_NEAR((X[1] + X[2] + X[3] + X[4]) / 4, l.x, 0.5e-5 + 1e-9);
        EXPECT_NEAR((Y[1] + Y[2] + Y[3] + Y[4]) / 4, l.y, 0.5e-5 + 1e-9);
        EXPECT_NEAR((Z[1] + Z[2] + Z[3] + Z[4]) / 4, l.z, 0.5e-5 + 1e-9);
        EXPECT_NEAR(nx / area, l.nx, kPrinted);
        EXPECT_NEAR(ny / area, l.ny, kPrinted);
        EXPECT_NEAR(nz / area, l.nz, kPrinted);
        EXPECT_NEAR(area, l.area, 0.5e-5 + 1e-9);
    }
}

void CompareWithListing(const std::vector<ListedSegment>& listed) {
    int total = 0;
    for (int row = 1; row <= WirCnt; ++row) total += WireTab.Segs[row];
    ASSERT_EQ(static_cast<int>(listed.size()), total);
    std::size_t i = 0;
    for (int row = 1; row <= WirCnt; ++row) {
        const int n = WireTab.Segs[row];
        const double dx = WireTab.X2[row] - WireTab.X1[row];
        const double dy = WireTab.Y2[row] - WireTab.Y1[row];
        const double dz = WireTab.Z2[row] - WireTab.Z1[row];
        for (int k = 1; k <= n; ++k, ++i) {
            SCOPED_TRACE("row " + std::to_string(row) + ", segment " + std::to_string(i + 1));
            const ListedSegment& s = listed[i];
            EXPECT_EQ(WireTab.Tag[row], s.tag);
            EXPECT_NEAR(WireTab.Rad[row], s.radius, kPrinted);
            if (WireTab.Orig[row] < 0) {
                EXPECT_EQ(dx * dx + dy * dy + dz * dz, 0) << "an arc or helix row has no end points";
                continue;
            }
            const double t = (k - 0.5) / n;
            EXPECT_NEAR(WireTab.X1[row] + t * dx, s.x, kPrinted);
            EXPECT_NEAR(WireTab.Y1[row] + t * dy, s.y, kPrinted);
            EXPECT_NEAR(WireTab.Z1[row] + t * dz, s.z, kPrinted);
            EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz) / n, s.length, kPrinted);
        }
    }
}

using testsupport::ReadFile;

class EngineGeometryTest : public decktest::DeckTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The deck read as a model is read.
    void Load(const std::string& deck) {
        Model(deck);
        ASSERT_TRUE(ReadInp(0));
    }
};

// The engine's own listing, kept with the deck.
TEST_F(EngineGeometryTest, StoredListingOfGrAndGm) {
    Load(ReadFile(testsupport::DataPath("model/engine/geom-gm-gr.nec")));
    EXPECT_EQ(WirCnt, 10);
    CompareWithListing(decktest::ListedSegments(ReadFile(testsupport::DataPath("model/engine/geom-gm-gr.out"))));
    EXPECT_TRUE(dialogs.messages().empty());
}

// The engine run live on decks written for the cards' corners: GX flags,
// GM rotations about all axes with tag selections and moves in place, arcs
// and helices among copies, patches (SP by centre, normal and area, SP with
// SC) copied and reflected, and GS cards, each scaling the structure built
// before it: one after the wires, one between them, one before them, two and
// three with GR, GM and GX copies after them, a quad as other programs write
// it.
TEST_P(EngineGeometryTest, LiveEngineRun) {
    const std::string name = GetParam();
    Load(ReadFile(testsupport::DataPath("model/engine/" + name + ".nec")));
    const std::string listing = RunEngine("test");
    ASSERT_FALSE(listing.empty());
    CompareWithListing(decktest::ListedSegments(listing));
    ComparePatches(ListedPatches(listing));
    EXPECT_TRUE(dialogs.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Decks, EngineGeometryTest,
                         ::testing::Values("geom-gm-gr", "gx-planes", "gm-rotate", "arcs-helix-gs", "patches",
                                           "gs-between", "gs-before", "gs-two", "gs-three-copies", "gs-quad"));

}  // namespace
