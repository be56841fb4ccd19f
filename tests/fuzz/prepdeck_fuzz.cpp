// libFuzzer target: random text as a deck through the SY pre-processor,
// which leaves the partial model view, then the run preparation's card pass
// over the working deck, with auto-segmentation, the average gain test and a
// pending network or stub chosen by the first byte; the same text also as a
// stepped-radius tool's .cor file through the copy-back. Any crash, hang or
// sanitizer report is a fault; what the decks hold is the unit tests'
// business.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "model/PrepDeck.h"
#include "model/SyConv.h"
#include "model/Tables.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"
#include "shell/lib/TextLines.h"

namespace {

// A stub block in the rows after the deck's own: wires 989 and 999, the
// line from the top of TlTab down to the one ending on 989.
void StubRows() {
    for (const int tag : {989, 999}) {
        const int row = std::min(WirCnt + (tag == 989 ? 1 : 2), WirCap);
        WireTab.Tag[row] = tag;
        WireTab.Segs[row] = 1;
        WireTab.Z2[row] = 1;
    }
    TlTab.Tag1[MaxTrLines] = 1;
    TlTab.Tag2[MaxTrLines] = 989;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t choice = size > 0 ? data[0] : 0;
    // Not ".nec": the helper removes the model.nec of the converters.
    fuzzsupport::ModelFromInput(data, size, ".deck");
    const std::string& folder = fuzzsupport::Folder();
    RootDir = folder;
    TempDir = folder;
    std::filesystem::create_directories(folder + "out");
    AutoSeg = choice & 1 ? -1 : 0;
    SegsPerHalfWave = 5 + (choice >> 4) * 30;
    DensFac = choice & 8 ? 1.33 : 0;
    GenMode = choice & 2 ? 2 : 0;
    Xnda = 1;
    MatchPend = (choice >> 2) & 3;
    NetTab.Y11[1] = {0, 0, -0.02};
    if (!SyConv(folder, "model.deck", "model.inp")) return 0;
    if (MatchPend == 1) StubRows();
    std::vector<std::string> lines, log;
    if (LoadLines(folder + "out/model.inp", 1, lines)) PrepCards(lines, GenMode == 2, log);
    if (LoadLines(folder + "model.deck", 1, lines)) CorCards(lines);
    return 0;
}
