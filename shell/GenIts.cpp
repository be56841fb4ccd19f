// The propagation frame of the Generate dialog (functions 13 and 14): its
// lists, its part of the layout, the sunspot number, the plot kinds and
// the members the propagation settings window calls.
#include "run/GenIts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "run/GenStrings.h"
#include "run/Results.h"
#include "shell/Gen.h"
#include "shell/GenControls.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Settings.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/Units.h"

namespace {

constexpr int kMapSpans = 11;       // with "All freq's", "6*1 month", "6*2 month"
constexpr int kPointSpans = 8;      // the hour spans a point-to-point plot takes
constexpr int kAreaPoints = 32760;  // function 13's table: 91 x 360
constexpr int kPathPoints = 2730;   // function 14's: 91 x 30

using gencontrols::Select;
using gencontrols::SetText;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The program the propagation settings name, as the caption shows it.
std::string ProgramLabel() {
    switch (ItsPrg) {
        case 1:
            return "VOACAP : ";
        case 2:
            return "ICEPAC : ";
        case 3:
            return "REC533 : ";
        default:
            return "";
    }
}

// What the next propagation step does: the main window's menu item of the
// chosen step, or the antenna file that the run makes.
std::string StepCaption(int mode) {
    static const char* const area[] = {"Create 'Area' input file", "Calculate Area-plot data",
                                       "Show Area-plot on screen"};
    static const char* const point[] = {"Create 'Point' input file", "Calculate 'Point' plot data",
                                        "Show 'Point' plots on screen"};
    const int step = mode == 13 ? ItsArea : ItsPtop;
    if (step >= 1 && step <= 3) return (mode == 13 ? area : point)[step - 1];
    return mode == 13 ? "Create type-13 antenna-file" : "Create type-14 antenna-file";
}

}  // namespace

void Gen::FillItsLists() {
    CmbPar->clear();
    const auto add = [this](const char* text, char code) { CmbPar->addItem(text, static_cast<int>(code)); };
    add("< from file >", '<');
    if (ItsPrg != 3) {
        add("Signal at receiver", 'S');
        add("Noise at receiver", 'N');
    }
    add("Signal/Noise ratio", '/');
    add("% above req. SNR", '%');
    add("Max usable freq.", 'M');
    add("Radiation angle", 'R');
    add("Field strength", 'F');
    CmbTim->clear();
    CmbTim->addItem("<file>");
    for (int hour = 0; hour < 24; ++hour) CmbTim->addItem(QString::fromStdString(FmtDbl(hour, "00") + ":00"));
}

void Gen::ReadItsFields() {
    const ItsFields its = ReadIts(ItsSet);
    int par = 0;
    for (int i = CmbPar->count() - 1; i >= 1 && par == 0; --i)
        if (CmbPar->itemData(i).toInt() == static_cast<unsigned char>(its.par)) par = i;
    CmbPar->setCurrentIndex(par);
    Select(CmbMap, its.map);
    Select(CmbMon, its.month);
    Select(CmbSSN, its.ssnYear);
    CmbSSN_Click();  // also when the selections did not change
    Select(CmbTim, its.hour);
    Select(CmbSpan, its.span);
    SetText(TxtBeam, its.beam.empty() ? std::string("0") : its.beam);  // a bearing never set: north
    SetText(TxtSSN, its.ssn);
    const std::size_t kind = std::string("MTDG").find(its.kind);
    if (kind != std::string::npos) OptMap[kind]->setChecked(true);
    SnrIdx = its.snr;
    NoiseIdx = its.noise;
    ChkFixed->setChecked(its.fixed != 0);
    SetText(TxtPwr, FmtDbl(InputPowerW));
    CircFreq = ReadItsFreqs(ItsFreqs);
    for (int site = 0; site < 2; ++site) {
        const SiteFields f = ReadSite(site == 0 ? ItsXmt : ItsRcv);
        LocStr[site] = f.loc;
        CmdLoc[site]->setText(QString::fromStdString(Lower(f.place)));
        AntStr[site] = f.antDir;
        CmdAnt[site]->setText(QString::fromStdString(Lower(f.antName)));
        SetText(LabBear[site], site == 0 ? f.bearing : FmtDbl(Val(f.bearing)));
    }
}

void Gen::ItsLayout() {
    const bool map = OptMap[0]->isChecked(), graph = OptMap[3]->isChecked(), dist = OptMap[2]->isChecked();
    CmbMap->setEnabled(map);
    LabMap->setEnabled(map);
    CmbPar->setEnabled(!graph);
    LabPar->setEnabled(!graph);
    for (QWidget* c : {static_cast<QWidget*>(CmbTim), static_cast<QWidget*>(LabTim),
                       static_cast<QWidget*>(CmbSpan), static_cast<QWidget*>(LabSpan)})
        c->setEnabled(map || dist);
    SetText(LabPhi, PhiLabel() + "-max [deg]");
    TxtPhi->setToolTip(QString::fromStdString("NEC (" + PhiLabel() + ") angle for main beam"));
    // A newer antenna file of this model and function makes the engine run
    // unnecessary.
    ChkNec->setChecked(true);
    const int points = GenMode == 13 ? kAreaPoints : kPathPoints;
    if (OutLoaded != 0 && PntCnt == points) {
        const std::string antenna =
            ItsDir + "antennas/" + ItsSub + ShortName(ModelName) + ".n" + FmtDbl(GenMode, "00");
        if (AntennaNewer(ModelDir + ModelName + ModelExt, antenna)) ChkNec->setChecked(false);
    }
    setWindowTitle(QString::fromStdString(ProgramLabel() + StepCaption(GenMode)));
}

void Gen::OptMap_Click(int i) {
    if (GenMode == 13 || GenMode == 14) {
        if (i == 0 && PatOpt > 0) CmbSpan->setCurrentIndex(1);
        PatOpt = i;
        SetLayout();
    }
    // The spans follow the chosen plot kind: a point-to-point plot takes
    // only the hour spans. (The kind is the button clicked: PatOpt holds
    // the pattern option outside functions 13 and 14, and would shorten
    // the list of a map loaded there.)
    if (i != 0 && CmbSpan->count() == kMapSpans) {
        if (CmbSpan->currentIndex() > 7) CmbSpan->setCurrentIndex(1);
        for (int entry = kMapSpans - 1; entry >= kPointSpans; --entry) CmbSpan->removeItem(entry);
    } else if (i == 0 && CmbSpan->count() == kPointSpans) {
        CmbSpan->addItems({"All freq's", "6*1 month", "6*2 month"});
    }
}

void Gen::CmbSSN_Click() {
    TxtSSN->setEnabled(false);
    if (CmbMon->currentIndex() <= 0) {
        TxtSSN->clear();
        return;
    }
    if (CmbSSN->currentIndex() <= 0) {
        TxtSSN->setEnabled(true);
        return;
    }
    if (FraIts->isHidden()) return;
    std::vector<std::string> record;
    if (!LoadLines(RootDir + "data/sunspot.txt", -1, record)) return;
    const int n = SunspotNumber(record, CmbSSN->currentText().toStdString(), CmbMon->currentIndex());
    if (n > 0) SetText(TxtSSN, std::to_string(n));
}

namespace {
std::function<void(ItsSettingsTarget&, const ItsFace&)> g_itsWindow;
}  // namespace

void SetItsWindow(std::function<void(ItsSettingsTarget&, const ItsFace&)> open) {
    g_itsWindow = std::move(open);
}

void Gen::ShowItsWindow(int mode, int circuit) {
    if (!g_itsWindow) return;
    ItsFace face;
    face.mode = mode;
    face.circuit = circuit;
    face.snr = SnrIdx;
    face.noise = NoiseIdx;
    // Single-precision values shown as such: 1.84, not 1.83999991...
    for (int i = 0; i < 8; ++i) {
        const std::string text = StrSng(CircFreq[i]);
        face.freqs[i] = text[0] == ' ' ? text.substr(1) : text;
    }
    face.left = Left();
    face.top = Top();
    // The dialog steps aside while the settings window is shown.
    hide();
    g_itsWindow(*this, face);
    ShowNormal();
}

void Gen::SetCircuit(int snr, int noise, const std::array<float, 8>& freqs) {
    SnrIdx = snr;
    NoiseIdx = noise;
    CircFreq = CircuitFreqs(freqs);
}

void Gen::setLatLon(int site, const std::string& location) {
    LocStr[site & 1] = location;
    SetText(LabBear[0], FmtDbl(GetBearing(LocStr[0], LocStr[1])));
    SetText(LabBear[1], FmtDbl(GetBearing(LocStr[1], LocStr[0])));
    TxtBeam->setText(LabBear[0]->text());
}

void Gen::setAntDir(int site, const std::string& antenna) { AntStr[site & 1] = antenna; }

void Gen::SetLocCaption(int site, const std::string& caption) {
    CmdLoc[site & 1]->setText(QString::fromStdString(caption));
}

void Gen::SetAntCaption(int site, const std::string& caption) {
    CmdAnt[site & 1]->setText(QString::fromStdString(caption));
}
