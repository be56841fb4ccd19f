// The geometry window after real runs, as a user gets there: the example
// Yagi through F7 and a far-field Generate, then B (magnitude and phase
// bars), M (magnitude colours), R, Space twice (both mesh families) and M
// (gain colours); the example dipole with the near field of the dialog's
// "test" grid, R and H (exposure colours). The longest bar stands on the
// segment that nec2c's own listing gives the largest current. The pictures
// go to <build>/test-output/geowin_*.png for a person to look at.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <sstream>

#include "run/ChkGen.h"
#include "shell/EngineLoop.h"
#include "shell/lib/Settings.h"
#include "views/geometry/G.h"
#include "support/Tools.h"

using namespace looptest;

namespace {

constexpr int kCurrentsSlot = 10;

// The segment with the largest current magnitude in nec2c's own listing.
int LargestCurrentSegment(const std::string& listing) {
    std::istringstream in(listing);
    std::string line;
    while (std::getline(in, line) && line.find("CURRENTS AND LOCATION") == std::string::npos) {
    }
    int best = 0;
    double largest = -1;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        int seg = 0, tag = 0;
        double x, y, z, len, re, im, mag;
        if (!(row >> seg >> tag >> x >> y >> z >> len >> re >> im >> mag)) {
            if (best > 0) break;  // the table's end
            continue;
        }
        if (mag > largest) largest = mag, best = seg;
    }
    return best;
}

class GeoRunTest : public EngineLoopTest {
protected:
    void SetUp() override {
        REQUIRE_TOOL("an X display (xvfb-run)", QGuiApplication::platformName() == QLatin1String("xcb"));
        EngineLoopTest::SetUp();
        REQUIRE_TOOL("nec2c");
    }
    static bool Waits() { return WaitsIn(114) && OutLoaded == -1; }
    static void Save(const std::string& name) {
        platform::PumpEvents();
        const QString folder = QStringLiteral(ZEMIO_BUILD_DIR "/test-output");
        QDir().mkpath(folder);
        EXPECT_TRUE(G::IfLoaded()->grab().toImage().save(folder + "/geowin_" + QString::fromStdString(name) +
                                                         ".png"));
    }
    // A key inside the window's loop: the loop keeps its ActWin.
    static void Press(int code) { KeyQueue[0] = code; }
    static Step Key(int code) {
        return {"key " + std::to_string(code), Waits, [code] { Press(code); }};
    }
    // The results, with the pattern window closed: the keys go to the
    // geometry window alone.
    static Step First(int code) {
        return {"the results", Waits, [code] {
                    P::Unload();
                    Press(code);
                }};
    }
};

TEST_F(GeoRunTest, YagiCurrentsAndFarFieldMesh) {
    const std::string model = ModelFrom(fs::path(ZEMIO_SOURCE_DIR) / "examples/yagi.nec");
    std::vector<Step> steps{
        {"the deck", [] { return WaitsIn(114) && OutLoaded == 0; }, Post(118)},
        {"Generate", [] { return Shown(Gen::IfLoaded()); },
         [] {
             ClickGenerate(kFarField, [](Gen& dialog) {
                 dialog.TxtRes->setText("5");
                 dialog.xnda[3]->setCurrentIndex(0);
             });
         }},
        First('B'),
        Key('M'),
        {"the currents", Waits,
         [&] {
             G& g = *G::IfLoaded();
             EXPECT_EQ(G::State().CurMode, 3);
             EXPECT_TRUE(g.rgb[1]->isChecked());
             // The longest spoke stands on the row of the largest current.
             int row = 1;
             for (int i = 2; i <= WirCnt; ++i)
                 if (std::abs(WireTab.CurMag[i]) > std::abs(WireTab.CurMag[row])) row = i;
             EXPECT_EQ(row, LargestCurrentSegment(OwnListing(root.read("out/yagi.inp"))));
             const UserPt base = G::State().View.Proj3D({(WireTab.X1[row] + WireTab.X2[row]) / 2,
                                                         (WireTab.Y1[row] + WireTab.Y2[row]) / 2,
                                                         (WireTab.Z1[row] + WireTab.Z2[row]) / 2});
             const GeoItem* longest = nullptr;
             double most = -1;
             for (const GeoItem& item : g.Drawn()) {
                 if (item.kind != GeoItem::Line || item.colour != WinCol[kCurrentsSlot]) continue;
                 const double len = std::hypot(item.x2 - item.x1, item.y2 - item.y1);
                 if (len > most) most = len, longest = &item;
             }
             ASSERT_NE(longest, nullptr);
             EXPECT_NEAR(longest->x1, base.x, 1e-6);
             EXPECT_NEAR(longest->y1, base.y, 1e-6);
             Save("yagi_currents");
             Press('R');
         }},
        // The mesh starts with the family of the pattern window's plane:
        // Space once or twice gives both.
        Key(' '),
        {"both families", Waits,
         [] {
             if (G::State().GridMode != 3) Press(' ');
         }},
        Key('M'),
        {"the mesh", Waits,
         [] {
             G& g = *G::IfLoaded();
             EXPECT_TRUE(g.pattern->isChecked());
             EXPECT_EQ(G::State().GridMode, 3);
             EXPECT_TRUE(g.Frgb[1]->isChecked());
             EXPECT_GT(g.Drawn().size(), 2000u);
             Save("yagi_mesh");
             Send(114);
         }},
        ExitWithYes([] { return WaitsIn(114); }),
    };
    Run(model, std::move(steps));
}

TEST_F(GeoRunTest, DipoleNearFieldInExposureColours) {
    const std::string model = ModelFrom(fs::path(ZEMIO_SOURCE_DIR) / "examples/dipole.nec");
    std::vector<Step> steps{
        {"the deck", [] { return WaitsIn(114) && OutLoaded == 0; }, Post(118)},
        {"Generate", [] { return Shown(Gen::IfLoaded()); },
         [] { ClickGenerate(static_cast<GenFunction>(3), [](Gen& dialog) { dialog.Cmdtry->click(); }); }},
        First('R'),
        Key('H'),
        {"the dots", Waits,
         [] {
             G& g = *G::IfLoaded();
             EXPECT_TRUE(g.MPE->isChecked());
             int green = 0, red = 0;
             for (const GeoItem& item : g.Drawn()) {
                 if (item.kind != GeoItem::Circle || !item.filled) continue;
                 green += item.fill == 65280;
                 red += item.fill == 255;
             }
             EXPECT_GT(green, 0);
             EXPECT_GT(red, 0);  // beside the wire
             Save("dipole_mpe");
             Press(' ');
         }},
        Key(' '),
        Key(' '),
        Key(239),
        {"a Z plane", Waits,
         [] {
             EXPECT_EQ(G::IfLoaded()->txtCur->text().left(4), QStringLiteral("Z = "));
             Send(114);
         }},
        ExitWithYes([] { return WaitsIn(114); }),
    };
    Run(model, std::move(steps));
}

}  // namespace
