/*
 * Moves a window to its stored place on load and stores that place on unload, both through a slot
 * counted from kFirstWinCode. GetPos checks the stored place against the whole screen, falls back
 * to the caller's defaults and ends in KeepOnScreen, which works with the available area, without
 * taskbars, and with the size the window really took. PutPos is the way back.
 */
#include "shell/WinPlace.h"

#include <QScreen>
#include <cmath>

#include "platform/ui/Form.h"
#include "platform/ui/Twips.h"
#include "shell/lib/WinPos.h"

using platform::Form;

namespace {

bool InRange(double code) { return code >= kFirstWinCode && code <= kLastWinCode; }

}  // namespace

void GetPos(int code, Form* window, int height, int width, int top, int left) {
    if (!InRange(code) || !window || window->WindowState() == Form::Minimized) return;
    WinPlace place = StoredPlace(code - kFirstWinCode);
    const QSize screen = window->screen()->geometry().size() * platform::kTwipsPerPixel;
    if (!PlaceFits(place, screen.height(), screen.width(), WinMetrics)) place = {height, width, top, left};
    window->Move(place.left, place.top, place.width, place.height);
    KeepOnScreen(window);
}

void KeepOnScreen(Form* window) {
    if (!window || window->WindowState() != Form::Normal) return;
    const QRect screen = window->screen()->availableGeometry();
    const WinPlace area{platform::PixelsToTwips(screen.height()), platform::PixelsToTwips(screen.width()),
                        platform::PixelsToTwips(screen.top()), platform::PixelsToTwips(screen.left())};
    // The size the window took (at least its least size), not the one asked.
    const WinPlace now{window->Height(), window->Width(), window->Top(), window->Left()};
    // Compared with the present place below, so a window that already fits is not moved again.
    const WinPlace place = PlaceWithin(now, area, WinMetrics);
    if (place.left != now.left || place.top != now.top || place.width != now.width || place.height != now.height)
        window->Move(place.left, place.top, place.width, place.height);
}

void PutPos(double code, Form* window) {
    if (!InRange(code) || !window || window->WindowState() != Form::Normal) return;
    // Rounded, not cut: with 112 as the first code, 114.6 goes to slot 3.
    const int slot = static_cast<int>(std::nearbyint(code)) - kFirstWinCode;
    StorePlace(slot, {window->Height(), window->Width(), window->Top(), window->Left()});
}
