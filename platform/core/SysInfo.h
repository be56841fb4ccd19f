// Facts about the machine for the About window and the run display.
// Differs from the original platform: the processor is named as the kernel
// reports it (/proc/cpuinfo), memory comes from /proc/meminfo in 64 bits
// (no 4 GB wrap), the system name from uname, and the virtual memory is
// taken as physical memory plus swap.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

struct MemoryStatus {
    std::int64_t totalPhys = 0;  // bytes
    std::int64_t availPhys = 0;  // bytes the programs can still get without swapping
    std::int64_t totalVirt = 0;  // bytes, physical memory plus swap
    std::int64_t availVirt = 0;  // bytes
};

// "model name" (or on other processors "Hardware", "cpu model",
// "Processor") of cpuinfo text; empty when none is given.
std::string ProcessorNameFrom(const std::string& cpuinfo);
// The fields of meminfo text; false when MemTotal is missing.
bool MemoryStatusFrom(const std::string& meminfo, MemoryStatus& status);

// The running machine's processor name; the machine type of uname when
// cpuinfo names none, "(unknown)" when neither does.
std::string ProcessorName();
// False (status all 0) when /proc/meminfo cannot be read.
bool ReadMemoryStatus(MemoryStatus& status);
// System name and release, e.g. "Linux 6.1.0-18-amd64".
std::string OsName();
// $TMPDIR when set, else "/tmp"; always ending in "/".
std::string TempFolder();
// A folder of this process's own for its temporary files (the run
// preparation's logs), ending in "/": made at the first call, with a name
// no other process chooses and open to this user alone (0700), in
// $XDG_RUNTIME_DIR when that is a folder of this user's alone, else in
// TempFolder(); removed with what it holds when the process ends normally
// (a forked copy leaves it). Empty when no such folder can be made.
std::string PrivateTempFolder();

}  // namespace platform
