// Writing never damages the file that was there: output goes to a
// temporary file renamed over the old one at the close, a full disk leaves
// the old file byte for byte and says why, an append that fails is cut
// back, and a process killed in the middle of a save leaves the old or the
// new file, whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/core/FileNumbers.h"
#include "support/FullDisk.h"
#include "support/TestRoot.h"

namespace {

using namespace platform;
namespace fs = std::filesystem;
using testsupport::ReadFile;

class SafeWriteTest : public ::testing::Test {
protected:
    void TearDown() override { CloseAllFiles(); }

    std::string Path(const std::string& rel) const { return (m_root / rel).string(); }
    bool Write(const std::string& path, FileMode mode, const std::string& text, FileError& error) {
        if (!OpenNumbered(3, path, mode, error)) return false;
        const bool printed = Print(3, text);
        return CloseFile(3, &error) && printed;
    }

    testsupport::TempRoot m_root;
};

TEST_F(SafeWriteTest, OutputReplacesTheFileAtTheCloseKeepingItsPermissionsAndLinks) {
    m_root.write("models/deck.nec", "old");
    const std::string deck = Path("models/deck.nec");
    fs::permissions(deck, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    FileError error;
    ASSERT_TRUE(OpenNumbered(3, deck, FileMode::Output, error));
    ASSERT_TRUE(Print(3, "new"));
    EXPECT_EQ(ReadFile(deck), "old");  // nothing changes before the close
    ASSERT_TRUE(CloseFile(3, &error)) << error.text;
    EXPECT_EQ(ReadFile(deck), "new");
    EXPECT_EQ(fs::status(deck).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(deck, Path("link.nec"));
    ASSERT_TRUE(Write(Path("link.nec"), FileMode::Output, "linked", error)) << error.text;
    EXPECT_TRUE(fs::is_symlink(Path("link.nec")));
    EXPECT_EQ(ReadFile(deck), "linked");
    // Dropped output leaves the old file; no temporary file stays behind.
    ASSERT_TRUE(OpenNumbered(3, deck, FileMode::Output, error));
    Print(3, "dropped");
    DiscardFile(3);
    EXPECT_EQ(ReadFile(deck), "linked");
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("models")), fs::directory_iterator()), 1);
}

TEST_F(SafeWriteTest, AFullDiskLeavesTheOldFileAndSaysWhy) {
    testsupport::FullDisk disk(m_root / "full");
    const std::string deck = Path("full/deck.nec"), log = Path("full/run.log");
    m_root.write("full/deck.nec", "CM old\r\nGW 1 1 0 0 0 0 0 1 .001\r\nEN\r\n");
    m_root.write("full/run.log", "line 1\r\n");
    const std::string oldDeck = ReadFile(deck), oldLog = ReadFile(log);
    disk.Fill();
    const std::string big(20000, 'x');
    for (const FileMode mode : {FileMode::Output, FileMode::Append}) {
        SCOPED_TRACE(mode == FileMode::Output ? "output" : "append");
        FileError error;
        const std::string& path = mode == FileMode::Output ? deck : log;
        EXPECT_FALSE(Write(path, mode, big, error));
        EXPECT_TRUE(error.code == ENOSPC || error.code == EFBIG) << error.text;
        EXPECT_FALSE(error.text.empty());
    }
    EXPECT_EQ(ReadFile(deck), oldDeck);
    EXPECT_EQ(ReadFile(log), oldLog);
    EXPECT_EQ(disk.Names(), "deck.nec run.log");
}

// A child saves two large versions of a deck in turn; killed at any moment
// it leaves one of them whole, never a cut or empty file.
TEST_F(SafeWriteTest, AKillDuringASaveLeavesTheOldOrTheNewFileWhole) {
    const std::string deck = Path("models/big.nec");
    const std::string a(3'000'000, 'a'), b(2'000'000, 'b');
    m_root.write("models/big.nec", a);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) {
                FileError error;
                if (!OpenNumbered(3, deck, FileMode::Output, error)) _exit(1);
                const std::string& text = i % 2 ? a : b;
                for (std::size_t at = 0; at < text.size(); at += 4096) Print(3, text.substr(at, 4096));
                CloseFile(3, &error);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + 17 * round));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const std::string now = ReadFile(deck);
        EXPECT_TRUE(now == a || now == b) << "size " << now.size();
    }
}

}  // namespace
