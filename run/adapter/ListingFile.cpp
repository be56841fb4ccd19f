#include "run/adapter/ListingFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace adapter {

namespace {

constexpr std::string_view kError = "ERROR";
// Symbolic links followed from a name at most, as the kernel does.
constexpr int kMaxLinks = 40;

// Copies the file open as from into to from its start, and cuts to at the
// end of it; 0, or the errno of the failure.
int CopyInto(int from, int to) {
    static char buffer[64 * 1024];
    off_t at = 0;
    for (;;) {
        const ssize_t got = pread(from, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = pwrite(to, buffer + done, static_cast<size_t>(got - done), at + done);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return put == 0 ? EIO : errno;
            done += put;
        }
        at += got;
    }
    return ftruncate(to, at) == 0 ? 0 : errno;
}

// The file that name leads to: name itself, or where its symbolic links
// lead (also to a file that is not there yet); empty, with errno set, for
// links that lead round in a loop or cannot be read.
fs::path LeadsTo(fs::path name) {
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat st {};
        if (lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
        char link[PATH_MAX];
        const ssize_t n = readlink(name.c_str(), link, sizeof link - 1);
        if (n < 0) return {};
        const fs::path next(std::string(link, static_cast<size_t>(n)));
        name = next.is_absolute() ? next : name.parent_path() / next;
    }
    errno = ELOOP;
    return {};
}

// Writes the new text into target itself, so that its other hard links
// keep leading to it; the room is taken first, so that a full disk fails
// the write before it starts. A failure past the start renames temp over
// target, which then holds the new text whole under this name. 0, or the
// errno of the failure.
int WriteThrough(const fs::path& temp, const fs::path& target) {
    const int to = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (to < 0) return errno;
    const int from = open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    int code = from < 0 || fstat(from, &st) != 0 ? errno : 0;
    if (code == 0 && fallocate(to, FALLOC_FL_KEEP_SIZE, 0, std::max<off_t>(st.st_size, 1)) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        code = errno;
    bool copied = false;
    if (code == 0) {
        copied = CopyInto(from, to) == 0;
        if (!copied && rename(temp.c_str(), target.c_str()) != 0) code = errno;
    }
    if (from >= 0) close(from);
    close(to);
    if (copied) unlink(temp.c_str());
    return code;
}

// Renames temp over target where both lie on one file system; otherwise
// copies it into a new file beside target first and renames that. 0, or
// the errno of the failure.
int RenameOver(const fs::path& temp, const fs::path& target) {
    if (rename(temp.c_str(), target.c_str()) == 0) return 0;
    if (errno != EXDEV) return errno;
    std::string beside =
        (target.parent_path() / ("." + target.filename().string() + ".zemio-listing-XXXXXX")).string();
    const int to = mkostemp(beside.data(), O_CLOEXEC);
    if (to < 0) return errno;
    const int from = open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    int code = from < 0 || fstat(from, &st) != 0 ? errno : CopyInto(from, to);
    if (code == 0 && fchmod(to, st.st_mode & 07777) != 0) code = errno;
    if (close(to) != 0 && code == 0) code = errno;
    if (from >= 0) close(from);
    if (code == 0 && rename(beside.c_str(), target.c_str()) != 0) code = errno;
    if (code != 0) unlink(beside.c_str());
    if (code == 0) unlink(temp.c_str());
    return code;
}

}  // namespace

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

ListingFile::ListingFile(fs::path path) : m_temp(std::move(path)) { m_temp += ".part"; }

ListingFile::~ListingFile() {
    if (m_fd >= 0) close(m_fd);
    if (!m_placed) unlink(m_temp.c_str());
}

bool ListingFile::Open() {
    unlink(m_temp.c_str());
    m_fd = open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return m_fd >= 0;
}

void ListingFile::Write(std::string_view text) {
    Remember(text);
    m_failed = m_failed || !WriteAll(m_fd, text);
}

bool ListingFile::Close() {
    const bool closed = close(m_fd) == 0;
    m_fd = -1;
    return closed && !m_failed;
}

bool ListingFile::PlaceAt(const fs::path& name, std::string& why) {
    m_placed = PlaceFile(m_temp, name, why);
    return m_placed;
}

void ListingFile::Remember(std::string_view text) {
    m_text = m_text || text.find_first_not_of(" \t\r\n") != std::string_view::npos;
    if (!m_error) {
        // The word may stand across two pieces.
        const size_t keep = std::min(m_tail.size(), kError.size() - 1);
        const std::string joint =
            m_tail.substr(m_tail.size() - keep) + std::string(text.substr(0, kError.size()));
        m_error = joint.find(kError) != std::string::npos || text.find(kError) != std::string_view::npos;
    }
    if (text.size() >= kTail) {
        m_tail.assign(text.substr(text.size() - kTail));
        return;
    }
    m_tail.append(text);
    if (m_tail.size() > 2 * kTail) m_tail.erase(0, m_tail.size() - kTail);
}

bool PlaceFile(const fs::path& temp, const fs::path& name, std::string& why) {
    const fs::path target = LeadsTo(name);
    struct stat st {};
    int code = target.empty() ? errno : 0;
    const bool exists = code == 0 && stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) code = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    if (code == 0 && exists && st.st_nlink > 1) {
        code = WriteThrough(temp, target);
    } else if (code == 0) {
        // The new file keeps the old one's permissions.
        if (exists) chmod(temp.c_str(), st.st_mode & 07777);
        code = RenameOver(temp, target);
    }
    if (code == 0) return true;
    why = code == EINVAL ? "it is no regular file" : std::strerror(code);
    if (!target.empty() && target != name) why += " (it leads to " + target.string() + ")";
    return false;
}

fs::path PartialListing(const fs::path& listing) {
    std::string ext = listing.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    fs::path partial = listing;
    if (ext != ".out") return partial += ".partial";
    return partial.replace_extension(".partial" + listing.extension().string());
}

}  // namespace adapter
