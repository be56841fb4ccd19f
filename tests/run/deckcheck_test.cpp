// The check where every deck ends: a save through SaveDeck (card editor,
// AO conversion, the optimizer's deck), the deck writer (grid, geometry
// editors, EZ conversion), the SY pre-processor of a run and the launch's
// look at the engine's deck each refuse a line nec2c would read otherwise
// than written, name it, and leave the file and the engine untouched.
#include "model/DeckCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/DeckTestSupport.h"
#include "model/WritNec.h"
#include "run/RunLimits.h"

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
