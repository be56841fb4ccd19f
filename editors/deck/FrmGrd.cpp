// The grid editor's form: controls, menus, layout, the wait loop, the
// hand-over to the model and the File menu.
#include "editors/deck/FrmGrd.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

#include "model/ConvEz.h"
#include "model/CvtAO.h"
#include "model/CvtUnix.h"
#include "model/DeckCheck.h"
#include "model/ReadInp.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/core/Keys.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Grid.h"
#include "platform/ui/TextLine.h"
#include "platform/ui/Twips.h"
#include "shell/ToolIcons.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "views/geometry/G.h"

namespace {

// Milliseconds one round of Scan() waits for a key, then the codes it treats apart from typing.
// Codes 112..123 are F1..F12; 27 is Esc. CmdCalc posts 118, and 114 is what Scan() leaves in slot
// 0 once Esc has unloaded the window.
constexpr int kStepMs = 20;
constexpr int kExitCode = 27;
constexpr int kGeometryCode = 114;
constexpr int kGenerateCode = 118;

// Tells which codes end the wait in Scan(). The editor's own code is left out, since pressing its
// key while it is open must not send control away: 118 hands back, kEditorCode does not. Esc is
// not among them either, so Scan() tests for it first.
bool HandsBack(int code) { return code >= 112 && code <= 123 && code != kEditorCode; }

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The default place: 8325 x 6465 twips at the bottom left of the screen.
platform::TwipsRect DesignPlace() {
    // The top is the free screen height less the window's own: 16200 twips give 16200 - 6465 =
    // 9735. On a screen lower than the window the top stops at 0, so that the title bar stays in
    // view; without a screen the height stands in for it, which gives 0 too.
    constexpr int kWidth = 8325, kHeight = 6465;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenHeight = screen ? platform::PixelsToTwips(screen->availableGeometry().height()) : kHeight;
    return {0, std::max(0, screenHeight - kHeight), kWidth, kHeight};
}

}  // namespace

FrmGrd::FrmGrd() : EditorWindow(GridEditor, QStringLiteral("Grid editor  (F6)"), DesignPlace()) {
    // The order matters: the panels are put on the pages of SSTab, the menus hook into the grids
    // and the cell editors, and SetLeastSize() measures frames whose rows ArrangePanels() has laid
    // out at the end of BuildPanels(). The signals are wired when every control is there.
    BuildControls();
    BuildPanels();
    BuildMenus();
    SetLeastSize();
    for (int g = 0; g < 5; ++g) WireGrid(g);
    WirePanels();
    m_deck.OnChanged = [this] { setWindowTitle(Q(EdCaption())); };
    // The grids and cell editors handle their own keys (Esc asks about
    // unsaved changes first); from any other control only the window keys
    // F1..F12 go to the mailbox, once the box being typed into took its text.
    SetKeyPreview([this](QKeyEvent* event) {
        const platform::KeyDown key = platform::TranslateKey(event->key(), event->modifiers());
        // A function key together with Shift, Ctrl or Alt, and any other key, is left to the
        // control that has the focus.
        if (key.shift != 0 || key.keyCode < 112 || key.keyCode > 123) return false;
        // When the box refuses its text nothing is posted, yet the key still counts as consumed,
        // so the user stays at the box and the command does not run on the old value.
        if (LeaveFocusedBox()) PostGiven(key.keyCode);
        return true;
    });
}

void FrmGrd::BuildControls() {
    using platform::Ctl;
    // Name, kind, place in twips, caption. The names are what Control() looks the controls up by
    // below. These places only serve until Layout() runs, which moves every one of them to follow
    // the window's width. The order of the tab captions fixes the page numbers 0..5 that
    // BuildPanels() puts its controls on.
    Build({
        {"LabTip", Ctl::Label, {60, 60, 5000, 300}},
        {"ChkUpd", Ctl::Check, {5300, 60, 700, 300}, "Upd"},
        {"CmdIns", Ctl::Button, {6100, 40, 560, 330}, "&Ins."},
        {"CmdDel", Ctl::Button, {6700, 40, 560, 330}, "&Del."},
        {"CmdSave", Ctl::Button, {7300, 40, 420, 330}},
        {"CmdCalc", Ctl::Button, {7760, 40, 420, 330}},
        {"SSTab",
         Ctl::Tabs,
         {60, 420, 8000, 5400},
         "Symbols|Geometry|Source/Load|Freq./Ground|Others|Comment"},
    });
    LabTip = Control<QLabel>(QStringLiteral("LabTip"));
    LabTip->setFrameShape(QFrame::Box);
    LabTip->setWordWrap(false);
    LabTip->setStyleSheet(QStringLiteral("color: blue"));
    ChkUpd = Control<QCheckBox>(QStringLiteral("ChkUpd"));
    ChkUpd->setToolTip(QStringLiteral("Enable/disable automatic Geometry-window update"));
    CmdIns = Control<QPushButton>(QStringLiteral("CmdIns"));
    CmdIns->setToolTip(QStringLiteral("Insert new line/row"));
    CmdDel = Control<QPushButton>(QStringLiteral("CmdDel"));
    CmdDel->setToolTip(QStringLiteral("Delete current line/row"));
    CmdSave = Control<QPushButton>(QStringLiteral("CmdSave"));
    CmdSave->setIcon(ToolIcon(14));
    CmdSave->setToolTip(QStringLiteral("Save changes to file"));
    CmdCalc = Control<QPushButton>(QStringLiteral("CmdCalc"));
    CmdCalc->setIcon(ToolIcon(7));
    CmdCalc->setToolTip(QStringLiteral("Run Nec (using on-screen data)"));
    SSTab = Control<QTabWidget>(QStringLiteral("SSTab"));

    // The cell editors lie over the grids; they are shown only while open.
    TxtE = new platform::TextLine(Client());
    LstE = new QComboBox(Client());
    CmbE = new QComboBox(Client());
    CmbE->setEditable(true);
    ChkE = new QCheckBox(Client());
    CmdE = new QPushButton(Client());
    for (QWidget* editor : std::initializer_list<QWidget*>{TxtE, LstE, CmbE, ChkE, CmdE}) {
        editor->hide();
        // The window sees the events of each cell editor before the editor does.
        editor->installEventFilter(this);
    }
    // The text part of an editable combo box is a widget of its own, so the filter on the box
    // alone would miss what goes straight to it, such as mouse presses.
    CmbE->lineEdit()->installEventFilter(this);
}

void FrmGrd::BuildPanels() {
    using platform::Ctl;
    // The last two entries of a row are the parent and, for SSTab, the page; a frame stands before
    // the controls that name it as parent. Inside a frame the places given here are replaced by
    // PlaceRows(), but the widths of the number boxes are kept by ArrangePanels(). So changing
    // such a width here shows on screen, while changing its left or top does not.
    Build({
        {"Lab(0)", Ctl::Label, {60, 80, 2000, 240}, "Symbols", "SSTab", 0},
        {"Grd(0)", Ctl::Grid, {60, 330, 7800, 3400}, "", "SSTab", 0},
        {"FraGS", Ctl::Frame, {60, 3800, 7800, 700}, "Scaling", "SSTab", 0},
        {"OptGS(0)", Ctl::Option, {120, 300, 1000, 300}, "Meters", "FraGS"},
        {"OptGS(1)", Ctl::Option, {1150, 300, 1300, 300}, "Wave- lenght", "FraGS"},
        {"OptGS(2)", Ctl::Option, {2500, 300, 800, 300}, "Feet", "FraGS"},
        {"OptGS(3)", Ctl::Option, {3350, 300, 800, 300}, "Inch", "FraGS"},
        {"OptGS(4)", Ctl::Option, {4200, 300, 1000, 300}, "Custom", "FraGS"},
        {"LabGS", Ctl::Label, {5300, 330, 600, 240}, "Factor", "FraGS"},
        {"TxtGS", Ctl::Text, {5900, 280, 1200, 300}, "", "FraGS"},

        {"Lab(1)", Ctl::Label, {60, 80, 2000, 240}, "Geometry", "SSTab", 1},
        {"ChkGC", Ctl::Check, {5200, 40, 2000, 280}, "Use wire tapering", "SSTab", 1},
        {"LabSC", Ctl::Label, {2200, 80, 2900, 240}, "", "SSTab", 1},
        {"Grd(1)", Ctl::Grid, {60, 330, 7800, 4400}, "", "SSTab", 1},

        {"ChkEX", Ctl::Check, {60, 40, 1600, 280}, "Show source", "SSTab", 2},
        {"ChkLD", Ctl::Check, {1800, 40, 1600, 280}, "Show loads", "SSTab", 2},
        {"ChkTL", Ctl::Check, {3500, 40, 1600, 280}, "Show Tr-line", "SSTab", 2},
        {"Lab(2)", Ctl::Label, {60, 350, 2000, 240}, "Source(s)", "SSTab", 2},
        {"Grd(2)", Ctl::Grid, {60, 600, 7800, 1200}, "", "SSTab", 2},
        {"Lab(3)", Ctl::Label, {60, 1850, 2000, 240}, "Load(s)", "SSTab", 2},
        {"Grd(3)", Ctl::Grid, {60, 2100, 7800, 1200}, "", "SSTab", 2},
        {"Lab(4)", Ctl::Label, {60, 3350, 2000, 240}, "Trans-lines", "SSTab", 2},
        {"Grd(4)", Ctl::Grid, {60, 3600, 7800, 1200}, "", "SSTab", 2},

        {"FraFr", Ctl::Frame, {60, 60, 3800, 1300}, "Frequency", "SSTab", 3},
        {"LabFr(0)", Ctl::Label, {120, 300, 1100, 240}, "Frequency", "FraFr"},
        {"TxtFr(0)", Ctl::Text, {1250, 270, 1200, 300}, "", "FraFr"},
        {"LabMhz", Ctl::Label, {2500, 300, 500, 240}, "Mhz", "FraFr"},
        {"ChkFr", Ctl::Check, {2950, 270, 800, 300}, "Sweep", "FraFr"},
        {"LabFr(1)", Ctl::Label, {120, 700, 1100, 240}, "Nr steps", "FraFr"},
        {"TxtFr(1)", Ctl::Text, {1250, 670, 800, 300}, "", "FraFr"},
        {"LabFr(2)", Ctl::Label, {2100, 700, 700, 240}, "Stepsize", "FraFr"},
        {"TxtFr(2)", Ctl::Text, {2850, 670, 800, 300}, "", "FraFr"},
        {"FraEnv", Ctl::Frame, {60, 1450, 3800, 1100}, "Environment", "SSTab", 3},
        {"LabGN", Ctl::Label, {120, 300, 1600, 240}, "Ground  / Free-space", "FraEnv"},
        {"CmbGN",
         Ctl::DropList,
         {1750, 270, 1900, 300},
         "Free-space|Fast ground|Perfect gnd|Real ground|MiniNec gnd",
         "FraEnv"},
        {"ChkGE", Ctl::Check, {120, 680, 3500, 300}, "Connect wire(s) for Z=0 to ground", "FraEnv"},
        {"FraGN", Ctl::Frame, {60, 2650, 3800, 1900}, "Main ground", "SSTab", 3},
        {"LabGT(0)", Ctl::Label, {120, 300, 1100, 240}, "Ground type", "FraGN"},
        {"CmbGnd(0)", Ctl::DropList, {1250, 270, 2400, 300}, "", "FraGN"},
        {"LabCond(0)", Ctl::Label, {120, 700, 1100, 240}, "Conductivity", "FraGN"},
        {"TxtCond(0)", Ctl::Text, {1250, 670, 1000, 300}, "", "FraGN"},
        {"LabDiel(0)", Ctl::Label, {120, 1060, 1100, 240}, "Diël constant", "FraGN"},
        {"TxtDiel(0)", Ctl::Text, {1250, 1030, 1000, 300}, "", "FraGN"},
        {"ChkScr", Ctl::Check, {120, 1450, 1700, 300}, "Use ground-screen", "FraGN"},
        {"ChkGD", Ctl::Check, {1900, 1450, 1800, 300}, "Use second ground", "FraGN"},
        {"FraScr", Ctl::Frame, {4000, 60, 3800, 1450}, "Ground screen", "SSTab", 3},
        {"LabScr(0)", Ctl::Label, {120, 300, 1200, 240}, "Nr of radials", "FraScr"},
        {"txtScr(0)", Ctl::Text, {1350, 270, 900, 300}, "", "FraScr"},
        {"LabScr(1)", Ctl::Label, {120, 660, 1200, 240}, "Radial length", "FraScr"},
        {"txtScr(1)", Ctl::Text, {1350, 630, 900, 300}, "", "FraScr"},
        {"LabRadl", Ctl::Label, {2300, 660, 600, 240}, "", "FraScr"},
        {"LabScr(2)", Ctl::Label, {120, 1020, 1200, 240}, "Wire radius", "FraScr"},
        {"txtScr(2)", Ctl::Text, {1350, 990, 900, 300}, "", "FraScr"},
        {"LabRadr", Ctl::Label, {2300, 1020, 600, 240}, "", "FraScr"},
        {"FraGD", Ctl::Frame, {4000, 1600, 3800, 2950}, "Second ground", "SSTab", 3},
        {"LabGT(1)", Ctl::Label, {120, 300, 1100, 240}, "Ground type", "FraGD"},
        {"CmbGnd(1)", Ctl::DropList, {1250, 270, 2400, 300}, "", "FraGD"},
        {"LabCond(1)", Ctl::Label, {120, 700, 1100, 240}, "Conductivity", "FraGD"},
        {"TxtCond(1)", Ctl::Text, {1250, 670, 1000, 300}, "", "FraGD"},
        {"LabDiel(1)", Ctl::Label, {120, 1060, 1100, 240}, "Diël constant", "FraGD"},
        {"TxtDiel(1)", Ctl::Text, {1250, 1030, 1000, 300}, "", "FraGD"},
        {"LabGD(0)", Ctl::Label, {120, 1420, 1100, 240}, "Distance", "FraGD"},
        {"TxtGD(0)", Ctl::Text, {1250, 1390, 1000, 300}, "", "FraGD"},
        {"LabMtr(0)", Ctl::Label, {2300, 1420, 600, 240}, "", "FraGD"},
        {"LabGD(1)", Ctl::Label, {120, 1780, 1100, 240}, "Depth", "FraGD"},
        {"TxtGD(1)", Ctl::Text, {1250, 1750, 1000, 300}, "", "FraGD"},
        {"LabMtr(1)", Ctl::Label, {2300, 1780, 600, 240}, "", "FraGD"},
        {"OptGD(3)", Ctl::Option, {120, 2150, 2500, 300}, "Circular boundary", "FraGD"},
        {"OptGD(2)", Ctl::Option, {120, 2480, 2500, 300}, "Perpendicular to Y-axis", "FraGD"},

        {"FraEK", Ctl::Frame, {60, 60, 7800, 650}, "Fat wire support", "SSTab", 4},
        {"ChkEK", Ctl::Check, {120, 280, 3000, 300}, "Use Extended Kernel", "FraEK"},
        {"FraCP", Ctl::Frame, {60, 800, 3800, 1000}, "Coupling calculation", "SSTab", 4},
        {"ChkCP", Ctl::Check, {120, 260, 3500, 300}, "Perform max coupling calculations", "FraCP"},
        {"LabCP(0)", Ctl::Label, {120, 600, 400, 240}, "Tag-1", "FraCP"},
        {"TxtCP(0)", Ctl::Text, {520, 570, 560, 300}, "", "FraCP"},
        {"LabCP(1)", Ctl::Label, {960, 600, 400, 240}, "Seg-1", "FraCP"},
        {"TxtCP(1)", Ctl::Text, {1360, 570, 560, 300}, "", "FraCP"},
        {"LabCP(2)", Ctl::Label, {1800, 600, 400, 240}, "Tag-2", "FraCP"},
        {"TxtCP(2)", Ctl::Text, {2200, 570, 560, 300}, "", "FraCP"},
        {"LabCP(3)", Ctl::Label, {2640, 600, 400, 240}, "Seg-2", "FraCP"},
        {"TxtCP(3)", Ctl::Text, {3040, 570, 560, 300}, "", "FraCP"},
        {"FraKH", Ctl::Frame, {4000, 800, 3800, 1000}, "Interaction range", "SSTab", 4},
        {"ChkKH",
         Ctl::Check,
         {120, 260, 3600, 300},
         "Use approximation when segment distances above ...",
         "FraKH"},
        {"TxtKH", Ctl::Text, {120, 570, 900, 300}, "", "FraKH"},
        {"LabKH", Ctl::Label, {1100, 600, 1200, 240}, "Wavelengths", "FraKH"},
        {"FraGF", Ctl::Frame, {60, 1900, 7800, 1000}, "Read/Write geometry", "SSTab", 4},
        {"ChkGF(0)", Ctl::Check, {120, 260, 2200, 300}, "READ geometry file", "FraGF"},
        {"ChkGF(1)", Ctl::Check, {2500, 260, 2200, 300}, "WRITE geometry file", "FraGF"},
        {"LabGF", Ctl::Label, {120, 600, 800, 240}, "File- name", "FraGF"},
        {"TxtGF", Ctl::Text, {950, 570, 6700, 300}, "", "FraGF"},
        {"FraRP", Ctl::Frame, {60, 3000, 7800, 1000}, "Radiation Pattern", "SSTab", 4},

        {"TxtCM", Ctl::MultiText, {60, 100, 7800, 4600}, "", "SSTab", 5},
    });
    static const char* const rpLabels[] = {"RP",   "nThe", "nPhi", "XNDA", "TheS",
                                           "PhiS", "dThe", "dPhi", "Rfld", "gNorm"};
    QWidget* fraRp = Control(QStringLiteral("FraRP"));
    // Captions and boxes are counted from 1 and spaced 760 twips apart: the first pair starts at
    // 120, the tenth at 120 + 9 * 760 = 6960, and its box of 640 ends at 7600, inside the 7800 of
    // the frame.
    for (int k = 1; k <= 10; ++k) {
        auto* label = new QLabel(QString::fromLatin1(rpLabels[k - 1]), fraRp);
        label->setObjectName(QStringLiteral("LabRP(%1)").arg(k));
        platform::MoveTwips(label, {120 + (k - 1) * 760, 280, 700, 240});
        TxtRP[k] = new platform::TextLine(fraRp);
        TxtRP[k]->setObjectName(QStringLiteral("TxtRP(%1)").arg(k));
        platform::MoveTwips(TxtRP[k], {120 + (k - 1) * 760, 560, 640, 300});
    }
    // Builds the name of an item of a control array as the tables spell it: name("Grd", 2) gives
    // "Grd(2)".
    auto name = [](const char* base, int i) {
        return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(i);
    };
    // From here on the controls are fetched once into members, which the rest of the class uses. A
    // control renamed in the tables has to be renamed here as well, and those without a member are
    // looked up by name in ArrangePanels().
    for (int g = 0; g < 5; ++g) {
        Grd[g] = Control<platform::Grid>(name("Grd", g));
        GrdLabel[g] = Control<QLabel>(name("Lab", g));
    }
    for (int i = 0; i < 5; ++i) OptGS[i] = Control<QRadioButton>(name("OptGS", i));
    for (int i = 0; i < 3; ++i) {
        TxtFr[i] = Control<QLineEdit>(name("TxtFr", i));
        LabFr[i] = Control<QLabel>(name("LabFr", i));
        txtScr[i] = Control<QLineEdit>(name("txtScr", i));
    }
    for (int i = 0; i < 2; ++i) {
        CmbGnd[i] = Control<QComboBox>(name("CmbGnd", i));
        TxtCond[i] = Control<QLineEdit>(name("TxtCond", i));
        TxtDiel[i] = Control<QLineEdit>(name("TxtDiel", i));
        TxtGD[i] = Control<QLineEdit>(name("TxtGD", i));
        LabMtr[i] = Control<QLabel>(name("LabMtr", i));
        ChkGF[i] = Control<QCheckBox>(name("ChkGF", i));
    }
    for (int i = 0; i < 4; ++i) TxtCP[i] = Control<QLineEdit>(name("TxtCP", i));
    // This pair has the indexes 2 and 3 alone: 2 is the boundary perpendicular to the Y-axis, 3
    // the circular one.
    OptGD[2] = Control<QRadioButton>(name("OptGD", 2));
    OptGD[3] = Control<QRadioButton>(name("OptGD", 3));
    TxtGS = Control<QLineEdit>(QStringLiteral("TxtGS"));
    FraGS = Control<QGroupBox>(QStringLiteral("FraGS"));
    ChkGC = Control<QCheckBox>(QStringLiteral("ChkGC"));
    ChkEX = Control<QCheckBox>(QStringLiteral("ChkEX"));
    ChkLD = Control<QCheckBox>(QStringLiteral("ChkLD"));
    ChkTL = Control<QCheckBox>(QStringLiteral("ChkTL"));
    LabSC = Control<QLabel>(QStringLiteral("LabSC"));
    ChkFr = Control<QCheckBox>(QStringLiteral("ChkFr"));
    CmbGN = Control<QComboBox>(QStringLiteral("CmbGN"));
    ChkGE = Control<QCheckBox>(QStringLiteral("ChkGE"));
    ChkScr = Control<QCheckBox>(QStringLiteral("ChkScr"));
    ChkGD = Control<QCheckBox>(QStringLiteral("ChkGD"));
    ChkCP = Control<QCheckBox>(QStringLiteral("ChkCP"));
    ChkKH = Control<QCheckBox>(QStringLiteral("ChkKH"));
    ChkEK = Control<QCheckBox>(QStringLiteral("ChkEK"));
    LabRadl = Control<QLabel>(QStringLiteral("LabRadl"));
    LabRadr = Control<QLabel>(QStringLiteral("LabRadr"));
    TxtKH = Control<QLineEdit>(QStringLiteral("TxtKH"));
    TxtGF = Control<QLineEdit>(QStringLiteral("TxtGF"));
    TxtCM = Control<QPlainTextEdit>(QStringLiteral("TxtCM"));
    FraFr = Control<QGroupBox>(QStringLiteral("FraFr"));
    FraEnv = Control<QGroupBox>(QStringLiteral("FraEnv"));
    FraGN = Control<QGroupBox>(QStringLiteral("FraGN"));
    FraScr = Control<QGroupBox>(QStringLiteral("FraScr"));
    FraGD = Control<QGroupBox>(QStringLiteral("FraGD"));
    FraCP = Control<QGroupBox>(QStringLiteral("FraCP"));
    FraKH = Control<QGroupBox>(QStringLiteral("FraKH"));
    FraGF = Control<QGroupBox>(QStringLiteral("FraGF"));
    FraEK = Control<QGroupBox>(QStringLiteral("FraEK"));
    FraRP = Control<QGroupBox>(QStringLiteral("FraRP"));
    // Tags name the card field a control stands for; they select its tip.
    const std::pair<QWidget*, const char*> tags[] = {
        {TxtGS, "GS,2"},      {TxtFr[0], "FR,5"},   {ChkFr, "FR,1"},     {TxtFr[1], "FR,2"},
        {TxtFr[2], "FR,6"},   {CmbGN, "GN,1"},      {ChkGE, "GN,3"},     {CmbGnd[0], "GN,4"},
        {TxtCond[0], "GN,5"}, {TxtDiel[0], "GN,6"}, {ChkScr, "GN,3"},    {ChkGD, "GD,1"},
        {txtScr[0], "GN,2"},  {txtScr[1], "GN,7"},  {txtScr[2], "GN,8"}, {CmbGnd[1], "GN,4"},
        {TxtCond[1], "GN,5"}, {TxtDiel[1], "GN,6"}, {TxtGD[0], "GD,7"},  {TxtGD[1], "GD,8"},
        {ChkGF[0], "GF,1"},   {ChkGF[1], "WG,1"},   {TxtGF, "GF,2"},     {ChkEK, "EK,1"},
    };
    // The same tag may stand at two controls, which then share a tip: both ground type lists carry
    // "GN,4". The filter lets the window notice when one of these controls is entered or left.
    for (const auto& [control, tag] : tags) {
        control->setProperty("tag", QString::fromLatin1(tag));
        control->installEventFilter(this);
    }
    // The grids are set up here with the widths the deck starts with; Form_Load() does it again
    // once the stored widths are known.
    for (int g = 0; g < 5; ++g) SetupGrid(g);
    ArrangePanels();
}

namespace {

// One cell of a frame's rows: a control and the columns it spans.
struct Place {
    // Null leaves the spanned columns of the row empty.
    QWidget* control;
    int span = 1;
};

// Lays a frame's controls out in rows, so that every caption gets the room
// its text needs in the font shown; a caption stays on one line.
void PlaceRows(QGroupBox* frame, const std::vector<std::vector<Place>>& rows, int stretchColumn = -1) {
    // The layout belongs to the frame and from now on decides where its controls stand. Each row
    // is filled from column 0, a place moving on by its span: in {label}, {CmbGnd[0], 2} the label
    // takes column 0 and the list columns 1 and 2, which lines it up with rows of a label, a box
    // and a unit.
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(6, 2, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    int columns = 0;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        int c = 0;
        for (const Place& place : rows[static_cast<std::size_t>(r)]) {
            if (place.control) {
                if (auto* label = qobject_cast<QLabel*>(place.control)) {
                    label->setWordWrap(false);
                    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                }
                grid->addWidget(place.control, r, c, 1, place.span);
            }
            c += place.span;
        }
        // The widest row counts, as rows may differ in length.
        columns = std::max(columns, c);
    }
    // What room is left goes to the stretching column, else right of the last.
    grid->setColumnStretch(stretchColumn >= 0 ? stretchColumn : columns, 1);
    // The empty row below the last one takes the spare height, so the rows stay together at the
    // top of a frame made higher than they need.
    grid->setRowStretch(static_cast<int>(rows.size()), 1);
}

}  // namespace

// Runs after the members are filled, since it reads them. The rows set here also give each frame
// its minimumSizeHint(), from which SetLeastSize() and Layout() work out the window's least size
// and the frames' heights.
void FrmGrd::ArrangePanels() {
    auto label = [this](const char* name) { return Control<QLabel>(QString::fromLatin1(name)); };
    PlaceRows(FraGS,
              {{{OptGS[0]}, {OptGS[1]}, {OptGS[2]}, {OptGS[3]}, {OptGS[4]}, {label("LabGS")}, {TxtGS}}});
    PlaceRows(FraFr, {{{LabFr[0]}, {TxtFr[0]}, {label("LabMhz")}, {ChkFr}},
                      {{LabFr[1]}, {TxtFr[1]}, {LabFr[2]}, {TxtFr[2]}}});
    PlaceRows(FraEnv, {{{label("LabGN")}, {CmbGN}}, {{ChkGE, 2}}});
    PlaceRows(FraGN, {{{label("LabGT(0)")}, {CmbGnd[0], 2}},
                      {{label("LabCond(0)")}, {TxtCond[0]}},
                      {{label("LabDiel(0)")}, {TxtDiel[0]}},
                      {{ChkScr, 3}},
                      {{ChkGD, 3}}});
    PlaceRows(FraScr, {{{label("LabScr(0)")}, {txtScr[0]}},
                       {{label("LabScr(1)")}, {txtScr[1]}, {LabRadl}},
                       {{label("LabScr(2)")}, {txtScr[2]}, {LabRadr}}});
    PlaceRows(FraGD, {{{label("LabGT(1)")}, {CmbGnd[1], 2}},
                      {{label("LabCond(1)")}, {TxtCond[1]}},
                      {{label("LabDiel(1)")}, {TxtDiel[1]}},
                      {{label("LabGD(0)")}, {TxtGD[0]}, {LabMtr[0]}},
                      {{label("LabGD(1)")}, {TxtGD[1]}, {LabMtr[1]}},
                      {{OptGD[3], 3}},
                      {{OptGD[2], 3}}});
    PlaceRows(FraEK, {{{ChkEK}}});
    // Four captions and four boxes in turn make a row of eight columns, which is why the check box
    // above it spans 8.
    std::vector<Place> cp;
    for (int i = 0; i < 4; ++i) {
        cp.push_back({Control<QLabel>(QStringLiteral("LabCP(%1)").arg(i))});
        cp.push_back({TxtCP[i]});
    }
    PlaceRows(FraCP, {{{ChkCP, 8}}, cp});
    PlaceRows(FraKH, {{{ChkKH, 2}}, {{TxtKH}, {label("LabKH")}}});
    // Column 2 is named as the stretching one because the file name box covers columns 1 and 2: it
    // widens with the frame. In the other frames the spare width goes to an empty column behind
    // the last control.
    PlaceRows(FraGF, {{{ChkGF[0]}, {ChkGF[1]}}, {{label("LabGF")}, {TxtGF, 2}}}, 2);
    std::vector<Place> rpLabels, rpBoxes;
    // Qt returns children in the order they were created, so the captions come out as RP, nThe,
    // nPhi and so on, each above its box in the row below. This holds while FraRP has no other
    // label: one more would shift the captions against the boxes.
    for (QLabel* caption : FraRP->findChildren<QLabel*>()) rpLabels.push_back({caption});
    for (int k = 1; k <= 10; ++k) rpBoxes.push_back({TxtRP[k]});
    PlaceRows(FraRP, {rpLabels, rpBoxes});
    // The preset lists take the frame's width; their lists drop down as
    // wide as their names.
    for (QComboBox* box : CmbGnd) {
        // The width asked for follows the twelve characters set below and not the longest preset
        // name, which would otherwise widen the ground frames and with them the least size of the
        // window.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(12);
        box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 24);
    }
    // The number boxes keep their design widths; the file name takes the room left.
    for (QGroupBox* frame : {FraGS, FraFr, FraGN, FraScr, FraGD, FraCP, FraKH, FraRP})
        for (QLineEdit* box : frame->findChildren<QLineEdit*>()) box->setFixedWidth(box->width());
    TxtGF->setMinimumWidth(platform::TwipsToPixels(2000));
}

void FrmGrd::BuildMenus() {
    QMenuBar* bar = MenuBar();
    auto item = [this](QMenu* menu, const char* caption, const QKeySequence& keys,
                       std::function<void()> act) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        // Most entries come without keys: the keys named in captions such as "Cut       Ctrl+X"
        // are plain text there, and the key press itself stays with the grid or cell editor that
        // has the focus.
        if (!keys.isEmpty()) action->setShortcut(keys);
        connect(action, &QAction::triggered, this, std::move(act));
        return action;
    };
    // Turns a combined key code into a menu or button action, so that mouse and keyboard run the
    // same command in KeyDown(). Each click passes a fresh copy, with state 0 because the code
    // already holds Shift or Ctrl.
    auto code = [this](int c) {
        return [this, c] {
            int key = c;
            KeyDown(key, 0);
        };
    };
    QMenu* file = bar->addMenu(QStringLiteral("&File "));
    item(file, "&New", QKeySequence(QStringLiteral("Ctrl+N")), [this] { MnuNew(); });
    item(file, "&Open", QKeySequence(QStringLiteral("Ctrl+O")), [this] { MnuOpe(); });
    item(file, "&Save", QKeySequence(QStringLiteral("Ctrl+S")), [this] { SaveDeck(); });
    item(file, "Save &As", {}, [this] { MnuSas(); });
    // Exit asks about unsaved changes and leaves Esc for the wait loop,
    // which unloads the window (asking once more after a Cancel).
    item(file, "E&xit", {}, [this] {
        // The text of an open cell is stored first; otherwise a change typed there and not yet
        // left would be missing from DeckDirty, and no question would come.
        CloseEdit(m_deck.CurGrid);
        if (DeckDirty) AskSave();
        KeyQueue[0] = kExitCode;
    });
    QMenu* cell = bar->addMenu(QStringLiteral("&Cell "));
    QMenu* rows = bar->addMenu(QStringLiteral("&Rows"));
    QMenu* selection = bar->addMenu(QStringLiteral("&Selection"));
    QMenu* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("MnuPup"));
    const std::pair<const char*, const char*> cellItems[] = {
        {"Cut       Ctrl+X", "Cut Cell"}, {"Copy    Ctrl+C", "Copy Cell"}, {"Paste    Ctrl+V", "Paste Cell"}};
    const std::pair<const char*, const char*> rowItems[] = {{"Cut      Shift+Del", "Cut Row(s)"},
                                                            {"Copy    Ctrl+R", "Copy Rows(s)"},
                                                            {"Paste    Shift+Ins", "Paste Row(s)"}};
    // A combined code is the key code plus 200 for Shift or 400 for Ctrl: Ctrl+X is 400 + 88 =
    // 488, Ctrl+R 400 + 82 = 482, Shift+Del 200 + 46 = 246. The order is that of the captions
    // above: cut, copy, paste.
    const int cellCodes[] = {488, 467, 486}, rowCodes[] = {246, 482, 245};
    for (int i = 0; i < 3; ++i) {
        item(cell, cellItems[i].first, {}, code(cellCodes[i]));
        item(popup, cellItems[i].second, {}, code(cellCodes[i]));
    }
    popup->addSeparator();
    for (int i = 0; i < 3; ++i) {
        item(rows, rowItems[i].first, {}, code(rowCodes[i]));
        item(popup, rowItems[i].second, {}, code(rowCodes[i]));
    }
    popup->addSeparator();
    const char* const same[] = {"Make same value", "Add same value", "Multiply same value"};
    for (int i = 0; i < 3; ++i) {
        item(selection, same[i], {}, [this, i] { SameValue(i); });
        item(popup, same[i], {}, [this, i] { SameValue(i); });
    }
    QMenu* options = bar->addMenu(QStringLiteral("Options"));
    // Switching the entry runs Layout() at once, after Qt has changed its check mark. Switched on,
    // it fits the columns straight away; switched off, they keep the widths they have and no
    // longer follow the window.
    MnuResize = item(options, "Auto-resize columns", {}, [this] { Layout(); });
    MnuResize->setCheckable(true);
    for (int g = 0; g < 5; ++g)
        Grd[g]->onMouseDown = [popup](const platform::MouseInfo& mouse) {
            if (mouse.button == 2) popup->popup(QCursor::pos());
        };
    // "All wires": the load of the current row applies to every segment.
    connect(CmdE, &QPushButton::clicked, this, [this] {
        const int g = m_deck.CurGrid, row = Grd[g]->Row();
        const std::string card = m_deck.CardNum(g, row);
        // The button does nothing outside the loads grid, and there it acts on LD5 and LD7 rows
        // alone.
        if (g != 3 || (card != "LD5" && card != "LD7")) return;
        for (int c = 2; c <= 4; ++c) {
            // Deck and grid each hold the text of a cell, so both are written; with one of them
            // left out, the screen and the saved deck would differ. Columns 2 to 4 become 0, and
            // the change is reported once, after the last.
            m_deck.PutCel(g, row, c, "0");
            Grd[g]->SetTextMatrix(row, c, QStringLiteral("0"));
        }
        m_deck.Changed();
    });
    connect(CmdIns, &QPushButton::clicked, this, code(445));
    connect(CmdDel, &QPushButton::clicked, this, code(446));
    connect(CmdSave, &QPushButton::clicked, this, [this] { SaveDeck(); });
    // A cell editor's refused text runs nothing.
    connect(CmdCalc, &QPushButton::clicked, this, [this] {
        // The code goes into slot 0 just as a pressed key does; the wait in Scan() finds it there
        // and passes the deck through HandsOn() before it lets the run begin.
        if (CloseEdit(m_deck.CurGrid)) KeyQueue[0] = kGenerateCode;
    });
}

void FrmGrd::Form_Load() {
    SingleWindow<FrmGrd>::Form_Load();
    // Must come before the ground lists below are filled from GndNames.
    m_deck.LoadLists();
    for (int g = 0; g < 5; ++g) {
        // Widths kept by an earlier Form_Unload() come back here; an empty setting leaves those
        // the deck started with. SetupGrid() follows, as it has to see the final widths.
        if (!GridWidths[g].empty()) m_deck.SetWidths(g, GridWidths[g]);
        SetupGrid(g);
    }
    // Both lists get the same presets in the same order, so an index means the same ground in
    // either. They are emptied first, so that nothing stands in them twice.
    CmbGnd[0]->clear();
    CmbGnd[1]->clear();
    for (const std::string& preset : m_deck.GndNames) {
        CmbGnd[0]->addItem(Q(preset));
        CmbGnd[1]->addItem(Q(preset));
    }
    ChkUpd->setChecked(false);
    m_deck.ClearData();
    // A deck that could not be read whole is not edited: the editor closes
    // rather than offer a part that Save would write over the deck.
    if (!ReadModelDeck()) {
        // The close is queued because the window is still being loaded: it runs when control is
        // back in the event loop. EditorOpen has not been set yet on this path, so nothing takes
        // the half-read deck for an open one.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    // Set once the deck has been read whole, and before anything of it is shown.
    EditorOpen = GridEditor;
    ShowDeck();
    SSTab->setCurrentIndex(1);
    // Typing goes into the current cell of the geometry grid.
    Grd[1]->setFocus();
}

void FrmGrd::Form_Unload() {
    for (int g = 0; g < 5; ++g) {
        // The user may have dragged the columns, so their widths are taken from the screen while
        // the grids still exist. Column 0 is left out. GridWidths outlives the window and hands
        // them to the next Form_Load().
        for (int c = 1; c < m_deck.Grd[g].Cols; ++c) m_deck.Grd[g].Width[c] = Grd[g]->ColWidth(c);
        GridWidths[g] = m_deck.WidthSetting(g);
    }
    m_gridReady = false;
    EditorWindow<FrmGrd>::Form_Unload();
    Reload = 1;
}

void FrmGrd::closeEvent(QCloseEvent* event) {
    // Comes before the test of DeckDirty, so that a change in a cell still being edited is asked
    // about too.
    CloseEdit(m_deck.CurGrid);
    // With unsaved changes the user may keep the window.
    if (DeckDirty && !AskSave()) {
        event->ignore();
        return;
    }
    EditorWindow<FrmGrd>::closeEvent(event);
}

void FrmGrd::Scan() {
    // The window may be closed during a wait, which frees it: it is looked
    // up afresh each time.
    FrmGrd* opened = IfLoaded();
    if (!opened) return;
    // Takes care of the keys meant for this editor while the loop runs. It is made for the window
    // found at the start, whereas the loop looks the window up again in every round.
    KeysTypedIn typedIn(*opened);
    for (;;) {
        FrmGrd* window = IfLoaded();
        // A window closed or hidden ends the wait without touching slot 0.
        if (!window || !window->isVisible()) return;
        WaitKey(kStepMs);
        // Kept in a variable of its own, since the check below can put up a question during which
        // slot 0 may change.
        const int code = KeyQueue[0];
        if (code == kExitCode) {
            Unload();
            // Replaces the Esc still in slot 0, which the next reader would otherwise take as
            // meant for itself.
            KeyQueue[0] = kGeometryCode;
            return;
        }
        if (HandsBack(code)) {
            // A deck the check refuses keeps the editor: no older or
            // emptied model gets shown or computed in its place.
            FrmGrd* open = IfLoaded();
            if (open && !open->HandsOn()) {
                // Without this the refused code would be found again 20 ms later and the same
                // question would come back without end.
                KeyQueue[0] = 0;
                continue;
            }
            // Put back for the caller, which learns from slot 0 where to go next. Slot 0 may have
            // changed while the deck was checked.
            KeyQueue[0] = code;
            return;
        }
        // Reached when the code neither leaves nor hands back, so typing goes on inside the
        // editor; the editor's own code ends up here as well.
        typedIn.TypeIn();
    }
}

// Collects the deck as lines in memory, lets the check judge them, and only then has UpdGeo()
// write and read them. False keeps Scan() in its loop, so what is shown or computed elsewhere is
// never a deck the user turned down here. m_handOver lasts from one call to the next, until a save
// or a newly read deck makes it forget.
bool FrmGrd::HandsOn() {
    CloseEdit(m_deck.CurGrid);
    // The cards the editor cannot keep are asked about by the save: handed
    // on, every card is judged by the check.
    std::vector<std::string> lines;
    m_deck.DataWrite([&lines](const std::string& line) {
        lines.push_back(line);
        return true;
    });
    if (!HandOverAccepted(m_handOver, lines, [this] { return m_deck.Moved(false); }, "")) return false;
    return UpdGeo();
}

// Brings the model up to date with the grids without a save: the deck goes to the editor's own
// path, not to the user's file, and is read from there. When it cannot be written, nothing is read
// and the model stays as it was.
bool FrmGrd::UpdGeo() {
    CloseEdit(m_deck.CurGrid);
    // Writing to the editor's path is no save, so the mark for unsaved changes is noted before and
    // set again after: changes still open stay at -1, and the save question still comes on
    // closing.
    const int dirty = DeckDirty;
    if (!m_deck.DataWrite(EditorDeckPath())) return false;
    DeckDirty = dirty ? -1 : 0;
    ReadInp(0);
    return true;
}

// The callers go on when this is true and give up what they were about to do when it is false. The
// save offered is SaveDeck() itself, with all its questions.
bool FrmGrd::AskSave() {
    return ChangesSettled("Nec-file has changed, save changes ? ", "", [this] { return SaveDeck(); });
}

bool FrmGrd::SaveDeck() {
    // Lives until the function returns, so it covers the questions and dialogs below as well as
    // the writing.
    const SaveUnderWay saving;
    // A number typed into a panel box reaches the deck when the box is left. Ctrl+S does not move
    // the focus, so the box is made to hand its text over here; a refused text stops the save.
    if (!LeaveFocusedBox()) return false;
    // The scale factor is compared by value, not as text: a factor typed but not yet applied is
    // taken into the deck before it is written.
    if (ScaleOf(TxtGS->text().toStdString()) != GsScale) LeaveScale();
    std::string ext = ModelExt;
    // The extension is compared in small letters, so ".OUT" counts as ".out". The cast is needed
    // because tolower() is undefined for negative values, which a plain char above 127 can have.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A model with the extension .out is not written at all, while .ant makes the save ask for a
    // name, so the deck does not silently replace that file.
    if (ext == ".out") return false;
    if (ext == ".ant") m_deck.SaveAsFlag = -1;
    // All questions come before the first byte is written: cards left out, then cards moved, then
    // the name. A "no" at any of them leaves the file as it is.
    if (!m_deck.LeftOut().empty() && !DropQuestion()) return false;
    if (!MovedCardsAccepted(m_deck.Moved(), "")) return false;
    // Copies, because the dialog changes them; the model takes the new name further down, after
    // the write has succeeded.
    std::string folder = ModelDir, name = ModelName, extension = ModelExt;
    const bool saveAs = m_deck.SaveAsFlag != 0;
    // MayTake() is asked only when the dialog was confirmed. Giving up here clears the flag, so
    // that the next plain Save writes to the known name and does not ask for one.
    if (saveAs && (!SaveDlg(folder, name, extension) || !MayTake(folder + name + extension))) {
        m_deck.SaveAsFlag = 0;
        return false;
    }
    // A deck that could not be written keeps the model's name and its
    // changes marked, so that the save question still guards them.
    const std::string path = folder + name + extension;
    // The write runs inside m_held, which knows the file as it was read or saved last and can so
    // tell whether another program has changed it since.
    const bool saved = m_held.Save(path, [&] { return m_deck.DataWrite(path); });
    if (saved) {
        // What was written is now the deck that later moves are measured against, and answers
        // given about the old state no longer count. After a failed write both stay as they were.
        m_deck.Rebase();
        m_handOver.Forget();
    }
    if (saved && !m_deck.LeftOut().empty()) {
        // The rows and cards left out go from the grids and panels too.
        m_deck.ForgetLeftOut();
        // Rows have disappeared, so the numbering has changed and the grids and panels are shown
        // anew; otherwise they would still offer cards the file no longer has.
        ++m_deck.Renumbered;
        ShowRenumbered();
    }
    // A save under the old name leaves folder, name and extension untouched and raises no reload.
    if (saved && saveAs) {
        ModelDir = folder;
        ModelName = name;
        ModelExt = extension;
        Reload = 1;
    }
    setWindowTitle(Q(EdCaption()));
    return saved;
}

// The state of the file is noted before its text is read, so a change by another program in
// between shows up as one at the next save. Answers about the deck before are dropped. On false
// both callers close the editor.
bool FrmGrd::ReadModelDeck() {
    const std::string path = ModelDir + ModelName + ModelExt;
    m_held.Take(path);
    m_handOver.Forget();
    return m_deck.DataReadFile(path);
}

bool FrmGrd::DropQuestion() {
    std::vector<std::string> seen;
    std::string names;
    for (const std::string& card : m_deck.LeftOut()) {
        // Each card is named once, in the order of its first appearance: NT, PT, NT is shown as
        // "NT, PT".
        if (std::find(seen.begin(), seen.end(), card) != seen.end()) continue;
        seen.push_back(card);
        names += (names.empty() ? "" : ", ") + card;
    }
    // The second button, Cancel, is the default, so pressing Enter without reading does not drop
    // cards from the file.
    return platform::MsgBox("The grid editor cannot keep these cards of the deck: " + names +
                                ". Saving leaves them out of the file.",
                            platform::MbOkCancel | platform::MbExclamation | platform::MbDefaultButton2,
                            "") == platform::AnsOk;
}

void FrmGrd::MnuSas() {
    // The flag is how SaveDeck() learns that it has to ask for a name.
    m_deck.SaveAsFlag = -1;
    SaveDeck();
}

void FrmGrd::MnuNew() {
    if (DeckDirty && !AskSave()) return;
    m_deck.ClearData();
    // Folder and extension stay as they were: an open dipole.nec becomes _new.nec in the same
    // folder.
    ModelName = "_new";
    ShowDeck();
}

void FrmGrd::MnuOpe() {
    if (DeckDirty && !AskSave()) return;
    // Repeats until a deck has been opened or the dialog is given up. A file that cannot be
    // converted or read as a model brings the dialog back, starting from the file just picked.
    for (;;) {
        std::string folder = ModelDir, name = ModelName, ext = ModelExt;
        if (!OpenDlg(folder, name, ext) || !MayTake(folder + name + ext)) return;
        // Set before the conversions below, which are given no path of their own and work on the
        // current model.
        ModelDir = folder;
        ModelName = name;
        ModelExt = ext;
        // Lets the windows repaint where the dialog stood before the conversions keep the program
        // busy.
        platform::PumpEvents();
        CvtUnix(-1);
        // The two answers differ in form: CvtAO() reports success with -1, ConvEz() with true. If
        // the first fails, the second is not tried.
        if (CvtAO(-1) != -1 || !ConvEz(-1)) continue;
        m_deck.ClearData();
        if (!ReadModelDeck()) {
            // The grids have just been emptied, so staying open would offer an incomplete deck for
            // saving. The window is fully loaded here and can close at once, unlike in
            // Form_Load().
            close();
            return;
        }
        ShowDeck();
        // With an editor marked as open the loader takes the deck from that editor; 0 makes it
        // read the file just opened. The mark is set again when the geometry has been drawn.
        EditorOpen = 0;
        if (ReadInp(0)) break;
    }
    int once = kEditorCode;
    G::Load().DisGeo(once);
    EditorOpen = GridEditor;
}

bool FrmGrd::event(QEvent* event) {
    // Runs ahead of the base class, so units and control are settled before the window handles its
    // activation.
    if (event->type() == QEvent::WindowActivate) Activate();
    return EditorWindow<FrmGrd>::event(event);
}

// Clicking into the editor while another window's loop runs hands control
// to the editor; lengths follow a unit changed meanwhile in the main window.
void FrmGrd::Activate() {
    if (platform::LateActivation(*this)) return;
    if (!isMinimized()) ClaimControl(kEditorCode, platform::ChosenByUser(*this));
    ActWin = kEditorCode;
    GrdDeck& d = m_deck;
    // The deck remembers the units its lengths and radii are shown in; differing from the current
    // ones means they were changed while this window was in the background.
    const bool lenChanged = LengthUnit != d.ShownLenUnit, radChanged = RadiusUnit != d.ShownRadUnit;
    if (lenChanged) {
        // The sources grid (2) is converted only when the first call, which names no units,
        // answers -1; the transmission lines (4) are converted in any case. The geometry grid is
        // not touched.
        if (d.CvtScale(2, 0, 0, 0, 0) == -1) d.CvtScale(2, d.ShownLenUnit, LengthUnit, 0, 0);
        d.CvtScale(4, d.ShownLenUnit, LengthUnit, 0, 0);
        ShowGrid(2);
        ShowGrid(4);
    }
    // The panels hold lengths as well as radii, so a change of either unit converts them, in one
    // call with both pairs of units.
    if (lenChanged || radChanged) {
        d.CvtScale(0, d.ShownLenUnit, LengthUnit, d.ShownRadUnit, RadiusUnit);
        ShowPanels();
    }
    // Noted last, as the conversions above need the old units. Without this the next activation
    // would convert again: 10 m shown as 32.81 ft would be multiplied a second time.
    d.ShownLenUnit = LengthUnit;
    d.ShownRadUnit = RadiusUnit;
}

// The least window in which every caption is whole: the frames of the
// Freq./Ground and Others pages side by side at the room their rows need,
// all six page tabs in view.
void FrmGrd::SetLeastSize() {
    auto twips = [](int pixels) { return platform::PixelsToTwips(pixels); };
    // The same rule as in Layout(): the design height, or more when the rows need it. The design
    // heights below have to match those Layout() passes to stack(), or the frames would not fit
    // the least window.
    auto high = [&](QGroupBox* frame, int design) {
        return std::max(design, twips(frame->minimumSizeHint().height()));
    };
    int column = 0, full = 0;
    for (QGroupBox* frame : {FraFr, FraEnv, FraGN, FraScr, FraGD})
        column = std::max(column, twips(frame->minimumSizeHint().width()));
    for (QGroupBox* frame : {FraGS, FraEK, FraCP, FraKH, FraGF, FraRP})
        full = std::max(full, twips(frame->minimumSizeHint().width()));
    const int tabs = twips(SSTab->tabBar()->sizeHint().width()) + 120;
    // Undoes the sums of Layout(): a column there is t / 2 - 180 wide, so a widest frame of 3800
    // needs t = 2 * (3800 + 180) = 7960, and a full-width frame needs 240 more than itself. The
    // largest demand wins.
    const int strip = std::max({2 * (column + 180), full + 240, tabs});
    // Two gaps of 90 lie between three frames. With the design heights this is 1300 + 1100 + 2100
    // + 180 = 4680, against 4490 on the right and 4710 on the Others page, so the last would
    // decide.
    const int left = high(FraFr, 1300) + high(FraEnv, 1100) + high(FraGN, 2100) + 2 * 90;
    const int right = high(FraScr, 1450) + high(FraGD, 2950) + 90;
    const int others = high(FraEK, 650) + high(FraCP, 900) + high(FraKH, 900) + high(FraGF, 900) +
                       high(FraRP, 1000) + 4 * 90;
    const int pages = std::max({left, right, others}) + 240 + twips(SSTab->tabBar()->sizeHint().height());
    // Layout() makes the tabs 200 narrower than the client area and starts them at 420, so both
    // are added back. The limit is set on the client area, which leaves menu bar and borders out
    // of the sum.
    Client()->setMinimumSize(platform::TwipsToPixels(strip + 200), platform::TwipsToPixels(420 + pages));
}

void FrmGrd::resizeEvent(QResizeEvent* event) {
    EditorWindow<FrmGrd>::resizeEvent(event);
    Layout();
}

void FrmGrd::Layout() {
    using platform::PixelsToTwips;
    // An open cell editor lies over its cell and would stay behind when the grid moves, so it is
    // closed first.
    CloseEdit(m_deck.CurGrid);
    const int w = PixelsToTwips(Client()->width()), h = PixelsToTwips(Client()->height());
    // The lower limits keep the sizes derived from these positive, however small the window gets.
    const int t = std::max(1000, w - 200);
    const int s = std::max(100, h - 480);
    platform::MoveTwips(SSTab, {60, 420, t, s});
    // Placed from the right edge. With t = 8000 the buttons start at 7700, 7200, 6580 and 5960 and
    // the check box at 5200; the tip line is 4960 wide and ends at 5020, just before it.
    platform::MoveTwips(CmdCalc, {t - 300, 40, 420, 330});
    platform::MoveTwips(CmdSave, {t - 800, 40, 420, 330});
    platform::MoveTwips(CmdDel, {t - 1420, 40, 560, 330});
    platform::MoveTwips(CmdIns, {t - 2040, 40, 560, 330});
    platform::MoveTwips(ChkUpd, {t - 2800, 60, 700, 300});
    platform::MoveTwips(LabTip, {60, 60, std::max(200, t - 3040), 300});
    // The height a page has for its grids, at least 900. Each share below gives up 280 for the
    // label line: g = 4500 makes 4220 for one grid, 2250 - 280 = 1970 for two, 1500 - 280 = 1220
    // for three.
    const int g = std::max(900, s - 400 - 300);
    const int full = std::max(100, g - 280), half = std::max(100, g / 2 - 280),
              third = std::max(20, g / 3 - 280);
    const int gw = t - 240;
    const int scaling = std::max(700, platform::PixelsToTwips(FraGS->minimumSizeHint().height()));
    // The symbols grid leaves room for the scaling frame under it. With full = 4220 and a frame of
    // 700 it is 3460 high, and the frame starts at 330 + 3460 + 60 = 3850.
    platform::MoveTwips(Grd[0], {60, 330, gw, std::max(120, full - 60 - scaling)});
    platform::MoveTwips(FraGS, {60, 330 + std::max(120, full - 60 - scaling) + 60, gw, scaling});
    platform::MoveTwips(Grd[1], {60, 330, gw, full});
    platform::MoveTwips(ChkGC, {t - 2200, 40, 2000, 280});
    platform::MoveTwips(TxtCM, {60, 100, gw, full});
    std::vector<int> shown;
    if (ChkEX->isChecked()) shown.push_back(2);
    if (ChkLD->isChecked()) shown.push_back(3);
    if (ChkTL->isChecked()) shown.push_back(4);
    const int n = static_cast<int>(shown.size());
    for (int k = 0; k < n; ++k) {
        // The grids ticked share the height equally and close up when one is hidden. Three of them
        // with g = 4500 start at 600, 2100 and 3600; each label stands 250 higher, so the second,
        // at 1850, clears the first grid, which ends at 1820.
        const int top = 600 + k * g / std::max(1, n);
        const int height = n == 3 ? third : n == 2 ? half : full;
        platform::MoveTwips(Grd[shown[k]], {60, top, gw, height});
        platform::MoveTwips(GrdLabel[shown[k]], {60, top - 250, 2000, 240});
    }
    for (int i = 2; i <= 4; ++i) {
        const bool visible = std::find(shown.begin(), shown.end(), i) != shown.end();
        Grd[i]->setVisible(visible);
        GrdLabel[i]->setVisible(visible);
    }
    // The two columns of frames on the Freq./Ground and Others pages, each
    // frame as high as its rows need (at least its design height).
    const int column = t / 2 - 180, right = t / 2 + 60;
    // Puts frames under one another with gaps of 90: FraFr at 60 with 1300 puts FraEnv at 1450,
    // and its 1100 puts FraGN at 2640. A frame that needs more height pushes those below it down.
    auto stack = [](int left, int top, int width, std::initializer_list<std::pair<QGroupBox*, int>> frames) {
        for (const auto& [frame, design] : frames) {
            const int height = std::max(design, platform::PixelsToTwips(frame->minimumSizeHint().height()));
            platform::MoveTwips(frame, {left, top, width, height});
            top += height + 90;
        }
        return top;
    };
    stack(60, 60, column, {{FraFr, 1300}, {FraEnv, 1100}, {FraGN, 2100}});
    stack(right, 60, column, {{FraScr, 1450}, {FraGD, 2950}});
    stack(60, 60, gw, {{FraEK, 650}, {FraCP, 900}, {FraKH, 900}, {FraGF, 900}, {FraRP, 1000}});
    // MnuResize is tested for null because a resize can arrive before BuildMenus() has made it.
    if (MnuResize && MnuResize->isChecked()) {
        for (int k = 0; k < 5; ++k) {
            platform::Grid* grid = Grd[k];
            const int room = platform::PixelsToTwips(grid->width()) - grid->ColWidth(0) - 360;
            int sum = 0;
            for (int c = 1; c < grid->Cols(); ++c) sum += grid->ColWidth(c);
            // Without columns to share among or room to share there is nothing to do; this also
            // keeps the division below from dividing by zero.
            if (sum <= 0 || room <= 0) continue;
            // Keeps the proportions: widths of 1000 and 2000 with a room of 6000 become 2000 and
            // 4000. The sum is taken before the first column changes, and the division rounds
            // down, so the columns together do not exceed the room.
            for (int c = 1; c < grid->Cols(); ++c) grid->SetColWidth(c, room * grid->ColWidth(c) / sum);
        }
    }
}
