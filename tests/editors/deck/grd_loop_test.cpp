// The grid editor inside the real main loop: Ctrl+F4 opens it on the
// model, F3 hands over to the geometry window with the editor still open,
// Ctrl+O there with unsaved changes asks first and, on Cancel, returns to
// the editor instead of loading anything; Esc and No close it.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../shell/LoopScript.h"
#include "platform/core/Dialogs.h"
#include "platform/ui/Grid.h"
#include "shell/IniHooks.h"
#include "shell/MainLoop.h"
#include "support/TestRoot.h"

namespace fs = std::filesystem;
using namespace looptest;

namespace {

const char* const kQuestion = "Nec-file has changed, save changes ? ";

class GrdLoop : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldDir = fs::current_path();
        FreshStart(root.path().string() + "/");
        root.write("models/yagi.nec",
                   testsupport::ReadFile(fs::path(ZEMIO_SOURCE_DIR) / "examples/yagi.nec"));
    }
    void TearDown() override {
        DeckDirty = 0;
        UnloadAllWindows();
        fs::current_path(m_oldDir);
    }
    testsupport::TempRoot root{true};
    platform::ScriptedDialogs dialogs;
    fs::path m_oldDir;
};

bool EditorWaits() { return Shown(FrmGrd::IfLoaded()) && KeyQueue[0] == 0 && KeyQueue[1] == 0; }

TEST_F(GrdLoop, CancelledOpenReturnsToTheEditor) {
    int rows = 0;
    Script script({
        {"Ctrl+F4", [] { return WaitsIn(114); }, [] { Send(515); }},
        {"a change, F3", [] { return EditorWaits(); },
         [&] {
             rows = FrmGrd::IfLoaded()->GridCtl(1)->Rows();
             DeckDirty = -1;
             Send(114);
         }},
        {"Ctrl+O in the geometry window, Cancel", [] { return WaitsIn(114) && FrmGrd::IfLoaded(); },
         [&] {
             dialogs.msgAnswers.push_back(platform::AnsCancel);
             Send(479);
         }},
        {"back in the editor, Esc, No", [&] { return EditorWaits() && dialogs.messages().size() == 1; },
         [&] {
             dialogs.msgAnswers.push_back(platform::AnsNo);
             Send(27);
         }},
        {"Esc, Yes", [] { return WaitsIn(114) && !FrmGrd::IfLoaded(); },
         [&] {
             dialogs.msgAnswers.push_back(platform::AnsYes);
             Send(27);
         }},
    });
    MainLoop((root / "models/yagi.nec").string());
    EXPECT_EQ(script.Pending(), "");
    EXPECT_FALSE(script.Stuck());
    EXPECT_EQ(rows, 5);  // three wires, heading and input row
    EXPECT_EQ(dialogs.messages(),
              (std::vector<std::string>{kQuestion, kQuestion, "Do you want to exit Zemio ?"}));
    EXPECT_EQ(ModelName, "yagi");
}

}  // namespace
