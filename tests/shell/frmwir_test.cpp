// The wire information window, offscreen: the texts of a picked wire before
// a run and of a picked segment after it (current units, no currents), a
// wire gauge, check findings in place of the grid, the place beside the
// calling window, keys handed on, and what closing leaves for the picking
// window's loop.
#include "model/ui/FrmWir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "../model/CheckTables.h"
#include "model/Parser.h"
#include "model/ReadInp.h"
#include "model/SegCheck.h"
#include "platform/ui/Grid.h"
#include "run/Results.h"
#include "shell/SrcGrid.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/WinPos.h"

namespace {

std::string S(const QLabel* label) { return label->text().toStdString(); }

class FrmWirTest : public checks::CheckTest {
protected:
    void SetUp() override {
        CheckTest::SetUp();
        ResetMailbox();
        ResetFillExLd();
        ResetWinPos();
        RadiusUnit = 0;
        PowScale = 1;
        CurMax = -999;
        m_caller.Move(9000, 600, 6000, 4000);
    }
    void TearDown() override {
        FrmWir::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetMailbox();
        LengthUnit = RadiusUnit = 0;
        CheckTest::TearDown();
    }
    static FrmWir& W() { return *FrmWir::IfLoaded(); }

    platform::Form m_caller;
};

TEST_F(FrmWirTest, WireBeforeARun) {
    DeckWire(1, 5, {0, 0, 0}, {1, 0, 0}, 0.001);
    DeckWire(2, 5, {0, 1, 0}, {1, 1, 0}, 0.001);
    const int row = DeckWire(30, 10, {0, 0, 1}, {2, 0, 1.5}, 0.001);
    SrcCnt = 1;
    SrcTab.Type[1] = 0;
    SrcTab.Tag[1] = 30;
    SrcTab.Seg[1] = 5;
    SrcTab.VRe[1] = 1;
    ShowWire(m_caller, row);
    FrmWir& w = W();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle().toStdString(), "Wire/Segment info");
    EXPECT_EQ(S(w.TxtWir), "3");
    EXPECT_EQ(S(w.TxtTag), "30");
    EXPECT_EQ(S(w.LabSeg), "Seg's");
    EXPECT_EQ(S(w.TxtSeg), "10");
    EXPECT_FALSE(w.LabCur->isVisible());
    EXPECT_FALSE(w.TxtCur->isVisible());
    EXPECT_EQ((std::vector<std::string>{S(w.Txt1[0]), S(w.Txt1[1]), S(w.Txt1[2])}),
              (std::vector<std::string>{"0", "0", "1"}));
    EXPECT_EQ((std::vector<std::string>{S(w.Txt2[0]), S(w.Txt2[1]), S(w.Txt2[2])}),
              (std::vector<std::string>{"2", "0", "1.5"}));
    EXPECT_EQ(S(w.TxtRad), "1");
    EXPECT_EQ(S(w.LabMm), "mm");
    EXPECT_EQ(S(w.TxtLen), "2.0616");
    EXPECT_EQ(S(w.LabMtr), "mtr");
    EXPECT_TRUE(w.GrdDat->isVisible());
    EXPECT_FALSE(w.TxtErr->isVisible());
    ASSERT_EQ(w.GrdDat->Rows(), 2);
    EXPECT_EQ(w.GrdDat->TextMatrix(0, 0).toStdString(), "Type");
    EXPECT_EQ(w.GrdDat->TextMatrix(0, 1).toStdString(), "Seg");
    EXPECT_EQ(w.GrdDat->TextMatrix(0, 2).toStdString(), "Value");
    EXPECT_EQ(w.GrdDat->TextMatrix(1, 0).toStdString(), "EX 0: V-src");
    EXPECT_EQ(w.GrdDat->TextMatrix(1, 1).toStdString(), "5");
}

// Regression: -0.0120 - j 0.0023 A beside a 2 A feed read "-0 - j 2e-3 A".
// The unit follows the segment's own current, and both parts read.
TEST_F(FrmWirTest, SegmentCurrentInItsOwnUnitWithBothPartsReading) {
    struct Case {
        double curMax;
        double powScale;
        double curMag, curPha;
        int polar;
        const char* text;
    };
    const double issue = std::hypot(0.0120, 0.0023), issuePhase = std::atan2(-0.0023, -0.0120) * 180 / M_PI;
    const Case cases[] = {
        {0.0005, 1, 0.0005, 0, 0, "500 + j 0 uA"},
        {0.5, 1, 0.25, 0, 0, "250 + j 0 mA"},
        {2, 1, 1.5, 0, 0, "1.5 + j 0 A "},
        {0.4, 2, 0.4, 0, 0, "800 + j 0 mA"},
        {0.4, 2, 0.4, 0, -1, "800 mA @ 0 \u00B0"},
        {-999, 1, 0.4, 0, 0, ""},
        {2, 1, issue, issuePhase, 0, "-12 - j 2.3 mA"},
        {2, 1, 0.0005, 0, 0, "500 + j 0 uA"},           // a weak segment beside a strong feed
        {2, 1, 0.012, 90.01, 0, "-2e-3 + j 12 mA"},     // a small negative real part keeps its sign
        {2, 1, 0.012, 90.01, -1, "12 mA @ 90 \u00B0"},  // the polar form's magnitude reads anyway
    };
    OutLoaded = -1;
    SegWire(2, 4, 7, {0, 0, 0}, {0.7, 0, 0}, 0.001);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CurMax = c.curMax;
        PowScale = c.powScale;
        PolarNotation = c.polar;
        WireTab.CurMag[7] = c.curMag;
        WireTab.CurPha[7] = c.curPha;
        ShowWire(m_caller, 7);
        EXPECT_EQ(W().TxtCur->text().toStdString(), c.text);
    }
    FrmWir& w = W();
    EXPECT_EQ(S(w.LabSeg), "Segm.");
    EXPECT_EQ(S(w.TxtSeg), "7");
    EXPECT_EQ(S(w.TxtWir), "2");
    EXPECT_TRUE(w.LabCur->isVisible());
    EXPECT_TRUE(w.TxtCur->isVisible());
    // Every caption shows whole, clear of its box and inside the window.
    for (const auto& [caption, box] : {std::pair{w.LabSeg, w.TxtSeg}, std::pair{w.LabCur, w.TxtCur}}) {
        EXPECT_GE(caption->width(), caption->sizeHint().width()) << S(caption);
        EXPECT_LT(caption->geometry().right(), box->x()) << S(caption);
    }
    for (QLabel* unit : {w.LabMm, w.LabMtr}) {
        EXPECT_GE(unit->width(), unit->sizeHint().width()) << S(unit);
        EXPECT_LE(unit->geometry().right(), w.width()) << S(unit);
    }
}

TEST_F(FrmWirTest, RadiusOfAWireGaugeAndUserUnits) {
    RadiusUnit = 1;
    LengthUnit = 2;
    const int row = DeckWire(1, 5, {0, 0, 0}, {0.3048, 0, 0}, AwgTab[13]);
    ShowWire(m_caller, row);
    EXPECT_EQ(S(W().TxtRad), "#12");
    EXPECT_EQ(S(W().LabMm), "");
    EXPECT_EQ(S(W().TxtLen), "1");
    EXPECT_EQ(S(W().LabMtr), "ft");
}

// Regression: a wire turned by GM through 90 degrees showed its end at
// z = 6.1e-17 (cos 90 degrees in floating point) instead of 0, where
// nec2c's segment table of the same deck prints 0.0000. A deck read by the
// loader.
TEST_F(FrmWirTest, RoundingLeftOverFromATurnShowsAsZero) {
    m_root.write("model.nec",
                 "CM turned wire\nCE\nGW 1 4 0 0 0 0 0 1 .001\nGM 0 0 90 0 0 0 0 0 1\n"
                 "GE 0\nFR 0 1 0 0 299.8 0\nEX 0 1 1 0 1 0\nEN\n");
    const std::string rootDir = RootDir;
    RootDir = ModelDir;  // the working deck goes to out/ there
    std::filesystem::create_directories(m_root / "out");
    PARSER::Init();
    const bool read = ReadInp(0);
    RootDir = rootDir;
    ASSERT_TRUE(read) << (m_dialogs.messages().empty() ? "" : m_dialogs.messages().back());
    ASSERT_EQ(WirCnt, 1);
    ASSERT_NE(WireTab.Z2[1], 0.0) << "the turn leaves rounding behind";
    ASSERT_LT(std::abs(WireTab.Z2[1]), 1e-15);
    ShowWire(m_caller, 1);
    EXPECT_EQ((std::vector<std::string>{S(W().Txt2[0]), S(W().Txt2[1]), S(W().Txt2[2])}),
              (std::vector<std::string>{"0", "-1", "0"}));
    EXPECT_EQ(S(W().TxtLen), "1");
    // A small dimension that is part of the model stays.
    const int row = DeckWire(2, 1, {0, 0, 0}, {0.002, 0, 0.0001}, 0.0001);
    ShowWire(m_caller, row);
    EXPECT_EQ(S(W().Txt2[2]), "1.e-4");
}

TEST_F(FrmWirTest, CheckFindingsInPlaceOfTheGrid) {
    const int shortWire = DeckWire(1, 1, {0, 0, 0}, {0.015, 0, 0}, 0.011);
    const int geoWire = DeckWire(2, 5, {0, 1, 0}, {0.5, 1, 0}, 0.001);
    SegCheck(0);
    WireTab.Flags[geoWire] = 8;
    ShowWire(m_caller, shortWire);
    EXPECT_FALSE(W().GrdDat->isVisible());
    EXPECT_TRUE(W().TxtErr->isVisible());
    EXPECT_EQ(W().TxtErr->toPlainText().toStdString(),
              "radius (0.011) above wlen/100 (0.01)\nseg-len (0.015) below 2 * radius (0.022)");
    ShowWire(m_caller, geoWire);
    EXPECT_EQ(W().TxtErr->toPlainText().toStdString(),
              "Geometry error/warning, run 'Validate > Run geometry check' ('Q').");
}

TEST_F(FrmWirTest, PlacedBesideTheCallerOnceAndRefreshedInPlace) {
    WinMetrics.CaptionHeight = 300;
    WinMetrics.MenuHeight = 270;
    DeckWire(1, 5, {0, 0, 0}, {1, 0, 0}, 0.001);
    DeckWire(2, 5, {0, 1, 0}, {1, 1, 0}, 0.001);
    ShowWire(m_caller, 1);
    EXPECT_EQ(W().Left(), 9000 - W().Width());
    EXPECT_EQ(W().Top(), 600 + 2 * 570);
    // Later picks leave the window where it is, and the grid untouched when
    // the row is the same.
    W().GrdDat->SetTextMatrix(0, 0, QStringLiteral("mark"));
    m_caller.Move(0, 0, 6000, 4000);
    ShowWire(m_caller, 1);
    EXPECT_EQ(W().Left(), 9000 - W().Width());
    EXPECT_EQ(W().GrdDat->TextMatrix(0, 0).toStdString(), "mark");
    ShowWire(m_caller, 2);
    EXPECT_EQ(W().GrdDat->TextMatrix(0, 0).toStdString(), "mark") << "a refresh keeps the headers";

    // A caller at the left edge puts a newly opened window at left 0.
    FrmWir::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ShowWire(m_caller, 2);
    EXPECT_EQ(W().Left(), 0);
    EXPECT_EQ(W().GrdDat->TextMatrix(0, 0).toStdString(), "Type");
}

TEST_F(FrmWirTest, KeysGoToTheMailbox) {
    DeckWire(1, 5, {0, 0, 0}, {1, 0, 0}, 0.001);
    ShowWire(m_caller, 1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
    QCoreApplication::sendEvent(W().TxtErr, &press);
    EXPECT_EQ(KeyQueue[0], '3');
    // A second key before a loop took the first waits behind it.
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Y, Qt::ShiftModifier, QStringLiteral("Y"));
    QCoreApplication::sendEvent(W().GrdDat, &shifted);
    EXPECT_EQ(KeyQueue, (std::array<int, 2>{'3', 200 + 'Y'}));
}

TEST_F(FrmWirTest, ClosingDropsThePick) {
    DeckWire(1, 5, {0, 0, 0}, {1, 0, 0}, 0.001);
    for (const int waiting : {0, 114}) {
        SCOPED_TRACE(waiting);
        ResetMailbox();
        KeyQueue[0] = waiting;
        IdentNr = 1;
        MousePt = {1, 2};
        ShowWire(m_caller, 1);
        W().close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(FrmWir::IfLoaded(), nullptr);
        EXPECT_EQ(IdentNr, 0);
        EXPECT_EQ(MousePt.x, 9999);
        EXPECT_EQ(MousePt.y, 9999);
        EXPECT_EQ(KeyQueue, (waiting == 0 ? std::array<int, 2>{1201, 0} : std::array<int, 2>{114, 1201}));
    }
}

}  // namespace
