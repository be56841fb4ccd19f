// The control cards of the deck loader: sources, loads, lines, network
// ports, ground, frequency and pattern request, the environment lines and
// the duplicate-tag message.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DeckTestSupport.h"
#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/Tables.h"
#include "support/Nec2c.h"

namespace {

// Feeds short decks to ReadInp and checks the global tables, the ground and pattern settings and
// the DeckView texts it leaves behind. Most tests are tables of cases: Run writes a case's deck as
// the working deck, loads it, calls the case's own check and then compares the dialog messages.
// The frequency test has its own loop, because it also runs the nec2c engine on the same cards and
// compares the two results. SetUp resets the globals once per test, not between cases, so a case
// also relies on ReadInp clearing what the case before it stored.
struct CardCase {
    const char* what;
    std::string deck;  // the working deck, read by the loader itself
    std::function<void()> expect;
    // Empty by default, so a case that lists no messages also asserts that the loader showed none.
    std::vector<std::string> messages = {};
};

using Envi = std::vector<std::string>;

class ControlCardsTest : public decktest::DeckTest {
protected:
    // The recorded dialog calls are cleared for each case, so the messages compared at the end
    // belong to that deck alone.
    void Run(const std::vector<CardCase>& cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            dialogs.calls.clear();
            WorkDeck(c.deck);
            // A failed load returns from Run and skips the remaining cases; going on would check
            // tables that this deck did not fill.
            ASSERT_TRUE(ReadInp(0));
            c.expect();
            EXPECT_EQ(dialogs.messages(), c.messages);
        }
    }
};

// Tag 1 has 5 segments and tag 2 has 10, so structure segment 12 is segment 7 of tag 2. The text
// starts with "CE\n", which substr(3) drops where a case supplies its own CE line.
const std::string kTwoWires = "CE\nGW 1 5 0 0 0 0 0 1 .001\nGW 2 10 0 0 2 0 0 3 .001\nGE 0\n";

TEST_F(ControlCardsTest, SourcesAndLoads) {
    Run({
        {"EX and LD before any wire are skipped, TL and FR are read",
         "CE\nEX 0 1 1 0 1 0\nLD 0 1 1 1 50\nTL 1 1 2 1 50 0\nFR 0 1 0 0 7 0\n" + kTwoWires.substr(3) +
             "EN\n",
         [] {
             // The sum is 0 only if both cards were skipped, as neither count is negative.
             EXPECT_EQ(SrcCnt + LdCnt, 0);
             EXPECT_EQ(TlCnt, 1);
             EXPECT_DOUBLE_EQ(Freq, 7);
         }},
        {"only EX types 0, 5 and 6 are sources",
         kTwoWires + "EX 1 1 1 0 1 0\nEX 2 1 1 0 1 0\nEX 3 1 1 0 1 0\nEX 5 1 1 0 1 0\nEX 6 2 1 0 0 1\n",
         [] {
             // Five EX cards give two rows. The tables count from 1, so row 1 is the type 5 card
             // and row 2 the type 6 card.
             ASSERT_EQ(SrcCnt, 2);
             EXPECT_EQ(SrcTab.Type[1], 5);
             EXPECT_EQ(SrcTab.Type[2], 6);
             EXPECT_DOUBLE_EQ(SrcTab.VIm[2], 1);
         }},
        {"EX on tag 0 counts over the structure", kTwoWires + "EX 0 0 12 0 1 0\n",
         [] {
             // Segment 12 lies past the 5 segments of tag 1, and 12 - 5 = 7 on tag 2; the loader
             // stores the resolved tag and segment, not 0 and 12.
             EXPECT_EQ(SrcTab.Tag[1], 2);
             EXPECT_EQ(SrcTab.Seg[1], 7);
         }},
        {"LD with last segment 0, and on tag 0",
         kTwoWires + "LD 0 1 3 0 10 1e-6\nLD 5 0 0 0 5.8e7\nLD 4 0 2 12 50 -20\n",
         [] {
             ASSERT_EQ(LdCnt, 3);
             // A last segment of 0 means the first one again: 3 to 0 is stored as 3 to 3.
             EXPECT_EQ(LoadTab.Seg1[1], 3);
             EXPECT_EQ(LoadTab.Seg2[1], 3);
             EXPECT_DOUBLE_EQ(LoadTab.V2[1], 1e-6);
             // Unlike a source, a load on tag 0 keeps the tag and its structure-wide numbers, so
             // 12 stays 12.
             EXPECT_EQ(LoadTab.Tag[3], 0);
             EXPECT_EQ(LoadTab.Seg2[3], 12);
         }},
        {"a source on a network port moves to its far end, whichever card comes first",
         kTwoWires + "GW 9901 1 5 0 0 5 0 1 .001\nGW 9902 1 6 0 0 6 0 1 .001\nEX 0 9901 1 0 1 0\n"
                     "NT 9901 1 2 4 0 0 0 1 0 0\nNT 9902 1 1 2 0 0 0 1 0 0\nEX 0 9902 1 0 1 0\n",
         [] {
             // The first source stands before its NT card and the second after it, so the move
             // cannot depend on the card order. Both change from type 0 to type 6 and take the tag
             // and segment of the network's other end.
             ASSERT_EQ(SrcCnt, 2);
             EXPECT_EQ(SrcTab.Type[1], 6);
             EXPECT_EQ(SrcTab.Tag[1], 2);
             EXPECT_EQ(SrcTab.Seg[1], 4);
             EXPECT_EQ(SrcTab.Type[2], 6);
             EXPECT_EQ(SrcTab.Tag[2], 1);
             EXPECT_EQ(SrcTab.Seg[2], 2);
         }},
        {"the source wire of a matching network keeps the source's type",
         kTwoWires + "GW 9999 1 5 0 0 5 0 1 .001\nNT 9999 1 1 3 0 -.02 0 .02 0 -.015\nEX 0 9999 1 0 1 0\n",
         [] {
             // The source moves along the network to tag 1, segment 3, but its type stays 0, where
             // the two ports above became 6. This network has entries in all three admittances,
             // those above just in the middle one.
             EXPECT_EQ(SrcTab.Type[1], 0);
             EXPECT_EQ(SrcTab.Tag[1], 1);
             EXPECT_EQ(SrcTab.Seg[1], 3);
         }},
        {"the deck's own networks are not stored", kTwoWires + "NT 1 1 2 1 0 0 0 1 0 0\nEX 0 1 1 0 1 0\n",
         [] { EXPECT_EQ(SrcTab.Tag[1], 1); }},
        {"a tag on two wires gives one message",
         "CE\nGW 1 5 0 0 0 0 0 1 .001\nGW 1 5 0 0 2 0 0 3 .001\nGE 0\n"
         "EX 0 1 1 0 1 0\nEX 0 1 2 0 1 0\nLD 5 1 0 0 5.8e7\n",
         [] { EXPECT_EQ(SrcCnt, 2); },
         {"Duplicate tag-nr 1 found. (used in EX card)", "Duplicate tag-nr 1 found. (used in LD card)"}},
        {"tags count per structure: each NX begins one that may use the same tags again",
         kTwoWires + "EX 0 1 1 0 1 0\nLD 5 1 0 0 5.8e7\nXQ\nNX\nCE\n" + kTwoWires.substr(3) +
             "EX 0 1 2 0 1 0\nLD 5 2 0 0 5.8e7\nTL 1 1 2 1 50 0\nXQ\n",
         [] { EXPECT_EQ(SrcCnt, 2); }},
        {"a tag on two wires of the second structure is named",
         kTwoWires + "XQ\nNX\nCE\nGW 7 5 0 0 0 0 0 1 .001\nGW 7 5 0 0 2 0 0 3 .001\nGE 0\nEX 0 7 2 0 1 0\n",
         [] { EXPECT_EQ(SrcCnt, 1); },
         {"Duplicate tag-nr 7 found. (used in EX card)"}},
    });
}

TEST_F(ControlCardsTest, CapacityOfSources) {
    MaxSources = 2;
    Run({{"the third source of two",
          kTwoWires + "EX 0 1 1 0 1 0\nEX 0 1 2 0 1 0\nEX 0 1 3 0 1 0\nFR 0 1 0 0 9 0\n",
          [] {
              // Run also asserts that ReadInp returns true here: going over the limit gives a
              // message and keeps the first two sources, but is no failed load.
              EXPECT_EQ(SrcCnt, 2);
              EXPECT_DOUBLE_EQ(Freq, 299.8);  // the reading ended at the stop
          },
          {"Max-number of 2 EX-sources exceeded,\n\nIncrease setting: 'Max-nr EX cards'."}}});
}

TEST_F(ControlCardsTest, LinesAndTheirEntries) {
    Run({
        {"TL ends, lengths in degrees, a TL without length",
         kTwoWires + "TL 1 5 2 1 50 3 .001 0 .002 0\nTL 0 12 1 1 -75 0\nFR 0 1 0 0 14.2 0\n",
         [] {
             ASSERT_EQ(TlCnt, 2);
             EXPECT_EQ(TlTab.Z0[1], 50);
             EXPECT_DOUBLE_EQ(TlTab.Shunt[1][1], 0.001);
             EXPECT_DOUBLE_EQ(TlTab.Shunt[1][2], 0.002);
             EXPECT_EQ(TlTab.Tag1[2], 2);
             EXPECT_EQ(TlTab.Seg1[2], 7);
             // The FR card follows the lines, so the degrees must be worked out after it is read:
             // 299.8 / 14.2 = 21.113 m, and 3 / 21.113 * 360 = 51.15. At the default 299.8 MHz the
             // same 3 m would give 1080.
             EXPECT_EQ(DeckView.LstEnvi,
                       (Envi{"Free space", "Tr-Line  1: 50 ohms, length=51.15 °", "Tr-Line  2:-75 ohms"}));
         }},
    });
}

TEST_F(ControlCardsTest, FrequencyAndGround) {
    Run({
        {"FR steps of two runs add up, the first run's frequency stays",
         kTwoWires + "FR 0 11 0 0 14 .1\nXQ\nFR 0 10 0 0 21 .1\n",
         [] {
             // 11 steps of the first run and 10 of the second; the wavelength text below is 299.8
             // / 14 = 21.41 m.
             EXPECT_EQ(NrSteps, 21);
             EXPECT_DOUBLE_EQ(Freq, 14);
             EXPECT_EQ(DeckView.TxtNrFreq, "21");
             EXPECT_EQ(DeckView.TxtFreq, "14");
             EXPECT_EQ(DeckView.TxtWavl, "21.41");
         }},
        {"GN 1 with GD: the two-medium ground", kTwoWires + "GN 1\nGD 0 0 0 0 7 .003 10 -1\nEK\n",
         [] {
             EXPECT_EQ(GndType, 3);
             EXPECT_EQ(PatKind, 3);
             EXPECT_DOUBLE_EQ(Epsr, 7);
             EXPECT_DOUBLE_EQ(Sig, 0.003);
             EXPECT_DOUBLE_EQ(Clt, 10);
             EXPECT_EQ(EkFlag, -1);
             // GN 1 carries no ground constants, so the text shows those of the GD card, with .003
             // S written as 3 mS.
             EXPECT_EQ(DeckView.LstEnvi, Envi{"MiniNec ground, diel-const.=7, conduct.=3 mS"});
         }},
        {"a GD cliff raises the pattern kind", kTwoWires + "GN 2 0 0 0 13 .005\nGD 1 0 0 0 5 .001 10 -1\n",
         [] {
             EXPECT_EQ(PatKind, 2);
             // Here GN has its own constants, and the text shows these (13 and .005), not the 5
             // and .001 of the GD card.
             EXPECT_EQ(DeckView.LstEnvi, Envi{"Real/SomNec ground, diel-const.=13, conduct.=5 mS"});
         }},
        {"radials: the radial line, and the pattern card after them kept as its line, not read",
         kTwoWires + "GN 0 8 0 0 13 .005 5 .0005\nRP 0 19 37 1000 0 0 5 10\n",
         [] {
             EXPECT_EQ(PatKind, 4);
             EXPECT_EQ(PatLine, "RP 0 19 37 1000 0 0 5 10");
             // The RP card asks for 19 by 37 points, so a count of 0 and a blank start show that
             // its fields were not taken over.
             EXPECT_EQ(GridCnt[0], 0);
             EXPECT_EQ(DeckView.txtStart[0], "");
             EXPECT_EQ(DeckView.LstEnvi, (Envi{"Finite/Fast ground, diel-const.=13, conduct.=5 mS",
                                               "Nr radials=8, length=5 mtr, radius=0.5 mm"}));
             // The wires reach up to 3 m; the size of 5 matches the radial length.
             EXPECT_DOUBLE_EQ(ModSize, 5);
         }},
        {"a perfect ground", kTwoWires + "GN 1\n",
         [] { EXPECT_EQ(DeckView.LstEnvi, Envi{"Perfect ground"}); }},
    });
}

// The frequency, wavelength and steps shown for a deck are those nec2c
// computes: at the first XQ, RP, NE or NH (or the deck's end, where a run
// adds XQ) the frequency in force, 299.8 MHz without an FR card (again after
// NX), 0 MHz (an infinite wave) for an FR card of no frequency. An FR card
// replaced before anything was computed at it shows nothing.
TEST_F(ControlCardsTest, TheFrequencyShownIsTheOneTheEngineComputesFirst) {
    const std::string dipole = "CE\nGW 1 21 0 -.5 0 0 .5 0 .001\nGE 0\nEX 0 1 11 0 1 0\n";
    const std::string rp = "RP 0 1 1 1000 90 0 0 0\n";
    const struct {
        const char* what;
        std::string cards;
        const char* freq;
        const char* wavelength;
        const char* steps;
    } cases[] = {
        {"no FR card", "", "299.8", "1", "1"},
        {"FR without a frequency", "FR 0\n", "0", "inf", "1"},
        {"a run at 0 MHz, then one at 14", "FR 0 1 0 0 0\nXQ\nFR 0 1 0 0 14\n", "0", "inf", "2"},
        {"a run at 14 MHz, then one at 0", "FR 0 1 0 0 14\nXQ\nFR 0 1 0 0 0\n", "14", "21.41", "2"},
        {"a second FR card before the run", "FR 0 1 0 0 100\nFR 0 1 0 0 140\n", "140", "2.141", "1"},
        {"a sweep replaced by a shorter one", "FR 0 3 0 0 100 10\nFR 0 2 0 0 140 5\n", "140", "2.141", "2"},
        {"a sweep replaced by one frequency", "FR 0 3 0 0 100 10\nFR 0 1 0 0 140\n", "140", "2.141", "1"},
        {"RP computes before the second FR card", "FR 0 1 0 0 100\n" + rp + "FR 0 1 0 0 140\n", "100",
         "2.998", "2"},
        {"XQ before any FR card", "XQ\nFR 0 1 0 0 140\n", "299.8", "1", "2"},
        {"NX: the next structure without an FR card", "FR 0 1 0 0 100\nNX\n" + dipole, "299.8", "1", "1"},
        {"NX: the next structure with its own", "FR 0 1 0 0 100\nNX\n" + dipole + "FR 0 1 0 0 140\n", "140",
         "2.141", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDeck(dipole + c.cards);
        ASSERT_TRUE(ReadInp(0));
        EXPECT_EQ(DeckView.TxtFreq, c.freq);
        EXPECT_EQ(DeckView.TxtWavl, c.wavelength);
        EXPECT_EQ(DeckView.TxtNrFreq, c.steps);
        // The engine gets its own copy with XQ and EN added, so that cards after the last
        // computing card are run too. It lies in another folder than the working deck.
        root.write("engine/deck.nec", dipole + c.cards + "XQ\nEN\n");
        const std::string listing =
            testsupport::Nec2cListing(root / "engine/deck.nec", root / "engine/deck.out");
        if (listing.empty()) continue;  // (said once by the helper)
        std::vector<double> computed;
        // Each frequency block prints this title once, and the number starts 11 characters on,
        // after the colon.
        for (std::size_t at = listing.find("FREQUENCY :"); at != std::string::npos;
             at = listing.find("FREQUENCY :", at + 1))
            computed.push_back(std::stod(listing.substr(at + 11)));
        // Stops before front() is called on an empty vector.
        ASSERT_FALSE(computed.empty());
        EXPECT_DOUBLE_EQ(computed.front(), Freq);
        // Blocks count over all runs: RP at 100 MHz and the added XQ at 140 MHz make 2.
        EXPECT_EQ(std::to_string(computed.size()), c.steps);
    }
}

TEST_F(ControlCardsTest, PatternRequests) {
    Run({
        {"RP: the first one wins, the grid and the captions",
         kTwoWires + "FR 0 1 0 0 14 0\nRP 0 19 37 1001 0 0 5 10 1000\nRP 0 1 1 1000 0 0 0 0\n",
         [] {
             // The second RP card asks for a single point, so the 37 and 1001 below can come only
             // from the first.
             EXPECT_EQ(PatKind, 0);
             EXPECT_EQ(Xnda, 1001);
             EXPECT_EQ(GridCnt[1], 37);
             EXPECT_DOUBLE_EQ(PatAng[0], 5);
             // PatAng holds the numbers after the start values: for RP the two steps and then the
             // distance, for NE the three steps.
             EXPECT_DOUBLE_EQ(PatAng[2], 1000);
             EXPECT_EQ(PatLine, "RP 0 19 37 1001 0 0 5 10 1000");
             // The stop is start + (count - 1) * step: 0 + 18 * 5 = 90, and for phi 36 * 10 = 360.
             // The line count is 19 * 37 = 703.
             EXPECT_EQ(DeckView.txtStop[0], "90");
             EXPECT_EQ(DeckView.txtStop[1], "360");
             EXPECT_EQ(DeckView.txtCount[1], "37");
             EXPECT_EQ(DeckView.txtStep[1], "10");
             EXPECT_EQ(DeckView.TxtNrlins, "703");
             EXPECT_EQ(DeckView.Lab, (std::array<std::string, 3>{"Theta", "Phi", ""}));
             EXPECT_EQ(DeckView.RangeRows, 2);
         }},
        {"RP mode 1 is a surface-wave height", kTwoWires + "RP 1 10 2 0 1 0 1 90 1000\n",
         [] { EXPECT_EQ(DeckView.Lab[0], "Hgh"); }},
        {"NE: rectangular near field", kTwoWires + "NE 0 2 3 4 -1 -1 0 1 1 .5\n",
         [] {
             EXPECT_EQ(PatKind, -1);
             EXPECT_DOUBLE_EQ(PatAng[2], 0.5);
             // Four points from 0 in steps of .5 end at 1.5, and 2 * 3 * 4 gives the 24 lines.
             EXPECT_EQ(DeckView.txtStop[2], "1.5");
             EXPECT_EQ(DeckView.TxtNrlins, "24");
             EXPECT_EQ(DeckView.Lab, (std::array<std::string, 3>{"   X", "   Y", "   Z"}));
             EXPECT_EQ(DeckView.RangeRows, 3);
         }},
        {"NH 0 and NE in spherical coordinates", kTwoWires + "NH 0 1 1 1 0 0 0 0 0 0\n",
         [] { EXPECT_EQ(PatKind, -2); }},
        {"NE 1: a spherical near field shows no range rows", kTwoWires + "NE 1 1 1 1 0 0 0 0 0 0\n",
         [] {
             // Near-field requests have negative kinds: -1 for NE and -2 for NH in rectangular
             // coordinates, -3 for a spherical NE.
             EXPECT_EQ(PatKind, -3);
             EXPECT_EQ(DeckView.Lab, (std::array<std::string, 3>{}));
             EXPECT_EQ(DeckView.RangeRows, 0);
         }},
        {"no pattern card", kTwoWires, [] { EXPECT_EQ(DeckView.RangeRows, 0); }},
    });
}

}  // namespace
