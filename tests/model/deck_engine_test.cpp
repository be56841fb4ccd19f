// The engine is the judge of the working deck: the golden deck becomes the
// exact out/<short name>.inp, the nec2c engine accepts it and builds the
// segments the tables hold; and every deck whose engine listing is clean
// fills the tables with the counts the listing reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DeckTestSupport.h"
#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/SegRef.h"
#include "model/Tables.h"
#include "platform/core/Process.h"
#include "shell/lib/Cells.h"
#include "shell/lib/FileHelpers.h"
#include "support/Tools.h"

namespace {

using decktest::CountListing;
using decktest::ListedSegments;
using decktest::ReadFile;
namespace fs = std::filesystem;

// Half a unit of the listing's last printed digit, plus the binary slack.
constexpr double kPrinted = 0.5e-4 + 1e-9;

class DeckEngineTest : public decktest::DeckTest {
protected:
    bool LoadFile(const fs::path& deck) {
        const std::string name = deck.stem().string();
        Model(ReadFile(deck), name);
        return ReadInp(0);
    }
};

int WireSegments() {
    int sum = 0;
    for (int row = 1; row <= WirCnt; ++row) sum += WireTab.Segs[row];
    return sum;
}

int TablePatches() {
    int sum = 0;
    for (int p = 1; p <= PatCnt; ++p) sum += PatchTab.Nx[p] * PatchTab.Ny[p];
    return sum;
}

// The counts the main window shows against the listing's.
void CompareCounts(const std::string& listing) {
    const auto c = CountListing(listing);
    ASSERT_FALSE(c.error);
    EXPECT_EQ(WireSegments(), c.segments);
    EXPECT_EQ(WirCnt, c.wires);
    // The engine splits a patch that a wire ends on into four.
    EXPECT_LE(TablePatches(), c.patches);
    EXPECT_EQ((c.patches - TablePatches()) % 3, 0);
    EXPECT_EQ(SrcCnt, c.sources);
    EXPECT_EQ(LdCnt, c.loads);
    EXPECT_NEAR(Freq, c.freq, c.freq * 5e-5);
    EXPECT_EQ(std::max(1, NrSteps), c.freqSteps);
}

// Every straight wire row against the engine's segments: centre, length,
// radius and tag, to the listing's printed precision.
void CompareSegments(const std::string& listing) {
    const auto listed = ListedSegments(listing);
    ASSERT_EQ(static_cast<int>(listed.size()), WireSegments());
    std::size_t i = 0;
    for (int row = 1; row <= WirCnt; ++row) {
        const int n = WireTab.Segs[row];
        const double dx = WireTab.X2[row] - WireTab.X1[row], dy = WireTab.Y2[row] - WireTab.Y1[row],
                     dz = WireTab.Z2[row] - WireTab.Z1[row];
        for (int k = 1; k <= n; ++k, ++i) {
            SCOPED_TRACE("row " + std::to_string(row) + ", segment " + std::to_string(k));
            const auto& s = listed[i];
            const double t = (k - 0.5) / n;
            EXPECT_EQ(WireTab.Tag[row], s.tag);
            EXPECT_NEAR(WireTab.Rad[row], s.radius, kPrinted);
            EXPECT_NEAR(WireTab.X1[row] + t * dx, s.x, kPrinted);
            EXPECT_NEAR(WireTab.Y1[row] + t * dy, s.y, kPrinted);
            EXPECT_NEAR(WireTab.Z1[row] + t * dz, s.z, kPrinted);
            EXPECT_NEAR(WirLen(row) / n, s.length, kPrinted);
        }
    }
}

// Symbols, chains, expressions, unit suffixes, percent segments, a TAB
// line, a card without blanks and a deck without CE become the exact
// working deck; the engine takes it and builds the tables' geometry.
TEST_F(DeckEngineTest, GoldenWorkingDeck) {
    ASSERT_TRUE(LoadFile(testsupport::DataPath("deck/golden.nec")));
    EXPECT_EQ(Out("golden"), ReadFile(testsupport::DataPath("deck/golden.inp")));
    EXPECT_TRUE(dialogs.messages().empty());
    ASSERT_EQ(WirCnt, 4);
    ASSERT_EQ(SrcCnt, 1);
    EXPECT_EQ(SrcTab.Seg[1], 11);
    ASSERT_EQ(LdCnt, 2);
    EXPECT_EQ(LoadTab.Seg1[2], 3);
    EXPECT_EQ(LoadTab.Seg2[2], 9);
    EXPECT_EQ(TlTab.Seg1[1], 21);
    EXPECT_DOUBLE_EQ(Freq, 14.2);
    const std::string listing = RunEngine("golden");
    if (listing.empty()) return;  // reported by Nec2cListing
    CompareCounts(listing);
    CompareSegments(listing);
}

// The engine's stored listings of the decks that it ran without error.
TEST_F(DeckEngineTest, CountsAgreeWithStoredListings) {
    int decks = 0;
    for (const auto& entry : fs::directory_iterator(testsupport::DataPath("deck/listings"))) {
        if (entry.path().extension() != ".nec") continue;
        SCOPED_TRACE(entry.path().filename().string());
        dialogs.calls.clear();
        ASSERT_TRUE(LoadFile(entry.path()));
        EXPECT_TRUE(dialogs.messages().empty());
        fs::path listing = entry.path();
        CompareCounts(ReadFile(listing.replace_extension(".out")));
        ++decks;
    }
    EXPECT_EQ(decks, 20);
}

// The example models, through the live engine.
TEST_F(DeckEngineTest, ExamplesRunThroughTheEngine) {
    REQUIRE_TOOL("nec2c");
    for (const auto& entry : fs::directory_iterator(fs::path(ZEMIO_SOURCE_DIR) / "examples")) {
        if (entry.path().extension() != ".nec") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ASSERT_TRUE(LoadFile(entry.path()));
        const std::string listing = RunEngine(ShortName(entry.path().stem().string()));
        CompareCounts(listing);
        CompareSegments(listing);
    }
}

// The impedance row of a listing's first input-parameter table.
std::string InputRow(const std::string& listing) {
    std::size_t at = listing.find("ANTENNA INPUT PARAMETERS");
    for (int line = 0; line < 3 && at != std::string::npos; ++line) at = listing.find('\n', at + 1);
    return at == std::string::npos ? std::string() : listing.substr(at + 1, listing.find('\n', at + 1) - at - 1);
}

// The first wire row of the model tables, as text.
std::string FirstWire() {
    std::ostringstream out;
    out.precision(17);
    out << WirCnt << " " << WireTab.Tag[1] << " " << WireTab.Segs[1] << " " << WireTab.X1[1] << " "
        << WireTab.Y1[1] << " " << WireTab.Z1[1] << " " << WireTab.X2[1] << " " << WireTab.Y2[1] << " "
        << WireTab.Z2[1] << " " << WireTab.Rad[1];
    return out.str();
}

// Fields apart by blanks, TABs and commas in any mix are read as the engine
// reads them: the same model as the plain line, and the engine computes the
// same on the original deck and on the working deck. A TAB field holding an
// expression stays one expression, and what is no deck line is still
// refused.
TEST_F(DeckEngineTest, FieldSeparatorsAsTheEngineReadsThem) {
    REQUIRE_TOOL("nec2c");
    const auto deck = [](const std::string& wire) {
        return "CE\r\n" + wire + "\r\nGE 0\r\nEX 0 3 11 0 1 0\r\nFR 0 1 0 0 30 0\r\nXQ\r\nEN\r\n";
    };
    Model(deck("GW 3 21 2 -4.8 0 2 4.8 0 1e-03"), "plain");
    ASSERT_TRUE(ReadInp(0));
    const std::string wire = FirstWire(), row = InputRow(RunEngine("plain"));
    ASSERT_FALSE(row.empty());
    for (const char* line : {
             "GW\t3 21  2.0000000000000001 -4.8 0 2 4.8 0 1e-03",  // a TAB, then blanks
             "GW\t3\t21\t2\t-4.8\t0\t2\t4.8\t0\t1e-03",
             "GW 3\t21\t 2 -4.8 0 2 4.8 0 1e-03",
             "GW\t\t3\t21 2\t-4.8 0\t\t2 4.8 0 1e-03",
             "GW\t3\t \t21\t,\t2 -4.8 0\t  \t2 4.8 0 1e-03",  // blanks or a comma between TABs
             "GW\t3, 21,2 -4.8\t0 2,4.8 0 1e-03",
             "GW,3,21,2,-4.8,0,2,4.8,0,1e-03",
             "GW 3 , 21 ,, 2 -4.8 0 2 4.8 0 1e-03",
         }) {
        SCOPED_TRACE(line);
        dialogs.calls.clear();
        Model(deck(line), "mixed");
        ASSERT_TRUE(ReadInp(0));
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages().front();
        EXPECT_EQ(FirstWire(), wire);
        EXPECT_EQ(InputRow(RunEngine("mixed")), row);
        EXPECT_EQ(InputRow(testsupport::Nec2cListing(root / "models/mixed.nec", root / "models/mixed.out")), row);
    }
    struct Refused {
        const char* line;
        const char* message;
    };
    for (const Refused& c : {
             Refused{"GW 3;21;2;-4.8;0;2;4.8;0;1e-03", "Parser: Syntax error, token= ';'"},
             Refused{"GW\t3 21 2 -h 0 2 4.8 0 1e-03", "Parser: Syntax error, token= '21'"},
         }) {
        SCOPED_TRACE(c.line);
        dialogs.calls.clear();
        Model(deck(c.line), "refused");
        ReadInp(0);
        ASSERT_FALSE(dialogs.messages().empty());
        EXPECT_EQ(dialogs.messages().front(), c.message);
    }
}

}  // namespace
