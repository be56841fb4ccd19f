// The SY pre-processor: decks with symbols, expressions, unit suffixes and
// percent segments become the exact working deck, and the partial model
// view it leaves is what the run preparation reads.
#include "model/SyConv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeckTestSupport.h"
#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/Symbols.h"
#include "model/Tables.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Units.h"

namespace {

using decktest::CrLf;
namespace fs = std::filesystem;

// Drives SyConv through real files: Model stores a deck as the input, SyConv turns it into
// test.inp, and Out reads the result back for comparison. The engine, generate mode and editor
// switches are globals that a test sets before it converts.
class SyConvTest : public decktest::DeckTest {
protected:
    // Returns SyConv's own result. Callers assert it before they look at the output or the tables,
    // since after a failed conversion those need not belong to this deck.
    bool Convert(const std::string& deck) {
        Model(deck);
        return SyConv(ModelDir, "test.nec", "test.inp");
    }
};

// One deck with everything it must produce. The expected lines carry no line ends, as CrLf adds
// them, and messages is the complete list in order, so an empty list demands a silent conversion.
struct ConvCase {
    const char* what;
    std::string deck;
    std::vector<std::string> expected;
    std::vector<std::string> messages;
};

// Deck in, working deck out, and the messages on the way.
TEST_F(SyConvTest, DecksBecomePlainDecks) {
    // Symbols are resolved in a single pass from top to bottom, which is why q gives 0 on the
    // first GW card and 3 on the second. A field that cannot be evaluated becomes 0 and the
    // conversion still succeeds, so the messages are the only sign of it. In the ten-assignment
    // case a to j are stored and k is not, so 2+j+k gives 2+1+0 = 3. In the rounding case 2.5*3 =
    // 7.5 becomes 8 as tag, segment count or source segment, but stays 7.5 as a coordinate.
    const std::vector<ConvCase> cases = {
        {"CE before the first geometry card, comments after it dropped, NX opens them again",
         "CM one\nGW 1 3 0 0 0 0 0 1 .001\nCM dropped\nGE 0\nNX\nCM two\nGW 1 3 0 0 0 0 0 1 .001\nEN\n",
         {"CM one", "CE", "GW 1 3 0 0 0 0 0 1 .001", "GE 0", "NX", "CM two", "CE", "GW 1 3 0 0 0 0 0 1 .001",
          "XQ", "EN"},
         {}},
        {"XQ 0 and NX 1 are written bare; a deck ending in RP gets no XQ",
         "CE\nXQ 0\nNX 1\nCE\nRP 0 1 1 1000 0 0 0 0\nEN\n",
         {"CE", "XQ", "NX", "CE", "RP 0 1 1 1000 0 0 0 0", "EN"},
         {}},
        {"a deck without EN whose last line is not a pattern card",
         "CE\nGE 0",
         {"CE", "GE 0", "XQ", "EN"},
         {}},
        {"a deck without EN whose last line is RP",
         "CE\nRP 0 1 1 1000 0 0 0 0",
         {"CE", "RP 0 1 1 1000 0 0 0 0", "EN"},
         {}},
        {"SY chains and a later expression",
         "CE\nSY a=2, b=a*3\nGW 1 5 0 0 0 0 0 b+1 .001\nEN\n",
         {"CE", "GW 1 5 0 0 0 0 0 7 .001", "XQ", "EN"},
         {}},
        {"an integer field rounds halves away from zero, a real field keeps the value",
         "CE\nGW 2.5*3 2.5*3 0 0 2.5*3 0 0 1 .001\nEX 0 1 2.5*3 0 1 0\nEN\n",
         {"CE", "GW 8 8 0 0 7.5 0 0 1 .001", "EX 0 1 8 0 1 0", "XQ", "EN"},
         {}},
        {"a plain number of 11 characters is evaluated, 0.5 is copied",
         "CE\nGW 1 5 0 0 0 0 0 16.00000001 0.5\nEN\n",
         {"CE", "GW 1 5 0 0 0 0 0 16 0.5", "XQ", "EN"},
         {}},
        {"unit suffixes (FmtNum writes 0.002 as 2.e-3)",
         "CE\nGW 1 5 0 0 0 1ft 0 12in 2MM\nLD 0 1 1 1 0 3.3uH 2pf\nEN\n",
         {"CE", "GW 1 5 0 0 0 0.3048 0 0.3048 2.e-3", "LD 0 1 1 1 0 3.3e-6 2.e-12", "XQ", "EN"},
         {}},
        {"percent segments are kept on segment fields only",
         "CE\nGW 1 9 0 0 0 0 0 1 .001\nEX 0 1 50% 0 1 0\nTL 1 50% 1 25% 50 0\nGW 2 5 0 0 0 0 1 1 .001%\nEN\n",
         {"CE", "GW 1 9 0 0 0 0 0 1 .001", "EX 0 1 50% 0 1 0", "TL 1 50% 1 25% 50 0", "GW 2 5 0 0 0 0 1 1 0",
          "XQ", "EN"},
         {"Parser: Syntax error, token= '%'", "GW 2 5 0 0 0 0 1 1 .001%"}},
        {"a TAB as third character splits at TABs only",
         "CE\nSY h=2\nGW\t1\t5\t0\t0\t-h / 2\t0\t0\th / 2\t0.001\nEN\n",
         {"CE", "GW 1 5 0 0 -1 0 0 1 0.001", "XQ", "EN"},
         {}},
        {"GW1,5,... is read as GW 1,5,...",
         "CE\nGW1,5,0,0,-1,0,0,1,.001\nEN\n",
         {"CE", "GW 1 5 0 0 -1 0 0 1 .001", "XQ", "EN"},
         {}},
        {"a name before the SY card that defines it reads 0 with the parser's message alone",
         "CE\nGW 1 5 0 0 0 0 0 q .001\nSY q=3\nGW 2 5 0 0 0 0 0 q .001\nEN\n",
         {"CE", "GW 1 5 0 0 0 0 0 0 .001", "GW 2 5 0 0 0 0 0 3 .001", "XQ", "EN"},
         {"Parser: Constant 'q' not found."}},
        {"SY mm=3: the unit word still wins",
         "CE\nSY mm=3\nGW 1 5 0 0 0 0 0 1 2*mm\nEN\n",
         {"CE", "GW 1 5 0 0 0 0 0 1 2.e-3", "XQ", "EN"},
         {"Duplicate use of predefined SYmbol (mm)."}},
        {"an SY assignment without '=' stores the name with 0",
         "CE\nSY w\nGW 1 5 0 0 0 0 0 1+w .001\nEN\n",
         {"CE", "GW 1 5 0 0 0 0 0 1 .001", "XQ", "EN"},
         {"Field  2 not found in 'w' (Sep='=').", "Parser: Syntax error, token= '*'"}},
        {"the eleventh SY assignment is ignored",
         "CE\nSY a=1,b=1,c=1,d=1,e=1,f=1,g=1,h=1,i=1,j=1,k=5\nGW 1 5 0 0 0 0 0 2+j+k .001\nEN\n",
         {"CE", "GW 1 5 0 0 0 0 0 3 .001", "XQ", "EN"},
         {"Parser: Constant 'k' not found."}},
        {"a symbol that does not exist: the parser's message alone",
         "CE\nGW 1 5 0 0 0 0 0 zz .001\nEN\n",
         {"CE", "GW 1 5 0 0 0 0 0 0 .001", "XQ", "EN"},
         {"Parser: Constant 'zz' not found."}},
        {"fields beyond the thirteenth are dropped",
         "CE\nEX 0 1 1 0 1 0 1 2 3 4 5 6 7 8\nEN\n",
         {"CE", "EX 0 1 1 0 1 0 1 2 3 4 5 6", "XQ", "EN"},
         {}},
        {"SY cards, SZ and blank lines and quoted comment lines are not written",
         "CE\n'a comment\n ' another\nSZ 1\n  \n\nGE 0\nEN\n",
         {"CE", "GE 0", "XQ", "EN"},
         {}},
        {"the Nec2d engine takes no file name on WG and GF",
         "CE\nGE 0\nWG nec.ngf 1\nGF a.ngf\nEN\n",
         {"CE", "GE 0", "WG", "GF", "XQ", "EN"},
         {}},
        {"nothing after EN is read",
         "CE\nGE 0\nEN\nGW 1 5 0 0 0 0 0 1 .001\n",
         {"CE", "GE 0", "XQ", "EN"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases run inside one test and share the dialog recorder, so without this the
        // messages of earlier cases would be compared again.
        dialogs.calls.clear();
        // The decks reuse short names such as a, h and q, and the cases expecting "not found" hold
        // only while no symbol of an earlier deck is left.
        PARSER::Init();
        ASSERT_TRUE(Convert(c.deck));
        // The whole file is compared, so an extra card, a lost one or a changed order fails as
        // well as a wrong value.
        EXPECT_EQ(Out(), CrLf(c.expected));
        EXPECT_EQ(dialogs.messages(), c.messages);
    }
}

// The counterpart of the Nec2d case in the table above, where WG and GF come out bare. Here the
// name is kept, but a field after it is still dropped: "nec.ngf 1" becomes "nec.ngf".
TEST_F(SyConvTest, FileNamesPassToOtherEngines) {
    EngineNo = 2;
    ASSERT_TRUE(Convert("CE\nGE 0\nWG nec.ngf 1\nGF a.ngf 3\nEN\n"));
    EXPECT_EQ(Out(), CrLf({"CE", "GE 0", "WG nec.ngf", "GF a.ngf", "XQ", "EN"}));
    // On GN the name follows six numeric fields; it ends the card, so the 7 behind it is not
    // written.
    EngineNo = 3;
    ASSERT_TRUE(Convert("CE\nGE 0\nGN 2 0 0 0 13 0.005 som.nec 7\nEN\n"));
    EXPECT_EQ(Out(), CrLf({"CE", "GE 0", "GN 2 0 0 0 13 0.005 som.nec", "XQ", "EN"}));
}

// What the run preparation reads before the loader runs: wire rows, source,
// load and line rows with segment codes, the frequency and the GS scale.
TEST_F(SyConvTest, LeavesThePartialModelView) {
    // Both must be set before the conversion. 7.1 differs from the 14.2 on the FR card, so the
    // check on Freq shows which of the two was taken.
    GenMode = 2;
    GenFreq = 7.1;
    ASSERT_TRUE(
        Convert("CE\nSY r=1mm\nGW 3 9 0 0 0 0 0 1 r\nGW 4 1 0 0 2 0 0 3 1e-4\nGS 0 0 2\n"
                "GE 0\nFR 0 1 0 0 14.2 0\nEX 0 3 50% 0 1 0\nEX 1 3 7 0 1 0\nLD 0 3 1 0 10\n"
                "TL 3 100% 4 1 50 0\nNT 3 2 4 1 0 0 0 0 0 0\nEN\n"));
    // The tables are filled from row 1, so the counts are asserted before the rows are read.
    ASSERT_EQ(WirCnt, 2);
    EXPECT_EQ(WireTab.Tag[1], 3);
    EXPECT_EQ(WireTab.Segs[1], 9);
    // The symbol is resolved first: r=1mm gives 0.001, and the factor 2 makes it 0.002.
    EXPECT_DOUBLE_EQ(WireTab.Rad[1], 0.002);  // radii so far times the GS factor
    EXPECT_DOUBLE_EQ(WireTab.Rad[2], 2e-4);
    ASSERT_EQ(GsSteps.size(), 1u);  // after both wires
    EXPECT_EQ(GsSteps[0].rows, 2);
    EXPECT_DOUBLE_EQ(GsSteps[0].factor, 2);
    EXPECT_DOUBLE_EQ(Freq, 7.1);  // the Generate dialog's frequency wins for a far-field run
    ASSERT_EQ(SrcCnt, 2);
    // A percent position is stored as minus its hundredths of a percent, less one: 50% gives -5000
    // - 1 = -5001. The extra one keeps 0% (-1) apart from a plain segment 0.
    EXPECT_EQ(SrcTab.Seg[1], -5001);
    EXPECT_EQ(SrcTab.Type[2], 1);
    // For this source of type 1 the 7 on the card is not taken over as a segment.
    EXPECT_EQ(SrcTab.Seg[2], 0);
    ASSERT_EQ(LdCnt, 1);
    EXPECT_EQ(LoadTab.Seg1[1], 1);
    // The 0 on the LD card is kept as it stands and not replaced by the first segment.
    EXPECT_EQ(LoadTab.Seg2[1], 0);
    // TL and NT cards share one table in card order, so the NT card is row 2.
    ASSERT_EQ(TlCnt, 2);
    EXPECT_EQ(TlTab.Seg1[1], -10001);
    EXPECT_EQ(TlTab.Tag2[2], 4);
    EXPECT_EQ(TlTab.Seg1[2], 2);
}

TEST_F(SyConvTest, SymbolLogMode) {
    Model("CE\nSY len=5.2, h=len/2, r=2mm, n=3\nGW 1 5 0 0 0 0 0 h r\nEN\n");
    ASSERT_TRUE(SyConv(ModelDir, "test.nec", ""));
    // A plain number is logged as name and value, while an expression or a unit value keeps its
    // source text before the result: len/2 is 5.2/2 = 2.6.
    EXPECT_EQ(root.read("out/symbol.log"), CrLf({"len = 5.2", "h=len/2 = 2.6", "r=2mm = 0.002", "n = 3"}));
    EXPECT_FALSE(fs::exists(root / "out/test.inp"));
}

TEST_F(SyConvTest, CardEditorDeckGoesToItsHiddenList) {
    EditorOpen = 1;
    // The deck comes from this callback as lines without line ends. The test writes no none.nec,
    // so success shows that the file was not needed.
    SetCardEditorDeck([] {
        return std::vector<std::string>{"CM ed", "SY x=2", "GW 1 5 0 0 0 0 0 x .001", "EN"};
    });
    // The old entry must be gone afterwards, which shows that the list is replaced and not
    // appended to.
    EdLstTmp = {"stale"};
    ASSERT_TRUE(SyConv(RootDir + "models/", "none.nec", "test.inp"));
    EXPECT_EQ(EdLstTmp, (std::vector<std::string>{"CM ed", "CE", "GW 1 5 0 0 0 0 0 2 .001", "XQ", "EN"}));
    EXPECT_FALSE(fs::exists(root / "out/test.inp"));
    // A run writes the file and leaves the list alone.
    GenMode = 1;
    ASSERT_TRUE(SyConv(RootDir + "models/", "none.nec", "test.inp"));
    EXPECT_EQ(Out(), CrLf({"CM ed", "CE", "GW 1 5 0 0 0 0 0 2 .001", "XQ", "EN"}));
    // Still five lines, so the second conversion has not added its output to the list.
    EXPECT_EQ(EdLstTmp.size(), 5u);
}

TEST_F(SyConvTest, SourcesThatDoNotOpen) {
    Model("CE\nEN\n");
    EXPECT_FALSE(SyConv(ModelDir, "missing.nec", "test.inp"));
    EXPECT_EQ(dialogs.messages(),
              std::vector<std::string>{"Open failure on ZEMIO input file: " + ModelDir + "missing.nec"});
    dialogs.calls.clear();
    // With this model name the same missing file still returns false, but without a dialog. The
    // calls are cleared first so that the earlier message is not counted.
    ModelName = "_NEW";
    EXPECT_FALSE(SyConv(ModelDir, "missing.nec", "test.inp"));
    EXPECT_TRUE(dialogs.messages().empty());
    // The program's own output folder is left alone.
    root.write("out/own.nec", "GW 1 5 0 0 0 0 0 1 .001\n");
    // The result is true although no file is written, so true alone does not prove that there is
    // an output deck.
    EXPECT_TRUE(SyConv(RootDir + "out/", "own.nec", "own.inp"));
    EXPECT_FALSE(fs::exists(root / "out/own.inp"));
}

}  // namespace
