/*
 * Checks the 3D viewer by the pixels it really draws. A test starts the window, sets the globals
 * that steer drawing, runs its build calls inside the callback given to Scene, then grabs the
 * picture and compares pixels with the background 0x000066 or an expected colour. The callbacks
 * capture nothing, so whatever they depend on has to be in those globals before Scene is called.
 * Start may return null, and the test then ends early.
 */
#include <QCoreApplication>
#include <QDir>
#include <cmath>

#include "Viewer3D.h"

namespace {

using viewtest::ViewerTest;

// Drops the alpha byte, so that an opaque 0xFF000066 compares equal to 0x000066.
QRgb Rgb(std::uint32_t argb) { return argb & 0xFFFFFF; }

TEST_F(ViewerTest, AnEmptySceneIsTheBackgroundColour) {
    Frm3D* w = Start();
    if (!w) return;  // reported by Start
    Scene([] {});
    const QImage img = Grab(*w);
    EXPECT_EQ(Rgb(ClearCol), 0x000066u);
    EXPECT_EQ(Differing(img, qRgb(0, 0, 0x66)), 0);
}

TEST_F(ViewerTest, AWireShowsLitInItsMaterialWhereItIsProjected) {
    Frm3D* w = Start();
    if (!w) return;  // reported by Start
    OneWire();
    Ctl3D.ScrQA.Value = 1;
    Scene([] { BuildStruct(1.0, 0.2, EndClass); });
    const QImage img = Grab(*w);
    const QPoint mid = Project(0, 0, 0, img.width(), img.height());
    const QRgb px = img.pixel(mid);
    EXPECT_GT(qRed(px), 60) << std::hex << px;
    // Lighting changes the brightness, so the hue is judged by ratios: with red at 90, green must
    // stay below 30 and blue below 45.
    EXPECT_LT(qGreen(px), qRed(px) / 3);
    EXPECT_LT(qBlue(px), qRed(px) / 2);
    // Above the wire's top end only background.
    const QPoint above = Project(0, 0, 1.3, img.width(), img.height());
    EXPECT_EQ(img.pixel(above) & 0xFFFFFF, 0x000066u);
}

TEST_F(ViewerTest, QualityZeroDrawsTheStructureAsAWireFrame) {
    Frm3D* w = Start();
    if (!w) return;  // reported by Start
    OneWire(0.2);
    int lit[2];
    // The quality doubles as the index into lit.
    for (int q : {0, 1}) {
        Ctl3D.ScrQA.Value = q;
        Scene([] { BuildStruct(1.0, 0.2, EndClass); });
        lit[q] = Differing(Grab(*w), qRgb(0, 0, 0x66));
    }
    EXPECT_GT(lit[0], 0);
    // A wire frame covers far fewer pixels than solid surfaces: 100 lit pixels at quality 0 call
    // for more than 500 at quality 1.
    EXPECT_LT(lit[0] * 5, lit[1]);
}

TEST_F(ViewerTest, TheGroundIsTexturedOnlyWithAGroundAndItsBox) {
    Frm3D* w = Start();
    if (!w) return;  // reported by Start
    ASSERT_TRUE(w->View()->HasTexture());
    EXPECT_TRUE(dialogs.messages().empty());
    struct Case {
        int gndType;
        bool box;
        bool ground;
    };
    // Type 0 counts as a ground and -1 as none; the second and third case each take away one of
    // the two conditions.
    for (const Case c : {Case{0, true, true}, Case{-1, true, false}, Case{0, false, false}}) {
        SCOPED_TRACE(std::to_string(c.gndType) + (c.box ? " ticked" : " clear"));
        GndType = c.gndType;
        Ctl3D.ChkGnd = c.box;
        Scene([] {
            if (GndType >= 0 && Ctl3D.ChkGnd) BuildGround(30);
        });
        const QImage img = Grab(*w);
        // The ground fills the lower part of the picture, in the texture's greens.
        const QRgb low = img.pixel(img.width() / 2, img.height() - 20);
        if (c.ground) {
            EXPECT_GT(qGreen(low), qBlue(low)) << std::hex << low;
        } else {
            EXPECT_EQ(low & 0xFFFFFF, 0x000066u);
        }
    }
}

TEST_F(ViewerTest, WithoutGroundFileTheViewSaysSoAndDrawsNoGround) {
    // The file has to go before Start, because the message is already expected once Start returns.
    std::filesystem::remove(root / "exe/gnd.bmp");
    Frm3D* w = Start();
    if (!w) return;  // reported by Start
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0], "File " + RootDir + "exe/gnd.bmp not found.");
    GndType = 0;
    Scene([] { BuildGround(30); });
    EXPECT_EQ(GndIdxCnt, 0);
    const QImage img = Grab(*w);
    EXPECT_EQ(img.pixel(img.width() / 2, img.height() - 20) & 0xFFFFFF, 0x000066u);
}

TEST_F(ViewerTest, TheLegendBarRisesThroughTheSchemesColours) {
    Frm3D* w = Start();
    if (!w) return;  // reported by Start
    w->ToRecord();
    Scene([] { BuildLegend(0, 1, 0.001, 0.5); });
    ASSERT_EQ(LegShown, -1);
    const QImage img = Grab(*w);
    const int h = img.height();
    // Rows count downwards, so t = 0 is the bar's lower end. With h = 400 the rows read are 358,
    // 200 and 42.
    for (double t : {0.0, 0.5, 1.0}) {
        SCOPED_TRACE(t);
        // Two pixels inside the bar's ends.
        const int y = int(std::lround(0.9 * h - 0.8 * h * t - 2 + 4 * t));
        // t = 1 would give index 128, one past the last colour, hence the limit of 127; t = 0.5
        // gives 64.
        const auto& want = ColTab[std::min(127, int(t * 128))];
        const QRgb px = img.pixel(9, y);
        EXPECT_NEAR(qRed(px), want[0], 12);
        EXPECT_NEAR(qGreen(px), want[1], 12);
        EXPECT_NEAR(qBlue(px), want[2], 12);
        EXPECT_EQ(img.pixel(3, y) & 0xFFFFFF, 0x000066u);  // left of the bar
    }
    // The labels stand right of the bar.
    int text = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 18; x < 45; ++x) text += (img.pixel(x, y) & 0xFFFFFF) != 0x000066u;
    EXPECT_GT(text, 50);
}

TEST_F(ViewerTest, ABallStaysRoundInAWidePicture) {
    Frm3D* w = Start();
    if (!w) return;  // reported by Start
    w->Pic3D->resize(600, 300);
    // Lets the resize take effect before the scene is built and grabbed.
    platform::PumpEvents();
    FacetCnt = 8;
    Scene([] {
        SetMaterial(3);
        FacetCnt = 16;
        BuildBall(D3DVec(0, 0, 0), 0.5f, 0, 1.0);
    });
    const QImage img = Grab(*w);
    ASSERT_EQ(img.width(), 2 * img.height());
    // The limits start inside out, so the first lit pixel sets all four. If nothing is lit, right
    // stays at -1 and the check below the loop fails.
    int left = img.width(), right = -1, top = img.height(), bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != 0x000066u) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_GT(right, left);
    // A picture stretched to the 2:1 window would make the ball about twice as wide as high.
    EXPECT_NEAR(right - left, bottom - top, 2);
}

}  // namespace

namespace {

TEST_F(ViewerTest, ClosingTheWindowReleasesTheViewAndTheNextF9StartsAgain) {
    Frm3D* w = Start();
    if (!w) return;  // reported by Start
    w->close();
    // Qt holds back deferred deletions until an event loop handles them; sending them here
    // destroys the window at once. The old pointer must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(D3DReady);
    EXPECT_EQ(Frm3D::IfLoaded(), nullptr);
    w = Start();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    OneWire();
    Scene([] { BuildStruct(1.0, 0.2, EndClass); });
    // A visible window alone would not prove that the second start can draw, so the wire is looked
    // for again.
    const QImage img = Grab(*w);
    const QRgb px = img.pixel(Project(0, 0, 0, img.width(), img.height()));
    EXPECT_GT(qRed(px), 60);
}

}  // namespace
