// Runs a display window's loop as the main loop does, for the window tests:
// entered with the window's code in slot 0 (and entered again while it
// leaves with that code); each action runs once the loop waits with an
// empty mailbox, and after the last one Esc ends it. A loop that makes no
// progress for 60 s is ended as the closing main window ends it, and fails.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

#include "shell/lib/Mailbox.h"

namespace testsupport {

// code: the window's code; enter: calls its display routine with 0.
// Returns the code the loop left with.
inline int DriveDisplay(int code, const std::function<void()>& enter,
                        std::vector<std::function<void()>> actions) {
    std::size_t next = 0;
    QElapsedTimer idle;
    idle.start();
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // A popup menu open in the loop is no wait for a code.
        if (QApplication::activePopupWidget()) return;
        if (ActWin == code && KeyQueue[0] == 0 && KeyQueue[1] == 0) {
            idle.restart();
            if (next < actions.size())
                actions[next++]();
            else
                KeyQueue[0] = 27;
        } else if (idle.elapsed() > 60000) {
            ADD_FAILURE() << "the loop made no progress";
            ActWin = -1;
        }
    });
    timer.start();
    int left = 0;
    do {
        KeyQueue = {code, 0};
        enter();
        left = KeyQueue[0];
    } while (left == code && next < actions.size());
    EXPECT_EQ(next, actions.size()) << "actions left undone";
    return left;
}

}  // namespace testsupport
