// libFuzzer target: random text as the batch runner's list file
// (exe/Batch.log) and as a model file whose Freq cell the list reads. The
// list is read, written back and read again, which must give the same
// file (the round trip is a fixed point); the list operations run on it
// with the input's first bytes as their arguments. Any crash, hang or
// sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "run/BatchList.h"

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::ModelFromInput(data, size, ".nec");
    const std::string& folder = fuzzsupport::Folder();
    const std::string input = folder + "model.nec";
    FileFreqCell(input);

    BatchList list;
    list.Read(input);
    list.Write(folder + "first.log");
    BatchList again;
    again.Read(folder + "first.log");
    again.Write(folder + "second.log");
    if (Slurp(folder + "first.log") != Slurp(folder + "second.log")) std::abort();

    const int a = size > 0 ? data[0] % 8 : 1, b = size > 1 ? data[1] % 8 : 2;
    list.Sort(a % kBatColumns, (b & 1) != 0);
    const std::string removed = list.Delete(a, b);
    list.Undo(removed);
    list.Undo(std::string(reinterpret_cast<const char*>(data), size));
    list.RemoveDuplicates();
    list.TestDup(input);
    list.LastWithStatus();
    StatusCellText(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
