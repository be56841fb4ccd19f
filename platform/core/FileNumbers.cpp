#include "platform/core/FileNumbers.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr int kMaxNumber = 511;
// Bytes an Input file reads ahead at a time.
constexpr std::size_t kAheadBytes = 64 * 1024;

// What an Input file has read ahead of its place.
struct Ahead {
    std::unique_ptr<char[]> data;  // kAheadBytes, taken at the first read
    std::size_t pos = 0, len = 0;  // the next byte, the bytes held
    bool end = false;              // the file was read to its end
};

struct OpenFile {
    std::FILE* f = nullptr;  // Output, Append, Binary
    int fd = -1;             // Input: read through ahead
    Ahead ahead;
    FileMode mode = FileMode::Input;
    bool writing = false;   // last access wrote: a read must reposition first
    std::string path;       // as opened
    std::string target;     // Output: the file the temporary one replaces
    std::string temp;       // Output: the temporary's name (empty while it has none)
    int lock = -1;          // Output: a second descriptor of it that holds its lock until the rename
    std::string letters;    // Output: the six letters of the texts it keeps
    std::string inode;      // Output: the target's inode, as those names hold it (empty: a new file)
    bool owned = true;      // Output: the temporary has the target's owner
    bool keepTemp = false;  // Output: the temporary holds the only whole new text beside a cut file
    bool ownName = false;   // Output: the name gets a file of its own (Links::Replaced)
    bool marked = false;    // Output: an in-place write gave the target its kept folder (kKeptAttribute)
    std::string markBefore; // Output: the target's kept folder before that, to be put back
    off_t kept = 0;         // Append: the length the file had when opened
    int failure = 0;        // errno of the first failed write (Input: read), 0 none
    bool wrote = false;     // something was written through the number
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

// The texts a save keeps beside the file it writes, each named "." name,
// a mark of this program's own, six letters or digits (the same for the
// texts of one save) and, where the file was there, "-" and its inode, so
// that they are found under every name of the file: the new text once it
// is whole, the copy of the old text an in-place write makes, and the
// temporary file itself where the file system has no unnamed files (a
// text that may not have been written to its end). No user or other
// program chooses such names, so no file of theirs is ever taken for one.
constexpr const char* kTempMark = ".zemio-save-";
constexpr const char* kNewMark = ".zemio-new-";
constexpr const char* kOldMark = ".zemio-old-";
constexpr std::size_t kTempLetters = 6;
// The extended attribute an in-place write gives the file while it writes:
// the folder its texts are kept in, so that a name of the file in another
// folder (a hard link) finds them too.
constexpr const char* kKeptAttribute = "user.zemio.kept";

bool IsLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string KeptName(const std::string& folder, const std::string& name, const char* mark,
                     const std::string& letters, const std::string& inode) {
    return folder + "." + name + mark + letters + (inode.empty() ? "" : "-" + inode);
}

// A folder entry read as a text a save kept: the name of the file, the
// mark, the letters and the inode (empty in the form without one).
struct KeptEntry {
    std::string name;
    const char* mark = nullptr;
    std::string letters, inode;
};

bool ParseKept(const std::string& entry, KeptEntry& kept) {
    for (const char* mark : {kTempMark, kNewMark, kOldMark}) {
        const std::size_t at = entry.rfind(mark);
        if (entry.empty() || entry[0] != '.' || at == std::string::npos || at < 2) continue;
        const std::string rest = entry.substr(at + std::strlen(mark));
        const std::string tail = rest.size() >= kTempLetters ? rest.substr(kTempLetters) : std::string("?");
        if (!std::all_of(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(std::min(rest.size(), kTempLetters)),
                         IsLetterOrDigit) ||
            (!tail.empty() && (tail[0] != '-' || !AllDigits(std::string_view(tail).substr(1)))))
            continue;
        kept = {entry.substr(1, at - 1), mark, rest.substr(0, kTempLetters), tail.empty() ? "" : tail.substr(1)};
        return true;
    }
    return false;
}

// The call a test hands to see each step of a save; empty: none.
SaveStepCall& Steps() {
    static SaveStepCall call;
    return call;
}

void Step(const char* step) {
    if (Steps()) Steps()(step);
}

// Whether another open file (this process's or another's) holds a lock on
// the file at path: a save still writing it. A name that no longer leads
// to the file looked at counts as held.
bool LockedByASave(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return true;
    struct stat st {};
    struct stat now {};
    const bool free = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                      lstat(path.c_str(), &now) == 0 && now.st_ino == st.st_ino && now.st_dev == st.st_dev;
    close(fd);
    return !free;
}

// Six random letters or digits.
std::string RandomTail() {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kTempLetters] = {};
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // Without the kernel's random source yet: the clock and the process.
        auto x = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                 (static_cast<std::uint64_t>(getpid()) << 40);
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(x >> (8 * (&b - bytes)));
    }
    std::string tail;
    for (const unsigned char b : bytes) tail += kLetters[b % (sizeof kLetters - 1)];
    return tail;
}

// The path through which an open unnamed file can be given a name.
std::string OwnDescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// An unnamed file in the folder, locked: it gets a name only once its text
// is whole (NameKept), so that a save killed before leaves nothing behind.
// -1 with errno when the folder's file system has no unnamed files (or
// there is no /proc to name them through).
int UnnamedLockedFile(const std::string& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    if (access(OwnDescriptorPath(fd).c_str(), F_OK) != 0) {
        close(fd);
        errno = EOPNOTSUPP;
        return -1;
    }
    flock(fd, LOCK_EX | LOCK_NB);
    return fd;
}

// Gives the temporary open as fd (named temp, or unnamed when temp is
// empty) the name kept; temp becomes it. The errno of a failure, 0 done.
int NameKept(int fd, std::string& temp, const std::string& kept) {
    const int done = temp.empty() ? linkat(AT_FDCWD, OwnDescriptorPath(fd).c_str(), AT_FDCWD, kept.c_str(),
                                           AT_SYMLINK_FOLLOW)
                                  : rename(temp.c_str(), kept.c_str());
    if (done != 0) return errno;
    temp = kept;
    return 0;
}

// A new temporary file beside target, locked until the save's rename is
// done, so that no other save takes it for a killed one's. It has no name
// (temp empty) until its text is whole; where the file system has no
// unnamed files it is named with the temporary mark, the letters and the
// inode at once, and letters become its own. It gets target's permissions
// and owner (or those a new file gets: also where target is a link the new
// file replaces, ownName); owned tells whether the owner could be given.
// -1 with errno on failure.
int OpenTemporary(const std::string& target, std::string& letters, const std::string& inode,
                  std::string& temp, bool& owned, bool ownName = false) {
    struct stat st {};
    const bool existed = (ownName ? lstat(target.c_str(), &st) : stat(target.c_str(), &st)) == 0 &&
                         S_ISREG(st.st_mode) && (!ownName || st.st_nlink == 1);
    const auto [folder, name] = SplitPath(target);
    temp.clear();
    int fd = UnnamedLockedFile(folder);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL || errno == ENOENT)) {
        // No unnamed files here: named first, locked at once.
        temp = KeptName(folder, name, kTempMark, "XXXXXX", inode);
        const int suffix = inode.empty() ? 0 : static_cast<int>(inode.size() + 1);
        fd = mkostemps(temp.data(), suffix, O_CLOEXEC);
        if (fd >= 0) flock(fd, LOCK_EX | LOCK_NB);
        letters = temp.substr(temp.size() - static_cast<std::size_t>(suffix) - kTempLetters, kTempLetters);
    }
    if (fd < 0) return -1;
    owned = true;
    if (existed) {
        owned = fchown(fd, st.st_uid, st.st_gid) == 0;
        fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    return fd;
}

// The name of the user with that id, else the id.
std::string UserName(uid_t uid) {
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found) return found->pw_name;
    return "the user of id " + std::to_string(uid);
}

// Whether the file at path is one this user may not write, and error then
// says why, as a refusal of the file (readOnly): a file its owner marked
// read-only (no owner write bit: root would be let through by the system,
// but a file marked so is not meant to be replaced), or, where users count
// (a user's file, users), one the system gives this user no right to
// write (another user's file in a folder anyone may write: renaming over
// it would take it from its owner). With follow false (a name that gets a
// file of its own) a symbolic link at path is looked at itself (a link is
// never marked), and users count only where path is the file's one name:
// a link replaced takes nothing from the file it shared.
bool Unwritable(const std::string& path, bool follow, bool users, FileError& error) {
    struct stat st {};
    const int found = follow ? stat(path.c_str(), &st) : lstat(path.c_str(), &st);
    if (found != 0 || !S_ISREG(st.st_mode)) return false;
    users = users && (follow || st.st_nlink == 1);
    std::string why;
    if ((st.st_mode & S_IWUSR) == 0)
        why = "The file is marked read-only";
    else if (users && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES)
        why = st.st_uid == geteuid() ? "You have no right to write the file"
                                     : "You have no right to write the file: it belongs to " + UserName(st.st_uid);
    if (why.empty()) return false;
    Fail(error, EACCES);
    error.text = why;
    error.readOnly = true;
    return true;
}

// Refuses what is not a regular file: a folder as "Is a directory", a FIFO,
// socket or device by its kind (opening one could wait for good).
bool RefuseKind(FileError& error, mode_t kind) {
    if (S_ISDIR(kind)) return Fail(error, EISDIR);
    Fail(error, EINVAL);
    error.text = S_ISFIFO(kind)   ? "Not a regular file: a FIFO (named pipe)"
                 : S_ISSOCK(kind) ? "Not a regular file: a socket"
                                  : "Not a regular file: a device";
    return false;
}

// The descriptor of path in the given mode, -1 with errno on failure. Files
// are opened without waiting (a FIFO put there since it was looked at must
// not block the open); the caller checks the kind and makes it blocking.
int OpenDescriptor(const std::string& path, FileMode mode, bool& readOnly, OpenFile& file) {
    constexpr int kOpen = O_CLOEXEC | O_NONBLOCK;
    readOnly = false;
    switch (mode) {
        case FileMode::Input:
            return open(path.c_str(), O_RDONLY | kOpen);
        case FileMode::Output: {
            file.target = file.ownName ? path : ReplacedFile(path);
            struct stat st {};
            if (!file.ownName && stat(file.target.c_str(), &st) == 0) file.inode = std::to_string(st.st_ino);
            file.letters = RandomTail();
            return OpenTemporary(file.target, file.letters, file.inode, file.temp, file.owned, file.ownName);
        }
        case FileMode::Append:
            return open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | kOpen, 0666);
        case FileMode::Binary: {
            const int fd = open(path.c_str(), O_RDWR | O_CREAT | kOpen, 0666);
            if (fd >= 0 || (errno != EACCES && errno != EROFS)) return fd;
            readOnly = true;
            return open(path.c_str(), O_RDONLY | kOpen);
        }
    }
    return -1;
}

// The stream of a file written (Input files are read without one).
const char* StreamMode(FileMode mode, bool readOnly) {
    if (mode == FileMode::Output) return "wb";
    if (mode == FileMode::Append) return "ab";
    return readOnly ? "rb" : "r+b";
}

// The call Input files are read through; empty: read(2).
ReadCall& Reading() {
    static ReadCall call;
    return call;
}

// Up to size bytes of an Input file at its place (a signal's interruption
// read again); 0 at the end, -1 after a failure, which the file keeps.
std::ptrdiff_t ReadSome(OpenFile& file, char* data, std::size_t size) {
    for (;;) {
        errno = 0;
        const std::ptrdiff_t got = Reading() ? Reading()(file.fd, data, size) : read(file.fd, data, size);
        if (got > 0) return got;
        if (got == 0) {
            file.ahead.end = true;
            return 0;
        }
        if (errno == EINTR) continue;
        file.failure = errno != 0 ? errno : EIO;
        return -1;
    }
}

// Whether an Input file has a byte ready at its place: the next piece is
// read when the last is used up. False at the end and after a failed read.
bool Ready(OpenFile& file) {
    Ahead& a = file.ahead;
    if (a.pos < a.len) return true;
    if (a.end || file.failure != 0) return false;
    if (!a.data) a.data = std::make_unique<char[]>(kAheadBytes);
    const std::ptrdiff_t got = ReadSome(file, a.data.get(), kAheadBytes);
    a.pos = 0;
    a.len = got > 0 ? static_cast<std::size_t>(got) : 0;
    return got > 0;
}

// Up to size bytes of an Input file into data: first what was read ahead,
// then straight from the file. Fewer at the end or after a failed read.
std::size_t ReadAhead(OpenFile& file, char* data, std::size_t size) {
    Ahead& a = file.ahead;
    std::size_t got = std::min(size, a.len - a.pos);
    if (got > 0) std::memcpy(data, a.data.get() + a.pos, got);
    a.pos += got;
    while (got < size && !a.end && file.failure == 0) {
        const std::ptrdiff_t more = ReadSome(file, data + got, size - got);
        if (more > 0) got += static_cast<std::size_t>(more);
    }
    return got;
}

}  // namespace

bool FileError::Missing() const { return code == ENOENT || code == ENOTDIR; }

bool OpenNumbered(int n, const std::string& path, FileMode mode, FileError& error, Links links) {
    error = {};
    if (n < 1 || n > kMaxNumber) return Fail(error, EBADF);
    if (Find(n)) return Fail(error, EBUSY);
    if (path.empty()) return Fail(error, ENOENT);
    const bool ownName = mode == FileMode::Output && links == Links::Replaced;
    if ((mode == FileMode::Output || mode == FileMode::Append) && Unwritable(path, !ownName, true, error))
        return false;
    // Only regular files are opened: looked at first, so that no device is
    // opened at all, and checked again on the descriptor.
    struct stat st {};
    const int found = ownName ? lstat(path.c_str(), &st) : stat(path.c_str(), &st);
    if (found == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return RefuseKind(error, st.st_mode);
    bool readOnly = false;
    OpenFile file;
    file.ownName = ownName;
    const int fd = OpenDescriptor(path, mode, readOnly, file);
    if (fd < 0) return Fail(error, errno);
    const auto abandon = [&](int code) {
        if (!file.temp.empty()) unlink(file.temp.c_str());
        close(fd);
        return Fail(error, code);
    };
    if (fstat(fd, &st) != 0) return abandon(errno);
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        return RefuseKind(error, st.st_mode);
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.kept = st.st_size;
    if (mode == FileMode::Input) {
        file.fd = fd;
    } else {
        file.f = fdopen(fd, StreamMode(mode, readOnly));
        if (!file.f) return abandon(errno);
    }
    if (mode == FileMode::Output) {
        file.lock = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        Step("temporary made");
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

// Names the temporary file of an Output, which holds the whole new text
// now that every byte is with the system, as a whole text kept beside the
// target (KeptName): a kill from here until the text is in the target's
// place leaves it for KilledSaves. Before, it had no name (or the
// temporary one). The errno of a failure, 0 when done.
int MarkWhole(OpenFile& file) {
    const auto [folder, name] = SplitPath(file.target);
    for (int attempt = 0;; ++attempt) {
        const int code = NameKept(file.lock, file.temp, KeptName(folder, name, kNewMark, file.letters, file.inode));
        if (code != EEXIST || attempt == 100) {
            if (code == 0) Step("new text kept");
            return code;
        }
        file.letters = RandomTail();
    }
}

// Flushes what was written to the disk and closes the stream; the errno of
// the first failure (an earlier failed write first; for an Input file its
// failed read), 0 when all went well. The whole text of an Output that is
// kept (commit) is marked so (MarkWhole) before it is flushed to the disk.
int Finish(OpenFile& file, bool commit) {
    if (!file.f) {
        close(file.fd);
        return file.failure;
    }
    int code = file.failure;
    const auto note = [&code](bool failed) {
        if (failed && code == 0) code = errno != 0 ? errno : EIO;
    };
    if (file.mode == FileMode::Output || file.wrote) {
        errno = 0;
        note(std::fflush(file.f) != 0 || std::ferror(file.f));
        if (code == 0 && commit && file.mode == FileMode::Output) code = MarkWhole(file);
        note(fsync(fileno(file.f)) != 0 && errno != EINVAL && errno != EBADF);
    }
    errno = 0;
    note(std::fclose(file.f) != 0);
    return code;
}

// Copies the whole of from (a file of size bytes) over the start of to and
// cuts to there, then flushes it to the disk; the errno of a failure, 0
// when all was written. step (when given) is told after each piece.
int CopyOver(int from, int to, off_t size, const char* step = nullptr) {
    std::unique_ptr<char[]> buffer = std::make_unique<char[]>(kAheadBytes);
    for (off_t at = 0; at < size;) {
        const ssize_t got = pread(from, buffer.get(), kAheadBytes, at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return got == 0 ? EIO : errno;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put =
                pwrite(to, buffer.get() + done, static_cast<std::size_t>(got - done), at + done);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return put == 0 ? EIO : errno;
            done += put;
        }
        at += got;
        if (step) Step(step);
    }
    if (ftruncate(to, size) != 0 || fsync(to) != 0) return errno;
    return 0;
}

// The size of the file open as fd, -1 when it cannot be looked at.
off_t SizeOf(int fd) {
    struct stat st {};
    return fstat(fd, &st) == 0 ? st.st_size : -1;
}

// Flushes the names in the folder of path to the disk.
void SyncFolder(const std::string& path) {
    const std::string folder = SplitPath(path).first;
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Copies the old text of the target (open as target, size bytes) into a
// temporary file of its own, flushed to the disk, and only then names it
// kept (unnamed until then, a kill before leaves nothing of it). The copy
// stays open (and locked) as backup; -1 with the errno in code on failure.
int KeepOldText(OpenFile& file, int target, off_t size, const std::string& kept, int& code) {
    std::string temp, letters = file.letters;
    bool owned = true;
    const int backup = OpenTemporary(file.target, letters, file.inode, temp, owned);
    if (backup < 0) {
        code = errno != 0 ? errno : EIO;
        return -1;
    }
    code = CopyOver(target, backup, size);
    Step("old text copied");
    if (code == 0) code = NameKept(backup, temp, kept);
    if (code == 0) {
        SyncFolder(kept);
        Step("old text kept");
        return backup;
    }
    if (!temp.empty()) unlink(temp.c_str());
    close(backup);
    return -1;
}

// The folder of path as an absolute path ending in "/", empty when it
// cannot be told.
std::string AbsoluteFolder(const std::string& path) {
    const std::string folder = SplitPath(path).first;
    char* real = realpath(folder.empty() ? "." : folder.c_str(), nullptr);
    if (!real) return {};
    std::string absolute(real);
    std::free(real);
    return absolute.ends_with('/') ? absolute : absolute + "/";
}

// Gives the target the folder its texts are kept in (kKeptAttribute), so
// that the next open by any of its names finds them; where the file
// system keeps no such attributes, its own folder is looked in only.
void MarkKeptFolder(OpenFile& file) {
    std::vector<char> before(4096);
    const ssize_t got = getxattr(file.target.c_str(), kKeptAttribute, before.data(), before.size());
    if (got > 0) file.markBefore.assign(before.data(), static_cast<std::size_t>(got));
    const std::string folder = AbsoluteFolder(file.target);
    file.marked = !folder.empty() &&
                  setxattr(file.target.c_str(), kKeptAttribute, folder.data(), folder.size(), 0) == 0;
}

// Once none of its texts is kept: the target's kept folder as it was.
void PutMarkBack(OpenFile& file) {
    if (!file.marked) return;
    file.marked = false;
    if (file.markBefore.empty())
        removexattr(file.target.c_str(), kKeptAttribute);
    else
        setxattr(file.target.c_str(), kKeptAttribute, file.markBefore.data(), file.markBefore.size(), 0);
}

// Writes the new text (the whole temporary file, flushed to the disk and
// named as a whole text kept, MarkWhole) into the target itself, so that
// its other hard links keep leading to it and its owner stays: a rename
// would give the name a file of its own. First a copy of the old text is
// named beside it too, and the file told where they are (KilledSaves): a
// kill during the write leaves both for the next open to offer, by any of
// the file's names. The room for the new text is taken before it is
// written, and a write that fails puts the old text back (failing that,
// the copy takes the name: the old text whole under it, the links split).
// The old text's copy goes once the new text is in place, then the new
// one's (Close), so that a kill in between leaves only a copy of what the
// file holds. The errno of the write's failure, 0 when all went well.
int WriteInPlace(OpenFile& file) {
    const int target = open(file.target.c_str(), O_RDWR | O_CLOEXEC);
    if (target < 0) return errno;
    flock(target, LOCK_EX);  // one in-place write of the file at a time
    const off_t size = SizeOf(file.lock), oldSize = SizeOf(target);
    const auto [folder, name] = SplitPath(file.target);
    const std::string oldName = KeptName(folder, name, kOldMark, file.letters, file.inode);
    int code = size < 0 || oldSize < 0 ? EIO : 0;
    const int backup = code == 0 ? KeepOldText(file, target, oldSize, oldName, code) : -1;
    if (code == 0 && size > oldSize && fallocate(target, FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        code = errno;
    bool dropOld = backup >= 0;
    if (code == 0) {
        code = CopyOver(file.lock, target, size, "a piece written in place");
        if (code != 0 && CopyOver(backup, target, oldSize) != 0) {
            // The old text takes the name whole; failing that, both texts
            // stay beside the file for the next open to offer.
            dropOld = false;
            file.keepTemp = rename(oldName.c_str(), file.target.c_str()) != 0;
        }
    }
    if (dropOld) unlink(oldName.c_str());
    if (code == 0) Step("old text dropped");
    if (backup >= 0) close(backup);
    close(target);
    return code;
}

// Whether the new text goes into the target itself: where the temporary
// could not be given the target's owner, or the file has other hard links
// (unless the name gets a file of its own: its links are not followed,
// but the file that is the name's own keeps its owner all the same).
bool GoesInPlace(const OpenFile& file) {
    struct stat st {};
    return stat(file.target.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           (!file.owned || (!file.ownName && st.st_nlink > 1));
}

// Puts the new text in the target's place: renamed over it, or written
// into it (inPlace). The errno of a failure.
int Replace(OpenFile& file, bool inPlace) {
    if (inPlace) {
        const int code = WriteInPlace(file);
        if (code == 0) unlink(file.temp.c_str());
        return code;
    }
    return rename(file.temp.c_str(), file.target.c_str()) == 0 ? 0 : errno;
}

// Closes the stream and keeps (commit) or drops what was written; the
// errno of the first failure, 0 when all went well. A temporary that never
// had a name leaves nothing.
int Close(OpenFile& file, bool commit) {
    // A file written into is told where its texts are kept before the
    // first of them is named.
    const bool inPlace = commit && file.mode == FileMode::Output && GoesInPlace(file);
    if (inPlace) MarkKeptFolder(file);
    int code = Finish(file, commit);
    if (!commit && code == 0) code = ECANCELED;
    if (file.mode == FileMode::Output) {
        if (code == 0) Step("new text written");
        if (code == 0) code = Replace(file, inPlace);
        if (code != 0 && !file.keepTemp && !file.temp.empty()) unlink(file.temp.c_str());
        if (!file.keepTemp) PutMarkBack(file);
        if (file.lock >= 0) close(file.lock);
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
    if (error) {
        Fail(*error, code);
        error->reading = file.mode == FileMode::Input;
    }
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

const char* LineEnd(const char* begin, const char* end) {
    // Searched in windows that double in size: a line costs its own length
    // (a lone CR never sends the search for an LF to the end of what was
    // read), and a long one is searched a machine word or more at a time.
    for (std::size_t window = 128; begin < end; window *= 2) {
        const char* stop = begin + std::min(window, static_cast<std::size_t>(end - begin));
        const auto* lf =
            static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(stop - begin)));
        const char* before = lf ? lf : stop;
        const auto* cr =
            static_cast<const char*>(std::memchr(begin, '\r', static_cast<std::size_t>(before - begin)));
        if (cr) return cr;
        if (lf) return lf;
        begin = stop;
    }
    return end;
}

bool LineInput(int n, std::string& line, std::size_t limit, bool* cut) {
    line.clear();
    if (cut) *cut = false;
    OpenFile* file = Find(n);
    if (!file || file->f || !Ready(*file)) return false;
    Ahead& a = file->ahead;
    bool over = false;
    for (;;) {
        const char* begin = a.data.get() + a.pos;
        const char* end = a.data.get() + a.len;
        const char* stop = LineEnd(begin, end);
        const auto size = static_cast<std::size_t>(stop - begin);
        const std::size_t room = limit - std::min(limit, line.size());
        line.append(begin, std::min(size, room));
        over = over || size > room;
        a.pos = static_cast<std::size_t>(stop - a.data.get());
        if (stop != end) {
            ++a.pos;
            // CR LF is one line end, also where the LF begins the next piece.
            if (*stop == '\r' && Ready(*file) && a.data[a.pos] == '\n') ++a.pos;
            break;
        }
        if (!Ready(*file)) {
            if (file->failure != 0) return false;  // the line's rest could not be read
            break;                                 // a last line without its line end
        }
    }
    if (cut) *cut = over;
    return true;
}

bool Eof(int n) {
    OpenFile* file = Find(n);
    if (!file) return true;
    if (!file->f) return !Ready(*file);
    Switch(*file, false);
    const int c = std::getc(file->f);
    if (c == EOF) return true;
    std::ungetc(c, file->f);
    return false;
}

namespace {

bool Write(OpenFile* file, const void* data, std::size_t size) {
    if (!file || !file->f) return false;  // not open, or open for Input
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
    std::size_t got = 0;
    if (file && !file->f) {
        got = ReadAhead(*file, static_cast<char*>(data), size);
    } else if (file) {
        Switch(*file, false);
        got = std::fread(data, 1, size, file->f);
    }
    std::memset(static_cast<char*>(data) + got, 0, size - got);
    return got == size;
}

bool Put(int n, const void* data, std::size_t size) { return Write(Find(n), data, size); }

bool Seek(int n, std::int64_t pos) {
    OpenFile* file = Find(n);
    if (!file || pos < 0) return false;
    if (!file->f) {
        if (lseek(file->fd, static_cast<off_t>(pos), SEEK_SET) < 0) return false;
        file->ahead.pos = file->ahead.len = 0;
        file->ahead.end = false;
        return true;
    }
    file->writing = false;
    return fseeko(file->f, static_cast<off_t>(pos), SEEK_SET) == 0;
}

std::int64_t Lof(int n) {
    OpenFile* file = Find(n);
    if (!file) return -1;
    if (file->f) std::fflush(file->f);
    struct stat st {};
    return fstat(file->f ? fileno(file->f) : file->fd, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

void SetReadCall(ReadCall call) { Reading() = std::move(call); }

void SetSaveStepCall(SaveStepCall call) { Steps() = std::move(call); }

bool IsOpenFor(int n, FileMode mode) {
    const OpenFile* file = Find(n);
    return file && file->mode == mode;
}

std::string WrittenFile(const std::string& path) { return ReplacedFile(path); }

bool OwnFileToWrite(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && st.st_uid == geteuid() && (st.st_mode & S_IWUSR) != 0;
}

bool OutputOpen() {
    return std::any_of(g_files.begin(), g_files.end(),
                       [](const auto& open) { return open.second.mode == FileMode::Output; });
}

namespace {

// The folder an in-place write of the file open as path told it its texts
// are kept in (kKeptAttribute), empty for none.
std::string KeptFolderMark(const std::string& path) {
    std::vector<char> folder(4096);
    const ssize_t got = getxattr(path.c_str(), kKeptAttribute, folder.data(), folder.size());
    return got > 0 ? std::string(folder.data(), static_cast<std::size_t>(got)) : std::string();
}

}  // namespace

namespace {

// Whether path names the file whose status is file.
bool SameFile(const std::string& path, const struct stat& file) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && st.st_ino == file.st_ino && st.st_dev == file.st_dev;
}

// The texts saves of the file at path kept (see KilledSaves), also those a
// save still writes (withLocked).
std::vector<KilledSave> KeptTexts(const std::string& path, bool withLocked) {
    const std::string target = ReplacedFile(path);
    const auto [folder, name] = SplitPath(target);
    struct stat file {};
    const bool there = stat(target.c_str(), &file) == 0;
    std::vector<std::string> folders{folder};
    const std::string marked = there ? KeptFolderMark(target) : std::string();
    if (!marked.empty() && marked != AbsoluteFolder(target)) folders.push_back(marked);
    std::map<std::pair<std::string, std::string>, KilledSave> found;  // by folder and the letters they share
    for (const std::string& where : folders) {
        DIR* dir = opendir(where.empty() ? "." : where.c_str());
        if (!dir) continue;
        while (const dirent* entry = readdir(dir)) {
            KeptEntry kept;
            struct stat st {};
            const std::string keptPath = where + entry->d_name;
            if (!ParseKept(entry->d_name, kept) || lstat(keptPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            // Of this file: by its name beside it, or by its identity where
            // the name it was kept under is still the file's, or the file
            // carries the mark an in-place write gives it before it names
            // any text (a file that took the inode of one removed since is
            // not that one).
            const bool byName = where == folder && kept.name == name;
            const bool byFile = there && kept.inode == std::to_string(file.st_ino) && st.st_dev == file.st_dev &&
                                (!marked.empty() || SameFile(where + kept.name, file));
            if (!byName && !byFile) continue;
            KilledSave& killed = found[{where, kept.letters}];
            if (kept.mark == kOldMark) {
                killed.oldText = keptPath;
            } else {
                killed.newText = keptPath;
                killed.newPerhapsCut = kept.mark == kTempMark;
            }
        }
        closedir(dir);
    }
    std::vector<KilledSave> left;
    for (const auto& [letters, killed] : found)
        if (withLocked || ((killed.newText.empty() || !LockedByASave(killed.newText)) &&
                           (killed.oldText.empty() || !LockedByASave(killed.oldText))))
            left.push_back(killed);
    return left;
}

}  // namespace

std::vector<KilledSave> KilledSaves(const std::string& path) { return KeptTexts(path, false); }

bool DropKeptText(const std::string& kept, std::string& why) {
    struct stat st {};
    const bool found = lstat(kept.c_str(), &st) == 0;
    if (unlink(kept.c_str()) == 0 || errno == ENOENT) return true;
    const int cause = errno;
    why = std::strerror(cause);
    const std::size_t slash = kept.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : kept.substr(0, slash);
    struct stat dir {};
    if (!found || (cause != EACCES && cause != EPERM) || stat(folder.c_str(), &dir) != 0) return false;
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        why += ": you have no right to change the folder " + folder;
    else if ((dir.st_mode & S_ISVTX) != 0 && st.st_uid != geteuid() && dir.st_uid != geteuid())
        why += ": it belongs to " + UserName(st.st_uid) + ", and in the folder " + folder +
               " only a file's owner may delete it";
    return false;
}

void ForgetKeptFolder(const std::string& path) {
    const std::string target = ReplacedFile(path);
    if (!KeptFolderMark(target).empty() && KeptTexts(path, true).empty())
        removexattr(target.c_str(), kKeptAttribute);
}

}  // namespace platform
