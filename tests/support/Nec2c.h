// The nec2c engine run directly on a deck, for tests that take the
// engine's own listing as the judge.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Process.h"
#include "support/TestRoot.h"
#include "support/Tools.h"

namespace testsupport {

// Runs nec2c on the deck file, writing its listing to the listing file,
// and returns the listing. Empty only when the test has been failed (or
// skipped, see support/Tools.h): nec2c missing, or a run that cannot start,
// takes over two minutes, ends with a non-zero status or writes nothing;
// with refusable, a deck nec2c stops on fails nothing.
inline std::string Nec2cListing(const std::filesystem::path& deck, const std::filesystem::path& listing,
                                bool refusable = false) {
    if (!HaveTool("nec2c")) return {};
    const std::string engine = platform::FindProgram("nec2c");
    std::string error;
    const int pid =
        platform::StartProcess({{engine, "-i", deck.string(), "-o", listing.string()}, "", ""}, error);
    EXPECT_NE(pid, 0) << error;
    EXPECT_TRUE(platform::WaitProcessFor(pid, 120000));
    if (!refusable) EXPECT_EQ(platform::ExitCode(pid), 0);
    const std::string text = ReadFile(listing);
    if (!refusable) EXPECT_FALSE(text.empty()) << listing;
    return text;
}

// The listing without what changes from run to run: the lines that give
// times in msec (matrix timing, total run time), so that two listings of
// one model compare equal also on a busy machine.
inline std::string Nec2cListingUntimed(const std::filesystem::path& deck,
                                       const std::filesystem::path& listing) {
    std::string text = Nec2cListing(deck, listing), kept;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
        const std::string_view line(text.data() + at, end - at);
        if (line.find("msec") == std::string_view::npos) kept += line;
        at = end;
    }
    return kept;
}

// A row of nec2c's input parameters: the source's tag, its absolute
// segment number, and its voltage, current and impedance.
struct Nec2cInput {
    int tag = 0, seg = 0;
    std::complex<double> v, i, z;
};

// Every input-parameter block of a listing in nec2c's own layout (one per
// frequency of each run, in the listing's order), each with all its rows.
inline std::vector<std::vector<Nec2cInput>> Nec2cInputBlocks(const std::string& listing) {
    std::istringstream in(listing);
    std::vector<std::vector<Nec2cInput>> blocks;
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("ANTENNA INPUT PARAMETERS") == std::string::npos) continue;
        for (int header = 0; header < 2; ++header) std::getline(in, line);
        auto& block = blocks.emplace_back();
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            Nec2cInput row;
            // nec2c writes "INF" and "-NAN" where it divides by no current.
            std::string text[6];
            double v[6];
            if (!(fields >> row.tag >> row.seg >> text[0] >> text[1] >> text[2] >> text[3] >> text[4] >>
                  text[5]))
                break;
            for (int k = 0; k < 6; ++k) v[k] = std::strtod(text[k].c_str(), nullptr);
            row.v = {v[0], v[1]};
            row.i = {v[2], v[3]};
            row.z = {v[4], v[5]};
            block.push_back(row);
        }
    }
    return blocks;
}

// A radiation-pattern or near-field table of nec2c's own listing, its rows
// split at blanks (a pattern row: theta, phi, three gains, axial ratio,
// tilt, sense, then E-theta and E-phi with their phases; a near-field row:
// x, y, z, then each component's magnitude and phase).
struct Nec2cTable {
    enum Kind { Far, NearE, NearH } kind = Far;
    std::vector<std::vector<std::string>> rows;
    double Number(std::size_t row, std::size_t column) const { return std::stod(rows.at(row).at(column)); }
};

// Every such table of the listing in its order, those without rows too.
inline std::vector<Nec2cTable> Nec2cFieldTables(const std::string& listing) {
    std::vector<Nec2cTable> tables;
    std::istringstream in(listing);
    const auto blank = [](const std::string& line) {
        return line.find_first_not_of(" \r") == std::string::npos;
    };
    for (std::string line; std::getline(in, line);) {
        Nec2cTable table;
        std::string unitsRow;  // the header line just above the rows
        if (line.find("RADIATION PATTERNS") != std::string::npos) {
            unitsRow = "DEGREES";
        } else if (line.find("NEAR ELECTRIC FIELDS") != std::string::npos) {
            table.kind = Nec2cTable::NearE;
            unitsRow = "METERS";
        } else if (line.find("NEAR MAGNETIC FIELDS") != std::string::npos) {
            table.kind = Nec2cTable::NearH;
            unitsRow = "METERS";
        } else {
            continue;
        }
        const auto unitsAhead = [&unitsRow](const std::string& text) {
            const std::size_t first = text.find_first_not_of(' ');
            return first != std::string::npos && text.compare(first, unitsRow.size(), unitsRow) == 0;
        };
        while (std::getline(in, line) && !unitsAhead(line)) {
        }
        while (std::getline(in, line) && !blank(line)) {
            std::istringstream words(line);
            auto& row = table.rows.emplace_back();
            for (std::string w; words >> w;) row.push_back(w);
        }
        tables.push_back(std::move(table));
    }
    return tables;
}

}  // namespace testsupport
