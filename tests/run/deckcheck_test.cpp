// The check where every deck ends: a save through SaveDeck (card editor,
// AO conversion, the optimizer's deck), the deck writer (grid, geometry
// editors, EZ conversion), the SY pre-processor of a run and the launch's
// look at the engine's deck each refuse a line nec2c would read otherwise
// than written, name it, and leave the file and the engine untouched.
#include "model/DeckCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/DeckTestSupport.h"
#include "model/WritNec.h"
#include "platform/core/Process.h"
#include "run/RunLimits.h"
#include "shell/lib/Typed.h"
#include "support/Tools.h"

namespace {

using decktest::CrLf;
using testsupport::ReadFile;
namespace fs = std::filesystem;

// A dipole with a symbol, a conductivity load and a frequency; each place
// takes a value of one case.
struct Places {
    std::string sy = "1", rad = "0.001", cond = "5.8e7", freq = "146", comment = "A dipole";
};

std::vector<std::string> Dipole(const Places& p) {
    return {"CM " + p.comment,
            "CE",
            "SY len=0.5, q=" + p.sy,
            "GW 1 11 0 0 -len 0 0 len " + p.rad,
            "GE 0",
            "LD 5 1 0 0 " + p.cond,
            "EX 0 1 6 0 1 0",
            "FR 0 1 0 0 " + p.freq,
            "XQ",
            "EN"};
}

enum Place { kSy = 3, kRad = 4, kCond = 6, kFreq = 8, kComment = 1 };

struct Case {
    Place place;
    std::string value;
    const char* named;  // what the message names
};

// The nonsense forms at the places where nec2c reads them.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const char* text : {"nan", "inf", "1e999", "1e-400", "1e", "zz*2", "1e200*1e200", "-"}) {
        cases.push_back({kSy, text, "SY q"});
        cases.push_back({kRad, text, "GW F7 (radius)"});
        cases.push_back({kCond, text, "LD F1 (conductivity)"});
        cases.push_back({kFreq, text, "FR F1"});
    }
    // Nothing, or 0, where nec2c divides by the value.
    for (const char* text : {"", "0", "-0.001", "\t", "q-1"}) {
        cases.push_back({kRad, text, "GW F7 (radius)"});
        cases.push_back({kCond, text, "LD F1 (conductivity)"});
    }
    cases.push_back({kSy, "", "SY q"});
    cases.push_back({kCond, "1\n2", "line break"});
    cases.push_back({kComment, "X\nGW 9 3 0 0 1 0 0 2 .001", "line break"});
    cases.push_back({kComment, "X\rGW 9 3 0 0 1 0 0 2 .001", "line break"});
    return cases;
}

std::vector<std::string> CaseDeck(const Case& c) {
    Places p;
    std::string* slot[] = {&p.comment, nullptr, &p.sy, &p.rad, nullptr, &p.cond, nullptr, &p.freq};
    *slot[c.place - 1] = c.value;
    return Dipole(p);
}

class DeckCheckTest : public decktest::DeckTest {
protected:
    void SetUp() override {
        DeckTest::SetUp();
        MaxSymbols = 64;
        PARSER::Init();
        SymPre = SymCnt = 0;
    }
    void TearDown() override {
        GenMode = 0;
        DeckTest::TearDown();
    }
    // The last message, and that it names the line of the case.
    void ExpectNamed(const Case& c) {
        ASSERT_FALSE(dialogs.messages().empty());
        const std::string said = dialogs.messages().back();
        EXPECT_NE(said.find("line " + std::to_string(c.place) + ":"), std::string::npos) << said;
        EXPECT_NE(said.find(c.named), std::string::npos) << said;
    }
};

TEST_F(DeckCheckTest, TheDipoleAsWrittenPassesAndRuns) {
    EXPECT_EQ(FirstDeckFault(Dipole({})).line, 0u);
    const std::string path = RootDir + "models/good.nec";
    root.write("models/good.nec", "");
    ASSERT_TRUE(SaveDeck(path, Dipole({})));
    EXPECT_EQ(ReadFile(path), CrLf(Dipole({})));
    Model(CrLf(Dipole({})));
    GenMode = 1;
    ASSERT_TRUE(SyConv(ModelDir, "test.nec", "test.inp"));
    EXPECT_TRUE(dialogs.messages().empty());
    const std::vector<std::string> inp = testsupport::TextLines(Out());
    EXPECT_EQ(EngineCannotCompute(inp), "");
    const std::string listing = RunEngine("test");
    EXPECT_NE(listing.find("ANTENNA INPUT PARAMETERS"), std::string::npos);
    EXPECT_EQ(listing.find("ERROR"), std::string::npos);
}

// A chain of symbols longer than the symbol table holds: the deck is sound
// (it saves), but a run would hand the engine 0 for every value built on a
// symbol past the table ("GW 1 0 ..."): the run stops at the first symbol
// the table cannot hold, naming its line, and leaves no working deck.
TEST_F(DeckCheckTest, ARunStopsAtASymbolTheTableCannotHold) {
    std::vector<std::string> deck{"CM chain", "CE", "SY c0=11"};
    for (int i = 1; i <= MaxSymbols; ++i)
        deck.push_back("SY c" + std::to_string(i) + "=c" + std::to_string(i - 1));
    const std::vector<std::string> wire = Dipole({});
    deck.push_back("GW 1 c" + std::to_string(MaxSymbols) + " 0 0 -0.25 0 0 0.25 .001");
    deck.insert(deck.end(), wire.begin() + 4, wire.end());
    EXPECT_EQ(FirstDeckFault(deck).line, 0u);
    Model(CrLf(deck));
    GenMode = 1;
    EXPECT_FALSE(SyConv(ModelDir, "test.nec", "test.inp"));
    EXPECT_FALSE(fs::exists(root / "out/test.inp"));
    ASSERT_FALSE(dialogs.messages().empty());
    const std::string last = "SY c" + std::to_string(MaxSymbols) + "=c" + std::to_string(MaxSymbols - 1);
    EXPECT_NE(dialogs.messages().back().find("\nline " + std::to_string(MaxSymbols + 3) + ": " + last +
                                             "\nThe deck defines more symbols than the setting 'Max-nr "
                                             "symbols' (64) holds.\nThe run is stopped"),
              std::string::npos)
        << dialogs.messages().back();
}

// Every sink refuses every case: the save keeps the old file, the run
// leaves no working deck, the launch names the line of the engine's deck.
TEST_F(DeckCheckTest, EverySinkRefusesAndNamesTheLine) {
    const std::string path = RootDir + "models/kept.nec";
    root.write("models/kept.nec", "the old text\r\n");
    for (const Case& c : Cases()) {
        SCOPED_TRACE(std::to_string(c.place) + " <" + c.value + ">");
        const std::vector<std::string> deck = CaseDeck(c);
        const DeckFault fault = FirstDeckFault(deck);
        EXPECT_EQ(fault.line, static_cast<std::size_t>(c.place)) << fault.why;

        const std::size_t before = dialogs.messages().size();
        EXPECT_FALSE(SaveDeck(path, deck));
        EXPECT_EQ(dialogs.messages().size(), before + 1) << dialogs.messages()[before];
        ExpectNamed(c);
        EXPECT_EQ(ReadFile(path), "the old text\r\n");

        // The run: the deck on disk as the file holds it (a line break in a
        // line makes two lines there, so the editor's lines are the deck).
        EditorOpen = 1;
        SetCardEditorDeck([&deck] { return deck; });
        ModelDir = RootDir + "models/";
        GenMode = 1;
        fs::remove(root / "out/test.inp");
        EXPECT_FALSE(SyConv(ModelDir, "kept.nec", "test.inp"));
        EditorOpen = 0;
        SetCardEditorDeck(nullptr);
        ExpectNamed(c);
        EXPECT_FALSE(fs::exists(root / "out/test.inp"));
    }
}

// The engine's deck as the launch reads it: the same cases with the
// symbol worked out as the pre-processor writes it, and a comment past the
// engine's line length.
TEST_F(DeckCheckTest, TheLaunchRefusesTheEnginesDeck) {
    for (const Case& c : Cases()) {
        if (c.place == kSy || c.value.find_first_of("qz") != std::string::npos) continue;
        SCOPED_TRACE(c.value);
        std::vector<std::string> deck = CaseDeck(c);
        deck.erase(deck.begin() + 2);  // the SY line
        deck[2] = "GW 1 11 0 0 -0.5 0 0 0.5 " + (c.place == kRad ? c.value : std::string("0.001"));
        const std::string why = EngineCannotCompute(deck);
        const std::size_t line = c.place < kSy ? c.place : c.place - 1;
        // Named by the line, by its number or by the FR check's own words.
        EXPECT_NE(why.find(deck[line - 1].substr(0, 4)), std::string::npos) << why;
        EXPECT_NE(why.find("o engine ran."), std::string::npos) << why;
    }
    const std::vector<std::string> longComment{"CM " + std::string(kEngineLineMax - 2, 'x'),
                                               "CE",
                                               "GW 1 11 0 0 -0.5 0 0 0.5 0.001",
                                               "GE 0",
                                               "FR 0 1 0 0 146",
                                               "EN"};
    EXPECT_NE(EngineCannotCompute(longComment).find("line 1:"), std::string::npos);
}

// One card of each kind that nec2c reads whole-number fields of: its name,
// those fields (two for the geometry cards, four for the others, as nec2c
// reads them whether the card uses them or not) and the rest of the line.
struct WholeCard {
    const char* name;
    std::vector<std::string> ints;
    const char* rest;
};

const std::vector<WholeCard>& WholeCards() {
    static const std::vector<WholeCard> cards{
        {"GW", {"1", "11"}, "0 0 -0.25 0 0 0.25 .001"},
        {"GA", {"2", "5"}, "1 0 90 .001"},
        {"GH", {"3", "5"}, "1 1 .1 .1 .1 .1 .001"},
        {"GW", {"4", "3"}, "1 0 0 1 0 1 0"},
        {"GC", {"0", "0"}, "1 .001 .002"},
        {"GM", {"0", "0"}, "0 0 0 0 0 0 0"},
        {"GR", {"0", "1"}, ""},
        {"GX", {"0", "100"}, ""},
        {"SP", {"0", "0"}, "1 1 1 0 0 .01"},
        {"SM", {"2", "2"}, "0 0 1 1 0 1"},
        {"SC", {"0", "2"}, "1 1 1 0 0 1"},
        {"GS", {"0", "0"}, "1"},
        {"GE", {"0", "0"}, ""},
        {"EK", {"0", "0", "0", "0"}, ""},
        {"GN", {"2", "0", "0", "0"}, "13 .005"},
        {"GD", {"0", "0", "0", "0"}, "13 .005 1 0"},
        {"LD", {"0", "1", "6", "6"}, "10"},
        {"EX", {"0", "1", "6", "0"}, "1 0"},
        {"TL", {"1", "6", "2", "3"}, "50"},
        {"NT", {"1", "6", "2", "3"}, "0 1 0 0 0 1"},
        {"CP", {"1", "6", "2", "3"}, ""},
        {"PT", {"0", "0", "0", "0"}, ""},
        {"PQ", {"0", "0", "0", "0"}, ""},
        {"KH", {"0", "0", "0", "0"}, "0.1"},
        {"FR", {"0", "1", "0", "0"}, "300"},
        {"NE", {"0", "1", "1", "1"}, "0 0 0 0 0 0"},
        {"NH", {"0", "1", "1", "1"}, "0 0 0 0 0 0"},
        {"RP", {"0", "1", "1", "1000"}, "90 0 0 0"},
        {"XQ", {"0", "0", "0", "0"}, ""},
        {"NX", {"0", "0", "0", "0"}, ""},
        {"EN", {"0", "0", "0", "0"}, ""},
    };
    return cards;
}

// The deck of those cards after an SY line, field `field` of card `card`
// holding text; the line of that card is line card + 4.
std::vector<std::string> WholeDeck(std::size_t card, std::size_t field, const std::string& text) {
    std::vector<std::string> deck{"CM every card", "CE", "SY h=5/2"};
    for (std::size_t c = 0; c < WholeCards().size(); ++c) {
        const WholeCard& w = WholeCards()[c];
        std::string line = w.name;
        for (std::size_t f = 0; f < w.ints.size(); ++f) line += " " + (c == card && f == field ? text : w.ints[f]);
        deck.push_back(std::string(w.rest).empty() ? line : line + " " + w.rest);
    }
    return deck;
}

bool IsSegmentField(const std::string& name, std::size_t field) {
    if (name == "EX") return field == 2;
    if (name == "LD") return field == 2 || field == 3;
    return (name == "TL" || name == "NT") && (field == 1 || field == 3);
}

// Every field nec2c reads as a whole number takes only a whole number in
// digits (a sign allowed, as nec2c reads "+3" and "-0"), or an expression
// of symbols, which the pre-processor works out and rounds (2.5 is
// written 3); a segment field also a position in percent. "5.5", "6e0" and
// "2.0" stop nec2c ("NON-NUMERICAL CHARACTER"): the save and F7 refuse
// them, naming the line and the field, segment fields with no exemption.
TEST_F(DeckCheckTest, EveryWholeNumberFieldTakesDigitsOrASymbolExpression) {
    struct Value {
        const char* text;
        bool taken;  // outside a segment field
    };
    const Value values[] = {{"7", true},    {"5.5", false}, {"6e0", false}, {"2.0", false}, {"+3", true},
                            {"-0", true},   {"50%", false}, {"h", true},    {"h+0.5", true}};
    const std::string path = RootDir + "models/whole.nec";
    ModelDir = RootDir + "models/";
    EditorOpen = 1;
    for (std::size_t card = 0; card < WholeCards().size(); ++card) {
        const WholeCard& w = WholeCards()[card];
        for (std::size_t field = 0; field < w.ints.size(); ++field) {
            for (const Value& v : values) {
                const bool segment = IsSegmentField(w.name, field);
                const bool taken = v.taken || (segment && std::string(v.text) == "50%");
                const std::vector<std::string> deck = WholeDeck(card, field, v.text);
                const std::string line = std::to_string(card + 4);
                const std::string named = std::string("Not taken for ") + w.name + " I" +
                                          std::to_string(field + 1) + (segment ? " (segment): " : ": ") + v.text;
                SCOPED_TRACE("line " + line + ": " + deck[card + 3]);
                // The save.
                root.write("models/whole.nec", "the old text\r\n");
                const std::size_t before = dialogs.messages().size();
                EXPECT_EQ(SaveDeck(path, deck), taken);
                // F7: the check before the run, and the pre-processing.
                SetCardEditorDeck([&deck] { return deck; });
                GenMode = 1;
                EXPECT_EQ(RunDeckTaken(ModelDir, "whole.nec"), taken);
                if (taken) {
                    EXPECT_TRUE(SyConv(ModelDir, "whole.nec", "whole.inp"));
                    EXPECT_EQ(dialogs.messages().size(), before);
                    continue;
                }
                EXPECT_EQ(ReadFile(path), "the old text\r\n");
                ASSERT_EQ(dialogs.messages().size(), before + 2);
                for (std::size_t m = before; m < before + 2; ++m) {
                    EXPECT_NE(dialogs.messages()[m].find("\nline " + line + ": " + deck[card + 3] + "\n" + named +
                                                         "\n"),
                              std::string::npos)
                        << dialogs.messages()[m];
                }
            }
        }
    }
    EditorOpen = 0;
    SetCardEditorDeck(nullptr);
}

// The engine's own deck, as the launch reads it, holds plain numbers: a
// percent sign there stops nec2c as a point does.
TEST_F(DeckCheckTest, TheLaunchTakesWholeFieldsInDigitsAlone) {
    for (const char* text : {"7", "+3", "-0", "5.5", "6e0", "2.0", "50%"}) {
        SCOPED_TRACE(text);
        const bool taken = std::string(text).find_first_of(".e%") == std::string::npos;
        // EX I3, the segment field.
        std::vector<std::string> deck = WholeDeck(17, 2, text);
        deck.erase(deck.begin() + 2);  // the SY line
        EXPECT_EQ(FirstDeckFault(deck, true).line, taken ? 0u : 20u) << FirstDeckFault(deck, true).why;
    }
}

// What nec2c reads: "+6" and "-0" as 6 and 0 (the listing is the one of
// "6" and "0"), "5.5", "6e0", "2.0" and "50%" in the engine's deck not at
// all.
TEST_F(DeckCheckTest, Nec2cReadsSignedDigitsAndStopsAtOtherForms) {
    REQUIRE_TOOL("nec2c");
    const auto write = [this](const std::string& name, const std::string& ex) {
        root.write("out/" + name + ".inp", CrLf({"CE", "GW 1 11 0 0 -0.25 0 0 0.25 .001", "GE 0", ex,
                                                 "FR 0 1 0 0 300 0", "XQ", "EN"}));
        return root / ("out/" + name + ".inp");
    };
    const auto listing = [&](const std::string& name, const std::string& ex) {
        return testsupport::Nec2cListingUntimed(write(name, ex), root / ("out/" + name + ".out"));
    };
    EXPECT_EQ(listing("signed", "EX -0 +1 +6 -0 1 0"), listing("plain", "EX 0 1 6 0 1 0"));
    for (const char* text : {"5.5", "6e0", "2.0", "50%"}) {
        SCOPED_TRACE(text);
        std::string error;
        const int pid = platform::StartProcess({{platform::FindProgram("nec2c"), "-i",
                                                 write("refused", std::string("EX 0 1 ") + text + " 0 1 0").string(),
                                                 "-o", (root / "out/refused.out").string()},
                                                "",
                                                ""},
                                               error);
        ASSERT_NE(pid, 0) << error;
        ASSERT_TRUE(platform::WaitProcessFor(pid, 120000));
        EXPECT_NE(platform::ExitCode(pid), 0);
        EXPECT_EQ(ReadFile(root / "out/refused.out").find("ANTENNA INPUT PARAMETERS"), std::string::npos);
    }
}

// What nec2c reads as written passes: a tapered wire of radius 0 before
// its GC card, a percent segment, symbols in integer fields, a comment
// after "'" and cards after EN.
TEST_F(DeckCheckTest, WhatTheEngineReadsAsWrittenPasses) {
    const std::vector<std::string> deck{"CM ok",
                                        "CE",
                                        "SY n=11, r=1mm",
                                        "GW 1 n 0 0 -1 0 0 1 0",
                                        "GC 0 0 1 r r",
                                        "GW\t2\t+5\t0\t1\t-1\t0\t1\t1\tr\t' a TAB line",
                                        "GE 1",
                                        "GN 2 0 0 0 13 0.005",
                                        "LD 0 1 0 0 10 0 0",
                                        "LD 4 1 5 5 -1.234e300 -5.678e299",
                                        "EX 0 1 50% 0 1 0",
                                        "TL 1 2 2 3 50 0",
                                        "FR 0 3 0 0 14.2 0.1",
                                        "RP 0 1 1 1000 90 0 0 0",
                                        "EN",
                                        "GW nonsense after the end"};
    const DeckFault fault = FirstDeckFault(deck);
    EXPECT_EQ(fault.line, 0u) << fault.text << "\n" << fault.why;
}

// A comment longer than nec2c reads, or holding line breaks, reaches the
// engine in pieces it reads: the run of a deck with a comment of 154
// characters computes, and the comment's text is all there.
TEST_F(DeckCheckTest, LongCommentsAreSplitForTheEngine) {
    const std::string text = std::string(100, 'a') + " " + std::string(53, 'b');
    const std::vector<std::string> pieces = EngineComment("CE " + text);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], "CM " + text.substr(0, kEngineLineMax - 3));
    EXPECT_EQ(pieces[1], "CE " + text.substr(kEngineLineMax - 3));
    EXPECT_EQ(EngineComment("CM one\nGW 9 3 0 0 1 0 0 2 .001"),
              (std::vector<std::string>{"CM one", "CM GW 9 3 0 0 1 0 0 2 .001"}));
    EXPECT_EQ(EngineComment("CM short"), std::vector<std::string>{"CM short"});
    EXPECT_EQ(EngineComment("GW 1 2"), std::vector<std::string>{"GW 1 2"});

    Places p;
    p.comment = text;
    Model(CrLf(Dipole(p)));
    GenMode = 1;
    ASSERT_TRUE(SyConv(ModelDir, "test.nec", "test.inp"));
    const std::vector<std::string> inp = testsupport::TextLines(Out());
    for (const std::string& line : inp) EXPECT_LE(line.size(), kEngineLineMax) << line;
    EXPECT_EQ(EngineCannotCompute(inp), "");
    const std::string listing = RunEngine("test");
    EXPECT_EQ(listing.find("ERROR"), std::string::npos);
    EXPECT_NE(listing.find(text.substr(kEngineLineMax - 3)), std::string::npos);
}

// A comment of any bytes reaches the engine in pieces within its line
// length, every byte kept and in order: a run of bytes that continue no
// character (0xB0, as other systems write a degree sign) once made an
// empty piece without end, and F7 never finished; a character of several
// bytes stays whole.
TEST_F(DeckCheckTest, CommentPiecesMoveOnWhateverTheBytes) {
    std::string degrees, antennas;
    for (int i = 0; i < 100; ++i) degrees += "\xC2\xB0";
    for (int i = 0; i < 60; ++i) antennas += "\xF0\x9F\x93\xA1";
    const std::string texts[] = {std::string(200, '\xB0'), degrees, "x" + degrees, "xy" + antennas,
                                 std::string(300, '\x80') + "end\n" + std::string(140, '\xBF'),
                                 "\xF0" + std::string(400, '\x9F')};
    for (const std::string& text : texts) {
        SCOPED_TRACE(VisibleText(text, 60));
        // A piece of well-formed text begins with a character.
        const bool wellFormed = VisibleText(text).find("\\x") == std::string::npos;
        std::string joined;
        for (const std::string& piece : EngineComment("CM " + text)) {
            ASSERT_GT(piece.size(), 3u);
            ASSERT_LE(piece.size(), kEngineLineMax);
            joined += piece.substr(3);
            EXPECT_TRUE(!wellFormed || (static_cast<unsigned char>(piece[3]) & 0xC0) != 0x80) << piece;
        }
        std::string expected = text;
        expected.erase(std::remove(expected.begin(), expected.end(), '\n'), expected.end());
        EXPECT_EQ(joined, expected);
    }
    Places p;
    p.comment = std::string(200, '\xB0');
    Model(CrLf(Dipole(p)));
    GenMode = 1;
    ASSERT_TRUE(SyConv(ModelDir, "test.nec", "test.inp"));
    const std::vector<std::string> inp = testsupport::TextLines(Out());
    for (const std::string& line : inp) EXPECT_LE(line.size(), kEngineLineMax);
    EXPECT_EQ(EngineCannotCompute(inp), "");
}

// A refusal names the field as the file holds it, every byte in sight: a
// NUL inside a radius no longer makes "0.0" of "0.0<NUL>01".
TEST_F(DeckCheckTest, TheRefusalShowsTheFieldAsTheFileHoldsIt) {
    const std::string path = RootDir + "models/nul.nec";
    root.write("models/nul.nec", "");
    for (const auto& [rad, shown] : {std::pair<std::string, std::string>{std::string("0.0\0" "01", 6), "0.0\\x0001"},
                                    {"1\xB0", "1\\xB0"},
                                    {"2\x01", "2\\x01"}}) {
        SCOPED_TRACE(shown);
        Places p;
        p.rad = rad;
        EXPECT_FALSE(SaveDeck(path, Dipole(p)));
        ASSERT_FALSE(dialogs.messages().empty());
        const std::string said = dialogs.messages().back();
        EXPECT_NE(said.find("line 4: GW 1 11 0 0 -len 0 0 len " + shown + "\n"), std::string::npos) << said;
        EXPECT_NE(said.find("Not taken for GW F7 (radius): " + shown + "\n"), std::string::npos) << said;
    }
}

// The deck writer refuses tables that hold what nec2c would not read: a
// radius of 0 or NaN, a conductivity of 0, a frequency that is no number.
TEST_F(DeckCheckTest, TheDeckWriterRefusesBrokenTables) {
    FieldSep.assign(1, '\t');
    PadChr = '\t';
    LengthUnit = 0;
    WriteSymbols = 0;
    struct Broken {
        const char* what;
        void (*apply)();
        const char* named;
    };
    const Broken cases[] = {
        {"radius 0", [] { WireTab.Rad[1] = 0; }, "GW F7 (radius)"},
        {"radius NaN", [] { WireTab.Rad[1] = std::nan(""); }, "GW F7"},
        {"conductivity 0", [] { LoadTab.V1[1] = 0; }, "LD F1 (conductivity)"},
        {"frequency inf", [] { Freq = INFINITY; }, "FR F1"},
    };
    const std::string path = RootDir + "models/written.nec";
    root.write("models/written.nec", "");
    for (const Broken& b : cases) {
        SCOPED_TRACE(b.what);
        ResetModelTables();
        WirCnt = 1;
        WireTab.Tag[1] = 1;
        WireTab.Segs[1] = 11;
        WireTab.Z1[1] = -0.5;
        WireTab.Z2[1] = 0.5;
        WireTab.Rad[1] = 0.001;
        LdCnt = 1;
        LoadTab.Type[1] = 5;
        LoadTab.Tag[1] = 1;
        LoadTab.V1[1] = 5.8e7;
        SrcCnt = 1;
        SrcTab.Tag[1] = 1;
        SrcTab.Seg[1] = 6;
        SrcTab.VRe[1] = 1;
        Freq = 146;
        GndType = -1;
        ASSERT_TRUE(WritNec(path, "ok"));
        const std::string good = ReadFile(path);
        b.apply();
        EXPECT_FALSE(WritNec(path, "broken"));
        EXPECT_EQ(ReadFile(path), good);
        ASSERT_FALSE(dialogs.messages().empty());
        EXPECT_NE(dialogs.messages().back().find(b.named), std::string::npos) << dialogs.messages().back();
    }
}

}  // namespace
