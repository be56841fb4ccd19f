// Message output: a box in normal mode, the batch grid in batch mode (with
// the answer 0 that no caller takes for Yes or No); status lines are
// dropped only while the optimizer runs with variables.
#include "shell/lib/Messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/lib/Cells.h"

namespace {

using platform::ScriptedDialogs;

// Keeps the added lines so a test can count them; the memory and bar calls are empty because no
// test here looks at them.
struct RecordingStatus : StatusView {
    std::vector<std::string> lines;
    void AddLine(const std::string& text) override { lines.push_back(text); }
    void SetMemory(const std::string&) override {}
    void ClearBar() override {}
    void DrawBar(double) override {}
};

class MessagesTest : public ::testing::Test {
protected:
    // The tests install a lambda that refers to a local vector, and a pointer to a local status
    // object. Both locals are gone once the test body ends, so neither may stay installed for the
    // next test.
    void TearDown() override {
        SetBatchMessageSink({});
        SetStatusWindow(nullptr);
        ResetCells();
    }
    ScriptedDialogs m_dialogs;
};

TEST_F(MessagesTest, NormalModeShowsTheBoxAndReturnsTheButton) {
    // One answer for two boxes: the first takes AnsNo, the second finds none left and is expected
    // to return AnsOk.
    m_dialogs.msgAnswers = {platform::AnsNo};
    std::vector<std::string> grid;
    // A sink is installed although batch mode is off, so the empty grid at the end shows that the
    // mode, not a missing sink, picks the box.
    SetBatchMessageSink([&](const std::string& text) { grid.push_back(text); });
    EXPECT_EQ(MsgOut("Overwrite existing file ?", platform::MbYesNo + platform::MbQuestion), platform::AnsNo);
    EXPECT_EQ(MsgOut("Tag-nr 5 not found."), platform::AnsOk);
    ASSERT_EQ(m_dialogs.calls.size(), 2u);
    EXPECT_EQ(m_dialogs.calls[0].text, "Overwrite existing file ?");
    EXPECT_EQ(m_dialogs.calls[0].buttons, platform::MbYesNo + platform::MbQuestion);
    EXPECT_EQ(m_dialogs.calls[0].title, "") << "the program's name stands for a missing title";
    EXPECT_EQ(m_dialogs.calls[1].buttons, platform::MbOkOnly);
    EXPECT_TRUE(grid.empty());
}

TEST_F(MessagesTest, BatchModeWritesIntoTheGridAndAnswersZero) {
    std::vector<std::string> grid;
    SetBatchMessageSink([&](const std::string& text) { grid.push_back(text); });
    BatchMode = -1;
    const int answer = MsgOut("Convert to DOS format ?", platform::MbYesNo);
    EXPECT_EQ(answer, 0);
    EXPECT_NE(answer, platform::AnsYes);
    EXPECT_NE(answer, platform::AnsNo);
    EXPECT_EQ(MsgOut("Not a valid EZnec file", platform::MbCritical), 0);
    EXPECT_EQ(grid, (std::vector<std::string>{"Convert to DOS format ?", "Not a valid EZnec file"}));
    EXPECT_TRUE(m_dialogs.calls.empty()) << "no box may stop a batch run";

    SetBatchMessageSink({});  // without the batch window nothing blocks either
    EXPECT_EQ(MsgOut("lost"), 0);
    EXPECT_TRUE(m_dialogs.calls.empty());
}

TEST_F(MessagesTest, StatusLinesExceptDuringTheOptimizer) {
    RecordingStatus status;
    SetStatusWindow(&status);
    struct Case {
        int optNVar;
        bool added;
    };
    // Only a positive count drops the line: 3 does, while -1 would be wrongly dropped by a test
    // for nonzero.
    for (const Case c : {Case{0, true}, Case{3, false}, Case{-1, true}}) {
        SCOPED_TRACE(c.optNVar);
        // Cleared for each case, so the size is 0 or 1 for that case alone.
        status.lines.clear();
        OptNVar = c.optNVar;
        StatAdd("Reading input");
        EXPECT_EQ(status.lines.size(), c.added ? 1u : 0u);
    }
    SetStatusWindow(nullptr);
    // With 0 the optimizer rule lets the line through, so only the missing window can drop it.
    OptNVar = 0;
    StatAdd("nowhere");  // no status window installed: dropped, no crash
}

}  // namespace
