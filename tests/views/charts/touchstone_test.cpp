// The Smith chart's points as Touchstone and GAM files: the lines written,
// the readers, and the import into FreqTab (series, clearing, reference
// impedance, capacity).
#include "views/charts/lib/Touchstone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Settings.h"
#include "support/TestRoot.h"
#include "views/charts/lib/SmithGrid.h"
#include "views/charts/lib/SmithOverlay.h"

namespace {

// Splitting at blanks lets the tests compare columns without their padding: " 14   " gives the one
// token "14", and an empty line gives none.
std::vector<std::string> Tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;) tokens.push_back(token);
    return tokens;
}

// Each test starts from a three-step sweep in rows 1 to 3 of FreqTab. NrSteps counts the sweep
// rows and SmithCnt those plus the points added after them, so an import without clearing lands
// from row 4 on.
class SmithFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        RootDir = root.path().string() + "/";
        ModelName = "dipole";
        RefImpedance = 50;
        // Set anew for each test, since one of them lowers it to 5.
        MaxFreqSteps = 100;
        SrcSel = 1;
        ResetResults();
        // Starts at 0 so that the import in place of the sweep can be seen to set it to -1.
        ChartReset = 0;
        // A sweep of three steps and the deck's own row 0.
        Sweep({{14.0, 50, 0}, {14.05, 25, 0}, {14.1, 30, -40}});
    }
    // The tables and settings are globals that outlive the fixture, so the root folder, the
    // reference and both counters are put back for whatever test runs next in the process.
    void TearDown() override {
        RootDir.clear();
        RefImpedance = 50;
        NrSteps = SmithCnt = 0;
        ResetResults();
    }

    // Fills the sweep from a list that counts from 0 into a table that counts from 1: points[0]
    // becomes row 1. Both counters get the same number, which drops points added earlier.
    static void Sweep(const std::vector<SmithPoint>& points) {
        NrSteps = SmithCnt = static_cast<int>(points.size());
        for (int i = 1; i <= NrSteps; ++i) {
            FreqTab.StepFreq[i] = points[i - 1].freq;
            FreqTab.ZRe(i, 1) = points[i - 1].r;
            FreqTab.ZIm(i, 1) = points[i - 1].x;
            // Column Eff has two uses: an efficiency in a sweep row, and a negative series id in
            // an added row (-1 for a point added by hand, -2 for the first import after the
            // sweep). 100 cannot be taken for an id.
            FreqTab.Eff[i] = 100;
            // Any value but 0 will do: the import that clears is checked to leave 0 here.
            FreqTab.Fwd[i] = 2.1;
        }
    }

    // Imports text from plot/<name>.
    bool Import(const std::string& name, const std::string& text, bool clear = false) {
        root.write("plot/" + name, text);
        // The reader is chosen by the ending of the name, compared with case, so a test's GAM file
        // must end in lower-case ".gam".
        return ImportSmith(RootDir + "plot/" + name, name.ends_with(".gam"), clear);
    }

    testsupport::TempRoot root;
    // Takes the place of the message boxes and records them. It is made new with each test, so the
    // record starts empty.
    platform::ScriptedDialogs dialogs;
};

TEST_F(SmithFileTest, TouchstoneLinesKeepExactFrequenciesAndFiniteValues) {
    // The empty first element stands for the deck's own row 0, which is not exported: five rows
    // give a header and four data lines. The 50 ohm row is a perfect match and the last row a
    // short circuit, the two ends where a logarithm or a division could go wrong.
    const std::vector<SmithPoint> rows = {{}, {14.0, 50, 0}, {14.05, 25, 0}, {144.1, 30, -40}, {14.1, 0, 0}};
    struct Form {
        int form;
        const char* header;
        double a2, b2;  // the values of the 25 ohm row
    };
    // The 25 ohm row at a reference of 50: z = 25/50 = 0.5, written as it is in the Z forms. The
    // reflection is (0.5 - 1)/(0.5 + 1) = -1/3, so 1/3 at 180 degrees, or about -9.54 dB.
    const Form forms[] = {
        {0, "# MHz Z RI R 50", 0.5, 0},
        {1, "# MHz Z MA R 50", 0.5, 0},
        {2, "# MHz S MA R 50", 1.0 / 3, 180},
        {3, "# MHz S DB R 50", 20 * std::log10(1.0 / 3), 180},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.header);
        const std::vector<std::string> lines = SmithExportLines(f.form, rows, 50);
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[0], f.header);
        // Compared as text: a frequency must come out with all its digits and no trailing zeros,
        // while the two values beside it are held to five characters.
        const std::vector<std::string> freqs = {"14", "14.05", "144.1", "14.1"};
        for (int i = 1; i <= 4; ++i) {
            const std::vector<std::string> tokens = Tokens(lines[i]);
            ASSERT_EQ(tokens.size(), 3u) << lines[i];
            EXPECT_EQ(tokens[0], freqs[i - 1]);
            for (const std::string& value : {tokens[1], tokens[2]}) {
                EXPECT_LE(value.size(), 5u) << value;
                EXPECT_EQ(value.find('*'), std::string::npos) << value;
            }
        }
        EXPECT_NEAR(Val(Tokens(lines[2])[1]), f.a2, 0.01);
        EXPECT_NEAR(Val(Tokens(lines[2])[2]), f.b2, 0.01);
    }
    // 50 ohm at a reference of 50 has a reflection of 0, whose logarithm is minus infinity. The
    // file gets -1000 instead, a number that readers accept and that still fits in five
    // characters.
    EXPECT_EQ(Tokens(SmithExportLines(3, rows, 50)[1])[1], "-1000") << "a perfect match in dB";
}

// Each value reads within a twentieth of itself however large: a load of
// -1.234e300 ohm and a reflection of 1.4e5 just past -50 ohm.
TEST_F(SmithFileTest, TouchstoneValuesReadWithinATwentiethHoweverLarge) {
    const std::vector<SmithPoint> rows = {{}, {140, -1.234e300, 5.678e299}, {141, -50.0007, 0}};
    const std::vector<std::string> z = SmithExportLines(0, rows, 50), s = SmithExportLines(2, rows, 50);
    // Compares token k of a line with a tolerance relative to the wanted value, as a fixed one
    // would mean nothing across sizes from 1e5 to 1e298.
    const auto near = [](const std::string& line, int k, double want) {
        const std::string text = Tokens(line)[k];
        EXPECT_NEAR(Val(text), want, std::abs(want) / 20) << text;
    };
    near(z[1], 1, -1.234e300 / 50);
    near(z[1], 2, 5.678e299 / 50);
    // The reflection of -50.0007 ohm is (-50.0007 - 50)/(-50.0007 + 50) = -100.0007/-0.0007, about
    // 142858. It is positive, so the magnitude alone is compared.
    near(s[2], 1, 100.0007 / 0.0007);
}

TEST_F(SmithFileTest, GamFileOfThePointAtHalfAndMinus90Degrees) {
    // z = (1 - j0.5)/(1 + j0.5) = 0.6 - j0.8: Γ = 0.5 at -90 degrees.
    const std::vector<SmithPoint> rows = {{}, {14.0, 30, -40}};
    // The reference comes first, then four lines for each point (frequency, magnitude, angle,
    // blank), and one more blank closes the file. One point therefore gives 1 + 4 + 1 = 6 lines,
    // and the padding is part of what is compared.
    const std::vector<std::string> expected = {"50", " 14   ", " 0.5    ", "-90     ", "", ""};
    EXPECT_EQ(SmithExportLines(kSmithGamForm, rows, 50), expected);
    EXPECT_EQ(SmithExportLines(kSmithGamForm, {{}}, 50), (std::vector<std::string>{"50", ""}));
    EXPECT_EQ(SmithExportLines(2, {{}}, 75), (std::vector<std::string>{"# MHz S MA R 75"}));

    // Other writers put blanks between the sign and the number.
    ASSERT_TRUE(Import("half.gam", "50\r\n14.0\r\n0.5\r\n\r\n-    90\r\n"));
    // The blank line within the point is skipped and "-    90" reads as -90, so the four numbers
    // make one point, which follows the three sweep rows as row 4.
    ASSERT_EQ(SmithCnt, 4);
    EXPECT_EQ(FreqTab.StepFreq[4], 14.0);
    EXPECT_NEAR(FreqTab.ZRe(4, 1), 30, 1e-9);
    EXPECT_NEAR(FreqTab.ZIm(4, 1), -40, 1e-9);
}

TEST_F(SmithFileTest, EveryExportImportsAgainAsANewSeries) {
    for (int form = 0; form <= kSmithGamForm; ++form) {
        SCOPED_TRACE(form);
        // Drops the rows the previous round imported. Otherwise the next export would hold them
        // too, and the new rows would not be 4 to 6.
        SmithCnt = NrSteps;
        const std::string name = ExportSmith(form);
        ASSERT_EQ(name, SmithExportName(form, "dipole"));
        ASSERT_TRUE(ImportSmith(RootDir + name, form == kSmithGamForm, false));
        ASSERT_EQ(SmithCnt, 6);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(FreqTab.StepFreq[i + 3], FreqTab.StepFreq[i]);
            // Impedances come back only nearly, because the files hold rounded values; the
            // frequencies above are written in full and must match exactly.
            EXPECT_NEAR(FreqTab.ZRe(i + 3, 1), FreqTab.ZRe(i, 1), 0.2);
            EXPECT_NEAR(FreqTab.ZIm(i + 3, 1), FreqTab.ZIm(i, 1), 0.2);
            EXPECT_EQ(FreqTab.Eff[i + 3], -2) << "the first import after the sweep";
        }
    }
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(NrSteps, 3) << "imports without clearing add points";
}

TEST_F(SmithFileTest, EachImportIsItsOwnSeries) {
    ASSERT_TRUE(Import("one.txt", "# MHz Z RI R 50\r\n14.2 1 0\r\n"));
    ASSERT_TRUE(Import("two.txt", "# MHz Z RI R 50\r\n14.3 2 0\r\n"));
    ASSERT_TRUE(Import("three.txt", "# MHz Z RI R 50\r\n14.3 2 0\r\n14.4 2 1\r\n"));
    EXPECT_EQ(FreqTab.Eff[4], -2);
    EXPECT_EQ(FreqTab.Eff[5], -3) << "a one-point import is not joined by the next";
    EXPECT_EQ(FreqTab.Eff[6], -4);
    EXPECT_EQ(FreqTab.Eff[7], -4);
    // A new id is one less than that of the last added row: -1 gives -2 for row 9. Row 4 bears -2
    // as well, so ids can repeat in the table; what counts is that neighbouring series differ.
    FreqTab.Eff[8] = -1;  // a point added by hand
    SmithCnt = 8;
    ASSERT_TRUE(Import("four.txt", "# MHz Z RI R 50\r\n14.3 2 0\r\n"));
    EXPECT_EQ(FreqTab.Eff[9], -2);
}

// Regression: a series id came from the last sweep step's efficiency as
// the listing gave it. nec2c's -2.3637e268 % (a load of 1e300 ohm) less
// one is itself, so two imports shared one id and the locus joined them;
// an efficiency of -1 % joined a point added by hand to the sweep. The
// added rows take ids of their own, and the sweep is never joined to them.
TEST_F(SmithFileTest, AddedSeriesStandApartWhateverTheSweepsEfficiency) {
    for (const double eff : {-2.3637e268, -1.0}) {
        SCOPED_TRACE(eff);
        // Fills the sweep again in each round, which sets SmithCnt back to 3, so the two imports
        // are rows 4 and 5 both times.
        Sweep({{14.0, 50, 0}, {14.05, 25, 0}, {14.1, 30, -40}});
        FreqTab.Eff[3] = eff;
        ASSERT_TRUE(Import("one.txt", "# MHz Z RI R 50\r\n14.2 1 0\r\n"));
        ASSERT_TRUE(Import("two.txt", "# MHz Z RI R 50\r\n14.3 2 0\r\n"));
        EXPECT_NE(FreqTab.Eff[4], FreqTab.Eff[5]);
        const std::vector<SmithPoint> rows = SmithRows();
        // Row 3 still joins row 2 although their Eff values differ (100 and the odd one): within
        // the sweep, efficiency does not part the points.
        EXPECT_TRUE(JoinsPrevious(rows, 3, NrSteps));
        EXPECT_FALSE(JoinsPrevious(rows, 4, NrSteps)) << "the sweep to the first import";
        EXPECT_FALSE(JoinsPrevious(rows, 5, NrSteps)) << "one import to the next";
        // A point added by hand after the sweep: its id -1.
        SmithCnt = NrSteps + 1;
        // In the second round the sweep's last efficiency is -1 too, equal to this id. Row 4 must
        // stand apart all the same, because it lies beyond NrSteps.
        FreqTab.Eff[SmithCnt] = -1;
        EXPECT_FALSE(JoinsPrevious(SmithRows(), 4, NrSteps));
    }
}

TEST_F(SmithFileTest, OptionLineTokensInAnyOrderWithTouchstoneDefaults) {
    struct Case {
        const char* what;
        const char* text;
        double freq, r, x;  // first row, MHz and ohm
        double z0;
    };
    // Worked values: -6.0206 dB is a reflection of 0.5, so z = 1.5/0.5 = 3 and 3 x 75 = 225 ohm.
    // 0.5 at 180 degrees gives z = 0.5/1.5 = 1/3, 16.67 ohm at 50. j0.5 gives (1 + j0.5)/(1 -
    // j0.5) = 0.6 + j0.8. In the Z forms the values are multiplied by the reference: 1 at 90
    // degrees is j50 ohm.
    const Case cases[] = {
        {"GHz, S DB, R 75", "# GHz S DB R 75\n0.0142 -6.0206 0\n", 14.2, 225, 0, 75},
        {"any order, lower case", "# r 75 ri z khz\n14200 1 -1\n", 14.2, 75, -75, 75},
        {"defaults GHz S MA R 50", "#\n0.0142 0.5 180\n", 14.2, 50.0 / 3, 0, 50},
        {"Hz", "# Hz Z RI R 50\n14200000 1 0\n", 14.2, 50, 0, 50},
        {"S RI, as scikit-rf writes it",
         "!comment\n# MHz S RI R 75.0 \n\n!freq ReS11 ImS11\n14.2 0 0.5 ! note\n", 14.2, 75 * 0.6, 75 * 0.8,
         75},
        {"Z MA", "# MHz Z MA R 50\n14.2 1 90\n", 14.2, 0, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SmithFileRead read = ReadTouchstone(testsupport::TextLines(c.text), 50);
        EXPECT_EQ(read.error, "");
        // The reader's rows start at 0 with the first data point, unlike the export's rows, whose
        // row 0 is passed over.
        ASSERT_EQ(read.rows.size(), 1u);
        EXPECT_NEAR(read.rows[0].freq, c.freq, 1e-9);
        // The tolerance is wider than for the frequency because -6.0206 dB is itself a rounded
        // 0.5.
        EXPECT_NEAR(read.rows[0].r, c.r, 1e-3);
        EXPECT_NEAR(read.rows[0].x, c.x, 1e-3);
        EXPECT_EQ(read.z0, c.z0);
    }
}

// A file that cannot be imported whole is named with its line in one box,
// and nothing changes: no point added, nothing cleared, the reference kept.
TEST_F(SmithFileTest, AFileThatDoesNotReadIsNamedByItsLineAndNothingChanges) {
    struct Case {
        const char* name;
        std::string text;
        const char* said;  // in the box, after the file's name
    };
    const std::string ma = "# MHz S MA R 50\r\n";
    const Case cases[] = {
        {"junk.txt", ma + "garbage here\r\n1 2\r\n", "line 2: garbage here\n\"garbage\" is not a number."},
        {"short.txt", ma + "28.0 0.2 30\r\n29.0 0.2\r\n",
         "line 3: 29.0 0.2\nA one-port data line holds three"},
        {"twoport.txt", ma + "14 0.1 0 0.9 0 0.9 0 0.1 0\r\n",
         "line 2: 14 0.1 0 0.9 0 0.9 0 0.1 0\nA one-port"},
        {"glued.txt", ma + "14 0.5 30x\r\n", "line 2: 14 0.5 30x\n\"30x\" is not a number."},
        {"empty.txt", "", "It holds no data points."},
        {"options.txt", "! only a comment\r\n# MHz S MA R 50\r\n", "It holds no data points."},
        {"binary.txt",
         std::string("\x7f"
                     "ELF\x02\x01\x01") +
             std::string(3, '\0') + "\r\n# MHz S MA R 50\r\n14 1 0\r\n",
         "line 1 holds binary data"},
        {"first.txt", "14.2 1 0\r\n# MHz Z RI R 50\r\n", "line 1: 14.2 1 0\nFile not in touchstone format"},
        {"admittance.txt", "# MHz Y RI R 50\r\n14.2 1 0\r\n",
         "line 1: # MHz Y RI R 50\nY RI data are not read"},
        {"token.txt", "# MHz S MA R 50 foo\r\n14.2 1 0\r\n", "\"FOO\" is no unit"},
        {"noref.txt", "# MHz S MA R\r\n14.2 1 0\r\n", "R is not followed by the reference"},
        {"big.txt", "# MHz Z RI R 40000\r\n14 1 0\r\n", "Reference impedance 40000 not in the range"},
        {"zero.gam", "0\r\n14\r\n0.5\r\n-90\r\n", "line 1: 0\nReference impedance 0 not in the range"},
        {"junk.gam", "50\r\n14\r\n0.5 dB\r\n-90\r\n", "line 3: 0.5 dB\nA GAM file holds one number a line."},
        {"cut.gam", "50\r\n14\r\n0.5\r\n-90\r\n\r\n14.1\r\n0.4\r\n",
         "line 6: 14.1\nThe last point is cut short"},
        {"empty.gam", "\r\n", "It holds no data points."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.calls.clear();
        // Asks for clearing, the harder case: the sweep may be dropped only once the whole file
        // has been read without an error.
        EXPECT_FALSE(Import(c.name, c.text, true));
        ASSERT_EQ(dialogs.messages().size(), 1u);
        const std::string said = dialogs.messages()[0];
        // rfind from position 0 yields 0 just when the message begins with this text.
        EXPECT_EQ(said.rfind(RootDir + "plot/" + c.name + "\n\nis not imported, nothing changed:\n", 0), 0u)
            << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(dialogs.calls.back().buttons, platform::MbCritical);
        EXPECT_EQ(NrSteps, 3);
        EXPECT_EQ(SmithCnt, 3);
        EXPECT_EQ(RefImpedance, 50);
        EXPECT_EQ(FreqTab.ZRe(1, 1), 50);
    }
}

TEST_F(SmithFileTest, ImportReportsAndKeepsWhatItMust) {
    // Clearing waits for a file that opens.
    EXPECT_FALSE(ImportSmith(RootDir + "plot/missing.txt", false, true));
    EXPECT_EQ(NrSteps, 3);
    EXPECT_EQ(SmithCnt, 3);

    // A capacity of 5 rows: the sixth is refused with the warning, the rest stay.
    dialogs.calls.clear();
    MaxFreqSteps = 5;
    // Rows 1 to 3 are taken, so the points at 1 and 2 MHz fill rows 4 and 5 and the one at 3 MHz
    // finds no room. The import still counts as done.
    ASSERT_TRUE(Import("many.txt", "# MHz Z RI R 50\r\n1 1 0\r\n2 1 0\r\n3 1 0\r\n"));
    EXPECT_EQ(SmithCnt, 5);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_NE(dialogs.messages()[0].find("Max-number of 5 Freq-steps exceeded"), std::string::npos);
}

TEST_F(SmithFileTest, ImportInPlaceOfTheSweep) {
    ASSERT_TRUE(
        Import("new.txt", "# GHz S DB R 75\r\n0.0141 -10 45\r\n0.0139 -12 40\r\n0.0143 -9 50\r\n", true));
    // With clearing, the imported points become the sweep itself, so NrSteps counts them; without
    // it only SmithCnt would rise.
    EXPECT_EQ(NrSteps, 3);
    EXPECT_EQ(SmithCnt, 3);
    EXPECT_EQ(RefImpedance, 75);
    EXPECT_EQ(ChartReset, -1);
    // The file's frequencies are out of order (14.1, 13.9, 14.3 MHz), so the limits must come from
    // comparing them, not from the first and last row.
    EXPECT_DOUBLE_EQ(FreqTab.FMin, 13.9);
    EXPECT_DOUBLE_EQ(FreqTab.FMax, 14.3);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(FreqTab.Fwd[i], 0);
    double m, a;
    // Goes back from ohms to the reflection, dividing by the new reference of 75: row 1 must give
    // the file's first line again, -10 dB at 45 degrees.
    ZtoRho(FreqTab.ZRe(1, 1) / 75, FreqTab.ZIm(1, 1) / 75, m, a);
    EXPECT_NEAR(20 * std::log10(m), -10, 1e-9);
    EXPECT_NEAR(RhoAngle(a), 45, 1e-9);

    // With both counters at 0 no point is left to export, and the header stands alone.
    SmithCnt = NrSteps = 0;
    EXPECT_EQ(SmithExportLines(0, SmithRows(), 75), std::vector<std::string>{"# MHz Z RI R 75"});
}

}  // namespace
