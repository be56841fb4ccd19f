#include "shell/lib/Complex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

TEST(Complex, ToPolarAngleConventions) {
    const struct {
        double re, im, mag, ang;
    } cases[] = {
        {0, 0, 0, 180},  // zero has the angle 180
        {-0.0, -0.0, 0, 180},
        {-1, 0, 1, 180},
        {-1, -0.0, 1, 180},  // never -180 for a negative real
        {0, -2, 2, -90},
        {0, 3, 3, 90},
        {-1, -1, std::sqrt(2.0), -135},
        {-1, 1, std::sqrt(2.0), 135},
        {3, 4, 5, 53.130102354156},
        {2, 0, 2, 0},
        {1e-320, 1, 1, 90},  // a ratio that overflows still gives 90, not NaN
        {1e300, 1e300, std::sqrt(2.0) * 1e300, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.re << ", " << c.im << ")");
        double mag = NAN, ang = NAN;
        ToPolar(c.re, c.im, mag, ang);
        EXPECT_NEAR(mag, c.mag, 1e-9 * std::max(1.0, c.mag));
        EXPECT_NEAR(ang, c.ang, 1e-9);
    }
}

TEST(Complex, ToRectAndBack) {
    double re, im;
    ToRect(2, -90, re, im);
    EXPECT_NEAR(re, 0, 1e-15);
    EXPECT_NEAR(im, -2, 1e-15);
    for (double ang : {-179.0, -45.0, 0.0, 30.0, 120.0, 180.0}) {
        SCOPED_TRACE(ang);
        double mag, back;
        ToRect(3, ang, re, im);
        ToPolar(re, im, mag, back);
        EXPECT_NEAR(mag, 3, 1e-12);
        EXPECT_NEAR(back, ang, 1e-9);
    }
}

// A typed magnitude and phase give parts that hold 15 digits of the
// magnitude: what was typed comes back, a quarter turn gives no 6E-17.
TEST(Complex, ToRectTypedKeepsWhatWasTyped) {
    const struct {
        double mag, ang, re, im;
    } cases[] = {
        {1, 30, 0.86602540378444, 0.5},
        {1, 90, 0, 1},
        {2, -90, 0, -2},
        {1.23456, 37.5, 0.97944229978995, 0.75155250979701},
        {1e-6, 180, -1e-6, 0},
        {0, 45, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mag << " @ " << c.ang);
        double re = NAN, im = NAN, mag = NAN, ang = NAN;
        ToRectTyped(c.mag, c.ang, re, im);
        EXPECT_NEAR(re, c.re, 1e-15 * c.mag);
        EXPECT_NEAR(im, c.im, 1e-15 * c.mag);
        ToPolar(re, im, mag, ang);
        EXPECT_NEAR(mag, c.mag, 1e-13 * c.mag);
        if (c.mag > 0) EXPECT_NEAR(ang, c.ang, 1e-12);
    }
}

TEST(Complex, ProductAndQuotient) {
    const struct {
        double re1, im1, re2, im2, mulRe, mulIm, divRe, divIm;
    } cases[] = {
        {1, 2, 3, -4, 11, 2, -0.2, 0.4},
        {0, 1, 0, 1, -1, 0, 1, 0},
        {-2, 0, 4, 0, -8, 0, -0.5, 0},
        {0, 0, 5, 5, 0, 0, 0, 0},
        // Division by zero gives 0 + j0, never Inf or NaN.
        {1, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.re1 << ", " << c.im1 << ") and (" << c.re2 << ", " << c.im2 << ")");
        double re = NAN, im = NAN;
        CMul(c.re1, c.im1, c.re2, c.im2, re, im);
        EXPECT_NEAR(re, c.mulRe, 1e-12);
        EXPECT_NEAR(im, c.mulIm, 1e-12);
        CDiv(c.re1, c.im1, c.re2, c.im2, re, im);
        EXPECT_NEAR(re, c.divRe, 1e-12);
        EXPECT_NEAR(im, c.divIm, 1e-12);
    }
}

TEST(Complex, CalcSwr) {
    const struct {
        int z0;
        double r, x, swr;
    } cases[] = {
        {50, 50, 0, 1},
        {50, 100, 0, 2},
        {50, 25, 0, 2},
        {50, 0, 30, 999},
        {50, 0, -1e6, 999},
        {75, 75, 0, 1},
        {50, 50, 50, 2.618033988749895},
        {50, -100, 0, -2},        // a negative resistance beyond z0: rho 3, negative SWR
        {50, -50, 0, -1},         // rho unbounded: the limit -1, not NaN
        {0, 0, 0, 1},             // load equal to the reference
        {50, 1e300, 1e300, 999},  // no overflow to NaN for huge parts
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "z0 " << c.z0 << " R " << c.r << " X " << c.x);
        const double swr = CalcSwr(c.z0, c.r, c.x);
        EXPECT_FALSE(std::isnan(swr));
        EXPECT_NEAR(swr, c.swr, 1e-9);
    }
}

TEST(Complex, SerPar) {
    const struct {
        double r, x, rp, xp;
    } cases[] = {
        {0, 50, 1e99, 50},
        {50, 0, 50, 1e99},
        {10, -20, 50, -25},
        {-10, 20, -50, 25},
        // Vanishing parts give 1e99 whatever their sign; an infinite
        // impedance has no admittance.
        {0, 0, 1e99, 1e99},
        {1e-13, -1e-13, 1e99, 1e99},
        {HUGE_VAL, 0, 1e99, 1e99},
        // A large finite impedance keeps its size (the squares overflowed
        // and read as an open).
        {1e200, -1e200, 2e200, -2e200},
        {1e300, 0, 1e300, 1e99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.r << ", " << c.x << ")");
        double rp = NAN, xp = NAN;
        SerPar(c.r, c.x, rp, xp);
        EXPECT_DOUBLE_EQ(rp, c.rp);
        EXPECT_DOUBLE_EQ(xp, c.xp);
    }
}

TEST(Complex, CplxStr) {
    const struct {
        double re, im;
        const char* unit;
        int width, form;
        const char* text;
    } cases[] = {
        {50, -25, "ohm", 5, 0, "50 - j 25 ohm"},
        {50, 25, "ohm", 5, 0, "50 + j 25 ohm"},
        {50, -25, "ohm", 5, -1, "55.9 ohm @ -26.6 \u00B0"},  // a negative angle: the digits of 26.6
        {50, 25, "ohm", 5, -1, "55.9 ohm @ 26.6 \u00B0"},
        {50, 25, "", 5, 0, "50 + j 25"},
        {10, 20, "ohm", 5, 1, "50 // j 25 ohm"},
        {10, -20, "ohm", 5, 1, "50 // - j 25 ohm"},
        {1.23456, -0.000123, "V", 6, 0, "1.2346 - j 1.2e-4 V"},
        {1e-5, 0, "V", 4, -1, "1e-5 V @ 0 \u00B0"},
        // Regression: a pure resistance read "50 // j 1.e99", an open
        // "5e21 // j 1e99" and a zero "0 @ 180". Infinite parts read "inf",
        // a zero has no angle and a short's parallel parts are zero.
        {0, 50, "", 5, 1, "inf // j 50"},
        {50, 0, "ohm", 4, 1, "50 // j inf ohm"},
        {HUGE_VAL, 0, "ohm", 4, 0, "inf + j 0 ohm"},
        {HUGE_VAL, 0, "ohm", 4, 1, "inf // j inf ohm"},
        {HUGE_VAL, 0, "ohm", 4, -1, "inf ohm @ 0 \u00B0"},
        {0, 0, "", 5, -1, "0"},
        {0, 0, "ohm", 4, 1, "0 // j 0 ohm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.re << ", " << c.im << ") unit '" << c.unit << "' width "
                                        << c.width << " form " << c.form);
        EXPECT_EQ(CplxStr(c.re, c.im, c.unit, c.width, c.form), c.text);
    }
}

// Regression: the main window read "-0 + j 3e-3 A" for -7.6 - j 3.4 mA and
// "-1e3 // -j 158" for a parallel form of -1431 ohm. Each number widens
// until it reads within a twentieth of itself, a current takes the unit of
// its size, and a part that is rounding beside the other reads 0.
TEST(Complex, FittedTextsReadAsTheirNumbers) {
    const struct {
        double re, im;
        int form;
        const char *fit, *current;
    } cases[] = {
        {-1431, -158, 0, "-1431 - j 158", ""},
        {-0.0076, -0.0034, 0, "-7.6e-3 - j 3.4e-3", "-7.6 - j 3.4 mA"},
        {-0.00049, -0.0045, 0, "-5e-4 - j 4.5e-3", "-0.49 - j 4.5 mA"},
        {-3.02e-9, -3.03e-9, 0, "-3e-9 - j 3e-9", "-3.02 - j 3.03 nA"},  // the same digits for both signs
        {2.9e-19, -3.1e-17, 0, "3e-19 - j 3e-17", "3e-10 - j 3e-8 nA"},
        {6e-17, -1, 0, "0 - j 1", "0 - j 1 A"},
        {0, 0, 0, "0 + j 0", "0 + j 0 A"},
        {9.7, -0.46, 0, "9.7 - j 0.46", "9.7 - j 0.46 A"},
        {0, -0.012, -1, "0.012 @ -90 \u00B0", "12 mA @ -90 \u00B0"},
        // An infinite part is no rounding beside the other (it read "0 + j 0").
        {HUGE_VAL, 5, 0, "inf + j 5", "inf + j 5 A"},
        {-HUGE_VAL, -0.012, 0, "-inf - j 0.012", "-inf - j 0.012 A"},
        {0.25, -HUGE_VAL, 0, "0.25 - j inf", "0.25 - j inf A"},
        {HUGE_VAL, -HUGE_VAL, 0, "inf - j inf", "inf - j inf A"},
        {HUGE_VAL, 0, 1, "inf // j inf", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.re << ", " << c.im << ") form " << c.form);
        EXPECT_EQ(CplxStr(c.re, c.im, "", 4, c.form), c.fit);
        if (*c.current) EXPECT_EQ(CurrentStr(c.re, c.im, c.form), c.current);
    }
    // A negative resistance's parallel form: its four digits and sign whole.
    EXPECT_EQ(CplxStr(-14.36, -157.6, "", 4, 1), "-1744 // - j 159");
    EXPECT_EQ(CurrentStr(1.5, 0, 0, 2), "1.5 + j 0 A ") << "a two-character unit field";
}

}  // namespace
