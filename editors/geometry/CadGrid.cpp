// The geometry editor's wire-data grid: a spreadsheet copy of WireTab, one
// row per wire, filled when the Comment/Wire-data frame is chosen and
// written back when the user leaves it. Cells are typed into the box TxtE
// laid over the current cell; rows are copied, cut and pasted as TAB/CR LF
// text through the system clipboard. The text work (rows out of WireTab,
// pasted text into lines, rows back into WireTab) lives in CadOps.
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <functional>
#include <optional>

#include "editors/geometry/Cad.h"
#include "editors/geometry/CadFields.h"
#include "editors/geometry/CadOps.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/core/Keys.h"
#include "platform/ui/ClipText.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TextLine.h"
#include "platform/ui/Twips.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"

namespace {

constexpr int kMaxRows = 100;  // rows one copy, cut or delete takes
constexpr int kShift = 1, kCtrl = 2;
// A value cell's model value and the text shown for it (roles the grid itself
// does not use).
constexpr int kExactRole = Qt::UserRole + 16, kShownRole = Qt::UserRole + 17;
// On a row's number cell: the wire the row was loaded from.
constexpr int kWireRole = Qt::UserRole + 18;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Hands the in-cell box's key presses to the grid's key rule first; the
// box keeps the key only when the rule left it alone.
class CellKeys : public QObject {
public:
    CellKeys(QObject* parent, std::function<bool(QKeyEvent*)> onKey)
        : QObject(parent), m_onKey(std::move(onKey)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && m_onKey(static_cast<QKeyEvent*>(event))) return true;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QKeyEvent*)> m_onKey;
};

// Claims the grid's row keys (copy, cut, paste, insert and delete row) from
// the window's menu shortcuts while the grid has the focus, so they reach
// the grid's key rule instead of the wire menu.
class RowKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            auto* keyEvent = static_cast<QKeyEvent*>(event);
            const platform::KeyDown key = platform::TranslateKey(keyEvent->key(), keyEvent->modifiers());
            switch (key.keyCode + 200 * key.shift) {
                case 467:
                case 488:
                case 246:
                case 486:
                case 245:
                case 445:
                case 446:
                    event->accept();
                    return true;
                default:
                    break;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void Cad::GrdBuild() {
    // The grid lies below the comment box in the Comment/Wire-data frame,
    // which lies over the picture (the layout sizes both from it).
    QWidget* page = Control(QStringLiteral("FraTyp(0)"));
    if (page) {
        page->setParent(Client());
        page->setAutoFillBackground(true);
        page->hide();
    }
    auto* frame = new QFrame(page ? page : Control(QStringLiteral("Side")));
    frame->setObjectName(QStringLiteral("FraGrd"));
    platform::MoveTwips(frame, {60, 840, 2180, 1000});
    frame->hide();
    GrdE = new platform::Grid(frame);
    platform::MoveTwips(GrdE, {0, 0, 2180, 1000});
    GrdE->SetCols(kGridCols);
    GrdE->SetRows(2);
    GrdE->SetFixedRows(1);
    GrdE->SetFixedCols(1);
    static const char* const kHeads[kGridCols] = {"Wire", "Tag", "Segs", "X-1", "Y-1",
                                                  "Z-1",  "X-2", "Y-2",  "Z-2", "Rad"};
    for (int c = 0; c < kGridCols; ++c) {
        GrdE->SetTextMatrix(0, c, QString::fromLatin1(kHeads[c]));
        GrdE->SetColWidth(c, c < 3 ? 500 : 800);
        GrdE->SetColAlignment(c, c == 0 ? platform::Grid::CenterCenter : platform::Grid::LeftCenter);
        GrdE->SetFixedAlignment(c, platform::Grid::CenterCenter);
    }
    TxtE = new platform::TextLine(frame);
    TxtE->hide();
    TxtE->installEventFilter(new CellKeys(TxtE, [this](QKeyEvent* event) { return GrdKeyEvent(event); }));

    GrdE->Table()->installEventFilter(new RowKeys(GrdE));
    GrdE->onKeyDown = [this](QKeyEvent* event) { return GrdKeyEvent(event); };
    GrdE->onKeyPress = [this](int ch) {
        GrdEdit(ch);
        return ch > 31;
    };
    GrdE->onGotFocus = [this] { GrdCommit(); };
    GrdE->onLeaveCell = [this] { GrdCommit(); };
    GrdE->onMouseDown = [this](const platform::MouseInfo& mouse) {
        if (mouse.button == platform::RightButton) edi[2]->popup(QCursor::pos());
    };
}

void Cad::GrdMenu(QMenu* menu) {
    const auto add = [this, menu](const char* caption, std::function<void()> act) {
        menu->addAction(QString::fromLatin1(caption), this, std::move(act));
    };
    add("&Insert new wire      Ctrl+Ins", [this] { GrdKey(platform::VkInsert, kCtrl); });
    add("&Delete wire            Ctrl+Del", [this] { GrdKey(platform::VkDelete, kCtrl); });
    add("&Rotate / Move Wire(s)", [this] { rotw_Click(); });
    add("Make &Same value", [this] { GrdSame(0); });
    add("&Add same value", [this] { GrdSame(1); });
    add("&Multiply same value", [this] { GrdSame(2); });
    add("Cu&t       Shift+Del / Ctrl+X", [this] { GrdKey('X', kCtrl); });
    add("&Copy                      Ctrl+C", [this] { GrdKey('C', kCtrl); });
    add("&Paste    Shift+Ins / Ctrl+V", [this] { GrdKey('V', kCtrl); });
}

void Cad::GrdShow(bool show) {
    QWidget* frame = GrdE->parentWidget();
    if (show && frame->isHidden()) {
        GrdLoad();
        frame->show();
    } else if (!show && !frame->isHidden()) {
        GrdUnload();
        frame->hide();
    }
}

void Cad::GrdSync() {
    if (!GrdE->parentWidget()->isHidden()) GrdUnload();
}

// A model read anew replaces what the grid shows, so that leaving the page
// never writes the old model's rows over it.
void Cad::GrdRefresh() {
    if (!GrdE->parentWidget()->isHidden()) GrdLoad();
}

// ---- cells and rows ----

std::string Cad::GrdGetCel(int row, int col) const { return GrdE->TextMatrix(row, col).toStdString(); }

void Cad::GrdPutCel(int row, int col, const std::string& text) { GrdE->SetTextMatrix(row, col, Q(text)); }

std::string Cad::GrdGetRow(int row) const {
    std::string line;
    for (int c = 1; c < GrdE->Cols(); ++c) {
        if (c > 1) line += PadChr;
        line += GrdGetCel(row, c);
    }
    return line;
}

void Cad::GrdPutRow(int row, const std::string& text) {
    GridRow cells;
    for (int c = 1; c < kGridCols; ++c) cells[c] = GrdGetCel(row, c);
    ::GrdPutRow(cells, text);
    for (int c = 1; c < kGridCols; ++c) GrdPutCel(row, c, cells[c]);
}

void Cad::GrdRenumber(int from) {
    const int last = GrdE->Rows() - 1;
    for (int r = std::max(1, from); r < last; ++r) GrdPutCel(r, 0, std::to_string(r));
    GrdPutCel(last, 0, "");
}

bool Cad::GrdInsRow(int row, const std::string& text) {
    // The grid's rows become WireTab rows: more than the table holds would
    // be dropped at the write-back, so the row is refused here.
    if (GrdE->Rows() - 2 >= WirCap) {
        MaxExceeded(WirCap, "segments", "segments");
        return false;
    }
    GrdE->AddItem(QString(), row);
    if (!text.empty()) GrdPutRow(row, text);
    GrdRenumber(row);
    return true;
}

void Cad::GrdDelRow(int row) {
    if (row < 1 || row >= GrdE->Rows() - 1) return;
    GrdE->RemoveItem(row);
    GrdRenumber(row);
}

// ---- load and write-back ----

void Cad::GrdLoad() {
    TxtE->hide();
    m_cutText.clear();
    std::vector<QString> texts;
    texts.reserve(static_cast<std::size_t>(kGridCols) * (WirCnt + 2));
    for (int c = 0; c < kGridCols; ++c) texts.push_back(GrdE->TextMatrix(0, c));
    for (int d = 1; d <= WirCnt; ++d)
        for (const std::string& cell : GrdRowOf(d)) texts.push_back(Q(cell));
    GrdE->SetTexts(WirCnt + 2, texts);
    // Each value cell keeps the model's value and the text shown for it, so
    // that a cell left as shown is written back exactly.
    QTableWidget* table = GrdE->Table();
    for (int c = 3; c < kGridCols; ++c)
        if (QTableWidgetItem* item = table->item(WirCnt + 1, c)) item->setData(kExactRole, QVariant());
    if (QTableWidgetItem* item = table->item(WirCnt + 1, 0)) item->setData(kWireRole, QVariant());
    for (int d = 1; d <= WirCnt; ++d) {
        if (QTableWidgetItem* item = table->item(d, 0)) item->setData(kWireRole, d);
        const double exact[] = {WireTab.X1[d], WireTab.Y1[d], WireTab.Z1[d], WireTab.X2[d],
                                WireTab.Y2[d], WireTab.Z2[d], WireTab.Rad[d]};
        for (int c = 3; c < kGridCols; ++c) {
            QTableWidgetItem* item = table->item(d, c);
            item->setData(kExactRole, exact[c - 3]);
            item->setData(kShownRole, item->text());
        }
    }
    GrdE->SetRow(1);
    GrdE->SetCol(1);
    GrdE->SetTopRow(1);
}

void Cad::GrdUnload() {
    GrdCommit();
    // The wires the rows stand for are numbered anew: rows cut before no
    // longer name theirs.
    m_cutText.clear();
    std::vector<GridRow> rows(std::max(0, GrdE->Rows() - 2));
    std::vector<GridKept> kept(rows.size());
    std::vector<int> wires(rows.size(), 0);
    QTableWidget* table = GrdE->Table();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        for (int c = 0; c < kGridCols; ++c) rows[i][c] = GrdGetCel(r, c);
        if (const QTableWidgetItem* item = table->item(r, 0)) wires[i] = item->data(kWireRole).toInt();
        for (int c = 3; c < kGridCols; ++c) {
            const QTableWidgetItem* item = table->item(r, c);
            if (item && item->data(kExactRole).isValid() && item->data(kShownRole).toString() == item->text())
                kept[i][c] = item->data(kExactRole).toDouble();
        }
    }
    GrdWrite(rows, kept, wires);
    // The rows now stand for the wires written from them, in order.
    int wire = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (QTableWidgetItem* item = table->item(static_cast<int>(i) + 1, 0))
            item->setData(kWireRole, rows[i][1].empty() || wire >= WirCnt ? QVariant() : QVariant(++wire));
    m_core.ResizeSel();
}

// ---- in-cell editing ----

void Cad::GrdCommit() {
    if (!TxtE->isVisible()) return;
    TxtE->hide();
    // A value that is no number in range for its column leaves the cell as
    // it was; a cell left as it was is no edit.
    const std::string text = TxtE->text().toStdString();
    if (text == GrdGetCel(m_editRow, m_editCol)) return;
    if (GridCellTakes(m_editCol, GrdGetCel(0, m_editCol), text)) GrdPutCel(m_editRow, m_editCol, text);
}

void Cad::GrdEdit(int key) {
    if (key >= 0 && key <= 31) return;
    // Typing into the empty last row makes it a wire row; an empty row
    // stays at the end for the next one.
    if (GrdE->Row() == GrdE->Rows() - 1 && key > 0) {
        const int row = GrdE->Row(), col = GrdE->Col();
        if (!GrdInsRow(row, "")) return;
        GrdE->SetRow(row);
        GrdE->SetCol(col);
    }
    m_editRow = GrdE->Row();
    m_editCol = GrdE->Col();
    platform::OpenCellBox(TxtE, *GrdE, key == ' ' ? GrdE->Text() : QString(QChar(key)));
    DeckDirty = -1;
}

// ---- keys ----

bool Cad::GrdKeyEvent(QKeyEvent* event) {
    const platform::KeyDown key = platform::TranslateKey(event->key(), event->modifiers());
    return GrdKey(key.keyCode, key.shift);
}

void Cad::GrdFocus() {
    GrdCommit();
    GrdE->setFocus();
}

bool Cad::GrdKey(int keyCode, int shift) {
    if (shift != 0 && (keyCode == 16 || keyCode == 17 || keyCode == 18)) return false;
    const bool editing = TxtE->isVisible();
    const int code = keyCode + 200 * shift;
    const int row = GrdE->Row(), col = GrdE->Col();
    const int last = GrdE->Rows() - 1;
    bool acted = false;  // changed the cells
    switch (code) {
        case 13:
        case 9:
            if (!editing) return false;
            GrdFocus();
            if (col < GrdE->Cols() - 1) {
                GrdE->SetCol(col + 1);
            } else if (row < last) {
                GrdE->SetRow(row + 1);
                GrdE->SetCol(1);
            }
            return true;
        case 467:
        case 488:
        case 246:
            if (editing || !GrdRangeSelected()) return false;
            GrdCopy(code != 467);
            acted = true;
            break;
        case 46:
            if (editing) return false;
            if (!GrdRangeSelected()) {
                m_cellClip = GrdE->Text().toStdString();
                GrdE->SetText(QString());
            } else {
                const int upper = GrdDeleteRange();
                GrdE->SetRow(upper);
            }
            acted = true;
            break;
        case 45:
            if (editing) return false;
            // The cell cut may come from another column: checked as typed.
            // Nothing cut puts nothing (an emptied cell would read 0).
            acted = !m_cellClip.empty() && GridCellTakes(col, GrdGetCel(0, col), m_cellClip);
            if (acted) GrdE->SetText(Q(m_cellClip));
            break;
        case 486:
        case 245:
            if (editing) return false;
            acted = GrdPaste();
            break;
        case 37:
            if (TxtE->cursorPosition() > 0 && editing) return false;
            GrdFocus();
            GrdE->SetCol(std::max(GrdE->FixedCols(), col - 1));
            return true;
        case 39:
            if (TxtE->cursorPosition() < TxtE->text().size() && editing) return false;
            GrdFocus();
            GrdE->SetCol(std::min(GrdE->Cols() - 1, col + 1));
            return true;
        case 38:
            GrdFocus();
            GrdE->SetRow(std::max(GrdE->FixedRows(), row - 1));
            return true;
        case 40:
            GrdFocus();
            GrdE->SetRow(std::min(last, row + 1));
            return true;
        case 445:
            GrdInsRow(row, "");
            GrdE->SetRow(row);
            acted = true;
            break;
        case 446:
            GrdDelRow(row);
            GrdE->SetRow(std::min(row, GrdE->Rows() - 1));
            acted = true;
            break;
        default:
            return false;
    }
    if (acted) DeckDirty = -1;
    platform::PumpEvents();
    return true;
}

bool Cad::GrdRangeSelected() const { return GrdE->RowSel() != GrdE->Row() || GrdE->ColSel() != GrdE->Col(); }

std::pair<int, int> Cad::GrdSelRows() const {
    const int upper = std::max(1, std::min(GrdE->Row(), GrdE->RowSel()));
    return {upper, std::min(std::max(GrdE->Row(), GrdE->RowSel()), GrdE->Rows() - 2)};
}

std::pair<int, int> Cad::GrdRangeRows() const {
    const auto [upper, lower] = GrdSelRows();
    return {upper, std::min(lower, upper + kMaxRows - 1)};
}

int Cad::GrdDeleteRange() {
    const auto [upper, lower] = GrdRangeRows();
    for (int r = lower; r >= upper; --r) GrdE->RemoveItem(r);
    GrdRenumber(upper);
    return upper;
}

void Cad::GrdCopy(bool cut) {
    const auto [upper, lower] = GrdRangeRows();
    m_rowClip.clear();
    m_cutWires.clear();
    m_cutKept.clear();
    QTableWidget* table = GrdE->Table();
    for (int r = upper; r <= lower; ++r) {
        if (r > upper) m_rowClip += "\r\n";
        m_rowClip += GrdGetRow(r);
        if (!cut) continue;
        const QTableWidgetItem* item = table->item(r, 0);
        m_cutWires.push_back(item ? item->data(kWireRole).toInt() : 0);
        GridKept kept;
        for (int c = 3; c < kGridCols; ++c)
            if (const QTableWidgetItem* cell = table->item(r, c);
                cell && cell->data(kExactRole).isValid() && cell->data(kShownRole).toString() == cell->text())
                kept[c] = cell->data(kExactRole).toDouble();
        m_cutKept.push_back(kept);
    }
    m_cutText = cut ? m_rowClip : std::string();
    if (cut) GrdDeleteRange();
    platform::SetClipboardText(m_rowClip);
    GrdE->SetRow(std::min(upper, GrdE->Rows() - 1));
    GrdFocus();
}

bool Cad::GrdPaste() {
    m_rowClip = platform::ClipboardText();
    const int row = GrdE->Row();
    // Every pasted cell is checked as a typed one first: a row refused
    // pastes nothing.
    GridRow headings;
    for (int c = 1; c < kGridCols; ++c) headings[c] = GrdGetCel(0, c);
    const std::vector<std::string> lines = PasteLines(m_rowClip);
    if (!PastedRowsTaken(lines, headings)) {
        GrdFocus();
        return false;
    }
    int inserted = 0;
    for (const std::string& line : lines) {
        if (!GrdInsRow(row + inserted, line)) break;
        ++inserted;
    }
    if (m_rowClip == m_cutText && static_cast<std::size_t>(inserted) == m_cutWires.size()) {
        QTableWidget* table = GrdE->Table();
        for (int i = 0; i < inserted; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (QTableWidgetItem* item = table->item(row + i, 0); item && m_cutWires[k] > 0)
                item->setData(kWireRole, m_cutWires[k]);
            for (int c = 3; c < kGridCols; ++c)
                if (QTableWidgetItem* cell = table->item(row + i, c); cell && m_cutKept[k][c]) {
                    cell->setData(kExactRole, *m_cutKept[k][c]);
                    cell->setData(kShownRole, cell->text());
                }
        }
        // Pasted again, the rows are copies.
        m_cutText.clear();
    }
    GrdE->SetRow(row + inserted);
    GrdFocus();
    return true;
}

// ---- same value over a selection ----

void Cad::GrdSame(int index) {
    static const char* const kPrompts[] = {"New value for selected cells", "Value to add to selected cells",
                                           "Multiply selected cells with.."};
    const std::string initial = index == 0 ? GrdE->Text().toStdString() : index == 1 ? "0" : "1.0";
    const int row = GrdE->Row(), col = GrdE->Col();
    const int rowSel = GrdE->RowSel(), colSel = GrdE->ColSel();
    const std::string answer = platform::InputBox(kPrompts[index], "", initial);
    if (answer.empty()) return;
    if (row == rowSel && col == colSel) {
        platform::MsgBox("No cells, row or column selected.");
        return;
    }
    double a = 0;
    if (index != 0 && !TypedValue(answer, index == 1 ? "Value to add" : "Factor", a)) return;
    // Runs act on each cell of the selection until one answers false.
    const int dr = rowSel >= row ? 1 : -1, dc = colSel >= col ? 1 : -1;
    const auto each = [&](const std::function<bool(int, int)>& act) {
        for (int r = row;; r += dr)
            for (int c = col;; c += dc) {
                if (!act(r, c)) return false;
                if (c == colSel && r == rowSel) return true;
                if (c == colSel) break;
            }
    };
    // A cell's new text; none for a cell that holds no number.
    const auto result = [&](int r, int c) -> std::optional<std::string> {
        if (index == 0) return answer;
        const std::string cell = GrdGetCel(r, c);
        if (!IsNum(cell)) return std::nullopt;
        return FmtNum(index == 1 ? a + Val(cell) : a * Val(cell), 6);
    };
    // Every new text is checked first as its column's cells check a typed
    // one (a sum or product can leave the range): a refused one changes no
    // cell.
    if (!each([&](int r, int c) {
            const std::optional<std::string> text = result(r, c);
            return !text || GridCellTakes(c, GrdGetCel(0, c), *text);
        }))
        return;
    DeckDirty = -1;
    each([&](int r, int c) {
        const std::optional<std::string> text = result(r, c);
        if (!text) {
            platform::MsgBox("None-numeric found.", platform::MbCritical);
            return false;
        }
        GrdPutCel(r, c, *text);
        return true;
    });
}
