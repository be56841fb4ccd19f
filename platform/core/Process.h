// Starting outside programs and waiting for them (platform/spawn/Spawn.h
// starts them).
// Differs from the original platform: a program is started from an argument
// vector (never a command line a shell would interpret), each in its own
// process group so that ending it also ends what it started; window styles
// do not exist, and waiting is polling with the event pump in between.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/spawn/Spawn.h"

namespace platform {

struct StartRequest {
    // args[0] the program: a name without "/" is looked up in PATH, a
    // relative path is taken from the working folder.
    std::vector<std::string> args;
    std::string workDir;  // empty: the current folder
    // When not empty, the program reads this text as its standard input
    // (what a user would have typed at its prompts); otherwise it inherits ours.
    std::string input;
    // The program is asked to end (SIGTERM) when this program ends, however
    // it ends, also by SIGKILL: for runs whose results only this program
    // reads. Viewers and editors the user keeps open are left alone.
    bool endWithUs = false;
    // Variables ("NAME=value") set for the program on top of our
    // environment, in place of those of the same name.
    std::vector<std::string> environment{};
};

// Starts the program. Returns its process id, or 0 when it could not be
// started; error then holds the reason in the platform's words.
int StartProcess(const StartRequest& request, std::string& error);

// Starts the program (request.input is ignored) with a pipe on its standard
// input whose writing end the caller keeps in inputFd (non-blocking, not
// passed on to later children) and closes with CloseInput.
int StartPiped(const StartRequest& request, int& inputFd, std::string& error);

// Result of WriteInput.
enum class InputResult { Written, TimedOut, Closed };

// Writes text to a kept input pipe, waiting at most timeoutMs for the
// reader to make room. Closed when the reader has gone (no SIGPIPE is
// raised); on a time-out part of the text may have been written.
InputResult WriteInput(int inputFd, const std::string& text, int timeoutMs);

// Closes a kept input pipe; the reader then sees the end of its input.
void CloseInput(int inputFd);

// True once the process has ended (and for ids that name no child of ours).
// The first call that sees the end collects it, so no finished child lingers.
bool ProcessEnded(int pid);

// Exit status of an ended child: its exit code, 128 + the signal number
// when a signal ended it, -1 while it runs or when unknown.
int ExitCode(int pid);

// Whether a signal ended the child (a kill by the user or by the system, as
// for want of memory); false while it runs or when unknown.
bool EndedBySignal(int pid);

// Waits up to ms milliseconds for the end, without pumping events; returns
// as soon as the process ends. True when it has ended.
bool WaitProcessFor(int pid, int ms);

// Polls for the end in steps of stepMs milliseconds, pumping events
// between the steps. stop, when given, is asked after every step and ends
// the wait early when it answers true. Returns true when the process ended.
bool WaitProcess(int pid, int stepMs, const std::function<bool()>& stop = {});

// Asks every process of the group that pid leads to end (SIGTERM).
void RequestEnd(int pid);

// Ends the process group that pid leads: SIGTERM, and SIGKILL for what is
// still there after graceMs milliseconds; returns when the leader has ended.
void EndProcessGroup(int pid, int graceMs = 2000);

// Whether process pid belongs to the program started as leader: it is the
// leader itself or a process of the leader's process group (a program a
// start script or an opener started in turn).
bool OfProgram(int pid, int leader);

// Whether the program started as leader still runs: the leader, or a
// process of its group (a program an opener started and left running).
bool ProgramRuns(int leader);

// No longer waits for this child: it is collected as soon as it ends while
// the program serves its events (else by the next start or poll of any
// process), so it never lingers as a finished one.
void ForgetProcess(int pid);

}  // namespace platform
