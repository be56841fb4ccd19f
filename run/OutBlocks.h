// The block readers of the output reader and the state they share during
// one read of a listing. Internal to run/: ReadOut dispatches the keyword
// lines to these readers; each is called with the block's keyword line in
// line, may read further lines through LineIn, and leaves in line the last
// line it read (the dispatcher tests that line against the remaining
// keywords).
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "run/Results.h"

// Start columns of the fields of a data-card echo line.
struct EchoColumns {
    int name = 27;
    std::array<int, 4> i{29, 34, 40, 46};            // I1..I4 (widths 4, 5, 5, 5)
    std::array<int, 6> f{52, 65, 78, 91, 105, 117};  // F1..F6 (width 12)
};

// A pattern (RP) or near-field (NE, NH) request as the card echo gives it:
// what a table of its kind is read with. Each kind keeps its own, so that a
// table is read on its own grid whatever order the cards came in.
struct FieldRequest {
    bool set = false;                    // an echo of this kind was read in the shown run
    int kind = -9;                       // the PatKind it gives
    int xnda = -9;                       // RP: XNDA
    double dist = 0;                     // RP: RFLD, metres
    std::array<int, 3> counts{1, 1, 1};  // theta, phi (RP) or x, y, z (NE, NH) points, at least 1 each
    std::array<double, 3> steps{};       // degrees or metres
    long long points = 0;                // the points the engine prints (0 when a count is 0)
};

// The state of one read; none of it outlives the call.
//
// A listing may hold several runs: a deck that asks for results, then
// changes sources, loads or ground and asks again. The runs are counted
// from 1; a new one starts with a group of card echoes that asks for a new
// solution after results were printed. Only the run asked for (shown)
// fills the results; the cards of the runs before it that stay in force for
// it (sources, ground, loads, lines, frequencies) are taken as well.
struct OutRead {
    int column = 0;             // ReadOut's argument, handed to the pattern reader
    bool enhanced = false;      // the enhanced layout banner was seen
    bool nec4 = false;          // the NEC-4 layout banner was seen
    bool sweep = false;         // the steps read are those of a sweep
    bool stop = false;          // end the whole read after the current block
    int run = 1;                // the run the lines read belong to
    int shown = 1;              // the run whose sources and results are taken
    bool executed = false;      // the current run has printed results
    bool echoSeen = false;      // a card echo has been read
    bool commentsSeen = false;  // the engine's COMMENTS header has been read
    bool sweepInRun = false;    // the shown run has taken a sweep
    int sweepFrom = 0;          // its computations begun before that sweep's card (steps)
    bool closed = false;        // the shown run takes nothing more (a second sweep)
    bool listingStart = false;  // another listing began: its first card echoes begin a run
    bool past = false;          // the shown run's listing has ended: the runs are only counted
    bool again = false;         // the line read last is dispatched once more
    // Frequencies in MHz, held or not by flags: the engine computes at 0 MHz
    // too, so no value marks "none".
    bool freqTaken = false;               // Freq is the shown run's (or the runs' before it)
    std::optional<double> inheritedFreq;  // the frequency in force when the shown run began
    int steps = 0;                        // computations of the shown run begun
    bool dropped = false;  // the computation begun last lies past the step table: nothing of it is taken
    std::optional<double> pendingFreq;   // a frequency block of the shown run that no result followed yet
    std::vector<std::string> echoGroup;  // the card echoes read since the last other line
    std::vector<std::string> lastEnvironment;  // of the runs before the shown one
    bool environmentTaken = false;             // the shown run printed its own
    FieldKind field = FieldKind::Far;          // the table asked for when the shown run holds both
    FieldRequest far, near;                    // the latest requests of the shown run
    bool farHeld = false, nearHeld = false;    // the shown run printed such a table with points
    EchoColumns echo;
    // What the shown run's first step gave is marked by flags, not by a
    // value: a listing may hold any number, 0, a negative or NaN too.
    bool budgetTaken = false;               // its power budget is the one shown
    bool averageTaken = false;              // its average gain is the one shown
    bool currentsTaken = false;             // its segment currents are in the tables
    double rawScale = 1.0;                  // POWER / input power of the latest usable budget
    double savedScale = 1.0;                // that scale of the first budget
    double fillTotal = 0, factorTotal = 0;  // matrix fill and factor times, seconds
    double wavelength = 0;                  // of the first frequency step, metres (0 unknown)
    double maxX = 1e-9, maxY = 1e-9;        // largest |x| and |y| of the structure, metres
    int lastWireFirst = 0;                  // first segment of the latest wire line
    int comments = 0;                       // comment lines listed

    std::string lastCard;       // name of the card echo taken last
    bool matchingFeed = false;  // a source in force feeds a matching network (tag 9999)
};

// Whether the lines read now belong to the run whose results are taken.
inline bool Taking(const OutRead& r) { return r.run == r.shown && !r.closed && !r.past; }
// Whether the cards read now are in force for the shown run: those of the
// runs before it and its own.
inline bool InForce(const OutRead& r) { return r.run < r.shown || Taking(r); }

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

// A block of the solution begins: whether it is the shown run's (see
// ReadOut.cpp).
bool Executed(OutRead& r);

// The place of the next line of the listing, and of the line read last.
std::int64_t ListingOffset();
std::int64_t LastLineOffset();
// A table's rows lie from first up to the line at end that ends the table:
// a later read of the same listing that does not take the table passes
// over them.
void NoteRows(std::int64_t first, std::int64_t end);
// The rows of a table that is not taken, passed over up to the line that
// ends the table, which is then read as any other line.
void SkipTable(OutRead& r, std::string& line);
// A table whose rows from first on a reader has taken up to the line that
// ends it (a blank line or a card echo, whatever count its header gave):
// its rows are noted and that line is read as any other, as after
// SkipTable, so that a later read passing over the table goes on from the
// same line. A reader that took no row leaves the table to SkipTable.
void TableRead(OutRead& r, std::string& line, std::int64_t first);

// The message of MaxExceeded (shell/lib/Services.h), once for a listing.
void MaxExceededOnce(long n, const std::string& what, const std::string& setting);
// A warning (exclamation icon) once for a listing: a later read of the same
// listing, as for another of its runs, does not give it again.
void MessageOnce(const std::string& text);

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
// f (MHz) becomes the frequency shown: Freq, step 0, the wavelength and the
// main window's texts.
void TakeFrequency(OutRead& r, double f);
void ReadFrequency(OutRead& r, const std::string& line);
// A computation of the shown run begins at f (MHz): at a FREQUENCY block
// of a sweep, else at its first result (at the frequency of the block
// before it, or the one in force before the run). Each is a step; a run of
// one is step 0 alone.
void BeginStep(OutRead& r, double f);
void ReadInputs(OutRead& r, std::string& line);
void ReadCurrents(OutRead& r, std::string& line);
void ReadAverageGain(OutRead& r, const std::string& line);
void ReadBudget(OutRead& r, std::string& line);
void ReadPatternTable(OutRead& r, std::string& line);
void ReadNearTable(OutRead& r, std::string& line);
