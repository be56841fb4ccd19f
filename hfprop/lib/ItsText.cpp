/*
 * Cuts, pads and overwrites fixed-column text for the package's files. Characters splits by UTF-8
 * sequences, while the column and justify functions count bytes.
 */
#include "hfprop/lib/ItsText.h"

#include <algorithm>
#include <cmath>

std::vector<std::string> Characters(std::string_view line) {
    std::vector<std::string> chars;
    for (std::size_t i = 0; i < line.size();) {
        const auto lead = static_cast<unsigned char>(line[i]);
        std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
        // Bytes above 0xF4 fall into the three-byte case above, so they are set back to one here.
        if (lead > 0xF4) length = 1;
        // A sequence cut short or with a wrong following byte counts as one byte, and its
        // remaining bytes are then looked at afresh.
        for (std::size_t k = 1; k < length; ++k)
            if (i + k >= line.size() || (static_cast<unsigned char>(line[i + k]) & 0xC0) != 0x80) length = 1;
        chars.emplace_back(line.substr(i, length));
        i += length;
    }
    return chars;
}

std::string Cols(std::string_view line, int from, int to) {
    // Cols("abc", 2, 5) gives "bc" and two blanks; a reversed range gives an empty text.
    std::string out(static_cast<std::size_t>(std::max(0, to - from + 1)), ' ');
    for (int c = from; c <= to; ++c)
        if (c >= 1 && static_cast<std::size_t>(c) <= line.size()) out[c - from] = line[c - 1];
    return out;
}

std::string PutCols(std::string line, int from, std::string_view text) {
    // from must be at least 1, or the unsigned offset wraps round.
    const std::size_t end = static_cast<std::size_t>(from - 1) + text.size();
    if (line.size() < end) line.resize(end, ' ');
    line.replace(static_cast<std::size_t>(from - 1), text.size(), text);
    return line;
}

std::string RJust(std::string_view text, int width) {
    const std::size_t w = static_cast<std::size_t>(std::max(0, width));
    if (text.size() >= w) return std::string(text.substr(0, w));
    return std::string(w - text.size(), ' ') + std::string(text);
}

std::string LJust(std::string_view text, int width) {
    const std::size_t w = static_cast<std::size_t>(std::max(0, width));
    if (text.size() >= w) return std::string(text.substr(0, w));
    return std::string(text) + std::string(w - text.size(), ' ');
}

// In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double x) { return static_cast<int>(std::nearbyint(x)); }
