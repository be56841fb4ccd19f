#include "platform/core/FileStamp.h"

#include <sys/stat.h>

namespace platform {

namespace {

std::int64_t Nanoseconds(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

FileStamp StampOf(const std::string& path) {
    struct stat s {};
    if (stat(path.c_str(), &s) != 0) return {};
    return {static_cast<std::uint64_t>(s.st_dev), static_cast<std::uint64_t>(s.st_ino),
            static_cast<std::int64_t>(s.st_size), Nanoseconds(s.st_mtim), Nanoseconds(s.st_ctim)};
}

}  // namespace platform
