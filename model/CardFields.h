// Number fields of deck cards as the model reads them: real fields take the
// leading number of the field's text (none reads 0), integer fields are that
// number rounded to the nearest integer, halves to the even neighbour,
// within the 16-bit range of the deck's integer fields.
#pragma once
#include <string>

// x rounded (halves to even) and limited to -32768..32767.
int Int16Of(double x);
// x rounded (halves to even) and limited to the range of int (NaN gives 0).
int Int32Of(double x);

// Field n of a card line (GetFld numbering with the default separators:
// n < 0 an optional field, missing reads 0 silently).
double CardReal(const std::string& line, int n);
int CardInt(const std::string& line, int n);
// A count field (the segments of a wire, the cells of a patch): rounded as
// CardInt but held in full, within the range of int.
int CardCount(const std::string& line, int n);
