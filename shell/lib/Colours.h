// Colour schemes and pick lists: two readers of user-editable files in
// data/. A colour scheme data/xcol<d>.ini holds the graded colours with
// which currents, near fields, 3D surfaces and legends are painted, one
// colour a line ("red,green,blue", 0..255, "!" lines are comments). A pick
// list (data/ground.txt, conduc.txt, dielec.txt) holds named values, one
// "name=value" a line, which the editors offer in their combo boxes.
#pragma once
#include <array>
#include <string>

// The colour scheme loaded last, indexes 0..127; only 0..ColMax are in use,
// entries above keep the colours of the scheme loaded before.
extern std::array<double, 128> ColRgb;              // packed red + 256 green + 65536 blue
extern std::array<std::array<int, 3>, 128> ColTab;  // red, green, blue, 0..255 each
extern int ColMax;                                  // highest index loaded, at least 0

// Loads the scheme of the command code 848..857 (Alt+0..Alt+9):
// data/xcol<code - 848>.ini. A file that cannot be opened is reported and
// leaves the current scheme; a line with fewer than three numbers gets the
// field reader's message and 0 for the missing ones; lines after the 128th
// colour are ignored.
void ReadColors(int code);

// The names and values of a pick list in file order, each list joined by
// "|"; both empty when the file is missing (silently) or has no entries.
// An entry without a value gets the field reader's message and "*".
struct PickList {
    std::string Names;
    std::string Values;
};
PickList ReadPick(const std::string& file);
