// Machine facts from the kernel's own texts: memory in 64 bits (no wrap
// above 4 GB), processor names of several kinds of machine, and the
// temporary folder.
#include "platform/core/SysInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace
