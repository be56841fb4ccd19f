// The antenna file of the propagation package, written from the engine
// listing of the current model (out/<ModelName>.out): function 13 gives a
// type 13 file (total gain at one frequency, 360 azimuths x 91
// elevations), function 14 a type 14 file (one azimuth, 30 frequencies x 91
// elevations). Lines end in CR LF; the last line has no line end.
#pragma once
#include <string>

// Writes folder + name + ext from the listing. -1 when the file was written
// with exactly the values its type needs; otherwise 0, after a box that
// says why, and no file is left. The busy pointer stays set.
int WritItsAnt(const std::string& folder, const std::string& name, const std::string& ext);
