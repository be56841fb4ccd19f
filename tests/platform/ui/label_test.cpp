// The forms' labels: a one-line text wider than its label shows its start,
// cut at its end with a visible "…", whatever the alignment; a text that
// fits, and a word-wrapping label, show as Qt's label shows them. Real
// widgets, offscreen.
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <QImage>

#include "platform/core/EventPump.h"
#include "platform/ui/Form.h"

using namespace platform;

namespace {

// The first and last pixel columns of a label's picture that hold a dark
// pixel inside its frame.
std::pair<int, int> InkSpan(QWidget& label) {
    const QImage image = label.grab().toImage();
    int first = -1, last = -1;
    for (int x = 2; x < image.width() - 2; ++x)
        for (int y = 2; y < image.height() - 2; ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

}  // namespace

// Regression: a segment current too wide for the wire information's box
// read "2e-3 - j 2.e-3 u", its minus under the border and its unit cut,
// with nothing to say it was cut.
TEST(Label, AOneLineTextTooWideShowsItsStartAndMarksTheCut) {
    Form form;
    form.Build(
        {{"TxtCur", Ctl::Label, {120, 120, 1335, 255}}, {"LabWrap", Ctl::Label, {120, 600, 600, 600}}});
    form.resize(300, 200);
    form.show();
    auto* box = form.Control<Label>("TxtCur");
    ASSERT_NE(box, nullptr) << "every Label control is a platform Label";
    box->setWordWrap(false);
    box->setAlignment(Qt::AlignCenter);
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    for (const char* fits : {"-12 - j 2.3 mA", "1.5 + j 0 A "}) {
        box->setText(QString::fromUtf8(fits));
        EXPECT_EQ(box->Shown(), box->text());
    }
    box->setText(QStringLiteral("-2.0143e-3 - j 2.0125e-3 uA"));
    PumpEvents();
    const QString shown = box->Shown();
    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(box->text().startsWith(shown.left(shown.size() - 1))) << shown.toStdString();
    const auto [first, last] = InkSpan(*box);
    EXPECT_GE(first, 2);
    EXPECT_LE(first, 8) << "the text starts at the left, its sign whole";
    EXPECT_GE(last, box->width() - 14) << "the mark's dots end near the right edge";

    // Blanks at the ends show nothing: a text that fits without them shows
    // whole, centred.
    box->setText(QStringLiteral("          -12 - j 2.3 mA          "));
    EXPECT_EQ(box->Shown(), QStringLiteral("-12 - j 2.3 mA"));

    auto* wrap = form.Control<Label>("LabWrap");
    wrap->setText(QStringLiteral("a caption of several words that wraps"));
    EXPECT_EQ(wrap->Shown(), wrap->text()) << "a word-wrapping label wraps as Qt's";
}
