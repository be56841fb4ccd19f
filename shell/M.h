// The main window "Main" (window code 113): the menu bar through which every
// window, run and setting is reached, a toolbar of picture buttons, and the
// fields that show the current model's file, frequency, feed-point values,
// power budget, environment and comments. Its handlers never do a window's
// work: they write a command code into slot 0 of KeyQueue for the running
// loop, or change a setting. Loaded once at start-up, it lives until the
// program ends; closing it rewrites the settings and ends every wait.
//
// Differs from the original platform: positions are twips of the client
// area below the menu bar; the frame sizes come from WinMetrics.
#pragma once
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Form.h"

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
enum class DeckEvent;

namespace platform {
class Grid;
}

class M : public platform::Form {
    Q_OBJECT
public:
    // The loaded window; loads it (hidden) when it is not loaded. The load
    // handler places the window, sets the menu marks from the settings and
    // installs the recent-file link and the deck-view hook.
    static M& Load();
    static bool Loaded();
    // The window when loaded, else null (never loads it).
    static M* IfLoaded();
    // Frees the window without its unload handler: nothing is stored and
    // no code posted. For the program's end and for tests.
    static void Free();

    // Recent files: puts a path on top of the list (MnuFile(1)); the caption
    // of entry n (1..4), "" when none.
    void AddMenu(const std::string& path);
    QString MnuFileCaption(int n) const;
    // Shows the list in the File menu (entry 1 always, the others when named).
    void ShowRecent();
    // Opens recent entry n (1..4): takes its folder, name and extension and
    // asks the main loop to load it (Reload -1, slot 0 113). An entry whose
    // file is gone is named in a box and changes nothing.
    void MnuFile_Click(int n);

    // The Settings entries that other windows call: the editor F6 opens
    // (0..3) and the length unit (0..3).
    void edi_Click(int n);
    void mtr_Click(int n);

    // The shared focus handler: 113 into an empty slot 0 unless minimised.
    void M_gotfocus();

    // The display routine: shows the feed-point values, enables what needs
    // engine output and shows or hides the excitation/loading grid. Mode 0
    // then runs the window's own wait loop until a code for another window
    // arrives (left in slot 0); any other mode draws once and returns.
    void DisMain(int mode);
    // Key R (Show > Next run) while a listing of several runs is loaded:
    // the display loop hands it to the main loop, which reads the next run.
    static constexpr int kNextRun = 82;

    // Copy what the last deck or listing read left (model/DeckView.h) and
    // what only the output reader shows (run/MainFields.h) into the fields.
    // DisMain does both on entry, the second only while engine output is
    // loaded; a deck read shows the first through its hook.
    void ShowDeckView();
    void ShowMainFields();
    // A model read begins: the feed's values and the power budget are
    // emptied, so that none of the last model stands beside the new one's
    // counts while the readers' boxes wait. ShowsValues: a value is shown.
    void ClearValues();
    bool ShowsValues() const;

    // Fields (labels unless said otherwise).
    QLineEdit* TxtFile = nullptr;  // locked text box
    QLabel *TxtFreq = nullptr, *TxtWavl = nullptr;
    QLabel *TxtVol = nullptr, *TxtCur = nullptr;
    QLabel *TxtImp = nullptr, *TxtScom = nullptr, *LabSUni = nullptr;
    QLabel *TxtPar = nullptr, *TxtPcom = nullptr, *LabPuni = nullptr;
    QLabel *LabSWR = nullptr, *TxtSWR = nullptr, *TxtPoinp = nullptr;
    QLabel *TxtPoeffi = nullptr, *TxtPostlo = nullptr;
    QLabel *LabAver = nullptr, *TxtAver = nullptr, *TxtPonelo = nullptr;
    QLabel *LabRDF = nullptr, *TxtRDF = nullptr, *TxtPorad = nullptr;
    QLabel *LabEnvi = nullptr, *LabComm = nullptr;
    QListWidget *LstEnvi = nullptr, *LstComm = nullptr;
    platform::Grid* GrdDat = nullptr;  // excitation/loading table over both lists
    // Bottom frame: counts and the pattern-range table (rows 0..2).
    QGroupBox* FraBot = nullptr;
    QLabel *TxtNrsegs = nullptr, *TxtNrlins = nullptr, *TxtNrFreq = nullptr, *TxtTime = nullptr;
    std::array<QLabel*, 3> lab{}, txtStart{}, txtStop{}, txtCount{}, txtStep{};
    // Toolbar buttons Cmd(1)..Cmd(15) (index 0 unused); FraBut holds nine.
    QGroupBox* FraBut = nullptr;
    std::array<QPushButton*, 16> Cmd{};

    // Menus and their entries, under their control names.
    QMenu *MnuFileMenu = nullptr, *MnuEdit = nullptr, *MnuSettings = nullptr, *calc = nullptr;
    QMenu *MnuWindow = nullptr, *MnuShow = nullptr, *more = nullptr, *hlp = nullptr;
    QAction *open = nullptr, *save = nullptr, *prt = nullptr, *exit = nullptr;
    std::array<QAction*, 5> MnuFile{};  // recent files 1..4
    QAction *input = nullptr, *output = nullptr;
    QAction *necgen = nullptr, *match = nullptr, *optim = nullptr;
    QAction *main = nullptr, *geo = nullptr, *pat = nullptr, *imp = nullptr, *D3D = nullptr, *smi = nullptr;
    QAction *dat = nullptr, *cart = nullptr, *nextRun = nullptr;
    // Settings menu (its handlers: SettingsMenuClick, shell/MenuHandlers.h).
    std::array<QAction*, 4> edi{};
    QAction *aseg = nullptr, *srad = nullptr, *pwer = nullptr, *Z0i = nullptr, *sym = nullptr,
            *shCP = nullptr;
    std::array<QAction*, 2> ang{};
    std::array<QAction*, 4> mtr{};
    std::array<QAction*, 2> mm{};
    std::array<QAction*, 5> engi{};  // 1..4
    QAction *man = nullptr, *mns = nullptr, *wait = nullptr;
    QAction *mxl = nullptr, *mxf = nullptr, *mxp = nullptr, *mld = nullptr;
    QAction *mtl = nullptr, *mex = nullptr, *mx3 = nullptr, *mxSY = nullptr;
    QAction *astp = nullptr, *istp = nullptr, *fstp = nullptr;
    std::array<QAction*, 4> its{}, area{}, ptp{};  // 1..3
    QAction *fast = nullptr, *mnlin = nullptr, *mnlog = nullptr;
    QAction *notep = nullptr, *wpad = nullptr, *itsd = nullptr, *gplot = nullptr, *nwp = nullptr;
    // Run menu (RunMenuClick) and Help menu (HelpMenuClick).
    std::array<QAction*, 2> build{};  // 1
    QAction *View = nullptr, *MnuUtil = nullptr;
    std::array<QAction*, 4> run{};  // 1..3
    std::array<QAction*, 4> help{};
    QAction* Mnu3DX = nullptr;
    std::array<QAction*, 2> MnuAbo{};

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    M();
    ~M() override;
    void Form_Load();
    void BuildControls();
    void BuildToolbar();
    void BuildMenus();
    void BuildSettingsMenu();
    void BuildRunHelpMenus();
    void SetMenuMarks();
    void Layout();
    // Hands the window's state to the other windows; returns those it
    // restores from their minimised state.
    std::vector<QWidget*> PassWindowState();
    bool KeptShown(const QWidget* window) const;
    void OnDeckEvent(DeckEvent event);
    void ShowValues();
    void NameEnvi();
    void SetEnabledStates();
    void ToggleDat();
    void ShowCapture();

    // A control at its default place and how the layout moves it: left by
    // move × dW / 2 and width by grow × dW / 2 (dW the width change).
    struct Placed {
        QWidget* widget;
        platform::TwipsRect design;
        int ownWidth;  // default width, when a reader borrows another's
        int move;
        int grow;
    };
    Placed* Find(const QWidget* widget);
    int DesignInnerWidth() const;
    void Place(const Placed& p, int dW);
    void SetFieldWidth(QLabel* field, int width);

    std::vector<Placed> m_placed;
    int m_dW = 0;         // width change against the default at the last layout
    bool m_busy = false;  // the deck read's busy pointer is shown
    // The windows the user brought forward as this one was minimised: they
    // stay while it is.
    std::vector<QPointer<QWidget>> m_keptShown;
};

// The main window, loaded when needed.
M& MainWin();

// Makes the main window's recent-file list the one the settings file fills
// (MNU1..MNU4) and stores; done when the program starts and again when the
// window loads. Entries read before the window loads are shown when it does.
void InstallRecentFileLink();
// Empties the recent-file list, as at start; for tests.
void ResetRecentFiles();

// What the main window asks of windows it does not own; each may be empty.
struct MainWinHooks {
    // "&Print " and Ctrl+P: show the capture window without waiting.
    std::function<void()> showCapture;
    // The geometry, pattern, line-chart and Smith-chart windows and the
    // open editor, those of them shown, which minimise and restore with the
    // main window.
    std::function<std::vector<platform::Form*>()> companions;
    // A deck read's events after the main window has taken its part: the
    // other windows hide or reset theirs (pattern, line-chart and
    // wire-information windows, the geometry window's note and menu item).
    std::function<void(DeckEvent)> deckEvent;
    // Before the main window closes, or another model is taken from its
    // recent files: the open editor settles its unsaved changes (its save
    // question). False when the user keeps them (Cancel,
    // or a save that failed); the program then goes on in the editor.
    std::function<bool()> settleEditor;
};
void SetMainWinHooks(MainWinHooks hooks);

// The lock file the main window holds while it is loaded, one per root
// folder: a second program started on the same root folder finds it taken
// and opens its main window one caption height lower and to the right.
std::string InstanceLockFile();
