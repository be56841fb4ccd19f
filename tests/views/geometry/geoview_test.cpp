// The geometry window's view maths: the projection from the special
// viewing directions, the key and mouse rotations with their wrap, the
// shifts and pans (the picture follows the arrow or the mouse whichever
// centre mode is on), the 1-2-5 zoom steps and the reset (Home).
#include "views/geometry/GeoView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/Tables.h"
#include "shell/lib/Units.h"

namespace {

class GeoViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelTables();
        LengthUnit = 0;
        ModSize = 10;
        ZMin = 0;
        ZMax = 0;
        view.Reset();
    }
    void TearDown() override {
        ResetModelTables();
        LengthUnit = 0;
    }
    // Where a model point shows on the picture, relative to its centre.
    UserPt OnScreen(const VecXYZ& p) const {
        const UserPt u = view.Proj3D(p);
        return {u.x - view.PanX, u.y - view.PanY};
    }
    void ExpectAt(const VecXYZ& p, double x, double y) const {
        const UserPt u = OnScreen(p);
        EXPECT_NEAR(u.x, x, 1e-9);
        EXPECT_NEAR(u.y, y, 1e-9);
    }
    GeoView view;
};

TEST_F(GeoViewTest, ResetGivesTheDefaultViewAndAZoomThatFitsTheModel) {
    EXPECT_EQ(view.ViewThe, 80);
    EXPECT_EQ(view.ViewPhi, 280);
    EXPECT_DOUBLE_EQ(view.ViewRad, 168);
    EXPECT_DOUBLE_EQ(view.AxisLen, 20);  // half of 10 m raised to 10, doubled
    EXPECT_DOUBLE_EQ(view.PixPerMtr, 8.4);

    struct Case {
        double size, zMin, zMax;
        int unit;
        double axis, rotOffZ;
    };
    const Case cases[] = {
        {0.3, 0, 0, 0, 0.4, 0},        // 0.15 -> 0.2
        {15, 0, 0, 0, 20, 0},          // 7.5 -> 10
        {10, -2, 12, 0, 20, -5},       // centre of rotation at mid-height
        {3.048, 0, 0, 2, 6.096, 0},    // 10 ft: 5 ft -> 10 ft, 20 ft
        {0, 0, 0, 0, 0.002, 0},        // an empty model still gets a scale
        {-1, 0, 0, 0, 0.002, 0},       // before any read
        {1e9, 0, 0, 0, 2000, 0},       // beyond the largest zoom
        {INFINITY, 0, 0, 0, 2000, 0},  // an empty deck without frequency
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        ModSize = c.size;
        ZMin = c.zMin;
        ZMax = c.zMax;
        LengthUnit = c.unit;
        view.RotateKey(15, 25);
        view.PanMouse(7, 3, true);
        view.PanMouse(7, 3, false);
        view.Reset();
        EXPECT_EQ(view.ViewThe, 80);
        EXPECT_EQ(view.ViewPhi, 280);
        EXPECT_EQ(view.PanX, 0);
        EXPECT_EQ(view.PanY, 0);
        EXPECT_EQ(view.RotOffX, 0);
        EXPECT_EQ(view.RotOffY, 0);
        EXPECT_DOUBLE_EQ(view.RotOffZ, c.rotOffZ);
        EXPECT_NEAR(view.AxisLen, c.axis, 1e-12);
        EXPECT_TRUE(std::isfinite(view.PixPerMtr));
    }
}

TEST_F(GeoViewTest, ProjectionFromTheSpecialDirections) {
    struct Case {
        int the, phi;
        VecXYZ p;
        double x, y;  // in metres on the screen (times PixPerMtr)
    };
    const double c80 = std::cos(80 * DegToRad), s80 = std::sin(80 * DegToRad);
    const double c280 = std::cos(280 * DegToRad), s280 = std::sin(280 * DegToRad);
    const Case cases[] = {
        // Along the ground from +x: y to the right, z up, x a point.
        {90, 0, {0, 1, 0}, 1, 0},
        {90, 0, {0, 0, 1}, 0, 1},
        {90, 0, {1, 0, 0}, 0, 0},
        // From above: y to the right, x down, heights do not show.
        {0, 0, {1, 0, 0}, 0, -1},
        {0, 0, {0, 1, 0}, 1, 0},
        {0, 0, {0, 0, 1}, 0, 0},
        // Along the ground from +y: x to the left.
        {90, 90, {1, 0, 0}, -1, 0},
        {90, 90, {0, 1, 0}, 0, 0},
        // The default view from 10 degrees above the horizon.
        {80, 280, {1, 0, 0}, -s280, -c80 * c280},
        {80, 280, {0, 1, 0}, c280, -c80 * s280},
        {80, 280, {0, 0, 1}, 0, s80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.the << "/" << c.phi << " (" << c.p.x << "," << c.p.y << "," << c.p.z << ")");
        view.ViewThe = c.the;
        view.ViewPhi = c.phi;
        view.UpdateTerms();
        ExpectAt(c.p, c.x * view.PixPerMtr, c.y * view.PixPerMtr);
    }
    // The screen's right and up directions are unit vectors at right angles.
    EXPECT_NEAR(Vector::VecLen(view.RightDir()), 1, 1e-12);
    EXPECT_NEAR(Vector::VecLen(view.UpDir()), 1, 1e-12);
    EXPECT_NEAR(Vector::VecDot(view.RightDir(), view.UpDir()), 0, 1e-12);
}

TEST_F(GeoViewTest, KeysAndMouseKeepTheAnglesWithinAFullTurn) {
    struct Case {
        int the, phi, dThe, dPhi, wantThe, wantPhi;
    };
    const Case keys[] = {
        {80, 0, 0, -5, 80, 355},   // Left from 0
        {80, 355, 0, 5, 80, 0},    // Right from 355
        {355, 10, 5, 0, 0, 10},    // Up
        {0, 10, -5, 0, 355, 10},   // Down
        {80, 280, 0, 90, 80, 10},  // a quarter turn
    };
    for (const Case& c : keys) {
        SCOPED_TRACE(testing::Message() << c.the << "/" << c.phi << " by " << c.dThe << "/" << c.dPhi);
        view.ViewThe = c.the;
        view.ViewPhi = c.phi;
        view.RotateKey(c.dThe, c.dPhi);
        EXPECT_EQ(view.ViewThe, c.wantThe);
        EXPECT_EQ(view.ViewPhi, c.wantPhi);
    }
    // Many long drags one way wrap instead of piling up, and leave the
    // picture as the plain sum of the turns would.
    view.ViewThe = 80;
    view.ViewPhi = 280;
    for (int i = 0; i < 100000; ++i) view.RotateMouse(-179, 359);
    EXPECT_EQ(view.ViewThe, ((80 - 179LL * 100000) % 360 + 360) % 360);
    EXPECT_EQ(view.ViewPhi, (280 + 359LL * 100000) % 360);
    view.RotateMouse(720 + 33, -1000);
    EXPECT_GE(view.ViewThe, 0);
    EXPECT_LT(view.ViewThe, 360);
    EXPECT_GE(view.ViewPhi, 0);
    EXPECT_LT(view.ViewPhi, 360);
}

// A shift moves the picture a quarter of the window in the arrow's
// direction, by the pan (fixed centre) or by the centre of rotation.
TEST_F(GeoViewTest, ShiftsMoveThePictureTheSameWayInBothCentreModes) {
    struct Case {
        GeoView::Shift where;
        double dx, dy;
    };
    const Case cases[] = {{GeoView::Shift::Left, -42, 0},
                          {GeoView::Shift::Right, 42, 0},
                          {GeoView::Shift::Up, 0, 42},
                          {GeoView::Shift::Down, 0, -42}};
    const VecXYZ p{1.5, -2, 3};
    for (int the : {80, 0, 135}) {
        for (bool fixed : {true, false}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << "theta " << the << (fixed ? " fixed " : " moving ")
                                                << static_cast<int>(c.where));
                view.Reset();
                view.ViewThe = the;
                view.UpdateTerms();
                const UserPt before = OnScreen(p);
                view.ShiftQuarter(c.where, fixed);
                ExpectAt(p, before.x + c.dx, before.y + c.dy);
                EXPECT_EQ(view.PanX != 0 || view.PanY != 0, fixed);
            }
        }
    }
    // Right with a fixed centre, then Left with a moving one: the picture is
    // back where it started, though both the pan and the centre changed.
    view.Reset();
    const UserPt start = OnScreen(p);
    view.ShiftQuarter(GeoView::Shift::Right, true);
    view.ShiftQuarter(GeoView::Shift::Left, false);
    ExpectAt(p, start.x, start.y);
    EXPECT_NE(view.PanX, 0);
    EXPECT_NE(view.RotOffX, 0);
}

TEST_F(GeoViewTest, MousePanFollowsTheMouseInBothCentreModes) {
    const VecXYZ p{-1, 4, 2};
    for (bool fixed : {true, false}) {
        SCOPED_TRACE(fixed ? "fixed centre" : "moving centre");
        view.Reset();
        const UserPt before = OnScreen(p);
        // The mouse went 10 units right and 6 down: dx = old - new x, dy =
        // new - old y.
        view.PanMouse(-10, -6, fixed);
        ExpectAt(p, before.x + 10, before.y - 6);
    }
}

TEST_F(GeoViewTest, ZoomStepsFollowTheOneTwoFiveSeries) {
    view.AxisLen = 10;
    const double in[] = {4, 2, 1, 0.4, 0.2, 0.1};
    for (double want : in) {
        view.ZoomIn();
        EXPECT_NEAR(view.AxisLen, want, 1e-12);
    }
    view.AxisLen = 4;
    const double out[] = {10, 20, 40, 100};
    for (double want : out) {
        view.ZoomOut();
        EXPECT_NEAR(view.AxisLen, want, 1e-9);
    }
    // Zooming in stops at the floor; the limits apply afterwards.
    view.AxisLen = 0.002;
    view.ZoomIn();
    EXPECT_NEAR(view.AxisLen, 0.001, 1e-15);
    view.ZoomIn();
    EXPECT_NEAR(view.AxisLen, 0.001, 1e-15);
    view.LimitAxis();
    EXPECT_DOUBLE_EQ(view.AxisLen, 0.002);
    view.AxisLen = 5000;
    view.LimitAxis();
    EXPECT_DOUBLE_EQ(view.AxisLen, 2000);
    // A zoom doubles the picture's size around its centre.
    view.AxisLen = 20;
    view.UpdateTerms();
    const UserPt before = OnScreen({3, 1, 2});
    view.ZoomIn();
    view.UpdateTerms();
    ExpectAt({3, 1, 2}, 2 * before.x, 2 * before.y);
}

TEST_F(GeoViewTest, CentringAndPixels) {
    view.CentreOn({1, 2, 3});
    ExpectAt({1, 2, 3}, 0, 0);
    view.PanX = 20;
    view.PanY = -10;
    // The user square stretched over a 400 x 200 picture, y down.
    const UserPt centre = view.ToPixel({20, -10}, 400, 200);
    EXPECT_DOUBLE_EQ(centre.x, 200);
    EXPECT_DOUBLE_EQ(centre.y, 100);
    const UserPt corner = view.ToPixel({view.Left(), view.Top()}, 400, 200);
    EXPECT_DOUBLE_EQ(corner.x, 0);
    EXPECT_DOUBLE_EQ(corner.y, 0);
    const UserPt far = view.ToPixel({view.Right(), view.Bottom()}, 400, 200);
    EXPECT_DOUBLE_EQ(far.x, 400);
    EXPECT_DOUBLE_EQ(far.y, 200);
}

}  // namespace
