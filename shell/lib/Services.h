// Small services many windows share: the capacity warning, the yes/no
// question, the editor caption and the hand-over of a plot to gnuplot.
#pragma once
#include <functional>
#include <string>

// The plot request that the gnuplot plotting window reads. GnuPlot fills
// the first seven cells; the requesting window sets the options itself
// before the call. Flags are -1 (on) / 0 (off).
extern int GplNew;              // a new request waits; the plotting window clears it
extern int GplErr;              // gnuplot reported an error; nothing is sent while set
extern int GplMode;             // 0 two-dimensional plot, -1 three-dimensional surface
extern std::string GplTitle;    // plot title
extern std::string GplXLabel;   // x-axis label
extern std::string GplYLabel;   // y-axis label
extern std::string GplY2Label;  // 2D: second y axis; 3D: z axis
extern std::string GplItems;    // gnuplot plot items joined by ","
extern int GplSurfOpt;          // 3D points not on a grid
extern int GplFixX;             // x autoscale ends at the data range
extern int GplFixY;             // "Max Y-axis" checked at a new request
extern int GplFixZ;             // "Max Z-axis" checked at a new request
extern int Gpl3DGrid;           // 3D: the surface drawn over a grid
void ResetGplReq();

// The plotting window, installed by the export subsystem: show it without
// waiting, then compose and send the plot.
struct PlotWindowLink {
    std::function<void()> show;
    std::function<void()> plot;
};
void SetPlotWindow(PlotWindowLink link);

// The gnuplot program: GplDir + "bin/gnuplot" when that exists, else
// "gnuplot" from PATH; empty when neither is there.
std::string GnuplotProgram();

// "Max-number of <n> <what> exceeded," and, after an empty line,
// "Increase setting: 'Max-nr <setting>'." in a warning box.
void MaxExceeded(long n, const std::string& what, const std::string& setting);
std::string MaxExceededText(long n, const std::string& what, const std::string& setting);

// A Yes/No box with the icon given (platform::MsgButtons); an empty title
// gives the program's name. True when Yes was chosen.
bool AskYesNo(const std::string& title, const std::string& question, int icon);

// Caption of the editor windows: "dipole.nec - Geometry Edit (file changed)".
std::string EdCaption();

// Hands the plot of plot/Plot.txt (written by the caller) to the plotting
// window; without gnuplot, says so and shows the data file in the text
// editor. mode 0 a 2D plot, -1 a 3D surface.
void GnuPlot(int mode, const std::string& title, const std::string& items, const std::string& xLabel,
             const std::string& yLabel, const std::string& y2Label);

// Does nothing; some windows call it where they have nothing to do.
template <class T>
void NoOp(T&) {}
