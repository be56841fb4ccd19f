// The radiation-pattern reader: turns one pattern table of the engine
// listing (far field, or the surface-wave table of RP mode 1) into FarPat,
// keeping it within the point capacity, with the per-column maxima and
// ranges the windows scale with.
#pragma once
#include <string_view>

// Reads the rows of one pattern table from the listing (file kOutFile of
// run/ReadOut.h, positioned on the first data row; for a surface-wave table
// the line below the header already skipped) up to the table's end: an
// empty or all-blank line, a line beginning " **", or the end of the file.
// Points are written from PntCnt + 1 on and PntCnt becomes the new count.
//
// col is 0 for an ordinary load: every column of the row is stored. While
// CmpCount is above 0 the pattern window adds a compared pattern: only the
// table's column col (1..5) is read, into FarPat.Val column CmpCount, and
// the compared patterns share one maximum.
//
// A table larger than PntCap is reported; a stacked multi-step run
// (PatShape 1..3) then drops the step (NrSteps lowered), any other table is
// thinned by whole phi cuts (GridCnt[1] and PatAng[1] adjusted). A sweeper
// evaluation (OptMode above 0), whose listing is one step of the sweep,
// keeps its step: once its cut no longer fits the stack, the stack gives
// way and each evaluation's cut is read on its own (PatShape 0, the
// stacked axis back to one cut). With an average-gain request (last XNDA
// digit above 0) a hemisphere table is completed into full theta cuts.
// When PntCnt was 0 on entry the range rows of the main window are written
// (DeckView, RangeLabs).
//
// Returns the points kept in front of the table's own: PntCnt on entry, or
// 0 where the table started afresh.
int ReadPat(int col);

// Whether a listing line ends a pattern or near-field table: an empty or
// all-blank line (a line of blanks is not a row of zeros) or a line
// beginning " **" (a card echo).
bool PatTableEnd(std::string_view line);
