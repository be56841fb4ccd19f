// The output reader: reads the engine's listing of the current model and
// rebuilds the model tables in segment mode (one WireTab row per segment)
// and the result tables (FreqTab, SrcTab results, currents, power budget,
// far-field or near-field points) from it.
//
// The listing is read through file number kOutFile with LineIn, which the
// block readers (structure, steps, patterns, near fields) share: each is
// called with the file positioned just below its block's header line and
// leaves it after the last line it consumed. Columns are 1-based; a field
// is read with the lenient number parse (Val of shell/lib/Fields.h), so a
// malformed field reads as 0 and never stops a read.
//
// What the reader shows in the main window goes to two records: the texts
// a deck read shows as well (file name, frequency, counts, lists, range
// captions and boxes) to DeckView (model/DeckView.h, with RangeLabs), the
// run's own (time, power budget, average gain) to MainFields.
#pragma once
#include <string>
#include <string_view>

#include "run/MainFields.h"
#include "run/Results.h"

// The file number of the listing while the reader runs.
constexpr int kOutFile = 1;

// Reads the listing of the current model: out/<ModelName>.out below the
// root folder, or the model file itself when ModelExt is ".out". column is
// 0 except for the pattern window adding a compared pattern, which passes
// the FarPat column 1..5 to take (handed on to ReadPat). run is the run of
// a listing of several runs whose sources and results are taken (the
// first when the listing holds fewer); RunShown and RunCount (Results.h)
// tell which it was. field is the table taken when the run holds a far
// field and a near field (the other when it holds only that one);
// RunHasFar and RunHasNear tell what it holds. Returns -1 when the listing
// was read, 0 when it cannot be opened (silently), 0 when it holds no
// listing (no comment heading, structure, card echo or result: empty, or
// other text; a box names it, once for the file) and 0 when it holds no
// run time while the optimizer runs.
double ReadOut(int column, int run = 1, FieldKind field = FieldKind::Far);

// What loading a model starts from, in the main loop's load step and the
// batch window's row load alike: no compared pattern (the listing read next
// is the model's own, not one to compare), no model, steps or points, no
// forward direction (the reader takes the pattern maximum's), nothing read
// yet, the optimizer idle and the total gain shown.
void ClearForLoad();

// Forgets what the reader keeps of the listing it read last (its rewrite,
// where its tables lie, the messages it gave), as at start.
void ForgetListing();

// The path ReadOut reads for the current model.
std::string OutPath();

// Reads the next line of input file n into line, without its line end
// (CR, CR LF or LF). False, with line empty, at the end of the file. While
// ReadOut runs, file kOutFile is read through its own buffer, so every
// listing reader must read it through LineIn and test its end with LineEof.
bool LineIn(int n, std::string& line);
// True when nothing is left to read in file n (also when it is not open).
bool LineEof(int n);

// Whether the message about what the tables cannot hold (steps, segments,
// points) is still to be given: once for a listing, so that a later read of
// the same listing, as for another of its runs, does not give it again.
bool NotToldYet(const std::string& text);

// Whether x lies in lo..hi (both inclusive); with lo > hi the range wraps
// through the end of the scale: x >= lo or x <= hi.
bool InRange(double x, double lo, double hi);

// The field of w characters at 1-based column c of a listing line, and its
// number by the lenient parse (0 when the line is shorter or has none).
std::string_view FieldAt(std::string_view line, int c, int w);
double NumAt(std::string_view line, int c, int w);
// NumAt, with an infinity as printf writes it ("INF", "-INF": the engine's
// impedance of a source that draws no current) read as infinite, and a
// "nan" or "-NAN" (a budget of no input power) as NaN, not as 0.
double ValueAt(std::string_view line, int c, int w);
// The same number rounded to the nearest integer, halves to even, held to
// the int range.
int IntAt(std::string_view line, int c, int w);
// Whether the text at 1-based column c equals word exactly.
bool KeyAt(std::string_view line, int c, std::string_view word);
