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

// The version of a file a reader took: its stamp and a digest of its bytes,
// so that a file written anew with the same bytes (touched, saved unchanged,
// copied back) counts as the same text, and one whose stamp a coarse clock
// left alike is still told apart by its bytes.
struct FileVersion {
    FileStamp stamp;  // size -1: there was no file (or it could not be read)
    std::uint64_t digest = 0;
    bool digested = false;  // the digest was taken (not for a file over kDigestedBytes)
};

// The largest file whose bytes a version holds a digest of: a larger one is
// told apart by its stamp alone, so that a deck of a gigabyte is not read
// once more at each open and save (a stamp changed with the same bytes
// then counts as a change).
inline constexpr std::int64_t kDigestedBytes = std::int64_t{64} << 20;

// The version of the file at path now; the file is read whole for it, up to
// kDigestedBytes.
FileVersion VersionOf(const std::string& path);

// Whether the file at path holds another text than the version taken: a
// file there now where there was none counts, a file gone since does not
// (nothing of it is there to lose). Read only when its stamp changed.
bool ChangedSince(const std::string& path, const FileVersion& version);

}  // namespace platform
