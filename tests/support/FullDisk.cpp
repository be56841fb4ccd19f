/*
 * One attempt to mount, made in the constructor, decides how Fill() makes writes fail and which of
 * the two the destructor undoes, the mount or the process-wide file-size limit.
 */
#include "support/FullDisk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <set>
#include <vector>

namespace testsupport {

namespace {

constexpr const char* kFiller = ".filler";
rlimit g_savedLimit{};

}  // namespace

FullDisk::FullDisk(std::filesystem::path folder) : m_folder(std::move(folder)) {
    std::filesystem::create_directories(m_folder);
    m_mounted = geteuid() == 0 && mount("tmpfs", m_folder.c_str(), "tmpfs", 0, "size=64k,mode=0777") == 0;
}

FullDisk::~FullDisk() {
    if (m_limited) setrlimit(RLIMIT_FSIZE, &g_savedLimit);
    // A lazy unmount goes through even while a file in the folder is still open.
    if (m_mounted) umount2(m_folder.c_str(), MNT_DETACH);
}

void FullDisk::Fill() {
    if (!m_mounted) {
        // Must come before the limit: by default this signal ends the process, while ignored it
        // lets write() fail with EFBIG.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &g_savedLimit);
        rlimit none = g_savedLimit;
        // Only the soft limit drops; the untouched hard limit lets the destructor raise it again
        // without privileges.
        none.rlim_cur = 0;
        m_limited = setrlimit(RLIMIT_FSIZE, &none) == 0;
        return;
    }
    const int fd = open((m_folder / kFiller).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const std::vector<char> block(4096, 'x');
    // Each size repeats until a write fails or falls short, then halves: 4096, 2048, down to 1, so
    // no smaller gap is left.
    for (std::size_t size = block.size(); size > 0; size /= 2)
        while (write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    close(fd);
}

std::string FullDisk::Names() const {
    // Directory order is unspecified; the set sorts, so files b and a give "a b".
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder))
        if (entry.path().filename() != kFiller) names.insert(entry.path().filename().string());
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
}

}  // namespace testsupport
