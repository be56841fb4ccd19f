#include "platform/spawn/Spawn.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace platform {

namespace {

constexpr int kChildFailed = 127;

// Everything the child needs, made before the start: between vfork and
// exec the child shares this program's memory and may only make system
// calls.
struct Prepared {
    const char* path;
    char* const* argv;
    char* const* envp;
    const char* workDir;  // nullptr: stays
    int fds[3];           // -1: stays
    bool ownGroup;
    int deathSignal;
    pid_t starter;
    volatile int* errorNumber;
};

[[noreturn]] void Fail(const Prepared& p) {
    *p.errorNumber = errno != 0 ? errno : ECHILD;
    _exit(kChildFailed);
}

// The child's side: signals to their defaults, the parent-death signal (and
// an end at once when the starter is already gone, since the kernel would
// send nothing then), group, folder, descriptors, then the program.
[[noreturn]] void ChildMain(const Prepared& p) {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP) sigaction(sig, &standard, nullptr);
    if (p.deathSignal != 0) {
        if (prctl(PR_SET_PDEATHSIG, p.deathSignal) != 0) Fail(p);
        if (getppid() != p.starter) _exit(kChildFailed);
    }
    if (p.ownGroup && setpgid(0, 0) != 0) Fail(p);
    if (p.workDir && chdir(p.workDir) != 0) Fail(p);
    for (int target = 0; target < 3; ++target) {
        const int fd = p.fds[target];
        if (fd < 0) continue;
        // A descriptor already in its place only loses its close-on-exec mark.
        if (fd == target ? fcntl(fd, F_SETFD, 0) != 0 : dup2(fd, target) < 0) Fail(p);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(p.path, p.argv, p.envp);
    Fail(p);
}

// The starter's environment with the variables of extra in place of those
// of the same name, ending in a null pointer; the strings stay those of
// environ and extra.
std::vector<char*> EnvironmentWith(const std::vector<std::string>& extra) {
    std::vector<char*> env;
    const auto replaced = [&extra](const char* entry) {
        for (const std::string& e : extra) {
            const std::size_t name = e.find('=');
            if (name != std::string::npos && std::strncmp(entry, e.c_str(), name + 1) == 0) return true;
        }
        return false;
    };
    for (char** entry = environ; *entry; ++entry)
        if (!replaced(*entry)) env.push_back(*entry);
    for (const std::string& e : extra) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    return env;
}

}  // namespace

pid_t SpawnChild(const std::vector<std::string>& args, const ChildSetup& setup, int& errorNumber) {
    errorNumber = 0;
    if (args.empty() || args[0].empty()) {
        errorNumber = ENOENT;
        return 0;
    }
    const std::string path = args[0].find('/') != std::string::npos ? args[0] : FindProgram(args[0]);
    if (path.empty()) {
        errorNumber = ENOENT;
        return 0;
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::vector<char*> env =
        setup.environment.empty() ? std::vector<char*>() : EnvironmentWith(setup.environment);
    volatile int childError = 0;
    const Prepared prepared{path.c_str(),
                            argv.data(),
                            env.empty() ? environ : env.data(),
                            setup.workDir.empty() ? nullptr : setup.workDir.c_str(),
                            {setup.input, setup.output, setup.error},
                            setup.ownGroup,
                            setup.parentDeathSignal,
                            getpid(),
                            &childError};
    // No handler of this program may run in the child while it shares our
    // memory: every signal waits until the child has exec'd or ended.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &old);
    const pid_t pid = vfork();
    if (pid == 0) ChildMain(prepared);
    const int spawnError = errno;
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (pid < 0) {
        errorNumber = spawnError;
        return 0;
    }
    if (childError != 0) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        errorNumber = childError;
        return 0;
    }
    return pid;
}

std::string FindProgram(const std::string& name) {
    if (name.empty()) return {};
    auto runnable = [](const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
    };
    if (name.find('/') != std::string::npos) return runnable(name) ? name : std::string();
    const char* env = std::getenv("PATH");
    const std::string path = env ? env : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        const std::string dir = end > start ? path.substr(start, end - start) : ".";
        const std::string candidate = dir + "/" + name;
        if (runnable(candidate)) return candidate;
        start = end + 1;
    }
    return {};
}

}  // namespace platform
