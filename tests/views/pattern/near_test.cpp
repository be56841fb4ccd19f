// The near-field map of the pattern window on real engine listings: an NE
// and an NH deck run on nec2c, opened as the model and shown by DisNear,
// driven by the codes its keys, menus and mouse post; its gnuplot exports
// read by real gnuplot; the exposure limits and the plane rules on small
// grids made by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <cmath>

#include "PatternSupport.h"
#include "platform/ui/PicBox.h"
#include "shell/lib/Colours.h"
#include "shell/lib/Fields.h"
#include "shell/lib/Units.h"
#include "support/Refusals.h"
#include "support/Tools.h"
#include "views/pattern/NearCall.h"
#include "views/pattern/NearLimits.h"

namespace {

using namespace pattest;

// A half-wave dipole along y; near fields on a 5 x 7 x 3 grid (E) and a
// 4 x 4 x 2 grid (H) beside it.
const char* const kNeDeck =
    "CM dipole, near electric field\r\nCE\r\nGW 1 21 0 -5.2 0 0 5.2 0 .001\r\nGE 0\r\n"
    "FR 0 1 0 0 14.2 0\r\nEX 0 1 11 0 1 0\r\nNE 0 5 7 3 1 -3 -1 1 1 1\r\nEN\r\n";
const char* const kNhDeck =
    "CM dipole, near magnetic field\r\nCE\r\nGW 1 21 0 -5.2 0 0 5.2 0 .001\r\nGE 0\r\n"
    "FR 0 1 0 0 14.2 0\r\nEX 0 1 11 0 1 0\r\nNH 0 4 4 2 1 -2 0 .5 1 1\r\nEN\r\n";

// The same dipole with the field along a line parallel to z (one x, one y,
// 15 z values, as the engine manual's first example asks for it) and at a
// single point.
const char* const kLineDeck =
    "CM dipole, near field along z\r\nCE\r\nGW 1 21 0 -5.2 0 0 5.2 0 .001\r\nGE 0\r\n"
    "FR 0 1 0 0 14.2 0\r\nEX 0 1 11 0 1 0\r\nNE 0 1 1 15 1 0 -3.5 0 0 .5\r\nEN\r\n";
const char* const kPointDeck =
    "CM dipole, near field at one point\r\nCE\r\nGW 1 21 0 -5.2 0 0 5.2 0 .001\r\nGE 0\r\n"
    "FR 0 1 0 0 14.2 0\r\nEX 0 1 11 0 1 0\r\nNE 0 1 1 1 1 0 0 0 0 0\r\nEN\r\n";

// A square loop 5 m on a side, fed on its lower side, under a plane of
// near fields on a 0.5 m grid; driven with 100 kV, so that its fields
// reach tens of kV/m. nec2c puts the plane's maximum at (2.5, -0.5), the
// next largest field at (2.5, -1).
const char* const kLoopDeck =
    "CM square loop, near-field plane\r\nCE\r\nGW 1 10 -2.5 -1 0 2.5 -1 0 .001\r\n"
    "GW 2 10 2.5 -1 0 2.5 4 0 .001\r\nGW 3 10 2.5 4 0 -2.5 4 0 .001\r\nGW 4 10 -2.5 4 0 -2.5 -1 0 .001\r\n"
    "GE 0\r\nFR 0 1 0 0 14.2 0\r\nEX 0 1 5 0 100000 0\r\nNE 0 11 11 1 -2.5 -1 .5 .5 .5 0\r\nEN\r\n";

class NearTest : public PatternTest {
protected:
    void SetUp() override {
        PatternTest::SetUp();
        NearState() = NearDisplay{};
        NfCompText = {"", " x", " y", " z", " tot"};
        SetPlotWindow({[] {}, [this] { ++m_plots; }});
        m_oldDir = fs::current_path();
        fs::current_path(RunRoot().path());
        fs::create_directories(RunRoot() / "plot");
    }
    void TearDown() override {
        fs::current_path(m_oldDir);
        SetPlotWindow({});
        ResetGplReq();
        PatternTest::TearDown();
    }
    // The listing's table as the test reads it: the totals of the first
    // plane along z (the first nx * ny rows).
    static std::vector<double> Totals(const std::string& name) {
        std::vector<double> totals;
        const auto tables = patterntest::NearTables(RunRoot() / ("out/" + name + ".out"));
        EXPECT_EQ(tables.size(), 1u) << RunRoot().read("out/" + name + ".out");
        if (tables.empty()) return totals;
        for (const auto& r : tables[0])
            totals.push_back(std::sqrt(r.ex * r.ex + r.ey * r.ey + r.ez * r.ez) * PowScale);
        return totals;
    }
    static void Once() {
        int mode = -1;
        DisNear(mode);
    }
    // The nf coordinates of the centre of the cell of point p in the plane
    // shown, as the mouse handler stores them.
    static PickPoint CellCentre(int p) {
        const NearPlane n = PlaneOf(NearState().NfNormal);
        const double sx = DrwScaleX / n.span, sy = DrwScaleY / n.span;
        return {(FromMtr(NearFld.Pos(p, n.a1 + 1)) - n.x0) * sx,
                (FromMtr(NearFld.Pos(p, n.a2 + 1)) - n.y0) * sy};
    }
    int m_plots = 0;
    fs::path m_oldDir;
};

TEST_F(NearTest, ElectricFieldMapOfTheEngineListing) {
    ASSERT_NO_FATAL_FAILURE(Load("ne", kNeDeck));
    if (IsSkipped()) return;
    ASSERT_EQ(PatKind, -1);
    ASSERT_EQ(PntCnt, 105);
    Shown();
    ActWin = 113;
    Once();
    EXPECT_EQ(ActWin, 113);  // a drawing of one pass leaves control with the loop that runs
    EXPECT_EQ(NearState().NfNormal, 3) << "z has the fewest points";
    EXPECT_EQ(CurPat, 4);
    const auto totals = Totals("ne");
    const double lo = *std::min_element(totals.begin(), totals.begin() + 35);
    const double hi = *std::max_element(totals.begin(), totals.begin() + 35);
    double div = 1;
    const std::string unit = FldUnit(0, NearFld.Ext(4, 4), div);
    EXPECT_EQ(Text(Win().txtCol), "E tot in [" + unit + "]");
    EXPECT_EQ(Text(Win().txtMax[0]), FmtNum(lo / div, 4) + " < [" + unit + "] < " + FmtNum(hi / div, 4));
    EXPECT_EQ(Text(Win().txtCut), "Z=-1 " + LengthUnitText());
    EXPECT_EQ(Text(Win().txtAng), "ne.out");
    EXPECT_TRUE(Win().nf->isVisible());
    // The outer cells end at the outer points: the strips between the map
    // and its axes stay white, so the map leaves the axis labels free.
    const QImage picture = Win().nf->image();
    for (const QPointF gap :
         {QPointF(-0.03, 0.5), QPointF(0.5, -0.03), QPointF(1.03, 0.5), QPointF(0.5, 1.03)}) {
        const QPoint at = Win().nf->ToPixels(gap.x() * DrwScaleX, gap.y() * DrwScaleY).toPoint();
        EXPECT_EQ(picture.pixel(at) & 0xFFFFFFu, 0xFFFFFFu) << "map at " << gap.x() << ", " << gap.y();
    }

    // The ceiling: Cancel, then what no box takes and a negative field are
    // refused and asked again before 0.0001 is taken.
    const std::vector<std::string> refused = testsupport::RefusedAnswers({"-1"});
    dialogs.inputAnswers = {std::nullopt};
    dialogs.inputAnswers.insert(dialogs.inputAnswers.end(), refused.begin(), refused.end());
    dialogs.inputAnswers.push_back(std::string("0.0001"));
    double ceilingHi = 0;
    const int left =
        Drive({Post(39),
               [] {
                   EXPECT_EQ(Text(Win().txtCut), "Z=0 " + LengthUnitText());
                   KeyQueue[0] = 37;
               },
               Post(37),
               [] {
                   EXPECT_EQ(NearState().NfPos[2], 3) << "Left on the first plane goes to the last";
                   KeyQueue[0] = 32;
               },
               [] {
                   EXPECT_EQ(NearState().NfNormal, 1);
                   KeyQueue[0] = 32;
               },
               Post(32),
               Post(833),
               Post(833),
               Post(833),
               Post(833),
               Post(833),
               [] {
                   EXPECT_NEAR(NfLogK, 0.1, 1e-12);
                   KeyQueue[0] = 834;
               },
               [&] {
                   EXPECT_NEAR(NfLogK, 0.2, 1e-12);
                   ceilingHi = NearFld.Ext(4, 4);
                   KeyQueue[0] = 46;  // Delete, then Cancel: the top of the colour range
               },
               [&] {
                   EXPECT_DOUBLE_EQ(NfMaxCap, static_cast<float>(ceilingHi));
                   EXPECT_NEAR(NfLogK, 0.2, 1e-12) << "the scale stays";
                   KeyQueue[0] = 46;  // a smaller ceiling makes the scale linear
               },
               [] {
                   EXPECT_DOUBLE_EQ(NfMaxCap, 0.0001);
                   EXPECT_EQ(NfLogK, 0.5);
                   KeyQueue[0] = 72;
               },
               [] {
                   EXPECT_TRUE(Win().Mpe->isChecked());
                   KeyQueue[0] = 71;
               },
               [] {
                   EXPECT_TRUE(Win().structure->isChecked());
                   KeyQueue[0] = 190;
               },
               [] {
                   EXPECT_EQ(CurPat, 1);
                   EXPECT_EQ(Text(Win().txtCol).substr(0, 7), "E x in ");
                   KeyQueue[0] = 188;
               },
               [] {
                   EXPECT_EQ(CurPat, 4);
                   // The mouse over the cell of grid point (4, 6, 3).
                   MousePt = CellCentre(NfIndex(4, 6, 3));
                   KeyQueue[0] = 1100;
               },
               [] {
                   const int p = NfIndex(4, 6, 3);
                   double div = 1;
                   const std::string unit = FldUnit(0, std::min(NfMaxCap, NearFld.Ext(4, 4)), div);
                   EXPECT_EQ(Text(Win().txtCut), FmtNum(NearFld.Val(p, 4) / div, 5) + " " + unit +
                                                     " for X=" + FmtNum(NearFld.Pos(p, 1), 4) +
                                                     ", Y=" + FmtNum(NearFld.Pos(p, 2), 4) +
                                                     ", Z=" + FmtNum(NearFld.Pos(p, 3), 4));
                   MousePt = {-1e6, -1e6};  // outside every cell: the readout stays
                   KeyQueue[0] = 1100;
               },
               [] {
                   EXPECT_NE(Text(Win().txtCut).find(" for X="), std::string::npos);
                   KeyQueue[0] = 1201;  // the click picks the row last read out
               },
               [] {
                   EXPECT_EQ(NearState().NfPos[1], 6);
                   KeyQueue[0] = 33;
               },
               [] {
                   EXPECT_EQ(NearState().NfView, 0);
                   EXPECT_EQ(Text(Win().txtCol).rfind("Near Field in [", 0), 0u);
                   EXPECT_EQ(Text(Win().txtMax[0]), "");
               }},
              DisNear);
    EXPECT_EQ(left, 27);
    testsupport::ExpectRefusals(dialogs.messages(), "Maximize field-strength to", refused);
}

TEST_F(NearTest, MagneticFieldTextsAndExportsToGnuplot) {
    ASSERT_NO_FATAL_FAILURE(Load("nh", kNhDeck));
    if (IsSkipped()) return;
    REQUIRE_TOOL("gnuplot", !GnuplotProgram().empty());
    ASSERT_EQ(PatKind, -2);
    Shown();
    Once();
    const std::string col = Text(Win().txtCol);
    EXPECT_EQ(col.substr(0, 9), "H tot in ");
    EXPECT_EQ(col.substr(11, 3), "A/m") << col;
    Drive({Post(1),
           [&] {
               EXPECT_EQ(m_plots, 1);
               EXPECT_EQ(GplMode, 0);
               EXPECT_EQ(GplItems, "'plot/Plot.txt' u 1:6 ti 'H tot'") << "the map shows one component";
               EXPECT_EQ(GplTitle, "Near-field [Z=0, Y=-2 " + LengthUnitText() + "]");
               EXPECT_EQ(GplFixY, 0);
               const std::string data = RunRoot().read("plot/Plot.txt");
               EXPECT_EQ(std::count(data.begin(), data.end(), '\n'), 4);
               EXPECT_EQ(std::count(data.begin(), data.end(), '\r'), 4);
               ASSERT_NO_FATAL_FAILURE(Gnuplot(""));
               KeyQueue[0] = 33;
           },
           Post(1),
           [&] {
               EXPECT_EQ(GplItems,
                         "'plot/Plot.txt' u 1:3 ti 'H x', 'plot/Plot.txt' u 1:4 ti 'H y', "
                         "'plot/Plot.txt' u 1:5 ti 'H z', 'plot/Plot.txt' u 1:6 ti 'H tot'");
               ASSERT_NO_FATAL_FAILURE(Gnuplot(""));
               KeyQueue[0] = 2;
           },
           [&] {
               EXPECT_EQ(m_plots, 3);
               EXPECT_EQ(GplMode, -1);
               EXPECT_EQ(GplItems, "'plot/Plot.txt' ti 'H tot'");
               EXPECT_EQ(GplFixY, -1);
               // Four rows of four points, each row followed by an empty line.
               ASSERT_NO_FATAL_FAILURE(
                   Gnuplot("stats 'plot/Plot.txt' u (column(-1)) nooutput\n"
                           "set print 'stats.txt'\nprint STATS_records, int(STATS_max) + 1\n"));
               EXPECT_EQ(patterntest::Words(RunRoot().read("stats.txt")),
                         (std::vector<std::string>{"16", "4"}));
           }},
          DisNear);
}

// Exposure limits against the rule's power densities, as field strengths.
TEST_F(NearTest, ExposureLimits) {
    const struct {
        double f, occ, pub;  // mW/cm2
    } cases[] = {
        {1, 100, 100}, {2, 100, 45}, {10, 9, 1.8}, {100, 1, 0.2}, {1000, 1000.0 / 300, 1000.0 / 1500},
        {2000, 5, 1}};
    for (const auto& c : cases) {
        for (int kind : {-1, -2}) {
            SCOPED_TRACE(std::to_string(c.f) + " MHz, kind " + std::to_string(kind));
            Freq = c.f;
            PatKind = kind;
            double occ = 0, pub = 0;
            MpeLimits(occ, pub);
            const auto field = [&](double s) {
                return kind == -1 ? std::sqrt(s * 3770) : std::sqrt(s / 37.7);
            };
            EXPECT_NEAR(occ, field(c.occ), 1e-9 * occ);
            EXPECT_NEAR(pub, field(c.pub), 1e-9 * pub);
        }
    }
    PatKind = 0;
    double occ = 7, pub = 8;
    MpeLimits(occ, pub);
    EXPECT_EQ(occ, 7);
    EXPECT_EQ(pub, 8);
}

// The normal axis is the one with the fewest points, X before Y before Z.
TEST_F(NearTest, NormalAxisOfTheFirstPlane) {
    const struct {
        std::array<int, 3> counts;
        int axis;
    } cases[] = {{{1, 1, 9}, 1}, {{5, 3, 3}, 2}, {{4, 4, 4}, 1}, {{6, 5, 2}, 3}};
    for (const auto& c : cases) EXPECT_EQ(NfNormalAxis(c.counts), c.axis);
}

// A grid made by hand: every point at (x, y, z) in metres with the value v.
void HandGrid(std::array<int, 3> n, std::array<double, 3> step, double base) {
    patterntest::FreshTables();
    PatKind = -1;
    GridCnt = n;
    PatAng = step;
    const int count = n[0] * n[1] * n[2];
    NearFld.assign(std::max(count, 2));
    PntCnt = count;
    for (int c = 1; c <= 4; ++c) NearFld.Ext(c, 3) = 99, NearFld.Ext(c, 4) = -99;
    for (int k = 1; k <= n[2]; ++k)
        for (int j = 1; j <= n[1]; ++j)
            for (int i = 1; i <= n[0]; ++i) {
                const int p = NfIndex(i, j, k);
                NearFld.Pos(p, 1) = static_cast<float>((i - 1) * step[0]);
                NearFld.Pos(p, 2) = static_cast<float>((j - 1) * step[1]);
                NearFld.Pos(p, 3) = static_cast<float>((k - 1) * step[2]);
                for (int c = 1; c <= 4; ++c) {
                    NearFld.Val(p, c) = static_cast<float>(base + p);
                    NearFld.Ext(c, 3) = std::min<double>(NearFld.Ext(c, 3), NearFld.Val(p, c));
                    NearFld.Ext(c, 4) = std::max<double>(NearFld.Ext(c, 4), NearFld.Val(p, c));
                }
            }
    DeckView.txtCount = {std::to_string(n[0]), std::to_string(n[1]), std::to_string(n[2])};
    ModelName = "hand";
    PatViewReset = -1;
}

// The refusals leave 114 with their texts; a truncated table shows the
// points it has; fields above 999 show their real minimum.
TEST_F(NearTest, RefusalsAndEdgesOfTheGrid) {
    Shown();
    const struct {
        std::array<int, 3> n;
        int kind, points;
        std::string text;
    } refusals[] = {{{1, 1, 1}, -1, 1, "Unable to display pattern, Start and Stop are equal."},
                    {{3, 3, 1}, -1, 0, "No near-field data found in output-file"},
                    {{3, 3, 1}, -3, 9, "Spherical display not (yet) supported."}};
    for (const auto& r : refusals) {
        HandGrid(r.n, {1, 1, 1}, 1);
        PatKind = r.kind;
        PntCnt = r.points;
        KeyQueue = {0, 0};
        dialogs.calls.clear();
        int mode = 0;
        DisNear(mode);
        EXPECT_EQ(KeyQueue[0], 114) << r.text;
        ASSERT_FALSE(dialogs.messages().empty());
        EXPECT_EQ(dialogs.messages().back(), r.text);
        // The frequency and file name behind the message show whole.
        for (QLabel* label : {Win().TxtNorm, Win().txtAng})
            EXPECT_GE(label->width(), label->sizeHint().width()) << Text(label);
    }

    // A line of points along z: the first plane is YZ and one column of
    // cells as wide as high.
    HandGrid({1, 1, 6}, {1, 1, 0.5}, 2000);
    KeyQueue = {0, 0};
    Once();
    EXPECT_EQ(NearState().NfNormal, 1);
    EXPECT_EQ(Text(Win().txtMax[0]), FmtNum(2001.0, 4) + " < [ V/m] < " + FmtNum(2006.0, 4))
        << "the plane's extremes are its own, above 999 too";

    // A truncated table: a 4 x 4 x 1 grid with 10 points read.
    HandGrid({4, 4, 1}, {1, 1, 1}, 0);
    PntCnt = 10;
    KeyQueue = {0, 0};
    Once();
    EXPECT_EQ(KeyQueue[0], 0);
    EXPECT_EQ(Text(Win().txtMax[0]).substr(0, 1), "1");
}

// A line of points from the engine is loaded and drawn as a column of
// cells along z; a single point loads too and is refused by the map with
// its own message.
TEST_F(NearTest, LineAndPointOfTheEngineListing) {
    ASSERT_NO_FATAL_FAILURE(Load("line", kLineDeck));
    if (IsSkipped()) return;
    const auto tables = patterntest::NearTables(RunRoot() / "out/line.out");
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_EQ(tables[0].size(), 15u);
    ASSERT_EQ(PatKind, -1);
    ASSERT_EQ(PntCnt, 15);
    EXPECT_EQ(DeckView.TxtNrlins, "15");
    for (int p = 1; p <= 15; ++p) EXPECT_FLOAT_EQ(NearFld.Pos(p, 3), tables[0][p - 1].z) << p;
    Shown();
    Once();
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(KeyQueue[0], 0);
    EXPECT_EQ(NearState().NfNormal, 1) << "the plane YZ holds the line";
    const auto totals = Totals("line");
    double div = 1;
    const std::string unit = FldUnit(0, NearFld.Ext(4, 4), div);
    EXPECT_EQ(Text(Win().txtMax[0]), FmtNum(*std::min_element(totals.begin(), totals.end()) / div, 4) +
                                         " < [" + unit + "] < " +
                                         FmtNum(*std::max_element(totals.begin(), totals.end()) / div, 4));
    // One cell per point, stacked along z at the same y: the cell centres
    // differ in colour from the white background of the box.
    const QImage picture = Win().nf->image();
    for (int p = 1; p <= 15; ++p) {
        const PickPoint c = CellCentre(p);
        const QPoint at = Win().nf->ToPixels(c.x, c.y).toPoint();
        EXPECT_NE(picture.pixel(at) & 0xFFFFFFu, 0xFFFFFFu) << "no cell at point " << p;
    }

    ASSERT_NO_FATAL_FAILURE(Load("point", kPointDeck));
    EXPECT_EQ(PntCnt, 1);
    dialogs.calls.clear();
    KeyQueue = {0, 0};
    int mode = 0;
    DisNear(mode);
    EXPECT_EQ(KeyQueue[0], 114);
    EXPECT_EQ(dialogs.messages(),
              std::vector<std::string>{"Unable to display pattern, Start and Stop are equal."});
}

// Regression: the maximum's label rounded -0.5 to "-1", the next grid
// point, and the legend's labels read "4.e4 4.e4". The label reads the
// listing's coordinates and no legend label equals its neighbour.
TEST_F(NearTest, LoopMaximumAndLegendReadAsTheirNumbers) {
    ASSERT_NO_FATAL_FAILURE(Load("loop", kLoopDeck, 0));  // the fields of the 100 kV source, unscaled
    if (IsSkipped()) return;
    const auto tables = patterntest::NearTables(RunRoot() / "out/loop.out");
    ASSERT_EQ(tables.size(), 1u);
    double best = -1, bestX = 0, bestY = 0;
    for (const auto& r : tables[0]) {
        const double total = std::sqrt(r.ex * r.ex + r.ey * r.ey + r.ez * r.ez);
        if (total > best) best = total, bestX = r.x, bestY = r.y;
    }
    ASSERT_EQ(bestX, 2.5);
    ASSERT_EQ(bestY, -0.5);
    Shown();
    NearCall call(-1);
    call.Enter();
    ASSERT_TRUE(call.Layout());
    call.Data(true);
    EXPECT_EQ(Text(Win().txtMxAng), "Max: X=2.5; Y=-0.5");
    // The legend's labels as the map computes them; it shows those that no
    // caption, axis number or edge cuts (five-character labels reach under
    // the map's picture).
    double div = 1;
    FldUnit(0, call.Hi(), div);
    std::vector<std::string> labels, shown;
    for (const ChartItem& item : LegendItems(0, 0, 1, 1, call.Lo(), call.Hi(), div, NfLogK, 1, 1))
        if (item.kind == ChartItem::Label) labels.push_back(item.text);
    for (const ChartItem& item : call.Legend())
        if (item.kind == ChartItem::Label) shown.push_back(item.text);
    ASSERT_EQ(labels.size(), 17u);
    EXPECT_GE(Val(labels.back()), 1e4) << "tens of kV/m: the case of four-character labels";
    for (std::size_t i = 1; i < labels.size(); ++i) EXPECT_NE(labels[i], labels[i - 1]) << i;
    EXPECT_GE(shown.size(), 4u);
    for (const std::string& label : shown)
        EXPECT_NE(std::find(labels.begin(), labels.end(), label), labels.end());
    EXPECT_EQ(TextOverlaps(), std::vector<std::string>{});
    SavePicture("nearfield_loop.png");
    // A point's readout keeps the grid's digits too.
    Drive({[] {
               MousePt = CellCentre(NfIndex(11, 2, 1));
               KeyQueue[0] = 1100;
           },
           [] {
               EXPECT_NE(Text(Win().txtCut).find(" for X=2.5, Y=-0.5, Z=0.5"), std::string::npos)
                   << Text(Win().txtCut);
           }},
          DisNear);
}

// The tick lines of an axis list (lines across the axis: vertical on the x
// axis, horizontal on a y axis, the dashed zero line left out), each with
// the label that follows it, or none.
std::vector<std::pair<ChartItem, const ChartItem*>> Ticks(const std::vector<ChartItem>& axis, bool vertical) {
    std::vector<std::pair<ChartItem, const ChartItem*>> ticks;
    for (std::size_t i = 0; i < axis.size(); ++i) {
        const ChartItem& line = axis[i];
        if (line.kind != ChartItem::Line || line.style == 1 ||
            (vertical ? line.x1 != line.x2 : line.y1 != line.y2))
            continue;
        const bool labelled = i + 1 < axis.size() && axis[i + 1].kind == ChartItem::Text;
        ticks.emplace_back(line, labelled ? &axis[i + 1] : nullptr);
    }
    return ticks;
}

// Regression: maps of one line of points captioned a plane at Y = 1234.5
// "Y=1235 mtr" (the main window's range "1235" too), read their zero tick "-3e-9" and the maximum "Y=0" where
// every point has Y=0.01; they left the ticks near the end of 0 .. 0.08
// and the negative ticks of -0.2 .. 0.2 without labels though there was
// room, labelled z = 0.08 .. 0.12 "0.12 0.12 0.11 0.11", ran "-0.05" into
// the ticks and stood "0" left of its tick. Later, a line at Z = -1e-3
// ticked its vertical axis at -0.041 and read it "-0.04"; at the least size
// the vertical axes of 0.06 .. 0.14 had no label at all, the ticks near the
// bottom captions none; a field of 72.332 .. 72.338 read "8.72 < [V/m] <
// 8.72" with a legend of unnumbered bands. The captions read the listing's
// coordinates; each label reads its tick and stands centred on it (x) or
// a blank before the axis (y), clear of every other text; at the default
// size of a 1600-pixel screen (500 pixels high) and at the least size
// every tick is labelled; the plane's range and the legend's labels read
// apart and as their values.
TEST_F(NearTest, OneLineMapsReadTheListingAndLabelTheirTicks) {
    const std::string head =
        "CM 144 MHz dipole, near field along one line\r\nCE\r\nGW 1 11 0 0 -.5 0 0 .5 .001\r\nGE 0\r\n"
        "FR 0 1 0 0 144 0\r\nEX 0 1 6 0 1 0\r\n";
    const struct {
        const char* name;
        const char* ne;  // the line of points
        int normal;      // 1 X, 2 Y, 3 Z
    } cases[] = {
        {"lineX_y0", "NE 0 9 1 1 0 0 .1 .01 0 0", 2},
        {"lineX_y001", "NE 0 9 1 1 0 .01 .1 .01 0 0", 2},
        {"lineX_ym1e3", "NE 0 9 1 1 0 -.001 .1 .01 0 0", 2},
        {"lineX_y1234", "NE 0 9 1 1 0 1234.5 .1 .01 0 0", 2},
        {"lineY", "NE 0 1 5 1 .1 -.02 .1 0 .01 0", 1},
        {"lineX_y1234_zm1e3", "NE 0 9 1 1 0 1234.5 -.001 .01 0 0", 2},
        {"lineY_xm1e3", "NE 0 1 5 1 -.001 -.02 0 0 .01 0", 1},
        // A field of 72.332 .. 72.338 mV/m: it varies in its fifth digit.
        {"lineZ_x8", "NE 0 1 1 9 8 0 0 0 0 .01", 1},
        {"lineZ", "NE 0 1 1 9 .001 .01 -.2 0 0 .05", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Load(c.name, head + c.ne + "\r\nEN\r\n"));
        if (IsSkipped()) return;
        const auto tables = patterntest::NearTables(RunRoot() / ("out/" + std::string(c.name) + ".out"));
        ASSERT_EQ(tables.size(), 1u);
        const auto& first = tables[0].front();
        const double listed[] = {first.x, first.y, first.z};
        // The main window's ranges start at the listing's coordinates too.
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(Val(DeckView.txtStart[a]), listed[a], 1e-12) << DeckView.txtStart[a];
        Shown();
        for (const bool least : {false, true}) {
            SCOPED_TRACE(least ? "least size" : "default size");
            if (least) {
                ToLeast();
            } else {
                Win().resize(Win().width() * 500 / Win().height(), 500);
                for (int i = 0; i < 5; ++i) platform::PumpEvents();
            }
            NearCall call(-1);
            call.Enter();
            ASSERT_TRUE(call.Layout());
            call.Data(true);
            ASSERT_EQ(NearState().NfNormal, c.normal);
            const std::string cut = Text(Win().txtCut);
            const std::string letter(1, static_cast<char>('W' + c.normal));
            ASSERT_EQ(cut.rfind(letter + "=", 0), 0u) << cut;
            EXPECT_NEAR(Val(cut.substr(2)), listed[c.normal - 1], 1e-12) << cut;

            const NearPlane n = PlaneOf(c.normal);
            platform::PicBox& nf = *Win().nf;
            const double pixel = nf.ScaleWidth() / nf.width();
            for (const bool xAxis : {true, false}) {
                const auto ticks = Ticks(xAxis ? call.XAxis() : call.YAxis(), xAxis);
                EXPECT_GE(ticks.size(), least ? 2u : 3u);
                for (const auto& [tick, label] : ticks) {
                    const double at =
                        xAxis ? n.x0 + tick.x2 / DrwScaleX * n.span : n.y0 + tick.y1 / DrwScaleY * n.span;
                    if (!label) {
                        ADD_FAILURE() << "tick at " << at << " without a label";
                        continue;
                    }
                    EXPECT_NEAR(Val(label->text), at, 1e-9 * n.span) << label->text;
                    EXPECT_EQ(label->text.find('e'), std::string::npos) << label->text;
                    if (xAxis)
                        EXPECT_NEAR(label->x1 + nf.TextWidth(label->text) / 2, tick.x2, pixel) << label->text;
                    else
                        EXPECT_LE(label->x1 + nf.TextWidth(label->text), tick.x2 - nf.TextWidth(" ") / 2)
                            << label->text;
                }
            }
            // The plane's range (a one-plane grid: the colour range) and the
            // legend's labels, in the unit shown.
            const std::string range = Text(Win().txtMax[0]);
            const std::size_t first = range.find(" < "), last = range.rfind(" < ");
            ASSERT_NE(first, last) << range;
            double div = 1;
            FldUnit(0, call.Hi(), div);
            const double lo = call.Lo() / div, hi = call.Hi() / div;
            EXPECT_NEAR(Val(range), lo, lo / 20) << range;
            EXPECT_NEAR(Val(range.substr(last + 3)), hi, hi / 20) << range;
            if (lo < hi) {
                EXPECT_NE(range.substr(0, first), range.substr(last + 3));
                std::vector<std::string> legend;
                for (const ChartItem& item : call.Legend())
                    if (item.kind == ChartItem::Label) legend.push_back(item.text);
                if (!least) {
                    EXPECT_GE(legend.size(), 2u);
                }
                for (std::size_t i = 1; i < legend.size(); ++i) EXPECT_NE(legend[i], legend[i - 1]);
                for (const std::string& label : legend) {
                    EXPECT_GE(Val(label), lo - lo / 20) << label;
                    EXPECT_LE(Val(label), hi + hi / 20) << label;
                }
            }
            EXPECT_EQ(TextOverlaps(), std::vector<std::string>{});
            SavePicture(QStringLiteral("nearfield_%1%2.png")
                            .arg(QLatin1String(c.name), least ? QStringLiteral("_least") : QString()));
        }
        P::Unload();
    }

    // The maximum as the listing has it (the last of equal totals from the
    // top row down, as the plane pass finds it), on the line along z.
    const auto tables = patterntest::NearTables(RunRoot() / "out/lineZ.out");
    std::size_t best = 0;
    for (std::size_t i = 0; i < tables[0].size(); ++i) {
        const auto& r = tables[0][i];
        const auto& b = tables[0][best];
        if (r.ex * r.ex + r.ey * r.ey + r.ez * r.ez >= b.ex * b.ex + b.ey * b.ey + b.ez * b.ez) best = i;
    }
    Shown();
    Once();
    EXPECT_EQ(Text(Win().txtMxAng), "Max: Y=0.01; Z=" + FmtNum(tables[0][best].z, 3));
}

// Regression: at the least size the legend's highest label of a plane of
// 11 x 11 points read "38.7" for 58.7: the empty caption row below the
// frequency still filled its box with the background, over the label's
// top and the bar's. No legend label lies under what a caption paints,
// empty or not, and the labels read apart, at the default and at the
// least size.
TEST_F(NearTest, LegendLabelsStandWholeBesideTheCaptions) {
    ASSERT_NO_FATAL_FAILURE(Load("plane11",
                                 "CM dipole, near field a metre off\r\nCE\r\n"
                                 "GW 1 21 0 -5.2 0 0 5.2 0 .001\r\nGE 0\r\nFR 0 1 0 0 14 0\r\n"
                                 "EX 0 1 11 0 1 0\r\nNE 0 11 11 1 -5 -5 1 1 1 0\r\nEN\r\n"));
    if (IsSkipped()) return;
    Shown();
    for (const bool least : {false, true}) {
        SCOPED_TRACE(least ? "least size" : "default size");
        if (least) ToLeast();
        NearCall call(-1);
        call.Enter();
        ASSERT_TRUE(call.Layout());
        call.Data(true);
        std::vector<std::string> legend;
        for (const ChartItem& item : call.Legend())
            if (item.kind == ChartItem::Label) legend.push_back(item.text);
        EXPECT_GE(legend.size(), least ? 4u : 8u);
        for (std::size_t i = 1; i < legend.size(); ++i) EXPECT_NE(legend[i], legend[i - 1]);
        EXPECT_EQ(TextOverlaps(), std::vector<std::string>{});
        SavePicture(least ? QStringLiteral("nearfield_plane11_least.png")
                          : QStringLiteral("nearfield_plane11.png"));
    }
}

}  // namespace

namespace {

// Pictures for a person to look at: the colour map, the exposure colours
// and the graph view of the NE listing, in <build>/test-output/, the map
// and the graph view also at the window's least size; no caption lies over
// another, no number of the map or graph over a caption or another number,
// nor the mouse read-out over the title.
TEST_F(NearTest, Pictures) {
    ASSERT_NO_FATAL_FAILURE(Load("ne", kNeDeck));
    if (IsSkipped()) return;
    ReadColors(848);
    ProgramColours();
    Shown();
    const auto save = [](const char* name) {
        EXPECT_EQ(CaptionOverlaps(), std::vector<std::string>{}) << name;
        EXPECT_EQ(TextOverlaps(), std::vector<std::string>{}) << name;
        SavePicture(QStringLiteral("nearfield_%1.png").arg(QLatin1String(name)));
    };
    Drive({Post(71),
           [&] {
               save("colour_map");
               KeyQueue[0] = 72;
           },
           [&] {
               save("mpe_colours");
               KeyQueue[0] = 72;
           },
           Post(33),
           [&] {
               save("graph_view");
               ToLeast();  // the window redraws itself at its new size
           },
           [&] {
               save("graph_view_least");
               KeyQueue[0] = 34;
           },
           [&] {
               save("colour_map_least");
               MousePt = CellCentre(NfIndex(1, 1, 1));
               KeyQueue[0] = 1100;
           },
           [&] {
               // The read-out keeps off the title: on the top row where it
               // leaves room, else a row down.
               EXPECT_EQ(Text(Win().txtCut).substr(Text(Win().txtCut).find(" for ")), " for X=1, Y=-3, Z=-1");
               EXPECT_EQ(CaptionOverlaps(), std::vector<std::string>{});
               SavePicture(QStringLiteral("nearfield_readout_least.png"));
               Win().txtCol->setText(QStringLiteral("E tot in [ V/m] of a wide title"));
               Win().txtCol->adjustSize();
               MousePt = CellCentre(NfIndex(1, 1, 1));
               KeyQueue[0] = 1100;
           },
           [&] {
               EXPECT_GT(Win().txtCut->y(), Win().txtCol->y());
               EXPECT_EQ(CaptionOverlaps(), std::vector<std::string>{});
           }},
          DisNear);
}

}  // namespace
