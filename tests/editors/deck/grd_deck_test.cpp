// The grid editor's deck model: card codes, headings, the reader's
// placement of every card, the writer's layouts, the panel rules and the
// unit conversions, with the mends of faults the reader and writer had.
#include <gmock/gmock.h>

#include "GrdTestSupport.h"
#include "model/ReadInp.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"

namespace grdtest {
namespace {

using ::testing::ElementsAre;

std::string Row(GrdDeck& deck, int grid, int row) { return deck.GetRow(grid, row, 0); }

TEST_F(GrdTest, CardCodesAndTypeNames) {
    deck.PutCel(1, 1, 1, "wire");
    EXPECT_EQ(deck.CardNum(1, 1), "GW");
    deck.PutCel(1, 1, 1, "---------------------");
    EXPECT_EQ(deck.CardNum(1, 1), " ");
    deck.PutCel(1, 1, 1, "");
    EXPECT_EQ(deck.CardNum(1, 1), "-1");
    EXPECT_EQ(deck.CardNum(0, 7), "SY");
    EXPECT_EQ(deck.CardNum(5, 1), "-1");
    deck.PutCel(1, 1, 1, "SP2");
    EXPECT_EQ(deck.CardStr(1, 1), "P-triang");
    deck.PutCel(1, 1, 1, "ZZ");
    EXPECT_EQ(deck.CardStr(1, 1), "");
    EXPECT_EQ(FldIdx("a,,c", "c", ','), 3);
    EXPECT_EQ(FldIdx("a,,c", "b", ','), 0);
}

TEST_F(GrdTest, HeadingsFollowTheRowsCardAndTapering) {
    Read("GW 1 11 0 0 0 0 0 10 0.001 ' dipole\r\nGX 100 10\r\n");
    EXPECT_EQ(Row(deck, 1, 0), "Nr\tType\tTag\tSegs\tX1\tY1\tZ1\tX2\tY2\tZ2\tRadius\t\t\t\tcomment");
    EXPECT_EQ(Row(deck, 1, 1), "1\tWire\t1\t11\t0\t0\t0\t0\t0\t10\t0.001\t\t\t\tdipole");
    deck.CheckTaper(true);
    EXPECT_EQ(deck.GetCel(1, 0, 10) + deck.GetCel(1, 0, 11) + deck.GetCel(1, 0, 12), "Rad-1(Rad-2)(L-ratio)");
    EXPECT_EQ(DeckDirty, 0);  // tapering alone changes no deck
    deck.CurGrid = 1;
    deck.CurRow = 2;
    deck.UpdHeading();
    EXPECT_EQ(deck.GridDesc[1].PickCol[2], 3);
    EXPECT_EQ(deck.GridDesc[1].PickList[4], "? Z");
    EXPECT_EQ(Row(deck, 1, 2), "2\tMirror\t100\t0\t1\t0\t\t\t\t\t\t\t\t\t");
    // An empty type keeps the headings but drops the pick columns.
    deck.CurRow = 3;
    deck.UpdHeading();
    EXPECT_EQ(deck.GridDesc[1].PickCol[2], 0);
    EXPECT_EQ(deck.GetCel(1, 0, 3), "Mir-X");
}

TEST_F(GrdTest, ReaderPlacesEveryCard) {
    Read(
        "CM first ' with apostrophe\r\n"
        "'second\r\n"
        "CE\r\n"
        "SY a=1, b=2 ' syms\r\n"
        "SP 0 1 0 0 0 1 0 0\r\n"
        "SC 0 0 1 1 0\r\n"
        "SC 0 3 2 2 2 3 3 3\r\n"
        "SM 2 2 0 0 0 1 0 0\r\n"
        "SC 0 0 1 1 0\r\n"
        "GW 9 3 0 0 0 1 1 1 0\r\n"
        "GC 0 0 1.2 0.001 0.002\r\n"
        "EX 0 1 6 00 1 1\r\n"
        "EX 1 1 1 0 90 0\r\n"
        "LD 5 0 0 0 5.8e7\r\n"
        "LD 0 1 2 3 10\r\n"
        "TL 1 6 2 6 50 0 0 0 1e+99 0\r\n"
        "NT 1 1 2 1 0 1 0 0 0 1\r\n"
        "GS 0 0 0.3048\r\n"
        "KH 0.5\r\n"
        "CP 1 2 3 4\r\n"
        "RP 0 19 37 1000 0 0 5 10\r\n"
        "NE 0 1 1 1 0 0 1 0 0 0\r\n"
        "EN\r\n"
        "after the end\r\n");
    EXPECT_EQ(deck.Pan.TxtCM, "first ' with apostrophe\r\nsecond\r\nafter the end");
    EXPECT_EQ(Row(deck, 0, 1), "1\ta=1, b=2\tsyms");
    EXPECT_EQ(Row(deck, 1, 1), "1\tP-rectan\t0\t0\t0\t1\t0\t0\t1\t1\t0\t\t\t\t");
    EXPECT_EQ(Row(deck, 1, 2), "2\tP-contin\t2\t2\t2\t3\t3\t3\t\t\t\t\t\t\t");
    EXPECT_EQ(Row(deck, 1, 3), "3\tP-multip\t2\t2\t0\t0\t0\t1\t0\t0\t1\t1\t0\t\t");
    EXPECT_EQ(Row(deck, 1, 4), "4\tWire\t9\t3\t0\t0\t0\t1\t1\t1\t0.001\t0.002\t1.2\t\t");
    EXPECT_TRUE(deck.Pan.ChkGC);
    EXPECT_EQ(Row(deck, 2, 1), "1\tVoltage-src\t1\t6\t00\t1\t1\t" + FmtNum(std::sqrt(2.0), 5) + "\t45\t\t\t");
    EXPECT_EQ(deck.GetCel(2, 2, 1), "I-wave (lin)");
    EXPECT_EQ(deck.GetCel(3, 1, 5), "Copper");
    EXPECT_EQ(Row(deck, 4, 1), "1\tTrans-line\t1\t6\t2\t6\t50\t0\tOpen\t\tShort\t\t");
    EXPECT_EQ(deck.GetCel(4, 2, 1), "Network");
    EXPECT_TRUE(deck.Pan.ChkEX && deck.Pan.ChkLD && deck.Pan.ChkTL && deck.Pan.ChkKH && deck.Pan.ChkCP);
    EXPECT_EQ(deck.Pan.TxtKH, "0.5");  // a card of one field, as the editor once wrote it
    EXPECT_EQ(deck.GsOption, 2);
    EXPECT_EQ(deck.Pan.TxtRP[2], "19");
    // The pattern request ends the first run: the NE card after it is a run of its own.
    EXPECT_TRUE(deck.KeptCards.empty());
    EXPECT_THAT(deck.Tail, ElementsAre("NE 0 1 1 1 0 0 1 0 0 0"));
    EXPECT_EQ(DeckDirty, 0);
    EXPECT_EQ(deck.Grd[1].Rows(), 6);  // four rows, heading and input row
}

TEST_F(GrdTest, WriterLayouts) {
    struct Case {
        const char* deck;
        const char* card;  // the first written line beginning with it
        const char* line;
    };
    const Case cases[] = {
        {"GW 1 11 0 0 0 0 0 10 0.001 ' dipole", "GW", "GW\t1\t11\t0\t0\t0\t0\t0\t10\t0.001\t'dipole"},
        {"GW 1 11 0 0 0 0 0 10 0", "GW", "GW\t1\t11\t0\t0\t0\t0\t0\t10\t0"},
        {"GW 1 11 0 0 0 0 0 10 0\nGC 0 0 1.1 0.002 0.004", "GC", "GC\t0\t0\t1.1\t0.002\t0.004"},
        {"GW 1 11 0 0 0 0 0 10 0\nGC 0 0 1.1 0.002 0.004", "GW", "GW\t1\t11\t0\t0\t0\t0\t0\t10"},
        {"EX 0 1 6 00 1 0", "EX", "EX\t0\t1\t6\t00\t1\t0"},
        {"TL 1 6 2 6 50 0 0 0 1e+99 0", "TL", "TL\t1\t6\t2\t6\t50\t0\t0\t0\t1e+99\t0"},
        {"TL 1 6 2 6 50 3 0 0.02 0 0", "TL", "TL\t1\t6\t2\t6\t50\t3\t0\t0.02\t0\t0"},
        {"LD 5 0 0 0 5.8e7", "LD", "LD\t5\t0\t0\t0\t5.8e7"},
        {"GX 100 110", "GX", "GX\t100\t110"},
        {"SP 0 2 0 0 0 1 0 0\nSC 0 0 0 1 0", "SC", "SC\t0\t0\t0\t1\t0"},
        {"SP 0 1 0 0 0 1 0 0\nSC 0 0 1 1 0\nSC 0 3 2 2 0", "SC\t0\t3", "SC\t0\t3\t2\t2\t0"},
        {"SM 2 2 0 0 0 1 0 0\nSC 0 0 1 1 0", "SC", "SC\t0\t0\t1\t1\t0"},
        {"GS 0 0 scl\nSY scl=2", "GS", "GS\t0\t0\tscl"},
        {"FR 1 3 0 0 10 1.2", "FR", "FR\t1\t3\t0\t0\t10\t1.2"},
        {"FR 0 1 0 0 14.2 0", "FR", "FR\t0\t1\t0\t0\t14.2\t0"},
        {"RP 0", "RP", "RP\t0\t0\t0\t0\t0\t0\t0"},
        {"GN 0 0 0 0 13 0.005 5 0.001 100 2", "GD", "GD\t2\t0\t0\t0\t5\t0.001\t100\t2"},
        {"GD 1 0 0 0 5 0.001 100 2\nGN 2 0 0 0 13 0.005", "GD", "GD\t1\t0\t0\t0\t5\t0.001\t100\t2"},
        {"GN 0 8 0 0 13 0.005 10 0.004", "GN", "GN\t0\t8\t0\t0\t13\t0.005\t10\t0.004"},
        {"GN 1", "GN", "GN\t1"},
        {"GW\t3\t5\t0\t-h / 4\t12\t0\th / 4\t12\t0.5in", "GW",
         "GW\t3\t5\t0\t-h / 4\t12\t0\th / 4\t12\t0.5in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deck);
        std::string text = c.deck;
        for (std::size_t at; (at = text.find('\n')) != std::string::npos && text[at - 1] != '\r';)
            text.replace(at, 1, "\r\n");
        Read(text + "\r\n");
        EXPECT_EQ(LineOf(c.card), c.line);
    }
}

TEST_F(GrdTest, EmptyDeckAndItsOrder) {
    deck.ClearData();
    deck.DataReadFile(RootDir + "missing.nec");
    EXPECT_THAT(Lines(), ElementsAre("CM ", "CE", "GE\t0", "GN\t-1", "EK", "FR\t0\t0\t0\t0\t299.8\t0", "EN"));
    Read(
        "CM a\r\nCE\r\nGW 1 3 0 0 0 0 0 1 0.001\r\nGE 1\r\nGN 1\r\nEK\r\nEX 0 1 2 0 1 0\r\nLD 4 1 1 1 50 "
        "0\r\n"
        "TL 1 1 1 3 50 0 0 0 0 0\r\nFR 0 1 0 0 10 0\r\nXQ\r\nRP 0 1 1 1000 0 0 0 0\r\nEN\r\n");
    std::vector<std::string> names;
    for (const std::string& line : Lines()) names.push_back(line.substr(0, 2));
    // The cards after GE stand where the deck had them.
    EXPECT_THAT(names,
                ElementsAre("CM", "CE", "GW", "GE", "GN", "EK", "EX", "LD", "TL", "FR", "XQ", "RP", "EN"));
}

// A GS card whose factor is missing or unreadable is no scale the panel
// can hold: it stays as read (it used to become "GS 0 0 *"), and as nec2c
// reads no scale there, the save names it and writes nothing.
TEST_F(GrdTest, AScaleCardWithoutAReadableFactorStaysAsRead) {
    for (const char* gs : {"GS", "GS 0 0", "GS 0 0 1e", "GS 0 0 (2"}) {
        SCOPED_TRACE(gs);
        Read("CM\r\nCE\r\nGW 1 11 0 -2.5 0 0 2.5 0 0.03\r\n" + std::string(gs) +
             "\r\nGE 0\r\nFR 0 1 0 0 28 0\r\nEN\r\n");
        EXPECT_EQ(LineOf("GS"), gs);
        EXPECT_FALSE(deck.DataWrite(RootDir + "saved.nec"));
        EXPECT_FALSE(std::filesystem::exists(RootDir + "saved.nec"));
        EXPECT_EQ(LineOf("GS"), gs);
    }
}

// A factor of 1 after another GS card at the same place was left out, so
// the card before it became the last one and changed on the next save: a
// deck saved twice without an edit differed. Both cards stay as read.
TEST_F(GrdTest, AScaleOfOneAfterAnotherScaleCardStaysAsRead) {
    for (const char* before : {"GS3 1 N", "GS 0 0 2"}) {
        SCOPED_TRACE(before);
        const std::string text = "CM\r\nCE\r\nGW 1 11 0 -2.5 0 0 2.5 0 0.03\r\n" + std::string(before) +
                                 "\r\nGS 0 0 1\r\nGE 0\r\nFR 0 1 0 0 28 0\r\nEN\r\n";
        Read(text);
        const std::vector<std::string> saved = Lines();
        EXPECT_THAT(std::vector<std::string>(saved.begin() + 3, saved.begin() + 5),
                    ElementsAre(before, "GS 0 0 1"));
        std::string again;
        for (const std::string& line : saved) again += line + "\r\n";
        Read(again);
        EXPECT_EQ(Lines(), saved);
    }
}

// Faults of the reader and writer that changed what the engine computes.
TEST_F(GrdTest, MendedFaults) {
    // A deck without EK gains none; a new deck keeps the box.
    Read("GW 1 11 0 -2.5 0 0 2.5 0 0.03\r\nGE 0\r\nFR 0 1 0 0 28 0\r\n");
    EXPECT_FALSE(deck.Pan.ChkEK);
    EXPECT_EQ(LineOf("EK"), "");
    deck.ClearData();
    EXPECT_TRUE(deck.Pan.ChkEK);
    // After a deck with ground, a deck without GN is written in free space.
    Read("GN 2 0 0 0 13 0.005\r\n");
    EXPECT_EQ(deck.Pan.CmbGN, 3);
    Read("GW 1 3 0 0 0 0 0 1 0.001\r\n");
    EXPECT_EQ(LineOf("GN"), "GN\t-1");
    EXPECT_EQ(LineOf("GE"), "GE\t0");
    // A susceptance keeps its end from becoming "Open".
    Read("TL 1 6 2 6 50 0 0 0.02 0 0\r\n");
    EXPECT_EQ(deck.GetCel(4, 1, 8), "0");
    EXPECT_EQ(deck.GetCel(4, 1, 9), "0.02");
    EXPECT_EQ(deck.GetCel(4, 1, 10), "Open");
    // The kept requests survive a second read of the written deck.
    Read("NE 0 1 1 1 0 0 1 0 0 0\r\nXQ\r\n");
    std::string written;
    for (const std::string& line : Lines()) written += line + "\r\n";
    Read(written);
    EXPECT_THAT(deck.KeptCards, ElementsAre("NE 0 1 1 1 0 0 1 0 0 0"));
    EXPECT_THAT(deck.Tail, ElementsAre("XQ"));
}

// Decks whose written form changed when read and written again (found by
// the fuzz target): the editor's own output must be a fixed point.
TEST_F(GrdTest, OwnOutputIsAFixedPoint) {
    const char* const decks[] = {
        "EX 0=1 11 0 1 0",                           // a row of no known type
        "GN a 3 x 3\nGN 0 0 0 0 13 0.005",           // a screen left with no radials
        "EX 0 1 11 0R 0 x 4 GR",                     // source fields after the third number
        "GN 0 0 0 0 13 0. 1 0",                      // second medium without distance
        "SM 2 2 0 0 0 1 0 0\nGC",                    // GC after a patch
        "SP 0 0 0 0 0 1 1 1\nSC 0 0 1",              // SC after an arbitrary patch
        "GW 1 3 0 0 0 0 0 1 0\nGC 0 0 -4",           // a taper ending in zeros
        "GW 1 3 0 0 0 0 0 1 0\nGC 0 0 0 0 0",        // a taper of zeros
        "GW 1 3 0 0 0 0 0 1 0\nGC 0 0 1 2 3 'note",  // a tapered wire's comment
        "GE 1e91\nGN 1e91",                          // numbers beyond any int
        "SY0\nGW 1 5 0 0 0 0 0 1 .001",              // a symbol row that gives no text
        "GW 1 5 0 0 0 0 0 1 .001\nGX",               // a reflection without planes
        "FR 0 1 0 0 14 0\nRP\nEX 0 1TL 0 1 4",       // a later run after an RP of no fields
        "KH",                                        // an interaction range of no fields
    };
    for (const char* text : decks) {
        SCOPED_TRACE(text);
        std::string deckText = text;
        for (std::size_t at; (at = deckText.find('\n')) != std::string::npos;) deckText.replace(at, 1, "\r");
        Read(deckText + "\r");
        std::string first;
        for (const std::string& line : Lines()) first += line + "\r\n";
        Read(first);
        std::string second;
        for (const std::string& line : Lines()) second += line + "\r\n";
        EXPECT_EQ(second, first);
    }
    // The RP card of no fields that ends the first run is kept, as mode 0.
    Read("RP\r\nEX 0 1 1 0 1 0\r\n");
    EXPECT_EQ(LineOf("RP"), "RP\t0\t0\t0\t0\t0\t0\t0");
    // A KH card of no fields is a range of 0 to the engine, and stays one.
    Read("KH\r\n");
    EXPECT_EQ(LineOf("KH"), "KH\t0\t0\t0\t0\t0");
}

TEST_F(GrdTest, PasteRowsKeepsLinesWhole) {
    Read("GW 1 3 0 0 0 0 0 1 0.001 ' it's!\r\nGW 2 3 0 0 0 0 0 2 0.001\r\n");
    const std::string copied = deck.CopyRows(1, 1, 2);
    EXPECT_EQ(deck.PasteRows(1, 2, copied), 2);
    EXPECT_EQ(Row(deck, 1, 2), Row(deck, 1, 1).replace(0, 1, "2"));
    EXPECT_EQ(deck.GetCel(1, 2, 14), "it's!");
    EXPECT_EQ(deck.GetCel(1, 4, 0), "4");
    EXPECT_EQ(deck.GetCel(1, 4, 2), "2");
    // LF-only ends split too; a line without TAB is split at its commas.
    EXPECT_EQ(deck.PasteRows(1, 1, "Wire\t7\t3\nWire,8"), 2);
    EXPECT_EQ(deck.GetCel(1, 1, 2), "7");
    EXPECT_EQ(deck.GetCel(1, 1, 3), "3");
    EXPECT_EQ(deck.GetCel(1, 2, 1), "Wire");
    EXPECT_EQ(deck.GetCel(1, 2, 2), "8");
    // A line with an empty type cell would be a row the save drops: refused.
    const int rows = deck.Grd[1].Rows();
    EXPECT_EQ(deck.PasteRows(1, 1, "\t7\t3\nWire\t8"), 0);
    EXPECT_EQ(deck.Grd[1].Rows(), rows);
    // A blank cell where nec2c divides by the field (a wire's radius) would
    // be saved as 0: the paste is refused and names the row and column.
    for (const char* radius : {"", " ", "\t"}) {
        SCOPED_TRACE(std::string("<") + radius + ">");
        const std::string row = std::string("Wire\t9\t3\t0\t0\t0\t0\t0\t1\t") + radius + "\t";
        const std::string why = deck.PasteRefusal(1, "Wire\t8\t3\t0\t0\t0\t0\t0\t1\t0.001\n" + row);
        EXPECT_NE(why.find("row 2 of the paste holds a blank cell in column 10 (Radius)"), std::string::npos)
            << why;
        EXPECT_EQ(deck.PasteRows(1, 1, row), 0);
        EXPECT_EQ(deck.Grd[1].Rows(), rows);
    }
}

TEST_F(GrdTest, RowsAndSameValue) {
    Read(
        "SY L1=0.001\r\nGW 1 3 0 0 0 0 0 1 L1\r\nGW 2 3 0 0 0 0 0 2.5 0.001\r\nGW 3 3 0 0 0 0 0 3 0.001\r\n");
    EXPECT_EQ(deck.DelRow(1, deck.Grd[1].Rows() - 1), "");
    deck.InsRow(1, 2, "");
    EXPECT_EQ(deck.GetCel(1, 3, 0), "3");
    EXPECT_EQ(deck.GetCel(1, 3, 2), "2");
    EXPECT_EQ(deck.DelRow(1, 2), "\t\t\t\t\t\t\t\t\t\t\t\t\t");
    deck.SameValue(1, 1, 9, 3, 10, 1, "-2");
    EXPECT_EQ(deck.GetCel(1, 1, 9), FmtNum(-1, 6));
    EXPECT_EQ(deck.GetCel(1, 1, 10), "L1-2");
    deck.SameValue(1, 2, 9, 2, 9, 2, "3");
    EXPECT_EQ(deck.GetCel(1, 2, 9), FmtNum(1.5, 6));
    // A product out of a column's range changes no cell, not even one in
    // range: a tag of 3E+05 is no 16-bit number, a length of 1.5E+30 too large.
    for (const int col : {2, 9}) {
        const std::string first = deck.GetCel(1, 1, col);
        EXPECT_TRUE(
            deck.SameValue(1, 1, col, 2, col, 2, col == 2 ? "1e5" : "1e30").starts_with("Not taken for "));
        EXPECT_EQ(deck.GetCel(1, 1, col), first);
    }
    deck.PutRow(1, 1, "a,b,c");
    EXPECT_EQ(deck.GetCel(1, 1, 0) + deck.GetCel(1, 1, 1) + deck.GetCel(1, 1, 2), "abc");
    deck.PutRow(1, 1, "x\t\t\tz");
    EXPECT_EQ(deck.GetCel(1, 1, 1) + deck.GetCel(1, 1, 3), "bz");
}

TEST_F(GrdTest, ScalingAndUnits) {
    Read("GW 1 3 0 0 0 0 0 3.048 0.001 ' w\r\nGM 0 1 90 0 0 0 0 3.048 0\r\nFR 0 1 0 0 14.2 0\r\n");
    deck.ChooseScale(2);
    EXPECT_EQ(deck.GetCel(1, 1, 9), "10");
    EXPECT_EQ(deck.GetCel(1, 1, 3), "3");
    EXPECT_EQ(deck.GetCel(1, 2, 4), "90");
    EXPECT_EQ(deck.GetCel(1, 2, 9), "10");
    EXPECT_EQ(deck.Pan.TxtGS, "0.3048");
    deck.ChooseScale(1);
    EXPECT_EQ(deck.Pan.TxtGS, FmtNum(299.8 / 14.2, 6));
    // A symbol stops the conversion of the whole grid.
    deck.PutCel(1, 1, 6, "z1");
    const std::string before = deck.GetCel(1, 1, 9);
    deck.ChooseScale(0);
    EXPECT_EQ(deck.GetCel(1, 1, 9), before);
    // Wavelengths need a frequency above 0.
    deck.Pan.TxtFr[0] = "";
    deck.ChooseScale(1);
    EXPECT_EQ(deck.GsOption, 0);
    // Lengths of the panels and of the line grid are shown in the user's unit.
    LengthUnit = 2;
    RadiusUnit = 1;
    Read("GN 0 8 0 0 13 0.005 3.048 0.0254\r\nTL 1 1 2 1 50 3.048\r\nGE 1\r\n");
    EXPECT_EQ(deck.Pan.txtScr[1], "10");
    EXPECT_EQ(deck.Pan.txtScr[2], "1");
    EXPECT_EQ(deck.GetCel(4, 1, 7), "10");
    EXPECT_EQ(LineOf("GN"), "GN\t0\t8\t0\t0\t13\t0.005\t3.048\t0.0254");
    EXPECT_EQ(LineOf("TL"), "TL\t1\t1\t2\t1\t50\t3.048\t0\t0\t0");
}

TEST_F(GrdTest, GroundPanelRules) {
    Read("GN 2 0 0 0 13.0 0.005\r\n");
    EXPECT_EQ(deck.GndNames[deck.Pan.CmbGnd[0]], "Average");
    EXPECT_EQ(deck.Pan.TxtDiel[0], "13.0");
    // Values near a preset but not its own stay typed values.
    Read("GN 2 0 0 0 13.4 0.0051\r\n");
    EXPECT_TRUE(deck.Pan.ValuesEnabled[0]);
    EXPECT_EQ(LineOf("GN"), "GN\t2\t0\t0\t0\t13.4\t0.0051");
    EXPECT_FALSE(deck.Pan.ChkScrEnabled);
    Read("GN 2 0 0 0 7 0.3\r\n");
    EXPECT_EQ(deck.Pan.CmbGnd[0], static_cast<int>(deck.GndNames.size()) - 1);
    EXPECT_TRUE(deck.Pan.ValuesEnabled[0]);
    EXPECT_EQ(deck.Pan.TxtDiel[0], "7");
    deck.ChooseGround(1);
    deck.CheckScreen(true);
    EXPECT_TRUE(deck.Pan.FraScr);
    deck.ChooseGround(4);
    EXPECT_FALSE(deck.Pan.ChkGD || deck.Pan.ChkScr || deck.Pan.ChkGDEnabled);
    deck.ChooseGround(0);
    EXPECT_FALSE(deck.Pan.FraGN || deck.Pan.ChkGE);
    deck.CheckSweep(true);
    EXPECT_EQ(deck.Pan.TxtFr[1] + "," + deck.Pan.TxtFr[2], "10,0.1");
}

// The symbol decks and the large timing decks (up to 3960 segments): the
// loader fills the same tables from the written deck as from the original.
TEST_F(GrdTest, DecksLoadTheSameTables) {
    for (const fs::path& source :
         {fs::path(ZEMIO_SOURCE_DIR) / "examples/dipole.nec", testsupport::DataPath("deck/golden.nec"),
          testsupport::DataPath("grd/time-grid-1012.nec"), testsupport::DataPath("grd/time-grid-1984.nec"),
          testsupport::DataPath("grd/time-grid-3960.nec")}) {
        SCOPED_TRACE(source.string());
        root.write("models/orig.nec", testsupport::ReadFile(source));
        ModelDir = RootDir + "models/";
        ModelName = "orig";
        ModelExt = ".nec";
        ASSERT_TRUE(ReadInp(0));
        const std::string before = ModelTables();
        deck.ClearData();
        deck.DataReadFile(RootDir + "models/orig.nec");
        ASSERT_TRUE(deck.DataWrite(RootDir + "models/written.nec"));
        ModelName = "written";
        ASSERT_TRUE(ReadInp(0));
        EXPECT_EQ(ModelTables(), before) << root.read("models/written.nec");
    }
}

}  // namespace
}  // namespace grdtest
