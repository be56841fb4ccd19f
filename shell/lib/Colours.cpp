/*
 * Turns the lines of small text files into colour tables or joined lists. ReadColors overwrites
 * the shared tables in place from index 0, while ReadPick returns its result and changes no shared
 * table. Both need RootDir set beforehand and skip blank and "!" lines by the same test.
 */
#include "shell/lib/Colours.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/TextLines.h"

std::array<double, 128> ColRgb{};
std::array<std::array<int, 3>, 128> ColTab{};
int ColMax = 0;

namespace {

// A colour component as a 16-bit number, held to 0..255 (a negative one
// would borrow from the neighbouring component of the packed colour).
int Component(const std::string& line, int n) {
    const double v = std::nearbyint(Val(GetFld(line, n, "")));
    return static_cast<int>(std::clamp(v, 0.0, 255.0));
}

// The empty test must come first, since an empty line has no front character.
bool IsComment(const std::string& line) { return line.empty() || line.front() == '!'; }

}  // namespace

void ReadColors(int code) {
    std::vector<std::string> lines;
    // Code 848 leaves 48, the character '0', so it opens data/xcol0.ini.
    const std::string name = std::string("data/xcol") + static_cast<char>(code - 800) + ".ini";
    if (!LoadLines(RootDir + name, -1, lines)) return;
    int i = 0;
    for (const std::string& line : lines) {
        if (IsComment(line)) continue;
        if (i >= static_cast<int>(ColTab.size())) break;
        const int r = Component(line, 1), g = Component(line, 2), b = Component(line, 3);
        ColTab[i] = {r, g, b};
        // Red 255, green 128 and blue 0 pack to 255 + 32768 = 33023.
        ColRgb[i] = r + 256.0 * g + 65536.0 * b;
        ++i;
    }
    // Without any colour line this gives 0, not -1, and entry 0 keeps its former colour.
    ColMax = std::max(0, i - 1);
}

PickList ReadPick(const std::string& file) {
    PickList list;
    std::vector<std::string> lines;
    if (!LoadLines(RootDir + "data/" + file, 1, lines)) return list;
    for (const std::string& line : lines) {
        if (IsComment(line) || line.find('=') == std::string::npos) continue;
        if (!list.Names.empty()) {
            list.Names += '|';
            list.Values += '|';
        }
        list.Names += GetFld(line, 1, "=");
        list.Values += GetFld(line, 2, "=");
    }
    return list;
}
