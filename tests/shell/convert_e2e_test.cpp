// Models of other programs opened through the real main loop: the AO and
// EZ converters write the deck of the golden file, the load step reads it
// and the main window shows it, and a Generate run of it through the engine
// adapter gives the feed impedances of nec2c's own listing of the same deck.
// An AO model opened from an editor redraws the geometry window.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "EngineLoop.h"
#include "model/ConvertSupport.h"
#include "shell/lib/Cells.h"
#include "support/Tools.h"

using namespace looptest;

namespace {

// The conversion date of the EZ deck's comment, which changes with every run.
std::string WithoutDate(const std::string& deck) {
    static const std::regex date(R"(converted with Zemio on \d{1,2}-[A-Z][a-z]{2}-\d{2} \d{1,2}:\d{2})");
    return std::regex_replace(deck, date, "converted with Zemio on d-mmm-yy H:MM");
}

struct ConvertCase {
    const char* file;                 // fixture of tests/data/convert, opened as the model
    const char* golden;               // the deck it must give
    std::vector<std::string> opened;  // the boxes of the open, answered with their default
    std::vector<std::string> ran;     // the boxes after the run
    const char* segments;             // the main window's segment count
};

// What the main window showed at a point of the run.
struct Showing {
    std::string file, freq, segments, impedance;
    int outLoaded = 0, sources = 0;
    double zRe = 0, zIm = 0;
    std::string workDeck;  // out/golden.inp
};

Showing MainWindow() {
    const M& main = *M::IfLoaded();
    return {main.TxtFile->text().toStdString(),
            Text(main.TxtFreq),
            Text(main.TxtNrsegs),
            Text(main.TxtImp),
            OutLoaded,
            SrcCnt,
            SrcTab.ZRe[1],
            SrcTab.ZIm[1],
            testsupport::ReadFile(RootDir + "out/golden.inp")};
}

class ConvertLoopTest : public EngineLoopTest {
protected:
    void SetUp() override {
        EngineLoopTest::SetUp();
        REQUIRE_TOOL("nec2c");
    }

    // Opens the fixture, checks the deck and the main window, and runs the
    // deck unchanged ("Use original file").
    void OpenAndRun(const ConvertCase& c) {
        // The golden AO deck was made with 10 automatic segments per half
        // wave, the shipped setting.
        ASSERT_NE(root.read("exe/Zemio.ini").find("\nSEGS= 10\t"), std::string::npos);
        Showing deck, run;
        std::vector<Step> steps{
            {"the converted deck is loaded", [] { return WaitsIn(114) && ModelExt == ".nec"; },
             [&] {
                 deck = MainWindow();
                 Send(118);
             }},
        };
        steps.push_back({"run it unchanged", [] { return Shown(Gen::IfLoaded()); },
                         [] { ClickGenerate(kOriginalFile); }});
        steps.push_back({"its results", [] { return WaitsIn(114) && OutLoaded == -1; },
                         [&] {
                             run = MainWindow();
                             Send(114);
                         }});
        steps.push_back(ExitWithYes([] { return WaitsIn(114); }));
        Run(ModelFrom(testsupport::DataPath(std::string("convert/") + c.file)), std::move(steps));

        EXPECT_EQ(WithoutDate(root.read("models/golden.nec")),
                  convtest::ToCrLf(
                      testsupport::ReadFile(testsupport::DataPath(std::string("convert/") + c.golden))));
        std::vector<std::string> said = c.opened;
        said.insert(said.end(), c.ran.begin(), c.ran.end());
        said.push_back("Do you want to exit Zemio ?");
        EXPECT_EQ(dialogs.messages(), said);
        EXPECT_EQ(deck.file, " golden.nec");
        EXPECT_EQ(deck.freq, "14.2");
        EXPECT_EQ(deck.segments, c.segments);
        EXPECT_EQ(deck.sources, 2);
        EXPECT_EQ(deck.outLoaded, 0);
        EXPECT_EQ(deck.impedance, "");
        const auto own = convtest::FeedImpedances(OwnListing(run.workDeck));
        ASSERT_EQ(own.size(), 2u);
        EXPECT_EQ(run.sources, 2);
        EXPECT_NEAR(run.zRe, own[0].real(), 1e-4 * std::abs(own[0]));
        EXPECT_NEAR(run.zIm, own[0].imag(), 1e-4 * std::abs(own[0]));
        EXPECT_NE(run.impedance, "");
        EXPECT_EQ(run.segments, c.segments);
    }
};

TEST_F(ConvertLoopTest, AnAoFileOpensAsItsGoldenDeckAndRuns) {
    // The fixture has LF line ends: the open offers their conversion first.
    // Its end source sits next to the vertical's open end, which the
    // segment check after the run reports.
    OpenAndRun(
        {"golden.ant",
         "golden-ant.nec",
         {"Input file is Unix/Linux format, convert it ?"},
         {"Errors or warnings found, run 'Validate > Run segment checks' ('9') in the geometry window."},
         "39"});
    EXPECT_NE(root.read("models/golden.ant").find("\r\n"), std::string::npos);
}

// A name with a second dot is still an AO file: its extension is what
// follows the last dot, and it converts into the deck of the same name.
TEST_F(ConvertLoopTest, AnAoFileWithADotInItsNameConverts) {
    const std::string ant = (root / "models/gauge-1.5.ant").string();
    fs::create_directories(root / "models");
    fs::copy_file(testsupport::DataPath("convert/golden.ant"), ant);
    std::string loaded;
    Run(ant, {{"the converted deck is loaded", [] { return WaitsIn(114) && ModelExt == ".nec"; },
               [&] { loaded = M::IfLoaded()->TxtFile->text().toStdString(); }},
              ExitWithYes([] { return WaitsIn(114); })});
    EXPECT_EQ(ModelName, "gauge-1.5");
    EXPECT_EQ(loaded, " gauge-1.5.nec");
    EXPECT_EQ(root.read("models/gauge-1.5.nec"),
              convtest::ToCrLf(testsupport::ReadFile(testsupport::DataPath("convert/golden-ant.nec"))));
    for (const std::string& said : dialogs.messages())
        EXPECT_EQ(said.find("holds no NEC deck"), std::string::npos);
}

TEST_F(ConvertLoopTest, AnEzFileOpensAsItsGoldenDeckAndRuns) {
    OpenAndRun({"golden.ez", "golden-ez.nec", {}, {}, "44"});
}

// Every editor's Open of an AO model redraws the geometry window with the
// converted model and its frequency, as the main window shows them: the
// window showed the 13 MHz deck before.
TEST_F(EngineLoopTest, AnEditorsOpenRedrawsTheGeometryWindow) {
    struct Case {
        const char* editor;
        EditorKind kind;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"card editor", CardEditor, [] { Ed::Load().Open_Click(); }},
        {"geometry editor", GeometryEditor, [] { Cad::Load().Open_Click(); }},
        {"grid editor", GridEditor, [] { FrmGrd::Load().MnuOpe(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        root.write("models/thirteen.nec",
                   "CM 13 MHz\r\nCE\r\nGW 1 21 0 -5.5 10 0 5.5 10 .001\r\nGE 0\r\nEX 0 1 11 0 1 0\r\n"
                   "FR 0 1 0 0 13 0\r\nEN\r\n");
        fs::remove(root / "models/golden.nec");
        const std::string ant = ModelFrom(testsupport::DataPath("convert/golden.ant"));
        std::string before, after, main;
        std::size_t drawnBefore = 0, drawnAfter = 0;
        std::vector<Step> steps{
            {"the 13 MHz deck", [] { return WaitsIn(114) && ModelName == "thirteen"; },
             [&] {
                 before = Text(G::IfLoaded()->TxtFreq);
                 drawnBefore = G::IfLoaded()->Drawn().size();
                 EditorChoice = c.kind;
                 Send(117);
             }},
            {"the editor is open",
             [&] { return (WaitsIn(kLoopWaits) || WaitsIn(117)) && EditorOpen == c.kind; },
             [&] {
                 dialogs.fileAnswers.push_back(ant);
                 c.open();
                 after = Text(G::IfLoaded()->TxtFreq);
                 drawnAfter = G::IfLoaded()->Drawn().size();
                 main = Text(M::IfLoaded()->TxtFreq);
                 Send(114);
             }},
            ExitWithYes([] { return WaitsIn(114); }),
        };
        Run((root / "models/thirteen.nec").string(), std::move(steps));
        UnloadAllWindows();
        FreshStart(root.path().string() + "/");
        EXPECT_EQ(before, "13 MHz");
        EXPECT_EQ(main, "14.2");
        EXPECT_EQ(after, "14.2 MHz");
        EXPECT_NE(drawnAfter, drawnBefore) << "the converted model is drawn";
    }
}

}  // namespace
