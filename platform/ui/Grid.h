// A grid of text cells: fixed heading rows and columns, a current cell with
// a selection that stretches to (RowSel, ColSel), cell colours, column
// widths and row heights in twips, and the cell, key and mouse events the
// windows handle. Cells are not edited in place: the windows lay their own
// editor over the cell (CellLeft, CellTop, CellWidth, CellHeight).
// Differs from the original platform: cells hold no pictures; Sort knows the
// generic orders only; setting Row or Col raises LeaveCell, EnterCell and
// RowColChange exactly when the cell changes; a key the KeyDown handler
// does not consume is offered to KeyPress before the grid moves the cell;
// a text wider than its cell is drawn in a smaller font or cut at its end
// with a visible "…", never cut at its start.
#pragma once
#include <QFrame>
#include <QString>
#include <functional>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Mouse.h"
#include "platform/ui/TextArg.h"

class QKeyEvent;
class QLineEdit;
class QPainter;
class QScrollBar;
class QTableWidget;
class QTableWidgetItem;

namespace platform {

class Grid : public QFrame {
    Q_OBJECT
public:
    // Cell alignment: horizontal part (left, centre, right) times 3 plus the
    // vertical part (top, centre, bottom); General puts numbers right and
    // other text left.
    enum Alignments {
        LeftTop,
        LeftCenter,
        LeftBottom,
        CenterTop,
        CenterCenter,
        CenterBottom,
        RightTop,
        RightCenter,
        RightBottom,
        General
    };
    // Generic orders: texts that read as numbers compare as numbers.
    enum SortOrders { SortGenericAscending = 1, SortGenericDescending = 2 };

    explicit Grid(QWidget* parent = nullptr);

    int Rows() const;
    void SetRows(int rows);
    int Cols() const;
    void SetCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int rows);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int cols);

    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const TextArg& text);
    // A cell's text as its column's present width shows it: whole (in a
    // smaller font when needed) or its start followed by "…".
    QString ShownText(int row, int col) const;
    // Cells counted row by row: index = Cols × row + col.
    QString TextArray(int index) const;
    void SetTextArray(int index, const TextArg& text);
    // The current cell's text.
    QString Text() const { return TextMatrix(m_row, m_col); }
    void SetText(const TextArg& text) { SetTextMatrix(m_row, m_col, text); }

    // The current cell; fixed cells may be made current by the program.
    // Setting Row or Col also collapses the selection to the cell.
    int Row() const { return m_row; }
    void SetRow(int row);
    int Col() const { return m_col; }
    void SetCol(int col);
    // The far corner of the selection.
    int RowSel() const { return m_rowSel; }
    void SetRowSel(int row);
    int ColSel() const { return m_colSel; }
    void SetColSel(int col);

    // Colours of the current cell; a cell never set shows the grid's
    // default (the window colours, or the button colours in fixed cells).
    long CellBackColor() const;
    void SetCellBackColor(long colour);
    long CellForeColor() const;
    void SetCellForeColor(long colour);

    // In twips; -1 as the index sets every column or row.
    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);
    // Widens every column whose texts do not fit it; none is made narrower.
    void FitColWidths();
    int RowHeight(int row) const;
    void SetRowHeight(int row, int twips);
    // Alignments of the scrolling cells and of the fixed cells of a column
    // (FixedAlignment -1: as ColAlignment).
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    int FixedAlignment(int col) const;
    void SetFixedAlignment(int col, int alignment);
    // 0 none, 1 the user may drag column borders in the fixed rows.
    int AllowUserResizing() const { return m_allowResizing; }
    void SetAllowUserResizing(int how) { m_allowResizing = how; }

    // The first scrolling row and column shown.
    int TopRow() const { return m_topRow; }
    void SetTopRow(int row);
    int LeftCol() const { return m_leftCol; }
    void SetLeftCol(int col);

    // The current cell's place within the grid in twips; -1 (and a width
    // and height of 0) while it is scrolled out of view.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;

    // The cell under the mouse at its last event, -1 outside the cells.
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }

    // A row from a text whose cells are separated by TAB, inserted before
    // index (-1: appended).
    void AddItem(const TextArg& text, int index = -1);
    // Sizes the grid to rows once, sets the cells from texts (row by row,
    // index = Cols x row + col; cells beyond texts are emptied) and lays
    // out once: filling a large grid row by row would lay it out per row.
    void SetTexts(int rows, const std::vector<QString>& texts);
    void RemoveItem(int index);
    // Empties every cell and forgets the cell colours.
    void Clear();
    // Sorts the rows Row..RowSel (all scrolling rows when the two are the
    // same) by the columns Col..ColSel.
    void Sort(int order);

    // Events. KeyDown and KeyPress (the character code) return true to
    // consume the key.
    std::function<void()> onClick, onDblClick, onEnterCell, onLeaveCell, onRowColChange, onScroll;
    std::function<void()> onGotFocus, onLostFocus;
    std::function<bool(QKeyEvent*)> onKeyDown;
    std::function<bool(int)> onKeyPress;
    // Positions in twips from the grid's top-left corner.
    std::function<void(const MouseInfo&)> onMouseDown, onMouseUp;

    QTableWidget* Table() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class CellTable;
    class CellPainter;

    QTableWidgetItem* Item(int row, int col);
    bool Valid(int row, int col) const { return row >= 0 && col >= 0 && row < Rows() && col < Cols(); }
    bool IsFixed(int row, int col) const { return row < m_fixedRows || col < m_fixedCols; }
    bool InSelection(int row, int col) const;
    long CellColor(int row, int col, int role) const;
    void SetCellColor(int role, long colour);
    void PaintCell(QPainter* painter, const QRect& rect, int row, int col) const;
    int AlignmentOf(int row, int col) const;

    void MoveCurrent(int row, int col);
    void SetSelectionEnd(int row, int col);
    void EnsureVisible(int row, int col);
    void SyncHidden();
    void Relayout();
    int LastTopRow(int height) const;
    int LastLeftCol(int width) const;
    int VisibleRows() const;
    void Repaint();

    void KeyPressed(QKeyEvent* event);
    bool Navigate(QKeyEvent* event);
    void MousePressed(QMouseEvent* event);
    void MouseMoved(QMouseEvent* event);
    void MouseReleased(QMouseEvent* event);
    void HitCell(QPointF viewportPos);
    int BorderColumnAt(QPointF viewportPos) const;
    MouseInfo MouseInfoAt(const QMouseEvent& event, MouseKind kind) const;

    CellTable* m_table = nullptr;
    QScrollBar* m_vbar = nullptr;
    QScrollBar* m_hbar = nullptr;
    std::vector<int> m_colTwips, m_rowTwips;
    std::vector<int> m_colAlign, m_fixedAlign;
    int m_fixedRows = 0, m_fixedCols = 0;
    int m_row = 1, m_col = 1, m_rowSel = 1, m_colSel = 1;
    int m_topRow = 1, m_leftCol = 1;
    int m_mouseRow = -1, m_mouseCol = -1;
    int m_allowResizing = 0;
    bool m_pressed = false, m_dragSelect = false;
    int m_resizeCol = -1, m_resizeFromX = 0, m_resizeFromTwips = 0;
};

// Lays a text box over the grid's current cell (the box's parent holds the
// grid) with text in it and the caret at its end, and gives it the focus.
// No window events are handled meanwhile: keys typed on while it opens
// reach the box, in order.
void OpenCellBox(QLineEdit* box, const Grid& grid, const QString& text);

}  // namespace platform
