// The real main loop, driven in-process: codes posted into KeyQueue while
// the program waits, dialogs answered by the scripted layer, in a temporary
// root folder laid out like the program's own.
#include "shell/MainLoop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>

#include "LoopScript.h"
#include "platform/core/Dialogs.h"
#include "platform/core/Process.h"
#include "shell/HelpWin.h"
#include "shell/IniHooks.h"
#include "shell/lib/Settings.h"
#include "support/Poll.h"
#include "support/ProcessState.h"
#include "support/TestRoot.h"

namespace fs = std::filesystem;
using namespace looptest;

namespace {

// The card editor is shown and the main loop waits: its activation makes
// it the active window (117), which the loop then waits in.
bool EditorWaits() { return (WaitsIn(kLoopWaits) || WaitsIn(117)) && Shown(Ed::IfLoaded()); }

// The help window shows the help page.
bool HelpShown() {
    const HelpWin* help = HelpWin::IfLoaded();
    return Shown(help) && help->Document().ends_with("/Zemio.html");
}

const char* const kDipole =
    "CM Half-wave dipole for 14.2 MHz in free space\r\n"
    "CE\r\n"
    "GW 1 21 0 -5.2 0 0 5.2 0 0.001\r\n"
    "GE 0\r\n"
    "EX 0 1 11 0 1 0\r\n"
    "FR 0 1 0 0 14.2 0\r\n"
    "RP 0 37 73 1000 0 0 5 5\r\n"
    "EN\r\n";

const char* const kExitQuestion = "Do you want to exit Zemio ?";
const char* const kNo3D = "Sorry, real-time 3D view not available,\nPlease, use ZemioX extended version.";

// Yes to the exit question; the run then ends.
Step ExitWithYes(platform::ScriptedDialogs& dialogs, std::function<bool()> ready) {
    return {"Esc, Yes", std::move(ready), [&dialogs] {
                dialogs.msgAnswers.push_back(platform::AnsYes);
                Send(27);
            }};
}

// The editor of kind opened from the geometry window (F6).
Step OpenEditor(EditorKind kind) {
    return {"editor", [] { return WaitsIn(114); },
            [kind] {
                EditorChoice = kind;
                Send(117);
            }};
}

// Whether the texts appear in said in this order (others may come between).
bool InOrder(const std::vector<std::string>& said, const std::vector<std::string>& texts) {
    auto at = said.begin();
    for (const std::string& text : texts) {
        at = std::find(at, said.end(), text);
        if (at == said.end()) return false;
        ++at;
    }
    return true;
}

class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldDir = fs::current_path();
        FreshStart(root.path().string() + "/");
        root.write("models/dipole.nec", kDipole);
        fs::copy_file(fs::path(ZEMIO_SOURCE_DIR) / "help/Zemio.html", root / "Zemio.html");
    }
    void TearDown() override {
        UnloadAllWindows();
        HelpWin::Unload();
        fs::current_path(m_oldDir);
    }

    std::string Model(const std::string& name) const { return (root / ("models/" + name)).string(); }

    // Runs the program on the model through the steps; the first step also
    // starts counting the settings rewrites.
    void Run(const std::string& modelPath, std::vector<Step> steps) {
        steps.front().act = [first = steps.front().act, this] {
            InstallIniHooks([this] {
                ++m_settingsWrites;
                StoreWindowPlaces();
            });
            first();
        };
        Script script(std::move(steps));
        MainLoop(modelPath);
        EXPECT_EQ(script.Pending(), "");
        EXPECT_FALSE(script.Stuck()) << "the loop did not end by itself";
    }

    // A stand-in for a text editor that writes the file it was given into
    // bin/<name>.log.
    std::string Recorder(const std::string& name) const {
        root.write("bin/" + name, "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.log\"\n");
        fs::permissions(root / ("bin/" + name), fs::perms::owner_all, fs::perm_options::add);
        return (root / ("bin/" + name)).string();
    }
    std::string Recorded(const std::string& name) const { return root.read("bin/" + name + ".log"); }

    bool Said(const std::string& text) const { return InOrder(dialogs.messages(), {text}); }

    // The questions said that begin with start, each naming the load the
    // source deleted from kGroups brings back.
    int Asked(const std::string& start) const {
        int n = 0;
        for (const std::string& said : dialogs.messages())
            if (said.rfind(start, 0) == 0) {
                EXPECT_NE(said.find("\nLD 4 2 5 5 500 0\n"), std::string::npos) << said;
                ++n;
            }
        return n;
    }
    // A fresh program on models/groups.nec, written from kGroups.
    void FreshGroups();

    testsupport::TempRoot root{true};
    platform::ScriptedDialogs dialogs;
    int m_settingsWrites = 0;
    fs::path m_oldDir;
};

TEST(CommandLine, PathsSplitIntoFolderNameAndExtension) {
    struct Case {
        const char* commandLine;
        bool ok;
        const char* folder;
        const char* name;
        const char* ext;
    };
    // The folder and extension the settings gave are "/set/" and ".nec".
    const Case cases[] = {
        {"/home/ant/dipole.nec", true, "/home/ant/", "dipole", ".nec"},
        {"\"/home/ant/dipole.NEC\"", true, "/home/ant/", "dipole", ".NEC"},  // case kept
        {"/home/ant/My.Model.nec", true, "/home/ant/", "My.Model", ".nec"},  // last dot
        {"/home/ant/gauge-1.5.ant", true, "/home/ant/", "gauge-1.5", ".ant"},
        {"/home/ant/.hidden.nec", true, "/home/ant/", ".hidden", ".nec"},
        {"\"/my ants/long name.nec\"", true, "/my ants/", "long name", ".nec"},
        {"dipole.out", true, "/set/", "dipole", ".out"},              // no folder: the settings' stays
        {"/dipole.nec", true, "/", "dipole", ".nec"},                 // the root folder
        {"/home/ant/dipole", false, "/home/ant/", "dipole", ".nec"},  // no dot: open dialog
        {"/home/ant/.nec", false, "/home/ant/", ".nec", ".nec"},      // starts with one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        std::string folder = "/set/", name, ext = ".nec";
        EXPECT_EQ(SplitModelPath(CommandLinePath(c.commandLine), folder, name, ext), c.ok);
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(ext, c.ext);
    }
    EXPECT_EQ(CommandLinePath("\""), "\"");
    EXPECT_EQ(CommandLinePath("\"a\" b"), "\"a\" b");  // only a closing quote marks a quoted path
}

TEST_F(MainLoopTest, EveryCodeReachesItsWindowOrMessage) {
    const std::string notepad = Recorder("notepad");
    const std::string wordpad = Recorder("wordpad");
    auto click = [](QPushButton* Gen::*button) {
        return [button] {
            ActWin = kLoopWaits;
            (Gen::Load().*button)->click();
        };
    };
    auto chooseEditor = [](int choice, int code) {
        return [choice, code] {
            EditorChoice = choice;
            Send(code);
        };
    };
    Run(Model("dipole.nec"),
        {
            {"geometry first", [] { return WaitsIn(114) && Shown(G::IfLoaded()); }, Post(115)},
            {"pattern", [] { return WaitsIn(115) && Shown(P::IfLoaded()); }, Post(116)},
            {"line chart", [] { return WaitsIn(116) && Shown(Im::IfLoaded()); }, Post(122)},
            {"Smith chart", [] { return WaitsIn(122) && Shown(Sm::IfLoaded()); }, Post(113)},
            {"main window", [] { return WaitsIn(113) && Shown(M::IfLoaded()); }, Post(120)},
            {"3D notice, then geometry", [&] { return WaitsIn(114) && Said(kNo3D); }, Post(112)},
            // F1 shows the help page over the window that keeps control.
            {"F1: help", [&] { return WaitsIn(114) && HelpShown(); }, Post(121)},
            {"F10 before a run: Generate", [] { return Shown(Gen::IfLoaded()); }, click(&Gen::CmdCan)},
            {"Generate's Exit", [] { return WaitsIn(114); }, Post(118)},
            {"F7", [] { return Shown(Gen::IfLoaded()); }, click(&Gen::CmdGen)},
            {"Generate's run", [] { return WaitsIn(114); }, Post(118)},
            {"F7 again", [] { return Shown(Gen::IfLoaded()); }, click(&Gen::CmdBatch)},
            {"batch window", [] { return WaitsIn(119) && Shown(FrmBat::IfLoaded()); }, Post(116)},
            {"the code after Batch is dropped", [] { return WaitsIn(114); },
             [] {
                 FrmBat::Unload();
                 Send(114);
             }},
            {"card editor", [] { return WaitsIn(114); }, chooseEditor(CardEditor, 117)},
            {"F12 with an editor open", [] { return EditorWaits() && EditorOpen == CardEditor; }, Post(123)},
            {"back to the editor", [&] { return EditorWaits() && Said("Please, close Edit window first."); },
             [] {
                 Ed::Unload();
                 Send(114);
             }},
            {"geometry editor", [] { return WaitsIn(114) && EditorOpen == 0; },
             chooseEditor(GeometryEditor, 117)},
            {"Esc in the geometry editor", [] { return WaitsIn(117) && Shown(Cad::IfLoaded()); }, Post(27)},
            {"grid editor", [] { return WaitsIn(114) && !Cad::IfLoaded(); }, chooseEditor(GridEditor, 117)},
            {"Esc in the grid editor", [] { return WaitsIn(kLoopWaits) && Shown(FrmGrd::IfLoaded()); },
             Post(27)},
            {"Notepad", [] { return WaitsIn(114) && !FrmGrd::IfLoaded(); },
             [&] {
                 NotepadExe = notepad;
                 chooseEditor(0, 117)();
             }},
            {"the listing in WordPad", [&] { return WaitsIn(114) && !Recorded("notepad").empty(); },
             [&] {
                 WordpadExe = wordpad;
                 Send(119);
             }},
            {"Ctrl+F2 chooses the card editor", [&] { return WaitsIn(114) && !Recorded("wordpad").empty(); },
             Post(513)},
            {"the optimizer", [] { return EditorWaits() && EditorChoice == CardEditor; },
             [] { Ed::Unload(); }},
            // The editor's unload asks for the deck to be re-read, which
            // hands control to the geometry window.
            {"the deck re-read", [] { return WaitsIn(114) && !Ed::IfLoaded(); }, Post(123)},
            {"the optimizer waits", [] { return WaitsIn(kLoopWaits) && Shown(Op::IfLoaded()); }, Post('A')},
            {"a code nobody takes: geometry, then Ctrl+S without a listing", [] { return WaitsIn(114); },
             Post(483)},
            {"Ctrl+O", [&] { return WaitsIn(114) && Said("No output-file available"); },
             [&] {
                 dialogs.fileAnswers.push_back(Model("dipole.nec"));
                 Send(479);
             }},
            ExitWithYes(dialogs, [&] { return WaitsIn(114) && dialogs.fileRequests.size() == 1; }),
        });
    // The Generate run says for itself how it went; the loop's own boxes
    // carry the program's title.
    const std::vector<std::string> loopSaid{kNo3D, "Please, Generate NEC-data first.",
                                            "Please, close Edit window first.", "No output-file available",
                                            kExitQuestion};
    EXPECT_TRUE(InOrder(dialogs.messages(), loopSaid)) << ::testing::PrintToString(dialogs.messages());
    for (const auto& call : dialogs.calls) {
        if (std::find(loopSaid.begin(), loopSaid.end(), call.text) != loopSaid.end()) {
            EXPECT_EQ(call.title, "Zemio") << call.text;
        }
    }
    EXPECT_EQ(Recorded("notepad"), Model("dipole.nec"));
    EXPECT_EQ(Recorded("wordpad"), RootDir + "out/dipole.out");
    EXPECT_EQ(m_settingsWrites, 1);
}

TEST_F(MainLoopTest, ListingIsShownAtOnceAndCtrlSMovesItAway) {
    fs::copy_file(testsupport::DataPath("reader/dipole-fs.out"), root / "out/dipole.out");
    int outLoadedAtStart = 0;
    Run(Model("dipole.nec"), {
                                 {"results at once", [] { return WaitsIn(114); },
                                  [&] {
                                      outLoadedAtStart = OutLoaded;
                                      Send(121);
                                  }},
                                 {"network calculator",
                                  [] { return WaitsIn(kLoopWaits) && Shown(FrmNet::IfLoaded()); }, Post(114)},
                                 {"Ctrl+S", [] { return WaitsIn(114); },
                                  [&] {
                                      dialogs.fileAnswers.push_back((root / "out/kept.out").string());
                                      Send(483);
                                  }},
                                 ExitWithYes(dialogs, [] { return WaitsIn(114) && OutLoaded == 0; }),
                             });
    EXPECT_EQ(outLoadedAtStart, -1);
    EXPECT_FALSE(fs::exists(root / "out/dipole.out"));
    EXPECT_TRUE(fs::exists(root / "out/kept.out"));
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].folder, RootDir + "out/");
    EXPECT_EQ(dialogs.fileRequests[0].fileName.rfind("dipole", 0), 0u) << dialogs.fileRequests[0].fileName;
}

// F6 with the text editor: when no editor could show the deck, the box
// says so and the run's results stay on screen (nothing was re-read).
TEST_F(MainLoopTest, F6WhoseEditorCannotStartKeepsTheResults) {
    fs::copy_file(testsupport::DataPath("reader/dipole-fs.out"), root / "out/dipole.out");
    testsupport::EnvVar path{"PATH", std::getenv("PATH")};
    setenv("PATH", (root / "bin").c_str(), 1);  // no desktop opener either
    root.write("bin/broken-editor", "#!/bin/sh\nexit 1\n");
    fs::permissions(root / "bin/broken-editor", fs::perms::owner_all);
    const std::string failed = "The file could not be shown:\n" + Model("dipole.nec") + "\n\n" +
                               (root / "bin/broken-editor").string() + " failed to open it.";
    int outLoadedAfter = 0;
    Run(Model("dipole.nec"), {
                                 {"results at once", [] { return WaitsIn(114) && OutLoaded; },
                                  [&] {
                                      NotepadExe = (root / "bin/broken-editor").string();
                                      EditorChoice = 0;
                                      Send(117);
                                  }},
                                 ExitWithYes(dialogs,
                                             [&] {
                                                 outLoadedAfter = OutLoaded;
                                                 return WaitsIn(114) && Said(failed);
                                             }),
                             });
    EXPECT_EQ(outLoadedAfter, -1) << "the results stay";
    EXPECT_TRUE(fs::exists(root / "out/dipole.out"));
}

// Regression: with a listing open, Ctrl+F3 read the deck over the results
// (the main window's fields empty), and F11 then drew the listing's locus
// and its "Imp. :" readout, F5 its curves, under a model that had no
// results (the deck's own FR card counts the steps, the table still held
// the listing's). After the deck is read over the results, F11 and F5 show
// the charts of the model loaded, as for a deck without results.
TEST_F(MainLoopTest, ADeckReadOverTheResultsLeavesNoWindowShowingThem) {
    root.write("models/sweep.nec",
               "CM Half-wave dipole, 11-step sweep 13.2..15.2 MHz, horizontal cut RP per step\r\nCE\r\n"
               "SY len=5.2\r\nGW 1 21 0 -len 0 0 len 0 0.001\r\nGE 0\r\nFR 0 11 0 0 13.2 0.2\r\n"
               "EX 0 1 11 0 1 0\r\nRP 0 1 37 1000 90 0 0 10\r\nEN\r\n");
    fs::copy_file(testsupport::DataPath("reader/dipole-sweep.out"), root / "out/sweep.out");
    std::string withResults, afterRead;
    const auto chartSays = [](const std::string& text) {
        for (const ChartItem& item : Im::IfLoaded()->Drawn().Box[0])
            if (item.kind == ChartItem::Text && item.text == text) return true;
        return false;
    };
    const char* const kNoData = "No frequency/evaluation data available";
    bool curvesBefore = false, noDataAfter = false;
    Run(Model("sweep.nec"),
        {
            {"results at once", [] { return WaitsIn(114) && OutLoaded && NrSteps == 11; }, Post(116)},
            {"the line chart of the results", [] { return WaitsIn(116); },
             [&] {
                 curvesBefore = !chartSays(kNoData);
                 Send(122);
             }},
            {"the Smith chart of the results", [] { return WaitsIn(122) && Shown(Sm::IfLoaded()); },
             [&] {
                 withResults = Sm::IfLoaded()->TxtZ1a->text().toStdString();
                 Send(514);  // Ctrl+F3: the geometry editor reads the deck
             }},
            {"the deck read over the results",
             [] { return Shown(Cad::IfLoaded()) && !OutLoaded && WaitsIn(117); }, Post(122)},
            {"F11 again", [] { return WaitsIn(122) && Shown(Sm::IfLoaded()); },
             [&] {
                 afterRead = Sm::IfLoaded()->TxtZ1a->text().toStdString();
                 Send(116);
             }},
            {"F5 again", [] { return WaitsIn(116); },
             [&] { noDataAfter = Im::IfLoaded() && chartSays(kNoData); }},
            ExitWithYes(dialogs, [] { return true; }),
        });
    EXPECT_TRUE(curvesBefore);
    EXPECT_TRUE(withResults.starts_with("Imp. : ")) << withResults;
    EXPECT_NE(withResults, "Imp. : 0 + j 0 ohm");
    EXPECT_EQ(NrSteps, 11) << "the deck's own steps";
    EXPECT_EQ(afterRead, "Imp. : 0 + j 0 ohm") << "as for a deck without results";
    EXPECT_TRUE(noDataAfter);
}

// A listing that ended in the engine's geometry error holds no results: the
// deck is shown in its place, and F10 asks for a run, as before any run.
TEST_F(MainLoopTest, F10AfterAGeometryErrorAsksForARun) {
    fs::copy_file(testsupport::DataPath("reader/err-below-ground.out"), root / "out/dipole.out");
    auto click = [](QPushButton* Gen::*button) {
        return [button] {
            ActWin = kLoopWaits;
            (Gen::Load().*button)->click();
        };
    };
    bool networkShown = false;
    Run(Model("dipole.nec"),
        {
            {"the deck in the failed listing's place",
             [] { return WaitsIn(114) && OutLoaded == 0 && M::IfLoaded()->TxtImp->text().isEmpty(); },
             Post(121)},
            {"Generate instead",
             [&] {
                 networkShown |= FrmNet::IfLoaded() != nullptr;
                 return Shown(Gen::IfLoaded());
             },
             click(&Gen::CmdCan)},
            ExitWithYes(dialogs, [] { return WaitsIn(114); }),
        });
    EXPECT_TRUE(Said("Please, Generate NEC-data first.")) << ::testing::PrintToString(dialogs.messages());
    EXPECT_FALSE(networkShown);
    EXPECT_FALSE(FrmNet::IfLoaded());
}

// The matching window left open while the deck was read again (no output):
// its focus asks for a run; Exit in the Generate dialog then hands over to
// the geometry window, and the window system's focus, which goes back to a
// window still shown, no longer brings the box and the dialog back.
TEST_F(MainLoopTest, ExitInGenerateLeavesTheMatchingWindowsLoop) {
    const auto claims = [] {
        // The window system gives the focus back to a shown matching window.
        if (FrmNet* network = FrmNet::IfLoaded(); network && network->isVisible()) {
            QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(network->Control("CmbTyp"), &in);
        }
    };
    const std::string ask = "Please, Generate NEC-data first.";
    int asked = 0;
    Run(Model("dipole.nec"),
        {
            {"the deck, the matching window still open", [] { return WaitsIn(114) && OutLoaded == 0; },
             [] {
                 FrmNet::Load().ShowNormal();
                 Send(121);  // its focus
             }},
            {"Exit in Generate", [] { return Shown(Gen::IfLoaded()); },
             [] {
                 ActWin = kLoopWaits;
                 Gen::Load().CmdCan->click();
             }},
            {"the focus goes back", [] { return !Gen::IfLoaded(); }, claims},
            // Once more where the geometry window waits; a dialog shown
            // again (the fault) is left at once, so that the count says it.
            {"the geometry window waits", [] { return WaitsIn(114) || Shown(Gen::IfLoaded()); },
             [&] {
                 if (Gen* again = Gen::IfLoaded()) {
                     ActWin = kLoopWaits;
                     again->CmdCan->click();
                 }
                 claims();
             }},
            ExitWithYes(dialogs,
                        [&] {
                            const std::vector<std::string> said = dialogs.messages();
                            asked = static_cast<int>(std::count(said.begin(), said.end(), ask));
                            return WaitsIn(114) && Shown(G::IfLoaded()) && !Gen::IfLoaded();
                        }),
        });
    EXPECT_EQ(asked, 1) << ::testing::PrintToString(dialogs.messages());
    ASSERT_TRUE(FrmNet::IfLoaded()) << "the window keeps its values";
    EXPECT_FALSE(FrmNet::IfLoaded()->isVisible());
}

TEST_F(MainLoopTest, EscWithUnsavedEditsReturnsToTheEditorAndNoReloads) {
    Run(Model("dipole.nec"),
        {
            {"geometry editor", [] { return WaitsIn(114); },
             [] {
                 EditorChoice = GeometryEditor;
                 Send(117);
             }},
            {"the editor hands over, still open", [] { return WaitsIn(117); }, Post(114)},
            {"Esc with unsaved edits", [] { return WaitsIn(114) && Shown(Cad::IfLoaded()); },
             [] {
                 DeckDirty = -1;
                 Send(27);
             }},
            {"back in the editor, no question", [&] { return WaitsIn(117) && dialogs.messages().empty(); },
             [] {
                 DeckDirty = 0;  // the editor settled its changes
                 Send(122);
             }},
            {"Esc, No", [] { return WaitsIn(122) && Shown(Sm::IfLoaded()); },
             [&] {
                 dialogs.msgAnswers.push_back(platform::AnsNo);
                 Send(27);
             }},
            // The reload unloads the Smith chart window, as every load does.
            ExitWithYes(dialogs,
                        [&] { return WaitsIn(114) && !Sm::IfLoaded() && dialogs.messages().size() == 1; }),
        });
    EXPECT_EQ(dialogs.messages(), (std::vector<std::string>{kExitQuestion, kExitQuestion}));
    EXPECT_EQ(dialogs.calls[0].buttons, platform::MbYesNo + platform::MbQuestion);
    EXPECT_EQ(m_settingsWrites, 1);
}

TEST_F(MainLoopTest, ClosingTheMainWindowWritesTheSettingsOnceWithoutTheQuestion) {
    Run(Model("dipole.nec"), {{"close", [] { return WaitsIn(114); }, [] { M::IfLoaded()->close(); }}});
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(m_settingsWrites, 1);
}

TEST_F(MainLoopTest, AMovedWindowReopensWhereItWasAcrossARestart) {
    Run(Model("dipole.nec"),
        {
            {"move and close the geometry window", [] { return WaitsIn(114) && Shown(G::IfLoaded()); },
             [] {
                 G::IfLoaded()->Move(1500, 1200, 4995, 4500);
                 G::IfLoaded()->close();
             }},
            ExitWithYes(dialogs, [] { return WaitsIn(114) && !G::IfLoaded(); }),
        });
    EXPECT_NE(root.read("exe/Zemio.ini").find("FK03=1200,1500,4500,4995"), std::string::npos);

    UnloadAllWindows();
    FreshStart(RootDir);
    platform::TwipsRect place;
    Run(Model("dipole.nec"), {ExitWithYes(dialogs, [&] {
            if (!WaitsIn(114) || !Shown(G::IfLoaded())) return false;
            const G& geometry = *G::IfLoaded();
            place = {geometry.Left(), geometry.Top(), geometry.Width(), geometry.Height()};
            return true;
        })});
    EXPECT_EQ(place.left, 1500);
    EXPECT_EQ(place.top, 1200);
    EXPECT_EQ(place.width, 4995);
    EXPECT_EQ(place.height, 4500);
}

TEST_F(MainLoopTest, AListingAsTheModelIsShownButNeitherRunNorMatched) {
    fs::copy_file(testsupport::DataPath("reader/dipole-fs.out"), root / "models/dipole.out");
    const std::string wordpad = Recorder("wordpad");
    const char* const kNetworkFound = "Matching network found, use default 'Generate (F7)' command first.";
    Run(Model("dipole.out"),
        {
            // A Generate dialog shown here would never be closed: the run
            // would get stuck.
            {"F7 does nothing", [] { return WaitsIn(114) && OutLoaded == -1; }, Post(118)},
            {"F8 shows the model file itself", [&] { return WaitsIn(114); },
             [&] {
                 WordpadExe = wordpad;
                 Send(119);
             }},
            {"F10 with a network on the feed", [&] { return WaitsIn(114) && !Recorded("wordpad").empty(); },
             [] {
                 SrcTab.Tag[1] = 9999;
                 MatchTool = 0;
                 Send(121);
             }},
            {"F10, stub calculator", [&] { return WaitsIn(114) && Said(kNetworkFound); },
             [] {
                 MatchTool = 2;
                 Send(121);
             }},
            {"stub calculator", [] { return WaitsIn(kLoopWaits) && Shown(FrmStb::IfLoaded()); }, Post(114)},
            {"F6 on a file that is gone: the open dialog", [&] { return WaitsIn(114); },
             [&] {
                 fs::remove(root / "models/dipole.out");
                 dialogs.fileAnswers.push_back(Model("dipole.nec"));
                 Send(117);
             }},
            ExitWithYes(dialogs,
                        [&] { return WaitsIn(114) && dialogs.fileRequests.size() == 1 && OutLoaded == 0; }),
        });
    EXPECT_EQ(Recorded("wordpad"), Model("dipole.out"));
    EXPECT_FALSE(Gen::IfLoaded());
}

// A regression: F12 on an engine listing left its code in the mailbox, so
// the loop dispatched it again at once, forever, without waiting.
TEST_F(MainLoopTest, F12OnAListingWaitsForTheNextCode) {
    fs::copy_file(testsupport::DataPath("reader/dipole-fs.out"), root / "models/dipole.out");
    Run(Model("dipole.out"), {
                                 {"F12", [] { return WaitsIn(114); }, Post(123)},
                                 {"waits", [] { return WaitsIn(kLoopWaits); }, Post(116)},
                                 ExitWithYes(dialogs, [] { return WaitsIn(116) && Shown(Im::IfLoaded()); }),
                             });
    EXPECT_FALSE(Op::IfLoaded());
}

// A regression: closing the main window while an editor held unsaved
// changes sent the exit back to the editor, and the editor back to the
// exit, without end.
TEST_F(MainLoopTest, ClosingTheMainWindowWithUnsavedEditsEndsOnce) {
    Run(Model("dipole.nec"),
        {
            {"geometry editor", [] { return WaitsIn(114); },
             [] {
                 EditorChoice = GeometryEditor;
                 Send(117);
             }},
            // The editor asks once before its changes go; No drops them.
            {"close with unsaved edits", [] { return WaitsIn(117) && Shown(Cad::IfLoaded()); },
             [&] {
                 DeckDirty = -1;
                 dialogs.msgAnswers.push_back(platform::AnsNo);
                 M::IfLoaded()->close();
             }},
        });
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"NEC input-file has changed, save changes ? "});
    EXPECT_EQ(m_settingsWrites, 1);
    EXPECT_FALSE(Cad::IfLoaded());
    EXPECT_EQ(EditorOpen, 0);
    EXPECT_EQ(DeckDirty, 0);
}

// A regression: the load step handed control back to the active window by
// overwriting the mailbox, so a key pressed while it drew the windows (F11
// here, in the main window it had just drawn) was lost; and a key given
// right after the one that started the step (within the same pump of the
// main window's wait) was lost to the step's mark. Each key of the table is
// acted on once the step is done, its window in control.
TEST_F(MainLoopTest, AKeyGivenAroundTheLoadStepIsActedOn) {
    struct KeyCase {
        const char* name;
        int keyCode, shift;
        int window;  // the window code whose loop then runs
    } const keys[] = {
        {"F11", 122, 0, 122},
        {"F4", 115, 0, 115},
        {"F5", 116, 0, 116},
        {"Ctrl+F3", 114, 2, 117},
    };
    for (const KeyCase& key : keys) {
        for (const bool samePump : {false, true}) {
            SCOPED_TRACE(std::string(key.name) +
                         (samePump ? " with Ctrl+S" : " while the windows are drawn"));
            UnloadAllWindows();
            FreshStart(root.path().string() + "/");
            dialogs.calls.clear();
            int ranIn = 0;
            const auto give = [&key] { PostKey(key.keyCode, key.shift); };
            std::vector<Step> steps{
                {"Ctrl+S without a listing: the load step follows", [] { return WaitsIn(114); },
                 [&] {
                     Send(483);
                     if (samePump) give();
                 }},
                {"acted on, or lost", [&] { return WaitsIn(key.window) || WaitsIn(114); },
                 [&] {
                     ranIn = ActWin;
                     // The geometry editor closes on Esc; elsewhere it asks to exit.
                     if (!Cad::IfLoaded()) dialogs.msgAnswers.push_back(platform::AnsYes);
                     Send(27);
                 }},
            };
            if (key.window == 117)
                steps.push_back(ExitWithYes(dialogs, [] { return WaitsIn(114) && !Cad::IfLoaded(); }));
            if (!samePump)
                steps.insert(steps.begin() + 1,
                             {"the key while the windows are drawn",
                              [&] { return Said("No output-file available") && ActWin == 113; }, give});
            Run(Model("dipole.nec"), std::move(steps));
            EXPECT_EQ(ranIn, key.window) << "the key given around the load step was lost";
        }
    }
}

// A window the user chose while the main window's loop waited (a pager's
// choice, its claim of control) and closed once the wait had given the
// claim, before the loop acted on it (Alt+F4 typed at once): the loop goes
// on in the main window, and the window stays closed.
TEST_F(MainLoopTest, AWindowClosedAsTheLoopTakesItsClaimStaysClosed) {
    fs::copy_file(testsupport::DataPath("reader/dipole-fs.out"), root / "out/dipole.out");
    struct Chosen {
        int code;
        std::function<QWidget*()> window;
    } const windows[] = {
        {114, [] { return static_cast<QWidget*>(G::IfLoaded()); }},
        {115, [] { return static_cast<QWidget*>(P::IfLoaded()); }},
        {122, [] { return static_cast<QWidget*>(Sm::IfLoaded()); }},
    };
    std::vector<int> acted;
    WatchCommands([&acted](int code) { acted.push_back(code); });
    // (Any loop waits: the steps go on after a window that came back.)
    const auto waits = [] { return KeyQueue[0] == 0 && KeyQueue[1] == 0 && ActWin != kLoopWaits; };
    std::vector<Step> steps{{"results", [] { return WaitsIn(114); }, Post(113)}};
    for (const Chosen& w : windows) {
        steps.push_back({"opened", waits, Post(w.code)});
        steps.push_back(
            {"the main window again", [&w] { return WaitsIn(w.code) && Shown(w.window()); }, Post(113)});
        steps.push_back({"chosen", [] { return WaitsIn(113); }, [&w] { ClaimControl(w.code, true); }});
        steps.push_back({"closed as the wait gave the claim",
                         [&w] { return ChoiceGiven() && KeyQueue[0] == w.code; },
                         [&w, &acted] {
                             acted.clear();
                             w.window()->close();
                         }});
        steps.push_back({"acted on",
                         [&acted] { return !acted.empty() && acted.back() != 0 && WaitsIn(acted.back()); },
                         [&w, &acted] {
                             EXPECT_EQ(acted, std::vector<int>{113}) << w.code;
                             EXPECT_FALSE(Shown(w.window())) << w.code;
                         }});
    }
    steps.push_back(ExitWithYes(dialogs, waits));
    Run(Model("dipole.nec"), std::move(steps));
    WatchCommands({});
}

TEST_F(MainLoopTest, AModelThatCannotBeConvertedGoesBackToTheOpenDialog) {
    root.write("models/yagi.ez", std::string(170, 'x'));  // no EZnec format version
    Run(Model("yagi.ez"), {{"open dialog cancelled", [] { return true; }, [] {}}});
    // The converter said why; cancelling the dialog with nothing loaded ends.
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"Not a valid EZnec file:\n" + Model("yagi.ez")});
    EXPECT_FALSE(fs::exists(root / "models/yagi.nec"));
    EXPECT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(m_settingsWrites, 0);
}

}  // namespace

namespace {

// Cancel at an editor's save question on the way out keeps the program, the
// editor and its edits; No then ends the program.
TEST_F(MainLoopTest, CancelAtTheSaveQuestionOfTheMainWindowsCloseKeepsTheEdits) {
    struct Case {
        EditorKind editor;
        const char* question;
        std::function<bool()> open;
    };
    const Case cases[] = {
        {CardEditor, "Nec input file has changed, save changes ? ", [] { return EditorWaits(); }},
        {GeometryEditor, "NEC input-file has changed, save changes ? ",
         [] { return WaitsIn(117) && Shown(Cad::IfLoaded()); }},
        {GridEditor, "Nec-file has changed, save changes ? ",
         [] { return WaitsIn(kLoopWaits) && Shown(FrmGrd::IfLoaded()); }},
    };
    const auto editorShown = [] {
        return Shown(Ed::IfLoaded()) || Shown(Cad::IfLoaded()) || Shown(FrmGrd::IfLoaded());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        UnloadAllWindows();
        FreshStart(root.path().string() + "/");
        m_settingsWrites = 0;
        dialogs.calls.clear();
        const std::string deck = root.read("models/dipole.nec");
        bool keptAfterCancel = false;
        Run(Model("dipole.nec"),
            {
                OpenEditor(c.editor),
                {"close with unsaved edits, Cancel", c.open,
                 [&] {
                     DeckDirty = -1;
                     dialogs.msgAnswers.push_back(platform::AnsCancel);
                     M::IfLoaded()->close();
                 }},
                {"still there; close again, No",
                 [&] { return dialogs.messages().size() == 1 && dialogs.msgAnswers.empty(); },
                 [&] {
                     keptAfterCancel =
                         Shown(M::IfLoaded()) && editorShown() && DeckDirty == -1 && EditorOpen == c.editor;
                     dialogs.msgAnswers.push_back(platform::AnsNo);
                     M::IfLoaded()->close();
                 }},
            });
        EXPECT_TRUE(keptAfterCancel);
        EXPECT_EQ(dialogs.messages(), (std::vector<std::string>{c.question, c.question}));
        EXPECT_EQ(m_settingsWrites, 1);
        EXPECT_FALSE(editorShown());
        EXPECT_EQ(root.read("models/dipole.nec"), deck);
    }
}

// Two groups of loads with the source between them: the source deleted
// brings the overridden load back, which the check names.
const char* const kGroups =
    "CM groups\r\nCE\r\nGW 1 9 0 0 -0.3 0 0 0.3 0.001\r\nGW 2 9 0.25 0 -0.3 0.25 0 0.3 0.001\r\nGE 0\r\n"
    "LD 4 2 5 5 500 0\r\nEX 0 1 5 0 1 0\r\nLD 4 1 2 2 40 0\r\nFR 0 1 0 0 250\r\nXQ\r\nEN\r\n";

// The editor shown and waiting for a code: in the loop's wait, or its
// activation made it the loop's window (117).
bool EditorWaiting(const QWidget* editor) { return (WaitsIn(kLoopWaits) || WaitsIn(117)) && Shown(editor); }

// Each deck editor on kGroups: when it waits, when it holds the deck read,
// the source deleted in it, and its hand-over of the deck to a run.
struct GroupsEdit {
    EditorKind editor;
    std::function<bool()> waits;    // the editor shown, waiting
    std::function<bool()> holds;    // the editor holds the deck read (before the first edit)
    std::function<void()> deleted;  // the source deleted
    std::function<void()> handOver;
};

std::vector<GroupsEdit> GroupsEdits() {
    return {
        {CardEditor, [] { return EditorWaiting(Ed::IfLoaded()); },
         [] { return Ed::IfLoaded()->Lst->count() == 12; },  // 11 lines and the end line
         [] {
             Ed& ed = *Ed::IfLoaded();
             ed.Lst->clearSelection();
             ed.Lst->setCurrentRow(6);
             ed.SelLine();
             ed.DoKey(446, 0);
         },
         [] { Ed::IfLoaded()->CmdCalc->click(); }},
        {GridEditor, [] { return EditorWaiting(FrmGrd::IfLoaded()); },
         [] { return FrmGrd::IfLoaded()->Deck().Grd[2].Rows() == 3; },  // the source and the input row
         [] {
             FrmGrd::IfLoaded()->Deck().DelRow(2, 1);
             DeckDirty = -1;
         },
         Post(113)},
        {GeometryEditor, [] { return EditorWaiting(Cad::IfLoaded()) && Cad::IfLoaded()->Waiting(); },
         [] { return WirCnt == 2 && SrcCnt == 1; },
         [] {
             SrcCnt = 0;
             DeckDirty = -1;
         },
         Post(113)},
    };
}

void MainLoopTest::FreshGroups() {
    UnloadAllWindows();
    FreshStart(root.path().string() + "/");
    root.write("models/groups.nec", kGroups);
    dialogs.calls.clear();
}

// The deck an editor holds reaches a run or the other windows only through
// the check a save passes. The source between two groups of loads deleted
// brings the overridden load back: each editor's hand-over names it (the
// geometry and grid editors' F2, the card editor's run button); No keeps
// the editor and hands nothing on; Yes hands the deck on, and F7 in the
// main window then asks no more about the same deck. Closing the editor
// with a save asks as the save does, and No keeps the file.
TEST_F(MainLoopTest, EveryRoadOfAnEditorsDeckToARunOrAWindowPassesTheCheck) {
    for (const GroupsEdit& c : GroupsEdits()) {
        SCOPED_TRACE(c.editor);
        FreshGroups();
        const auto cancelGenerate = [] {
            ActWin = kLoopWaits;
            Gen::Load().CmdCan->click();
        };
        std::vector<Step> steps{
            OpenEditor(c.editor),
            {"source deleted, handed over, No", [&] { return c.waits() && c.holds(); },
             [&] {
                 c.deleted();
                 dialogs.msgAnswers.push_back(platform::AnsNo);
                 c.handOver();
             }},
            {"the editor kept, nothing run; handed over, Yes",
             [&] { return Asked("Handed on so") == 1 && dialogs.msgAnswers.empty() && c.waits(); },
             [&] {
                 EXPECT_FALSE(Gen::IfLoaded());
                 dialogs.msgAnswers.push_back(platform::AnsYes);
                 c.handOver();
             }},
        };
        if (c.editor != CardEditor)
            steps.push_back({"F7 in the main window", [] { return WaitsIn(113); }, Post(118)});
        steps.push_back({"Generate, no more asked", [] { return Shown(Gen::IfLoaded()); }, cancelGenerate});
        steps.push_back({"close with a save: Yes, then No to the check",
                         [&] { return !Gen::IfLoaded() && (WaitsIn(113) || WaitsIn(114) || c.waits()); },
                         [&] {
                             dialogs.msgAnswers = {platform::AnsYes, platform::AnsNo};
                             M::IfLoaded()->close();
                         }});
        steps.push_back({"still there; close again, No", [&] { return Asked("Saved so") == 1; },
                         [&] {
                             dialogs.msgAnswers = {platform::AnsNo};
                             M::IfLoaded()->close();
                         }});
        Run(Model("groups.nec"), std::move(steps));
        EXPECT_EQ(Asked("Handed on so"), 2) << ::testing::PrintToString(dialogs.messages());
        EXPECT_EQ(Asked("Saved so"), 1);
        EXPECT_EQ(root.read("models/groups.nec"), kGroups);
    }
}

// Ctrl+O or a recent file in the main window with an editor's unsaved
// changes (the deck handed on as the user went there) asks the editor's
// save question first. A Yes whose save did not happen (No at the check
// that names the load the deleted source brings back) is a Cancel: no open
// dialog, no other model, the editor stays with its changes, the files as
// they were.
TEST_F(MainLoopTest, AnOpenWhoseSaveWasRefusedOpensNothingAndKeepsTheEditor) {
    const std::string dipole = root.read("models/dipole.nec");
    const std::function<void()> opens[] = {
        [] { Press(479); },
        [this] {
            M::Load().AddMenu(Model("dipole.nec"));
            M::Load().MnuFile_Click(1);
        },
    };
    for (const GroupsEdit& c : GroupsEdits())
        for (const std::function<void()>& open : opens) {
            SCOPED_TRACE(c.editor);
            FreshGroups();
            bool kept = false;
            Run(Model("groups.nec"),
                {
                    OpenEditor(c.editor),
                    {"source deleted; to the main window (the deck handed on)",
                     [&] { return c.waits() && c.holds(); },
                     [&] {
                         c.deleted();
                         dialogs.msgAnswers = {platform::AnsYes};
                         Send(113);
                     }},
                    {"opened, Yes, then No at the check", [] { return WaitsIn(113); },
                     [&] {
                         dialogs.msgAnswers = {platform::AnsYes, platform::AnsNo};
                         open();
                     }},
                    {"back in the editor; close, No",
                     [&] { return Asked("Saved so") == 1 && dialogs.msgAnswers.empty() && c.waits(); },
                     [&] {
                         kept = EditorOpen == c.editor && DeckDirty == -1 && dialogs.fileRequests.empty() &&
                                ModelName == "groups";
                         dialogs.msgAnswers = {platform::AnsNo};
                         M::IfLoaded()->close();
                     }},
                });
            EXPECT_TRUE(kept) << "open dialogs: " << dialogs.fileRequests.size() << ", model " << ModelName;
            EXPECT_EQ(root.read("models/groups.nec"), kGroups);
            EXPECT_EQ(root.read("models/dipole.nec"), dipole);
        }
}

}  // namespace

namespace {

// One editor on the deck at a time. The text editor (a stand-in that saves
// the deck with 23 segments once "save" appears beside it, and runs until
// "quit" appears) is opened by F6 and the user comes back; then every way
// to open an editor on the deck is taken in turn: while the text editor
// runs, edited or not, each is refused with a box and starts or opens
// nothing; after it ended, by itself or by a signal (the text editor is
// collected at once, no finished process lingers), each opens its editor on
// the deck as the text editor left it, and each deck editor's save keeps
// the text editor's change.
struct TextEditorState {
    const char* name;
    bool saves;  // the text editor saves a change
    int end;     // -1 it keeps running, 0 it ends by itself, else the signal that ends it
};

class OneEditorTest : public MainLoopTest, public ::testing::WithParamInterface<TextEditorState> {
protected:
    void TearDown() override {
        for (const int pid : Starts()) platform::EndProcessGroup(pid, 100);
        MainLoopTest::TearDown();
    }
    // The processes of the text editor's starts.
    std::vector<int> Starts() const {
        std::vector<int> pids;
        for (const std::string& line : testsupport::TextLines(root.read("bin/text-editor.starts")))
            pids.push_back(std::stoi(line));
        return pids;
    }
    int Boxes() const {
        const std::vector<std::string> said = dialogs.messages();
        return static_cast<int>(std::count_if(said.begin(), said.end(), [](const std::string& text) {
            return text.find("\nis open in a text editor") != std::string::npos;
        }));
    }
};

struct Way {
    const char* name;
    int editor;  // the editor it opens: 0 the text editor, else EditorKind
    std::function<void()> take;
};

TEST_P(OneEditorTest, EveryWayToAnEditorWaitsForTheTextEditor) {
    const TextEditorState& state = GetParam();
    root.write(
        "bin/text-editor",
        "#!/bin/sh\necho $$ >> \"$0.starts\"\nwhile [ ! -e \"$0.quit\" ]; do\n"
        "  if [ -e \"$0.save\" ] && [ ! -e \"$0.saved\" ]; then\n"
        "    sed 's/GW 1 21/GW 1 23/' \"$1\" > \"$1.tmp\" && mv \"$1.tmp\" \"$1\" && : > \"$0.saved\"\n"
        "  fi\n  sleep 0.05\ndone\n");
    fs::permissions(root / "bin/text-editor", fs::perms::owner_all);
    const auto choose = [](int choice) {
        return [choice] {
            EditorChoice = choice;
            Send(117);
        };
    };
    const auto menu = [](int choice) {
        return [choice] {
            EditorChoice = choice;
            ActWin = kLoopWaits;
            M::IfLoaded()->input->trigger();
        };
    };
    // A deck editor first: the deck changed since the loop read it.
    const Way ways[] = {
        {"F6, geometry editor", GeometryEditor, choose(GeometryEditor)},
        {"F6, card editor", CardEditor, choose(CardEditor)},
        {"F6, grid editor", GridEditor, choose(GridEditor)},
        {"F6, text editor", 0, choose(0)},
        {"Ctrl+F1", 0, Post(512)},
        {"Ctrl+F2", CardEditor, Post(513)},
        {"Ctrl+F3", GeometryEditor, Post(514)},
        {"Ctrl+F4", GridEditor, Post(515)},
        {"Edit > Input, text editor", 0, menu(0)},
        {"Edit > Input, card editor", CardEditor, menu(CardEditor)},
    };
    const bool runs = state.end < 0;
    // The wire's card as the text editor left it (the deck editors write TABs).
    const std::regex edited(state.saves ? "GW\\s+1\\s+23\\s" : "GW\\s+1\\s+21\\s");
    const std::string deck = Model("dipole.nec");
    bool deckEditorSeen = false;
    int textEditors = 1;        // the starts expected so far
    int boxes = 0;              // before the way taken
    std::vector<int> segments;  // of the wire in the model each deck editor opened on
    const auto deckEditorOpen = [&] {
        const bool open = Ed::IfLoaded() || Cad::IfLoaded() || FrmGrd::IfLoaded();
        deckEditorSeen |= open;
        return open;
    };
    std::vector<Step> steps{
        {"F6 with the text editor", [] { return WaitsIn(114); },
         [&] {
             NotepadExe = (root / "bin/text-editor").string();
             choose(0)();
         }},
        {"the user comes back", [&] { return Starts().size() == 1; }, Post(114)},
        {"the text editor saves later", [] { return WaitsIn(114); },
         [&] {
             if (state.saves) root.write("bin/text-editor.save", "");
         }},
        {"the text editor ends",
         [&] { return !state.saves || root.read("models/dipole.nec").find("GW 1 23") != std::string::npos; },
         [&] {
             if (state.end > 0) kill(-Starts()[0], state.end);  // its process group
             // It ends by itself; what it starts later ends at once.
             if (state.end >= 0) root.write("bin/text-editor.quit", "");
         }},
        // Collected, not left a finished process; what it started is gone too.
        {"no finished process lingers",
         [&] {
             const int pid = Starts()[0];
             return runs || (!fs::exists("/proc/" + std::to_string(pid)) && kill(-pid, 0) != 0);
         },
         [] {}},
    };
    for (const Way& way : ways) {
        steps.push_back({way.name, [&] { return WaitsIn(114) && !deckEditorOpen(); },
                         [&, take = way.take] {
                             boxes = Boxes();
                             take();
                         }});
        if (runs) {
            steps.push_back({"refused",
                             [&] { return WaitsIn(114) && !deckEditorOpen() && Boxes() == boxes + 1; },
                             [] {}});
            continue;
        }
        if (way.editor == 0) {
            steps.push_back(
                {"the text editor again",
                 [&] { return WaitsIn(114) && static_cast<int>(Starts().size()) == textEditors + 1; },
                 [&] { ++textEditors; }});
            continue;
        }
        // The deck editor's save: Yes to its question when it closes.
        const std::function<bool()> open[] = {
            {},
            [] { return EditorWaits(); },
            [] { return WaitsIn(117) && Shown(Cad::IfLoaded()); },
            [] { return WaitsIn(kLoopWaits) && Shown(FrmGrd::IfLoaded()); }};
        steps.push_back({"its editor, saved and closed", open[way.editor], [&, kind = way.editor] {
                             deckEditorSeen = true;
                             segments.push_back(WireTab.Segs[1]);
                             DeckDirty = -1;
                             dialogs.msgAnswers.push_back(platform::AnsYes);
                             if (kind == CardEditor)
                                 Ed::Unload();
                             else
                                 Send(27);
                         }});
    }
    steps.push_back(ExitWithYes(dialogs, [&] { return WaitsIn(114) && !deckEditorOpen(); }));
    Run(deck, steps);
    EXPECT_EQ(Boxes(), runs ? static_cast<int>(std::size(ways)) : 0)
        << ::testing::PrintToString(dialogs.messages());
    EXPECT_EQ(deckEditorSeen, !runs) << "a deck editor opened over the running text editor, or none after it";
    const auto textWays =
        std::count_if(std::begin(ways), std::end(ways), [](const Way& w) { return w.editor == 0; });
    EXPECT_EQ(static_cast<long>(Starts().size()), runs ? 1 : 1 + textWays) << "text editors started";
    EXPECT_TRUE(std::regex_search(root.read("models/dipole.nec"), edited)) << root.read("models/dipole.nec");
    const auto deckEditorWays = static_cast<long>(std::size(ways)) - textWays;
    EXPECT_EQ(segments, std::vector<int>(runs ? 0 : deckEditorWays, state.saves ? 23 : 21))
        << "a deck editor opened on the model as read before the text editor's save";
}

// The text editor started on the deck (a stand-in that saves a line into
// it in place, then runs) holds it under every other name the main window
// opens it by: a symbolic link, "..", a hard link, its folder reached by
// another path. Ctrl+F2, Ctrl+F3 and Ctrl+F4 each refuse it with the one
// box, no deck editor opens, and the deck keeps the text editor's line and
// its links.
TEST_F(MainLoopTest, TheTextEditorsDeckIsRefusedUnderEveryOtherName) {
    root.write("bin/text-editor",
               "#!/bin/sh\n{ printf 'CM TEXTLINE-Z\\r\\n'; cat \"$1\"; } > \"$0.new\"\n"
               "cat \"$0.new\" > \"$1\"\necho $$ > \"$0.pid\"\n"
               "while [ ! -e \"$0.quit\" ]; do sleep 0.05; done\n");
    fs::permissions(root / "bin/text-editor", fs::perms::owner_all);
    const std::string deck = Model("dipole.nec");
    fs::create_hard_link(deck, Model("dhard.nec"));
    fs::create_symlink(deck, Model("dlink.nec"));
    fs::create_directories(root / "models/sub");
    fs::create_directory_symlink(root / "models", root / "other");
    const std::string names[] = {Model("dlink.nec"), Model("sub/../dipole.nec"), Model("dhard.nec"),
                                 (root / "other/dipole.nec").string()};
    const auto boxes = [this] {
        const std::vector<std::string> said = dialogs.messages();
        return static_cast<int>(std::count_if(said.begin(), said.end(), [](const std::string& text) {
            return text.find("\nis open in a text editor") != std::string::npos;
        }));
    };
    bool deckEditorSeen = false;
    const auto settled = [&](int refused) {
        deckEditorSeen |= Ed::IfLoaded() || Cad::IfLoaded() || FrmGrd::IfLoaded();
        return WaitsIn(114) && boxes() == refused;
    };
    int refused = 0;
    std::vector<Step> steps{
        {"F6 with the text editor", [] { return WaitsIn(114); },
         [&] {
             NotepadExe = (root / "bin/text-editor").string();
             EditorChoice = 0;
             Send(117);
         }},
        {"the user comes back once it saved", [&] { return !root.read("bin/text-editor.pid").empty(); },
         Post(114)},
    };
    for (const std::string& name : names) {
        steps.push_back({"Ctrl+O " + name, [&] { return settled(refused); },
                         [&, name] {
                             dialogs.fileAnswers.push_back(name);
                             Send(479);
                         }});
        for (const int key : {513, 514, 515}) {
            steps.push_back(
                {"key " + std::to_string(key) + " on " + name,
                 [&, name] { return settled(refused) && ModelDir + ModelName + ModelExt == name; },
                 [&, key] {
                     ++refused;
                     Post(key)();
                 }});
        }
    }
    steps.push_back(ExitWithYes(dialogs, [&] { return settled(refused); }));
    Run(deck, steps);
    root.write("bin/text-editor.quit", "");
    const int editor = std::stoi(root.read("bin/text-editor.pid"));
    platform::EndProcessGroup(editor, 100);
    EXPECT_TRUE(testsupport::PollUntil([editor] { return !platform::ProgramRuns(editor); }));
    EXPECT_EQ(boxes(), 12) << ::testing::PrintToString(dialogs.messages());
    EXPECT_FALSE(deckEditorSeen);
    EXPECT_TRUE(root.read("models/dipole.nec").starts_with("CM TEXTLINE-Z\r\n"));
    EXPECT_EQ(fs::hard_link_count(deck), 2u);
}

INSTANTIATE_TEST_SUITE_P(TextEditor, OneEditorTest,
                         ::testing::Values(TextEditorState{"Runs", false, -1},
                                           TextEditorState{"RunsWithASavedChange", true, -1},
                                           TextEditorState{"EndedByItself", true, 0},
                                           TextEditorState{"EndedBySigterm", true, SIGTERM},
                                           TextEditorState{"EndedBySigkill", true, SIGKILL}),
                         [](const ::testing::TestParamInfo<TextEditorState>& info) {
                             return std::string(info.param.name);
                         });

// A file that holds no model says so once, naming the file, and nothing is
// offered a conversion or opened: after an empty or junk deck, a junk AO
// file, an empty EZnec file or an empty or junk listing the open dialog
// follows.
TEST_F(MainLoopTest, FilesThatHoldNoModelAreNamedOnce) {
    const std::string noDeck =
        "\n\nholds no NEC deck: none of its lines begins with a card (CM, GW, EX, FR ...); "
        "it is not opened.";
    const std::string noListing =
        "\n\nholds no NEC output listing (no structure, no card echo, no results); "
        "it is not loaded.";
    const struct {
        const char* name;
        std::string content;
        std::string said;  // after the file's path
    } cases[] = {
        {"empty.nec", "", noDeck},
        {"junk.nec", "hello world\nthis is, no deck\n12 34 foo\n", noDeck},  // LF line ends too
        {"words.nec", "GRASS is green\r\nENTER the name\r\n", noDeck},
        {"wireless.ant", "my antenna\r\nfree\r\nnothing here\r\n",
         "\n\nholds no antenna model: no wires; it is not converted."},
        {"empty.out", "", noListing},
        {"junk.out", "some text\r\nof no engine\r\n", noListing},
        {"blank.ez", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root.write(std::string("models/") + c.name, c.content);
        dialogs.calls.clear();
        dialogs.fileRequests.clear();
        Run(Model(c.name), {{"open dialog cancelled", [] { return true; }, [] {}}});
        const std::string said =
            c.said.empty() ? "Not a valid EZnec file:\n" + Model(c.name) : Model(c.name) + c.said;
        EXPECT_EQ(dialogs.messages(), std::vector<std::string>{said});
        EXPECT_EQ(dialogs.fileRequests.size(), 1u);
        UnloadAllWindows();
    }
}

// After a file that held no model, Cancel in the open dialog goes back to
// the model loaded before.
TEST_F(MainLoopTest, CancelAfterAFileWithoutModelKeepsTheModelLoaded) {
    root.write("models/wireless.ant", "my antenna\r\nfree\r\nnothing here\r\n");
    Run(Model("dipole.nec"),
        {
            {"Ctrl+O: the AO file of no wire, then Cancel", [] { return WaitsIn(114) && WirCnt == 1; },
             [&] {
                 dialogs.fileAnswers.push_back(Model("wireless.ant"));
                 dialogs.fileAnswers.push_back(std::nullopt);
                 Send(479);
             }},
            ExitWithYes(dialogs,
                        [&] { return WaitsIn(114) && dialogs.fileRequests.size() == 2 && WirCnt == 1; }),
        });
    EXPECT_EQ(ModelName + ModelExt, "dipole.nec");
    EXPECT_TRUE(InOrder(dialogs.messages(),
                        {Model("wireless.ant") + "\n\nholds no antenna model: no wires; it is not converted.",
                         kExitQuestion}))
        << ::testing::PrintToString(dialogs.messages());
}

// The most recent file moved away: a start without a model names it and
// shows the open dialog (its old listing is not shown in its place).
TEST_F(MainLoopTest, AVanishedRecentFileIsNamedAtStart) {
    for (const std::string name : {"gone.nec", "gone.ant"}) {
        SCOPED_TRACE(name);
        fs::copy_file(testsupport::DataPath("reader/dipole-fs.out"), root / "out/gone.out",
                      fs::copy_options::overwrite_existing);
        std::string ini;
        std::istringstream lines(root.read("exe/Zemio.ini"));
        for (std::string line; std::getline(lines, line);)
            if (!line.starts_with("MNU")) ini += line + "\n";
        root.write("exe/Zemio.ini", ini + "MNU1=" + Model(name) + "\r\n");
        dialogs.calls.clear();
        dialogs.fileRequests.clear();
        Run("", {{"open dialog cancelled", [] { return true; }, [] {}}});
        EXPECT_EQ(dialogs.messages(),
                  std::vector<std::string>{Model(name) +
                                           "\n\nis gone (moved, renamed or deleted); it is not opened."});
        EXPECT_EQ(dialogs.fileRequests.size(), 1u);
        UnloadAllWindows();
        ResetRecentFiles();
    }
}

}  // namespace
