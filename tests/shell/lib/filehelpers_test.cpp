// The file helpers: OpenF's modes and its "ERROR" boxes, FilExist with
// folders and patterns, moves and copies that never lose a file, deletion,
// ShortName, and the filters and results of the open and save dialogs.
#include "shell/lib/FileHelpers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "platform/core/Dialogs.h"
#include "platform/core/FileNumbers.h"
#include "shell/lib/Cells.h"
#include "shell/lib/TextLines.h"
#include "support/ForkedCopy.h"
#include "support/ProcessState.h"
#include "support/TestRoot.h"

namespace fs = std::filesystem;

namespace {

using platform::ScriptedDialogs;

class FileHelpersTest : public ::testing::Test {
protected:
    void SetUp() override { RootDir = m_root.path().string() + "/"; }
    void TearDown() override {
        platform::CloseAllFiles();
        ResetCells();
    }
    std::string P(const std::string& rel) const { return (m_root / rel).string(); }
    std::string Cwd() const { return fs::current_path().string(); }
    // Runs a dialog that the user cancels, for the model "dipole" with ext,
    // and returns what it asked the dialog layer for.
    platform::FileDialogRequest Cancelled(bool (*dialog)(std::string&, std::string&, std::string&),
                                          const std::string& folderRel, const std::string& ext) {
        std::string folder = P(folderRel), name = "dipole", e = ext;
        m_dialogs.fileRequests.clear();
        EXPECT_FALSE(dialog(folder, name, e));
        EXPECT_EQ(folder + name + e, P(folderRel) + "dipole" + ext) << "cancel changes nothing";
        EXPECT_EQ(m_dialogs.fileRequests.size(), 1u);
        return m_dialogs.fileRequests.empty() ? platform::FileDialogRequest{} : m_dialogs.fileRequests[0];
    }

    testsupport::TempRoot m_root;
    ScriptedDialogs m_dialogs;
    testsupport::WorkingFolder m_workingFolder{m_root.path()};
};

TEST_F(FileHelpersTest, OpenFModesAndTheirFailures) {
    m_root.write("deck.nec", "GW 1\r\n");
    const std::string cwd = Cwd();
    struct Case {
        const char* name;
        std::string path;
        int mode;
        int result;
        std::optional<std::string> box;  // text of the box, none when silent
        std::string title;
    };
    const std::string missing = P("none.nec"), noDir = P("nodir/x.nec");
    const Case cases[] = {
        {"read", P("deck.nec"), 1, -1, {}, ""},
        {"read, reported", P("deck.nec"), -1, -1, {}, ""},
        {"write", P("out/new.nec"), 2, -1, {}, ""},
        {"append", P("out/new.log"), 3, -1, {}, ""},
        {"binary, created", P("plot/x.pf"), 4, -1, {}, ""},
        {"write an export", P("plot/x.txt"), 5, -1, {}, ""},
        {"probe a missing file", missing, 1, 0, {}, ""},
        {"probe a missing folder", noDir, 1, 0, {}, ""},
        {"missing file reported", missing, -1, 0,
         "OpenF -No such file or directory\nFile  =" + missing + "\nCurDir=" + cwd, "ERROR"},
        {"write into a missing folder", noDir, 2, 0,
         "OpenF -No such file or directory\nFile  =" + noDir + "\nCurDir=" + cwd, "ERROR"},
        {"a folder is not a missing file", P("out"), 1, 0,
         "OpenF -Is a directory\nFile  =" + P("out") + "\nCurDir=" + cwd, "ERROR"},
        {"relative path names the current folder", "none.nec", -1, 0,
         "OpenF -No such file or directory\nFile  =none.nec\nCurDir=" + cwd, "ERROR"},
        // Invalid modes are the caller's error: reported as failures, so
        // nobody goes on to read a file that was never opened.
        {"mode 0", P("deck.nec"), 0, 0, "OpenF - Invalid Read/Write argument  0", ""},
        {"mode 6", P("deck.nec"), 6, 0, "OpenF - Invalid Read/Write argument  6", ""},
        {"mode -2", P("deck.nec"), -2, 0, "OpenF - Invalid Read/Write argument -2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialogs.calls.clear();
        EXPECT_EQ(OpenF(1, c.path, c.mode), c.result);
        EXPECT_EQ(platform::IsOpen(1), c.result == -1);
        platform::CloseFile(1);
        if (!c.box) {
            EXPECT_TRUE(m_dialogs.calls.empty());
            continue;
        }
        ASSERT_EQ(m_dialogs.calls.size(), 1u);
        EXPECT_EQ(m_dialogs.calls[0].text, *c.box);
        EXPECT_EQ(m_dialogs.calls[0].title, c.title);
        EXPECT_EQ(m_dialogs.calls[0].buttons, c.title.empty() ? platform::MbOkOnly : platform::MbExclamation);
    }
}

TEST_F(FileHelpersTest, FilExistFindsFilesFoldersAndPatterns) {
    m_root.write("out/a.inp", "");
    m_root.write("out/b.out", "");
    struct Case {
        const char* path;
        int result;
    };
    const Case cases[] = {
        {"out/a.inp", -1},  {"out", -1},      {"out/", -1},     {"out/*.inp", -1}, {"out/?.out", -1},
        {"out/*.*", -1},    {"out/*.gnd", 0}, {"out/c.inp", 0}, {"nodir/x", 0},    {"nodir/*.inp", 0},
        {"out/a.inp/x", 0}, {"", 0},          {"out/A.INP", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FilExist(c.path), c.result);
    }
    EXPECT_TRUE(m_dialogs.calls.empty()) << "missing files and folders are not reported";
}

TEST_F(FileHelpersTest, RenFileMovesWithoutLosingAFile) {
    struct Case {
        const char* name;
        const char* source;  // nullptr: no source file
        const char* target;
        const char* oldTarget;  // nullptr: no target before
        bool moved;
    };
    const Case cases[] = {
        {"onto a new name", "new", "out/x.out", nullptr, true},
        {"replaces the target", "new", "out/x.out", "old", true},
        {"missing source keeps the target", nullptr, "out/x.out", "old", false},
        {"into a missing folder keeps the source", "new", "nodir/x.out", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(P("out/x.out"));
        m_dialogs.calls.clear();
        if (c.source) m_root.write("out/s.out", c.source);
        if (c.oldTarget) m_root.write(c.target, c.oldTarget);
        Ren_File(P("out/s.out"), P(c.target));
        if (c.moved) {
            EXPECT_FALSE(fs::exists(P("out/s.out")));
            EXPECT_EQ(m_root.read(c.target), c.source);
            EXPECT_TRUE(m_dialogs.calls.empty());
            continue;
        }
        if (c.source) {
            EXPECT_EQ(m_root.read("out/s.out"), c.source);
        }
        if (c.oldTarget) {
            EXPECT_EQ(m_root.read(c.target), c.oldTarget);
        }
        ASSERT_EQ(m_dialogs.calls.size(), 1u);
        EXPECT_EQ(m_dialogs.calls[0].title, "ERROR");
        EXPECT_EQ(m_dialogs.calls[0].text, "Ren_File: No such file or directory\nSource=" + P("out/s.out") +
                                               "\nDestin=" + P(c.target) + "\nCurDir=" + Cwd());
        fs::remove(P("out/s.out"));
    }
}

TEST_F(FileHelpersTest, RenFileOntoTheSamePathIsDone) {
    m_root.write("out/x.out", "keep");
    Ren_File(P("out/x.out"), P("out/x.out"));
    Ren_File("out/x.out", P("out/../out/x.out"));
    EXPECT_EQ(m_root.read("out/x.out"), "keep");
    EXPECT_TRUE(m_dialogs.calls.empty());
}

TEST_F(FileHelpersTest, RenFileAcrossFileSystemsCopiesThenRemoves) {
    struct stat here {
    }, shm{};
    if (stat("/dev/shm", &shm) != 0 || stat(m_root.path().c_str(), &here) != 0 || here.st_dev == shm.st_dev)
        GTEST_SKIP() << "/dev/shm is not a file system of its own here";
    testsupport::TempRoot dummy;  // a unique name to use on /dev/shm
    const fs::path other = fs::path("/dev/shm") / dummy.path().filename();
    fs::create_directories(other);
    m_root.write("out/s.out", "listing");
    std::ofstream(other / "x.out") << "old";

    Ren_File(P("out/s.out"), (other / "x.out").string());
    EXPECT_FALSE(fs::exists(P("out/s.out")));
    std::ifstream in(other / "x.out");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "listing");
    EXPECT_FALSE(fs::exists(other / "x.out.~copy"));
    EXPECT_TRUE(m_dialogs.calls.empty());
    fs::remove_all(other);
}

TEST_F(FileHelpersTest, CopFileReplacesOnlyWithACompleteCopy) {
    m_root.write("data/a.txt", "new");
    m_root.write("out/b.txt", "old");
    Cop_File(P("data/a.txt"), P("out/b.txt"));
    EXPECT_EQ(m_root.read("out/b.txt"), "new");
    EXPECT_EQ(m_root.read("data/a.txt"), "new");
    Cop_File(P("data/a.txt"), P("data/a.txt"));
    EXPECT_EQ(m_root.read("data/a.txt"), "new");
    EXPECT_TRUE(m_dialogs.calls.empty());

    Cop_File(P("data/none.txt"), P("out/b.txt"));
    EXPECT_EQ(m_root.read("out/b.txt"), "new");
    ASSERT_EQ(m_dialogs.calls.size(), 1u);
    EXPECT_EQ(m_dialogs.calls[0].title, "ERROR");
    EXPECT_EQ(m_dialogs.calls[0].text.rfind("Cop_File: ", 0), 0u);
    EXPECT_NE(m_dialogs.calls[0].text.find("\nSource=" + P("data/none.txt") + "\nDestin=" + P("out/b.txt") +
                                           "\nCurDir=" + Cwd()),
              std::string::npos);
    // A copy touches no other file: a user's files of any name beside the
    // target stay, and no temporary is left.
    m_root.write("out/b.txt.~copy", "mine");
    m_root.write("out/.b.txt.Ab12Cd", "mine too");
    m_dialogs.calls.clear();
    Cop_File(P("data/a.txt"), P("out/b.txt"));
    EXPECT_TRUE(m_dialogs.calls.empty());
    EXPECT_EQ(testsupport::FolderNames(P("out")),
              (std::vector<std::string>{".b.txt.Ab12Cd", "b.txt", "b.txt.~copy"}));
    EXPECT_EQ(m_root.read("out/b.txt.~copy"), "mine");
}

TEST_F(FileHelpersTest, KillFileDeletesFilesAndPatternsSilently) {
    for (const char* f : {"out/a.inp", "out/b.inp", "out/c.out", "out/d.inp/keep"}) m_root.write(f, "");
    KillFile(P("out/c.out"));
    EXPECT_FALSE(fs::exists(P("out/c.out")));
    KillFile("out/*.inp");
    EXPECT_FALSE(fs::exists(P("out/a.inp")));
    EXPECT_FALSE(fs::exists(P("out/b.inp")));
    EXPECT_TRUE(fs::exists(P("out/d.inp/keep"))) << "folders are never deleted";
    KillFile(P("out/none.txt"));
    KillFile(P("nodir/*.inp"));
    KillFile(P("out"));
    KillFile("");
    EXPECT_TRUE(fs::exists(P("out")));
    EXPECT_TRUE(m_dialogs.calls.empty());
}

TEST(ShortName, FirstEightCharactersTrimmed) {
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"  my long model", "my_lon"},  {"ab cd", "ab_cd"},           {"", ""},
        {"dipole", "dipole"},           {"yagi 3el 20m", "yagi_3el"}, {"        x", ""},
        {"längere Antenne", "längere"},  // eight characters, not bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShortName(c.name), c.expected);
    }
}

TEST_F(FileHelpersTest, OpenDlgFiltersByTheWantedExtension) {
    const std::string models =
        "Nec input-files (*.nec)|*.nec|Nec output-files (*.out)|*.out|EZnec input files (*.ez)|*.ez|"
        "Antenna Optimizer files (*.ant)|*.ant|";
    const std::string pictures =
        "Bitmap files (*.bmp)|*.bmp|ICEPAC plot-files (*.ig*)|*.ig*|REC533 plot-files (*.rg*)|*.rg*|"
        "VOACAP plot-files (*.vg*)|*.vg*|Graphic files (*.gif)|*.gif|";
    const std::string all = "All files (*.*)|*.*";
    struct Case {
        const char* ext;
        std::string filter;
        int index;
    };
    const Case cases[] = {
        {".nec", models + all, 1},
        {".out", models + all, 2},
        {".EZ", models + all, 3},
        {".ant", models + all, 4},
        {".xyz", models + "*.xyz files (*.xyz)|*.XYZ|" + all, 5},
        {".plt", "Plot-files (*.plt)|*.plt|" + all, 1},
        {".pf", "OpenPF-files (*.pf*)|*.pf*|" + all, 1},
        {".bmp", pictures + all, 1},
        {".ig1", pictures + all, 2},
        {".rg2", pictures + all, 3},
        {".VG3", pictures + all, 4},
        {".gif", pictures + all, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        const platform::FileDialogRequest r = Cancelled(OpenDlg, "data/", c.ext);
        EXPECT_FALSE(r.save);
        EXPECT_EQ(r.title, "Open File");
        EXPECT_EQ(r.folder, P("data/"));
        EXPECT_EQ(r.fileName, "");
        EXPECT_EQ(r.filter, c.filter);
        EXPECT_EQ(r.filterIndex, c.index);
        EXPECT_EQ(r.defaultExt, std::string(c.ext).substr(1));
    }
}

TEST_F(FileHelpersTest, SaveDlgProposesTheNameAndFilters) {
    struct Case {
        const char* ext;
        const char* filter;
    };
    const Case cases[] = {
        {".out", "Nec output-files (*.out)|*.out|All files (*.*)|*.*"},
        {".plt", "Plot files (*.plt)|*.plt|All files (*.*)|*.*"},
        {".Nec", "Nec input-files (*.nec)|*.nec|All files (*.*)|*.*"},
        {".bmp", "Bitmap-files (*.bmp)|*.bmp|All files (*.*)|*.*"},
        {".OUT", "All files (*.*)|*.*"},
        {".s1p", "All files (*.*)|*.*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        const platform::FileDialogRequest r = Cancelled(SaveDlg, "out/", c.ext);
        EXPECT_TRUE(r.save);
        EXPECT_EQ(r.title, "Save File (As)");
        EXPECT_EQ(r.fileName, std::string("dipole") + c.ext);
        EXPECT_EQ(r.filter, c.filter);
        EXPECT_EQ(r.filterIndex, 1);
        EXPECT_EQ(r.folder, P("out/"));
    }
}

TEST_F(FileHelpersTest, DialogsSplitTheChoiceAndReturnToTheRootFolder) {
    struct Case {
        std::string chosen;
        std::string folder, name, ext;
    };
    const Case cases[] = {
        {P("data/my yagi.v2.NEC"), P("data/"), "my yagi.v2", ".NEC"},
        {P("out/listing"), P("out/"), "listing", ""},
        {"/x.out", "/", "x", ".out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        fs::current_path(m_root / "data");
        std::string folder = P("out/"), name = "a", ext = ".nec";
        m_dialogs.fileAnswers.push_back(c.chosen);
        EXPECT_TRUE(OpenDlg(folder, name, ext));
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(ext, c.ext);
        EXPECT_EQ(fs::current_path(), fs::path(RootDir).parent_path());
    }
    fs::current_path(m_root / "data");
    std::string folder = P("out/"), name = "a", ext = ".out";
    m_dialogs.fileAnswers.push_back(std::nullopt);
    EXPECT_FALSE(SaveDlg(folder, name, ext));
    EXPECT_EQ(fs::current_path(), fs::path(RootDir).parent_path()) << "also after Cancel";
}

// A name chosen to save under, or one the program writes without asking,
// that is a symbolic link: the question names the file it leads to, which
// is the file written; Cancel writes nothing. Save As hands on that file.
TEST_F(FileHelpersTest, ASymbolicLinkIsNamedWithTheFileItLeadsTo) {
    m_root.write("elsewhere/kept.out", "a file of its own");
    fs::create_directories(m_root / "models");
    fs::create_symlink(m_root / "elsewhere/kept.out", m_root / "models/saved.out");
    const std::string link = P("models/saved.out"), real = P("elsewhere/kept.out");
    for (const int answer : {platform::AnsCancel, platform::AnsOk}) {
        SCOPED_TRACE(answer == platform::AnsOk ? "OK" : "Cancel");
        std::string folder = P("out/"), name = "dipole", ext = ".out";
        m_dialogs.calls.clear();
        m_dialogs.fileAnswers = {link};
        m_dialogs.msgAnswers = {answer};
        EXPECT_EQ(SaveDlg(folder, name, ext), answer == platform::AnsOk);
        ASSERT_EQ(m_dialogs.messages().size(), 1u);
        EXPECT_NE(m_dialogs.messages()[0].find(real), std::string::npos) << m_dialogs.messages()[0];
        EXPECT_EQ(folder + name + ext, answer == platform::AnsOk ? real : P("out/dipole.out"));
        m_dialogs.calls.clear();
        m_dialogs.msgAnswers = {answer};
        EXPECT_EQ(MayOverwrite(link, "saved.out"), answer == platform::AnsOk);
        EXPECT_NE(m_dialogs.messages()[0].find("'saved.out' is a link to '" + real + "'"), std::string::npos)
            << m_dialogs.messages()[0];
    }
    EXPECT_EQ(m_root.read("elsewhere/kept.out"), "a file of its own");
    // Moved onto the link: the file it leads to gets the text, the link stays.
    m_root.write("out/listing.out", "the listing");
    Ren_File(P("out/listing.out"), link);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(m_root.read("elsewhere/kept.out"), "the listing");
    EXPECT_FALSE(fs::exists(P("out/listing.out")));
}

// An export under a name the program chose gives that name a file of its
// own, whatever lay there: no question, and the file a symbolic link led to
// (also a read-only one, or none: a dangling link) or a hard link shared
// keeps its text. Every export writer (lines, bytes, a file number).
TEST_F(FileHelpersTest, AnExportGivesItsNameAFileOfItsOwn) {
    struct Lay {
        const char* name;
        std::function<void(const fs::path& name, const fs::path& other)> make;
    };
    const Lay lays[] = {
        {"nothing there", [](const fs::path&, const fs::path&) {}},
        {"a plain file", [&](const fs::path& name, const fs::path&) { std::ofstream(name) << "old"; }},
        {"a link to a file elsewhere",
         [&](const fs::path& name, const fs::path& other) {
             std::ofstream(other) << "theirs";
             fs::create_symlink(other, name);
         }},
        {"a link to a read-only file elsewhere",
         [&](const fs::path& name, const fs::path& other) {
             std::ofstream(other) << "theirs";
             fs::permissions(other, fs::perms::owner_read);
             fs::create_symlink(other, name);
         }},
        {"a link to nothing",
         [&](const fs::path& name, const fs::path& other) { fs::create_symlink(other, name); }},
        {"a hard link",
         [&](const fs::path& name, const fs::path& other) {
             std::ofstream(other) << "theirs";
             fs::create_hard_link(other, name);
         }},
    };
    const std::function<bool(const std::string&)> writers[] = {
        [](const std::string& path) { return SaveLines(path, {"the export"}, kExportMode); },
        [](const std::string& path) { return SaveBytes(path, "the export\r\n", kExportMode); },
        [](const std::string& path) {
            const int n = platform::FreeFile();
            return OpenF(n, path, kExportMode) == -1 && platform::PrintLine(n, "the export") && CloseF(n);
        },
    };
    int i = 0;
    for (const Lay& lay : lays) {
        for (const auto& write : writers) {
            SCOPED_TRACE(std::string(lay.name) + ", writer " + std::to_string(i % 3));
            const fs::path name = m_root / ("plot/export" + std::to_string(i) + ".txt");
            const fs::path other = m_root / ("elsewhere/theirs" + std::to_string(i++) + ".txt");
            fs::create_directories(other.parent_path());
            lay.make(name, other);
            const bool hadOther = fs::exists(other);
            m_dialogs.calls.clear();
            EXPECT_TRUE(write(name.string()));
            EXPECT_TRUE(m_dialogs.calls.empty()) << m_dialogs.calls[0].text;
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name)));
            EXPECT_EQ(fs::hard_link_count(name), 1u);
            EXPECT_EQ(testsupport::ReadFile(name), "the export\r\n");
            EXPECT_EQ(fs::exists(other), hadOther);
            if (hadOther) EXPECT_EQ(testsupport::ReadFile(other), "theirs");
            EXPECT_EQ(testsupport::FolderNames(m_root / "plot").size(), static_cast<std::size_t>(i));
        }
    }
}

// The texts a killed save kept beside the file: the next open asks once,
// naming the file written (where it is reached through a link) and what it
// holds; Cancel leaves all and is not asked again in this run; Yes puts the
// text that save was writing in, No keeps the file (or puts the text from
// before back where that save cut it); neither answer replaces a text
// saved there since without the question saying so. Nothing else beside
// the file goes, and a file holding a kept text already drops it unasked.
TEST_F(FileHelpersTest, TheTextsOfAKilledSaveAreOfferedAndOnlyTheUsersAnswerRemovesThem) {
    const std::string kNew = "CM new\r\nCM new too\r\n", kOld = "CM old\r\n", kTheirs = "CM theirs\r\n";
    struct Row {
        const char* name;
        std::string file;             // what the file holds
        bool newKept, oldKept;        // which texts are kept beside it
        bool newer;                   // the file was written after the texts were kept
        const char* tail;             // the new text's kept name after its letters ("" or "-<inode>")
        int answer;
        const char* says;             // what the question says the file holds
        std::string after;            // what the file then holds
    };
    const Row rows[] = {
        {"cut by that save", "CM new\r\nCM", true, true, false, "", platform::AnsNo, "The file is cut", kOld},
        {"cut, Yes", "CM new\r\nCM", true, true, false, "", platform::AnsYes, "The file is cut", kNew},
        {"the old text", kOld, true, true, false, "", platform::AnsNo, "holds its text from before", kOld},
        {"saved since, No keeps it", kTheirs, true, true, false, "", platform::AnsNo,
         "saved there after that save was stopped", kTheirs},
        {"saved since, Yes says so", kTheirs, true, true, false, "", platform::AnsYes,
         "in place of the text saved there since", kNew},
        {"not yet written", kOld, true, false, false, "", platform::AnsNo, "had not yet written the file", kOld},
        {"written after the kill", kTheirs, true, false, true, "", platform::AnsNo,
         "saved there after that save was stopped", kTheirs},
        {"a temporary perhaps not whole", kOld, true, false, false, "save", platform::AnsYes,
         "perhaps not to its end", kNew},
        {"the new text already in place", kNew, true, true, false, "", 0, nullptr, kNew},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(m_root / "models");
        m_root.write("elsewhere/deck.nec", row.file);
        fs::create_directories(m_root / "models");
        fs::create_symlink(m_root / "elsewhere/deck.nec", m_root / "models/link.nec");
        const std::string mark = std::string(row.tail) == "save" ? ".zemio-save-" : ".zemio-new-";
        const std::string newKept = P("elsewhere/.deck.nec" + mark + "Ab12Cd"), oldKept = P("elsewhere/.deck.nec.zemio-old-Ab12Cd");
        if (row.newKept) m_root.write("elsewhere/.deck.nec" + mark + "Ab12Cd", kNew);
        if (row.oldKept) m_root.write("elsewhere/.deck.nec.zemio-old-Ab12Cd", kOld);
        const auto later = fs::last_write_time(P("elsewhere/deck.nec")) + std::chrono::seconds(row.newer ? 5 : -5);
        fs::last_write_time(P("elsewhere/deck.nec"), later);
        m_dialogs.calls.clear();
        m_dialogs.msgAnswers = {row.answer};
        std::vector<std::string> lines;
        EXPECT_TRUE(LoadLines(P("models/link.nec"), 1, lines));
        EXPECT_EQ(m_root.read("elsewhere/deck.nec"), row.after);
        if (!row.says) {
            EXPECT_TRUE(m_dialogs.messages().empty());
            EXPECT_FALSE(fs::exists(newKept));
            fs::remove_all(m_root / "elsewhere");
            continue;
        }
        ASSERT_EQ(m_dialogs.messages().size(), 1u);
        const std::string asked = m_dialogs.messages()[0];
        EXPECT_EQ(m_dialogs.calls[0].title, "Save ended");
        for (const std::string& named : {std::string("was ended before it was done"), std::string(row.says),
                                         P("elsewhere/deck.nec") + "\n(reached through the link " + P("models/link.nec")})
            EXPECT_NE(asked.find(named), std::string::npos) << named << " in " << asked;
        for (const auto& [kept, there] : {std::pair{newKept, row.newKept}, std::pair{oldKept, row.oldKept}}) {
            EXPECT_EQ(asked.find(kept) != std::string::npos, there) << kept << " in " << asked;
        }
        EXPECT_EQ(testsupport::FolderNames(m_root / "elsewhere"), std::vector<std::string>{"deck.nec"});
        fs::remove_all(m_root / "elsewhere");
    }
    // Cancel: all stays, and is not asked again in this run; no file of
    // another form goes.
    m_root.write("models/deck.nec", "CM new\r\nCM");
    m_root.write("models/.deck.nec.zemio-new-Xy34Zw", kNew);
    m_root.write("models/.deck.nec.zemio-old-Xy34Zw", kOld);
    m_root.write("models/.deck.nec.zemio-new-", "not of a save: no six letters");
    m_dialogs.calls.clear();
    m_dialogs.msgAnswers = {platform::AnsCancel};
    std::vector<std::string> lines;
    EXPECT_TRUE(LoadLines(P("models/deck.nec"), 1, lines));
    EXPECT_TRUE(LoadLines(P("models/deck.nec"), 1, lines));
    EXPECT_EQ(m_dialogs.messages().size(), 1u) << "left as it is: not asked again in this run";
    EXPECT_EQ(m_root.read("models/deck.nec"), "CM new\r\nCM");
    EXPECT_EQ(testsupport::FolderNames(m_root / "models"),
              (std::vector<std::string>{".deck.nec.zemio-new-", ".deck.nec.zemio-new-Xy34Zw",
                                        ".deck.nec.zemio-old-Xy34Zw", "deck.nec", "link.nec"}));
}

// Kept texts the user may not delete (another user's in a folder where
// only a file's owner may delete one, or a folder the user may not change):
// the answer is carried out as far as it goes, a box names the text that
// stays and why, every text kept with it stays, and the offer is not made
// again in this run. Run as a user of its own where the test is root
// (which may delete anything), the kept texts another user's.
TEST_F(FileHelpersTest, AKeptTextThatCannotBeDeletedIsNamedWithTheCause) {
    constexpr uid_t kOwner = 4321, kUser = 65534;
    const bool root = geteuid() == 0;
    const std::string kNew = "CM new\r\n", kOld = "CM old\r\n";
    struct Row {
        const char* folder;
        fs::perms mode;
        std::string file;  // what the file holds
        int answer;        // 0: the file holds a kept text, nothing asked
        const char* why;
    };
    const Row rows[] = {
        {"sticky", fs::perms::all | fs::perms::sticky_bit, kOld, platform::AnsNo,
         ": it belongs to the user of id 4321, and in the folder "},
        {"locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                       fs::perms::others_read | fs::perms::others_exec,
         kNew, 0, ": you have no right to change the folder "},
    };
    fs::permissions(m_root.path(), fs::perms::all);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder);
        if (!root && std::string(row.folder) == "sticky") continue;  // needs another user's files
        const std::string folder = row.folder, deck = P(folder + "/deck.nec");
        const std::string newKept = P(folder + "/.deck.nec.zemio-new-Ab12Cd"),
                          oldKept = P(folder + "/.deck.nec.zemio-old-Ab12Cd");
        m_root.write(folder + "/deck.nec", row.file);
        m_root.write(folder + "/.deck.nec.zemio-new-Ab12Cd", kNew);
        m_root.write(folder + "/.deck.nec.zemio-old-Ab12Cd", kOld);
        if (root) {
            ASSERT_EQ(chown(deck.c_str(), kUser, kUser), 0);
            for (const std::string& kept : {newKept, oldKept}) ASSERT_EQ(chown(kept.c_str(), kOwner, kOwner), 0);
        }
        fs::permissions(P(folder), row.mode);
        const std::optional<std::string> said = testsupport::TextOfCopyAs(kUser, [&] {
            m_dialogs.msgAnswers = {row.answer};
            std::vector<std::string> lines;
            std::string text = LoadLines(deck, 1, lines) && LoadLines(deck, 1, lines) ? "" : "not read";
            for (const std::string& message : m_dialogs.messages()) text += message + '\0';
            return text;
        });
        ASSERT_TRUE(said) << "the copy did not end well";
        std::vector<std::string> messages;
        for (std::size_t from = 0, end; (end = said->find('\0', from)) != std::string::npos; from = end + 1)
            messages.push_back(said->substr(from, end - from));
        ASSERT_EQ(messages.size(), row.answer ? 2u : 1u) << *said;
        const std::string& box = messages.back();
        for (const std::string& named : {"could not be deleted:\n" + newKept + "\n", std::string(row.why) + P(folder),
                                         "Still kept: " + newKept + ", " + oldKept})
            EXPECT_NE(box.find(named), std::string::npos) << named << " in " << box;
        EXPECT_EQ(m_root.read(folder + "/deck.nec"), row.file);
        EXPECT_EQ(m_root.read(folder + "/.deck.nec.zemio-new-Ab12Cd"), kNew);
        EXPECT_EQ(m_root.read(folder + "/.deck.nec.zemio-old-Ab12Cd"), kOld);
        fs::permissions(P(folder), fs::perms::all);
    }
}

// The box of a write that failed says the file keeps its former contents
// only where there was a file: where none was, it says none was made.
TEST_F(FileHelpersTest, AFailedWriteSaysWhatBecameOfTheFile) {
    m_root.write("models/deck.nec", "CM old\r\n");
    fs::permissions(P("models/deck.nec"), fs::perms::owner_read);
    EXPECT_FALSE(SaveLines(P("models/deck.nec"), {"CM new"}));
    EXPECT_FALSE(SaveLines(P("missing/new.pdf"), {"new"}));
    ASSERT_EQ(m_dialogs.messages().size(), 2u);
    EXPECT_NE(m_dialogs.messages()[0].find("\nThe file keeps its former contents.\n"), std::string::npos)
        << m_dialogs.messages()[0];
    m_root.write("full/x", "");
    m_dialogs.calls.clear();
    const int n = platform::FreeFile();
    ASSERT_EQ(OpenF(n, P("full/new.pdf"), 2), -1);
    platform::Print(n, "new");
    fs::remove_all(m_root / "full");  // the folder goes: the rename fails
    EXPECT_FALSE(CloseF(n));
    ASSERT_EQ(m_dialogs.messages().size(), 1u);
    EXPECT_NE(m_dialogs.messages()[0].find("\nNo file was made.\n"), std::string::npos) << m_dialogs.messages()[0];
    EXPECT_EQ(m_dialogs.messages()[0].find("former contents"), std::string::npos);
}

}  // namespace
