// Pictures of the grid editor on a real display (the X server of the test
// run): the example Yagi's Geometry, Source/Load and Freq./Ground pages, in
// <build>/test-output/grdwin_<page>.png for a person to look at.
#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QGuiApplication>
#include <QTabWidget>

#include "GrdWindowSupport.h"
#include "support/Poll.h"
#include "support/Tools.h"

namespace grdtest {
namespace {

class GrdScreens : public GrdWindow {
protected:
    void SetUp() override {
        REQUIRE_TOOL("an X display (xvfb-run)", QGuiApplication::platformName() == QLatin1String("xcb"));
        GrdWindow::SetUp();
    }
};

TEST_F(GrdScreens, YagiPages) {
    FrmGrd& w = Open(kYagi);
    w.resize(900, 640);
    // The X server (and a window manager) apply the size in their own time.
    ASSERT_TRUE(testsupport::PollUntil([&] { return w.size() == QSize(900, 640); })) << w.width() << "x" << w.height();
    const QString folder = QStringLiteral(ZEMIO_BUILD_DIR "/test-output");
    QDir().mkpath(folder);
    const std::pair<int, const char*> pages[] = {{1, "geometry"}, {2, "source_load"}, {3, "freq_ground"}};
    for (const auto& [page, name] : pages) {
        w.Tabs()->setCurrentIndex(page);
        platform::PumpEvents();
        const QImage shot = w.grab().toImage();
        EXPECT_GT(shot.width(), 600);
        EXPECT_TRUE(shot.save(folder + "/grdwin_" + QLatin1String(name) + ".png"));
        if (page == 2) EXPECT_TRUE(w.GridCtl(2)->isVisible());
    }
    EXPECT_EQ(w.GridCtl(2)->TextMatrix(1, 1), "Voltage-src");
}

// At the least size the window allows every caption of every page is whole
// and no control lies over another, and all six page tabs are in view.
TEST_F(GrdScreens, CaptionsWholeAtTheLeastSize) {
    FrmGrd& w = Open(kYagi);
    w.resize(10, 10);
    const QSize least = w.minimumSizeHint().expandedTo(w.minimumSize());
    ASSERT_TRUE(testsupport::PollUntil([&] { return w.width() <= least.width() + 2; }));
    const QString folder = QStringLiteral(ZEMIO_BUILD_DIR "/test-output");
    QDir().mkpath(folder);
    for (int page = 0; page < 6; ++page) {
        SCOPED_TRACE(page);
        w.Tabs()->setCurrentIndex(page);
        platform::PumpEvents();
        EXPECT_TRUE(w.grab().save(folder + QStringLiteral("/grdwin_least_%1.png").arg(page)));
        EXPECT_TRUE(w.Tabs()->tabBar()->tabRect(5).right() <= w.Tabs()->tabBar()->width());
        QWidget* shown = w.Tabs()->widget(page);
        for (QWidget* caption : shown->findChildren<QWidget*>()) {
            if (!caption->isVisibleTo(shown)) continue;
            QString text;
            if (auto* label = qobject_cast<QLabel*>(caption)) text = label->text();
            if (auto* button = qobject_cast<QAbstractButton*>(caption)) text = button->text();
            if (text.isEmpty()) continue;
            EXPECT_GE(caption->width(), caption->minimumSizeHint().width()) << text.toStdString();
            for (QWidget* other : caption->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (other != caption && other->isVisibleTo(shown) && !qobject_cast<QGroupBox*>(other))
                    EXPECT_FALSE(caption->geometry().intersects(other->geometry()))
                        << text.toStdString() << " / " << other->objectName().toStdString();
        }
    }
}

}  // namespace
}  // namespace grdtest
