// The area and point-to-point decks from our templates: whole decks byte
// for byte against golden files, and the rules of the parameter block, the
// plot sets and the settings fields as tables of cases.
#include "hfprop/lib/ItsDeck.h"

#include <gtest/gtest.h>

#include "hfprop/lib/ItsFixture.h"
#include "hfprop/lib/ItsText.h"
#include "platform/core/FileNumbers.h"
#include "shell/lib/FileHelpers.h"

namespace {

using itstest::Crlf;

// Coordinates, name, antenna folder, antenna file and a last number, separated by commas. "*" with
// "<Current>" stands for the antenna of the current model, which the deck names by ItsSub, model
// name and extension.
const char* const kXmt = " 52.37N     4.90E,AMSTERDAM,*,<Current>,45";
const char* const kRcv = " 40.71N    74.01W,NEW YORK,receive/,swwhip.voa,290";

// Deck writes a deck from a template under the current settings, and Line picks single lines out
// of it where a whole golden file would say too much. The settings are globals: SetUp gives each
// test fresh ones, but inside a test they stay until they are set again, also from one case of a
// table to the next.
class ItsDeckTest : public itstest::ItsTest {
protected:
    void SetUp() override {
        ItsTest::SetUp();
        m_root.write("ItsHF/database/colors.con", "  1  2  3  4  5  6  7\r\n");
        std::filesystem::create_directories(m_root / "ItsHF/run");
        ItsXmt = kXmt;
        ItsRcv = kRcv;
        ItsFreqs = "7.1,14.2,0,0,0,0,0,0,";
    }
    // The deck of the template text (our shipped one when empty), as written.
    std::string Deck(const std::string& letter, const std::string& templ = "") {
        // Indexed by ItsPrg, which runs from 1 to 3; the empty first entry only fills place 0.
        static const char* const ext[] = {"", ".voa", ".ice", ".rec"};
        const std::string kind = PatOpt == 0 ? "Zemioa" : "Zemiop";
        if (!templ.empty()) m_root.write("tmpl.txt", templ);
        const std::string path = templ.empty() ? RootDir + "Its/" + kind + ext[ItsPrg] : RootDir + "tmpl.txt";
        // WritItsDeck is given no files: it reads the template from file number 1 and writes the
        // deck to number 8, so both have to be open before the call.
        EXPECT_TRUE(OpenF(1, path, -1));
        EXPECT_TRUE(OpenF(8, RootDir + "deck.txt", 2));
        // A known value before each writing; the plot set tests read the number of maps from here
        // afterwards.
        GridXYZ[3] = 1;
        static const char* const program[] = {"", "voacap", "icepac", "rec533"};
        WritItsDeck(program[ItsPrg], "dipole", ".n13", letter);
        // Closed before the file is read back, so that the whole deck is on disk.
        platform::CloseFile(8);
        platform::CloseFile(1);
        return Read("deck.txt");
    }
    // The line of the deck that begins with key.
    static std::string Line(const std::string& deck, const std::string& key) {
        // Looks for the key behind a line break, so the same text inside a line does not count.
        // The first line has no break before it and is compared separately; a missing key gives an
        // empty text.
        const std::size_t at = deck.find("\r\n" + key);
        if (at == std::string::npos)
            return deck.compare(0, key.size(), key) == 0 ? deck.substr(0, deck.find("\r\n")) : "";
        return deck.substr(at + 2, deck.find("\r\n", at + 2) - at - 2);
    }
    static std::string Golden(const std::string& name) {
        return testsupport::ReadFile(testsupport::DataPath("hfprop/" + name));
    }
};

TEST_F(ItsDeckTest, AreaDecksMatchTheirGoldenFiles) {
    struct Case {
        const char* golden;
        int program;
        const char* its;
    };
    const Case cases[] = {
        {"area_voacap.voa", 1, "S,4,8,3,13,2,120,100,500,2008,M,3,2,1"},
        {"area_rec533_freqs.rec", 3, "F,2,11,0,9,8,45,80,1500,manual,M,1,4,0"},
        {"area_icepac_template.ice", 2, "<,0,0,0,0,0,0,*,100,*,M,0,0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        ItsPrg = c.program;
        ItsSet = c.its;
        EXPECT_EQ(Deck("M"), Golden(c.golden));
    }
}

// A point run makes two files: the deck itself, compared with ".copy", and the input in the run
// folder, named by program and letter and compared with ".dat". Any PatOpt other than 0 takes the
// point template.
TEST_F(ItsDeckTest, PointDecksAndTemplateCopiesMatchTheirGoldenFiles) {
    struct Case {
        const char* golden;
        int program;
        int patOpt;
        const char* letter;
        const char* its;
    };
    const Case cases[] = {
        {"point_voacap_T", 1, 1, "T", "/,0,8,3,13,2,120,100,500,2008,T,3,2,1"},
        {"point_icepac_D", 2, 2, "D", "S,0,8,3,13,5,120,100,1500,2008,D,2,3,0"},
        {"point_rec533_G", 3, 3, "G", "S,0,8,3,13,0,120,100,500,2008,G,4,1,1"},
    };
    static const char* const prog[] = {"", "voacap", "icepac", "rec533"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        ItsPrg = c.program;
        PatOpt = c.patOpt;
        ItsSet = c.its;
        EXPECT_EQ(Deck(c.letter), Golden(std::string(c.golden) + ".copy"));
        EXPECT_EQ(Read(std::string("ItsHF/run/") + prog[c.program] + c.letter + ".dat"),
                  Golden(std::string(c.golden) + ".dat"));
    }
}

// The first character of the settings and the program decide which of the five parameters come
// first. The last field switches the contours: 1 writes seven numbered levels, 0 writes a count of
// 0 and no levels.
TEST_F(ItsDeckTest, ParameterBlockOrderAndContours) {
    struct Case {
        int program;
        const char* its;
        std::vector<std::string> labels;  // columns 11..15 of the Parameter lines
    };
    const Case cases[] = {
        {1, "S,,,,,,,,,,,,,1", {"SDBW ", "NDBW ", "MUF  ", "SNR  ", "REL  "}},
        {1, "/,0,0,0,0,0,0,0,0,0,M,0,0,1", {"SNR  ", "SDBW ", "NDBW ", "MUF  ", "REL  "}},
        {3, "F,0,0,0,0,0,0,0,0,0,M,0,0,1", {"DBU  ", "S/N  ", "FS/N ", "MUF  ", "ANGL "}},
        {1, "<,0,0,0,0,0,0,0,0,0,M,0,0,1", {"SDBW ", "SNR  ", "REL  ", "MUF  ", "ANGLE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.its);
        ItsPrg = c.program;
        ItsSet = c.its;
        const std::string deck = Deck("M");
        std::vector<std::string> labels;
        for (std::size_t at = 0; (at = deck.find("\r\nParameter:", at)) != std::string::npos; at += 2)
            labels.push_back(deck.substr(at + 12, 5));
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(Line(deck, "Nparms   "), "Nparms   :    5");
    }
    // ItsPrg is still 1 from the last case.
    ItsSet = "/,0,0,0,0,0,0,0,0,0,M,0,0,1";
    EXPECT_EQ(
        Line(Deck("M"), "Parameter"),
        "Parameter:SNR      7  1   12.00  2   30.00  3   45.00  4   55.00  5   67.00  6   80.00  7  999.00");
    ItsSet = "/,0,0,0,0,0,0,0,0,0,M,0,0,0";
    EXPECT_EQ(Line(Deck("M"), "Parameter"), "Parameter:SNR      0");
}

TEST_F(ItsDeckTest, PlotSetsGiveTheMonthsHoursAndFrequenciesOfEachMap) {
    struct Case {
        const char* its;
        int optVars;
        double freq;
        std::string months, hours, freqs;
        int plots;
    };
    // The sixth field chooses what changes from map to map. 10 steps the month by two and wraps
    // it, 11 + 2 = 13 being 1; 7 steps the hour by four over midnight, 22 + 4 = 26 being 2. 8
    // takes the model's frequency, capped from 50 to 30, and then the two frequencies of ItsFreqs
    // that are not 0, so three maps.
    const Case cases[] = {
        {"S,0,11,0,1,10", 0, 14.2, "  11.00   1.00   3.00   5.00   7.00   9.00",
         "      0      0      0      0      0      0", " 14.200 14.200 14.200 14.200 14.200 14.200", 6},
        {"S,0,5,0,23,7", 0, 14.2, "   5.00   5.00   5.00   5.00   5.00   5.00",
         "     22      2      6     10     14     18", " 14.200 14.200 14.200 14.200 14.200 14.200", 6},
        {"S,0,5,0,2,8", 0, 50, "   5.00   5.00   5.00", "      1      1      1", " 30.000  7.100 14.200", 3},
        {"S,0,5,0,2,4", 3, 14.2, "   5.00", "      1", " 14.200", 1},
        {"S,0,0,0,2,4", 0, 14.2, "   1.00", "     12", " 14.200", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.its);
        ItsSet = c.its;
        OptNVar = c.optVars;
        Freq = c.freq;
        const std::string deck = Deck("M");
        // The key and its colon fill ten columns; the values are compared from column 11 on,
        // blanks included.
        EXPECT_EQ(Line(deck, "Months   ").substr(10), c.months);
        EXPECT_EQ(Line(deck, "Hours    ").substr(10), c.hours);
        EXPECT_EQ(Line(deck, "Freqs    ").substr(10), c.freqs);
        EXPECT_EQ(GridXYZ[3], c.plots);
    }
}

TEST_F(ItsDeckTest, SiteAntennasAndPower) {
    ItsSet = "S,0,0,0,0,0,90,0,500";
    ItsXmt = " 52.37N     4.90E,AMSTERDAM,*,<Current>";
    const std::string deck = Deck("M");
    // The ninth setting, 500, comes out as 0.5000, a thousandth of it.
    EXPECT_EQ(Line(deck, "Tx Ants  "), "Tx Ants  :[Zemio/dipole.n13     ]  0.000  90.0     0.5000");
    EXPECT_EQ(Line(deck, "Rec Ants "), "Rec Ants :[receive/swwhip.voa   ]  gain=   0.0   0.0");
    ItsXmt = " 52.37N     4.90E,AMSTERDAM,*,<Current>,45";
    // The brackets hold 21 characters. The folder takes 20 of them with its slash, so only the "d"
    // of the file name is left.
    ItsSub = "AVeryLongFolderName/";
    EXPECT_EQ(Line(Deck("M"), "Tx Ants  ").substr(10, 23), "[AVeryLongFolderName/d]");
}

TEST_F(ItsDeckTest, ShortTemplateLinesArePaddedNeverReadPast) {
    ItsSet = "S,4,0,0,0,0,0,0,0,0,M,3,2";
    PatOpt = 0;
    // The template lines end right after the key, so each value has to be put at its column with
    // blanks filled in before it.
    const std::string deck = Deck("M", Crlf({"Gridsize :", "System   :", "Area     :"}));
    EXPECT_EQ(deck, Crlf({"Gridsize :         0", "System   :  145" + std::string(18, ' ') + "45",
                          "Area     :" + std::string("   -180.0     180.0     -90.0      90.0")}));
    PatOpt = 1;
    ItsSet = "S,0,8,0,13,5,0,0,0,2008,D";
    // Here the input file of the point run is of interest, not the returned deck: its cards are
    // built from the same short lines.
    Deck("D", Crlf({"Months   :", "Hours    :", "System   :", "Xmtr Ants:"}));
    const std::string dat = Read("ItsHF/run/voacapD.dat");
    EXPECT_NE(dat.find("\r\nMONTH      2008 8.00\r\n"), std::string::npos) << dat;
    EXPECT_NE(dat.find("\r\nTIME         12   22    2    1\r\n"), std::string::npos) << dat;
    EXPECT_NE(dat.find("\r\nSYSTEM       1.    .         .   .0          \r\n"), std::string::npos) << dat;
}

TEST_F(ItsDeckTest, MonthCardTakesTheCurrentYearWhenTheFieldIsNoYear) {
    PatOpt = 1;
    // A word, the placeholder and a year of two digits: none counts as a year.
    for (const char* year : {"manual", "*", "08"}) {
        SCOPED_TRACE(year);
        ItsSet = std::string("S,0,8,0,13,1,0,0,0,") + year + ",T";
        const std::string copy = Deck("T");
        const std::string months = Line(copy, "Months   ");
        // Makes sure of the length before the columns below are taken.
        ASSERT_EQ(months.size(), 21u);
        EXPECT_EQ(months.substr(15), "= 8.00");
        // Only four digits are asked for, so the test does not depend on the clock; the MONTH card
        // must then carry the same four.
        EXPECT_TRUE(std::all_of(months.begin() + 11, months.begin() + 15, ::isdigit)) << months;
        EXPECT_NE(Read("ItsHF/run/voacapT.dat").find("\r\nMONTH      " + months.substr(11, 4) + " 8.00\r\n"),
                  std::string::npos);
    }
}

// Columns count from 1 and both ends belong to them. A text too long for its field keeps its left
// part even when justified to the right, so "123456789" in 5 gives "12345". RoundEven takes a half
// to the even neighbour, 2.5 to 2 and 3.5 to 4.
TEST(ItsTextTest, JustifyAndColumns) {
    EXPECT_EQ(RJust("100", 7), "    100");
    EXPECT_EQ(RJust("123456789", 5), "12345");
    EXPECT_EQ(LJust("ab", 4), "ab  ");
    EXPECT_EQ(LJust("abcdef", 4), "abcd");
    EXPECT_EQ(Cols("abc", 2, 5), "bc  ");
    EXPECT_EQ(PutCols("ab", 5, "X"), "ab  X");
    EXPECT_EQ(RoundEven(2.5), 2);
    EXPECT_EQ(RoundEven(3.5), 4);
}

}  // namespace

namespace {

// The settings strings as the writers read them: an empty field shifts the
// rest, a missing mandatory field is reported and reads "*", and an
// apostrophe starts a comment.
TEST_F(ItsDeckTest, SettingsStringsAsTheDeckReadsThem) {
    struct Case {
        const char* its;
        const char* xmt;
        std::string transmit;  // the deck's Transmit line after its key
        std::string area;      // the deck's Area line after its key
        std::size_t messages;
    };
    // The area expected when the second setting is 0 or absent. It starts with one blank more than
    // the limits the first case writes, which tells the two apart.
    const std::string own = "    -180.0     180.0     -90.0      90.0";
    // In "S,,2" the empty field drops out and the 2 moves up to second place, where it selects the
    // area of 6000 by 5000. The coordinates fill 17 columns, so "X" gets 16 blanks before it, and
    // the name "L'AQUILA" ends at its apostrophe as "L".
    const Case cases[] = {
        {"S,4,8,3,13,2,120,100,500,2008,M,3,2,1", " 52.37N     4.90E,AMSTERDAM",
         " 52.37N     4.90E   AMSTERDAM            short", "   -180.0     180.0     -90.0      90.0", 0},
        {"S,,2", "X,NAME", "                X   NAME                 short",
         "  -6000.0    6000.0   -5000.0    5000.0", 0},
        {"", " 52.37N     4.90E", " 52.37N     4.90E   *                    short", own, 1},
        {"S,0", " 52.37N     4.90E,L'AQUILA,*,<Current>", " 52.37N     4.90E   L                    short",
         own, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.its);
        ItsSet = c.its;
        ItsXmt = c.xmt;
        // The count below is meant for this case alone.
        m_dialogs.calls.clear();
        const std::string deck = Deck("M");
        EXPECT_EQ(Line(deck, "Transmit ").substr(10), c.transmit);
        EXPECT_EQ(Line(deck, "Area     ").substr(10), c.area);
        EXPECT_EQ(m_dialogs.calls.size(), c.messages * 2);  // Transmit and Pcenter each ask
    }
}

}  // namespace
