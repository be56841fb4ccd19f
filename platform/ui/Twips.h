// Positions and sizes in twips, the unit in which the windows give the
// places of their controls. Differs from the original platform: one pixel is
// always 15 twips, whatever the screen's resolution, so layouts do not
// depend on the desktop's scaling.
#pragma once
#include <cmath>

class QWidget;

namespace platform {

constexpr int kTwipsPerPixel = 15;

// Nearest whole pixel.
inline int TwipsToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
constexpr int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// A control's place within its parent, in twips (negative sizes count as 0).
void MoveTwips(QWidget* widget, const TwipsRect& rect);
TwipsRect RectTwips(const QWidget* widget);

}  // namespace platform
