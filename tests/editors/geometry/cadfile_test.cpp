// The editor window's files: decks opened and saved through the window are
// written again byte for byte; a save that cannot be written keeps the
// changes and the question; a model made only in the editor runs on nec2c.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QString>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include "TypeKeys.h"
#include "editors/F7HandOver.h"
#include "editors/SegEditCases.h"
#include "editors/geometry/Cad.h"
#include "editors/geometry/CadDeck.h"
#include "editors/geometry/CadFields.h"
#include "editors/geometry/CadFrames.h"
#include "editors/geometry/CadOps.h"
#include "model/DeckTestSupport.h"
#include "model/Parser.h"
#include "model/PrepDeck.h"
#include "model/ReadInp.h"
#include "model/SegRef.h"
#include "model/SyConv.h"
#include "model/Symbols.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/Units.h"
#include "support/FullDisk.h"
#include "support/Nec2c.h"
#include "support/Nonsense.h"
#include "support/TestRoot.h"
#include "support/Tools.h"
#include "support/TypedBoxWalk.h"
#include "views/geometry/G.h"

namespace fs = std::filesystem;

namespace {

// Ground screen, second ground, loads of every type, crossed and shorted lines.
constexpr const char* kRich =
    "CM a deck of every card the editor writes\r\n"
    "CE\r\n"
    "GW 1 11 0 0 1 0 0 6 0.001\r\n"
    "GW 2 9 1 0 1 1 0 5 0.002\r\n"
    "GW 3 5 2 0 1 2 0 3 0.001\r\n"
    "GE 1\r\n"
    "%GN%"
    "LD 0 1 2 2 10 1E-06 1E-12\r\n"
    "LD 1 1 3 3 20 2E-06 0\r\n"
    "LD 2 2 0 0 5 0 0\r\n"
    "LD 3 2 4 4 6 1E-07 0\r\n"
    "LD 4 3 1 1 50 25 0\r\n"
    "LD 5 0 0 0 5.8E+07 0 0\r\n"
    "LD 6 1 6 6 200 3E-06 2E-11\r\n"
    "LD 7 2 2 2 3.2 0.003 0\r\n"
    "EX 0 1 6 0 1 0\r\n"
    "TL 1 3 2 5 -75 0 0 0 0 0\r\n"
    "TL 2 2 3 3 50 1.5 1E+12 0 0 0\r\n"
    "FR 0 1 0 0 14 0\r\n"
    "RP 0 19 37 1000 0 0 5 10\r\n"
    "EN\r\n";

std::string Rich(const std::string& ground) {
    std::string deck = kRich;
    deck.replace(deck.find("%GN%"), 4, ground);
    return deck;
}

// Arcs and a helix scaled by GS, as read beside a plain wire.
constexpr const char* kArcs =
    "CM arcs and a helix\r\n"
    "CE\r\n"
    "GA 20 8 3000 0 90 2\r\n"
    "GH 30 20 200 2000 300 300 300 300 2\r\n"
    "GW 1 5 5000 0 -1000 5000 0 1000 2\r\n"
    "GS 0 0 0.001\r\n"
    "GE 0\r\n"
    "EX 0 1 3 0 1 0\r\n"
    "FR 0 1 0 0 14 0\r\n"
    "RP 0 19 1 1000 0 0 10 0\r\n"
    "EN\r\n";

// A line with shunt admittance, a network, a source with every field, long
// numbers, and a second run with a plane wave.
constexpr const char* kLines =
    "CM lines, sources and long numbers\r\n"
    "CE\r\n"
    "GW 1 21 -12.3456789 0 0 12.3456789 0 0 0.000123456789\r\n"
    "GW 2 21 1234.56789012 0 0 1234.56789012 0 10.0000001 0.001\r\n"
    "GW 3 5 -1 5 0 1 5 0 1.23456789e-5\r\n"
    "GE 0\r\n"
    "TL 1 11 3 3 -50. 0. 0. 0. .02 0.\r\n"
    "NT 2 11 3 2 0.01 0.001 0.0 0.0 0.02 0.0\r\n"
    "EX 5 1 11 1 1. 0.5 50.\r\n"
    "LD 0 2 1 1 10. 3.000E-09 5.300E-11\r\n"
    "FR 0 1 0 0 10.\r\n"
    "XQ\r\n"
    "EX 1 2 2 0 10. 20. 30. 5. 5. 0.5\r\n"
    "XQ\r\n"
    "EN\r\n";

// Copies made by GM, GR and GX, scaled by GS.
constexpr const char* kCopies =
    "CM copies\r\n"
    "CE\r\n"
    "GW 1 5 1 0 0 1 0 1 0.01\r\n"
    "GR 1 4\r\n"
    "GW 10 5 0 0 2 0 0 3 0.01\r\n"
    "GM 100 1 0 0 0 0 0 2\r\n"
    "GX 1000 001\r\n"
    "GS 0 0 2.0\r\n"
    "GE 0\r\n"
    "EX 0 10 3 0 1 0\r\n"
    "FR 0 1 0 0 50 0\r\n"
    "RP 0 1 1 1000 90 0 0 0\r\n"
    "EN\r\n";

using DeckLines = std::vector<std::string>;

// The deck with its line at replaced.
DeckLines With(DeckLines deck, std::size_t at, const std::string& line) {
    deck[at] = line;
    return deck;
}

// The text of a deck file of these lines (CR LF).
std::string Join(const DeckLines& deck) {
    std::string text;
    for (const std::string& line : deck) text += line + "\r\n";
    return text;
}

// A row of the wire-data grid cut and pasted before row `to` (0: at the
// end), as the user does with Ctrl+X and Ctrl+V.
void MoveGridRow(Cad& cad, int from, int to) {
    cad.CmdTyp_Click(0);
    platform::Grid* grid = cad.GrdE;
    grid->SetRow(from);
    grid->SetCol(1);
    grid->SetRowSel(from);
    grid->SetColSel(9);
    cad.GrdKey(88, 2);  // Ctrl+X
    grid->SetRow(to > 0 ? to : grid->Rows() - 1);
    grid->SetCol(1);
    cad.GrdKey(86, 2);  // Ctrl+V
    cad.CmdTyp_Click(1);
}

class CadFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMailbox();
        ResetModelTables();
        RootDir = root.path().string() + "/";
        LengthUnit = 0;
        WriteSymbols = 0;
        DistinctXyz = 0;
        FieldSep = " ";
        EditorOpen = 0;
        DeckDirty = 0;
        Reload = 0;
        Symbols();
    }
    // The predefined symbols as the program reads them at start.
    void Symbols() {
        PARSER::Init();
        ReadSymbols((root / "data/symbols.txt").string());
    }
    void TearDown() override {
        dialogs.msgAnswers.assign({platform::AnsNo});
        Cad::Unload();
    }
    // Opens path through the window's File > Open.
    Cad& Open(const fs::path& path) {
        Cad& cad = Cad::Load();
        dialogs.fileAnswers.push_back(path.string());
        cad.Open_Click();
        EXPECT_EQ(ModelName + ModelExt, path.filename().string());
        return cad;
    }
    // The lines of a deck file.
    static std::vector<std::string> Lines(const fs::path& path) {
        std::vector<std::string> lines;
        EXPECT_TRUE(LoadLines(path.string(), -1, lines)) << path;
        return lines;
    }
    // The input impedances and the gains nec2c prints for a deck (through
    // the SY pre-processor and the run preparation, as a run has it).
    std::vector<std::string> Results(const fs::path& deck) {
        const int open = EditorOpen;
        EditorOpen = 0;
        const std::string name = deck.stem().string();
        EXPECT_TRUE(SyConv(deck.parent_path().string() + "/", deck.filename().string(), name + ".inp"));
        EXPECT_TRUE(PrepDeck(name, ".inp", ".inp"));
        EditorOpen = open;
        const std::string listing =
            testsupport::Nec2cListing(root / ("out/" + name + ".inp"), root / ("out/" + name + ".out"));
        std::vector<std::string> results;
        std::istringstream in(listing);
        bool wanted = false;
        for (std::string line; std::getline(in, line);) {
            // Section headings stand centred; the pattern's column heads do not.
            if (line.rfind("          ", 0) == 0 && line.find("---") != std::string::npos) {
                wanted = line.find("INPUT PARAMETERS") != std::string::npos ||
                         line.find("POWER BUDGET") != std::string::npos ||
                         line.find("RADIATION PATTERNS") != std::string::npos ||
                         line.find("FIELDS") != std::string::npos;
                continue;
            }
            if (wanted && line.find_first_not_of(" \r") != std::string::npos &&
                line.find("RUN TIME") == std::string::npos)
                results.push_back(line);
        }
        return results;
    }
    // Looks the model over as a user does: every frame, every item of its
    // kind current (both ends of a line), drawn with and without the wire
    // loads shown.
    static void LookEverywhere(Cad& cad) {
        CadCore& c = cad.Core();
        int once = 1;
        for (const bool loads : {false, true}) {
            c.Ld5 = loads;
            for (int k = 0; k <= 6; ++k) {
                cad.CmdTyp_Click(k);
                const int count = k == 1 ? WirCnt : k == 2 ? SrcCnt : k == 3 ? LdCnt : k == 4 ? TlCnt : 1;
                for (int i = 1; i <= count; ++i) {
                    cad.Frames().ScrItm->setValue(i);
                    for (const int end : {1, 2}) {
                        c.LineEnd = end;
                        cad.DisWed(once);
                    }
                }
            }
        }
        c.Ld5 = false;
        cad.CmdTyp_Click(1);
        cad.DisWed(once);
    }
    // Wire w of two wires split in two by Split wire, the new piece tagged 3.
    void SplitInTwo(Cad& cad, int w) {
        CadCore& c = cad.Core();
        c.ResizeSel();
        c.CurWire = w;
        c.MaxTag = 2;
        dialogs.inputAnswers.push_back("2");
        SplitWire(c);
        ASSERT_EQ(WirCnt, 3);
    }
    // The question before a save that names cards of the file.
    std::string CardQuestion() const {
        for (const auto& call : dialogs.calls)
            if (call.text.find("cannot keep these cards") != std::string::npos) return call.text;
        return "";
    }
    // The save check's question, which names cards by their lines.
    std::string CheckQuestion() const {
        for (const auto& call : dialogs.calls)
            if (call.text.find("would act otherwise") != std::string::npos) return call.text;
        return "";
    }
    testsupport::TempRoot root{true};
    platform::ScriptedDialogs dialogs;
};

// A wire cut and brought back by Undo delete stands where it stood, and
// the cards that name segments by structure number or on its tag name them
// as before, in every run: the deck saved is the deck read.
TEST_F(CadFileTest, UndoDeleteGivesBackTheAntennaAsItWas) {
    const std::string text =
        Join({"CM undo", "CE", "GW 1 11 -0.5 0 -0.25 -0.5 0 0.25 0.001", "GW 2 11 0 0 -0.25 0 0 0.25 0.001",
              "GW 3 11 0.5 0 -0.25 0.5 0 0.25 0.001", "GE 0", "LD 4 1 6 6 10 5", "EX 0 0 17 0 1 0",
              "CP 0 5 0 28", "FR 0 1 0 0 300", "XQ", "EX 0 0 28 0 1 0", "XQ", "EN"});
    for (const std::vector<int>& cut : {std::vector<int>{1}, {2}, {1, 3}}) {
        SCOPED_TRACE(cut.front());
        root.write("undo.nec", text);
        Cad& cad = Open(root / "undo.nec");
        CadCore& c = cad.Core();
        c.ResizeSel();
        c.SetCon(0, 0);
        c.CurWire = cut.front();
        for (int w : cut) c.WireSel[w] = 3;
        ASSERT_TRUE(CutWires(c));
        ASSERT_EQ(UndoDelete(c), static_cast<int>(cut.size()));
        dialogs.calls.clear();
        ASSERT_EQ(cad.SavNec(), -1);
        EXPECT_TRUE(dialogs.calls.empty()) << dialogs.calls.front().text;
        Cad::Unload();
        EXPECT_EQ(root.read("undo.nec"), text);
    }
}

// nec2c reads LD cards in groups, a later group replacing the one before:
// a source deleted between two groups, or the wire under it cut, would make
// one group of both. The save names the loads by their lines and its
// default keeps the file; a source the user moved himself is his edit.
TEST_F(CadFileTest, TheSaveNamesCardsAnEditMovedOrRegrouped) {
    const std::string text =
        Join({"CM groups", "CE", "GW 1 9 0 0 -0.3 0 0 0.3 0.001", "GW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001",
              "GE 0", "LD 4 2 5 5 500 0", "EX 0 1 5 0 1 0", "LD 4 2 2 2 40 0", "EX 0 2 7 0 1 0",
              "FR 0 1 0 0 250", "XQ", "EN"});
    struct Case {
        const char* what;
        std::function<void(Cad&)> edit;
        bool asked;
        bool cardQuestion = false;  // the editor's own question comes first (answered Yes)
        std::vector<std::string> named{"LD 4 2 5 5 500 0"};
    };
    const std::vector<Case> cases{
        {"the source between the groups deleted",
         [](Cad&) {
             SrcTab.Type[1] = SrcTab.Type[2];
             SrcTab.Tag[1] = SrcTab.Tag[2];
             SrcTab.Seg[1] = SrcTab.Seg[2];
             SrcCnt = 1;
             DeckDirty = -1;
         },
         true},
        {"the wire under it cut",
         [](Cad& cad) {
             CadCore& c = cad.Core();
             c.ResizeSel();
             c.CurWire = 1;
             c.WireSel[1] = 3;
             ASSERT_TRUE(CutWires(c));
         },
         true, true},
        // Split wire numbers the loads and the source for the piece where
        // they lay; the pieces are wires no line read made, so the check
        // names the cards on them.
        {"the wire under them split",
         [this](Cad& cad) { SplitInTwo(cad, 2); },
         true,
         false,
         {"EX 0 2 7 0 1 0"}},
        {"the source moved by the user", [](Cad&) { ASSERT_TRUE(SetSrcSeg(1, "6")); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        root.write("groups.nec", text);
        Cad& cad = Open(root / "groups.nec");
        k.edit(cad);
        // The editor's own question (the source on the wire cut) is answered Yes.
        dialogs.calls.clear();
        dialogs.msgAnswers.clear();
        if (k.cardQuestion) dialogs.msgAnswers.push_back(platform::AnsYes);
        if (!k.asked) {
            ASSERT_EQ(cad.SavNec(), -1);
            EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages().front();
            Cad::Unload();
            continue;
        }
        EXPECT_EQ(cad.SavNec(), 0);
        ASSERT_FALSE(dialogs.messages().empty());
        const std::string question = dialogs.messages().back();
        for (const std::string& line : k.named)
            EXPECT_NE(question.find("\n" + line + "\n"), std::string::npos) << question;
        EXPECT_EQ(root.read("groups.nec"), text);
        dialogs.msgAnswers.assign({platform::AnsYes, platform::AnsYes});
        EXPECT_EQ(cad.SavNec(), -1);
        EXPECT_EQ(CardQuestion().empty(), !k.cardQuestion);
        EXPECT_NE(root.read("groups.nec"), text);
        Cad::Unload();
    }
}

// F7 hands the deck to a run through the check a save passes: the source
// between two load groups deleted brings the overridden load back. Yes
// hands the deck on; the same deck is not asked about again; the deck
// changed again is, and No keeps the editor (left with Esc then).
TEST_F(CadFileTest, F7AsksAsASaveDoes) {
    root.write("groups.nec", Join({"CM groups", "CE", "GW 1 9 0 0 -0.3 0 0 0.3 0.001",
                                   "GW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001", "GE 0", "LD 4 2 5 5 500 0",
                                   "EX 0 1 5 0 1 0", "LD 4 2 2 2 40 0", "FR 0 1 0 0 250", "XQ", "EN"}));
    Cad& cad = Open(root / "groups.nec");
    SrcCnt = 0;
    DeckDirty = -1;
    edtest::F7AsksOncePerDeck(
        dialogs, root,
        [&cad] {
            int mode = 0;
            cad.DisWed(mode);
        },
        [] { return Cad::IfLoaded() && Cad::IfLoaded()->Waiting(); }, [] { LoadTab.V1[2] = 41; },
        "LD 4 2 5 5 500 0");
}

// F7 given in the geometry window, No at the question over it: asked once,
// the editor in front with the keys and its edit, nothing handed on.
TEST_F(CadFileTest, NoAtTheHandOverAsksOnceAndKeepsTheEditor) {
    const std::string deck =
        Join({"CM groups", "CE", "GW 1 9 0 0 -0.3 0 0 0.3 0.001", "GW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001",
              "GE 0", "LD 4 2 5 5 500 0", "EX 0 1 5 0 1 0", "LD 4 2 2 2 40 0", "FR 0 1 0 0 250", "XQ", "EN"});
    root.write("groups.nec", deck);
    Cad& cad = Open(root / "groups.nec");
    cad.show();
    SrcCnt = 0;
    DeckDirty = -1;
    edtest::NoAsksOnceAndKeepsTheEditorInFront(
        dialogs, root, cad, G::Load(),
        [&cad] {
            int mode = 0;
            cad.DisWed(mode);
        },
        [] { return Cad::IfLoaded() && Cad::IfLoaded()->Waiting(); },
        [] { return SrcCnt == 0 && DeckDirty != 0; });
    G::Unload();
    EXPECT_EQ(root.read("groups.nec"), deck);
}

// Sequences of wire operations, each undone by its inverse in reverse
// order (a wire cut and brought back by Undo delete, a tag or count
// changed and changed back in the Wires frame's boxes), on decks with
// shared tags, symbols, structure numbers and separated groups of loads:
// the saved deck gives nec2c's impedances of the deck as read, or a
// question before the save names a card (its default keeps the file).
TEST_F(CadFileTest, OperationsUndoneByTheirInversesKeepTheAntennaOrAreNamed) {
    REQUIRE_TOOL("nec2c");
    std::mt19937 random(93);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (const DeckLines& d :
         {segedit::kShared, segedit::kSymbolTag, segedit::kFour, segedit::kSplitGroups}) {
        root.write("original.nec", Join(d));
        const auto original = segedit::Impedances(root / "original.nec");
        ASSERT_FALSE(original.empty()) << Join(d);
        for (int run = 0; run < 6; ++run) {
            ResetModelTables();
            Symbols();
            root.write("edit.nec", Join(d));
            Cad& cad = Open(root / "edit.nec");
            CadCore& c = cad.Core();
            std::vector<std::function<void()>> inverses;
            std::string trace;
            // Undo delete brings back the last cut only: one cut a sequence.
            bool cut = false;
            for (int k = 0, depth = 1 + pick(3); k < depth && WirCnt > 1; ++k) {
                const int w = 1 + pick(WirCnt), op = cut ? 1 + pick(2) : pick(3);
                cut = cut || op == 0;
                trace += std::to_string(op) + "@" + std::to_string(w) + " ";
                if (op == 0) {
                    c.ResizeSel();
                    c.SetCon(0, 0);
                    c.CurWire = w;
                    c.WireSel[w] = 3;
                    ASSERT_TRUE(CutWires(c));
                    inverses.push_back([&c] { ASSERT_EQ(UndoDelete(c), 1); });
                } else if (op == 1) {
                    const std::string old = std::to_string(WireTab.Tag[w]);
                    ASSERT_TRUE(RetagWire(w, std::to_string(70 + k)));
                    // Refused where another wire bears the old tag now
                    // (the message counts as asked).
                    inverses.push_back([w, old] { RetagWire(w, old); });
                } else {
                    const int old = WireTab.Segs[w];
                    ASSERT_TRUE(SetWireSegs(w, std::to_string(pick(2) ? old + 4 : std::max(1, old - 3))));
                    inverses.push_back([w, old] { ASSERT_TRUE(SetWireSegs(w, std::to_string(old))); });
                }
            }
            for (auto it = inverses.rbegin(); it != inverses.rend(); ++it) (*it)();
            SCOPED_TRACE(Join(d) + trace);
            dialogs.calls.clear();
            const int saved = cad.SavNec();
            const bool asked = !dialogs.messages().empty();
            DeckDirty = 0;  // what was not saved is dropped
            Cad::Unload();
            if (asked) continue;
            ASSERT_EQ(saved, -1);
            const auto z = segedit::Impedances(root / "edit.nec");
            ASSERT_EQ(z.size(), original.size()) << root.read("edit.nec");
            for (std::size_t i = 0; i < z.size(); ++i)
                EXPECT_LE(std::abs(z[i] - original[i]), 1e-6 * std::abs(original[i]))
                    << root.read("edit.nec");
        }
    }
}

// The same on decks of two structures, a symbol defined twice, two
// coupling cards over three runs, rotated, helical and moved copies, a
// thick short wire and separated load groups, with a tag typed as it was
// (a box left unchanged), and at the end, on decks of plain wires, a wire
// split after the source was placed on it in the Sources frame, or a row
// of the wire-data grid cut and pasted elsewhere; saved by Save or Save
// As: the deck saved computes what the same edit by hand computes
// (impedances and isolation tables) unless a question was asked; where the
// check's own question is asked, saving all the same computes something
// else.
TEST_F(CadFileTest, RandomOperationsKeepTheAntennaOrAskOnlyWhereItChanges) {
    REQUIRE_TOOL("nec2c");
    std::mt19937 random(113);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::vector<DeckLines> plain{segedit::kTwoStructures, segedit::kTwoCouplings, segedit::kThickShort,
                                       segedit::kSplitGroups};
    for (const DeckLines& d : {segedit::kTwoStructures, segedit::kSymbolAgain, segedit::kTwoCouplings,
                               segedit::kCopyKinds, segedit::kThickShort, segedit::kSplitGroups}) {
        const bool handEdits = std::find(plain.begin(), plain.end(), d) != plain.end();
        for (int run = 0; run < (handEdits ? 6 : 4); ++run) {
            ResetModelTables();
            Symbols();
            root.write("edit.nec", Join(d));
            Cad& cad = Open(root / "edit.nec");
            std::vector<std::function<void()>> inverses;
            std::string trace;
            for (int k = 0, depth = 1 + pick(3); k < depth; ++k) {
                const int w = 1 + pick(WirCnt), op = pick(3);
                trace += std::to_string(op) + "@" + std::to_string(w) + " ";
                const std::string tag = std::to_string(WireTab.Tag[w]);
                if (op == 0) {
                    RetagWire(w, tag);
                } else if (op == 1) {
                    RetagWire(w, std::to_string(70 + k));
                    inverses.push_back([w, tag] { RetagWire(w, tag); });
                } else {
                    const int old = WireTab.Segs[w];
                    ASSERT_TRUE(SetWireSegs(w, std::to_string(old + 2)));
                    inverses.push_back([w, old] { ASSERT_TRUE(SetWireSegs(w, std::to_string(old))); });
                }
            }
            for (auto it = inverses.rbegin(); it != inverses.rend(); ++it) (*it)();
            DeckLines hand = d;
            const int last = handEdits ? pick(3) : 0;
            // The hand edits are of the first structure's wires, the first
            // rows; in a deck of two structures a row stays before the
            // second's.
            const std::vector<segedit::PlainWire> plainWires = segedit::PlainWires(d);
            const int first = static_cast<int>(plainWires.size());
            const bool more = std::find(d.begin(), d.end(), "NX") != d.end();
            // Only on the wires as read (the operations undone gave them back).
            bool asRead = true;
            for (int i = 0; i < first; ++i)
                asRead = asRead && WireTab.Tag[i + 1] == plainWires[static_cast<std::size_t>(i)].tag &&
                         WireTab.Segs[i + 1] == plainWires[static_cast<std::size_t>(i)].segs;
            if (!asRead) {
            } else if (last == 1) {
                // The source placed on a wire, that wire split in two.
                const int w = 1 + pick(first), segs = WireTab.Segs[w];
                int before = 0;
                for (int i = 1; i < w; ++i) before += WireTab.Tag[i] == WireTab.Tag[w] ? WireTab.Segs[i] : 0;
                int maxTag = 0;
                for (int i = 1; i <= WirCnt; ++i) maxTag = std::max(maxTag, WireTab.Tag[i]);
                // Not where a card's segment has its centre on the cut, or on
                // a border of the pieces' segments: no hand edit tells the
                // piece or segment there. A few segments are tried.
                const double pieceSegs = std::nearbyint(segs / 2.0 + 1);
                int seg = 0;
                DeckLines byHand;
                bool clear = false;
                for (int tries = 0; tries < segs && !clear; ++tries) {
                    seg = before + 1 + pick(segs);
                    const DeckLines placed = segedit::SourcePlacedByHand(hand, WireTab.Tag[w], seg);
                    byHand = segedit::SplitByHand(placed, w - 1, maxTag + 1);
                    clear = true;
                    for (const segedit::Spot& s : segedit::CardSpots(placed)) {
                        const double at = s.at * 2 * pieceSegs;
                        clear = clear && (s.wire != w - 1 || std::abs(at - std::nearbyint(at)) > 1e-6);
                    }
                }
                if (clear) {
                    trace += "source on " + std::to_string(WireTab.Tag[w]) + "/" + std::to_string(seg) +
                             ", wire " + std::to_string(w) + " split ";
                    ASSERT_TRUE(SetSrcTag(1, std::to_string(WireTab.Tag[w])));
                    ASSERT_TRUE(SetSrcSeg(1, std::to_string(seg)));
                    CadCore& c = cad.Core();
                    c.ResizeSel();
                    c.CurWire = w;
                    c.MaxTag = maxTag;
                    dialogs.inputAnswers.push_back("2");
                    SplitWire(c);
                    hand = byHand;
                }
            } else if (last == 2) {
                // A row of the wire-data grid cut and pasted before another.
                const int from = 1 + pick(first), to = 1 + pick(more ? first : first + 1);
                if (to != from && to != from + 1) {
                    trace += "row " + std::to_string(from) + " before " + std::to_string(to) + " ";
                    MoveGridRow(cad, from, to > from ? to - 1 : to);
                    hand = segedit::MovedByHand(hand, from - 1, to - 1);
                }
            }
            const bool saveAs = pick(2) == 1;
            const fs::path saved = root / (saveAs ? "saveas.nec" : "edit.nec");
            fs::remove(root / "saveas.nec");
            SCOPED_TRACE(Join(d) + trace + (saveAs ? "Save As" : "Save") + "\nby hand:\n" + Join(hand));
            const auto save = [&] {
                dialogs.calls.clear();
                if (saveAs) {
                    dialogs.fileAnswers = {saved.string()};
                    cad.SaveAs_Click();
                } else {
                    cad.SavNec();
                }
            };
            save();
            const std::vector<std::string> asked = dialogs.messages();
            const bool checked = std::any_of(asked.begin(), asked.end(), [](const std::string& m) {
                return m.find("would act otherwise") != std::string::npos;
            });
            if (checked) {
                dialogs.msgAnswers.assign(8, platform::AnsYes);
                save();
                dialogs.msgAnswers.clear();
            }
            DeckDirty = 0;
            Cad::Unload();
            root.write("hand.nec", Join(hand));
            const segedit::Results byHand = segedit::Computed(root / "hand.nec");
            ASSERT_FALSE(byHand.z.empty()) << Join(hand);
            if (checked || asked.empty())
                EXPECT_EQ(segedit::SameResults(segedit::Computed(saved), byHand), !checked)
                    << ::testing::PrintToString(asked) << root.read(saved);
        }
    }
}

TEST_F(CadFileTest, SaveReopenAndSaveAgainIsByteIdentical) {
    struct Case {
        const char* name;
        std::string deck;
        int unit;
        int symbols, xyz;
        const char* comment;
    };
    const fs::path examples = fs::path(ZEMIO_SOURCE_DIR) / "examples";
    std::vector<Case> cases;
    for (const char* e : {"dipole.nec", "yagi.nec", "vertical-radials.nec"})
        cases.push_back({e, testsupport::ReadFile(examples / e), 0, -1, 0, nullptr});  // their SY cards kept
    const std::string screen = "GN 0 16 0 0 13 0.005 2.5 0.001\r\n",
                      second = "GN 2 0 0 0 13 0.005\r\nGD 0 0 0 0 5 0.001 10 -2\r\n";
    cases.push_back({"screen.nec", Rich(screen), 0, 0, 0, nullptr});
    cases.push_back({"second.nec", Rich(second), 2, 0, 0, nullptr});  // feet
    cases.push_back({"wl.nec", Rich(second), 1, 0, 0, "wavelength deck\r\nsecond line"});
    cases.push_back({"sym.nec", Rich(screen), 0, -1, 0, nullptr});
    cases.push_back({"symxyz.nec", Rich(second), 0, -1, -1, nullptr});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ResetModelTables();
        Symbols();
        LengthUnit = k.unit;
        WriteSymbols = k.symbols;
        DistinctXyz = k.xyz;
        const fs::path path = root / k.name;
        root.write(k.name, k.deck);
        Cad& cad = Open(path);
        if (k.comment) cad.SetComment(k.comment);
        ASSERT_EQ(cad.SavNec(), -1);
        const std::string first = testsupport::ReadFile(path);
        ASSERT_FALSE(first.empty());
        EXPECT_NE(first.find("\r\n"), std::string::npos);
        Open(path);
        ASSERT_EQ(Cad::IfLoaded()->SavNec(), -1);
        EXPECT_EQ(testsupport::ReadFile(path), first);
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages().front();
        Cad::Unload();
    }
}

// A deck another program saved after the editor read it (a second copy of
// the program, a text editor, a script) is not written over unasked: the
// save names it, its default keeps the other program's text and the
// editor's changes unsaved; Yes saves them.
TEST_F(CadFileTest, ADeckChangedBehindTheEditorIsAskedAboutBeforeItIsWrittenOver) {
    const fs::path path = root / "shared.nec";
    root.write("shared.nec", Rich("GN 1\r\n"));
    Cad& cad = Open(path);
    const std::string theirs = "CM another program's deck\r\n" + testsupport::ReadFile(path);
    root.write("shared.nec.other", theirs);
    fs::rename(root / "shared.nec.other", path);
    cad.SetComment("the geometry editor's comment");
    dialogs.calls.clear();
    EXPECT_EQ(cad.SavNec(), 0);
    bool asked = false;
    for (const std::string& message : dialogs.messages())
        asked = asked || (message.find("was changed by another program") != std::string::npos &&
                          message.find(path.string()) != std::string::npos);
    EXPECT_TRUE(asked);
    EXPECT_EQ(testsupport::ReadFile(path), theirs);
    EXPECT_EQ(DeckDirty, -1);
    dialogs.msgAnswers = {platform::AnsYes};
    EXPECT_EQ(cad.SavNec(), -1);
    EXPECT_NE(testsupport::ReadFile(path).find("the geometry editor's comment"), std::string::npos);
}

// Open and save without an edit: every test deck (the manual's examples,
// arcs and helices, copies, lines with shunt admittance, sources with all
// their fields, several runs, long numbers) comes back line for line with
// no question, and nec2c computes the same antenna from it.
TEST_F(CadFileTest, EveryDeckSavedWithoutAnEditStaysTheDeck) {
    std::vector<std::pair<std::string, std::string>> decks{
        {"arcs.nec", kArcs}, {"lines.nec", kLines}, {"copies.nec", kCopies}};
    for (const char* folder : {"grd", "grd/manual"})
        for (const auto& entry : fs::directory_iterator(testsupport::DataPath(folder)))
            if (entry.path().extension() == ".nec")
                decks.push_back({entry.path().filename().string(), testsupport::ReadFile(entry.path())});
    ASSERT_GE(decks.size(), 50u);
    for (const auto& [name, text] : decks) {
        SCOPED_TRACE(name);
        ResetModelTables();
        Symbols();
        root.write("orig/" + name, text);
        root.write(name, text);
        Cad& cad = Open(root / name);
        LookEverywhere(cad);
        dialogs.calls.clear();
        ASSERT_EQ(cad.SavNec(), -1);
        EXPECT_EQ(CardQuestion(), "");
        EXPECT_EQ(Lines(root / name), Lines(root / "orig" / name));
        Cad::Unload();
        // The engine's own word on the decks made for this test.
        if (name == "arcs.nec" || name == "lines.nec" || name == "copies.nec" || name == "example5.nec") {
            const auto saved = Results(root / name);
            EXPECT_FALSE(saved.empty());
            EXPECT_EQ(saved, Results(root / "orig" / name));
        }
    }
}

// Decks other programs write, as a user opens, looks over and saves them:
// tags that several wires bear (copies of GM, and plain), a wire card after
// the first run, a comment block under a "'" line or a blank line, loads
// over whole wires, an arc moved by GM without copies, lines only looked
// at, lines split at TABs. Saved without an edit, each comes back byte for
// byte with no question; a single edit changes only its own fields; and nec2c computes
// from the saved deck what it computes from the deck as read, or as edited
// by hand.
TEST_F(CadFileTest, DecksOfOtherProgramsKeepWhatWasNotEdited) {
    const DeckLines gmTag{"CM x",
                          "CE",
                          "GW 1 7 0 -1 0 0 1 0 0.001",
                          "GM 0 1 0 0 0 0.5 0 0 1",
                          "GW 2 7 1.5 -1 0 1.5 1 0 0.001",
                          "GE 0",
                          "LD 4 1 9 9 300 100",
                          "EX 0 2 4 0 1 0",
                          "FR 0 1 0 0 150 0",
                          "XQ",
                          "EN"};
    DeckLines gmWhole = gmTag;
    gmWhole[6] = "LD 4 1 1 7 300 100";
    const DeckLines plainTag{"CM two wires, one tag",
                             "CE",
                             "GW 1 7 0 -1 0 0 1 0 0.001",
                             "GW 1 7 0.5 -1 0 0.5 1 0 0.001",
                             "GE 0",
                             "LD 4 1 1 7 50 0",
                             "EX 0 1 4 0 1 0",
                             "FR 0 1 0 0 150 0",
                             "RP 0 1 1 1000 0 0 0 0",
                             "EN"};
    // The engine computes at the second FR card, which replaces the first.
    DeckLines replacedFr = plainTag;
    replacedFr.insert(replacedFr.begin() + 7, "FR 0 1 0 0 100 0");
    // An FR card before an NX that computed nothing: the structure after
    // it computes at 299.8 MHz, and a frequency typed goes before its run.
    const DeckLines nxFr{"CM t", "CE", "GW 1 7 0 -1 0 0 1 0 0.001", "GE 0", "FR 0 1 0 0 100 0", "NX", "CM", "CE",
                         "GW 1 7 0 -1 0 0 1 0 0.001", "GE 0", "EX 0 1 4 0 1 0", "XQ", "EN"};
    DeckLines nxFrTyped = nxFr;
    nxFrTyped.insert(nxFrTyped.begin() + 11, "FR 0 1 0 0 145");
    const DeckLines afterRun{"CM t",
                             "CE",
                             "GW 1 5 0 0 -1 0 0 1 0.001",
                             "GE 0",
                             "EX 0 1 3 0 1 0",
                             "FR 0 1 0 0 14.2 0",
                             "RP 0 1 1 1000 0 0 0 0",
                             "GW 2 5 0 1 -1 0 1 1 0.001",
                             "EN"};
    const DeckLines dipole{
        "CM x", "CE", "GW 1 7 0 -1 0 0 1 0 0.001", "GE 0", "EX 0 1 4 0 1 0", "FR 0 1 0 0 150 0", "XQ", "EN"};
    DeckLines quoted = dipole, blank = dipole;
    quoted.insert(quoted.begin(), "' written by another program");
    blank.insert(blank.begin(), "");
    const DeckLines whole{"CM whole wires",
                          "CE",
                          "GW 1 7 0 -1 0 0 1 0 0.001",
                          "GW 2 21 0.5 -1 0 0.5 1 0 0.001",
                          "GE 0",
                          "LD 4 1 1 7 300 100",
                          "LD 0 2 1 21 0.5",
                          "EX 0 1 4 0 1 0",
                          "FR 0 1 0 0 150 0",
                          "RP 0 1 1 1000 0 0 0 0",
                          "EN"};
    const DeckLines arc{"CM a loop lifted by GM",
                        "CE",
                        "GA 1 12 0.5 0 180 0.001",
                        "GW 2 5 -0.5 0 0 0.5 0 0 0.001",
                        "GM 0 0 0 0 0 0 0 2 0",
                        "GE 0",
                        "EX 0 2 3 0 1 0",
                        "FR 0 1 0 0 100 0",
                        "XQ",
                        "EN"};
    const DeckLines lines{"CM a line",
                          "CE",
                          "GW 1 5 0 -1 0 0 1 0 0.001",
                          "GW 2 5 0.2 -1 0 0.2 1 0 0.001",
                          "GE 0",
                          "TL 1 3 2 3 -50. 0. 0. 0. 0. 0.",
                          "EX 0 1 3 0 1 0",
                          "FR 0 1 0 0 150 0",
                          "XQ",
                          "EN"};
    const DeckLines perfect{"CM over perfect ground",
                            "CE",
                            "GW 1 7 0 0 0.5 0 0 1.5 0.001",
                            "GE 1",
                            "GN 1",
                            "EX 0 1 4 0 1 0",
                            "FR 0 1 0 0 150 0",
                            "RP 0 1 1 1000 0 0 0 0",
                            "EN"};
    // Lines split at TABs (a TAB after the name): expressions with blanks,
    // plain numbers apart in one TAB field, a source without its last field.
    const DeckLines tabs{"CM tab lines",
                         "CE",
                         "SY h=2",
                         "GW\t1\t5\t0\t0\t-h / 4\t0\t0\th / 4\t.001",
                         "GE\t0",
                         "EX\t0\t1\t3\t0\th / 2",
                         "FR\t0\t1\t0\t0\t150",
                         "XQ",
                         "EN"};
    const DeckLines apart = With(tabs, 3, "GW\t1 5\t0\t0\t-h / 4\t0 0\th / 4\t.001");
    DeckLines grounded = With(tabs, 3, "GW\t1\t5\t0\t0\th / 4\t0\t0\th * 3 / 4\t.001");
    grounded.insert(grounded.begin() + 5, "GN\t1");
    DeckLines touching = With(grounded, 3, "GW\t1\t5\t0\t0\t0\t0\t0\th * 3 / 4\t.001");
    touching[4] = "GE\t1";
    // A source, load, line and network on the third wire.
    const DeckLines three{"CM three wires",
                          "CE",
                          "GW 1 11 0 -1 0 0 1 0 0.001",
                          "GW 2 11 0.3 -1 0 0.3 1 0 0.001",
                          "GW 3 11 -0.3 -1 0 -0.3 1 0 0.001",
                          "GE 0",
                          "LD 4 3 6 6 50 10",
                          "TL 1 3 3 3 50 0 0 0 0 0",
                          "NT 2 5 3 5 0 0.01 0 0 0.02 0",
                          "EX 0 1 6 0 1 0",
                          "EX 0 3 5 0 1 0",
                          "FR 0 1 0 0 150 0",
                          "XQ",
                          "EN"};
    DeckLines threeLess = three;
    for (const int at : {10, 8, 7, 6, 4}) threeLess.erase(threeLess.begin() + at);
    // A wire copied by GM before a driven wire and a loaded one.
    const DeckLines gmSources{"CM a wire copied by GM, a driven wire and a loaded one",
                              "CE",
                              "GW 1 7 0 -1 0 0 1 0 0.001",
                              "GM 0 1 0 0 0 0.5 0 0 1",
                              "GW 2 7 1.5 -1 0 1.5 1 0 0.001",
                              "GW 3 7 -0.5 -1 0 -0.5 1 0 0.001",
                              "GE 0",
                              "LD 4 3 4 4 300 100",
                              "EX 0 2 4 0 1 0",
                              "EX 0 1 4 0 1 0",
                              "FR 0 1 0 0 150 0",
                              "XQ",
                              "EN"};
    DeckLines gmSourcesLess = gmSources;
    for (const int at : {8, 4}) gmSourcesLess.erase(gmSourcesLess.begin() + at);
    // A wire that GM copies, beside a TAB line of symbols and a line of
    // several blanks apart; the copy stands 0.3 + 0.6 away.
    const DeckLines gmSymbols{"CM a wire under GM beside symbol lines",
                              "CE",
                              "SY h=2.5, r=0.002",
                              "GW\t5\t11\t0\t0\t-h\t0\t0\th\tr",
                              "GW  6  11   -0.9 0 -2.4   -0.9 0 2.4   0.002",
                              "GW 7 11 0.3 0 -2 0.3 0 2 0.002",
                              "GM 10 1 0 0 0 0.6 0 0 7",
                              "GE 0",
                              "EX 0 5 6 0 1 0",
                              "FR 0 1 0 0 29 0",
                              "XQ",
                              "EN"};
    DeckLines gmSymbolsOut = With(gmSymbols, 5, "GW 7 11 0.3 0 -2 0.3 0 2.2 0.002");
    gmSymbolsOut[6] = "GW 17 11 0.9 0 -2 0.9 0 2 0.002";
    // A tapered wire whose GC card stands after a blank line.
    const DeckLines taperedBlank{"CM a tapered wire",
                                 "CE",
                                 "GW 1 10 0 0 0 0 0 5 0",
                                 "",
                                 "GC 0 0 1.1 0.001 0.002",
                                 "GE 0",
                                 "EX 0 1 5 0 1 0",
                                 "FR 0 1 0 0 29 0",
                                 "XQ",
                                 "EN"};
    DeckLines taperedBlankMore = taperedBlank;
    taperedBlankMore.insert(taperedBlankMore.begin() + 5, "GW 2 5 1 0 0 1 0 5 0.001");
    // A source before the wires, which the reader passes over; the wires
    // stand after the first run, and an added wire follows them.
    const DeckLines early{
        "CM a source before the wires", "CE", "GE 0", "EX 0 1 3 0 1 0", "FR 0 1 0 0 14.2 0", "XQ",
        "GW 1 5 0 0 -1 0 0 1 0.001",    "EN"};
    DeckLines earlyMore = early;
    earlyMore.insert(earlyMore.begin() + 7, "GW 2 5 1 0 0 1 0 5 0.001");
    // A source counted over the whole structure (tag 0) on the second wire.
    const DeckLines absolute{"CM a source by its number in the structure",
                             "CE",
                             "GW 1 11 0 -1 0 0 1 0 0.001",
                             "GW 2 11 0.3 -1 0 0.3 1 0 0.001",
                             "GE 0",
                             "EX 0 0 17 0 1 0",
                             "FR 0 1 0 0 150 0",
                             "XQ",
                             "EN"};
    DeckLines absoluteLess = With(absolute, 5, "EX 0 0 6 0 1 0");
    absoluteLess.erase(absoluteLess.begin() + 2);
    // The first wire of tag 1 deleted: the GM copy (the load's wire) is
    // written out, the load on it numbered anew.
    const DeckLines gmTagLess{"CM x",
                              "CE",
                              "GW 1 7 0.5 -1 0 0.5 1 0 0.001",
                              "GW 2 7 1.5 -1 0 1.5 1 0 0.001",
                              "GE 0",
                              "LD 4 1 2 2 300 100",
                              "EX 0 2 4 0 1 0",
                              "FR 0 1 0 0 150 0",
                              "XQ",
                              "EN"};
    // Grounds written as other programs write them: TABs, long exponents, a
    // comment; GE 1 over wires that do not touch the ground.
    const DeckLines ground{"CM grounds",
                           "CE",
                           "GW\t1\t9\t0\t-1\t2\t0\t1\t2\t.001",
                           "GE\t1",
                           "GN\t2\t0\t0\t0\t13.00000E+00\t5.00000E-03\t' average ground",
                           "EX\t0\t1\t5\t0\t1",
                           "FR\t0\t1\t0\t0\t150",
                           "RP\t0\t1\t1\t1000\t80\t0\t0\t0",
                           "EN"};
    DeckLines second = ground;
    second.insert(second.begin() + 5, "GD\t2\t0\t0\t0\t5.00000E+00\t1.00000E-03\t10\t2");
    const DeckLines radials = With(ground, 4, "GN 0 16 0 0 13 5.00000E-03 2.5 1.00000E-03");
    const DeckLines tapered{"CM a tapered wire",
                            "CE",
                            "GW 1 10 0 0 1 0 0 5 0",
                            "GC 0 0 1.1 0.001 0.002",
                            "GE 1",
                            "GN 2 0 0 0 13 0.005",
                            "EX 0 1 5 0 1 0",
                            "FR 0 1 0 0 30 0",
                            "RP 0 1 1 1000 80 0 0 0",
                            "EN"};
    DeckLines taperedThick = With(tapered, 2, "GW 1 10 0 0 1 0 0 5 0.002");
    taperedThick.erase(taperedThick.begin() + 3);
    // Each GS card scales the wires before it: the first wire is read at
    // 0.5 x 2, the second at 2; a GS card before the wires scales nothing.
    const DeckLines gsTwo{"CM two GS cards",
                          "CE",
                          "GW 1 5 0 0 -0.5 0 0 0.5 0.001",
                          "GS 0 0 0.5",
                          "GW 2 5 0.3 0 -0.5 0.3 0 0.5 0.001",
                          "GS 0 0 2",
                          "GE 0",
                          "EX 0 2 3 0 1 0",
                          "FR 0 1 0 0 299.8 0",
                          "XQ",
                          "EN"};
    DeckLines gsTwoLess = gsTwo;
    gsTwoLess.erase(gsTwoLess.begin() + 2);
    // The GS card of 0.5 before both wires, none after them.
    DeckLines gsBefore = gsTwoLess;
    gsBefore.erase(gsBefore.begin() + 4);
    gsBefore.insert(gsBefore.begin() + 3, "GW 1 5 0 0 -0.5 0 0 0.5 0.001");
    // Three GS cards and a GM copy between them: a changed copy is written
    // as a GW card in the GM card's place, in the scale there (2; the
    // copied wire stands after the 0.5).
    const DeckLines gsThree{"CM three GS cards and a copy",
                            "CE",
                            "GS 0 0 3",
                            "GW 1 5 0 -0.5 0 0 0.5 0 0.001",
                            "GS 0 0 0.5",
                            "GW 2 5 0.3 -0.5 0 0.3 0.5 0 0.001",
                            "GM 10 1 0 0 0 0 0 0.5 2",
                            "GS 0 0 2",
                            "GE 0",
                            "EX 0 2 3 0 1 0",
                            "FR 0 1 0 0 299.8 0",
                            "XQ",
                            "EN"};
    // Networks and a coupling by structure number (tag 0), by tag, and on a
    // tag that two wires bear.
    const DeckLines networks{"CM networks and a coupling",
                             "CE",
                             "GW 1 10 0 -1 0 0 1 0 0.001",
                             "GW 2 11 0.3 -1 0 0.3 1 0 0.001",
                             "GW 3 11 -0.3 -1 0 -0.3 1 0 0.001",
                             "GE 0",
                             "NT 0 11 0 22 0 0.01 0 0 0.02 0",
                             "NT 2 6 3 6 0 -0.01 0 0 0 0.01",
                             "CP 0 25 3 3",
                             "EX 0 2 5 0 1 0",
                             "FR 0 1 0 0 150 0",
                             "XQ",
                             "EN"};
    DeckLines networksLess = With(With(networks, 6, "NT 0 1 0 12 0 0.01 0 0 0.02 0"), 8, "CP 0 15 3 3");
    networksLess.erase(networksLess.begin() + 2);
    const DeckLines networksResegmented =
        With(With(With(networks, 2, "GW 1 7 0 -1 0 0 1 0 0.001"), 6, "NT 0 8 0 19 0 0.01 0 0 0.02 0"), 8,
             "CP 0 22 3 3");
    const DeckLines networkOnCut = With(networks, 7, "NT 0 5 0 22 0 -0.01 0 0 0 0.01");
    DeckLines networkOnCutLess = networksLess;
    networkOnCutLess.erase(networkOnCutLess.begin() + 6);
    // A network end on a tag that a symbol gives cannot be told where its
    // segment moved: the card is named, its other end written anew.
    DeckLines networkSymbol = With(networks, 6, "NT 0 11 z 22 0 0.01 0 0 0.02 0");
    networkSymbol.insert(networkSymbol.begin() + 2, "SY z=0");
    const DeckLines networkSymbolSegs =
        With(With(With(networkSymbol, 3, "GW 1 8 0 -1 0 0 1 0 0.001"), 7, "NT 0 9 z 22 0 0.01 0 0 0.02 0"), 9,
             "CP 0 23 3 3");
    const DeckLines repeated{"CM a network and a coupling on a tag of two wires",
                             "CE",
                             "GW 5 10 0 -1 0 0 1 0 0.001",
                             "GW 5 10 0.3 -1 0 0.3 1 0 0.001",
                             "GW 3 11 -0.3 -1 0 -0.3 1 0 0.001",
                             "GE 0",
                             "NT 5 11 3 6 0 0.01 0 0 0.02 0",
                             "CP 5 15 3 3",
                             "EX 0 3 5 0 1 0",
                             "FR 0 1 0 0 150 0",
                             "XQ",
                             "EN"};
    DeckLines repeatedLess = With(With(repeated, 6, "NT 5 1 3 6 0 0.01 0 0 0.02 0"), 7, "CP 5 5 3 3");
    repeatedLess.erase(repeatedLess.begin() + 2);
    // A current source, whose port network the run preparation adds to the
    // deck's own: the deck's cards still pair with their own rows.
    DeckLines ported = repeated, portedLess = repeatedLess;
    ported.insert(ported.begin() + 8, "EX 6 3 3 0 1 0");
    portedLess.insert(portedLess.begin() + 7, "EX 6 3 3 0 1 0");
    // The same deck as prepared, its port wire, network and source its own
    // cards: they stay as read.
    DeckLines ownPort = repeated, ownPortLess = repeatedLess;
    for (DeckLines* deck : {&ownPort, &ownPortLess}) {
        const auto ge = std::find(deck->begin(), deck->end(), "GE 0");
        deck->insert(deck->insert(ge, "GW 9901 1 -0.001 0 9901 0.001 0 9901 5e-5") + 2,
                     "NT 9901 1 3 3 0 0 0 1");
        deck->insert(std::find(deck->begin(), deck->end(), "EX 0 3 5 0 1 0"), "EX 0 9901 1 0 0 1");
    }
    // Print cards follow their wires; one on a deleted wire goes, named.
    const DeckLines prints{"CM prints",
                           "CE",
                           "GW 1 7 0 -1 0 0 1 0 0.001",
                           "GW 2 7 0.5 -1 0 0.5 1 0 0.001",
                           "GE 0",
                           "EX 0 2 4 0 1 0",
                           "FR 0 1 0 0 150 0",
                           "PT 0 1 1 7",
                           "XQ",
                           "PT 0 0 10 10",
                           "XQ",
                           "EN"};
    const DeckLines printsLess{"CM prints",
                               "CE",
                               "GW 2 7 0.5 -1 0 0.5 1 0 0.001",
                               "GE 0",
                               "EX 0 2 4 0 1 0",
                               "FR 0 1 0 0 150 0",
                               "XQ",
                               "PT 0 0 3 3",
                               "XQ",
                               "EN"};
    // The CE card's own text stays on it when the comment above it changes.
    const DeckLines ceText{"CM old comment",
                           "CE --- End Comments ---",
                           "GW 1 7 0 -1 0 0 1 0 0.001",
                           "GE 0",
                           "EX 0 1 4 0 1 0",
                           "FR 0 1 0 0 150 0",
                           "XQ",
                           "EN"};
    const auto firstLine = [](Cad& cad) {
        cad.CmdTyp_Click(0);
        cad.Frames().TxtCM->setPlainText(QStringLiteral("new comment\n--- End Comments ---"));
    };
    // A GM card that copies the wires from tag 2 on stays when wire 1 changes.
    const DeckLines gmOther{"CM x",
                            "CE",
                            "GW 1 7 0 -1 0 0 1 0 0.001",
                            "GW 2 7 1.5 -1 0 1.5 1 0 0.001",
                            "GM 10 1 0 0 0 0.5 0 0 2",
                            "GE 0",
                            "EX 0 2 4 0 1 0",
                            "FR 0 1 0 0 150 0",
                            "XQ",
                            "EN"};
    // A retagged wire takes its network end and its source along.
    const DeckLines networksRetagged =
        With(With(With(networks, 3, "GW 4 11 0.3 -1 0 0.3 1 0 0.001"), 7, "NT 4 6 3 6 0 -0.01 0 0 0 0.01"), 9,
             "EX 0 4 5 0 1 0");
    struct Case {
        const char* name;
        DeckLines deck;
        std::function<void(Cad&)> edit;
        DeckLines edited;        // the deck as edited by hand
        bool engine = true;      // nec2c reads the deck (not one with structure after a run)
        const char* named = "";  // the cards the question names: the edit changed them beyond the user's edit
    };
    const auto typed = [](QLineEdit* (*box)(Cad&), const char* text, int type, int item) {
        return [=](Cad& cad) {
            cad.CmdTyp_Click(type);
            if (item > 0) cad.Frames().ScrItm->setValue(item);
            int once = 1;
            cad.DisWed(once);
            cadtest::Type(box(cad), text, cadtest::Leave::Enter);
        };
    };
    const auto frequency = typed([](Cad& cad) { return cad.TxtFR[0]; }, "145", 5, 0);
    const auto loadR = typed([](Cad& cad) { return cad.Frames().TxtRLC[1]; }, "250", 3, 1);
    const auto secondLoadR = typed([](Cad& cad) { return cad.Frames().TxtRLC[1]; }, "0.25", 3, 2);
    const auto z0 = typed([](Cad& cad) { return cad.Frames().TxtZ0; }, "75", 4, 1);
    const auto newComment = [](Cad& cad) {
        cad.CmdTyp_Click(0);
        cad.Frames().TxtCM->setPlainText(QStringLiteral("a new comment"));
    };
    const auto radius = typed([](Cad& cad) { return cad.Frames().CmbRad->lineEdit(); }, "2", 1, 1);
    const auto imaginary = typed([](Cad& cad) { return cad.Frames().TxtUI[1]; }, "0.5", 2, 1);
    // A ground value typed with the preset for typed values chosen.
    const auto groundTyped = [](QLineEdit* (*box)(Cad&), const char* text) {
        return [=](Cad& cad) {
            cad.CmdTyp_Click(6);
            int once = 1;
            cad.DisWed(once);
            for (QComboBox* preset : cad.Frames().CmbGnd) preset->setCurrentIndex(preset->count() - 1);
            cadtest::Type(box(cad), text, cadtest::Leave::FocusOut);
        };
    };
    const auto epsr = groundTyped([](Cad& cad) { return cad.Frames().TxtGN[1]; }, "7");
    const auto distance = groundTyped([](Cad& cad) { return cad.Frames().TxtGD[2]; }, "12");
    const auto radialCount = groundTyped([](Cad& cad) { return cad.Frames().TxtNRad; }, "8");
    // The second ground switched on and its values typed.
    const auto secondOn = [](Cad& cad) {
        cad.CmdTyp_Click(6);
        CadFrames& f = cad.Frames();
        f.ChkGD->click();
        f.CmbGnd[1]->setCurrentIndex(f.CmbGnd[1]->count() - 1);
        const char* const values[] = {"0.001", "5", "10", "2"};
        for (int k = 0; k < 4; ++k) cadtest::Type(f.TxtGD[k], values[k], cadtest::Leave::FocusOut);
    };
    const auto lift = [](Cad&) {
        WireTab.Z2[1] = 1.5;
        DeckDirty = -1;
    };
    const auto lower = [](Cad&) {
        WireTab.Z1[1] = 0;
        DeckDirty = -1;
    };
    const auto tilt = [](Cad&) {
        WireTab.Y2[1] = 0.25;
        DeckDirty = -1;
    };
    const auto cut = [](int tag) {
        return [tag](Cad& cad) {
            CadCore& c = cad.Core();
            c.ResizeSel();
            c.SetCon(0, 0);
            c.CurWire = TagRow(tag);
            c.WireSel[c.CurWire] = 3;
            ASSERT_TRUE(CutWires(c));
        };
    };
    const auto stretch = [](int row, double z2) {
        return [=](Cad&) {
            WireTab.Z2[row] = z2;
            DeckDirty = -1;
        };
    };
    const auto resegment = [](int tag, int segs) {
        return [=](Cad&) { ASSERT_TRUE(SetWireSegs(TagRow(tag), std::to_string(segs))); };
    };
    const auto retag = [](int tag, int to) {
        return [=](Cad&) { ASSERT_TRUE(RetagWire(TagRow(tag), std::to_string(to))); };
    };
    const auto stretchCopy = [](Cad&) {
        WireTab.Y2[3] = 0.75;
        DeckDirty = -1;
    };
    const auto add = [](Cad& cad) {
        CadCore& c = cad.Core();
        c.ResizeSel();
        ASSERT_TRUE(AddWires(c, {1, 0, 0}, {1, 0, 5}, 1, 0.001));
        WireTab.Segs[WirCnt] = 5;
    };
    const std::vector<Case> cases{
        {"three.nec", three, cut(3), threeLess, true,
         "TL 1 3 3 3 50 0 0 0 0 0, LD 4 3 6 6 50 10, EX 0 3 5 0 1 0, NT 2 5 3 5 0 0.01 0 0 0.02 0"},
        {"gmsources.nec", gmSources, cut(2), gmSourcesLess, true, "EX 0 2 4 0 1 0"},
        {"absolute.nec", absolute, cut(1), absoluteLess},
        {"gmtagcut.nec", gmTag, cut(1), gmTagLess, true, "GM 0 1 0 0 0 0.5 0 0 1"},
        {"gmsymbols.nec", gmSymbols, stretch(3, 2.2), gmSymbolsOut, true, "GM 10 1 0 0 0 0.6 0 0 7"},
        {"taperblank.nec", taperedBlank, add, taperedBlankMore},
        {"early.nec", early, add, earlyMore, false},
        {"gmtag.nec", gmTag, loadR, With(gmTag, 6, "LD 4 1 9 9 250 100")},
        {"gmwhole.nec", gmWhole, frequency, With(gmWhole, 8, "FR 0 1 0 0 145 0")},
        {"plaintag.nec", plainTag, frequency, With(plainTag, 7, "FR 0 1 0 0 145 0")},
        {"replacedfr.nec", replacedFr, frequency, With(replacedFr, 8, "FR 0 1 0 0 145 0")},
        {"nxfr.nec", nxFr, frequency, nxFrTyped},
        {"afterrun.nec", afterRun, lift, With(afterRun, 2, "GW 1 5 0 0 -1 0 0 1.5 0.001"), false},
        {"quoted.nec", quoted, newComment, With(quoted, 1, "CM a new comment")},
        {"blank.nec", blank, newComment, With(blank, 1, "CM a new comment")},
        {"whole.nec", whole, secondLoadR, With(whole, 6, "LD 0 2 1 21 0.25")},
        {"arc.nec", arc, frequency, With(arc, 7, "FR 0 1 0 0 145 0")},
        {"lines.nec", lines, z0, With(lines, 5, "TL 1 3 2 3 -75 0. 0. 0. 0. 0.")},
        {"perfect.nec", perfect, frequency, With(perfect, 6, "FR 0 1 0 0 145 0")},
        {"tabradius.nec", tabs, radius, With(tabs, 3, "GW\t1\t5\t0\t0\t-h / 4\t0\t0\th / 4\t0.002")},
        {"tabsource.nec", tabs, imaginary, With(tabs, 5, "EX\t0\t1\t3\t0\th / 2\t0.5")},
        {"tabapart.nec", apart, tilt, With(apart, 3, "GW\t1 5\t0\t0\t-h / 4\t0 0.25\th / 4\t.001")},
        {"tabground.nec", grounded, lower, touching, true, "GE 0"},  // the wire now touches the ground
        {"groundvalue.nec", ground, epsr,
         With(ground, 4, "GN\t2\t0\t0\t0\t7\t5.00000E-03\t' average ground")},
        {"seconddistance.nec", second, distance,
         With(second, 5, "GD\t2\t0\t0\t0\t5.00000E+00\t1.00000E-03\t12\t2")},
        {"radials.nec", radials, radialCount, With(radials, 4, "GN 0 8 0 0 13 5.00000E-03 2.5 1.00000E-03")},
        {"secondon.nec", ground, secondOn, With(second, 5, "GD 2 0 0 0 5 0.001 10 2")},
        {"taperradius.nec", tapered, radius, taperedThick, true, "GC 0 0 1.1 0.001 0.002"},
        {"gstwo.nec", gsTwo, stretch(1, 0.35), With(gsTwo, 2, "GW 1 5 0 0 -0.5 0 0 0.35 0.001")},
        {"gstwocut.nec", gsTwo, cut(1), gsTwoLess},
        {"gstwosegs.nec", gsTwo, resegment(1, 7), With(gsTwo, 2, "GW 1 7 0 0 -0.5 0 0 0.5 0.001")},
        {"gsbefore.nec", gsBefore, stretch(1, 0.35), With(gsBefore, 3, "GW 1 5 0 0 -0.5 0 0 0.35 0.001")},
        {"gsthree.nec", gsThree, stretchCopy, With(gsThree, 6, "GW 12 5 0.3 -0.5 0.5 0.3 0.375 0.5 0.001"),
         true, "GM 10 1 0 0 0 0 0 0.5 2"},
        {"networks.nec", networks, cut(1), networksLess},
        {"networksegs.nec", networks, resegment(1, 7), networksResegmented},
        {"networkcut.nec", networkOnCut, cut(1), networkOnCutLess, true, "NT 0 5 0 22 0 -0.01 0 0 0 0.01"},
        {"repeated.nec", repeated, cut(5), repeatedLess},
        {"ported.nec", ported, cut(5), portedLess},
        {"ownport.nec", ownPort, cut(5), ownPortLess},
        {"networkretag.nec", networks, retag(2, 4), networksRetagged},
        {"networksymbol.nec", networkSymbol, resegment(1, 8), networkSymbolSegs, true,
         "NT 0 11 z 22 0 0.01 0 0 0.02 0"},
        {"prints.nec", prints, cut(1), printsLess, true, "PT 0 1 1 7"},
        {"cetext.nec", ceText, firstLine, With(ceText, 0, "CM new comment")},
        {"gmother.nec", gmOther, stretch(1, 0.35), With(gmOther, 2, "GW 1 7 0 -1 0 0 1 0.35 0.001")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (const bool edit : {false, true}) {
            ResetModelTables();
            Symbols();
            const std::string read = Join(k.deck), expected = Join(edit ? k.edited : k.deck);
            root.write(k.name, read);
            root.write("hand/" + std::string(k.name), expected);
            Cad& cad = Open(root / k.name);
            cad.ShowNormal();
            LookEverywhere(cad);
            EXPECT_EQ(DeckDirty, 0);
            if (edit) k.edit(cad);
            EXPECT_EQ(DeckDirty, edit ? -1 : 0);
            dialogs.calls.clear();
            dialogs.msgAnswers.assign({platform::AnsYes});
            ASSERT_EQ(cad.SavNec(), -1);
            const std::string named = edit ? k.named : "";
            EXPECT_EQ(CardQuestion(),
                      named.empty() ? ""
                                    : "The geometry editor cannot keep these cards of the file: " + named +
                                          ".\nSaving drops or changes them, Continue ?");
            EXPECT_EQ(testsupport::ReadFile(root / k.name), expected);
            Cad::Unload();
            if (!k.engine) continue;
            // The program's reader (its plain deck after the SY
            // pre-processing) and nec2c take the saved deck as the one by hand.
            const fs::path plain = root / "out" / (fs::path(k.name).stem().string() + ".inp");
            const auto saved = Results(root / k.name);
            const std::string savedPlain = testsupport::ReadFile(plain);
            EXPECT_FALSE(saved.empty());
            EXPECT_EQ(saved, Results(root / "hand" / k.name));
            EXPECT_EQ(savedPlain, testsupport::ReadFile(plain));
        }
    }
}

// The wire-data grid wrote its rows back without moving a source, load or
// network end: a new segment count on the first of two wires of one tag
// left the feed at its number, now on the other wire. Each edit that the
// grid and the Wires frame both offer now gives one deck by either path.
TEST_F(CadFileTest, TheWireGridAndTheWiresFrameGiveOneDeck) {
    const DeckLines deck{"CM one tag twice",
                         "CE",
                         "GW 1 13 0 0 -0.5 0 0 0 0.001",
                         "GW 1 13 0 0 0 0 0 0.5 0.001",
                         "GW 2 9 0.3 0 -0.25 0.3 0 0.25 0.001",
                         "GE 0",
                         "LD 4 2 5 5 50 0",
                         "EX 0 1 20 0 1 0",
                         "NT 1 7 0 31 0 0.01 0 0 0 0",
                         "FR 0 1 0 0 150",
                         "XQ",
                         "EN"};
    struct Case {
        const char* what;
        int wire, col;  // the grid's cell: column 1 Tag, 2 Segs, 3..8 the ends, 9 Rad
        const char* text;
        std::function<bool(Cad&)> frame;  // the same edit in the Wires frame
        DeckLines byHand;                 // empty: not compared with a deck by hand
    };
    const std::vector<Case> cases{
        {"segments of the first wire of a tag", 1, 2, "15", [](Cad&) { return SetWireSegs(1, "15"); },
         With(With(With(deck, 2, "GW 1 15 0 0 -0.5 0 0 0 0.001"), 7, "EX 0 1 22 0 1 0"), 8,
              "NT 1 7 0 33 0 0.01 0 0 0 0")},
        {"segments of the loaded wire", 3, 2, "11", [](Cad&) { return SetWireSegs(3, "11"); },
         With(deck, 4, "GW 2 11 0.3 0 -0.25 0.3 0 0.25 0.001")},
        {"tag of the loaded wire", 3, 1, "5", [](Cad&) { return RetagWire(3, "5"); },
         With(With(deck, 4, "GW 5 9 0.3 0 -0.25 0.3 0 0.25 0.001"), 6, "LD 4 5 5 5 50 0")},
        {"radius", 3, 9, "2", [](Cad&) { return SetWireRadius(3, "2"); }, {}},
        {"an end",
         3,
         3,
         "0.4",
         [](Cad& cad) {
             // The frame's end boxes follow the segment density, which the
             // grid leaves to Redo segmentation: both keep the count here.
             cad.Core().NoAutoSeg = true;
             cad.Core().CurWire = 3;
             return MoveWireEnd(cad.Core(), 0, "0.4", "", false);
         },
         {}},
    };
    root.write("deck.nec", Join(deck));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::string saved[2];
        for (const bool grid : {false, true}) {
            ResetModelTables();
            Symbols();
            root.write("edit.nec", Join(deck));
            Cad& cad = Open(root / "edit.nec");
            cad.ShowNormal();
            if (grid) {
                cad.CmdTyp_Click(0);
                cad.GrdE->SetTextMatrix(k.wire, k.col, QString::fromLatin1(k.text));
                cad.GrdUnload();
                DeckDirty = -1;
            } else {
                ASSERT_TRUE(k.frame(cad));
            }
            dialogs.msgAnswers.assign({platform::AnsYes});
            ASSERT_EQ(cad.SavNec(), -1);
            saved[grid] = testsupport::ReadFile(root / "edit.nec");
            Cad::Unload();
        }
        EXPECT_EQ(saved[1], saved[0]);
        if (!k.byHand.empty()) EXPECT_EQ(saved[1], Join(k.byHand));
    }
}

// An edit lands on the card that gave the row, as the reader reads the
// deck: of two equal sources in two runs the edited one, a card glued to
// its name (EX0 is EX 0), a source after one that the reader passes over
// (before any wire); a source on a tag that no wire bears stays as read;
// a source driven through a port has no card to take the edit and is
// named, and No keeps the file.
TEST_F(CadFileTest, AnEditLandsOnTheCardOfItsRow) {
    struct Case {
        const char* name;
        DeckLines deck;
        int source;       // the source whose real part becomes 2
        DeckLines saved;  // empty: the question names the EX card by its line, and No keeps the file
    };
    const DeckLines runs{"CM two runs",
                         "CE",
                         "GW 1 8 0 0 -.25 0 0 .25 .00001",
                         "GE",
                         "FR 0 1 0 0 200",
                         "EX 5 1 5 1 1.",
                         "XQ",
                         "FR 0 1 0 0 300",
                         "EX 5 1 5 0 1.",
                         "XQ",
                         "EN"};
    const DeckLines glued{
        "CM glued", "CE", "GW 2 11 0 -1 0 0 1 0 0.001", "GE 0", "EX0 2 6 0 1 0", "FR 0 1 0 0 140",
        "XQ",       "EN"};
    const DeckLines early{"CM a source before the wires",
                          "CE",
                          "EX 0 2 6 0 1 0",
                          "GW 2 11 0 -1 0 0 1 0 0.001",
                          "GE 0",
                          "EX 0 2 6 0 1 0",
                          "FR 0 1 0 0 140",
                          "XQ",
                          "EN"};
    const DeckLines untagged{"CM a source on a tag no wire bears",
                             "CE",
                             "GW 2 11 0 -1 0 0 1 0 0.001",
                             "GE 0",
                             "EX 0 1 6 0 1 0",
                             "EX 0 2 6 0 1 0",
                             "FR 0 1 0 0 140",
                             "XQ",
                             "EN"};
    const DeckLines port = Lines(testsupport::DataPath("adapter/ex6-port.nec"));
    const std::vector<Case> cases{
        {"runs.nec", runs, 1, With(runs, 5, "EX 5 1 5 1 2")},
        {"glued.nec", glued, 1, With(glued, 4, "EX0 2 6 0 2 0")},
        {"early.nec", early, 1, With(early, 5, "EX 0 2 6 0 2 0")},
        {"untagged.nec", untagged, 2, With(untagged, 5, "EX 0 2 6 0 2 0")},
        {"port.nec", port, 1, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ResetModelTables();
        Symbols();
        const std::string deck = Join(k.deck);
        root.write(k.name, deck);
        Cad& cad = Open(root / k.name);
        ASSERT_GE(SrcCnt, k.source);
        SrcTab.VRe[k.source] = 2;
        DeckDirty = -1;
        dialogs.calls.clear();
        dialogs.msgAnswers.assign({platform::AnsNo});
        if (k.saved.empty()) {
            EXPECT_EQ(cad.SavNec(), 0);
            EXPECT_NE(CardQuestion().find(": EX 0 9901 1 0 0 1."), std::string::npos) << CardQuestion();
            EXPECT_EQ(testsupport::ReadFile(root / k.name), deck);
        } else {
            EXPECT_EQ(cad.SavNec(), -1);
            EXPECT_EQ(CardQuestion(), "");
            EXPECT_EQ(Lines(root / k.name), k.saved);
        }
        DeckDirty = 0;
        Cad::Unload();
    }
}

// An edit rewrites the fields it changed and nothing else: arcs stay arcs,
// a source keeps the fields the editor does not show, a later run keeps its
// own sources and loads, numbers left alone keep their text, an added load
// follows the deck's own loads.
TEST_F(CadFileTest, AnEditChangesOnlyWhatWasEdited) {
    root.write("arcs.nec", kArcs);
    Open(root / "arcs.nec");
    ASSERT_EQ(WirCnt, 3);
    WireTab.Z2[3] = 1.5;  // metres; the deck's unit is the millimetre
    DeckDirty = -1;
    ASSERT_EQ(Cad::IfLoaded()->SavNec(), -1);
    EXPECT_EQ(CardQuestion(), "");
    EXPECT_THAT(Lines(root / "arcs.nec"),
                ::testing::ElementsAre("CM arcs and a helix", "CE", "GA 20 8 3000 0 90 2",
                                       "GH 30 20 200 2000 300 300 300 300 2",
                                       "GW 1 5 5000 0 -1000 5000 0 1500 2", "GS 0 0 0.001", "GE 0",
                                       "EX 0 1 3 0 1 0", "FR 0 1 0 0 14 0", "RP 0 19 1 1000 0 0 10 0", "EN"));
    EXPECT_FALSE(Results(root / "arcs.nec").empty());
    Cad::Unload();

    root.write("lines.nec", kLines);
    Cad& cad = Open(root / "lines.nec");
    ASSERT_EQ(SrcCnt, 1);
    ASSERT_EQ(LdCnt, 1);
    WireTab.X2[3] = 1.5;
    SrcTab.VRe[1] = 2;
    LdCnt = 2;
    LoadTab.Type[2] = 4;
    LoadTab.Tag[2] = 3;
    LoadTab.Seg1[2] = LoadTab.Seg2[2] = 3;
    LoadTab.V1[2] = 50;
    LoadTab.V2[2] = 25;
    LoadTab.V3[2] = 0;
    DeckDirty = -1;
    ASSERT_EQ(cad.SavNec(), -1);
    EXPECT_EQ(CardQuestion(), "");
    EXPECT_THAT(Lines(root / "lines.nec"),
                ::testing::ElementsAre(
                    "CM lines, sources and long numbers", "CE",
                    "GW 1 21 -12.3456789 0 0 12.3456789 0 0 0.000123456789",
                    "GW 2 21 1234.56789012 0 0 1234.56789012 0 10.0000001 0.001",
                    "GW 3 5 -1 5 0 1.5 5 0 1.23456789e-5", "GE 0", "TL 1 11 3 3 -50. 0. 0. 0. .02 0.",
                    "NT 2 11 3 2 0.01 0.001 0.0 0.0 0.02 0.0", "EX 5 1 11 1 2 0.5 50.",
                    "LD 0 2 1 1 10. 3.000E-09 5.300E-11", "LD 4 3 3 3 50 25 0", "FR 0 1 0 0 10.", "XQ",
                    "EX 1 2 2 0 10. 20. 30. 5. 5. 0.5", "XQ", "EN"));
    EXPECT_FALSE(Results(root / "lines.nec").empty());
    Cad::Unload();

    // The manual's example 2: the later run's source and load stay in it.
    const fs::path two = testsupport::DataPath("grd/manual/example2.nec");
    root.write("two.nec", testsupport::ReadFile(two));
    Open(root / "two.nec");
    ASSERT_EQ(SrcCnt, 2);
    SrcTab.VRe[1] = 2;
    SrcTab.VRe[2] = 3;
    DeckDirty = -1;
    ASSERT_EQ(Cad::IfLoaded()->SavNec(), -1);
    std::vector<std::string> expected = Lines(two);
    expected[7] = "EX 5 0 5 1 2";
    expected[11] = "EX 5 0 5 0 3";
    EXPECT_EQ(Lines(root / "two.nec"), expected);
}

// Decks the keep-and-save fuzz target found, as the program's reader takes
// them: a GC card far behind its wire still tapers it (an added wire went
// before the card, which then tapered the new wire); a GC card after the
// run that tapered no wire would taper a wire added before it (named); the
// loader stops at an SC card of no patch, so a wire card after the run gave
// no row (an edit wrote the first wire's values into it). Saved, each reads
// back as the model edited.
TEST_F(CadFileTest, DecksTheFuzzingFoundReadBackAsEdited) {
    const auto add = [](Cad& cad) {
        CadCore& c = cad.Core();
        c.ResizeSel();
        ASSERT_TRUE(AddWires(c, {1, 0, 0}, {1, 0, 5}, 1, 0.001));
    };
    const auto lift = [](Cad&) {
        WireTab.Z2[1] = 1.5;
        DeckDirty = -1;
    };
    const auto cutFirst = [](Cad& cad) {
        CadCore& c = cad.Core();
        c.ResizeSel();
        c.SetCon(0, 0);
        c.CurWire = 1;
        c.WireSel[1] = 3;
        ASSERT_TRUE(CutWires(c));
    };
    struct Case {
        const char* name;
        DeckLines deck;
        std::function<void(Cad&)> edit;
        const char* named;
        const char* kept = "";  // a card the saved deck still holds
        int saved = -1;         // 0: nec2c would not read the deck as written, which is not saved
    };
    const std::vector<Case> cases{
        // (The wire has a radius: nec2c reads no wire of radius 0 that no GC
        // card right after it tapers, and such a deck is not saved.)
        {"fartaper.nec",
         {"CM", "CE", "GW 1 10 0 0 0 0 0 5 0.001", "GE 0", "EX 0 1 5 0 1 0", "GC 0 0 1.1 0.001 0.002",
          "FR 0 1 0 0 29 0", "XQ", "EN"},
         add,
         ""},
        // A GC card after the run with no wire before it tapers nothing; an
        // added wire follows the deck's wire, not the GC card.
        {"runtaper.nec",
         {"CM", "CE", "GE 0", "FR 0 1 0 0 29 0", "XQ", "GC 0 0 1.1 0.001 0.002", "GW 1 10 0 0 0 0 0 5 0.001",
          "EN"},
         add,
         ""},
        {"scstop.nec",
         {"CM", "CE", "GW 1 5 0 0 -1 0 0 1 0.001", "SC 0 0 1 1 1", "GE 0", "FR 0 1 0 0 29 0",
          "RP 0 1 1 1000 0 0 0 0", "GW 2 5 0 1 -1 0 1 1 0.001", "EN"},
         lift,
         ""},
        // A source by number over the structure, past its last segment,
        // sits where the reader puts it: on the last wire, which the added
        // one now is.
        {"pastlast.nec",
         {"CM", "CE", "GW 1 10 0 0 0 0 0 5 0.001", "GE 0", "EX 0 0 15 0 1 0", "FR 0 1 0 0 29 0", "XQ", "EN"},
         [&add](Cad& cad) {
             add(cad);
             WireTab.Tag[WirCnt] = 2;
         },
         "EX 0 0 15 0 1 0"},
        // Of two equal wires the first deleted: the network end on it goes,
        // named; the one on its twin used to be taken for it.
        {"twins.nec",
         {"CM", "CE", "GW 2 11 0.3 -1 0 0.3 1 0 0.001", "GW 3 11 -0.3 -1 0 -0.3 1 0 0.001",
          "GW 2 11 0.3 -1 0 0.3 1 0 0.001", "GE 0", "NT 0 11 0 33 0 0.01 0 0 0.02 0", "EX 0 3 5 0 1 0",
          "FR 0 1 0 0 150 0", "XQ", "EN"},
         cutFirst,
         "NT 0 11 0 33 0 0.01 0 0 0.02 0"},
        // A load at a percent position on a tag no wire bore, which the
        // wire added now bears: the position comes out on the new wire,
        // where the editor's load is not; the card is named.
        {"percent.nec",
         {"CM", "CE", "GW 1 21 0 -5.2 0 0 5.2 0 0.001", "GE 0", "LD 0 2 50% 50% 10", "FR 0 1 0 0 14.2 0",
          "XQ", "EN"},
         [&add](Cad& cad) {
             add(cad);
             WireTab.Tag[WirCnt] = 2;
         },
         "LD 0 2 50% 50% 10"},
        // A line end on a tag written .02, which the reader takes as tag 0,
        // and segment 0, off the structure: the reader put it on the first
        // wire's tag, which the delete of that wire changes; the card is
        // named. nec2c reads no fraction in an integer field: kept as it
        // stands, the card is then refused by the save.
        {"fractiontag.nec",
         {"CM", "CE", "GW 0 5 0 -1 0 0 1 0 0.001", "GW 9 7 0.3 -1 0 0.3 1 0 0.001", "GE 0", "TL 9 3 .02",
          "EX 0 9 4 0 1 0", "FR 0 1 0 0 150 0", "XQ", "EN"},
         cutFirst,
         "TL 9 3 .02",
         "",
         0},
        // A network end by structure number on the first wire's last
        // segment, the wire given fewer segments: the end, past the wire's
        // new last, keeps its place on it (its last segment) and its
        // number over the structure says so.
        {"pastwire.nec",
         {"CM", "CE", "GW 1 10 0 -1 0 0 1 0 0.001", "GW 2 11 0.3 -1 0 0.3 1 0 0.001", "GE 0",
          "NT 0 10 0 21 0 0.01 0 0 0.02 0", "EX 0 2 5 0 1 0", "FR 0 1 0 0 150 0", "XQ", "EN"},
         [](Cad&) { ASSERT_TRUE(SetWireSegs(1, "7")); },
         ""},
        // A deck whose wires all stand after its first run: an added wire
        // used to go before them, so that a source on tag 0 and segment 0
        // (on the first wire) moved to it. It follows them now.
        {"wiresafterrun.nec",
         {"CM", "CE", "FR 0 1 0 0 29 0", "XQ", "GW 1 5 0 0 -1 0 0 1 0.001", "GE 0", "EX 0 0 0 0 1 0", "EN"},
         add,
         ""},
        // A deck with wires before and after its first run's end: an added
        // wire used to go before the later ones, so that a network end by
        // number over the structure moved to it. It follows them now.
        {"wiresbothsides.nec",
         {"CM", "CE", "GW 1 5 0 0 -1 0 0 1 0.001", "FR 0 1 0 0 29 0", "XQ", "GW 2 5 1 0 -1 1 0 1 0.001",
          "GE 0", "NT 0 7 0 3 0 0.01 0 0 0.02 0", "EN"},
         add,
         ""},
        // The loader ends the deck at an SC card before any patch, so the
        // wire card after it gave no row, also where the cards before it do
        // not give the rows read (a tag the pre-processor evaluates): the
        // rows are written before the SC card, none into the card after it.
        {"scsymbol.nec",
         {"CM", "CE", "SY t=2", "GW 1 5 0 0 -1 0 0 1 0.001", "GW t 5 1 0 -1 1 0 1 0.001",
          "GW 3 5 2 0 -1 2 0 1 0.001", "SC 0 0 1 1 1", "GE 0", "FR 0 1 0 0 29 0", "GW 4 5 3 0 -1 3 0 1 0.001",
          "EN"},
         add,
         ""},
        // A GC card after the run tapers the wire read last; where the
        // first run's wires are written anew (a tag the pre-processor
        // evaluates), an added wire is the last written before it, and the
        // GC card is named.
        {"symboltaper.nec",
         {"CM", "CE", "SY t=2", "GW 1 5 0 0 -1 0 0 1 0.001", "GW t 5 1 0 -1 1 0 1 0", "GE 0",
          "FR 0 1 0 0 29 0", "XQ", "GC 0 0 1.1 0.001 0.002", "GW 3 5 2 0 -1 2 0 1 0.001", "EN"},
         add,
         "GC 0 0 1.1 0.001 0.002"},
        // The loader ends the deck at an SC card before any patch: a new
        // frequency goes before it, where it is read.
        // A wire of a tag the loader keeps for its ports has no row in the
        // editor: the save used to drop its card with the wire cards it
        // writes anew; it stays as read.
        {"reserved.nec",
         {"CM", "CE", "GW 1 5 0 0 -1 0 0 1 0.001", "GW 9900 5 1 0 -1 1 0 1 0.001", "GE 0", "EX 0 1 3 0 1 0",
          "FR 0 1 0 0 29 0", "XQ", "EN"},
         lift,
         "",
         "GW 9900 5 1 0 -1 1 0 1 0.001"},
        // The same with an SC card before any patch after the later wire,
        // where the loader's read ends, and a GC card behind it: the added
        // wire used to follow the GC card, where nothing reads it.
        {"wiresbeforestop.nec",
         {"CM", "CE", "GW 1 5 0 0 -1 0 0 1 0.001", "FR 0 1 0 0 29 0", "XQ", "GW 2 5 1 0 -1 1 0 1 0.001",
          "SC 0 0 1 1 1", "GE 0", "GC 0 0 1.1 0.001 0.002", "EN"},
         add,
         ""},
        // A wire card behind an SC card after the run, where the read ends,
        // gave no row; it used to be taken for the last row, the wire of
        // the first run, whose card then went as deleted.
        {"wirebehindstop.nec",
         {"CM", "CE", "GW 1 5 0 0 -1 0 0 1 0.001", "FR 0 1 0 0 29 0", "XQ", "SC 0 0 1 1 1",
          "GW 2 5 1 0 -1 1 0 1 0.001", "EN"},
         add,
         ""},
        // An NX card ends the first run, not the read: the wires after it
        // keep their cards.
        {"nxfirst.nec",
         {"CM", "CE", "NX", "GW 1 5 0 0 -1 0 0 1 0.001", "GW 2 5 1 0 -1 1 0 1 0.001", "GE 0", "EN"},
         add,
         ""},
        // A tag that is no number but begins with a reserved one: the
        // loader gives it a row of its own, so its card is no port's.
        {"garbledtag.nec",
         {"CM", "CE", "GW 99999s2 5 0 0 -1 0 0 1 0.001", "GE 0", "FR 0 1 0 0 29 0", "XQ", "EN"},
         add,
         ""},
        // Lines whose name is glued to a letter (a symbol) are cards to the
        // loader only in a file that holds a card line besides: the wire
        // left after the cut would go with the file's last card line, the
        // file read back as no deck. The check names it.
        {"gluedonly.nec",
         {"SYa=0", "GW 1 5 1 0 -1 1 0 1 0.001", "GWa 5 0 0 -1 0 0 1 0.001"},
         cutFirst,
         "GW a 5 0 0 -1 0 0 1 0.001"},  // as the loader reads it
        {"scfreq.nec",
         {"CM", "CE", "GW 1 5 0 0 -1 0 0 1 0.001", "SC 0 0 1 1 1", "GE 0", "FR 0 1 0 0 29 0", "XQ", "EN"},
         [](Cad&) {
             Freq = 14.2;
             DeckDirty = -1;
         },
         ""},
        // A wire card whose text after its name reads as no field (its wire
        // all zeros), written with the TAB separator: the fields an edit
        // adds made it a TAB line, whose last field then held that text
        // ("1.5 * 5 ...", read as 0). A wire of radius 0 nec2c does not
        // read: the save refuses it.
        {"textafter.nec",
         {"CM", "CE", "GW * 5 0 0 -1 0 0 1 0.001", "GE 0", "FR 0 1 0 0 29 0", "XQ", "EN"},
         [lift](Cad& cad) {
             FieldSep = "\t";
             lift(cad);
         },
         "",
         "",
         0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ResetModelTables();
        Symbols();
        root.write(k.name, Join(k.deck));
        Cad& cad = Open(root / k.name);
        k.edit(cad);
        const CadDeck::Rows edited = CadRows(CadDeck::kWires);
        std::vector<CadDeck::Rows> others;
        for (const auto kind : {CadDeck::kSources, CadDeck::kLoads, CadDeck::kLines, CadDeck::kNetworks})
            others.push_back(CadRows(kind));
        const double freq = Freq;
        dialogs.calls.clear();
        if (*k.named) dialogs.msgAnswers.assign({platform::AnsYes});
        ASSERT_EQ(cad.SavNec(), k.saved) << (dialogs.messages().empty() ? "" : dialogs.messages().back());
        if (k.saved == 0) {
            // The refusal names the card; its edits are dropped on closing.
            EXPECT_NE(dialogs.messages().back().find("Nothing was saved"), std::string::npos)
                << dialogs.messages().back();
            DeckDirty = 0;
        }
        Cad::Unload();
        if (*k.named) {
            const std::string card = CardQuestion(), check = CheckQuestion(), named = k.named;
            EXPECT_TRUE(card.find(": " + named + ".") != std::string::npos ||
                        check.find("\n" + named + "\n") != std::string::npos)
                << card << check;
            continue;
        }
        EXPECT_EQ(CardQuestion(), "");
        if (k.saved == 0) continue;
        if (*k.kept) {
            EXPECT_NE(testsupport::ReadFile(root / k.name).find(k.kept), std::string::npos)
                << testsupport::ReadFile(root / k.name);
        }
        ResetModelTables();
        Open(root / k.name);
        const CadDeck::Rows read = CadRows(CadDeck::kWires);
        EXPECT_EQ(Freq, freq) << testsupport::ReadFile(root / k.name);
        for (const auto kind : {CadDeck::kSources, CadDeck::kLoads, CadDeck::kLines, CadDeck::kNetworks})
            EXPECT_EQ(CadRows(kind).Val, others[kind - CadDeck::kSources].Val)
                << kind << "\n"
                << testsupport::ReadFile(root / k.name);
        ASSERT_EQ(read.Val.size(), edited.Val.size()) << testsupport::ReadFile(root / k.name);
        for (std::size_t w = 0; w < read.Val.size(); ++w)
            for (std::size_t j = 0; j < read.Val[w].size(); ++j)
                EXPECT_NEAR(read.Val[w][j], edited.Val[w][j], 1e-9) << w << " " << j;
        Cad::Unload();
    }
}

// The loader turns an LC trap (LD 6) into the parallel RLC load the editor
// shows; an edit of it was written into the trap's own fields, where the
// numbers mean another load. Now the card is written anew as the load
// shown, named first, and reads back as that load.
TEST_F(CadFileTest, AnEditedTrapIsWrittenAsTheLoadShown) {
    root.write("trap.nec",
               Join({"CM trap", "CE", "GW 1 21 0 0 -2.5 0 0 2.5 0.001", "GE 0", "LD 6 1 6 6 100 1E-06 1E-10",
                     "EX 0 1 11 0 1 0", "FR 0 1 0 0 29 0", "XQ", "EN"}));
    Cad& cad = Open(root / "trap.nec");
    ASSERT_EQ(LdCnt, 1);
    ASSERT_EQ(LoadTab.Type[1], 1);
    LoadTab.V1[1] = 250;
    DeckDirty = -1;
    dialogs.calls.clear();
    dialogs.msgAnswers.assign({platform::AnsYes});
    ASSERT_EQ(cad.SavNec(), -1);
    EXPECT_NE(CardQuestion().find(": LD 6 1 6 6 100 1E-06 1E-10."), std::string::npos) << CardQuestion();
    const std::vector<double> shown{LoadTab.V1[1], LoadTab.V2[1], LoadTab.V3[1]};
    Cad::Unload();
    ResetModelTables();
    Open(root / "trap.nec");
    ASSERT_EQ(LdCnt, 1);
    EXPECT_EQ(LoadTab.Type[1], 1);
    const std::vector<double> read{LoadTab.V1[1], LoadTab.V2[1], LoadTab.V3[1]};
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(read[k], shown[k], 1e-7 * std::abs(shown[k])) << k;
}

// The editor's own question names a card it rewrites (a trap written as
// the load shown, a source driven through a port) by its line; the check
// leaves to it that card alone. Another card of the kind, moved by a road
// broken on purpose here (its row put on another segment, as no user did),
// is named by the check all the same, and No keeps the file.
TEST_F(CadFileTest, TheEditorsOwnQuestionLeavesNoOtherCardOfItsKindUnjudged) {
    struct Case {
        const char* what;
        DeckLines deck;
        std::function<void()> edit, broken;
        std::string named;
    };
    const DeckLines port = Lines(testsupport::DataPath("adapter/ex6-port.nec"));
    DeckLines ported = port;
    ported.insert(ported.begin() + 9, "EX 0 1 3 0 1 0");
    const std::vector<Case> cases{
        {"a trap edited, another load moved",
         {"CM trap", "CE", "GW 1 21 0 0 -2.5 0 0 2.5 0.001", "GE 0", "LD 6 1 6 6 100 1E-06 1E-10",
          "LD 4 1 3 3 40 0", "EX 0 1 11 0 1 0", "FR 0 1 0 0 29 0", "XQ", "EN"},
         [] { LoadTab.V1[1] = 250; },
         [] { LoadTab.Seg1[2] = LoadTab.Seg2[2] = 9; },
         "LD 4 1 3 3 40 0"},
        {"a port's source edited, another source moved",
         ported,
         [] { SrcTab.VRe[1] = 2; },
         [] { SrcTab.Seg[2] = 7; },
         "EX 0 1 3 0 1 0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ResetModelTables();
        Symbols();
        root.write("own.nec", Join(k.deck));
        Cad& cad = Open(root / "own.nec");
        k.edit();
        k.broken();
        DeckDirty = -1;
        dialogs.calls.clear();
        // Yes to the editor's question, No to the check's.
        dialogs.msgAnswers.assign({platform::AnsYes, platform::AnsNo});
        EXPECT_EQ(cad.SavNec(), 0);
        ASSERT_FALSE(CardQuestion().empty());
        const std::vector<std::string> asked = dialogs.messages();
        ASSERT_EQ(asked.size(), 2u) << ::testing::PrintToString(asked);
        EXPECT_NE(asked[1].find("\n" + k.named + "\n"), std::string::npos) << asked[1];
        EXPECT_EQ(testsupport::ReadFile(root / "own.nec"), Join(k.deck));
        DeckDirty = 0;
        Cad::Unload();
    }
}

// Copies of GM, GR and GX are wires of their own in the editor: a moved
// wire writes them as GW cards, and the question names the cards first;
// No keeps the file byte for byte, Yes writes the wires as shown.
TEST_F(CadFileTest, CardsAnEditCannotKeepAreNamedFirst) {
    // An arc has no ends to move.
    root.write("arcs.nec", kArcs);
    Open(root / "arcs.nec");
    WireTab.X1[1] = WireTab.X2[1] = 1;
    DeckDirty = -1;
    dialogs.msgAnswers.assign({platform::AnsNo});
    EXPECT_EQ(Cad::IfLoaded()->SavNec(), 0);
    EXPECT_NE(CardQuestion().find(": GA 20 8 3000 0 90 2."), std::string::npos) << CardQuestion();
    EXPECT_EQ(testsupport::ReadFile(root / "arcs.nec"), kArcs);
    dialogs.msgAnswers.assign({platform::AnsNo});  // closing drops the change
    ASSERT_TRUE(Cad::Unload());

    root.write("copies.nec", kCopies);
    Cad& cad = Open(root / "copies.nec");
    ASSERT_EQ(WirCnt, 20);
    WireTab.X2[1] = 3;
    DeckDirty = -1;
    dialogs.calls.clear();
    dialogs.msgAnswers.assign({platform::AnsNo});
    EXPECT_EQ(cad.SavNec(), 0);
    EXPECT_NE(CardQuestion().find(": GR 1 4, GM 100 1 0 0 0 0 0 2, GX 1000 001."), std::string::npos)
        << CardQuestion();
    EXPECT_EQ(testsupport::ReadFile(root / "copies.nec"), kCopies);
    EXPECT_EQ(DeckDirty, -1);
    std::vector<std::vector<double>> shown;
    for (int w = 1; w <= WirCnt; ++w)
        shown.push_back({double(WireTab.Tag[w]), WireTab.X1[w], WireTab.Y1[w], WireTab.Z1[w], WireTab.X2[w],
                         WireTab.Y2[w], WireTab.Z2[w]});
    dialogs.msgAnswers.assign({platform::AnsYes});
    ASSERT_EQ(cad.SavNec(), -1);
    Cad::Unload();
    ResetModelTables();
    Open(root / "copies.nec");
    ASSERT_EQ(WirCnt, 20);
    // The loader reads the numbers as its pre-processor writes them.
    for (int w = 1; w <= WirCnt; ++w) {
        const std::vector<double> read{double(WireTab.Tag[w]), WireTab.X1[w], WireTab.Y1[w], WireTab.Z1[w],
                                       WireTab.X2[w],          WireTab.Y2[w], WireTab.Z2[w]};
        for (std::size_t k = 0; k < read.size(); ++k) EXPECT_NEAR(read[k], shown[w - 1][k], 1e-12) << w;
    }
}

// A file of no card opens as an empty model: its text is no deck, so the
// model filled in takes its place (after a question naming the file; No
// keeps the file), and none of its lines comes back as a card that would
// add a pattern request, a source or a copy, or end the deck before the
// wire.
TEST_F(CadFileTest, AFileOfNoCardIsReplacedByTheModelFilledIn) {
    for (const char* text : {"RPT`", "GRASS is green\r\nENTER\r\nEXPERIMENT 2 5\r\n"}) {
        SCOPED_TRACE(text);
        root.write("notes.nec", text);
        Cad& cad = Open(root / "notes.nec");
        ASSERT_EQ(WirCnt, 0);
        cad.Core().ResizeSel();
        ASSERT_TRUE(AddWires(cad.Core(), {0, 0, 0}, {0, 0, 5}, 1, 0.001));
        DeckDirty = -1;
        dialogs.calls.clear();
        dialogs.msgAnswers.assign({platform::AnsNo});
        EXPECT_EQ(cad.SavNec(), 0);
        EXPECT_EQ(testsupport::ReadFile(root / "notes.nec"), text);
        EXPECT_EQ(dialogs.messages(),
                  std::vector<std::string>{(root / "notes.nec").string() +
                                           "\n\nholds no NEC deck: saving replaces its text with the model, "
                                           "Continue ?"});
        dialogs.msgAnswers.assign({platform::AnsYes});
        ASSERT_EQ(cad.SavNec(), -1);
        // The file saved is a deck: the next save keeps it without a question.
        WireTab.Z2[1] = 7;
        DeckDirty = -1;
        dialogs.calls.clear();
        ASSERT_EQ(cad.SavNec(), -1);
        EXPECT_EQ(dialogs.messages(), std::vector<std::string>{});
        const std::vector<double> wire{WireTab.X1[1], WireTab.Z2[1], double(WireTab.Segs[1])};
        Cad::Unload();
        ResetModelTables();
        Open(root / "notes.nec");
        ASSERT_EQ(WirCnt, 1);
        EXPECT_EQ((std::vector<double>{WireTab.X1[1], WireTab.Z2[1], double(WireTab.Segs[1])}), wire);
        EXPECT_EQ(SrcCnt, 0);
        EXPECT_EQ(PatKind, -9);
        dialogs.msgAnswers.assign({platform::AnsNo});
        ASSERT_TRUE(Cad::Unload());
    }
}

// Typing into the comment box is an edit: the caption says so, and
// closing asks to save.
TEST_F(CadFileTest, ACommentEditAsksBeforeClosing) {
    root.write("dipole.nec", testsupport::ReadFile(fs::path(ZEMIO_SOURCE_DIR) / "examples/dipole.nec"));
    Cad& cad = Open(root / "dipole.nec");
    ASSERT_EQ(DeckDirty, 0);
    cad.CmdTyp_Click(0);
    cad.Frames().TxtCM->moveCursor(QTextCursor::End);
    cad.Frames().TxtCM->insertPlainText(QStringLiteral("x"));
    EXPECT_EQ(DeckDirty, -1);
    EXPECT_NE(cad.windowTitle().toStdString().find("(file changed)"), std::string::npos);
    dialogs.calls.clear();
    dialogs.msgAnswers.assign({platform::AnsCancel});
    EXPECT_FALSE(Cad::Unload());
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"NEC input-file has changed, save changes ? "});
    dialogs.msgAnswers.assign({platform::AnsYes});
    EXPECT_TRUE(Cad::Unload());
    const auto lines = Lines(root / "dipole.nec");
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("CM ", 0) == 0 && l.back() == 'x'; }));
}

TEST_F(CadFileTest, FailedSaveKeepsTheChanges) {
    root.write("gone/dipole.nec", testsupport::ReadFile(fs::path(ZEMIO_SOURCE_DIR) / "examples/dipole.nec"));
    Cad& cad = Open(root / "gone/dipole.nec");
    WireTab.Z2[1] = 7.5;
    DeckDirty = -1;
    fs::remove_all(root / "gone");
    EXPECT_EQ(cad.SavNec(), 0);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(DeckDirty, -1);
    EXPECT_NE(EdCaption().find("(file changed)"), std::string::npos);
    // Closing asks; Yes tries to save again, fails, and counts as Cancel.
    dialogs.msgAnswers.assign({platform::AnsYes});
    EXPECT_FALSE(Cad::Unload());
    dialogs.msgAnswers.assign({platform::AnsCancel});
    EXPECT_FALSE(Cad::Unload());
    ASSERT_TRUE(Cad::IfLoaded());
    EXPECT_EQ(DeckDirty, -1);
    EXPECT_DOUBLE_EQ(WireTab.Z2[1], 7.5);
    EXPECT_EQ(dialogs.messages().back(), "NEC input-file has changed, save changes ? ");
}

TEST_F(CadFileTest, EditorMadeModelRunsOnTheEngine) {
    Cad& cad = Cad::Load();
    ResetModelTables();
    Freq = 14;
    SegsPerHalfWave = 10;
    CadCore& c = cad.Core();
    c.ViewPlane = 2;  // "X Z"
    c.ScrSiz = 31;
    c.SetupView();
    c.ResizeSel();
    c.MaxTag = 0;
    dialogs.inputAnswers.assign({"4", "4", "2"});  // Rect-grid 4 x 4, radius 2 mm
    ASSERT_EQ(DrawShape(c, 2, -100, 20, 100, 120, 0), 40);
    dialogs.inputAnswers.assign({"12", "1.5", "4"});  // Helix
    ASSERT_EQ(DrawShape(c, 4, 0, -150, 0, -130, 0), 48);
    c.ViewPlane = 3;
    c.SetupView();
    dialogs.inputAnswers.assign({"8", "1"});  // Radials
    ASSERT_EQ(DrawShape(c, 5, 150, 150, 150, 250, 0), 16);
    ASSERT_TRUE(NewSource(1));
    SrcCnt = 1;
    SrcTab.Tag[1] = WireTab.Tag[41];
    SrcTab.Seg[1] = 1;
    for (int i = 1; i <= 2; ++i) {
        ASSERT_TRUE(NewLoad(i));
        LdCnt = i;
        LoadTab.Tag[i] = WireTab.Tag[i];
        LoadTab.Seg1[i] = LoadTab.Seg2[i] = 1;
    }
    GndType = -1;
    DeckDirty = -1;
    ModelDir = root.path().string() + "/";
    ModelName = "made";
    ModelExt = ".nec";
    ASSERT_EQ(cad.SavNec(), -1);
    EditorOpen = 0;  // the saved file, not the editor's hand-over deck
    ASSERT_TRUE(SyConv(ModelDir, "made.nec", "made.inp"));
    const std::string listing = testsupport::Nec2cListing(root / "out/made.inp", root / "out/made.out");
    if (listing.empty()) return;  // reported by Nec2cListing
    EXPECT_EQ(listing.find("ERROR"), std::string::npos);
    EXPECT_NE(listing.find("ANTENNA INPUT PARAMETERS"), std::string::npos);
}

// A stretched wire of a tag that two wires bear takes more segments: the
// source and the load of the tag stay on the wires nec2c had them on, the
// one on the stretched wire at its place along it.
TEST_F(CadFileTest, AStretchedWireKeepsItsTagsSourceAndLoadOnTheirWires) {
    const DeckLines deck{"CM tag 1 twice",
                         "CE",
                         "GW 1 7 0 -1 0 0 1 0 0.001",
                         "GW 2 7 0.5 -1 0 0.5 1 0 0.001",
                         "GW 1 7 1.5 -1 0 1.5 1 0 0.001",
                         "GE 0",
                         "LD 4 1 5 5 300 100",
                         "EX 0 1 9 0 1 0",
                         "FR 0 1 0 0 150 0",
                         "XQ",
                         "EN"};
    // The x of the wire and the y of the segment nec2c feeds and loads.
    struct Place {
        double srcX, srcY, loadX, loadY;
    };
    const auto placed = [this](const fs::path& path) -> Place {
        const std::string name = path.stem().string();
        const std::string listing = testsupport::Nec2cListing(path, root / (name + ".out"));
        const auto segments = decktest::ListedSegments(listing);
        const int src = decktest::FedSegment(listing), load = decktest::LoadedSegment(listing, 300);
        if (src < 1 || load < 1 || src > int(segments.size()) || load > int(segments.size())) {
            ADD_FAILURE() << listing;
            return {};
        }
        const decktest::ListedSegment &s = segments[src - 1], &l = segments[load - 1];
        return {s.x, s.y, l.x, l.y};
    };
    root.write("before.nec", Join(deck));
    const Place before = placed(root / "before.nec");
    if (HasFailure()) return;
    ASSERT_DOUBLE_EQ(before.srcX, 1.5);
    ASSERT_DOUBLE_EQ(before.loadX, 0);
    SegsPerHalfWave = 10;
    for (const int w : {1, 3}) {
        SCOPED_TRACE(w);
        ResetModelTables();
        Symbols();
        const std::string name = "stretch" + std::to_string(w) + ".nec";
        root.write(name, Join(deck));
        Cad& cad = Open(root / name);
        ASSERT_EQ(WirCnt, 3);
        CadCore& c = cad.Core();
        c.ResizeSel();
        c.CurWire = w;
        c.WireSel[w] = 2;
        c.DragEnd = 2;
        const VecXYZ end = Vector::WirEnd(w, 2);
        ASSERT_TRUE(c.MoveSel(end, {end.x, end.y + 0.5, end.z}, false, true));
        ASSERT_GT(WireTab.Segs[w], 7);
        dialogs.calls.clear();
        ASSERT_EQ(cad.SavNec(), -1);
        EXPECT_EQ(CardQuestion(), "");
        const Place after = placed(root / name);
        EXPECT_DOUBLE_EQ(after.srcX, before.srcX);
        EXPECT_DOUBLE_EQ(after.loadX, before.loadX);
        // Off the stretched wire the segment is the same; on it the place
        // moves with the wire's stretch (a y of -1 .. 1 becomes -1 .. 1.5).
        EXPECT_NEAR(after.srcY, w == 3 ? before.srcY * 1.25 + 0.25 : before.srcY, 0.06);
        EXPECT_NEAR(after.loadY, w == 1 ? before.loadY * 1.25 + 0.25 : before.loadY, 0.06);
        DeckDirty = 0;
        Cad::Unload();
    }
}

// The table both editors run (tests/editors/SegEditCases.h), here through
// the Wires frame's Seg and Tag boxes, Cut and a typed end: a count lowered
// below a card's segment keeps the card on its wire, a moved end
// re-segments the print cards too, symbols and percent positions follow,
// a load's range keeps what is left of it; what cannot follow is named
// by its line.
TEST_F(CadFileTest, TheWireEditsOfBothEditorsKeepTheAntenna) {
    REQUIRE_TOOL("nec2c");
    SegsPerHalfWave = 10;
    for (const segedit::Case& k : segedit::Cases()) {
        if (!k.geometry) continue;
        SCOPED_TRACE(k.what);
        root.write("hand.nec", segedit::Join(k.byHand));
        const auto byHand = segedit::Impedances(root / "hand.nec");
        ASSERT_FALSE(byHand.empty()) << root.read("hand.nec");
        ResetModelTables();
        Symbols();
        root.write("edit.nec", segedit::Join(k.deck));
        Cad& cad = Open(root / "edit.nec");
        CadCore& c = cad.Core();
        c.ResizeSel();
        c.SetCon(0, 0);
        c.CurWire = k.row;
        if (k.op == segedit::Op::Segs) ASSERT_TRUE(SetWireSegs(k.row, k.value));
        if (k.op == segedit::Op::Tag) ASSERT_TRUE(RetagWire(k.row, k.value));
        if (k.op == segedit::Op::MoveEnd) ASSERT_TRUE(MoveWireEnd(c, 5, k.value, "", false));
        if (k.op == segedit::Op::Delete) {
            c.WireSel[k.row] = 3;
            ASSERT_TRUE(CutWires(c));
        }
        dialogs.calls.clear();
        if (!k.named.empty()) dialogs.msgAnswers.assign({platform::AnsYes});
        ASSERT_EQ(cad.SavNec(), -1);
        if (k.named.empty()) EXPECT_EQ(CardQuestion(), "");
        for (const std::string& line : k.named)
            EXPECT_NE(CardQuestion().find(line), std::string::npos) << CardQuestion();
        Cad::Unload();
        std::vector<std::string> saved;
        for (const std::string& line : Lines(root / "edit.nec")) saved.push_back(CardShown(line));
        for (const std::string& line : k.holds)
            EXPECT_NE(std::find(saved.begin(), saved.end(), line), saved.end()) << line << "\n"
                                                                                << root.read("edit.nec");
        const auto z = segedit::Impedances(root / "edit.nec");
        ASSERT_EQ(z.size(), byHand.size()) << root.read("edit.nec");
        for (std::size_t i = 0; i < z.size(); ++i)
            EXPECT_LE(std::abs(z[i] - byHand[i]), 1e-6 * std::abs(byHand[i]))
                << z[i] << " by hand " << byHand[i] << "\n"
                << root.read("edit.nec");
    }
}

}  // namespace

// On a really full disk a save says once which file and why, leaves the
// deck byte for byte, and keeps the changes unsaved.
TEST_F(CadFileTest, ASaveOnAFullDiskKeepsTheDeckAndTheChanges) {
    testsupport::FullDisk disk(root / "full");
    const std::string deck = testsupport::ReadFile(fs::path(ZEMIO_SOURCE_DIR) / "examples/dipole.nec");
    root.write("full/dipole.nec", deck);
    WriteSymbols = -1;  // its SY cards are kept
    Cad& cad = Open(root / "full/dipole.nec");
    WireTab.Z2[1] = 7.5;
    DeckDirty = -1;
    disk.Fill();
    EXPECT_EQ(cad.SavNec(), 0);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].starts_with("Write failed - ")) << dialogs.messages()[0];
    EXPECT_NE(dialogs.messages()[0].find("full/dipole.nec"), std::string::npos);
    EXPECT_EQ(testsupport::ReadFile(root / "full/dipole.nec"), deck);
    EXPECT_EQ(DeckDirty, -1);
    EXPECT_EQ(disk.Names(), "dipole.nec");
}

// A model whose read stopped at a capacity never replaces its deck; Save As
// writes it under another name only after a warning naming the capacity.
TEST_F(CadFileTest, AModelCutAtACapacityIsNotSavedOverItsDeck) {
    // One wire more than the loader's capacity.
    std::string deck = "CM 11002 wires\r\nCE\r\n";
    for (int i = 1; i <= 11002; ++i)
        deck += "GW " + std::to_string(i) + " 1 0 " + std::to_string(i) + " 0 1 " + std::to_string(i) +
                " 0 0.001\r\n";
    deck += "GE 0\r\nEX 0 1 1 0 1 0\r\nFR 0 1 0 0 14.2 0\r\nEN\r\n";
    root.write("cut.nec", deck);
    Cad& cad = Open(root / "cut.nec");
    ASSERT_EQ(WirCnt, 11001);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const std::string capacity = dialogs.messages()[0];
    EXPECT_TRUE(capacity.starts_with("Max-number of 11001 segments exceeded")) << capacity;
    dialogs.calls.clear();
    DeckDirty = -1;
    EXPECT_EQ(cad.SavNec(), 0);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].starts_with("Not saved: reading ")) << dialogs.messages()[0];
    EXPECT_NE(dialogs.messages()[0].find(capacity), std::string::npos);
    EXPECT_EQ(testsupport::ReadFile(root / "cut.nec"), deck);
    EXPECT_EQ(DeckDirty, -1);
    // Save As onto the deck itself is refused the same way.
    dialogs.fileAnswers = {(root / "cut.nec").string()};
    cad.SaveAs_Click();
    EXPECT_EQ(testsupport::ReadFile(root / "cut.nec"), deck);
    // Another name: No keeps everything, Yes writes the part there.
    for (const int answer : {platform::AnsNo, platform::AnsYes}) {
        dialogs.calls.clear();
        dialogs.fileAnswers = {(root / "part.nec").string()};
        dialogs.msgAnswers = {answer};
        cad.SaveAs_Click();
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_NE(dialogs.messages()[0].find(capacity), std::string::npos);
        EXPECT_NE(dialogs.messages()[0].find("part.nec"), std::string::npos);
        EXPECT_EQ(fs::exists(root / "part.nec"), answer == platform::AnsYes);
    }
    EXPECT_EQ(DeckDirty, 0);
    EXPECT_EQ(testsupport::ReadFile(root / "cut.nec"), deck);
}

// Every typed box of the editor (wire, source, load, line, frequency,
// ground, second ground, screen and the wire grid's cells) refuses what is
// no number it can hold (and a number beyond its range: a negative
// frequency, a segment count of 0), with a message naming it, and shows the
// model's value again; a second edit and a save then give the deck that the
// second edit alone gives, which nec2c runs: nothing refused reaches the
// deck.
TEST_F(CadFileTest, EveryTypedBoxSavesTheOldValueOrTheTypedNumber) {
    const std::vector<std::string>& nonsense = testsupport::NonsenseTyped();
    using Box = std::function<QLineEdit*(Cad&)>;
    const auto frame = [](auto field) { return [field](Cad& cad) { return cad.Frames().*field; }; };
    const auto at = [](auto array, int k) {
        return [array, k](Cad& cad) { return (cad.Frames().*array)[k]; };
    };
    const auto in = [](QComboBox* CadFrames::*list) {
        return [list](Cad& cad) { return (cad.Frames().*list)->lineEdit(); };
    };
    const auto own = [](auto field) { return [field](Cad& cad) { return cad.*field; }; };
    const auto coordinate = [](int k) { return [k](Cad& cad) { return cad.Txt[k]; }; };
    const auto angle = [](int k) { return [k](Cad& cad) { return cad.TxtAng[k]; }; };
    const auto frequency = [](int k) { return [k](Cad& cad) { return cad.TxtFR[k]; }; };
    // A cell of wire 2 in the wire grid, its box opened.
    const auto cell = [](int col) {
        return [col](Cad& cad) {
            cad.GrdE->SetRow(2);
            cad.GrdE->SetCol(col);
            cad.GrdEdit(' ');
            return cad.TxtE;
        };
    };
    struct Case {
        std::string ground;  // the deck's GN and GD cards
        int type, item;      // the frame and its item
        Box box;
        std::string name;  // as the message names the box ("" the grid's heading)
        Box second;
        const char* good;
        int loadType = -1;                // the load type chosen first
        std::vector<std::string> beyond;  // numbers out of the box's range
    };
    const std::string second = "GN 2 0 0 0 13 0.005\r\nGD 2 0 0 0 5 0.001 10 2\r\n",
                      screen = "GN 0 16 0 0 13 0.005 2.5 0.001\r\n";
    const Box rad = in(&CadFrames::CmbRad), seg = frame(&CadFrames::TxtSeg);
    const Box phase = at(&CadFrames::TxtUI, 3), magnitude = at(&CadFrames::TxtUI, 2);
    const Box resistance = at(&CadFrames::TxtRLC, 1), inductance = at(&CadFrames::TxtRLC, 2);
    const Box z0 = frame(&CadFrames::TxtZ0), length = frame(&CadFrames::TxtTLen);
    const Box diel = at(&CadFrames::TxtGN, 1), cond = at(&CadFrames::TxtGN, 0);
    const Box distance = at(&CadFrames::TxtGD, 2), depth = at(&CadFrames::TxtGD, 3);
    const Box radials = frame(&CadFrames::TxtNRad), radialLength = frame(&CadFrames::TxtRadL);
    std::vector<Case> cases{
        {second, 1, 1, frame(&CadFrames::TxtTag), "Tag", rad, "2"},
        {second, 1, 1, seg, "Seg", rad, "2", -1, {"0", "-3"}},
        {second, 1, 1, rad, "Rad", seg, "13"},
        {second, 1, 1, own(&Cad::TxtLen), "Length", rad, "2"},
        {second, 1, 1, angle(1), "Theta", rad, "2"},
        {second, 1, 1, angle(2), "Phi", rad, "2"},
        {second, 2, 1, frame(&CadFrames::TxtEXt), "Tag", phase, "30"},
        {second, 2, 1, frame(&CadFrames::TxtEXs), "Seg", phase, "30"},
        {second, 2, 1, at(&CadFrames::TxtUI, 0), "Real part", phase, "30"},
        {second, 2, 1, at(&CadFrames::TxtUI, 1), "Imaginary part", phase, "30"},
        {second, 2, 1, magnitude, "Magnitude", phase, "30"},
        {second, 2, 1, phase, "Phase", magnitude, "2"},
        {second, 3, 1, frame(&CadFrames::TxtLDt), "Tag", inductance, "1.5"},
        {second, 3, 1, frame(&CadFrames::TxtLDs), "Seg", inductance, "1.5"},
        {second, 3, 1, resistance, "R (Ohm)", inductance, "1.5"},
        {second, 3, 1, inductance, "L (uH)", resistance, "33"},
        {second, 3, 1, at(&CadFrames::TxtRLC, 3), "C (pF)", resistance, "33"},
        {second, 3, 6, in(&CadFrames::CmbLD5), "G (S/m)", in(&CadFrames::CmbLD5), "3e7"},
        {second, 3, 8, in(&CadFrames::CmbLD7), "Diel-const", inductance, "4", 7},
        {second, 3, 8, inductance, "Rad. (mm)", frame(&CadFrames::TxtLDt), "1", 7},
        {second, 4, 2, at(&CadFrames::TxtTLt, 1), "Tag", z0, "60"},
        {second, 4, 2, at(&CadFrames::TxtTLs, 1), "Seg", z0, "60"},
        {second, 4, 2, at(&CadFrames::TxtTLt, 2), "Tag", z0, "60"},
        {second, 4, 2, at(&CadFrames::TxtTLs, 2), "Seg", z0, "60"},
        {second, 4, 2, z0, "Char-Imp.", length, "2"},
        {second, 4, 2, length, "Length", z0, "60"},
        {second, 5, 0, frequency(0), "Frequency", frequency(1), "20", -1, {"-14", "-1e-9"}},
        {second, 5, 0, frequency(1), "Wavelength", frequency(0), "7.1", -1, {"-21.41"}},
        {second, 6, 0, cond, "Conduct.", diel, "7"},
        {second, 6, 0, diel, "Diel-const.", cond, "0.01"},
        {second, 6, 0, at(&CadFrames::TxtGD, 0), "Conduct.", distance, "12"},
        {second, 6, 0, at(&CadFrames::TxtGD, 1), "Diel-const.", distance, "12"},
        {second, 6, 0, distance, "Distance", depth, "1"},
        {second, 6, 0, depth, "Depth", distance, "12"},
        {screen, 6, 0, radials, "Nr radials", radialLength, "3"},
        {screen, 6, 0, radialLength, "Wire length", radials, "8"},
        {screen, 6, 0, in(&CadFrames::CmbRadR), "Wire radius", radials, "8"},
    };
    for (int k = 0; k < 6; ++k)
        cases.push_back({second, 1, 1, coordinate(k), "XYZ"[k % 3] + std::to_string(k / 3 + 1), rad, "2"});
    for (int col = 1; col <= 9; ++col)
        cases.push_back({second, 0, 0, cell(col), "", cell(col == 5 ? 6 : 5), "0.25"});
    // Saves the deck after the second edit, with the bad texts typed first
    // or not at all.
    const auto save = [&](const Case& k, bool typed) {
        ResetModelTables();
        Symbols();
        root.write("typed.nec", Rich(k.ground));
        Cad& cad = Open(root / "typed.nec");
        cad.ShowNormal();
        int once = 1;
        cad.DisWed(once);  // the view set up for the model opened
        CadCore& c = cad.Core();
        if (k.item > 0)
            (k.type == 1 ? c.CurWire : k.type == 2 ? c.CurSrc : k.type == 3 ? c.CurLoad : c.CurLine) = k.item;
        cad.CmdTyp_Click(k.type);
        cad.DisWed(once);
        // The reader makes a coating of the deck a load per length: chosen
        // again, it is one in the editor.
        if (k.loadType >= 0) {
            cad.Frames().CmbLD->setCurrentIndex(k.loadType);
            cad.DisWed(once);
        }
        // The typed-values presets: the ground boxes take values then.
        if (k.type == 6)
            for (QComboBox* preset : cad.Frames().CmbGnd) preset->setCurrentIndex(preset->count() - 1);
        // The wire's ends and angles shown, as the loop shows them, after a
        // refusal of its own.
        if (k.type == 1) cadtest::Type(cad.Txt[0], "x", cadtest::Leave::FocusOut);
        std::string shown;
        std::vector<std::string> bad = nonsense;
        bad.insert(bad.end(), k.beyond.begin(), k.beyond.end());
        for (const std::string& text : typed ? bad : std::vector<std::string>{}) {
            SCOPED_TRACE("typed " + text.substr(0, 8));
            QLineEdit* box = k.box(cad);
            const int col = cad.GrdE->Col();  // the grid's cell, where the box is open
            const std::string name = k.name.empty() ? cad.GrdGetCel(0, col) : k.name;
            const std::string before = cad.GrdGetCel(2, col);
            EXPECT_TRUE(box->isVisibleTo(&cad) && box->isEnabled());
            const std::size_t count = dialogs.messages().size();
            cadtest::Type(box, text, k.type == 0 ? cadtest::Leave::Enter : cadtest::Leave::FocusOut);
            EXPECT_EQ(dialogs.messages().size(), count + 1);
            if (dialogs.messages().size() != count + 1) continue;
            EXPECT_TRUE(dialogs.messages().back().starts_with("Not taken for " + name + ": "))
                << dialogs.messages().back();
            if (k.type == 0) {
                EXPECT_EQ(cad.GrdGetCel(2, col), before);
                continue;
            }
            // The model's value again, the same after every refusal.
            EXPECT_NE(box->text().toStdString(), text);
            if (shown.empty()) shown = box->text().toStdString();
            EXPECT_EQ(box->text().toStdString(), shown);
        }
        const std::size_t count = dialogs.messages().size();
        cadtest::Type(k.second(cad), k.good, k.type == 0 ? cadtest::Leave::Enter : cadtest::Leave::FocusOut);
        EXPECT_EQ(dialogs.messages().size(), count);
        EXPECT_EQ(DeckDirty, -1);
        dialogs.msgAnswers.assign({platform::AnsYes});
        EXPECT_EQ(cad.SavNec(), -1);
        Cad::Unload();
        return testsupport::ReadFile(root / "typed.nec");
    };
    std::set<std::pair<int, std::string>> run;  // a deck of each frame and ground goes to nec2c
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name + " frame " + std::to_string(k.type));
        const std::string alone = save(k, false);
        EXPECT_NE(alone, Rich(k.ground));
        EXPECT_EQ(save(k, true), alone);
        if (!run.insert({k.type, k.ground}).second) continue;
        // The run's deck of the saved one (with the trap and the coating as
        // the engine's loads).
        ModelDir = root.path().string() + "/";
        ModelName = "typed";
        ModelExt = ".nec";
        ASSERT_TRUE(ReadInp(1));
        const std::string listing = testsupport::Nec2cListing(root / "out/typed.inp", root / "out/typed.lst");
        EXPECT_NE(listing.find("ANTENNA INPUT PARAMETERS"), std::string::npos) << alone << listing;
    }
}

// A save (Ctrl+S) while a box is still being typed into checks the box
// first: a text it refuses is named in its message, nothing is saved and
// the load keeps its value (the load's boxes take what they can while
// typed: "1e3" of "1e31" must not stay). A good value typed and saved so
// reaches the deck, which nec2c runs.
TEST_F(CadFileTest, ASaveWhileABoxIsTypedIntoChecksItFirst) {
    root.write("load.nec", Join({"CM l", "CE", "GW 1 9 0 -1 2 0 1 2 .001", "GE 0", "LD 0 1 5 5 10 0 0",
                                 "EX 0 1 5 0 1 0", "FR 0 1 0 0 150", "XQ", "EN"}));
    const std::string deck = testsupport::ReadFile(root / "load.nec");
    Cad& cad = Open(root / "load.nec");
    cad.ShowNormal();
    int once = 1;
    cad.DisWed(once);
    cad.Core().CurLoad = 1;
    cad.CmdTyp_Click(3);
    cad.DisWed(once);
    std::vector<std::pair<int, std::string>> typed{{1, "1e31"}, {3, std::string(400, '7')}};
    for (const std::string& text : testsupport::NonsenseTyped()) typed.emplace_back(1, text);
    for (const auto& [k, text] : typed) {
        SCOPED_TRACE("typed '" + text.substr(0, 8) + "'");
        QLineEdit* box = cad.Frames().TxtRLC[k];
        const std::string name = cad.Frames().LabRLC[k]->text().toStdString();
        const std::size_t count = dialogs.messages().size();
        cadtest::Type(box, text, cadtest::Leave::Stay);
        EXPECT_EQ(cad.SavNec(), 0);
        ASSERT_EQ(dialogs.messages().size(), count + 1);
        EXPECT_TRUE(dialogs.messages().back().starts_with("Not taken for " + name + ": "))
            << dialogs.messages().back();
        EXPECT_EQ(testsupport::ReadFile(root / "load.nec"), deck);
        EXPECT_EQ(LoadTab.V1[1], 10);
        EXPECT_EQ(LoadTab.V3[1], 0);
        EXPECT_EQ(QApplication::focusWidget(), box);
    }
    // Generate clicked takes the focus from the box: the refusal and nothing
    // else, no run, and the box keeps the focus.
    testsupport::ShowActive(cad);
    QLineEdit* r = cad.Frames().TxtRLC[1];
    cadtest::Type(r, "1e31", cadtest::Leave::Stay);
    KeyQueue[0] = 0;
    const std::size_t count = dialogs.messages().size();
    QTest::mouseClick(cad.CmdGen, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), count + 1);
    EXPECT_TRUE(dialogs.messages().back().starts_with("Not taken for ")) << dialogs.messages().back();
    EXPECT_NE(KeyQueue[0], 118);
    EXPECT_EQ(LoadTab.V1[1], 10);
    EXPECT_TRUE(testsupport::PollUntil([&] { return r->hasFocus(); }));
    cadtest::Type(r, "33.25", cadtest::Leave::Stay);
    ASSERT_EQ(cad.SavNec(), -1);
    const std::vector<std::string> saved = Lines(root / "load.nec");
    const auto ld =
        std::find_if(saved.begin(), saved.end(), [](const std::string& l) { return l.starts_with("LD"); });
    ASSERT_NE(ld, saved.end());
    EXPECT_EQ(EngineFields(*ld, 8)[4], "33.25") << *ld;
    const std::string listing = testsupport::Nec2cListing(root / "load.nec", root / "load.out");
    EXPECT_NE(listing.find("ANTENNA INPUT PARAMETERS"), std::string::npos) << listing;
}

// Regression: the magnitude/phase boxes stored the parts as their boxes
// showed them (1 @ 1 degree saved "1 0.017", 0.974 degrees). A magnitude and
// a phase typed with 6 significant digits come back with them from the
// saved deck, and nec2c's source table shows that source to its 5 digits.
TEST_F(CadFileTest, AMagnitudeAndPhaseTypedComeBackFromTheDeckAndTheEngine) {
    root.write("polar.nec", Join({"CM p", "CE", "GW 1 9 0 -1 2 0 1 2 .001", "GE 0", "EX 0 1 5 0 1 0",
                                  "FR 0 1 0 0 150", "XQ", "EN"}));
    Cad& cad = Open(root / "polar.nec");
    cad.ShowNormal();
    int once = 1;
    cad.DisWed(once);
    cad.CmdTyp_Click(2);
    cad.DisWed(once);
    cadtest::Type(cad.Frames().TxtUI[2], "1.23456", cadtest::Leave::FocusOut);
    cadtest::Type(cad.Frames().TxtUI[3], "37.5432", cadtest::Leave::FocusOut);
    EXPECT_TRUE(dialogs.messages().empty());
    ASSERT_EQ(cad.SavNec(), -1);
    const std::vector<std::string> saved = Lines(root / "polar.nec");
    ASSERT_EQ(saved.size(), 8u);
    const std::vector<std::string> ex = EngineFields(saved[4], 8);
    ASSERT_EQ(ex.size(), 6u) << saved[4];
    const double re = Val(ex[4]), im = Val(ex[5]);
    double mag = 0, ang = 0;
    ToPolar(re, im, mag, ang);
    EXPECT_NEAR(mag, 1.23456, 1e-13) << saved[4];
    EXPECT_NEAR(ang, 37.5432, 1e-11) << saved[4];
    // The source table: tag, segment, then the voltage's parts.
    const std::string listing = testsupport::Nec2cListing(root / "polar.nec", root / "polar.out");
    const std::size_t table = listing.find("ANTENNA INPUT PARAMETERS");
    ASSERT_NE(table, std::string::npos) << listing;
    std::istringstream rows(listing.substr(table));
    std::string line;
    for (int i = 0; i < 4; ++i) std::getline(rows, line);
    std::istringstream fields(line);
    int tag = 0, seg = 0;
    double vre = 0, vim = 0;
    fields >> tag >> seg >> vre >> vim;
    EXPECT_EQ(seg, 5) << line;
    EXPECT_EQ(FmtDbl(vre, "0.0000E+00"), FmtDbl(re, "0.0000E+00")) << line;
    EXPECT_EQ(FmtDbl(vim, "0.0000E+00"), FmtDbl(im, "0.0000E+00")) << line;
    ToPolar(vre, vim, mag, ang);
    EXPECT_NEAR(mag, 1.23456, 1e-4);
    EXPECT_NEAR(ang, 37.5432, 1e-2);
}

// Save As asks about the cards the editor cannot keep as Save does: the new
// file would lack them as much (copies written out, a wire's source and
// load cut with it). No writes nothing.
TEST_F(CadFileTest, SaveAsAsksAboutTheCardsItCannotKeepAsSaveDoes) {
    const std::string twoSources = Join({"CM two sources", "CE", "GW 1 11 0 0 -0.25 0 0 0.25 0.001",
                                         "GW 2 11 0.5 0 -0.25 0.5 0 0.25 0.001", "GE 0", "LD 4 2 3 3 10 0",
                                         "EX 0 1 6 0 1 0", "EX 0 2 6 0 1 0", "FR 0 1 0 0 300", "XQ", "EN"});
    struct Case {
        const char* what;
        std::string deck;
        std::function<void(Cad&)> edit;
        std::string named;
    };
    const std::vector<Case> cases{
        {"a copied wire moved", kCopies, [](Cad&) { WireTab.X2[1] = 3; },
         ": GR 1 4, GM 100 1 0 0 0 0 0 2, GX 1000 001."},
        {"a wire with a source and a load cut", twoSources,
         [](Cad& cad) {
             CadCore& c = cad.Core();
             c.ResizeSel();
             c.CurWire = 2;
             c.WireSel[2] = 3;
             ASSERT_TRUE(CutWires(c));
         },
         "EX"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        root.write("read.nec", k.deck);
        Cad& cad = Open(root / "read.nec");
        k.edit(cad);
        DeckDirty = -1;
        for (const bool saveAs : {false, true}) {
            SCOPED_TRACE(saveAs ? "Save As" : "Save");
            dialogs.calls.clear();
            dialogs.msgAnswers.assign({platform::AnsNo});
            dialogs.fileAnswers.assign({(root / "other.nec").string()});
            if (saveAs)
                cad.SaveAs_Click();
            else
                EXPECT_EQ(cad.SavNec(), 0);
            EXPECT_NE(CardQuestion().find(k.named), std::string::npos) << CardQuestion();
            EXPECT_FALSE(fs::exists(root / "other.nec"));
            EXPECT_EQ(root.read("read.nec"), k.deck);
            EXPECT_EQ(DeckDirty, -1);
        }
        dialogs.msgAnswers.assign({platform::AnsNo});  // closing drops the change
        ASSERT_TRUE(Cad::Unload());
    }
}

// The question about the cards the editor cannot keep defaults to keeping
// the file: Return on it (the default answer) writes nothing, by Save or
// Save As. Here a wire moved by its end boxes, re-segmented on the way,
// its loads and source renumbered with it.
TEST_F(CadFileTest, TheDefaultAnswerToTheCardsItCannotKeepKeepsTheFile) {
    const std::string deck = Join({"CM two ex groups", "CE", "GW 1 9 0 0 -0.3 0 0 0.3 0.001",
                                   "GW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001", "GE 0", "EX 0 1 5 0 1 0",
                                   "LD 4 2 3 3 50 0", "EX 0 2 5 0 1 0", "FR 0 1 0 0 250", "XQ", "EN"});
    root.write("read.nec", deck);
    Cad& cad = Open(root / "read.nec");
    Freq = 250;
    SegsPerHalfWave = 10;
    cad.Core().CurWire = 2;
    ASSERT_TRUE(MoveWireEnd(cad.Core(), 0, "0.3", "", false));
    ASSERT_TRUE(MoveWireEnd(cad.Core(), 3, "0.3", "", false));
    DeckDirty = -1;
    for (const bool saveAs : {false, true}) {
        SCOPED_TRACE(saveAs ? "Save As" : "Save");
        dialogs.calls.clear();
        dialogs.msgAnswers.clear();
        dialogs.fileAnswers.assign({(root / "other.nec").string()});
        if (saveAs)
            cad.SaveAs_Click();
        else
            EXPECT_EQ(cad.SavNec(), 0);
        EXPECT_NE(CardQuestion().find("GW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001"), std::string::npos)
            << CardQuestion();
        EXPECT_EQ(root.read("read.nec"), deck);
        EXPECT_FALSE(fs::exists(root / "other.nec"));
        EXPECT_EQ(DeckDirty, -1);
    }
    // Handed on to a run, the same line is named; No hands nothing on.
    root.write("out/temp.nec", "");
    dialogs.calls.clear();
    dialogs.msgAnswers.assign({platform::AnsNo});
    EXPECT_FALSE(cad.HandsOn());
    ASSERT_EQ(dialogs.calls.size(), 1u);
    EXPECT_NE(dialogs.calls[0].text.find("GW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001"), std::string::npos)
        << dialogs.calls[0].text;
    EXPECT_EQ(root.read("out/temp.nec"), "");
    dialogs.msgAnswers.assign({platform::AnsNo});  // closing drops the change
    ASSERT_TRUE(Cad::Unload());
}

// The editor's own changes beside a wire edit: a wire that was thick for
// its length as read gets no EK card for a new segment count (the deck
// chose its kernel for it); one the edit makes thick does, named by the
// question first. A Split keeps a source the user placed on the split wire
// where it lay along it. A wire-data-grid row moved to the end is written
// there, with the cards that count segments over the structure numbered
// for that order. Each saved deck gives nec2c's results of the hand edit.
TEST_F(CadFileTest, EditsWriteTheHandEditOrNameWhatTheEditorAdds) {
    REQUIRE_TOOL("nec2c");
    const DeckLines thick{"CM thick",
                          "CE",
                          "GW 1 11 0 0 -0.25 0 0 0.25 0.001",
                          "GW 2 1 0 0 0.25 0 0.015 0.25 0.002",
                          "GE 0",
                          "EX 0 1 6 0 1 0",
                          "FR 0 1 0 0 300",
                          "XQ",
                          "EN"};
    const DeckLines split{"CM split",
                          "CE",
                          "GW 1 11 0 0 -0.25 0 0 0.25 0.001",
                          "GW 2 11 0.5 0 -0.25 0.5 0 0.25 0.001",
                          "GE 0",
                          "EX 0 1 3 0 1 0",
                          "FR 0 1 0 0 300",
                          "XQ",
                          "EN"};
    const DeckLines overall{"CM structure numbers",
                            "CE",
                            "GW 1 5 -1 0 -0.2 -1 0 0.2 0.001",
                            "GW 2 11 0 0 -0.25 0 0 0.25 0.001",
                            "GW 3 11 0.5 0 -0.25 0.5 0 0.25 0.001",
                            "GE 0",
                            "LD 4 0 3 3 20 0",
                            "EX 0 0 22 0 1 0",
                            "FR 0 1 0 0 300",
                            "XQ",
                            "EN"};
    const DeckLines groups{"CM two ex groups",
                           "CE",
                           "GW 1 9 0 0 -0.3 0 0 0.3 0.001",
                           "GW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001",
                           "GE 0",
                           "EX 0 1 5 0 1 0",
                           "LD 4 2 3 3 50 0",
                           "EX 0 2 5 0 1 0",
                           "FR 0 1 0 0 250",
                           "XQ",
                           "EN"};
    const DeckLines threeWires{"CM three wires",
                               "CE",
                               "GW 1 9 0 0 -0.3 0 0 0.3 0.001",
                               "GW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001",
                               "GW 3 9 0.5 0 -0.3 0.5 0 0.3 0.001",
                               "GE 0",
                               "EX 0 1 5 0 1 0",
                               "LD 4 2 3 3 50 0",
                               "FR 0 1 0 0 250",
                               "XQ",
                               "EN"};
    // Wire 2 moved 5 cm along X by its two end boxes, through a longer wire.
    const auto moveBoth = [](Cad& cad) {
        Freq = 250;  // the density (Low) and its wavelength
        SegsPerHalfWave = 10;
        cad.Core().CurWire = 2;
        ASSERT_TRUE(MoveWireEnd(cad.Core(), 0, "0.3", "", false));
        ASSERT_TRUE(MoveWireEnd(cad.Core(), 3, "0.3", "", false));
    };
    struct Case {
        const char* what;
        DeckLines deck;
        std::function<void(Cad&)> edit;
        DeckLines byHand;
        const char* named = nullptr;  // the card the question names (answered Yes)
    };
    const std::vector<Case> cases{
        // The second structure's cards count its own wires.
        {"a first structure's wire re-segmented, the second structure as read", segedit::kTwoStructures,
         [](Cad&) { ASSERT_TRUE(SetWireSegs(2, "7")); },
         With(segedit::kTwoStructures, 3, "GW 2 7 0.25 0 -0.3 0.25 0 0.3 0.001")},
        {"a wire moved by its end boxes, no auto-segmentation", groups,
         [&](Cad& cad) {
             cad.Core().NoAutoSeg = true;
             moveBoth(cad);
         },
         With(groups, 3, "GW 2 9 0.3 0 -0.3 0.3 0 0.3 0.001")},
        {"a wire moved by its end boxes, re-segmented on the way", groups, moveBoth,
         With(With(With(groups, 3, "GW 2 11 0.3 0 -0.3 0.3 0 0.3 0.001"), 6, "LD 4 2 4 4 50 0"), 7,
              "EX 0 2 6 0 1 0"),
         "GW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001"},
        {"a wire re-segmented on the way, then its row moved first in the wire-data grid",
         groups,
         [&](Cad& cad) {
             moveBoth(cad);
             MoveGridRow(cad, 2, 1);
         },
         {"CM two ex groups", "CE", "GW 2 11 0.3 0 -0.3 0.3 0 0.3 0.001", "GW 1 9 0 0 -0.3 0 0 0.3 0.001",
          "GE 0", "EX 0 1 5 0 1 0", "LD 4 2 4 4 50 0", "EX 0 2 6 0 1 0", "FR 0 1 0 0 250", "XQ", "EN"},
         "GW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001"},
        {"a wire re-segmented on the way, then the row before it moved last",
         threeWires,
         [&](Cad& cad) {
             moveBoth(cad);
             MoveGridRow(cad, 1, 0);
         },
         {"CM three wires", "CE", "GW 2 11 0.3 0 -0.3 0.3 0 0.3 0.001", "GW 3 9 0.5 0 -0.3 0.5 0 0.3 0.001",
          "GW 1 9 0 0 -0.3 0 0 0.3 0.001", "GE 0", "EX 0 1 5 0 1 0", "LD 4 2 4 4 50 0", "FR 0 1 0 0 250",
          "XQ", "EN"},
         "GW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001"},
        {"a thick wire re-segmented", thick, [](Cad&) { ASSERT_TRUE(SetWireSegs(2, "3")); },
         With(thick, 3, "GW 2 3 0 0 0.25 0 0.015 0.25 0.002")},
        {"a wire made thick", thick, [](Cad&) { ASSERT_TRUE(SetWireRadius(1, "70")); },
         With(With(thick, 2, "GW 1 11 0 0 -0.25 0 0 0.25 0.07"), 4, "GE 0\r\nEK"), "EK"},
        {"the source placed by the user, then its wire split",
         split,
         [this](Cad& cad) {
             ASSERT_TRUE(SetSrcSeg(1, "8"));
             SplitInTwo(cad, 1);
         },
         {"CM split", "CE", "GW 1 6 0 0 -0.25 0 0 0 0.001", "GW 3 6 0 0 0 0 0 0.25 0.001",
          "GW 2 11 0.5 0 -0.25 0.5 0 0.25 0.001", "GE 0", "EX 0 3 3 0 1 0", "FR 0 1 0 0 300", "XQ", "EN"}},
        {"the first row of the wire-data grid moved to the end",
         overall,
         [](Cad& cad) { MoveGridRow(cad, 1, 0); },
         {"CM structure numbers", "CE", "GW 2 11 0 0 -0.25 0 0 0.25 0.001",
          "GW 3 11 0.5 0 -0.25 0.5 0 0.25 0.001", "GW 1 5 -1 0 -0.2 -1 0 0.2 0.001", "GE 0",
          "LD 4 0 25 25 20 0", "EX 0 0 17 0 1 0", "FR 0 1 0 0 300", "XQ", "EN"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        root.write("hand.nec", Join(k.byHand));
        const std::vector<std::string> byHand = Results(root / "hand.nec");
        ASSERT_FALSE(byHand.empty());
        root.write("saved.nec", Join(k.deck));
        Cad& cad = Open(root / "saved.nec");
        k.edit(cad);
        DeckDirty = -1;
        dialogs.calls.clear();
        dialogs.msgAnswers.assign({platform::AnsYes, platform::AnsYes});
        ASSERT_EQ(cad.SavNec(), -1);
        if (k.named)
            EXPECT_NE(CardQuestion().find(k.named), std::string::npos) << CardQuestion();
        else
            EXPECT_EQ(CardQuestion(), "");
        Cad::Unload();
        EXPECT_EQ(Results(root / "saved.nec"), byHand) << root.read("saved.nec");
    }
}

// Reverse wire swaps a wire's ends and keeps the numbers of the cards on
// it, which count from the other end now: a card off the wire's middle
// segment sits on the mirrored point, and the save's question names it
// (its default keeps the file); Yes writes the numbers kept. A card on
// the middle segment stays where it was (the sources, the coupling cards),
// and a wire reversed twice lies as it did: no question, nec2c computing
// what it computed for the file.
TEST_F(CadFileTest, ReverseWireNamesTheCardsWhosePointMoved) {
    REQUIRE_TOOL("nec2c");
    const DeckLines deck{"CM cp tl ek",
                         "CE",
                         "GW 1 9 0 0 -0.3 0 0 0.3 0.001",
                         "GW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001",
                         "GW 3 9 0.5 0 -0.3 0.5 0 0.3 0.001",
                         "GE 0",
                         "EK",
                         "LD 4 2 3 3 50 0",
                         "TL 1 8 3 8 75 0.2 0 0 0 0",
                         "FR 0 1 0 0 250",
                         "CP 1 5 2 5",
                         "CP 3 5 0 0",
                         "EX 0 1 5 0 1 0",
                         "XQ",
                         "EX 0 2 5 0 1 0",
                         "XQ",
                         "EX 0 3 5 0 1 0",
                         "XQ",
                         "EN"};
    struct Case {
        int wire, times;
        std::string reversed;
        std::vector<std::string> named;
    };
    root.write("read.nec", Join(deck));
    const segedit::Results read = segedit::Computed(root / "read.nec");
    ASSERT_FALSE(read.z.empty());
    const std::vector<Case> cases{{2, 1, "GW 2 9 0.25 0 0.3 0.25 0 -0.3 0.001", {"LD 4 2 3 3 50 0"}},
                                  {1, 1, "GW 1 9 0 0 0.3 0 0 -0.3 0.001", {"TL 1 8 3 8 75 0.2 0 0 0 0"}},
                                  {3, 1, "GW 3 9 0.5 0 0.3 0.5 0 -0.3 0.001", {"TL 1 8 3 8 75 0.2 0 0 0 0"}},
                                  {2, 2, deck[3], {}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.wire) + " reversed " + std::to_string(k.times));
        const std::string text = Join(deck);
        root.write("rev.nec", text);
        Cad& cad = Open(root / "rev.nec");
        cad.Core().CurWire = k.wire;
        for (int i = 0; i < k.times; ++i) cad.Rev->trigger();
        dialogs.calls.clear();
        if (!k.named.empty()) {
            EXPECT_EQ(cad.SavNec(), 0);
            ASSERT_EQ(dialogs.messages().size(), 1u);
            const std::string question = dialogs.messages().front();
            // The names stand between the question's first blank line and its next.
            const std::size_t from = question.find("\n\n") + 2;
            std::istringstream names(question.substr(from, question.find("\n\n", from) - from));
            std::vector<std::string> named;
            for (std::string line; std::getline(names, line);) named.push_back(line);
            EXPECT_EQ(named, k.named) << question;
            EXPECT_EQ(root.read("rev.nec"), text);
            dialogs.msgAnswers.assign({platform::AnsYes});
        }
        ASSERT_EQ(cad.SavNec(), -1) << ::testing::PrintToString(dialogs.messages());
        Cad::Unload();
        const DeckLines saved = Lines(root / "rev.nec");
        EXPECT_EQ(saved, With(deck, static_cast<std::size_t>(k.wire) + 1, k.reversed));
        EXPECT_EQ(segedit::SameResults(segedit::Computed(root / "rev.nec"), read), k.named.empty())
            << root.read("rev.nec");
    }
}

// Undo Move gives back what each move changed: the wire's ends, the
// segment count the auto-segmentation set on the way (9 -> 18 -> 11 here)
// and the numbers of the cards that followed it. With every move undone
// the deck saved is the deck read, with no question.
TEST_F(CadFileTest, UndoMoveGivesBackTheCountTheMoveSet) {
    const std::string text = Join({"CM two ex groups", "CE", "GW 1 9 0 0 -0.3 0 0 0.3 0.001",
                                   "GW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001", "GE 0", "EX 0 1 5 0 1 0",
                                   "LD 4 2 3 3 50 0", "EX 0 2 5 0 1 0", "FR 0 1 0 0 250", "XQ", "EN"});
    for (const int moves : {1, 2}) {
        SCOPED_TRACE(moves);
        root.write("undo.nec", text);
        Cad& cad = Open(root / "undo.nec");
        SegsPerHalfWave = 10;
        CadCore& c = cad.Core();
        c.CurWire = 2;
        std::vector<int> counts{WireTab.Segs[2]};
        for (const int box : {0, 3}) {
            if (static_cast<int>(counts.size()) > moves) break;
            ASSERT_TRUE(MoveWireEnd(c, box, "0.3", "", false));
            counts.push_back(WireTab.Segs[2]);
        }
        ASSERT_NE(counts[1], counts[0]);  // the move re-segmented the wire
        for (int k = moves; k > 0; --k) {
            cad.und->trigger();
            EXPECT_EQ(WireTab.Segs[2], counts[static_cast<std::size_t>(k) - 1]);
        }
        dialogs.calls.clear();
        ASSERT_EQ(cad.SavNec(), -1);
        EXPECT_TRUE(dialogs.calls.empty()) << dialogs.calls.front().text;
        Cad::Unload();
        EXPECT_EQ(root.read("undo.nec"), text);
    }
}

// A copy card the editor writes out as wires is named by its line as the
// file holds it (TABs and blanks one blank apart), in the save's question
// and, once each, in the hand-over's, so that one GM card is told from
// another; No keeps the file and hands nothing on.
TEST_F(CadFileTest, CopyCardsAreNamedByTheirLines) {
    const DeckLines deck{"CM radials by GR, a vertical and its copy by GM",
                         "CE",
                         "GW 1 5 0 0 0 5 0 -1.5 0.002",
                         "GR 1 4",
                         "GW 10 10 0 0 0 0 0 5.2 0.002",
                         "GM 100 1 0 0 0 10 0 0 1",
                         "GM\t200  1 0 0 0 0 10 0 110",
                         "GE 0",
                         "FR 0 1 0 0 14.2 0",
                         "EX 0 10 1 0 1 0",
                         "RP 0 1 37 1000 90 0 0 10",
                         "EN"};
    struct Case {
        int wire;  // a wire row whose count goes up by 2: the vertical, its copy's copy
        std::vector<std::string> named;
    };
    for (const Case& k : {Case{5, {"GM 100 1 0 0 0 10 0 0 1", "GM 200 1 0 0 0 0 10 0 110"}},
                          Case{11, {"GM 200 1 0 0 0 0 10 0 110"}}}) {
        SCOPED_TRACE(k.wire);
        root.write("copies.nec", Join(deck));
        Cad& cad = Open(root / "copies.nec");
        ASSERT_TRUE(SetWireSegs(k.wire, std::to_string(WireTab.Segs[k.wire] + 2)));
        dialogs.calls.clear();
        dialogs.msgAnswers.assign({platform::AnsNo});
        EXPECT_EQ(cad.SavNec(), 0);
        std::string names;
        for (const std::string& line : k.named) names += (names.empty() ? "" : ", ") + line;
        EXPECT_EQ(CardQuestion(), "The geometry editor cannot keep these cards of the file: " + names +
                                      ".\nSaving drops or changes them, Continue ?");
        root.write("out/temp.nec", "");
        dialogs.calls.clear();
        dialogs.msgAnswers.assign({platform::AnsNo});
        EXPECT_FALSE(cad.HandsOn());
        ASSERT_EQ(dialogs.messages().size(), 1u);
        const std::string handOver = dialogs.messages().front();
        std::vector<std::string> copyCards;  // the GM lines the box names
        std::istringstream box(handOver);
        for (std::string line; std::getline(box, line);)
            if (line.rfind("GM", 0) == 0) copyCards.push_back(line);
        EXPECT_EQ(copyCards, k.named) << handOver;
        EXPECT_EQ(root.read("out/temp.nec"), "");
        EXPECT_EQ(root.read("copies.nec"), Join(deck));
        dialogs.msgAnswers.assign({platform::AnsNo});  // closing drops the change
        ASSERT_TRUE(Cad::Unload());
    }
}
