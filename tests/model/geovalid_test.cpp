// The geometry validation on hand-built decks: junctions, crossings, T
// junctions on and off a segment boundary, sharp angles, intersecting
// volumes, parallel wires with unequal segmentation, heights over the
// grounds, the log <name>.log against its golden file, and the Abort button.
#include "model/GeoValid.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "CheckTables.h"
#include "shell/lib/Messages.h"

namespace {

using Marks = std::vector<int>;
using Lines = std::vector<std::string>;

// The status window as the check sees it; DrawBar may press Abort.
struct RecordingStatus : StatusView {
    Lines lines;
    std::vector<double> draws;
    int clears = 0;
    bool abortOnDraw = false;
    void AddLine(const std::string& text) override { lines.push_back(text); }
    void SetMemory(const std::string&) override {}
    void ClearBar() override { ++clears; }
    void DrawBar(double percent) override {
        draws.push_back(percent);
        // Setting AbortRun from inside the progress call places the request in the middle of a
        // running check, between two pairs, which a test could not do from outside.
        if (abortOnDraw) AbortRun = -1;
    }
};

struct WireSpec {
    int tag;
    int segs;
    VecXYZ a, b;
    double rad;
};

class GeoValidTest : public checks::CheckTest {
protected:
    void SetUp() override {
        CheckTest::SetUp();
        // The model name gives the log its file name, geo.log, and its first header line, which
        // begins with geo.nec.
        ModelName = "geo";
        Tol = 1e-5;  // the shortest segment (1 cm) over 1000
        SetStatusWindow(&m_status);
    }
    void TearDown() override {
        // m_status dies with the fixture, so the global pointer to it is cleared first. AbortRun
        // is global too and goes back to 0, so that a stop requested in one test cannot reach the
        // next.
        SetStatusWindow(nullptr);
        AbortRun = 0;
        CheckTest::TearDown();
    }
    // Wires take table rows in list order, from 1 in an empty table. The findings name a wire by
    // this row and by its tag, so the tests keep both equal.
    void Add(const std::vector<WireSpec>& wires) {
        for (const WireSpec& w : wires) DeckWire(w.tag, w.segs, w.a, w.b, w.rad);
    }
    // The finding lines of the log, below its header.
    Lines Findings() const {
        Lines lines;
        // No log counts as no findings, which lets a clean case be compared with an empty list.
        // After a case with findings this holds only if the older log is gone.
        if (!Exists("geo.log")) return lines;
        const std::string text = Read("geo.log");
        // Each pass takes the text up to the next CR LF and continues two characters further on.
        // Text after the last CR LF is not collected, so a finding counts only when its line is
        // ended.
        for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
            lines.push_back(text.substr(at, end - at));
        EXPECT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], "geo.nec wavelength=1 mtr.");
        // The header is two lines long; only the first is compared, and both are cut off here.
        return Lines(lines.begin() + 2, lines.end());
    }

    RecordingStatus m_status;
};

// The sine and cosine give the end point of a wire of length 1 at 5 degrees to the x axis, about
// (0.9962, 0.0872), so its ten segments are 10 cm long like those of x10.
const double kSin5 = std::sin(5 * std::numbers::pi / 180);
const double kCos5 = std::cos(5 * std::numbers::pi / 180);
const std::string kPair = "Wires 1 (tag 1) and 2 (tag 2)";

// One deck of two wires with the log lines it must give and the flags of both wires: 4 where an
// error is reported, 8 for a warning or a note, 0 for neither.
struct PairCase {
    const char* name;
    std::vector<WireSpec> wires;
    Lines lines;
    Marks flags;
};

TEST_F(GeoValidTest, PairsOfWires) {
    const WireSpec x10{1, 10, {0, 0, 0}, {1, 0, 0}, 0.001};  // along x, 10 cm segments
    const WireSpec x4{1, 4, {0, 0, 0}, {1, 0, 0}, 0.001};
    // Neighbouring cases differ in one quantity, so each pair brackets a limit. The boundaries of
    // x4 lie at 0.25, 0.5 and 0.75: a crossing at 0.45 is an error, one at 0.5 is not. Axes 1.5 mm
    // apart with radii of 1 mm overlap, since the radii add up to 2 mm. At a wavelength of 1 m,
    // wlen/50 is 2 cm, so parallel wires 1 cm apart are compared and wires 3 cm apart are not.
    const PairCase cases[] = {
        {"far apart", {x10, {2, 10, {0, 1, 0}, {1, 1, 0}, 0.001}}, {}, {0, 0}},
        {"common end, at right angles", {x10, {2, 10, {0, 0, 0}, {0, 1, 0}, 0.001}}, {}, {0, 0}},
        {"end to end, straight on", {x10, {2, 10, {1, 0, 0}, {2, 0, 0}, 0.001}}, {}, {0, 0}},
        {"end to end, folded back",
         {x10, {2, 5, {1, 0, 0}, {0.5, 0, 0}, 0.001}},
         {"Error: " + kPair + " are overlaid."},
         {4, 4}},
        {"crossing without a common segment boundary",
         {x4, {2, 4, {0.45, -0.5, 0}, {0.45, 0.5, 0}, 0.001}},
         {"Error: " + kPair + " are crossing or not connected."},
         {4, 4}},
        {"crossing at a common segment boundary",
         {x4, {2, 4, {0.5, -0.5, 0}, {0.5, 0.5, 0}, 0.001}},
         {},
         {0, 0}},
        {"T on a segment boundary", {x4, {2, 2, {0.5, 0, 0}, {0.5, 0.5, 0}, 0.001}}, {}, {0, 0}},
        {"T inside a segment",
         {x4, {2, 2, {0.45, 0, 0}, {0.45, 0.5, 0}, 0.001}},
         {"Error: " + kPair + " are crossing or not connected."},
         {4, 4}},
        {"5 degrees, thin", {x10, {2, 10, {0, 0, 0}, {kCos5, kSin5, 0}, 0.001}}, {}, {0, 0}},
        {"5 degrees, thick",
         {{1, 10, {0, 0, 0}, {1, 0, 0}, 0.003}, {2, 10, {0, 0, 0}, {kCos5, kSin5, 0}, 0.003}},
         {"Warn.: too sharp angle or too short/thick segment(s) for " + kPair},
         {8, 8}},
        {"volumes intersecting",
         {x10, {2, 10, {0, 0.0015, 0}, {1, 0.0015, 0}, 0.001}},
         {"Warn.: volumes for " + kPair + " are intersecting."},
         {8, 8}},
        {"parallel, 10 and 9 segments",
         {x10, {2, 9, {0, 0.01, 0}, {1, 0.01, 0}, 0.001}},
         {"Note : parallel " + kPair + " have unequal segmentation"},
         {8, 8}},
        {"parallel, 10 and 10 segments", {x10, {2, 10, {0, 0.01, 0}, {1, 0.01, 0}, 0.001}}, {}, {0, 0}},
        {"parallel, staggered by half a segment",
         {x10, {2, 10, {0.05, 0.01, 0}, {1.05, 0.01, 0}, 0.001}},
         {"Note : parallel " + kPair + " have unequal segmentation"},
         {8, 8}},
        {"parallel, farther than wlen/50", {x10, {2, 9, {0, 0.03, 0}, {1, 0.03, 0}, 0.001}}, {}, {0, 0}},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetModelTables();
        // At 299.8 MHz the wavelength is about 1 m, so coordinates in metres can be read as
        // wavelengths. Frequency and tolerance are set after the reset, so no case depends on what
        // the reset leaves in them.
        Freq = 299.8;
        Tol = 1e-5;
        Add(c.wires);
        // The result is true only without any finding; a mere note already makes it false.
        EXPECT_EQ(GeoValid(), c.lines.empty());
        EXPECT_EQ(Findings(), c.lines);
        EXPECT_EQ(Flags(), c.flags);
    }
}

// A deck of one wire with its ground and engine. The ground numbers are those of the case names:
// -1 free space, 0 finite, 1 perfect, 2 Sommerfeld.
struct HeightCase {
    const char* name;
    int ground;
    int engine;
    WireSpec wire;
    Lines lines;
    int flags;
};

TEST_F(GeoValidTest, HeightsOverGround) {
    // The foot at z = 0 touches the ground, which exempts this wire from the height limit; lifted,
    // with its foot 1 cm up, is reported.
    const WireSpec standing{1, 5, {0, 0, 0}, {0, 0, 0.05}, 0.001};
    const WireSpec lifted{1, 4, {0, 0, 0.01}, {0, 0, 0.05}, 0.001};
    const WireSpec low{1, 10, {0, 0, 0.1}, {1, 0, 0.1}, 0.001};
    // With its sign, -0.3 is below the limit of 0.2 wavelengths and is reported; taken positive,
    // as for engine 3, 0.3 is above it and passes.
    const WireSpec buried{1, 10, {0, 0, -0.3}, {1, 0, -0.3}, 0.001};
    const std::string advice = " WL, 'Real/SomNec' ground recommended.";
    // The radius limit is exclusive: with a radius of 1 mm a height of 2 mm is reported and
    // exactly 3 mm passes. That finding sets flag 4 although its text begins with a warning, while
    // the wavelength limits set flag 8.
    const HeightCase cases[] = {
        {"vertical, standing on finite ground", 0, 1, standing, {}, 0},
        {"vertical, lifted over finite ground", 0, 1, lifted, {"Warn: Vertical wire 1 below .1" + advice}, 8},
        {"horizontal, low over finite ground",
         0,
         1,
         low,
         {"Warn.: None Vertical wire 1 below .2" + advice},
         8},
        {"horizontal, buried in finite ground",
         0,
         1,
         buried,
         {"Warn.: None Vertical wire 1 below .2" + advice},
         8},
        {"horizontal, buried, heights taken positive by NEC-4", 0, 3, buried, {}, 0},
        {"vertical, lifted, free space", -1, 1, lifted, {}, 0},
        {"vertical, lifted, perfect ground", 1, 1, lifted, {}, 0},
        {"horizontal, 2 radii over Sommerfeld ground",
         2,
         1,
         {1, 10, {0, 0, 0.002}, {1, 0, 0.002}, 0.001},
         {"Warn.: Height for Wire 1 below 3 * radius"},
         4},
        {"horizontal, 3 radii over Sommerfeld ground",
         2,
         1,
         {1, 10, {0, 0, 0.003}, {1, 0, 0.003}, 0.001},
         {},
         0},
    };
    for (const HeightCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetModelTables();
        Freq = 299.8;
        Tol = 1e-5;
        GndType = c.ground;
        EngineNo = c.engine;
        Add({c.wire});
        EXPECT_EQ(GeoValid(), c.lines.empty());
        EXPECT_EQ(Findings(), c.lines);
        EXPECT_EQ(WireTab.Flags[1], c.flags);
    }
}

// Arcs and helices (negative origin, no end points) take part in nothing,
// and a clean model leaves no log behind.
TEST_F(GeoValidTest, CleanModelLeavesNoLog) {
    // The middle of the fifth of nine segments lies at the origin, where the arc's stored end
    // points also are. If the arc took part, it would meet this wire inside a segment.
    Add({{1, 9, {-0.5, 0, 0}, {0.5, 0, 0}, 0.001}});
    const int arc = DeckWire(2, 8, {0, 0, 0}, {0, 0, 0}, 0.001);
    WireTab.Orig[arc] = -arc;
    // Bits 4 and 8 are set beforehand as if left by an earlier check. The run must clear just
    // these two and keep 1, 2 and 128, which belong to others.
    WireTab.Flags[1] = 1 | 2 | 4 | 8 | 128;
    EXPECT_TRUE(GeoValid());
    EXPECT_FALSE(Exists("geo.log"));
    EXPECT_EQ(Flags(), (Marks{1 | 2 | 128, 0}));
    EXPECT_EQ(m_status.lines, Lines{"Running geometry validation..."});
    EXPECT_EQ(m_status.clears, 2);
    EXPECT_TRUE(GeoFields.SgeoEnabled);
    EXPECT_TRUE(GeoFields.SgeoChecked);
    EXPECT_TRUE(GeoFields.RgeoEnabled);
    EXPECT_FALSE(GeoFields.WaitCursor);
    EXPECT_TRUE(m_dialogs.calls.empty());
}

TEST_F(GeoValidTest, LogMatchesGolden) {
    GndType = 0;
    Add({
        {1, 4, {0, 0, 1}, {1, 0, 1}, 0.001},             // 1
        {2, 4, {0.45, -0.5, 1}, {0.45, 0.5, 1}, 0.001},  // 2 crosses 1
        {3, 10, {0, 2, 1}, {1, 2, 1}, 0.001},            // 3
        {4, 9, {0, 2.01, 1}, {1, 2.01, 1}, 0.001},       // 4 beside 3
        {5, 5, {1, 2, 1}, {0.5, 2, 1}, 0.001},           // 5 folded back onto 3
        {6, 4, {0, 5, 0.01}, {0, 5, 0.05}, 0.001},       // 6 low vertical
    });
    EXPECT_FALSE(GeoValid());
    EXPECT_EQ(Read("geo.log"), Golden("geo.log"));
    // Flags of several findings add up. Wire 3 has 12: the error with wire 5 and the note with
    // wire 4. Wire 5 has 12 as well, because its 10 cm segments do not match the ninths of wire 4
    // beside it.
    EXPECT_EQ(Flags(), (Marks{4, 4, 12, 8, 12, 8}));
}

TEST_F(GeoValidTest, LogThatCannotBeOpened) {
    Add({{1, 4, {0, 0, 0}, {1, 0, 0}, 0.001}, {2, 4, {0.45, -0.5, 0}, {0.45, 0.5, 0}, 0.001}});
    // The folder does not exist, so the log cannot be created. The two wires cross, yet their
    // flags stay 0: without a log no finding is marked.
    ModelDir = (m_root / "missing").string() + "/";
    EXPECT_FALSE(GeoValid());
    EXPECT_EQ(Flags(), (Marks{0, 0}));
    EXPECT_TRUE(GeoFields.RgeoEnabled);
    EXPECT_FALSE(GeoFields.SgeoEnabled);
    ASSERT_EQ(m_dialogs.calls.size(), 1u);
    EXPECT_EQ(m_dialogs.calls[0].title, "ERROR");
}

// 34 wires, 561 pairs: wires 1 and 2 cross, and so do wires 33 and 34,
// the last pair. Abort pressed at the progress update after 500 pairs
// keeps the first finding only.
TEST_F(GeoValidTest, AbortKeepsTheFindingsSoFar) {
    Add({{1, 4, {0, 0, 0}, {1, 0, 0}, 0.001}, {2, 4, {0.45, -0.5, 0}, {0.45, 0.5, 0}, 0.001}});
    // These wires lie 1 m apart and give no findings, so they only add pairs between the two
    // crossings.
    for (int k = 3; k <= 33; ++k) Add({{k, 4, {0, double(k), 0}, {1, double(k), 0}, 0.001}});
    Add({{34, 4, {0.45, 32.5, 0}, {0.45, 33.5, 0}, 0.001}});
    m_status.abortOnDraw = true;
    EXPECT_FALSE(GeoValid());
    EXPECT_EQ(Findings(), Lines{"Error: " + kPair + " are crossing or not connected."});
    // One progress update, at about 89.1 percent, shows that the run ended there and did not draw
    // again.
    EXPECT_EQ(m_status.draws, std::vector<double>{500.0 / 561 * 100});
    // The check takes back the stop request itself; otherwise the second run below would end early
    // too.
    EXPECT_EQ(AbortRun, 0);
    EXPECT_EQ(WireTab.Flags[33] | WireTab.Flags[34], 0);

    m_status.abortOnDraw = false;
    EXPECT_FALSE(GeoValid());
    EXPECT_EQ(Findings().size(), 2u) << "without Abort the last pair is examined too";
}

TEST_F(GeoValidTest, AxisHelpers) {
    // Wire 2 is 2 m long and is crossed at its middle, so the expected 0.5 shows that positions
    // are fractions of the length, not metres. Wire 4 is 1e-6 long, below the tolerance of 1e-5,
    // and so has no usable direction.
    Add({{1, 4, {0, 0, 0}, {1, 0, 0}, 0.001},
         {2, 4, {0.25, -1, 0}, {0.25, 1, 0}, 0.001},
         {3, 4, {0, 1, 0}, {2, 1, 0}, 0.001},
         {4, 1, {5, 5, 5}, {5, 5, 5.000001}, 0.001}});
    double s = -1;
    double t = -1;
    EXPECT_TRUE(LinLinDist(1, 2, s, t));
    EXPECT_DOUBLE_EQ(s, 0.25);
    EXPECT_DOUBLE_EQ(t, 0.5);
    // The value -7 is no possible result here, so finding it afterwards proves that a refused pair
    // leaves both outputs untouched.
    s = t = -7;
    EXPECT_FALSE(LinLinDist(1, 3, s, t)) << "parallel";
    EXPECT_FALSE(LinLinDist(4, 1, s, t)) << "shorter than the tolerance";
    EXPECT_EQ(s, -7);
    EXPECT_EQ(t, -7);
    EXPECT_DOUBLE_EQ(PntLinPar({0.3, 5, 0}, 1), 0.3);
    // The fraction is not limited to the wire: x = -2 on an axis running from 0 to 2 gives -1. A
    // wire too short for a direction gives the marker -999 instead.
    EXPECT_DOUBLE_EQ(PntLinPar({-2, 0, 0}, 3), -1);
    EXPECT_EQ(PntLinPar({0, 0, 0}, 4), -999);
}

}  // namespace
