#include "shell/lib/WinPos.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "shell/lib/Fields.h"

WinPosTable WinPos;
FrameMetrics WinMetrics;

namespace {

// A settings number as a whole number of twips, kept within int.
int WholeTwips(double value) {
    const double rounded = std::nearbyint(value);
    return static_cast<int>(std::clamp(rounded, double(INT_MIN), double(INT_MAX)));
}

}  // namespace

WinPlace StoredPlace(int slot) {
    return {WinPos.Height[slot], WinPos.Width[slot], WinPos.Top[slot], WinPos.Left[slot]};
}

void StorePlace(int slot, const WinPlace& place) {
    WinPos.Height[slot] = place.height;
    WinPos.Width[slot] = place.width;
    WinPos.Top[slot] = place.top;
    WinPos.Left[slot] = place.left;
}

bool PlaceFits(const WinPlace& p, int screenHeight, int screenWidth, const FrameMetrics& metrics) {
    const int c = metrics.CaptionHeight;
    const int minSize = c + metrics.MenuHeight;
    return p.height <= screenHeight && p.width <= screenWidth && p.top <= screenHeight - c &&
           p.left <= screenWidth - c && p.height >= minSize && p.width >= minSize && p.left >= c - p.width &&
           p.top >= -c;
}

WinPlace PlaceWithin(const WinPlace& place, const WinPlace& area, const FrameMetrics& metrics) {
    const int border = metrics.BorderWidth;
    // One side along an axis: the frame's start at or after the area's,
    // its end at or before the area's; as large as the area at most.
    const auto within = [](int& start, int& size, int frame, int areaStart, int areaSize) {
        size = std::min(size, areaSize - frame);
        start = std::clamp(start, areaStart, areaStart + areaSize - size - frame);
    };
    WinPlace p = place;
    within(p.left, p.width, 2 * border, area.left, area.width);
    within(p.top, p.height, metrics.CaptionHeight + 2 * border, area.top, area.height);
    return p;
}

void ReadPlaceText(int slot, const std::string& text) {
    // Optional fields: a missing one is "*", whose value is 0.
    auto field = [&text](int n) { return WholeTwips(Val(GetFld(text, -n, ","))); };
    StorePlace(slot, {field(3), field(4), field(1), field(2)});
}

std::string PlaceText(int slot) {
    const WinPlace p = StoredPlace(slot);
    return std::to_string(p.top) + "," + std::to_string(p.left) + "," + std::to_string(p.height) + "," +
           std::to_string(p.width);
}

void ResetWinPos() {
    WinPos = {};
    WinMetrics = {};
}
