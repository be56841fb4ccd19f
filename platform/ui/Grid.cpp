/*
 * Shows a table of texts whose row and column sizes are kept in twips and handed to Qt's table in
 * pixels. Qt's table holds the items and the geometry, while the grid keeps the current cell, the
 * selection, the fixed rows and columns and the first ones shown after them. Keys and mouse events
 * come in through CellTable and go to the grid's own handlers, and each cell is drawn by PaintCell
 * through CellPainter. Scrolling hides rows and columns, so m_topRow and m_leftCol must agree with
 * the hidden flags. Changes to counts or fixed parts therefore end in SyncHidden and then
 * Relayout, which sets the bars' ranges that SetTopRow and SetLeftCol clamp to.
 */
#include "platform/ui/Grid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <algorithm>

#include "platform/core/TextOrder.h"
#include "platform/ui/Twips.h"

namespace platform {

namespace {

constexpr int kDefaultColTwips = 960;
constexpr int kDefaultRowTwips = 240;
// The cell colours are stored in the items under these two roles, so they move with an item when
// Sort moves it and go when Clear deletes it.
constexpr int kBackRole = Qt::UserRole + 1;
constexpr int kForeRole = Qt::UserRole + 2;

// The two helpers below serve rows and columns alike: sizes in twips, the
// fixed ones first, then the scrolling ones from the first shown on, in
// room pixels.

// The highest first shown index that still fills the room: the last ones
// that fit.
int LastFirst(const std::vector<int>& twips, int fixed, int room) {
    // Walks back from the end while whole entries fit. Ten rows of 16 pixels, one of them fixed,
    // in a room of 80: 64 are left after the fixed row, four rows fit, and the result is 6.
    const int count = static_cast<int>(twips.size());
    for (int i = 0; i < fixed; ++i) room -= TwipsToPixels(twips[i]);
    int first = count;
    while (first > fixed && room >= TwipsToPixels(twips[first - 1])) room -= TwipsToPixels(twips[--first]);
    // A last entry larger than the room leaves first at count, which is brought back to count - 1
    // so that it still shows. The inner max keeps the upper bound from falling below fixed when
    // nothing scrolls.
    return std::clamp(first, fixed, std::max(fixed, count - 1));
}

// The first shown index that brings index into view, moving as little as
// possible from first.
int FirstShowing(const std::vector<int>& twips, int fixed, int first, int index, int room) {
    // An index before first becomes the first one shown itself; the room matters only for the
    // other direction.
    if (index < first) return index;
    room -= TwipsToPixels(twips[index]);
    for (int i = 0; i < fixed; ++i) room -= TwipsToPixels(twips[i]);
    int showing = index;
    // Takes in earlier entries while they fit, but stops at first, so an index already in view
    // changes nothing. With rows of 16 pixels, one fixed, first 1, index 6 and room 80, 48 pixels
    // remain and the result is 3: rows 3 to 6 show.
    while (showing > fixed && showing > first && room >= TwipsToPixels(twips[showing - 1]))
        room -= TwipsToPixels(twips[--showing]);
    return std::max(first, showing);
}

// A text wider than its cell would lose its first characters to a right
// alignment (5.57042301 would read "7042301"). It is drawn in a smaller
// font instead, down to kLeastShare of the cell font; what still does not
// fit is cut at its end with a visible "…". font: the cell font, made the
// one to draw with; returns the text to draw.
QString FitText(QFont& font, const QString& text, int room) {
    constexpr double kLeastShare = 0.7;
    const int width = QFontMetrics(font).horizontalAdvance(text);
    if (width <= room || room <= 0) return text;
    // A font set in pixels reports a point size of -1, so the shrinking works in whichever unit
    // the font uses.
    const bool points = font.pointSizeF() > 0;
    const double full = points ? font.pointSizeF() : font.pixelSize();
    // Starts at the size the ratio suggests and steps down by 0.25 until the text fits or the
    // least size is reached. At 10 points, a width of 100 and a room of 80, it starts at 8 and
    // ends at 7 at the lowest. Widths do not scale exactly with the size, hence the measuring in
    // each turn.
    for (double size = full * std::max(kLeastShare, static_cast<double>(room) / width);; size -= 0.25) {
        size = std::max(size, full * kLeastShare);
        if (points)
            font.setPointSizeF(size);
        else
            font.setPixelSize(static_cast<int>(size));
        if (QFontMetrics(font).horizontalAdvance(text) <= room || size <= full * kLeastShare) break;
    }
    const QString cut = QFontMetrics(font).elidedText(text, Qt::ElideRight, room);
    return cut.isEmpty() ? QString(QChar(0x2026)) : cut;  // too narrow even for the mark: the mark alone
}

// The room for a cell's text in pixels: its inset on both sides.
constexpr int kTextInset = 2;

}  // namespace

// The cells themselves: Qt's table, with the grid doing the keyboard, the
// mouse, the current cell and the scrolling.
class Grid::CellTable : public QTableWidget {
public:
    // Switches off the table's own bars, selection, editing and Tab handling, because the grid has
    // its own for these or leaves them to its handlers.
    explicit CellTable(Grid& grid) : QTableWidget(&grid), m_grid(grid) {
        horizontalHeader()->hide();
        verticalHeader()->hide();
        horizontalHeader()->setMinimumSectionSize(1);
        verticalHeader()->setMinimumSectionSize(1);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSelectionMode(QAbstractItemView::NoSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setTabKeyNavigation(false);
        setAutoScroll(false);
        setWordWrap(false);
        setFrameShape(QFrame::NoFrame);
        // Without tracking, moves with no button held would not arrive, and MouseMoved could not
        // change the cursor over a column border.
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }

    // The grid scrolls by hiding rows and columns (TopRow, LeftCol); the
    // view's own scrolling would move the fixed cells away.
    void scrollTo(const QModelIndex&, ScrollHint) override {}
    // Opens the protected focusNextPrevChild to the grid, which passes the focus on once no
    // handler has taken the Tab key.
    void FocusNext(bool next) { focusNextPrevChild(next); }

protected:
    bool event(QEvent* event) override {
        // TAB goes to the grid's key events first, not straight to the focus chain.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                // Reported as handled whatever KeyPressed does with it, as KeyPressed moves the
                // focus itself; passing it on as well would move the focus twice.
                keyPressEvent(static_cast<QKeyEvent*>(event));
                return true;
            }
        }
        return QTableWidget::event(event);
    }
    // None of these handlers calls the base class, so Qt's table does not move a current index or
    // selection of its own beside the grid's.
    void keyPressEvent(QKeyEvent* event) override { m_grid.KeyPressed(event); }
    void mousePressEvent(QMouseEvent* event) override { m_grid.MousePressed(event); }
    void mouseMoveEvent(QMouseEvent* event) override { m_grid.MouseMoved(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { m_grid.MouseReleased(event); }
    // Qt sends the second press of a double click here and not to mousePressEvent. So m_pressed
    // stays false, and the release that follows calls onMouseUp but not onClick.
    void mouseDoubleClickEvent(QMouseEvent*) override {
        if (m_grid.onDblClick) m_grid.onDblClick();
    }
    void wheelEvent(QWheelEvent* event) override {
        // One notch of a usual wheel is 120 and scrolls three rows; turning it away from the user
        // gives a positive delta and a lower top row. Smaller deltas divide to 0 and do nothing.
        const int steps = event->angleDelta().y() / 120;
        if (steps != 0) m_grid.SetTopRow(m_grid.m_topRow - 3 * steps);
    }
    void focusInEvent(QFocusEvent* event) override {
        // Goes to QWidget's handler past the item view's, which may choose a current index of its
        // own when it has none.
        QWidget::focusInEvent(event);
        viewport()->update();
        if (m_grid.onGotFocus) m_grid.onGotFocus();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QWidget::focusOutEvent(event);
        viewport()->update();
        if (m_grid.onLostFocus) m_grid.onLostFocus();
    }

private:
    Grid& m_grid;
};

// Leaves the drawing of a cell to the grid and passes only the rectangle and the indexes, so the
// style's item colours and selection marks do not come into it.
class Grid::CellPainter : public QStyledItemDelegate {
public:
    CellPainter(const Grid& grid, QObject* parent) : QStyledItemDelegate(parent), m_grid(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        m_grid.PaintCell(painter, option.rect, index.row(), index.column());
    }

private:
    const Grid& m_grid;
};

Grid::Grid(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    m_table = new CellTable(*this);
    m_table->setItemDelegate(new CellPainter(*this, m_table));
    m_vbar = new QScrollBar(Qt::Vertical, this);
    m_hbar = new QScrollBar(Qt::Horizontal, this);
    m_vbar->hide();
    m_hbar->hide();
    // Focus given to the grid goes to the table, where the key events arrive.
    setFocusProxy(m_table);
    // Moves of the bar by the user come in here. The grid's own changes to the bars are made with
    // their signals blocked.
    connect(m_vbar, &QScrollBar::valueChanged, this, [this](int row) { SetTopRow(row); });
    connect(m_hbar, &QScrollBar::valueChanged, this, [this](int col) { SetLeftCol(col); });
    // A new grid, as the original control: two rows and columns, one of each fixed,
    // the current cell (1, 1).
    SetCols(2);
    SetRows(2);
    // Must follow SetRows and SetCols: the fixed counts are clamped to the counts there are, so on
    // an empty table they would stay 0.
    SetFixedRows(1);
    SetFixedCols(1);
}

// Stands here because the conversion to QTableWidget needs the definition of CellTable above.
QTableWidget* Grid::Table() const { return m_table; }

// --- dimensions ---

int Grid::Rows() const { return m_table->rowCount(); }
int Grid::Cols() const { return m_table->columnCount(); }

// Keeps m_rowTwips as long as the table and gives pixel heights to the new rows only. Going from
// 10 rows to 5 with the current row 8 moves it to 4, without calling onLeaveCell or onEnterCell. A
// negative count is taken as 0.
void Grid::SetRows(int rows) {
    rows = std::max(0, rows);
    const int old = Rows();
    m_table->setRowCount(rows);
    m_rowTwips.resize(rows, kDefaultRowTwips);
    for (int r = old; r < rows; ++r) m_table->setRowHeight(r, TwipsToPixels(m_rowTwips[r]));
    m_fixedRows = std::min(m_fixedRows, rows);
    const int last = std::max(0, rows - 1);
    m_row = std::min(m_row, last);
    m_rowSel = std::min(m_rowSel, last);
    SyncHidden();
    Relayout();
}

// Works as SetRows does, with the two alignment lists kept in step too, since they are indexed by
// column.
void Grid::SetCols(int cols) {
    cols = std::max(0, cols);
    const int old = Cols();
    m_table->setColumnCount(cols);
    m_colTwips.resize(cols, kDefaultColTwips);
    m_colAlign.resize(cols, General);
    // -1 means no alignment of their own for the fixed cells; AlignmentOf then takes the column's.
    m_fixedAlign.resize(cols, -1);
    for (int c = old; c < cols; ++c) m_table->setColumnWidth(c, TwipsToPixels(m_colTwips[c]));
    m_fixedCols = std::min(m_fixedCols, cols);
    const int last = std::max(0, cols - 1);
    m_col = std::min(m_col, last);
    m_colSel = std::min(m_colSel, last);
    SyncHidden();
    Relayout();
}

// The clamp keeps the loops over the fixed rows inside m_rowTwips. SyncHidden then raises m_topRow
// if it would lie within the fixed rows.
void Grid::SetFixedRows(int rows) {
    m_fixedRows = std::clamp(rows, 0, Rows());
    SyncHidden();
    Relayout();
    Repaint();
}

void Grid::SetFixedCols(int cols) {
    m_fixedCols = std::clamp(cols, 0, Cols());
    SyncHidden();
    Relayout();
    Repaint();
}

// --- texts ---

QTableWidgetItem* Grid::Item(int row, int col) {
    // Cells have no item until a text or colour is set, and the table owns the item from setItem
    // on. Callers see to it that row and col lie in the table.
    QTableWidgetItem* item = m_table->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        m_table->setItem(row, col, item);
    }
    return item;
}

// Reading does not create an item: a cell without one, or a place outside the table, gives an
// empty text.
QString Grid::TextMatrix(int row, int col) const {
    const QTableWidgetItem* item = Valid(row, col) ? m_table->item(row, col) : nullptr;
    return item ? item->text() : QString();
}

void Grid::SetTextMatrix(int row, int col, const TextArg& text) {
    if (Valid(row, col)) Item(row, col)->setText(text.str());
}

// Counts cells row by row: with 4 columns, index 6 is row 1, column 2. The test of Cols() also
// keeps the division from being by zero.
QString Grid::TextArray(int index) const {
    return Cols() > 0 && index >= 0 ? TextMatrix(index / Cols(), index % Cols()) : QString();
}

void Grid::SetTextArray(int index, const TextArg& text) {
    if (Cols() > 0 && index >= 0) SetTextMatrix(index / Cols(), index % Cols(), text);
}

// --- current cell and selection ---

void Grid::MoveCurrent(int row, int col) {
    // A place outside the table is ignored, and no handler is called.
    if (!Valid(row, col)) return;
    m_rowSel = row;
    m_colSel = col;
    // Moving to the cell that is already current still shrinks the selection to it, but calls no
    // handlers.
    if (row == m_row && col == m_col) {
        Repaint();
        return;
    }
    // Called while m_row and m_col still name the cell being left, so the handler can read or
    // store its text. The other two handlers run with the new cell in place.
    if (onLeaveCell) onLeaveCell();
    // The selection end is set again because onLeaveCell may have changed it.
    m_row = m_rowSel = row;
    m_col = m_colSel = col;
    Repaint();
    if (onEnterCell) onEnterCell();
    if (onRowColChange) onRowColChange();
}

void Grid::SetRow(int row) { MoveCurrent(row, m_col); }
void Grid::SetCol(int col) { MoveCurrent(m_row, col); }

// The current cell stays as the anchor and this moves the opposite corner, so no cell handlers are
// called.
void Grid::SetSelectionEnd(int row, int col) {
    if (!Valid(row, col)) return;
    m_rowSel = row;
    m_colSel = col;
    Repaint();
}

void Grid::SetRowSel(int row) { SetSelectionEnd(row, m_colSel); }
void Grid::SetColSel(int col) { SetSelectionEnd(m_rowSel, col); }

bool Grid::InSelection(int row, int col) const {
    // Either corner may be the higher one, as a selection can be stretched up or to the left.
    return row >= std::min(m_row, m_rowSel) && row <= std::max(m_row, m_rowSel) &&
           col >= std::min(m_col, m_colSel) && col <= std::max(m_col, m_colSel);
}

// --- colours and alignment ---

long Grid::CellColor(int row, int col, int role) const {
    // A colour set on the cell wins; otherwise the default depends on the role and on whether the
    // cell is fixed.
    const QTableWidgetItem* item = Valid(row, col) ? m_table->item(row, col) : nullptr;
    if (item && item->data(role).isValid()) return static_cast<long>(item->data(role).toLongLong());
    if (role == kBackRole) return IsFixed(row, col) ? ColButtonFace : ColWindowBackground;
    return IsFixed(row, col) ? ColButtonText : ColWindowText;
}

// Colours the current cell only, so a caller first moves there with SetRow and SetCol, which call
// the cell handlers on the way.
void Grid::SetCellColor(int role, long colour) {
    if (!Valid(m_row, m_col)) return;
    Item(m_row, m_col)->setData(role, static_cast<qlonglong>(colour));
}

long Grid::CellBackColor() const { return CellColor(m_row, m_col, kBackRole); }
void Grid::SetCellBackColor(long colour) { SetCellColor(kBackRole, colour); }
long Grid::CellForeColor() const { return CellColor(m_row, m_col, kForeRole); }
void Grid::SetCellForeColor(long colour) { SetCellColor(kForeRole, colour); }

int Grid::ColAlignment(int col) const { return col >= 0 && col < Cols() ? m_colAlign[col] : General; }
int Grid::FixedAlignment(int col) const { return col >= 0 && col < Cols() ? m_fixedAlign[col] : -1; }

// A col of -1 sets all columns; any other number outside the table changes none. The clamp matters
// because PaintCell uses the value to index its arrays.
void Grid::SetColAlignment(int col, int alignment) {
    for (int c = 0; c < Cols(); ++c)
        if (col == -1 || c == col) m_colAlign[c] = std::clamp(alignment, 0, static_cast<int>(General));
    Repaint();
}

// As SetColAlignment, but -1 is also a valid alignment here and returns the fixed cells to the
// column's own.
void Grid::SetFixedAlignment(int col, int alignment) {
    for (int c = 0; c < Cols(); ++c)
        if (col == -1 || c == col) m_fixedAlign[c] = std::clamp(alignment, -1, static_cast<int>(General));
    Repaint();
}

int Grid::AlignmentOf(int row, int col) const {
    if (IsFixed(row, col) && m_fixedAlign[col] >= 0) return m_fixedAlign[col];
    return m_colAlign[col];
}

void Grid::PaintCell(QPainter* painter, const QRect& rect, int row, int col) const {
    const QString text = TextMatrix(row, col);
    QColor back = ToQColor(CellColor(row, col, kBackRole));
    QColor fore = ToQColor(CellColor(row, col, kForeRole));
    const bool current = row == m_row && col == m_col;
    // Fixed cells keep their colours, and so does the current cell, which is told apart from the
    // rest of the selection by this and the dotted frame below.
    if (!IsFixed(row, col) && !current && InSelection(row, col)) {
        back = palette().color(QPalette::Highlight);
        fore = palette().color(QPalette::HighlightedText);
    }
    painter->fillRect(rect, back);
    int align = AlignmentOf(row, col);
    // General is settled by the text, since the arrays below have no place for it: what reads as a
    // number goes right, other text left.
    if (align == General) align = ReadsAsNumber(text) ? RightCenter : LeftCenter;
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    painter->setPen(fore);
    const QRect area = rect.adjusted(kTextInset, 0, -kTextInset, 0);
    QFont font = painter->font();
    const QString shown = FitText(font, text, area.width());
    // The font FitText may have shrunk must not stay in the painter, or the next cell would start
    // from the smaller size.
    painter->save();
    painter->setFont(font);
    // The alignments run in threes, the horizontal part in the quotient and the vertical in the
    // remainder: 7 gives 2 and 1, right and vertically centred.
    painter->drawText(area, horizontal[align / 3] | vertical[align % 3], shown);
    painter->restore();
    if (current && !IsFixed(row, col)) {
        QPen focus(palette().color(QPalette::Text));
        focus.setStyle(Qt::DotLine);
        painter->setPen(focus);
        // A one-pixel pen draws the right and bottom lines just outside the rectangle's size, so
        // it is made one pixel smaller to stay in the cell.
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

// Returns the text as painted, cut where the cell cuts it. It must use the same font, inset and
// FitText as PaintCell: a column of 64 pixels with a grid line leaves 64 - 1 - 4 = 59 for the
// text.
QString Grid::ShownText(int row, int col) const {
    QFont font = m_table->font();
    // The table paints a cell inside its grid line.
    const int cell = TwipsToPixels(ColWidth(col)) - (m_table->showGrid() ? 1 : 0);
    return FitText(font, TextMatrix(row, col), cell - 2 * kTextInset);
}

void Grid::Repaint() { m_table->viewport()->update(); }

// --- sizes ---

int Grid::ColWidth(int col) const { return col >= 0 && col < Cols() ? m_colTwips[col] : 0; }
int Grid::RowHeight(int row) const { return row >= 0 && row < Rows() ? m_rowTwips[row] : 0; }

// The twips are kept as given and only the table gets the rounded pixels, so ColWidth returns
// exactly what was set. A col of -1 sets all columns, and a negative width becomes 0.
void Grid::SetColWidth(int col, int twips) {
    for (int c = 0; c < Cols(); ++c) {
        if (col != -1 && c != col) continue;
        m_colTwips[c] = std::max(0, twips);
        m_table->setColumnWidth(c, TwipsToPixels(m_colTwips[c]));
    }
    Relayout();
}

void Grid::FitColWidths() {
    constexpr int kCellPadding = 6;  // pixels: the text's inset on both sides and the grid line
    const QFontMetrics metrics(m_table->font());
    for (int c = 0; c < Cols(); ++c) {
        int widest = 0;
        for (int r = 0; r < Rows(); ++r)
            widest = std::max(widest, metrics.horizontalAdvance(TextMatrix(r, c)));
        const int twips = PixelsToTwips(widest + kCellPadding);
        // Columns are only widened, never narrowed, and one without any text keeps its width, even
        // 0.
        if (widest == 0 || twips <= m_colTwips[c]) continue;
        m_colTwips[c] = twips;
        m_table->setColumnWidth(c, TwipsToPixels(twips));
    }
    Relayout();
}

void Grid::SetRowHeight(int row, int twips) {
    for (int r = 0; r < Rows(); ++r) {
        if (row != -1 && r != row) continue;
        m_rowTwips[r] = std::max(0, twips);
        m_table->setRowHeight(r, TwipsToPixels(m_rowTwips[r]));
    }
    Relayout();
}

// --- scrolling ---

// Rows above TopRow and columns left of LeftCol are hidden; the fixed ones
// never are.
void Grid::SyncHidden() {
    // Raised first, so that the first shown index never falls within the fixed part. With one
    // fixed row and m_topRow at 5, rows 1 to 4 are hidden.
    m_topRow = std::max(m_topRow, m_fixedRows);
    m_leftCol = std::max(m_leftCol, m_fixedCols);
    for (int r = 0; r < Rows(); ++r) m_table->setRowHidden(r, r >= m_fixedRows && r < m_topRow);
    for (int c = 0; c < Cols(); ++c) m_table->setColumnHidden(c, c >= m_fixedCols && c < m_leftCol);
}

int Grid::LastTopRow(int height) const { return LastFirst(m_rowTwips, m_fixedRows, height); }
int Grid::LastLeftCol(int width) const { return LastFirst(m_colTwips, m_fixedCols, width); }

// Counts the rows below the fixed ones that fit whole. It gives at least 1, so that Page Up and
// Page Down still move when no row fits. It reads the table's height, so the geometry must be up
// to date.
int Grid::VisibleRows() const {
    int room = m_table->height(), count = 0;
    for (int r = 0; r < m_fixedRows; ++r) room -= TwipsToPixels(m_rowTwips[r]);
    for (int r = m_topRow; r < Rows() && (room -= TwipsToPixels(m_rowTwips[r])) >= 0; ++r) ++count;
    return std::max(1, count);
}

void Grid::Relayout() {
    const QRect area = contentsRect();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    bool vertical = false, horizontal = false;
    // A direction needs its bar when its last first index lies beyond the fixed part. The second
    // pass measures the height again with the horizontal bar taken off, in case the rows fitted
    // only without it.
    for (int pass = 0; pass < 2; ++pass) {  // a bar for one direction may call for the other
        vertical = LastTopRow(area.height() - (horizontal ? bar : 0)) > m_fixedRows;
        horizontal = LastLeftCol(area.width() - (vertical ? bar : 0)) > m_fixedCols;
    }
    const int w = area.width() - (vertical ? bar : 0), h = area.height() - (horizontal ? bar : 0);
    m_table->setGeometry(area.x(), area.y(), std::max(0, w), std::max(0, h));
    m_vbar->setGeometry(area.x() + w, area.y(), bar, std::max(0, h));
    m_hbar->setGeometry(area.x(), area.y() + h, std::max(0, w), bar);
    m_vbar->setVisible(vertical);
    m_hbar->setVisible(horizontal);
    // setRange may change a bar's value and would then call SetTopRow or SetLeftCol halfway
    // through the layout.
    const QSignalBlocker blockV(m_vbar), blockH(m_hbar);
    m_vbar->setRange(m_fixedRows, LastTopRow(h));
    m_hbar->setRange(m_fixedCols, LastLeftCol(w));
    // Comes after the table's setGeometry, because VisibleRows measures the table.
    m_vbar->setPageStep(VisibleRows());
    // When the room has grown or rows have gone, the top row is drawn back so that no needless gap
    // stays at the end. SetTopRow clamps to the bar's maximum, so the range has to be set before.
    // It does not call Relayout, so this does not recurse.
    if (m_topRow > m_vbar->maximum()) SetTopRow(m_vbar->maximum());
    if (m_leftCol > m_hbar->maximum()) SetLeftCol(m_hbar->maximum());
    m_vbar->setValue(m_topRow);
    m_hbar->setValue(m_leftCol);
}

void Grid::SetTopRow(int row) {
    row = std::clamp(row, m_fixedRows, std::max(m_fixedRows, m_vbar->maximum()));
    if (row == m_topRow) return;
    const int from = std::min(row, m_topRow), to = std::max(row, m_topRow);
    // Only the rows between the old and the new top change: from 2 to 5, rows 2, 3 and 4 are
    // hidden, and going back shows them again.
    for (int r = from; r < to && r < Rows(); ++r) m_table->setRowHidden(r, r < row);
    m_topRow = row;
    const QSignalBlocker block(m_vbar);
    m_vbar->setValue(row);
    // Reached only when the top row really changed, whether by the bar, the wheel, a key or
    // Relayout.
    if (onScroll) onScroll();
}

void Grid::SetLeftCol(int col) {
    col = std::clamp(col, m_fixedCols, std::max(m_fixedCols, m_hbar->maximum()));
    if (col == m_leftCol) return;
    const int from = std::min(col, m_leftCol), to = std::max(col, m_leftCol);
    for (int c = from; c < to && c < Cols(); ++c) m_table->setColumnHidden(c, c < col);
    m_leftCol = col;
    const QSignalBlocker block(m_hbar);
    m_hbar->setValue(col);
    if (onScroll) onScroll();
}

// Fixed rows and columns are skipped, as they show at any scroll position.
void Grid::EnsureVisible(int row, int col) {
    if (row >= m_fixedRows)
        SetTopRow(FirstShowing(m_rowTwips, m_fixedRows, m_topRow, row, m_table->height()));
    if (col >= m_fixedCols)
        SetLeftCol(FirstShowing(m_colTwips, m_fixedCols, m_leftCol, col, m_table->width()));
}

void Grid::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // The table and the bars are placed by hand, with no Qt layout, so each new size has to go
    // through here.
    Relayout();
}

// --- the current cell's place ---

int Grid::CellLeft() const {
    // A cell hidden by the scrolling has an empty rectangle and gives -1. Otherwise the place is
    // measured from the grid's own corner, its frame included.
    const QRect r = m_table->visualRect(m_table->model()->index(m_row, m_col));
    return r.width() > 0 ? PixelsToTwips(m_table->viewport()->mapTo(this, r.topLeft()).x()) : -1;
}

int Grid::CellTop() const {
    const QRect r = m_table->visualRect(m_table->model()->index(m_row, m_col));
    return r.height() > 0 ? PixelsToTwips(m_table->viewport()->mapTo(this, r.topLeft()).y()) : -1;
}

// Is 0 when the current cell is hidden, in either direction.
int Grid::CellWidth() const { return CellLeft() >= 0 && CellTop() >= 0 ? ColWidth(m_col) : 0; }
int Grid::CellHeight() const { return CellLeft() >= 0 && CellTop() >= 0 ? RowHeight(m_row) : 0; }

// --- rows ---

void Grid::AddItem(const TextArg& text, int index) {
    // An index outside the table, such as -1, appends the row.
    if (index < 0 || index > Rows()) index = Rows();
    m_table->insertRow(index);
    m_rowTwips.insert(m_rowTwips.begin() + index, kDefaultRowTwips);
    m_table->setRowHeight(index, TwipsToPixels(kDefaultRowTwips));
    const QStringList cells = text.str().split(QLatin1Char('\t'));
    // Texts beyond the last column are dropped and missing ones leave their cells without an item:
    // "a", "b" and "c" parted by tabs fill two columns with "a" and "b".
    for (int c = 0; c < Cols() && c < cells.size(); ++c) Item(index, c)->setText(cells[c]);
    // The hidden flags move along with the rows pushed down and the new row starts shown, so both
    // must be matched to m_topRow again.
    SyncHidden();
    Relayout();
}

// Fills the whole table, fixed cells included, from texts given row by row, with one layout at the
// end instead of one for each row added. With 3 columns, row 2 and column 1 take texts[7].
void Grid::SetTexts(int rows, const std::vector<QString>& texts) {
    rows = std::max(0, rows);
    const int old = Rows();
    m_table->setUpdatesEnabled(false);
    m_table->setRowCount(rows);
    m_rowTwips.resize(rows, kDefaultRowTwips);
    for (int r = old; r < rows; ++r) m_table->setRowHeight(r, TwipsToPixels(m_rowTwips[r]));
    m_fixedRows = std::min(m_fixedRows, rows);
    const int last = std::max(0, rows - 1);
    m_row = std::min(m_row, last);
    m_rowSel = std::min(m_rowSel, last);
    const int cols = Cols();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const std::size_t index = static_cast<std::size_t>(r) * cols + c;
            const QString text = index < texts.size() ? texts[index] : QString();
            QTableWidgetItem* item = m_table->item(r, c);
            // An existing item is emptied when its text is empty or absent from the list, while a
            // cell without an item gets none. Only the text is set, so colours stay.
            if (item || !text.isEmpty()) Item(r, c)->setText(text);
        }
    SyncHidden();
    Relayout();
    m_table->setUpdatesEnabled(true);
}

void Grid::RemoveItem(int index) {
    if (index < 0 || index >= Rows()) return;
    m_table->removeRow(index);
    m_rowTwips.erase(m_rowTwips.begin() + index);
    // Only shrinks when too few rows are left: removing a fixed row makes the next one fixed in
    // its place.
    m_fixedRows = std::min(m_fixedRows, Rows());
    const int last = std::max(0, Rows() - 1);
    m_row = std::min(m_row, last);
    m_rowSel = std::min(m_rowSel, last);
    SyncHidden();
    Relayout();
}

void Grid::Clear() {
    // Deletes the items of all cells, the fixed ones too, and their colours with them. Counts,
    // sizes, alignments and the current cell stay.
    m_table->clearContents();
    Repaint();
}

void Grid::Sort(int order) {
    if (order != SortGenericAscending && order != SortGenericDescending) return;
    int first = std::min(m_row, m_rowSel), last = std::max(m_row, m_rowSel);
    // A selection within one row means all scrolling rows; a longer one sorts just its own rows,
    // less any fixed ones. The selected columns are the keys, from left to right.
    if (first == last) first = m_fixedRows, last = Rows() - 1;
    first = std::max(first, m_fixedRows);
    if (last <= first) return;
    const int keyFrom = std::min(m_col, m_colSel), keyTo = std::max(m_col, m_colSel);
    struct Line {
        std::vector<QTableWidgetItem*> cells;
        QStringList keys;
        int twips;
    };
    std::vector<Line> lines;
    for (int r = first; r <= last; ++r) {
        Line line{{}, {}, m_rowTwips[r]};
        // The keys are read before takeItem empties the row. The taken items belong to nobody
        // until setItem below gives them back to the table, so every line must be put back.
        for (int c = keyFrom; c <= keyTo; ++c) line.keys << TextMatrix(r, c);
        for (int c = 0; c < Cols(); ++c) line.cells.push_back(m_table->takeItem(r, c));
        lines.push_back(std::move(line));
    }
    std::stable_sort(lines.begin(), lines.end(), [order](const Line& a, const Line& b) {
        for (qsizetype k = 0; k < a.keys.size(); ++k) {
            const int cmp = GenericCompare(a.keys[k], b.keys[k]);
            // Equal rows compare as neither smaller nor greater in both orders, so the stable sort
            // leaves them in the order they had, descending too.
            if (cmp != 0) return order == SortGenericAscending ? cmp < 0 : cmp > 0;
        }
        return false;
    });
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        // The height goes with its row. The current cell and the selection stay at their indexes
        // and do not follow the texts.
        m_rowTwips[first + i] = lines[i].twips;
        m_table->setRowHeight(first + i, TwipsToPixels(lines[i].twips));
        for (int c = 0; c < Cols(); ++c)
            if (lines[i].cells[c]) m_table->setItem(first + i, c, lines[i].cells[c]);
    }
    Repaint();
}

// --- keyboard ---

void Grid::KeyPressed(QKeyEvent* event) {
    // The handlers come in a fixed order: onKeyDown may take any key before the grid moves, and
    // onKeyPress gets only keys that give a character and did not move the cell.
    if (onKeyDown && onKeyDown(event)) return;
    if (Navigate(event)) return;
    const QString text = event->text();
    if (!text.isEmpty() && onKeyPress && onKeyPress(text.at(0).unicode())) return;
    // Tab reaches this point only if neither handler took it, so a handler can use it to move
    // between cells.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        m_table->FocusNext(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
}

// Arrows, Page Up/Down, Home and End move the current cell among the
// scrolling cells; with Shift they stretch the selection instead.
bool Grid::Navigate(QKeyEvent* event) {
    const bool stretch = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int firstRow = m_fixedRows, lastRow = Rows() - 1, firstCol = m_fixedCols, lastCol = Cols() - 1;
    // With no scrolling cells there is nowhere to go, and the clamps below would have their bounds
    // crossed.
    if (lastRow < firstRow || lastCol < firstCol) return false;
    // Shift moves on from the far corner of the selection, so repeated keys go on stretching it.
    int row = stretch ? m_rowSel : m_row, col = stretch ? m_colSel : m_col;
    switch (event->key()) {
        case Qt::Key_Up:
            --row;
            break;
        case Qt::Key_Down:
            ++row;
            break;
        case Qt::Key_Left:
            --col;
            break;
        case Qt::Key_Right:
            ++col;
            break;
        case Qt::Key_PageUp:
            row -= VisibleRows();
            break;
        case Qt::Key_PageDown:
            row += VisibleRows();
            break;
        case Qt::Key_Home:
            col = firstCol, row = ctrl ? firstRow : row;
            break;
        case Qt::Key_End:
            col = lastCol, row = ctrl ? lastRow : row;
            break;
        default:
            return false;
    }
    // Steps and pages may overshoot: from row 3 with 10 visible rows, Page Up gives -7 and lands
    // on the first scrolling row. At an edge the key still counts as used.
    row = std::clamp(row, firstRow, lastRow);
    col = std::clamp(col, firstCol, lastCol);
    if (stretch)
        SetSelectionEnd(row, col);
    else
        MoveCurrent(row, col);
    EnsureVisible(row, col);
    return true;
}

// --- mouse ---

void Grid::HitCell(QPointF viewportPos) {
    // Outside the cells both become -1, which the press and drag code tests for.
    const QModelIndex index = m_table->indexAt(viewportPos.toPoint());
    m_mouseRow = index.isValid() ? index.row() : -1;
    m_mouseCol = index.isValid() ? index.column() : -1;
}

// The column whose right border lies within 3 pixels of a point in the
// fixed rows, -1 elsewhere.
int Grid::BorderColumnAt(QPointF viewportPos) const {
    const int row = m_table->rowAt(static_cast<int>(viewportPos.y()));
    if (row < 0 || row >= m_fixedRows) return -1;
    for (int c = 0; c < Cols(); ++c) {
        // Hidden columns have no border to grab. Where two borders lie close together, the column
        // further left is taken.
        if (m_table->isColumnHidden(c)) continue;
        const int right = m_table->columnViewportPosition(c) + m_table->columnWidth(c);
        if (std::abs(viewportPos.x() - right) <= 3) return c;
    }
    return -1;
}

MouseInfo Grid::MouseInfoAt(const QMouseEvent& event, MouseKind kind) const {
    // The event's position is the viewport's; handlers get it from the grid's corner and in twips,
    // as CellLeft and CellTop give theirs.
    const QPointF at = m_table->viewport()->mapTo(this, event.position());
    return MouseInfoOf(event, kind, at.x() * kTwipsPerPixel, at.y() * kTwipsPerPixel);
}

void Grid::MousePressed(QMouseEvent* event) {
    m_table->setFocus(Qt::MouseFocusReason);
    HitCell(event->position());
    if (onMouseDown) onMouseDown(MouseInfoAt(*event, MouseDown));
    // Other buttons are reported to onMouseDown but neither move the current cell nor count as a
    // click.
    if (event->button() != Qt::LeftButton) return;
    m_pressed = true;
    if (m_allowResizing & 1) {
        m_resizeCol = BorderColumnAt(event->position());
        if (m_resizeCol >= 0) {
            m_resizeFromX = static_cast<int>(event->position().x());
            // The starting place and width are kept so that each move reckons from them, and
            // rounding to twips does not add up during the drag.
            m_resizeFromTwips = m_colTwips[m_resizeCol];
            return;
        }
    }
    const int row = m_mouseRow, col = m_mouseCol;
    if (row < 0 || col < 0) return;
    const bool fixedRow = row < m_fixedRows, fixedCol = col < m_fixedCols;
    if (fixedRow && fixedCol) return;
    if (fixedRow) {  // a heading selects its whole column
        if (Rows() <= m_fixedRows) return;
        // MoveCurrent comes first because it shrinks the selection to one cell, which
        // SetSelectionEnd then stretches to the last row.
        MoveCurrent(m_fixedRows, col);
        SetSelectionEnd(Rows() - 1, col);
    } else if (fixedCol) {  // and a row heading its row
        if (Cols() <= m_fixedCols) return;
        MoveCurrent(row, m_fixedCols);
        SetSelectionEnd(row, Cols() - 1);
    } else if (event->modifiers() & Qt::ShiftModifier) {
        SetSelectionEnd(row, col);
    } else {
        MoveCurrent(row, col);
        // Set only by a plain press on a scrolling cell, so moving on from a heading or a Shift
        // press does not change the selection.
        m_dragSelect = true;
    }
}

void Grid::MouseMoved(QMouseEvent* event) {
    HitCell(event->position());
    if (m_resizeCol >= 0) {
        const int dx = static_cast<int>(event->position().x()) - m_resizeFromX;
        SetColWidth(m_resizeCol, std::max(0, m_resizeFromTwips + PixelsToTwips(dx)));
        return;
    }
    const bool border = (m_allowResizing & 1) && BorderColumnAt(event->position()) >= 0;
    m_table->viewport()->setCursor(border ? Qt::SplitHCursor : Qt::ArrowCursor);
    // The selection follows the mouse only over scrolling cells; outside them, where HitCell gives
    // -1, or over fixed ones it stays as it was.
    if (m_dragSelect && (event->buttons() & Qt::LeftButton) && m_mouseRow >= m_fixedRows &&
        m_mouseCol >= m_fixedCols)
        SetSelectionEnd(m_mouseRow, m_mouseCol);
}

void Grid::MouseReleased(QMouseEvent* event) {
    HitCell(event->position());
    if (onMouseUp) onMouseUp(MouseInfoAt(*event, MouseUp));
    const bool click = m_pressed;
    // Cleared before onClick is called, so a handler that opens a dialog does not find a press or
    // drag still under way.
    m_pressed = m_dragSelect = false;
    m_resizeCol = -1;
    if (click && onClick) onClick();
}

// Lays a line edit over the current cell for typing, with the cursor at the end of the text. The
// cell must be shown, as CellLeft and CellTop give -1 otherwise, and the box's parent must be an
// ancestor of the grid for mapTo.
void OpenCellBox(QLineEdit* box, const Grid& grid, const QString& text) {
    box->setText(text);
    box->end(false);
    const QPoint at = grid.mapTo(box->parentWidget(),
                                 QPoint(TwipsToPixels(grid.CellLeft()), TwipsToPixels(grid.CellTop())));
    const int height = TwipsToPixels(grid.CellHeight());
    // A box taller than the row is centred on it.
    const int boxHeight = std::max(height, box->minimumSizeHint().height());
    // With a row of 16 pixels and a box that needs 22, the box starts 3 pixels above the row.
    box->setGeometry(at.x(), at.y() - (boxHeight - height) / 2, TwipsToPixels(grid.CellWidth()), boxHeight);
    box->show();
    box->raise();
    box->setFocus();
}

}  // namespace platform
