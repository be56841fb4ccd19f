// The forms' text boxes: without the focus, a text wider than the box shows
// its start, cut at its end with a visible "…", also after the focus leaves
// with the cursor at the end; a text that fits shows whole; editing is Qt's.
// Real widgets, offscreen.
#include "platform/ui/TextLine.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>

#include "platform/core/EventPump.h"
#include "platform/ui/Form.h"

using namespace platform;

namespace {

// The pixel columns of a box's picture that hold any dark pixel.
std::vector<int> InkColumns(QWidget& box) {
    const QImage image = box.grab().toImage();
    std::vector<int> columns;
    for (int x = 3; x < image.width() - 3; ++x)
        for (int y = 3; y < image.height() - 3; ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                columns.push_back(x);
                break;
            }
    return columns;
}

}  // namespace

// Regression: the grid editor's Freq-start box showed "00.00000001" for
// 300.00000001 (the 3 a sliver at the left edge), also after the focus
// left, and the main window's file name "ng-numbers.nec" for
// gx-long-numbers.nec.
TEST(TextLine, ANarrowBoxShowsTheStartAndMarksTheCut) {
    Form form;
    form.Build({{"TxtFr(0)", Ctl::Text, {120, 120, 1200, 300}},
                {"TxtWide", Ctl::Text, {120, 600, 4000, 300}},
                {"TxtOther", Ctl::Text, {120, 1000, 1200, 300}}});
    form.resize(400, 200);
    form.show();
    PumpEvents();
    auto* narrow = form.Control<TextLine>("TxtFr(0)");
    auto* wide = form.Control<TextLine>("TxtWide");
    ASSERT_NE(narrow, nullptr) << "every Text control is a TextLine";
    form.Control<TextLine>("TxtOther")->setFocus();
    for (const QString& text : {QStringLiteral("300.00000001"), QStringLiteral("gx-long-numbers.nec")}) {
        SCOPED_TRACE(text.toStdString());
        narrow->setText(text);
        wide->setText(text);
        PumpEvents();
        EXPECT_EQ(narrow->cursorPosition(), text.size()) << "the cursor stays where Qt puts it";
        const QString shown = narrow->Shown();
        ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(text.startsWith(shown.left(shown.size() - 1))) << shown.toStdString();
        EXPECT_GE(shown.size(), 5);
        EXPECT_EQ(wide->Shown(), text);
        // The ink starts where the wide box's does: the first character shows whole.
        const std::vector<int> cut = InkColumns(*narrow), whole = InkColumns(*wide);
        ASSERT_FALSE(cut.empty());
        EXPECT_EQ(cut.front(), whole.front());
        // The mark's dots end the ink near the box's right edge.
        EXPECT_GE(cut.back(), narrow->width() - 16);

        // Typed at its end, then left: the start shows again.
        narrow->setFocus();
        PumpEvents();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
        QApplication::sendEvent(narrow, &key);
        EXPECT_EQ(narrow->text(), text + "5") << "typing is Qt's";
        form.Control<TextLine>("TxtOther")->setFocus();
        PumpEvents();
        EXPECT_EQ(InkColumns(*narrow).front(), whole.front());
    }
}
