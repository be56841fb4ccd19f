/*
 * Reports the processor, memory and system names, and supplies folders for temporary files. The
 * processor and memory figures come from /proc text that ForEachField splits into trimmed pairs;
 * the parsers take that text as an argument, so they work on any string, and the readers only
 * fetch it. PrivateTempFolder makes one folder per process at first use and keeps it in
 * g_privateFolder, which the exit handler removes. Those globals have no lock.
 */
#include "platform/core/SysInfo.h"

#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace platform {

namespace {

// This process's own temporary folder once made, and the process that made
// it (a forked copy inherits both and must not remove it at its end).
std::string g_privateFolder;
pid_t g_privateMaker = 0;

void RemovePrivateFolder() {
    if (getpid() != g_privateMaker) return;
    // With an error_code a failed removal is not thrown; an exception leaving an exit handler
    // would call std::terminate.
    std::error_code ec;
    std::filesystem::remove_all(g_privateFolder, ec);
}

// A folder that only its owner, this user, may enter: the kind
// XDG_RUNTIME_DIR names.
bool OwnPrivateFolder(const char* path) {
    struct stat st {};
    // The mask 077 covers the rights of group and others: mode 0700 passes, 0750 does not.
    return path && path[0] == '/' && stat(path, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 077) == 0;
}

std::string ReadText(const char* path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return std::string(s.substr(first, last - first + 1));
}

// Calls take(key, value) for every "key : value" line until it answers true.
template <class Take>
void ForEachField(const std::string& text, Take take) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Only the first colon splits, so a value may hold colons itself.
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        if (take(Trim(std::string_view(line).substr(0, colon)),
                 Trim(std::string_view(line).substr(colon + 1))))
            return;
    }
}

}  // namespace

std::string ProcessorNameFrom(const std::string& cpuinfo) {
    std::string name;
    ForEachField(cpuinfo, [&](const std::string& key, const std::string& value) {
        if (value.empty()) return false;
        if (key == "model name" || key == "Hardware" || key == "cpu model" || key == "Processor")
            name = value;
        // Stops at the first name found, since cpuinfo repeats its fields for each processor.
        return !name.empty();
    });
    return name;
}

bool MemoryStatusFrom(const std::string& meminfo, MemoryStatus& status) {
    status = {};
    bool total = false, avail = false;
    std::int64_t memFree = 0, swapTotal = 0, swapFree = 0;
    ForEachField(meminfo, [&](const std::string& key, const std::string& value) {
        // strtoll stops at the unit: "2048 kB" gives 2048, stored as 2097152 bytes.
        const std::int64_t bytes = std::strtoll(value.c_str(), nullptr, 10) * 1024;  // values are in kB
        if (key == "MemTotal") status.totalPhys = bytes, total = true;
        if (key == "MemAvailable") status.availPhys = bytes, avail = true;
        if (key == "MemFree") memFree = bytes;
        if (key == "SwapTotal") swapTotal = bytes;
        if (key == "SwapFree") swapFree = bytes;
        // Never stops early: the sums below need fields from several lines, in whatever order they
        // come.
        return false;
    });
    if (!avail) status.availPhys = memFree;  // kernels before 3.14 have no MemAvailable
    status.totalVirt = status.totalPhys + swapTotal;
    status.availVirt = status.availPhys + swapFree;
    if (!total) status = {};
    return total;
}

std::string ProcessorName() {
    std::string name = ProcessorNameFrom(ReadText("/proc/cpuinfo"));
    if (name.empty()) {
        utsname u{};
        if (uname(&u) == 0) name = u.machine;
    }
    return name.empty() ? "(unknown)" : name;
}

bool ReadMemoryStatus(MemoryStatus& status) { return MemoryStatusFrom(ReadText("/proc/meminfo"), status); }

std::string OsName() {
    utsname u{};
    if (uname(&u) != 0) return {};
    return std::string(u.sysname) + " " + u.release;
}

std::string TempFolder() {
    const char* env = std::getenv("TMPDIR");
    std::string dir = env && *env ? env : "/tmp";
    // back() needs a non-empty string, which the fallback to /tmp for an unset or empty TMPDIR
    // ensures.
    if (dir.back() != '/') dir += '/';
    return dir;
}

std::string PrivateTempFolder() {
    if (!g_privateFolder.empty()) return g_privateFolder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::vector<std::string> bases;
    if (OwnPrivateFolder(runtime)) bases.push_back(std::string(runtime) + "/");
    bases.push_back(TempFolder());
    for (const std::string& base : bases) {
        std::string folder = base + "zemio-XXXXXX";
        // mkdtemp writes the chosen name over the X's in place and creates the folder with mode
        // 0700; on failure the next base is tried.
        if (!mkdtemp(folder.data())) continue;
        g_privateFolder = folder + "/";
        g_privateMaker = getpid();
        std::atexit(RemovePrivateFolder);
        break;
    }
    // Empty when no base would do; a later call then tries again.
    return g_privateFolder;
}

}  // namespace platform
