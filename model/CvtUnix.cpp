#include "model/CvtUnix.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Dialogs.h"
#include "platform/core/FileNumbers.h"
#include "shell/lib/Cells.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Services.h"

namespace {

constexpr int kModelFile = 1;
constexpr int kWorkFile = 8;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The whole file, or false when it cannot be opened (a missing file is
// silent, other failures are reported by OpenF).
bool ReadWhole(const std::string& path, std::string& bytes) {
    if (OpenF(kModelFile, path, 1) == 0) return false;
    const std::int64_t size = platform::Lof(kModelFile);
    bytes.assign(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    const bool ok = size >= 0 && platform::Get(kModelFile, bytes.data(), bytes.size());
    platform::CloseFile(kModelFile);
    return ok;
}

bool HasBareLf(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return true;
    return false;
}

// The lines of the text: CR LF, CR and LF each end one; the text after the
// last line end is a line of its own when it is not empty.
std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines.push_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

// The plot cards PP and PL have no meaning here: they become comments.
std::string Rewritten(const std::string& line) {
    const std::string card = Lower(line.substr(0, 2));
    return card == "pp" || card == "pl" ? "'" + line : line;
}

// Rewrites the model file; a failed write leaves it as it was (CloseF says so).
void Rewrite(const std::vector<std::string>& lines, const std::string& model) {
    if (OpenF(kWorkFile, model, 2) == 0) return;
    for (const auto& line : lines)
        if (!platform::PrintLine(kWorkFile, Rewritten(line))) break;
    CloseF(kWorkFile);
}

}  // namespace

double CvtUnix(int ask) {
    if (Lower(ModelExt) == ".ez") return 0;
    const std::string model = ModelDir + ModelName + ModelExt;
    std::string bytes;
    // A file that is no text is refused by its reader, not converted.
    if (!ReadWhole(model, bytes) || !LooksLikeText(bytes) || !HasBareLf(bytes)) return 0;
    if (ask != 0 &&
        AskYesNo("Zemio", "Input file is Unix/Linux format, convert it ?", platform::MbExclamation))
        Rewrite(SplitLines(bytes), model);
    return -1;
}
