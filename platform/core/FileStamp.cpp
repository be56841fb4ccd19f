/*
 * Tells whether a file's text differs from a version taken earlier, trying the cheapest test
 * first. StampOf asks the file system alone, while VersionOf opens the file, stamps the open
 * descriptor and feeds the bytes to Digest. ChangedSince compares stamps and reads the file again
 * only when they differ at equal size and the earlier version has a digest. The caller keeps the
 * FileVersion between calls.
 */
#include "platform/core/FileStamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace platform {

namespace {

std::int64_t Nanoseconds(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

FileStamp StampOf(const struct stat& s) {
    return {static_cast<std::uint64_t>(s.st_dev), static_cast<std::uint64_t>(s.st_ino),
            static_cast<std::int64_t>(s.st_size), Nanoseconds(s.st_mtim), Nanoseconds(s.st_ctim)};
}

// FNV-1a over the bytes taken eight at a time, each eight as one word: a
// digest tells texts apart, no one chooses them against it.
class Digest {
public:
    // Pieces may be cut anywhere: a part-filled word waits for the next call, so 3 bytes and then
    // 5 digest like 8 at once.
    void Add(const unsigned char* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            m_word |= static_cast<std::uint64_t>(data[i]) << (8 * m_fill);
            if (++m_fill == 8) Mix();
        }
        m_size += size;
    }
    std::uint64_t Value() {
        // The last word is padded with zero bytes; m_size keeps a text apart from the same text
        // with zeros appended.
        if (m_fill > 0) Mix();
        return (m_value ^ m_size) * kPrime;
    }

private:
    void Mix() {
        m_value = (m_value ^ m_word) * kPrime;
        m_value ^= m_value >> 29;
        m_word = 0;
        m_fill = 0;
    }
    static constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t m_value = 14695981039346656037ull, m_word = 0, m_size = 0;
    int m_fill = 0;
};

}  // namespace

FileStamp StampOf(const std::string& path) {
    struct stat s {};
    if (stat(path.c_str(), &s) != 0) return {};
    return StampOf(s);
}

FileVersion VersionOf(const std::string& path) {
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang before the S_ISREG test
    // could turn it down.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    FileVersion version;
    struct stat s {};
    if (fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
        close(fd);
        return {};
    }
    version.stamp = StampOf(s);
    if (version.stamp.size > kDigestedBytes) {
        close(fd);
        return version;
    }
    constexpr std::size_t kPiece = 1 << 16;
    const auto buffer = std::make_unique<unsigned char[]>(kPiece);
    Digest digest;
    for (;;) {
        const ssize_t got = read(fd, buffer.get(), kPiece);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            close(fd);
            return {};
        }
        if (got == 0) break;
        digest.Add(buffer.get(), static_cast<std::size_t>(got));
    }
    close(fd);
    version.digest = digest.Value();
    version.digested = true;
    return version;
}

bool ChangedSince(const std::string& path, const FileVersion& version) {
    const FileStamp now = StampOf(path);
    if (now.size < 0) return false;
    if (version.stamp.size < 0) return true;
    if (now == version.stamp) return false;
    if (!version.digested || now.size != version.stamp.size) return true;
    const FileVersion read = VersionOf(path);
    // No digest now means the file became unreadable or outgrew the limit meanwhile, which counts
    // as changed.
    return !read.digested || read.digest != version.digest;
}

}  // namespace platform
