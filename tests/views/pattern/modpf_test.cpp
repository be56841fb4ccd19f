// The pattern files: a small cut file against bytes built by hand from the
// file's tables, the full export of a nec2c pattern and its import back
// into a compare column (every gain, every point), a one-cut run likewise,
// the half circle mirrored to the full one, the import's messages, files
// that are broken in many ways, the open dialog, and the export through
// the window's loop.
#include "views/pattern/lib/ModPF.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "PatternSupport.h"
#include "support/FullDisk.h"

namespace {

using pattest::kDipoleCut;
using pattest::kDipoleSphere;

// Little-endian fields, built independently of the writer.
void Byte(std::string& b, int v) { b.push_back(static_cast<char>(v)); }
void Int16(std::string& b, int v) {
    Byte(b, v & 0xFF);
    Byte(b, (v >> 8) & 0xFF);
}
void Single(std::string& b, float v) {
    unsigned char raw[4];
    std::memcpy(raw, &v, 4);
    b.append(reinterpret_cast<const char*>(raw), 4);
}

class ModPfTest : public pattest::PatternTest {
protected:
    std::string Plot(const std::string& ext) const { return RootDir + "plot/" + ModelName + ext; }
    static std::string Read(const std::string& path) { return testsupport::ReadFile(path); }

    // Exports everything, then makes the loaded pattern the 37 x 73 grid of
    // theta 0..180 and phi 0..360 and asks for column q in compare slot 5.
    template <class F>
    std::string ExportHalf(int nth, int nph, F value) {
        Synthetic(nth, 5, nph, 5, value);
        EXPECT_TRUE(SavePF(0, 0));
        const std::string bytes = Read(Plot(".pf3"));
        Synthetic(37, 5, 73, 5, [](double, double, int) { return 0.0; });
        CmpCount = 5;
        dialogs.calls.clear();
        return bytes;
    }
    // The import ends with exactly one message, which contains part; the
    // loaded grid is back.
    void ExpectRefused(const std::string& bytes, const std::string& part) {
        SCOPED_TRACE(part + " / " + std::to_string(bytes.size()) + " bytes");
        dialogs.calls.clear();
        EXPECT_FALSE(ImportPFBytes(bytes, "x.pf", 3));
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_NE(dialogs.messages()[0].find(part), std::string::npos) << dialogs.messages()[0];
        EXPECT_EQ(GridCnt[0], 37);
        EXPECT_EQ(GridCnt[1], 73);
        EXPECT_EQ(PatAng[0], 5);
    }
};

TEST_F(ModPfTest, ACutFileEqualsTheBytesOfItsTables) {
    Synthetic(3, 45, 2, 90, [](double theta, double phi, int c) { return c * 1.5 - theta / 10 + phi / 100; });
    Freq = 14.2;
    GndType = -1;
    DeckView.TxtFile = " hand.nec";
    CurSlice = {-1, 2, -1};  // the vertical cut at phi 90
    ASSERT_TRUE(SavePF(1, 2)) << dialogs.messages().size()
                              << (dialogs.messages().empty() ? "" : dialogs.messages()[0]);

    const std::string version = "ZEMIO v1.0.0", file = " hand.nec", ground = "Free space",
                      cut = "Vertical pattern for Phi = 90";
    std::string expect;
    Byte(expect, 16);
    Int16(expect, 8 + static_cast<int>(version.size() + file.size() + ground.size() + cut.size()));
    Byte(expect, static_cast<int>(version.size()));
    Byte(expect, static_cast<int>(file.size()));
    Byte(expect, static_cast<int>(ground.size()));
    Int16(expect, static_cast<int>(cut.size()));
    expect += version + file + ground + cut;
    const int codes[] = {2, 3, 1};
    for (int component = 1; component <= 3; ++component) {
        Byte(expect, codes[component - 1]);
        Int16(expect, 27 + 4 * 3 + static_cast<int>(file.size() + ground.size() + cut.size()));
        Byte(expect, static_cast<int>(file.size()));
        Byte(expect, static_cast<int>(ground.size()));
        Int16(expect, static_cast<int>(cut.size()));
        Single(expect, 14.2f);
        Byte(expect, 1);
        Single(expect, 90);
        Byte(expect, 0);
        Int16(expect, 3);
        Single(expect, 0);
        Single(expect, 45);
        for (double theta : {0.0, 45.0, 90.0})
            Single(expect, static_cast<float>(component * 1.5 - theta / 10 + 0.9));
        expect += file + ground + cut;
    }
    EXPECT_EQ(Read(Plot(".pf")), expect);
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"Data exported to :\r" + Plot(".pf")});

    // A file text too long for its length byte is cut to 255 bytes.
    DeckView.TxtFile = std::string(300, 'a');
    ASSERT_TRUE(SavePF(1, 2));
    const std::string cutShort = Read(Plot(".pf"));
    EXPECT_EQ(static_cast<unsigned char>(cutShort[4]), 255);
    EXPECT_EQ(cutShort.substr(8 + version.size(), 256), std::string(255, 'a') + "F");
}

TEST_F(ModPfTest, FullExportOfAnEngineRunComesBackIntoACompareColumn) {
    ASSERT_NO_FATAL_FAILURE(Load("sphere", kDipoleSphere));
    if (IsSkipped()) return;
    CurSlice = {-3, 1, 0};
    ASSERT_TRUE(SavePF(0, 0)) << dialogs.messages().back();
    EXPECT_EQ(CurSlice[2], -1) << "a full export leaves the vertical plane";
    const std::string bytes = Read(Plot(".pf3"));
    const int header = static_cast<unsigned char>(bytes[1]) | static_cast<unsigned char>(bytes[2]) << 8;
    EXPECT_EQ(bytes.size(), static_cast<std::size_t>(header + 73 * 3 * (27 + 4 * 19)));

    const int points = PntCnt;
    for (int q = 1; q <= 3; ++q) {
        SCOPED_TRACE(q);
        std::vector<double> original(points + 1);
        for (int f = 1; f <= points; ++f) original[f] = FarPat.Val(f, q);
        CmpCount = 5;
        ASSERT_TRUE(ImportPF(Plot(".pf3"), q)) << dialogs.messages().back();
        EXPECT_EQ(PntCnt, points);
        int wrong = 0;
        for (int f = 1; f <= points; ++f) wrong += FarPat.Val(f, 5) != static_cast<float>(original[f]);
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(GridCnt[0], 19);
        EXPECT_EQ(GridCnt[1], 73);
    }
}

TEST_F(ModPfTest, OneCutRunComesBackIntoACompareColumn) {
    ASSERT_NO_FATAL_FAILURE(Load("cut", kDipoleCut));
    if (IsSkipped()) return;
    CurSlice = {1, -1, 0};
    ASSERT_TRUE(SavePF(1, 1));
    for (int q = 1; q <= 3; ++q) {
        SCOPED_TRACE(q);
        std::vector<double> original(PntCnt + 1);
        for (int f = 1; f <= PntCnt; ++f) original[f] = FarPat.Val(f, q);
        CmpCount = 5;
        ASSERT_TRUE(ImportPF(Plot(".pf"), q));
        EXPECT_EQ(PntCnt, 73);
        for (int f = 1; f <= PntCnt; ++f) ASSERT_EQ(FarPat.Val(f, 5), static_cast<float>(original[f])) << f;
        EXPECT_EQ(FwdThe, 90);
    }
}

TEST_F(ModPfTest, HalfCircleOfCutsIsMirroredToTheFullCircle) {
    const auto value = [](double theta, double phi, int c) { return c - theta / 20 - phi / 7; };
    ExportHalf(37, 37, value);  // phi 0..180
    ASSERT_TRUE(ImportPF(Plot(".pf3"), 3));
    for (int f = 1; f <= PntCnt; ++f) {
        const double theta = FarPat.Ang(f, 1), phi = FarPat.Ang(f, 2);
        ASSERT_EQ(FarPat.Val(f, 5), static_cast<float>(value(theta, phi <= 180 ? phi : 360 - phi, 3)))
            << theta << " " << phi;
    }
    EXPECT_EQ(PntCnt, 37 * 73);
}

TEST_F(ModPfTest, FullThetaCirclesAreClosedCutByCut) {
    // Theta 0..355 in three phi cuts: each cut gets its theta 0 again at 360.
    const auto value = [](double theta, double phi, int) { return theta / 10 + phi; };
    Synthetic(72, 5, 3, 5, value);
    ASSERT_TRUE(SavePF(0, 0));
    Synthetic(73, 5, 3, 5, [](double, double, int) { return 0.0; });
    CmpCount = 5;
    ASSERT_TRUE(ImportPF(Plot(".pf3"), 3)) << dialogs.messages().back();
    for (int f = 1; f <= PntCnt; ++f) {
        const double theta = FarPat.Ang(f, 1), phi = FarPat.Ang(f, 2);
        ASSERT_EQ(FarPat.Val(f, 5), static_cast<float>(value(theta == 360 ? 0 : theta, phi, 3)))
            << theta << " " << phi;
    }
}

TEST_F(ModPfTest, ImportMessages) {
    const std::string narrow = ExportHalf(19, 73, [](double, double, int) { return 1.0; });  // theta 0..90
    ExpectRefused(narrow, "");
    EXPECT_EQ(dialogs.messages()[0],
              "OpenPF pattern not compatible\r\rThe = 0 to 90, step 5\rPhi = 0 to 360, step 5");
    const std::string full = ExportHalf(37, 73, [](double, double, int) { return 1.0; });
    dialogs.calls.clear();
    EXPECT_FALSE(ImportPFBytes(full, "x.pf3", 4));
    EXPECT_EQ(dialogs.messages(),
              std::vector<std::string>{"OpenPF file does not contain requested E (theta)-data"});
}

TEST_F(ModPfTest, BrokenFilesEndWithAMessage) {
    const std::string good = ExportHalf(37, 73, [](double theta, double, int) { return theta; });
    const int header = static_cast<unsigned char>(good[1]);
    std::string zeroLength = good, shortCount = good, badMark = good, longHeader = good.substr(0, 40);
    zeroLength[header + 1] = zeroLength[header + 2] = 0;
    shortCount[header + 2 * 175 + 17] = 100;  // 100 values in the first total-gain record, of 37
    badMark[0] = 17;
    longHeader[1] = static_cast<char>(0xF4);
    longHeader[2] = 0x01;
    std::mt19937 random(18);
    std::string noise(3000, '\0'), noisyBody = good.substr(0, header) + std::string(500, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    for (std::size_t i = header; i < noisyBody.size(); ++i) noisyBody[i] = static_cast<char>(random());

    ExpectRefused("", "does not contain requested Tot-gain-data");
    ExpectRefused(good.substr(0, good.size() / 2), "is damaged");
    ExpectRefused(zeroLength, "is damaged");
    ExpectRefused(shortCount, "is damaged");
    ExpectRefused(badMark, "is not a pattern file");
    ExpectRefused(longHeader, "is not a pattern file");
    ExpectRefused(noise, "is not a pattern file");
    dialogs.calls.clear();
    EXPECT_FALSE(ImportPFBytes(noisyBody, "x.pf3", 3));
    EXPECT_EQ(dialogs.messages().size(), 1u);
    // A first record of no known plane is read as a vertical cut, the
    // others then passed over: nothing is written beyond what was read.
    std::string oddPlane = good;
    oddPlane[header + 2 * 175 + 11] = static_cast<char>(0xFF);
    dialogs.calls.clear();
    ImportPFBytes(oddPlane, "x.pf3", 3);
    EXPECT_LE(PntCnt, 37 * 73);
    PntCap = 100;  // more values than points
    ExpectRefused(good, "Max-number of 100 pattern points exceeded");
}

TEST_F(ModPfTest, OpenDialogAndTheLoopsExport) {
    Synthetic(37, 5, 72, 5, [](double theta, double, int) { return 5 - theta / 20; });
    // An older, longer file of that name leaves nothing behind.
    pattest::RunRoot().write("plot/hand.pf", std::string(100000, 'x'));
    Shown();
    Drive({Post(5)});
    const std::string bytes = Read(Plot(".pf"));
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_LT(bytes.size(), 5000u);
    EXPECT_EQ(dialogs.messages().back(), "Data exported to :\r" + Plot(".pf"));

    CmpCount = 5;
    dialogs.fileAnswers.push_back(std::nullopt);
    EXPECT_FALSE(OpenPF(3));
    dialogs.fileAnswers.push_back(Plot(".pf"));
    EXPECT_TRUE(OpenPF(3));
    EXPECT_EQ(dialogs.fileRequests.back().folder, RootDir + "plot/");
}

// On a really full disk the export says once which file and why, and the
// pattern file there stays byte for byte.
TEST_F(ModPfTest, AFullDiskLeavesTheOldPatternFile) {
    Synthetic(19, 10, 37, 10, [](double theta, double, int) { return -theta / 10; });
    testsupport::FullDisk disk(RootDir + "plot");
    {
        std::ofstream(Plot(".pf3"), std::ios::binary) << "old pattern";
    }
    disk.Fill();
    dialogs.calls.clear();
    EXPECT_FALSE(SavePF(0, 0));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].starts_with("Write failed - ")) << dialogs.messages()[0];
    EXPECT_NE(dialogs.messages()[0].find(Plot(".pf3")), std::string::npos);
    EXPECT_EQ(Read(Plot(".pf3")), "old pattern");
}

}  // namespace
