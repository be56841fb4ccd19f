// The About window and the start without a model: the splash stays until it
// is clicked, then, with no recent file, the open dialog follows, and
// cancelling it ends the program without touching the settings file. (One
// program run per test program: the main window keeps its recent files for
// the life of the process.)
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <filesystem>

#include "LoopScript.h"
#include "platform/core/Dialogs.h"
#include "platform/ui/Twips.h"
#include "shell/About.h"
#include "shell/MainLoop.h"
#include "support/TestRoot.h"

namespace fs = std::filesystem;
using namespace looptest;

namespace {

void Click(QWidget* widget) {
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

TEST(Splash, WithoutAModelItEndsAtAClickThenCancellingTheOpenDialogEndsTheProgram) {
    const fs::path oldDir = fs::current_path();
    testsupport::TempRoot root(true);
    platform::ScriptedDialogs dialogs;
    FreshStart(root.path().string() + "/");
    const std::string settings = root.read("exe/Zemio.ini");
    bool splashShown = false;
    {
        // The settings are read (TempDir set) before the splash waits.
        Script script({{"splash", [] { return Shown(About::IfLoaded()) && !TempDir.empty(); },
                        [&] {
                            splashShown = true;
                            Click(About::IfLoaded()->Image2);
                        }}});
        MainLoop("");
        EXPECT_EQ(script.Pending(), "");
    }
    EXPECT_TRUE(splashShown);
    EXPECT_FALSE(About::IfLoaded());
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].folder, RootDir);
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(root.read("exe/Zemio.ini"), settings);
    UnloadAllWindows();
    fs::current_path(oldDir);
}

TEST(About, SystemLinesKeepTheirColumns) {
    SystemLines system{"Xeon", "Linux 6.1", 16000, 4000, 18048, 4048};
    const auto lines = AboutInfoLines(system);
    EXPECT_EQ(lines[0], "Xeon running on Linux 6.1");
    EXPECT_EQ(lines[1], "Physical memory : 16000 Mb, allocated : 12000 Mb");
    system = {"x", "y", 512, 500, 9999, 1};
    EXPECT_EQ(AboutInfoLines(system)[1], "Physical memory :  512 Mb, allocated :   12 Mb");
    EXPECT_EQ(AboutInfoLines(system)[2], "Virtual memory  : 9999 Mb, allocated : 9998 Mb");
}

TEST(About, ShowsVersionAndSystemAndEndsItsWaitOnAKey) {
    QCoreApplication::setApplicationVersion(QStringLiteral("2.5.17"));
    ResetMailbox();
    About& about = About::Load();
    about.show();
    platform::PumpEvents();
    EXPECT_EQ(about.windowTitle(), "About Zemio");
    EXPECT_EQ(about.LabVer->text(), "Version: 2.5.17");
    ASSERT_EQ(about.LstInfo->count(), 3);
    EXPECT_NE(about.LstInfo->item(0)->text().indexOf(" running on "), -1);
    // The picture stands centred, halfway between the icon and the version.
    const platform::TwipsRect picture = platform::RectTwips(about.Image2);
    EXPECT_NEAR(picture.left, (about.ScaleWidth() - 4800) / 2, 15);
    EXPECT_NEAR(picture.top, (60 + 480 + 3720 - 3000) / 2, 15);

    const QString folder = QStringLiteral(ZEMIO_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(about.grab().save(folder + "/splash.png"));

    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(about.LstInfo, &key);
    EXPECT_EQ(KeyQueue[0], 1);
    About::Unload();
    EXPECT_FALSE(About::IfLoaded());
    QCoreApplication::setApplicationVersion({});
}

}  // namespace
