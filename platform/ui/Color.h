// Colours as the windows write them: packed 0x00BBGGRR values, and
// 0x80000000 + n for colour n of the window system's scheme.
// Differs from the original platform: the system colours come from the
// application's palette, and only those the windows use are known (others
// give black).
#pragma once
#include <QColor>
#include <algorithm>

namespace platform {

// Components above 255 count as 255, below 0 as 0.
constexpr long RGB(int r, int g, int b) {
    return std::clamp(r, 0, 255) | (std::clamp(g, 0, 255) << 8) |
           (static_cast<long>(std::clamp(b, 0, 255)) << 16);
}
constexpr int RedOf(long colour) { return static_cast<int>(colour & 255); }
constexpr int GreenOf(long colour) { return static_cast<int>((colour >> 8) & 255); }
constexpr int BlueOf(long colour) { return static_cast<int>((colour >> 16) & 255); }

constexpr long ColWindowBackground = 0x80000005L;
constexpr long ColWindowText = 0x80000008L;
constexpr long ColHighlight = 0x8000000DL;
constexpr long ColHighlightText = 0x8000000EL;
constexpr long ColButtonFace = 0x8000000FL;
constexpr long ColButtonText = 0x80000012L;

// A system colour whether it came as a 32-bit or a wider value.
constexpr bool IsSystemColor(long colour) { return (colour & 0xFF000000L) == 0x80000000L; }

QColor ToQColor(long colour);
// The packed value of a colour (its alpha is dropped).
inline long FromQColor(const QColor& colour) { return RGB(colour.red(), colour.green(), colour.blue()); }

}  // namespace platform
