// A click on a real button while the running loop waits reaches the loop:
// the button's handler posts its code, and the wait's event pump delivers
// the click.
#include <gtest/gtest.h>

#include <QMetaObject>
#include <QPushButton>

#include "shell/lib/Mailbox.h"

namespace {

TEST(WaitKeyClick, ButtonClickedDuringTheWaitPostsItsCode) {
    ResetMailbox();
    QPushButton button("Generate");
    QObject::connect(&button, &QPushButton::clicked, [] { PostCmd(118); });
    button.show();

    // Queued: the click happens only when the wait pumps events.
    QMetaObject::invokeMethod(&button, "click", Qt::QueuedConnection);
    EXPECT_EQ(KeyQueue[0], 0);
    WaitKey(10);
    EXPECT_EQ(KeyQueue[0], 118);
    ResetMailbox();
}

}  // namespace
