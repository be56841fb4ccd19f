#include "platform/core/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <vector>

#include "platform/core/EventPump.h"
#include "platform/spawn/Spawn.h"

namespace platform {

namespace {

// How a child collected by a poll ended.
struct Ending {
    int code = -1;          // as ExitCode gives it
    bool bySignal = false;  // a signal ended it
};
// The endings of children collected by a poll, until the id is reused.
std::map<int, Ending> g_ended;
// Children nobody waits for any more; collected by later calls.
std::vector<int> g_forgotten;

Ending EndingOf(int status) {
    if (WIFEXITED(status)) return {WEXITSTATUS(status), false};
    if (WIFSIGNALED(status)) return {128 + WTERMSIG(status), true};
    return {};
}

// A descriptor that becomes readable when the process ends; -1 where the
// kernel offers none.
int EndDescriptor(int pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

void CollectForgotten() {
    std::erase_if(g_forgotten, [](int pid) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

// An anonymous file holding text, positioned at its start; -1 on failure.
int InputFile(const std::string& text) {
    const int fd = memfd_create("zemio-input", MFD_CLOEXEC);
    if (fd < 0) return -1;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            close(fd);
            return -1;
        }
        done += static_cast<std::size_t>(n);
    }
    lseek(fd, 0, SEEK_SET);
    return fd;
}

// The parent-death signal of a child that must end with this program: a
// request to end, which the engine adapter passes on to the engine.
constexpr int kEndWithUsSignal = SIGTERM;

// Starts the program with input as its standard input (-1: ours), in a
// process group of its own; 0 and error on failure.
int Spawn(const StartRequest& request, int input, std::string& error) {
    ChildSetup setup;
    setup.workDir = request.workDir;
    setup.input = input;
    setup.ownGroup = true;
    setup.parentDeathSignal = request.endWithUs ? kEndWithUsSignal : 0;
    setup.environment = request.environment;
    int errorNumber = 0;
    const pid_t pid = SpawnChild(request.args, setup, errorNumber);
    if (pid == 0) {
        error = std::strerror(errorNumber);
        return 0;
    }
    g_ended.erase(pid);
    return pid;
}

}  // namespace

int StartProcess(const StartRequest& request, std::string& error) {
    CollectForgotten();
    if (request.input.empty()) return Spawn(request, -1, error);
    const int input = InputFile(request.input);
    if (input < 0) {
        error = std::strerror(errno);
        return 0;
    }
    const int pid = Spawn(request, input, error);
    close(input);
    return pid;
}

int StartPiped(const StartRequest& request, int& inputFd, std::string& error) {
    inputFd = -1;
    CollectForgotten();
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return 0;
    }
    const int pid = Spawn(request, ends[0], error);
    close(ends[0]);
    if (pid == 0) {
        close(ends[1]);
        return 0;
    }
    fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    inputFd = ends[1];
    return pid;
}

namespace {

// write() with SIGPIPE held back for this thread: a pipe whose reader has
// gone gives EPIPE, and the signal it raised is taken away again.
ssize_t WriteNoSigpipe(int fd, const char* data, std::size_t size) {
    sigset_t pipeOnly, old;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &old);
    const ssize_t n = write(fd, data, size);
    const int err = errno;
    if (n < 0 && err == EPIPE && !wasPending) {
        const timespec zero{0, 0};
        while (sigtimedwait(&pipeOnly, nullptr, &zero) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = err;
    return n;
}

}  // namespace

InputResult WriteInput(int inputFd, const std::string& text, int timeoutMs) {
    if (inputFd < 0) return InputResult::Closed;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = WriteNoSigpipe(inputFd, text.data() + done, text.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return InputResult::Closed;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return InputResult::TimedOut;
        pollfd p{inputFd, POLLOUT, 0};
        poll(&p, 1, static_cast<int>(left.count()));
    }
    return InputResult::Written;
}

void CloseInput(int inputFd) {
    if (inputFd >= 0) close(inputFd);
}

bool ProcessEnded(int pid) {
    CollectForgotten();
    if (pid <= 0) return true;
    if (g_ended.count(pid)) return true;
    int status = 0;
    pid_t r;
    do r = waitpid(pid, &status, WNOHANG);
    while (r < 0 && errno == EINTR);
    if (r == 0) return false;
    g_ended[pid] = r == pid ? EndingOf(status) : Ending{};
    return true;
}

int ExitCode(int pid) {
    const auto it = g_ended.find(pid);
    return it == g_ended.end() ? -1 : it->second.code;
}

bool EndedBySignal(int pid) {
    const auto it = g_ended.find(pid);
    return it != g_ended.end() && it->second.bySignal;
}

bool WaitProcessFor(int pid, int ms) {
    if (ProcessEnded(pid)) return true;
    // Kernels without a process descriptor are polled every 10 ms.
    const int fd = EndDescriptor(pid);
    if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        while (poll(&p, 1, ms) < 0 && errno == EINTR) {
        }
        close(fd);
        return ProcessEnded(pid);
    }
    constexpr int kStepMs = 10;
    for (int waited = 0; waited < ms; waited += kStepMs) {
        usleep(kStepMs * 1000);
        if (ProcessEnded(pid)) return true;
    }
    return ProcessEnded(pid);
}

bool WaitProcess(int pid, int stepMs, const std::function<bool()>& stop) {
    for (;;) {
        if (WaitProcessFor(pid, stepMs)) return true;
        PumpEvents();
        if (stop && stop()) return false;
    }
}

void RequestEnd(int pid) {
    if (pid > 0 && !ProcessEnded(pid)) kill(-pid, SIGTERM);
}

void EndProcessGroup(int pid, int graceMs) {
    if (pid <= 0) return;
    kill(-pid, SIGTERM);  // the group may outlive its leader: always ask it
    constexpr int kStepMs = 10;
    for (int waited = 0; waited < graceMs && !ProcessEnded(pid); waited += kStepMs) usleep(kStepMs * 1000);
    kill(-pid, SIGKILL);
    while (!ProcessEnded(pid)) usleep(kStepMs * 1000);
}

bool OfProgram(int pid, int leader) {
    return pid > 0 && leader > 0 && (pid == leader || getpgid(pid) == leader);
}

bool ProgramRuns(int leader) {
    if (leader <= 0) return false;
    // The leader is collected first: a finished one left as a zombie would
    // still count as a process of the group.
    return !ProcessEnded(leader) || kill(-leader, 0) == 0 || errno == EPERM;
}

namespace {

// Collects the forgotten children as soon as this one ends: the event loop
// (which the program's waits pump, and a message box runs) notices its
// process descriptor becoming readable. Without an event loop in this
// thread, or a descriptor, the next start or poll collects it.
void CollectWhenEnded(int pid) {
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return;
    const int fd = EndDescriptor(pid);
    if (fd < 0) return;
    auto* ended = new QSocketNotifier(fd, QSocketNotifier::Read);
    QObject::connect(ended, &QSocketNotifier::activated, [ended, fd] {
        ended->setEnabled(false);
        ended->deleteLater();
        close(fd);
        CollectForgotten();
    });
}

}  // namespace

void ForgetProcess(int pid) {
    if (pid <= 0 || g_ended.erase(pid)) return;
    g_forgotten.push_back(pid);
    CollectForgotten();
    if (std::find(g_forgotten.begin(), g_forgotten.end(), pid) != g_forgotten.end()) CollectWhenEnded(pid);
}

}  // namespace platform
