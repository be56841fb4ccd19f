// Functions 13 and 14 end to end: the Generate pipeline runs the real
// engine through the adapter on examples/dipole.nec and continues into the
// propagation run against the stand-in package. The antenna file carries
// every total gain of the listing (floored at -99.9) in its records.
#include <gtest/gtest.h>

#include <sstream>

#include "hfprop/lib/ItsFixture.h"
#include "hfprop/lib/RunIts.h"
#include "model/ReadInp.h"
#include "model/SyConv.h"
#include "run/GenRun.h"
#include "run/RunRootSupport.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Format.h"
#include "support/ProcessState.h"
#include "support/Tools.h"

namespace {

namespace fs = std::filesystem;

// Runs Generate with the real engine and lets it go on into RunIts through the link that SetUp
// installs. The tests then compare two readings of the same gains: ListingGains takes them from
// the engine's listing and ReadAntenna from the antenna file, both as texts of seven characters in
// file order. The link points back to the fixture, so TearDown has to clear it.
class ItsEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, since the folder settings below are built on RootDir.
        runtest::PrepareRunRoot(m_root);
        fs::copy(fs::path(ZEMIO_SOURCE_DIR) / "Its", m_root / "Its", fs::copy_options::recursive);
        for (const char* sub : {"areadata", "saved", "run", "database", "bin_win"})
            fs::create_directories(m_root / "ItsHF" / sub);
        // The same script stands under each program name, so the run finds its program whichever
        // one it starts.
        for (const char* program : {"voacapW", "icepacW", "rec533W", "pointwin.exe"})
            fs::copy_file(fs::path(ZEMIO_SOURCE_DIR) / "tests/hfprop/standin.sh",
                          m_root / "ItsHF/bin_win" / program);
        fs::create_directories(m_root / "models");
        fs::copy_file(fs::path(ZEMIO_SOURCE_DIR) / "examples/dipole.nec", m_root / "models/dipole.nec");
        ModelDir = RootDir + "models/";
        ModelName = "dipole";
        ModelExt = ".nec";
        ItsDir = RootDir + "ItsHF/";
        ItsSub = "Zemio/";
        ItsPrg = 1;
        ItsArea = 2;
        PatOpt = 0;
        ItsSet = "S,4,8,3,13,1,120,100,500,2008,M,3,2,0";
        ItsXmt = " 52.37N     4.90E,AMSTERDAM,*,<Current>,45";
        ItsRcv = " 40.71N    74.01W,NEW YORK,receive/,swwhip.voa,290";
        GenRunLink link;
        // The result is kept in the fixture because GenRun returns a value of its own.
        link.runIts = [this] { m_result = RunIts(-1, " "); };
        SetGenRunLink(std::move(link));
    }
    void TearDown() override { SetGenRunLink({}); }

    // The total gains of the listing's pattern tables, in listing order.
    std::vector<std::string> ListingGains() const {
        std::istringstream in(testsupport::ReadFile(m_root / "out/dipole.out"));
        std::vector<std::string> gains;
        bool table = false;
        for (std::string line; std::getline(in, line);) {
            // Without this a blank line would still hold its CR and would not end the table.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!table) {
                // The line of units is the last one above the gains: "DEGREES" in its first nine
                // columns opens the table from the next line on. An empty line or one starting
                // with " **" closes it.
                table = line.substr(0, 9).find("DEGREES") != std::string::npos;
            } else if (line.empty() || line.compare(0, 3, " **") == 0) {
                table = false;
            } else {
                // The total gain stands at columns 37-44. It gets the floor and the format of the
                // antenna file, so a null of -999.99 reads "-99.900" and compares equal as text. A
                // row has to reach column 37, as substr throws on a line shorter than 36
                // characters.
                gains.push_back(FmtFix(std::max(-99.9, Val(line.substr(36, 8))), "##0.000"));
            }
        }
        return gains;
    }

    // Checks the layout of the antenna file and returns its records: the
    // record heads and the gains in order.
    void ReadAntenna(const std::string& rel, int headerLines, std::vector<std::string>& heads,
                     std::vector<std::string>& gains) const {
        // The results go out through parameters because the ASSERT macros need a function
        // returning void.
        const std::string file = testsupport::ReadFile(m_root / rel);
        ASSERT_FALSE(file.empty());
        EXPECT_NE(file.back(), '\n');
        std::vector<std::string> lines;
        // Splits at CR LF only. The rest after the last break counts as a line too, since the file
        // ends without one.
        for (std::size_t start = 0;;) {
            const std::size_t end = file.find("\r\n", start);
            lines.push_back(file.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 2;
        }
        for (std::size_t i = headerLines; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            // A full line is 9 columns of head and 10 gains of 7, together 79.
            EXPECT_LE(line.size(), 79u);
            EXPECT_EQ(line.find('\n'), std::string::npos);
            // 91 gains at ten a line take nine full lines and one with a single gain, so a new
            // head stands on every tenth line.
            if ((i - headerLines) % 10 == 0) heads.push_back(line.substr(0, 9));
            for (std::size_t at = 9; at + 7 <= line.size(); at += 7) gains.push_back(line.substr(at, 7));
        }
    }

    testsupport::TempRoot m_root{true};
    platform::ScriptedDialogs m_dialogs;
    testsupport::WorkingFolder m_workingFolder;
    // A value RunIts is not expected to give: if the link were never called, the check for -1
    // would fail.
    int m_result = 99;
};

TEST_F(ItsEndToEndTest, Function13WritesEveryAzimuthAndCalculatesTheMap) {
    REQUIRE_TOOL("nec2c");
    GenMode = 13;
    GenFreq = 14.2;
    GridXYZ = {0, 0, 1};
    // On failure the last dialog text is shown; back() needs the test for an empty list.
    ASSERT_EQ(GenRun(), -1) << (m_dialogs.messages().empty() ? "" : m_dialogs.messages().back());
    EXPECT_EQ(m_result, -1);
    std::vector<std::string> heads, gains;
    ReadAntenna("ItsHF/antennas/Zemio/dipole.n13", 6, heads, gains);
    ASSERT_EQ(heads.size(), 360u);
    EXPECT_EQ(heads.front(), "    0    ");
    EXPECT_EQ(heads.back(), "  359    ");
    // 360 azimuths of 91 gains, 32760 in all, must agree in value and in order.
    EXPECT_EQ(gains, ListingGains());
    EXPECT_TRUE(fs::exists(m_root / "ItsHF/areadata/Zemio/dipole.vg1"));
    EXPECT_EQ(m_dialogs.messages().back(),
              "ItsHF area-coverage plot file '" + RootDir + "ItsHF/areadata/Zemio/dipole.vg1' created.");
}

TEST_F(ItsEndToEndTest, Function14WritesThirtyFrequencies) {
    REQUIRE_TOOL("nec2c");
    GenMode = 14;
    GridXYZ = {0, 100, 1};
    ItsArea = 0;
    ASSERT_EQ(GenRun(), -1) << (m_dialogs.messages().empty() ? "" : m_dialogs.messages().back());
    EXPECT_EQ(m_result, -1);
    std::vector<std::string> heads, gains;
    // One header line fewer than for function 13, whose header also holds the efficiency; here it
    // stands in each record head.
    ReadAntenna("ItsHF/antennas/Zemio/dipole.n14", 5, heads, gains);
    ASSERT_EQ(heads.size(), 30u);
    // Two columns of frequency and seven around the efficiency make the same nine-column head, so
    // ReadAntenna finds the gains at the same place.
    for (int f = 1; f <= 30; ++f) EXPECT_EQ(heads[f - 1], FmtFix(f, "#0") + "  0.00 ");
    EXPECT_EQ(gains, ListingGains());
}

}  // namespace
