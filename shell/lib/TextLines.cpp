#include "shell/lib/TextLines.h"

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
    for (const std::string& line : lines)
        if (!platform::PrintLine(n, line)) break;  // CloseF reports the failure
    return CloseF(n);
}

bool SaveBytes(const std::string& path, std::string_view bytes) {
    const int n = platform::FreeFile();
    if (OpenF(n, path, 2) == 0) return false;
    platform::Print(n, bytes);  // CloseF reports a failure
    return CloseF(n);
}
