// The program killed during an engine run: a copy of this test program runs
// one victim test (a disabled test, which a normal run leaves out) that
// starts a busy engine run the way the program does; once nec2c is busy the
// copy is killed with SIGKILL, and the engine adapter and nec2c must end with
// it and write no listing.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/core/Process.h"
#include "support/Poll.h"
#include "support/ProcessState.h"
#include "support/TestRoot.h"
#include "support/Tools.h"

namespace testsupport {

// A deck nec2c works on for half a minute (2,500 segments).
inline constexpr const char* kBusyDeck =
    "CM busy\r\nCE\r\nGW 1 2500 0 0 -250 0 0 250 .001\r\nGE 0\r\nEX 0 1 1250 0 1 0\r\nFR 0 1 0 0 14 0\r\nEN\r\n";

// The state letter of a process (R, S, T for stopped, Z for a zombie...), or
// 0 when it is gone.
inline char ProcessState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return 0;
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : 0;
}

// The process is gone, or a zombie that nobody waits for.
inline bool ProcessGone(pid_t pid) {
    const char state = ProcessState(pid);
    return state == 0 || state == 'Z';
}

// The parent of a process, 0 when it is gone.
inline pid_t ParentOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return 0;
    const auto close = line.rfind(')');
    if (close == std::string::npos) return 0;
    char state = 0;
    pid_t parent = 0;
    std::istringstream rest(line.substr(close + 2));
    rest >> state >> parent;
    return parent;
}

// Runs the victim (a gtest filter naming one disabled test of this program)
// in a copy of this program with nec2c behind a stand-in that records its
// process id, kills the copy once nec2c runs, and checks the ends.
inline void KillDuringEngineRun(const std::string& victim) {
    REQUIRE_TOOL("nec2c");
    const std::string nec2c = platform::FindProgram("nec2c");
    TempRoot pids;
    const std::filesystem::path pidFile = pids / "engine.pid";
    pids.write("nec2c", "#!/bin/sh\necho $$ > '" + pidFile.string() + ".part'\nmv '" + pidFile.string() +
                            ".part' '" + pidFile.string() + "'\nexec '" + nec2c + "' \"$@\"\n");
    std::filesystem::permissions(pids / "nec2c", std::filesystem::perms::owner_all);
    EnvVar engine("ZEMIO_NEC2C", (pids / "nec2c").c_str());
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string error;
    const int copy = platform::StartProcess(
        {{self, "--gtest_filter=" + victim, "--gtest_also_run_disabled_tests"}, "", ""}, error);
    ASSERT_NE(copy, 0) << error;
    const bool busy =
        PollUntil([&] { return std::filesystem::exists(pidFile) || platform::ProcessEnded(copy); }, 60000);
    if (!busy || !std::filesystem::exists(pidFile)) {
        platform::EndProcessGroup(copy, 100);
        FAIL() << "the victim " << victim << " started no engine";
    }
    const pid_t engineId = std::stoi(ReadFile(pidFile));
    const pid_t adapter = ParentOf(engineId);
    const std::filesystem::path root = std::filesystem::read_symlink("/proc/" + std::to_string(copy) + "/cwd");
    ASSERT_NE(adapter, copy) << "nec2c runs straight from the program, not through the adapter";
    ASSERT_EQ(ParentOf(adapter), copy) << "the adapter is no child of the program";
    const auto killed = std::filesystem::file_time_type::clock::now();
    kill(copy, SIGKILL);
    EXPECT_TRUE(platform::WaitProcessFor(copy, 60000));
    EXPECT_TRUE(PollUntil([&] { return ProcessGone(adapter) && ProcessGone(engineId); }))
        << "the adapter or nec2c outlived the program";
    // Whatever was left would write its listing now.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root / "out", ec)) {
        if (entry.path().extension() == ".out") {
            EXPECT_LT(entry.last_write_time(), killed) << entry.path() << " was written after the program died";
        }
    }
    // The copy could not remove its own temporary root.
    if (root.filename().string().starts_with("zemio-root-")) std::filesystem::remove_all(root, ec);
}

}  // namespace testsupport
