// The Qt dialog layer's mappings, without showing a dialog: button numbers
// to buttons, icons and defaults; buttons to answer codes; filter pairs to
// Qt filters; the default extension; a dialog whose owner is unloaded
// while it waits; and F1 in an input box.
#include "platform/ui/QtDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <string>

#include "platform/ui/Form.h"

using namespace platform;
using B = QMessageBox::StandardButton;

TEST(QtDialogs, ButtonNumbersGiveButtonsDefaultAndIcon) {
    struct Case {
        int number;
        std::vector<B> buttons;
        B defaultButton;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {MbOkOnly, {B::Ok}, B::Ok, QMessageBox::NoIcon},
        {MbOkCancel | MbQuestion, {B::Ok, B::Cancel}, B::Ok, QMessageBox::Question},
        {MbAbortRetryIgnore | MbCritical, {B::Abort, B::Retry, B::Ignore}, B::Abort, QMessageBox::Critical},
        {MbYesNoCancel | MbExclamation | MbDefaultButton2,
         {B::Yes, B::No, B::Cancel},
         B::No,
         QMessageBox::Warning},
        {MbYesNoCancel | MbDefaultButton3, {B::Yes, B::No, B::Cancel}, B::Cancel, QMessageBox::NoIcon},
        {MbYesNo | MbInformation | MbDefaultButton3, {B::Yes, B::No}, B::No, QMessageBox::Information},
        {MbRetryCancel | MbDefaultButton2, {B::Retry, B::Cancel}, B::Cancel, QMessageBox::NoIcon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const MsgBoxLayout layout = MsgBoxLayoutOf(c.number);
        EXPECT_EQ(layout.buttons, c.buttons);
        EXPECT_EQ(layout.defaultButton, c.defaultButton);
        EXPECT_EQ(layout.icon, c.icon);
        // The box's default is the answer the layer gives when nobody is there.
        EXPECT_EQ(AnswerOf(layout.defaultButton), DefaultAnswer(c.number));
    }
}

TEST(QtDialogs, ButtonsAnswerWithTheMsgAnswerCodes) {
    const std::pair<B, int> cases[] = {{B::Ok, AnsOk},       {B::Cancel, AnsCancel}, {B::Abort, AnsAbort},
                                       {B::Retry, AnsRetry}, {B::Ignore, AnsIgnore}, {B::Yes, AnsYes},
                                       {B::No, AnsNo},       {B::NoButton, 0}};
    for (const auto& [button, answer] : cases) EXPECT_EQ(AnswerOf(button), answer) << button;
}

TEST(QtDialogs, FilterPairsBecomeQtFilters) {
    struct Case {
        const char* filter;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"Nec input-files (*.nec)|*.nec|All files (*.*)|*.*", {"Nec input-files (*.nec)", "All files (*.*)"}},
        {"OpenPF-files (*.pf*)|*.pf*|", {"OpenPF-files (*.pf*)"}},
        {"Pictures|*.bmp;*.gif|All files|*.*", {"Pictures (*.bmp *.gif)", "All files (*.*)"}},
        {"*.xyz files (*.xyz)|*.XYZ|", {"*.xyz files (*.xyz)"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(QtFilters(c.filter), c.expected);
    }
}

TEST(QtDialogs, DefaultExtensionOnlyForANameWithoutOne) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"/tmp/dipole", "nec", "/tmp/dipole.nec"},
        {"/tmp/dipole.out", "nec", "/tmp/dipole.out"},
        {"/tmp/my.models/dipole", "out", "/tmp/my.models/dipole.out"},
        {"/tmp/dipole", "", "/tmp/dipole"},
    };
    for (const auto& [path, ext, expected] : cases) EXPECT_EQ(WithDefaultExt(path, ext), expected) << path;
}

// The program ending while a box or a file dialog waits unloads the window
// that owns it (which deletes its children): the wait ends as a Cancel, and
// nothing is freed twice.
TEST(QtDialogs, AnOwnerUnloadedWhileTheDialogWaitsEndsTheWait) {
    QtDialogs dialogs;
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind == 0 ? "message box" : kind == 1 ? "file dialog" : "input box");
        QPointer<QWidget> owner = new QWidget;
        owner->show();
        QApplication::setActiveWindow(owner);
        ASSERT_EQ(QApplication::activeWindow(), owner.data());
        QTimer::singleShot(50, [&owner] { delete owner; });
        // Should the owner not own the dialog, this ends the wait instead.
        QTimer::singleShot(3000, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        if (kind == 0) {
            EXPECT_EQ(dialogs.MsgBox("Waiting", MbOkCancel, ""), AnsCancel);
        } else if (kind == 2) {
            std::string answer = "kept";
            EXPECT_FALSE(dialogs.InputBox("Waiting", "", "typed", answer));
            EXPECT_EQ(answer, "kept");
        } else {
            std::string path;
            FileDialogRequest request;
            request.title = "Open";
            EXPECT_FALSE(dialogs.FileDialog(request, path));
        }
        EXPECT_TRUE(owner.isNull());
    }
}

// F1 typed in an input box (a setting's value) does what it does in every
// form, the help, and is not typed into the box; the box then answers as
// before. Other keys are the box's.
TEST(QtDialogs, F1InAnInputBoxShowsTheHelp) {
    QtDialogs dialogs;
    int helped = 0;
    Form::SetHelpKey([&helped] { ++helped; });
    std::string typed;
    QTimer::singleShot(0, [&typed] {  // runs once the box waits
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        QWidget* field = box->findChild<QLineEdit*>();
        ASSERT_TRUE(field);
        for (const auto& [key, text] :
             {std::pair{Qt::Key_F1, QString()}, std::pair{Qt::Key_5, QStringLiteral("5")}}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(field, &press);
        }
        typed = box->textValue().toStdString();
        box->accept();
    });
    std::string answer;
    EXPECT_TRUE(dialogs.InputBox("Char-impedance", "", "", answer));
    Form::SetHelpKey({});
    EXPECT_EQ(helped, 1);
    EXPECT_EQ(typed, "5");
    EXPECT_EQ(answer, "5");
}
