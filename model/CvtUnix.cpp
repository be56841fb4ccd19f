#include "model/CvtUnix.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

#include "model/ReadInp.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/core/FileNumbers.h"
#include "shell/lib/Cells.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/Format.h"
#include "shell/lib/Messages.h"
#include "shell/lib/Services.h"
#include "shell/lib/TextLines.h"

namespace {

// The file is read in pieces of this size; the first is judged for text,
// as the deck reader judges it (TextFileOrSay).
constexpr std::size_t kPiece = 64 * 1024;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Whether the file is text with a bare LF (one not preceded by CR), read a
// piece at a time until one is found: a deck of a gigabyte costs no more
// memory than a piece. False also when it cannot be opened (silently: the
// reader that follows names the file once, a FIFO say) or read to the end
// of what was judged (CloseF names the file).
bool TextWithBareLf(const std::string& path) {
    const int n = platform::FreeFile();
    platform::FileError error;
    if (n == 0 || !platform::OpenNumbered(n, path, platform::FileMode::Input, error)) return false;
    std::int64_t left = platform::Lof(n);
    std::string piece;
    char before = '\0';
    bool found = false;
    for (bool first = true; left > 0 && !found; first = false) {
        piece.resize(static_cast<std::size_t>(std::min<std::int64_t>(left, kPiece)));
        if (!platform::Get(n, piece.data(), piece.size())) break;
        left -= static_cast<std::int64_t>(piece.size());
        // A file that is no text is refused by its reader, not converted.
        if (first && !LooksLikeText(piece)) break;
        for (const char c : piece) {
            found = c == '\n' && before != '\r';
            if (found) break;
            before = c;
        }
        platform::PumpWhileBusy();
    }
    // A read that failed is named; the file is then not converted.
    return CloseF(n) && found;
}

// The plot cards PP and PL have no meaning here: they become comments.
std::string Rewritten(const std::string& line) {
    const std::string card = Lower(line.substr(0, 2));
    return card == "pp" || card == "pl" ? "'" + line : line;
}

// Rewrites the model file a line at a time (CR LF, CR and LF each end a
// line; the text after the last line end is a line of its own). A failed
// read or write leaves it as it was (EachLine and LineWriter say so), and
// so does a line too long to be held, which could not be written whole.
// True when the file was rewritten.
bool Rewrite(const std::string& model) {
    LineWriter writer;
    if (!writer.Open(model)) return false;
    bool cut = false;
    const auto take = [&writer, &cut](const std::string& line) {
        if (cut) return false;
        writer.Write(Rewritten(line));
        return true;
    };
    if (!EachLine(model, 1, take, &cut, &writer)) return false;
    if (!cut) return writer.Close();
    writer.Discard();
    MsgOut(model + "\n\nholds a line longer than" + Str(static_cast<double>(kLineKept)) +
               " bytes; it is not converted and stays as it is.",
           platform::MbExclamation, "Zemio");
    return false;
}

}  // namespace

double CvtUnix(int ask) {
    if (Lower(ModelExt) == ".ez") return 0;
    const std::string model = ModelDir + ModelName + ModelExt;
    // Its questions belong to the save: an end request waits for them.
    const SaveUnderWay converting;
    // Another program's save between this read and the rewrite is asked
    // about before it is written over; no window holds the text meanwhile.
    HeldFile read("it is not converted.");
    read.Take(model);
    if (!TextWithBareLf(model)) return 0;
    // A file meant as a deck that holds none is not offered a conversion:
    // its reader says once what it holds (a failed read has said so).
    const std::string ext = Lower(ModelExt);
    if (ext != ".out" && ext != ".ant" && CardsOf(model) != DeckCards::Found) return 0;
    if (ask != 0 &&
        AskYesNo("Zemio", "Input file is Unix/Linux format, convert it ?", platform::MbExclamation))
        read.Save(model, [&model] { return Rewrite(model); });
    return -1;
}
