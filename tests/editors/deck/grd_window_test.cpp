// The grid editor window headless: the deck shown, the hand-over to the
// model, the save question and its answers, cell editors and the checks
// when a cell is left, the refusable unload.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <set>
#include <tuple>

#include "GrdWindowSupport.h"
#include "editors/F7HandOver.h"
#include "editors/SegEditCases.h"
#include "model/SyConv.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Format.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Typed.h"
#include "support/Nec2c.h"
#include "support/Nonsense.h"
#include "support/Tools.h"
#include "support/TypedBoxWalk.h"

namespace grdtest {
namespace {

const char* const kQuestion = "Nec-file has changed, save changes ? ";

TEST_F(GrdWindow, ShowsTheYagi) {
    FrmGrd& w = Open(kYagi);
    EXPECT_EQ(w.GridCtl(1)->Rows(), 5);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(Cell(w, 1, r, 1), "Wire");
    EXPECT_EQ(Cell(w, 1, 0, 10), "Radius");
    EXPECT_EQ(Cell(w, 2, 1, 7), "1");  // magnitude
    EXPECT_EQ(Cell(w, 2, 1, 8), "0");  // phase
    EXPECT_EQ(Child<QComboBox>(w, "CmbGN")->currentText(), "Real ground");
    EXPECT_EQ(Child<QComboBox>(w, "CmbGnd(0)")->currentText(), "Average");
    EXPECT_EQ(Child<QLineEdit>(w, "TxtFr(0)")->text(), "14.15");
    EXPECT_EQ(EditorOpen, 3);
    EXPECT_EQ(DeckDirty, 0);
}

// Regression: the Geometry tab at its default size showed the radius
// 5.57042301 as "7042301" and X1 -85.416667 as ".416667". Every cell shows
// its number whole, or its start with a visible mark.
TEST_F(GrdWindow, GeometryCellsShowTheirNumbersWhole) {
    FrmGrd& w = Open("",
                     "CM long numbers\r\nCE\r\nGW 1 9 -85.416667 0 10 85.416667 0 10 5.57042301\r\n"
                     "GE 0\r\nFR 0 1 0 0 14.2 0\r\nEX 0 1 5 0 1 0\r\nEN\r\n");
    const platform::Grid* grid = w.GridCtl(1);
    ASSERT_EQ(grid->TextMatrix(0, 4), "X1");
    EXPECT_EQ(grid->TextMatrix(1, 4).toStdString(), "-85.416667");
    EXPECT_EQ(grid->TextMatrix(1, 10).toStdString(), "5.57042301");
    for (const int col : {4, 10}) EXPECT_EQ(grid->ShownText(1, col), grid->TextMatrix(1, col)) << col;
    const QString folder = QStringLiteral(ZEMIO_BUILD_DIR "/test-output");
    QDir().mkpath(folder);
    EXPECT_TRUE(w.grab().save(folder + QStringLiteral("/grdwin_long_numbers.png")));
    for (int c = 0; c < grid->Cols(); ++c)
        for (int r = 0; r < grid->Rows(); ++r) {
            const QString text = grid->TextMatrix(r, c), shown = grid->ShownText(r, c);
            if (shown == text) continue;
            EXPECT_TRUE(shown.endsWith(QChar(0x2026)) && text.startsWith(shown.chopped(1)))
                << r << ", " << c << ": " << text.toStdString() << " shown as " << shown.toStdString();
        }
}

TEST_F(GrdWindow, HandOverWritesTempDeckAndKeepsTheChangeMark) {
    Open(kYagi);
    DeckDirty = -1;
    KeyQueue[1] = 113;  // F2: the main window takes over
    FrmGrd::Scan();
    EXPECT_EQ(KeyQueue[0], 113);
    EXPECT_TRUE(FrmGrd::Loaded());
    EXPECT_EQ(DeckDirty, -1);
    const std::string temp = root.read("out/temp.nec");
    EXPECT_NE(temp.find("GW\t3\t21\t2.4\t-4.75\t12\t2.4\t4.75\t12\t0.006\r\n"), std::string::npos) << temp;
    EXPECT_EQ(WirCnt, 3);
    EXPECT_EQ(GndType, 2);
    // F6 inside the editor does nothing.
    KeyQueue = {0, 0};
    KeyQueue[1] = 117;
    KeyQueue[0] = 0;
}

// Grids the deck check refuses (a wire of radius 0) are not handed over:
// F7 or a row change keeps the editor and the model read before, and no
// out/temp.nec of them is written.
TEST_F(GrdWindow, RefusedGridsKeepTheEditorAndTheModel) {
    FrmGrd& w = Open(kYagi);
    root.write("out/temp.nec", "");
    const int wires = WirCnt;
    w.Deck().PutCel(1, 1, 10, "0");
    dialogs.calls.clear();
    KeyQueue = {0, 0};
    KeyQueue[1] = 118;                                  // F7: Generate
    QTimer::singleShot(300, [] { KeyQueue[0] = 27; });  // then Esc
    dialogs.msgAnswers.assign({platform::AnsNo});
    FrmGrd::Scan();
    EXPECT_FALSE(dialogs.messages().empty());
    const std::string said = dialogs.messages().at(0);
    EXPECT_NE(said.find("radius"), std::string::npos) << said;
    // (Named as the copy of the model's deck it is, not as a file saved.)
    EXPECT_NE(said.find("(the editor's working copy of " + ModelDir + ModelName + ModelExt + ")"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("Nothing was handed on; the editor stays open with its changes."), std::string::npos)
        << said;
    EXPECT_EQ(root.read("out/temp.nec"), "");
    EXPECT_EQ(WirCnt, wires) << "the model read before stays";
}

// F7 hands the deck to a run through the check a save passes: the source
// between two load groups deleted brings the overridden load back, and the
// question's default keeps the editor and hands nothing on; asked once per
// deck.
TEST_F(GrdWindow, F7AsksAsASaveDoes) {
    FrmGrd& w = Open("",
                     "CM\r\nCE\r\nGW 1 9 0 0 -0.3 0 0 0.3 0.001\r\nGW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001\r\n"
                     "GE 0\r\nLD 4 2 5 5 500 0\r\nEX 0 0 5 0 1 0\r\nLD 4 1 2 2 40 0\r\nFR 0 1 0 0 250\r\n"
                     "XQ\r\nEN\r\n");
    root.write("out/temp.nec", "");
    // The source row deleted with "Del." on the sources grid.
    w.Deck().CurGrid = 2;
    w.GridCtl(2)->SetRow(1);
    QTest::mouseClick(Child<QPushButton>(w, "CmdDel"), Qt::LeftButton);
    ASSERT_EQ(w.Deck().Grd[2].Rows(), 2);
    edtest::F7AsksOncePerDeck(
        dialogs, root, [] { FrmGrd::Scan(); }, [] { return FrmGrd::IfLoaded() != nullptr; },
        [&w] { w.Deck().PutCel(3, 2, 5, "41"); }, "LD 4 2 5 5 500 0");
}

// F7 given in the geometry window, No at the question over it: asked once,
// the editor in front with the keys and its edit, nothing handed on.
TEST_F(GrdWindow, NoAtTheHandOverAsksOnceAndKeepsTheEditor) {
    FrmGrd& w = Open("",
                     "CM\r\nCE\r\nGW 1 9 0 0 -0.3 0 0 0.3 0.001\r\nGW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001\r\n"
                     "GE 0\r\nLD 4 2 5 5 500 0\r\nEX 0 0 5 0 1 0\r\nLD 4 1 2 2 40 0\r\nFR 0 1 0 0 250\r\n"
                     "XQ\r\nEN\r\n");
    const std::string deck = root.read("models/model.nec");
    w.Deck().CurGrid = 2;
    w.GridCtl(2)->SetRow(1);
    QTest::mouseClick(Child<QPushButton>(w, "CmdDel"), Qt::LeftButton);
    ASSERT_EQ(w.Deck().Grd[2].Rows(), 2);
    edtest::NoAsksOnceAndKeepsTheEditorInFront(
        dialogs, root, w, G::Load(), [] { FrmGrd::Scan(); }, [] { return FrmGrd::IfLoaded() != nullptr; },
        [&w] { return w.Deck().Grd[2].Rows() == 2 && DeckDirty != 0; });
    EXPECT_EQ(root.read("models/model.nec"), deck);
}

TEST_F(GrdWindow, TypedCellAndEscAskFirst) {
    FrmGrd& w = Open(kYagi);
    platform::Grid* grid = w.GridCtl(1);
    grid->SetRow(2);
    grid->SetCol(3);
    w.OpenEdit(1, '7');
    EXPECT_EQ(w.TxtE->text(), "7");
    w.CloseEdit(1);
    EXPECT_EQ(w.Deck().GetCel(1, 2, 3), "7");
    EXPECT_EQ(Cell(w, 1, 2, 3), "7");
    EXPECT_EQ(DeckDirty, -1);
    w.OpenEdit(1, 0);  // a click opens the editor on the cell's text
    EXPECT_EQ(w.TxtE->text(), "7");
    w.CloseEdit(1);

    KeyQueue = {0, 0};  // the window's activation posted 117
    dialogs.msgAnswers = {platform::AnsCancel};
    int key = 27;
    w.KeyDown(key, 0);
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{kQuestion});
    EXPECT_TRUE(FrmGrd::Loaded());
    EXPECT_EQ(KeyQueue[0], 0);
    // A Cancel keeps the window open even when the program unloads it.
    dialogs.msgAnswers = {platform::AnsCancel};
    EXPECT_FALSE(FrmGrd::Unload());
    EXPECT_TRUE(FrmGrd::Loaded());

    dialogs.msgAnswers = {platform::AnsNo};
    key = 27;
    w.KeyDown(key, 0);
    EXPECT_EQ(KeyQueue[0], 27);
    EXPECT_EQ(DeckDirty, 0);
    KeyQueue[1] = 27;
    FrmGrd::Scan();
    EXPECT_FALSE(FrmGrd::Loaded());
    EXPECT_EQ(KeyQueue[0], 114);
    EXPECT_EQ(EditorOpen, 0);
    EXPECT_EQ(Reload, 1);
    // Nothing was saved.
    EXPECT_EQ(root.read("models/model.nec").find("\t"), std::string::npos);
}

// A click on a cell opens its editor with the text selected, so that what
// is typed replaces it; Enter and Ctrl+S save the typed value, and nec2c
// computes on the saved deck what it computes on the deck edited by hand.
// A typed text the deck reader cannot read (a number of two points) is
// refused with a message and the cell keeps its value; a symbol, an
// expression, a percent on a segment and a pick-list name are taken.
TEST_F(GrdWindow, TypingReplacesTheCellAndANonNumberIsRefused) {
    REQUIRE_TOOL("nec2c");
    const std::string deck =
        "CM r\r\nCE\r\nGW 1 21 0 0 -5 0 0 5 0.045\r\nGE 0\r\nEX 0 1 11 0 1 0\r\n"
        "TL 1 1 1 21 50 0 0 0 0 0\r\nFR 0 1 0 0 14 0\r\nXQ\r\nEN\r\n";
    FrmGrd& w = Open("", deck);
    platform::Grid* grid = w.GridCtl(1);
    auto type = [&](const QString& keys) {
        for (const QChar c : keys) {
            QKeyEvent event(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(w.TxtE, &event);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(w.TxtE, &enter);
        platform::PumpEvents();
    };
    grid->SetRow(1);
    grid->SetCol(10);
    w.OpenEdit(1, 0);  // the click
    EXPECT_EQ(w.TxtE->selectedText(), "0.045");
    type("0.05");
    EXPECT_FALSE(w.TxtE->isVisible());
    EXPECT_EQ(w.Deck().GetCel(1, 1, 10), "0.05");
    EXPECT_EQ(Cell(w, 1, 1, 10), "0.05");
    EXPECT_TRUE(dialogs.messages().empty());
    ASSERT_TRUE(w.SaveDeck());
    root.write("models/by-hand.nec",
               "CM r\r\nCE\r\nGW 1 21 0 0 -5 0 0 5 0.05\r\nGE 0\r\nEX 0 1 11 0 1 0\r\n"
               "TL 1 1 1 21 50 0 0 0 0 0\r\nFR 0 1 0 0 14 0\r\nXQ\r\nEN\r\n");
    const EngineRun saved = RunNec2c(root / "models/model.nec"),
                    byHand = RunNec2c(root / "models/by-hand.nec");
    ASSERT_FALSE(saved.impedances.empty()) << root.read("models/model.nec");
    ASSERT_FALSE(byHand.impedances.empty());
    EXPECT_EQ(saved.impedances, byHand.impedances) << root.read("models/model.nec");

    // Appended to (End first), the text reads as no number.
    w.OpenEdit(1, 0);
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(w.TxtE, &end);
    type("0.5");
    EXPECT_EQ(dialogs.messages(),
              std::vector<std::string>{"Not taken for Radius: 0.050.5\nIt takes a number of at "
                                       "most 1E+30 in size, or an expression of numbers and "
                                       "symbols.\nThe cell keeps '0.05'."});
    EXPECT_EQ(w.Deck().GetCel(1, 1, 10), "0.05");
    EXPECT_EQ(Cell(w, 1, 1, 10), "0.05");
    EXPECT_FALSE(w.TxtE->isVisible());

    // An expression takes the symbols the symbol grid defines, and only them.
    w.Deck().PutCel(0, w.Deck().AddRow(0), 1, "len=10");
    struct Case {
        int grid, col;
        const char* text;
        bool taken;
    };
    const Case cases[] = {
        {1, 9, "len/2", true},  {1, 9, "5 .5", false},
        {1, 3, "1..2", false},  {1, 14, "a note, 0.450.5", true},
        {1, 9, "lem/2", false}, {1, 9, "0x10", false},
        {2, 3, "50%", true},    {2, 5, "50%", false},
        {4, 8, "Short", true},  {4, 8, "0.0.1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dialogs.calls.clear();
        w.Tabs()->setCurrentIndex(c.grid == 1 ? 1 : 2);
        platform::Grid* g = w.GridCtl(c.grid);
        g->setFocus();
        g->SetRow(1);
        g->SetCol(c.col);
        platform::PumpEvents();
        const std::string before = w.Deck().GetCel(c.grid, 1, c.col);
        w.OpenEdit(c.grid, 0);
        if (w.EditKind() == 3)
            w.CmbE->setEditText(QString::fromLatin1(c.text));
        else
            w.TxtE->setText(QString::fromLatin1(c.text));
        w.CloseEdit(c.grid);
        EXPECT_EQ(w.Deck().GetCel(c.grid, 1, c.col), c.taken ? c.text : before);
        EXPECT_EQ(dialogs.messages().size(), c.taken ? 0u : 1u);
    }
}

// The grid editor writes TAB lines whatever separator the other editors
// use, so with every separator setting a cell edit leaves the expressions
// with blanks in other cells whole: the program's reader makes the same
// wire and source lines of the saved deck as of the deck edited by hand,
// and nec2c computes the same.
TEST_F(GrdWindow, AnEditKeepsExpressionsWholeWithEverySeparator) {
    REQUIRE_TOOL("nec2c");
    const auto deck = [](const std::string& radius) {
        return "CM x\r\nCE\r\nSY h=1.0, r=0.001, n=5\r\nGW\t1\t5\t0\t0\t-h / 4\t0\t0\th / 4\t" + radius +
               "\r\nGW\t2\tn mod 3 + 5\t0.3\t0\t-h / 4\t0.3\t0\th / 4\tr * 2\r\n"
               "GW\t3,5\t0.6\t0\t-h / 4\t0.6\t0\th / 4\t0.5 mm\r\nGE 0\r\nEX\t0\t1\tn / 2 + .5\t0\t1\t0\r\n"
               "FR 0 1 0 0 150 0\r\nXQ\r\nEN\r\n";
    };
    // The engine deck the program's reader makes of a model file: its GW and
    // EX lines, and nec2c's run of it.
    const auto engine = [&](const std::string& file, std::string& cards) {
        const int open = EditorOpen;
        EditorOpen = 0;
        EXPECT_TRUE(SyConv(RootDir + "models/", file + ".nec", file + ".inp"));
        EditorOpen = open;
        cards.clear();
        std::istringstream in(root.read("out/" + file + ".inp"));
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("GW") || line.starts_with("EX")) cards += line + "\n";
        return RunNec2c(root / ("out/" + file + ".inp"));
    };
    root.write("models/hand.nec", deck("0.5 mm"));
    std::string handCards;
    const EngineRun byHand = engine("hand", handCards);
    ASSERT_EQ(byHand.impedances.size(), 2u);
    for (const char* sep : {"\t", ", ", " "}) {
        SCOPED_TRACE("separator '" + std::string(sep) + "'");
        FieldSep = sep;
        FrmGrd& w = Open("", deck(".001"));
        w.Tabs()->setCurrentIndex(1);
        platform::Grid* g = w.GridCtl(1);
        g->SetRow(1);
        g->SetCol(10);
        w.OpenEdit(1, 0);
        w.TxtE->setText(QStringLiteral("0.5 mm"));
        w.CloseEdit(1);
        EXPECT_TRUE(w.SaveDeck());
        std::string cards;
        const EngineRun saved = engine("model", cards);
        EXPECT_EQ(cards, handCards) << root.read("models/model.nec");
        EXPECT_EQ(saved.impedances, byHand.impedances);
        EXPECT_EQ(saved.currents, byHand.currents);
        EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages().front();
        DeckDirty = 0;
        FrmGrd::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    FieldSep = "\t";
}

// A frequency typed in wavelengths and saved at once (Ctrl+S leaves the
// box where it is) resizes the structure before the save, with the message;
// the scale box shows the new factor, and leaving the box then says nothing.
TEST_F(GrdWindow, FrequencyTypedInWavelengthsResizesBeforeTheSave) {
    FrmGrd& w = Open("",
                     "CM w\r\nCE\r\nGW 1 21 0 0 -0.25 0 0 0.25 0.0005\r\nGS 0 0 21.113\r\nGE 0\r\n"
                     "EX 0 1 11 0 1 0\r\nFR 0 1 0 0 14.2 0\r\nXQ\r\nEN\r\n");
    ASSERT_EQ(w.Deck().GsOption, 1);
    w.Tabs()->setCurrentIndex(3);
    QLineEdit* freq = Child<QLineEdit>(w, "TxtFr(0)");
    freq->setFocus();
    freq->selectAll();
    for (const QChar c : QStringLiteral("28.4")) {
        QKeyEvent event(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(freq, &event);
    }
    platform::PumpEvents();
    ASSERT_TRUE(w.SaveDeck());
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"Structure is resized"});
    EXPECT_EQ(Child<QLineEdit>(w, "TxtGS")->text().toStdString(), FmtNum(299.8 / 28.4, 6));
    const std::string saved = root.read("models/model.nec");
    EXPECT_NE(saved.find("GS\t0\t0\t" + FmtNum(299.8 / 28.4, 6) + "\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("FR\t0\t1\t0\t0\t28.4\t0\r\n"), std::string::npos) << saved;
    Q_EMIT freq->editingFinished();  // the box left
    EXPECT_EQ(dialogs.messages().size(), 1u);
}

// The radiation pattern boxes are saved as nec2c reads what they show: a
// box emptied, or a typed text that would be two fields to nec2c ("5 10"),
// is refused when the box is left or the deck saved, the box keeping its
// value; a symbol is taken.
TEST_F(GrdWindow, PatternBoxesAreSavedAsShown) {
    FrmGrd& w = Open("",
                     "CM p\r\nCE\r\nSY d=20\r\nGW 1 21 0 0 -2.5 0 0 2.5 0.001\r\nGE 0\r\nEX 0 1 11 0 1 0\r\n"
                     "FR 0 1 0 0 30 0\r\nRP 0 19 37 1000 0 0 5 10\r\nEN\r\n");
    w.Tabs()->setCurrentIndex(4);
    auto type = [&](const char* name, const QString& keys) {
        QLineEdit* box = Child<QLineEdit>(w, name);
        box->setFocus();
        platform::PumpEvents();
        box->selectAll();
        QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(box, &erase);
        for (const QChar c : keys) {
            QKeyEvent event(QEvent::KeyPress, c.unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &event);
        }
        return box;
    };
    const auto rpLine = [&] {
        const std::string deck = root.read("models/model.nec");
        const std::size_t at = deck.find("RP\t");
        return at == std::string::npos ? std::string() : deck.substr(at, deck.find("\r\n", at) - at);
    };
    type("TxtRP(3)", "");
    const std::string opened = root.read("models/model.nec");
    EXPECT_FALSE(w.SaveDeck());  // refused: nothing saved
    EXPECT_EQ(root.read("models/model.nec"), opened);
    EXPECT_EQ(dialogs.messages(),
              std::vector<std::string>{"Not taken for nPhi: (empty)\nIt takes a whole number from "
                                       "-32768 to 32767 in digits, or an expression of numbers and "
                                       "symbols.\nThe box keeps '37'."});
    ASSERT_TRUE(w.SaveDeck());
    EXPECT_EQ(rpLine(), "RP\t0\t19\t37\t1000\t0\t0\t5\t10");
    dialogs.calls.clear();

    QLineEdit* box = type("TxtRP(7)", "5 10");
    Q_EMIT box->editingFinished();  // the box left
    EXPECT_EQ(dialogs.messages(),
              std::vector<std::string>{"Not taken for dThe: 5 10\nIt takes a number of at most "
                                       "1E+30 in size, or an expression of numbers and "
                                       "symbols.\nThe box keeps '5'."});
    EXPECT_EQ(box->text(), "5");
    EXPECT_EQ(w.Deck().Pan.TxtRP[7], "5");
    dialogs.calls.clear();
    type("TxtRP(8)", "1 0");
    EXPECT_FALSE(w.SaveDeck());  // typed and saved at once
    EXPECT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(rpLine(), "RP\t0\t19\t37\t1000\t0\t0\t5\t10");
    dialogs.calls.clear();
    type("TxtRP(8)", "d/2");
    ASSERT_TRUE(w.SaveDeck());
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(rpLine(), "RP\t0\t19\t37\t1000\t0\t0\t5\td/2");
}

// Save (a click or Ctrl+S), Run (a click) or F7 while a box or a cell
// editor holds a text it refuses: the message and nothing else (the deck
// untouched, no run), and the box keeps the focus; then good values typed,
// a click saves them, and nec2c runs the saved deck as typed.
TEST_F(GrdWindow, SaveRunOrF7AfterARefusedTextDoesOnlyRefuse) {
    REQUIRE_TOOL("nec2c");
    FrmGrd& w = Open(kYagi);
    testsupport::ShowActive(w);
    QLineEdit* freq = Child<QLineEdit>(w, "TxtFr(0)");
    const auto typeKeys = [](QWidget* box, const std::string& text) {
        for (const char c : text) {
            QKeyEvent key(QEvent::KeyPress, QChar(c).toUpper().unicode(), Qt::NoModifier, QString(QChar(c)));
            QApplication::sendEvent(box, &key);
        }
    };
    // The frequency box, or the first wire's segment cell, being typed into.
    const std::function<QWidget*(const std::string&)> typeFreq = [&](const std::string& text) {
        w.Tabs()->setCurrentIndex(3);
        freq->setFocus(Qt::MouseFocusReason);
        EXPECT_TRUE(testsupport::PollUntil([&] { return freq->hasFocus(); }));
        freq->selectAll();
        typeKeys(freq, text);
        return static_cast<QWidget*>(freq);
    };
    const std::function<QWidget*(const std::string&)> typeSegs = [&](const std::string& text) {
        w.Tabs()->setCurrentIndex(1);
        platform::Grid* grid = w.GridCtl(1);
        grid->setFocus();
        grid->SetRow(1);
        grid->SetCol(3);
        platform::PumpEvents();
        w.OpenEdit(1, 0);
        EXPECT_TRUE(w.TxtE->isVisible());
        typeKeys(w.TxtE, text);
        return static_cast<QWidget*>(w.TxtE);
    };
    QAction* save = nullptr;
    for (QAction* action : w.findChildren<QAction*>())
        if (action->text() == "&Save") save = action;
    ASSERT_NE(save, nullptr);
    const std::function<void(QWidget*)> acts[] = {
        [&](QWidget*) { QTest::mouseClick(Child<QPushButton>(w, "CmdSave"), Qt::LeftButton); },
        [&](QWidget*) { QTest::mouseClick(Child<QPushButton>(w, "CmdCalc"), Qt::LeftButton); },
        [&](QWidget*) { save->trigger(); },
        [&](QWidget* box) {
            QKeyEvent f7(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
            QApplication::sendEvent(box, &f7);
        },
    };
    const std::string opened = root.read("models/model.nec");
    const std::string segs = w.Deck().GetCel(1, 1, 3);
    for (const auto& [type, name, text] :
         {std::tuple{typeFreq, "Frequency", "1e"}, std::tuple{typeSegs, "Segs", "1e1"},
          std::tuple{typeSegs, "Segs", "1.5"}})
        for (std::size_t i = 0; i < std::size(acts); ++i) {
            SCOPED_TRACE(std::string(name) + " '" + text + "', action " + std::to_string(i));
            KeyQueue = {0, 0};
            dialogs.calls.clear();
            QWidget* box = type(text);
            acts[i](box);
            platform::PumpEvents();
            ASSERT_EQ(dialogs.messages().size(), 1u);
            EXPECT_TRUE(
                dialogs.messages()[0].starts_with("Not taken for " + std::string(name) + ": " + text + "\n"))
                << dialogs.messages()[0];
            EXPECT_EQ(root.read("models/model.nec"), opened);
            EXPECT_EQ(KeyQueue[0], 0) << "no run";
            EXPECT_EQ(freq->text(), "14.15");
            EXPECT_EQ(w.Deck().GetCel(1, 1, 3), segs);
            if (box == freq) {
                EXPECT_TRUE(testsupport::PollUntil([&] { return freq->hasFocus(); }))
                    << "the box keeps the focus";
            }
        }
    dialogs.calls.clear();
    typeSegs("+" + segs);
    typeFreq("14.2");
    QTest::mouseClick(Child<QPushButton>(w, "CmdSave"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0];
    const std::string saved = root.read("models/model.nec");
    EXPECT_NE(saved.find("FR\t0\t1\t0\t0\t14.2\t0\r\n"), std::string::npos) << saved;
    EXPECT_EQ(w.Deck().GetCel(1, 1, 3), "+" + segs);
    const EngineRun run = RunNec2c(root / "models/model.nec");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.listing.find("FREQUENCY : 1.4200E+01 MHz"), std::string::npos) << run.listing;
    EXPECT_FALSE(run.impedances.empty());
}

// A symbol cell takes definitions whose values are numbers or expressions
// of the deck's symbols, and an expression elsewhere is held to its cell's
// range with the symbols' values: each refusal is named and changes no
// cell. The good values typed after reach the deck the program hands
// nec2c as typed.
TEST_F(GrdWindow, SymbolsAndExpressionsAreTakenByTheirValues) {
    REQUIRE_TOOL("nec2c");
    FrmGrd& w = Open("",
                     "CM s\r\nCE\r\nSY len=10, n=11\r\nGW 1 n 0 0 -len/2 0 0 len/2 0.001\r\nGE 0\r\n"
                     "EX 0 1 6 0 1 0\r\nFR 0 1 0 0 14 0\r\nEN\r\n");
    const auto typeCell = [&](int g, int row, int col, const std::string& text) {
        w.Tabs()->setCurrentIndex(g);
        platform::Grid* grid = w.GridCtl(g);
        grid->setFocus();
        grid->SetRow(row);
        grid->SetCol(col);
        platform::PumpEvents();
        w.OpenEdit(g, 0);
        w.TxtE->setText(QString::fromStdString(text));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(w.TxtE, &enter);
        platform::PumpEvents();
        return w.Deck().GetCel(g, row, col);
    };
    ASSERT_EQ(w.Deck().GetCel(0, 1, 1), "len=10, n=11");
    const auto walk = [&](const std::string& name, int g, int col, const std::vector<std::string>& texts) {
        testsupport::WalkRefusals(dialogs, name, texts, w.Deck().GetCel(g, 1, col),
                                  [&](const std::string& text) { return typeCell(g, 1, col, text); });
    };
    walk("Symbols and equations", 0, 1,
         testsupport::RefusedTexts({"=5", "len=", "2len=5", "sin=5", "a=1=2"}));
    walk("len", 0, 1,
         {"len=nan, n=11", "len=1e, n=11", "len=1e31, n=11", "len=abc, n=11", "len=0x10, n=11",
          "len=1/0, n=11", "len=1e30*2, n=11"});
    walk("n", 0, 1, {"len=10, n=len+1e", "len=10, n=len*1e30"});
    walk("Segs", 1, 3, {"n-11", "n*4000", "n/25"});  // 0, 44000 and 0.44, written 0
    walk("Tag", 1, 2, {"n*3000", "-n*3000"});
    walk("Z2", 1, 9, {"len*1e30"});
    const std::size_t said = dialogs.messages().size();
    EXPECT_EQ(typeCell(0, 1, 1, "len=10.5, n=11"), "len=10.5, n=11");
    EXPECT_EQ(typeCell(1, 1, 3, "n/2.2 + 0.5"), "n/2.2 + 0.5");  // 5.5, written 6
    EXPECT_EQ(typeCell(1, 1, 2, "n-10"), "n-10");
    EXPECT_EQ(dialogs.messages().size(), said) << dialogs.messages().back();
    ASSERT_TRUE(w.SaveDeck());
    const int open = EditorOpen;
    EditorOpen = 0;
    ASSERT_TRUE(SyConv(RootDir + "models/", "model.nec", "model.inp"));
    EditorOpen = open;
    const std::string inp = root.read("out/model.inp");
    EXPECT_NE(inp.find("GW 1 6 0 0 -5.25 0 0 5.25 0.001"), std::string::npos) << inp;
    const EngineRun run = RunNec2c(root / "out/model.inp");
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(run.impedances.empty());
}

TEST_F(GrdWindow, YesWithoutASaveKeepsTheChanges) {
    FrmGrd& w = Open(kYagi);
    struct Case {
        const char* what;
        const char* ext;
        bool saveAs;
    };
    for (const Case& c : {Case{"engine listing", ".out", false}, Case{"Save As cancelled", ".nec", true}}) {
        SCOPED_TRACE(c.what);
        ModelExt = c.ext;
        w.Deck().SaveAsFlag = c.saveAs ? -1 : 0;
        DeckDirty = -1;
        dialogs.msgAnswers = {platform::AnsYes};
        dialogs.fileAnswers = {std::nullopt};
        EXPECT_FALSE(w.AskSave());
        EXPECT_EQ(DeckDirty, -1);
    }
    ModelExt = ".nec";
    dialogs.msgAnswers = {platform::AnsYes};
    EXPECT_TRUE(w.AskSave());
    EXPECT_EQ(DeckDirty, 0);
    EXPECT_NE(root.read("models/model.nec").find("GW\t1\t21\t-2.6"), std::string::npos);
}

// A save that would leave out cards the editor cannot hold asks first,
// naming them by their lines; Cancel, the default, leaves the file as it
// was.
TEST_F(GrdWindow, SaveNamesTheCardsItWouldDrop) {
    const std::string deck =
        "CM a\r\nCE\r\nGW 1 3 0 0 0 0 0 1 .001\r\nGE 0\r\nZZ 1 2\r\nEX 9 1 1\r\nGN 7\r\nEN\r\n";
    FrmGrd& w = Open("", deck);
    dialogs.msgAnswers = {platform::AnsCancel};
    EXPECT_FALSE(w.SaveDeck());
    EXPECT_EQ(dialogs.messages().back(),
              "The grid editor cannot keep these cards of the deck: ZZ 1 2, EX 9 1 1, GN 7. Saving leaves them "
              "out of the file.");
    EXPECT_EQ(dialogs.calls.back().buttons & platform::MbDefaultButton2, platform::MbDefaultButton2);
    EXPECT_EQ(root.read("models/model.nec"), deck);
    dialogs.msgAnswers = {platform::AnsOk};
    EXPECT_TRUE(w.SaveDeck());
    EXPECT_EQ(root.read("models/model.nec").find("ZZ"), std::string::npos);
    EXPECT_EQ(w.GridCtl(2)->Rows(), 2);  // the source row of no type went with its card
    // Saved once, the next save asks nothing.
    const std::size_t asked = dialogs.calls.size();
    EXPECT_TRUE(w.SaveDeck());
    EXPECT_EQ(dialogs.calls.size(), asked);
}

// "Del." on a wire that a load, a line, a coupling and a print card
// stand on: the save names them before it leaves them out, and renumbers
// the network end that counts over the structure.
TEST_F(GrdWindow, ADeletedWiresCardsAreNamedBeforeTheSave) {
    const std::string deck =
        "CM four wires\r\nCE\r\nGW 1 11 -0.5 0 -0.25 -0.5 0 0.25 0.001\r\n"
        "GW 2 11 0 0 -0.25 0 0 0.25 0.001\r\nGW 3 11 0.5 0 -0.25 0.5 0 0.25 0.001\r\n"
        "GW 4 11 1 0 -0.25 1 0 0.25 0.001\r\nGE 0\r\nLD 4 3 6 6 10 5\r\n"
        "EX 0 2 6 0 1 0\r\nNT 2 4 0 36 0 0 0 0.01 0 0\r\nTL 3 3 4 3 75 0.3 0 0 0 0\r\n"
        "CP 0 17 0 28\r\nFR 0 1 0 0 300\r\nPT 0 3 1 11\r\nXQ\r\nEN\r\n";
    FrmGrd& w = Open("", deck);
    w.GridCtl(1)->SetRow(3);
    QTest::mouseClick(Child<QPushButton>(w, "CmdDel"), Qt::LeftButton);
    EXPECT_EQ(DeckDirty, -1);
    dialogs.msgAnswers = {platform::AnsCancel};
    EXPECT_FALSE(w.SaveDeck());
    EXPECT_EQ(
        dialogs.messages().back(),
        "The grid editor cannot keep these cards of the deck: LD 4 3 6 6 10 5, TL 3 3 4 3 75 0.3 0 0 0 0, "
        "CP 0 17 0 28, PT 0 3 1 11. Saving leaves them out of the file.");
    EXPECT_EQ(root.read("models/model.nec"), deck);
    dialogs.msgAnswers = {platform::AnsOk};
    EXPECT_TRUE(w.SaveDeck());
    const std::string saved = root.read("models/model.nec");
    for (const char* card : {"LD", "TL", "CP", "PT"}) EXPECT_EQ(saved.find(card), std::string::npos) << saved;
    EXPECT_NE(saved.find("NT\t2\t4\t0\t25"), std::string::npos) << saved;
    EXPECT_EQ(w.GridCtl(3)->Rows(), 2);  // the load row went from the grid too
}

// A load at a percent position on a tag two wires bear lands on the other
// wire when the rows change places: the save names it as the file holds
// it, and its default keeps the file.
TEST_F(GrdWindow, SaveNamesACardThatWouldLandOnAnotherWire) {
    const std::string deck =
        "CM\r\nCE\r\nGW 2 9 0 0 -0.3 0 0 0.3 0.001\r\nGW 2 5 0.25 0 -0.3 0.25 0 0.3 0.001\r\nGE 0\r\n"
        "LD 4 2 50% 50% 10 0\r\nEX 0 2 3 0 1 0\r\nFR 0 1 0 0 250\r\nXQ\r\nEN\r\n";
    FrmGrd& w = Open("", deck);
    w.Deck().PasteRows(1, 3, w.Deck().CutRow(1, 1));
    dialogs.calls.clear();
    EXPECT_FALSE(w.SaveDeck());
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_NE(dialogs.messages().back().find("\nLD 4 2 50% 50% 10 0\n"), std::string::npos)
        << dialogs.messages().back();
    EXPECT_EQ(root.read("models/model.nec"), deck);
    dialogs.msgAnswers = {platform::AnsYes};
    EXPECT_TRUE(w.SaveDeck());
    EXPECT_NE(root.read("models/model.nec"), deck);
    // The deck saved is the one the next save compares with.
    dialogs.calls.clear();
    EXPECT_TRUE(w.SaveDeck());
    EXPECT_TRUE(dialogs.messages().empty());
}

// Deletes data row `deleted` of the grid (Ctrl+Del, none for 0), then types
// the cells into the input row, each with Enter, as a user does (the type
// chosen from its list).
void DeleteAndType(FrmGrd& w, int g, int deleted, const std::vector<std::pair<int, std::string>>& cells) {
    w.Tabs()->setCurrentIndex(std::min(g, 2));
    platform::Grid* grid = w.GridCtl(g);
    grid->onGotFocus();  // the click into the grid
    if (deleted > 0) {
        grid->SetRow(deleted);
        int del = 46;
        w.KeyDown(del, 2);  // Ctrl+Del
    }
    for (const auto& [col, text] : cells) {
        grid->SetRow(grid->Rows() - 1 - (col == cells.front().first ? 0 : 1));
        grid->SetCol(col);
        w.OpenEdit(g, 0);
        if (g > 0 && col == 1) {  // the type, chosen from its list
            w.LstE->setCurrentIndex(w.LstE->findText(QString::fromStdString(text)));
            w.CloseEdit(g);
            continue;
        }
        for (const QChar ch : QString::fromStdString(text)) {
            QKeyEvent key(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w.TxtE, &key);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(w.TxtE, &enter);
        platform::PumpEvents();
    }
}

// What the user leaves on a page reaches the check before the save: a row
// typed in full with no Type chosen (the editor cannot write it) is named
// by its page and row. The default keeps the file; Yes saves.
TEST_F(GrdWindow, TheSaveNamesARowItCannotWrite) {
    const std::string twoWires =
        "CM\r\nCE\r\nGW 1 9 0 0 -0.3 0 0 0.3 0.001\r\nGW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001\r\nGE 0\r\n";
    struct Case {
        const char* what;
        std::string deck;
        int grid;
        std::vector<std::pair<int, std::string>> cells;  // typed into the input row
        std::string named;
    };
    const std::vector<Case> cases{
        {"a wire row of no type",
         twoWires + "EX 0 2 5 0 1 0\r\nFR 0 1 0 0 250\r\nXQ\r\nEN\r\n",
         1,
         {{2, "3"},
          {3, "9"},
          {4, "0.5"},
          {5, "0"},
          {6, "-0.3"},
          {7, "0.5"},
          {8, "0"},
          {9, "0.3"},
          {10, "0.001"}},
         "Geometry page, row 3 (no Type chosen, not written): 3 9 0.5 0 -0.3 0.5 0 0.3 0.001"},
        {"a load row of no type",
         twoWires + "EX 0 1 5 0 1 0\r\nLD 4 1 2 2 40 0\r\nFR 0 1 0 0 250\r\nXQ\r\nEN\r\n",
         3,
         {{2, "2"}, {3, "3"}, {4, "3"}, {5, "77"}, {6, "0"}},
         "Source/Load page, Load(s), row 2 (no Type chosen, not written): 2 3 3 77 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrmGrd& w = Open("", c.deck);
        DeleteAndType(w, c.grid, 0, c.cells);
        DeckDirty = -1;
        dialogs.calls.clear();
        EXPECT_FALSE(w.SaveDeck());
        ASSERT_FALSE(dialogs.messages().empty());
        EXPECT_NE(dialogs.messages().back().find("\n" + c.named + "\n"), std::string::npos)
            << dialogs.messages().back();
        EXPECT_EQ(root.read("models/model.nec"), c.deck);
        dialogs.msgAnswers = {platform::AnsYes};
        EXPECT_TRUE(w.SaveDeck());
        dialogs.msgAnswers.clear();
        w.close();
        platform::PumpEvents();
    }
}

// A line the save's question names is shown with each TAB as one blank:
// the lines a grid-editor save wrote hold TAB-separated fields, which would
// spread a line over the box and wrap it as if it were two. The file keeps
// its TABs.
TEST_F(GrdWindow, TheQuestionShowsALineOfTabsWithBlanks) {
    const std::string deck =
        "CM\r\nCE\r\nGW\t1\t9\t0\t0\t-0.3\t0\t0\t0.3\t0.001\r\nGW\t2\t9\t0.25\t0\t-0.3\t0.25\t0\t0.3\t0.001\r\n"
        "GE\t0\r\nLD\t4\t2\t5\t5\t500\t0\r\nEX\t0\t1\t5\t0\t1\t0\r\nLD\t4\t1\t2\t2\t40\t0\r\n"
        "FR\t0\t1\t0\t0\t250\r\nXQ\r\nEN\r\n";
    FrmGrd& w = Open("", deck);
    // The source between the two groups of loads deleted: the overridden
    // load comes back in force.
    DeleteAndType(w, 2, 1, {});
    dialogs.calls.clear();
    EXPECT_FALSE(w.SaveDeck());
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const std::string said = dialogs.messages()[0];
    EXPECT_NE(said.find("\nLD 4 2 5 5 500 0\n"), std::string::npos) << said;
    EXPECT_EQ(said.find('\t'), std::string::npos) << said;
    EXPECT_EQ(root.read("models/model.nec"), deck);
}

// A row deleted and typed back as it was is the row read again, as a row
// cut and pasted back is: it is written where it stood (an SY row after the
// source that reads the first value of its symbol; a load after the source
// that splits the loads into two groups), with no question. Typed back
// below rows read after it, it is written there, and the load now in force
// is named. The saved deck computes in nec2c what the same edit by hand
// does.
TEST_F(GrdWindow, ARowDeletedAndTypedBackAsItWasIsSavedWhereItStood) {
    REQUIRE_TOOL("nec2c");
    const std::string twoWires = "GW 1 9 0 0 -h 0 0 h 0.001\r\nGW 2 9 0.25 0 -h 0.25 0 h 0.001\r\nGE 0\r\n";
    const std::string symbols =
        "CM\r\nCE\r\nSY f=5\r\nSY h=0.3\r\n" + twoWires +
        "EX 0 1 f 0 1 0\r\nSY f=8\r\nLD 4 2 f f 50 0\r\nFR 0 1 0 0 250\r\nXQ\r\nEN\r\n";
    const std::string loads = "LD 4 2 5 5 500 0\r\nEX 0 1 5 0 1 0\r\nLD 4 1 2 2 40 0\r\n";
    const std::string groups =
        "CM\r\nCE\r\nSY h=0.3\r\n" + twoWires + loads + "FR 0 1 0 0 250\r\nXQ\r\nEN\r\n";
    std::string moved = groups;
    moved.replace(moved.find(loads), loads.size(),
                  "EX 0 1 5 0 1 0\r\nLD 4 1 2 2 40 0\r\nLD 4 2 5 5 500 0\r\n");
    const std::vector<std::pair<int, std::string>> load500{{2, "2"},   {3, "5"}, {4, "5"},
                                                           {5, "500"}, {6, "0"}, {1, "Impedance"}};
    struct Case {
        const char* what;
        const std::string& deck;
        int grid, deleted;
        std::vector<std::pair<int, std::string>> cells;  // typed into the input row
        const std::string& byHand;
        const char* named = "";  // the card the question names (answered Yes)
    };
    const std::vector<Case> cases{
        {"the second definition of a symbol", symbols, 0, 3, {{1, "f=8"}}, symbols},
        {"the load of the second group",
         groups,
         3,
         2,
         {{2, "1"}, {3, "2"}, {4, "2"}, {5, "40"}, {6, "0"}, {1, "Impedance"}},
         groups},
        {"the load of the first group typed back below the second", groups, 3, 1, load500, moved,
         "LD 4 2 5 5 500 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrmGrd& w = Open("", c.deck);
        DeleteAndType(w, c.grid, c.deleted, c.cells);
        dialogs.calls.clear();
        dialogs.msgAnswers = {platform::AnsYes};
        EXPECT_TRUE(w.SaveDeck());
        if (*c.named) {
            ASSERT_EQ(dialogs.messages().size(), 1u);
            EXPECT_NE(dialogs.messages()[0].find(std::string("\n") + c.named + "\n"), std::string::npos)
                << dialogs.messages()[0];
        } else {
            EXPECT_TRUE(dialogs.messages().empty()) << ::testing::PrintToString(dialogs.messages());
        }
        root.write("by-hand.nec", c.byHand);
        EXPECT_TRUE(segedit::SameResults(segedit::Computed(root / "models/model.nec"),
                                         segedit::Computed(root / "by-hand.nec")))
            << root.read("models/model.nec");
        w.close();
        platform::PumpEvents();
    }
}

// The title shows "(file changed)" at once whenever closing would ask to
// save: after a Geometry row deleted (Ctrl+Del), an SY row deleted and
// typed back, a panel's box ticked. A cell copied (Ctrl+C) changes nothing:
// neither the title nor the close says so.
TEST_F(GrdWindow, TheTitleShowsTheChangeTheCloseAsksAbout) {
    const std::string deck =
        "CM\r\nCE\r\nSY f=5\r\nGW 1 9 0 0 -0.3 0 0 0.3 0.001\r\nGW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001\r\n"
        "GE 0\r\nEX 0 1 f 0 1 0\r\nSY f=8\r\nLD 4 2 f f 50 0\r\nFR 0 1 0 0 250\r\nXQ\r\nEN\r\n";
    struct Case {
        const char* what;
        std::function<void(FrmGrd&)> act;
        bool changed;
    };
    const Case cases[] = {
        {"a Geometry row deleted", [](FrmGrd& w) { DeleteAndType(w, 1, 1, {}); }, true},
        {"an SY row deleted and typed back", [](FrmGrd& w) { DeleteAndType(w, 0, 2, {{1, "f=8"}}); }, true},
        {"the EK box ticked", [](FrmGrd& w) { Child<QCheckBox>(w, "ChkEK")->click(); }, true},
        {"a cell copied",
         [](FrmGrd& w) {
             DeleteAndType(w, 1, 0, {});
             w.GridCtl(1)->SetRow(1);
             w.GridCtl(1)->SetCol(3);
             int copy = 67;
             w.KeyDown(copy, 2);  // Ctrl+C
         },
         false},
    };
    const auto marked = [](const FrmGrd& w) { return w.windowTitle().contains(QStringLiteral("(file changed)")); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrmGrd& w = Open("", deck);
        ASSERT_FALSE(marked(w));
        c.act(w);
        EXPECT_EQ(marked(w), c.changed) << w.windowTitle().toStdString();
        dialogs.calls.clear();
        dialogs.msgAnswers = {platform::AnsNo};
        w.close();
        platform::PumpEvents();
        EXPECT_EQ(dialogs.messages() == std::vector<std::string>{kQuestion}, c.changed)
            << ::testing::PrintToString(dialogs.messages());
        ASSERT_FALSE(FrmGrd::Loaded());
        EXPECT_EQ(root.read("models/model.nec"), deck);
    }
}

TEST_F(GrdWindow, SaveAsChangesTheModelName) {
    FrmGrd& w = Open(kYagi);
    dialogs.fileAnswers = {RootDir + "models/dipole.nec"};
    w.MnuSas();
    EXPECT_EQ(ModelName, "dipole");
    EXPECT_EQ(Reload, 1);
    EXPECT_NE(root.read("models/dipole.nec").find("EX\t0\t2\t11"), std::string::npos);
    w.MnuNew();
    EXPECT_EQ(ModelName, "_new");
    EXPECT_EQ(w.GridCtl(1)->Rows(), 2);
}

TEST_F(GrdWindow, SourceCellsStayInStep) {
    FrmGrd& w = Open(kYagi);
    w.Tabs()->setCurrentIndex(2);  // an editor opens only on the page shown
    platform::Grid* grid = w.GridCtl(2);
    ASSERT_EQ(w.Deck().CurGrid, 2);
    grid->SetRow(1);
    grid->SetCol(6);
    w.OpenEdit(2, '1');
    grid->SetCol(7);  // leaving Imag works out magnitude and phase
    EXPECT_EQ(Cell(w, 2, 1, 7), FmtNum(std::sqrt(2.0), 5));
    EXPECT_EQ(Cell(w, 2, 1, 8), "45");
    grid->SetCol(8);
    w.OpenEdit(2, 'p');  // a name as the phase is refused: the polar cells take numbers only
    grid->SetCol(9);
    ASSERT_FALSE(dialogs.messages().empty());
    const std::string refused = dialogs.messages().back();
    EXPECT_TRUE(refused.starts_with("Not taken for Phase: p\n")) << refused;
    EXPECT_NE(refused.find("\nSymbols not allowed, use Real,Imag fields\n"), std::string::npos) << refused;
    EXPECT_EQ(Cell(w, 2, 1, 8), "45");
    EXPECT_EQ(Cell(w, 2, 1, 5), "1");
    // The cell kept its text box.
    EXPECT_EQ(w.EditKind(), 1);
    // The type column offers the type names.
    grid->SetCol(1);
    w.OpenEdit(2, 0);
    EXPECT_EQ(w.EditKind(), 2);
    EXPECT_EQ(w.LstE->currentText(), "Voltage-src");
    EXPECT_EQ(w.LstE->count(), 7);
    w.CloseEdit(2);
    // A magnitude and a phase give the parts in full, not to the five
    // characters of the polar cells: 1 @ 30 is 0.866025... + j 0.5.
    for (const auto& [col, text] : {std::pair{7, "1"}, std::pair{8, "30"}}) {
        grid->SetCol(col);
        w.OpenEdit(2, 0);
        w.TxtE->setText(QString::fromLatin1(text));
        w.CloseEdit(2);
    }
    grid->SetCol(9);
    EXPECT_EQ(Cell(w, 2, 1, 5), "0.86602540378444");
    EXPECT_EQ(Cell(w, 2, 1, 6), "0.5");
}

TEST_F(GrdWindow, LineEndsOfferOpenAndShort) {
    FrmGrd& w = Open("", "GW 1 3 0 0 0 0 0 1 0.001\r\nTL 1 1 1 3 50 0 0 0 0 0\r\nEN\r\n");
    w.Tabs()->setCurrentIndex(2);
    platform::Grid* grid = w.GridCtl(4);
    ASSERT_EQ(w.Deck().CurGrid, 4);
    grid->SetRow(1);
    grid->SetCol(8);
    w.OpenEdit(4, 0);
    EXPECT_EQ(w.EditKind(), 3);
    EXPECT_EQ(w.CmbE->currentText(), "Open");
    w.CmbE->setCurrentIndex(2);
    grid->SetCol(9);
    EXPECT_EQ(w.Deck().GetCel(4, 1, 8), "Short");
    w.OpenEdit(4, '2');
    grid->SetCol(10);  // a susceptance turns the shorted end into a conductance
    EXPECT_EQ(w.Deck().GetCel(4, 1, 8), "0");
}

// The window freed while its geometry grid has the keys (as a closed
// window freed before the window system deactivates it): the grid's focus
// handler, which clears the tip label, a control freed with the window, does
// not run as the window goes. Closed by Alt+F4, the window is freed and the
// geometry window takes over, as from the editor's own loop on Esc.
TEST_F(GrdWindow, FreedWithTheKeysInTheGridOrClosedByAltF4) {
    FrmGrd* w = &Open(kYagi);
    QApplication::setActiveWindow(w);
    w->GridCtl(1)->Table()->setFocus();
    platform::PumpEvents();
    ASSERT_EQ(QApplication::focusWidget(), w->GridCtl(1)->Table());
    delete w;
    EXPECT_EQ(FrmGrd::IfLoaded(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);

    ResetMailbox();
    w = &Open(kYagi);
    QKeyEvent altF4(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
    QApplication::sendEvent(w->GridCtl(1)->Table(), &altF4);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FrmGrd::IfLoaded(), nullptr);
    EXPECT_EQ(KeyQueue[0], 114);
}

// Keys as the grid receives them: TAB steps to the next cell, a digit
// opens the text editor with it, Enter writes it back, Ctrl+R and
// Shift+Ins copy and paste whole rows.
TEST_F(GrdWindow, KeysOnTheGrid) {
    FrmGrd& w = Open(kYagi);
    platform::Grid* grid = w.GridCtl(1);
    QWidget* table = grid->Table();
    auto press = [&](QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(target, &event);
        platform::PumpEvents();
    };
    grid->SetRow(1);
    grid->SetCol(2);
    press(table, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    EXPECT_EQ(grid->Col(), 3);
    press(table, Qt::Key_4, Qt::NoModifier, QStringLiteral("4"));
    EXPECT_TRUE(w.TxtE->isVisible());
    EXPECT_EQ(w.TxtE->text(), "4");
    press(w.TxtE, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_FALSE(w.TxtE->isVisible());
    EXPECT_EQ(w.Deck().GetCel(1, 1, 3), "4");

    // Whole rows 1..2 selected from column 1 to the comment column.
    grid->SetRow(1);
    grid->SetCol(1);
    grid->SetRowSel(2);
    grid->SetColSel(grid->Cols() - 1);
    press(table, Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(QStringLiteral("Wire\t1\t4\t")));
    grid->SetRow(3);
    press(table, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(w.Deck().Grd[1].Rows(), 7);
    EXPECT_EQ(w.Deck().GetCel(1, 3, 3), "4");
    EXPECT_EQ(w.Deck().GetCel(1, 5, 2), "3");  // the former row 3 moved down
    EXPECT_EQ(Cell(w, 1, 5, 0), "5");
    EXPECT_EQ(DeckDirty, -1);
}

// Every value cell of the grids and every value box of the panels refuses
// what is no number it can hold ("nan", "1e31", an emptied value, "1,5",
// 400 digits ...) with a message naming its column or box, and keeps its
// text; a second edit and a save then give the deck that the second edit
// alone gives: nothing refused reaches the deck.
// A number's text one digit longer: a zero after its last decimal. Other
// text (a pick list's name) stays.
std::string OneMoreDigit(const std::string& text) {
    double value = 0;
    if (!TypedNumber(text, value)) return text;
    const std::size_t e = text.find_first_of("eE");
    std::string longer = text;
    longer.insert(std::min(e, text.size()), text.find('.') < e ? "0" : ".0");
    return longer;
}

// The engine's integer fields among a grid's columns: I1, I2 of the
// geometry cards (GX: I1; its I2 is three check boxes); I1 .. I3 of
// sources and loads (column 1 is the type),
// I1 .. I4 of lines and networks.
bool IntegerField(int grid, const std::string& card, int col) {
    if (grid == 1) return !card.starts_with("SP") && card != "SC" && (col == 2 || (col == 3 && card != "GX"));
    return col >= 2 && col <= (grid == 4 ? 5 : 4);
}

// Every value cell of every page, and every number box of the panels, takes
// only what nec2c reads as its value: each refused text is named, the cell
// or box keeps its text, and a save then writes the deck as it was opened.
// Good values typed after (numbers written with one more digit) are saved,
// and nec2c computes the saved deck as the deck opened.
TEST_F(GrdWindow, EveryCellAndBoxTakesOnlyWhatNec2cReads) {
    REQUIRE_TOOL("nec2c");
    const std::string deck = testsupport::ReadFile(testsupport::DataPath("deck/every-cell.nec"));
    const std::string ground = "GN 0 0 0 0 11 0.0033\r\nGD 0 0 0 0 7 0.0021 10 2";
    std::string screen = deck;
    screen.replace(screen.find(ground), ground.size(), "GN 0 16 0 0 13 0.005 2.5 0.001");
    // Makes a cell the current one, as a click does (its row's headings
    // and its editor follow).
    const auto selectCell = [&](FrmGrd& w, int g, int row, int col) {
        w.Tabs()->setCurrentIndex(g <= 1 ? g : 2);
        platform::Grid* grid = w.GridCtl(g);
        grid->setFocus();
        grid->SetRow(row);
        grid->SetCol(col);
        platform::PumpEvents();
    };
    // Types text into a cell and leaves it with Enter (a combo box: the
    // cell left); returns what the cell holds after.
    const auto typeCell = [&](FrmGrd& w, int g, int row, int col, const std::string& text) {
        selectCell(w, g, row, col);
        w.OpenEdit(g, 0);
        if (w.EditKind() == 3) {
            w.CmbE->setEditText(QString::fromStdString(text));
            w.CloseEdit(g);
        } else {
            w.TxtE->setText(QString::fromStdString(text));
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(w.TxtE, &enter);
        }
        platform::PumpEvents();
        EXPECT_EQ(Cell(w, g, row, col), w.Deck().GetCel(g, row, col)) << "the grid shows what the deck holds";
        return w.Deck().GetCel(g, row, col);
    };
    // Types text into a panel box as keys and leaves it.
    const auto typeBox = [&](FrmGrd& w, const char* name, int page, const std::string& text) {
        QLineEdit* edit = Child<QLineEdit>(w, name);
        w.Tabs()->setCurrentIndex(page);
        EXPECT_TRUE(edit->isVisible() && edit->isEnabled()) << name;
        edit->setFocus();
        platform::PumpEvents();
        edit->selectAll();
        QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(edit, &erase);
        for (const char c : text) {
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
            QApplication::sendEvent(edit, &key);
        }
        Q_EMIT edit->editingFinished();
        return edit->text().toStdString();
    };
    struct Box {
        const char* name;
        int page;
        const char* caption;
        bool whole;
        std::vector<std::string> outside;
    };
    const std::vector<Box> boxes = {
        {"TxtGS", 0, "Factor", false, {"1e30*2"}},
        {"TxtFr(0)", 3, "Frequency", false, {"0", "-14", "-14+0"}},
        {"TxtFr(1)", 3, "Nr steps", true, {"40000", "40000+0"}},
        {"TxtFr(2)", 3, "Stepsize", false, {"1e30*2"}},
        {"TxtCond(0)", 3, "Conductivity", false, {"1e30*2"}},
        {"TxtDiel(0)", 3, "Di\u00ebl constant", false, {"1e30*2"}},
        {"TxtCond(1)", 3, "Conductivity", false, {"1e30*2"}},
        {"TxtDiel(1)", 3, "Di\u00ebl constant", false, {"1e30*2"}},
        {"TxtGD(0)", 3, "Distance", false, {"1e30*2"}},
        {"TxtGD(1)", 3, "Depth", false, {"1e30*2"}},
        {"TxtCP(0)", 4, "Tag-1", true, {"40000"}},
        {"TxtCP(1)", 4, "Seg-1", true, {"40000"}},
        {"TxtCP(2)", 4, "Tag-2", true, {"40000"}},
        {"TxtCP(3)", 4, "Seg-2", true, {"40000"}},
        {"TxtKH", 4, "Interaction range", false, {"1e30*2"}},
        {"TxtRP(1)", 4, "RP", true, {"40000"}},
        {"TxtRP(2)", 4, "nThe", true, {"40000"}},
        {"TxtRP(3)", 4, "nPhi", true, {"40000"}},
        {"TxtRP(4)", 4, "XNDA", true, {"40000"}},
        {"TxtRP(5)", 4, "TheS", false, {"1e30*2"}},
        {"TxtRP(6)", 4, "PhiS", false, {"1e30*2"}},
        {"TxtRP(7)", 4, "dThe", false, {"1e30*2"}},
        {"TxtRP(8)", 4, "dPhi", false, {"1e30*2"}},
        {"TxtRP(9)", 4, "Rfld", false, {"1e30*2"}},
        {"TxtRP(10)", 4, "gNorm", false, {"1e30*2"}},
    };
    const std::vector<Box> radials = {
        {"txtScr(0)", 3, "Nr of radials", true, {"-1", "40000"}},
        {"txtScr(1)", 3, "Radial length", false, {"1e30*2"}},
        {"txtScr(2)", 3, "Wire radius", false, {"1e30*2"}},
    };
    for (const auto& [text, panels, cells] :
         {std::tuple{deck, boxes, true}, std::tuple{screen, radials, false}}) {
        FrmGrd& w = Open("", text);
        for (const char* page : {"ChkEX", "ChkLD", "ChkTL"})
            if (!Child<QCheckBox>(w, page)->isChecked()) Child<QCheckBox>(w, page)->click();
        ASSERT_TRUE(w.SaveDeck());
        const std::string opened = root.read("models/model.nec");
        root.write("models/opened.nec", opened);
        // Each value cell (a text or combo box editor, under a heading)
        // and each box, with the good value it takes after.
        std::vector<std::function<void()>> goods;
        std::set<std::string> cards;
        for (int g = 1; g <= 4 && cells; ++g)
            for (int row = 1; row <= w.Deck().Grd[g].Rows() - 2; ++row)
                for (int col = 2; col <= w.Deck().Grd[g].Cols - 2; ++col) {
                    selectCell(w, g, row, col);
                    const std::string held = w.Deck().GetCel(g, row, col);
                    const std::string heading = Cell(w, g, 0, col), card = w.Deck().CardNum(g, row);
                    if (heading.find_first_not_of(' ') == std::string::npos ||
                        (w.EditKind() != 1 && w.EditKind() != 3))
                        continue;
                    SCOPED_TRACE(card + " row " + std::to_string(row) + " col " + std::to_string(col));
                    cards.insert(card);
                    const bool whole = IntegerField(g, card, col);
                    std::vector<std::string> outside = whole ? std::vector<std::string>{"40000", "40000+0"}
                                                             : std::vector<std::string>{"1e30*2"};
                    if (heading == "Segs") outside = {"0", "-21", "40000", "0+0"};
                    // GM's tag selection: a number of 16 bits in any form
                    // ("1e1", "3.5" the tags 3 to 5).
                    if (heading == "From-tag") outside = {"40000", "-40000", "40000+0", "3.5e5"};
                    testsupport::WalkRefusals(
                        dialogs, heading, testsupport::RefusedTexts(outside, whole, !held.empty()), held,
                        [&](const std::string& typed) { return typeCell(w, g, row, col, typed); });
                    if (!held.empty())
                        goods.push_back([&, g, row, col, good = whole ? held : OneMoreDigit(held)] {
                            EXPECT_EQ(typeCell(w, g, row, col, good), good);
                        });
                }
        for (const Box& box : panels) {
            const std::string held = Child<QLineEdit>(w, box.name)->text().toStdString();
            testsupport::WalkRefusals(
                dialogs, box.caption, testsupport::RefusedTexts(box.outside, box.whole), held,
                [&](const std::string& typed) { return typeBox(w, box.name, box.page, typed); });
            goods.push_back([&, box, good = box.whole ? held : OneMoreDigit(held)] {
                EXPECT_EQ(typeBox(w, box.name, box.page, good), good) << box.name;
            });
        }
        if (cells)
            EXPECT_EQ(cards, (std::set<std::string>{"GW", "GA", "GX", "GH", "GM", "GR", "SP0", "SM", "EX0",
                                                    "LD0", "LD1", "LD2", "LD3", "LD4", "LD5", "TL", "NT"}));
        ASSERT_TRUE(w.SaveDeck());
        EXPECT_EQ(root.read("models/model.nec"), opened) << "nothing refused reached the deck";
        const std::size_t said = dialogs.messages().size();
        for (const auto& good : goods) good();
        ASSERT_TRUE(w.SaveDeck());
        EXPECT_EQ(dialogs.messages().size(), said) << dialogs.messages().back();
        EXPECT_NE(root.read("models/model.nec"), opened);
        EXPECT_EQ(testsupport::Nec2cListingUntimed(root / "models/model.nec", root / "models/model.out"),
                  testsupport::Nec2cListingUntimed(root / "models/opened.nec", root / "models/opened.out"));
        DeckDirty = 0;
        FrmGrd::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A menu item of the window by its caption.
QAction* MenuItem(FrmGrd& w, const char* caption) {
    for (QAction* action : w.findChildren<QAction*>())
        if (action->text() == caption) return action;
    ADD_FAILURE() << caption;
    return nullptr;
}

// Rows > Paste and Cell > Paste take only what the cells take typed: over
// every value cell of every page, each refused text in a copied row, or
// pasted into the cell alone, is named with its column and changes no row;
// the deck saved after is the deck opened.
TEST_F(GrdWindow, EveryPastedCellTakesOnlyWhatItsColumnTakesTyped) {
    FrmGrd& w = Open("", testsupport::ReadFile(testsupport::DataPath("deck/every-cell.nec")));
    testsupport::ShowActive(w);
    for (const char* page : {"ChkEX", "ChkLD", "ChkTL"})
        if (!Child<QCheckBox>(w, page)->isChecked()) Child<QCheckBox>(w, page)->click();
    ASSERT_TRUE(w.SaveDeck());
    const std::string opened = root.read("models/model.nec");
    QAction* pasteRows = MenuItem(w, "Paste    Shift+Ins");
    QAction* pasteCell = MenuItem(w, "Paste    Ctrl+V");
    ASSERT_TRUE(pasteRows && pasteCell);
    QClipboard* clip = QApplication::clipboard();
    const auto rowsOf = [&](int g) {
        std::vector<std::string> rows;
        for (int r = 0; r < w.Deck().Grd[g].Rows(); ++r) rows.push_back(w.Deck().GetRow(g, r, 0));
        return rows;
    };
    const auto selectCell = [&](int g, int row, int col) {
        w.Tabs()->setCurrentIndex(g <= 1 ? g : 2);
        platform::Grid* grid = w.GridCtl(g);
        grid->setFocus();
        grid->SetRow(row);
        grid->SetCol(col);
        platform::PumpEvents();
    };
    std::set<std::string> cards;
    for (int g = 1; g <= 4; ++g)
        for (int row = 1; row <= w.Deck().Grd[g].Rows() - 2; ++row)
            for (int col = 2; col <= w.Deck().Grd[g].Cols - 2; ++col) {
                selectCell(g, row, col);
                const std::string heading = Cell(w, g, 0, col), card = w.Deck().CardNum(g, row);
                if (heading.find_first_not_of(' ') == std::string::npos ||
                    (w.EditKind() != 1 && w.EditKind() != 3))
                    continue;
                SCOPED_TRACE(card + " row " + std::to_string(row) + " col " + std::to_string(col));
                cards.insert(card);
                const bool whole = IntegerField(g, card, col);
                std::vector<std::string> outside = whole ? std::vector<std::string>{"40000", "40000+0", "1e+"}
                                                         : std::vector<std::string>{"1e30*2", "1e+", "2*1e"};
                if (heading == "Segs") outside = {"0", "-21", "40000", "0+0"};
                std::vector<std::string> texts;
                for (const std::string& text : testsupport::RefusedTexts(outside, whole, false))
                    if (text.find('\t') == std::string::npos) texts.push_back(text);
                const std::vector<std::string> rows = rowsOf(g);
                const std::string held = w.Deck().GetCel(g, row, col);
                std::vector<std::string> copied = SplitExact(w.Deck().GetRow(g, row, 1), '\t');
                testsupport::WalkRefusals(dialogs, heading, texts, held, [&](const std::string& text) {
                    std::vector<std::string> cells = copied;
                    cells[static_cast<std::size_t>(col - 1)] = text;
                    std::string line;
                    for (const std::string& cell : cells) line += (line.empty() ? "" : "\t") + cell;
                    clip->setText(QString::fromStdString(line + "\r\n"));
                    selectCell(g, row, col);
                    pasteRows->trigger();
                    platform::PumpEvents();
                    EXPECT_EQ(rowsOf(g), rows);
                    EXPECT_TRUE(
                        dialogs.messages().back().ends_with("In row 1 of the paste: nothing is pasted."))
                        << dialogs.messages().back();
                    return w.Deck().GetCel(g, row, col);
                });
                testsupport::WalkRefusals(dialogs, heading, texts, held, [&](const std::string& text) {
                    clip->setText(QString::fromStdString(text));
                    selectCell(g, row, col);
                    pasteCell->trigger();
                    platform::PumpEvents();
                    EXPECT_EQ(rowsOf(g), rows);
                    return w.Deck().GetCel(g, row, col);
                });
            }
    EXPECT_EQ(cards, (std::set<std::string>{"GW", "GA", "GX", "GH", "GM", "GR", "SP0", "SM", "EX0", "LD0",
                                            "LD1", "LD2", "LD3", "LD4", "LD5", "TL", "NT"}));
    ASSERT_TRUE(w.SaveDeck());
    EXPECT_EQ(root.read("models/model.nec"), opened) << "nothing refused reached the deck";
}

// A paste of rows that does not fit the page is refused, naming what did
// not fit, and changes nothing: more cells than columns, no type of the
// page (a row the save would drop), a value where its card has no field,
// a refused cell in a later row. A row that fits is saved as pasted and
// nec2c computes it; symbol rows may use the symbols that rows before
// them define.
TEST_F(GrdWindow, APasteThatDoesNotFitThePageIsRefusedByName) {
    REQUIRE_TOOL("nec2c");
    FrmGrd& w = Open("",
                     "CM p\r\nCE\r\nGW 1 11 0 0 -5 0 0 5 .001\r\nGE 0\r\nEX 0 1 6 0 1 0\r\n"
                     "FR 0 1 0 0 14 0\r\nEN\r\n");
    testsupport::ShowActive(w);
    if (!Child<QCheckBox>(w, "ChkEX")->isChecked()) Child<QCheckBox>(w, "ChkEX")->click();
    ASSERT_TRUE(w.SaveDeck());
    const std::string opened = root.read("models/model.nec");
    QAction* pasteRows = MenuItem(w, "Paste    Shift+Ins");
    QAction* pasteCell = MenuItem(w, "Paste    Ctrl+V");
    ASSERT_TRUE(pasteRows && pasteCell);
    const std::string good = "Wire\t2\t11\t0\t2.5\t-5\t0\t2.5\t5\t.001";
    std::string wide = "Wire";
    for (int i = 0; i < 20; ++i) wide += "\t1";
    const struct {
        int grid;
        bool cell;  // pasted into the current cell (Ctrl+V) instead of as rows
        std::string text, start;
        const char* end;
    } cases[] = {
        {1, false, "Wire\t1.5\t1e1\t0\t2.5\t-5\t0\t2.5\t5\t.001", "Not taken for Tag: 1.5\n", "row 1"},
        {1, false, "Wire,1,1e1,0,2.5,-5,0,2.5,5,.001", "Not taken for Segs: 1e1\n", "row 1"},
        {1, false, good + "\r\nWire\t3\t1.5\t0\t5\t-5\t0\t5\t5\t.001", "Not taken for Segs: 1.5\n", "row 2"},
        {1, false, wide, "Not pasted: row 1 of the paste holds 21 cells, the rows of this page", ""},
        {1, false, "Wirex\t1\t5", "Not taken for Type: Wirex\nIt takes a type of this page: Wire, Helix,",
         ""},
        {1, false, "\t1\t5", "Not taken for Type: ", ""},
        {1, false, "---------------------\t1\t5", "Not taken for Type: ---", ""},
        {1, false, "GW 1 5 0 0 0 0 0 1 .001", "Not taken for Type: GW 1 5", ""},
        {1, false, "Rotate\t1\t1\t5", "Not pasted: row 1 of the paste holds '5' in column 4", ""},
        {1, true, "Wire,1,1e1,0,2.5,-5,0,2.5,5,.001", "Not taken for Type: Wire,1,1e1", ""},
        {2, false, "Voltage-src\t1\t1e\t0\t1\t0", "Not taken for Seg: 1e\n", "row 1"},
        {0, false, "a=2\r\nb=a*1e", "Not taken for b: ", "row 2"},
        {0, false, "a=nan", "Not taken for a: ", "row 1"},
        // A symbols row's cell is a comma list: "1,5" is no value of h.
        {0, false, "h=1,5", "Not taken for ", "row 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        w.Tabs()->setCurrentIndex(c.grid <= 1 ? c.grid : 2);
        platform::Grid* grid = w.GridCtl(c.grid);
        grid->setFocus();
        grid->SetRow(1);
        grid->SetCol(1);
        platform::PumpEvents();
        const std::vector<std::string> cells = w.Deck().Grd[c.grid].Text;
        QApplication::clipboard()->setText(QString::fromStdString(c.text));
        dialogs.calls.clear();
        (c.cell ? pasteCell : pasteRows)->trigger();
        platform::PumpEvents();
        ASSERT_EQ(dialogs.messages().size(), 1u);
        const std::string said = dialogs.messages()[0];
        EXPECT_TRUE(said.starts_with(c.start)) << said;
        if (*c.end)
            EXPECT_TRUE(said.ends_with(std::string("In ") + c.end + " of the paste: nothing is pasted."))
                << said;
        EXPECT_EQ(w.Deck().Grd[c.grid].Text, cells);
    }
    ASSERT_TRUE(w.SaveDeck());
    EXPECT_EQ(root.read("models/model.nec"), opened);

    dialogs.calls.clear();
    for (const auto& [g, text] : {std::pair{0, std::string("a=2,c=1\r\nb=a*3")}, std::pair{1, good}}) {
        w.Tabs()->setCurrentIndex(g);
        w.GridCtl(g)->setFocus();
        w.GridCtl(g)->SetRow(1);
        platform::PumpEvents();
        QApplication::clipboard()->setText(QString::fromStdString(text));
        pasteRows->trigger();
        platform::PumpEvents();
    }
    EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messages()[0];
    EXPECT_EQ(w.Deck().GetCel(0, 1, 1), "a=2,c=1");
    EXPECT_EQ(w.Deck().GetCel(0, 2, 1), "b=a*3");
    // nec2c itself reads no SY card: the symbols go before the run.
    w.Deck().DelRow(0, 1);
    w.Deck().DelRow(0, 1);
    ASSERT_TRUE(w.SaveDeck());
    const std::string saved = root.read("models/model.nec");
    EXPECT_NE(saved.find("GW\t2\t11\t0\t2.5\t-5\t0\t2.5\t5\t.001"), std::string::npos) << saved;
    const EngineRun run = RunNec2c(root / "models/model.nec");
    EXPECT_EQ(run.status, 0) << saved << run.listing;
    EXPECT_NE(run.listing.find("TOTAL SEGMENTS USED: 22"), std::string::npos) << run.listing;
}

}  // namespace
}  // namespace grdtest
