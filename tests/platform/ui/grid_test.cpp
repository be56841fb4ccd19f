// The grid: texts by row and column, the current cell with its events and
// colours, widths in twips, scrolling under fixed rows, keys, clicks and sort.
#include "platform/ui/Grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableWidget>

#include "platform/ui/Twips.h"

using namespace platform;

namespace {

// The key goes straight to the inner table, so no shown window or keyboard focus is needed.
// sendEvent returns after the handlers have run, so a test can check the result on the next line.
void Press(Grid& grid, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(grid.Table(), &event);
}

// visualRect answers in viewport coordinates, which is why the events go to the viewport and not
// to the table itself. The cell must be in view for its centre to be a point that can be clicked.
// The release names the left button as its cause but reports no button still held.
void Click(Grid& grid, int row, int col) {
    const QPointF at = grid.Table()->visualRect(grid.Table()->model()->index(row, col)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid.Table()->viewport(), &press);
    QApplication::sendEvent(grid.Table()->viewport(), &release);
}

}  // namespace

TEST(Grid, TextsRoundTripByRowColumnFlatIndexAndRows) {
    Grid grid;
    grid.SetCols(4);
    grid.SetRows(3);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);
    grid.SetTextMatrix(0, 0, std::string("Nr"));
    grid.SetTextMatrix(1, 2, "a");
    EXPECT_EQ(grid.TextMatrix(0, 0), "Nr");
    // The flat index counts along the rows: row * columns + column, here 4 * 1 + 2 = 6 for cell
    // (1, 2). Index 9 below is 2 * 4 + 1, cell (2, 1).
    EXPECT_EQ(grid.TextArray(4 * 1 + 2), "a");
    grid.SetTextArray(9, "b");
    EXPECT_EQ(grid.TextMatrix(2, 1), "b");
    EXPECT_EQ(grid.TextMatrix(7, 1), "");  // outside the grid

    // Tabs part the item into columns from column 0 on, so "z" lands in column 3 of the new last
    // row.
    grid.AddItem("3\tx\ty\tz");
    ASSERT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(3, 3), "z");
    // Inserting at row 1 pushes the old row 1 down, so its "a" is read at row 2 until RemoveItem
    // brings it back.
    grid.AddItem("new", 1);
    EXPECT_EQ(grid.TextMatrix(1, 0), "new");
    EXPECT_EQ(grid.TextMatrix(2, 2), "a");
    grid.RemoveItem(1);
    EXPECT_EQ(grid.TextMatrix(1, 2), "a");
    EXPECT_EQ(grid.Rows(), 4);
    grid.Clear();
    EXPECT_EQ(grid.TextMatrix(1, 2), "");
}

TEST(Grid, CurrentCellCarriesTextColoursAndSelection) {
    Grid grid;
    grid.SetCols(5);
    grid.SetRows(5);
    grid.SetRow(2);
    grid.SetCol(3);
    // SetText and the cell colours act on the cell named by Row and Col, so both are set first.
    grid.SetText("cell");
    EXPECT_EQ(grid.TextMatrix(2, 3), "cell");
    EXPECT_EQ(grid.CellBackColor(), ColWindowBackground);
    grid.SetCellBackColor(RGB(192, 255, 255));
    grid.SetCellForeColor(RGB(255, 0, 0));
    EXPECT_EQ(grid.CellBackColor(), RGB(192, 255, 255));
    EXPECT_EQ(grid.CellForeColor(), RGB(255, 0, 0));
    grid.SetRow(0);  // a heading cell, made current by the program
    EXPECT_EQ(grid.CellBackColor(), ColButtonFace);
    grid.SetCellBackColor(RGB(240, 240, 240));
    EXPECT_EQ(grid.CellBackColor(), RGB(240, 240, 240));
    // Back on cell (2, 3), the earlier colour is still there: colours belong to the cell and do
    // not follow the current position.
    grid.SetRow(2);
    EXPECT_EQ(grid.CellBackColor(), RGB(192, 255, 255));

    // RowSel and ColSel move only the far corner of the selection. Setting the row afterwards
    // brings both back to the current cell (3, 3), so ColSel goes from 1 to 3 although only the
    // row was set.
    grid.SetRowSel(4);
    grid.SetColSel(1);
    EXPECT_EQ(grid.RowSel(), 4);
    EXPECT_EQ(grid.ColSel(), 1);
    grid.SetRow(3);  // collapses the selection
    EXPECT_EQ(grid.RowSel(), 3);
    EXPECT_EQ(grid.ColSel(), 3);
}

TEST(Grid, LeaveCellComesBeforeTheMoveAndEnterCellAfterIt) {
    Grid grid;
    grid.SetCols(3);
    grid.SetRows(4);
    std::vector<std::string> events;
    // The handlers read the position while the event runs, so each entry records whether the move
    // had already happened. A new grid starts at (1, 1), hence "leave 1,1" and then "enter 3,1".
    auto cell = [&] { return std::to_string(grid.Row()) + "," + std::to_string(grid.Col()); };
    grid.onLeaveCell = [&] { events.push_back("leave " + cell()); };
    grid.onEnterCell = [&] { events.push_back("enter " + cell()); };
    grid.onRowColChange = [&] { events.push_back("change"); };
    grid.SetRow(3);
    grid.SetRow(3);  // no move, no events
    grid.SetCol(2);
    EXPECT_EQ(events, (std::vector<std::string>{"leave 1,1", "enter 3,1", "change", "leave 3,1", "enter 3,2",
                                                "change"}));
}

TEST(Grid, WidthsInTwipsPlaceTheCurrentCell) {
    Grid grid;
    grid.resize(400, 200);
    grid.SetCols(3);
    grid.SetRows(3);
    grid.SetColWidth(0, 450);
    // 1000 twips are no whole number of pixels at 15 twips each, yet ColWidth and CellWidth must
    // give back 1000, not a value rounded through pixels. 450 twips are exactly 30 pixels.
    grid.SetColWidth(1, 1000);
    EXPECT_EQ(grid.ColWidth(0), 450);
    EXPECT_EQ(grid.ColWidth(1), 1000);
    EXPECT_EQ(grid.Table()->columnWidth(0), 30);
    EXPECT_EQ(grid.RowHeight(1), 240);
    // Cell (1, 1) starts after the 1-pixel border, column 0 and row 0.
    EXPECT_EQ(grid.CellLeft(), (1 + 30) * 15);
    // Row 0 has the default height of 240 twips, 16 pixels, so the cell's top is at (1 + 16) * 15
    // = 255 twips.
    EXPECT_EQ(grid.CellTop(), (1 + 16) * 15);
    EXPECT_EQ(grid.CellWidth(), 1000);
    EXPECT_EQ(grid.CellHeight(), 240);
}

TEST(Grid, ScrollingKeepsTheFixedRowsInView) {
    Grid grid;
    grid.resize(300, 16 * 6 + 2 + 16);  // room for six rows and a scroll bar
    grid.SetCols(3);
    grid.SetRows(50);
    grid.SetTopRow(10);
    EXPECT_EQ(grid.TopRow(), 10);
    EXPECT_FALSE(grid.Table()->isRowHidden(0));
    // Rows scrolled past are hidden in the table while heading row 0 stays, so row 10 follows
    // directly below it.
    EXPECT_TRUE(grid.Table()->isRowHidden(9));
    EXPECT_FALSE(grid.Table()->isRowHidden(10));
    EXPECT_EQ(grid.CellTop(), -1);  // the current cell (1, 1) is scrolled away

    // The heading takes one of the six places, which leaves about five for scrolling rows: the
    // last top row is near 50 - 5 = 45. The bounds leave room for small differences in layout.
    grid.SetTopRow(1000);  // no further than the last rows filling the grid
    EXPECT_LT(grid.TopRow(), 49);
    EXPECT_GT(grid.TopRow(), 40);

    grid.SetTopRow(1);
    grid.SetRow(5);
    for (int i = 0; i < 10; ++i) Press(grid, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 15);
    EXPECT_GT(grid.TopRow(), 1);  // the grid followed the current row
    // CellTop gives -1 for a cell out of view, so a value from 0 up shows that the current row can
    // be seen.
    EXPECT_GE(grid.CellTop(), 0);
}

TEST(Grid, KeysMoveTheCellUnlessKeyDownConsumesThem) {
    Grid grid;
    grid.SetCols(4);
    grid.SetRows(6);
    Press(grid, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 2);
    Press(grid, Qt::Key_Up);
    Press(grid, Qt::Key_Up);  // not into the heading row
    EXPECT_EQ(grid.Row(), 1);
    // With Shift the keys move RowSel and ColSel and leave the current cell at (1, 1) as the
    // anchor.
    Press(grid, Qt::Key_Down, Qt::ShiftModifier);
    Press(grid, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.RowSel(), 2);
    EXPECT_EQ(grid.ColSel(), 2);
    Press(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.Row(), 5);
    EXPECT_EQ(grid.Col(), 3);

    std::vector<int> typed;
    // Returning true consumes the key: the Up sent below leaves the row at 5, and no character is
    // recorded for it.
    grid.onKeyDown = [](QKeyEvent* e) { return e->key() == Qt::Key_Up; };
    grid.onKeyPress = [&](int ascii) {
        typed.push_back(ascii);
        return true;
    };
    Press(grid, Qt::Key_Up);
    EXPECT_EQ(grid.Row(), 5);
    Press(grid, Qt::Key_A, Qt::NoModifier, "a");
    // Tab must arrive as character 9, like any typed key, and not be lost to moving the focus.
    Press(grid, Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_EQ(typed, (std::vector<int>{'a', 9}));
}

TEST(Grid, ClicksMoveTheCellAndAHeadingSelectsItsColumn) {
    Grid grid;
    grid.resize(400, 200);
    grid.SetCols(4);
    grid.SetRows(5);
    int clicks = 0;
    grid.onClick = [&] { ++clicks; };
    Click(grid, 3, 2);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Col(), 2);
    // MouseRow keeps the heading row that was hit, while the current cell goes to the first
    // scrolling row and the selection runs down to the last, rows 1 to 4. The heading click still
    // counts in onClick.
    Click(grid, 0, 1);
    EXPECT_EQ(grid.MouseRow(), 0);
    EXPECT_EQ(grid.MouseCol(), 1);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.RowSel(), 4);
    EXPECT_EQ(clicks, 2);
}

// A value wider than its column widens the column, so no digit is cut;
// a column wide enough stays as it is.
TEST(Grid, FitColWidthsWidensOnlyWhatIsTooNarrow) {
    Grid grid;
    grid.SetCols(3);
    grid.SetRows(2);
    // Column -1 sets every column, so the width of column 2 has to be set after it.
    grid.SetColWidth(-1, 600);
    grid.SetColWidth(2, 3000);
    grid.SetTextMatrix(1, 1, "-12345.3244");
    grid.SetTextMatrix(1, 2, "1");
    grid.FitColWidths();
    // Measured with the table's own font, so the expected width follows whatever font the cells
    // use. The 4 pixels are the least room asked for beyond the text.
    const QFontMetrics metrics(grid.Table()->font());
    EXPECT_GE(TwipsToPixels(grid.ColWidth(1)), metrics.horizontalAdvance("-12345.3244") + 4);
    EXPECT_EQ(grid.ColWidth(0), 600) << "an empty column keeps its width";
    EXPECT_EQ(grid.ColWidth(2), 3000) << "a wide column is not narrowed";
}

// Regression: a right-aligned number wider than its cell lost its first
// digits, so 5.57042301 read "7042301" and -85.416667 ".416667". At every
// width a cell shows the whole text or its start marked with "…".
TEST(Grid, ANarrowCellNeverCutsANumberAtItsStart) {
    Grid grid;
    grid.SetCols(2);
    grid.SetRows(2);
    grid.SetColAlignment(1, Grid::RightCenter);
    const QFontMetrics metrics(grid.Table()->font());
    for (const QString text : {QStringLiteral("5.57042301"), QStringLiteral("-85.416667")}) {
        grid.SetTextMatrix(1, 1, text);
        const int natural = metrics.horizontalAdvance(text);
        bool sawWhole = false, sawSmaller = false, sawMarked = false;
        // The sweep starts with room to spare and narrows by one pixel, so it crosses the width at
        // which the text stops fitting.
        for (int pixels = natural + 12; pixels >= 8; --pixels) {
            grid.SetColWidth(1, PixelsToTwips(pixels));
            const QString shown = grid.ShownText(1, 1);
            SCOPED_TRACE(text.toStdString() + " in " + std::to_string(pixels) + " px: " + shown.toStdString());
            if (shown == text) {
                sawWhole = true;
                // Notes a whole text in a column less than 5 pixels wider than the text, so a grid
                // that shortens too early does not pass.
                sawSmaller = sawSmaller || pixels - 5 < natural;
                continue;
            }
            ASSERT_TRUE(shown.endsWith(QChar(0x2026)));
            // Without its mark, the shown text must be a prefix of the value: digits may go
            // missing only at the end.
            EXPECT_TRUE(text.startsWith(shown.chopped(1)));
            sawMarked = true;
        }
        // All three cases must have occurred, otherwise the checks in the loop could pass without
        // having tested a cut.
        EXPECT_TRUE(sawWhole && sawSmaller && sawMarked) << text.toStdString();
    }
    grid.SetColWidth(1, PixelsToTwips(60));
    grid.SetTextMatrix(1, 1, "12");
    EXPECT_EQ(grid.ShownText(1, 1), "12");
}

TEST(Grid, SortsNumbersByValueAndCarriesWholeRows) {
    Grid grid;
    grid.SetCols(2);
    grid.SetRows(1);
    for (const char* row : {"1\t10", "2\t9", "3\tabc", "4\t100"}) grid.AddItem(row);
    grid.SetRow(1);
    grid.SetCol(1);  // Row equals RowSel: every scrolling row is sorted
    // Reads from row 1, as the heading row takes no part in the sort.
    auto column = [&](int c) {
        std::vector<std::string> texts;
        for (int r = 1; r < grid.Rows(); ++r) texts.push_back(grid.TextMatrix(r, c).toStdString());
        return texts;
    };
    // By value 9 comes before 10 and 100, where a comparison as text would put it last; "abc"
    // follows the numbers. Column 0 shows that rows move whole: the 9 brings its "2" along.
    grid.Sort(Grid::SortGenericAscending);
    EXPECT_EQ(column(1), (std::vector<std::string>{"9", "10", "100", "abc"}));
    EXPECT_EQ(column(0), (std::vector<std::string>{"2", "1", "4", "3"}));
    grid.Sort(Grid::SortGenericDescending);
    EXPECT_EQ(column(1), (std::vector<std::string>{"abc", "100", "10", "9"}));
}
