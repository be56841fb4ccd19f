// A listing that the user's own nec2c wrote (nec2c -i deck.nec -o deck.out),
// opened as a model, reads as the program's own run of the same deck: the
// reader finds nec2c's layout and reads it through the engine adapter's
// rewrite. Before, it read as "NEC error ?" with no segment.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "RunRootSupport.h"
#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "run/ReadOut.h"
#include "run/StartNec.h"
#include "support/ForkedCopy.h"
#include "support/ReadSnapshot.h"
#include "support/Tools.h"

namespace {

namespace fs = std::filesystem;

// What a read leaves in the tables: the segments' geometry apart, since a
// listing read without its deck has only nec2c's printed digits of it.
using Loaded = testsupport::ReadSnapshot;

// A root folder and one deck of the test data, whose run and whose own nec2c
// listing are read.
class ListingFolder : public ::testing::Test {
protected:
    void Use(const std::string& deck) {
        REQUIRE_TOOL("nec2c");
        runtest::PrepareRunRoot(m_root);
        OptMode = 0;
        m_deck = testsupport::ReadFile(testsupport::DataPath(deck));
        m_name = fs::path(deck).stem().string();
    }

    // The program's run of the deck: the launch through the engine adapter,
    // then the read of out/<name>.out.
    Loaded Run() {
        m_root.write("out/" + m_name + ".inp", m_deck);
        WirCnt = 1;
        WireTab.Segs[1] = 11;
        WirCap = 0;
        EXPECT_EQ(StartNec(m_name + ".inp", m_name + ".out"), -1);
        return Read(m_root.path().string() + "/", ".nec");
    }

    // The read of a model in folder with the extension, after the reset of
    // the tables that the main loop does before every read.
    Loaded Read(const std::string& folder, const std::string& extension) {
        ResetModelTables();
        ResetResults();
        ResetDeckView();
        ModelDir = folder;
        ModelName = m_name;
        ModelExt = extension;
        EXPECT_EQ(ReadOut(0), -1);
        return testsupport::TakeReadSnapshot();
    }

    // nec2c's own listing in the user's folder (with or without the deck
    // beside it), opened as the model.
    Loaded Open(bool deckBeside) {
        const fs::path dir = m_root / "mine";
        fs::create_directories(dir);
        m_root.write("mine/" + m_name + ".nec", m_deck);
        std::string error;
        const int pid = platform::StartProcess(
            {{"nec2c", "-i", m_name + ".nec", "-o", m_name + ".out"}, dir.string(), ""}, error);
        EXPECT_NE(pid, 0) << error;
        EXPECT_TRUE(platform::WaitProcessFor(pid, 60000));
        if (!deckBeside) fs::remove(dir / (m_name + ".nec"));
        return Read(dir.string() + "/", ".out");
    }

    testsupport::TempRoot m_root{true};  // with the engine scripts in exe/
    platform::ScriptedDialogs m_dialogs;
    std::string m_deck, m_name;
};

class OpenListingTest : public ListingFolder, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { Use(GetParam()); }
};

TEST_P(OpenListingTest, ReadsAsTheProgramsOwnRun) {
    const Loaded run = Run();
    ASSERT_GT(run.numbers[0], 0);
    const Loaded opened = Open(true);
    EXPECT_EQ(opened.numbers, run.numbers);
    EXPECT_EQ(opened.geometry, run.geometry);
    EXPECT_EQ(opened.texts, run.texts);
    // Without its deck the segments have the digits nec2c printed (and a
    // load given per metre the length of such a segment).
    const Loaded alone = Open(false);
    EXPECT_EQ(alone.numbers, run.numbers);
    ASSERT_EQ(alone.geometry.size(), run.geometry.size());
    for (size_t i = 0; i < run.geometry.size(); ++i)
        EXPECT_NEAR(alone.geometry[i], run.geometry[i], 1e-4 * std::max(1.0, std::abs(run.geometry[i]))) << i;
    EXPECT_TRUE(m_dialogs.messages().empty()) << m_dialogs.messages().front();
}

// A FIFO standing as the deck beside the listing is refused with a message
// (reading it would wait for good); the listing reads as without its deck.
// The read runs in a copy of the test that an alarm ends, so a read that
// waits fails the test instead of hanging it.
using DeckBesideIsAFifoTest = OpenListingTest;

TEST_P(DeckBesideIsAFifoTest, RefusedWithAMessage) {
    const Loaded alone = Open(false);
    const fs::path deck = m_root / "mine" / (m_name + ".nec");
    ASSERT_EQ(mkfifo(deck.c_str(), 0644), 0);
    struct Report {
        bool same;
        bool told;
    };
    const auto copy = testsupport::ReportOfCopy([&] {
        alarm(60);
        m_dialogs.calls.clear();
        const Loaded read = Read(m_root.path().string() + "/mine/", ".out");
        bool told = false;
        for (const std::string& message : m_dialogs.messages())
            told |= message.find("Not a regular file: a FIFO (named pipe)\nFile  =" + deck.string()) !=
                    std::string::npos;
        return Report{read.numbers == alone.numbers && read.geometry == alone.geometry, told};
    });
    ASSERT_GT(copy.pid, 0);
    ASSERT_TRUE(copy.reported) << "the read waited";
    EXPECT_TRUE(copy.report.same);
    EXPECT_TRUE(copy.report.told);
}

INSTANTIATE_TEST_SUITE_P(Dipole, DeckBesideIsAFifoTest, ::testing::Values("adapter/dipole-fs.nec"));

// What a forked read reports back.
struct ForkedRead {
    int result;
    bool told;  // the message about the deck beside was shown
    int segments;
};

// A deck beside the listing that asks for a billion segments is not
// expanded: the read is held to 256 MB more address space than the program
// has (a deck expanded segment by segment would need 64 GB and stop the
// read), says that the deck is not used and reads the listing with nec2c's
// digits.
TEST_F(ListingFolder, AHostileDeckBesideIsNotExpanded) {
    Use("adapter/dipole-fs.nec");
    const Loaded alone = Open(false);
    std::string hostile = m_deck;
    const size_t gw = hostile.find("GW ");
    ASSERT_NE(gw, std::string::npos);
    hostile.insert(gw, "GW 99 1000000000 0 0 0 0 0 1 .001\r\n");
    m_root.write("mine/" + m_name + ".nec", hostile);
    const auto copy = testsupport::ReportOfCopy([&] {
        testsupport::BoundAddressSpace(rlim_t{256} << 20);
        m_dialogs.calls.clear();
        const Loaded opened = Read((m_root / "mine").string() + "/", ".out");
        const auto said = m_dialogs.messages();
        const bool told = said.size() == 1 && said[0].find(
                                                  "asks for more segments than the largest engine size of "
                                                  "11000 segments; the listing is read with the digits "
                                                  "nec2c printed") != std::string::npos;
        return ForkedRead{opened.numbers == alone.numbers && opened.geometry == alone.geometry ? -1 : 0, told,
                          WirCnt};
    });
    ASSERT_GT(copy.pid, 0);
    ASSERT_TRUE(copy.reported) << "the read stopped (out of its memory bound)";
    EXPECT_EQ(copy.report.result, -1) << "the listing reads as without its deck";
    EXPECT_TRUE(copy.report.told);
    EXPECT_EQ(copy.report.segments, alone.numbers[0]);
}

INSTANTIATE_TEST_SUITE_P(Decks, OpenListingTest,
                         ::testing::Values("adapter/dipole-fs.nec", "adapter/yagi-ld-tl.nec",
                                           "adapter/geom-gm-gr.nec", "adapter/patch-sm.nec",
                                           "adapter/dipole-sweep.nec", "adapter/monopole-gn1.nec",
                                           "grd/manual/example2.nec"),
                         [](const auto& info) {
                             std::string name = fs::path(info.param).stem().string();
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
