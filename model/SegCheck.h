// The segment check: the segmentation of the current model against the
// rules the engines need for reliable results (segment length and radius
// against the wavelength, length against radius, length and radius ratios
// across junctions, sources and loads next to open wire ends, the largest
// patch area). Findings are errors or warnings; they mark WireTab.Flags
// (bit 0 error, bit 1 warning; the mask 252 keeps the other bits), go into
// the report <model folder>Model.log, or into the text the wire
// information window shows for one row.
//
// The junction, source and load rules need the connections of the engine
// listing and run only in segment mode (OutLoaded -1). In deck mode the
// length and radius rules take each wire's length over its segment count.
#pragma once
#include <string>

// Modes besides 0 (all rules) and 1..7 (one rule: segment length, radius,
// length/radius, junction length, junction radius, junction length/radius,
// patch area); a negative mode -n checks row n alone for the wire
// information window.
constexpr int kSegCheckReport = 9;   // all rules, and the report Model.log
constexpr int kSegCheckReset = 99;   // clear every mark and menu check
constexpr int kSegCheckBatch = 100;  // all rules silently, stop at the first error

// Runs the rules of the mode. True when no error was found (warnings alone
// keep it true); mode 99, and a rule shown already (which switches its
// display off), give false. Modes 0..7 check their item of the geometry
// window's check menu and set its caption (model/GeoFields.h).
bool SegCheck(int mode);

// The findings of the last one-row call (mode -n) on row n, one message a
// line, lines separated by CR LF; what the wire information window shows.
extern std::string SegRowFindings;
