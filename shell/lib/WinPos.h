// Window places kept between runs: one slot per window code 112..123, stored
// in the settings keys FK01..FK12, and the frame sizes that decide whether a
// stored place still fits the screen. The windows themselves are placed by
// GetPos and PutPos (shell/WinPlace.h).
#pragma once
#include <array>
#include <string>

constexpr int kFirstWinCode = 112;  // F1
constexpr int kLastWinCode = 123;   // F12
constexpr int kWinSlots = kLastWinCode - kFirstWinCode + 1;

// Outer size and position of a window, in twips (15 per pixel).
struct WinPlace {
    int height = 0;
    int width = 0;
    int top = 0;
    int left = 0;
};

// Indexed by window code - 112. All 0 until the settings fill them; a slot
// never stored fails the size rules of PlaceFits. The three editors share
// slot 117, the two matching tools slot 121.
struct WinPosTable {
    std::array<int, kWinSlots> Height{};
    std::array<int, kWinSlots> Width{};
    std::array<int, kWinSlots> Top{};
    std::array<int, kWinSlots> Left{};
};
extern WinPosTable WinPos;

// Frame sizes of the window system in twips, measured when the main window
// loads.
struct FrameMetrics {
    int BorderWidth = 0;
    int CaptionHeight = 0;
    int MenuHeight = 0;
};
extern FrameMetrics WinMetrics;

WinPlace StoredPlace(int slot);
void StorePlace(int slot, const WinPlace& place);

// Whether a stored place may be used on a screen of the given size (twips):
// no larger than the screen, at least a caption and a menu high and wide,
// and with enough of its caption on the screen to be grabbed.
bool PlaceFits(const WinPlace& place, int screenHeight, int screenWidth, const FrameMetrics& metrics);

// The place moved, and shrunk where it is larger, so that the window with
// its frame (the border on every side, the caption above) lies wholly
// within the area: a window opens where all of it can be seen and grabbed.
// Place and area in twips; the area's height, width, top and left.
WinPlace PlaceWithin(const WinPlace& place, const WinPlace& area, const FrameMetrics& metrics);

// The settings text of a slot: "top,left,height,width" in twips. Reading
// takes missing or non-numeric numbers as 0 without a message.
void ReadPlaceText(int slot, const std::string& text);
std::string PlaceText(int slot);

// All slots 0 and the frame sizes 0, as at start.
void ResetWinPos();
