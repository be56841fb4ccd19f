#include "shell/M.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLockFile>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVersionNumber>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <map>
#include <memory>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/core/Keys.h"
#include "platform/ui/Activation.h"
#include "platform/ui/Color.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Grid.h"
#include "run/MainFields.h"
#include "run/Results.h"
#include "shell/CodeWindow.h"
#include "shell/DisMain.h"
#include "shell/FrameSizes.h"
#include "shell/MainLoop.h"
#include "shell/MenuHandlers.h"
#include "shell/SrcGrid.h"
#include "shell/ToolIcons.h"
#include "shell/WinPlace.h"
#include "shell/lib/Cells.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/Units.h"
#include "shell/lib/WinPos.h"

using platform::Ctl;
using platform::TwipsRect;

namespace {

M* g_m = nullptr;
MainWinHooks g_hooks;

constexpr int kCode = 113;
constexpr int kCloseRetryMs = 50;  // a close asked for during a save is done once it is over
// Default outer size, twips.
constexpr int kDesignWidth = 5220;
constexpr int kDesignHeight = 6270;
constexpr int kMinHeight = 6720;
constexpr int kDefaultTop = 1000;
// Widths a reader may give a text box in place of its own.
constexpr int kTxtImpWidth = 1335;
constexpr int kTxtRDFWidth = 852;

// The recent files, entries 1..4 (index 0 unused). Kept here so that the
// settings file can fill them before the window loads.
std::array<std::string, 5> g_recent;

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void AddRecent(const std::string& path) {
    std::string p = Trim(path);
    if (p == "*") p.clear();
    if (g_recent[1] == p) return;
    int n = 4;  // entry 4 is the one that drops out
    for (int i = 2; i <= 3; ++i)
        if (g_recent[i] == p) {
            n = i;
            break;
        }
    for (int i = n; i >= 2; --i) g_recent[i] = g_recent[i - 1];
    g_recent[1] = p;
}

void LinkAdd(const std::string& path) {
    if (M* m = M::IfLoaded())
        m->AddMenu(path);
    else
        AddRecent(path);
}

std::string LinkEntry(int n) { return n >= 1 && n <= 4 ? g_recent[n] : ""; }

// A program that finds the lock of its root folder held is a second one.
bool OtherInstanceRunning() {
    static std::map<std::string, std::unique_ptr<QLockFile>> held;
    const std::string path = InstanceLockFile();
    if (held.count(path)) return false;
    auto lock = std::make_unique<QLockFile>(QString::fromStdString(path));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return true;
    held[path] = std::move(lock);
    return false;
}

QString Caption() {
    const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    return QStringLiteral("Main [V%1.%2.%3]  (F2)")
        .arg(v.majorVersion())
        .arg(v.minorVersion())
        .arg(v.microVersion());
}

// The controls at their default places: client twips below the menu bar; rows of the
// bottom frame and the toolbar frame are relative to their frame.
// Value fields are the Txt/txt labels.
const platform::ControlRow kControls[] = {
    // Toolbar, left to right.
    {"Cmd(13)", Ctl::Button, {60, 45, 315, 315}},
    {"Cmd(14)", Ctl::Button, {375, 45, 315, 315}},
    {"Cmd(2)", Ctl::Button, {795, 45, 315, 315}},
    {"Cmd(3)", Ctl::Button, {1110, 45, 315, 315}},
    {"Cmd(9)", Ctl::Button, {1425, 45, 315, 315}},
    {"Cmd(6)", Ctl::Button, {1740, 45, 315, 315}},
    {"FraBut", Ctl::Frame, {2370, 45, 2835, 315}},
    {"Cmd(4)", Ctl::Button, {0, 0, 315, 315}, "", "FraBut"},
    {"Cmd(5)", Ctl::Button, {315, 0, 315, 315}, "", "FraBut"},
    {"Cmd(11)", Ctl::Button, {630, 0, 315, 315}, "", "FraBut"},
    {"Cmd(8)", Ctl::Button, {945, 0, 315, 315}, "", "FraBut"},
    {"Cmd(7)", Ctl::Button, {1260, 0, 315, 315}, "", "FraBut"},
    {"Cmd(12)", Ctl::Button, {1575, 0, 315, 315}, "", "FraBut"},
    {"Cmd(10)", Ctl::Button, {1890, 0, 315, 315}, "", "FraBut"},
    {"Cmd(15)", Ctl::Button, {2205, 0, 315, 315}, "", "FraBut"},
    {"Cmd(1)", Ctl::Button, {2520, 0, 315, 315}, "", "FraBut"},
    // Fields: left column, right column, units.
    {"Label1", Ctl::Label, {60, 480, 1020, 225}, "Filename"},
    {"TxtFile", Ctl::Text, {1080, 480, 1392, 225}},
    {"Label2", Ctl::Label, {2760, 480, 1080, 225}, "Frequency"},
    {"TxtFreq", Ctl::Label, {3840, 480, 615, 225}},
    {"Label3", Ctl::Label, {4560, 480, 360, 225}, "Mhz"},
    {"Label4", Ctl::Label, {2760, 720, 1080, 225}, "Wavelength"},
    {"TxtWavl", Ctl::Label, {3840, 720, 615, 225}},
    {"Label5", Ctl::Label, {4560, 720, 360, 225}, "mtr"},
    {"Label6", Ctl::Label, {60, 1080, 1020, 225}, "Voltage"},
    {"TxtVol", Ctl::Label, {1080, 1080, 1335, 225}},
    {"Label7", Ctl::Label, {2760, 1080, 1080, 225}, "Current"},
    {"TxtCur", Ctl::Label, {3840, 1080, 1335, 225}},
    {"Label8", Ctl::Label, {60, 1440, 1020, 225}, "Impedance"},
    {"TxtImp", Ctl::Label, {1080, 1440, kTxtImpWidth, 225}},
    {"Label9", Ctl::Label, {2760, 1440, 1080, 225}, "Series comp."},
    {"TxtScom", Ctl::Label, {3840, 1440, 855, 225}},
    {"LabSUni", Ctl::Label, {4740, 1440, 300, 225}},
    {"Label10", Ctl::Label, {60, 1680, 1020, 225}, "Parallel form"},
    {"TxtPar", Ctl::Label, {1080, 1680, 1335, 225}},
    {"Label11", Ctl::Label, {2760, 1680, 1080, 225}, "Parallel comp."},
    {"TxtPcom", Ctl::Label, {3840, 1680, 855, 225}},
    {"LabPuni", Ctl::Label, {4740, 1680, 300, 225}},
    {"LabSWR", Ctl::Label, {60, 1980, 1020, 225}, "S.W.R."},
    {"TxtSWR", Ctl::Label, {1080, 1980, 852, 225}},
    {"Label12", Ctl::Label, {2760, 1980, 1080, 225}, "Input power"},
    {"TxtPoinp", Ctl::Label, {3840, 1980, 852, 225}},
    {"Label13", Ctl::Label, {4740, 1980, 300, 225}, "W"},
    {"Label14", Ctl::Label, {60, 2220, 1020, 225}, "Efficiency"},
    {"TxtPoeffi", Ctl::Label, {1080, 2220, 852, 225}},
    {"Label15", Ctl::Label, {1980, 2220, 240, 225}, "%"},
    {"Label16", Ctl::Label, {2760, 2220, 1080, 225}, "Structure loss"},
    {"TxtPostlo", Ctl::Label, {3840, 2220, 852, 225}},
    {"Label17", Ctl::Label, {4740, 2220, 300, 225}, "W"},
    {"LabAver", Ctl::Label, {60, 2460, 1020, 225}, "Average gain"},
    {"TxtAver", Ctl::Label, {1080, 2460, 852, 225}},
    {"Label18", Ctl::Label, {1980, 2460, 240, 225}, "%"},
    {"Label19", Ctl::Label, {2760, 2460, 1080, 225}, "Network loss"},
    {"TxtPonelo", Ctl::Label, {3840, 2460, 852, 225}},
    {"Label20", Ctl::Label, {4740, 2460, 300, 225}, "W"},
    {"LabRDF", Ctl::Label, {60, 2700, 1020, 225}, "RDF [dB]"},
    {"TxtRDF", Ctl::Label, {1080, 2700, kTxtRDFWidth, 225}},
    {"Label21", Ctl::Label, {2760, 2700, 1080, 225}, "Radiat-power"},
    {"TxtPorad", Ctl::Label, {3840, 2700, 852, 225}},
    {"Label22", Ctl::Label, {4740, 2700, 300, 225}, "W"},
    // Lists and the grid that lies over both; their heights come from the layout.
    // As wide as the lists: it also names the run of a listing of several.
    {"LabEnvi", Ctl::Label, {60, 3000, 4980, 225}, "Environment"},
    {"LstEnvi", Ctl::List, {60, 3225, 4980, 900}},
    {"LabComm", Ctl::Label, {60, 4200, 2000, 225}, "Comment"},
    {"LstComm", Ctl::List, {60, 4425, 4980, 900}},
    {"GrdDat", Ctl::Grid, {60, 3225, 4980, 2100}},
    // Bottom frame: counts, and the pattern ranges.
    {"FraBot", Ctl::Frame, {0, 5400, 5100, 975}},
    {"Label23", Ctl::Label, {60, 0, 1250, 225}, "Seg's/patches", "FraBot"},
    // Wide enough for any count the tables hold (ten digits): a count
    // beyond the engine sizes is shown whole, in red.
    {"TxtNrsegs", Ctl::Label, {1320, 0, 1140, 225}, "", "FraBot"},
    {"Label24", Ctl::Label, {60, 240, 1250, 225}, "Pattern lines", "FraBot"},
    {"TxtNrlins", Ctl::Label, {1320, 240, 660, 225}, "", "FraBot"},
    {"Label25", Ctl::Label, {60, 480, 1250, 225}, "Freq/Eval steps", "FraBot"},
    {"TxtNrFreq", Ctl::Label, {1320, 480, 660, 225}, "", "FraBot"},
    {"Label26", Ctl::Label, {60, 720, 1250, 225}, "Calculation time", "FraBot"},
    {"TxtTime", Ctl::Label, {1320, 720, 660, 225}, "", "FraBot"},
    {"Label27", Ctl::Label, {2010, 720, 150, 225}, "s", "FraBot"},
    {"labHead(0)", Ctl::Label, {2880, 0, 540, 225}, "start", "FraBot"},
    {"labHead(1)", Ctl::Label, {3450, 0, 540, 225}, "stop", "FraBot"},
    {"labHead(2)", Ctl::Label, {4020, 0, 480, 225}, "count", "FraBot"},
    {"labHead(3)", Ctl::Label, {4530, 0, 540, 225}, "step", "FraBot"},
    {"lab(0)", Ctl::Label, {2250, 240, 600, 225}, "Theta", "FraBot"},
    {"lab(1)", Ctl::Label, {2250, 480, 600, 225}, "Phi", "FraBot"},
    {"lab(2)", Ctl::Label, {2250, 720, 600, 225}, "", "FraBot"},
    {"txtStart(0)", Ctl::Label, {2880, 240, 540, 225}, "", "FraBot"},
    {"txtStop(0)", Ctl::Label, {3450, 240, 540, 225}, "", "FraBot"},
    {"txtCount(0)", Ctl::Label, {4020, 240, 480, 225}, "", "FraBot"},
    {"txtStep(0)", Ctl::Label, {4530, 240, 540, 225}, "", "FraBot"},
    {"txtStart(1)", Ctl::Label, {2880, 480, 540, 225}, "", "FraBot"},
    {"txtStop(1)", Ctl::Label, {3450, 480, 540, 225}, "", "FraBot"},
    {"txtCount(1)", Ctl::Label, {4020, 480, 480, 225}, "", "FraBot"},
    {"txtStep(1)", Ctl::Label, {4530, 480, 540, 225}, "", "FraBot"},
    {"txtStart(2)", Ctl::Label, {2880, 720, 540, 225}, "", "FraBot"},
    {"txtStop(2)", Ctl::Label, {3450, 720, 540, 225}, "", "FraBot"},
    {"txtCount(2)", Ctl::Label, {4020, 720, 480, 225}, "", "FraBot"},
    {"txtStep(2)", Ctl::Label, {4530, 720, 540, 225}, "", "FraBot"},
};

// Toolbar: button number, tool tip, and the code it writes (0: a Help entry).
struct ToolButton {
    int n;
    const char* tip;
    int code;
};
const ToolButton kToolbar[] = {
    {13, "Open NEC file", 479},
    {14, "Save output-file as", 483},
    {2, "Main window", 113},
    {3, "3D Geometry", 114},
    {9, "3D Viewer", 120},
    {6, "Edit NEC input-file", 117},
    {4, "Far/Near field", 115},
    {5, "Impedance/SWR", 116},
    {11, "Show smith-chart", 122},
    {8, "View Nec output-file", 119},
    {7, "Calculate new output-data (Run NEC)", 118},
    {12, "Start optimizer", 123},
    {10, "Matching network(s)", 121},
    {15, "View NEC user-manual", 0},
    {1, "Show Zemio help", 0},
};

void SetColours(QWidget* widget, std::uint32_t fore, std::uint32_t back, bool withBack) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(fore));
    if (withBack) {
        palette.setColor(QPalette::Window, QColor::fromRgb(back));
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
}

void MakeValueField(QLabel* label) {
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    SetColours(label, kBlack, kWhite, true);
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

void SetCaption(QLabel* label, const QString& text) {
    label->setText(text);
    platform::FitCaption(label);
}

void SetList(QListWidget* list, const std::vector<std::string>& lines) {
    list->clear();
    for (const std::string& line : lines) list->addItem(Q(line));
}

}  // namespace

// --- life cycle ---

M::M() {
    setWindowTitle(Caption());
    BuildControls();
    BuildToolbar();
    BuildMenus();
    SetKeyPreview([](QKeyEvent* event) {
        const platform::KeyDown key = platform::TranslateKey(event->key(), event->modifiers());
        GiveKeyIn(kCode, key.keyCode, key.shift, event->isAutoRepeat());
        return false;
    });
    // F1 in any window shows the help over it; that window keeps control.
    SetHelpKey([] { HelpMenuClick(HelpGeneral); });
}

M::~M() {
    if (g_m == this) g_m = nullptr;
    if (m_busy) QApplication::restoreOverrideCursor();
}

M& M::Load() {
    if (!g_m) {
        g_m = new M;
        g_m->Form_Load();
    }
    return *g_m;
}

bool M::Loaded() { return g_m != nullptr; }
M* M::IfLoaded() { return g_m; }
void M::Free() { delete g_m; }
M& MainWin() { return M::Load(); }

void SetMainWinHooks(MainWinHooks hooks) { g_hooks = std::move(hooks); }

std::string InstanceLockFile() {
    const QString root = QDir::cleanPath(QString::fromStdString(RootDir.empty() ? "." : RootDir));
    const QString name = QStringLiteral("zemio-%1.lock").arg(qHash(QDir(root).absolutePath()), 0, 16);
    return QDir::temp().filePath(name).toStdString();
}

void InstallRecentFileLink() { SetRecentFileLink({LinkAdd, LinkEntry}); }

namespace {
// The settings file fills the list from the start of the program, also
// before the window loads.
[[maybe_unused]] const bool g_recentLinked = (InstallRecentFileLink(), true);
}  // namespace

void ResetRecentFiles() {
    g_recent = {};
    if (g_m) g_m->ShowRecent();
}

void M::Form_Load() {
    GetFrameSizes(WinMetrics.BorderWidth, WinMetrics.CaptionHeight, WinMetrics.MenuHeight);
    const int frameH = WinMetrics.CaptionHeight + 2 * WinMetrics.BorderWidth;
    GetPos(kCode, this, kDesignHeight - frameH, DesignInnerWidth(), kDefaultTop, 0);
    if (OtherInstanceRunning())
        Move(Left() + WinMetrics.CaptionHeight, Top() + WinMetrics.CaptionHeight, Width(), Height());
    SetMenuMarks();
    InstallRecentFileLink();
    ShowRecent();  // the entries read before the window loaded
    SetDeckViewHook([](DeckEvent event) {
        if (M* m = M::IfLoaded())
            m->OnDeckEvent(event);
        else if (g_hooks.deckEvent)
            g_hooks.deckEvent(event);
    });
    Layout();
}

void M::closeEvent(QCloseEvent* event) {
    // Never from inside a save (a window manager's close while a long one
    // serves the windows): the settings rewrite and the windows' unload
    // would run in the middle of it. The close is done once it is over.
    if (SavesUnderWay()) {
        event->ignore();
        QTimer::singleShot(kCloseRetryMs, this, [this] { close(); });
        return;
    }
    // Only Yes (saved) or No at an editor's save question ends the program;
    // a close asked for while the question is open counts as its Cancel.
    static bool settling = false;
    if (settling) {
        event->ignore();
        return;
    }
    settling = true;
    const bool settled = !g_hooks.settleEditor || g_hooks.settleEditor();
    settling = false;
    if (!settled) {
        event->ignore();
        return;
    }
    KeyQueue[0] = 27;
    // The place first, so that the rewritten settings hold it.
    PutPos(kCode, this);
    IniFile(0);
    KeyQueue[0] = 27;
    ActWin = -1;
    platform::PumpEvents();
    // Freed by the next wait, not inside its own handler.
    event->accept();
    if (g_m == this) g_m = nullptr;
    deleteLater();
}

void M::M_gotfocus() {
    if (WindowState() != Minimized && !platform::LateActivation(*this))
        ClaimControl(kCode, platform::ChosenByUser(*this));
}

void M::ShowCapture() {
    if (g_hooks.showCapture) g_hooks.showCapture();
}

// --- controls ---

void M::BuildControls() {
    Build(kControls);
    const auto design = [](const char* name) {
        for (const auto& row : kControls)
            if (std::string_view(row.name) == name) return row.rect;
        return TwipsRect{};
    };
    const int fileLeft = design("TxtFile").left;
    const int freqLeft = design("TxtFreq").left;
    for (const auto& row : kControls) {
        const QString name = QString::fromUtf8(row.name);
        const QString kind = name.left(3);
        int move = 0, grow = 0;
        if (kind == QLatin1String("Lab"))
            move = row.rect.left > freqLeft ? 2 : row.rect.left > fileLeft ? 1 : 0;
        else if (kind == QLatin1String("Txt")) {
            grow = 1;
            move = row.rect.left > kDesignWidth / 2 ? 1 : 0;
        } else if (kind == QLatin1String("Lst") || kind == QLatin1String("Grd") ||
                   name == QLatin1String("FraBot"))
            grow = 2;
        else if (kind == QLatin1String("lab") || kind == QLatin1String("txt"))
            move = 1;
        m_placed.push_back({Control(name), row.rect, row.rect.width, move, grow});
    }

    // Captions stay on one line: the fields' rows are one line high.
    for (QLabel* caption : Client()->findChildren<QLabel*>()) {
        caption->setWordWrap(false);
        platform::FitCaption(caption);
    }
    auto label = [this](const QString& name) { return Control<QLabel>(name); };
    TxtFile = Control<QLineEdit>(QStringLiteral("TxtFile"));
    TxtFile->setReadOnly(true);
    QLabel** fields[] = {&TxtFreq, &TxtWavl,  &TxtVol,    &TxtCur,    &TxtImp,    &TxtScom, &TxtPar,
                         &TxtPcom, &TxtSWR,   &TxtPoinp,  &TxtPoeffi, &TxtPostlo, &TxtAver, &TxtPonelo,
                         &TxtRDF,  &TxtPorad, &TxtNrsegs, &TxtNrlins, &TxtNrFreq, &TxtTime};
    const char* fieldNames[] = {"TxtFreq",   "TxtWavl",   "TxtVol",    "TxtCur",    "TxtImp",
                                "TxtScom",   "TxtPar",    "TxtPcom",   "TxtSWR",    "TxtPoinp",
                                "TxtPoeffi", "TxtPostlo", "TxtAver",   "TxtPonelo", "TxtRDF",
                                "TxtPorad",  "TxtNrsegs", "TxtNrlins", "TxtNrFreq", "TxtTime"};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        *fields[i] = label(QString::fromUtf8(fieldNames[i]));
        MakeValueField(*fields[i]);
    }
    for (int i = 0; i < 3; ++i) {
        lab[i] = label(QStringLiteral("lab(%1)").arg(i));
        txtStart[i] = label(QStringLiteral("txtStart(%1)").arg(i));
        txtStop[i] = label(QStringLiteral("txtStop(%1)").arg(i));
        txtCount[i] = label(QStringLiteral("txtCount(%1)").arg(i));
        txtStep[i] = label(QStringLiteral("txtStep(%1)").arg(i));
        for (QLabel* box : {txtStart[i], txtStop[i], txtCount[i], txtStep[i]}) {
            MakeValueField(box);
            box->setVisible(i < 2);
        }
    }
    LabSUni = label(QStringLiteral("LabSUni"));
    LabPuni = label(QStringLiteral("LabPuni"));
    LabSWR = label(QStringLiteral("LabSWR"));
    LabAver = label(QStringLiteral("LabAver"));
    LabRDF = label(QStringLiteral("LabRDF"));
    LabEnvi = label(QStringLiteral("LabEnvi"));
    LabComm = label(QStringLiteral("LabComm"));
    LstEnvi = Control<QListWidget>(QStringLiteral("LstEnvi"));
    LstEnvi->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LstComm = Control<QListWidget>(QStringLiteral("LstComm"));
    GrdDat = Control<platform::Grid>(QStringLiteral("GrdDat"));
    GrdDat->hide();
    FraBot = Control<QGroupBox>(QStringLiteral("FraBot"));
    FraBut = Control<QGroupBox>(QStringLiteral("FraBut"));
    for (QGroupBox* frame : {FraBot, FraBut}) {
        frame->setFlat(true);
        frame->setStyleSheet(QStringLiteral("QGroupBox { border: 0; margin: 0; padding: 0; }"));
    }

    // The window and every control that takes the focus (the file box, the
    // lists, the grid, the buttons) share one focus handler.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && (now == this || isAncestorOf(now))) M_gotfocus();
    });
    // A click on its title bar while it has the keys activates it no more.
    platform::ClaimWhenChosenWithTheKeys(*this, [this] {
        if (WindowState() != Minimized) ClaimChosenWithTheKeys(kCode);
    });
}

void M::BuildToolbar() {
    for (const ToolButton& b : kToolbar) {
        QPushButton* button = Control<QPushButton>(QStringLiteral("Cmd(%1)").arg(b.n));
        Cmd[b.n] = button;
        button->setIcon(ToolIcon(b.n));
        button->setToolTip(QString::fromUtf8(b.tip));
        const int n = b.n, code = b.code;
        connect(button, &QPushButton::clicked, this, [n, code] {
            if (code != 0)
                PostGiven(code);
            else
                HelpMenuClick(n == 1 ? HelpGeneral : HelpManual);
        });
    }
}

// --- layout ---

M::Placed* M::Find(const QWidget* widget) {
    for (Placed& p : m_placed)
        if (p.widget == widget) return &p;
    return nullptr;
}

// The inner width that holds every control at its default place: the right-hand
// column reaches beyond the default outer width less the frame.
int M::DesignInnerWidth() const {
    constexpr int kMargin = 60;
    int right = 0;
    for (const Placed& p : m_placed) right = std::max(right, p.design.left + p.design.width);
    return right + kMargin;
}

void M::Place(const Placed& p, int dW) {
    TwipsRect rect = p.design;
    rect.left += p.move * dW / 2;
    rect.width += p.grow * dW / 2;
    platform::MoveTwips(p.widget, rect);
}

void M::resizeEvent(QResizeEvent* event) {
    platform::Form::resizeEvent(event);
    Layout();
}

// Restored from its minimised state, the window restores the others with it
// and keeps the keys, which the window manager gives each as it restores it.
void M::changeEvent(QEvent* event) {
    platform::Form::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const bool wasMinimised = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
    if (wasMinimised && WindowState() == Normal) {
        // The user's choice of this window, made as it comes back: it passes
        // the claim of the window that got the keys as this one went (also
        // one the loop acts on already), whatever activations follow.
        platform::RestoredWith(*this, PassWindowState());
        ClaimControl(kCode, true);
    } else if (!wasMinimised && WindowState() == Minimized) {
        // The windows the user brought forward as this one went stay; one
        // chosen as the program minimised it along is handed control,
        // which brings it back.
        m_keptShown.clear();
        const auto later = [this](QWidget& chosen) {
            if (WindowState() != Minimized) return;
            m_keptShown.emplace_back(&chosen);
            if (auto* window = qobject_cast<CodeWindow*>(&chosen)) ClaimControl(window->Code(), true);
        };
        for (QWidget* chosen : platform::ChosenAsGone(*this, later)) m_keptShown.emplace_back(chosen);
    }
    Layout();
}

std::vector<QWidget*> M::PassWindowState() {
    std::vector<QWidget*> restored;
    if (!g_hooks.companions) return restored;
    const int state = WindowState();
    for (platform::Form* window : g_hooks.companions())
        if (window && window != this && !(state == Minimized && KeptShown(window)) &&
            window->SetWindowState(state))
            restored.push_back(window);
    return restored;
}

bool M::KeptShown(const QWidget* window) const {
    return std::any_of(m_keptShown.begin(), m_keptShown.end(),
                       [window](const QPointer<QWidget>& kept) { return kept == window; });
}

// The layout rule, on the window's inner size (never below the one
// that holds every control): the right column of
// fields moves and grows by half the width change, its units move by all of
// it, the lists and the grid grow by all of it; the bottom frame stays at
// the bottom and the two lists share the height above it.
void M::Layout() {
    if (m_placed.empty() || WindowState() == Maximized) return;
    PassWindowState();
    if (WindowState() != Normal) return;
    const int frameH = WinMetrics.CaptionHeight + 2 * WinMetrics.BorderWidth;
    const int minWidth = DesignInnerWidth();
    if (Width() < minWidth || Height() + frameH < kMinHeight) {
        const auto pixels = [](int twips) {
            return (twips + platform::kTwipsPerPixel - 1) / platform::kTwipsPerPixel;
        };
        resize(pixels(std::max(Width(), minWidth)), pixels(std::max(Height() + frameH, kMinHeight) - frameH));
    }
    const int dW = Width() - minWidth;
    m_dW = dW;
    for (const Placed& p : m_placed) Place(p, dW);

    const int botHeight = Find(FraBot)->design.height;
    const int botTop = ScaleHeight() - botHeight - 60;
    platform::TwipsRect bot = platform::RectTwips(FraBot);
    platform::MoveTwips(FraBot, {bot.left, botTop, bot.width, botHeight});
    const TwipsRect envi = platform::RectTwips(LabEnvi);
    const int half = (botTop - envi.top) / 2;
    const int listHeight = std::max(0, half - envi.height);
    TwipsRect lst = platform::RectTwips(LstEnvi);
    platform::MoveTwips(LstEnvi, {lst.left, envi.top + envi.height, lst.width, listHeight});
    TwipsRect comm = platform::RectTwips(LabComm);
    comm.top = envi.top + half;
    platform::MoveTwips(LabComm, comm);
    lst = platform::RectTwips(LstComm);
    platform::MoveTwips(LstComm, {lst.left, comm.top + comm.height, lst.width, listHeight});
    // The grid covers both lists as they were placed, to the pixel.
    const TwipsRect grd = platform::RectTwips(GrdDat);
    const TwipsRect top = platform::RectTwips(LstEnvi), bottom = platform::RectTwips(LstComm);
    platform::MoveTwips(GrdDat, {grd.left, top.top, grd.width, bottom.top + bottom.height - top.top});
}

// A text box that takes the width of another field keeps the
// layout's growth.
void M::SetFieldWidth(QLabel* field, int width) {
    Placed* p = Find(field);
    if (!p || p->design.width == width) return;
    p->design.width = width;
    const TwipsRect now = platform::RectTwips(field);
    Place(*p, m_dW);
    const TwipsRect placed = platform::RectTwips(field);
    platform::MoveTwips(field, {placed.left, now.top, placed.width, now.height});
}

// --- recent files ---

void M::AddMenu(const std::string& path) {
    AddRecent(path);
    ShowRecent();
}

void M::ShowRecent() {
    for (int n = 1; n <= 4; ++n) {
        QString caption = Q(g_recent[n]);
        MnuFile[n]->setText(caption.replace(QLatin1Char('&'), QLatin1String("&&")));
        MnuFile[n]->setVisible(n == 1 || !g_recent[n].empty());
    }
}

QString M::MnuFileCaption(int n) const { return Q(LinkEntry(n)); }

void M::MnuFile_Click(int n) {
    const std::string caption = LinkEntry(n);
    const auto slash = caption.rfind('/');
    if (slash == std::string::npos) return;
    // A file moved or deleted since is named, and the model stays (at
    // start none is chosen: the open dialog follows).
    if (!FilExist(caption)) {
        platform::MsgBox(caption + "\n\nis gone (moved, renamed or deleted); it is not opened.",
                         platform::MbExclamation, "Zemio");
        return;
    }
    // An open editor settles its unsaved changes before another model is
    // taken; one whose user keeps them (Cancel, or a Yes whose save did not
    // happen) keeps the model, so that its save still writes its own file.
    if (g_hooks.settleEditor && !g_hooks.settleEditor()) return;
    // The extension is what follows the last dot ("gauge-1.5.ant").
    if (!SplitModelPath(caption, ModelDir, ModelName, ModelExt)) return;
    if (n > 1) AddMenu(caption);
    Reload = -1;
    KeyQueue[0] = kCode;
}

// --- settings marks ---

void M::edi_Click(int n) { SettingsMenuClick(SetEdi + n); }
void M::mtr_Click(int n) { SettingsMenuClick(SetMtr + n); }

void M::SetMenuMarks() {
    aseg->setChecked(AutoSeg != 0);
    srad->setChecked(SteppedRadius != 0);
    for (int n = 1; n <= 4; ++n) engi[n]->setChecked(n == std::abs(EngineNo));
    man->setChecked(MinSegs < 0);
    engi[4]->setEnabled(!Trim(Nec32Dir).empty());
    wait->setChecked(EngineNo < 0);
    fast->setChecked(FastRedraw != 0);
    for (int n = 0; n < 4; ++n) edi[n]->setChecked(n == EditorChoice);
    for (int n = 0; n < 4; ++n) mtr[n]->setChecked(n == LengthUnit);
    shCP->setChecked(CircPol != 0);
    for (int n = 0; n < 2; ++n) mm[n]->setChecked(n == RadiusUnit);
    mtr_Click(LengthUnit);
    SettingsMenuClick(SetMm + RadiusUnit);
    SettingsMenuClick(SetAng + (AngStyle != 0 ? 1 : 0));
    cart->setChecked(PolarNotation == 0);
    astp->setChecked(OptLinStep != 0);
    for (int n = 1; n <= 3; ++n) {
        area[n]->setChecked(n <= ItsArea);
        ptp[n]->setChecked(n <= ItsPtop);
        its[n]->setChecked(n == ItsPrg);
    }
}

// --- what the readers leave ---

void M::OnDeckEvent(DeckEvent event) {
    if (event == DeckEvent::Reset) {
        ClearValues();
        if (!m_busy) QApplication::setOverrideCursor(Qt::WaitCursor);
        m_busy = true;
    } else {
        // The deck's texts, and no run of a listing no longer loaded (an
        // editor read the deck over the results).
        ShowDeckView();
        NameEnvi();
        SetEnabledStates();
        if (m_busy) QApplication::restoreOverrideCursor();
        m_busy = false;
    }
    if (g_hooks.deckEvent) g_hooks.deckEvent(event);
}

void M::ClearValues() {
    for (QLabel* field : {TxtPoinp, TxtPorad, TxtPoeffi, TxtPonelo, TxtPostlo, TxtSWR, TxtVol, TxtCur, TxtImp,
                          TxtPar, TxtScom, LabSUni, TxtPcom, LabPuni, TxtAver})
        field->clear();
    SetCaption(LabAver, QStringLiteral("Radiat-eff."));
    LabRDF->hide();
    TxtRDF->hide();
}

bool M::ShowsValues() const {
    for (const QLabel* field : {TxtVol, TxtCur, TxtImp, TxtPar, TxtSWR, TxtPoinp, TxtPorad, TxtPoeffi})
        if (!field->text().isEmpty()) return true;
    return false;
}

void M::ShowDeckView() {
    const DeckViewRecord& v = DeckView;
    TxtFile->setText(Q(v.TxtFile));
    TxtFreq->setText(Q(v.TxtFreq));
    TxtWavl->setText(Q(v.TxtWavl));
    TxtNrFreq->setText(Q(v.TxtNrFreq));
    TxtNrlins->setText(Q(v.TxtNrlins));
    TxtNrsegs->setText(Q(v.TxtNrsegs));
    SetColours(TxtNrsegs, v.NrsegsRed ? kRed : kBlack, kWhite, true);
    for (int i = 0; i < 3; ++i) {
        lab[i]->setText(Q(v.Lab[i]));
        const std::array<std::pair<QLabel*, const std::string*>, 4> row{{{txtStart[i], &v.txtStart[i]},
                                                                         {txtStop[i], &v.txtStop[i]},
                                                                         {txtCount[i], &v.txtCount[i]},
                                                                         {txtStep[i], &v.txtStep[i]}}};
        for (const auto& [box, text] : row) {
            box->setText(Q(*text));
            box->setVisible(i < v.RangeRows);
        }
    }
    SetList(LstComm, v.LstComm);
    SetList(LstEnvi, v.LstEnvi);
}

void M::ShowMainFields() {
    MainFieldSet& f = MainFields;
    const auto field = [this](QLabel* box, const MainField& m) {
        box->setText(Q(m.Text));
        box->setVisible(m.Visible);
        SetColours(box, m.Fore, m.Back, true);
        const Placed* p = Find(box);
        const int own = p ? p->ownWidth : 0;
        SetFieldWidth(box, m.Width == FieldWidth::AsTxtImp   ? kTxtImpWidth
                           : m.Width == FieldWidth::AsTxtRDF ? kTxtRDFWidth
                                                             : own);
    };
    const auto caption = [](QLabel* box, const MainField& m) {
        SetCaption(box, Q(m.Text));
        box->setVisible(m.Visible);
        SetColours(box, m.Fore, m.Back, false);
    };
    const std::pair<QLabel*, const MainField*> boxes[] = {
        {TxtTime, &f.TxtTime},     {TxtPoinp, &f.TxtPoinp},   {TxtPorad, &f.TxtPorad},
        {TxtPostlo, &f.TxtPostlo}, {TxtPonelo, &f.TxtPonelo}, {TxtPoeffi, &f.TxtPoeffi},
        {TxtAver, &f.TxtAver},     {TxtRDF, &f.TxtRDF}};
    for (const auto& [box, m] : boxes) field(box, *m);
    // The widened average-gain result is no percentage and covers the
    // place of the "%" behind the box.
    Control<QLabel>(QStringLiteral("Label18"))->setVisible(f.TxtAver.Width != FieldWidth::AsTxtImp);
    caption(LabAver, f.LabAver);
    caption(LabRDF, f.LabRDF);
    dat->setChecked(f.DatChecked);
    f.ClearSurface = false;
    if (f.WaitCursor)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

// --- the display routine ---

void M::SetEnabledStates() {
    const bool out = OutLoaded != 0;
    pat->setEnabled(PntCnt > 0 && out);
    imp->setEnabled(NrSteps > 0 && out);
    smi->setEnabled(out);
    match->setEnabled(out);
    Cmd[4]->setEnabled(pat->isEnabled());
    Cmd[5]->setEnabled(imp->isEnabled());
    for (int n : {8, 10, 11}) Cmd[n]->setEnabled(out);
    nextRun->setEnabled(!RunText().empty());
    calc->menuAction()->setEnabled(QString::fromStdString(ModelExt).toLower() != QLatin1String(".out"));
}

void M::ShowValues() {
    // The notation is shared with the geometry window and the Smith chart,
    // whose keys toggle it too: the tick follows the values shown.
    cart->setChecked(PolarNotation == 0);
    FeedTexts t;
    if (FeedValues(t)) {
        const std::pair<QLabel*, const std::string*> texts[] = {
            {TxtVol, &t.TxtVol},   {TxtCur, &t.TxtCur},  {TxtImp, &t.TxtImp},   {TxtPar, &t.TxtPar},
            {LabSWR, &t.LabSWR},   {TxtSWR, &t.TxtSWR},  {LabSUni, &t.LabSUni}, {TxtScom, &t.TxtScom},
            {LabPuni, &t.LabPuni}, {TxtPcom, &t.TxtPcom}};
        for (const auto& [label, text] : texts) label->setText(Q(*text));
    } else if (OutLoaded) {
        // A listing without source values: none of another model or run
        // stay. (A deck read blanks them itself.)
        for (QLabel* field : {TxtVol, TxtCur, TxtImp, TxtPar, TxtSWR, TxtScom, LabSUni, TxtPcom, LabPuni})
            field->clear();
    }
    GrdDat->setVisible(dat->isChecked());
    if (dat->isChecked()) FillExLd(*GrdDat, -1, -1);
    NameEnvi();
}

// The caption names what lies below it, the grid or the environment list
// (the reader may have switched the grid), and the run shown.
void M::NameEnvi() {
    QString caption =
        dat->isChecked() ? QStringLiteral("Excitat/Loading data") : QStringLiteral("Environment");
    const std::string run = RunText();
    if (!run.empty()) caption += Q("   (" + run + ", 'R': next run)");
    LabEnvi->setText(caption);
}

void M::ToggleDat() {
    dat->setChecked(!dat->isChecked());
    // The record the output reader fills keeps the choice for later draws.
    MainFields.DatChecked = dat->isChecked();
}

namespace {

// Codes on which the display loop hands control back to the main loop.
bool LeavesLoop(int code) {
    return (code >= 112 && code <= 123) || code == 27 || code == 479 || code == 483 ||
           (code >= 512 && code <= 515);
}

}  // namespace

void M::DisMain(int mode) {
    ActWin = kCode;
    ShowDeckView();
    if (OutLoaded) ShowMainFields();
    SetEnabledStates();
    for (;;) {
        ShowValues();
        if (mode != 0) return;
        WaitKey(100);
        const int code = KeyQueue[0];
        if (code == 73) {
            ToggleDat();
        } else if (code == 88) {
            PolarNotation = PolarNotation ? 0 : -1;
        } else if (code == 480) {
            ShowCapture();
        } else if (LeavesLoop(code) || (code == kNextRun && !RunText().empty())) {
            return;
        }
    }
}
