// Whole text files as lines, for the small files read at start and the
// settings rewrite: a line ends at LF, CR LF or CR; written lines end in
// CR LF, the last one too.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// Reads the file at path into lines, opened through OpenF in the given mode
// (1: a missing file or folder is silent, other failures are reported; -1:
// every failure is reported). False when it could not be opened.
bool LoadLines(const std::string& path, int mode, std::vector<std::string>& lines);

// Writes the lines to path through OpenF and CloseF: the old file is
// replaced only by the complete new one. False, after one message, when it
// could not be created or not be written completely; the old file is then
// left as it was.
bool SaveLines(const std::string& path, const std::vector<std::string>& lines);

// Writes bytes as they are to path, in the same way.
bool SaveBytes(const std::string& path, std::string_view bytes);
