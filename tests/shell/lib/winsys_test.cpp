// Starting and waiting for real outside programs: the engine runner's
// progress and Abort (also without an estimate), typed answers, the waits
// that end on a command code, text files and documents shown in outside
// programs, and the failure boxes.
#include "shell/lib/WinSys.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Dialogs.h"
#include "platform/core/Process.h"
#include "platform/core/Viewers.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Settings.h"
#include "support/Poll.h"
#include "support/ProcessState.h"
#include "support/TestRoot.h"
#include "support/WhenReady.h"

namespace fs = std::filesystem;

namespace {

using platform::ScriptedDialogs;

// Records what a run shows; with markDrawn set, a draw also creates that
// file, for a program that runs until it has been drawn.
struct RecordingStatus : StatusView {
    std::vector<double> draws;
    std::vector<std::string> memory;
    int clears = 0;
    std::string markDrawn;
    void AddLine(const std::string&) override {}
    void SetMemory(const std::string& text) override { memory.push_back(text); }
    void ClearBar() override { ++clears; }
    void DrawBar(double percent) override {
        draws.push_back(percent);
        if (!markDrawn.empty()) std::ofstream(markDrawn).put('x');
    }
};

class WinSysTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetStatusWindow(&m_status);
        SetOptimizerBar(&m_optimizer);
        ResetMailbox();
    }
    void TearDown() override {
        SetStatusWindow(nullptr);
        SetOptimizerBar(nullptr);
        ResetCells();
        ResetMailbox();
    }
    std::string P(const std::string& rel) const { return (m_root / rel).string(); }
    // An executable script below the root.
    std::string Script(const std::string& rel, const std::string& body) const {
        m_root.write(rel, "#!/bin/sh\n" + body + "\n");
        fs::permissions(m_root / rel, fs::perms::owner_all);
        return P(rel);
    }
    // The text a child wrote, once it is there.
    std::string WaitForFile(const std::string& rel) const {
        testsupport::PollUntil([&] { return !m_root.read(rel).empty(); });
        return m_root.read(rel);
    }
    // Runs f during the run once the child has written the file.
    void OnceWritten(const std::string& rel, std::function<void()> f) {
        testsupport::WhenReady(
            m_when, [this, rel] { return !m_root.read(rel).empty(); }, std::move(f));
    }
    static void Later(int ms, std::function<void()> f) { QTimer::singleShot(ms, std::move(f)); }

    testsupport::TempRoot m_root;
    ScriptedDialogs m_dialogs;
    RecordingStatus m_status, m_optimizer;
    testsupport::WorkingFolder m_workingFolder{m_root.path()};
    testsupport::EnvVar m_path{"PATH", std::getenv("PATH")};  // tests change PATH
    QTimer m_when;
};

TEST(RunPercent, EstimateInTenthsOfASecond) {
    struct Case {
        double seconds;
        int est;
        double percent;
    };
    const Case cases[] = {{30, 600, 50}, {60, 600, 100}, {90, 600, 100},
                          {0.5, 10, 50}, {10, 0, 0},     {-5, 600, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s of " << c.est);
        EXPECT_DOUBLE_EQ(RunPercent(c.seconds, c.est), c.percent);
    }
}

TEST_F(WinSysTest, IShellFailureBox) {
    EXPECT_EQ(IShell({"no-such-engine", "..\\out\\a.inp"}, WinNormal), 0);
    ASSERT_EQ(m_dialogs.calls.size(), 1u);
    EXPECT_EQ(m_dialogs.calls[0].title, "ERROR");
    EXPECT_EQ(m_dialogs.calls[0].buttons, platform::MbExclamation);
    EXPECT_EQ(m_dialogs.calls[0].text, "IShell: No such file or directory\nCommand=no-such-engine\nCurDir=" +
                                           fs::current_path().string());
}

TEST_F(WinSysTest, ShellRunShowsProgressAndMemoryAndWaitsForTheEnd) {
    RunEst = 10;  // 1 s
    m_status.markDrawn = P("drawn");
    ShellRun({"sh", "-c", testsupport::AwaitFileCommand("drawn") + "; echo done > end.txt"}, WinNormal, "",
             "");
    EXPECT_EQ(m_root.read("end.txt"), "done\n") << "returned before the program ended";
    ASSERT_FALSE(m_status.draws.empty());
    EXPECT_TRUE(std::is_sorted(m_status.draws.begin(), m_status.draws.end()));
    EXPECT_GT(m_status.draws.back(), 0);
    EXPECT_LE(m_status.draws.back(), 100);
    EXPECT_EQ(m_status.memory.size(), m_status.draws.size());
    EXPECT_EQ(m_status.clears, 2) << "cleared at the start and at the end";
    EXPECT_TRUE(m_optimizer.draws.empty());
    EXPECT_EQ(RunEst, 0);
}

TEST_F(WinSysTest, ShellRunDuringTheOptimizerUsesItsBarAndIgnoresAbort) {
    OptNVar = 2;
    RunEst = 10;
    AbortRun = -1;
    m_optimizer.markDrawn = P("drawn");
    ShellRun({"sh", "-c", testsupport::AwaitFileCommand("drawn") + "; echo done > end.txt"},
             WinMinimisedNoFocus, "", "");
    EXPECT_EQ(m_root.read("end.txt"), "done\n") << "the optimizer's run was aborted";
    EXPECT_FALSE(m_optimizer.draws.empty());
    EXPECT_TRUE(m_status.draws.empty());
    EXPECT_TRUE(m_status.memory.empty());
    EXPECT_EQ(AbortRun, -1);
}

TEST_F(WinSysTest, AbortEndsTheRunAlsoWithoutAnEstimate) {
    RunEst = 0;
    OnceWritten("pid.txt", [] { AbortRun = -1; });
    ShellRun({"sh", "-c", "echo $$ > pid.txt; sleep 30; echo late > end.txt"}, WinNormal, "", "");
    const int pid = std::stoi(WaitForFile("pid.txt"));
    EXPECT_TRUE(platform::ProcessEnded(pid));
    EXPECT_EQ(m_root.read("end.txt"), "");
    EXPECT_EQ(AbortRun, 0) << "the flag is cleared when acted on";
    EXPECT_TRUE(m_status.draws.empty()) << "no bar without an estimate";
}

TEST_F(WinSysTest, ShellRunTypesTheAnswersAsInput) {
    ShellRun({"sh", "-c", "read -r a; read -r b; echo \"$a|$b\" > answers.txt"}, WinNormal,
             "..\\out\\d.inp\r", "..\\out\\d.out\r");
    EXPECT_EQ(m_root.read("answers.txt"), "..\\out\\d.inp|..\\out\\d.out\n");
}

TEST_F(WinSysTest, ShellRunThatCannotStartKeepsTheEstimate) {
    RunEst = 77;
    ShellRun({"no-such-engine"}, WinNormal, "", "");
    EXPECT_EQ(RunEst, 77);
    EXPECT_EQ(m_dialogs.messages().size(), 1u);
}

TEST_F(WinSysTest, ShellRunReportsHowTheRunEnded) {
    const RunEnd failed = ShellRun({"no-such-engine"}, WinNormal, "", "");
    EXPECT_FALSE(failed.started);

    const RunEnd ended = ShellRun({"sh", "-c", "exit 3"}, WinNormal, "", "");
    EXPECT_TRUE(ended.started);
    EXPECT_FALSE(ended.aborted);
    EXPECT_EQ(ended.status, 3);

    Later(300, [] { AbortRun = -1; });
    const RunEnd aborted = ShellRun({"sh", "-c", "exec sleep 30"}, WinNormal, "", "");
    EXPECT_TRUE(aborted.aborted);
    EXPECT_EQ(aborted.status, 128 + SIGTERM);
}

TEST_F(WinSysTest, ShellRunWithoutProgressRunsInItsFolderAndIgnoresAbort) {
    RunEst = 10;
    AbortRun = -1;
    const RunEnd end =
        ShellRun({{"sh", "-c", "sleep 0.3; pwd > where.txt; read -r a; echo \"$a\" >> where.txt"},
                  P("exe"),
                  "typed\n",
                  false});
    EXPECT_FALSE(end.aborted);
    EXPECT_EQ(end.status, 0);
    EXPECT_EQ(m_root.read("exe/where.txt"), fs::canonical(m_root / "exe").string() + "\ntyped\n");
    EXPECT_TRUE(m_status.draws.empty());
    EXPECT_TRUE(m_status.memory.empty());
    EXPECT_EQ(m_status.clears, 2);
    EXPECT_EQ(AbortRun, -1);
    EXPECT_EQ(RunEst, 0);
}

TEST_F(WinSysTest, ShellWaitEndsWithTheProgramOrOnACommandCode) {
    ShellWait({"sh", "-c", "sleep 0.3; echo done > end.txt"});
    EXPECT_EQ(m_root.read("end.txt"), "done\n");

    OnceWritten("pid.txt", [] { PostCmd(113); });
    ShellWait({"sh", "-c", "echo $$ > pid.txt; exec sleep 30"});
    EXPECT_EQ(KeyQueue[0], 0) << "the code that ended the wait is dropped";
    const int pid = std::stoi(WaitForFile("pid.txt"));
    EXPECT_FALSE(platform::ProcessEnded(pid)) << "the program is left running";
    platform::EndProcessGroup(pid);
}

TEST_F(WinSysTest, WaitPidWaitsForAStartedProgram) {
    const int pid = IShell({"sh", "-c", "sleep 0.3; echo done > end.txt"}, WinMinimised);
    ASSERT_NE(pid, 0);
    WaitPid(pid);
    EXPECT_EQ(m_root.read("end.txt"), "done\n");
    WaitPid(0);

    const int other = IShell({"sleep", "30"}, WinNormal);
    CloseProcWnds(other);  // asks it to close, as closing its windows would
    WaitPid(other);
    EXPECT_EQ(platform::ExitCode(other), 128 + 15);
}

// Stored Windows editor names stand for the installed editor (a stand-in
// named l3afpad here); any other setting names the program itself.
TEST_F(WinSysTest, NotepadUsesTheEditorTheSettingsStandFor) {
    Script("bin/l3afpad", "echo \"l3afpad $1\" >> shown.txt");
    Script("bin/my editor", "echo \"mine $1\" >> shown.txt");
    setenv("PATH", P("bin").c_str(), 1);
    for (const char* setting : {"notepad.exe", "C:\\WINDOWS\\NOTEPAD.EXE", "", "wordpad"}) {
        NotepadExe = setting;
        EXPECT_TRUE(Notepad(P("out/my model.log"))) << setting;
    }
    WordpadExe = P("bin/my editor");
    EXPECT_TRUE(WordPad(P("out/d.out")));
    const std::string stored = "l3afpad " + P("out/my model.log") + "\n";
    EXPECT_EQ(m_root.read("shown.txt"), stored + stored + stored + stored + "mine " + P("out/d.out") + "\n");

    WordpadExe = "no-such-editor";
    Script("bin/xdg-open", "echo \"$1\" > opened.txt");
    EXPECT_TRUE(WordPad(P("out/d.out")));
    EXPECT_EQ(m_root.read("opened.txt"), P("out/d.out") + "\n") << "the desktop's program as the fallback";
    EXPECT_TRUE(m_dialogs.calls.empty());
}

TEST(TextEditor, WindowsEditorNamesStandForTheInstalledEditor) {
    const struct {
        const char* setting;
        const char* program;
    } cases[] = {
        {"notepad.exe", platform::kTextEditor},
        {"C:\\Windows\\NOTEPAD.EXE", platform::kTextEditor},
        {"/mnt/c/Windows/wordpad.exe", platform::kTextEditor},
        {"Notepad", platform::kTextEditor},
        {"", platform::kTextEditor},
        {"/usr/bin/mousepad", "/usr/bin/mousepad"},
        {"/home/ant/bin/notepad", "/home/ant/bin/notepad"},  // a program of that name here
        {"gedit", "gedit"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::TextEditorFor(c.setting), c.program) << c.setting;
}

// Without an editor and the desktop's opener the box names the programs
// tried here, their Debian packages and the menu entry as it reads.
TEST_F(WinSysTest, EditorsNotFound) {
    setenv("PATH", P("empty").c_str(), 1);
    NotepadExe = "notepad.exe";
    WordpadExe = "";
    EXPECT_FALSE(Notepad(P("a.txt")));
    EXPECT_FALSE(WordPad(P("a.txt")));
    NotepadExe = "gedit";
    EXPECT_FALSE(Notepad(P("a.txt")));
    const std::string none =
        "' not found, nor the desktop's opener xdg-open (the Debian package xdg-utils).\n\n";
    EXPECT_EQ(m_dialogs.messages(),
              (std::vector<std::string>{
                  "Text editor 'l3afpad" + none +
                      "To show files, install the Debian package l3afpad, or name another editor under "
                      "Settings > Folders > Notepad editor.",
                  "Text editor 'l3afpad" + none +
                      "To show files, install the Debian package l3afpad, or name another editor under "
                      "Settings > Folders > Wordpad editor.",
                  "Text editor 'gedit" + none +
                      "To show files, name an installed editor under Settings > Folders > Notepad editor "
                      "(notepad.exe there stands for l3afpad, the Debian package l3afpad)."}));
}

// A text viewer that fails says so only on its standard error: the box
// names the file and the programs tried, and an editor that is missing.
TEST_F(WinSysTest, EditorsThatFailAreReported) {
    Script("bin/xdg-open", "echo 'xdg-open: no method available' >&2; exit 3");
    setenv("PATH", P("bin").c_str(), 1);
    NotepadExe = "notepad.exe";
    EXPECT_FALSE(Notepad(P("out/d.inp")));
    WordpadExe = Script("bin/viewer", "exit 1");
    EXPECT_FALSE(WordPad(P("out/d.out")));
    EXPECT_EQ(m_dialogs.messages(),
              (std::vector<std::string>{
                  "The file could not be shown:\n" + P("out/d.inp") +
                      "\n\nxdg-open failed to open it.\nText editor 'l3afpad' not found: install "
                      "the Debian package l3afpad, or name another editor under "
                      "Settings > Folders > Notepad editor.",
                  "The file could not be shown:\n" + P("out/d.out") + "\n\n" + WordpadExe +
                      " and xdg-open failed to open it."}));
}

// A text editor that started and was then ended by a signal (the user's
// kill, or the system's for want of memory on a huge deck) had the file:
// the desktop's program is not started after it, and nothing is said.
TEST_F(WinSysTest, AnEditorEndedByASignalShowedTheFile) {
    Script("bin/l3afpad", "echo $$ > pid.txt; exec sleep 60");
    Script("bin/xdg-open", "echo \"$1\" > opened.txt");
    setenv("PATH", (P("bin") + ":/usr/bin:/bin").c_str(), 1);
    NotepadExe = "notepad.exe";
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal);
        fs::remove(m_root / "pid.txt");
        OnceWritten("pid.txt", [this, signal] { kill(std::stoi(m_root.read("pid.txt")), signal); });
        EXPECT_TRUE(Notepad(P("big.nec")));
    }
    EXPECT_EQ(m_root.read("opened.txt"), "") << "a second program showed the file";
    EXPECT_TRUE(m_dialogs.calls.empty());
}

// One editor on a file at a time. While the text editor started on the deck
// runs (the user came back to the program), none of the three deck editors
// may open on it, under any name of the file (a hard link too); the text editor may (it is
// brought to the front). Once it has ended they may. An open deck editor
// holds the model's deck against the text editor, which is then not started
// (other files still open in it), and against the other deck editors.
TEST_F(WinSysTest, OneEditorOnAFileAtATime) {
    Script("bin/l3afpad", "echo \"$1\" >> shown.txt; echo $$ > pid.txt; exec sleep 60");
    setenv("PATH", (P("bin") + ":/usr/bin:/bin").c_str(), 1);
    NotepadExe = "notepad.exe";
    m_root.write("models/d.nec", "CM\r\nCE\r\nEN\r\n");
    const std::string deck = P("models/d.nec");
    OnceWritten("pid.txt", [] { PostCmd(114); });
    ASSERT_TRUE(Notepad(deck));
    const int editor = std::stoi(m_root.read("pid.txt"));
    const std::string held =
        "\nis open in a text editor.\nClose it there before opening the file in another editor.";
    fs::create_hard_link(deck, P("models/dhard.nec"));
    // Its path, "..", a hard link, and a name relative to the working folder.
    for (const std::string& name :
         {deck, P("models/../models/./d.nec"), P("models/dhard.nec"), std::string("models/d.nec")}) {
        for (const int kind : {1, 2, 3}) {  // the card, geometry and grid editors
            SCOPED_TRACE(name + " " + std::to_string(kind));
            m_dialogs.calls.clear();
            EXPECT_FALSE(EditorMayOpen(name, kind));
            EXPECT_EQ(m_dialogs.messages(), std::vector<std::string>{"The file\n" + name + held});
        }
    }
    // A model of another format is edited as the deck it converts to beside it.
    for (const std::string& other : {P("models/d.ez"), P("models/d.ANT")}) {
        SCOPED_TRACE(other);
        m_dialogs.calls.clear();
        EXPECT_FALSE(EditorMayOpen(other, 1));
        EXPECT_EQ(m_dialogs.messages(), std::vector<std::string>{"The file\n" + P("models/d.nec") + held});
    }
    m_dialogs.calls.clear();
    EXPECT_TRUE(EditorMayOpen(deck, 0));
    platform::EndProcessGroup(editor);
    EXPECT_TRUE(EditorMayOpen(deck, 2));
    EXPECT_TRUE(m_dialogs.calls.empty());

    ModelDir = P("models/");
    ModelName = "d";
    ModelExt = ".nec";
    EditorOpen = 3;  // the grid editor
    fs::remove(m_root / "shown.txt");
    const std::string gridHolds =
        "\nis open in the grid editor.\nClose it there before opening the file in another editor.";
    EXPECT_FALSE(Notepad(P("models/../models/d.nec")));
    EXPECT_FALSE(Notepad(P("models/dhard.nec")));
    EXPECT_EQ(m_dialogs.messages(),
              (std::vector<std::string>{"The file\n" + P("models/../models/d.nec") + gridHolds,
                                        "The file\n" + P("models/dhard.nec") + gridHolds}));
    EXPECT_EQ(m_root.read("shown.txt"), "") << "the text editor started over the grid editor";
    EXPECT_TRUE(EditorMayOpen(deck, 3));
    EXPECT_FALSE(EditorMayOpen(deck, 1));
    EXPECT_EQ(m_dialogs.messages().back(), "The file\n" + deck + gridHolds);
    fs::remove(m_root / "pid.txt");
    OnceWritten("pid.txt", [] { PostCmd(114); });
    EXPECT_TRUE(Notepad(P("models/d.log")));
    EXPECT_EQ(m_root.read("shown.txt"), P("models/d.log") + "\n");
    platform::EndProcessGroup(std::stoi(m_root.read("pid.txt")));
}

TEST_F(WinSysTest, StartDocReasons) {
    m_root.write("data/Cards.doc", "x");
    Script("bin/xdg-open",
           "case \"$1\" in *.doc) echo \"$1\" > opened.txt; exit 0;; *.odd) exit 4;; *) exit 3;; esac");
    m_root.write("data/b.odd", "x");
    m_root.write("data/a.xyz", "x");
    const std::string cwd = fs::current_path().string();
    struct Case {
        std::string path;
        const char* pathEnv;  // below the root
        const char* reason;   // nullptr: opened
    };
    const Case cases[] = {
        {P("data/Cards.doc"), "bin", nullptr},
        {P("data/a.xyz"), "bin", "No association for file extension"},
        {P("data/a.xyz"), "empty", "No association for file extension"},
        {P("data/b.odd"), "bin", "Incomplete or invalid file association"},
        {P("data/none.doc"), "bin", "File not found"},
        {P("nodir/none.doc"), "bin", "Path not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + c.pathEnv);
        m_dialogs.calls.clear();
        setenv("PATH", (P(c.pathEnv) + ":/usr/bin:/bin").c_str(), 1);
        if (std::string(c.pathEnv) == "empty") setenv("PATH", P("empty").c_str(), 1);
        StartDoc(c.path);
        if (!c.reason) {
            EXPECT_TRUE(m_dialogs.calls.empty());
            EXPECT_EQ(m_root.read("opened.txt"), c.path + "\n");
            continue;
        }
        ASSERT_EQ(m_dialogs.calls.size(), 1u);
        EXPECT_EQ(m_dialogs.calls[0].title, "ERROR");
        EXPECT_EQ(m_dialogs.calls[0].text,
                  std::string("StartDoc: ") + c.reason + "\rFile=" + c.path + "\rCurDir=" + cwd);
    }
}

TEST_F(WinSysTest, MachineFacts) {
    std::int64_t tp = 0, ap = 0, tv = 0, av = 0;
    GetMemStat(tp, ap, tv, av);
    EXPECT_GT(tp, 0);
    EXPECT_LE(ap, tp);
    EXPECT_GE(tv, tp);
    const int used = MemUsePercent();
    EXPECT_GE(used, 0);
    EXPECT_LE(used, 100);
    EXPECT_FALSE(GetOsName().empty());
    EXPECT_FALSE(GetCpu().empty());
    EXPECT_EQ(GetTempDir().back(), '/');
}

}  // namespace
