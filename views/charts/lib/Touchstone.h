// The Smith chart's points as files: one-port Touchstone files in four forms
// and GAM files, written from and read back into FreqTab rows. The readers
// take text lines and give the points; the import and export apply them to
// FreqTab and the files under the root folder. No widgets: the window asks
// the questions and shows the results.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "views/charts/lib/SmithOverlay.h"

// The last FreqTab row the Smith chart shows: rows 1..NrSteps are the sweep,
// the rows above points added by hand (Eff -1) or by an import (Eff -2, -3
// ..., one id per import).
extern int SmithCnt;

// Whether the sweep rows hold a series an import took as the sweep (there
// was none); a full deck read clears it.
extern bool SweepImported;
// The steps of FreqTab the charts show as the sweep: NrSteps while a
// listing's results are loaded or a sweep was imported, else none. A deck
// read over the results leaves its own planned steps in NrSteps and the
// results read before in the table: they belong to no model loaded.
int SweepSteps();

// Rows 0..SmithCnt of FreqTab for the source SrcSel.
std::vector<SmithPoint> SmithRows();
// The ZRe/ZIm column of SrcSel, and the rows the chart may fill.
int SmithColumn();
int SmithCapacity();

// Export forms: 0 Z RI, 1 Z MA, 2 S MA, 3 S DB (Touchstone), 4 GAM.
constexpr int kSmithGamForm = 4;

// plot/<model><suffix>.txt, or plot/<model>.gam, relative to the root.
std::string SmithExportName(int form, const std::string& modelName);
// The file's lines for the rows (1..n, row 0 is not written) against the
// reference impedance z0.
std::vector<std::string> SmithExportLines(int form, const std::vector<SmithPoint>& rows, int z0);
// What the user is told of rows (1..n) without a value (the results hold
// none: written as "nan"); "" when every row has one.
std::string NoValueNote(const std::vector<SmithPoint>& rows);
// Writes rows 1..SmithCnt into RootDir + SmithExportName; the relative name
// on success, "" when the file could not be created (reported by OpenF).
std::string ExportSmith(int form);

// What a Touchstone or GAM file gave.
struct SmithFileRead {
    std::vector<SmithPoint> rows;  // freq in MHz, r and x in ohm against the reference then in force
    double z0 = 0;                 // the file's reference impedance (ohm) when hasRef
    bool hasRef = false;
    int skipped = 0;    // points left out: nan, or infinite where no impedance follows
    std::string error;  // why nothing is imported, naming the line; "" when the file reads
    bool said = false;  // the file could not be read, and the read said so
};

// Reads the lines of a one-port Touchstone file. The option line is taken
// by its tokens in any order, with Touchstone's defaults (GHz, S, MA, R 50)
// for what it leaves out; comments ("!") and blank lines are skipped.
// z0 is the reference the rows are scaled by until the file gives one.
// Values may be "inf" and "nan": -inf dB is a perfect match, an infinite
// impedance the open circuit; a point with no impedance is skipped. Every
// other line must be a data line of exactly three numbers after the option
// line: the first that is not (junk, a row cut short, binary data, data
// before the option line, an option line of another kind or a reference
// out of range) stops the reading with error naming it.
SmithFileRead ReadTouchstone(const std::vector<std::string>& lines, int z0);
// Reads the lines of a GAM file: the reference impedance, then frequency,
// |Γ| and the angle of Γ (degrees) three lines a point; blank lines skipped.
// A line that is no number, or a last point cut short, is the error.
SmithFileRead ReadGam(const std::vector<std::string>& lines, int z0);

// The reference impedances the program takes (ohm).
constexpr int kMinRefImpedance = 1, kMaxRefImpedance = 32767;

// Reads the whole file at path (Touchstone, or GAM with gam set) and checks
// it, nothing changed yet: the error then names the file and its line (or
// says the file holds no points).
SmithFileRead ReadSmithFile(const std::string& path, bool gam);
// Imports what a file read gave as further points, or in place of the
// sweep with clear set. A read with an error shows it in one box and
// changes nothing. Reports skipped points and rows beyond MaxFreqSteps.
// False when nothing could be imported.
bool ImportSmith(const SmithFileRead& read, bool clear);
// Both steps at once.
bool ImportSmith(const std::string& path, bool gam, bool clear);
