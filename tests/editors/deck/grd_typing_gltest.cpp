// Typing into the grid editor as a person does: xdotool sends real X key
// events at 200 ms a key into one cell of every grid (moved onto with Up
// first, the move after which a key used to be lost) and into one box of
// every kind of panel. Each value holds ".", "-", "e", digits and letters,
// and a stray key is taken back with BackSpace; the test then finds exactly
// the typed value in the deck and nothing else of it changed (the names
// in the values are symbols of the deck, which a cell takes). The X
// keyboard focus is shared, so the test runs alone; the display repeats no
// key meanwhile, as xdotool held up on a busy machine holds a key down.
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>

#include "GrdWindowSupport.h"
#include "support/KeysIn.h"
#include "support/NoKeyRepeat.h"
#include "support/Poll.h"
#include "support/Tools.h"

namespace grdtest {
namespace {

const char* const kDeck =
    "CM typed\r\nCE\r\nSY len=5.3\r\nSY x=1, z=2, l=3\r\n"
    "GW 1 21 0 -5 0 0 5 0 0.001\r\nGW 2 21 1 -5 0 1 5 0 0.001\r\nGS 0 0 1.5\r\nGE 1\r\n"
    "LD 0 1 11 11 10 1e-6 0\r\nLD 0 2 11 11 10 1e-6 0\r\nGN 0 8 0 0 7 0.3 10 0.002\r\nKH 0.5\r\nCP 1 1 2 1\r\n"
    "EX 0 1 11 0 1 0\r\nEX 0 2 11 0 1 0\r\nTL 1 1 2 1 50 1.5 0 0 0 0\r\nTL 2 2 1 2 50 1.5 0 0 0 0\r\n"
    "FR 0 11 0 0 14 0.05\r\nRP 0 19 37 1000 0 0 5 10\r\nEN\r\n";

class GrdTyping : public GrdWindow {
protected:
    void SetUp() override {
        REQUIRE_TOOL("an X display (xvfb-run)", QGuiApplication::platformName() == QLatin1String("xcb"));
        REQUIRE_TOOL("xdotool");
        GrdWindow::SetUp();
    }

    // Runs xdotool with args and handles the window's events until it has
    // ended and the keys it sent have all come in.
    void Xdotool(std::vector<std::string> args) {
        const testsupport::KeyReleases released;
        const int keys = testsupport::KeysSent(args);
        args.insert(args.begin(), platform::FindProgram("xdotool"));
        std::string error;
        const int pid = platform::StartProcess({args, "", ""}, error);
        ASSERT_NE(pid, 0) << error;
        ASSERT_TRUE(testsupport::PollUntil([&] { return platform::ProcessEnded(pid); }, 60000));
        ASSERT_TRUE(testsupport::PollUntil([&] { return released.Count() >= keys; }))
            << released.Count() << " of " << keys << " keys came in";
    }
    // Gives the control the keyboard focus, and the window the X focus
    // again where it lost it (the display has no window manager to give it
    // back), before any key is typed.
    void FocusOn(QWidget& window, QWidget& control) {
        control.setFocus();
        platform::PumpEvents();
        if (!window.isActiveWindow()) Xdotool({"windowfocus", "--sync", std::to_string(window.winId())});
        ASSERT_TRUE(testsupport::PollUntil([&] { return control.hasFocus(); }))
            << "the focus is on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing")
            << ", the active window "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none");
    }
    // Types value with a stray "q" taken back by BackSpace, then the key
    // that takes the value over.
    void Type(const std::string& value, const std::string& take) {
        Xdotool({"type", "--delay", "200", "--", value + "q"});
        Xdotool({"key", "--delay", "200", "BackSpace", take});
    }
    // The deck as the writer forms it, and every cell of the grids below
    // their headings.
    static std::string State(const GrdDeck& deck) {
        GrdDeck copy = deck;
        const int dirty = DeckDirty;
        std::string text;
        copy.DataWrite([&](const std::string& line) {
            text += line + "\n";
            return true;
        });
        DeckDirty = dirty;
        for (const GrdGrid& grid : deck.Grd)
            for (std::size_t i = static_cast<std::size_t>(grid.Cols); i < grid.Text.size(); ++i)
                text += grid.Text[i] + "|";
        return text;
    }
};

TEST_F(GrdTyping, EveryKeyLandsInEveryGridAndPanel) {
    const testsupport::NoKeyRepeat noRepeat;
    ASSERT_TRUE(noRepeat.Off()) << "the display's key repeat could not be switched off";
    FrmGrd& w = Open("", kDeck);
    w.activateWindow();
    Xdotool({"windowfocus", "--sync", std::to_string(w.winId())});
    ASSERT_TRUE(testsupport::PollUntil([&] { return w.isActiveWindow(); })) << "the window got no focus";
    GrdDeck expected = w.Deck();

    // One cell of each grid: the row below it current, Up, the value, Enter.
    struct CellCase {
        int page, grid, row, col;
        const char* value;
    };
    const CellCase cells[] = {
        {0, 0, 1, 1, "h=-2.5e-3x"}, {1, 1, 1, 9, "-1.5e2z"},  {2, 2, 1, 2, "1234"},
        {2, 3, 1, 6, "x-4.7e-6"},   {2, 4, 1, 7, "l-0.5e1"},
    };
    for (const CellCase& c : cells) {
        SCOPED_TRACE(c.value);
        w.Tabs()->setCurrentIndex(c.page);
        platform::Grid* grid = w.GridCtl(c.grid);
        FocusOn(w, *grid);
        grid->SetRow(c.row + 1);
        grid->SetCol(c.col);
        platform::PumpEvents();
        Xdotool({"key", "--delay", "200", "Up"});
        Type(c.value, "Return");
        expected.PutCel(c.grid, c.row, c.col, c.value);
        EXPECT_EQ(w.Deck().GetCel(c.grid, c.row, c.col), c.value);
        EXPECT_EQ(State(w.Deck()), State(expected));
    }

    // One box of each kind of panel: its text replaced, taken over on leaving.
    GrdPanels& p = expected.Pan;
    struct BoxCase {
        int page;
        const char* name;
        std::string* field;
        const char* value;
    };
    const BoxCase boxes[] = {
        {3, "TxtFr(0)", &p.TxtFr[0], "14.2e0"},  {3, "TxtFr(2)", &p.TxtFr[2], "-2.5e-2"},
        {3, "TxtCond(0)", &p.TxtCond[0], "0.5e-2"}, {3, "txtScr(1)", &p.txtScr[1], "12.5"},
        {0, "TxtGS", &p.TxtGS, "2.5e0"},         {4, "TxtCP(1)", &p.TxtCP[1], "-3"},
        {4, "TxtKH", &p.TxtKH, "1.5e-1"},         {4, "TxtRP(5)", &p.TxtRP[5], "-7.5e1"},
    };
    dialogs.msgAnswers.assign(4, platform::AnsOk);  // "Structure is resized"
    for (const BoxCase& b : boxes) {
        SCOPED_TRACE(b.name);
        w.Tabs()->setCurrentIndex(b.page);
        auto* box = Child<QLineEdit>(w, b.name);
        ASSERT_TRUE(box && box->isVisible() && box->isEnabled());
        FocusOn(w, *box);
        Xdotool({"key", "--delay", "200", "ctrl+a"});
        Type(b.value, "Tab");
        *b.field = b.value;
        EXPECT_EQ(box->text().toStdString(), b.value);
        EXPECT_EQ(State(w.Deck()), State(expected));
    }

    // The comment box: a new line at its end.
    w.Tabs()->setCurrentIndex(5);
    auto* comment = Child<QPlainTextEdit>(w, "TxtCM");
    comment->moveCursor(QTextCursor::End);
    FocusOn(w, *comment);
    Xdotool({"key", "--delay", "200", "Return"});
    Type("note 2.5e-3 -x", "End");
    p.TxtCM += "\r\nnote 2.5e-3 -x";
    EXPECT_EQ(State(w.Deck()), State(expected));
    EXPECT_EQ(DeckDirty, -1);
}

}  // namespace
}  // namespace grdtest
