// libFuzzer target: a mutated card description file and deck lines through
// the card editor's line logic (classification, frame, field split, the
// line rebuilt from the fields and edited in place, picker lookups, paste
// split). The input's lines up to a line "==" are description lines, the
// rest deck lines. Any crash, hang or sanitizer report is a fault; wrong
// texts are the unit tests' business.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "editors/deck/ed/EdLine.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzsupport::SilentDialogs dialogs;
    static const bool installed = (platform::SetDialogLayer(&dialogs), PadChr = '\t', true);
    (void)installed;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> pieces = SplitPaste(text);
    std::vector<std::string> file, deck;
    bool inDeck = false;
    for (const std::string& piece : pieces) {
        if (piece == "==") {
            inDeck = true;
            continue;
        }
        (inDeck ? deck : file).push_back(piece);
    }
    const std::vector<std::string> descs = KeepCardDescs(file);
    const std::vector<std::string> cards = CardPickItems(descs);
    for (std::size_t i = 0; i < deck.size(); ++i) {
        const std::string& line = deck[i];
        LineClass cls = SplitLine(descs, line);
        const FrameView view = ShowFrame(descs, cls);
        cls.BoxCnt = view.Last;
        const LineFields fields = FillFields(cls, cls.BoxCnt, line);
        std::vector<std::string> boxes = fields.Fields;
        // The boxes as shown, and with the last one emptied and the comment
        // changed, stored anew and into the line.
        std::vector<std::string> edited = boxes;
        if (edited.size() > 2) edited.back().clear();
        for (const char* sep : {"\t", ", ", " "}) {
            StoreText(cls.FrameCls, boxes, fields.Comment, fields.PadCnt, sep);
            EditText(cls, line, boxes, fields.Comment, sep);
            EditText(cls, line, edited, fields.Comment + "x", sep);
        }
        DeckBlank(line);
        FindItem(cards, cls.CardName, false);
        const std::vector<std::string> types = FillTypes(descs, cls.CardName);
        FindItem(types, cls.CardType, true);
        const int digits = XndaDigits(cls.CardName, cls.CardType);
        const auto lists = FillXnda(cls.CardName);
        std::string options = PadOptions(boxes.size() > 5 ? boxes[5] : line, digits);
        for (int k = 0; k < digits; ++k)
            if (!lists[k].empty()) options = SetOptionDigit(options, k, lists[k].back());
        InsertText(descs, cls.CardName, cls.CardType);
        LineWire(deck, static_cast<int>(i));
    }
    return 0;
}
