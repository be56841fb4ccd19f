// The program's contact with outside programs and with the machine:
// starting programs and waiting for them (every wait polls and pumps the
// program's events between its steps, so the windows stay alive), the
// engine runner with its progress bar and Abort, documents and text files
// shown in outside programs, and facts about the machine.
//
// Programs are started from an argument vector, never from a command line
// a shell would interpret: file names with blanks or quotes stay whole.
// Other programs' windows are found, brought to the front, closed and typed
// into on the X display through the window manager (platform/x11), the top
// of its stacking order first: a program's windows are those that name its
// process or a process of its process group. Bringing a window to the front
// waits for the window manager's answer with the program's events served,
// and fails at once when no window manager runs. Without an X display (or a
// window manager) no window is found or brought, and these routines report
// "not found" / "not done". Window styles are accepted and ignored: the
// desktop places the windows of the programs it starts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A program and its arguments; element 0 is the program (a path, or a
// name looked up in PATH).
using CmdLine = std::vector<std::string>;

// Window styles of the callers: 1 normal with focus, 2 minimised with
// focus, 6 minimised without focus.
enum WinStyle { WinNormal = 1, WinMinimised = 2, WinMinimisedNoFocus = 6 };

// Starts the program in the current folder and returns its process id; on
// failure an "ERROR" box ("IShell: ", the reason, "Command=" and the
// program, "CurDir=") and 0.
int IShell(const CmdLine& command, int style);
// The same in the folder given (which the program finds as its current one).
int IShell(const CmdLine& command, int style, const std::string& folder);

// Whether the program at path is installed; when it is not, a box says
// "<what> not available: program '<path>' not found." and the note (when
// given: what the program is and where it comes from).
bool ToolInstalled(const std::string& what, const std::string& path, const std::string& note = "");

// Starts the program and waits until it ends or a command code arrives in
// KeyQueue slot 0 (the user came back to this program); slot 0 is cleared
// before and after, so that code is dropped. A program still running is
// left alone.
void ShellWait(const CmdLine& command);

// Waits until the process has ended; at once for 0 or a finished process.
void WaitPid(int pid);

// How a run of the engine runner ended.
struct RunEnd {
    bool started = false;  // false: it could not be started (the "ERROR" box has been shown)
    bool aborted = false;  // ended by the status window's Abort
    int status = -1;       // exit status; 128 + the signal when a signal ended it
};

// What the engine runner starts, and how it waits.
struct RunRequest {
    CmdLine command;
    std::string folder;                  // working folder; empty: the current one
    std::string input;                   // read as its standard input, "\n" line ends; empty: ours
    bool progress = true;                // false: no progress, no memory use and no Abort while it runs
    std::vector<std::string> answers{};  // typed answers, as ShellRun's answer1 and answer2
    // Variables ("NAME=value") set for the program on top of ours.
    std::vector<std::string> environment{};
};

// The engine runner: starts the program and waits until it has ended,
// showing progress from RunEst on the status window's bar (the optimizer's
// bar while OptNVar is non-zero) and the memory use in the status window.
// Abort in the status window asks the program's windows to close, and ends
// the process group of a program that shows none, such as the engine (not
// while the optimizer runs); an Abort pressed before the start is acted on
// at the first step. When the program is asked to end meanwhile (a termination
// request, or the main window closed), the process group is ended the same
// way and the run counts as aborted. The program is asked to end (SIGTERM)
// also when this program dies without a word (SIGKILL, a crash). The bar
// is cleared before and after; RunEst is 0 afterwards (left alone when the
// start failed).
// Typed answers (answer1, and answer2 when both are given) are given to the
// program as its standard input, CR standing for the line end (a console
// program reads them there), and are typed as they stand (CR: Enter) into
// its window once it shows one, MS1 ms after the start at the earliest: the
// window is brought to the front, answer1 typed MS2 ms later and answer2
// 50 ms after that. A request's answers follow its input.
RunEnd ShellRun(const CmdLine& command, int style, const std::string& answer1, const std::string& answer2);
RunEnd ShellRun(const RunRequest& request);

// True once the program is ending: a termination request (SIGTERM,
// SIGINT) arrived or the main window has been closed (ActWin < 0).
bool ProgramEnding();

// Progress of a run in percent (0..100) after elapsedSeconds, for an
// estimate in tenths of a second; 0 without an estimate.
double RunPercent(double elapsedSeconds, int runEst);

// Title searches take a program (its process id) whose windows are meant:
// only windows that name its process (or one of its process group) are
// taken, never one that names another program's process or none at all;
// 0 looks at every window.

// Brings the program's window to the front: by its process id when pid is
// not 0 (its main window, else its first), else a window whose title is the
// text, failing that one whose title begins with it, without regard to
// case. Up to tries tries, each after 100 ms; -1 when one succeeded, else 0.
int ActivateApp(int pid, const std::string& title, int tries, int program = 0);
// Brings the editor's window that shows the file at path to the front
// (restored when minimised), then waits for the next command code (the user
// comes back to this program) and returns -1; 0 when there is none, or when
// it could not be brought to the front (no wait then). The editor's titles
// name the file, alone or followed by " - " and the editor's program name,
// each also with "*" in front (unsaved changes): "d.nec", "*d.nec",
// "d.nec - mousepad". While the editor this program started on the file
// (Notepad, WordPad) runs, its window titled with the file's name (as that
// editor was given it: a hard link has another), without regard to case,
// is the one; else only a window titled with the file's
// whole path is taken: another folder's file of the same name is shown
// under the same name.
int ActivateWnd(const std::string& path, const std::string& editor);
// The topmost window that no other window owns, has a title, and whose
// title (up to 127 characters) begins with the prefix, without regard to
// case; 0 when none.
std::intptr_t FindWinTitle(const std::string& prefix, int program = 0);
// The first window of the program processId (0: of any program) whose
// class, as the program or as the class names it, is className, without
// regard to case (empty: any class); 0 when none.
std::intptr_t FindThreadWnd(long processId, const std::string& className);
// Switches Caps Lock on (-1) or off (0) and returns the state before the
// call (-1 on, 0 off).
int SetCapsLock(int state);
// Types a key string (shell/lib/KeyNotation.h: "%(V)", "{Tab}", "N") into
// the window that has the keyboard focus; returns when the X server has
// taken the keys.
void SendKeys(const std::string& keys);

// Polls up to tries times, 100 ms apart, for a window titled with prefix to
// appear (mode 0) or to be gone (other modes), as FindWinTitle finds it:
// -1 when that happened, 0 when the tries ran out or tries < 1.
int WaitWin(int mode, const std::string& prefix, int tries, int program = 0);

// Asks each window of the program that no other window owns to close, as
// its close box would; a program that shows no such window (a console
// program) is asked to end, its whole process group.
void CloseProcWnds(int pid);

// Opens a document or web address with the desktop's program for it
// (xdg-open). A failure shows an "ERROR" box ("StartDoc: " and the reason,
// "File=" and the path, "CurDir=").
void StartDoc(const std::string& path);

// Shows a text file in the text editor the settings name (NPAD, WPAD;
// Notepad and WordPad stand for the installed editor, platform/core/
// Viewers.h), or, when that editor cannot be found or fails (ends with a
// failure status), in the desktop's program for it; waits as ShellWait
// does. An editor that a signal ended (the user's, or the system's for want
// of memory) had the file: nothing else is started then. The model's deck
// opens only when no deck editor holds it (EditorMayOpen). When a window of
// the editor shows the file already (ActivateWnd), it is brought to the front
// instead and the wait is for the user's return; when the window manager
// does not bring it, or the editor started on the file still runs but its
// window is not found (no window manager lists it), a box says so and no
// second editor is started on the file (it could save over the first one's
// changes). With neither, a box
// says the program was not found; when those tried failed (ended with a
// failure status), a box names the file and the programs. True when the
// file was shown. userReturn, where given, gets the code the user came back
// with to an editor brought to the front or started (a window of this
// program chosen meanwhile claims control with its code; a key typed), 0
// for none; it is dropped otherwise.
bool Notepad(const std::string& path);
bool WordPad(const std::string& path, int* userReturn = nullptr);

// One editor on a file at a time, so that none saves over another's
// changes: whether the editor of the kind (0 the text editor, 1 the card,
// 2 the geometry, 3 the grid editor) may open on the file. The text editor
// that Notepad or WordPad started on it holds the file while it runs (and
// gives way to none of the three editors; Notepad brings it to the front);
// the open deck editor (EditorOpen) holds the model's deck against the
// others. A file named by another path (a symbolic or hard link, "..",
// another way into its folder: the same device and inode) is the same file.
// A model of another format (.ant, .ez) is edited as the deck it converts to
// beside it (its name with ".nec"), so that deck is taken with it.
// When another editor holds the file, a box names it and the answer is
// false.
bool EditorMayOpen(const std::string& path, int kind);

// Whether a save that is no editor's own may write the file at path, the
// name the user settled on (a conversion of an .ant or .ez model into its
// deck, the optimizer's deck, a listing saved under a name): not while
// another editor holds that file (EditorMayOpen, for the deck editor whose
// Open converts, or for the main window when none is open). False after
// the box.
bool ConvertedDeckMayBeWritten(const std::string& path);

// System name and release; "No valid OS" after a box when unknown.
std::string GetOsName();
std::string GetCpu();
// Memory in MB: total and available physical, total and available virtual
// (physical plus swap).
void GetMemStat(std::int64_t& totalPhys, std::int64_t& availPhys, std::int64_t& totalVirt,
                std::int64_t& availVirt);
// Physical memory in use, whole percent; 0 when the total is unknown.
int MemUsePercent();
// The folder for the program's temporary files, ending in "/": this
// process's own (platform::PrivateTempFolder), so that no other process or
// user reads or takes its files, else, when none can be made, the root
// folder's out/.
std::string GetTempDir();
