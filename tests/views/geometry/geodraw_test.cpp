// The geometry window's drawing: a dipole along x in the default view, after
// a quarter turn, a zoom and Home, checked in the drawing list and by pixels;
// the marks of open ends, junctions, segments, the selection and the wire
// and tag numbers; the colours of the checks; the legend, the axes, the
// ground symbol and the captions; an empty model and a wire of no length.
#include "views/geometry/GeoDraw.h"

#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <cmath>
#include <functional>

#include "GeoTableSupport.h"
#include "model/CurRange.h"
#include "model/Tables.h"
#include "platform/ui/PicBox.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Colours.h"
#include "shell/lib/Settings.h"
#include "shell/lib/StartTables.h"
#include "shell/lib/Units.h"

using platform::FromQColor;
using platform::PicBox;

namespace {

// Distinct colours in every slot the window uses, so an item's colour names
// its slot.
constexpr long kBack = 0xFFFFFF, kAxis = 0x000080, kWire = 0x800000, kSel = 0x000007, kOpen = 0x00FF00,
               kJunc = 0xFF0000, kErr = 0x0000FF, kWarn = 0x00FFFF, kGnd = 0x808080;

using geotab::Row;
using geotab::SetRows;

class GeoDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModelTables();
        ResetCells();
        ResetResults();
        LengthUnit = 0;
        AngStyle = 0;
        WinCol = {};
        WinCol[0] = kBack;
        WinCol[1] = kAxis;
        WinCol[2] = kWire;
        WinCol[7] = kSel;
        WinCol[8] = kOpen;
        WinCol[9] = kJunc;
        WinCol[12] = kErr;
        WinCol[13] = kWarn;
        WinCol[14] = kGnd;
        GndType = -1;
        show.MarkUnit = 2;
    }
    void TearDown() override {
        ResetModelTables();
        ResetCells();
        ResetResults();
        WinCol = {};
    }

    // A dipole of 10 m along x, 10 segments, in deck mode.
    void Dipole() {
        SetRows({{{-5, 0, 0}, {5, 0, 0}, 1, 1, 10, -11001, -11001}});
        ModSize = 5;  // a 10 m axis
        view.Reset();
    }
    std::vector<GeoItem> Structure() {
        GeoList list(view);
        AddStructure(list, show);
        return list.Items();
    }
    static std::vector<GeoItem> Of(const std::vector<GeoItem>& items, GeoItem::Kind kind,
                                   std::function<bool(const GeoItem&)> more = {}) {
        std::vector<GeoItem> out;
        for (const GeoItem& i : items)
            if (i.kind == kind && (!more || more(i))) out.push_back(i);
        return out;
    }
    // The circles around a model point (within 1e-9 user units).
    std::vector<GeoItem> CirclesAt(const std::vector<GeoItem>& items, const VecXYZ& p) const {
        const UserPt u = view.Proj3D(p);
        return Of(items, GeoItem::Circle, [&](const GeoItem& i) {
            return std::abs(i.x1 - u.x) < 1e-9 && std::abs(i.y1 - u.y) < 1e-9;
        });
    }
    static std::vector<std::string> Texts(const std::vector<GeoItem>& items) {
        std::vector<std::string> out;
        for (const GeoItem& i : items)
            if (i.kind == GeoItem::Text) out.push_back(i.text);
        return out;
    }
    void ExpectLine(const GeoItem& item, const VecXYZ& a, const VecXYZ& b) const {
        const UserPt u = view.Proj3D(a), v = view.Proj3D(b);
        EXPECT_EQ(item.kind, GeoItem::Line);
        EXPECT_NEAR(item.x1, u.x, 1e-9);
        EXPECT_NEAR(item.y1, u.y, 1e-9);
        EXPECT_NEAR(item.x2, v.x, 1e-9);
        EXPECT_NEAR(item.y2, v.y, 1e-9);
    }
    // The whole picture as the window paints it, 336 pixels square.
    void Paint(PicBox& pic) {
        pic.resize(336, 336);
        pic.SetAutoRedraw(true);
        GeoList list(view);
        AddFrame(list, ChooseLegend(show));
        AddAxes(list);
        AddGround(list);
        AddStructure(list, show);
        PaintGeo(pic, view, list.Items(), GeoBackColour(show));
    }
    // The colour shown at a model point; a colour within one pixel of it
    // counts, so that rounding of the line ends does not matter.
    long PixelAt(const PicBox& pic, const VecXYZ& p, long want = -1) const {
        const UserPt u = view.Proj3D(p);
        const QPoint px = pic.ToPixels(u.x, u.y).toPoint();
        const QImage image = pic.image();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (FromQColor(QColor(image.pixel(px + QPoint(dx, dy)))) == want) return want;
        return FromQColor(QColor(image.pixel(px)));
    }
    // Writes a picture for a person to look at: <build>/test-output/<name>.png.
    static void Save(const PicBox& pic, const std::string& name) {
        const QString dir = QStringLiteral(ZEMIO_BUILD_DIR "/test-output");
        QDir().mkpath(dir);
        pic.image().save(dir + "/" + QString::fromStdString(name) + ".png");
    }

    GeoView view;
    GeoShow show;
};

TEST_F(GeoDrawTest, DipoleInTheDefaultViewAfterAQuarterTurnAZoomAndHome) {
    Dipole();
    // Default view: the x axis runs nearly left to right (phi 280).
    std::vector<GeoItem> items = Structure();
    ASSERT_EQ(Of(items, GeoItem::Line).size(), 1u);
    const GeoItem wire = Of(items, GeoItem::Line)[0];
    ExpectLine(wire, {-5, 0, 0}, {5, 0, 0});
    EXPECT_EQ(wire.colour, kWire);
    EXPECT_EQ(wire.width, 1);
    EXPECT_NEAR(wire.x2, 5 * -std::sin(280 * DegToRad) * 16.8, 1e-9);  // 82.7 units right of the centre
    EXPECT_TRUE(Texts(items).empty());
    EXPECT_TRUE(Of(items, GeoItem::Circle).empty());

    PicBox pic;
    Paint(pic);
    Save(pic, "geodraw_dipole_default");
    EXPECT_EQ(PixelAt(pic, {3, 0, 0}, kWire), kWire);
    EXPECT_EQ(PixelAt(pic, {-3, 0, 0}, kWire), kWire);
    EXPECT_EQ(PixelAt(pic, {3, 0, 1}), kBack);
    const UserPt before = view.Proj3D({3, 0, 0});

    // A quarter turn (phi 280 -> 10): the wire points nearly at the viewer.
    view.RotateKey(0, 90);
    view.UpdateTerms();
    items = Structure();
    ExpectLine(Of(items, GeoItem::Line)[0], {-5, 0, 0}, {5, 0, 0});
    EXPECT_NEAR(std::abs(Of(items, GeoItem::Line)[0].x2), 5 * std::sin(10 * DegToRad) * 16.8, 1e-9);
    Paint(pic);
    EXPECT_EQ(PixelAt(pic, {0, 0, 0}, kWire), kWire);
    EXPECT_EQ(pic.Point(before.x, before.y), kBack);  // where the wire was before the turn

    // One zoom step in: a 4 m axis (half of 10 m stepped down to 2 m).
    view.ZoomIn();
    view.UpdateTerms();
    items = Structure();
    EXPECT_NEAR(std::abs(Of(items, GeoItem::Line)[0].x2), 5 * std::sin(10 * DegToRad) * 168 / 4, 1e-9);

    // Home: the default picture again.
    view.Reset();
    ExpectLine(Structure()[0], {-5, 0, 0}, {5, 0, 0});
    EXPECT_NEAR(Structure()[0].x2, wire.x2, 1e-9);
    Paint(pic);
    EXPECT_EQ(PixelAt(pic, {3, 0, 0}, kWire), kWire);
}

TEST_F(GeoDrawTest, OpenEndsAndJunctionsInSegmentMode) {
    // A T: wire 1 of two segments along -x to the junction at the origin,
    // wire 2 along +x and wire 3 up from it; a hidden port wire beside it.
    OutLoaded = -1;
    SetRows({
        {{-2, 0, 0}, {-1, 0, 0}, 1, 1, 1, 0, 2},
        {{-1, 0, 0}, {0, 0, 0}, 1, 1, 1, 1, -3, 0, 0, 3},
        {{0, 0, 0}, {2, 0, 0}, 2, 2, 1, -2, 0},
        {{0, 0, 0}, {0, 0, 2}, 3, 3, 1, -2, 0},
        {{5, 5, 5}, {6, 5, 5}, 9900, 4, 1, 0, 0, 0, 2, 2},
    });
    ModSize = 2;
    view.Reset();

    auto fills = [](const std::vector<GeoItem>& circles, long fill) {
        return std::count_if(circles.begin(), circles.end(),
                             [&](const GeoItem& c) { return c.filled && c.fill == fill; });
    };
    std::vector<GeoItem> items = Structure();
    EXPECT_TRUE(Of(items, GeoItem::Circle).empty());
    EXPECT_EQ(Of(items, GeoItem::Line).size(), 4u);  // the port wire is not drawn

    show.Ends = true;
    items = Structure();
    EXPECT_EQ(Of(items, GeoItem::Circle).size(), 3u);
    for (const VecXYZ& end : {VecXYZ{-2, 0, 0}, VecXYZ{2, 0, 0}, VecXYZ{0, 0, 2}}) {
        const auto at = CirclesAt(items, end);
        ASSERT_EQ(at.size(), 1u);
        EXPECT_EQ(at[0].fill, kOpen);
        EXPECT_EQ(at[0].colour, kWire);  // outlined in the row's colour
        EXPECT_DOUBLE_EQ(at[0].r, 3);    // 1.5 mark units
    }

    show.Ends = false;
    show.Junc = true;
    items = Structure();
    const auto junction = CirclesAt(items, {0, 0, 0});
    EXPECT_EQ(junction.size(), 3u);  // one per segment end meeting there
    EXPECT_EQ(fills(junction, kJunc), 3);
    EXPECT_EQ(Of(items, GeoItem::Circle).size(), 3u);
    // The count stands once, at the junction's first segment.
    EXPECT_EQ(Texts(items), std::vector<std::string>{"3"});
    const GeoItem count = Of(items, GeoItem::Text)[0];
    EXPECT_NEAR(count.x1, view.Proj3D({0, 0, 0}).x, 1e-9);

    PicBox pic;
    show.Ends = true;
    Paint(pic);
    Save(pic, "geodraw_ends_junctions");
    EXPECT_EQ(PixelAt(pic, {2, 0, 0}), kOpen);
    EXPECT_EQ(PixelAt(pic, {0, 0, 0}), kJunc);
}

TEST_F(GeoDrawTest, WireAndTagNumbersWithTheirSegmentDots) {
    // Deck mode: a straight wire, a copy and an arc row (negative Orig).
    SetRows(
        {{{0, 0, 0}, {4, 0, 0}, 5, 1, 4}, {{0, 2, 0}, {4, 2, 0}, 7, 2, 2}, {{0, 4, 0}, {4, 4, 0}, 9, -3, 3}});
    ModSize = 4;
    view.Reset();

    EXPECT_TRUE(Texts(Structure()).empty());
    show.WireNumbers = true;
    std::vector<GeoItem> items = Structure();
    EXPECT_EQ(Texts(items), (std::vector<std::string>{"1", "2"}));  // the arc has no wire number
    EXPECT_NEAR(Of(items, GeoItem::Text)[0].x1, view.Proj3D({2, 0, 0}).x, 1e-9);
    // With numbers on and segment marks off only the ends carry dots.
    EXPECT_EQ(Of(items, GeoItem::Circle).size(), 6u);
    EXPECT_EQ(Of(items, GeoItem::Circle, [](const GeoItem& c) { return !c.filled; }).size(), 0u);

    show.TagNumbers = true;  // tags win
    EXPECT_EQ(Texts(Structure()), (std::vector<std::string>{"5", "7", "9"}));
    show.WireNumbers = show.TagNumbers = false;

    // Segment marks: filled ends and open division points.
    show.Segments = true;
    items = Structure();
    EXPECT_EQ(Of(items, GeoItem::Circle, [](const GeoItem& c) { return c.filled; }).size(), 6u);
    EXPECT_EQ(Of(items, GeoItem::Circle, [](const GeoItem& c) { return !c.filled; }).size(), 3u + 1u + 2u);
    EXPECT_EQ(CirclesAt(items, {1, 0, 0}).size(), 1u);
    EXPECT_DOUBLE_EQ(CirclesAt(items, {1, 0, 0})[0].r, 2.4);  // 1.2 mark units
    EXPECT_TRUE(Texts(items).empty());

    // Segment mode: one number per wire at the middle of its two ends, even
    // for a bent wire; a filled dot where each wire starts.
    OutLoaded = -1;
    show.Segments = false;
    show.WireNumbers = true;
    SetRows({{{0, 0, 0}, {1, 0, 0}, 5, 4, 1, 0, 2},
             {{1, 0, 0}, {2, 0, 0}, 5, 4, 1, 1, 3},
             {{2, 0, 0}, {2, 2, 0}, 5, 4, 1, 2, 0},
             {{0, 3, 0}, {2, 3, 0}, 6, 5, 1, 0, 0}});
    items = Structure();
    EXPECT_EQ(Texts(items), (std::vector<std::string>{"4", "5"}));
    EXPECT_NEAR(Of(items, GeoItem::Text)[0].x1, view.Proj3D({1, 1, 0}).x, 1e-9);
    EXPECT_NEAR(Of(items, GeoItem::Text)[0].y1, view.Proj3D({1, 1, 0}).y, 1e-9);
    ASSERT_EQ(CirclesAt(items, {0, 0, 0}).size(), 1u);
    EXPECT_TRUE(CirclesAt(items, {0, 0, 0})[0].filled);
    EXPECT_TRUE(CirclesAt(items, {1, 0, 0}).empty());   // inner points need segment marks
    EXPECT_EQ(CirclesAt(items, {2, 2, 0}).size(), 1u);  // a free end 2
}

TEST_F(GeoDrawTest, CheckColoursFromTheFlags) {
    struct Case {
        const char* what;
        int flags;
        bool geoCheck, selected, segMode;
        long colour;  // -1: no line at all
        int width;
    };
    const Case cases[] = {
        {"plain", 0, false, false, false, kWire, 1},
        {"segment error", 1, false, false, false, kErr, 3},
        {"segment warning", 2, false, false, false, kWarn, 3},
        {"error wins over warning", 3, true, false, false, kErr, 3},
        {"geometry error shown", 4, true, false, false, kErr, 3},
        {"geometry warning shown", 8, true, false, false, kWarn, 3},
        {"geometry error hidden", 4, false, false, false, kWire, 1},
        {"geometry error hidden, segment mode: not drawn", 4, false, false, true, -1, 0},
        {"line end segment of the reader: not drawn", 128, false, false, true, -1, 0},
        {"selection wins over errors", 1, true, true, false, kSel, 3},
        {"selection in segment mode", 128, false, true, true, kSel, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OutLoaded = c.segMode ? -1 : 0;
        SetRows({{{0, 0, 0}, {1, 0, 0}, 1, 1, 1, 0, 0, c.flags}});
        view.Reset();
        show.GeoCheck = c.geoCheck;
        show.SelWire = c.selected ? 1 : 0;
        const auto lines = Of(Structure(), GeoItem::Line);
        if (c.colour < 0) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].colour, c.colour);
        EXPECT_EQ(lines[0].width, c.width);
    }
    // A selected row shows its direction: open at end 1, filled at end 2.
    const auto items = Structure();
    ASSERT_EQ(CirclesAt(items, {0, 0, 0}).size(), 1u);
    EXPECT_FALSE(CirclesAt(items, {0, 0, 0})[0].filled);
    EXPECT_TRUE(CirclesAt(items, {1, 0, 0})[0].filled);
    // Hidden rows stay hidden even when selected.
    WireTab.Tag[1] = 9800;
    EXPECT_TRUE(Structure().empty());

    // Current colours, only without the field overlay.
    OutLoaded = -1;
    SetRows({{{0, 0, 0}, {1, 0, 0}}, {{1, 0, 0}, {2, 0, 0}, 1, 1, 1, 0, 0, 128}});
    WireTab.CurMag[1] = 0.1;
    WireTab.CurMag[2] = 1;
    CurMin = 0.1;
    CurMax = 1;
    show.SelWire = 0;
    show.MagColour = true;
    auto lines = Of(Structure(), GeoItem::Line);
    ASSERT_EQ(lines.size(), 2u);  // a flagged segment in its current colour is drawn
    EXPECT_EQ(lines[0].colour, std::lround(ColRgb[0]));
    EXPECT_EQ(lines[1].colour, std::lround(ColRgb[ColMax]));
    show.Pattern = true;
    lines = Of(Structure(), GeoItem::Line);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(GeoDrawTest, AxesGroundAndLegend) {
    ModSize = 5;
    view.Reset();  // 10 m axis
    GeoList axes(view);
    AddAxes(axes);
    ASSERT_EQ(axes.Items().size(), 6u);
    const VecXYZ ends[] = {{5, 0, 0}, {0, 5, 0}, {0, 0, 5}};
    for (int i = 0; i < 3; ++i) {
        const GeoItem& line = axes.Items()[2 * i];
        const GeoItem& name = axes.Items()[2 * i + 1];
        ExpectLine(line, {0, 0, 0}, ends[i]);
        EXPECT_EQ(line.colour, kAxis);
        EXPECT_EQ(name.text, std::string(1, "XYZ"[i]));
        EXPECT_TRUE(name.bold);
        EXPECT_EQ(name.colour, kAxis);
        EXPECT_DOUBLE_EQ(name.x1, line.x2);
        EXPECT_DOUBLE_EQ(name.y1, line.y2);
    }

    struct Case {
        const char* what;
        int gndType, radials, geFlag;
        std::vector<std::pair<VecXYZ, VecXYZ>> lines;
    };
    const double z0 = -0.005, h = 6;
    const Case cases[] = {
        {"free space", -1, 0, 0, {}},
        {"4 radials of 10 m",
         0,
         4,
         0,
         {{{0, 0, z0}, {10, 0, z0}},
          {{0, 0, z0}, {0, -10, z0}},
          {{0, 0, z0}, {-10, 0, z0}},
          {{0, 0, z0}, {0, 10, z0}}}},
        {"perfect ground",
         1,
         0,
         0,
         {{{-h, h, z0}, {h, h, z0}},
          {{h, h, z0}, {h, -h, z0}},
          {{h, -h, z0}, {-h, -h, z0}},
          {{-h, -h, z0}, {-h, h, z0}}}},
        {"real ground joined to the wires",
         2,
         0,
         1,
         {{{-h, h, z0}, {h, h, z0}},
          {{h, h, z0}, {h, -h, z0}},
          {{h, -h, z0}, {-h, -h, z0}},
          {{-h, -h, z0}, {-h, h, z0}},
          {{-h, h, z0}, {h, -h, z0}},
          {{h, h, z0}, {-h, -h, z0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GndType = c.gndType;
        NRadl = c.radials;
        RadLen = 10;
        GeFlag = c.geFlag;
        GeoList ground(view);
        AddGround(ground);
        ASSERT_EQ(ground.Items().size(), c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const GeoItem& item = ground.Items()[i];
            const UserPt a = view.Proj3D(c.lines[i].first), b = view.Proj3D(c.lines[i].second);
            EXPECT_NEAR(item.x1, a.x, 1e-9);
            EXPECT_NEAR(item.y1, a.y, 1e-9);
            EXPECT_NEAR(item.x2, b.x, 1e-9);
            EXPECT_NEAR(item.y2, b.y, 1e-9);
            EXPECT_EQ(item.colour, kGnd);
        }
    }

    // The magnitude legend: 16 bands, 17 labels in mA, and the unit above.
    OutLoaded = -1;
    CurMin = 0.002;
    CurMax = 0.05;
    PowScale = 1;
    show.MagColour = true;
    const GeoLegend legend = ChooseLegend(show);
    EXPECT_TRUE(legend.Shown);
    EXPECT_EQ(legend.Unit, "mA");
    EXPECT_DOUBLE_EQ(legend.Divisor, 0.001);
    GeoList frame(view);
    AddFrame(frame, legend);
    EXPECT_EQ(Of(frame.Items(), GeoItem::Box).size(), 16u);
    const auto texts = Texts(frame.Items());
    ASSERT_EQ(texts.size(), 18u);
    EXPECT_EQ(texts.front(), "2");
    EXPECT_EQ(texts[16], "50");
    EXPECT_EQ(texts.back(), "mA");
    EXPECT_DOUBLE_EQ(Of(frame.Items(), GeoItem::Box)[0].x1, -0.95 * 168);

    // Equal currents: no legend and no unit; the phase legend in degrees.
    CurMin = CurMax;
    GeoList none(view);
    AddFrame(none, ChooseLegend(show));
    EXPECT_TRUE(none.Items().empty());
    show.MagColour = false;
    show.PhaColour = true;
    PhaMin = -90;
    PhaMax = 90;
    EXPECT_EQ(ChooseLegend(show).Unit, "deg.");
    show.PhaColour = false;
    EXPECT_FALSE(ChooseLegend(show).Shown);

    // The far-field legends.
    show.Pattern = true;
    PatKind = 1;  // surface wave, first column: the axial ratio's range
    CurPat = 1;
    show.FarColour = 2;
    FarPat.Ext2(2, 1) = 1;
    FarPat.Ext2(2, 2) = 7;
    EXPECT_EQ(ChooseLegend(show).Unit, "Phase");
    EXPECT_DOUBLE_EQ(ChooseLegend(show).High, 7);
    PatKind = 0;
    CurPat = 3;
    FarPat.Ext2(3, 2) = 45;
    EXPECT_EQ(ChooseLegend(show).Unit, "Tilt");
    EXPECT_DOUBLE_EQ(ChooseLegend(show).High, 45);
    show.FarColour = 4;
    EXPECT_EQ(ChooseLegend(show).Unit, "Sense");
    show.FarColour = 0;
    EXPECT_FALSE(ChooseLegend(show).Shown);
}

TEST_F(GeoDrawTest, Captions) {
    ModSize = 5;
    view.Reset();
    EXPECT_EQ(ThetaCaption(view), "Theta : 80");
    EXPECT_EQ(PhiCaption(view), "Phi : 280");
    EXPECT_EQ(AxisCaption(view), "Axis : 5 mtr");
    AngStyle = 1;
    EXPECT_EQ(ThetaCaption(view), "Elev. : 10");
    EXPECT_EQ(PhiCaption(view), "Azi. : 170");
    AngStyle = 0;
    LengthUnit = 2;
    view.AxisLen = 0.3048;
    EXPECT_EQ(AxisCaption(view), "Axis : 0.5 ft");

    EXPECT_EQ(FreqCaption(false, "14.15"), "14.15 MHz");
    NrSteps = 0;
    FreqTab.StepFreq[0] = 7.1;
    EXPECT_EQ(FreqCaption(true, "14.15"), "7.1 MHz");
    // A sweep's step holds the swept variable's value.
    StepUnit = "len";
    FreqTab.StepFreq[0] = 10.6;
    EXPECT_EQ(FreqCaption(true, "14.15"), "len=10.6");
    EXPECT_EQ(StepFreqText(0), "len=10.6");  // the pattern window's
    EXPECT_EQ(FreqCaption(false, "14.15"), "14.15 MHz");
    StepUnit = "Freq";

    EXPECT_EQ(PatCaption(false, "", "note"), "note");
    OutLoaded = -1;
    EXPECT_EQ(PatCaption(false, "", "note"), "");
    PntCnt = 10;
    // A far field's columns as the listing named them.
    PatColText[0] = {"", "Maj-gain", "Min-gain", "Tot-gain", "E (theta)", "E (phi)"};
    struct Case {
        int kind, col;
        const char* text;
    };
    const Case cases[] = {{0, 3, "Tot-gain"},   {0, 1, "Maj-gain"},     {0, 5, "E (phi)"},
                          {1, 3, "E (radial)"}, {-1, 4, "E tot field"}, {-2, 1, "H x field"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PatKind = c.kind;
        CurPat = c.col;
        EXPECT_EQ(PatCaption(true, "", ""), c.text);
    }
    PatColText[0] = {};
    CmpCount = 2;
    EXPECT_EQ(PatCaption(true, "second.out", ""), "second.out");
    CmpCount = 0;
}

// Nothing divides by an empty model, a wire of no length, a row without
// segments or a patch without subdivisions.
TEST_F(GeoDrawTest, EmptyModelAndDegenerateRowsDrawWithoutFailing) {
    ModSize = -1;
    view.Reset();
    PicBox pic;
    Paint(pic);
    EXPECT_TRUE(Structure().empty());
    EXPECT_EQ(PixelAt(pic, {0, 0, 0.0005}, kAxis), kAxis);  // the axes at the smallest zoom
    EXPECT_EQ(pic.Point(150, 150), kBack);

    show.Segments = true;
    show.WireNumbers = true;
    SetRows({{{1, 1, 1}, {1, 1, 1}, 1, 1, 0}});
    PatCnt = 1;
    PatchTab.Nx[1] = 0;
    PatchTab.Ny[1] = 2;
    for (int c = 1; c <= 4; ++c) PatchTab.X[1][c] = c == 2 || c == 3 ? 1 : 0;
    for (int c = 1; c <= 4; ++c) PatchTab.Y[1][c] = c >= 3 ? 1 : 0;
    ModSize = 1;
    view.Reset();
    const auto items = Structure();
    for (const GeoItem& i : items) {
        EXPECT_TRUE(std::isfinite(i.x1) && std::isfinite(i.y1) && std::isfinite(i.x2) && std::isfinite(i.y2));
    }
    EXPECT_EQ(Of(items, GeoItem::Line, [](const GeoItem& i) { return i.colour == kGnd; }).size(), 2u + 3u);
    EXPECT_EQ(Of(items, GeoItem::Circle).size(), 2u);  // the two (equal) ends

    // A point far outside the picture is held at 1e8 units and still paints.
    PatCnt = 0;
    view.AxisLen = 0.002;
    view.UpdateTerms();
    SetRows({{{0, 0, 0}, {1e9, 0, 0}}});
    const auto far = Of(Structure(), GeoItem::Line);
    ASSERT_EQ(far.size(), 1u);
    EXPECT_DOUBLE_EQ(std::max(std::abs(far[0].x2), std::abs(far[0].y2)), 1e8);
    Paint(pic);
}

}  // namespace
