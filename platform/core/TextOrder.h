// The generic order of grid texts, shared by the grid's sort and the lists
// that sort their rows without a grid: texts that read as numbers compare
// as numbers and before all others, which compare as texts. "NaN" and
// "inf" are texts: they have no place among the numbers. And texts
// compared without regard to case.
#pragma once
#include <QString>
#include <string>

namespace platform {

// Whether text, without outer blanks, is a finite number; value gets it.
bool ReadsAsNumber(const QString& text, double* value = nullptr);

// -1, 0 or 1 as a sorts before, with or after b: by value when both read
// as numbers, a number before a text, two texts by their characters.
int GenericCompare(const QString& a, const QString& b);

// The text in capitals by Unicode's rules (UTF-8 in and out), so that
// texts in any language compare without regard to case.
std::string Capitals(const std::string& utf8);

}  // namespace platform
