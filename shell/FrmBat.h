// The batch runner (placement slot 119): one set of Generate settings run
// over a list of model files, with a status per file. The main loop shows
// it without waiting; it runs its batch from its own buttons and menus.
// While a batch runs, BatchMode is set and every MsgOut text lands in the
// running row's status cell. The list lives in run/BatchList.h; the window
// shows it in its grid (below the header, above one empty last row) and
// keeps it in exe/Batch.log between runs of the program.
//
// The windows of the calculation runs live with the shell's windows, since
// the run library links no widgets.
#pragma once
#include <string>
#include <vector>

#include "run/BatchList.h"
#include "run/ChkGen.h"
#include "shell/CodeWindow.h"

class QAction;
class QPushButton;
namespace platform {
class Grid;
}

class FrmBat : public SingleWindow<FrmBat> {
public:
    platform::Grid* GrdBat = nullptr;
    QPushButton* CmdOK = nullptr;      // "Start", "Halt", "Cont." or "Redo": the run state
    QPushButton* CmdCancel = nullptr;  // "Exit"
    QAction *MnuAdd = nullptr, *MnuDir = nullptr, *MnuDup = nullptr, *MnuUpd = nullptr;
    QAction *MnuAll = nullptr, *MnuDel = nullptr, *MnuUnd = nullptr;
    QAction *MnuStart = nullptr, *MnuLast = nullptr;

    const BatchList& List() const { return m_list; }

    // Appends the file as BatchList::AddFile does and shows the list.
    void AddFile(const std::string& folder, const std::string& name);
    // Starts a run from the first row (fromFirst non-zero) or after the
    // last row with a status, or halts the running one.
    void RunBatch(int fromFirst);
    bool TestDup(const std::string& path) const { return m_list.TestDup(path); }

    // The menu and grid handlers, as the window's events run them.
    void MnuAdd_Click();
    void MnuDir_Click();
    void MnuDup_Click();
    void MnuAll_Click();
    void MnuDel_Click();
    void MnuUnd_Click();
    void CmdOK_Click();
    void GrdBat_Click();
    void GrdBat_DblClick();
    void GrdBat_EnterCell();
    // Files dropped on the grid, as full paths.
    void AddDropped(const std::vector<std::string>& paths);

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool QueryUnload() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class SingleWindow<FrmBat>;
    FrmBat();
    void BuildMenus();
    bool KeyDown(int key, int shift);
    void Layout();

    // The list into the grid, with the empty last row and the status colours.
    void ShowRows();
    void PaintStatus(int row);
    // Makes (row, col) the current cell without running the cell handlers.
    void Select(int row, int col);
    void SetStatus(int row, const std::string& text);
    void RunRow(int row, const GenRequest& settings);
    void LoadRow();
    // Closes the window when a close was put off until the run or the
    // row's load ended.
    void CloseWhenAsked();

    BatchList m_list;
    // The rows the last delete put on the clipboard, by their bytes: the
    // clipboard carries text, where a name that is not UTF-8 would not come
    // back as it was.
    std::string m_removed;
    bool m_running = false;        // between the start of a run and its end
    int m_runRow = 0;              // the row running, 0 between rows
    bool m_quiet = false;          // cell changes made by the window itself
    bool m_closeAfterRun = false;  // closed while busy: closes once the run or load has ended
};
