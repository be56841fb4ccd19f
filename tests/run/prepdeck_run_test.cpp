// The run preparation judged by the engine: each model goes through the
// Generate pipeline (the built engine adapter and nec2c) and is read back;
// its impedance, and where it matters its feed current, must equal what
// nec2c gives for the deck a user would have written by hand (or the
// two-port formula for a matching network).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RunRootSupport.h"
#include "model/DeckView.h"
#include "model/PrepDeck.h"
#include "model/ReadInp.h"
#include "model/SyConv.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Process.h"
#include "run/ChkGen.h"
#include "run/GenRun.h"
#include "run/MainFields.h"
#include "run/ReadOut.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/TextLines.h"
#include "shell/lib/Units.h"
#include "support/MatchBlocks.h"
#include "support/ProcessState.h"
#include "support/TestRoot.h"
#include "support/Tools.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Cplx = std::complex<double>;

namespace {

// A 10.05 m dipole 10 m up in free space at 14.2 MHz; %SEGS% and %CARDS%
// (sources, loads, ground) are filled in per case.
const std::string kDipole =
    "CM dipole\r\nCE\r\nGW 1 %SEGS% 0 -5.025 10 0 5.025 10 .001\r\nGE 0\r\n%CARDS%FR 0 1 0 0 14.2 0\r\n"
    "RP 0 1 1 1000 90 0 0 0\r\nEN\r\n";

std::string Dipole(const std::string& segs, const std::string& cards) {
    std::string text = kDipole;
    text.replace(text.find("%SEGS%"), 6, segs);
    text.replace(text.find("%CARDS%"), 7, cards);
    return text;
}

class PrepRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TOOL("nec2c");
        runtest::PrepareRunRoot(m_root);
        TempDir = RootDir;
        GenMode = 2;
        PatOpt = 3;
        Xnda = 1000;
        AngRes = 10;
        ModelDir = RootDir + "models/";
        ModelName = "model";
        ModelExt = ".nec";
    }
    void TearDown() override {
        AutoSeg = 0;
        SteppedRadius = 0;
    }

    // Opens the model, runs it and reads the listing back; the impedance of
    // the first source.
    Cplx Generate(const std::string& model) {
        m_root.write("models/model.nec", model);
        EXPECT_TRUE(ReadInp(0));
        Xnda = m_xnda;  // the Generate dialog's choice, which the open replaced
        return Regenerate();
    }
    Cplx Regenerate() {
        EXPECT_EQ(GenRun(), -1) << (m_dialogs.messages().empty() ? "" : m_dialogs.messages().back());
        WirCap = 11001;
        EXPECT_TRUE(DimArrays(WirCap, 0));
        EXPECT_EQ(ReadOut(0), -1);
        return {SrcTab.ZRe[1], SrcTab.ZIm[1]};
    }
    Lines WorkDeck() const {
        Lines lines;
        EXPECT_TRUE(LoadLines(RootDir + "out/model.inp", -1, lines));
        return lines;
    }

    // nec2c on a hand-written deck: the impedance of its first source.
    Cplx ByHand(const std::string& deck) {
        const auto rows = runtest::Nec2cInputs(m_root / "hand", deck);
        if (rows.empty()) {
            ADD_FAILURE() << "no input parameters in nec2c's listing";
            return {};
        }
        return {rows[0].zRe, rows[0].zIm};
    }

    // Equal to the listing's printed precision; relative to |b|.
    static void ExpectSame(Cplx a, Cplx b, double relative = 2e-4) {
        const double tol = relative * std::abs(b);
        EXPECT_NEAR(a.real(), b.real(), tol);
        EXPECT_NEAR(a.imag(), b.imag(), tol);
    }

    int m_xnda = 1000;
    testsupport::TempRoot m_root{true};
    platform::ScriptedDialogs m_dialogs;
    testsupport::WorkingFolder m_workingFolder;
};

TEST_F(PrepRunTest, AutoSegmentationAndPercentSource) {
    AutoSeg = -1;
    SegsPerHalfWave = 10;
    const Cplx z = Generate(Dipole("4", "EX 0 1 50% 0 1 0\r\n"));
    // 10.05 m is 9.52 segments at 10 per half wave: 10, made odd.
    EXPECT_EQ(WirCnt, 11);
    ExpectSame(z, ByHand(Dipole("11", "EX 0 1 6 0 1 0\r\n")));
}

TEST_F(PrepRunTest, CurrentSourceThroughItsPort) {
    const Cplx z = Generate(Dipole("11", "EX 6 1 6 0 1 0\r\n"));
    ExpectSame(z, ByHand(Dipole("11", "EX 0 1 6 0 1 0\r\n")));
    // The feed segment (row 6 in segment mode) carries 1 A.
    EXPECT_NEAR(WireTab.CurMag[6], 1, 1e-4);
}

TEST_F(PrepRunTest, TrapAndCoatingBecomeRlcLoads) {
    const double w = 2 * M_PI * 14.2e6, x = w * 1e-6, r = x / 100;
    const double rp = x * x / r + r, l = (r * r / x + x) / w;
    const double coat = std::pow(7.0, 1.0 / 12) * 2e-7 * (1 - 1 / 3.5) * std::log(2.0);
    std::ostringstream hand;
    hand.precision(10);
    hand << "LD 1 1 3 3 " << rp << " " << l << " 1e-10\r\nLD 2 1 0 0 0 " << coat << "\r\nEX 0 1 6 0 1 0\r\n";
    const Cplx z =
        Generate(Dipole("11", "LD 6 1 3 3 0 1e-6 1e-10\r\nLD 7 1 0 0 3.5 .002\r\nEX 0 1 6 0 1 0\r\n"));
    ExpectSame(z, ByHand(Dipole("11", hand.str())));
}

TEST_F(PrepRunTest, TwoMediumGroundAndAverageGainTest) {
    const std::string ex = "EX 0 1 6 0 1 0\r\n";
    Cplx z = Generate(Dipole("11", ex + "GN 3 0 0 0 13 .005\r\n"));
    ExpectSame(z, ByHand(Dipole("11", ex + "GN 1\r\nGD 0 0 0 0 13 .005\r\n")));

    m_xnda = 1001;  // the average gain test; its question is answered OK
    z = Generate(Dipole("11", ex + "LD 0 1 3 3 50 1e-6\r\nLD 5 1 0 0 3e7\r\nGN 2 0 0 0 13 .005\r\n"));
    EXPECT_EQ(m_dialogs.messages(), Lines{"Ground/Loading data will be set for AGT"});
    ExpectSame(z, ByHand(Dipole("11", ex + "LD 0 1 3 3 0 1e-6\r\nGN 1\r\n")));
}

TEST_F(PrepRunTest, NetworkInOneRunOnly) {
    const Cplx z = Generate(Dipole("11", "EX 0 1 6 0 1 0\r\n"));
    const Cplx y11(0, -0.02), y12(0, 0.02), y22(0, -0.015);
    NetTab.Y11[1] = {0, y11.real(), y11.imag()};
    NetTab.Y12[1] = {0, y12.real(), y12.imag()};
    NetTab.Y22[1] = {0, y22.real(), y22.imag()};
    MatchPend = 2;
    const Cplx matched = Regenerate();
    // The dummy wire's own admittance (about j1.4e-5 S at 0.00051
    // wavelength) lies in parallel with the network: a few 1e-4.
    ExpectSame(matched, 1.0 / (y11 - y12 * y12 / (y22 + 1.0 / z)), 1e-3);
    EXPECT_EQ(MatchPend, 0);
    // The next Generate writes the plain deck again.
    ExpectSame(Regenerate(), z);
    for (const std::string& line : WorkDeck()) EXPECT_EQ(line.find("9999"), std::string::npos) << line;
}

TEST_F(PrepRunTest, LineSectionFromTheTables) {
    Generate(Dipole("11", "EX 0 1 6 0 1 0\r\n"));
    // The section block as the stub calculator leaves it after that run:
    // wires 989, 998, 999 after the segment rows, lines from MaxTrLines down.
    const int w = WirCnt;
    testsupport::BlockWire(w + 1, 989, 0.5, 0.45);
    testsupport::BlockWire(w + 2, 998, 2, 0.45);
    testsupport::BlockWire(w + 3, 999, 7.5, 0.45);
    testsupport::BlockLine(MaxTrLines, 1, 6, 999, 50, 2.5, 0, 1e-99);
    testsupport::BlockLine(MaxTrLines - 1, 999, 1, 998, 75, 5.5, 1e-99, 1e-99);
    testsupport::BlockLine(MaxTrLines - 2, 998, 1, 989, 50, 1.5, 1e-99, 0);
    MatchPend = 1;
    const Cplx matched = Regenerate();
    EXPECT_EQ(MatchPend, 0);
    const std::string hand =
        "GW 989 1 0 -.45 .5 0 .45 .5 .001\r\nGW 998 1 0 -.45 2 0 .45 2 .001\r\n"
        "GW 999 1 0 -.45 7.5 0 .45 7.5 .001\r\nGE 0\r\nEX 0 989 1 0 1 0\r\nTL 1 6 999 1 50 2.5 0 0 1e-99\r\n"
        "TL 999 1 998 1 75 5.5 1e-99 0 1e-99\r\nTL 998 1 989 1 50 1.5 1e-99\r\n";
    std::string deck = Dipole("11", "");
    deck.replace(deck.find("GE 0\r\n"), 6, hand);
    ExpectSame(matched, ByHand(deck));
}

TEST_F(PrepRunTest, SteppedRadiusToolResult) {
    // The stand-in tool doubles the radius in comma-separated GW cards and
    // adds a comment after CE.
    m_root.write("exe/convert.exe",
                 "#!/bin/sh\n"
                 "{ sed -n '1,/^CE/p' \"$2\"; echo 'CM by the tool'; sed '1,/^CE/d' \"$2\" | "
                 "sed '/^GW/s/ /,/g; /^GW/s/,\\.001/,.002/'; } > \"${2%.inp}.cor\"\n");
    fs::permissions(m_root / "exe/convert.exe", fs::perms::owner_all);
    SteppedRadius = -1;
    const Cplx z = Generate(Dipole("11", "EX 0 1 6 0 1 0\r\n"));
    EXPECT_TRUE(m_dialogs.messages().empty());
    const Lines deck = WorkDeck();
    EXPECT_NE(std::find(deck.begin(), deck.end(), "GW 1 11 0 -5.025 10 0 5.025 10 2.e-3"), deck.end());
    EXPECT_EQ(std::find(deck.begin(), deck.end(), "CM by the tool"), deck.end());
    std::string hand = Dipole("11", "EX 0 1 6 0 1 0\r\n");
    hand.replace(hand.find(" .001"), 5, " .002");
    ExpectSame(z, ByHand(hand));
}

}  // namespace
