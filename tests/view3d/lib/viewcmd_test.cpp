// The viewer's command table without a window: each code's change of the
// view state and controls record, and whether it only moves the camera,
// rebuilds, resets or leaves.
#include "view3d/lib/ViewCmd.h"

#include <gtest/gtest.h>

#include <functional>

#include "model/DeckView.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "run/ChkGen.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Settings.h"
#include "shell/lib/Units.h"
#include "support/Refusals.h"

namespace {

// The plain host, counting the window-side calls.
struct CountingHost : ViewHost {
    int wires = 0, captures = 0, colourDialogs = 0, schemes = 0;
    void ShowWire() override { ++wires; }
    void ShowCapture() override { ++captures; }
    void ShowColours() override { ++colourDialogs; }
    void LoadColours(int) override { ++schemes; }
};

class ViewCmdTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCells();
        ResetModelTables();
        ResetResults();
        ResetDeckView();
        Ctl3D = Ctl3DRecord{};
        ModSize = 10;
        ZMin = 0;
        ZMax = 4;
        WirCnt = 7;
        ViewClockShift = 0;
        ViewReset();
    }
    void TearDown() override { ViewClockShift = 0; }

    CmdThen Run(int code) {
        m_slot0 = code;
        return ViewCommand(code, m_host, &m_slot0);
    }

    CountingHost m_host;
    platform::ScriptedDialogs m_dialogs;
    int m_slot0 = 0;
};

TEST_F(ViewCmdTest, ResetGivesTheStartView) {
    EXPECT_EQ(ViewRec.ViewTheta, 80);
    EXPECT_EQ(ViewRec.ViewPhi, 280);
    EXPECT_EQ(ViewRec.ViewDist, 5);
    EXPECT_DOUBLE_EQ(ViewRec.PatSize, 1.4);
    EXPECT_DOUBLE_EQ(ViewRec.CurHeight, 0.2);
    EXPECT_DOUBLE_EQ(ViewRec.ViewSpan, 20);  // half of 10 m stepped up to 10, doubled
    EXPECT_FLOAT_EQ(PendingCentre.z, 2);
    EXPECT_EQ(View3DReset, 0);
}

// Camera commands move only the view; the table gives each one's change.
TEST_F(ViewCmdTest, CameraCommandsChangeOnlyTheView) {
    struct Case {
        int code;
        std::function<void()> before;
        std::function<bool()> after;
    };
    const Case cases[] = {
        {37, [] {}, [] { return ViewRec.ViewPhi == 275; }},
        {39, [] {}, [] { return ViewRec.ViewPhi == 285; }},
        {38, [] { ViewRec.ViewTheta = 180; }, [] { return ViewRec.ViewTheta == -175; }},
        {40, [] { ViewRec.ViewTheta = -180; }, [] { return ViewRec.ViewTheta == 175; }},
        {38, [] {}, [] { return ViewRec.ViewTheta == 85; }},
        {433, [] {}, [] { return DragZoom == -0.2f; }},
        {434, [] {}, [] { return DragZoom == 0.2f; }},
        {437, [] {}, [] { return DragPan[0] == -0.2f && DragPan[1] == 0; }},
        {439, [] {}, [] { return DragPan[0] == 0.2f; }},
        {438, [] {}, [] { return DragPan[1] == 0.2f; }},
        {440, [] {}, [] { return DragPan[1] == -0.2f; }},
        // Idle: nothing before 300 seconds, 0.2 degrees a frame after.
        {0, [] { IdleStart = ViewNow(); }, [] { return ViewRec.ViewPhi == 280; }},
        {0, [] { IdleStart = ViewNow() - 301; }, [] { return std::abs(ViewRec.ViewPhi - 280.2) < 1e-4; }},
    };
    for (const Case& c : cases) {
        ViewReset();
        DragPan = {0, 0};
        DragZoom = 0;
        c.before();
        EXPECT_EQ(Run(c.code), CmdThen::Frame) << c.code;
        EXPECT_TRUE(c.after()) << c.code;
    }
}

TEST_F(ViewCmdTest, TheIdleClockIsMonotonicAndSettable) {
    IdleStart = ViewNow();
    ViewClockShift = 299;
    Run(0);
    EXPECT_EQ(ViewRec.ViewPhi, 280);
    ViewClockShift = 301;
    Run(0);
    Run(0);
    EXPECT_NEAR(ViewRec.ViewPhi, 280.4, 1e-4);
}

// PgUp in the structure view steps the axis (half the span) down the 1-2-5
// series, within 0.002 .. 2000 m of span once the rebuild clamps it.
TEST_F(ViewCmdTest, PageUpStepsTheAxisDownTheSeries) {
    ViewRec.ViewSpan = 10;
    std::vector<double> axes;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Run(33), CmdThen::Rebuild);
        axes.push_back(ViewRec.ViewSpan / 2);
    }
    EXPECT_EQ(axes, (std::vector<double>{2, 1, 0.5, 0.2}));
    EXPECT_EQ(Ctl3D.ScrRad.Min, -1);
    Run(34);
    EXPECT_DOUBLE_EQ(ViewRec.ViewSpan, 1);
    // With a pattern shown PgUp/PgDn scale the pattern; with the current
    // display, its height.
    PatKind = 0;
    Ctl3D.CmbPat.Index = 1;
    Run(33);
    EXPECT_DOUBLE_EQ(ViewRec.PatSize, 1.4 * 1.2);
    Ctl3D.CmbPat.Index = 0;
    Ctl3D.CmbGeo.Index = 5;
    Ctl3D.CmbCur.Index = 0;
    Run(34);
    EXPECT_DOUBLE_EQ(ViewRec.CurHeight, 0.2 / 1.1);
}

TEST_F(ViewCmdTest, IdentificationWrapsAndClampsAnswers) {
    Ctl3D.IdentNr = 0;
    EXPECT_EQ(Run(837), CmdThen::Rebuild);
    EXPECT_EQ(Ctl3D.IdentNr, 7);
    EXPECT_EQ(m_host.wires, 1);
    Run(839);
    EXPECT_EQ(Ctl3D.IdentNr, 0);  // past the last row: none (FrmWir hides at the rebuild)
    EXPECT_EQ(m_host.wires, 1);

    // A row number from 1 to the last row: what no box takes and rows that
    // do not exist are refused and asked again; an empty answer or 0 change
    // nothing.
    struct Case {
        int code;
        const char* prompt;
        int* row;
    };
    for (const Case& c : {Case{191, "wire-number to identify", &Ctl3D.IdentNr},
                          Case{836, "wire to set as rot-center", &RotCenter}}) {
        SCOPED_TRACE(c.prompt);
        const std::vector<std::string> refused =
            testsupport::RefusedAnswers({"-2", "8", "99999999999999999999"});
        m_dialogs.calls.clear();
        m_dialogs.inputAnswers.assign(refused.begin(), refused.end());
        m_dialogs.inputAnswers.push_back("3");
        Run(c.code);
        EXPECT_EQ(*c.row, 3);
        testsupport::ExpectRefusals(m_dialogs.messages(), c.prompt, refused);
        EXPECT_EQ(m_dialogs.calls.front().text, c.prompt);
        for (const char* nothing : {"", "\t", "0"}) {
            m_dialogs.inputAnswers.push_back(nothing);
            Run(c.code);
            EXPECT_EQ(*c.row, 3) << "'" << nothing << "'";
        }
    }
    OutLoaded = -1;
    m_dialogs.inputAnswers.push_back("5");
    Run(836);
    EXPECT_EQ(RotCenter, 5);
    EXPECT_EQ(m_dialogs.calls.back().text, "segment to set as rot-center");
}

TEST_F(ViewCmdTest, ViewLettersSwitchTheLists) {
    struct Case {
        int code, geo, cur, pat, fil;
        int patBefore = 0;
    };
    Ctl3D.CmbGeo.Count = 8;
    const Case cases[] = {
        {66, 5, 2, 0, 0},    {67, 5, 0, 0, 0},     {80, 5, 1, 0, 0},     {69, 6, 0, 0, 0},
        {71, 0, 0, 0, 0},    {74, 7, 0, 0, 0},     {83, 4, 0, 0, 0},     {87, 2, 0, 0, 0},
        {77, 5, 3, 0, 0},    {280, 5, 4, 0, 0},    {48, 3, 0, 0, 0},     {57, 3, 0, 0, 0},
        {77, 1, 0, 2, 0, 1}, {280, 1, 0, 2, 1, 1}, {265, 1, 0, 2, 2, 1}, {283, 1, 0, 2, 3, 1},
        {82, 1, 0, 1, 0, 0}, {82, 1, 0, 0, 0, 3},
    };
    for (const Case& c : cases) {
        Ctl3D.CmbGeo.Index = 1;
        Ctl3D.CmbCur.Index = 0;
        Ctl3D.CmbPat.Index = c.patBefore;
        Ctl3D.CmbFil.Index = 0;
        EXPECT_EQ(Run(c.code), CmdThen::Rebuild) << c.code;
        EXPECT_EQ(Ctl3D.CmbGeo.Index, c.geo) << c.code;
        EXPECT_EQ(Ctl3D.CmbCur.Index, c.cur) << c.code;
        EXPECT_EQ(Ctl3D.CmbPat.Index, c.pat) << c.code;
        EXPECT_EQ(Ctl3D.CmbFil.Index, c.fil) << c.code;
    }
    // A single-cut sweep: R shows its cuts ("2D Mult-col").
    NrSteps = 3;
    PatShape = 1;
    Ctl3D.CmbPat.Index = 0;
    Run(82);
    EXPECT_EQ(Ctl3D.CmbPat.Index, 5);
    PatShape = 0;
}

TEST_F(ViewCmdTest, ContentCommands) {
    // Space: the near-field plane cycles, the far-field slice flips.
    PatKind = -1;
    for (const int want : {1, 2, 0}) {
        Run(32);
        EXPECT_EQ(Ctl3D.CmbPlane.Index, want);
    }
    PatKind = 0;
    CurSlice[2] = -1;
    Run(32);
    EXPECT_EQ(CurSlice[2], 0);
    // A and L toggle their boxes; the colour column steps and wraps.
    Run(65);
    EXPECT_FALSE(Ctl3D.ChkAxis);
    Run(76);
    EXPECT_TRUE(Ctl3D.ChkLog);
    CurPat = 5;
    Run(190);
    EXPECT_EQ(CurPat, 1);
    EXPECT_EQ(Ctl3D.CmbCol.Index, 0);
    Run(188);
    EXPECT_EQ(CurPat, 5);
    CmpCount = 2;
    Run(390);
    EXPECT_EQ(CurPat, 1);
    Run(388);
    EXPECT_EQ(CurPat, 2);
    CmpCount = 0;
    PatKind = -1;
    CurPat = 4;
    Run(190);
    EXPECT_EQ(CurPat, 1);
    // Alt+PgUp/PgDn within the bar.
    Ctl3D.ScrLogi = {1, 5, 5, 1, true};
    Run(833);
    EXPECT_EQ(Ctl3D.ScrLogi.Value, 5);
    Run(834);
    EXPECT_EQ(Ctl3D.ScrLogi.Value, 4);
    EXPECT_EQ(Run(480), CmdThen::Rebuild);
    EXPECT_EQ(Run(481), CmdThen::Rebuild);
    EXPECT_EQ(Run(850), CmdThen::Rebuild);
    EXPECT_EQ(m_host.captures + m_host.colourDialogs + m_host.schemes, 3);
    EXPECT_EQ(Run(1201), CmdThen::Rebuild);  // unlisted codes rebuild
}

TEST_F(ViewCmdTest, ReloadAndLeavingCodes) {
    // I in deck mode and O with the output loaded only rebuild.
    OutLoaded = 0;
    EXPECT_EQ(Run(73), CmdThen::Rebuild);
    EXPECT_EQ(m_slot0, 73);
    EXPECT_EQ(Run(79), CmdThen::Leave);
    EXPECT_EQ(Reload, -1);
    EXPECT_EQ(m_slot0, 120);
    OutLoaded = -1;
    Reload = 0;
    EXPECT_EQ(Run(79), CmdThen::Rebuild);
    EXPECT_EQ(Run(73), CmdThen::Leave);
    EXPECT_EQ(Reload, 1);
    EXPECT_EQ(m_slot0, 120);
    for (const int code : {27, 112, 114, 123, 479, 483, 512, 515}) {
        EXPECT_EQ(Run(code), CmdThen::Leave) << code;
        EXPECT_EQ(m_slot0, code);
    }
    EXPECT_EQ(Run(36), CmdThen::Reset);
    EXPECT_EQ(View3DReset, -1);
}

// Del ("Maxi.") clips the near-field scale; with a far field it does nothing.
TEST_F(ViewCmdTest, NearFieldMaximum) {
    PatKind = 0;
    PntCnt = 4;
    Run(46);
    EXPECT_TRUE(m_dialogs.calls.empty());
    PatKind = -1;
    NearFld.assign(4);
    CurPat = 4;
    NearFld.Ext(4, 4) = 2.5;
    m_dialogs.inputAnswers = {"nan", "1e999", "-1", "0x10", "1.5"};
    Run(46);
    ASSERT_EQ(m_dialogs.calls.size(), 9u) << "refused four times, asked five";
    EXPECT_EQ(m_dialogs.calls[0].text, "Maximize field-strength to: ");
    EXPECT_EQ(m_dialogs.calls[5].text,
              "Not taken for Maximize field-strength to: -1\nIt takes a number from 0 to 1E+30.");
    EXPECT_EQ(Ctl3D.NfMax, 1.5);
    m_dialogs.inputAnswers.push_back("");
    Run(46);
    EXPECT_EQ(Ctl3D.NfMax, 1.5);  // an empty answer keeps the clip's own maximum
}

}  // namespace
