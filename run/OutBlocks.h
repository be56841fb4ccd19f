// The block readers of the output reader and the state they share during
// one read of a listing. Internal to run/: ReadOut dispatches the keyword
// lines to these readers; each is called with the block's keyword line in
// line, may read further lines through LineIn, and leaves in line the last
// line it read (the dispatcher tests that line against the remaining
// keywords).
#pragma once
#include <array>
#include <string>

// Start columns of the fields of a data-card echo line.
struct EchoColumns {
    int name = 27;
    std::array<int, 4> i{29, 34, 40, 46};            // I1..I4 (widths 4, 5, 5, 5)
    std::array<int, 6> f{52, 65, 78, 91, 105, 117};  // F1..F6 (width 12)
};

// The state of one read; none of it outlives the call.
struct OutRead {
    int column = 0;         // ReadOut's argument, handed to the pattern reader
    bool enhanced = false;  // the enhanced layout banner was seen
    bool nec4 = false;      // the NEC-4 layout banner was seen
    bool sweep = false;     // the listing holds the steps of a sweep
    bool stop = false;      // end the whole read after the current block
    EchoColumns echo;
    double firstBudget = 0;                 // radiated power of the first power budget read, watts
    double rawScale = 1.0;                  // POWER / input power of the latest usable budget
    double savedScale = 1.0;                // that scale of the first budget
    double fillTotal = 0, factorTotal = 0;  // matrix fill and factor times, seconds
    double averageGain = 0;                 // average power gain read in this call
    double wavelength = 0;                  // of the first frequency step, metres (0 unknown)
    double maxX = 1e-9, maxY = 1e-9;        // largest |x| and |y| of the structure, metres
    int lastWireFirst = 0;                  // first segment of the latest wire line
    int comments = 0;                       // comment lines listed
};

// The usable rows of the wire table (WirCap, or fewer while the table is
// smaller).
int RowCap();
// The line without its leading blanks.
std::string LeftTrim(const std::string& line);
// Adds a line to the main window's environment list while it holds fewer
// than 16 lines.
void AddEnvironment(const std::string& text);
// Reads the next line into line; false (line empty) at the end of the file.
bool NextLine(std::string& line);
// Reads n lines (fewer at the end of the file); false when the file ended.
bool SkipLines(int n, std::string& line);

// Structure echo (model rebuilt in segment mode).
void ReadStructure(OutRead& r, std::string& line);
void ReadPatchAreas(std::string& line);
void ReadJunctions(std::string& line);
void ReadSegmentation(OutRead& r, std::string& line);
void ReadCardEcho(OutRead& r, const std::string& line);
void ReadNetwork(std::string& line);
// Closing steps: extents, transmission-line list lines, loads as R + jX,
// transmission-line end marks.
void FinishStructure(const OutRead& r);

// Run results.
void ReadFrequency(OutRead& r, const std::string& line);
void ReadInputs(OutRead& r, std::string& line);
void ReadCurrents(const OutRead& r, std::string& line);
void ReadAverageGain(OutRead& r, const std::string& line);
void ReadBudget(OutRead& r, std::string& line);
void ReadPatternTable(OutRead& r, std::string& line);
void ReadNearTable(OutRead& r);
