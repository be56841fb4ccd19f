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
// Writes rows 1..SmithCnt into RootDir + SmithExportName; the relative name
// on success, "" when the file could not be created (reported by OpenF).
std::string ExportSmith(int form);

// What a Touchstone or GAM file gave.
struct SmithFileRead {
    std::vector<SmithPoint> rows;  // freq in MHz, r and x in ohm against the reference then in force
    double z0 = 0;                 // the file's reference impedance (ohm) when hasRef
    bool hasRef = false;
    bool notTouchstone = false;  // data before any usable option line: reading stopped there
    int skipped = 0;             // points left out: nan, or infinite where no impedance follows
};

// Reads the lines of a one-port Touchstone file. The option line is taken
// by its tokens in any order, with Touchstone's defaults (GHz, S, MA, R 50)
// for what it leaves out; comments ("!") and blank lines are skipped.
// z0 is the reference the rows are scaled by until the file gives one.
// Values may be "inf" and "nan": -inf dB is a perfect match, an infinite
// impedance the open circuit; a point with no impedance is skipped.
SmithFileRead ReadTouchstone(const std::vector<std::string>& lines, int z0);
// Reads the lines of a GAM file: the reference impedance, then frequency,
// |Γ| and the angle of Γ (degrees) three lines a point; blank lines skipped.
SmithFileRead ReadGam(const std::vector<std::string>& lines, int z0);

// The reference impedances the program takes (ohm).
constexpr int kMinRefImpedance = 1, kMaxRefImpedance = 32767;

// Imports the file at path (Touchstone, or GAM with gam set) as further
// points, or in place of the sweep with clear set (only once the file has
// opened and given points). Reports a reference out of range (then nothing
// changes), skipped points, a file that is no Touchstone file, and rows
// beyond MaxFreqSteps.
// False when the file could not be opened or nothing changed.
bool ImportSmith(const std::string& path, bool gam, bool clear);
