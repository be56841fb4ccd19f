// Starting real child processes from argument vectors, waiting for them
// while the event loop keeps running, and ending them (with what they
// started) before they finish.
#include "platform/core/Process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <array>
#include <cerrno>
#include <fstream>
#include <string>

#include "platform/core/EventPump.h"
#include "support/ForkedCopy.h"
#include "support/Poll.h"
#include "support/TestRoot.h"
#include "support/WhenReady.h"

namespace {

using platform::StartProcess;
using platform::StartRequest;

int StartOrFail(const StartRequest& request) {
    std::string error;
    const int pid = StartProcess(request, error);
    EXPECT_NE(pid, 0) << error;
    return pid;
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::string text;
    std::getline(in, text);
    return text;
}

// The process has ended: it no longer exists, or it is a finished process
// waiting for its new parent to collect it.
bool Ended(int pid) {
    if (kill(pid, 0) != 0 && errno == ESRCH) return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    for (int f = 0; f < 3 && stat >> field; ++f) {
    }
    return field == "Z";
}

// True once the process has ended (waited for generously).
bool Gone(int pid) {
    return testsupport::PollUntil([pid] { return Ended(pid); });
}

TEST(Process, WaitKeepsTheEventLoopRunningAndGivesTheExitCode) {
    // The program ends once a timer of the event loop has run.
    testsupport::TempRoot root;
    bool timerRan = false;
    QTimer::singleShot(20, [&] {
        timerRan = true;
        std::ofstream(root / "go");
    });
    const int pid = StartOrFail(
        {{"sh", "-c", testsupport::AwaitFileCommand("go") + "; exit 7"}, root.path().string(), ""});
    EXPECT_FALSE(platform::ProcessEnded(pid));
    EXPECT_EQ(platform::ExitCode(pid), -1);
    EXPECT_TRUE(platform::WaitProcess(pid, 50));
    EXPECT_TRUE(timerRan) << "the wait did not pump events";
    EXPECT_EQ(platform::ExitCode(pid), 7);
    EXPECT_FALSE(platform::EndedBySignal(pid));
    EXPECT_TRUE(platform::ProcessEnded(pid));
}

TEST(Process, StopEndsTheWaitButNotTheProcess) {
    const int pid = StartOrFail({{"sleep", "30"}, "", ""});
    int asked = 0;
    EXPECT_FALSE(platform::WaitProcess(pid, 10, [&] { return ++asked == 3; }));
    EXPECT_FALSE(platform::ProcessEnded(pid));
    platform::EndProcessGroup(pid);
}

TEST(Process, EndingAGroupEndsWhatTheProgramStarted) {
    testsupport::TempRoot root;
    const auto pidFile = root / "child.pid";
    const int pid =
        StartOrFail({{"sh", "-c", "sleep 30 & echo $! > child.pid; wait"}, root.path().string(), ""});
    testsupport::PollUntil([&] { return !ReadFile(pidFile).empty(); });
    const int grandchild = std::stoi(ReadFile(pidFile));

    platform::EndProcessGroup(pid);
    EXPECT_TRUE(platform::ProcessEnded(pid));
    EXPECT_EQ(platform::ExitCode(pid), 128 + SIGTERM);
    EXPECT_TRUE(platform::EndedBySignal(pid));
    EXPECT_TRUE(Gone(grandchild)) << "the program's own child survived";
}

TEST(Process, WorkingFolderAndTypedInput) {
    testsupport::TempRoot root;
    const int pid =
        StartOrFail({{"sh", "-c", "read a; read b; pwd > where.txt; echo \"$a|$b\" > answers.txt"},
                     root.path().string(),
                     "in.inp\nout.out\n"});
    EXPECT_TRUE(platform::WaitProcess(pid, 20));
    EXPECT_EQ(platform::ExitCode(pid), 0);
    EXPECT_EQ(ReadFile(root / "where.txt"), std::filesystem::canonical(root.path()).string());
    EXPECT_EQ(ReadFile(root / "answers.txt"), "in.inp|out.out");
}

TEST(Process, FileNamesAreNeverInterpretedByAShell) {
    testsupport::TempRoot root;
    const std::string odd = "a b;touch hacked 'q\".txt";
    const int pid = StartOrFail({{"touch", odd}, root.path().string(), ""});
    EXPECT_TRUE(platform::WaitProcess(pid, 20));
    EXPECT_TRUE(std::filesystem::exists(root / odd));
    EXPECT_FALSE(std::filesystem::exists(root / "hacked"));
}

// A program that dies by SIGKILL takes the runs that end with it along
// (they get SIGTERM); what the user keeps open (a viewer, an editor) stays.
// The program here is a forked copy of this test that starts two sleepers
// and reports their ids.
TEST(Process, RunsEndWithTheirProgramHoweverItDies) {
    const auto program = testsupport::ForkReporting([] {
        std::string error;
        StartRequest run{{"sleep", "60"}, "", ""};
        run.endWithUs = true;
        return std::array<int, 2>{StartProcess(run, error), StartProcess({{"sleep", "60"}, "", ""}, error)};
    });
    ASSERT_GE(program.pid, 0);
    ASSERT_TRUE(program.reported);
    const std::array<int, 2> ids = program.report;
    ASSERT_NE(ids[0], 0);
    ASSERT_NE(ids[1], 0);
    kill(program.pid, SIGKILL);
    waitpid(program.pid, nullptr, 0);
    EXPECT_TRUE(Gone(ids[0])) << "the run outlived its program";
    EXPECT_FALSE(Ended(ids[1])) << "a viewer was ended with the program";
    kill(ids[1], SIGKILL);
    EXPECT_TRUE(Gone(ids[1]));
}

TEST(Process, StartFailuresGiveZeroAndTheReason) {
    struct Case {
        const char* name;
        StartRequest request;
    };
    const Case cases[] = {
        {"missing program", {{"no-such-program-zemio"}, "", ""}},
        {"missing path", {{"/no/such/dir/prog"}, "", ""}},
        {"no program", {{}, "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(StartProcess(c.request, error), 0);
        EXPECT_EQ(error, "No such file or directory");
    }
}

TEST(Process, EndedAndUnknownIds) {
    EXPECT_TRUE(platform::ProcessEnded(0));
    EXPECT_TRUE(platform::WaitProcessFor(0, 1000));
    const int pid = StartOrFail({{"true"}, "", ""});
    EXPECT_TRUE(platform::WaitProcessFor(pid, 60000));
    EXPECT_EQ(platform::ExitCode(pid), 0);
    platform::EndProcessGroup(pid);  // ending a finished process is harmless
    // An exit status that reads like a signal's is no signal.
    const int exited = StartOrFail({{"sh", "-c", "exit 143"}, "", ""});
    EXPECT_TRUE(platform::WaitProcessFor(exited, 60000));
    EXPECT_EQ(platform::ExitCode(exited), 143);
    EXPECT_FALSE(platform::EndedBySignal(exited));
}

TEST(Process, ForgottenChildrenAreCollected) {
    const int forgotten = StartOrFail({{"true"}, "", ""});
    platform::ForgetProcess(forgotten);
    ASSERT_TRUE(Gone(forgotten));  // ended, not yet collected
    // Polling another child collects the forgotten one once it has ended.
    const int other = StartOrFail({{"sleep", "0.3"}, "", ""});
    EXPECT_TRUE(platform::WaitProcess(other, 20));
    EXPECT_TRUE(kill(forgotten, 0) != 0 && errno == ESRCH) << "a forgotten child lingers";
}

TEST(Process, FindProgram) {
    EXPECT_FALSE(platform::FindProgram("sh").empty());
    EXPECT_EQ(platform::FindProgram("/bin/sh"), "/bin/sh");
    EXPECT_EQ(platform::FindProgram("no-such-program-zemio"), "");
    EXPECT_EQ(platform::FindProgram("/etc/passwd"), "") << "not executable";
    EXPECT_EQ(platform::FindProgram(""), "");
}

// A child nobody waits for any more (an editor the user kept open) is
// collected as soon as it ends while the program serves its events, with no
// other child started or polled: it never lingers as a finished process.
TEST(Process, AForgottenChildIsCollectedWhenItEnds) {
    const int forgotten = StartOrFail({{"sleep", "60"}, "", ""});
    platform::ForgetProcess(forgotten);
    const std::string entry = "/proc/" + std::to_string(forgotten);
    ASSERT_TRUE(std::filesystem::exists(entry));
    kill(forgotten, SIGKILL);
    EXPECT_TRUE(testsupport::PollUntil([&] { return !std::filesystem::exists(entry); }))
        << "the ended child lingers as a finished process";
}

}  // namespace
