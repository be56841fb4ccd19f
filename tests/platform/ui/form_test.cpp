// The form base: controls from a table of twips, the DejaVu fonts, placement
// and window state in twips, key preview, F1 and Alt+F4.
#include "platform/ui/Form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>

#include "platform/ui/Grid.h"
#include "platform/ui/PicBox.h"

using namespace platform;

namespace {

const ControlRow kRows[] = {
    {"FraOpt", Ctl::Frame, {60, 120, 3000, 1500}, "Options"},
    {"ChkAuto", Ctl::Check, {120, 240, 1200, 255}, "&Auto", "FraOpt"},
    {"CmdOK", Ctl::Button, {120, 3000, 1215, 375}, "OK"},
    {"TxtName", Ctl::Text, {1500, 3000, 1500, 300}, "dipole"},
    {"Pic", Ctl::Picture, {3300, 120, 3000, 1500}},
    {"GrdE", Ctl::Grid, {3300, 1800, 3000, 1000}},
    {"SSTab", Ctl::Tabs, {60, 3600, 6000, 1500}, "Symbols|Wires"},
    {"Lab(1)", Ctl::Label, {120, 120, 900, 255}, "Tag", "SSTab", 1},
};

void SendKey(QWidget* to, int key, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(to, &event);
}

}  // namespace

TEST(Form, ControlsFromATwipsTableSitAtTheirPixels) {
    Form form;
    form.Build(kRows);
    auto* ok = form.Control<QPushButton>("CmdOK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->geometry(), QRect(8, 200, 81, 25));
    EXPECT_EQ(ok->text(), "OK");
    auto* check = form.Control<QCheckBox>("ChkAuto");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->parentWidget(), form.Control("FraOpt"));  // placed within its frame
    EXPECT_EQ(check->geometry(), QRect(8, 16, 80, 17));
    EXPECT_EQ(form.Control<QLineEdit>("TxtName")->text(), "dipole");
    EXPECT_NE(form.Control<PicBox>("Pic"), nullptr);
    EXPECT_NE(form.Control<Grid>("GrdE"), nullptr);
    auto* tabs = form.Control<QTabWidget>("SSTab");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(1), "Wires");
    EXPECT_EQ(form.Control("Lab(1)")->parentWidget(), tabs->widget(1));
    EXPECT_EQ(form.Control("Missing"), nullptr);
}

TEST(Form, FontsAreDejaVuAtTheirPointSize) {
    Form form;
    form.Build(kRows);
    form.SetFormFont("MS Sans Serif", 8.25, true);
    const QFont font = form.Control("CmdOK")->font();
    EXPECT_EQ(QFontInfo(font).family(), "DejaVu Sans");
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_TRUE(font.bold());

    struct Case {
        const char* name;
        double points;
        const char* family;
        int pixels;
    };
    for (const Case& c :
         {Case{"Small Fonts", 6.75, "DejaVu Sans", 9}, Case{"Courier New", 10, "DejaVu Sans Mono", 13},
          Case{"Fixedsys", 9, "DejaVu Sans Mono", 12}, Case{"Arial", 12, "DejaVu Sans", 16}}) {
        SCOPED_TRACE(c.name);
        form.SetFormFont(c.name, c.points);
        EXPECT_EQ(QFontInfo(form.font()).family(), c.family);
        EXPECT_EQ(form.font().pixelSize(), c.pixels);
    }
}

TEST(Form, PlacementAndWindowStateInTwips) {
    Form form;
    form.Move(1500, 3000, 4500, 3000);
    EXPECT_EQ(form.geometry(), QRect(100, 200, 300, 200));
    EXPECT_EQ(form.Left(), 1500);
    EXPECT_EQ(form.Top(), 3000);
    EXPECT_EQ(form.Width(), 4500);
    EXPECT_EQ(form.Height(), 3000);
    form.SetWidth(6000);
    form.SetLeft(300);
    EXPECT_EQ(form.Width(), 6000);
    EXPECT_EQ(form.Left(), 300);
    EXPECT_EQ(form.ScaleHeight(), 3000);
    form.MenuBar()->addMenu("&File");
    EXPECT_LT(form.ScaleHeight(), 3000);  // the menu bar takes its share

    for (int state : {Form::Minimized, Form::Maximized, Form::Normal}) {
        form.SetWindowState(state);
        EXPECT_EQ(form.WindowState(), state);
    }
}

TEST(Form, KeyPreviewSeesEveryKeyOnceBeforeTheControls) {
    Form form;
    form.Build(kRows);
    std::vector<int> seen;
    bool consume = true;
    form.SetKeyPreview([&](QKeyEvent* e) {
        seen.push_back(e->key());
        return consume;
    });
    auto* text = form.Control<QLineEdit>("TxtName");
    SendKey(text, Qt::Key_X, "x");
    EXPECT_EQ(text->text(), "dipole");  // consumed by the form
    consume = false;
    SendKey(text, Qt::Key_S, "s");
    EXPECT_EQ(text->text(), "dipoles");
    // A key the button leaves unused travels on to its parents: still one preview.
    SendKey(form.Control("CmdOK"), Qt::Key_F5, "");
    EXPECT_EQ(seen, (std::vector<int>{Qt::Key_X, Qt::Key_S, Qt::Key_F5}));

    form.SetKeyPreview({});
    SendKey(text, Qt::Key_A, "a");
    EXPECT_EQ(seen.size(), 3u);
}

// F1 and Alt+F4 act alike in every form, one that previews its keys or
// not: F1 calls the help handler, Alt+F4 closes the form, and neither
// reaches the preview or the control.
TEST(Form, HelpKeyAndAltF4ActInEveryForm) {
    int helps = 0;
    Form::SetHelpKey([&helps] { ++helps; });
    for (const bool previews : {true, false}) {
        SCOPED_TRACE(previews ? "previewing" : "not previewing");
        Form form;
        form.Build(kRows);
        std::vector<int> seen;
        if (previews)
            form.SetKeyPreview([&seen](QKeyEvent* e) {
                seen.push_back(e->key());
                return false;
            });
        form.show();
        helps = 0;
        SendKey(form.Control("TxtName"), Qt::Key_F1, "");
        EXPECT_EQ(helps, 1);
        EXPECT_TRUE(form.isVisible());
        SendKey(form.Control("CmdOK"), Qt::Key_F4, "", Qt::AltModifier);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(seen, std::vector<int>{});
        EXPECT_EQ(helps, 1);
    }
    Form::SetHelpKey({});
}

// A form freed while one of its controls has the keys (closed, and freed
// before the window system deactivates it): the control's focus handler,
// which belongs to the derived form and may touch its other controls, does
// not run as the form is destroyed.
TEST(Form, AFormFreedWithTheKeysRunsNoFocusHandlerOfItsControls) {
    struct GridForm : Form {
        bool* destroyed = nullptr;
        ~GridForm() override { *destroyed = true; }
    };
    bool destroyed = false;
    int lostAfter = 0;
    auto* form = new GridForm;
    form->destroyed = &destroyed;
    form->Build(kRows);
    auto* grid = form->Control<Grid>("GrdE");
    grid->onLostFocus = [&] { lostAfter += destroyed ? 1 : 0; };
    form->show();
    QApplication::setActiveWindow(form);
    grid->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form->isAncestorOf(QApplication::focusWidget()));
    delete form;
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(lostAfter, 0);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}
