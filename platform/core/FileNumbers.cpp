#include "platform/core/FileNumbers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

namespace platform {

namespace {

constexpr int kMaxNumber = 511;

struct OpenFile {
    std::FILE* f = nullptr;
    FileMode mode = FileMode::Input;
    bool writing = false;  // last access wrote: a read must reposition first
    std::string path;      // as opened
    std::string target;    // Output: the file the temporary one replaces
    std::string temp;      // Output: the temporary file being written
    off_t kept = 0;        // Append: the length the file had when opened
    int failure = 0;       // errno of the first failed write, 0 none
    bool wrote = false;    // something was written through the number
};
std::map<int, OpenFile> g_files;

OpenFile* Find(int n) {
    const auto it = g_files.find(n);
    return it == g_files.end() ? nullptr : &it->second;
}

// A stream switching between reading and writing must reposition first.
void Switch(OpenFile& file, bool write) {
    if (file.writing != write) std::fseek(file.f, 0, SEEK_CUR);
    file.writing = write;
}

bool Fail(FileError& error, int code) {
    error.code = code;
    error.text = std::strerror(code);
    return false;
}

// The file an Output of path replaces: a symbolic link's target, so that
// the link stays a link.
std::string ReplacedFile(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string target(real);
    std::free(real);
    return target;
}

// The folder (ending in "/", empty for the current one) and the name of path.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {"", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The temporary files of a save of the file called name: "." name "."
// followed by the six letters or digits that mkostemp fills in.
constexpr const char* kTempPattern = "XXXXXX";
constexpr std::size_t kTempLetters = 6;

std::string TemporaryHead(const std::string& name) { return "." + name + "."; }

bool IsTemporaryOf(const std::string& entry, const std::string& name) {
    const std::string head = TemporaryHead(name);
    if (entry.size() != head.size() + kTempLetters || entry.compare(0, head.size(), head) != 0) return false;
    for (std::size_t i = head.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// A new temporary file beside target, with target's permissions and owner
// (or those a new file gets), locked while this save writes it, so that
// no other save of the same file takes it for a killed one's. -1 with
// errno on failure.
int OpenTemporary(const std::string& target, std::string& temp) {
    struct stat st {};
    const bool existed = stat(target.c_str(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return -1;
    }
    const auto [folder, name] = SplitPath(target);
    temp = folder + TemporaryHead(name) + kTempPattern;
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    flock(fd, LOCK_EX | LOCK_NB);
    if (existed) {
        [[maybe_unused]] const int owned = fchown(fd, st.st_uid, st.st_gid);
        fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    return fd;
}

// Removes the temporary files that saves of target killed while writing
// left beside it. One that a save (of this or another process) is still
// writing is locked and stays.
void RemoveStaleTemporaries(const std::string& target) {
    const auto [folder, name] = SplitPath(target);
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        if (!IsTemporaryOf(entry->d_name, name)) continue;
        const std::string path = folder + entry->d_name;
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlink(path.c_str());
        close(fd);
    }
    closedir(dir);
}

// Whether path is a file its owner marked read-only. The owner's write bit
// decides, not access(2): root may write any file, but a file marked so
// is not meant to be replaced.
bool MarkedReadOnly(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

// The descriptor of path in the given mode, -1 with errno on failure.
int OpenDescriptor(const std::string& path, FileMode mode, bool& readOnly, OpenFile& file) {
    readOnly = false;
    switch (mode) {
        case FileMode::Input:
            return open(path.c_str(), O_RDONLY | O_CLOEXEC);
        case FileMode::Output:
            file.target = ReplacedFile(path);
            return OpenTemporary(file.target, file.temp);
        case FileMode::Append:
            return open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        case FileMode::Binary: {
            const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            if (fd >= 0 || (errno != EACCES && errno != EROFS)) return fd;
            readOnly = true;
            return open(path.c_str(), O_RDONLY | O_CLOEXEC);
        }
    }
    return -1;
}

const char* StreamMode(FileMode mode, bool readOnly) {
    switch (mode) {
        case FileMode::Input:
            return "rb";
        case FileMode::Output:
            return "wb";
        case FileMode::Append:
            return "ab";
        case FileMode::Binary:
            return readOnly ? "rb" : "r+b";
    }
    return "rb";
}

}  // namespace

bool FileError::Missing() const { return code == ENOENT || code == ENOTDIR; }

bool OpenNumbered(int n, const std::string& path, FileMode mode, FileError& error) {
    error = {};
    if (n < 1 || n > kMaxNumber) return Fail(error, EBADF);
    if (Find(n)) return Fail(error, EBUSY);
    if (path.empty()) return Fail(error, ENOENT);
    if ((mode == FileMode::Output || mode == FileMode::Append) && MarkedReadOnly(path)) {
        Fail(error, EACCES);
        error.text = "The file is marked read-only";
        error.readOnly = true;
        return false;
    }
    bool readOnly = false;
    OpenFile file;
    const int fd = OpenDescriptor(path, mode, readOnly, file);
    if (fd < 0) return Fail(error, errno);
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        return Fail(error, EISDIR);
    }
    file.kept = st.st_size;
    file.f = fdopen(fd, StreamMode(mode, readOnly));
    if (!file.f) {
        const int code = errno;
        close(fd);
        if (!file.temp.empty()) unlink(file.temp.c_str());
        return Fail(error, code);
    }
    file.mode = mode;
    file.writing = mode == FileMode::Output || mode == FileMode::Append;
    file.path = path;
    g_files[n] = std::move(file);
    return true;
}

bool IsOpen(int n) { return Find(n) != nullptr; }

std::string OpenPath(int n) {
    const OpenFile* file = Find(n);
    return file ? file->path : std::string();
}

namespace {

// Flushes what was written to the disk and closes the stream; the errno of
// the first failure (an earlier failed write first), 0 when all went well.
int Finish(OpenFile& file) {
    int code = file.failure;
    const auto note = [&code](bool failed) {
        if (failed && code == 0) code = errno != 0 ? errno : EIO;
    };
    if (file.mode == FileMode::Output || file.wrote) {
        errno = 0;
        note(std::fflush(file.f) != 0 || std::ferror(file.f));
        note(fsync(fileno(file.f)) != 0 && errno != EINVAL && errno != EBADF);
    }
    errno = 0;
    note(std::fclose(file.f) != 0);
    return code;
}

// Closes the stream and keeps (commit) or drops what was written; the
// errno of the first failure, 0 when all went well.
int Close(OpenFile& file, bool commit) {
    int code = Finish(file);
    if (!commit && code == 0) code = ECANCELED;
    if (file.mode == FileMode::Output) {
        if (code == 0 && rename(file.temp.c_str(), file.target.c_str()) != 0) code = errno;
        if (code != 0)
            unlink(file.temp.c_str());
        else
            RemoveStaleTemporaries(file.target);
    } else if (file.mode == FileMode::Append && code != 0) {
        [[maybe_unused]] const int cut = truncate(file.path.c_str(), file.kept);
    }
    return code;
}

bool CloseNumber(int n, bool commit, FileError* error) {
    const auto it = g_files.find(n);
    if (it == g_files.end()) return true;
    OpenFile file = std::move(it->second);
    g_files.erase(it);
    const int code = Close(file, commit);
    if (code == 0) return true;
    if (error) Fail(*error, code);
    return false;
}

}  // namespace

bool CloseFile(int n, FileError* error) { return CloseNumber(n, true, error); }

void DiscardFile(int n) { CloseNumber(n, false, nullptr); }

void CloseAllFiles() {
    while (!g_files.empty()) CloseFile(g_files.begin()->first);
}

int FreeFile() {
    for (int n = 1; n <= kMaxNumber; ++n)
        if (!Find(n)) return n;
    return 0;
}

bool LineInput(int n, std::string& line) {
    OpenFile* file = Find(n);
    line.clear();
    if (!file) return false;
    Switch(*file, false);
    // Listings run to hundreds of megabytes: the C library finds the line
    // feed a buffer at a time. A lone CR also ends a line; the stream then
    // steps back to the character after it.
    static char* buffer = nullptr;
    static std::size_t capacity = 0;
    const ssize_t got = getline(&buffer, &capacity, file->f);
    if (got <= 0) return false;
    std::size_t len = static_cast<std::size_t>(got);
    if (buffer[len - 1] == '\n') --len;
    const void* cr = std::memchr(buffer, '\r', len);
    if (cr) {
        const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(cr) - buffer);
        const std::size_t rest = static_cast<std::size_t>(got) - at - 1;
        if (at + 1 < len) std::fseek(file->f, -static_cast<long>(rest), SEEK_CUR);
        len = at;
    }
    line.assign(buffer, len);
    return true;
}

bool Eof(int n) {
    OpenFile* file = Find(n);
    if (!file) return true;
    Switch(*file, false);
    const int c = std::getc(file->f);
    if (c == EOF) return true;
    std::ungetc(c, file->f);
    return false;
}

namespace {

bool Write(OpenFile* file, const void* data, std::size_t size) {
    if (!file) return false;
    Switch(*file, true);
    file->wrote = true;
    errno = 0;
    if (std::fwrite(data, 1, size, file->f) == size) return true;
    if (file->failure == 0) file->failure = errno != 0 ? errno : EIO;
    return false;
}

}  // namespace

bool Print(int n, std::string_view text) { return Write(Find(n), text.data(), text.size()); }

bool PrintLine(int n, std::string_view text) { return Print(n, text) && Print(n, "\r\n"); }

bool Get(int n, void* data, std::size_t size) {
    OpenFile* file = Find(n);
    if (!file) {
        std::memset(data, 0, size);
        return false;
    }
    Switch(*file, false);
    const std::size_t got = std::fread(data, 1, size, file->f);
    std::memset(static_cast<char*>(data) + got, 0, size - got);
    return got == size;
}

bool Put(int n, const void* data, std::size_t size) { return Write(Find(n), data, size); }

bool Seek(int n, std::int64_t pos) {
    OpenFile* file = Find(n);
    if (!file || pos < 0) return false;
    file->writing = false;
    return fseeko(file->f, static_cast<off_t>(pos), SEEK_SET) == 0;
}

std::int64_t Lof(int n) {
    OpenFile* file = Find(n);
    if (!file) return -1;
    std::fflush(file->f);
    struct stat st {};
    return fstat(fileno(file->f), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

}  // namespace platform
