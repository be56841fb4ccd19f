/*
 * Runs the modal dialog that collects a calculation request. ShowModal loads the window and waits
 * until it is unloaded; Form_Load and ReadStrings fill the controls from the settings strings and
 * shared globals, the click handlers change GenMode and PatOpt and call SetLayout, and
 * TakeSettings checks the boxes and writes the request cells. The decision travels in KeyQueue[0]:
 * 1 batch, 13 generate, 27 exit, 0 undecided. Unloading writes the strings back, and puts the
 * request of load time back unless the code is 1 or 13.
 */
#include "shell/Gen.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/SyConv.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Keys.h"
#include "run/ChkGen.h"
#include "run/GenStrings.h"
#include "run/GetExe.h"
#include "run/Results.h"
#include "shell/FrmBat.h"
#include "shell/GenControls.h"
#include "shell/TypedBoxes.h"
#include "shell/WinPlace.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "shell/lib/WinSys.h"

namespace {

constexpr int kStepMs = 20;
constexpr int kBatchCode = 1;
// 13 and 27 are also the key codes of Enter and Esc, so a typed key and a button click leave the
// same decision in KeyQueue[0].
constexpr int kGenerateCode = 13;
constexpr int kExitCode = 27;
constexpr int kFormWidth = 4095;
constexpr int kFormHeight = 5940;
constexpr const char* kTag = "Generate (F7)";
// The pattern frame's height, the row of the surface-wave height and the
// height of one more row (twips).
constexpr int kRpHeight = 1575, kSwZRow = 900, kRpRow = 345;
// Where the distance caption starts at the least and the boxes end (twips).
constexpr int kDistLeft = 1860, kRpRight = 3615;

using platform::Ctl;
// Every control at its place (twips); the layout moves the frames and
// hides what a function does not use.
const platform::ControlRow kControls[] = {
    {"Fra", Ctl::Frame, {60, -60, 3975, 5535}},
    {"OptFnc(0)", Ctl::Option, {240, 180, 2300, 255}, "Use original file", "Fra"},
    {"Rule(0)", Ctl::Rule, {120, 480, 3735, 15}, "", "Fra"},
    {"OptFnc(1)", Ctl::Option, {240, 600, 2000, 255}, "Far Field pattern", "Fra"},
    {"OptFnc(2)", Ctl::Option, {240, 840, 2000, 255}, "Frequency sweep", "Fra"},
    {"OptFnc(3)", Ctl::Option, {240, 1080, 2000, 255}, "Near Field pattern", "Fra"},
    {"Rule(1)", Ctl::Rule, {120, 1380, 3735, 15}, "", "Fra"},
    {"OptFnc(4)", Ctl::Option, {240, 1500, 3600, 255}, "ItsHF 360 degree Gain table", "Fra"},
    {"OptFnc(5)", Ctl::Option, {240, 1740, 3600, 255}, "ItsHF Gain @ 30 frequencies", "Fra"},
    {"LabAseg", Ctl::Label, {2640, 150, 1215, 255}, "Auto-Segm.", "Fra"},
    {"LabNsav", Ctl::Label, {2640, 150, 1215, 255}, "Screen-data used", "Fra"},
    {"LabFr", Ctl::Label, {2280, 630, 480, 255}, "Freq :", "Fra"},
    {"CmbFr", Ctl::Combo, {2760, 600, 1095, 315}, "", "Fra"},
    {"ChkNec", Ctl::Check, {2640, 1080, 1215, 255}, "Run NEC", "Fra"},

    {"FraOpt", Ctl::Frame, {120, 1980, 3735, 435}, "", "Fra"},
    {"Opt(0)", Ctl::Option, {120, 150, 840, 255}, "Full", "FraOpt"},
    {"Opt(1)", Ctl::Option, {960, 150, 840, 255}, "Ver.", "FraOpt"},
    {"Opt(2)", Ctl::Option, {1800, 150, 840, 255}, "Hor.", "FraOpt"},
    {"Opt(3)", Ctl::Option, {2640, 150, 1000, 255}, "Full/3D", "FraOpt"},

    {"FraRP", Ctl::Frame, {120, 2400, 3735, 1575}, "", "Fra"},
    {"LabRes", Ctl::Label, {120, 270, 600, 255}, "Resol.", "FraRP"},
    {"TxtRes", Ctl::Text, {720, 240, 540, 285}, "", "FraRP"},
    {"LabAng", Ctl::Label, {1380, 270, 420, 255}, "deg.", "FraRP"},
    {"TxtAng", Ctl::Text, {1800, 240, 540, 285}, "", "FraRP"},
    {"CmdXNDA", Ctl::Button, {2340, 225, 1275, 315}, "expert settings", "FraRP"},
    {"ChkAgt", Ctl::Check, {120, 600, 3000, 255}, "Run Average Gain Test", "FraRP"},
    {"xnda(0)", Ctl::DropList, {120, 570, 1740, 315}, "0: maj/min/tot gain|1: ver/hor/tot gain", "FraRP"},
    {"xnda(1)",
     Ctl::DropList,
     {1875, 570, 1740, 315},
     "0: no normalization|1: minor-axis norm.|2: major-axis norm.|3: vert-axis norm.|4: horiz-axis norm.|5: "
     "total-gain norm.",
     "FraRP"},
    {"xnda(2)", Ctl::DropList, {120, 900, 1740, 315}, "0: power-gain|1: directive-gain", "FraRP"},
    {"xnda(3)",
     Ctl::DropList,
     {1875, 900, 1740, 315},
     "0: no avaraging|1: average-gain|2: radiation-eff.",
     "FraRP"},
    {"ChkEfld", Ctl::Check, {120, 1245, 720, 255}, "E-fld", "FraRP"},
    {"ChkSWav", Ctl::Check, {840, 1245, 1080, 255}, "Surf-wave", "FraRP"},
    {"LabDist", Ctl::Label, {1860, 1260, 780, 255}, "Dist. (Km)", "FraRP"},
    {"TxtDist", Ctl::Text, {2640, 1230, 975, 285}, "", "FraRP"},
    {"LabZ", Ctl::Label, {1860, 930, 780, 255}, "Z-max (m)", "FraRP"},
    {"TxtZ", Ctl::Text, {2640, 900, 975, 285}, "", "FraRP"},

    {"FraFR", Ctl::Frame, {120, 3960, 3735, 1515}, "", "Fra"},
    {"LabStart", Ctl::Label, {960, 150, 780, 240}, "Start", "FraFR"},
    {"LabStop", Ctl::Label, {1860, 150, 780, 240}, "Stop", "FraFR"},
    {"LabStep", Ctl::Label, {2760, 150, 780, 240}, "Step", "FraFR"},
    {"LabFR", Ctl::Label, {120, 420, 780, 255}, "FR :", "FraFR"},
    {"TxtFr(0)", Ctl::Text, {960, 390, 780, 285}, "", "FraFR"},
    {"TxtFr(1)", Ctl::Text, {1860, 390, 780, 285}, "", "FraFR"},
    {"TxtFr(2)", Ctl::Text, {2760, 390, 780, 285}, "", "FraFR"},
    {"LabT", Ctl::Label, {960, 720, 600, 240}, "Theta", "FraFR"},
    {"LabP", Ctl::Label, {1560, 720, 600, 240}, "Phi", "FraFR"},
    {"LabdT", Ctl::Label, {2280, 720, 660, 240}, "d-Thet", "FraFR"},
    {"LabdP", Ctl::Label, {2940, 720, 660, 240}, "d-Phi", "FraFR"},
    {"LabF", Ctl::Label, {120, 990, 840, 255}, "Forward", "FraFR"},
    {"TxtT(0)", Ctl::Text, {960, 960, 540, 285}, "", "FraFR"},
    {"TxtP(0)", Ctl::Text, {1560, 960, 600, 285}, "", "FraFR"},
    {"TxtdT(0)", Ctl::Text, {2280, 960, 540, 285}, "", "FraFR"},
    {"TxtdP(0)", Ctl::Text, {2940, 960, 540, 285}, "", "FraFR"},
    {"LabB", Ctl::Label, {120, 1245, 840, 255}, "Backward", "FraFR"},
    {"TxtT(1)", Ctl::Text, {960, 1215, 540, 285}, "", "FraFR"},
    {"TxtP(1)", Ctl::Text, {1560, 1215, 600, 285}, "", "FraFR"},
    {"TxtdT(1)", Ctl::Text, {2280, 1215, 540, 285}, "", "FraFR"},
    {"TxtdP(1)", Ctl::Text, {2940, 1215, 540, 285}, "", "FraFR"},

    {"FraNEH", Ctl::Frame, {3000, 4980, 3735, 1455}, "", "Fra"},
    {"LabNStart", Ctl::Label, {420, 180, 660, 240}, "Start", "FraNEH"},
    {"LabNStop", Ctl::Label, {1140, 180, 660, 240}, "Stop", "FraNEH"},
    {"LabNStep", Ctl::Label, {1860, 180, 660, 240}, "Step", "FraNEH"},
    {"LabMtr", Ctl::Label, {2640, 180, 975, 240}, "(mtr)", "FraNEH"},
    {"LabX", Ctl::Label, {120, 450, 300, 255}, "X", "FraNEH"},
    {"LabY", Ctl::Label, {120, 750, 300, 255}, "Y", "FraNEH"},
    {"LabZN", Ctl::Label, {120, 1050, 300, 255}, "Z", "FraNEH"},
    {"Txt(0)", Ctl::Text, {420, 420, 660, 285}, "", "FraNEH"},
    {"Txt(1)", Ctl::Text, {1140, 420, 660, 285}, "", "FraNEH"},
    {"Txt(2)", Ctl::Text, {1860, 420, 660, 285}, "", "FraNEH"},
    {"Txt(3)", Ctl::Text, {420, 720, 660, 285}, "", "FraNEH"},
    {"Txt(4)", Ctl::Text, {1140, 720, 660, 285}, "", "FraNEH"},
    {"Txt(5)", Ctl::Text, {1860, 720, 660, 285}, "", "FraNEH"},
    {"Txt(6)", Ctl::Text, {420, 1020, 660, 285}, "", "FraNEH"},
    {"Txt(7)", Ctl::Text, {1140, 1020, 660, 285}, "", "FraNEH"},
    {"Txt(8)", Ctl::Text, {1860, 1020, 660, 285}, "", "FraNEH"},
    {"Cmdtry", Ctl::Button, {2640, 405, 975, 315}, "test", "FraNEH"},
    {"LabTotName", Ctl::Label, {2640, 750, 975, 240}, "Tot-points", "FraNEH"},
    {"LabTot", Ctl::Label, {2640, 1050, 975, 255}, "", "FraNEH"},

    {"FraIts", Ctl::Frame, {3300, 5100, 3735, 3915}, "", "Fra"},
    {"OptMap(0)", Ctl::Option, {120, 210, 840, 255}, "Map", "FraIts"},
    {"OptMap(1)", Ctl::Option, {960, 210, 840, 255}, "Time", "FraIts"},
    {"OptMap(2)", Ctl::Option, {1800, 210, 840, 255}, "Dist.", "FraIts"},
    {"OptMap(3)", Ctl::Option, {2640, 210, 960, 255}, "Graph", "FraIts"},
    {"LabPhi", Ctl::Label, {120, 570, 1200, 255}, "Phi-max [deg]", "FraIts"},
    {"TxtPhi", Ctl::Text, {1320, 540, 600, 285}, "", "FraIts"},
    {"ChkFixed", Ctl::Check, {2640, 570, 960, 255}, "Fixed", "FraIts"},
    {"LabBeam", Ctl::Label, {120, 930, 1200, 255}, "Bearing [deg]", "FraIts"},
    {"TxtBeam", Ctl::Text, {1320, 900, 600, 285}, "", "FraIts"},
    {"LabPwr", Ctl::Label, {2040, 930, 600, 255}, "Power", "FraIts"},
    {"TxtPwr", Ctl::Text, {2640, 900, 960, 285}, "", "FraIts"},
    {"LabMap", Ctl::Label, {120, 1290, 600, 255}, "Map", "FraIts"},
    {"CmbMap",
     Ctl::DropList,
     {720, 1260, 2880, 315},
     "< from file >|G-circle 3000 km|G-circle 5000 km|G-circle 10000 km|Lat/lon 0 degr.|Lat/lon 120 "
     "west|Lat/lon "
     "120 east",
     "FraIts"},
    {"LabPar", Ctl::Label, {120, 1650, 600, 255}, "Param", "FraIts"},
    {"CmbPar", Ctl::DropList, {720, 1620, 2880, 315}, "", "FraIts"},
    {"CmbMon",
     Ctl::DropList,
     {120, 1980, 1020, 315},
     "<file>|jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec",
     "FraIts"},
    {"CmbSSN", Ctl::DropList, {1200, 1980, 1140, 315}, "manual|2003|2004|2005|2006|2007", "FraIts"},
    {"LabSSN", Ctl::Label, {2400, 2010, 420, 255}, "SSN", "FraIts"},
    {"TxtSSN", Ctl::Text, {2880, 1980, 720, 285}, "", "FraIts"},
    {"LabTim", Ctl::Label, {120, 2370, 600, 255}, "UTC", "FraIts"},
    {"CmbTim", Ctl::DropList, {720, 2340, 960, 315}, "", "FraIts"},
    {"LabSpan", Ctl::Label, {1740, 2370, 540, 255}, "Span", "FraIts"},
    {"CmbSpan",
     Ctl::DropList,
     {2280, 2340, 1320, 315},
     "<from file>|single step|3*1 hour|6*1 hour|9*1 hour|6*2 hour|9*2 hour|6*4 hour|All freq's|6*1 month|6*2 "
     "month",
     "FraIts"},
    {"LabXmtr", Ctl::Label, {1200, 2760, 1140, 240}, "Xmtr", "FraIts"},
    {"LabRcvr", Ctl::Label, {2400, 2760, 1140, 240}, "Rcvr", "FraIts"},
    {"LabLoc", Ctl::Label, {120, 3030, 1050, 255}, "Location :", "FraIts"},
    {"CmdLoc(0)", Ctl::Button, {1200, 3000, 1140, 315}, "", "FraIts"},
    {"CmdLoc(1)", Ctl::Button, {2400, 3000, 1140, 315}, "", "FraIts"},
    {"LabAnt", Ctl::Label, {120, 3360, 1050, 255}, "Antenna :", "FraIts"},
    {"CmdAnt(0)", Ctl::Button, {1200, 3330, 1140, 315}, "", "FraIts"},
    {"CmdAnt(1)", Ctl::Button, {2400, 3330, 1140, 315}, "", "FraIts"},
    {"LabBearing", Ctl::Label, {120, 3660, 1050, 240}, "Bearing", "FraIts"},
    {"LabBear(0)", Ctl::Label, {1200, 3660, 1140, 240}, "", "FraIts"},
    {"LabBear(1)", Ctl::Label, {2400, 3660, 1140, 240}, "", "FraIts"},

    {"CmdGen", Ctl::Button, {120, 5520, 1320, 375}, "&Generate"},
    {"CmdBatch", Ctl::Button, {1920, 5520, 1080, 375}, "&Batch"},
    {"CmdCan", Ctl::Button, {3360, 5520, 615, 375}, "E&xit"},
};

// The pattern request as it stood when the dialog loaded: a close that
// stores nothing puts it back, since the dialog's handlers write some of
// its cells while the user works.
GenRequest g_loadedRequest;

using gencontrols::Select;
using gencontrols::SetText;
using gencontrols::Text;
double Value(const QLineEdit* box) { return Val(Text(box)); }

// A number as an integer, held to the 16-bit range that the settings and
// tables hold before it is converted.
int ToInt(double x) { return static_cast<int>(std::clamp(std::nearbyint(x), -32768.0, 32767.0)); }
// A count as a 32-bit integer, held likewise.
double ToCount(double x) { return std::clamp(std::nearbyint(x), -2147483647.0, 2147483647.0); }

void Message(const std::string& text, int style) { platform::MsgBox(text, style); }

// The function button index of a GenMode and back.
int FunctionIndex(int mode) {
    // Modes 1 to 4 are buttons 0 to 3, and modes 13 and 14 are buttons 4 and 5. Another value,
    // such as the -1 that Form_Load sets for a mode never chosen, falls back to button 0.
    if (mode >= 1 && mode <= 4) return mode - 1;
    if (mode == 13 || mode == 14) return mode - 9;
    return 0;
}
// The inverse for buttons 0 to 5: index 3 gives mode 4, index 4 jumps to 13 and index 5 gives 14.
int FunctionMode(int index) { return index + 1 > 4 ? index + 9 : index + 1; }

// Runs a handler when the box loses the focus to another control of the
// dialog (not when the window itself loses it). The focus may also move on
// while another window has the keys: a refusal's message is up and the
// dialog puts the focus into the refused box, which gets it as the dialog
// has the keys again. The box was left all the same, and the handler runs
// then.
class FocusOut : public QObject {
public:
    // The box becomes the parent and frees this object, which is why Wire can create these with
    // new and keep no pointer.
    FocusOut(QWidget* box, std::function<void()> handler) : QObject(box), m_handler(std::move(handler)) {
        box->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Back(now); });
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            m_away = false;
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A loss to another window or to a popup, such as the box's context menu, is not yet a
            // leave, so it is only noted here and Back settles it. With another reason the handler
            // runs at once. The filter returns false in both cases, so the box still gets the
            // event.
            m_away = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
            if (!m_away) m_handler();
        }
        return false;
    }

private:
    // The focus came to a control: one of the box's window other than the
    // box, while the box had lost the focus to another window, leaves it.
    void Back(QWidget* now) {
        const auto* box = static_cast<QWidget*>(parent());
        // Nothing is decided while no control has the focus or a different window holds it. A
        // return to the box itself is no leave either; its FocusIn clears m_away.
        if (!m_away || !now || now == box || now->window() != box->window()) return;
        // Cleared before the handler runs: the handler can put up a message, whose focus changes
        // come back into this method and would run the handler a second time.
        m_away = false;
        m_handler();
    }

    std::function<void()> m_handler;
    bool m_away = false;  // lost the focus to another window, not yet back
};

}  // namespace

// Binds the members to the controls that Build makes from kControls. The lookup goes by name, so a
// row renamed in the table must be renamed here too. Wire comes last because it connects through
// these pointers; the contents follow later, in Form_Load.
Gen::Gen() : SingleWindow(118, QString::fromUtf8(kTag), {0, 0, kFormWidth, kFormHeight}) {
    Build(kControls);
    CmdGen = Control<QPushButton>("CmdGen");
    CmdBatch = Control<QPushButton>("CmdBatch");
    CmdCan = Control<QPushButton>("CmdCan");
    Fra = Control<QGroupBox>("Fra");
    // Builds the table's name for a member of a control array: at("TxtFr", 2) gives "TxtFr(2)".
    const auto at = [](const char* name, int i) { return QStringLiteral("%1(%2)").arg(name).arg(i); };
    for (int i = 0; i < 6; ++i) OptFnc[i] = Control<QRadioButton>(at("OptFnc", i));
    LabNsav = Control<QLabel>("LabNsav");
    LabAseg = Control<QLabel>("LabAseg");
    LabFr = Control<QLabel>("LabFr");
    CmbFr = Control<QComboBox>("CmbFr");
    ChkNec = Control<QCheckBox>("ChkNec");
    FraOpt = Control<QGroupBox>("FraOpt");
    FraRP = Control<QGroupBox>("FraRP");
    FraFR = Control<QGroupBox>("FraFR");
    FraNEH = Control<QGroupBox>("FraNEH");
    FraIts = Control<QGroupBox>("FraIts");
    for (int i = 0; i < 4; ++i) {
        Opt[i] = Control<QRadioButton>(at("Opt", i));
        xnda[i] = Control<QComboBox>(at("xnda", i));
        OptMap[i] = Control<QRadioButton>(at("OptMap", i));
    }
    LabRes = Control<QLabel>("LabRes");
    TxtRes = Control<QLineEdit>("TxtRes");
    LabAng = Control<QLabel>("LabAng");
    TxtAng = Control<QLineEdit>("TxtAng");
    CmdXNDA = Control<QPushButton>("CmdXNDA");
    ChkAgt = Control<QCheckBox>("ChkAgt");
    ChkEfld = Control<QCheckBox>("ChkEfld");
    ChkSWav = Control<QCheckBox>("ChkSWav");
    LabDist = Control<QLabel>("LabDist");
    // Without wrapping, the size hint is the caption's width on one line, and PlaceRpRows places
    // the boxes by that width.
    LabDist->setWordWrap(false);
    TxtDist = Control<QLineEdit>("TxtDist");
    LabZ = Control<QLabel>("LabZ");
    LabZ->setWordWrap(false);
    TxtZ = Control<QLineEdit>("TxtZ");
    for (int i = 0; i < 3; ++i) TxtFr[i] = Control<QLineEdit>(at("TxtFr", i));
    for (int i = 0; i < 2; ++i) {
        TxtT[i] = Control<QLineEdit>(at("TxtT", i));
        TxtP[i] = Control<QLineEdit>(at("TxtP", i));
        TxtdT[i] = Control<QLineEdit>(at("TxtdT", i));
        TxtdP[i] = Control<QLineEdit>(at("TxtdP", i));
        CmdLoc[i] = Control<QPushButton>(at("CmdLoc", i));
        CmdAnt[i] = Control<QPushButton>(at("CmdAnt", i));
        LabBear[i] = Control<QLabel>(at("LabBear", i));
    }
    LabT = Control<QLabel>("LabT");
    LabP = Control<QLabel>("LabP");
    LabdT = Control<QLabel>("LabdT");
    LabdP = Control<QLabel>("LabdP");
    LabB = Control<QLabel>("LabB");
    for (int i = 0; i < 9; ++i) Txt[i] = Control<QLineEdit>(at("Txt", i));
    Cmdtry = Control<QPushButton>("Cmdtry");
    LabTot = Control<QLabel>("LabTot");
    LabMtr = Control<QLabel>("LabMtr");
    ChkFixed = Control<QCheckBox>("ChkFixed");
    LabPhi = Control<QLabel>("LabPhi");
    LabBeam = Control<QLabel>("LabBeam");
    LabMap = Control<QLabel>("LabMap");
    LabPar = Control<QLabel>("LabPar");
    LabTim = Control<QLabel>("LabTim");
    LabSpan = Control<QLabel>("LabSpan");
    TxtPhi = Control<QLineEdit>("TxtPhi");
    TxtBeam = Control<QLineEdit>("TxtBeam");
    TxtPwr = Control<QLineEdit>("TxtPwr");
    TxtSSN = Control<QLineEdit>("TxtSSN");
    CmbMap = Control<QComboBox>("CmbMap");
    CmbPar = Control<QComboBox>("CmbPar");
    CmbMon = Control<QComboBox>("CmbMon");
    CmbSSN = Control<QComboBox>("CmbSSN");
    CmbTim = Control<QComboBox>("CmbTim");
    CmbSpan = Control<QComboBox>("CmbSpan");

    QFont bold = CmdGen->font();
    bold.setBold(true);
    for (QWidget* w : {static_cast<QWidget*>(CmdGen), static_cast<QWidget*>(CmdCan)}) w->setFont(bold);
    for (QRadioButton* b : OptFnc) b->setFont(bold);
    for (QLineEdit* b : Txt) b->setFont(bold);
    LabNsav->setStyleSheet("background-color: #ffff00");
    LabAseg->setStyleSheet("background-color: #80ff80");
    CmdGen->setToolTip("Calculatate NEC output-data");
    CmdBatch->setToolTip("Run multiple Zemio files");
    CmbFr->setToolTip("Select or Enter frequency");
    TxtRes->setToolTip("Resolution far-field pattern");
    TxtAng->setToolTip("Angle to calc. ver/hor pattern");
    TxtDist->setToolTip("Dist. for E-fld caclulation");
    OptMap[0]->setToolTip("Create Area-coverage Map");
    OptMap[1]->setToolTip("Make Point to Point time-plot");
    OptMap[2]->setToolTip("Make Point to Point distance plot");
    OptMap[3]->setToolTip("Make Point to Point graphs");
    ChkFixed->setToolTip("Use fixed contours");
    TxtBeam->setToolTip("CW degrees North for main beam");
    CmbMap->setToolTip("Set map 'size'");
    TxtPwr->setToolTip("Set radiated power");
    CmbPar->setToolTip("Select parameter to plot");
    CmbMon->setToolTip("Select Month to set SSN");
    CmbSSN->setToolTip("Select Year to set SSN");
    TxtSSN->setToolTip("Smoothed Sunspot Number");
    CmbTim->setToolTip("Select time (utc)");
    CmbSpan->setToolTip("Select time-span");
    CmdLoc[0]->setToolTip("Set Xmtr location");
    CmdLoc[1]->setToolTip("Set Rcvr location");
    CmdAnt[0]->setToolTip("Set Xmtr antenna");
    CmdAnt[1]->setToolTip("Set Rcvr antenna");
    // The option groups: the function buttons, the pattern options and the
    // plot kinds are each a group of their own (one container each).
    for (QRadioButton* b : OptMap) b->setAutoExclusive(true);
    // The function buttons share their frame with the frames of the other
    // groups; Qt's automatic exclusivity looks into those frames too and
    // would let a click on the chosen function clear it. A group of their
    // own keeps one function chosen.
    auto* functions = new QButtonGroup(this);
    for (QRadioButton* b : OptFnc) functions->addButton(b);
    Wire();
}

// Connects the handlers. A selection or value set from code runs the same
// handler as a click: option buttons and check boxes answer toggled,
// combo boxes currentIndexChanged, push buttons clicked.
void Gen::Wire() {
    for (int i = 0; i < 6; ++i)
        connect(OptFnc[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // A change of function toggles two buttons, the old one off and the new one on; only
            // the one going on is a choice.
            if (on) OptFnc_Click(i);
        });
    for (int i = 0; i < 4; ++i) {
        connect(Opt[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) Opt_Click(i);
        });
        connect(xnda[i], &QComboBox::currentIndexChanged, this, [this, i] { xnda_Click(i); });
        connect(OptMap[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) OptMap_Click(i);
        });
    }
    connect(CmdGen, &QPushButton::clicked, this, [this] {
        // The code must be in slot 0 before the call, since TakeSettings learns from there which
        // button was used.
        KeyQueue[0] = kGenerateCode;
        TakeSettings();
    });
    connect(CmdCan, &QPushButton::clicked, this, [this] {
        KeyQueue[0] = kExitCode;
        TakeSettings();
    });
    connect(CmdBatch, &QPushButton::clicked, this, [this] { CmdBatch_Click(); });
    connect(CmdXNDA, &QPushButton::clicked, this, [this] { CmdXNDA_Click(); });
    connect(ChkAgt, &QCheckBox::toggled, this, [this] { ChkAgt_Click(); });
    connect(ChkEfld, &QCheckBox::toggled, this, [this] { ChkEfld_Click(); });
    connect(ChkSWav, &QCheckBox::toggled, this, [this] { ChkSWav_Click(); });
    connect(Cmdtry, &QPushButton::clicked, this, [this] { Cmdtry_Click(); });
    new FocusOut(TxtRes, [this] { TxtRes_LostFocus(); });
    for (int i = 0; i < 2; ++i) {
        new FocusOut(TxtT[i], [this, i] { TxtT_LostFocus(i); });
        new FocusOut(TxtP[i], [this, i] { TxtP_LostFocus(i); });
        new FocusOut(TxtdT[i], [this, i] { TxtSector_LostFocus(TxtdT[i], "0 <= delta Theta <= 90"); });
        new FocusOut(TxtdP[i], [this, i] { TxtSector_LostFocus(TxtdP[i], "0 <= delta Phi <= 90"); });
        // The first argument picks the window, 1 for a location and 2 for an antenna, and the
        // second the site, 0 transmitter and 1 receiver. CmdBatch_Click uses 0 for the MORE
        // button.
        connect(CmdLoc[i], &QPushButton::clicked, this, [this, i] { ShowItsWindow(1, i); });
        connect(CmdAnt[i], &QPushButton::clicked, this, [this, i] { ShowItsWindow(2, i); });
    }
    new FocusOut(TxtDist, [this] { TxtDist_LostFocus(); });
    // The total depends on all nine boxes, so leaving one of them counts the grid again.
    for (QLineEdit* box : Txt) new FocusOut(box, [this] { Txt_Validate(); });
    connect(CmbMon, &QComboBox::currentIndexChanged, this, [this] { CmbSSN_Click(); });
    connect(CmbSSN, &QComboBox::currentIndexChanged, this, [this] { CmbSSN_Click(); });
    // Makes a handler that ticks "Run NEC" when an input of the run changes. Mode 0 stands for
    // whatever function is chosen; with 13 or 14 the tick is set just while GenMode is that mode.
    // TakeSettings passes the tick on in GridXYZ[2]. Filling CmbFr in ReadStrings fires these
    // signals as well.
    const auto tickIn = [this](int mode) {
        return [this, mode] {
            if (GenMode == mode || mode == 0) ChkNec->setChecked(true);
        };
    };
    connect(CmbFr, &QComboBox::currentIndexChanged, this, tickIn(13));
    connect(CmbFr, &QComboBox::editTextChanged, this, tickIn(13));
    connect(TxtPhi, &QLineEdit::textChanged, this, tickIn(0));
    connect(TxtBeam, &QLineEdit::textChanged, this, tickIn(14));
    SetKeyPreview([this](QKeyEvent* event) {
        const platform::KeyDown key = platform::TranslateKey(event->key(), event->modifiers());
        return KeyDown(key.keyCode, key.shift);
    });
    WireNumbers();
}

// The form sees every key first: Enter generates, Esc leaves, other keys
// go on to the control.
bool Gen::KeyDown(int key, int shift) {
    // Once Enter, Esc or a button has decided (the dialog is closing), a key
    // typed after it is for the windows that come next: it lines up there
    // instead of overwriting the decision.
    if (KeyQueue[0] == kGenerateCode || KeyQueue[0] == kExitCode || KeyQueue[0] == kBatchCode) {
        PostKey(key, shift);
        return true;
    }
    KeyCmd(key, shift);
    // A key that is neither Enter nor Esc stays in the queue slot but is not a decision; returning
    // false lets the focused control have it.
    if (KeyQueue[0] != kGenerateCode && KeyQueue[0] != kExitCode) return false;
    // The distance box hands over its distance before a run, as on leaving it.
    if (KeyQueue[0] == kGenerateCode && TxtDist->hasFocus()) TxtDist_LostFocus();
    // The key is used up even when TakeSettings refuses and keeps the dialog open, so the control
    // does not see it too.
    TakeSettings();
    return true;
}

// --- load and unload ---

void Gen::Form_Load() {
    // Taken before the controls are filled, because filling them already runs handlers that write
    // shared cells.
    g_loadedRequest = GenRequest::Take();
    // The default place: the default size, a quarter of the free width from
    // the left and a third of the free height from the top.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int sw = platform::PixelsToTwips(screen.width()), sh = platform::PixelsToTwips(screen.height());
    GetPos(118, this, kFormHeight, kFormWidth, (sh - kFormHeight) / 3, (sw - kFormWidth) / 4);
    if (GenMode == 0) GenMode = -1;  // never set: the first button's click takes it
    // When the button's mode equals GenMode, OptFnc_Click stops after setting the Batch caption.
    // PatOpt then keeps the value of the last use instead of the function's default, and the
    // layout comes from the SetLayout call further down. The direct call after this one does not
    // depend on the button changing its state.
    OptFnc[FunctionIndex(GenMode)]->setChecked(true);
    OptFnc_Click(FunctionIndex(GenMode));
    ReadStrings();
    // The caption names the engine the run will use.
    const int wirCap = WirCap;
    // Chooses an engine for the current number of segments. WirCap is saved before and put back
    // after, so that naming the engine in the caption does not alter the wire capacity.
    GetExe(CntSegs());
    WirCap = wirCap;
    SetLayout();
    LabAseg->setVisible(AutoSeg != 0);
    LabNsav->setVisible(DeckDirty != 0);
    // Must follow SetLayout, which sets the title itself; the next layout pass replaces this
    // notice with the engine's name again.
    if (DeckDirty != 0) setWindowTitle("Data not saved, on-screen data is used");
}

void Gen::Form_Unload() {
    // A box left by Esc or the close box with a text it does not take
    // stores the text it had before (after saying so).
    m_boxes->LeaveFocused();
    // The strings are stored on Exit too, so the entries come back at the next opening; what Exit
    // undoes is the request. The controls still have to exist here, because the strings are built
    // from them.
    WriteStrings();
    if (KeyQueue[0] != kGenerateCode && KeyQueue[0] != kBatchCode) g_loadedRequest.Restore();
    // Whoever waits for the dialog finds a decision in the slot even if none was made.
    if (KeyQueue[0] == 0) KeyQueue[0] = kExitCode;
    SingleWindow::Form_Unload();
}

void Gen::closeEvent(QCloseEvent* event) {
    // A close other than the dialog's own (the close box) means Exit, even
    // when slot 0 still holds the last key typed.
    if (!m_taking && KeyQueue[0] != kGenerateCode && KeyQueue[0] != kBatchCode) KeyQueue[0] = kExitCode;
    SingleWindow::closeEvent(event);
}

// Returns true when the wait itself had to close the dialog, because ActWin went negative or slot
// 0 held the exit code while the window was still loaded. Returns false when the dialog went away
// by its own handlers; the decision is then in KeyQueue[0], whether generate, batch or exit.
bool Gen::ShowModal() {
    Gen& dialog = Load();
    dialog.setWindowModality(Qt::ApplicationModal);
    // Opened by the user's F7 (not after a message box), Enter or Esc typed
    // while the dialog came up (into the window that still had the keys) is
    // the dialog's, as if typed into it.
    const bool askedByUser = GivenByUser();
    dialog.ShowNormal();
    // Enter is looked for before Esc and at most one of them is used. KeyDown may close the dialog
    // right here, which the loop below notices through Loaded.
    for (const int key : {kGenerateCode, kExitCode})
        if (askedByUser && TakeWaiting(key)) {
            dialog.KeyDown(key, 0);
            break;
        }
    while (Loaded()) {
        // The dialog's handlers run during this wait and may unload it, so Loaded is asked again
        // before the reference is used.
        Delay(kStepMs);
        // The program is ending (its main window closed, a termination
        // request): the dialog goes with it, as by its Cancel button.
        if (Loaded() && (ActWin < 0 || KeyQueue[0] == kExitCode)) {
            dialog.Close();
            return true;
        }
    }
    return false;
}

// The fields from the settings strings and the loaded results.
void Gen::ReadStrings() {
    const GcrpFields rp = ReadGcrp(GCRP);
    // Shown as 1 at the least, so an empty or zero field still opens with a usable resolution.
    SetText(TxtRes, FmtDbl(std::max(1.0, Val(rp.res))));
    // With PatKind 1 the surface wave counts as on, and PatDist and SwZ keep what they hold.
    // Otherwise the three come from the string, whose distance is in kilometres while PatDist is
    // in metres: "5" becomes 5000.
    if (PatKind == 1) {
        SurfWave = -1;
    } else {
        SurfWave = rp.surfWave != 0 ? -1 : 0;
        PatDist = Val(rp.dist) * 1000;
        SwZ = Val(rp.z);
    }
    OptGainCol = rp.gainCol;
    // The last value used wins; -9 marks that there is none, and then the string's digits or the
    // default 1000 are taken. The format keeps leading zeros, so 101 becomes "0101".
    std::string digits = Xnda != -9 ? FmtDbl(Xnda, "0000") : rp.xnda.empty() ? "1000" : rp.xnda;
    // Padded and cut to four characters, "10" giving "1000", because ReadXndaControls takes one
    // digit at each of the positions 0 to 3.
    digits = (digits + "0000").substr(0, 4);
    ReadXndaControls(digits);

    std::vector<std::string> freqs;
    const int chosen = FillFreqs(freqs);
    CmbFr->clear();
    for (const std::string& f : freqs) CmbFr->addItem(QString::fromStdString(f));
    // Set after the filling: the first item added to an empty combo box becomes the current one by
    // itself.
    CmbFr->setCurrentIndex(chosen);

    const GcfrFields fr = ReadGcfr(GCFR);
    for (int i = 0; i < 3; ++i) SetText(TxtFr[i], fr.fr[i]);
    double fwdThe = Val(fr.fwdThe), fwdPhi = Val(fr.fwdPhi);
    // After a single-frequency pattern the direction of its maximum.
    if (OutLoaded != 0 && NrSteps < 2 && PatKind >= 0 && PntCnt > 0) {
        // An angle is taken from the results only if the grid had more than two points along it;
        // with fewer there is no real maximum to find, and the stored angle stays.
        if (GridCnt[0] > 2) fwdThe = FarPat.Ext(3, 1);
        if (GridCnt[1] > 2) fwdPhi = FarPat.Ext(3, 2);
    }
    SetText(TxtT[0], FmtDbl(CvtTheta(fwdThe)));
    SetText(TxtP[0], FmtDbl(CvtPhi(fwdPhi)));
    // A sector never set is none: half-width 0.
    const auto sector = [](const std::string& text) { return text.empty() ? std::string("0") : text; };
    SetText(TxtdT[0], sector(fr.dT[0]));
    SetText(TxtdP[0], sector(fr.dP[0]));
    SetText(TxtdT[1], sector(fr.dT[1]));
    SetText(TxtdP[1], sector(fr.dP[1]));
    ReadNearGrid();

    // Starts from the forward phi, so it has to follow the filling of TxtP(0). A loaded pattern
    // replaces it with the phi of its maximum, rounded to whole degrees and reduced by full turns:
    // 360 shows as 0.
    SetText(TxtPhi, Text(TxtP[0]));
    if (PntCnt > 0 && PatKind >= 0 && NrSteps <= 1) {
        const double phi = ToCount(CvtPhi(FarPat.Ext(3, 2)));
        SetText(TxtPhi, FmtDbl(std::fmod(phi, 360.0)));
    }
    // The lists must hold their entries before ReadItsFields can select among them.
    FillItsLists();
    ReadItsFields();
}

void Gen::ReadXndaControls(const std::string& digits) {
    // With "100" in front only the last digit is free, and the average gain tick can stand for it:
    // "1001" shows the ticked box. Digits such as "1010" need the four expert combos, and the
    // button and the tick disappear.
    const bool simple = digits.compare(0, 3, "100") == 0;
    CmdXNDA->setVisible(simple);
    ChkAgt->setVisible(simple);
    for (int i = 0; i < 4; ++i) {
        xnda[i]->setVisible(!simple);
        // A digit past the end selects the last entry. This also undoes the shift made by
        // TakeSettings: 1003 has 3 as its last digit, the fourth combo ends at index 2, and so
        // radiation efficiency is selected again.
        Select(xnda[i], std::min(xnda[i]->count() - 1, ToInt(Val(digits.substr(i, 1)))));
    }
    // Follows the selections, since each changed combo runs xnda_Click, which patches its digit
    // into the older m_xnda.
    m_xnda = ToInt(Val(digits));
    ChkAgt->setChecked(xnda[3]->currentIndex() == 1);
    // Ticking runs ChkSWav_Click, which puts defaults into boxes without a positive number; the
    // stored height and distance therefore go in afterwards.
    ChkSWav->setChecked(SurfWave != 0);
    SetText(TxtZ, FmtNum(SwZ, 4));
    SetText(TxtDist, FmtNum(PatDist / 1000, 5));
}

void Gen::ReadNearGrid() {
    const std::array<double, 9> metres = ReadGcneh(GCNEH);
    // If near-field results are loaded (PatKind -1 or -2), the boxes show the grid of those
    // results from DeckView, otherwise the grid of the settings string. Both are metres and are
    // converted to the unit on display.
    const bool loaded = OutLoaded != 0 && (PatKind == -1 || PatKind == -2);
    for (int k = 0; k < 9; ++k) {
        if (loaded) {
            // The nine boxes run start, stop, step for X, then Y, then Z: k = 5 is axis 1 with
            // part 2, the step of Y.
            const int axis = k / 3;
            const std::string* rows[] = {&DeckView.txtStart[axis], &DeckView.txtStop[axis],
                                         &DeckView.txtStep[axis]};
            SetText(Txt[k], FmtNum(FromMtr(Val(*rows[k % 3])), 5));
        } else {
            SetText(Txt[k], FmtNum(FromMtr(metres[k]), 4));
        }
    }
    SetText(LabMtr, "(" + LengthUnitText() + ")");
    // Setting a text from code moves no focus, so the total has to be counted here.
    Txt_Validate();
}

void Gen::WriteStrings() {
    // A box that holds what the dialog refuses (or no number) keeps the
    // field the string held: what was refused is not stored.
    const GcrpFields heldRp = ReadGcrp(GCRP);
    const GcfrFields heldFr = ReadGcfr(GCFR);
    const ItsFields heldIts = ReadIts(ItsSet);
    GcrpFields rp;
    rp.res = StoredNumberField(Text(TxtRes), heldRp.res);
    // One digit for each combo in order; an empty selection (-1) is written as 0, which keeps the
    // field at four digits.
    for (QComboBox* box : xnda) rp.xnda += std::to_string(std::max(0, box->currentIndex()));
    // A tick the chosen function does not show is not stored: the optimizer
    // and the next opening take the field as the request it is.
    rp.surfWave = SurfWaveTicked() ? 1 : 0;
    rp.dist = StoredNumberField(Text(TxtDist), heldRp.dist);
    rp.z = StoredNumberField(Text(TxtZ), heldRp.z);
    rp.gainCol = OptGainCol;
    GCRP = WriteGcrp(rp);

    GcfrFields fr;
    for (int i = 0; i < 3; ++i) {
        // Only the answer of TypedTakes matters: the text is stored as typed, and the parsed
        // number is dropped.
        double mhz = 0;
        fr.fr[i] = TypedTakes(Text(TxtFr[i]), SweepRange(i), mhz) ? Text(TxtFr[i]) : heldFr.fr[i];
    }
    fr.fwdThe = FmtDbl(CvtTheta(Value(TxtT[0])));
    fr.fwdPhi = FmtDbl(CvtTheta(Value(TxtP[0])));
    fr.dT = {StoredNumberField(Text(TxtdT[0]), heldFr.dT[0]),
             StoredNumberField(Text(TxtdT[1]), heldFr.dT[1])};
    fr.dP = {StoredNumberField(Text(TxtdP[0]), heldFr.dP[0]),
             StoredNumberField(Text(TxtdP[1]), heldFr.dP[1])};
    GCFR = WriteGcfr(fr);

    std::array<double, 9> metres{};
    // The string holds metres whatever unit is shown, so a change of unit between two openings
    // does not move the grid.
    for (int k = 0; k < 9; ++k) metres[k] = ToMtr(Value(Txt[k]));
    GCNEH = WriteGcneh(metres);

    ItsFields its;
    const int par = CmbPar->currentIndex();
    // The parameter is stored as the character kept in the item's data, not as a list position;
    // "<" is written when nothing is selected.
    its.par = par >= 0 ? static_cast<char>(CmbPar->itemData(par).toInt()) : '<';
    its.map = CmbMap->currentIndex();
    its.month = CmbMon->currentIndex();
    its.ssnYear = CmbSSN->currentIndex();
    its.hour = CmbTim->currentIndex();
    its.span = CmbSpan->currentIndex();
    its.beam = StoredNumberField(Text(TxtBeam), heldIts.beam);
    its.ssn = StoredNumberField(Text(TxtSSN), heldIts.ssn);
    its.power = StoredNumberField(Text(TxtPwr), heldIts.power);
    its.year = Text(CmbSSN);
    // M stands if no kind is chosen; otherwise the letter of "MTDG" at the button's index is
    // taken, so button 2 (Dist.) stores D. The order of the letters must follow that of the
    // buttons.
    its.kind = 'M';
    for (int i = 0; i < 4; ++i)
        if (OptMap[i]->isChecked()) its.kind = "MTDG"[i];
    its.snr = SnrIdx;
    its.noise = NoiseIdx;
    its.fixed = ChkFixed->isChecked() ? 1 : 0;
    ItsSet = WriteIts(its);
    for (int site = 0; site < 2; ++site) {
        // The captions of the location and antenna buttons and the bearing labels are themselves
        // stored data, so text put on them for show would end up in the settings.
        const SiteFields f{LocStr[site], CmdLoc[site]->text().toStdString(), AntStr[site],
                           CmdAnt[site]->text().toStdString(), LabBear[site]->text().toStdString()};
        (site == 0 ? ItsXmt : ItsRcv) = WriteSite(f);
    }
    ItsFreqs = WriteItsFreqs(CircFreq);
}

// --- layout ---

void Gen::SetLayout() {
    // Brings the whole dialog in line with GenMode, PatOpt and the ticks, and is run again after
    // each change of them. The order matters: row heights first, then the stacking of the frames,
    // then their visibility, and last the heights that depend on what is shown. It also writes
    // boxes (the cut angle and the backward direction), so it is more than a redraw.
    CmdGen->setEnabled(true);
    setWindowTitle(
        QString::fromStdString(std::string(kTag) + "       [" + GetFld(EngineExe, -101, "") + "]"));
    OptMode = 0;
    // Comes before the stacking, because case 3 places FraFR under FraRP by the height set here.
    PlaceRpRows(SurfWaveTicked());
    const int top = FraOpt->y();
    const auto below = [](QWidget* frame, QWidget* above) {
        frame->move(above->x(), above->y() + above->height());
    };
    switch (GenMode) {
        case 2:
            SetOptCap({"Full", "Ver.", "Hor.", ""});
            below(FraRP, FraOpt);
            break;
        case 3:
            SetOptCap({"Gain", "Ver.", "Hor.", "Full/3D"});
            below(FraRP, FraOpt);
            below(FraFR, FraRP);
            break;
        case 4:
            SetOptCap({"", "E-fld", "H-fld", ""});
            below(FraNEH, FraOpt);
            break;
        case 13:
        case 14:
            // Takes the place of FraOpt, which is hidden in these two modes.
            FraIts->move(FraOpt->x(), top);
            ItsLayout();
            break;
        default:
            break;
    }
    const bool its = GenMode == 13 || GenMode == 14;
    ChkNec->setVisible(its);
    CmbFr->setVisible(GenMode == 2 || GenMode == 13);
    LabFr->setVisible(GenMode == 2 || GenMode == 13);
    const bool w = SurfWaveTicked();
    // With the surface wave on, the first coordinate is a height and no longer an angle, and the
    // caption says so.
    const std::string theta = w ? "Hgh" : ThetaLabel();
    SetText(LabT, theta);
    SetText(LabP, PhiLabel());
    // A single cut holds one angle fixed: theta for the horizontal cut (PatOpt 1), phi for the
    // vertical one (PatOpt 2). The box shows that angle, and TakeFar reads it back from there.
    if (GenMode == 2 && PatOpt < 3) {
        const bool horizontal = PatOpt == 1;
        SetText(LabAng, (horizontal ? theta : PhiLabel()).substr(0, 3));
        SetText(TxtAng, Text(horizontal ? TxtT[0] : TxtP[0]));
        TxtAng->setVisible(true);
    } else {
        SetText(LabAng, "deg.");
        TxtAng->setVisible(false);
    }
    FraRP->setVisible(GenMode == 2 || GenMode == 3);
    FraFR->setVisible(GenMode == 3);
    FraNEH->setVisible(GenMode == 4);
    FraOpt->setVisible(GenMode >= 2 && GenMode <= 4);
    FraIts->setVisible(its);
    // Measured after the visibility is set, since Frames skips hidden frames. In mode 1 no frame
    // shows and s is about 1980, the top of FraOpt; the outer frame becomes 2040 high, the buttons
    // go to 2100 and the window gets 2540.
    const int s = Frames();
    Fra->resize(Fra->width(), platform::TwipsToPixels(s + 60));
    for (QPushButton* b : {CmdGen, CmdCan, CmdBatch}) b->move(b->x(), platform::TwipsToPixels(s + 120));
    SetHeight(s + 560);

    // The sector boxes need a resolution above zero, and have no use with PatOpt 3, for which the
    // backward row is hidden as well.
    const bool r = Value(TxtRes) > 0 && PatOpt != 3;
    const bool dist = EfldTicked() || w;
    TxtDist->setVisible(dist);
    LabDist->setVisible(dist);
    TxtZ->setVisible(w);
    LabZ->setVisible(w);
    // Outside mode 2 the height is shown but cannot be edited, and BoxesTaken passes over a
    // disabled box.
    TxtZ->setEnabled(GenMode == 2);
    SetText(LabdT, "d-" + ThetaLabel().substr(0, 4));
    SetText(LabdP, "d-" + PhiLabel());
    for (QWidget* c :
         {static_cast<QWidget*>(LabB), static_cast<QWidget*>(TxtT[1]), static_cast<QWidget*>(TxtP[1])})
        c->setVisible(PatOpt != 3);
    // The angle that a cut holds fixed has no sector: the horizontal cut hides the theta sectors
    // and the vertical cut the phi sectors. The surface wave hides the theta sectors too.
    const bool dT = r && PatOpt != 1 && !w, dP = r && PatOpt != 2;
    for (QWidget* c :
         {static_cast<QWidget*>(LabdT), static_cast<QWidget*>(TxtdT[0]), static_cast<QWidget*>(TxtdT[1])})
        c->setVisible(dT);
    for (QWidget* c :
         {static_cast<QWidget*>(LabdP), static_cast<QWidget*>(TxtdP[0]), static_cast<QWidget*>(TxtdP[1])})
        c->setVisible(dP);

    // The backward direction follows the forward one.
    double backThe = 0, backPhi = 0;
    BackDir(PatOpt != 2, CvtTheta(Value(TxtT[0])), CvtPhi(Value(TxtP[0])), backThe, backPhi);
    SetText(TxtT[1], FmtDbl(CvtTheta(backThe)));
    SetText(TxtP[1], FmtDbl(CvtPhi(backPhi)));

    const bool full = (GenMode == 1 || GenMode == 2) && PatOpt == 3 && !w;
    ChkAgt->setEnabled(full);
    // The fourth digit needs a full pattern. Without one the combo is forced to 0; with one, 0 is
    // replaced by index 2 (radiation efficiency), so a full pattern leaves here with 1 or 2
    // selected.
    if (!full)
        xnda[3]->setCurrentIndex(0);
    else if (xnda[3]->currentIndex() == 0)
        xnda[3]->setCurrentIndex(2);
}

// The tick row of the pattern frame at the captions' own widths: the two
// ticks, then the distance caption and box; the surface-wave height's
// caption and box stand in line with them. That height shares its row with
// the second pair of expert combos; while both show, it moves to a row of
// its own at the frame's foot.
void Gen::PlaceRpRows(bool surfWave) {
    using platform::TwipsToPixels;
    const int gap = TwipsToPixels(60), right = TwipsToPixels(kRpRight);
    // The widths are settled first, because each further position in the row is counted from the
    // right edge of the control before it.
    for (QWidget* tick : {static_cast<QWidget*>(ChkEfld), static_cast<QWidget*>(ChkSWav)})
        tick->resize(tick->sizeHint().width(), tick->height());
    ChkSWav->move(ChkEfld->x() + ChkEfld->width() + gap, ChkSWav->y());
    const int labelLeft = std::max(ChkSWav->x() + ChkSWav->width() + gap, TwipsToPixels(kDistLeft));
    const int labelWidth = std::max(LabDist->sizeHint().width(), LabZ->sizeHint().width());
    const int boxLeft = labelLeft + labelWidth + gap;
    // isHidden tells whether the combo itself was hidden; isVisible would also be false while its
    // frame or the dialog is not on screen, as during loading. With a row of its own the height
    // box moves from 900 to 1575 and the frame grows from 1575 to 1920 twips.
    const bool ownRow = surfWave && !xnda[2]->isHidden();
    const int zRow = ownRow ? kRpHeight : kSwZRow;
    const std::pair<QLabel*, QLineEdit*> rows[] = {{LabDist, TxtDist}, {LabZ, TxtZ}};
    for (const auto& [label, box] : rows) {
        const int top = box == TxtZ ? TwipsToPixels(zRow) : box->y();
        // The box takes what the captions leave up to the right edge; wide captions can use that
        // up, and the width then stays at the gap instead of turning negative.
        box->setGeometry(boxLeft, top, std::max(right - boxLeft, gap), box->height());
        label->setGeometry(labelLeft, top + (box->height() - label->sizeHint().height()) / 2, labelWidth,
                           label->sizeHint().height());
    }
    FraRP->resize(FraRP->width(), TwipsToPixels(ownRow ? kRpHeight + kRpRow : kRpHeight));
}

// The tick counts just in the two modes that show the pattern frame. One left over from there has
// no effect in another function, though the check box keeps it.
bool Gen::SurfWaveTicked() const { return (GenMode == 2 || GenMode == 3) && ChkSWav->isChecked(); }

bool Gen::EfldTicked() const { return (GenMode == 2 || GenMode == 3) && ChkEfld->isChecked(); }

// The lowest bottom edge (twips) of the visible frames below FraOpt.
int Gen::Frames() {
    // Starting at the top of FraOpt gives a sensible height when no frame shows. isHidden is used
    // because Form_Load measures before the window is on screen, when isVisible would be false for
    // each frame.
    int s = platform::PixelsToTwips(FraOpt->y());
    for (QWidget* frame :
         {static_cast<QWidget*>(FraOpt), static_cast<QWidget*>(FraRP), static_cast<QWidget*>(FraFR),
          static_cast<QWidget*>(FraNEH), static_cast<QWidget*>(FraIts)})
        if (!frame->isHidden()) s = std::max(s, platform::PixelsToTwips(frame->y() + frame->height()));
    return s;
}

void Gen::SetOptCap(const std::array<const char*, 4>& captions) {
    for (int i = 0; i < 4; ++i) {
        Opt[i]->setText(captions[i]);
        Opt[i]->setVisible(*captions[i] != '\0');
    }
    // Button i stands for PatOpt 3 - i: 3 is the first button and 0 the last. Checking the button
    // runs Opt_Click, which finds PatOpt already equal and returns; without that guard SetLayout
    // would call itself again.
    const int chosen = std::clamp(3 - PatOpt, 0, 3);
    if (!Opt[chosen]->isChecked()) Opt[chosen]->setChecked(true);
}

// --- events ---

void Gen::OptFnc_Click(int i) {
    const int a = FunctionMode(i);
    // For modes 13 and 14 the same button opens a further window, as CmdBatch_Click decides by
    // GenMode.
    CmdBatch->setText(a > 4 ? "MORE" : "&Batch");
    // Clicking the present function again must not reset PatOpt to the default below.
    if (a == GenMode) return;
    GenMode = a;
    // A new function starts with its own choice: full for modes 1 and 2, vertical for the sweep.
    // Near field also starts at 2, which is its "E-fld" button.
    PatOpt = a == 3 ? 2 : 3;
    if (a == 4) PatOpt = 2;
    // These modes use PatOpt for the plot kind, the index of the checked OptMap button, with 4
    // when none is checked. GridXYZ[2] carries the "Run NEC" flag here and starts cleared.
    if (a >= 13) {
        GridXYZ[2] = 0;
        PatOpt = 4;
        for (int k = 3; k >= 0; --k)
            if (OptMap[k]->isChecked()) PatOpt = k;
        if (FilExist(ItsDir) == 0) Message(ItsDirMissing(), platform::MbExclamation);
    }
    SetLayout();
}

void Gen::Opt_Click(int i) {
    // Stops the calls that come from SetOptCap, where PatOpt already fits the button, so neither a
    // layout pass nor a note follows from them.
    if (PatOpt == 3 - i) return;
    PatOpt = 3 - i;
    SetLayout();
    if (GenMode != 3) return;
    if (i == 0) Message("Note: using 'Gain' no F/B data is generated.", platform::MbOkOnly);
    if (i == 3) Message("Note: using 'Full' only one pattern is shown.", platform::MbOkOnly);
}

void Gen::xnda_Click(int i) {
    std::string digits = FmtDbl(m_xnda, "0000");
    const std::string entry = Text(xnda[i]);
    // Each entry begins with its own digit, which replaces the one at the combo's place: with 1000
    // held, "1: directive-gain" in the third combo makes 1010.
    digits[i] = entry.empty() ? '0' : entry[0];
    m_xnda = ToInt(Val(digits));
}

void Gen::CmdXNDA_Click() {
    CmdXNDA->setVisible(false);
    ChkAgt->setVisible(false);
    for (QComboBox* box : xnda) box->setVisible(true);
    // Run after the combos are shown: with the surface wave ticked, the height box must now leave
    // the row they occupy.
    SetLayout();
}

void Gen::ChkAgt_Click() {
    // Taking the tick away selects 0, which SetLayout turns into 2 if the pattern is full.
    xnda[3]->setCurrentIndex(ChkAgt->isChecked() ? 1 : 0);
    SetLayout();
}

void Gen::ChkEfld_Click() {
    // Starts from distance 0; TakeSettings raises a distance below one metre to 1.
    if (ChkEfld->isChecked()) SetText(TxtDist, "0");
    SetLayout();
}

void Gen::ChkSWav_Click() {
    if (ChkSWav->isChecked()) {
        // Defaults go in only where there is no positive number, so a distance or height already
        // entered survives switching the tick off and on.
        if (!(Value(TxtDist) > 0)) SetText(TxtDist, "1.0");
        if (!(Value(TxtZ) > 0)) SetText(TxtZ, FmtNum(ZMax, 4));
    }
    SetLayout();
}

void Gen::CmdBatch_Click() {
    // In modes 13 and 14 this is the MORE button: it decides nothing, and KeyQueue[0] stays as it
    // is.
    if (GenMode > 4) return ShowItsWindow(0, 0);
    // Set ahead of TakeSettings, which returns without doing anything unless slot 0 holds one of
    // the three codes.
    KeyQueue[0] = kBatchCode;
    FrmBat::Load().setWindowTitle("Batch (" + OptFnc[FunctionIndex(GenMode)]->text() + ")");
    TakeSettings();
}

void Gen::TxtRes_LostFocus() {
    const double v = Value(TxtRes);
    // 200 brings the message and leaves 0 in the box, 0.05 becomes .1, and 5 stays as typed. The
    // layout follows because the sector boxes depend on whether the number is above zero.
    if (v < 0 || v > 180) {
        Message("0 <= Resolution <= 180", platform::MbOkOnly);
        SetText(TxtRes, "0");
    } else if (v <= 0.1) {
        SetText(TxtRes, ".1");
    }
    SetLayout();
}

void Gen::TxtT_LostFocus(int i) {
    SetText(TxtT[i], FmtDbl(Norm180(Value(TxtT[i]))));
    // Only the forward box lays out again. SetLayout derives the backward direction from the
    // forward one, and would overwrite an angle just typed into the backward box. TxtP_LostFocus
    // keeps the same rule.
    if (i == 0) SetLayout();
}

void Gen::TxtP_LostFocus(int i) {
    SetText(TxtP[i], FmtDbl(Norm360(Value(TxtP[i]))));
    if (i == 0) SetLayout();
}

void Gen::TxtSector_LostFocus(QLineEdit* box, const char* message) {
    // The check works on the rounded value while the box keeps its text: 90.4 rounds to 90 and
    // passes unchanged, 91 is refused and becomes 0.
    const double v = std::nearbyint(Value(box));
    if (v < 0 || v > 90) {
        Message(message, platform::MbOkOnly);
        SetText(box, "0");
    }
}

// The box is in kilometres and PatDist in metres: 2.5 gives 2500.
void Gen::TxtDist_LostFocus() { PatDist = Value(TxtDist) * 1000; }

void Gen::Txt_Validate() {
    double n = 1;
    for (int j = 0; j < 9; j += 3) {
        const double step = Value(Txt[j + 2]);
        // X from 0 to 10 in steps of 2 gives 6 points; Y from 0 to 5 in steps of 1 makes it 36. An
        // axis with step 0 counts as one point, which also avoids the division. The running
        // product is rounded and held to 32 bits at each axis.
        if (step != 0) n = ToCount(((Value(Txt[j + 1]) - Value(Txt[j])) / step + 1) * n);
    }
    SetText(LabTot, FmtDbl(n));
}

// The grid from the extent of the model's own wires (the program's port
// and matching wires, tagged 9800 and up, lie far away and do not count).
void Gen::Cmdtry_Click() {
    // Starts inverted, low above high, so the first wire end replaces both limits; an axis where
    // they stay inverted had no wire.
    std::array<double, 3> lo{9999, 9999, 9999}, hi{-9999, -9999, -9999};
    for (int row = 1; row <= WirCnt; ++row) {
        if (WireTab.Tag[row] >= 9800) continue;
        const double ends[2][3] = {{WireTab.X1[row], WireTab.Y1[row], WireTab.Z1[row]},
                                   {WireTab.X2[row], WireTab.Y2[row], WireTab.Z2[row]}};
        for (const auto& p : ends)
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], p[a]);
                hi[a] = std::max(hi[a], p[a]);
            }
    }
    // With a ground type of 0 or more the grid reaches down to z = 0, even if the lowest wire lies
    // above it.
    if (GndType >= 0) lo[2] = std::min(lo[2], 0.0);
    const auto rounded = [](double x) {
        const double v = StepUp(FromMtr(x));
        // Rounding noise around zero would otherwise show as a tiny number in the box.
        return std::abs(v) < 1e-8 ? 0.0 : v;
    };
    for (int a = 0; a < 3; ++a) {
        if (lo[a] > hi[a]) lo[a] = hi[a] = 0;  // no wire
        const double start = rounded(lo[a]), stop = rounded(hi[a]);
        SetText(Txt[3 * a], FmtNum(start, 5));
        SetText(Txt[3 * a + 1], FmtNum(stop, 5));
        // 25 steps make 26 points on an axis that has an extent. A flat axis gets step 0 and
        // counts as one point, so a single wire along X asks for about 26 points in all.
        SetText(Txt[3 * a + 2], FmtNum((stop - start) / 25, 5));
    }
    Txt_Validate();
}

// --- storing ---

void Gen::TakeSettings() {
    // Reached from the buttons and from KeyDown, with the decision already in slot 0. Exit closes
    // without any check; the other two codes have their boxes checked and their cells written
    // before the dialog closes.
    const int code = KeyQueue[0];
    if (code != kBatchCode && code != kGenerateCode && code != kExitCode) return;
    GenFreq = 0;
    if (code == kExitCode) return Close();
    // A refusal leaves the dialog open and undecided: the keys typed next
    // (Esc, Enter once mended) are the dialog's again.
    if (!BoxesTaken()) {
        KeyQueue[0] = 0;
        return;
    }
    // Cleared first, because each function below fills just the cells it uses and values of an
    // earlier request must not remain.
    FwdThe = FwdPhi = BackThe = BackPhi = 0;
    FwdGiven = true;
    SecN[1] = SecN[2] = SecN[3] = 0;
    int x = 0;
    for (QComboBox* box : xnda) x = x * 10 + std::max(0, box->currentIndex());
    // The fourth combo has the entries 0, 1 and 2, but its third entry is passed on as digit 3:
    // the selections 1, 0, 0, 2 make 1002 and leave as 1003, while 1001 stays. ReadXndaControls
    // reverses this.
    Xnda = x % 10 == 2 ? x + 1 : x;
    AngRes = Value(TxtRes);
    // Stays 0 unless the surface wave or the E-field is ticked; with a tick it is at least one
    // metre, so a ticked request differs from one without a distance.
    PatDist = 0;
    SurfWave = SurfWaveTicked() ? -1 : 0;
    if (SurfWave != 0) {
        SwZ = std::max(0.0, Value(TxtZ));
        PatDist = std::max(1.0, Value(TxtDist) * 1000);
    }
    if (EfldTicked()) PatDist = std::max(1.0, Value(TxtDist) * 1000);
    PatKind = static_cast<int>(GetPatTyp(GenMode));
    bool taken = true;
    if (GenMode == 2 || GenMode == 3)
        taken = TakeFar();
    else if (GenMode == 4)
        taken = TakeNear();
    else {
        // Modes 1, 13 and 14 have no grid, and the first three grid cells carry other values: the
        // phi of the maximum, the bearing and the "Run NEC" flag.
        GridXYZ[0] = Value(TxtPhi);
        GridXYZ[1] = Value(TxtBeam);
        GridXYZ[2] = ChkNec->isChecked() ? 1 : 0;
        GenFreq = Val(Text(CmbFr));
    }
    // TakeFar and TakeNear have shown their own message when they refuse. Slot 0 then goes back to
    // undecided, or KeyDown would pass the following keys on to other windows.
    if (taken)
        Close();
    else
        KeyQueue[0] = 0;
}

// --- number boxes ---

void Gen::WireNumbers() {
    m_boxes = new TypedBoxes(this);
    // Registers a box twice: in m_boxes with the range it takes, and in m_numbers, which
    // BoxesTaken goes through. A box added to one alone would miss part of the checks.
    const auto add = [this](QWidget* box, std::function<TypedRange()> range) {
        m_boxes->Add(box, std::move(range));
        m_numbers.push_back(box);
    };
    const auto fixed = [](TypedRange range) { return [range] { return range; }; };
    // Reads the label when the range is asked for, not now, because SetLayout changes these
    // captions: LabT can turn into "Hgh", and LabAng follows the cut.
    const auto caption = [](const std::string& before, const QLabel* label) {
        return [before, label] { return AnyTyped(before + label->text().toStdString()); };
    };
    add(TxtRes, fixed(AnyTyped("Resol.")));
    add(TxtAng, caption("Angle ", LabAng));
    add(CmbFr, fixed(FreqTyped("Freq")));
    add(TxtDist, fixed(AnyTyped("Dist. (Km)")));
    add(TxtZ, fixed(AnyTyped("Z-max (m)")));
    for (int i = 0; i < 3; ++i) add(TxtFr[i], fixed(SweepRange(i)));
    static const char* const kWay[] = {"Forward ", "Backward "};
    for (int i = 0; i < 2; ++i) {
        add(TxtT[i], caption(kWay[i], LabT));
        add(TxtP[i], caption(kWay[i], LabP));
        add(TxtdT[i], caption(kWay[i], LabdT));
        add(TxtdP[i], caption(kWay[i], LabdP));
    }
    static const char* const kAxis[] = {"X ", "Y ", "Z "};
    static const char* const kPart[] = {"Start", "Stop", "Step"};
    // The name in the message comes from the place in the grid: k = 5 gives "Y Step".
    for (int k = 0; k < 9; ++k) add(Txt[k], fixed(AnyTyped(std::string(kAxis[k / 3]) + kPart[k % 3])));
    add(TxtPhi, caption("", LabPhi));
    add(TxtBeam, caption("", LabBeam));
    add(TxtPwr, fixed({"Power", 0, kLargestTyped, true}));
    add(TxtSSN, fixed({"SSN", 0}));
}

bool Gen::BoxesTaken() {
    // The focused box comes first, since Enter does not move the focus and its text has not been
    // checked yet. The loop then tests the boxes the user can see and edit; a bad text in the
    // hidden frame of another function does not block the run.
    if (!m_boxes->LeaveFocused()) return false;
    for (QWidget* box : m_numbers)
        if (box->isVisibleTo(this) && box->isEnabled() && !m_boxes->Holds(box)) return false;
    return true;
}

void Gen::Close() {
    // Tells closeEvent that slot 0 holds a decision, which it must not replace by Exit.
    m_taking = true;
    close();
}

// Functions 2 and 3: the resolution, the point estimate of one cut, the
// single cut's angle, the frequency or the sweep with its directions.
bool Gen::TakeFar() {
    // The resolution is checked before anything divides by it: Enter takes
    // the box as typed, without the check on leaving it.
    if (AngRes < 0 || AngRes > 180) {
        Message("0 <= Resolution <= 180", platform::MbOkOnly);
        return false;
    }
    // Zero has passed the range check above, but a far-field pattern needs a step; only the sweep
    // can do without one.
    if (GenMode == 2 && AngRes <= 0) {
        Message("Resolution equal zero only allowed for Freq-loop", platform::MbInformation);
        return false;
    }
    // A zero resolution (function 3) asks for the two directions only.
    double e = AngRes > 0 && !(GenMode == 3 && PatOpt == 3) ? ToCount(360 / AngRes + 1) : 2;
    // The vertical cut holds phi and the horizontal cut theta. For the sweep both are replaced
    // further down by the forward direction.
    if (PatOpt == 2) FwdPhi = CvtPhi(Value(TxtAng));
    if (PatOpt == 1) FwdThe = CvtTheta(Value(TxtAng));
    // With a GndType other than -1 a cut through theta covers half a circle. Resolution 5 gives
    // 360 / 5 + 1 = 73 points, and half of that, 36.5, is rounded to the even 36. The horizontal
    // cut keeps its 73.
    if (PatOpt != 1 && GndType != -1) e = ToCount(e / 2);
    if (e > PntCap) {
        Message("Total of " + Str(e) + " exceeds max. of" + Str(PntCap) + " field points.",
                platform::MbCritical);
        return false;
    }
    if (GenMode == 2) {
        // This is advice and no refusal: the run goes on after the message.
        if (Xnda % 10 != 0 && PatOpt != 3)
            Message("Use 'Full' pattern for Average-Gain test\nor to get Radiation Efficiency.",
                    platform::MbInformation);
        GenFreq = Val(Text(CmbFr));
        return true;
    }
    // From here on only the sweep (mode 3) is left. Its directions come from the forward boxes,
    // and the remaining boxes go to ChkGen as text.
    FwdThe = CvtTheta(Value(TxtT[0]));
    FwdPhi = CvtPhi(Value(TxtP[0]));
    GenFields fields;
    fields.resEnabled = TxtRes->isEnabled();
    fields.dT = {Text(TxtdT[0]), Text(TxtdT[1])};
    fields.dP = {Text(TxtdP[0]), Text(TxtdP[1])};
    fields.backT = Text(TxtT[1]);
    fields.backP = Text(TxtP[1]);
    for (int i = 0; i < 3; ++i) fields.fr[i] = Text(TxtFr[i]);
    // -1 is the answer that lets the dialog close; another value counts as a refusal.
    return ChkGen(fields, PatOpt) == -1;
}

// Function 4: the near-field grid in metres and its point count.
bool Gen::TakeNear() {
    // The cells take the order of the boxes, start, stop and step for each axis, so j, j + 1 and j
    // + 2 below belong to one axis.
    for (int k = 0; k < 9; ++k) GridXYZ[k] = ToMtr(Value(Txt[k]));
    double e = 1;
    for (int j = 0; j < 9; j += 3) {
        const double span = GridXYZ[j + 1] - GridXYZ[j];
        double& step = GridXYZ[j + 2];
        // Step 0 is accepted on an axis whose start equals its stop, such as the flat axes that
        // the test button produces.
        if (step == 0 && span != 0) {
            Message("Stepsize too small.", platform::MbCritical);
            return false;
        }
        // Written into GridXYZ itself through the reference: the division below stays defined, and
        // the axis counts as 0 / 1 + 1 = 1 point.
        if (step == 0) step = 1;
        // A step against the direction from start to stop would ask the
        // engine for a negative number of points.
        if (span / step < 0) {
            Message("Step and Stop - Start differ in sign.", platform::MbCritical);
            return false;
        }
        // The same count as in Txt_Validate, so the total shown in the dialog is the one held
        // against PntCap.
        e = ToCount((span / step + 1) * e);
    }
    if (e > PntCap) {
        Message("Total of " + Str(e) + " exceeds max. of" + Str(PntCap) + " field points.",
                platform::MbCritical);
        return false;
    }
    return true;
}
