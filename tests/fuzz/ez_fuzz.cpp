// libFuzzer target: random bytes as an EZnec .ez file through the EZ
// converter, which fills the model tables and writes the deck through the
// deck writer. Any crash, hang or sanitizer report is a fault; what the
// deck holds is the unit tests' business.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "model/ConvEz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::ModelFromInput(data, size, ".ez");
    ConvEz(0);
    return 0;
}
