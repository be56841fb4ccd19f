// The radiation-pattern reader on the reference listings (full sphere,
// ground, hemisphere with average gain, surface wave, XNDA 0000 columns,
// two tables in one listing), checked against an independent reading of the
// same tables; circular polarisation; the capacity (thinning, refusal,
// rows beyond it); compared patterns; the table's end; every pattern
// listing read end to end by the output reader; and a full-sphere deck run
// on nec2c and read back.
#include "run/ReadPat.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "PatternListing.h"
#include "model/DeckView.h"
#include "model/ReadInp.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Process.h"
#include "run/ReadOut.h"
#include "run/Results.h"
#include "run/StartNec.h"
#include "shell/lib/Format.h"
#include "shell/lib/Units.h"
#include "support/Nec2c.h"
#include "support/Tools.h"

namespace {

using namespace patterntest;

double Fold(double phase) { return phase < 0 ? phase + 180 : phase; }

int SenseOf(const std::string& word) {
    if (word == "LEFT") return 1;
    if (word == "RIGHT") return 3;
    return 2;  // LINEAR, or blank where the listing has no field
}

// One far-field row in the listing's fixed columns.
std::string FarLine(double theta, double phi, double vert, double hor, double total, const char* sense,
                    double eTheta, double eThetaPhase, double ePhi, double ePhiPhase) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%8.2f%9.2f%11.2f%8.2f%8.2f%11.5f%9.2f  %-6s%15.5E%9.2f%15.5E%9.2f", theta,
                  phi, vert, hor, total, 0.0, 0.0, sense, eTheta, eThetaPhase, ePhi, ePhiPhase);
    return buf;
}

// A regular table: theta fastest within each phi cut, a total gain of
// theta / 100 + phi / 1000 so that every point is told apart.
std::vector<std::string> GridLines(int nTheta, double theta0, double dTheta, int nPhi, double dPhi) {
    std::vector<std::string> lines;
    for (int j = 0; j < nPhi; ++j)
        for (int i = 0; i < nTheta; ++i) {
            const double theta = theta0 + i * dTheta, phi = j * dPhi;
            lines.push_back(
                FarLine(theta, phi, -999.99, 1, theta / 100 + phi / 1000, "LINEAR", 1, 10, 2, 20));
        }
    return lines;
}

class ReadPatTest : public ReaderFixture {
protected:
    // Checks FarPat points from + 1 .. from + rows against the listing's rows.
    static void ExpectRows(const std::vector<FarRow>& rows, int from) {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const int i = from + static_cast<int>(r) + 1;
            const FarRow& w = rows[r];
            SCOPED_TRACE("point " + std::to_string(i));
            EXPECT_DOUBLE_EQ(FarPat.Ang(i, 1), w.theta);
            EXPECT_DOUBLE_EQ(FarPat.Ang(i, 2), w.phi);
            EXPECT_DOUBLE_EQ(FarPat.Val(i, 1), w.vert);
            EXPECT_DOUBLE_EQ(FarPat.Val(i, 2), w.hor);
            EXPECT_DOUBLE_EQ(FarPat.Val(i, 3), w.total);
            EXPECT_DOUBLE_EQ(FarPat.Val(i, 4), w.eTheta * PowScale);
            EXPECT_DOUBLE_EQ(FarPat.Val(i, 5), w.ePhi * PowScale);
            EXPECT_FLOAT_EQ(FarPat.Val2(i, 2), static_cast<float>(w.axial));
            EXPECT_FLOAT_EQ(FarPat.Val2(i, 3), static_cast<float>(w.tilt));
            EXPECT_FLOAT_EQ(FarPat.Val2(i, 4), static_cast<float>(Fold(w.eThetaPhase)));
            EXPECT_FLOAT_EQ(FarPat.Val2(i, 5), static_cast<float>(Fold(w.ePhiPhase)));
            EXPECT_EQ(FarPat.Sense[static_cast<std::size_t>(i)], SenseOf(w.sense));
        }
    }

    // The maxima and ranges over the rows, by the rule that the first row
    // starts the maximum (a column of nulls has its own, -999.99 dB), and
    // ties go to the earlier point unless the new one lies at theta 0 or
    // above and the recorded one below.
    static void ExpectExtremes(const std::vector<FarRow>& rows) {
        for (int c = 1; c <= 5; ++c) {
            double best = 0, theta = 0, phi = 0;
            bool taken = false;
            for (const FarRow& w : rows) {
                const double values[] = {0, w.vert, w.hor, w.total, w.eTheta * PowScale, w.ePhi * PowScale};
                const double v = values[c];
                if (!std::exchange(taken, true) || v > best || (v == best && w.theta >= 0 && theta < 0)) {
                    best = v;
                    theta = w.theta;
                    phi = w.phi;
                }
            }
            SCOPED_TRACE("column " + std::to_string(c));
            EXPECT_TRUE(FarPat.ExtRead[static_cast<std::size_t>(c)]);
            EXPECT_DOUBLE_EQ(FarPat.Ext(c, 3), best);
            EXPECT_DOUBLE_EQ(FarPat.Ext(c, 1), theta);
            EXPECT_DOUBLE_EQ(FarPat.Ext(c, 2), phi);
        }
        for (int c = 2; c <= 5; ++c) {
            float lo = 999, hi = -999;
            for (const FarRow& w : rows) {
                const double values[] = {0, 0, w.axial, w.tilt, Fold(w.eThetaPhase), Fold(w.ePhiPhase)};
                lo = std::min(lo, static_cast<float>(values[c]));
                hi = std::max(hi, static_cast<float>(values[c]));
            }
            EXPECT_FLOAT_EQ(static_cast<float>(FarPat.Ext2(c, 1)), lo);
            EXPECT_FLOAT_EQ(static_cast<float>(FarPat.Ext2(c, 2)), hi);
        }
    }
};

struct ListingCase {
    const char* name;
    int xnda, nTheta, nPhi;
    double dTheta, dPhi;
    int points;
    const char* start[2];
    const char* stop[2];
};

TEST_F(ReadPatTest, ReferenceTablesFillFarPatWithTheListingsPoints) {
    const ListingCase cases[] = {
        {"dipole-fs", 1001, 37, 73, 5, 5, 2701, {"0", "0"}, {"180", "360"}},     // full sphere
        {"dipole-gn0", 1000, 19, 37, 10, 10, 703, {"-90", "0"}, {"90", "360"}},  // ground
        {"dipole-xnda0", 0, 37, 1, 10, 0, 37, {"-180", "0"}, {"180", "0"}},      // MAJOR, MINOR
        {"yagi-ld-tl", 1000, 1, 37, 0, 10, 37, {"90", "0"}, {"90", "360"}},      // RANGE lines
        {"dipole-gn2", 1000, 10, 37, 10, 10, 370, {"-90", "0"}, {"0", "360"}},   // hemisphere
    };
    for (const ListingCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrepareFarField(0, c.xnda, c.nTheta, c.nPhi, c.dTheta, c.dPhi);
        PowScale = 3;
        OpenAtTable(Listing(c.name), FarHeader);
        ReadPat(0);
        const auto rows = FarTables(Listing(c.name))[0];
        ASSERT_EQ(PntCnt, c.points);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.points));
        ExpectRows(rows, 0);
        ExpectExtremes(rows);
        EXPECT_EQ(DeckView.Lab[0], "Theta");
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(DeckView.txtStart[static_cast<std::size_t>(k)], c.start[k]);
            EXPECT_EQ(DeckView.txtStop[static_cast<std::size_t>(k)], c.stop[k]);
        }
        EXPECT_EQ(DeckView.txtCount[0], std::to_string(c.nTheta));
        EXPECT_TRUE(m_dialogs.calls.empty());
        std::string next;
        LineIn(kOutFile, next);
        EXPECT_TRUE(next.find_first_not_of(' ') == std::string::npos || next.compare(0, 3, " **") == 0)
            << "the reader stops at the line after the table's last row: " << next;
    }
}

TEST_F(ReadPatTest, HemisphereWithAverageGainIsCompletedIntoFullThetaCuts) {
    PrepareFarField(0, 1001, 10, 37, 10, 10);  // theta -90..0 by phi 0..360
    OpenAtTable(Listing("dipole-gn2"), FarHeader);
    ReadPat(0);
    ASSERT_EQ(PntCnt, 19 * 37);
    EXPECT_EQ(GridCnt[0], 19);
    const auto rows = FarTables(Listing("dipole-gn2"))[0];
    // (theta, phi) -> listed row; a direction (-theta, phi) below 0 is the
    // listed (theta, phi + 180).
    std::map<std::pair<int, int>, FarRow> listed;
    for (const FarRow& w : rows) listed[{static_cast<int>(w.theta), static_cast<int>(w.phi)}] = w;
    for (int j = 1; j <= 37; ++j)
        for (int k = 1; k <= 19; ++k) {
            const int i = (j - 1) * 19 + k;
            const int theta = -90 + 10 * (k - 1), phi = 10 * (j - 1);
            SCOPED_TRACE("theta " + std::to_string(theta) + " phi " + std::to_string(phi));
            ASSERT_DOUBLE_EQ(FarPat.Ang(i, 1), theta);
            ASSERT_DOUBLE_EQ(FarPat.Ang(i, 2), phi);
            const FarRow& w = theta <= 0 ? listed.at({theta, phi})
                                         : listed.at({-theta, phi <= 180 ? phi + 180 : phi - 180});
            EXPECT_DOUBLE_EQ(FarPat.Val(i, 3), w.total);
            EXPECT_DOUBLE_EQ(FarPat.Val(i, 5), w.ePhi);
            EXPECT_FLOAT_EQ(FarPat.Val2(i, 5), static_cast<float>(Fold(w.ePhiPhase)));
        }
    EXPECT_EQ(DeckView.txtStop[0], "90") << "the range shows the completed cuts";

    // The completed cuts cover the upper half-space twice (theta and
    // -theta); their average over it is the listing's AVERAGE POWER GAIN
    // over 2 pi.
    const double d = 10 * M_PI / 180;
    double sum = 0;
    for (int i = 1; i <= PntCnt; ++i) {
        if (FarPat.Ang(i, 2) == 360) continue;
        // The rows at theta 0 and at the horizon weigh nothing (sin 0, and no
        // field at the horizon).
        const double theta = FarPat.Ang(i, 1);
        sum += std::pow(10, FarPat.Val(i, 3) / 10) * std::abs(std::sin(theta * M_PI / 180)) * d * d;
    }
    EXPECT_NEAR(sum / 2 / (2 * M_PI), 1.49463, 0.005);
}

TEST_F(ReadPatTest, SurfaceWaveTableHoldsHeightsAndFieldMagnitudes) {
    PrepareFarField(1, 1000, 5, 37, -5, 10);
    PowScale = 2;
    OpenAtTable(Listing("sw-gn0"), SurfHeader, 0, 1);  // the reader skips the line below the header
    ReadPat(0);
    const auto rows = SurfTable(Listing("sw-gn0"));
    ASSERT_EQ(rows.size(), 185u);
    ASSERT_EQ(PntCnt, 185);
    for (int i = 1; i <= PntCnt; ++i) {
        const SurfRow& w = rows[static_cast<std::size_t>(i - 1)];
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(FarPat.Ang(i, 1), w.z);
        EXPECT_DOUBLE_EQ(FarPat.Ang(i, 2), w.phi);
        EXPECT_EQ(FarPat.Val(i, 1), 0);
        EXPECT_EQ(FarPat.Val(i, 2), 0);
        EXPECT_DOUBLE_EQ(FarPat.Val(i, 3), 2 * w.eRadial);
        EXPECT_DOUBLE_EQ(FarPat.Val(i, 4), 2 * w.eTheta);
        EXPECT_DOUBLE_EQ(FarPat.Val(i, 5), 2 * w.ePhi);
        EXPECT_FLOAT_EQ(FarPat.Val2(i, 3), static_cast<float>(Fold(w.eRadialPhase)));
        EXPECT_FLOAT_EQ(FarPat.Val2(i, 4), static_cast<float>(Fold(w.eThetaPhase)));
    }
    EXPECT_EQ(SwZ, 20);
    EXPECT_EQ(PatDist, 1000);
    EXPECT_EQ(DeckView.Lab[0], "Hgh");
    EXPECT_EQ(DeckView.txtStart[0], "20");
    EXPECT_EQ(DeckView.txtStop[0], "0");
    EXPECT_EQ(DeckView.txtStep[0], "-5");
}

// With circular polarisation shown, columns 1 and 2 hold the two circular
// gains, whose powers add up to the total gain, and 4 and 5 the magnitudes
// |Et +- j Ep| / 2.
TEST_F(ReadPatTest, CircularPolarisationSplitsTheTotalGain) {
    PrepareFarField(0, 1000, 19, 37, 10, 10);
    CircPol = -1;
    OpenAtTable(Listing("dipole-gn0"), FarHeader);
    ReadPat(0);
    const auto rows = FarTables(Listing("dipole-gn0"))[0];
    ASSERT_EQ(PntCnt, 703);
    int split = 0;
    for (int i = 1; i <= PntCnt; ++i) {
        const FarRow& w = rows[static_cast<std::size_t>(i - 1)];
        SCOPED_TRACE(i);
        const std::complex<double> et = std::polar(w.eTheta, w.eThetaPhase * M_PI / 180);
        const std::complex<double> ep = std::polar(w.ePhi, w.ePhiPhase * M_PI / 180);
        const std::complex<double> j(0, 1);
        EXPECT_NEAR(FarPat.Val(i, 4), std::abs(et + j * ep) / 2, 1e-12);
        EXPECT_NEAR(FarPat.Val(i, 5), std::abs(et - j * ep) / 2, 1e-12);
        EXPECT_DOUBLE_EQ(FarPat.Val(i, 3), w.total);
        if (w.total > -999 && FarPat.Val(i, 1) > -300 && FarPat.Val(i, 2) > -300) {
            const double sum = std::pow(10, FarPat.Val(i, 1) / 10) + std::pow(10, FarPat.Val(i, 2) / 10);
            EXPECT_NEAR(10 * std::log10(sum), w.total, 1e-6);
            ++split;
        }
    }
    EXPECT_GT(split, 300) << "the elliptically polarised rows split into two gains";
}

TEST_F(ReadPatTest, CircularSplitOfPurelyLinearAndFieldlessRows) {
    PrepareFarField(0, 1000, 2, 1, 10, 0);
    CircPol = -1;
    OpenText(m_root, {FarLine(0, 0, 5, -999.99, 5, "LINEAR", 1.5, 30, 0, 0),  // E-phi 0: E1 = E2
                      FarLine(10, 0, -999.99, -999.99, 4, "", 0, 0, 0, 0)});
    ReadPat(0);
    ASSERT_EQ(PntCnt, 2);
    EXPECT_NEAR(FarPat.Val(1, 1), 5 - 10 * std::log10(2.0), 1e-6);
    EXPECT_NEAR(FarPat.Val(1, 2), 5 - 10 * std::log10(2.0), 1e-6);
    EXPECT_DOUBLE_EQ(FarPat.Val(1, 4), FarPat.Val(1, 5));
    EXPECT_DOUBLE_EQ(FarPat.Val(2, 1), -1e100) << "no field: the first component vanishes";
    EXPECT_NEAR(FarPat.Val(2, 2), 4, 1e-6);
}

TEST_F(ReadPatTest, SenseCodesAndPhaseFold) {
    PrepareFarField(0, 1000, 5, 1, 10, 0);
    FarPat.Sense[5] = 7;
    OpenText(m_root,
             {FarLine(0, 0, 1, 1, 1, "", 1, -120, 1, 120), FarLine(10, 0, 1, 1, 1, "RIGHT", 1, 0, 1, -0.5),
              FarLine(20, 0, 1, 1, 1, "LEFT", 1, 0, 1, 0), FarLine(30, 0, 1, 1, 1, "LINEAR", 1, 0, 1, 0),
              FarLine(40, 0, 1, 1, 1, "XX", 1, 0, 1, 0)});
    ReadPat(0);
    ASSERT_EQ(PntCnt, 5);
    EXPECT_EQ(FarPat.Sense[1], 2) << "a blank sense is linear";
    EXPECT_EQ(FarPat.Sense[2], 3);
    EXPECT_EQ(FarPat.Sense[3], 1);
    EXPECT_EQ(FarPat.Sense[4], 2);
    EXPECT_EQ(FarPat.Sense[5], 7) << "an unknown sense leaves the cell";
    EXPECT_FLOAT_EQ(FarPat.Val2(1, 4), 60);
    EXPECT_FLOAT_EQ(FarPat.Val2(1, 5), 120);
    EXPECT_FLOAT_EQ(FarPat.Val2(2, 5), 179.5);
}

TEST_F(ReadPatTest, MaximumTiesGoToTheNonNegativeTheta) {
    struct Case {
        double first, second, expected;
    };
    for (const Case c : {Case{-30, 30, 30}, Case{30, -30, 30}, Case{-30, -20, -30}}) {
        SCOPED_TRACE(c.first);
        PrepareFarField(0, 1000, 2, 1, 10, 0);
        OpenText(m_root, {FarLine(c.first, 0, 1, 1, 6, "", 1, 0, 1, 0),
                          FarLine(c.second, 0, 1, 1, 6, "", 1, 0, 1, 0)});
        ReadPat(0);
        EXPECT_EQ(FarPat.Ext(3, 1), c.expected);
        EXPECT_EQ(FarPat.Ext(3, 3), 6);
    }
}

// Regression: each column's maximum started at -99 dB, so a column below
// it everywhere kept -99 and the direction of the listing read before: a
// vertical dipole fed through 1e13 ohm, whose gains peak at -109.64 dB
// and whose horizontal gain is the null of -999.99 dB in every direction.
// Every column's maximum is its own and where it lies.
TEST_F(ReadPatTest, ColumnsBelowMinus99KeepTheirOwnMaximum) {
    m_root.write("lossy.nec",
                 "CM lossy\r\nCE\r\nGW 1 21 0 0 -.5 0 0 .5 .001\r\nGE 0\r\nLD 0 1 11 11 1E13 0 0\r\n"
                 "EX 0 1 11 0 1 0\r\nFR 0 1 0 0 140 0\r\nRP 0 7 4 1000 0 0 30 90\r\nEN\r\n");
    if (testsupport::Nec2cListing(m_root / "lossy.nec", m_root / "lossy.out").empty()) return;
    ASSERT_EQ(LoadListing(m_root, "dipole-fs"), -1);  // a listing read before, its maxima elsewhere
    ModelDir = m_root.path().string() + "/";
    ModelName = "lossy";
    DimArrays(WirCap, 0);  // as the next load does: the extremes stay until the read
    ASSERT_EQ(ReadOut(0), -1);
    const auto rows = FarTables(m_root / "lossy.out").at(0);
    ASSERT_EQ(PntCnt, static_cast<int>(rows.size()));
    ExpectExtremes(rows);
    EXPECT_EQ(FarPat.Ext(3, 3), -109.64);
    EXPECT_EQ(FarPat.Ext(2, 3), -999.99);
    EXPECT_FALSE(FarPat.HasLevel(2)) << "a column of nulls has no level";
    EXPECT_TRUE(FarPat.HasLevel(3));
}

// A line of blanks after (or inside) the table is its end, not a row of
// zeros that would add a point at theta 0 with 0 dB.
TEST_F(ReadPatTest, LineOfBlanksEndsTheTableNotARowOfZeros) {
    PrepareFarField(0, 1000, 3, 1, 10, 0);
    OpenText(m_root,
             {FarLine(10, 0, 1, 1, -3, "", 1, 0, 1, 0), FarLine(20, 0, 1, 1, -4, "", 1, 0, 1, 0),
              "                                            ", FarLine(30, 0, 1, 1, -5, "", 1, 0, 1, 0)});
    ReadPat(0);
    EXPECT_EQ(PntCnt, 2);
    EXPECT_EQ(FarPat.Ext(3, 3), -3) << "no zero row raised the maximum";
    std::string next;
    LineIn(kOutFile, next);
    EXPECT_EQ(next.substr(0, 8), "   30.00");
}

TEST_F(ReadPatTest, TableEndsAtACardEchoOrTheEndOfTheFile) {
    PrepareFarField(0, 1000, 3, 1, 10, 0);
    OpenText(m_root,
             {FarLine(10, 0, 1, 1, 1, "", 1, 0, 1, 0), " ***** DATA CARD NO.  4   EN   0     0     0     0"});
    ReadPat(0);
    EXPECT_EQ(PntCnt, 1);
    PrepareFarField(0, 1000, 3, 1, 10, 0);
    OpenText(m_root, {FarLine(10, 0, 1, 1, 1, "", 1, 0, 1, 0), FarLine(20, 0, 1, 1, 1, "", 1, 0, 1, 0)});
    ReadPat(0);
    EXPECT_EQ(PntCnt, 2);
}

struct ThinCase {
    const char* what;
    int nTheta, nPhi;
    double dPhi;
    int cap;
    bool message;
    int cuts;         // phi cuts kept
    double keptStep;  // phi step of the kept cuts
};

// A table above the capacity keeps whole phi cuts, one in f + 1 with
// f = Int(n / capacity) + 1; the grid counts describe exactly the cuts
// stored (the last kept cut need not be the last of the table).
TEST_F(ReadPatTest, LargerTableIsThinnedByWholePhiCuts) {
    const ThinCase cases[] = {
        {"worked example 37 x 361", 37, 361, 1, 6000, true, 91, 4},
        {"exactly the capacity", 5, 37, 10, 185, false, 37, 10},
        {"one above it", 5, 37, 10, 184, true, 13, 30},
        {"ThinnedGridCountMatchesTheStoredCuts", 2, 6, 10, 11, true, 2, 30},
    };
    for (const ThinCase& c : cases) {
        SCOPED_TRACE(c.what);
        PrepareFarField(0, 1000, c.nTheta, c.nPhi, 5, c.dPhi, c.cap);
        m_dialogs.calls.clear();
        OpenText(m_root, GridLines(c.nTheta, 0, 5, c.nPhi, c.dPhi));
        ReadPat(0);
        const long n = static_cast<long>(c.nTheta) * c.nPhi;
        if (c.message) {
            ASSERT_EQ(m_dialogs.calls.size(), 1u);
            EXPECT_EQ(m_dialogs.calls[0].text, "Total of " + Str(n) + " exceeds max. of " + Str(c.cap) +
                                                   "\n points, pattern will be reduced.");
            EXPECT_EQ(m_dialogs.calls[0].buttons, platform::MbInformation);
        } else {
            EXPECT_TRUE(m_dialogs.calls.empty());
        }
        EXPECT_EQ(GridCnt[1], c.cuts);
        EXPECT_EQ(PatAng[1], c.keptStep);
        ASSERT_EQ(PntCnt, c.nTheta * c.cuts);
        ASSERT_LE(PntCnt, c.cap);
        for (int j = 1; j <= c.cuts; ++j)
            for (int k = 1; k <= c.nTheta; ++k) {
                const int i = (j - 1) * c.nTheta + k;
                ASSERT_DOUBLE_EQ(FarPat.Ang(i, 2), (j - 1) * c.keptStep) << "point " << i;
                ASSERT_DOUBLE_EQ(FarPat.Ang(i, 1), 5.0 * (k - 1)) << "point " << i;
            }
    }
}

// Rows beyond the capacity (a table longer than its grid) are read and
// dropped; nothing is written past the table.
TEST_F(ReadPatTest, RowsBeyondTheCapacityAreDroppedNeverWrittenPastTheTable) {
    PrepareFarField(0, 1000, 2, 2, 5, 10, 10);
    OpenText(m_root, GridLines(5, 0, 5, 3, 10));
    ReadPat(0);
    EXPECT_EQ(PntCnt, 10);
    EXPECT_EQ(FarPat.points(), 10);
    EXPECT_TRUE(LineEof(kOutFile)) << "the whole table was consumed";
}

TEST_F(ReadPatTest, StackedStepThatNoLongerFitsIsDropped) {
    PrepareFarField(0, 1000, 1, 37, 0, 10, 100);
    PatShape = 1;
    NrSteps = 3;
    PntCnt = 74;  // two steps read
    OpenText(m_root, GridLines(1, 90, 0, 37, 10));
    ReadPat(0);
    ASSERT_EQ(m_dialogs.calls.size(), 1u);
    EXPECT_EQ(m_dialogs.calls[0].text,
              "Total of  111 exceeds max. of  100\n points, pattern will be reduced.");
    EXPECT_EQ(NrSteps, 2);
    EXPECT_EQ(PntCnt, 74);
    std::string next;
    LineIn(kOutFile, next);
    EXPECT_EQ(next.substr(0, 17), "   90.00     0.00") << "no row was read";
}

// A sweeper evaluation's listing is one step of the sweep: past the stack
// its step stays, and its cut takes the place of the stack, whole.
TEST_F(ReadPatTest, SweeperEvaluationPastTheStackIsReadOnItsOwn) {
    PrepareFarField(0, 1000, 1, 37, 0, 10, 100);
    PatShape = 1;
    GridCnt[0] = 2;  // the two cuts stacked
    NrSteps = 3;
    PntCnt = 74;
    OptMode = 2;
    OpenText(m_root, GridLines(1, 90, 0, 37, 10));
    const int first = ReadPat(0);
    OptMode = 0;
    ASSERT_EQ(m_dialogs.calls.size(), 1u);
    EXPECT_EQ(m_dialogs.calls[0].text,
              "Total of  111 exceeds max. of  100\n points, pattern will be reduced.");
    EXPECT_EQ(NrSteps, 3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(PntCnt, 37);
    EXPECT_EQ(PatShape, 0);
    EXPECT_EQ(GridCnt[0] * GridCnt[1], 37);
    for (int i = 1; i <= 37; ++i) {
        ASSERT_DOUBLE_EQ(FarPat.Ang(i, 1), 90) << "point " << i;
        ASSERT_DOUBLE_EQ(FarPat.Ang(i, 2), 10.0 * (i - 1)) << "point " << i;
    }
}

TEST_F(ReadPatTest, ThinnedHemisphereIsStillCompleted) {
    PrepareFarField(0, 1001, 10, 37, 10, 10, 400);  // 2 x 370 > 400: one cut in three, by 30 degrees
    OpenAtTable(Listing("dipole-gn2"), FarHeader);
    ReadPat(0);
    EXPECT_EQ(GridCnt[1], 13);
    EXPECT_EQ(GridCnt[0], 19);
    EXPECT_EQ(PntCnt, 19 * 13);
    EXPECT_DOUBLE_EQ(FarPat.Ang(19 * 13, 1), 90);
    EXPECT_DOUBLE_EQ(FarPat.Ang(19 * 13, 2), 360);
}

// Adding a compared pattern fills only its own column, and the compared
// patterns share one maximum.
TEST_F(ReadPatTest, ComparedPatternFillsItsOwnColumn) {
    PrepareFarField(0, 1000, 2, 1, 10, 0);
    OpenText(m_root, {FarLine(0, 0, 1, 2, 3, "", 4, 0, 5, 0), FarLine(10, 0, 1, 2, 3, "", 4, 0, 5, 0)});
    ReadPat(0);
    const float axial = FarPat.Val2(1, 2);
    CmpCount = 2;
    PntCnt = 0;
    OpenText(m_root, {FarLine(0, 0, 7, 8, 6, "", 9, 0, 9, 0), FarLine(10, 0, 7, 8, 9, "", 9, 0, 9, 0)});
    ReadPat(3);
    ASSERT_EQ(PntCnt, 2);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(FarPat.Val(i, 1), 1);
        EXPECT_EQ(FarPat.Val(i, 3), 3);
        EXPECT_EQ(FarPat.Val(i, 4), 4);
        EXPECT_EQ(FarPat.Val(i, 5), 5);
        EXPECT_EQ(FarPat.Val2(i, 2), axial);
    }
    EXPECT_EQ(FarPat.Val(1, 2), 6);
    EXPECT_EQ(FarPat.Val(2, 2), 9);
    EXPECT_EQ(FarPat.Ext(1, 3), 9);
    EXPECT_EQ(FarPat.Ext(1, 1), 10);
    EXPECT_EQ(FarPat.Ext(2, 3), FarPat.Ext(1, 3));
}

TEST_F(ReadPatTest, SecondTableIsAppendedAndKeepsTheFirstTablesRanges) {
    PrepareFarField(0, 1000, 1, 37, 0, 10);  // yagi-ld-tl: a horizontal cut, then a vertical one
    OpenAtTable(Listing("yagi-ld-tl"), FarHeader, 0);
    ReadPat(0);
    ASSERT_EQ(PntCnt, 37);
    const auto ranges = DeckView;
    OpenAtTable(Listing("yagi-ld-tl"), FarHeader, 1);
    ReadPat(0);
    ASSERT_EQ(PntCnt, 37 + 19);
    const auto tables = FarTables(Listing("yagi-ld-tl"));
    ExpectRows(tables[1], 37);
    EXPECT_EQ(DeckView.txtStart, ranges.txtStart);
    EXPECT_EQ(DeckView.txtStop, ranges.txtStop);
    EXPECT_EQ(DeckView.txtCount, ranges.txtCount);
}

struct LoadCase {
    const char* name;
    int points;
    std::vector<int> stored;  // the tables whose rows FarPat holds, in order
};

// Every listing with far-field patterns read by the output reader: FarPat
// holds the rows of the tables that stay (a sweep with whole patterns keeps
// the last step's, cuts per step are stacked, a second table of one step is
// appended), and the maximum total gain and its direction are those of all
// the listing's tables.
TEST_F(ReadPatTest, EveryPatternListingLoadsThroughTheOutputReader) {
    const LoadCase cases[] = {
        {"dipole-fs", 2701, {0}},
        {"dipole-gn0", 703, {0}},
        {"dipole-xnda0", 37, {0}},
        {"yagi-ld-tl", 56, {0, 1}},
        {"dipole-sweep", 11 * 37, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"dipole-sweep-gen3", 703, {4}},
        {"yagi-gn0-sweep", 247, {2}},
        {"dipole-sweep-fb", 0, {}},  // two directions per step: too few points for a pattern
        {"dipole-gn2", 703, {}},     // completed into full cuts (see the hemisphere test)
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(LoadListing(m_root, c.name), -1);
        EXPECT_TRUE(m_dialogs.calls.empty());
        ASSERT_EQ(PntCnt, c.points);
        const auto tables = FarTables(Listing(c.name));
        int i = 0;
        for (int t : c.stored)
            for (const FarRow& w : tables[static_cast<std::size_t>(t)]) {
                ++i;
                ASSERT_DOUBLE_EQ(FarPat.Ang(i, 1), w.theta) << i;
                ASSERT_DOUBLE_EQ(FarPat.Ang(i, 2), w.phi) << i;
                ASSERT_DOUBLE_EQ(FarPat.Val(i, 3), w.total) << i;
            }
        EXPECT_EQ(i, c.stored.empty() ? 0 : c.points);
        double best = 0, theta = 0, phi = 0;
        bool taken = false;
        for (const auto& table : tables)
            for (const FarRow& w : table)
                if (!std::exchange(taken, true) || w.total > best ||
                    (w.total == best && w.theta >= 0 && theta < 0)) {
                    best = w.total;
                    theta = w.theta;
                    phi = w.phi;
                }
        EXPECT_EQ(FarPat.Ext(3, 3), best);
        EXPECT_EQ(FarPat.Ext(3, 1), theta);
        EXPECT_EQ(FarPat.Ext(3, 2), phi);
    }
    EXPECT_EQ(GridCnt[0], 19);
    LoadListing(m_root, "dipole-sweep");
    EXPECT_EQ(GridCnt[0], 11) << "the stacked cuts form a grid of steps x phi";
    EXPECT_EQ(GridCnt[1], 37);
}

// A full-sphere deck run on nec2c through the engine launch and the engine
// adapter, and its listing read back: the pattern table and the range
// captions of the main window.
TEST_F(ReadPatTest, FullSphereRunOnTheEngineLoadsItsPattern) {
    const fs::path adapter = fs::path(ZEMIO_ROOT_DIR) / "exe/ZemioNec";
    REQUIRE_TOOL("nec2c");
    ASSERT_TRUE(fs::exists(adapter)) << adapter;
    const fs::path oldDir = fs::current_path();
    fs::copy_file(adapter, m_root / "exe/ZemioNec");
    FreshProgram(m_root);
    fs::current_path(m_root.path());
    m_root.write("out/sphere.inp",
                 "CM dipole, full sphere\r\nCE\r\nGW 1 21 0 -5.2 0 0 5.2 0 .001\r\nGE 0\r\n"
                 "FR 0 1 0 0 14.2 0\r\nEX 0 1 11 0 1 0\r\nRP 0 37 73 1001 0 0 5 5\r\nEN\r\n");
    ModelDir = m_root.path().string() + "/";
    ModelName = "sphere";
    ModelExt = ".nec";
    WirCap = 0;  // as the Generate pipeline leaves it, so that the engine class is chosen
    const int ran = StartNec("sphere.inp", "sphere.out");
    fs::current_path(oldDir);
    ASSERT_EQ(ran, -1) << (m_dialogs.messages().empty() ? "" : m_dialogs.messages().back());
    // The load step after the run.
    WirCap = 11001;
    DimArrays(WirCap, 0);
    ASSERT_EQ(ReadOut(0), -1);
    for (const auto& m : m_dialogs.messages()) ADD_FAILURE() << m;
    const auto rows = FarTables(m_root / "out/sphere.out")[0];
    ASSERT_EQ(PntCnt, 37 * 73);
    ExpectRows(rows, 0);
    ExpectExtremes(rows);
    EXPECT_EQ(DeckView.Lab[0], "Theta");
    EXPECT_EQ(DeckView.Lab[1], "Phi");
    EXPECT_EQ(DeckView.RangeRows, 2);
    EXPECT_EQ(DeckView.txtCount, (std::array<std::string, 3>{"37", "73", ""}));
    EXPECT_EQ(DeckView.txtStop[0], "180");
    EXPECT_EQ(DeckView.txtStep[1], "5");
    EXPECT_EQ(DeckView.TxtNrlins, "2701");
}

// The full-sphere listing read end to end: the points, the maximum gain and
// its direction as listed, and the average gain and radiated power that the
// stored points integrate to agree with the listing's own.
TEST_F(ReadPatTest, FullSphereListingLoadsThroughTheOutputReader) {
    ASSERT_EQ(LoadListing(m_root, "dipole-fs"), -1);
    EXPECT_TRUE(m_dialogs.calls.empty());
    const auto rows = FarTables(Listing("dipole-fs"))[0];
    ASSERT_EQ(PntCnt, 2701);
    ExpectRows(rows, 0);
    EXPECT_EQ(FarPat.Ext(3, 3), 2.15);
    EXPECT_EQ(FarPat.Ext(3, 1), 0);
    EXPECT_EQ(FarPat.Ext(3, 2), 0);

    // Trapezoidal rule over theta (sin weighted) and the 72 distinct phi
    // cuts of 5 degrees.
    const double d = 5 * M_PI / 180;
    double gain = 0, power = 0;
    for (int i = 1; i <= PntCnt; ++i) {
        const double theta = FarPat.Ang(i, 1), phi = FarPat.Ang(i, 2);
        if (phi == 360) continue;
        const double w = std::sin(theta * M_PI / 180) * d * d * (theta == 0 || theta == 180 ? 0.5 : 1);
        gain += std::pow(10, FarPat.Val(i, 3) / 10) * w;
        power += (FarPat.Val(i, 4) * FarPat.Val(i, 4) + FarPat.Val(i, 5) * FarPat.Val(i, 5)) * w;
    }
    EXPECT_NEAR(gain / (4 * M_PI), 0.999409, 0.005);  // AVERAGE POWER GAIN
    // The fields are scaled to the input-power setting of 100 W; the
    // listing radiates all of its input power (6.1070E-03 W both).
    EXPECT_NEAR(power / 376.73, 100, 0.5);
}

}  // namespace

// Over ground the engine lists no theta below the horizon: a request for
// theta 0..180 in 37 steps by 5 cuts brings 19 thetas per cut. The grid
// counts describe the points read, so every (theta, phi) index meets the
// row it stands for.
TEST_F(ReadPatTest, GroundTableKeepsTheThetaCountOfTheRowsRead) {
    ASSERT_EQ(LoadListing(m_root, "dipole-gnd-half"), -1);
    const auto rows = FarTables(Listing("dipole-gnd-half"))[0];
    ASSERT_EQ(rows.size(), 19u * 5u);
    ASSERT_EQ(PntCnt, 95);
    EXPECT_EQ(GridCnt[0], 19);
    EXPECT_EQ(GridCnt[1], 5);
    for (int j = 1; j <= 5; ++j)
        for (int i = 1; i <= 19; ++i) {
            const int p = PatIndex(i, j);
            ASSERT_EQ(FarPat.Ang(p, 1), 5.0 * (i - 1)) << i << "," << j;
            ASSERT_EQ(FarPat.Ang(p, 2), 90.0 * (j - 1)) << i << "," << j;
            ASSERT_DOUBLE_EQ(FarPat.Val(p, 3), rows[static_cast<std::size_t>(p - 1)].total);
        }
    EXPECT_EQ(DeckView.txtCount[0], "19");
    EXPECT_EQ(DeckView.txtStop[0], "90");
}
