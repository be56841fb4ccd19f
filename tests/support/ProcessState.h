// Parts of the test program's own state that a test changes and must give
// back: an environment variable and the working folder. Each is restored
// when the object goes, also when the test fails half-way.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace testsupport {

// Sets an environment variable (nullptr: removes it) for the life of the
// object; the old value, or its absence, comes back after.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvVar() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// Keeps the working folder of the moment: it comes back when the object
// goes, wherever the test moved in between. Given a folder, moves there
// first.
class WorkingFolder {
public:
    WorkingFolder() : m_old(std::filesystem::current_path()) {}
    explicit WorkingFolder(const std::filesystem::path& folder) : WorkingFolder() {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() {
        std::error_code ec;
        std::filesystem::current_path(m_old, ec);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path m_old;
};

}  // namespace testsupport
