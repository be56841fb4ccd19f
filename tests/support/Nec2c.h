// The nec2c engine run directly on a deck, for tests that take the
// engine's own listing as the judge.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/Process.h"
#include "support/TestRoot.h"

namespace testsupport {

// Runs nec2c on the deck file, writing its listing to the listing file,
// and returns the listing; empty when nec2c is not on PATH (the caller
// skips then). A run that cannot start, takes over two minutes or ends
// with a non-zero status fails the test.
inline std::string Nec2cListing(const std::filesystem::path& deck, const std::filesystem::path& listing) {
    const std::string engine = platform::FindProgram("nec2c");
    if (engine.empty()) return {};
    std::string error;
    const int pid =
        platform::StartProcess({{engine, "-i", deck.string(), "-o", listing.string()}, "", ""}, error);
    EXPECT_NE(pid, 0) << error;
    EXPECT_TRUE(platform::WaitProcessFor(pid, 120000));
    EXPECT_EQ(platform::ExitCode(pid), 0);
    return ReadFile(listing);
}

}  // namespace testsupport
