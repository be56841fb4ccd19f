// The propagation settings window, opened by the Generate dialog in its two
// propagation functions. Three faces: the circuit settings (mode of
// operation, noise level, eight extra frequencies), a place of the
// package's place lists, or an antenna of the package's antennas folder.
// It answers through the dialog's ItsSettingsTarget and stores nothing.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "hfprop/lib/ItsLists.h"
#include "platform/ui/Form.h"
#include "shell/Gen.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TypedBoxes;
namespace platform {
class Grid;
}

class FrmIts : public platform::Form {
    Q_OBJECT
public:
    // Shows the window modally for the face and waits until it is gone.
    static void Open(ItsSettingsTarget& target, const ItsFace& face);
    // The window shown by Open, else null (for tests that work it).
    static FrmIts* Current();

    QGroupBox* FraIts = nullptr;
    QComboBox* CmbSNR = nullptr;
    QLabel* LabSNR = nullptr;
    QComboBox* CmbNois = nullptr;
    QLabel* LabNois = nullptr;
    std::array<QLineEdit*, 8> TxtFr{};
    QPushButton* CmdHam = nullptr;
    QPushButton* CmdBC = nullptr;
    QPushButton* CmdOK = nullptr;
    QLabel* LabSel = nullptr;
    QComboBox* CmbSel = nullptr;
    platform::Grid* GrdList = nullptr;

    // Picks the row (1-based data row) as a double-click would.
    void ChooseRow(int row);
    // A click on the header of column col: sorts by it.
    void HeaderClick(int col);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    FrmIts(ItsSettingsTarget& target, const ItsFace& face);
    ~FrmIts() override;
    void LoadFace();
    void CmbSel_Click();
    void FillGrid();
    // The list and its columns fitted to the window.
    void FitGrid();
    void JumpTo(int key);
    void CmdOK_Click();
    void Presets(const double (&values)[8]);
    void Finish();

    // The frequency boxes, each a number of 0 MHz or more (0: none).
    TypedBoxes* m_boxes = nullptr;
    ItsSettingsTarget& m_target;
    ItsFace m_face;
    std::vector<ItsRow> m_rows;
    bool m_ascending = true;
    int m_sortCol = 0;
    bool m_done = false;
};
