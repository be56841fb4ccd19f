// Walking the texts that no number box may take (Nonsense.h), and a box's
// values beyond its range, over the number boxes and cells of a window as a
// user types them: into the box with the focus, then TAB out of it, or as
// the window takes a box's text (Enter, a cell left). Each must be refused
// with a message naming the box and what was typed, and leave the box with
// what it held; then a good value is taken without a message.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <functional>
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

// The texts a box refuses: NonsenseTyped() (its blank ones only where
// blanks is set: a card editor's emptied field stands for what its line
// holds), NonsenseWhole() where the box holds a deck's integer field, then
// outside (values beyond its range).
inline std::vector<std::string> RefusedTexts(const std::vector<std::string>& outside = {}, bool whole = false,
                                             bool blanks = true) {
    std::vector<std::string> texts;
    for (const std::string& text : NonsenseTyped())
        if (blanks || text.find_first_not_of(" \t") != std::string::npos) texts.push_back(text);
    if (whole) texts.insert(texts.end(), NonsenseWhole().begin(), NonsenseWhole().end());
    texts.insert(texts.end(), outside.begin(), outside.end());
    return texts;
}

// Walks texts over one box (or grid cell) named name, through enter, which
// puts a text into it, leaves it as the window's user does and returns what
// it shows after: each text is refused with one message "Not taken for
// <name>: <text>", and the box shows held again. Texts equal to held are
// no change and are skipped.
inline void WalkRefusals(platform::ScriptedDialogs& dialogs, const std::string& name,
                         const std::vector<std::string>& texts, const std::string& held,
                         const std::function<std::string(const std::string&)>& enter) {
    SCOPED_TRACE(name);
    for (const std::string& text : texts) {
        SCOPED_TRACE("typed '" + text.substr(0, 12) + "'");
        if (text == held) continue;
        const std::size_t said = dialogs.messages().size();
        const std::string shown = enter(text);
        ASSERT_EQ(dialogs.messages().size(), said + 1) << "one message";
        EXPECT_EQ(
            dialogs.messages().back().rfind("Not taken for " + name + ": " + ShownTyped(text) + "\n", 0), 0u)
            << dialogs.messages().back();
        EXPECT_EQ(shown, held) << "the box keeps what it held";
    }
}

// Types each text of RefusedTexts(outside) into the box and TABs out: each
// is refused (WalkRefusals). Then good is taken without a message.
inline void WalkBox(platform::ScriptedDialogs& dialogs, QWidget* box, const std::string& name,
                    const std::vector<std::string>& outside, const std::string& good) {
    const auto enter = [box](const std::string& text) {
        TypeOver(box, text);
        TabOut();
        return EditOf(box)->text().toStdString();
    };
    WalkRefusals(dialogs, name, RefusedTexts(outside), EditOf(box)->text().toStdString(), enter);
    const std::size_t said = dialogs.messages().size();
    enter(good);
    EXPECT_EQ(dialogs.messages().size(), said) << (said ? dialogs.messages().back() : "");
}

}  // namespace testsupport
