// What the tests of the geometry window share: a model read by the deck
// loader in a temporary root folder, distinct colours for what the window
// draws, and a driver that runs the window's loop as the main loop does,
// acting whenever the loop waits for a code.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <functional>
#include <string>
#include <vector>

#include "model/DeckTestSupport.h"
#include "model/GeoFields.h"
#include "model/ReadInp.h"
#include "model/ui/FrmWir.h"
#include "platform/core/EventPump.h"
#include "platform/ui/PicBox.h"
#include "run/ChkGen.h"
#include "run/Results.h"
#include "shell/FrameSizes.h"
#include "shell/FrmCol.h"
#include "shell/St.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/WinPos.h"
#include "support/DisplayDriver.h"
#include "views/geometry/G.h"

namespace geowin {

constexpr long kBack = 0xFFFFFF, kAxis = 0x000080, kWire = 0x800000, kSelected = 0x000007, kGround = 0x008000;

// A 10 m dipole along x in free space: half the model is 5 m, so the
// first view's axis is 2 x 5 = 10 m long.
inline const char* const kDipole = "CM dipole along x\r\nCE\r\nGW 1 11 -5 0 0 5 0 0 .001\r\nGE 0\r\nEN\r\n";

class GeoWindowTest : public decktest::DeckTest {
protected:
    void SetUp() override {
        DeckTest::SetUp();
        ResetMailbox();
        ResetWinPos();
        // Measured as the main window measures them when it loads: with none,
        // an empty stored place would count as fitting the screen.
        GetFrameSizes(WinMetrics.BorderWidth, WinMetrics.CaptionHeight, WinMetrics.MenuHeight);
        ResetGeoFields();
        ResetResults();
        ResetGenRequest();
        LengthUnit = 0;
        AngStyle = 0;
        FastRedraw = 0;
        AutoGeo = 0;
        WinCol = {};
        WinCol[0] = kBack;
        WinCol[1] = kAxis;
        WinCol[2] = kWire;
        WinCol[7] = kSelected;
        WinCol[14] = kGround;
        G::State() = GeoDisplay{};
        MouseRot = {};
        MousePan = {};
        MouseZoom = 0;
        EdWireNr = 0;
    }
    void TearDown() override {
        G::Unload();
        FrmWir::Unload();
        FrmCol::Unload();
        St::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetMailbox();
        ResetWinPos();
        WinCol = {};
        GeoViewReset = 0;
        DeckTest::TearDown();
    }

    // Reads the deck as the model "dip.nec".
    void Load(const std::string& deck) {
        Model(deck, "dip");
        ASSERT_TRUE(ReadInp(0));
    }

    // The window shown, with the events of showing it handled and the
    // mailbox empty again.
    static G& Shown() {
        G& g = G::Load();
        g.show();
        platform::PumpEvents();
        KeyQueue = {0, 0};
        return g;
    }

    static void DrawOnce() {
        int mode = -1;
        G::Load().DisGeo(mode);
    }

    // Runs the window's loop as the main loop does (entered with its code in
    // slot 0, entered again when it leaves with it); each action runs once
    // the loop waits with an empty mailbox, and after the last one Esc ends
    // it. Returns the code the loop left with. A loop that makes no progress
    // for 10 s is ended as the closing main window ends it, and fails.
    static int Drive(std::vector<std::function<void()>> actions) {
        return testsupport::DriveDisplay(
            114,
            [] {
                int mode = 0;
                G::Load().DisGeo(mode);
            },
            std::move(actions));
    }
    static std::function<void()> Post(int code) {
        return [code] { KeyQueue[0] = code; };
    }

    // The colour of the picture at a user point.
    static long At(double x, double y) { return G::IfLoaded()->Pic->Point(x, y); }
};

}  // namespace geowin
