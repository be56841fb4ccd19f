// The currents of chosen tags as curves for gnuplot: the data file
// plot/Plot.txt (CR LF lines, one block per curve) and the plot items that
// name its blocks.
#pragma once
#include <string>

// The question and its answer's syntax: tags separated by "," (curves laid
// over one another) or "+" (curves appended along the x axis); "*" every
// tag.
inline constexpr const char* kPlotPrompt =
    "Enter tag-nrs (separated by ',' (overlay) or '+' (append)) for current(s) to plot";

struct CurrentPlot {
    std::string Data;    // the file's text
    std::string Items;   // gnuplot plot items, joined by ", "
    std::string YLabel;  // the unit of the values, or "degrees"
    int Curves = 0;
};

// The curves for the answer (trimmed, not empty) of plot kind 1 magnitude,
// 2 phase, 3 real part, 4 imaginary part, from the segment currents of
// WireTab (PowScale applied; phases in degrees). A new curve begins where
// the tag changes between written rows; at most 17 curves.
CurrentPlot MakeCurrentPlot(const std::string& answer, int kind);

// The plot's title: "dipole : Current-Magnitude".
std::string CurrentPlotTitle(const std::string& modelName, int kind);
