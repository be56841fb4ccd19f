// Pictures of the card editor on a real display (the X server of the test
// run): a GW line in the geometry frame, an EX line with its option-digit
// pickers open, a GN line with the ground picker's list dropped down. They
// go to <build>/test-output/cardedit_<what>.png for a person to look at;
// the test checks that what the picture is of is on the screen.
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <functional>

#include "EdTestSupport.h"
#include "support/Poll.h"
#include "support/Tools.h"

using namespace edtest;

namespace {

class EdScreens : public EdTest {
protected:
    void SetUp() override {
        REQUIRE_TOOL("an X display (xvfb-run)", QGuiApplication::platformName() == QLatin1String("xcb"));
        EdTest::SetUp();
    }

    // Gives the widget the keyboard focus as a click would, until what the
    // focus brings about holds: the X server (and a window manager) make the
    // window active in their own time, and other programs on the display
    // may hold it meanwhile.
    static bool FocusUntil(QWidget* widget, const std::function<bool()>& ready) {
        return testsupport::PollUntil([&] {
            if (ready()) return true;
            widget->window()->activateWindow();
            widget->setFocus();
            return false;
        });
    }

    // The screen around the editor (a dropped-down list is a window of its
    // own), saved.
    static void Save(Ed& ed, const std::string& what) {
        EXPECT_TRUE(testsupport::PollUntil([&] {
            const QWidget* popup = QApplication::activePopupWidget();
            return ed.windowHandle()->isExposed() && (!popup || popup->windowHandle()->isExposed());
        }));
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
    ASSERT_TRUE(FocusUntil(Box(ed, 5), [&] { return ed.CmbXnda[0]->isVisible(); }));
    EXPECT_TRUE(ed.CmbXnda[1]->isVisible());
    Save(ed, "ex_options");

    ASSERT_TRUE(FocusUntil(ed.Lst, [&] { return ed.Lst->hasFocus(); }));
    Select(ed, 5);
    ASSERT_TRUE(FocusUntil(Box(ed, 6), [&] { return ed.CmbGnd->isVisible(); }));
    EXPECT_EQ(ed.CmbGnd->currentText().toStdString(), "Average");
    ed.CmbGnd->showPopup();
    Save(ed, "gn_ground");
    ed.CmbGnd->hidePopup();
}

}  // namespace
