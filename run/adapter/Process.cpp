#include "run/adapter/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/spawn/Spawn.h"

namespace adapter {

namespace {

constexpr size_t kMaxErrorText = 64 * 1024;
// How long the program may take to end after a termination signal was
// passed on before it is killed: nec2c's own SIGTERM handler can deadlock
// (it closes a stream that the interrupted print holds locked).
constexpr unsigned kGraceSeconds = 1;

volatile sig_atomic_t g_child = 0;
volatile sig_atomic_t g_signal = 0;
volatile sig_atomic_t g_killArmed = 0;
pid_t g_parent = 0;

// Passes sig on to the program and arms its SIGKILL after the grace time;
// safe in a signal handler. The timer is armed once, so that repeated
// signals cannot put the kill off.
void EndChild(pid_t pid, int sig) {
    kill(pid, sig);
    if (g_killArmed) return;
    g_killArmed = 1;
    alarm(kGraceSeconds);
}

void OnTermination(int sig) {
    g_signal = sig;
    if (g_child > 0) EndChild(static_cast<pid_t>(g_child), sig);
}

void OnGraceEnd(int) {
    if (g_child > 0) kill(static_cast<pid_t>(g_child), SIGKILL);
}

// A descriptor of the child's standard input: an anonymous file holding
// text, or /dev/null for none; -1 on failure.
int InputOf(std::string_view text) {
    if (text.empty()) return open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int fd = memfd_create("zemio-deck", MFD_CLOEXEC);
    size_t done = 0;
    while (fd >= 0 && done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            close(fd);
            return -1;
        }
        done += static_cast<size_t>(n);
    }
    if (fd >= 0) lseek(fd, 0, SEEK_SET);
    return fd;
}

// A file and a text after it, written into the program's standard input
// as fast as the program reads them.
class InputFeed {
public:
    InputFeed(int pipe, int file, std::string_view after) : m_pipe(pipe), m_file(file), m_after(after) {
        fcntl(m_pipe, F_SETFL, fcntl(m_pipe, F_GETFL) | O_NONBLOCK);
    }
    ~InputFeed() { Close(); }
    InputFeed(const InputFeed&) = delete;
    InputFeed& operator=(const InputFeed&) = delete;

    // The pipe while something is left to write, else -1.
    int Pipe() const { return m_pipe; }
    // Writes what the pipe takes now; closes it once everything is written
    // or the program reads no more (it ended, or a read of the file failed).
    void Write() {
        while (m_pipe >= 0) {
            const std::string_view next = Next();
            if (next.empty()) return Close();
            const ssize_t n = write(m_pipe, next.data(), next.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) return;
            if (n <= 0) return Close();
            if (m_at < m_have)
                m_at += static_cast<size_t>(n);
            else
                m_after.remove_prefix(static_cast<size_t>(n));
        }
    }

private:
    // What is to be written next: the rest of the piece of the file read
    // last, a new piece, or the text after the file.
    std::string_view Next() {
        while (m_at == m_have && m_file >= 0) {
            const ssize_t n = read(m_file, m_buffer, sizeof m_buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                m_file = -1;
                break;
            }
            m_at = 0;
            m_have = static_cast<size_t>(n);
        }
        if (m_at < m_have) return {m_buffer + m_at, m_have - m_at};
        return m_after;
    }
    void Close() {
        if (m_pipe >= 0) close(m_pipe);
        m_pipe = -1;
    }

    int m_pipe;
    int m_file;
    std::string_view m_after;
    char m_buffer[64 * 1024];
    size_t m_at = 0, m_have = 0;
};

// Reads from fd into the sink (the output) or the kept error text until it
// would wait; false once the pipe has ended.
bool ReadAvailable(int fd, const std::function<void(std::string_view)>* sink, std::string& errorText) {
    // Pieces of 16 KiB: every page the adapter touches costs it a fault, and
    // nec2c prints in pieces of 4 KiB anyway.
    static char buf[16384];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return true;
        if (n <= 0) return false;
        const std::string_view piece(buf, static_cast<size_t>(n));
        if (sink)
            (*sink)(piece);
        else if (errorText.size() < kMaxErrorText)
            errorText.append(piece.substr(0, kMaxErrorText - errorText.size()));
    }
}

// Reads the child's standard output (when taken) and error until both end:
// the output goes to the sink as it comes, of the error the first
// kMaxErrorText bytes are kept. The output is taken at once, so that the
// rewrite runs alongside the program and little of it is left when the
// program ends: that rest is what the adapter adds to the run's time.
// Its standard input, when fed, is written meanwhile.
void Collect(int outFd, int errFd, const std::function<void(std::string_view)>& sink, std::string& errorText,
             InputFeed* feed) {
    bool errOpen = true, outOpen = outFd >= 0;
    for (int fd : {outFd, errFd})
        if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    while (errOpen || outOpen) {
        const int in = feed ? feed->Pipe() : -1;
        pollfd p[3] = {
            {errOpen ? errFd : -1, POLLIN, 0}, {outOpen ? outFd : -1, POLLIN, 0}, {in, POLLOUT, 0}};
        if (poll(p, 3, -1) < 0 && errno != EINTR) break;
        if (in >= 0 && p[2].revents != 0) feed->Write();
        if (errOpen) errOpen = ReadAvailable(errFd, nullptr, errorText);
        if (outOpen) outOpen = ReadAvailable(outFd, &sink, errorText);
    }
}

// The program's standard input: the file alone, the file with a feed of it
// and the text after it (feedPipe then the pipe's writing end), or the text.
int InputOf(const ProgramIo& io, int& feedPipe) {
    if (io.inputFile < 0) return InputOf(io.input);
    if (io.input.empty()) return io.inputFile;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return -1;
    // A program that ends before it has read everything must not end the
    // adapter with it: the write then fails instead.
    signal(SIGPIPE, SIG_IGN);
    feedPipe = ends[1];
    return ends[0];
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& workDir, const ProgramIo& io) {
    ProgramRun run;
    int errPipe[2] = {-1, -1}, outPipe[2] = {-1, -1}, feedPipe = -1;
    const int input = InputOf(io, feedPipe);
    std::optional<InputFeed> feed;
    if (feedPipe >= 0) feed.emplace(feedPipe, io.inputFile, io.input);
    const bool piped = pipe2(errPipe, O_CLOEXEC) == 0 && (!io.output || pipe2(outPipe, O_CLOEXEC) == 0);
    const int output = io.output ? outPipe[1] : open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Room for a whole listing of the usual size: the program never waits
    // for the adapter to read.
    constexpr int kPipeRoom = 1 << 20;
    if (io.output) fcntl(outPipe[0], F_SETPIPE_SZ, kPipeRoom);
    pid_t pid = 0;
    int errorNumber = errno;
    if (input >= 0 && piped && output >= 0) {
        std::vector<std::string> argv = args;
        argv[0] = program;
        platform::ChildSetup setup;
        setup.workDir = workDir.string();
        setup.input = input;
        setup.output = output;
        setup.error = errPipe[1];
        // The engine ends with the adapter, however the adapter ends.
        setup.parentDeathSignal = SIGKILL;
        pid = platform::SpawnChild(argv, setup, errorNumber);
    }
    for (int fd : {input == io.inputFile ? -1 : input, output, errPipe[1]})
        if (fd >= 0) close(fd);
    if (pid == 0) {
        for (int fd : {errPipe[0], outPipe[0]})
            if (fd >= 0) close(fd);
        run.startError = std::strerror(errorNumber);
        return run;
    }
    g_child = pid;
    if (g_signal != 0) EndChild(pid, g_signal);
    run.started = true;
    Collect(outPipe[0], errPipe[0], io.output, run.errorText, feed ? &*feed : nullptr);
    for (int fd : {errPipe[0], outPipe[0]})
        if (fd >= 0) close(fd);
    // Waited for without reaping first: the handlers may signal the program
    // until then, and its id must not be taken by another process meanwhile.
    siginfo_t ended{};
    while (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
    g_child = 0;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    return run;
}

void ForwardTerminations() {
    g_parent = getppid();
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = OnTermination;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
    sa.sa_handler = OnGraceEnd;
    sigaction(SIGALRM, &sa, nullptr);
}

int TerminationSignal() {
    if (g_signal != 0) return g_signal;
    // The starter is gone although no parent-death signal came (it set
    // none, or it is on its way): the run is as good as hung up.
    return g_parent != 0 && getppid() != g_parent ? SIGHUP : 0;
}

}  // namespace adapter
