// F7 in a deck editor hands its deck to a run through the check a save
// passes; the same steps for each editor's wait.
#pragma once
#include <gtest/gtest.h>

#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

#include "platform/core/Dialogs.h"
#include "shell/lib/Mailbox.h"
#include "support/TestRoot.h"

namespace edtest {

// The editor's deck, edited so that the check names `named`, handed on by
// F7 in its wait (wait runs it; waits: it waits for a key): Yes hands it on
// (out/temp.nec written); the same deck is not asked about again; changed
// again (changeAgain), it is, and No keeps the editor, which Esc then
// leaves, nothing handed on. F7 and Esc are given once the editor waits.
inline void F7AsksOncePerDeck(platform::ScriptedDialogs& dialogs, const testsupport::TempRoot& root,
                              const std::function<void()>& wait, const std::function<bool()>& waits,
                              const std::function<void()>& changeAgain, const std::string& named) {
    const auto idle = [waits] { return waits() && KeyQueue[0] == 0 && KeyQueue[1] == 0; };
    for (const int answer : {int{platform::AnsYes}, 0, int{platform::AnsNo}}) {
        SCOPED_TRACE(answer == 0 ? "the same deck" : answer == platform::AnsYes ? "Yes" : "No");
        if (answer == platform::AnsNo) changeAgain();
        root.write("out/temp.nec", "");
        dialogs.calls.clear();
        dialogs.msgAnswers.assign({answer, platform::AnsNo});
        KeyQueue = {0, 0};
        // F7, then after the question a No answered, Esc.
        int given = 0;
        QTimer keys;
        keys.setInterval(10);
        QObject::connect(&keys, &QTimer::timeout, [&] {
            if (!idle()) return;
            if (given == 0) {
                KeyQueue[0] = 118;
                ++given;
            } else if (given == 1 && answer == platform::AnsNo && !dialogs.calls.empty()) {
                KeyQueue[0] = 27;
                ++given;
            }
        });
        keys.start();
        wait();
        if (answer == 0) {
            EXPECT_TRUE(dialogs.calls.empty()) << dialogs.calls[0].text;
        } else {
            ASSERT_FALSE(dialogs.calls.empty());
            EXPECT_NE(dialogs.calls[0].text.find("\n" + named + "\n"), std::string::npos)
                << dialogs.calls[0].text;
        }
        EXPECT_EQ(root.read("out/temp.nec").empty(), answer == platform::AnsNo);
    }
}

}  // namespace edtest
