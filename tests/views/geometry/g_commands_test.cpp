// The geometry window's commands on currents, overlays, identification,
// exports and current plots, driven through its loop offscreen: a table of
// codes with their effect and how the loop goes on (a refresh works the
// current scale out again, a redraw does not), the Wire popup at a right
// click, the pattern window's slice re-marking and the optimizer's entry.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <optional>

#include "GeoWindowSupport.h"
#include "model/CurRange.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Services.h"
#include "shell/lib/Settings.h"
#include "support/TestRoot.h"
#include "views/geometry/GeoField.h"
#include "views/pattern/NearLimits.h"
#include "support/Tools.h"

namespace {

// Two parallel wires: tag 1 along x at y = 0, tag 7 at y = 2.
const char* const kPair =
    "CM two wires\r\nCE\r\nGW 1 5 -5 0 0 5 0 0 .001\r\nGW 7 5 -5 2 0 5 2 0 .001\r\nGE 0\r\nEN\r\n";

// The two ways the loop can go on after a command. Run tells them apart by whether a marker left
// in CurScale survives.
enum class Then { Refresh, Redraw };

// Works on two wires in WireTab rows 1 and 2 with tags 1 and 7, so a test can tell a row number
// from a tag number.
class GCommandsTest : public geowin::GeoWindowTest {
protected:
    void SetUp() override {
        GeoWindowTest::SetUp();
        Load(kPair);
        // Currents and a far-field pattern of 3 theta x 4 phi values.
        CurMin = 0.01;
        // A positive maximum stands for currents being there; a test sets -1 to get the message
        // that there are none.
        CurMax = 1;
        PatKind = 0;
        PatShape = 0;
        // 3 x 4 = 12 points, which must agree with PntCnt and with the size given to FarPat.
        GridCnt = {3, 4, 0};
        PntCnt = 12;
        FarPat.assign(12);
        // Column 3 gets the values 1 to 12, all different; CurPat below is set to the same number.
        for (int p = 1; p <= 12; ++p) FarPat.Val(p, 3) = p;
        ScaleK = 0.5;
        CurPat = 3;
    }
    void TearDown() override {
        // Done first, because the plot test hands over a callback that refers to a local variable
        // of its own, which is gone by now.
        SetPlotWindow({});
        GeoWindowTest::TearDown();
    }
    static GeoDisplay& S() { return G::State(); }
    // Needs a loaded window, so a test calls Shown before it uses this or Run.
    static G& Win() { return *G::IfLoaded(); }

    // Posts the code once the loop waits; afterwards tells how the loop went
    // on: a refresh works CurScale out again.
    static Then Run(int code, const std::function<void()>& before = {}) {
        // Stays empty if the loop ends before the second action runs, which is then reported as a
        // failure of its own instead of passing for a redraw.
        std::optional<Then> then;
        // The first action runs when the loop first waits, the second when it waits again, by
        // which time the command has been carried out. Esc then ends the loop, but the window and
        // its state remain for the next Run.
        Drive({[&] {
                   if (before) before();
                   // The marker goes in after the preparation and just before the code, so drawing
                   // done on entering the loop cannot have replaced it. A refresh overwrites -1
                   // with a real scale; a redraw leaves it.
                   S().CurScale = -1;
                   KeyQueue[0] = code;
               },
               [&] { then = S().CurScale == -1 ? Then::Redraw : Then::Refresh; }});
        EXPECT_TRUE(then.has_value());
        // The fallback merely gives the caller a value to go on with; the check above has failed
        // already.
        return then.value_or(Then::Redraw);
    }
};

TEST_F(GCommandsTest, CodesWithTheirEffectAndContinuation) {
    platform::ScriptedDialogs dialogs;
    Shown();
    G& g = Win();
    struct Case {
        const char* what;
        int code;
        // Runs inside the loop just before the code is posted, to put the state where the case
        // needs it; an empty one takes the state as the case before left it.
        std::function<void()> before;
        std::function<bool()> effect;
        Then then;
    };
    // The order of the cases matters, as each starts from the state the last one left: the second
    // C turns off what the first turned on, and "<" from 1 to 5 needs the ">" before it. M and
    // Shift+P appear twice because they act on the current colours until R switches the overlay
    // on, and on the pattern's colours from then on.
    const Case cases[] = {
        {"C magnitude",
         'C',
         {},
         [] { return S().CurMode == 1 && Win().curr[1]->isChecked(); },
         Then::Refresh},
        {"C again: off",
         'C',
         {},
         [] { return S().CurMode == 0 && !Win().curr[1]->isChecked(); },
         Then::Refresh},
        {"P phase", 'P', {}, [] { return S().CurMode == 2; }, Then::Refresh},
        {"B both", 'B', {}, [] { return S().CurMode == 3 && !Win().curr[2]->isChecked(); }, Then::Refresh},
        {"Y real", 'Y', {}, [] { return S().CurMode == 4; }, Then::Refresh},
        {"Z imaginary", 'Z', {}, [] { return S().CurMode == 5; }, Then::Refresh},
        {"M magnitude colours", 'M', {}, [] { return Win().rgb[1]->isChecked(); }, Then::Refresh},
        {"Shift+P phase colours",
         280,
         {},
         [] { return Win().rgb[2]->isChecked() && !Win().rgb[1]->isChecked(); },
         Then::Refresh},
        {"Alt+PgUp compresses", 833, {}, [] { return std::abs(CurLogK - 0.4) < 1e-12; }, Then::Refresh},
        {"Alt+PgDn towards linear, not beyond", 834, [] { CurLogK = 0.45; }, [] { return CurLogK == 0.5; },
         Then::Refresh},
        {"R overlay on, no slice", 'R',
         [] {
             // Sets a slice first, so that the -999 in both places shows that switching the
             // overlay on has dropped it.
             CurSlice = {3, 2, 0};
         },
         [] { return Win().pattern->isChecked() && CurSlice[0] == -999 && CurSlice[1] == -999; },
         Then::Refresh},
        {"M with the overlay: gain colours",
         'M',
         {},
         [] { return Win().Frgb[1]->isChecked(); },
         Then::Refresh},
        {"Shift+P with the overlay: tilt colours",
         280,
         {},
         [] { return Win().Frgb[2]->isChecked() && !Win().Frgb[1]->isChecked(); },
         Then::Refresh},
        {"Shift+A axial ratio", 265, {}, [] { return Win().Frgb[3]->isChecked(); }, Then::Redraw},
        {"Shift+S sense",
         283,
         {},
         [] { return Win().Frgb[4]->isChecked() && !Win().Frgb[3]->isChecked(); },
         Then::Redraw},
        {"Space: far field 3 to 1", 32, [] { S().GridMode = 3; }, [] { return S().GridMode == 1; },
         Then::Redraw},
        {"L: linear to the gain scale", 'L', [] { ScaleK = 0.5; }, [] { return ScaleK == 0.89; },
         Then::Refresh},
        {"L: back to linear", 'L', {}, [] { return ScaleK == 0.5; }, Then::Refresh},
        {"> from 5 to 1", 190, [] { CurPat = 5; }, [] { return CurPat == 1 && ScaleK == 0.89; },
         Then::Refresh},
        {"< from 1 to 5", 388, {}, [] { return CurPat == 5 && ScaleK == 0.5; }, Then::Refresh},
        {"Ctrl+PgDn from 6", 434,
         [] {
             Win().pattern->setChecked(false);  // the mesh would lower a step beyond its grid
             // The line step moves by 3: 6 goes to 9 here, and the next two cases go from 9 to 6
             // and from 7 to 4.
             S().LineStep = 6;
         },
         [] { return S().LineStep == 9; }, Then::Redraw},
        {"Ctrl+PgUp from 9", 433, {}, [] { return S().LineStep == 6; }, Then::Redraw},
        {"Ctrl+PgUp from 7", 433, [] { S().LineStep = 7; }, [] { return S().LineStep == 4; }, Then::Redraw},
        {"Shift+Right wraps", 239, [] { S().GridMode = 2, S().NfPlaneIdx = 4; },
         [] { return S().NfPlaneIdx == 1; }, Then::Redraw},
        {"Shift+Left wraps", 237, {}, [] { return S().NfPlaneIdx == 4; }, Then::Redraw},
        {"Alt+Left from none: the last row", 837, [] { S().SelWire = 0; },
         [] { return S().SelWire == WirCnt; }, Then::Refresh},
        {"Alt+Right from the last: none", 839, {}, [] { return S().SelWire == 0; }, Then::Refresh},
        {"Alt+Home with nothing selected moves nothing", 836, [] { S().View.RotOffX = 3; },
         [] { return S().View.RotOffX == 3; }, Then::Redraw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Run comes before the effect is looked at, since the code is carried out inside it. A
        // mismatch does not stop the loop over the cases, so the later ones are still tried.
        EXPECT_EQ(Run(c.code, c.before), c.then);
        EXPECT_TRUE(c.effect());
    }
    (void)g;
}

TEST_F(GCommandsTest, NoCurrentsNoModeAndTheExports) {
    platform::ScriptedDialogs dialogs;
    Shown();
    // Marks the currents as absent: C then shows its message and leaves the mode at 0, yet the
    // loop still goes on with a refresh.
    CurMax = -1;
    EXPECT_EQ(Run('C'), Then::Refresh);
    EXPECT_EQ(S().CurMode, 0);
    // Shift+G exports the wires (the scene's template is not in this root
    // folder); Shift+R has no pattern points to export.
    EXPECT_EQ(Run(271), Then::Redraw);
    EXPECT_EQ(Run(282), Then::Redraw);
    // The whole list is compared, so it also proves that Shift+R opened no box: one message comes
    // from C and one from Shift+G.
    EXPECT_EQ(dialogs.messages(), (std::vector<std::string>{"No current(s) available, PT -1 card specified ?",
                                                            "Open failure on povray default scene file: "
                                                            "data/default.pov"}));
}

TEST_F(GCommandsTest, IdentifyByNumberAndByTag) {
    platform::ScriptedDialogs dialogs;
    Shown();
    struct Case {
        int code;
        std::optional<std::string> answer;
        int selected;
    };
    // Code 191 asks for a row and 391 for a tag. A row number too large ends at the last row (1e20
    // gives 2), while cancelling or a negative number selects nothing. Tag 7 finds row 2. Tag 99,
    // which no wire has, gives row 2 although the case before left row 1 selected, so the old
    // selection is not simply kept.
    const Case cases[] = {
        {191, "2", 2}, {191, "1e20", 2}, {191, std::nullopt, 0}, {191, "-3", 0},
        {391, "7", 2}, {391, "1", 1},    {391, "99", 2},         {391, "-1e20", 2},
    };
    for (const Case& c : cases) {
        // Queued before Run, because the input box opens while the loop is running. An empty
        // optional stands for Cancel.
        dialogs.inputAnswers.push_back(c.answer);
        EXPECT_EQ(Run(c.code), Then::Refresh);
        EXPECT_EQ(S().SelWire, c.selected) << c.code << " " << c.answer.value_or("(cancel)");
    }
    // One box for each case; calls 0 and 4 are the first of either code.
    ASSERT_EQ(dialogs.calls.size(), 8u);
    EXPECT_EQ(dialogs.calls[0].text, "Wire-number to identify");
    EXPECT_EQ(dialogs.calls[4].text, "Tag-number to identify");
}

TEST_F(GCommandsTest, ClicksSelectAndARightClickOpensTheWireMenu) {
    platform::ScriptedDialogs dialogs;
    Shown();
    // Returns an action instead of clicking at once, so the wire's place is projected with the
    // view that holds when the loop gets to it.
    const auto clickOn = [](int row, int code) {
        return [row, code] {
            const UserPt at = S().View.Proj3D({0, row == 2 ? 2.0 : 0.0, 0});  // the wires' middles
            // The position is set before the code is posted, so the loop finds it when it takes up
            // the click.
            MousePt = {at.x, at.y};
            KeyQueue[0] = code;
        };
    };
    bool hiddenInPopup = false;
    // The clicks build on each other: 1201 on row 2 selects it, 1201 on an empty spot clears, 1202
    // with nothing selected leaves it so, 1201 selects row 1, and only then does 1202 open the
    // popup.
    Drive({clickOn(2, 1201), [] { EXPECT_EQ(S().SelWire, 2); },
           [] {
               // A point far from both wires, which lie within 5 m of the origin along x.
               MousePt = {150, 150};
               KeyQueue[0] = 1201;
           },
           [] { EXPECT_EQ(S().SelWire, 0); }, clickOn(1, 1202),
           [] { EXPECT_EQ(S().SelWire, 0); },  // a right click without a selection only clears
           clickOn(1, 1201),
           [&] {
               // The popup: choose "Next" in it.
               QTimer::singleShot(50, [&] {
                   // Runs from the timer, because the popup has an event loop of its own and the
                   // click does not return until the popup closes; code placed after the click
                   // would come too late.
                   auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                   ASSERT_NE(popup, nullptr);
                   // Noted here and checked after the loop, as the entry is hidden just while the
                   // popup is open and is visible again afterwards.
                   hiddenInPopup = !Win().id[0]->isVisible();
                   Win().nxtseg->trigger();
                   // Triggering the action from code does not close the menu, so it is closed
                   // here; otherwise the loop would stay inside the popup.
                   popup->close();
               });
               // The click comes after the timer is started, so that the timer is already running
               // when the popup opens.
               clickOn(2, 1202)();
           },
           [] { EXPECT_EQ(S().SelWire, 2); }});
    EXPECT_TRUE(hiddenInPopup);
    EXPECT_TRUE(Win().id[0]->isVisible());
}

TEST_F(GCommandsTest, PlotsWriteTheFileAndHandTheRequestOver) {
    platform::ScriptedDialogs dialogs;
    const testsupport::TempRoot root;
    RootDir = root.path().string() + "/";
    OutLoaded = -1;
    // Row 1 carries 1 mA and row 2 carries 2 mA, which are the values looked for in the file.
    for (int i = 1; i <= WirCnt; ++i) WireTab.CurMag[i] = 0.001 * i;
    CurMax = 0.002;
    int plotted = 0;
    // Replaces the plot window by two callbacks; the second counts the requests handed over.
    SetPlotWindow({[] {}, [&] { ++plotted; }});
    Shown();
    dialogs.inputAnswers.push_back(std::nullopt);
    EXPECT_EQ(Run(1), Then::Refresh);  // cancelled: nothing written
    EXPECT_FALSE(std::filesystem::exists(root / "plot/Plot.txt"));
    // The blanks around the answer must not matter; the comma asks for both tags as an overlay.
    dialogs.inputAnswers.push_back(" 1,7 ");
    EXPECT_EQ(Run(1), Then::Redraw);
    EXPECT_EQ(dialogs.calls[0].text,
              "Enter tag-nrs (separated by ',' (overlay) or '+' (append)) for current(s) to plot");
    // One block for each tag, with the segment number and the current in mA: 0.001 A is written as
    // 1. gnuplot takes two blank lines as the border between data sets, which is what lets
    // GplItems name them as index 0 and index 1.
    EXPECT_EQ(root.read("plot/Plot.txt"), "1\t1\r\n\r\n\r\n1\t2\r\n");
    // Stands after the checks of the file, which do not need gnuplot, and before those of the
    // request, which do.
    REQUIRE_TOOL("gnuplot", !GnuplotProgram().empty());
    EXPECT_EQ(plotted, 1);
    EXPECT_EQ(GplTitle, "dip : Current-Magnitude");
    EXPECT_EQ(GplItems, "'plot/Plot.txt' index 0 ti 'tag:1', 'plot/Plot.txt' index 1 ti 'tag:7'");
    EXPECT_EQ(GplXLabel, "Segment");
    EXPECT_EQ(GplYLabel, "mA");
    EXPECT_EQ(GplFixX, -1);
    EXPECT_EQ(GplFixY, 0);
}

TEST_F(GCommandsTest, ThePatternWindowsSliceChangeOnlyRemarksTheMesh) {
    Shown();
    // Switches the overlay on through the loop; the entries below then call DisGeo directly.
    Drive({Post('R')});
    ASSERT_TRUE(Win().pattern->isChecked());
    CurSlice = {-2, 3, -1};
    S().GridMode = 3;
    int mode = 115;
    // With the column shown equal to the current one, the mesh need not be drawn again and the
    // slice marking is all that changes.
    S().PatShown = CurPat;
    Win().DisGeo(mode);  // the same column: only the marking
    const std::size_t before = Win().Drawn().size();
    CurSlice = {-3, 2, -1};
    // The variable is set again before each entry, whatever DisGeo left in it.
    mode = 115;
    Win().DisGeo(mode);
    EXPECT_EQ(S().FullDraw, 0);
    // The marking was added to what the picture shows: grey over the old
    // slice and the new one in the "Pattern" colour.
    EXPECT_GT(Win().Drawn().size(), before);
    // The slice just marked is remembered, so that the next change knows which one to grey over.
    EXPECT_EQ(PrevSliceThe, -3);
    EXPECT_EQ(PrevSlicePhi, 2);
}

TEST_F(GCommandsTest, TheOptimizersEntryMarksTheForwardSlice) {
    Shown();
    DrawOnce();  // the model's view reset
    AngRes = 5;
    GenMode = 2;
    // Theta runs fastest: three values 0, 45 and 90 for each phi of 0, 90, 180 and 270. Point 8
    // has 7 % 3 = 1 and 7 / 3 = 2, so it lies at theta 45 and phi 180, the forward direction set
    // below.
    for (int p = 1; p <= 12; ++p) {
        FarPat.Ang(p, 1) = ((p - 1) % 3) * 45.0;
        FarPat.Ang(p, 2) = ((p - 1) / 3) * 90.0;
    }
    FwdThe = 45;
    FwdPhi = 180;
    int mode = 123;
    Win().DisGeo(mode);
    EXPECT_TRUE(Win().pattern->isChecked());
    // The slice is given as places in the grid, counted from 1, not as angles: 45 is the second
    // theta and 180 the third phi.
    EXPECT_EQ(CurSlice[0], 2);
    EXPECT_EQ(CurSlice[1], 3);
    // With no angular resolution set, the same entry must take the overlay off again.
    AngRes = 0;
    mode = 123;
    Win().DisGeo(mode);
    EXPECT_FALSE(Win().pattern->isChecked());
}

TEST_F(GCommandsTest, TheViewResetLiftsTheNearFieldCap) {
    // A cap far below the 1e6 that the reset puts back, so the test shows that the pending view
    // reset has been carried out.
    NfMaxCap = 5;
    GeoViewReset = -1;
    Shown();
    DrawOnce();
    EXPECT_EQ(NfMaxCap, 1e6);
}

}  // namespace
