#include "shell/lib/TextLines.h"

#include "platform/core/EventPump.h"
#include "platform/core/FileNumbers.h"
#include "shell/lib/FileHelpers.h"

namespace {

// The lines of the file to take, until it returns false, each held to
// limit bytes (cut set from the first line cut on); serve: the windows are
// served between the lines now and then. False when the file could not be
// opened or a read failed (CloseF has said which file, after into dropped
// what it wrote).
bool ReadEach(const std::string& path, int mode, const std::function<bool(const std::string&)>& take,
              bool serve, std::size_t limit, bool* cut, LineWriter* into) {
    const int n = platform::FreeFile();
    if (OpenF(n, path, mode) == 0) return false;
    std::string line;
    bool over = false;
    while (platform::LineInput(n, line, limit, &over)) {
        if (over && cut) *cut = true;
        if (serve) platform::PumpWhileBusy();
        if (!take(line)) break;
    }
    return CloseF(n, [into] {
        if (into) into->Discard();
    });
}

}  // namespace

bool LoadLines(const std::string& path, int mode, std::vector<std::string>& lines) {
    std::vector<std::string> read;
    const auto keep = [&read](const std::string& line) {
        read.push_back(line);
        return true;
    };
    if (!ReadEach(path, mode, keep, false, platform::kWholeLine, nullptr, nullptr)) return false;
    lines = std::move(read);
    return true;
}

bool EachLine(const std::string& path, int mode, const std::function<bool(const std::string&)>& take,
              bool* cut, LineWriter* into) {
    return ReadEach(path, mode, take, true, kLineKept, cut, into);
}

LineWriter::~LineWriter() { Discard(); }

void LineWriter::Discard() {
    platform::DiscardFile(m_file);
    m_file = 0;
}

bool LineWriter::Open(const std::string& path, int mode) {
    m_file = platform::FreeFile();
    if (OpenF(m_file, path, mode) != 0) return true;
    m_file = 0;
    return false;
}

void LineWriter::Write(std::string_view line) {
    // After a failure nothing more is written; Close reports it.
    if (!m_failed) m_failed = !platform::PrintLine(m_file, line);
}

bool LineWriter::Close() {
    const bool closed = CloseF(m_file);
    m_file = 0;
    return closed;
}

bool SaveLines(const std::string& path, const std::vector<std::string>& lines, int mode) {
    LineWriter writer;
    if (!writer.Open(path, mode)) return false;
    for (const std::string& line : lines) writer.Write(line);
    return writer.Close();
}

bool SaveBytes(const std::string& path, std::string_view bytes, int mode) {
    const int n = platform::FreeFile();
    if (OpenF(n, path, mode) == 0) return false;
    platform::Print(n, bytes);  // CloseF reports a failure
    return CloseF(n);
}
