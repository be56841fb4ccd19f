#include "shell/lib/TextLines.h"

#include <cstdint>

#include "platform/core/FileNumbers.h"
#include "shell/lib/FileHelpers.h"

bool LoadLines(const std::string& path, int mode, std::vector<std::string>& lines) {
    const int n = platform::FreeFile();
    if (OpenF(n, path, mode) == 0) return false;
    lines.clear();
    std::string line;
    while (platform::LineInput(n, line)) lines.push_back(line);
    platform::CloseFile(n);
    return true;
}

bool SaveLines(const std::string& path, const std::vector<std::string>& lines) {
    const int n = platform::FreeFile();
    if (OpenF(n, path, 2) == 0) return false;
    std::int64_t size = 0;
    bool written = true;
    for (const std::string& line : lines) {
        written = written && platform::PrintLine(n, line);
        size += static_cast<std::int64_t>(line.size()) + 2;
    }
    // The length on disk, after a flush, shows whether every byte arrived
    // (a full disk may only fail when the buffer is written out).
    written = written && platform::Lof(n) == size;
    platform::CloseFile(n);
    if (!written)
        ErrorBox("PrintLine - write failed, the disk may be full\nFile  =" + path + "\nCurDir=" + CurDir());
    return written;
}
