/*
 * Reads files and folders for tests, giving empty results instead of throwing when they cannot be
 * opened, and builds a throwaway root folder whose lifetime is that of its object.
 */
#include "TestRoot.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testsupport {

fs::path DataPath(const std::string& name) { return fs::path(ZEMIO_TEST_DATA) / name; }

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // An empty or unopened file inserts nothing and only sets the stream's failbit, so the result
    // is "".
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // "a\r\nb\n" gives "a" and "b": the final line end adds no empty line.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> FolderNames(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // A failed step ends the loop, keeping the names found so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TempRoot::TempRoot(bool copyData) {
    std::string tmpl = (fs::temp_directory_path() / "zemio-root-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in tmpl, so m_path is set only afterwards.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
    for (const char* sub : {"exe", "data", "out", "plot", "bin"}) fs::create_directories(m_path / sub);
    if (copyData) {
        const fs::path src(ZEMIO_SOURCE_DIR);
        fs::copy(src / "data", m_path / "data",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy(src / "apps/exe", m_path / "exe",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
}

TempRoot::~TempRoot() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

void TempRoot::write(const std::string& rel, const std::string& text) const {
    // An absolute rel would replace the root.
    fs::path p = m_path / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::string TempRoot::read(const std::string& rel) const { return ReadFile(m_path / rel); }

}  // namespace testsupport
