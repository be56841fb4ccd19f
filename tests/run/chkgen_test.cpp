// The pattern request: the RP card built from the stored directions and
// resolution, the check of the dialog's direction, sector and sweep fields
// with scripted message boxes, and the frequency presets.
#include "run/ChkGen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "run/Results.h"
#include "shell/lib/Units.h"

namespace {

// The code under test reads its input from globals and leaves its results there, so the fixture
// resets them and sets defaults that a test then overrides.
class PatternRequestTest : public ::testing::Test {
protected:
    // The table tests also call this by hand for each case, because the framework runs it just
    // once per test.
    void SetUp() override {
        ResetModelTables();
        ResetResults();
        ResetGenRequest();
        AngStyle = 0;
        SurfWave = 0;
        GenMode = 2;
    }
    void Directions(double fwdThe, double fwdPhi, double backThe, double backPhi) {
        FwdThe = fwdThe;
        FwdPhi = fwdPhi;
        BackThe = backThe;
        BackPhi = backPhi;
    }
    platform::ScriptedDialogs m_dialogs;
};

TEST_F(PatternRequestTest, RpCardForEachRequest) {
    struct Case {
        const char* name;
        double fwdThe, fwdPhi, backThe, backPhi, res;
        int ground, patKind;  // GndType, PatKind
        int option, xnda;
        double dist, norm;
        // The numbers after RP are the pattern kind, theta count, phi count, XNDA, the two start
        // angles and the two steps. Distance and normalisation follow only when set: both zero
        // leaves them off, and a distance alone ends the card.
        const char* card;
        // Theta count times phi count on the card, for example 19 * 37 = 703.
        int points;
        // The vertical cut (option 2) leaves -1 and the other grids 0. The requests for one or two
        // single directions don't write it.
        int vertical;  // CurSlice[2] afterwards (-999: untouched)
    };
    // Start plus steps must hit the forward direction: -85 + 17 * 10 = 85 with phi starting at 3.
    // In free space theta runs from -180 in 37 steps of 10 up to 180, and XNDA 1001 cuts that to
    // 19 points. For the surface wave the theta places hold heights: 20 down to 0 in 4 points
    // gives a step of -20 / 3 = -6.6666667.
    const Case cases[] = {
        {"two equal directions", 90, 0, 90, 0, 0, -1, 0, 3, 1000, 0, 0, "RP 0 1 1 1000 90 0", 1, -999},
        {"forward and backward", 90, 0, 90, 180, 0, -1, 0, 3, 1000, 0, 0, "RP 0 1 2 1000 90 0 0 180", 2,
         -999},
        {"free space, averaging halves theta", 90, 0, 90, 180, 10, -1, 0, 3, 1001, 0, 0,
         "RP 0 19 37 1001 -180 0 10 10", 703, 0},
        {"free space doubles the theta range", 90, 0, 90, 180, 10, -1, 0, 3, 1000, 0, 0,
         "RP 0 37 37 1000 -180 0 10 10", 1369, 0},
        {"above ground", 90, 0, 90, 180, 10, 1, 0, 0, 1000, 0, 0, "RP 0 19 37 1000 -90 0 10 10", 703, 0},
        {"negative forward phi starts the grid at 0", 90, -10, 90, 170, 5, 1, 0, 3, 1000, 0, 0,
         "RP 0 37 73 1000 -90 0 5 5", 2701, 0},
        {"grid through the forward direction", 85, 3, 85, 183, 10, 1, 0, 3, 1000, 0, 0,
         "RP 0 18 36 1000 -85 3 10 10", 648, 0},
        {"horizontal cut", 80, 0, 80, 180, 10, 1, 0, 1, 1000, 0, 0, "RP 0 1 37 1000 80 0 10 10", 37, 0},
        {"vertical cut", 90, 30, 90, 210, 10, 1, 0, 2, 1000, 0, 0, "RP 0 19 1 1000 -90 30 10 10", 19, -1},
        {"distance and normalisation", 90, 0, 90, 180, 10, 1, 4, 1, 1000, 5000, 3,
         "RP 4 1 37 1000 90 0 10 10 5000 3", 37, 0},
        {"surface wave from the height", 0, 0, 0, 180, 10, 0, 1, 3, 1000, 1000, 0,
         "RP 1 4 37 1000 20 0 -6.6666667 10 1000", 148, 0},
        {"surface wave at a given height", 15, 0, 15, 180, 10, 0, 1, 3, 1000, 0, 0,
         "RP 1 4 37 1000 15 0 -5 10", 148, 0},
        // NPH / 10 rounds to 1: the heights are the top and 0.
        {"coarse surface wave keeps two heights", 0, 0, 0, 180, 30, 0, 1, 3, 1000, 0, 0,
         "RP 1 2 13 1000 20 0 -20 30", 26, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Directions(c.fwdThe, c.fwdPhi, c.backThe, c.backPhi);
        AngRes = c.res;
        GndType = c.ground;
        PatKind = c.patKind;
        // The surface wave starts from this height when the forward theta is 0; with a forward
        // theta of 15 it starts from 15 instead.
        SwZ = 20;
        // A value MakeRP does not produce in these cases, so an untouched entry can be told from a
        // written 0.
        CurSlice[2] = -999;
        EXPECT_EQ(MakeRP(c.option, c.xnda, c.dist, c.norm, " "), c.card);
        EXPECT_EQ(PntCnt, c.points);
        EXPECT_EQ(CurSlice[2], c.vertical);
    }
}

TEST_F(PatternRequestTest, FieldChecksWithTheirMessages) {
    struct Case {
        const char* name;
        int genMode, mode;
        double res;
        bool resEnabled;
        const char* dT0;
        const char* backT;
        const char* backP;
        std::vector<std::string> fr;
        // -1 means the fields were accepted, and 0 that they were refused with one message.
        int result;
        const char* message;  // "" none
    };
    const char* noResolution = "Delta Theta/Elev or Phi/Azim specified but no resolution.";
    const char* notMultiple = "Difference Front- and Backward-\nangle not a resolution-multiple.";
    // Backward phi 187 is 7 degrees from 180 and no multiple of 5, so it is refused. The 0.3
    // between 90.3 and 90 is 3 * 0.1, which floating point does not hit exactly, hence the
    // tolerance. A sweep counts both ends: 14 to 14.35 by 0.05 is 7 intervals and 8 frequencies,
    // and 1 to 200 by 1 is 200, above the limit of 100.
    const Case cases[] = {
        {"sector without resolution", 2, 3, 0, true, "5", "90", "180", {}, 0, noResolution},
        {"sector boxes not in use", 2, 0, 0, false, "5", "90", "180", {}, -1, ""},
        {"backward on the grid", 2, 0, 5, true, "5", "90", "180", {}, -1, ""},
        {"backward 7 degrees off the grid", 2, 0, 5, true, "0", "90", "187", {}, 0, notMultiple},
        {"multiple within the tolerance", 2, 0, 0.1, true, "0", "90.3", "180", {}, -1, ""},
        {"gain only: backward is the forward",
         3,
         3,
         5,
         false,
         "0",
         "33",
         "17",
         {"14", "14.35", ".05"},
         -1,
         ""},
        {"sweep of 8 steps", 3, 2, 10, false, "0", "90", "180", {"14", "14.35", ".05"}, -1, ""},
        {"sweep without a step",
         3,
         2,
         10,
         false,
         "0",
         "90",
         "180",
         {"14", "15", "0"},
         0,
         "Freq-step not set.\nNot taken for FR Step: 0\nIt takes a number above 0, up to 1E+30."},
        {"sweep with a step below 0",
         3,
         2,
         10,
         false,
         "0",
         "90",
         "180",
         {"14", "15", "-0.1"},
         0,
         "Freq-step not set.\nNot taken for FR Step: -0.1\nIt takes a number above 0, up to 1E+30."},
        {"sweep from no number",
         3,
         2,
         10,
         false,
         "0",
         "90",
         "180",
         {"14 MHz", "15", ".1"},
         0,
         "Not taken for FR Start: 14 MHz\nIt takes a number above 0, up to 1E+30."},
        {"sweep above the capacity",
         3,
         2,
         10,
         false,
         "0",
         "90",
         "180",
         {"1", "200", "1"},
         0,
         "Total of 200 exceeds max. of 100 freq-steps."},
        {"sweep downward",
         3,
         2,
         10,
         false,
         "0",
         "90",
         "180",
         {"15", "14", ".1"},
         0,
         "Stop frequency below start frequency."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // A new recorder for each case, so that said holds this case's messages alone.
        platform::ScriptedDialogs dialogs;
        // Must come after SetUp, which puts GenMode back to 2.
        GenMode = c.genMode;
        GndType = 1;
        AngRes = c.res;
        FwdThe = 90;
        FwdPhi = 0;
        GenFields fields;
        fields.resEnabled = c.resEnabled;
        fields.dT = {c.dT0, "0"};
        fields.dP = {"0", "0"};
        fields.backT = c.backT;
        fields.backP = c.backP;
        // The order is start, stop, step. Cases without a sweep give no entries and leave the
        // fields at their initial values.
        for (std::size_t i = 0; i < c.fr.size(); ++i) fields.fr[i] = c.fr[i];
        EXPECT_EQ(ChkGen(fields, c.mode), c.result);
        const std::vector<std::string> said = dialogs.messages();
        if (*c.message) {
            ASSERT_EQ(said.size(), 1u);
            EXPECT_EQ(said[0], c.message);
        } else {
            // The streamed part is evaluated only when the check fails, that is when said has an
            // entry, so front() is not called on an empty vector.
            EXPECT_TRUE(said.empty()) << said.front();
        }
    }
}

TEST_F(PatternRequestTest, TakenFieldsLandInThePatternRequest) {
    GenMode = 3;
    GndType = 1;
    AngRes = 10;
    FwdThe = 90;
    FwdPhi = 0;
    GenFields fields;
    fields.resEnabled = true;
    fields.dT = {"10", "20"};
    fields.dP = {"30", "40.4"};
    fields.backT = "90";
    fields.backP = "180";
    fields.fr = {"14", "14.35", ".05"};
    // An assertion that stops the test, since the values below mean nothing if the fields were
    // refused.
    ASSERT_EQ(ChkGen(fields, 2), -1);
    // SecN is filled from index 1, alternating theta and phi: dT[0], dP[0], dT[1], dP[1]. The 40.4
    // arrives as 40.
    EXPECT_EQ(SecN[1], 10);
    EXPECT_EQ(SecN[2], 30);
    EXPECT_EQ(SecN[3], 20);
    EXPECT_EQ(SecN[4], 40);
    // A vertical cut's opposite direction mirrors theta over ground.
    EXPECT_EQ(SecThe, -90);
    EXPECT_EQ(SecPhi, 0);
    EXPECT_EQ(BackThe, 90);
    EXPECT_EQ(BackPhi, 180);
    // In a sweep GridXYZ carries start, stop and step, in that order.
    EXPECT_DOUBLE_EQ(GridXYZ[0], 14);
    EXPECT_DOUBLE_EQ(GridXYZ[1], 14.35);
    EXPECT_DOUBLE_EQ(GridXYZ[2], 0.05);
}

TEST_F(PatternRequestTest, FrequencyPresets) {
    // A frequency among the twelve presets is selected in place: 14.05 is index 4, and 1294 is the
    // last, index 11. Any other, such as 14.2, is put in front as a thirteenth entry and selected
    // as 0; 7.123456 shows there as "7.1235".
    const struct {
        double freq;
        int selected;
        const char* first;
        std::size_t count;
    } cases[] = {
        {14.05, 4, "1.84", 12}, {1294, 11, "1.84", 12}, {14.2, 0, "14.2", 13}, {7.123456, 0, "7.1235", 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.freq);
        Freq = c.freq;
        std::vector<std::string> list;
        EXPECT_EQ(FillFreqs(list), c.selected);
        // Checked with an assertion because front() and back() below are undefined on an empty
        // list.
        ASSERT_EQ(list.size(), c.count);
        EXPECT_EQ(list.front(), c.first);
        EXPECT_EQ(list.back(), "1294");
    }
}

}  // namespace
