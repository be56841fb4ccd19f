#include "shell/MainLoop.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <utility>

#include "editors/deck/Ed.h"
#include "editors/deck/FrmGrd.h"
#include "editors/geometry/Cad.h"
#include "model/ConvEz.h"
#include "model/CvtAO.h"
#include "model/CvtUnix.h"
#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/SegCheck.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/core/FileStamp.h"
#include "platform/ui/Activation.h"
#include "run/GenRun.h"
#include "run/ReadOut.h"
#include "run/Results.h"
#include "shell/About.h"
#include "shell/CodeWindow.h"
#include "shell/FrmBat.h"
#include "shell/Gen.h"
#include "shell/M.h"
#include "shell/MenuHandlers.h"
#include "shell/ProgramWindows.h"
#include "shell/lib/Cells.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/ModelChoices.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/WinSys.h"
#include "tools/matching/FrmNet.h"
#include "tools/matching/FrmStb.h"
#include "tools/optimizer/Op.h"
#include "view3d/View3D.h"
#include "views/charts/Im.h"
#include "views/charts/Sm.h"
#include "views/geometry/G.h"
#include "views/pattern/P.h"

namespace {

std::function<void(int)> g_watch;

void Tell(int code) {
    if (g_watch) g_watch(code);
}

// Window codes (F1..F12) and the other codes the loop acts on.
enum Code {
    kHelp = 112,  // F1
    kMain = 113,
    kGeometry = 114,
    kPattern = 115,
    kChart = 116,
    kEditor = 117,
    kGenerate = 118,
    kListing = 119,
    kView3D = 120,
    kMatching = 121,
    kSmith = 122,
    kOptimizer = 123,
    kExit = 27,
    kCtrlZ = 490,
    kOpen = 479,               // Ctrl+O
    kSaveOut = 483,            // Ctrl+S
    kFirstEditorChoice = 512,  // Ctrl+F1..F4
    kLastEditorChoice = 515,
    kRunButton = 13,   // the Generate dialog's "Generate"
    kBatchButton = 1,  // its "Batch"
};

constexpr const char* kTitle = "Zemio";
constexpr int kLoadWirCap = 11001;
constexpr int kSplashSteps = 100;  // of kSplashStepMs: about 1.5 s
constexpr int kSplashStepMs = 15;
constexpr int kLoopStepMs = 100;
constexpr int kEditorStepMs = 20;
constexpr int kMenuStepMs = 20;
constexpr int kTotalGain = 3;      // the FarPat column shown after a load
constexpr int kNetworkTag = 9999;  // a matching network's source wire
constexpr int kStubTag = 989;      // a stub's source wire

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool ModelExtIs(const char* ext) { return Lower(ModelExt) == ext; }

std::string ModelPath() { return ModelDir + ModelName + ModelExt; }

std::string ListingPath() { return RootDir + "out/" + ModelName + ".out"; }

// A listing with a feed impedance is loaded: something to match.
bool Matchable() { return OutLoaded && HaveImpedance(); }

// The windows the load step draws and hands control back to.
bool IsDisplayWindow(int code) {
    return code == kMain || code == kGeometry || code == kPattern || code == kChart || code == kView3D;
}

void Inform(const std::string& text) { platform::MsgBox(text, platform::MbInformation, kTitle); }

// The main window has been closed: its unload has rewritten the settings
// and every wait returns 27. (It is the one window that is never hidden.)
bool MainWindowClosed() {
    const M* main = M::IfLoaded();
    return ActWin < 0 || !main || !main->isVisible();
}

// Showing a window closes the menu the user has open (Qt closes every
// popup as another window comes up), and the click that opened it is lost.
// A window the loop shows (a load step, the 3D start) waits until the menu
// is closed: its entry is then acted on in turn, after the codes before it.
void WaitForOpenMenu() {
    while (QApplication::activePopupWidget() && !platform::TerminationRequested())
        platform::SleepPumping(kMenuStepMs);
}

void Show(QWidget& window) {
    if (!window.isVisible()) WaitForOpenMenu();
    window.show();
}

// Shows a window of the loop, pumping the events afterwards. It comes up
// behind the window the user works in: only the window the loop hands
// control to comes to the front and takes the keys (ToFront), so that keys
// typed meanwhile (R, R, R in the main window) stay where they are typed.
void ShowPumped(QWidget& window) {
    if (!window.isVisible()) WaitForOpenMenu();
    platform::ShowBehind(window);
    platform::PumpEvents();
}

// A window the user hands control to comes to the front and takes the
// keys, also when it was shown already behind another one.
void ToFront(QWidget& window) {
    Show(window);
    platform::AskActivation(window);
}

// A window given its code (an editor, a matching window) comes to the front
// with the keys, also one open already behind another window (one mapped
// anew the window manager activates itself).
void WindowToFront(CodeWindow& window) {
    const bool open = window.isVisible() && window.WindowState() != CodeWindow::Minimized;
    window.ShowNormal();
    if (open) platform::AskActivation(window);
}

// The deck an open editor holds goes to a run only through the check a
// save passes, whichever window asked for the run (the editor's own keys
// and button, the main window's, a matching tool's): false when the user
// keeps the editor at its question (or a box refused its text).
bool EditorDeckHandedOn() {
    switch (EditorOpen) {
        case CardEditor:
            return !Ed::IfLoaded() || Ed::IfLoaded()->HandsOn();
        case GeometryEditor:
            return !Cad::IfLoaded() || Cad::IfLoaded()->HandsOn();
        case GridEditor:
            return !FrmGrd::IfLoaded() || FrmGrd::IfLoaded()->HandsOn();
        default:
            return true;
    }
}

// The card editor's wait: the next code, the keys typed as it opened
// typed into it.
void WaitInEditor(QWidget& editor) {
    KeysTypedIn typedIn(editor);
    do {
        WaitKey(kEditorStepMs);
    } while (typedIn.TypeIn());
}

enum class Step { Choose, Load, Pass, End };

// What a dispatched code leads to: the tail of the pass, or straight to the
// choose or load step.
enum class Next { Tail, Choose, Load };

class CommandLoop {
public:
    Step StartUp(const std::string& modelPath);
    Step Choose();
    Step Load();
    Step Pass();

private:
    void Refresh();
    void PassOverEmpty();
    void DrawDeck();
    Next Dispatch(int code);
    int BackFrom(int closed) const;
    Next OpenModel();
    Next SaveListing();
    Next Edit(int kind);
    Next Generate();
    Next Listing();
    Next Match();
    Next Optimize();
    Next NextRun();
    Next OtherField();
    Step Exit();
    bool ReadDeck();
    bool Refused() const;
    void ShowNothingComputed();
    bool DeckBesideListing();
    Step Unreadable();

    // A model file as ModelDir, ModelName and ModelExt name it.
    struct ModelFile {
        std::string dir, name, ext;
    };

    int m_curWin = 0;        // the window the loop showed last
    bool m_runDone = false;  // a Generate run was started in this pass
    std::string m_loadedName;
    ModelFile m_loaded;  // the model the last load that succeeded read
    // Set when a load failed (the file holds no model, or could not be
    // read): a cancelled open dialog goes back to the model loaded before.
    bool m_backToLoaded = false;
    std::string m_chosenExt;
    std::string m_pendingFile;  // skips the open dialog once: the command line's or the recent file
    // The run of a listing of several that the loads read, and the model
    // it was chosen for: a load of the same model keeps it.
    int m_run = 1;
    std::string m_runModel;
    // Of a run that holds a far field and a near field, the one the loads
    // read (F4 in the pattern window turns to the other).
    FieldKind m_field = FieldKind::Far;
    platform::FileStamp m_readDeck;  // the version of the deck file the loop read last
    bool m_keepGiven = false;        // the next load keeps the code in slot 0 (the user gave it)
    bool m_editorAsked = false;      // Ctrl+F1..F4 chose the editor the code 117 it left asks for
};

Step CommandLoop::StartUp(const std::string& modelPath) {
    PadChr = '\t';
    InstallWindowLinks();
    if (modelPath.empty()) About::Load().show();
    platform::PumpEvents();
    ModelName.clear();
    if (!IniFile(-1)) return Step::End;
    if (!modelPath.empty()) {
        if (SplitModelPath(modelPath, ModelDir, ModelName, ModelExt)) m_pendingFile = modelPath;
        return Step::Choose;
    }
    // The splash stays until clicked or for about 1.5 s; then the most
    // recent file is taken.
    KeyQueue[0] = 0;
    for (int i = 0; i < kSplashSteps && KeyQueue[0] == 0; ++i) Delay(kSplashStepMs);
    KeyQueue[0] = 0;
    About::Unload();
    M::Load().MnuFile_Click(1);
    if (!ModelName.empty()) m_pendingFile = ModelPath();
    return Step::Choose;
}

Step CommandLoop::Choose() {
    // An open editor settles its unsaved changes before another model is
    // chosen. One whose user keeps them (Cancel, or a Yes whose save did not
    // happen) keeps its window and the model: back to the editor, before the
    // open dialog; the deck loader would read the deck it holds otherwise.
    if (!UnloadEditors()) {
        KeyQueue = {kEditor, 0};
        return Step::Pass;
    }
    FrmNet::Unload();
    // A matching element handed over for one model never reaches another's run.
    MatchPend = 0;
    platform::PumpEvents();
    // The main window has closed (or the program was asked to end before
    // it existed): nothing more is opened.
    if (ActWin < 0) return Step::End;
    if (m_curWin != kGeometry && m_curWin != kView3D) m_curWin = kGeometry;
    if (!m_chosenExt.empty()) ModelExt = m_chosenExt;
    if (m_pendingFile.empty() && !OpenDlg(ModelDir, ModelName, ModelExt)) {
        if (ModelName == "_new" || m_loadedName.empty()) return Step::End;
        if (m_backToLoaded) {
            ModelDir = m_loaded.dir;
            ModelName = m_loaded.name;
            ModelExt = m_loaded.ext;
        }
    }
    m_backToLoaded = false;
    if (ActWin < 0) return Step::End;  // the program was asked to end meanwhile
    M::Load().AddMenu(ModelPath());
    m_chosenExt = ModelExt;
    CvtUnix(-1);
    m_pendingFile.clear();
    Reload = 0;
    return Step::Load;
}

Step CommandLoop::Load() {
    // After a run that did not reach the engine, the deck read here leaves
    // no working deck in out/ either.
    const UnranDeck unran;
    if (ActWin < 0) return Step::End;
    // While the step reads the model and draws the windows; a code the user
    // gave that ended the wait as the reload was asked for follows the load.
    MarkBusy(std::exchange(m_keepGiven, false));
    // The deck asked for over a listing opened as the model is the deck
    // beside it; with none the listing stays.
    if (Reload == 1 && ModelExtIs(".out") && !DeckBesideListing()) Reload = -1;
    // A file that is no model is refused before anything of the model
    // loaded is dropped.
    if (Refused()) return Unreadable();
    ClearForLoad();

    M& main = M::Load();
    ShowPumped(main);
    ShowPumped(G::Load());
    if (P* pattern = P::IfLoaded()) pattern->hide();
    if (Im* chart = Im::IfLoaded()) chart->hide();
    Op::Unload();
    platform::PumpEvents();
    main.TxtTime->clear();

    WirCap = kLoadWirCap;
    DimArrays(WirCap, 0);
    if (ModelPath() != m_runModel) {  // another model or a new run: its first run, its far field
        m_run = 1;
        m_field = FieldKind::Far;
    }
    // The converters fill the tables at the load's capacity; one that
    // refuses the file has said why.
    if (Reload == 0) {
        if (ModelExtIs(".ant") && CvtAO(-1) != -1) return Unreadable();
        if (ModelExtIs(".ez") && !ConvEz(-1)) return Unreadable();
    }
    if (Reload == 1) {
        if (!ReadDeck()) return Unreadable();
        FarPat.ExtRead[kTotalGain] = false;  // the pattern maximum's direction: none
        DeckDirty = 0;
    } else if (const bool listing = ReadOut(0, m_run, m_field) == -1;
               !listing || (!ListingComputed() && !ModelExtIs(".out"))) {
        // No listing, or one of a run the engine refused (its box has said
        // so): the deck is shown, and nothing read from the listing (a
        // frequency it lacks) stands in for the deck's.
        if (!ReadDeck()) return Unreadable();
        if (listing) ShowNothingComputed();
    } else if (m_runDone && !SegCheck(0) && !(NrSteps == 30 && Freq == 0.001)) {
        platform::MsgBox(
            "Errors or warnings found, run 'Validate > Run segment checks' ('9') in the geometry window.",
            platform::MbOkOnly, kTitle);
    }
    // The program was asked to end while the model was read (its messages
    // wait for answers): no window comes back.
    if (ActWin < 0) return Step::End;
    if (OutLoaded) {
        m_runModel = ModelPath();
        m_run = RunShown;
    }
    Reload = 0;
    m_loadedName = ModelName;
    m_loaded = {ModelDir, ModelName, ModelExt};
    SettleModelChoices();
    PassOverEmpty();
    Refresh();
    return Step::Pass;
}

// A listing that holds no results, the deck read in its place: no count of
// what a run computes (pattern lines, steps) stands beside it as if the
// refused run had computed it.
void CommandLoop::ShowNothingComputed() {
    DeckView.TxtNrlins.clear();
    DeckView.TxtNrFreq.clear();
    M::Load().ShowDeckView();
}

// Another model file than the one loaded that cannot be read as a model:
// a file of no text (an EZnec file is binary; its converter checks it
// before it changes anything), a deck of no card. A box names it. A file
// that is not there is left to the readers (an editor's new deck is not
// written yet).
bool CommandLoop::Refused() const {
    const std::string path = ModelPath();
    const bool loaded = !m_loadedName.empty() && path == m_loaded.dir + m_loaded.name + m_loaded.ext;
    if (loaded || ModelExtIs(".ez") || !FilExist(path)) return false;
    if (!TextFileOrSay(path)) return true;
    if (ModelExtIs(".out") || ModelExtIs(".ant")) return false;  // their readers judge them
    const DeckCards cards = CardsOf(path);
    if (cards == DeckCards::None)
        platform::MsgBox(path +
                             "\n\nholds no NEC deck: none of its lines begins with a card (CM, GW, EX, FR "
                             "...); it is not opened.",
                         platform::MbExclamation, kTitle);
    return cards != DeckCards::Found;
}

// A listing opened as the model (".out"): the deck asked for over it is the
// deck beside it, of the same name with ".nec" (or ".NEC"), which becomes
// the model as the deck is after a run. Without one a box says why no deck
// is read, and false.
bool CommandLoop::DeckBesideListing() {
    for (const char* ext : {".nec", ".NEC"}) {
        if (!FilExist(ModelDir + ModelName + ext)) continue;
        ModelExt = m_chosenExt = ext;
        M::Load().AddMenu(ModelPath());
        CvtUnix(-1);
        return true;
    }
    Inform("No deck to read over the listing " + ModelPath() + ":\n" + ModelDir + ModelName +
           ".nec does not exist. The listing stays loaded.");
    return false;
}

// The model file could not be read or holds no model (its reader said
// so): the open dialog follows, and its Cancel goes back to the model
// loaded before, which the load step then reads again.
Step CommandLoop::Unreadable() {
    m_backToLoaded = true;
    return Step::Choose;
}

// A window without data to show hands control on, the matching tools too
// (they would only ask for a run).
void CommandLoop::PassOverEmpty() {
    if (m_curWin == kChart && NrSteps == 0) m_curWin = kPattern;
    if (m_curWin == kPattern && PntCnt == 0) m_curWin = kGeometry;
    if (m_curWin == kMatching && !Matchable()) m_curWin = kGeometry;
}

// A deck read over a listing's results: the geometry window and the 3D
// view show the deck, under its name, at once. The code being acted on
// stays in slot 0 (the editor about to start takes over from it); a code
// the user gives meanwhile waits in slot 1 for the window that runs next.
void CommandLoop::DrawDeck() {
    const int acting = KeyQueue[0];
    MarkBusy();
    int once = -1;
    G::Load().DisGeo(once);
    once = -1;
    View3D(once);
    KeyQueue = {acting, EndBusy(acting)};
}

// Draws once every window that has data, except the one about to run, then
// hands control to the window that was active.
void CommandLoop::Refresh() {
    if (m_curWin != kMain) {
        M& main = M::Load();
        Show(main);
        main.DisMain(-1);
        platform::PumpEvents();
    }
    if (m_curWin != kGeometry) {
        G& geometry = G::Load();
        Show(geometry);
        int once = -1;
        geometry.DisGeo(once);
        platform::PumpEvents();
    }
    if (PntCnt > 0 && m_curWin != kPattern && OutLoaded) {
        ShowPumped(P::Load());
        int once = -1;
        if (PatKind >= 0) DisFar(once);
        once = -1;
        if (PatKind == -1 || PatKind == -2) DisNear(once);
        platform::PumpEvents();
    }
    if (NrSteps > 1 && m_curWin != kChart && OutLoaded) {
        ShowPumped(Im::Load());
        int once = -1;
        DisImp(once);
        platform::PumpEvents();
    }
    if (m_curWin != kView3D) {
        int once = -1;
        View3D(once);
        platform::PumpEvents();
    }
    // The window that was active gets control again first, and takes the
    // code the user gave while the windows were drawn next.
    KeyQueue = {m_curWin, EndBusy(m_curWin)};
}

Step CommandLoop::Pass() {
    platform::PumpEvents();
    m_runDone = false;
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    // Whatever read a model since the last pass, no window the code shows
    // keeps a choice outside it.
    SettleModelChoices();
    // A window's claim (the window manager gave it the keys as another went)
    // that the user passed, choosing another window before the loop acted
    // on it, gives way to the choice: the loop does not bring it forward
    // over the window chosen.
    if (ClaimPassedByChoice()) TakeNext();
    // A window's claim that the loop took but has not acted on, of a window
    // closed since (chosen by a pager and closed at once with Alt+F4): the
    // loop goes back instead of opening that window anew.
    if (const int closed = ClosedClaim(); closed != 0) DropClosedClaim(BackFrom(closed));
    Tell(KeyQueue[0]);
    switch (Dispatch(KeyQueue[0])) {
        case Next::Choose:
            return Step::Choose;
        case Next::Load:
            return Step::Load;
        case Next::Tail:
            break;
    }
    platform::PumpEvents();
    // A closed main window ends the program whatever code its close left
    // behind: no window may take over once it is gone.
    if (MainWindowClosed() || KeyQueue[0] == kExit || KeyQueue[0] == kCtrlZ) {
        Tell(KeyQueue[0]);
        return Exit();
    }
    if (Reload == 0) return Step::Pass;
    // A reload was asked for (an editor closed, the optimizer closed) as a
    // key the user gave ended the wait: a window's handing over, or a
    // window's own key typed in the window whose loop waited (the loop's
    // window, which takes it after the load). The key is acted on after the
    // load, not dropped. The window the user chose gets control after it.
    if (ChoiceGiven() && IsDisplayWindow(KeyQueue[0])) m_curWin = KeyQueue[0];
    m_keepGiven = GivenByUser();
    return Step::Load;
}

// The window the loop goes back to from a claim dropped as its window
// closed: the one whose wait the claim ended, else the one shown last, else
// the main window (never the closed one).
int CommandLoop::BackFrom(int closed) const {
    for (const int code : {ActWin, m_curWin})
        if (code != closed && (IsDisplayWindow(code) || code == kSmith)) return code;
    return kMain;
}

Next CommandLoop::Dispatch(int code) {
    int mode = 0;  // display routines: run their own loop
    const bool editorAsked = std::exchange(m_editorAsked, false);
    switch (code) {
        case kOpen:
            return OpenModel();
        case kSaveOut:
            return SaveListing();
        case kHelp:
            // F1: the help page. It is shown once the window that had
            // control is in front again, so that it stays in sight.
            QTimer::singleShot(0, [] { HelpMenuClick(HelpGeneral); });
            KeyQueue[0] = m_curWin;
            return Next::Tail;
        case kMain: {
            m_curWin = kMain;
            M& main = M::Load();
            // (A maximised main window stays so: it is chosen again as the
            // user maximises it.)
            if (main.WindowState() == M::Minimized) main.SetWindowState(M::Normal);
            ToFront(main);
            main.DisMain(0);
            return Next::Tail;
        }
        case kGeometry: {
            m_curWin = kGeometry;
            G& geometry = G::Load();
            ToFront(geometry);
            geometry.DisGeo(mode);
            return Next::Tail;
        }
        case kPattern:
            m_curWin = kPattern;
            ToFront(P::Load());
            if (PatKind >= -8 && PatKind <= -1)
                DisNear(mode);
            else
                DisFar(mode);
            return KeyQueue[0] == kPattern ? OtherField() : Next::Tail;
        case kChart:
            m_curWin = kChart;
            ToFront(Im::Load());
            DisImp(mode);
            return Next::Tail;
        case kEditor:
            // F6 (or Ctrl+F1..F4) asks for the editor chosen; an open deck
            // editor's own code (its window chosen by the user, a return to
            // it) is that editor's, also after another was asked for and
            // refused.
            return Edit(editorAsked || GivenByUser() || EditorOpen == 0 ? EditorChoice : EditorOpen);
        case kGenerate:
            return Generate();
        case kListing:
            return Listing();
        case kView3D:
            m_curWin = kView3D;
            MarkBusy();
            WaitForOpenMenu();
            Show3DWindow();
            if (!D3DReady) StartD3D();
            // A code given while the view started is its first, as a code
            // pending in slot 1 is a wait's.
            KeyQueue = {0, EndBusy(kView3D)};
            View3D(mode);
            return Next::Tail;
        case kMatching:
            return Match();
        case kSmith:
            ToFront(Sm::Load());
            DisSmith(mode);
            return Next::Tail;
        case kOptimizer:
            return Optimize();
        case M::kNextRun:
            return NextRun();
        default:
            break;
    }
    if (code >= kFirstEditorChoice && code <= kLastEditorChoice) {
        M::Load().edi_Click(code - kFirstEditorChoice);
        m_editorAsked = true;
        KeyQueue[0] = kEditor;
    } else {
        KeyQueue[0] = kGeometry;  // a code no window took
    }
    return Next::Tail;
}

Next CommandLoop::OpenModel() {
    if ((EditorOpen == GeometryEditor || EditorOpen == GridEditor) && OutLoaded && DeckDirty) ReadInp(0);
    return Next::Choose;
}

// Moves the output listing to a folder and name the user chooses.
Next CommandLoop::SaveListing() {
    const std::string listing = ListingPath();
    if (!FilExist(listing)) {
        platform::MsgBox("No output-file available", platform::MbOkOnly, kTitle);
        return Next::Load;
    }
    std::string folder = RootDir + "out/";
    std::string name = ModelName;
    std::string ext = ".out";
    // Not onto a file an editor holds; the move keeps the chosen file's
    // hard links (Ren_File), and a link chosen was named with its file.
    if (SaveDlg(folder, name, ext) && ConvertedDeckMayBeWritten(folder + name + ext))
        Ren_File(listing, folder + name + ext);
    return Next::Load;
}

Next CommandLoop::Edit(int kind) {
    if (!FilExist(ModelPath()) && EditorOpen == 0) return Next::Choose;
    // The editors edit the deck, also over a listing opened as the model.
    if (ModelExtIs(".out") && EditorOpen == 0 && !DeckBesideListing()) {
        KeyQueue[0] = m_curWin;
        return Next::Tail;
    }
    // Another editor has the deck (the text editor still running on it, or
    // another deck editor): the box said so, and the deck stays its own
    // (the text editor's own road checks in Notepad).
    if (kind >= CardEditor && kind <= GridEditor && !EditorMayOpen(ModelPath(), kind)) {
        KeyQueue[0] = m_curWin;
        return Next::Tail;
    }
    if (kind == 0) {
        // A deck the editor never showed is unchanged: the results stay.
        if (!Notepad(ModelPath())) {
            KeyQueue[0] = m_curWin;
            return Next::Tail;
        }
        if (!ReadDeck()) return Next::Choose;
        DrawDeck();
        KeyQueue[0] = kGeometry;
        return Next::Tail;
    }
    if (kind < CardEditor || kind > GridEditor) return Next::Tail;
    if (OutLoaded || (EditorOpen == 0 && platform::StampOf(ModelPath()) != m_readDeck)) {
        // The editors work on the deck, not on the listing's segments, and
        // on the deck as it is now: another program (the text editor) may
        // have saved it since it was read.
        if (!ReadDeck()) return Next::Choose;
        DrawDeck();
    }
    switch (kind) {
        case CardEditor: {
            Ed& editor = Ed::Load();
            WindowToFront(editor);
            KeyQueue[0] = 0;
            WaitInEditor(editor);
            break;
        }
        case GeometryEditor: {
            Cad& editor = Cad::Load();
            WindowToFront(editor);
            int mode = 0;
            editor.DisWed(mode);
            break;
        }
        default:
            WindowToFront(FrmGrd::Load());
            FrmGrd::Scan();
            break;
    }
    // An editor closed (Esc, its close box) hands control to the geometry
    // window, which shows the deck it worked on, wherever the editor was
    // opened from: also once the reload that drops its unsaved changes has
    // drawn the windows and gives control to the loop's window.
    if (EditorOpen == 0 && KeyQueue[0] == kGeometry) m_curWin = kGeometry;
    return Next::Tail;
}

Next CommandLoop::Generate() {
    if (ModelExtIs(".out")) {
        KeyQueue[0] = 0;
        return Next::Tail;
    }
    if (m_curWin != kGenerate && !EditorDeckHandedOn()) {
        KeyQueue[0] = kEditor;
        return Next::Tail;
    }
    if (m_curWin != kGenerate && Gen::ShowModal()) {
        KeyQueue[0] = kExit;
        return Next::Tail;
    }
    switch (KeyQueue[0]) {
        case kRunButton:
            m_runDone = true;
            // A key or menu entry given in a window during the run is acted
            // on in that window after the load (the Smith chart, which the
            // load closes, comes back for it).
            MarkAway();
            if (GenRun() != 0) {
                m_runModel.clear();  // a new listing: its first run
                return Next::Load;
            }
            m_runDone = false;
            // A deck refused before anything of it was read (its SY lines
            // cannot be worked out): the windows keep what they show, the
            // deck an editor holds too, as after Esc; no load reads an
            // earlier run's listing over it.
            if (GenRunRefusedUnread()) {
                const UnranDeck gone;
                break;
            }
            // No new listing (refused, stopped, aborted, nothing printed,
            // cut off): its box has said why, and the run preparation has
            // read the deck over what the windows show. The load step shows
            // every window what a load of the model shows: the listing kept
            // from the last run, at the run shown before, or the deck.
            return Next::Load;
        case kBatchButton:
            m_curWin = kGenerate;
            FrmBat::Load().ShowNormal();
            KeyQueue[0] = 0;
            WaitKey(kLoopStepMs);
            break;
        default:
            break;
    }
    // Nothing run (Esc, Exit, the batch window done, a deck refused
    // unread): the window the loop showed last, where F7 was typed, gets
    // control back; the geometry window after the batch window or in place
    // of a window without data.
    // It is named here rather than left to the empty slot, which the window
    // the dialog gave the focus back to would claim, or not, as it comes.
    PassOverEmpty();
    KeyQueue[0] = m_curWin == kGenerate ? kGeometry : m_curWin;
    return Next::Tail;
}

// F8: the listing in the text editor. The user comes back to the window
// that had control, or to the window chosen meanwhile (its claim) or that
// a function key names; another key typed is that window's.
Next CommandLoop::Listing() {
    int back = 0;
    WordPad(ModelExtIs(".out") ? ModelPath() : ListingPath(), &back);
    KeyQueue[0] = IsHandOver(back) ? back : m_curWin;
    if (back != 0 && !IsHandOver(back)) PostGiven(back);
    return Next::Tail;
}

// Key R of the main window: the next run of a listing of several, shown
// in every window after a load.
Next CommandLoop::NextRun() {
    // The main window, where R is pressed, keeps control after the load.
    m_curWin = kMain;
    KeyQueue[0] = kMain;
    if (!OutLoaded || RunCount < 2) return Next::Tail;
    m_run = RunShown % RunCount + 1;
    Reload = -1;
    // The matching tools work on the feed of the run they were opened on.
    FrmNet::Unload();
    FrmStb::Unload();
    return Next::Load;
}

// F4 in the pattern window: of a run that holds a far field and a near
// field, the other one, shown in its own view after a load.
Next CommandLoop::OtherField() {
    if (!OutLoaded || !RunHasFar || !RunHasNear || PntCnt == 0) return Next::Tail;
    m_field = PatKind >= 0 ? FieldKind::Near : FieldKind::Far;
    m_run = RunShown;
    Reload = -1;
    return Next::Load;
}

Next CommandLoop::Match() {
    if (!Matchable()) {
        // An open matching window has nothing to work on: it steps aside
        // (keeping its values), or the focus the Generate dialog hands back
        // would bring it, and this box, back at once. F10 after a run shows
        // it again.
        if (FrmNet* network = FrmNet::IfLoaded()) network->hide();
        if (FrmStb* stub = FrmStb::IfLoaded()) stub->hide();
        Inform("Please, Generate NEC-data first.");
        KeyQueue[0] = kGenerate;
        return Next::Tail;
    }
    const int feedTag = SrcCnt >= 1 ? SrcTab.Tag[1] : 0;
    if (MatchTool <= 0 && (feedTag == kNetworkTag || (feedTag == kStubTag && TlCnt > 2))) {
        Inform("Matching network found, use default 'Generate (F7)' command first.");
        KeyQueue[0] = kGenerate;
        return Next::Tail;
    }
    m_curWin = kMatching;
    if (MatchTool <= 1)
        WindowToFront(FrmNet::Load());
    else
        WindowToFront(FrmStb::Load());
    WaitKey(kLoopStepMs);
    return Next::Tail;
}

Next CommandLoop::Optimize() {
    if (EditorOpen > 0) {
        Inform("Please, close Edit window first.");
        KeyQueue[0] = kEditor;
        return Next::Tail;
    }
    if (ModelExtIs(".out")) {
        // Nothing to optimize in a listing: wait for the next code like
        // every other wait, rather than dispatching this one again at once.
        WaitKey(kLoopStepMs);
        return Next::Tail;
    }
    if (ActWin != kOptimizer) {
        const double frequency = ListingComputed() ? Freq : 0;
        ReadInp(0);
        if (frequency > 0) Freq = frequency;
        P& pattern = P::Load();
        pattern.SetWindowState(P::Minimized);
        pattern.show();
    }
    Op::Load().ShowNormal();
    WaitKey(kLoopStepMs);
    if (P* pattern = P::IfLoaded(); pattern && PntCnt == 0) pattern->hide();
    if (NrSteps > 1) {
        // Behind, without the keys: the window the user chose meanwhile
        // keeps them.
        Im& chart = Im::Load();
        ShowPumped(chart);
        chart.lower();
        int once = -1;
        DisImp(once);
    }
    ActWin = kOptimizer;
    DropPosted();
    return Next::Tail;
}

// Reads the model's deck into the tables (ReadInp), noting the version of
// the file it read. The results read before are gone: a window left
// without data hands control on.
bool CommandLoop::ReadDeck() {
    m_readDeck = platform::StampOf(ModelPath());
    const bool read = ReadInp(0);
    PassOverEmpty();
    return read;
}

Step CommandLoop::Exit() {
    if (!MainWindowClosed()) {
        // Unsaved editor changes: back to the editor, which settles them.
        if (DeckDirty) {
            KeyQueue[0] = kEditor;
            return Step::Pass;
        }
        if (!AskYesNo(kTitle, "Do you want to exit Zemio ?", platform::MbQuestion)) return Step::Load;
        // Closing the main window meanwhile has rewritten the settings already.
        if (!MainWindowClosed()) IniFile(0);
    }
    // With the main window closed, an open editor settles its changes once
    // as it unloads, and nothing returns to it.
    UnloadEditors();
    DeckDirty = 0;
    StopD3D();
    return Step::End;
}

}  // namespace

void WatchCommands(std::function<void(int code)> watch) { g_watch = std::move(watch); }

std::string CommandLinePath(const std::string& commandLine) {
    if (commandLine.size() >= 2 && commandLine.back() == '"')
        return commandLine.substr(1, commandLine.size() - 2);
    return commandLine;
}

bool SplitModelPath(const std::string& path, std::string& folder, std::string& name, std::string& ext) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        name = path;
    } else {
        folder = path.substr(0, slash + 1);
        name = path.substr(slash + 1);
    }
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return false;
    ext = name.substr(dot);
    name.erase(dot);
    return true;
}

void MainLoop(const std::string& modelPath) {
    CommandLoop loop;
    Step step = loop.StartUp(modelPath);
    for (;;) {
        switch (step) {
            case Step::Choose:
                step = loop.Choose();
                break;
            case Step::Load:
                step = loop.Load();
                break;
            case Step::Pass:
                step = loop.Pass();
                break;
            case Step::End:
                return;
        }
    }
}
