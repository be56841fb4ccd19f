/*
 * Moves between the ways of naming a wire: a typed number, a step, a mouse position and a line of
 * the deck. SelEdWire links them to the card editor: it asks SelEdLine for the deck line and
 * passes it to the function held by EditorSelect, which SetCardEditorSelect must have installed
 * first.
 */
#include "views/geometry/GeoIdent.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Vector.h"

namespace {

constexpr double kHitDistance = 2;  // user units

std::function<void(int)>& EditorSelect() {
    static std::function<void(int)> select;
    return select;
}

}  // namespace

int HeldNumber(const std::string& answer, int lo, int hi) {
    // Holding the range before rounding keeps the cast within int; 2.5 gives 2 and 3.5 gives 4.
    const double v = std::clamp(Val(answer), static_cast<double>(lo), static_cast<double>(hi));
    return static_cast<int>(std::nearbyint(v));
}

int NextRow(int selWire, int wirCnt) { return selWire + 1 > wirCnt ? 0 : selWire + 1; }

int PrevRow(int selWire, int wirCnt) { return selWire - 1 < 0 ? wirCnt : selWire - 1; }

int PickRow(const GeoView& view, UserPt at) {
    for (int i = 1; i <= WirCnt; ++i) {
        const UserPt a = view.Proj3D(Vector::WirEnd(i, 1)), b = view.Proj3D(Vector::WirEnd(i, 2));
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len = std::hypot(dx, dy);
        if (len == 0) continue;
        const double mx = at.x - a.x, my = at.y - a.y;
        // The point at the mouse's distance from end 1 along the projected row.
        const double t = std::hypot(mx, my) / len;
        // For a row from (0, 0) to (10, 0) and the mouse at (5, 1), t is 0.51 and the compared
        // point (5.1, 0): a hit. Behind end 1, at (-5, 0), it is (5, 0), 10 off.
        if (t < 1 && std::abs(t * dx - mx) < kHitDistance && std::abs(t * dy - my) < kHitDistance) return i;
    }
    return 0;
}

int SelEdLine(const std::vector<std::string>& lines, int selWire) {
    // A copy count can be anything a deck holds: the count is held far
    // below the double's exact range.
    constexpr double kMaxCount = 1e15;
    double w = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string card = lines[i].substr(0, 2);
        for (char& c : card) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (card == "GW") {
            w += 1;
        } else if (card == "GM" || card == "GR") {
            // The copy count as the engine reads it (after a glued name too).
            const std::vector<std::string> fields = EngineFields(lines[i], 2);
            // Three wires and a copy count of 2 make 9, so wires 4 to 8 match no line.
            w = std::min(kMaxCount, std::nearbyint(w + w * Val(fields.size() > 1 ? fields[1] : "")));
        }
        if (w == selWire) return static_cast<int>(i);
    }
    return -1;
}

void SetCardEditorSelect(std::function<void(int)> select) { EditorSelect() = std::move(select); }

bool SelEdWire(int selWire) {
    // An empty function would throw when called, and a selWire of 0 would match a leading comment
    // card.
    if (selWire <= 0 || EditorOpen != 1 || OutLoaded != 0 || !EditorSelect()) return false;
    const int item = SelEdLine(CardEditorDeck(), selWire);
    if (item < 0) return false;
    EditorSelect()(item);
    return true;
}
