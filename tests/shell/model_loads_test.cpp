// Every way of loading a model, each after a user's choices in every window
// that keeps one for the model loaded (the second source in the line chart,
// its cursor on step 3, a point of the Smith chart and one added there, the
// pattern window's caption of the last step, the network window on the
// second source's feed): after the load each choice lies within the new
// model, and every window shows what nec2c's own listing gives for it, not
// SWR 999 for a source the model lacks. A road broken on purpose (the
// loads start no choice) is caught by the net, which names what it
// started afresh. And a file that holds no model is refused before the
// model loaded is read again, on every road.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <algorithm>
#include <complex>
#include <optional>
#include <string>
#include <vector>

#include "EngineLoop.h"
#include "model/ui/FrmWir.h"
#include "platform/ui/Grid.h"
#include "platform/ui/PicBox.h"
#include "shell/WindowChoices.h"
#include "shell/lib/ModelChoices.h"
#include "shell/lib/Settings.h"
#include "support/Nec2c.h"
#include "support/Tools.h"
#include "views/charts/ImChart.h"
#include "views/charts/lib/Touchstone.h"

using namespace looptest;

namespace {

// What the windows show of the model loaded, read as the user sees it.
struct Seen {
    std::string model;  // ModelName + ModelExt
    int source = 0, run = 0;
    int cursor = -1;           // the line chart's cursor step on entry
    std::string chartCaption;  // the upper pane's captions, in one text
    std::string swrStep1;      // the upper pane's readout with the cursor on step 1
    bool smithLoaded = false;  // the Smith chart still loaded when the model had loaded
    std::string smithImp;      // "Imp. : ..." on entry
    int smithPoints = -1;
    std::string patternFreq;  // the pattern window's frequency caption
    bool matchingShown = false;
    std::string netR, netX;  // the network window's antenna impedance
    std::string mainImp;
};

// What nec2c's listing of the model now loaded gives: the first source's
// impedance at each step of the sweep of the run shown, the first being the
// main window's; the pattern's frequency caption.
struct Given {
    std::vector<std::complex<double>> z;
    std::string patternFreq;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every key given has been acted on: the window's loop waits again.
bool Settled() { return KeyQueue[0] == 0 && KeyQueue[1] == 0; }

std::string UpperCaptions() {
    std::string texts;
    for (const ChartItem& item : Im::IfLoaded()->Drawn().Box[0])
        if (item.kind == ChartItem::Text) texts += item.text + "|";
    return texts;
}

// The window's "R + j X" after its label, as "R", "X".
std::pair<std::string, std::string> ImpedanceAfter(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos) return {"", ""};
    std::string rest = text.substr(at + label.size());
    return ImpedanceParts(rest.substr(0, rest.find(" ohm")));
}

class ModelLoadsTest : public EngineLoopTest {
protected:
    void SetUp() override {
        EngineLoopTest::SetUp();
        REQUIRE_TOOL("nec2c");
        for (const char* name : {"two-feeds.nec", "one-feed.nec", "two-runs.nec", "one-feed.ant"})
            ModelFrom(fs::path(ZEMIO_SOURCE_DIR) / "tests/data/loads" / name);
        // nec2c's own listings: beside the decks (a listing opened as the
        // model) and in out/ (the model's results, shown at once).
        for (const char* name : {"two-feeds", "one-feed"}) {
            const std::string own = Listing(name);
            root.write(std::string("models/") + name + ".out", own);
            root.write(std::string("out/") + name + ".out", own);
        }
        WatchStrayChoices([this](const std::string& name) { stray.push_back(name); });
    }
    void TearDown() override {
        WatchStrayChoices({});
        HoldModelStarts(false);
        EngineLoopTest::TearDown();
    }

    std::string Model(const std::string& file) const { return (root / "models" / file).string(); }

    std::string Listing(const std::string& name) const {
        fs::create_directories(root / "own");
        return testsupport::Nec2cListing(root / "models" / (name + ".nec"), root / "own" / (name + ".out"));
    }

    // The first source's impedances of count steps of a listing from its
    // input-parameter block first (0-based) on.
    static Given FromListing(const std::string& listing, std::size_t first, std::size_t count,
                             const char* patternFreq) {
        Given given;
        const auto blocks = testsupport::Nec2cInputBlocks(listing);
        EXPECT_GE(blocks.size(), first + count);
        for (std::size_t b = first; b < first + count && b < blocks.size(); ++b)
            given.z.push_back(blocks[b][0].z);
        given.patternFreq = patternFreq;
        return given;
    }

    // The choices a user makes on the model loaded, two sources swept over
    // five steps with a pattern at each, starting once from holds.
    std::vector<Step> MakeChoices(std::function<bool()> from) {
        return {
            {"F5 on the first model", std::move(from), Post(116)},
            {"the second source, the cursor on step 3", [] { return WaitsIn(116); },
             [] {
                 Press(439);  // Ctrl+Right
                 for (int k = 0; k < 3; ++k) Press(39);
             }},
            {"F11", [] { return Settled() && SrcSel == 2 && ImState().CursorStep == 3; }, Post(122)},
            {"the next point, and one added", [] { return WaitsIn(122) && Shown(Sm::IfLoaded()); },
             [] {
                 Press(39);
                 MousePt.x = 30;
                 MousePt.y = 10;
                 Press(245);  // Shift+Ins
             }},
            {"F4", [] { return Settled() && SmithCnt == NrSteps + 1; }, Post(115)},
            {"F10 on the second source's feed",
             [] { return WaitsIn(115) && P::IfLoaded()->TxtFreq->text() == "15 MHz"; }, Post(121)},
            {"the network window, then the geometry window",
             [] { return WaitsIn(kLoopWaits) && Shown(FrmNet::IfLoaded()); }, Post(114)},
        };
    }

    // Reads what every window shows once the model has loaded (loaded holds),
    // then exits. With results, F5 (its cursor moved to step 1), F11, F4 and
    // F10; a deck only has F5 and F4 to show.
    std::vector<Step> ReadWindows(std::function<bool()> loaded, bool results) {
        std::vector<Step> steps{
            {"the new model", std::move(loaded),
             [this] {
                 seen.model = ModelName + ModelExt;
                 seen.source = SrcSel;
                 seen.run = RunShown;
                 seen.smithLoaded = Sm::Loaded();
                 seen.matchingShown = Shown(FrmNet::IfLoaded()) || Shown(FrmStb::IfLoaded());
                 seen.mainImp = Text(M::IfLoaded()->TxtImp);
                 Send(116);
             }},
            {"F5", [] { return WaitsIn(116); },
             [this, results] {
                 seen.cursor = ImState().CursorStep;
                 seen.chartCaption = UpperCaptions();
                 if (results)
                     Press(39);
                 else
                     Send(115);
             }},
        };
        if (results) {
            steps.push_back({"its cursor on step 1",
                             [] {
                                 return Settled() && ImState().CursorStep == 1 &&
                                        Im::IfLoaded()->Drawn().Lab[1].shown;
                             },
                             [this] {
                                 seen.swrStep1 = Im::IfLoaded()->Drawn().Lab[1].text;
                                 Send(122);
                             }});
            steps.push_back({"F11", [] { return WaitsIn(122) && Shown(Sm::IfLoaded()); },
                             [this] {
                                 seen.smithImp = Sm::IfLoaded()->TxtZ1a->text().toStdString();
                                 seen.smithPoints = SmithCnt;
                                 Send(115);
                             }});
        }
        steps.push_back({"F4", [] { return WaitsIn(115); },
                         [this, results] {
                             seen.patternFreq = P::IfLoaded()->TxtFreq->text().toStdString();
                             Send(results ? 121 : 114);
                         }});
        if (results)
            steps.push_back({"F10", [] { return WaitsIn(kLoopWaits) && Shown(FrmNet::IfLoaded()); },
                             [this] {
                                 const FrmNet& net = *FrmNet::IfLoaded();
                                 seen.netR = net.Control<QLineEdit>("TxtZant(1)")->text().toStdString();
                                 seen.netX = net.Control<QLineEdit>("TxtZant(2)")->text().toStdString();
                                 Send(114);
                             }});
        steps.push_back(ExitWithYes([] { return WaitsIn(114); }));
        return steps;
    }

    // Every window within the model now loaded, which the listing gives
    // (no value given: a deck without results).
    void ExpectWithin(const std::optional<Given>& given, int run = 1) {
        EXPECT_EQ(seen.source, 1);
        EXPECT_EQ(seen.cursor, 0);
        EXPECT_FALSE(Has(seen.chartCaption, "[Src")) << seen.chartCaption;
        EXPECT_FALSE(seen.smithLoaded);
        EXPECT_FALSE(seen.matchingShown);
        if (!given) {
            EXPECT_EQ(seen.mainImp, "");
            EXPECT_EQ(seen.patternFreq, "");
            return;
        }
        EXPECT_EQ(seen.run, run);
        ASSERT_GE(given->z.size(), 2u);
        ExpectImpedance(seen.mainImp, given->z[0]);
        // The sweep's first step in the line chart and the Smith chart.
        ExpectShows(seen.swrStep1, Swr(given->z[0], 50));
        const auto [r, x] = ImpedanceAfter(seen.smithImp, "Imp. : ");
        ExpectShows(r, given->z[0].real());
        ExpectShows(x, given->z[0].imag());
        EXPECT_EQ(seen.smithPoints, static_cast<int>(given->z.size()));
        EXPECT_EQ(seen.patternFreq, given->patternFreq);
        // The network window's boxes hold four characters ("-1e3" for
        // -1034): within a twentieth.
        EXPECT_NEAR(std::stod(seen.netR), given->z[0].real(), 0.05 * std::abs(given->z[0].real()))
            << seen.netR;
        EXPECT_NEAR(std::stod(seen.netX), given->z[0].imag(), 0.05 * std::abs(given->z[0].imag()))
            << seen.netX;
    }

    // The run the script's last step ends: the model is loaded and the
    // loop waits in the geometry window or the main window.
    static std::function<bool()> LoadedAs(std::string name, int outLoaded) {
        return [name, outLoaded] {
            return (WaitsIn(114) || WaitsIn(113)) && ModelName + ModelExt == name && OutLoaded == outLoaded;
        };
    }

    Given OneFeed() const { return FromListing(root.read("own/one-feed.out"), 0, 3, "7.2 MHz"); }

    Seen seen;
    std::vector<std::string> stray;
};

// From the two-source model (its listing in out/, shown at once) to the
// one-source model, by each road that reads another model or the same
// model anew; the choices made before the road.
TEST_F(ModelLoadsTest, EveryRoadStartsEveryWindowsChoiceWithinTheNewModel) {
    const auto fromTwo = [] { return LoadedAs("two-feeds.nec", -1)() || LoadedAs("two-feeds.out", -1)(); };
    struct Road {
        const char* name;
        std::string start;                        // the command line
        std::function<std::vector<Step>()> take;  // from the choices made to the new model
        std::function<bool()> loaded;
        bool results;
    };
    const std::vector<Road> roads{
        {"Ctrl+O, a listing", Model("two-feeds.nec"),
         [this] {
             return std::vector<Step>{{"Ctrl+O", [] { return WaitsIn(114); },
                                       [this] {
                                           dialogs.fileAnswers.push_back(Model("one-feed.out"));
                                           Send(479);
                                       }}};
         },
         LoadedAs("one-feed.out", -1), true},
        {"a recent file", Model("two-feeds.nec"),
         [] {
             return std::vector<Step>{{"File > the second recent file", [] { return WaitsIn(114); },
                                       [] {
                                           // The one-source deck below the model shown.
                                           M& main = *M::IfLoaded();
                                           main.AddMenu(RootDir + "models/one-feed.nec");
                                           main.AddMenu(RootDir + "models/two-feeds.nec");
                                           main.MnuFile_Click(2);
                                       }}};
         },
         LoadedAs("one-feed.nec", -1), true},
        {"a deck read over the listing (I in the geometry window)", Model("two-feeds.nec"),
         [] {
             return std::vector<Step>{{"I", [] { return WaitsIn(114); }, Key(73)}};
         },
         LoadedAs("two-feeds.nec", 0), false},
        {"an editor's reload (the card editor closed)", Model("two-feeds.nec"),
         [] {
             return std::vector<Step>{
                 {"Ctrl+F2", [] { return WaitsIn(114); }, Post(513)},
                 {"the card editor closed",
                  [] { return Shown(Ed::IfLoaded()) && EditorOpen == CardEditor && Settled(); },
                  [] { Ed::Unload(); }}};
         },
         LoadedAs("two-feeds.nec", 0), false},
        {"the deck beside a listing opened as the model (I)", Model("two-feeds.out"),
         [] {
             return std::vector<Step>{{"I", [] { return WaitsIn(114); }, Key(73)}};
         },
         LoadedAs("two-feeds.nec", 0), false},
        {"a batch row", Model("two-feeds.nec"),
         [] {
             return std::vector<Step>{{"F7", [] { return WaitsIn(114); }, Post(118)},
                                      {"Batch", [] { return Shown(Gen::IfLoaded()); },
                                       [] {
                                           ActWin = kLoopWaits;
                                           Gen::IfLoaded()->CmdBatch->click();
                                       }},
                                      {"the one-source row loaded, the batch window closed",
                                       [] { return WaitsIn(119) && Shown(FrmBat::IfLoaded()); },
                                       [] {
                                           FrmBat& batch = *FrmBat::IfLoaded();
                                           batch.AddFile(RootDir + "models/", "one-feed.nec");
                                           batch.GrdBat->SetRow(1);
                                           batch.GrdBat_DblClick();
                                           FrmBat::Unload();
                                           Send(114);
                                       }}};
         },
         LoadedAs("one-feed.nec", -1), true},
        {"a conversion (Ctrl+O, an AO file)", Model("two-feeds.nec"),
         [this] {
             return std::vector<Step>{{"Ctrl+O", [] { return WaitsIn(114); },
                                       [this] {
                                           dialogs.fileAnswers.push_back(Model("one-feed.ant"));
                                           Send(479);
                                       }}};
         },
         LoadedAs("one-feed.nec", 0), false},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        seen = {};
        stray.clear();
        // The AO file converted into a deck of its own, without results.
        const bool conversion = Has(road.name, "conversion");
        if (conversion) {
            fs::remove(root / "models/one-feed.nec");
            fs::remove(root / "out/one-feed.out");
        }
        std::vector<Step> steps = MakeChoices(fromTwo);
        for (Step& step : road.take()) steps.push_back(std::move(step));
        for (Step& step : ReadWindows(road.loaded, road.results)) steps.push_back(std::move(step));
        Run(road.start, std::move(steps));
        ExpectWithin(road.results ? std::optional<Given>(OneFeed()) : std::nullopt);
        EXPECT_EQ(stray, std::vector<std::string>{}) << "the net caught what the step should have started";
        UnloadAllWindows();
        if (conversion) {
            ModelFrom(fs::path(ZEMIO_SOURCE_DIR) / "tests/data/loads/one-feed.nec");
            root.write("out/one-feed.out", root.read("models/one-feed.out"));
        }
    }
}

// The roads that start the program or run the engine: the command line
// after a run of the program that made the choices; F7 after the deck was
// changed to one source; R to the next run of a listing of two.
TEST_F(ModelLoadsTest, TheCommandLineARunAndTheNextRunStartTheChoicesToo) {
    {
        SCOPED_TRACE("the command line");
        std::vector<Step> steps = MakeChoices(LoadedAs("two-feeds.nec", -1));
        steps.push_back(ExitWithYes([] { return WaitsIn(114); }));
        Run(Model("two-feeds.nec"), std::move(steps));
        UnloadAllWindows();
        ASSERT_EQ(SrcSel, 2);  // what the cells hold when the next start reads its model
        seen = {};
        Run(Model("one-feed.nec"), ReadWindows(LoadedAs("one-feed.nec", -1), true));
        ExpectWithin(OneFeed());
        UnloadAllWindows();
    }
    {
        SCOPED_TRACE("F7 on the deck changed from outside");
        seen = {};
        fs::remove(root / "out/two-feeds.out");
        std::vector<Step> steps{
            {"the deck", LoadedAs("two-feeds.nec", 0), Post(118)},
            {"Generate", [] { return Shown(Gen::IfLoaded()); }, [] { ClickGenerate(kOriginalFile); }},
        };
        for (Step& step : MakeChoices(LoadedAs("two-feeds.nec", -1))) steps.push_back(std::move(step));
        // The network window closed first: one left open keeps its inputs
        // over a run of its model, for the network handed over to the run.
        steps.push_back({"the one-source deck saved by another program, F7", [] { return WaitsIn(114); },
                         [this] {
                             FrmNet::Unload();
                             root.write("models/two-feeds.nec", root.read("models/one-feed.nec"));
                             Send(118);
                         }});
        steps.push_back(
            {"Generate", [] { return Shown(Gen::IfLoaded()); }, [] { ClickGenerate(kOriginalFile); }});
        for (Step& step : ReadWindows([] { return LoadedAs("two-feeds.nec", -1)() && SrcCnt == 1; }, true))
            steps.push_back(std::move(step));
        Run(Model("two-feeds.nec"), std::move(steps));
        ExpectWithin(OneFeed());
        UnloadAllWindows();
    }
    {
        SCOPED_TRACE("R: the next run");
        seen = {};
        std::string workDeck;
        std::vector<Step> steps{
            {"the deck", LoadedAs("two-runs.nec", 0), Post(118)},
            {"Generate", [] { return Shown(Gen::IfLoaded()); }, [] { ClickGenerate(kOriginalFile); }},
        };
        for (Step& step : MakeChoices(LoadedAs("two-runs.nec", -1))) steps.push_back(std::move(step));
        steps.push_back({"F2", [] { return WaitsIn(114); }, Post(113)});
        steps.push_back({"R", [] { return WaitsIn(113) && RunShown == 1; },
                         [&] {
                             workDeck = root.read("out/two-runs.inp");
                             Key(M::kNextRun)();
                         }});
        for (Step& step : ReadWindows([] { return WaitsIn(113) && RunShown == 2; }, true))
            steps.push_back(std::move(step));
        Run(Model("two-runs.nec"), std::move(steps));
        // Run 1 computes five steps, run 2 three.
        ExpectWithin(FromListing(OwnListing(workDeck), 5, 3, "7.2 MHz"), 2);
    }
    EXPECT_EQ(stray, std::vector<std::string>{});
}

// The road broken on purpose: the load starts no choice, as a road that
// forgot the step would. The net catches every choice left outside the new
// model before a window shows it, names it, and the windows show the new
// model.
TEST_F(ModelLoadsTest, AChoiceLeftFromTheLastModelIsCaughtByTheNet) {
    std::vector<Step> steps = MakeChoices(LoadedAs("two-feeds.nec", -1));
    steps.push_back({"Ctrl+O with the step broken", [] { return WaitsIn(114); },
                     [this] {
                         HoldModelStarts(true);
                         FrmNet::IfLoaded()->hide();
                         dialogs.fileAnswers.push_back(Model("one-feed.out"));
                         Send(479);
                     }});
    for (Step& step : ReadWindows(
             [] {
                 const bool loaded = LoadedAs("one-feed.out", -1)();
                 if (loaded) HoldModelStarts(false);
                 return loaded;
             },
             true))
        steps.push_back(std::move(step));
    Run(Model("two-feeds.nec"), std::move(steps));
    ExpectWithin(OneFeed());
    for (const char* caught :
         {"source (line chart, Smith chart, matching, gnuplot export)", "Smith chart: steps and points"})
        EXPECT_NE(std::find(stray.begin(), stray.end(), caught), stray.end())
            << caught << " not named: " << ::testing::PrintToString(stray);
}

// A file that cannot be read as a model, opened over the model loaded, is
// refused before any model is read: the box names it, the open dialog
// follows, and its Cancel keeps the model loaded before; on each road.
class RefusingDialogs : public platform::ScriptedDialogs {
public:
    bool FileDialog(const platform::FileDialogRequest& request, std::string& path) override {
        readsAtDialog.push_back(ModelReads());
        return ScriptedDialogs::FileDialog(request, path);
    }
    std::vector<long> readsAtDialog;
};

TEST_F(ModelLoadsTest, AFileOfNoModelIsRefusedBeforeTheModelLoadedIsDropped) {
    root.write("models/empty.nec", "");
    root.write("models/junk.nec", "hello world\nthis is, no deck\n");
    root.write("models/binary.nec", std::string("\x7f"
                                                "ELF\0\0\1\2\3",
                                                9) +
                                        std::string(200, '\0'));
    root.write("models/binary.out", std::string(300, '\0'));
    const std::string noDeck =
        "\n\nholds no NEC deck: none of its lines begins with a card (CM, GW, EX, FR ...); it is not opened.";
    const std::string noText =
        "\n\nis not a text file (it holds binary data, not the lines of a model); it is not read.";
    const struct {
        const char* file;
        std::string said;
    } files[] = {{"empty.nec", noDeck}, {"junk.nec", noDeck}, {"binary.nec", noText}, {"binary.out", noText}};
    for (const char* road : {"Ctrl+O", "a recent file", "the command line"}) {
        for (const auto& f : files) {
            SCOPED_TRACE(std::string(road) + ", " + f.file);
            RefusingDialogs refusing;
            long readsBefore = -1;
            std::vector<Step> steps;
            const std::string road_ = road;
            if (road_ == "the command line") {
                // Nothing loaded before: the dialog's Cancel ends the program.
                refusing.fileAnswers.push_back(std::nullopt);
                Run(Model(f.file), {{"the open dialog cancelled", [] { return true; }, [] {}}});
                EXPECT_EQ(refusing.messages(), std::vector<std::string>{Model(f.file) + f.said});
                EXPECT_EQ(refusing.readsAtDialog.size(), 1u);
                UnloadAllWindows();
                continue;
            }
            steps.push_back({road, LoadedAs("one-feed.nec", -1), [&, road_] {
                                 readsBefore = ModelReads();
                                 refusing.fileAnswers.push_back(std::nullopt);  // Cancel after the refusal
                                 if (road_ == "Ctrl+O") {
                                     refusing.fileAnswers.push_front(Model(f.file));
                                     Send(479);
                                 } else {
                                     M::IfLoaded()->AddMenu(Model(f.file));
                                     M::IfLoaded()->AddMenu(Model("one-feed.nec"));
                                     M::IfLoaded()->MnuFile_Click(2);
                                 }
                             }});
            steps.push_back({"Esc, Yes",
                             [&] {
                                 return LoadedAs("one-feed.nec", -1)() &&
                                        refusing.fileRequests.size() == (road_ == "Ctrl+O" ? 2u : 1u);
                             },
                             [&] {
                                 refusing.msgAnswers.push_back(platform::AnsYes);
                                 Send(27);
                             }});
            Run(Model("one-feed.nec"), std::move(steps));
            EXPECT_EQ(refusing.messages(),
                      (std::vector<std::string>{Model(f.file) + f.said, "Do you want to exit Zemio ?"}));
            // The refusal came before any read: the dialog after it found the
            // model loaded before untouched.
            ASSERT_FALSE(refusing.readsAtDialog.empty());
            EXPECT_EQ(refusing.readsAtDialog.back(), readsBefore);
            UnloadAllWindows();
            ResetRecentFiles();
        }
    }
}

// The deck asked for over a listing opened as the model, with none beside
// it: a box says why, and the listing stays loaded (no open dialog).
TEST_F(ModelLoadsTest, ADeckAskedForOverALonelyListingSaysWhyNot) {
    // CR LF line ends: no question about LF-only lines at the start.
    std::string listingText;
    for (const char c : root.read("models/two-feeds.out")) {
        if (c == '\n') listingText += '\r';
        listingText += c;
    }
    root.write("models/lonely.out", listingText);
    const auto listing = LoadedAs("lonely.out", -1);
    Run(Model("lonely.out"), {
                                 {"Ctrl+F3", listing, Post(514)},
                                 {"I in the geometry window",
                                  [&] { return listing() && dialogs.messages().size() == 1; }, Key(73)},
                                 ExitWithYes([&] { return listing() && dialogs.messages().size() == 2; }),
                             });
    const std::string why = "No deck to read over the listing " + Model("lonely.out") + ":\n" + RootDir +
                            "models/lonely.nec does not exist. The listing stays loaded.";
    EXPECT_EQ(dialogs.messages(), (std::vector<std::string>{why, why, "Do you want to exit Zemio ?"}));
    EXPECT_TRUE(dialogs.fileRequests.empty());
}

// A run the engine refused (a wire of 0 segments after a good run): its
// listing holds no results, so the deck is shown in its place; nothing of
// the run before stands beside the refused run's counts, and the listing's
// missing frequency never stands in for the deck's 14.2 MHz: not in the
// optimizer, not in the Generate dialog, not in the FR card it writes.
TEST_F(ModelLoadsTest, ARunTheEngineRefusedShowsNoValueOfTheRunBefore) {
    const std::string good =
        "CM dipole\r\nCE\r\nGW 1 21 0 0 -5 0 0 5 .001\r\nGE 0\r\nEX 0 1 11 0 1 0\r\n"
        "FR 0 1 0 0 14.2 0\r\nRP 0 37 11 1000 0 0 5 10\r\nEN\r\n";
    std::string refused = good;
    refused.replace(refused.find("GW 1 21"), 7, "GW 1 0");
    root.write("models/dipole.nec", good);
    std::string before;
    std::vector<std::string> after;
    std::string optimizerFreq, generateFreq;
    Run(Model("dipole.nec"),
        {
            {"F7", LoadedAs("dipole.nec", 0), Post(118)},
            {"Generate", [] { return Shown(Gen::IfLoaded()); }, [] { ClickGenerate(kOriginalFile); }},
            {"the results; a wire of 0 segments, F7", LoadedAs("dipole.nec", -1),
             [&] {
                 before = Text(M::IfLoaded()->TxtImp);
                 root.write("models/dipole.nec", refused);
                 Send(118);
             }},
            {"Generate", [] { return Shown(Gen::IfLoaded()); }, [] { ClickGenerate(kOriginalFile); }},
            {"the deck in the refused run's place, F12",
             [&] { return LoadedAs("dipole.nec", 0)() && !dialogs.messages().empty(); },
             [&] {
                 const M& m = *M::IfLoaded();
                 for (const QLabel* field : {m.TxtImp, m.TxtSWR, m.TxtVol, m.TxtCur, m.TxtPoinp, m.TxtPorad,
                                             m.TxtFreq, m.TxtNrlins, m.TxtNrFreq, m.TxtTime})
                     after.push_back(Text(field));
                 Send(123);
             }},
            {"the optimizer, then F7 with the deck put back",
             [] { return WaitsIn(kLoopWaits) && Shown(Op::IfLoaded()); },
             [&] {
                 optimizerFreq = Op::IfLoaded()->CmbFr->currentText().toStdString();
                 root.write("models/dipole.nec", good);
                 Send(118);
             }},
            {"the far field at the deck's frequency", [] { return Shown(Gen::IfLoaded()); },
             [&] {
                 generateFreq = Gen::IfLoaded()->CmbFr->currentText().toStdString();
                 ClickGenerate(kFarField);
             }},
            ExitWithYes(LoadedAs("dipole.nec", -1)),
        });
    EXPECT_NE(before, "");
    // The counts of what a run computed too: "Pattern lines 407" stood
    // beside the refused run.
    EXPECT_EQ(after, (std::vector<std::string>{"", "", "", "", "", "", "14.2", "", "", ""}));
    EXPECT_EQ(optimizerFreq, "14.2");
    EXPECT_EQ(generateFreq, "14.2");
    const std::string runDeck = root.read("out/dipole.inp");
    EXPECT_TRUE(Has(runDeck, "FR 0 1 0 0 14.2")) << runDeck;
}

// What the windows show of a run's results, to hold one state against another.
struct RunShownIn {
    std::vector<std::string> main;  // the main window's values and counts
    int outLoaded = 0, steps = 0, points = 0;
    std::string patternFreq;
    bool matching = false;  // F10 opened the network window
    bool operator==(const RunShownIn&) const = default;
};

std::vector<std::string> MainTexts() {
    const M& m = *M::IfLoaded();
    std::vector<std::string> texts;
    for (const QLabel* field : {m.TxtImp, m.TxtSWR, m.TxtVol, m.TxtCur, m.TxtPoinp, m.TxtPorad, m.TxtFreq,
                                m.TxtNrlins, m.TxtNrFreq, m.TxtNrsegs, m.TxtTime})
        texts.push_back(Text(field));
    return texts;
}

// Regression: after a run that left no listing (nec2c printed nothing, or
// was killed), whose box says the last listing stays, the main window
// blanked its values beside the last run's counts, the pattern window drew
// the last pattern without its captions, F5 and F11 showed the last sweep
// and F10 asked for a run. Every window shows the listing kept, as before
// the run.
TEST_F(ModelLoadsTest, ARunThatLeftNoListingShowsTheKeptListingInEveryWindow) {
    root.write("models/dipole.nec",
               "CM dipole\r\nCE\r\nGW 1 21 0 0 -5 0 0 5 .001\r\nGE 0\r\nEX 0 1 11 0 1 0\r\n"
               "FR 0 3 0 0 14 0.1\r\nRP 0 37 1 1000 0 0 5 10\r\nEN\r\n");
    const struct {
        const char* name;
        const char* script;  // the engine in nec2c's place
        const char* says;
    } cases[] = {
        {"nec2c printed nothing", "#!/bin/sh\nexit 1\n", "No listing was made:"},
        {"nec2c killed before it printed", "#!/bin/sh\nkill -9 $$\n", "No listing was made:"},
        {"nec2c cut off while it printed", "#!/bin/sh\necho ' NUMERICAL ELECTROMAGNETICS CODE'\nkill -9 $$\n",
         "The engine run was cut off:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(root / "out/dipole.out");
        root.write("engine.sh", c.script);
        fs::permissions(root / "engine.sh", fs::perms::owner_all);
        RunShownIn before, after;
        std::size_t boxes = 0;
        std::vector<std::string> said;
        std::string listing;
        const auto look = [](RunShownIn& shown, int next) {
            return [&shown, next] {
                shown.main = MainTexts();
                shown.outLoaded = OutLoaded;
                shown.steps = NrSteps;
                shown.points = PntCnt;
                Send(next);
            };
        };
        const auto pattern = [](RunShownIn& shown) {
            return [&shown] {
                shown.patternFreq = P::IfLoaded()->TxtFreq->text().toStdString();
                Send(121);
            };
        };
        const auto matching = [](RunShownIn& shown) {
            return [&shown] {
                shown.matching = true;
                FrmNet::Unload();
                Send(113);
            };
        };
        const auto networkShown = [] { return WaitsIn(kLoopWaits) && Shown(FrmNet::IfLoaded()); };
        Run(Model("dipole.nec"),
            {
                {"F7", LoadedAs("dipole.nec", 0), Post(118)},
                {"Generate", [] { return Shown(Gen::IfLoaded()); }, [] { ClickGenerate(kOriginalFile); }},
                {"the results, F4", LoadedAs("dipole.nec", -1), look(before, 115)},
                {"F10", [] { return WaitsIn(115); }, pattern(before)},
                {"the network window", networkShown, matching(before)},
                {"the engine that makes no listing, F7", [] { return WaitsIn(113); },
                 [&] {
                     listing = root.read("out/dipole.out");
                     boxes = dialogs.messages().size();
                     setenv("ZEMIO_NEC2C", (root / "engine.sh").c_str(), 1);
                     Send(118);
                 }},
                {"Generate", [] { return Shown(Gen::IfLoaded()); }, [] { ClickGenerate(kOriginalFile); }},
                {"its box, F4",
                 [&] { return LoadedAs("dipole.nec", -1)() && dialogs.messages().size() > boxes; },
                 [&] {
                     unsetenv("ZEMIO_NEC2C");
                     said = dialogs.messages();
                     said.erase(said.begin(), said.begin() + static_cast<long>(boxes));
                     look(after, 115)();
                 }},
                {"F10", [] { return WaitsIn(115); }, pattern(after)},
                {"the network window", networkShown, matching(after)},
                ExitWithYes([] { return WaitsIn(113); }),
            });
        unsetenv("ZEMIO_NEC2C");
        ASSERT_EQ(said.size(), 1u) << "one box";
        EXPECT_TRUE(Has(said[0], c.says)) << said[0];
        EXPECT_EQ(root.read("out/dipole.out"), listing) << "the last listing, byte for byte";
        EXPECT_NE(before.main[0], "");
        EXPECT_EQ(before.main[7], "111") << "37 points at 3 steps";
        EXPECT_EQ(after.main, before.main);
        EXPECT_EQ(after, before);
        UnloadAllWindows();
    }
}

}  // namespace
