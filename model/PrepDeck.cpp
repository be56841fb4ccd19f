#include "model/PrepDeck.h"

#include <vector>

#include "model/CardFields.h"
#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/SegRef.h"
#include "model/Tables.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/TextLines.h"

namespace {

// The fields of a card that hold a segment and the fields of their tags.
struct SegField {
    int seg, tag;
};

std::vector<SegField> SegFields(const std::string& name) {
    if (name == "EX") return {{4, 3}};
    if (name == "LD") return {{4, 3}, {5, 3}};
    if (name == "TL" || name == "NT") return {{3, 2}, {5, 4}};
    return {};
}

// The line with each percent segment field replaced by the segment it
// stands for. The pre-processor writes one blank between fields, so the
// fields are found by splitting at blanks.
bool ResolvePercent(std::string& line) {
    const std::string name = CardName(line);
    const auto fields = SegFields(name);
    bool changed = false;
    for (const SegField& f : fields) {
        const std::string text = GetFld(line, -f.seg, "");
        if (text.empty() || text.back() != '%') continue;
        const int tag = CardInt(line, -f.tag);
        // Tag 0 cannot hold a position; the pre-processor has said so. A tag
        // of no GW card is reported (the wires of the other geometry cards
        // are known once the run preparation applies them).
        const int seg = tag == 0 ? 0 : PctSeg(tag, GetSegNr(tag, text), name);
        std::string out = GetFld(line, -1, "");
        for (int j = 2; GetFld(line, -j, "") != "*"; ++j)
            out += " " + (j == f.seg ? std::to_string(seg) : GetFld(line, -j, ""));
        line = out;
        changed = true;
    }
    return changed;
}

bool ResolveAll(std::vector<std::string>& lines) {
    bool changed = false;
    for (std::string& line : lines) changed = ResolvePercent(line) || changed;
    return changed;
}

}  // namespace

bool PrepDeck(const std::string& shortName, const std::string& inExt, const std::string& outExt) {
    if (EditorOpen == 1 && GenMode <= 0) {
        ResolveAll(EdLstTmp);
        return true;
    }
    const std::string base = RootDir + "out/" + shortName;
    std::vector<std::string> lines;
    // A missing deck passes on: the loader then reads nothing, silently.
    if (!LoadLines(base + inExt, 1, lines)) return FilExist(base + inExt) == 0;
    if (!ResolveAll(lines) && inExt == outExt) return true;
    if (!SaveLines(base + ".cor", lines)) return false;
    Ren_File(base + ".cor", base + outExt);
    return true;
}
