// libFuzzer target: random text as an AO .ant file through the LF-only
// check (which may rewrite it, as an interactive open does) and the AO
// converter with its expressions, symbols and unit marks. Any crash, hang
// or sanitizer report is a fault; what the deck holds is the unit tests'
// business.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "model/CvtAO.h"
#include "model/CvtUnix.h"
#include "model/Parser.h"
#include "model/Symbols.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::ModelFromInput(data, size, ".ant");
    // A small symbol table, so that filling it up is reached too.
    MaxSymbols = 16;
    PARSER::Init();
    SymPre = 0;
    PARSER::ParseMsgCnt = 0;
    CvtUnix(-1);
    CvtAO(0);
    return 0;
}
