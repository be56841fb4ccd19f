// libFuzzer target: random text as a Touchstone file, a GAM file and a Smith
// chart grid file, through the readers, the import into FreqTab (a small
// table, so that filling it up is reached too) and the background drawing
// list. Any crash, hang or sanitizer report is a fault; wrong values are the
// unit tests' business.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "model/DeckView.h"
#include "run/Results.h"
#include "shell/lib/Settings.h"
#include "views/charts/lib/SmithGrid.h"
#include "views/charts/lib/Touchstone.h"

namespace {

// The lines as the platform's reader splits them: at LF, CR LF or CR.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r') {
            line += c;
            continue;
        }
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        lines.push_back(line);
        line.clear();
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& folder = fuzzsupport::Folder();
    static const bool sized = [] {
        MaxFreqSteps = 8;
        ResetResults();
        return true;
    }();
    (void)sized;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = SplitLines(text);

    ReadTouchstone(lines, 50);
    ReadGam(lines, 50);
    SmithGridData grid;
    for (const std::string& line : lines) AddGridFileLine(grid, line);
    SmithGridItems(grid, 50);

    std::ofstream(folder + "in.txt", std::ios::binary).write(text.data(), static_cast<std::streamsize>(size));
    for (const bool gam : {false, true}) {
        RefImpedance = 50;
        NrSteps = SmithCnt = 3;
        ImportSmith(folder + "in.txt", gam, gam);
        SmithExportLines(3, SmithRows(), RefImpedance);
    }
    return 0;
}
