// The capture window: its arithmetic, and the list saved, printed, copied
// and pasted (offscreen).
#include "export/FrmCap.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QResizeEvent>
#include <filesystem>

#include "export/CapMath.h"
#include "model/Tables.h"
#include "platform/core/Dialogs.h"
#include "platform/core/EventPump.h"
#include "platform/core/Keys.h"
#include "run/Results.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "shell/lib/Settings.h"
#include "shell/lib/WinPos.h"
#include "support/Poll.h"
#include "support/TestRoot.h"

namespace fs = std::filesystem;
using platform::ScriptedDialogs;

namespace {

// Shows the window in front and serves events until its activation has
// been acted on.
void Activate(FrmCap& w) {
    w.show();
    w.activateWindow();
    // The poll's result is not checked: if the window is not active within 2 seconds, the helper
    // goes on and the test's own checks fail. The three rounds of events after it let work queued
    // by the activation, and work queued by that, run.
    testsupport::PollUntil([&] { return w.isActiveWindow(); }, 2000);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

TEST(CapMath, PictureBoxInsideAndPageFit) {
    // The expected box fits taking 60 off each side and dividing by 15: left (150 + 60) / 15 = 14,
    // width (3000 - 120) / 15 = 192, height (2000 - 120) / 15 = 125.3, which is cut to 125.
    const PixelRect box = CapturePic(150, 300, 3000, 2000, 60, 15);
    EXPECT_EQ(box.left, 14);
    EXPECT_EQ(box.top, 24);
    EXPECT_EQ(box.width, 192);
    EXPECT_EQ(box.height, 125);

    // With the last argument true the picture fills the width of 2000 and keeps its shape: 4000 by
    // 1000 is halved to 2000 by 500, and a square of 1000 is doubled. With false it keeps its
    // width of 1000. Only a picture wider than high turns the page; a square does not.
    const PrintFit wide = FitPage(4000, 1000, 2000, 3000, true);
    EXPECT_TRUE(wide.landscape);
    EXPECT_DOUBLE_EQ(wide.width, 2000);
    EXPECT_DOUBLE_EQ(wide.height, 500);
    const PrintFit square = FitPage(1000, 1000, 2000, 3000, true);
    EXPECT_FALSE(square.landscape);
    EXPECT_DOUBLE_EQ(square.width, 2000);
    const PrintFit own = FitPage(1000, 1000, 2000, 3000, false);
    EXPECT_DOUBLE_EQ(own.width, 1000);
}

TEST(CapMath, SaveAllNamesAndSelections) {
    // The last two characters are read as a number and the index is added: 05 + 1 gives 06.
    // Letters there count as 0, so "yagi" with index 2 becomes "ya" and 02.
    EXPECT_EQ(SaveAllName("test05", 0), "test05");
    EXPECT_EQ(SaveAllName("test05", 1), "test06");
    EXPECT_EQ(SaveAllName("ab", 0), "ab00") << "two letters are kept, the number starts at 0";
    EXPECT_EQ(SaveAllName("yagi", 2), "ya02") << "a name ending in letters loses them";
    // Dragged from (50, 40) back to (10, 5), the smaller coordinates become the corner and the
    // size stays positive: 50 - 10 = 40 and 40 - 5 = 35.
    const PixelRect up = NormalisedSelection(50, 40, 10, 5);
    EXPECT_EQ(up.left, 10);
    EXPECT_EQ(up.top, 5);
    EXPECT_EQ(up.width, 40);
    EXPECT_EQ(up.height, 35);
}

TEST(CapMath, Legend) {
    const std::array<int, 7> expected{1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(LegendIndices("1,2,3,4,5,6,7"), expected);
    // Comma, blank and tab all separate numbers. The x is no number, and that entry and the ones
    // after it stay 0.
    EXPECT_EQ(LegendIndices("1 2\t3,x"), (std::array<int, 7>{1, 2, 3, 0, 0, 0, 0}));
    EXPECT_EQ(LegendIndices("99,-3,4e34"), (std::array<int, 7>{})) << "out of the table reads as black";
    // Numbers after the seventh are ignored, so a longer line gives the same result.
    EXPECT_EQ(LegendIndices("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,1"), expected);
    // The 5 is character 34 and the comma character 35, so the 6 at 36 is cut off. The leading
    // blanks do not count as empty entries.
    EXPECT_EQ(LegendIndices(std::string(33, ' ') + "5,6"), (std::array<int, 7>{5, 0, 0, 0, 0, 0, 0}))
        << "only the first 35 characters count";
    // The one-character key picks the set of labels. An unknown key gives empty labels.
    EXPECT_EQ(LegendLabels("S")[6], "S9+20");
    EXPECT_EQ(LegendLabels("/")[0], "< 12dB");
    EXPECT_EQ(LegendLabels("x")[0], "");
}

// Each test gets its own folder, a fresh placement store and scripted dialogs. The window is a
// single instance reached through Load and IfLoaded, so it has to be unloaded between tests or its
// list would carry over.
class FrmCapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The slash belongs to the value, because file names are appended to ModelDir directly.
        ModelDir = root.path().string() + "/";
        ModelName = "test";
        // Frame sizes as the main window measures them, so that an empty
        // placement slot does not count as a place that fits.
        WinMetrics = {60, 300, 300};
        WinPos = {};
        // A QImage made from a size and format has undefined pixels, so both are filled before a
        // test compares them.
        red.fill(Qt::red);
        blue.fill(Qt::blue);
    }
    void TearDown() override {
        // This runs after a failed ASSERT too, while the scripted dialogs are still alive.
        FrmCap::Unload();
        WinMetrics = {};
    }

    testsupport::TempRoot root;
    ScriptedDialogs dialogs;
    // The sizes differ as well as the colours, so that two pictures swapped in the list cannot
    // compare equal.
    QImage red{40, 30, QImage::Format_RGB32};
    QImage blue{20, 50, QImage::Format_RGB32};
};

TEST_F(FrmCapTest, SaveAllWritesBitmapsEqualToTheList) {
    FrmCap& w = FrmCap::Load();
    w.AddImage(red, false, "");
    w.AddImage(blue, false, "map");
    EXPECT_EQ(w.ImgCount(), 2);
    EXPECT_EQ(w.windowTitle().toStdString(), "Image 2 (map)");
    // The answers are queued before the command, since the dialogs take them while it runs: Yes
    // for the question, then the name for the first picture. The second name is counted up from
    // it, test05 to test06.
    dialogs.msgAnswers = {platform::AnsYes};
    dialogs.fileAnswers = {ModelDir + "test05.bmp"};
    w.CmdCap(8);
    // QImage's comparison is false for different formats, and a loaded bitmap may come back in
    // another one, so it is converted first.
    EXPECT_EQ(QImage(QString::fromStdString(ModelDir + "test05.bmp")).convertToFormat(QImage::Format_RGB32),
              red);
    EXPECT_EQ(QImage(QString::fromStdString(ModelDir + "test06.bmp")).convertToFormat(QImage::Format_RGB32),
              blue);
    EXPECT_EQ(dialogs.calls[0].text, "Save all pictures ?");
}

TEST_F(FrmCapTest, CopyPastAndClipboardText) {
    FrmCap& w = FrmCap::Load();
    w.AddImage(red, true, "");
    w.CmdCap(9);
    w.CmdCap(10);
    ASSERT_EQ(w.ImgCount(), 2);
    EXPECT_EQ(w.Image(1).convertToFormat(QImage::Format_RGB32), red);
    // Text replaces the copied picture on the clipboard, so the next paste must leave the list at
    // 2 and show the message.
    QGuiApplication::clipboard()->setText(QStringLiteral("text"));
    w.CmdCap(10);
    EXPECT_EQ(w.ImgCount(), 2);
    EXPECT_EQ(dialogs.calls.back().text, "Clipboard contains no BitMap data.");
    w.CmdCap(5);
    EXPECT_EQ(w.ImgCount(), 0);
}

TEST_F(FrmCapTest, PrintWithoutPrinterWritesALandscapePdf) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
    FrmCap& w = FrmCap::Load();
    // The pixels are left unset, as only the shape matters: 400 by 100 is wider than high and asks
    // for landscape.
    w.AddImage(QImage(400, 100, QImage::Format_RGB32), false, "");
    w.CmdCap(7);
    const std::string pdf = testsupport::ReadFile(ModelDir + "test.pdf");
    const std::size_t box = pdf.find("/MediaBox [");
    ASSERT_NE(box, std::string::npos);
    double x0, y0, x1, y1;
    // The MediaBox holds two opposite corners of the page. Landscape shows in the x distance being
    // larger than the y distance.
    ASSERT_EQ(std::sscanf(pdf.c_str() + box, "/MediaBox [%lf %lf %lf %lf", &x0, &y0, &x1, &y1), 4);
    EXPECT_GT(x1 - x0, y1 - y0);
    EXPECT_EQ(dialogs.calls.back().text,
              "Ready.\nNo printer found: the page was written to '" + ModelDir + "test.pdf'.");
}

TEST_F(FrmCapTest, FirstActivationCapturesTheActiveProgramWindow) {
    int asked = 0;
    // The source stands in for drawing the other window and is given the code held in ActWin. It
    // outlives the window and refers to locals of this test, so it is removed again before the
    // test ends.
    FrmCap::SetFormSource([&](int code) {
        asked = code;
        return red;
    });
    ActWin = 114;
    FrmCap& w = FrmCap::Load();
    w.CmdCap(4);
    FrmCap::SetFormSource({});
    EXPECT_EQ(asked, 114);
    ASSERT_EQ(w.ImgCount(), 1);
    EXPECT_EQ(w.Image(0), red);
}

// A regression: the window closed by its close box while the capture drew
// the other window (which serves events) was then written to after it had
// been freed.
TEST_F(FrmCapTest, WindowClosedWhileItsCaptureDrawsIsTouchedNoMore) {
    FrmCap::SetFormSource([&](int) {
        FrmCap::IfLoaded()->close();
        platform::PumpEvents();  // as the drawing does: the closed window is freed
        return red;
    });
    // The window is already freed when this call returns, so no reference to it is kept and only
    // IfLoaded is asked afterwards.
    FrmCap::Load().CmdCap(4);
    FrmCap::SetFormSource({});
    EXPECT_FALSE(FrmCap::IfLoaded());
}

// The same on the window's first activation, which captures: the toolkit
// ends the activation before the capture serves events, so the window
// freed meanwhile is not used by it either.
TEST_F(FrmCapTest, WindowClosedWhileItsFirstActivationCapturesIsTouchedNoMore) {
    FrmCap::SetFormSource([&](int) {
        FrmCap::IfLoaded()->close();
        platform::PumpEvents();
        return red;
    });
    Activate(FrmCap::Load());
    FrmCap::SetFormSource({});
    EXPECT_FALSE(FrmCap::IfLoaded());
}

// A picture whose every pixel differs, so that a cut-out shows where it
// was taken.
QImage Gradient(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    // Red carries x and green y, eight bits each, so pixels are unique only up to 256 by 256: x =
    // 256 repeats x = 0. The cut-out test stays within that with 120 by 90.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x, y, (x + y) % 256));
    return image;
}

TEST_F(FrmCapTest, SelectionCutsOutOfTheCurrentPicture) {
    FrmCap& w = FrmCap::Load();
    const QImage picture = Gradient(120, 90);
    w.AddImage(picture, false, "");
    const int listW = w.Width();
    w.CmdCap(6);
    ASSERT_TRUE(w.Selecting());
    EXPECT_EQ(w.Control<QPushButton>("CmdCap(6)")->text(), "Res.");
    EXPECT_EQ(w.PicImage(), picture);
    EXPECT_EQ(dialogs.calls.back().text, "Use left mouse-button to select partial image to print/save");

    // This drag covers 9 pixels each way, just under the limit, and counts as a click.
    w.PicMouseDown(30, 30);
    w.PicMouseUp(39, 21);
    EXPECT_EQ(w.PicImage(), picture) << "within 10 pixels nothing is cut";
    w.PicMouseDown(50, 40);  // dragged up and to the left
    w.PicMouseMove(20, 10);
    w.PicMouseUp(10, 5);
    // The release point (10, 5) counts, not the last move to (20, 10). The outline runs from (10,
    // 5) to (50, 40), so its inside starts at (11, 6) and is 40 - 1 = 39 wide and 35 - 1 = 34
    // high.
    EXPECT_EQ(w.PicImage(), picture.copy(11, 6, 39, 34)) << "the inside of the box outline";

    // One picture and a selection: saved without the save-all question.
    dialogs.fileAnswers = {ModelDir + "cut.bmp"};
    // The count is taken after the hint was shown, so the file dialog is the one call added. It
    // must still be one more when selection mode is entered again below.
    const std::size_t asked = dialogs.calls.size();
    w.CmdCap(8);
    EXPECT_EQ(dialogs.calls.size(), asked + 1) << "only the save dialog";
    EXPECT_EQ(QImage(QString::fromStdString(ModelDir + "cut.bmp")).convertToFormat(QImage::Format_RGB32),
              picture.copy(11, 6, 39, 34));

    w.KeyDown(platform::VkPrior, 0);  // PgUp: back to the list
    EXPECT_FALSE(w.Selecting());
    EXPECT_EQ(w.Width(), listW);
    w.CmdCap(6);
    EXPECT_EQ(dialogs.calls.size(), asked + 1) << "the hint comes once per run";
    w.CmdCap(5);  // Clear leaves selection mode
    EXPECT_FALSE(w.Selecting());
    EXPECT_TRUE(w.PicImage().isNull());
}

TEST_F(FrmCapTest, KeysScrollClearAndLeaveOthersToTheLoop) {
    FrmCap& w = FrmCap::Load();
    w.AddImage(red, false, "");
    EXPECT_EQ(w.windowTitle(), "Capture and Save/Print") << "the first picture leaves the caption";
    w.AddImage(blue, false, "");
    w.AddImage(red, false, "map");
    EXPECT_TRUE(w.Control("FraCap")->isHidden());
    EXPECT_FALSE(w.Control("FraScr")->isHidden());
    struct Step {
        int key, shift, current;
        bool consumed;
    };
    // The steps build on each other. Pictures count from 0 but digits from 1: '9' leaves the last
    // one, 2, current, '2' gives 1, Left goes to 0 and stops there, Right returns to 1.
    for (const Step& step :
         {Step{'9', 0, 2, false}, Step{'2', 1, 1, false}, Step{platform::VkLeft, 0, 0, true},
          Step{platform::VkLeft, 0, 0, true}, Step{platform::VkRight, 0, 1, true}}) {
        KeyCmd(step.key, step.shift);
        EXPECT_EQ(w.KeyDown(step.key, step.shift), step.consumed) << step.key;
        EXPECT_EQ(w.ImgCur(), step.current) << step.key;
        // The digits return false and yet leave the mailbox empty, so the return value alone does
        // not tell whether the loop behind will see a key.
        EXPECT_EQ(KeyQueue[0], 0) << step.key;
    }
    EXPECT_EQ(w.windowTitle(), "Image 2");
    KeyCmd(114, 0);  // F3 goes on to the display loop behind
    EXPECT_FALSE(w.KeyDown(114, 0));
    EXPECT_EQ(KeyQueue[0], 114);
    // The mailbox is global, so the F3 left in it is taken out by hand before the next key.
    KeyQueue[0] = 0;
    // Delete empties the whole list of three, not just the current picture, and the capture frame
    // comes back.
    w.KeyDown(platform::VkDelete, 0);
    EXPECT_EQ(w.ImgCount(), 0);
    EXPECT_FALSE(w.Control("FraCap")->isHidden());
}

TEST_F(FrmCapTest, CapturesFollowTheWindowAndMapsKeepTheirSize) {
    FrmCap& w = FrmCap::Load();
    const QSize before = w.Control("Img")->size();
    // Window sizes here are in units of 15 to the pixel: 1500 and 600 more make the picture box
    // 100 and 40 pixels larger.
    w.SetWidth(w.Width() + 1500);
    w.SetHeight(w.Height() + 600);
    QApplication::sendPostedEvents();
    // Qt holds back the resize event of a widget that is not shown, so one is sent by hand. Its
    // two sizes are equal, as only its arrival matters.
    QResizeEvent grown(w.size(), w.size());
    QApplication::sendEvent(&w, &grown);
    EXPECT_EQ(w.Control("Img")->size(), before + QSize(100, 40));
    // QRect's right() is the last column inside, so 1 leads to the first one outside, and 6 is the
    // gap.
    EXPECT_EQ(w.Control("FraCap")->x(), w.Control("Img")->geometry().right() + 1 + 6);
    w.AddImage(red, false, "");
    EXPECT_EQ(w.Control("Img")->size(), before + QSize(100, 40)) << "a capture takes the box size";

    // True as the second argument starts a new list. The capture added before is dropped, which is
    // why the title below reads "Image 2" and not "Image 3".
    w.AddImage(Gradient(300, 200), true, "map 1");
    w.AddImage(Gradient(300, 200), false, "map 2");
    EXPECT_EQ(w.Control("Img")->size(), QSize(300, 200)) << "maps keep their own size";
    w.FullSize();
    QApplication::sendPostedEvents();
    QResizeEvent fitted(w.size(), w.size());
    QApplication::sendEvent(&w, &fitted);
    EXPECT_EQ(w.Control("Img")->size(), QSize(300, 200));
    EXPECT_EQ(w.windowTitle(), "Image 2 (map 2)");
}

TEST_F(FrmCapTest, OnlyAListOfCapturesStoresThePlace) {
    // 1234 is a marker that no Move here produces, so finding it again proves that Unload stored
    // nothing.
    WinPos.Left[0] = 1234;
    FrmCap::Load().Move(3000, 2000, 6000, 4000);
    FrmCap::Unload();
    EXPECT_EQ(WinPos.Left[0], 1234) << "an empty list keeps the place";
    FrmCap& maps = FrmCap::Load();
    maps.Move(3000, 2000, 6000, 4000);
    maps.AddImage(red, false, "map");
    FrmCap::Unload();
    EXPECT_EQ(WinPos.Left[0], 1234) << "a list of maps keeps the place";
    FrmCap& captures = FrmCap::Load();
    captures.Move(3000, 2000, 6000, 4000);
    captures.AddImage(red, false, "");
    FrmCap::Unload();
    // 3000 is a whole 200 pixels at 15 units each, so it comes back without rounding.
    EXPECT_EQ(WinPos.Left[0], 3000);
}

TEST_F(FrmCapTest, MapLegendFromColorsCon) {
    ItsDir = root.path().string() + "/its/";
    // The seven swatches below follow the first line. The second would give equal entries, so
    // reading the wrong line would show.
    root.write("its/database/colors.con", "1,2,3,4,5,6,7\r\n9,9,9\r\n");
    GenMode = 13;
    PatOpt = 0;
    // The settings and the colour file are in place before Load, which is when the file is read.
    // The "/" in front also picks the labels that are checked below.
    ItsSet = "/,4,8,3,13,2,120,100,500,2008,M,3,2,1";
    FrmCap& w = FrmCap::Load();
    w.AddImage(Gradient(200, 150), true, "Map 1");
    Activate(w);
    ASSERT_TRUE(w.LegendShown());
    const QRgb expected[7] = {qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),  qRgb(0, 0, 255),
                              qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(220, 220, 220)};
    for (int i = 0; i < 7; ++i) {
        auto* swatch = w.Control("FraColr")->findChild<QLabel*>(QStringLiteral("Shape(%1)").arg(i));
        ASSERT_NE(swatch, nullptr);
        // The pixel at (5, 5) lies inside the swatch, clear of its edge.
        EXPECT_EQ(swatch->grab().toImage().pixel(5, 5), expected[i]) << i;
    }
    const auto* bottom = w.Control("FraColr")->findChild<QLabel*>(QStringLiteral("LabS(0)"));
    const auto* top = w.Control("FraColr")->findChild<QLabel*>(QStringLiteral("LabS(6)"));
    EXPECT_EQ(bottom->text(), "< 12dB");
    EXPECT_EQ(top->text(), "> 80dB");
    // Widget coordinates grow downwards, so the larger y is the lower label.
    EXPECT_EQ(bottom->y() > top->y(), true) << "the lowest level at the bottom";
    FrmCap::Unload();

    // No legend without fixed contours, for another parameter, or for captures.
    for (const char* its :
         {"/,4,8,3,13,2,120,100,500,2008,M,3,2,0", "R,4,8,3,13,2,120,100,500,2008,M,3,2,1"}) {
        ItsSet = its;
        FrmCap& other = FrmCap::Load();
        other.AddImage(red, true, "Map 1");
        Activate(other);
        EXPECT_FALSE(other.LegendShown()) << its;
        FrmCap::Unload();
    }
    // GenMode is global and TearDown does not reset it, so it is put back here for the tests that
    // follow.
    GenMode = 0;
}

TEST_F(FrmCapTest, MissingColorsConIsReportedAndTheWindowWorks) {
    // This folder is never created, so Load itself has to report the file: the message is checked
    // before any picture is added.
    ItsDir = root.path().string() + "/none/";
    GenMode = 14;
    PatOpt = 0;
    FrmCap& w = FrmCap::Load();
    GenMode = 0;
    ASSERT_FALSE(dialogs.calls.empty());
    EXPECT_NE(dialogs.calls.back().text.find("colors.con"), std::string::npos);
    w.AddImage(red, false, "");
    EXPECT_EQ(w.ImgCount(), 1);
}

}  // namespace
