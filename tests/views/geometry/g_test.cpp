// The geometry window, offscreen: its entry codes, the codes its loop takes
// (rotation keys, zoom, Home, the display options, the checks, the codes
// that leave), mouse drags, its menus, placement and resizing, and an empty
// model. Effects are read from the view state, the drawing list and the
// picture's pixels.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <cmath>
#include <filesystem>

#include "GeoWindowSupport.h"
#include "model/Tables.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"
#include "shell/lib/WinPos.h"
#include "support/Poll.h"

namespace {

using geowin::kBack;
using geowin::kDipole;
using geowin::kSelected;
using geowin::kWire;

class GTest : public geowin::GeoWindowTest {
protected:
    static GeoView& View() { return G::State().View; }
    static std::string Text(const QLabel* label) { return label->text().toStdString(); }
    static int Count(GeoItem::Kind kind, long colour) {
        int n = 0;
        for (const GeoItem& item : G::IfLoaded()->Drawn()) n += item.kind == kind && item.colour == colour;
        return n;
    }
    static bool Printed(const std::string& text) {
        for (const GeoItem& item : G::IfLoaded()->Drawn())
            if (item.kind == GeoItem::Text && item.text == text) return true;
        return false;
    }
    // Whether a pixel next to the user point (or the point's own) has the
    // colour: a thin line may fall on the neighbouring row of pixels.
    static bool Near(double x, double y, long colour) {
        const platform::PicBox& pic = *G::IfLoaded()->Pic;
        const QImage image = pic.image();
        const QPoint centre = pic.ToPixels(x, y).toPoint();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const QPoint p = centre + QPoint(dx, dy);
                if (image.rect().contains(p) && platform::FromQColor(image.pixelColor(p)) == colour)
                    return true;
            }
        return false;
    }
    // The wire's line in the drawing list.
    static const GeoItem* WireLine() {
        for (const GeoItem& item : G::IfLoaded()->Drawn())
            if (item.kind == GeoItem::Line && (item.colour == kWire || item.colour == kSelected))
                return &item;
        return nullptr;
    }
};

// A mouse event on the picture at a pixel.
void Mouse(QEvent::Type type, QPointF pixel, Qt::MouseButton button, Qt::MouseButtons held,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    platform::PicBox* pic = G::IfLoaded()->Pic;
    QMouseEvent event(type, pixel, pic->mapToGlobal(pixel), button, held, modifiers);
    QCoreApplication::sendEvent(pic, &event);
}

void Drag(QPointF from, QPointF to, Qt::MouseButton button,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonPress, from, button, button, modifiers);
    Mouse(QEvent::MouseMove, to, Qt::NoButton, button, modifiers);
}

TEST_F(GTest, FirstEntryResetsTheViewAndDrawsTheDipoleAlongX) {
    Load(kDipole);
    Shown();
    ActWin = 113;
    DrawOnce();
    EXPECT_EQ(ActWin, 113);  // a drawing of one pass leaves control with the loop that runs
    EXPECT_EQ(GeoViewReset, 0);
    EXPECT_EQ(View().ViewThe, 80);
    EXPECT_EQ(View().ViewPhi, 280);
    EXPECT_DOUBLE_EQ(View().AxisLen, 10);
    EXPECT_EQ(CurSlice[0], -999);
    const G& g = *G::IfLoaded();
    EXPECT_EQ(Text(g.txtThe), "Theta : 80");
    EXPECT_EQ(Text(g.txtPhi), "Phi : 280");
    EXPECT_EQ(Text(g.txtAxis), "Axis : 5 mtr");
    EXPECT_EQ(Text(g.TxtFile), " dip.nec");
    EXPECT_EQ(g.MnuWir->title().toStdString(), "Wir&e");
    EXPECT_FALSE(g.fre->isChecked());  // the reset unticks the default tick

    // Seen from 10 degrees above the horizon at phi 280 the wire lies
    // almost level across the middle: its end (5, 0, 0) projects to
    // (5 sin 80 x 16.8, -5 cos 80 cos 80 x 16.8).
    const GeoItem* wire = WireLine();
    ASSERT_NE(wire, nullptr);
    EXPECT_NEAR(std::abs(wire->x2 - wire->x1), 2 * 5 * std::sin(80 * DegToRad) * 16.8, 1e-9);
    EXPECT_NEAR(wire->y2 + wire->y1, 0, 1e-9);
    EXPECT_TRUE(Near(62, 62 * wire->y2 / wire->x2, kWire));
    EXPECT_EQ(At(62, 20), kBack);
}

TEST_F(GTest, RotationKeysZoomAndHomeRestoresTheView) {
    Load(kDipole);
    Shown();
    std::vector<std::function<void()>> steps;
    for (int i = 0; i < 18; ++i) steps.push_back(Post(39));  // Right: a quarter turn in 5 degree steps
    steps.push_back([] {
        EXPECT_EQ(View().ViewPhi, 10);
        EXPECT_EQ(Text(G::IfLoaded()->txtPhi), "Phi : 10");
        // Seen from phi 10 the wire points almost at the viewer: short.
        const GeoItem* wire = WireLine();
        ASSERT_NE(wire, nullptr);
        EXPECT_NEAR(std::abs(wire->x2 - wire->x1), 2 * 5 * std::sin(10 * DegToRad) * 16.8, 1e-9);
        EXPECT_EQ(At(62, 0), kBack);
    });
    steps.push_back(Post(38));  // Up
    steps.push_back([] { EXPECT_EQ(View().ViewThe, 85); });
    steps.push_back(Post(33));  // PgUp: half the axis from 5 to 2 m
    steps.push_back([] {
        EXPECT_DOUBLE_EQ(View().AxisLen, 4);
        EXPECT_EQ(Text(G::IfLoaded()->txtAxis), "Axis : 2 mtr");
    });
    steps.push_back(Post(439));  // Ctrl+Right without the fixed centre moves the centre of rotation
    steps.push_back([] {
        // + R x AxisLen / 4 with R = (-sin 10, cos 10, 0), AxisLen 4.
        EXPECT_NEAR(View().RotOffX, -std::sin(10 * DegToRad), 1e-12);
        EXPECT_NEAR(View().RotOffY, std::cos(10 * DegToRad), 1e-12);
        EXPECT_EQ(View().PanX, 0);
    });
    steps.push_back(Post(36));  // Home: leaves, and the entry after it resets
    steps.push_back([] {
        EXPECT_EQ(GeoViewReset, 0);
        EXPECT_EQ(View().ViewThe, 80);
        EXPECT_EQ(View().ViewPhi, 280);
        EXPECT_DOUBLE_EQ(View().AxisLen, 10);
        EXPECT_EQ(View().RotOffY, 0);
        EXPECT_TRUE(Near(62, 62 * WireLine()->y2 / WireLine()->x2, kWire));
    });
    EXPECT_EQ(Drive(steps), 27);
}

TEST_F(GTest, DisplayOptionsToggleByKeyAndByMenu) {
    Load("CE\r\nGW 7 11 -5 0 0 5 0 0 .001\r\nGE 0\r\nEN\r\n");
    G& g = Shown();
    Drive({
        Post('N'),
        [&] {
            EXPECT_TRUE(g.MnuNum[0]->isChecked());
            EXPECT_TRUE(Printed("1"));                    // the wire's number
            EXPECT_EQ(Count(GeoItem::Circle, kWire), 2);  // numbers mark the wire's ends
        },
        Post('T'),
        [&] {
            EXPECT_FALSE(g.MnuNum[0]->isChecked());
            EXPECT_TRUE(g.MnuNum[1]->isChecked());
            EXPECT_TRUE(Printed("7"));  // the tag
            EXPECT_FALSE(Printed("1"));
        },
        [&] { g.MnuNum[1]->trigger(); },  // the menu item posts the same code
        [&] {
            EXPECT_FALSE(g.MnuNum[1]->isChecked());
            EXPECT_FALSE(Printed("7"));
        },
        Post('S'),
        [&] { EXPECT_EQ(Count(GeoItem::Circle, kWire), 12); },  // 11 segments: 12 division points
        Post('E'),
        Post('J'),
        [&] {  // open ends and junctions need engine output
            EXPECT_FALSE(g.ends->isChecked());
            EXPECT_FALSE(g.junc->isChecked());
        },
        Post('V'),
        [&] { EXPECT_TRUE(g.mnu_Sgeo->isChecked()); },
        Post('F'),
        [&] { EXPECT_TRUE(g.fre->isChecked()); },
        Post('X'),
        [&] {
            EXPECT_EQ(PolarNotation, -1);
            EXPECT_FALSE(g.cart->isChecked());
        },
    });
}

TEST_F(GTest, LeavingCodesAndCodesThatOnlyRedraw) {
    Load(kDipole);
    Shown();
    struct Case {
        int code;
        int leavesWith;  // 0: the loop stays
        int reload;
    };
    const Case cases[] = {
        {27, 27, 0},   {113, 113, 0}, {123, 123, 0}, {479, 479, 0}, {483, 483, 0}, {512, 512, 0},
        {515, 515, 0}, {490, 0, 0},   {1201, 0, 0},  {'R', 0, 0},   {'I', 0, 0},   {'O', 114, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Reload = 0;
        ActWin = 113;
        const int left = Drive({Post(c.code)});
        // O reloads the model and hands back the window that runs.
        EXPECT_EQ(left, c.leavesWith == 0 ? 27 : c.leavesWith);
        EXPECT_EQ(Reload, c.reload);
    }
}

TEST_F(GTest, SymbolConversionShowsItsLogAndReadsTheDeckAgain) {
    Load("CE\r\nSY len=10\r\nGW 1 11 -len/2 0 0 len/2 0 0 .001\r\nGE 0\r\nEN\r\n");
    Shown();
    WordpadExe = (root / "viewer").string();
    root.write("viewer", "#!/bin/sh\necho \"$1\" > \"$(dirname \"$0\")/shown.txt\"\n");
    std::filesystem::permissions(WordpadExe, std::filesystem::perms::owner_all);
    GenMode = 2;
    EXPECT_EQ(Drive({Post(289)}), 114);
    EXPECT_EQ(Reload, 1);
    EXPECT_EQ(GenMode, 2);
    EXPECT_NE(root.read("out/symbol.log").find("len"), std::string::npos);
    // The viewer may still be starting when the loop has left: wait for what it writes.
    const std::string shown = RootDir + "out/symbol.log\n";
    EXPECT_TRUE(testsupport::PollUntil([&] { return root.read("shown.txt") == shown; }))
        << root.read("shown.txt");
    WordpadExe.clear();
}

TEST_F(GTest, SegmentAndGeometryChecksByKey) {
    Load(kDipole);
    G& g = Shown();
    Drive({
        Post('1'),
        [&] {
            EXPECT_TRUE(g.Ch[1]->isChecked());
            EXPECT_EQ(Text(g.TxtFile), "Segment-length");
        },
        Post(13),  // a refresh shows the model's name again, the check stays ticked
        [&] {
            EXPECT_TRUE(g.Ch[1]->isChecked());
            EXPECT_EQ(Text(g.TxtFile), " dip.nec");
        },
        Post('Q'),
    });
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"No geometry warnings found."});
}

TEST_F(GTest, MouseDragsTurnAndPanInUserUnitsWhateverTheScale) {
    Load(kDipole);
    G& g = Shown();
    g.resize(600, 600);
    platform::PumpEvents();
    KeyQueue = {0, 0};
    double perPixel = 0;  // user units per pixel across
    Drive({
        [&] {
            perPixel = 2 * View().ViewRad / g.Pic->width();
            Drag({100, 300}, {130, 300}, Qt::LeftButton);
        },
        [&] {
            EXPECT_EQ(View().ViewPhi, (280 + static_cast<int>(std::nearbyint(30 * perPixel * 1.5))) % 360);
        },
        [&] {
            // A resize leaves the picture in another scale until it is
            // drawn again; the drag still counts in user units.
            g.Pic->Scale();
            Drag({100, 300}, {130, 300}, Qt::LeftButton);
        },
        [&] {
            EXPECT_EQ(View().ViewPhi,
                      (280 + 2 * static_cast<int>(std::nearbyint(30 * perPixel * 1.5))) % 360);
        },
        Post('F'),  // a fixed centre: the right button pans the window over the picture
        [&] {
            Drag({300, 300}, {330, 290}, Qt::RightButton);
        },
        [&] {
            EXPECT_NEAR(View().PanX, -30 * perPixel, 1e-9);
            EXPECT_NEAR(View().PanY, -10 * 2 * View().ViewRad / g.Pic->height(), 1e-9);
            EXPECT_NEAR(MousePt.x, View().PanX + 30 * perPixel, 1e-9);  // the mouse's user point moved along
        },
        [&] {
            // Many whole turns pending at once keep the angles in range.
            MouseRot = {3600000 + 10, 7200000 + 20};
            KeyQueue[0] = 1100;
        },
        [&] {
            EXPECT_GE(View().ViewThe, 0);
            EXPECT_LT(View().ViewThe, 360);
            EXPECT_GE(View().ViewPhi, 0);
            EXPECT_LT(View().ViewPhi, 360);
        },
        [&] {
            // Both buttons: beyond 10 units of drag one zoom step out.
            MouseZoom = 11;
            KeyQueue[0] = 1100;
        },
        [&] {
            EXPECT_DOUBLE_EQ(View().AxisLen, 20);
            EXPECT_EQ(MouseZoom, 0);
        },
    });
}

TEST_F(GTest, MouseHandlersStoreTheDragAndWriteTheirCodes) {
    Load(kDipole);
    G& g = Shown();
    g.resize(600, 600);
    platform::PumpEvents();
    DrawOnce();
    const double perPixel = 2 * View().ViewRad / g.Pic->width();
    ActWin = 115;  // another window's loop runs: a click asks for this window
    KeyQueue = {0, 0};
    Mouse(QEvent::MouseButtonPress, {300, 300}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(KeyQueue[0], 114);
    KeyQueue = {'A', 0};  // but never drops a pending code
    Mouse(QEvent::MouseButtonPress, {300, 300}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(KeyQueue[0], 'A');

    ActWin = 114;
    KeyQueue = {0, 0};
    Mouse(QEvent::MouseButtonPress, {300, 300}, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(KeyQueue[0], 1202);
    Mouse(QEvent::MouseMove, {300, 300}, Qt::NoButton, Qt::LeftButton);  // no move: nothing
    EXPECT_EQ(KeyQueue[0], 1202);
    Mouse(QEvent::MouseMove, {310, 300}, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(KeyQueue[0], 1100);  // Shift turns nothing but moves the mouse point
    EXPECT_EQ(MouseRot.phi, 0);
    EXPECT_NEAR(MousePt.x, 10 * perPixel, 1e-9);
    Mouse(QEvent::MouseMove, {320, 300}, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_NEAR(MousePan.x, -10 * perPixel, 1e-9);  // Ctrl wins over the left button
    Mouse(QEvent::MouseMove, {330, 300}, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_NEAR(MouseZoom, -10 * perPixel, 1e-9);
    KeyQueue = {114, 0};
    Mouse(QEvent::MouseMove, {340, 300}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(KeyQueue[0], 114);  // the window's own code stays
}

TEST_F(GTest, DefaultPlaceTopRightThenTheStoredPlace) {
    WinMetrics = {60, 300, 285};
    G& g = G::Load();
    const int screenWidth = g.screen()->geometry().width() * 15;
    const int outer = static_cast<int>(std::nearbyint(std::min(0.65 * screenWidth, 11000.0)));
    // Whole pixels of 15 twips.
    EXPECT_NEAR(g.Height(), outer - 300 - 2 * 60, 8);
    EXPECT_NEAR(g.Width(), outer - (300 + 285) - 2 * 60, 8);
    EXPECT_EQ(g.Top(), 0);
    EXPECT_NEAR(g.Left(), screenWidth - (outer - 300 - 285), 8);
    EXPECT_EQ(g.windowTitle().toStdString(), "Geometry   (F3)");

    g.Move(1500, 1200, 4995, 4500);
    G::Unload();
    EXPECT_EQ(PlaceText(114 - kFirstWinCode), "1200,1500,4500,4995");
    G& again = G::Load();
    EXPECT_EQ(again.Left(), 1500);
    EXPECT_EQ(again.Top(), 1200);
    EXPECT_EQ(again.Width(), 4995);
    EXPECT_EQ(again.Height(), 4500);
    WinMetrics = {};
}

TEST_F(GTest, MenuItemsPostTheirKeysWithoutTickingThemselves) {
    G& g = G::Load();
    const std::pair<const char*, int> items[] = {
        {"inp", 73},        {"out", 79},      {"MnuNum(0)", 78},  {"MnuNum(1)", 84},   {"ends", 69},
        {"junc", 74},       {"segments", 83}, {"loads", 87},      {"pattern", 82},     {"ShG", 271},
        {"ShR", 282},       {"print", 480},   {"MnuColr", 481},   {"res", 36},         {"fre", 70},
        {"zoomin", 33},     {"zoomout", 34},  {"shiftleft", 437}, {"shiftright", 439}, {"shiftup", 438},
        {"shiftdown", 440}, {"dbg", 68},      {"aseg", 65},       {"srad", 75},        {"MnuSY", 289},
        {"mnu_Rgeo", 81},   {"mnu_Sgeo", 86}, {"ch9", 57},        {"Ch(0)", 48},       {"Ch(7)", 55},
        {"curr(1)", 67},    {"curr(2)", 80},  {"curr(3)", 66},    {"curr(4)", 89},     {"curr(5)", 90},
        {"MnuOri", 71},     {"MnuTrad", 85},  {"cpup", 833},      {"cpdn", 834},       {"next", 190},
        {"previous", 188},  {"gridtype", 32}, {"linlog", 76},     {"decrease", 434},   {"increase", 433},
        {"nnxt", 190},      {"nprv", 188},    {"XYZplan", 32},    {"nxtXYZ", 239},     {"prvXYZ", 237},
        {"MPE", 72},        {"id(0)", 191},   {"id(1)", 391},     {"nxtseg", 839},     {"prvseg", 837},
        {"censeg", 836},    {"cart", 88},     {"plot(1)", 1},     {"plot(4)", 4},
    };
    ActWin = 114;  // the window's loop waits
    for (const auto& [name, code] : items) {
        SCOPED_TRACE(name);
        auto* item = g.MenuBar()->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr);
        const bool ticked = item->isChecked();
        KeyQueue = {0, 0};
        item->trigger();
        EXPECT_EQ(KeyQueue[0], code);
        EXPECT_EQ(item->isChecked(), ticked);
    }
    // Behind a code waiting (a key typed before, which may hand control
    // away) the window's code comes first.
    KeyQueue = {5, 0};
    g.zoomin->trigger();
    EXPECT_EQ(KeyQueue, (std::array<int, 2>{5, 114}));
    TakeNext();
    TakeNext();
    EXPECT_EQ(KeyQueue[0], 33);

    KeyQueue = {0, 0};
    g.mnu_Ageo->trigger();  // ticks itself and the setting, posts nothing
    EXPECT_TRUE(g.mnu_Ageo->isChecked());
    EXPECT_EQ(AutoGeo, -1);
    EXPECT_EQ(KeyQueue[0], 0);

    g.rgb[2]->setChecked(true);
    g.rgb[1]->trigger();  // one colour display at a time, then a redraw
    EXPECT_TRUE(g.rgb[1]->isChecked());
    EXPECT_FALSE(g.rgb[2]->isChecked());
    EXPECT_EQ(KeyQueue[0], 13);
    KeyQueue = {0, 0};
    g.rgb_Click(-1);  // the loop's own call: no redraw request
    EXPECT_FALSE(g.rgb[1]->isChecked());
    EXPECT_EQ(KeyQueue[0], 0);

    g.Frgb[1]->trigger();
    g.Frgb[2]->trigger();
    EXPECT_FALSE(g.Frgb[1]->isChecked());
    EXPECT_TRUE(g.Frgb[2]->isChecked());
    PatKind = 1;  // a surface wave has no axial ratio
    g.Frgb[3]->trigger();
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(g.Frgb[i]->isChecked()) << i;
}

TEST_F(GTest, ResizingPlacesTheCaptionsAndRedrawsInTheNewSize) {
    Load(kDipole);
    G& g = Shown();
    g.Move(g.Left(), g.Top(), 9000, 6000);
    platform::PumpEvents();
    EXPECT_EQ(KeyQueue[0], 114);  // the loop leaves and the window is drawn anew
    KeyQueue = {0, 0};
    DrawOnce();
    using platform::TwipsToPixels;
    const int width = TwipsToPixels(g.ScaleWidth()), height = TwipsToPixels(g.ScaleHeight());
    EXPECT_EQ(g.Pic->width(), width);
    EXPECT_EQ(g.Pic->height(), height);
    EXPECT_EQ(g.Pic->image().size(), QSize(width, height));
    EXPECT_EQ(g.txtPhi->geometry().right() + 1, TwipsToPixels(g.ScaleWidth() - 200));
    EXPECT_EQ(g.txtThe->y(), TwipsToPixels(g.ScaleHeight() - 240));
    EXPECT_EQ(g.txtCur->width(), width);
    EXPECT_NEAR(g.txtAxis->geometry().center().x(), width / 2.0, 1);
    // The square user space stretches over the wider picture.
    const GeoItem* wire = WireLine();
    EXPECT_TRUE(Near(0.9 * wire->x2, 0.9 * wire->y2, kWire));

    g.Move(g.Left(), g.Top(), 1200, 6000);  // smaller than 2000 twips springs back
    platform::PumpEvents();
    EXPECT_GE(g.Width(), 2000);

    g.hide();
    KeyQueue = {0, 0};
    g.Move(g.Left(), g.Top(), 7000, 7000);
    platform::PumpEvents();
    EXPECT_EQ(KeyQueue[0], 0);  // a hidden window places its captions and asks for nothing
}

TEST_F(GTest, AnEmptyModelShowsAnEmptyWorkingWindow) {
    struct Case {
        const char* what;
        std::function<void()> model;
        double axisLen;  // of the first view
    };
    const Case cases[] = {
        {"a deck without wires", [this] { Load("CM nothing\r\nCE\r\nEN\r\n"); }, 2 * 0.2},
        {"a model of no size", [] { ModSize = 0; }, GeoView::kMinAxis},
        {"before any read", [] { ModSize = -1; }, GeoView::kMinAxis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetModelTables();
        c.model();
        GeoViewReset = -1;
        Shown();
        DrawOnce();
        EXPECT_DOUBLE_EQ(View().AxisLen, c.axisLen);
        std::vector<std::function<void()>> steps{Post(37), Post(40), Post('S'), Post('N')};
        for (int i = 0; i < 3; ++i) steps.push_back(Post(33));
        for (int i = 0; i < 30; ++i) steps.push_back(Post(34));
        steps.push_back([] {
            EXPECT_EQ(View().ViewPhi, 275);
            EXPECT_DOUBLE_EQ(View().AxisLen, GeoView::kMaxAxis);
            EXPECT_TRUE(std::isfinite(View().PixPerMtr));
            EXPECT_EQ(WireLine(), nullptr);
            EXPECT_EQ(At(0, 0), geowin::kAxis);  // the axes still meet in the middle
        });
        EXPECT_EQ(Drive(steps), 27);
        G::Unload();
    }
}

TEST_F(GTest, EntriesFromOtherWindowsKeepTheirActiveWindow) {
    Load(kDipole);
    G& g = Shown();
    DrawOnce();

    ActWin = 115;
    G::State().PatShown = 3;
    int mode = 115;  // no overlay shown: nothing to do
    g.DisGeo(mode);
    EXPECT_EQ(G::State().PatShown, 0);
    EXPECT_EQ(ActWin, 115);

    ActWin = 117;
    EdWireNr = 1;
    OutLoaded = -1;  // with engine output the editors' wires are not the rows shown
    mode = 117;
    g.DisGeo(mode);
    EXPECT_EQ(G::State().SelWire, 0);
    OutLoaded = 0;
    g.DisGeo(mode);
    EXPECT_EQ(G::State().SelWire, 1);
    EXPECT_EQ(ActWin, 117);
    ASSERT_NE(WireLine(), nullptr);
    EXPECT_EQ(WireLine()->colour, kSelected);
    EXPECT_EQ(WireLine()->width, 3);
    DrawOnce();  // the refresh of a full entry shows the selected wire's information
    ASSERT_NE(FrmWir::IfLoaded(), nullptr);
    EXPECT_TRUE(FrmWir::IfLoaded()->isVisible());

    ActWin = 123;
    mode = 123;
    g.DisGeo(mode);
    EXPECT_EQ(G::State().SelWire, 0);
    EXPECT_EQ(ActWin, 123);
    EXPECT_FALSE(FrmWir::IfLoaded()->isVisible());
}

TEST_F(GTest, FastDrawingKeepsOnlyTheBackgroundAndDrawsTheViewOverIt) {
    Load(kDipole);
    Shown();
    FastRedraw = -1;
    const auto wirePixels = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += platform::FromQColor(image.pixelColor(x, y)) == kWire;
        return n;
    };
    int before = 0;
    Drive({
        [&] {
            const platform::PicBox& pic = *G::IfLoaded()->Pic;
            EXPECT_EQ(wirePixels(pic.persistentImage()), 0);
            before = wirePixels(pic.image());
            EXPECT_GT(before, 100);
        },
        Post(39),  // a turn: the view is drawn again over the kept background
        [&] {
            const platform::PicBox& pic = *G::IfLoaded()->Pic;
            EXPECT_EQ(wirePixels(pic.persistentImage()), 0);
            EXPECT_GT(wirePixels(pic.image()), 0);
            EXPECT_LT(wirePixels(pic.image()), before);  // turned towards the viewer: shorter
        },
    });
    FastRedraw = 0;
}

TEST_F(GTest, AMinimisedWindowIsLeftAloneByADrawAndRestoredByItsLoop) {
    Load(kDipole);
    G& g = Shown();
    g.SetWindowState(G::Minimized);
    DrawOnce();
    EXPECT_TRUE(g.Drawn().empty());
    EXPECT_EQ(GeoViewReset, -1);  // the reset waits for an entry that draws
    Drive({[&] { EXPECT_EQ(g.WindowState(), G::Normal); }});
    EXPECT_EQ(GeoViewReset, 0);
}

}  // namespace
