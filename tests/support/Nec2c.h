// The nec2c engine run directly on a deck, for tests that take the
// engine's own listing as the judge.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace testsupport
