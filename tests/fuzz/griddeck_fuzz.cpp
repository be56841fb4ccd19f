// libFuzzer target: mutated decks through the grid editor's deck model, as
// the editor opens a file (DataRead after ClearData) and writes it back
// (DataWrite). Any crash, hang or sanitizer report is a fault, and so is a
// written deck that does not come back unchanged when it is read and
// written once more: the editor's own output must be a fixed point.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "editors/deck/grd/GrdDeck.h"

namespace {

// The pick lists of a fresh root folder: a few materials and grounds,
// the last ground entry for typed values.
GrdDeck& Deck() {
    static GrdDeck* deck = [] {
        RootDir = fuzzsupport::Folder();
        std::filesystem::create_directories(RootDir + "data");
        std::ofstream(RootDir + "data/conduc.txt") << "Copper=5.8e7\nTin=9.17e6\nBronze=9.0e6\n";
        std::ofstream(RootDir + "data/dielec.txt") << "PVC=3\nAir=1.0006\n";
        std::ofstream(RootDir + "data/ground.txt") << "Average=0.005,13\nSea=5,81\nTyped=*,*\n";
        auto* made = new GrdDeck;
        made->LoadLists();
        return made;
    }();
    return *deck;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<std::string> ReadWrite(GrdDeck& deck, const std::vector<std::string>& lines) {
    deck.ClearData();
    deck.DataRead(lines);
    std::vector<std::string> written;
    deck.DataWrite([&](const std::string& line) {
        written.push_back(line);
        return true;
    });
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GrdDeck& deck = Deck();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> first = ReadWrite(deck, Lines(text));
    const std::vector<std::string> second = ReadWrite(deck, first);
    if (first != second) std::abort();
    return 0;
}
