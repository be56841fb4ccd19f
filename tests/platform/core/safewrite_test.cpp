// Writing never damages the file that was there: output goes to a
// temporary file renamed over the old one at the close (written into a
// file with other hard links, which keep it), a full disk leaves
// the old file byte for byte and says why, an append that fails is cut
// back, a process killed in the middle of a save leaves the old or the
// new file, whole, and no part of its text (no save removes another file),
// two saves of one file at once both succeed, and a file marked read-only
// or not the user's to write is never written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/FileNumbers.h"
#include "support/ForkedCopy.h"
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

// A file with other hard links keeps them: every name shows the new text
// of a save under any of them (also through a symbolic link or ".."),
// larger or smaller than the old, and nothing is left beside it.
TEST_F(SafeWriteTest, ASaveKeepsTheHardLinksOfTheFile) {
    m_root.write("models/a.nec", "old text\r\n");
    const std::string a = Path("models/a.nec"), hard = Path("models/ahard.nec");
    fs::create_hard_link(a, hard);
    fs::create_symlink(hard, Path("models/link.nec"));
    const auto inode = [](const std::string& path) {
        struct stat st {};
        stat(path.c_str(), &st);
        return st.st_ino;
    };
    const ino_t first = inode(a);
    const std::pair<std::string, std::string> saves[] = {
        {a, std::string(200'000, 'L') + "\r\n"},  // larger than the copy buffer
        {hard, "short\r\n"},
        {Path("models/link.nec"), "through the link\r\n"},
        {Path("models/../models/./ahard.nec"), "through ..\r\n"},
        {a, ""},
    };
    for (const auto& [name, text] : saves) {
        SCOPED_TRACE(name + " " + std::to_string(text.size()));
        FileError error;
        ASSERT_TRUE(Write(name, FileMode::Output, text, error)) << error.text;
        EXPECT_EQ(ReadFile(a), text);
        EXPECT_EQ(ReadFile(hard), text);
        EXPECT_EQ(fs::hard_link_count(a), 2u);
        EXPECT_EQ(inode(hard), first);
        EXPECT_EQ(testsupport::FolderNames(Path("models")),
                  (std::vector<std::string>{"a.nec", "ahard.nec", "link.nec"}));
    }
}

TEST_F(SafeWriteTest, AFullDiskLeavesTheOldFileAndSaysWhy) {
    testsupport::FullDisk disk(m_root / "full");
    const std::string deck = Path("full/deck.nec"), log = Path("full/run.log");
    m_root.write("full/deck.nec", "CM old\r\nGW 1 1 0 0 0 0 0 1 .001\r\nEN\r\n");
    m_root.write("full/run.log", "line 1\r\n");
    // A hard link of the deck: a save that fails keeps it too.
    fs::create_hard_link(deck, Path("full/hard.nec"));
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
    EXPECT_EQ(ReadFile(Path("full/hard.nec")), oldDeck);
    EXPECT_EQ(fs::hard_link_count(deck), 2u);
    EXPECT_EQ(ReadFile(log), oldLog);
    EXPECT_EQ(disk.Names(), "deck.nec hard.nec run.log");
}

// A hard-linked file whose new text finds room for the temporary file and
// the copy of the old text, but not for the file to grow in place: the
// save fails, and both names keep the old text, linked, with nothing left
// beside them.
TEST_F(SafeWriteTest, AHardLinkedFileWithoutRoomToGrowKeepsItsOldText) {
    testsupport::FullDisk disk(m_root / "full");
    if (!disk.Mounted()) GTEST_SKIP() << "needs a small file system of its own (root)";
    const std::string deck = Path("full/deck.nec");
    m_root.write("full/deck.nec", std::string(8192, 'o'));
    fs::create_hard_link(deck, Path("full/hard.nec"));
    m_root.write("full/spacer", std::string(24576, 's'));  // the room left after the fill
    disk.Fill();
    fs::remove(m_root / "full/spacer");
    FileError error;
    EXPECT_FALSE(Write(deck, FileMode::Output, std::string(16384, 'n'), error));
    EXPECT_EQ(error.code, ENOSPC) << error.text;
    EXPECT_EQ(ReadFile(deck), std::string(8192, 'o'));
    EXPECT_EQ(ReadFile(Path("full/hard.nec")), std::string(8192, 'o'));
    EXPECT_EQ(fs::hard_link_count(deck), 2u);
    EXPECT_EQ(disk.Names(), "deck.nec hard.nec");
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

// The same for a file with another hard link, which is written in place:
// killed at any moment, the file holds one version whole under both names,
// or else the texts kept beside it (KilledSaves) hold both whole, the new
// one and the old one; a text kept beside a whole file is one of the two,
// whole. Nothing of them is removed by the saves that follow.
TEST_F(SafeWriteTest, AKillDuringASaveOfAHardLinkedFileLeavesBothTextsWhole) {
    const std::string deck = Path("models/big.nec");
    const std::string a(3'000'000, 'a'), b(2'000'000, 'b');
    m_root.write("models/big.nec", a);
    fs::create_hard_link(deck, Path("models/hard.nec"));
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) {
                FileError error;
                if (!OpenNumbered(3, deck, FileMode::Output, error)) _exit(1);
                Print(3, i % 2 ? a : b);
                CloseFile(3, &error);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + 17 * round));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const std::string now = ReadFile(deck);
        EXPECT_EQ(ReadFile(Path("models/hard.nec")), now);
        const std::vector<KilledSave> killed = KilledSaves(deck);
        for (const KilledSave& k : killed) {
            const std::string kept[] = {ReadFile(k.newText), ReadFile(k.oldText)};
            for (const std::string& text : kept) EXPECT_TRUE(text.empty() || text == a || text == b);
            if (now != a && now != b) {
                EXPECT_TRUE((kept[0] == a && kept[1] == b) || (kept[0] == b && kept[1] == a))
                    << "size " << now.size() << ": both texts kept whole";
            }
            fs::remove(k.newText);
            fs::remove(k.oldText);
        }
        if (now != a && now != b) {
            EXPECT_EQ(killed.size(), 1u) << "a cut file has its texts beside it";
        }
        FileError error;
        ASSERT_TRUE(Write(deck, FileMode::Output, a, error)) << error.text;
    }
    EXPECT_EQ(fs::hard_link_count(deck), 2u);
    FileError error;
    ASSERT_TRUE(Write(deck, FileMode::Output, b, error)) << error.text;
    EXPECT_EQ(ReadFile(Path("models/hard.nec")), b);
    EXPECT_EQ(testsupport::FolderNames(Path("models")), (std::vector<std::string>{"big.nec", "hard.nec"}));
}

// Root may write any file; a file its owner marked read-only is still
// refused, through a link too, and stays byte for byte with nothing left
// beside it.
TEST_F(SafeWriteTest, AFileMarkedReadOnlyIsRefusedAndKept) {
    m_root.write("models/deck.nec", "old");
    const std::string deck = Path("models/deck.nec");
    fs::permissions(deck, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_symlink(deck, Path("models/link.nec"));
    for (const std::string& path : {deck, Path("models/link.nec")}) {
        for (const FileMode mode : {FileMode::Output, FileMode::Append}) {
            SCOPED_TRACE(path + (mode == FileMode::Output ? " output" : " append"));
            FileError error;
            EXPECT_FALSE(Write(path, mode, "new", error));
            EXPECT_TRUE(error.readOnly);
            EXPECT_EQ(error.code, EACCES);
            EXPECT_EQ(error.text, "The file is marked read-only");
            EXPECT_FALSE(IsOpen(3));
        }
    }
    EXPECT_EQ(ReadFile(deck), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("models")), fs::directory_iterator()), 2);
    // Reading it, and writing it once its owner may again, are not affected.
    FileError error;
    EXPECT_TRUE(OpenNumbered(3, deck, FileMode::Input, error)) << error.text;
    CloseFile(3);
    fs::permissions(deck, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(Write(deck, FileMode::Output, "new", error)) << error.text;
    EXPECT_EQ(ReadFile(deck), "new");
}

// A save killed mid-write leaves nothing beside the file: its temporary
// has no name until its text is whole. No save removes a file of another
// name (a user's backup, a name of six letters after the deck's, one of
// the program's forms that is no regular file or of another file), nor a
// temporary of the named form (what a save on a file system without
// unnamed files leaves): that one is listed for the next open to offer,
// as perhaps not whole.
TEST_F(SafeWriteTest, AKilledSaveLeavesNoPartOfItsTextAndNoSaveRemovesAnotherFile) {
    const std::string deck = Path("models/big.nec");
    m_root.write("models/big.nec", "old");
    const auto child = testsupport::ReportOfCopy([&] {
        FileError error;
        if (!OpenNumbered(3, deck, FileMode::Output, error)) _exit(1);
        Print(3, std::string(1'000'000, 'x'));
        std::fflush(nullptr);
        return 'w';
    });
    ASSERT_GE(child.pid, 0);
    ASSERT_TRUE(child.reported);
    EXPECT_EQ(testsupport::FolderNames(Path("models")), std::vector<std::string>{"big.nec"});
    const std::vector<std::string> foreign = {".big.nec.backup",
                                              ".big.nec.Ab12Cd",
                                              ".big.nec.abcdef",
                                              ".big.nec.zemio-save-abcdefg",
                                              ".big.nec.zemio-save-ab-def",
                                              ".big.nec.zemio-new-Ab12Cd-12x",
                                              ".other.nec.zemio-save-abcdef",
                                              "big.nec.zemio-save-abcdef"};
    for (const std::string& other : foreign) m_root.write("models/" + other, "not ours");
    // Entries of a kept form that are no regular files of their own.
    ASSERT_EQ(mkfifo(Path("models/.big.nec.zemio-save-fifo01").c_str(), 0644), 0);
    fs::create_symlink(Path("models/.big.nec.backup"), Path("models/.big.nec.zemio-new-link01"));
    m_root.write("models/.big.nec.zemio-save-Xy12Zw", "perhaps cut");
    // A save of the same file that is still writing.
    FileError error;
    ASSERT_TRUE(OpenNumbered(4, deck, FileMode::Output, error));
    ASSERT_TRUE(Print(4, "second"));
    const std::vector<std::string> before = testsupport::FolderNames(Path("models"));

    ASSERT_TRUE(Write(deck, FileMode::Output, "new", error)) << error.text;
    EXPECT_EQ(ReadFile(deck), "new");
    EXPECT_EQ(testsupport::FolderNames(Path("models")), before);
    ASSERT_TRUE(CloseFile(4, &error)) << error.text;
    EXPECT_EQ(ReadFile(deck), "second");
    EXPECT_EQ(testsupport::FolderNames(Path("models")), before);
    for (const std::string& other : foreign)
        EXPECT_EQ(ReadFile(Path("models/" + other)), "not ours") << other;
    const std::vector<KilledSave> kept = KilledSaves(deck);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].newText, Path("models/.big.nec.zemio-save-Xy12Zw"));
    EXPECT_TRUE(kept[0].newPerhapsCut);
    EXPECT_EQ(kept[0].oldText, "");
}

// Texts kept under another name are found by the file's identity only
// where that name is still one of the file's, or where the file carries
// the mark an in-place write gives it before naming its texts: a file
// that took the inode of a removed one is not offered that one's texts.
TEST_F(SafeWriteTest, TextsKeptUnderAnotherNameAreTheFilesOnlyWhileThatNameOrItsMarkSaysSo) {
    m_root.write("models/y.nec", "mine");
    const std::string deck = Path("models/y.nec");
    struct stat st {};
    ASSERT_EQ(stat(deck.c_str(), &st), 0);
    const std::string inode = std::to_string(st.st_ino);
    m_root.write("models/.x.nec.zemio-new-Ab12Cd-" + inode, "a removed file's text");
    EXPECT_TRUE(KilledSaves(deck).empty()) << "x.nec is gone: its inode is another file's now";

    fs::create_hard_link(deck, Path("models/z.nec"));
    m_root.write("models/.z.nec.zemio-new-Cd34Ef-" + inode, "a text of this file");
    std::vector<KilledSave> kept = KilledSaves(deck);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].newText, Path("models/.z.nec.zemio-new-Cd34Ef-" + inode));

    // An in-place write marked the file with the folder of its texts: there,
    // a name removed since still counts.
    const std::string elsewhere = Path("elsewhere") + "/";
    ASSERT_EQ(setxattr(deck.c_str(), "user.zemio.kept", elsewhere.data(), elsewhere.size(), 0), 0);
    m_root.write("elsewhere/.v.nec.zemio-new-Gh56Ij-" + inode, "kept by an in-place write");
    EXPECT_EQ(KilledSaves(deck).size(), 3u);
}

// Another user's file this user may write (through its group): the save
// writes into it, so that it keeps its owner (a rename would give it the
// saving user's), and nothing is left beside it. One the user may not
// write is refused as a file marked read-only is, whatever the folder
// allows, for output and appending alike. So too where the name is to get
// a file of its own (an export, Links::Replaced) but is the file itself,
// its only name: replacing it would take it from its owner. As root, which
// can make the file another user's and write as a third.
TEST_F(SafeWriteTest, AnotherUsersFileKeepsItsOwnerOrIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file another user's";
    constexpr uid_t kOwner = 4321, kWriter = 65534;
    for (const fs::path& folder : {m_root.path(), m_root / "models"}) {
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::all);
    }
    for (const Links links : {Links::Kept, Links::Replaced}) {
        SCOPED_TRACE(links == Links::Kept ? "a user's file" : "an export");
        m_root.write("models/group.nec", "old");
        m_root.write("models/theirs.nec", "old");
        const std::string group = Path("models/group.nec"), theirs = Path("models/theirs.nec");
        ASSERT_EQ(chown(group.c_str(), kOwner, kWriter), 0);
        ASSERT_EQ(chmod(group.c_str(), 0664), 0);
        ASSERT_EQ(chown(theirs.c_str(), kOwner, kOwner), 0);
        struct stat before {};
        ASSERT_EQ(stat(group.c_str(), &before), 0);
        const auto write = [&](const std::string& path, FileMode mode, FileError& error) {
            if (!OpenNumbered(3, path, mode, error, links)) return false;
            const bool printed = Print(3, "new");
            return CloseFile(3, &error) && printed;
        };
        const pid_t writer = fork();
        if (writer == 0) {
            if (setgid(kWriter) != 0 || setuid(kWriter) != 0) _exit(1);
            FileError error;
            if (!write(group, FileMode::Output, error)) _exit(2);
            for (const FileMode mode : {FileMode::Output, FileMode::Append})
                if (write(theirs, mode, error) || !error.readOnly ||
                    error.text != "You have no right to write the file: it belongs to the user of id 4321")
                    _exit(3);
            _exit(0);
        }
        int status = -1;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(ReadFile(group), "new");
        EXPECT_EQ(ReadFile(theirs), "old");
        struct stat after {};
        ASSERT_EQ(stat(group.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, kOwner);
        EXPECT_EQ(after.st_ino, before.st_ino);
        ASSERT_EQ(stat(theirs.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, kOwner);
        EXPECT_EQ(testsupport::FolderNames(Path("models")), (std::vector<std::string>{"group.nec", "theirs.nec"}));
    }
}

// Two programs save one file at the same moment, again and again: every
// save succeeds (the clean-up of one never takes the other's temporary),
// the file holds one of them whole, and no temporary is left.
TEST_F(SafeWriteTest, TwoSavesOfOneFileAtOnceBothSucceed) {
    const std::string deck = Path("models/both.nec");
    m_root.write("models/both.nec", "old");
    constexpr int kRounds = 1500;
    const auto saver = [&](char mark) {
        const pid_t pid = fork();
        if (pid != 0) return pid;
        int failed = 0;
        for (int round = 0; round < kRounds; ++round) {
            FileError error;
            if (!Write(deck, FileMode::Output, std::string(100 + round % 50, mark), error)) ++failed;
        }
        _exit(std::min(failed, 100));
    };
    const pid_t first = saver('a'), second = saver('b');
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    for (const pid_t pid : {first, second}) {
        int status = -1;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "saves that failed (of " << kRounds << ")";
    }
    const std::string now = ReadFile(deck);
    EXPECT_TRUE(now.find_first_not_of(now.substr(0, 1)) == std::string::npos && now.size() >= 100) << now;
    EXPECT_EQ(testsupport::FolderNames(Path("models")), std::vector<std::string>{"both.nec"});
}

}  // namespace
