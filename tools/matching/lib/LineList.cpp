/*
 * Reads the cable list and splits a chosen entry into its impedance and velocity factor texts,
 * which stay unconverted.
 */
#include "tools/matching/lib/LineList.h"

#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/TextLines.h"

std::vector<std::string> CoaxEntries(const std::vector<std::string>& lines) {
    std::vector<std::string> entries;
    for (const std::string& line : lines)
        if (!line.empty() && line[0] != '!') entries.push_back(line);
    return entries;
}

std::vector<std::string> LoadCoax() {
    std::vector<std::string> lines;
    if (!LoadLines(RootDir + "data/Coax.txt", -1, lines)) return {};
    return CoaxEntries(lines);
}

void LineChoice(const std::string& entry, std::string& z0, std::string& vf) {
    // Whole-line fields (n > 100): a name may hold "'" or "!".
    const std::string v = GetFld(entry, 102, "-");
    // For "Line A - 75, 0.8" the part after the dash is split at the comma into 75 and 0.8.
    z0 = GetFld(v, 101, ",");
    vf = GetFld(v, 102, ",");
}
