// libFuzzer target: random clipboard text pasted into the geometry editor's
// wire grid and written back into the wire table. The paste gives at most
// 100 lines; the write-back never writes past the table's capacity and
// leaves the wire count at the rows it wrote. Any crash, hang or sanitizer
// report is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "editors/geometry/CadOps.h"
#include "model/Tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool sized = [] {
        ResetModelTables();
        return true;
    }();
    (void)sized;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = PasteLines(text);
    if (lines.size() > 100) std::abort();
    std::vector<GridRow> rows;
    for (const std::string& line : lines) {
        GridRow row{};
        GrdPutRow(row, line);
        rows.push_back(row);
    }
    const int written = GrdWrite(rows);
    if (written < 0 || written > WirCap || written != WirCnt || written > static_cast<int>(rows.size()))
        std::abort();
    for (int d = 1; d <= written; ++d) GrdRowOf(d);
    return 0;
}
