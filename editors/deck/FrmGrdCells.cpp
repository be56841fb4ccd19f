// The grid editor's grids: showing the deck's cells, the current row and
// column, the editors laid over a cell, the checks when a cell or row is
// left, the keys, the clipboard and the row operations.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "editors/deck/FrmGrd.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Keys.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Complex.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Services.h"
#include "views/geometry/G.h"

namespace {

// Colours are packed as red + 256 * green + 65536 * blue, the order SetCellBackColor gets them in
// here, so 192, 255, 255 becomes 0xFFFFC0 and not 0xC0FFFF.
constexpr long kRowColour = 192 + 256 * 255 + 65536 * 255;  // RGB 192, 255, 255
constexpr long kHeadColour = 240 + 256 * 240 + 65536 * 240;
constexpr long kWhite = 0xFFFFFF;

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Strips spaces only; tabs and line ends stay. "  a b " has its first other character at 2 and its
// last at 4, so three characters are taken: "a b". A text of nothing but spaces leaves early, as
// there is no start position to cut from.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Alignment codes 1 (left), 4 (centre), 7 (right), centred vertically.
int GridAlignment(int code) {
    switch (code) {
        case 1:
            return platform::Grid::LeftCenter;
        case 7:
            return platform::Grid::RightCenter;
        case 4:
            return platform::Grid::CenterCenter;
        default:
            return platform::Grid::General;
    }
}

}  // namespace

// Gives a grid its columns, widths and alignments from the deck. Row 0 holds the headings and
// column 0 the row labels, so data cells begin at 1, 1. The rows and their texts come later, from
// ShowGrid.
void FrmGrd::SetupGrid(int g) {
    platform::Grid* grid = Grd[g];
    const GrdGrid& cells = m_deck.Grd[g];
    grid->SetCols(cells.Cols);
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetAllowUserResizing(1);
    for (int c = 0; c < cells.Cols; ++c) {
        grid->SetColWidth(c, cells.Width[c]);
        grid->SetColAlignment(c, GridAlignment(cells.Align[c]));
        grid->SetFixedAlignment(c, platform::Grid::CenterCenter);
    }
    // The type column shows every type name whole, whatever width was stored.
    if (g > 0 && cells.Cols > 1) {
        int widest = 0;
        for (const std::string& name : SplitExact(m_deck.GridDesc[g].PickList[1], ','))
            if (name.find_first_not_of("- ") != std::string::npos)  // separators may be cut
                widest = std::max(widest, grid->fontMetrics().horizontalAdvance(Q(name)));
        // The text width is measured in pixels while column widths are in twips, hence the
        // conversion; 12 pixels are added as a margin. The wider of this and the stored width
        // wins, so a column is never made narrower here.
        grid->SetColWidth(1, std::max(grid->ColWidth(1), platform::PixelsToTwips(widest + 12)));
    }
}

// Replaces all texts of a grid from the deck's cells. Enter and leave events raised meanwhile must
// do nothing, so m_gridReady is off during the change. It goes back to its earlier value and not
// simply to true, because callers such as ShowDeck have already switched it off for a longer
// stretch.
void FrmGrd::ShowGrid(int g) {
    const GrdGrid& cells = m_deck.Grd[g];
    std::vector<QString> texts;
    texts.reserve(cells.Text.size());
    for (const std::string& text : cells.Text) texts.push_back(Q(text));
    const bool ready = m_gridReady;
    m_gridReady = false;
    Grd[g]->SetTexts(cells.Rows(), texts);
    // A column too narrow for its numbers is widened, so that they read whole.
    Grd[g]->FitColWidths();
    m_gridReady = ready;
}

void FrmGrd::ShowCell(int g, int row, int col) {
    Grd[g]->SetTextMatrix(row, col, Q(m_deck.Grd[g].Cell(row, col)));
}

void FrmGrd::ShowHeadings(int g) {
    for (int c = 0; c < m_deck.Grd[g].Cols; ++c) ShowCell(g, 0, c);
}

// Shows all five grids with events off, then enters the first cell by hand. LastRow and LastCol
// are set to 0, meaning no cell was entered before: EnterCell then skips the checks of a left
// cell, which would otherwise compare the new deck with texts remembered from the old one.
void FrmGrd::ShowDeck() {
    m_gridReady = false;
    for (int g = 0; g < 5; ++g) {
        ShowGrid(g);
        m_deck.LastRow[g] = m_deck.LastCol[g] = 0;
        Grd[g]->SetRow(1);
        if (Grd[g]->Cols() > 1) Grd[g]->SetCol(1);
    }
    ShowPanels();
    m_gridReady = true;
    // The geometry grid's current cell is entered afresh.
    m_deck.CurGrid = 1;
    // Has to follow m_gridReady = true, since EnterCell returns at once while the flag is off.
    EnterCell(1);
    PageChange();
    setWindowTitle(Q(EdCaption()));
}

void FrmGrd::WireGrid(int g) {
    platform::Grid* grid = Grd[g];
    grid->onEnterCell = [this, g] {
        // Moves made by code in a grid that is not the current one are ignored; that grid is
        // entered when it gets the focus.
        if (g == m_deck.CurGrid) EnterCell(g);
    };
    grid->onLeaveCell = [this] {
        // CloseEdit writes into the grid's current cell, so the editor has to be closed while that
        // is still the cell it was opened on. Its result is not used here.
        if (m_gridReady) CloseEdit(m_deck.CurGrid);
    };
    grid->onGotFocus = [this, g] {
        // The open editor belongs to the grid that was current until now, so it is closed before
        // CurGrid changes; the other way round its text would go into a cell of the new grid.
        CloseEdit(m_deck.CurGrid);
        if (g != m_deck.CurGrid) {
            m_deck.CurGrid = g;
            EnterCell(g);
        }
    };
    grid->onLostFocus = [this] {
        // OpenEdit sets m_keepTip just before an editor takes the focus from the grid, so that the
        // tip of the cell stays up during the edit. The flag holds for one loss of focus only.
        if (!m_keepTip) LabTip->clear();
        m_keepTip = false;
    };
    grid->onClick = [this, g] { OpenEdit(g, 0); };
    grid->onScroll = [this, g] { CloseEdit(g); };
    grid->onKeyDown = [this](QKeyEvent* event) {
        const platform::KeyDown key = platform::TranslateKey(event->key(), event->modifiers());
        int code = key.keyCode;
        KeyDown(code, key.shift);
        // KeyDown sets the code to 0 for a key it has dealt with; true tells the grid so, and
        // other keys go on to the grid's own handling.
        return code == 0;
    };
    grid->onKeyPress = [this, g](int ch) {
        GridKeyPress(g, ch);
        return true;
    };
}

// Runs after the grid has moved to a new current cell. LastRow and LastCol still name the cell
// left, so the method repaints the highlight, checks the left cell and row against the texts
// remembered on entering them, and last of all remembers the new cell. A refused cell is made
// current again.
void FrmGrd::EnterCell(int g) {
    if (!m_gridReady) return;
    platform::Grid* grid = Grd[g];
    const int row = grid->Row(), col = grid->Col();
    m_deck.CurGrid = g;
    m_deck.CurRow = row;
    m_curCol = col;
    if (row == 0 || col == 0) return;
    const int prevRow = m_deck.LastRow[g], prevCol = m_deck.LastCol[g];
    // UpdHeading is given no arguments: CurGrid and CurRow must already be set in the deck, as
    // they are above. Headings follow the row because rows of different card types can share a
    // grid.
    if (prevRow != row) {
        m_deck.UpdHeading();
        ShowHeadings(g);
    }
    // Painting works by moving the grid's current cell, and each such move would enter this method
    // again. The flag stops that, and the real row and column are set back before it is switched
    // on.
    m_gridReady = false;
    if (prevRow != row) {
        PaintRow(g, prevRow, kWhite);
        PaintRow(g, row, kRowColour);
    }
    grid->SetRow(0);
    if (prevCol > 0 && prevCol < grid->Cols()) {
        grid->SetCol(prevCol);
        grid->SetCellBackColor(platform::ColButtonFace);
    }
    grid->SetCol(col);
    grid->SetCellBackColor(kHeadColour);
    grid->SetRow(row);
    grid->SetCol(col);
    m_gridReady = true;

    ChooseEditor(g, col);
    ShowTip(true);
    setWindowTitle(Q(EdCaption()));

    const bool cellChanged = col != prevCol || row != prevRow;
    // Goes back to the cell left without raising events. CurRow, m_curCol and the editor kind were
    // already switched to the new cell, so they are set back too; LastRow and LastCol still name
    // the old cell, as they are stored only at the end.
    auto undo = [&] {
        m_gridReady = false;
        grid->SetRow(prevRow);
        grid->SetCol(prevCol);
        m_deck.CurRow = prevRow;
        m_curCol = prevCol;
        ChooseEditor(g, prevCol);
        m_gridReady = true;
        grid->setFocus();
    };
    if (cellChanged && prevRow > 0 && prevCol > 0) {
        // The deck already holds the text of the closed editor. CelChange runs only when it
        // differs from the text at entry, so merely passing through a cell changes no neighbouring
        // cells.
        const std::string left = m_deck.GetCel(g, prevRow, prevCol);
        if (left != m_enterCellText && !CelChange(g, prevRow, prevCol, left)) return undo();
    }
    // The row left may no longer exist after rows were cut, hence the test against Rows().
    // RowChange is called only when some text of the row differs from what it was at entry.
    if (row != prevRow && prevRow > 0 && prevRow < m_deck.Grd[g].Rows() &&
        m_deck.GetRow(g, prevRow, 0) != m_enterRowText)
        RowChange(g);
    m_enterRowText = m_deck.GetRow(g, row, 0);
    m_enterCellText = m_deck.GetCel(g, row, col);
    m_deck.LastRow[g] = row;
    m_deck.LastCol[g] = col;
}

// The cell editor of a column: the first pick slot naming it chooses by
// its list's first character, every other column has the text box.
void FrmGrd::ChooseEditor(int g, int col) {
    // A leading '~' gives the combo, '!' the button, '?' the check box, and anything else, an
    // empty list included, the plain list. Slot 0 means that the column has no list. CloseEdit
    // finds the open editor through m_editKind, so an editor must be closed before this is called
    // for another column.
    m_editKind = 1;
    m_editSlot = 0;
    const GridDescRec& desc = m_deck.GridDesc[g];
    for (int k = 1; k <= 4; ++k) {
        if (desc.PickCol[k] != col || col == 0) continue;
        const char first = desc.PickList[k].empty() ? ' ' : desc.PickList[k][0];
        m_editKind = first == '~' ? 3 : first == '!' ? 5 : first == '?' ? 4 : 2;
        m_editSlot = k;
        break;
    }
}

// Colours the cells of a row from column 1 on (a row out of the grid is
// left alone); the grid's current cell moves while it does.
void FrmGrd::PaintRow(int g, int row, long colour) {
    platform::Grid* grid = Grd[g];
    // Row 0 comes in here on the first entry after ShowDeck, when there is no earlier row to
    // clear. Callers switch m_gridReady off first and set the current cell back afterwards.
    if (row < 1 || row >= grid->Rows()) return;
    for (int c = 1; c < grid->Cols(); ++c) {
        grid->SetRow(row);
        grid->SetCol(c);
        grid->SetCellBackColor(colour);
    }
}

// After rows were pasted or cut above or at the current row: the highlight
// goes to the row now current, which is entered without a change of cell.
void FrmGrd::MoveHighlight(int g, int oldRow) {
    // White is painted before the highlight, so the colour stays when both rows are the same. The
    // remembered row and cell texts are taken anew, so the next EnterCell does not mistake the
    // moved rows for an edit.
    platform::Grid* grid = Grd[g];
    const int row = grid->Row(), col = grid->Col();
    const bool ready = m_gridReady;
    m_gridReady = false;
    PaintRow(g, oldRow, kWhite);
    PaintRow(g, row, kRowColour);
    grid->SetRow(row);
    grid->SetCol(col);
    m_gridReady = ready;
    m_deck.LastRow[g] = row;
    m_deck.CurRow = row;
    m_enterRowText = m_deck.GetRow(g, row, 0);
    m_enterCellText = m_deck.GetCel(g, row, col);
}

// Brings the cells that depend on an edited one into line with it. In the EX rows named here,
// columns 5 and 6 hold the real and imaginary parts and 7 and 8 the magnitude and phase of the
// same value: 3 and 4 in the first pair give a magnitude of 5. False sends EnterCell back to the
// cell left.
bool FrmGrd::CelChange(int g, int row, int col, const std::string& left) {
    const std::string card = m_deck.CardNum(g, row);
    if (g == 2 && (card == "EX0" || card == "EX6" || card == "EX5")) {
        // Reads the pair that the edited cell belongs to, since both of its parts are needed to
        // work out the other pair.
        const std::string a = m_deck.GetCel(g, row, col == 5 || col == 6 ? 5 : 7);
        const std::string b = m_deck.GetCel(g, row, col == 5 || col == 6 ? 6 : 8);
        if (col == 5 || col == 6) {
            // These stay empty unless both parts are numbers, so a symbol in column 5 or 6 clears
            // the magnitude and phase instead of leaving old ones standing.
            std::string mag, ang;
            if (IsNum(a) && IsNum(b)) {
                double m = 0, p = 0;
                ToPolar(Val(a), Val(b), m, p);
                mag = FmtNum(m, 5);
                ang = FmtNum(p, 5);
            }
            m_deck.PutCel(g, row, 7, mag);
            m_deck.PutCel(g, row, 8, ang);
        } else if (col == 7 || col == 8) {
            if (!IsNum(a) || !IsNum(b)) {
                platform::MsgBox("Symbols not allowed, use Real,Imag fields", platform::MbOkOnly, "");
                m_deck.PutCel(g, row, 5, "?");
                m_deck.PutCel(g, row, 6, "?");
                for (int c = 5; c <= 8; ++c) ShowCell(g, row, c);
                return false;
            }
            // The parts go into the deck: to full precision, so that the
            // magnitude and phase typed come back from it.
            double re = 0, im = 0;
            ToRectTyped(Val(a), Val(b), re, im);
            m_deck.PutCel(g, row, 5, FmtDbl(re));
            m_deck.PutCel(g, row, 6, FmtDbl(im));
        }
        for (int c = 5; c <= 8; ++c) ShowCell(g, row, c);
    } else if (g == 4 && card == "TL") {
        // Each end of a TL row has two cells, 8 with 9 and 10 with 11. Open or Short in the first
        // empties the second; a text in the second turns Open or Short in the first into 0. The
        // later entry wins, so the two do not contradict each other.
        if ((col == 8 || col == 10) && (left == "Open" || left == "Short")) {
            m_deck.PutCel(g, row, col + 1, "");
            ShowCell(g, row, col + 1);
        } else if ((col == 9 || col == 11) && !left.empty()) {
            const std::string end = m_deck.GetCel(g, row, col - 1);
            if (end == "Short" || end == "Open") {
                m_deck.PutCel(g, row, col - 1, "0");
                ShowCell(g, row, col - 1);
            }
        }
    }
    return true;
}

// A typed or pasted text that the deck could not read as a value, or a
// number out of the cell's range, is refused before it reaches the cell: a
// message names it, and the cell keeps what it held.
bool FrmGrd::TakesText(int g, int row, int col, const std::string& text) {
    const std::string refusal =
        m_deck.CellRefusal(g, row, col, text, m_deck.CellPicks(g, m_deck.CardNum(g, row), col));
    if (refusal.empty()) return true;
    platform::MsgBox(refusal, platform::MbOkOnly | platform::MbExclamation, "");
    return false;
}

void FrmGrd::RowChange(int) {
    // The order of the tests matters: the model is rewritten only when the box is ticked, and the
    // geometry is drawn again only when UpdGeo accepted the deck. The grid number is not needed,
    // as the whole deck is handed over.
    if (!ChkUpd->isChecked() || !UpdGeo()) return;
    int once = kEditorCode;
    G::Load().DisGeo(once);
}

// Fills the editor chosen by ChooseEditor from the deck's cell and lays it over that cell. Nothing
// opens for Esc, for a selection of several cells, or on the heading row and label column.
void FrmGrd::OpenEdit(int g, int key) {
    platform::Grid* grid = Grd[g];
    if (key == 27 || grid->RowSel() != grid->Row() || grid->ColSel() != grid->Col()) return;
    const int row = grid->Row(), col = grid->Col();
    if (row < 1 || col < 1) return;
    const std::string cell = m_deck.GetCel(g, row, col);
    const std::string list = m_editSlot > 0 ? m_deck.GridDesc[g].PickList[m_editSlot] : "";
    QWidget* editor = TxtE;
    switch (m_editKind) {
        case 2:
        case 3: {
            QComboBox* box = m_editKind == 2 ? LstE : CmbE;
            // Filling the box and setting its index would otherwise raise its change signals, as
            // if the user had chosen an entry.
            const QSignalBlocker block(box);
            box->clear();
            const std::vector<std::string> items = SplitExact(m_editKind == 3 ? list.substr(1) : list, ',');
            int found = -1;
            for (std::size_t i = 0; i < items.size(); ++i) {
                const std::string item = Trim(items[i]);
                // The combo's first entry is a free place, not a choice. With the list "~x,AA,BB",
                // a cell holding "BB" selects index 2, while a cell holding "7" matches nothing
                // and is shown in the first place.
                box->addItem(Q(m_editKind == 3 && i == 0 ? std::string() : item));
                if (found < 0 && item == cell && !(m_editKind == 3 && i == 0)) found = static_cast<int>(i);
            }
            // A cell that matches no entry keeps its text until the user
            // chooses one: the combo shows it as its first item, the list
            // shows no entry.
            if (found < 0 && m_editKind == 3) found = 0;
            if (found == 0 && m_editKind == 3) box->setItemText(0, Q(cell));
            box->setCurrentIndex(found);
            editor = box;
            break;
        }
        case 4: {
            const QSignalBlocker block(ChkE);
            const bool on = Val(cell) > 0;
            ChkE->setChecked(on);
            ChkE->setText(Q(list.substr(std::min<std::size_t>(1, list.size()))));
            editor = ChkE;
            break;
        }
        case 5:
            CmdE->setText(Q(list.substr(std::min<std::size_t>(1, list.size()))));
            editor = CmdE;
            break;
        default:
            break;
    }
    // This happens before the test below, so the new input row is there even if the editor then
    // finds no visible cell. The scroll comes before the editor is shown because the grid's
    // onScroll closes an open one.
    if (row == grid->Rows() - 1) {
        // Editing the input row makes it a data row with a new input row below.
        m_deck.PutCel(g, row, 0, std::to_string(row));
        m_deck.AddRow(g);
        const bool ready = m_gridReady;
        m_gridReady = false;
        grid->SetRows(m_deck.Grd[g].Rows());
        ShowCell(g, row, 0);
        grid->SetRow(row);
        grid->SetCol(col);
        m_gridReady = ready;
        grid->SetTopRow(grid->TopRow() + 1);
    }
    if (!grid->isVisible() || grid->CellLeft() < 0 || grid->CellTop() < 0 || grid->CellWidth() < 1) return;
    m_keepTip = true;
    // Typing replaces the cell's text; Enter, space and a click edit it.
    // Keys typed on meanwhile wait for the editor: no events are handled
    // while it opens.
    if (editor == TxtE) {
        platform::OpenCellBox(TxtE, *grid, key > 32 ? QString(QChar(key)) : Q(cell));
        // Opened on the cell's text (a click, Enter, space), the text is
        // selected: typing replaces it, as in a spreadsheet; Home, End or a
        // click in the box place the caret for an edit.
        if (key <= 32) TxtE->selectAll();
        return;
    }
    // The grid gives the cell's place in twips and relative to itself; the editor is placed in
    // pixels within the client area, so the point is converted first and then mapped.
    const QPoint at = grid->mapTo(Client(), QPoint(platform::TwipsToPixels(grid->CellLeft()),
                                                   platform::TwipsToPixels(grid->CellTop())));
    const int width = platform::TwipsToPixels(grid->CellWidth());
    const int height = platform::TwipsToPixels(grid->CellHeight());
    if (editor == ChkE)
        ChkE->setGeometry(at.x() + 8, at.y(), std::max(1, width - 8), height);
    else
        editor->setGeometry(at.x(), at.y() - 1, width, std::max(height + 2, editor->sizeHint().height()));
    editor->show();
    editor->raise();
    editor->setFocus();
}

// Takes the open editor's text into the deck and shows it. Many events lead here (leaving a cell,
// focus, scrolling, keys), often several for one action, so a call with the editor already hidden
// does nothing and returns true.
bool FrmGrd::CloseEdit(int g) {
    if (g < 0 || g > 4) return true;
    QWidget* editor = m_editKind == 2   ? static_cast<QWidget*>(LstE)
                      : m_editKind == 3 ? static_cast<QWidget*>(CmbE)
                      : m_editKind == 4 ? static_cast<QWidget*>(ChkE)
                      : m_editKind == 5 ? static_cast<QWidget*>(CmdE)
                                        : static_cast<QWidget*>(TxtE);
    if (!editor->isVisible()) return true;
    platform::Grid* grid = Grd[g];
    const int row = grid->Row(), col = grid->Col();
    const std::string before = m_deck.GetCel(g, row, col);
    std::string text;
    switch (m_editKind) {
        case 2:
            // Without a chosen entry the list has nothing to give, so the cell keeps the text it
            // had.
            text = LstE->currentIndex() < 0 ? before : S(LstE->currentText());
            break;
        case 3:
            text = S(CmbE->currentText());
            break;
        case 4:
            text = ChkE->isChecked() ? "1" : "0";
            break;
        case 5:
            text = "";
            break;
        default:
            text = S(TxtE->text());
            break;
    }
    // Hidden before the checks: hiding moves the focus and a refusal shows a message, and either
    // can lead back into CloseEdit. The inner call then stops at the visibility test and does not
    // write the cell twice.
    editor->hide();
    if (m_editKind == 5) return true;
    // Only the text box and the combo can hold freely typed text; the list and the check box offer
    // fixed values.
    if ((m_editKind == 1 || m_editKind == 3) && !TakesText(g, row, col, text)) return false;
    m_deck.PutCel(g, row, col, text);
    ShowCell(g, row, col);
    ShowRenumbered();
    if (Trim(text) != before && m_editKind != 2) m_deck.Changed();
    // Column 1 holds the card type, which decides the headings, so a new type needs them written
    // again even though the row stays the same.
    if (col == 1 && Trim(text) != before) {
        m_deck.CurGrid = g;
        m_deck.CurRow = row;
        m_deck.UpdHeading();
        ShowHeadings(g);
    }
    return true;
}

// The combo can be typed into, and then its inner line edit has the focus and not the combo
// itself, so both are tested.
bool FrmGrd::EditorFocused() const {
    QWidget* focus = focusWidget();
    return focus &&
           (focus == TxtE || focus == LstE || focus == CmbE || focus == CmbE->lineEdit() || focus == ChkE);
}

bool FrmGrd::MultiSelection() const {
    const platform::Grid* grid = Grd[m_deck.CurGrid];
    return grid->RowSel() != grid->Row() || grid->ColSel() != grid->Col();
}

// The grid takes the focus back from its cell editor, which writes its
// cell. Window events wait: a key typed on meanwhile is handled after this
// one, never inside it.
void FrmGrd::FocusGrid() {
    // Taking the focus closes the editor through onGotFocus, but a grid that is hidden or has the
    // focus already raises no such event; the direct call covers those cases.
    platform::Grid* grid = Grd[m_deck.CurGrid];
    if (grid->isVisible()) grid->setFocus();
    CloseEdit(m_deck.CurGrid);
}

void FrmGrd::KeyDown(int& keyCode, int shift) {
    // Key and shift mask become one number: key 45 gives 245 with mask 1 and 445 with mask 2. On
    // return, keyCode 0 means the key is used up; a branch that returns early without clearing it
    // leaves the key to the widget that has the focus.
    int code = keyCode + 200 * shift;
    // Codes 16 to 18 are the modifier keys themselves; pressed alone they are no command.
    if (shift && (keyCode == 16 || keyCode == 17 || keyCode == 18)) code = 0;
    if (code == 0) return;
    const int g = m_deck.CurGrid;
    platform::Grid* grid = Grd[g];
    bool refocus = true;
    switch (code) {
        case 13:
        case 9:
            // On the grid itself the key goes on to its key press (Enter
            // opens the cell editor, TAB steps on).
            if (!EditorFocused()) return;
            if (code == 9) TabStep(g);
            break;
        case 445:
        case 446:
        case 246:
        case 482:
        case 514:
        case 245:
            RowOp(code);
            break;
        case 488:
        case 520:
        case 46:
        case 467:
        case 499:
        case 486:
        case 518:
            // These clipboard keys also work inside an open text box. Giving the focus back to the
            // grid would close that box in the middle of an edit.
            refocus = false;
            RowOp(code);
            break;
        case 38:
            // In an open list or combo the up and down keys choose an entry, so they are left to
            // it. Otherwise they move the grid by a row, never onto the headings or past the input
            // row.
            if (m_editKind == 2 || m_editKind == 3) {
                if (EditorFocused()) return;
            }
            if (grid->Row() > 1) grid->SetRow(grid->Row() - 1);
            break;
        case 40:
            if (m_editKind == 2 || m_editKind == 3) {
                if (EditorFocused()) return;
            }
            if (grid->Row() < grid->Rows() - 1) grid->SetRow(grid->Row() + 1);
            break;
        case 39:
        case 37: {
            // Within the text box the arrows move the caret until it reaches an end. In "12" with
            // the caret at 1 the right arrow stays in the box; at 2 it goes on to the next column.
            if (EditorFocused() && m_editKind == 1) {
                const int pos = TxtE->cursorPosition();
                if (code == 39 ? pos < TxtE->text().size() : pos > 0) return;
            }
            const int col = grid->Col() + (code == 39 ? 1 : -1);
            if (col >= 1 && col <= grid->Cols() - 1) grid->SetCol(col);
            break;
        }
        case 27:
            // The wait loop unloads the window (a window cannot free itself
            // inside its own key handler); Cancel to the question keeps it
            // and posts nothing.
            keyCode = 0;
            // The editor is closed before the question, so that text still being typed is part of
            // the deck that may be saved.
            CloseEdit(g);
            if (DeckDirty && !AskSave()) return;
            KeyQueue[0] = 27;
            return;
        default:
            // A window key hands the deck over only with the cell's text taken.
            if (code >= 112 && code <= 123) {
                // When the cell refuses its text no code is posted, so the other window does not
                // open, but the key still counts as used.
                if (CloseEdit(g)) KeyQueue[0] = code;
                break;
            }
            return;
    }
    keyCode = 0;
    // Row operations and messages may run before this point, so the grid is touched only while the
    // window is still loaded.
    if (refocus && IfLoaded()) FocusGrid();
}

void FrmGrd::GridKeyPress(int g, int key) {
    Grd[g]->setFocus();
    if (key == 9) {
        TabStep(g);
    } else if (key >= 32 || key == 13) {
        OpenEdit(g, key);
    }
}

// Steps through the columns, then to the first column of the next row. After the last cell it goes
// to the next higher visible grid, starting the search at 2, and with none left to the page tabs.
void FrmGrd::TabStep(int g) {
    platform::Grid* grid = Grd[g];
    if (grid->Col() < grid->Cols() - 1) {
        grid->SetCol(grid->Col() + 1);
    } else if (grid->Row() < grid->Rows() - 1) {
        grid->SetRow(grid->Row() + 1);
        grid->SetCol(1);
    } else {
        for (int i = 2; i <= 4; ++i) {
            if (i <= g || !Grd[i]->isVisible()) continue;
            // The grid is still not the current one here, so these moves enter no cell; taking the
            // focus makes it current and enters its first cell.
            Grd[i]->SetRow(1);
            if (Grd[i]->Cols() > 1) Grd[i]->SetCol(1);
            Grd[i]->setFocus();
            return;
        }
        SSTab->setFocus();
    }
}

void FrmGrd::ShowTip(bool fromGrid, const QString& tag) {
    std::string card, typeChar, field;
    if (fromGrid) {
        card = m_deck.CardNum(m_deck.CurGrid, m_deck.CurRow);
        typeChar = card.empty() ? "" : card.substr(card.size() - 1);
        field = std::to_string(m_curCol);
    } else {
        if (tag.isEmpty()) return;
        card = S(tag);
        // A tag such as "AB3,5" is passed on whole as the card, with "3", the character before the
        // comma, as the type and "5", the last character, as the field. Only one character is
        // read, so a field in a tag has a single digit.
        const std::size_t comma = card.find(',');
        if (comma != std::string::npos) {
            typeChar = comma > 0 ? card.substr(comma - 1, 1) : "";
            field = card.substr(card.size() - 1);
        }
    }
    LabTip->setText(Q(m_deck.TipFor(card, typeChar, field, fromGrid && m_deck.CurGrid == 1)));
}

void FrmGrd::ShowRenumbered() {
    // Compares the deck's count of renumberings with the one last shown, so this can be called
    // after any change and redraws only when segment numbers have moved.
    if (m_deck.Renumbered == m_shownRenumbered) return;
    m_shownRenumbered = m_deck.Renumbered;
    for (int g = 2; g <= 4; ++g) ShowGrid(g);
    ShowPanels();
}

void FrmGrd::RowOp(int code) {
    // RowOpOn returns from many places; the check for new segment numbers stands out here so that
    // each of them passes it.
    RowOpOn(code);
    ShowRenumbered();
}

void FrmGrd::RowOpOn(int code) {
    const int g = m_deck.CurGrid;
    platform::Grid* grid = Grd[g];
    QClipboard* clipboard = QApplication::clipboard();
    const bool multi = MultiSelection();
    // Shows the grid again without entering a cell, so each caller follows with EnterCell or
    // MoveHighlight. The row is clamped because the old one may be gone after a cut; at least one
    // row below the headings must remain for that.
    auto refresh = [&](int row) {
        ShowGrid(g);
        const bool ready = m_gridReady;
        m_gridReady = false;
        grid->SetRow(std::clamp(row, 1, grid->Rows() - 1));
        m_gridReady = ready;
    };
    auto cellText = [&] {
        return EditorFocused() && m_editKind == 1 ? TxtE->text()
                                                  : Q(m_deck.GetCel(g, grid->Row(), grid->Col()));
    };
    if (code == 445) {
        CloseEdit(g);
        const int row = grid->Row();
        m_deck.InsRow(g, row, "");
        // The row entered last now stands one lower. With row 3 current, LastRow becomes 4, so
        // EnterCell clears the highlight on 4 and puts it on the new row 3.
        m_deck.LastRow[g] += 1;
        refresh(row);
        EnterCell(g);
        m_deck.Changed();
        grid->SetCol(1);
        return;
    }
    if (code == 446 && !multi) {
        CloseEdit(g);
        const int row = grid->Row();
        clipboard->setText(Q(m_deck.CutRow(g, row)));
        // The grid's row number stays the same although another row now stands there. Lowering
        // LastRow makes EnterCell see a change: after cutting row 3 it compares 2 with 3 and
        // enters the row anew.
        m_deck.LastRow[g] -= 1;
        refresh(row);
        EnterCell(g);
        m_deck.Changed();
        return;
    }
    if ((code == 488 || code == 520 || code == 46) && !multi) {
        clipboard->setText(cellText());
        if (EditorFocused() && m_editKind == 1) TxtE->clear();
        m_deck.PutCel(g, grid->Row(), grid->Col(), "");
        ShowCell(g, grid->Row(), grid->Col());
        m_deck.Changed();
        return;
    }
    if ((code == 467 || code == 499) && !multi) {
        clipboard->setText(cellText());
        return;
    }
    if (code == 486 || code == 518) {
        const QString text = clipboard->text();
        // A tab or a CR LF marks the text as rows, unless an editor has the focus. So "12" goes
        // into the current cell, while "1", a tab and "2" are pasted as a row through code 245
        // below.
        if ((!text.contains(QStringLiteral("\r\n")) && !text.contains(QLatin1Char('\t'))) ||
            EditorFocused()) {
            if (EditorFocused() && m_editKind == 1) {
                TxtE->insert(text);
            } else {
                if (!TakesText(g, grid->Row(), grid->Col(), S(text))) return;
                m_deck.PutCel(g, grid->Row(), grid->Col(), S(text));
                ShowCell(g, grid->Row(), grid->Col());
            }
            m_deck.Changed();
            return;
        }
        code = 245;
    }
    if (code == 245) {
        CloseEdit(g);
        const int row = grid->Row();
        // Every pasted cell is checked as a typed one first: a paste that
        // does not fit the page changes nothing.
        const std::string text = S(clipboard->text());
        const std::string refusal = m_deck.PasteRefusal(g, text);
        if (!refusal.empty()) {
            platform::MsgBox(refusal, platform::MbOkOnly | platform::MbExclamation, "");
            return;
        }
        const int n = m_deck.PasteRows(g, row, text);
        // The current row moves down by the number of rows pasted: two rows pasted at row 3 leave
        // row 5 current, and MoveHighlight clears row 3.
        refresh(row + n);
        MoveHighlight(g, row);
        m_deck.Changed();
        return;
    }
    // Copy and cut of whole rows (446, 488, 467 with a selection act so too).
    const bool cut = code == 246 || code == 446 || code == 488 || code == 520 || code == 46;
    const int c0 = grid->Col(), c1 = grid->ColSel(), last = grid->Cols() - 1;
    // A selection may have been drawn from either side, so both directions from column 1 to the
    // last column count as whole rows.
    if (!((c0 == 1 && c1 == last) || (c0 == last && c1 == 1))) {
        platform::MsgBox("No 'whole' row(s) selected", platform::MbOkOnly, "");
        return;
    }
    CloseEdit(g);
    // The selection may also run upwards: from row 4 to row 2 gives first 2 and n 3. At most 100
    // rows are taken at once, and a cut removes just the rows that were copied.
    const int first = std::min(grid->Row(), grid->RowSel());
    const int n = std::min(100, std::abs(grid->Row() - grid->RowSel()) + 1);
    clipboard->setText(Q(m_deck.CopyRows(g, first, n)));
    if (cut) {
        const int oldRow = grid->Row();
        // Each removal moves the following rows up, so the same index is deleted n times.
        for (int i = 0; i < n; ++i) m_deck.DelRow(g, first);
        refresh(first);
        MoveHighlight(g, oldRow);
        m_deck.Changed();
    }
}

// kind picks the prompt and the operation: 0 sets the selected cells, 1 adds to them, 2 multiplies
// them. The values offered for adding and multiplying, 0 and 1.0, change no number if they are
// simply confirmed.
void FrmGrd::SameValue(int kind) {
    static const char* const prompts[] = {"New value for selected cells", "Value to add to selected cells",
                                          "Multiply selected cells with.."};
    const int g = m_deck.CurGrid;
    platform::Grid* grid = Grd[g];
    const std::string initial = kind == 0   ? m_deck.GetCel(g, grid->Row(), grid->Col())
                                : kind == 1 ? "0"
                                            : "1.0";
    std::string answer;
    // Cancel in the box drops the operation.
    if (!platform::Dialogs().InputBox(prompts[kind], "", initial, answer)) return;
    if (std::abs(grid->ColSel() - grid->Col()) <= 1 && std::abs(grid->RowSel() - grid->Row()) <= 1) {
        platform::MsgBox("No cells, row or column selected.", platform::MbOkOnly, "");
        return;
    }
    const std::string refusal =
        m_deck.SameValue(g, grid->Row(), grid->Col(), grid->RowSel(), grid->ColSel(), kind, answer);
    if (!refusal.empty()) platform::MsgBox(refusal, platform::MbOkOnly | platform::MbExclamation, "");
    ShowGrid(g);
    ShowRenumbered();
}

bool FrmGrd::eventFilter(QObject* watched, QEvent* event) {
    // The form filters events while its controls are still being made.
    if (!CmdE) return EditorWindow<FrmGrd>::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        const QVariant tag = watched->property("tag");
        if (tag.isValid()) ShowTip(false, tag.toString());
        // The "value" property marks the panel boxes that hold a deck value. It may be set on line
        // edits only, because of the cast. The text at this moment is kept in m_boxBefore as the
        // one held before typing.
        if (watched->property("value").isValid())
            m_boxBefore = static_cast<QLineEdit*>(watched)->text().toStdString();
    }
    const bool editor = watched == TxtE || watched == LstE || watched == CmbE ||
                        watched == CmbE->lineEdit() || watched == ChkE;
    if (editor && event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const platform::KeyDown key = platform::TranslateKey(keyEvent->key(), keyEvent->modifiers());
        int code = key.keyCode;
        KeyDown(code, key.shift);
        // A key used by KeyDown must not reach the editor as well; the others go on to it as
        // normal typing.
        if (code == 0) return true;
    }
    return EditorWindow<FrmGrd>::eventFilter(watched, event);
}
