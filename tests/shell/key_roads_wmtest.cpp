// Keys a quick hand types on the display (xdotool, under openbox) while the
// real main loop runs the ZemioX build: pairs and triples of keys 50, 100
// and 300 ms apart, given while the loop waits, during a run, a load step,
// the 3D view's start, an editor's opening, right after F1 (the help window
// passes them on) and right after the Generate dialog's Enter, are each
// acted on once, in the order given; so are menu commands given while the
// loop is busy, each window's in that window. A key after a menu closed
// with Escape (Alt+letter opens its menu each time) is that key, once. F1
// in every window shows the help and leaves control where it was; Alt+F4
// closes the window it is given in and opens nothing; F6 brings the editor
// open behind to the front; an editor refused while another is open leaves
// that one to the user.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <map>
#include <memory>

#include "EngineLoop.h"
#include "WmSteps.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/WindowGrab.h"
#include "shell/HelpWin.h"
#include "shell/lib/WinSys.h"
#include "support/Tools.h"
#include "view3d/Frm3D.h"

using namespace looptest;
using namespace wmtest;

namespace {

// The codes the keys of the table give (xdotool's names).
const std::map<std::string, int> kCodes = {
    {"F1", 112},      {"F2", 113},      {"F3", 114},      {"F4", 115},      {"F5", 116},  {"F6", 117},
    {"F7", 118},      {"F8", 119},      {"F9", 120},      {"F10", 121},     {"F11", 122}, {"F12", 123},
    {"ctrl+F1", 512}, {"ctrl+F2", 513}, {"ctrl+F3", 514}, {"ctrl+F4", 515}, {"r", 82},    {"Escape", 27},
};

// The three runs of tests/data/runs/three-runs.nec on a wire of 601
// segments, so that nec2c takes a while: keys can come during its run.
constexpr const char* kRunsDeck =
    "CM Three runs on a long wire\r\n"
    "CE\r\n"
    "GW 1 601 0 0 1 0 0 30 0.002\r\n"
    "GE 0\r\n"
    "FR 0 1 0 0 144\r\n"
    "EX 0 1 301 0 1 0\r\n"
    "RP 0 37 1 1000 0 0 5 0\r\n"
    "GN 1\r\n"
    "EX 1 1 1 0 90 0 0\r\n"
    "XQ\r\n"
    "GN -1\r\n"
    "FR 0 2 0 0 140 10\r\n"
    "EX 0 1 150 0 1 0\r\n"
    "NE 0 3 1 4 -0.2 0.1 1 0.2 0 0.2\r\n"
    "XQ\r\n"
    "NH 0 3 1 4 -0.2 0.1 1 0.2 0 0.2\r\n"
    "EN\r\n";

// When the keys are typed.
enum When { kIdle, kDuringRun, kAfterGenerate };

// A window's own key that ends a row: acted on in that window, which ticks
// a menu entry of it (each view starts the row from its defaults, the
// entry unticked).
struct OwnKey {
    int window;  // its code
    std::function<QAction*()> ticked;
};

const OwnKey kSegments{114, [] { return G::IfLoaded() ? G::IfLoaded()->segments : nullptr; }};
const OwnKey kGainChart{116, [] { return Im::IfLoaded() ? Im::IfLoaded()->gain : nullptr; }};
const OwnKey kIndicator{115, [] { return P::IfLoaded() ? P::IfLoaded()->indi : nullptr; }};

// A window chosen by a pager (the window manager's activation, as a task
// bar asks for it) with a key typed at once: Alt+F4 closes it and opens
// nothing, its own key (own) is acted on there.
struct PagerKey {
    const char* name;
    int window;  // its code
    const char* key;
    const OwnKey* own = nullptr;
};

const OwnKey kCoarseGrid{122, [] { return Sm::IfLoaded() ? Sm::IfLoaded()->grid : nullptr; }};

const PagerKey kPagerKeys[] = {
    {"the geometry window", 114, "alt+F4"}, {"the geometry window", 114, "s", &kSegments},
    {"the pattern window", 115, "alt+F4"},  {"the pattern window", 115, "j", &kIndicator},
    {"the Smith chart", 122, "alt+F4"},     {"the Smith chart", 122, "g", &kCoarseGrid},
};

struct KeysCase {
    When when;
    std::vector<std::string> keys;
    const char* what;  // what the first key starts (for the name)
    const OwnKey* own = nullptr;
};

QWidget* WindowOf(int code) {
    const std::pair<int, QWidget*> windows[] = {
        {113, M::IfLoaded()},   {114, G::IfLoaded()},     {115, P::IfLoaded()},
        {116, Im::IfLoaded()},  {120, Frm3D::IfLoaded()}, {121, FrmNet::IfLoaded()},
        {122, Sm::IfLoaded()},  {123, Op::IfLoaded()},    {118, Gen::IfLoaded()},
        {1171, Ed::IfLoaded()}, {1172, Cad::IfLoaded()},  {1173, FrmGrd::IfLoaded()}};
    for (const auto& [windowCode, window] : windows)
        if (windowCode == code) return window;
    return nullptr;
}

// The window is in front, the window manager asked to bring it there (again
// after a while), with nothing in the slots unless it is the Generate
// dialog, which holds its code while it is shown.
std::function<bool()> InFront(std::function<QWidget*()> window) {
    return [window, requests = FrontRequests()]() mutable {
        QWidget* w = window();
        if (!w || (w != Gen::IfLoaded() && (KeyQueue[0] != 0 || KeyQueue[1] != 0))) return false;
        // (A modal dialog is in front once the program has it active.)
        return requests.InFront(*w, w == Gen::IfLoaded() ? QApplication::activeWindow() == w : Active(w));
    };
}

// The titles of the windows shown.
std::vector<std::string> ShownWindows() {
    std::vector<std::string> titles;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) titles.push_back(w->windowTitle().toStdString());
    return titles;
}

// How the user chooses a window of the program: a click on its title bar,
// Alt+Tab, a pager's activation (xdotool's, as a task bar sends it).
enum Choice { kTitleClick, kAltTab, kPager };
const char* const kChoiceNames[] = {"title-bar click", "Alt+Tab", "pager"};

// A click on the window's title bar near its left end, past the window
// manager's button there (the main window's title bar at the screen's left
// edge: the windows centred, the Smith chart, cover its middle).
std::vector<std::string> TitleBarClick(QWidget& window) {
    const QRect frame = window.frameGeometry();
    const int y = (frame.top() + window.geometry().top()) / 2;
    return {"mousemove", std::to_string(frame.left() + 40), std::to_string(y), "click", "1"};
}

// The xdotool commands that choose the window (Alt+Tab: the window that
// had the keys before the one in front).
std::vector<std::string> Choose(Choice choice, QWidget& window) {
    switch (choice) {
        case kTitleClick:
            return TitleBarClick(window);
        case kAltTab:
            return {"key", "alt+Tab"};
        case kPager:
            break;
    }
    return {"windowactivate", std::to_string(Id(&window))};
}

// A window the user may choose, its code, and a key of its own with the
// menu entry it ticks (X: the main window's polar notation, N: the
// geometry window's wire numbers).
struct Chosen {
    const char* name;
    int code;
    std::function<QWidget*()> window;
    const char* key;
    std::function<QAction*()> ticked;
};

const Chosen kMainChosen{"the main window", 113, [] { return static_cast<QWidget*>(M::IfLoaded()); }, "x",
                         [] { return M::IfLoaded()->cart; }};
const Chosen kGeometryChosen{"the geometry window", 114, [] { return static_cast<QWidget*>(G::IfLoaded()); },
                             "n", [] { return G::IfLoaded()->MnuNum[0]; }};

class KeyRoadsTest : public EngineLoopTest {
protected:
    void SetUp() override {
        REQUIRE_TOOL("nec2c");
        REQUIRE_TOOL("xdotool");
        EngineLoopTest::SetUp();
        root.write("models/runs.nec", kRunsDeck);
        fs::copy_file(fs::path(ZEMIO_SOURCE_DIR) / "help/Zemio.html", root / "Zemio.html");
        // The text editor and the listing viewer: a stand-in that ends at once.
        root.write("bin/editor", "#!/bin/sh\nexit 0\n");
        fs::permissions(root / "bin/editor", fs::perms::owner_all);
        // The listing viewer of the F8 rounds: a window titled with the
        // file's name, which stays open.
        root.write("bin/viewer", std::string("#!/bin/sh\nfor file; do :; done\nexec ") + ZEMIO_KEY_RECORDER +
                                     " \"$(basename \"$file\")\" /dev/null\n");
        fs::permissions(root / "bin/viewer", fs::perms::owner_all);
        WatchCommands([this](int code) {
            m_acted.push_back(code);
            if (code >= 113 && code <= 123 && !Shown(WindowOf(code))) m_actedClosed.push_back(code);
        });
        hidden = std::make_unique<HiddenWindows>();
    }
    void TearDown() override {
        hidden.reset();
        WatchCommands({});
        HelpWin::Unload();
        EngineLoopTest::TearDown();
    }

    // The model's results loaded (F7 and Generate when they are not), the
    // other windows closed, and the main window in front, waiting.
    void TypeTheTable(std::initializer_list<const char*> paces);
    void Ready(const std::string& round, std::vector<Step>& steps) {
        steps.push_back({"windows closed" + round,
                         [] { return Idle() && !QApplication::activeModalWidget(); },
                         [] {
                             if (HelpWin* help = HelpWin::IfLoaded()) help->close();
                             Op::Unload();
                             UnloadEditors();
                             // (An editor unloaded hands control to the geometry window.)
                             if (KeyQueue[0] == 114) KeyQueue[0] = 0;
                         }});
        steps.push_back({"run asked for" + round, Idle, [] {
                             if (!OutLoaded || RunShown != 1) Press(118);
                         }});
        steps.push_back({"Generate if asked" + round,
                         [] { return Shown(Gen::IfLoaded()) || (Idle() && OutLoaded && RunShown == 1); },
                         [] {
                             if (Gen::IfLoaded()) ClickGenerate(kOriginalFile);
                         }});
        steps.push_back({"the results" + round, [] { return Idle() && OutLoaded; }, Key(113)});
        steps.push_back({"the main window in front" + round,
                         Fronted([] { return static_cast<QWidget*>(M::IfLoaded()); }), [this] {
                             m_acted.clear();
                             EditorChoice = GeometryEditor;
                             NotepadExe = WordpadExe = (root / "bin/editor").string();
                         }});
    }

    // A round of AWindowChosenAfterAKeyThatOpensAnotherKeepsControl: key
    // typed in the main window, the window chosen pause seconds after the
    // keys moved on, its own key acted on there once things settle.
    void AddChosenRound(const char* key, const Chosen& chosen, Choice choice, const char* pause,
                        const std::string& round, std::vector<Step>& steps, bool afterTheKey = false) {
        Ready(round, steps);
        steps.push_back({"the other windows closed" + round, [] { return true; },
                         [] {
                             Frm3D::Unload();
                             Sm::Unload();
                         }});
        if (std::string(key) == "F8") OpenInViewer(round, steps);
        AddChoice(key, chosen, choice, pause, round, steps, afterTheKey);
    }

    // The key typed in the main window, the window chosen pause seconds
    // after the keys moved on (or after the key, afterTheKey), its own key
    // acted on there once things settle.
    void AddChoice(const char* key, const Chosen& chosen, Choice choice, const char* pause,
                   const std::string& round, std::vector<Step>& steps, bool afterTheKey = false) {
        // (The windows closed before the round a while ago: the choice is
        // the user's.)
        steps.push_back({key + std::string(" typed") + round,
                         [this, fronted = Fronted([] {
                                    return static_cast<QWidget*>(M::IfLoaded());
                                })]() mutable { return hidden->AWhileAgo() && fronted(); },
                         [this, key, &chosen, choice, pause, afterTheKey] {
                             std::vector<std::string> args{"key", key};
                             if (afterTheKey) {
                                 args.insert(args.end(), {"sleep", pause});
                                 const auto clicked = Choose(choice, *chosen.window());
                                 args.insert(args.end(), clicked.begin(), clicked.end());
                             }
                             typist.Start(args);
                         }});
        if (!afterTheKey) AddChosenLater(chosen, choice, pause, round, steps);
        AddSettled(chosen, round, steps);
    }

    // The window chosen pause seconds after the keys moved on.
    void AddChosenLater(const Chosen& chosen, Choice choice, const char* pause, const std::string& round,
                        std::vector<Step>& steps) {
        steps.push_back({"chosen" + round,
                         [] {
                             const std::uint32_t active = platform::x11::ActiveWindow();
                             return active != 0 && active != Id(M::IfLoaded());
                         },
                         ChooseAfter(chosen, choice, pause)});
    }

    // The step's action: the window chosen pause seconds later.
    std::function<void()> ChooseAfter(const Chosen& chosen, Choice choice, const char* pause) {
        return [this, &chosen, choice, pause] {
            std::vector<std::string> args{"sleep", pause};
            const auto clicked = Choose(choice, *chosen.window());
            args.insert(args.end(), clicked.begin(), clicked.end());
            typist.Start(args);
        };
    }

    // A step's condition: the window in control a while with its loop
    // waiting (no window still to come up), or kSettleMs passed.
    std::function<bool()> SettledIn(int code, std::function<QWidget*()> window) {
        auto settling = std::make_shared<QElapsedTimer>();
        auto steady = std::make_shared<QElapsedTimer>();
        return [this, code, window = std::move(window), settling, steady] {
            if (!settling->isValid()) settling->start();
            if (!typist.Ended() || !WaitsIn(code) || !Active(window()) || !NoneToMap())
                steady->invalidate();
            else if (!steady->isValid())
                steady->start();
            return (steady->isValid() && steady->elapsed() > kSteadyMs) || settling->elapsed() > kSettleMs;
        };
    }

    // The chosen window in control once things settle, its own key acted on
    // there.
    void AddSettled(const Chosen& chosen, const std::string& round, std::vector<Step>& steps) {
        auto ticked = std::make_shared<bool>();
        steps.push_back(
            {"settled" + round, SettledIn(chosen.code, chosen.window), [this, &chosen, round, ticked] {
                 if (!WaitsIn(chosen.code) || !Active(chosen.window()))
                     Wrong(round + ": " + chosen.name + " lost control: " + Standing());
                 *ticked = chosen.ticked()->isChecked();
                 typist.Start({"key", chosen.key});
             }});
        auto since = std::make_shared<QElapsedTimer>();
        steps.push_back({std::string(chosen.key) + " acted on" + round,
                         [this, &chosen, since, ticked] {
                             if (!since->isValid()) since->start();
                             return (typist.Done() && Idle() && chosen.ticked()->isChecked() != *ticked) ||
                                    since->elapsed() > kSettleMs;
                         },
                         [this, &chosen, round, ticked] {
                             if (!Active(chosen.window()) || chosen.ticked()->isChecked() == *ticked)
                                 Wrong(round + ": " + chosen.key + " not acted on in " + chosen.name + ": " +
                                       Standing());
                         }});
    }

    // The main window minimised by the window manager (its companions go
    // with it), then the window restored by a pager's activation pause
    // seconds after; then the xdotool commands typed once the window
    // manager has given it the keys.
    void AddMinimisedThenRestored(const char* pause, std::function<QWidget*()> restored,
                                  const std::string& round, std::vector<Step>& steps,
                                  std::vector<std::string> then = {}) {
        steps.push_back({"minimised" + round, [] { return true; },
                         [this] {
                             typist.Start({"windowminimize", std::to_string(Id(M::IfLoaded()))});
                         }});
        steps.push_back({"restored" + round,
                         [this] { return typist.Ended() && M::IfLoaded()->isMinimized(); },
                         [this, pause, restored, then] {
                             std::vector<std::string> args{"sleep", pause, "windowactivate"};
                             if (!then.empty()) args.push_back("--sync");
                             args.push_back(std::to_string(Id(restored())));
                             args.insert(args.end(), then.begin(), then.end());
                             typist.Start(args);
                         }});
    }

    // The main window minimised and restored pause seconds after, and every
    // window shown before back (for a while: the window manager gives a
    // window the keys some time after it restores it).
    void AddRestored(const char* pause, const std::string& round, std::vector<Step>& steps) {
        auto shown = std::make_shared<std::vector<QWidget*>>();
        steps.push_back({"the windows shown" + round, [] { return true; },
                         [shown] {
                             for (QWidget* w : QApplication::topLevelWidgets())
                                 if (w->isVisible() && !w->isMinimized()) shown->push_back(w);
                         }});
        AddMinimisedThenRestored(
            pause, [] { return static_cast<QWidget*>(M::IfLoaded()); }, round, steps);
        auto since = std::make_shared<QElapsedTimer>();
        steps.push_back({"every window back" + round, OrGivenUp([this, shown, since] {
                             if (!typist.Ended() || !std::all_of(shown->begin(), shown->end(), Framed))
                                 return false;
                             if (!since->isValid()) since->start();
                             return since->elapsed() > 500;
                         }),
                         [this, shown, round] {
                             for (QWidget* w : *shown)
                                 if (!Framed(w))
                                     Wrong(round + ": '" + w->windowTitle().toStdString() + "' not back");
                         }});
    }

    // What went wrong, said as it is found (the table goes on).
    void Wrong(const std::string& what) {
        ADD_FAILURE() << what;
        m_wrong.push_back(what);
    }

    // Where the program stands: the loop's window and slots, the window
    // with the keys.
    static std::string Standing() {
        const QWidget* active = QApplication::activeWindow();
        return "ActWin " + std::to_string(ActWin) + ", slots " + std::to_string(KeyQueue[0]) + " " +
               std::to_string(KeyQueue[1]) + ", active '" +
               (active ? active->windowTitle().toStdString() : std::string()) + "' (X window " +
               std::to_string(platform::x11::ActiveWindow()) + ")";
    }

    // The listing open in the viewer (F8 once), so that F8 brings the
    // viewer's window to the front and waits for the user's return.
    void OpenInViewer(const std::string& round, std::vector<Step>& steps) {
        steps.push_back({"the listing asked for in the viewer" + round, Idle, [this] {
                             WordpadExe = (root / "bin/viewer").string();
                             Press(119);
                         }});
        steps.push_back({"the listing in the viewer" + round,
                         [] {
                             const std::uint32_t active = platform::x11::ActiveWindow();
                             return Idle() && active != 0 && active == FindWinTitle("runs.out");
                         },
                         [] {}});
    }

    // The listing viewer closed where it runs (its process ended), so that
    // F8 starts it afresh.
    void CloseViewer(const std::string& round, std::vector<Step>& steps) {
        auto pid = std::make_shared<int>();
        steps.push_back({"the viewer asked to close" + round, [] { return true; },
                         [this, pid] {
                             WordpadExe = (root / "bin/viewer").string();
                             for (const platform::x11::TopWindow& w : platform::x11::TopWindows())
                                 if (w.title == "runs.out" && platform::x11::Close(w.id)) *pid = w.pid;
                         }});
        steps.push_back({"the viewer closed" + round, [pid] { return !platform::ProgramRuns(*pid); }, [] {}});
    }

    // The codes of the keys that the loop acted on, in turn: the codes it
    // acted on that some key gives (the loop's own hand-overs left out; a
    // window that asks for itself again, as it settles in front, runs on).
    std::vector<int> ActedOn(const std::vector<int>& given) const {
        std::vector<int> acted;
        int last = 0;
        for (const int code : m_acted) {
            const bool runsOn = code == last && code >= 113 && code <= 123;
            if (code != 0) last = code;
            if (!runsOn && std::find(given.begin(), given.end(), code) != given.end()) acted.push_back(code);
        }
        return acted;
    }

    // The keys typed, then waited for until each was acted on (or a while
    // has passed), which is then compared.
    void TypeAndCheck(const std::string& round, std::vector<std::string> xdotool,
                      const std::vector<int>& given, std::function<QWidget*()> typedIn,
                      std::vector<Step>& steps) {
        steps.push_back(
            {"typed" + round, InFront(std::move(typedIn)), [this, xdotool] { typist.Start(xdotool); }});
        TakeTurn(round, given, steps);
    }

    void TakeTurn(const std::string& round, const std::vector<int>& given, std::vector<Step>& steps) {
        steps.push_back({"acted on" + round, OrGivenUp([this, given] {
                             const bool all = ActedOn(given).size() >= given.size();
                             return typist.Done() && Idle() && all;
                         }),
                         [this, given, round] {
                             if (ActedOn(given) != given)
                                 m_wrong.push_back(round + ": acted on " + ::testing::PrintToString(m_acted) +
                                                   ", keys " + ::testing::PrintToString(given));
                         }});
    }

    // The window's own key, the last typed, acted on there: the window in
    // control, its entry's tick no longer what it was (ticked before).
    void ActedOnIn(const OwnKey& own, std::shared_ptr<bool> ticked, const std::string& round,
                   std::vector<Step>& steps) {
        const auto changed = [&own, ticked] { return own.ticked() && own.ticked()->isChecked() != *ticked; };
        // (Acted on once the window's loop has it; in control once things settle.)
        steps.push_back(
            {"own key acted on" + round,
             OrGivenUp(
                 [this, changed, settled = SettledIn(own.window, [&own] { return WindowOf(own.window); })] {
                     return typist.Done() && changed() && settled();
                 }),
             [this, &own, changed, round] {
                 if (!changed() || !WaitsIn(own.window) || !Active(WindowOf(own.window)))
                     m_wrong.push_back(round + ": the last key not acted on in its window: " + Standing());
             }});
    }

    void AddChosenByPager(const PagerKey& row, const std::string& round, std::vector<Step>& steps);
    void AddClosedByPager(int code, std::function<bool()> ready, const std::string& round,
                          std::vector<Step>& steps, int from = 0);
    void CloseInTurn(int from, const std::vector<std::string>& opening,
                     const std::vector<std::pair<int, const char*>>& windows);
    // Whether the program waits with the main window in front (Fronted).
    static std::function<bool()> MainFronted() {
        return Fronted([] { return static_cast<QWidget*>(M::IfLoaded()); });
    }

    static constexpr qint64 kGiveUpMs = 40000;
    // A step's condition that also holds once kGiveUpMs have passed since
    // it was first asked; the step's action then says what went wrong.
    static std::function<bool()> OrGivenUp(std::function<bool()> settled) {
        auto since = std::make_shared<QElapsedTimer>();
        return [settled = std::move(settled), since] {
            if (!since->isValid()) since->start();
            return settled() || since->elapsed() > kGiveUpMs;
        };
    }
    // A chosen window keeps control within a few seconds, also on a busy
    // machine; a round that has not settled by then has failed.
    static constexpr qint64 kSettleMs = 10000;
    static constexpr qint64 kSteadyMs = 300;  // how long a state holds to count as settled
    std::vector<int> m_acted;
    // The window codes the loop acted on while their window was closed
    // (which opens it anew).
    std::vector<int> m_actedClosed;
    std::vector<std::string> m_wrong;
    Typist typist;
    std::unique_ptr<HiddenWindows> hidden;
};

// The codes the loop is to act on for the keys (F1 reaches no loop: the
// window shows the help itself; a window's own key is its loop's).
std::vector<int> CodesOf(const std::vector<std::string>& keys, const OwnKey* own) {
    std::vector<int> codes;
    for (std::size_t i = 0; i + (own ? 1 : 0) < keys.size(); ++i)
        if (keys[i] != "F1") codes.push_back(kCodes.at(keys[i]));
    return codes;
}

// The table: each case at the paces given between the keys.
void KeyRoadsTest::TypeTheTable(std::initializer_list<const char*> paces) {
    const KeysCase cases[] = {
        {kIdle, {"F3", "F4"}, "windows"},
        {kIdle, {"F11", "F9", "F2"}, "windows"},
        {kIdle, {"F12", "F3"}, "optimizer"},
        {kIdle, {"r", "F3", "F4"}, "a load step"},
        {kIdle, {"r", "r", "F5"}, "load steps"},
        {kIdle, {"F9", "F4", "F11"}, "the 3D start"},
        {kIdle, {"ctrl+F3", "F2", "F3"}, "an editor's opening"},
        {kIdle, {"F6", "F9", "F3"}, "an editor's opening"},
        {kIdle, {"Escape", "F3", "ctrl+F2"}, "the exit question"},
        {kIdle, {"F11", "F8"}, "the listing"},
        {kIdle, {"F4", "ctrl+F1"}, "the text editor"},
        {kIdle, {"F4", "ctrl+F4"}, "grid editor"},
        {kIdle, {"F1", "F3"}, "the help"},
        {kIdle, {"F3", "F1", "F4"}, "the help"},
        {kIdle, {"F1", "F3", "s"}, "the help", &kSegments},
        {kIdle, {"F1", "F5", "g"}, "the help", &kGainChart},
        {kIdle, {"F1", "F4", "j"}, "the help", &kIndicator},
        {kDuringRun, {"r", "F3", "F4"}, "a run"},
        {kDuringRun, {"F11", "F9"}, "a run"},
        {kAfterGenerate, {"F3", "F4"}, "Generate's Enter"},
        {kAfterGenerate, {"r", "F3", "F11"}, "Generate's Enter"},
    };
    std::vector<Step> steps;
    int n = 0;
    for (const KeysCase& c : cases) {
        for (const char* pace : paces) {
            std::string round = " (" + std::to_string(++n) + ":";
            for (const std::string& key : c.keys) round += " " + key;
            round += std::string(", ") + pace + " ms, " + c.what + ")";
            Ready(round, steps);
            std::vector<std::string> xdotool{"key", "--delay", pace};
            xdotool.insert(xdotool.end(), c.keys.begin(), c.keys.end());
            const std::vector<int> given = CodesOf(c.keys, c.own);
            if (c.when == kIdle) {
                steps.back().act = [this, act = steps.back().act, keys = c.keys, own = c.own] {
                    act();
                    if (keys.front() == "Escape") dialogs.msgAnswers.push_back(platform::AnsNo);
                    // (Each view from its defaults: the window's own key ticks its entry.)
                    if (own) PatViewReset = GeoViewReset = ChartReset = -1;
                };
                TypeAndCheck(
                    round, xdotool, given, [] { return static_cast<QWidget*>(M::IfLoaded()); }, steps);
                // (The views start from their defaults: the entry unticked.)
                if (c.own) ActedOnIn(*c.own, std::make_shared<bool>(false), round, steps);
            } else if (c.when == kDuringRun) {
                steps.push_back({"F7" + round, [] { return true; }, Key(118)});
                steps.push_back({"Generate" + round, [] { return Shown(Gen::IfLoaded()); },
                                 [] { ClickGenerate(kOriginalFile); }});
                // Typed in whichever window has the focus while nec2c runs.
                steps.push_back({"typed during the run" + round, [] { return St::Loaded(); },
                                 [this, xdotool] { typist.Start(xdotool); }});
                TakeTurn(round, given, steps);
            } else {
                steps.push_back({"F7" + round, [] { return true; }, Key(118)});
                xdotool.insert(xdotool.begin() + 3, "Return");
                TypeAndCheck(
                    round, xdotool, given, [] { return static_cast<QWidget*>(Gen::IfLoaded()); }, steps);
            }
        }
    }
    for (const PagerKey& row : kPagerKeys) {
        const std::string round =
            " (" + std::to_string(++n) + ": " + row.name + " chosen by a pager, " + row.key + " at once)";
        Ready(round, steps);
        AddChosenByPager(row, round, steps);
    }
    Ready(" (end)", steps);
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run((root / "models/runs.nec").string(), std::move(steps));
    EXPECT_EQ(m_wrong, std::vector<std::string>{});
}

// The window opened, the main window in front again (a while after, so
// that the window manager's activation of the window is the user's
// choice), then the window chosen by a pager with the key typed at once.
void KeyRoadsTest::AddChosenByPager(const PagerKey& row, const std::string& round, std::vector<Step>& steps) {
    const auto window = [&row] { return WindowOf(row.window); };
    steps.push_back({"opened" + round, [] { return true; }, Key(row.window)});
    auto since = std::make_shared<QElapsedTimer>();
    steps.push_back({"in front" + round, InFront(window), [since] {
                         since->start();
                         Press(113);
                     }});
    std::function<bool()> ready = [this, since, fronted = MainFronted()]() mutable {
        return since->elapsed() > kToldApartAfterMs && hidden->AWhileAgo() && fronted();
    };
    if (!row.own) {
        AddClosedByPager(row.window, std::move(ready), round, steps);
        return;
    }
    auto ticked = std::make_shared<bool>();
    steps.push_back({"chosen and the key typed" + round, std::move(ready), [this, &row, window, ticked] {
                         *ticked = row.own->ticked()->isChecked();
                         m_acted.clear();
                         typist.Start({"windowactivate", std::to_string(Id(window())), "key", row.key});
                     }});
    ActedOnIn(*row.own, ticked, round, steps);
}

// The window of the code chosen by a pager once ready holds (from: the
// window the user is in, chosen by the pager just before), Alt+F4 typed at
// once: it closes and stays closed, no window opens (the loop acts on
// neither F4 nor its code once it has closed), and the window the user was
// in keeps the keys (the loop acts on nothing else). The window manager may
// send the close well after the activation: the loop may have acted on the
// choice of the window, still open, by then.
void KeyRoadsTest::AddClosedByPager(int code, std::function<bool()> ready, const std::string& round,
                                    std::vector<Step>& steps, int from) {
    const auto window = [code] { return WindowOf(code); };
    auto before = std::make_shared<std::vector<std::string>>();
    steps.push_back(
        {"chosen and Alt+F4 typed" + round, std::move(ready), [this, window, before, from] {
             *before = ShownWindows();
             m_acted.clear();
             m_actedClosed.clear();
             std::vector<std::string> args{"windowactivate", std::to_string(Id(window())), "key", "alt+F4"};
             // (The window the user is in chosen by the pager half a second before.)
             if (from != 0)
                 args.insert(args.begin(),
                             {"windowactivate", "--sync", std::to_string(Id(WindowOf(from))), "sleep", "0.5"});
             typist.Start(args);
         }});
    const auto kept = [from] { return from == 0 || Active(WindowOf(from)); };
    steps.push_back(
        {"closed" + round,
         OrGivenUp([this, window, kept] { return typist.Ended() && Idle() && !Shown(window()) && kept(); }),
         [this, code, from, window, kept, round, before] {
             if (Shown(window())) m_wrong.push_back(round + ": the window stays: " + Standing());
             if (!kept()) m_wrong.push_back(round + ": the keys left the window: " + Standing());
             const auto wrong = [code, from](int acted) {
                 return (acted == 115 && code != 115) || acted == 915 ||
                        (acted != code && from != 0 && acted != from);
             };
             if (std::any_of(m_acted.begin(), m_acted.end(), wrong) ||
                 std::find(m_actedClosed.begin(), m_actedClosed.end(), code) != m_actedClosed.end())
                 m_wrong.push_back(round + ": the loop acted on " + ::testing::PrintToString(m_acted) +
                                   ", on a closed window's code " + ::testing::PrintToString(m_actedClosed));
             for (const std::string& title : ShownWindows())
                 if (std::find(before->begin(), before->end(), title) == before->end())
                     m_wrong.push_back(round + ": opened '" + title + "'");
         }});
}

TEST_F(KeyRoadsTest, EveryKeyIsActedOnOnceInTheOrderGiven) { TypeTheTable({"300"}); }

TEST_F(KeyRoadsTest, KeysGivenFasterAreActedOnOnceInTheOrderGiven) { TypeTheTable({"50", "100"}); }

// The geometry window, the pattern window and the Smith chart, opened in
// turn from the main window, chosen in turn by a pager with Alt+F4 typed at
// once: each closes and stays closed, also where the loop had taken the
// window's claim of control, not acted on yet, as the close came (the first
// close after the Smith chart's opening, now and then).
TEST_F(KeyRoadsTest, WindowsChosenInTurnByAPagerAndClosedAtOnceStayClosed) {
    CloseInTurn(113, {"F3", "F2", "F4", "F2", "F11", "F2"},
                {{114, "geometry"}, {115, "pattern"}, {122, "Smith chart"}});
}

// The same with the 3D view as the window the user is in, whose loop takes
// its codes frame by frame: each window closes and stays closed, and the 3D
// view keeps the keys.
TEST_F(KeyRoadsTest, WindowsChosenByAPagerFromThe3DViewAndClosedAtOnceStayClosed) {
    CloseInTurn(120, {"F3", "F4", "F5", "F11", "F9"},
                {{114, "geometry"}, {116, "line chart"}, {115, "pattern"}, {122, "Smith chart"}});
}

// Rounds of: the windows opened by the keys, then each chosen in turn by a
// pager, Alt+F4 typed at once, from the window of the code from.
void KeyRoadsTest::CloseInTurn(int from, const std::vector<std::string>& opening,
                               const std::vector<std::pair<int, const char*>>& windows) {
    constexpr int kRounds = 4;
    std::vector<Step> steps;
    for (int n = 1; n <= kRounds; ++n) {
        const std::string round = " (round " + std::to_string(n);
        Ready(round + ")", steps);
        steps.push_back({"opened in turn" + round + ")", [] { return true; },
                         [this, &opening] {
                             std::vector<std::string> args{"key", "--delay", "300"};
                             args.insert(args.end(), opening.begin(), opening.end());
                             typist.Start(args);
                         }});
        steps.push_back({"each shown" + round + ")",
                         [this, &windows, from] {
                             return typist.Done() && Shown(WindowOf(from)) &&
                                    std::all_of(windows.begin(), windows.end(),
                                                [](const auto& w) { return Shown(WindowOf(w.first)); });
                         },
                         [] {}});
        // (Alt+F4 never comes in: the window manager takes it.)
        for (const auto& [code, name] : windows)
            AddClosedByPager(
                code,
                [this, code = code, fronted = Fronted([from] { return WindowOf(from); })]() mutable {
                    return typist.Ended() && hidden->AWhileAgo() && Shown(WindowOf(code)) && fronted();
                },
                round + ", the " + name + ")", steps, from);
    }
    Ready(" (end)", steps);
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run((root / "models/runs.nec").string(), std::move(steps));
    EXPECT_EQ(m_wrong, std::vector<std::string>{});
}

// Menu commands given while the loop is busy (a load step after R, a run)
// line up with the keys: the main window's Show > Next run and its
// Window entries are each acted on once, in turn.
TEST_F(KeyRoadsTest, MenuCommandsGivenWhileBusyAreActedOnInTurn) {
    std::vector<Step> steps;
    Ready(" (load step)", steps);
    steps.push_back({"R", [] { return true; }, Key(82)});
    steps.push_back({"the menus while the load step draws", [] { return KeyQueue[0] == kBusyMark; },
                     [] {
                         M& main = *M::IfLoaded();
                         main.nextRun->setEnabled(true);
                         main.nextRun->trigger();
                         main.pat->trigger();
                         main.geo->trigger();
                     }});
    TakeTurn(" (load step)", {82, 82, 115, 114}, steps);
    Ready(" (run)", steps);
    steps.push_back({"F7 (run)", [] { return true; }, Key(118)});
    steps.push_back(
        {"Generate (run)", [] { return Shown(Gen::IfLoaded()); }, [] { ClickGenerate(kOriginalFile); }});
    steps.push_back({"the menus while nec2c runs", [] { return St::Loaded(); },
                     [] {
                         M& main = *M::IfLoaded();
                         main.smi->trigger();
                         main.D3D->trigger();
                     }});
    TakeTurn(" (run)", {122, 120}, steps);
    Ready(" (end)", steps);
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run((root / "models/runs.nec").string(), std::move(steps));
    EXPECT_EQ(m_wrong, std::vector<std::string>{});
}

// An entry of each window's menus that the window's own loop ticks, and
// whether it is ticked.
struct TickedEntry {
    const char* name;
    std::function<QAction*()> entry;
    std::function<bool()> ticked;
};

const TickedEntry kTickedEntries[] = {
    {"geometry: Show > Wire numbers", [] { return G::IfLoaded()->MnuNum[0]; },
     [] { return G::IfLoaded()->MnuNum[0]->isChecked(); }},
    {"pattern: Show > Indicator", [] { return P::IfLoaded()->indi; },
     [] { return P::IfLoaded()->indi->isChecked(); }},
    {"line chart: Show > Markers", [] { return Im::IfLoaded()->mark; },
     [] { return Im::IfLoaded()->mark->isChecked(); }},
    {"Smith chart: Show > Coarse grid", [] { return Sm::IfLoaded()->grid; }, [] { return SmithCoarse != 0; }},
    {"main: Show > Excit./Loading info", [] { return M::IfLoaded()->dat; },
     [] { return M::IfLoaded()->dat->isChecked(); }},
};

// An entry of every display window's menus chosen while the loop is busy
// (the load step after a run) or runs nec2c is acted on once the loop is
// free, in its own window: each is ticked (or unticked) by its window's
// loop, whichever window had control. The sweep deck's results show the
// pattern and the line chart; the Smith chart is opened.
TEST_F(KeyRoadsTest, EveryWindowsMenuEntriesGivenWhileBusyAreActedOnInTheirWindow) {
    LaySweepModel(root, kDeckOnly);
    std::vector<Step> steps;
    auto before = std::make_shared<std::vector<bool>>();
    for (const bool duringRun : {false, true}) {
        const std::string round = duringRun ? " (while nec2c runs)" : " (while the load step draws)";
        Ready(round, steps);
        for (const char* run : {" (first)", ""}) {
            steps.push_back({"the Smith chart" + round + run, Idle, Key(122)});
            steps.push_back({"F7" + round + run, [] { return WaitsIn(122) && Shown(Sm::IfLoaded()); },
                             [before] {
                                 before->clear();
                                 for (const TickedEntry& e : kTickedEntries) before->push_back(e.ticked());
                                 Press(118);
                             }});
            steps.push_back({"Generate" + round + run, [] { return Shown(Gen::IfLoaded()); },
                             [] { ClickGenerate(kOriginalFile); }});
        }
        steps.push_back({"the entries chosen" + round,
                         [duringRun] { return duringRun ? St::Loaded() : KeyQueue[0] == kBusyMark; },
                         [] {
                             for (const TickedEntry& e : kTickedEntries) e.entry()->trigger();
                         }});
        const auto flipped = [before] {
            std::size_t n = 0;
            for (std::size_t i = 0; i < std::size(kTickedEntries); ++i)
                n += kTickedEntries[i].ticked() != (*before)[i] ? 1 : 0;
            return n;
        };
        steps.push_back({"acted on" + round,
                         OrGivenUp([flipped] { return Idle() && flipped() == std::size(kTickedEntries); }),
                         [this, before, round] {
                             for (std::size_t i = 0; i < std::size(kTickedEntries); ++i)
                                 if (kTickedEntries[i].ticked() == (*before)[i])
                                     m_wrong.push_back(std::string(kTickedEntries[i].name) + round +
                                                       ": not acted on" + ::testing::PrintToString(m_acted));
                         }});
    }
    Ready(" (end)", steps);
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run((root / "models/sweep.nec").string(), std::move(steps));
    EXPECT_EQ(m_wrong, std::vector<std::string>{});
}

// A sweep of three steps on a wire of 1001 segments, with a pattern, so
// that nec2c takes a few seconds: long enough to bring a window forward
// and type into it while the engine runs.
constexpr const char* kSlowSweepDeck =
    "CM Slow sweep\r\n"
    "CE\r\n"
    "GW 1 1001 0 0 1 0 0 30 0.002\r\n"
    "GE 0\r\n"
    "FR 0 3 0 0 140 2\r\n"
    "EX 0 1 501 0 1 0\r\n"
    "RP 0 37 1 1000 0 0 5 0\r\n"
    "EN\r\n";

// A key typed, or a menu entry chosen, in a display window while nec2c
// runs, and what its window's loop toggles.
struct GivenInWindow {
    const char* name;
    int window;
    const char* key;                  // typed with xdotool; none: the entry is chosen
    std::function<QAction*()> entry;  // the entry chosen, or its tick
    std::function<bool()> state;
};

const GivenInWindow kGivenInWindows[] = {
    {"geometry: n", 114, "n", [] { return G::IfLoaded()->MnuNum[0]; },
     [] { return G::IfLoaded()->MnuNum[0]->isChecked(); }},
    {"pattern: j", 115, "j", [] { return P::IfLoaded()->indi; },
     [] { return P::IfLoaded()->indi->isChecked(); }},
    {"line chart: m", 116, "m", [] { return Im::IfLoaded()->mark; },
     [] { return Im::IfLoaded()->mark->isChecked(); }},
    {"Smith chart: g", 122, "g", [] { return Sm::IfLoaded()->grid; }, [] { return SmithCoarse != 0; }},
    {"Smith chart: x", 122, "x", [] { return Sm::IfLoaded()->cart; }, [] { return PolarNotation != 0; }},
    {"Smith chart: Show > Coarse grid", 122, nullptr, [] { return Sm::IfLoaded()->grid; },
     [] { return SmithCoarse != 0; }},
    {"main: x", 113, "x", [] { return M::IfLoaded()->cart; }, [] { return PolarNotation != 0; }},
};

// A key typed or a menu entry chosen in a display window while nec2c runs
// (F7 and Enter typed in that window) is acted on once, in that window,
// once the results are loaded: the Smith chart, which closes as they are
// read, comes back on them and acts on it. Its tick does not change before
// (the Smith chart's tick changed at once, and its g and x went to the
// window that had control before it).
TEST_F(KeyRoadsTest, KeysAndMenuEntriesGivenInAWindowDuringARunAreActedOnThere) {
    root.write("models/slow.nec", kSlowSweepDeck);
    std::vector<Step> steps;
    for (const GivenInWindow& g : kGivenInWindows) {
        const std::string round = std::string(" (") + g.name + ")";
        const auto window = [&g] { return WindowOf(g.window); };
        auto before = std::make_shared<bool>(false);
        Ready(round, steps);
        steps.push_back({"opened" + round, [] { return true; }, Key(g.window)});
        steps.push_back({"F7 typed there" + round, InFront(window), [this] { typist.Start({"key", "F7"}); }});
        steps.push_back({"Enter" + round,
                         [] { return Gen::IfLoaded() && QApplication::activeWindow() == Gen::IfLoaded(); },
                         [this] {
                             typist.Start({"key", "Return"});
                         }});
        steps.push_back({"brought forward during the run" + round, [] { return St::Loaded(); },
                         [window] { testsupport::RequestActive(Id(window())); }});
        steps.push_back({"given during the run" + round,
                         [window] { return !St::Loaded() || Active(window()); },
                         [this, &g, before, round] {
                             if (!St::Loaded()) m_wrong.push_back(round + ": the run ended before the key");
                             *before = g.state();
                             const bool tick = g.entry()->isChecked();
                             m_acted.clear();
                             if (g.key) {
                                 typist.Start({"key", g.key});
                                 return;
                             }
                             g.entry()->trigger();
                             if (g.entry()->isChecked() != tick)
                                 m_wrong.push_back(round + ": ticked before it was acted on");
                         }});
        steps.push_back({"acted on" + round, OrGivenUp([this, &g, before] {
                             // (A key's release may reach no window: the Smith chart
                             // closes as the results are read.)
                             return typist.Ended() && Idle() && ActWin == g.window && g.state() != *before;
                         }),
                         [this, &g, before, round, window] {
                             if (g.state() == *before)
                                 m_wrong.push_back(round + ": not acted on " +
                                                   ::testing::PrintToString(m_acted));
                             if (ActWin != g.window || !Shown(window()))
                                 m_wrong.push_back(round + ": control in " + std::to_string(ActWin));
                         }});
    }
    Ready(" (end)", steps);
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run((root / "models/slow.nec").string(), std::move(steps));
    EXPECT_EQ(m_wrong, std::vector<std::string>{});
}

// A window the user closes with Esc, the key that opened it typed in
// another window, and the window that gets control back: the Generate
// dialog gives it back to the window of F7 (it went to the geometry
// window); the geometry editor hands it to the geometry window, which
// shows the deck it worked on, wherever F6 was typed (from the main window
// the reload that drops its unsaved changes gave it to the main window).
struct ClosedWithEsc {
    const char* name;
    int openedIn;  // the window the key is typed in
    const char* key;
    int window;  // the window closed (its key in WindowOf)
    int back;    // the window that gets control back
};

const ClosedWithEsc kClosedWithEsc[] = {
    {"Generate from main", 113, "F7", 118, 113},
    {"Generate from pattern", 115, "F7", 118, 115},
    {"geometry editor from geometry", 114, "F6", 1172, 114},
    {"geometry editor from main", 113, "F6", 1172, 114},
};

TEST_F(KeyRoadsTest, AWindowClosedWithEscGivesControlToTheWindowItsRoadLeadsTo) {
    std::vector<Step> steps;
    for (const ClosedWithEsc& c : kClosedWithEsc) {
        const std::string round = std::string(" (") + c.name + ")";
        const auto in = [&c] { return WindowOf(c.openedIn); };
        const auto closed = [&c] { return WindowOf(c.window); };
        const auto back = [&c] { return WindowOf(c.back); };
        Ready(round, steps);  // (the geometry editor chosen)
        steps.push_back({"opened" + round, [] { return true; }, Key(c.openedIn)});
        steps.push_back({c.key + round, InFront(in), [this, &c] { typist.Start({"key", c.key}); }});
        steps.push_back({"Esc" + round, InFront(closed), [this] { typist.Start({"key", "Escape"}); }});
        steps.push_back({"back" + round, OrGivenUp([this, &c, closed, back] {
                             return typist.Done() && !closed() && WaitsIn(c.back) && Active(back());
                         }),
                         [this, &c, back, round] {
                             if (ActWin != c.back || !Active(back()))
                                 m_wrong.push_back(round + ": control in " + std::to_string(ActWin) + ": " +
                                                   Standing());
                         }});
    }
    Ready(" (end)", steps);
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run((root / "models/runs.nec").string(), std::move(steps));
    EXPECT_EQ(m_wrong, std::vector<std::string>{});
}

// F10 with no listing, Return typed 100 or 50 ms after it (the box says a
// run comes first, and the Return closes it), tried again and again, then a
// run: the matching window does not open by itself, nor does any F10 act
// once the listing is there.
TEST_F(KeyRoadsTest, F10WithNoListingIsNotActedOnAgainAfterARun) {
    root.write("models/fresh.nec", kRunsDeck);
    platform::QtDialogs boxes;  // the box is the program's own, which the Return closes
    platform::SetDialogLayer(&boxes);
    std::vector<Step> steps;
    steps.push_back({"the main window in front", Fronted([] { return static_cast<QWidget*>(M::IfLoaded()); }),
                     [this] { m_acted.clear(); }});
    for (const char* pace : {"100", "50", "100", "50"}) {
        const std::string round = std::string(" (") + pace + " ms)";
        steps.push_back({"F10 Return" + round, Fronted([] { return static_cast<QWidget*>(M::IfLoaded()); }),
                         [this, pace] {
                             typist.Start({"key", "--delay", pace, "F10", "Return"});
                         }});
        // The Return closes the box (it is typed into it); the Generate
        // dialog the box asks for is then closed, as by a click on its close
        // box.
        auto since = std::make_shared<QElapsedTimer>();
        steps.push_back({"the box closed by the Return" + round,
                         [this, since] {
                             if (!since->isValid()) since->start();
                             const bool box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                             return typist.Ended() && (!box || since->elapsed() > kGiveUpMs);
                         },
                         [this, round] {
                             if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                                 m_wrong.push_back(round + ": the box is still open");
                         }});
        steps.push_back({"settled" + round,
                         [] {
                             if (QWidget* open = QApplication::activeModalWidget()) open->close();
                             return Idle() && !QApplication::activeModalWidget();
                         },
                         [] {}});
    }
    steps.push_back({"F7", [] { return Idle(); },
                     [this] {
                         platform::SetDialogLayer(&dialogs);
                         Press(118);
                     }});
    steps.push_back(
        {"Generate", [] { return Shown(Gen::IfLoaded()); }, [] { ClickGenerate(kOriginalFile); }});
    steps.push_back({"the results", [] { return Idle() && OutLoaded; },
                     [this] {
                         typist.Start({"sleep", "1"});
                     }});
    steps.push_back({"a while later", [this] { return typist.Ended() && Idle(); },
                     [this] {
                         if (FrmNet::IfLoaded() || FrmStb::IfLoaded())
                             m_wrong.push_back("a matching window opened: " +
                                               ::testing::PrintToString(m_acted));
                     }});
    steps.push_back(ExitWithYes([] { return Idle(); }));
    Run((root / "models/fresh.nec").string(), std::move(steps));
    platform::SetDialogLayer(&dialogs);
    EXPECT_EQ(m_wrong, std::vector<std::string>{});
}

// A menu the user opens while a load step draws the windows stays open (the
// pattern window the step shows again used to close it, and the click was
// lost), and the entry clicked in it is acted on after the key before it.
// R goes from the second run, without a pattern, to the third, with one.
TEST_F(KeyRoadsTest, AMenuOpenedDuringALoadStepStaysOpenAndItsEntryIsActedOn) {
    std::vector<Step> steps;
    Ready(" (menu)", steps);
    steps.push_back({"R to the second run", [] { return true; }, Key(82)});
    steps.push_back({"the second run", [] { return Idle() && RunShown == 2 && !Shown(P::IfLoaded()); },
                     [this] {
                         m_acted.clear();
                         Press(82);
                     }});
    // Opened as a click on its title opens it, while the step is still busy.
    steps.push_back({"the Show menu opened while the load step draws",
                     [] { return KeyQueue[0] == kBusyMark; },
                     [] {
                         M& main = *M::IfLoaded();
                         main.MenuBar()->setActiveAction(main.MnuShow->menuAction());
                     }});
    // Clicked once the third run is read: the step then goes on to show the
    // pattern window again.
    steps.push_back(
        {"Next run clicked in the menu",
         [] {
             const M& main = *M::IfLoaded();
             return QApplication::activePopupWidget() == main.MnuShow && main.nextRun->isEnabled() &&
                    RunShown == 3;
         },
         [this] {
             const M& main = *M::IfLoaded();
             const QPoint at = main.MnuShow->mapToGlobal(main.MnuShow->actionGeometry(main.nextRun).center());
             typist.Start({"mousemove", std::to_string(at.x()), std::to_string(at.y()), "click", "1"});
         }});
    TakeTurn(" (menu)", {82, 82}, steps);
    steps.push_back({"the first run, its pattern shown", [] { return Idle() && RunShown == 1; },
                     [this] {
                         if (!Shown(P::IfLoaded())) m_wrong.push_back("the pattern window is not shown");
                     }});
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run((root / "models/runs.nec").string(), std::move(steps));
    EXPECT_EQ(m_wrong, std::vector<std::string>{});
}

// A menu of a window's bar opened and closed with Escape, then a key of
// the window: the main window's Show opened as a click opens it, then
// Escape R (the bar took R for the Run menu, which dropped open and held
// the load step); Alt+V, Escape, twice, in the windows whose bar has two
// menus under V (View and V/I source, which Alt+V took in turn, the second
// time opening nothing, so that the second Escape reached the line chart
// as its own Esc, the exit question, and closed the Smith chart), and in
// the geometry window, whose bar has one.
struct MenuClosedThenKey {
    const char* name;
    int window;                       // its key in WindowOf
    std::function<QMenu*()> clicked;  // the menu opened first as a click opens it, or none
    std::vector<std::string> keys;    // typed then, the last one the window's
    int code;                         // the code of the last key
    std::function<bool()> state;      // what that key changes
};

const std::vector<std::string> kAltVTwice{"alt+v", "Escape", "alt+v", "Escape"};

std::vector<std::string> Then(std::vector<std::string> keys, const char* key) {
    keys.emplace_back(key);
    return keys;
}

const MenuClosedThenKey kMenusClosedThenKey[] = {
    {"main: Show clicked, Escape, R",
     113,
     [] { return M::IfLoaded()->MnuShow; },
     {"Escape", "r"},
     82,
     [] { return RunShown == 2; }},
    {"line chart: Alt+V Escape twice, M", 116, nullptr, Then(kAltVTwice, "m"), 77,
     [] { return Im::IfLoaded()->mark->isChecked(); }},
    {"Smith chart: Alt+V Escape twice, G", 122, nullptr, Then(kAltVTwice, "g"), 71,
     [] { return SmithCoarse != 0; }},
    {"geometry: Alt+V Escape twice, N", 114, nullptr, Then(kAltVTwice, "n"), 78,
     [] { return G::IfLoaded()->MnuNum[0]->isChecked(); }},
};

// Each menu opened closes with its Escape, and the window's key that
// follows is acted on once, as that key, in its window: no menu is left
// open, no Escape reaches the window (no exit question, the window stays).
TEST_F(KeyRoadsTest, AKeyAfterAMenuClosedWithEscapeIsActedOnOnceAsThatKey) {
    std::vector<Step> steps;
    for (const MenuClosedThenKey& c : kMenusClosedThenKey) {
        for (const char* pace : {"300", "50"}) {
            const std::string round = std::string(" (") + c.name + ", " + pace + " ms)";
            const auto window = [&c] { return WindowOf(c.window); };
            auto before = std::make_shared<bool>();
            auto said = std::make_shared<std::size_t>();
            Ready(round, steps);
            // (The window in control already is not asked for again: its
            // activation, late on a busy machine, would close the menu.)
            steps.push_back({"opened" + round, [] { return true; },
                             [&c] {
                                 if (ActWin != c.window) Press(c.window);
                             }});
            steps.push_back({"the menu clicked" + round, InFront(window), [this, &c, before, said] {
                                 *before = c.state();
                                 *said = dialogs.messages().size();
                                 if (c.clicked)
                                     WindowOf(c.window)->findChild<QMenuBar*>()->setActiveAction(
                                         c.clicked()->menuAction());
                             }});
            steps.push_back({"typed" + round,
                             [&c] { return !c.clicked || QApplication::activePopupWidget() == c.clicked(); },
                             [this, &c, pace] {
                                 std::vector<std::string> xdotool{"key", "--delay", pace};
                                 xdotool.insert(xdotool.end(), c.keys.begin(), c.keys.end());
                                 typist.Start(xdotool);
                             }});
            // (Acted on twice, the key's change would be undone.)
            steps.push_back({"acted on" + round, OrGivenUp([this, &c, before] {
                                 return typist.Done() && Idle() && ActWin == c.window && c.state() != *before;
                             }),
                             [this, &c, before, said, round, window] {
                                 if (QWidget* popup = QApplication::activePopupWidget()) {
                                     m_wrong.push_back(round + ": a menu is open");
                                     popup->close();
                                 }
                                 if (c.state() == *before) m_wrong.push_back(round + ": not acted on");
                                 if (dialogs.messages().size() != *said)
                                     m_wrong.push_back(round + ": asked " + dialogs.messages().back());
                                 if (!Active(window()))
                                     m_wrong.push_back(round + ": the window lost control: " + Standing());
                             }});
        }
    }
    Ready(" (end)", steps);
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run((root / "models/runs.nec").string(), std::move(steps));
    EXPECT_EQ(m_wrong, std::vector<std::string>{});
}

// Keys typed right after the key that opens an editor (into the main
// window, which has the keys until the editor takes them) are the
// editor's: none is acted on as a window's command (X showed the geometry
// window, which took the keys and said it has no currents), and each does
// in the editor what it does typed there. The card editor opens with its
// list of lines: Down Down Right goes to the GW line's Tag box; the grid
// editor on its geometry grid's Type cell (a list): Right goes to the Tag
// cell; the letters typed then replace the box's text. In the geometry editor's picture letters are commands:
// N numbers the wires, S shows the segments, Y turns to the X-Z plane.
struct TypedAsOpened {
    const char* name;
    const char* key;  // the key that opens it
    int code;         // that key's code
    int window;       // its key in WindowOf
    std::vector<std::string> typed;
    std::function<std::string()> arrived;  // what the keys did
    const char* expected;
};

// The text of the box that has the keys.
std::string FocusedText() {
    const auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return box ? box->text().toStdString() : "(no text box has the keys)";
}

std::string GeometryEditorState() {
    Cad* editor = Cad::IfLoaded();
    if (!editor) return "(closed)";
    const CadCore& core = editor->Core();
    return std::string("wire numbers ") + (core.WireNr ? "on" : "off") + ", segments " +
           (core.Segs ? "on" : "off") + ", plane " + std::to_string(core.ViewPlane);
}

const TypedAsOpened kTypedAsOpened[] = {
    {"card editor",
     "ctrl+F2",
     513,
     1171,
     {"Down", "Down", "Right", "Right", "x", "y", "z", "9"},
     FocusedText,
     "xyz9"},
    {"geometry editor",
     "ctrl+F3",
     514,
     1172,
     {"n", "s", "y"},
     GeometryEditorState,
     "wire numbers on, segments on, plane 2"},
    {"grid editor", "ctrl+F4", 515, 1173, {"Right", "x", "y", "z", "9"}, FocusedText, "xyz9"},
};

TEST_F(KeyRoadsTest, TextTypedAsAnEditorOpensIsTheEditors) {
    std::vector<Step> steps;
    for (const TypedAsOpened& e : kTypedAsOpened) {
        for (const char* pace : {"100", "50"}) {
            const std::string round = std::string(" (") + e.name + ", " + pace + " ms)";
            Ready(round, steps);
            steps.push_back({e.key + std::string(" and the keys") + round, [] { return true; },
                             [this, &e, pace] {
                                 dialogs.calls.clear();
                                 std::vector<std::string> xdotool{"key", e.key, "key", "--delay", pace};
                                 xdotool.insert(xdotool.end(), e.typed.begin(), e.typed.end());
                                 typist.Start(xdotool);
                             }});
            const auto window = [&e] { return WindowOf(e.window); };
            steps.push_back(
                {"the editor" + round, OrGivenUp([this, &e, window] {
                     return typist.Done() && Idle() && Active(window()) && e.arrived() == e.expected;
                 }),
                 [this, &e, window, round] {
                     if (!Active(window())) m_wrong.push_back(round + ": the editor lost the keys");
                     if (e.arrived() != e.expected)
                         m_wrong.push_back(round + ": the keys made " + e.arrived());
                     if (std::any_of(m_acted.begin(), m_acted.end(),
                                     [&e](int code) { return code != e.code && code != 117; }))
                         m_wrong.push_back(round + ": acted on " + ::testing::PrintToString(m_acted));
                     if (!dialogs.messages().empty())
                         m_wrong.push_back(round + ": said " + ::testing::PrintToString(dialogs.messages()));
                     // (The box takes its text back, so that the editor closes.)
                     if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                         while (box->isUndoAvailable()) box->undo();
                 }});
        }
    }
    Ready(" (end)", steps);
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run((root / "models/runs.nec").string(), std::move(steps));
    EXPECT_EQ(m_wrong, std::vector<std::string>{});
}

// F7 typed into a box of the card editor after a line stored with Return
// (the wire's Z2 box) is acted on once: the editor posts it, and the wait
// that types in the keys given as the editor opened took the press,
// travelling on from the box to its parents, for one more key and posted
// it again (the Generate dialog came back after the run).
TEST_F(KeyRoadsTest, F7TypedInTheCardEditorIsActedOnOnce) {
    std::vector<Step> steps;
    Ready("", steps);
    steps.push_back({"a line changed and F7", [] { return true; },
                     [this] {
                         typist.Start({"key", "ctrl+F2", "sleep", "1", "key", "--delay", "200", "Down", "Down",
                                       "Right", "Right", "Right", "Right", "Right", "Right", "Right", "Right",
                                       "3", "1", "Return", "F7"});
                     }});
    steps.push_back({"Generate", [] { return Shown(Gen::IfLoaded()); }, [] { ClickGenerate(kOriginalFile); }});
    steps.push_back({"the run", [this] { return typist.Ended() && Idle() && OutLoaded; },
                     [this] { typist.Start({"sleep", "1"}); }});
    steps.push_back({"a while later", [this] { return typist.Ended() && Idle(); },
                     [this] {
                         if (std::count(m_acted.begin(), m_acted.end(), 118) != 1)
                             m_wrong.push_back("acted on " + ::testing::PrintToString(m_acted));
                         if (Shown(Gen::IfLoaded())) {
                             m_wrong.push_back("the Generate dialog opened again");
                             Gen::IfLoaded()->close();
                         }
                         dialogs.msgAnswers.push_back(platform::AnsNo);  // (the changed line is not saved)
                     }});
    Ready(" (end)", steps);
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run((root / "models/runs.nec").string(), std::move(steps));
    EXPECT_EQ(m_wrong, std::vector<std::string>{});
}

// The program's own boxes, the answers of its input boxes noted.
class RealBoxes : public platform::QtDialogs {
public:
    bool InputBox(const std::string& prompt, const std::string& title, const std::string& initial,
                  std::string& answer) override {
        const bool ok = QtDialogs::InputBox(prompt, title, initial, answer);
        answers.push_back(ok ? answer : "(cancelled)");
        return ok;
    }
    std::vector<std::string> answers;
};

// A key of a window that opens an input box (two, one after the other, for
// the Smith chart's Ins), the keys typed on into the box(es) and what the
// boxes answer.
struct BoxKey {
    const char* name;
    int window;  // its key in WindowOf
    const char* key;
    std::vector<std::string> typed;
    std::vector<std::string> answers;
};

const BoxKey kBoxKeys[] = {
    {"Smith chart's SWR circle", 122, "s", {"5", "Return"}, {"5"}},
    {"Smith chart's point", 122, "Insert", {"1", "2", "Return", "3", "Return"}, {"12", "3"}},
    {"geometry window's segment", 114, "slash", {"2", "Return"}, {"2"}},
    {"geometry window's tag", 114, "question", {"1", "Return"}, {"1"}},
    {"3D view's segment", 120, "slash", {"2", "Return"}, {"2"}},
    {"3D view's rotation centre", 120, "alt+Home", {"3", "Return"}, {"3"}},
};

// Keys typed right after the key that opens a box, before the window
// manager gives the box the keys (or even before the loop has opened it),
// are the box's: the Smith chart's S and then "5 Return" set an SWR circle
// of 5 (the window that had the keys, blocked by the box, used to drop
// them).
TEST_F(KeyRoadsTest, KeysTypedAsABoxOpensAreTheBoxs) {
    RealBoxes boxes;
    std::vector<Step> steps;
    for (const BoxKey& b : kBoxKeys) {
        for (const char* pace : {"100", "50"}) {
            const std::string round = std::string(" (") + b.name + ", " + pace + " ms)";
            const auto window = [&b] { return WindowOf(b.window); };
            Ready(round, steps);
            steps.push_back({"opened" + round, [] { return true; }, Key(b.window)});
            steps.push_back(
                {b.key + std::string(" and the keys") + round, InFront(window), [this, &b, &boxes, pace] {
                     boxes.answers.clear();
                     platform::SetDialogLayer(&boxes);
                     std::vector<std::string> xdotool{"key", "--delay", pace, b.key};
                     xdotool.insert(xdotool.end(), b.typed.begin(), b.typed.end());
                     typist.Start(xdotool);
                 }});
            steps.push_back({"answered" + round, OrGivenUp([this, &b, &boxes] {
                                 return typist.Ended() && Idle() && boxes.answers.size() >= b.answers.size();
                             }),
                             [this, &b, &boxes, round] {
                                 if (QWidget* box = QApplication::activeModalWidget()) {
                                     m_wrong.push_back(round + ": the box is still open");
                                     box->close();
                                 }
                                 if (boxes.answers != b.answers)
                                     m_wrong.push_back(round + ": answered " +
                                                       ::testing::PrintToString(boxes.answers));
                                 platform::SetDialogLayer(&dialogs);
                             }});
        }
    }
    Ready(" (end)", steps);
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run((root / "models/runs.nec").string(), std::move(steps));
    platform::SetDialogLayer(&dialogs);
    EXPECT_EQ(m_wrong, std::vector<std::string>{});
}

// How the user goes back from the help to the box it was shown over.
enum BackToBox { kHelpClosed, kFieldClicked, kBoxTitleClicked, kOkClicked, kBoxAltTab, kBoxPager };
const char* const kBackNames[] = {
    "the help closed", "a click on the field", "a click on the title bar", "a click on OK",
    "Alt+Tab",         "a pager's choice"};

// The xdotool commands that go back to the box.
std::vector<std::string> BackTo(BackToBox back, QWidget& box) {
    const auto click = [](const QWidget* w) -> std::vector<std::string> {
        const QPoint at = w->mapToGlobal(w->rect().center());
        return {"mousemove", std::to_string(at.x()), std::to_string(at.y()), "click", "1"};
    };
    switch (back) {
        case kHelpClosed:
            return {};
        case kFieldClicked:
            return click(box.findChild<QLineEdit*>());
        case kBoxTitleClicked:
            return TitleBarClick(box);
        case kOkClicked:
            return click(box.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        case kBoxAltTab:
            return {"key", "alt+Tab"};
        case kBoxPager:
            break;
    }
    return {"windowactivate", std::to_string(Id(&box))};
}

// F1 in a setting's input box (Settings > Char-impedance, Input Power)
// shows the help; the box gets the keys back as the user chooses it (a
// click on its field, its title bar or OK, Alt+Tab, a pager's choice) or
// closes the help, and answers what is typed into it (OK: the value it
// showed). The help, modal over the box, kept the keys until it was closed.
TEST_F(KeyRoadsTest, F1InASettingsBoxShowsTheHelpAndTheBoxAnswers) {
    struct Setting {
        const char* name;
        std::function<QAction*()> item;
    };
    const Setting settings[] = {{"Char-impedance", [] { return M::IfLoaded()->Z0i; }},
                                {"Input Power", [] { return M::IfLoaded()->pwer; }}};
    RealBoxes boxes;
    std::vector<Step> steps;
    const auto box = []() -> QInputDialog* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* input = qobject_cast<QInputDialog*>(w); input && input->isVisible()) return input;
        return nullptr;
    };
    const auto boxHasTheKeys = [box] { return box() && Active(box()); };
    for (const Setting& setting : settings) {
        for (const BackToBox back :
             {kHelpClosed, kFieldClicked, kBoxTitleClicked, kOkClicked, kBoxAltTab, kBoxPager}) {
            const std::string round = std::string(" (") + setting.name + ", " + kBackNames[back] + ")";
            Ready(round, steps);
            steps.push_back({setting.name + std::string(" chosen") + round, [] { return true; },
                             [&boxes, &setting] {
                                 boxes.answers.clear();
                                 platform::SetDialogLayer(&boxes);
                                 // (Chosen as a click does, out of the script's step: the box waits in it.)
                                 QTimer::singleShot(0, setting.item(), &QAction::trigger);
                             }});
            auto shown = std::make_shared<std::string>();
            auto boxFrame = std::make_shared<QRect>();  // (as the X server has it)
            steps.push_back({"F1 in the box" + round, boxHasTheKeys, [this, box, shown, boxFrame] {
                                 *shown = box()->textValue().toStdString();
                                 *boxFrame = platform::ActiveFrameRect();
                                 typist.Start({"key", "F1"});
                             }});
            // (Beside the box, so that a click finds it.)
            auto helpShown = std::make_shared<QElapsedTimer>();
            steps.push_back({"the help" + round, [box] { return box() && Active(HelpWin::IfLoaded()); },
                             [helpShown, boxFrame] {
                                 helpShown->start();
                                 HelpWin::IfLoaded()->move(boxFrame->right() + 20, boxFrame->top());
                             }});
            // (Once the window manager moved it, and told apart from its showing.)
            steps.push_back({"back to the box" + round,
                             [box, helpShown, boxFrame] {
                                 return box() && Active(HelpWin::IfLoaded()) &&
                                        helpShown->elapsed() > kToldApartAfterMs &&
                                        !platform::ActiveFrameRect().intersects(*boxFrame);
                             },
                             [this, box, back] {
                                 if (back == kHelpClosed)
                                     testsupport::CloseByWindowManager(Id(HelpWin::IfLoaded()));
                                 else
                                     typist.Start(BackTo(back, *box()));
                             }});
            if (back != kOkClicked) {
                steps.push_back(
                    {"75 typed in the box" + round,
                     OrGivenUp([this, boxHasTheKeys] { return typist.Ended() && boxHasTheKeys(); }),
                     [this, round, boxHasTheKeys] {
                         if (!boxHasTheKeys())
                             m_wrong.push_back(round + ": the box did not get the keys back: " + Standing());
                         typist.Start({"key", "--delay", "100", "ctrl+a", "7", "5", "Return"});
                     }});
            }
            steps.push_back(
                {"answered" + round,
                 OrGivenUp([this, &boxes] { return typist.Ended() && Idle() && !boxes.answers.empty(); }),
                 [this, &boxes, round, back, shown] {
                     if (QWidget* open = QApplication::activeModalWidget()) {
                         m_wrong.push_back(round + ": the box is still open");
                         open->close();
                     }
                     const std::string answer = back == kOkClicked ? *shown : "75";
                     if (boxes.answers != std::vector<std::string>{answer})
                         m_wrong.push_back(round + ": answered " + ::testing::PrintToString(boxes.answers));
                     platform::SetDialogLayer(&dialogs);
                 }});
        }
    }
    Ready(" (end)", steps);
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run((root / "models/runs.nec").string(), std::move(steps));
    platform::SetDialogLayer(&dialogs);
    EXPECT_EQ(m_wrong, std::vector<std::string>{});
}

// A window of the F1 and Alt+F4 tables: opened by its code (the editors by
// F6 with their choice), shown once it rests in front.
struct Opened {
    const char* name;
    int code;    // the code that opens it
    int editor;  // the editor choice, for F6
    int window;  // its key in WindowOf
};

const Opened kWindows[] = {
    {"main", 113, 0, 113},
    {"geometry", 114, 0, 114},
    {"pattern", 115, 0, 115},
    {"3D view", 120, 0, 120},
    {"matching", 121, 0, 121},
    {"Smith chart", 122, 0, 122},
    {"optimizer", 123, 0, 123},
    {"card editor", 117, CardEditor, 1171},
    {"geometry editor", 117, GeometryEditor, 1172},
    {"grid editor", 117, GridEditor, 1173},
    {"Generate dialog", 118, 0, 118},
};

// F1 in every window shows the help; the window keeps control: no code
// reaches the loop, the window stays shown, and once the help is closed it
// is in front again (the Generate dialog then still takes its Esc).
TEST_F(KeyRoadsTest, F1ShowsTheHelpAndLeavesControlWhereItWas) {
    std::vector<Step> steps;
    for (const Opened& w : kWindows) {
        const std::string round = std::string(" (") + w.name + ")";
        Ready(round, steps);
        steps.push_back({"opened" + round, [] { return true; },
                         [&w] {
                             EditorChoice = w.editor != 0 ? w.editor : EditorChoice;
                             Press(w.code);
                         }});
        const auto window = [&w] { return WindowOf(w.window); };
        steps.push_back({"in front" + round, InFront(window), [this] {
                             m_acted.clear();
                             typist.Start({"key", "F1"});
                         }});
        // Acted on: nothing but the window's own code, as it is activated again.
        const auto others = [this, &w] {
            return std::count_if(m_acted.begin(), m_acted.end(), [&w](int code) { return code != w.code; });
        };
        steps.push_back({"the help" + round, [] { return Shown(HelpWin::IfLoaded()); },
                         [this, window, round, others] {
                             if (others() != 0)
                                 m_wrong.push_back(round + ": the loop acted on " +
                                                   ::testing::PrintToString(m_acted));
                             if (!window() || !window()->isVisible())
                                 m_wrong.push_back(round + ": the window went");
                             testsupport::CloseByWindowManager(Id(HelpWin::IfLoaded()));
                         }});
        steps.push_back(
            {"back in front" + round, [window] { return !HelpWin::IfLoaded() && Active(window()); },
             [this, &w, round, others] {
                 if (others() != 0)
                     m_wrong.push_back(round + ": the loop acted on " + ::testing::PrintToString(m_acted));
                 if (w.code == 118) Gen::IfLoaded()->close();
             }});
    }
    Ready(" (end)", steps);
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run((root / "models/runs.nec").string(), std::move(steps));
    EXPECT_EQ(m_wrong, std::vector<std::string>{});
}

// F6 typed in the main window while the chosen editor is open behind it
// brings the editor to the front with the keys (it used to be raised only,
// the keys staying in the main window).
TEST_F(KeyRoadsTest, F6BringsTheEditorOpenBehindToTheFront) {
    std::vector<Step> steps;
    for (const Opened& w : kWindows) {
        if (w.code != 117) continue;
        const std::string round = std::string(" (") + w.name + ")";
        Ready(round, steps);
        steps.push_back({"opened" + round, [] { return true; },
                         [&w] {
                             EditorChoice = w.editor;
                             Press(w.code);
                         }});
        const auto window = [&w] { return WindowOf(w.window); };
        steps.push_back({"in front" + round, InFront(window), [this] { typist.Start({"key", "F2"}); }});
        steps.push_back({"the main window in front" + round,
                         Fronted([] { return static_cast<QWidget*>(M::IfLoaded()); }), [this] {
                             typist.Start({"key", "F6"});
                         }});
        steps.push_back({"the editor in front again" + round,
                         OrGivenUp([this, window] { return typist.Done() && Idle() && Active(window()); }),
                         [this, window, round] {
                             if (!Active(window())) m_wrong.push_back(round + ": the editor is not in front");
                         }});
    }
    Ready(" (end)", steps);
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run((root / "models/runs.nec").string(), std::move(steps));
    EXPECT_EQ(m_wrong, std::vector<std::string>{});
}

// Alt+F4 typed in every window closes it (the window manager's binding) and
// no window opens: the loop acts on no F4.
TEST_F(KeyRoadsTest, AltF4ClosesTheWindowItIsGivenInAndOpensNothing) {
    std::vector<Step> steps;
    for (const Opened& w : kWindows) {
        if (w.code == 113) continue;  // (it ends the program: the last)
        const std::string round = std::string(" (") + w.name + ")";
        Ready(round, steps);
        steps.push_back({"opened" + round, [] { return true; },
                         [&w] {
                             EditorChoice = w.editor != 0 ? w.editor : EditorChoice;
                             Press(w.code);
                         }});
        const auto window = [&w] { return WindowOf(w.window); };
        auto before = std::make_shared<std::vector<std::string>>();
        steps.push_back({"in front" + round, InFront(window), [this, before] {
                             *before = ShownWindows();
                             m_acted.clear();
                             typist.Start({"key", "alt+F4"});
                         }});
        steps.push_back({"closed" + round, [this, window] { return typist.Ended() && !window() && Idle(); },
                         [this, &w, round, before] {
                             for (const int code : m_acted)
                                 if (code == 115 || code == 915)
                                     m_wrong.push_back(round + ": the loop acted on " +
                                                       ::testing::PrintToString(m_acted));
                             // (The 3D view's close hands control to the geometry window.)
                             for (const std::string& title : ShownWindows())
                                 if (std::find(before->begin(), before->end(), title) == before->end() &&
                                     !(w.code == 120 && title.starts_with("Geometry")))
                                     m_wrong.push_back(round + ": opened '" + title + "'");
                         }});
    }
    Ready(" (main)", steps);
    steps.push_back({"Alt+F4 in the main window", [] { return true; },
                     [this] {
                         m_acted.clear();
                         typist.Start({"key", "alt+F4"});
                     }});
    Run((root / "models/runs.nec").string(), std::move(steps));
    EXPECT_EQ(m_wrong, std::vector<std::string>{});
    EXPECT_FALSE(P::IfLoaded() && P::IfLoaded()->isVisible());
}

// An editor asked for while another deck editor is open, and refused: the
// open one, and how the user goes on with it (chosen by a title-bar click
// or a pager, closed by its title-bar button or by Alt+F4 once chosen).
struct RefusedEditor {
    const char* name;
    int open;          // the editor open
    int window;        // its key in WindowOf
    const char* asks;  // the key that asks for another
};

const RefusedEditor kRefusedEditors[] = {
    {"card editor", CardEditor, 1171, "ctrl+F3"},
    {"geometry editor", GeometryEditor, 1172, "ctrl+F2"},
};

enum AfterRefusal { kChosenByClick, kChosenByPager, kClosedByButton, kClosedByAltF4 };
const char* const kAfterRefusalNames[] = {"chosen by a title-bar click", "chosen by a pager",
                                          "closed by its button", "closed by Alt+F4"};

// The xdotool commands of what the user does with the editor.
std::vector<std::string> AfterRefusalCommands(AfterRefusal after, QWidget& editor) {
    const QRect frame = editor.frameGeometry();
    const int y = (frame.top() + editor.geometry().top()) / 2;
    switch (after) {
        case kChosenByClick:  // (near its right end: the main window may cover the left one)
            return {"mousemove", std::to_string(frame.right() - 100), std::to_string(y), "click", "1"};
        case kChosenByPager:
            break;
        case kClosedByButton:  // (the window manager's close button: the title bar's right end)
            return {"mousemove", std::to_string(frame.right() - 10), std::to_string(y), "click", "1"};
        case kClosedByAltF4:
            return {"windowactivate", "--sync", std::to_string(Id(&editor)), "key", "alt+F4"};
    }
    return {"windowactivate", std::to_string(Id(&editor))};
}

// The refusal box ("... is open in the card editor. Close it there ...")
// comes once, for the key that asked; the editor the user then chooses
// takes the keys (the box does not come again), and one closed closes
// alone (no exit question, the program goes on).
TEST_F(KeyRoadsTest, AnEditorRefusedLeavesTheOpenOneToTheUser) {
    std::vector<Step> steps;
    const auto said = [this](const char* text) {
        const auto messages = dialogs.messages();
        return std::count_if(messages.begin(), messages.end(),
                             [text](const std::string& m) { return m.find(text) != std::string::npos; });
    };
    const auto refusals = [said] {
        return said("Close it there before opening the file in another editor.");
    };
    for (const RefusedEditor& r : kRefusedEditors) {
        for (const AfterRefusal after : {kChosenByClick, kChosenByPager, kClosedByButton, kClosedByAltF4}) {
            const std::string round = std::string(" (") + r.name + ", " + kAfterRefusalNames[after] + ")";
            const auto editor = [&r] { return WindowOf(r.window); };
            Ready(round, steps);
            steps.push_back({"opened" + round, [] { return true; },
                             [&r] {
                                 EditorChoice = r.open;
                                 Press(117);
                             }});
            auto before = std::make_shared<long>();
            steps.push_back({"in front" + round, InFront(editor), [this] {
                                 typist.Start({"windowactivate", std::to_string(Id(M::IfLoaded()))});
                             }});
            steps.push_back({"the main window in front" + round,
                             Fronted([] { return static_cast<QWidget*>(M::IfLoaded()); }),
                             [this, &r, before, refusals] {
                                 *before = refusals();
                                 typist.Start({"key", r.asks});
                             }});
            steps.push_back(
                {"refused" + round,
                 // (typist.Ended: Alt+F4 of a round before never came in)
                 [this, before, refusals] { return typist.Ended() && Idle() && refusals() > *before; },
                 [this, editor, after] {
                     dialogs.msgAnswers.push_back(platform::AnsNo);  // (an exit question)
                     typist.Start(AfterRefusalCommands(after, *editor()));
                 }});
            const bool closes = after == kClosedByButton || after == kClosedByAltF4;
            steps.push_back({"settled" + round, OrGivenUp([this, editor, closes] {
                                 const bool done = closes ? !editor() : Active(editor()) && WaitsIn(117);
                                 return typist.Ended() && Idle() && done;
                             }),
                             [this, editor, closes, round, before, refusals, said] {
                                 if (refusals() != *before + 1)
                                     m_wrong.push_back(round + ": " + std::to_string(refusals() - *before) +
                                                       " refusals");
                                 if (closes && editor()) m_wrong.push_back(round + ": the editor stays");
                                 if (!closes && !Active(editor()))
                                     m_wrong.push_back(round + ": the editor is not in front");
                                 if (said("Do you want to exit") != 0)
                                     m_wrong.push_back(round + ": asked to exit");
                                 dialogs.msgAnswers.clear();
                             }});
        }
    }
    Ready(" (end)", steps);
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run((root / "models/runs.nec").string(), std::move(steps));
    EXPECT_EQ(m_wrong, std::vector<std::string>{});
}

}  // namespace

// A window the user chooses (a title-bar click, Alt+Tab or a pager) 0.1 or
// 0.3 s after a key typed in the main window opened another window (or
// brought the text editor, open on the listing already, to the front) keeps
// control (the loop, still bringing that window up, used to take the keys
// back to it; F8 dropped the choice as the user's return): the window is in
// front once things settle and its own key acts there.
TEST_F(KeyRoadsTest, AWindowChosenAfterAKeyThatOpensAnotherKeepsControl) {
    struct Case {
        const char* key;
        const Chosen& chosen;
        std::vector<Choice> choices;
    };
    const std::vector<Choice> all{kTitleClick, kAltTab, kPager};
    std::vector<Case> cases;
    for (const char* key : {"F9", "F3", "F4", "F5", "F10", "F11", "F12", "ctrl+F2", "ctrl+F3", "ctrl+F4"})
        cases.push_back({key, kMainChosen, all});
    // Alt+Tab goes back to the main window, where the key was typed. F8
    // brings the viewer, open on the listing, to the front.
    for (const char* key : {"F4", "F5", "F10", "F8"})
        cases.push_back({key, kGeometryChosen, {kTitleClick, kPager}});
    cases.push_back({"F8", kMainChosen, {kTitleClick, kPager}});
    std::vector<Step> steps;
    for (const Case& c : cases) {
        for (const Choice choice : c.choices) {
            for (const char* pause : {"0.3", "0.1"}) {
                const std::string round = std::string(" (") + c.key + ", " + c.chosen.name + " by " +
                                          kChoiceNames[choice] + " " + pause + " s later)";
                AddChosenRound(c.key, c.chosen, choice, pause, round, steps);
            }
        }
    }
    Ready(" (end)", steps);
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run((root / "models/runs.nec").string(), std::move(steps));
    EXPECT_EQ(m_wrong, std::vector<std::string>{});
}

// F8 with the listing viewer not running starts it on the listing; a window
// of the program the user chooses 0.1 or 1 s after the viewer has the keys
// keeps control and answers its own key (the choice, which ended the wait
// for the viewer, was dropped, and the loop gave the keys back to the main
// window, where F8 was typed).
TEST_F(KeyRoadsTest, AWindowChosenAfterF8StartedTheViewerKeepsControl) {
    std::vector<Step> steps;
    for (const Choice choice : {kTitleClick, kPager}) {
        for (const char* pause : {"0.1", "1"}) {
            const std::string round =
                std::string(" (the geometry window by ") + kChoiceNames[choice] + " " + pause + " s later)";
            Ready(round, steps);
            CloseViewer(round, steps);
            AddChoice("F8", kGeometryChosen, choice, pause, round, steps);
        }
    }
    Ready(" (end)", steps);
    CloseViewer(" (end)", steps);
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run((root / "models/runs.nec").string(), std::move(steps));
    EXPECT_EQ(m_wrong, std::vector<std::string>{});
}

// The optimizer reads the deck over the results (and minimises the pattern
// window), and closed before a run it has the model loaded again at once.
// Opened from the pattern window (F4 F12), from the main window, which the
// user then chose again (F12 Alt+Tab), or from the geometry window (F3
// F12), and closed by a click on its Exit: the results are back without a
// key, the window that had control keeps it, and a window the user then
// chooses keeps control and answers its own key. (The load waited for the
// next key; the pattern window, restored by the load's drawing, took the
// keys as if the user had chosen it, and kept them against the loop's
// request for the window of F12.)
TEST_F(KeyRoadsTest, TheWindowChosenOnceTheOptimizerClosedKeepsControl) {
    struct From {
        const char* keys;
        int back;  // the window in control after the close
        std::function<QWidget*()> window;
    };
    const From froms[] = {
        {"F4 F12", 115, [] { return static_cast<QWidget*>(P::IfLoaded()); }},
        {"F12 Alt+Tab", 113, [] { return static_cast<QWidget*>(M::IfLoaded()); }},
        {"F3 F12", 114, [] { return static_cast<QWidget*>(G::IfLoaded()); }},
    };
    std::vector<Step> steps;
    for (const From& from : froms) {
        for (const Chosen* chosen : {&kMainChosen, &kGeometryChosen}) {
            for (const Choice choice : {kTitleClick, kPager}) {
                const std::string round =
                    std::string(" (") + from.keys + ", " + chosen->name + " by " + kChoiceNames[choice] + ")";
                Ready(round, steps);
                // (The window of F12 is the window in control after the close.)
                const std::string keys = from.keys;
                const std::string first = keys.substr(0, keys.find(' '));
                if (first == "F12") {
                    steps.push_back({"F12" + round, [] { return true; }, Key(123)});
                    // (Alt+Tab once the optimizer has the keys: it goes back
                    // to the main window, not on to the window before it.)
                    steps.push_back({"Alt+Tab" + round,
                                     Fronted([] { return static_cast<QWidget*>(Op::IfLoaded()); }), [this] {
                                         typist.Start({"sleep", "0.3", "key", "alt+Tab"});
                                     }});
                    steps.push_back(
                        {"back in the main window" + round, SettledIn(from.back, from.window), [] {}});
                } else {
                    steps.push_back({first + round, [] { return true; }, Key(from.back)});
                    steps.push_back({"F12" + round, Fronted(from.window), [this] {
                                         typist.Start({"key", "F12"});
                                     }});
                }
                steps.push_back({"Exit" + round, [this, fronted = Fronted([] {
                                                            return static_cast<QWidget*>(Op::IfLoaded());
                                                        })]() mutable { return typist.Ended() && fronted(); },
                                 [this] {
                                     const QPushButton& exit = *Op::IfLoaded()->CmdCancel;
                                     const QPoint at = exit.mapToGlobal(exit.rect().center());
                                     typist.Start({"mousemove", std::to_string(at.x()),
                                                   std::to_string(at.y()), "click", "1"});
                                 }});
                steps.push_back(
                    {"closed" + round, [this] { return typist.Ended() && !Op::IfLoaded(); }, [] {}});
                steps.push_back({"back" + round, SettledIn(from.back, from.window), [this, &from, round] {
                                     if (!WaitsIn(from.back) || !Active(from.window()))
                                         Wrong(round + ": the window of F12 lost control: " + Standing());
                                     if (OutLoaded == 0) Wrong(round + ": the results were not loaded again");
                                 }});
                // (The optimizer closed a while ago: the choice is the user's.)
                steps.push_back({"chosen" + round, [this] { return hidden->AWhileAgo(); },
                                 ChooseAfter(*chosen, choice, "0.3")});
                AddSettled(*chosen, round, steps);
            }
        }
    }
    Ready(" (end)", steps);
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run((root / "models/runs.nec").string(), std::move(steps));
    EXPECT_EQ(m_wrong, std::vector<std::string>{});
}

// The line chart, shown behind by a run's load and brought forward by the
// user (a pager's activation, a click on its title bar), not by F5, answers
// its own keys and menu: I shows the impedance chart, Show > Forward gain
// the gain chart, and it keeps control.
TEST_F(KeyRoadsTest, TheLineChartChosenByTheUserAnswersItsKeysAndMenu) {
    LaySweepModel(root, kDeckOnly);
    std::vector<Step> steps;
    for (const Choice choice : {kPager, kTitleClick}) {
        const std::string round = std::string(" (") + kChoiceNames[choice] + ")";
        Ready(round, steps);
        steps.push_back({"chosen" + round, [] { return Shown(Im::IfLoaded()); },
                         [this, choice] { typist.Start(Choose(choice, *Im::IfLoaded())); }});
        steps.push_back({"I" + round, [] { return WaitsIn(116) && Active(Im::IfLoaded()); },
                         [this] {
                             typist.Start({"key", "i"});
                         }});
        steps.push_back({"Show > Forward gain" + round,
                         [this] { return typist.Done() && Idle() && Im::IfLoaded()->imp->isChecked(); },
                         [] { Im::IfLoaded()->gain->trigger(); }});
        steps.push_back({"the gain chart" + round, [] { return Idle() && Im::IfLoaded()->gain->isChecked(); },
                         [this, round] {
                             if (!Active(Im::IfLoaded()) || ActWin != 116)
                                 m_wrong.push_back(round + ": the chart lost control");
                         }});
    }
    Ready(" (end)", steps);
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run((root / "models/sweep.nec").string(), std::move(steps));
    EXPECT_EQ(m_wrong, std::vector<std::string>{});
}

// The main window's title bar clicked 0.05-0.15 s after a key typed there
// opens another window, before that window is up: the main window, which
// has the keys still, is activated no more, yet the click is the user's
// choice (the window the key opened, activated as it maps, used to take
// control): the main window is in front once things settle and its own key
// acts there.
TEST_F(KeyRoadsTest, TheMainWindowClickedAsAKeyOpensAnotherKeepsControl) {
    const std::pair<const char*, std::vector<const char*>> cases[] = {
        {"F9", {"0.05", "0.1", "0.15"}}, {"F10", {"0.1"}}, {"ctrl+F2", {"0.05", "0.1"}}};
    // Until the main window's showing counts as the window manager's
    // activation no more (a click on its title bar within 1.5 s of its
    // showing is not told apart from that).
    auto started = std::make_shared<QElapsedTimer>();
    std::vector<Step> steps{{"the main window shown a while ago",
                             [started] {
                                 if (!started->isValid()) started->start();
                                 return started->elapsed() > kToldApartAfterMs;
                             },
                             [] {}}};
    for (const auto& [key, pauses] : cases) {
        for (const char* pause : pauses) {
            const std::string round =
                std::string(" (") + key + ", the title bar clicked " + pause + " s later)";
            AddChosenRound(key, kMainChosen, kTitleClick, pause, round, steps, true);
        }
    }
    Ready(" (end)", steps);
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run((root / "models/runs.nec").string(), std::move(steps));
    EXPECT_EQ(m_wrong, std::vector<std::string>{});
}

// The main window minimised by the user (its companions go with it), then
// restored by a pager's activation (as a task bar does) 0.05-2 s later:
// every window that was shown comes back, and the main window keeps control
// and answers its own key. The companions, which the window manager gives
// the keys as it restores them, used to take control; with the 3D view open
// (not minimised along), the keys it was given as the main window went
// took it.
TEST_F(KeyRoadsTest, TheMainWindowRestoredByTheUserKeepsControl) {
    LaySweepModel(root, kDeckOnly);
    const auto main = [] { return static_cast<QWidget*>(M::IfLoaded()); };
    std::vector<Step> steps;
    for (const bool viewsOpen : {false, true}) {
        for (const char* pause : {"0.05", "0.5", "2"}) {
            const std::string round = std::string(" (restored ") + pause + " s later" +
                                      (viewsOpen ? ", the 3D view and the Smith chart open)" : ")");
            Ready(round, steps);
            if (viewsOpen) {
                steps.push_back({"the 3D view" + round, Idle, Key(120)});
                steps.push_back({"the Smith chart" + round,
                                 [] { return Idle() && Framed(Frm3D::IfLoaded()); }, Key(122)});
                steps.push_back(
                    {"the main window in front again" + round,
                     [fronted = Fronted(main)]() mutable { return Framed(Sm::IfLoaded()) && fronted(); },
                     [] {}});
            }
            AddRestored(pause, round, steps);
            AddSettled(kMainChosen, round, steps);
        }
    }
    // Restored again and again, the 3D view and the Smith chart still open:
    // the 3D view, which gets the keys as the main window goes, claims
    // control, and the loop may act on that claim as the restore comes (it
    // then asked for the 3D view after the restore and kept control).
    for (const char* pause : {"0.05", "0.1", "0.05", "0.1"}) {
        const std::string round = std::string(" (restored ") + pause + " s later, once more)";
        steps.push_back(
            {"the main window in front again" + round,
             [fronted = Fronted(main)]() mutable { return Idle() && Framed(Sm::IfLoaded()) && fronted(); },
             [] {}});
        AddRestored(pause, round, steps);
        AddSettled(kMainChosen, round, steps);
    }
    steps.push_back({"the 3D view and the Smith chart closed", Idle, [] {
                         Frm3D::Unload();
                         Sm::Unload();
                     }});
    // The geometry window restored by a pager right after the main window
    // was minimised (its minimise under way) answers its own key (the
    // widget stayed minimised, claimed nothing, and its keys acted in the
    // main window's loop).
    const std::string companion =
        " (the geometry window restored 0.05 s after the main window was minimised)";
    Ready(companion, steps);
    AddMinimisedThenRestored(
        "0.05", [] { return static_cast<QWidget*>(G::IfLoaded()); }, companion, steps);
    AddSettled(kGeometryChosen, companion, steps);
    // The main window maximised (a double click on its title bar) stays so,
    // and answers its key (the claim of the window chosen set it back).
    const std::string maximised = " (the main window maximised)";
    Ready(maximised, steps);
    steps.push_back({"maximised" + maximised, [] { return true; },
                     [this] {
                         std::vector<std::string> args = TitleBarClick(*M::IfLoaded());
                         args.insert(args.end() - 1, {"--repeat", "2", "--delay", "80"});
                         typist.Start(args);
                     }});
    AddSettled(kMainChosen, maximised, steps);
    steps.push_back({"still maximised" + maximised, Idle, [this, maximised] {
                         if (!M::IfLoaded()->isMaximized()) Wrong(maximised + ": not maximised");
                         M::IfLoaded()->SetWindowState(M::Normal);
                     }});
    // The card editor asked for (Ctrl+F2) 0.05 s after the main window came
    // back takes the keys, and the key typed next acts there (the windows
    // restored with the main window asked for it again once the editor was
    // asked for, and the main window kept control).
    const std::string editor = " (Ctrl+F2 0.05 s after the restore)";
    Ready(editor, steps);
    steps.push_back(
        {"the card editor chosen" + editor, [] { return true; }, [] { EditorChoice = CardEditor; }});
    AddMinimisedThenRestored("0.05", main, editor, steps,
                             {"sleep", "0.05", "key", "ctrl+F2", "sleep", "1", "key", "Down"});
    auto since = std::make_shared<QElapsedTimer>();
    steps.push_back({"the card editor" + editor,
                     [this, since] {
                         if (!since->isValid()) since->start();
                         return (typist.Done() && Idle() && Ed::IfLoaded() &&
                                 Ed::IfLoaded()->Lst->currentRow() == 1) ||
                                since->elapsed() > kSettleMs;
                     },
                     [this, editor] {
                         Ed* card = Ed::IfLoaded();
                         if (!card || !Active(card) || card->Lst->currentRow() != 1)
                             Wrong(editor + ": the card editor did not get the keys: " + Standing());
                     }});
    Ready(" (end)", steps);
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run((root / "models/sweep.nec").string(), std::move(steps));
    EXPECT_EQ(m_wrong, std::vector<std::string>{});
}

// The main window minimised with the geometry window, the pattern window
// and the line chart shown, the 3D view open or not: those three go with it.
// Brought forward by a pager right after the minimise (0.05-0.2 s), before
// the program learnt of it, the geometry window stays in front and answers
// its own key (it was minimised along with the others, and the 3D view,
// which the window manager gives the keys as the main window goes, kept
// control); also when the 3D view had the keys as the main window was
// minimised (from a task bar), and when a click on the main window's title
// bar had given it the keys.
TEST_F(KeyRoadsTest, AWindowChosenAsTheMainWindowIsMinimisedKeepsControl) {
    LaySweepModel(root, kDeckOnly);
    const auto main = [] { return static_cast<QWidget*>(M::IfLoaded()); };
    std::vector<Step> steps;
    // Which window has the keys as the main window is minimised: the main
    // window, in front again once the 3D view opened; the 3D view; or the
    // main window given them by a click on its title bar.
    enum Front { kMainAgain, kView3D, kMainClicked };
    // The 3D view opened, then the window in front as asked.
    const auto ready = [&](const std::string& round, bool view3d, Front front = kMainAgain) {
        Ready(round, steps);
        if (!view3d) return;
        steps.push_back({"the 3D view" + round, Idle, Key(120)});
        steps.push_back({"the 3D view in front" + round,
                         [fronted = Fronted([] { return static_cast<QWidget*>(Frm3D::IfLoaded()); })]() mutable {
                             return WaitsIn(120) && fronted();
                         },
                         [] {}});
        if (front == kMainClicked)
            steps.push_back({"the main window clicked" + round, [this] { return typist.Ended(); },
                             [this] { typist.Start(TitleBarClick(*M::IfLoaded())); }});
        if (front != kView3D)
            steps.push_back({"the main window in front again" + round, Fronted(main), [] {}});
    };
    for (const bool view3d : {false, true}) {
        const std::string round = view3d ? " (minimised, the 3D view open)" : " (minimised)";
        ready(round, view3d);
        steps.push_back({"minimised" + round, [] { return true; },
                         [this] { typist.Start({"windowminimize", std::to_string(Id(M::IfLoaded()))}); }});
        auto since = std::make_shared<QElapsedTimer>();
        steps.push_back({"the others gone with it" + round,
                         [this, since] {
                             if (!typist.Ended() || !M::IfLoaded()->isMinimized()) return false;
                             if (!since->isValid()) since->start();
                             return since->elapsed() > kSettleMs / 4;
                         },
                         [this, round] {
                             for (QWidget* w : {WindowOf(114), WindowOf(115), WindowOf(116)})
                                 if (!w || Framed(w)) Wrong(round + ": a window stayed: " + Standing());
                             M::IfLoaded()->SetWindowState(M::Normal);
                         }});
    }
    const char* const fronts[] = {")", ", the 3D view in front)", ", the main window clicked)"};
    for (const Front front : {kMainAgain, kView3D, kMainClicked}) {
        for (const char* pause : {"0.05", "0.1", "0.2"}) {
            const std::string round = std::string(" (the geometry window chosen ") + pause +
                                      " s after the main window was minimised" + fronts[front];
            ready(round, true, front);
            if (front != kMainClicked) {
                steps.push_back({"minimised and chosen" + round, [] { return true; }, [this, pause] {
                                     typist.Start({"windowminimize", std::to_string(Id(M::IfLoaded())),
                                                   "sleep", pause, "windowactivate",
                                                   std::to_string(Id(G::IfLoaded()))});
                                 }});
            } else {
                // The pager's choice from a client of its own, as a task bar
                // sends it, the pause counted from the minimise's request.
                auto since = std::make_shared<QElapsedTimer>();
                steps.push_back({"minimised" + round, [] { return true; }, [this, since] {
                                     typist.Start({"windowminimize", std::to_string(Id(M::IfLoaded()))});
                                     since->start();
                                 }});
                steps.push_back({"chosen" + round,
                                 [this, since, pause] {
                                     return typist.Ended() && since->elapsed() >= QString(pause).toDouble() * 1000;
                                 },
                                 [this] {
                                     typist.Start({"windowactivate", std::to_string(Id(G::IfLoaded()))});
                                 }});
            }
            AddSettled(kGeometryChosen, round, steps);
            steps.push_back({"the main window back" + round, [this] { return typist.Ended(); },
                             [] { M::IfLoaded()->SetWindowState(M::Normal); }});
        }
    }
    Ready(" (end)", steps);
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run((root / "models/sweep.nec").string(), std::move(steps));
    EXPECT_EQ(m_wrong, std::vector<std::string>{});
}
