// libFuzzer target: random text as a deck through the optimizer's deck
// rewrites (the reference deck, every line as a SY line with selected
// variables, the "Update NEC-file" merge against a shifted copy) and as an
// Optimizer.log through the plot filter. Any crash, hang or sanitizer report
// is a fault; what the decks hold is the unit tests' business.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "shell/lib/Fields.h"
#include "tools/optimizer/lib/OptLib.h"

namespace {
int Silent(const std::string&, int) { return 1; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SetFieldMessageOutput(Silent);
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    RefPattern pattern;
    pattern.want = size > 0 && (data[0] & 1) != 0;
    RefDeck(lines, pattern);
    const std::vector<std::string> names = {"", "len", "a", "b"};
    const std::vector<double> values = {0, 10.5, -1e-9, 1e300};
    std::string varText;
    for (const std::string& line : lines) RewriteSY("SY" + line, names, values, 3, -1, &varText);
    std::vector<std::string> shifted(lines.begin() + static_cast<long>(lines.size() / 2), lines.end());
    MergeDeck(lines, shifted);
    PlotFilter(lines);
    return 0;
}
