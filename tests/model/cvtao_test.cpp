// The AO converter: an .ant file becomes the exact golden deck, which the
// deck loader reads and the nec2c engine runs; the unit marks, automatic
// segments, moves, sources and the question of an existing deck, each
// against the cards they give.
#include "model/CvtAO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ConvertSupport.h"
#include "model/ReadInp.h"
#include "model/Symbols.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Format.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "support/Nec2c.h"
#include "support/Tools.h"

namespace {

using convtest::ReadFile;
using convtest::ToCrLf;

class CvtAOTest : public convtest::ConvertTest {
protected:
    void SetUp() override {
        ConvertTest::SetUp();
        FieldSep = "\t";
        SegsPerHalfWave = 10;
    }
    // Converts the text as models/<name>.ant; the deck written, "" when none.
    std::string Convert(const std::string& text, int ask = -1, const std::string& name = "t") {
        Model(text, name, ".ant");
        result = CvtAO(ask);
        return ModelFileExists(name + ".nec") ? ModelFile(name + ".nec") : "";
    }
    // The deck's lines without their CR LF.
    static std::vector<std::string> Lines(const std::string& deck) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = deck.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(deck.substr(start, end - start));
        return lines;
    }
    static std::vector<std::string> Cards(const std::string& deck, const std::string& name) {
        std::vector<std::string> cards;
        for (const auto& line : Lines(deck))
            if (line.rfind(name, 0) == 0) cards.push_back(line);
        return cards;
    }

    double result = 0;
};

// A small AO file around the wire lines given.
std::string AoFile(const std::string& wires, int count, const std::string& freqLine = "14 MHz",
                   const std::string& tail = "1 SOURCE\nWIRE 1 CENTER\n") {
    return "Title\nFree space\n" + freqLine + "\n" + std::to_string(count) + " WIRES\n" + wires + tail;
}

TEST_F(CvtAOTest, GoldenDeckReadsAndRuns) {
    Fixture("golden.ant", "golden", ".ant");
    ASSERT_EQ(CvtAO(-1), -1);
    EXPECT_EQ(ModelExt, ".nec");
    EXPECT_EQ(ModelName, "golden");
    EXPECT_EQ(ModelFile("golden.nec"), ToCrLf(ReadFile(testsupport::DataPath("convert/golden-ant.nec"))));
    EXPECT_FALSE(ModelFileExists("golden.tmp"));
    EXPECT_EQ(WirCnt, 0);
    EXPECT_TRUE(dialogs.calls.empty());

    ASSERT_TRUE(ReadInp(0));
    EXPECT_TRUE(dialogs.messages().empty());
    ASSERT_EQ(WirCnt, 3);
    // Feet scaled once: the reflector 8 ft behind, 34 ft long; the vertical's
    // 12 mm diameter stays 12 mm.
    EXPECT_NEAR(WireTab.X1[2], -8 * 0.3048, 1e-9);
    EXPECT_NEAR(WireTab.Y2[2] - WireTab.Y1[2], 34 * 0.3048, 1e-9);
    // (The working deck keeps 6 digits of the radius in feet.)
    EXPECT_NEAR(WireTab.Rad[3], 0.006, 1e-7);
    EXPECT_NEAR(WireTab.Rad[1], 0.25 * 0.0254, 1e-7);
    EXPECT_EQ(WireTab.Segs[1], 11);
    ASSERT_EQ(SrcCnt, 2);
    EXPECT_EQ(SrcTab.Seg[1], 6);
    EXPECT_EQ(SrcTab.Seg[2], 7);
    ASSERT_EQ(LdCnt, 1);
    EXPECT_NEAR(LoadTab.V2[1], 1.5e-6, 1e-15);
    EXPECT_NEAR(LoadTab.V3[1], 47e-12, 1e-20);

    const std::string listing = RunEngine("golden");
    if (listing.empty()) return;  // reported by Nec2cListing
    const auto counts = decktest::CountListing(listing);
    EXPECT_FALSE(counts.error);
    EXPECT_EQ(counts.segments, 11 + 21 + 7);
    EXPECT_EQ(convtest::FeedImpedances(listing).size(), 2u);
}

// The diameter of wire gauge n as the converter writes it.
std::string Gauge(int n) { return FmtDbl(2 * AwgTab[n + 1] / 0.001) + "mm"; }

TEST_F(CvtAOTest, UnitMarks) {
    struct Case {
        std::string unit, value, expected;
    };
    const std::vector<Case> cases = {
        {"", "0.5\"", "0.5in"},
        {"", "3'", "3ft"},
        {"", "'3", "'3"},      // a mark in the first place stays
        {"", "12MM", "12MM"},  // no file unit: the deck scales it once
        {"ft", "0.5\"", "0.5in/ft"},
        {"ft", "3'", "3ft/ft"},
        {"ft", "12MM", "12MM/ft"},  // the upper-cased suffix of the file counts too
        {"ft", "4.5 CM", "4.5 CM/ft"},
        {"in", "#12", Gauge(12) + "/in"},  // a gauge is its diameter
        {"", "AWG20", Gauge(20)},
        {"mm", "D=2*#8", "D=2*" + Gauge(8) + "/mm"},
        {"", "AWG12=3MM", "AWG12=3MM"},  // the name a symbol line defines stays
        {"", "#21", "#21"},              // beyond the table: left for the evaluator to name
        {"", "#12.5", "#12.5"},
        {"", "XAWG12", "XAWG12"},
        {"ft", "LMIN", "LMIN"},  // a name ending in letters of a unit is no unit
        {"ft", "2*X", "2*X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit + " " + c.value);
        std::string value = c.value;
        AoUnit(c.unit, value);
        EXPECT_EQ(value, c.expected);
    }
}

// A diameter written as a wire gauge, "#n" or the symbol "awgn", is that
// gauge's diameter in every unit an AO file has: the converted deck runs in
// nec2c as a hand deck in metres with the gauge's radius does. The dipole is
// 20 ft long in each unit (3.048 m each side).
TEST_F(CvtAOTest, WireGaugesRunAsHandDecksOfTheirRadius) {
    REQUIRE_TOOL("nec2c");
    const std::pair<const char*, const char*> units[] = {
        {"", "3.048"}, {" FEET", "10"}, {" INCH", "120"}, {" CM", "304.8"}, {" MM", "3048"}};
    for (int g = 8; g <= 20; ++g) {
        const double radius = AwgTab[g + 1];
        root.write("models/hand.nec", "CE hand\nGW 1 21 0 -3.048 3.048 0 3.048 3.048 " + FmtDbl(radius) +
                                          "\nGE 0\nGN -1\nEX 0 1 11 0 1 0\nFR 0 1 0 0 14\nXQ\nEN\n");
        const auto hand = convtest::FeedImpedances(
            testsupport::Nec2cListing(root / "models/hand.nec", root / "models/hand.out"));
        ASSERT_EQ(hand.size(), 1u);
        for (const auto& [unit, half] : units) {
            for (const std::string form : {"#", "awg"}) {
                const std::string diameter = form + std::to_string(g);
                SCOPED_TRACE(diameter + unit);
                const std::string h = half;
                const std::string ant = "Title\nFree space\n14 MHz\n1 WIRE" + std::string(unit) +
                                        "\n-21, 0, -" + h + ", " + h + ", 0, " + h + ", " + h + ", " +
                                        diameter + "\n1 SOURCE\nWIRE 1 CENTER\n";
                const std::string name =
                    "g" + std::to_string(g) + (form == "#" ? "h" : "a") + (*unit ? unit + 1 : "M");
                ASSERT_NE(Convert(ant, -1, name), "");
                ASSERT_TRUE(ReadInp(0));
                ASSERT_EQ(WirCnt, 1);
                // (The working deck writes five digits of it.)
                EXPECT_NEAR(WireTab.Rad[1], radius, radius * 5e-5);
                const auto z = convtest::FeedImpedances(RunEngine(name));
                ASSERT_EQ(z.size(), 1u);
                EXPECT_NEAR(z[0].real(), hand[0].real(), 1e-3 * std::abs(hand[0]));
                EXPECT_NEAR(z[0].imag(), hand[0].imag(), 1e-3 * std::abs(hand[0]));
            }
        }
    }
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{});
}

// A gauge the table does not hold, in a wire line, a symbol line or a
// shift, is named as written with its line, once, and no deck is written:
// nothing reaches the engine with a radius of 0. The file mended converts.
TEST_F(CvtAOTest, AnUnknownGaugeIsNamedAndConvertsNothing) {
    struct Case {
        std::string wire, symbols, gauge;
        int line;
    };
    const Case cases[] = {
        {"-21, 0, -5, 10, 0, 5, 10, #40", "", "#40", 5},
        {"-21, 0, -5, 10, 0, 5, 10, #1.5", "", "#1.5", 5},
        {"-21, 0, -5, 10, 0, 5, 10, #", "", "#", 5},
        {"-21, 0, -5, 10, 0, 5, 10, 2*#21", "", "#21", 5},
        {"-21, 0, -5, 10, 0, 5, 10, AWG40", "", "AWG40", 5},
        {"-21, 0, -5, 10, 0, 5, 10, d", "d = #1e1\n", "#1e1", 4},
        {"-21, 0, -5, 10, 0, 5, 10, awg99", "", "awg99", 5},
        {"-21, 0, -5, 10, 0, 5, 10, #nan", "", "#nan", 5},
        {"-21, 0, -5, 10, 0, 5, 10, #inf", "", "#inf", 5},
        {"-21, 0, -5, 10, 0, 5, 10, #1e999", "", "#1e999", 5},
        {"-21, 0, -5, 10, 0, 5, 10, #0x10", "", "#0x10", 5},
        {"-21, 0, -5, 10, 0, 5, 10, #1e", "", "#1e", 5},
        {"SHIFT X #99\n-21, 0, -5, 10, 0, 5, 10, 0.002", "", "#99", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wire);
        dialogs.calls.clear();
        const std::string ant =
            "Title\nFree space\n14 MHz\n" + c.symbols + "1 WIRES\n" + c.wire + "\n1 SOURCE\nWIRE 1 CENTER\n";
        EXPECT_EQ(Convert(ant), "");
        EXPECT_EQ(result, 0);
        EXPECT_EQ(ModelExt, ".ant");
        EXPECT_EQ(WirCnt, 0);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_TRUE(dialogs.messages()[0].starts_with("Wire gauge '" + c.gauge + "' (line " +
                                                      std::to_string(c.line) + " of t.ant)"))
            << dialogs.messages()[0];
    }
    // Known gauges, and a symbol the file defines under an AWG name.
    dialogs.calls.clear();
    EXPECT_NE(Convert(AoFile("-21, 0, -5, 10, 0, 5, 10, #20\n", 1), -1, "known"), "");
    EXPECT_NE(Convert("Title\nFree space\n14 MHz\nAWG30 = 1mm\n1 WIRES\n-21, 0, -5, 10, 0, 5, 10, AWG30"
                      "\n1 SOURCE\nWIRE 1 CENTER\n",
                      -1, "defined"),
              "");
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{});
}

// A value written in a form that is no number as the deck reads it ("1e"
// reads 1 there, "1e999" the largest double, "nan" and "0x10" 0) is named
// as written, with what it is and its line, and no deck is written: the
// engine never runs on another number than the file gives. Numbers,
// symbols and expressions of them still convert.
TEST_F(CvtAOTest, AValueThatIsNoNumberIsNamedAndConvertsNothing) {
    struct Case {
        std::string symbols, wire, tail, named;
    };
    const std::string wire = "-21, 0, -5, 10, 0, 5, 10, ";
    const std::string source = "1 SOURCE\nWIRE 1 CENTER\n";
    std::vector<Case> cases;
    for (const std::string bad : {"nan", "inf", "-Inf", "1e999", "1e", "1e+", "0x10", "x"})
        cases.push_back({"", wire + bad, source, "diameter, line 5 of t.ant: " + bad});
    const Case others[] = {
        {"", "1e, 0, -5, 10, 0, 5, 10, 0.002", source, "segments, line 5 of t.ant: 1e"},
        {"", "-21, 0, -5, nan, 0, 5, 10, 0.002", source, "Z1, line 5 of t.ant: nan"},
        {"d = 1,5\n", wire + "d", source, "symbol d, line 4 of t.ant: 1,5"},
        {"d = 1e999\n", wire + "d", source, "symbol d, line 4 of t.ant: 1e999"},
        {"", "SHIFT X 1e+\n" + wire + "0.002", source, "shift X, line 5 of t.ant: 1e+"},
        {"", wire + "0.002", "1 SOURCE\nWIRE 1 CENTER 1e 0\n", "magnitude, line 7 of t.ant: 1e"},
        {"", wire + "0.002", "1 SOURCE\nWIRE 1 CENTER 1 nan\n", "phase, line 7 of t.ant: nan"},
        {"", wire + "0.002", "1 SOURCE\nWIRE 1e CENTER\n", "wire, line 7 of t.ant: 1e"},
        {"", wire + "0.002", source + "1 LOAD\nWIRE 1 CENTER 10 OHM inf UH\n", "L, line 9 of t.ant: inf"},
        {"", wire + "0.002", source + "1 LOAD\nWIRE 0x10 CENTER 10 OHM\n", "wire, line 9 of t.ant: 0x10"},
    };
    cases.insert(cases.end(), std::begin(others), std::end(others));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        dialogs.calls.clear();
        EXPECT_EQ(Convert("Title\nFree space\n14 MHz\n" + c.symbols + "1 WIRES\n" + c.wire + "\n" + c.tail),
                  "");
        EXPECT_EQ(result, 0);
        EXPECT_EQ(ModelExt, ".ant");
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_TRUE(dialogs.messages()[0].starts_with("Not taken for " + c.named + "\n"))
            << dialogs.messages()[0];
        EXPECT_NE(dialogs.messages()[0].find("Nothing converted"), std::string::npos);
    }
    for (const std::string freq : {"1e MHz", "nan GHz", "0x10MHz"}) {
        SCOPED_TRACE(freq);
        dialogs.calls.clear();
        EXPECT_EQ(Convert(AoFile(wire + "0.002\n", 1, freq)), "");
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_TRUE(dialogs.messages()[0].starts_with("Not taken for frequency, line 3 of t.ant: " +
                                                      freq.substr(0, freq.find_first_of(" M"))))
            << dialogs.messages()[0];
    }
    // Plain numbers in every form the engine reads alike, symbols and
    // expressions of them, a gauge and a frequency with its unit glued on.
    dialogs.calls.clear();
    const std::string deck = Convert(
        "Title\nFree space\n14.2MHz\nd = 2*1E-3\nh = d*2500\n1 WIRES\n"
        "+21, 0, -h, .5e1, 0, h, 5., d/2+1e-3\n1 SOURCE\nWIRE 1 CENTER 1.5 -90\n"
        "1 LOAD\nWIRE 1 CENTER 1e1 OHM 2.5 UH 4E+1 PF\n");
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{});
    const auto gw = Cards(deck, "GW");
    ASSERT_EQ(gw.size(), 1u);
    EXPECT_EQ(gw[0], "GW\t1\t21\t0\t-H\t.5E1\t0\tH\t5.\t(D/2+1E-3)/2");
    ASSERT_TRUE(ReadInp(0));
    ASSERT_EQ(WirCnt, 1);
    EXPECT_NEAR(WireTab.Rad[1], 0.001, 1e-9);
    EXPECT_NEAR(WireTab.Z1[1], 5, 1e-9);
}

TEST_F(CvtAOTest, OtherFilesAreLeftAlone) {
    for (const std::string ext : {".nec", ".out", ".ez"}) {
        SCOPED_TRACE(ext);
        const std::string name = "t" + ext.substr(1);
        Model("GW 1 2 3\n", name, ext);
        EXPECT_EQ(CvtAO(-1), -1);
        EXPECT_EQ(ModelExt, ext);
        if (ext != ".nec") {
            EXPECT_FALSE(ModelFileExists(name + ".nec"));
        }
    }
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(CvtAOTest, ExistingDeckQuestionAndSaveDialog) {
    const std::string ant = AoFile("5 0 0 0 0 0 1 0.002\n", 1);
    root.write("models/t.nec", "old deck");
    // Yes: the existing deck is used.
    dialogs.msgAnswers = {platform::AnsYes};
    EXPECT_EQ(Convert(ant), "old deck");
    EXPECT_EQ(result, -1);
    EXPECT_EQ(ModelExt, ".nec");
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_EQ(dialogs.calls[0].text, "AO file already converted, use existing ?");
    // No, then the save dialog cancelled: 0, the old deck stays.
    dialogs.calls.clear();
    dialogs.msgAnswers = {platform::AnsNo};
    dialogs.fileAnswers = {std::nullopt};
    EXPECT_EQ(Convert(ant), "old deck");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ModelName, "t");
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_TRUE(dialogs.fileRequests[0].save);
    // No, then a new name: the deck goes there and becomes the model.
    dialogs.msgAnswers = {platform::AnsNo};
    dialogs.fileAnswers = {RootDir + "models/other.nec"};
    EXPECT_EQ(Convert(ant), "old deck");
    EXPECT_EQ(result, -1);
    EXPECT_EQ(ModelName, "other");
    EXPECT_EQ(ModelExt, ".nec");
    EXPECT_NE(ModelFile("other.nec").find("GW\t1\t5\t0"), std::string::npos);
}

// The deck used to be written as <name>.tmp beside the AO file and renamed:
// a user's file of that name was overwritten and then gone, and a cancelled
// save dialog left the work file behind. Now only the deck is written.
TEST_F(CvtAOTest, NoOtherFileBesideTheDeckIsTouched) {
    const auto files = [this] {
        std::vector<std::string> names;
        for (const auto& entry : decktest::fs::directory_iterator(root / "models"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::string ant = AoFile("5 0 0 0 0 0 1 0.002\n", 1);
    root.write("models/t.tmp", "the user's notes");
    EXPECT_NE(Convert(ant), "");
    EXPECT_EQ(result, -1);
    EXPECT_EQ(ModelFile("t.tmp"), "the user's notes");
    EXPECT_EQ(files(), (std::vector<std::string>{"t.ant", "t.nec", "t.tmp"}));
    // A conversion whose save dialog is cancelled writes nothing at all.
    dialogs.msgAnswers = {platform::AnsNo};
    dialogs.fileAnswers = {std::nullopt};
    root.write("models/t.nec", "old deck");
    EXPECT_EQ(Convert(ant), "old deck");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ModelFile("t.tmp"), "the user's notes");
    EXPECT_EQ(files(), (std::vector<std::string>{"t.ant", "t.nec", "t.tmp"}));
}

// A silent conversion used to overwrite a deck of the same name without a
// word; the batch runner now keeps it and says so in its grid.
TEST_F(CvtAOTest, SilentConversionKeepsExistingDeck) {
    std::vector<std::string> grid;
    SetBatchMessageSink([&](const std::string& text) { grid.push_back(text); });
    BatchMode = -1;
    root.write("models/t.nec", "hand-edited deck");
    EXPECT_EQ(Convert(AoFile("5 0 0 0 0 0 1 0.002\n", 1), 0), "hand-edited deck");
    EXPECT_EQ(result, -1);
    EXPECT_EQ(ModelExt, ".nec");
    ASSERT_EQ(grid.size(), 1u);
    EXPECT_NE(grid[0].find("t.nec"), std::string::npos);
    EXPECT_TRUE(dialogs.calls.empty());
    SetBatchMessageSink({});
    BatchMode = 0;
    // Without a deck, the silent conversion writes it.
    decktest::fs::remove(root / "models/t.nec");
    EXPECT_NE(Convert(AoFile("5 0 0 0 0 0 1 0.002\n", 1), 0), "");
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(CvtAOTest, SegmentCounts) {
    struct Case {
        std::string segs, freqLine;
        int perHalfWave;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"1", "", 21, "3"},         // automatic without a frequency
        {"1", "14 MHz", 21, "21"},  // 10.7 * 21 / (299.8 / 14) = 10.49
        {"1", "0.014 GHz", 21, "21"}, {"-7", "14 MHz", 21, "7"},
        {"0", "14 MHz", 21, "0"},     {"-1", "14 MHz", 21, "1"},  // a negative count is exact, also -1
        {"1", "14 MHz", 0, "5"},  // SEGS never set counts as 5: never 1 segment
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.segs + " / " + c.freqLine + " / " + std::to_string(c.perHalfWave));
        SegsPerHalfWave = c.perHalfWave;
        decktest::fs::remove(root / "models/t.nec");
        const auto gw = Cards(Convert(AoFile(c.segs + " 0 0 0 10.7 0 0 0.002\n", 1, c.freqLine)), "GW");
        ASSERT_EQ(gw.size(), 1u);
        EXPECT_EQ(gw[0], "GW\t1\t" + c.expected + "\t0\t0\t0\t10.7\t0\t0\t(0.002)/2");
    }
}

TEST_F(CvtAOTest, ShiftsBecomeMoveCards) {
    const std::string wires =
        "3 0 0 0 0 0 1 .002\n3 1 0 0 1 0 1 .002\nSHIFT X 2 ; moved\n3 2 0 0 2 0 1 .002\n3 3 0 0 3 0 1 .002\n"
        "SHIFT X 1\n3 4 0 0 4 0 1 .002\n";
    const auto lines = Lines(Convert(AoFile(wires, 5)));
    const auto gw4 = std::find(lines.begin(), lines.end(), "GW\t4\t3\t3\t0\t0\t3\t0\t1\t(.002)/2");
    ASSERT_NE(gw4, lines.end());
    EXPECT_EQ(*(gw4 + 1), "GM\t0\t0\t0\t0\t0\t2\t0\t0\t3");
    // The second shift is written when the source header closes it.
    const auto ge = std::find(lines.begin(), lines.end(), "GE\t0");
    ASSERT_NE(ge, lines.end());
    EXPECT_EQ(*(ge - 1), "GM\t0\t0\t0\t0\t0\t1\t0\t0\t5");

    ASSERT_TRUE(ReadInp(0));
    ASSERT_EQ(WirCnt, 5);
    const std::vector<double> x = {0, 1, 4, 5, 5};
    for (int row = 1; row <= 5; ++row) EXPECT_DOUBLE_EQ(WireTab.X1[row], x[row - 1]) << "row " << row;
}

// Two shifts of one axis before a wire used to write the first at once for
// every wire (ITS 1) and lose the second; both now move the wires after them.
TEST_F(CvtAOTest, TwoShiftsBeforeAWireAddUp) {
    const std::string wires = "3 0 0 0 0 0 1 .002\nSHIFT X 2\nSHIFT X 3, Y 1\n3 0 0 0 0 0 1 .002\n";
    const std::string deck = Convert(AoFile(wires, 2));
    EXPECT_EQ(deck.find("\t1\r\n"), std::string::npos) << deck;  // no move card for every wire
    ASSERT_TRUE(ReadInp(0));
    ASSERT_EQ(WirCnt, 2);
    EXPECT_DOUBLE_EQ(WireTab.X1[1], 0);
    EXPECT_DOUBLE_EQ(WireTab.X1[2], 5);
    EXPECT_DOUBLE_EQ(WireTab.Y1[2], 1);
}

// A file without a SOURCE section used to end without its GS card, its GE
// card and its pending moves.
TEST_F(CvtAOTest, FileWithoutSourcesStillScalesAndMoves) {
    const std::string ant =
        "Title\nGround\n14 MHz\n2 WIRES FEET\nSHIFT Z 10\n3 0 0 0 0 0 1 .02\n3 1 0 0 1 0 1 .02\n";
    const auto lines = Lines(Convert(ant));
    ASSERT_GE(lines.size(), 7u);
    const std::vector<std::string> tail(lines.end() - 7, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"GM\t0\t0\t0\t0\t0\t0\t0\t10\t1", "GS\t0\t0\tft", "GE\t1",
                                              "GN\t0\t0\t0\t0\t13\t.005", "FR\t0\t1\t0\t0\t14", "EN", "'"}));
    ASSERT_TRUE(ReadInp(0));
    EXPECT_NEAR(WireTab.Z1[2], 10 * 0.3048, 1e-9);
}

TEST_F(CvtAOTest, SourceAndLoadPositions) {
    struct Case {
        std::string line, expected;
    };
    const std::vector<Case> cases = {
        {"WIRE 2 CENTER", "EX\t0\t2\t6\t00\t1\t0"},
        {"WIRE 2 CENT", "EX\t0\t2\t6\t00\t1\t0"},
        {"WIRE 2 END2", "EX\t0\t2\t11\t00\t1\t0"},
        {"WIRE 2 END1", "EX\t0\t2\t1\t00\t1\t0"},
        {"WIRE 2 CENTER 2 180", "EX\t0\t2\t6\t00\t-2\t0"},
        // Wire numbers the file does not hold are not looked up.
        {"WIRE 9 END2", "EX\t0\t9\t1\t00\t1\t0"},
        {"WIRE -3 END2", "EX\t0\t-3\t1\t00\t1\t0"},
        {"WIRE 40000 CENTER", "EX\t0\t40000\t1\t00\t1\t0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        decktest::fs::remove(root / "models/t.nec");
        const auto ex = Cards(Convert(AoFile("3 0 0 0 1 0 0 .002\n11 0 0 0 0 0 1 .002\n", 2, "14 MHz",
                                             "1 SOURCE\n" + c.line + "\n")),
                              "EX");
        ASSERT_EQ(ex.size(), 1u);
        EXPECT_EQ(ex[0], c.expected);
    }
    decktest::fs::remove(root / "models/t.nec");
    const auto current =
        Cards(Convert(AoFile("11 0 0 0 0 0 1 .002\n", 1, "14 MHz",
                             "1 SOURCE CURRENT\nWIRE 1 END2\n1 LOAD\nWIRE 1 CENTER 5 OHM 2 PF\n")),
              "");
    EXPECT_NE(std::find(current.begin(), current.end(), "EX\t6\t1\t11\t00\t1\t0"), current.end());
    EXPECT_NE(std::find(current.begin(), current.end(), "LD\t1\t1\t6\t0\t5\t0\t2 pf"), current.end());
}

TEST_F(CvtAOTest, LinesAfterTheModelBecomeComments) {
    const auto lines = Lines(Convert(AoFile("3 0 0 0 1 0 0 .002\n", 1, "14 MHz",
                                            "1 SOURCE\nWIRE 1 CENTER\nThe END ; of it\nmore text\n")));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"EN", "'the end", "'more text"}));
}

}  // namespace
