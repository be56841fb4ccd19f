// The output listing reader on the standard-layout reference listings: the
// segment table, the card echo, the frequency steps, the input parameters,
// the currents and the power budget, checked against values read off the
// listings; the engine's messages; and listings that are cut short, empty
// or no listing at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "model/DeckView.h"
#include "model/GeoFields.h"
#include "model/ReadInp.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "run/ReadOut.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "support/TestRoot.h"

namespace {

namespace fs = std::filesystem;
using testsupport::DataPath;

using testsupport::ReadFile;

class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCells();
        ResetModelTables();
        ResetResults();
        ResetMainFields();
        ResetDeckView();
        ResetGeoFields();
        RootDir = m_root.path().string() + "/";
        ResetSettings();  // POWER 100 W, MNSEGS 512, engine 1
        BuildEngTab();    // the size classes laid out in exe/
        OptMode = 0;
    }

    // Reads the reference listing tests/data/reader/<name>.out as a model
    // opened from its listing.
    double Load(const std::string& name) {
        ModelDir = DataPath("reader").string() + "/";
        ModelName = name;
        ModelExt = ".out";
        return ReadOut(0);
    }

    // Reads text as the listing out/<name>.out of a model.
    double LoadText(const std::string& text, const std::string& name = "cut") {
        m_root.write("out/" + name + ".out", text);
        ModelDir = m_root.path().string() + "/";
        ModelName = name;
        ModelExt = ".nec";
        return ReadOut(0);
    }

    std::vector<std::string> Messages() const { return m_dialogs.messages(); }

    testsupport::TempRoot m_root{true};
    platform::ScriptedDialogs m_dialogs;
};

// What every reference listing gives: its counts, and the messages it
// shows (the engine's error texts, the missing run time).
struct CorpusCase {
    const char* name;
    int segments, sources, loads, lines, steps;
    std::vector<std::string> messages;
};

const std::string kNoRunTime = "NEC error  ?\nCheck output (F8)";

TEST_F(ReaderTest, EveryReferenceListingLoadsWithItsCountsAndMessages) {
    const std::vector<CorpusCase> cases = {
        {"dipole-fs", 21, 1, 0, 0, 0, {}},
        {"dipole-gn0", 21, 1, 0, 0, 0, {}},
        {"dipole-gn2", 21, 1, 0, 0, 0, {}},
        {"dipole-rundeck", 21, 1, 0, 0, 0, {}},
        {"dipole-rundeck-en", 21, 1, 0, 0, 0, {}},
        {"dipole-sweep", 21, 1, 0, 0, 11, {}},
        {"dipole-sweep-fb", 21, 1, 0, 0, 5, {}},
        {"dipole-sweep-gen3", 21, 1, 0, 0, 5, {}},
        {"dipole-xnda0", 21, 1, 0, 0, 0, {}},
        {"ex6-port", 22, 1, 0, 0, 0, {}},
        {"ex6-raw", 21, 0, 0, 0, 0, {}},
        {"geom-gm-gr", 60, 1, 0, 0, 0, {}},
        {"monopole-gn1", 10, 1, 0, 0, 0, {}},
        {"nf-ne", 21, 1, 0, 0, 0, {}},
        {"nf-ne-sph", 21, 1, 0, 0, 0, {}},
        {"nf-ne-sweep", 21, 1, 0, 0, 2, {}},
        {"nt-match", 22, 1, 0, 0, 0, {}},
        {"patch-sm", 8, 1, 0, 0, 0, {}},
        {"sw-gn0", 10, 1, 0, 0, 0, {}},
        {"two-ex-adjacent", 20, 2, 0, 0, 0, {}},
        {"yagi-ld-tl", 65, 1, 6, 2, 0, {}},
        {"err-ngf-wg", 21, 1, 0, 0, 0, {}},
        {"err-bad-card", 21, 0, 0, 0, 0, {kNoRunTime}},
        {"err-below-ground",
         10,
         0,
         0,
         0,
         0,
         {"NEC: GEOMETRY DATA ERROR-- SEGMENT    1 EXTENDS BELOW GROUND", kNoRunTime}},
        {"err-ex-seg", 21, 1, 0, 0, 0, {"NEC: NO SEGMENT HAS AN ITAG OF     1", kNoRunTime}},
        {"err-ld-tag",
         21,
         1,
         1,
         0,
         0,
         {"NEC: LOADING DATA CARD ERROR, NO SEGMENT HAS AN ITAG =     7", kNoRunTime}},
        {"gn2-sweep-negsig", 21, 1, 0, 0, 1, {"NEC: ERROR IN GROUND PARAMETERS -", kNoRunTime}},
        {"gn2-sweep-possig", 21, 1, 0, 0, 1, {"NEC: ERROR IN GROUND PARAMETERS -", kNoRunTime}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const std::size_t before = Messages().size();
        EXPECT_EQ(Load(c.name), -1);
        EXPECT_EQ(OutLoaded, -1);
        EXPECT_EQ(WirCnt, c.segments);
        EXPECT_EQ(SrcCnt, c.sources);
        EXPECT_EQ(LdCnt, c.loads);
        EXPECT_EQ(TlCnt, c.lines);
        EXPECT_EQ(NrSteps, c.steps);
        EXPECT_EQ(RunCount, 1);  // a sweep after a single frequency, a second pattern: one run
        const auto all = Messages();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()), c.messages);
        EXPECT_EQ(DeckView.TxtFile, " " + std::string(c.name) + ".out");
        EXPECT_EQ(DeckView.TxtNrFreq, std::to_string(std::max(1, c.steps)));
        EXPECT_TRUE(std::isfinite(PowScale));
        EXPECT_FALSE(GeoFields.SgeoEnabled);
    }
}

// A listing without an average-gain result gives the box its own width
// back after one with the widened test result.
TEST_F(ReaderTest, TheAverageGainBoxNarrowsAgainAfterATestResult) {
    MainFields.TxtAver.Width = FieldWidth::AsTxtImp;
    MainFields.TxtAver.Text = "0.99  (-0 dB)";
    ASSERT_EQ(Load("dipole-sweep"), -1);
    EXPECT_EQ(MainFields.TxtAver.Width, FieldWidth::Own);
    EXPECT_EQ(MainFields.TxtAver.Text, "");
}

TEST_F(ReaderTest, DipoleInFreeSpace) {
    ASSERT_EQ(Load("dipole-fs"), -1);
    // Segment 1: centre (0, -4.95238, 0), length 0.49524 along +y.
    EXPECT_NEAR(WireTab.Y1[1], -5.2, 1e-5);
    EXPECT_NEAR(WireTab.Y2[1], -4.70476, 1e-5);
    EXPECT_NEAR(WireTab.Y2[21], 5.2, 1e-5);
    EXPECT_DOUBLE_EQ(WireTab.Rad[1], 0.001);
    EXPECT_EQ(WireTab.Con1[1], 0);
    EXPECT_EQ(WireTab.Con2[1], 2);
    EXPECT_EQ(WireTab.Con1[21], 20);
    EXPECT_EQ(WireTab.Tag[11], 1);
    EXPECT_EQ(WireTab.Orig[11], 1);
    EXPECT_EQ(WireTab.Segs[11], 1);
    EXPECT_NEAR(Tol, 0.49524 / 1000, 1e-8);
    EXPECT_NEAR(ModSize, 5.2, 1e-5);
    // Card echo and frequency.
    EXPECT_EQ(SrcTab.Tag[1], 1);
    EXPECT_EQ(SrcTab.Seg[1], 11);
    EXPECT_EQ(PatKind, 0);
    EXPECT_EQ(Xnda, 1001);
    EXPECT_DOUBLE_EQ(Freq, 14.2);
    EXPECT_DOUBLE_EQ(FreqTab.StepFreq[0], 14.2);
    EXPECT_EQ(DeckView.TxtFreq, "14.2");
    EXPECT_EQ(DeckView.TxtWavl, "21.11");
    // Input parameters: 75.359 + j22.1568 ohm at 1 V.
    EXPECT_DOUBLE_EQ(SrcTab.VRe[1], 1.0);
    EXPECT_DOUBLE_EQ(SrcTab.ZRe[1], 75.359);
    EXPECT_DOUBLE_EQ(SrcTab.ZIm[1], 22.1568);
    EXPECT_DOUBLE_EQ(FreqTab.ZRe(0, 1), 75.359);
    EXPECT_DOUBLE_EQ(FreqTab.ZIm(0, 1), 22.1568);
    // Currents of the first step and their ranges.
    EXPECT_DOUBLE_EQ(WireTab.CurMag[11], 1.2731e-2);
    EXPECT_DOUBLE_EQ(WireTab.CurPha[11], -16.384);
    EXPECT_DOUBLE_EQ(CurMax, 1.2731e-2);
    EXPECT_DOUBLE_EQ(CurMin, 1.1565e-3);
    EXPECT_DOUBLE_EQ(PhaMin, -20.563);
    EXPECT_DOUBLE_EQ(PhaMax, -16.384);
    // Power budget for 100 W: 6.107 mW in, all radiated.
    EXPECT_EQ(MainFields.TxtPoinp.Text, "100");
    EXPECT_EQ(MainFields.TxtPorad.Text, "100");
    EXPECT_EQ(MainFields.TxtPorad.Back, kWhite);
    EXPECT_EQ(MainFields.TxtPostlo.Text, "0");
    EXPECT_EQ(MainFields.TxtPonelo.Text, "0");
    EXPECT_EQ(MainFields.TxtPoeffi.Text, "100");
    EXPECT_DOUBLE_EQ(FreqTab.Eff[0], 100);
    EXPECT_NEAR(PowScale, std::sqrt(100 / 6.107e-3 / 2), 1e-9);
    // Average-gain test (XNDA ends in 1): 0.999 in free space is sound.
    EXPECT_EQ(MainFields.LabAver.Text, "AGT results");
    EXPECT_EQ(MainFields.TxtAver.Text.substr(0, 5), "1.0  ");
    EXPECT_EQ(MainFields.TxtAver.Fore, kBlack);
    EXPECT_FALSE(MainFields.TxtRDF.Visible);
    // Lists, time and counts.
    ASSERT_EQ(DeckView.LstComm.size(), 3u);
    EXPECT_EQ(DeckView.LstComm[0].substr(0, 27), "Half-wave dipole in free sp");
    EXPECT_EQ(DeckView.LstComm[2].substr(0, 19), "*.Out loading-time=");
    EXPECT_EQ(DeckView.LstEnvi, std::vector<std::string>{"FREE SPACE"});
    EXPECT_EQ(MainFields.TxtTime.Text, "    0.014");
    EXPECT_EQ(DeckView.TxtNrsegs, "21");
    EXPECT_FALSE(MainFields.DatChecked);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ReaderTest, SweepFillsEveryStep) {
    ASSERT_EQ(Load("dipole-sweep"), -1);
    ASSERT_EQ(NrSteps, 11);
    // Step 0 and step 1 hold the first frequency.
    EXPECT_DOUBLE_EQ(FreqTab.StepFreq[0], 13.2);
    EXPECT_DOUBLE_EQ(FreqTab.StepFreq[1], 13.2);
    EXPECT_DOUBLE_EQ(FreqTab.StepFreq[11], 15.2);
    EXPECT_DOUBLE_EQ(FreqTab.FMin, 13.2);
    EXPECT_DOUBLE_EQ(FreqTab.FMax, 15.2);
    EXPECT_DOUBLE_EQ(FreqTab.ZRe(0, 1), 60.8031);
    EXPECT_DOUBLE_EQ(FreqTab.ZRe(1, 1), 60.8031);
    EXPECT_DOUBLE_EQ(FreqTab.ZIm(1, 1), -84.2551);
    EXPECT_DOUBLE_EQ(FreqTab.ZRe(6, 1), 75.359);
    EXPECT_DOUBLE_EQ(FreqTab.ZRe(11, 1), 93.2822);
    EXPECT_DOUBLE_EQ(FreqTab.ZIm(11, 1), 128.286);
    // The source keeps the first step; the currents too.
    EXPECT_DOUBLE_EQ(SrcTab.ZRe[1], 60.8031);
    EXPECT_DOUBLE_EQ(Freq, 13.2);
    EXPECT_EQ(DeckView.TxtNrFreq, "11");
    // One horizontal cut per step: the steps form the theta axis.
    EXPECT_EQ(PatShape, 1);
    EXPECT_EQ(GridCnt[0], 11);
    EXPECT_EQ(StepUnit, "Freq");
    // The environment block is listed for the first step only.
    EXPECT_EQ(std::count(DeckView.LstEnvi.begin(), DeckView.LstEnvi.end(), "FREE SPACE"), 1);
}

TEST_F(ReaderTest, StepsBeyondTheCapacityAreDroppedWithOneWarning) {
    // The steps past the table once wrote over the last one kept: its
    // frequency with another step's results.
    MaxFreqSteps = 5;
    ASSERT_EQ(Load("dipole-sweep"), -1);
    EXPECT_EQ(NrSteps, 5);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("Max-number of 5 Freq-steps exceeded,"), std::string::npos);
    // Each step kept as the listing gives it at its frequency.
    const double freq[] = {13.2, 13.4, 13.6, 13.8, 14.0};
    const double zRe[] = {60.8031, 63.484, 66.2743, 69.1796, 72.2058};
    const double zIm[] = {-84.2551, -62.8333, -41.5012, -20.2386, 0.974269};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_DOUBLE_EQ(FreqTab.StepFreq[k], freq[k - 1]);
        EXPECT_DOUBLE_EQ(FreqTab.ZRe(k, 1), zRe[k - 1]);
        EXPECT_DOUBLE_EQ(FreqTab.ZIm(k, 1), zIm[k - 1]);
    }
    EXPECT_DOUBLE_EQ(FreqTab.FMax, 14.0);
    // The cuts of the kept steps alone form the pattern's grid.
    EXPECT_EQ(GridCnt[0], 5);
    EXPECT_EQ(PntCnt, GridCnt[0] * GridCnt[1]);
}

// Steps whose cuts no longer fit the pattern table are dropped, once said;
// the steps kept keep their own gains (each dropped step once wrote none
// over the last one kept).
TEST_F(ReaderTest, StepsPastThePatternTableAreDroppedAndTheKeptKeepTheirGains) {
    ASSERT_EQ(Load("dipole-sweep"), -1);
    const std::vector<double> gains(FreqTab.Fwd.begin() + 1, FreqTab.Fwd.begin() + 6);
    SetUp();
    PntCap = 200;  // five cuts of 37 points
    ASSERT_EQ(Load("dipole-sweep"), -1);
    EXPECT_EQ(NrSteps, 5);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Total of  222 exceeds max. of  200\n points, pattern will be reduced.");
    EXPECT_EQ(PntCnt, 5 * 37);
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_GT(gains[k - 1], 2);
        EXPECT_DOUBLE_EQ(FreqTab.Fwd[k], gains[k - 1]);
    }
}

TEST_F(ReaderTest, AsManyStepsAsTheTableHoldsGiveNoWarning) {
    MaxFreqSteps = 11;
    ASSERT_EQ(Load("dipole-sweep"), -1);
    EXPECT_EQ(NrSteps, 11);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ReaderTest, YagiLoadsLinesAndLossyBudget) {
    ASSERT_EQ(Load("yagi-ld-tl"), -1);
    const double w = 2 * 3.14159265358979 * 14.2e6;
    struct LoadCase {
        int type, tag, seg1, seg2;
        double r, x;
    };
    const double lenPerSeg = 10.2 / 21;  // tag 2 of the driven element
    const std::complex<double> parallel = 1.0 / std::complex<double>(1 / 1000.0, 1e-10 * w);
    const std::complex<double> perMetre =
        1.0 / std::complex<double>(1 / (lenPerSeg * 1e4), -1 / (lenPerSeg * 1e-5 * w));
    const std::vector<LoadCase> loads = {
        {5, 0, 0, 0, 3.7e7, 0},                             // conductivity keeps V1, no reactance
        {0, 1, 11, 11, 10, 1e-6 * w},                       // series R + L
        {1, 3, 11, 11, parallel.real(), parallel.imag()},   // parallel R // C
        {4, 1, 5, 5, 5, -10},                               // fixed impedance as given
        {2, 2, 1, 3, lenPerSeg * 1, lenPerSeg * 1e-7 * w},  // series per metre
        {3, 2, 19, 21, perMetre.real(), perMetre.imag()},   // parallel per metre
    };
    ASSERT_EQ(LdCnt, 6);
    for (int j = 1; j <= 6; ++j) {
        SCOPED_TRACE(j);
        const auto& c = loads[static_cast<std::size_t>(j - 1)];
        EXPECT_EQ(LoadTab.Type[j], c.type);
        EXPECT_EQ(LoadTab.Tag[j], c.tag);
        EXPECT_EQ(LoadTab.Seg1[j], c.seg1);
        EXPECT_EQ(LoadTab.Seg2[j], c.seg2);
        EXPECT_NEAR(LoadTab.V1[j], c.r, std::abs(c.r) * 1e-4);
        EXPECT_NEAR(LoadTab.V2[j], c.x, std::abs(c.x) * 1e-4 + 1e-9);
    }
    // Two lines, the second crossed; list lines with the electrical length.
    EXPECT_EQ(TlTab.Z0[1], 50);
    EXPECT_EQ(TlTab.Z0[2], -75);
    EXPECT_EQ(TlTab.Tag2[1], 2);
    EXPECT_EQ(TlTab.Seg2[1], 11);
    EXPECT_DOUBLE_EQ(TlTab.Shunt[1][1], 1e-3);
    EXPECT_NE(std::find(DeckView.LstEnvi.begin(), DeckView.LstEnvi.end(),
                        "Tr-line  1: 50 ohms, length=85.26 \u00B0"),
              DeckView.LstEnvi.end());
    EXPECT_NE(std::find(DeckView.LstEnvi.begin(), DeckView.LstEnvi.end(),
                        "Tr-line  2:-75 ohms, length=42.63 \u00B0"),
              DeckView.LstEnvi.end());
    // Line ends without shunt admittance or source are marked; the fed end
    // (tag 4, segment 64) and the end with a shunt are not.
    EXPECT_EQ(WireTab.Flags[32], 128);
    EXPECT_EQ(WireTab.Flags[65], 128);
    EXPECT_EQ(WireTab.Flags[11], 128);
    EXPECT_EQ(WireTab.Flags[64], 0);
    // Input through the line; budget with losses.
    EXPECT_DOUBLE_EQ(SrcTab.ZRe[1], 3.68086);
    EXPECT_DOUBLE_EQ(SrcTab.ZIm[1], -9.11491);
    EXPECT_EQ(MainFields.TxtPoinp.Text, "100");
    EXPECT_EQ(MainFields.TxtPorad.Text, "46.38");
    EXPECT_EQ(MainFields.TxtPostlo.Text, "50.99");
    EXPECT_EQ(MainFields.TxtPonelo.Text, "2.625");
    EXPECT_EQ(MainFields.TxtPoeffi.Text, "46.38");
    // The source and line wires below the antenna count in the extents.
    EXPECT_DOUBLE_EQ(ZMin, -5.0);
}

TEST_F(ReaderTest, AdjacentSourcesShowTheirTotalImpedance) {
    ASSERT_EQ(Load("two-ex-adjacent"), -1);
    for (int s = 1; s <= 2; ++s) {
        SCOPED_TRACE(s);
        EXPECT_DOUBLE_EQ(SrcTab.ZRe[s], 37.7737);  // each source keeps its own value
        EXPECT_NEAR(FreqTab.ZRe(0, s), 2 * 37.7737, 1e-9);
        EXPECT_NEAR(FreqTab.ZIm(0, s), 2 * 11.3149, 1e-9);
    }
    EXPECT_TRUE(MainFields.DatChecked);
}

TEST_F(ReaderTest, CurrentSourceOnItsPortWire) {
    ASSERT_EQ(Load("ex6-port"), -1);
    // Moved back through the network to its real segment, as type 6.
    EXPECT_EQ(SrcTab.Type[1], 6);
    EXPECT_EQ(SrcTab.Tag[1], 1);
    EXPECT_EQ(SrcTab.Seg[1], 11);
    // The port admittance is the segment's impedance; V = -j I.
    EXPECT_DOUBLE_EQ(SrcTab.ZRe[1], 75.359);
    EXPECT_DOUBLE_EQ(SrcTab.ZIm[1], 22.1568);
    EXPECT_NEAR(SrcTab.VRe[1], 75.359, 1e-9);
    EXPECT_NEAR(SrcTab.VIm[1], 22.1568, 1e-9);
    // The port wire far above stays out of the extents.
    EXPECT_LT(ZMax, 1);
}

TEST_F(ReaderTest, PatchesAndTheirConnection) {
    ASSERT_EQ(Load("patch-sm"), -1);
    ASSERT_EQ(PatCnt, 1);
    EXPECT_EQ(PatchTab.Shape[1], 'R');
    EXPECT_EQ(PatchTab.Nx[1], 3);
    EXPECT_EQ(PatchTab.Ny[1], 3);
    EXPECT_DOUBLE_EQ(PatchTab.X[1][1], -1.5);
    EXPECT_DOUBLE_EQ(PatchTab.X[1][3], 1.5);
    EXPECT_DOUBLE_EQ(PatchTab.Y[1][4], 1.5);
    EXPECT_DOUBLE_EQ(MaxArea, 1.0);
    EXPECT_EQ(WireTab.Con1[1], -10005);   // joined to a patch
    EXPECT_EQ(DeckView.TxtNrsegs, "17");  // 8 segments and 3 x 3 patches
    EXPECT_NEAR(ModSize, 2.5, 1e-9);
}

TEST_F(ReaderTest, MonopoleOnPerfectGround) {
    ASSERT_EQ(Load("monopole-gn1"), -1);
    EXPECT_EQ(GndType, 1);
    EXPECT_EQ(GeFlag, 1);            // current interpolated to the image
    EXPECT_EQ(WireTab.Con1[1], -1);  // the end on the ground: its own number, negative
    ASSERT_GE(DeckView.LstEnvi.size(), 2u);
    EXPECT_EQ(DeckView.LstEnvi[0], "GROUND PLANE SPECIFIED.");
    EXPECT_EQ(DeckView.LstEnvi[1].substr(0, 15), "WHERE WIRE ENDS");
}

TEST_F(ReaderTest, CopiesAndJunctions) {
    ASSERT_EQ(Load("geom-gm-gr"), -1);
    EXPECT_EQ(WirCnt, 60);
    // Four radials by rotation (tags 1..4), the vertical, then the moved copy.
    EXPECT_EQ(WireTab.Tag[16], 4);
    EXPECT_EQ(WireTab.Orig[16], 4);
    EXPECT_EQ(WireTab.Tag[21], 10);
    EXPECT_EQ(WireTab.Orig[21], 5);
    EXPECT_EQ(WireTab.Orig[31], 6);
    EXPECT_EQ(WirLines, 10);
    // Junction "-1 -6 -11 -16 -21": counted at end 1 of segment 1.
    EXPECT_EQ(WireTab.JnCnt1[1], 5);
    EXPECT_EQ(WireTab.Con1[1], -6);
    EXPECT_EQ(WireTab.Con1[21], -1);
    EXPECT_EQ(WireTab.Con2[2], 3);
}

TEST_F(ReaderTest, DirectionCardSetsTheAnglesAndIsNotListed) {
    ASSERT_EQ(Load("dipole-rundeck"), -1);
    EXPECT_DOUBLE_EQ(FwdThe, 90);
    EXPECT_DOUBLE_EQ(FwdPhi, 0);
    EXPECT_DOUBLE_EQ(BackThe, 90);
    EXPECT_DOUBLE_EQ(BackPhi, 180);
    for (const auto& line : DeckView.LstComm) EXPECT_EQ(line.find("forw:"), std::string::npos);
}

TEST_F(ReaderTest, RangeCaptionsFollowTheRequest) {
    ASSERT_EQ(Load("nf-ne"), -1);
    EXPECT_EQ(DeckView.Lab, (std::array<std::string, 3>{"   X", "   Y", "   Z"}));
    EXPECT_EQ(DeckView.RangeRows, 3);
    // A far-field listing after it hides the third row and clears its caption.
    ASSERT_EQ(Load("dipole-fs"), -1);
    EXPECT_EQ(DeckView.Lab, (std::array<std::string, 3>{"Theta", "Phi", ""}));
    EXPECT_EQ(DeckView.RangeRows, 2);
}

// A card-echo line with the name and the integer fields I1..I3 placed at
// the given columns.
std::string EchoLine(int nameCol, std::array<int, 3> cols, std::array<int, 3> values) {
    std::string line(80, ' ');
    line.replace(7, 4, "DATA");
    line.replace(static_cast<std::size_t>(nameCol - 1), 2, "EX");
    for (int k = 0; k < 3; ++k) {
        const std::string v = std::to_string(values[k]);
        line.replace(static_cast<std::size_t>(cols[k] - 1), v.size(), v);
    }
    return line;
}

TEST_F(ReaderTest, CardEchoColumnsOfTheEngineLayouts) {
    struct Case {
        const char* what;
        std::string banner;
        int nameCol;
        std::array<int, 3> cols;  // I1, I2, I3
    };
    const std::string nec4Banner = std::string(68, ' ') + "NEC-4";
    const std::vector<Case> cases = {
        {"standard", "", 27, {29, 34, 40}},
        {"enhanced", " Enhanced", 26, {30, 35, 41}},
        {"NEC-4", nec4Banner, 23, {25, 29, 34}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const std::string text = c.banner + "\r\n" + EchoLine(c.nameCol, c.cols, {5, 7, 3}) + "\r\n";
        ASSERT_EQ(LoadText(text), -1);
        ASSERT_EQ(SrcCnt, 1);
        EXPECT_EQ(SrcTab.Type[1], 5);
        EXPECT_EQ(SrcTab.Tag[1], 7);
        EXPECT_EQ(SrcTab.Seg[1], 3);
    }
}

TEST_F(ReaderTest, MissingListingIsSilentAndLeavesAUsableScale) {
    ModelDir = m_root.path().string() + "/";
    ModelName = "absent";
    ModelExt = ".nec";
    EXPECT_EQ(ReadOut(0), 0);
    EXPECT_EQ(OutLoaded, 0);
    EXPECT_TRUE(Messages().empty());
    EXPECT_GT(PowScale, 0);
    EXPECT_DOUBLE_EQ(Freq, 0.001);
}

// The dipole listing up to its power budget, then the run time.
std::string WithoutPattern(const std::string& listing) {
    const auto cut = listing.find("- - - RADIATION PATTERNS");
    return listing.substr(0, listing.rfind('\n', cut) + 1) + " RUN TIME =     0.014\r\n";
}

TEST_F(ReaderTest, LastSegmentAtTheCapacityKeepsItsCurrent) {
    const std::string text = WithoutPattern(ReadFile(DataPath("reader/dipole-fs.out")));
    ASSERT_TRUE(DimArrays(21, 0));
    ASSERT_EQ(LoadText(text), -1);
    EXPECT_EQ(WirCnt, 21);
    EXPECT_DOUBLE_EQ(WireTab.CurMag[21], 1.1565e-3);
    EXPECT_TRUE(Messages().empty());

    // One row fewer: the warning, and the table holds what fits.
    ASSERT_TRUE(DimArrays(20, 0));
    ASSERT_EQ(LoadText(text), -1);
    EXPECT_EQ(WirCnt, 20);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("Max-number of 20 segments exceeded,"), std::string::npos);
}

TEST_F(ReaderTest, ZeroInputPowerKeepsTheScaleFinite) {
    std::string text = WithoutPattern(ReadFile(DataPath("reader/dipole-fs.out")));
    for (const char* label : {"INPUT POWER   = 6.1070E-03", "RADIATED POWER= 6.1070E-03"}) {
        const auto at = text.find(label);
        ASSERT_NE(at, std::string::npos);
        text.replace(at + 15, 11, " 0.0000E+00");
    }
    ASSERT_EQ(LoadText(text), -1);
    EXPECT_TRUE(std::isfinite(PowScale));
    EXPECT_GT(PowScale, 0);
    EXPECT_EQ(MainFields.TxtPoinp.Text, "0");
    EXPECT_EQ(MainFields.TxtPorad.Back, kRed);
}

// A listing cut anywhere reads what is there: no crash, no line past the
// end, and the run-time message when the end is missing; cut before its
// comment heading it is no listing.
TEST_F(ReaderTest, ListingsCutAnywhereStillRead) {
    const std::string full = ReadFile(DataPath("reader/yagi-ld-tl.out"));
    const std::size_t heading = full.find("COMMENTS");
    ASSERT_NE(heading, std::string::npos);
    for (std::size_t cut = 0; cut < full.size(); cut += 101) {
        SCOPED_TRACE(cut);
        SetUp();
        const double result = LoadText(full.substr(0, cut));
        EXPECT_EQ(result, cut >= heading + 4 ? -1 : 0);
        EXPECT_LE(WirCnt, WirCap);
        EXPECT_TRUE(std::isfinite(PowScale));
    }
}

// A listing that the engine's death cut (the engine adapter's ERROR line
// after its last row) shows two boxes while it is read; the time they wait
// for the user is no reading time.
TEST_F(ReaderTest, TheLoadingTimeLeavesOutTheWaitOfItsBoxes) {
    struct SlowUser : platform::ScriptedDialogs {
        int MsgBox(const std::string& text, int buttons, const std::string& title) override {
            std::this_thread::sleep_for(std::chrono::seconds(2));  // the user reading the box
            return ScriptedDialogs::MsgBox(text, buttons, title);
        }
    } user;
    const std::string full = ReadFile(DataPath("reader/dipole-sweep.out"));
    const std::size_t cut = full.find('\n', full.size() / 3) + 1;  // a third of the listing, whole lines
    EXPECT_EQ(LoadText(full.substr(0, cut) + " ERROR: nec2c was ended by signal 9\r\n"), -1);
    ASSERT_FALSE(user.messages().empty());
    EXPECT_EQ(user.messages().back(), kNoRunTime);
    const std::string& time = DeckView.LstComm.back();
    ASSERT_TRUE(time.starts_with("*.Out loading-time=")) << time;
    EXPECT_LT(std::stod(time.substr(19)), 2.0) << time;
}

// Text that is no listing: without a structure, a card echo or a result it
// is named once and not loaded (the model's deck is read in its place);
// with a piece of one it reads as a listing the engine did not end.
TEST_F(ReaderTest, TextThatIsNoListing) {
    const std::string noListing =
        "\n\nholds no NEC output listing (no structure, no card echo, no results); "
        "it is not loaded.";
    const struct {
        std::string text;
        bool piece;  // of a listing
    } cases[] = {
        {"", false},
        {"hello\r\nworld", false},
        {std::string(5000, '\0'), false},
        {"  WIRE\r\n" + std::string(200, 'x') + "\r\n     1R\r\n", true},
        {"                                 - - - - SEGMENTATION DATA - - - -\n\n\n", false},
        {" JUNCTION\r\n     1    99999-99999    0\r\n", false},
        {"                                          - - - ANTENNA INPUT PARAMETERS - - -\r\n\r\n\r\n\r\n"
         "  9999    99 1e308 1e308 1e308 1e308 1e308 1e308\r",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        SetUp();
        EXPECT_EQ(LoadText(c.text), c.piece ? -1 : 0);
        EXPECT_EQ(OutLoaded, c.piece ? -1 : 0);
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages().back(), c.piece ? kNoRunTime : OutPath() + noListing);
    }
}

TEST_F(ReaderTest, SweeperAddsOneStepPerEvaluation) {
    OptMode = 1;
    ASSERT_EQ(Load("dipole-fs"), -1);
    EXPECT_EQ(OptMode, 2);
    EXPECT_EQ(NrSteps, 1);
    EXPECT_DOUBLE_EQ(FreqTab.ZRe(1, 1), 75.359);
    const auto comments = DeckView.LstComm;
    // A later evaluation adds a step and skips the comments and the card
    // echo of the structure it shares.
    ASSERT_EQ(Load("dipole-fs"), -1);
    EXPECT_EQ(NrSteps, 2);
    EXPECT_DOUBLE_EQ(FreqTab.StepFreq[2], 14.2);
    EXPECT_DOUBLE_EQ(FreqTab.ZRe(2, 1), 75.359);
    EXPECT_EQ(DeckView.LstComm, comments);
    EXPECT_EQ(SrcCnt, 1);
}

}  // namespace
