#include "run/adapter/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/spawn/Spawn.h"

namespace adapter {

namespace {

constexpr size_t kMaxErrorText = 64 * 1024;

volatile sig_atomic_t g_child = 0;
volatile sig_atomic_t g_signal = 0;

void OnTermination(int sig) {
    g_signal = sig;
    if (g_child > 0) kill(static_cast<pid_t>(g_child), sig);
}

// Reads the pipe to its end, keeping the first kMaxErrorText bytes.
std::string Drain(int fd) {
    std::string text;
    char buf[4096];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (text.size() < kMaxErrorText)
            text.append(buf, std::min(static_cast<size_t>(n), kMaxErrorText - text.size()));
    }
    return text;
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& workDir) {
    ProgramRun run;
    int errPipe[2];
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        run.startError = std::strerror(errno);
        return run;
    }
    const int nullIn = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int nullOut = open("/dev/null", O_WRONLY | O_CLOEXEC);
    std::vector<std::string> argv = args;
    argv[0] = program;
    platform::ChildSetup setup;
    setup.workDir = workDir.string();
    setup.input = nullIn;
    setup.output = nullOut;
    setup.error = errPipe[1];
    // The engine ends with the adapter, however the adapter ends.
    setup.parentDeathSignal = SIGKILL;
    int errorNumber = 0;
    const pid_t pid = platform::SpawnChild(argv, setup, errorNumber);
    for (int fd : {nullIn, nullOut, errPipe[1]})
        if (fd >= 0) close(fd);
    if (pid == 0) {
        close(errPipe[0]);
        run.startError = std::strerror(errorNumber);
        return run;
    }
    g_child = pid;
    if (g_signal != 0) kill(pid, g_signal);
    run.started = true;
    run.errorText = Drain(errPipe[0]);
    close(errPipe[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    g_child = 0;
    if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    return run;
}

void ForwardTerminations() {
    struct sigaction sa {};
    sa.sa_handler = OnTermination;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

int TerminationSignal() { return g_signal; }

}  // namespace adapter
