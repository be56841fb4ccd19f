// The arithmetic of the capture window, free of widgets: where a picture
// box's inside lies, how a picture fits a printed page, the names of a
// saved list and the map legend's colours.
#pragma once
#include <array>
#include <string>

struct PixelRect {
    int left, top, width, height;
};

// The inside of a picture box (place and size in twips) on a form at
// twipsPerPixel, each side inset by the window frame width (twips).
PixelRect CapturePic(int left, int top, int width, int height, int frameTwips, double twipsPerPixel);

// A picture's place on a page of pageW x pageH: landscape when the picture
// is wider than high; with fit, as large as the page allows at the
// picture's proportions, else at its own size.
struct PrintFit {
    bool landscape;
    double width, height;
};
PrintFit FitPage(double pictureW, double pictureH, double pageW, double pageH, bool fit);

// Save all: the chosen name's last two characters give the first number
// (0 when they are no number) and are cut off when the name is longer;
// file i is the name and the number (at least two digits).
std::string SaveAllName(const std::string& chosen, int i);

// A selection dragged in any direction as a rectangle of positive size.
PixelRect NormalisedSelection(int x0, int y0, int x1, int y1);

// The map legend: seven colour indices from the first line of colors.con
// (its first 35 characters, fields split by commas, blanks or tabs; a
// missing field or one that is no number is 0).
std::array<int, 7> LegendIndices(const std::string& firstLine);
struct Rgb {
    int r, g, b;
};
extern const std::array<Rgb, 16> LegendPal;
// The legend's labels for the output letter; empty for other letters.
std::array<std::string, 7> LegendLabels(const std::string& letter);
