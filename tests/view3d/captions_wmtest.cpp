// Every window names the model and the run it shows, through each way the
// model changes: a run (F7), the next run (R), an editor reading the deck
// over the results (Ctrl+F2, Ctrl+F3, Ctrl+F4, F6 with the text editor),
// another deck (Ctrl+O), and the pattern window opened on a deck. The real
// main loop runs the ZemioX build, 3D view included, on a deck of two runs
// computed by nec2c. It runs on a display of its own with a window manager:
// on a display shared with other tests, their windows move the keyboard
// focus, which hands the program's control to the window it lands in.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <map>

#include "platform/gl/GlDevice.h"
#include "shell/EngineLoop.h"
#include "shell/lib/Settings.h"
#include "support/Tools.h"
#include "view3d/Frm3D.h"

using namespace looptest;

namespace {

// Two runs (a source moved between them), each a three-step sweep with a
// far field: every result window has something to show.
const char* const kTwoRuns =
    "CM two runs, three steps each\r\n"
    "CE\r\n"
    "GW 1 21 0 -5.2 0 0 5.2 0 0.001\r\n"
    "GE 0\r\n"
    "FR 0 3 0 0 14.0 0.2\r\n"
    "EX 0 1 11 0 1 0\r\n"
    "RP 0 19 37 1000 0 0 10 10\r\n"
    "EX 0 1 9 0 1 0\r\n"
    "RP 0 19 37 1000 0 0 10 10\r\n"
    "EN\r\n";
const char* const kOneRun =
    "CM one run\r\n"
    "CE\r\n"
    "GW 1 15 0 -3 0 0 3 0 0.001\r\n"
    "GE 0\r\n"
    "FR 0 1 0 0 24 0\r\n"
    "EX 0 1 8 0 1 0\r\n"
    "RP 0 19 37 1000 0 0 10 10\r\n"
    "EN\r\n";

// What the shown windows name: the file of the model shown (its listing or
// its deck) and the run shown ("" with none). Each mismatch as a line.
std::string WrongCaptions(const std::string& file, const std::string& run) {
    const std::string named = run.empty() ? file : file + ", " + run;
    std::map<std::string, std::pair<std::string, std::string>> seen;  // window: caption, expected
    const auto see = [&](const char* window, const QWidget* w, const QString& caption, const std::string& expected) {
        if (Shown(w)) seen[window] = {caption.toStdString(), expected};
    };
    const M& m = *M::IfLoaded();
    see("main file", &m, m.TxtFile->text(), " " + file);
    see("main run", &m, m.LabEnvi->text(),
        "Environment" + (run.empty() ? std::string() : "   (" + run + ", 'R': next run)"));
    // (The geometry window, the line chart and the 3D view take the main
    // window's file text, which begins with a blank.)
    if (const G* g = G::IfLoaded()) see("geometry", g, g->TxtFile->text(), " " + named);
    if (const P* p = P::IfLoaded(); p && !p->txtMin[0]->isHidden())
        see("pattern", p, p->txtMin[0]->text(), named);
    if (const Im* im = Im::IfLoaded()) see("line chart", im, im->TxtFile[1]->text(), " " + named);
    if (const Sm* sm = Sm::IfLoaded())
        see("Smith chart", sm, sm->windowTitle(), "Smith Chart (F11)" + (run.empty() ? "" : ", " + run));
    if (const Frm3D* v = Frm3D::IfLoaded()) see("3D view", v, v->windowTitle(), "Viewer (F9)     [  " + named + " ]");
    if (const FrmNet* net = FrmNet::IfLoaded())
        see("matching", net, net->windowTitle(), "RLC Matching (F10)" + (run.empty() ? "" : ", " + run));
    // An editor whose caption names a file ("two.nec - Zemio Edit") names
    // the deck.
    for (const QWidget* editor :
         std::initializer_list<const QWidget*>{Ed::IfLoaded(), Cad::IfLoaded(), FrmGrd::IfLoaded()})
        if (editor && editor->windowTitle().contains(QStringLiteral(" - ")))
            see("editor", editor, editor->windowTitle().section(QStringLiteral(" - "), 0, 0), file);
    std::string wrong;
    for (const auto& [window, texts] : seen)
        if (texts.first != texts.second) wrong += window + ": \"" + texts.first + "\", not \"" + texts.second + "\"\n";
    return wrong;
}

class CaptionsTest : public EngineLoopTest {
protected:
    void SetUp() override {
        REQUIRE_TOOL("an X display (xvfb-run)", QGuiApplication::platformName() == QLatin1String("xcb"));
        REQUIRE_TOOL("OpenGL 2.1 on the X display", platform::gl::ProbeGl().ok);
        REQUIRE_TOOL("nec2c");
        EngineLoopTest::SetUp();
        root.write("models/two.nec", kTwoRuns);
        root.write("models/one.nec", kOneRun);
        // The text editor: a stand-in that ends at once, the deck unchanged.
        root.write("bin/editor", "#!/bin/sh\nexit 0\n");
        fs::permissions(root / "bin/editor", fs::perms::owner_all);
    }

    // A step that checks the captions once ready holds.
    Step Check(const std::string& what, std::function<bool()> ready, const std::string& file,
               const std::string& run, std::function<void()> then) {
        return {what, std::move(ready), [this, what, file, run, then] {
                    const std::string wrong = WrongCaptions(file, run);
                    if (!wrong.empty()) m_wrong += what + ":\n" + wrong;
                    then();
                }};
    }

    // F7, Generate; then F11, F9 and F10 open the Smith chart, the 3D view
    // and the matching window on the results, and the main window takes over.
    // (After an editor closed, the window that ran before it takes over.)
    static void RunAndOpen(const std::string& what, std::vector<Step>& steps) {
        steps.push_back({what + ": F7", [] { return WaitsIn(113) || WaitsIn(114); }, Key(118)});
        steps.push_back({what + ": Generate", [] { return Shown(Gen::IfLoaded()); },
                         [] { ClickGenerate(kOriginalFile); }});
        steps.push_back({what + ": F11", [] { return (WaitsIn(113) || WaitsIn(114)) && OutLoaded; }, Key(122)});
        steps.push_back({what + ": F9", [] { return WaitsIn(122); }, Key(120)});
        steps.push_back({what + ": F10", [] { return WaitsIn(120); }, Key(121)});
        steps.push_back({what + ": back to the main window",
                         [] { return WaitsIn(kLoopWaits) && Shown(FrmNet::IfLoaded()); }, Key(113)});
    }

    std::string m_wrong;
};

// The main loop waits while the editor is shown (the card and grid
// editors' waits are the main loop's).
std::function<bool()> EditorWaits(QWidget* (*editor)()) {
    return [editor] { return Shown(editor()) && KeyQueue[0] == 0 && KeyQueue[1] == 0; };
}

TEST_F(CaptionsTest, EveryWindowNamesTheModelAndRunItShows) {
    const std::string editor = (root / "bin/editor").string();
    const auto in = [](int code) { return [code] { return WaitsIn(code); }; };
    std::vector<Step> steps{
        {"the deck", in(114), Key(115)},
        Check("F4 on the deck", in(115), "two.nec", "", [] { Press(113); }),
    };
    RunAndOpen("first run", steps);
    steps.push_back(Check("F7", in(113), "two.out", "run 1 of 2", [] { Press(M::kNextRun); }));
    steps.push_back(Check("R", in(113), "two.out", "run 2 of 2", [] { Press(515); }));  // Ctrl+F4
    steps.push_back(Check("Ctrl+F4", EditorWaits([]() -> QWidget* { return FrmGrd::IfLoaded(); }), "two.nec", "",
                          [] { FrmGrd::Unload(); }));
    RunAndOpen("second run", steps);
    steps.push_back(Check("F7 again", in(113), "two.out", "run 1 of 2", [] { Press(513); }));  // Ctrl+F2
    steps.push_back(Check("Ctrl+F2", EditorWaits([]() -> QWidget* { return Ed::IfLoaded(); }), "two.nec", "",
                          [] { Ed::Unload(); }));
    RunAndOpen("third run", steps);
    steps.push_back(Check("F7 a third time", in(113), "two.out", "run 1 of 2", [] { Press(514); }));  // Ctrl+F3
    steps.push_back(Check("Ctrl+F3", [] { return WaitsIn(117) && Cad::IfLoaded()->Waiting(); }, "two.nec", "",
                          [] { Press(27); }));  // Esc closes it
    RunAndOpen("fourth run", steps);
    steps.push_back(Check("F7 a fourth time", in(113), "two.out", "run 1 of 2", [editor] {
        NotepadExe = editor;
        EditorChoice = 0;
        Press(117);
    }));
    steps.push_back(Check("F6, the text editor closed", in(114), "two.nec", "", [this] {
        dialogs.fileAnswers.push_back((root / "models/one.nec").string());
        Press(479);
    }));
    steps.push_back(Check("Ctrl+O", in(114), "one.nec", "", [] {}));
    RunAndOpen("the other model's run", steps);
    steps.push_back(Check("F7 on the other model", in(113), "one.out", "", [] {}));
    steps.push_back(ExitWithYes(in(113)));
    Run((root / "models/two.nec").string(), std::move(steps));
    EXPECT_EQ(m_wrong, "");
}

}  // namespace
