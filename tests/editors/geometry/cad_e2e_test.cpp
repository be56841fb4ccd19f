// The geometry editor as a user works it, through the real main loop: the
// dipole opens in the editor, the "Y Z" view is chosen, the wire is picked
// and its end 2 dragged outwards with the mouse codes the picture's handler
// writes, F7 hands the on-screen model to Generate, and nec2c computes the
// dragged model: the main window shows nec2c's own impedance of that deck.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "editors/geometry/Cad.h"
#include "model/ReadInp.h"
#include "platform/ui/Mouse.h"
#include "shell/EngineLoop.h"
#include "support/Tools.h"

using namespace looptest;

namespace {

class CadLoopTest : public EngineLoopTest {
protected:
    void SetUp() override {
        EngineLoopTest::SetUp();
        REQUIRE_TOOL("nec2c");
        model = ModelFrom(fs::path(ZEMIO_SOURCE_DIR) / "examples/dipole.nec");
    }
    // Dereferences the window without a check, so a step may call it only once EditorWaits() has
    // held; the conditions below test that first and rely on && stopping there.
    static Cad& Editor() { return *Cad::IfLoaded(); }
    static bool EditorWaits() { return WaitsIn(117) && Shown(Cad::IfLoaded()); }
    // Hands the event straight to the picture's handler, with no real pointer involved. The model
    // point is projected with the view as it is now, and dx is added afterwards, so dx counts
    // picture units and not model lengths.
    static void Mouse(platform::MouseKind kind, int button, const VecXYZ& at, double dx = 0) {
        CadCore& c = Editor().Core();
        platform::MouseInfo info;
        info.kind = kind;
        info.button = button;
        c.Project(at, info.x, info.y);
        info.x += dx;
        Editor().OnMouse(info);
    }
    std::string model;
};

// The source's impedance in nec2c's own listing.
std::pair<double, double> OwnImpedance(const std::string& listing) {
    std::istringstream in(listing);
    std::string line;
    while (std::getline(in, line))
        if (line.find("ANTENNA INPUT PARAMETERS") != std::string::npos) {
            // Three reads after the heading: the first two lines are passed over and the third,
            // the row of the first source, stays in line.
            for (int header = 0; header < 3; ++header) std::getline(in, line);
            std::istringstream row(line);
            double tag, seg, vr, vi, ir, ii, zr, zi;
            // All eight numbers must parse; otherwise the search goes on behind this row. Columns
            // after the impedance are ignored.
            if (row >> tag >> seg >> vr >> vi >> ir >> ii >> zr >> zi) return {zr, zi};
        }
    // No row found gives zeros, which fail the comparison below unless the window also shows about
    // zero.
    return {0, 0};
}

// Each mouse step waits for the state the previous event leads to: DragState is 1 after the press,
// 3 after the first movement and 0 after the release. Sending two events at once could let the
// second overwrite the first before the loop takes it.
TEST_F(CadLoopTest, DraggedEndIsSnappedWrittenAndComputed) {
    VecXYZ end2, snapped;
    double step = 0, scale = 1;
    const double dx = 40;  // picture units outwards
    std::string tempDeck, impedance, workDeck;
    std::array<double, 6> written{}, reread{};
    // Copies wire 1 out of the live table: indices 0 to 2 are end 1 and 3 to 5 are end 2, so 1 and
    // 4 are the y values.
    const auto row = [] {
        return std::array<double, 6>{WireTab.X1[1], WireTab.Y1[1], WireTab.Z1[1],
                                     WireTab.X2[1], WireTab.Y2[1], WireTab.Z2[1]};
    };
    Run(model, {
                   {"open the geometry editor", [] { return WaitsIn(114) && OutLoaded == 0; },
                    [] {
                        EditorChoice = GeometryEditor;
                        Send(117);
                    }},
                   {"X: the Y Z view", EditorWaits, [] { KeyQueue[0] = 88; }},
                   {"pick the wire", [] { return EditorWaits() && Editor().Core().ViewPlane == 1; },
                    [&] {
                        // Read before the drag changes the wire, and only with the Y Z view up, so
                        // that step and scale belong to the view dragged in.
                        end2 = Vector::WirEnd(1, 2);
                        step = Editor().Core().GridStep;
                        scale = Editor().Core().ViewScale;
                        Mouse(platform::MouseDown, platform::LeftButton, Vector::SegPnt(1, 5));
                    }},
                   {"release", [] { return EditorWaits() && Editor().Core().CurWire == 1; },
                    [] { Mouse(platform::MouseUp, platform::LeftButton, Vector::SegPnt(1, 5)); }},
                   {"hover over end 2", EditorWaits, [&] { Mouse(platform::MouseMove, 0, end2); }},
                   {"press on end 2", [] { return EditorWaits() && Editor().HitPart() == 2; },
                    [&] { Mouse(platform::MouseDown, platform::LeftButton, end2); }},
                   {"drag", [] { return EditorWaits() && Editor().Core().DragState == 1; },
                    [&] { Mouse(platform::MouseMove, platform::LeftButton, end2, dx / 2); }},
                   {"drag on", [] { return EditorWaits() && Editor().Core().DragState == 3; },
                    [&] { Mouse(platform::MouseMove, platform::LeftButton, end2, dx); }},
                   {"release", [] { return EditorWaits() && !Editor().Preview().empty(); },
                    [&] { Mouse(platform::MouseUp, platform::LeftButton, end2, dx); }},
                   {"F7", [] { return EditorWaits() && Editor().Core().DragState == 0; },
                    [&] {
                        // Copied now because ReadInp refills the same table later.
                        written = row();
                        KeyQueue[0] = 118;
                    }},
                   {"Generate", [] { return Shown(Gen::IfLoaded()); },
                    [&] {
                        tempDeck = root.read("out/temp.nec");
                        ClickGenerate(kFarField, [](Gen& dialog) { dialog.TxtRes->setText("10"); });
                    }},
                   {"the results", [] { return WaitsIn(114) && OutLoaded == -1; },
                    [&] {
                        impedance = Text(M::IfLoaded()->TxtImp);
                        workDeck = root.read("out/dipole.inp");
                        // The written deck read back gives the same wire.
                        ReadInp(0);
                        reread = row();
                        Send(117);
                    }},
                   // Closing the editor asks about the drag; No drops it.
                   {"Esc in the editor, No", EditorWaits,
                    [this] {
                        // The answer has to be queued before the key that brings up the question.
                        dialogs.msgAnswers.push_back(platform::AnsNo);
                        KeyQueue[0] = 27;
                    }},
                   ExitWithYes([] { return WaitsIn(114) && !Cad::IfLoaded() && DeckDirty == 0; }),
               });
    // End 2 moved outwards along y onto the grid; end 1 stayed.
    EXPECT_EQ(written[0], 0);
    // The dipole lies evenly about y = 0, so the old end 2 mirrored is where end 1 must still be.
    EXPECT_DOUBLE_EQ(written[1], -end2.y);
    // With end2.y = 5, scale 100 and step 0.25, 40 picture units lead to 5.4, which is 21.6 steps
    // and snaps to 22, or 5.5.
    EXPECT_DOUBLE_EQ(written[4], std::nearbyint((end2.y + dx / scale) / step) * step);
    EXPECT_DOUBLE_EQ(written[5], end2.z);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(reread[k], written[k], 1e-9) << k;
    EXPECT_NE(tempDeck.find("GW"), std::string::npos) << tempDeck;

    const auto [r, x] = OwnImpedance(OwnListing(workDeck));
    std::istringstream shown(impedance);
    double sr = 0, sx = 0;
    std::string sign, j;
    // The text is read as words split by blanks: "73 - j 5" gives 73, "-", "j" and 5, and the sign
    // is applied to 5 afterwards.
    shown >> sr >> sign >> j >> sx;
    if (sign == "-") sx = -sx;
    // Shown to whole ohms.
    EXPECT_NEAR(sr, r, 0.5 + 1e-4 * std::abs(r)) << impedance;
    // Half an ohm covers the rounding and the rest grows with the value: 0.504 is allowed at 40
    // ohms.
    EXPECT_NEAR(sx, x, 0.5 + 1e-4 * std::abs(x)) << impedance;
}

}  // namespace
