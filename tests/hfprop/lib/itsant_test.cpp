// The antenna file from synthetic listings: both headers byte for byte, the
// record layout, the floor and the frequency cap, and the listings that are
// refused (no file left behind).
#include "hfprop/lib/ItsAnt.h"

#include <gtest/gtest.h>

#include "hfprop/lib/ItsFixture.h"

namespace {

using itstest::Crlf;
using itstest::Listing;

// Writes a synthetic listing where the run would leave its own, calls WritItsAnt on it and reads
// the antenna file back. GenMode chooses the file extension in Write and File as well as the
// layout, so each test has to set it before calling either of them. SetUp runs the base first,
// then makes the folder for the antenna file.
class ItsAntTest : public itstest::ItsTest {
protected:
    void WriteListing(const std::string& text) { m_root.write("out/dipole.out", text); }
    int Write() { return WritItsAnt(RootDir + "ant/", "dipole", GenMode == 13 ? ".n13" : ".n14"); }
    std::string File() const { return Read(GenMode == 13 ? "ant/dipole.n13" : "ant/dipole.n14"); }
    void SetUp() override {
        ItsTest::SetUp();
        std::filesystem::create_directories(m_root / "ant");
    }
};

// Gain of row i: a null in the first row, otherwise a value that shows the
// row's place.
double RowGain(double, int i) { return i == 0 ? -999.99 : -(i % 1000) / 100.0; }

TEST_F(ItsAntTest, Type13FileHasTheHeaderAndOneRecordPerAzimuth) {
    GenMode = 13;
    Freq = 50;  // capped at 30 in the header
    // 360 azimuths by 91 elevations make 32760 rows in one table.
    WriteListing(Listing({50}, 32760, RowGain));
    ASSERT_EQ(Write(), -1);
    const std::string file = File();
    const std::string head =
        Crlf({"dipole.n13: Freq=30 MHz", "     4  4 parameters",
              "  0.00  [ 1] Max Gain dBi..:", "    13  [ 2] Antenna Type..: 360 x 91 gain values follow",
              "   0.0  [ 3] Efficiency (for IONCAP)", "  30.0  [ 4] Frequency"});
    ASSERT_EQ(file.substr(0, head.size()), head);
    // The first record: the null floored at -99.9, gains from column 10.
    const std::string first =
        Crlf({"    0    -99.900 -0.010 -0.020 -0.030 -0.040 -0.050 -0.060 -0.070 -0.080 -0.090",
              "          -0.100 -0.110 -0.120 -0.130 -0.140 -0.150 -0.160 -0.170 -0.180 -0.190"});
    EXPECT_EQ(file.substr(head.size(), first.size()), first);
    EXPECT_NE(file.find("\r\n  359    "), std::string::npos);
    EXPECT_NE(file.back(), '\n');
    std::size_t lines = 0, start = 0, longest = 0;
    // Counts the breaks and leaves start at the beginning of the last line, which has none; hence
    // lines + 1 below: 6 header lines and 360 records of 10 lines.
    for (std::size_t end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2, ++lines)
        longest = std::max(longest, end - start);
    EXPECT_EQ(lines + 1, 6 + 3600u);  // the last line has no break
    EXPECT_LE(longest, 79u);
    EXPECT_EQ(file.size() - start, 9u + 7u);  // line 10 of the last record: one gain
}

TEST_F(ItsAntTest, Type14RecordsCarryTheirFrequencyAndTheHeaderTheSignedDeltaPhi) {
    GenMode = 14;
    std::vector<double> freqs;
    for (int f = 1; f <= 30; ++f) freqs.push_back(f);
    // Each gain equals its table's frequency, so a record filled from the wrong table would show.
    WriteListing(Listing(freqs, 91, [](double f, int) { return f; }));
    for (const auto& [phi, shown] :
         std::vector<std::pair<double, std::string>>{{15, "+15"}, {-15, "-15"}, {0, "+0"}}) {
        // Each pass writes the same file anew. The sign is shown for zero too, and that last pass
        // leaves the "+0" file checked below.
        GridXYZ[1] = phi;
        ASSERT_EQ(Write(), -1);
        const std::string file = File();
        EXPECT_EQ(file.substr(0, file.find("\r\n")), "dipole.n14: Delta phi = " + shown + " deg.");
    }
    const std::string file = File();
    const std::string head = Crlf(
        {"dipole.n14: Delta phi = +0 deg.", "     3  3 parameters", "  0.00  [ 1] Max Gain dBi..:",
         "    14  [ 2] Antenna Type..: 30 x (efficiency + 91 gain values) follow", "  14.2  [ 3] Frequency"});
    EXPECT_EQ(file.substr(0, head.size()), head);
    // The record head of 7 MHz is followed by gains of 7.000: frequency and table belong together.
    EXPECT_NE(file.find("\r\n 7  0.00   7.000  7.000"), std::string::npos);
    EXPECT_NE(file.find("\r\n30  0.00  30.000"), std::string::npos);
}

// Function 13 takes exactly 32760 rows and function 14 at most 30 tables. In the second case the
// first two tables already add up to 2 x 16380 = 32760 rows, and the full table after them is too
// much.
TEST_F(ItsAntTest, ListingsOfTheWrongShapeAreRefusedAndLeaveNoFile) {
    struct Case {
        const char* name;
        int mode;
        std::string listing;
    };
    const auto gain = [](double, int) { return 1.0; };
    std::vector<double> thirtyOne;
    for (int f = 1; f <= 31; ++f) thirtyOne.push_back(f);
    const std::vector<Case> cases = {
        {"one row short", 13, Listing({14.2}, 32759, gain)},
        {"two tables", 13, Listing({14.2, 14.3}, 32760 / 2, gain) + Listing({14.4}, 32760, gain)},
        {"31 tables", 14, Listing(thirtyOne, 91, gain)},
        {"no table", 13, "nothing here\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenMode = c.mode;
        WriteListing(c.listing);
        // Without this the messages of the cases before would be compared as well.
        m_dialogs.calls.clear();
        EXPECT_EQ(Write(), 0);
        EXPECT_FALSE(std::filesystem::exists(m_root / (c.mode == 13 ? "ant/dipole.n13" : "ant/dipole.n14")));
        EXPECT_EQ(m_dialogs.messages(), std::vector<std::string>{"NEC output not valid, run NEC first."});
    }
}

TEST_F(ItsAntTest, AnEmptyLineEndsATableUntilTheNextHeader) {
    GenMode = 13;
    // 100 rows here and 32660 in the second listing add up to the full 32760, so a table may be
    // interrupted. The line between them stands outside any table; counted as a row, it would make
    // 32761 and the listing would be refused.
    std::string listing = Listing({14.2}, 100, [](double, int) { return 1.0; });
    listing +=
        "   2.0 not a gain row\r\n" + Listing({14.2}, 32660, [](double, int) { return 2.0; }).substr(0);
    WriteListing(listing);
    ASSERT_EQ(Write(), -1);
    EXPECT_EQ(File().find("  2.000 not"), std::string::npos);
}

TEST_F(ItsAntTest, MissingListingGivesTheCriticalBox) {
    GenMode = 13;
    // No listing was written in this test. A missing file gives one critical box, with another
    // text than a listing of the wrong shape.
    EXPECT_EQ(Write(), 0);
    ASSERT_EQ(m_dialogs.calls.size(), 1u);
    EXPECT_EQ(m_dialogs.calls[0].text, "NEC output-file not found");
    EXPECT_EQ(m_dialogs.calls[0].buttons, platform::MbCritical);
    EXPECT_FALSE(std::filesystem::exists(m_root / "ant/dipole.n13"));
}

}  // namespace
