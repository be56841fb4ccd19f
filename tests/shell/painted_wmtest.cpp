// Every window on the display is one the program shows, and it is painted:
// a window loaded but never shown stays off the display when the main
// window is minimised and restored (it used to be mapped then, unpainted:
// black, with pieces of the window that was there before), and the
// windows shown come back drawn.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdint>
#include <string>
#include <vector>

#include "LoopScript.h"
#include "WmSteps.h"
#include "platform/core/Dialogs.h"
#include "platform/x11/Xcb.h"
#include "shell/MainLoop.h"
#include "support/TestRoot.h"
#include "support/XSession.h"

using namespace looptest;
using namespace wmtest;

namespace {

// The two-run deck of the report: a dipole with a pattern, then loaded
// with a second pattern; no listing.
constexpr const char* kTwoRuns =
    "CM two runs\r\nCE\r\nGW 1 21 0 0 -5 0 0 5 0.001\r\nGE 0\r\nEX 0 1 11 0 1 0\r\nFR 0 1 0 0 14.2 0\r\n"
    "RP 0 19 37 1000 0 0 10 10\r\nLD 4 1 11 11 20 0\r\nRP 0 19 37 1000 0 0 10 10\r\nEN\r\n";

// The share of the window's pixels on the display that are black (0 .. 1).
double BlackShare(xcb_window_t id) {
    platform::x11::Connection x;
    xcb_connection_t* c = x.Get();
    const auto geometry = platform::x11::Take(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr));
    if (!geometry || geometry->width == 0 || geometry->height == 0) return 1;
    const auto image = platform::x11::Take(xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, id, 0, 0, geometry->width, geometry->height, ~0u),
        nullptr));
    if (!image || geometry->depth < 24) return 1;
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
    const int count = xcb_get_image_data_length(image.get()) / 4;
    int black = 0;
    for (int i = 0; i < count; ++i) black += (pixels[i] & 0xFFFFFF) == 0;
    return count > 0 ? static_cast<double>(black) / count : 1;
}

// The program's windows on the display that the program does not show, and
// those shown that are mostly black: one line each.
std::string Unpainted() {
    std::string faults;
    for (const testsupport::ShownWindow& shown : testsupport::ShownWindows()) {
        QWidget* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->internalWinId() != 0 && Id(w) == shown.id) window = w;
        if (!window) continue;  // another program's, or the window manager's
        if (!window->isVisible() || window->isMinimized())
            faults += "'" + shown.title + "' on the display, not shown by the program\n";
        else if (BlackShare(shown.id) > 0.5)
            faults += "'" + shown.title + "' shown black\n";
    }
    return faults;
}

class PaintedTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshStart(root.path().string() + "/");
        root.write("models/tworun.nec", kTwoRuns);
    }
    void TearDown() override { UnloadAllWindows(); }

    testsupport::TempRoot root{true};
    platform::ScriptedDialogs dialogs;
};

// The report's steps: the two-run deck without a listing, the grid editor
// (Ctrl+F4) closed by the window manager's close button, then the main
// window minimised and restored with its companions.
TEST_F(PaintedTest, WindowsNeverShownStayOffTheDisplayAndTheShownOnesArePainted) {
    std::string faults;
    std::vector<Step> steps{
        {"the deck drawn", [] { return WaitsIn(114) && Framed(G::IfLoaded()); }, Key(515)},
        {"the grid editor shown", [] { return Framed(FrmGrd::IfLoaded()) && Idle(); },
         [] { testsupport::CloseByWindowManager(Id(FrmGrd::IfLoaded())); }},
        {"the grid editor closed", [] { return !FrmGrd::IfLoaded() && WaitsIn(114); },
         [&faults] {
             faults += Unpainted();
             M::IfLoaded()->SetWindowState(M::Minimized);
         }},
        {"minimised", [] { return !Viewable(*M::IfLoaded()) && Idle(); },
         [] { M::IfLoaded()->SetWindowState(M::Normal); }},
        {"restored", [] { return Framed(M::IfLoaded()) && Framed(G::IfLoaded()) && Idle(); }, [] {}},
        // Mapped windows are painted by the next turns of the event loop.
        {"painted", [] { return Unpainted().empty(); }, [] {}},
        {"Esc, Yes", Idle,
         [&faults, this] {
             faults += Unpainted();
             dialogs.msgAnswers.push_back(platform::AnsYes);
             Send(27);
         }},
    };
    Script script(std::move(steps));
    MainLoop((root / "models/tworun.nec").string());
    EXPECT_EQ(script.Pending(), "") << Unpainted();
    EXPECT_FALSE(script.Stuck());
    EXPECT_EQ(faults, "");
}

}  // namespace
