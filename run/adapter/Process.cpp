#include "run/adapter/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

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

// File actions of the child: stdin and stdout on /dev/null, stderr into the
// pipe, the working folder. Returns 0 or the first error code.
int ChildFiles(posix_spawn_file_actions_t& actions, int errWrite, const std::filesystem::path& workDir) {
    int rc = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (rc == 0) rc = posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (rc == 0) rc = posix_spawn_file_actions_adddup2(&actions, errWrite, 2);
    if (rc == 0) rc = posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    return rc;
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
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    pid_t pid = 0;
    int rc = ChildFiles(actions, errPipe[1], workDir);
    if (rc == 0) {
        auto spawn = program.find('/') == std::string::npos ? posix_spawnp : posix_spawn;
        rc = spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(errPipe[1]);
    if (rc != 0) {
        close(errPipe[0]);
        run.startError = std::strerror(rc);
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
