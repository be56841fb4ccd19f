// libFuzzer target: random bytes as a deck through the check where every
// deck ends (DeckNet, both as the user's deck and as the engine's, a line
// at a time; the SY line check; the message of a fault) and every line
// through the comment splitter that hands comments to the engine. Each
// input must finish within the fuzzer's timeout (a second): the check and
// the splitter are linear in the deck's bytes and symbols. The splitter's
// pieces must each be a card line the engine reads whole (a name and at
// most kEngineLineMax bytes, more than the name), and hold the comment's
// bytes in order, line breaks and the blanks that begin each part aside;
// else the target aborts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "model/DeckCheck.h"
#include "model/Parser.h"
#include "model/ReadInp.h"
#include "model/Symbols.h"
#include "shell/lib/Cells.h"

namespace {

// The text of a comment line after its name as the pieces hold it: each
// part between line breaks without the blanks it begins with.
std::string CommentText(const std::string& line) {
    std::string text;
    std::size_t start = 2;
    while (start < line.size()) {
        const std::size_t end = std::min(line.find_first_of("\r\n", start), line.size());
        const std::size_t from = std::min(line.find_first_not_of(' ', start), end);
        text += line.substr(from, end - from);
        start = end + 1;
    }
    return text;
}

void CheckPieces(const std::string& line) {
    const std::vector<std::string> pieces = EngineComment(line);
    if (pieces.size() == 1 && pieces[0] == line) return;
    std::string joined;
    for (const std::string& piece : pieces) {
        if (piece.size() > kEngineLineMax || piece.find_first_of("\r\n") != std::string::npos) std::abort();
        joined += piece.substr(std::min<std::size_t>(3, piece.size()));
    }
    if (joined != CommentText(line)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        fuzzsupport::Folder();
        MaxSymbols = 64;
        PARSER::Init();
        AddSym("c0", "299.8");  // a predefined symbol
        SymPre = SymCnt;
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // The user's deck with the line breaks the editors' lines may hold
    // (a CR stays in its line), and the engine's deck.
    for (const bool engine : {false, true}) {
        DeckNet net(engine);
        for (const std::string& line : lines)
            if (!net.Feed(line)) break;
        net.Finish();
        if (net.Fault().line != 0) DeckFaultText("deck", net.Fault(), "Nothing was saved.");
    }
    std::vector<SyAssignment> symbols;
    for (const std::string& line : lines) {
        CheckPieces(line);
        CheckPieces("CM " + line);
        if (CardName(line) == "SY") SyLineRefusal(line, symbols);
    }
    // The whole input as one comment, line breaks and all.
    CheckPieces("CE " + text);
    return 0;
}
