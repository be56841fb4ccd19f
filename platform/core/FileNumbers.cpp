#include "platform/core/FileNumbers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

namespace platform {

namespace {

constexpr int kMaxNumber = 511;

struct OpenFile {
    std::FILE* f = nullptr;
    FileMode mode = FileMode::Input;
    bool writing = false;  // last access wrote: a read must reposition first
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

// The descriptor of path in the given mode, -1 with errno on failure.
int OpenDescriptor(const std::string& path, FileMode mode, bool& readOnly) {
    readOnly = false;
    switch (mode) {
        case FileMode::Input:
            return open(path.c_str(), O_RDONLY | O_CLOEXEC);
        case FileMode::Output:
            return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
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
    bool readOnly = false;
    const int fd = OpenDescriptor(path, mode, readOnly);
    if (fd < 0) return Fail(error, errno);
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        return Fail(error, EISDIR);
    }
    std::FILE* f = fdopen(fd, StreamMode(mode, readOnly));
    if (!f) {
        const int code = errno;
        close(fd);
        return Fail(error, code);
    }
    g_files[n] = {f, mode, mode == FileMode::Output || mode == FileMode::Append};
    return true;
}

bool IsOpen(int n) { return Find(n) != nullptr; }

void CloseFile(int n) {
    if (OpenFile* file = Find(n)) {
        std::fclose(file->f);
        g_files.erase(n);
    }
}

void CloseAllFiles() {
    for (auto& [n, file] : g_files) std::fclose(file.f);
    g_files.clear();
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

bool Print(int n, std::string_view text) {
    OpenFile* file = Find(n);
    if (!file) return false;
    Switch(*file, true);
    return std::fwrite(text.data(), 1, text.size(), file->f) == text.size();
}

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

bool Put(int n, const void* data, std::size_t size) {
    OpenFile* file = Find(n);
    if (!file) return false;
    Switch(*file, true);
    return std::fwrite(data, 1, size, file->f) == size;
}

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
