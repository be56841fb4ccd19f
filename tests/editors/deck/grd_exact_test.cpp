// A save without an edit changes nothing the deck says: values the user
// left alone are written back as read (lengths shown in other units, unit
// switches there and back, values near a ground or material preset, fields
// of value 0), cards the grid editor cannot hold stay as written or are
// named, and every deck of the test data reloads without a message to the
// same model tables.
#include <gmock/gmock.h>

#include <cstring>
#include <functional>

#include "GrdTestSupport.h"
#include "model/DeckTestSupport.h"
#include "model/ReadInp.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "support/Tools.h"

namespace grdtest {
namespace {

using ::testing::ElementsAre;

TEST_F(GrdTest, UnchangedValuesComeBackExactly) {
    LengthUnit = 2;
    RadiusUnit = 1;
    Read(
        "GW 1 3 0 0 -5 0 0 5.3 0.001\r\nGN 0 8 0 0 13.4 0.0051 10.3 0.00123456\r\n"
        "GD 0 0 0 0 5 0.001 20.7 2.1\r\nTL 1 1 2 1 50 3.1416\r\nEX 4 0 0 0 1.1 2.2 3.3 0 0 1\r\n"
        "LD 0 1 11 11 0 0 0\r\nLD 5 1 1 1 5.75e7\r\nGE 0\r\nFR 0 1 0 0 14.2\r\n");
    // Shown in feet and inches, rounded ...
    EXPECT_EQ(deck.Pan.txtScr[1], FmtNum(10.3 / 0.3048, 6));
    EXPECT_EQ(deck.Pan.txtScr[2], FmtNum(0.00123456 / 0.0254, 6));
    EXPECT_EQ(deck.GetCel(4, 1, 7), FmtNum(3.1416 / 0.3048, 6));
    EXPECT_EQ(deck.GetCel(3, 2, 5), "5.75e7");  // no material within reach of a name
    // ... and written as read.
    EXPECT_EQ(LineOf("GN"), "GN\t0\t8\t0\t0\t13.4\t0.0051\t10.3\t0.00123456");
    EXPECT_EQ(LineOf("GD"), "GD\t0\t0\t0\t0\t5\t0.001\t20.7\t2.1");
    EXPECT_EQ(LineOf("TL"), "TL\t1\t1\t2\t1\t50\t3.1416\t0\t0\t0");
    EXPECT_EQ(LineOf("EX"), "EX\t4\t0\t0\t0\t1.1\t2.2\t3.3\t0\t0\t1");
    EXPECT_EQ(LineOf("LD\t0"), "LD\t0\t1\t11\t11\t0\t0\t0");
    EXPECT_EQ(LineOf("LD\t5"), "LD\t5\t1\t1\t1\t5.75e7");
    EXPECT_EQ(LineOf("GE"), "GE\t0");
    EXPECT_EQ(LineOf("FR"), "FR\t0\t1\t0\t0\t14.2\t0");

    // Meters -> Feet -> Meters gives the same texts; in feet the written
    // lengths are the exact conversions.
    deck.ChooseScale(2);
    EXPECT_EQ(deck.GetCel(1, 1, 6), FmtNum(-5 / 0.3048, 6));
    EXPECT_EQ(LineOf("GW"), "GW\t1\t3\t0\t0\t" + FmtShortest(-5 / 0.3048) + "\t0\t0\t" +
                                FmtShortest(5.3 / 0.3048) + "\t" + FmtShortest(0.001 / 0.3048));
    deck.ChooseScale(0);
    EXPECT_EQ(LineOf("GW"), "GW\t1\t3\t0\t0\t-5\t0\t0\t5.3\t0.001");
    // A length typed in feet is converted in full.
    deck.ChooseScale(2);
    deck.PutCel(1, 1, 9, "17.5");
    deck.ChooseScale(0);
    EXPECT_EQ(deck.GetCel(1, 1, 9), FmtNum(17.5 * 0.3048, 6));
    EXPECT_EQ(Val(SplitExact(LineOf("GW"), '\t')[8]), 17.5 * 0.3048);

    // The program's unit back to metres and to feet again (the window's
    // activation does this): the texts of the deck return.
    deck.CvtScale(4, 2, 0, 1, 0);
    deck.CvtScale(0, 2, 0, 1, 0);
    LengthUnit = RadiusUnit = 0;
    deck.ShownLenUnit = deck.ShownRadUnit = 0;
    EXPECT_EQ(deck.GetCel(4, 1, 7), "3.1416");
    EXPECT_EQ(deck.Pan.txtScr[1], "10.3");
    EXPECT_EQ(deck.Pan.txtScr[2], FmtNum(1.23456, 6));  // millimetres
    EXPECT_EQ(LineOf("GN"), "GN\t0\t8\t0\t0\t13.4\t0.0051\t10.3\t0.00123456");
    // A typed radius is written in full.
    deck.Pan.txtScr[2] = "1.5";
    EXPECT_EQ(LineOf("GN"), "GN\t0\t8\t0\t0\t13.4\t0.0051\t10.3\t" + FmtShortest(0.0015));
}

// A GS factor is written as read, also one the reader shows as wavelengths
// (within 0.1 % of the wavelength); a switch of unit afterwards converts the
// lengths from the factor as read, so that the structure keeps its size.
TEST_F(GrdTest, ScaleFactorsAreWrittenAsRead) {
    struct Case {
        const char* factor;
        const char* frequency;  // FR card, or none (299.8 MHz)
        int option;             // 0 m, 1 wavelengths, 2 ft, 4 custom
    };
    const Case cases[] = {
        {"1.0000000001", "FR 0 1 0 0 300 0\r\n", 1},
        {"0.99999", "", 1},
        {"20.0001", "FR 0 1 0 0 14.99 0\r\n", 1},
        {"1.0005", "FR 0 1 0 0 14.2 0\r\n", 4},
        {".3048", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        Read(std::string("GW 1 11 0 0 -0.1 0 0 0.1 0.001\r\nGS 0 0 ") + c.factor + "\r\n" + c.frequency);
        EXPECT_EQ(deck.GsOption, c.option);
        EXPECT_EQ(deck.Pan.TxtGS, c.factor);
        EXPECT_EQ(deck.Pan.TxtGSEnabled, c.option == 4);
        EXPECT_EQ(LineOf("GS"), std::string("GS\t0\t0\t") + c.factor);
        EXPECT_EQ(LineOf("GW"), "GW\t1\t11\t0\t0\t-0.1\t0\t0\t0.1\t0.001");
        EXPECT_EQ(DeckDirty, 0);
        // Metres: the lengths as the factor read made them, no GS card.
        deck.ChooseScale(0);
        const std::vector<std::string> gw = SplitExact(LineOf("GW"), '\t');
        ASSERT_EQ(gw.size(), 10u);
        EXPECT_EQ(Val(gw[8]), 0.1 * Val(c.factor));
        EXPECT_EQ(Val(gw[9]), 0.001 * Val(c.factor));
        EXPECT_EQ(LineOf("GS"), "");
    }
}

// With the geometry in wavelengths a new frequency says "Structure is
// resized"; the GS factor used to stay, so the saved deck kept the old
// size in metres. Now the factor follows the frequency: the structure keeps
// its size in wavelengths, and nec2c computes at the new frequency what the
// deck computed at the old one, for lengths as read and lengths a unit
// switch converted alike. A frequency box left unchanged changes nothing.
TEST_F(GrdTest, NewFrequencyInWavelengthsResizesTheStructure) {
    REQUIRE_TOOL("nec2c");
    const std::string dipole = "GW 1 21 0 0 -0.25 0 0 0.25 0.0005\r\nGE 0\r\nEX 0 1 11 0 1 0\r\n";
    root.write("orig.nec", "CE\r\nGW 1 21 0 0 " + FmtShortest(-0.25 * 299.8 / 14.2) + " 0 0 " +
                               FmtShortest(0.25 * 299.8 / 14.2) + " " + FmtShortest(0.0005 * 299.8 / 14.2) +
                               "\r\nGE 0\r\nEX 0 1 11 0 1 0\r\nFR 0 1 0 0 14.2 0\r\nXQ\r\nEN\r\n");
    const EngineRun before = RunNec2c(root / "orig.nec");
    ASSERT_EQ(before.impedances.size(), 2u);
    for (const bool switched : {false, true}) {
        SCOPED_TRACE(switched ? "metres switched to wavelengths" : "wavelengths as read");
        if (switched) {
            Read(root.read("orig.nec"));
            deck.ChooseScale(1);
        } else {
            Read(dipole + "GS 0 0 " + FmtNum(299.8 / 14.2, 6) + "\r\nFR 0 1 0 0 14.2 0\r\nXQ\r\n");
        }
        ASSERT_EQ(deck.GsOption, 1);
        const std::string shown = deck.GetCel(1, 1, 9);
        DeckDirty = 0;
        EXPECT_FALSE(deck.LeaveFreqBox());
        EXPECT_EQ(DeckDirty, 0);
        deck.Pan.TxtFr[0] = "28.4";
        EXPECT_TRUE(deck.LeaveFreqBox());
        EXPECT_EQ(deck.Pan.TxtGS, FmtNum(299.8 / 28.4, 6));
        EXPECT_EQ(deck.GetCel(1, 1, 9), shown);
        EXPECT_NE(DeckDirty, 0);
        EXPECT_FALSE(deck.LeaveFreqBox());
        ASSERT_TRUE(deck.DataWrite(RootDir + "resized.nec"));
        const EngineRun after = RunNec2c(root / "resized.nec");
        ASSERT_EQ(after.impedances.size(), 2u) << root.read("resized.nec");
        // The factor has six characters ("10.556"): the size holds to 3e-5.
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_NEAR(after.impedances[i], before.impedances[i], 2e-3 * std::abs(before.impedances[i]))
                << root.read("resized.nec");
    }
}

// nec2c scales what it has read so far at each GS card. The editor kept
// only the last factor, written after all the wires, so a deck that scales
// parts of its structure apart computed another antenna once saved, with
// or without an edit. Now each GS card scales what it scaled: saved
// without an edit, with a new frequency (only the FR line changes), after
// a unit switch, and with the first wire deleted, nec2c computes from the
// saved deck what it computes from the deck edited by hand.
TEST_F(GrdTest, EachScaleCardScalesWhatItScaled) {
    REQUIRE_TOOL("nec2c");
    struct Case {
        const char* deck;
        std::function<void(GrdDeck&)> edit;
        std::function<std::string(std::string)> byHand;  // the same edit in the deck's text
        double tolerance;                                // of the impedances, relative
        const char* changed;  // the card whose lines alone change ("" none); nullptr: not compared
    };
    const auto replace = [](const char* from, const char* to) {
        return [=](std::string text) { return text.replace(text.find(from), std::strlen(from), to); };
    };
    const auto frequency = [](const char* mhz) {
        return [=](GrdDeck& d) {
            d.Pan.TxtFr[0] = mhz;
            d.LeaveFreqBox();
        };
    };
    const auto none = [](GrdDeck&) {};
    const auto metres = [](GrdDeck& d) { d.ChooseScale(0); };
    const auto feet = [](GrdDeck& d) { d.ChooseScale(2); };
    const auto directorGone = [](GrdDeck& d) { d.DelRow(1, 2); };
    const Case cases[] = {
        {"gs-two.nec", none, replace("", ""), 0, ""},
        {"gs-two.nec", frequency("30"), replace("FR 0 1 0 0 29 0", "FR 0 1 0 0 30 0"), 0, "FR"},
        {"gs-two.nec", metres, replace("", ""), 1e-5, nullptr},
        {"gs-half-twice.nec", none, replace("", ""), 0, ""},
        {"gs-half-twice.nec", frequency("31"), replace("FR 0 1 0 0 30 0", "FR 0 1 0 0 31 0"), 0, "FR"},
        {"gs-half-twice.nec", feet, replace("", ""), 1e-5, nullptr},
        {"gs-half-twice.nec", directorGone, replace("GW 3 21 -3 0 -4.4 -3 0 4.4 0.004\n", ""), 0, nullptr},
    };
    for (const Case& c : cases) {
        const std::string text = testsupport::ReadFile(testsupport::DataPath(std::string("grd/") + c.deck));
        root.write("hand.nec", c.byHand(text));
        const EngineRun byHand = RunNec2c(root / "hand.nec");
        ASSERT_EQ(byHand.impedances.size(), 2u) << root.read("hand.nec");
        Read(text);
        const std::vector<std::string> unedited = Lines();
        c.edit(deck);
        SCOPED_TRACE(std::string(c.deck) + "\n" + root.read("hand.nec"));
        ASSERT_TRUE(deck.DataWrite(RootDir + "saved.nec"));
        const EngineRun saved = RunNec2c(root / "saved.nec");
        ASSERT_EQ(saved.impedances.size(), 2u) << root.read("saved.nec");
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_NEAR(saved.impedances[i], byHand.impedances[i],
                        c.tolerance * std::abs(byHand.impedances[i]))
                << root.read("saved.nec");
        if (c.tolerance == 0) {
            EXPECT_EQ(saved.currents, byHand.currents);
        }
        if (!c.changed) continue;
        std::vector<std::string> lines = Lines();
        ASSERT_EQ(lines.size(), unedited.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i] == unedited[i] || (*c.changed != 0 && lines[i].starts_with(c.changed)))
                << lines[i] << " for " << unedited[i];
    }
}

// A GS factor written as an expression read as its leading number: "1/f"
// as 1, so the scale showed "Meters" and a save without an edit left the
// card out. Every GS card now stays, shown as a custom factor.
TEST_F(GrdTest, AScaleFactorWrittenAsAnExpressionStays) {
    for (const char* factor : {"1/f", "s", "f*2"}) {
        SCOPED_TRACE(factor);
        Read(std::string("SY f=0.8\r\nSY s=2\r\nGW 1 9 0 0 -0.25 0 0 0.25 0.001\r\nGS 0 0 ") + factor +
             "\r\nGE 0\r\nEX 0 1 5 0 1 0\r\nFR 0 1 0 0 300\r\nXQ\r\nEN\r\n");
        EXPECT_EQ(deck.GsOption, 4);
        EXPECT_EQ(LineOf("GS"), std::string("GS\t0\t0\t") + factor);
    }
}

// Rows under GS cards of their own showed the numbers of their cards under
// the scale panel's caption: 0.7 typed in "Z of end 2 (Meters)" of a row
// under GS 0 0 0.5 was built at 0.35. Each row now shows and takes its
// lengths in the panel's unit, and nec2c builds the wire there.
TEST_F(GrdTest, RowsUnderScaleCardsOfTheirOwnShowThePanelsUnit) {
    REQUIRE_TOOL("nec2c");
    // Rows 1..3: tag 2 at 0.5 x 0.5, tag 3 at 0.5, tag 1 unscaled; Meters.
    Read(testsupport::ReadFile(testsupport::DataPath("grd/gs-half-twice.nec")));
    ASSERT_EQ(deck.GsOption, 0);
    EXPECT_EQ(deck.GetCel(1, 1, 9), FmtNum(2.4, 6));
    EXPECT_EQ(deck.GetCel(1, 2, 9), FmtNum(2.2, 6));
    EXPECT_EQ(deck.GetCel(1, 3, 9), "2.5");
    deck.PutCel(1, 2, 9, "0.7");
    ASSERT_TRUE(deck.DataWrite(RootDir + "saved.nec"));
    const EngineRun saved = RunNec2c(root / "saved.nec");
    ASSERT_EQ(saved.status, 0) << root.read("saved.nec");
    double top = -1e9, bottom = 1e9;
    for (const decktest::ListedSegment& s : decktest::ListedSegments(saved.listing)) {
        if (s.tag != 3) continue;
        top = std::max(top, s.z + s.length / 2);
        bottom = std::min(bottom, s.z - s.length / 2);
    }
    EXPECT_NEAR(top, 0.7, 1e-4) << root.read("saved.nec");
    EXPECT_NEAR(bottom, -2.2, 1e-4);
    // A switch to feet converts every row from the panel's unit.
    deck.ChooseScale(2);
    EXPECT_EQ(deck.GetCel(1, 2, 9), FmtNum(0.7 / 0.3048, 6));
    EXPECT_EQ(deck.GetCel(1, 1, 9), FmtNum(2.4 / 0.3048, 6));
}

// The grid editor runs the deck loader after an open and at each hand-over.
// The loader used to set the grid's scale factor to the deck's last GS card:
// with a row after that card, a save said "Structure is resized" and a unit
// switch converted the rows from the wrong factor. Now the loader leaves the
// grid's factor alone: the switch to feet computes as the deck did.
TEST_F(GrdTest, TheLoaderLeavesTheGridsScaleAlone) {
    REQUIRE_TOOL("nec2c");
    const std::string text = testsupport::ReadFile(testsupport::DataPath("grd/gs-half-twice.nec"));
    root.write("orig.nec", text);
    const EngineRun original = RunNec2c(root / "orig.nec");
    ASSERT_EQ(original.impedances.size(), 2u);
    Read(text);
    ModelDir = RootDir;
    ModelName = "in";
    ModelExt = ".nec";
    ASSERT_TRUE(ReadInp(0));
    EXPECT_FALSE(deck.LeaveScaleBox());
    deck.ChooseScale(2);
    ASSERT_TRUE(deck.DataWrite(RootDir + "saved.nec"));
    const EngineRun saved = RunNec2c(root / "saved.nec");
    ASSERT_EQ(saved.impedances.size(), 2u) << root.read("saved.nec");
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_NEAR(saved.impedances[i], original.impedances[i], 1e-5 * std::abs(original.impedances[i]))
            << root.read("saved.nec");
}

// The segments nec2c built for the wires of a tag (centre, length, radius
// as printed), in the listing's order.
std::vector<std::vector<double>> TagSegments(const std::string& listing, int tag) {
    std::vector<std::vector<double>> segments;
    for (const decktest::ListedSegment& s : decktest::ListedSegments(listing))
        if (s.tag == tag) segments.push_back({s.x, s.y, s.z, s.length, s.radius});
    return segments;
}

// A row copied or cut and pasted elsewhere among several GS cards used to
// take the scale of the place it landed: two rows of the same numbers
// were two wires of other sizes in nec2c. Now a pasted row is the wire it
// copies, its numbers written for its new place (shown to 6 characters,
// written exactly; an expression multiplied): copied, several rows at
// once, cut and pasted back before another row, pasted onto an inserted
// row; text that no copy gave is taken as it stands.
TEST_F(GrdTest, APastedRowIsTheWireItCopies) {
    REQUIRE_TOOL("nec2c");
    // Rows 1..3: tag 2 at 0.5 x 0.5, tag 3 at 0.5, tag 1 unscaled.
    const std::string text = testsupport::ReadFile(testsupport::DataPath("grd/gs-half-twice.nec"));
    root.write("orig.nec", text);
    const EngineRun original = RunNec2c(root / "orig.nec");
    struct Case {
        const char* what;
        std::function<void(GrdDeck&)> edit;
        std::vector<int> copies;  // of the wires of tags 1, 2 and 3 in the saved deck
    };
    const Case cases[] = {
        {"copied and pasted before the driven wire",
         [](GrdDeck& d) { d.PasteRows(1, 3, d.CopyRows(1, 1, 1)); },
         {1, 2, 1}},
        {"two rows of two scales", [](GrdDeck& d) { d.PasteRows(1, 3, d.CopyRows(1, 1, 2)); }, {1, 2, 2}},
        {"cut and pasted before the driven wire",
         [](GrdDeck& d) { d.PasteRows(1, 2, d.CutRow(1, 1)); },
         {1, 1, 1}},
        {"pasted onto an inserted row",
         [](GrdDeck& d) {
             const std::string copied = d.CopyRows(1, 2, 1);
             d.InsRow(1, 4, "");
             d.PasteRows(1, 4, copied);
         },
         {1, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Read(text);
        c.edit(deck);
        ASSERT_TRUE(deck.DataWrite(RootDir + "saved.nec"));
        const EngineRun saved = RunNec2c(root / "saved.nec");
        ASSERT_EQ(saved.status, 0) << root.read("saved.nec");
        for (int tag = 1; tag <= 3; ++tag) {
            const auto wire = TagSegments(original.listing, tag), all = TagSegments(saved.listing, tag);
            ASSERT_EQ(all.size(), wire.size() * c.copies[tag - 1]) << tag << "\n" << root.read("saved.nec");
            for (std::size_t i = 0; i < all.size(); ++i)
                EXPECT_EQ(all[i], wire[i % wire.size()]) << tag << "\n" << root.read("saved.nec");
        }
    }
    // The pasted reflector shows its numbers in the scale of its place.
    Read(text);
    deck.PasteRows(1, 3, deck.CopyRows(1, 1, 1));
    EXPECT_EQ(deck.GetCel(1, 3, 4), FmtNum(1.5, 6));
    EXPECT_EQ(deck.GetCel(1, 3, 9), FmtNum(2.4, 6));
    // An expression is multiplied; text from elsewhere is taken as it stands.
    Read("SY h=9.6\r\n" + text.substr(text.find("CE")));
    deck.PutCel(1, 1, 9, "h");
    deck.PasteRows(1, 3, deck.CopyRows(1, 1, 1));
    EXPECT_EQ(deck.GetCel(1, 3, 9), "(h)*0.25");
    deck.PasteRows(1, 3, "Wire\t7\t21\t6\t0\t-9.6\t6\t0\t9.6\t0.008");
    EXPECT_EQ(deck.GetCel(1, 3, 9), "9.6");
}

TEST_F(GrdTest, CardsTheEditorCannotHoldStay) {
    Read(
        "CE EXAMPLE 1. CENTER FED ' LINEAR\r\nGW 0 7 0 0 -.25 0 0 .25 .001\r\nGE\r\nFR 0 1 0 0 14 ' band\r\n"
        "EX 0 0 4 0 1.\r\nXQ\r\nLD 0 0 4 4 10. 3.000E-09 5.300E-11\r\nPQ\r\nNE 0 1 1 15 .001 0 0 0. 0. "
        ".01786\r\n"
        "EN\r\n");
    EXPECT_THAT(
        Lines(),
        ElementsAre("CM ", "CE EXAMPLE 1. CENTER FED ' LINEAR", "GW\t0\t7\t0\t0\t-.25\t0\t0\t.25\t.001",
                    "GE\t0", "GN\t-1", "FR\t0\t1\t0\t0\t14\t0\t'band", "EX\t0\t0\t4\t0\t1.\t0", "XQ",
                    "LD 0 0 4 4 10. 3.000E-09 5.300E-11", "PQ", "NE 0 1 1 15 .001 0 0 0. 0. .01786", "EN"));
    EXPECT_TRUE(deck.Dropped.empty());
    EXPECT_EQ(deck.Grd[3].Rows(), 2);  // the later run's load is not the first run's
    // A second pattern request is a run of its own.
    Read("GW 1 3 0 0 0 0 0 1 .001\r\nRP 0 1 37 1000 90 0 0 10\r\nRP 0 19 1 1000 0 0 10 0\r\n");
    EXPECT_EQ(LineOf("RP\t"), "RP\t0\t1\t37\t1000\t90\t0\t0\t10");
    EXPECT_EQ(LineOf("RP "), "RP 0 19 1 1000 0 0 10 0");
    // What has no place is named.
    Read("SM 2 2 0 0 0 1 0 0\r\nGC 0 0 1 2 3\r\nZZ 1 2\r\nEX 9 1 1\r\nFR 0 1 0 0 14 0\r\n");
    EXPECT_THAT(deck.Dropped, ElementsAre("GC 0 0 1 2 3", "ZZ 1 2", "EX 9 1 1"));
}

// The pattern table of a listing (up to the data card that follows it).
std::string PatternTable(const std::string& listing) {
    const std::size_t at = listing.find("RADIATION PATTERNS");
    return at == std::string::npos ? std::string() : listing.substr(at, listing.find("DATA CARD", at) - at);
}

// A foreign deck's TAB line with two TABs in a row, or blanks or a comma
// between two TABs, used to keep an empty field in its place, where nec2c
// reads the run as one separator: the editor showed and saved values in
// other columns than nec2c computed with. Now the cells and boxes show what
// nec2c reads, and a save without an edit computes as the deck did. An RP
// box emptied in the middle computes as a 0 typed there.
TEST_F(GrdTest, TabRunsReadAsTheEngineReadsThem) {
    REQUIRE_TOOL("nec2c");
    const std::string original = testsupport::ReadFile(testsupport::DataPath("grd/tab-empty-fields.nec"));
    Read(original);
    EXPECT_EQ(deck.GetCel(1, 1, 3), "21");  // segments
    EXPECT_EQ(deck.GetCel(1, 2, 4), "1");   // X1
    EXPECT_EQ(deck.GetCel(2, 1, 5), "1");   // real part
    EXPECT_EQ(deck.GetCel(3, 1, 5), "50");  // resistance
    EXPECT_EQ(deck.Pan.TxtFr[0], "30");
    EXPECT_EQ(std::vector<std::string>(deck.Pan.TxtRP.begin() + 1, deck.Pan.TxtRP.begin() + 9),
              (std::vector<std::string>{"0", "19", "37", "1000", "0", "0", "5", "10"}));
    root.write("orig.nec", original);
    ASSERT_TRUE(deck.DataWrite(RootDir + "saved.nec"));
    const EngineRun before = RunNec2c(root / "orig.nec"), after = RunNec2c(root / "saved.nec");
    ASSERT_EQ(after.status, 0) << root.read("saved.nec");
    EXPECT_EQ(after.impedances, before.impedances) << root.read("saved.nec");
    EXPECT_EQ(after.currents, before.currents);
    ASSERT_FALSE(PatternTable(before.listing).empty());
    EXPECT_EQ(PatternTable(after.listing), PatternTable(before.listing)) << root.read("saved.nec");

    deck.Pan.TxtRP[7] = "";
    ASSERT_TRUE(deck.DataWrite(RootDir + "emptied.nec"));
    std::string typed = original;
    typed.replace(typed.find("RP"), typed.find("\r\n", typed.find("RP")) - typed.find("RP"),
                  "RP 0 19 37 1000 0 0 0 10");
    root.write("typed.nec", typed);
    const std::string emptied = PatternTable(RunNec2c(root / "emptied.nec").listing);
    EXPECT_FALSE(emptied.empty());
    EXPECT_EQ(emptied, PatternTable(RunNec2c(root / "typed.nec").listing)) << root.read("emptied.nec");
}

// Cards of a deck by name, each a list of its fields (missing fields read 0).
using CardFields = std::map<std::string, std::vector<std::vector<std::string>>>;

CardFields ParseDeck(const std::string& text) {
    CardFields cards;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string name = line.substr(0, 2);
        if (name == "EN") break;
        if (line.empty() || line[0] == '\'' || name == "CM" || name == "CE") continue;
        std::vector<std::string> fields;
        for (int k = 2;; ++k) {
            const std::string f = GetFld(line, -k, "");
            if (f == "*") break;
            fields.push_back(f);
        }
        // The editor writes a second medium given on the GN card on a GD card.
        if (name == "GN" && fields.size() > 6 && fields[1] == "0") {
            std::vector<std::string> gd{"2", "0", "0", "0"};
            gd.insert(gd.end(), fields.begin() + 6, fields.end());
            cards["GD"].push_back(gd);
            fields.resize(6);
        }
        cards[name].push_back(fields);
    }
    return cards;
}

// Every card of the original is in the written deck, in the same order
// among its own kind, with every field reading as the same number (or the
// same text). Cards the editor adds (GE, GN, FR) are not looked at.
void ExpectSameCards(const std::string& original, const std::string& written,
                     const std::vector<std::string>& dropped) {
    const CardFields before = ParseDeck(original), after = ParseDeck(written);
    for (const auto& [name, cards] : before) {
        const auto named = [&name](const std::string& line) { return line.rfind(name + " ", 0) == 0; };
        if (std::any_of(dropped.begin(), dropped.end(), named)) continue;
        SCOPED_TRACE(name);
        const auto it = after.find(name);
        ASSERT_TRUE(it != after.end());
        const auto& out = it->second;
        ASSERT_EQ(out.size(), cards.size());
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const std::size_t n = std::max(cards[i].size(), out[i].size());
            for (std::size_t k = 0; k < n; ++k) {
                const std::string a = k < cards[i].size() ? cards[i][k] : "0";
                const std::string b = k < out[i].size() ? out[i][k] : "0";
                if (IsNum(a) && IsNum(b))
                    EXPECT_EQ(Val(a), Val(b)) << name << " #" << i << " field " << k + 2;
                else
                    EXPECT_EQ(a, b) << name << " #" << i << " field " << k + 2;
            }
        }
    }
}

// The model tables a deck loads into, as text.
std::string ModelTables() {
    std::ostringstream out;
    out.precision(17);
    out << WirCnt << " " << SrcCnt << " " << LdCnt << " " << TlCnt << " " << Freq << " " << GndType << " "
        << Epsr << " " << Sig << " " << NRadl << " " << RadLen << " " << RadRad << " " << GsScale << "\n";
    for (int w = 1; w <= WirCnt; ++w)
        out << WireTab.Tag[w] << " " << WireTab.X1[w] << " " << WireTab.Y1[w] << " " << WireTab.Z1[w] << " "
            << WireTab.X2[w] << " " << WireTab.Y2[w] << " " << WireTab.Z2[w] << " " << WireTab.Rad[w] << " "
            << WireTab.Segs[w] << "\n";
    for (int i = 1; i <= SrcCnt; ++i)
        out << SrcTab.Tag[i] << " " << SrcTab.Seg[i] << " " << SrcTab.VRe[i] << " " << SrcTab.VIm[i] << "\n";
    for (int i = 1; i <= LdCnt; ++i)
        out << LoadTab.Type[i] << " " << LoadTab.Tag[i] << " " << LoadTab.V1[i] << " " << LoadTab.V2[i] << " "
            << LoadTab.V3[i] << "\n";
    for (int i = 1; i <= TlCnt; ++i) out << TlTab.Z0[i] << " " << TlTab.Len[i] << "\n";
    return out.str();
}

class GrdOpenAndSave : public GrdTest {
protected:
    // The model of a deck file and the messages its loading showed.
    std::pair<std::string, std::vector<std::string>> Load(const std::string& name, const std::string& text) {
        root.write("models/" + name + ".nec", text);
        ModelDir = RootDir + "models/";
        ModelName = name;
        ModelExt = ".nec";
        const std::size_t shown = dialogs.calls.size();
        ReadInp(0);
        std::vector<std::string> messages;
        for (std::size_t i = shown; i < dialogs.calls.size(); ++i) messages.push_back(dialogs.calls[i].text);
        return {ModelTables(), messages};
    }
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        return text;
    }
};

TEST_F(GrdOpenAndSave, EveryDeckComesBackAsItWas) {
    std::vector<fs::path> decks;
    for (const char* folder : {"grd", "grd/manual"})
        for (const auto& entry : fs::directory_iterator(testsupport::DataPath(folder)))
            if (entry.path().extension() == ".nec") decks.push_back(entry.path());
    std::sort(decks.begin(), decks.end());
    ASSERT_GE(decks.size(), 50u);
    for (const fs::path& path : decks) {
        SCOPED_TRACE(path.filename().string());
        const std::string original = testsupport::ReadFile(path);
        Read(original);
        const std::vector<std::string> dropped = deck.Dropped;
        const std::string written = Joined(Lines());
        ExpectSameCards(original, written, dropped);
        // The editor's own output is a fixed point.
        Read(written);
        EXPECT_EQ(Joined(Lines()), written);
        // It loads without a message into the same model (a deck the
        // loader already complained about may only repeat the complaint).
        const auto [tables, messages] = Load("orig", original);
        const auto [writtenTables, writtenMessages] = Load("written", written);
        if (!dropped.empty()) {
            EXPECT_TRUE(writtenMessages.empty()) << written;
            continue;
        }
        EXPECT_EQ(writtenMessages, messages) << written;
        // The loader reads a GN card's second medium as a radial screen's
        // length and radius; the GD card the editor writes it on is read as
        // the second medium.
        if (path.filename() != "mend-gn-medium.nec") EXPECT_EQ(writtenTables, tables) << written;
    }
}

}  // namespace
}  // namespace grdtest
