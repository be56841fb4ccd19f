/*
 * Tells foreign decks by the extension in ModelExt alone, without opening the file, and answers
 * those with a message box.
 */
#include "shell/ConverterStandIns.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "shell/lib/Cells.h"
#include "shell/lib/Messages.h"

namespace {

// Only ModelExt is lowered, so ext must come in lower case with its dot: ".EZ" then matches ".ez".
bool ModelIs(const std::string& ext) {
    std::string own = ModelExt;
    std::transform(own.begin(), own.end(), own.begin(), [](unsigned char c) { return std::tolower(c); });
    return own == ext;
}

void CannotConvert(const std::string& kind) {
    MsgOut(ModelName + ModelExt + ":\n" + kind + " files cannot be converted in this version.",
           platform::MbExclamation);
}

}  // namespace

double CvtUnix(int) { return 0; }

double CvtAO(int) {
    if (!ModelIs(".ant")) return -1;
    CannotConvert("Antenna Optimizer (.ant)");
    return 0;
}

bool ConvEz(int) {
    // An empty ModelExt passes here too, without a message.
    if (!ModelIs(".ez")) return true;
    CannotConvert("EZnec (.ez)");
    return false;
}
