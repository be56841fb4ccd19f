// The nec2c engine run directly on a deck, for tests that take the
// engine's own listing as the judge.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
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
// takes over two minutes, ends with a non-zero status or writes nothing.
inline std::string Nec2cListing(const std::filesystem::path& deck, const std::filesystem::path& listing) {
    if (!HaveTool("nec2c")) return {};
    const std::string engine = platform::FindProgram("nec2c");
    std::string error;
    const int pid =
        platform::StartProcess({{engine, "-i", deck.string(), "-o", listing.string()}, "", ""}, error);
    EXPECT_NE(pid, 0) << error;
    EXPECT_TRUE(platform::WaitProcessFor(pid, 120000));
    EXPECT_EQ(platform::ExitCode(pid), 0);
    const std::string text = ReadFile(listing);
    EXPECT_FALSE(text.empty()) << listing;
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
            double v[6];
            if (!(fields >> row.tag >> row.seg >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5])) break;
            row.v = {v[0], v[1]};
            row.i = {v[2], v[3]};
            row.z = {v[4], v[5]};
            block.push_back(row);
        }
    }
    return blocks;
}

}  // namespace testsupport
