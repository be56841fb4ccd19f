// Cards the grid editor holds only in part are kept as nec2c reads them:
// the cards of a second structure (after NX) are not numbered by the first
// structure's wires, SY lines stay where they stood (the run works the
// definitions out in order, so a name defined again holds its earlier
// value for the cards before), and every CP card is written, not only the
// one the coupling panel shows. Each saved deck is judged by nec2c against
// the same edit made by hand.
#include <gmock/gmock.h>

#include "GrdTestSupport.h"
#include "editors/SegEditCases.h"
#include "support/Tools.h"

namespace grdtest {
namespace {

using segedit::Edited;
using segedit::IsolationRows;
using segedit::Join;

struct Case {
    const char* what;
    std::vector<std::string> deck;
    std::function<void(GrdDeck&)> edit;
    std::vector<std::pair<std::string, std::string>> byHand;  // lines of the deck made by hand
};

const std::vector<std::string> kTwoStructures{"CM two structures",
                                              "CE",
                                              "GW 1 11 0 0 -0.25 0 0 0.25 0.001",
                                              "GW 2 11 0.5 0 -0.25 0.5 0 0.25 0.001",
                                              "GE 0",
                                              "EX 0 1 5 0 1 0",
                                              "FR 0 1 0 0 300",
                                              "XQ",
                                              "NX",
                                              "CM second",
                                              "CE",
                                              "GW 1 11 0 0 -0.3 0 0 0.3 0.001",
                                              "GW 2 11 0.4 0 -0.3 0.4 0 0.3 0.001",
                                              "GE 0",
                                              "EX 0 1 6 0 1 0",
                                              "LD 4 2 6 6 50 0",
                                              "FR 0 1 0 0 300",
                                              "XQ",
                                              "EN"};

// The three segments of two CP cards, each excited in a run of its own.
const std::vector<std::string> kTwoCouplings{"CM coupling",
                                             "CE",
                                             "GW 1 11 0 0 -0.25 0 0 0.25 0.001",
                                             "GW 2 11 0.5 0 -0.25 0.5 0 0.25 0.001",
                                             "GW 3 11 1 0 -0.25 1 0 0.25 0.001",
                                             "GE 0",
                                             "FR 0 1 0 0 300",
                                             "CP 1 6 2 6",
                                             "CP 3 6 0 0",
                                             "EX 0 1 6 0 1 0",
                                             "XQ",
                                             "EX 0 2 6 0 1 0",
                                             "XQ",
                                             "EX 0 3 6 0 1 0",
                                             "XQ",
                                             "EN"};

TEST_F(GrdTest, CardsOfLaterStructuresAndEveryCouplingCardKeepWhatNec2cComputes) {
    REQUIRE_TOOL("nec2c");
    const std::vector<Case> cases{
        {"a wire of the first structure retagged: the second structure's cards stay",
         kTwoStructures,
         [](GrdDeck& d) { d.PutCel(1, 1, 2, "5"); },
         {{"GW 1 11 0 0 -0.25 0 0 0.25 0.001", "GW 5 11 0 0 -0.25 0 0 0.25 0.001"},
          {"EX 0 1 5 0 1 0", "EX 0 5 5 0 1 0"}}},
        {"a wire of the first structure deleted: the second structure's cards stay",
         kTwoStructures,
         [](GrdDeck& d) { d.DelRow(1, 2); },
         {{"GW 2 11 0.5 0 -0.25 0.5 0 0.25 0.001", ""}}},
        {"two CP cards, no edit", kTwoCouplings, [](GrdDeck&) {}, {}},
        {"two CP cards, the third wire retagged",
         kTwoCouplings,
         [](GrdDeck& d) { d.PutCel(1, 3, 2, "7"); },
         {{"GW 3 11 1 0 -0.25 1 0 0.25 0.001", "GW 7 11 1 0 -0.25 1 0 0.25 0.001"},
          {"CP 3 6 0 0", "CP 7 6 0 0"},
          {"EX 0 3 6 0 1 0", "EX 0 7 6 0 1 0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        root.write("hand.nec", Join(Edited(c.deck, c.byHand)));
        const EngineRun byHand = RunNec2c(root / "hand.nec");
        ASSERT_EQ(byHand.status, 0) << byHand.listing;
        Read(Join(c.deck));
        c.edit(deck);
        EXPECT_THAT(deck.LeftOut(), ::testing::IsEmpty());
        ASSERT_TRUE(deck.DataWrite(RootDir + "saved.nec"));
        const EngineRun saved = RunNec2c(root / "saved.nec");
        ASSERT_EQ(saved.status, 0) << root.read("saved.nec");
        ASSERT_EQ(saved.impedances.size(), byHand.impedances.size()) << root.read("saved.nec");
        for (std::size_t i = 0; i < saved.impedances.size(); ++i)
            EXPECT_NEAR(saved.impedances[i], byHand.impedances[i], 1e-6 * std::abs(byHand.impedances[i]))
                << root.read("saved.nec");
        EXPECT_EQ(IsolationRows(saved.listing), IsolationRows(byHand.listing)) << root.read("saved.nec");
        if (c.deck == kTwoCouplings)
            EXPECT_THAT(IsolationRows(saved.listing), ::testing::Contains(::testing::HasSubstr("-24.7")));
    }
}

// A symbol defined again further down: the source reads the first value,
// the load the second. The SY pre-processor and nec2c judge the save.
TEST_F(GrdTest, SymbolLinesStayWhereTheyStood) {
    REQUIRE_TOOL("nec2c");
    const std::vector<std::string>& redefined = segedit::kSymbolAgain;
    root.write("read.nec", Join(redefined));
    const auto asRead = segedit::Impedances(root / "read.nec");
    ASSERT_EQ(asRead.size(), 1u);
    Read(Join(redefined));
    ASSERT_TRUE(deck.DataWrite(RootDir + "saved.nec"));
    const auto saved = segedit::Impedances(root / "saved.nec");
    ASSERT_EQ(saved.size(), 1u) << root.read("saved.nec");
    EXPECT_NEAR(std::abs(saved[0] - asRead[0]), 0, 1e-6 * std::abs(asRead[0])) << root.read("saved.nec");
    // A symbol row added below the others goes after the last one.
    const int row = deck.AddRow(0);
    deck.PutRow(0, row, std::to_string(row) + "\tg=2");
    const std::vector<std::string> lines = Lines();
    const auto at = [&](const std::string& start) {
        return std::find_if(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    };
    EXPECT_LT(at("SY f=8"), at("SY g=2")) << Join(lines);
    EXPECT_LT(at("SY g=2"), at("LD")) << Join(lines);
}

}  // namespace
}  // namespace grdtest
