// The propagation side of the Generate dialog that needs no window: the
// great-circle bearing between two sites, the circuit frequencies the
// settings window hands over, the sunspot number of a month from the
// record data/sunspot.txt, and whether an earlier engine run's antenna
// file can stand in for a new run.
#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <vector>

// Initial great-circle bearing from location a to location b in whole
// degrees clockwise from north, 0..360 (359.5 and up give 360); 0 when the
// trimmed strings are equal. A location is the 17-character text of the
// settings window: " 52.37N     4.90E" (latitude N/S, longitude E/W, in
// degrees). Computed in single precision.
int GetBearing(const std::string& a, const std::string& b);

// The frequencies (MHz) of at least 1.8 MHz, in their order, packed to the
// front and each held to at most 30 MHz; the other places 0.
std::array<float, 8> CircuitFreqs(const std::array<float, 8>& given);

// The sunspot number of month (1..12) in the record's first line whose
// year (field 1, fields separated by blanks) is year; 0 when the year is
// not there or its number is not above 0.
int SunspotNumber(const std::vector<std::string>& record, const std::string& year, int month);

// Whether the antenna file was written after the model file, so that the
// engine run before a propagation run can be skipped. A file whose time
// cannot be read counts as the oldest.
bool AntennaNewer(const std::filesystem::path& model, const std::filesystem::path& antenna);
