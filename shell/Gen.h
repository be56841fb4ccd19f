// The Generate dialog (placement slot 118), shown modally by the main loop.
// The user picks one of the six generator functions and its settings; the
// buttons and keys leave their code in slot 0 of the mailbox: "Generate" and
// Enter 13, "Batch" 1, "Exit", Esc and the close box 27. Only 13 and 1
// store the choices into the generator settings (GenMode and the pattern
// request of run/ChkGen.h); every other way out leaves those as they were.
// The fields survive between openings in the settings strings of
// run/GenStrings.h, read by the load handler and written by the unload
// handler, which also work on a dialog that is never shown.
//
// The windows of the calculation runs live with the shell's windows, since
// the run library links no widgets.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "shell/CodeWindow.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TypedBoxes;

// What the propagation settings window hands back to the Generate dialog.
class ItsSettingsTarget {
public:
    virtual ~ItsSettingsTarget() = default;
    // The mode of operation, the noise level and eight frequencies (MHz).
    virtual void SetCircuit(int snr, int noise, const std::array<float, 8>& freqs) = 0;
    // The location string of a site (0 transmitter, 1 receiver).
    virtual void setLatLon(int site, const std::string& location) = 0;
    // The antenna folder of a site, ending in "/".
    virtual void setAntDir(int site, const std::string& antenna) = 0;
    // The captions of the site's location and antenna buttons.
    virtual void SetLocCaption(int site, const std::string& caption) = 0;
    virtual void SetAntCaption(int site, const std::string& caption) = 0;
};

// What the Generate dialog hands the propagation settings window.
struct ItsFace {
    int mode = 0;     // 0 the circuit settings, 1 a location, 2 an antenna
    int circuit = 0;  // 0 transmitter, 1 receiver
    int snr = 0, noise = 0;            // list indexes of the settings face
    std::array<std::string, 8> freqs;  // texts of its frequency boxes
    int left = 0, top = 0;             // where it opens (the dialog's corner), twips
};
// Opens the settings window and returns once it is gone; installed by the
// propagation link.
void SetItsWindow(std::function<void(ItsSettingsTarget&, const ItsFace&)> open);

class Gen : public SingleWindow<Gen>, public ItsSettingsTarget {
public:
    // Shows the dialog until it closes; true when it closed because the
    // program is ending.
    static bool ShowModal();

    // Acts on slot 0: 1 or 13 check and store the settings and close the
    // dialog, 27 closes it, anything else does nothing. A refusal shows why
    // and keeps the dialog open.
    void TakeSettings();
    void SetLayout();

    // The propagation settings window's members.
    void SetCircuit(int snr, int noise, const std::array<float, 8>& freqs) override;
    void setLatLon(int site, const std::string& location) override;
    void setAntDir(int site, const std::string& antenna) override;
    void SetLocCaption(int site, const std::string& caption) override;
    void SetAntCaption(int site, const std::string& caption) override;

    QPushButton* CmdGen = nullptr;    // "&Generate": 13
    QPushButton* CmdBatch = nullptr;  // "&Batch": 1 ("MORE" in functions 13, 14)
    QPushButton* CmdCan = nullptr;    // "E&xit": 27
    QGroupBox* Fra = nullptr;
    std::array<QRadioButton*, 6> OptFnc{};  // GenMode 1, 2, 3, 4, 13, 14
    QLabel* LabNsav = nullptr;
    QLabel* LabAseg = nullptr;
    QLabel* LabFr = nullptr;
    QComboBox* CmbFr = nullptr;   // frequency of functions 2 and 13, MHz
    QCheckBox* ChkNec = nullptr;  // "Run NEC" (functions 13, 14)

    QGroupBox* FraOpt = nullptr;
    std::array<QRadioButton*, 4> Opt{};  // PatOpt = 3 - index

    QGroupBox* FraRP = nullptr;
    QLabel* LabRes = nullptr;
    QLineEdit* TxtRes = nullptr;  // resolution, degrees
    QLabel* LabAng = nullptr;
    QLineEdit* TxtAng = nullptr;  // angle of a single cut
    QPushButton* CmdXNDA = nullptr;
    QCheckBox* ChkAgt = nullptr;
    QCheckBox* ChkEfld = nullptr;
    QCheckBox* ChkSWav = nullptr;
    QLabel* LabDist = nullptr;
    QLineEdit* TxtDist = nullptr;  // km
    QLabel* LabZ = nullptr;
    QLineEdit* TxtZ = nullptr;  // m
    std::array<QComboBox*, 4> xnda{};

    QGroupBox* FraFR = nullptr;
    std::array<QLineEdit*, 3> TxtFr{};           // sweep start, stop, step, MHz
    std::array<QLineEdit*, 2> TxtT{}, TxtP{};    // forward, backward direction
    std::array<QLineEdit*, 2> TxtdT{}, TxtdP{};  // sector half-widths
    QLabel *LabT = nullptr, *LabP = nullptr, *LabdT = nullptr, *LabdP = nullptr, *LabB = nullptr;

    QGroupBox* FraNEH = nullptr;
    std::array<QLineEdit*, 9> Txt{};  // X, Y, Z start, stop, step in the user's length unit
    QPushButton* Cmdtry = nullptr;    // "test"
    QLabel* LabTot = nullptr;
    QLabel* LabMtr = nullptr;

    QGroupBox* FraIts = nullptr;
    std::array<QRadioButton*, 4> OptMap{};  // map, time, distance, graph
    QCheckBox* ChkFixed = nullptr;
    QLabel *LabPhi = nullptr, *LabBeam = nullptr, *LabMap = nullptr, *LabPar = nullptr;
    QLabel *LabTim = nullptr, *LabSpan = nullptr;
    QLineEdit *TxtPhi = nullptr, *TxtBeam = nullptr, *TxtPwr = nullptr, *TxtSSN = nullptr;
    QComboBox *CmbMap = nullptr, *CmbPar = nullptr, *CmbMon = nullptr, *CmbSSN = nullptr;
    QComboBox *CmbTim = nullptr, *CmbSpan = nullptr;
    std::array<QPushButton*, 2> CmdLoc{}, CmdAnt{};
    std::array<QLabel*, 2> LabBear{};

    // The propagation state kept while the dialog is loaded.
    std::array<std::string, 2> LocStr, AntStr;
    int SnrIdx = 0, NoiseIdx = 0;
    std::array<float, 8> CircFreq{};

private:
    friend class SingleWindow<Gen>;
    Gen();
    void Wire();
    void Form_Load() override;
    void Form_Unload() override;
    void closeEvent(QCloseEvent* event) override;
    bool KeyDown(int key, int shift);

    void ReadStrings();
    void WriteStrings();
    void ReadXndaControls(const std::string& digits);
    void ReadNearGrid();
    void ReadItsFields();

    void OptFnc_Click(int i);
    void Opt_Click(int i);
    void SetOptCap(const std::array<const char*, 4>& captions);
    void xnda_Click(int i);
    void CmdXNDA_Click();
    void ChkAgt_Click();
    void ChkEfld_Click();
    void ChkSWav_Click();
    void CmdBatch_Click();
    void TxtRes_LostFocus();
    void TxtT_LostFocus(int i);
    void TxtP_LostFocus(int i);
    void TxtSector_LostFocus(QLineEdit* box, const char* message);
    void TxtDist_LostFocus();
    void Txt_Validate();
    void Cmdtry_Click();
    void Close();
    bool TakeFar();
    bool TakeNear();
    int Frames();
    // The ticks of the pattern frame, which act only in the functions that
    // show it (a tick kept from another function's run does nothing).
    bool SurfWaveTicked() const;
    bool EfldTicked() const;
    void PlaceRpRows(bool surfWave);

    void ItsLayout();
    void OptMap_Click(int i);
    void CmbSSN_Click();
    // The propagation settings window's face (mode) for the site (circuit).
    void ShowItsWindow(int mode, int circuit);
    void FillItsLists();

    // The number boxes, each named as its captions name it; those shown and
    // enabled are the ones the chosen function reads.
    void WireNumbers();
    // The box being typed into and every number box the function reads
    // hold a number they take; false after the message of the first that
    // does not, which has the focus.
    bool BoxesTaken();

    int m_xnda = 1000;      // the XNDA the expert combos show
    TypedBoxes* m_boxes = nullptr;
    std::vector<QWidget*> m_numbers;  // the number boxes, in the order they are checked
    bool m_taking = false;  // the dialog closes itself (TakeSettings)
};
