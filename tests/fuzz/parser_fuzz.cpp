// libFuzzer target: random text through the expression evaluator, the
// unit-suffix classifier and the symbol store. Any crash, hang or sanitizer
// report is a fault; wrong values are the unit tests' business.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "model/Parser.h"
#include "model/Symbols.h"
#include "platform/core/Dialogs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzsupport::SilentDialogs dialogs;
    static const bool installed = (platform::SetDialogLayer(&dialogs), true);
    (void)installed;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A small table, so that filling it up is reached too.
    MaxSymbols = 8;
    PARSER::Init();
    PARSER::ParseMsgCnt = 0;
    AddSym("x", "2");
    PARSER::Calc(text);
    double value = 0;
    UnitVal(text, value);
    AddSym("y", text);
    AddSym(text, "x*3");
    PARSER::Calc("y+x");
    return 0;
}
