// libFuzzer target: random text as the engine listing read into the
// propagation antenna file (function 13 or 14 by the first byte), and its
// lines as place-list and antenna-file lines of the propagation settings
// window's parsers. Any crash, hang or sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "hfprop/lib/ItsAnt.h"
#include "hfprop/lib/ItsLists.h"
#include "model/Tables.h"
#include "run/ChkGen.h"
#include "shell/lib/Cells.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::ModelFromInput(data, size, ".out");
    const std::string& folder = fuzzsupport::Folder();
    RootDir = folder;
    std::filesystem::create_directories(folder + "out");
    std::filesystem::copy_file(folder + "model.out", folder + "out/model.out",
                               std::filesystem::copy_options::overwrite_existing);
    GenMode = size > 0 && (data[0] & 1) ? 14 : 13;
    Freq = size > 1 ? data[1] : 14.2;
    GridXYZ[1] = size > 2 ? static_cast<std::int8_t>(data[2]) : 0;
    WritItsAnt(folder, "ant", ".n13");

    std::vector<std::string> lines;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    for (const ItsRow& row : GeoRows(lines)) LocationText(row[2], row[3]);
    for (const std::string& line : lines) {
        const ItsRow row = GeoRow(line);
        LocationText(row[2], row[3]);
        ItsCaption(line);
    }
    AntennaRow("file", lines);
    return 0;
}
