// Machine facts from the kernel's own texts: memory in 64 bits (no wrap
// above 4 GB), processor names of several kinds of machine, and the
// temporary folders.
#include "platform/core/SysInfo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "support/TestRoot.h"

namespace {

using platform::MemoryStatus;

TEST(SysInfo, MemoryAbove4GBAndOlderKernels) {
    MemoryStatus m;
    ASSERT_TRUE(
        platform::MemoryStatusFrom("MemTotal:       67108864 kB\nMemFree:  1000 kB\n"
                                   "MemAvailable:   33554432 kB\nSwapTotal:  2097152 kB\n"
                                   "SwapFree:   1048576 kB\n",
                                   m));
    EXPECT_EQ(m.totalPhys, 64LL << 30);
    EXPECT_EQ(m.availPhys, 32LL << 30);
    EXPECT_EQ(m.totalVirt, (64LL << 30) + (2LL << 30));
    EXPECT_EQ(m.availVirt, (32LL << 30) + (1LL << 30));

    ASSERT_TRUE(platform::MemoryStatusFrom("MemTotal: 2048 kB\nMemFree: 1024 kB\n", m));
    EXPECT_EQ(m.availPhys, 1024 * 1024) << "without MemAvailable the free memory counts";

    EXPECT_FALSE(platform::MemoryStatusFrom("", m));
    EXPECT_EQ(m.totalPhys, 0);
    EXPECT_TRUE(platform::ReadMemoryStatus(m));
    EXPECT_GT(m.totalPhys, 0);
}

TEST(SysInfo, ProcessorNames) {
    struct Case {
        const char* name;
        const char* cpuinfo;
        const char* expected;
    };
    const Case cases[] = {
        {"x86", "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i5 \n",
         "Intel(R) Core(TM) i5"},
        {"arm", "processor\t: 0\nBogoMIPS\t: 108.00\n\nHardware\t: BCM2835\n", "BCM2835"},
        {"mips", "system type\t\t: x\ncpu model\t\t: MIPS 24Kc V7.4\n", "MIPS 24Kc V7.4"},
        {"none", "processor\t: 0\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::ProcessorNameFrom(c.cpuinfo), c.expected);
    }
    EXPECT_FALSE(platform::ProcessorName().empty());
    EXPECT_EQ(platform::OsName().rfind("Linux ", 0), 0u);
}

TEST(SysInfo, TempFolderEndsInSlash) {
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    struct Case {
        const char* value;  // nullptr: unset
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, "/tmp/"}, {"", "/tmp/"}, {"/var/tmp", "/var/tmp/"}, {"/scratch/", "/scratch/"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value)
            setenv("TMPDIR", c.value, 1);
        else
            unsetenv("TMPDIR");
        EXPECT_EQ(platform::TempFolder(), c.expected);
    }
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

// Runs body in a forked copy that ends normally (so that what the copy
// registered for its end runs), and returns what body returned (up to 1
// KiB), or "failed".
std::string InCopy(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "failed";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string said = body();
        const bool written = write(fds[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
        close(fds[1]);
        std::exit(written ? 0 : 1);
    }
    close(fds[1]);
    char buffer[1024];
    const ssize_t n = pid > 0 ? read(fds[0], buffer, sizeof buffer) : -1;
    close(fds[0]);
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    return n >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0
               ? std::string(buffer, static_cast<size_t>(n))
               : "failed";
}

// The private folder's path and its mode, as seen from the process that
// made it.
std::string PrivateFolderAndMode() {
    const std::string folder = platform::PrivateTempFolder();
    struct stat st {};
    if (folder.empty() || stat(folder.c_str(), &st) != 0 || st.st_uid != geteuid()) return "none";
    return folder + " " + std::to_string(st.st_mode & 0777);
}

// Each process gets a folder of its own, open to this user alone, in
// XDG_RUNTIME_DIR when that is a folder of this user's alone, else in the
// temporary folder; it is gone once the process has ended (not when a
// forked copy of it ends).
TEST(SysInfo, PrivateTempFolderOfEachProcess) {
    testsupport::TempRoot root;
    const std::filesystem::path runtime = root / "runtime", open = root / "open", temp = root / "tmp";
    for (const auto& folder : {runtime, open, temp}) std::filesystem::create_directories(folder);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    std::filesystem::permissions(open, std::filesystem::perms::all);
    struct Case {
        const char* name;
        const std::filesystem::path* runtime;  // XDG_RUNTIME_DIR, or unset
        const std::filesystem::path* in;       // where the folder is made
    };
    const Case cases[] = {
        {"runtime folder", &runtime, &runtime},
        {"runtime folder open to others", &open, &temp},
        {"no runtime folder", nullptr, &temp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string said = InCopy([&] {
            setenv("TMPDIR", temp.c_str(), 1);
            if (c.runtime)
                setenv("XDG_RUNTIME_DIR", c.runtime->c_str(), 1);
            else
                unsetenv("XDG_RUNTIME_DIR");
            const std::string first = PrivateFolderAndMode();
            // A forked copy that ends leaves the folder to its maker.
            const std::string copy = InCopy([] { return PrivateFolderAndMode(); });
            const bool kept = std::filesystem::exists(first.substr(0, first.find(' ')));
            return first + (copy == first && kept ? "" : " not kept");
        });
        const std::string folder = said.substr(0, said.find(' '));
        EXPECT_EQ(said.substr(said.find(' ') + 1), "448") << said;  // 0700
        EXPECT_EQ(std::filesystem::path(folder).parent_path().parent_path(), *c.in) << folder;
        EXPECT_TRUE(std::filesystem::path(folder).parent_path().filename().string().starts_with("zemio-"));
        EXPECT_FALSE(std::filesystem::exists(folder)) << "left behind";
    }
    EXPECT_NE(InCopy(PrivateFolderAndMode), InCopy(PrivateFolderAndMode)) << "two processes, one folder";
}

}  // namespace
