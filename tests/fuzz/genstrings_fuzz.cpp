// libFuzzer target: random text as each of the Generate dialog's settings
// strings, read and written again, and as lines of the sunspot record and
// location strings for the bearing. Any crash, hang or sanitizer report is
// a fault; what the fields hold is the unit tests' business.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "run/GenIts.h"
#include "run/GenStrings.h"
#include "shell/lib/Fields.h"

namespace {
int Silent(const std::string&, int) { return 1; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SetFieldMessageOutput(Silent);
    const std::string text(reinterpret_cast<const char*>(data), size);
    WriteGcrp(ReadGcrp(text));
    WriteGcfr(ReadGcfr(text));
    WriteGcneh(ReadGcneh(text));
    WriteIts(ReadIts(text));
    WriteItsFreqs(ReadItsFreqs(text));
    WriteSite(ReadSite(text));
    std::vector<std::string> record;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) record.push_back(line);
    for (int month = 0; month <= 13; ++month) SunspotNumber(record, record.empty() ? "" : record[0], month);
    const std::size_t half = text.size() / 2;
    GetBearing(text.substr(0, half), text.substr(half));
    return 0;
}
