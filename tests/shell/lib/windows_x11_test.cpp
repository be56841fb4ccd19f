// Other programs' windows found, brought to the front, closed and typed into
// on an X display of the test's own with openbox: stand-in windows that
// record their keys, and the real text editor for F6.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/Dialogs.h"
#include "platform/core/Process.h"
#include "platform/x11/Keyboard.h"
#include "platform/x11/Windows.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/WinSys.h"
#include "support/Poll.h"
#include "support/ProcessState.h"
#include "support/StandInWindow.h"
#include "support/TestRoot.h"
#include "support/XSession.h"

namespace {

using testsupport::RecordedLines;
using testsupport::StandIn;

constexpr int kAppearTries = 600;  // a window to show or go, 100 ms apart: a minute at most
constexpr qint64 kPatienceMs = 60000;
constexpr std::chrono::milliseconds kNoWait{4000};  // short of one activation's wait
constexpr const char* kDeck =
    "CM test\nCE\nGW 1 11 0 0 -5 0 0 5 .001\nGE 0\nEX 0 1 6 0 1 0\nFR 0 1 0 0 14\nEN\n";

class WindowsX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_x.Ready()) return;
        ResetMailbox();
    }
    void TearDown() override {
        for (int pid : m_started) platform::EndProcessGroup(pid, 100);
        ResetCells();
        ResetMailbox();
    }
    // Starts a stand-in window and waits until it shows; its process id.
    int Show(const std::string& title, const std::vector<std::string>& options = {}) {
        const int pid = IShell(StandIn(title, Record(title), options), WinNormal);
        m_started.push_back(pid);
        EXPECT_EQ(WaitWin(0, title, kAppearTries), -1) << title << " did not show";
        return pid;
    }
    std::filesystem::path Record(const std::string& title) const {
        std::string name = title.substr(0, 20);
        std::replace(name.begin(), name.end(), '/', '_');  // a title may name a path
        return m_root / (name + ".keys");
    }
    static std::uint32_t Id(const std::string& title) {
        return static_cast<std::uint32_t>(FindWinTitle(title));
    }
    static platform::x11::TopWindow Window(std::uint32_t id) {
        for (const auto& w : platform::x11::TopWindows())
            if (w.id == id) return w;
        return {};
    }
    // The user of F6 (Notepad on the deck): comes back to the program (a
    // command code) once an editor window titled with the file's name is
    // active whose process mine accepts (any when not given), and notes
    // that window's process. A wait for another window ends after a minute,
    // failing the test. shownAs: the name the window shows, when another.
    bool F6(const std::string& deck, const std::function<bool(int)>& mine = {}, std::string shownAs = "") {
        const std::string name = shownAs.empty() ? std::filesystem::path(deck).filename().string() : shownAs;
        bool waiting = true;
        QElapsedTimer patience;
        patience.start();
        QTimer back;
        QObject::connect(&back, &QTimer::timeout, [&] {
            const auto active = Window(platform::x11::ActiveWindow());
            const bool front = active.title.find(name) != std::string::npos && (!mine || mine(active.pid));
            if (!front && patience.elapsed() < kPatienceMs) return;
            if (waiting) m_frontPid = front ? active.pid : 0;
            waiting = false;
            // Posted again while none is pending: a return posted while the
            // program still brought the editor forward (a busy machine) is
            // dropped when its wait for the user begins.
            if (KeyQueue[0] == 0) PostCmd(114);
        });
        back.start(50);
        m_frontPid = 0;
        const bool shown = Notepad(deck);
        EXPECT_FALSE(waiting) << "the wait ended before the editor was in front";
        EXPECT_NE(m_frontPid, 0) << "no editor window of the file came to the front";
        return shown;
    }
    static int EditorWindows(const std::string& name) {
        int count = 0;
        for (const auto& w : platform::x11::TopWindows()) count += w.title.find(name) != std::string::npos;
        return count;
    }

    testsupport::XSession m_x;
    testsupport::TempRoot m_root;
    platform::ScriptedDialogs m_dialogs;
    std::vector<int> m_started;
    int m_frontPid = 0;  // the process of the editor window F6 brought to the front
};

// A title begins with the prefix in any case, up to its 127th character;
// dialogs, hidden windows and a title's middle are not looked at.
TEST_F(WindowsX11Test, FindWinTitleAndWaitWin) {
    if (!m_x.Ready()) return;
    const int plot =
        Show("Time plot for file: a.dat", {"--owned", "Notice: owned", "--hidden", "Hidden plot"});
    const std::string longTitle = std::string(126, 'X') + "YZW";
    m_started.push_back(IShell(StandIn(longTitle, Record("long")), WinNormal));
    EXPECT_EQ(WaitWin(0, longTitle.substr(0, 127), kAppearTries), -1);
    const std::uint32_t id = Id("TIME PLOT for");
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(platform::OfProgram(Window(id).pid, plot));
    EXPECT_EQ(Id("Notice:"), 0u) << "a window owned by another";
    EXPECT_EQ(Id("Hidden plot"), 0u) << "a window never shown";
    EXPECT_EQ(Id("plot for file"), 0u) << "only the title's beginning counts";
    EXPECT_NE(Id(longTitle.substr(0, 127)), 0u);
    EXPECT_EQ(Id(longTitle.substr(0, 128)), 0u) << "read up to 127 characters";

    EXPECT_EQ(WaitWin(0, "no such window", 3), 0);
    EXPECT_EQ(WaitWin(1, "time plot", 3), 0) << "still there";
    EXPECT_EQ(WaitWin(0, "time plot", 0), 0) << "no tries";
    CloseProcWnds(plot);
    EXPECT_EQ(WaitWin(1, "time plot", kAppearTries), -1);
    WaitPid(plot);
    EXPECT_EQ(RecordedLines(Record("Time plot for file: a.dat"), 1), std::vector<std::string>{"closed"});
    EXPECT_EQ(platform::ExitCode(plot), 0) << "it closed itself, asked by the window manager's protocol";
}

// By process id, by a title equal in another case (before one that only
// begins with it), and by a title's beginning.
TEST_F(WindowsX11Test, ActivateAppMakesTheWindowActive) {
    if (!m_x.Ready()) return;
    const int longer = Show("Plot window");
    Show("Plot");
    // "Plot window" also begins with "Plot": wait for the window titled
    // exactly so, listed and focused by the window manager.
    ASSERT_TRUE(testsupport::PollUntil([] { return Window(platform::x11::ActiveWindow()).title == "Plot"; }));
    EXPECT_EQ(ActivateApp(longer, "", 10), -1);
    EXPECT_EQ(platform::x11::ActiveWindow(), Id("Plot window"));
    EXPECT_EQ(ActivateApp(0, "PLOT", 10), -1);
    const std::uint32_t active = platform::x11::ActiveWindow();
    EXPECT_EQ(Window(active).title, "Plot") << "the equal title before the one that begins with it";
    EXPECT_EQ(ActivateApp(0, "plot w", 10), -1);
    EXPECT_EQ(platform::x11::ActiveWindow(), Id("Plot window"));
    EXPECT_EQ(ActivateApp(0, "no such window", 2), 0);
    EXPECT_EQ(ActivateApp(0, "Plot", 0), 0) << "no tries";
}

TEST_F(WindowsX11Test, FindThreadWndByProgramAndClass) {
    if (!m_x.Ready()) return;
    const int gnuplot = Show("gnuplot graph", {"--class", "wgnuplot_text"});
    const int other = Show("other graph");
    const std::uint32_t id = Id("gnuplot graph");
    EXPECT_EQ(FindThreadWnd(gnuplot, "WGNUPLOT_TEXT"), id);
    EXPECT_EQ(FindThreadWnd(gnuplot, "KeyRecorder"), id) << "the class as the class names it";
    EXPECT_EQ(FindThreadWnd(0, "wgnuplot_text"), id);
    EXPECT_EQ(FindThreadWnd(other, "wgnuplot_text"), 0);
    EXPECT_EQ(FindThreadWnd(other, ""), Id("other graph"));
}

TEST_F(WindowsX11Test, SetCapsLockReturnsTheOldStateAndSetsTheNew) {
    if (!m_x.Ready()) return;
    ASSERT_FALSE(platform::x11::CapsLockOn());
    EXPECT_EQ(SetCapsLock(-1), 0);
    EXPECT_TRUE(platform::x11::CapsLockOn());
    EXPECT_EQ(SetCapsLock(-1), -1);
    EXPECT_TRUE(platform::x11::CapsLockOn());
    EXPECT_EQ(SetCapsLock(0), -1);
    EXPECT_FALSE(platform::x11::CapsLockOn());
    EXPECT_EQ(SetCapsLock(0), 0);
    EXPECT_FALSE(platform::x11::CapsLockOn());
}

// The engine runner types the answers into the program's window once it
// shows, although another window is in front, and then waits for its end
// (the stand-in ends after the second Enter).
TEST_F(WindowsX11Test, ShellRunTypesTheAnswersIntoTheProgramsWindow) {
    if (!m_x.Ready()) return;
    Show("Zemio stand-in");
    const std::string title = "Engine prompts";
    const RunEnd end = ShellRun(StandIn(title, Record(title), {"--enters", "2"}), WinNormal,
                                "..\\out\\d-1.inp\r", "../out/D.OUT\r");
    EXPECT_EQ(end.status, 0);
    std::vector<std::string> expected;
    for (const char* answer : {"..\\out\\d-1.inp", "../out/D.OUT"}) {
        for (const char* ch = answer; *ch; ++ch) expected.push_back(std::string(1, *ch));
        expected.push_back("Return");
    }
    EXPECT_EQ(RecordedLines(Record(title), expected.size()), expected);
    EXPECT_TRUE(RecordedLines(Record("Zemio stand-in"), 0).empty());
}

// F6 on a deck whose editor window is open (with unsaved changes, then
// minimised) brings that window to the front and waits for the user's
// return: one editor window, the active one, also under a hard link.
TEST_F(WindowsX11Test, NotepadBringsTheOpenEditorToTheFront) {
    if (!m_x.Ready()) return;
    REQUIRE_TOOL("l3afpad");
    REQUIRE_TOOL("xdotool");
    NotepadExe = "notepad.exe";
    m_root.write("my deck.nec", kDeck);
    const std::string deck = (m_root / "my deck.nec").string();
    const int program = Show("Zemio stand-in");
    const auto f6 = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(F6(deck));
        EXPECT_EQ(KeyQueue[0], 0) << "the code of the return is dropped";
        EXPECT_EQ(EditorWindows("my deck.nec"), 1);
        EXPECT_EQ(ActivateApp(program, "", 10), -1);  // back in the program
    };
    f6("the editor started");
    f6("the open editor");
    ASSERT_EQ(ActivateApp(0, "my deck.nec", 10), -1);
    SendKeys("x");
    ASSERT_EQ(WaitWin(0, "*my deck.nec", kAppearTries), -1);
    EXPECT_EQ(ActivateApp(program, "", 10), -1);
    f6("the editor with changes");
    const std::uint32_t editor = Id("*my deck");
    ASSERT_EQ(platform::x11::ActiveWindow(), Id("Zemio stand-in"));
    WaitPid(IShell({"xdotool", "windowminimize", std::to_string(editor)}, WinNormal));
    ASSERT_TRUE(testsupport::PollUntil([&] { return Window(editor).minimised; }, 30000));
    f6("the minimised editor");
    EXPECT_FALSE(Window(editor).minimised);
    // Under a hard link's name its window is the same one (titled with the
    // name the editor was given).
    std::filesystem::create_hard_link(deck, m_root / "hard.nec");
    {
        SCOPED_TRACE("a hard link");
        EXPECT_TRUE(F6((m_root / "hard.nec").string(), {}, "my deck.nec"));
        EXPECT_EQ(EditorWindows("my deck.nec"), 1);
        EXPECT_EQ(EditorWindows("hard.nec"), 0);
    }
    EXPECT_TRUE(m_dialogs.calls.empty());
}

// The topmost of the windows whose titles begin alike is taken; a search
// for one program's windows passes over another program's window on top.
TEST_F(WindowsX11Test, FindWinTitleTakesTheTopmostWindowOfTheProgramMeant) {
    if (!m_x.Ready()) return;
    const int older = Show("Plot one");
    ASSERT_TRUE(testsupport::FocusSettledOn("Plot one"));
    const int newer = Show("Plot two");
    ASSERT_TRUE(testsupport::FocusSettledOn("Plot two"));
    EXPECT_EQ(FindWinTitle("plot"), Id("Plot two"));
    ASSERT_EQ(ActivateApp(older, "", 10), -1);
    EXPECT_TRUE(testsupport::PollUntil([&] { return FindWinTitle("plot") == Id("Plot one"); }))
        << "the window raised is on top";
    EXPECT_EQ(FindWinTitle("plot", newer), Id("Plot two"));
    EXPECT_EQ(WaitWin(0, "plot one", 3, newer), 0);
    EXPECT_EQ(ActivateApp(0, "Plot", 10, newer), -1);
    EXPECT_EQ(platform::x11::ActiveWindow(), Id("Plot two"));
}

// Another folder's file of the same name open in an editor the program did
// not start: F6 opens the model's own deck beside it, and brings that
// editor (not the other one on top) to the front the next time.
TEST_F(WindowsX11Test, NotepadNeverTakesAnotherFoldersFileOfTheSameName) {
    if (!m_x.Ready()) return;
    REQUIRE_TOOL("l3afpad");
    NotepadExe = "notepad.exe";
    m_root.write("my deck.nec", kDeck);
    m_root.write("other/my deck.nec", kDeck);
    const int program = Show("Zemio stand-in");
    const int other = IShell({"l3afpad", (m_root / "other/my deck.nec").string()}, WinNormal);
    m_started.push_back(other);
    const auto ofOther = [other](int pid) { return platform::OfProgram(pid, other); };
    ASSERT_TRUE(testsupport::PollUntil([&] {
        const auto active = Window(platform::x11::ActiveWindow());
        return active.title.find("my deck.nec") != std::string::npos && ofOther(active.pid);
    })) << "the other folder's file did not come up";
    ASSERT_TRUE(F6((m_root / "my deck.nec").string(), [&](int pid) { return !ofOther(pid); }));
    const int own = m_frontPid;
    EXPECT_EQ(EditorWindows("my deck.nec"), 2) << "the model's own deck opened beside the other";
    ASSERT_EQ(ActivateApp(other, "", 10), -1);
    ASSERT_EQ(ActivateApp(program, "", 10), -1);
    EXPECT_TRUE(F6((m_root / "my deck.nec").string(), [&](int pid) { return !ofOther(pid); }));
    EXPECT_EQ(m_frontPid, own);
    EXPECT_EQ(EditorWindows("my deck.nec"), 2);
    EXPECT_TRUE(m_dialogs.calls.empty());
}

// A window the program did not start is taken when its title names the
// file's whole path: it comes to the front and no editor is started.
TEST_F(WindowsX11Test, NotepadTakesAWindowTitledWithTheWholePath) {
    if (!m_x.Ready()) return;
    NotepadExe = "notepad.exe";
    m_root.write("my deck.nec", kDeck);
    const std::string deck = (m_root / "my deck.nec").string();
    const int program = Show("Zemio stand-in");
    const int editor = Show("*" + deck + " - l3afpad");
    ASSERT_EQ(ActivateApp(program, "", 10), -1);
    EXPECT_TRUE(F6(deck));
    EXPECT_TRUE(platform::OfProgram(m_frontPid, editor));
    EXPECT_EQ(EditorWindows("my deck.nec"), 1);
    EXPECT_TRUE(m_dialogs.calls.empty());
}

// The window manager stopped or ended (SIGKILL, SIGTERM: its lists may stay
// on the root window), before F6 or F8 opened the file or after: the editor
// opened holds an unsaved change, and the next F6 or F8 on the file returns
// at once with a message: no second editor is started on the file (it could
// save over the change). An activation fails at once meanwhile, its tries
// taking a second with the program's events served between them. (One that
// waited for the window manager's answer would take 5 s; the bounds below
// leave a busy machine room short of that.)
struct WmCase {
    const char* name;
    int signal;
    bool beforeOpen;
    bool (*open)(const std::string&);
};

// The listing viewer's opener, the user's return not asked for.
bool ListingViewer(const std::string& path) { return WordPad(path); }

class WindowManagerGoneTest : public WindowsX11Test, public ::testing::WithParamInterface<WmCase> {};

TEST_P(WindowManagerGoneTest, NoSecondEditorStartsOnTheFile) {
    if (!m_x.Ready()) return;
    REQUIRE_TOOL("l3afpad");
    const WmCase& c = GetParam();
    NotepadExe = WordpadExe = "notepad.exe";
    m_root.write("my deck.nec", kDeck);
    const std::string deck = (m_root / "my deck.nec").string();
    Show("Zemio stand-in");
    if (c.beforeOpen) m_x.SignalWindowManager(c.signal);
    // The user comes back once the editor shows, a window manager or not.
    QTimer back;
    QObject::connect(&back, &QTimer::timeout, [] {
        if (KeyQueue[0] == 0 && !testsupport::ShownWindowsTitled("my deck.nec").empty()) PostCmd(114);
    });
    back.start(100);
    ASSERT_TRUE(c.open(deck));
    back.stop();
    const auto editors = testsupport::ShownWindowsTitled("my deck.nec");
    ASSERT_EQ(editors.size(), 1u);
    m_started.push_back(editors[0].pid);
    testsupport::FocusWindow(editors[0].id);
    SendKeys("x");
    ASSERT_TRUE(
        testsupport::PollUntil([] { return !testsupport::ShownWindowsTitled("*my deck.nec").empty(); }));
    if (!c.beforeOpen) m_x.SignalWindowManager(c.signal);
    ASSERT_FALSE(platform::x11::WindowManagerAnswers());

    int ticks = 0;
    QTimer drawing;
    QObject::connect(&drawing, &QTimer::timeout, [&] { ++ticks; });
    drawing.start(20);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ActivateApp(0, "*my deck.nec", 10), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kNoWait);
    EXPECT_GE(ticks, 5) << "the program's events were not served between the tries";
    // A second editor would wait for the user's return: it comes after a while.
    QTimer late;
    late.setSingleShot(true);
    QObject::connect(&late, &QTimer::timeout, [] { PostCmd(114); });
    late.start(10000);
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(c.open(deck));
    EXPECT_LT(std::chrono::steady_clock::now() - start, kNoWait);
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_NE(m_dialogs.messages()[0].find(deck + "\nis open in a text editor, but its window could not be "
                                                  "brought to the front (no window manager answered)."),
              std::string::npos)
        << m_dialogs.messages()[0];
    EXPECT_EQ(testsupport::ShownWindowsTitled("*my deck.nec").size(), 1u);
    EXPECT_TRUE(testsupport::ShownWindowsTitled("my deck.nec").empty()) << "a second editor on the file";
    if (c.signal == SIGSTOP) m_x.SignalWindowManager(SIGCONT);
}

INSTANTIATE_TEST_SUITE_P(Signals, WindowManagerGoneTest,
                         ::testing::Values(WmCase{"KilledAfterF6", SIGKILL, false, Notepad},
                                           WmCase{"StoppedAfterF8", SIGSTOP, false, ListingViewer},
                                           WmCase{"EndedBeforeF6", SIGTERM, true, Notepad},
                                           WmCase{"KilledBeforeF8", SIGKILL, true, ListingViewer}),
                         [](const ::testing::TestParamInfo<WmCase>& info) {
                             return std::string(info.param.name);
                         });

// Without an X display nothing is found, activated, typed or set, and
// nothing says so.
TEST(WindowsWithoutDisplay, EveryHelperReturnsNothing) {
    testsupport::EnvVar noDisplay("DISPLAY", nullptr);
    platform::ScriptedDialogs dialogs;
    EXPECT_EQ(FindWinTitle(""), 0);
    EXPECT_EQ(FindThreadWnd(0, ""), 0);
    EXPECT_EQ(ActivateApp(0, "", 1), 0);
    EXPECT_EQ(ActivateApp(1, "", 1), 0);
    EXPECT_EQ(ActivateWnd("/tmp/a.nec", "l3afpad"), 0);
    EXPECT_EQ(WaitWin(0, "Area", 2), 0);
    EXPECT_EQ(WaitWin(1, "Area", 3), -1) << "no window is there, so it is gone";
    EXPECT_EQ(SetCapsLock(-1), 0);
    EXPECT_EQ(SetCapsLock(0), 0);
    SendKeys("%(V),T");
    EXPECT_FALSE(platform::x11::Type({{0, platform::x11::Key::Tab}}));
    EXPECT_TRUE(dialogs.calls.empty());
    ResetMailbox();
}

}  // namespace
