// Number formatting: the one mask formatter and the general number forms
// that every deck, settings value, listing, label and grid text goes
// through. Every result is locale-free ("." is the decimal point).
//
// Masks: optional literal characters in front (" ", "-"), the integer
// places ("0" always written, "#" only when significant; as many digits as
// the value needs are written), an optional "." (always written when
// present), decimal places ("0" always, "#" trailing zeros dropped), an
// optional exponent "e-0", "e-00", "e+0" ("-": a sign only when negative;
// "+": always a sign; the number of "0" the least exponent digits; "E"
// writes an upper-case letter), then optional literal characters.
// Rounding: half away from zero, decided on the value's decimal text of 15
// significant digits (2.675 with "0.00" gives 2.68). A negative value that
// rounds to zero is written without its "-".
#pragma once
#include <string>
#include <string_view>

// x in at most width characters (a rounding carry may add one), as many
// decimals as fit (at most ten), exponent form when the fixed form does not
// fit, "***" ("****" when negative) cut to width when nothing fits; no
// trailing "." and no padding. A width below 1 gives "", a non-finite x the
// asterisks.
std::string FmtNum(double x, int width);

// The least width from width on (12 at the most) at which FmtNum(x, ·)
// reads back within near of x: the width where a fixed one would make x
// read as another number ("-0" for -0.012 in width 4).
int NumWidth(double x, int width, double near);
// NumWidth with near a twentieth of x: the width at which a value shown
// reads as itself ("-1431", not "-1e3" for width 4; "-5.e-3", not "-0").
int NearWidth(double x, int width);
// What a number without a value (NaN: a listing's "-nan") reads as wherever
// one is shown.
inline constexpr const char* kUndefinedText = "undefined";
// The one form of a number shown to the user, in every window's readouts,
// value boxes and labels: FmtNum(x, NearWidth(x, width)), so that it reads
// within a twentieth of itself however large or small ("14223", not "1.e4";
// "1e300", not "inf"); a negative x reads as "-" before the text of |x|
// (the same digits for both signs); an infinite x reads "inf" or "-inf", a
// NaN kUndefinedText.
std::string FmtNumNear(double x, int width);
// Half the last decimal of a coordinate in a listing, which writes them in
// metres with four decimals.
constexpr double kCoordHalfPlace = 0.00005;  // metres
// A grid coordinate as text: FmtNum(x, width) widened (up to 12
// characters) until it lies within a twentieth of the grid step of x, so
// that it never reads as a neighbouring point (-0.5 on a 0.5 grid is "-0.5",
// not "-1"); with a step of 0 (one point along the axis) within place, half
// the listing's last decimal in x's unit (Y=1234.5, not "1235").
std::string CoordText(double x, double step, int width, double place);

// FmtNum(x, width) followed by blanks up to width characters.
std::string FmtNumR(double x, int width);

// n formatted with the mask, blanks in front up to the mask's length; a
// longer text is returned whole.
std::string FmtInt(int n, std::string_view mask);

// x formatted with the mask, blanks in front up to the mask's length, or cut
// to its first mask-length characters when longer (fixed-column files).
std::string FmtFix(double x, std::string_view mask);

// x formatted with the mask, or with an empty mask in the general number
// form: up to 15 significant digits, trailing zeros dropped, a leading "0"
// before the point ("0.5"), fixed for 1e-4 <= |x| < 1e15 (judged after the
// rounding to 15 digits), otherwise an exponent "E+20", "E-05" (sign always,
// at least two digits). Non-finite values give "NaN", "Inf" or "-Inf".
std::string FmtDbl(double x, std::string_view mask = {});

// The shortest text that reads back to exactly x (fixed or exponent form,
// "1e-05" style); for numbers written in place of a value the user did not
// type, so that a save changes no value.
std::string FmtShortest(double x);

// The double that a single-precision value stands for: its shortest
// decimal text read back (0.01f gives 0.01, not 0.0099999998), so that a
// value read from a listing formats as the listing wrote it.
double SngDecimal(float x);

// The number-to-text form of messages, logs and settings values: the
// general form with one blank in front of a non-negative value and no "0"
// before the point (50 -> " 50", 0.89 -> " .89", -0.5 -> "-.5",
// 1e20 -> " 1E+20").
std::string Str(double x);

// Str for a single-precision value: 7 significant digits, exponent form
// from 1e7 on.
std::string StrSng(float x);
