// F7 in a deck editor hands its deck to a run through the check a save
// passes; the same steps for each editor's wait.
#pragma once
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Dialogs.h"
#include "shell/lib/Mailbox.h"
#include "support/Poll.h"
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

// The boxes answered from dialogs, each a window of its own over the
// window given: shown as it asks, gone once answered, and that window then
// gets the keys back (as the window manager gives them back as a box
// closes). Set as the dialog layer while it lives.
class BoxesOver : public platform::DialogLayer {
public:
    BoxesOver(platform::ScriptedDialogs& answers, QWidget& over) : m_answers(answers), m_over(over) {
        platform::SetDialogLayer(this);
    }
    ~BoxesOver() override { platform::SetDialogLayer(&m_answers); }
    BoxesOver(const BoxesOver&) = delete;
    BoxesOver& operator=(const BoxesOver&) = delete;

    int MsgBox(const std::string& text, int buttons, const std::string& title) override {
        QWidget box;
        box.show();
        QCoreApplication::processEvents();
        const int answer = m_answers.MsgBox(text, buttons, title);
        box.hide();
        m_over.activateWindow();
        return answer;
    }
    bool InputBox(const std::string& prompt, const std::string& title, const std::string& initial,
                  std::string& answer) override {
        return m_answers.InputBox(prompt, title, initial, answer);
    }
    bool FileDialog(const platform::FileDialogRequest& request, std::string& path) override {
        return m_answers.FileDialog(request, path);
    }

private:
    platform::ScriptedDialogs& m_answers;
    QWidget& m_over;
};

// The editor's deck, edited so that the check names a card, and F7 given
// while another window (over) has the keys: the question's box stands over
// that window, which gets the keys back as the box closes. No asks once:
// the editor comes to the front with the keys and its edits (edited holds),
// nothing is handed on (out/ as it was), and Esc then leaves it (its
// changes dropped). Asked again, the third question gives Esc.
inline void NoAsksOnceAndKeepsTheEditorInFront(platform::ScriptedDialogs& dialogs,
                                               const testsupport::TempRoot& root, QWidget& editor,
                                               QWidget& over, const std::function<void()>& wait,
                                               const std::function<bool()>& waits,
                                               const std::function<bool()>& edited) {
    const auto idle = [waits] { return waits() && KeyQueue[0] == 0 && KeyQueue[1] == 0; };
    const auto questions = [&dialogs] {
        int n = 0;
        for (const auto& call : dialogs.calls)
            n += call.text.find("Hand the deck on anyway?") != std::string::npos;
        return n;
    };
    root.write("out/temp.nec", "as handed on before");
    const std::vector<std::string> out = testsupport::FolderNames(root / "out");
    BoxesOver boxes(dialogs, over);
    over.show();
    over.activateWindow();
    ASSERT_TRUE(testsupport::PollUntil([&over] { return over.isActiveWindow(); }));
    dialogs.calls.clear();
    dialogs.msgAnswers.assign(6, platform::AnsNo);  // the questions, then the one as Esc leaves
    KeyQueue = {0, 0};
    bool given = false, inFront = false, kept = false;
    QTimer keys;
    keys.setInterval(10);
    QObject::connect(&keys, &QTimer::timeout, [&] {
        if (!given) {
            if (idle()) KeyQueue[0] = 118;
            given = KeyQueue[0] == 118;
        } else if (questions() >= 3) {
            PostKey(27, 0);
            keys.stop();
        } else if (idle() && questions() == 1 && editor.isActiveWindow()) {
            inFront = true;
            kept = edited();
            KeyQueue[0] = 27;
            keys.stop();
        }
    });
    keys.start();
    wait();
    EXPECT_EQ(questions(), 1);
    EXPECT_TRUE(inFront);
    EXPECT_TRUE(kept);
    EXPECT_EQ(root.read("out/temp.nec"), "as handed on before");
    EXPECT_EQ(testsupport::FolderNames(root / "out"), out);
}

}  // namespace edtest
