// Typing into a box of the geometry editor as a user does: the keys of the
// text, then Enter or leaving the box for the picture.
#pragma once
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <string>

#include "support/Poll.h"

namespace cadtest {

enum class Leave { Enter, FocusOut, Stay };

// Types text into the box as keys (replacing what it shows) and takes it
// over by Enter or by leaving the box, or leaves it being typed into.
inline void Type(QLineEdit* box, const std::string& text, Leave how) {
    // Keys and the focus go to the active window: the box's window is made
    // active, and the box holds the focus, before the first key (leaving
    // the box takes its text only from a box that had the focus).
    QWidget* window = box->window();
    if (QApplication::activeWindow() != window) window->activateWindow();
    box->setFocus();
    testsupport::PollUntil([&] { return QApplication::activeWindow() == window && box->hasFocus(); });
    box->selectAll();
    if (text.empty()) {
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(box, &del);
    }
    for (char ch : text) {
        // The TAB key moves the focus: a TAB gets into a box pasted.
        if (ch == '\t') {
            box->insert(QStringLiteral("\t"));
            continue;
        }
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(ch)));
        QApplication::sendEvent(box, &key);
    }
    if (how == Leave::Enter) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
    } else if (how == Leave::FocusOut) {
        box->window()->findChild<QWidget*>(QStringLiteral("Pic"))->setFocus();
    }
    QApplication::processEvents();
}

}  // namespace cadtest
