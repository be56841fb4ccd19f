// The line chart as a user meets it, through the real main loop:
// examples/dipole.nec opened, F7 and Generate with a frequency sweep (the
// engine script, the adapter and nec2c), the chart drawn by the refresh;
// F5 runs its loop, the keys act on it, and F3 hands control back.
#include <gtest/gtest.h>

#include <QAction>

#include "shell/EngineLoop.h"
#include "views/charts/ImChart.h"
#include "support/Tools.h"

using namespace looptest;

namespace {

class ImLoopTest : public EngineLoopTest {};

// A key of the chart's own loop, which keeps ActWin at 116 while it runs.
std::function<void()> Key(int code) {
    return [code] { KeyQueue[0] = code; };
}

TEST_F(ImLoopTest, SweepThenF5AndItsKeys) {
    REQUIRE_TOOL("nec2c");
    const std::string model = ModelFrom(fs::path(ZEMIO_SOURCE_DIR) / "examples/dipole.nec");
    int kindAfterRun = 0, drawnSteps = 0, cursor = 0, pane = 0;
    bool shownAfterRun = false, impChecked = false;
    std::vector<Step> steps{
        {"the deck", [] { return WaitsIn(114) && OutLoaded == 0; }, Post(118)},
        {"Generate", [] { return Shown(Gen::IfLoaded()); },
         [] {
             ClickGenerate(kSweep, [](Gen& dialog) {
                 dialog.TxtRes->setText("5");
                 dialog.TxtFr[0]->setText("14");
                 dialog.TxtFr[1]->setText("14.5");
                 dialog.TxtFr[2]->setText("0.125");
             });
         }},
        {"the results", [] { return WaitsIn(114) && OutLoaded == -1; },
         [&] {
             // The refresh drew the chart once: SWR kind, one marker per step.
             shownAfterRun = Shown(Im::IfLoaded());
             kindAfterRun = ImState().ChartKind;
             for (const ChartItem& item : Im::IfLoaded()->Drawn().Box[0])
                 drawnSteps += item.kind == ChartItem::Circle && item.filled;
             Send(116);
         }},
        {"F5", [] { return WaitsIn(116); }, Key(73)},
        {"I", [] { return WaitsIn(116); }, Key(9)},
        {"Tab", [] { return WaitsIn(116); }, Key(37)},
        {"Left", [] { return WaitsIn(116); },
         [&] {
             impChecked = Im::IfLoaded()->imp->isChecked();
             cursor = ImState().CursorStep;
             pane = ImState().ActivePane;
             Send(114);
         }},
    };
    steps.push_back(ExitWithYes([] { return WaitsIn(114); }));
    Run(model, std::move(steps));
    EXPECT_TRUE(shownAfterRun);
    EXPECT_EQ(kindAfterRun, kSwrChart);
    EXPECT_EQ(NrSteps, 5);
    EXPECT_EQ(drawnSteps, 5);
    EXPECT_TRUE(impChecked);
    EXPECT_EQ(cursor, 5);
    EXPECT_EQ(pane, 1);
}

}  // namespace
