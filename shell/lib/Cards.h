// NEC card lines built from numbers. Every field is preceded by sep, written
// unchanged (a TAB, ", " or a blank, as the deck writer chooses); integers
// are plain digits with their "-", reals come from FmtNum in width 10, or in
// width 9 when the first line is too long.
#pragma once
#include <string>
#include <string_view>

// Two integers and up to seven reals (GW, GA, GH, GM, GR, GS, GX, SP, SM):
// f1..f5 always, f6 when f6 or f7 is not 0, f7 when it is not 0. A line of
// 76 characters or more is built once more with width 9.
std::string Card2I(std::string_view name, int i1, int i2, double f1, double f2, double f3, double f4,
                   double f5, double f6, double f7, std::string_view sep);

// Four integers and up to six reals (EX, LD, TL, NT, FR, RP, GN, GD ...):
// f1 and f2 always, then f3..f6 up to the last non-zero one. A line longer
// than 80 characters is built once more with width 9.
std::string Card4I(std::string_view name, int i1, int i2, int i3, int i4, double f1, double f2, double f3,
                   double f4, double f5, double f6, std::string_view sep);
