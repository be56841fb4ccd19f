// The built engine adapter, started through exe/Zemio.sh as the program
// starts it, in a temporary root folder, on real nec2c.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "ReaderView.h"
#include "platform/core/Process.h"
#include "platform/spawn/Spawn.h"
#include "run/adapter/EngineAdapter.h"
#include "run/adapter/Process.h"
#include "support/ForkedCopy.h"
#include "support/KillDuringRun.h"
#include "support/ProcessState.h"
#include "support/Sanitizer.h"
#include "support/TestRoot.h"
#include "support/Tools.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

std::string ReadData(const std::string& name) {
    return testsupport::ReadFile(testsupport::DataPath("adapter/" + name));
}

using testsupport::EnvVar;

class AdapterRun : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(fs::path(ZEMIO_ROOT_DIR) / "exe/ZemioNec", m_root / "exe/ZemioNec");
        REQUIRE_TOOL("nec2c");
    }

    // Writes the deck into out/ and the two file answers into exe/nec2d.tmp.
    void HandOver(const std::string& deck, const std::string& input, const std::string& output) {
        m_root.write("out/" + input, ReadData(deck + ".nec"));
        m_root.write("exe/nec2d.tmp", "../out/" + input + "\r\n../out/" + output + "\r\n");
    }

    adapter::ProgramRun Run(std::vector<std::string> args, const std::string& script = "exe/Zemio.sh") {
        std::string program = (m_root / script).string();
        args.insert(args.begin(), program);
        return adapter::RunProgram(program, args, m_root.path());
    }

    std::string Listing(const std::string& output) { return m_root.read("out/" + output); }

    testsupport::TempRoot m_root{true};
};

size_t Count(const std::vector<readerview::Record>& records, const std::string& kind) {
    return std::count_if(records.begin(), records.end(), [&](auto& r) { return r.kind == kind; });
}

TEST_F(AdapterRun, RunsADeckWithoutEnCardAndLeavesTheRewrittenListing) {
    HandOver("dipole-rundeck", "DIPOLE.inp", "DIPOLE.out");
    adapter::ProgramRun run = Run({"gen", "Nec2d", "NOW"});
    ASSERT_TRUE(run.started) << run.startError;
    EXPECT_EQ(run.exitStatus, 0) << run.errorText;
    std::string listing = Listing("DIPOLE.out");
    ASSERT_FALSE(listing.empty());
    EXPECT_EQ(listing.substr(listing.size() - 2), "\r\n");
    EXPECT_EQ(listing.find("\n", 0) - 1, listing.find("\r\n", 0)) << "CR LF line ends";
    std::vector<readerview::Record> records = readerview::Read(listing);
    ASSERT_EQ(Count(records, "IN"), 1u);
    auto in = *std::find_if(records.begin(), records.end(), [](auto& r) { return r.kind == "IN"; });
    EXPECT_NEAR(readerview::Number(in.fields[5]), 75.359, 0.01);
    EXPECT_EQ(Count(records, "RUN"), 1u);
    EXPECT_EQ(Count(records, "MSG"), 0u);
    EXPECT_EQ(m_root.read("out/DIPOLE.inp"), ReadData("dipole-rundeck.nec"))
        << "the deck itself is left alone";
    EXPECT_EQ(std::distance(fs::directory_iterator(m_root / "out"), fs::directory_iterator()), 2);
}

TEST_F(AdapterRun, EngineErrorsEndUpAsAnErrorLineTheReaderShows) {
    struct Case {
        const char* deck;
        const char* text;  // in the listing's last "ERROR" line
    } cases[] = {
        {"err-ld-tag", "LOADING DATA CARD ERROR, NO SEGMENT HAS AN ITAG = 7"},
        {"err-bad-card", "ERROR: nec2c stopped with exit status 255 after: FAULTY DATA CARD LABEL"},
        {"err-ngf-wg", "ERROR: nec2c: NGF solution option not supported - aborting (nec2c stopped with exit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deck);
        HandOver(c.deck, "ERR.inp", "ERR.out");
        adapter::ProgramRun run = Run({"gen", "Nec2d", "NOW"});
        EXPECT_EQ(run.exitStatus, 1);
        std::string listing = Listing("ERR.out");
        size_t error = listing.rfind("ERROR");
        ASSERT_NE(error, std::string::npos);
        EXPECT_NE(listing.find(c.text, listing.rfind('\n', error)), std::string::npos) << listing;
        EXPECT_EQ(Count(readerview::Read(listing), "MSG"), 1u) << "one message, not two";
    }
}

// No engine ran: the message goes to stderr and exe/nec2d.err, and the
// listing an earlier run left stays byte for byte (none is made).
TEST_F(AdapterRun, MissingNec2cGivesAClearMessageAndKeepsTheLastListing) {
    fs::create_directories(m_root / "empty");
    EnvVar path("PATH", (m_root / "empty").c_str());
    const std::string old = "an earlier listing\r\n";
    for (const char* program : {static_cast<const char*>(nullptr), "/nonexistent/nec2c"}) {
        for (const bool earlier : {true, false}) {
            SCOPED_TRACE(std::string(program ? program : "PATH") + (earlier ? ", earlier listing" : ""));
            EnvVar nec2c("ZEMIO_NEC2C", program);
            HandOver("dipole-rundeck-en", "D.inp", "D.out");
            fs::remove(m_root / "out/D.out");
            if (earlier) m_root.write("out/D.out", old);
            adapter::ProgramRun run = Run({"gen", "Nec2d", "NOW"});
            EXPECT_EQ(run.exitStatus, 127);
            EXPECT_NE(run.errorText.find("could not be started"), std::string::npos) << run.errorText;
            const std::string said = m_root.read("exe/nec2d.err");
            EXPECT_TRUE(said.starts_with("the engine program ")) << said;
            EXPECT_TRUE(
                said.ends_with("install the Debian package nec2c, or set ZEMIO_NEC2C to its path\r\n"))
                << said;
            EXPECT_EQ(fs::exists(m_root / "out/D.out"), earlier);
            if (earlier) {
                EXPECT_EQ(Listing("D.out"), old);
            }
            EXPECT_FALSE(fs::exists(m_root / "out/D.out.part"));
        }
    }
}

TEST_F(AdapterRun, Nec2cFromTheEnvironmentVariable) {
    std::string nec2c = platform::FindProgram("nec2c");
    fs::create_directories(m_root / "empty");
    EnvVar path("PATH", (m_root / "empty").c_str());
    EnvVar program("ZEMIO_NEC2C", nec2c.c_str());
    HandOver("dipole-rundeck-en", "D.inp", "D.out");
    EXPECT_EQ(Run({"gen", "Nec2d", "NOW"}).exitStatus, 0);
    EXPECT_EQ(Count(readerview::Read(Listing("D.out")), "RUN"), 1u);
}

// Regression: a failed run of another engine program read "nec2c was ended
// by signal 11". The listing's last line names the program that ran (for a
// run ended by a signal, the last line of what it printed, which goes
// beside the listing).
TEST_F(AdapterRun, FailedRunOfAnotherEngineNamesIt) {
    const struct {
        const char* script;  // the stand-in engine's shell commands
        const char* how;
        int status;
        const char* file;  // where what it printed goes
    } cases[] = {
        {"kill -SEGV $$", " was ended by signal 11", adapter::kRunCut, "E.partial.out"},
        {"exit 3", " stopped with exit status 3", adapter::kEngineFailed, "E.out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        m_root.write("exe/my engine.sh", std::string("#!/bin/sh\necho 'a line'\n") + c.script + "\n");
        fs::permissions(m_root / "exe/my engine.sh", fs::perms::owner_all);
        const std::string program = (m_root / "exe/my engine.sh").string();
        EnvVar engine("ZEMIO_NEC2C", program.c_str());
        HandOver("dipole-rundeck-en", "E.inp", "E.out");
        EXPECT_EQ(Run({"gen", "Nec2d", "NOW"}).exitStatus, c.status);
        const std::string listing = Listing(c.file);
        const std::string last = listing.substr(listing.rfind('\n', listing.size() - 3) + 1);
        EXPECT_EQ(last, " ERROR: " + program + c.how + " after: a line\r\n");
    }
}

// An engine that ends printing nothing (at once with exit status 1 or 0,
// with a word on stderr, printing blank lines only, or killed before its
// first line): no listing is made, the last one stays byte for byte (none
// appears where there was none), and exe/nec2d.err says why, which the
// program shows once and removes.
TEST_F(AdapterRun, AnEngineThatPrintsNothingKeepsTheLastListing) {
    const struct {
        const char* script;  // the stand-in engine's shell commands
        const char* says;    // after its name in exe/nec2d.err
    } cases[] = {
        {"exit 1", " printed no listing; it stopped with exit status 1."},
        {"exit 0", " printed no listing; it ended without an error."},
        {"echo 'no licence,' >&2; echo 'sorry' >&2; exit 1",
         " printed no listing; it stopped with exit status 1. It said: no licence,; sorry"},
        {"printf ' \\r\\n\\n  '; exit 1", " printed no listing; it stopped with exit status 1."},
        {"kill -KILL $$", " printed no listing; it was ended by signal 9 (Killed)."},
    };
    const std::string old = "an earlier listing\r\n";
    const std::string program = (m_root / "exe/engine.sh").string();
    EnvVar engine("ZEMIO_NEC2C", program.c_str());
    for (const auto& c : cases) {
        for (const bool earlier : {true, false}) {
            SCOPED_TRACE(std::string(c.script) + (earlier ? ", earlier listing" : ""));
            m_root.write("exe/engine.sh", std::string("#!/bin/sh\n") + c.script + "\n");
            fs::permissions(m_root / "exe/engine.sh", fs::perms::owner_all);
            HandOver("dipole-rundeck-en", "N.inp", "N.out");
            fs::remove(m_root / "out/N.out");
            if (earlier) m_root.write("out/N.out", old);
            EXPECT_EQ(Run({"gen", "Nec2d", "NOW"}).exitStatus, adapter::kNoListing);
            const std::string stays =
                "\r\nThe listing of the last run stays as it was: " + (m_root / "out/N.out").string();
            EXPECT_EQ(m_root.read("exe/nec2d.err"), program + c.says + (earlier ? stays : "") + "\r\n");
            EXPECT_EQ(fs::exists(m_root / "out/N.out"), earlier);
            if (earlier) {
                EXPECT_EQ(Listing("N.out"), old);
            }
            EXPECT_FALSE(fs::exists(m_root / "out/N.out.part"));
        }
    }
}

// A listing name that is a symbolic or a hard link keeps leading where it
// did: the run's listing goes into the file the link names (a symbolic link
// stays one with its target, also a file in another folder, one not there
// yet, or one a chain of links leads to; the other names of a hard link keep
// the file, which holds the new listing). A name that leads to a folder is
// refused, and the folder left alone.
TEST_F(AdapterRun, AListingNameThatIsALinkKeepsLeadingWhereItDid) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> symlinks;  // name, target, made in order
        std::vector<std::string> hardLinks;                         // more names of the file
        bool fileBefore;                                            // elsewhere/kept.out is there
    };
    const Case cases[] = {
        {"symbolic link to a file in another folder", {{"out/L.out", "../elsewhere/kept.out"}}, {}, true},
        {"symbolic link to a file not there yet", {{"out/L.out", "../elsewhere/kept.out"}}, {}, false},
        {"chain of symbolic links",
         {{"elsewhere/link.out", "kept.out"}, {"out/L.out", (m_root / "elsewhere/link.out").string()}},
         {},
         true},
        {"hard link, two names", {}, {"out/L.out"}, true},
        {"hard link, three names", {}, {"out/L.out", "elsewhere/third.out"}, true},
        {"symbolic link to a file of two names",
         {{"out/L.out", "../elsewhere/kept.out"}},
         {"elsewhere/two.out"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_root / "elsewhere");
        fs::create_directories(m_root / "elsewhere");
        fs::remove(m_root / "out/L.out");
        if (c.fileBefore) m_root.write("elsewhere/kept.out", "an earlier listing\r\n");
        for (const std::string& name : c.hardLinks)
            fs::create_hard_link(m_root / "elsewhere/kept.out", m_root / name);
        for (const auto& [name, target] : c.symlinks) fs::create_symlink(target, m_root / name);
        struct stat before {};
        stat((m_root / "elsewhere/kept.out").c_str(), &before);
        HandOver("dipole-rundeck-en", "L.inp", "L.out");
        ASSERT_EQ(Run({"gen", "Nec2d", "NOW"}).exitStatus, 0);
        const std::string listing = m_root.read("elsewhere/kept.out");
        EXPECT_EQ(Count(readerview::Read(listing), "RUN"), 1u);
        for (const auto& [name, target] : c.symlinks) {
            ASSERT_TRUE(fs::is_symlink(m_root / name)) << name;
            EXPECT_EQ(fs::read_symlink(m_root / name), target);
        }
        struct stat after {};
        stat((m_root / "elsewhere/kept.out").c_str(), &after);
        EXPECT_EQ(fs::hard_link_count(m_root / "elsewhere/kept.out"), c.hardLinks.size() + 1);
        if (!c.hardLinks.empty()) {
            EXPECT_EQ(after.st_ino, before.st_ino) << "the file of several names stays one";
        }
        for (const std::string& name : c.hardLinks) EXPECT_EQ(m_root.read(name), listing) << name;
        EXPECT_EQ(Listing("L.out"), listing);
        EXPECT_FALSE(fs::exists(m_root / "out/L.out.part"));
        for (const auto& entry : fs::directory_iterator(m_root / "elsewhere"))
            EXPECT_NE(entry.path().filename().string()[0], '.') << "a temporary file left beside it";
    }
    // A name that leads to a folder.
    fs::remove(m_root / "out/L.out");
    fs::create_directories(m_root / "elsewhere/folder");
    fs::create_symlink("../elsewhere/folder", m_root / "out/L.out");
    EXPECT_EQ(Run({"gen", "Nec2d", "NOW"}).exitStatus, adapter::kNoListing);
    const std::string said = m_root.read("exe/nec2d.err");
    EXPECT_TRUE(said.starts_with("cannot write the listing " + (m_root / "out/L.out").string() + ": "))
        << said;
    EXPECT_NE(said.find("it leads to"), std::string::npos) << said;
    EXPECT_TRUE(fs::is_empty(m_root / "elsewhere/folder"));
    EXPECT_TRUE(fs::is_symlink(m_root / "out/L.out"));
    EXPECT_FALSE(fs::exists(m_root / "out/L.out.part"));
}

TEST_F(AdapterRun, ModelNamesWithShellCharactersRunLikeAnyOther) {
    const std::string name = "it's a \"$HOME\"; touch x & y `z`";
    HandOver("dipole-rundeck-en", name + ".inp", name + ".out");
    adapter::ProgramRun run = Run({"gen", "", "NOW"});
    EXPECT_EQ(run.exitStatus, 0) << run.errorText;
    EXPECT_EQ(Count(readerview::Read(Listing(name + ".out")), "RUN"), 1u);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_root / "out"), fs::directory_iterator()), 2);
    EXPECT_FALSE(fs::exists(m_root / "x"));
}

TEST_F(AdapterRun, SommerfeldModeLeavesTheGroundFileForTheCache) {
    HandOver("dipole-gn2", "GN2.inp", "GN2.out");
    m_root.write("exe/som2d.tmp", "13,0.005,14.2,0\r\n");
    EXPECT_EQ(Run({"gen", "Nec2d", "NOW"}).exitStatus, 0);
    EXPECT_FALSE(fs::exists(m_root / "exe/som2d.nec")) << "mode gen computes no ground file";
    EXPECT_EQ(Run({"som", "Nec2d", "NOW"}).exitStatus, 0);
    std::string ground = m_root.read("exe/som2d.nec");
    EXPECT_EQ(ground.substr(0, ground.find('\r')), "13,0.005,14.2,0");
    EXPECT_EQ(Count(readerview::Read(Listing("GN2.out")), "RUN"), 1u);
}

TEST_F(AdapterRun, BadHandOverIsRefused) {
    EXPECT_EQ(Run({}).exitStatus, 2);
    adapter::ProgramRun run = Run({"run"});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.errorText.find("usage: ZemioNec"), std::string::npos);
    EXPECT_EQ(Run({"gen", "Nec2d", "NOW"}).exitStatus, 2) << "no exe/nec2d.tmp";
    m_root.write("exe/nec2d.tmp", "../out/MISSING.inp\r\n../out/MISSING.out\r\n");
    m_root.write("out/MISSING.out", "an earlier listing");
    run = Run({"gen"});
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_TRUE(m_root.read("exe/nec2d.err").starts_with("cannot read the deck "))
        << m_root.read("exe/nec2d.err");
    EXPECT_EQ(Listing("MISSING.out"), "an earlier listing") << "no engine ran that could replace it";
    EXPECT_FALSE(fs::exists(m_root / "out/MISSING.out.part"));
}

// The small dipole with another pattern request.
std::string DipoleWithPattern(const std::string& rp) {
    std::string deck = ReadData("dipole-rundeck-en.nec");
    const size_t at = deck.find("RP ");
    return deck.replace(at, deck.find('\r', at) - at, rp);
}

// Orphaned processes of this test come to it (rather than to init), so that
// the test sees them end and collects them.
class Subreaper {
public:
    Subreaper() { prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~Subreaper() { prctl(PR_SET_CHILD_SUBREAPER, 0); }
};

// The first child of a running process, or 0.
pid_t ChildOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    pid_t child = 0;
    return in >> child ? child : 0;
}

// Waits up to limitMs for a child of this test to end; false when it has not.
bool WaitEnd(pid_t pid, int limitMs, int& status, rusage* use = nullptr) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < until) {
        if (wait4(pid, &status, WNOHANG, use) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Waits up to limitMs for ready(), trying every millisecond.
template <typename Ready>
bool Within(int limitMs, const Ready& ready) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST_F(AdapterRun, AbortEndsTheRunAndKeepsTheLastListing) {
    HandOver("time-grid-1012", "GRID.inp", "GRID.out");
    m_root.write("out/GRID.out", "an earlier listing\r\n");
    std::string script = (m_root / "exe/Zemio.sh").string();
    char* argv[] = {script.data(), const_cast<char*>("gen"), const_cast<char*>("NOW"), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, script.c_str(), nullptr, nullptr, argv, environ), 0);
    // Once nec2c runs (it needs about a second for this deck).
    EXPECT_TRUE(Within(60000, [&] { return ChildOf(pid) != 0; }));
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    bool aborted = (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) ||
                   (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_TRUE(aborted) << status;
    EXPECT_EQ(Listing("GRID.out"), "an earlier listing\r\n");
    EXPECT_FALSE(fs::exists(m_root / "out/GRID.out.part"));
}

class AdapterProcess : public AdapterRun {
protected:
    // The adapter started straight, as the program starts it.
    pid_t Start(const std::string& deck) {
        m_root.write("out/RUN.inp", deck);
        return Spawn();
    }
    // The same for the deck out/RUN.inp written already.
    pid_t Spawn() {
        m_root.write("exe/nec2d.tmp", "../out/RUN.inp\r\n../out/RUN.out\r\n");
        std::string program = (m_root / "exe/ZemioNec").string();
        char* argv[] = {program.data(), const_cast<char*>("gen"), nullptr};
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
        return pid;
    }
    bool NoListing() {
        return !fs::exists(m_root / "out/RUN.out") && !fs::exists(m_root / "out/RUN.out.part");
    }
    // The adapter's peak resident memory below a bound in KiB; not checked
    // under AddressSanitizer, whose shadow memory and quarantine of freed
    // blocks make the peak its own (support/Sanitizer.h).
    static void ExpectPeakBelow(const rusage& use, long boundKiB) {
        if (testsupport::kAddressSanitizer) return;
        EXPECT_LT(use.ru_maxrss, boundKiB) << "peak in KiB";
    }
    static bool Aborted(int status) {
        return (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) ||
               (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    }
};

// The listing goes to its file as it is rewritten: a 120 MB pattern listing
// leaves the adapter's memory far below its size.
TEST_F(AdapterProcess, MemoryStaysBoundedWhileTheListingGrows) {
    const pid_t adapter = Start(DipoleWithPattern("RP 0 1000 1000 1000 0 0 0.18 0.36"));
    int status = 0;
    rusage use{};
    ASSERT_TRUE(WaitEnd(adapter, 120000, status, &use));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_GT(fs::file_size(m_root / "out/RUN.out"), 100'000'000u);
    ExpectPeakBelow(use, 64 * 1024);
    EXPECT_FALSE(fs::exists(m_root / "out/RUN.out.part"));
    std::ifstream listing(m_root / "out/RUN.out", std::ios::binary);
    listing.seekg(-200, std::ios::end);
    std::string end(200, ' ');
    listing.read(end.data(), 200);
    EXPECT_NE(end.find(" RUN TIME ="), std::string::npos) << "the listing's end: " << end;
}

// An engine whose output is no nec2c listing: the adapter passes it on as
// it comes (a line too long for any listing split after 64 KiB), stays
// within a few MB, and ends the listing with the line the reader shows.
TEST_F(AdapterProcess, ForeignEngineOutputIsPassedOnWithBoundedMemory) {
    constexpr long kBytes = 32L << 20;
    const std::string bytes = std::to_string(kBytes);
    struct Case {
        const char* name;
        std::string script;  // the stand-in engine's shell commands
        const char* error;   // in the listing's last line
    } cases[] = {
        {"text without the banner", "yes 'no listing line' | head -c " + bytes, "is not a nec2c listing"},
        {"binary", "head -c " + bytes + " /dev/urandom", "is not a nec2c listing"},
        {"the banner, then one huge line",
         "printf '  NUMERICAL ELECTROMAGNETICS CODE (nec2c)\n'; head -c " + bytes + " /dev/zero | tr '\\0' x",
         "holds 1 line longer than 65536 characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_root.write("exe/engine.sh", "#!/bin/sh\n" + c.script + "\n");
        fs::permissions(m_root / "exe/engine.sh", fs::perms::owner_all);
        EnvVar engine("ZEMIO_NEC2C", (m_root / "exe/engine.sh").c_str());
        const pid_t adapter = Start(ReadData("dipole-rundeck-en.nec"));
        int status = 0;
        rusage use{};
        ASSERT_TRUE(WaitEnd(adapter, 120000, status, &use));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        ExpectPeakBelow(use, 16 * 1024);
        ASSERT_GT(fs::file_size(m_root / "out/RUN.out"), static_cast<uintmax_t>(kBytes));
        std::ifstream listing(m_root / "out/RUN.out", std::ios::binary);
        listing.seekg(-300, std::ios::end);
        std::string end(300, ' ');
        listing.read(end.data(), 300);
        const std::string last = end.substr(end.rfind('\n', end.size() - 2) + 1);
        EXPECT_EQ(last.rfind(" ERROR: the output of ", 0), 0u) << last;
        EXPECT_NE(last.find(c.error), std::string::npos) << last;
    }
}

// A deck of millions of lines (36 MB) is handed to the engine as its file,
// with the EN card the deck lacks after it: the adapter reads it a piece at
// a time and holds no copy. The stand-in engine counts the lines it got
// and prints the last one.
TEST_F(AdapterProcess, ADeckOfMillionsOfLinesIsHandedOverWithoutACopy) {
    constexpr int kComments = 3000000;
    m_root.write("exe/engine.sh", "#!/bin/sh\nexec awk 'END { print NR; print $0 }'\n");
    fs::permissions(m_root / "exe/engine.sh", fs::perms::owner_all);
    EnvVar engine("ZEMIO_NEC2C", (m_root / "exe/engine.sh").c_str());
    // Written a line at a time: the adapter starts as a copy of this
    // process, whose peak memory its own peak then starts from.
    {
        std::ofstream deck(m_root / "out/RUN.inp", std::ios::binary);
        for (int i = 0; i < kComments; ++i) deck << "CM comment\r\n";
        deck << "CE\r\nGW 1 11 0 0 -5 0 0 5 .001\r\nGE 0\r\nEX 0 1 6 0 1 0\r\nFR 0 1 0 0 14\r\n";
    }
    const pid_t adapter = Spawn();
    int status = 0;
    rusage use{};
    ASSERT_TRUE(WaitEnd(adapter, 120000, status, &use));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;  // no nec2c listing
    ExpectPeakBelow(use, 16 * 1024);
    const std::string listing = m_root.read("out/RUN.out");
    EXPECT_EQ(listing.substr(0, listing.find('\n')), std::to_string(kComments + 6))
        << "the lines handed over";
    EXPECT_EQ(listing.substr(listing.find('\n') + 1, 3), "EN\r");
}

// nec2c's own SIGTERM handler can deadlock while it prints: whatever nec2c
// does, a SIGTERM to the adapter ends both within the grace time and leaves
// no listing. The signal comes at another moment of the print each try.
TEST_F(AdapterProcess, TerminationEndsAdapterAndNec2cInBoundedTime) {
    Subreaper subreaper;
    const std::string deck = DipoleWithPattern("RP 0 100000 100000 1000 0 0 0.0001 0.0001");
    constexpr int kTries = 20;
    for (int t = 0; t < kTries; ++t) {
        SCOPED_TRACE("try " + std::to_string(t));
        const pid_t adapter = Start(deck);
        pid_t nec2c = 0;
        ASSERT_TRUE(Within(60000, [&] { return (nec2c = ChildOf(adapter)) != 0; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + t * 37 % 400));
        kill(adapter, SIGTERM);
        int status = 0;
        const bool ended = WaitEnd(adapter, 20000, status);
        if (!ended) kill(adapter, SIGKILL);
        ASSERT_TRUE(ended) << "the adapter hangs after SIGTERM";
        EXPECT_TRUE(Aborted(status)) << status;
        // nec2c, if the adapter left it behind, comes to this test.
        EXPECT_TRUE(Within(20000, [&] {
            waitpid(nec2c, nullptr, WNOHANG);
            return testsupport::ProcessGone(nec2c);
        })) << "nec2c outlived the adapter";
        EXPECT_TRUE(NoListing());
    }
}

// A sweep of twelve steps that nec2c needs a few seconds for, printing
// little at each step (the currents of 600 segments, one gain).
constexpr const char* kTwelveSteps =
    "CM twelve steps\r\nCE\r\nGW 1 600 0 0 -5 0 0 5 .001\r\nGE 0\r\nEX 0 1 300 0 1 0\r\n"
    "FR 0 12 0 0 14 0.5\r\nRP 0 1 1 1000 90 0 0 0\r\nEN\r\n";

// The steps a listing in the standard layout holds.
size_t Steps(const std::string& listing) {
    size_t count = 0;
    for (size_t at = listing.find("FREQUENCY="); at != std::string::npos;
         at = listing.find("FREQUENCY=", at + 1))
        ++count;
    return count;
}

// nec2c ended from outside in the middle of a sweep (a shutdown's SIGTERM,
// which nec2c catches and answers with exit status 15, or the memory
// killer's SIGKILL): the listing of the last complete run stays byte for
// byte, what nec2c printed goes beside it (out/RUN.partial.out, ending
// with the line that says why), and exe/nec2d.err names both files.
TEST_F(AdapterProcess, ARunEndedFromOutsideKeepsTheLastCompleteListing) {
    Subreaper subreaper;
    const std::string old = "the listing of the last complete run\r\n";
    for (const int sig : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(strsignal(sig));
        fs::remove(m_root / "out/RUN.partial.out");
        m_root.write("out/RUN.out", old);
        int status = 0;
        bool ended = false;
        // nec2c's own SIGTERM handler can hang when the signal comes while
        // it prints; such a try is ended and made again.
        for (int attempt = 0; attempt < 5 && !ended; ++attempt) {
            const pid_t adapter = Start(kTwelveSteps);
            pid_t nec2c = 0;
            ASSERT_TRUE(Within(60000, [&] { return (nec2c = ChildOf(adapter)) != 0; }));
            ASSERT_TRUE(Within(120000, [&] {
                return Steps(testsupport::ReadFile((m_root / "out/RUN.out.part").string())) >= 5;
            })) << "five steps printed";
            kill(nec2c, sig);
            ended = WaitEnd(adapter, 30000, status);
            if (ended) break;
            kill(nec2c, SIGKILL);
            ASSERT_TRUE(WaitEnd(adapter, 60000, status));
        }
        ASSERT_TRUE(ended);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == adapter::kRunCut) << status;
        EXPECT_EQ(Listing("RUN.out"), old);
        const std::string partial = Listing("RUN.partial.out");
        EXPECT_GE(Steps(partial), 5u);
        EXPECT_LT(Steps(partial), 12u);
        const std::string last = partial.substr(partial.rfind('\n', partial.size() - 3) + 1);
        const std::string how =
            sig == SIGTERM ? "(nec2c stopped with exit status 15)" : "nec2c was ended by signal 9";
        EXPECT_TRUE(last.starts_with(" ERROR: ")) << last;
        EXPECT_NE(last.find(how), std::string::npos) << last;
        EXPECT_EQ(m_root.read("exe/nec2d.err"),
                  "nec2c was ended by signal " + std::to_string(sig) + " (" + strsignal(sig) +
                      ") before it finished.\r\nThe listing of the last complete run stays: " +
                      (m_root / "out/RUN.out").string() + "\r\nWhat it printed is in " +
                      (m_root / "out/RUN.partial.out").string() + "\r\n");
        EXPECT_FALSE(fs::exists(m_root / "out/RUN.out.part"));
    }
}

// The program dies while the adapter is held stopped: after nec2c has ended
// but before the rest of the listing is written (the test stops the
// adapter while nec2c runs), or with the listing complete, after the
// adapter's rewrite and before the listing is moved into place (the adapter
// stops itself there, ZEMIO_ADAPTER_TEST_STOP). Either way the adapter
// writes no listing, whether the program's parent-death signal reaches it
// or it only finds its parent gone; the listing of an earlier run stays.
TEST_F(AdapterProcess, AProgramThatDiedGetsNoListing) {
    Subreaper subreaper;
    for (const bool beforeRename : {false, true}) {
        for (int deathSignal : {SIGTERM, 0}) {
            SCOPED_TRACE(std::string(beforeRename ? "before the rename" : "while nec2c runs") +
                         ", death signal " + std::to_string(deathSignal));
            EnvVar stop("ZEMIO_ADAPTER_TEST_STOP", beforeRename ? "1" : nullptr);
            m_root.write("out/RUN.inp", ReadData("time-grid-1012.nec"));
            m_root.write("exe/nec2d.tmp", "../out/RUN.inp\r\n../out/RUN.out\r\n");
            m_root.write("out/RUN.out", "an earlier listing");
            const auto program = testsupport::ForkReporting([&] {
                platform::ChildSetup setup;
                setup.parentDeathSignal = deathSignal;
                int error = 0;
                return platform::SpawnChild({(m_root / "exe/ZemioNec").string(), "gen"}, setup, error);
            });
            ASSERT_GE(program.pid, 0);
            ASSERT_TRUE(program.reported);
            const pid_t adapter = program.report;
            ASSERT_NE(adapter, 0);
            if (beforeRename) {
                ASSERT_TRUE(Within(120000, [&] { return testsupport::ProcessState(adapter) == 'T'; }));
                ASSERT_TRUE(fs::exists(m_root / "out/RUN.out.part"));
            } else {
                pid_t nec2c = 0;
                ASSERT_TRUE(Within(60000, [&] { return (nec2c = ChildOf(adapter)) != 0; }));
                kill(adapter, SIGSTOP);
                // nec2c prints its whole listing into the pipe and ends.
                EXPECT_TRUE(Within(120000, [&] { return testsupport::ProcessGone(nec2c); }));
            }
            kill(program.pid, SIGKILL);
            waitpid(program.pid, nullptr, 0);
            EXPECT_TRUE(Within(60000, [&] { return testsupport::ParentOf(adapter) == getpid(); }));
            kill(adapter, SIGCONT);
            int status = 0;
            ASSERT_TRUE(WaitEnd(adapter, 60000, status));
            EXPECT_EQ(Listing("RUN.out"), "an earlier listing");
            EXPECT_FALSE(fs::exists(m_root / "out/RUN.out.part"));
        }
    }
}

TEST_F(AdapterRun, Nec4ScriptSaysTheEngineIsNotInstalled) {
    adapter::ProgramRun run = Run({"DIPOLE.inp", "DIPOLE.out"}, "exe/Nec4.sh");
    ASSERT_TRUE(run.started) << run.startError;
    EXPECT_NE(run.exitStatus, 0);
    EXPECT_NE(run.errorText.find("not installed"), std::string::npos);
}

}  // namespace
