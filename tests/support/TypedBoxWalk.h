// Walking the texts that no number box may take (Nonsense.h), and a box's
// values beyond its range, over the number boxes of a window as a user
// types them: into the box with the focus, then TAB out of it. Each must be
// refused with a message naming the box and what was typed, and leave the
// box with what it held; then a good value is taken without a message.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <string>
#include <vector>

#include "platform/core/Dialogs.h"
#include "support/Poll.h"
#include "support/Refusals.h"

namespace testsupport {

// The window shown and active, so that its boxes take the focus.
inline void ShowActive(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
    ASSERT_TRUE(PollUntil([&] { return QApplication::activeWindow() == &window; }));
}

inline QLineEdit* EditOf(QWidget* box) {
    if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->lineEdit();
    return static_cast<QLineEdit*>(box);
}

// Puts the focus in the box and types text over what it shows, without
// leaving it.
inline void TypeOver(QWidget* box, const std::string& text) {
    box->setFocus(Qt::MouseFocusReason);
    PollUntil([&] { return box->hasFocus() || EditOf(box)->hasFocus(); });
    QLineEdit* edit = EditOf(box);
    edit->selectAll();
    edit->del();
    edit->insert(QString::fromStdString(text));
}

// Leaves the box being typed into with the TAB key.
inline void TabOut() {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(focused, &tab);
    QApplication::processEvents();
}

// Types each text of NonsenseTyped() and of outside into the box and TABs
// out: each is refused with "Not taken for <name>: <text>" and the box
// shows what it held before. Then good is taken without a message.
inline void WalkBox(platform::ScriptedDialogs& dialogs, QWidget* box, const std::string& name,
                    const std::vector<std::string>& outside, const std::string& good) {
    SCOPED_TRACE(name);
    const QString before = EditOf(box)->text();
    std::vector<std::string> texts = NonsenseTyped();
    texts.insert(texts.end(), outside.begin(), outside.end());
    for (const std::string& text : texts) {
        SCOPED_TRACE("typed '" + text.substr(0, 12) + "'");
        if (text == before.toStdString()) continue;
        const std::size_t said = dialogs.messages().size();
        TypeOver(box, text);
        TabOut();
        ASSERT_EQ(dialogs.messages().size(), said + 1) << "one message";
        EXPECT_EQ(
            dialogs.messages().back().rfind("Not taken for " + name + ": " + ShownTyped(text) + "\n", 0), 0u)
            << dialogs.messages().back();
        EXPECT_EQ(EditOf(box)->text(), before) << "the box keeps what it held";
    }
    const std::size_t said = dialogs.messages().size();
    TypeOver(box, good);
    TabOut();
    EXPECT_EQ(dialogs.messages().size(), said) << (said ? dialogs.messages().back() : "");
}

}  // namespace testsupport
