#include "shell/lib/WinSys.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>

#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/core/FileStamp.h"
#include "platform/core/Process.h"
#include "platform/core/SysInfo.h"
#include "platform/core/TextOrder.h"
#include "platform/core/Viewers.h"
#include "platform/x11/Keyboard.h"
#include "platform/x11/Windows.h"
#include "shell/lib/Cells.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/KeyNotation.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Settings.h"

namespace {

constexpr int kWaitStepMs = 200;  // editors and tools
constexpr int kRunStepMs = 250;   // engine runs
constexpr int kTryMs = 100;       // between two tries to activate a window, two polls for one
// The window manager's answer to an activation, at most (events served): a
// busy machine may keep it that long; one that is gone or stopped is not
// waited for.
constexpr int kActivateMs = 5000;
constexpr int kReturnStepMs = 200;  // wait step for the user's return from a window brought to the front
constexpr int kSecondAnswerMs = 50;
constexpr std::size_t kTitleChars = 127;  // of a window title, as FindWinTitle reads it
constexpr const char* kTextEditorName = "a text editor";
using platform::kDesktopOpener;
using platform::x11::TopWindow;

// The title in capitals, cut after its first kTitleChars characters.
std::string TitleRead(const std::string& title) {
    std::size_t chars = 0, end = 0;
    for (; end < title.size(); ++end)
        if ((static_cast<unsigned char>(title[end]) & 0xC0) != 0x80 && chars++ == kTitleChars) break;
    return platform::Capitals(title.substr(0, end));
}

// The first of the windows that the test accepts; 0 when none does.
std::uint32_t FirstWindow(const std::vector<TopWindow>& windows,
                          const std::function<bool(const TopWindow&)>& test) {
    const auto it = std::find_if(windows.begin(), windows.end(), test);
    return it == windows.end() ? 0 : it->id;
}

// Whether the window may be one of the program's: it names the program's
// process (or one of its process group); a window that names none may be
// anybody's, and is taken only when no program is given (0: every window).
bool MayBeOf(const TopWindow& w, int program) { return program == 0 || platform::OfProgram(w.pid, program); }

// Brings the window to the front, the program's events served while the
// window manager answers; false at once without one (or without a window).
bool BringToFront(std::uint32_t window) {
    return window != 0 && platform::x11::Activate(window, kActivateMs, [] { platform::PumpEvents(); });
}

// The program's main window (one owned by no other window), else its first
// window; 0 when it shows none.
std::uint32_t WindowOfProgram(int pid) {
    const std::vector<TopWindow> windows = platform::x11::TopWindows();
    const auto ofProgram = [pid](const TopWindow& w) { return platform::OfProgram(w.pid, pid); };
    const std::uint32_t main =
        FirstWindow(windows, [&](const TopWindow& w) { return !w.owned && ofProgram(w); });
    return main != 0 ? main : FirstWindow(windows, ofProgram);
}

// A window that may be the program's whose title is the text, failing that
// one whose title begins with it, without regard to case; 0 when none.
std::uint32_t WindowTitled(const std::string& text, int program) {
    const std::vector<TopWindow> windows = platform::x11::TopWindows();
    const std::string wanted = platform::Capitals(text);
    const std::uint32_t equal = FirstWindow(windows, [&](const TopWindow& w) {
        return MayBeOf(w, program) && platform::Capitals(w.title) == wanted;
    });
    return equal != 0 ? equal : FirstWindow(windows, [&](const TopWindow& w) {
        return MayBeOf(w, program) && platform::Capitals(w.title).starts_with(wanted);
    });
}

// The path under which a file is known whichever way it was named:
// absolute, its links and "." and ".." resolved (as far as it exists).
std::string FileKey(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path key = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : key.string();
}

// Whether two names reach the same file: the same path once resolved, or
// the same device and inode as the files stand now (a hard link, a folder
// reached another way). Looked at now, not when an editor was started: an
// editor that saves by a rename gives the file another inode, and a number
// freed by a file deleted since may be another file's.
bool SameFile(const std::string& a, const std::string& b) {
    if (FileKey(a) == FileKey(b)) return true;
    const platform::FileStamp x = platform::StampOf(a), y = platform::StampOf(b);
    return x.size >= 0 && y.size >= 0 && x.device == y.device && x.inode == y.inode;
}

// A program started to show a file (an editor): the file as it was named
// (its window shows that name) and as it was found then (absolute, links
// resolved, so that a later change of the working folder does not move it).
struct Showing {
    std::string named, key;
    int pid = 0;
};

// The programs started to show a file; the editor's window for a file is
// looked for among theirs first.
std::vector<Showing>& ShowingPrograms() {
    static std::vector<Showing> started;
    return started;
}

// The program this program started to show the file, while it runs; 0 when
// none runs. Those that ended are forgotten. shownAs (when given) gets the
// name the program was given the file by, which its window shows.
int RunningEditor(const std::string& path, std::string* shownAs = nullptr) {
    std::erase_if(ShowingPrograms(), [](const Showing& shown) { return !platform::ProgramRuns(shown.pid); });
    for (const Showing& shown : ShowingPrograms()) {
        if (!SameFile(shown.key, path)) continue;
        if (shownAs) *shownAs = shown.named;
        return shown.pid;
    }
    return 0;
}

// The titles under which the editor shows a file named text (its name, or
// its whole path): the text, alone or followed by " - " and the editor's
// program name, each also with the mark "*" of unsaved changes in front
// ("d.nec", "*d.nec", "d.nec - mousepad").
std::vector<std::string> EditorTitles(const std::string& editor, const std::string& text) {
    const std::string program = editor.substr(editor.find_last_of('/') + 1);
    std::vector<std::string> titles;
    for (const std::string& title : {text, text + " - " + program}) {
        titles.push_back(title);
        titles.push_back("*" + title);
    }
    return titles;
}

bool Among(const std::vector<std::string>& titles, const std::string& title) {
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

// The editor's window that shows the file: with own (the editor this
// program started on it) running, its window titled with the file's name,
// without regard to case; else a window titled with the file's whole path,
// whichever program shows it (another folder's file of the same name has
// the same name). 0 when none.
std::uint32_t EditorWindow(const std::string& path, const std::string& editor, int own) {
    const std::vector<TopWindow> windows = platform::x11::TopWindows();
    if (own == 0) {
        const std::vector<std::string> titles = EditorTitles(editor, path);
        return FirstWindow(windows, [&](const TopWindow& w) { return Among(titles, w.title); });
    }
    std::vector<std::string> titles = EditorTitles(editor, path.substr(path.find_last_of('/') + 1));
    for (std::string& title : titles) title = platform::Capitals(title);
    return FirstWindow(windows, [&](const TopWindow& w) {
        return platform::OfProgram(w.pid, own) && Among(titles, platform::Capitals(w.title));
    });
}

// Asks each window of the program that no other window owns to close;
// false when none took the request (the program shows no window).
bool CloseWindowsOf(int pid) {
    bool asked = false;
    for (const TopWindow& w : platform::x11::TopWindows())
        if (!w.owned && platform::OfProgram(w.pid, pid)) asked = platform::x11::Close(w.id) || asked;
    return asked;
}

// Types the answers into the program's window, once it has brought that
// window to the front: MS2 ms after that the first, 50 ms later the
// second. False while the program shows no window.
bool TypeAnswers(int pid, const std::vector<std::string>& answers) {
    if (!BringToFront(WindowOfProgram(pid))) return false;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        Delay(i == 0 ? MS2 : kSecondAnswerMs);
        platform::x11::Type(StrokesOfText(answers[i]));
    }
    return true;
}

// What the program reads at its prompts: the answers, each CR a line end.
std::string TypedInput(const std::vector<std::string>& answers) {
    std::string text;
    for (const std::string& answer : answers) text += answer;
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

// endWithUs: the program is asked to end when this program ends (runs
// whose results only this program reads); environment: variables set for
// it on top of ours.
int Start(const CmdLine& command, const std::string& folder, const std::string& input, bool endWithUs = false,
          const std::vector<std::string>& environment = {}) {
    std::string error;
    const int pid = platform::StartProcess({command, folder, input, endWithUs, environment}, error);
    if (pid != 0) return pid;
    platform::PumpEvents();
    const std::string program = command.empty() ? std::string() : command[0];
    ErrorBox("IShell: " + error + "\nCommand=" + program + "\nCurDir=" + CurDir());
    return 0;
}

// Waits until the process ends or slot 0 holds a code; a program still
// running then is no longer waited for.
void WaitForEndOrCommand(int pid) {
    if (!platform::WaitProcess(pid, kWaitStepMs, [] { return KeyQueue[0] != 0; }))
        platform::ForgetProcess(pid);
}

// One pass of the engine runner's wait: progress, memory use and Abort.
// True when Abort ended the program: it asks the program's windows to
// close, and ends a program that shows none (a console program).
bool ShowRunState(ProgressView& bar, double seconds, int pid) {
    if (RunEst > 0) {
        bar.DrawBar(RunPercent(seconds, RunEst));
        if (OptNVar == 0) StatusWindow().SetMemory(std::to_string(MemUsePercent()));
    }
    // Abort is honoured for every run the status window shows, with or
    // without an estimate; the optimizer's runs have their own stop.
    if (OptNVar != 0 || !AbortRun) return false;
    AbortRun = 0;
    if (!CloseWindowsOf(pid)) platform::EndProcessGroup(pid);
    return true;
}

// The xdg-open exit codes: 2 a missing file, 3 no program for the type,
// 4 the program it chose (or its fallback when none is set for the type)
// failed to open the file.
std::string OpenerReason(int exitCode) {
    switch (exitCode) {
        case 2:
            return "File not found";
        case 3:
            return "No association for file extension";
        case 4:
            return "Incomplete or invalid file association";
        default:
            return "Unknown error";
    }
}

// Why path cannot be opened before anything is started; empty when it can.
std::string DocumentProblem(const std::string& path) {
    if (path.find("://") != std::string::npos) return {};  // a web address
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(path, ec)) return {};
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() || fs::is_directory(folder, ec) ? "File not found" : "Path not found";
}

// How a program given a file to show came out of it.
struct ShowEnd {
    bool started = false;   // false: error says why it could not be started
    int status = 0;         // exit status; 0 also while it still runs
    bool bySignal = false;  // a signal ended it
    int back = 0;           // the code that ended the wait (the user's return), 0 for none
};

// Shows path in program and waits as ShellWait does: slot 0 is cleared
// before and after, so that a code left by the key that chose the menu
// entry does not end the wait at once; the code that ended it (a window of
// this program the user chose claims with its code, a key typed) is handed
// back. A program still running when the user came back shows the file,
// and is collected once it ends. Such a program says why it failed on its
// standard error only, which nobody sees.
ShowEnd ShowWith(const std::string& program, const std::string& path, std::string& error) {
    KeyQueue[0] = 0;
    const int pid = platform::StartProcess({{program, path}, "", ""}, error);
    if (pid == 0) return {};
    ShowingPrograms().push_back({path, FileKey(path), pid});
    const bool ended = platform::WaitProcess(pid, kWaitStepMs, [] { return KeyQueue[0] != 0; });
    const int back = KeyQueue[0];
    KeyQueue[0] = 0;
    if (ended) return {true, platform::ExitCode(pid), platform::EndedBySignal(pid), back};
    platform::ForgetProcess(pid);
    return {true, 0, false, back};
}

// Whether program showed path: it still runs, ended well, or was ended by
// a signal (the user's, or the system's for want of memory): it had the
// file then, and another program would show it a second time. One that
// ended with a failure status (an editor that finds no display) did not.
// userReturn, where given, gets the code the user came back with.
bool Shown(const std::string& program, const std::string& path, int* userReturn) {
    std::string error;
    const ShowEnd end = ShowWith(program, path, error);
    if (userReturn) *userReturn = end.back;
    return end.started && (end.status == 0 || end.bySignal);
}

// The start of the box that says which editor has the file open.
std::string OpenIn(const std::string& path, const std::string& editor) {
    return "The file\n" + path + "\nis open in " + editor;
}

// What became of the editor's window that shows a file.
enum class Front { None, Brought, Stuck };

// Brings the editor's window that shows the file to the front (EditorWindow);
// Stuck when the window manager does not bring it (or none runs), and also
// when the editor this program started on the file still runs but its
// window is not found (without a window manager nothing is listed): a
// second editor on the file could save over the first one's changes. The
// editor started on the file under another name (a hard link) shows that
// name.
Front EditorToFront(const std::string& path, const std::string& editor) {
    std::string shownAs = path;
    const int own = RunningEditor(path, &shownAs);
    const std::uint32_t window = EditorWindow(shownAs, editor, own);
    if (window == 0) return own != 0 ? Front::Stuck : Front::None;
    return BringToFront(window) ? Front::Brought : Front::Stuck;
}

// What to do about a text editor that is not installed: install the one
// the set-up installs, or name another under the menu entry (Settings >
// Folders > entry) that sets it.
std::string EditorAdvice(const std::string& editor, const std::string& entry) {
    const std::string where = "Settings > Folders > " + entry;
    if (editor == platform::kTextEditor)
        return std::string("install the Debian package ") + platform::kTextEditorPackage +
               ", or name another editor under " + where;
    return "name an installed editor under " + where + " (notepad.exe there stands for " +
           platform::kTextEditor + ", the Debian package " + platform::kTextEditorPackage + ")";
}

// The editor's window that shows the file already, brought to the front
// (the wait for the user's return included), or a box when it cannot be;
// else the editor the setting stands for, else (or when it fails) the
// desktop's program for the file (the wait for the user's return as
// well); a box when neither is there or both failed, which also names an
// editor that is not installed, how to install it and the menu entry
// (entry, under Settings > Folders) that names another. True when the file
// was shown.
bool ShowInEditor(const std::string& setting, const std::string& path, const std::string& entry,
                  int* userReturn = nullptr) {
    if (!EditorMayOpen(path, 0)) return false;
    const std::string editor = platform::TextEditorFor(setting);
    // The code that chose the entry is acted on: a window the user chooses
    // while the editor comes to the front claims the empty slot, and that
    // choice is the user's return.
    KeyQueue[0] = 0;
    const Front front = EditorToFront(path, editor);
    if (front == Front::Brought) {
        if (KeyQueue[0] == 0) WaitKey(kReturnStepMs);
        if (userReturn) *userReturn = KeyQueue[0];
        KeyQueue[0] = 0;  // the user's return, dropped as ShellWait drops it unless asked for
        return true;
    }
    if (front == Front::Stuck) {
        const char* why = platform::x11::WindowManagerAnswers() ? "" : " (no window manager answered)";
        platform::MsgBox(OpenIn(path, kTextEditorName) +
                             ", but its window could not be brought to the front" + why +
                             ".\nSwitch to it yourself.",
                         platform::MbExclamation);
        return false;
    }
    const bool own = !platform::FindProgram(editor).empty();
    const bool opener = !platform::FindProgram(kDesktopOpener).empty();
    const std::string advice = EditorAdvice(editor, entry);
    if (!own && !opener) {
        platform::MsgBox("Text editor '" + editor + "' not found, nor the desktop's opener " +
                             kDesktopOpener + " (the Debian package " + platform::kDesktopOpenerPackage +
                             ").\n\nTo show files, " + advice + ".",
                         platform::MbExclamation);
        return false;
    }
    if ((own && Shown(editor, path, userReturn)) || (opener && Shown(kDesktopOpener, path, userReturn)))
        return true;
    const std::string tried = own && opener ? editor + " and " + kDesktopOpener
                              : own         ? editor
                                            : kDesktopOpener;
    const std::string missing = own ? "" : "\nText editor '" + editor + "' not found: " + advice + ".";
    platform::MsgBox(
        "The file could not be shown:\n" + path + "\n\n" + tried + " failed to open it." + missing,
        platform::MbExclamation, "ERROR");
    return false;
}

}  // namespace

int IShell(const CmdLine& command, int /*style*/) { return Start(command, "", ""); }

int IShell(const CmdLine& command, int /*style*/, const std::string& folder) {
    return Start(command, folder, "");
}

bool ToolInstalled(const std::string& what, const std::string& path, const std::string& note) {
    if (!platform::FindProgram(path).empty()) return true;
    MsgOut(what + " not available: program '" + path + "' not found." + (note.empty() ? "" : "\n" + note),
           platform::MbExclamation);
    return false;
}

void ShellWait(const CmdLine& command) {
    KeyQueue[0] = 0;
    WaitForEndOrCommand(IShell(command, WinNormal));
    KeyQueue[0] = 0;
}

void WaitPid(int pid) {
    while (!platform::WaitProcessFor(pid, kWaitStepMs)) {
        Delay(100);
        platform::PumpEvents();
    }
}

bool ProgramEnding() { return ActWin < 0 || platform::TerminationRequested(); }

double RunPercent(double elapsedSeconds, int runEst) {
    if (runEst <= 0) return 0;
    return std::clamp(elapsedSeconds * 1000.0 / runEst, 0.0, 100.0);
}

RunEnd ShellRun(const CmdLine& command, int /*style*/, const std::string& answer1,
                const std::string& answer2) {
    std::vector<std::string> answers;
    if (!answer1.empty()) answers = answer2.empty() ? std::vector{answer1} : std::vector{answer1, answer2};
    return ShellRun(RunRequest{command, "", "", true, answers});
}

RunEnd ShellRun(const RunRequest& request) {
    RunEnd end;
    ProgressView& bar = OptNVar != 0 ? OptimizerBar() : StatusWindow();
    bar.ClearBar();
    platform::PumpEvents();
    // A monotonic clock: the percentage never runs backwards, also not
    // across midnight or a change of the system time.
    const auto start = std::chrono::steady_clock::now();
    const int pid = Start(request.command, request.folder, request.input + TypedInput(request.answers), true,
                          request.environment);
    if (pid == 0) return end;
    end.started = true;
    bool answered = request.answers.empty();
    platform::WaitProcess(pid, kRunStepMs, [&] {
        // The program is ending: the run ends with it, as Abort ends it.
        if (ProgramEnding()) {
            platform::EndProcessGroup(pid);
            end.aborted = true;
            return false;
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (!answered && elapsed.count() * 1000 >= MS1) answered = TypeAnswers(pid, request.answers);
        if (request.progress && ShowRunState(bar, elapsed.count(), pid)) end.aborted = true;
        return false;
    });
    bar.ClearBar();
    RunEst = 0;
    end.status = platform::ExitCode(pid);
    return end;
}

int ActivateApp(int pid, const std::string& title, int tries, int program) {
    for (int i = 0; i < tries; ++i) {
        Delay(kTryMs);
        const bool done = BringToFront(pid != 0 ? WindowOfProgram(pid) : WindowTitled(title, program));
        platform::PumpEvents();
        if (done) return -1;
    }
    return 0;
}

int ActivateWnd(const std::string& path, const std::string& editor) {
    if (EditorToFront(path, editor) != Front::Brought) return 0;
    WaitKey(kReturnStepMs);
    return -1;
}

std::intptr_t FindWinTitle(const std::string& prefix, int program) {
    const std::string wanted = platform::Capitals(prefix);
    return FirstWindow(platform::x11::TopWindows(), [&](const TopWindow& w) {
        return !w.owned && !w.title.empty() && MayBeOf(w, program) && TitleRead(w.title).starts_with(wanted);
    });
}

std::intptr_t FindThreadWnd(long processId, const std::string& className) {
    const std::string wanted = platform::Capitals(className);
    return FirstWindow(platform::x11::TopWindows(), [&](const TopWindow& w) {
        return (processId == 0 || platform::OfProgram(w.pid, static_cast<int>(processId))) &&
               (wanted.empty() || platform::Capitals(w.instance) == wanted ||
                platform::Capitals(w.className) == wanted);
    });
}

int SetCapsLock(int state) {
    const bool on = platform::x11::CapsLockOn();
    if (on != (state != 0)) platform::x11::SetCapsLockOn(state != 0);
    return on ? -1 : 0;
}

void SendKeys(const std::string& keys) { platform::x11::Type(StrokesOfKeys(keys)); }

int WaitWin(int mode, const std::string& prefix, int tries, int program) {
    for (int i = 0; i < tries; ++i) {
        platform::PumpEvents();
        const bool found = FindWinTitle(prefix, program) != 0;
        if (found == (mode == 0)) return -1;
        Delay(kTryMs);
    }
    return 0;
}

void CloseProcWnds(int pid) {
    if (!CloseWindowsOf(pid)) platform::RequestEnd(pid);
}

void StartDoc(const std::string& path) {
    std::string reason = DocumentProblem(path);
    if (reason.empty() && platform::FindProgram(kDesktopOpener).empty()) reason = OpenerReason(3);
    if (reason.empty()) {
        std::string error;
        const ShowEnd end = ShowWith(kDesktopOpener, path, error);
        if (!end.started)
            reason = error;
        else if (end.status != 0)
            reason = OpenerReason(end.status);
    }
    if (!reason.empty()) ErrorBox("StartDoc: " + reason + "\rFile=" + path + "\rCurDir=" + CurDir());
}

namespace {

// The editor other than the one of the kind that holds the file, or "".
std::string HolderOf(const std::string& path, int kind) {
    static const char* const deckEditors[] = {"", "the card editor", "the geometry editor",
                                              "the grid editor"};
    if (kind != 0 && RunningEditor(path) != 0) return kTextEditorName;
    if (kind != EditorOpen && EditorOpen >= 1 && EditorOpen <= 3 &&
        SameFile(path, ModelDir + ModelName + ModelExt))
        return deckEditors[EditorOpen];
    return "";
}

// A model of another format (.ant, .ez) is edited as the deck it converts
// to beside it, under its name with ".nec": that deck is taken too.
std::string ConvertedDeck(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext != ".ant" && ext != ".ez") return "";
    return std::filesystem::path(path).replace_extension(".nec").string();
}

}  // namespace

bool EditorMayOpen(const std::string& path, int kind) {
    std::string named = path;
    std::string holder = HolderOf(path, kind);
    if (const std::string deck = ConvertedDeck(path); holder.empty() && !deck.empty()) {
        named = deck;
        holder = HolderOf(deck, kind);
    }
    if (holder.empty()) return true;
    platform::MsgBox(OpenIn(named, holder) + ".\nClose it there before opening the file in another editor.",
                     platform::MbExclamation);
    return false;
}

bool ConvertedDeckMayBeWritten(const std::string& path) {
    // The main window is no editor: kind -1 is none of the four.
    return EditorMayOpen(path, EditorOpen != 0 ? EditorOpen : -1);
}

bool Notepad(const std::string& path) { return ShowInEditor(NotepadExe, path, "Notepad editor"); }

bool WordPad(const std::string& path, int* userReturn) {
    return ShowInEditor(WordpadExe, path, "Wordpad editor", userReturn);
}

std::string GetOsName() {
    const std::string name = platform::OsName();
    if (!name.empty()) return name;
    platform::MsgBox("lcOS$: GetVersionEx failed.");
    return "No valid OS";
}

std::string GetCpu() { return platform::ProcessorName(); }

void GetMemStat(std::int64_t& totalPhys, std::int64_t& availPhys, std::int64_t& totalVirt,
                std::int64_t& availVirt) {
    platform::MemoryStatus m;
    platform::ReadMemoryStatus(m);
    constexpr std::int64_t kMB = 1048576;
    totalPhys = m.totalPhys / kMB;
    availPhys = m.availPhys / kMB;
    totalVirt = m.totalVirt / kMB;
    availVirt = m.availVirt / kMB;
}

int MemUsePercent() {
    platform::MemoryStatus m;
    if (!platform::ReadMemoryStatus(m) || m.totalPhys <= 0) return 0;
    return static_cast<int>((m.totalPhys - m.availPhys) * 100 / m.totalPhys);
}

std::string GetTempDir() {
    const std::string own = platform::PrivateTempFolder();
    return own.empty() ? RootDir + "out/" : own;
}
