// The data file plot/Plot.txt that the pattern window hands to gnuplot:
// a row or plane of the near field, a cut or the whole far-field pattern.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "views/pattern/lib/NearField.h"

// The lines of plot/Plot.txt for a near-field export: code 1 the row
// pos[a2] with all four components, code 2 every row with component comp
// and an empty line after each row. Values are clipped at ceiling and
// divided by div.
std::vector<std::string> NearPlotLines(int code, const NearPlane& plane, const std::array<int, 3>& pos,
                                       int comp, double ceiling, double div);

// Writes lines to plot/Plot.txt (relative to the working folder, CR LF
// line ends); false when the file cannot be opened (OpenF has said so).
bool WritePlotFile(const std::vector<std::string>& lines);
// The name under which the plot items name the data file.
constexpr const char* kPlotFile = "plot/Plot.txt";

// The lines of plot/Plot.txt for a far-field export. code 1: the cut
// (vertical at phi index pj, else horizontal at theta index ti) as the
// angle and the five columns; code 2: every point as phi, theta and column
// col, theta index outside, an empty line after each theta. Angles are
// converted for display (CvtTheta, CvtPhi); with compass angles (AngStyle)
// the phi order starts after the smallest azimuth, so that it comes last.
// A value is (v - norm) held to at least floor - norm, divided by div; with
// div 0 no values are written.
std::vector<std::string> FarPlotLines(int code, bool vertical, int ti, int pj, int col, double norm,
                                      double floor, double div);
