// The engine is the judge: the wires that the geometry cards build in the
// tables must be the wires the NEC engine builds from the same deck. Each
// segment of the engine's listing (centre, length, radius, tag) is compared
// with the segment the table rows give, to the listing's printed precision.
// Arc and helix rows carry no end points; for them tag, radius and segment
// count are compared.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "model/CardFields.h"
#include "model/GeoCards.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "support/TestRoot.h"
#include "support/Tools.h"

namespace {

struct Segment {
    double x, y, z, length, radius;
    int tag;
};

struct ListedPatch {
    double x, y, z, nx, ny, nz, area;
};

// Half a unit of the listing's last printed digit (4 decimals), plus slack
// for the binary value behind the printed one.
constexpr double kPrinted = 0.5e-4 + 1e-9;

// SP begins a patch: its shape from NS (0 arbitrary: centre, normal and
// area), corners 1 and 2; SC gives corners 3 and 4 (a rectangle completes
// corner 4 from the other three).
void ReadPatch(const std::string& name, const std::string& line) {
    const int p = name == "SP" ? ++PatCnt : PatCnt;
    const int first = name == "SP" ? 1 : 3;
    if (name == "SP") {
        PatchTab.Shape[p] = "PRTQ"[std::clamp(CardInt(line, -3), 0, 3)];
        PatchTab.Nx[p] = PatchTab.Ny[p] = 1;
    }
    for (int k = 0; k < 2; ++k) {
        PatchTab.X[p][first + k] = CardReal(line, -(4 + 3 * k));
        PatchTab.Y[p][first + k] = CardReal(line, -(5 + 3 * k));
        PatchTab.Z[p][first + k] = CardReal(line, -(6 + 3 * k));
    }
    if (PatchTab.Shape[p] == 'P') SetPatch(p);
    if (name == "SC" && PatchTab.Shape[p] == 'R')
        for (auto* c : {&PatchTab.X, &PatchTab.Y, &PatchTab.Z})
            (*c)[p][4] = (*c)[p][3] + (*c)[p][1] - (*c)[p][2];
}

// Reads the geometry cards of a deck into the tables as the deck loader
// does: GW rows with their ends, GA and GH rows without, SP and SC patches,
// the card actions for GM, GR and GX, and the GS scale applied after the
// last card.
void LoadGeometry(const std::string& deck) {
    ResetModelTables();
    OutLoaded = 0;
    std::istringstream in(deck);
    std::string line;
    double scale = 1;
    while (std::getline(in, line)) {
        const std::string name = line.substr(0, 2);
        if (name == "GW" || name == "GA" || name == "GH") {
            const int row = ++WirCnt;
            WireTab.Tag[row] = CardInt(line, -2);
            WireTab.Segs[row] = std::max(1, CardInt(line, -3));
            const bool straight = name == "GW";
            WireTab.Orig[row] = straight ? row : -row;
            WireTab.X1[row] = straight ? CardReal(line, -4) : 0;
            WireTab.Y1[row] = straight ? CardReal(line, -5) : 0;
            WireTab.Z1[row] = straight ? CardReal(line, -6) : 0;
            WireTab.X2[row] = straight ? CardReal(line, -7) : 0;
            WireTab.Y2[row] = straight ? CardReal(line, -8) : 0;
            WireTab.Z2[row] = straight ? CardReal(line, -9) : 0;
            WireTab.Rad[row] = CardReal(line, name == "GA" ? -7 : -10);
        } else if (name == "SP" || name == "SC") {
            ReadPatch(name, line);
        } else if (name == "GM") {
            ASSERT_EQ(CardGM(line), kCardDone) << line;
        } else if (name == "GR") {
            ASSERT_EQ(CardGR(line), kCardDone) << line;
        } else if (name == "GX") {
            ASSERT_EQ(CardGX(line), kCardDone) << line;
        } else if (name == "GS") {
            scale = CardReal(line, -4);
        } else if (name == "GE") {
            break;
        }
    }
    for (int row = 1; row <= WirCnt; ++row)
        for (auto* field :
             {&WireTab.X1, &WireTab.Y1, &WireTab.Z1, &WireTab.X2, &WireTab.Y2, &WireTab.Z2, &WireTab.Rad})
            (*field)[row] *= scale;
}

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

// The segment table of an engine listing ("SEG  COORDINATES OF SEGM CENTER").
std::vector<Segment> ListedSegments(const std::string& listing) {
    std::vector<Segment> segments;
    std::istringstream in = TableAfter(listing, "COORDINATES OF SEGM CENTER", 1);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        double seg, x, y, z, length, alpha, beta, radius, before, self, after;
        int tag;
        if (!(row >> seg >> x >> y >> z >> length >> alpha >> beta >> radius >> before >> self >> after >>
              tag))
            break;
        segments.push_back({x, y, z, length, radius, tag});
    }
    return segments;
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

void CompareWithListing(const std::vector<Segment>& listed) {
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
            const Segment& s = listed[i];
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

class EngineGeometryTest : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override { OutLoaded = 0; }
    platform::ScriptedDialogs dialogs;
};

// The engine's own listing, kept with the deck.
TEST(EngineGeometry, StoredListingOfGrAndGm) {
    platform::ScriptedDialogs dialogs;
    LoadGeometry(ReadFile(testsupport::DataPath("model/engine/geom-gm-gr.nec")));
    EXPECT_EQ(WirCnt, 10);
    CompareWithListing(ListedSegments(ReadFile(testsupport::DataPath("model/engine/geom-gm-gr.out"))));
    EXPECT_TRUE(dialogs.messages().empty());
}

// The engine run live on decks written for the cards' corners: GX flags,
// GM rotations about all axes with tag selections and moves in place, arcs
// and helices among copies, a GS scale, and patches (SP by centre, normal
// and area, SP with SC) copied and reflected.
TEST_P(EngineGeometryTest, LiveEngineRun) {
    REQUIRE_TOOL("nec2c");
    const QString engine = QStandardPaths::findExecutable("nec2c");
    const std::string name = GetParam();
    testsupport::TempRoot root;
    const std::string deck = ReadFile(testsupport::DataPath("model/engine/" + name + ".nec"));
    root.write("out/" + name + ".nec", deck);
    const QString in = QString::fromStdString((root / ("out/" + name + ".nec")).string());
    const QString out = QString::fromStdString((root / ("out/" + name + ".out")).string());
    QProcess run;
    run.start(engine, QStringList{"-i", in, "-o", out});
    ASSERT_TRUE(run.waitForFinished(120000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    LoadGeometry(deck);
    const std::string listing = root.read("out/" + name + ".out");
    CompareWithListing(ListedSegments(listing));
    ComparePatches(ListedPatches(listing));
    EXPECT_TRUE(dialogs.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Decks, EngineGeometryTest,
                         ::testing::Values("geom-gm-gr", "gx-planes", "gm-rotate", "arcs-helix-gs",
                                           "patches"));

}  // namespace
