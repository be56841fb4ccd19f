// The deck writer: written, read back and written again, a deck gives the
// same text, and the engine the same feed impedance as for the original;
// the cards of the edge cases, the symbol mode and the failures.
#include "model/WritNec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <string>
#include <vector>

#include "ConvertSupport.h"
#include "model/ReadInp.h"
#include "model/Symbols.h"
#include "model/Tables.h"
#include "shell/lib/Settings.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/Units.h"
#include "support/Tools.h"

namespace {

using convtest::ReadFile;

class WritNecTest : public convtest::ConvertTest {
protected:
    void SetUp() override {
        ConvertTest::SetUp();
        FieldSep.assign(1, '\t');
        PadChr = '\t';
        LengthUnit = 0;
        WriteSymbols = 0;
        DistinctXyz = 0;
    }
    void TearDown() override {
        LengthUnit = 0;
        WriteSymbols = 0;
        ConvertTest::TearDown();
    }
    // The lines the writer gives for the tables as they stand.
    static std::vector<std::string> Deck(const std::string& comment = "Test") {
        std::vector<std::string> lines;
        WritNecLines(
            [&](const std::string& line) {
                lines.push_back(line);
                return true;
            },
            comment);
        return lines;
    }
    static void Wire(int row, double x1, double y1, double z1, double x2, double y2, double z2, double rad,
                     int segs = 11) {
        WireTab.X1[row] = x1;
        WireTab.Y1[row] = y1;
        WireTab.Z1[row] = z1;
        WireTab.X2[row] = x2;
        WireTab.Y2[row] = y2;
        WireTab.Z2[row] = z2;
        WireTab.Rad[row] = rad;
        WireTab.Tag[row] = row;
        WireTab.Segs[row] = segs;
        WirCnt = std::max(WirCnt, row);
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Reads models/<name>.nec with the deck loader and runs its working deck.
    std::vector<std::complex<double>> LoadAndRun(const std::string& name) {
        ModelDir = RootDir + "models/";
        ModelName = name;
        ModelExt = ".nec";
        EXPECT_TRUE(ReadInp(0));
        return convtest::FeedImpedances(RunEngine(name));
    }
};

// Writing, reading back and writing again gives the identical deck, and the
// engine finds the same feed impedances as for the original deck.
TEST_F(WritNecTest, FixpointAndSameFeedImpedance) {
    REQUIRE_TOOL("nec2c");
    const std::vector<decktest::fs::path> decks = {
        decktest::fs::path(ZEMIO_SOURCE_DIR) / "examples/dipole.nec",
        testsupport::DataPath("deck/listings/yagi-ld-tl.nec"),
        testsupport::DataPath("deck/listings/two-ex-adjacent.nec"),
        testsupport::DataPath("deck/listings/dipole-gn0.nec"),
        testsupport::DataPath("deck/listings/monopole-gn1.nec"),
        testsupport::DataPath("deck/listings/dipole-gn2.nec"),
    };
    for (const auto& deck : decks) {
        SCOPED_TRACE(deck.filename().string());
        Model(ReadFile(deck), "orig");
        const auto original = LoadAndRun("orig");
        ASSERT_TRUE(WritNec(RootDir + "models/written.nec", "Written\r\nby the test"));
        const std::string first = ModelFile("written.nec");
        const auto written = LoadAndRun("written");
        ASSERT_TRUE(WritNec(RootDir + "models/again.nec", "Written\r\nby the test"));
        EXPECT_EQ(ModelFile("again.nec"), first);
        EXPECT_EQ(first.rfind("CM Written\r\nCM by the test\r\nCE\r\n", 0), 0u);
        EXPECT_TRUE(dialogs.messages().empty());
        ASSERT_FALSE(original.empty());
        ASSERT_EQ(written.size(), original.size());
        for (std::size_t i = 0; i < original.size(); ++i)
            EXPECT_NEAR(std::abs(written[i] - original[i]), 0, 1e-4 * std::abs(original[i]))
                << "source " << i + 1;
    }
}

TEST_F(WritNecTest, EmptyModelAndComments) {
    Freq = 14.2;
    GndType = -1;
    PatLine = "RP 0 1 1 1000 90 0 0 0";
    EXPECT_EQ(Deck("A\r\n\r\nB"),
              (std::vector<std::string>{"CM A", "CM B", "CE", "GE\t0", "GN\t-1", "FR\t0\t1\t0\t0\t14.2\t0",
                                        "RP 0 1 1 1000 90 0 0 0"}));
    EXPECT_EQ(Deck(""), (std::vector<std::string>{"CE", "GE\t0", "GN\t-1", "FR\t0\t1\t0\t0\t14.2\t0",
                                                  "RP 0 1 1 1000 90 0 0 0"}));
    // Without a comment argument the comment box's text is written.
    std::vector<std::string> lines;
    WritNecLines([&](const std::string& l) { return lines.push_back(l), true; }, "", "From the box");
    EXPECT_EQ(lines.front(), "CM From the box");
    // The box takes the deck's comment lines, not the reader's notes.
    EXPECT_EQ(CommentBoxText({"Dipole", "*. Run 1", "10 m high"}), "Dipole\r\n10 m high");
    EXPECT_EQ(CommentBoxText({"*. only a note"}), "");
}

TEST_F(WritNecTest, GroundPlaneKernelAndGroundCards) {
    struct Case {
        std::string name;
        int gndType, engineNo, patKind;
        double rad;
        std::vector<std::string> expected;  // lines that must be there
        std::vector<std::string> absent;
    };
    const std::vector<Case> cases = {
        {"finite ground", 0, 1, -9, 0.001, {"GE\t1", "GN\t0\t0\t0\t0\t13\t5.e-3"}, {"EK"}},
        {"free space", -1, 1, -9, 0.001, {"GE\t0", "GN\t-1"}, {"EK"}},
        {"perfect ground", 1, 1, -9, 0.001, {"GE\t1", "GN\t1"}, {}},
        {"Sommerfeld, cliff",
         2,
         1,
         2,
         0.001,
         {"GN\t2\t0\t0\t0\t13\t5.e-3", "GD\t1\t0\t0\t0\t5\t1.e-3\t10\t2"},
         {}},
        {"thick wire", -1, 1, -9, 0.02, {"EK"}, {}},
        {"thick wire, engine 3", -1, 3, -9, 0.02, {}, {"EK"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Wire(1, 0, 0, 0, 0, 0, 0.1, c.rad, 3);
        Tol = 0.1 / 3 / 1000;
        GndType = c.gndType;
        EngineNo = c.engineNo;
        PatKind = c.patKind;
        Epsr = 13;
        Sig = 0.005;
        Epsr2 = 5;
        Sig2 = 0.001;
        Clt = 10;
        Cht = 2;
        EkFlag = 0;
        const auto lines = Deck();
        for (const auto& l : c.expected) EXPECT_TRUE(Has(lines, l)) << l;
        for (const auto& l : c.absent) EXPECT_FALSE(Has(lines, l)) << l;
        EXPECT_EQ(EkFlag, c.rad == 0.02 ? -1 : 0);
    }
    EngineNo = 1;
}

TEST_F(WritNecTest, LengthUnits) {
    Wire(1, 0, 0, 0, 0, 0, 3.048, 0.003048);
    Freq = 14.2;
    LengthUnit = 2;
    auto lines = Deck();
    EXPECT_TRUE(Has(lines, "GW\t1\t11\t0\t0\t0\t0\t0\t10\t0.01"));
    EXPECT_TRUE(Has(lines, "GS\t0\t0\t0.3048\t\t' All in ft."));
    LengthUnit = 3;
    EXPECT_TRUE(Has(Deck(), "GS\t0\t0\t0.0254\t\t' All in in."));
    // Wavelengths with a comment: the design frequency as a symbol, which the
    // scale refers to.
    LengthUnit = 1;
    lines = Deck();
    EXPECT_EQ(lines[2], "SY freq=14.2\t' Design frequency.");
    EXPECT_TRUE(Has(lines, "GS\t0\t0\t299.8/freq\t\t' All in WL."));
    EXPECT_FALSE(Has(Deck(""), "SY freq=14.2\t' Design frequency."));
    EXPECT_TRUE(Has(Deck(""), "GS\t0\t0\t21.112676056338\t\t' All in WL."));
}

// In symbol mode with the wavelength unit and no comment, the scale used to
// refer to a frequency symbol that the deck defined only after it.
TEST_F(WritNecTest, WavelengthSymbolsReadBack) {
    Wire(1, 0, 0, 0, 0, 0, 299.8 / 14.2 / 2, 0.001, 21);
    GndType = -1;
    Freq = 14.2;
    LengthUnit = 1;
    WriteSymbols = -1;
    ASSERT_TRUE(WritNec(RootDir + "wl.nec", ""));
    LengthUnit = 0;
    WriteSymbols = 0;
    ModelDir = RootDir;
    ModelName = "wl";
    ModelExt = ".nec";
    ASSERT_TRUE(ReadInp(0));
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages().front();
    ASSERT_EQ(WirCnt, 1);
    EXPECT_NEAR(WireTab.Z2[1], 299.8 / 14.2 / 2, 1e-5);
}

TEST_F(WritNecTest, SymbolMode) {
    WriteSymbols = -1;
    Wire(1, 0, 0, 0, 0, -2.5, 5, 0.001);
    Wire(2, 0, 0, 0, 1, 0, 0, 0.001);
    LoadTab.Type[1] = 5;
    LoadTab.Tag[1] = -1;  // the whole structure
    LoadTab.Seg1[1] = LoadTab.Seg2[1] = 0;
    LoadTab.V1[1] = 5.8e7;
    LdCnt = 1;
    Freq = 14.2;
    GndType = -1;
    const auto lines = Deck();
    EXPECT_TRUE(Has(lines, "SY w1seg=11, w1x1=0, w1y2=2.5, w1z2=5, w1rad=1.e-3"));
    EXPECT_TRUE(Has(lines, "GW\t1\tw1seg\tw1x1\tw1x1\tw1x1\tw1x1\t-w1y2\tw1z2\tw1rad"));
    EXPECT_TRUE(Has(lines, "SY w2x2=1"));
    EXPECT_TRUE(Has(lines, "GW\t2\tw1seg\tw1x1\tw1x1\tw1x1\tw2x2\tw1x1\tw1x1\tw1rad"));
    EXPECT_TRUE(Has(lines, "SY G1=58000000"));
    EXPECT_TRUE(Has(lines, "LD\t5\t0\t0\t0\tG1\t\t"));
    EXPECT_TRUE(Has(lines, "SY Freq=14.2"));
    EXPECT_TRUE(Has(lines, "FR\t0\t1\t0\t0\tFreq"));
    // DXYZ set: an x value takes only an x symbol.
    DistinctXyz = -1;
    const auto distinct = Deck();
    EXPECT_TRUE(Has(distinct, "SY w1seg=11, w1x1=0, w1y1=0, w1z1=0, w1y2=2.5, w1z2=5, w1rad=1.e-3"));
    EXPECT_TRUE(Has(distinct, "GW\t1\tw1seg\tw1x1\tw1y1\tw1z1\tw1x1\t-w1y2\tw1z2\tw1rad"));
}

TEST_F(WritNecTest, FullSymbolTableWritesNumbers) {
    WriteSymbols = -1;
    const int capacity = MaxSymbols;
    MaxSymbols = 1;
    PARSER::Init();
    AddSym("pi", "3.14159");
    SymPre = SymCnt;
    Wire(1, 0, 0, 0, 0, 0, -2, 0.001, 5);
    const auto lines = Deck();
    EXPECT_TRUE(Has(lines, "GW\t1\t5\t0\t0\t0\t0\t0\t-2\t1.e-3"));
    for (const auto& l : lines) EXPECT_NE(l.rfind("SY ", 0), 0u) << l;
    MaxSymbols = capacity;
}

TEST_F(WritNecTest, CardsOfLinesLoadsAndSources) {
    Wire(1, 0, 0, 10, 0, 0, 20, 0.001, 10);
    Wire(2, 0, 1, 10, 0, 1, 20, 0.001, 1);
    WireTab.Tag[2] = 9001;
    Tol = 1e-3;
    TlTab.Tag1[1] = 1;
    TlTab.Seg1[1] = 5;
    TlTab.Tag2[1] = 9001;
    TlTab.Seg2[1] = 1;
    TlTab.Z0[1] = -450;
    TlTab.Len[1] = -3.2;  // an unset length is kept negated: written as 0
    TlTab.Shunt[1] = {0, 0, 1e12};
    TlCnt = 1;
    LoadTab.Type[1] = 4;
    LoadTab.Tag[1] = 1;
    LoadTab.Seg1[1] = -3;  // a whole-wire load
    LoadTab.Seg2[1] = 4;
    LoadTab.V1[1] = 50;
    LoadTab.V2[1] = -25;
    LdCnt = 1;
    SrcTab.Type[1] = 6;
    SrcTab.Tag[1] = 1;
    SrcTab.Seg[1] = -5001;  // a position: written as it is
    SrcTab.VRe[1] = 1;
    SrcTab.VIm[1] = 0.5;
    SrcCnt = 1;
    GndType = -1;
    Freq = 7;
    const auto lines = Deck();
    ASSERT_GE(lines.size(), 8u);
    const std::vector<std::string> middle(lines.begin() + 5, lines.begin() + 8);
    EXPECT_EQ(middle, (std::vector<std::string>{"TL\t1\t5\t9001\t1\t-450\t0\t0\t0\t1.e12",
                                                "LD\t4\t1\t0\t4\t50\t-25", "EX\t6\t1\t-5001\t0\t1\t0.5"}));
}

TEST_F(WritNecTest, FailuresEndTheDeck) {
    Wire(1, 0, 0, 0, 0, 0, 1, 0.001);
    SrcTab.Tag[1] = 1;
    SrcTab.Seg[1] = 6;
    SrcTab.VRe[1] = 1;
    SrcCnt = 1;
    WriteSymbols = -1;
    // An output that cannot be opened: reported, nothing changes.
    AddSym("keep", "1");
    const int symbols = SymCnt;
    EXPECT_FALSE(WritNec(RootDir + "no/such/folder/x.nec", "c"));
    EXPECT_EQ(SymCnt, symbols);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_NE(dialogs.messages()[0].find("x.nec"), std::string::npos);
    // A failed wire card ends the deck there; a failed comment card does not.
    std::vector<std::string> lines;
    EXPECT_FALSE(WritNecLines(
        [&](const std::string& l) {
            if (l.rfind("GW", 0) == 0 || l.rfind("CM", 0) == 0) return false;
            lines.push_back(l);
            return true;
        },
        "c"));
    EXPECT_EQ(lines, (std::vector<std::string>{"CE", "SY w1seg=11, w1x1=0, w1z2=1, w1rad=1.e-3"}));
}

}  // namespace

namespace {

// The model's numbers as the test compares them: wires, lines, loads,
// sources, ground, frequency and the pattern line.
std::vector<double> Numbers() {
    std::vector<double> v;
    for (int i = 1; i <= WirCnt; ++i)
        if (WireTab.Tag[i] < 9900)  // not the ports the loader adds
            v.insert(v.end(),
                     {WireTab.X1[i], WireTab.Y1[i], WireTab.Z1[i], WireTab.X2[i], WireTab.Y2[i],
                      WireTab.Z2[i], WireTab.Rad[i], double(WireTab.Tag[i]), double(WireTab.Segs[i])});
    for (int i = 1; i <= TlCnt; ++i)
        v.insert(v.end(),
                 {double(TlTab.Tag1[i]), double(TlTab.Seg1[i]), double(TlTab.Tag2[i]), double(TlTab.Seg2[i]),
                  double(TlTab.Z0[i]), TlTab.Len[i], TlTab.Shunt[i][1], TlTab.Shunt[i][2]});
    for (int i = 1; i <= LdCnt; ++i)
        v.insert(v.end(), {double(LoadTab.Type[i]), double(LoadTab.Tag[i]), double(LoadTab.Seg1[i]),
                           double(LoadTab.Seg2[i]), LoadTab.V1[i], LoadTab.V2[i], LoadTab.V3[i]});
    for (int i = 1; i <= SrcCnt; ++i)
        v.insert(v.end(), {double(SrcTab.Type[i]), double(SrcTab.Tag[i]), double(SrcTab.Seg[i]),
                           SrcTab.VRe[i], SrcTab.VIm[i]});
    v.insert(v.end(), {double(GndType), double(NRadl), Epsr, Sig, RadLen, RadRad, Epsr2, Sig2, Clt, Cht, Freq,
                       double(TlCnt), double(LdCnt), double(SrcCnt)});
    return v;
}

}  // namespace

// Open and save without an edit: every deck of the test data that loads
// (the manual examples among them) is written; the written deck loads
// without a message and keeps its pattern line (also after a radial
// screen); written again it gives the same text and the same numbers. A
// deck whose cards the writer holds whole and whose geometry is not
// computed (GA, GH, GM, GR, GX) reads back every number of the original as
// the same double.
TEST_F(WritNecTest, OpenAndSaveKeepsEveryNumber) {
    int decks = 0;
    for (const auto& entry : decktest::fs::recursive_directory_iterator(testsupport::DataPath("grd"))) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() != ".nec" || file.rfind("err-", 0) == 0) continue;
        SCOPED_TRACE(file);
        ResetModelTables();
        const std::string text = ReadFile(entry.path());
        Model(text, "orig");
        if (!ReadInp(0)) continue;
        ++decks;
        std::vector<std::string> lines;
        ASSERT_TRUE(LoadLines(entry.path().string(), -1, lines));
        bool plain = DroppedCards(lines).empty();
        for (const std::string& card : {"\nGA", "\nGH", "\nGM", "\nGR", "\nGX"})
            if (text.find(card) != std::string::npos) plain = false;
        const std::vector<double> read = Numbers();
        const std::string pattern = PatLine;
        dialogs.calls.clear();
        ASSERT_TRUE(WritNec(RootDir + "models/written.nec", "", "Saved"));
        const std::string first = ModelFile("written.nec");
        ResetModelTables();
        Model(first, "written");
        ASSERT_TRUE(ReadInp(0));
        EXPECT_EQ(dialogs.messages(), std::vector<std::string>{});
        const std::vector<double> reread = Numbers();
        if (plain) EXPECT_EQ(reread, read);
        EXPECT_EQ(PatLine, pattern);
        ASSERT_TRUE(WritNec(RootDir + "models/again.nec", "", "Saved"));
        EXPECT_EQ(ModelFile("again.nec"), first);
        ResetModelTables();
        Model(first, "again");
        ASSERT_TRUE(ReadInp(0));
        EXPECT_EQ(Numbers(), reread);
    }
    EXPECT_GT(decks, 30);
}

TEST_F(WritNecTest, RadialScreenKeepsItsPatternCard) {
    Model(ReadFile(testsupport::DataPath("grd/vertical-radials.nec")));
    ASSERT_TRUE(ReadInp(0));
    EXPECT_EQ(PatKind, 4);
    const auto lines = Deck();
    EXPECT_EQ(lines.back(), "RP 0 19 73 1000 0 0 5 5");
}

// A load, source or line whose wire was deleted is not written: the deck
// would not load.
TEST_F(WritNecTest, CardsOnADeletedWireAreLeftOut) {
    Wire(1, 0, 0, 10, 0, 0, 20, 0.001, 10);
    Tol = 1e-3;
    LdCnt = SrcCnt = TlCnt = 2;
    LoadTab.Tag[1] = 7;
    LoadTab.Tag[2] = -7;  // the whole structure: kept
    SrcTab.Tag[1] = 1;
    SrcTab.Seg[1] = 1;
    SrcTab.Tag[2] = 7;
    TlTab.Tag1[1] = TlTab.Tag2[1] = 1;
    TlTab.Tag1[2] = 7;
    TlTab.Tag2[2] = 1;
    Freq = 7;
    std::vector<std::string> names;
    for (const std::string& line : Deck()) names.push_back(line.substr(0, 2));
    EXPECT_EQ(std::count(names.begin(), names.end(), "LD"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "EX"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "TL"), 1);
}

TEST(DroppedCards, NamesWhatTheWriterCannotKeep) {
    struct Case {
        std::vector<std::string> deck;
        std::vector<std::string> dropped;
    };
    const std::vector<Case> cases = {
        {{"CM a", "CE", "GW 1 5 0 0 0 0 0 1 .001", "GE 0", "EX 0 1 3 0 1", "FR 0 1 0 0 14", "RP 0 1 1 1000",
          "EN"},
         {}},
        {{"CE", "GW 1 5 0 0 0 0 0 1 .001", "SP 0 0 0 0 1", "GE 0", "GN 0 0 0 0 13 .005",
          "GD 0 0 0 0 5 .001 20 2", "NT 9901 1 1 3 0 0 0 1", "NT 1 1 1 2", "FR 0 11 0 0 14 .1", "XQ",
          "RP 0 1 1", "NE 0 1 1 1", "FR 0 1 0 0 21", "RP 0 1 1", "EN", "XQ junk after the end"},
         {"SP", "GD", "NT", "FR", "XQ", "NE", "RP"}},
        {{"  gw 1 5 0 0 0 0 0 1 .001", "", "' a remark", "ge 0", "pt 0 0 0 0", "EN"}, {"PT"}},
    };
    for (const Case& c : cases) EXPECT_EQ(DroppedCards(c.deck), c.dropped);
}
