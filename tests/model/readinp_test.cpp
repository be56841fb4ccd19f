// The deck loader: the frame of a read, the geometry cards, the processing
// after the last card, bad decks and failed reads. Decks given as working
// decks (out/<name>.inp as the model) skip the pre-processor, which leaves
// the program's own output folder alone, so the loader is seen by itself.
#include "model/ReadInp.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTimer>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "DeckTestSupport.h"
#include "model/CvtAO.h"
#include "model/CvtUnix.h"
#include "model/DeckView.h"
#include "model/Tables.h"
#include "shell/lib/Cells.h"
#include "shell/lib/FileHelpers.h"
#include "support/ForkedCopy.h"

namespace {

using decktest::CrLf;

class ReadInpTest : public decktest::DeckTest {
protected:
    bool LoadWork(const std::string& deck, int mode = 0) {
        WorkDeck(deck);
        return ReadInp(mode);
    }
    bool Load(const std::string& deck) {
        Model(deck);
        return ReadInp(0);
    }
};

TEST_F(ReadInpTest, DeckWithoutFrequencyOrWires) {
    ASSERT_TRUE(LoadWork("CM nothing\nCE\nEN\n"));
    EXPECT_DOUBLE_EQ(Freq, 299.8);
    EXPECT_EQ(DeckView.TxtFreq, "299.8");
    EXPECT_EQ(DeckView.TxtWavl, "1");
    EXPECT_EQ(DeckView.TxtNrFreq, "1");
    EXPECT_DOUBLE_EQ(ModSize, 0.25);
    EXPECT_EQ(DeckView.LstComm, std::vector<std::string>{"nothing"});
    EXPECT_EQ(DeckView.LstEnvi, std::vector<std::string>{"Free space"});
    EXPECT_EQ(DeckView.TxtFile, " test.inp");
    EXPECT_EQ(DeckView.TxtNrsegs, "0");
}

TEST_F(ReadInpTest, ScaleAndExtents) {
    ASSERT_TRUE(LoadWork("CE\nGW 1 9 0 0 -5 0 0 5 .001\nGS 0 0 2\nGE 0\nEN\n"));
    ASSERT_EQ(WirCnt, 1);
    EXPECT_DOUBLE_EQ(WireTab.Z1[1], -10);
    EXPECT_DOUBLE_EQ(WireTab.Z2[1], 10);
    EXPECT_DOUBLE_EQ(WireTab.Rad[1], 0.002);
    EXPECT_DOUBLE_EQ(Tol, 20.0 / 9 / 1000);
    EXPECT_DOUBLE_EQ(ZMin, -10);
    EXPECT_DOUBLE_EQ(ZMax, 10);
    EXPECT_DOUBLE_EQ(ModSize, 10);
    EXPECT_EQ(WireTab.Orig[1], 1);
    EXPECT_EQ(WireTab.Con1[1], -11001);
    EXPECT_EQ(DeckView.TxtNrsegs, "9");

    ASSERT_TRUE(LoadWork("CE\nGW 1 9 0 0 5 0 0 15 .001\nGE 0\nEN\n"));
    EXPECT_NEAR(ZMin, 0, 1e-8);  // a structure above ground is measured from the ground
    EXPECT_NEAR(ModSize, 7.5, 1e-8);
}

TEST_F(ReadInpTest, WiresArcsAndRadii) {
    ASSERT_TRUE(
        LoadWork("CM\nCM     spaced\nGC 0 0 1 .5 .4\nGW 1 0 0 0 0 1 0 0 .003\nGC 0 0 1 .002 .001\n"
                 " GW 9 5 0 0 0 0 0 1 .001\nGA 2 8 1 0 90 .002\nGH 3 10 .5 2 .1 .1 .1 .1 .004\n"
                 "CW 4 3 0 0 1 0 0 2\nGE 0\nEN\n"));
    ASSERT_EQ(WirCnt, 4);
    EXPECT_EQ(DeckView.LstComm, std::vector<std::string>{"spaced"});
    EXPECT_EQ(WireTab.Segs[1], 1);  // at least one segment
    EXPECT_DOUBLE_EQ(WireTab.Rad[1], 0.001);
    EXPECT_EQ(WireTab.Orig[2], -2);
    EXPECT_DOUBLE_EQ(WireTab.Rad[2], 0.002);
    EXPECT_EQ(WireTab.X1[2] + WireTab.Z2[2], 0);
    EXPECT_DOUBLE_EQ(WireTab.Rad[3], 0.004);
    EXPECT_EQ(WireTab.Tag[4], 4);
    EXPECT_EQ(DeckView.txtPat, "Generate NEC-data to view catenary wire.");
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(ReadInpTest, Patches) {
    ASSERT_TRUE(
        LoadWork("CE\nSP 0 1 0 0 0 1 0 0\nSC 0 1 1 1 0 9 9 9\nSC 0 2 2 2 0 2 1 0\nSM 4 3 0 0 1 1 0 1\n"
                 "SC 0 0 1 1 1\nGE 0\nEN\n"));
    ASSERT_EQ(PatCnt, 3);
    const auto& X = PatchTab.X;
    const auto& Y = PatchTab.Y;
    // Rectangle: corner 4 = corner 3 + corner 1 - corner 2, whatever SC says.
    EXPECT_EQ(PatchTab.Shape[1], 'R');
    EXPECT_DOUBLE_EQ(X[1][4], 0);
    EXPECT_DOUBLE_EQ(Y[1][4], 1);
    // The chained patch shares the first one's edge 4-3.
    EXPECT_EQ(PatchTab.Shape[2], 'T');
    EXPECT_DOUBLE_EQ(X[2][1], X[1][4]);
    EXPECT_DOUBLE_EQ(Y[2][2], Y[1][3]);
    EXPECT_DOUBLE_EQ(X[2][4], X[2][3]);
    EXPECT_EQ(PatchTab.Shape[3], 'R');
    EXPECT_EQ(PatchTab.Nx[3], 4);
    EXPECT_EQ(PatchTab.Ny[3], 3);
    EXPECT_DOUBLE_EQ(PatchTab.Z[3][4], 1);
    EXPECT_EQ(DeckView.TxtNrsegs, "14");

    // An SC before any patch ends the deck quietly.
    ASSERT_TRUE(LoadWork("CE\nSC 0 0 1 1 1\nGW 1 5 0 0 0 0 0 1 .001\nEN\n"));
    EXPECT_EQ(PatCnt + WirCnt, 0);
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(ReadInpTest, GroundAndGreensFileLines) {
    EngineNo = 2;
    ASSERT_TRUE(LoadWork("CE\nGF nec.ngf\nGW 1 5 0 0 1 0 0 2 .001\nGE 1\nEN\n"));
    EXPECT_EQ(DeckView.LstEnvi,
              (std::vector<std::string>{"Green's file (NGF) found: nec.ngf", "Ground(plane) specified.",
                                        "Ground-plane symmetry, wires for Z=0 connected.", "Free space"}));
    EXPECT_EQ(GndType, 0);  // a Green's file with ground counts as a finite ground
}

// A run read resets only wires and patches and stops at GE.
TEST_F(ReadInpTest, RunReadStopsAtGe) {
    ASSERT_TRUE(LoadWork("CM x\nCE\nGW 1 5 0 0 0 0 0 1 .001\nGE 0\nFR 0 3 0 0 7 1\nEX 0 1 3 0 1 0\nEN\n"));
    ASSERT_EQ(SrcCnt, 1);
    ASSERT_TRUE(
        LoadWork("CM y\nCE\nGW 1 9 0 0 0 0 0 1 .001\nGW 2 9 0 0 2 0 0 3 .001\nGE 0\nFR 0 1 0 0 14 0\n"
                 "EX 0 2 3 0 1 0\nEX 0 1 3 0 1 0\nEN\n",
                 2));
    EXPECT_EQ(WirCnt, 2);
    EXPECT_EQ(SrcCnt, 1);
    EXPECT_EQ(NrSteps, 3);
    EXPECT_EQ(DeckView.LstComm, std::vector<std::string>{"x"});
    // The environment list stays as the full read left it, also when no
    // engine output follows to refill it (a failed or aborted run).
    EXPECT_EQ(DeckView.LstEnvi, std::vector<std::string>{"Free space"});
}

// The working deck may come with LF, CR LF or CR line ends.
TEST_F(ReadInpTest, LineEnds) {
    const std::vector<std::string> deck = {"CM ends",           "GW 1 5 0 0 0 0 0 1 .001", "GE 0",
                                           "FR 0 1 0 0 14.2 0", "EX 0 1 3 0 1 0",          "EN"};
    for (const char* end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(end)));
        std::string text;
        for (const auto& line : deck) text += line + end;
        ASSERT_TRUE(Load(text));
        EXPECT_EQ(Out(), CrLf({"CM ends", "CE", "GW 1 5 0 0 0 0 0 1 .001", "GE 0", "FR 0 1 0 0 14.2 0",
                               "EX 0 1 3 0 1 0", "XQ", "EN"}));
        EXPECT_EQ(WirCnt, 1);
        EXPECT_EQ(SrcCnt, 1);
        EXPECT_DOUBLE_EQ(Freq, 14.2);
    }
}

// The comment list holds at most 1000 bytes of a line, cut where a
// character begins and ended by "…", so that a long line shows its start.
TEST_F(ReadInpTest, ALongCommentShowsItsStartAndAMark) {
    const std::string mark = "\xE2\x80\xA6";
    const std::string a999(999, 'a');
    struct Case {
        const char* name;
        std::string comment, shown;
    };
    const Case cases[] = {
        {"1000 bytes", a999 + "b", a999 + "b"},
        {"1001 bytes", a999 + "bc", a999 + "b" + mark},
        {"a two-byte letter across byte 1000", a999 + "\xC3\xA9x", a999 + mark},
        {"a long line", std::string(70000, 'c'), std::string(1000, 'c') + mark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load(CrLf({"CM " + c.comment, "CE", "GW 1 5 0 0 0 0 0 1 .001", "GE 0", "EN"})));
        EXPECT_EQ(DeckView.LstComm, std::vector<std::string>{c.shown});
    }
}

TEST_F(ReadInpTest, EngineListingIsNoDeck) {
    ModelName = "dipole";
    ModelExt = ".OUT";
    EXPECT_FALSE(ReadInp(0));
    EXPECT_EQ(Reload, -1);
}

TEST_F(ReadInpTest, EmptyModelNameResetsTheTables) {
    ASSERT_TRUE(Load("CM a\nGW 1 5 0 0 0 0 0 1 .001\nGE 0\nEX 0 1 3 0 1 0\nEN\n"));
    ModelName.clear();
    EXPECT_FALSE(ReadInp(0));
    EXPECT_EQ(WirCnt + SrcCnt, 0);
    EXPECT_TRUE(DeckView.LstComm.empty());
}

// A read that fails leaves no rows of the deck: the pre-processor's partial
// rows (tags and segments over the last model's coordinates) are no model.
TEST_F(ReadInpTest, FailedReadLeavesNoHalfFilledRows) {
    ASSERT_TRUE(
        Load("CM first\nGW 1 5 0 0 0 0 0 1 .001\nSP 0 1 0 0 0 1 0 0\nGE 0\nEX 0 1 3 0 1 0\n"
             "LD 0 1 1 1 50\nTL 1 1 1 5 50 0\nFR 0 1 0 0 14.2 0\nEN\n"));
    ASSERT_EQ(WirCnt + PatCnt + SrcCnt + LdCnt + TlCnt, 5);
    for (const int mode : {0, 2}) {
        SCOPED_TRACE(mode);
        ModelName = "missing";
        EXPECT_FALSE(ReadInp(mode));
        EXPECT_EQ(WirCnt + PatCnt + SrcCnt + LdCnt + TlCnt, 0);
        ASSERT_TRUE(
            Load("CM first\nGW 1 5 0 0 0 0 0 1 .001\nSP 0 1 0 0 0 1 0 0\nGE 0\nEX 0 1 3 0 1 0\n"
                 "LD 0 1 1 1 50\nTL 1 1 1 5 50 0\nEN\n"));
    }
    EXPECT_EQ(dialogs.messages().size(), 2u);  // the two open failures
}

struct BadDeck {
    const char* what;
    std::string deck;
    std::vector<std::string> messages;
    int wires;
};

// Bad decks give a message that names the card and keep everything else.
TEST_F(ReadInpTest, BadDecksAreNamed) {
    const std::vector<BadDeck> cases = {
        {"an unknown card",
         "CE\nGW 1 5 0 0 0 0 0 1 .001\nGE 0\nZZ 1 2 3\nQQ 1\nEN\n",
         {"Unknown card skipped: 'ZZ 1 2 3' (and 1 more card)"},
         1},
        {"a field that is not a number",
         "CE\nGW 1 5 0 0 0 0 1 abc .001\nGW 2 5 0 0 2 0 0 3 .001\nGE 0\nEN\n",
         {"Parser: Constant 'abc' not found."},
         2},
        {"a field that fails as an expression",
         "CE\nGW 1 5 0 0 0 0 1 (1 .001\nGE 0\nEN\n",
         {"Parser: Error, expected ')', got ''", "GW 1 5 0 0 0 0 1 (1 .001"},
         1},
        {"a wire of zero length",
         "CE\nGW 1 5 1 1 1 1 1 1 .001\nGW 2 5 0 0 2 0 0 3 .001\nGE 0\nEN\n",
         {"Wire of zero length: 'GW 1 5 1 1 1 1 1 1 .001'"},
         2},
        {"a source on a tag no wire carries",
         "CE\nGW 1 5 0 0 0 0 0 1 .001\nGE 0\nEX 0 7 1 0 1 0\nEN\n",
         {"Tag-nr 7 not found. (used in EX card)"},
         1},
        {"a load beyond its wire",
         "CE\nGW 1 5 0 0 0 0 0 1 .001\nGE 0\nLD 0 1 3 30 50\nEN\n",
         {"Segment-nr 30 beyond the 5 segments of tag-nr 1. (used in LD card)"},
         1},
        {"a line end counted over the structure, beyond it",
         "CE\nGW 1 5 0 0 0 0 0 1 .001\nGE 0\nTL 1 1 0 12 50 0\nEN\n",
         {"Segment-nr 12 beyond the 5 segments of tag-nr 1. (used in TL card)"},
         1},
        {"a missing field",
         "CE\nGW 1 5 0 0 0 0 1\nGE 0\nEN\n",
         {"Field  9 not found in 'GW 1 5 0 0 0 0 1' (Sep=',')."},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.calls.clear();
        PARSER::Init();
        EXPECT_TRUE(Load(c.deck));
        EXPECT_EQ(dialogs.messages(), c.messages);
        EXPECT_EQ(WirCnt, c.wires);
    }
}

// The 11002nd wire gives the capacity message; the first 11001 stay, and
// so do the cards read before.
TEST_F(ReadInpTest, WireCapacity) {
    std::string deck = "CM many\nCE\n";
    for (int i = 1; i <= 11002; ++i)
        deck += "GW " + std::to_string(i) + " 1 0 0 " + std::to_string(i) + " 0 0 " + std::to_string(i) +
                ".5 .001\n";
    deck += "GE 0\nFR 0 1 0 0 14.2 0\nEN\n";
    EXPECT_TRUE(Load(deck));
    EXPECT_EQ(dialogs.messages(),
              std::vector<std::string>{
                  "Max-number of 11001 segments exceeded,\n\nIncrease setting: 'Max-nr segments'."});
    EXPECT_EQ(WirCnt, 11001);
    EXPECT_DOUBLE_EQ(WireTab.Z2[11001], 11001.5);
    EXPECT_EQ(DeckView.TxtNrsegs, "11001");
    EXPECT_TRUE(DeckView.NrsegsRed);
}

// Segment counts beyond 16 bits are held and shown in full; the count the
// engine choice gets stops at the largest engine size.
TEST_F(ReadInpTest, SegmentCountsAreHeldInFull) {
    EXPECT_TRUE(
        Load("CE\nGW 1 99999999 0 0 0 0 0 10 .001\nGW 2 40000 0 1 0 0 1 10 .001\nGE 0\n"
             "FR 0 1 0 0 14.2 0\nEN\n"));
    ASSERT_EQ(WirCnt, 2);
    EXPECT_EQ(WireTab.Segs[1], 99999999);
    EXPECT_EQ(WireTab.Segs[2], 40000);
    EXPECT_EQ(SegTotal(), 99999999LL + 40000);
    EXPECT_EQ(DeckView.TxtNrsegs, "100039999");
    EXPECT_TRUE(DeckView.NrsegsRed);
    EXPECT_EQ(CntSegs(), 11000);
}

TEST_F(ReadInpTest, CardEditorDeck) {
    EditorOpen = 1;
    SetCardEditorDeck([] {
        return std::vector<std::string>{"CM ed", "GW 1 9 0 0 0 0 0 1 .001", "GE 0", "EX 0 1 50% 0 1 0", "EN"};
    });
    ModelDir = RootDir + "models/";
    ModelName = "ed";
    ModelExt = ".nec";
    ASSERT_TRUE(ReadInp(0));
    EXPECT_EQ(WirCnt, 1);
    ASSERT_EQ(SrcCnt, 1);
    EXPECT_EQ(SrcTab.Seg[1], 5);  // the percent position resolved on the wire's 9 segments
    EXPECT_EQ(EdLstTmp[4], "EX 0 1 5 0 1 0");
    EXPECT_FALSE(decktest::fs::exists(root / "out/ed.inp"));
}

TEST_F(ReadInpTest, WindowsAreToldAndViewsReset) {
    std::vector<DeckEvent> events;
    SetDeckViewHook([&](DeckEvent e) { events.push_back(e); });
    ASSERT_TRUE(LoadWork("CE\nGW 1 5 0 0 0 0 0 1 .001\nGE 0\nEN\n"));
    EXPECT_EQ(events, (std::vector<DeckEvent>{DeckEvent::Reset, DeckEvent::Shown}));
    EXPECT_EQ(PatViewReset + GeoViewReset + ChartReset + View3DReset + CadViewReset, -5);
    // The compared pattern's file name gives the model name back.
    CmpPatCnt = 2;
    CmpPatFile = "test.inp";
    ModelName = "other";
    ASSERT_TRUE(ReadInp(1));
    EXPECT_EQ(ModelName, "test");
    EXPECT_EQ(events.size(), 3u);  // a run read shows without a reset
}

}  // namespace

namespace {

// A file that is no text is refused with one message naming it, as a deck
// and as an AO file (the LF-only conversion asks nothing for it); a deck
// in UTF-8 or a single-byte code page is text.
TEST_F(ReadInpTest, FileThatIsNoTextGivesOneMessage) {
    std::string noise(4096, '\0');
    unsigned state = 12345;
    for (char& c : noise) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
    std::string controls = "GW 1 5 0 0 0 0 0 1 .001\n";
    controls += std::string(4, '\x01');  // 4 control bytes in 28: more than one in twenty
    struct Case {
        const char* name;
        std::string bytes;
        const char* ext;
    };
    const Case cases[] = {
        {"random", noise, ".nec"},
        {"random-ao", noise, ".ant"},
        {"controls", controls, ".nec"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.calls.clear();
        Model(c.bytes, c.name, c.ext);
        const std::string path = ModelDir + c.name + c.ext;
        CvtUnix(-1);
        const bool read = std::string(c.ext) == ".ant" ? CvtAO(-1) == -1 : ReadInp(0);
        EXPECT_FALSE(read);
        EXPECT_EQ(
            dialogs.messages(),
            std::vector<std::string>{
                path +
                "\n\nis not a text file (it holds binary data, not the lines of a model); it is not read."});
    }
    EXPECT_TRUE(LooksLikeText("CM Antenne f\xc3\xbcr 20 m, \xb0 Latin-1\r\nGW 1 5 0 0 0 0 0 1 .001\r\n\x1a"));
}

// A deck is a file with a line that begins with a card name and no further
// letter; a full read names a file of none once and shows an empty model
// (which an editor can fill), a run read runs nothing and says nothing (the
// full read after it names the file).
TEST_F(ReadInpTest, AFileOfNoCardIsNamedOnceAndReadsAsAnEmptyModel) {
    const struct {
        const char* text;
        bool deck;
    } cases[] = {
        {"", false},
        {"hello world\r\nthis is, no deck\r\n12 34 foo\r\n", false},
        {"GRASS is green\r\nENTER\r\n  GW 1 5 0 0 0 0 0 1 .001\r\n' GW\r\n", false},
        {"' a comment\r\nGW3 5 0 0 0 0 0 1 .001\r\n", true},  // a name glued to its field
        {"EN\r\n", true},
        {"cm lower case\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        dialogs.calls.clear();
        Model(c.text, "m", ".nec");
        EXPECT_EQ(CardsOf(ModelDir + "m.nec"), c.deck ? DeckCards::Found : DeckCards::None);
        EXPECT_TRUE(ReadInp(0));
        const std::vector<std::string> said =
            c.deck ? std::vector<std::string>{}
                   : std::vector<std::string>{
                         ModelDir + "m.nec" +
                         "\n\nholds no NEC deck: none of its lines begins with a card (CM, GW, "
                         "EX, FR ...); the model is empty."};
        EXPECT_EQ(dialogs.messages(), said);
        if (c.deck) continue;
        EXPECT_EQ(WirCnt, 0);
        EXPECT_EQ(DeckView.TxtFile, " m.nec");
        EXPECT_FALSE(ReadInp(2));
        EXPECT_EQ(dialogs.messages(), said);
    }
    EXPECT_EQ(CardsOf(ModelDir + "missing.nec"), DeckCards::Found);  // its reader names a missing file
}

// A FIFO in place of the deck (no program at its other end) is refused with
// a message naming it, at once: the read would otherwise wait for good. It
// runs in a copy of the test that an alarm ends, so a read that waits
// fails the test instead of hanging it.
TEST_F(ReadInpTest, AFifoInPlaceOfTheDeckIsRefusedWithAMessage) {
    Model("", "pipe");
    const std::string path = ModelDir + "pipe.nec";
    std::filesystem::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    struct Report {
        bool read;
        bool told;
    };
    const auto copy = testsupport::ReportOfCopy([&] {
        alarm(60);
        const bool read = ReadInp(0);
        bool told = false;
        for (const std::string& message : dialogs.messages())
            told |=
                message.find("Not a regular file: a FIFO (named pipe)\nFile  =" + path) != std::string::npos;
        return Report{read, told};
    });
    ASSERT_GT(copy.pid, 0);
    ASSERT_TRUE(copy.reported) << "the read waited";
    EXPECT_FALSE(copy.report.read);
    EXPECT_TRUE(copy.report.told);
}

// A deck of millions of comment lines (3 million here, the 1 GB case is
// bench/deck_bench.cpp) opens in a copy held to 64 MB more address space
// than it has: the comment list keeps its first 10000 lines and a message
// says so; the working deck that a run sends still holds every line. The
// windows are served meanwhile: an event posted before the read has been
// handled when it returns.
TEST_F(ReadInpTest, MillionsOfCommentLinesOpenInBoundedMemory) {
    constexpr int kLines = 3000000;
    std::string deck;
    deck.reserve(kLines * 12 + 100);
    for (int i = 0; i < kLines; ++i) deck += "CM comment\r\n";
    deck += CrLf({"CE", "GW 1 11 0 0 -5 0 0 5 .001", "GE 0", "EX 0 1 6 0 1 0", "FR 0 1 0 0 14", "XQ", "EN"});
    Model(deck);
    deck.clear();
    struct Report {
        bool read;
        std::size_t comments;
        int wires;
        bool told;
        bool served;
    };
    const auto copy = testsupport::ReportOfCopy([&] {
        alarm(120);
        testsupport::BoundAddressSpace(rlim_t{64} << 20);
        bool served = false;
        QTimer::singleShot(0, [&served] { served = true; });
        const bool read = ReadInp(0);
        const bool told = dialogs.messages() ==
                          std::vector<std::string>{
                              "The deck has 3000000 comment lines; the comment list shows the first 10000."};
        return Report{read, DeckView.LstComm.size(), WirCnt, told, served};
    });
    ASSERT_GT(copy.pid, 0);
    ASSERT_TRUE(copy.reported) << "the read ran out of its memory bound or its time";
    EXPECT_TRUE(copy.report.read);
    EXPECT_EQ(copy.report.comments, 10000u);
    EXPECT_EQ(copy.report.wires, 1);
    EXPECT_TRUE(copy.report.told);
    EXPECT_TRUE(copy.report.served) << "no event was handled during the read";
    const std::string work = Out();
    std::size_t written = 0;
    for (std::size_t at = work.find("CM comment\r\n"); at != std::string::npos;
         at = work.find("CM comment\r\n", at + 1))
        ++written;
    EXPECT_EQ(written, static_cast<std::size_t>(kLines)) << "the working deck a run sends";
}

// One comment line of 100 MB and a dipole open in a copy held to 64 MB
// more address space than it has: the line is held to its first MiB (the
// working deck a run sends holds that much of it) and the list shows its
// start.
TEST_F(ReadInpTest, AHundredMegabyteLineOpensInBoundedMemory) {
    Model("");
    {
        std::ofstream deck(root / "models/test.nec", std::ios::binary);
        deck << "CM ";
        const std::string piece(1 << 20, 'c');
        for (int i = 0; i < 100; ++i) deck << piece;
        deck << CrLf(
            {"", "CE", "GW 1 11 0 0 -5 0 0 5 .001", "GE 0", "EX 0 1 6 0 1 0", "FR 0 1 0 0 14", "EN"});
    }
    struct Report {
        bool read;
        int wires;
        std::size_t comments, shown;
    };
    const auto copy = testsupport::ReportOfCopy([&] {
        alarm(120);
        testsupport::BoundAddressSpace(rlim_t{64} << 20);
        const bool read = ReadInp(0);
        return Report{read, WirCnt, DeckView.LstComm.size(),
                      DeckView.LstComm.empty() ? 0 : DeckView.LstComm[0].size()};
    });
    ASSERT_GT(copy.pid, 0);
    ASSERT_TRUE(copy.reported) << "the read ran out of its memory bound or its time";
    EXPECT_TRUE(copy.report.read);
    EXPECT_EQ(copy.report.wires, 1);
    EXPECT_EQ(copy.report.comments, 1u);
    EXPECT_EQ(copy.report.shown, 1000u + 3) << "1000 bytes and the mark";
    const std::string work = Out();
    EXPECT_EQ(work.find("\r\n"), std::size_t{1} << 20) << "the working deck's comment line";
    EXPECT_NE(work.find("GW 1 11"), std::string::npos);
}

}  // namespace
