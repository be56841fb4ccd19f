// The wire-data grid of the geometry editor on a real window: filling from
// WireTab and writing back, typing into the in-cell box, the cell and row
// keys, copy/cut/paste through the system clipboard and the same-value
// operations.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "editors/geometry/Cad.h"
#include "editors/geometry/CadCore.h"
#include "editors/geometry/Pup.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/ui/ClipText.h"
#include "platform/ui/Grid.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Units.h"

namespace {

constexpr int kCtrl = 2, kShift = 1;

class CadGridTest : public ::testing::Test {
protected:
    platform::ScriptedDialogs dialogs;
    Cad* cad = nullptr;
    platform::Grid* grid = nullptr;

    void SetUp() override {
        ResetMailbox();
        ResetModelTables();
        LengthUnit = 0;
        RadiusUnit = 0;
        WireTab.resize(12);
        WirCap = 12;
        for (int i = 1; i <= 4; ++i) Wire({0, 0, 0.5 * i}, {1, 0, 0.5 * i}, 10 + i);
        Freq = 14;
        DeckDirty = 0;
    }
    void TearDown() override {
        dialogs.msgAnswers.assign({platform::AnsNo});
        Cad::Unload();
        DeckDirty = 0;
    }
    static void Wire(VecXYZ a, VecXYZ b, int tag) {
        const int i = ++WirCnt;
        CadCore::SetEnd(a, i, 1);
        CadCore::SetEnd(b, i, 2);
        WireTab.Tag[i] = tag;
        WireTab.Segs[i] = 5;
        WireTab.Rad[i] = 0.001;
    }
    // Opens the editor on the Comment/Wire-data frame (the grid filled).
    void Open() {
        cad = &Cad::Load();
        cad->ShowNormal();
        cad->CmdTyp_Click(0);
        grid = cad->GrdE;
    }
    void Select(int row, int col, int rowSel, int colSel) {
        grid->SetRow(row);
        grid->SetCol(col);
        grid->SetRowSel(rowSel);
        grid->SetColSel(colSel);
    }
    std::string Cell(int row, int col) const { return grid->TextMatrix(row, col).toStdString(); }
};

TEST_F(CadGridTest, LoadsTheWiresAndWritesThemBack) {
    RadiusUnit = 1;
    WireTab.Rad[2] = RadIn("#12");
    Open();
    ASSERT_EQ(grid->Rows(), 6);  // heading, four wires, the empty row
    EXPECT_EQ(grid->TextMatrix(0, 9), "Rad");
    EXPECT_EQ(Cell(2, 0), "2");
    EXPECT_EQ(Cell(2, 1), "12");
    EXPECT_EQ(Cell(2, 2), "5");
    EXPECT_EQ(Cell(2, 5), "1");
    EXPECT_EQ(Cell(2, 9), "#12");
    EXPECT_EQ(Cell(5, 0), "");
    cad->GrdPutCel(3, 6, "2.5");
    cad->CmdTyp_Click(1);  // leaving the frame writes the grid back
    EXPECT_EQ(WirCnt, 4);
    EXPECT_DOUBLE_EQ(WireTab.X2[3], 2.5);
    EXPECT_NEAR(WireTab.Rad[2], RadIn("#12"), 1e-12);
}

// Cells left as shown keep the model's own values; only what was typed
// changes, also after rows moved; the shown cells keep the grid's colours.
TEST_F(CadGridTest, CellsLeftAsShownKeepTheirValues) {
    CadCore::SetEnd({3.53553391, -3.5355339, 0.123456789}, 3, 1);
    WireTab.Rad[3] = 0.00123456789;
    Open();
    EXPECT_EQ(Cell(3, 3), "3.5355");
    const auto back = [this](int col) {
        Select(3, col, 3, col);
        return grid->CellBackColor();
    };
    EXPECT_EQ(back(3), back(1));
    EXPECT_EQ(back(5), back(1));
    Select(1, 1, 1, 1);
    cad->GrdKey(45, kCtrl);  // a row inserted above moves wire 3 down
    cad->GrdPutCel(4, 4, "-2.5");
    cad->CmdTyp_Click(1);
    ASSERT_EQ(WirCnt, 4);  // the empty inserted row is passed over
    EXPECT_EQ(WireTab.X1[3], 3.53553391);
    EXPECT_EQ(WireTab.Y1[3], -2.5);
    EXPECT_EQ(WireTab.Z1[3], 0.123456789);
    EXPECT_EQ(WireTab.Rad[3], 0.00123456789);
}

TEST_F(CadGridTest, TypingIntoTheEmptyRowAddsAWire) {
    Open();
    grid->SetRow(5);
    grid->SetCol(1);
    cad->GrdEdit('5');
    EXPECT_TRUE(cad->TxtE->isVisible());
    EXPECT_EQ(cad->TxtE->text(), "5");
    EXPECT_EQ(DeckDirty, -1);
    ASSERT_EQ(grid->Rows(), 7);
    EXPECT_EQ(Cell(5, 0), "5");
    EXPECT_EQ(Cell(6, 0), "");
    // Enter commits and moves on to the next column; typing a blank opens
    // the box with the cell's own text.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(cad->TxtE, &enter);
    EXPECT_FALSE(cad->TxtE->isVisible());
    EXPECT_EQ(Cell(5, 1), "5");
    EXPECT_EQ(grid->Col(), 2);
    grid->SetCol(1);
    cad->GrdEdit(' ');
    EXPECT_EQ(cad->TxtE->text(), "5");
    cad->TxtE->setText("7");
    cad->GrdKey(40, 0);  // Down commits too
    EXPECT_EQ(Cell(5, 1), "7");
    EXPECT_EQ(grid->Row(), 6);
    cad->GrdUnload();
    EXPECT_EQ(WirCnt, 5);
    EXPECT_EQ(WireTab.Tag[5], 7);
    EXPECT_EQ(WireTab.Segs[5], 1);  // an empty Segs cell gives 1
}

// The in-cell box takes only what its column does: a tag and a segment
// count in their whole ranges, numbers within range, a radius above 0; a
// refused text leaves the cell as it was, after a message.
TEST_F(CadGridTest, TheCellBoxRefusesWhatItsColumnDoesNotTake) {
    Open();
    struct Case {
        int col;
        const char* text;
        const char* rule;
    } cases[] = {{1, "70000", "It takes a whole number from -32768 to 32767 in digits."},
                 {1, "1e1", "It takes a whole number from -32768 to 32767 in digits."},
                 {2, "0", "It takes a whole number from 1 to 32767 in digits."},
                 {2, "1.5", "It takes a whole number from 1 to 32767 in digits."},
                 {9, "#1.5", "It takes a number above 0, up to 1E+30, or # and a wire gauge from 0 to 20."},
                 {4, "1e999", "It takes a number of at most 1E+30 in size."},
                 {9, "-1", "It takes a number above 0, up to 1E+30, or # and a wire gauge from 0 to 20."},
                 {9, "1e999", "It takes a number above 0, up to 1E+30, or # and a wire gauge from 0 to 20."}};
    for (const Case& k : cases) {
        grid->SetRow(2);
        grid->SetCol(k.col);
        const std::string was = Cell(2, k.col);
        cad->GrdEdit(' ');
        cad->TxtE->setText(QString::fromLatin1(k.text));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(cad->TxtE, &enter);
        EXPECT_EQ(Cell(2, k.col), was) << k.text;
        ASSERT_FALSE(dialogs.messages().empty());
        EXPECT_NE(dialogs.messages().back().find(std::string(k.text) + "\n" + k.rule), std::string::npos)
            << dialogs.messages().back();
    }
    cad->GrdUnload();
    EXPECT_EQ(WireTab.Tag[2], 12);
    EXPECT_EQ(WireTab.Segs[2], 5);
    EXPECT_EQ(WireTab.Rad[2], 0.001);
}

TEST_F(CadGridTest, DelAndInsMoveACellAndRowKeysInsertAndDelete) {
    Open();
    grid->SetRow(1);
    grid->SetCol(5);
    // A real Del: the grid's, not also the editor loop's delete command.
    KeyQueue[0] = 0;
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(grid->Table(), &del);
    EXPECT_NE(KeyQueue[0], 46);
    EXPECT_EQ(Cell(1, 5), "");
    grid->SetRow(4);
    grid->SetCol(7);
    cad->GrdKey(45, 0);
    EXPECT_EQ(Cell(4, 7), "0.5");
    EXPECT_EQ(DeckDirty, -1);
    // Put into another column, the cell is checked as a typed one: no
    // segment count of 0.5.
    DeckDirty = 0;
    grid->SetCol(2);
    cad->GrdKey(45, 0);
    EXPECT_EQ(Cell(4, 2), "5");
    ASSERT_FALSE(dialogs.messages().empty());
    EXPECT_TRUE(dialogs.messages().back().starts_with("Not taken for Segs: 0.5\n"))
        << dialogs.messages().back();
    EXPECT_EQ(DeckDirty, 0);

    // An inserted row never typed in is passed over at the write-back, and
    // the wires below it are kept.
    grid->SetRow(2);
    cad->GrdKey(45, kCtrl);
    ASSERT_EQ(grid->Rows(), 7);
    EXPECT_EQ(Cell(2, 1), "");
    EXPECT_EQ(Cell(3, 0), "3");
    EXPECT_EQ(Cell(3, 1), "12");
    grid->SetRow(6);
    cad->GrdKey(46, kCtrl);  // the empty last row stays
    EXPECT_EQ(grid->Rows(), 7);
    cad->GrdUnload();
    EXPECT_EQ(WirCnt, 4);
    EXPECT_EQ(WireTab.Tag[4], 14);
    grid->SetRow(2);
    cad->GrdKey(46, kCtrl);
    EXPECT_EQ(grid->Rows(), 6);
    EXPECT_EQ(Cell(2, 0), "2");
}

TEST_F(CadGridTest, CutAndPasteRoundTripThroughTheClipboard) {
    Open();
    const std::string row2 = cad->GrdGetRow(2), row3 = cad->GrdGetRow(3);
    Select(2, 1, 3, 4);
    // The grid claims Ctrl+X from the wire menu's shortcut.
    QKeyEvent claim(QEvent::ShortcutOverride, Qt::Key_X, Qt::ControlModifier);
    claim.ignore();
    QApplication::sendEvent(grid->Table(), &claim);
    EXPECT_TRUE(claim.isAccepted());
    QKeyEvent cut(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier);
    QApplication::sendEvent(grid->Table(), &cut);
    EXPECT_EQ(platform::ClipboardText(), row2 + "\r\n" + row3);
    ASSERT_EQ(grid->Rows(), 4);
    EXPECT_EQ(Cell(2, 0), "2");
    EXPECT_EQ(Cell(2, 1), "14");
    EXPECT_EQ(grid->Row(), 2);

    grid->SetRow(2);
    cad->GrdKey(45, kShift);  // Shift+Ins pastes
    ASSERT_EQ(grid->Rows(), 6);
    EXPECT_EQ(grid->Row(), 4);  // the row that was current
    EXPECT_EQ(Cell(4, 1), "14");
    EXPECT_EQ(cad->GrdGetRow(2), row2);
    EXPECT_EQ(Cell(3, 0), "3");
    cad->GrdUnload();
    EXPECT_EQ(WirCnt, 4);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(WireTab.Tag[i], 10 + i);
        EXPECT_DOUBLE_EQ(WireTab.Z1[i], 0.5 * i);
    }

    // Copy leaves the rows; a single cell copies nothing.
    Select(1, 1, 1, 1);
    EXPECT_FALSE(cad->GrdKey('C', kCtrl));
    Select(4, 2, 4, 3);
    cad->GrdKey('C', kCtrl);
    EXPECT_EQ(platform::ClipboardText(), cad->GrdGetRow(4));
    EXPECT_EQ(grid->Rows(), 6);
}

TEST_F(CadGridTest, PastedTextFillsRows) {
    Open();
    // Comma-separated numbers fill a row; a final CR LF inserts an empty
    // row that the write-back passes over.
    platform::SetClipboardText("7,3,0,0,0,0,0,2,1.5\r\n");
    grid->SetRow(5);
    cad->GrdKey('V', kCtrl);
    ASSERT_EQ(grid->Rows(), 8);
    EXPECT_EQ(Cell(5, 1), "7");
    EXPECT_EQ(Cell(5, 9), "1.5");
    EXPECT_EQ(Cell(6, 1), "");
    cad->GrdUnload();
    EXPECT_EQ(WirCnt, 5);
    EXPECT_EQ(WireTab.Tag[5], 7);
    EXPECT_DOUBLE_EQ(WireTab.Z2[5], 2);
}

// A pasted row is checked cell by cell as a typed one, and a line that is
// not one row of nine cells is refused naming it: a refused paste inserts
// no row, and the wires stay as they were.
TEST_F(CadGridTest, APastedRowIsCheckedAsTypedCells) {
    Open();
    const char* const good = "7\t3\t0\t0\t0\t0\t0\t2\t1";
    struct Case {
        std::string clip, said;
    };
    const Case cases[] = {
        {"7\t1.5\t0\t0\t0\t0\t0\t2\t1", "Not taken for Segs: 1.5\n"},
        {"1e1\t3\t0\t0\t0\t0\t0\t2\t1", "Not taken for Tag: 1e1\n"},
        {"7\t3\t0\t0\t0\t0\t0\t2\t#1.5", "Not taken for Rad: #1.5\n"},
        {"7\t3\tnan\t0\t0\t0\t0\t2\t1", "Not taken for X-1: nan\n"},
        {"7\t3\t0\t0\t0\t0\t0\t1e999\t1", "Not taken for Z-2: 1e999\n"},
        {"7\t3\t0\t0\t0\t0\t0\t0x10\t1", "Not taken for Z-2: 0x10\n"},
        {std::string(good) + "\r\nWire,1.5,1e1", "Not pasted: line 2 holds 3 fields;"},
        {std::string(good) + "\t5", "Not pasted: line 1 holds more than 9 fields;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        dialogs.calls.clear();
        platform::SetClipboardText(c.clip);
        grid->SetRow(2);
        cad->GrdKey('V', kCtrl);
        EXPECT_EQ(grid->Rows(), 6);
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_TRUE(dialogs.messages()[0].starts_with(c.said)) << dialogs.messages()[0];
    }
    EXPECT_EQ(DeckDirty, 0);
    cad->GrdUnload();
    EXPECT_EQ(WirCnt, 4);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(WireTab.Tag[i], 10 + i);
}

TEST_F(CadGridTest, PasteStopsAtTheTableCapacity) {
    WirCap = 5;
    Open();
    platform::SetClipboardText("1 1 0 0 0 1 0 0 1\r\n2 1 0 0 0 1 0 0 1\r\n3 1 0 0 0 1 0 0 1");
    grid->SetRow(1);
    cad->GrdKey('V', kCtrl);
    EXPECT_EQ(grid->Rows(), 7);  // one of three rows fitted
    ASSERT_FALSE(dialogs.messages().empty());
    cad->GrdUnload();
    EXPECT_EQ(WirCnt, 5);
    EXPECT_EQ(WireTab.Tag[5], 14);  // no wire below the paste was lost
}

TEST_F(CadGridTest, SameValueOverASelection) {
    RadiusUnit = 1;
    WireTab.Rad[3] = RadIn("#12");
    Open();
    Select(1, 5, 3, 5);
    dialogs.inputAnswers.assign({std::string("0.5")});
    cad->GrdSame(1);
    EXPECT_EQ(Cell(1, 5), "1");
    EXPECT_EQ(Cell(3, 5), "2");
    EXPECT_EQ(Cell(4, 5), "2");  // outside the selection

    Select(4, 2, 3, 1);  // drawn upwards and to the left
    dialogs.inputAnswers.assign({std::string("9")});
    cad->GrdSame(0);
    EXPECT_EQ(Cell(3, 1), "9");
    EXPECT_EQ(Cell(4, 2), "9");

    Select(1, 9, 4, 9);
    dialogs.inputAnswers.assign({std::string("2")});
    cad->GrdSame(2);
    EXPECT_EQ(dialogs.messages().back(), "None-numeric found.");
    EXPECT_EQ(Cell(3, 9), "#12");

    const std::size_t shown = dialogs.messages().size();
    Select(2, 2, 2, 2);
    dialogs.inputAnswers.assign({std::string("4")});
    cad->GrdSame(0);
    EXPECT_EQ(dialogs.messages().back(), "No cells, row or column selected.");
    Select(1, 2, 2, 2);
    dialogs.inputAnswers.assign({std::string("x")});  // not a number: refused, naming the column
    cad->GrdSame(0);
    EXPECT_EQ(dialogs.messages().size(), shown + 2);
    EXPECT_TRUE(dialogs.messages().back().starts_with("Not taken for Segs: x\n"))
        << dialogs.messages().back();
    EXPECT_EQ(Cell(1, 2), "5");
    dialogs.inputAnswers.assign({std::string("1e31")});
    cad->GrdSame(2);
    EXPECT_TRUE(dialogs.messages().back().starts_with("Not taken for Factor: 1e31\n"))
        << dialogs.messages().back();
    EXPECT_EQ(Cell(1, 2), "5");
    // A product beyond what the column takes changes no cell, not even
    // those in range (1E+30 in row 1).
    Select(1, 5, 3, 5);
    dialogs.inputAnswers.assign({std::string("1e30")});
    cad->GrdSame(2);
    EXPECT_TRUE(dialogs.messages().back().starts_with("Not taken for " + cad->GrdGetCel(0, 5) + ": 1.5e30\n"))
        << dialogs.messages().back();
    EXPECT_EQ(Cell(1, 5), "1");
}

TEST_F(CadGridTest, ANewModelIsNotOverwrittenByTheOldGrid) {
    Open();
    cad->New_Click();
    EXPECT_EQ(WirCnt, 0);
    EXPECT_EQ(grid->Rows(), 2);  // the grid shows the new, empty model
    cad->CmdTyp_Click(1);
    EXPECT_EQ(WirCnt, 0);
}

TEST_F(CadGridTest, RotateMoveTakesTheRowsSelectedInTheGrid) {
    Open();
    cad->GrdPutCel(3, 1, "33");  // an edit the write-back must carry
    Select(3, 4, 2, 2);
    QString wires;
    // The popup is answered once it runs (the click lets events run first).
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* pup = dynamic_cast<Pup*>(QApplication::activeModalWidget());
        if (!pup) return;
        timer.stop();
        wires = pup->TxtWir->text();
        pup->TxtGM[3]->setText("2");  // move 2 m along X
        pup->findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();
    });
    timer.start();
    cad->rotw_Click();
    EXPECT_EQ(wires, "2");
    EXPECT_EQ(WireTab.Tag[3], 33);
    EXPECT_DOUBLE_EQ(WireTab.X1[1], 0);
    EXPECT_DOUBLE_EQ(WireTab.X1[2], 2);
    EXPECT_DOUBLE_EQ(WireTab.X2[3], 3);
    EXPECT_DOUBLE_EQ(WireTab.X1[4], 0);
    EXPECT_EQ(Cell(2, 3), "2");  // the grid shows the moved wires
}

}  // namespace
