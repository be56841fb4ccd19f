/*
 * Makes one chosen read of a watched file fail, and checks how a stage of work copes with it.
 * FailingReads installs its own read call in the platform layer, and EachReadFails lets one run
 * through to learn the number of reads, then repeats the run with the failure moved one read
 * further each time. During a failing run BoxWatch stands in front of the scripted dialogs, so the
 * folder is also inspected while the stage is still inside its message box call. Both hook
 * themselves in on construction and unhook in their destructors, so their scopes decide what is
 * intercepted.
 */
#include "support/FailingReads.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <utility>

#include "platform/core/FileNumbers.h"
#include "support/TestRoot.h"

namespace testsupport {

namespace fs = std::filesystem;

FailingReads::FailingReads(std::vector<fs::path> watched) {
    // The links under /proc/self/fd give resolved absolute paths, so the watched ones are resolved
    // too; the weak form accepts a path that does not exist yet.
    for (const fs::path& path : watched) m_watched.push_back(fs::weakly_canonical(path));
    platform::SetReadCall([this](int fd, void* buffer, std::size_t size) -> std::ptrdiff_t {
        std::error_code ec;
        const std::string path = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string();
        // Unwatched reads are not counted. The count is raised before the comparison, so 0 never
        // matches, and just one read fails: with 3, reads 1 and 2 pass, the third fails and the
        // fourth passes again.
        if (Watched(path) && ++m_count == m_at) {
            m_failed = path;
            errno = EIO;
            return -1;
        }
        return read(fd, buffer, size);
    });
}

FailingReads::~FailingReads() { platform::SetReadCall({}); }

void FailingReads::FailAt(int at) {
    m_count = 0;
    m_at = at;
    m_failed.clear();
}

bool FailingReads::Watched(const std::string& path) const {
    if (m_watched.empty()) return true;
    return std::any_of(m_watched.begin(), m_watched.end(), [&path](const fs::path& watched) {
        const std::string w = watched.string();
        // The added slash keeps a watched folder "out" from matching a sibling such as "output".
        return path == w || path.starts_with(w + "/");
    });
}

namespace {

// The temporary files of saves left anywhere below folder.
std::vector<std::string> LeftTemporaries(const fs::path& folder) {
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().find(".zemio-save-") != std::string::npos)
            left.push_back(entry.path().string());
    return left;
}

// The dialog layer of a stage under test, passed on to the test's own; it
// notes the temporary files that are there while a "Read failed" box shows.
class BoxWatch : public platform::DialogLayer {
public:
    BoxWatch(platform::ScriptedDialogs& inner, fs::path root) : m_inner(inner), m_root(std::move(root)) {
        platform::SetDialogLayer(this);
    }
    ~BoxWatch() override { platform::SetDialogLayer(&m_inner); }
    int MsgBox(const std::string& text, int buttons, const std::string& title) override {
        if (text.starts_with("Read failed")) {
            const std::vector<std::string> left = LeftTemporaries(m_root);
            leftAtBox.insert(leftAtBox.end(), left.begin(), left.end());
        }
        return m_inner.MsgBox(text, buttons, title);
    }
    bool InputBox(const std::string& prompt, const std::string& title, const std::string& initial,
                  std::string& answer) override {
        return m_inner.InputBox(prompt, title, initial, answer);
    }
    bool FileDialog(const platform::FileDialogRequest& request, std::string& path) override {
        return m_inner.FileDialog(request, path);
    }
    std::vector<std::string> leftAtBox;

private:
    platform::ScriptedDialogs& m_inner;
    fs::path m_root;
};

}  // namespace

void EachReadFails(const ReadStage& stage, const std::vector<fs::path>& watched, const fs::path& root,
                   platform::ScriptedDialogs& dialogs, const std::function<void()>& restart) {
    SCOPED_TRACE(stage.name);
    const auto start = [&] {
        std::ofstream(stage.file, std::ios::binary) << stage.text;
        restart();
        // Cleared last, so that boxes raised by restart are not taken for the stage's own.
        dialogs.calls.clear();
    };
    FailingReads reads(watched);
    start();
    ASSERT_TRUE(stage.run());
    const int count = reads.Count();
    ASSERT_GT(count, 2) << "the file is read in pieces";
    for (int at = 1; at <= count; ++at) {
        SCOPED_TRACE("read " + std::to_string(at) + " of " + std::to_string(count) + " fails");
        start();
        // Set after start, so reads made while restoring the files neither count nor fail.
        reads.FailAt(at);
        BoxWatch watch(dialogs, root);
        EXPECT_FALSE(stage.run());
        // Shows that the run got as far as the chosen read; an empty name would also let the
        // search below match any file.
        ASSERT_FALSE(reads.Failed().empty());
        EXPECT_EQ(ReadFile(stage.file), stage.text);
        EXPECT_EQ(LeftTemporaries(root), std::vector<std::string>{});
        EXPECT_EQ(watch.leftAtBox, std::vector<std::string>{}) << "a temporary file while the box showed";
        const std::vector<std::string> said = dialogs.messages();
        const bool named = std::any_of(said.begin(), said.end(), [&](const std::string& text) {
            return text.starts_with("Read failed - Input/output error") &&
                   text.find("File  =" + reads.Failed()) != std::string::npos;
        });
        EXPECT_TRUE(named) << reads.Failed() << " not named in " << ::testing::PrintToString(said);
    }
}

std::string DeckOfSeveralReads(const std::string& end) {
    std::string deck;
    for (int i = 0; i < 3000; ++i) deck += "CM comment line " + std::to_string(i) + " of the deck" + end;
    // The wire has 11 segments and is fed at segment 6, its middle.
    for (const char* card : {"CE", "GW 1 11 0 0 -5 0 0 5 .001", "GE 0", "EX 0 1 6 0 1 0", "FR 0 1 0 0 14.2 0",
                             "RP 0 1 1 1000 90 0 0 0", "EN"})
        deck += card + end;
    return deck;
}

}  // namespace testsupport
