// The capture window: its arithmetic, and the list saved, printed, copied
// and pasted (offscreen).
#include "export/FrmCap.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPrinterInfo>
#include <filesystem>

#include "export/CapMath.h"
#include "platform/core/Dialogs.h"
#include "shell/lib/Cells.h"
#include "shell/lib/Mailbox.h"
#include "support/TestRoot.h"

namespace fs = std::filesystem;
using platform::ScriptedDialogs;

namespace {

TEST(CapMath, PictureBoxInsideAndPageFit) {
    const PixelRect box = CapturePic(150, 300, 3000, 2000, 60, 15);
    EXPECT_EQ(box.left, 14);
    EXPECT_EQ(box.top, 24);
    EXPECT_EQ(box.width, 192);
    EXPECT_EQ(box.height, 125);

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
    EXPECT_EQ(SaveAllName("test05", 0), "test05");
    EXPECT_EQ(SaveAllName("test05", 1), "test06");
    EXPECT_EQ(SaveAllName("ab", 0), "ab00") << "two letters are kept, the number starts at 0";
    EXPECT_EQ(SaveAllName("yagi", 2), "ya02") << "a name ending in letters loses them";
    const PixelRect up = NormalisedSelection(50, 40, 10, 5);
    EXPECT_EQ(up.left, 10);
    EXPECT_EQ(up.top, 5);
    EXPECT_EQ(up.width, 40);
    EXPECT_EQ(up.height, 35);
}

TEST(CapMath, Legend) {
    const std::array<int, 7> expected{1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(LegendIndices("1,2,3,4,5,6,7"), expected);
    EXPECT_EQ(LegendIndices("1 2\t3,x"), (std::array<int, 7>{1, 2, 3, 0, 0, 0, 0}));
    EXPECT_EQ(LegendIndices("99,-3"), (std::array<int, 7>{})) << "out of the table reads as black";
    EXPECT_EQ(LegendLabels("S")[6], "S9+20");
    EXPECT_EQ(LegendLabels("/")[0], "< 12dB");
    EXPECT_EQ(LegendLabels("x")[0], "");
}

class FrmCapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ModelDir = root.path().string() + "/";
        ModelName = "test";
        red.fill(Qt::red);
        blue.fill(Qt::blue);
    }
    void TearDown() override { FrmCap::Unload(); }

    testsupport::TempRoot root;
    ScriptedDialogs dialogs;
    QImage red{40, 30, QImage::Format_RGB32};
    QImage blue{20, 50, QImage::Format_RGB32};
};

TEST_F(FrmCapTest, SaveAllWritesBitmapsEqualToTheList) {
    FrmCap& w = FrmCap::Load();
    w.AddImage(red, false, "");
    w.AddImage(blue, false, "map");
    EXPECT_EQ(w.ImgCount(), 2);
    EXPECT_EQ(w.windowTitle().toStdString(), "Image 2 (map)");
    dialogs.msgAnswers = {platform::AnsYes};
    dialogs.fileAnswers = {ModelDir + "test05.bmp"};
    w.CmdCap(8);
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
    w.AddImage(QImage(400, 100, QImage::Format_RGB32), false, "");
    w.CmdCap(7);
    const std::string pdf = testsupport::ReadFile(ModelDir + "test.pdf");
    const std::size_t box = pdf.find("/MediaBox [");
    ASSERT_NE(box, std::string::npos);
    double x0, y0, x1, y1;
    ASSERT_EQ(std::sscanf(pdf.c_str() + box, "/MediaBox [%lf %lf %lf %lf", &x0, &y0, &x1, &y1), 4);
    EXPECT_GT(x1 - x0, y1 - y0);
    EXPECT_EQ(dialogs.calls.back().text, "Ready.");
}

TEST_F(FrmCapTest, FirstActivationCapturesTheActiveProgramWindow) {
    int asked = 0;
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

}  // namespace
