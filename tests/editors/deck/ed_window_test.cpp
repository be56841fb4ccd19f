// The card editor window, headless: decks come back line for line, edits
// land on their own line only, the line operations, the save and close
// flows, and the pickers writing into the boxes.
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <complex>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "EdTestSupport.h"
#include "editors/SegEditCases.h"
#include "editors/deck/ed/EdLine.h"
#include "model/Tables.h"
#include "shell/lib/Fields.h"
#include "support/LayoutCheck.h"
#include "support/Nec2c.h"
#include "support/Nonsense.h"
#include "support/Tools.h"
#include "support/TypedBoxWalk.h"
#include "views/geometry/GeoIdent.h"

using namespace edtest;

namespace {

// The text a deck file should come back as: lines as read (CR LF, LF or CR
// ends), each ended by CR LF.
std::string Expected(const std::string& text) {
    std::string out;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out += line + "\r\n";
        line.clear();
    }
    if (!line.empty()) out += line + "\r\n";
    return out;
}

class EdWindowTest : public EdTest {
protected:
    // Saves with Yes to every question, the deck saved copied to
    // saved.nec: whether the check before the save asked.
    bool SavedAsking(Ed& ed) {
        dialogs.calls.clear();
        dialogs.msgAnswers.assign(4, platform::AnsYes);
        EXPECT_TRUE(ed.Save_Click());
        const bool asked = std::any_of(dialogs.calls.begin(), dialogs.calls.end(), [](const auto& call) {
            return call.text.find("would act otherwise") != std::string::npos;
        });
        dialogs.msgAnswers.clear();
        root.write("saved.nec", ModelFile());
        return asked;
    }
};

// A key press as the keyboard delivers it to the control with the focus.
void Press(QWidget* control, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           const QString& text = {}) {
    control->setFocus();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(control, &press);
    platform::PumpEvents();
}

TEST_F(EdWindowTest, DecksComeBackLineForLine) {
    struct Row {
        const char* what;
        std::string text;
    };
    const std::vector<Row> rows = {
        {"golden deck", testsupport::ReadFile(testsupport::DataPath("deck/golden.nec"))},
        {"CR LF", "CM a\r\nCE\r\nGW 1 5 0 0 0 0 0 1 .001\r\nGE 0\r\nEN\r\n"},
        {"LF only", "CM a\nCE\nGW 1 5 0 0 0 0 0 1 .001\nGE 0\nEN\n"},
        {"Latin-1 byte", "CM tilted 45\xb0 \r\nCE\r\nGW 1 5 0 0 0 0 0 1 .001\r\nEN\r\n"},
        {"unknown card", "CM a\r\nCE\r\nZZ 1 2 3\r\nGW 1 5 0 0 0 0 0 1 .001\r\nEN\r\n"},
        {"SY with TAB and comment",
         "CM a\r\nCE\r\nSY len=10.2\t\t' metres\r\nGW 1 5 0 0 0 0 0 len .001\r\nEN\r\n"},
        {"empty lines", "CM a\r\n\r\nCE\r\n\r\n\r\nGW 1 5 0 0 0 0 0 1 .001\r\nEN\r\n"},
        {"commented-out card", "CM a\r\nCE\r\n'GW 2 5 0 0 0 0 0 2 .001\r\nGW 1 5 0 0 0 0 0 1 .001\r\nEN\r\n"},
        {"lines after EN", "CM a\r\nCE\r\nGW 1 5 0 0 0 0 0 1 .001\r\nEN\r\nnotes after the end\r\nGW 9\r\n"},
        {"names glued to their fields",
         "CMglued\r\nCE\r\nGW3 11 0 0 0 0 0 1 .001\r\nGE0\r\nEX0 3 6 0 1 0\r\n"
         "FR0 1 0 0 14\r\nEN\r\n"},
    };
    for (const Row& r : rows) {
        Ed& ed = Open(r.text);
        Select(ed, 2);
        Select(ed, 0);  // showing lines changes nothing
        ed.AskName = 0;
        ASSERT_TRUE(ed.SaveDeck()) << r.what;
        EXPECT_EQ(ModelFile(), Expected(r.text)) << r.what;
        Close();
    }
}

// Every deck of the test data and the manual-style examples, opened and
// saved, comes back byte for byte (line ends as CR LF).
TEST_F(EdWindowTest, EveryTestDeckComesBackAsItWas) {
    int decks = 0;
    for (const char* folder : {"grd", "grd/manual"})
        for (const auto& entry : std::filesystem::directory_iterator(testsupport::DataPath(folder))) {
            if (entry.path().extension() != ".nec") continue;
            const std::string text = testsupport::ReadFile(entry.path());
            Ed& ed = Open(text);
            ed.AskName = 0;
            ASSERT_TRUE(ed.SaveDeck()) << entry.path();
            EXPECT_EQ(ModelFile(), Expected(text)) << entry.path();
            Close();
            ++decks;
        }
    EXPECT_GE(decks, 50);
}

TEST_F(EdWindowTest, OneEditedFieldChangesOnlyItsLine) {
    const std::string golden = testsupport::ReadFile(testsupport::DataPath("deck/golden.nec"));
    Ed& ed = Open(golden);
    const std::vector<std::string> before = Items(ed);
    int row = 0;
    while (row < static_cast<int>(before.size()) && !before[row].starts_with("GW\t3")) ++row;
    ASSERT_LT(row, static_cast<int>(before.size()));
    Select(ed, row);
    EXPECT_EQ(Box(ed, 5)->text().toStdString(), "-h / 4");  // a TAB line keeps its expression
    Enter(ed, 3, "7");
    EXPECT_EQ(DeckDirty, -1);
    EXPECT_EQ(ed.windowTitle().toStdString(), "test.nec - Nec Edit (file changed)");
    ASSERT_TRUE(ed.SaveDeck());
    EXPECT_EQ(DeckDirty, 0);
    std::vector<std::string> after = Items(ed);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        if (static_cast<int>(i) != row) EXPECT_EQ(after[i], before[i]) << i;
    EXPECT_EQ(after[row], "GW\t3\t7\t0\t-h / 4\t12\t0\th / 4\t12\t0.5in");
}

// nec2c's listing of a deck, without its times.
std::string Listing(const testsupport::TempRoot& root, const std::string& name, const std::string& deck) {
    root.write(name, deck);
    return testsupport::Nec2cListingUntimed(root / name, root / (name + ".out"));
}

// nec2c reads a run of blanks, commas and TABs as one separator, in a TAB
// line too: the boxes show a TAB line's fields where nec2c reads them (a
// blank-only field between TABs is none, numbers apart by blanks are
// several), a save without an edit keeps the deck byte for byte, and an
// edit of one box computes as the same deck edited by hand.
TEST_F(EdWindowTest, TabLinesShowAndSaveTheFieldsNec2cReads) {
    REQUIRE_TOOL("nec2c");
    const std::vector<std::string> plain = {"CM tab lines",
                                            "CE",
                                            "GW 3 7 0.1 0.2 -1 0.3 0.4 1 0.001",
                                            "GE 0",
                                            "LD 5 3 0 0 5.8e7",
                                            "EX 0 3 4 0 1 0",
                                            "FR 0 1 0 0 150 0",
                                            "RP 0 1 1 1000 90 0 0 0",
                                            "EN"};
    struct Row {
        int line;          // the line of the plain deck it stands for
        std::string text;  // how it is written
        int box;           // the box edited
        std::string typed;
        std::string edited;  // the plain line edited by hand
    };
    const std::vector<Row> rows = {
        {2, "GW\t3\t7  0.1 0.2 -1\t \t0.3 0.4 1\t0.001", 4, "0.15", "GW 3 7 0.15 0.2 -1 0.3 0.4 1 0.001"},
        {2, "GW\t3,7\t\t0.1\t0.2\t-1\t,\t0.3\t0.4 1\t0.001\t\t'feed wire", 10, "0.002",
         "GW 3 7 0.1 0.2 -1 0.3 0.4 1 0.002"},
        {2, "GW\t3 7 0.1 0.2 -1 0.3 0.4 1 0.001", 3, "9", "GW 3 9 0.1 0.2 -1 0.3 0.4 1 0.001"},
        {2, "GW 3,7, 0.1\t0.2 -1 0.3\t0.4 1 0.001", 9, "1.2", "GW 3 7 0.1 0.2 -1 0.3 0.4 1.2 0.001"},
        {4, "LD\t5 3\t0\t\t0\t5.8e7", 6, "3.7e7", "LD 5 3 0 0 3.7e7"},
        {5, "EX\t0\t3 4\t \t0\t1 0", 7, "0.5", "EX 0 3 4 0 1 0.5"},
        {6, "FR\t0 1\t, \t0\t0\t150\t0", 6, "140", "FR 0 1 0 0 140 0"},
        {7, "RP\t0\t1 1\t1000\t\t90\t0,0\t0", 7, "45", "RP 0 1 1 1000 90 45 0 0"},
    };
    const std::string plainListing = Listing(root, "plain.nec", decktest::CrLf(plain));
    ASSERT_FALSE(plainListing.empty());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        std::vector<std::string> lines = plain;
        lines[static_cast<std::size_t>(r.line)] = r.text;
        EXPECT_EQ(Listing(root, "written.nec", decktest::CrLf(lines)),
                  plainListing);  // nec2c reads it as the plain line

        Ed& ed = Open(decktest::CrLf(lines));
        Select(ed, r.line);
        for (int n = 2; n <= ed.Cur.BoxCnt; ++n) {
            const std::string field = GetFld(plain[static_cast<std::size_t>(r.line)], -n, "");
            EXPECT_EQ(Box(ed, n)->text().toStdString(), field == "*" ? "" : field) << "box " << n;
        }
        Select(ed, 0);
        ed.AskName = 0;
        ASSERT_TRUE(ed.SaveDeck());
        EXPECT_EQ(ModelFile(), decktest::CrLf(lines));

        Select(ed, r.line);
        Enter(ed, r.box, r.typed);
        ASSERT_TRUE(ed.SaveDeck());
        const std::vector<std::string> saved = Items(ed);
        ASSERT_EQ(saved.size(), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (static_cast<int>(i) != r.line) EXPECT_EQ(saved[i], lines[i]);
        std::vector<std::string> byHand = plain;
        byHand[static_cast<std::size_t>(r.line)] = r.edited;
        EXPECT_EQ(Listing(root, "saved.nec", ModelFile()), Listing(root, "hand.nec", decktest::CrLf(byHand)))
            << saved[static_cast<std::size_t>(r.line)];
        Close();
    }
}

// nec2c's source impedances of a deck file, one per source of each
// frequency; a failed run fails the test.
std::vector<std::complex<double>> Impedances(const testsupport::TempRoot& root, const std::string& name,
                                             const std::string& deck) {
    std::vector<std::complex<double>> z;
    for (const auto& block : testsupport::Nec2cInputBlocks(Listing(root, name, deck)))
        for (const testsupport::Nec2cInput& row : block) z.push_back(row.z);
    EXPECT_FALSE(z.empty()) << deck;
    return z;
}

// Lines with text after their fields ("'" and "!" comments, names glued
// to their first field, TABs, separators of their own): a save without an
// edit keeps the deck byte for byte; one edit keeps the line but for the
// fields edited (and the comment, when its box is edited), and nec2c
// computes the saved deck as the same edit made by hand on a plain deck.
TEST_F(EdWindowTest, EditsKeepWhatStandsAfterTheFields) {
    REQUIRE_TOOL("nec2c");
    const std::vector<std::string> plain = {"CM text after fields",
                                            "CE",
                                            "GW 1 11 0 0 -0.25 0 0 0.25 0.001",
                                            "GW 2 11 0.5 0 -0.25 0.5 0 0.25 0.001",
                                            "GM 10 1 0 0 0 0.3 0 0 2",
                                            "GE 0",
                                            "LD 4 1 6 6 50 0",
                                            "EX 0 1 6 0 1 0",
                                            "FR 0 1 0 0 300",
                                            "XQ",
                                            "EN"};
    struct Row {
        int line;             // the line of the plain deck it stands for
        std::string written;  // how the deck writes it
        int box;              // the box edited
        std::string typed;
        const char* comment;  // typed into the comment box; nullptr leaves it
        std::string saved;    // the line saved
        std::string byHand;   // the plain line edited by hand
    };
    const std::vector<Row> rows = {
        {7, "EX 0 1 6 0 1 0 ' trailing comment", 6, "2", nullptr, "EX 0 1 6 0 2 0 ' trailing comment",
         "EX 0 1 6 0 2 0"},
        {6, "LD 4 1 6 6 50 0   ! other comment", 6, "60", nullptr, "LD 4 1 6 6 60 0   ! other comment",
         "LD 4 1 6 6 60 0"},
        {2, "GW1 11 0 0 -0.25 0 0 0.25 0.001", 3, "13", nullptr, "GW1 13 0 0 -0.25 0 0 0.25 0.001",
         "GW 1 13 0 0 -0.25 0 0 0.25 0.001"},
        {8, "FR0 1 0 0 300", 6, "310", nullptr, "FR0 1 0 0 310", "FR 0 1 0 0 310"},
        {7, "EX0 1 6 0 1 0", 7, "0.5", nullptr, "EX0 1 6 0 1 0.5", "EX 0 1 6 0 1 0.5"},
        {6, "LD\t4\t1\t6\t6\t50\t0\t\t'tab comment", 7, "1e-8", nullptr,
         "LD\t4\t1\t6\t6\t50\t1e-8\t\t'tab comment", "LD 4 1 6 6 50 1e-8"},
        {6, "LD 4\t1  6 6\t50 0\t! TABs inside", 6, "70", nullptr, "LD 4\t1  6 6\t70 0\t! TABs inside",
         "LD 4 1 6 6 70 0"},
        // A field the line lacks is added with the line's own separator.
        {7, "EX 0 1 6 0 1 ' c", 7, "0.5", nullptr, "EX 0 1 6 0 1 0.5 ' c", "EX 0 1 6 0 1 0.5"},
        {7, "EX,0,1,6,0,1 ! c", 7, "0.5", nullptr, "EX,0,1,6,0,1,0.5 ! c", "EX 0 1 6 0 1 0.5"},
        // An emptied last box drops its field, not what follows it.
        {6, "LD 4 1 6 6 50 1e-9 ' c", 7, "", nullptr, "LD 4 1 6 6 50 ' c", "LD 4 1 6 6 50"},
        // The comment box: replaced after its "'", emptied with the blanks
        // before it, new right after the fields (ahead of a "!" comment).
        {7, "EX 0 1 6 0 1 0 ' old", 6, "2", " new", "EX 0 1 6 0 2 0 ' new", "EX 0 1 6 0 2 0"},
        {7, "EX 0 1 6 0 1 0\t' old", 6, "2", "new", "EX 0 1 6 0 2 0\t'new", "EX 0 1 6 0 2 0"},
        {7, "EX 0 1 6 0 1 0  ' old", 6, "2", "", "EX 0 1 6 0 2 0", "EX 0 1 6 0 2 0"},
        {6, "LD 4 1 6 6 50 0 ! x", 6, "60", "c", "LD 4 1 6 6 60 0\t'c ! x", "LD 4 1 6 6 60 0"},
        // GM's tag selection as real decks write it, and a "first.last" range.
        {4, "GM 10 1 0 0 0 0.3 0 0 2.00000E+00 ' copy", 10, "1.00000E+00", nullptr,
         "GM 10 1 0 0 0 0.3 0 0 1.00000E+00 ' copy", "GM 10 1 0 0 0 0.3 0 0 1"},
        {4, "GM\t10\t1\t0\t0\t0\t0.3\t0\t0\t2", 10, "1.2", nullptr, "GM\t10\t1\t0\t0\t0\t0.3\t0\t0\t1.2",
         "GM 10 1 0 0 0 0.3 0 0 1.2"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.written);
        std::vector<std::string> lines = plain;
        lines[static_cast<std::size_t>(r.line)] = r.written;
        Ed& ed = Open(decktest::CrLf(lines));
        Select(ed, r.line);
        Select(ed, 0);
        ed.AskName = 0;
        ASSERT_TRUE(ed.SaveDeck());
        EXPECT_EQ(ModelFile(), decktest::CrLf(lines));

        Select(ed, r.line);
        if (r.comment) ed.TxtC->setText(QString::fromUtf8(r.comment));
        Enter(ed, r.box, r.typed);
        ASSERT_TRUE(ed.SaveDeck());
        // The model read back says only what a range selection makes it say.
        for (const std::string& said : dialogs.messages())
            EXPECT_TRUE(said.starts_with("Dubious range format (x.y) in GM card")) << said;
        dialogs.calls.clear();
        std::vector<std::string> saved = lines;
        saved[static_cast<std::size_t>(r.line)] = r.saved;
        EXPECT_EQ(ModelFile(), decktest::CrLf(saved));
        std::vector<std::string> byHand = plain;
        byHand[static_cast<std::size_t>(r.line)] = r.byHand;
        EXPECT_EQ(Impedances(root, "saved.nec", ModelFile()),
                  Impedances(root, "hand.nec", decktest::CrLf(byHand)));
        Close();
    }
}

// An edited line keeps its own separators whatever the separator chosen
// in the Options menu, unless a box holds an expression with blanks or
// commas inside ("-h / 4", "0.5 mm"): a comma or blank line would cut it
// into several fields, so such a line becomes a TAB line. With every
// separator, one edit leaves
// the other fields as the program's reader reads them: its engine deck
// (SY symbols worked out) equals that of the deck edited by hand, and so
// does nec2c's listing.
TEST_F(EdWindowTest, AnEditKeepsExpressionsWholeWithEverySeparator) {
    REQUIRE_TOOL("nec2c");
    const std::vector<std::string> deck = {"CM expressions",
                                           "CE",
                                           "SY h=1.0, r=0.001, n=5",
                                           "GW\t1\t5\t0\t0\t-h / 4\t0\t0\th / 4\t.001",
                                           "GW\t2\tn mod 3 + 5\t0.3\t0\t-h / 4\t0.3\t0\th / 4\tr * 2",
                                           "GW\t3,5\t0.6\t0\t-h / 4\t0.6\t0\th / 4\t0.5 mm",
                                           "GW\t4\t5\t0.9\t0\t-h/4\t0.9\t0\th/4\t.001",
                                           "GW 5 5 1.2 0 -0.25 1.2 0 0.25 .001",
                                           "GE 0",
                                           "EX\t0\t1\tn / 2 + .5\t0\t1\t0",
                                           "FR 0 1 0 0 150 0",
                                           "XQ",
                                           "EN"};
    struct Row {
        int line, box;
        std::string typed;
        std::string byHand;  // the line edited by hand
        bool tabs;           // the line saved is a TAB line
    };
    const std::vector<Row> rows = {
        {3, 10, ".002", "GW\t1\t5\t0\t0\t-h / 4\t0\t0\th / 4\t.002", true},
        {4, 4, "0.35", "GW\t2\tn mod 3 + 5\t0.35\t0\t-h / 4\t0.3\t0\th / 4\tr * 2", true},
        {5, 10, "0.6 mm", "GW\t3,5\t0.6\t0\t-h / 4\t0.6\t0\th / 4\t0.6 mm", true},
        {6, 3, "7", "GW\t4\t7\t0.9\t0\t-h/4\t0.9\t0\th/4\t.001", true},
        {7, 3, "7", "GW 5 7 1.2 0 -0.25 1.2 0 0.25 .001", false},
        {7, 6, "-h / 4", "GW\t5\t5\t1.2\t0\t-h / 4\t1.2\t0\t0.25\t.001", true},
        {9, 6, "2", "EX\t0\t1\tn / 2 + .5\t0\t2\t0", true},
    };
    // The engine deck the program's reader makes of a model file, and nec2c's listing of it.
    const auto engineDeck = [&](const std::string& file) {
        const int open = EditorOpen;
        EditorOpen = 0;
        const std::string name = fs::path(file).stem().string();
        EXPECT_TRUE(SyConv(ModelDir, file, name + ".inp"));
        EditorOpen = open;
        return root.read("out/" + name + ".inp");
    };
    for (const char* sep : {"\t", ", ", " "}) {
        for (const Row& r : rows) {
            SCOPED_TRACE("separator '" + std::string(sep) + "', line " +
                         deck[static_cast<std::size_t>(r.line)]);
            Ed& ed = Open(decktest::CrLf(deck));
            FieldSep = sep;
            Select(ed, r.line);
            Enter(ed, r.box, r.typed);
            ed.AskName = 0;
            ASSERT_TRUE(ed.SaveDeck());
            const std::vector<std::string> saved = Items(ed);
            ASSERT_EQ(saved.size(), deck.size());
            for (std::size_t i = 0; i < deck.size(); ++i)
                if (static_cast<int>(i) != r.line) EXPECT_EQ(saved[i], deck[i]);
            const std::string& line = saved[static_cast<std::size_t>(r.line)];
            EXPECT_EQ(line.substr(2, 1), r.tabs ? "\t" : " ") << line;
            EXPECT_EQ(EngineFields(line, 12), EngineFields(r.byHand, 12)) << line;
            Close();

            std::vector<std::string> byHand = deck;
            byHand[static_cast<std::size_t>(r.line)] = r.byHand;
            root.write("models/hand.nec", decktest::CrLf(byHand));
            const std::string engine = engineDeck("test.nec"), hand = engineDeck("hand.nec");
            EXPECT_EQ(engine, hand);
            EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages().front();
            dialogs.calls.clear();
            EXPECT_EQ(Listing(root, "saved.nec", engine), Listing(root, "hand.nec", hand));
        }
    }
}

TEST_F(EdWindowTest, StoreRulesAndTheCardBoxLock) {
    Ed& ed = Open("CM 40000 turns\r\nCE\r\nGW 1 5 0 0 0 0 0 1 .001\r\nLD 5 1 1 1 5.8e7\r\nEN\r\n");
    Select(ed, 2);
    Enter(ed, 2, "32700");  // a tag above 32676 is stored as typed
    EXPECT_EQ(Items(ed)[2], "GW 32700 5 0 0 0 0 0 1 .001");
    Select(ed, 2);
    for (int n : {8, 9, 10}) Box(ed, n)->clear();  // trailing blanks are dropped,
    Box(ed, 4)->clear();                           // a blank in between is "0"
    ed.DoKey(13, 0);
    EXPECT_EQ(Items(ed)[2], "GW 32700 5 0 0 0 0");
    Select(ed, 0);
    Enter(ed, 2, "40000 turns, wound tight");
    EXPECT_EQ(Items(ed)[0], "CM 40000 turns, wound tight");

    // The card of an existing line cannot be typed over.
    Select(ed, 3);
    Box(ed, 1)->setText(QStringLiteral("LDX"));
    emit Box(ed, 1)->textEdited(QStringLiteral("LDX"));
    EXPECT_EQ(Box(ed, 1)->text().toStdString(), "LD");

    // The separator chosen in the Options menu goes into lines made later;
    // an edited line keeps its own.
    ed.MnuS_Click(2);
    EXPECT_EQ(FieldSep, ", ");
    EXPECT_TRUE(ed.MnuS[2]->isChecked());
    EXPECT_FALSE(ed.MnuS[1]->isChecked());
    Select(ed, 3);
    Enter(ed, 6, "5.7e7");
    EXPECT_EQ(Items(ed)[3], "LD 5 1 1 1 5.7e7");
    ed.DoKey(45, 0);
    Select(ed, 4);
    Enter(ed, 6, "5.6e7");
    EXPECT_EQ(Items(ed)[4], "LD, 5, 0, 0, 0, 5.6e7");  // nothing of the line above
    EXPECT_EQ(Items(ed)[2], "GW 32700 5 0 0 0 0");

    // Enter on an unchanged line stores nothing.
    DeckDirty = 0;
    const std::vector<std::string> before = Items(ed);
    ed.DoKey(13, 0);
    EXPECT_EQ(Items(ed), before);
    EXPECT_EQ(DeckDirty, 0);
}

TEST_F(EdWindowTest, CutCopyPasteAndDelete) {
    Ed& ed = Open("CM a\r\nCE\r\nGW 1 5 0 0 0 0 0 1 .001\r\nGE 0\r\nEN\r\n");
    QClipboard* clip = QApplication::clipboard();
    // Copy keeps the lines but marks the list changed.
    Select(ed, 2);
    ed.Lst->item(3)->setSelected(true);
    ed.NeedRead = 0;
    ed.DoKey(467, 0);
    EXPECT_EQ(clip->text().toStdString(), "GW 1 5 0 0 0 0 0 1 .001\r\nGE 0\r\n");
    EXPECT_EQ(Items(ed).size(), 5u);
    // Paste with CR LF, LF or CR line ends, an empty line between: both
    // lines before the caret line, which stays current.
    for (const char* text : {"GW 7 1\r\n\r\nGW 8 1", "GW 7 1\n\nGW 8 1\n", "GW 7 1\r\rGW 8 1\r"}) {
        Close();
        Ed& e = Open("CM a\r\nCE\r\nGE 0\r\nEN\r\n");
        Select(e, 2);
        clip->setText(QString::fromUtf8(text));
        e.DoKey(245, 0);
        EXPECT_EQ(Items(e), (std::vector<std::string>{"CM a", "CE", "GW 7 1", "GW 8 1", "GE 0", "EN"}))
            << text;
        EXPECT_EQ(e.Lst->currentRow(), 4) << text;
        EXPECT_EQ(e.Cur.CardName, "GE");
    }
    // Cut and delete remove the selected lines; the end line never goes.
    Close();
    Ed& c = Open("CM a\r\nCE\r\nGW 1 5 0 0 0 0 0 1 .001\r\nGE 0\r\nEN\r\n");
    c.DoKey(465, 0);  // Ctrl+A
    c.Lst->item(0)->setSelected(false);
    c.DoKey(246, 0);  // cut
    EXPECT_EQ(Items(c), (std::vector<std::string>{"CM a"}));
    EXPECT_EQ(c.Lst->count(), 2);
    c.DoKey(245, 0);  // and back
    EXPECT_EQ(Items(c).size(), 5u);
    Select(c, 0);
    c.DoKey(446, 0);
    EXPECT_EQ(Items(c).front(), "CE");
}

TEST_F(EdWindowTest, EditsPendingOnALineFollowItWhenLinesAboveGo) {
    Ed& ed = Open("CM a\r\nCE\r\nGW 1 5 0 0 0 0 0 1 .001\r\nGE 0\r\nEN\r\n");
    Select(ed, 2);
    Box(ed, 3)->setText("9");  // not stored yet
    ed.Lst->item(2)->setSelected(false);
    ed.Lst->item(0)->setSelected(true);
    ed.Lst->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    ed.DoKey(446, 0);  // the menu's delete, the box still showing line 3
    EXPECT_EQ(Items(ed), (std::vector<std::string>{"CE", "GW 1 9 0 0 0 0 0 1 .001", "GE 0", "EN"}));
}

TEST_F(EdWindowTest, CommentToggleAndInsert) {
    Ed& ed = Open("CM a\r\nCE\r\nEX 5 1 11 00 1 0\r\nEN\r\n");
    Select(ed, 2);
    ed.DoKey(213, 0);
    EXPECT_EQ(Items(ed)[2], "'EX 5 1 11 00 1 0");
    EXPECT_TRUE(ed.cmnt->isChecked());
    EXPECT_EQ(ed.Cur.CardName, "' ");
    ed.DoKey(213, 0);
    EXPECT_EQ(Items(ed)[2], "EX 5 1 11 00 1 0");
    // A line inserted after a typed card copies its type.
    ed.DoKey(45, 0);
    EXPECT_EQ(Items(ed)[3], "EX\t5");
    EXPECT_EQ(ed.EditState, 'I');
    EXPECT_EQ(ed.Lst->currentRow(), 3);

    Close();
    Ed& empty = Open("");
    empty.DoKey(45, 0);
    EXPECT_EQ(Items(empty), (std::vector<std::string>{"CM"}));
}

TEST_F(EdWindowTest, SaveFlows) {
    // A cancelled save dialog: nothing saved, the next plain save writes
    // under the current name.
    // A new deck: one CM line, asking for a name at the first save.
    Ed& ed = Open("CM a\r\nEN\r\n", "dip", ".nec");
    ed.New_Click();
    EXPECT_EQ(ModelName, "_new");
    EXPECT_EQ(Items(ed), (std::vector<std::string>{"CM"}));
    EXPECT_EQ(DeckDirty, -1);
    dialogs.fileAnswers.push_back(std::nullopt);
    EXPECT_FALSE(ed.SaveDeck());
    EXPECT_EQ(DeckDirty, -1);
    EXPECT_TRUE(ed.SaveDeck());
    EXPECT_EQ(ModelFile("_new.nec"), "CM\r\n");
    EXPECT_EQ(ModelFile("dip.nec"), "CM a\r\nEN\r\n");

    // An AO model always asks and moves to the chosen file.
    ModelExt = ".ant";
    dialogs.fileAnswers.push_back(RootDir + "models/chosen.nec");
    DeckDirty = -1;
    EXPECT_TRUE(ed.SaveDeck());
    EXPECT_EQ(ModelName, "chosen");
    EXPECT_EQ(ModelExt, ".nec");
    EXPECT_EQ(Reload, -1);
    EXPECT_EQ(ModelFile("chosen.nec"), "CM\r\n");

    // An engine listing is never written over, and the deck stays unsaved.
    ModelExt = ".out";
    DeckDirty = -1;
    EXPECT_FALSE(ed.SaveDeck());
    EXPECT_FALSE(fs::exists(root / "models/chosen.out"));
    EXPECT_EQ(DeckDirty, -1);

    // A failed write keeps the deck unsaved; Yes to the question then
    // counts as Cancel and the window stays.
    ModelExt = ".nec";
    ModelDir = RootDir + "missing/";
    dialogs.msgAnswers.push_back(platform::AnsYes);
    EXPECT_FALSE(ed.AskSave());
    EXPECT_EQ(DeckDirty, -1);
    dialogs.msgAnswers.push_back(platform::AnsYes);
    EXPECT_FALSE(Ed::Unload());
    EXPECT_TRUE(Ed::IfLoaded());
    EXPECT_EQ(EditorOpen, 1);
}

// Card and run card lines cut and pasted before another line at random,
// on decks of separated load groups, two coupling cards over three runs, a
// symbol defined twice and two structures: the editor writes the lines as
// they stand, and the save asks (naming a card) exactly where what nec2c
// computes (impedances, isolation tables, the solutions) is no longer what
// the deck read computes.
TEST_F(EdWindowTest, CardLinesMovedAskExactlyWhereNec2cComputesOtherwise) {
    REQUIRE_TOOL("nec2c");
    std::mt19937 random(113);
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    const auto judged = [](const std::string& line) {
        const std::string name = line.substr(0, 2);
        return name == "LD" || name == "EX" || name == "CP" || name == "NT" || name == "TL" || name == "XQ";
    };
    for (const std::vector<std::string>& d :
         {segedit::kSplitGroups, segedit::kTwoCouplings, segedit::kSymbolAgain, segedit::kTwoStructures}) {
        root.write("read.nec", decktest::CrLf(d));
        const segedit::Results read = segedit::Computed(root / "read.nec");
        ASSERT_FALSE(read.z.empty()) << decktest::CrLf(d);
        const std::size_t ge = static_cast<std::size_t>(std::find(d.begin(), d.end(), "GE 0") - d.begin());
        for (int run = 0; run < 5; ++run) {
            std::vector<std::size_t> cards;
            for (std::size_t i = ge + 1; i < d.size(); ++i)
                if (judged(d[i])) cards.push_back(i);
            const std::size_t from = cards[pick(cards.size())];
            // Pasted before a line after the first GE and up to EN, the
            // cut line gone.
            const std::size_t to = ge + 1 + pick(d.size() - ge - 2);
            SCOPED_TRACE(d[from] + " before line " + std::to_string(to));
            Close();
            Ed& ed = Open(decktest::CrLf(d));
            Select(ed, static_cast<int>(from));
            ed.DoKey(246, 0);
            Select(ed, static_cast<int>(to));
            ed.DoKey(245, 0);
            const bool asked = SavedAsking(ed);
            Close();  // the run preparation reads the card editor's list while it is open
            EXPECT_EQ(segedit::SameResults(segedit::Computed(root / "saved.nec"), read), !asked)
                << ModelFile();
        }
    }
}

// A card line inserted at random (Ins, the card picked, its boxes typed),
// a copy of a load, source, line or coupling card of the deck, on the same
// decks. Inserted beside a card of its kind, it joins that card's group;
// standing alone it begins a group of its own, and the group it follows
// is then in force no more in the runs after it. The hand edit adds the
// card to the cards in force: a lone card follows copies of that group,
// unless that group is the very card alone (no symbol defined anew
// between), which it then replaces by the same: nothing changes.
// The save asks (naming a card) exactly where nec2c computes from the
// deck saved (impedances, isolation tables) otherwise than from the hand
// edit.
TEST_F(EdWindowTest, CardLinesInsertedAskExactlyWhereTheyDisplaceAGroup) {
    REQUIRE_TOOL("nec2c");
    std::mt19937 random(114);
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    // The family of a card that acts in the runs; 'p' a print card or a
    // symbol (which the pre-processor takes out), which breaks no group; 0
    // any other card.
    const auto family = [](const std::string& line) {
        const std::string name = line.substr(0, 2);
        if (name == "LD" || name == "EX" || name == "CP") return name[0];
        if (name == "NT" || name == "TL") return 'N';
        return name == "PT" || name == "PQ" || name == "SY" ? 'p' : '\0';
    };
    for (const std::vector<std::string>& d :
         {segedit::kSplitGroups, segedit::kTwoCouplings, segedit::kSymbolAgain, segedit::kTwoStructures}) {
        const std::size_t ge = static_cast<std::size_t>(std::find(d.begin(), d.end(), "GE 0") - d.begin());
        std::vector<std::size_t> cards;
        for (std::size_t i = ge + 1; i < d.size(); ++i)
            if (family(d[i]) != 0 && family(d[i]) != 'p') cards.push_back(i);
        for (int run = 0; run < 6; ++run) {
            const std::string card = d[cards[pick(cards.size())]];
            const char kind = family(card);
            // Inserted before line at, after the first GE and up to EN.
            const std::size_t at = ge + 1 + pick(d.size() - ge - 1);
            const auto neighbour = [&](std::size_t i, int step) {
                for (; i > ge && i < d.size(); i += static_cast<std::size_t>(step))
                    if (family(d[i]) != 'p') return family(d[i]);
                return '\0';
            };
            const char before = neighbour(at - 1, -1), after = neighbour(at, 1);
            // Not into a group of another kind, which it would cut in two.
            if (before != 0 && before == after && before != kind) continue;
            std::vector<std::string> saved = d, hand = d;
            saved.insert(saved.begin() + static_cast<std::ptrdiff_t>(at), card);
            hand = saved;
            if (before != kind && after != kind) {
                // The group of its kind in force where it stands, in its
                // structure: copied before it by hand.
                std::vector<std::string> group;
                std::size_t last = ge;
                for (std::size_t i = ge + 1; i < at; ++i) {
                    if (d[i] == "NX") group.clear();
                    if (family(d[i]) != kind) continue;
                    if (neighbour(i - 1, -1) != kind) group.clear();
                    group.push_back(d[i]);
                    last = i;
                }
                // (The same text after an SY line may read other values.)
                const bool same =
                    group == std::vector<std::string>{card} &&
                    std::none_of(d.begin() + static_cast<std::ptrdiff_t>(last),
                                 d.begin() + static_cast<std::ptrdiff_t>(at),
                                 [](const std::string& line) { return line.rfind("SY", 0) == 0; });
                if (!same)
                    hand.insert(hand.begin() + static_cast<std::ptrdiff_t>(at), group.begin(), group.end());
            }
            SCOPED_TRACE(card + " inserted before line " + std::to_string(at));
            Close();
            Ed& ed = Open(decktest::CrLf(d));
            Select(ed, static_cast<int>(at) - 1);
            ed.DoKey(45, 0);
            ASSERT_TRUE(testsupport::PollUntil([&] { return ed.CmbCard->isVisible(); }));
            const int item = ed.CmbCard->findText(QString::fromStdString(card.substr(0, 2)), Qt::MatchStartsWith);
            ed.CmbCard->setCurrentIndex(item);
            emit ed.CmbCard->activated(item);
            ed.TxtC->setFocus();
            ASSERT_TRUE(testsupport::PollUntil([&] { return !ed.CmbCard->isVisible(); }));
            ASSERT_EQ(Box(ed, 1)->text().toStdString(), card.substr(0, 2));
            const LineFields held = FillFields(ed.Cur, ed.Cur.BoxCnt, card);
            for (int n = 2; n <= ed.Cur.BoxCnt; ++n)
                Box(ed, n)->setText(QString::fromStdString(held.Fields[static_cast<std::size_t>(n)]));
            ed.DoKey(13, 0);
            ASSERT_EQ(CardShown(Items(ed)[at]), card);
            const bool asked = SavedAsking(ed);
            root.write("hand.nec", decktest::CrLf(hand));
            Close();  // the run preparation reads the card editor's list while it is open
            EXPECT_EQ(segedit::SameResults(segedit::Computed(root / "saved.nec"), segedit::Computed(root / "hand.nec")),
                      !asked)
                << ModelFile() << "\nby hand:\n"
                << decktest::CrLf(hand);
        }
    }
}

// A line deleted that nec2c needs to keep two groups of loads apart (the
// load it overrode is in force again), or a wire card that structure
// numbers count: the save names the cards it would move by their lines as
// read, and its default keeps the file.
TEST_F(EdWindowTest, ASaveThatWouldMoveCardsAsksFirst) {
    const std::string deck =
        "CM a\r\nCE\r\nGW 1 9 0 0 -0.3 0 0 0.3 0.001\r\nGW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001\r\nGE 0\r\n"
        "LD 4 2 5 5 500 0\r\nEX 0 0 5 0 1 0\r\nLD 4 1 2 2 40 0\r\nFR 0 1 0 0 250\r\nEN\r\n";
    struct Case {
        int row;  // the line deleted
        std::vector<std::string> named;
    };
    for (const Case& c : {Case{6, {"LD 4 2 5 5 500 0"}}, Case{2, {"LD 4 1 2 2 40 0", "EX 0 0 5 0 1 0"}}}) {
        SCOPED_TRACE(c.row);
        Close();
        Ed& ed = Open(deck);
        Select(ed, c.row);
        ed.DoKey(446, 0);
        dialogs.calls.clear();
        ASSERT_TRUE(ed.Save_Click());
        ASSERT_EQ(dialogs.calls.size(), 1u);
        for (const std::string& line : c.named)
            EXPECT_NE(dialogs.calls[0].text.find("\n" + line + "\n"), std::string::npos)
                << dialogs.calls[0].text;
        EXPECT_EQ(ModelFile("test.nec"), deck);
        EXPECT_NE(DeckDirty, 0);
        dialogs.msgAnswers.push_back(platform::AnsYes);
        ed.Save_Click();
        EXPECT_NE(ModelFile("test.nec"), deck);
        // Saved, the deck is the one the next save compares with.
        dialogs.calls.clear();
        ed.Save_Click();
        EXPECT_TRUE(dialogs.calls.empty());
    }
}

// The card editor writes the lines as the user left them, so a line deleted
// or a field typed that moves a card elsewhere leaves it to the check before
// the save: a source counted over the structure after NX (the second
// structure's wire deleted), one counted over wires whose count a symbol
// gives that is defined twice (read in line order), a load that reads
// another definition of its symbol once an SY line was cut and pasted below
// it (also when the other definition was typed anew) is named.
TEST_F(EdWindowTest, ASaveNamesACardAnEditMovedInALaterStructureOrThroughASymbol) {
    // The source reads f=5, the load f=8.
    static const std::string kTwiceDefined =
        "CM\r\nCE\r\nSY f=5\r\nSY h=0.3\r\nGW 1 9 0 0 -h 0 0 h 0.001\r\nGW 2 9 0.25 0 -h 0.25 0 h 0.001\r\n"
        "GE 0\r\nEX 0 1 f 0 1 0\r\nSY f=8\r\nLD 4 2 f f 50 0\r\nFR 0 1 0 0 250\r\nXQ\r\nEN\r\n";
    // Line from cut, pasted before line to of what is left.
    const auto MoveLine = [](Ed& ed, int from, int to) {
        Select(ed, from);
        ed.DoKey(246, 0);
        Select(ed, to);
        ed.DoKey(245, 0);
    };
    struct Case {
        const char* what;
        std::string deck;
        std::function<void(Ed&)> edit;
        std::string named;
    };
    const std::vector<Case> cases{
        {"the second structure's first wire deleted",
         "CM\r\nCE\r\nGW 1 11 0 0 -0.25 0 0 0.25 0.001\r\nGE 0\r\nEX 0 1 6 0 1 0\r\nFR 0 1 0 0 300\r\n"
         "XQ\r\nNX\r\nCM\r\nCE\r\nGW 1 11 0 0 -0.3 0 0 0.3 0.001\r\nGW 2 11 0.4 0 -0.3 0.4 0 0.3 0.001\r\n"
         "GE 0\r\nEX 0 0 17 0 1 0\r\nFR 0 1 0 0 300\r\nXQ\r\nEN\r\n",
         [](Ed& ed) {
             Select(ed, 10);
             ed.DoKey(446, 0);
         },
         "EX 0 0 17 0 1 0"},
        {"a count given by a symbol defined twice changed",
         "CM\r\nCE\r\nSY n=9\r\nGW 1 n 0 0 -0.25 0 0 0.25 0.001\r\nSY n=5\r\n"
         "GW 2 n 0.5 0 -0.25 0.5 0 0.25 0.001\r\nGE 0\r\nEX 0 0 14 0 1 0\r\nFR 0 1 0 0 300\r\nXQ\r\nEN\r\n",
         [](Ed& ed) {
             Select(ed, 3);
             Enter(ed, 3, "7");
         },
         "EX 0 0 14 0 1 0"},
        {"a symbol's second definition cut and pasted below the load that read it", kTwiceDefined,
         [&](Ed& ed) { MoveLine(ed, 8, 9); }, "LD 4 2 f f 50 0"},
        {"the first definition typed anew, the second moved below the load", kTwiceDefined,
         [&](Ed& ed) {
             Select(ed, 2);
             Box(ed, 2)->setText("f=6");
             ed.DoKey(13, 0);
             MoveLine(ed, 8, 9);
         },
         "LD 4 2 f f 50 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Close();
        Ed& ed = Open(c.deck);
        c.edit(ed);
        dialogs.calls.clear();
        ASSERT_TRUE(ed.Save_Click());
        ASSERT_FALSE(dialogs.calls.empty());
        EXPECT_NE(dialogs.calls.back().text.find("\n" + c.named + "\n"), std::string::npos)
            << dialogs.calls.back().text;
        EXPECT_EQ(ModelFile("test.nec"), c.deck);
    }
}

// Each structure (NX) counts its own tags: a second structure that uses
// the first's tags again opens and saves without a word, and the file holds
// the edit as made by hand.
TEST_F(EdWindowTest, TwoStructuresThatUseTheSameTagsSave) {
    const std::string deck =
        "CM two structures\r\nCE\r\nGW 1 9 0 0 -0.3 0 0 0.3 0.001\r\nGW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001\r\n"
        "GE 0\r\nEX 0 1 5 0 1 0\r\nLD 4 2 5 5 50 0\r\nFR 0 1 0 0 250\r\nXQ\r\nNX\r\nCM second\r\nCE\r\n"
        "GW 1 11 0 0 -0.3 0 0 0.3 0.001\r\nGW 2 11 0.4 0 -0.3 0.4 0 0.3 0.001\r\nGE 0\r\nEX 0 0 17 0 1 0\r\n"
        "LD 4 2 6 6 50 0\r\nFR 0 1 0 0 250\r\nXQ\r\nEN\r\n";
    dialogs.calls.clear();
    Ed& ed = Open(deck);
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages().front();
    Select(ed, 0);
    ed.TxtC->setText("x");
    ed.DoKey(13, 0);
    ASSERT_TRUE(ed.Save_Click());
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages().front();
    std::string byHand = deck;
    byHand.replace(0, 17, "CM two structures\t'x");
    EXPECT_EQ(ModelFile(), byHand);
    EXPECT_EQ(DeckDirty, 0);
}

TEST_F(EdWindowTest, CloseAsksAndNoDiscards) {
    Ed& ed = Open("CM a\r\nCE\r\nGW 1 5 0 0 0 0 0 1 .001\r\nEN\r\n");
    Select(ed, 2);
    Enter(ed, 3, "9");
    dialogs.msgAnswers.push_back(platform::AnsCancel);
    ed.DoKey(27, 0);  // Esc
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(Ed::IfLoaded());
    EXPECT_EQ(dialogs.messages().back(), "Nec input file has changed, save changes ? ");
    dialogs.msgAnswers.push_back(platform::AnsNo);
    EXPECT_TRUE(Ed::Unload());
    EXPECT_EQ(DeckDirty, 0);
    EXPECT_EQ(Reload, 1);
    EXPECT_EQ(EditorOpen, 0);
    EXPECT_EQ(ModelFile(), "CM a\r\nCE\r\nGW 1 5 0 0 0 0 0 1 .001\r\nEN\r\n");
}

TEST_F(EdWindowTest, TheDeckAsShownReachesTheModel) {
    Ed& ed = Open(
        "CM a\r\nCE\r\nSY len=2\r\nGW 1 5 0 0 0 0 0 len .001\r\nGW2 5 1 0 0 1 0 1 .001\r\nGE 0\r\nEN\r\n");
    Select(ed, 2);
    Enter(ed, 2, "len=4");
    ASSERT_EQ(WirCnt, 2);
    EXPECT_DOUBLE_EQ(WireTab.Z2[1], 4);
    Select(ed, 4);
    EXPECT_EQ(EdWireNr, 2);  // its tag after a glued name
    EXPECT_EQ(G::State().SelWire, 2);
    EXPECT_EQ(ModelFile().find("len=4"), std::string::npos);  // not saved

    // A wire identified in the geometry window selects its GW line.
    ActWin = 114;
    EXPECT_TRUE(SelEdWire(1));
    EXPECT_EQ(ed.Lst->currentRow(), 3);
    EXPECT_EQ(ed.Cur.CardName, "GW");
    EXPECT_FALSE(ed.Lst->item(4)->isSelected());
}

TEST_F(EdWindowTest, PickersWriteTheirChoiceIntoTheBoxes) {
    Ed& ed = Open(
        "CM a\r\nCE\r\nGN 2 0 0 0 13.5 0.0051\r\nGN 2 0 0 0 14 0.005\r\nLD 5 1 1 1 sigcu\r\n"
        "LD 5 1 1 1 5.8e7*0.9\r\n"
        "RP 0 37 73 1 0 0 5 5\r\nEX 0 1 11 0 1 0\r\nEX 1 1 1 0 90\r\nLD 5 1 1 1 5.75e7\r\nEN\r\n");
    const auto focusBox = [&](int n) {
        Box(ed, n)->setFocus();
        platform::PumpEvents();
    };
    // Ground: 13.5 / 0.0051 is the preset 13 / 0.005 within 5 %; leaving
    // the picker without a choice keeps the values, choosing the preset
    // takes its values.
    Select(ed, 2);
    focusBox(6);
    ASSERT_TRUE(ed.CmbGnd->isVisible());
    EXPECT_EQ(ed.CmbGnd->currentText().toStdString(), "Average");
    ed.TxtC->setFocus();
    platform::PumpEvents();
    EXPECT_FALSE(ed.CmbGnd->isVisible());
    EXPECT_EQ(Box(ed, 6)->text().toStdString(), "13.5");
    EXPECT_EQ(Box(ed, 7)->text().toStdString(), "0.0051");
    focusBox(6);
    emit ed.CmbGnd->activated(ed.CmbGnd->currentIndex());
    ed.TxtC->setFocus();
    platform::PumpEvents();
    EXPECT_EQ(Box(ed, 6)->text().toStdString(), "13");
    EXPECT_EQ(Box(ed, 7)->text().toStdString(), "0.005");
    Select(ed, 3);
    focusBox(6);
    EXPECT_EQ(ed.CmbGnd->currentIndex(), 0);
    EXPECT_EQ(ed.CmbGnd->currentText().toStdString(), "14, 0.005");
    ed.TxtC->setFocus();
    platform::PumpEvents();
    EXPECT_EQ(Box(ed, 6)->text().toStdString(), "14");

    // A symbol in the conductivity box survives the material picker.
    Select(ed, 4);
    focusBox(6);
    ASSERT_TRUE(ed.CmbLD5->isVisible());
    ed.TxtC->setFocus();
    platform::PumpEvents();
    EXPECT_EQ(Box(ed, 6)->text().toStdString(), "sigcu");

    // An expression is not matched with Copper, and stays as typed.
    Select(ed, 5);
    focusBox(6);
    EXPECT_EQ(ed.CmbLD5->currentIndex(), 0);
    ed.TxtC->setFocus();
    platform::PumpEvents();
    EXPECT_EQ(Box(ed, 6)->text().toStdString(), "5.8e7*0.9");

    // Option digits: RP's single digit padded to four; a choice sets one.
    Select(ed, 6);
    focusBox(5);
    EXPECT_EQ(Box(ed, 5)->text().toStdString(), "0001");
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(ed.CmbXnda[i]->isVisible()) << i;
    ed.CmbXnda[1]->setCurrentIndex(2);
    emit ed.CmbXnda[1]->activated(2);
    EXPECT_EQ(Box(ed, 5)->text().toStdString(), "0201");
    Select(ed, 7);
    focusBox(5);
    EXPECT_TRUE(ed.CmbXnda[1]->isVisible());
    EXPECT_FALSE(ed.CmbXnda[2]->isVisible());
    Select(ed, 8);
    focusBox(5);
    EXPECT_TRUE(ed.CmbXnda[0]->isVisible());
    EXPECT_FALSE(ed.CmbXnda[1]->isVisible());

    // A conductivity within 1 % of Copper shows Copper and stays as written
    // when nothing is chosen.
    ed.Lst->setFocus();
    Select(ed, 9);
    focusBox(6);
    EXPECT_EQ(ed.CmbLD5->currentText().toStdString(), "Copper");
    ed.TxtC->setFocus();
    platform::PumpEvents();
    EXPECT_EQ(Box(ed, 6)->text().toStdString(), "5.75e7");
    ed.StoreLine();
    EXPECT_EQ(ed.Lines()[9], "LD 5 1 1 1 5.75e7");
}

// A new line's boxes show what the line holds, never the fields of
// another line; a card chosen for it keeps none of them, in the boxes or
// in the file saved.
TEST_F(EdWindowTest, ANewLineHoldsOnlyWhatIsTypedIntoIt) {
    struct Case {
        const char* deck;
        int row;
        const char* card;
        const char* inserted;  // the new line before a card is chosen
        const char* saved;     // the new line in the saved file
    };
    const Case cases[] = {
        {"CM a\r\nCE\r\nGW 1 5 0 0 0 0 0 1 .001\r\nEN\r\n", 2, "EX", "GW", "EX"},
        {"CM a\r\nCE\r\nGW 1 9 0 0 -1 0 0 1 .001\r\nGE 0\r\nLD 4 2 5 5 500 0\r\nLD 4 1 2 2 40 "
         "0\r\nEX 0 1 5 0 1 0\r\nEN\r\n",
         4, "PT", "LD\t4", "PT"},
        {"CM a\r\nCE\r\nGW 1 9 0 0 -1 0 0 1 .001\r\nGE 0\r\nLD 4 2 5 5 500 0\r\nLD 4 1 2 2 40 "
         "0\r\nEX 0 1 5 0 1 0\r\nEN\r\n",
         5, "CP", "LD\t4", "CP"},
    };
    for (const Case& c : cases) {
        Ed& ed = Open(c.deck);
        Select(ed, c.row + 1);  // boxes filled from another line first
        Select(ed, c.row);
        ed.DoKey(45, 0);  // the card picker opens on the new line
        platform::PumpEvents();
        const int at = c.row + 1;
        EXPECT_EQ(Items(ed)[at], c.inserted) << c.card;
        const LineFields held = FillFields(ed.Cur, ed.Cur.BoxCnt, Items(ed)[at]);
        for (int n = 2; n <= ed.Cur.BoxCnt; ++n)
            EXPECT_EQ(Box(ed, n)->text().toStdString(), held.Fields[static_cast<std::size_t>(n)])
                << c.card << " box " << n;
        ASSERT_TRUE(ed.CmbCard->isVisible());
        const int item = ed.CmbCard->findText(QString::fromUtf8(c.card), Qt::MatchStartsWith);
        ed.CmbCard->setCurrentIndex(item);
        emit ed.CmbCard->activated(item);
        ed.TxtC->setFocus();
        platform::PumpEvents();
        EXPECT_EQ(Box(ed, 1)->text().toStdString(), c.card);
        for (int n = 2; n <= ed.Cur.BoxCnt; ++n)
            EXPECT_EQ(Box(ed, n)->text().toStdString(), "") << c.card << " box " << n;
        ed.AskName = 0;
        ASSERT_TRUE(ed.Save_Click()) << c.card;
        const std::vector<std::string> lines = SplitPaste(ModelFile());
        ASSERT_GT(lines.size(), static_cast<std::size_t>(at));
        EXPECT_EQ(lines[static_cast<std::size_t>(at)], c.saved) << ModelFile();
        Close();
    }
}

TEST_F(EdWindowTest, WithoutCardDescriptionsTheWindowCloses) {
    fs::remove(root / "data/Edit2.txt");
    Model("CM a\r\nEN\r\n");
    Ed::Load();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Ed::IfLoaded());
    EXPECT_EQ(EditorOpen, 0);
    ASSERT_FALSE(dialogs.messages().empty());
    EXPECT_NE(dialogs.messages().front().find("Edit2.txt"), std::string::npos);
    EXPECT_EQ(ModelFile(), "CM a\r\nEN\r\n");
}

// On a new line Enter walks on: the card picker to the type picker, the
// type picker to the third box (the tag), with no second picker opened on
// the way and no second caret in the type box.
TEST_F(EdWindowTest, EnterOnANewLineWalksToTheTag) {
    Ed& ed = Open("CM a\r\nCE\r\nGW 1 5 0 0 0 0 0 1 .001\r\nEX 0 1 3 0 1 0\r\nEN\r\n");
    Select(ed, 3);
    ed.DoKey(45, 0);
    platform::PumpEvents();
    ASSERT_TRUE(ed.CmbCard->isVisible());
    ASSERT_EQ(ed.CmbCard->currentText().left(2).toStdString(), "EX");
    Press(ed.CmbCard, Qt::Key_Return);
    EXPECT_FALSE(ed.CmbCard->isVisible());
    ASSERT_TRUE(ed.CmbTyp->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), ed.CmbTyp);
    Press(ed.CmbTyp, Qt::Key_Return);
    EXPECT_FALSE(ed.CmbTyp->isVisible());
    EXPECT_FALSE(ed.CmbCard->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Box(ed, 3));
    EXPECT_EQ(Box(ed, 2)->text().toStdString(), "0");
    EXPECT_FALSE(Box(ed, 2)->hasFocus());
    // Typing goes into the tag box; Enter stores the new line.
    Press(Box(ed, 3), Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    Press(Box(ed, 3), Qt::Key_Return);
    EXPECT_EQ(Items(ed)[4], "EX\t0\t7");
}

// Up or Down from a box shows the line above or below in the same box
// with its whole text selected, so that what is typed replaces it.
TEST_F(EdWindowTest, UpAndDownFromABoxSelectItsWholeText) {
    Ed& ed = Open("CM a\r\nCE\r\nGW 1 5 0 0 0 0 0 1 .001\r\nGW 2 20 0 0 1 0 0 2 .001\r\nEN\r\n");
    Select(ed, 2);
    QLineEdit* segs = Box(ed, 3);
    segs->setFocus();
    platform::PumpEvents();
    segs->end(false);
    Press(segs, Qt::Key_Down);
    EXPECT_EQ(ed.Lst->currentRow(), 3);
    EXPECT_EQ(QApplication::focusWidget(), segs);
    EXPECT_EQ(segs->selectedText(), QStringLiteral("20"));
    Press(segs, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    Press(segs, Qt::Key_Return);
    EXPECT_EQ(Items(ed)[3], "GW 2 2 0 0 1 0 0 2 .001");
    segs->end(false);
    Press(segs, Qt::Key_Up);
    EXPECT_EQ(ed.Lst->currentRow(), 2);
    EXPECT_EQ(segs->selectedText(), QStringLiteral("5"));
}

TEST_F(EdWindowTest, KeysOfTheListAndTheBoxes) {
    Ed& ed = Open("CM a\r\nCE\r\nGW 1 5 0 0 0 0 0 1 .001\r\nEN\r\n");
    Select(ed, 3);
    // Down on the last deck line reaches the end line, which shows no frame.
    Press(ed.Lst, Qt::Key_Down);
    EXPECT_EQ(ed.Lst->currentRow(), 4);
    EXPECT_EQ(ed.Cur.FrameCls, kNoFrame);
    EXPECT_FALSE(ed.TxtC->isVisible());
    // A mouse press there moves the caret back to the last deck line.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(ed.Lst->viewport(), &release);
    EXPECT_EQ(ed.Lst->currentRow(), 3);
    // Letters typed into the list do nothing; Up moves the caret.
    Press(ed.Lst, Qt::Key_G);
    EXPECT_EQ(ed.Lst->currentRow(), 3);
    Press(ed.Lst, Qt::Key_Up);
    EXPECT_EQ(ed.Cur.CardName, "GW");
    // In a box: letters are typed, F3 hands 114 to the main loop and the box
    // keeps its text, Shift+Enter comments the line out.
    Press(Box(ed, 3), Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    EXPECT_EQ(KeyQueue[0], 0);
    const QString typed = Box(ed, 3)->text();
    EXPECT_EQ(typed, QStringLiteral("7"));  // the whole text was selected
    Press(Box(ed, 3), Qt::Key_F3);
    EXPECT_EQ(KeyQueue[0], 114);
    EXPECT_EQ(Box(ed, 3)->text(), typed);
    KeyQueue[0] = 0;
    Press(Box(ed, 3), Qt::Key_Return);
    EXPECT_EQ(Items(ed)[2].substr(0, 5), "GW 1 ");
    Press(ed.Lst, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Items(ed)[2].front(), '\'');
    // Ctrl+C and Ctrl+V in the list act on lines.
    Press(ed.Lst, Qt::Key_C, Qt::ControlModifier);
    Press(ed.Lst, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Items(ed).size(), 5u);
    EXPECT_EQ(Items(ed)[2], Items(ed)[3]);
    // Esc with unsaved changes asks; Cancel keeps the window.
    dialogs.msgAnswers.push_back(platform::AnsCancel);
    Press(ed.Lst, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Ed::IfLoaded());
}

TEST_F(EdWindowTest, OpenReplacesTheListAndAsksFirst) {
    root.write("models/other.nec", "CM other\r\nCE\r\nGW 1 5 0 0 0 0 0 2 .001\r\nEN\r\n");
    Ed& ed = Open("CM a\r\nCE\r\nGW 1 5 0 0 0 0 0 1 .001\r\nEN\r\n");
    Select(ed, 2);
    Enter(ed, 3, "9");
    // Cancel to the question: nothing opens.
    dialogs.msgAnswers.push_back(platform::AnsCancel);
    ed.Open_Click();
    EXPECT_TRUE(dialogs.fileRequests.empty());
    EXPECT_EQ(Items(ed)[2], "GW 1 9 0 0 0 0 0 1 .001");
    // No, then the other model.
    dialogs.msgAnswers.push_back(platform::AnsNo);
    dialogs.fileAnswers.push_back(RootDir + "models/other.nec");
    ed.Open_Click();
    EXPECT_EQ(ModelName, "other");
    EXPECT_EQ(DeckDirty, 0);
    EXPECT_EQ(Items(ed), (std::vector<std::string>{"CM other", "CE", "GW 1 5 0 0 0 0 0 2 .001", "EN"}));
    EXPECT_EQ(ed.Lst->currentRow(), 0);
    ASSERT_EQ(WirCnt, 1);
    EXPECT_DOUBLE_EQ(WireTab.Z2[1], 2);
    EXPECT_EQ(ModelFile(), "CM a\r\nCE\r\nGW 1 5 0 0 0 0 0 1 .001\r\nEN\r\n");
}

// Regression: the editor could be made 50 x 50, every box cut without a
// mark; at 320 x 200 its Comnt, Ins, Del, save and run buttons ran off the
// right edge; at its default size GE's caption read "Grounc". At its
// default size and at its least size, told to the window system, every
// control of each kind of frame stands whole, inside the window, over no
// other, its caption whole.
// Every field box of a wire, source, load, frequency and pattern line:
// what no number box may take (and a segment count of 0, a frequency of 0
// and below) is refused on Enter, on a move to another line, on a save, a
// run and an F key, with a message naming the box by its label and what
// was typed; the box gets back its field and the line stays as it was. A
// blank box is stored as the line holds it (0, or no field at the end): a
// TAB typed counts as a blank and never splits a field. The values typed
// then are saved as typed, and nec2c runs the saved deck.
// Every field of every card takes only what nec2c reads as its value:
// each refused text is named, the box gets its field back and the line
// stays as it was. Good values typed after (numbers written with one more
// digit) are saved, and nec2c computes the saved deck as the deck opened.
TEST_F(EdWindowTest, EveryFieldOfEveryCardTakesOnlyWhatNec2cReads) {
    REQUIRE_TOOL("nec2c");
    const std::string deck = testsupport::ReadFile(testsupport::DataPath("deck/every-card.nec"));
    Ed& ed = Open(deck);
    std::set<std::string> cards;
    int fields = 0;
    for (int row = 0; row < static_cast<int>(Items(ed).size()); ++row) {
        Select(ed, row);
        const bool geometry = ed.Cur.FrameCls == kGeometryFrame;
        if (!geometry && ed.Cur.FrameCls != kControlFrame) continue;
        cards.insert(ed.Cur.CardName);
        for (int n = 2; n <= ed.Cur.BoxCnt; ++n) {
            Select(ed, row);
            if (!Box(ed, n)->isVisible()) continue;
            const std::string label =
                ed.lbl[static_cast<std::size_t>(ed.Cur.BoxOfs + n)]->text().toStdString();
            SCOPED_TRACE(ed.Cur.CardName + " " + label);
            // The engine's integer fields: I1, I2 of a geometry card, I1 ..
            // I4 of the others. The tag GM reads from its F7 is a number
            // of 16 bits in any form ("1e1", "3.5" the tags 3 to 5).
            const bool whole = geometry ? n <= 3 : n <= 5;
            std::vector<std::string> outside =
                whole ? std::vector<std::string>{"40000", "40000+0"} : std::vector<std::string>{"1e30*2"};
            if (label == "From tag") outside = {"40000", "-40000", "40000+0", "3.5e5"};
            if (label == "Segs") outside = {"0", "-21", "40000", "0+0"};
            if (label == "Start MHz") outside = {"0", "-14", "-14+0"};
            const std::vector<std::string> lines = Items(ed);
            const std::string held = Box(ed, n)->text().toStdString();
            testsupport::WalkRefusals(dialogs, label, testsupport::RefusedTexts(outside, whole, false), held,
                                      [&](const std::string& text) {
                                          Select(ed, row);
                                          Enter(ed, n, text);
                                          EXPECT_EQ(Items(ed), lines);
                                          EXPECT_EQ(ed.Lst->currentRow(), row);
                                          return Box(ed, n)->text().toStdString();
                                      });
            // One more digit: a zero after a number's last decimal.
            const std::size_t e = held.find_first_of("eE");
            std::string good = held;
            if (!whole) good.insert(std::min(e, held.size()), held.find('.') < e ? "0" : ".0");
            const std::size_t said = dialogs.messages().size();
            Select(ed, row);
            Enter(ed, n, good);
            EXPECT_EQ(dialogs.messages().size(), said) << dialogs.messages().back();
            ++fields;
        }
    }
    EXPECT_EQ(cards, (std::set<std::string>{"GW", "GC", "GA", "GX", "GH", "GM", "GR", "GS",
                                            "SP", "GE", "GN", "GD", "EX", "LD", "TL", "NT",
                                            "CP", "PT", "FR", "NE", "NH", "RP", "XQ", "EN"}));
    EXPECT_GE(fields, 140);
    ed.AskName = 0;
    ASSERT_TRUE(ed.Save_Click());
    EXPECT_NE(ModelFile().find("GW 1 11 0.50 0.0 1.0 0.50 0.0 11.0 0.0010\r\n"), std::string::npos)
        << ModelFile();
    root.write("models/opened.nec", deck);
    EXPECT_EQ(testsupport::Nec2cListingUntimed(root / "models/test.nec", root / "models/test.out"),
              testsupport::Nec2cListingUntimed(root / "models/opened.nec", root / "models/opened.out"));
}

TEST_F(EdWindowTest, ARefusedFieldSavesAndRunsNothing) {
    REQUIRE_TOOL("nec2c");
    Ed& ed = Open(
        "CM t\r\nCE\r\nGW 1 21 0 -5 10 0 5 10 .001\r\nGE 0\r\nEX 0 1 11 0 1 0\r\nFR 0 1 0 0 14.2 0\r\n"
        "XQ\r\nEN\r\n");
    // Segs of the GW line.
    const int row = 2, n = 3;
    const auto refused = [&](const std::string& text, const std::function<void()>& act) {
        Select(ed, row);
        QLineEdit* box = Box(ed, n);
        const QString before = box->text();
        const std::vector<std::string> lines = Items(ed);
        const std::size_t count = dialogs.messages().size();
        box->setText(QString::fromStdString(text));
        act();
        ASSERT_EQ(dialogs.messages().size(), count + 1);
        EXPECT_TRUE(dialogs.messages().back().starts_with("Not taken for Segs: "))
            << dialogs.messages().back();
        EXPECT_EQ(box->text(), before);
        EXPECT_EQ(Items(ed), lines);
        EXPECT_EQ(ed.Lst->currentRow(), row);
    };
    // The ways a line is left: another line, a save (also Ctrl+S), a run, F7.
    refused("1,5", [&] {
        ed.Lst->setCurrentRow(0);
        ed.SelLine();
    });
    const std::string file = ModelFile();
    refused("nan", [&] { ed.Save_Click(); });
    EXPECT_EQ(ModelFile(), file);
    refused("1e1", [&] { ed.save->trigger(); });
    EXPECT_EQ(ModelFile(), file);
    refused("0x10", [&] { ed.CmdCalc->click(); });
    EXPECT_EQ(KeyQueue[0], 0);
    refused("1.5", [&] { ed.DoKey(118, 0); });
    EXPECT_EQ(KeyQueue[0], 0);
    // Save and Run clicked take the focus from the box: the refusal and
    // nothing else, and the box keeps the focus.
    testsupport::ShowActive(ed);
    for (QPushButton* button : {ed.CmdSave, ed.CmdCalc}) {
        SCOPED_TRACE(button->objectName().toStdString());
        refused("1e", [&] {
            Box(ed, n)->setFocus();
            QTest::mouseClick(button, Qt::LeftButton);
        });
        EXPECT_EQ(ModelFile(), file);
        EXPECT_EQ(KeyQueue[0], 0);
        EXPECT_TRUE(testsupport::PollUntil([&] { return Box(ed, n)->hasFocus(); }));
    }
    const std::size_t said = dialogs.messages().size();
    // A blank and a TAB: the field as the line holds a blank.
    Select(ed, 2);
    Box(ed, 6)->setText(QStringLiteral("\t"));
    ed.DoKey(13, 0);
    EXPECT_EQ(Items(ed)[2], "GW 1 21 0 -5 0 0 5 10 .001");
    Select(ed, 2);
    Box(ed, 6)->setText(QStringLiteral("10"));
    Box(ed, 3)->setText(QStringLiteral("+23"));
    ed.DoKey(13, 0);
    EXPECT_EQ(dialogs.messages().size(), said) << dialogs.messages().back();

    QTest::mouseClick(ed.CmdSave, Qt::LeftButton);
    const std::string saved = ModelFile();
    EXPECT_NE(saved.find("GW 1 +23 0 -5 10 0 5 10 .001\r\n"), std::string::npos) << saved;
    const std::string listing = testsupport::Nec2cListing(root / "models/test.nec", root / "models/test.out");
    EXPECT_NE(listing.find("ANTENNA INPUT PARAMETERS"), std::string::npos) << listing;
    EXPECT_NE(listing.find("TOTAL SEGMENTS USED: 23"), std::string::npos) << listing;
}

// Every road by which a text reaches a line goes through its box's check
// (BoxRefusal): typed into the material and ground pickers (left with
// Enter or by the focus), typed into a line just inserted (whose boxes
// show the line above's fields), retyped in a commented-out line and
// uncommented, pasted as lines. Each refused text is named with its box,
// the list keeps its lines, and neither a save nor a run takes anything:
// the file stays as it was opened. What nec2c reads as a number ("+11",
// "011") is taken as it reads it.
TEST_F(EdWindowTest, EveryRoadIntoALineTakesOnlyWhatItsBoxTakes) {
    const std::string deck =
        "CM r\r\nCE\r\nGW 1 5 0 -2.5 2.5 0 2.5 2.5 .001\r\nGN 2 0 0 0 13 .005\r\nLD 5 1 0 0 1234\r\n"
        "LD 7 1 0 0 3 .002\r\nLD 0 1 1 1 10 0 0\r\n'GW 2 5 0 0 0 0 0 1 .001\r\nEN\r\n";
    Ed& ed = Open(deck);
    const std::vector<std::string> lines = Items(ed);
    // The texts a line road can carry as one field (a blank, comma or TAB
    // would make it other fields, as nec2c reads the line).
    const auto fieldTexts = [](bool whole) {
        std::vector<std::string> texts;
        for (const std::string& text : testsupport::RefusedTexts({"1e+", "2*1e"}, whole, false))
            if (text.find_first_of(" ,\t") == std::string::npos) texts.push_back(text);
        return texts;
    };
    const auto unchanged = [&] {
        EXPECT_EQ(Items(ed), lines);
        EXPECT_EQ(KeyQueue[0], 0) << "nothing runs";
    };
    // The material pickers, left with Enter or by the focus.
    const auto openPicker = [&](int row, QComboBox* picker) {
        Select(ed, row);
        Box(ed, 6)->setFocus();
        platform::PumpEvents();
        EXPECT_TRUE(picker->isVisible());
    };
    for (const auto& [row, picker, name, held] :
         {std::tuple{4, ed.CmbLD5, "Cond. S/m", "1234"}, std::tuple{5, ed.CmbLD7, "Diel.const", "3"}})
        for (const bool enter : {true, false}) {
            SCOPED_TRACE(enter ? "Enter" : "focus");
            testsupport::WalkRefusals(dialogs, name, fieldTexts(false), held, [&](const std::string& text) {
                openPicker(row, picker);
                picker->setEditText(QString::fromStdString(text));
                if (enter)
                    Press(picker, Qt::Key_Return);
                else
                    ed.TxtC->setFocus();
                platform::PumpEvents();
                EXPECT_EQ(picker->isVisible(), enter) << "Enter leaves the picker open";
                unchanged();
                return Box(ed, 6)->text().toStdString();
            });
        }
    // The ground picker's two values, each checked as its box.
    for (const auto& [name, form] : {std::pair{"Diel.const", "%, .005"}, std::pair{"Cond. S/m", "13, %"}}) {
        const std::string held = std::string(name) == "Diel.const" ? "13" : ".005";
        testsupport::WalkRefusals(dialogs, name, fieldTexts(false), held, [&](const std::string& text) {
            openPicker(3, ed.CmbGnd);
            std::string typed = form;
            typed.replace(typed.find('%'), 1, text);
            ed.CmbGnd->setEditText(QString::fromStdString(typed));
            Press(ed.CmbGnd, Qt::Key_Return);
            unchanged();
            EXPECT_EQ(Box(ed, 6)->text(), "13");
            EXPECT_EQ(Box(ed, 7)->text(), ".005");
            return Box(ed, std::string(name) == "Diel.const" ? 6 : 7)->text().toStdString();
        });
    }
    // A commented-out line retyped and uncommented; lines pasted.
    QClipboard* clip = QApplication::clipboard();
    for (const auto& [name, whole, form] : {std::tuple{"Segs", true, "GW 2 % 0 0 0 0 0 1 .001"},
                                            std::tuple{"X1", false, "GW 2 5 % 0 0 0 0 1 .001"}}) {
        const auto line = [&form](const std::string& text) {
            std::string typed = form;
            return typed.replace(typed.find('%'), 1, text);
        };
        testsupport::WalkRefusals(dialogs, name, fieldTexts(whole), "", [&](const std::string& text) {
            Select(ed, 7);
            ed.TxtC->setText(QString::fromStdString(line(text)));
            ed.DoKey(13, 0);
            const std::vector<std::string> retyped = Items(ed);
            EXPECT_EQ(retyped[7], "'" + line(text));
            ed.DoKey(213, 0);
            EXPECT_EQ(Items(ed), retyped) << "the line stays commented out";
            EXPECT_TRUE(ed.cmnt->isChecked());
            return std::string();
        });
        Select(ed, 7);
        ed.TxtC->setText(QString::fromStdString(lines[7].substr(1)));
        ed.DoKey(13, 0);
        unchanged();
        testsupport::WalkRefusals(dialogs, name, fieldTexts(whole), "", [&](const std::string& text) {
            Select(ed, 2);
            clip->setText(QString::fromStdString("GE 0\r\n" + line(text) + "\r\n"));
            ed.DoKey(245, 0);
            unchanged();
            return std::string();
        });
    }
    // The refused line is shown as the clipboard holds it, every byte in
    // sight: a NUL in a radius by its code.
    const std::string nul(
        "GW 2 5 1 0 0 1 0 1 0.0\0"
        "01",
        25);
    clip->setText(QString::fromStdString("GE 0\r\n" + nul + "\r\n"));
    Select(ed, 2);
    ed.DoKey(245, 0);
    unchanged();
    EXPECT_NE(dialogs.messages().back().find("Radius: 0.0\\x0001\n"), std::string::npos)
        << dialogs.messages().back();
    EXPECT_NE(dialogs.messages().back().find("\nLine 2: GW 2 5 1 0 0 1 0 1 0.0\\x0001\nNothing is pasted."),
              std::string::npos)
        << dialogs.messages().back();
    // Nothing refused was saved.
    ed.AskName = 0;
    ASSERT_TRUE(ed.Save_Click());
    EXPECT_EQ(ModelFile(), deck);

    // A line inserted after the RLC load shows its fields; a box typed over
    // is checked against what the new line holds (its card and type), not
    // against the copy, and a refused one is emptied. Run takes nothing.
    Select(ed, 6);
    ed.DoKey(45, 0);
    ed.TxtC->setFocus();
    platform::PumpEvents();
    ASSERT_EQ(ed.EditState, 'I');
    const std::vector<std::string> inserted = Items(ed);
    EXPECT_EQ(inserted[7], "LD\t0");
    for (const auto& [n, name, whole] : {std::tuple{5, "Seg 2", true}, std::tuple{6, "Ohm", false}})
        testsupport::WalkRefusals(dialogs, name, fieldTexts(whole), "", [&](const std::string& text) {
            Box(ed, n)->setText(QString::fromStdString(text));
            ed.CmdCalc->click();
            EXPECT_EQ(Items(ed), inserted);
            EXPECT_EQ(KeyQueue[0], 0);
            return Box(ed, n)->text().toStdString();
        });
    // The line above's text at the same place is no excuse: a GW's Y1 of
    // 2.5 typed as an LD's Seg 2.
    Close();
    Ed& gw = Open("CM r\r\nCE\r\nGW 1 5 0 -2.5 2.5 0 2.5 2.5 .001\r\nEN\r\n");
    Select(gw, 2);
    gw.DoKey(45, 0);
    platform::PumpEvents();
    ASSERT_TRUE(gw.CmbCard->isVisible());
    const int ld = gw.CmbCard->findText(QStringLiteral("LD"), Qt::MatchStartsWith);
    gw.CmbCard->setCurrentIndex(ld);
    emit gw.CmbCard->activated(ld);
    gw.TxtC->setFocus();
    platform::PumpEvents();
    ASSERT_EQ(gw.Cur.CardName, "LD");
    const std::vector<std::string> before = Items(gw);
    for (const auto& [n, text] :
         {std::pair{2, "0"}, std::pair{3, "1"}, std::pair{4, "1"}, std::pair{5, "2.5"}, std::pair{6, "50"}})
        Box(gw, n)->setText(QString::fromUtf8(text));
    const std::size_t said = dialogs.messages().size();
    gw.DoKey(13, 0);
    ASSERT_EQ(dialogs.messages().size(), said + 1);
    EXPECT_TRUE(dialogs.messages().back().starts_with("Not taken for Seg 2: 2.5\n"))
        << dialogs.messages().back();
    EXPECT_EQ(Items(gw), before);
    // Numbers as nec2c reads them are taken: through the box and the picker.
    Box(gw, 5)->setText(QStringLiteral("+2"));
    gw.DoKey(13, 0);
    EXPECT_EQ(dialogs.messages().size(), said + 1) << dialogs.messages().back();
    EXPECT_EQ(Items(gw)[3], "LD\t0\t1\t1\t+2\t50");
    Close();
    Ed& mat = Open(deck);
    const std::size_t asked = dialogs.messages().size();
    for (const auto& [typed, shown] :
         {std::pair{"+11", "11"}, std::pair{"011", "11"}, std::pair{"1e1", "10"}}) {
        Select(mat, 4);
        Box(mat, 6)->setFocus();
        platform::PumpEvents();
        mat.CmbLD5->setEditText(QString::fromUtf8(typed));
        Press(mat.CmbLD5, Qt::Key_Return);
        EXPECT_EQ(Items(mat)[4], std::string("LD 5 1 0 0 ") + shown) << typed;  // the line keeps its blanks
    }
    EXPECT_EQ(dialogs.messages().size(), asked) << dialogs.messages().back();
}

// An SY line whose symbol cannot be worked out reaches the list by no
// road: typed into the SY box, uncommented with Shift+Enter, pasted. A
// text holding a line break is no comment; an emptied material picker and
// a value built on a symbol that cannot be worked out are refused. Nothing
// refused is saved.
TEST_F(EdWindowTest, SymbolsAndCommentsTakeOnlyWhatTheDeckCanHold) {
    const std::string deck =
        "CM r\r\nCE\r\nSY a=1\r\nGW 1 5 0 -2.5 2.5 0 2.5 2.5 .001\r\nLD 5 1 0 0 1234\r\n'SY q=1\r\nEN\r\n";
    Ed& ed = Open(deck);
    const std::vector<std::string> lines = Items(ed);
    const std::vector<std::string> texts{"nan", "inf",  "1e999",       "-1e999", "1e-400",
                                         "1e",  "zz*2", "1e200*1e200", "a/0",    ""};
    testsupport::WalkRefusals(dialogs, "SY q", texts, "", [&](const std::string& text) {
        Select(ed, 2);
        Box(ed, 2)->setText(QString::fromStdString("q=" + text));
        ed.DoKey(13, 0);
        EXPECT_EQ(Items(ed), lines);
        return std::string();
    });
    testsupport::WalkRefusals(dialogs, "SY q", texts, "", [&](const std::string& text) {
        Select(ed, 5);
        ed.TxtC->setText(QString::fromStdString("SY q=" + text));
        ed.DoKey(13, 0);
        const std::vector<std::string> retyped = Items(ed);
        ed.DoKey(213, 0);
        EXPECT_EQ(Items(ed), retyped) << "the line stays commented out";
        return std::string();
    });
    Select(ed, 5);
    ed.TxtC->setText(QString::fromStdString(lines[5].substr(1)));
    ed.DoKey(13, 0);
    testsupport::WalkRefusals(dialogs, "SY q", texts, "", [&](const std::string& text) {
        Select(ed, 2);
        QApplication::clipboard()->setText(QString::fromStdString("SY q=" + text + "\r\n"));
        ed.DoKey(245, 0);
        EXPECT_EQ(Items(ed), lines);
        return std::string();
    });
    // A line break in the CM line's text or in a card's comment box.
    for (const auto& [row, box] : {std::pair{0, 2}, std::pair{3, 0}}) {
        for (const char* cut : {"\n", "\r"}) {
            Select(ed, row);
            QLineEdit* edit = box == 0 ? ed.TxtC : Box(ed, box);
            edit->setText(QString::fromStdString(std::string("x") + cut + "GW 9 3 0 0 1 0 0 2 .001"));
            const std::size_t said = dialogs.messages().size();
            ed.DoKey(13, 0);
            ASSERT_EQ(dialogs.messages().size(), said + 1);
            EXPECT_NE(dialogs.messages().back().find("line break"), std::string::npos);
            EXPECT_EQ(Items(ed), lines);
        }
    }
    // The material picker emptied.
    Select(ed, 4);
    Box(ed, 6)->setFocus();
    platform::PumpEvents();
    for (const char* typed : {"", "  "}) {
        const std::size_t said = dialogs.messages().size();
        ed.CmbLD5->setEditText(QString::fromUtf8(typed));
        Press(ed.CmbLD5, Qt::Key_Return);
        ASSERT_EQ(dialogs.messages().size(), said + 1);
        EXPECT_EQ(dialogs.messages().back().rfind("Not taken for Cond. S/m: the picker holds no value", 0),
                  0u)
            << dialogs.messages().back();
        EXPECT_EQ(Items(ed), lines);
    }
    ed.AskName = 0;
    ASSERT_TRUE(ed.Save_Click());
    EXPECT_EQ(ModelFile(), deck);
    Close();
    // A deck that holds a symbol that cannot be worked out: a value built on
    // it is refused, and the deck is not saved as it stands.
    const std::string broken =
        "CM r\r\nCE\r\nSY b=nan\r\nGW 1 5 0 -2.5 2.5 0 2.5 2.5 .001\r\n"
        "LD 5 1 0 0 1234\r\nEN\r\n";
    Ed& bad = Open(broken);
    Select(bad, 4);
    Box(bad, 6)->setFocus();
    platform::PumpEvents();
    const std::size_t said = dialogs.messages().size();
    bad.CmbLD5->setEditText(QStringLiteral("b*2"));
    Press(bad.CmbLD5, Qt::Key_Return);
    ASSERT_EQ(dialogs.messages().size(), said + 1);
    EXPECT_EQ(dialogs.messages().back().rfind("Not taken for Cond. S/m: b*2\n", 0), 0u)
        << dialogs.messages().back();
    bad.AskName = 0;
    const std::size_t before = dialogs.messages().size();
    bad.Save_Click();
    ASSERT_EQ(dialogs.messages().size(), before + 1);
    EXPECT_NE(dialogs.messages().back().find("line 3: SY b=nan"), std::string::npos)
        << dialogs.messages().back();
    EXPECT_EQ(ModelFile(), broken);
}

TEST_F(EdWindowTest, EveryControlStandsWholeAtTheDefaultAndTheLeastSize) {
    Ed& ed = Open(
        "CM every frame\r\nCE\r\nGW 1 5 0 0 0 0 0 1 .001\r\nGE 1\r\nGN 2 0 0 0 13 .005\r\n"
        "EX 0 1 3 0 1 0\r\nLD 5 1 0 0 5.8E7\r\nFR 0 1 0 0 14.2 0\r\nRP 0 37 73 1000 0 0 5 5\r\nEN\r\n");
    const auto faults = [&ed](const std::string& what) {
        std::vector<std::string> found = testsupport::LayoutFaults(&ed, ed.Client());
        for (std::string& fault : found) fault = what + ": " + fault;
        return found;
    };
    const QString folder = QStringLiteral(ZEMIO_BUILD_DIR "/test-output");
    QDir().mkpath(folder);
    const QSize least = ed.minimumSize();
    for (const bool atLeast : {false, true}) {
        if (atLeast) {
            for (const QSize asked : {QSize(50, 50), QSize(320, 200)}) {
                ed.resize(asked);
                platform::PumpEvents();
                EXPECT_EQ(ed.size(), asked.expandedTo(least)) << asked.width() << " x " << asked.height();
            }
            EXPECT_GT(ed.Lst->height(), 3 * ed.Lst->fontMetrics().height()) << "the list shows a few lines";
        }
        for (int row = 0; row < ed.Lst->count(); ++row) {
            Select(ed, row);
            platform::PumpEvents();
            const std::string what = (atLeast ? "least, line " : "default, line ") + std::to_string(row);
            EXPECT_EQ(faults(what), std::vector<std::string>{});
        }
        Select(ed, 3);  // GE, whose caption read "Grounc"
        platform::PumpEvents();
        EXPECT_TRUE(ed.grab().save(folder + (atLeast ? "/ed-least.png" : "/ed-default.png")));
    }
}

}  // namespace
