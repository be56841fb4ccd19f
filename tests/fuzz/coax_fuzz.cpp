// libFuzzer target: random text as the stub calculator's line list
// data/Coax.txt, through the list reader, the line choice of every entry
// and the stub and section arithmetic with the impedance and velocity
// factor the entry gives. Any crash, hang or sanitizer report is a fault;
// wrong values are the unit tests' business.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "tools/matching/lib/LineList.h"
#include "tools/matching/lib/StubMath.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& folder = fuzzsupport::Folder();
    std::filesystem::create_directories(folder + "data");
    std::ofstream(folder + "data/Coax.txt", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    RootDir = folder;
    for (const std::string& entry : LoadCoax()) {
        std::string z0, vf;
        LineChoice(entry, z0, vf);
        StubIn in;
        in.z2 = Val(z0);
        in.vf2 = Val(vf);
        in.z1 = in.z2;
        for (int kind : {kSection, kParallelStub, kSeriesStub}) {
            in.kind = kind;
            StubResults(in);
        }
    }
    return 0;
}
