// The input decks of the propagation package, written from a template in
// the package's keyword layout (a line's first 9 characters are its
// keyword) and the propagation settings strings ITS, ITSFR, XMT and RCV:
// the area-coverage deck for a map (PatOpt 0), and for the point-to-point
// plots the template copy plus the point-to-point deck
// <ItsDir>run/<program><plot letter>.dat. Lines end in CR LF.
#pragma once
#include <array>
#include <string>

// Reads the template on file number 1 and writes the deck (or the template
// copy) on file number 8; both stay open for the caller. program is
// "voacap", "icepac" or "rec533"; the current model's antenna file is
// ItsSub + shortName + antExt; letter is the plot kind "M", "T", "D" or "G".
// Leaves the number of plots the deck asks for in GridXYZ[3]. False when a
// point deck's .dat file could not be written (CloseF has said so).
bool WritItsDeck(const std::string& program, const std::string& shortName, const std::string& antExt,
                 const std::string& letter);

// The contour text of a "Parameter" line: "    0" when ITS field 14 reads
// 0, else "    7" and the seven colours, each followed by its level
// formatted "####0.00".
std::string FmtGain7(const std::array<double, 7>& levels, const std::array<std::string, 7>& colours);
