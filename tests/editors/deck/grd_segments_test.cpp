// The cards that name segments (EX, LD, TL, NT, CP, PT; by tag, by number
// over the structure, on a tag several wires bear, on GM copies, after the
// first run) keep their segments through every row operation of the
// geometry grid: a deleted, cut, pasted, inserted, re-segmented or retagged
// wire, a unit switch. A save used to leave them where they were, so that
// nec2c computed another antenna or none. Each saved deck is judged by
// nec2c against the same edit made by hand; a card whose segment went is
// named before the save and left out.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <random>

#include "GrdTestSupport.h"
#include "editors/SegEditCases.h"
#include "shell/lib/Fields.h"
#include "support/Tools.h"

namespace grdtest {
namespace {

using Edit = std::function<void(GrdDeck&)>;

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Three wires: a short one first, then the driven wire and the last one;
// a network between the centres of the last two, by structure numbers.
const std::vector<std::string> kThree{"CM three wires",
                                      "CE",
                                      "GW 1 5 -1 0 -0.2 -1 0 0.2 0.001",
                                      "GW 2 11 0 0 -0.25 0 0 0.25 0.001",
                                      "GW 3 11 0.5 0 -0.25 0.5 0 0.25 0.001",
                                      "GE 0",
                                      "NT 0 11 0 22 0 0 0 0.02 0 0",
                                      "EX 0 2 6 0 1 0",
                                      "FR 0 1 0 0 300",
                                      "XQ",
                                      "EN"};
// The same with the network by tags.
const std::vector<std::string> kThreeByTag{"CM three wires",
                                           "CE",
                                           "GW 1 5 -1 0 -0.2 -1 0 0.2 0.001",
                                           "GW 2 11 0 0 -0.25 0 0 0.25 0.001",
                                           "GW 3 11 0.5 0 -0.25 0.5 0 0.25 0.001",
                                           "GE 0",
                                           "NT 1 3 3 6 0 0 0 0.02 0 0",
                                           "EX 0 2 6 0 1 0",
                                           "FR 0 1 0 0 300",
                                           "XQ",
                                           "EN"};
// Four wires with a load, a network, a line, a coupling, a print card and,
// after the first run, a line on the third wire.
const std::vector<std::string> kFour{"CM four wires",
                                     "CE",
                                     "GW 1 11 -0.5 0 -0.25 -0.5 0 0.25 0.001",
                                     "GW 2 11 0 0 -0.25 0 0 0.25 0.001",
                                     "GW 3 11 0.5 0 -0.25 0.5 0 0.25 0.001",
                                     "GW 4 11 1 0 -0.25 1 0 0.25 0.001",
                                     "GE 0",
                                     "LD 4 3 6 6 10 5",
                                     "EX 0 2 6 0 1 0",
                                     "NT 2 4 0 36 0 0 0 0.01 0 0",
                                     "TL 3 3 4 3 75 0.3 0 0 0 0",
                                     "CP 0 17 0 28",
                                     "FR 0 1 0 0 300",
                                     "PT 0 3 1 11",
                                     "XQ",
                                     "RP 0 1 1 1000 90 0 0 0",
                                     "TL 3 5 4 5 50 0.2 0 0 0 0",
                                     "XQ",
                                     "EN"};
// Two wires of one tag, fed at the centre of the second.
const std::vector<std::string> kOneTag{"CM one tag",
                                       "CE",
                                       "GW 1 13 0 0 -0.5 0 0 0 0.001",
                                       "GW 1 13 0 0 0 0 0 0.5 0.001",
                                       "GE 0",
                                       "EX 0 1 20 0 1 0",
                                       "FR 0 1 0 0 150",
                                       "XQ",
                                       "EN"};
// A wire and its GM copies of the same tag, fed on the last copy.
const std::vector<std::string> kCopies{"CM copies of one tag", "CE",   "GW 1 9 0 0 -0.25 0 0 0.25 0.001",
                                       "GM 0 5 0 0 0 0.3 0 0", "GE 0", "EX 0 1 50 0 1 0",
                                       "FR 0 1 0 0 300",       "XQ",   "EN"};

// The deck with line `at` replaced by each of with (none: the line goes).
std::vector<std::string> With(std::vector<std::string> deck, std::size_t at, std::vector<std::string> with) {
    deck.erase(deck.begin() + static_cast<std::ptrdiff_t>(at));
    deck.insert(deck.begin() + static_cast<std::ptrdiff_t>(at), with.begin(), with.end());
    return deck;
}

struct Case {
    const char* what;
    std::vector<std::string> deck;
    Edit edit;
    std::vector<std::string> byHand;
    std::vector<std::string> named;  // the cards the question names
    double tolerance = 1e-9;         // of the impedances, relative
    std::vector<std::string> moved = {};  // the cards the check names: another run's they act in now
};

TEST_F(GrdTest, RowOperationsKeepTheCardsThatNameSegments) {
    REQUIRE_TOOL("nec2c");
    const auto segs = [](int row, const char* n) { return [=](GrdDeck& d) { d.PutCel(1, row, 3, n); }; };
    const auto tag = [](int row, const char* t) { return [=](GrdDeck& d) { d.PutCel(1, row, 2, t); }; };
    const auto del = [](int row) { return [=](GrdDeck& d) { d.DelRow(1, row); }; };
    const std::string added = "Wire\t4\t7\t-2\t0\t-0.2\t-2\t0\t0.2\t0.001";
    const std::vector<Case> cases{
        {"deleted: numbers over the structure move",
         kThree,
         del(1),
         With(With(kThree, 2, {}), 5, {"NT 0 6 0 17 0 0 0 0.02 0 0"}),
         {}},
        {"cut and pasted after the last row",
         kThree,
         [](GrdDeck& d) { d.PasteRows(1, 3, d.CutRow(1, 1)); },
         With(With(With(kThree, 2, {}), 3, {"GW 3 11 0.5 0 -0.25 0.5 0 0.25 0.001", kThree[2]}), 6,
              {"NT 0 6 0 17 0 0 0 0.02 0 0"}),
         {}},
        {"cut and pasted back before its row",
         kFour,
         [](GrdDeck& d) { d.PasteRows(1, 3, d.CutRow(1, 3)); },
         kFour,
         {}},
        {"pasted before the first row",
         kThree,
         [&](GrdDeck& d) { d.PasteRows(1, 1, added); },
         With(With(kThree, 2, {"GW 4 7 -2 0 -0.2 -2 0 0.2 0.001", kThree[2]}), 7,
              {"NT 0 18 0 29 0 0 0 0.02 0 0"}),
         {}},
        {"inserted and typed in",
         kThree,
         [](GrdDeck& d) {
             d.InsRow(1, 2, "");
             d.PutRow(1, 2, "2\tWire\t4\t3\t-2\t0\t-0.1\t-2\t0\t0.1\t0.001");
         },
         With(With(kThree, 3, {"GW 4 3 -2 0 -0.1 -2 0 0.1 0.001", kThree[3]}), 7,
              {"NT 0 14 0 25 0 0 0 0.02 0 0"}),
         {}},
        {"segments changed before the numbered wires",
         kThree,
         segs(1, "7"),
         With(With(kThree, 2, {"GW 1 7 -1 0 -0.2 -1 0 0.2 0.001"}), 6, {"NT 0 13 0 24 0 0 0 0.02 0 0"}),
         {}},
        {"tag changed under a network",
         kThreeByTag,
         tag(1, "7"),
         With(With(kThreeByTag, 2, {"GW 7 5 -1 0 -0.2 -1 0 0.2 0.001"}), 6, {"NT 7 3 3 6 0 0 0 0.02 0 0"}),
         {}},
        {"tag changed under the source",
         kThreeByTag,
         tag(2, "7"),
         With(With(kThreeByTag, 3, {"GW 7 11 0 0 -0.25 0 0 0.25 0.001"}), 7, {"EX 0 7 6 0 1 0"}),
         {}},
        {"unit switch", kThree, [](GrdDeck& d) { d.ChooseScale(2); }, kThree, {}, 1e-5},
        {"first of four deleted",
         kFour,
         del(1),
         With(With(With(kFour, 2, {}), 8, {"NT 2 4 0 25 0 0 0 0.01 0 0"}), 10, {"CP 0 6 0 17"}),
         {}},
        {"third of four deleted: its cards go",
         kFour,
         del(3),
         With(With(With(With(With(With(With(kFour, 16, {}), 13, {}), 11, {}), 10, {}), 9,
                        {"NT 2 4 0 25 0 0 0 0.01 0 0"}),
                   7, {}),
              4, {}),
         {"LD 4 3 6 6 10 5", "TL 3 3 4 3 75 0.3 0 0 0 0", "CP 0 17 0 28", "PT 0 3 1 11",
          "TL 3 5 4 5 50 0.2 0 0 0 0"},
         1e-9,
         // The second run's line gone with its wire, nothing makes the
         // second run solve anew: the run is gone, named by its XQ.
         {"XQ"}},
        {"segments of the first of one tag's wires",
         kOneTag,
         segs(1, "15"),
         With(With(kOneTag, 2, {"GW 1 15 0 0 -0.5 0 0 0 0.001"}), 5, {"EX 0 1 22 0 1 0"}),
         {}},
        {"the first of one tag's wires deleted",
         kOneTag,
         del(1),
         With(With(kOneTag, 2, {}), 4, {"EX 0 1 7 0 1 0"}),
         {}},
        {"segments of a wire GM copies",
         kCopies,
         segs(1, "11"),
         With(With(kCopies, 2, {"GW 1 11 0 0 -0.25 0 0 0.25 0.001"}), 5, {"EX 0 1 60 0 1 0"}),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        root.write("hand.nec", Join(c.byHand));
        const EngineRun byHand = RunNec2c(root / "hand.nec");
        ASSERT_FALSE(byHand.impedances.empty()) << root.read("hand.nec");
        Read(Join(c.deck));
        c.edit(deck);
        EXPECT_EQ(deck.LeftOut(), c.named);
        EXPECT_EQ(deck.Moved(), c.moved);
        ASSERT_TRUE(deck.DataWrite(RootDir + "saved.nec"));
        const EngineRun saved = RunNec2c(root / "saved.nec");
        ASSERT_EQ(saved.impedances.size(), byHand.impedances.size()) << root.read("saved.nec");
        for (std::size_t i = 0; i < saved.impedances.size(); ++i)
            EXPECT_NEAR(saved.impedances[i], byHand.impedances[i],
                        c.tolerance * std::abs(byHand.impedances[i]))
                << root.read("saved.nec") << "\nby hand:\n"
                << root.read("hand.nec");
    }
}

// The table both editors run (tests/editors/SegEditCases.h): lowered and
// raised counts under every kind of card, symbols and percent positions,
// GM tag selections, load ranges by structure number. The grid editor
// moves no end (it re-segments nothing by length).
TEST_F(GrdTest, TheWireEditsOfBothEditorsKeepTheAntenna) {
    REQUIRE_TOOL("nec2c");
    for (const segedit::Case& c : segedit::Cases()) {
        if (c.op == segedit::Op::MoveEnd) continue;
        SCOPED_TRACE(c.what);
        root.write("hand.nec", segedit::Join(c.byHand));
        const auto byHand = segedit::Impedances(root / "hand.nec");
        ASSERT_FALSE(byHand.empty()) << root.read("hand.nec");
        Read(segedit::Join(c.deck));
        if (c.op == segedit::Op::Segs) deck.PutCel(1, c.row, 3, c.value);
        if (c.op == segedit::Op::Tag) deck.PutCel(1, c.row, 2, c.value);
        if (c.op == segedit::Op::Delete) deck.DelRow(1, c.row);
        EXPECT_EQ(deck.LeftOut(), c.named);
        EXPECT_THAT(deck.Moved(), ::testing::IsEmpty());
        ASSERT_TRUE(deck.DataWrite(RootDir + "saved.nec"));
        std::vector<std::string> saved;
        for (const std::string& line : Lines()) saved.push_back(CardShown(line));
        for (const std::string& line : c.holds)
            EXPECT_NE(std::find(saved.begin(), saved.end(), line), saved.end()) << line << "\n"
                                                                                << root.read("saved.nec");
        const auto z = segedit::Impedances(root / "saved.nec");
        ASSERT_EQ(z.size(), byHand.size()) << root.read("saved.nec");
        for (std::size_t i = 0; i < z.size(); ++i)
            EXPECT_LE(std::abs(z[i] - byHand[i]), 1e-6 * std::abs(byHand[i]))
                << z[i] << " by hand " << byHand[i] << "\n"
                << root.read("saved.nec");
    }
}

// A reference the editor cannot work out (a name no symbol defines, which
// the pre-processor reads as 0) is named once the wires change, not kept
// as it was.
TEST_F(GrdTest, AReferenceThatCannotBeWorkedOutIsNamedWhenTheWiresChange) {
    Read(segedit::Join({"CM", "CE", "GW 1 5 -1 0 -0.2 -1 0 0.2 0.001", "GW 2 11 0 0 -0.25 0 0 0.25 0.001",
                        "GE 0", "EX 0 feed 6 0 1 0", "FR 0 1 0 0 300", "XQ", "EN"}));
    EXPECT_TRUE(deck.LeftOut().empty());
    deck.PutCel(1, 2, 3, "13");
    EXPECT_THAT(deck.LeftOut(), ::testing::ElementsAre("EX 0 feed 6 0 1 0"));
}

// A card whose wire went comes back with it while the user left it alone
// (a cut row pasted back), and counts as the user's own once retyped; a
// save leaves the others out of the file and the grids.
TEST_F(GrdTest, ACardWhoseWireWentIsNamedUntilItsWireComesBack) {
    Read(Join(kFour));
    const std::string cut = deck.CutRow(1, 3);
    EXPECT_THAT(deck.LeftOut(),
                ::testing::ElementsAre("LD 4 3 6 6 10 5", "TL 3 3 4 3 75 0.3 0 0 0 0", "CP 0 17 0 28",
                                       "PT 0 3 1 11", "TL 3 5 4 5 50 0.2 0 0 0 0"));
    deck.PutCel(3, 1, 2, "2");  // the load retyped onto tag 2
    EXPECT_THAT(deck.LeftOut(), ::testing::ElementsAre("TL 3 3 4 3 75 0.3 0 0 0 0", "CP 0 17 0 28",
                                                       "PT 0 3 1 11", "TL 3 5 4 5 50 0.2 0 0 0 0"));
    deck.PasteRows(1, 3, cut);
    EXPECT_TRUE(deck.LeftOut().empty());
    EXPECT_EQ(deck.GetCel(4, 2, 2), "3");  // the line on its wire's tag again
    deck.DelRow(1, 4);
    EXPECT_THAT(deck.LeftOut(),
                ::testing::ElementsAre("NT 2 4 0 36 0 0 0 0.01 0 0", "TL 3 3 4 3 75 0.3 0 0 0 0",
                                       "TL 3 5 4 5 50 0.2 0 0 0 0"));
    deck.ForgetLeftOut();
    EXPECT_TRUE(deck.LeftOut().empty());
    EXPECT_EQ(deck.Grd[4].Rows(), 2);  // the headings and the input row
    for (const std::string& line : Lines())
        EXPECT_FALSE(line.starts_with("TL") || line.starts_with("NT")) << line;
}

// A GM card that copies no wire any more is named with the load on its
// copy until the wire comes back; a save leaves it out of the grid too.
TEST_F(GrdTest, AGmCardThatCopiesNothingAnyMoreIsNamedUntilItsWireComesBack) {
    Read(segedit::Join(segedit::kCopyTag));
    const std::string cut = deck.CutRow(1, 2);
    EXPECT_THAT(deck.LeftOut(), ::testing::ElementsAre("GM 10 1 0 0 0 0 1 0 2", "LD 4 12 6 6 10 5"));
    deck.PasteRows(1, 2, cut);
    EXPECT_TRUE(deck.LeftOut().empty());
    deck.DelRow(1, 2);
    deck.ForgetLeftOut();
    EXPECT_TRUE(deck.LeftOut().empty());
    EXPECT_EQ(deck.Grd[1].Rows(), 3);  // the headings, the first wire and the input row
    for (const std::string& line : Lines()) EXPECT_FALSE(line.starts_with("GM")) << line;
}

// nec2c lets a group of LD, EX or NT/TL cards that follows another card
// replace the group of its kind before it; a save used to write all rows
// of a kind together, so that loads, sources and networks the deck drops
// came back. Saved with no edit, with a row added, and with a row cut and
// pasted back, each deck computes what it computed as read.
TEST_F(GrdTest, ASaveKeepsTheCardGroupsNec2cReads) {
    REQUIRE_TOOL("nec2c");
    const std::vector<std::string> head{"CM groups", "CE", "GW 1 9 0 0 -0.3 0 0 0.3 0.001",
                                        "GW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001", "GE 0"};
    auto deckOf = [&](std::vector<std::string> cards) {
        std::vector<std::string> d = head;
        d.insert(d.end(), cards.begin(), cards.end());
        d.insert(d.end(), {"XQ", "EN"});
        return d;
    };
    const std::vector<std::vector<std::string>> decks{
        deckOf({"LD 4 2 5 5 500 0", "EX 0 1 5 0 1 0", "LD 4 1 2 2 40 0", "FR 0 1 0 0 250"}),
        deckOf({"EX 0 1 5 0 1 0", "LD 4 1 2 2 40 0", "EX 0 2 5 0 1 0", "FR 0 1 0 0 250"}),
        deckOf({"EX 0 1 5 0 1 0", "NT 1 3 2 3 0 0.02 0 0 0 0", "LD 4 1 2 2 40 0", "TL 1 7 2 7 50 0.1 0 0 0 0",
                "FR 0 1 0 0 250"}),
        deckOf({"LD 4 2 5 5 500 0", "GN -1", "LD 4 1 2 2 40 0", "EX 0 1 5 0 1 0", "FR 0 1 0 0 250"}),
        deckOf({"EX 0 1 5 0 1 0", "LD 4 2 5 5 500 0", "FR 0 1 0 0 250", "LD 4 1 2 2 40 0"}),
    };
    const std::vector<std::pair<const char*, Edit>> edits{
        {"no edit", [](GrdDeck&) {}},
        {"a load of 0 ohm added after the last",
         [](GrdDeck& d) { d.PasteRows(3, d.Grd[3].Rows() - 1, "Impedance\t1\t9\t9\t0\t0"); }},
        {"the first load cut and pasted back", [](GrdDeck& d) { d.PasteRows(3, 1, d.CutRow(3, 1)); }},
    };
    for (const std::vector<std::string>& d : decks) {
        for (const auto& [what, edit] : edits) {
            SCOPED_TRACE(Join(d) + what);
            root.write("read.nec", Join(d));
            const EngineRun asRead = RunNec2c(root / "read.nec");
            ASSERT_EQ(asRead.impedances.size(), 2u) << asRead.listing;
            Read(Join(d));
            edit(deck);
            ASSERT_TRUE(deck.DataWrite(RootDir + "saved.nec"));
            const EngineRun saved = RunNec2c(root / "saved.nec");
            ASSERT_EQ(saved.impedances.size(), 2u) << root.read("saved.nec");
            for (std::size_t i = 0; i < 2; ++i)
                EXPECT_NEAR(saved.impedances[i], asRead.impedances[i], 1e-6 * std::abs(asRead.impedances[i]))
                    << root.read("saved.nec");
        }
    }
}

// A load by percent on the first of two wires that share tag 2.
const std::vector<std::string> kPercentOnSharedTag{"CM",
                                                   "CE",
                                                   "GW 2 9 0 0 -0.3 0 0 0.3 0.001",
                                                   "GW 2 5 0.25 0 -0.3 0.25 0 0.3 0.001",
                                                   "GE 0",
                                                   "LD 4 2 50% 50% 10 0",
                                                   "EX 0 2 3 0 1 0",
                                                   "FR 0 1 0 0 250",
                                                   "XQ",
                                                   "EN"};

// Where a row operation leaves a card on another wire (a percent position
// follows the first wire of its tag), the check before the save names it
// by its line as read; a cell left as it was, or a value typed, is no
// edit of its place; a segment typed anew is the user's own.
TEST_F(GrdTest, TheSaveCheckNamesACardARowOperationMoved) {
    const std::vector<std::string>& pct = kPercentOnSharedTag;
    Read(Join(pct));
    EXPECT_THAT(deck.Moved(), ::testing::IsEmpty());
    deck.PasteRows(1, 3, deck.CutRow(1, 1));
    EXPECT_THAT(deck.Moved(), ::testing::ElementsAre("LD 4 2 50% 50% 10 0"));
    deck.PutCel(3, 1, 3, "50%");
    deck.PutCel(3, 1, 5, "12");
    EXPECT_THAT(deck.Moved(), ::testing::ElementsAre("LD 4 2 50% 50% 10 0"));
    deck.PutCel(3, 1, 3, "40%");
    EXPECT_THAT(deck.Moved(), ::testing::ElementsAre("LD 4 2 50% 50% 10 0"));
    deck.PutCel(3, 1, 4, "40%");
    EXPECT_THAT(deck.Moved(), ::testing::IsEmpty());
    // Saved, the deck written is the deck the next save compares with.
    ASSERT_TRUE(deck.DataWrite(RootDir + "saved.nec"));
    deck.Rebase();
    EXPECT_THAT(deck.Moved(), ::testing::IsEmpty());
}

// A card the question names is named as the file holds it: a coupling
// whose one end went with its wire, the other end renumbered meanwhile.
TEST_F(GrdTest, TheQuestionNamesACardAsTheFileHoldsIt) {
    Read(Join(kFour));
    deck.DelRow(1, 2);
    EXPECT_EQ(deck.Pan.TxtCP[3], "17");  // the end on the third wire, followed
    const std::vector<std::string> named = deck.LeftOut();
    EXPECT_NE(std::find(named.begin(), named.end(), "CP 0 17 0 28"), named.end())
        << ::testing::PrintToString(named);
    EXPECT_NE(std::find(named.begin(), named.end(), "EX 0 2 6 0 1 0"), named.end())
        << ::testing::PrintToString(named);
}

// Sequences of row operations, each undone by its inverse in reverse
// order (a row cut and pasted back, a tag or count changed and changed
// back), on decks with shared tags, GM copies, percent positions, symbols
// and separated groups of loads: the saved deck gives nec2c's impedances of
// the deck as read, or the question before the save names a card.
TEST_F(GrdTest, OperationsUndoneByTheirInversesKeepTheAntennaOrAreNamed) {
    REQUIRE_TOOL("nec2c");
    const std::vector<std::string>& percent = kPercentOnSharedTag;
    std::mt19937 random(93);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (const std::vector<std::string>& d :
         {kOneTag, kCopies, percent, segedit::kSymbolTag, segedit::kSplitGroups}) {
        root.write("original.nec", Join(d));
        const auto original = segedit::Impedances(root / "original.nec");
        ASSERT_FALSE(original.empty()) << Join(d);
        for (int run = 0; run < 8; ++run) {
            Read(Join(d));
            std::vector<std::function<void()>> inverses;
            std::string trace;
            for (int k = 0, depth = 1 + pick(3); k < depth && deck.Grd[1].Rows() > 3; ++k) {
                const int r = 1 + pick(deck.Grd[1].Rows() - 2);
                const int op = pick(3);
                trace += std::to_string(op) + "@" + std::to_string(r) + " ";
                if (op == 0) {
                    const std::string text = deck.CutRow(1, r);
                    inverses.push_back([this, r, text] { deck.PasteRows(1, r, text); });
                    continue;
                }
                const int col = op == 1 ? 2 : 3;
                const std::string old = deck.GetCel(1, r, col);
                const int n = IsNum(old) ? static_cast<int>(Val(old)) : 7;
                deck.PutCel(1, r, col,
                            std::to_string(op == 1   ? 70 + k
                                           : pick(2) ? n + 4
                                                     : std::max(1, n - 3)));
                inverses.push_back([this, r, col, old] { deck.PutCel(1, r, col, old); });
            }
            for (auto it = inverses.rbegin(); it != inverses.rend(); ++it) (*it)();
            SCOPED_TRACE(Join(d) + trace);
            if (!deck.LeftOut().empty() || !deck.Moved().empty()) continue;
            ASSERT_TRUE(deck.DataWrite(RootDir + "saved.nec"));
            const auto z = segedit::Impedances(root / "saved.nec");
            ASSERT_EQ(z.size(), original.size()) << root.read("saved.nec");
            for (std::size_t i = 0; i < z.size(); ++i)
                EXPECT_LE(std::abs(z[i] - original[i]), 1e-6 * std::abs(original[i]))
                    << root.read("saved.nec");
        }
    }
}

// Random operations on decks of two structures, a symbol defined twice,
// two coupling cards over three runs, rotated, helical and moved copies, a
// thick short wire and separated load groups: cells clicked and left, card
// rows deleted and typed again, a symbol and a load given new values, wire
// counts changed and changed back. The saved deck computes in nec2c what
// the same edit by hand computes (impedances and isolation tables) unless a
// question names a card, and a question is asked only where it does not.
TEST_F(GrdTest, RandomOperationsGiveTheHandEditOrAskAboutIt) {
    REQUIRE_TOOL("nec2c");
    std::mt19937 random(113);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto rows = [this](int g) { return deck.Grd[g].Rows() - 2; };
    for (const std::vector<std::string>& d :
         {segedit::kTwoStructures, segedit::kSymbolAgain, segedit::kTwoCouplings, segedit::kCopyKinds,
          segedit::kThickShort, segedit::kSplitGroups}) {
        for (int run = 0; run < 6; ++run) {
            Read(Join(d));
            std::vector<std::string> hand = d;
            std::string trace;
            for (int k = 0, depth = 1 + pick(3); k < depth; ++k) {
                const int op = pick(5), g = 2 + pick(3);
                trace += std::to_string(op) + " ";
                if (op == 0 && rows(g) > 0) {
                    // A cell clicked and left as it was.
                    const int r = 1 + pick(rows(g)), c = 1 + pick(deck.Grd[g].Cols - 2);
                    deck.PutCel(g, r, c, deck.GetCel(g, r, c));
                } else if (op == 1 && rows(g) > 0) {
                    // A card row deleted and typed again in its place.
                    const int r = 1 + pick(rows(g));
                    std::vector<std::string> cells;
                    for (int c = 1; c < deck.Grd[g].Cols; ++c) cells.push_back(deck.GetCel(g, r, c));
                    deck.DelRow(g, r);
                    deck.InsRow(g, r, "");
                    for (int c = 1; c < deck.Grd[g].Cols; ++c) deck.PutCel(g, r, c, cells[c - 1]);
                } else if (op == 2 && rows(0) > 0) {
                    // The last symbol given a new value.
                    const int r = rows(0);
                    const std::string old = deck.GetCel(0, r, 1), name = old.substr(0, old.find('='));
                    const std::string value =
                        std::to_string(static_cast<int>(Val(old.substr(name.size() + 1))) + 1);
                    deck.PutCel(0, r, 1, name + "=" + value);
                    hand = segedit::Edited(hand, {{"SY " + old, "SY " + name + "=" + value}});
                } else if (op == 3 && rows(3) > 0) {
                    // The first load's resistance typed anew.
                    const std::string r = std::to_string(7 + k);
                    deck.PutCel(3, 1, 5, r);
                    const auto load = std::find_if(
                        hand.begin(), hand.end(), [](const std::string& l) { return l.rfind("LD", 0) == 0; });
                    *load = WriteFields(*load, {{5, r}}, " ");
                } else if (op == 4) {
                    // A wire's count changed and changed back.
                    const int r = 1 + pick(rows(1));
                    const std::string old = deck.GetCel(1, r, 3);
                    deck.PutCel(1, r, 3, std::to_string(static_cast<int>(Val(old)) + 4));
                    deck.PutCel(1, r, 3, old);
                }
            }
            SCOPED_TRACE(Join(d) + "operations " + trace);
            std::vector<std::string> named = deck.LeftOut();
            for (const std::string& line : deck.Moved()) named.push_back(line);
            ASSERT_TRUE(deck.DataWrite(RootDir + "saved.nec"));
            root.write("hand.nec", Join(hand));
            const segedit::Results saved = segedit::Computed(root / "saved.nec"),
                                   byHand = segedit::Computed(root / "hand.nec");
            ASSERT_FALSE(byHand.z.empty()) << Join(hand);
            EXPECT_EQ(segedit::SameResults(saved, byHand), named.empty())
                << ::testing::PrintToString(named) << "\nsaved:\n"
                << root.read("saved.nec") << "\nby hand:\n"
                << Join(hand);
        }
    }
}

// The net on its own: a follow step that moves a source to another segment
// (its cell written past the typing, as a renumbering would) is named;
// the same segment typed by the user is not.
TEST_F(GrdTest, TheCheckNamesACardAFollowStepMoved) {
    Read(Join(segedit::kSplitGroups));
    deck.Grd[2].Cell(1, 3) = "7";
    EXPECT_THAT(deck.Moved(), ::testing::ElementsAre("EX 0 0 5 0 1 0"));
    deck.PutCel(2, 1, 3, "5");
    deck.PutCel(2, 1, 3, "7");
    EXPECT_THAT(deck.Moved(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace grdtest
