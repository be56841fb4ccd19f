// The main window's value display: the feed-point values from the tables,
// and the display routine on the real window (enabled entries, the reader's
// fields, its wait loop driven through the mailbox). Writes a screenshot of
// the main window with values into the build folder.
#include "shell/DisMain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <filesystem>

#include "model/CurRange.h"
#include "model/DeckView.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Twips.h"
#include "run/MainFields.h"
#include "run/Results.h"
#include "shell/M.h"
#include "shell/SrcGrid.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "support/TestRoot.h"

namespace {

// Engine output of a model with segments 1..3 on tag 1 (joined in a row)
// and segment 4 on tag 2, free ends.
class FeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCells();
        ResetSettings();
        ResetMailbox();
        ResetModelTables();
        ResetResults();
        ResetMainFields();
        ResetDeckView();
        ResetFillExLd();
        OutLoaded = -1;
        Freq = 14;
        // Entry 0 only pads the array, because the tables are filled from index 1.
        const int tags[] = {0, 1, 1, 1, 2};
        WirCnt = 4;
        for (int s = 1; s <= WirCnt; ++s) {
            WireTab.Tag[s] = tags[s];
            WireTab.Segs[s] = 1;
            // Con1 and Con2 name the segments joined at either end, with 0 for a free end. Rows 1
            // to 3 get Con1 = 0, 1, 2 and Con2 = 2, 3, 0, a chain 1-2-3; row 4 gets 0 at both ends
            // and touches nothing.
            WireTab.Con1[s] = s > 1 && s < 4 ? s - 1 : 0;
            WireTab.Con2[s] = s < 3 ? s + 1 : 0;
        }
    }
    // Appends a row to the source table, whose first source is row 1, since the count is raised
    // before the row is written. Only the real part of the voltage is set. Setting SrcCnt to 0
    // beforehand makes the next call overwrite row 1.
    static void Source(int tag, int seg, double v, double zRe, double zIm) {
        ++SrcCnt;
        SrcTab.Tag[SrcCnt] = tag;
        SrcTab.Seg[SrcCnt] = seg;
        SrcTab.VRe[SrcCnt] = v;
        SrcTab.ZRe[SrcCnt] = zRe;
        SrcTab.ZIm[SrcCnt] = zIm;
    }
};

TEST_F(FeedTest, ValuesOfOneSource) {
    struct Case {
        const char* what;
        double v, r, x, freq, powScale;
        int polar;
        const char *vol, *cur, *imp, *swr, *sUnit, *scom;
    };
    // The capacitive row by hand: 1 V over 30 - j40 ohm gives (30 + j40) / 2500 A, or 12 + j16 mA.
    // Against 50 ohm the reflection factor is 0.5, so the SWR is 3, and cancelling 40 ohm at 7 MHz
    // takes 0.909 uH. With +50 ohm at 14 MHz it is a capacitor instead, 227.4 pF. Without any
    // resistance the SWR has no finite value and 999 is shown.
    const Case cases[] = {
        {"purely resistive: 1 A at 50 V", 50, 50, 0, 14, 1, 0, "50 + j 0 V", "1 + j 0 A", "50 + j 0", "1",
         "uH", "0"},
        {"purely reactive", 50, 0, 50, 14, 1, 0, "50 + j 0 V", "0 - j 1 A", "0 + j 50", "999", "pF", "227.4"},
        {"capacitive: an inductance", 1, 30, -40, 7, 1, 0, "1 + j 0 V", "12 + j 16 mA", "30 - j 40", "3",
         "uH", "0.909"},
        {"power scale on voltage and current only", 50, 50, 0, 14, 2, 0, "100 + j 0 V", "2 + j 0 A",
         "50 + j 0", "1", "uH", "0"},
        {"polar notation", 50, 0, 50, 14, 1, -1, "50 V @ 0 \u00B0", "1 A @ -90 \u00B0", "50 @ 90 \u00B0",
         "999", "pF", "227.4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Source appends, so without this the second case would become a second source and
        // FeedValues could treat the two as one split feed.
        SrcCnt = 0;
        Source(1, 2, c.v, c.r, c.x);
        Freq = c.freq;
        // The scale multiplies both voltage and current, so their ratio stays: at 2, 50 V and 1 A
        // become 100 V and 2 A while the impedance still reads 50 ohm.
        PowScale = c.powScale;
        PolarNotation = c.polar;
        FeedTexts t;
        ASSERT_TRUE(FeedValues(t));
        EXPECT_EQ(t.TxtVol, c.vol);
        EXPECT_EQ(t.TxtCur, c.cur);
        EXPECT_EQ(t.TxtImp, c.imp);
        EXPECT_EQ(t.LabSWR, "S.W.R. 50");
        EXPECT_EQ(t.TxtSWR, c.swr);
        EXPECT_EQ(t.LabSUni, c.sUnit);
        EXPECT_EQ(t.TxtScom, c.scom);
    }
}

TEST_F(FeedTest, ParallelFormAndItsCompensation) {
    Source(1, 2, 1, 30, -40);
    Freq = 7;
    FeedTexts t;
    ASSERT_TRUE(FeedValues(t));
    // 30 - j40 ohm in parallel: 83.3 ohm // -j62.5 ohm, 1.421 uH to cancel.
    EXPECT_EQ(t.TxtPar, "83.3 // - j 62.5");
    // The parallel parts are |Z|² = 2500 divided by each series part: 2500 / 30 = 83.3 and 2500 /
    // 40 = 62.5 ohm. The coil has to match 62.5 ohm at 7 MHz, not the 40 ohm of the series form,
    // hence 1.421 uH here against 0.909 uH there.
    EXPECT_EQ(t.LabPuni, "uH");
    EXPECT_EQ(t.TxtPcom, "1.421");
}

TEST_F(FeedTest, TwoSourcesAcrossAJunctionAreOneFeed) {
    struct Case {
        const char* what;
        int tag2, seg2, count;
        const char *vol, *imp;
    };
    // Tag and segment are resolved to a table row first: tag 1, segment 3 is row 3, and tag 2,
    // segment 1 is row 4. In the last case sources 1 and 2 do sit on joined segments, yet the
    // third source rules the summing out.
    const Case cases[] = {
        {"joined segments 2 and 3: sums", 1, 3, 2, "2 + j 0 V", "50 + j 20"},
        {"segment 4 is not joined to 2: source 1 only", 2, 1, 2, "1 + j 0 V", "25 + j 10"},
        {"three sources: source 1 only", 1, 3, 3, "1 + j 0 V", "25 + j 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SrcCnt = 0;
        Source(1, 2, 1, 25, 10);
        Source(c.tag2, c.seg2, 1, 25, 10);
        if (c.count == 3) Source(2, 1, 1, 25, 10);
        FeedTexts t;
        ASSERT_TRUE(FeedValues(t));
        EXPECT_EQ(t.TxtVol, c.vol);
        // 1 V over 25 + j10 ohm is (25 - j10) / 725 A, which is 34.5 - j13.8 mA.
        EXPECT_EQ(t.TxtImp, c.imp);
        // The current is source 1's own, in a split feed too.
        EXPECT_EQ(t.TxtCur, "34.5 - j 13.8 mA");
    }
}

// Each of the two conditions is tried alone: first output without a source, then a source without
// output. A refused call must leave the caller's texts untouched, which the preset "kept" shows.
TEST_F(FeedTest, NothingToShowWithoutSourceOrOutput) {
    FeedTexts t;
    t.TxtVol = "kept";
    EXPECT_FALSE(FeedValues(t));
    Source(1, 2, 1, 50, 0);
    OutLoaded = 0;
    EXPECT_FALSE(FeedValues(t));
    EXPECT_EQ(t.TxtVol, "kept");
}

// --- on the window ---

// Posts the codes one at a time, each when the running wait has emptied
// slot 0, as a user's keys would arrive.
class CodeScript {
public:
    explicit CodeScript(std::initializer_list<int> codes) : m_codes(codes) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // A code still in slot 0 holds the script back, so none is overwritten before the wait
            // has read it. Once a wait returns with its code left in the slot, posting stops as
            // well.
            if (KeyQueue[0] == 0 && !m_codes.empty()) {
                KeyQueue[0] = m_codes.front();
                m_codes.pop_front();
            }
        });
        // An interval of 0 fires on every pass of the event loop, so codes arrive only while
        // DisMain processes events.
        m_timer.start(0);
    }
    // True once the last code has been posted, which is not yet proof that it was handled; the
    // codes before it must have been taken from the slot, though.
    bool done() const { return m_codes.empty(); }

private:
    std::deque<int> m_codes;
    QTimer m_timer;
};

// Adds to the tables a single source of 50 V on 50 ohm and a temporary program folder, and frees
// the main window after each test so that the next one starts with a new window.
class DisMainTest : public FeedTest {
protected:
    void SetUp() override {
        FeedTest::SetUp();
        RootDir = m_root.path().string() + "/";
        Source(1, 2, 50, 50, 0);
        PntCnt = 10;
        NrSteps = 0;
        ModelExt = ".nec";
    }
    void TearDown() override {
        M::Free();
        // The wait loop test installs a hook that refers to a local variable of its own, so the
        // hook must not outlive that test.
        SetMainWinHooks({});
    }

    testsupport::TempRoot m_root;
    platform::ScriptedDialogs m_dialogs;
};

TEST_F(DisMainTest, ADrawCallShowsTheValuesAndEnablesWhatHasData) {
    M& m = MainWin();
    ActWin = 0;
    KeyQueue = {0, 0};
    // With -1 the routine draws once and returns. No script is running here, so a call that waited
    // for a key would never end.
    m.DisMain(-1);
    EXPECT_EQ(ActWin, 113);
    EXPECT_EQ(KeyQueue[0], 0);
    EXPECT_EQ(m.TxtCur->text(), QStringLiteral("1 + j 0 A"));
    EXPECT_EQ(m.LabSWR->text(), QStringLiteral("S.W.R. 50"));
    EXPECT_EQ(m.LabSUni->text(), QStringLiteral("uH"));
    EXPECT_TRUE(m.pat->isEnabled());
    EXPECT_TRUE(m.Cmd[4]->isEnabled());
    EXPECT_FALSE(m.imp->isEnabled());
    EXPECT_FALSE(m.Cmd[5]->isEnabled());
    for (QAction* a : {m.smi, m.match}) EXPECT_TRUE(a->isEnabled());
    for (int n : {8, 10, 11}) EXPECT_TRUE(m.Cmd[n]->isEnabled());
    EXPECT_TRUE(m.calc->menuAction()->isEnabled());

    // A model opened from a listing cannot be recalculated.
    ModelExt = ".OUT";
    m.DisMain(117);
    EXPECT_FALSE(m.calc->menuAction()->isEnabled());

    // Before a run nothing needs output and the values stay as they were.
    OutLoaded = 0;
    ModelExt = ".nec";
    // Changed only in the table: if the next draw recalculated the values, the impedance field
    // would read 100 instead of the 50 expected below.
    SrcTab.ZRe[1] = 100;
    m.DisMain(-1);
    for (QAction* a : {m.pat, m.imp, m.smi, m.match}) EXPECT_FALSE(a->isEnabled());
    for (int n : {4, 5, 8, 10, 11}) EXPECT_FALSE(m.Cmd[n]->isEnabled());
    EXPECT_EQ(m.TxtImp->text(), QStringLiteral("50 + j 0"));
}

TEST_F(DisMainTest, TheReadersFieldsAreShown) {
    DeckView.TxtFile = " yagi.out";
    DeckView.TxtFreq = "14";
    MainFields.TxtPoinp.Text = "100";
    MainFields.TxtPorad.Text = "-1";
    MainFields.TxtPorad.Back = kRed;
    MainFields.LabAver.Text = "AGT results";
    MainFields.TxtAver.Text = "0.98 (-0.09 dB)";
    MainFields.TxtAver.Width = FieldWidth::AsTxtImp;
    MainFields.LabRDF.Visible = MainFields.TxtRDF.Visible = true;
    MainFields.TxtRDF.Text = "5.1";
    // Set by hand in place of the reader, as the table holds just one source here.
    MainFields.DatChecked = true;
    M& m = MainWin();
    m.DisMain(-1);
    EXPECT_EQ(m.TxtFreq->text(), QStringLiteral("14"));
    EXPECT_EQ(m.TxtPoinp->text(), QStringLiteral("100"));
    EXPECT_EQ(m.TxtPorad->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_EQ(m.LabAver->text(), QStringLiteral("AGT results"));
    EXPECT_EQ(m.TxtAver->width(), m.TxtImp->width());
    EXPECT_FALSE(m.TxtRDF->isHidden());
    // More than one source: the reader ticks the grid, which then shows.
    EXPECT_TRUE(m.dat->isChecked());
    EXPECT_FALSE(m.GrdDat->isHidden());
    EXPECT_EQ(m.GrdDat->TextMatrix(1, 0), QStringLiteral("EX 0: V-src"));
}

TEST_F(DisMainTest, TheWaitLoopHandlesItsKeysAndLeavesOnAWindowCode) {
    M& m = MainWin();
    {
        // 88 switches to polar notation. 481 and 13 are taken without ending the wait; 115 ends it
        // and stays in slot 0 for the caller to act on.
        CodeScript keys{88, 481, 13, 115};
        m.DisMain(0);
        EXPECT_TRUE(keys.done());
    }
    EXPECT_EQ(KeyQueue[0], 115);
    EXPECT_EQ(PolarNotation, -1);
    EXPECT_FALSE(m.cart->isChecked());
    EXPECT_EQ(m.TxtImp->text(), QStringLiteral("50 @ 0 \u00B0"));
    {
        // The 115 of the first run is still in slot 0 at this point. It has to be cleared as the
        // wait starts, or the script could never post its 88. That 88 switches the notation back,
        // 73 brings up the source grid, and 27 ends the wait.
        CodeScript keys{88, 73, 490, 27};
        m.DisMain(0);
    }
    EXPECT_EQ(KeyQueue[0], 27);
    EXPECT_EQ(PolarNotation, 0);
    EXPECT_TRUE(m.cart->isChecked());
    // The notation toggled in another window (the geometry window's X):
    // the next draw ticks the entry as the values are written.
    PolarNotation = -1;
    m.DisMain(-1);
    EXPECT_FALSE(m.cart->isChecked());
    // Put back without a redraw; the checks that follow concern the grid that 73 opened in the
    // second run.
    PolarNotation = 0;
    EXPECT_TRUE(m.dat->isChecked());
    EXPECT_EQ(m.LabEnvi->text(), QStringLiteral("Excitat/Loading data"));
    EXPECT_FALSE(m.GrdDat->isHidden());
    EXPECT_EQ(m.GrdDat->TextMatrix(0, 3), QStringLiteral("Impedance"));
    // Ctrl+P shows the capture window; I again hides the grid.
    int captures = 0;
    MainWinHooks hooks;
    hooks.showCapture = [&] { ++captures; };
    SetMainWinHooks(hooks);
    {
        // The grid is open from the run before, so this 73 closes it and the label returns to its
        // other text. 512 is another code that ends the wait.
        CodeScript keys{480, 73, 512};
        m.DisMain(0);
    }
    EXPECT_EQ(KeyQueue[0], 512);
    EXPECT_EQ(captures, 1);
    EXPECT_TRUE(m.GrdDat->isHidden());
    EXPECT_EQ(m.LabEnvi->text(), QStringLiteral("Environment"));
}

TEST_F(DisMainTest, ScreenshotOfTheMainWindow) {
    // Overwrites the source from SetUp, so the feed fields of the picture are still calculated
    // from the table, while the DeckView and MainFields texts below are shown as given.
    SrcTab.VRe[1] = 70.71;
    SrcTab.ZRe[1] = 42.3;
    SrcTab.ZIm[1] = -12.75;
    DeckView.TxtFile = " yagi3.out";
    DeckView.TxtFreq = "14.15";
    DeckView.TxtWavl = "21.19";
    DeckView.TxtNrFreq = "1";
    // Agrees with the counts below: 37 theta by 73 phi values make 2701 lines.
    DeckView.TxtNrlins = "2701";
    DeckView.TxtNrsegs = "63";
    DeckView.Lab = {"Theta", "Phi", ""};
    DeckView.txtStart = {"-90", "0", ""};
    DeckView.txtStop = {"90", "358", ""};
    DeckView.txtCount = {"37", "73", ""};
    DeckView.txtStep = {"5", "5", ""};
    DeckView.RangeRows = 2;
    DeckView.LstComm = {"3-element Yagi for 20 m", "Loaded driven element", "*.Out loading-time=0.012"};
    DeckView.LstEnvi = {"Perfect ground", "Transmission line 1 : 50 ohm"};
    MainFields.TxtTime.Text = "0.050";
    MainFields.TxtPoinp.Text = "100";
    MainFields.TxtPorad.Text = "97.95";
    MainFields.TxtPostlo.Text = "2.05";
    MainFields.TxtPonelo.Text = "0";
    MainFields.TxtPoeffi.Text = "97.95";
    MainFields.TxtAver.Text = "1.95";
    MainFields.LabRDF.Visible = MainFields.TxtRDF.Visible = true;
    MainFields.TxtRDF.Text = "7.62";
    M& m = MainWin();
    m.DisMain(-1);
    // grab renders the widget into a pixmap, so the window need not be visible on a screen.
    const QImage shot = m.grab().toImage();
    EXPECT_GT(shot.width(), 300);
    const QString dir = QStringLiteral(ZEMIO_BUILD_DIR "/screenshots");
    // Saving does not create folders, so on a new build tree the save would fail without this. The
    // picture is not compared with anything; only its width and the successful save are checked.
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + QStringLiteral("/main_window.png")));
}

}  // namespace
