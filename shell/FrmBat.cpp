/*
 * Runs NEC over a list of model files and lets the user edit, sort and reload that list in a grid.
 * Edits go to m_list first, and ShowRows then rebuilds the grid from it. RunBatch walks the rows,
 * and RunRow converts, reads, runs and checks one model through the program's global model state.
 * LoadRow fills the same state, so BatchMode and RowLoading keep the two apart. Events are pumped
 * during the work, so a Halt click or a close arrives in mid-run; it clears BatchMode, which the
 * loop reads once the row has ended.
 */
#include "shell/FrmBat.h"

#include <QAction>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <cmath>

#include "model/ConvEz.h"
#include "model/CvtAO.h"
#include "model/ReadInp.h"
#include "model/SegCheck.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/core/Keys.h"
#include "platform/ui/ClipText.h"
#include "platform/ui/Color.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "run/GenRun.h"
#include "run/ReadOut.h"
#include "shell/M.h"
#include "shell/MenuItems.h"
#include "shell/WinPlace.h"
#include "shell/lib/Cells.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Messages.h"
#include "shell/lib/ModelChoices.h"
#include "shell/lib/Services.h"
#include "tools/optimizer/Op.h"
#include "view3d/View3D.h"
#include "views/charts/Im.h"
#include "views/charts/Sm.h"
#include "views/geometry/G.h"
#include "views/pattern/P.h"

namespace {

constexpr int kCode = 119;
constexpr int kGenerateCode = 118;
constexpr int kGeometryCode = 114;
constexpr int kPatternCode = 115;
constexpr int kChartCode = 116;
constexpr int kEscCode = 27;
constexpr int kSelectAllCode = 465;  // Ctrl+A: its menu shortcut does the work
constexpr int kShiftDelCode = 246;
constexpr int kCtrlDelCode = 446;
constexpr int kFormWidth = 8295, kFormHeight = 5595;  // default size, twips
constexpr int kMinSize = 2000;
constexpr int kNumberWidth = 450;
constexpr int kMargin = 60, kButtonRoom = 420, kButtonWidth = 1095, kButtonHeight = 330;
constexpr int kLoadWirCap = 11001;
// Colours are red + 256 x green + 65536 x blue: 65280 is 256 x 255, and 65535 adds red 255 to it.
constexpr long kRunning = 65280;  // green
constexpr long kFailed = 65535;   // yellow

// These captions double as state: RunBatch compares the button's text with kHalt and CmdOK_Click
// compares it with kCont, so the button must get its text from these constants.
constexpr const char* kStart = "Start";
constexpr const char* kHalt = "Halt";
constexpr const char* kCont = "Cont.";
constexpr const char* kRedo = "Redo";

// The statuses of rows that failed without saying why, so that no such row
// reads "Done.".
constexpr const char* kNoExtension = "No file extension: not run.";
constexpr const char* kNotLoaded = "Model not loaded.";
constexpr const char* kNoRun = "NEC run failed.";
constexpr const char* kNoOutput = "NEC output not read.";
constexpr const char* kSegmentation = "Segmentation error";

// Reads the bytes as UTF-8. Invalid bytes become replacement characters, so the result is for
// display and cannot be turned back into the same path.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// The path of a local file's URL by its bytes: a name that is not UTF-8
// stays percent-encoded in the URL, which its text form would replace.
std::string LocalFileBytes(const QUrl& url) {
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

// The unsigned char parameter matters: tolower is undefined for the negative values a plain char
// can hold.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Splits the file cell at its last "." into ModelName and ModelExt; false
// (nothing set) without one.
bool TakeModelName(const BatchRow& row) {
    // For example "dipole.v2.nec" gives ModelName "dipole.v2" and ModelExt ".nec", dot included.
    // The three globals are set together, after the dot has been found.
    const std::string& file = row[kBatFile];
    const std::size_t dot = file.rfind('.');
    if (dot == std::string::npos) return false;
    ModelDir = row[kBatFolder];
    ModelName = file.substr(0, dot);
    ModelExt = file.substr(dot);
    return true;
}

}  // namespace

FrmBat::FrmBat() : SingleWindow(kCode, QStringLiteral("Batch"), {0, 0, kFormWidth, kFormHeight}) {
    SetFormFont(QStringLiteral("MS Sans Serif"), 8.25);
    using platform::Ctl;
    // The buttons start at 0,0 because Layout gives them their place once the window's size is
    // known.
    Build({
        {"GrdBat", Ctl::Grid, {kMargin, 0, kFormWidth - 2 * kMargin, kFormHeight - kButtonRoom}},
        {"CmdOK", Ctl::Button, {0, 0, kButtonWidth, kButtonHeight}, kStart},
        {"CmdCancel", Ctl::Button, {0, 0, kButtonWidth, kButtonHeight}, "Exit"},
    });
    GrdBat = Control<platform::Grid>(QStringLiteral("GrdBat"));
    CmdOK = Control<QPushButton>(QStringLiteral("CmdOK"));
    CmdCancel = Control<QPushButton>(QStringLiteral("CmdCancel"));
    QFont bold = CmdOK->font();
    bold.setBold(true);
    CmdOK->setFont(bold);
    CmdOK->setToolTip(QStringLiteral("Run NEC for all files"));
    GrdBat->setToolTip(QStringLiteral("Drag/drop files on window to add to list"));
    // In a Qt scroll area the viewport receives the drag events, not the table around it, so both
    // the drop setting and the filter belong there.
    GrdBat->Table()->viewport()->setAcceptDrops(true);
    GrdBat->Table()->viewport()->installEventFilter(this);
    setMinimumSize(platform::TwipsToPixels(kMinSize), platform::TwipsToPixels(kMinSize));
    BuildMenus();

    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { close(); });
    GrdBat->onClick = [this] { GrdBat_Click(); };
    GrdBat->onDblClick = [this] { GrdBat_DblClick(); };
    GrdBat->onEnterCell = [this] { GrdBat_EnterCell(); };
    SetKeyPreview([this](QKeyEvent* event) {
        const platform::KeyDown key = platform::TranslateKey(event->key(), event->modifiers());
        return KeyDown(key.keyCode, key.shift);
    });
}

void FrmBat::BuildMenus() {
    QMenuBar* bar = MenuBar();
    QMenu* file = TopMenu(bar, "MnuFil", "&File  ");
    MnuAdd = MenuItem(file, QStringLiteral("MnuAdd"), "Add new file", [this] { MnuAdd_Click(); });
    MnuAdd->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    MnuDir = MenuItem(file, QStringLiteral("MnuDir"), "Add new folder", [this] { MnuDir_Click(); });
    MnuDup = MenuItem(file, QStringLiteral("MnuDup"), "Rem. &duplicates", [this] { MnuDup_Click(); });
    file->addSeparator()->setObjectName(QStringLiteral("Mnu_a"));
    MnuUpd = MenuItem(
        file, QStringLiteral("MnuUpd"), "&Refresh Zemio data",
        [this] { MnuUpd->setChecked(!MnuUpd->isChecked()); }, true);
    MnuUpd->setChecked(true);
    QMenu* edit = TopMenu(bar, "MnuEdt", "&Edit  ");
    MnuAll = MenuItem(edit, QStringLiteral("MnuAll"), "&Select all files", [this] { MnuAll_Click(); });
    MnuAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    MnuDel = MenuItem(edit, QStringLiteral("MnuDel"), "&Delete selected file(s)", [this] { MnuDel_Click(); });
    MnuDel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    MnuUnd = MenuItem(edit, QStringLiteral("MnuUnd"), "&Undo delete file(s)", [this] { MnuUnd_Click(); });
    MnuUnd->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    for (QAction* item : {MnuAdd, MnuAll, MnuDel, MnuUnd}) item->setShortcutContext(Qt::WindowShortcut);
    MnuStart = bar->addAction(QStringLiteral("Start &First  "));
    MnuStart->setObjectName(QStringLiteral("MnuStart"));
    // The bar entries stay enabled during a run. RunBatch then sees the Halt caption and takes
    // either of them as a halt, whatever its argument.
    connect(MnuStart, &QAction::triggered, this, [this] { RunBatch(-1); });
    MnuLast = bar->addAction(QStringLiteral("Continue &Last"));
    MnuLast->setObjectName(QStringLiteral("MnuLast"));
    connect(MnuLast, &QAction::triggered, this, [this] { RunBatch(0); });
}

// --- load, unload, layout, keys ---

void FrmBat::Form_Load() {
    GrdBat->SetCols(kBatColumns);
    GrdBat->SetFixedCols(1);
    GrdBat->SetColWidth(0, kNumberWidth);
    GrdBat->SetColAlignment(kBatFolder, platform::Grid::LeftCenter);
    GrdBat->SetColAlignment(kBatFile, platform::Grid::LeftCenter);
    GrdBat->SetColAlignment(kBatFreq, platform::Grid::RightCenter);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int sw = platform::PixelsToTwips(screen.width()), sh = platform::PixelsToTwips(screen.height());
    GetPos(kCode, this, kFormHeight, kFormWidth, (sh - kFormHeight) / 2, (sw - kFormWidth) / 2);
    ActWin = kCode;
    // Messages go to the running row, or between runs to the current one, as when LoadRow loads a
    // model. If the current row holds no file, the text goes into the grid alone and is gone at
    // the next ShowRows.
    SetBatchMessageSink([this](const std::string& text) {
        const int row = m_runRow > 0 ? m_runRow : GrdBat->Row();
        if (row >= 1 && row <= m_list.Count())
            SetStatus(row, text);
        else
            GrdBat->SetText(Q(StatusCellText(text)));
    });
    m_list.Read(RootDir + "exe/Batch.log");
    ShowRows();
    // Comes after ShowRows, which gives the grid at least two rows, the header and the empty last
    // one, so that a row that is not fixed remains.
    GrdBat->SetFixedRows(1);
    MnuUnd->setEnabled(false);
    Layout();
}

void FrmBat::Form_Unload() {
    BatchMode = 0;
    // The sink captured this window, so it has to be taken out before the window goes.
    SetBatchMessageSink({});
    ActWin = kGenerateCode;
    SingleWindow::Form_Unload();
    // m_list is still used here, so the base handler called above must leave the object alive.
    m_list.Write(RootDir + "exe/Batch.log");
}

// A close while a batch runs halts it; the window closes once the row in
// progress has ended, since the run still works on its grid. A close while
// a row's model loads waits for the load in the same way.
bool FrmBat::QueryUnload() {
    if (!m_running && !RowLoading) return true;
    // RunBatch reads the cleared flag after the row in progress and leaves its loop;
    // CloseWhenAsked then repeats the close.
    BatchMode = 0;
    m_closeAfterRun = true;
    return false;
}

void FrmBat::CloseWhenAsked() {
    if (m_closeAfterRun && !m_running && !RowLoading) close();
}

void FrmBat::resizeEvent(QResizeEvent* event) {
    SingleWindow::resizeEvent(event);
    // GrdBat is null until the constructor has built the controls, and Layout uses it without a
    // test.
    if (GrdBat) Layout();
}

void FrmBat::Layout() {
    if (WindowState() == Minimized) return;
    const int gridWidth = std::max(kMinSize / 2, ScaleWidth() - 2 * kMargin);
    const int gridHeight = std::max(kMinSize / 4, ScaleHeight() - kButtonRoom);
    platform::MoveTwips(GrdBat, {kMargin, 0, gridWidth, gridHeight});
    const double w = gridWidth - GrdBat->ColWidth(0);
    // The parts add up to 1.45, so the columns run past the grid's right edge and the status
    // column has room for long messages. With w = 5000 they are 1500, 1250, 600 (0.1 would give
    // 500, below the least width) and 4000.
    const auto share = [w](int least, double part) {
        return std::max(least, static_cast<int>(std::lround(part * w)));
    };
    GrdBat->SetColWidth(kBatFolder, share(1000, 0.3));
    GrdBat->SetColWidth(kBatFile, share(1000, 0.25));
    GrdBat->SetColWidth(kBatFreq, share(600, 0.1));
    GrdBat->SetColWidth(kBatStatus, share(1000, 0.8));
    const int top = gridHeight + kMargin;
    // The Exit button ends one margin left of the grid's right edge. A grid 8175 wide puts it at
    // 7080 and the start button at 7080 - 120 - 1095 = 5865.
    const int cancelLeft = kMargin + gridWidth - kMargin - kButtonWidth;
    platform::MoveTwips(CmdCancel, {cancelLeft, top, kButtonWidth, kButtonHeight});
    platform::MoveTwips(CmdOK, {cancelLeft - 120 - kButtonWidth, top, kButtonWidth, kButtonHeight});
}

// The form sees every key first. Esc closes the window; Shift+Del and
// Ctrl+Del delete the selected rows; every code but Esc and Ctrl+A stays in
// the mailbox for the loop that waits on it.
bool FrmBat::KeyDown(int key, int shift) {
    KeyCmd(key, shift);
    switch (KeyQueue[0]) {
        case kEscCode:
            KeyQueue[0] = 0;
            close();
            return true;
        case kSelectAllCode:
            KeyQueue[0] = 0;
            // False lets the key go on to the menu shortcut; true would swallow it here and
            // nothing would be selected.
            return false;
        case kShiftDelCode:
        case kCtrlDelCode:
            MnuDel_Click();
            return true;
        default:
            return false;
    }
}

bool FrmBat::eventFilter(QObject* watched, QEvent* event) {
    if (GrdBat && watched == GrdBat->Table()->viewport()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // Qt derives the drag enter and drag move events from QDropEvent, so one cast serves
            // both. While a batch runs the drag is not accepted, but it is still consumed here.
            auto* drag = static_cast<QDropEvent*>(event);
            if (drag->mimeData()->hasUrls() && !BatchMode) drag->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            std::vector<std::string> paths;
            for (const QUrl& url : drop->mimeData()->urls())
                if (url.isLocalFile()) paths.push_back(LocalFileBytes(url));
            drop->acceptProposedAction();
            AddDropped(paths);
            return true;
        }
    }
    return SingleWindow::eventFilter(watched, event);
}

// --- the grid ---

void FrmBat::Select(int row, int col) {
    // The flag keeps GrdBat_EnterCell from loading a model for a cell change made by the window.
    // It is cleared at the end, not restored, so a caller with further changes to make must set it
    // again.
    m_quiet = true;
    GrdBat->SetRow(row);
    GrdBat->SetCol(col);
    m_quiet = false;
}

void FrmBat::PaintStatus(int row) {
    // The colour is set on the current cell, so the status cell is selected for a moment and the
    // user's cell and selected range are put back afterwards.
    const int keepRow = GrdBat->Row(), keepCol = GrdBat->Col();
    const int keepRowSel = GrdBat->RowSel(), keepColSel = GrdBat->ColSel();
    Select(row, kBatStatus);
    const BatchMark mark = row <= m_list.Count() ? m_list.Row(row).mark : BatchMark::Plain;
    GrdBat->SetCellBackColor(mark == BatchMark::Running  ? kRunning
                             : mark == BatchMark::Failed ? kFailed
                                                         : platform::ColWindowBackground);
    Select(keepRow, keepCol);
    m_quiet = true;
    GrdBat->SetRowSel(keepRowSel);
    GrdBat->SetColSel(keepColSel);
    m_quiet = false;
}

void FrmBat::ShowRows() {
    std::vector<QString> texts = {"", "Folder", "File", "Freq", "Status"};
    for (const BatchRow& row : m_list.rows)
        for (const std::string& cell : row.cells) texts.push_back(Q(cell));
    m_quiet = true;
    // The texts run row by row, header first. Two rows are added to the count for the header and
    // the empty last row: 3 files make 5 grid rows.
    GrdBat->SetTexts(m_list.Count() + 2, texts);
    m_quiet = false;
    for (int r = 1; r <= m_list.Count() + 1; ++r) PaintStatus(r);
}

void FrmBat::SetStatus(int row, const std::string& text) {
    // The list gets the text first and the grid shows what the list holds, so a later ShowRows
    // brings back the same status. The colour is left to PaintStatus.
    m_list.Row(row)[kBatStatus] = StatusCellText(text);
    GrdBat->SetTextMatrix(row, kBatStatus, Q(m_list.Row(row)[kBatStatus]));
}

// --- adding, deleting, sorting ---

void FrmBat::AddFile(const std::string& folder, const std::string& name) {
    if (m_list.AddFile(folder, name)) ShowRows();
    // Row 0 is the header, so an empty list scrolls to row 1, its empty last row.
    GrdBat->SetTopRow(std::max(1, m_list.Count()));
}

void FrmBat::MnuAdd_Click() {
    std::string folder, name, ext;
    if (!OpenDlg(folder, name, ext)) return;
    AddFile(folder, name + ext);
}

void FrmBat::MnuDir_Click() {
    std::string folder, name, ext;
    // The dialog picks a file, but just its folder is used; name and extension are dropped.
    if (!OpenDlg(folder, name, ext)) return;
    m_list.AddFolder(folder);
    ShowRows();
    GrdBat->SetTopRow(std::max(1, m_list.Count()));
    GrdBat->setFocus();
}

// Each path keeps its case and is split at its last "/".
void FrmBat::AddDropped(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        const std::size_t slash = path.rfind('/');
        // "/home/models/a.nec" becomes folder "/home/models/" and file "a.nec": the folder keeps
        // its slash. The grid is redrawn once, after the last path.
        if (slash == std::string::npos)
            m_list.AddFile("", path);
        else
            m_list.AddFile(path.substr(0, slash + 1), path.substr(slash + 1));
    }
    ShowRows();
    GrdBat->SetTopRow(std::max(1, m_list.Count()));
    GrdBat->setFocus();
}

void FrmBat::MnuDup_Click() {
    if (!AskYesNo("Batch", "Remove duplicate file-names ?", platform::MbQuestion)) return;
    m_list.RemoveDuplicates();
    ShowRows();
}

void FrmBat::MnuAll_Click() {
    if (m_list.Count() == 0) return;
    Select(1, 1);
    GrdBat->SetRowSel(m_list.Count());
    // The selection spans several columns, so MnuDel_Click accepts it even when the list has a
    // single row.
    GrdBat->SetColSel(kBatStatus);
}

void FrmBat::MnuDel_Click() {
    const int row = GrdBat->Row(), rowSel = GrdBat->RowSel();
    // A single current cell does not count as a selection. To delete one row, at least two of its
    // cells must be selected.
    if (row == rowSel && GrdBat->Col() == GrdBat->ColSel()) {
        platform::MsgBox("No row(s) selected.", platform::MbInformation);
        return;
    }
    const std::string removed = m_list.Delete(row, rowSel);
    // When nothing was removed, the clipboard and the earlier undo text stay as they are.
    if (!removed.empty()) {
        platform::SetClipboardText(removed);
        m_removed = removed;
        MnuUnd->setEnabled(true);
    }
    const int col = GrdBat->Col();
    ShowRows();
    // The row number may now lie past the end: deleting rows 4 and 5 of 5 leaves 3 files, and row
    // 4 is the empty last row.
    Select(std::min(row, m_list.Count() + 1), col);
}

void FrmBat::MnuUnd_Click() {
    // While the clipboard holds what the delete put there, the rows come
    // back by their bytes.
    const std::string clipboard = platform::ClipboardText();
    // m_removed takes the same trip through QString as the clipboard text did, so the two compare
    // equal even if a name is not UTF-8. If the user has copied something else since, that text is
    // handed to Undo instead.
    m_list.Undo(clipboard == Q(m_removed).toStdString() ? m_removed : clipboard);
    ShowRows();
    MnuUnd->setEnabled(false);
}

// A click on a header sorts by its column; clicking the same column again
// turns the order round.
void FrmBat::GrdBat_Click() {
    const int col = GrdBat->Col();
    SortAsc = col != SortCol ? -1 : (SortAsc ? 0 : -1);
    if (GrdBat->MouseRow() != 0 || GrdBat->MouseCol() < 0 || m_list.Count() == 0) return;
    m_list.Sort(col, SortAsc != 0);
    SortCol = col;
    const int row = GrdBat->Row();
    ShowRows();
    // The current cell keeps its position, so after the sort it may stand on another file.
    Select(row, col);
}

void FrmBat::GrdBat_DblClick() { LoadRow(); }

void FrmBat::GrdBat_EnterCell() {
    // The menu's check mark governs loading on cell entry; a double click loads the row in either
    // case.
    if (m_quiet || !MnuUpd->isChecked()) return;
    if (GrdBat->MouseCol() > 0 && GrdBat->MouseRow() > 0) LoadRow();
}

// --- running ---

void FrmBat::CmdOK_Click() { RunBatch(CmdOK->text() == kCont ? 0 : -1); }

void FrmBat::RunBatch(int fromFirst) {
    // During a run this call comes nested, from events pumped inside the first RunBatch. It clears
    // the flag and returns, and the outer loop does the stopping.
    if (CmdOK->text() == kHalt) {
        BatchMode = 0;
        return;
    }
    if (BatchMode) return;
    // Taken once, before a model of the list is loaded. RunRow restores it after reading each
    // deck, so the rows run with the same settings.
    const GenRequest settings = GenRequest::Take();
    m_running = true;
    // BatchMode drops to 0 as soon as a halt is asked for, while m_running stays true until the
    // loop has ended. QueryUnload therefore tests m_running.
    BatchMode = -1;
    GrdBat->setEnabled(false);
    CmdOK->setText(kHalt);
    CmdCancel->setEnabled(false);
    int first = 1;
    if (fromFirst) {
        m_list.ClearStatuses();
        ShowRows();
    } else {
        first = m_list.LastWithStatus() + 1;
    }
    if (P* pattern = P::IfLoaded()) pattern->hide();
    if (Im* chart = Im::IfLoaded()) chart->hide();
    if (Sm* smith = Sm::IfLoaded()) smith->hide();
    Op::Unload();
    platform::PumpEvents();
    // The rows are the models run, not a pattern compared before (whose
    // file the deck loader would read in the first row's place).
    ClearForLoad();

    bool halted = false;
    for (int row = first; row <= m_list.Count(); ++row) {
        RunRow(row, settings);
        // The main window closed meanwhile: the program is ending.
        if (ActWin < 0) BatchMode = 0;
        if (!BatchMode) {
            // Halted during row 3 of 5, the run ends after row 3 and the button reads "Cont."; the
            // next click starts after the last row with a status, at row 4. A halt during the last
            // row leaves nothing to continue and gives "Redo".
            halted = row < m_list.Count();
            break;
        }
    }

    CmdOK->setText(halted ? kCont : kRedo);
    GrdBat->setToolTip(QStringLiteral("Click file-name to view Nec-data."));
    CmdCancel->setEnabled(true);
    // Must be cleared before the LoadRow below, which returns at once while BatchMode is set.
    BatchMode = 0;
    m_running = false;
    GrdBat->setEnabled(true);
    if (m_list.Count() > 0 && ActWin >= 0) {
        // The last row's model is shown; after a run of it that did not
        // reach the engine, its load leaves no working deck in out/ either.
        const UnranDeck unran;
        Select(m_list.Count(), kBatStatus);
        LoadRow();
    }
    // Needed beside the call in LoadRow, which is skipped for an empty list and returns early for
    // a file without an extension.
    CloseWhenAsked();
}

void FrmBat::RunRow(int row, const GenRequest& settings) {
    BatchRow& entry = m_list.Row(row);
    m_runRow = row;
    Select(row, kBatStatus);
    // Keeps up to three earlier rows in view: row 10 puts row 7 on top, and row 2 puts row 1
    // there.
    GrdBat->SetTopRow(std::max(1, row - 3));
    entry.mark = BatchMark::Running;
    PaintStatus(row);
    platform::PumpEvents();

    // The status cell is empty at this point, cleared by RunBatch or not yet filled, and serves as
    // the error flag. The steps below may write their own message into it through the sink; a
    // general text is set just where they left it empty.
    if (!TakeModelName(entry)) {
        SetStatus(row, kNoExtension);
    } else if (CvtAO(0) == -1 && ConvEz(0) && ReadInp(0)) {
        G& geometry = G::Load();
        int once = -1;
        geometry.DisGeo(once);
        M::Load().TxtTime->clear();
        platform::PumpEvents();
        settings.Restore();
        if (GenRun() == 0) {
            if (m_list.Row(row)[kBatStatus].empty()) SetStatus(row, kNoRun);
        } else if (ReadOut(0) != -1) {
            if (m_list.Row(row)[kBatStatus].empty()) SetStatus(row, kNoOutput);
        } else {
            // Unlike the texts above, this one replaces a message already in the cell.
            if (!SegCheck(kSegCheckBatch)) SetStatus(row, kSegmentation);
        }
    } else if (m_list.Row(row)[kBatStatus].empty()) {
        SetStatus(row, kNotLoaded);
    }
    BatchRow& done = m_list.Row(row);
    // Success means that no text has reached the cell. A single message during the run, even from
    // a step that went through, marks the row as failed.
    if (done[kBatStatus].empty()) {
        SetStatus(row, kBatchDone);
        done.mark = BatchMark::Plain;
    } else {
        done.mark = BatchMark::Failed;
    }
    PaintStatus(row);
    m_runRow = 0;
}

// Loads the current row's model as after a run: its engine output when
// there is one, else its deck, and draws every window that has data.
void FrmBat::LoadRow() {
    if (BatchMode || RowLoading) return;
    const int row = GrdBat->Row();
    if (row < 1 || row > m_list.Count() || !TakeModelName(m_list.Row(row))) return;
    // Lower case lets the comparisons below match, so ".EZ" counts as ".ez".
    ModelExt = Lower(ModelExt);
    RowLoading = -1;
    ClearForLoad();  // a pattern compared before is left, as by any other load
    WirCap = kLoadWirCap;
    DimArrays(WirCap, 0);
    // Once RowLoading is set, each way out has to pass through here. A flag left set would block
    // later loads and put off closing the window for good.
    const auto giveBackFocus = [this] {
        RowLoading = 0;
        if (isVisible()) activateWindow();
        CloseWhenAsked();
    };
    if (ReadOut(0) == -1) {
        if (ModelExt == ".ez" || ModelExt == ".ant") ModelExt = ".nec";
    } else {
        if (!ConvEz(0) || CvtAO(0) != -1) return giveBackFocus();
        ReadInp(0);
    }
    SettleModelChoices();
    int once = -1;
    M::Load().DisMain(-1);
    G::Load().DisGeo(once);

    if (PntCnt > 2) {
        P::Load().show();
        platform::PumpEvents();
        // Drops the code that showing the window may have left in the mailbox, so that the drawing
        // does not start with a stale key.
        KeyQueue[0] = 0;
        once = -1;
        if (PatKind < 0) {
            DisNear(once);
        } else {
            DisFar(once);
            once = -1;
            // PatKind is read again because it can differ after DisFar; a negative value then
            // draws the near field after all.
            if (PatKind < 0) DisNear(once);
        }
    } else {
        // If the window about to be unloaded is the active one, the mailbox is given the geometry
        // code first, so that control has a window to go to.
        if (ActWin == kPatternCode) KeyQueue[0] = kGeometryCode;
        platform::PumpEvents();
        P::Unload();
    }
    // Takes engine output with more than one step; a single step gives no curve, and Im is
    // unloaded instead.
    if (OutLoaded == -1 && NrSteps > 1) {
        Im::Load().show();
        platform::PumpEvents();
        KeyQueue[0] = 0;
        once = -1;
        DisImp(once);
    } else {
        if (ActWin == kChartCode) KeyQueue[0] = kGeometryCode;
        platform::PumpEvents();
        Im::Unload();
    }
    once = -1;
    View3D(once);
    giveBackFocus();
}
