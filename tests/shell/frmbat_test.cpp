// The batch window's list handling as a user does it, without engine runs:
// the list read from and written to exe/Batch.log, Shift+Del and Ctrl+Del
// with the rows put back from the clipboard, header clicks that sort,
// removing repeated names, dropped files, and Esc.
#include "shell/FrmBat.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <string>
#include <vector>

#include "platform/core/Dialogs.h"
#include "platform/ui/ClipText.h"
#include "platform/ui/Grid.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/WinPos.h"
#include "support/TestRoot.h"

namespace {

using platform::Grid;

// The key goes to the table itself through sendEvent, which delivers at once, so the grid and the
// clipboard can be checked as soon as this returns.
void Press(Grid& grid, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(grid.Table(), &event);
}

// visualRect gives the cell in viewport coordinates, so both events go to the viewport and not to
// the table. Row 0 is the header row, which is how the sort test clicks a heading.
void Click(Grid& grid, int row, int col) {
    const QPointF at = grid.Table()->visualRect(grid.Table()->model()->index(row, col)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid.Table()->viewport(), &press);
    QApplication::sendEvent(grid.Table()->viewport(), &release);
}

// The rows as "number file" from the grid.
std::vector<std::string> Files(const Grid& grid) {
    std::vector<std::string> rows;
    // Row 0 holds the headings and the last row is the empty one, so four files make six rows and
    // the loop reads rows 1 to 4.
    for (int r = 1; r < grid.Rows() - 1; ++r)
        rows.push_back((grid.TextMatrix(r, kBatNumber) + " " + grid.TextMatrix(r, kBatFile)).toStdString());
    EXPECT_EQ(grid.TextMatrix(grid.Rows() - 1, kBatFile), "") << "the empty last row";
    return rows;
}

class FrmBatTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These globals outlive a window, so they are reset before each test. The paths and the
        // list file must also be in place before Load, which reads the list.
        ResetCells();
        ResetMailbox();
        ResetWinPos();
        ResetBatchState();
        RootDir = root.path().string() + "/";
        ModelExt = ".nec";
        // Cells are number, folder, name, frequency and status. The fourth row has a symbol for
        // its frequency, which the sort test needs.
        root.write("exe/Batch.log",
                   "1\t/m/\tc.nec\t   14.2\tDone.\r\n"
                   "2\t/m/\ta.nec\t    7.1\tGeometry-error\r\n"
                   "3\t/m/\td.nec\t  299.8\t\r\n"
                   "4\t/n/\tb.nec\tFr1\t\r\n");
        window = &FrmBat::Load();
        window->show();
    }
    // This also runs after a test whose Esc has closed the window, so Unload must then cope with
    // none being loaded.
    void TearDown() override { FrmBat::Unload(); }

    // Makes rows first..last the selection, as a drag over them does.
    void SelectRows(int first, int last) {
        // The current cell is one corner and the RowSel and ColSel cell the other, so last may lie
        // above first. Spanning several columns makes even SelectRows(1, 1) more than a single
        // cell.
        window->GrdBat->SetRow(first);
        window->GrdBat->SetCol(kBatFile);
        window->GrdBat->SetRowSel(last);
        window->GrdBat->SetColSel(kBatStatus);
    }

    testsupport::TempRoot root;
    platform::ScriptedDialogs dialogs;
    // Not owned: the pointer is stale once the window is unloaded, and a test that loads another
    // window must set it again.
    FrmBat* window = nullptr;
};

TEST_F(FrmBatTest, ShiftDelAndCtrlDelCutRowsThatUndoPutsBack) {
    Grid& grid = *window->GrdBat;
    EXPECT_EQ(Files(grid), (std::vector<std::string>{"1 c.nec", "2 a.nec", "3 d.nec", "4 b.nec"}));
    EXPECT_FALSE(window->MnuUnd->isEnabled());

    // Selected upwards, from row 3 to row 2. The cut still takes both rows, and b.nec moves up
    // from number 4 to 2.
    SelectRows(3, 2);
    Press(grid, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(Files(grid), (std::vector<std::string>{"1 c.nec", "2 b.nec"}));
    // The clipboard gets number, folder and name only, top row first and with the numbers from
    // before the cut. That is why the frequency and status of a restored row are empty below.
    EXPECT_EQ(platform::ClipboardText(), "2\t/m/\ta.nec\r\n3\t/m/\td.nec\r\n");
    EXPECT_TRUE(window->MnuUnd->isEnabled());
    window->MnuUnd->trigger();
    EXPECT_EQ(Files(grid), (std::vector<std::string>{"1 c.nec", "2 a.nec", "3 d.nec", "4 b.nec"}));
    EXPECT_EQ(grid.TextMatrix(2, kBatFreq), "");
    EXPECT_EQ(grid.TextMatrix(2, kBatStatus), "");
    EXPECT_FALSE(window->MnuUnd->isEnabled());

    // The empty last row stays whatever the selection holds.
    SelectRows(4, 5);
    // With four files row 5 is the empty last row, so the selection covers b.nec and that row, and
    // only b.nec may go.
    Press(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Files(grid), (std::vector<std::string>{"1 c.nec", "2 a.nec", "3 d.nec"}));

    // A single cell is no selection of rows.
    window->GrdBat->SetRow(1);
    Press(grid, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"No row(s) selected."});
    // Nothing was cut: the header, three files and the empty row make five.
    EXPECT_EQ(grid.Rows(), 5);

    // Select all, cut, undo: every row back in place.
    window->MnuAll->trigger();
    window->MnuDel->trigger();
    EXPECT_EQ(grid.Rows(), 2);
    window->MnuUnd->trigger();
    EXPECT_EQ(Files(grid), (std::vector<std::string>{"1 c.nec", "2 a.nec", "3 d.nec"}));
}

TEST_F(FrmBatTest, AHeaderClickSortsAndASecondClickTurnsTheOrderRound) {
    Grid& grid = *window->GrdBat;
    Click(grid, 0, kBatFile);
    // The numbers are given out anew after a sort, so they show the position and do not travel
    // with the file.
    EXPECT_EQ(Files(grid), (std::vector<std::string>{"1 a.nec", "2 b.nec", "3 c.nec", "4 d.nec"}));
    Click(grid, 0, kBatFile);
    EXPECT_EQ(Files(grid), (std::vector<std::string>{"1 d.nec", "2 c.nec", "3 b.nec", "4 a.nec"}));
    // Another column starts in ascending order again, although the last sort was descending: 7.1,
    // 14.2, 299.8, then Fr1.
    Click(grid, 0, kBatFreq);  // numbers by value, then the symbol
    EXPECT_EQ(Files(grid), (std::vector<std::string>{"1 a.nec", "2 c.nec", "3 d.nec", "4 b.nec"}));
    // The status colour goes with its row.
    grid.SetRow(1);
    // Text and CellBackColor read the current cell, so row and column are set first. a.nec was
    // loaded as row 2 and is now row 1, so its colour must have moved along.
    grid.SetCol(kBatStatus);
    EXPECT_EQ(grid.Text(), "Geometry-error");
    EXPECT_EQ(grid.CellBackColor(), 65535);
}

TEST_F(FrmBatTest, DroppedFilesAndRemovedDuplicatesReachTheListFile) {
    // No blank stands between FR and 0 here, yet the frequency 3.5 must be found; the grid pads it
    // to seven characters.
    root.write("drop/e.nec", "FR0 1 0 0 3.5\r\n");
    root.write("drop/c.nec", "");
    // This name lacks the model extension .nec, so it is left out of the list, and without a
    // message box.
    root.write("drop/f.out", "");
    // Names the list file cannot carry (a TAB separates its cells, a line
    // break its rows) are refused with a box each.
    root.write("drop/tab\tname.nec", "");
    root.write("drop/line\nfeed.nec", "");
    QMimeData data;
    QList<QUrl> urls;
    for (const char* name : {"e.nec", "c.nec", "f.out", "tab\tname.nec", "line\nfeed.nec"})
        urls.push_back(QUrl::fromLocalFile(QString::fromStdString((root / "drop" / name).string())));
    data.setUrls(urls);
    QWidget* area = window->GrdBat->Table()->viewport();
    // The events keep only a pointer to the mime data, so data must outlive both of them.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &drop);
    EXPECT_EQ(Files(*window->GrdBat),
              (std::vector<std::string>{"1 c.nec", "2 a.nec", "3 d.nec", "4 b.nec", "5 e.nec", "6 c.nec"}));
    EXPECT_EQ(window->GrdBat->TextMatrix(5, kBatFreq), "    3.5");
    const std::string dropped = (root / "drop").string() + "/";
    EXPECT_EQ(dialogs.messages(),
              (std::vector<std::string>{
                  "The file name \"" + dropped +
                      "tab\\tname.nec\" holds a TAB character, which the batch list (exe/Batch.log) cannot "
                      "carry.\nThe file is not added.",
                  "The file name \"" + dropped +
                      "line\\nfeed.nec\" holds a line feed character, which the batch list (exe/Batch.log) "
                      "cannot carry.\nThe file is not added."}));

    // The answer is queued before the trigger, because the question is asked while the menu action
    // runs.
    dialogs.msgAnswers = {platform::AnsYes};
    window->MnuDup->trigger();
    EXPECT_EQ(dialogs.calls.back().title, "Batch");
    EXPECT_EQ(dialogs.calls.back().text, "Remove duplicate file-names ?");
    // Duplicates are judged by name without the folder: /m/c.nec and the dropped c.nec count as
    // the same, and the earlier row stays.
    EXPECT_EQ(Files(*window->GrdBat),
              (std::vector<std::string>{"1 c.nec", "2 a.nec", "3 d.nec", "4 b.nec", "5 e.nec"}));

    // Esc closes the window, which writes the list.
    Press(*window->GrdBat, Qt::Key_Escape, Qt::NoModifier);
    // No event loop runs in the test, so deletions put off with deleteLater are carried out here
    // by hand before the window is checked to be gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FrmBat::Loaded());
    EXPECT_EQ(ActWin, 118);
    EXPECT_EQ(root.read("exe/Batch.log"),
              "1\t/m/\tc.nec\t   14.2\tDone.\r\n"
              "2\t/m/\ta.nec\t    7.1\tGeometry-error\r\n"
              "3\t/m/\td.nec\t  299.8\t\r\n"
              "4\t/n/\tb.nec\tFr1\t\r\n"
              "5\t" +
                  dropped + "\te.nec\t    3.5\t\r\n");
}

// A name that is not UTF-8 (shown with U+FFFD) stays the file's own bytes
// in the list: read from the list file, cut and put back, and dropped on
// the window (the drop's URL carries the bytes percent-encoded).
TEST_F(FrmBatTest, NamesThatAreNotUtf8KeepTheirBytes) {
    // The bytes FF and FE never occur in UTF-8, so a trip through QString would turn them into
    // U+FFFD and lose them.
    const std::string bad = "bad\xff\xfename.nec";
    // The list is read on loading, so the new list file needs a new window.
    FrmBat::Unload();
    root.write("exe/Batch.log", "1\t/m/\t" + bad + "\t   14.2\tDone.\r\n2\t/m/\ta.nec\t    7.1\t\r\n");
    root.write("drop/" + bad, "FR 0 1 0 0 3.5\r\n");
    window = &FrmBat::Load();
    window->show();
    SelectRows(1, 1);
    Press(*window->GrdBat, Qt::Key_Delete, Qt::ShiftModifier);
    window->MnuUnd->trigger();
    ASSERT_EQ(window->GrdBat->Rows(), 4);

    const std::string dropped = (root / "drop").string() + "/";
    QMimeData data;
    // The URL is built from encoded bytes, since a QString path could not hold FF and FE. The
    // slashes of the folder stay unencoded.
    data.setUrls({QUrl::fromEncoded(QByteArray("file://") + QByteArray::fromStdString(dropped).toPercentEncoding("/") +
                                    "bad%FF%FEname.nec")});
    ASSERT_TRUE(data.urls().at(0).isLocalFile()) << data.urls().at(0).toString().toStdString();
    QWidget* area = window->GrdBat->Table()->viewport();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &drop);
    // The frequency can only come from the file's FR card, so the name's raw bytes must have
    // opened it.
    EXPECT_EQ(window->GrdBat->TextMatrix(3, kBatFreq), "    3.5") << "the dropped file was read";

    Press(*window->GrdBat, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Row 1 went through cut and undo, so its frequency and status are gone, but its name still
    // has the raw bytes, as has the dropped row 3.
    EXPECT_EQ(root.read("exe/Batch.log"),
              "1\t/m/\t" + bad + "\t\t\r\n2\t/m/\ta.nec\t    7.1\t\r\n3\t" + dropped + "\t" + bad +
                  "\t    3.5\t\r\n");
}

}  // namespace
