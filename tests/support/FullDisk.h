// A folder whose file system has no space left, for the tests of failed
// saves. As root a 64 KiB tmpfs is mounted over the folder (so the test's
// files can be placed there first) and Fill() then takes its last byte;
// without the right to mount, Fill() makes every write of a regular file
// fail instead (a file-size limit of 0, SIGXFSZ ignored). The object
// unmounts or lifts the limit again; the test's own files go with the mount.
#pragma once
#include <filesystem>
#include <string>

namespace testsupport {

class FullDisk {
public:
    explicit FullDisk(std::filesystem::path folder);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    // Takes the rest of the space; writes that need more fail from now on.
    void Fill();
    // Whether a real full file system is used (else the write limit).
    bool Mounted() const { return m_mounted; }
    // The names in the folder, filler excluded (to find left-over files).
    std::string Names() const;

private:
    std::filesystem::path m_folder;
    bool m_mounted = false;
    bool m_limited = false;
};

}  // namespace testsupport
