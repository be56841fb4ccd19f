// A deck of twenty million lines (comments, then a dipole: 120 MB) opened
// and run as the program does it, in a copy of the test held to a few
// hundred MB more address space than it has: every stage takes the deck a
// line or a piece at a time (the LF check, the SY pre-processor, the
// loader, the run preparation, the control-card rewrite, the launch's deck
// check and the engine adapter). The 1 GB deck of the same kind is
// bench/deck_bench.cpp's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "RunRootSupport.h"
#include "model/CvtUnix.h"
#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "platform/core/Dialogs.h"
#include "run/GenRun.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"
#include "support/ForkedCopy.h"
#include "support/ProcessState.h"
#include "support/TestRoot.h"

namespace fs = std::filesystem;

namespace {

constexpr long long kComments = 20000000;

// The lines of a file, counted a piece at a time.
long long LinesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string piece(1 << 20, '\0');
    long long lines = 0;
    while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0)
        lines += std::count(piece.begin(), piece.begin() + in.gcount(), '\n');
    return lines;
}

// The first line of a file.
std::string FirstLine(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::getline(in, line);
    return line;
}

TEST(LongDeck, TwentyMillionLinesOpenAndRunInBoundedMemory) {
    testsupport::WorkingFolder folder;
    testsupport::TempRoot root(true);
    runtest::PrepareRunRoot(root);
    platform::ScriptedDialogs dialogs;
    fs::create_directories(root / "models");
    {
        std::ofstream deck(root / "models/long.nec", std::ios::binary);
        const std::string block = [] {
            std::string lines;
            for (int i = 0; i < 10000; ++i) lines += "CM c\r\n";
            return lines;
        }();
        for (long long i = 0; i < kComments / 10000; ++i) deck << block;
        deck << "CE\r\nGW 1 11 0 0 -5 0 0 5 .001\r\nGE 0\r\nEX 0 1 6 0 1 0\r\nFR 0 1 0 0 14.2 0\r\n"
                "RP 0 1 1 1000 90 0 0 0\r\nEN\r\n";
    }
    // The engine: a stand-in that counts the lines it is given.
    root.write("engine.sh", "#!/bin/sh\nexec awk 'END { print NR; print $0 }'\n");
    fs::permissions(root / "engine.sh", fs::perms::owner_all);
    testsupport::EnvVar engine("ZEMIO_NEC2C", (root / "engine.sh").c_str());
    ModelDir = RootDir + "models/";
    ModelName = "long";
    ModelExt = ".nec";

    struct Report {
        bool opened, told;
        int wires;
        std::size_t comments;
    };
    const auto copy = testsupport::ReportOfCopy([&] {
        alarm(280);
        testsupport::BoundAddressSpace(rlim_t{300} << 20);
        CvtUnix(-1);
        Report report{};
        report.opened = ReadInp(0);
        report.wires = WirCnt;
        report.comments = DeckView.LstComm.size();
        report.told = !dialogs.messages().empty() &&
                      dialogs.messages().front() ==
                          "The deck has 20000000 comment lines; the comment list shows the first 10000.";
        // A far-field run with auto-segmentation: the run preparation
        // rewrites the deck too.
        AutoSeg = -1;
        GenMode = 2;
        PatOpt = 3;
        Xnda = 1000;
        AngRes = 10;
        GenRun();
        return report;
    });
    ASSERT_GT(copy.pid, 0);
    ASSERT_TRUE(copy.reported) << "the copy ran out of its memory bound or its time";
    EXPECT_TRUE(copy.report.opened);
    EXPECT_EQ(copy.report.wires, 1);
    EXPECT_EQ(copy.report.comments, 10000u);
    EXPECT_TRUE(copy.report.told);
    // The engine got the whole run deck and the EN card after it.
    const long long runDeck = LinesOf(root / "out/long.inp");
    EXPECT_GT(runDeck, kComments);
    EXPECT_EQ(FirstLine(root / "out/long.out"), std::to_string(runDeck + 1));
}

}  // namespace
