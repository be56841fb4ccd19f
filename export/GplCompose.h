// The gnuplot command sequence of one plot: a pure function of the plot
// request and the plotting window's option controls. Widget-free, so the
// sequence can be checked against gnuplot without a window.
#pragma once
#include <array>
#include <string>
#include <vector>

// A snapshot of the plot request cells (shell/lib/Services.h).
struct GplRequest {
    bool isNew = false;  // GplNew
    int mode = 0;        // 0 2D, -1 3D
    std::string title, xLabel, yLabel, y2Label, items;
    bool surfOpt = false, fixX = false, fixY = false;
};
GplRequest CurrentGplRequest();

// The option controls the composition reads (and, at a new request or a
// change of the map view, sets).
struct GplOptions {
    bool logX = false, logY = false, y2 = false, y2Grid = false, fixY = false, grid = true;
    bool map = false, pm3d = false, logZ = false, fixZ = false, contour = false, surfColors = false,
         makeSurface = false;
    bool makeSurfaceEnabled = false, pm3dEnabled = true, contourEnabled = true;
    int style = 0;    // index into GplStyles
    int smooth = 0;   // 0 none, 1..2 the mode's methods (GplSmoothing)
    int palette = 0;  // Colorstyle entry 0..9
    int color = 1, pointType = 1, lineWidth = 1;
    int size = 10, sizeMax = 12;
    int contours = 2;  // Nr-cont.: 2 to the power of it contour levels
};

// What the composition keeps between calls.
struct GplPlotState {
    std::string plotText;  // the composed items, without the last item's style
    int itemCnt = -1;      // items in plotText; -1 after a new request
    int reqItemCnt = 0;    // items of the request
    bool mapOn = false;    // the map view is applied
    // Where each item added with Add plot begins in plotText (Rem plot cuts there).
    std::vector<std::size_t> addedStarts;
};

extern const std::array<const char*, 7> GplStyles;
// The Smooth list's entries in the mode given (entry 0 "- none -").
std::array<const char*, 3> GplSmoothing(int mode);
struct GplColorstyle {
    const char* text;
    const char* formula;  // empty: the palette file data/xdefc.ini
};
extern const std::array<GplColorstyle, 10> GplColorstyles;

// The options of a new request.
void ResetGplOptions(const GplRequest& request, GplOptions& options);

// "set <text>" when on, else "unset <text>".
std::string SetUnset(const std::string& text, bool on);

// The style suffix of item i.
std::string PltStyle(const GplRequest& request, const GplOptions& options, int i);

// The whole command sequence, beginning with an empty line and ending with
// the plot or splot command. A new request resets options and state first.
std::vector<std::string> ComposeGplot(const GplRequest& request, GplOptions& options, GplPlotState& state);

// Splits plot items at the commas outside single- or double-quoted text.
std::vector<std::string> SplitGplItems(const std::string& items);

// Add plot and Rem plot on the composed items.
void AddGplItem(const GplRequest& request, GplOptions& options, GplPlotState& state, const std::string& item);
void RemGplItem(GplOptions& options, GplPlotState& state);

// v brought into 1..m: the Color bar wraps when plots are added or removed.
int mdu(int v, int m);

// Save plot: the lines that make gnuplot write <stem>.plt and <stem>.sav
// (stem: the folder and the name, without an extension).
std::vector<std::string> SavePlotLines(int mode, const std::string& stem);

// Open plot: mode, title and labels read from a saved .sav text.
struct GplSaved {
    int mode;
    std::string title, xLabel, yLabel;
};
GplSaved ReadGplSav(const std::string& text, int mode);

// gnuplot's palette-file rows written to data/xdefc.ini: gray level and
// red, green, blue in 0..1.
std::string GplPaletteFile();
