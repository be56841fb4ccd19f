// The list question answered through its controls while Ask waits: picks
// come back 1-based in list order, too many picks are refused with the
// message and the window stays for a second try, and every way of leaving
// without OK (Cancel, Esc, the close box) answers nothing.
#include "shell/FrmInp.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "platform/core/Dialogs.h"

namespace {

// Runs answer on the open question once Ask shows it, then returns Ask's result.
std::string AskAnswered(const std::string& prompt, const std::string& list, int maxPicks,
                        std::function<void(FrmInp&)> answer) {
    // Ask does not return until the question is closed, so the answer is queued beforehand and
    // runs from the event loop while Ask waits. Each answer has to end by closing the window, or
    // Ask would go on waiting. Answers may capture a test's locals by reference, because they run
    // before Ask returns.
    QTimer::singleShot(0, [answer] {
        FrmInp* form = FrmInp::Current();
        ASSERT_NE(form, nullptr);
        answer(*form);
    });
    return FrmInp::Ask(prompt, list, maxPicks);
}

// This toggles: a second Pick of the same row takes the pick back. Rows count from 0, unlike the
// answer, and the row must exist.
void Pick(FrmInp& form, int row) {
    form.LstInp->item(row)->setSelected(!form.LstInp->item(row)->isSelected());
}

// The key goes straight to the list, so the test needs no real keyboard focus. sendEvent delivers
// before it returns, which lets the event live on the stack.
void Press(FrmInp& form, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(form.LstInp, &press);
}

TEST(FrmInpTest, PicksComeBackInListOrderWithTheQuestionShown) {
    platform::ScriptedDialogs dialogs;
    QString caption, prompt;
    QStringList items;
    const std::string result = AskAnswered("Select one/two variables to plot 2D/3D chart",
                                           "(iteration),len,,space", 2, [&](FrmInp& f) {
                                               // The texts are copied out here because the form no
                                               // longer exists once Ask has returned.
                                               caption = f.windowTitle();
                                               prompt = f.LabTxt->text();
                                               for (int i = 0; i < f.LstInp->count(); ++i)
                                                   items << f.LstInp->item(i)->text();
                                               // The first row is current but not picked; otherwise
                                               // the answer below would also contain 1.
                                               EXPECT_EQ(f.LstInp->currentRow(), 0);
                                               EXPECT_TRUE(f.isModal());
                                               Pick(f, 3);  // clicked first, listed last
                                               Pick(f, 1);
                                               f.CmdOK->click();
                                           });
    // Rows 1 and 3 become 2 and 4, in list order although row 3 was picked first. The empty third
    // item keeps its number, so "space" is 4 and not 3.
    EXPECT_EQ(result, "2,4");
    EXPECT_EQ(caption, QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    EXPECT_EQ(prompt, "Select one/two variables to plot 2D/3D chart");
    EXPECT_EQ(items, (QStringList{"(iteration)", "len", "", "space"})) << "an empty part gives an empty item";
    EXPECT_TRUE(dialogs.calls.empty());
    EXPECT_EQ(FrmInp::Current(), nullptr) << "nothing survives the question";
}

TEST(FrmInpTest, TooManyPicksAreRefusedUntilTheSelectionIsReduced) {
    platform::ScriptedDialogs dialogs;
    bool stayedOpen = false;
    const std::string result = AskAnswered("Select property to plot", "gain,f/b,swr", 1, [&](FrmInp& f) {
        // Two picks against a maximum of 1, so the first OK is refused.
        Pick(f, 0);
        Pick(f, 2);
        f.CmdOK->click();
        stayedOpen = f.isVisible();
        // Toggling row 0 off leaves only row 2, which the second OK returns as "3".
        Pick(f, 0);
        f.CmdOK->click();
    });
    EXPECT_TRUE(stayedOpen);
    // Exactly one message: the second OK passed without a refusal.
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"Max 1 item(s) allowed."});
    EXPECT_EQ(result, "3");
}

TEST(FrmInpTest, LeavingWithoutPicksAnswersNothing) {
    platform::ScriptedDialogs dialogs;
    const struct {
        const char* how;
        std::function<void(FrmInp&)> leave;
    } cases[] = {
        {"Cancel", [](FrmInp& f) { f.CmdCan->click(); }},
        {"Esc", [](FrmInp& f) { Press(f, Qt::Key_Escape); }},
        {"close box", [](FrmInp& f) { f.close(); }},
        {"OK with nothing picked", [](FrmInp& f) { f.CmdOK->click(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const std::string result = AskAnswered("Select property to plot", "gain,swr", 1, [&](FrmInp& f) {
            // A row is picked before leaving, so the empty answer shows that the pick was dropped;
            // had it been kept, the result would be "2". The OK case must have no pick, since OK
            // would return it.
            if (std::string(c.how) != "OK with nothing picked") Pick(f, 1);
            c.leave(f);
        });
        EXPECT_EQ(result, "");
    }
    // None of the four ways shows a message, not even OK with an empty selection.
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST(FrmInpTest, EnterIsOkAndAListWithoutCommasIsOneItem) {
    int count = 0;
    const std::string result = AskAnswered("Select property to plot", "gain", 1, [&](FrmInp& f) {
        count = f.LstInp->count();
        Pick(f, 0);
        // Enter is sent to the list rather than to the OK button, so the answer "1" shows that the
        // key is taken as OK from there.
        Press(f, Qt::Key_Return);
    });
    EXPECT_EQ(count, 1);
    EXPECT_EQ(result, "1");
}

}  // namespace
