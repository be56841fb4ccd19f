// Starting a child program from an argument vector, without Qt: the
// program's process start (platform/core/Process.h) and the engine adapter,
// which starts without Qt to start fast, share it.
//
// Beyond what posix_spawn offers, a child may be given a parent-death
// signal: the kernel sends it to the child when the thread that started it
// ends, however it ends (also by SIGKILL), so nothing started for this
// program outlives it.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

struct ChildSetup {
    std::string workDir;  // empty: the starter's
    // Descriptors that become the child's standard input, output and error;
    // -1 leaves the starter's.
    int input = -1, output = -1, error = -1;
    bool ownGroup = false;      // a process group of its own, led by the child
    int parentDeathSignal = 0;  // 0: none
    // Variables ("NAME=value") set for the child on top of the starter's
    // environment, in place of those of the same name.
    std::vector<std::string> environment{};
};

// Starts args[0] with args: a name without "/" is looked up in PATH, a
// relative path is taken from setup.workDir. The child starts with an
// empty signal mask and every signal at its default action. Returns the
// child's id, or 0 with errorNumber set (an errno value) when it could not
// be started; a child whose starter ended before the parent-death signal
// was set ends at once with status 127.
pid_t SpawnChild(const std::vector<std::string>& args, const ChildSetup& setup, int& errorNumber);

// The full path of a program: a name with "/" when that file is
// executable, else the first executable of that name in PATH; empty when
// there is none.
std::string FindProgram(const std::string& name);

}  // namespace platform
