// libFuzzer target: random text as a saved gnuplot command file (.sav)
// read by Open plot, whose labels and mode then make a new plot that is
// composed, gets an item added and removed again; and the text's first line
// as the first line of the ItsHF colour file of the map legend. A crash, a
// hang, a sanitizer report, or a composed command that holds a line break
// (which would let a label start a command of its own) is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "export/CapMath.h"
#include "export/GplCompose.h"

namespace {

void CheckOneLine(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        if (line.find_first_of("\r\n") != std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte: the mode the window shows (bit 0) and the options.
    const std::uint8_t pick = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const GplSaved saved = ReadGplSav(text, pick & 1 ? -1 : 0);
    GplRequest request;
    request.isNew = true;
    request.mode = saved.mode;
    request.title = saved.title;
    request.xLabel = saved.xLabel;
    request.yLabel = saved.yLabel;
    request.items = "'plot/a.plt' ti 'a'";
    GplOptions options;
    options.map = pick & 2;
    options.contour = pick & 4;
    options.y2 = pick & 8;
    options.palette = (pick >> 4) % 10;
    GplPlotState state;
    CheckOneLine(ComposeGplot(request, options, state));
    request.isNew = false;
    AddGplItem(request, options, state, "'plot/b.plt' ti 'b'");
    CheckOneLine(ComposeGplot(request, options, state));
    RemGplItem(options, state);
    CheckOneLine(ComposeGplot(request, options, state));

    const std::array<int, 7> legend = LegendIndices(text.substr(0, text.find('\n')));
    for (int index : legend)
        if (index < 0 || index >= static_cast<int>(LegendPal.size())) std::abort();
    return 0;
}
