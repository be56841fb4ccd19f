/*
 * Drives the window where a user picks variables, goals and a kind of run, and then starts, stops
 * or resumes that run. The controls come from one table, and a second table of function/option
 * codes decides which of them show. A change of function or option flows through CmbFnc_Click,
 * CmbOpt_Click, ApplyTags and UpdFlds in that order, each relying on what the one before has set.
 * Start checks the boxes, copies them into state shared with the run code (GenMode, GainCol,
 * AngRes, GridXYZ, the Var arrays), opens the log and runs the loop inside the click handler.
 * Events that arrive meanwhile reach the loop through StopReq, so KeyDown has to clear it after a
 * key that is not a halt. A window closed during a run stores its settings at once but is freed in
 * EndRun.
 */
#include "tools/optimizer/Op.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "model/ReadInp.h"
#include "model/SegRef.h"
#include "model/Symbols.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/core/FileNumbers.h"
#include "platform/core/Keys.h"
#include "platform/ui/Grid.h"
#include "platform/ui/PicBox.h"
#include "platform/ui/TextLine.h"
#include "run/ChkGen.h"
#include "run/GenStrings.h"
#include "run/Results.h"
#include "shell/Gen.h"
#include "shell/M.h"
#include "shell/TypedBoxes.h"
#include "shell/WinPlace.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"
#include "shell/lib/TypedAsk.h"
#include "shell/lib/Units.h"

namespace {

using platform::Ctl;
// The window's code for SingleWindow and for its stored place. It equals the key code of F12, the
// key that KeyDown takes as start or resume.
constexpr int kCode = 123;
// The key code of Escape, stored in StopReq as the request to end a run. The Stop button and a
// close during a run store the same value, so the loop has one thing to look for.
constexpr int kStop = 27;
constexpr int kWidth = 8625;
constexpr int kHeight = 7395;
constexpr const char* kTitle = "Optimizer";
// Indexed by Fn(), so the order has to follow the items of CmbFnc. EndRun rebuilds the running
// title from these names and compares it with the window's title.
const char* const kRunNames[] = {"Evolver", "Optimizer", "Sweeper", "Conv-test"};
// Entries 1 to 7 are the goals, with the same index as TxtW, LabW and OptGoals.FomTarget. Entry 0
// heads the run column of the result grid.
const char* const kGoalHeads[] = {"Run:", "SWR", "Gain", "F/B", "F/R", "R-in", "X-in", "Rad."};

// Every control at its default place (twips).
const platform::ControlRow kControls[] = {
    {"Fra", Ctl::Frame, {60, 0, 8505, 3900}, "Settings"},
    {"Label2", Ctl::Label, {120, 270, 800, 255}, "Function", "Fra"},
    {"CmbFnc", Ctl::DropList, {900, 240, 1260, 315}, "Evolve|Optimize|Sweep|Conv-test", "Fra"},
    {"Label3", Ctl::Label, {120, 630, 780, 255}, "Option", "Fra"},
    {"CmbOpt", Ctl::DropList, {900, 600, 1260, 315}, "", "Fra"},
    {"CmdGA", Ctl::Button, {900, 600, 1260, 315}, "GA", "Fra"},
    {"LabVar", Ctl::Label, {120, 1020, 1500, 255}, "Variables", "Fra"},
    {"LstVar", Ctl::List, {120, 1260, 1500, 2520}, "", "Fra"},
    {"LabOp", Ctl::Label, {1680, 1020, 1000, 255}, "Selected", "Fra"},
    {"LstOp", Ctl::List, {1680, 1260, 1000, 2520}, "", "Fra"},
    {"Label1(0)", Ctl::Label, {2760, 1020, 720, 255}, "Min.", "Fra"},
    {"TxtM(0)", Ctl::Text, {2760, 1260, 720, 285}, "", "Fra"},
    {"LstM(0)", Ctl::List, {2760, 1560, 720, 2220}, "", "Fra"},
    {"Label1(1)", Ctl::Label, {3540, 1020, 720, 255}, "Max.", "Fra"},
    {"TxtM(1)", Ctl::Text, {3540, 1260, 720, 285}, "", "Fra"},
    {"LstM(1)", Ctl::List, {3540, 1560, 720, 2220}, "", "Fra"},

    {"FraFom", Ctl::Frame, {4440, 150, 3960, 3690}, "", "Fra"},
    {"LabOpt", Ctl::Label, {0, 60, 3900, 255}, "Weighting factors (FOM) in %:", "FraFom"},
    {"ChkSurf", Ctl::Check, {0, 960, 2580, 255}, "Surf-wave at distance = ", "FraFom"},
    {"TxtDist", Ctl::Text, {2640, 930, 660, 285}, "", "FraFom"},
    {"LabKm", Ctl::Label, {3360, 960, 480, 255}, "Km", "FraFom"},
    {"LabT", Ctl::Label, {0, 1320, 600, 255}, "Theta", "FraFom"},
    {"TxtT(0)", Ctl::Text, {600, 1290, 540, 285}, "", "FraFom"},
    {"TxtT(1)", Ctl::Text, {1200, 1290, 540, 285}, "", "FraFom"},
    {"LabP", Ctl::Label, {0, 1650, 600, 255}, "Phi", "FraFom"},
    {"TxtP(0)", Ctl::Text, {600, 1620, 540, 285}, "", "FraFom"},
    {"TxtP(1)", Ctl::Text, {1200, 1620, 540, 285}, "", "FraFom"},
    {"Line1", Ctl::Rule, {1800, 1440, 15, 360}, "", "FraFom"},
    {"CmbG", Ctl::DropList, {1920, 1290, 1200, 315}, "", "FraFom"},
    {"LabRes", Ctl::Label, {1800, 1650, 1020, 255}, "Resolution", "FraFom"},
    {"TxtRes", Ctl::Text, {2820, 1620, 480, 285}, "", "FraFom"},
    {"Label4", Ctl::Label, {3360, 1650, 480, 255}, "deg.", "FraFom"},
    {"Line2", Ctl::Rule, {0, 1920, 3900, 15}, "", "FraFom"},
    {"LabdT", Ctl::Label, {0, 2010, 600, 255}, "d-The", "FraFom"},
    {"TxtdT(0)", Ctl::Text, {600, 1980, 540, 285}, "", "FraFom"},
    {"TxtdT(1)", Ctl::Text, {1200, 1980, 540, 285}, "", "FraFom"},
    {"LabdP", Ctl::Label, {1920, 2010, 600, 255}, "d-Phi", "FraFom"},
    {"TxtdP(0)", Ctl::Text, {2520, 1980, 540, 285}, "", "FraFom"},
    {"TxtdP(1)", Ctl::Text, {3120, 1980, 540, 285}, "", "FraFom"},
    {"ChkFr", Ctl::Check, {0, 2640, 1380, 255}, "Freq-sweep", "FraFom"},
    {"ChkAbs", Ctl::Check, {0, 2640, 1800, 255}, "Use fixed stepsize", "FraFom"},
    {"LabFr(0)", Ctl::Label, {1440, 2370, 1020, 240}, "Start", "FraFom"},
    {"LabFr(1)", Ctl::Label, {2280, 2370, 780, 240}, "Stop", "FraFom"},
    {"LabFr(2)", Ctl::Label, {3120, 2370, 780, 240}, "Step", "FraFom"},
    {"TxtFr(0)", Ctl::Text, {1440, 2610, 780, 285}, "", "FraFom"},
    {"TxtFr(1)", Ctl::Text, {2280, 2610, 780, 285}, "", "FraFom"},
    {"TxtFr(2)", Ctl::Text, {3120, 2610, 780, 285}, "", "FraFom"},
    {"CmbFr", Ctl::Combo, {1440, 2610, 1200, 315}, "", "FraFom"},
    {"LabCnt", Ctl::Label, {0, 3000, 1200, 255}, "Nr. of steps", "FraFom"},
    {"TxtCnt", Ctl::Text, {1320, 2970, 600, 285}, "", "FraFom"},
    {"CmdOpt", Ctl::Button, {0, 3300, 1200, 375}, "Start", "FraFom"},
    {"CmdFile", Ctl::Button, {1320, 3300, 1500, 375}, "Update NEC-file", "FraFom"},
    {"CmdCancel", Ctl::Button, {2940, 3300, 960, 375}, "Exit", "FraFom"},

    {"LabR", Ctl::Label, {60, 3960, 3000, 255}, "Calculated results:"},
    {"GrdR", Ctl::Grid, {60, 4200, 6435, 2400}},
    {"LabS", Ctl::Label, {6555, 3960, 2000, 255}, "Variable Sensivity:"},
    {"GrdS", Ctl::Grid, {6555, 4200, 2010, 1080}},
    {"LabO", Ctl::Label, {6555, 5340, 2000, 255}, "Variable Values:"},
    {"GrdO", Ctl::Grid, {6555, 5580, 2010, 1020}},
    {"CmdShow", Ctl::Button, {60, 6660, 1320, 375}, "Show Log"},
    {"CmdPlot", Ctl::Button, {1440, 6660, 1320, 375}, "Plot result"},
    {"Pbar", Ctl::Picture, {60, 7080, 8505, 240}},

    // The Evolver's settings, shown over the grids while the run is idle.
    {"FraGA", Ctl::Frame, {60, 3960, 8505, 2640}, "GA settings"},
    {"LabMaxG", Ctl::Label, {120, 330, 1500, 255}, "Max-generation", "FraGA"},
    {"TxtMaxG", Ctl::Text, {1680, 300, 600, 285}, "", "FraGA"},
    {"LabPop", Ctl::Label, {120, 660, 1500, 255}, "Population size", "FraGA"},
    {"TxtPop", Ctl::Text, {1680, 630, 600, 285}, "", "FraGA"},
    {"LabSame", Ctl::Label, {120, 990, 3000, 255}, "Halt if           % same Fitness", "FraGA"},
    {"TxtSame", Ctl::Text, {720, 960, 540, 285}, "", "FraGA"},
    {"ChkExp", Ctl::Check, {120, 1320, 2700, 255}, "Exponential ranking", "FraGA"},
    {"LabExp", Ctl::Label, {120, 1650, 1500, 255}, "'Exponentiality'", "FraGA"},
    {"TxtExp", Ctl::Text, {1680, 1620, 600, 285}, "", "FraGA"},
    {"ChkSeed", Ctl::Check, {120, 1980, 2700, 255}, "Seed with curr-data", "FraGA"},
    {"LabKeep", Ctl::Label, {120, 2310, 4800, 255}, "Save best file for last         generations ", "FraGA"},
    {"TxtKeep", Ctl::Text, {2100, 2280, 540, 285}, "", "FraGA"},
    {"LabSelOp", Ctl::Label, {3300, 330, 1500, 255}, "Selection Oper.", "FraGA"},
    {"CmbSel",
     Ctl::DropList,
     {4860, 300, 1380, 315},
     "Roul-wheel|S.U.S.|Tournament|Top-percent|Random",
     "FraGA"},
    {"LabSel", Ctl::Label, {6300, 330, 1020, 255}, "Tour-size", "FraGA"},
    {"TxtSel", Ctl::Text, {7380, 300, 600, 285}, "", "FraGA"},
    {"LabRepl", Ctl::Label, {3300, 660, 1500, 255}, "Chro's to re-use", "FraGA"},
    {"TxtRepl", Ctl::Text, {4860, 630, 600, 285}, "", "FraGA"},
    {"LabXovOp", Ctl::Label, {3300, 990, 1500, 255}, "Crossover Oper.", "FraGA"},
    {"CmbXov",
     Ctl::DropList,
     {4860, 960, 1380, 315},
     "Arithmic|Heuristic|Blend-X|S.B.X.|1-Point|2-Point|Uniform",
     "FraGA"},
    {"LabXov", Ctl::Label, {6300, 990, 1020, 255}, "Alpha", "FraGA"},
    {"TxtXov", Ctl::Text, {7380, 960, 600, 285}, "", "FraGA"},
    {"LabXop", Ctl::Label, {3300, 1320, 1500, 255}, "Crossover Prob.", "FraGA"},
    {"TxtXop", Ctl::Text, {4860, 1290, 600, 285}, "", "FraGA"},
    {"LabXopPct", Ctl::Label, {5520, 1320, 300, 255}, "%", "FraGA"},
    {"LabMutOp", Ctl::Label, {3300, 1650, 1500, 255}, "Mutation Oper.", "FraGA"},
    {"CmbMut", Ctl::DropList, {4860, 1620, 1380, 315}, "Boundary|Uniform|Gaussian|None-unif.", "FraGA"},
    {"LabMut", Ctl::Label, {6300, 1650, 1020, 255}, "Depend.", "FraGA"},
    {"TxtMut", Ctl::Text, {7380, 1620, 600, 285}, "", "FraGA"},
    {"LabMuP", Ctl::Label, {3300, 1980, 1500, 255}, "Mutation Prob.", "FraGA"},
    {"TxtMuP", Ctl::Text, {4860, 1950, 600, 285}, "", "FraGA"},
    {"LabMuPPct", Ctl::Label, {5520, 1980, 300, 255}, "%", "FraGA"},
    {"CmdDef", Ctl::Button, {7260, 2160, 1080, 375}, "Default", "FraGA"},
};

// The tags: in which function/option codes a control is hidden.
const std::pair<const char*, const char*> kTags[] = {
    {"CmdGA", "1*,2*,3*"},  {"FraGA", "1*,2*,3*"}, {"CmbOpt", "0*"},      {"CmbFr", "2*,3*"},
    {"ChkFr", "2*,3*"},     {"TxtFr(0)", "2*,3*"}, {"TxtFr(1)", "2*,3*"}, {"TxtFr(2)", " 2*,3*"},
    {"LabFr(0)", "2*,3*"},  {"LabFr(1)", "2*,3*"}, {"LabFr(2)", "2*,3*"}, {"TxtdT(0)", "2*,3*"},
    {"TxtdT(1)", "2*,3*"},  {"TxtdP(0)", "2*,3*"}, {"TxtdP(1)", "2*,3*"}, {"LabdT", "2*,3*"},
    {"LabdP", "2*,3*"},     {"LabOpt", "2*,3*"},   {"TxtCnt", "0*,1*"},   {"LabCnt", "0*,1*"},
    {"ChkAbs", "0*,1*,3*"}, {"GrdS", "0*,2*,3*"},  {"LabS", "0*,2*,3*"},  {"LstVar", "3*"},
    {"LstOp", "3*"},        {"LabVar", "3*"},      {"LabOp", "3*"},       {"CmbG", "23,24"},
    {"ChkSurf", "23,24"},   {"TxtDist", "23,24"},  {"TxtRes", "23,24"},   {"TxtT(0)", "23,24"},
    {"TxtT(1)", "23,24"},   {"TxtP(1)", "23,24"},  {"LabT", "23,24"},     {"LabRes", "23,24"},
    {"LabKm", "23,24"},     {"Label4", "23,24"},   {"Line1", "23,24"},    {"Line2", "23,24"},
};

// Gives the names the control table uses for arrays: At("TxtM", 1) is "TxtM(1)".
QString At(const char* name, int i) { return QStringLiteral("%1(%2)").arg(name).arg(i); }
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }
// Reads the text with no range check. A run relies on BoxesHold having passed before these numbers
// are used.
double Num(const QLineEdit* box) { return Val(S(box->text())); }
double Num(const QComboBox* box) { return Val(S(box->currentText())); }
// Clamped before the cast, since converting a double outside the range of int is undefined. In the
// default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundInt(double x) {
    return static_cast<int>(std::clamp(std::nearbyint(x), -2147483647.0, 2147483647.0));
}
// A caption as the name of its box in messages: blanks run together, no
// "=" at the end ("Surf-wave at distance = " names "Surf-wave at distance").
std::string Named(const QString& caption) {
    // simplified() trims the ends and turns inner runs of blanks into one, so "Halt if           %
    // same Fitness" becomes "Halt if % same Fitness". The loop has to look for blanks as well,
    // because chopping the "=" leaves the blank before it at the end.
    QString name = caption.simplified();
    while (name.endsWith('=') || name.endsWith(' ')) name.chop(1);
    return S(name);
}
// A stored field of a number box; a field never stored reads as 0 and
// shows so.
QString NumberField(const std::string& field) { return field.empty() ? QStringLiteral("0") : Q(field); }
TypedRange Whole(std::string name, double lo, double hi) { return {std::move(name), lo, hi, false, true}; }
TypedRange Frequency(std::string name) { return {std::move(name), 0, kLargestTyped, true}; }

}  // namespace

// The run's progress bar on the picture box.
class OpProgress : public ProgressView {
public:
    explicit OpProgress(platform::PicBox* box) : m_box(box) {}
    void ClearBar() override { m_box->Cls(); }
    // The percentage serves directly as the x coordinate, which works because Form_Load scales the
    // box to run from -1 to 101. The box is cleared first, or a lower value would leave the end of
    // the longer bar standing.
    void DrawBar(double percent) override {
        m_box->Cls();
        m_box->Line(0, 0, std::clamp(percent, 0.0, 100.0), 100, 0xFF0000, platform::PicBox::BF);
    }

private:
    // Borrowed from the window, not owned. The progress view has to be withdrawn with
    // SetOptimizerBar(nullptr) before the box goes.
    platform::PicBox* m_box;
};

// The order counts: ConnectHandlers uses the pointers that BuildControls looks up, and AddBoxes
// reads the captions of the finished labels. The connected lambdas use m_boxes, which exists from
// AddBoxes on, so no bound row may be selected before that.
Op::Op() : SingleWindow(kCode, QStringLiteral("Optimizer and Evaluator (F12)"), {0, 0, kWidth, kHeight}) {
    SetFormFont(QStringLiteral("MS Sans Serif"), 8.25, true);
    BuildControls();
    ConnectHandlers();
    AddBoxes();
}

Op::~Op() {
    // The bar is withdrawn before its object is deleted, so that progress code cannot draw through
    // a dangling pointer. m_progress is made in Form_Load, hence the test.
    if (m_progress) SetOptimizerBar(nullptr);
    delete m_progress;
}

void Op::BuildControls() {
    // Has to come first: the lookups by name below find the controls that this call makes from the
    // table.
    Build(kControls);
    Fra = Control<QGroupBox>("Fra");
    FraFom = Control<QGroupBox>("FraFom");
    FraFom->setFlat(true);
    FraFom->setStyleSheet(QStringLiteral("QGroupBox{border:0;}"));
    // It covers the bound lists where a function does not use them.
    FraFom->setAutoFillBackground(true);
    FraFom->raise();
    FraGA = Control<QGroupBox>("FraGA");
    // It lies over the grids while the settings are edited.
    FraGA->setAutoFillBackground(true);
    FraGA->raise();
    CmbFnc = Control<QComboBox>("CmbFnc");
    CmbOpt = Control<QComboBox>("CmbOpt");
    CmbOpt->setToolTip(QStringLiteral("Set first run behavour"));
    CmbG = Control<QComboBox>("CmbG");
    CmbFr = Control<QComboBox>("CmbFr");
    CmbFr->setToolTip(QStringLiteral("Select or Enter frequency"));
    CmbSel = Control<QComboBox>("CmbSel");
    CmbXov = Control<QComboBox>("CmbXov");
    CmbMut = Control<QComboBox>("CmbMut");
    CmdGA = Control<QPushButton>("CmdGA");
    CmdOpt = Control<QPushButton>("CmdOpt");
    CmdFile = Control<QPushButton>("CmdFile");
    CmdCancel = Control<QPushButton>("CmdCancel");
    CmdShow = Control<QPushButton>("CmdShow");
    CmdPlot = Control<QPushButton>("CmdPlot");
    LstVar = Control<QListWidget>("LstVar");
    LstVar->setToolTip(QStringLiteral("Select variable(s) to modify (Ctrl+A for all)"));
    LstOp = Control<QListWidget>("LstOp");
    for (int i = 0; i < 2; ++i) {
        LstM[i] = Control<QListWidget>(At("LstM", i));
        TxtM[i] = Control<QLineEdit>(At("TxtM", i));
        TxtT[i] = Control<QLineEdit>(At("TxtT", i));
        TxtP[i] = Control<QLineEdit>(At("TxtP", i));
        TxtdT[i] = Control<QLineEdit>(At("TxtdT", i));
        TxtdP[i] = Control<QLineEdit>(At("TxtdP", i));
    }
    for (int i = 0; i < 3; ++i) {
        TxtFr[i] = Control<QLineEdit>(At("TxtFr", i));
        LabFr[i] = Control<QLabel>(At("LabFr", i));
    }
    // The seven goal columns are made here and not in the table. They stand 555 twips apart and
    // are 525 wide, which leaves a gap of 30: column 3 starts at 1110, and column 7 ends at 6 *
    // 555 + 525 = 3855, inside the 3960 of the frame. FraFom is their parent and owns them.
    for (int k = 1; k <= 7; ++k) {
        LabW[k] = new QLabel(Q(kGoalHeads[k]), FraFom);
        platform::MoveTwips(LabW[k], {(k - 1) * 555, 330, 525, 255});
        TxtW[k] = new platform::TextLine(FraFom);
        platform::MoveTwips(TxtW[k], {(k - 1) * 555, 585, 525, 285});
        // The right button opens the goal menu only, not the box's own.
        TxtW[k]->setContextMenuPolicy(Qt::PreventContextMenu);
        // Sweep and Conv-test have no figure of merit, so the weights are hidden there. These
        // boxes need their tag here because kTags finds its controls by table name.
        m_tags.insert(TxtW[k], QStringLiteral("2*,3*"));
    }
    for (int k : {1, 2}) {
        LabW[k]->setToolTip(QStringLiteral("Click left to toggle, right for options"));
        TxtW[k]->setToolTip(QStringLiteral("Click left to toggle, right for options"));
    }
    TxtW[7]->setToolTip(QStringLiteral("Click right for options"));
    LabW[7]->setToolTip(QStringLiteral("(Radiation) efficiency"));
    TxtDist = Control<QLineEdit>("TxtDist");
    TxtRes = Control<QLineEdit>("TxtRes");
    TxtCnt = Control<QLineEdit>("TxtCnt");
    LabT = Control<QLabel>("LabT");
    LabP = Control<QLabel>("LabP");
    LabdT = Control<QLabel>("LabdT");
    LabdP = Control<QLabel>("LabdP");
    ChkSurf = Control<QCheckBox>("ChkSurf");
    ChkFr = Control<QCheckBox>("ChkFr");
    ChkAbs = Control<QCheckBox>("ChkAbs");
    // Checked and hidden is a starting state. CmbOpt_Click sets the mark again from the visibility
    // that the tags give.
    ChkAbs->setChecked(true);
    ChkAbs->hide();
    ChkExp = Control<QCheckBox>("ChkExp");
    ChkSeed = Control<QCheckBox>("ChkSeed");
    TxtMaxG = Control<QLineEdit>("TxtMaxG");
    TxtKeep = Control<QLineEdit>("TxtKeep");
    TxtPop = Control<QLineEdit>("TxtPop");
    TxtSame = Control<QLineEdit>("TxtSame");
    TxtExp = Control<QLineEdit>("TxtExp");
    TxtSel = Control<QLineEdit>("TxtSel");
    TxtRepl = Control<QLineEdit>("TxtRepl");
    TxtXov = Control<QLineEdit>("TxtXov");
    TxtXop = Control<QLineEdit>("TxtXop");
    TxtMut = Control<QLineEdit>("TxtMut");
    TxtMuP = Control<QLineEdit>("TxtMuP");
    LabSel = Control<QLabel>("LabSel");
    LabXov = Control<QLabel>("LabXov");
    LabMut = Control<QLabel>("LabMut");
    LabExp = Control<QLabel>("LabExp");
    CmdDef = Control<QPushButton>("CmdDef");
    GrdR = Control<platform::Grid>("GrdR");
    GrdS = Control<platform::Grid>("GrdS");
    GrdO = Control<platform::Grid>("GrdO");
    Pbar = Control<platform::PicBox>("Pbar");
    // There is no result to write into the model yet; EndRun enables the button once a run has
    // computed something.
    CmdFile->setEnabled(false);
    FraGA->hide();
    // Lists, boxes and grids take the plain font; captions stay bold.
    QFont plain = font();
    plain.setBold(false);
    // The search goes through nested frames and includes the weight boxes made above, so this loop
    // has to stay behind the code that makes them.
    for (QWidget* w : Client()->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QListWidget*>(w) ||
            qobject_cast<platform::Grid*>(w) || qobject_cast<QComboBox*>(w))
            w->setFont(plain);
    // The table's codes join the weight boxes' tags in m_tags, which ApplyTags walks as one list.
    for (const auto& [name, tag] : kTags)
        m_tags.insert(Control(QString::fromLatin1(name)), QString::fromLatin1(tag));

    // One menu serves all the goals. GoalMenu sets the check marks for the goal that was clicked
    // before it shows the menu.
    target = new QMenu(this);
    const char* const targets[] = {"Minimize", "Maximize", "Set target", "Good enough"};
    for (int i = 0; i < 4; ++i) {
        tar[i] = target->addAction(QString::fromLatin1(targets[i]));
        // The actions are in no action group, so Qt does not make them exclusive. GoalMenu clears
        // the other marks itself.
        tar[i]->setCheckable(true);
    }
    target->addSeparator();
    fr_ = target->addMenu(QStringLiteral("Freq-sweep"));
    const char* const averages[] = {"use Average value", "use Minimum", "use Maximum"};
    for (int i = 0; i < 3; ++i) {
        aver[i] = fr_->addAction(QString::fromLatin1(averages[i]));
        aver[i]->setCheckable(true);
    }
}

void Op::ConnectHandlers() {
    // activated comes from a choice by the user and not from setCurrentIndex. Code that sets one
    // of these lists therefore has to call the handler itself, as Form_Load and CmdDef_Click do.
    connect(CmbFnc, &QComboBox::activated, this, [this] { CmbFnc_Click(); });
    connect(CmbOpt, &QComboBox::activated, this, [this] { CmbOpt_Click(); });
    connect(CmdOpt, &QPushButton::clicked, this, [this] { CmdOpt_Click(); });
    // Goes through closeEvent, as closing by the title bar does, so both take the same path when a
    // run is on.
    connect(CmdCancel, &QPushButton::clicked, this, [this] { close(); });
    connect(CmdGA, &QPushButton::clicked, this, [this] { FraGA->setVisible(!FraGA->isVisible()); });
    connect(CmdShow, &QPushButton::clicked, this, [this] { CmdShow_Click(); });
    connect(CmbSel, &QComboBox::activated, this, [this] { CmbSel_Click(); });
    connect(CmbXov, &QComboBox::activated, this, [this] { CmbXov_Click(); });
    connect(CmbMut, &QComboBox::activated, this, [this] { CmbMut_Click(); });
    connect(ChkExp, &QCheckBox::clicked, this, [this] { ChkExp_Click(); });
    connect(CmdDef, &QPushButton::clicked, this, [this] { CmdDef_Click(); });
    connect(CmdPlot, &QPushButton::clicked, this, [this] { CmdPlot_Click(); });
    connect(CmdFile, &QPushButton::clicked, this, [this] { CmdFile_Click(); });
    // The items read "name=value"; LstClick cuts the value off. The empty bounds ask it for its
    // own proposals.
    connect(LstVar, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { LstClick(S(item->text()), "", ""); });
    // The items here are bare names that are already selected, so the same call takes the clicked
    // variable off.
    connect(LstOp, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { LstClick(S(item->text()), "", ""); });
    for (int i = 0; i < 2; ++i) {
        // The two bound lists keep the same current row. Setting the row of the other list raises
        // this handler there, which sets this list's row in turn; that is no change any more, so
        // the exchange ends after one round.
        connect(LstM[i], &QListWidget::currentRowChanged, this, [this, i](int row) {
            // The row is -1 when a list has no current item, as after the last variable is taken
            // off, and item(-1) would be null.
            if (row < 0) return;
            LstM[1 - i]->setCurrentRow(row);
            TxtM[i]->setText(LstM[i]->item(row)->text());
            // A box being typed into starts afresh on the row's text: a text
            // it refuses later gives back this row's bound, not the one of
            // the row it showed before.
            m_boxes->Rebase(TxtM[i]);
            TxtM[i]->selectAll();
        });
        connect(LstM[i], &QListWidget::itemClicked, this, [this, i] { TxtM[i]->setFocus(); });
        // Writes each keystroke through to the current row, so the lists, and not the boxes, hold
        // the bounds. BoundsHold reads them there. A text set by the row handler above comes back
        // to its own row unchanged.
        connect(TxtM[i], &QLineEdit::textChanged, this, [this, i](const QString& text) {
            if (QListWidgetItem* item = LstM[i]->currentItem()) item->setText(text);
        });
    }
    // Listens to currentIndexChanged and not activated, because UpdFlds counts on its own
    // setCurrentIndex to bring the captions, GainCol and fieldGain up to date.
    connect(CmbG, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) return;
        GainCol = index + 1;
        // Columns 4 and 5 are E-Theta and E-Phi. With the surface wave on, column 3 is E-radial,
        // also a field, so the column number alone does not decide the caption.
        const QString caption = GainCol > 3 || SurfOn() ? QStringLiteral("E-fld") : QStringLiteral("Gain");
        LabW[2]->setText(caption);
        GrdR->SetTextMatrix(0, 2, caption);
        OptGoals.fieldGain = caption == QStringLiteral("E-fld");
    });
    connect(ChkFr, &QCheckBox::clicked, this, [this] { UpdFlds(); });
    connect(ChkSurf, &QCheckBox::clicked, this, [this] { UpdFlds(); });
    // The result tells the preview whether the key is used up. KeyDown returns true for the keys
    // it handles.
    SetKeyPreview([this](QKeyEvent* event) {
        const platform::KeyDown key = platform::TranslateKey(event->key(), event->modifiers());
        return KeyDown(key.keyCode, key.shift);
    });
    auto coupled = [](platform::Grid* from, platform::Grid* to) {
        from->onRowColChange = [from, to] {
            // Row 0 is the heading. For other rows the second grid takes over the first visible
            // row, so a run's values and its results stay side by side.
            if (from->Row() != 0) to->SetTopRow(from->TopRow());
        };
    };
    coupled(GrdO, GrdR);
    coupled(GrdR, GrdO);
    for (platform::Grid* grid : {GrdR, GrdS, GrdO})
        grid->onKeyDown = [](QKeyEvent* event) {
            const platform::KeyDown key = platform::TranslateKey(event->key(), event->modifiers());
            KeyCmd(key.keyCode, key.shift);
            return false;
        };
}

// 0 Evolve, 1 Optimize, 2 Sweep, 3 Conv-test, in the order of the items in the control table. The
// tags, kRunNames and the codes in CmbOpt_Click depend on this numbering.
int Op::Fn() const { return CmbFnc->currentIndex(); }

bool Op::FixedSteps() const { return ChkAbs->isChecked() || OptLinStep != 0; }

std::string Op::GoalCaption(int k) const { return S(LabW[k]->text()); }

// The settings are loaded before the visibility of the exponent box is derived from them, and
// CmbFnc_Click comes last because it works on the filled boxes, grids and goals.
void Op::Form_Load() {
    Move(0, 0, kWidth, kHeight);
    const int screenW = platform::PixelsToTwips(screen()->geometry().width());
    const int screenH = platform::PixelsToTwips(screen()->geometry().height());
    GetPos(kCode, this, kHeight, kWidth, (screenH - kHeight) / 3, screenW - kWidth);
    // Leaves a margin of one unit at either end of the 0 to 100 that DrawBar uses across, and of
    // at least 20 above and below its height.
    Pbar->Scale(-1, -20, 101, 125);
    m_progress = new OpProgress(Pbar);
    // From here on progress code can draw in this window; Form_Unload and the destructor end that.
    SetOptimizerBar(m_progress);
    // Only symbols with a literal value are offered. The text shows the value shortened to 6
    // characters, but LstClick takes the value itself from SymTab, so the shortening costs the run
    // nothing.
    for (int i = 1; i <= SymCnt; ++i)
        if (SymTab.IsLit[i] != 0) LstVar->addItem(Q(SymTab.Name[i] + "=" + FmtNumNear(SymTab.Lit[i], 6)));
    OptNVar = 0;
    ResetOptGoals();
    for (platform::Grid* grid : {GrdO, GrdS}) {
        grid->SetRows(2);
        grid->SetCols(1);
        grid->SetFixedRows(1);
        grid->SetTextMatrix(0, 0, "Run:");
        grid->SetColWidth(0, 450);
    }
    GrdR->SetRows(2);
    GrdR->SetCols(10);
    GrdR->SetFixedRows(1);
    for (int c = 0; c < 8; ++c) GrdR->SetTextMatrix(0, c, kGoalHeads[c]);
    GrdR->SetColWidth(0, 450);
    for (int c = 1; c <= 9; ++c) GrdR->SetColWidth(c, 660);
    LoadSettings();
    LabExp->setVisible(ChkExp->isChecked());
    TxtExp->setVisible(ChkExp->isChecked());
    FirstRun = -1;
    GenMode = 1;
    SrcSel = 1;
    TxtCnt->setText(QStringLiteral("10"));
    ChkSeed->setChecked(true);
    // One entry more than there can be variables, because the slots count from 1 to match OptNVar;
    // slot 0 stays unused.
    VarName.assign(MaxSymbols + 1, "");
    VarVal.assign(MaxSymbols + 1, 0);
    VarMin.assign(MaxSymbols + 1, 0);
    VarMax.assign(MaxSymbols + 1, 0);
    // Opens on Optimize. Setting the index does not raise activated, so the handler is called next
    // to set up the options, tags and fields.
    CmbFnc->setCurrentIndex(1);
    CmbFnc_Click();
}

// Fields are taken by position, so a change in the order here has to be made in StoreSettings too,
// and the other way round.
void Op::LoadSettings() {
    // A string never stored yet (the shipped settings) gives empty boxes
    // without a report, as the Generate dialog's strings do.
    for (int k = 1; k <= 7; ++k) TxtW[k]->setText(NumberField(SettingField(OptFomSet, k, true)));
    TxtRes->setText(NumberField(SettingField(OptFomSet, 8, true)));
    Xnda = RoundInt(Val(SettingField(GCRP, 2, true)));
    ChkSurf->setChecked(Val(SettingField(GCRP, 3, true)) != 0);
    TxtDist->setText(NumberField(SettingField(GCRP, 4, true)));
    PatNorm = Val(SettingField(GCRP, 5, true));
    SwZ = Val(SettingField(GCRP, 6, true));
    GainCol = RoundInt(Val(SettingField(GCRP, 7, true)));
    std::vector<std::string> freqs;
    const int chosen = FillFreqs(freqs);
    for (const std::string& f : freqs) CmbFr->addItem(Q(f));
    // FillFreqs gives both the list and the index to select in it.
    CmbFr->setCurrentIndex(chosen);
    const GcfrFields fr = ReadGcfr(GCFR);
    for (int i = 0; i < 3; ++i) TxtFr[i]->setText(Q(fr.fr[i]));
    double theta = Val(fr.fwdThe), phi = Val(fr.fwdPhi);
    // A far-field pattern on show gives its maximum's direction (whatever
    // its azimuth: the flag, not the angle, says there is one).
    if (PntCnt > 0 && PatKind >= 0 && FarPat.ExtRead[3]) {
        // An angle is taken from the pattern only if the grid has more than two points along it.
        // With fewer, the stored direction stands for that angle.
        if (GridCnt[0] > 2) theta = FarPat.Ext(3, 1);
        if (GridCnt[1] > 2) phi = FarPat.Ext(3, 2);
    }
    TxtT[0]->setText(Q(FmtDbl(CvtTheta(theta))));
    TxtP[0]->setText(Q(FmtDbl(CvtPhi(phi))));
    TxtdT[0]->setText(NumberField(fr.dT[0]));
    TxtdP[0]->setText(NumberField(fr.dP[0]));
    TxtdT[1]->setText(NumberField(fr.dT[1]));
    TxtdP[1]->setText(NumberField(fr.dP[1]));
    // Slot f - 1 of these two arrays belongs to field f of OptGaSet. A field is a text box, a list
    // index or, for field 5, the state of ChkExp, which is null in both and read after the loop.
    // For example, field 7 is CmbSel and field 8 its parameter TxtSel.
    QLineEdit* const gaTexts[] = {TxtMaxG, TxtKeep, TxtPop, TxtSame, nullptr, TxtExp, nullptr, TxtSel,
                                  TxtRepl, nullptr, TxtXov, TxtXop,  nullptr, TxtMut, TxtMuP};
    QComboBox* const gaLists[] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, CmbSel, nullptr,
                                  nullptr, CmbXov,  nullptr, nullptr, CmbMut,  nullptr, nullptr};
    for (int f = 1; f <= 15; ++f) {
        const std::string text = SettingField(OptGaSet, f, false);
        if (QLineEdit* box = gaTexts[f - 1]) box->setText(Q(text));
        if (QComboBox* list = gaLists[f - 1])
            list->setCurrentIndex(std::clamp(RoundInt(Val(text)), 0, list->count() - 1));
    }
    ChkExp->setChecked(Val(SettingField(OptGaSet, 5, false)) != 0);
}

// What is kept depends on GenCount, which CmbFnc_Click sets to 0. While it is 0, the goal, pattern
// and frequency settings stay as they were and Reload is set instead. The GA settings are stored
// in both cases.
void Op::StoreSettings() {
    if (GenCount != 0) {
        // The weights belong to Evolve and Optimize, so a sweep leaves the stored ones alone.
        // Seven weights and the resolution make the eight fields that LoadSettings reads.
        if (Fn() <= 1) {
            std::vector<std::string> fields;
            for (int k = 1; k <= 7; ++k) fields.push_back(FmtDbl(Num(TxtW[k])));
            fields.push_back(S(TxtRes->text()));
            OptFomSet = JoinSettingFields(fields);
        }
        // Fields 1 and 2 have no box in this window. They are copied over from the old string, or
        // the fields behind them would move up and be read wrongly.
        GCRP = JoinSettingFields({SettingField(GCRP, 1, false), SettingField(GCRP, 2, false),
                                  SurfOn() ? "1" : "0", S(TxtDist->text()), FmtDbl(PatNorm), FmtDbl(SwZ),
                                  std::to_string(CmbG->currentIndex() + 1)});
        GcfrFields fr;
        for (int i = 0; i < 3; ++i) fr.fr[i] = S(TxtFr[i]->text());
        // CvtTheta and CvtPhi are applied here as they are in LoadSettings when the boxes are
        // filled, and the numbers in between are those the user sees.
        fr.fwdThe = FmtDbl(CvtTheta(Num(TxtT[0])));
        fr.fwdPhi = FmtDbl(CvtPhi(Num(TxtP[0])));
        fr.dT = {S(TxtdT[0]->text()), S(TxtdT[1]->text())};
        fr.dP = {S(TxtdP[0]->text()), S(TxtdP[1]->text())};
        GCFR = WriteGcfr(fr);
    } else {
        Reload = -1;
    }
    // The order is that of gaTexts and gaLists in LoadSettings, fifteen fields in all. Lists are
    // stored as their index, so putting an item in the middle of a list would change what stored
    // settings mean.
    OptGaSet = JoinSettingFields(
        {S(TxtMaxG->text()), S(TxtKeep->text()), S(TxtPop->text()), S(TxtSame->text()),
         ChkExp->isChecked() ? "1" : "0", S(TxtExp->text()), std::to_string(CmbSel->currentIndex()),
         S(TxtSel->text()), S(TxtRepl->text()), std::to_string(CmbXov->currentIndex()), S(TxtXov->text()),
         S(TxtXop->text()), std::to_string(CmbMut->currentIndex()), S(TxtMut->text()), S(TxtMuP->text())});
}

void Op::Form_Unload() {
    // A text being typed in is checked before the settings keep it.
    m_boxes->LeaveFocused();
    // Gives back nearly all of the room; slots 0 and 1 remain, so index 1 is still valid.
    VarName.resize(2);
    VarVal.resize(2);
    VarMin.resize(2);
    VarMax.resize(2);
    CodeWindow::Form_Unload();
    KillFile(ModelDir + "opt/" + ModelName + ".ref");
    KillFile(ModelDir + "opt/" + ModelName + ".opt");
    // Has to run before the test of Reload below, as it sets Reload when no run was made. It reads
    // the boxes, so it also needs the controls to exist still.
    StoreSettings();
    // Closed before a run, it has the model loaded again: the loop's wait
    // ends now (the windows would show the deck read over the results until
    // the next key), and the loop goes back to the window it ran.
    if (Reload != 0 && ActWin > 0) ClaimControl(ActWin, false);
    View3DReset = -1;
    // A run still inside its loop sees these and returns.
    GainCol = 0;
    OptNVar = 0;
    // Puts back the segmentation choice of the main window, which Conv-test overrides together
    // with DensFac.
    if (M* main = M::IfLoaded()) AutoSeg = main->aseg->isChecked() ? -1 : 0;
    DensFac = 0;
    SetOptimizerBar(nullptr);
}

// With no run on, the base class does the whole close. During a run this object is still in use
// further up the call stack, in CmdOpt_Click, so it may be unloaded and hidden but not freed.
void Op::closeEvent(QCloseEvent* event) {
    if (!m_running) return CodeWindow::closeEvent(event);
    // Closed during a run: unload now, free the window once the run is out.
    event->accept();
    // A second close while the loop is winding down must not unload again: the settings are
    // stored, and the Var arrays already cut.
    if (m_closed) return;
    m_closed = true;
    // Set before the unloading, so the loop finds the request to end when control returns to it.
    StopReq = kStop;
    Form_Unload();
    Forget();
    hide();
}

// With a run on, this takes the way through closeEvent, which leaves the freeing to EndRun.
// Otherwise the base class unloads directly.
void Op::Unload() {
    Op* window = IfLoaded();
    if (window && window->m_running) {
        window->close();
        return;
    }
    SingleWindow<Op>::Unload();
}

void Op::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    // A resize can arrive before BuildControls has found the grids, and a minimised window has no
    // useful width.
    if (!GrdS || WindowState() == Minimized) return;
    // At the default width of 8625 this gives 2010, the width in the control table. The floor of
    // 10 keeps a very narrow window from asking for a negative width.
    const int w = std::max(10, Width() - 6615);
    platform::MoveTwips(GrdS, {6555, 4200, w, 1080});
    platform::MoveTwips(GrdO, {6555, 5580, w, 1020});
    platform::MoveTwips(Pbar, {60, 7080, std::max(10, Width() - 325), 240});
}

// ---- Functions and options ----

void Op::CmbFnc_Click() {
    // Drops the tie to earlier results: StoreSettings then keeps the old run settings, and Ctrl+A
    // may change the Evolver's selection again.
    GenCount = 0;
    // Undoes what Conv-test sets for itself, so that switching from it to another function does
    // not carry over its segment density or automatic segmentation.
    DensFac = 0;
    if (M* main = M::IfLoaded()) AutoSeg = main->aseg->isChecked() ? -1 : 0;
    CmbOpt->clear();
    switch (Fn()) {
        case 0:
            // OptMode is -1 for Evolve, 0 for Optimize and 1 for both sweeping functions.
            // PatternGoals, UpdFlds and WeightToggle branch on it.
            OptMode = -1;
            // Evolve has no options. The blank item gives the list a valid index 0 all the same.
            CmbOpt->addItem(QString());
            break;
        case 1:
            OptMode = 0;
            CmbOpt->addItems({"Default", "Ini-Incr.", "Ini-Decr."});
            break;
        case 2:
            OptMode = 1;
            CmbOpt->addItems({"Ver-patt.", "Hor-patt.", "3D-patt.", "Typ-13", "Typ-14"});
            TxtCnt->setText(QStringLiteral("10"));
            break;
        default: {
            OptMode = 1;
            CmbOpt->addItems({"Ver-patt.", "Hor-patt."});
            // Conv-test varies the segmentation, not symbols, so it turns automatic segmentation
            // on and clears the selection.
            AutoSeg = -1;
            DensFac = 1.0;
            while (OptNVar > 0) LstClick(VarName[1], "", "");
            // The loop above takes off the first selected variable until none is left, which works
            // because LstClick removes a name that is already selected and moves the later ones
            // down.
            LstOp->clear();
            LstM[0]->clear();
            LstM[1]->clear();
            OptNVar = 0;
            // Looks for the longest segment in the model. Wires without segments are passed over,
            // which also avoids dividing by 0.
            double longest = 0;
            for (int r = 1; r <= WirCnt; ++r)
                if (WireTab.Segs[r] > 0) longest = std::max(longest, WirLen(r) / WireTab.Segs[r]);
            // Without a frequency there is no wavelength to measure against.
            const double lambda = Freq > 0 ? 299.8 / Freq : 0;
            // The longest segment in thousandths of a wavelength, but at least 1 so that the
            // logarithm below is not negative. With no frequency it is 1, which proposes 0 steps,
            // and CmdOpt_Click then asks for a number.
            const double x = lambda > 0 ? std::max(1.0, 1000 * longest / lambda) : 1;
            // Counts the factors of 1.33 that lie between the longest segment and a thousandth of
            // the wavelength. At 14.99 MHz the wavelength is 20 m; a 1 m segment gives x = 50, ln
            // 50 / ln 1.33 is about 13.7, and the cast cuts this to 13 steps.
            TxtCnt->setText(QString::number(static_cast<int>(std::log(x) / std::log(1.33))));
            break;
        }
    }
    CmbOpt->setCurrentIndex(0);
    // Called by hand, since setting the index does not raise activated.
    CmbOpt_Click();
    // CmdGA and CmbOpt lie at the same place in the table, so exactly one of them may show.
    CmdGA->setVisible(Fn() == 0);
    CmbOpt->setVisible(Fn() != 0);
    FraGA->setVisible(Fn() == 0);
    if (Fn() == 0) {
        GrdR->SetTextMatrix(0, 8, "      ");
        GrdR->SetTextMatrix(0, 9, "Conv.");
        // Row 1 carries the units under the headings, so results have to start below it.
        GrdR->SetTextMatrix(1, 9, " [%]  ");
    } else {
        GrdR->SetTextMatrix(0, 8, "Res. %");
        GrdR->SetTextMatrix(0, 9, "Step %");
        GrdR->SetTextMatrix(1, 9, OptLinStep != 0 ? "(Abs)  " : "(Rel)  ");
    }
    // Optimize and Conv-test have no use for the bounds, so the goal frame moves left over the
    // Min. and Max. columns, which start at 2760. For the other two it stands at 3540 + 720 + 180
    // = 4440, right of them. The outer frame's width follows: 6840 or 8520.
    const int left = Fn() == 1 || Fn() == 3 ? 2760 : 3540 + 720 + 180;
    platform::MoveTwips(FraFom, {left, 150, 3960, 3690});
    platform::MoveTwips(Fra, {60, 0, left + 3960 + 120, 3900});
    platform::PumpEvents();
}

// The propagation sweeps run on the last Generate settings: the dialog is
// loaded unseen to read its choices and tell them, then unloaded.
std::string Op::ItsSweepNotice() {
    // Kept across the loading and unloading of the dialog and put back before returning, so
    // reading its choices does not disturb the function chosen here.
    const int optMode = OptMode;
    Gen& gen = Gen::Load();
    // Takes a list's current text or else treats the widget as a button, so nothing but these two
    // kinds may be passed to it.
    const auto text = [](const QWidget* w) {
        if (const auto* box = qobject_cast<const QComboBox*>(w)) return box->currentText().toStdString();
        return static_cast<const QPushButton*>(w)->text().toStdString();
    };
    static const std::map<char, std::string> kKinds = {
        {'M', "Map"}, {'T', "Time"}, {'D', "Dist"}, {'G', "graph"}};
    // The first letter of the field picks the word for the kind of plot. An empty field or a
    // letter not in the map leaves the word out and the rest of the notice stands.
    const std::string letter = GetFld(ItsSet, -11, "");
    const auto kind = kKinds.find(letter.empty() ? ' ' : letter[0]);
    const std::string notice = "ItsHF setting of last 'Generate' will be used :\n\n" +
                               (kind == kKinds.end() ? std::string() : kind->second) + "-plot (" +
                               text(gen.CmbPar) + ") on " + text(gen.CmbMon) + " " + text(gen.CmbSSN) + ", " +
                               text(gen.CmbTim) + " from \n" + text(gen.CmdLoc[0]) + " (" +
                               text(gen.CmdAnt[0]) + ") to " + text(gen.CmdLoc[1]) + " (" +
                               text(gen.CmdAnt[1]) + ")";
    Gen::Unload();
    OptMode = optMode;
    return notice;
}

void Op::CmbOpt_Click() {
    // Function and option in one number, as in the tags: Sweep with 3D-patt. is 10 * 2 + 2 = 22.
    // The index is -1 for an empty list and counts as 0 then.
    const int code = 10 * Fn() + std::max(0, CmbOpt->currentIndex());
    GenMode = 1;
    if (code == 22) platform::MsgBox("Note: With 3D sweep, only one pattern is shown.");
    if (code == 23 || code == 24) {
        platform::MsgBox(ItsSweepNotice());
        KeyQueue[0] = 0;
        // 23 and 24 become 13 and 14. CmdOpt_Click skips the pattern checks for any mode above 3,
        // and UpdFlds rearranges the phi box from 13 up.
        GenMode = code - 10;
    }
    // Has to come before the next two lines: ChkAbs takes its mark from the visibility set here,
    // and UpdFlds then decides among the frequency boxes that the tags have switched as a group.
    ApplyTags();
    // The tags show this box for Sweep alone, so it is marked there and cleared elsewhere.
    // isHidden tells the box's own state; isVisible would also be false while the window itself is
    // not on show yet, as during Form_Load.
    ChkAbs->setChecked(!ChkAbs->isHidden());
    UpdFlds();
    if (Fn() == 0) {
        // The parameter boxes of the chosen operators show; their values,
        // as restored from the settings, stay.
        CmbSel_Click(false);
        CmbXov_Click(false);
        CmbMut_Click(false);
    }
}

// ---- The GA frame ----

namespace {

// The parameter label's caption and the box's proposed text of each
// operator list item; an empty caption has no box.
struct OpParam {
    const char* caption;
    const char* text;
};
// The rows follow the items of CmbSel, and the next two tables those of CmbXov and CmbMut. An item
// moved in the control table has to move here too.
constexpr OpParam kSelParams[] = {{"", ""}, {"", ""}, {"Tour-size", "2"}, {"Percent.", "10"}, {"", ""}};
constexpr OpParam kXovParams[] = {{"Alpha", "0.33"}, {"", ""}, {"Alpha", "0.5"}, {"Spread", "2.0"},
                                  {"", ""},          {"", ""}, {"Ratio", "0.5"}};
constexpr OpParam kMutParams[] = {{"", ""}, {"", ""}, {"Sigma", "2.0"}, {"Depend.", "0.5"}};

// The caption does two jobs: it names the parameter, and an empty one means that the operator has
// none. GaBoxesRead goes by that, so the label is cleared before the new item is looked up. The
// proposed text is written only when defaults is true; otherwise the value in the box stays.
template <std::size_t N>
void ShowParam(const QComboBox* list, const OpParam (&params)[N], QLabel* label, QLineEdit* box,
               bool defaults) {
    label->clear();
    const int i = list->currentIndex();
    if (i >= 0 && i < static_cast<int>(N) && *params[i].caption != 0) {
        label->setText(QString::fromLatin1(params[i].caption));
        if (defaults) box->setText(QString::fromLatin1(params[i].text));
    }
    box->setVisible(!label->text().isEmpty());
}

}  // namespace

// A false argument refreshes caption and visibility alone, which CmbOpt_Click uses to keep values
// restored from the settings.
void Op::CmbSel_Click(bool defaults) { ShowParam(CmbSel, kSelParams, LabSel, TxtSel, defaults); }
void Op::CmbXov_Click(bool defaults) { ShowParam(CmbXov, kXovParams, LabXov, TxtXov, defaults); }
void Op::CmbMut_Click(bool defaults) { ShowParam(CmbMut, kMutParams, LabMut, TxtMut, defaults); }

void Op::ChkExp_Click() {
    const bool on = ChkExp->isChecked();
    // Ticking the box replaces any earlier exponent with 1.25. Form_Load sets the visibility
    // itself and does not call this, so a stored exponent survives the opening of the window.
    if (on) TxtExp->setText(QStringLiteral("1.25"));
    LabExp->setVisible(on);
    TxtExp->setVisible(on);
}

// Resets the operators with their parameters, the ranking, the re-use count and the two
// probabilities. Generation limit, population size, halt percentage, seeding and the number of
// files kept stay as the user has them. The handlers are called by hand because setChecked and
// setCurrentIndex raise neither clicked nor activated.
void Op::CmdDef_Click() {
    ChkExp->setChecked(false);
    ChkExp_Click();
    CmbSel->setCurrentIndex(0);
    CmbSel_Click();
    TxtRepl->setText(QStringLiteral("1"));
    CmbXov->setCurrentIndex(2);
    CmbXov_Click();
    TxtXov->setText(QStringLiteral("0.5"));
    TxtXop->setText(QStringLiteral("70"));
    CmbMut->setCurrentIndex(1);
    CmbMut_Click();
    TxtMuP->setText(QStringLiteral("4"));
}

void Op::ApplyTags() {
    // Each tagged control is switched both ways, so this also shows again what other code had
    // hidden. UpdFlds therefore has to follow where both set the same control, as with CmbFr and
    // TxtFr.
    const int fn = Fn(), opt = std::max(0, CmbOpt->currentIndex());
    for (auto it = m_tags.cbegin(); it != m_tags.cend(); ++it)
        it.key()->setVisible(!TagHides(S(it.value()), fn, opt));
}

// ---- Start, Stop, Resume ----

void Op::CmdOpt_Click() {
    // One button has three roles, told apart by its caption: Start, Stop and Resume. StartRun and
    // EndRun change the caption, and KeyDown reads it too.
    const bool stop = CmdOpt->text() == QStringLiteral("Stop");
    // Stop skips this check, so a text that a box refuses cannot keep the user from ending the
    // run.
    if (!stop && !m_boxes->LeaveFocused()) return;
    // Uncovers the result grids. If BoxesHold then finds a wrong text in a GA box, it brings the
    // frame back.
    FraGA->hide();
    if (stop) {
        // Only leaves the request. The loop is running in an earlier call of this same function
        // and ends when it sees the value.
        StopReq = kStop;
        return;
    }
    // Conv-test changes the segmentation and needs no variable.
    if (OptNVar == 0 && Fn() != 3) {
        platform::MsgBox("No variable(s) selected.");
        return;
    }
    if (!BoxesHold()) return;
    if (Fn() >= 2 && Num(TxtCnt) <= 0) {
        platform::MsgBox("Number of steps not set.");
        return;
    }
    // The backward direction starts equal to the forward one. The texts of the backward boxes go
    // to ChkGen with the other fields below.
    FwdThe = BackThe = CvtTheta(Num(TxtT[0]));
    FwdPhi = BackPhi = CvtPhi(Num(TxtP[0]));
    FwdGiven = true;
    GridXYZ[3] = 0;
    SecN = {0, 0, 0, 0, 0};
    AngRes = 0;
    GainCol = 3;
    // The figure of merit needs at least one weight above 0; the sweeps do not use it.
    if (Fn() <= 1) {
        bool any = false;
        for (int k = 1; k <= 7; ++k) any = any || Num(TxtW[k]) > 0;
        if (!any) {
            platform::MsgBox("No 'FOM' factor(s) specified.");
            return;
        }
    }
    OptDir = ModelDir + "opt/";
    // With an error code the call reports and does not throw. A folder that exists already is no
    // error.
    std::error_code error;
    std::filesystem::create_directories(OptDir, error);
    if (error) {
        platform::MsgBox("Cannot make the folder " + OptDir, platform::MbCritical);
        return;
    }
    GridXYZ[3] = Num(CmbFr);
    // Modes 13 and 14 run on the last Generate settings, so they pass over this block and keep the
    // GainCol of 3 set above.
    if (GenMode <= 3) {
        // A tick can remain on the check box while the tags hide it for a sweep, so the visibility
        // is asked too.
        if (ChkFr->isChecked() && ChkFr->isVisible()) GenMode = 3;
        if (TxtRes->isEnabled()) {
            AngRes = std::nearbyint(Num(TxtRes));
            // A notice, not a refusal: the run goes on with a resolution of 0.
            if (AngRes == 0 && OptMode == 1)
                platform::MsgBox("To view Far-Field pattern\ruse resolution > 0.", platform::MbInformation);
        }
        // 0 for Evolve and Optimize. For the sweeps the list index is turned round: Ver-patt.
        // gives 2, Hor-patt. 1 and 3D-patt. 0.
        const int mode = Fn() <= 1 ? 0 : 2 - CmbOpt->currentIndex();
        GenFields fields;
        fields.resEnabled = TxtRes->isEnabled();
        for (int i = 0; i < 2; ++i) {
            fields.dT[i] = S(TxtdT[i]->text());
            fields.dP[i] = S(TxtdP[i]->text());
        }
        fields.backT = S(TxtT[1]->text());
        fields.backP = S(TxtP[1]->text());
        for (int i = 0; i < 3; ++i) fields.fr[i] = S(TxtFr[i]->text());
        // Any result but -1 ends the start here, before the log is touched.
        if (ChkGen(fields, mode) != -1) return;
        // Replaces the 3 that was set before the checks with the user's own choice of gain or
        // field.
        GainCol = CmbG->currentIndex() + 1;
    }
    if (Fn() == 0) {
        const std::string error = GaSettingsError({Num(TxtPop), CmbSel->currentIndex(), Num(TxtSel)});
        if (!error.empty()) {
            platform::MsgBox(error, platform::MbExclamation);
            return;
        }
    }
    // The log is written where it lies, so that it can be shown and plotted
    // while it grows and a run that is killed leaves what it logged; a new
    // run starts it afresh, emptied through the safe save (which refuses a
    // log the user may not write and keeps the owner and links of one the
    // user may: removing it would take it from its owner). A failed write
    // is reported at the end of the run, and the log is cut back to what it
    // held before.
    const bool resume = CmdOpt->text() == QStringLiteral("Resume");
    const std::string log = ModelDir + "Optimizer.log";
    if (!resume) {
        if (FilExist(log) && (OpenF(9, log, 2) == 0 || !CloseF(9))) return;
        // A new run has nothing to offer yet. On Resume the flag stays, so a resumed run that
        // computes nothing more still leaves the earlier result for Update NEC-file.
        m_computed = false;
    }
    // Reached by both new and resumed runs. The emptying above is skipped on Resume, so this
    // opening has to keep what the log holds.
    if (OpenF(9, log, 3) == 0) return;
    // Comes after the last check that can refuse, so a start that is turned down leaves the
    // controls as they were.
    StartRun();
    if (Fn() == 0)
        Evolve();
    else
        OpRunOpt(*this);
    // Closed before EndRun, which enables the buttons that show and plot the log.
    CloseF(9);
    EndRun();
}

void Op::StartRun() {
    // The selection, function and frequency must not change under a running loop. CmdCancel being
    // disabled is also how KeyDown knows that a run is on.
    for (QWidget* w : std::initializer_list<QWidget*>{CmbFnc, CmbOpt, LstVar, LstOp, ChkFr, CmbFr, ChkSurf,
                                                      CmdFile, CmdCancel})
        w->setEnabled(false);
    CmdOpt->setText(QStringLiteral("Stop"));
    setWindowTitle(QString::fromLatin1(kRunNames[Fn()]) + QStringLiteral(": Running..."));
    m_running = true;
}

void Op::EndRun() {
    // Cleared first, so that a close from here on takes the ordinary way.
    m_running = false;
    if (m_closed) {
        // The window was closed during the run: it goes now.
        deleteLater();
        return;
    }
    // A run that ended with no word of its own on how (a deck refused, a
    // step that failed: its box said why) no longer says it runs: it
    // stopped, as a halted run does.
    const QString name = QString::fromLatin1(kRunNames[Fn()]);
    if (windowTitle() == name + QStringLiteral(": Running..."))
        setWindowTitle(name + QStringLiteral(": Halted."));
    // The next click goes on with the same log. EndRun itself does not enable the function,
    // option, frequency and surface-wave controls that StartRun disabled.
    CmdOpt->setText(QStringLiteral("Resume"));
    CmdCancel->setEnabled(true);
    CmdShow->setEnabled(true);
    CmdPlot->setEnabled(true);
    // Update NEC-file takes what the run left: a run refused at its start
    // left nothing to take.
    CmdFile->setEnabled(Fn() <= 1 && m_computed);
    // The Evolver's selection stays locked here for the same reason as with Ctrl+A in KeyDown.
    LstVar->setEnabled(Fn() != 0);
    LstOp->setEnabled(Fn() != 0);
}

// ---- Keys ----

bool Op::KeyDown(int code, int shift) {
    const bool modifierAlone = code == 16 || code == 17 || code == 18;
    // Key and modifiers in one number: Ctrl counts 2, so Ctrl+A is 2 * 200 + 65 = 465, Ctrl+C 467,
    // Ctrl+O 479 and Ctrl+S 483. A modifier pressed alone counts as no key. The run loop watches
    // the same variable, so each way out of this function sets it back to 0 except a confirmed
    // halt.
    StopReq = modifierAlone && shift != 0 ? 0 : shift * 200 + code;
    bool consumed = false;
    if (StopReq == 123 || StopReq == 13) {
        // Enter on the focused Stop button still reaches the button.
        if (!(StopReq == 13 && CmdOpt->hasFocus())) {
            // F12 and Enter start or resume. While a run is on they do nothing but are still used
            // up, so a stray Enter does not reach another control.
            CmdOpt->text() == QStringLiteral("Stop") ? void() : CmdOpt_Click();
            consumed = true;
        }
        StopReq = 0;
        if (consumed) return true;
    } else if (StopReq == 467) {
        FraGA->setVisible(!FraGA->isVisible());
        consumed = true;
    } else if (StopReq == kStop) {
        // Exit is enabled while no run is on, so Escape then offers to leave the window. StopReq
        // is cleared before the question.
        if (CmdCancel->isEnabled()) {
            StopReq = 0;
            if (AskYesNo(kTitle, "Exit optimizer ?", platform::MbQuestion)) close();
            return true;
        }
        // On yes it returns with StopReq still at kStop, which is what ends the loop. On no it
        // falls through to the reset at the end, and the run goes on.
        if (AskYesNo(kTitle, "Halt optimization ?", platform::MbQuestion)) return true;
        consumed = true;
    } else if (StopReq == 465 && Fn() == 0 && GenCount != 0) {
        // The population's genes stand for the selected variables: the
        // selection stays while it exists.
        consumed = true;
    } else if (StopReq == 465 && !m_boxes->LeaveFocused()) {
        // The box being typed into refused its text (a bound, say): the
        // selection and the bound rows stay as they are.
        consumed = true;
    } else if (StopReq == 465) {
        // An empty answer leaves the bounds to the proposals.
        std::string min, max;
        // The Evolver asks once for bounds that then hold for all the variables it selects.
        if (Fn() == 0) {
            const auto ask = [](const char* prompt, const char* initial) {
                const auto v = AskTyped(prompt, kTitle, initial, AnyTyped(PromptName(prompt)));
                return v ? FmtDbl(*v) : std::string();
            };
            min = ask("Enter 'min' value", "0");
            max = ask("Enter 'max' value", "1");
        }
        QStringList items;
        for (int i = 0; i < LstVar->count(); ++i) items << LstVar->item(i)->text();
        // LstClick toggles, so a variable that was selected already is taken off by this and the
        // others are added.
        for (const QString& item : items) LstClick(S(item), min, max);
        consumed = true;
    } else if (StopReq == 479 || StopReq == 483 || (StopReq >= 112 && StopReq <= 122)) {
        // The key is passed on only when the box being typed in has accepted its text. It counts
        // as used either way.
        if (m_boxes->LeaveFocused()) PostGiven(StopReq);
        consumed = true;
    }
    StopReq = 0;
    return consumed;
}

// ---- Goals, variables and fields ----

bool Op::PatternGoals() const { return OptMode >= 1 || Num(TxtW[2]) + Num(TxtW[3]) + Num(TxtW[4]) > 0; }

// The tick alone is not enough: the box keeps it while it is disabled, as when SWR is the only
// goal, and then there is no pattern to which a surface wave could belong.
bool Op::SurfOn() const { return PatternGoals() && ChkSurf->isChecked(); }

// Derives from the weights, check boxes and function which fields are in use, what they are called
// and what the backward direction is. It can be called again at any time, but each call sets the
// gain list back to total gain or E-Theta and writes the backward boxes anew.
void Op::UpdFlds() {
    const double wG = Num(TxtW[2]), wFB = Num(TxtW[3]);
    const bool pattern = PatternGoals();
    for (QWidget* w : std::initializer_list<QWidget*>{ChkSurf, TxtRes, CmbG, TxtT[0], TxtP[0]})
        w->setEnabled(pattern);
    const bool surf = SurfOn();
    TxtDist->setEnabled(surf);
    // The angle spreads need a pattern with a resolution above 0. The theta spread also drops out
    // with the surface wave, where the theta box carries the caption "Hhg" and not an angle.
    const bool dphi = pattern && Num(TxtRes) > 0;
    const bool dthe = dphi && !surf;
    // Of the goals F/B alone needs a backward direction; the sweeps enable it regardless of the
    // weights.
    const bool back = OptMode >= 1 || wFB > 0;
    TxtT[1]->setEnabled(back);
    TxtP[1]->setEnabled(back);
    TxtdT[0]->setEnabled(dthe);
    TxtdP[0]->setEnabled(dphi);
    TxtdT[1]->setEnabled(dthe && back);
    TxtdP[1]->setEnabled(dphi && back);
    // A spread that is switched off reads as 0, so that an old number in a disabled box does not
    // go to ChkGen.
    if (!dphi) TxtdP[0]->setText("0"), TxtdP[1]->setText("0");
    if (!dthe) TxtdT[0]->setText("0"), TxtdT[1]->setText("0");
    LabT->setText(Q(ThetaLabel()));
    LabP->setText(Q(PhiLabel()));
    LabdT->setText(Q("d-" + ThetaLabel().substr(0, 4)));
    LabdP->setText(Q("d-" + PhiLabel()));
    if (GenMode >= 13) {
        LabP->setText(Q(PhiLabel() + "-max"));
        // For modes 13 and 14 the phi box moves to the place of TxtRes, which the tags hide there.
        // The other branch lines it up under theta again.
        TxtP[0]->move(TxtRes->x(), TxtP[0]->y());
    } else {
        TxtP[0]->move(TxtT[0]->x(), TxtP[0]->y());
    }
    // Clearing and filling the list would raise the index handler and overwrite GainCol halfway
    // through, so its signals are held back until the list is complete.
    const QSignalBlocker block(CmbG);
    CmbG->clear();
    if (!surf) {
        CmbG->addItems({"Ver-gain", "Hor-gain", "Tot-gain"});
        GainCol = 3;
    } else {
        LabT->setText(QStringLiteral("Hhg"));
        LabdT->clear();
        // The dashes keep the numbering: E-radial stays the third item, and E-Theta and E-Phi are
        // the fourth and fifth in both versions of the list.
        CmbG->addItems({"--------", "--------", "E-radial"});
        GainCol = 4;
    }
    CmbG->addItems({"E-Theta", "E-Phi"});
    // With no item current and the signals back on, the setting of the index below is a true
    // change and raises the handler. Without this step an index that was the same as before would
    // leave the captions and fieldGain stale.
    CmbG->setCurrentIndex(-1);
    CmbG->blockSignals(false);
    CmbG->setCurrentIndex(GainCol - 1);
    const bool sweep = ChkFr->isChecked();
    CmbFr->setVisible(!sweep);
    for (int i = 0; i < 3; ++i) TxtFr[i]->setVisible(sweep);
    LabFr[0]->setVisible(true);
    LabFr[1]->setVisible(sweep);
    LabFr[2]->setVisible(sweep);
    LabFr[0]->setText(sweep ? QStringLiteral("Start") : QStringLiteral("Frequency"));
    double backThe = 0, backPhi = 0;
    const bool vertical = Fn() >= 2 && CmbOpt->currentIndex() == 0;
    // The first argument is 0 for the vertical pattern of a sweep and 1 for everything else,
    // Evolve and Optimize included.
    BackDir(vertical ? 0 : 1, CvtTheta(Num(TxtT[0])), CvtPhi(Num(TxtP[0])), backThe, backPhi);
    if (back) {
        TxtT[1]->setText(Q(FmtDbl(CvtTheta(backThe))));
        TxtP[1]->setText(Q(FmtDbl(CvtPhi(backPhi))));
    } else {
        // Only a sign for the user; the boxes are disabled then, and BoxesHold passes over them.
        TxtT[1]->setText("-");
        TxtP[1]->setText("-");
    }
    // The efficiency counts as radiation efficiency when Evolve or Optimize has a gain goal,
    // without a surface wave or frequency sweep. The grid heading follows the label.
    const bool rad = !surf && !sweep && wG > 0 && Fn() <= 1;
    LabW[7]->setText(rad ? QStringLiteral("Rad.") : QStringLiteral("Eff."));
    GrdR->SetTextMatrix(0, 7, LabW[7]->text());
}

// Toggles one variable: a name already in LstOp is taken off, another one is added at the end. Row
// r of LstOp and of both bound lists belongs to slot r + 1 of VarName and VarVal, and each change
// has to keep them in step.
void Op::LstClick(const std::string& item, const std::string& min, const std::string& max) {
    const auto eq = item.find('=');
    const std::string name = eq == std::string::npos || eq == 0 ? item : item.substr(0, eq);
    const auto found = LstOp->findItems(Q(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!found.isEmpty()) {
        const int row = LstOp->row(found.first());
        // Moves the later slots down by one. With three variables and row 0 taken off, slot 1
        // takes slot 2, slot 2 takes slot 3, and slot 3 is cleared.
        for (int j = row + 1; j < OptNVar; ++j) {
            VarName[j] = VarName[j + 1];
            VarVal[j] = VarVal[j + 1];
        }
        VarName[OptNVar].clear();
        --OptNVar;
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete LstOp->takeItem(row);
        delete LstM[0]->takeItem(row);
        delete LstM[1]->takeItem(row);
    } else {
        int slot = 0;
        for (int i = 1; i <= SymCnt && slot == 0; ++i)
            if (SymTab.Name[i] == name) slot = i;
        // An unknown name or a full selection is passed over without a message and changes
        // nothing.
        if (slot == 0 || OptNVar >= MaxSymbols) return;
        ++OptNVar;
        VarName[OptNVar] = name;
        VarVal[OptNVar] = SymTab.Lit[slot];
        LstOp->addItem(Q(name));
        const double v = SymTab.Lit[slot];
        // Without a given bound the proposals are half and twice the present value: 10 gives 5 and
        // 20.
        LstM[0]->addItem(Q(min.empty() ? FmtNum(v / 2, 5) : FmtNum(Val(min), 5)));
        LstM[1]->addItem(Q(max.empty() ? FmtNum(v * 2, 5) : FmtNum(Val(max), 5)));
    }
    // Selects the last row and so fills both bound boxes. With nothing selected this is row -1,
    // which the row handler passes over.
    LstM[0]->setCurrentRow(OptNVar - 1);
    SetVarColumns();
}

// Column j of both grids belongs to variable j, and column 0 holds the run number, hence one
// column more than there are variables.
void Op::SetVarColumns() {
    for (platform::Grid* grid : {GrdO, GrdS}) {
        grid->SetCols(OptNVar + 1);
        for (int j = 1; j <= OptNVar; ++j) {
            grid->SetColWidth(j, 600);
            grid->SetTextMatrix(0, j, Q(VarName[j]));
        }
    }
}

// A click switches between 0 and 100. Another weight, such as 40, stays as typed.
void Op::WeightToggle(int k) {
    double w = 0;
    // A text being typed in is no weight yet: it is checked when left.
    if (OptMode > 0 || !m_boxes->Takes(TxtW[k], w)) return;
    if (w == 100) {
        TxtW[k]->setText("0");
    } else if (w == 0) {
        TxtW[k]->setText("100");
        // A target within +-9999 is a value the user entered. It is shown as a reminder, since the
        // weight box itself does not tell it.
        if (std::fabs(OptGoals.FomTarget[k]) < 9999)
            platform::MsgBox("Target =" + Str(OptGoals.FomTarget[k]) + ", use right\rmouse-button to change");
    }
    if (k == 7 && Num(TxtW[7]) > 0 && Num(TxtW[2]) == 0 && SurfWave == 0)
        platform::MsgBox("For RADIATION efficiency, set 'Gain' > 0");
    UpdFlds();
}

void Op::GoalMenu(int k) {
    for (QAction* a : tar) a->setChecked(false);
    // The target also holds the direction: -9999 and below is minimize, 9999 and above maximize,
    // anything between a value to aim at.
    const double t = OptGoals.FomTarget[k];
    (t <= -9999 ? tar[0] : t >= 9999 ? tar[1] : tar[2])->setChecked(true);
    for (int i = 0; i < 3; ++i) aver[i]->setChecked(OptGoals.FomAggr[k] == i);
    fr_->setEnabled(ChkFr->isEnabled());
    QAction* chosen = target->exec(QCursor::pos());
    if (chosen) {
        const bool isTarget = std::find(tar.begin(), tar.end(), chosen) != tar.end();
        // Qt flips the mark of the chosen action, which would clear one that was already set. This
        // loop leaves exactly the chosen one marked within its own group and does not touch the
        // other group.
        for (QAction* a : isTarget ? std::vector<QAction*>(tar.begin(), tar.end())
                                   : std::vector<QAction*>(aver.begin(), aver.end()))
            a->setChecked(a == chosen);
    }
    // Gain expressed as a field strength has its own range in slot 8; the other goals use their
    // own index.
    const int j = k == 2 && (GainCol > 3 || SurfOn()) ? 8 : k;
    const std::string caption = GoalCaption(k);
    if (tar[0]->isChecked()) {
        OptGoals.FomTarget[k] = -9999;
    } else if (tar[1]->isChecked()) {
        OptGoals.FomTarget[k] = 9999;
    } else if (tar[2]->isChecked() || tar[3]->isChecked()) {
        const bool enough = tar[3]->isChecked();
        double shown = enough ? OptGoals.GoodEnough[k] : t;
        // A goal set to maximize or minimize has no value to show, so the matching end of its
        // range is proposed.
        if (!enough && shown >= 9999) shown = OptGoals.RangeMax[j];
        if (!enough && shown <= -9999) shown = OptGoals.RangeMin[j];
        // Beyond +-9999 a target would read as maximize or minimize.
        const auto answer = AskTyped(
            (enough ? "Enter 'good enough' value for " : "Enter desired target value for ") + caption, kTitle,
            enough && shown > 99999 ? "" : Str(shown), {caption, -9999, 9999});
        // A cancelled question leaves the target, and also the choice of average, minimum or
        // maximum, as it was.
        if (!answer) return;
        (enough ? OptGoals.GoodEnough[k] : OptGoals.FomTarget[k]) = *answer;
    }
    OptGoals.FomAggr[k] = aver[2]->isChecked() ? 2 : aver[1]->isChecked() ? 1 : 0;
    if (OptGoals.FomAggr[k] == 2 && OptGoals.RangeMax[k] < 999) OptGoals.RangeMax[k] = 999;
    TxtW[k]->setFocus();
}

// The form's key preview filters every event of the program, so the mouse
// and focus events of the controls arrive here too.
bool Op::eventFilter(QObject* watched, QEvent* event) {
    for (int k = 1; k <= 7; ++k) {
        if (watched != LabW[k] && watched != TxtW[k]) continue;
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton) {
                GoalMenu(k);
                // Used up here, so the box does not act on the right button as well.
                return true;
            }
            // The press is passed on after the toggle, so the weight box still takes the focus and
            // can be typed in.
            if (mouse->button() == Qt::LeftButton) WeightToggle(k);
        }
        return Form::eventFilter(watched, event);
    }
    for (int i = 0; i < 2; ++i) {
        if (watched != TxtM[i] || event->type() != QEvent::KeyPress) continue;
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Up and Down in a bound box step through the variables. Other keys go on to the box for
        // editing.
        if (key != Qt::Key_Down && key != Qt::Key_Up) continue;
        const int row = LstM[i]->currentRow();
        int next = row;
        if (key == Qt::Key_Down && row < LstM[i]->count() - 1) next = row + 1;
        if (key == Qt::Key_Up && row > 0) next = row - 1;
        // The bound typed for this row is checked before the box shows another.
        if (next != row && m_boxes->LeaveFocused()) LstM[i]->setCurrentRow(next);
        // Used up at the first and last row too, and when the typed bound is refused.
        return true;
    }
    return Form::eventFilter(watched, event);
}

// ---- Number boxes ----

void Op::AddBoxes() {
    m_boxes = new TypedBoxes(this);
    const auto caption = [this](const char* label) {
        // Read as a property because the name may belong to a label or, as with ChkSurf, to a
        // check box.
        return Named(Control(label)->property("text").toString());
    };
    // Gives a function and not a finished range, since captions such as those of LabT and LabSel
    // change with the settings. The message then names the box as it is labelled at that moment.
    const auto named = [](QLabel* label) { return [label] { return AnyTyped(Named(label->text())); }; };
    for (int i = 0; i < 2; ++i) {
        m_boxes->Add(TxtM[i], AnyTyped(Named(Control<QLabel>(At("Label1", i))->text())));
        m_boxes->Add(TxtT[i], named(LabT), [this, i] { LeftDirection(TxtT[i]); });
        m_boxes->Add(TxtP[i], named(LabP), [this, i] { LeftDirection(TxtP[i]); });
        m_boxes->Add(TxtdT[i], [this] { return Whole(Named(LabdT->text()), 0, 90); });
        m_boxes->Add(TxtdP[i], [this] { return Whole(Named(LabdP->text()), 0, 90); });
    }
    // Leaving a weight box can switch the pattern fields on or off, so they are worked out again.
    for (int k = 1; k <= 7; ++k) m_boxes->Add(TxtW[k], named(LabW[k]), [this] { UpdFlds(); });
    // Kilometres, metres in the run.
    m_boxes->Add(TxtDist, TypedRange{caption("ChkSurf"), 0, kLargestTyped / 1000});
    m_boxes->Add(TxtRes, Whole(caption("LabRes"), 0, 180), [this] { UpdFlds(); });
    // N steps are N + 1 runs, each a step of the step table.
    m_boxes->Add(TxtCnt, [caption] { return Whole(caption("LabCnt"), 0, MaxFreqSteps - 1); });
    for (int i = 0; i < 3; ++i)
        m_boxes->Add(TxtFr[i], [this, i] { return Frequency(Named(LabFr[i]->text())); });
    m_boxes->Add(CmbFr, Frequency("Frequency"));
    m_boxes->Add(TxtMaxG, Whole(caption("LabMaxG"), 1, 32767));
    m_boxes->Add(TxtKeep, Whole(caption("LabKeep"), 1, 32767));
    m_boxes->Add(TxtPop, Whole(caption("LabPop"), 2, 998));
    m_boxes->Add(TxtSame, TypedRange{caption("LabSame"), 0, 100});
    m_boxes->Add(TxtExp, TypedRange{caption("LabExp"), 0, kLargestTyped, true});
    // The limit depends on the operator: for Top-percent, item 3, the number is a percentage and
    // ends at 100.
    m_boxes->Add(TxtSel, [this] {
        const std::string name = Named(LabSel->text());
        return Whole(name, 1, CmbSel->currentIndex() == 3 ? 100 : 32767);
    });
    m_boxes->Add(TxtRepl, Whole(caption("LabRepl"), 0, 32767));
    m_boxes->Add(TxtXov, named(LabXov));
    m_boxes->Add(TxtXop, TypedRange{caption("LabXop"), 0, 100});
    m_boxes->Add(TxtMut, named(LabMut));
    m_boxes->Add(TxtMuP, TypedRange{caption("LabMuP"), 0, 100});
}

// A direction left: the number normalised, as the run takes it; the
// forward one moves the backward one with it.
void Op::LeftDirection(QLineEdit* box) {
    // A disabled backward box shows "-", which must not be turned into a number.
    if (!box->isEnabled()) return;
    const double v = Num(box);
    const bool theta = box == TxtT[0] || box == TxtT[1];
    // Theta loses its sign through fabs, while phi is brought to its range by Norm360.
    box->setText(Q(FmtDbl(theta ? std::fabs(Norm180(v)) : Norm360(v))));
    // UpdFlds recomputes the backward direction from the forward one. It is not called after a
    // backward box, or the user's entry there would be overwritten at once.
    if (box == TxtT[0] || box == TxtP[0]) UpdFlds();
}

// The boxes of the GA frame that the Evolver reads with the chosen
// operators.
std::vector<QWidget*> Op::GaBoxesRead() const {
    std::vector<QWidget*> boxes{TxtMaxG, TxtKeep, TxtPop, TxtSame, TxtRepl, TxtXop, TxtMuP};
    if (ChkExp->isChecked()) boxes.push_back(TxtExp);
    // An empty label means that the operator takes no parameter, as ShowParam leaves it, so a
    // leftover text in that hidden box cannot block a run.
    for (auto [label, box] : {std::pair{LabSel, TxtSel}, {LabXov, TxtXov}, {LabMut, TxtMut}})
        if (!label->text().isEmpty()) boxes.push_back(box);
    return boxes;
}

// Every box the chosen function reads holds a number in its range, texts
// that came from the settings too; false after the message of the first
// that does not, with the focus in it.
bool Op::BoxesHold() {
    std::vector<QWidget*> boxes{TxtT[0], TxtP[0], CmbFr};
    if (Fn() >= 2) boxes.push_back(TxtCnt);
    // Slot 0 of TxtW is unused, hence the + 1.
    if (Fn() <= 1) boxes.insert(boxes.end(), TxtW.begin() + 1, TxtW.end());
    // Enabled means in use here, as UpdFlds has set it.
    for (QWidget* box : {TxtRes, TxtT[1], TxtP[1], TxtdT[0], TxtdT[1], TxtdP[0], TxtdP[1]})
        if (box->isEnabled()) boxes.push_back(box);
    if (ChkFr->isChecked() && ChkFr->isVisible()) boxes.insert(boxes.end(), TxtFr.begin(), TxtFr.end());
    if (SurfOn()) boxes.push_back(TxtDist);
    if (Fn() == 0) {
        const std::vector<QWidget*> ga = GaBoxesRead();
        boxes.insert(boxes.end(), ga.begin(), ga.end());
    }
    for (QWidget* box : boxes) {
        double v = 0;
        if (m_boxes->Takes(box, v)) continue;
        // CmdOpt_Click has hidden the GA frame by now, and a box in a hidden frame could not take
        // the focus.
        if (FraGA->isAncestorOf(box)) FraGA->show();
        return m_boxes->Holds(box);
    }
    // Optimize and Conv-test do not read the bounds, so a wrong one does not stop them.
    return Fn() == 0 || Fn() == 2 ? BoundsHold() : true;
}

// The bounds of the selected variables, which the Evolver and the Sweeper
// read from the two lists.
bool Op::BoundsHold() {
    for (int i = 0; i < 2; ++i)
        for (int r = 0; r < LstM[i]->count(); ++r) {
            const std::string name =
                Named(Control<QLabel>(At("Label1", i))->text()) + " of " + VarName[r + 1];
            double v = 0;
            if (TypedAccepted(S(LstM[i]->item(r)->text()), AnyTyped(name), v)) continue;
            // Selecting the row loads its text into the box, so the focus lands on the very bound
            // that was refused. The other list moves to the same variable.
            LstM[i]->setCurrentRow(r);
            TxtM[i]->setFocus();
            return false;
        }
    return true;
}
