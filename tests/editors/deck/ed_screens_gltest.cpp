// Pictures of the card editor on a real display (the X server of the test
// run): a GW line in the geometry frame, an EX line with its option-digit
// pickers open, a GN line with the ground picker's list dropped down. They
// go to <build>/test-output/cardedit_<what>.png for a person to look at;
// the test checks that what the picture is of is on the screen.
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>

#include "EdTestSupport.h"

using namespace edtest;

namespace {

class EdScreens : public EdTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the X display of the test run";
        EdTest::SetUp();
    }

    // The screen around the editor (a dropped-down list is a window of its
    // own), saved.
    static void Save(Ed& ed, const std::string& what) {
        for (int i = 0; i < 10; ++i) platform::PumpEvents();
        const QPoint at = ed.mapToGlobal(QPoint(0, 0));
        const QImage shot = QGuiApplication::primaryScreen()
                                ->grabWindow(0, at.x(), at.y(), ed.width(), ed.height() + 200)
                                .toImage();
        const QString folder = QStringLiteral(ZEMIO_BUILD_DIR "/test-output");
        QDir().mkpath(folder);
        EXPECT_TRUE(shot.save(folder + "/cardedit_" + QString::fromStdString(what) + ".png"));
    }
};

TEST_F(EdScreens, GwExAndGnLines) {
    Ed& ed = Open(testsupport::ReadFile(fs::path(ZEMIO_SOURCE_DIR) / "examples/dipole.nec"), "dipole");
    ed.move(20, 20);
    Select(ed, 3);
    ASSERT_TRUE(ed.Fra[2]->isVisible());
    EXPECT_EQ(ed.Fra[2]->title().toStdString(), "Straight wire");
    Save(ed, "gw_line");

    Select(ed, 6);
    Box(ed, 5)->setFocus();
    platform::PumpEvents();
    ASSERT_TRUE(ed.CmbXnda[0]->isVisible());
    EXPECT_TRUE(ed.CmbXnda[1]->isVisible());
    Save(ed, "ex_options");

    ed.Lst->setFocus();
    Select(ed, 5);
    Box(ed, 6)->setFocus();
    platform::PumpEvents();
    ASSERT_TRUE(ed.CmbGnd->isVisible());
    EXPECT_EQ(ed.CmbGnd->currentText().toStdString(), "Average");
    ed.CmbGnd->showPopup();
    Save(ed, "gn_ground");
    ed.CmbGnd->hidePopup();
}

}  // namespace
