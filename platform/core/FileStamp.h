// What tells one version of a file from another without reading it: where
// the file lies on its disk, its size and the times of its last change. A
// file written anew (renamed over, rewritten, appended to) gets another
// stamp; one that is only read keeps its own.
// Differs from the original platform: the file's identity is its device
// and inode, the times are the system's, in nanoseconds.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

struct FileStamp {
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = -1;                  // bytes; -1 when the file could not be looked at
    std::int64_t modified = 0, changed = 0;  // nanoseconds since the epoch

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at path (size -1 when there is none).
FileStamp StampOf(const std::string& path);

}  // namespace platform
