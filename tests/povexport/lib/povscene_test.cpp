// The scene text of the POV-Ray export, line by line: the view's ground,
// camera and light, the structure's runs, and the pattern mesh with its
// half-sphere rule and the cases that leave nothing to write.
#include "povexport/lib/PovScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"

namespace {

using Lines = std::vector<std::string>;

struct Wire {
    int tag;
    double x1, y1, z1, x2, y2, z2, rad;
    int con2;
};

class PovSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCells();
        ResetModelTables();
        ResetDeckView();
        ScaleK = 0.5;
        PatLayout = 0;
    }
    void TearDown() override {
        ResetModelTables();
        ResetDeckView();
    }

    static void Wires(const std::vector<Wire>& wires) {
        WirCnt = static_cast<int>(wires.size());
        for (int r = 1; r <= WirCnt; ++r) {
            const Wire& w = wires[r - 1];
            WireTab.Tag[r] = w.tag;
            WireTab.X1[r] = w.x1, WireTab.Y1[r] = w.y1, WireTab.Z1[r] = w.z1;
            WireTab.X2[r] = w.x2, WireTab.Y2[r] = w.y2, WireTab.Z2[r] = w.z2;
            WireTab.Rad[r] = w.rad;
            WireTab.Con2[r] = w.con2;
        }
    }

    // A far-field grid of nT theta values from theta1 in steps dTheta by
    // nP phi values from 0 in steps dPhi, every value v, shown with the
    // ranges the main window's pattern box would show.
    static void Grid(int nT, double theta1, double dTheta, int nP, double dPhi, double v = 1) {
        PatKind = 0;
        GridCnt = {nT, nP, 0};
        PntCnt = nT * nP;
        FarPat.assign(PntCnt);
        CurPat = 3;
        for (int j = 1; j <= nP; ++j)
            for (int i = 1; i <= nT; ++i) {
                const int p = PatIndex(i, j);
                FarPat.Ang(p, 1) = theta1 + (i - 1) * dTheta;
                FarPat.Ang(p, 2) = (j - 1) * dPhi;
                FarPat.Val(p, 3) = v;
            }
        FarPat.Ext(3, 3) = v;
        DeckView.txtStart = {std::to_string(theta1), "0", ""};
        DeckView.txtStop = {std::to_string(theta1 + (nT - 1) * dTheta), std::to_string((nP - 1) * dPhi), ""};
    }

    static int Count(const Lines& lines, const std::string& prefix) {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
};

TEST_F(PovSceneTest, CameraAndLightFollowTheViewAndTheGround) {
    PovView view;
    view.GeoTheta = 80, view.GeoPhi = 280;
    view.OffX = 1.5, view.OffY = -2, view.OffZ = -60.25;
    GndType = 2;
    EXPECT_EQ(
        PovViewLines(view),
        (Lines{
            "plane { y, 0 texture { FiniGnd } }", " ",
            "camera { location < -1.5+cdist*sin(1.4)*cos(4.89),60.25+cdist*cos(1.4),2.0+cdist*sin(1.4)*sin("
            "4.89) > look_at < -1.5,60.25+height,2.0 > angle cang }",
            " ",
            "light_source { < -1.5+ldist*sin(1.4-dTHE)*cos(4.89-dPHI),60.25+ldist*cos(1.4-dTHE),2.0+ldist*"
            "sin(1.4-dTHE)*sin(4.89-dPHI) > color lcolor }",
            " "}));

    GndType = 1;
    EXPECT_EQ(PovViewLines(view)[0], "plane { y, 0 texture { PerfGnd } }");

    // Free space: no plane, and the aim point is not raised.
    GndType = -1;
    view.GeoTheta = -30;
    const Lines free = PovViewLines(view);
    ASSERT_EQ(free.size(), 5u);
    EXPECT_EQ(free[0], " ");
    EXPECT_NE(free[1].find("look_at < -1.5,60.25,2.0 >"), std::string::npos) << free[1];
    EXPECT_NE(free[3].find("ldist*sin(-0.52+dTHE)*cos(4.89-dPHI)"), std::string::npos) << free[3];
}

TEST_F(PovSceneTest, RunsBecomeCylindersWithBallsAtConnectedEnds) {
    // Three collinear rows of tag 5 make one run; tag 7 reaches past the
    // eight characters of its field and ends connected.
    Wires({{5, 0, 0, 0, 0, 0, 0.1, 0.001, 1},
           {5, 0, 0, 0.1, 0, 0, 0.2, 0.001, 1},
           {5, 0, 0, 0.2, 0, 0, 0.3, 0.001, 0},
           {7, 0, 0.15, 0.3, 12345.678, 0.15, 0.3, 0.2, 3}});
    EXPECT_EQ(
        PovStructure(10),
        (Lines{"union {    // mult-fact= 10",
               "cylinder { <      0.0,     0.0,     0.0 > <      0.0,     3.0,     0.0 >"
               "      0.5 }   //  5",
               "cylinder { <      0.0,     3.0,     1.5 > < 123456.7,     3.0,     1.5 >"
               "      2.0 }   //  7",
               "sphere { < 123456.7,     3.0,     1.5 >      2.0 }   //  7", "texture { Geometry } }"}));
}

TEST_F(PovSceneTest, RunsFollowTheWireNotTheTagAlone) {
    struct Case {
        const char* what;
        std::vector<Wire> wires;
        int cylinders, spheres;
    };
    const Case cases[] = {
        {"quad loop of one tag",
         {{1, 0, -1, 0, 0, 1, 0, .001, 2},
          {1, 0, 1, 0, 0, 1, 2, .001, 3},
          {1, 0, 1, 2, 0, -1, 2, .001, 4},
          {1, 0, -1, 2, 0, -1, 0, .001, 1}},
         4,
         4},
        {"bent wire", {{1, 0, 0, 0, 1, 0, 0, .001, 2}, {1, 1, 0, 0, 1, 1, 0, .001, 0}}, 2, 1},
        {"turned back on itself", {{1, 0, 0, 0, 1, 0, 0, .001, 2}, {1, 1, 0, 0, 0.5, 0, 0, .001, 0}}, 2, 1},
        {"gap between rows", {{1, 0, 0, 0, 1, 0, 0, .001, 0}, {1, 2, 0, 0, 3, 0, 0, .001, 0}}, 2, 0},
        {"zero-length piece keeps its ball",
         {{1, 0, 0, 0, 1, 0, 0, .001, 0}, {2, 5, 5, 5, 5, 5, 5, .001, -1}},
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Wires(c.wires);
        const Lines lines = PovStructure(10);
        EXPECT_EQ(lines.front(), "union {    // mult-fact= 10");
        EXPECT_EQ(Count(lines, "cylinder {"), c.cylinders);
        EXPECT_EQ(Count(lines, "sphere {"), c.spheres);
    }
}

TEST_F(PovSceneTest, LoneOrNoObjectStructures) {
    // One object alone is grouped with "object" (the reader warns about a
    // union of one).
    Wires({{1, 0, -1, 0, 0, 1, 0, .001, 0}});
    EXPECT_EQ(
        PovStructure(100),
        (Lines{"object {    // mult-fact= 100",
               "cylinder { <      0.0,     0.0,  -100.0 > <      0.0,     0.0,   100.0 >      0.5 }   //  1",
               "texture { Geometry } }"}));
    // Only pieces too short to show and no joint: nothing to write.
    Wires({{1, 0, 0, 0, 0.0001, 0, 0, .001, 0}});
    EXPECT_TRUE(PovStructure(10).empty());
    // A helix of a deck not yet run has no end points: no ball at the origin.
    Wires({{2, 0, 0, 0, 0, 0, 0, .002, -11001}});
    WireTab.Orig[1] = -1;
    EXPECT_TRUE(PovStructure(10).empty());
    WirCnt = 0;
    EXPECT_TRUE(PovStructure(10).empty());
}

TEST_F(PovSceneTest, PatternMeshAndItsHalfSphereRule) {
    PovView view;
    view.PatRad = 0.5;
    Grid(37, 0, 2.5, 73, 5);
    EXPECT_EQ(PovPhiColumns(), 73);
    Lines lines = PovPattern(view);
    EXPECT_EQ(lines.front(), "mesh {");
    EXPECT_EQ(lines.back(), "texture { Pattern } }");
    EXPECT_EQ(Count(lines, "triangle {"), 2 * 36 * 72);
    EXPECT_EQ(lines[1],
              "triangle { <      0.0,    50.0,     0.0 > <     2.18,   49.95,     0.0 > <     2.17,   49.95,"
              "    0.19 > }");
    EXPECT_EQ(lines[2],
              "triangle { <      0.0,    50.0,     0.0 > <      0.0,    50.0,     0.0 > <     2.17,   49.95,"
              "    0.19 > }// T,P: 1 2");
    EXPECT_EQ(lines[lines.size() - 2].substr(lines[lines.size() - 2].find("//")), "// T,P: 36 73");

    // Theta over -180..180 and phi over 0..360 cover the sphere twice: the
    // first (73 + 1) / 2 columns do.
    Grid(37, -180, 10, 73, 5);
    EXPECT_EQ(PovPhiColumns(), 37);
    lines = PovPattern(view);
    EXPECT_EQ(Count(lines, "triangle {"), 2 * 36 * 36);
    EXPECT_EQ(lines[lines.size() - 2].substr(lines[lines.size() - 2].find("//")), "// T,P: 36 37");
    // Halves round to the even count.
    Grid(19, -90, 10, 4, 120);
    EXPECT_EQ(PovPhiColumns(), 2);
}

TEST_F(PovSceneTest, NoMeshWithoutATriangle) {
    PovView view;
    view.PatRad = 0.5;
    struct Case {
        const char* what;
        int nT, nP;
        double value;
        int kind;
    };
    const Case cases[] = {
        {"single phi cut", 37, 1, 1, 0},
        {"single theta cut", 1, 73, 1, 0},
        {"every value below the low limit", 19, 73, -5, 0},
        {"near field", 19, 73, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grid(c.nT, 0, 5, c.nP, 5, c.value);
        FarPat.Ext(3, 3) = 1;
        PatKind = c.kind;
        EXPECT_TRUE(PovPattern(view).empty());
    }
    // A grid larger than the points read.
    Grid(19, 0, 5, 73, 5);
    PntCnt = 100;
    EXPECT_TRUE(PovPattern(view).empty());
}

}  // namespace
