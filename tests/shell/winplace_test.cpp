// Window placement on real windows: a window restores the place stored for
// its code when it loads and stores its place again when it closes in the
// normal state.
#include "shell/WinPlace.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "platform/ui/Form.h"
#include "shell/lib/WinPos.h"

namespace {

constexpr int kCode = 116;
constexpr int kSlot = kCode - 112;
// Defaults the window's load handler gives, in twips.
constexpr WinPlace kDefaults{4500, 6000, 300, 450};

// A window with a window code: placed when it loads, stored when it closes.
class CodedWindow : public platform::Form {
public:
    // leastHeight: the least height (twips) the window keeps, 0 for none.
    explicit CodedWindow(int leastHeight = 0) {
        if (leastHeight > 0) setMinimumHeight(platform::TwipsToPixels(leastHeight));
        GetPos(kCode, this, kDefaults.height, kDefaults.width, kDefaults.top, kDefaults.left);
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        PutPos(kCode, this);
        event->accept();
    }
};

WinPlace PlaceOf(const platform::Form& w) { return {w.Height(), w.Width(), w.Top(), w.Left()}; }

void ExpectPlace(const WinPlace& actual, const WinPlace& expected) {
    EXPECT_EQ(actual.height, expected.height);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.left, expected.left);
}

class WinPlaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWinPos();
        WinMetrics = {60, 300, 300};
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size() * 15;
        m_screenHeight = screen.height();
        m_screenWidth = screen.width();
    }
    void TearDown() override { ResetWinPos(); }

    int m_screenHeight = 0;
    int m_screenWidth = 0;
};

TEST_F(WinPlaceTest, StoredPlaceIsRestoredAndStoredAgainOnClose) {
    const WinPlace stored{3000, 4500, 600, 750};
    StorePlace(kSlot, stored);
    {
        CodedWindow w;
        w.show();
        ExpectPlace(PlaceOf(w), stored);
        EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(50, 40));
        ASSERT_TRUE(w.close());
        // Opening and closing again does not move or grow it by its frame.
        ExpectPlace(StoredPlace(kSlot), stored);
    }
    CodedWindow w;
    w.show();
    w.move(20, 30);  // the user moves and sizes it
    w.resize(400, 250);
    ASSERT_TRUE(w.close());
    ExpectPlace(StoredPlace(kSlot), {250 * 15, 400 * 15, 30 * 15, 20 * 15});
}

TEST_F(WinPlaceTest, RefusedPlacesOpenAtTheDefaultsAndUsedOnesWhollyOnTheScreen) {
    const int c = WinMetrics.CaptionHeight;
    // The frame around the place: a border at each side, the caption above.
    const int frameHeight = c + 2 * WinMetrics.BorderWidth;
    struct PlaceCase {
        const char* name;
        WinPlace stored;
        WinPlace opened;
    } const cases[] = {
        {"never stored", {0, 0, 0, 0}, kDefaults},
        {"200 twips beyond the right screen edge", {3000, 4500, 600, m_screenWidth + 200}, kDefaults},
        {"one twip higher than a caption above the screen", {3000, 4500, -c - 1, 750}, kDefaults},
        {"higher than the screen", {m_screenHeight + 15, 4500, 0, 0}, kDefaults},
        // Used, but moved until the whole window shows.
        {"caption height above the screen", {3000, 4500, -c, 750}, {3000, 4500, 0, 750}},
        {"lower part below the screen",
         {3000, 4500, m_screenHeight - 1500, 750},
         {3000, 4500, m_screenHeight - 3000 - frameHeight, 750}},
    };
    for (const PlaceCase& pc : cases) {
        SCOPED_TRACE(pc.name);
        StorePlace(kSlot, pc.stored);
        CodedWindow w;
        ExpectPlace(PlaceOf(w), pc.opened);
    }
}

// The three editors share one place: a window whose least size is higher
// than the place stored at the screen's foot opens higher up, whole.
TEST_F(WinPlaceTest, AWindowHeldToItsLeastSizeStaysOnTheScreen) {
    const int frameHeight = WinMetrics.CaptionHeight + 2 * WinMetrics.BorderWidth;
    StorePlace(kSlot, {3000, 4500, m_screenHeight - 3000 - frameHeight, 0});
    CodedWindow w(6000);
    EXPECT_EQ(w.Height(), 6000);
    EXPECT_EQ(w.Top(), m_screenHeight - 6000 - frameHeight);
}

TEST_F(WinPlaceTest, MaximisedWindowKeepsItsEarlierPlace) {
    const WinPlace stored{3000, 4500, 600, 750};
    StorePlace(kSlot, stored);
    CodedWindow w;
    w.showMaximized();
    ASSERT_TRUE(w.isMaximized());
    ASSERT_TRUE(w.close());
    ExpectPlace(StoredPlace(kSlot), stored);
}

TEST_F(WinPlaceTest, OtherCodesAndMinimisedWindowsAreLeftAlone) {
    platform::Form w;
    w.setGeometry(10, 20, 300, 200);
    GetPos(124, &w, 3000, 4500, 600, 750);
    PutPos(111.0, &w);
    EXPECT_EQ(w.geometry(), QRect(10, 20, 300, 200));
    for (int slot = 0; slot < kWinSlots; ++slot) EXPECT_EQ(WinPos.Height[slot], 0);

    w.setWindowState(Qt::WindowMinimized);
    GetPos(kCode, &w, 3000, 4500, 600, 750);
    PutPos(kCode, &w);
    EXPECT_EQ(w.geometry(), QRect(10, 20, 300, 200));
    EXPECT_EQ(WinPos.Height[kSlot], 0);
}

}  // namespace
