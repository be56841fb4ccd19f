// Text files as lines: whole, for the small files read at start and the
// settings rewrite, or a line at a time, for decks of any size. A line ends
// at LF, CR LF or CR; written lines end in CR LF, the last one too.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Reads the file at path into lines, opened through OpenF in the given mode
// (1: a missing file or folder is silent, other failures are reported; -1:
// every failure is reported). False when it could not be opened, or after
// one box naming the file when a read failed (lines are then left as they
// were).
bool LoadLines(const std::string& path, int mode, std::vector<std::string>& lines);

// The bytes of a line that EachLine hands over: a longer line (a comment of
// a hundred megabytes) is held to its first kLineKept bytes.
inline constexpr std::size_t kLineKept = std::size_t{1} << 20;

// Reads the file at path a line at a time, opened as LoadLines opens it,
// and hands each line to take until take returns false: the memory used is
// that of a line, however many the file holds, and a line is held to
// kLineKept bytes (cut, when given, is set from the first line cut on,
// before take sees it). Between the lines the windows are served now and
// then (platform::PumpWhileBusy), so a deck of millions of lines leaves
// none of them blank. False when it could not be opened, or after one box
// naming the file when a read failed: what take was handed is then only a
// part of the file, and what into (when given: the writer of what was read)
// wrote is dropped before the box.
class LineWriter;
bool EachLine(const std::string& path, int mode, const std::function<bool(const std::string&)>& take,
              bool* cut = nullptr, LineWriter* into = nullptr);

// A file written a line at a time through OpenF and CloseF, as SaveLines
// writes it whole: the old file is replaced only by the complete new one.
class LineWriter {
public:
    LineWriter() = default;
    ~LineWriter();
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;
    // False, after a message, when the file cannot be created. mode: 2, or
    // 5 for a file the program names itself (see OpenF).
    bool Open(const std::string& path, int mode = 2);
    void Write(std::string_view line);
    // False, after one message, when a line could not be written; the old
    // file is then left as it was.
    bool Close();
    // Drops what was written; the old file is left as it was.
    void Discard();

private:
    int m_file = 0;
    bool m_failed = false;
};

// Writes the lines to path through OpenF and CloseF: the old file is
// replaced only by the complete new one. False, after one message, when it
// could not be created or not be written completely; the old file is then
// left as it was. mode: 2, or 5 for a file the program names itself, an
// export (see OpenF).
bool SaveLines(const std::string& path, const std::vector<std::string>& lines, int mode = 2);

// Writes bytes as they are to path, in the same way.
bool SaveBytes(const std::string& path, std::string_view bytes, int mode = 2);
