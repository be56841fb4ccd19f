// Number formatting: the fitted form, the mask formatter with its rounding,
// the general and Str forms, and the padding wrappers.
#include "shell/lib/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

struct NumCase {
    double x;
    int width;
    const char* text;
};

TEST(FmtNum, FitsTheWidthByTheCaseTables) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<NumCase> cases = {
        {123.456789, 9, "123.45679"},
        {0, 1, "0"},
        {0, 7, "0"},
        {12345, 2, "**"},
        {-12345, 3, "***"},
        {0.000123456, 9, "1.2346e-4"},
        {1.234567e6, 5, "1.2e6"},
        {-2.5, 5, "-2.5"},
        {-0.0001, 4, "-0"},
        {1000, 3, "1e3"},  // exact power of ten lands on its own exponent
        {5, 6, "5"},       // "5." loses its point
        {1.5e-12, 9, "1.5e-12"},
        {1.5e-12, 4, "0"},
        {99999.7, 5, "100000"},  // the carry may exceed the width by one
        {14.1523, 5, "14.15"},
        {0.5, 1, "0"},
        {-0.5, 1, "0"},
        {-0.5, 2, "-0"},
        {0.7, 2, "1"},
        {0.001, 3, "0"},
        {0.001, 4, "1e-3"},
        {0.001, 10, "1.e-3"},  // a point before the exponent stays
        {1e6, 5, "1.e6"},
        {9.99e-5, 5, "1.e-4"},  // the mantissa carries into the exponent
        {-0.001, 5, "-1e-3"},
        {-1.5e-12, 5, "-0"},
        {-1.5e-12, 9, "-1.5e-12"},
        {-1234, 4, "-1e3"},
        {-1234, 6, "-1234"},
        {1e10, 3, "***"},
        {1e10, 4, "1e10"},
        {-1e10, 4, "****"},
        {-1e10, 5, "-1e10"},
        {2.675, 4, "2.68"},  // a tie in the decimal text rounds up
        {0.05, 4, "0.05"},
        {12345678901.5, 12, "12345678902"},  // integer part beyond ten places
        {1.0 / 3, 20, "0.3333333333"},       // at most ten decimals
        {std::nan(""), 5, "***"},
        {-inf, 5, "****"},
        {3, 0, ""},
    };
    for (const NumCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " in " << c.width);
        EXPECT_EQ(FmtNum(c.x, c.width), c.text);
    }
}

TEST(FmtNumR, PadsOnTheRight) {
    EXPECT_EQ(FmtNumR(2.5, 6), "2.5   ");
    EXPECT_EQ(FmtNumR(-12345, 3), "***");
    EXPECT_EQ(FmtNumR(99999.7, 5), "100000");  // longer text unpadded
}

struct MaskCase {
    double x;
    const char* mask;
    const char* text;
};

TEST(FmtDbl, FormatsEveryMaskKindWithHalvesAwayFromZero) {
    const std::vector<MaskCase> cases = {
        // Ties decided on the decimal text, not the binary value.
        {2.675, "0.00", "2.68"},
        {-2.675, "0.00", "-2.68"},
        {1.005, "0.00", "1.01"},
        {0.125, "0.00", "0.13"},
        {2.5, "0", "3"},
        {-2.5, "###0", "-3"},
        {0.285, "0.00", "0.29"},
        {2.6749, "0.00", "2.67"},
        // A negative value rounding to zero has no sign.
        {-0.001, "0.00", "0.00"},
        {-0.4, "##0", "0"},
        // Integer places: "0" always, "#" only when significant.
        {5, "#00", "05"},
        {0, "##0", "0"},
        {0, "#", ""},
        {7, "0000", "0007"},
        {123456.789, "0", "123457"},
        {1e20, "0", "100000000000000000000"},
        {-5001, "####0", "-5001"},
        // Decimal places: "0" always, "#" trailing zeros dropped.
        {0.5, "#.0##", ".5"},
        {0.25, "#.0##", ".25"},
        {0, "#.0##", ".0"},
        {0.3333, "#.0##", ".333"},
        {35.25, "#0.0#", "35.25"},
        {35.2, "#0.0#", "35.2"},
        {3, "#0.0#", "3.0"},
        {3, "0.", "3."},
        {1.0e-7, "0.0###", "0.0"},
        {12.345, "##0.000", "12.345"},
        {45.678, "##0.#", "45.7"},
        {14.2, "#0.0##", "14.2"},
        // Exponent forms.
        {5.8e7, " 0.0###e+0", " 5.8e+7"},
        {0.00123456, " 0.0###e+0", " 1.2346e-3"},
        {0, " 0.0###e+0", " 0.0e+0"},
        {9.99996, " 0.0###e+0", " 1.0e+1"},
        {-5.8e7, " 0.0###e+0", " -5.8e+7"},
        {1.5e-12, "0.###e-00", "1.5e-12"},
        {1e5, "0.##e-00", "1.e05"},
        {1234, "0e-0", "1e3"},
        {1234, "0E-0", "1E3"},
        {0.000123456, "0.####e-0", "1.2346e-4"},
        {std::nan(""), "0.00", "NaN"},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " with '" << c.mask << "'");
        EXPECT_EQ(FmtDbl(c.x, c.mask), c.text);
    }
}

struct GeneralCase {
    double x;
    const char* general;  // FmtDbl with an empty mask
    const char* str;      // Str
};

TEST(FmtDbl, GeneralFormAndStrForm) {
    const std::vector<GeneralCase> cases = {
        {0, "0", " 0"},
        {-0.0, "0", " 0"},
        {14.2, "14.2", " 14.2"},
        {30, "30", " 30"},
        {-5, "-5", "-5"},
        {50, "50", " 50"},
        {-30, "-30", "-30"},
        {0.89, "0.89", " .89"},
        {0.0001, "0.0001", " .0001"},
        {-0.5, "-0.5", "-.5"},
        {1.84, "1.84", " 1.84"},
        {0.1 + 0.2, "0.3", " .3"},
        {1e20, "1E+20", " 1E+20"},
        {0.00001, "1E-05", " 1E-05"},
        {1.5e-12, "1.5E-12", " 1.5E-12"},
        {-1.25e100, "-1.25E+100", "-1.25E+100"},
        {123456789012345, "123456789012345", " 123456789012345"},
        {1e15, "1E+15", " 1E+15"},
        {999999999999999.9, "1E+15", " 1E+15"},  // the threshold is judged after rounding
        {1234567.125, "1234567.125", " 1234567.125"},
    };
    for (const GeneralCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x);
        EXPECT_EQ(FmtDbl(c.x), c.general);
        EXPECT_EQ(FmtDbl(c.x, ""), c.general);
        EXPECT_EQ(Str(c.x), c.str);
    }
}

TEST(StrSng, SevenSignificantDigits) {
    EXPECT_EQ(StrSng(0.1f), " .1");
    EXPECT_EQ(StrSng(1234567.0f), " 1234567");
    EXPECT_EQ(StrSng(12345678.0f), " 1.234568E+07");
    EXPECT_EQ(StrSng(-2.75f), "-2.75");
}

// Regression: a listing's 0.0100 read into a single read "1e-2" at width 4.
TEST(SngDecimal, TheDecimalASingleStandsFor) {
    const std::pair<float, double> cases[] = {{0.01f, 0.01}, {-0.2f, -0.2}, {0.001f, 0.001}, {14.2f, 14.2}, {0, 0}};
    for (const auto& [single, value] : cases) EXPECT_EQ(SngDecimal(single), value) << value;
    EXPECT_EQ(FmtNum(SngDecimal(0.01f), 4), "0.01");
    EXPECT_TRUE(std::isinf(SngDecimal(-INFINITY)));
}

TEST(NumWidth, WidensUntilTheTextReadsNearTheValue) {
    const struct {
        double x;
        int width;
        double near;
        int want;
    } cases[] = {
        {-0.012, 4, 0.006, 5},  // "-0" at width 4, "-0.01" at 5
        {12.3, 4, 6, 4},        // already near
        {-0.5, 1, 0.025, 4},    // "0", "-0", "-1" before "-0.5"
        {1.0 / 3, 4, 0, 12},    // never near: the widest
        {INFINITY, 4, 1, 4},
    };
    for (const auto& c : cases) EXPECT_EQ(NumWidth(c.x, c.width, c.near), c.want) << c.x;
}

TEST(FmtInt, RightJustifiesInTheMaskLength) {
    EXPECT_EQ(FmtInt(7, "##0"), "  7");
    EXPECT_EQ(FmtInt(5, "###0"), "   5");
    EXPECT_EQ(FmtInt(3, "#00"), " 03");
    EXPECT_EQ(FmtInt(-12, "##0"), "-12");
    EXPECT_EQ(FmtInt(50000, "#####0"), " 50000");  // beyond the 16-bit range
    EXPECT_EQ(FmtInt(123456, "##0"), "123456");    // a longer text stays whole
}

TEST(FmtFix, RightJustifiesOrCutsToTheMaskLength) {
    EXPECT_EQ(FmtFix(3.14159, "#0.00"), " 3.14");
    EXPECT_EQ(FmtFix(12345.678, "#0.00"), "12345");
    EXPECT_EQ(FmtFix(14.2, "#0.0##"), "  14.2");
    EXPECT_EQ(FmtFix(0, "##0.000"), "  0.000");
    EXPECT_EQ(FmtFix(-1.5, "####0.0#"), "    -1.5");
}

}  // namespace
