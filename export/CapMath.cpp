/*
 * Works out rectangles, page sizes, file names and legend entries from plain numbers and text,
 * keeping no state between calls. The constant palette is the only shared item, and the numbers
 * from LegendIndices are positions in it.
 */
#include "export/CapMath.h"

#include <cmath>
#include <cstdio>

#include "shell/lib/Fields.h"

PixelRect CapturePic(int left, int top, int width, int height, int frameTwips, double twipsPerPixel) {
    // Each value is rounded by itself: at 15 twips per pixel, a width of 3672 less two frames of
    // 30 is 3612 / 15 = 240.8, so 241.
    auto px = [twipsPerPixel](double twips) { return static_cast<int>(std::lround(twips / twipsPerPixel)); };
    return {px(left + frameTwips), px(top + frameTwips), px(width - 2.0 * frameTwips),
            px(height - 2.0 * frameTwips)};
}

PrintFit FitPage(double pictureW, double pictureH, double pageW, double pageH, bool fit) {
    const bool landscape = pictureH < pictureW;
    // An empty picture leaves here too, before its height is used as a divisor.
    if (!fit || pictureW <= 0 || pictureH <= 0) return {landscape, pictureW, pictureH};
    const double r = pictureW / pictureH;
    // The side that reaches the page edge first sets the size: on a 1000 x 1000 page, 800 x 400
    // has r = 2 and becomes 1000 x 500, while 400 x 800 becomes 500 x 1000.
    if (r >= pageW / pageH) return {landscape, pageW, pageW / r};
    return {landscape, pageH * r, pageH};
}

std::string SaveAllName(const std::string& chosen, int i) {
    // "pic01" with i = 2 gives start 1 and "pic03". A name of two characters is not cut, so "07"
    // with i = 0 gives "0707".
    const std::string tail = chosen.size() >= 2 ? chosen.substr(chosen.size() - 2) : chosen;
    const int start = static_cast<int>(Val(tail));
    const std::string name = chosen.size() > 2 ? chosen.substr(0, chosen.size() - 2) : chosen;
    char number[16];
    std::snprintf(number, sizeof number, "%02d", start + i);
    return name + number;
}

PixelRect NormalisedSelection(int x0, int y0, int x1, int y1) {
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

std::array<int, 7> LegendIndices(const std::string& firstLine) {
    std::array<int, 7> out{};
    const std::string line = firstLine.substr(0, 35);
    for (int k = 0; k < 7; ++k) {
        // Compared as a number first: a huge field must not be cast.
        const double index = Val(GetFld(line, -(k + 1), ""));
        // The bound 16 is the size of LegendPal, which SetSwatch indexes without a check of its
        // own; the two must change together.
        out[k] = index >= 0 && index < 16 ? static_cast<int>(index) : 0;
    }
    return out;
}

const std::array<Rgb, 16> LegendPal = {{{0, 0, 0},
                                        {255, 0, 0},
                                        {0, 255, 0},
                                        {255, 255, 0},
                                        {0, 0, 255},
                                        {255, 0, 255},
                                        {0, 255, 255},
                                        {220, 220, 220},
                                        {160, 165, 160},
                                        {255, 184, 0},
                                        {191, 255, 0},
                                        {160, 80, 0},
                                        {127, 152, 255},
                                        {255, 175, 175},
                                        {175, 231, 255},
                                        {255, 255, 255}}};

// Entry 0 is the lowest level. ShowLegend takes an empty first label as the sign that the letter
// has no legend.
std::array<std::string, 7> LegendLabels(const std::string& letter) {
    if (letter == "S") return {"< S1", ">= S1", ">= S3", ">= S5", ">= S7", ">= S9", "S9+20"};
    if (letter == "/") return {"< 12dB", "> 12 dB", "CW", "SSB", "RTTY", "B.C.", "> 80dB"};
    return {};
}
