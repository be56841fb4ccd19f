// Fixtures shared by the tests: the read-only test data folder and a
// temporary root folder laid out like the program's own.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// tests/data/<name>; tests never write there.
std::filesystem::path DataPath(const std::string& name);

// The whole file, byte for byte; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

// The lines of a text, each without its CR of a CR LF line end.
std::vector<std::string> TextLines(const std::string& text);

// The names of the entries of a folder, sorted (empty when it cannot be
// read).
std::vector<std::string> FolderNames(const std::filesystem::path& folder);

// A fresh root folder (exe/, data/, out/, plot/, bin/) under the system's
// temporary folder, removed again when the object goes. With copyData the
// source tree's data/ and apps/exe/ files are copied in.
class TempRoot {
public:
    explicit TempRoot(bool copyData = false);
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& rel) const { return m_path / rel; }
    // Writes text to a file below the root, making folders as needed.
    void write(const std::string& rel, const std::string& text) const;
    std::string read(const std::string& rel) const;

private:
    std::filesystem::path m_path;
};

}  // namespace testsupport
