// The net at the end of every writer of a user's file, one table: each
// writer (the roads that reach it named) x the name it writes (a plain
// file, a file with two or three hard links, a symbolic link to a file in
// another folder) x what can go wrong (another program saving the file
// after it was read, a kill at every step of the save, a full disk).
// Whatever happens, nothing a user wrote is lost without a word: the file
// holds the old or the new text whole under every name, its links lead
// where they did, or the next open names the whole texts kept and offers
// them; a file another program changed since it was read is written over
// only on a Yes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "model/CvtUnix.h"
#include "model/WritNec.h"
#include "platform/core/Dialogs.h"
#include "platform/core/FileNumbers.h"
#include "platform/core/FileStamp.h"
#include "shell/lib/Cells.h"
#include "shell/lib/FileHelpers.h"
#include "shell/lib/TextLines.h"
#include "support/FullDisk.h"
#include "support/TestRoot.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;

// A deck of some 200 KB: several pieces of an in-place write, so that a
// kill between two of them leaves a cut file.
std::vector<std::string> DeckLines(const std::string& comment, int wires) {
    std::vector<std::string> lines{"CM " + comment, "CE"};
    for (int i = 1; i <= wires; ++i)
        lines.push_back("GW " + std::to_string(i) + " 11 0 0 " + std::to_string(i) + " 0 0 " +
                        std::to_string(i + 5) + " 0.001");
    lines.push_back("GE 0");
    lines.push_back("FR 0 1 0 0 14.2 0");
    lines.push_back("EN");
    return lines;
}

std::string Joined(const std::vector<std::string>& lines, const std::string& end) {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// A writer of a user's file: the roads that reach it, the text it finds
// and the one it leaves, and the save itself (true when it said saved).
struct Writer {
    const char* roads;
    std::string oldText, newText;
    std::function<bool(const std::string& path)> save;
    bool readsTheFile;  // it writes what it read: a version taken applies
    // The text it leaves over a file that holds text: newText, but for a
    // conversion the file's text converted.
    std::function<std::string(const std::string& text)> leaves;
};

// A line added at the end of text, with its line end.
std::string WithLine(const std::string& text, const std::string& line) {
    return text + line + (text.ends_with("\r\n") ? "\r\n" : "\n");
}

std::string LfToCrLf(const std::string& text) {
    std::string out;
    for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// The writers, over decks of about 30 bytes a wire: big ones span several
// pieces of an in-place write, small ones fit a small full disk.
std::vector<Writer> Writers(const fs::path& root, bool big) {
    const std::vector<std::string> kOld = DeckLines("old", big ? 5000 : 300),
                                   kNew = DeckLines("new", big ? 6000 : 400);
    const std::string crlfOld = Joined(kOld, "\r\n"), crlfNew = Joined(kNew, "\r\n");
    const std::string source = (root / "source.out").string();
    const auto fromSource = [source, crlfNew](const std::function<void(const std::string&)>& move) {
        return [source, crlfNew, move](const std::string& path) {
            std::ofstream(source, std::ios::binary) << crlfNew;
            move(path);
            return ReadFile(platform::WrittenFile(path)) == crlfNew;
        };
    };
    return {
        {"SaveLines: card editor's Save and Save As, optimizer's deck, settings, exports",
         crlfOld,
         crlfNew,
         [kNew](const std::string& path) { return SaveLines(path, kNew); },
         true,
         {}},
        {"WriteDeckFile: grid and geometry editors' Save and Save As, EZ conversion",
         crlfOld,
         crlfNew,
         [kNew](const std::string& path) {
             return WriteDeckFile(path, [&kNew](const DeckLineWriter& line) {
                 for (const std::string& l : kNew)
                     if (!line(l)) return false;
                 return true;
             });
         },
         true,
         {}},
        {"SaveBytes: Print's PDF, capture's pictures",
         crlfOld,
         crlfNew,
         [crlfNew](const std::string& path) { return SaveBytes(path, crlfNew); },
         false,
         {}},
        {"CvtUnix: the LF to CR LF conversion", Joined(kOld, "\n"), crlfOld,
         [](const std::string& path) {
             const fs::path p(path);
             ModelDir = p.parent_path().string() + "/";
             ModelName = p.stem().string();
             ModelExt = p.extension().string();
             platform::ScriptedDialogs* dialogs =
                 dynamic_cast<platform::ScriptedDialogs*>(&platform::Dialogs());
             if (dialogs) dialogs->msgAnswers.push_front(platform::AnsYes);
             return CvtUnix(-1) == -1 &&
                    ReadFile(platform::WrittenFile(path)).find("\r\n") != std::string::npos;
         },
         true, LfToCrLf},
        {"Cop_File: evolver's save of a generation",
         crlfOld,
         crlfNew,
         fromSource([source](const std::string& path) { Cop_File(source, path); }),
         false,
         {}},
        {"Ren_File: Save NEC output file as",
         crlfOld,
         crlfNew,
         fromSource([source](const std::string& path) { Ren_File(source, path); }),
         false,
         {}},
    };
}

enum class Name { Plain, TwoLinks, ThreeLinks, Symlink, NotUtf8 };

// A file name with bytes that are not UTF-8.
const char* const kNotUtf8 = "bad\xff\xfename.nec";

const char* NameText(Name name) {
    switch (name) {
        case Name::Plain:
            return "a plain file";
        case Name::NotUtf8:
            return "a plain file whose name is not UTF-8";
        case Name::TwoLinks:
            return "a file with 2 hard links";
        case Name::ThreeLinks:
            return "a file with 3 hard links";
        case Name::Symlink:
            return "a symbolic link to a file elsewhere";
    }
    return "";
}

// The names a case lays out in folder: the one written and every other
// name of the same file (the link's target for a symbolic link).
struct Layout {
    std::string written;
    std::vector<std::string> others;
    std::string linkTarget;  // the symbolic link's target, empty for none
};

Layout LayOut(const fs::path& folder, Name kind, const std::string& text) {
    fs::create_directories(folder / "models");
    fs::create_directories(folder / "elsewhere");
    Layout layout;
    const fs::path name = kind == Name::NotUtf8 ? kNotUtf8 : "deck.nec";
    const fs::path file = kind == Name::Symlink ? folder / "elsewhere/real.nec" : folder / "models" / name;
    std::ofstream(file, std::ios::binary) << text;
    layout.written = (folder / "models" / name).string();
    if (kind == Name::Symlink) {
        fs::create_symlink(file, layout.written);
        layout.linkTarget = file.string();
        layout.others.push_back(file.string());
    }
    if (kind == Name::TwoLinks || kind == Name::ThreeLinks) {
        fs::create_hard_link(file, folder / "models/other.nec");
        layout.others.push_back((folder / "models/other.nec").string());
    }
    if (kind == Name::ThreeLinks) {
        fs::create_hard_link(file, folder / "elsewhere/third.nec");
        layout.others.push_back((folder / "elsewhere/third.nec").string());
    }
    return layout;
}

// Which of the texts a file holds, for the messages: a deck is too long to
// be shown whole.
std::string Which(const std::string& text, const Writer& writer) {
    if (text == writer.oldText) return "the old text";
    if (text == writer.newText) return "the new text";
    return "another text of " + std::to_string(text.size()) + " bytes";
}

// Every name shows the same text and the links lead where they did; the
// text every name shows.
std::string SameUnderEveryName(const Layout& layout, Name kind) {
    const std::string& written = layout.written;
    const std::string text = ReadFile(written);
    if (kind == Name::Symlink) {
        EXPECT_TRUE(fs::is_symlink(layout.written)) << "the link stays a link";
        EXPECT_EQ(fs::read_symlink(layout.written).string(), layout.linkTarget);
    }
    const std::size_t links = kind == Name::TwoLinks ? 2 : kind == Name::ThreeLinks ? 3 : 1;
    EXPECT_EQ(fs::hard_link_count(platform::WrittenFile(layout.written)), links);
    for (const std::string& other : layout.others) {
        EXPECT_TRUE(ReadFile(other) == text) << other << " shows another text than " << written;
        if (kind != Name::Symlink) {
            EXPECT_TRUE(fs::equivalent(other, layout.written)) << other;
        }
    }
    return text;
}

class SaveNet : public ::testing::TestWithParam<std::tuple<int, Name>> {
protected:
    void SetUp() override {
        Take(true);
        m_kind = std::get<1>(GetParam());
        RecordProperty("writer_roads", m_writer.roads);
        RecordProperty("file_named", NameText(m_kind));
    }
    // The writer of this case, over big or small decks.
    void Take(bool big) {
        m_writer = Writers(m_root.path(), big)[static_cast<std::size_t>(std::get<0>(GetParam()))];
        if (!m_writer.leaves)
            m_writer.leaves = [text = m_writer.newText](const std::string&) { return text; };
    }
    void TearDown() override { platform::CloseAllFiles(); }

    testsupport::TempRoot m_root;
    platform::ScriptedDialogs m_dialogs;
    Writer m_writer;
    Name m_kind = Name::Plain;
};

TEST_P(SaveNet, ASaveWritesTheNewTextUnderEveryNameKeepingTheLinks) {
    const Layout layout = LayOut(m_root / "case", m_kind, m_writer.oldText);
    ASSERT_TRUE(m_writer.save(layout.written));
    const std::string now = SameUnderEveryName(layout, m_kind);
    EXPECT_TRUE(now == m_writer.newText) << Which(now, m_writer);
}

// Another program saves the file after the writer's version was taken: the
// save asks, names the file, and its default keeps the other program's
// text; Yes writes over it. Bytes saved again unchanged ask nothing.
TEST_P(SaveNet, AFileAnotherProgramChangedSinceItWasReadIsAskedAbout) {
    if (!m_writer.readsTheFile) GTEST_SKIP() << "writes no file it read";
    const Layout layout = LayOut(m_root / "case", m_kind, m_writer.oldText);
    const std::string file = platform::WrittenFile(layout.written);
    const std::string theirs = WithLine(m_writer.oldText, "CM theirs");
    for (const int answer : {platform::AnsNo, platform::AnsYes}) {
        SCOPED_TRACE(answer == platform::AnsYes ? "Yes" : "No");
        std::ofstream(file, std::ios::binary) << m_writer.oldText;
        HeldFile held;
        held.Take(layout.written);
        // The other program writes in place (every link sees it).
        std::ofstream(file, std::ios::binary) << theirs;
        m_dialogs.calls.clear();
        m_dialogs.msgAnswers = {answer};
        const bool saved = held.Save(layout.written, [&] { return m_writer.save(layout.written); });
        const std::vector<std::string> asked = m_dialogs.messages();
        ASSERT_FALSE(asked.empty());
        EXPECT_NE(asked.back().find("was changed by another program"), std::string::npos) << asked.back();
        EXPECT_NE(asked.back().find(layout.written), std::string::npos) << asked.back();
        EXPECT_NE(asked.back().find(file), std::string::npos) << "names the file written: " << asked.back();
        EXPECT_EQ(saved, answer == platform::AnsYes);
        const std::string now = SameUnderEveryName(layout, m_kind);
        EXPECT_TRUE(now == (answer == platform::AnsYes ? m_writer.leaves(theirs) : theirs))
            << Which(now, m_writer);
    }
    // Written again with the same bytes (touched, copied back): no question.
    std::ofstream(file, std::ios::binary) << m_writer.oldText;
    HeldFile held;
    held.Take(layout.written);
    std::ofstream(file, std::ios::binary) << m_writer.oldText;
    m_dialogs.calls.clear();
    m_dialogs.msgAnswers.clear();
    EXPECT_TRUE(held.Save(layout.written, [&] { return m_writer.save(layout.written); }));
    for (const std::string& message : m_dialogs.messages())
        EXPECT_EQ(message.find("was changed by another program"), std::string::npos) << message;
    const std::string now = SameUnderEveryName(layout, m_kind);
    EXPECT_TRUE(now == m_writer.newText) << Which(now, m_writer);
}

// The steps the save tells (platform::SetSaveStepCall), in order.
std::vector<std::string> StepsOf(const Writer& writer, const std::string& path) {
    std::vector<std::string> steps;
    platform::SetSaveStepCall([&steps](const char* step) { steps.emplace_back(step); });
    writer.save(path);
    platform::SetSaveStepCall({});
    return steps;
}

// The step after which the save's new text is whole beside the file, -1
// for a save without it.
int WholeStep(const std::vector<std::string>& steps) {
    const auto it = std::find(steps.begin(), steps.end(), "new text kept");
    return it == steps.end() ? -1 : static_cast<int>(it - steps.begin());
}

// A forked copy runs the save and is killed at its step-th step; true when
// it was killed there (not ended before).
bool KilledAtStep(const Writer& writer, const std::string& path, int step) {
    const pid_t copy = fork();
    if (copy == 0) {
        int seen = 0;
        platform::SetSaveStepCall([&seen, step](const char*) {
            if (seen++ == step) raise(SIGKILL);
        });
        writer.save(path);
        _exit(0);
    }
    int status = 0;
    waitpid(copy, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Every name that reaches the file of a layout: the one written, its other
// names, and a symbolic link made to it in the written name's folder.
std::vector<std::string> EveryName(const Layout& layout) {
    std::vector<std::string> names{layout.written};
    names.insert(names.end(), layout.others.begin(), layout.others.end());
    const fs::path link = fs::path(layout.written).parent_path() / "sym.nec";
    fs::create_symlink(platform::WrittenFile(layout.written), link);
    names.push_back(link.string());
    return names;
}

// The texts kept, as "<new>|<old>" each.
std::vector<std::string> KeptTexts(const std::string& name) {
    std::vector<std::string> texts;
    for (const platform::KilledSave& kept : platform::KilledSaves(name))
        texts.push_back(kept.newText + "|" + kept.oldText);
    return texts;
}

// Killed at every step: the file is old or new, whole, under every name;
// where it is not (a kill during the write into a hard-linked file) the
// next open names the texts kept, and Yes puts the new one in. What the
// kill left is found under every name of the file (another hard link, in
// its folder or another, a symbolic link), and the open that offers it is
// made by another name each step. Texts kept beside a whole file are
// offered too (the save that was writing them never finished) unless the
// file holds them already, and nothing is left. Once the new text was
// whole it is never lost: the file holds it or the next open offers it.
TEST_P(SaveNet, AKillAtEveryStepLeavesAWholeTextOrOffersTheWholeTextsAtTheNextOpenByAnyName) {
    Layout layout = LayOut(m_root / "count", m_kind, m_writer.oldText);
    const std::vector<std::string> names = StepsOf(m_writer, layout.written);
    const int steps = static_cast<int>(names.size()), whole = WholeStep(names);
    if (steps == 0) GTEST_SKIP() << "one rename: the file is old or new, nothing to kill between";
    ASSERT_GE(whole, 0) << "a save through a temporary file marks its new text whole";
    for (int step = 0; step < steps; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step) + " of " + std::to_string(steps) + ", " +
                     names[static_cast<std::size_t>(step)]);
        const fs::path folder = m_root / ("kill" + std::to_string(step));
        layout = LayOut(folder, m_kind, m_writer.oldText);
        ASSERT_TRUE(KilledAtStep(m_writer, layout.written, step));
        const std::string now = SameUnderEveryName(layout, m_kind);
        const bool whole = now == m_writer.oldText || now == m_writer.newText;
        const std::vector<platform::KilledSave> kept = platform::KilledSaves(layout.written);
        ASSERT_LE(kept.size(), 1u);
        if (!whole) {
            ASSERT_EQ(kept.size(), 1u) << "a cut file of " << now.size() << " bytes, and no texts kept";
        }
        const std::vector<std::string> every = EveryName(layout);
        for (const std::string& name : every) EXPECT_EQ(KeptTexts(name), KeptTexts(layout.written)) << name;
        // What the next open offers: a text kept that the file does not hold.
        std::string offered;
        if (!kept.empty()) {
            const std::string newText = ReadFile(kept[0].newText), oldText = ReadFile(kept[0].oldText);
            EXPECT_TRUE(kept[0].newText.empty() || newText == m_writer.newText);
            EXPECT_TRUE(kept[0].oldText.empty() || oldText == m_writer.oldText);
            if (!kept[0].newText.empty() && newText != now) offered = newText;
            if (kept[0].newText.empty() && oldText != now) offered = oldText;
        }
        const std::string& opened = every[static_cast<std::size_t>(step) % every.size()];
        SCOPED_TRACE("opened as " + opened);
        m_dialogs.calls.clear();
        m_dialogs.msgAnswers = {platform::AnsYes};
        const int n = platform::FreeFile();
        ASSERT_EQ(OpenF(n, opened, 1), -1);
        CloseF(n);
        ASSERT_EQ(m_dialogs.messages().size(), offered.empty() ? 0u : 1u) << Which(now, m_writer);
        if (step >= whole) {
            EXPECT_TRUE(now == m_writer.newText || offered == m_writer.newText)
                << "the whole new text is lost: " << Which(now, m_writer);
        }
        if (!offered.empty()) {
            const std::string asked = m_dialogs.messages()[0];
            EXPECT_NE(asked.find("was ended before it was done"), std::string::npos) << asked;
            EXPECT_NE(asked.find(platform::WrittenFile(opened)), std::string::npos) << "names the file: " << asked;
            EXPECT_TRUE(SameUnderEveryName(layout, m_kind) == offered) << "Yes puts the text kept in the file";
        }
        EXPECT_TRUE(platform::KilledSaves(layout.written).empty());
        for (const fs::path& sub : {folder / "models", folder / "elsewhere"})
            for (const std::string& name : testsupport::FolderNames(sub))
                EXPECT_EQ(name.find(".zemio-"), std::string::npos) << name;
        EXPECT_LT(getxattr(platform::WrittenFile(layout.written).c_str(), "user.zemio.kept", nullptr, 0), 0)
            << "the file still names a folder of kept texts";
    }
}

// The whole texts a save killed before it was in place left beside the
// file outlive the next save, whatever name it writes by: that save asks
// about them first, and on Cancel writes its own text and leaves every
// text kept as it was.
TEST_P(SaveNet, TheNextSaveByAnyNameAsksBeforeAWholeTextKeptGoes) {
    Layout layout = LayOut(m_root / "count", m_kind, m_writer.oldText);
    const std::vector<std::string> steps = StepsOf(m_writer, layout.written);
    const int whole = WholeStep(steps);
    if (whole < 0) GTEST_SKIP() << "one rename: no text kept beside the file";
    for (int step = whole; step < static_cast<int>(steps.size()); ++step) {
        SCOPED_TRACE("killed at " + steps[static_cast<std::size_t>(step)]);
        layout = LayOut(m_root / ("killed" + std::to_string(step)), m_kind, m_writer.oldText);
        ASSERT_TRUE(KilledAtStep(m_writer, layout.written, step));
        const std::vector<platform::KilledSave> kept = platform::KilledSaves(layout.written);
        std::vector<std::pair<std::string, std::string>> texts;
        for (const platform::KilledSave& k : kept)
            for (const std::string& path : {k.newText, k.oldText})
                if (!path.empty()) texts.emplace_back(path, ReadFile(path));
        // Offered: a text kept that the file does not hold.
        const bool offered = !kept.empty() && ReadFile(layout.written) != texts[0].second;
        const std::vector<std::string> every = EveryName(layout);
        const std::string& saved = every[static_cast<std::size_t>(step) % every.size()];
        SCOPED_TRACE("saved as " + saved);
        m_dialogs.calls.clear();
        m_dialogs.msgAnswers = {platform::AnsCancel};
        EXPECT_TRUE(SaveLines(saved, {"CM the next save"}));
        ASSERT_EQ(m_dialogs.messages().size(), offered ? 1u : 0u);
        EXPECT_EQ(SameUnderEveryName(layout, m_kind), "CM the next save\r\n");
        if (!offered) continue;  // a copy of what the file held went without a word
        for (const auto& [path, text] : texts) {
            EXPECT_NE(m_dialogs.messages()[0].find(path), std::string::npos) << m_dialogs.messages()[0];
            EXPECT_TRUE(ReadFile(path) == text) << path << " stays as it was";
        }
    }
}

// A file of another user (0644) in a folder anyone may write: every writer,
// run as a user who may not write it, is refused with the box a file marked
// read-only gives, and the file keeps its text, its owner and its links,
// with nothing left beside it (a rename over it would have taken it from
// its owner). As root, which can make the file another user's and run the
// writer as a third.
TEST_P(SaveNet, AFileOfAnotherUserInAFolderAnyoneMayWriteIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file another user's";
    constexpr uid_t kOwner = 4321, kWriter = 65534;
    Take(false);
    const Layout layout = LayOut(m_root / "theirs", m_kind, m_writer.oldText);
    const std::string file = platform::WrittenFile(layout.written);
    for (const fs::path& folder : {m_root.path(), m_root / "theirs", m_root / "theirs/models", m_root / "theirs/elsewhere"})
        fs::permissions(folder, fs::perms::all);
    ASSERT_EQ(chown(file.c_str(), kOwner, kOwner), 0);
    const pid_t writer = fork();
    if (writer == 0) {
        if (setgid(kWriter) != 0 || setuid(kWriter) != 0) _exit(4);
        m_dialogs.calls.clear();
        const bool saved = m_writer.save(layout.written);
        bool said = false;
        for (const std::string& message : m_dialogs.messages())
            said = said || message.find("You have no right to write the file: it belongs to") != std::string::npos;
        _exit((saved ? 1 : 0) | (said ? 0 : 2));
    }
    int status = -1;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "the writer said it saved";
    EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "no box said why";
    EXPECT_NE(WEXITSTATUS(status), 4) << "could not become another user";
    const std::string now = SameUnderEveryName(layout, m_kind);
    EXPECT_TRUE(now == m_writer.oldText) << Which(now, m_writer);
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kOwner);
    for (const char* sub : {"theirs/models", "theirs/elsewhere"})
        for (const std::string& name : testsupport::FolderNames(m_root / sub))
            EXPECT_EQ(name.find(".zemio-"), std::string::npos) << name;
}

// A full disk: the save says so and returns false, every name keeps the old
// text and its links, and nothing is left beside it.
TEST_P(SaveNet, AFullDiskKeepsTheOldTextUnderEveryName) {
    testsupport::FullDisk disk(m_root / "full");
    Take(false);
    const Layout layout = LayOut(m_root / "full", m_kind, m_writer.oldText);
    disk.Fill();
    m_dialogs.calls.clear();
    EXPECT_FALSE(m_writer.save(layout.written));
    bool said = false;
    for (const std::string& message : m_dialogs.messages())
        said = said || message.find("No space left on device") != std::string::npos ||
               message.find("File too large") != std::string::npos;
    EXPECT_TRUE(said) << "a full disk is named";
    const std::string now = SameUnderEveryName(layout, m_kind);
    EXPECT_TRUE(now == m_writer.oldText) << Which(now, m_writer);
    for (const fs::path& sub : {m_root / "full/models", m_root / "full/elsewhere"})
        for (const std::string& name : testsupport::FolderNames(sub))
            EXPECT_EQ(name.find(".zemio-"), std::string::npos) << name;
}

// The texts a killed save left are offered when a reader takes the file's
// version (here the LF conversion, before it reads): the text put back is
// no other program's change, and the conversion that follows writes over
// it without that question, keeping the hard link.
TEST(SaveNetRoads, ATextPutBackAtTheOpenIsNoOtherProgramsChange) {
    testsupport::TempRoot root;
    platform::ScriptedDialogs dialogs;
    root.write("models/deck.nec", "CM old\r\nCM ne");
    fs::create_hard_link(root / "models/deck.nec", root / "models/other.nec");
    root.write("models/.deck.nec.zemio-new-Ab12Cd", "CM new\nGW 1 11 0 0 0 0 0 5 0.001\nEN\n");
    root.write("models/.deck.nec.zemio-old-Ab12Cd", "CM old\r\n");
    ModelDir = (root / "models").string() + "/";
    ModelName = "deck";
    ModelExt = ".nec";
    dialogs.msgAnswers = {platform::AnsYes, platform::AnsYes};
    EXPECT_EQ(CvtUnix(-1), -1);
    const std::vector<std::string> asked = dialogs.messages();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[0].find("was ended before it was done"), std::string::npos) << asked[0];
    EXPECT_NE(asked[1].find("convert it"), std::string::npos) << asked[1];
    EXPECT_EQ(root.read("models/deck.nec"), "CM new\r\nGW 1 11 0 0 0 0 0 5 0.001\r\nEN\r\n");
    EXPECT_TRUE(fs::equivalent(root / "models/deck.nec", root / "models/other.nec"));
    EXPECT_EQ(testsupport::FolderNames(root / "models"), (std::vector<std::string>{"deck.nec", "other.nec"}));
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<int, Name>>& info) {
    static const char* const writers[] = {"SaveLines", "WriteDeckFile", "SaveBytes",
                                          "CvtUnix",   "Cop_File",      "Ren_File"};
    static const char* const names[] = {"Plain", "TwoLinks", "ThreeLinks", "Symlink", "NotUtf8"};
    return std::string(writers[std::get<0>(info.param)]) + "_" +
           names[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(EveryWriterEveryName, SaveNet,
                         ::testing::Combine(::testing::Range(0, 6),
                                            ::testing::Values(Name::Plain, Name::TwoLinks, Name::ThreeLinks,
                                                              Name::Symlink, Name::NotUtf8)),
                         CaseName);

}  // namespace
