// The generic order of grid texts, shared by the grid's sort and the lists
// that sort their rows without a grid: texts that read as numbers compare
// as numbers, all others as texts.
#pragma once
#include <QString>

namespace platform {

// Whether text, without outer blanks, is a number; value gets it.
bool ReadsAsNumber(const QString& text, double* value = nullptr);

// -1, 0 or 1 as a sorts before, with or after b: by value when both read
// as numbers, otherwise by their characters.
int GenericCompare(const QString& a, const QString& b);

}  // namespace platform
