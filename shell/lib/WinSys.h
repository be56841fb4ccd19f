// The program's contact with outside programs and with the machine:
// starting programs and waiting for them (every wait polls and pumps the
// program's events between its steps, so the windows stay alive), the
// engine runner with its progress bar and Abort, documents and text files
// shown in outside programs, and facts about the machine.
//
// Programs are started from an argument vector, never from a command line
// a shell would interpret: file names with blanks or quotes stay whole.
// Driving other programs' windows (finding them by title, bringing them to
// the front, typing into them, Caps Lock) has no counterpart on this
// desktop: those routines are no-ops that report "not found" / "not done",
// and no caller depends on them. Window styles are accepted and ignored:
// the desktop places the windows of the programs it starts.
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
// "<what> not available: program '<path>' not found.".
bool ToolInstalled(const std::string& what, const std::string& path);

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
    std::string folder;    // working folder; empty: the current one
    std::string input;     // read as its standard input, "\n" line ends; empty: ours
    bool progress = true;  // false: no progress, no memory use and no Abort while it runs
};

// The engine runner: starts the program and waits until it has ended,
// showing progress from RunEst on the status window's bar (the optimizer's
// bar while OptNVar is non-zero) and the memory use in the status window.
// Abort in the status window ends the program's process group (not while
// the optimizer runs); an Abort pressed before the start is acted on at the
// first step. When the program is asked to end meanwhile (a termination
// request, or the main window closed), the process group is ended the same
// way and the run counts as aborted. The program is asked to end (SIGTERM)
// also when this program dies without a word (SIGKILL, a crash). Typed answers are given to the program as its standard
// input, CR standing for the line end. The bar is cleared before and after;
// RunEst is 0 afterwards (left alone when the start failed).
RunEnd ShellRun(const CmdLine& command, int style, const std::string& answer1, const std::string& answer2);
RunEnd ShellRun(const RunRequest& request);

// True once the program is ending: a termination request (SIGTERM,
// SIGINT) arrived or the main window has been closed (ActWin < 0).
bool ProgramEnding();

// Progress of a run in percent (0..100) after elapsedSeconds, for an
// estimate in tenths of a second; 0 without an estimate.
double RunPercent(double elapsedSeconds, int runEst);

// No-ops here (see above): 0, "not activated" / "not found".
int ActivateApp(int pid, const std::string& title, int tries);
int ActivateWnd(const std::string& path);
std::intptr_t FindWinTitle(const std::string& prefix);
std::intptr_t FindThreadWnd(long threadId, const std::string& className);
// Caps Lock is never touched: returns 0 (off), the state callers restore.
int SetCapsLock(int state);

// Polls up to tries times, 100 ms apart, for a window titled with prefix to
// appear (mode 0) or to be gone (other modes): -1 when that happened, 0
// when the tries ran out or tries < 1. No window is ever found here.
int WaitWin(int mode, const std::string& prefix, int tries);

// Asks the program (its whole process group) to close, as closing its
// windows would.
void CloseProcWnds(int pid);

// Opens a document or web address with the desktop's program for it
// (xdg-open). A failure shows an "ERROR" box ("StartDoc: " and the reason,
// "File=" and the path, "CurDir=").
void StartDoc(const std::string& path);

// Shows a text file in the text editor the settings name (NPAD, WPAD;
// Notepad and WordPad stand for the installed editor, platform/core/
// Viewers.h), or, when that editor cannot be found or fails, in the
// desktop's program for it; waits as ShellWait does. With neither, a box
// says the program was not found; when those tried failed (ended with a
// failure status), a box names the file and the programs. True when the
// file was shown.
bool Notepad(const std::string& path);
bool WordPad(const std::string& path);

// System name and release; "No valid OS" after a box when unknown.
std::string GetOsName();
std::string GetCpu();
// Memory in MB: total and available physical, total and available virtual
// (physical plus swap).
void GetMemStat(std::int64_t& totalPhys, std::int64_t& availPhys, std::int64_t& totalVirt,
                std::int64_t& availVirt);
// Physical memory in use, whole percent; 0 when the total is unknown.
int MemUsePercent();
// The system's temporary folder, ending in "/".
std::string GetTempDir();
