// Starting the engine program: an argument vector, never a shell, so no file
// or model name can change what runs. Kept apart from the adapter's logic
// because this library starts without Qt (the platform layer's process
// helpers need it) to keep the adapter's own start fast.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace adapter {

// What one start of a program gave.
struct ProgramRun {
    bool started = false;    // false: the program could not be started
    std::string startError;  // why not
    int exitStatus = 0;      // its exit status when it exited
    int signal = 0;          // the signal that ended it, or 0
    std::string errorText;   // what it wrote on stderr (the first 64 KiB)
};

// What a program reads and where what it prints goes.
struct ProgramIo {
    std::string_view input;  // its standard input; empty: /dev/null
    // Takes its standard output piece by piece while it runs; none: /dev/null.
    std::function<void(std::string_view)> output;
    // When set, its standard input begins with this file, from the file's
    // current place (the caller keeps it open), and input follows it. The
    // file alone is handed over as it is; with input after it, both go
    // through a pipe a piece at a time as the program reads, so that
    // nothing of the file is held in memory, however large it is.
    int inputFile = -1;
};

// Starts program with args (args[0] is the program's own name) in folder
// workDir, with stderr collected, and waits for its end. A program name
// without "/" is searched on PATH. The program gets SIGKILL when the adapter
// ends, however it ends.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& workDir, const ProgramIo& io = {});

// From now on SIGTERM, SIGINT and SIGHUP end the running program too (the
// program's Abort may signal the adapter alone) and are remembered; a
// program that has not ended a second after the signal gets SIGKILL. The
// adapter's starter of this moment is remembered too.
void ForwardTerminations();

// The termination signal received since ForwardTerminations; SIGHUP when
// the starter has ended since (its parent-death signal may not have come
// yet); else 0.
int TerminationSignal();

}  // namespace adapter
