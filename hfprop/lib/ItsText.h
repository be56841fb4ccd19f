// Fixed-column text of the package's files: columns are 1-based character
// positions, and a line shorter than the columns asked for reads blanks
// there and is padded before columns are replaced, so nothing is read or
// written out of range.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// The characters of line, each as its bytes: a UTF-8 sequence is one
// character, every other byte (a single-byte code page) one as well.
std::vector<std::string> Characters(std::string_view line);
// Columns from..to of line; blanks where the line is shorter.
std::string Cols(std::string_view line, int from, int to);
// line with text written over the columns from on (padded with blanks first
// when the line is shorter).
std::string PutCols(std::string line, int from, std::string_view text);
// text with blanks in front up to width, or its first width characters.
std::string RJust(std::string_view text, int width);
// text with blanks behind up to width, or its first width characters.
std::string LJust(std::string_view text, int width);
// The nearest whole number, halves to even.
int RoundEven(double x);
