// The run preparation: the card pass (auto-segmentation and its log,
// percent references, load and ground conversions, the average gain test,
// current-source ports and matching elements) seen in the working deck the
// loader reads, its failures, and the stepped-radius stage with a stand-in
// tool.
#include "model/PrepDeck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "DeckTestSupport.h"
#include "model/CardFields.h"
#include "model/ReadInp.h"
#include "model/Tables.h"
#include "platform/core/Process.h"
#include "platform/core/SysInfo.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Settings.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/Units.h"
#include "shell/lib/WinSys.h"
#include "support/MatchBlocks.h"
#include "support/Poll.h"
#include "support/TestRoot.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using testsupport::ReadFile;

class PrepDeckTest : public decktest::DeckTest {
protected:
    void SetUp() override {
        DeckTest::SetUp();
        TempDir = RootDir + "tmp/";
        fs::create_directories(TempDir);
        SegsPerHalfWave = 10;
        SteppedRadius = 0;
        Nec32Dir = RootDir + "nwp/";
        DensFac = 0;
        Xnda = -9;
    }
    void TearDown() override {
        AutoSeg = 0;
        SteppedRadius = 0;
        Nec32Dir.clear();
        DensFac = 0;
        DeckTest::TearDown();
    }
    // The deck as the model, read for a run of the mode; the working deck
    // the loader read.
    Lines Prepared(const std::string& deck, int mode = 0) {
        Model(deck);
        EXPECT_TRUE(ReadInp(mode));
        return WorkLines();
    }
    Lines WorkLines() {
        Lines lines;
        EXPECT_TRUE(LoadLines(RootDir + "out/test.inp", 1, lines));
        return lines;
    }
    // The lines of one card kind.
    static Lines Cards(const Lines& lines, const std::string& name) {
        Lines out;
        for (const std::string& line : lines)
            if (line.rfind(name, 0) == 0) out.push_back(line);
        return out;
    }
    static int IndexOf(const Lines& lines, const std::string& prefix) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
        return -1;
    }
};

const std::string kDipole = "CE\nGW 1 11 0 -5 10 0 5 10 .001\nGW 2 9 0 -5 12 0 5 12 .001\nGE 0\n";

TEST_F(PrepDeckTest, AutoSegmentationWithItsLog) {
    AutoSeg = -1;
    Model(ReadFile(testsupport::DataPath("prep/autoseg.nec")));
    ModelExt = ".nec";
    ASSERT_TRUE(ReadInp(2));
    EXPECT_EQ(Out(), ReadFile(testsupport::DataPath("prep/autoseg.inp")));
    EXPECT_EQ(ReadFile(TempDir + "Autoseg.log"), ReadFile(testsupport::DataPath("prep/Autoseg.log")));
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(PrepDeckTest, SegmentCountRule) {
    AutoSeg = -1;
    struct Case {
        const char* what;
        double length;  // metres, at 14.2 MHz
        int old;
        double densFac;
        int segs;
    } cases[] = {
        {"9.47 rounds to 9", 10.0, 3, 0, 9},
        {"3.98 rounds to 4, made odd", 4.2, 3, 0, 5},
        {"a very short wire gets one segment", 0.001, 3, 0, 1},
        {"convergence test: 11 x 1.33 rounds to 15, below the cap of 46", 1.0, 11, 1.33, 15},
        {"convergence test: capped at 500 per half wave less one", 0.1, 11, 1.33, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DensFac = c.densFac;
        const Lines out = Prepared("CE\nGW 1 " + std::to_string(c.old) + " 0 0 0 " +
                                   std::to_string(c.length) + " 0 0 .001\nGE 0\nFR 0 1 0 0 14.2 0\nEN\n");
        ASSERT_EQ(Cards(out, "GW").size(), 1u);
        EXPECT_EQ(CardInt(Cards(out, "GW")[0], 3), c.segs);
    }
    // Without a frequency every count stays, and the log's wavelength is 0.
    DensFac = 0;
    EXPECT_EQ(CardInt(Cards(Prepared("CE\nGW 1 4 0 0 0 10 0 0 .001\nGE 0\nEN\n"), "GW")[0], 3), 4);
    Lines log;
    ASSERT_TRUE(LoadLines(TempDir + "Autoseg.log", 1, log));
    EXPECT_EQ(log[0], "Running auto-segmentation for: test.nec, wavelength: 0");
}

TEST_F(PrepDeckTest, PercentReferencesWithoutAutoSegmentation) {
    const std::string deck =
        kDipole + "EX 0 1 6 0 1 0\nLD 0 1 50% 50% 10 1e-6\nLD 0 2 3 5 20 1e-6\nFR 0 1 0 0 14.2 0\nEN\n";
    struct Case {
        const char* what;
        int mode, xnda, matchPend;
        Lines loads;
    } cases[] = {{"plain load", 0, -9, 0, {"LD 0 1 6 6 10 1.e-6", "LD 0 2 3 5 20 1.e-6"}},
                 {"average gain test", 2, 1001, 0, {"LD 0 1 6 6 0 1.e-6", "LD 0 2 3 5 0 1.e-6"}},
                 {"network pending", 2, 1000, 2, {"LD 0 1 6 6 10 1.e-6", "LD 0 2 3 5 20 1.e-6"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GenMode = c.mode;
        Xnda = c.xnda;
        MatchPend = c.matchPend;
        EXPECT_EQ(Cards(Prepared(deck, c.mode), "LD"), c.loads);
        EXPECT_EQ(MatchPend, 0);
    }
}

// GM copies carry the copied wire's new count, so a reference on a copy
// follows it, with auto-segmentation and without.
TEST_F(PrepDeckTest, ReferencesOnCopiedWires) {
    for (const int aseg : {-1, 0}) {
        SCOPED_TRACE(aseg);
        AutoSeg = aseg;
        const Lines out = Prepared(
            "CE\nGW 1 3 0 -5 10 0 5 10 .001\nGM 1 1 0 0 0 0 0 2\nGE 0\n"
            "EX 0 2 50% 0 1 0\nFR 0 1 0 0 14.2 0\nEN\n");
        EXPECT_EQ(Cards(out, "EX"), Lines{aseg ? "EX 0 2 5 0 1 0" : "EX 0 2 2 0 1 0"});
        EXPECT_TRUE(dialogs.messages().empty());
    }
}

TEST_F(PrepDeckTest, LoadConversions) {
    struct Case {
        const char* what;
        std::string card;
        const char* freq;
        Lines expected;  // the LD card's type and reals
    } cases[] = {
        {"LC trap at 10 MHz, Q 0 taken as 100",
         "LD 6 1 6 6 0 1e-6 100e-12",
         "10",
         {"1", "6283.8", "1.0001e-6", "1e-10"}},
        {"LC trap at the frequency computed, not at an FR card replaced before it",
         "LD 6 1 6 6 0 1e-6 100e-12\nFR 0 1 0 0 7 0",
         "10",
         {"1", "6283.8", "1.0001e-6", "1e-10"}},
        {"coating 3.5 of twice the radius", "LD 7 1 0 0 3.5 .002", "10", {"2", "0", "1.16453e-7", "0"}},
        {"coating permittivity below 1.02", "LD 7 1 0 0 .5 .002", "10", {"2", "0", "2.88461e-9", "0"}},
        {"coating permittivity above 20", "LD 7 1 0 0 50 .002", "10", {"2", "0", "1.79095e-7", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Lines loads = Cards(
            Prepared(kDipole + "EX 0 1 6 0 1 0\n" + c.card + "\nFR 0 1 0 0 " + c.freq + " 0\nEN\n"), "LD");
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(GetFld(loads[0], 2, ""), c.expected[0]);
        for (int i = 1; i <= 3; ++i)
            EXPECT_NEAR(CardReal(loads[0], -(5 + i)), Val(c.expected[i]),
                        std::abs(Val(c.expected[i])) * 1e-4);
    }
    // Left out, each with a message: a coating on a wire without a radius
    // and a trap without a frequency (whose conversion would divide by 0).
    const Lines out = Prepared(
        "CE\nGW 1 11 0 -5 10 0 5 10\nGE 0\nEX 0 1 6 0 1 0\nLD 7 1 0 0 3.5 .002\n"
        "LD 6 1 6 6 0 1e-6 1e-10\nEN\n");
    EXPECT_TRUE(Cards(out, "LD").empty());
    EXPECT_EQ(dialogs.messages(),
              (Lines{"Wire coating (LD 7) on tag 1 left out: the wire has no radius.",
                     "LC trap (LD 6) on tag 1 left out: no frequency to convert it at."}));
}

TEST_F(PrepDeckTest, AverageGainTestAndGrounds) {
    GenMode = 2;
    Xnda = 1001;
    BatchMode = -1;  // the question is asked all the same
    const Lines out = Prepared(kDipole +
                                   "EX 0 1 6 0 1 0\nLD 0 1 2 2 50\nLD 5 2 0 0 5.8e7\nLD 4 1 3 3 50 -20\n"
                                   "GN 2 0 0 0 13 .005\nFR 0 1 0 0 14.2 0\nRP 0 19 37 1001 0 0 10 10\nEN\n",
                               2);
    EXPECT_EQ(Cards(out, "LD"), Lines{"LD 4 1 3 3 0 -20"});
    EXPECT_EQ(Cards(out, "GN"), Lines{"GN 1"});
    EXPECT_EQ(dialogs.messages(), Lines{"Ground/Loading data will be set for AGT"});
    BatchMode = 0;

    // Free space stays free space; a cancelled question stops the load and
    // changes nothing.
    EXPECT_EQ(Cards(Prepared(kDipole + "EX 0 1 6 0 1 0\nGN -1\nFR 0 1 0 0 14.2 0\nEN\n", 2), "GN"),
              Lines{"GN -1"});
    dialogs.msgAnswers.push_back(platform::AnsCancel);
    MatchPend = 2;
    Model(kDipole + "EX 0 1 6 0 1 0\nGN 2 0 0 0 13 .005\nFR 0 1 0 0 14.2 0\nEN\n");
    EXPECT_FALSE(ReadInp(2));
    EXPECT_EQ(MatchPend, 2);
    MatchPend = 0;

    // The two-medium ground becomes a perfect ground under a GD card.
    GenMode = 0;
    Xnda = -9;
    for (const int engine : {1, 3}) {
        EngineNo = engine;
        const Lines g = Prepared(kDipole + "EX 0 1 6 0 1 0\nGN 3 0 0 0 13 .005\nFR 0 1 0 0 14.2 0\nEN\n");
        const int gn = IndexOf(g, "GN");
        ASSERT_GE(gn, 0);
        EXPECT_EQ(g[gn], "GN 1");
        EXPECT_EQ(g[gn + 1], engine == 3 ? "GD 2 0 0 0 13 5.e-3" : "GD 0 0 0 0 13 5.e-3");
    }
}

TEST_F(PrepDeckTest, CurrentSourcePorts) {
    struct Case {
        const char* what;
        std::string current;
        std::string ex;
    } cases[] = {{"I = 1 + j0 gives the port voltage j1", "1 0", "EX 0 9902 1 0 0 1"},
                 {"I = 0 + j2 gives -2 + j0", "0 2", "EX 0 9902 1 0 -2 0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Lines out = Prepared(kDipole + "EX 0 1 6 0 1 0\nEX 6 2 5 0 " + c.current +
                                   "\nTL 1 1 2 1 50 0\nFR 0 1 0 0 14.2 0\nRP 0 1 1 1000 90 0 0 0\nEN\n");
        const int ge = IndexOf(out, "GE");
        ASSERT_GE(ge, 1);
        EXPECT_EQ(out[ge - 1].substr(0, 10), "GW 9902 1 ");
        EXPECT_NEAR(CardReal(out[ge - 1], 4), -0.010767, 1e-6);  // 0.00051 wavelength at 14.2 MHz
        EXPECT_DOUBLE_EQ(CardReal(out[ge - 1], 6), 9902);
        EXPECT_NEAR(CardReal(out[ge - 1], 10), 0.00053837, 1e-8);
        const int nt = IndexOf(out, "NT");
        EXPECT_EQ(out[nt], "NT 9902 1 2 5 0 0 0 1");
        EXPECT_EQ(out[nt + 1].substr(0, 2), "TL");
        EXPECT_EQ(Cards(out, "EX"), (Lines{"EX 0 1 6 0 1 0", c.ex}));
    }
    // The loader maps the port back to the real segment.
    ASSERT_EQ(SrcCnt, 2);
    EXPECT_EQ(SrcTab.Type[2], 6);
    EXPECT_EQ(SrcTab.Tag[2], 2);
    EXPECT_EQ(SrcTab.Seg[2], 5);
}

TEST_F(PrepDeckTest, NetworkGoesIntoExactlyOneRun) {
    NetTab.Y11[1] = {0, 0.01, -0.02};
    NetTab.Y12[1] = {0, 0, 0.02};
    NetTab.Y22[1] = {0, 0, -0.015};
    MatchPend = 2;
    const std::string deck =
        "CE\nGW 5 21 0 -5 10 0 5 10 .001\nGE 0\nEX 0 5 11 0 1 0\nFR 0 1 0 0 14.2 0\n"
        "RP 0 1 1 1000 90 0 0 0\nEN\n";
    const Lines out = Prepared(deck, 2);
    const int ge = IndexOf(out, "GE");
    EXPECT_EQ(out[ge - 1].substr(0, 10), "GW 9999 1 ");
    EXPECT_DOUBLE_EQ(CardReal(out[ge - 1], 6), 1000);
    EXPECT_EQ(Cards(out, "EX"), Lines{"EX 0 9999 1 0 1 0"});
    EXPECT_EQ(Cards(out, "NT"), Lines{"NT 9999 1 5 11 0.01 -0.02 0 0.02 0 -0.015"});
    EXPECT_LT(IndexOf(out, "NT"), IndexOf(out, "RP"));
    EXPECT_EQ(MatchPend, 0);
    // The next run is the plain deck again.
    const Lines plain = Prepared(deck, 2);
    EXPECT_TRUE(Cards(plain, "NT").empty());
    EXPECT_EQ(Cards(plain, "EX"), Lines{"EX 0 5 11 0 1 0"});
}

// A line section as the stub calculator leaves it: wires 989, 998, 999 in
// the rows after the model's own (segment mode), lines from MaxTrLines down.
class StubTest : public PrepDeckTest {
protected:
    void Section(int firstRow) {
        testsupport::BlockWire(firstRow, 989, 0.5, 0.05);
        testsupport::BlockWire(firstRow + 1, 998, 2, 0.05);
        testsupport::BlockWire(firstRow + 2, 999, 7.5, 0.05);
        testsupport::BlockLine(MaxTrLines, 1, 11, 999, 50, 2.5, 0, 1e-99);
        testsupport::BlockLine(MaxTrLines - 1, 999, 1, 998, 75, 5.5, 0, 0);
        testsupport::BlockLine(MaxTrLines - 2, 998, 1, 989, 50, 1.5, 0, 0);
    }
    const std::string deck =
        "CE\nGW 1 21 0 -5 10 0 5 10 .001\nGE 0\nEX 0 1 11 0 1 0\nFR 0 1 0 0 14.2 0\n"
        "RP 0 1 1 1000 90 0 0 0\nEN\n";
};

TEST_F(StubTest, SectionCardsAndTheMovedSource) {
    Section(22);
    MatchPend = 1;
    const Lines out = Prepared(deck, 2);
    const int ge = IndexOf(out, "GE");
    EXPECT_EQ(Lines(out.begin() + ge - 3, out.begin() + ge),
              (Lines{"GW 989 1 0 -0.05 0.5 0 0.05 0.5 1.e-3", "GW 998 1 0 -0.05 2 0 0.05 2 1.e-3",
                     "GW 999 1 0 -0.05 7.5 0 0.05 7.5 1.e-3"}));
    EXPECT_EQ(Cards(out, "TL"),
              (Lines{"TL 1 11 999 1 50 2.5 0 0 1.e-99", "TL 999 1 998 1 75 5.5", "TL 998 1 989 1 50 1.5"}));
    EXPECT_EQ(Cards(out, "EX"), Lines{"EX 0 989 1 0 1 0"});
    EXPECT_EQ(MatchPend, 0);
}

TEST_F(StubTest, IncompleteStubIsLeftOutWithAMessage) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
    } cases[] = {
        {"no wire tagged 999 after the 989 wire", [] { testsupport::BlockWire(24, 5, 1, 0.05); }},
        {"a 999 wire before the 989 wire", [] { testsupport::BlockWire(2, 999, 1, 0.05); }},
        {"no line ends on tag 989", [] { TlTab.Tag2[MaxTrLines - 2] = 5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetModelTables();
        dialogs.calls.clear();
        Section(22);
        c.spoil();
        MatchPend = 1;
        const Lines out = Prepared(deck, 2);
        EXPECT_EQ(Cards(out, "EX"), Lines{"EX 0 1 11 0 1 0"});
        EXPECT_TRUE(Cards(out, "TL").empty());
        EXPECT_EQ(IndexOf(out, "GW 9"), -1);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(MatchPend, 0);
    }
}

TEST_F(PrepDeckTest, FailuresLeaveTheDeck) {
    // The prepared deck cannot be written: the working deck stays as the
    // pre-processor wrote it and the load fails.
    fs::create_directories(root / "out/test.cor");
    Model(kDipole + "EX 0 1 50% 0 1 0\nEN\n");
    EXPECT_FALSE(ReadInp(0));
    EXPECT_NE(Out().find("EX 0 1 50% 0 1 0"), std::string::npos);
    EXPECT_FALSE(dialogs.messages().empty());
    fs::remove(root / "out/test.cor");

    // No deck to read: a message and a failure.
    dialogs.calls.clear();
    fs::remove(root / "out/test.inp");
    AutoSeg = -1;
    EXPECT_FALSE(PrepDeck("test", ".inp", ".inp"));
    EXPECT_FALSE(dialogs.messages().empty());

    // The log cannot be created: nothing is rewritten.
    TempDir = RootDir + "missing/";
    Model(kDipole + "EX 0 1 50% 0 1 0\nEN\n");
    EXPECT_FALSE(ReadInp(0));
    EXPECT_NE(Out().find("EX 0 1 50% 0 1 0"), std::string::npos);
}

class SteppedRadiusTest : public PrepDeckTest {
protected:
    void SetUp() override {
        PrepDeckTest::SetUp();
        SteppedRadius = -1;
    }
    // A stand-in tool at exe/convert.exe: notes its arguments and writes the
    // deck back as out/<name>.cor with comma-separated GW cards and a
    // comment after CE.
    void StandIn() {
        root.write("exe/convert.exe",
                   "#!/bin/sh\n"
                   "echo \"$@\" > out/args.txt\n"
                   "cor=\"${2%.inp}.cor\"\n"
                   "{ sed -n '1,/^CE/p' \"$2\"; echo 'CM by the tool'; sed '1,/^CE/d' \"$2\" | "
                   "sed '/^GW/s/ /, /g'; } > \"$cor\"\n");
        fs::permissions(root / "exe/convert.exe", fs::perms::owner_all);
    }
    const std::string kStepped = "CM stepped\nCE\nGW 1 11 0 -5 10 0 5 10 .001\nGE 0\nEX 0 1 6 0 1 0\n";
    const std::string deck = kStepped + "EN\n";
};

TEST_F(SteppedRadiusTest, ToolResultBecomesTheDeck) {
    StandIn();
    // Headless there is no window: the tool is told 0.
    const Lines out = Prepared(deck);
    EXPECT_EQ(ReadFile(root / "out/args.txt"), "0 out/test.inp 2\n");
    EXPECT_EQ(Cards(out, "CM"), Lines{"CM stepped"});
    EXPECT_EQ(Cards(out, "GW"), Lines{"GW 1 11 0 -5 10 0 5 10 1.e-3"});
    EXPECT_FALSE(fs::exists(root / "out/test.cor"));
    EXPECT_TRUE(dialogs.messages().empty());
}

// The tool gets the low 16 bits of the active window's id, signed.
TEST_F(SteppedRadiusTest, WindowIdOfTheTool) {
    struct WindowDialogs : platform::ScriptedDialogs {
        std::intptr_t ActiveWindowId() override { return 0x1ABCD; }
    } windows;
    StandIn();
    Prepared(deck);
    EXPECT_EQ(ReadFile(root / "out/args.txt"), "-21555 out/test.inp 2\n");
}

TEST_F(SteppedRadiusTest, RefusalsAndMissingTools) {
    // A load on the whole structure: the message, and no tool is started.
    StandIn();
    Prepared(kStepped + "LD 5 0 0 0 5.8e7\nEN\n");
    EXPECT_EQ(dialogs.messages(),
              Lines{"Step-radius correction not allowed for structure (LD 5 0) loading."});
    EXPECT_FALSE(fs::exists(root / "out/args.txt"));

    // A tool that writes nothing: a .cor of an earlier run is not taken.
    dialogs.calls.clear();
    root.write("exe/convert.exe", "#!/bin/sh\nexit 0\n");
    fs::permissions(root / "exe/convert.exe", fs::perms::owner_all);
    Model(deck);
    root.write("out/test.cor", "GW 7 1 0 0 0 0 0 1 .001\r\n");
    ASSERT_TRUE(ReadInp(0));
    EXPECT_EQ(Cards(WorkLines(), "GW"), Lines{"GW 1 11 0 -5 10 0 5 10 .001"});
    EXPECT_FALSE(fs::exists(root / "out/test.cor"));

    // Neither tool: one message naming both, and the run goes on.
    fs::remove(root / "exe/convert.exe");
    dialogs.calls.clear();
    EXPECT_EQ(Cards(Prepared(deck), "GW"), Lines{"GW 1 11 0 -5 10 0 5 10 .001"});
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_NE(dialogs.messages()[0].find(RootDir + "nwp/bin/Taperfix.exe"), std::string::npos);
    EXPECT_NE(dialogs.messages()[0].find(RootDir + "exe/convert.exe"), std::string::npos);
}

// Each log is known by the model it was written for: the geometry window
// shows a log only for its own model, never one that another model's run
// left. The stepped-radius tool writes its log into the temporary folder
// it is given: this process's own.
TEST_F(SteppedRadiusTest, EachLogIsShownOnlyForItsOwnModel) {
    root.write("exe/convert.exe", "#!/bin/sh\necho \"the log of $2\" > \"$TMPDIR/Taperfix.log\"\n");
    fs::permissions(root / "exe/convert.exe", fs::perms::owner_all);
    AutoSeg = -1;
    Model(deck, "first");
    ASSERT_TRUE(ReadInp(0));
    EXPECT_EQ(PrepLogOf(PrepLog::Autoseg), TempDir + "Autoseg.log");
    EXPECT_EQ(PrepLogOf(PrepLog::Taperfix), TempDir + "Taperfix.log");
    EXPECT_EQ(ReadFile(TempDir + "Taperfix.log"), "the log of out/first.inp\n");
    Model(deck, "second");
    EXPECT_EQ(PrepLogOf(PrepLog::Autoseg), "") << "another model's log";
    EXPECT_EQ(PrepLogOf(PrepLog::Taperfix), "");
    Model(deck, "first", ".NEC");
    EXPECT_EQ(PrepLogOf(PrepLog::Autoseg), "") << "another file of the same name";
    Model(deck, "first");
    EXPECT_EQ(PrepLogOf(PrepLog::Autoseg), TempDir + "Autoseg.log");

    // A run of the second model whose tool writes no log: the first model's
    // is gone, and none is the second's.
    root.write("exe/convert.exe", "#!/bin/sh\nexit 0\n");
    AutoSeg = 0;
    Model(deck, "second");
    ASSERT_TRUE(ReadInp(0));
    EXPECT_FALSE(fs::exists(TempDir + "Taperfix.log"));
    EXPECT_EQ(PrepLogOf(PrepLog::Taperfix), "");
    EXPECT_EQ(PrepLogOf(PrepLog::Autoseg), "");
    EXPECT_TRUE(dialogs.messages().empty());
}

// One of the two processes of the test below (left out of a normal run):
// prepares the model ZEMIO_TEST_MODEL with auto-segmentation on in a root
// folder of its own, its log in this process's own temporary folder; once
// the other process has written its log too (ZEMIO_TEST_MEETING), its log
// must still be its own model's. It notes its temporary folder there.
TEST_F(PrepDeckTest, DISABLED_LogWriter) {
    const std::string model = std::getenv("ZEMIO_TEST_MODEL");
    const fs::path meeting = std::getenv("ZEMIO_TEST_MEETING");
    TempDir = GetTempDir();
    ASSERT_FALSE(TempDir.empty());
    AutoSeg = -1;
    Model("CE\nGW 1 3 0 0 0 10 0 0 .001\nGE 0\nFR 0 1 0 0 14.2 0\nEN\n", model);
    ASSERT_TRUE(ReadInp(0));
    std::ofstream(meeting / (model + ".part")) << TempDir;
    fs::rename(meeting / (model + ".part"), meeting / (model + ".folder"));
    const std::string other = model == "first" ? "second" : "first";
    ASSERT_TRUE(testsupport::PollUntil([&] { return fs::exists(meeting / (other + ".folder")); }));
    const std::string log = PrepLogOf(PrepLog::Autoseg);
    ASSERT_EQ(log, TempDir + "Autoseg.log");
    Lines lines;
    ASSERT_TRUE(LoadLines(log, 1, lines));
    EXPECT_TRUE(lines.at(0).starts_with("Running auto-segmentation for: " + model + ".nec,")) << lines.at(0);
}

// Two copies of the program write their auto-segmentation logs at the same
// time: each into a folder of its own, open to this user alone and gone
// when it ends, and each finds its own model's log.
TEST(PrepLogProcesses, TwoProcessesEachKeepTheirOwnLog) {
    testsupport::TempRoot meeting;
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    int copies[2] = {0, 0};
    const char* models[2] = {"first", "second"};
    for (int i = 0; i < 2; ++i) {
        std::string error;
        copies[i] = platform::StartProcess(
            {{self, "--gtest_filter=PrepDeckTest.DISABLED_LogWriter", "--gtest_also_run_disabled_tests"},
             "",
             "",
             false,
             {std::string("ZEMIO_TEST_MODEL=") + models[i], "ZEMIO_TEST_MEETING=" + meeting.path().string()}},
            error);
        ASSERT_NE(copies[i], 0) << error;
    }
    std::string folders[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(models[i]);
        while (!platform::WaitProcessFor(copies[i], 1000)) {
        }
        EXPECT_EQ(platform::ExitCode(copies[i]), 0);
        folders[i] = meeting.read(std::string(models[i]) + ".folder");
        ASSERT_FALSE(folders[i].empty());
        EXPECT_FALSE(fs::exists(folders[i])) << "left behind";
        EXPECT_NE(folders[i], platform::TempFolder()) << "the shared temporary folder";
    }
    EXPECT_NE(folders[0], folders[1]);
}

TEST(CorCardsTest, GwCardsRebuiltCommentsAfterCeDropped) {
    EXPECT_EQ(
        CorCards({"CM a", "CE", "CM b", "GW,1,5,0,0,0,0,0,1,.001", "GW  2  3  0 0 0  1 0 0", "GE 0", "CM c"}),
        (Lines{"CM a", "CE", "GW 1 5 0 0 0 0 0 1 1.e-3", "GW 2 3 0 0 0 1 0", "GE 0"}));
}

}  // namespace
