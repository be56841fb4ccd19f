// What the propagation settings window shows and hands back, without the
// window: rows of the package's place lists and antenna files, the
// location text of a place, the button captions, and the sort of the rows.
#pragma once
#include <array>
#include <string>
#include <vector>

using ItsRow = std::array<std::string, 4>;

// The places of a place list (its header ends at the first line beginning
// with "|"): name, nation (up to column 40), and, for lines of at least 60
// characters, latitude (columns 43..50) and longitude (columns 53..60).
std::vector<ItsRow> GeoRows(const std::vector<std::string>& lines);
ItsRow GeoRow(const std::string& line);

// The 17-character location text of a latitude and a longitude cell
// (degrees in characters 1..3, minutes in 5..6, the hemisphere last):
// " 52.37N     4.90E". Cells too short give blanks where they lack text.
std::string LocationText(const std::string& lat, const std::string& lon);

// A row of an antenna file: the file name, the type (the number in
// characters 2..6 of the last of the first four lines, in the Str form),
// the part of line 1 before ":" and the description after it (all of line
// 1 when it has no ":").
ItsRow AntennaRow(const std::string& fileName, const std::vector<std::string>& firstLines);

// A button caption: the first 12 characters in lower case, with "'", "!"
// and "," made blanks, which the settings strings would read as a comment
// or a field end.
std::string ItsCaption(const std::string& text);

// Rows sorted by column col as case-sensitive text, stably.
void SortRows(std::vector<ItsRow>& rows, int col, bool ascending);
