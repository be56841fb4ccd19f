/*
 * Turns lines of place lists and antenna files into rows of four text cells, and prepares the
 * texts and the order in which they are shown. GeoRows skips the list's header and hands the lines
 * after it to GeoRow, which splits by characters, not bytes. LocationText builds its text from two
 * cells of the kind GeoRow cuts out. No state is kept between calls.
 */
#include "hfprop/lib/ItsLists.h"

#include <algorithm>
#include <cctype>

#include "hfprop/lib/ItsText.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"

namespace {

constexpr std::size_t kNameEnd = 40;
constexpr std::size_t kLatLonLength = 60;
constexpr std::size_t kCaptionLength = 12;

std::string Trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// One cell of a location: degrees, "." and the minutes in hundredths of a
// degree, then the hemisphere letter.
std::string Degrees(const std::string& cell) {
    // Eight blanks stand in for an empty cell, because back() needs at least one character.
    const std::string text = cell.empty() ? std::string(8, ' ') : cell;
    // Adding 0.5 before the cast rounds to the nearest: 22 minutes give 36.67 + 0.5, cut to 37,
    // and 59 give 98, so minutes below 60 never reach 100.
    const int hundredths = static_cast<int>(Val(Cols(text, 5, 6)) * 100 / 60 + 0.5);
    return Cols(text, 1, 3) + "." + FmtDbl(hundredths, "00") + text.back();
}

}  // namespace

ItsRow GeoRow(const std::string& line) {
    // Columns count characters: a UTF-8 name such as "Zürich" takes as
    // many columns as it has letters.
    const std::vector<std::string> chars = Characters(line);
    const auto text = [&chars](std::size_t from, std::size_t count) {
        std::string out;
        for (std::size_t i = from; i < std::min(chars.size(), from + count); ++i) out += chars[i];
        return out;
    };
    // The name ends at the longest run of blanks inside the first 40
    // characters that a non-blank follows (the first of equal runs).
    const std::size_t headSize = std::min(chars.size(), kNameEnd);
    std::size_t start = 0, length = 0;
    for (std::size_t i = 0; i < headSize;) {
        if (chars[i] != " ") {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < headSize && chars[j] == " ") ++j;
        // In "New York   USA" the single blank at index 3 is taken first, then the run of three at
        // index 8 replaces it, so the name keeps its inner blank.
        if (j < headSize && j - i > length) {
            start = i;
            length = j - i;
        }
        i = j;
    }
    ItsRow row;
    // Without an inner gap the whole head is the name and the nation stays empty.
    if (length == 0) {
        row[0] = Trimmed(text(0, headSize));
    } else {
        row[0] = text(0, start);
        row[1] = text(start + length, headSize - start - length);
    }
    if (chars.size() >= kLatLonLength) {
        row[2] = text(42, 8);
        row[3] = text(52, 8);
    }
    return row;
}

std::vector<ItsRow> GeoRows(const std::vector<std::string>& lines) {
    std::vector<ItsRow> rows;
    auto it = std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return !l.empty() && l[0] == '|'; });
    // A list without a header line gives no rows at all.
    if (it == lines.end()) return rows;
    for (++it; it != lines.end(); ++it) rows.push_back(GeoRow(*it));
    return rows;
}

std::string LocationText(const std::string& lat, const std::string& lon) {
    return Degrees(lat) + "   " + Degrees(lon);
}

ItsRow AntennaRow(const std::string& fileName, const std::vector<std::string>& firstLines) {
    ItsRow row{fileName, "", "", ""};
    if (firstLines.empty()) return row;
    const std::string& first = firstLines[0];
    const std::size_t colon = first.find(':');
    // A second field that reads "*" is handled like a missing colon: the first field becomes the
    // description and row[2] stays empty.
    if (colon != std::string::npos && GetFld(first, -102, ":") != "*") {
        row[2] = GetFld(first, -101, ":");
        row[3] = GetFld(first, -102, ":");
    } else {
        row[3] = GetFld(first, -101, ":");
    }
    // With fewer than four lines the last one there is read; the return above keeps the index from
    // going below 0.
    row[1] = Str(Val(Cols(firstLines[std::min<std::size_t>(firstLines.size(), 4) - 1], 2, 6)));
    return row;
}

std::string ItsCaption(const std::string& text) {
    std::string caption = text.substr(0, kCaptionLength);
    for (char& c : caption) {
        if (c == '\'' || c == '!' || c == ',') c = ' ';
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return caption;
}

void SortRows(std::vector<ItsRow>& rows, int col, bool ascending) {
    // Descending order swaps the operands instead of negating the result, so equal rows still
    // compare false and keep their order. col must be 0 to 3.
    std::stable_sort(rows.begin(), rows.end(), [&](const ItsRow& a, const ItsRow& b) {
        return ascending ? a[col] < b[col] : b[col] < a[col];
    });
}
