// The Generate dialog (placement slot 118), shown modally by the main loop.
// Its buttons write their code into slot 0 and close the dialog: "Generate"
// 13, "Batch" 1, "Exit" 27; for 13 and 1 the choices are first stored into
// the generator settings (GenMode and the pattern request of run/ChkGen.h).
// This form offers the functions "Use original file", "Far Field pattern"
// and "Frequency sweep" with the pattern resolution, the forward direction
// and the sweep, filled from the settings strings GCRP and GCFR.
//
// The windows of the calculation runs live with the shell's windows, since
// the run library links no widgets.
#pragma once
#include <array>

#include "shell/CodeWindow.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

class Gen : public SingleWindow<Gen> {
public:
    // Shows the dialog and waits until it is closed.
    static void ShowModal();

    QPushButton* CmdGen = nullptr;  // "Generate": 13
    QPushButton* CmdBat = nullptr;  // "Batch": 1
    QPushButton* CmdExi = nullptr;  // "Exit": 27
    // The functions: GenMode 1, 2 and 3.
    std::array<QRadioButton*, 3> OptFnc{};
    QLineEdit* TxtRes = nullptr;         // resolution, degrees
    std::array<QLineEdit*, 2> TxtFwd{};  // forward theta and phi in the user's angle style
    std::array<QLineEdit*, 3> TxtFr{};   // sweep start, stop, step, MHz

private:
    friend class SingleWindow<Gen>;
    Gen();
    void Choose(int code);
    // Stores the choices; false (the dialog stays) after a message.
    bool TakeSettings();
    void Form_Unload() override;
};

// Installs the windows the Generate pipeline uses (run/GenRun.h): the
// status window and the geometry window's redraw.
void InstallGenRunLink();
