// A forked copy of the test program that does some work, reports back and
// then waits to be killed, so that a test can kill it at a known point: a
// save in the middle of its write, a program with its runs started.
#pragma once
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>

namespace testsupport {

// The copy's process id (-1: no copy) and what it reported (reported is
// false when it ended first).
template <typename Report>
struct ForkedCopy {
    pid_t pid = -1;
    Report report{};
    bool reported = false;
};

// Forks a copy that runs body, writes body's result (a plain value) into a
// pipe and waits until it is killed; returns once the result has arrived.
// A body that throws ends the copy without a report (it never returns into
// the test program's own run).
template <typename Body>
auto ForkReporting(Body body) -> ForkedCopy<decltype(body())> {
    using Report = decltype(body());
    ForkedCopy<Report> copy;
    int fds[2];
    if (pipe(fds) != 0) return copy;
    copy.pid = fork();
    if (copy.pid == 0) {
        close(fds[0]);
        Report report{};
        try {
            report = body();
        } catch (...) {
            _exit(1);
        }
        if (write(fds[1], &report, sizeof report) != static_cast<ssize_t>(sizeof report)) _exit(1);
        for (;;) pause();
    }
    close(fds[1]);
    if (copy.pid > 0)
        copy.reported = read(fds[0], &copy.report, sizeof copy.report) == static_cast<ssize_t>(sizeof copy.report);
    close(fds[0]);
    return copy;
}

// ForkReporting for work whose result is all the test needs: the copy is
// killed and reaped once it has reported (or ended first). What the body
// sets for itself (an alarm, a memory bound) stays in the copy.
template <typename Body>
auto ReportOfCopy(Body body) -> ForkedCopy<decltype(body())> {
    auto copy = ForkReporting(body);
    if (copy.pid > 0) {
        kill(copy.pid, SIGKILL);
        waitpid(copy.pid, nullptr, 0);
    }
    return copy;
}

// Runs body in a forked copy as the user uid (where the test is root; as
// its own user otherwise) and returns the text body gave; nullopt when the
// copy could not become that user or did not end well.
template <typename Body>
std::optional<std::string> TextOfCopyAs(uid_t uid, Body body) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (geteuid() == 0 && (setgid(uid) != 0 || setuid(uid) != 0)) _exit(1);
        const std::string text = body();
        _exit(write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; pid > 0 && (got = read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    close(fds[0]);
    int status = -1;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return text;
}

// The address space the process uses now, in bytes (0 when unknown).
inline rlim_t AddressSpaceNow() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmSize:")) return std::stoull(line.substr(7)) * 1024;
    return 0;
}

// Holds the process (a forked copy) to the address space it uses now plus
// extra bytes: work whose memory grows without bound fails there.
inline void BoundAddressSpace(rlim_t extra) {
    const rlim_t limit = AddressSpaceNow() + extra;
    const rlimit bound{limit, limit};
    setrlimit(RLIMIT_AS, &bound);
}

}  // namespace testsupport
