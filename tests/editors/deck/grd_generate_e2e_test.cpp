// F7 from the grid editor: the on-screen deck goes to the model through
// out/temp.nec, the Generate dialog runs nec2c on it, and the input
// impedance is the one nec2c computes for the model file itself.
#include "../../shell/EngineLoop.h"
#include "GrdTestSupport.h"
#include "model/Tables.h"
#include "platform/ui/Grid.h"
#include "support/Tools.h"

namespace {

using namespace looptest;

class GrdGenerate : public EngineLoopTest {};

bool EditorWaits() { return Shown(FrmGrd::IfLoaded()) && KeyQueue[0] == 0 && KeyQueue[1] == 0; }

TEST_F(GrdGenerate, F7RunsWhatTheGridsShow) {
    REQUIRE_TOOL("nec2c");
    const std::string model = ModelFrom(fs::path(ZEMIO_SOURCE_DIR) / "examples/yagi.nec");
    Run(model, {
                   {"Ctrl+F4", [] { return WaitsIn(114); }, [] { Send(515); }},
                   {"F7", [] { return EditorWaits(); }, [] { Send(118); }},
                   {"Generate", [] { return Shown(Gen::IfLoaded()); }, [] { ClickGenerate(kOriginalFile); }},
                   ExitWithYes([] { return WaitsIn(114) && OutLoaded == -1; }),
               });
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"Do you want to exit Zemio ?"});
    const grdtest::EngineRun own = grdtest::RunNec2c(model);
    const grdtest::EngineRun program = grdtest::RunNec2c(root / "out/temp.nec");
    ASSERT_EQ(own.impedances.size(), 2u);
    EXPECT_EQ(program.impedances, own.impedances);
    // The listing the program read holds the same impedance.
    const std::string listing = root.read("out/yagi.out");
    EXPECT_NE(listing.find("ANTENNA INPUT PARAMETERS"), std::string::npos);
    ASSERT_GE(SrcCnt, 1);
    EXPECT_NEAR(SrcTab.ZRe[1], own.impedances[0], 0.01);
    EXPECT_NEAR(SrcTab.ZIm[1], own.impedances[1], 0.01);
}

}  // namespace
