// Keys typed on the display (xdotool) while the real main loop runs the
// ZemioX build under openbox, at a person's pace and faster: each key is
// acted on once, also when it comes while the 3D view starts or a model
// loads, or before the loop took the key before it; the window that has
// nothing to show hands control on; the main window keeps the focus while
// R steps through the runs.
#include <gtest/gtest.h>

#include <filesystem>

#include "EngineLoop.h"
#include "WmSteps.h"
#include "support/Tools.h"
#include "view3d/Frm3D.h"

using namespace looptest;
using namespace wmtest;

namespace {

constexpr const char* kAskForRun = "Please, Generate NEC-data first.";

class KeysTest : public EngineLoopTest {
protected:
    void SetUp() override {
        REQUIRE_TOOL("nec2c");
        REQUIRE_TOOL("xdotool");
        EngineLoopTest::SetUp();
        model = ModelFrom(fs::path(ZEMIO_SOURCE_DIR) / "tests/data/runs/three-runs.nec");
    }

    // F7 and Generate; the results are loaded once the main window waits.
    static void Compute(std::vector<Step>& steps) {
        steps.push_back({"F7", [] { return WaitsIn(114); }, Key(118)});
        steps.push_back(
            {"Generate", [] { return Shown(Gen::IfLoaded()); }, [] { ClickGenerate(kOriginalFile); }});
        steps.push_back({"the results", [] { return WaitsIn(114) && OutLoaded; }, Key(113)});
    }

    // Types with xdotool into the main window, brought to the front first.
    void TypeInMain(const std::string& what, std::vector<std::string> args, std::vector<Step>& steps) {
        steps.push_back({what, Fronted([] { return static_cast<QWidget*>(M::IfLoaded()); }),
                         [this, args] { typist.Start(args); }});
    }

    bool Said(const std::string& text) const {
        const std::vector<std::string> said = dialogs.messages();
        return std::find(said.begin(), said.end(), text) != said.end();
    }

    std::string model;
    Typist typist;
};

// F9 and, 0.1 s later, another key, typed in the main window right after
// the geometry editor and the geometry window were closed by the window
// manager: the 3D view starts, and the other key's window then runs.
TEST_F(KeysTest, AKeyTypedWhileThe3DViewStartsIsActedOn) {
    struct KeyCase {
        const char* key;
        int window;  // whose loop then runs
        std::function<QWidget*()> shown;
    } const keys[] = {
        {"F11", 122, [] { return static_cast<QWidget*>(Sm::IfLoaded()); }},
        {"F4", 115, [] { return static_cast<QWidget*>(P::IfLoaded()); }},
        {"F5", 116, [] { return static_cast<QWidget*>(Im::IfLoaded()); }},
        {"ctrl+F3", 117, [] { return static_cast<QWidget*>(Cad::IfLoaded()); }},
    };
    std::vector<Step> steps;
    Compute(steps);
    std::vector<std::string> ranIn;
    for (const KeyCase& k : keys) {
        const std::string round = std::string(" (") + k.key + ")";
        steps.push_back({"geometry editor" + round, [] { return Idle() && ActWin != 117; },
                         [] {
                             EditorChoice = GeometryEditor;
                             Press(117);
                         }});
        steps.push_back({"its close button" + round, [] { return WaitsIn(117) && Framed(Cad::IfLoaded()); },
                         [] { testsupport::CloseByWindowManager(Id(Cad::IfLoaded())); }});
        steps.push_back({"the geometry window's" + round,
                         [] { return Idle() && !Cad::IfLoaded() && Framed(G::IfLoaded()); },
                         [] { testsupport::CloseByWindowManager(Id(G::IfLoaded())); }});
        TypeInMain("F9 and " + std::string(k.key) + round, {"key", "F9", "sleep", "0.1", "key", k.key},
                   steps);
        steps.push_back({"acted on, or lost" + round,
                         [this, &k] {
                             return typist.Done() && Idle() && Framed(Frm3D::IfLoaded()) &&
                                    (ActWin == 120 || (ActWin == k.window && Framed(k.shown())));
                         },
                         [&ranIn, &k] {
                             ranIn.push_back(ActWin == k.window && Framed(k.shown()) ? k.key : "lost");
                             Unload3DWindow();
                             if (Cad::IfLoaded())
                                 Press(27);  // the editor closes
                             else
                                 Press(113);
                         }});
    }
    // (The editor closed hands control to the geometry window.)
    steps.push_back(ExitWithYes([] { return WaitsIn(114); }));
    Run(model, std::move(steps));
    EXPECT_EQ(ranIn, (std::vector<std::string>{"F11", "F4", "F5", "ctrl+F3"}));
}

// After a run, F10 opens the matching window; Ctrl+F3 and F6 typed in the
// main window then open the geometry editor, which reads the deck over the
// results: the matching window, with nothing left to match, steps aside and
// leaves control to the editor, and asks for no run.
TEST_F(KeysTest, TheMatchingWindowWithoutResultsLeavesControlToTheEditor) {
    const auto editor = [] { return static_cast<QWidget*>(Cad::IfLoaded()); };
    std::vector<Step> steps;
    Compute(steps);
    TypeInMain("F10", {"key", "F10"}, steps);
    steps.push_back({"the matching window",
                     [this] { return typist.Done() && Idle() && Framed(FrmNet::IfLoaded()); }, [] {}});
    TypeInMain("Ctrl+F3 and F6", {"key", "--delay", "200", "ctrl+F3", "F6"}, steps);
    steps.push_back(
        {"the geometry editor in control", [this] { return typist.Done() && WaitsIn(117); }, [] {}});
    // The editor activated again, as a user's clicks do.
    for (const char* again : {" again", " once more"})
        steps.push_back({std::string("the editor") + again, Fronted(editor), [] {}});
    steps.push_back({"its close button", [] { return WaitsIn(117); },
                     [] { testsupport::CloseByWindowManager(Id(Cad::IfLoaded())); }});
    steps.push_back(ExitWithYes([] { return Idle() && !Cad::IfLoaded() && (WaitsIn(113) || WaitsIn(114)); }));
    Run(model, std::move(steps));
    EXPECT_FALSE(Said(kAskForRun)) << ::testing::PrintToString(dialogs.messages());
    EXPECT_FALSE(Gen::IfLoaded());
}

// The window of a window code, while it is loaded.
QWidget* WindowOf(int code) {
    const std::pair<int, QWidget*> windows[] = {
        {113, M::IfLoaded()},     {114, G::IfLoaded()},      {115, P::IfLoaded()}, {116, Im::IfLoaded()},
        {120, Frm3D::IfLoaded()}, {121, FrmNet::IfLoaded()}, {122, Sm::IfLoaded()}};
    for (const auto& [windowCode, window] : windows)
        if (windowCode == code) return window;
    return nullptr;
}

// R typed four times in the main window, 0.2 s and 0.1 s apart,
// with every window combination of a table open (each opened by its key
// and clicked): each R steps to the next of the three runs, and the main
// window keeps the focus.
TEST_F(KeysTest, EachRStepsOneRunAndTheMainWindowKeepsTheFocus) {
    const std::vector<std::vector<int>> combinations{
        {}, {114}, {115}, {116}, {122}, {120}, {121}, {114, 115, 122, 120, 121}, {116, 120, 114},
    };
    std::vector<Step> steps;
    Compute(steps);
    std::vector<std::string> wrong;
    int from = 0;
    int pressed = 0;  // the code of the window opened last
    for (std::size_t c = 0; c < combinations.size(); ++c) {
        for (const char* pace : {"200", "100"}) {
            const std::string round = " (" + std::to_string(c) + ", " + pace + " ms)";
            for (const int code : combinations[c]) {
                // A window opens where its run has something to show, and
                // is clicked, as a user brings it to the front.
                steps.push_back({std::to_string(code) + round, [] { return Idle(); },
                                 [code, &pressed] {
                                     const bool empty = (code == 115 && PntCnt == 0) ||
                                                        (code == 116 && NrSteps < 2) ||
                                                        (code == 121 && (!OutLoaded || !HaveImpedance()));
                                     pressed = empty ? 113 : code;
                                     Press(pressed);
                                 }});
                steps.push_back({std::to_string(code) + " in front" + round,
                                 Fronted([&pressed] { return WindowOf(pressed); }), [] {}});
            }
            TypeInMain("R R R R" + round, {"key", "--delay", pace, "r", "r", "r", "r"}, steps);
            steps.back().act = [this, act = steps.back().act, &from] {
                from = RunShown;
                act();
            };
            steps.push_back({"the runs" + round, [this] { return typist.Done() && WaitsIn(113); },
                             [&wrong, &from, round] {
                                 const int expected = (from + 3) % 3 + 1;  // four steps through three runs
                                 if (RunShown != expected)
                                     wrong.push_back("run " + std::to_string(RunShown) + ", not " +
                                                     std::to_string(expected) + round);
                                 if (!Active(M::IfLoaded()))
                                     wrong.push_back("the focus left the main window" + round);
                             }});
        }
    }
    steps.push_back(ExitWithYes([] { return WaitsIn(113); }));
    Run(model, std::move(steps));
    EXPECT_EQ(wrong, std::vector<std::string>{});
}

}  // namespace
